// The output commands from the window: the Lombardy certificate's own flow
// and which buttons the window shows.

#include "TestPaths.h"
#include "EdificioProva.h"
#include "MotoriNazionali.h"

#include "certificates/ui/StampeCertificatiUI.h"
#include "editor/Certificazioni.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "engine/core/Errors.h"
#include "framework/AppConf.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "reports/dmStampaLegge10_2015.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/EdificioOutputUI.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

constexpr const char *kLombardia = "TAttestatoPrestazioneEnergeticaLombardiaForm";

class UscitaFinestra : public EdificioProva {
protected:
    int aperti = 0;
    std::vector<int> vaiA;
    ui::TFinestraCalcolo f;
    void SetUp() override
    {
        EdificioProva::SetUp();
        doc->SetEngineFactoryOverride(std::make_shared<TMotoriNazionali>(document::GetEngineFactory()));
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        RegistraDestinazioneUscita(kLombardia, [this](const TRichiestaUscita &) { ++aperti; });
        f.VaiA = [this](int id, const std::string &) { vaiA.push_back(id); };
    }
    void TearDown() override
    {
        AzzeraDestinazioniUscita();
        ui::RegistraVerificaLombardia({});
        EdificioProva::TearDown();
    }
};

TEST_F(UscitaFinestra, TheLombardyCertificateIsOfferedForLombardyOnlyAndFollowsItsChecks)
{
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::SendCened2, *doc));
    Generali({{"MetodoCalcolo", 2}});
    EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::SendCened2, *doc));
    AzzeraDestinazioniUscita();
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::SendCened2, *doc)) << "no dialog, no button";
    RegistraDestinazioneUscita(kLombardia, [this](const TRichiestaUscita &) { ++aperti; });

    // Essential errors: the item the user picked, no dialog.
    int esito = 1;
    ui::RegistraVerificaLombardia([&](document::TDocument &, QWidget *, const framework::TDBVirtualTree *, int &id,
                                      std::string &) {
        id = zona;
        return esito;
    });
    // The certifications are made first when there are none.
    Esegui("DELETE FROM Tree WHERE Tipo = 149");
    ui::EseguiComandoUscitaFinestra(TComandoUscita::SendCened2, *doc, f);
    EXPECT_EQ(aperti, 0);
    EXPECT_EQ(vaiA, std::vector<int> {zona});
    EXPECT_EQ(ElencoCertificazioni(*doc).size(), 1u);

    esito = 2;
    ui::EseguiComandoUscitaFinestra(TComandoUscita::SendCened2, *doc, f);
    EXPECT_EQ(aperti, 1);
    EXPECT_EQ(vaiA.size(), 1u);
}

// The file that goes to the region is a certificate's file: from a result
// the engine marked not valid the flow asks first, as the prints do, and
// "No" opens nothing.
TEST_F(UscitaFinestra, TheLombardyFlowAsksFirstForAResultNotValid)
{
    Generali({{"MetodoCalcolo", 2}});
    ui::RegistraVerificaLombardia(
        [](document::TDocument &, QWidget *, const framework::TDBVirtualTree *, int &, std::string &) { return 3; });
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    engine::AddUNIError(doc->GetEngine(), engine::TUNIErrorLevel::ueErrorLevelCritical, engine::kErroreTabellaSchermatureMancante, 0,
                        0, 0);
    const std::string domanda = DomandaRisultatoNonValido(*doc);
    ASSERT_FALSE(domanda.empty());
    std::vector<std::string> chiesti;
    QMessageBox::StandardButton risposta = QMessageBox::No;
    const framework::ui::TMessageHandler prima =
        framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &r) {
            chiesti.push_back(r.Text.toStdString());
            return risposta;
        });
    struct Ripristina {
        framework::ui::TMessageHandler h;
        ~Ripristina() { framework::ui::SetMessageHandler(h); }
    } ripristina {prima};
    ui::EseguiComandoUscitaFinestra(TComandoUscita::SendCened2, *doc, f);
    EXPECT_EQ(chiesti, std::vector<std::string> {domanda});
    EXPECT_EQ(aperti, 0);
    risposta = QMessageBox::Yes;
    ui::EseguiComandoUscitaFinestra(TComandoUscita::SendCened2, *doc, f);
    EXPECT_EQ(chiesti.size(), 2u);
    EXPECT_EQ(aperti, 1);
}

} // namespace

namespace {

// The technical report is offered once the program registered its reports:
// the report of the earlier rules before 2015, the 2015 report after.
TEST_F(UscitaFinestra, TheLegge10ReportIsOfferedOnceRegistered)
{
    for (const double data : {kData2014, kData2016}) {
        Generali({{"DataApplicazione", data}});
        EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaLegge10, *doc)) << data;
    }
    ui::RegistraStampeEdificio();
    EXPECT_TRUE(DestinazioneRegistrata("TStampaLegge10"));
    EXPECT_TRUE(DestinazioneRegistrata("TStampaLegge10_2015"));
    for (const double data : {kData2014, kData2016}) {
        Generali({{"DataApplicazione", data}});
        EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::StampaLegge10, *doc)) << data;
    }
}

} // namespace

namespace {

// A document window that runs the report its preview gets, as the preview's
// worker does, and keeps what it was asked.
class FinestraConAnteprima : public framework::ui::TDocumentFormBase {
public:
    QString titolo;
    std::string modello, uscita;
    bool ShowPreview(const QString &title, const framework::ui::TExcelExportHandler &, bool, int,
                     std::unique_ptr<framework::TPrintBase> report) override
    {
        titolo = title;
        if (auto *r = dynamic_cast<reports::TStampaLegge10_2015 *>(report.get())) {
            modello = r->GetTemplateName();
            r->CreateReport();
            uscita = r->GetOutputFileName();
        }
        return true;
    }
};

// From the window's command to the filled 2015 report of the calculated project.
TEST_F(UscitaFinestra, TheLegge10CommandPrintsThe2015ReportOfTheCalculatedProject)
{
    std::filesystem::create_directories(app + "/Template");
    for (const char *m : {"Legge10_2015.rtf", "Legge10_EmiliaRomagna.rtf"})
        std::filesystem::copy_file((std::string(KELVO_SOURCE_DIR) + "/data/Template/") + m, app + "/Template/" + m,
                                   std::filesystem::copy_options::overwrite_existing);
    // The reports read the program's settings.
    framework::TAppConf conf(dir + "/settings.ini");
    framework::SetAppConf(&conf);
    struct Ripristina {
        ~Ripristina() { framework::SetAppConf(nullptr); }
    } ripristina;
    ui::RegistraStampeEdificio();
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(doc->GetEngine()->IsDM2015());
    ASSERT_EQ(DestinazioneComando(TComandoUscita::StampaLegge10, *doc), "TStampaLegge10_2015");
    FinestraConAnteprima finestra;
    f.Parent = &finestra;
    if (!doc->Certificazioni.Active()) doc->Certificazioni.Open();
    ASSERT_TRUE(doc->Certificazioni.Locate("ID", certificazione));
    // A result the engine marked not valid is printed once the user, told what is missing, says Yes.
    std::vector<std::string> domande;
    const framework::ui::TMessageHandler precedente =
        framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &r) {
            domande.push_back(r.Text.toStdString());
            return QMessageBox::Yes;
        });
    struct RipristinaMessaggi {
        framework::ui::TMessageHandler h;
        ~RipristinaMessaggi() { framework::ui::SetMessageHandler(h); }
    } ripristinaMessaggi{precedente};
    ASSERT_NO_THROW(ui::EseguiComandoUscitaFinestra(TComandoUscita::StampaLegge10, *doc, f));
    const std::string domanda = DomandaRisultatoNonValido(*doc);
    EXPECT_EQ(domande, domanda.empty() ? std::vector<std::string>{} : std::vector<std::string>{domanda});
    EXPECT_EQ(finestra.titolo.toStdString(), "Stampa Legge 10");
    EXPECT_EQ(finestra.modello, "Legge10_2015.rtf");
    ASSERT_FALSE(finestra.uscita.empty());
    EXPECT_TRUE(std::filesystem::exists(finestra.uscita));
    EXPECT_GT(std::filesystem::file_size(finestra.uscita), 10000u);
}

// The energy label prints with the certificate module, for either rules,
// once the certificates registered it (the editor's reports alone do not).
TEST_F(UscitaFinestra, TheEnergyLabelIsOfferedOnceRegistered)
{
    for (double data : {kData2016, kData2014}) {
        Generali({{"DataApplicazione", data}});
        AzzeraDestinazioniUscita();
        ui::RegistraStampeEdificio();
        EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaTargaEnergetica, *doc));
        certificates::ui::RegistraStampeCertificati();
        EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::StampaTargaEnergetica, *doc));
    }
}

} // namespace

namespace {

// The calculation detail is offered under every rule set once the program
// registered its report.
TEST_F(UscitaFinestra, TheCalculationDetailIsOfferedOnceRegistered)
{
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaRelazioneCalcolo, *doc));
    ui::RegistraStampeEdificio();
    EXPECT_TRUE(DestinazioneRegistrata("TStampaDettaglioCalcoli"));
    for (double data : {kData2014, kData2016}) {
        Generali({{"DataApplicazione", data}});
        EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::StampaRelazioneCalcolo, *doc)) << data;
    }
}

// The greenhouse report is offered once the program registered it.
TEST_F(UscitaFinestra, TheGreenhouseReportIsOfferedOnceRegistered)
{
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaRelazioneSerraSolare, *doc));
    ui::RegistraStampeEdificio();
    EXPECT_TRUE(DestinazioneRegistrata("TStampaRelazioneSerraSolare"));
    EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::StampaRelazioneSerraSolare, *doc));
}

} // namespace

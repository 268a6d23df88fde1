// The output commands from the window: the Lombardy certificate's own flow
// and which buttons the window shows.

#include "EdificioProva.h"
#include "MotoriNazionali.h"

#include "editor/Certificazioni.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/EdificioOutputUI.h"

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
    ui::RegistraVerificaLombardia([&](document::TDocument &, QWidget *, int &id, std::string &) {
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

} // namespace

namespace {

// The technical report is offered for projects under the rules before 2015
// once the program registered its report; the 2015 report is not there yet.
TEST_F(UscitaFinestra, TheLegge10ReportIsOfferedBefore2015OnceRegistered)
{
    Generali({{"DataApplicazione", kData2014}});
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaLegge10, *doc));
    ui::RegistraStampeEdificio();
    EXPECT_TRUE(DestinazioneRegistrata("TStampaLegge10"));
    EXPECT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::StampaLegge10, *doc));
    Generali({{"DataApplicazione", kData2016}});
    EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaLegge10, *doc));
}

// The energy label prints with the certificate module, for either rules.
TEST_F(UscitaFinestra, TheEnergyLabelIsOfferedOnceRegistered)
{
    for (double data : {kData2016, kData2014}) {
        Generali({{"DataApplicazione", data}});
        AzzeraDestinazioniUscita();
        EXPECT_FALSE(ui::ComandoUscitaVisibile(TComandoUscita::StampaTargaEnergetica, *doc));
        ui::RegistraStampeEdificio();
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

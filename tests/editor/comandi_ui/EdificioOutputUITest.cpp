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

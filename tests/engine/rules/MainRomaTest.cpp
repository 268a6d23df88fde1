// The rules of Rome: the old rules at any date, the EP reduction by
// compactness applied inside the EP check, and the municipal renewable items.

#include "RegionaliProva.h"

#include "engine/rules/MainRoma.h"

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using RomaTest = RegionaleProva<TUNIEngineRoma, TUNICertificazioneRoma>;

TEST_F(RomaTest, ADocumentAfterTheNationalSwitchKeepsTheOldRules)
{
    engine->SetDataApplicazione(k20160101);
    EXPECT_FALSE(engine->IsDM2015());
    TUNIEngine nazionale;
    nazionale.SetDataApplicazione(k20160101);
    EXPECT_TRUE(nazionale.IsDM2015());
}

TEST_F(RomaTest, TheEPLimitIsLoweredByCompactnessBeforeTheComparison)
{
    const struct {
        double Disperdente;  // m2 over 1000 m3
        TUNIClasse Classe;
        double Fattore;
    } casi[] = {
        {100, TUNIClasse::uecE11, 1.0},   // S/V 0.1 reads 0.2: no reduction
        {200, TUNIClasse::uecE11, 1.0},   // S/V 0.2
        {550, TUNIClasse::uecE11, 0.8},   // S/V 0.55: 1 - 0.5 x 0.4
        {1200, TUNIClasse::uecE11, 0.6},  // S/V 1.2 reads 0.9
        {1200, TUNIClasse::uecE42, 0.8},  // E.4(2): at most 20 %
    };
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.Disperdente);
        c->SetSuperficieDisperdente(caso.Disperdente);
        c->SetClasse(caso.Classe);
        const double nazionale = engine->GetEPHLimite(c, true);
        ASSERT_TRUE(std::isfinite(nazionale));
        c->CalcolaVerifiche();
        EXPECT_NEAR(c->GetEPHLim(), nazionale * caso.Fattore, 1e-9);
    }
}

TEST_F(RomaTest, AnExistingBuildingWithoutCompleteRenovationKeepsTheNationalLimit)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoRistrutturazione);
    c->SetSuperficieDisperdente(1200);
    // The EP check does not run for this work; the correction alone is asked.
    c->SetEPHLim(50);
    c->CalcolaLimitiLocali();
    EXPECT_DOUBLE_EQ(c->GetEPHLim(), 50);
    engine->SetRistrutturazioneTotale(true);
    c->CalcolaLimitiLocali();
    EXPECT_NEAR(c->GetEPHLim(), 30, 1e-12);
}

TEST_F(RomaTest, TheMunicipalRenewableItemsFollowTheZonesOfTheCertificate)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoNuovaCostruzione);
    Zona(TUNIClasse::uecE2, 100);
    c->CalcolaVerifiche();
    EXPECT_EQ(Conta(c->GetVerifiche(), "[abitazioni]"), 0u);
    EXPECT_EQ(Conta(c->GetVerifiche(), "[strutture ricettive]"), 0u);
    EXPECT_EQ(Conta(c->GetVerifiche(), "Non sono presenti riscaldatori elettrici"), 1u);

    auto casa = Zona(TUNIClasse::uecE11, 80);
    Generatore(casa, "GeneratoreElettrico", {TUNIServizio::ueServizioAcquaCalda});
    c->CalcolaVerifiche();
    const std::string v = c->GetVerifiche();
    EXPECT_EQ(Conta(v, "<FONT color=#FF0000><LI>La produzione di energia elettrica tramite fonti rinnovabili (0 kWh) "
                       "è inferiore al valore limite (1000 kWh) [abitazioni]"),
              1u)
        << v;
    EXPECT_EQ(Conta(v, "<FONT color=#FF0000><LI>Sono presenti riscaldatori elettrici"), 1u) << v;
    // The items are required: the share check fails with them.
    EXPECT_FALSE(c->VerificaQuotaFER());
}

TEST_F(RomaTest, TheHotWaterShareIsHalvedInTheHistoricCentre)
{
    EXPECT_DOUBLE_EQ(c->GetQuotaFERACSLimite(), 50);
    engine->SetCentroStorico(true);
    EXPECT_DOUBLE_EQ(c->GetQuotaFERACSLimite(), 20);
}

} // namespace

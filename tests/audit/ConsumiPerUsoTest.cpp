#include "audit/ConsumiPerUso.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo::audit;

namespace {

constexpr int32_t kMetano = 7, kGasolio = 9;

TMensile Costante(double v)
{
    TMensile m{};
    m.fill(v);
    return m;
}

// A zone heated by one generator burning Fuel, Energia kWh a month of its share.
TZonaConsumi ZonaRiscaldata(int32_t Fuel, double Energia)
{
    TZonaConsumi z;
    TZonaConsumi::TQuota q;
    q.IDCombustibile = Fuel;
    q.Riscaldamento = Costante(Energia);
    q.ACS = Costante(Energia / 10);
    z.Generatori.push_back(q);
    return z;
}

} // namespace

TEST(SplitConsumptionByUse, QuoteDiPiuCentraliConLoStessoCombustibile)
{
    TZonaConsumi zona = ZonaRiscaldata(kMetano, 100);  // 1200 kWh a year
    TZonaConsumi::TQuota seconda;
    seconda.IDCombustibile = kMetano;
    seconda.Riscaldamento = Costante(50);  // 600 kWh from a second plant
    seconda.Raffrescamento[6] = 40;
    zona.Generatori.push_back(seconda);
    TZonaConsumi::TQuota altra;
    altra.IDCombustibile = kGasolio;  // another fuel: not counted here
    altra.Riscaldamento = Costante(1000);
    zona.Generatori.push_back(altra);

    const TConsumiPerUso c = SplitConsumptionByUse({zona}, kMetano, 0.8, {10.0, 0});
    EXPECT_NEAR(*c.Riscaldamento, 1800.0 / 10, 1e-9);
    EXPECT_NEAR(*c.ACS, 120.0 / 10, 1e-9);
    EXPECT_NEAR(*c.Raffrescamento, 40.0 / 10, 1e-9);
    EXPECT_NEAR(*c.CostoRiscaldamento, 180 * 0.8, 1e-9);
    EXPECT_EQ(c.Unita, "Nm³");
    EXPECT_FALSE(c.Illuminazione.has_value());
}

TEST(SplitConsumptionByUse, DueSubalterniSommanoLeLoroZone)
{
    const std::vector<TZonaConsumi> zone{ZonaRiscaldata(kMetano, 100), ZonaRiscaldata(kMetano, 25)};
    const TConsumiPerUso c = SplitConsumptionByUse(zone, kMetano, 1, {1.0, 0});
    EXPECT_NEAR(*c.Riscaldamento, 1500, 1e-9);
}

TEST(SplitConsumptionByUse, AltriUsiTerminiSoloDelProprioCombustibile)
{
    TZonaConsumi zona;
    zona.Carichi = {{kGasolio, 500}, {kMetano, 300}, {0, 50}};
    const TConsumiPerUso metano = SplitConsumptionByUse({zona}, kMetano, 2, {10.0, 0});
    EXPECT_NEAR(*metano.AltriUsi, 30, 1e-9);
    EXPECT_NEAR(*metano.CostoAltriUsi, 60, 1e-9);
    const TConsumiPerUso gasolio = SplitConsumptionByUse({zona}, kGasolio, 2, {10.0, 1});
    EXPECT_NEAR(*gasolio.AltriUsi, 50, 1e-9);
    EXPECT_EQ(gasolio.Unita, "kg");
}

TEST(SplitConsumptionByUse, CombustibileSenzaPotereCalorificoRestaVuoto)
{
    const std::vector<TZonaConsumi> zone{ZonaRiscaldata(kMetano, 100)};
    for (const TCombustibileDiagnosi &fuel : {TCombustibileDiagnosi{std::nullopt, 0}, TCombustibileDiagnosi{0.0, 0}}) {
        const TConsumiPerUso c = SplitConsumptionByUse(zone, kMetano, 1, fuel);
        EXPECT_FALSE(c.Riscaldamento.has_value());
        EXPECT_FALSE(c.AltriUsi.has_value());
        EXPECT_FALSE(c.CostoRiscaldamento.has_value());
        EXPECT_EQ(c.Unita, "Nm³");
    }
}

TEST(SplitConsumptionByUse, IlluminazioneSoloConImpiantoNellaDiagnosi)
{
    TZonaConsumi zona;
    zona.Lampade = {{10, 20}};
    zona.OreAccensione[0] = 5;  // January only
    zona.Illuminazione = true;
    const TConsumiPerUso acceso = SplitConsumptionByUse({zona}, 0, 0.25);
    EXPECT_NEAR(*acceso.Illuminazione, 31, 1e-9);  // 10 x 20 W x 5 h x 31 days
    EXPECT_NEAR(*acceso.CostoIlluminazione, 7.75, 1e-9);
    EXPECT_EQ(acceso.Unita, "");
    zona.Illuminazione = false;
    EXPECT_NEAR(*SplitConsumptionByUse({zona}, 0, 0.25).Illuminazione, 0, 1e-12);
}

TEST(SplitConsumptionByUse, ElettricoServiziApparecchiEVentilazione)
{
    TZonaConsumi semplificata;
    semplificata.ElettricoRiscaldamento = 400;
    semplificata.ElettricoACS = 90;
    semplificata.ElettricoRaffrescamento = 120;
    semplificata.AusiliariVentilazione = 15;
    semplificata.SuperficieUtile = 100;
    semplificata.OreApparecchiature = 4;
    // A generator burning gas never shows up in the electricity row.
    semplificata.Generatori.push_back(ZonaRiscaldata(kMetano, 100).Generatori.front());

    TZonaConsumi dettagliata;
    dettagliata.MetodoDettagliato = true;
    dettagliata.SuperficieUtile = 1000;  // not used by the detailed method
    dettagliata.OreApparecchiature = 24;
    dettagliata.Apparecchi = {{100, 2}, {50, 24}};
    dettagliata.AusiliariVentilazione = 5;

    const TConsumiPerUso c = SplitConsumptionByUse({semplificata, dettagliata}, 0, 0.2);
    EXPECT_NEAR(*c.Riscaldamento, 400, 1e-9);
    EXPECT_NEAR(*c.ACS, 90, 1e-9);
    EXPECT_NEAR(*c.Raffrescamento, 120, 1e-9);
    // Power x daily hours x 365 days, in kWh, plus each zone's ventilation once.
    const double semplice = 100 * 6.0 * 4 * 365 / 1000;
    const double dettaglio = (100 * 2 + 50 * 24) * 365.0 / 1000;
    EXPECT_NEAR(*c.AltriUsi, semplice + 15 + dettaglio + 5, 1e-9);
    EXPECT_NEAR(*c.CostoAltriUsi, (semplice + 15 + dettaglio + 5) * 0.2, 1e-9);
}

TEST(SplitConsumptionByUse, MesiNonNumericiSaltati)
{
    TZonaConsumi zona = ZonaRiscaldata(kMetano, 10);
    zona.Generatori[0].Riscaldamento[3] = std::nan("");
    EXPECT_NEAR(*SplitConsumptionByUse({zona}, kMetano, 1, {1.0, 0}).Riscaldamento, 110, 1e-9);
}

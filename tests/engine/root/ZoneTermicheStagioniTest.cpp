// The seasons of a zone's balance: the fraction of each month in the
// heating and cooling season, how its days are placed, the legal season of
// the climatic zone, user seasons and unoccupied plant days of an audit.

#include "ZoneTermicheProva.h"
#include "../core/TestXml.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

class Stagioni : public TZoneProva {
protected:
    void SetUp() override
    {
        TZoneProva::SetUp();
        engine->SetZonaClimatica('E');
        zona = Zona(true, true);
        for (int m = 1; m <= 12; ++m) {
            zona->GetHtrH()->SetValue(m, 1);
            zona->GetHtrC()->SetValue(m, 1);
            zona->GetQtrh()->SetValue(m, 1);
            zona->GetQtrc()->SetValue(m, 1);
        }
        zero = std::make_shared<TUNIDoubleCollection>();
        H = std::make_shared<TUNIPeriodo>(engine.get());
        C = std::make_shared<TUNIPeriodo>(engine.get());
    }

    // Heating limit L in every month: aH = 1 / (L - 1), so tauH = 15 (aH - 1).
    void Limite(double L)
    {
        const double aH = 1 / (L - 1);
        // The capacity is the rooms' (computed by the balance); here it is read in.
        auto doc = ParseDoc("<ZonaTermica><Cap>" + std::to_string(15 * (aH - 1) * 3600) + "</Cap></ZonaTermica>");
        zona->LoadFromXML(doc->EnsureRoot());
    }

    // Gain/loss ratio g0 of heating for each month (losses are 1 kWh).
    void Rapporti(const std::vector<double> &g0)
    {
        for (int m = 1; m <= 12; ++m) zona->GetQint()->SetValue(m, g0[size_t(m - 1)]);
    }

    void Calcola() { zona->GetDatiPeriodo()->CalcolaStagioni(zero, zero, zero, zero, H, C); }

    std::shared_ptr<TUNIZonaTermica> zona;
    std::shared_ptr<TUNIDoubleCollection> zero;
    std::shared_ptr<TUNIPeriodo> H, C;
};

TEST_F(Stagioni, AMonthWhoseEndsStayBelowTheLimitIsWhollyInTheSeason)
{
    Limite(1.2);
    Rapporti({0.1, 0.1, 0.1, 2, 2, 2, 2, 2, 2, 1.4, 0.8, 0.5});
    Calcola();
    IUNIDatiPeriodoPtr d = zona->GetDatiPeriodo();
    EXPECT_NEAR(d->GetgammaHlim()->GetValue(11), 1.2, 1e-12);
    EXPECT_NEAR(d->GetgammaH1()->GetValue(11), 0.65, 1e-12);
    EXPECT_NEAR(d->GetgammaH2()->GetValue(11), 1.1, 1e-12);
    EXPECT_EQ(d->GetfH()->GetValue(11), 1);
    EXPECT_EQ(H->GetGiorniMese(11), 30);
}

TEST_F(Stagioni, APartialMonthsFractionAndDays)
{
    Limite(1.1);
    // June 1.0 between May 0.6 and July 1.6: ends 0.8 and 1.3.
    Rapporti({2, 2, 2, 2, 0.6, 1.0, 1.6, 2, 0.6, 1.2, 2, 2});
    engine->SetZonaClimatica('A');
    Calcola();
    IUNIDatiPeriodoPtr d = zona->GetDatiPeriodo();
    EXPECT_NEAR(d->GetfH()->GetValue(6), 0.5 + 0.5 * 0.1 / 0.3, 1e-12);
    // May 0.6 between April 2 and June 1.0: ends 1.3 and 0.8.
    EXPECT_NEAR(d->GetfH()->GetValue(5), 0.5 + 0.5 * (1.1 - 0.6) / (1.3 - 0.6), 1e-12);
    // April 2 between March 2 and May 0.6: ends 1.3 and 2, above the limit at both.
    EXPECT_EQ(d->GetfH()->GetValue(4), 0);
    // July's lower end 1.3 is above the limit: no heating.
    EXPECT_EQ(d->GetfH()->GetValue(7), 0);
    // October 1.2, above the limit, with its ends 0.9 and 1.6 on either side of it.
    EXPECT_NEAR(d->GetfH()->GetValue(10), 0.5 * (1.1 - 0.9) / (1.2 - 0.9), 1e-12);
    EXPECT_EQ(H->GetGiorniMese(6), 0) << "June is outside the legal season";
}

TEST_F(Stagioni, NegativeRatios)
{
    Limite(1.2);
    Rapporti({-1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    zona->GetQtrc()->SetValue(8, -5);  // losses, negative gains ratio: a whole cooling month
    zona->GetQint()->SetValue(8, 1);
    Calcola();
    IUNIDatiPeriodoPtr d = zona->GetDatiPeriodo();
    EXPECT_EQ(d->GetfH()->GetValue(1), 0);
    EXPECT_TRUE(std::isnan(d->GetgammaH1()->GetValue(1)));
    EXPECT_NEAR(d->GetgammaH1()->GetValue(2), 0.1, 1e-12) << "a negative neighbour is not averaged in";
    EXPECT_EQ(d->GetfC()->GetValue(8), 1);
    EXPECT_TRUE(std::isnan(d->GetgammaC2()->GetValue(8)));
}

struct CasoGiorni {
    const char *nome;
    int mese, giorni, precedente, successivo;  // days in the month and its neighbours (-1: whole)
    std::vector<int> dentro, fuori;
};

TEST(CollocaGiorni, WhereAMonthsDaysGo)
{
    const CasoGiorni casi[] = {
        {"season starts", 10, 11, 0, -1, {21, 31}, {20}},
        {"season ends", 4, 15, -1, 0, {1, 15}, {16}},
        {"between months outside", 1, 10, 0, 0, {11, 20}, {10, 21}},
        {"a pause between whole months", 1, 5, -1, -1, {1, 2, 29, 31}, {3, 28}},
        {"one day between whole months", 1, 1, -1, -1, {31}, {1, 30}},
        {"whole", 2, 28, 0, 0, {1, 28}, {}},
    };
    const int D[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (const CasoGiorni &c : casi) {
        SCOPED_TRACE(c.nome);
        TUNIMonthIntValues g;
        const int p = (c.mese + 10) % 12 + 1, n = c.mese % 12 + 1;
        g[c.mese] = c.giorni;
        g[p] = c.precedente < 0 ? D[p - 1] : c.precedente;
        g[n] = c.successivo < 0 ? D[n - 1] : c.successivo;
        TUNIPeriodo periodo;
        CollocaGiorniStagione(g, periodo);
        EXPECT_EQ(periodo.GetGiorniMese(c.mese), c.giorni);
        for (int giorno : c.dentro) EXPECT_TRUE(periodo.ContieneGiorno(c.mese, giorno)) << giorno;
        for (int giorno : c.fuori) EXPECT_FALSE(periodo.ContieneGiorno(c.mese, giorno)) << giorno;
    }
}

TEST_F(Stagioni, TheLegalSeasonCutsHeatingAndCoolingLosesItsDays)
{
    Limite(1.2);
    Rapporti(std::vector<double>(12, 0.1));  // heating all year
    for (int m = 1; m <= 12; ++m) zona->GetQtrc()->SetValue(m, -1);  // cooling all year
    Calcola();
    EXPECT_EQ(H->GetGiorniMese(1), 31);
    EXPECT_EQ(H->GetGiorniMese(4), 15);
    EXPECT_EQ(H->GetGiorniMese(5), 0);
    EXPECT_EQ(H->GetGiorniMese(10), 17);
    EXPECT_FALSE(H->ContieneGiorno(10, 14));
    EXPECT_EQ(C->GetGiorniMese(1), 0);
    EXPECT_EQ(C->GetGiorniMese(4), 15);
    EXPECT_EQ(C->GetGiorniMese(7), 31);
    EXPECT_EQ(C->GetGiorniMese(10), 14);
}

TEST_F(Stagioni, AnAuditMayGiveTheSeasons)
{
    Limite(1.2);
    Rapporti(std::vector<double>(12, 5));  // no heating month computed
    engine->SetDefinisciStagione(true);
    engine->SetGiornoIRisc(1);
    engine->SetMeseIRisc(11);
    engine->SetGiornoFRisc(31);
    engine->SetMeseFRisc(3);
    Calcola();
    EXPECT_EQ(H->GetNumeroGiorni(), 0) << "a user season needs an audit";
    engine->SetDiagnosi(true);
    Calcola();
    EXPECT_EQ(H->GetNumeroGiorni(), 30 + 31 + 31 + 28 + 31);
    EXPECT_FALSE(H->ContieneGiorno(4, 1));
    EXPECT_FALSE(H->ContieneGiorno(10, 31));

    // Start after the end in the same month: across the year's end.
    engine->SetGiornoIRisc(20);
    engine->SetMeseIRisc(3);
    engine->SetGiornoFRisc(10);
    engine->SetMeseFRisc(3);
    engine->SetPeriodoEstivo(true);
    engine->SetGiornoIRaffr(1);
    engine->SetMeseIRaffr(6);
    engine->SetGiornoFRaffr(15);
    engine->SetMeseFRaffr(9);
    Calcola();
    EXPECT_EQ(H->GetNumeroGiorni(), 365 - 9);
    EXPECT_EQ(C->GetNumeroGiorni(), 30 + 31 + 31 + 15) << "not kept apart from heating";
}

TEST_F(Stagioni, UnoccupiedPlantDaysCountOnlyInAnAudit)
{
    Limite(1.2);
    Rapporti(std::vector<double>(12, 0.1));
    IUNIZonaDiagnosiPtr d = zona->GetDiagnosi();
    d->SetPeriodoInoccupazioneImpianto(true);
    d->GetDatiInoccupazioneImpianto()->SetValue(1, 10);
    d->GetDatiInoccupazioneImpianto()->SetValue(4, 20);
    Calcola();
    EXPECT_EQ(H->GetGiorniMese(1), 31) << "a standard calculation ignores the audit record";
    EXPECT_EQ(H->GetGiorniMese(4), 15);
    engine->SetDiagnosi(true);
    Calcola();
    EXPECT_EQ(H->GetGiorniMese(1), 21);
    EXPECT_EQ(H->GetGiorniMese(4), 0);
}

} // namespace

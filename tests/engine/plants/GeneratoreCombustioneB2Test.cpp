// Combustion generator by losses: the saturated humidity table, the
// condensation recovery from the fuel's composition, one pass of the
// load-factor iteration, the modulating step of a multi-stage burner, the
// data it cannot compute with, and the iteration as the monthly driver runs
// it.

#include "ImpiantiProva.h"

#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNIGeneratoreCombustioneTipo;
using enum TUNIGeneratoreCombustioneModulazione;
using enum TUNIGeneratoreUbicazione;

// The plants' small engine with a list of fuels; no grid electricity, so a
// generator without a fuel of the list has none.
class TEngineCombustibili : public TEngineImpianti {
public:
    TEngineCombustibili() { Combustibili = std::make_shared<TUNICombustibili>(this); }
    IUNICombustibiliPtr GetCombustibili() const override { return Combustibili; }
    IUNICombustibilePtr GetEnergiaElettrica() const override { return nullptr; }
    std::shared_ptr<TUNICombustibili> Combustibili;
};

class GeneratoreB2 : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineCombustibili>();
        centrale = engine->NuovaCentrale(1, TUNIServizi{ueServizioRiscaldamento});
        // Natural gas per m3: stoichiometric dry flue gas and air, water
        // formed (kg), lower heating value (kWh).
        IUNICombustibilePtr metano = engine->Combustibili->Add();
        metano->SetID(1);
        metano->SetVflstdry(8.55);
        metano->SetVairst(9.52);
        metano->SetMH2Ost(1.6);
        metano->SetPCI(9.45);
        g = std::dynamic_pointer_cast<TUNIGeneratoreCombustione>(
            centrale->GetGeneratori()->AddByName("GeneratoreCombustione"));
        ASSERT_NE(g, nullptr);
        g->SetID(5);
        g->SetIDCombustibile(1);
        g->SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB2);
        // A 20 kW single-stage boiler in a boiler room.
        g->SetUbicazione(ueGeneratoreUbicazioneCentraleTermica);
        g->SetPcn(20);
        g->SetPchon(8);
        g->SetPchoff(1);
        g->SetPgnenv(2);
        g->SetPbr(200);
        g->SetPpo(100);
        g->Setn(1);
        g->Setm(1);
        g->Setp(1);
        T.Fill(70);
    }
    // The condensing data of the recovery cases: 3 % oxygen and flue gas 5 K
    // above the water at full load, 6 % and 10 K at the minimum stage, air
    // at 20 deg C.
    void Condensazione()
    {
        g->SetTipo(ueGeneratoreCombustioneCondensazione);
        g->SetO2fldry(3);
        g->SetDeltaTwfl(5);
        g->SetO2fldrymin(6);
        g->SetDeltaTwflmin(10);
        g->SetTair(20);
    }
    std::shared_ptr<TEngineCombustibili> engine;
    std::shared_ptr<TUNICentraleTermica> centrale;
    std::shared_ptr<TUNIGeneratoreCombustione> g;
    TUNIMonthValues T;
};

TEST(UmiditaSaturazione, TableInterpolatedBetweenItsTenDegreeStepsAndClampedAtItsEnds)
{
    const struct {
        double Theta, Atteso;
    } casi[] = {
        {25, 0.027165},
        {30, 0.03521},  // on a step
        {0.5, 0.0051765},
        {65, 0.27855},
        {0, 0.00493},
        {-12, 0.00493},
        {70, 0.3596},
        {95, 0.3596},
    };
    for (const auto &c : casi)
        EXPECT_NEAR(TUNIGeneratoreCombustione::GetUmiditaSaturazione(c.Theta), c.Atteso, 1e-9) << c.Theta;
}

TEST_F(GeneratoreB2, OnlyACondensingGeneratorWithAFuelRecoversLatentHeat)
{
    Condensazione();
    // Vfl = 8.55 x 20.94 / 17.94 = 9.97977; Vair = Vfl - 8.55 + 9.52 = 10.94977;
    // air water 0.01912 x Vair x 0.5 = 0.10468; flue gas at 35 deg C holds
    // 0.04926 x Vfl = 0.49160; W = 1.6 + 0.10468 - 0.49160 = 1.21308 kg;
    // R = W x (0.6947 - 0.000676 x 35) x 100 / 9.45.
    EXPECT_NEAR(g->GetRecuperoCondensazione(3, 35), 8.61400, 1e-4);
    // Flue gas so hot that it keeps more water than there is: nothing, never negative.
    EXPECT_EQ(g->GetRecuperoCondensazione(3, 60), 0);

    const TUNIGeneratoreCombustioneTipo altri[] = {ueGeneratoreCombustioneStandard,
                                                    ueGeneratoreCombustioneBassaTemperatura};
    for (TUNIGeneratoreCombustioneTipo tipo : altri) {
        g->SetTipo(tipo);
        EXPECT_EQ(g->GetRecuperoCondensazione(3, 35), 0) << int(tipo);
    }
    g->SetTipo(ueGeneratoreCombustioneCondensazione);
    g->SetIDCombustibile(99);  // no such fuel
    EXPECT_EQ(g->GetRecuperoCondensazione(3, 35), 0);
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(GeneratoreB2, AFuelWithoutHeatingValueRecoversNothingAndIsNamed)
{
    Condensazione();
    engine->Combustibili->GetItem(0)->SetPCI(0);
    EXPECT_EQ(g->GetRecuperoCondensazione(3, 35), 0);
    ASSERT_NE(engine->Errore(kErrorePCINullo), nullptr);
    EXPECT_EQ(engine->Errore(kErrorePCINullo)->GetData(), 5);
    // Flue gas with the oxygen of the air itself: no combustion, no recovery, no NaN.
    engine->Combustibili->GetItem(0)->SetPCI(9.45);
    EXPECT_EQ(g->GetRecuperoCondensazione(20.94, 35), 0);
}

TEST_F(GeneratoreB2, APassComputesWithTheEstimateItIsGivenAndReturnsTheNextOne)
{
    struct Caso {
        const char *Nome;
        double FC, Theta, Qout;
        double n, m, p;
        double FCnuovo, Waux, Qin, Qconsegnato;
    };
    const Caso casi[] = {
        // Full load: the exponents do nothing. Lon 8, Lenv 0.7 x 2 x 55/50,
        // Loff 55/50; pump heat 0.8 x 100 W x 720 h.
        {"FC 1", 1, 70, 7200, 3, 2, 5, 0.5563365, 216, 14400, 7200},
        // Half load with exponents: the burner runs 360 h.
        {"FC 0.5", 0.5, 60, 3000, 2, 1, 3, 0.2158630, 108, 7200, 3000},
        // Water at the boiler room's 15 deg C: no casing or burner-off loss.
        {"water at ambient", 1, 15, 3000, 1, 1, 1, 0.2144669, 216, 14400, 3000},
        // An estimate above 1: the whole month at the stage, delivering the
        // load divided by the estimate.
        {"FC 2", 2, 70, 7200, 1, 1, 1, 0.6262069, 216, 14400, 3600},
    };
    for (const Caso &c : casi) {
        g->Setn(c.n);
        g->Setm(c.m);
        g->Setp(c.p);
        T.Fill(c.Theta);
        double FC = c.FC, Waux = -1, Qin = -1, Qout = c.Qout;
        g->CalcolaMetodoB2(1, T, FC, Waux, Qin, Qout, 720);
        EXPECT_NEAR(FC, c.FCnuovo, 1e-6) << c.Nome;
        EXPECT_NEAR(Waux, c.Waux, 1e-9) << c.Nome;
        EXPECT_NEAR(Qin, c.Qin, 1e-9) << c.Nome;
        EXPECT_NEAR(Qout, c.Qconsegnato, 1e-9) << c.Nome;
    }
}

TEST_F(GeneratoreB2, AMultiStageBurnerPassesAtItsMinimumStageAndKeepsItsRecovery)
{
    Condensazione();
    g->SetModulazione(ueGeneratoreCombustioneMultistadio);
    g->SetUbicazione(ueGeneratoreUbicazioneSpazioRiscaldato);
    g->SetPcnmin(8);
    g->SetPchonmin(3);
    g->SetPbrmin(80);
    T.Fill(30);
    double FC = 0.5, Waux = 0, Qin = 0, Qout = 2000;
    g->CalcolaMetodoB2(1, T, FC, Waux, Qin, Qout, 720);
    // Recovery at the minimum stage: 6 % oxygen, flue gas at 30 + 10 deg C.
    EXPECT_NEAR(g->GetRecuperoCondensazioneMin(), 6.818945, 1e-5);
    // Test temperature 50 deg C for a condensing generator: Lon = 0.5 x
    // (3 - 0.9) - R, Lenv = 0.1 x 2 x 10/30 x 0.5, Loff = 0.5 x 10/30.
    EXPECT_NEAR(FC, 0.3245504, 1e-6);
    EXPECT_NEAR(Waux, (80 + 100) * 360 / 1000.0, 1e-9);
    EXPECT_NEAR(Qin, 8 * 360.0, 1e-9);

    // Without condensation the minimum stage recovers nothing.
    g->SetTipo(ueGeneratoreCombustioneStandard);
    g->CalcolaMetodoB2(1, T, FC, Waux, Qin, Qout, 720);
    EXPECT_EQ(g->GetRecuperoCondensazioneMin(), 0);
}

class GeneratoreB2Modulante : public GeneratoreB2 {
protected:
    void SetUp() override
    {
        GeneratoreB2::SetUp();
        // In a heated space with no casing loss and no pump: equal chimney
        // losses at both stages, so only the burner power varies with P.
        g->SetModulazione(ueGeneratoreCombustioneMultistadio);
        g->SetUbicazione(ueGeneratoreUbicazioneSpazioRiscaldato);
        g->SetPgnenv(0);
        g->SetPpo(0);
        g->SetPchon(10);
        g->SetPchonmin(10);
        g->SetPcnmin(5);
        g->SetPbrmin(100);
        g->SetPbr(400);
    }
};

TEST_F(GeneratoreB2Modulante, SettlesOnTheFireboxPowerOfTheLastPassWithItsBurnerPower)
{
    double FC = 1.3, Waux = 0, Qin = 0, Qout = 720 * 9;
    g->CalcolaMetodoB2Modulante(1, T, FC, Waux, Qin, Qout, 720);
    // P = (9 - 0.8 Pb(P)/1000) / 0.9 from P = 20: 9.64444, 9.82854, then
    // 9.82527 is within 0.01 and the pass's P = 9.82854 is kept, with
    // Pb = 100 + 300 x (9.82854 - 5)/15.
    const double P = 9.828543, Pb = 196.57086;
    EXPECT_NEAR(FC, P / 20, 1e-6);
    EXPECT_NEAR(Qin, 720 * P, 1e-3);
    EXPECT_NEAR(Waux, 720 * Pb / 1000, 1e-4);
    EXPECT_NEAR(Qout, 720 * 9, 1e-9);
}

TEST_F(GeneratoreB2Modulante, AboveTheFullStageRunsItAllMonthAndDeliversLess)
{
    g->SetPbrmin(0);
    g->SetPbr(0);
    double FC = 2, Waux = 0, Qin = 0, Qout = 720 * 30;
    g->CalcolaMetodoB2Modulante(1, T, FC, Waux, Qin, Qout, 720);
    // P = 30 / 0.9 = 33.33 kW, above Pcn.
    EXPECT_NEAR(FC, 33.333333 / 20, 1e-6);
    EXPECT_NEAR(Qin, 720 * 20.0, 1e-9);
    EXPECT_NEAR(Qout, 720 * 30 / (33.333333 / 20), 1e-3);
    EXPECT_EQ(Waux, 0);
}

TEST_F(GeneratoreB2Modulante, APowerThatDoesNotSettleEndsTheCalculation)
{
    // Chimney loss 30 % at full load, 8 % at the minimum stage of 15 kW:
    // the power jumps around its fixed point without reaching it.
    g->SetPchon(30);
    g->SetPchonmin(8);
    g->SetPcnmin(15);
    g->SetPbrmin(0);
    g->SetPbr(0);
    double FC = 1.5, Waux = 0, Qin = 0, Qout = 14400;
    try {
        g->CalcolaMetodoB2Modulante(1, T, FC, Waux, Qin, Qout, 720);
        ADD_FAILURE() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Impossibile procedere. Il calcolo delle perdite di generazione non converge. "
                               "Assicurarsi di avere inserito tutti i dati correttamente");
    }
}

TEST_F(GeneratoreB2, FireboxPowersItCannotDivideByGiveNoResultAndAreNamed)
{
    struct Caso {
        const char *Nome;
        double Pcn, Pcnmin;
        bool Modulante;
        int32_t Codice;
    };
    const Caso casi[] = {
        {"no firebox power, pass", 0, 0, false, kErrorePcnNulla},
        {"no firebox power, modulating", 0, 0, true, kErrorePcnNulla},
        {"minimum stage equal to the full one", 12, 12, true, kErrorePcnminUgualePcn},
    };
    for (const Caso &c : casi) {
        engine->Errors->Clear();
        g->SetModulazione(ueGeneratoreCombustioneMultistadio);
        g->SetPcn(c.Pcn);
        g->SetPcnmin(c.Pcnmin);
        double FC = 1.5, Waux = -1, Qin = -1, Qout = 3000;
        if (c.Modulante)
            g->CalcolaMetodoB2Modulante(1, T, FC, Waux, Qin, Qout, 720);
        else
            g->CalcolaMetodoB2(1, T, FC, Waux, Qin, Qout, 720);
        // Nothing burnt, nothing delivered: the plant passes the load on.
        EXPECT_EQ(FC, 0) << c.Nome;
        EXPECT_EQ(Waux, 0) << c.Nome;
        EXPECT_EQ(Qin, 0) << c.Nome;
        EXPECT_EQ(Qout, 0) << c.Nome;
        ASSERT_EQ(engine->Errors->GetCount(), 1) << c.Nome;
        EXPECT_EQ(engine->Errors->GetItem(0)->GetCode(), c.Codice) << c.Nome;
        EXPECT_EQ(engine->Errors->GetItem(0)->GetData(), 5) << c.Nome;
        EXPECT_EQ(engine->Errors->GetItem(0)->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical) << c.Nome;
    }
}

// The month as the generator's own calculation runs it: a heating-only
// boiler alone in its plant, heating all January with water at 70 deg C.
class GeneratoreB2Mese : public GeneratoreB2 {
protected:
    void SetUp() override
    {
        GeneratoreB2::SetUp();
        centrale->GetGeneratori()->Delete(0);  // the plant's first generator
        ASSERT_EQ(centrale->GetGeneratori()->GetCount(), 1);
        g->SetServizi(H());
        centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
        centrale->GetDistribuzioneRiscaldamento()->GetTavg()->SetValue(1, 70);
    }
    static TUNIServizi H() { return TUNIServizi{ueServizioRiscaldamento}; }
    IUNIDoubleCollectionPtr Serie(const IUNIServiziDoubleCollectionPtr &S) const
    {
        return S->GetServizio(ueServizioRiscaldamento);
    }
    // A multistage boiler in the heated space, with no casing, burner-off or
    // pump loss and exponent 0, so the estimates settle at once; chimney loss
    // 10 % and burner 100 W at both stages, the minimum stage 5 kW.
    void DueStadiSenzaPerdite()
    {
        g->SetUbicazione(ueGeneratoreUbicazioneSpazioRiscaldato);
        g->SetPgnenv(0);
        g->SetPchoff(0);
        g->SetPpo(0);
        g->Setn(0);
        g->SetPchon(10);
        g->SetPbr(100);
        g->SetModulazione(ueGeneratoreCombustioneMultistadio);
        g->SetPcnmin(5);
        g->SetPchonmin(10);
        g->SetPbrmin(100);
    }
};

TEST_F(GeneratoreB2Mese, AMinimumStageThatCannotCoverTheMonthModulates)
{
    DueStadiSenzaPerdite();
    Serie(g->GetQgnout())->SetValue(1, 744 * 9.0);
    g->Calcola();
    // The 5 kW stage would need 9 / (5 x 0.9) = 2 months: the burner
    // modulates at P = (9 - 0.08) / 0.9 kW for all 744 hours.
    const double P = 8.92 / 0.9;
    EXPECT_NEAR(Serie(g->GetQgnin())->GetValue(1), 744 * P, 1e-6);
    EXPECT_NEAR(Serie(g->Getta())->GetValue(1), 744 * P / 20, 1e-6);
    EXPECT_NEAR(Serie(g->GetQgnaux())->GetValue(1), 744 * 100 / 1000.0, 1e-9);
    EXPECT_NEAR(Serie(g->GetQgnout())->GetValue(1), 744 * 9.0, 1e-9);

    // The same boiler with one stage runs its 20 kW for 9 / (20 x 0.9 +
    // 0.08) of the month.
    g->SetModulazione(ueGeneratoreCombustioneMonostadio);
    g->Calcola();
    const double FC = 9 / (20.08 - 2.0);
    EXPECT_NEAR(Serie(g->Getta())->GetValue(1), 744 * FC, 1e-6);
    EXPECT_NEAR(Serie(g->GetQgnin())->GetValue(1), 744 * FC * 20, 1e-6);
    EXPECT_NEAR(Serie(g->GetQgnaux())->GetValue(1), 744 * FC * 100 / 1000, 1e-9);
}

TEST_F(GeneratoreB2Mese, ACondensingBurnerModulatesWithTheRecoveryOfEachStage)
{
    Condensazione();
    DueStadiSenzaPerdite();
    // A condensing boiler works on the return temperature.
    centrale->GetDistribuzioneRiscaldamento()->GetTr()->SetValue(1, 30);
    Serie(g->GetQgnout())->SetValue(1, 744 * 9.0);
    g->Calcola();
    // Test temperature 50 deg C. The minimum stage (recovery 6.81895 at
    // 40 deg C) would need 1.81 months; modulating between Lmin = -0.9 + 10
    // - 6.81895 and Lmax = -0.9 + 10 - 8.61400 (recovery at 35 deg C), the
    // power goes 20, 8.9636, 9.0841, then 9.0828 is within 0.01: 9.0841 is kept.
    const double P = 9.084126;
    EXPECT_NEAR(Serie(g->GetQgnin())->GetValue(1), 744 * P, 1e-3);
    EXPECT_NEAR(Serie(g->Getta())->GetValue(1), 744 * P / 20, 1e-4);
    EXPECT_NEAR(Serie(g->GetQgnaux())->GetValue(1), 744 * 100 / 1000.0, 1e-9);
}

TEST_F(GeneratoreB2Mese, ALoadFactorThatDoesNotSettleEndsTheCalculation)
{
    // Strong casing and burner-off losses with steep exponents: the
    // estimates wander (1.08, 1.15, 1.25, ... 11.6, 0.42, ...) for ever.
    g->SetPchoff(10);
    g->SetPgnenv(50);
    g->Setn(3);
    g->Setm(2);
    g->Setp(0);
    centrale->GetPeriodoRiscaldamento()->Clear();
    centrale->GetPeriodoRiscaldamento()->AddPeriodo(4, 1, 4, 30);
    centrale->GetDistribuzioneRiscaldamento()->GetTavg()->SetValue(4, 70);
    Serie(g->GetQgnout())->SetValue(4, 9000);
    try {
        g->Calcola();
        ADD_FAILURE() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Impossibile procedere. Il calcolo delle perdite di generazione non converge. "
                               "Assicurarsi di avere inserito tutti i dati correttamente");
    }
}

TEST(CalculationErrors, TheCombustionGeneratorsCodesHaveTheirMessages)
{
    const struct {
        int32_t Code;
        TUNIErrorLevel Level;
    } casi[] = {{kErrorePcnNulla, TUNIErrorLevel::ueErrorLevelCritical},
                {kErrorePcnminUgualePcn, TUNIErrorLevel::ueErrorLevelCritical},
                {kErrorePCINullo, TUNIErrorLevel::ueErrorLevelWarning}};
    for (const auto &c : casi) {
        const TUNIErrorCode *e = FindUNIErrorCode(c.Code);
        ASSERT_NE(e, nullptr) << c.Code;
        EXPECT_EQ(e->Level, c.Level) << c.Code;
        EXPECT_GT(std::string(e->Message).size(), 20u) << c.Code;
    }
}

} // namespace

// The solar thermal generator: the f-chart groups and their limits, the
// covered load per service, the storage correction, the pump, the losses
// towards a back-up storage, an output given from outside, its carrier, the
// zero data it divides by, and what its engine file keeps.
//
// The site and the field are chosen so that January's hot water gives the
// round groups X = 2 and Y = 1: 10 m2 of collectors (eta0 0.8, a1 3, a2 0,
// IAM 1) with loop efficiency 0.8 and Uloop = 3 + (0.5 x 10 + 5) / 10 = 4,
// cold water and outside air at 10 degrees (Tref 84.2), 185.5 W/m2 on the
// plane every month, and a load of 883.2768 kWh.

#include "GeneratoriProva.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using Sis = TUNIGeneratoreSolareTermicoSistema;
using Col = TUNIGeneratoreSolareTermicoCollettore;
using Tub = TUNIGeneratoreSolareTermicoTubazioni;

constexpr double kL = 883.2768;      // the load that gives X = 2, Y = 1
constexpr double kI = 185.5;         // W/m2 on the plane
constexpr double kF21 = 0.6827;      // covered fraction at X 2, Y 1 with storage
constexpr double kF183 = 0.8757;     // at the limits X 18, Y 3 with storage

class SolareTermico : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineGeneratori>();
        for (int m = 1; m <= 12; ++m) {
            engine->Te->SetValue(m, 10);
            engine->Tcw->SetValue(m, 10);
            engine->Piano->SetValue(m, kI * 0.0864);  // MJ/m2 per day
        }
        st = Nuovo({ueServizioAcquaCalda});
    }

    std::shared_ptr<TUNIGeneratoreST> Nuovo(TUNIServizi Servizi)
    {
        auto g = engine->Generatore<TUNIGeneratoreST>("SolareTermico", Servizi);
        g->SetSuperficieCaptazione(10);
        g->SetCollettore(0.8, 3, 0, 1);
        g->SetCalcolaWPn(true);
        return g;
    }

    // A tank of the plant, its losses (and solar volume) calculated.
    IUNIAccumuloPtr Serbatoio(TUNIAccumuloTipo Tipo, TUNIServizi Servizi,
                              TUNIAccumuloUbicazione Ubicazione = TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica)
    {
        IUNIAccumuloPtr a = engine->Centrale->GetAccumuli()->Add();
        a->SetTipo(Tipo);
        a->SetServizi(Servizi);
        a->SetUbicazione(Ubicazione);
        a->SetVnom(300);
        a->SetIntegrazione(1);  // solar volume 300 - 0.7 x 300 = 90
        a->CalcolaPerdite();
        return a;
    }

    std::shared_ptr<TEngineGeneratori> engine;
    std::shared_ptr<TUNIGeneratoreST> st;
};

// ---------------------------------------------------------------------------
// The correlation

TEST(FrazioneSolare, PolynomialOfEachSystem)
{
    struct Caso {
        Sis Sistema;
        double X, Y, f;
    };
    const Caso casi[] = {
        {Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 2, 1, kF21},
        {Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 18, 3, kF183},
        {Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 0, 0, 0},
        // 0.863 - 0.294 - 0.263 + 0.032 + 0.029 + 0.2
        {Sis::ueGeneratoreSolareTermicoSistemaDiretto, 2, 1, 0.567},
        {Sis::ueGeneratoreSolareTermicoSistemaDiretto, 1, 0, -0.147 + 0.008 + 0.025},
    };
    for (const Caso &c : casi)
        EXPECT_NEAR(TUNIGeneratoreST::FrazioneSolare(c.Sistema, c.X, c.Y), c.f, 1e-12)
            << int(c.Sistema) << " " << c.X << " " << c.Y;
}

TEST_F(SolareTermico, JanuaryHotWaterAtTheRoundGroups)
{
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    const auto W = ueServizioAcquaCalda;
    EXPECT_NEAR(st->GetUloopp(), 10, 1e-12);
    EXPECT_NEAR(st->GetUloop(), 4, 1e-12);
    EXPECT_NEAR(st->Getetaloop(), 0.8, 1e-12);
    EXPECT_NEAR(Valore(st->GetTref(), W, 1), 84.2, 1e-9);
    EXPECT_EQ(Valore(st->Getfst(), W, 1), 1) << "no solar tank";
    EXPECT_EQ(Valore(st->GetP(), W, 1), 1);
    EXPECT_NEAR(Valore(st->GetX(), W, 1), 2, 1e-9);
    EXPECT_NEAR(Valore(st->GetY(), W, 1), 1, 1e-9);
    EXPECT_NEAR(Valore(st->GetQsolout(), W, 1), kF21 * kL, 1e-6);
    EXPECT_NEAR(Valore(st->GetQgnout(), W, 1), kF21 * kL, 1e-6);
    EXPECT_NEAR(Valore(st->GetQpren(), W, 1), kF21 * kL, 1e-6);
    // 16.0272 MJ/m2 a day over 31 days on 10 m2.
    EXPECT_NEAR(st->GetEsol()->GetValue(1), 16.0272 * 31 / 3.6, 1e-9);
    EXPECT_NEAR(Valore(st->GetQgnin(), W, 1), 16.0272 * 31 / 3.6 * 10, 1e-9);
    // 2000 hours a year spread by irradiance: a twelfth each month, at 5 x 10 + 50 W.
    EXPECT_EQ(st->GetWPn(), 100);
    EXPECT_NEAR(Valore(st->GetQgnaux(), W, 1), 2000.0 / 12 * 100 / 1000, 1e-9);
    EXPECT_NEAR(Valore(st->GetQbudisls(), W, 1), (1 - kF21) * kL * 0.02, 1e-6);
    EXPECT_EQ(engine->Errors->GetCount(), 0);

    // The plane's irradiation was asked with the field's own albedo, tilt and azimuth.
    st->GetAlbedo()->SetValue(3, 0.2);
    st->SetTilt(30);
    st->SetAzimuth(-45);
    st->Calcola();
    EXPECT_EQ(engine->InclinazioneChiesta, 30);
    EXPECT_EQ(engine->AzimutChiesto, -45);
    EXPECT_EQ(engine->AlbedoChiesto[3], 0.2);
}

TEST_F(SolareTermico, TheGroupsStopAtTheirLimitsForAVeryLargeField)
{
    st->SetSuperficieCaptazione(1000);
    st->SetCalcolaWPn(false);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    EXPECT_EQ(Valore(st->GetX(), ueServizioAcquaCalda, 1), 18);
    EXPECT_EQ(Valore(st->GetY(), ueServizioAcquaCalda, 1), 3);
    EXPECT_NEAR(Valore(st->GetQgnout(), ueServizioAcquaCalda, 1), kF183 * kL, 1e-6);
    EXPECT_EQ(st->GetWPn(), 0) << "entered, not calculated";
}

TEST_F(SolareTermico, ItNeverProducesMoreThanTheLoadItServes)
{
    // A quarter of the round load: Y would be 4 (held at 3) and X 8, where
    // the correlation gives 1.058 of the load.
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL / 4);
    st->Calcola();
    const auto W = ueServizioAcquaCalda;
    EXPECT_EQ(Valore(st->GetY(), W, 1), 3);
    EXPECT_NEAR(Valore(st->GetX(), W, 1), 8, 1e-9);
    ASSERT_GT(TUNIGeneratoreST::FrazioneSolare(Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 8, 3), 1);
    EXPECT_EQ(Valore(st->GetQsolout(), W, 1), kL / 4);
    EXPECT_EQ(Valore(st->GetQgnout(), W, 1), kL / 4);
    EXPECT_EQ(Valore(st->GetQpren(), W, 1), kL / 4);
    EXPECT_EQ(Valore(st->GetQbudisls(), W, 1), 0);
}

TEST_F(SolareTermico, AMonthWithoutLoadCoversNothingAndLeavesNoNaN)
{
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    for (int m = 2; m <= 12; ++m) {
        SCOPED_TRACE(m);
        // The groups divide by the zero load: their upper limits.
        EXPECT_EQ(Valore(st->GetX(), ueServizioAcquaCalda, m), 18);
        EXPECT_EQ(Valore(st->GetY(), ueServizioAcquaCalda, m), 3);
        EXPECT_EQ(Valore(st->GetQsolout(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetQbudisls(), ueServizioAcquaCalda, m), 0);
        // The collectors still take in the sun, but the pump does not run for no load.
        EXPECT_GT(Valore(st->GetQgnin(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetQgnaux(), ueServizioAcquaCalda, m), 0);
    }
    // Without sun either, the numerator is zero too: the lower limits.
    engine->Piano->SetValue(2, 0);
    st->Calcola();
    EXPECT_EQ(Valore(st->GetY(), ueServizioAcquaCalda, 2), 0);
    EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, 2), 0);
    // A NaN irradiation from the site counts as none.
    engine->Piano->SetValue(4, std::numeric_limits<double>::quiet_NaN());
    st->Calcola();
    EXPECT_EQ(st->GetEsol()->GetValue(4), 0);
    EXPECT_EQ(Valore(st->GetQgnin(), ueServizioAcquaCalda, 4), 0);
    EXPECT_FALSE(std::isnan(Valore(st->GetQgnaux(), ueServizioAcquaCalda, 1)));
    EXPECT_GT(Valore(st->GetQgnaux(), ueServizioAcquaCalda, 1), 0);
}

// ---------------------------------------------------------------------------
// Services

TEST_F(SolareTermico, HeatingOnlyTakesTheWholeFieldOnTheHeatingDays)
{
    st = Nuovo({ueServizioRiscaldamento});
    engine->Centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
    for (int m = 1; m <= 12; ++m) Imposta(st->GetQgnout(), ueServizioRiscaldamento, m, 500);
    st->Calcola();
    const auto H = ueServizioRiscaldamento;
    EXPECT_EQ(Valore(st->GetP(), H, 1), 1);
    EXPECT_EQ(Valore(st->GetTref(), H, 1), 100);
    EXPECT_GT(Valore(st->GetQgnout(), H, 1), 0);
    // (100 - 10) / 74.2 of the hot-water X at the same load.
    EXPECT_NEAR(Valore(st->GetX(), H, 1), 2 * 90 / 74.2 * kL / 500, 1e-9);
    // February lies outside the heating period: no day, nothing.
    EXPECT_EQ(Valore(st->GetX(), H, 2), 0);
    EXPECT_EQ(Valore(st->GetY(), H, 2), 0);
    EXPECT_EQ(Valore(st->GetQgnout(), H, 2), 0);
    EXPECT_EQ(Valore(st->GetQgnin(), H, 2), 0);
    EXPECT_EQ(Valore(st->GetQgnaux(), H, 2), 0);
    EXPECT_NEAR(Valore(st->GetQbudisls(), H, 2), 500 * 0.02, 1e-12);
}

TEST_F(SolareTermico, BothServicesShareTheFieldByTheirLoads)
{
    st = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 3, 31);
    Imposta(st->GetQgnout(), ueServizioRiscaldamento, 1, 3 * kL);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 2, kL);
    st->Calcola();
    EXPECT_DOUBLE_EQ(Valore(st->GetP(), ueServizioRiscaldamento, 1), 0.75);
    EXPECT_DOUBLE_EQ(Valore(st->GetP(), ueServizioAcquaCalda, 1), 0.25);
    EXPECT_EQ(Valore(st->GetP(), ueServizioAcquaCalda, 2), 1);
    // A month without any load halves the field.
    EXPECT_EQ(Valore(st->GetP(), ueServizioRiscaldamento, 3), 0.5);
    EXPECT_EQ(Valore(st->GetP(), ueServizioAcquaCalda, 3), 0.5);
    // A quarter of the field on the same hot-water load: a quarter of X and Y.
    EXPECT_NEAR(Valore(st->GetX(), ueServizioAcquaCalda, 1), 0.5, 1e-9);
    EXPECT_NEAR(Valore(st->GetY(), ueServizioAcquaCalda, 1), 0.25, 1e-9);
    // February: 28 days of the same load on the whole field.
    EXPECT_NEAR(Valore(st->GetX(), ueServizioAcquaCalda, 2), 2 * 28 / 31.0, 1e-9);
    EXPECT_NEAR(Valore(st->GetQgnin(), ueServizioRiscaldamento, 1) + Valore(st->GetQgnin(), ueServizioAcquaCalda, 1),
                st->GetEsol()->GetValue(1) * 10, 1e-9)
        << "the energy collected is shared, not doubled";
}

// ---------------------------------------------------------------------------
// Storage

TEST_F(SolareTermico, ASolarTankCorrectsTheLossGroupOnlyWithAStorageSystem)
{
    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioAcquaCalda});
    struct Caso {
        const char *Nome;
        Sis Sistema;
        double A;
        double fst;
    };
    const Caso casi[] = {
        {"storage", Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 10, std::pow(75 * 10 / 90.0, 0.25)},
        {"storage, upper limit", Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 100, 2},
        {"storage, lower limit", Sis::ueGeneratoreSolareTermicoSistemaAccumulo, 0.001, 0.25},
        {"direct", Sis::ueGeneratoreSolareTermicoSistemaDiretto, 10, 1},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        st->SetSistema(c.Sistema);
        st->SetSuperficieCaptazione(c.A);
        Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
        st->Calcola();
        EXPECT_NEAR(Valore(st->Getfst(), ueServizioAcquaCalda, 1), c.fst, 1e-12);
    }
}

TEST_F(SolareTermico, ATankServingHotWaterGivesEachServiceItsShareOfTheVolume)
{
    st = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, 31);
    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioRiscaldamento, ueServizioAcquaCalda});
    // A standard tank and a solar tank of another service do not count.
    Serbatoio(TUNIAccumuloTipo::ueAccumuloStandard, {ueServizioAcquaCalda});
    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioRaffrescamento});
    Imposta(st->GetQgnout(), ueServizioRiscaldamento, 1, 3 * kL);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    // Each service: 75 x 10 x P / (90 x P).
    const double fst = std::pow(75 * 10 / 90.0, 0.25);
    EXPECT_NEAR(Valore(st->Getfst(), ueServizioRiscaldamento, 1), fst, 1e-12);
    EXPECT_NEAR(Valore(st->Getfst(), ueServizioAcquaCalda, 1), fst, 1e-12);

    // A heating-only solar tank gives heating its whole volume.
    st = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetAccumuli()->Clear();
    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioRiscaldamento});
    Imposta(st->GetQgnout(), ueServizioRiscaldamento, 1, 3 * kL);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    EXPECT_NEAR(Valore(st->Getfst(), ueServizioRiscaldamento, 1), std::pow(75 * 10 * 0.75 / 90.0, 0.25), 1e-12);
    EXPECT_NEAR(Valore(st->Getfst(), ueServizioAcquaCalda, 1), std::pow(75 * 10 * 0.25 / 90.0, 0.25), 1e-12);
}

TEST_F(SolareTermico, LossesTowardsTheBackUpComeOffTheDeliveredHeat)
{
    struct Caso {
        const char *Nome;
        bool Integrazione;   // a standard hot-water tank too
        bool InZonaServita;  // the solar tank stands in a zone the plant serves
        bool InAltraZona;    // ... or in a zone it does not serve
        Tub Tubazioni;
        double Resta;        // what is left of min(Qsol, L), in Qbudisls
    };
    const Caso casi[] = {
        {"no back-up storage", false, false, false, Tub::ueGeneratoreSolareTermicoTubazioniIsolate, 0},
        {"back-up storage", true, false, false, Tub::ueGeneratoreSolareTermicoTubazioniIsolate, -1},
        {"pipes not insulated", true, false, false, Tub::ueGeneratoreSolareTermicoTubazioniNonIsolate, -1},
        {"solar tank in a served zone", true, true, false, Tub::ueGeneratoreSolareTermicoTubazioniIsolate, -0.2},
        {"solar tank in another zone", true, false, true, Tub::ueGeneratoreSolareTermicoTubazioniIsolate, -1},
    };
    auto servita = engine->NuovaZona(7);
    engine->NuovaZona(8);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        st = Nuovo({ueServizioAcquaCalda});
        if (servita->GetCentraliTermiche()->GetCount() == 0)
            servita->GetCentraliTermiche()->Add(engine->Centrale, {ueServizioAcquaCalda});
        engine->Centrale->GetAccumuli()->Clear();
        IUNIAccumuloPtr solare = Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioAcquaCalda},
                                           c.InZonaServita || c.InAltraZona
                                               ? TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona
                                               : TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica);
        solare->SetIDZonaTermica(c.InZonaServita ? 7 : c.InAltraZona ? 8 : 0);
        if (c.Integrazione) Serbatoio(TUNIAccumuloTipo::ueAccumuloStandard, {ueServizioAcquaCalda});
        st->SetTipoTubazioni(c.Tubazioni);
        Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
        st->Calcola();
        const double Qsol = Valore(st->GetQsolout(), ueServizioAcquaCalda, 1);
        const double fattore = c.Tubazioni == Tub::ueGeneratoreSolareTermicoTubazioniNonIsolate ? 0.05 : 0.02;
        const double Qbu = (kL - Qsol) * fattore;
        EXPECT_NEAR(Valore(st->GetQbudisls(), ueServizioAcquaCalda, 1), Qbu, 1e-9);
        EXPECT_NEAR(Valore(st->GetQgnout(), ueServizioAcquaCalda, 1), Qsol + c.Resta * Qbu, 1e-9);
        // The renewable energy is what the collectors delivered, before those losses.
        EXPECT_NEAR(Valore(st->GetQpren(), ueServizioAcquaCalda, 1), Qsol, 1e-9);
    }
}

// ---------------------------------------------------------------------------
// Output from outside

TEST_F(SolareTermico, AnOutputGivenFromOutsideOnlyCapsTheLoad)
{
    // A calculation of its own first, whose groups must not stay.
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    ASSERT_GT(Valore(st->GetX(), ueServizioAcquaCalda, 1), 0);

    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioAcquaCalda});
    Serbatoio(TUNIAccumuloTipo::ueAccumuloStandard, {ueServizioAcquaCalda});
    engine->InclinazioneChiesta = -1;
    st->SetCalcoloEsterno(true);
    Imposta(st->GetQsolout(), ueServizioAcquaCalda, 1, 100);
    Imposta(st->GetQsolout(), ueServizioAcquaCalda, 2, 900);
    Imposta(st->GetQgnaux(), ueServizioAcquaCalda, 1, 4);  // given with the output
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, 300);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 2, 300);
    st->Calcola();
    EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, 1), 100);
    EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, 2), 300);
    EXPECT_EQ(Valore(st->GetQpren(), ueServizioAcquaCalda, 1), 100);
    EXPECT_EQ(Valore(st->GetQpren(), ueServizioAcquaCalda, 2), 300);
    EXPECT_EQ(Valore(st->GetQsolout(), ueServizioAcquaCalda, 2), 900) << "kept as given";
    EXPECT_EQ(Valore(st->GetQgnaux(), ueServizioAcquaCalda, 1), 4);
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(Valore(st->GetX(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetY(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->Getfst(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetTref(), ueServizioAcquaCalda, m), 0);
        EXPECT_EQ(Valore(st->GetQbudisls(), ueServizioAcquaCalda, m), 0);
    }
    EXPECT_EQ(engine->InclinazioneChiesta, -1) << "no irradiation needed";
}

// ---------------------------------------------------------------------------
// Collector, loop and pump data

TEST(SolareTermicoDati, CollectorTypesSetTheirParameters)
{
    struct Caso {
        Col Tipo;
        double eta0, a1, a2, IAM;
    };
    const Caso casi[] = {
        {Col::ueGeneratoreSolareTermicoCollettoreSottovuotoPiano, 0.9, 1.8, 0.008, 0.97},
        {Col::ueGeneratoreSolareTermicoCollettoreSottovuotoCircolare, 0.9, 1.8, 0.008, 1.0},
        {Col::ueGeneratoreSolareTermicoCollettorePianoVetrato, 0.78, 3.5, 0.015, 0.94},
        {Col::ueGeneratoreSolareTermicoCollettoreNonVetrato, 0.76, 15.0, 0.0, 1.0},
    };
    auto g = std::make_shared<TUNIGeneratoreST>();
    for (const Caso &c : casi) {
        g->SetTipoCollettore(c.Tipo);
        EXPECT_TRUE(g->GetUsaTipoCollettore());
        EXPECT_EQ(g->GetTipoCollettore(), c.Tipo);
        EXPECT_EQ(g->Geteta0(), c.eta0);
        EXPECT_EQ(g->Geta1(), c.a1);
        EXPECT_EQ(g->Geta2(), c.a2);
        EXPECT_EQ(g->GetIAM(), c.IAM);
    }
    g->SetCollettore(0.7, 2, 0.01, 0.95);
    EXPECT_FALSE(g->GetUsaTipoCollettore());
    EXPECT_EQ(g->Geteta0(), 0.7);
    EXPECT_EQ(g->GetIAM(), 0.95);

    g->SetUsthx(40);
    EXPECT_TRUE(g->GetetaloopCalcolato());
    g->SetUsthx(0);
    EXPECT_FALSE(g->GetetaloopCalcolato());
    g->SetCalcolaWPn(true);
    g->SetWPn(80);
    EXPECT_FALSE(g->GetCalcolaWPn());
    EXPECT_EQ(g->GetWPn(), 80);
}

TEST_F(SolareTermico, TheLoopEfficiencyFromTheExchanger)
{
    // The field loses eta0 x A x a1 = 24 W/K; the exchanger passes 1 - 24 / Usthx.
    struct Caso {
        double Usthx, etaloop;
        bool avviso;
    };
    const Caso casi[] = {
        {40, 0.4, false},    // X and Y half of those at 0.8
        {300, 0.92, false},  // a better exchanger passes more
        {24, 0, true},       // no more than the field's losses: nothing passes
        {12, 0, true},       // never below 0
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Usthx);
        SetUp();
        st->SetUsthx(c.Usthx);
        Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
        st->Calcola();
        EXPECT_NEAR(st->Getetaloop(), c.etaloop, 1e-12);
        EXPECT_NEAR(Valore(st->GetX(), ueServizioAcquaCalda, 1), 2 * c.etaloop / 0.8, 1e-9);
        EXPECT_NEAR(Valore(st->GetY(), ueServizioAcquaCalda, 1), c.etaloop / 0.8, 1e-9);
        ASSERT_EQ(engine->Conta(kErroreUsthxInsufficiente), c.avviso ? 1 : 0);
        if (c.avviso) {
            IUNIErrorPtr e = engine->Errore(kErroreUsthxInsufficiente);
            EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
            EXPECT_EQ(e->GetValue(), c.Usthx);
            EXPECT_NEAR(e->GetValueLim(), 24, 1e-12);
            EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, 1), 0);
        }
    }
}

TEST_F(SolareTermico, AGoodExchangerKeepsNearlyAllTheYearsSolarHeat)
{
    // 4 m2 for 400 kWh of hot water a month: an exchanger of 300 W/K passes
    // 1 - 9.6 / 300 = 0.968 of the field's heat, about 3,281 kWh in the year
    // (at 9.6 / 300 the year would give 144 kWh).
    st->SetSuperficieCaptazione(4);
    st->SetUsthx(300);
    for (int m = 1; m <= 12; ++m) Imposta(st->GetQgnout(), ueServizioAcquaCalda, m, 400);
    st->Calcola();
    EXPECT_NEAR(st->Getetaloop(), 0.968, 1e-12);
    EXPECT_NEAR(st->GetQgnout()->GetServizio(ueServizioAcquaCalda)->Sum(), 3281.128, 1e-3);
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(SolareTermico, ItsCarrierIsTheEnginesSolarEnergyAndItRunsNoLoadingPump)
{
    EXPECT_TRUE(SameObject(st->GetCombustibile(), engine->Solare));
    st->SetIDCombustibile(3);
    st->SetCombustibile(engine->Elettrica);
    EXPECT_EQ(st->GetIDCombustibile(), 3) << "another carrier is not taken";
    EXPECT_TRUE(SameObject(st->GetCombustibile(), engine->Solare));
    EXPECT_EQ(std::make_shared<TUNIGeneratoreST>()->GetCombustibile(), nullptr) << "outside an engine";

    // A hot-water tank and a pump power would give a base generator loading-pump energy.
    Serbatoio(TUNIAccumuloTipo::ueAccumuloStandard, {ueServizioAcquaCalda});
    st->SetPaux(50);
    st->SetPotenzaScambiatore(10);
    Imposta(st->GetQpdaux(), ueServizioAcquaCalda, 1, 9);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Valore(st->GetQpdaux(), ueServizioAcquaCalda, m), 0) << m;
}

// ---------------------------------------------------------------------------
// Zero data

TEST_F(SolareTermico, ZeroDataItDividesByAreNamedAndGiveNothing)
{
    struct Caso {
        const char *Nome;
        int32_t Codice;
    };
    const Caso casi[] = {
        {"no area", kErroreSuperficieCaptazioneNulla},
        {"no irradiation in the year", kErroreIrradiazioneSolareNulla},
        {"loop from an exchanger without coefficient", kErroreUsthxNullo},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        SetUp();
        if (c.Codice == kErroreSuperficieCaptazioneNulla) st->SetSuperficieCaptazione(0);
        if (c.Codice == kErroreIrradiazioneSolareNulla)
            for (int m = 1; m <= 12; ++m) engine->Piano->SetValue(m, 0);
        if (c.Codice == kErroreUsthxNullo) {
            // Only an engine file can hold this: a calculated loop without the exchanger's coefficient.
            st->LoadFromXML(ParseDoc("<x><etaloopCalcolato>1</etaloopCalcolato></x>")->EnsureRoot());
            ASSERT_TRUE(st->GetetaloopCalcolato());
        }
        Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
        st->Calcola();
        ASSERT_EQ(engine->Conta(c.Codice), 1);
        EXPECT_EQ(engine->Errore(c.Codice)->GetData(), 5);
        EXPECT_TRUE(std::isfinite(st->GetUloop()));
        EXPECT_TRUE(std::isfinite(st->Getetaloop()));
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(Valore(st->GetQgnout(), ueServizioAcquaCalda, m), 0) << m;
            // A field that delivers nothing runs no pump.
            EXPECT_EQ(Valore(st->GetQgnaux(), ueServizioAcquaCalda, m), 0) << m;
            EXPECT_FALSE(std::isnan(Valore(st->GetQgnin(), ueServizioAcquaCalda, m))) << m;
        }
        EXPECT_NEAR(Valore(st->GetQbudisls(), ueServizioAcquaCalda, 1), kL * 0.02, 1e-12);
    }
}

// ---------------------------------------------------------------------------
// Engine file and plant

TEST_F(SolareTermico, SavedAndReadBackAsItWas)
{
    st->SetTipoCollettore(Col::ueGeneratoreSolareTermicoCollettorePianoVetrato);
    st->SetSistema(Sis::ueGeneratoreSolareTermicoSistemaDiretto);
    st->SetTipoTubazioni(Tub::ueGeneratoreSolareTermicoTubazioniNonIsolate);
    st->SetTilt(35);
    st->SetAzimuth(15);
    st->GetAlbedo()->SetValue(1, 0.2);
    Imposta(st->GetQgnout(), ueServizioAcquaCalda, 1, kL);
    st->Calcola();
    const std::string xml = Xml(st);
    EXPECT_NE(xml.find("<TipoCollettore>2</TipoCollettore>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Usthx>"), std::string::npos) << "a loop efficiency not calculated keeps no exchanger";
    EXPECT_NE(xml.find("<Qprenw>"), std::string::npos) << "its renewable energy is kept";
    EXPECT_EQ(xml.find("<Xh>"), std::string::npos) << "only its own services";
    EXPECT_NE(xml.find("<Xw>"), std::string::npos);

    auto letto = std::make_shared<TUNIGeneratoreST>();
    letto->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    EXPECT_EQ(Xml(letto), xml);
    EXPECT_EQ(letto->GetTipoCollettore(), Col::ueGeneratoreSolareTermicoCollettorePianoVetrato);
    EXPECT_EQ(letto->GetSistema(), Sis::ueGeneratoreSolareTermicoSistemaDiretto);
    EXPECT_EQ(letto->Geteta0(), 0.78);
    EXPECT_EQ(letto->GetTilt(), 35);
    EXPECT_NEAR(Valore(letto->GetQpren(), ueServizioAcquaCalda, 1), Valore(st->GetQpren(), ueServizioAcquaCalda, 1),
                1e-9);

    // A collector of no type keeps no type; an exchanger's coefficient is kept when it counts.
    st->SetCollettore(0.8, 3, 0, 1);
    st->SetUsthx(40);
    const std::string xml2 = Xml(st);
    EXPECT_EQ(xml2.find("<TipoCollettore>"), std::string::npos) << xml2;
    EXPECT_NE(xml2.find("<Usthx>40</Usthx>"), std::string::npos) << xml2;
}

TEST_F(SolareTermico, ItCoversItsShareWhereverItIsListed)
{
    // A back-up that covers the whole load, listed before and after the field.
    struct Risultato {
        std::string Campo, Integrazione;
        double Aux;
    };
    auto calcola = [&](bool campoPrima) {
        engine->Centrale->GetGeneratori()->Clear();
        std::shared_ptr<TUNIGeneratoreST> campo;
        std::shared_ptr<TUNIGeneratoreElettrico> integrazione;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == campoPrima) {
                campo = std::dynamic_pointer_cast<TUNIGeneratoreST>(
                    engine->Centrale->GetGeneratori()->AddByName("SolareTermico"));
                campo->SetID(5);
                campo->SetServizi({ueServizioAcquaCalda});
                campo->SetSuperficieCaptazione(10);
                campo->SetCollettore(0.8, 3, 0, 1);
            } else {
                integrazione = std::dynamic_pointer_cast<TUNIGeneratoreElettrico>(
                    engine->Centrale->GetGeneratori()->AddByName("GeneratoreElettrico"));
                integrazione->SetID(6);
                integrazione->SetServizi({ueServizioAcquaCalda});
                integrazione->Setetagn(100);
                integrazione->SetPnh(24);
            }
        }
        for (int m = 1; m <= 12; ++m) Imposta(engine->Centrale->GetQgnout(), ueServizioAcquaCalda, m, kL);
        engine->Centrale->CalcolaGeneratori();
        EXPECT_NEAR(Valore(campo->GetQgnout(), ueServizioAcquaCalda, 1), kF21 * kL, 1e-6) << campoPrima;
        EXPECT_EQ(engine->Errors->GetCount(), 0) << campoPrima;
        return Risultato{Xml(campo), Xml(integrazione), Valore(engine->Centrale->GetQaux(), ueServizioAcquaCalda, 1)};
    };
    const Risultato primo = calcola(true), dopo = calcola(false);
    EXPECT_EQ(dopo.Campo, primo.Campo);
    EXPECT_EQ(dopo.Integrazione, primo.Integrazione);
    EXPECT_EQ(dopo.Aux, primo.Aux);
}

TEST_F(SolareTermico, ASecondFieldLeftNoLoadRunsNoPump)
{
    // A 10 m2 field, a back-up and a 4 m2 field: in the months the large field
    // covers the whole load the small one delivers nothing and its pump stands still.
    engine->Centrale->GetGeneratori()->Clear();
    auto campo = [&](int ID, double A) {
        auto g = std::dynamic_pointer_cast<TUNIGeneratoreST>(
            engine->Centrale->GetGeneratori()->AddByName("SolareTermico"));
        g->SetID(ID);
        g->SetServizi({ueServizioAcquaCalda});
        g->SetSuperficieCaptazione(A);
        g->SetCollettore(0.8, 3, 0, 1);
        g->SetCalcolaWPn(true);
        return g;
    };
    auto grande = campo(5, 10);
    auto integrazione = std::dynamic_pointer_cast<TUNIGeneratoreElettrico>(
        engine->Centrale->GetGeneratori()->AddByName("GeneratoreElettrico"));
    integrazione->SetID(6);
    integrazione->SetServizi({ueServizioAcquaCalda});
    integrazione->Setetagn(100);
    integrazione->SetPnh(24);
    auto piccolo = campo(7, 4);
    // January's load leaves the small field a share; a third of it in July
    // gives the large field X 6 and Y 3, a fraction above 1: it covers it whole.
    for (int m = 1; m <= 12; ++m)
        Imposta(engine->Centrale->GetQgnout(), ueServizioAcquaCalda, m, m == 7 ? kL / 3 : kL);
    engine->Centrale->CalcolaGeneratori();
    EXPECT_NEAR(Valore(grande->GetQgnout(), ueServizioAcquaCalda, 7), kL / 3, 1e-9);
    EXPECT_EQ(Valore(piccolo->GetQgnout(), ueServizioAcquaCalda, 7), 0);
    EXPECT_EQ(Valore(piccolo->GetQgnaux(), ueServizioAcquaCalda, 7), 0);
    EXPECT_GT(Valore(grande->GetQgnaux(), ueServizioAcquaCalda, 7), 0);
    // Where it delivers, it runs: a twelfth of 2000 hours at the same sun every month, 70 W.
    EXPECT_GT(Valore(piccolo->GetQgnout(), ueServizioAcquaCalda, 1), 0);
    EXPECT_NEAR(Valore(piccolo->GetQgnaux(), ueServizioAcquaCalda, 1), 2000 / 12.0 * (5 * 4 + 50) / 1000, 1e-9);
    // The plant's auxiliaries are those of the pumps that ran.
    EXPECT_NEAR(Valore(engine->Centrale->GetQaux(), ueServizioAcquaCalda, 7),
                Valore(grande->GetQgnaux(), ueServizioAcquaCalda, 7), 1e-9);
}

TEST_F(SolareTermico, ThePlantCalculatesItTwiceAlike)
{
    st = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 4, 15);
    Serbatoio(TUNIAccumuloTipo::ueAccumuloSolare, {ueServizioAcquaCalda});
    Serbatoio(TUNIAccumuloTipo::ueAccumuloStandard, {ueServizioAcquaCalda});
    // A back-up generator after the collectors takes what they leave.
    auto backup = std::dynamic_pointer_cast<TUNIGeneratoreElettrico>(
        engine->Centrale->GetGeneratori()->AddByName("GeneratoreElettrico"));
    backup->SetServizi({ueServizioRiscaldamento, ueServizioAcquaCalda});
    backup->Setetagn(100);
    IUNIServiziDoubleCollectionPtr carico = engine->Centrale->GetQgnout();
    for (int m = 1; m <= 12; ++m) {
        Imposta(carico, ueServizioRiscaldamento, m, m <= 4 ? 1500 : 0);
        Imposta(carico, ueServizioAcquaCalda, m, kL);
    }
    engine->Centrale->CalcolaGeneratori();
    const std::string prima = Xml(st);
    const std::string primaBackup = Xml(backup);
    engine->Centrale->CalcolaGeneratori();
    EXPECT_EQ(Xml(st), prima);
    EXPECT_EQ(Xml(backup), primaBackup);
    // The back-up covers the load less the collectors' delivered heat (after the losses towards it).
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(Valore(backup->GetQgnout(), ueServizioAcquaCalda, m) + Valore(st->GetQgnout(), ueServizioAcquaCalda, m),
                    kL, 1e-9)
            << m;
    // The collectors' pump counts among the plant's auxiliaries.
    EXPECT_NEAR(Valore(engine->Centrale->GetQaux(), ueServizioAcquaCalda, 1),
                Valore(st->GetQgnaux(), ueServizioAcquaCalda, 1), 1e-9);
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

} // namespace

// The simple generator kinds: the electric generator's power limit and
// hours, the water heater's efficiency by appliance, the district-heating
// substation's losses; what each keeps in the engine file, and that a
// second calculation of the plant gives the same.

#include "GeneratoriProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using Ti = TUNIGeneratoreApparecchioTipo;
using Ve = TUNIGeneratoreApparecchioVersione;
using Ub = TUNIGeneratoreUbicazione;

class Generatori : public ::testing::Test {
protected:
    void SetUp() override { engine = std::make_shared<TEngineGeneratori>(); }

    // The plant heats on the first Giorni days of January.
    void Riscaldamento(int Giorni)
    {
        engine->Centrale->GetPeriodoRiscaldamento()->Clear();
        if (Giorni > 0) engine->Centrale->GetPeriodoRiscaldamento()->AddPeriodo(1, 1, 1, Giorni);
    }

    std::shared_ptr<TEngineGeneratori> engine;
};

// ---------------------------------------------------------------------------
// Electric generator

TEST_F(Generatori, ElectricGeneratorCoversWhatItsPowerGivesInTheHoursLeft)
{
    struct Caso {
        const char *Nome;
        int32_t ID;
        double Pnh;
        int GiorniRiscaldamento;
        double Lw, Lh;                  // January loads
        double outw, taw, outh, tah;    // what it delivers and its hours
    };
    const Caso casi[] = {
        // A plant's default generator (no ID) covers everything, on every heating hour.
        {"no ID, tiny power", 0, 0.001, 31, 0, 1000, 0, 0, 1000, 744},
        {"no ID, both services", 0, 0.001, 10, 500, 1000, 500, 744, 1000, 240},
        // Hot water takes the whole month first; heating gets no hour.
        {"hot water fills the month", 5, 1, 31, 1000, 500, 744, 744, 0, 0},
        // Half the month for hot water: heating runs the other half at full power.
        {"heating in the hours left", 5, 2, 31, 744, 2000, 744, 372, 744, 372},
        {"heating days limit the hours", 5, 10, 10, 0, 1000, 0, 0, 1000, 100},
        {"no heating day", 5, 10, 0, 0, 1000, 0, 0, 0, 0},
        // Without power the load factor is infinite, capped at 1: nothing covered.
        {"no power", 5, 0, 31, 100, 100, 0, 744, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = engine->Generatore<TUNIGeneratoreElettrico>("GeneratoreElettrico",
                                                             {ueServizioRiscaldamento, ueServizioAcquaCalda});
        Riscaldamento(c.GiorniRiscaldamento);
        g->SetID(c.ID);
        g->SetPnh(c.Pnh);
        g->Setetagn(80);
        Imposta(g->GetQgnout(), ueServizioAcquaCalda, 1, c.Lw);
        Imposta(g->GetQgnout(), ueServizioRiscaldamento, 1, c.Lh);
        g->Calcola();
        EXPECT_NEAR(Valore(g->GetQgnout(), ueServizioAcquaCalda, 1), c.outw, 1e-9);
        EXPECT_NEAR(Valore(g->Getta(), ueServizioAcquaCalda, 1), c.taw, 1e-9);
        EXPECT_NEAR(Valore(g->GetQgnout(), ueServizioRiscaldamento, 1), c.outh, 1e-9);
        EXPECT_NEAR(Valore(g->Getta(), ueServizioRiscaldamento, 1), c.tah, 1e-9);
        EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioAcquaCalda, 1), c.outw / 80 * 100, 1e-9);
        EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), c.outh / 80 * 100, 1e-9);
        EXPECT_EQ(engine->Errors->GetCount(), 0);
    }
}

TEST_F(Generatori, ElectricGeneratorHasNoAuxiliaryEnergyAndKeepsNoneInItsFile)
{
    auto g = engine->Generatore<TUNIGeneratoreElettrico>("GeneratoreElettrico", {ueServizioRiscaldamento});
    Riscaldamento(31);
    g->SetPnh(5);
    g->Setetagn(100);
    Imposta(g->GetQgnaux(), ueServizioRiscaldamento, 1, 7);
    Imposta(g->GetQgnin(), ueServizioRiscaldamento, 2, 9);
    Imposta(g->GetQgnout(), ueServizioRiscaldamento, 1, 100);
    g->Calcola();
    EXPECT_EQ(Valore(g->GetQgnaux(), ueServizioRiscaldamento, 1), 0);
    EXPECT_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 2), 0) << "an earlier input does not stay";
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 100);

    const std::string xml = Xml(g);
    EXPECT_EQ(xml.find("<Qgnaux"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<etagn>100</etagn>"), std::string::npos) << xml;
    auto letto = std::make_shared<TUNIGeneratoreElettrico>();
    letto->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    EXPECT_EQ(letto->Getetagn(), 100);
    EXPECT_EQ(letto->GetServizi(), TUNIServizi{ueServizioRiscaldamento});
    EXPECT_EQ(TUNIGeneratoreElettrico().GetServizi(), TUNIServizi{ueServizioRiscaldamento}) << "heating only when new";
}

TEST_F(Generatori, AZeroEfficiencyIsNamedAndTakesNoInput)
{
    auto e = engine->Generatore<TUNIGeneratoreElettrico>("GeneratoreElettrico", {ueServizioAcquaCalda});
    e->SetPnh(5);
    Imposta(e->GetQgnout(), ueServizioAcquaCalda, 1, 100);
    e->Calcola();
    EXPECT_EQ(Valore(e->GetQgnout(), ueServizioAcquaCalda, 1), 100) << "the heat is still delivered";
    EXPECT_EQ(Valore(e->GetQgnin(), ueServizioAcquaCalda, 1), 0);
    ASSERT_EQ(engine->Conta(kErroreRendimentoGeneratoreNullo), 1);
    EXPECT_EQ(engine->Errore(kErroreRendimentoGeneratoreNullo)->GetData(), 5);

    // The same for a custom water heater; a month without load is no error.
    engine->Errors->Clear();
    auto w = engine->Generatore<TUNIScaldaAcqua>("ScaldaAcqua", {ueServizioAcquaCalda});
    w->SetPnh(5);
    w->Calcola();
    EXPECT_EQ(engine->Conta(kErroreRendimentoGeneratoreNullo), 0);
    Imposta(w->GetQgnout(), ueServizioAcquaCalda, 3, 50);
    w->Calcola();
    EXPECT_EQ(engine->Conta(kErroreRendimentoGeneratoreNullo), 1);
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(Valore(w->GetQgnin(), ueServizioAcquaCalda, m), 0) << m;
}

// ---------------------------------------------------------------------------
// Water heater

TEST_F(Generatori, WaterHeaterTakesTheEfficiencyOfItsAppliance)
{
    struct Caso {
        Ti Tipo;
        Ve Versione;
        double etagn;
    };
    const Caso casi[] = {
        {Ti::ueGeneratoreApparecchioTipoGasIstantaneo, Ve::ueGeneratoreApparecchioVersioneTipoBConPilota, 45},
        {Ti::ueGeneratoreApparecchioTipoGasIstantaneo, Ve::ueGeneratoreApparecchioVersioneTipoBSenzaPilota, 77},
        {Ti::ueGeneratoreApparecchioTipoGasIstantaneo, Ve::ueGeneratoreApparecchioVersioneTipoCSenzaPilota, 80},
        {Ti::ueGeneratoreApparecchioTipoGasAccumulo, Ve::ueGeneratoreApparecchioVersioneTipoBConPilota, 40},
        {Ti::ueGeneratoreApparecchioTipoGasAccumulo, Ve::ueGeneratoreApparecchioVersioneTipoBSenzaPilota, 72},
        {Ti::ueGeneratoreApparecchioTipoGasAccumulo, Ve::ueGeneratoreApparecchioVersioneTipoCSenzaPilota, 75},
        {Ti::ueGeneratoreApparecchioTipoBollitoreElettrico, Ve::ueGeneratoreApparecchioVersioneCustom, 75},
        {Ti::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto, Ve::ueGeneratoreApparecchioVersioneCameraAperta, 70},
        {Ti::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto, Ve::ueGeneratoreApparecchioVersioneCondensazione, 90},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(testing::Message() << int(c.Tipo) << "/" << int(c.Versione));
        auto w = engine->Generatore<TUNIScaldaAcqua>("ScaldaAcqua", {ueServizioAcquaCalda});
        w->SetPnh(10);
        w->SetApparecchio(c.Tipo, c.Versione);
        EXPECT_EQ(w->Getetagn(), c.etagn);
        Imposta(w->GetQgnout(), ueServizioAcquaCalda, 4, 90);
        w->Calcola();
        EXPECT_EQ(w->Getetagn(), c.etagn);
        EXPECT_NEAR(Valore(w->GetQgnin(), ueServizioAcquaCalda, 4), 90 / c.etagn * 100, 1e-9);
        // April: 720 hours at 10 kW.
        EXPECT_NEAR(Valore(w->Getta(), ueServizioAcquaCalda, 4), 720 * 90 / 7200.0, 1e-9);
    }
}

// An engine file can hold an appliance the setter never makes: it has no efficiency.
std::shared_ptr<TUNIScaldaAcqua> ScaldaAcquaDaFile(int Tipo, int Versione, double etagn)
{
    const std::string xml = "<x><TipoApparecchio>" + std::to_string(Tipo) + "</TipoApparecchio><Versione>" +
                            std::to_string(Versione) + "</Versione><etagn>" + std::to_string(etagn) +
                            "</etagn></x>";
    auto w = std::make_shared<TUNIScaldaAcqua>();
    w->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    return w;
}

TEST_F(Generatori, AWaterHeaterOfElectricTypeRunsAt75WhateverItsFileSaid)
{
    auto w = ScaldaAcquaDaFile(int(Ti::ueGeneratoreApparecchioTipoBollitoreElettrico), 0, 50);
    ASSERT_EQ(w->Getetagn(), 50);
    ASSERT_EQ(w->GetTipoApparecchio(), Ti::ueGeneratoreApparecchioTipoBollitoreElettrico);
    w->SetPnh(10);
    w->GetQgnout()->GetServizio(ueServizioAcquaCalda)->SetValue(1, 75);
    w->Calcola();
    EXPECT_EQ(w->Getetagn(), 75);
    EXPECT_DOUBLE_EQ(Valore(w->GetQgnin(), ueServizioAcquaCalda, 1), 100);
}

TEST_F(Generatori, AnApplianceWithoutATabulatedEfficiencyStopsTheCalculation)
{
    struct Caso {
        Ti Tipo;
        Ve Versione;
        const char *Messaggio;
    };
    const Caso casi[] = {
        {Ti::ueGeneratoreApparecchioTipoGasIstantaneo, Ve::ueGeneratoreApparecchioVersioneCustom, "Valore 0 non valido"},
        {Ti::ueGeneratoreApparecchioTipoGasAccumulo, Ve::ueGeneratoreApparecchioVersioneCondensazione,
         "Valore 5 non valido"},
        {Ti::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto, Ve::ueGeneratoreApparecchioVersioneTipoCSenzaPilota,
         "Valore 3 non valido"},
    };
    for (const Caso &c : casi) {
        auto w = ScaldaAcquaDaFile(int(c.Tipo), int(c.Versione), 60);
        w->SetPnh(10);
        try {
            w->Calcola();
            ADD_FAILURE() << c.Messaggio << ": calculated";
        } catch (const EUNIException &e) {
            EXPECT_EQ(e.Message(), c.Messaggio);
        }
        EXPECT_EQ(w->Getetagn(), 60) << "no efficiency made up";
    }
}

TEST_F(Generatori, WaterHeaterAboveItsPowerDeliversPnhOverTheMonth)
{
    auto w = engine->Generatore<TUNIScaldaAcqua>("ScaldaAcqua", {ueServizioAcquaCalda});
    w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoCustom, Ve::ueGeneratoreApparecchioVersioneCustom);
    w->Setetagn(90);
    w->SetPnh(1);
    Imposta(w->Getta(), ueServizioAcquaCalda, 5, 3);
    Imposta(w->GetQgnaux(), ueServizioAcquaCalda, 5, 3);
    Imposta(w->GetQgnout(), ueServizioAcquaCalda, 2, 1000);  // above 672 h x 1 kW
    Imposta(w->GetQgnout(), ueServizioAcquaCalda, 3, 372);   // half of March
    w->Calcola();
    EXPECT_DOUBLE_EQ(Valore(w->GetQgnout(), ueServizioAcquaCalda, 2), 672);
    EXPECT_DOUBLE_EQ(Valore(w->Getta(), ueServizioAcquaCalda, 2), 672);
    EXPECT_DOUBLE_EQ(Valore(w->GetQgnin(), ueServizioAcquaCalda, 2), 672 / 0.9);
    EXPECT_DOUBLE_EQ(Valore(w->Getta(), ueServizioAcquaCalda, 3), 372);
    EXPECT_EQ(Valore(w->Getta(), ueServizioAcquaCalda, 5), 0);
    EXPECT_EQ(Valore(w->GetQgnaux(), ueServizioAcquaCalda, 5), 0);

    // Without power a month with load delivers nothing; one without load has no hours (no NaN).
    w->SetPnh(0);
    Imposta(w->GetQgnout(), ueServizioAcquaCalda, 2, 1000);
    Imposta(w->GetQgnout(), ueServizioAcquaCalda, 3, 0);
    w->Calcola();
    EXPECT_EQ(Valore(w->GetQgnout(), ueServizioAcquaCalda, 2), 0);
    EXPECT_EQ(Valore(w->Getta(), ueServizioAcquaCalda, 2), 672);
    for (int m = 3; m <= 12; ++m) EXPECT_EQ(Valore(w->Getta(), ueServizioAcquaCalda, m), 0) << m;
}

TEST_F(Generatori, WaterHeaterFileKeepsTheVersionOnlyWhereTheTypeHasOne)
{
    auto w = std::make_shared<TUNIScaldaAcqua>();
    w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoBollitoreElettrico, Ve::ueGeneratoreApparecchioVersioneCustom);
    std::string xml = Xml(w);
    EXPECT_EQ(xml.find("<Versione>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("<Servizi>"), std::string::npos) << xml;
    w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoGasAccumulo, Ve::ueGeneratoreApparecchioVersioneTipoBSenzaPilota);
    xml = Xml(w);
    auto letto = std::make_shared<TUNIScaldaAcqua>();
    letto->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    EXPECT_EQ(letto->GetTipoApparecchio(), Ti::ueGeneratoreApparecchioTipoGasAccumulo);
    EXPECT_EQ(letto->GetVersione(), Ve::ueGeneratoreApparecchioVersioneTipoBSenzaPilota);
    EXPECT_EQ(letto->Getetagn(), 72);
    EXPECT_EQ(letto->GetServizi(), TUNIServizi{ueServizioAcquaCalda});
}

// ---------------------------------------------------------------------------
// District heating

class Teleriscaldamento : public Generatori {
protected:
    void SetUp() override
    {
        Generatori::SetUp();
        t = engine->Generatore<TUNITeleriscaldamento>("Teleriscaldamento",
                                                      {ueServizioRiscaldamento, ueServizioAcquaCalda});
        t->SetPnh(100);
        t->SetTss(80);
        t->SetUbicazione(Ub::ueGeneratoreUbicazioneCentraleTermica);
        for (int m = 1; m <= 12; ++m) engine->Te->SetValue(m, m - 5);
    }
    std::shared_ptr<TUNITeleriscaldamento> t;
};

TEST_F(Teleriscaldamento, LossesOfAHotWaterSubstationInTheJanuaryOfAPlantRoom)
{
    t->SetServizi({ueServizioAcquaCalda});
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 1, 1000);
    t->Calcola();
    // g = (2.24 - 0.57 log10 100) x (80 - 15) / 65 = 1.10 %, over 744 hours at 100 kW.
    EXPECT_NEAR(t->GetQlss()->GetValue(1), 818.4, 1e-9);
    EXPECT_NEAR(Valore(t->GetQgnin(), ueServizioAcquaCalda, 1), 1818.4, 1e-9);
    EXPECT_EQ(Valore(t->GetQgnout(), ueServizioAcquaCalda, 1), 1000) << "the whole load is delivered";
    for (int m = 2; m <= 12; ++m) EXPECT_EQ(t->GetQlss()->GetValue(m), 0) << m;
}

TEST_F(Teleriscaldamento, LossesByPlaceKnownCoefficientAndPower)
{
    struct Caso {
        const char *Nome;
        Ub Ubicazione;
        double Pnh;
        double Kss;  // < 0: not known
        double Qlss; // heating, January, 10 heating days
    };
    const double ore = 10 * 24;
    const Caso casi[] = {
        {"heated space", Ub::ueGeneratoreUbicazioneSpazioRiscaldato, 100, -1, 1.1 * 60 / 65 / 100 * 100 * ore},
        {"type B in heated space", Ub::ueGeneratoreUbicazioneTipoBSpazioRiscaldato, 100, -1,
         1.1 * 60 / 65 / 100 * 100 * ore},
        // Outside at January's -4 degrees.
        {"outside", Ub::ueGeneratoreUbicazioneEsterno, 100, -1, 1.1 * 84 / 65 / 100 * 100 * ore},
        {"known coefficient", Ub::ueGeneratoreUbicazioneCentraleTermica, 100, 50, 65 * 50 / 1000.0 * ore},
        // Above 3000 kW only the logarithm stops at 3000.
        {"large substation", Ub::ueGeneratoreUbicazioneCentraleTermica, 5000, -1,
         (2.24 - 0.57 * std::log10(3000.0)) / 100 * 5000 * ore},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        t = engine->Generatore<TUNITeleriscaldamento>("Teleriscaldamento", {ueServizioRiscaldamento});
        t->SetTss(80);
        Riscaldamento(10);
        t->SetUbicazione(c.Ubicazione);
        t->SetPnh(c.Pnh);
        if (c.Kss >= 0) t->SetKss(c.Kss);
        Imposta(t->GetQgnout(), ueServizioRiscaldamento, 1, 500);
        t->Calcola();
        EXPECT_NEAR(t->GetQlss()->GetValue(1), c.Qlss, 1e-9);
        EXPECT_NEAR(Valore(t->GetQgnin(), ueServizioRiscaldamento, 1), 500 + c.Qlss, 1e-9);
        EXPECT_EQ(Valore(t->GetQgnaux(), ueServizioRiscaldamento, 1), 0);
    }
}

TEST_F(Teleriscaldamento, LossesAreSharedByTheLoadsOfTheTwoServices)
{
    Riscaldamento(10);
    Imposta(t->GetQgnout(), ueServizioRiscaldamento, 1, 300);
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 1, 100);
    t->Calcola();
    // Serving hot water, the substation counts every day of the month.
    EXPECT_NEAR(t->GetQlss()->GetValue(1), 818.4, 1e-9);
    EXPECT_NEAR(Valore(t->GetQgnin(), ueServizioRiscaldamento, 1), 300 + 818.4 * 0.75, 1e-9);
    EXPECT_NEAR(Valore(t->GetQgnin(), ueServizioAcquaCalda, 1), 100 + 818.4 * 0.25, 1e-9);
}

TEST_F(Teleriscaldamento, AMonthWhoseLoadIsGoneKeepsNoLossesOfTheCalculationBefore)
{
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 1, 1000);
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 2, 1000);
    t->Calcola();
    ASSERT_GT(t->GetQlss()->GetValue(2), 0);
    ASSERT_GT(Valore(t->GetQgnin(), ueServizioAcquaCalda, 2), 0);
    // February has no load any more.
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 2, 0);
    t->Calcola();
    EXPECT_EQ(t->GetQlss()->GetValue(2), 0);
    EXPECT_EQ(Valore(t->GetQgnin(), ueServizioAcquaCalda, 2), 0);
    EXPECT_NEAR(t->GetQlss()->GetValue(1), 818.4, 1e-9);
}

TEST_F(Teleriscaldamento, ASubstationWithoutPowerIsNamedAndLosesNothing)
{
    t->SetPnh(0);
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 1, 1000);
    t->Calcola();
    EXPECT_EQ(t->GetQlss()->GetValue(1), 0);
    EXPECT_EQ(Valore(t->GetQgnin(), ueServizioAcquaCalda, 1), 1000);
    ASSERT_EQ(engine->Conta(kErrorePotenzaSottostazioneNulla), 1);
    EXPECT_EQ(engine->Errore(kErrorePotenzaSottostazioneNulla)->GetData(), 5);
    // A known coefficient needs no power.
    engine->Errors->Clear();
    t->SetKss(10);
    t->Calcola();
    EXPECT_NEAR(t->GetQlss()->GetValue(1), 65 * 10 / 1000.0 * 744, 1e-9);
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(Teleriscaldamento, SavedAndReadBackWithItsLosses)
{
    Imposta(t->GetQgnout(), ueServizioAcquaCalda, 1, 1000);
    t->Calcola();
    std::string xml = Xml(t);
    EXPECT_EQ(xml.find("<Kss>"), std::string::npos) << "not known: not kept";
    EXPECT_EQ(xml.find("<Qgnaux"), std::string::npos) << xml;
    t->SetKss(12.5);
    xml = Xml(t);
    auto letto = std::make_shared<TUNITeleriscaldamento>();
    letto->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    EXPECT_TRUE(letto->GetKssNoto());
    EXPECT_EQ(letto->GetKss(), 12.5);
    EXPECT_EQ(letto->GetTss(), 80);
    EXPECT_EQ(letto->GetUbicazione(), Ub::ueGeneratoreUbicazioneCentraleTermica);
    EXPECT_NEAR(letto->GetQlss()->GetValue(1), 818.4, 1e-9);
    EXPECT_EQ(Xml(letto), xml);
}

// ---------------------------------------------------------------------------
// Through the plant

TEST_F(Generatori, EachKindLoadedByItsNameGivesTheSameOnASecondPlantCalculation)
{
    struct Caso {
        const char *Nome;
        TUNIServizi Servizi;
    };
    const Caso casi[] = {
        {"GeneratoreElettrico", {ueServizioRiscaldamento, ueServizioAcquaCalda}},
        {"ScaldaAcqua", {ueServizioAcquaCalda}},
        {"Teleriscaldamento", {ueServizioRiscaldamento, ueServizioAcquaCalda}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = engine->Generatore<TUNIGeneratore>(c.Nome, c.Servizi);
        g->SetPnh(0.5);
        if (auto e = Supports<IUNIGeneratoreElettrico>(g)) e->Setetagn(95);
        if (auto w = Supports<IUNIScaldaAcqua>(g))
            w->SetApparecchio(Ti::ueGeneratoreApparecchioTipoGasIstantaneo,
                              Ve::ueGeneratoreApparecchioVersioneTipoCSenzaPilota);
        if (auto t = Supports<IUNITeleriscaldamento>(g)) t->SetTss(70);
        Riscaldamento(20);
        IUNIServiziDoubleCollectionPtr carico = engine->Centrale->GetQgnout();
        carico->Clear();
        for (int m = 1; m <= 12; ++m) {
            Imposta(carico, ueServizioRiscaldamento, m, m == 1 ? 400 : 0);
            Imposta(carico, ueServizioAcquaCalda, m, 30 * m);
        }
        engine->Centrale->CalcolaGeneratori();
        const std::string prima = Xml(g);
        const double elettricita = Valore(engine->Centrale->GetQelin(), ueServizioAcquaCalda, 1);
        engine->Centrale->CalcolaGeneratori();
        EXPECT_EQ(Xml(g), prima);
        EXPECT_EQ(Valore(engine->Centrale->GetQelin(), ueServizioAcquaCalda, 1), elettricita);
        EXPECT_GT(Valore(g->GetQgnin(), ueServizioAcquaCalda, 1), 0);
        for (int m = 1; m <= 12; ++m)
            for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                EXPECT_FALSE(std::isnan(Valore(g->GetQgnin(), s, m))) << m;
                EXPECT_FALSE(std::isnan(Valore(g->Getta(), s, m))) << m;
            }
    }
}

TEST(RegistroGeneratori, TheSimpleKindsAndTheSolarOneAreRegisteredInTheirOrder)
{
    RegisterGeneratori();
    const std::vector<std::string> nomi = {"GeneratoreElettrico", "ScaldaAcqua", "SolareTermico",
                                           "Teleriscaldamento"};
    std::vector<int> posizioni;
    const TUNICollectionItemClasses &registro = ItemClassRegistry();
    for (const std::string &n : nomi) {
        int trovata = -1;
        for (int i = 0; i < registro.GetCount(); ++i)
            if (registro.GetClass(i).ItemName() == n) trovata = i;
        ASSERT_GE(trovata, 0) << n;
        posizioni.push_back(trovata);
    }
    EXPECT_TRUE(std::is_sorted(posizioni.begin(), posizioni.end()));
    auto c = std::make_shared<TUNICentraleTermica>();
    EXPECT_TRUE(Supports<IUNITeleriscaldamento>(c->GetGeneratori()->AddByName("Teleriscaldamento")));
    EXPECT_TRUE(Supports<IUNIGeneratoreST>(c->GetGeneratori()->AddByName("SolareTermico")));
}

} // namespace

// The cogeneration unit: the number of units, the performance curve, the
// storage it can use, the fractional method with its coverage tables, the
// typical day with its hourly and storage dispatch (Stirling corrections
// included), the indicators of the year, the data it divides by, and what
// its engine file keeps.
//
// Most cases use one unit of 10 kW thermal in January (31 days, 744 hours)
// with efficiencies 50 % thermal and 30 % electric, and, for the typical
// day, a curve of three points entered by hand:
//   FCel 100: 10 kW heat, 6 kW electricity, 20 kW fuel
//   FCel  50:  5 kW heat, 3 kW electricity, 12 kW fuel
//   FCel   0:  all zero.

#include "GeneratoriProva.h"

#include "engine/core/Errors.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/TabelleGeneratori.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using TipoCogeneratore = TUNICogeneratoreTipo;
using Metodo = TUNICogeneratoreMetodo;
using Curva = TUNICogeneratoreCurvaPrestazionale;

// The generators' engine with the site's daily range, its zone-A flag and a fuel collection.
class TEngineCogenerazione : public TEngineGeneratori {
    KELVO_PERSISTENT(TEngineCogenerazione, TEngineGeneratori)
public:
    explicit TEngineCogenerazione(IXMLPersistent *AOwner = nullptr) : TEngineGeneratori(AOwner)
    {
        DT = std::make_shared<TUNIDoubleCollection>(this);
        Combustibili = std::make_shared<TUNICombustibili>(this);
    }
    IUNIDoubleCollectionPtr GetDT() const override { return DT; }
    bool GetZonaA() const override { return ZonaA; }
    IUNICombustibiliPtr GetCombustibili() const override { return Combustibili; }

    std::shared_ptr<TUNIDoubleCollection> DT;
    std::shared_ptr<TUNICombustibili> Combustibili;
    bool ZonaA = false;
};
KELVO_PROPERTIES_INLINE(TEngineCogenerazione) {}

class Cogenerazione : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEngineCogenerazione>();
        for (int m = 1; m <= 12; ++m) {
            engine->Te->SetValue(m, 5);
            engine->DT->SetValue(m, 10);
        }
        auto gas = engine->Combustibili->Add();
        gas->SetID(7);
        gas->SetRefH(90);
        gas->SetRefE(52.5);
        gas->Setfpnren(1.05);
        gas->Setfpren(0.1);
        cg = Nuovo({ueServizioAcquaCalda});
    }
    void TearDown() override { RileggiTabelleGeneratori(); }

    std::shared_ptr<TUNICogeneratore> Nuovo(TUNIServizi Servizi)
    {
        auto g = engine->Generatore<TUNICogeneratore>("Cogeneratore", Servizi);
        g->SetIDCombustibile(7);
        g->SetPnh(10);
        g->SetPel(6);
        g->Setetater(50);
        g->Setetael(30);
        g->SetTcgoutmax(80);
        g->SetTdoutavg(44);
        for (int h = 1; h <= 24; ++h) g->Getpwh()->SetValue(h, 100.0 / 24);
        return g;
    }

    // The typical day with the hand-made curve.
    void GiornoTipo()
    {
        cg->SetMetodo(Metodo::ueCogeneratoreMetodoGiornoTipo);
        cg->SetCurvaPrestazionaleMetodo(Curva::ueCogeneratoreCurvaPrestazionaleCaricoVariabile);
        IUNICurvaPrestazionalePtr c = cg->GetCurvaPrestazionale();
        c->Clear();
        // Entered out of order: the calculation sorts them.
        Punto(c, 50, 3, 5, 12);
        Punto(c, 0, 0, 0, 0);
        Punto(c, 100, 6, 10, 20);
    }

    static void Punto(const IUNICurvaPrestazionalePtr &c, double FCel, double Pel, double Pter, double Pp)
    {
        IUNICurvaPrestazionaleItemPtr p = c->Add();
        p->SetFCel(FCel);
        p->SetPelcgout(Pel);
        p->SetPtercgout(Pter);
        p->SetPpcgin(Pp);
    }

    // A 100-litre tank of hot water at 80 over 44 degC holds 4.186 kWh; the
    // plant's January hot water is chosen so that the storage wanted is
    // 4.186 / Alfa (no heating days: the storage wanted is 0.29 of the daily
    // hot water). Alfa 0: no tank.
    void Accumulo(double Alfa)
    {
        engine->Centrale->GetAccumuli()->Clear();
        if (Alfa <= 0) return;
        IUNIAccumuloPtr a = engine->Centrale->GetAccumuli()->Add();
        a->SetServizi({ueServizioAcquaCalda});
        a->SetVbu(100);
        engine->Centrale->GetQdinw()->SetValue(1, 31 * 4.186 / Alfa / 0.29);
    }

    std::shared_ptr<TEngineCogenerazione> engine;
    std::shared_ptr<TUNICogeneratore> cg;
};

double Ora(const IUNIDoubleMatrixPtr &M, int Mese, int Ora) { return M->GetMonth(Mese)->GetValue(Ora); }

// ---------------------------------------------------------------------------
// Number of units

TEST_F(Cogenerazione, NumberOfUnitsOneToThree)
{
    for (int n : {1, 2, 3}) {
        cg->SetNcg(n);
        EXPECT_EQ(cg->GetNcg(), n);
    }
    cg->SetNcg(2);
    for (int n : {0, 4, -1}) {
        try {
            cg->SetNcg(n);
            ADD_FAILURE() << n << " accepted";
        } catch (const EUNIException &e) {
            EXPECT_EQ(std::string(e.what()), "Valore " + std::to_string(n) + " non valido");
        }
        EXPECT_EQ(cg->GetNcg(), 2) << n;
    }
}

// ---------------------------------------------------------------------------
// Performance curve

TEST(CurvaPrestazionale, GeneratedCurveOfEachKind)
{
    // Pe 50, Pt 80, Pf 160 kW; Ptercgout = (Pe + Pt) a b - Pelcgout, Ppcgin = Pf b.
    struct TCaso {
        TipoCogeneratore tipo;
        int punti;        // load steps, before the zero point
        int indice;       // a point checked
        double FCel, Pel, Pter, Pp;
    };
    const TCaso casi[] = {
        {TipoCogeneratore::ueCogeneratoreCombustioneInterna, 10, 0, 100, 50, 80, 160},
        {TipoCogeneratore::ueCogeneratoreCombustioneInterna, 10, 5, 50, 25, 130 * 0.991 * 0.716 - 25, 160 * 0.716},
        {TipoCogeneratore::ueCogeneratoreCombustioneInterna, 10, 9, 10, 5, 130 * 0.981 * 0.317 - 5, 160 * 0.317},
        {TipoCogeneratore::ueCogeneratoreTurbinaGas, 9, 1, 90, 45, 130 * 0.991 * 0.929 - 45, 160 * 0.929},
        {TipoCogeneratore::ueCogeneratoreTurbinaGas, 9, 8, 20, 10, 130 * 0.831 * 0.694 - 10, 160 * 0.694},
        {TipoCogeneratore::ueCogeneratoreStirling, 9, 6, 40, 20, 130 * 0.931 * 0.83 - 20, 160 * 0.83},
    };
    for (const TCaso &c : casi) {
        auto curva = std::make_shared<TUNICurvaPrestazionale>();
        curva->Add();  // an old point goes
        curva->GeneraCurvaNormalizzata(c.tipo, 50, 80, 160);
        ASSERT_EQ(curva->GetCount(), c.punti + 1) << int(c.tipo);
        IUNICurvaPrestazionaleItemPtr p = curva->IUNICurvaPrestazionale::GetItem(c.indice);
        EXPECT_NEAR(p->GetFCel(), c.FCel, 1e-9) << int(c.tipo) << " " << c.indice;
        EXPECT_NEAR(p->GetPelcgout(), c.Pel, 1e-9);
        EXPECT_NEAR(p->GetPtercgout(), c.Pter, 1e-9);
        EXPECT_NEAR(p->GetPpcgin(), c.Pp, 1e-9);
        IUNICurvaPrestazionaleItemPtr zero = curva->IUNICurvaPrestazionale::GetItem(c.punti);
        EXPECT_EQ(zero->GetFCel(), 0);
        EXPECT_EQ(zero->GetPelcgout(), 0);
        EXPECT_EQ(zero->GetPtercgout(), 0);
        EXPECT_EQ(zero->GetPpcgin(), 0);
    }
}

TEST(CurvaPrestazionale, SortedAndInterpolatedBetweenTheBracketingPoints)
{
    auto curva = std::make_shared<TUNICurvaPrestazionale>();
    const IUNICurvaPrestazionalePtr c = curva;
    auto punto = [&](double FCel, double Pel, double Pter, double Pp) {
        IUNICurvaPrestazionaleItemPtr p = c->Add();
        p->SetFCel(FCel);
        p->SetPelcgout(Pel);
        p->SetPtercgout(Pter);
        p->SetPpcgin(Pp);
    };
    punto(50, 25, 40, 90);
    punto(0, 0, 0, 0);
    punto(100, 50, 80, 160);
    c->Ordina();
    EXPECT_EQ(c->GetItem(0)->GetFCel(), 100);
    EXPECT_EQ(c->GetItem(1)->GetFCel(), 50);
    EXPECT_EQ(c->GetItem(2)->GetFCel(), 0);
    EXPECT_EQ(c->GetItem(1)->GetPpcgin(), 90) << "the points move whole";

    struct TCaso {
        double P;
        int i1, i2;
        double Pel, Pp, FCel;
    };
    const TCaso casi[] = {
        {60, 0, 1, 37.5, 125, 75},
        {20, 1, 2, 12.5, 45, 25},
        {40, 1, 2, 25, 90, 50},   // on a point: the walk passes it
        {100, 0, 0, 50, 160, 100}, // above the curve: its first point
        {0, 2, 2, 0, 0, 0},        // nothing below: its last point
    };
    for (const TCaso &k : casi) {
        EXPECT_EQ(curva->TrovaIntervallo(k.P), std::make_pair(k.i1, k.i2)) << k.P;
        double Pel = -1, Pp = -1;
        c->GetValori(k.P, Pel, Pp);
        EXPECT_NEAR(Pel, k.Pel, 1e-9) << k.P;
        EXPECT_NEAR(Pp, k.Pp, 1e-9) << k.P;
        EXPECT_NEAR(c->GetFCel(k.P), k.FCel, 1e-9) << k.P;
    }

    // A curve without points delivers nothing.
    c->Clear();
    double Pel = -1, Pp = -1;
    c->GetValori(5, Pel, Pp);
    EXPECT_EQ(Pel, 0);
    EXPECT_EQ(Pp, 0);
    EXPECT_EQ(c->GetFCel(5), 0);
}

TEST_F(Cogenerazione, GeneratedCurveLeavesNoElectricMinimum)
{
    cg->SetFCelmin(30);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Calcola();
    // Pe 6, Pt = Pnh 10, Pf = Pnh / 50 % = 20: ten steps and the zero point.
    IUNICurvaPrestazionalePtr c = cg->GetCurvaPrestazionale();
    ASSERT_EQ(c->GetCount(), 11);
    EXPECT_NEAR(c->GetItem(0)->GetPtercgout(), 10, 1e-12);
    EXPECT_NEAR(c->GetItem(0)->GetPpcgin(), 20, 1e-12);
    EXPECT_EQ(cg->GetFCelmin(), 0);

    // A curve entered by hand for the typical day is kept, and its minimum too.
    GiornoTipo();
    cg->SetFCelmin(30);
    cg->Calcola();
    EXPECT_EQ(c->GetCount(), 3);
    EXPECT_EQ(c->GetItem(0)->GetFCel(), 100);
    EXPECT_EQ(cg->GetFCelmin(), 30);
}

// ---------------------------------------------------------------------------
// Storage

TEST_F(Cogenerazione, StorageOfTheTanksServedAndTheStorageWanted)
{
    cg = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 10);
    auto tank = [&](TUNIServizi s, double V) {
        IUNIAccumuloPtr a = engine->Centrale->GetAccumuli()->Add();
        a->SetServizi(s);
        a->SetVbu(V);
    };
    tank({ueServizioAcquaCalda}, 100);
    tank({ueServizioRiscaldamento, ueServizioAcquaCalda}, 200);  // counted once
    tank({ueServizioRaffrescamento}, 1000);                      // not the unit's
    engine->Centrale->GetQdinh()->SetValue(1, 1000);  // 100 kWh a heating day
    engine->Centrale->GetQdinw()->SetValue(1, 310);   // 10 kWh a day
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 100);
    cg->Calcola();
    // 300 l x 4.186 kJ/(l K) x 36 K = 12.558 kWh.
    EXPECT_NEAR(cg->GetQcgs(), 12.558, 1e-9);
    // o = min(25 + 2.9, 30) = 27.9, u = 2.9; 10/31 of the days with heating.
    const double des = 10 * 27.9 / 31 + 2.9 * 21 / 31;
    EXPECT_NEAR(cg->GetQcgsdes()->GetValue(1), des, 1e-9);
    EXPECT_NEAR(cg->GetAlfa()->GetValue(1), 12.558 / des, 1e-9);
    // A month that wants no storage: its ratio is 0, not a division by zero.
    EXPECT_EQ(cg->GetQcgsdes()->GetValue(2), 0);
    EXPECT_EQ(cg->GetAlfa()->GetValue(2), 0);

    // The heating peak is capped at three times the power of the units.
    engine->Centrale->GetQdinh()->SetValue(1, 10000);
    cg->Calcola();
    EXPECT_NEAR(cg->GetQcgsdes()->GetValue(1), 10 * 30.0 / 31 + 2.9 * 21 / 31, 1e-9);
}

// ---------------------------------------------------------------------------
// Fractional method

TEST_F(Cogenerazione, FractionalCoverageByBetaStorageAndUnits)
{
    // January's hot water Ncg x 7440 / Beta: a mean load of Ncg x 10 / Beta kW.
    struct TCaso {
        double beta, alfa;
        int ncg;
        double xcg;
    };
    const TCaso casi[] = {
        {1.3, 0.5, 2, 0.71},
        {0.5, 0.5, 1, 0.5},     // below 0.6: Beta
        {0.7, 2, 1, 0.7},       // enough storage: Beta
        {0.7, 0.5, 1, 0.61},
        {0.625, 0.5, 1, 0.6},   // class bounds are inclusive
        {0.96, 0, 2, 0.65},
        {0.7, 0, 3, 0.7},       // three units without storage: Beta
        {1.3, 2, 1, 1},         // enough storage above 1: all of it
        {2.2, 0.5, 1, 0.09},
        {5, 0.5, 3, 0.654},
        {8.5, 0.5, 3, 0.5},
        {10, 2, 1, 0},          // above 9: none
    };
    for (const TCaso &c : casi) {
        cg->SetNcg(c.ncg);
        Accumulo(c.alfa);
        const double carico = c.ncg * 7440 / c.beta;
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, carico);
        cg->Calcola();
        ASSERT_NEAR(cg->GetAlfa()->GetValue(1), c.alfa, 1e-9) << c.beta;
        EXPECT_NEAR(cg->GetBeta()->GetValue(1), c.beta, 1e-9);
        EXPECT_NEAR(cg->GetXcg()->GetValue(1), c.xcg, 1e-12) << c.beta << " " << c.alfa << " " << c.ncg;
        if (c.xcg > 0) {
            EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), c.xcg * carico, 1e-9);
        }
    }
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(Cogenerazione, FractionalMonthSharedBetweenTheServices)
{
    // 4000 + 3440 kWh: P = 10 kW, Beta 2 for two units of 10 kW with half
    // the storage wanted: 60 % covered, 4464 kWh, 8928 kWh of fuel; the
    // first unit runs all 744 hours.
    cg = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    cg->SetNcg(2);
    Accumulo(0.5);
    struct TCaso {
        double WPn;
        double E, A;  // electricity and auxiliary energy of the month
    };
    // 2678.4 kWh produced; 744 h of 0.5 kW or of 5 kW auxiliaries.
    const TCaso casi[] = {{500, 2678.4 - 372, 0}, {5000, 0, 3720 - 2678.4}};
    for (const TCaso &c : casi) {
        cg->SetWPn(c.WPn);
        Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 4000);
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3440);
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 2, 1e-9);  // no load
        cg->Calcola();
        EXPECT_NEAR(cg->GetBeta()->GetValue(1), 2, 1e-12);
        EXPECT_NEAR(cg->GetXcg()->GetValue(1), 0.6, 1e-12);
        const double sh = 4000.0 / 7440, sw = 3440.0 / 7440;
        EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioRiscaldamento, 1), 2400, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 2064, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioRiscaldamento, 1), 8928 * sh, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), 8928 * sw, 1e-9);
        EXPECT_NEAR(Valore(cg->Getta(), ueServizioRiscaldamento, 1), 400, 1e-9);
        EXPECT_NEAR(Valore(cg->Getta(), ueServizioAcquaCalda, 1), 344, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioRiscaldamento, 1), c.E * sh, 1e-9) << c.WPn;
        EXPECT_NEAR(Valore(cg->GetQgnaux(), ueServizioRiscaldamento, 1), c.A * sh, 1e-9) << c.WPn;
        EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), c.E * sw, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnaux(), ueServizioAcquaCalda, 1), c.A * sw, 1e-9);
        EXPECT_EQ(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 2), 0);
        EXPECT_EQ(cg->GetBeta()->GetValue(2), 0);
    }
}

TEST_F(Cogenerazione, HeatingOnlyCountsTheHeatingDays)
{
    // 1200 kWh over 10 heating days: P = 5 kW, Beta 2, one unit without storage: 16.5 %.
    cg = Nuovo({ueServizioRiscaldamento});
    engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 10);
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 1200);
    cg->Calcola();
    EXPECT_NEAR(cg->GetBeta()->GetValue(1), 2, 1e-12);
    EXPECT_NEAR(cg->GetXcg()->GetValue(1), 0.165, 1e-12);
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioRiscaldamento, 1), 198, 1e-9);
    EXPECT_NEAR(Valore(cg->Getta(), ueServizioRiscaldamento, 1), 120, 1e-9);

    // The typical day of a month without heating days has no hourly heating load.
    GiornoTipo();
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 1200);
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 2, 500);
    cg->Calcola();
    double giorno = 0;
    for (int h = 1; h <= 24; ++h) {
        giorno += Ora(cg->GetPgnouth(), 1, h);
        EXPECT_EQ(Ora(cg->GetPgnouth(), 2, h), 0) << h;
    }
    EXPECT_NEAR(giorno, 120, 1e-9) << "a heating day's share of the month";
    EXPECT_EQ(Valore(cg->GetQgnout(), ueServizioRiscaldamento, 2), 0);
}

TEST_F(Cogenerazione, ThreeUnitsWithSmallStorageTakeTheSuppliedTable)
{
    // Beta 0.7, half the storage wanted, three units.
    cg->SetNcg(3);
    Accumulo(0.5);
    auto calcola = [&] {
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3 * 7440 / 0.7);
        cg->Calcola();
        return cg->GetXcg()->GetValue(1);
    };
    RileggiTabelleGeneratori();
    ASSERT_TRUE(TabellaGeneratori(TUNITabellaGeneratori::uetgCogenerazioneANcg3).empty());
    EXPECT_NEAR(calcola(), 0.7, 1e-12) << "missing: Beta, as with enough storage";
    IUNIErrorPtr e = engine->Errore(kErroreTabellaCogenerazioneMancante);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
    EXPECT_EQ(e->GetData(), 5);

    engine->Errors->Clear();
    const std::vector<double> tabella = {0.601, 0.602, 0.603, 0.604, 0.605, 0.606, 0.607, 0.608};
    ImpostaTabellaGeneratori(TUNITabellaGeneratori::uetgCogenerazioneANcg3, tabella);
    EXPECT_NEAR(calcola(), 0.603, 1e-12) << "the class up to 0.7";
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(Cogenerazione, SeveralUnitsCoverWhatTheTypicalDayOfTheSamePlantCovers)
{
    // Units of 5 kW against 10 kW of hot water every hour of January (7440
    // kWh), the curve generated in both methods. With enough storage the two
    // methods agree: one unit flat out gives 3720 kWh, two or three cover the
    // load. Without storage the hourly dispatch still covers it with two,
    // while the fractional method reads its tables at the installed power
    // (Beta 1 and 1.5).
    struct TCaso {
        int ncg;
        double alfa;
        double beta, frazionale, giornoTipo;
    };
    const TCaso casi[] = {
        {1, 2, 0.5, 3720, 3720}, {2, 2, 1, 7440, 7440},        {3, 2, 1.5, 7440, 7440},
        {1, 0, 0.5, 3720, 3720}, {2, 0, 1, 0.65 * 7440, 7440}, {3, 0, 1.5, 0.751 * 7440, 7440},
    };
    for (const TCaso &c : casi) {
        SCOPED_TRACE(testing::Message() << c.ncg << " units, Alfa " << c.alfa);
        for (Metodo M : {Metodo::ueCogeneratoreMetodoFrazionale, Metodo::ueCogeneratoreMetodoGiornoTipo}) {
            cg = Nuovo({ueServizioAcquaCalda});
            cg->SetPnh(5);
            cg->SetPel(3);
            cg->SetNcg(c.ncg);
            cg->SetMetodo(M);
            Accumulo(c.alfa);
            Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 7440);
            cg->Calcola();
            ASSERT_NEAR(cg->GetAlfa()->GetValue(1), c.alfa, 1e-9);
            const double coperto = Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1);
            if (M == Metodo::ueCogeneratoreMetodoFrazionale) {
                EXPECT_NEAR(cg->GetBeta()->GetValue(1), c.beta, 1e-12);
                EXPECT_NEAR(coperto, c.frazionale, 1e-9);
                EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), c.frazionale / 0.5, 1e-9);
            } else {
                EXPECT_NEAR(coperto, c.giornoTipo, 1e-9);
            }
        }
    }
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(Cogenerazione, FractionalMonthWithoutCoverageRunsTheTypicalDay)
{
    // Beta 3 for one unit without storage: the table gives 0. The month then
    // runs hour by hour: 3.333 kW every hour, within the generated curve.
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 2480);
    cg->Calcola();
    EXPECT_NEAR(cg->GetBeta()->GetValue(1), 3, 1e-12);
    EXPECT_EQ(cg->GetXcg()->GetValue(1), 0);
    EXPECT_NEAR(Ora(cg->GetPgnoutw(), 1, 7), 2480.0 / 744, 1e-9);
    EXPECT_NEAR(Ora(cg->GetFCterm(), 1, 7), 100.0 / 3, 1e-9);
    EXPECT_NEAR(cg->Gett0()->GetValue(1), 8, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 2480, 1e-9);
    // Eight hours a day at full load over 31 days.
    EXPECT_NEAR(Valore(cg->Getta(), ueServizioAcquaCalda, 1), 8 * 31, 1e-9);
    EXPECT_GT(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), 0);
}

// ---------------------------------------------------------------------------
// Typical day

TEST_F(Cogenerazione, StorageBlendsTheTwoDispatches)
{
    // 5 kW of hot water every hour, a thermal minimum of 80 %: without
    // storage the unit never starts; through the storage it runs at 8 kW
    // (4.8 kW electricity, 16.8 kW fuel) and delivers the 5 kW, its fuel
    // raised by the storage penalty (8 / 5 - 1) x 0.005.
    GiornoTipo();
    cg->SetFCtermin(80);
    cg->SetWPn(200);
    const double fuel = 744 * 1.003 * 5 * 16.8 / 8, el = 744 * (5 * 4.8 / 8 - 0.2);
    struct TCaso {
        double alfa;
        double Q, F, E, t0, t1;
    };
    const TCaso casi[] = {
        {0, 0, 0, 0, 0, 0},
        {0.5, 1860, fuel / 2, el / 2, 0, 0.8},
        {2, 3720, fuel, el, 0, 0.8},
    };
    for (const TCaso &c : casi) {
        Accumulo(c.alfa);
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
        cg->Calcola();
        ASSERT_NEAR(cg->GetAlfa()->GetValue(1), c.alfa, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), c.Q, 1e-9) << c.alfa;
        EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), c.F, 1e-9) << c.alfa;
        EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), c.E, 1e-9) << c.alfa;
        EXPECT_EQ(Valore(cg->GetQgnaux(), ueServizioAcquaCalda, 1), 0);
        EXPECT_NEAR(cg->Gett0()->GetValue(1), c.t0, 1e-12);
        EXPECT_NEAR(cg->Gett1()->GetValue(1), c.t1, 1e-12) << c.alfa;
        EXPECT_NEAR(Valore(cg->Getta(), ueServizioAcquaCalda, 1), c.t1 * 744 * std::min(c.alfa, 1.0), 1e-9);
        // The hourly dispatch ran only where the storage was short.
        EXPECT_EQ(Ora(cg->GetPgnoutw(), 1, 12) > 0, c.alfa < 1) << c.alfa;
    }
}

TEST_F(Cogenerazione, HourlyDispatchWithoutStorage)
{
    // 5 kW every hour at half load: 3 kW electricity and 12 kW fuel an
    // hour, less 0.2 kW of auxiliaries.
    GiornoTipo();
    cg->SetWPn(200);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Calcola();
    EXPECT_NEAR(Ora(cg->GetPgnoutw(), 1, 1), 5, 1e-12);
    EXPECT_NEAR(Ora(cg->GetFCterm(), 1, 1), 50, 1e-12);
    EXPECT_NEAR(Ora(cg->GetPcgterout(), 1, 1), 5, 1e-12);
    EXPECT_NEAR(Ora(cg->GetPcgelout(), 1, 1), 2.8, 1e-12);
    EXPECT_NEAR(Ora(cg->GetPcgpin(), 1, 1), 12, 1e-12);
    EXPECT_NEAR(cg->Gett0()->GetValue(1), 12, 1e-12);
    EXPECT_EQ(cg->Gett1()->GetValue(1), 0);
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 3720, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), 12 * 744, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), 2.8 * 744, 1e-9);
    // Half load all month: the hours of the fractional method for that load.
    EXPECT_NEAR(Valore(cg->Getta(), ueServizioAcquaCalda, 1), 372, 1e-9);

    // Auxiliaries above the output: no electricity, the difference as auxiliary energy.
    cg->SetWPn(5000);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Calcola();
    EXPECT_EQ(Ora(cg->GetPcgelout(), 1, 1), 0);
    EXPECT_EQ(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), 0);
    EXPECT_NEAR(Valore(cg->GetQgnaux(), ueServizioAcquaCalda, 1), 2 * 744, 1e-9);

    // An electric minimum above the hour's 50 % keeps the unit off.
    cg->SetWPn(0);
    cg->SetFCelmin(60);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Calcola();
    EXPECT_EQ(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 0);
    EXPECT_EQ(Ora(cg->GetFCterm(), 1, 1), 0);
}

TEST_F(Cogenerazione, HourlyLoadSharedAmongUnits)
{
    // 15 kW every hour for two units of 10: the first at full load, the
    // second at half; the hour's matrices hold the second.
    GiornoTipo();
    cg->SetNcg(2);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 15 * 744);
    cg->Calcola();
    EXPECT_NEAR(Ora(cg->GetFCterm(), 1, 5), 50, 1e-12);
    EXPECT_NEAR(Ora(cg->GetPcgterout(), 1, 5), 5, 1e-12);
    EXPECT_NEAR(Ora(cg->GetPcgpin(), 1, 5), 12, 1e-12);
    EXPECT_NEAR(cg->Gett0()->GetValue(1), 24, 1e-12) << "the first unit only";
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 15 * 744, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), (20 + 12) * 744, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), (6 + 3) * 744, 1e-9);

    // 25 kW is more than the two can give: they deliver 20.
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 25 * 744);
    cg->Calcola();
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 20 * 744, 1e-9);
    EXPECT_NEAR(Ora(cg->GetFCterm(), 1, 5), 100, 1e-12);

    // Through the storage the same: the first at full load, the second at
    // half; the operating measure is the first's.
    Accumulo(2);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 15 * 744);
    cg->Calcola();
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 15 * 744, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), (20 + 12) * 744, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQelout(), ueServizioAcquaCalda, 1), (6 + 3) * 744, 1e-9);
    EXPECT_NEAR(cg->Gett1()->GetValue(1), 1, 1e-12);
    EXPECT_EQ(cg->Gett0()->GetValue(1), 0);
}

TEST_F(Cogenerazione, HourlyTemperaturesFollowTheProfileOfTheMonthOrTheNext)
{
    // Te 5, range 10: Th = 5 + 10 k(h, column).
    cg = Nuovo({ueServizioRiscaldamento});
    GiornoTipo();
    for (int m = 1; m <= 12; ++m) engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(m, 10);
    struct TCaso {
        bool zonaA;
        int mese, ora;
        double Th;
    };
    const TCaso casi[] = {
        {true, 1, 3, 5 - 2.8},    // January's own column
        {false, 1, 3, 5 - 3.1},   // February's
        {true, 12, 3, 5 - 3.8},   // December's own, as tabulated
        {false, 12, 3, 5 - 2.8},  // after December comes January
        {false, 6, 15, 5 + 4.9},  // July's
    };
    for (const TCaso &c : casi) {
        engine->ZonaA = c.zonaA;
        cg->GetQgnout()->Clear();
        Imposta(cg->GetQgnout(), ueServizioRiscaldamento, c.mese, 1000);
        cg->Calcola();
        EXPECT_NEAR(Ora(cg->GetTh(), c.mese, c.ora), c.Th, 1e-12) << c.zonaA << " " << c.mese << " " << c.ora;
        // The day's heating load by degree-hours below 17 degC.
        double gradi = 0;
        for (int h = 1; h <= 24; ++h) gradi += std::max(17 - Ora(cg->GetTh(), c.mese, h), 0.0);
        EXPECT_NEAR(Ora(cg->GetPgnouth(), c.mese, c.ora), 100 * (17 - c.Th) / gradi, 1e-9);
    }
}

TEST_F(Cogenerazione, MildMonthKeepsHourlyHeatingLoadsPositive)
{
    // A mean of 18 degC with a range of 10: some hours are still below 17.
    cg = Nuovo({ueServizioRiscaldamento});
    GiornoTipo();
    engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 10);
    engine->Te->SetValue(1, 18);
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 100);
    cg->Calcola();
    double giorno = 0;
    for (int h = 1; h <= 24; ++h) {
        EXPECT_GE(Ora(cg->GetPgnouth(), 1, h), 0) << h;
        giorno += Ora(cg->GetPgnouth(), 1, h);
    }
    EXPECT_NEAR(giorno, 10, 1e-9);
    // Shared by the degree-hours below 17: hour 7 of February's column is at 13.9 degC.
    double gradi = 0;
    for (int h = 1; h <= 24; ++h) gradi += std::max(17 - Ora(cg->GetTh(), 1, h), 0.0);
    EXPECT_NEAR(Ora(cg->GetPgnouth(), 1, 7), 10 * 3.1 / gradi, 1e-9);
}

TEST_F(Cogenerazione, StirlingCorrectsTheHourAfterAChangeOfLoad)
{
    // A Stirling unit on the fractional method still runs the typical day.
    // Hot water in hours 1 to 23 only: hour 1 starts from a cold unit.
    cg->SetTipo(TipoCogeneratore::ueCogeneratoreStirling);
    cg->SetMetodo(Metodo::ueCogeneratoreMetodoFrazionale);
    cg->SetPel(3);
    cg->SetWPn(200);
    for (int h = 1; h <= 24; ++h) cg->Getpwh()->SetValue(h, h < 24 ? 100.0 / 23 : 0);
    struct TCaso {
        double P;         // kW, hours 1 to 23
        double fT, fE, fF;  // hour 1, after the previous factor 0
        double fT2, fF2;    // the steady hours after
    };
    // At 5.5 kW between the rows 0.5 and 0.6: the steady hours too lie
    // between grid values, a quarter of the way towards the 0.6 row's
    // 1.026 and 1.054 at the previous 0.5.
    const TCaso casi[] = {{5, 1.196, 1.035, 1.389, 1, 1}, {5.5, 1.177, 1.027, 1.3565, 1.0065, 1.0135}};
    for (const TCaso &c : casi) {
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, c.P * 23 * 31);
        cg->Calcola();
        EXPECT_EQ(cg->GetXcg()->GetValue(1), 0) << "no fractional month";
        double e = 0, p = 0;
        cg->GetCurvaPrestazionale()->GetValori(c.P, e, p);
        EXPECT_NEAR(Ora(cg->GetPcgterout(), 1, 1), c.P * c.fT, 1e-9) << c.P;
        EXPECT_NEAR(Ora(cg->GetPcgelout(), 1, 1), e * c.fE - 0.2, 1e-9) << c.P;
        EXPECT_NEAR(Ora(cg->GetPcgpin(), 1, 1), p * c.fF, 1e-9) << c.P;
        // From the second hour on the load is steady.
        EXPECT_NEAR(Ora(cg->GetPcgterout(), 1, 2), c.P * c.fT2, 1e-9) << c.P;
        EXPECT_NEAR(Ora(cg->GetPcgpin(), 1, 2), p * c.fF2, 1e-9) << c.P;
        EXPECT_EQ(Ora(cg->GetFCterm(), 1, 24), 0);
        // The heat of the day counts the uncorrected output.
        EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), c.P * 23 * 31, 1e-9);
        EXPECT_NEAR(Valore(cg->GetQgnin(), ueServizioAcquaCalda, 1), (p * c.fF + 22 * p * c.fF2) * 31, 1e-9);
    }
}

// ---------------------------------------------------------------------------
// Indicators

TEST_F(Cogenerazione, SavingIndexAndFactorsOfTheElectricityProduced)
{
    // Fractional months at the nominal efficiencies, no auxiliaries:
    // thermal 0.5 and electric 0.3 of the fuel.
    cg = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    // Beta 0.5 and 1/3: the fractional method covers those fractions.
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 14880);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 3, 22320);
    cg->Calcola();
    ASSERT_NEAR(cg->GetXcg()->GetValue(1), 0.5, 1e-12);
    EXPECT_NEAR(cg->GetPES(), 0.11268, 5e-6);
    // e / 0.413 and q / 0.9 of 0.3 and 0.5.
    const double we = 0.3 / 0.413, wq = 0.5 / 0.9;
    EXPECT_NEAR(cg->Getaw(), we / (we + wq), 1e-12);
    EXPECT_NEAR(cg->Getaq(), wq / (we + wq), 1e-12);
    // Fuel over electricity is 1 / 0.3.
    const double fpexp = 1.05 * cg->Getaw() / 0.3, fprenexp = 0.1 * cg->Getaw() / 0.3;
    EXPECT_NEAR(cg->Getfpexp(), fpexp, 1e-12);
    EXPECT_NEAR(cg->Getfprenexp(), fprenexp, 1e-12);
    EXPECT_NEAR(cg->Getfptotexp(), fpexp + fprenexp, 1e-12);
    const double Eh = Valore(cg->GetQelout(), ueServizioRiscaldamento, 1);
    const double Ew = Valore(cg->GetQelout(), ueServizioAcquaCalda, 3);
    ASSERT_GT(Eh, 0);
    EXPECT_NEAR(Valore(cg->GetQPexp(), ueServizioRiscaldamento, 1), Eh * fpexp, 1e-9);
    EXPECT_NEAR(Valore(cg->GetQPrenexp(), ueServizioAcquaCalda, 3), Ew * fprenexp, 1e-9);
    EXPECT_EQ(Valore(cg->GetQPexp(), ueServizioAcquaCalda, 1), 0);
}

TEST_F(Cogenerazione, IndicatorsWithoutFuelOrProduction)
{
    struct TCaso {
        const char *nome;
        int32_t combustibile;
        double carico, WPn;
    };
    const TCaso casi[] = {
        {"no load in the year", 7, 0, 0},
        {"a fuel the engine lacks", 99, 3720, 0},
        {"all electricity used by the auxiliaries", 7, 3720, 1e6},
    };
    for (const TCaso &c : casi) {
        cg->SetIDCombustibile(c.combustibile);
        cg->SetWPn(c.WPn);
        cg->GetQgnout()->Clear();
        Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, c.carico);
        cg->Calcola();
        EXPECT_EQ(cg->Getfpexp(), 0) << c.nome;
        EXPECT_EQ(cg->Getfprenexp(), 0) << c.nome;
        EXPECT_FALSE(std::isnan(cg->GetPES())) << c.nome;
        EXPECT_FALSE(std::isinf(cg->GetPES())) << c.nome;
        EXPECT_EQ(Valore(cg->GetQPexp(), ueServizioAcquaCalda, 1), 0) << c.nome;
    }
    // No fuel burnt in the year, or no fuel to compare with: no saving measured.
    cg->SetIDCombustibile(7);
    cg->SetWPn(0);
    cg->GetQgnout()->Clear();
    cg->Calcola();
    EXPECT_EQ(cg->GetPES(), 0);
    cg->SetIDCombustibile(99);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Calcola();
    EXPECT_EQ(cg->GetPES(), 0);
}

// ---------------------------------------------------------------------------
// Data it divides by

TEST_F(Cogenerazione, ZeroPowerOrThermalEfficiencyIsRefused)
{
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 3720);
    cg->Setetater(0);
    try {
        cg->Calcola();
        ADD_FAILURE() << "no thermal efficiency accepted";
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("Cogeneratore 5: rendimento termico nullo"), std::string::npos)
            << e.what();
    }
    // A curve entered for the typical day does not need it.
    GiornoTipo();
    cg->Setetael(0);
    cg->Calcola();
    EXPECT_NEAR(Valore(cg->GetQgnout(), ueServizioAcquaCalda, 1), 3720, 1e-9);
    EXPECT_EQ(cg->Getaw(), 0);
    EXPECT_EQ(cg->Getaq(), 0);

    cg->Setetater(50);
    cg->SetPnh(0);
    try {
        cg->Calcola();
        ADD_FAILURE() << "no power accepted";
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("Cogeneratore 5: potenza termica nominale nulla"), std::string::npos)
            << e.what();
    }
}

// ---------------------------------------------------------------------------
// Engine file and repeated calculation

TEST_F(Cogenerazione, SavedAndReadBackAsItWas)
{
    cg = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(1, 31);
    GiornoTipo();
    cg->SetNcg(2);
    cg->SetFCtermin(20);
    cg->SetFCelmin(10);
    cg->SetWPn(150);
    Accumulo(0.5);
    Imposta(cg->GetQgnout(), ueServizioRiscaldamento, 1, 3000);
    Imposta(cg->GetQgnout(), ueServizioAcquaCalda, 1, 1000);
    cg->Calcola();
    const std::string xml = Xml(cg);
    EXPECT_NE(xml.find("<Ncg>2</Ncg>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<CurvaPrestazionaleMetodo>1</CurvaPrestazionaleMetodo>"), std::string::npos);
    EXPECT_NE(xml.find("<Ptercgout>"), std::string::npos);
    EXPECT_NE(xml.find("<QPexpw>"), std::string::npos);

    auto letto = std::make_shared<TUNICogeneratore>();
    letto->LoadFromXML(ParseDoc(xml)->EnsureRoot());
    EXPECT_EQ(Xml(letto), xml);
    EXPECT_EQ(letto->GetNcg(), 2);
    EXPECT_EQ(letto->GetMetodo(), Metodo::ueCogeneratoreMetodoGiornoTipo);
    EXPECT_EQ(letto->GetCurvaPrestazionale()->GetCount(), 3);
    EXPECT_EQ(letto->GetCurvaPrestazionale()->GetItem(0)->GetPpcgin(), 20);
    EXPECT_NEAR(letto->Getpwh()->GetValue(3), 100.0 / 24, 1e-12);
    EXPECT_NEAR(Ora(letto->GetPcgpin(), 1, 4), Ora(cg->GetPcgpin(), 1, 4), 1e-9);
    EXPECT_NEAR(letto->GetPES(), cg->GetPES(), 1e-9);

    // A number of units out of range in the file is refused as the setter refuses it.
    EXPECT_THROW(letto->LoadFromXML(ParseDoc("<x><Ncg>5</Ncg></x>")->EnsureRoot()), EUNIException);
}

TEST_F(Cogenerazione, SecondCalculationGivesTheSame)
{
    cg = Nuovo({ueServizioRiscaldamento, ueServizioAcquaCalda});
    for (int m = 1; m <= 12; ++m) engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(m, m < 4 ? 20 : 0);
    Accumulo(0.5);
    auto calcola = [&](Metodo M) {
        cg->SetMetodo(M);
        cg->GetQgnout()->Clear();
        for (int m = 1; m <= 3; ++m) Imposta(cg->GetQgnout(), ueServizioRiscaldamento, m, 2000 + 300 * m);
        for (int m = 1; m <= 12; ++m) Imposta(cg->GetQgnout(), ueServizioAcquaCalda, m, 900);
        cg->Calcola();
        return Xml(cg);
    };
    for (Metodo M : {Metodo::ueCogeneratoreMetodoFrazionale, Metodo::ueCogeneratoreMetodoGiornoTipo}) {
        const std::string prima = calcola(M);
        EXPECT_EQ(calcola(M), prima) << int(M);
        EXPECT_EQ(prima.find("NAN"), std::string::npos) << prima;
        EXPECT_EQ(prima.find("INF"), std::string::npos) << prima;
    }
}

} // namespace

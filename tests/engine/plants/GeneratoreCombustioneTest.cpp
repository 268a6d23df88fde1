// The combustion generator: method B1 on one month (standby, load and
// recovery by location, the efficiency corrections by kind and fuel), the
// auxiliary-power curve, the simplified method, and the monthly driver (the
// water temperature and the hours it gives each month, hot-water priority,
// the split between the services, the load it cannot deliver, the months
// without load, the load-factor iteration and its end without convergence),
// then the engine XML of its properties.

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/plants/GeneratoriCombustione.h"

#include "../core/TestXml.h"
#include "ImpiantiProva.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using enum TUNIGeneratoreCombustioneTipo;
using enum TUNIGeneratoreCombustioneMetodoCalcolo;
using enum TUNIGeneratoreUbicazione;
using enum TUNIGeneratoreCombustioneModulazione;
using enum TUNIGeneratoreCombustioneBruciatore;

// The small engine with two fuels: gas (5) and oil (6).
class TEngineCombustione : public TEngineImpianti {
    KELVO_PERSISTENT(TEngineCombustione, TEngineImpianti)
public:
    // Both fuels belong to the engine under construction. The tests pick one through
    // SetIDCombustibile with 5 or 6, and the two differ only in ID and state, so a different
    // result between them comes from gas against liquid alone.
    TEngineCombustione() : Combustibili(std::make_shared<TUNICombustibili>(this))
    {
        IUNICombustibilePtr gas = Combustibili->Add();
        gas->SetID(5);
        gas->SetStato(TUNICombustibileStato::uecsGas);
        IUNICombustibilePtr gasolio = Combustibili->Add();
        gasolio->SetID(6);
        gasolio->SetStato(TUNICombustibileStato::uecsLiquido);
    }
    IUNICombustibiliPtr GetCombustibili() const override { return Combustibili; }
    std::shared_ptr<TUNICombustibili> Combustibili;
};
// The body is empty because this class adds no stored property of its own to those of its base.
KELVO_PROPERTIES_INLINE(TEngineCombustione) {}

// What the driver handed to one pass of the load-factor iteration.
struct TPasso {
    int Mese;
    // T is the water temperature of Mese alone, taken out of the monthly array. FC is the estimate
    // as it was handed in, Qout the load asked of that pass and t the hours of the month.
    double T, FC, Qout, t;
};

// A generator whose load-factor pass is scripted: pass i (from 1) returns
// Stima(i) as the next estimate, and gives Qin = 100 x the estimate it was
// given and Waux = 1; the modulating step, when called, settles on Modulato.
class TCaldaiaPassi : public TUNIGeneratoreCombustione {
    KELVO_PERSISTENT(TCaldaiaPassi, TUNIGeneratoreCombustione)
public:
    // Caldaia<TCaldaiaPassi> looks the class up by this name, so it has to match what
    // RegistraProve registers and differ from the names of the engine's own generators.
    static std::string ItemName() { return "CaldaiaPassiProva"; }
    explicit TCaldaiaPassi(IXMLPersistent *C = nullptr) : TUNIGeneratoreCombustione(C)
    {
        // A new generator uses method B1, which has no load-factor iteration. Without this line
        // Calcola would not reach the two overrides below.
        SetMetodoCalcolo(ueGeneratoreCombustioneMetodoB2);
    }
    // The default settles on the second pass of a month: the first is given 1 and returns 0.5, the
    // second is given 0.5 and returns it again.
    std::function<double(int)> Stima = [](int) { return 0.5; };
    double Modulato = 1;
    // Passi runs on from month to month and is not reset, so the argument of Stima counts the
    // passes of the whole calculation. If January takes 9999 passes, February starts with
    // Stima(10000).
    int Passi = 0, Modulazioni = 0;
    std::vector<TPasso> Registro;

    // FC goes in as the current estimate and comes out as the next one, so the record and Qin have
    // to be taken before it is overwritten. Given 0.6, the pass yields Qin = 60 whatever Stima
    // returns. Qout is left alone, which means the whole load is delivered.
    void CalcolaMetodoB2(int Mese, const TUNIMonthValues &T, double &FC, double &Waux, double &Qin, double &Qout,
                         double t) override
    {
        ++Passi;
        Registro.push_back({Mese, T[Mese], FC, Qout, t});
        Qin = 100 * FC;
        Waux = 1;
        FC = Stima(Passi);
    }
    // Halving Qout makes the delivery of this step recognisable: a load of 400 must end up as 200
    // in the generator's results. The estimate handed in is ignored, and Registro gets no entry,
    // so it holds ordinary passes only.
    void CalcolaMetodoB2Modulante(int, const TUNIMonthValues &, double &FC, double &Waux, double &Qin, double &Qout,
                                  double) override
    {
        ++Modulazioni;
        FC = Modulato;
        Qin = 1000;
        Waux = 2;
        Qout = Qout / 2;
    }
};
KELVO_PROPERTIES_INLINE(TCaldaiaPassi) {}

// The item registry outlives a single test while SetUp runs before each one, hence the once_flag.
// Registration has to come before the first AddByName, which creates generators by their
// registered name.
void RegistraProve()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGeneratori();
        ItemClassRegistry().RegisterClass(ClassOf<TCaldaiaPassi>());
    });
}

// The array holds month numbers from 1 to 12, not zero-based positions. May to September are left
// out, so a test that needs a month outside the heating period can take July.
constexpr int kMesiRiscaldamento[] = {1, 2, 3, 4, 10, 11, 12};

class GeneratoreCombustione : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This has to precede the calls to Caldaia, which create generators by name.
        RegistraProve();
        engine = std::make_shared<TEngineCombustione>();
        centrale = std::dynamic_pointer_cast<TUNICentraleTermica>(engine->Centrali->Add());
        centrale->SetID(3);
        // Heating from October to April, whole months.
        for (int m : kMesiRiscaldamento) centrale->GetPeriodoRiscaldamento()->SetGiorniMese(m, GiorniMese[m]);
        // A flat 5 deg C outdoors. It matters to the cases located outdoors, where it is the
        // ambient of the standby loss; one test replaces January with 0.
        for (int m = 1; m <= 12; ++m) engine->Te->SetValue(m, 5);
    }

    // Adds one more generator to the plant and leaves unset data at their defaults: method B1,
    // heated space, atmospheric burner, efficiencies and intermediate power at zero. Earlier
    // generators stay in the list, so loops that run Calcola remove theirs after each case, since
    // a later generator looks at what the earlier ones delivered.
    template <class T = TUNIGeneratoreCombustione>
    std::shared_ptr<T> Caldaia(TUNIServizi servizi, double Pnh = 10, int32_t ID = 1)
    {
        auto g = std::dynamic_pointer_cast<T>(centrale->GetGeneratori()->AddByName(T::ItemName()));
        // Errors carry this ID as their data, which is how a test tells which generator was
        // reported. ID 0 is special to the simplified method, so the default is 1.
        g->SetID(ID);
        g->SetServizi(servizi);
        g->SetPnh(Pnh);
        g->SetIDCombustibile(5);
        return g;
    }

    // Mean and return temperatures of the plant's heating and hot-water networks.
    void Temperature(double Tavgh, double Tavgw, double Trh = 30, double Trw = 30)
    {
        // The values go into the plant's networks, not into a generator, and Calcola picks them up
        // from there. Call this before Calcola; tests that call CalcolaMetodoB1 directly pass
        // their temperatures with Mesi instead.
        for (int m = 1; m <= 12; ++m) {
            centrale->GetDistribuzioneRiscaldamento()->GetTavg()->SetValue(m, Tavgh);
            centrale->GetDistribuzioneAcquaCalda()->GetTavg()->SetValue(m, Tavgw);
            centrale->GetDistribuzioneRiscaldamento()->GetTr()->SetValue(m, Trh);
            centrale->GetDistribuzioneAcquaCalda()->GetTr()->SetValue(m, Trw);
        }
    }

    // Qgnout serves both ways: it holds the load asked before Calcola and the energy delivered
    // after it. A load of 6000 that is cut by 420 reads back as 5580, so set it again before
    // repeating a calculation with the same load.
    static void Carico(const IUNIGeneratorePtr &g, TUNIServizio s, int m, double v)
    {
        g->GetQgnout()->GetServizio(s)->SetValue(m, v);
    }
    static double Valore(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio s, int m)
    {
        return S->GetServizio(s)->GetValue(m);
    }

    std::shared_ptr<TEngineCombustione> engine;
    std::shared_ptr<TUNICentraleTermica> centrale;
};

TUNIMonthValues Mesi(double v)
{
    // With the same value in every month, the month passed to CalcolaMetodoB1 no longer affects
    // the water temperature; it still selects the outdoor temperature of the engine.
    TUNIMonthValues r;
    r.Fill(v);
    return r;
}

// ---------------------------------------------------------------------------
// Method B1 on one month

TEST_F(GeneratoreCombustione, B1AtZeroLoadBurnsTheStandbyLossLessWhatStaysInTheBuilding)
{
    // Pgnl0 100 W, water at 70 deg C, 720 hours, no load; outdoors the
    // engine's Te is 5 deg C.
    const double x = std::pow(55.0 / 50, 1.25), esterno = std::pow(65.0 / 50, 1.25);
    // The rated loss is 100 W x 720 h = 72 kWh, scaled by (water - ambient) / 50 to the power
    // 1.25, the ambient being 15 deg C in the boiler room, 20 in a heated space and 5 outdoors. In
    // the boiler room 1.1^1.25 = 1.1265, and an atmospheric burner gives back 0.7 x 0.5 of the
    // loss: 72 x 1.1265 x 0.65 = 52.72 kWh. Forced draught gives back 0.7 x 0.75, leaving 38.53.
    const struct Caso {
        const char *Nome;
        TUNIGeneratoreUbicazione Ubicazione;
        TUNIGeneratoreCombustioneBruciatore Bruciatore;
        double WP0, Qin;
    } casi[] = {
        {"boiler room, atmospheric", ueGeneratoreUbicazioneCentraleTermica,
         ueGeneratoreCombustioneBruciatoreAtmosferico, 0, 72 * x * 0.65},
        // 0.7 x 0.25 of the 36 kWh of auxiliary electricity comes back.
        {"boiler room, auxiliaries", ueGeneratoreUbicazioneCentraleTermica,
         ueGeneratoreCombustioneBruciatoreAtmosferico, 50, 72 * x * 0.65 - 0.7 * 0.25 * 36},
        {"boiler room, forced draught", ueGeneratoreUbicazioneCentraleTermica,
         ueGeneratoreCombustioneBruciatoreAriaSoffiata, 0, 72 * x * (1 - 0.7 * 0.75)},
        // 50 K above 20 deg C: the loss at its rating, half of it recovered.
        {"heated space", ueGeneratoreUbicazioneSpazioRiscaldato, ueGeneratoreCombustioneBruciatoreAtmosferico, 0, 36},
        {"open-flued in a heated space", ueGeneratoreUbicazioneTipoBSpazioRiscaldato,
         ueGeneratoreCombustioneBruciatoreAtmosferico, 0, 36},
        // Outdoors nothing is recovered, auxiliaries included.
        {"outdoors", ueGeneratoreUbicazioneEsterno, ueGeneratoreCombustioneBruciatoreAtmosferico, 50, 72 * esterno},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia({ueServizioRiscaldamento});
        // Pint must not be zero even though there is no load: a missing intermediate power is
        // reported at zero load as well, and the test ends by expecting an empty error list.
        g->SetPint(3);
        g->SetPgnl0(100);
        g->SetWP0(c.WP0);
        // WPint and WPn differ from WP0 so that Waux shows which point of the curve was read. At
        // load factor 0 it has to be WP0 alone: 50 W x 720 h = 36 kWh.
        g->SetWPint(80);
        g->SetWPn(120);
        g->Seteta100(90);
        g->Seteta30(95);
        g->SetUbicazione(c.Ubicazione);
        g->SetBruciatore(c.Bruciatore);
        // The outputs start at -1 so that one left unwritten at zero load would show up. Qout is
        // the load on the way in and the delivery on the way out.
        double FC = -1, Waux = -1, Qin = -1, Qout = 0;
        g->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
        EXPECT_EQ(FC, 0);
        EXPECT_DOUBLE_EQ(Waux, 720 * c.WP0 / 1000);
        EXPECT_NEAR(Qin, c.Qin, 1e-9);
        EXPECT_EQ(Qout, 0);
    }
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

// The same boiler-room case as a plain number, 72 x 1.1^1.25 x 0.65 = 52.721 kWh, independent of
// the formulas in the table above. The efficiencies are left at zero: at no load they do not enter
// the fuel.
TEST_F(GeneratoreCombustione, B1TheIssuesZeroLoadCase)
{
    auto g = Caldaia({ueServizioRiscaldamento});
    g->SetPint(3);
    g->SetPgnl0(100);
    g->SetUbicazione(ueGeneratoreUbicazioneCentraleTermica);
    double FC, Waux, Qin, Qout = 0;
    g->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    EXPECT_NEAR(Qin, 52.721, 5e-4);
}

TEST_F(GeneratoreCombustione, B1UnderLoadOutdoorsAddsTheWholeLoss)
{
    // Standard boiler, 10 kW, Pint 3 kW, eta100 90, eta30 95, water at 70,
    // outdoors at 0 deg C; 3600 kWh in 720 h is 5 kW: between the
    // intermediate point (loss 6/94 x 3000 W) and full load (10/90 x 10000 W).
    engine->Te->SetValue(1, 0);
    auto g = Caldaia({ueServizioRiscaldamento});
    g->SetPint(3);
    // The standby loss does not enter the result here: 5 kW lies above the 3 kW intermediate
    // point, so the loss is interpolated between that point and full load.
    g->SetPgnl0(100);
    g->Seteta100(90);
    g->Seteta30(95);
    g->SetWPn(200);
    g->SetUbicazione(ueGeneratoreUbicazioneEsterno);
    double FC, Waux, Qin, Qout = 3600;
    g->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    // The efficiencies are those corrected for water at 70 deg C. At full load the correction is
    // zero there and 90 stays, while at the intermediate power it takes one point off 95, hence 94
    // and 6 / 94. This gives 1111.1 W and 191.5 W.
    const double PlPn = 10.0 / 90 * 10000, PlPint = 6.0 / 94 * 3000;
    // The load factor 0.5 is 0.2 of the way beyond 0.3 on a stretch of 0.7, which is 2/7: 191.5 +
    // 2/7 x 919.6 = 454.2 W, or 327.05 kWh over 720 h.
    const double Pl = PlPint + 2.0 / 7 * (PlPn - PlPint);
    EXPECT_DOUBLE_EQ(FC, 0.5);
    EXPECT_NEAR(Qin, 3600 + 720 * Pl / 1000, 1e-9);
    EXPECT_NEAR(Qin, 3927.0517, 1e-4);
    EXPECT_EQ(Qout, 3600);
    // Half way between WPint (0 W at 0.3) and WPn (200 W at 1): 2/7 of 200 W.
    EXPECT_NEAR(Waux, 720 * 200 * (0.5 - 0.3) / 0.7 / 1000, 1e-9);
}

TEST_F(GeneratoreCombustione, B1EfficienciesFollowTheWaterTemperatureByKindAndFuel)
{
    // Outdoors with no standby loss and no auxiliaries, the fuel is the load
    // plus t x the loss of the point: at full load (100 - etaPn) / etaPn x
    // Pnh, at the intermediate power (100 - etaPint) / etaPint x Pint.
    const struct Caso {
        // On gas, the condensing rows move by 0.2 points per kelvin, from 70 deg C at full load
        // and from 30 at the intermediate power. At 40 deg C that is 90 + 0.2 x 30 = 96 and 95 -
        // 0.2 x 10 = 93. On oil they move half as much. The standard rows move by 0.04 from 70 and
        // 0.05 from 50: at 80 deg C, 89.6 and 93.5.
        const char *Nome;
        TUNIGeneratoreCombustioneTipo Tipo;
        int32_t Combustibile;
        double Theta, EtaPn, EtaPint;
    } casi[] = {
        {"condensing on gas at 30", ueGeneratoreCombustioneCondensazione, 5, 30, 90 + 8, 95},
        {"condensing on gas at 40", ueGeneratoreCombustioneCondensazione, 5, 40, 90 + 6, 95 - 2},
        {"condensing on oil at 40", ueGeneratoreCombustioneCondensazione, 6, 40, 90 + 3, 95 - 1},
        {"condensing on gas above 70", ueGeneratoreCombustioneCondensazione, 5, 80, 90 - 2, 95 - 10},
        {"low temperature at 40", ueGeneratoreCombustioneBassaTemperatura, 5, 40, 90 + 1.2, 95},
        {"standard at 50", ueGeneratoreCombustioneStandard, 5, 50, 90 + 0.8, 95},
        {"standard at 80", ueGeneratoreCombustioneStandard, 6, 80, 90 - 0.4, 95 - 1.5},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia({ueServizioRiscaldamento});
        g->SetTipo(c.Tipo);
        g->SetIDCombustibile(c.Combustibile);
        // Pint is 0.3 of the nominal 10 kW, so a load of 3 kW lands exactly on the intermediate
        // point and the second call sees no interpolation.
        g->SetPint(3);
        g->Seteta100(90);
        g->Seteta30(95);
        g->SetUbicazione(ueGeneratoreUbicazioneEsterno);
        // 1000 kWh in 100 h is exactly the nominal 10 kW, so only the full-load efficiency counts.
        // In the first row it is 98, and the fuel is 1000 + 100 x 2 / 98 x 10 = 1020.4 kWh.
        double FC, Waux, Qin, Qout = 10 * 100;
        g->CalcolaMetodoB1(1, Mesi(c.Theta), FC, Waux, Qin, Qout, 100);
        EXPECT_DOUBLE_EQ(FC, 1);
        EXPECT_NEAR(Qin, 1000 + 100 * (100 - c.EtaPn) / c.EtaPn * 10, 1e-9);
        // Qout has to be set again because the first call used it for its delivery. In the first
        // row the fuel is now 300 + 100 x 5 / 95 x 3 = 315.8 kWh.
        Qout = 3 * 100;
        g->CalcolaMetodoB1(1, Mesi(c.Theta), FC, Waux, Qin, Qout, 100);
        EXPECT_NEAR(Qin, 300 + 100 * (100 - c.EtaPint) / c.EtaPint * 3, 1e-9);
    }
}

TEST_F(GeneratoreCombustione, B1StandbyLossOnlyAboveTheAmbient)
{
    // In a heated space (20 deg C) water at 20 or below loses nothing at rest.
    for (double theta : {20.0, 15.0}) {
        // The location stays at its default, the heated space, which is where the 20 deg C ambient
        // comes from.
        auto g = Caldaia({ueServizioRiscaldamento});
        g->SetPint(3);
        g->SetPgnl0(100);
        double FC, Waux, Qin, Qout = 0;
        g->CalcolaMetodoB1(1, Mesi(theta), FC, Waux, Qin, Qout, 720);
        // Water at 15 is the case that matters: the temperature difference is negative, and
        // raising it to the power 1.25 would give NaN, which this comparison would fail. At 20 the
        // difference is simply zero.
        EXPECT_EQ(Qin, 0) << theta;
    }
}

TEST_F(GeneratoreCombustione, B1CutsALoadAboveItsPower)
{
    auto g = Caldaia({ueServizioRiscaldamento});
    g->SetPint(3);
    g->Seteta100(100);
    g->Seteta30(100);
    g->SetWPn(100);
    // 9000 kWh in 720 h asks for 12.5 kW of a 10 kW boiler. The load factor stops at 1 and Qout
    // comes back as 7200, leaving 1800 kWh undelivered for the caller to see.
    double FC, Waux, Qin, Qout = 9000;
    g->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    EXPECT_EQ(FC, 1);
    EXPECT_EQ(Qout, 7200);
    EXPECT_DOUBLE_EQ(Waux, 72);
    // No loss at full load with these efficiencies; in a heated space a
    // quarter of the auxiliary energy comes back.
    EXPECT_DOUBLE_EQ(Qin, 7200 - 0.25 * 72);
}

TEST_F(GeneratoreCombustione, B1ZeroDataAreReportedNotComputed)
{
    // No nominal power: nothing delivered, nothing burnt.
    auto g = Caldaia({ueServizioRiscaldamento}, 0);
    g->SetPgnl0(100);
    double FC, Waux, Qin, Qout = 500;
    g->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    EXPECT_EQ(Qout, 0);
    EXPECT_EQ(Qin, 0);
    ASSERT_NE(engine->Errore(kErrorePotenzaNominaleCombustioneNulla), nullptr);
    // The data of the error is the ID of the generator, which Caldaia set to 1 by default.
    EXPECT_EQ(engine->Errore(kErrorePotenzaNominaleCombustioneNulla)->GetData(), 1);

    // No intermediate power at zero load: the standby loss alone, and said.
    auto h = Caldaia({ueServizioRiscaldamento}, 10, 2);
    // Pint is left at zero on purpose. The efficiencies are set so that the intermediate power is
    // the only datum missing.
    h->SetPgnl0(100);
    h->Seteta100(90);
    h->Seteta30(90);
    // The variables are shared by the three parts of the test, and the previous call left its own
    // delivery in Qout. Each part therefore sets its load again.
    Qout = 0;
    h->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    // Water at 70 in a heated space is at the rated 50 K, so the loss is the full 72 kWh, half of
    // it recovered: 36 kWh.
    EXPECT_DOUBLE_EQ(Qin, 72 * 0.5);
    ASSERT_NE(engine->Errore(kErrorePotenzaIntermediaNulla), nullptr);

    // A zero corrected efficiency gives no loss rather than an infinite one.
    auto k = Caldaia({ueServizioRiscaldamento}, 10, 3);
    // The efficiencies stay at zero. For a standard boiler at 70 deg C the full-load correction is
    // zero too, so the corrected value is exactly 0 and the loss (100 - eta) / eta would divide by
    // it.
    k->SetPint(3);
    Qout = 7200;
    k->CalcolaMetodoB1(1, Mesi(70), FC, Waux, Qin, Qout, 720);
    EXPECT_TRUE(std::isfinite(Qin));
    // The load itself is still counted as fuel; only the loss is dropped. The error raised with it
    // is what tells the user that the figure is incomplete.
    EXPECT_DOUBLE_EQ(Qin, 7200);
    ASSERT_NE(engine->Errore(kErroreRendimentoCombustioneNullo), nullptr);
    EXPECT_EQ(engine->Errore(kErroreRendimentoCombustioneNullo)->GetData(), 3);
}

// ---------------------------------------------------------------------------
// Auxiliary power and the simplified method

TEST_F(GeneratoreCombustione, AuxiliaryPowerIsPiecewiseLinearThroughTheThreePoints)
{
    auto g = Caldaia({ueServizioRiscaldamento}, 10);
    g->SetWP0(10);
    g->SetWPint(40);
    g->SetWPn(100);
    const struct Caso {
        // With Pint at 2 of 10 kW the curve passes through 10 W at 0, 40 W at 0.2 and 100 W at 1.
        // At 0.6 it gives 40 + 60 x 0.4 / 0.8 = 70 W, and at 1.2 it gives 40 + 60 x 1 / 0.8 = 115
        // W. With Pint equal to the nominal power the upper stretch has no width to divide by, and
        // the result is WPint at half load as well as at full load.
        double Pint, FC, W;
    } casi[] = {
        {2, 0, 10},    {2, 0.1, 25},  {2, 0.2, 40}, {2, 0.6, 70},
        {2, 1, 100},   {2, 1.2, 115},  // beyond full load the line goes on
        {10, 0.5, 40}, {10, 1, 40},    // the intermediate point at full load
    };
    for (const Caso &c : casi) {
        g->SetPint(c.Pint);
        EXPECT_NEAR(g->GetPotenzaAusiliari(c.FC), c.W, 1e-9) << c.Pint << " " << c.FC;
    }
}

TEST_F(GeneratoreCombustione, SimplifiedRunsTheEnginesOwnGeneratorsAtFullLoad)
{
    // ID 0: the generators the engine makes for zones without a plant.
    auto g = Caldaia({ueServizioAcquaCalda}, 10, 0);
    g->SetMetodoCalcolo(ueGeneratoreCombustioneMetodoSemplificato);
    g->Setetagn(85);
    g->SetPint(3);
    g->SetWPint(20);
    g->SetWPn(60);
    // By its load factor this month would be 850 / 7440 = 0.11, so the expected FC of 1 can only
    // come from the rule for ID 0. The fuel is 850 / 0.85 = 1000 kWh, and the auxiliaries run at
    // WPn for all 744 hours.
    double FC, Waux, Qin, Qout = 850;
    g->CalcolaSemplificato(Qout, FC, Waux, Qin, 744);
    EXPECT_EQ(FC, 1);
    EXPECT_EQ(Qout, 850);
    EXPECT_DOUBLE_EQ(Qin, 1000);
    EXPECT_DOUBLE_EQ(Waux, 744 * 60 / 1000.0);

    // Any other generator runs at its load factor and is cut at its power.
    g->SetID(4);
    Qout = 3720;
    g->CalcolaSemplificato(Qout, FC, Waux, Qin, 744);
    EXPECT_DOUBLE_EQ(FC, 0.5);
    EXPECT_DOUBLE_EQ(Qin, 3720 / 0.85);
    Qout = 9000;
    g->CalcolaSemplificato(Qout, FC, Waux, Qin, 744);
    EXPECT_EQ(FC, 1);
    EXPECT_DOUBLE_EQ(Qout, 7440);

    // A zero seasonal efficiency burns nothing and is reported.
    g->Setetagn(0);
    // The code reported is the one method B1 uses for a zero efficiency, so the error list does
    // not say which method met it.
    Qout = 100;
    g->CalcolaSemplificato(Qout, FC, Waux, Qin, 744);
    EXPECT_EQ(Qin, 0);
    EXPECT_NE(engine->Errore(kErroreRendimentoCombustioneNullo), nullptr);
}

TEST_F(GeneratoreCombustione, SimplifiedHoursAreTheCalendarsForHotWater)
{
    auto g = Caldaia({ueServizioAcquaCalda}, 10, 0);
    g->SetMetodoCalcolo(ueGeneratoreCombustioneMetodoSemplificato);
    g->Setetagn(80);
    g->SetPint(5);
    g->SetWPn(100);
    // The load is the same in all twelve months, so whatever differs between them comes from the
    // calendar. With ID 0 the generator runs at load factor 1, which makes the hours of operation
    // equal to the hours of the month.
    for (int m = 1; m <= 12; ++m) Carico(g, ueServizioAcquaCalda, m, 400);
    g->Calcola();
    // Also in summer, outside the plant's heating period.
    const struct {
        int Mese;
        double Ore;
    } casi[] = {{1, 744}, {2, 672}, {7, 744}, {9, 720}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Mese);
        EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioAcquaCalda, c.Mese), c.Ore);
        EXPECT_DOUBLE_EQ(Valore(g->GetQgnaux(), ueServizioAcquaCalda, c.Mese), c.Ore * 100 / 1000);
        // 400 / 0.8 = 500 kWh in each month, independent of the hours, while the auxiliaries
        // follow them: 74.4 kWh in January and 67.2 in February.
        EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioAcquaCalda, c.Mese), 500);
        EXPECT_DOUBLE_EQ(Valore(g->GetQgnout(), ueServizioAcquaCalda, c.Mese), 400);
    }
}

// ---------------------------------------------------------------------------
// The monthly driver

TEST_F(GeneratoreCombustione, TheDriverGivesEachMonthItsWaterTemperatureAndHours)
{
    // Mean temperatures 60 (heating) and 70 (hot water), return 35 and 45;
    // April has 15 heating days.
    Temperature(60, 70, 35, 45);
    // Fifteen days make 360 hours for a generator that only heats. One that makes hot water gets
    // all 720 hours of April.
    centrale->GetPeriodoRiscaldamento()->SetGiorniMese(4, 15);
    const struct Caso {
        const char *Nome;
        TUNIServizi Servizi;
        TUNIGeneratoreCombustioneTipo Tipo;
        int Mese;
        // T and t are what the first pass of the month must receive. When both services are
        // served, the hot-water network gives the temperature here, 70 mean or 45 return, the
        // higher of each pair. A condensing generator gets the return temperature, the other kinds
        // the mean.
        double T, t;
    } casi[] = {
        {"both, heating month", {ueServizioRiscaldamento, ueServizioAcquaCalda}, ueGeneratoreCombustioneStandard, 1,
         70, 744},
        {"both, summer", {ueServizioRiscaldamento, ueServizioAcquaCalda}, ueGeneratoreCombustioneStandard, 7, 70, 744},
        {"both, condensing on the return", {ueServizioRiscaldamento, ueServizioAcquaCalda},
         ueGeneratoreCombustioneCondensazione, 1, 45, 744},
        {"heating only, February", {ueServizioRiscaldamento}, ueGeneratoreCombustioneStandard, 2, 60, 672},
        {"heating only, half April", {ueServizioRiscaldamento}, ueGeneratoreCombustioneStandard, 4, 60, 360},
        {"heating only, condensing", {ueServizioRiscaldamento}, ueGeneratoreCombustioneCondensazione, 1, 35, 744},
        {"hot water only", {ueServizioAcquaCalda}, ueGeneratoreCombustioneBassaTemperatura, 4, 70, 720},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia<TCaldaiaPassi>(c.Servizi);
        g->SetTipo(c.Tipo);
        // Only the month under test has a load, and only for the services the generator has. The
        // other months may still run passes for their standing losses, which is why the record is
        // searched by month below.
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda})
            if (c.Servizi.Contains(s)) Carico(g, s, c.Mese, 100);
        g->Calcola();
        auto p = std::find_if(g->Registro.begin(), g->Registro.end(),
                              [&c](const TPasso &x) { return x.Mese == c.Mese; });
        // Without this stop a month that ran no pass would leave p at the end of the record, and
        // reading it below would be undefined.
        ASSERT_NE(p, g->Registro.end());
        EXPECT_EQ(p->T, c.T);
        EXPECT_EQ(p->t, c.t);
        // The generator keeps the networks' temperatures it was given.
        EXPECT_EQ(Valore(g->GetTavg(), ueServizioAcquaCalda, 1), c.Servizi.Contains(ueServizioAcquaCalda) ? 70 : 0);
        EXPECT_EQ(Valore(g->GetTr(), ueServizioRiscaldamento, 1), c.Servizi.Contains(ueServizioRiscaldamento) ? 35 : 0);
        // The list is emptied so that the next case is again the first generator of the plant.
        centrale->GetGeneratori()->Clear();
    }
}

TEST_F(GeneratoreCombustione, AHeatingGeneratorGetsNothingOutsideTheHeatingPeriod)
{
    auto g = Caldaia({ueServizioRiscaldamento});
    g->SetPint(3);
    g->SetPgnl0(100);
    g->Seteta100(90);
    g->Seteta30(90);
    Temperature(70, 70);
    // The same 500 kWh is asked in July, outside the period, and in January, inside it. January
    // shows that the zeros of July come from the period and not from the data of the boiler.
    Carico(g, ueServizioRiscaldamento, 7, 500);
    Carico(g, ueServizioRiscaldamento, 1, 500);
    g->Calcola();
    EXPECT_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 7), 0);
    EXPECT_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 7), 0);
    EXPECT_EQ(Valore(g->GetQgnaux(), ueServizioRiscaldamento, 7), 0);
    // More than the load, because the losses in a heated space are only partly recovered.
    EXPECT_GT(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 500);
}

TEST_F(GeneratoreCombustione, ALoadAboveItsPowerIsCutAndGivenBackByService)
{
    // January, 744 h at 10 kW: 7440 kWh of 6000 + 2000 asked; the 560 kWh
    // short are taken off heating and hot water as 3 : 1.
    auto g = Caldaia({ueServizioRiscaldamento, ueServizioAcquaCalda});
    g->SetPint(3);
    // With both efficiencies at 100 there is no loss at full load, and no auxiliary power is set,
    // so the fuel equals the 7440 kWh delivered and its split can be checked directly.
    g->Seteta100(100);
    g->Seteta30(100);
    Temperature(70, 70);
    Carico(g, ueServizioRiscaldamento, 1, 6000);
    Carico(g, ueServizioAcquaCalda, 1, 2000);
    g->Calcola();
    EXPECT_NEAR(Valore(g->GetQgnout(), ueServizioRiscaldamento, 1), 6000 - 420, 1e-9);
    EXPECT_NEAR(Valore(g->GetQgnout(), ueServizioAcquaCalda, 1), 2000 - 140, 1e-9);
    // The load factor is 1, so the 744 hours are divided like the loads: 6000 of 8000 is 0.75,
    // giving 558 hours to heating and 186 to hot water.
    EXPECT_NEAR(Valore(g->Getta(), ueServizioRiscaldamento, 1), 744 * 0.75, 1e-9);
    EXPECT_NEAR(Valore(g->Getta(), ueServizioAcquaCalda, 1), 744 * 0.25, 1e-9);
    EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 7440 * 0.75, 1e-9);
    EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioAcquaCalda, 1), 7440 * 0.25, 1e-9);
}

TEST_F(GeneratoreCombustione, ALoadItCanDeliverIsKept)
{
    auto g = Caldaia({ueServizioRiscaldamento, ueServizioAcquaCalda});
    g->SetPint(3);
    g->Seteta100(100);
    g->Seteta30(100);
    Temperature(70, 70);
    Carico(g, ueServizioRiscaldamento, 1, 3000);
    Carico(g, ueServizioAcquaCalda, 1, 720);
    g->Calcola();
    // The comparison is exact on purpose: a load within the power has to come back untouched, not
    // rebuilt from shares that could round.
    EXPECT_EQ(Valore(g->GetQgnout(), ueServizioRiscaldamento, 1), 3000);
    EXPECT_EQ(Valore(g->GetQgnout(), ueServizioAcquaCalda, 1), 720);
    // Hours shared by the loads: 3720 kWh at 10 kW.
    EXPECT_NEAR(Valore(g->Getta(), ueServizioRiscaldamento, 1) + Valore(g->Getta(), ueServizioAcquaCalda, 1), 372,
                1e-9);
    // The load factor is 3720 / 7440 = 0.5, or 372 hours, of which hot water takes 720 / 3720: 72
    // hours, with 300 left to heating.
    EXPECT_NEAR(Valore(g->Getta(), ueServizioAcquaCalda, 1), 372 * 720 / 3720.0, 1e-9);
}

TEST_F(GeneratoreCombustione, HotWaterPriorityRunsHotWaterFirstAtFullPower)
{
    // 10 kW, eta100 93 for hot water, the simplified method (etagn 80) for
    // heating; January.
    auto g = Caldaia({ueServizioRiscaldamento, ueServizioAcquaCalda});
    g->SetPrioritaAcquaCalda(true);
    // With priority on, hot water does not go through the chosen method: it runs at full power on
    // eta100. The method set here only governs heating in the hours that remain.
    g->SetMetodoCalcolo(ueGeneratoreCombustioneMetodoSemplificato);
    g->Seteta100(93);
    g->Setetagn(80);
    g->SetWPn(50);
    // With Pint at the nominal power and both auxiliary powers at 50 W, the result does not depend
    // on the load factor, so the auxiliary energy shows directly which hours were used.
    g->SetPint(10);
    g->SetWPint(50);
    Carico(g, ueServizioAcquaCalda, 1, 1488);     // 0.2 of the month
    Carico(g, ueServizioRiscaldamento, 1, 2976);  // 0.5 of the 595.2 h left
    Carico(g, ueServizioAcquaCalda, 2, 9000);     // above 6720: the whole month
    Carico(g, ueServizioRiscaldamento, 2, 1000);
    g->Calcola();

    // 1488 / 0.93 = 1600 kWh. At 10 kW hot water needs 148.8 hours, and the month keeps 744 -
    // 148.8 = 595.2 for heating.
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioAcquaCalda, 1), 1600);
    EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioAcquaCalda, 1), 148.8);
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnaux(), ueServizioAcquaCalda, 1), 148.8 * 50 / 1000);
    EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 1), 297.6);
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 2976 / 0.8);
    // The auxiliaries are counted over all 595.2 hours left, 29.76 kWh, although the burner runs
    // for only half of them: the load factor is already in the power read from the curve.
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnaux(), ueServizioRiscaldamento, 1), 595.2 * 50 / 1000);
    EXPECT_EQ(Valore(g->GetQgnout(), ueServizioRiscaldamento, 1), 2976);

    // February: hot water cut to the month at full power, no hour left for heating.
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnout(), ueServizioAcquaCalda, 2), 6720);
    EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioAcquaCalda, 2), 672);
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioAcquaCalda, 2), 6720 / 0.93);
    // Heating asked for 1000 kWh, but zero hours remain. The driver must produce zeros here and
    // not divide the load by a capacity of nothing.
    EXPECT_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 2), 0);
    EXPECT_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 2), 0);
    EXPECT_EQ(Valore(g->GetQgnaux(), ueServizioRiscaldamento, 2), 0);
}

TEST_F(GeneratoreCombustione, HotWaterPriorityWithoutPowerOrEfficiencyIsReported)
{
    auto g = Caldaia({ueServizioAcquaCalda}, 0);
    g->SetPrioritaAcquaCalda(true);
    // The efficiency is given so that the missing nominal power is the only cause of the error.
    // The second generator is the reverse case: 10 kW and no eta100.
    g->Seteta100(90);
    Carico(g, ueServizioAcquaCalda, 1, 500);
    g->Calcola();
    EXPECT_EQ(Valore(g->GetQgnout(), ueServizioAcquaCalda, 1), 0);
    EXPECT_EQ(Valore(g->GetQgnin(), ueServizioAcquaCalda, 1), 0);
    EXPECT_NE(engine->Errore(kErrorePotenzaNominaleCombustioneNulla), nullptr);

    auto h = Caldaia({ueServizioAcquaCalda}, 10, 2);
    h->SetPrioritaAcquaCalda(true);
    Carico(h, ueServizioAcquaCalda, 1, 500);
    h->Calcola();
    EXPECT_EQ(Valore(h->GetQgnin(), ueServizioAcquaCalda, 1), 0);
    EXPECT_FALSE(std::isinf(Valore(h->GetQgnin(), ueServizioAcquaCalda, 1)));
    ASSERT_NE(engine->Errore(kErroreRendimentoCombustioneNullo), nullptr);
    // The ID 2 shows that the error belongs to the second generator, not to the one without power,
    // which is still in the same plant.
    EXPECT_EQ(engine->Errore(kErroreRendimentoCombustioneNullo)->GetData(), 2);
}

TEST_F(GeneratoreCombustione, StandingLossesOfAMonthWithoutLoadGoWhereTheEarlierGeneratorsDelivered)
{
    // The first generator delivered 300 kWh of heating and 100 of hot water
    // in January; the second, with no load, loses 100 kWh: 3 : 1.
    auto primo = Caldaia<TCaldaiaPassi>({ueServizioRiscaldamento, ueServizioAcquaCalda}, 10, 1);
    // The first generator is never calculated. Its Qgnout is written directly and stands for what
    // it delivered, so only January has a delivery.
    Carico(primo, ueServizioRiscaldamento, 1, 300);
    Carico(primo, ueServizioAcquaCalda, 1, 100);
    const struct Caso {
        const char *Nome;
        TUNIServizi Servizi;
        // NoPerdite silences the month without load for a heating generator. One that makes hot
        // water alone keeps its 100 kWh unless hot water has priority, as the last two rows show.
        bool NoPerdite, Priorita;
        int Mese;
        double Qh, Qw;
    } casi[] = {
        {"both, in the heating period", {ueServizioRiscaldamento, ueServizioAcquaCalda}, false, false, 1, 75, 25},
        {"both, in summer", {ueServizioRiscaldamento, ueServizioAcquaCalda}, false, false, 7, 0, 100},
        {"heating only", {ueServizioRiscaldamento}, false, false, 1, 100, 0},
        {"hot water only", {ueServizioAcquaCalda}, false, false, 1, 0, 100},
        {"heating, no standing losses", {ueServizioRiscaldamento}, true, false, 1, 0, 0},
        {"hot water only, no standing losses", {ueServizioAcquaCalda}, true, false, 1, 0, 100},
        {"hot water with priority, no standing losses", {ueServizioAcquaCalda}, true, true, 1, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia<TCaldaiaPassi>(c.Servizi, 10, 2);
        g->SetNoPerditeCaricoNullo(c.NoPerdite);
        g->SetPrioritaAcquaCalda(c.Priorita);
        // Qin = 100 x the estimate it was given (1 on the first pass).
        g->Stima = [](int) { return 1.0; };
        g->Calcola();
        EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioRiscaldamento, c.Mese), c.Qh, 1e-9);
        EXPECT_NEAR(Valore(g->GetQgnin(), ueServizioAcquaCalda, c.Mese), c.Qw, 1e-9);
        // Index 1 is the generator of this case. The first one stays at index 0 with its delivery,
        // which the next case needs.
        centrale->GetGeneratori()->Delete(1);
    }
}

// ---------------------------------------------------------------------------
// The load-factor iteration

TEST_F(GeneratoreCombustione, TheIterationKeepsTheEstimateItsResultsBelongTo)
{
    // 0.6, then 0.605: settled on the second pass, with the results of the
    // pass given 0.6.
    auto g = Caldaia<TCaldaiaPassi>({ueServizioRiscaldamento});
    // Months without load then run no pass, so Passi and Registro hold January only and can be
    // checked by number and position.
    g->SetNoPerditeCaricoNullo(true);  // January alone
    // The first pass moves the estimate from 1 to 0.6, which is too far. The second moves it by
    // 0.005, close enough to stop.
    g->Stima = [](int i) { return i == 1 ? 0.6 : 0.605; };
    Carico(g, ueServizioRiscaldamento, 1, 400);
    g->Calcola();
    ASSERT_EQ(g->Passi, 2);
    EXPECT_EQ(g->Registro[0].FC, 1);
    EXPECT_EQ(g->Registro[1].FC, 0.6);
    // Qout can be changed by a pass, so the driver has to hand the original load to each one;
    // otherwise a pass that cuts it would shrink the load of the next.
    for (const TPasso &p : g->Registro) EXPECT_EQ(p.Qout, 400);
    // 446.4 hours, from 0.6. Taking the last estimate, 0.605, would give 450.1 hours next to a
    // fuel computed for 0.6, and the two would no longer agree.
    EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 1), 744 * 0.6);
    EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 60);
    EXPECT_EQ(g->Modulazioni, 0);
}

TEST_F(GeneratoreCombustione, AMultiStageBurnerAboveFullLoadModulates)
{
    // Modulation needs both conditions, a multi-stage burner and a settled estimate above 1, and
    // each of the last two rows drops one of them. The single-stage burner keeps its 1.5, so its
    // hours come to 1116, more than January has.
    const struct Caso {
        TUNIGeneratoreCombustioneModulazione Modulazione;
        double Stima;
        int Modulazioni;
    } casi[] = {
        {ueGeneratoreCombustioneMultistadio, 1.5, 1},
        {ueGeneratoreCombustioneMonostadio, 1.5, 0},
        {ueGeneratoreCombustioneMultistadio, 0.8, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Stima);
        auto g = Caldaia<TCaldaiaPassi>({ueServizioRiscaldamento});
        g->SetNoPerditeCaricoNullo(true);
        g->SetModulazione(c.Modulazione);
        g->Stima = [s = c.Stima](int) { return s; };
        // Different from all the estimates in the table, so the 930 hours expected below can only
        // come from the modulating step.
        g->Modulato = 1.25;
        Carico(g, ueServizioRiscaldamento, 1, 400);
        g->Calcola();
        EXPECT_EQ(g->Modulazioni, c.Modulazioni);
        if (c.Modulazioni) {
            // The modulating step's load factor, input and delivery.
            EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 1), 744 * 1.25);
            EXPECT_DOUBLE_EQ(Valore(g->GetQgnin(), ueServizioRiscaldamento, 1), 1000);
            EXPECT_DOUBLE_EQ(Valore(g->GetQgnout(), ueServizioRiscaldamento, 1), 200);
        } else
            EXPECT_DOUBLE_EQ(Valore(g->Getta(), ueServizioRiscaldamento, 1), 744 * c.Stima);
        centrale->GetGeneratori()->Clear();
    }
}

TEST_F(GeneratoreCombustione, TheIterationEndsTheCalculationAtItsTenThousandthPass)
{
    // Estimates moving by 0.02 until pass N, then still.
    auto oscillante = [](int N) {
        // N is captured by value because the inner function outlives the call that made it. From
        // pass N - 1 on the estimate stays the same, so pass N is the first to return what it was
        // given. For N = 9999 the value held is 0.5, since 9998 is even.
        return [N](int i) {
            const int k = std::min(i, N - 1);
            return k % 2 ? 0.52 : 0.5;
        };
    };
    const struct Caso {
        const char *Nome;
        std::function<double(int)> Stima;
        bool Converge;
        int Passi;
    } casi[] = {
        {"settles on pass 9999", oscillante(9999), true, 9999},
        {"would settle on pass 10000", oscillante(10000), false, 10000},
        {"never settles", [](int i) { return i % 2 ? 0.52 : 0.5; }, false, 10000},
        {"no number", [](int) { return std::numeric_limits<double>::quiet_NaN(); }, false, 10000},
    };
    // The limit lies between the first two rows: settling on pass 9999 is accepted, while pass
    // 10000 is run and ends the calculation even though its estimate no longer moves. NaN reaches
    // the limit too, since no comparison with it is true.
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia<TCaldaiaPassi>({ueServizioRiscaldamento});
        g->SetNoPerditeCaricoNullo(true);  // January and February alone
        g->Stima = c.Stima;
        Carico(g, ueServizioRiscaldamento, 1, 400);
        // February has a load so that the test can see whether the calculation goes on after
        // January: it must when January settles and must not when it fails.
        Carico(g, ueServizioRiscaldamento, 2, 400);
        if (c.Converge) {
            EXPECT_NO_THROW(g->Calcola());
        } else {
            try {
                g->Calcola();
                ADD_FAILURE() << "no exception";
            } catch (const EUNIException &e) {
                // The text is compared letter by letter, so rewording the message in the engine
                // breaks this test and the corresponding ones for the other iterations.
                EXPECT_STREQ(e.what(), "Impossibile procedere. Il calcolo delle perdite di generazione non converge. "
                                       "Assicurarsi di avere inserito tutti i dati correttamente");
            }
            // The calculation stopped in January.
            EXPECT_EQ(g->Registro.back().Mese, 1);
        }
        // Pass 10000 of the whole run is February's first, is given 1 and returns 0.5; pass 10001
        // confirms it. The count of 10001 without an exception shows that the limit applies to
        // each month and not to the year.
        if (c.Converge)
            EXPECT_EQ(g->Passi, c.Passi + 2);  // February settles on its second pass at 0.5 / 0.5
        else
            EXPECT_EQ(g->Passi, c.Passi);
        centrale->GetGeneratori()->Clear();
    }
}

TEST_F(GeneratoreCombustione, AnIterationThatDoesNotSettleLeavesNoPartOfTheYear)
{
    // January settles at once; February never does.
    auto g = Caldaia<TCaldaiaPassi>({ueServizioRiscaldamento, ueServizioAcquaCalda});
    g->SetNoPerditeCaricoNullo(true);
    // The function is stored inside the generator, so capturing the shared pointer would make the
    // object own itself and never be freed; hence the raw pointer. Reading back() is possible
    // because the pass records itself before it calls Stima.
    g->Stima = [g = g.get()](int) { return g->Registro.back().Mese == 1 ? 0.5 : (g->Passi % 2 ? 0.52 : 0.5); };
    Carico(g, ueServizioRiscaldamento, 1, 400);
    Carico(g, ueServizioAcquaCalda, 1, 100);
    Carico(g, ueServizioRiscaldamento, 2, 400);
    EXPECT_THROW(g->Calcola(), EUNIException);
    // Makes sure that January had been completed before the failure; otherwise the zeros checked
    // below would prove nothing about results already computed.
    ASSERT_EQ(g->Registro.back().Mese, 2);
    // Qgnout is among the collections checked, so the loads entered above are gone too. To
    // calculate again after this exception they have to be set anew.
    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda})
        for (const IUNIServiziDoubleCollectionPtr &S : {g->GetQgnin(), g->GetQgnaux(), g->Getta(), g->GetQgnout()})
            EXPECT_EQ(S->GetServizio(s)->Sum(), 0);
}

// ---------------------------------------------------------------------------
// Engine XML

TEST_F(GeneratoreCombustione, DefaultsAreThoseOfANewBoiler)
{
    auto g = Caldaia({ueServizioRiscaldamento, ueServizioAcquaCalda});
    EXPECT_EQ(g->GetHUMair(), 0.5);
    EXPECT_EQ(g->GetHUMfl(), 1.0);
    EXPECT_EQ(g->GetTipo(), ueGeneratoreCombustioneStandard);
    EXPECT_EQ(g->GetMetodoCalcolo(), ueGeneratoreCombustioneMetodoB1);
    EXPECT_EQ(g->GetUbicazione(), ueGeneratoreUbicazioneSpazioRiscaldato);
    EXPECT_EQ(g->GetBruciatore(), ueGeneratoreCombustioneBruciatoreAtmosferico);
    EXPECT_EQ(g->GetModulazione(), ueGeneratoreCombustioneMonostadio);
    EXPECT_EQ(g->GetRipartizioneCarico(), TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoCascata);
    EXPECT_EQ(g->GetFluidoTermovettore(), TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
    // Powers and efficiencies start at zero, which the calculations report as missing data. A new
    // boiler therefore has to be filled in before it can give results.
    EXPECT_EQ(g->GetPcn(), 0);
    EXPECT_EQ(g->Geteta100(), 0);
    EXPECT_FALSE(g->GetPrioritaAcquaCalda());
    // The setters store what they are given, the exponents included.
    g->Setn(2.5);
    g->Setm(0.5);
    g->Setp(3);
    EXPECT_EQ(g->Getn(), 2.5);
    EXPECT_EQ(g->Getm(), 0.5);
    EXPECT_EQ(g->Getp(), 3);
}

TEST_F(GeneratoreCombustione, XmlWritesThePropertiesOfItsMethod)
{
    const struct Caso {
        const char *Nome;
        TUNIGeneratoreCombustioneMetodoCalcolo Metodo;
        TUNIGeneratoreCombustioneTipo Tipo;
        TUNIGeneratoreCombustioneModulazione Modulazione;
        TUNIServizi Servizi;
        // Presenti lists elements that must appear and Assenti those that must not. The condensing
        // and multi-stage data need method B2 as well as the matching kind or modulation: the B1
        // row has both settings and still writes none of them. DeltaTwflmin and O2fldrymin need
        // both at once, and PrioritaAcquaCalda needs the hot-water service.
        std::vector<std::string> Presenti, Assenti;
    } casi[] = {
        {"B1",
         ueGeneratoreCombustioneMetodoB1,
         ueGeneratoreCombustioneCondensazione,
         ueGeneratoreCombustioneMultistadio,
         {ueServizioRiscaldamento, ueServizioAcquaCalda},
         {"Tipo", "Tavg", "Tr", "PrioritaAcquaCalda", "NoPerditeCaricoNullo", "MetodoCalcolo", "Pcn", "eta100",
          "eta100Lim", "eta100LimRiq", "eta30", "eta30Lim", "etagn", "Ubicazione", "Bruciatore", "Pint", "Pgnl0",
          "WPn", "WPint", "WP0", "RipartizioneCarico", "FluidoTermovettore"},
         {"Ppo", "Pbr", "Pchon", "Pchoff", "Pgnenv", "Modulazione", "Pcnmin", "Pchonmin", "Pbrmin", "n", "m", "p",
          "HUMair", "HUMfl", "DeltaTwfl", "DeltaTwflmin", "O2fldry", "O2fldrymin", "Tair"}},
        {"B2 condensing multi-stage",
         ueGeneratoreCombustioneMetodoB2,
         ueGeneratoreCombustioneCondensazione,
         ueGeneratoreCombustioneMultistadio,
         {ueServizioRiscaldamento},
         {"Ppo", "Pbr", "Pchon", "Pchoff", "Pgnenv", "Ubicazione", "Modulazione", "Pcnmin", "Pchonmin", "Pbrmin", "n",
          "m", "p", "HUMair", "HUMfl", "DeltaTwfl", "DeltaTwflmin", "O2fldry", "O2fldrymin", "Tair"},
         {"PrioritaAcquaCalda", "Bruciatore", "Pint", "Pgnl0", "WPn", "WPint", "WP0"}},
        {"B2 standard single-stage",
         ueGeneratoreCombustioneMetodoB2,
         ueGeneratoreCombustioneStandard,
         ueGeneratoreCombustioneMonostadio,
         {ueServizioAcquaCalda},
         {"PrioritaAcquaCalda", "Ppo", "Modulazione", "n"},
         {"Pcnmin", "Pchonmin", "Pbrmin", "HUMair", "DeltaTwfl", "DeltaTwflmin", "O2fldrymin", "Tair"}},
        {"B2 condensing single-stage",
         ueGeneratoreCombustioneMetodoB2,
         ueGeneratoreCombustioneCondensazione,
         ueGeneratoreCombustioneMonostadio,
         {ueServizioRiscaldamento},
         {"HUMair", "HUMfl", "DeltaTwfl", "O2fldry", "Tair"},
         {"DeltaTwflmin", "O2fldrymin", "Pcnmin"}},
        {"simplified",
         ueGeneratoreCombustioneMetodoSemplificato,
         ueGeneratoreCombustioneCondensazione,
         ueGeneratoreCombustioneMultistadio,
         {ueServizioRiscaldamento},
         {"etagn", "Pint", "WPn", "WPint", "WP0", "eta100"},
         {"Ubicazione", "Bruciatore", "Pgnl0", "Modulazione", "Pcnmin", "HUMair", "Ppo"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        auto g = Caldaia(c.Servizi);
        g->SetMetodoCalcolo(c.Metodo);
        g->SetTipo(c.Tipo);
        g->SetModulazione(c.Modulazione);
        auto doc = NewDoc();
        AsIntf<IXMLPersistent>(centrale->GetGeneratori())->SaveToXML(doc->EnsureRoot());
        const std::string xml = BodyXml(*doc);
        ASSERT_NE(xml.find("<GeneratoreCombustione id=\"1\">"), std::string::npos) << xml;
        // The closing bracket is part of the search so that a name does not match a longer one:
        // Pcn must not be found in Pcnmin, nor n in any element that starts with it.
        for (const std::string &n : c.Presenti) EXPECT_NE(xml.find("<" + n + ">"), std::string::npos) << n;
        for (const std::string &n : c.Assenti) EXPECT_EQ(xml.find("<" + n + ">"), std::string::npos) << n;
        // The search runs over the text of the whole plant list, so a generator left from an
        // earlier case would supply elements that this one must not have.
        centrale->GetGeneratori()->Clear();
    }
}

TEST_F(GeneratoreCombustione, XmlRoundTripKeepsEveryValue)
{
    auto g = Caldaia({ueServizioRiscaldamento, ueServizioAcquaCalda});
    // This method, kind and modulation are chosen together because they make the writer store the
    // condensing and minimum-stage data. With another combination some values in the table below
    // would not reach the XML.
    g->SetMetodoCalcolo(ueGeneratoreCombustioneMetodoB2);
    g->SetTipo(ueGeneratoreCombustioneCondensazione);
    g->SetModulazione(ueGeneratoreCombustioneMultistadio);
    g->SetPrioritaAcquaCalda(true);
    g->SetNoPerditeCaricoNullo(true);
    // The location, load sharing and fluid all differ from their defaults; a property lost on the
    // way would otherwise read back as correct.
    g->SetUbicazione(ueGeneratoreUbicazioneEsterno);
    g->SetRipartizioneCarico(TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme);
    g->SetFluidoTermovettore(TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
    // Each double property through its setter, a distinct value each.
    using S = void (IUNIGeneratoreCombustione::*)(double);
    using G = double (IUNIGeneratoreCombustione::*)() const;
    // Each pair joins a setter to its getter, and the position in the list decides the value.
    // Pint, Pgnl0 and the WP powers are missing because method B2 does not write them. A new
    // double property stored by this method belongs here.
    const std::vector<std::pair<S, G>> numeri = {
        {&IUNIGeneratoreCombustione::SetPcn, &IUNIGeneratoreCombustione::GetPcn},
        {&IUNIGeneratoreCombustione::Seteta100, &IUNIGeneratoreCombustione::Geteta100},
        {&IUNIGeneratoreCombustione::Seteta100Lim, &IUNIGeneratoreCombustione::Geteta100Lim},
        {&IUNIGeneratoreCombustione::Seteta100LimRiq, &IUNIGeneratoreCombustione::Geteta100LimRiq},
        {&IUNIGeneratoreCombustione::Seteta30, &IUNIGeneratoreCombustione::Geteta30},
        {&IUNIGeneratoreCombustione::Seteta30Lim, &IUNIGeneratoreCombustione::Geteta30Lim},
        {&IUNIGeneratoreCombustione::SetPpo, &IUNIGeneratoreCombustione::GetPpo},
        {&IUNIGeneratoreCombustione::SetPbr, &IUNIGeneratoreCombustione::GetPbr},
        {&IUNIGeneratoreCombustione::SetPchon, &IUNIGeneratoreCombustione::GetPchon},
        {&IUNIGeneratoreCombustione::SetPchoff, &IUNIGeneratoreCombustione::GetPchoff},
        {&IUNIGeneratoreCombustione::SetPgnenv, &IUNIGeneratoreCombustione::GetPgnenv},
        {&IUNIGeneratoreCombustione::Setetagn, &IUNIGeneratoreCombustione::Getetagn},
        {&IUNIGeneratoreCombustione::SetPcnmin, &IUNIGeneratoreCombustione::GetPcnmin},
        {&IUNIGeneratoreCombustione::SetPchonmin, &IUNIGeneratoreCombustione::GetPchonmin},
        {&IUNIGeneratoreCombustione::SetPbrmin, &IUNIGeneratoreCombustione::GetPbrmin},
        {&IUNIGeneratoreCombustione::Setn, &IUNIGeneratoreCombustione::Getn},
        {&IUNIGeneratoreCombustione::Setm, &IUNIGeneratoreCombustione::Getm},
        {&IUNIGeneratoreCombustione::Setp, &IUNIGeneratoreCombustione::Getp},
        {&IUNIGeneratoreCombustione::SetHUMair, &IUNIGeneratoreCombustione::GetHUMair},
        {&IUNIGeneratoreCombustione::SetHUMfl, &IUNIGeneratoreCombustione::GetHUMfl},
        {&IUNIGeneratoreCombustione::SetDeltaTwfl, &IUNIGeneratoreCombustione::GetDeltaTwfl},
        {&IUNIGeneratoreCombustione::SetDeltaTwflmin, &IUNIGeneratoreCombustione::GetDeltaTwflmin},
        {&IUNIGeneratoreCombustione::SetO2fldry, &IUNIGeneratoreCombustione::GetO2fldry},
        {&IUNIGeneratoreCombustione::SetO2fldrymin, &IUNIGeneratoreCombustione::GetO2fldrymin},
        {&IUNIGeneratoreCombustione::SetTair, &IUNIGeneratoreCombustione::GetTair},
    };
    IUNIGeneratoreCombustione &gi = *g;
    // The values run from 1.25 to 25.25. Quarters are exact in binary, so they can be compared
    // with EXPECT_EQ after the trip through text, and none equals a default such as 0.5 or 1. Two
    // properties swapped in the XML code would show as well.
    for (size_t i = 0; i < numeri.size(); ++i) (gi.*numeri[i].first)(1.25 + double(i));
    g->GetTavg()->GetServizio(ueServizioAcquaCalda)->SetValue(3, 61.5);
    g->GetTr()->GetServizio(ueServizioRiscaldamento)->SetValue(11, 33.5);

    auto doc = NewDoc();
    AsIntf<IXMLPersistent>(centrale->GetGeneratori())->SaveToXML(doc->EnsureRoot());
    // The list is loaded on its own, without a plant or an engine. It can create the generator
    // from its element because SetUp has registered the classes.
    auto back = std::make_shared<TUNIGeneratori>();
    back->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(back->GetCount(), 1);
    auto r = AsIntf<IUNIGeneratoreCombustione>(back->GetItem(0));
    ASSERT_NE(r, nullptr);
    // The index printed on failure is the position in numeri, which names the property at fault.
    for (size_t i = 0; i < numeri.size(); ++i) EXPECT_EQ(((*r).*numeri[i].second)(), 1.25 + double(i)) << i;
    EXPECT_EQ(r->GetMetodoCalcolo(), ueGeneratoreCombustioneMetodoB2);
    EXPECT_EQ(r->GetTipo(), ueGeneratoreCombustioneCondensazione);
    EXPECT_EQ(r->GetModulazione(), ueGeneratoreCombustioneMultistadio);
    EXPECT_TRUE(r->GetPrioritaAcquaCalda());
    EXPECT_TRUE(r->GetNoPerditeCaricoNullo());
    EXPECT_EQ(r->GetUbicazione(), ueGeneratoreUbicazioneEsterno);
    EXPECT_EQ(r->GetRipartizioneCarico(), TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme);
    EXPECT_EQ(r->GetFluidoTermovettore(), TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
    EXPECT_EQ(r->GetTavg()->GetServizio(ueServizioAcquaCalda)->GetValue(3), 61.5);
    EXPECT_EQ(r->GetTr()->GetServizio(ueServizioRiscaldamento)->GetValue(11), 33.5);
}

TEST_F(GeneratoreCombustione, UnstoredPropertiesKeepTheirDefaultsOnLoading)
{
    // A B1 generator does not write the condensing data: they read back as new.
    auto g = Caldaia({ueServizioRiscaldamento});
    g->SetHUMair(0.9);
    g->SetPbr(300);
    // The control value: method B1 does store Pgnl0. If it came back as well as the two defaults,
    // the generator was really read and the defaults are not those of an empty load.
    g->SetPgnl0(120);
    auto doc = NewDoc();
    AsIntf<IXMLPersistent>(centrale->GetGeneratori())->SaveToXML(doc->EnsureRoot());
    auto back = std::make_shared<TUNIGeneratori>();
    back->LoadFromXML(doc->EnsureRoot());
    auto r = AsIntf<IUNIGeneratoreCombustione>(back->GetItem(0));
    EXPECT_EQ(r->GetHUMair(), 0.5);
    EXPECT_EQ(r->GetPbr(), 0);
    EXPECT_EQ(r->GetPgnl0(), 120);
}

} // namespace

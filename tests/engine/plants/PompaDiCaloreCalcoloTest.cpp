// The heat pump's heating and hot-water calculation: the tabled part-load
// factor, the part-load COP of each kind, the bins of the one-bin and of the
// outdoor-air methods, the sink temperatures, hot water before heating, the
// cut-offs, alternate and parallel operation with the back-up, the engine's
// recovered heat, the seasonal factor with the renewable share and its
// redistribution, invalid data, and a repeated calculation.
//
// The heat pump of most tests has a 2 x 2 matrix: source -5 and 5 degrees,
// sink 35 and 45 degrees, capacities 8, 7 / 10, 9 kW and COPs 3, 1.5 / 4,
// 3.2. At a corner the COP is the cell's own; at source 0 and sink 35 the
// capacity is 9 kW and the COP 120 / 35 (the eta of both corners is
// 120 / 308.15).

#include "GeneratoriProva.h"

#include "engine/plants/PompaDiCalore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using Tipo = TUNIPompaDiCaloreTipo;
using Macchina = TUNIPompaDiCaloreTipoMacchina;
using Modulazione = TUNIPompaDiCaloreModulazione;
using Funzionamento = TUNIPompaDiCaloreFunzionamento;
using Sorgente = TUNIPompaDiCaloreSorgenteFredda;

// The plant engine with the design temperature and the electric system's
// efficiency the heat pump reads.
class TEnginePdc : public TEngineGeneratori {
    KELVO_PERSISTENT(TEnginePdc, TEngineGeneratori)
public:
    explicit TEnginePdc(IXMLPersistent *AOwner = nullptr) : TEngineGeneratori(AOwner) {}
    double GetTprogh() const override { return Tprogh; }
    double Getetael() const override { return etael; }
    bool GetCorrezioneEres() const override { return CorrezioneEres; }

    double Tprogh = -5, etael = 0.4;
    bool CorrezioneEres = false;
};

} // namespace

KELVO_PROPERTIES_INLINE(TEnginePdc) {}

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class PdcCalcolo : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine = std::make_shared<TEnginePdc>();
        engine->Centrale = engine->NuovaCentrale(1, {ueServizioRiscaldamento});
    }

    // A heat pump (ID 5) of the plant with the 2 x 2 matrix.
    std::shared_ptr<TUNIPompaDiCalore> Nuova(TUNIServizi Servizi, Tipo ATipo = Tipo::uePompaDiCaloreAcquaAcqua)
    {
        auto p = engine->Generatore<TUNIPompaDiCalore>("PompaDiCalore", Servizi);
        p->SetTipo(ATipo);
        IUNIPompaDiCaloreMatrixPtr d = p->GetData();
        d->GetTf()->Add(5);
        d->GetTf()->Add(-5);
        d->GetTc()->Add(35);
        d->GetTc()->Add(45);
        // Rows as added: 5 first, so the calculation has to sort them.
        Cella(d, 0, 0, 10, 4);
        Cella(d, 0, 1, 9, 3.2);
        Cella(d, 1, 0, 8, 3);
        Cella(d, 1, 1, 7, 1.5);
        p->SetToffh(20);
        p->SetTcutoffminh(-30);
        p->SetTcutoffminw(-30);
        return p;
    }
    static void Cella(const IUNIPompaDiCaloreMatrixPtr &D, int R, int C, double Pn, double COP)
    {
        D->GetCella(R, C)->SetPn(Pn);
        D->GetCella(R, C)->SetCOP(COP);
    }
    // Heating days of the plant per month (the others none).
    void GiorniRiscaldamento(std::initializer_list<std::pair<int, int>> Mesi)
    {
        for (int m = 1; m <= 12; ++m) engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(m, 0);
        for (auto [m, d] : Mesi) engine->Centrale->GetPeriodoRiscaldamento()->SetGiorniMese(m, d);
    }
    // Source of the water heat pump and flow temperatures of the plant's
    // heating and hot-water networks in every month.
    void Temperature(const std::shared_ptr<TUNIPompaDiCalore> &P, double Tf, double Th = 35, double Tw = 45)
    {
        for (int m = 1; m <= 12; ++m) {
            P->GetTf()->SetValue(m, Tf);
            engine->Centrale->GetDistribuzioneRiscaldamento()->GetTf()->SetValue(m, Th);
            engine->Centrale->GetDistribuzioneAcquaCalda()->GetTf()->SetValue(m, Tw);
        }
    }
    static double Q(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
    {
        return Valore(S, Servizio, Mese);
    }

    std::shared_ptr<TEnginePdc> engine;
};

// ---------------------------------------------------------------------------
// Part-load factors

TEST(PdcFattoreCarico, TabledFactorByModulation)
{
    struct Caso {
        Modulazione Mod;
        double x, V, atteso;
    };
    const Caso casi[] = {
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.25, 1, 0.805},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.1, 1, 0.68},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.05, 1, 0.68},  // below the table: its first point
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0, 1, 0.68},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.3, 1, 0.84},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.5, 1, 0.92},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.85, 2, 2 * 0.995},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 0.95, 1, 1.0},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 1, 1, 1.0},
        {Modulazione::uePompaDiCaloreModulazioneOnOff, 1, 3.5, 3.5},
        {Modulazione::uePompaDiCaloreModulazioneModulante, 0.25, 1, 0.845},
        {Modulazione::uePompaDiCaloreModulazioneModulante, 0.15, 1, 0.765},
        {Modulazione::uePompaDiCaloreModulazioneModulante, 0.05, 1, 0.72},
        {Modulazione::uePompaDiCaloreModulazioneModulante, 0.65, 3, 3 * 0.995},
        {Modulazione::uePompaDiCaloreModulazioneModulante, 0.75, 1, 1.0},
    };
    auto pp = std::make_shared<TUNIPompaDiCalore>();
    TUNIPompaDiCalore &p = *pp;
    for (const Caso &c : casi) {
        p.SetModulazione(c.Mod);
        EXPECT_NEAR(p.GetFattoreCaricoTabellato(c.x, c.V), c.atteso, 1e-12) << int(c.Mod) << " x " << c.x;
    }
}

TEST(PdcCOPCarico, EachKindOfMachine)
{
    struct Caso {
        const char *nome;
        Macchina TipoMacchina;
        Tipo ATipo;
        Modulazione Mod;
        double CRmin, Cd;  // Cd NaN: not declared
        bool PLR, Dichiarato;
        double CR, atteso;
    };
    const auto E = Macchina::uePompaDiCaloreCompressioneElettrico;
    const auto OnOff = Modulazione::uePompaDiCaloreModulazioneOnOff;
    const auto Mod = Modulazione::uePompaDiCaloreModulazioneModulante;
    const Caso casi[] = {
        {"air delivery", E, Tipo::uePompaDiCaloreAriaAria, OnOff, 0, 0.25, false, false, 0.5, 4 * 0.875},
        {"water-air", E, Tipo::uePompaDiCaloreAcquaAria, OnOff, 0, 0.25, false, false, 0.5, 4 * 0.875},
        {"water delivery", E, Tipo::uePompaDiCaloreAriaAcqua, OnOff, 0, 0.1, false, false, 0.5, 4 * 0.5 / 0.55},
        {"water delivery, Cd 0", E, Tipo::uePompaDiCaloreAcquaAcqua, OnOff, 0, 0, false, false, 0.5, 4},
        {"modulating above CRmin", E, Tipo::uePompaDiCaloreAriaAcqua, Mod, 0.3, 0.1, false, false, 0.5, 4},
        {"modulating at CRmin", E, Tipo::uePompaDiCaloreAriaAcqua, Mod, 0.3, 0.1, false, false, 0.3 - 0.5e-8, 4},
        {"modulating below CRmin", E, Tipo::uePompaDiCaloreAriaAcqua, Mod, 0.3, 0.1, false, false, 0.2,
         4 * (2.0 / 3) / (0.1 + (2.0 / 3) * 0.9)},
        {"declared points", E, Tipo::uePompaDiCaloreAriaAcqua, OnOff, 0, 0.1, true, false, 0.75, 4 * 1.05},
        {"declared points, water-water", E, Tipo::uePompaDiCaloreAcquaAcqua, OnOff, 0, 0.1, true, false, 0.5,
         4 * 1.1},
        {"declared points ignored for water-air", E, Tipo::uePompaDiCaloreAcquaAria, OnOff, 0, 0.25, true, false,
         0.5, 4 * 0.875},
        {"declared points ignored for ground-water", E, Tipo::uePompaDiCaloreTerrenoAcqua, OnOff, 0, 0.1, true,
         false, 0.5, 4 * 0.5 / 0.55},
        {"engine-driven", Macchina::uePompaDiCaloreCompressioneEndotermico, Tipo::uePompaDiCaloreAriaAria, OnOff,
         0, 0.25, false, false, 0.5, 4 * 0.9},
        {"absorption, tabled", Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua, OnOff, 0,
         kNaN, false, false, 0.25, 4 * 0.805},
        {"absorption, declared", Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua, OnOff, 0,
         kNaN, false, true, 0.5, 4 * 0.9},
    };
    for (const Caso &c : casi) {
        auto pp = std::make_shared<TUNIPompaDiCalore>();
        TUNIPompaDiCalore &p = *pp;
        p.SetTipo(c.ATipo);
        p.SetTipoMacchina(c.TipoMacchina);
        p.SetModulazione(c.Mod);
        p.SetCRmin(c.CRmin);
        if (!std::isnan(c.Cd)) p.SetCd(c.Cd);
        if (c.Dichiarato) p.SetFattoreDichiarato(true);
        // COP factor 0.8 at no load, 1 at full load.
        for (auto [cr, cd] : {std::pair{0.0, 0.8}, std::pair{1.0, 1.0}}) {
            IUNICRItemPtr i = p.GetCR()->Add();
            i->SetCR(cr);
            i->SetCd(cd);
        }
        if (c.PLR) {
            // Design load 10 kW: points at full load (fp 1) and half load (fp 1.1).
            p.SetDatiPLRNoti(true);
            for (auto [plr, cop] : {std::pair{100.0, 3.0}, std::pair{50.0, 3.3}}) {
                IUNIPompaDiCalorePLRCollectionItemPtr i = p.GetPLR()->Add();
                i->SetPLR(plr);
                i->SetDC(10);
                i->SetCOP(cop);
                i->SetCOP1(3);
            }
            p.GetPLR()->SetTdes(-10);
            p.GetPLR()->Calcola(-10, 10);
        }
        EXPECT_NEAR(p.GetCOPCarico(c.CR, 4), c.atteso, 1e-9) << c.nome;
    }
}

// Below its minimum ratio a modulating unit cycles at that minimum: the cycling loss follows CR / CRmin.
// At or above the minimum nothing changes, to the last bit.
TEST(PdcCOPCarico, ModulatingCyclesAtItsMinimumCapacity)
{
    struct Caso {
        const char *nome;
        Tipo ATipo;
        Modulazione Mod;
        double Cd, CR, atteso;
    };
    const auto OnOff = Modulazione::uePompaDiCaloreModulazioneOnOff;
    const auto Mod = Modulazione::uePompaDiCaloreModulazioneModulante;
    const double CRmin = 0.110, COPn = 3.98;
    const double x = 0.022 / CRmin;
    const Caso casi[] = {
        // Water-to-water at a fifth of its minimum: about 2.84, not the 0.73 of a full-capacity cycle.
        {"water delivery, below", Tipo::uePompaDiCaloreAcquaAcqua, Mod, 0.1, 0.022, COPn * x / (0.1 + x * 0.9)},
        {"air delivery, below", Tipo::uePompaDiCaloreAriaAria, Mod, 0.25, 0.022, COPn * (1 - 0.25 * (1 - x))},
        {"water delivery, at", Tipo::uePompaDiCaloreAcquaAcqua, Mod, 0.1, CRmin, COPn},
        {"water delivery, just inside tolerance", Tipo::uePompaDiCaloreAcquaAcqua, Mod, 0.1, CRmin - 0.5e-8, COPn},
        {"water delivery, above", Tipo::uePompaDiCaloreAcquaAcqua, Mod, 0.1, 0.4, COPn},
        // An on/off unit always cycles at full capacity, whatever CRmin says.
        {"on/off, below", Tipo::uePompaDiCaloreAcquaAcqua, OnOff, 0.1, 0.022, COPn * 0.022 / (0.1 + 0.022 * 0.9)},
        {"on/off, above", Tipo::uePompaDiCaloreAcquaAcqua, OnOff, 0.1, 0.4, COPn * 0.4 / (0.1 + 0.4 * 0.9)},
    };
    for (const Caso &c : casi) {
        auto pp = std::make_shared<TUNIPompaDiCalore>();
        pp->SetTipo(c.ATipo);
        pp->SetModulazione(c.Mod);
        pp->SetCRmin(CRmin);
        pp->SetCd(c.Cd);
        EXPECT_DOUBLE_EQ(pp->GetCOPCarico(c.CR, COPn), c.atteso) << c.nome;
    }
    auto pp = std::make_shared<TUNIPompaDiCalore>();
    pp->SetTipo(Tipo::uePompaDiCaloreAcquaAcqua);
    pp->SetModulazione(Mod);
    pp->SetCRmin(CRmin);
    pp->SetCd(0.1);
    EXPECT_NEAR(pp->GetCOPCarico(0.022, COPn), 2.843, 1e-3);
    // Exactly the full capacity value, not merely close.
    EXPECT_EQ(pp->GetCOPCarico(CRmin, COPn), COPn);
    EXPECT_EQ(pp->GetCOPCarico(0.5, COPn), COPn);
}

// ---------------------------------------------------------------------------
// One bin a month

TEST_F(PdcCalcolo, OneBinHoursFollowTheServices)
{
    struct Caso {
        TUNIServizi Servizi;
        int Mese;
        double t;
    };
    // Heating days: 31 in January, 14 in February, none in July.
    const Caso casi[] = {
        {{ueServizioRiscaldamento, ueServizioAcquaCalda}, 1, 744},
        {{ueServizioRiscaldamento, ueServizioAcquaCalda}, 2, 672},
        {{ueServizioRiscaldamento, ueServizioAcquaCalda}, 7, 744},
        {{ueServizioAcquaCalda}, 2, 672},
        {{ueServizioAcquaCalda}, 7, 744},
        {{ueServizioRiscaldamento}, 1, 744},
        {{ueServizioRiscaldamento}, 2, 336},
        {{ueServizioRiscaldamento}, 7, 0},  // a bin of no hours
    };
    GiorniRiscaldamento({{1, 31}, {2, 14}});
    for (const Caso &c : casi) {
        auto p = Nuova(c.Servizi);
        Temperature(p, 5);
        p->GetTf()->SetValue(1, 5.4);
        p->GetTf()->SetValue(2, -2.5);
        p->GetTf()->SetValue(7, 12.5);
        p->Calcola();
        EXPECT_FALSE(p->GetMetodoBin());
        IUNIBinCollectionPtr mese = p->GetBins()->GetMese(c.Mese);
        ASSERT_EQ(mese->GetCount(), 1) << c.Mese;
        const int T0 = c.Mese == 1 ? 5 : c.Mese == 2 ? -3 : 13;  // rounded half away from zero
        EXPECT_EQ(mese->GetT0(), T0) << c.Mese;
        EXPECT_DOUBLE_EQ(mese->GetItem(T0)->Gett(), c.t) << c.Mese;
        EXPECT_DOUBLE_EQ(mese->GetItem(T0)->GetTf(), p->GetTf()->GetValue(c.Mese));
    }
}

TEST_F(PdcCalcolo, ConstantAirSourceTakesTheZoneSetPoint)
{
    GiorniRiscaldamento({{1, 31}});
    for (bool conZona : {true, false}) {
        auto p = Nuova({ueServizioRiscaldamento}, Tipo::uePompaDiCaloreAriaAcqua);
        p->SetSorgenteFredda(Sorgente::uePompaDiCaloreSorgenteFreddaTemperaturaCostante);
        if (conZona) {
            engine->NuovaZona(70, 18);
            p->SetIDZonaTermica(70);
        }
        p->Calcola();
        EXPECT_FALSE(p->GetMetodoBin());
        const double Tf = conZona ? 18 : 15;
        EXPECT_EQ(p->GetBins()->GetMese(1)->GetT0(), int(Tf));
        EXPECT_DOUBLE_EQ(p->GetBins()->GetMese(1)->GetItem(int(Tf))->GetTf(), Tf) << conZona;
    }
}

// ---------------------------------------------------------------------------
// Bins of the outdoor air

class PdcBins : public PdcCalcolo {
protected:
    void SetUp() override
    {
        PdcCalcolo::SetUp();
        // March: 5.3 degrees, Hb + Hd = 1.25 MJ/m2, so sigma = 2 and the
        // half-width is 4.54983: bins 1 to 9.
        engine->Te->SetValue(3, 5.3);
        engine->Irradiazione->SetValue(3, 0.625);
        GiorniRiscaldamento({{3, 31}});
        for (int m = 1; m <= 12; ++m) engine->Centrale->GetDistribuzioneRiscaldamento()->GetTf()->SetValue(m, 35);
    }
    std::shared_ptr<TUNIPompaDiCalore> Aria(TUNIServizi Servizi = {ueServizioRiscaldamento})
    {
        return Nuova(Servizi, Tipo::uePompaDiCaloreAriaAcqua);
    }
};

// Hours of the March bins 1 to 9 (744 hours spread by the normal density).
constexpr double kOreMarzo[9] = {15.083083450685164, 39.000474570703624, 78.53731125938788,
                                 123.17102226373227, 150.44142631833026, 143.10431137785184,
                                 106.01428132682273, 61.16491950913393,  27.483169923352392};

TEST_F(PdcBins, AMonthSpreadsItsHoursOverWholeDegrees)
{
    auto p = Aria();
    p->Calcola();
    EXPECT_TRUE(p->GetMetodoBin());
    IUNIBinCollectionPtr marzo = p->GetBins()->GetMese(3);
    EXPECT_EQ(marzo->GetT0(), 1);  // ceil(5.3 - 4.54983)
    ASSERT_EQ(marzo->GetCount(), 9);
    double somma = 0;
    for (int T = 1; T <= 9; ++T) {
        EXPECT_NEAR(marzo->GetItem(T)->Gett(), kOreMarzo[T - 1], 1e-9) << T;
        EXPECT_DOUBLE_EQ(marzo->GetItem(T)->GetTf(), T);
        somma += marzo->GetItem(T)->Gett();
    }
    EXPECT_NEAR(somma, 24 * 31, 1e-9);
    // Heating only: no bins in the months without heating days.
    for (int m : {1, 2, 4, 7, 12}) EXPECT_EQ(p->GetBins()->GetMese(m)->GetCount(), 0) << m;
}

TEST_F(PdcBins, WithHotWaterEveryMonthHasItsCalendarHours)
{
    auto p = Aria({ueServizioRiscaldamento, ueServizioAcquaCalda});
    p->Calcola();
    for (int m = 1; m <= 12; ++m) {
        IUNIBinCollectionPtr mese = p->GetBins()->GetMese(m);
        ASSERT_GT(mese->GetCount(), 0) << m;
        double somma = 0;
        for (int i = 0; i < mese->GetCount(); ++i) somma += mese->GetItem(mese->GetT0() + i)->Gett();
        EXPECT_NEAR(somma, 24.0 * GiorniMese[m], 1e-9) << m;
    }
}

TEST_F(PdcBins, WinterMonthsWidenWithTheDesignTemperature)
{
    // January 5 degrees with Tprogh -5 (A = 10) and Hb + Hd = 2: sigma = 6.0905,
    // half-width 10.45736; February 0 degrees, Hb + Hd = 1: sigma = 3.94525,
    // half-width 7.70740; December as March but with half of January's term:
    // sigma = 2 + 0.5 x 3.9705, half-width 7.76493.
    engine->Te->SetValue(1, 5);
    engine->Irradiazione->SetValue(1, 1);
    engine->Te->SetValue(2, 0);
    engine->Irradiazione->SetValue(2, 0.5);
    engine->Te->SetValue(12, 5.3);
    engine->Irradiazione->SetValue(12, 0.625);
    struct Caso {
        int Mese, T0, n;
    };
    const Caso casi[] = {{1, -5, 21}, {2, -7, 15}, {3, 1, 9}, {12, -2, 16}};
    auto p = Aria({ueServizioAcquaCalda});
    p->Calcola();
    for (const Caso &c : casi) {
        EXPECT_EQ(p->GetBins()->GetMese(c.Mese)->GetT0(), c.T0) << c.Mese;
        EXPECT_EQ(p->GetBins()->GetMese(c.Mese)->GetCount(), c.n) << c.Mese;
    }
}

TEST_F(PdcBins, VariableSourceFollowsTheZoneAir)
{
    auto zona = engine->NuovaZona(70, 20);
    zona->GetbtrMensile()->SetValue(1, 0.5);
    auto p = Aria();
    p->SetSorgenteFredda(Sorgente::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile);
    p->SetIDZonaTermica(70);
    p->Calcola();
    IUNIBinCollectionPtr marzo = p->GetBins()->GetMese(3);
    EXPECT_DOUBLE_EQ(marzo->GetItem(1)->GetTf(), 20 + 0.5 * (1 - 20));
    EXPECT_DOUBLE_EQ(marzo->GetItem(9)->GetTf(), 20 + 0.5 * (9 - 20));
}

TEST_F(PdcBins, InvalidDataStopTheCalculationNamingTheHeatPump)
{
    // A variable source without its zone; a month whose spread leaves no
    // width (Hb + Hd = 160 gives sigma 27.4).
    for (int k = 0; k < 2; ++k) {
        auto p = Aria();
        if (k == 0) {
            p->SetSorgenteFredda(Sorgente::uePompaDiCaloreSorgenteFreddaTemperaturaVariabile);
            p->SetIDZonaTermica(99);
        } else
            engine->Irradiazione->SetValue(3, 80);
        try {
            p->Calcola();
            ADD_FAILURE() << "no exception, case " << k;
        } catch (const EUNIException &e) {
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind("Pompa di calore 5: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(k == 0 ? "zona" : "marzo"), std::string::npos) << msg;
        }
    }
}

// ---------------------------------------------------------------------------
// Sink temperatures

TEST_F(PdcCalcolo, SinkTemperatureFromTankNetworkOrZones)
{
    struct Caso {
        const char *nome;
        Tipo ATipo;
        int Serbatoio;  // 0 none, 1 standard at 50, 2 solar without back-up at 60, 3 solar with back-up at 55
        int UTA;        // 0 none, 1 with a heating coil, 2 ventilation and recovery only,
                        // 3 with a heating coil fed at its own 55 degrees
        double Tch;
    };
    const Caso casi[] = {
        {"network's monthly flow", Tipo::uePompaDiCaloreAcquaAcqua, 0, 0, 35},
        {"design flow for an air-handling unit's heating coil", Tipo::uePompaDiCaloreAcquaAcqua, 0, 1, 42},
        {"an air-handling unit without a heating coil", Tipo::uePompaDiCaloreAcquaAcqua, 0, 2, 35},
        {"a heating coil's own flow temperature", Tipo::uePompaDiCaloreAcquaAcqua, 0, 3, 55},
        {"standard tank", Tipo::uePompaDiCaloreAcquaAcqua, 1, 1, 50},
        {"solar tank without back-up volume", Tipo::uePompaDiCaloreAcquaAcqua, 2, 0, 35},
        {"solar tank with back-up volume", Tipo::uePompaDiCaloreAcquaAcqua, 3, 0, 55},
        // Zones at 20 (qve0 100) and 16 (qve0 300), a tank being irrelevant.
        {"air delivery: zones weighted by flow", Tipo::uePompaDiCaloreAcquaAria, 1, 0, 17},
    };
    auto a = engine->NuovaZona(71, 20), b = engine->NuovaZona(72, 20);
    for (int m = 1; m <= 12; ++m) {
        a->GetTi()->SetValue(m, 20);
        b->GetTi()->SetValue(m, 16);
    }
    a->Setqve0(100);
    b->Setqve0(300);
    GiorniRiscaldamento({{1, 31}});
    std::map<int, double> copUTA;  // the full-load COP of the water-to-water cases by their unit
    for (const Caso &c : casi) {
        auto p = Nuova({ueServizioRiscaldamento}, c.ATipo);
        Temperature(p, 5);
        auto centrale = engine->Centrale;
        if (a->GetCentraliTermiche()->GetCount() == 0) {
            a->GetCentraliTermiche()->Add(centrale, {ueServizioRiscaldamento});
            b->GetCentraliTermiche()->Add(centrale, {ueServizioRiscaldamento});
        }
        centrale->GetAccumuli()->Clear();
        if (c.Serbatoio) {
            IUNIAccumuloPtr s = centrale->GetAccumuli()->Add();
            s->SetServizi({ueServizioRiscaldamento});
            s->SetTipo(c.Serbatoio == 1 ? TUNIAccumuloTipo::ueAccumuloStandard : TUNIAccumuloTipo::ueAccumuloSolare);
            s->SetTs(c.Serbatoio == 1 ? 50 : c.Serbatoio == 2 ? 60 : 55);
            s->SetVbu(c.Serbatoio == 3 ? 100 : 0);
        }
        centrale->SetHasUTA(c.UTA != 0);
        centrale->GetUTA()->SetBatteriaRiscaldamento(c.UTA == 1 || c.UTA == 3);
        centrale->GetUTA()->SetTfBatteria(c.UTA == 3 ? 55 : 0);
        centrale->GetDistribuzioneRiscaldamento()->SetTfdes(42);
        p->Calcola();
        const IUNIBinPtr bin = p->GetBins()->GetMese(1)->GetItem(5);
        EXPECT_DOUBLE_EQ(bin->GetTch(), c.Tch) << c.nome;
        if (!c.Serbatoio) copUTA[c.UTA] = bin->GetCOPnh();
    }
    // The warmer the coil's water, the lower the heat pump's COP.
    EXPECT_LT(copUTA[3], copUTA[1]);
    EXPECT_LT(copUTA[1], copUTA[0]);
}

TEST_F(PdcCalcolo, AirDeliveryWithoutZoneFlowsTakes20)
{
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda}, Tipo::uePompaDiCaloreTerrenoAria);
    Temperature(p, 5);
    p->Calcola();
    EXPECT_DOUBLE_EQ(p->GetBins()->GetMese(1)->GetItem(5)->GetTch(), 20);
    EXPECT_DOUBLE_EQ(p->GetBins()->GetMese(1)->GetItem(5)->GetTcw(), 20);
}

// ---------------------------------------------------------------------------
// Loads in one bin (water source at 5 degrees: 10 kW and COP 4 at 35
// degrees, 9 kW and COP 3.2 at 45; on/off with Cd 0.1)

TEST_F(PdcCalcolo, OverloadedBinAlternateGivesNothingParallelFullCapacity)
{
    struct Caso {
        Funzionamento F;
        double carico, out, in, ta, CR;
    };
    const auto Par = Funzionamento::uePompaDiCaloreFunzionamentoParallelo;
    const auto Alt = Funzionamento::uePompaDiCaloreFunzionamentoAlternato;
    const Caso casi[] = {
        // 744 h x 10 kW = 7440 kWh at most.
        {Par, 10000, 7440, 7440 / 4.0, 744, 1},
        {Alt, 10000, 0, 0, 0, 0},
        // Half load: COP 4 x 0.5 / (0.1 + 0.45); the unit runs half the hours.
        {Par, 3720, 3720, 3720 * 0.55 / 2, 372, 0.5},
        {Alt, 3720, 3720, 3720 * 0.55 / 2, 372, 0.5},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        auto p = Nuova({ueServizioRiscaldamento});
        p->SetFunzionamento(c.F);
        p->SetWPn(50);
        Temperature(p, 5);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, c.carico);
        p->Calcola();
        const std::string nome = std::to_string(int(c.F)) + " " + std::to_string(c.carico);
        EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), c.out, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnin(), ueServizioRiscaldamento, 1), c.in, 1e-9) << nome;
        EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 1), c.ta, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnaux(), ueServizioRiscaldamento, 1), c.ta * 50 / 1000, 1e-9) << nome;
        EXPECT_NEAR(p->GetBins()->GetMese(1)->GetItem(5)->GetCR(), c.CR, 1e-12) << nome;
    }
}

TEST_F(PdcCalcolo, UndeliveredLoadStaysWithThePlant)
{
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRiscaldamento});
    p->SetFunzionamento(Funzionamento::uePompaDiCaloreFunzionamentoParallelo);
    Temperature(p, 5);
    Imposta(engine->Centrale->GetQgnout(), ueServizioRiscaldamento, 1, 10000);
    engine->Centrale->CalcolaGeneratori();
    EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), 7440, 1e-9);
    IUNIErrorPtr e = engine->Errore(-3);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->GetData(), 1);
    EXPECT_NEAR(e->GetValue(), 10000 - 7440, 1e-6);
}

TEST_F(PdcCalcolo, HeatingAuxiliariesRunWhileTheUnitRuns)
{
    // A ground-source unit with 600 W of auxiliaries; 10 kW at 35 degrees.
    struct Caso {
        const char *nome;
        Modulazione Mod;
        double CRmin, carico, ore;
    };
    const auto OnOff = Modulazione::uePompaDiCaloreModulazioneOnOff;
    const auto Mod = Modulazione::uePompaDiCaloreModulazioneModulante;
    const Caso casi[] = {
        {"on/off at half load", OnOff, 0, 3720, 372},
        {"on/off at a tenth", OnOff, 0, 744, 74.4},
        {"modulating above its minimum", Mod, 0.3, 3720, 744},
        {"modulating below its minimum", Mod, 0.3, 1116, 372},
        {"modulating to no minimum", Mod, 0, 744, 744},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        auto p = Nuova({ueServizioRiscaldamento}, Tipo::uePompaDiCaloreTerrenoAcqua);
        p->SetModulazione(c.Mod);
        p->SetCRmin(c.CRmin);
        p->SetWPn(600);
        Temperature(p, 5);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, c.carico);
        p->Calcola();
        EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), c.carico, 1e-9) << c.nome;
        EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 1), c.ore, 1e-9) << c.nome;
        EXPECT_NEAR(Q(p->GetQgnaux(), ueServizioRiscaldamento, 1), c.ore * 0.6, 1e-9) << c.nome;
    }

    // Heating and hot water of one on/off unit: the same auxiliaries per hour at full capacity.
    auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda}, Tipo::uePompaDiCaloreTerrenoAcqua);
    p->SetWPn(600);
    Temperature(p, 5);
    Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 3220);
    Imposta(p->GetQgnout(), ueServizioAcquaCalda, 1, 900);
    p->Calcola();
    EXPECT_NEAR(Q(p->GetQgnaux(), ueServizioRiscaldamento, 1), 3220 / 10.0 * 0.6, 1e-9);
    EXPECT_NEAR(Q(p->GetQgnaux(), ueServizioAcquaCalda, 1), 900 / 9.0 * 0.6, 1e-9);
}

TEST_F(PdcCalcolo, AHeatingTankTakesTheOutputAtFullCapacity)
{
    // A hundredth of the capacity: 74,4 kWh in January's 744 h at 10 kW and COP 4.
    const double cop = 4 * 0.01 / (0.1 + 0.9 * 0.01);
    struct Caso {
        const char *nome;
        TUNIServizi serbatoio;  // empty: none
        double in, COP;
        bool avviso;
    };
    const Caso casi[] = {
        {"no tank: an on/off unit cycles on the load", {}, 74.4 / cop, cop, true},
        {"a heating tank", {ueServizioRiscaldamento}, 74.4 / 4, 4, false},
        {"a hot-water tank only", {ueServizioAcquaCalda}, 74.4 / cop, cop, true},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        engine->Errors->Clear();
        engine->Centrale->GetAccumuli()->Clear();
        if (!c.serbatoio.Empty()) {
            IUNIAccumuloPtr s = engine->Centrale->GetAccumuli()->Add();
            s->SetServizi(c.serbatoio);
            s->SetTs(35);
        }
        auto p = Nuova({ueServizioRiscaldamento});
        Temperature(p, 5);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 74.4);
        p->Calcola();
        EXPECT_NEAR(Q(p->GetQgnin(), ueServizioRiscaldamento, 1), c.in, 1e-9) << c.nome;
        EXPECT_NEAR(p->GetBins()->GetMese(1)->GetItem(5)->GetCOP(), c.COP, 1e-12) << c.nome;
        // Either way the unit runs a hundredth of the hours.
        EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 1), 7.44, 1e-9) << c.nome;
        // A month below 1 is told, with its COP.
        ASSERT_EQ(engine->Conta(kErroreCOPMensileInferiore1), c.avviso ? 1 : 0) << c.nome;
        if (c.avviso) {
            const IUNIErrorPtr e = engine->Errore(kErroreCOPMensileInferiore1);
            EXPECT_EQ(e->GetData(), p->GetID());
            EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
            EXPECT_NEAR(e->GetValue(), cop, 1e-12);
        }
    }
}

TEST_F(PdcCalcolo, BinsBeyondTheDeclaredTemperaturesTakeTheNearestPointAndSaySo)
{
    // Declared: source -5 and 5, sink 35 and 45 degrees.
    struct Caso {
        double Tf, Th;
        double sorgente, sorgenteDichiarata;  // NaN: no warning
        double mandata, mandataDichiarata;
        double COPn;
    };
    const Caso casi[] = {
        {5, 35, kNaN, kNaN, kNaN, kNaN, 4},
        {0, 40, kNaN, kNaN, kNaN, kNaN, (120.0 / 308.15 + (75.0 + 128.0) / 2 / 318.15) / 2 * 313.15 / 40},
        {15, 35, 15, 5, kNaN, kNaN, 4},
        {0, 30, kNaN, kNaN, 30, 35, 120.0 / 35},
        {-10, 50, -10, -5, 50, 45, 1.5},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::to_string(c.Tf) + " / " + std::to_string(c.Th));
        engine->Errors->Clear();
        auto p = Nuova({ueServizioRiscaldamento});
        Temperature(p, c.Tf, c.Th);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 3000);
        p->Calcola();
        EXPECT_NEAR(p->GetBins()->GetMese(1)->GetItem(int(c.Tf))->GetCOPnh(), c.COPn, 1e-9);
        for (auto [codice, T, dichiarata] : {std::tuple{kErroreSorgenteFuoriDati, c.sorgente, c.sorgenteDichiarata},
                                              std::tuple{kErroreMandataFuoriDati, c.mandata, c.mandataDichiarata}}) {
            ASSERT_EQ(engine->Conta(codice), std::isnan(T) ? 0 : 1) << codice;
            if (std::isnan(T)) continue;
            const IUNIErrorPtr e = engine->Errore(codice);
            EXPECT_EQ(e->GetData(), p->GetID());
            EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelWarning);
            EXPECT_DOUBLE_EQ(e->GetValue(), T);
            EXPECT_DOUBLE_EQ(e->GetValueLim(), dichiarata);
        }
    }
}

TEST_F(PdcCalcolo, HotWaterTakesTheBinHoursFirst)
{
    struct Caso {
        int giorni;           // heating days of January
        double caricoH, caricoW;
        double tw, outW, th, outH, inH;
    };
    const Caso casi[] = {
        // 900 kWh at 9 kW: 100 h; heating gets 644 h, at half load.
        {31, 3220, 900, 100, 900, 644, 3220, 3220 * 0.55 / 2},
        // 15 heating days: heating is cut to 744 x 15 / 31 = 360 h.
        {15, 1800, 900, 100, 900, 360, 1800, 1800 * 0.55 / 2},
        // Hot water beyond the capacity takes the whole month; heating gets none.
        {31, 1000, 9000, 744, 6696, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        GiorniRiscaldamento({{1, c.giorni}});
        auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda});
        p->SetWPn(100);
        Temperature(p, 5);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, c.caricoH);
        Imposta(p->GetQgnout(), ueServizioAcquaCalda, 1, c.caricoW);
        p->Calcola();
        const std::string nome = std::to_string(c.giorni) + " " + std::to_string(c.caricoW);
        IUNIBinPtr bin = p->GetBins()->GetMese(1)->GetItem(5);
        EXPECT_NEAR(bin->Gettw(), c.tw, 1e-9) << nome;
        EXPECT_NEAR(Q(p->Getta(), ueServizioAcquaCalda, 1), c.tw, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnout(), ueServizioAcquaCalda, 1), c.outW, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnin(), ueServizioAcquaCalda, 1), c.outW / 3.2, 1e-9) << nome;
        EXPECT_NEAR(bin->Getth(), c.th, 1e-9) << nome;
        // An on/off unit runs the hours its output takes at 10 kW.
        EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 1), c.outH / 10, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), c.outH, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnin(), ueServizioRiscaldamento, 1), c.inH, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQgnaux(), ueServizioAcquaCalda, 1), c.tw * 0.1, 1e-9) << nome;
    }
}

TEST_F(PdcCalcolo, HotWaterSinkAboveItsCutOffLeavesTheHoursToHeating)
{
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda});
    p->SetTcutoffmaxw(44.5);  // 45 is not below 45
    Temperature(p, 5);
    Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 3720);
    Imposta(p->GetQgnout(), ueServizioAcquaCalda, 1, 900);
    p->Calcola();
    EXPECT_EQ(Q(p->GetQgnout(), ueServizioAcquaCalda, 1), 0);
    EXPECT_EQ(Q(p->Getta(), ueServizioAcquaCalda, 1), 0);
    EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 1), 3720 / 10.0, 1e-9);
    EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), 3720, 1e-9);
}

// ---------------------------------------------------------------------------
// Cut-offs and the stop temperature in the bins of March (2000 kWh of heating)

TEST_F(PdcBins, BinsOutsideTheCutOffsGetNoShare)
{
    // The share of bin 1 is 19 x t(1) over the month's degree-hours: 2.6126 %.
    const double senzaBin1 = 1947.7476366463611;
    struct Caso {
        double minh, maxh, out;
    };
    const Caso casi[] = {
        {-20, 0, 2000},
        {1.49, 0, 2000},      // bin 1 is above 0.99
        {1.5, 0, senzaBin1},  // and not above 1.0
        {2, 0, senzaBin1},
        {-20, 34.6, 2000},  // sink 35 below 35.1
        {-20, 34.5, 0},     // and not below 35.0
        {-20, 30, 0},
    };
    for (const Caso &c : casi) {
        auto p = Aria();
        p->SetTcutoffminh(c.minh);
        p->SetTcutoffmaxh(c.maxh);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 3, 2000);
        p->Calcola();
        EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 3), c.out, 1e-6) << c.minh << " " << c.maxh;
        if (c.out == senzaBin1) {
            EXPECT_EQ(p->GetBins()->GetMese(3)->GetItem(1)->GetQgnouth(), 0);
            EXPECT_GT(p->GetBins()->GetMese(3)->GetItem(1)->GetGH(), 0);  // its share counted, then lost
        }
    }
}

TEST_F(PdcBins, BinsAtOrAboveTheStopTemperatureGetNoHeating)
{
    auto p = Aria();
    p->SetToffh(7);
    Imposta(p->GetQgnout(), ueServizioRiscaldamento, 3, 2000);
    p->Calcola();
    IUNIBinCollectionPtr marzo = p->GetBins()->GetMese(3);
    for (int T = 7; T <= 9; ++T) {
        EXPECT_EQ(marzo->GetItem(T)->GetGH(), 0) << T;
        EXPECT_EQ(marzo->GetItem(T)->GetQgnouth(), 0) << T;
    }
    EXPECT_NEAR(marzo->GetItem(6)->GetGH(), kOreMarzo[5], 1e-9);
    // The colder bins take the whole load: 6 x t(1) of 6 t(1) + 5 t(2) + ... + 1 t(6).
    double GH = 0;
    for (int T = 1; T <= 6; ++T) GH += (7 - T) * kOreMarzo[T - 1];
    EXPECT_NEAR(marzo->GetItem(1)->GetQgnouth(), 2000 * 6 * kOreMarzo[0] / GH, 1e-9);
    EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRiscaldamento, 3), 2000, 1e-6);
    // The hours of the warm bins are not operating hours; in the others the
    // on/off unit runs the hours its share takes at the bin's capacity.
    double ore = 0;
    for (int T = 1; T <= 6; ++T) ore += marzo->GetItem(T)->GetQgnouth() / marzo->GetItem(T)->GetPmaxh();
    EXPECT_NEAR(Q(p->Getta(), ueServizioRiscaldamento, 3), ore, 1e-9);
}

TEST_F(PdcCalcolo, ZeroCapacityOrCOPWithLoadIsInvalidData)
{
    struct Caso {
        TUNIServizio Servizio;
        int Colonna;  // the cell of 5 degrees to 35 (heating) or 45 (hot water)
        double carico;
        const char *testo;  // nullptr: no error
        double Pn = 0, COP = 4, Tf = 5;
    };
    const char *cop = "Pompa di calore 5: coefficiente di prestazione nullo o negativo";
    const Caso casi[] = {
        {ueServizioRiscaldamento, 0, 0, nullptr},  // the capacity is never needed
        {ueServizioRiscaldamento, 0, 1000, "Pompa di calore 5: potenza nulla"},
        {ueServizioAcquaCalda, 1, 0, nullptr},
        {ueServizioAcquaCalda, 1, 1000, "Pompa di calore 5: potenza nulla"},
        // Heat for no input: no COP in the data.
        {ueServizioRiscaldamento, 0, 1000, cop, 10, 0},
        {ueServizioAcquaCalda, 1, 1000, cop, 9, 0},
        // A source as warm as the sink, beyond the declared data: the nearest declared point's COP.
        {ueServizioAcquaCalda, 1, 1000, nullptr, 9, 3.2, 45},
        {ueServizioAcquaCalda, 1, 0, nullptr, 9, 0},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        auto p = Nuova({c.Servizio});
        Cella(p->GetData(), 0, c.Colonna, c.Pn, c.COP);
        Temperature(p, c.Tf);
        Imposta(p->GetQgnout(), c.Servizio, 1, c.carico);
        try {
            p->Calcola();
            EXPECT_EQ(c.testo, nullptr) << "no exception, service " << int(c.Servizio) << " COP " << c.COP << " Tf " << c.Tf;
        } catch (const EUNIException &e) {
            ASSERT_NE(c.testo, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind(c.testo, 0), 0u) << e.what();
        }
    }
}

// ---------------------------------------------------------------------------
// Engine-driven recovered heat (COP factor 0.8 to 1, recoverable 1 to 3 kW)

TEST_F(PdcCalcolo, EngineHeatGoesToTheChosenServices)
{
    // 900 kWh of hot water: 100 h at full load, 3 kW x 100 h = 300 kWh; 3220
    // kWh of heating: 644 h at half load, 2 kW x 644 h = 1288 kWh; 1588 kWh in
    // all. 9000 kWh of hot water take the month: 3 kW x 744 h = 2232 kWh, and
    // no heating; the heat is still shared by the loads the plant assigned.
    struct Caso {
        TUNIServizi Recupero;
        double caricoW, h, w, recW, recH;
    };
    const TUNIServizi HW{ueServizioRiscaldamento, ueServizioAcquaCalda};
    const Caso casi[] = {
        {{}, 900, 0, 0, 300, 1288},
        {{ueServizioAcquaCalda}, 900, 0, 1588, 300, 1288},
        {{ueServizioRiscaldamento}, 900, 1588, 0, 300, 1288},
        {HW, 900, 3220 * 1588 / 4120.0, 900 * 1588 / 4120.0, 300, 1288},
        {HW, 9000, 3220 * 2232 / 12220.0, 9000 * 2232 / 12220.0, 2232, 0},
    };
    GiorniRiscaldamento({{1, 31}});
    for (const Caso &c : casi) {
        auto p = Nuova(HW);
        p->SetTipoMacchina(Macchina::uePompaDiCaloreCompressioneEndotermico);
        for (auto [cr, cd, P] : {std::tuple{0.0, 0.8, 1.0}, std::tuple{1.0, 1.0, 3.0}}) {
            IUNICRItemPtr i = p->GetCR()->Add();
            i->SetCR(cr);
            i->SetCd(cd);
            i->SetP(P);
        }
        p->SetRecuperoServizi(c.Recupero);
        Temperature(p, 5);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 3220);
        Imposta(p->GetQgnout(), ueServizioAcquaCalda, 1, c.caricoW);
        p->Calcola();
        const std::string nome = std::to_string(c.Recupero.Contains(ueServizioRiscaldamento)) +
                                 std::to_string(c.Recupero.Contains(ueServizioAcquaCalda)) + " " +
                                 std::to_string(c.caricoW);
        EXPECT_NEAR(Q(p->GetQrec(), ueServizioRiscaldamento, 1), c.h, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQrec(), ueServizioAcquaCalda, 1), c.w, 1e-9) << nome;
        // COP 4 x 0.9 at half load.
        EXPECT_NEAR(Q(p->GetQgnin(), ueServizioRiscaldamento, 1), c.recH > 0 ? 3220 / 3.6 : 0, 1e-9) << nome;
        IUNIBinPtr bin = p->GetBins()->GetMese(1)->GetItem(5);
        EXPECT_NEAR(bin->GetQrecw(), c.recW, 1e-9) << nome;
        EXPECT_NEAR(bin->GetQrech(), c.recH, 1e-9) << nome;
    }
}

// ---------------------------------------------------------------------------
// Seasonal factor and renewable energy: a modulating water heat pump heating
// January (2000 kWh at COP 4), February (1000 kWh at COP 1.5: source -5,
// sink 45) and December (400 kWh at COP 3.2: sink 45). SPF = 3400 / 1291.67.

class PdcRinnovabile : public PdcCalcolo {
protected:
    std::shared_ptr<TUNIPompaDiCalore> Calcolata()
    {
        GiorniRiscaldamento({{1, 31}, {2, 28}, {12, 31}});
        auto p = Nuova({ueServizioRiscaldamento});
        p->SetModulazione(Modulazione::uePompaDiCaloreModulazioneModulante);
        Temperature(p, 5);
        p->GetTf()->SetValue(2, -5);
        engine->Centrale->GetDistribuzioneRiscaldamento()->GetTf()->SetValue(2, 45);
        engine->Centrale->GetDistribuzioneRiscaldamento()->GetTf()->SetValue(12, 45);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 2000);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 2, 1000);
        Imposta(p->GetQgnout(), ueServizioRiscaldamento, 12, 400);
        p->Calcola();
        return p;
    }
};

TEST_F(PdcRinnovabile, RenewableShareByMonthWithTheDeficitsSpread)
{
    struct Caso {
        double etael;
        bool correzione;
        double gen, feb, dic;
    };
    const Caso casi[] = {
        // No correction: out - in in every month.
        {0.5, false, 1500, 1000 - 1000 / 1.5, 275},
        // Correction 0.5: nets 1000, -333.33, 150; February's deficit in two
        // halves leaves December at -16.67, which January then takes.
        {0.5, true, 3400 - (500 + 1000 / 1.5 + 125) / 0.5, 0, 0},
        // Correction 0.45: the same in two passes, ending at 3400 - 1291.67 / 0.45.
        {0.45, true, 3400 - (500 + 1000 / 1.5 + 125) / 0.45, 0, 0},
        // SPF 2.632 at or below 1.15 / 0.43 = 2.674: none at all.
        {0.43, false, 0, 0, 0},
        {0.43, true, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        engine->etael = c.etael;
        engine->CorrezioneEres = c.correzione;
        auto p = Calcolata();
        const std::string nome = std::to_string(c.etael) + (c.correzione ? " corrected" : "");
        EXPECT_NEAR(p->GetSPF(), 3400 / (500 + 1000 / 1.5 + 125), 1e-12) << nome;
        EXPECT_NEAR(Q(p->GetQpren(), ueServizioRiscaldamento, 1), c.gen, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQpren(), ueServizioRiscaldamento, 2), c.feb, 1e-9) << nome;
        EXPECT_NEAR(Q(p->GetQpren(), ueServizioRiscaldamento, 12), c.dic, 1e-9) << nome;
        for (int m = 3; m <= 11; ++m) EXPECT_EQ(Q(p->GetQpren(), ueServizioRiscaldamento, m), 0) << nome;
    }
}

TEST_F(PdcCalcolo, RenewableShareSplitsBetweenTheServices)
{
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda});
    Temperature(p, 5);
    Imposta(p->GetQgnout(), ueServizioRiscaldamento, 1, 3220);
    Imposta(p->GetQgnout(), ueServizioAcquaCalda, 1, 900);
    p->Calcola();
    // Inputs 885.5 and 281.25: SPF 4120 / 1166.75, above 1.15 / 0.4.
    const double net = 4120 - 1166.75;
    EXPECT_NEAR(p->GetSPF(), 4120 / 1166.75, 1e-12);
    EXPECT_NEAR(Q(p->GetQpren(), ueServizioRiscaldamento, 1), 3220 * net / 4120, 1e-9);
    EXPECT_NEAR(Q(p->GetQpren(), ueServizioAcquaCalda, 1), 900 * net / 4120, 1e-9);
}

TEST_F(PdcCalcolo, AYearWithoutInputHasNoFactorAndNoRenewableEnergy)
{
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRiscaldamento, ueServizioAcquaCalda});
    Temperature(p, 5);
    p->Calcola();
    EXPECT_TRUE(std::isnan(p->GetSPF()));
    for (int m = 1; m <= 12; ++m)
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
            EXPECT_EQ(Q(p->GetQpren(), s, m), 0) << m;
            EXPECT_EQ(Q(p->GetQgnin(), s, m), 0) << m;
        }
}

TEST_F(PdcCalcolo, ACoolingOnlyHeatPumpStillCools)
{
    // Water to water at its rating point (chilled water 7, condenser water
    // 30 degrees) and full load in July: EER 3, eta1 1.
    GiorniRiscaldamento({{1, 31}});
    auto p = Nuova({ueServizioRaffrescamento});
    p->SetPnc(10);
    p->SetEER1(3);
    p->SetEER2(3);
    p->SetEER3(3);
    p->SetEER4(3);
    p->SetTwin(30);
    p->SetTwout(7);
    engine->Centrale->GetPeriodoRaffrescaldamento()->SetGiorniMese(7, 31);
    Imposta(p->GetQgnout(), ueServizioRaffrescamento, 7, 7440);
    p->Calcola();
    EXPECT_NEAR(Q(p->GetQgnout(), ueServizioRaffrescamento, 7), 7440, 1e-9);
    EXPECT_NEAR(Q(p->GetQgnin(), ueServizioRaffrescamento, 7), 7440 / 3.0, 1e-9);
    EXPECT_EQ(p->GetBins()->GetMese(1)->GetCount(), 0);
}

// ---------------------------------------------------------------------------
// A second calculation

TEST_F(PdcBins, ASecondCalculationGivesTheSameResults)
{
    engine->Te->SetValue(1, 2);
    engine->Irradiazione->SetValue(1, 1);
    GiorniRiscaldamento({{1, 31}, {3, 31}});
    auto p = Aria({ueServizioRiscaldamento, ueServizioAcquaCalda});
    p->SetTipoMacchina(Macchina::uePompaDiCaloreCompressioneEndotermico);
    IUNICRItemPtr i = p->GetCR()->Add();
    i->SetCR(1);
    i->SetCd(1);
    i->SetP(2);
    p->SetRecuperoServizi({ueServizioAcquaCalda});
    for (int m = 1; m <= 12; ++m) engine->Centrale->GetDistribuzioneAcquaCalda()->GetTf()->SetValue(m, 45);
    auto centrale = engine->Centrale;
    Imposta(centrale->GetQgnout(), ueServizioRiscaldamento, 1, 3000);
    Imposta(centrale->GetQgnout(), ueServizioRiscaldamento, 3, 2000);
    for (int m = 1; m <= 12; ++m) Imposta(centrale->GetQgnout(), ueServizioAcquaCalda, m, 300);

    centrale->CalcolaGeneratori();
    const std::string prima = Xml(p);
    const double SPF = p->GetSPF();
    ASSERT_GT(Q(p->GetQgnout(), ueServizioRiscaldamento, 1), 0);
    ASSERT_GT(Q(p->GetQrec(), ueServizioAcquaCalda, 1), 0);
    TUNIMonthValues rec = p->GetQrec()->GetServizio(ueServizioAcquaCalda)->GetValues();

    centrale->CalcolaGeneratori();
    EXPECT_EQ(Xml(p), prima);
    EXPECT_EQ(p->GetSPF(), SPF);
    EXPECT_EQ(p->GetQrec()->GetServizio(ueServizioAcquaCalda)->GetValues(), rec);
    EXPECT_EQ(p->GetBins()->GetMese(3)->GetCount(), 9);
}

} // namespace

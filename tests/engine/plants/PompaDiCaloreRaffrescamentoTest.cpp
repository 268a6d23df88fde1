// The heat pump as a chiller: the EER at the month's load factor, the
// temperature correction eta1 by kind and load level, the cycling factor of
// engine-driven and absorption machines, and the monthly loop from the
// plant's cooling load to input and auxiliary energy.
//
// Unless a test says otherwise: a water-to-water heat pump (ID 5) alone in
// plant 1, serving cooling only, Pnc 10 kW, EER 3, 3.5, 4 and 4.4 at 100,
// 75, 50 and 25 % load, chilled water 7 degC and condenser water 30 degC
// (its rating point), auxiliaries 200 W; July has 31 cooling days (744 h)
// and 35 degC outdoors; the data folder is empty, so the water-to-air
// tables are missing until a test installs them.

#include "GeneratoriProva.h"

#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/plants/TabelleGeneratori.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

using enum TUNIServizio;
using Tipo = TUNIPompaDiCaloreTipo;
using Macchina = TUNIPompaDiCaloreTipoMacchina;
using Mod = TUNIPompaDiCaloreModulazione;
using enum TUNITabellaGeneratori;

constexpr int kLuglio = 7, kAgosto = 8, kGiugno = 6;
// Indoor humidity whose wet bulb at 26 degC and sea level the search gives as 19 degC
// (18.98 degC, within the search's tolerance).
constexpr double kURi19 = 0.51;

// The heat pump with its cooling loop reachable from the tests.
class TPompaRaffrescamento : public TUNIPompaDiCalore {
    KELVO_PERSISTENT(TPompaRaffrescamento, TUNIPompaDiCalore)
public:
    static std::string ItemName() { return "PompaRaffrescamentoProva"; }
    explicit TPompaRaffrescamento(IXMLPersistent *C = nullptr) : TUNIPompaDiCalore(C) {}
    using TUNIPompaDiCalore::CalcolaRaffrescamento;
};
KELVO_PROPERTIES_INLINE(TPompaRaffrescamento) {}

// The generators' engine with the indoor humidity and the site's altitude.
class TEngineRaffrescamento : public TEngineGeneratori {
    KELVO_PERSISTENT(TEngineRaffrescamento, TEngineGeneratori)
public:
    explicit TEngineRaffrescamento(IXMLPersistent *AOwner = nullptr) : TEngineGeneratori(AOwner) {}
    double GetURi() const override { return URi; }
    double GetAltitude() const override { return Altitude; }
    double URi = kURi19, Altitude = 0;
};
KELVO_PROPERTIES_INLINE(TEngineRaffrescamento) {}

void RegistraPompa()
{
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterGeneratori();
        ItemClassRegistry().RegisterClass(ClassOf<TPompaRaffrescamento>());
    });
}

// A water-to-air table for every load level: 1 at wet bulb 19 and condenser
// water 30, +0.02 per degree of wet bulb, -0.03 per degree of condenser
// water, 0.1 less at each lower load level.
void InstallaTabelleAcquaAria()
{
    const double bu[] = {16, 18, 19, 20, 22}, tc[] = {18, 22, 26, 30, 32};
    const TUNITabellaGeneratori nomi[] = {uetgEta1AcquaAria100, uetgEta1AcquaAria75, uetgEta1AcquaAria50,
                                          uetgEta1AcquaAria25};
    for (int k = 0; k < 4; ++k) {
        std::vector<double> v;
        for (double r : bu)
            for (double c : tc) v.push_back(1 + 0.02 * (r - 19) - 0.03 * (c - 30) - 0.1 * k);
        ImpostaTabellaGeneratori(nomi[k], v);
    }
}

class PompaDiCaloreRaffrescamento : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegistraPompa();
        FCartella = std::filesystem::temp_directory_path() /
                    ("kelvo-pdcfreddo-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FCartella);
        FPrima = GetDataFolder();
        SetDataFolder(FCartella.string());
        RileggiTabelleGeneratori();

        engine = std::make_shared<TEngineRaffrescamento>();
        engine->Centrale = engine->NuovaCentrale(1, {ueServizioRiscaldamento});
        for (int m = 1; m <= 12; ++m) engine->Te->SetValue(m, 35);
        pdc = engine->Generatore<TPompaRaffrescamento>("PompaRaffrescamentoProva", {ueServizioRaffrescamento});
        Configura(Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAcqua);
        pdc->SetPnc(10);
        pdc->SetEER1(3);
        pdc->SetEER2(3.5);
        pdc->SetEER3(4);
        pdc->SetEER4(4.4);
        pdc->SetTwin(30);
        pdc->SetTwout(7);
        pdc->SetWPn(200);
        Giorni(kLuglio, 31);
    }
    void TearDown() override
    {
        SetDataFolder(FPrima);
        RileggiTabelleGeneratori();
        std::filesystem::remove_all(FCartella);
    }

    // The kind also puts eta2 .. eta7 at 1.
    void Configura(Macchina M, Tipo T, Mod Modulazione = Mod::uePompaDiCaloreModulazioneOnOff)
    {
        pdc->SetTipoMacchina(M);
        pdc->SetTipo(T);
        pdc->SetModulazione(Modulazione);
    }
    void Giorni(int Mese, int N) { engine->Centrale->GetPeriodoRaffrescaldamento()->SetGiorniMese(Mese, N); }
    void Carico(int Mese, double Q) { Imposta(pdc->GetQgnout(), ueServizioRaffrescamento, Mese, Q); }
    double Out(int Mese) const { return Valore(pdc->GetQgnout(), ueServizioRaffrescamento, Mese); }
    double In(int Mese) const { return Valore(pdc->GetQgnin(), ueServizioRaffrescamento, Mese); }
    double Aux(int Mese) const { return Valore(pdc->GetQgnaux(), ueServizioRaffrescamento, Mese); }
    double Ore(int Mese) const { return Valore(pdc->Getta(), ueServizioRaffrescamento, Mese); }
    // eta1 of July at the load factor.
    double Eta1(double FC)
    {
        pdc->CalcolaCorrezioniRaffrescamento(kLuglio, FC);
        return pdc->Geteta1()->GetValue(kLuglio);
    }

    std::filesystem::path FCartella;
    std::string FPrima;
    std::shared_ptr<TEngineRaffrescamento> engine;
    std::shared_ptr<TPompaRaffrescamento> pdc;
};

// ---------------------------------------------------------------------------
// EER by load factor

TEST_F(PompaDiCaloreRaffrescamento, ElectricEERFollowsThePointsOfTheDeliveryKind)
{
    const struct {
        Tipo T;
        double FC, EER;
    } casi[] = {
        // Between the declared points: at 0.6, EER3 + 0.4 x (EER2 - EER3).
        {Tipo::uePompaDiCaloreAriaAria, 0.6, 3.8},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0.6, 3.8},
        {Tipo::uePompaDiCaloreAriaAria, 0.875, 3.25},
        {Tipo::uePompaDiCaloreAriaAria, 1, 3},
        {Tipo::uePompaDiCaloreAriaAria, 1.2, 3},
        {Tipo::uePompaDiCaloreAriaAria, 0.75, 3.5},
        {Tipo::uePompaDiCaloreAriaAria, 0.25, 4.4},
        // Below 25 % the fractions of EER4 differ between air and water delivery.
        {Tipo::uePompaDiCaloreAriaAria, 0.12, 0.778 * 4.4},
        {Tipo::uePompaDiCaloreAcquaAria, 0.12, 0.778 * 4.4},
        {Tipo::uePompaDiCaloreTerrenoAria, 0.12, 0.778 * 4.4},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0.12, 0.898 * 4.4},
        {Tipo::uePompaDiCaloreAriaAcqua, 0.12, 0.898 * 4.4},
        {Tipo::uePompaDiCaloreTerrenoAcqua, 0.12, 0.898 * 4.4},
        {Tipo::uePompaDiCaloreAriaAria, 0.2, 0.94 * 4.4},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0.2, 0.95 * 4.4},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0.03, (0.46 + 0.25 / 3) * 4.4},
        {Tipo::uePompaDiCaloreAriaAria, 0.01, 0.14 * 4.4},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0.01, 0.29 * 4.4},
        {Tipo::uePompaDiCaloreAriaAria, 0.005, 0.07 * 4.4},
        {Tipo::uePompaDiCaloreAriaAria, 0, 0},
        {Tipo::uePompaDiCaloreAcquaAcqua, 0, 0},
    };
    for (const auto &c : casi) {
        pdc->SetTipo(c.T);
        EXPECT_NEAR(pdc->GetEERCarico(c.FC), c.EER, 1e-9) << int(c.T) << " FC " << c.FC;
    }
}

TEST_F(PompaDiCaloreRaffrescamento, EngineDrivenAndAbsorptionEERIsTheTabledFactorOfEER1)
{
    pdc->SetEER1(1.2);
    const struct {
        Macchina M;
        Mod Modulazione;
        double FC, EER;
    } casi[] = {
        {Macchina::uePompaDiCaloreAssorbimento, Mod::uePompaDiCaloreModulazioneOnOff, 0.25, 0.805 * 1.2},
        {Macchina::uePompaDiCaloreCompressioneEndotermico, Mod::uePompaDiCaloreModulazioneOnOff, 0.25, 0.805 * 1.2},
        {Macchina::uePompaDiCaloreAssorbimento, Mod::uePompaDiCaloreModulazioneModulante, 0.25, 0.845 * 1.2},
        {Macchina::uePompaDiCaloreAssorbimento, Mod::uePompaDiCaloreModulazioneOnOff, 1, 1.2},
        // The declared EER2 .. EER4 play no part.
        {Macchina::uePompaDiCaloreAssorbimento, Mod::uePompaDiCaloreModulazioneOnOff, 0.5, 0.92 * 1.2},
    };
    for (const auto &c : casi) {
        Configura(c.M, Tipo::uePompaDiCaloreAriaAcqua, c.Modulazione);
        EXPECT_NEAR(pdc->GetEERCarico(c.FC), c.EER, 1e-9) << int(c.M) << " FC " << c.FC;
    }
}

// ---------------------------------------------------------------------------
// eta1 and Cdc

TEST_F(PompaDiCaloreRaffrescamento, Eta1IsOneAtEachKindsRatingPointAtFullLoad)
{
    InstallaTabelleAcquaAria();
    const struct {
        Macchina M;
        Tipo T;
    } casi[] = {
        // Wet bulb 19 with outdoor air 35.
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAria},
        // Chilled water 7 with outdoor air 35.
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAcqua},
        {Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua},
        {Macchina::uePompaDiCaloreCompressioneEndotermico, Tipo::uePompaDiCaloreAriaAcqua},
        // Chilled water 7 with condenser water 30.
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAcqua},
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreTerrenoAcqua},
        {Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAcquaAcqua},
        // Wet bulb 19 with condenser water 30 (the installed tables).
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAria},
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreTerrenoAria},
    };
    for (const auto &c : casi) {
        Configura(c.M, c.T);
        EXPECT_NEAR(Eta1(1), 1, 1e-9) << int(c.M) << "/" << int(c.T);
        EXPECT_NEAR(pdc->GetCdc()->GetValue(kLuglio), 1, 1e-9) << int(c.M) << "/" << int(c.T);
    }
    EXPECT_EQ(engine->Conta(kErroreTabellaEta1Mancante), 0);
}

TEST_F(PompaDiCaloreRaffrescamento, TemperaturesOutsideATableTakeItsEdgeValues)
{
    const struct {
        Macchina M;
        Tipo T;
        double Te, Twin, Twout, URi, eta1;
    } casi[] = {
        // Chilled water above 10 and condenser water above 32; then below 4 and 18.
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAcqua, 35, 40, 12, 0.5, 1.003},
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAcqua, 35, 10, 2, 0.5, 1.351},
        // Outdoor air above 45 and below 15.
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAcqua, 50, 0, 5, 0.5, 0.722},
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAcqua, 10, 0, 5, 0.5, 1.684},
        // Saturated room air (wet bulb 26, above 22) and very dry air (below 16).
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAria, 12, 0, 0, 1.0, 1.834},
        {Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAria, 50, 0, 0, 0.1, 0.685},
        // The absorption table: hot outdoor air with cold chilled water, then the mildest corner.
        {Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua, 50, 0, 2, 0.5, 0},
        {Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua, -5, 0, 10, 0.5, 1.03},
    };
    for (const auto &c : casi) {
        Configura(c.M, c.T);
        engine->Te->SetValue(kLuglio, c.Te);
        engine->URi = c.URi;
        pdc->SetTwin(c.Twin);
        pdc->SetTwout(c.Twout);
        EXPECT_NEAR(Eta1(1), c.eta1, 1e-9) << int(c.M) << "/" << int(c.T) << " Te " << c.Te;
    }
}

TEST_F(PompaDiCaloreRaffrescamento, Eta1BetweenLoadLevelsIsLinearInTheLoad)
{
    // At 7/30 the levels give 1, 0.948, 0.845 and 0.75.
    const struct {
        double FC, eta1;
    } casi[] = {
        {0.9, 0.948 + 0.6 * 0.052}, {0.75, 0.948}, {0.6, 0.845 + 0.4 * 0.103}, {0.5, 0.845},
        {0.3, 0.75 + 0.2 * 0.095},  {0.25, 0.75},  {0.1, 0.75},              {1.3, 1},
        {-0.2, 0.75},
    };
    for (const auto &c : casi) EXPECT_NEAR(Eta1(c.FC), c.eta1, 1e-9) << c.FC;

    // Inside a table both temperatures are interpolated: chilled water 6.5, condenser water 28.
    pdc->SetTwout(6.5);
    pdc->SetTwin(28);
    EXPECT_NEAR(Eta1(1), (1.0465 + 1.062) / 2, 1e-9);
    EXPECT_NEAR(pdc->GetCdc()->GetValue(kLuglio), 1, 1e-12);
}

TEST_F(PompaDiCaloreRaffrescamento, AbsorptionAirToWaterInterpolatesItsTableWithoutACyclingFactor)
{
    Configura(Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua);
    // Outdoor air 37.5 between the rows 35 and 40, chilled water 6 between 5 and 7.
    engine->Te->SetValue(kLuglio, 37.5);
    pdc->SetTwout(6);
    EXPECT_NEAR(Eta1(1), (0.935 + 0.44) / 2, 1e-9);
    // The part load is in the EER: the cycling factor stays 1 at every load.
    for (Mod m : {Mod::uePompaDiCaloreModulazioneOnOff, Mod::uePompaDiCaloreModulazioneModulante})
        for (double FC : {0.0, 0.05, 0.25, 0.65, 1.0, 1.5}) {
            pdc->SetModulazione(m);
            pdc->CalcolaCorrezioniRaffrescamento(kLuglio, FC);
            EXPECT_EQ(pdc->GetCdc()->GetValue(kLuglio), 1) << int(m) << " FC " << FC;
        }
}

TEST_F(PompaDiCaloreRaffrescamento, AirDeliveryWetBulbIsTakenAtTheSitesPressure)
{
    // At 1000 m the pressure is 898.7456 hPa; with 50 % humidity the wet bulb
    // lies between the rows 18 and 19 of the air-to-air table (0.979 and 1 at 35 degC).
    Configura(Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAriaAria);
    engine->URi = 0.5;
    engine->Altitude = 1000;
    const double bu = TemperaturaBulboUmido(26, 898.7456042735, 0.5);
    ASSERT_GT(bu, 18);
    ASSERT_LT(bu, 19);
    ASSERT_GT(std::fabs(bu - TemperaturaBulboUmido(26, 1013.25, 0.5)), 0.1) << "the altitude must matter here";
    EXPECT_NEAR(Eta1(1), 0.979 + (bu - 18) * 0.021, 1e-6);
}

TEST_F(PompaDiCaloreRaffrescamento, AMissingWaterToAirTableRecordsTheErrorAndTakesOne)
{
    for (Tipo T : {Tipo::uePompaDiCaloreAcquaAria, Tipo::uePompaDiCaloreTerrenoAria}) {
        engine->Errors->Clear();
        Configura(Macchina::uePompaDiCaloreCompressioneElettrico, T);
        EXPECT_DOUBLE_EQ(Eta1(0.6), 1) << int(T);
        ASSERT_EQ(engine->Conta(kErroreTabellaEta1Mancante), 1) << int(T);
        IUNIErrorPtr e = engine->Errore(kErroreTabellaEta1Mancante);
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
        EXPECT_EQ(e->GetData(), 5);
    }
    // One table of the four missing is as good as none.
    engine->Errors->Clear();
    const std::vector<double> v(25, 0.9);
    ImpostaTabellaGeneratori(uetgEta1AcquaAria100, v);
    EXPECT_DOUBLE_EQ(Eta1(0.9), 1);
    EXPECT_EQ(engine->Conta(kErroreTabellaEta1Mancante), 1);
}

TEST_F(PompaDiCaloreRaffrescamento, AnInstalledWaterToAirTableIsReadByWetBulbAndCondenserWater)
{
    InstallaTabelleAcquaAria();
    Configura(Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAria);
    pdc->SetTwin(26);
    // Saturated room air: the wet bulb row 22; at 60 % load between 0.98 (50 %) and 1.08 (75 %).
    engine->URi = 1.0;
    EXPECT_NEAR(Eta1(0.6), 1.02, 1e-9);
    // Dry room air: the row 16, 0.86 and 0.96.
    engine->URi = 0.1;
    EXPECT_NEAR(Eta1(0.6), 0.90, 1e-9);
    EXPECT_EQ(engine->Conta(kErroreTabellaEta1Mancante), 0);
}

// ---------------------------------------------------------------------------
// The monthly loop

TEST_F(PompaDiCaloreRaffrescamento, MonthlyLoopFromTheLoadToInputAndAuxiliaries)
{
    Giorni(kAgosto, 31);
    Giorni(kGiugno, 30);
    // July: 4464 kWh over 744 h of 10 kW is a load factor of 0.6. August asks
    // more than the machine gives in its hours.
    Carico(kLuglio, 4464);
    Carico(kAgosto, 20000);
    // What an earlier calculation left in June goes.
    for (const IUNIDoubleCollectionPtr &s : {pdc->GetFC(), pdc->GetEER(), pdc->Geteta1(), pdc->GetCdc(),
                                             pdc->Getetamm()})
        s->SetValue(kGiugno, 9);
    Imposta(pdc->GetQgnin(), ueServizioRaffrescamento, kGiugno, 9);
    Imposta(pdc->GetQgnaux(), ueServizioRaffrescamento, kGiugno, 9);
    Imposta(pdc->Getta(), ueServizioRaffrescamento, kGiugno, 9);

    pdc->CalcolaRaffrescamento();

    EXPECT_DOUBLE_EQ(Ore(kLuglio), 744);
    EXPECT_NEAR(pdc->GetFC()->GetValue(kLuglio), 0.6, 1e-12);
    EXPECT_NEAR(pdc->GetEER()->GetValue(kLuglio), 3.8, 1e-12);
    EXPECT_NEAR(pdc->Geteta1()->GetValue(kLuglio), 0.8862, 1e-12);
    EXPECT_DOUBLE_EQ(pdc->GetCdc()->GetValue(kLuglio), 1);
    EXPECT_NEAR(pdc->Getetamm()->GetValue(kLuglio), 3.8 * 0.8862, 1e-12);
    EXPECT_NEAR(Out(kLuglio), 4464, 1e-9);
    EXPECT_NEAR(In(kLuglio), 4464 / (3.8 * 0.8862), 1e-9);
    EXPECT_NEAR(Aux(kLuglio), 0.6 * 744 * 0.2, 1e-9);

    // August is cut to 10 kW over its hours; the rest stays with the plant.
    EXPECT_DOUBLE_EQ(pdc->GetFC()->GetValue(kAgosto), 1);
    EXPECT_NEAR(Out(kAgosto), 7440, 1e-9);
    EXPECT_NEAR(pdc->Getetamm()->GetValue(kAgosto), 3, 1e-12);
    EXPECT_NEAR(In(kAgosto), 2480, 1e-9);
    EXPECT_NEAR(Aux(kAgosto), 148.8, 1e-9);

    // June has cooling days but no load.
    for (const IUNIDoubleCollectionPtr &s : {pdc->GetFC(), pdc->GetEER(), pdc->Geteta1(), pdc->GetCdc(),
                                             pdc->Getetamm()})
        EXPECT_EQ(s->GetValue(kGiugno), 0);
    EXPECT_EQ(Ore(kGiugno), 0);
    EXPECT_EQ(In(kGiugno), 0);
    EXPECT_EQ(Aux(kGiugno), 0);

    EXPECT_NEAR(pdc->Getetams(), (4464 + 7440) / (4464 / (3.8 * 0.8862) + 2480), 1e-12);
}

TEST_F(PompaDiCaloreRaffrescamento, TheChosenCoefficientsMultiplyTheMonthlyEfficiency)
{
    // Water delivery: eta2 index 3 is 1.01, eta5 index 1 of a water-to-water unit is 1.047.
    pdc->Seteta2(3);
    pdc->Seteta5(1);
    Carico(kLuglio, 7440);
    pdc->CalcolaRaffrescamento();
    EXPECT_NEAR(pdc->Getetamm()->GetValue(kLuglio), 3 * 1.01 * 1.047, 1e-12);
    EXPECT_NEAR(In(kLuglio), 7440 / (3 * 1.01 * 1.047), 1e-9);
}

TEST_F(PompaDiCaloreRaffrescamento, EngineDrivenAndAbsorptionMonthsTakeThePartLoadOnce)
{
    // Air-to-water machines at their rating temperatures (eta1 1), EER1 1.2,
    // 7440 kWh at full load in July: the efficiency is EER1 times the tabled
    // factor of the load, once.
    const struct {
        double FC, fattore;
    } casi[] = {{1, 1}, {0.5, 0.92}, {0.25, 0.805}, {0.1, 0.68}, {0.05, 0.68}};
    for (Macchina M : {Macchina::uePompaDiCaloreAssorbimento, Macchina::uePompaDiCaloreCompressioneEndotermico})
        for (const auto &c : casi) {
            Configura(M, Tipo::uePompaDiCaloreAriaAcqua);
            pdc->SetEER1(1.2);
            Carico(kLuglio, 7440 * c.FC);
            pdc->CalcolaRaffrescamento();
            const std::string nome = std::to_string(int(M)) + " FC " + std::to_string(c.FC);
            EXPECT_NEAR(pdc->GetFC()->GetValue(kLuglio), c.FC, 1e-12) << nome;
            EXPECT_NEAR(pdc->Getetamm()->GetValue(kLuglio), 1.2 * c.fattore, 1e-12) << nome;
            EXPECT_NEAR(In(kLuglio), 7440 * c.FC / (1.2 * c.fattore), 1e-9) << nome;
        }
}

TEST_F(PompaDiCaloreRaffrescamento, HotWaterHoursComeOffTheCoolingHours)
{
    engine->Errors->Clear();
    pdc->SetServizi({ueServizioAcquaCalda, ueServizioRaffrescamento});
    Giorni(kAgosto, 31);
    // July: 144 h of hot water leave 600 h; 3000 kWh is half load (EER3 4, eta1 0.845).
    Imposta(pdc->Getta(), ueServizioAcquaCalda, kLuglio, 144);
    Carico(kLuglio, 3000);
    // August: hot water takes more hours than the cooling period has.
    Imposta(pdc->Getta(), ueServizioAcquaCalda, kAgosto, 800);
    Carico(kAgosto, 3000);

    pdc->CalcolaRaffrescamento();

    EXPECT_DOUBLE_EQ(Ore(kLuglio), 600);
    EXPECT_NEAR(pdc->GetFC()->GetValue(kLuglio), 0.5, 1e-12);
    EXPECT_NEAR(In(kLuglio), 3000 / (4 * 0.845), 1e-9);
    EXPECT_NEAR(Aux(kLuglio), 0.5 * 600 * 0.2, 1e-9);
    // No cooling in August: the load goes back to the plant.
    EXPECT_EQ(Ore(kAgosto), 0);
    EXPECT_EQ(pdc->GetFC()->GetValue(kAgosto), 0);
    EXPECT_EQ(Out(kAgosto), 0);
    EXPECT_EQ(In(kAgosto), 0);
    EXPECT_EQ(Aux(kAgosto), 0);
    // The hot-water hours are the heating calculation's and stay as they were.
    EXPECT_DOUBLE_EQ(Valore(pdc->Getta(), ueServizioAcquaCalda, kAgosto), 800);
    EXPECT_EQ(engine->Errors->GetCount(), 0);
}

TEST_F(PompaDiCaloreRaffrescamento, ALoadOutsideTheCoolingPeriodOrWithoutCapacityIsHandedBack)
{
    Carico(kGiugno, 500);
    pdc->CalcolaRaffrescamento();
    EXPECT_EQ(Out(kGiugno), 0);
    EXPECT_EQ(In(kGiugno), 0);
    EXPECT_EQ(pdc->GetFC()->GetValue(kGiugno), 0);

    // Without a cooling capacity the machine neither cools nor runs its auxiliaries.
    pdc->SetPnc(0);
    Carico(kLuglio, 500);
    pdc->CalcolaRaffrescamento();
    EXPECT_EQ(Out(kLuglio), 0);
    EXPECT_EQ(In(kLuglio), 0);
    EXPECT_EQ(Aux(kLuglio), 0);
}

TEST_F(PompaDiCaloreRaffrescamento, ANilEfficiencyIsRecordedAndTheMonthCoolsNothing)
{
    const struct {
        const char *Caso;
        Macchina M;
        Tipo T;
        double Te, Twout, EER1;
    } casi[] = {
        // Absorption beyond its table: outdoor air 45 with chilled water 3 gives eta1 0.
        {"assorbimento", Macchina::uePompaDiCaloreAssorbimento, Tipo::uePompaDiCaloreAriaAcqua, 45, 3, 1.2},
        // An electric machine without its EER.
        {"EER mancante", Macchina::uePompaDiCaloreCompressioneElettrico, Tipo::uePompaDiCaloreAcquaAcqua, 35, 7, 0},
    };
    for (const auto &c : casi) {
        engine->Errors->Clear();
        Configura(c.M, c.T);
        engine->Te->SetValue(kLuglio, c.Te);
        pdc->SetTwout(c.Twout);
        pdc->SetEER1(c.EER1);
        Carico(kLuglio, 20000);
        pdc->CalcolaRaffrescamento();
        EXPECT_EQ(pdc->Getetamm()->GetValue(kLuglio), 0) << c.Caso;
        EXPECT_EQ(Out(kLuglio), 0) << c.Caso;
        EXPECT_EQ(In(kLuglio), 0) << c.Caso;
        EXPECT_EQ(Aux(kLuglio), 0) << c.Caso;
        ASSERT_EQ(engine->Conta(kErroreRendimentoRaffrescamentoNullo), 1) << c.Caso;
        IUNIErrorPtr e = engine->Errore(kErroreRendimentoRaffrescamentoNullo);
        EXPECT_EQ(e->GetLevel(), TUNIErrorLevel::ueErrorLevelCritical);
        EXPECT_EQ(e->GetData(), 5);
        for (int m = 1; m <= 12; ++m) EXPECT_TRUE(std::isfinite(In(m))) << c.Caso << " " << m;
    }
}

TEST_F(PompaDiCaloreRaffrescamento, ACoolingOnlyHeatPumpCoolsThroughItsOwnCalculation)
{
    // The generator's calculation clears what the cooling loop fills and then runs it.
    pdc->Geteta1()->SetValue(kGiugno, 9);
    Carico(kLuglio, 7440);
    pdc->Calcola();
    EXPECT_NEAR(In(kLuglio), 2480, 1e-9);
    EXPECT_NEAR(Aux(kLuglio), 148.8, 1e-9);
    EXPECT_DOUBLE_EQ(Ore(kLuglio), 744);
    EXPECT_EQ(pdc->Geteta1()->GetValue(kGiugno), 0);
    EXPECT_NEAR(pdc->Getetams(), 3, 1e-12);
}

TEST_F(PompaDiCaloreRaffrescamento, WithoutCoolingTheSeasonalEfficiencyIsUndefined)
{
    // Nothing delivered and nothing taken in: 0 / 0, as with the heating SPF.
    pdc->CalcolaRaffrescamento();
    EXPECT_TRUE(std::isnan(pdc->Getetams()));
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(In(m), 0);
}

} // namespace

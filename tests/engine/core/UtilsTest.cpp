// Numeric helpers: comparisons, rounding, interpolation, moist air, series transforms, engine look-up.

#include "CoreTestLocali.h"
#include "TestEngine.h"

#include "engine/core/MathUtils.h"
#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

TEST(Tolerance, ComparisonsIgnoreDifferencesUpTo1e8)
{
    EXPECT_FALSE(IsLess(1, 1 + 1e-9));
    EXPECT_TRUE(IsLess(1, 1.0001));
    EXPECT_TRUE(IsLessOrEqual(1 + 1e-9, 1));
    EXPECT_FALSE(IsLessOrEqual(1.0001, 1));
}

TEST(Rounding, RoundDecimalsHalvesAwayFromZero)
{
    struct Case {
        int decimals;
        double value, expected;
    };
    const Case cases[] = {
        {2, 1.005, 1.01},  {2, -1.005, -1.01}, {0, 2.5, 3},     {0, -2.5, -3},      {1, 0.05, 0.1},
        {1, -0.05, -0.1},  {3, 2.0004, 2},     {6, 1.2345675, 1.234568}, {0, 0.49, 0}, {4, 0, 0},
    };
    for (const Case &c : cases) EXPECT_DOUBLE_EQ(RoundDecimals(c.decimals, c.value), c.expected) << c.value;
    EXPECT_TRUE(std::isnan(RoundDecimals(2, kNaN)));
    EXPECT_EQ(RoundDecimals(2, kInf), kInf);
    EXPECT_THROW(RoundDecimals(7, 1), EAssertionFailed);
    EXPECT_EQ(RoundToInt(-0.5), -1);
    EXPECT_EQ(RoundToInt(2.4), 2);
    EXPECT_EQ(RoundToInt(kNaN), std::numeric_limits<int64_t>::min());
}

TEST(Rounding, RoundHalfAwayLiftsValuesJustBelowOneHalf)
{
    EXPECT_EQ(RoundHalfAway(0.4999999), 0);
    EXPECT_EQ(RoundHalfAway(0.49999999), 1);
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(-0.49999999), -1);
    EXPECT_EQ(RoundHalfAway(kNaN), std::numeric_limits<int64_t>::min());
    EXPECT_DOUBLE_EQ(RoundToDecimals(2, 1.005), 1.01);
    EXPECT_DOUBLE_EQ(RoundToDecimals(0, -2.5), -3);
    EXPECT_NEAR(RoundToDecimals(10, 0.12345678901234), 0.123456789, 1e-15);
    EXPECT_THROW(RoundToDecimals(-1, 1), EAssertionFailed);
    EXPECT_EQ(RoundToDecimals(2, kInf), kInf);
}

TEST(Rounding, RoundToDigitsComputesInSixtyFourBits)
{
    EXPECT_DOUBLE_EQ(RoundToDigits(3, 1.23456), 1.235);
    EXPECT_DOUBLE_EQ(RoundToDigits(0, -2.5), -3);
    // 3 000 000.0005 scaled by 1000 no longer fits 32 bits.
    EXPECT_DOUBLE_EQ(RoundToDigits(3, 3000000.0005), 3000000.001);
    EXPECT_DOUBLE_EQ(RoundToDigits(5, 123456.123456), 123456.12346);
    EXPECT_EQ(RoundToDigits(-1, 1.23456), 1.23456);
    EXPECT_EQ(RoundToDigits(128, 1.23456), 1.23456);
    EXPECT_EQ(RoundToDigits(5, 1e300), 1e300);
    EXPECT_TRUE(std::isnan(RoundToDigits(2, kNaN)));
}

TEST(Interpolation, LinearClampsAndAveragesCoincidentPoints)
{
    EXPECT_EQ(LinearInterpolation(5, 4, 2, 3, 3), 3);     // X1 = X2: the mean, whatever X is
    EXPECT_EQ(LinearInterpolation(15, 20, 10, 10, 0), 20);  // beyond X2: Y2
    EXPECT_EQ(LinearInterpolation(-3, 20, 10, 10, 0), 10);
    EXPECT_EQ(LinearInterpolation(2.5, 20, 10, 10, 0), 12.5);
    EXPECT_EQ(LinearInterpolation(2.5, 20, 10, 0, 10), 17.5);  // a descending interval
    EXPECT_EQ(LinearInterpolation(-1, 20, 10, 0, 10), 20);
}

TEST(Interpolation, BilinearInsideTheRectangle)
{
    // F11 at (0, 0) = 1, F21 at (10, 0) = 2, F12 at (0, 10) = 3, F22 at (10, 10) = 6.
    EXPECT_EQ(BilinearInterpolation(0, 0, 6, 2, 3, 1, 10, 0, 10, 0), 1);
    EXPECT_EQ(BilinearInterpolation(0, 10, 6, 2, 3, 1, 10, 0, 10, 0), 2);
    EXPECT_EQ(BilinearInterpolation(10, 0, 6, 2, 3, 1, 10, 0, 10, 0), 3);
    EXPECT_EQ(BilinearInterpolation(5, 5, 6, 2, 3, 1, 10, 0, 10, 0), 3);
    EXPECT_EQ(BilinearInterpolation(20, 20, 6, 2, 3, 1, 10, 0, 10, 0), 6);
}

TEST(Interpolation, TableOneDimensionReturnsEndValuesOutside)
{
    const std::vector<double> xs{0, 10, 20}, ys{1, 2, 4};
    struct Case {
        double x, y;
    };
    for (Case c : {Case{-5, 1}, Case{0, 1}, Case{5, 1.5}, Case{10, 2}, Case{15, 3}, Case{20, 4}, Case{25, 4}})
        EXPECT_DOUBLE_EQ(InterpolateTable1D(ys, xs, c.x), c.y) << c.x;
    EXPECT_TRUE(std::isnan(InterpolateTable1D({}, {}, 1)));
    const std::vector<double> one{7};
    EXPECT_EQ(InterpolateTable1D(one, std::vector<double>{3}, 100), 7);
}

TEST(Interpolation, TablesInTwoAndThreeDimensions)
{
    // Rows 0, 10; columns 0, 1, 2; value = row + 100 * column.
    const std::vector<double> rows{0, 10}, cols{0, 1, 2};
    const std::vector<double> t2{0, 100, 200, 10, 110, 210};
    EXPECT_DOUBLE_EQ(InterpolateTable2D(t2, rows, cols, 5, 1.5), 155);
    EXPECT_DOUBLE_EQ(InterpolateTable2D(t2, rows, cols, 20, -1), 10);
    EXPECT_DOUBLE_EQ(InterpolateTable2D(t2, rows, cols, 0, 2), 200);
    EXPECT_THROW(InterpolateTable2D(std::vector<double>{1, 2}, rows, cols, 0, 0), EAssertionFailed);

    // Value = a + 10 b + 100 c on a 2 x 2 x 2 grid of unit axes.
    const std::vector<double> ax{0, 1};
    std::vector<double> t3;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            for (int c = 0; c < 2; ++c) t3.push_back(a + 10 * b + 100 * c);
    EXPECT_DOUBLE_EQ(InterpolateTable3D(t3, ax, ax, ax, 0.5, 0.5, 0.5), 55.5);
    EXPECT_DOUBLE_EQ(InterpolateTable3D(t3, ax, ax, ax, 1, 0, 0.25), 26);
    EXPECT_DOUBLE_EQ(InterpolateTable3D(t3, ax, ax, ax, 9, 9, 9), 111);
}

TEST(MoistAir, SaturationPressureAndItsInverse)
{
    EXPECT_DOUBLE_EQ(PressioneSaturazione(0), 610.5);
    EXPECT_DOUBLE_EQ(TemperaturaSaturazione(610.5), 0);
    for (double t : {-10.0, -0.5, 12.0, 35.0}) EXPECT_NEAR(TemperaturaSaturazione(PressioneSaturazione(t)), t, 1e-9);
    EXPECT_NEAR(PressioneSaturazione(20), 2337, 1);
    EXPECT_DOUBLE_EQ(PressioneSaturazioneHPa(0), 6.112);
    EXPECT_DOUBLE_EQ(UmiditaSpecifica(1000), 0.622 * 1000 / 100325);
    EXPECT_DOUBLE_EQ(UmiditaSpecificaDaRelativa(0.5, 2000), UmiditaSpecifica(1000));
}

TEST(MoistAir, WetBulbSearch)
{
    // Saturated air: the wet bulb reads the dry-bulb temperature, within the last step.
    EXPECT_NEAR(TemperaturaBulboUmido(20, 1013.25, 1), 20, 0.1);
    double tw = TemperaturaBulboUmido(30, 1013.25, 0.4);
    EXPECT_GT(tw, 19);
    EXPECT_LT(tw, 21);
    // Indoor air at 26 degC: the search meets the tolerance at 20 degC; the
    // answer is that candidate, never the next step at 30 degC above the dry bulb.
    EXPECT_NEAR(TemperaturaBulboUmido(26, 1013.25, 0.5735), 20, 1);
    // Over the humidities a chiller sees, the answer lies within the tolerance
    // of the root of the psychrometric equation (found here by bisection).
    auto residuo = [](double T, double P, double RH, double Tw) {
        return PressioneSaturazioneHPa(T) * RH -
               (PressioneSaturazioneHPa(Tw) - (T - Tw) * P * 0.00066 * (1 + 0.00115 * Tw));
    };
    for (double P : {1013.25, 850.0})
        for (int i = 0; i <= 1200; ++i) {
            const double RH = 0.30 + i * 0.0005;
            double lo = -20, hi = 40;  // the residual falls as the wet bulb rises
            for (int k = 0; k < 100; ++k) (residuo(26, P, RH, (lo + hi) / 2) > 0 ? lo : hi) = (lo + hi) / 2;
            ASSERT_NEAR(TemperaturaBulboUmido(26, P, RH), lo, 0.05) << "RH " << RH << " at " << P << " hPa";
        }
    // A pressure so high that no step meets the tolerance: the search still ends.
    double capped = TemperaturaBulboUmido(20, 1e300, 0.5);
    EXPECT_NEAR(capped, 20, 1e-6);
}

TEST(SeriesTransforms, MinusTwoAndLagMean)
{
    auto s = std::make_shared<TUNIDoubleCollection>();
    for (int m = 1; m <= 12; ++m) s->SetValue(m, 10);
    s->SetValue(12, 46.5);
    IUNIDoubleCollectionPtr minus = SeriesMinus2(s);
    EXPECT_EQ(minus->GetValue(1), 8);
    EXPECT_EQ(minus->GetValue(12), 44.5);
    EXPECT_EQ(s->GetValue(1), 10);

    // Yearly mean weighted by days: (334 * 10 + 31 * 46.5) / 365 = 13.1.
    IUNIDoubleCollectionPtr lag = SeriesLagMean(s);
    EXPECT_DOUBLE_EQ(lag->GetValue(1), (46.5 + 13.1) / 2);  // January takes December
    EXPECT_DOUBLE_EQ(lag->GetValue(2), (10 + 13.1) / 2);
}

TEST(BuildingPhysics, SurfaceResistancesAndShellLossFactors)
{
    using enum TUNITipoStruttura;
    struct Case {
        TUNITipoStruttura tipo;
        double rsi, rs;
    };
    const Case cases[] = {{uetsPareteEsterna, 0.13, 0.04},    {uetsPareteInterna, 0.13, 0.13},
                          {uetsPavimentoEsterno, 0.17, 0.04}, {uetsPavimentoInterno, 0.17, 0.17},
                          {uetsSolaio, 0.13, 0.13},           {uetsSoffittoInterno, 0.10, 0.10},
                          {uetsSoffittoEsterno, 0.10, 0.04},  {TUNITipoStruttura(9), 0.13, 0.04}};
    for (const Case &c : cases) {
        EXPECT_EQ(FattoreRsi(c.tipo), c.rsi) << int(c.tipo);
        EXPECT_EQ(FattoreRs(c.tipo), c.rs) << int(c.tipo);
    }
    using enum TUNIGeneratoreUbicazione;
    EXPECT_EQ(FattorePerditeMantello(ueGeneratoreUbicazioneSpazioRiscaldato), 0.1);
    EXPECT_EQ(FattorePerditeMantello(ueGeneratoreUbicazioneTipoBSpazioRiscaldato), 0.2);
    EXPECT_EQ(FattorePerditeMantello(ueGeneratoreUbicazioneCentraleTermica), 0.7);
    EXPECT_EQ(FattorePerditeMantello(ueGeneratoreUbicazioneEsterno), 1.0);
}

TEST(ClimaticZone, FromDegreeDays)
{
    struct Case {
        int gg;
        const char *zona;
    };
    const Case cases[] = {{-5, "A"},   {0, "A"},    {600, "A"},  {601, "B"},  {900, "B"},  {901, "C"},
                          {1400, "C"}, {1401, "D"}, {2100, "D"}, {2101, "E"}, {3000, "E"}, {3001, "F"}};
    for (const Case &c : cases) EXPECT_EQ(ZonaClimaticaDaGG(c.gg), c.zona) << c.gg;
}

TEST(Texts, CapitalizeFirst)
{
    EXPECT_EQ(CapitalizeFirst("riscaldamento"), "Riscaldamento");
    EXPECT_EQ(CapitalizeFirst(""), "");
    EXPECT_EQ(CapitalizeFirst("1a"), "1a");
    EXPECT_EQ(CapitalizeFirst("àb"), "àb");
    EXPECT_EQ(CapitalizeFirst("Xy"), "Xy");
}

TEST(EngineLookUp, WalksTheOwnersUpToTheEngine)
{
    auto engine = std::make_shared<TTestEngine>();
    auto middle = std::make_shared<TUNICollection>(engine.get());
    auto leaf = std::make_shared<TUNIDoubleCollection>(middle.get());
    IUNIEnginePtr found;
    EXPECT_TRUE(FindEngine(leaf, found));
    EXPECT_TRUE(SameObject(found, engine));
    EXPECT_TRUE(SameObject(GetEngine(engine), engine));

    auto orphan = std::make_shared<TUNIDoubleCollection>();
    EXPECT_FALSE(FindEngine(orphan, found));
    EXPECT_EQ(found, nullptr);
    middle->SetOwner(nullptr);
    EXPECT_EQ(GetEngine(leaf), nullptr);
}

TEST(EngineLookUp, ElectricityFactorsFollowTheRuleDate)
{
    auto engine = std::make_shared<TTestEngine>();
    engine->DM2015 = true;
    EXPECT_EQ(FattoreEnergiaPrimariaElettrica(engine), 1.95);
    EXPECT_EQ(FattoreEnergiaPrimariaRinnovabileElettrica(engine), 0.47);
    engine->DM2015 = false;
    EXPECT_EQ(FattoreEnergiaPrimariaElettrica(engine), 2.174);
    EXPECT_EQ(FattoreEnergiaPrimariaRinnovabileElettrica(engine), 0);
}

} // namespace

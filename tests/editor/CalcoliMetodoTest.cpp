// The fpel and fRH calculators of the calculation-method page.

#include "editor/CalcoliMetodo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo::editor {
namespace {

TEST(CalcoliMetodo, TheThreeFpelValuesFollowEachOther)
{
    const double fpel = FpelDaRendimento(40);
    EXPECT_DOUBLE_EQ(fpel, 2.5);
    EXPECT_NEAR(TEPDaFpel(fpel), 0.215, 0.0005);
    EXPECT_DOUBLE_EQ(RendimentoDaFpel(fpel), 40);
    EXPECT_DOUBLE_EQ(FpelDaTEP(TEPDaFpel(fpel)), fpel);
    EXPECT_DOUBLE_EQ(ArrotondaFpel(FpelDaRendimento(46)), 2.174);
    EXPECT_TRUE(std::isinf(FpelDaRendimento(0))) << "no efficiency: no factor, the dialog keeps OK off";
}

TEST(CalcoliMetodo, TheReheatFactorIsReadFromItsTable)
{
    const struct {
        bool Residenziale;
        int Caduta, Ore;
        TMassaEdificio Massa;
        double Atteso;
    } casi[] = {
        {false, 3, 2, TMassaEdificio::Media, 20}, {false, 2, 1, TMassaEdificio::Bassa, 18},
        {false, 4, 4, TMassaEdificio::Alta, 16},  {false, 4, 1, TMassaEdificio::Media, 27},
        {true, 1, 1, TMassaEdificio::Alta, 11},   {true, 3, 1, TMassaEdificio::Alta, 45},
        {true, 2, 4, TMassaEdificio::Alta, 7},
    };
    for (const auto &c : casi)
        EXPECT_EQ(FattoreRipresa(c.Residenziale, c.Caduta, c.Ore, c.Massa), c.Atteso)
            << c.Residenziale << " " << c.Caduta << " K " << c.Ore << " h";
}

TEST(CalcoliMetodo, ACombinationOutsideTheTablesHasNoValue)
{
    EXPECT_TRUE(std::isnan(FattoreRipresa(true, 4, 1, TMassaEdificio::Alta)));
    EXPECT_TRUE(std::isnan(FattoreRipresa(true, 2, 1, TMassaEdificio::Bassa))) << "residential: heavy mass only";
    EXPECT_TRUE(std::isnan(FattoreRipresa(false, 1, 1, TMassaEdificio::Media)));
    EXPECT_TRUE(std::isnan(FattoreRipresa(false, 3, 5, TMassaEdificio::Media)));
    EXPECT_TRUE(std::isnan(FattoreRipresa(false, 3, 0, TMassaEdificio::Media)));
}

} // namespace
} // namespace kelvo::editor

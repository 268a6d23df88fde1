/*
 * Pins the editor's unit conversion, list merging, zoom and shortcut lookup helpers as plain input
 * and output pairs. The tests call free functions directly and build their own data without a
 * fixture, so they do not depend on running order. Table-driven tests stream the inputs into the
 * failure message, since the line of the loop alone would not tell which row failed.
 */
#include "wordprocessor/TEUtils.h"

#include <gtest/gtest.h>

#include <Qt>

using namespace kelvo::wp;

TEST(TwipsToCm, RoundsToTheAskedDecimalsOnly)
{
    // 1440 twips make one inch, so 567 twips are 567 * 2.54 / 1440 = 1.000125 cm. One decimal
    // gives 1.0, while 4 and -1 leave the value unrounded; four real decimals would give 1.0001.
    struct Case { int twips, decimals; double cm; } cases[] = {
        {1440, 2, 2.54}, {567, 1, 1.0}, {567, 4, 567 * 2.54 / 1440}, {567, -1, 567 * 2.54 / 1440},
        {0, 2, 0.0}, {-1440, 1, -2.5}, {1417, 0, 2.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(TwipsToCm(c.twips, c.decimals), c.cm) << c.twips << " " << c.decimals;
    EXPECT_DOUBLE_EQ(TwipsToCm(567, 4), 1.000125);
}

TEST(TwipsToCm, VariantKeepsNullAndReadsNumbers)
{
    EXPECT_TRUE(TwipsVariantToCm(QVariant(), 2).isNull());
    EXPECT_DOUBLE_EQ(TwipsVariantToCm(QVariant(1440), 2).toDouble(), 2.54);
    EXPECT_DOUBLE_EQ(TwipsVariantToCm(QVariant(QStringLiteral("567")), 1).toDouble(), 1.0);
    EXPECT_EQ(TwipsVariantToCm(QVariant(1440), 2).typeId(), QMetaType::Double);
}

TEST(MergeVariantArrays, KeepsOnlyCommonValues)
{
    // A slot keeps its value only where both lists agree: 1 meets 1 and stays, 2 meets 3 and turns
    // null. A slot already null stays null even against 4, so repeated merges cannot bring a lost
    // value back.
    QVariantList dest{1, 2, QVariant()};
    MergeVariantArrays(dest, QVariantList{1, 3, 4}, 3);
    ASSERT_EQ(dest.size(), 3);
    EXPECT_EQ(dest[0], QVariant(1));
    EXPECT_TRUE(dest[1].isNull());
    EXPECT_TRUE(dest[2].isNull());

    QVariantList partial{5, 6};
    MergeVariantArrays(partial, QVariantList{7, 8}, 1);  // only the first Count elements
    EXPECT_TRUE(partial[0].isNull());
    EXPECT_EQ(partial[1], QVariant(6));
}

TEST(TriStateToTer, MapsTheThreeStates)
{
    // 0 maps to 2, 1 stays 1, and 7, being neither, gives 0.
    EXPECT_EQ(TriStateToTer(0), 2);
    EXPECT_EQ(TriStateToTer(1), 1);
    EXPECT_EQ(TriStateToTer(7), 0);
}

TEST(PixelsToTwips, RoundsHalvesAwayAndSurvivesNoResolution)
{
    EXPECT_EQ(PixelsToTwips(96, 96), 1440);
    EXPECT_EQ(PixelsToTwips(1, 96), 15);
    EXPECT_EQ(PixelsToTwips(10, 0), 150);   // no resolution reported: 96 dpi
    EXPECT_EQ(PixelsToTwips(10, -5), 150);
    EXPECT_EQ(MulDiv(3, 1, 2), 2);
    // -1.5 goes to -2, where plain integer division would stop at -1. A zero divisor yields 0
    // instead of dividing.
    EXPECT_EQ(MulDiv(-3, 1, 2), -2);
    EXPECT_EQ(MulDiv(5, 5, 0), 0);
}

TEST(FitZoom, FitsWidthOrWholePageWithinLimits)
{
    const int w = 11906, h = 16838;
    EXPECT_EQ(FitZoomPercent(1000, 800, 15, w, h, false), 100);
    // The height must fit as well here, which lowers the result from 100 to 62.
    EXPECT_EQ(FitZoomPercent(1000, 800, 15, w, h, true), 62);
    EXPECT_EQ(FitZoomPercent(100, 800, 15, w, h, false), 20);
    EXPECT_EQ(FitZoomPercent(20000, 20000, 15, w, h, false), 500);
    EXPECT_EQ(FitZoomPercent(20000, 20000, 15, w, h, true), 500);
    EXPECT_FALSE(FitZoomPercent(1000, 800, 15, 0, h, false).has_value());
    EXPECT_FALSE(FitZoomPercent(1000, 800, 15, w, 0, true).has_value());
}

TEST(Accelerators, TableOfFortyTwoFirstEntryWins)
{
    EXPECT_EQ(EditorAccelerators().size(), 42u);
    const int S = Qt::ShiftModifier, C = Qt::ControlModifier;
    // -1 means that no entry matches. Shift counts in the match: Insert gives 639, Shift+Insert
    // nothing.
    struct Case { int key, mods, command; } cases[] = {
        {Qt::Key_PageDown, 0, 601}, {Qt::Key_PageDown, S, 601}, {Qt::Key_End, C, 613}, {Qt::Key_PageDown, C, 613},
        {Qt::Key_Right, C, 620}, {Qt::Key_Left, S | C, 621}, {Qt::Key_Tab, 0, 608}, {Qt::Key_Tab, C, 609},
        {Qt::Key_Backtab, C, 609}, {Qt::Key_Return, 0, 763}, {Qt::Key_Enter, 0, 763}, {Qt::Key_Return, C, 670},
        {Qt::Key_Delete, 0, 606}, {Qt::Key_Delete, C, 817}, {Qt::Key_Insert, 0, 639}, {Qt::Key_Home, S | C, 612},
        {Qt::Key_Up, C, 715}, {Qt::Key_A, 0, -1}, {Qt::Key_Insert, S, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AcceleratorCommand(c.key, c.mods), c.command) << c.key << " " << c.mods;
    EXPECT_EQ(AcceleratorCommand(Qt::Key_Right, C | Qt::AltModifier), 620);  // Alt is not part of the table
}

// The colour picker's data and selection rules.
#include "framework/qxRibbonPickerColorRules.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::framework;

// Checks the data tables behind the picker: ten theme colours, and fifty shades stored as one flat
// list of five rows under the ten theme columns.
TEST(qxColorData, ThemeShadesAndStandardColours)
{
    ASSERT_EQ(ThemeColors().size(), 10u);
    EXPECT_EQ(ThemeColors()[5].Caption, "Rosso");
    EXPECT_EQ(ThemeColors()[5].Color, 0xC0504Du);
    ASSERT_EQ(ThemeShades().size(), 50u);
    struct Case {
        int row, col;
        const char *caption;
        TColor color;
    } cases[] = {
        {1, 1, "Bianco, 5% più scuro", 0xF2F2F2},
        {1, 2, "Nero, 50% più chiaro", 0x7F7F7F},
        {1, 3, "Marrone chiaro, 10% più scuro", 0xDDD9C3},
        {1, 4, "Blu scuro, 80% più chiaro", 0xC6D9F0},
        {4, 6, "Rosso, 25% più scuro", 0x953734},
        {5, 2, "Nero, 5% più chiaro", 0x0C0C0C},
        {5, 10, "Arancione, 50% più scuro", 0x974806},
        {3, 3, "Marrone chiaro, 50% più scuro", 0x938953},
    };
    for (const auto &c : cases) {
        // Rows and columns count from 1 and the list runs row by row, so row 4, column 6 is index
        // 3 * 10 + 5 = 35.
        const auto &s = ThemeShades()[size_t((c.row - 1) * 10 + c.col - 1)];
        EXPECT_EQ(s.Caption, c.caption);
        // The caption computed from row and column must equal the stored one, so a change to
        // either alone fails here.
        EXPECT_EQ(ShadeCaption(c.row, c.col), c.caption);
        EXPECT_EQ(s.Color, c.color) << c.caption;
    }
    // The flag chooses between the short list of ten and the long one of fifteen, which differ in
    // order as well as in length.
    EXPECT_EQ(StandardColors(true).size(), 10u);
    EXPECT_EQ(StandardColors(false).size(), 15u);
    EXPECT_EQ(StandardColors(true)[1].Caption, "Rosso");
    EXPECT_EQ(StandardColors(false).back().Caption, "Nero");
    EXPECT_EQ(ColorToText(0xC0504D), "#C0504D");
}

TEST(qxColorData, ShadeColumnsReadAsFramedStrips)
{
    // The index is the flat one of the shades: 0 is in the first row, 15 in the second and 49 in
    // the last. The second flag is set only for the first row and the fourth only for the last, so
    // no line is drawn between the shades of a column.
    EXPECT_EQ(ShadeBorders(0), (TSwatchBorders{true, true, true, false}));
    EXPECT_EQ(ShadeBorders(15), (TSwatchBorders{true, false, true, false}));
    EXPECT_EQ(ShadeBorders(49), (TSwatchBorders{true, false, true, true}));
}

TEST(qxColorPicker, ButtonColourSelectsItsSwatch)
{
    TqxColorPickerModel p;
    struct Case {
        TColor color;
        const char *caption;
        TColorGroup group;
    } cases[] = {
        {0xC0504D, "Rosso", TColorGroup::Theme},
        {0xFF0000, "Rosso", TColorGroup::Standard},
        {0x7F7F7F, "Nero, 50% più chiaro", TColorGroup::Shades},
    };
    // One model goes through all the cases, so each selection also has to replace the one before
    // it.
    for (const auto &c : cases) {
        p.SelectColor(c.color, true);
        EXPECT_EQ(p.SelectedCaption(), c.caption);
        // Two swatches are captioned "Rosso", so only the group tells the theme red from the
        // standard red.
        EXPECT_EQ(p.Selected().Group, int(c.group));
        EXPECT_FALSE(p.AutoPressed());
        EXPECT_EQ(p.CurrentColor(), c.color);
    }
    // A colour in no group selects nothing.
    p.SelectColor(0x123456, true);
    EXPECT_EQ(p.Selected().Group, -1);
    // Selecting by program applies nothing.
    int applied = 0;
    // The handler is attached after the earlier selections, so the counter covers just the call
    // that follows.
    p.OnColorChanged = [&] { ++applied; };
    p.SelectColor(0xC0504D, true);
    EXPECT_EQ(applied, 0);
}

TEST(qxColorPicker, SpecialColoursPressTheirButtons)
{
    TqxColorPickerModel p;
    p.SelectColor(clWindowText, true);
    EXPECT_TRUE(p.AutoPressed());
    // No "Nessun colore" shown: no colour presses "Automatico".
    p.SelectColor(clNone, true);
    EXPECT_TRUE(p.AutoPressed());
    EXPECT_FALSE(p.NoColorPressed());
    // The model stores the colour it fell back to, not the clNone it was given.
    EXPECT_EQ(p.CurrentColor(), clWindowText);
    p.SetShowNoColor(true);
    p.SelectColor(clNone, true);
    EXPECT_TRUE(p.NoColorPressed());
    EXPECT_FALSE(p.AutoPressed());
    // Without "Automatico" the automatic colour becomes no colour.
    p.SetShowAutoColor(false);
    p.SelectColor(clWindowText, true);
    EXPECT_TRUE(p.NoColorPressed());
    EXPECT_EQ(p.CurrentColor(), clNone);
}

TEST(qxColorPicker, ChoicesApplyToTheLinkedButton)
{
    TqxColorPickerModel p;
    std::vector<TColor> applied;
    int changed = 0;
    // Choosing, unlike SelectColor, reports outwards: each choice calls both handlers once, which
    // gives three colours and three changes below.
    p.OnApplyToButton = [&](TColor c) { applied.push_back(c); };
    p.OnColorChanged = [&] { ++changed; };
    p.ChooseSwatch(TColorGroup::Theme, 5);
    p.ChooseAuto();
    EXPECT_TRUE(p.AutoPressed());
    EXPECT_EQ(p.Selected().Group, -1);
    // This works on a fresh model without SetShowNoColor, whereas SelectColor(clNone) falls back
    // to the automatic colour there.
    p.ChooseNoColor();
    EXPECT_TRUE(p.NoColorPressed());
    EXPECT_FALSE(p.AutoPressed());
    EXPECT_EQ(applied, (std::vector<TColor>{0xC0504D, clWindowText, clNone}));
    EXPECT_EQ(changed, 3);
}

TEST(qxColorPicker, DialogColourAddsOneRecentSwatch)
{
    TqxColorPickerModel p;
    EXPECT_FALSE(p.GroupHeaderVisible(TColorGroup::Recent));
    p.ChooseFromDialog(0x0A141E);
    ASSERT_EQ(p.Group(TColorGroup::Recent).size(), 1u);
    // The caption gives the three bytes in decimal, red in the highest: 0x0A is 10, 0x14 is 20 and
    // 0x1E is 30.
    EXPECT_EQ(p.Group(TColorGroup::Recent)[0].Caption, "R: 10; G: 20; B: 30");
    EXPECT_TRUE(p.GroupHeaderVisible(TColorGroup::Recent));
    EXPECT_EQ(p.CurrentColor(), 0x0A141Eu);
    // Choosing the same colour again must find the existing swatch and not add a second one.
    p.ChooseFromDialog(0x0A141E);
    EXPECT_EQ(p.Group(TColorGroup::Recent).size(), 1u);
    // A colour of a group is selected there, not added.
    p.ChooseFromDialog(0xC0504D);
    EXPECT_EQ(p.Group(TColorGroup::Recent).size(), 1u);
    EXPECT_EQ(p.SelectedCaption(), "Rosso");
}

TEST(qxColorPicker, PlainStyle)
{
    TqxColorPickerModel p;
    EXPECT_EQ(p.SwatchSize(), 16);
    EXPECT_EQ(p.SwatchSize(20), 20);
    EXPECT_EQ(p.Columns(), 10);
    EXPECT_EQ(p.GroupSpacing(), 4);
    // Hidden on purpose before the style changes, to show that plain style overrides this setting.
    p.SetShowStandardColor(false);
    EXPECT_FALSE(p.GroupVisible(TColorGroup::Standard));
    p.SetEnhancedStyle(false);
    EXPECT_FALSE(p.ShowThemeColor());
    EXPECT_FALSE(p.ShowMoreColor());
    EXPECT_FALSE(p.GroupVisible(TColorGroup::Theme));
    EXPECT_FALSE(p.GroupVisible(TColorGroup::Shades));
    // Plain style always shows the standard colours, fifteen, without header.
    EXPECT_TRUE(p.GroupVisible(TColorGroup::Standard));
    EXPECT_FALSE(p.GroupHeaderVisible(TColorGroup::Standard));
    EXPECT_EQ(p.Group(TColorGroup::Standard).size(), 15u);
    EXPECT_EQ(p.Columns(), 5);
    EXPECT_EQ(p.GroupSpacing(), 0);
    // The same request of 20 gave 20 in the enhanced style; plain style makes the swatch 6 larger.
    EXPECT_EQ(p.SwatchSize(20), 26);
    p.SetShowThemeColor(true);
    EXPECT_FALSE(p.ShowThemeColor());
    // The theme red is hidden: #C0504D selects nothing, #FF0000 the plain red.
    p.SelectColor(0xC0504D, true);
    EXPECT_EQ(p.Selected().Group, -1);
    p.SelectColor(0xFF0000, true);
    // Red is at index 5 of the fifteen colours but at index 1 of the ten, so a stored index means
    // nothing without the style.
    EXPECT_EQ(p.Selected(), (TColorSelection{int(TColorGroup::Standard), 5}));
    p.SetEnhancedStyle(true);
    EXPECT_TRUE(p.ShowThemeColor());
    EXPECT_EQ(p.Group(TColorGroup::Standard).size(), 10u);
}

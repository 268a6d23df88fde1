/*
 * Checks the rules behind the word processor's controls without creating any widget: each test
 * passes plain values in and compares the number, caption or state that comes back. Empty
 * optionals and null variants stand for "no single value" and have their own expected results
 * throughout. Only the tab stop test is a sequence, where every step builds on the list left by
 * the one before; the other tests hold independent checks.
 */
#include "wordprocessor/WordProcessorRules.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelvo::wp;

namespace {

// An empty target means that no step is possible.
struct SizeStep {
    int from;
    bool up;
    std::optional<int> to;
};

TEST(WordProcessorRules, FontSizeSteps)
{
    // Sizes between two steps are covered too: 75 goes down to 72 and 85 up to 90, while 95 goes
    // down to 80. The lower end is 1, so stepping down from 1 or 0 returns nothing rather than 0.
    const SizeStep cases[] = {
        {72, true, 80},   {80, false, 72}, {8, false, 7},   {12, false, 11}, {12, true, 14},
        {30, false, 28},  {30, true, 40},  {85, true, 90},  {75, false, 72}, {95, false, 80},
        {5, true, 6},     {7, true, 8},    {1, false, {}},  {0, false, {}},  {2, false, 1},
        {36, false, 28},  {8, true, 9},    {110, false, 100},
    };
    for (const SizeStep &c : cases)
        EXPECT_EQ(FontSizeStep(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
    // An empty size edit changes nothing.
    EXPECT_EQ(FontSizeStep(std::nullopt, true), std::nullopt);
}

TEST(WordProcessorRules, FontSizeInput)
{
    EXPECT_FALSE(ParseFontSize("abc").Valid);
    EXPECT_FALSE(ParseFontSize("12,5").Valid);
    // Empty input is accepted and reported as size 0, so Valid alone does not mean that there is a
    // size to apply.
    EXPECT_TRUE(ParseFontSize("").Valid);
    EXPECT_EQ(ParseFontSize("").Size, 0);
    EXPECT_EQ(ParseFontSize(" 14 ").Size, 14);
}

TEST(WordProcessorRules, ColoursWrittenForTheButtons)
{
    // For highlight and shading, none is written as 0xFFFFFF, so real white moves to 0xFEFEFE to
    // stay distinguishable. Automatic becomes 0x010101 for text and borders only. Other pairings,
    // such as none for text, pass through unchanged.
    constexpr uint32_t none = 0x1FFFFFFF, automatic = 0xFF000008, white = 0xFFFFFF, red = 0x0000FF;
    struct Case {
        uint32_t colour;
        TColorUse use;
        uint32_t written;
    } cases[] = {
        {none, TColorUse::Highlight, 0xFFFFFF},   {white, TColorUse::Highlight, 0xFEFEFE},
        {automatic, TColorUse::Text, 0x010101},   {automatic, TColorUse::Border, 0x010101},
        {none, TColorUse::Shading, 0xFFFFFF},     {white, TColorUse::Shading, 0xFEFEFE},
        {white, TColorUse::Text, white},          {red, TColorUse::Highlight, red},
        {none, TColorUse::Text, none},            {automatic, TColorUse::Highlight, automatic},
    };
    for (const Case &c : cases) EXPECT_EQ(MapColor(c.colour, c.use), c.written) << std::hex << c.colour;
}

TEST(WordProcessorRules, LineSpacingEntryShownPressed)
{
    EXPECT_EQ(LineSpacingEntry(1, 1.5), 150);
    // The entry is the factor times 100. In binary floating point 1.15 * 100 falls just below 115,
    // so cutting off the fraction would give 114.
    EXPECT_EQ(LineSpacingEntry(0, 1.15), 115);
    EXPECT_EQ(LineSpacingEntry(0, 1.0), 100);
    EXPECT_EQ(LineSpacingEntry(5, 3.0), 300);
    // Exact and at-least spacing, and mixed paragraphs: every entry up.
    EXPECT_EQ(LineSpacingEntry(3, 14), std::nullopt);
    EXPECT_EQ(LineSpacingEntry(4, 14), std::nullopt);
    // Either argument being null is enough to leave no entry selected.
    EXPECT_EQ(LineSpacingEntry(QVariant(), 1.0), std::nullopt);
    EXPECT_EQ(LineSpacingEntry(0, QVariant()), std::nullopt);

    const TLineSpacingEntry *e = LineSpacingEntries();
    const char *captions[] = {"1.0", "1.15", "1.5", "2.0", "2.5", "3.0"};
    const int tags[] = {100, 115, 150, 200, 250, 300};
    // The table comes back as a bare pointer, so the count is its only bound. A new entry needs a
    // matching element in both expected arrays.
    for (int i = 0; i < kLineSpacingEntryCount; ++i) {
        EXPECT_EQ(e[i].Caption, captions[i]);
        EXPECT_EQ(e[i].Tag, tags[i]);
    }
}

TEST(WordProcessorRules, SpaceButtons)
{
    // Existing space gives the caption for removing it with tag 0; no space gives the caption for
    // adding it with tag 12.
    const TSpaceButton with = SpaceBeforeButton(240);
    EXPECT_EQ(with.Caption, "Rimuovi spazio prima del paragrafo");
    EXPECT_EQ(with.Tag, 0);
    const TSpaceButton without = SpaceBeforeButton(0);
    EXPECT_EQ(without.Caption, "Aggiungi spazio prima del paragrafo");
    EXPECT_EQ(without.Tag, 12);
    // A mixed selection offers to remove.
    EXPECT_EQ(SpaceAfterButton(QVariant()).Caption, "Rimuovi spazio dopo il paragrafo");
    EXPECT_EQ(SpaceAfterButton(0).Caption, "Aggiungi spazio dopo il paragrafo");
}

TEST(WordProcessorRules, ReadOnlyLayout)
{
    // With 0 the toolbar shows only when the flag is false, with 1 only when it is true, and with
    // 2 in both cases.
    EXPECT_TRUE(EditToolbarVisible(0, false));
    EXPECT_FALSE(EditToolbarVisible(0, true));
    EXPECT_TRUE(EditToolbarVisible(1, true));
    EXPECT_FALSE(EditToolbarVisible(1, false));
    EXPECT_TRUE(EditToolbarVisible(2, true));
    EXPECT_TRUE(EditToolbarVisible(2, false));
}

TEST(WordProcessorRules, StatusTexts)
{
    // The three leading spaces belong to the text and are compared too.
    EXPECT_EQ(StatusPageText(1, 2), "   Pagina 1 di 2");
    EXPECT_EQ(StatusLineText(3), "   Riga: 3");
    EXPECT_EQ(StatusColumnText(5), "   Colonna: 5");
}

TEST(WordProcessorRules, TabStopsOfTheParagraphDialog)
{
    TWPTabs tabs;
    // AddTab returns the index of the stop, or -1 when the list is full. The third argument
    // separates a stop that was read (false) from one being set (true), which shows in St.
    EXPECT_EQ(tabs.AddTab(567, 0, false, 0), 0);
    EXPECT_EQ(tabs.Items[0].St, TWPTabs::Read);
    // Set again at the same place: changed, not a second stop.
    EXPECT_EQ(tabs.AddTab(567, 1, true, 2), 0);
    EXPECT_EQ(tabs.Items.size(), 1u);
    EXPECT_EQ(tabs.Items[0].St, TWPTabs::Changed);
    EXPECT_EQ(tabs.Items[0].Alignment, 1);
    // Removed and set again: simply set.
    tabs.DeleteTab(0);
    // The text uses a decimal comma and two places, so 1.000125 cm reads "1,00 cm". Deleted stops
    // are listed here and no longer appear in ToStrings.
    EXPECT_EQ(tabs.DeletedText(), "1,00 cm");
    EXPECT_TRUE(tabs.ToStrings().empty());
    EXPECT_EQ(tabs.AddTab(567, 0, true, 0), 0);
    EXPECT_EQ(tabs.Items[0].St, TWPTabs::New);

    // One stop already exists at 567, so starting at 1 fills the list to exactly kMaxTabs. Each
    // position differs, because an equal one would change a stop instead of adding one.
    for (int i = 1; i < TWPTabs::kMaxTabs; ++i) EXPECT_GE(tabs.AddTab(567 + i * 100, 0, true, 0), 0);
    EXPECT_EQ(tabs.AddTab(99999, 0, true, 0), -1);
    EXPECT_EQ(int(tabs.Items.size()), TWPTabs::kMaxTabs);
    // A removed stop frees its place.
    tabs.DeleteTab(3);
    EXPECT_GE(tabs.AddTab(99999, 0, true, 0), 0);

    tabs.DeleteAll();
    EXPECT_EQ(tabs.DeletedText(), "Tutto");
    // 2.5 cm is about 1417.3 twips; a whole 1417 converts back to 2.4994 cm, which still prints as
    // "2,50 cm".
    EXPECT_EQ(tabs.AddTab(CmToTwips(2.5), 0, true, 0), 0);
    ASSERT_EQ(tabs.ToStrings().size(), 1u);
    EXPECT_EQ(tabs.ToStrings()[0].first, "2,50 cm");
}

TEST(WordProcessorRules, ListNumberTexts)
{
    // Letters have no zero digit: after Z (26) comes AA, and 28 = 1 * 26 + 2 gives AB. For that
    // reason 0 has no letter or Roman form and yields an empty text, as do styles 0 and 7 for any
    // number tried here. Style 6 pads to two digits.
    struct Case {
        int style, number;
        const char *text;
    } cases[] = {
        {4, 28, "AB"}, {4, 1, "A"},   {4, 26, "Z"},      {4, 27, "AA"},  {5, 28, "ab"}, {3, 4, "iv"},
        {2, 1994, "MCMXCIV"},         {2, 0, ""},        {6, 7, "07"},   {6, 12, "12"}, {1, 7, "7"},
        {0, 3, ""},    {7, 3, ""},    {4, 0, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(NumberText(c.style, c.number), QString(c.text)) << c.style << " " << c.number;
}

TEST(WordProcessorRules, ListLevelPlaceholders)
{
    const QString stored = "~1~.~2~.";
    // Only the level marks are exchanged, ~1~ for a field holding @L1, while the dots and other
    // text stay in place. Converting back must restore the stored string exactly.
    const QString fields = FormatToFields(stored);
    EXPECT_EQ(fields, "{\\fldinst @L1}.{\\fldinst @L2}.");
    EXPECT_EQ(FieldsToFormat(fields), stored);
    EXPECT_EQ(FormatToFields("Art. ~3~)"), "Art. {\\fldinst @L3})");
    EXPECT_EQ(FieldsToFormat(StartLevelFormat(1, 3)), "~1~.~2~.~3~.");
    // A mark without a level number is ordinary text and stays as it is.
    EXPECT_EQ(FormatToFields("~x~"), "~x~");
}

} // namespace

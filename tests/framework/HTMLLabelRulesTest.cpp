#include "framework/HTMLLabelRules.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo::framework;

namespace {

// Every character 6 px wide (7 when bold), ascent 8 and descent 2 at size 10,
// scaled with the size; pictures by name.
class TFixedMeasure : public IHTMLMeasure {
public:
    std::map<std::string, std::pair<int, int>> Pictures;
    int Ascent(const THTMLFont &font) override { return font.Size * 8 / 10; }
    int Descent(const THTMLFont &font) override { return font.Size * 2 / 10; }
    int TextWidth(const THTMLFont &font, const std::string &text) override
    {
        return static_cast<int>(text.size()) * (font.Bold ? 7 : 6);
    }
    int TextHeight(const THTMLFont &font, const std::string &) override { return Ascent(font) + Descent(font); }
    std::pair<int, int> ImageSize(const std::string &source) override
    {
        auto it = Pictures.find(source);
        return it == Pictures.end() ? std::pair<int, int>(0, 0) : it->second;
    }
};

THTMLFont Base()
{
    THTMLFont font;
    font.Name = "Sans";
    font.Size = 10;
    return font;
}

struct TBuilt {
    THTMLTreeNode Root;
    std::vector<THTMLItem> Items;
};

std::unique_ptr<TBuilt> Build(const std::string &caption, TFixedMeasure &measure)
{
    auto built = std::make_unique<TBuilt>();
    ParseHTML(caption, built->Root);
    built->Items = BuildHTMLItems(built->Root, Base(), measure);
    return built;
}

std::unique_ptr<TBuilt> Build(const std::string &caption)
{
    TFixedMeasure measure;
    return Build(caption, measure);
}

} // namespace

TEST(HTMLLabelRules, WordsAndBlanksAreSeparateItemsAndOnlyTheBoldOneIsBold)
{
    auto built = Build("a <b>bold</b> word");
    ASSERT_EQ(built->Items.size(), 5u);
    const std::vector<std::string> texts = {"a", " ", "bold", " ", "word"};
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(built->Items[i].Kind, THTMLItemKind::Text);
        EXPECT_EQ(built->Items[i].Text, texts[i]);
        EXPECT_EQ(built->Items[i].Font.Bold, i == 2) << i;
    }
    EXPECT_EQ(built->Items[2].Width, 4 * 7);
}

TEST(HTMLLabelRules, EveryFormOfLineBreakGivesTwoLines)
{
    for (const char *caption : {"one<br>two", "one<br/>two", "one<br />two", "one<BR>two"}) {
        auto built = Build(caption);
        ASSERT_EQ(built->Items.size(), 3u) << caption;
        EXPECT_EQ(built->Items[1].Kind, THTMLItemKind::LineBreak) << caption;
        const THTMLLayout layout = LayoutHTMLItems(built->Items, 1000);
        ASSERT_EQ(layout.Lines.size(), 2u) << caption;
        EXPECT_EQ(layout.Height, 20) << caption;
        // "br" holds nothing: the text after it hangs from the root.
        EXPECT_EQ(built->Items[2].Node->Parent, &built->Root) << caption;
    }
}

TEST(HTMLLabelRules, ControlCharactersVanishAndReferencesShowAsTyped)
{
    auto built = Build("a\r\nb\tc &amp; d");
    ASSERT_EQ(built->Items.size(), 5u);
    EXPECT_EQ(built->Items[0].Text, "abc");
    EXPECT_EQ(built->Items[2].Text, "&amp;");
}

TEST(HTMLLabelRules, UnclosedAndStrayTagsAndBlanksBeforeTheName)
{
    struct Case {
        const char *Caption;
        size_t Item;
        bool Bold, Italic;
    } cases[] = {
        {"<b>x y", 2, true, false},          // unclosed b: bold to the end
        {"<b>x</i> y", 2, true, false},      // a stray </i> changes nothing
        {"x <i>y</I> z", 4, false, false},   // closing names are case-blind
        {"< b>x", 0, false, false},          // "< b" is no known element
        {"<b><i>x</b> y", 2, false, false},  // closing b closes the i inside it
        {"<strong><em>x", 0, true, true},
    };
    for (const Case &c : cases) {
        auto built = Build(c.Caption);
        ASSERT_GT(built->Items.size(), c.Item) << c.Caption;
        EXPECT_EQ(built->Items[c.Item].Font.Bold, c.Bold) << c.Caption;
        EXPECT_EQ(built->Items[c.Item].Font.Italic, c.Italic) << c.Caption;
    }
}

TEST(HTMLLabelRules, AttributesQuotedUnquotedAndWithoutValue)
{
    THTMLTreeNode root;
    ParseHTML("<a href=\"http://x/a b>c\" title='t' nohref target=_blank>z</a>", root);
    ASSERT_EQ(root.Children.size(), 1u);
    const THTMLTreeNode &a = *root.Children[0];
    EXPECT_EQ(a.Name, "a");
    EXPECT_EQ(a.Attribute("href"), "http://x/a b>c");
    EXPECT_EQ(a.Attribute("TITLE"), "t");
    EXPECT_EQ(a.Attribute("target"), "_blank");
    EXPECT_FALSE(a.HasAttribute("nohref"));
    ASSERT_EQ(a.Children.size(), 1u);
    EXPECT_EQ(a.Children[0]->Text, "z");

    THTMLTreeNode node;
    node.SetAttribute("Color", "red");
    EXPECT_TRUE(node.HasAttribute("color"));
    node.SetAttribute("color", "");
    EXPECT_FALSE(node.HasAttribute("color"));
    EXPECT_TRUE(node.Attributes.empty());
}

TEST(HTMLLabelRules, FontColourSizeAndFace)
{
    auto built = Build("<font color=red>a</font><font color=\"#FF0000\">b</font><font color='#zz8000'>c</font>"
                       "<font color=nocolour>d</font><font size=7 face=Serif>e</font><font size=x>f</font>");
    ASSERT_EQ(built->Items.size(), 6u);
    EXPECT_EQ(built->Items[0].Font.Color, 0xFF0000u);
    EXPECT_EQ(built->Items[1].Font.Color, 0xFF0000u);
    EXPECT_EQ(built->Items[2].Font.Color, 0x008000u);
    EXPECT_EQ(built->Items[3].Font.Color, 0x000000u);
    EXPECT_EQ(built->Items[4].Font.Size, 30);
    EXPECT_EQ(built->Items[4].Font.Name, "Serif");
    EXPECT_EQ(built->Items[5].Font.Size, 10);
}

TEST(HTMLLabelRules, HtmlSizesMapOntoTheLabelSize)
{
    const std::pair<const char *, int> cases[] = {{"1", 8}, {"2", 9}, {"3", 12}, {"4", 15}, {"5", 18},
                                                  {"6", 24}, {"7", 36}, {"0", 8}, {"9", 36}, {"", 12}};
    for (const auto &[size, expected] : cases)
        EXPECT_EQ(HTMLFontSize(size, 12), expected) << size;
    EXPECT_EQ(HTMLColor("Gold"), 0xFFD700u);
    EXPECT_EQ(HTMLColor("#00ff7f"), 0x00FF7Fu);
    EXPECT_EQ(HTMLColor("#12"), 0x120000u);
}

TEST(HTMLLabelRules, SuperscriptRaisesAndSubscriptLowersSmallerText)
{
    auto built = Build("x<sup>2</sup><sub>i</sub>");
    ASSERT_EQ(built->Items.size(), 3u);
    // Size 10: ascent 8, descent 2.
    EXPECT_EQ(built->Items[1].Shift, -3);
    EXPECT_EQ(built->Items[1].Font.Size, 6);
    EXPECT_EQ(built->Items[1].Ascent, 4 + 3);
    EXPECT_EQ(built->Items[2].Shift, 1);
    EXPECT_EQ(built->Items[2].Font.Size, 6);
}

TEST(HTMLLabelRules, LinksAreBlueUnderlinedAndKnownFromTheirWords)
{
    auto built = Build("see <a href=\"https://x.it\">the <b>site</b></a> now");
    ASSERT_EQ(built->Items.size(), 7u);
    const THTMLItem &site = built->Items[4];
    EXPECT_EQ(site.Text, "site");
    EXPECT_TRUE(site.Font.Underline);
    EXPECT_TRUE(site.Font.Bold);
    EXPECT_EQ(site.Font.Color, 0x0000FFu);
    EXPECT_EQ(HTMLLinkOfItem(site), "https://x.it");
    EXPECT_EQ(HTMLLinkOfItem(built->Items[0]), "");
    EXPECT_EQ(HTMLLinkOfItem(built->Items[6]), "");

    LayoutHTMLItems(built->Items, 1000);
    EXPECT_EQ(HTMLItemAt(built->Items, site.Rect.Left + 1, site.Rect.Top + 1), 4);
    EXPECT_EQ(HTMLItemAt(built->Items, 5000, 1), -1);
}

TEST(HTMLLabelRules, OnlyWebAddressesAreOpened)
{
    const std::pair<const char *, bool> cases[] = {
        {"http://www.tessaril.it", true}, {"HTTPS://x.it/a", true},   {" https://x.it", true},
        {"javascript:alert(1)", false},  {"JavaScript:x", false},    {"file:///etc/passwd", false},
        {"/home/user/a.sh", false},      {"mailto:a@b.it", false},   {"ftp://x.it", false},
        {"", false},                     {"httpx://x", false},
    };
    for (const auto &[href, expected] : cases)
        EXPECT_EQ(IsOpenableLink(href), expected) << href;
}

TEST(HTMLLabelRules, PicturesNeverComeFromFilesUnlessAllowed)
{
    struct Case {
        const char *Src;
        bool AllowFiles;
        THTMLImageOrigin Origin;
        const char *Name;
    } cases[] = {
        {"res://LOGO", false, THTMLImageOrigin::Resource, "LOGO"},
        {"RES://LOGO", false, THTMLImageOrigin::Resource, "LOGO"},
        {"/etc/hosts.png", false, THTMLImageOrigin::None, ""},
        {"file:///tmp/a.png", false, THTMLImageOrigin::None, ""},
        {"http://evil/x.png", false, THTMLImageOrigin::None, ""},
        {"http://evil/x.png", true, THTMLImageOrigin::None, ""},
        {"/tmp/a.png", true, THTMLImageOrigin::File, "/tmp/a.png"},
        {"file:///tmp/a.png", true, THTMLImageOrigin::File, "/tmp/a.png"},
    };
    for (const Case &c : cases) {
        const THTMLImageSource source = ResolveHTMLImageSource(c.Src, c.AllowFiles);
        EXPECT_EQ(source.Origin, c.Origin) << c.Src;
        EXPECT_EQ(source.Name, c.Name) << c.Src;
    }
}

TEST(HTMLLabelRules, PictureSizesFollowTheirProportions)
{
    TFixedMeasure measure;
    measure.Pictures["res://P"] = {32, 16};
    measure.Pictures["res://Z"] = {0, 10};
    auto built = Build("<img src=res://P width=64><img src=res://P height=4><img src=res://P width=5 height=6>"
                       "<img src=res://P><img src=res://Z width=10><img src=res://none>",
                       measure);
    ASSERT_EQ(built->Items.size(), 6u);
    const std::pair<int, int> expected[] = {{64, 32}, {8, 4}, {5, 6}, {32, 16}, {0, 0}, {0, 0}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(built->Items[i].Kind, THTMLItemKind::Image);
        EXPECT_EQ(built->Items[i].Width, expected[i].first) << i;
        EXPECT_EQ(built->Items[i].Height, expected[i].second) << i;
        EXPECT_EQ(built->Items[i].Ascent, built->Items[i].Height) << i;
    }
}

TEST(HTMLLabelRules, WrappingAtTheWidth)
{
    // "aaaa bb cc": widths 24, 6, 12, 6, 12.
    auto built = Build("aaaa bb cc");
    THTMLLayout wide = LayoutHTMLItems(built->Items, 60);
    ASSERT_EQ(wide.Lines.size(), 1u);
    EXPECT_EQ(wide.Width, 60);

    THTMLLayout narrow = LayoutHTMLItems(built->Items, 40);
    ASSERT_EQ(narrow.Lines.size(), 2u);
    EXPECT_EQ(narrow.Lines[0].Count, 2u);  // "bb" would make 42
    EXPECT_EQ(narrow.Height, 20);
    EXPECT_EQ(built->Items[narrow.Lines[1].First].Rect.Top, 10);
    EXPECT_EQ(built->Items[narrow.Lines[1].First].Rect.Left, 0);
}

TEST(HTMLLabelRules, AWordWiderThanTheWidthStandsAlone)
{
    auto built = Build("a verylongword b");
    const int widest = WidestHTMLItem(built->Items);
    EXPECT_EQ(widest, 12 * 6);
    const THTMLLayout layout = LayoutHTMLItems(built->Items, 20);
    bool alone = false;
    for (const THTMLLine &line : layout.Lines)
        if (line.Count == 1 && built->Items[line.First].Text == "verylongword")
            alone = true;
    EXPECT_TRUE(alone);
    EXPECT_EQ(layout.Width, widest);
}

TEST(HTMLLabelRules, TallItemsSetTheLineAndTextSitsOnTheBaseline)
{
    TFixedMeasure measure;
    measure.Pictures["res://P"] = {10, 30};
    auto built = Build("x<img src=res://P>", measure);
    const THTMLLayout layout = LayoutHTMLItems(built->Items, 100);
    ASSERT_EQ(layout.Lines.size(), 1u);
    EXPECT_EQ(layout.Lines[0].Ascent, 30);
    EXPECT_EQ(layout.Height, 32);
    EXPECT_EQ(built->Items[0].Rect.Top, 22);  // ascent 8 under a baseline at 30
    EXPECT_EQ(built->Items[1].Rect.Top, 0);
}

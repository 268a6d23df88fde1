// Live spelling over the real word-processing engine, without a display.

#include "TestPaths.h"
#include "lib/spell/TerSpellEngine.h"
#include "lib/ter/TerApi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <set>

using namespace kelvo::wp;
using namespace kelvo::ter;

namespace {

// A checker that knows a few words and counts the verdicts asked of it.
struct FakeChecker : ISpellChecker {
    // dell' is listed with its apostrophe because ParseWords leaves the apostrophe on the elided
    // word.
    std::set<std::string> known{"una", "casa", "bella", "qui", "e", "dell'", "acqua", "testo", "parola"};
    // Mutable because IsWordCorrect is const and still has to count its calls.
    mutable int verdicts = 0;
    bool live = true;
    std::vector<std::string> ignored, added;
    std::vector<std::function<void()>> listeners;
    bool IsWordCorrect(const std::string &w) const override
    {
        ++verdicts;
        return known.count(w) || std::count(ignored.begin(), ignored.end(), w) || std::count(added.begin(), added.end(), w);
    }
    std::vector<std::string> Suggestions(const std::string &) const override { return {"casa"}; }
    // The word is stored before the listeners are told, so an engine that checks again from its
    // listener already gets the new verdict.
    void IgnoreAll(const std::string &w) override { ignored.push_back(w); Tell(); }
    bool AddWord(const std::string &w) override { added.push_back(w); Tell(); return true; }
    bool LiveSpelling() const override { return live; }
    int AddConfigurationListener(std::function<void()> l) override { listeners.push_back(std::move(l)); return int(listeners.size()); }
    // The slot is emptied, not erased: an id is the position plus one, and erasing would make the
    // later ids point at the wrong listener.
    void RemoveConfigurationListener(int id) override { listeners[size_t(id - 1)] = nullptr; }
    // Goes through a copy of the list, so a listener may add or remove others while it is being
    // called. Emptied slots are skipped.
    void Tell() { for (auto &l : std::vector(listeners)) if (l) l(); }
};

// Plays the control around the engine: it owns the window, and a test sets what is visible or
// read-only by writing its fields. It is declared ahead of the engine built on it, so it is
// destroyed after it.
struct Host : TTESpellHost {
    Host() : w(TerCreateWindowAlt(0, 0, 800, 600, -1, nullptr, 1)) {}
    ~Host() override { CloseTer(w, false); }
    TTerWindow *SpellWindow() const override { return w; }
    bool SpellReadOnly() const override { return readOnly; }
    void SpellBeginUpdate() override { ++depth; }
    // Takes back one SpellBeginUpdate, so depth returns to 0 only if the engine closes every
    // update it opens.
    void SpellEndUpdate(bool repaint) override { --depth; repaints += repaint ? 1 : 0; }
    void SpellUpdateModified() override {}
    // Both ends are included: 0 and 39 stand for forty lines, and a last line of -1 for none.
    void VisibleLines(int &first, int &last) const override { first = top; last = bottom; }
    bool Load(const std::string &rtf) { return SetTerBuffer(w, rtf.data(), int(rtf.size()), "", false); }
    std::u16string Line(int l) const { std::u16string t; TerGetLineU(w, l, &t, 0); return t; }
    HTerWnd w;
    bool readOnly = false;
    int depth = 0, repaints = 0, top = 0, bottom = 0;
};

// Which columns of a line carry the mark, as a string of '^' and ' '.
std::string Marks(const TTESpellEngine &e, const Host &h, int line)
{
    std::string m;
    // One output character for each UTF-16 unit: "una csa" with its second word marked gives four
    // blanks and three carets.
    for (size_t c = 0; c < h.Line(line).size(); ++c)
        m += e.IsMarkedChar(line, int(c)) ? '^' : ' ';
    return m;
}

} // namespace

TEST(ParseWords, LettersElisionAndDigits)
{
    // An apostrophe, straight or typographic, ends a word and stays with it, so dell'acqua gives
    // two words, while a leading one is dropped. A run with a digit in it is left out whole: of
    // A4, 2024 and x2 nothing remains.
    struct Case { std::u16string line; std::vector<std::u16string> words; } cases[] = {
        {u"una casa bella", {u"una", u"casa", u"bella"}},
        {u"dell'acqua", {u"dell'", u"acqua"}},
        {u"l\u2019edificio", {u"l\u2019", u"edificio"}},
        {u"classe A4 e 2024 e x2", {u"classe", u"e", u"e"}},
        {u"perché, città!", {u"perché", u"città"}},
        {u"'citato'", {u"citato'"}},
        {u"", {}},
    };
    for (const Case &c : cases) {
        std::vector<std::u16string> got;
        for (const TTEWord &w : ParseWords(c.line))
            got.push_back(c.line.substr(size_t(w.start), size_t(w.length)));
        EXPECT_EQ(got, c.words) << ToUtf8(c.line);
    }
}

TEST(TTESpellEngine, TheWordAtTheCursorIsMarkedOnlyOnceTheCursorMovesOn)
{
    Host h;
    FakeChecker spell;
    ASSERT_TRUE(h.Load("{\\rtf1 una csa\\par}"));
    h.bottom = -1;  // nothing shown yet: only typing checks
    TTESpellEngine e(h);
    e.SetSpell(&spell);
    SetTerCursorPos(h.w, 0, 7, false);  // right after "csa"
    e.CheckLine(0);
    // With the cursor touching its end, csa may still be unfinished, so it carries no mark yet.
    EXPECT_EQ(Marks(e, h, 0), "       ");
    InsertTerText(h.w, " bella", false);
    e.CheckLine(0);
    EXPECT_EQ(Marks(e, h, 0), "    ^^^      ") << "marked, and the space after it is not";
    EXPECT_EQ(h.depth, 0);
}

TEST(TTESpellEngine, OnlyTheCursorLineAfterTypingAndOnlyVisibleLinesAfterScrolling)
{
    Host h;
    FakeChecker spell;
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 2000; ++i)  // some fifty pages
        rtf += "una casa bella qui\\par ";
    rtf += "}";
    ASSERT_TRUE(h.Load(rtf));
    h.top = 0;
    h.bottom = 39;
    TTESpellEngine e(h);
    e.SetSpell(&spell);  // checks what is visible
    // Forty visible lines of four words make 160 verdicts; the whole text would take 8000.
    EXPECT_EQ(spell.verdicts, 40 * 4);
    spell.verdicts = 0;
    SetTerCursorPos(h.w, 1000, 0, false);
    // The letter joins the first word, "xuna", so the line still has four words to judge.
    InsertTerText(h.w, "x", false);
    e.CheckLine(1000);
    EXPECT_EQ(spell.verdicts, 4) << "only the cursor line";
    spell.verdicts = 0;
    e.CheckLine(1000);
    EXPECT_EQ(spell.verdicts, 0) << "an unchanged line is not checked again";
    // These lines were outside the first visible range, so none of them has been judged yet and
    // all forty are asked about.
    h.top = 500;
    h.bottom = 539;
    e.CheckVisibleLines();
    EXPECT_EQ(spell.verdicts, 40 * 4) << "only the lines shown";
}

TEST(TTESpellEngine, ShortRunsOpenNothingAndAReplacementUpdatesTheLineAtOnce)
{
    Host h;
    FakeChecker spell;
    ASSERT_TRUE(h.Load("{\\rtf1 una k csa qui\\par}"));
    TTESpellEngine e(h);
    e.SetSpell(&spell);
    SetTerCursorPos(h.w, 0, 0, false);
    e.CheckLines(0, 0, true);
    ASSERT_EQ(Marks(e, h, 0), "    ^ ^^^    ");
    // The k is marked as wrong at column 4, yet a run of one letter gives back no word to act on.
    EXPECT_FALSE(e.MarkedWordAt(0, 4)) << "a one-letter run";
    const auto word = e.MarkedWordAt(0, 7);
    // Column 7 lies inside the word; the range returned covers all of it, with the end column
    // excluded: 6 to 9 means columns 6, 7 and 8.
    ASSERT_TRUE(word);
    EXPECT_EQ(word->word, "csa");
    EXPECT_EQ(word->start, 6);
    EXPECT_EQ(word->end, 9);
    // The replacement is one letter longer, so the line grows from 13 to 14 columns. The mark on
    // k, before the word, has to stay.
    e.ReplaceWord(*word, "casa");
    EXPECT_EQ(h.Line(0), u"una k casa qui");
    EXPECT_EQ(Marks(e, h, 0), "    ^         ") << "the new word and the space after it are unmarked";
    EXPECT_TRUE(TerIsModified(h.w));
    EXPECT_EQ(h.depth, 0);
}

TEST(TTESpellEngine, IgnoredWordsStayUnmarkedAndTheCheckerAnswersForEveryControl)
{
    Host h, other;
    FakeChecker spell;
    ASSERT_TRUE(h.Load("{\\rtf1 una csa e ksa\\par}"));
    ASSERT_TRUE(other.Load("{\\rtf1 ksa\\par}"));
    // Two engines share one checker, so each hears through its listener of what is done in the
    // other.
    TTESpellEngine e(h), e2(other);
    e.SetSpell(&spell);
    e2.SetSpell(&spell);
    e.CheckLines(0, 0, false);
    e2.CheckLines(0, 0, false);
    ASSERT_EQ(Marks(e2, other, 0), "^^^");
    e.Ignore(*e.MarkedWordAt(0, 5));
    EXPECT_EQ(TerGetFontParam(h.w, TerGetCurFont(h.w, 0, 5), FP_AUX_ID), TER_AUX_IGNORE);
    EXPECT_EQ(Marks(e, h, 0), "          ^^^");
    // The line changes, which gives the next check a reason to judge it again.
    InsertTerText(h.w, " ", false);
    e.RecheckAll();
    EXPECT_FALSE(e.IsMarkedChar(0, 5)) << "still ignored in a later check";
    EXPECT_TRUE(e.AddWord(*e.MarkedWordAt(0, 13)));
    EXPECT_EQ(spell.added, std::vector<std::string>{"ksa"});
    // Nothing was called on e2: the checker stored the word and told its listeners, and that made
    // the second control drop its mark.
    EXPECT_EQ(Marks(e2, other, 0), "   ") << "the other control checked again";
    // The interactive check does not stop at an ignored word.
    std::vector<std::string> asked;
    e.CheckDocument([&](const TTESpellQuestion &q, std::string &) {
        asked.push_back(q.word);
        return TTESpellAnswer::Ignora;
    });
    EXPECT_TRUE(asked.empty());
}

TEST(TTESpellEngine, InteractiveCheckRunsToTheEndThenFromTheStartAndStopsOnAnnulla)
{
    Host h;
    FakeChecker spell;
    ASSERT_TRUE(h.Load("{\\rtf1 aaa qui\\par bbb\\par ccc\\par ddd\\par}"));
    TTESpellEngine e(h);
    e.SetSpell(&spell);
    // Starts on the third line, so the order is ccc, ddd, then aaa and bbb from the top. qui is
    // known and never asked about.
    SetTerCursorPos(h.w, 2, 0, false);
    std::vector<std::string> asked;
    e.CheckDocument([&](const TTESpellQuestion &q, std::string &) {
        asked.push_back(q.word);
        return TTESpellAnswer::Ignora;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"ccc", "ddd", "aaa", "bbb"}));
    EXPECT_FALSE(e.Checking());

    asked.clear();
    SetTerCursorPos(h.w, 0, 0, false);
    ASSERT_TRUE(h.Load("{\\rtf1 aaa bbb\\par ccc\\par}"));
    e.CheckDocument([&](const TTESpellQuestion &q, std::string &replacement) {
        asked.push_back(q.word);
        if (q.word == "aaa") {
            replacement = "casa";
            return TTESpellAnswer::Cambia;
        }
        // Ends the run at bbb, so ccc is not reached; the change already made to aaa stays.
        return TTESpellAnswer::Annulla;
    });
    EXPECT_EQ(asked, (std::vector<std::string>{"aaa", "bbb"}));
    EXPECT_EQ(h.Line(0), u"casa bbb");
    EXPECT_FALSE(e.Checking());

    h.readOnly = true;
    asked.clear();
    e.CheckDocument([&](const TTESpellQuestion &q, std::string &) {
        asked.push_back(q.word);
        return TTESpellAnswer::Ignora;
    });
    EXPECT_TRUE(asked.empty()) << "a read-only text is not checked";
}

TEST(TTESpellEngine, WithHunspellOnASmallDictionary)
{
    TLiveSpell spell;
    const std::string data = std::string(KELVO_SOURCE_DIR) + "/tests/data/spell";
    spell.SetDictionaryFolders({data});
    // Only one dictionary of the folder is named, so the others cannot vouch for a word.
    spell.SetMainDictionaries({"prova.dic"});
    spell.SetLiveSpelling(true);
    spell.ApplyConfiguration();
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1 casa edifcio parete\\par}"));
    TTESpellEngine e(h);
    e.SetSpell(&spell);
    e.CheckLines(0, 0, false);
    // edifcio fills columns 5 to 11.
    EXPECT_EQ(Marks(e, h, 0), "     ^^^^^^^       ");
    spell.SetLiveSpelling(false);
    spell.ApplyConfiguration();
    // The text is changed so that a check would have something to do; the old mark still standing
    // shows that none took place.
    InsertTerText(h.w, "x", false);
    e.CheckLines(0, 0, false);
    EXPECT_TRUE(e.IsMarkedChar(0, 6)) << "live spelling off: nothing is checked";
}

TEST(TTESpellEngine, ACheckerGoneBeforeTheControlIsLeftAlone)
{
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1 csa\\par}"));
    // Held by pointer so that the engine can be destroyed at a chosen moment, after the checker.
    auto e = std::make_unique<TTESpellEngine>(h);
    {
        FakeChecker spell;
        e->SetSpell(&spell);
        EXPECT_TRUE(e->IsActive());
    }
    // The test never called SetSpell again: the engine noticed by itself that the checker had
    // gone.
    EXPECT_FALSE(e->IsActive());
    EXPECT_FALSE(e->MarkedWordAt(0, 1));
    InsertTerText(h.w, "x", false);
    e->CheckLines(0, 0, false);  // asks nothing of the checker that is gone
    e.reset();  // leaves no listener on a checker that is gone
}

int main(int argc, char **argv)
{
    // Offscreen lets Qt work without a display; a platform already chosen in the environment is
    // kept. It has to be set before QGuiApplication is built, which reads it then.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

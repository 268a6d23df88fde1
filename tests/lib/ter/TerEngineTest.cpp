/*
 * Drives the word-processing engine through its public functions and compares the answers of its
 * queries with the RTF it writes. A typical test loads a short text into a window, edits it
 * through the cursor or the selection, and then reads lines, formats and the saved buffer. Cursor,
 * selection, modified flag and undo history live in the window, so the order of calls within a
 * test matters. Two checks go full circle: saved text read again must save to the same bytes, and
 * a click on a caret must lead back to its place.
 */
#include "TestPaths.h"
#include "lib/ter/TerApi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTextTable>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

using namespace kelvo::ter;

namespace {

// Lets unique_ptr close the window through CloseTer. A failed ASSERT returns from the test at
// once, and the window is closed on that path too.
struct Closer {
    void operator()(TTerWindow *w) const { CloseTer(w, false); }
};
using Window = std::unique_ptr<TTerWindow, Closer>;

Window NewWindow()
{
    HTerWnd w = TerCreateWindowAlt(0, 0, 800, 600, -1, nullptr, 1);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that gives one back.
    EXPECT_NE(w, nullptr);
    return Window(w);
}

std::string Fixture()
{
    // Binary mode keeps the bytes as they are in the file. If the file cannot be opened, the
    // result is an empty string and not an error.
    std::ifstream f(std::string(KELVO_SOURCE_DIR) + "/tests/lib/rtf/fixture.rtf", std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

bool Load(HTerWnd w, const std::string &bytes) { return SetTerBuffer(w, bytes.data(), int(bytes.size()), "", false); }

std::string Buffer(HTerWnd w)
{
    int size = 0;
    return GetTerBuffer(w, size);
}

std::u16string Line(HTerWnd w, int line)
{
    std::u16string t;
    TerGetLineU(w, line, &t, 0);
    return t;
}

int FindLine(HTerWnd w, const std::u16string &starts)
{
    // rfind from position 0 only tests whether the line begins with the text; it does not look
    // further into the line. The first match wins, and -1 means that no line begins so.
    for (int l = 0; l < TerGetParam(w, TP_LINE_COUNT); ++l)
        if (Line(w, l).rfind(starts, 0) == 0)
            return l;
    return -1;
}

// Everything the word-processor code can ask of a document, as one text.
std::string Snapshot(HTerWnd w)
{
    // Two documents count as equal when these texts are equal, so a property that is not written
    // here can differ without a test noticing.
    std::ostringstream o;
    const int lines = TerGetParam(w, TP_LINE_COUNT);
    for (int l = 0; l < lines; ++l) {
        const std::u16string t = Line(w, l);
        // Characters are written as numbers, so breaks, placeholders and accented letters show up
        // plainly in a failed comparison.
        o << "line " << l << " len " << t.size() << ":";
        for (char16_t c : t) o << ' ' << int(c);
        int p[15];
        TerGetParaInfo4(w, l, 0, p);
        o << " para";
        for (int v : p) o << ' ' << v;
        int a, b, c;
        // With index -1 the answer is the number of tab stops, which bounds the loop below; a, b
        // and c are not used.
        const int tabs = TerGetTabStop2(w, 0, l, -1, a, b, c);
        for (int i = 0; i < tabs; ++i) {
            int pos, al, ld;
            TerGetTabStop(w, l, i, pos, al, ld);
            o << " tab " << pos << '/' << al << '/' << ld;
        }
        o << " list " << TerGetLineParam(w, l, LP_LIST_ID) << '/' << TerGetLineParam(w, l, LP_LIST_LEVEL);
        int info[8];
        TerGetLineInfo(w, l, info);
        o << " cell " << info[1];
        // The format is asked for column by column and only what the font id stands for is
        // written, not the id, so two windows that number their formats differently still compare
        // equal.
        for (int col = 0; col < int(t.size()); ++col) {
            const int f = TerGetCurFont(w, l, col);
            std::string name;
            int twips;
            uint32_t style;
            GetFontInfo(w, f, name, twips, style);
            o << " [" << col << ' ' << name << ' ' << twips << ' ' << style << ' ' << TerGetFontParam(w, f, FP_IS_PICTURE);
            // A picture takes one column of the line and is addressed through the font id of that
            // column, so the picture queries take f as well.
            if (TerGetFontParam(w, f, FP_IS_PICTURE) == 1) {
                int st, rect[4], al, asp;
                TerGetPictInfo(w, f, st, rect, al, asp);
                o << " pict " << TerGetFontParam(w, f, FP_WIDTH) << 'x' << TerGetFontParam(w, f, FP_HEIGHT) << " crop "
                  << TerGetPictCropping(w, f, CROP_LEFT) << ' ' << TerGetPictCropping(w, f, CROP_TOP) << ' '
                  << TerGetPictCropping(w, f, CROP_RIGHT) << ' ' << TerGetPictCropping(w, f, CROP_BOTTOM) << " float "
                  << TerGetFontParam(w, f, FP_FLOATING);
                const int frame = TerGetFontParam(w, f, FP_FRAME_ID);
                // Only a picture with a frame has a place of its own on the page; for one in line
                // with the text this part is left out.
                if (frame > 0) {
                    int x, y, fw, fh;
                    TerGetFrameSize(w, frame, x, y, fw, fh);
                    o << " frame " << x << ',' << y << ' ' << fw << 'x' << fh << " wrap " << TerGetFrameParam(w, frame, FRP_WRAP)
                      << " z " << TerGetFrameParam(w, frame, FRP_ZORDER);
                }
            }
            o << ']';
        }
        o << '\n';
    }
    // Cells, walked as the table code does.
    for (int id = 1;; ++id) {
        int ci[9];
        if (!TerGetCellInfo(w, id, ci))
            break;
        int l, r, t, b;
        TerGetCellBorderWidth(w, id, l, r, t, b);
        o << "cell " << id;
        for (int v : ci) o << ' ' << v;
        o << " borders " << l << ' ' << r << ' ' << t << ' ' << b << '\n';
    }
    // Fields, input fields, tags, lists, page.
    SetTerCursorPos(w, 0, 0, false);
    for (bool more = TerLocateField(w, LOC_FIRST, "", 0, true); more; more = TerLocateField(w, LOC_NEXT, "", 0, true)) {
        std::u16string code, text;
        TerGetFieldU(w, -1, 0, FIELD_CODE, &code);
        TerGetFieldU(w, -1, 0, FIELD_TEXT, &text);
        // Narrowing to char keeps only plain ASCII, which is enough for the codes; the field's
        // text may hold characters such as «, so only its length is written.
        o << "field " << std::string(code.begin(), code.end()) << " text len " << text.size() << '\n';
    }
    SetTerCursorPos(w, 0, 0, false);
    // An id of 0 means that there is no further input field.
    for (int id = TerLocateInputField(w, LOC_FIRST, 0); id != 0; id = TerLocateInputField(w, LOC_NEXT, 0)) {
        std::string name, text, font;
        int twips;
        uint32_t style;
        TerGetInputFieldInfo(w, id, name);
        TerGetTextFieldInfo(w, id, text, font, twips, style);
        o << "input " << name << " = " << text << '\n';
    }
    int tl = -1, tc = -1;
    o << "tag 12 " << TerPosTag(w, "12", tl, tc) << ' ' << tl << ' ' << tc << '\n';
    // A level that list 1 does not have is passed over without a line in the text.
    for (int level = 0; level < 2; ++level) {
        int start, code, after, font, flags;
        std::u16string text;
        if (TerGetListLevelInfoU(w, -1, 1, level, start, code, after, text, font, flags))
            o << "level " << level << ' ' << std::string(text.begin(), text.end()) << ' ' << start << ' ' << code << '\n';
    }
    int ml, mr, mt, mb, hy, fy, pw, ph;
    TerGetMarginEx(w, -2, ml, mr, mt, mb, hy, fy);
    TerGetPageOrientEx(w, 0, pw, ph);
    o << "page " << pw << 'x' << ph << " margins " << ml << ' ' << mr << ' ' << mt << ' ' << mb << '\n';
    return o.str();
}

} // namespace

TEST(TerEngine, FixtureRoundTripThroughTheEngineQueries)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), Fixture()));
    const std::string first = Snapshot(w.get());
    const std::string a = Buffer(w.get());
    Window w2 = NewWindow();
    ASSERT_TRUE(Load(w2.get(), a));
    // Equal snapshots show that writing lost nothing the queries can see. Equal bytes show that
    // the second save adds no change; the first may well differ from the fixture.
    EXPECT_EQ(Snapshot(w2.get()), first);
    EXPECT_EQ(Buffer(w2.get()), a) << "writing the read file again gives the same bytes";

    HTerWnd e = w.get();
    // Characters: bold "grassetto", Calibri 10 (200 twips).
    std::string name;
    int twips;
    uint32_t style;
    ASSERT_TRUE(GetFontInfo(e, TerGetCurFont(e, 0, 0), name, twips, style));
    EXPECT_EQ(name, "Calibri");
    // GetFontInfo answers in points whatever the variable is called: 10 here for 200 twips.
    // TerGetTextFieldInfo, used in the field test, does answer in twips.
    EXPECT_EQ(twips, 10) << "points";
    EXPECT_EQ(style, uint32_t(ST_BOLD));
    const std::u16string l0 = Line(e, 0);
    auto styleAt = [&](const std::u16string &word) {
        GetFontInfo(e, TerGetCurFont(e, 0, int(l0.find(word))), name, twips, style);
        return style;
    };
    EXPECT_EQ(styleAt(u"corsivo"), uint32_t(ST_ITALIC));
    EXPECT_EQ(styleAt(u"sottolineato"), uint32_t(ST_ULINE));
    EXPECT_EQ(styleAt(u"barrato"), uint32_t(ST_STRIKE));
    // The line has more than one 2, so the search text includes what follows: the raised one
    // stands before a space and H, the lowered one before O.
    EXPECT_EQ(styleAt(u"2 H"), uint32_t(ST_SUPSCR));
    EXPECT_EQ(styleAt(u"2O"), uint32_t(ST_SUBSCR));
    // Paragraphs.
    int p[15];
    TerGetParaInfo4(e, FindLine(e, u"Al centro"), 0, p);
    // p[11] holds several paragraph flags; the mask leaves the bits that are compared with the
    // alignment and drops the rest.
    EXPECT_EQ(p[11] & 0x803, int(PARA_CENTER));
    TerGetParaInfo4(e, FindLine(e, u"A destra"), 0, p);
    EXPECT_EQ(p[11] & 0x803, int(PARA_RIGHT));
    TerGetParaInfo4(e, FindLine(e, u"Giustificato"), 0, p);
    EXPECT_EQ(p[11] & 0x803, int(PARA_JUSTIFY));
    EXPECT_EQ(p[0], 567);
    EXPECT_EQ(p[1], 283);
    EXPECT_EQ(p[2], -283);
    EXPECT_EQ(p[8], 120);
    EXPECT_EQ(p[9], 240);
    TerGetParaInfo4(e, FindLine(e, u"Interlinea esatta"), 0, p);
    // A negative value is an exact line height. A multiple leaves p[10] at 0 and goes to p[14] as
    // the percentage above single spacing, so 15 stands for 1.15 lines.
    EXPECT_EQ(p[10], -280);
    TerGetParaInfo4(e, FindLine(e, u"Interlinea multipla"), 0, p);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(p[14], 15);
    const int tabLine = FindLine(e, u"a\tb");
    int x1, x2, x3;
    ASSERT_EQ(TerGetTabStop2(e, 0, tabLine, -1, x1, x2, x3), 3);
    // By paragraph id, as the paragraph info reads them: the id, negated or not, is the same paragraph.
    int li[8];
    ASSERT_TRUE(TerGetLineInfo(e, tabLine, li));
    ASSERT_EQ(TerGetTabStop2(e, 1, li[0], -1, x1, x2, x3), 3);
    int tp = 0, ta = 0, tl = 0;
    // Tab stops are counted from 0, so index 1 is the second of the three.
    ASSERT_TRUE(TerGetTabStop(e, li[0], 1, tp, ta, tl));
    EXPECT_EQ(tp, 4536);
    TerGetParaInfo4(e, -FindLine(e, u"Giustificato"), 0, p);
    EXPECT_EQ(p[0], 567);
    int pos, al, ld;
    TerGetTabStop(e, tabLine, 1, pos, al, ld);
    EXPECT_EQ(pos, 4536);
    EXPECT_EQ(al, TAB_CENTER);
    EXPECT_EQ(ld, TAB_DOT);
    TerGetTabStop(e, tabLine, 2, pos, al, ld);
    EXPECT_EQ(al, TAB_RIGHT);
    EXPECT_EQ(ld, TAB_HYPH);
    // Table: 3 x 3 with the first two cells merged: 8 cells, the first spanning two columns.
    int ci[9];
    int cells = 0;
    // Nine grid places less the one taken up by the merge leave eight ids.
    for (int id = 1; TerGetCellInfo(e, id, ci); ++id)
        ++cells;
    EXPECT_EQ(cells, 8);
    TerGetCellInfo(e, 1, ci);
    EXPECT_EQ(ci[7], 2);
    EXPECT_EQ(ci[3], 6000);
    int bl, br, bt, bb;
    TerGetCellBorderWidth(e, 1, bl, br, bt, bb);
    EXPECT_EQ(bt, 10);
    EXPECT_EQ(bl, 10);
    TerGetCellBorderWidth(e, 2, bl, br, bt, bb);
    EXPECT_EQ(br, 30);
    EXPECT_EQ(bt, 0);
    // The width is what remains after the crop on the left; the picture test below shows the same
    // with 2000 less 300.
    EXPECT_NE(first.find("pict 1800x1000 crop 200 0 0 0 float 0"), std::string::npos) << first;
    EXPECT_NE(first.find("float 1 frame 1000,2000 2000x1000 wrap 2 z 1"), std::string::npos) << first;
    // In a level text, ~1~ and ~2~ stand for the numbers of the first and second level; the other
    // characters are printed as they are.
    EXPECT_NE(first.find("level 1 ~1~.~2~. 1 0"), std::string::npos) << first;
    EXPECT_NE(first.find("field NOME#1 text len 8"), std::string::npos) << first;
    EXPECT_NE(first.find("input INDIRIZZO = Via Roma 1"), std::string::npos) << first;
    EXPECT_NE(first.find("tag 12 1 "), std::string::npos) << first;
    EXPECT_NE(first.find("page 11906x16838 margins 1134 1134 1417 1134"), std::string::npos) << first;
    EXPECT_EQ(Line(e, FindLine(e, u"perch")), u"perché è così ≥ 5 m²");
    // What the engine cannot show is kept: header, unknown group, style sheet.
    EXPECT_NE(a.find("{\\header"), std::string::npos);
    // The group has to come back letter for letter, with its inner braces and its escaped
    // character.
    EXPECT_NE(a.find("{\\*\\xyz conserva {questo \\'e8} intatto}"), std::string::npos);
    EXPECT_NE(a.find("{\\stylesheet"), std::string::npos);
}

TEST(TerEngine, MutatedFixturesLoadWithoutCrashAndSaveStably)
{
    const std::string fx = Fixture();
    // The seed is fixed and mt19937 gives the same numbers with every standard library, so the
    // mutation number in a failure message is enough to produce the same damaged text again.
    std::mt19937 rng(4401);
    const char specials[] = {'{', '}', '\\', '0', '-', ' ', 'x'};
    int loaded = 0;
    for (int k = 0; k < 400; ++k) {
        std::string m = fx;
        // Three wounds for each text: either one byte becomes a character that matters to RTF, or
        // 1 to 30 bytes are cut out. The cut is limited to what is left after the position.
        for (int e = 0; e < 3; ++e) {
            const size_t at = rng() % m.size();
            if (rng() % 2) m[at] = specials[rng() % sizeof specials];
            else m.erase(at, std::min<size_t>(1 + rng() % 30, m.size() - at));
        }
        Window w = NewWindow();
        // Refusing a damaged text is a valid outcome; only what was accepted has to save stably.
        if (!Load(w.get(), m))
            continue;
        ++loaded;
        const std::string a = Buffer(w.get());
        Window r = NewWindow();
        ASSERT_TRUE(Load(r.get(), a)) << "mutation " << k;
        const std::string b = Buffer(r.get());
        // Here a was written by the engine itself, so reading and saving it may not change a byte.
        // The third window repeats the step to catch a text that changes a little with each save.
        EXPECT_EQ(b, a) << "mutation " << k;
        Window r2 = NewWindow();
        ASSERT_TRUE(Load(r2.get(), b));
        EXPECT_EQ(Buffer(r2.get()), b) << "mutation " << k;
    }
    // Without a lower bound the test would also pass if every mutation were refused.
    EXPECT_GT(loaded, 20);
}

TEST(TerEngine, KeptGroupsSurviveEditingAroundThem)
{
    // What the engine cannot show must not vanish at the next save, whatever is edited around it.
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 ab{\\*\\xyz tieni {questo}}cd{\\*\\bkmkstart 5}{\\*\\bkmkend 5}ef\\par}"));
    SetTerCursorPos(w.get(), 0, 0, false);
    TerTypeKey(w.get(), 'X', u"X");
    SetTerCursorPos(w.get(), 0, 3, false);
    TerTypeKey(w.get(), 'Y', u"Y");  // typed where the group stands: the text goes after it
    // The line is now XabYcdef, so the selection from 4 to 6 holds "cd"; the end column is
    // excluded.
    SelectTerText(w.get(), 0, 4, 0, 6, false);
    TerDeleteBlock(w.get(), false);  // "cd" with the bookmark's place
    const std::string b = Buffer(w.get());
    // The group still stands between the text before it and the letter typed at its place, which
    // splits the text into two runs.
    EXPECT_NE(b.find("{\\f0\\fs24 Xab}{\\*\\xyz tieni {questo}}{\\f0\\fs24 Y"), std::string::npos) << b;
    EXPECT_NE(b.find("{\\*\\bkmkstart 5}{\\*\\bkmkend 5}"), std::string::npos) << b;
    EXPECT_EQ(Line(w.get(), 0), u"XabYef");
}

TEST(TerEngine, OneCarriageReturnIsOneEmptyParagraphAndCopiesAsSuch)
{
    Window w = NewWindow();
    ASSERT_TRUE(ClearTerText(w.get()));
    EXPECT_EQ(TerGetParam(w.get(), TP_LINE_COUNT), 1);
    // With a null pointer the call gives only the length of the line, here 0.
    EXPECT_EQ(TerGetLineU(w.get(), 0, nullptr, 0), 0);
    Window t = NewWindow();
    ASSERT_TRUE(Load(t.get(), "{\\rtf1 da sostituire\\par e altro\\par}"));
    // The copy replaces the two paragraphs of the target and adds nothing to them, so one empty
    // line is left.
    EXPECT_TRUE(CopyTerDocument(w.get(), t.get()));
    EXPECT_EQ(TerGetParam(t.get(), TP_LINE_COUNT), 1);
    EXPECT_EQ(TerGetLineU(t.get(), 0, nullptr, 0), 0);
    // An empty stream leaves the document as it was.
    EXPECT_FALSE(WriteTerBuffer(t.get(), ""));
    EXPECT_EQ(TerGetParam(t.get(), TP_LINE_COUNT), 1);
}

TEST(TerEngine, MalformedBufferIsRefusedAndTheDocumentStays)
{
    Window w = NewWindow();
    // A text is loaded first, so that a refused load which had already emptied or half filled the
    // document would show in the comparison at the end.
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 primo\\par secondo\\par}"));
    const std::string before = Buffer(w.get());
    // One case each for a group never closed, binary data longer than the text, an escape without
    // hexadecimal digits and a closing brace too many.
    for (const std::string bad : {"{\\rtf1 troncato", "{\\rtf1 \\bin2147483647 x}", "{\\rtf1 \\'zz}", "{\\rtf1 a}}"})
        EXPECT_FALSE(Load(w.get(), bad)) << bad;
    EXPECT_EQ(Buffer(w.get()), before);
}

TEST(TerEngine, LineAndColumnAndAbsolutePositionsAreInverse)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 uno\\par\\par tre parole qui\\par}"));
    ASSERT_EQ(TerGetParam(w.get(), TP_LINE_COUNT), 3);
    const int total = TerRowColToAbs(w.get(), 2, int(Line(w.get(), 2).size()));
    // Each paragraph break counts as one position: "uno" and its break, the empty line and its
    // break, then the 14 characters of the last line make 19.
    EXPECT_EQ(total, 3 + 1 + 0 + 1 + 14);
    // The last value is included, as the cursor may stand after the last character.
    for (int abs = 0; abs <= total; ++abs) {
        int line = -1, col = -1;
        ASSERT_TRUE(TerAbsToRowCol(w.get(), abs, line, col));
        EXPECT_EQ(TerRowColToAbs(w.get(), line, col), abs);
    }
    // Column -1: the line already is an absolute position.
    EXPECT_EQ(TerRowColToAbs(w.get(), 7, -1), 7);
    // The third line begins at position 5, after 3 + 1 + 0 + 1, so absolute position 9 is its
    // column 4.
    SetTerCursorPos(w.get(), 9, -1, false);
    int line = 0, col = 0;
    GetTerCursorPos(w.get(), line, col);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(col, 4);
    // The column is read before it is written: with -1 in it, the call puts the absolute position
    // in line instead of the line number.
    col = -1;
    GetTerCursorPos(w.get(), line, col);
    EXPECT_EQ(line, 9);
}

TEST(TerEngine, SearchFlags)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 Casa casa casale\\par secondo\\par}"));
    struct Case { int flags; int start; std::vector<int> expected; };
    const Case cases[] = {
        {SRCH_CASE, 0, {0}},                        // case-sensitive: only the first word
        {SRCH_WORD, 0, {0, 5}},                     // whole words: "casale" is skipped
        {SRCH_UP, 1 << 30, {10, 5, 0}},             // from the end, without whole words: "casale" first
        {SRCH_UP | SRCH_WORD, 1 << 30, {5, 0}},
        {0, 0, {0, 5, 10}},
    };
    for (const Case &c : cases) {
        std::vector<int> found;
        int next = c.start, at = -1, len = 0;
        // The next search starts one place beyond the match in the direction of travel. Going up
        // from a match at 0 gives -1, which has to end the search.
        while (TerSearchReplaceU(w.get(), u"Casa", u"", c.flags | SRCH_SEARCH, next, at, len)) {
            found.push_back(at);
            EXPECT_EQ(len, 4);
            next = (c.flags & SRCH_UP) ? at - 1 : at + 1;
            // Stops a search that keeps finding the same place, so a fault shows as a failure and
            // not as an endless loop.
            if (found.size() > 5) break;
        }
        EXPECT_EQ(found, c.expected) << "flags " << c.flags;
    }
    int at = -1, len = 0;
    ASSERT_TRUE(TerSearchReplaceU(w.get(), u"^p", u"", SRCH_SEARCH, 0, at, len));
    // "Casa casa casale" has 16 characters, so its paragraph break is at 16.
    EXPECT_EQ(at, 16);  // the end of the first paragraph
    // The end of the range is included: a range up to 15 misses the break, one up to 16 finds it.
    EXPECT_EQ(TerSearchReplace2(w.get(), "^p", nullptr, SRCH_SEARCH, 0, 15), -1);
    EXPECT_EQ(TerSearchReplace2(w.get(), "^p", nullptr, SRCH_SEARCH, 0, 16), 16);
    // Replacing the found range.
    const std::string repl = "Villa";
    // Positions 5 to 8 are the second word. Once it is replaced they hold "Vill", so the same call
    // finds nothing to change.
    EXPECT_EQ(TerSearchReplace2(w.get(), "casa", &repl, 0x144, 5, 8), 5);
    EXPECT_EQ(Line(w.get(), 0), u"Casa Villa casale");
    EXPECT_EQ(TerSearchReplace2(w.get(), "casa", &repl, 0x144, 5, 8), -1) << "the range no longer holds the text";
    // The selecting search selects the match.
    ASSERT_TRUE(TerSearchReplaceU(w.get(), u"casale", u"", SRCH_SEARCH | SRCH_SELECT, 0, at, len));
    int sz = 0;
    EXPECT_EQ(TerGetTextSelU(w.get(), sz), u"casale");
}

TEST(TerEngine, TypingNotifiesAndCanBeCancelled)
{
    Window w = NewWindow();
    ClearTerText(w.get());
    std::vector<std::tuple<int, int, int>> seen;
    bool cancel = false;
    TerRegisterMsgCallback(w.get(), [&](HTerWnd win, int msg, int kind, int value) {
        // Every message is recorded ahead of the cancelling below, so the list shows how far an
        // action got.
        seen.emplace_back(msg, kind, value);
        // The refusal has to come from inside the message sent before the action: at that point
        // the text is still untouched.
        if (msg == TER_BEFORE_ACTION && cancel)
            TerIgnoreCommand(win);
        return 0;
    });
    ASSERT_TRUE(TerTypeKey(w.get(), 'A', u"A"));
    EXPECT_EQ(Line(w.get(), 0), u"A");
    // One key gives three messages in this order: before the change, after it, and then the one
    // saying that the document is modified.
    const std::vector<std::tuple<int, int, int>> expected = {
        {TER_BEFORE_ACTION, TER_KIND_KEY, 'A'}, {TER_ACTION, TER_KIND_KEY, 'A'}, {TER_MODIFIED, 0, 0}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(TerIsModified(w.get()));
    seen.clear();
    cancel = true;
    // Code 8 with no text is Backspace. Cancelled, it returns false and sends no second message,
    // so seen keeps a single entry.
    EXPECT_FALSE(TerTypeKey(w.get(), 8, u""));
    EXPECT_EQ(Line(w.get(), 0), u"A") << "Backspace cancelled";
    ASSERT_EQ(seen.size(), 1u);
    cancel = false;
    seen.clear();
    TerCommand(w.get(), ID_UNDO);
    EXPECT_EQ(Line(w.get(), 0), u"");
    // Entry 0 is the message before the action, entry 1 the one after it. at() throws if undo sent
    // fewer messages, where [] would read past the end.
    EXPECT_EQ(seen.at(1), std::make_tuple(int(TER_ACTION), int(TER_KIND_COMMAND), int(ID_UNDO)));
    // TerMenuEnable answers 0 for a command that can be used; TerMenuEnable2, checked further
    // down, answers the other way round.
    EXPECT_EQ(TerMenuEnable(w.get(), ID_REDO), 0);
    TerSetModify(w.get(), false);
    EXPECT_FALSE(TerIsModified(w.get()));
}

TEST(TerEngine, LineSpacingPercentLeavesTheSpacingAlone)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1\\pard\\sb120\\sa60\\sl-300\\slmult0 testo\\par}"));
    // The two markers leave the space before, the space after and the exact height as they are in
    // the call; only the percentage is given.
    ASSERT_TRUE(TerSetParaSpacing2(w.get(), TerUnchanged, TerUnchanged, TerSpacingUnchanged, 15, true));
    int p[15];
    TerGetParaInfo4(w.get(), 0, 0, p);
    EXPECT_EQ(p[8], 120);
    EXPECT_EQ(p[9], 60);
    EXPECT_EQ(p[14], 15);
    // A percentage replaces the exact height of 300 that was loaded, so p[10] goes back to 0.
    EXPECT_EQ(p[10], 0);
    // Single spacing is 240 in RTF, and 15 percent more makes 276.
    EXPECT_NE(Buffer(w.get()).find("\\sb120\\sa60\\sl276\\slmult1"), std::string::npos) << Buffer(w.get());
    // Sets a space before and an exact height again; the space after is marked as unchanged and
    // stays 60.
    ASSERT_TRUE(TerSetParaSpacing2(w.get(), 240, TerUnchanged, -280, 0, true));
    TerGetParaInfo4(w.get(), 0, 0, p);
    EXPECT_EQ(p[8], 240);
    EXPECT_EQ(p[9], 60);
    EXPECT_EQ(p[10], -280);
}

TEST(TerEngine, TabGoesToTheNextCellAndTheLastCellOpensARow)
{
    Window w = NewWindow();
    ClearTerText(w.get());
    ASSERT_TRUE(TerCreateTable(w.get(), 2, 2, false));
    QTextTable *t = w->cur.currentTable();
    ASSERT_TRUE(t);
    // Row and column of the cell that holds the cursor, read from the Qt table because the steps
    // below are about the cursor's place and not about the text.
    const auto at = [&] {
        const QTextTableCell cell = t->cellAt(w->cur.position());
        return std::pair(cell.row(), cell.column());
    };
    // Creating the table was an edit, so the flag is cleared to see whether moving alone sets it.
    TerSetModify(w.get(), false);
    ASSERT_TRUE(TerCommand(w.get(), ID_TAB));
    EXPECT_EQ(at(), std::pair(0, 1));
    EXPECT_FALSE(TerIsModified(w.get())) << "moving is no edit";
    ASSERT_TRUE(TerCommand(w.get(), ID_TAB));
    EXPECT_EQ(at(), std::pair(1, 0));
    // The first of these two steps reaches the last cell, (1, 1). The second has no cell to go to,
    // so it adds a third row and lands in its first cell.
    ASSERT_TRUE(TerCommand(w.get(), ID_TAB));
    ASSERT_TRUE(TerCommand(w.get(), ID_TAB));
    EXPECT_EQ(t->rows(), 3);
    EXPECT_EQ(at(), std::pair(2, 0));
    EXPECT_EQ(t->cellAt(2, 0).firstCursorPosition().block().text(), QString()) << "no tab was typed";
    // Text typed in a new table takes the font at the cursor, not the document's first font.
    ClearTerText(w.get());
    // Clearing the text took the table with it, so t is not used from here on.
    ASSERT_TRUE(SetTerFont(w.get(), "Courier New", false));
    ASSERT_TRUE(TerTypeKey(w.get(), 'a', u"a"));
    ASSERT_TRUE(TerCreateTable(w.get(), 1, 2, false));
    ASSERT_TRUE(TerTypeKey(w.get(), 'b', u"b"));
    EXPECT_EQ(w->cur.charFormat().font().family(), QString("Courier New"));
    // The page width less both margins, 11906 - 2268 = 9638, is shared by two columns: 4819 each,
    // whatever was typed into them.
    EXPECT_EQ(TerGetCellParam(w.get(), CP_WIDTH, TerGetCellParam(w.get(), CP_CUR_CELL, -1)), (11906 - 2 * 1134) / 2)
        << "the cells keep their widths";
    // Outside a table it stays a tab character.
    ClearTerText(w.get());
    ASSERT_TRUE(TerCommand(w.get(), ID_TAB));
    EXPECT_EQ(Line(w.get(), 0), u"\t");
}

TEST(TerEngine, CreatedTableIsWalkedCellByCell)
{
    Window w = NewWindow();
    ClearTerText(w.get());
    ASSERT_TRUE(TerCreateTable(w.get(), 2, 3, false));
    const int cell0 = TerGetCellParam(w.get(), CP_CUR_CELL, -1);
    ASSERT_GE(cell0, 0);
    const int row0 = TerGetCellParam(w.get(), CP_ROW_ID, cell0);
    const int tableId = TerGetTableId(w.get(), row0);
    ASSERT_GT(tableId, 0);
    // The cursor is put in the first cell, because the walk starts from the cell it stands in.
    ASSERT_TRUE(TerPosTable3(w.get(), tableId, 0, 0, 0, 0));
    int id = TerGetCellParam(w.get(), CP_CUR_CELL, -1);
    std::vector<std::vector<int>> rows;
    for (;;) {
        rows.emplace_back();
        int last = id, ci[9] = {};
        // ci[2] is the next cell of the same row, and a negative value ends the row. last keeps
        // the id that the next row follows on.
        while (id >= 0) {
            ASSERT_TRUE(TerGetCellInfo(w.get(), id, ci));
            rows.back().push_back(ci[4]);
            EXPECT_EQ(ci[6], tableId);
            last = id;
            id = ci[2];
        }
        int ri[9];
        // ci still describes the last cell visited, and its row id leads to the row. ri[7] is the
        // number of cells; ri[4] is 0 or less on the last row.
        ASSERT_TRUE(TerGetRowInfo(w.get(), ci[0], ri));
        EXPECT_EQ(ri[7], 3);
        if (ri[4] <= 0)
            break;
        // The first cell of the next row has the id after the last one of this row, so the walk
        // counts on cells numbered in a single sequence.
        id = last + 1;
    }
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{0, 1, 2}, {0, 1, 2}}));
    // Row height and header row survive a save.
    ASSERT_TRUE(TerRowHeight(w.get(), -400, 0, false));
    ASSERT_TRUE(TerSetHdrRow(w.get(), true, false));
    const std::string b = Buffer(w.get());
    EXPECT_NE(b.find("\\trrh-400\\trhdr"), std::string::npos) << b;
}

TEST(TerEngine, FieldsAreInsertedLocatedAndWritten)
{
    Window w = NewWindow();
    ClearTerText(w.get());
    InsertTerText(w.get(), "Gentile ", false);
    ASSERT_TRUE(TerInsertFieldU(w.get(), "NOME#1", u"«Nome 1»", 0));
    InsertTerText(w.get(), ", saluti", false);
    SetTerCursorPos(w.get(), 0, 0, false);
    EXPECT_FALSE(TerLocateField(w.get(), LOC_FIRST, "COGNOME", -1, true));
    ASSERT_TRUE(TerLocateField(w.get(), LOC_FIRST, "NOME#1", -1, true));
    int line, col;
    GetTerCursorPos(w.get(), line, col);
    // "Gentile " has eight characters, so the field begins at column 8.
    EXPECT_EQ(col, 8);
    std::u16string code, text;
    // The return value is the length of the code, here the six characters of NOME#1.
    EXPECT_EQ(TerGetFieldU(w.get(), -1, 0, FIELD_CODE, &code), 6);
    EXPECT_EQ(code, u"NOME#1");
    TerGetFieldU(w.get(), -1, 0, FIELD_TEXT, &text);
    EXPECT_EQ(text, u"«Nome 1»");
    // The search starts from the only field there is, so there is no next one.
    EXPECT_FALSE(TerLocateField(w.get(), LOC_NEXT, "", 0, true));
    // The name is given in small letters and still matches: field names are compared here without
    // regard to case.
    ASSERT_TRUE(TerChangeFieldU(w.get(), "nome#1", u"Mario", true));
    EXPECT_EQ(Line(w.get(), 0), u"Gentile Mario, saluti");
    const std::string b = Buffer(w.get());
    EXPECT_NE(b.find("{\\field{\\*\\fldinst{"), std::string::npos);
    EXPECT_NE(b.find(" NOME#1}}{\\fldrslt{"), std::string::npos) << b;
    // Deleting the field leaves the text around it.
    ASSERT_TRUE(TerLocateField(w.get(), LOC_FIRST, "NOME#1", -1, true));
    // Deletes the field at the cursor, so it must be located just before.
    ASSERT_TRUE(TerDeleteField(w.get(), false));
    EXPECT_EQ(Line(w.get(), 0), u"Gentile , saluti");
    // Input fields and tags.
    const int in = TerInsertTextInputField(w.get(), "CITTA", "Roma", 0, 0, "Arial", 220, 0, 0, false, 0);
    ASSERT_GT(in, 0);
    SetTerCursorPos(w.get(), 0, 0, false);
    EXPECT_EQ(TerLocateInputField(w.get(), LOC_FIRST, 0), in);
    std::string t, font;
    int twips;
    uint32_t st;
    ASSERT_TRUE(TerGetTextFieldInfo(w.get(), in, t, font, twips, st));
    EXPECT_EQ(t, "Roma");
    EXPECT_EQ(font, "Arial");
    // 220 twips are 11 points.
    EXPECT_EQ(twips, 220);
    ASSERT_TRUE(TerSetTag(w.get(), -1, 0, "7", 0, 7, 0));
    EXPECT_TRUE(TerPosTag(w.get(), "7", line, col));
    const std::string b2 = Buffer(w.get());
    EXPECT_NE(b2.find("{\\*\\ffname CITTA}"), std::string::npos);
    // A tag is kept in the file as a bookmark of the same name, which is how it survives a save.
    EXPECT_NE(b2.find("{\\*\\bkmkstart 7}"), std::string::npos);
    EXPECT_TRUE(TerDeleteTag(w.get(), -1, 0, "7"));
    EXPECT_FALSE(TerPosTag(w.get(), "7", line, col));
}

TEST(TerEngine, MergedTextLoopReplacesEveryField)
{
    // The editing control's merged text: select each field in turn, delete it, type its value.
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 A {\\field{\\*\\fldinst NOME#1}{\\fldrslt x}}, B {\\field{\\*\\fldinst COGNOME}{\\fldrslt y}}.\\par"
                              "{\\field{\\*\\fldinst NOME#1}{\\fldrslt }}\\par}"));
    Window temp = NewWindow();
    // The loop eats the fields it finds, so it works on a copy and leaves the original with its
    // three.
    ASSERT_TRUE(CopyTerDocument(w.get(), temp.get()));
    int rounds = 0;
    // The first field is asked for in each round: the previous one has been deleted, so the first
    // is always the next to do. The limit on rounds ends the loop should a field stay in place.
    while (TerLocateField(temp.get(), LOC_FIRST_AND_SELECT, "", 0, true) && rounds < 10) {
        std::u16string code;
        // The code has to be read before the deletion, which takes it away with the field.
        TerGetFieldU(temp.get(), -1, 0, FIELD_CODE, &code);
        ASSERT_TRUE(TerDeleteField(temp.get(), false));
        ASSERT_TRUE(TerInsertTextU(temp.get(), u"[" + code + u"]", -1, -1, false));
        ++rounds;
    }
    EXPECT_EQ(rounds, 3);
    TerSetOutputFormat(temp.get(), SAVE_TEXT);
    // The third field had an empty result and was still found. In plain text a line break stands
    // between paragraphs and none follows the last.
    EXPECT_EQ(ReadTerBuffer(temp.get()), "A [NOME#1], B [COGNOME].\n[NOME#1]");
}

TEST(TerEngine, SpellingMarksStayOutOfTheFileAndTheUndoStack)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 una parola sbagliatta qui\\par}"));
    ASSERT_FALSE(TerIsModified(w.get()));
    // Both columns are included: the word fills 11 to 20. The next call clears column 21, the
    // space after it, as the spelling engine does not want it underlined.
    ASSERT_TRUE(TerSetWaveUnderline2(w.get(), 0xFF0000, 0, 11, 20, true, false));
    ASSERT_TRUE(TerSetWaveUnderline2(w.get(), 0xFF0000, 0, 21, 21, false, true));
    EXPECT_TRUE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 11), FP_STYLE) & ST_WAVE_MARK);
    EXPECT_TRUE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 20), FP_STYLE) & ST_WAVE_MARK);
    EXPECT_FALSE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 21), FP_STYLE) & ST_WAVE_MARK);
    EXPECT_FALSE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 10), FP_STYLE) & ST_WAVE_MARK);
    // The ignore mark.
    SelectTerText(w.get(), 0, 4, 0, 10, false);
    ASSERT_TRUE(TerSetCharAuxId(w.get(), TER_AUX_IGNORE, false));
    EXPECT_EQ(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 5), FP_AUX_ID), TER_AUX_IGNORE);
    const std::string b = Buffer(w.get());
    EXPECT_EQ(b.find("\\ulwave"), std::string::npos) << b;
    EXPECT_EQ(b.find("\\ul"), std::string::npos) << b;
    EXPECT_FALSE(TerIsModified(w.get()));
    // An answer other than 0 means there is nothing to undo, though two underlines and an ignore
    // mark were set.
    EXPECT_NE(TerMenuEnable(w.get(), ID_UNDO), 0) << "marks are not edits";
    // Clearing the line's marks.
    ASSERT_TRUE(TerSetWaveUnderline(w.get(), 0, 0, 31, false, true));
    EXPECT_FALSE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 12), FP_STYLE) & ST_WAVE_MARK);
}

TEST(TerEngine, PicturesKeepSizeCropAndFrame)
{
    Window w = NewWindow();
    ClearTerText(w.get());
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    EXPECT_EQ(TerPastePicture(w.get(), 1, img, 0, 0, true), 0) << "only bitmaps are pasted";
    const int id = TerPastePicture(w.get(), CF_BITMAP, img, 0, 0, true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(TerGetFontParam(w.get(), id, FP_IS_PICTURE), 1);
    EXPECT_EQ(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 0), FP_IS_PICTURE), 1);
    // Negative values give the size in the same unit as the crop: 2000 wide less 300 cropped on
    // the left leaves the 1700 checked below.
    ASSERT_TRUE(TerSetPictSize(w.get(), id, -2000, -1000));
    ASSERT_TRUE(TerSetPictCropping(w.get(), id, 300, 0, 0, 100, true));
    EXPECT_EQ(TerGetPictCropping(w.get(), id, CROP_LEFT), 300);
    EXPECT_EQ(TerGetPictCropping(w.get(), id, CROP_BOTTOM), 100);
    EXPECT_EQ(TerGetFontParam(w.get(), id, FP_WIDTH), 1700) << "the crop takes from the shown width";
    EXPECT_EQ(TerGetFontParam(w.get(), id, FP_FLOATING), 0);
    ASSERT_TRUE(TerSetPictFrame2(w.get(), id, PFRAME_FIXED, 1000, 2000, true));
    // The picture was in line until now and had no frame, so the id can be asked for only after
    // TerSetPictFrame2.
    const int frame = TerGetFontParam(w.get(), id, FP_FRAME_ID);
    ASSERT_GT(frame, 0);
    ASSERT_TRUE(TerSetFrameParam(w.get(), frame, FRP_WRAP, FWRAP_TOPBOT));
    ASSERT_TRUE(TerSetFrameParam(w.get(), frame, FRP_ZORDER, -1));
    ASSERT_TRUE(TerSetFrameTextDist(w.get(), frame, 144));
    Window r = NewWindow();
    ASSERT_TRUE(Load(r.get(), Buffer(w.get())));
    // Ids belong to a window, so the picture and its frame are looked up again in the second one.
    const int id2 = TerGetCurFont(r.get(), 0, 0);
    const int frame2 = TerGetFontParam(r.get(), id2, FP_FRAME_ID);
    ASSERT_GT(frame2, 0);
    EXPECT_EQ(TerGetFrameParam(r.get(), frame2, FRP_WRAP), FWRAP_TOPBOT);
    EXPECT_LT(TerGetFrameParam(r.get(), frame2, FRP_ZORDER), 0) << "behind the text";
    int x, y, fw, fh;
    ASSERT_TRUE(TerGetFrameSize(r.get(), frame2, x, y, fw, fh));
    EXPECT_EQ(x, 1000);
    EXPECT_EQ(y, 2000);
    EXPECT_EQ(TerGetPictCropping(r.get(), id2, CROP_LEFT), 300);
    // The file gives the distance in units of 635 to a twip: 144 x 635 = 91440.
    EXPECT_NE(Buffer(r.get()).find("{\\sp{\\sn dxWrapDistLeft}{\\sv 91440}}"), std::string::npos);
}

// Paragraph formats the document cannot hold sit in a side table; edits that come back to a
// format already there, or leave it alone, must not grow it, and undo must still find the old one.
TEST(TerEngine, RepeatedParagraphEditsDoNotGrowTheSideTable)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 primo\\par secondo\\par terzo\\par}"));
    // All three paragraphs are selected, so every edit below goes to each of them.
    TerCommand(w.get(), ID_SELECT_ALL);
    // Counted after loading, since the text read may already have put entries there.
    const size_t loaded = w->paraExtras.size();
    // Twenty rounds of seven edits on three paragraphs make 420 changes of format, but each round
    // passes through the same few formats. An entry for each change would go far beyond the limit
    // checked below.
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(TerSetTab(w.get(), TAB_RIGHT, 4000, TAB_DOT, false));
        ASSERT_TRUE(TerSetTab(w.get(), TAB_LEFT, 2000, TAB_NONE, false));
        ASSERT_TRUE(ClearTab(w.get(), 2000, false));
        ASSERT_TRUE(SetTerParaFmt(w.get(), PARA_BOX, true, false));
        ASSERT_TRUE(SetTerParaFmt(w.get(), PARA_BOX, false, false));
        ASSERT_TRUE(TerSetParaSpacing2(w.get(), 240, -1, -9999, -1, false));
        ASSERT_TRUE(ClearAllTabs(w.get(), false));
    }
    EXPECT_LE(w->paraExtras.size(), loaded + 8) << "one entry per distinct format, not per edit";
    int pos = 0, align = 0, leader = 0;
    EXPECT_FALSE(TerGetTabStop(w.get(), 1, 0, pos, align, leader)) << "all tabs cleared";
    // A border set and undone: the paragraph is plain again in the file.
    SelectTerText(w.get(), 1, 0, 1, 3, false);
    ASSERT_TRUE(SetTerParaFmt(w.get(), PARA_BOX_TOP, true, false));
    EXPECT_NE(Buffer(w.get()).find("\\brdrt"), std::string::npos);
    // Undo brings back the earlier format, so its entry in the side table must still be there
    // after all the edits above.
    ASSERT_TRUE(TerCommand(w.get(), ID_UNDO));
    EXPECT_EQ(Buffer(w.get()).find("\\brdrt"), std::string::npos) << Buffer(w.get());
    // Tab stops with a leader set on one paragraph stay there only.
    SelectTerText(w.get(), 0, 0, 0, 2, false);
    ASSERT_TRUE(TerSetTab(w.get(), TAB_RIGHT, 5000, TAB_HYPH, false));
    ASSERT_TRUE(TerGetTabStop(w.get(), 0, 0, pos, align, leader));
    EXPECT_EQ(pos, 5000);
    EXPECT_EQ(leader, TAB_HYPH);
    EXPECT_FALSE(TerGetTabStop(w.get(), 2, 0, pos, align, leader));
}

TEST(TerEngine, NumberingAndListLevels)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 primo\\par secondo\\par}"));
    SelectTerText(w.get(), 0, 0, 1, 3, false);
    // For these state queries 0 means that the command is not active for the selection.
    EXPECT_EQ(TerMenuSelect2(w.get(), ID_NUMBERING), 0);
    ASSERT_TRUE(TerCommand(w.get(), ID_NUMBERING));
    EXPECT_NE(TerMenuSelect2(w.get(), ID_NUMBERING), 0);
    // Read from the second paragraph, which was inside the selection and so has to be in the list
    // as well.
    const int ls = TerGetLineParam(w.get(), 1, LP_LIST_ID);
    ASSERT_GT(ls, 0);
    // Changes level 1, the second one, as levels count from 0. Both paragraphs stay on level 0,
    // which the saved \ilvl0 confirms.
    ASSERT_TRUE(TerEditListLevel(w.get(), -1, ls, 1, 3, LIST_LWR_ALPHA, LISTFOLLOW_SPACE, "~1~.~2~)", -1, LISTFLAG_LEGAL));
    int start, code, after, font, flags;
    std::u16string text;
    ASSERT_TRUE(TerGetListLevelInfoU(w.get(), -1, ls, 1, start, code, after, text, font, flags));
    EXPECT_EQ(text, u"~1~.~2~)");
    EXPECT_EQ(start, 3);
    EXPECT_EQ(code, LIST_LWR_ALPHA);
    EXPECT_EQ(flags, LISTFLAG_LEGAL);
    const std::string b = Buffer(w.get());
    EXPECT_NE(b.find("\\ls" + std::to_string(ls) + "\\ilvl0"), std::string::npos) << b;
    // RTF writes the length first and then the text with level numbers from 0: four characters,
    // namely level 0, a dot, level 1 and a closing bracket.
    EXPECT_NE(b.find("{\\leveltext\\'04\\'00.\\'01);}"), std::string::npos) << b;
    // The command is a switch: given a second time, it takes the numbering off.
    ASSERT_TRUE(TerCommand(w.get(), ID_NUMBERING));
    EXPECT_EQ(TerGetLineParam(w.get(), 0, LP_LIST_ID), 0);
}

TEST(TerEngine, CommandsChangeTheSelectionAndAnswerTheirState)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1{\\fonttbl{\\f0 Calibri;}}\\f0\\fs20 parola altra\\par}"));
    SelectTerText(w.get(), 0, 0, 0, 6, false);
    struct Case { int command; uint32_t style; };
    // The styles add up on the same selection. Column 2 lies inside it and column 8 in the second
    // word, which must stay plain.
    for (const Case c : {Case{ID_BOLD, ST_BOLD}, Case{ID_ITALIC, ST_ITALIC}, Case{ID_UNDERLINE, ST_ULINE}, Case{ID_STRIKE, ST_STRIKE}}) {
        ASSERT_TRUE(TerCommand(w.get(), c.command));
        EXPECT_TRUE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 2), FP_STYLE) & c.style) << c.command;
        EXPECT_FALSE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 8), FP_STYLE) & c.style) << c.command;
        EXPECT_NE(TerMenuSelect2(w.get(), c.command), 0);
    }
    ASSERT_TRUE(TerCommand(w.get(), ID_CENTER));
    EXPECT_NE(TerMenuSelect2(w.get(), ID_CENTER), 0);
    EXPECT_EQ(TerMenuSelect2(w.get(), ID_LEFT), 0);
    std::string name;
    int twips;
    uint32_t style;
    GetFontInfo(w.get(), TerGetCurFont(w.get(), 0, 2), name, twips, style);
    EXPECT_EQ(name, "Calibri") << "the font stays";
    EXPECT_EQ(twips, 10);
    TerCommand(w.get(), ID_COPY);
    // Column 12 is the end of "parola altra", so the copy is added there and fills columns 12 to
    // 17; column 14, checked below, lies inside it.
    SetTerCursorPos(w.get(), 0, 12, false);
    ASSERT_TRUE(TerCommand(w.get(), ID_PASTE));
    EXPECT_EQ(Line(w.get(), 0), u"parola altraparola");
    EXPECT_TRUE(TerGetFontParam(w.get(), TerGetCurFont(w.get(), 0, 14), FP_STYLE) & ST_BOLD);
    // From here on, what changes the text is refused, while copying and selecting still work.
    TerSetReadOnly(w.get(), true);
    EXPECT_NE(TerMenuEnable(w.get(), ID_PASTE), 0);
    EXPECT_FALSE(TerTypeKey(w.get(), 'x', u"x"));
    EXPECT_FALSE(TerCommand(w.get(), ID_BOLD));
    EXPECT_NE(TerMenuEnable(w.get(), ID_UNDO), 0);
    // Copying needs a selection, and the paste left none on the text.
    SelectTerText(w.get(), 0, 0, 0, 3, false);
    EXPECT_EQ(TerMenuEnable(w.get(), ID_COPY), 0) << "copying stays possible";
    EXPECT_NE(TerMenuEnable(w.get(), ID_CUT), 0);
    // The second form answers the other way round.
    EXPECT_NE(TerMenuEnable2(w.get(), ID_COPY), 0);
    EXPECT_EQ(TerMenuEnable2(w.get(), ID_CUT), 0);
    EXPECT_TRUE(TerCommand(w.get(), ID_SELECT_ALL));
}

TEST(TerEngine, InsertedRtfKeepsItsFieldsAndPictures)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 inizio {\\field{\\*\\fldinst A}{\\fldrslt a}} fine\\par}"));
    // The insertion goes between "inizio" and the space before the field, so the field already
    // there has to survive beside those coming in.
    SetTerCursorPos(w.get(), 0, 6, false);
    const std::string fx = Fixture();
    ASSERT_TRUE(InsertRtfBufU(w.get(), fx.data(), int(fx.size()), -1, -1, false));
    const std::string b = Buffer(w.get());
    EXPECT_NE(b.find("NOME#1"), std::string::npos);
    EXPECT_NE(b.find(" A}}"), std::string::npos);
    EXPECT_NE(b.find("{\\*\\ffname INDIRIZZO}"), std::string::npos);
    EXPECT_NE(b.find("\\piccropl200"), std::string::npos);
    EXPECT_NE(b.find("{\\*\\bkmkstart 12}"), std::string::npos);
    // The length 12 covers the whole text, so it is refused for its unclosed group and not because
    // it was cut short.
    EXPECT_FALSE(InsertRtfBufU(w.get(), "{\\rtf1 rotto", 12, -1, -1, false));
}

TEST(TerEngine, CopiedPicturesAndBordersArePastedWithTheText)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 riquadro\\par}"));
    SelectTerText(w.get(), 0, 0, 0, 3, false);
    ASSERT_TRUE(SetTerParaFmt(w.get(), PARA_BOX, true, false));
    // Moves to the end of the word, which also drops the selection, so the picture is added and
    // does not replace the letters.
    SetTerCursorPos(w.get(), 0, 8, false);
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_GT(TerPastePicture(w.get(), CF_BITMAP, img, 0, 0, false), 0);
    ASSERT_TRUE(TerCommand(w.get(), ID_SELECT_ALL));
    ASSERT_TRUE(TerCommand(w.get(), ID_COPY));
    // Pasting goes into another window, so the picture and the border must travel with the copied
    // text; the new window knows nothing of the first.
    Window r = NewWindow();
    ASSERT_TRUE(Load(r.get(), "{\\rtf1 \\par}"));
    ASSERT_TRUE(TerCommand(r.get(), ID_PASTE));
    const std::string b = Buffer(r.get());
    EXPECT_NE(b.find("\\pict"), std::string::npos) << b;
    EXPECT_NE(b.find("\\brdrt"), std::string::npos) << b;
    EXPECT_NE(b.find("riquadro"), std::string::npos) << b;
}

TEST(TerEngine, PagesComeFromThePagedLayout)
{
    Window w = NewWindow();
    // Two kinds of break give three pages: one inside the first paragraph, and one set as a
    // property of the second.
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 uno\\page due\\par\\pard\\pagebb tre\\par}"));
    int count = 0, current = 0;
    ASSERT_TRUE(TerGetPageCount(w.get(), count, current));
    EXPECT_EQ(count, 3);
    // The current page is counted from 1, while TerPosPage counts from 0.
    EXPECT_EQ(current, 1);
    SetTerCursorPos(w.get(), 1, 2, false);
    TerGetPageCount(w.get(), count, current);
    EXPECT_EQ(current, 3);
    // The cursor stands inside "tre", so the break splits that paragraph and the count rises to 4.
    // Page indexes then run from 0 to 3, and 4 is refused.
    ASSERT_TRUE(TerCommand(w.get(), ID_PAGE_BREAK));
    TerGetPageCount(w.get(), count, current);
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(TerPosPage(w.get(), 4));
    // Going to a page puts the cursor at its first character.
    struct Case { int page; int line, col; };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 3}, Case{2, 1, 0}, Case{3, 2, 0}}) {
        ASSERT_TRUE(TerPosPage(w.get(), c.page));
        int line, col;
        GetTerCursorPos(w.get(), line, col);
        EXPECT_EQ(line, c.line) << "page " << c.page;
        EXPECT_EQ(col, c.col) << "page " << c.page;
    }
}

// Every place of the engine's document has its caret on the paged layout, and a click on that
// caret gives the place back: tables (one at the start, merged cells), empty fields, pictures,
// hidden text, list numbers and a page break inside a paragraph included.
TEST(TerEngine, EveryCursorPlaceIsOnThePagedLayoutAndAClickGivesItBack)
{
    Window w = NewWindow();
    // The fixture's tables of fonts, colours and lists, then the cases.
    const std::string fixture = Fixture();
    // The part of the fixture taken here leaves the outer group open; the brace added with the
    // last paragraph closes it.
    std::string rtf = fixture.substr(0, fixture.find("\\paperw")) + "\\trowd\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000\\pard\\intbl uno\\cell\\pard\\intbl\\cell\\pard\\intbl tre\\cell\\row"
                      "\\trowd\\clvmgf\\cellx3000\\cellx6000\\pard\\intbl alto\\cell\\pard\\intbl x\\cell\\row"
                      "\\trowd\\clvmrg\\cellx3000\\cellx6000\\pard\\intbl\\cell\\pard\\intbl y\\cell\\row"
                      "\\pard campo vuoto {\\field{\\*\\fldinst NOME}{\\fldrslt }} e {\\field{\\*\\fldinst{ FORMTEXT }{\\*\\formfield{\\fftype0{\\*\\ffname N}}}}{\\fldrslt }} fine\\par"
                      "\\pard ab{\\v nascosto}cd\\page dopo la pausa\\par";
    // The fixture's paragraphs with an inline picture and with a list number.
    const size_t pict = fixture.find("\\pard\\plain\\f0\\fs20 Immagine in linea");
    // Copies from the start of the paragraph to the end of its closing \par; the 4 is the length
    // of that word.
    rtf += fixture.substr(pict, fixture.find("\\par", fixture.find("}\\par", pict)) + 4 - pict);
    const size_t list = fixture.find("{\\listtext 1.\\tab}");
    // The 17 is the length of "Primo livello\par", so the copy ends just after it.
    rtf += fixture.substr(list, fixture.find("Primo livello\\par", list) + 17 - list) + "\\pard\\par}";
    ASSERT_TRUE(Load(w.get(), rtf));
    // The layout is built from what the window saves, so its positions are not those of the Qt
    // document; the two conversions of the window lead from one to the other.
    const kelvo::rtf::layout::PageLayout layout(w->Save());
    ASSERT_EQ(layout.PageCount(), 2);
    int placeholders = 0;
    for (int abs = 0; abs < w->doc.characterCount(); ++abs) {
        const auto pos = w->LayoutPositionOf(abs);
        const auto caret = layout.CaretAt(pos);
        ASSERT_TRUE(caret) << "position " << abs << " (" << pos.paragraph << ":" << pos.offset << ")";
        const auto hit = layout.HitTest(caret->page, caret->rect.center());
        ASSERT_TRUE(hit) << abs;
        const int back = w->AbsOfLayoutPosition(*hit);
        const auto again = layout.CaretAt(*hit);
        ASSERT_TRUE(again);
        // Several places can share one caret, as hidden text takes no width. A click may then give
        // back a neighbour, which is accepted if its caret is on the same page and less than half
        // a unit away.
        const bool samePlace = again->page == caret->page && (again->rect.topLeft() - caret->rect.topLeft()).manhattanLength() < 0.5;
        EXPECT_TRUE(back == abs || samePlace) << abs << " came back as " << back;
        // U+200B has no width; it holds the place of a field without text, so that the cursor can
        // stand there.
        placeholders += w->doc.characterAt(abs) == QChar(0x200B);
    }
    EXPECT_EQ(placeholders, 2) << "the empty field and input keep a place each";
    // The page break inside the paragraph: the text after it is on the second page.
    const QString all = w->doc.toPlainText();
    const int after = int(all.indexOf("dopo"));
    // indexOf gives -1 when the word is missing, and the position before it is used as well, so
    // the value must be above 0.
    ASSERT_GT(after, 0);
    EXPECT_EQ(layout.CaretAt(w->LayoutPositionOf(after))->page, 1);
    // The place just before the word belongs to the first page, which is still the one with the
    // break.
    EXPECT_EQ(layout.CaretAt(w->LayoutPositionOf(after - 1))->page, 0);
    ASSERT_TRUE(TerPosPage(w.get(), 1));
    EXPECT_EQ(w->cur.position(), after) << "the second page begins after the hidden text and the break";
    int count = 0, current = 0;
    TerGetPageCount(w.get(), count, current);
    EXPECT_EQ(current, 2);
}

// A page break is one step of the history with its new paragraph: undone, the pages are as
// before (the break held beside the text went too); redone, it is back.
TEST(TerEngine, UndoingAPageBreakTakesItAway)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 uno due\\par tre\\par}"));
    // Asks the window again at each call, so it shows the state after the latest command.
    auto pages = [&] {
        int count = 0, current = 0;
        TerGetPageCount(w.get(), count, current);
        return count;
    };
    const std::string before = Buffer(w.get());
    // Column 3 is the end of "uno", so the space goes to the new paragraph, as the text after the
    // redo shows.
    SetTerCursorPos(w.get(), 0, 3, false);
    ASSERT_TRUE(TerCommand(w.get(), ID_PAGE_BREAK));
    EXPECT_EQ(pages(), 2);
    // A single undo has to take back both the new paragraph and the break.
    ASSERT_TRUE(TerCommand(w.get(), ID_UNDO));
    EXPECT_EQ(pages(), 1);
    EXPECT_EQ(w->doc.toPlainText(), QString("uno due\ntre"));
    EXPECT_EQ(Buffer(w.get()).find("\\page"), std::string::npos);
    ASSERT_TRUE(TerCommand(w.get(), ID_REDO));
    EXPECT_EQ(pages(), 2);
    EXPECT_EQ(w->doc.toPlainText(), QString("uno\n due\ntre"));
    // Typing after the break and undoing the typing keeps the break.
    TerTypeKey(w.get(), 'x', u"x");
    ASSERT_TRUE(TerCommand(w.get(), ID_UNDO));
    EXPECT_EQ(pages(), 2);
    (void)before;
}

TEST(TerEngine, MissingLibrarySwitch)
{
    // The path does not exist and the answer is still true: loading does not depend on a file
    // being there.
    EXPECT_TRUE(LoadTerLibrary("/nessuna/cartella/modulo-rtf"));
    EXPECT_TRUE(IsTerLibraryLoaded());
    // The switch holds for the whole process; unless it is set back, later tests would get no
    // window.
    SetTerLibraryMissingForTest(true);
    EXPECT_FALSE(IsTerLibraryLoaded());
    EXPECT_EQ(TerCreateWindowAlt(0, 0, 10, 10, -1, nullptr, 1), nullptr);
    SetTerLibraryMissingForTest(false);
    EXPECT_TRUE(IsTerLibraryLoaded());
}

TEST(TerEngine, SavedFileReplacesTheOldOneWhole)
{
    Window w = NewWindow();
    ASSERT_TRUE(Load(w.get(), "{\\rtf1 contenuto\\par}"));
    const std::string dir = ::testing::TempDir();
    const std::string file = dir + "/kelvo-ter-save.rtf";
    ASSERT_TRUE(SaveTerFile(w.get(), file));
    Window r = NewWindow();
    // Read in a second window, so the text can only have come from the file.
    ASSERT_TRUE(ReadTerFile(r.get(), file));
    EXPECT_EQ(Line(r.get(), 0), u"contenuto");
    // The file written on the way must be gone after a successful save.
    EXPECT_FALSE(std::ifstream(file + ".tmp-kelvo").good());
    // A missing folder is not created; the save fails.
    EXPECT_FALSE(SaveTerFile(w.get(), dir + "/nessuna-cartella/x.rtf"));
    std::remove(file.c_str());
}

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform while being built. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine's documents use Qt fonts and layout, which need this object to exist for as long
    // as the tests run.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The format info objects against the real word-processing engine, without a display.

#include "wordprocessor/TEUtils.h"
#include "lib/ter/TerApi.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cstdlib>
#include <memory>

using namespace kelvo::wp;
using namespace kelvo::ter;

namespace {

// An engine window standing in for the editing control: counts the calls the
// info objects make of it.
struct Host : TTEInfoControl {
    // The window is created here and closed in the destructor. The info objects hold a pointer to
    // the host, so the tests declare them after it.
    Host() : w(TerCreateWindowAlt(0, 0, 800, 600, -1, nullptr, 1)) {}
    ~Host() override { CloseTer(w, false); }
    TTerWindow *InfoWindow() const override { return w; }
    // Goes up and down with the update brackets. A test that ends with depth at 0 has seen each
    // opened bracket closed.
    void InfoBeginUpdate() override { ++depth; }
    void InfoEndUpdate(bool) override { --depth; }
    void InfoUpdateModified() override { ++modifiedCalls; }
    // A fixed 96 pixels to the inch keeps the conversion independent of any screen: with 1440
    // twips to the inch, one pixel is 15 twips.
    int InfoPixelsToTwips(int pixels) const override { return PixelsToTwips(pixels, 96); }

    bool Load(const std::string &rtf) { return SetTerBuffer(w, rtf.data(), int(rtf.size()), "", false); }
    // Writes out the whole document. Equal strings before and after a call show that the call left
    // the content alone.
    std::string Buffer() const
    {
        int size = 0;
        return GetTerBuffer(w, size);
    }
    std::array<int, 15> Para(int line) const
    {
        // The engine fills a plain array of 15 numbers, the last of them at O_EXTRA. It is copied
        // into a std::array so that it can be returned by value.
        int o[15];
        TerGetParaInfo4(w, line, 0, o);
        std::array<int, 15> a;
        std::copy(std::begin(o), std::end(o), a.begin());
        return a;
    }

    HTerWnd w;
    int depth = 0;
    int modifiedCalls = 0;
};

// Paragraph outputs: 1-based in the engine's documentation, 0-based here.
constexpr int O_FIRST = 2, O_BEFORE = 8, O_BETWEEN = 10, O_FLAGS = 11, O_EXTRA = 14;

} // namespace

// ---------------- paragraphs ----------------

TEST(TTEParagraphInfo, LineSpacingReadsAsKindAndValueAndWritesBackUnchanged)
{
    // Kinds 3 and 4 hold points, stored as twips, with a minus for "exactly": 14 × 20 = 280 gives
    // -280. Kinds 0, 1, 2 and 5 count in lines of 240 and are stored as the percentage above one
    // line, with between at 0: 276 / 240 = 1.15 gives 15, and 408 / 240 = 1.7 gives 70.
    struct Case { const char *rtf; int kind; double value; int between, extra; } cases[] = {
        {"\\sl-280\\slmult0", 3, 14, -280, 0},   // exactly 14 pt
        {"\\sl300\\slmult0", 4, 15, 300, 0},     // at least 15 pt
        {"\\sl240\\slmult1", 0, 1.0, 0, 0},      // single
        {"\\sl360\\slmult1", 1, 1.5, 0, 50},
        {"\\sl480\\slmult1", 2, 2.0, 0, 100},    // double
        {"\\sl276\\slmult1", 5, 1.15, 0, 15},    // not "single": 15 % is a multiple
        {"\\sl600\\slmult1", 5, 2.5, 0, 150},
        {"\\sl408\\slmult1", 5, 1.7, 0, 70},
    };
    for (const Case &c : cases) {
        Host h;
        ASSERT_TRUE(h.Load(std::string("{\\rtf1\\pard") + c.rtf + " testo\\par}")) << c.rtf;
        TTEParagraphInfo p(&h);
        p.ReadFromSelection(false);
        EXPECT_EQ(p.GetValue(6).toInt(), c.kind) << c.rtf;
        EXPECT_NEAR(p.GetValue(7).toDouble(), c.value, 1e-9) << c.rtf;
        // Read and written back as it is (what opening and closing the paragraph dialog does).
        p.Apply();
        EXPECT_EQ(h.Para(0)[O_BETWEEN], c.between) << c.rtf;
        EXPECT_EQ(h.Para(0)[O_EXTRA], c.extra) << c.rtf;
    }
}

TEST(TTEParagraphInfo, ApplyWritesOnlySlotsThatHoldAValue)
{
    // Kinds 1 and 2 carry their spacing in the kind itself, so they write 50 and 100 with an empty
    // value slot. Kinds 3 to 5 take it from the value: 12 pt becomes 240 twips and 1.15 becomes 15
    // percent.
    struct Case { int kind; QVariant value; int between, extra; } cases[] = {
        {3, 14, -280, 0}, {4, 12, 240, 0}, {5, 1.15, 0, 15}, {5, 2.5, 0, 150}, {2, QVariant(), 0, 100},
        {1, QVariant(), 0, 50},
    };
    for (const Case &c : cases) {
        Host h;
        // The paragraph begins with an exact spacing of -300, so a multiple has to reset between
        // to 0 as well as write its percentage. Alignment, indent and space before are set to
        // something other than their defaults, so that an unwanted write would show.
        ASSERT_TRUE(h.Load("{\\rtf1\\pard\\qc\\li400\\sb120\\sl-300\\slmult0 testo\\par}"));
        TTEParagraphInfo p(&h);
        // Empties the first eight slots, leaving kind and value as the only ones filled among
        // them.
        for (int i = 0; i < 8; ++i)
            p.SetValue(i, QVariant());
        p.SetValue(6, c.kind);
        p.SetValue(7, c.value);
        p.Apply();
        const auto o = h.Para(0);
        EXPECT_EQ(o[O_BETWEEN], c.between) << c.kind;
        EXPECT_EQ(o[O_EXTRA], c.extra) << c.kind;
        EXPECT_EQ(o[O_BEFORE], 120) << "space before left alone";
        EXPECT_EQ(o[0], 400) << "indent left alone";
        EXPECT_NE(o[O_FLAGS] & PARA_CENTER, 0u) << "alignment left alone";
    }
}

TEST(TTEParagraphInfo, MixedAlignmentIsNullAndApplyLeavesEachParagraph)
{
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1\\pard primo\\par\\pard\\qc secondo\\par}"));
    ASSERT_TRUE(SelectTerText(h.w, 0, 0, 1, 3, false));
    TTEParagraphInfo p(&h);
    p.ReadFromSelection(false);
    // The first paragraph is left aligned and the second centred, so slot 0 has no common value
    // and reads as null.
    EXPECT_TRUE(p.GetValue(0).isNull());
    EXPECT_EQ(p.GetValue(4).toInt(), 0) << "common values stay";
    EXPECT_EQ(p.FirstParaId, 0);
    // Slot 4 is the space before. It is the one value changed here; the alignment slot is still
    // null, so Apply has to give both paragraphs the 200 and leave each its own alignment.
    p.SetValue(4, 200);
    p.Apply();
    EXPECT_EQ(h.Para(0)[O_FLAGS] & (PARA_CENTER | PARA_RIGHT | PARA_JUSTIFY), 0u);
    EXPECT_NE(h.Para(1)[O_FLAGS] & PARA_CENTER, 0u);
    EXPECT_EQ(h.Para(0)[O_BEFORE], 200);
    EXPECT_EQ(h.Para(1)[O_BEFORE], 200);

    // An object never filled applies nothing at all.
    const std::string before = h.Buffer();
    // Taken after the first Apply, which has made calls of its own. What counts is that the empty
    // object adds none.
    const int calls = h.modifiedCalls;
    TTEParagraphInfo empty(&h);
    EXPECT_TRUE(empty.GetValue(0).isNull());
    empty.Apply();
    EXPECT_EQ(h.Buffer(), before);
    EXPECT_EQ(h.modifiedCalls, calls);
}

TEST(TTEParagraphInfo, SelectionHasParagraphMark)
{
    // "primo" has five characters, so column 5 is the end of its text and still ahead of the
    // paragraph mark. Only a selection that reaches the next line takes the mark in.
    struct Case { int l1, c1, l2, c2; bool mark; } cases[] = {
        {0, 1, 0, 4, false},  // inside one line
        {0, 0, 0, 5, false},  // the whole first line without its end
        {0, 2, 1, 3, true},   // across a paragraph end
        {0, 2, 1, 0, true},   // ends at the start of the next line: the first line's end is in
        {1, 3, 0, 2, true},   // the same, selected backwards
        {1, 0, 1, 2, false},
    };
    for (const Case &c : cases) {
        // A fresh window for each case, so no selection is left over from the one before.
        Host h;
        ASSERT_TRUE(h.Load("{\\rtf1 primo\\par secondo\\par}"));
        ASSERT_TRUE(SelectTerText(h.w, c.l1, c.c1, c.l2, c.c2, false));
        EXPECT_EQ(TTEParagraphInfo(&h).SelectionHasParagraphMark(), c.mark) << c.l1 << ':' << c.c1 << '-' << c.l2 << ':' << c.c2;
    }
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1 primo\\par}"));
    EXPECT_TRUE(TTEParagraphInfo(&h).SelectionHasParagraphMark()) << "without a selection";
}

TEST(TTEParagraphInfo, TabsOfOneParagraphOnlyAndIndentSign)
{
    Host h;
    // In RTF the alignment and leader words apply to the next tab stop only: the stop at 4000 is
    // right aligned with dots, and the one at 5000 is plain.
    ASSERT_TRUE(h.Load("{\\rtf1\\pard\\fi-300\\li600\\tqr\\tldot\\tx4000\\tx5000 primo\\par"
                       "\\pard\\fi200\\tx2000 secondo\\par}"));
    TTEParagraphInfo p(&h);
    SetTerCursorPos(h.w, 0, 1, false);
    p.ReadFromSelection(true);
    ASSERT_EQ(p.Tabs.size(), 2u);
    EXPECT_EQ(p.Tabs[0]->Position, 4000);
    EXPECT_EQ(p.Tabs[0]->Alignment, TAB_RIGHT);
    EXPECT_EQ(p.Tabs[0]->Leader, TAB_DOT);
    EXPECT_EQ(p.Tabs[1]->Position, 5000);
    EXPECT_EQ(p.GetValue(3).toInt(), -300);
    // Slot 9 is the sign of the first line indent in slot 3: -300 gives -1, and the 200 of the
    // second paragraph gives 1.
    EXPECT_EQ(p.GetValue(9).toInt(), -1);
    // Across both paragraphs the two tabs read earlier must be dropped, not kept from the last
    // read, and the signs -1 and 1 have no common value.
    ASSERT_TRUE(SelectTerText(h.w, 0, 1, 1, 2, false));
    p.ReadFromSelection(true);
    EXPECT_TRUE(p.Tabs.empty());
    EXPECT_TRUE(p.GetValue(9).isNull());
    // Placing the cursor is enough for the next read to cover the second paragraph alone; no
    // separate call to drop the selection is made.
    SetTerCursorPos(h.w, 1, 0, false);
    p.ReadFromSelection(true);
    ASSERT_EQ(p.Tabs.size(), 1u);
    EXPECT_EQ(p.GetValue(9).toInt(), 1);
}

TEST(TTEParagraphInfo, DefaultTabWidthIsReadOnceAndWritten)
{
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1\\deftab567 primo\\par}"));
    TTEParagraphInfo p(&h);
    EXPECT_EQ(p.GetDefTabWidth(), 567);
    // Written to the engine at once, with no Apply.
    p.SetDefTabWidth(1000);
    EXPECT_EQ(TerGetParam(h.w, TP_DEF_TAB_WIDTH), 1000);
    // The object has already answered 567, so this shows that an earlier answer does not outlive
    // the write.
    EXPECT_EQ(p.GetDefTabWidth(), 1000);
    EXPECT_NE(h.Buffer().find("\\deftab1000"), std::string::npos);
}

// ---------------- characters ----------------

TEST(TTECharacterInfo, MixedStylesAreNullAndTheCursorReadsItsFormat)
{
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 piano {\\b grassetto}\\par}"));
    TTECharacterInfo c(&h);
    // The bold word starts at column 6, after "piano" and a space, so columns 2 to 10 cover both
    // styles. The font and the size are common to them and stay readable; \fs24 counts half
    // points, hence 12.
    ASSERT_TRUE(SelectTerText(h.w, 0, 2, 0, 10, false));
    c.ReadFromSelection(true);
    EXPECT_TRUE(c.GetValue(2).isNull()) << "bold mixed with plain";
    EXPECT_EQ(c.GetValue(0).toString(), QStringLiteral("Arial"));
    EXPECT_EQ(c.GetValue(1).toInt(), 12);
    EXPECT_FALSE(c.GetValue(3).toBool());
    // A null QVariant also turns into false, so the line above could not tell "not italic or
    // mixed" from a real false. This check does.
    EXPECT_FALSE(c.GetValue(3).isNull());

    ASSERT_TRUE(SelectTerText(h.w, 0, 7, 0, 12, false));
    c.ReadFromSelection(true);
    EXPECT_TRUE(c.GetValue(2).toBool());

    // With no selection the read takes the format at the cursor, here inside the bold word.
    DeselectTerText(h.w, false);
    SetTerCursorPos(h.w, 0, 8, false);
    c.ReadFromSelection(true);
    EXPECT_FALSE(c.GetValue(2).isNull());
    EXPECT_EQ(c.GetValue(1).toInt(), 12);
    // Reading fills the slots without counting as a change by the user.
    EXPECT_FALSE(c.Changed);
}

TEST(TTECharacterInfo, ChangesRaiseTheEventAndFontsRoundTrip)
{
    Host h;
    TTECharacterInfo c(&h);
    int events = 0;
    c.OnChange = [&](TTECharacterInfo &) { ++events; };
    TTECharacterInfo::FontData f{"Times", 14, true, false, true, false};
    c.LoadFromFont(f);
    EXPECT_TRUE(c.Changed);
    // Only that the event is raised matters; how often it comes for one font is left open.
    EXPECT_GT(events, 0);
    TTECharacterInfo::FontData back;
    c.AssignToFont(back);
    EXPECT_EQ(back.name, "Times");
    EXPECT_EQ(back.size, 14);
    EXPECT_TRUE(back.bold && back.underline && !back.italic && !back.strikeout);
    // back still holds 14 and bold from the first call, so AssignToFont has to overwrite them for
    // the empty slots and not skip those fields.
    c.SetValue(1, QVariant());
    c.SetValue(2, QVariant());
    c.AssignToFont(back);
    EXPECT_EQ(back.size, 0) << "Null size reads as 0";
    EXPECT_FALSE(back.bold) << "Null counts as false";
}

// ---------------- tables ----------------

namespace {

// Clears the text, creates the table and finds its id from the cell at the cursor: cell, then row,
// then table. The checks are EXPECT because Google Test allows ASSERT only in functions that
// return nothing.
int MakeTable(Host &h, int rows, int cols)
{
    ClearTerText(h.w);
    EXPECT_TRUE(TerCreateTable(h.w, rows, cols, false));
    const int cell = TerGetCellParam(h.w, CP_CUR_CELL, -1);
    return TerGetTableId(h.w, TerGetCellParam(h.w, CP_ROW_ID, cell));
}

// Cursor line and column at a cell.
std::pair<int, int> CellPos(Host &h, int table, int row, int col)
{
    // This moves the cursor and leaves it in the cell. Several tests call the helper for that
    // alone and ignore the result.
    EXPECT_TRUE(TerPosTable3(h.w, table, row, col, 0, 0));
    int l = 0, c = 0;
    GetTerCursorPos(h.w, l, c);
    return {l, c};
}

// Sets the widths of one row from left to right, in twips, moving the cursor into each cell first
// because the width goes to the cell it stands in. The cursor ends in the last cell set, so tests
// place it again afterwards.
void SetWidths(Host &h, int table, int row, std::initializer_list<int> widths)
{
    int i = 0;
    for (int wd : widths) {
        ASSERT_TRUE(TerPosTable3(h.w, table, row, i++, 0, 0));
        ASSERT_TRUE(TerCellWidth(h.w, CELL_SEL, wd, -1, false));
    }
}

} // namespace

TEST(TTETable, RebuildFromTheMiddleCellWalksEveryRowAndSelectsOneCell)
{
    Host h;
    const int t = MakeTable(h, 3, 3);
    ASSERT_GT(t, 0);
    // Taken before Rebuild, which goes through all the rows, so that the final check can tell
    // whether the cursor was put back.
    const auto [line, col] = CellPos(h, t, 1, 1);
    TTETable table(&h, t);
    table.Rebuild();
    ASSERT_EQ(table.Rows.size(), 3u);
    for (const auto &r : table.Rows)
        EXPECT_EQ(r->Cells.size(), 3u);
    ASSERT_EQ(table.Selection.size(), 1u);
    TTECell *cell = table.Selection.front();
    // The selection points at the very cell object owned by Rows; it holds no copy.
    EXPECT_EQ(cell, table.Rows[1]->Cells[1].get());
    // With one cell selected there is nothing to differ, so each slot must read just as the cell
    // has it.
    for (int i = 0; i < TTECell::SlotCount; ++i)
        EXPECT_EQ(table.Selection.GetCellValue(i), cell->Values()[i]) << i;
    EXPECT_EQ(table.Selection.ColumnWidth().toInt(), cell->Width);
    int l = 0, c = 0;
    GetTerCursorPos(h.w, l, c);
    EXPECT_EQ(l, line) << "the cursor comes back";
    EXPECT_EQ(c, col);
    EXPECT_EQ(h.depth, 0) << "every update bracket closed";
}

TEST(TTETable, ColumnWidthIsNullWhereSelectedOrColumnCellsDiffer)
{
    Host h;
    const int t = MakeTable(h, 2, 3);
    // The middle column is 2000 wide in this row and 2500 in the next, while the outer columns
    // agree. The cases at the end of the test depend on that.
    SetWidths(h, t, 0, {1000, 2000, 1500});
    SetWidths(h, t, 1, {1000, 2500, 1500});
    TTETable table(&h, t);
    // Two cells of one row with different widths.
    const auto a = CellPos(h, t, 0, 0), b = CellPos(h, t, 0, 1);
    // Ending at the very start of the second cell is enough for that cell to count as selected.
    ASSERT_TRUE(SelectTerText(h.w, a.first, a.second, b.first, b.second, false));
    table.Rebuild();
    ASSERT_EQ(table.Selection.size(), 2u);
    EXPECT_TRUE(table.Selection.ColumnWidth().isNull());
    // Slot 0 differs between the two cells and reads as null, while slot 4 is the same in both and
    // keeps its value.
    EXPECT_TRUE(table.Selection.GetCellValue(0).isNull());
    EXPECT_EQ(table.Selection.GetCellValue(4), table.Rows[0]->Cells[0]->Values()[4]) << "same margins";
    int l1, c1, l2, c2;
    ASSERT_TRUE(TerGetSelection(h.w, l1, c1, l2, c2)) << "the selection stays after the walk";
    EXPECT_EQ(std::make_pair(l2, c2), b);
    // One cell: the width is shown only when the whole column shares it.
    struct Case { int col; QVariant width; } cases[] = {{0, 1000}, {1, QVariant()}, {2, 1500}};
    for (const Case &c : cases) {
        DeselectTerText(h.w, false);
        CellPos(h, t, 0, c.col);
        table.Rebuild();
        ASSERT_EQ(table.Selection.size(), 1u);
        EXPECT_EQ(table.Selection.ColumnWidth(), c.width) << c.col;
    }
}

TEST(TTETable, InsertColumnAfterTheLastAppendsAndMovesTheCursorThere)
{
    Host h;
    const int t = MakeTable(h, 2, 3);
    CellPos(h, t, 1, 2);
    TTETable table(&h, t);
    table.Rebuild();
    // False inserts after the current column, here the last one. Rows is checked without another
    // Rebuild, so the insertion has to bring it up to date itself.
    table.InsertColumn(false);
    ASSERT_EQ(table.Rows.size(), 2u);
    EXPECT_EQ(table.Rows[0]->Cells.size(), 4u);
    EXPECT_EQ(table.Rows[1]->Cells.size(), 4u);
    int tt = 0, r = 0, c = 0;
    ASSERT_TRUE(TerGetTablePos(h.w, tt, r, c));
    EXPECT_EQ(r, 1);
    // Columns count from 0, so the new fourth column is 3. The row stays the one the cursor was
    // in.
    EXPECT_EQ(c, 3);
    EXPECT_EQ(h.depth, 0);
}

TEST(TTETable, SetTableWidthScalesEveryRowAndTheLastCellTakesTheRounding)
{
    // The factor is 9000 / 6000 = 1.5. The last cell takes what is left, 9000 - 1500 - 3002 =
    // 4498; rounding its own 4498.5 up to 4499 would make the row 9001 wide.
    struct Case { bool unknownWidth; std::vector<int> expect; } cases[] = {
        {false, {1500, 3002, 4498}},  // 1000, 2001, 2999 scaled by 1.5 (2001 × 1.5 = 3001.5 → 3002)
        {true, {3000, 3000, 3000}},   // no recorded width: equal shares
    };
    for (const Case &c : cases) {
        Host h;
        const int t = MakeTable(h, 2, 3);
        SetWidths(h, t, 0, {1000, 2001, 2999});
        SetWidths(h, t, 1, {1000, 2001, 2999});
        CellPos(h, t, 0, 0);
        TTETable table(&h, t);
        table.Rebuild();
        ASSERT_EQ(table.TableWidth, 6000);
        // A recorded width of 0 gives no factor to scale by, so the cells' own widths are passed
        // over and each gets 9000 / 3 = 3000.
        if (c.unknownWidth)
            table.TableWidth = 0;
        table.SetTableWidth(9000);
        ASSERT_EQ(table.Rows.size(), 2u);
        for (const auto &row : table.Rows) {
            std::vector<int> widths;
            for (const auto &cell : row->Cells)
                widths.push_back(cell->Width);
            EXPECT_EQ(widths, c.expect) << c.unknownWidth;
        }
        EXPECT_EQ(table.TableWidth, 9000);
        EXPECT_EQ(h.depth, 0);
    }
}

TEST(TTETable, HeaderRowIsAllowedOnlyAtTheTopOfTheTable)
{
    // A row may be a header when all the rows above it are headers. With one header row, row 1 is
    // allowed because it comes right after it, and row 2 is not because row 1 lies between.
    struct Case { int headerRows; int row; bool allowed; } cases[] = {
        {0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 2, false}, {2, 2, true},
    };
    for (const Case &c : cases) {
        Host h;
        const int t = MakeTable(h, 3, 2);
        for (int r = 0; r < c.headerRows; ++r) {
            CellPos(h, t, r, 0);
            ASSERT_TRUE(TerSetHdrRow(h.w, true, false));
        }
        CellPos(h, t, c.row, 0);
        TTETable table(&h, t);
        table.Rebuild();
        EXPECT_EQ(table.Selection.HeaderAllowed(), c.allowed) << c.headerRows << " " << c.row;
        // Tries the change only on the first row below the existing headers. The fourth kind of
        // case, a row not allowed, is only asked about.
        if (c.allowed && c.row == c.headerRows) {
            table.SetHeaderRow(true);
            EXPECT_TRUE(table.Rows[size_t(c.row)]->Header);
            EXPECT_TRUE(table.Selection.GetRowValue(2).toBool());
        }
    }
}

// ---------------- pictures ----------------

namespace {

// Puts a picture after twelve characters of text and returns its id. The same id works as a font
// number, which is how the tests read its size and frame through TerGetFontParam.
int PastePicture(Host &h, int widthTwips, int heightTwips)
{
    ClearTerText(h.w);
    InsertTerText(h.w, "testo prima ", false);
    // Twice as wide as high, the same shape as the 2000 by 1000 twips the tests ask for.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const int id = TerPastePicture(h.w, CF_BITMAP, img, 0, 0, false);
    EXPECT_GT(id, 0);
    // The sizes are passed as negative numbers and read back as positive twips.
    EXPECT_TRUE(TerSetPictSize(h.w, id, -widthTwips, -heightTwips));
    return id;
}

} // namespace

TEST(TTEImage, SizeFollowsTheAspectOnlyWhenKept)
{
    // The picture starts at 2000 by 1000. With the aspect kept, a width of 3000 gives a height of
    // 3000 × 1000 / 2000 = 1500, and a height of 1500 gives a width of 3000. Without it the other
    // side stays as it was.
    struct Case { bool keep; bool setWidth; int value; int width, height; } cases[] = {
        {true, true, 3000, 3000, 1500}, {false, true, 3000, 3000, 1000},
        {true, false, 1500, 3000, 1500}, {false, false, 1500, 2000, 1500},
    };
    for (const Case &c : cases) {
        Host h;
        const int id = PastePicture(h, 2000, 1000);
        TTEImage img(&h, id);
        img.Read();
        ASSERT_EQ(img.Width(), 2000);
        ASSERT_EQ(img.Height(), 1000);
        ASSERT_TRUE(img.KeepAspect());
        img.SetKeepAspect(c.keep);
        if (c.setWidth)
            img.SetWidth(c.value);
        else
            img.SetHeight(c.value);
        // No bracket is open, so the size must already be in the engine. The object's own numbers
        // are compared too, since both have to agree.
        EXPECT_EQ(TerGetFontParam(h.w, id, FP_WIDTH), c.width) << c.keep << c.setWidth;
        EXPECT_EQ(TerGetFontParam(h.w, id, FP_HEIGHT), c.height) << c.keep << c.setWidth;
        EXPECT_EQ(img.Width(), c.width);
        EXPECT_EQ(img.Height(), c.height);
    }
}

TEST(TTEImage, AnItemWithoutSizeKeepsTheOtherSide)
{
    Host h;
    ASSERT_TRUE(h.Load("{\\rtf1 testo\\par}"));
    TTEImage img(&h, TerGetCurFont(h.w, 0, 0));  // a text font: no picture, no size
    img.Read();
    ASSERT_EQ(img.Width(), 0);
    ASSERT_TRUE(img.KeepAspect());
    img.BeginUpdate();
    img.SetWidth(3000);
    // A width of 0 gives no ratio to work from, so the height is left alone even though the aspect
    // is kept.
    EXPECT_EQ(img.Height(), 0);
    // Now the height is the side at 0, so again there is no ratio and the 3000 stays.
    img.SetHeight(1200);
    EXPECT_EQ(img.Width(), 3000);
    img.EndUpdate();
    EXPECT_EQ(h.depth, 0);
}

TEST(TTEImage, InlinePictureFloatsAtTheCursorAndComesBack)
{
    Host h;
    const int id = PastePicture(h, 2000, 1000);
    // Column 4 lies in the text ahead of the picture, so the place it floats to can be told from
    // the place it had.
    SetTerCursorPos(h.w, 0, 4, false);
    TTEImage img(&h, id);
    img.Read();
    // Wrap 0 stands for an inline picture, one that has no frame.
    EXPECT_EQ(img.Wrap(), 0);
    EXPECT_LE(img.FrameId(), 0);
    // Wrap 4 makes the picture float with text on its sides, and the frame it needs is created by
    // this call.
    img.SetWrap(4);
    ASSERT_GT(img.FrameId(), 0);
    EXPECT_NE(TerGetFontParam(h.w, id, FP_FLOATING), 0);
    EXPECT_EQ(TerGetFrameParam(h.w, img.FrameId(), FRP_WRAP), FWRAP_SQUARE);
    EXPECT_EQ(img.Wrap(), 4);
    int x = 0, y = 0;
    TerTextPosToPix(h.w, 2, 0, 4, x, y);
    EXPECT_EQ(img.Left(), TerScrToTwipsX(h.w, x)) << "placed at the cursor's horizontal position";
    int l = 0, c = 0;
    GetTerCursorPos(h.w, l, c);
    EXPECT_EQ(c, 4) << "the cursor stays";
    img.SetWrap(0);
    EXPECT_EQ(TerGetFontParam(h.w, id, FP_FLOATING), 0);
    EXPECT_EQ(img.Wrap(), 0);
    EXPECT_EQ(h.depth, 0);
}

TEST(TTEImage, BehindTheTextAndInFront)
{
    Host h;
    const int id = PastePicture(h, 2000, 1000);
    ASSERT_TRUE(TerSetPictFrame2(h.w, id, PFRAME_FIXED, 500, 700, false));
    // The frame id can be read only now, after the call above has made the frame.
    const int frame = TerGetFontParam(h.w, id, FP_FRAME_ID);
    ASSERT_TRUE(TerSetFrameParam(h.w, frame, FRP_WRAP, FWRAP_NONE));
    ASSERT_TRUE(TerSetFrameParam(h.w, frame, FRP_ZORDER, -1));
    TTEImage img(&h, id);
    img.Read();
    // Wraps 1 and 2 share FWRAP_NONE in the engine and differ in the order of depth: -1 reads as
    // 2, behind the text, and 0 as 1, in front of it.
    EXPECT_EQ(img.Wrap(), 2);
    EXPECT_EQ(img.ZOrder(), -1);
    EXPECT_EQ(img.Left(), 500);
    EXPECT_EQ(img.Top(), 700);
    img.SetWrap(1);
    // Coming to the front must reset the order of depth as well, or the picture would read as
    // behind again.
    EXPECT_EQ(TerGetFrameParam(h.w, img.FrameId(), FRP_ZORDER), 0);
    EXPECT_EQ(TerGetFrameParam(h.w, img.FrameId(), FRP_WRAP), FWRAP_NONE);
    EXPECT_EQ(img.Wrap(), 1);
    // The vertical alignment belongs to inline pictures: a floating one writes nothing.
    const std::string before = h.Buffer();
    const int calls = h.modifiedCalls;
    img.SetVertAlign(0);
    EXPECT_EQ(h.Buffer(), before);
    // The host is still told once, although the document stays the same.
    EXPECT_EQ(h.modifiedCalls, calls + 1);
}

TEST(TTEImage, ChangesInsideTheBracketAreWrittenAtItsEnd)
{
    Host h;
    const int id = PastePicture(h, 2000, 1000);
    TTEImage img(&h, id);
    img.Read();
    const int calls = h.modifiedCalls;
    img.BeginUpdate();
    img.SetWidth(3000);
    img.SetCrop(100, 0, 0, 50);
    img.SetWrap(3);
    // The engine is asked here, not the object, since it is the engine that must still have the
    // old size.
    EXPECT_EQ(TerGetFontParam(h.w, id, FP_WIDTH), 2000) << "nothing written yet";
    EXPECT_EQ(TerGetFontParam(h.w, id, FP_FLOATING), 0);
    EXPECT_EQ(h.modifiedCalls, calls);
    img.EndUpdate();
    EXPECT_EQ(h.modifiedCalls, calls + 1) << "one write for all three";
    EXPECT_EQ(TerGetPictCropping(h.w, id, CROP_LEFT), 100);
    EXPECT_EQ(TerGetPictCropping(h.w, id, CROP_BOTTOM), 50);
    EXPECT_NE(TerGetFontParam(h.w, id, FP_FLOATING), 0);
    // The frame exists only once the bracket has closed, so its id is read after EndUpdate. Wrap 3
    // is text above and below only.
    EXPECT_EQ(TerGetFrameParam(h.w, img.FrameId(), FRP_WRAP), FWRAP_TOPBOT);
    EXPECT_EQ(img.Wrap(), 3);
    EXPECT_EQ(h.depth, 0);
}

// ---------------- list levels ----------------

namespace {

// Numbers both paragraphs through the menu command and returns the list id found on the first
// line. The tests check that it is above 0 before they use it.
int NumberedList(Host &h)
{
    EXPECT_TRUE(h.Load("{\\rtf1 primo\\par secondo\\par}"));
    SelectTerText(h.w, 0, 0, 1, 3, false);
    EXPECT_TRUE(TerCommand(h.w, ID_NUMBERING));
    return TerGetLineParam(h.w, 0, LP_LIST_ID);
}

} // namespace

// The conversions are static and need no window. Each pair is checked in both directions, so a
// kind written to the engine reads back as the same kind.
TEST(TTENumberingInfo, KindsAndOptionsMapToTheEngineCodes)
{
    struct Case { uint8_t kind; int code; } cases[] = {
        {0, 255}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 22}, {7, 23},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TTENumberingInfo::CodeOfKind(c.kind), c.code);
        EXPECT_EQ(TTENumberingInfo::KindOfCode(c.code), c.kind);
    }
    EXPECT_EQ(TTENumberingInfo::KindOfCode(57), 1) << "unknown codes read as Arabic";
    EXPECT_EQ(TTENumberingInfo::FlagsOfOptions(0b1111), 0x01 | 0x10 | 0x08 | 0x20);
    // Option bits and engine flags are in a different order: bit 2 gives 0x08 and bit 1 gives
    // 0x10, so the options cannot be passed on as they are.
    EXPECT_EQ(TTENumberingInfo::FlagsOfOptions(0b0100), 0x08);
    EXPECT_EQ(TTENumberingInfo::OptionsOfFlags(0x20 | 0x01), 0b1001);
}

TEST(TTENumberingInfo, WrittenLevelsReadBack)
{
    Host h;
    const int ls = NumberedList(h);
    ASSERT_GT(ls, 0);
    TTENumberingInfos infos(&h, ls);
    infos.Read();
    TTENumberingInfo &l1 = infos.Level(1);
    EXPECT_FALSE(l1.Modified);
    l1.SetNumberKind(7);
    l1.SetStartAt(0);
    EXPECT_EQ(l1.StartAt, 1) << "a list starts at 1 at least";
    // The three bytes are the UTF-8 form of the bullet U+2022, which the engine gives back below
    // as a single UTF-16 unit.
    l1.SetLevelText("\xE2\x80\xA2");
    EXPECT_TRUE(l1.Modified);
    infos.Apply();
    // Apply clears the mark, so a second Apply finds the level unchanged.
    EXPECT_FALSE(l1.Modified);
    int start, code, after, font, flags;
    std::u16string text;
    // Asks the engine directly, so the check does not rest on what the object remembers.
    ASSERT_TRUE(TerGetListLevelInfoU(h.w, -1, ls, 1, start, code, after, text, font, flags));
    EXPECT_EQ(code, LIST_BULLET);
    EXPECT_EQ(text, u"\u2022");

    // A changed level font is created and used.
    TTENumberingInfo &l2 = infos.Level(2);
    // The level's font uses the same slots as the character info above: 0 for the name, 2 for
    // bold.
    l2.Font->SetValue(0, QStringLiteral("Courier New"));
    l2.Font->SetValue(2, true);
    EXPECT_TRUE(l2.Modified) << "a font change marks the level";
    infos.Apply();
    ASSERT_TRUE(TerGetListLevelInfoU(h.w, -1, ls, 2, start, code, after, text, font, flags));
    std::string name;
    int points = 0;
    uint32_t style = 0;
    // A level holds only the number of its font, so the name has to be looked up from that.
    ASSERT_TRUE(GetFontInfo(h.w, font, name, points, style));
    EXPECT_EQ(name, "Courier New") << "the engine keeps a level's font by name";
    EXPECT_FALSE(l2.Font->Changed);
}

TEST(TTENumberingInfos, ApplyOfUnchangedLevelsOnlySwitchesNumberingOn)
{
    for (bool numbered : {true, false}) {
        Host h;
        const int ls = NumberedList(h);
        ASSERT_GT(ls, 0);
        TTENumberingInfos infos(&h, ls);
        infos.Read();
        if (!numbered) {
            // The command is a switch: numbering is already on, so sending it again turns it off.
            ASSERT_TRUE(TerCommand(h.w, ID_NUMBERING));
        }
        // Makes sure of the starting state, or the second round would prove nothing about
        // switching numbering on.
        ASSERT_EQ(TerMenuSelect2(h.w, ID_NUMBERING) != 0, numbered);
        infos.Apply();
        EXPECT_NE(TerMenuSelect2(h.w, ID_NUMBERING), 0) << numbered;
        EXPECT_GT(TerGetLineParam(h.w, 0, LP_LIST_ID), 0) << numbered;
        int start, code, after, font, flags;
        std::u16string text;
        ASSERT_TRUE(TerGetListLevelInfoU(h.w, -1, ls, 0, start, code, after, text, font, flags));
        // No level was changed, so the engine must still have the kind and start that were read
        // from it.
        EXPECT_EQ(code, TTENumberingInfo::CodeOfKind(infos.Level(0).NumberKind));
        EXPECT_EQ(start, infos.Level(0).StartAt);
    }
}

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform when it is created. A
    // platform already set by the caller is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Lives until main returns, so it is there for all the tests; Qt's fonts and text layout need
    // it.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

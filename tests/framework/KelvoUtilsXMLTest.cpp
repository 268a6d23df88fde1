// Value lists kept as XML in a memo field: the field's byte form, and the
// round trip of each grid shape through its XML list.
#include "framework/KelvoUtilsXML.h"
#include "framework/MemData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::db;
using namespace kelvo::framework;

namespace {

// One posted record whose memo is Null. Posting in the constructor leaves it in browse, which the
// tests on the record's state rely on.
struct Record : TMemData {
    Record()
    {
        CreateField("ID", FieldType::Integer);
        CreateField("Prestazioni", FieldType::Memo);
        Open();
        Append();
        FieldByName("ID").SetValue(Variant(1));
        Post();
    }
};

// A grid of Records x Columns from rows of cells; "n" is Null.
TGridTableData Grid(const std::vector<std::vector<const char *>> &rows)
{
    // The first row sets the number of columns, so no later row may be longer. A cell other than
    // "n" must be a number, or std::stod throws.
    TGridTableData g;
    const size_t cols = rows.empty() ? 0 : rows[0].size();
    for (size_t c = 0; c < cols; ++c) g.CreateColumn();
    for (const auto &row : rows) {
        const int r = g.AppendRecord();
        for (size_t c = 0; c < row.size(); ++c)
            g.SetValue(r, int(c), std::string(row[c]) == "n" ? Variant::Null() : Variant(std::stod(row[c])));
    }
    return g;
}

std::string Cells(const TGridTableData &g)
{
    // A null cell is written as "n" and so never looks like 0 in a comparison. The bar ends each
    // record, which makes a 2 by 2 grid read "1 2|3 4|".
    std::string out;
    for (int r = 0; r < g.RecordCount(); ++r) {
        for (int c = 0; c < g.ColumnCount(); ++c) {
            const Variant &v = g.Value(r, c);
            out += v.IsNull() ? std::string("n") : v.AsString();
            out += c + 1 < g.ColumnCount() ? " " : "";
        }
        out += "|";
    }
    return out;
}

std::string Xml(TXMLDocument &doc)
{
    std::ostringstream s;
    doc.SaveToStream(s);
    return s.str();
}

} // namespace

TEST(XMLInField, NonAsciiCharacterRoundTripsAndShowsAsAnsiPairs)
{
    Record rec;
    TXMLDocument doc;
    doc.EnsureRoot()->GetChild("Nota")->SetAsString("caffè");
    rec.Edit();
    SaveXMLToField(&doc, rec, "Prestazioni");
    // Saving puts the record into edit and does not post.
    EXPECT_EQ(rec.State(), dsEdit);
    // The field holds the UTF-8 bytes of the XML, but its text is read one byte per character. The
    // two bytes C3 A8 of "è" therefore show as two characters, each again two bytes long in the
    // UTF-8 text returned here.
    const std::string text = rec.FieldByName("Prestazioni").AsString();
    EXPECT_NE(text.find("caff\xC3\x83\xC2\xA8"), std::string::npos) << text;  // "Ã¨"
    rec.Post();
    auto back = LoadXMLFromField(rec, "Prestazioni");
    EXPECT_EQ(back->EnsureRoot()->GetChild("Nota")->GetAsString(), "caffè");
}

TEST(XMLInField, SavingFromBrowsePutsTheRecordIntoEdit)
{
    Record rec;
    TXMLDocument doc;
    doc.EnsureRoot()->GetChild("Valore")->SetAsFloat(1.5);
    // Makes sure that the edit state checked after the save comes from the save itself.
    ASSERT_EQ(rec.State(), dsBrowse);
    SaveXMLToField(&doc, rec, "Prestazioni");
    EXPECT_EQ(rec.State(), dsEdit);
    // No document: nothing at all.
    rec.Cancel();
    SaveXMLToField(nullptr, rec, "Prestazioni");
    EXPECT_EQ(rec.State(), dsBrowse);
    // The cancel has dropped the first save, so the field is Null again and a write by the second
    // call would show.
    EXPECT_TRUE(rec.FieldByName("Prestazioni").IsNull());
}

TEST(XMLInField, NullFieldGivesEmptyDocumentThatRoundTrips)
{
    Record rec;
    // A Null field still gives a document object, never a null pointer, so callers can go straight
    // on to its root.
    auto doc = LoadXMLFromField(rec, "Prestazioni");
    ASSERT_TRUE(doc);
    doc->EnsureRoot();
    const std::string first = Xml(*doc);
    SaveXMLToField(doc.get(), rec, "Prestazioni");
    rec.Post();
    auto again = LoadXMLFromField(rec, "Prestazioni");
    EXPECT_EQ(Xml(*again), first);
}

TEST(XMLInField, MalformedFieldPassesTheFailureOn)
{
    Record rec;
    rec.Edit();
    // The field takes the badly nested text without complaint. The error comes only when the
    // document is loaded, and it is not turned into an empty one.
    rec.FieldByName("Prestazioni").SetAsString("<a><b></a>");
    rec.Post();
    EXPECT_THROW(LoadXMLFromField(rec, "Prestazioni"), EXMLError);
}

TEST(XMLInField, EveryByteSurvivesTheCodePage)
{
    std::string bytes;
    // The counter is an int because a char could not reach 256 to end the loop. The run includes
    // the five byte values to which Windows-1252 assigns no character; they must survive too.
    for (int b = 1; b < 256; ++b) bytes += char(b);
    std::string back;
    ASSERT_TRUE(TryTextToAnsiBytes(AnsiBytesToText(bytes), back));
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(AnsiBytesToText("\x80\xE8"), "€è");
    // A character outside the code page is reported by the return value, not replaced by a
    // substitute.
    EXPECT_FALSE(TryTextToAnsiBytes("漢", back));
}

TEST(XMLValues, TextFormsOfCells)
{
    // Null, an unassigned variant and an empty text mean "no value", while 0 is a value and stays
    // one.
    EXPECT_TRUE(VarToDoubleOrNull(Variant::Null()).IsNull());
    EXPECT_TRUE(VarToDoubleOrNull(Variant()).IsNull());
    EXPECT_TRUE(VarToDoubleOrNull(Variant("")).IsNull());
    EXPECT_EQ(VarToDoubleOrNull(Variant(0.0)).AsFloat(), 0.0);
    EXPECT_EQ(VarToDoubleOrNull(Variant("2.5")).Type(), VarType::Double);
    TXMLDocument doc;
    auto root = doc.EnsureRoot();
    root->GetChild("a")->SetAsString("");
    root->GetChild("b")->SetAsString("abc");
    root->GetChild("c")->SetAsFloat(-1.25);
    EXPECT_TRUE(XMLValueToVariant(root->GetChild("a")).IsNull());
    // Text that is no number reads as 0 and not as Null; only an empty element is Null.
    EXPECT_EQ(XMLValueToVariant(root->GetChild("b")).AsFloat(), 0.0);
    EXPECT_EQ(XMLValueToVariant(root->GetChild("c")).AsFloat(), -1.25);
}

// Each shape written from a grid and read back into a fresh grid of the
// same frame gives the same cells.
TEST(GridValueLists, EveryShapeRoundTrips)
{
    // One shape of list: how to save it, how to load it and which grid the load starts from. The
    // label is traced, because the shapes share one assertion.
    struct Case {
        const char *label;
        std::vector<std::vector<const char *>> cells;
        std::function<void(TGridTableData &, const IXMLNodePtr &)> save;
        std::function<void(TGridTableData &, const IXMLNodePtr &)> load;
        // The grid a load starts from (its frame: records and columns the shape does not carry).
        std::function<TGridTableData(const TGridTableData &)> frame;
    };
    // Copies the first column only, as these shapes do not store it. The other cells start out
    // Null, so the values found there afterwards can only come from the load.
    auto sameFrameNullValues = [](const TGridTableData &g) {
        TGridTableData f;
        for (int c = 0; c < g.ColumnCount(); ++c) f.CreateColumn();
        for (int r = 0; r < g.RecordCount(); ++r) {
            f.AppendRecord();
            f.SetValue(r, 0, g.Value(r, 0));
        }
        return f;
    };
    const Case cases[] = {
        {"column values",
         {{"10", "1.5"}, {"20", "n"}, {"30", "0"}},
         [](TGridTableData &g, const IXMLNodePtr &l) { SaveGridColumnValues(g, l); },
         [](TGridTableData &g, const IXMLNodePtr &l) { LoadGridColumnValues(g, l); },
         sameFrameNullValues},
        {"row values",
         {{"0", "7", "n", "-2.25"}},
         [](TGridTableData &g, const IXMLNodePtr &l) { SaveGridRowValues(g, l, "T"); },
         [](TGridTableData &g, const IXMLNodePtr &l) { LoadGridRowValues(g, l); },
         sameFrameNullValues},
        {"rows",
         {{"1", "2", "3"}, {"4", "n", "6"}},
         [](TGridTableData &g, const IXMLNodePtr &l) { SaveGridRowsValues(g, l, {"A", "B", "C"}); },
         [](TGridTableData &g, const IXMLNodePtr &l) { LoadGridRowsValues(g, l); },
         [](const TGridTableData &g) {
             TGridTableData f;
             for (int c = 0; c < g.ColumnCount(); ++c) f.CreateColumn();
             f.AppendRecord();  // a load replaces the records
             return f;
         }},
        {"headered matrix",
         {{"0", "35", "45"}, {"7", "3.1", "2.9"}, {"2", "n", "4"}},
         [](TGridTableData &g, const IXMLNodePtr &l) { SaveGridHeaderedMatrix(g, l, "T", {"R1", "R2"}, "H"); },
         [](TGridTableData &g, const IXMLNodePtr &l) {
             // The width passed in goes to the value columns, from column 1 on. The first column,
             // with the row headings, is not among them.
             LoadGridHeaderedMatrix(g, l, "H", 60, {});
             for (int c = 1; c < g.ColumnCount(); ++c) EXPECT_EQ(g.Column(c).Width, 60);
         },
         [](const TGridTableData &g) {
             TGridTableData f;
             f.CreateColumn();
             f.CreateColumn();  // an old value column, removed by the load
             for (int r = 0; r < g.RecordCount(); ++r) {
                 f.AppendRecord();
                 f.SetValue(r, 0, g.Value(r, 0));
             }
             return f;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TGridTableData g = Grid(c.cells);
        TXMLDocument doc;
        // The node belongs to the document, and both saves and the load work on this same one.
        const IXMLNodePtr list = doc.EnsureRoot()->GetChild("Lista");
        c.save(g, list);
        // Saving twice replaces, never appends.
        c.save(g, list);
        TGridTableData loaded = c.frame(g);
        c.load(loaded, list);
        EXPECT_EQ(Cells(loaded), Cells(g)) << Xml(doc);
    }
}

TEST(GridValueLists, TwoAxisMatrixRoundTripsBothGrids)
{
    // Row 0 holds the column axis and column 0 the row axis. The second grid has zeros in its row
    // 0 on purpose: the axis is taken from the first grid, so -7 and 2 come back for both.
    TGridTableData g = Grid({{"0", "-7", "2"}, {"30", "3.5", "3"}, {"35", "n", "2.75"}});
    TGridTableData g2 = Grid({{"0", "0", "0"}, {"30", "10", "11"}, {"35", "12", "n"}});
    TXMLDocument doc;
    const IXMLNodePtr root = doc.EnsureRoot()->GetChild("Matrice");
    SaveGridTwoAxisMatrix(g, g2, root, "RIGHE", "COLONNE", "DATI", "COP", "P");
    // DATA, COLUMNS, ROWS in that order.
    ASSERT_EQ(root->GetChildCount(), 3);
    EXPECT_EQ(root->GetChild(0)->GetName(), "DATI");
    EXPECT_EQ(root->GetChild(1)->GetName(), "COLONNE");
    EXPECT_EQ(root->GetChild(2)->GetName(), "RIGHE");
    // The data is nested by row, then column, then value name. Row 0 and column 1 without the axes
    // is the cell at 30 and 2, which is 11 in the second grid.
    EXPECT_EQ(root->GetChild("DATI")->GetChild(0)->GetChild(1)->GetChild("P")->GetAsFloat(), 11);

    // The grid starts with one column and one record too few, so the load has to add both to reach
    // 3 by 3.
    auto load = [&](const char *value) {
        TGridTableData f;
        f.CreateColumn();
        f.CreateColumn();
        f.AppendRecord();
        f.AppendRecord();
        LoadGridTwoAxisMatrix(f, root->GetChild("RIGHE"), root->GetChild("COLONNE"), {}, value,
                              root->GetChild("DATI"));
        return f;
    };
    TGridTableData first = load("COP");
    // The corner belongs to neither axis and is not stored, so it comes back as Null although it
    // was saved from a 0.
    EXPECT_EQ(Cells(first), "n -7 2|30 3.5 3|35 n 2.75|");
    EXPECT_EQ(first.Column(1).Width, 52);
    EXPECT_FALSE(first.Column(1).HorzSizing);
    TGridTableData second = load("P");
    EXPECT_EQ(Cells(second), "n -7 2|30 10 11|35 12 n|");
}

TEST(GridValueLists, TwoAxisMatrixOfOneColumnAndOneRecordIsAnEmptyData)
{
    // The single cell is the corner, so there are no axis values and no data. Neither axis element
    // is written, and the old child added below must be gone.
    TGridTableData g = Grid({{"5"}});
    TXMLDocument doc;
    const IXMLNodePtr root = doc.EnsureRoot()->GetChild("M");
    root->AddChild("vecchio");
    SaveGridTwoAxisMatrix(g, g, root, "R", "C", "D", "V1", "V2");
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0)->GetName(), "D");
    EXPECT_EQ(root->GetChild(0)->GetChildCount(), 0);
}

TEST(GridValueLists, ColumnValuesWithFewerOrMoreItemsThanRecords)
{
    TXMLDocument doc;
    const IXMLNodePtr list = doc.EnsureRoot()->GetChild("L");
    // Two items for three records: the empty item gives Null, and so does the third record, which
    // has none. Its old 9 must not remain.
    list->AddChild("item")->SetAsFloat(1);
    list->AddChild("item")->SetAsString("");
    TGridTableData g = Grid({{"0", "9"}, {"0", "9"}, {"0", "9"}});
    LoadGridColumnValues(g, list);
    EXPECT_EQ(Cells(g), "0 1|0 n|0 n|");
    // Now there are five items. The third record takes the first new 5; the last two find no
    // record and add none.
    for (int i = 0; i < 3; ++i) list->AddChild("item")->SetAsFloat(5);
    LoadGridColumnValues(g, list);
    EXPECT_EQ(g.RecordCount(), 3);
    EXPECT_EQ(Cells(g), "0 1|0 n|0 5|");
}

TEST(GridValueLists, NullCellsSaveEmptyAndZeroSavesZero)
{
    // A null cell keeps its item, with empty text. Leaving it out would shift the later values up
    // by one record on loading.
    TGridTableData g = Grid({{"0", "n"}, {"0", "0"}});
    TXMLDocument doc;
    const IXMLNodePtr list = doc.EnsureRoot()->GetChild("L");
    SaveGridColumnValues(g, list);
    ASSERT_EQ(list->GetChildCount(), 2);
    EXPECT_EQ(list->GetChild(0)->GetName(), "item");
    EXPECT_EQ(list->GetChild(0)->GetText(), "");
    EXPECT_EQ(list->GetChild(1)->GetText(), "0");
}

TEST(GridValueLists, RowsAreNamedByTheColumnNames)
{
    TGridTableData g = Grid({{"1", "2"}, {"3", "4"}});
    TXMLDocument doc;
    const IXMLNodePtr list = doc.EnsureRoot()->GetChild("L");
    SaveGridRowsValues(g, list, {"A", "B"});
    ASSERT_EQ(list->GetChildCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const IXMLNodePtr item = list->GetChild(i);
        EXPECT_EQ(item->GetName(), "item");
        // This shape stores the first column too, so both columns appear in each item.
        ASSERT_EQ(item->GetChildCount(), 2);
        EXPECT_EQ(item->GetChild(0)->GetName(), "A");
        EXPECT_EQ(item->GetChild(1)->GetName(), "B");
    }
    EXPECT_EQ(list->GetChild(1)->GetChild("B")->GetAsFloat(), 4);
    // Too few names for the columns is a programming error, not a crash.
    EXPECT_THROW(SaveGridRowsValues(g, list, {"A"}), EAssertionFailed);
}

TEST(GridValueLists, HeaderedItemWithoutHeaderGetsOneAndHeaderZero)
{
    TXMLDocument doc;
    const IXMLNodePtr list = doc.EnsureRoot()->GetChild("L");
    const IXMLNodePtr item = list->AddChild("T");
    item->AddChild("X")->SetAsFloat(1);  // no header element: X is not read as data
    TGridTableData g = Grid({{"0", "0"}, {"1", "0"}});
    // Loading also changes the document: the missing header element is added, empty, and an empty
    // header counts as 0 in the grid.
    LoadGridHeaderedMatrix(g, list, "H", 40, {});
    ASSERT_EQ(g.ColumnCount(), 2);
    EXPECT_EQ(g.Value(0, 1).AsFloat(), 0.0);
    ASSERT_TRUE(item->HasChild("H"));
    EXPECT_EQ(item->GetChild("H")->GetText(), "");
}

TEST(GridValueLists, SavesCommitTheCellBeingEdited)
{
    TGridTableData g = Grid({{"0", "1"}});
    int commits = 0;
    // Stands for an editor still open on the cell. It writes 8 over the 1, so the saved figure
    // tells whether the commit came before the cells were read.
    g.OnPostEditValue = [&] {
        ++commits;
        g.SetValue(0, 1, Variant(8.0));  // the typed value reaches the cell
    };
    TXMLDocument doc;
    const IXMLNodePtr list = doc.EnsureRoot()->GetChild("L");
    SaveGridColumnValues(g, list);
    EXPECT_EQ(list->GetChild(0)->GetAsFloat(), 8);
    SaveGridRowValues(g, list, "v");
    SaveGridRowsValues(g, list, {"A", "B"});
    // The only record is the header row, so no row names are needed and the empty list is
    // accepted.
    SaveGridHeaderedMatrix(g, list, "T", {}, "H");
    SaveGridTwoAxisMatrix(g, g, list, "R", "C", "D", "V1", "V2");
    // Five saves, one commit each. The two-axis save gets the same grid twice and must still
    // commit it only once.
    EXPECT_EQ(commits, 5);
}

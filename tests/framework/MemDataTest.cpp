// The in-memory table and the two routines that fill one: look-up lists and
// the merged hatch patterns.
#include "framework/KelvoUtils.h"
#include "framework/MemData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::framework;
using kelvo::db::FieldType;

namespace {

std::vector<std::string> Column(db::TDataSet &ds, const std::string &name)
{
    std::vector<std::string> out;
    const db::TBookmark place = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next()) out.push_back(ds.FieldByName(name).AsString());
    if (ds.BookmarkValid(place)) ds.GotoBookmark(place);
    return out;
}

void AddRow(db::TDataSet &ds, const std::vector<std::pair<std::string, Variant>> &values)
{
    ds.Append();
    for (const auto &[name, value] : values) ds.FieldByName(name).SetValue(value);
    ds.Post();
}

struct Names : TMemData {
    Names()
    {
        CreateField("ID", FieldType::Integer);
        CreateField("Nome", FieldType::String, 20);
        Open();
    }
};

Bytes Png(QColor colour, int w = 8, int h = 4)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return PngBytes(img);
}

// The columns of an archive's Materiali_Retini.
struct Hatches : TMemData {
    Hatches()
    {
        CreateField("ID", FieldType::Integer);
        CreateField("ParentID", FieldType::Integer);
        CreateField("Nome", FieldType::String, 50);
        CreateField("Tipo", FieldType::Integer);
        CreateField("Immagine", FieldType::Blob);
        CreateField("Immagine_combo", FieldType::Blob);
        CreateField("CRC", FieldType::String, 8);
        Open();
    }
    void Add(int id, const std::string &crc, const Bytes &picture, int tipo = 0)
    {
        AddRow(*this, {{"ID", Variant(id)}, {"ParentID", Variant(99)}, {"Nome", Variant("R" + crc)},
                       {"Tipo", Variant(tipo)}, {"Immagine_combo", Variant(picture)}, {"CRC", Variant(crc)}});
    }
};

// The combined list of the pattern module.
struct PatternList : TMemData {
    PatternList()
    {
        CreateField("ID", FieldType::Integer);
        CreateField("ID_Archivio", FieldType::Integer);
        CreateField("ID_Immagine", FieldType::Integer);
        CreateField("Immagine", FieldType::Blob);
        CreateField("Immagine_Combo", FieldType::Blob);
        CreateField("Tipo", FieldType::Integer);
        CreateField("CRC", FieldType::String, 8);
        Open();
    }
};

} // namespace

TEST(MemData, AppendInsertEditDelete)
{
    Names t;
    EXPECT_TRUE(t.IsEmpty());
    AddRow(t, {{"ID", Variant(1)}, {"Nome", Variant("uno")}});
    AddRow(t, {{"ID", Variant(3)}, {"Nome", Variant("tre")}});
    EXPECT_EQ(t.FieldByName("Nome").AsString(), "tre");  // on the appended row
    ASSERT_TRUE(t.Locate("ID", Variant(3)));
    t.Insert();  // before the current row
    t.FieldByName("ID").SetAsInteger(2);
    t.FieldByName("Nome").SetAsString("due");
    t.Post();
    EXPECT_EQ(Column(t, "Nome"), (std::vector<std::string>{"uno", "due", "tre"}));

    ASSERT_TRUE(t.Locate("ID", Variant(2)));
    t.Edit();
    t.FieldByName("Nome").SetAsString("DUE");
    t.Post();
    t.Edit();
    t.FieldByName("Nome").SetAsString("perso");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("Nome").AsString(), "DUE");

    t.Delete();
    EXPECT_EQ(t.FieldByName("Nome").AsString(), "tre");  // the next row
    t.Delete();
    EXPECT_EQ(t.FieldByName("Nome").AsString(), "uno");  // the last row left
    EXPECT_EQ(t.RecordCount(), 1);

    t.Close();
    t.Open();
    EXPECT_TRUE(t.IsEmpty());
}

TEST(MemData, LocateLookupAndBookmarks)
{
    Names t;
    AddRow(t, {{"ID", Variant(1)}, {"Nome", Variant("Mattone")}});
    AddRow(t, {{"ID", Variant(2)}, {"Nome", Variant("Malta")}});
    AddRow(t, {{"ID", Variant(3)}, {"Nome", Variant::Null()}});

    struct Case {
        const char *wanted;
        db::TLocateOptions options;
        int id;  // 0: not found
    };
    const Case cases[] = {
        {"Malta", 0, 2},
        {"malta", 0, 0},
        {"malta", db::loCaseInsensitive, 2},
        {"Ma", db::loPartialKey, 1},
        {"MAL", db::loPartialKey | db::loCaseInsensitive, 2},
        {"Legno", db::loCaseInsensitive, 0},
    };
    for (const Case &c : cases) {
        t.First();
        const bool found = t.Locate("Nome", Variant(c.wanted), c.options);
        EXPECT_EQ(found, c.id != 0) << c.wanted;
        if (found) EXPECT_EQ(t.FieldByName("ID").AsInteger(), c.id) << c.wanted;
        else EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1) << c.wanted << ": the cursor stays";
    }
    EXPECT_TRUE(t.Locate("Nome", Variant::Null()));
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
    EXPECT_TRUE(t.Locate("ID;Nome", Variant::Array({Variant(2), Variant("Malta")})));

    t.First();
    EXPECT_EQ(t.Lookup("ID", Variant(2), "Nome").AsString(), "Malta");
    EXPECT_TRUE(t.Lookup("ID", Variant(9), "Nome").IsNull());
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);  // Lookup does not move

    ASSERT_TRUE(t.Locate("ID", Variant(3)));
    const db::TBookmark third = t.GetBookmark();
    t.First();
    t.Delete();
    EXPECT_TRUE(t.BookmarkValid(third));
    t.GotoBookmark(third);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 3);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(third));
}

TEST(MemData, LookupListIsCopiedFromItsFirstRow)
{
    TMemData source;
    source.CreateField("ID", FieldType::Integer);
    source.CreateField("Descrizione", FieldType::String, 50);
    source.CreateField("b", FieldType::Float);
    source.CreateField("Altro", FieldType::String, 10);
    source.Open();
    AddRow(source, {{"ID", Variant(1)}, {"Descrizione", Variant("Esterno")}, {"b", Variant(1.0)}});
    AddRow(source, {{"ID", Variant(2)}, {"Descrizione", Variant("Cantina")}, {"b", Variant(0.5)}});

    TMemData list;
    list.CreateField("ID", FieldType::Integer);
    list.CreateField("Descrizione", FieldType::String, 50);
    list.CreateField("b", FieldType::Float);
    list.Open();
    AddRow(list, {{"ID", Variant(7)}, {"Descrizione", Variant("vecchio")}});

    CopyLookupToMemData(source, list);  // the source stands on its last row
    EXPECT_TRUE(source.Eof());
    EXPECT_EQ(Column(list, "Descrizione"), (std::vector<std::string>{"Esterno", "Cantina"}));
    ASSERT_TRUE(list.Locate("ID", Variant(2)));
    EXPECT_DOUBLE_EQ(list.FieldByName("b").AsFloat(), 0.5);
    EXPECT_FALSE(list.ControlsDisabled());
    EXPECT_FALSE(source.ControlsDisabled());
}

TEST(MemData, HatchesMergeByCrc)
{
    Hatches base, document;
    base.Add(1, "AAAA0001", Png(Qt::red));
    base.Add(2, "BBBB0002", Png(Qt::green), 1);
    document.Add(7, "BBBB0002", Png(Qt::green), 1);
    document.Add(8, "CCCC0003", Png(Qt::blue, 64, 64));
    document.Add(9, "DDDD0004", Bytes{1, 2, 3});  // no readable picture
    ASSERT_TRUE(document.Locate("ID", Variant(8)));

    PatternList list;
    TImageList images;
    MergeHatchesIntoMemData(base, list, 0, images);
    MergeHatchesIntoMemData(document, list, 2, images);

    EXPECT_EQ(Column(list, "CRC"), (std::vector<std::string>{"AAAA0001", "BBBB0002", "CCCC0003", "DDDD0004"}));
    EXPECT_EQ(Column(list, "ID"), (std::vector<std::string>{"1", "7", "8", "9"}));
    EXPECT_EQ(Column(list, "ID_Archivio"), (std::vector<std::string>{"0", "2", "2", "2"}));
    EXPECT_EQ(Column(list, "ID_Immagine"), (std::vector<std::string>{"0", "1", "2", "3"}));
    EXPECT_EQ(Column(list, "Tipo"), (std::vector<std::string>{"0", "1", "0", "0"}));
    ASSERT_TRUE(list.Locate("CRC", Variant("CCCC0003")));
    EXPECT_EQ(list.FieldByName("Immagine_Combo").AsBytes(), Png(Qt::blue, 64, 64));

    ASSERT_EQ(images.size(), 4u);
    for (const QImage &img : images) EXPECT_EQ(img.size(), QSize(kPatternImageSize, kPatternImageSize));
    EXPECT_EQ(images[0].pixelColor(32, 32), QColor(Qt::red));  // stretched over the whole picture
    EXPECT_EQ(images[0].pixelColor(0, 63), QColor(Qt::red));
    EXPECT_EQ(images[3].pixelColor(32, 32).alpha(), 0);  // blank

    // The merged dataset is back on its row, its controls enabled.
    EXPECT_EQ(document.FieldByName("ID").AsInteger(), 8);
    EXPECT_FALSE(document.ControlsDisabled());
}

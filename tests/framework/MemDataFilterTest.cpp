// The in-memory table as report bands use it: a filter that a master's
// scroll switches off and on, and rows appended in one call.

#include "framework/MemData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::framework;
using kelvo::db::FieldType;

namespace {

struct Layers : TMemData {
    int owner = 1;
    int scrolls = 0;
    Layers()
    {
        CreateField("ID", FieldType::Integer);
        CreateField("IDStruttura", FieldType::Integer);
        CreateField("Nome", FieldType::String, 20);
        OnFilterRecord = [this](db::TDataSet &ds, bool &accept) {
            accept = ds.FieldByName("IDStruttura").AsInteger() == owner;
        };
        AfterScroll = [this](db::TDataSet &) { ++scrolls; };
        Open();
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> out;
        for (First(); !Eof(); Next()) out.push_back(FieldByName("Nome").AsString());
        return out;
    }
};

} // namespace

TEST(MemDataFilter, SwitchingTheFilterLooksAtEveryRowAgainAndGoesToTheFirstRowSeen)
{
    Layers l;
    l.AppendRecord({1, 1, "intonaco"});
    l.AppendRecord({2, 2, "mattone"});
    l.AppendRecord({3, 1, "isolante"});
    l.SetFiltered(true);
    EXPECT_EQ(l.RecordCount(), 2);
    EXPECT_EQ(l.FieldByName("Nome").AsString(), "intonaco");
    EXPECT_EQ(l.Names(), (std::vector<std::string>{"intonaco", "isolante"}));
    l.owner = 2;
    l.SetFiltered(false);
    l.SetFiltered(true);
    EXPECT_EQ(l.RecNo(), 1);
    EXPECT_EQ(l.FieldByName("Nome").AsString(), "mattone");
    EXPECT_EQ(l.Names(), std::vector<std::string>{"mattone"});
    // Locate and Lookup see the filtered rows only.
    EXPECT_FALSE(l.Locate("Nome", Variant("intonaco")));
    EXPECT_TRUE(l.Lookup("ID", Variant(1), "Nome").IsNull());
    l.owner = 3;
    l.SetFiltered(false);
    l.SetFiltered(true);
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_TRUE(l.Eof());
    l.SetFiltered(false);
    EXPECT_EQ(l.RecordCount(), 3);
}

TEST(MemDataFilter, AppendingFieldByFieldScrollsToTheNewRowButOneCallAppendsQuietly)
{
    Layers l;
    l.scrolls = 0;
    l.AppendRecord({1, 1, "intonaco"});
    EXPECT_EQ(l.scrolls, 0);
    EXPECT_EQ(l.FieldByName("Nome").AsString(), "intonaco");
    l.AppendRecord({2, 1, "mattone"});
    EXPECT_EQ(l.FieldByName("Nome").AsString(), "intonaco") << "the cursor stays";
    int seenKey = -1;
    l.AfterScroll = [&](db::TDataSet &ds) { seenKey = ds.FieldByName("ID").IsNull() ? 0 : ds.FieldByName("ID").AsInteger(); };
    l.Append();
    EXPECT_EQ(seenKey, 0) << "after-scroll with empty keys";
    l.FieldByName("ID").SetAsInteger(3);
    l.FieldByName("IDStruttura").SetAsInteger(2);
    l.Post();
    EXPECT_EQ(l.FieldByName("ID").AsInteger(), 3);
    // A row posted while filtered that the filter hides leaves the view.
    l.SetFiltered(true);
    EXPECT_EQ(l.RecordCount(), 2);
    l.Append();
    l.FieldByName("ID").SetAsInteger(4);
    l.FieldByName("IDStruttura").SetAsInteger(9);
    l.Post();
    EXPECT_EQ(l.RecordCount(), 2);
    EXPECT_EQ(l.FieldByName("IDStruttura").AsInteger(), 1);
    l.First();
    l.Delete();
    EXPECT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("Nome").AsString(), "mattone");
    l.SetFiltered(false);
    EXPECT_EQ(l.RecordCount(), 3);
}

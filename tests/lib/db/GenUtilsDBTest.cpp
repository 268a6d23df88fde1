/*
 * Exercises the database helper functions through GoogleTest: version stamps, compaction, Jet
 * connection strings, Variant conversions and sibling shifts in a tree table. The tests that need
 * files on disk share a fixture that gives each one its own temporary directory, fills databases
 * from SQL scripts and removes the directory afterwards. The tree tests use in-memory SQLite
 * databases with a unique index, so a shift that collides along the way fails, not just one that
 * ends in the wrong place. The remaining tests compare plain return values.
 */
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace kelvo;
using namespace kelvo::db;
namespace fs = std::filesystem;

namespace {
struct DbFiles : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        // Process id plus test name keeps parallel runs and neighbouring tests from sharing files.
        dir = fs::temp_directory_path() / ("kelvo_genutilsdb_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run skips TearDown, and process ids get reused, so leftovers are cleared before
        // the directory is created.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Names must differ within one test: a second call with the same name opens the existing file,
    // and its CREATE TABLE would fail. The connection is local, so the helpers under test open the
    // path themselves.
    std::string MakeDb(const std::string &name, const std::string &script)
    {
        std::string path = dir + "/" + name;
        SqliteDatabase db;
        db.Open(path);
        if (!script.empty()) db.ExecuteNative(script);
        return path;
    }
    std::string DamagedMessage(const std::string &name)
    {
        return "L'archivio \"" + name + "\" è danneggiato, pertanto non può essere aperto";
    }
};

TEST_F(DbFiles, ReadDatabaseVersion)
{
    EXPECT_EQ(ReadDatabaseVersion(MakeDb("none.mdb", "CREATE TABLE T (ID INTEGER)"), ""), 0);
    std::string v = MakeDb("v.mdb", "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                                    "INSERT INTO _Versione VALUES (3, 16)");
    // The major number fills the high byte and the minor the low one: 3 * 256 + 16 = 0x0310.
    EXPECT_EQ(ReadDatabaseVersion(v, "pwd"), 0x0310);
    // An empty table reads as version 0, like a missing one.
    EXPECT_EQ(ReadDatabaseVersion(MakeDb("empty.mdb", "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER)"), ""), 0);

    std::string garbage = dir + "/Edificio.mdb";
    // The temporary stream is destroyed at the end of this statement, which flushes the bytes
    // before the file is read. 4096 'x' characters carry no SQLite header.
    std::ofstream(garbage) << std::string(4096, 'x');
    std::string noColumn = MakeDb("col.mdb", "CREATE TABLE _Versione (MajorVersion INTEGER)");
    // An unreadable file, an absent one and a version table lacking MinorVersion must all end in
    // the same warning, which quotes the file name without its directory.
    for (const std::string &path : {garbage, dir + "/missing.mdb", noColumn}) {
        try {
            ReadDatabaseVersion(path, "");
            FAIL() << path;
        } catch (const EWarning &e) {
            EXPECT_EQ(e.what(), DamagedMessage(fs::path(path).filename())) << path;
        }
    }
}

TEST_F(DbFiles, WriteDatabaseVersionSplitsTheBytesAndCreatesTheRow)
{
    std::string path = MakeDb("v.mdb", "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER)");
    // The table exists but has no row, so an update alone would store nothing.
    WriteDatabaseVersion(path, 0x0310, "");
    {
        SqliteDatabase db;
        db.Open(path, true, false);
        ResultSet rs = db.Query("SELECT MajorVersion, MinorVersion FROM _Versione");
        // ASSERT rather than EXPECT, because the next lines index row 0.
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_EQ(rs.rows[0][0].AsInteger(), 3);
        EXPECT_EQ(rs.rows[0][1].AsInteger(), 16);
    }
    // This time a row holding 3 and 16 is already there, and the new value must win on reading:
    // 0x0402 is major 4, minor 2.
    WriteDatabaseVersion(path, 0x0402, "");
    EXPECT_EQ(ReadDatabaseVersion(path, ""), 0x0402);
    EXPECT_THROW(WriteDatabaseVersion(dir + "/missing.mdb", 1, ""), EWarning);
    // SQLite normally creates a file on open, so a failed write must also be shown to leave none
    // behind.
    EXPECT_FALSE(fs::exists(dir + "/missing.mdb"));
}

TEST_F(DbFiles, CompactLeavesTheSourceAndKeepsTheData)
{
    std::string path = MakeDb("a.mdb", "CREATE TABLE T (ID INTEGER PRIMARY KEY, Nome TEXT);"
                                       "INSERT INTO T VALUES (1, 'uno'); INSERT INTO T VALUES (2, 'due');"
                                       "DELETE FROM T WHERE ID = 1");
    auto before = fs::last_write_time(path);
    for (bool copy : {false, true}) {
        std::string out = CompactJetDatabase(path, "", copy);
        EXPECT_NE(out, path);
        SqliteDatabase db;
        db.Open(out, true, false);
        ResultSet rs = db.Query("SELECT Nome FROM T");
        ASSERT_EQ(rs.rows.size(), 1u);
        EXPECT_EQ(rs.rows[0][0].AsString(), "due");
        db.Close();
        // The result is a separate file that the caller has to delete; removing it here also lets
        // the second pass start without the first one's output.
        fs::remove(out);
    }
    EXPECT_EQ(fs::last_write_time(path), before);
    EXPECT_THROW(CompactJetDatabase(dir + "/missing.mdb", "", true), Exception);
}

TEST(GenUtilsDB, ConnectionStrings)
{
    EXPECT_EQ(JetConnectionString("/a/b.mdb", "pw"),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/a/b.mdb;Persist Security Info=False;"
              "JET OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=0;Jet OLEDB:Database Password=pw");
    // The compact form drops the Persist Security Info and Locking Mode entries, and an empty
    // password still leaves its key in the string.
    EXPECT_EQ(JetCompactConnectionString("x", ""),
              "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x;JET OLEDB:Engine Type=5;Jet OLEDB:Database Password=");
    EXPECT_EQ(ConnectionStringDataSource(JetConnectionString("/a/b.mdb", "pw")), "/a/b.mdb");
    // Quotes around the path are stripped while the space inside it stays.
    EXPECT_EQ(ConnectionStringDataSource("Data Source=\"/a b/c.mdb\""), "/a b/c.mdb");
    EXPECT_EQ(ConnectionStringDataSource("Provider=x"), "");
}

TEST(GenUtilsDB, ValueConversions)
{
    EXPECT_EQ(VarToIntDef(Variant::Null(), 7), 7);
    EXPECT_EQ(VarToIntDef(Variant(), 7), 0);  // unassigned is not Null
    EXPECT_EQ(VarToIntDef(Variant("12"), 7), 12);
    EXPECT_EQ(VarToIntZero(Variant::Null()), 0);
    EXPECT_EQ(VarToFloatZero(Variant::Null()), 0.0);
    EXPECT_EQ(VarToFloatZero(Variant(2.5)), 2.5);
    // Zero maps to Null on the way in, the reverse of VarToIntZero, so a stored 0 and a Null can't
    // be told apart after a round trip.
    EXPECT_TRUE(IntToVariantNull(0).IsNull());
    EXPECT_EQ(IntToVariantNull(4).AsInteger(), 4);
    EXPECT_TRUE(FloatToVariantNull(0.0).IsNull());
    EXPECT_EQ(FloatToVariantNull(-1.5).AsFloat(), -1.5);
    EXPECT_EQ(SplitFieldNames(" ID ; ParentID;Nome "), (std::vector<std::string>{"ID", "ParentID", "Nome"}));
    EXPECT_TRUE(SplitFieldNames("  ").empty());
    // An unassigned Variant means no parameters, whereas Null is one parameter whose value is
    // Null; an array gives one per element.
    EXPECT_EQ(ParamValues(Variant()).size(), 0u);
    EXPECT_EQ(ParamValues(Variant::Null()).size(), 1u);
    EXPECT_EQ(ParamValues(Variant::Array({1, 2, 3})).size(), 3u);
}

TEST(GenUtilsDB, ShiftTreePositionsHandlesNullParentsAndUniquePositions)
{
    SqliteDatabase db;
    db.Open(":memory:");
    // SQLite treats NULLs as distinct in a unique index, so the three root rows aren't guarded by
    // it; the children of 1 are. Row 6 sits under another parent to show that it stays put.
    db.ExecuteNative("CREATE TABLE Tree (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER);"
                     "CREATE UNIQUE INDEX Pos ON Tree (ParentID, Posizione);"
                     "INSERT INTO Tree VALUES (1, NULL, 1); INSERT INTO Tree VALUES (2, NULL, 2);"
                     "INSERT INTO Tree VALUES (3, NULL, 3); INSERT INTO Tree VALUES (4, 1, 1);"
                     "INSERT INTO Tree VALUES (5, 1, 2); INSERT INTO Tree VALUES (6, 2, 2)");
    auto positions = [&] {
        std::vector<int> out;
        for (auto &r : db.Query("SELECT Posizione FROM Tree ORDER BY ID").rows) out.push_back(r[0].AsInteger());
        return out;
    };
    db.BeginTrans();
    // Without a count the shift is by one. Matching the roots needs a Null-aware comparison, since
    // "= NULL" selects no rows in SQL.
    ShiftTreePositions(db, "Tree", Variant::Null(), 2);
    EXPECT_EQ(positions(), (std::vector<int>{1, 3, 4, 1, 2, 2}));
    // Rows 4 and 5 go from 1, 2 to 2, 3. Moving row 4 first would hit row 5 at position 2 and
    // break the index.
    ShiftTreePositions(db, "Tree", Variant(1), 1);
    EXPECT_EQ(positions(), (std::vector<int>{1, 3, 4, 2, 3, 2}));
    db.CommitTrans();
}

TEST(GenUtilsDB, ShiftTreePositionsByACountLeavesAGapOfThatSize)
{
    // Siblings at 0..3 under parent 7, one row elsewhere; the unique index
    // fails the shift on any overlap during either pass.
    struct Case {
        // In the first case IDs 2 to 4 at positions 1, 2, 3 move by 3 to 4, 5, 6, leaving 1 to 3
        // free; ID 1 lies before the position and stays.
        int position, count;
        std::vector<int> expected;  // positions of IDs 1..5
    } cases[] = {
        {1, 3, {0, 4, 5, 6, 1}},
        {0, 2, {2, 3, 4, 5, 1}},
        {3, 1, {0, 1, 2, 4, 1}},
        {4, 5, {0, 1, 2, 3, 1}},   // nothing at or after the position
        {1, 0, {0, 1, 2, 3, 1}},   // no room asked, nothing moves
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("position " + std::to_string(c.position) + " count " + std::to_string(c.count));
        SqliteDatabase db;
        // Each in-memory connection is its own database, so every case starts from the same
        // unshifted rows.
        db.Open(":memory:");
        db.ExecuteNative("CREATE TABLE Tree (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER);"
                         "CREATE UNIQUE INDEX Pos ON Tree (ParentID, Posizione);"
                         "INSERT INTO Tree VALUES (1, 7, 0); INSERT INTO Tree VALUES (2, 7, 1);"
                         "INSERT INTO Tree VALUES (3, 7, 2); INSERT INTO Tree VALUES (4, 7, 3);"
                         "INSERT INTO Tree VALUES (5, 8, 1)");
        db.BeginTrans();
        ShiftTreePositions(db, "Tree", Variant(7), c.position, c.count);
        db.CommitTrans();
        std::vector<int> positions;
        // Ordering by ID, not by position, lines the results up with the expected list.
        for (auto &r : db.Query("SELECT Posizione FROM Tree ORDER BY ID").rows) positions.push_back(r[0].AsInteger());
        EXPECT_EQ(positions, c.expected);
    }
}

} // namespace

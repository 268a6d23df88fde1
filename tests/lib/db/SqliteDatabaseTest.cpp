/*
 * Tests the SQLite wrapper directly, without datasets: how values are bound and typed, how changed
 * rows are counted, which error numbers constraint failures carry, and how transactions nest. Most
 * tests start from a fresh in-memory database with one table T; the last writes a file of its own
 * to check a failed open.
 */
#include "lib/db/SqliteDatabase.h"
#include "lib/db/JetSql.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::db;

namespace {
struct MemoryDb : ::testing::Test {
    SqliteDatabase db;
    void SetUp() override
    {
        db.Open(":memory:");
        // The declared column types matter, since result values are typed from them. UNIQUE and
        // NOT NULL on Nome provoke the two constraint errors.
        db.ExecuteNative("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50) NOT NULL UNIQUE,"
                         " Valore DOUBLE, Attivo BIT, Data DATETIME)");
    }
};

TEST_F(MemoryDb, BindsParametersAndTypesValuesByColumn)
{
    db.Execute("INSERT INTO T (Nome, Valore, Attivo, Data) VALUES (?, ?, ?, ?)",
               {"x'; DROP TABLE T; --", 2, true, Variant::FromDateTime(42278.5)});
    ResultSet rs = db.Query("SELECT * FROM T WHERE Nome = ?", {"x'; DROP TABLE T; --"});
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.columns[0].type, FieldType::AutoInc);
    EXPECT_EQ(rs.columns[1].size, 50);
    EXPECT_EQ(rs.columns[1].baseTable, "T");
    EXPECT_EQ(rs.rows[0][2].Type(), VarType::Double);
    EXPECT_EQ(rs.rows[0][3].Type(), VarType::Boolean);
    EXPECT_EQ(rs.rows[0][4].Type(), VarType::DateTime);
    EXPECT_EQ(rs.rows[0][4].AsFloat(), 42278.5);
    // T was created in upper case, so the lookup has to ignore case.
    EXPECT_TRUE(db.TableExists("t"));
}

// The count is of the statement just run: one that changes no row answers 0,
// not what the previous INSERT, UPDATE or DELETE changed.
TEST_F(MemoryDb, ExecuteCountsOnlyTheRowsTheStatementChanged)
{
    db.ExecuteNative("INSERT INTO T (Nome) VALUES ('a'), ('b'), ('c')");
    // The order matters: statements that change nothing follow ones that changed rows, so a stale
    // count would show up as 3 or 1 instead of 0. U must also exist before it is dropped.
    const struct {
        const char *Sql;
        int64_t Rows;
    } casi[] = {
        {"UPDATE T SET Valore = 1", 3},
        {"CREATE TABLE U (ID INTEGER)", 0},
        {"UPDATE T SET Valore = 2 WHERE Nome = 'a'", 1},
        {"SELECT * FROM T", 0},
        {"UPDATE T SET Valore = 3 WHERE Nome = 'z'", 0},
        {"DROP TABLE U", 0},
        {"DELETE FROM T", 3},
    };
    for (const auto &c : casi) EXPECT_EQ(db.Execute(c.Sql), c.Rows) << c.Sql;
}

TEST_F(MemoryDb, ConstraintFailuresCarryJetNumbers)
{
    db.Execute("INSERT INTO T (Nome) VALUES (?)", {"a"});
    try {
        db.Execute("INSERT INTO T (Nome) VALUES (?)", {"a"});
        FAIL();
    } catch (const EADOError &e) {
        EXPECT_EQ(e.NativeError, JetDuplicateKey);
        ASSERT_FALSE(db.Errors().empty());
        // The same number is also reported as text in the error list, alongside the exception.
        EXPECT_EQ(db.Errors()[0].sqlState, "3022");
    }
    try {
        db.Execute("INSERT INTO T (Nome) VALUES (?)", {Variant::Null()});
        FAIL();
    } catch (const EADOError &e) {
        EXPECT_EQ(e.NativeError, JetNullValue);
    }
}

TEST_F(MemoryDb, RefusesASecondStatement)
{
    EXPECT_THROW(db.Execute("DELETE FROM T; DROP TABLE T"), EADOError);
    EXPECT_TRUE(db.TableExists("T"));
}

TEST_F(MemoryDb, NestedTransactionsRollBackTheirOwnPart)
{
    db.BeginTrans();
    db.Execute("INSERT INTO T (Nome) VALUES ('a')");
    // The return value is the nesting depth. The rollback below ends only level 2 and removes 'b',
    // then the commit ends level 1 and keeps 'a', leaving one row.
    EXPECT_EQ(db.BeginTrans(), 2);
    db.Execute("INSERT INTO T (Nome) VALUES ('b')");
    db.RollbackTrans();
    db.CommitTrans();
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(db.Query("SELECT count(*) FROM T").rows[0][0].AsInteger(), 1);
}

TEST(SqliteDatabaseFile, NonDatabaseFileFailsOnOpen)
{
    std::string path = ::testing::TempDir() + "/not_a_db.mdb";
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fputs("this is not a database file at all, just some text to fill the header page", f);
    std::fclose(f);
    SqliteDatabase db;
    // SQLite does not read a file's header until it is first accessed, so Open has to touch the
    // content for the error to appear here and not at the first query.
    EXPECT_THROW(db.Open(path, true, false), EADOError);
    EXPECT_FALSE(db.IsOpen());
}

} // namespace

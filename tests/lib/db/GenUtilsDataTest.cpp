/*
 * Runs the database helpers against a real SQLite file that is built before every test and removed
 * after it. The fixture creates the schema through a native handle, then reopens the file through
 * the connection that the helpers take. Tests insert rows with plain SQL, call a helper on the
 * connection or on an open dataset, and read the table back with separate queries, so that what
 * was stored is checked and not just what the dataset shows. The tests on the confirm handler and
 * the chunk callback install lambdas that refer to local variables.
 */
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

using namespace kelvo;
using namespace kelvo::db;
namespace fs = std::filesystem;

namespace {
// A small archive: a tree table, a detail table per node and the layers of
// each structure, with the cascading relations the tree deletes rely on.
struct Archive : ::testing::Test {
    // The process id and the test name are both part of the file name, so tests running in
    // parallel processes do not open each other's database.
    std::string path;
    TQXConnection conn;
    void SetUp() override
    {
        path = fs::temp_directory_path() / ("kelvo_genutilsdata_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".mdb");
        // A file left by an interrupted run would make the CREATE TABLE statements fail.
        fs::remove(path);
        {
            // The inner block ends the life of this native handle before conn opens the same file.
            SqliteDatabase db;
            db.Open(path);
            db.ExecuteNative(
                "CREATE TABLE Tree (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                " ParentID INTEGER REFERENCES Tree (ID) ON DELETE CASCADE, Tipo INTEGER,"
                " Nome TEXT(50) COLLATE JETNOCASE, Posizione INTEGER);"
                "CREATE TABLE Strutture (ID INTEGER PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,"
                " U DOUBLE, Immagine BLOB);"
                "CREATE TABLE Strati (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                " ID_Struttura INTEGER REFERENCES Strutture (ID) ON DELETE CASCADE, Spessore DOUBLE);");
        }
        conn.SetConnectionString(JetConnectionString(path, ""));
        conn.Open();
    }
    void TearDown() override
    {
        conn.Close();
        fs::remove(path);
    }
    // Max(ID) is the row just inserted because AUTOINCREMENT numbers keep growing and no other
    // connection writes to this file. A Null parent makes a top-level row.
    int Add(const Variant &parent, int tipo, const std::string &nome, int pos)
    {
        ExecSQLParams(conn, "INSERT INTO Tree (ParentID, Tipo, Nome, Posizione) VALUES (?, ?, ?, ?)",
                      Variant::Array({parent, tipo, nome, pos}));
        return LookupValue(conn, "SELECT Max(ID) FROM Tree").AsInteger();
    }
    // SQLite sorts Nulls first, so the top-level rows, whose ParentID is Null, lead the dataset
    // and the root is its first record.
    std::unique_ptr<TQXQuery> OpenTree()
    {
        auto q = NewSQLQuery(conn, "SELECT * FROM Tree ORDER BY ParentID, Posizione");
        q->EnableControls();
        q->Open();
        return q;
    }
};

TEST_F(Archive, LookupValueShapes)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    // No matching row gives Null, not an exception.
    EXPECT_TRUE(LookupValue(conn, "SELECT Nome FROM Tree WHERE ID = ?", Variant(999)).IsNull());
    EXPECT_EQ(LookupValue(conn, "SELECT Nome FROM Tree WHERE ID = ?", Variant(root)).AsString(), "Archivio");
    // Several columns come back as one array in the order of the SELECT list. Three columns give a
    // high bound of 2, and the name sits at index 2.
    Variant row = LookupValue(conn, "SELECT ID, Tipo, Nome FROM Tree WHERE (ID = ?) AND (Tipo = ?)",
                              Variant::Array({root, 1}));
    ASSERT_TRUE(row.IsArray());
    EXPECT_EQ(row.ArrayHighBound(), 2);
    EXPECT_EQ(row[2].AsString(), "Archivio");
    // A second row makes the unfiltered query below return two rows, which LookupValue refuses
    // instead of picking one.
    Add(root, 2, "Muri", 1);
    EXPECT_THROW(LookupValue(conn, "SELECT ID FROM Tree"), EAssertionFailed);
}

TEST_F(Archive, ParametersAreBoundNeverSpliced)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    // Pasted into the SQL, this text would close the literal and start a second statement. Bound
    // as a parameter it is stored as a plain name, and the table still has records afterwards.
    const std::string evil = "x'); DROP TABLE Tree; --";
    // The result is the number of rows changed, one here.
    EXPECT_EQ(ExecSQLParams(conn, "UPDATE Tree SET Nome = ? WHERE ID = ?", Variant::Array({evil, root})), 1);
    EXPECT_EQ(LookupValue(conn, "SELECT Nome FROM Tree WHERE Nome = ?", Variant(evil)).AsString(), evil);
    EXPECT_TRUE(SQLHasRecords("SELECT ID FROM Tree", conn));
    EXPECT_FALSE(conn.Modified());  // plain statements leave the flag to the caller
}

TEST_F(Archive, EscapedLikeTextMatchesLiterally)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    Add(root, 2, "50%", 1);
    Add(root, 2, "500", 2);
    // Takes the pattern as it is given, so the caller decides whether the percent sign is a
    // wildcard.
    auto names = [&](const std::string &pattern) {
        auto q = NewSQLQuery(conn, "SELECT Nome FROM Tree WHERE Nome LIKE ? ORDER BY Nome", Variant(pattern));
        q->Open();
        std::vector<std::string> out;
        for (q->First(); !q->Eof(); q->Next()) out.push_back(q->FieldByName("Nome").AsString());
        return out;
    };
    // Escaped, the percent sign matches itself and "500" is left out. Unescaped, "50%" means
    // anything that starts with 50 and finds both rows.
    EXPECT_EQ(names(EscapeLikeText("50%")), std::vector<std::string>{"50%"});
    EXPECT_EQ(names("50%").size(), 2u);
}

TEST_F(Archive, MaxValuesAndPositions)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    Add(Variant::Null(), 1, "Secondo", 2);
    Add(root, 2, "Muri", 7);
    auto tree = OpenTree();
    // The highest position belongs to "Muri", a child. Restricting the search to the root's
    // children gives 7 again, while the top level alone would give 2.
    EXPECT_EQ(MaxFieldValue("Tree", conn, "Posizione"), 7);
    EXPECT_EQ(MaxFieldValue("Tree", conn, "Posizione", "WHERE ParentID = " + std::to_string(root)), 7);
    // Null and an empty Variant mean different things here: Null selects the rows without a
    // parent, and an empty Variant applies no parent filter at all.
    EXPECT_EQ(MaxChildPosition(Variant::Null(), *tree), 2);  // top level only
    EXPECT_EQ(MaxChildPosition(Variant(), *tree), 7);        // whole table
    // A parent without children gives 0, so adding one yields a valid first position.
    EXPECT_EQ(MaxChildPosition(Variant(12345), *tree), 0);
}

TEST_F(Archive, RootAndTreeNodes)
{
    auto tree = OpenTree();
    EnsureRootRecord(*tree, "Archivio");
    EnsureRootRecord(*tree, "Altro");  // not empty: nothing
    ASSERT_EQ(tree->RecordCount(), 1);
    EXPECT_EQ(tree->FieldByName("Tipo").AsInteger(), 1);
    EXPECT_EQ(tree->FieldByName("Posizione").AsInteger(), 1);
    EXPECT_TRUE(tree->FieldByName("ParentID").IsNull());
    int root = tree->FieldByName("ID").AsInteger();

    // A parent of -1 stands for the root record, as the ParentID read back below shows. The second
    // call finds the node by name and adds nothing, so the count stays at root plus one.
    int a = FindOrAddTreeNode(*tree, Variant(-1), "Muri", 2);
    int b = FindOrAddTreeNode(*tree, Variant(-1), "Muri", 2);
    EXPECT_EQ(a, b);
    EXPECT_EQ(tree->RecordCount(), 2);
    EXPECT_EQ(LookupValue(conn, "SELECT ParentID FROM Tree WHERE ID = ?", Variant(a)).AsInteger(), root);
    // "Muri" already holds position 1 under the root, so the new sibling gets 2, and the dataset
    // is left standing on the new row.
    int c = FindOrAddTreeNode(*tree, Variant(root), "Solai", 2);
    EXPECT_EQ(LookupValue(conn, "SELECT Posizione FROM Tree WHERE ID = ?", Variant(c)).AsInteger(), 2);
    EXPECT_EQ(tree->FieldByName("ID").AsInteger(), c);
    // Adding nodes through the dataset raises the modified flag, unlike the plain statements run
    // by ExecSQLParams.
    EXPECT_TRUE(conn.Modified());
}

TEST_F(Archive, FindOrAddTreeNodeNeedsARoot)
{
    auto tree = OpenTree();
    // With an empty table -1 has no root to refer to, and the call raises instead of creating a
    // node without a parent.
    EXPECT_THROW(FindOrAddTreeNode(*tree, Variant(-1), "Muri", 2), EAssertionFailed);
}

TEST_F(Archive, UniqueName)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    Add(root, 2, "Muro", 1);
    Add(root, 2, "Muro [1]", 2);
    int taken = Add(root, 2, "Parete esterna", 3);
    Add(root, 2, "Città", 4);
    // The default parent is just a marker: a value that is neither empty nor Null is replaced by
    // the real root id, while Null passes through to mean the top level.
    auto unique = [&](const std::string &name, int maxLength, int excluded = -1, const Variant &parent = Variant(1)) {
        return UniqueName(conn, parent.IsEmpty() || parent.IsNull() ? parent : Variant(root), name, "", maxLength,
                          "ParentID", excluded, "Nome", "Tree");
    };
    // The number in the given name is dropped and counting starts again: "Muro" and "Muro [1]" are
    // taken, so the result is "Muro [2]", although "Muro [3]" itself is free.
    EXPECT_EQ(unique("Muro [3]", 50), "Muro [2]");
    EXPECT_EQ(unique("muro", 50), "muro [2]");  // letter case does not make a name free
    // The suffix " [1]" takes four of the eight characters, which leaves "Pare".
    EXPECT_EQ(unique("Parete esterna", 8), "Pare [1]");
    EXPECT_EQ(unique("Parete esterna", 50, taken), "Parete esterna");  // its own row does not count
    // "Città" is five characters but six bytes in UTF-8. Seven minus the four of the suffix leaves
    // three, hence "Cit".
    EXPECT_EQ(unique("Città", 7), "Cit [1]");  // lengths count characters
    EXPECT_EQ(unique("Muro", 50, -1, Variant::Null()), "Muro");  // among top-level rows
    // The extra condition narrows the rows that count as taken. None has Tipo 3, so the name is
    // free.
    EXPECT_EQ(UniqueName(conn, Variant(root), "Muro", "Tipo = 3", 50, "ParentID", -1, "Nome", "Tree"), "Muro");
}

TEST_F(Archive, DeletingATreeNodeLeavesNoOrphans)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    int folder = Add(root, 2, "Muri", 1);
    int wall = Add(folder, 50, "Muro", 1);
    ExecSQLParams(conn, "INSERT INTO Strutture (ID, U) VALUES (?, 0.3)", Variant(wall));
    ExecSQLParams(conn, "INSERT INTO Strati (ID_Struttura, Spessore) VALUES (?, 0.2)", Variant(wall));
    auto tree = OpenTree();
    ASSERT_TRUE(tree->Locate("ID", Variant(folder)));
    // One delete on the folder has to reach three levels: the wall goes through ParentID, its
    // Strutture row through the shared ID, and the layer through ID_Struttura. The root is the one
    // Tree row left.
    tree->Delete();
    EXPECT_EQ(LookupValue(conn, "SELECT Count(*) FROM Tree").AsInteger(), 1);
    EXPECT_EQ(LookupValue(conn, "SELECT Count(*) FROM Strutture").AsInteger(), 0);
    EXPECT_EQ(LookupValue(conn, "SELECT Count(*) FROM Strati").AsInteger(), 0);
}

TEST_F(Archive, RefreshDataSetReturnsToTheKey)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    int muri = Add(root, 2, "Muri", 1);
    auto tree = OpenTree();
    ASSERT_TRUE(tree->Locate("ID", Variant(muri)));
    // This update bypasses the open dataset, which shows the new name only after it has been read
    // again.
    ExecSQLParams(conn, "UPDATE Tree SET Nome = 'Pareti' WHERE ID = ?", Variant(muri));
    RefreshDataSet(*tree, "ID");
    EXPECT_EQ(tree->FieldByName("ID").AsInteger(), muri);
    EXPECT_EQ(tree->FieldByName("Nome").AsString(), "Pareti");
    EXPECT_THROW(RefreshDataSet(*tree, "Codice"), EDatabaseError);
    // Requerying does not go back to the old record as RefreshDataSet does: it ends on the first
    // one.
    RequeryDataSet(*tree);
    EXPECT_EQ(tree->RecNo(), 1);
    tree->Close();
    RequeryDataSet(*tree);  // closed: left alone
    EXPECT_FALSE(tree->Active());
}

TEST_F(Archive, RefreshDataSetFindsATableQualifiedKey)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    int muri = Add(root, 2, "Muri", 1);
    ExecSQLParams(conn, "INSERT INTO Strutture (ID, U) VALUES (?, 0.3)", Variant(muri));
    // Both tables supply a column called ID, so the dataset may tell them apart by a table prefix.
    // The loop below looks for such a name by its dot.
    auto q = NewSQLQuery(conn, "SELECT Tree.ID, Strutture.ID, Tree.Nome FROM Tree LEFT JOIN Strutture ON Tree.ID = Strutture.ID ORDER BY Tree.ID");
    q->EnableControls();
    q->Open();
    std::string qualified;
    for (int i = 0; i < q->Fields().Count(); ++i)
        if (q->Fields()[i].FieldName().find('.') != std::string::npos) qualified = q->Fields()[i].FieldName();
    if (qualified.empty()) GTEST_SKIP() << "the join gives no table-qualified names";
    ASSERT_TRUE(q->Locate(qualified, Variant(muri)));
    // The bare key name has to be matched to the qualified field for the cursor to return to its
    // record.
    RefreshDataSet(*q, "ID");
    EXPECT_EQ(q->FieldByName(qualified).AsInteger(), muri);
}

TEST_F(Archive, ConfirmPendingEdits)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    (void)root;
    auto tree = OpenTree();
    int asked = 0;
    TConfirmAnswer answer = caYes;
    SetConfirmHandler([&](const std::string &msg) {
        ++asked;
        EXPECT_EQ(msg, "Si conferma la modifica dei dati?");
        return answer;
    });
    // Nothing is being edited, so the answer is true and the handler is not called.
    EXPECT_TRUE(ConfirmPendingEdits({tree.get()}, true));
    EXPECT_EQ(asked, 0);

    // The order matters: the refused edit comes before anything is posted, so the table still
    // holds "Archivio" when that case reads it.
    struct Case { TConfirmAnswer answer; bool ask; bool result; const char *name; int asked; } cases[] = {
        {caCancel, true, false, "Nuovo", 1},     // nothing changes, still editing
        {caNo, true, true, "Archivio", 1},       // cancelled
        {caYes, true, true, "Nuovo", 1},         // posted
        {caNo, false, true, "Nuovo", 0},         // not asked: posted
    };
    for (const Case &c : cases) {
        asked = 0;
        answer = c.answer;
        if (tree->State() == dsBrowse) tree->Edit();
        tree->FieldByName("Nome").SetAsString("Nuovo");
        EXPECT_EQ(ConfirmPendingEdits(DataSetArray({tree.get()}), c.ask), c.result);
        EXPECT_EQ(asked, c.asked);
        if (c.answer == caCancel) {
            EXPECT_EQ(tree->State(), dsEdit);
            tree->Cancel();
            continue;
        }
        EXPECT_EQ(tree->State(), dsBrowse);
        EXPECT_EQ(LookupValue(conn, "SELECT Nome FROM Tree").AsString(), c.name);
        // Puts the old name back after a post, so that setting "Nuovo" in the next case is a real
        // change.
        if (c.answer == caYes) ExecSQLParams(conn, "UPDATE Tree SET Nome = 'Archivio'"), RefreshDataSet(*tree, "ID");
    }
    // The handler refers to locals of this test and must not outlive them.
    SetConfirmHandler({});
}

TEST_F(Archive, CopyRecordFieldsAndUnchangedValues)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    Add(root, 2, "Muri", 3);
    auto source = OpenTree();
    ASSERT_TRUE(source->Locate("Nome", Variant("Muri")));
    auto target = OpenTree();
    target->Append();
    CopyRecordFields(*source, *target);
    // The source row has a parent, yet the copy has none and gets an ID of its own: without a list
    // of fields the key and the parent link are not copied.
    EXPECT_TRUE(target->FieldByName("ParentID").IsNull());
    EXPECT_NE(target->FieldByName("ID").Value(), source->FieldByName("ID").Value());
    EXPECT_EQ(target->FieldByName("Nome").AsString(), "Muri");
    EXPECT_EQ(target->FieldByName("Posizione").AsInteger(), 3);
    CopyRecordFields(*source, *target, {"ID", "nome"});
    target->Cancel();

    ASSERT_TRUE(source->Locate("Nome", Variant("Muri")));
    source->Edit();
    // Writing the value already there must not mark the record as modified, whereas a different
    // one must.
    SetFieldValueIfChanged(source->FieldByName("Nome"), Variant("Muri"));
    EXPECT_FALSE(source->Modified());
    SetFieldValueIfChanged(source->FieldByName("Nome"), Variant("Pareti"));
    EXPECT_TRUE(source->Modified());
    source->Cancel();
}

TEST_F(Archive, TableFieldListLeavesOutBlobs)
{
    // Strutture has three columns, and Immagine, the BLOB, is missing from the list.
    EXPECT_EQ(TableFieldList(conn, "Strutture"), "[Strutture].[ID], [Strutture].[U]");
}

TEST_F(Archive, WriteStreamToBlobChunks)
{
    int root = Add(Variant::Null(), 1, "Archivio", 1);
    ExecSQLParams(conn, "INSERT INTO Strutture (ID, U) VALUES (?, 0.3)", Variant(root));
    auto q = NewSQLQuery(conn, "SELECT * FROM Strutture");
    q->EnableControls();
    q->Open();
    std::vector<size_t> chunks;
    q->Recordset().OnAppendChunk = [&](int, size_t size) { chunks.push_back(size); };
    // The odd remainder is written first and full blocks of 32768 follow: 70000 = 4464 + 2 *
    // 32768. An exact multiple has no remainder chunk, and an empty stream appends nothing.
    struct Case { size_t size; std::vector<size_t> chunks; } cases[] = {
        {70000, {4464, 32768, 32768}},
        {65536, {32768, 32768}},
        {10, {10}},
        {0, {}},
    };
    for (const Case &c : cases) {
        chunks.clear();
        std::string data(c.size, '\0');
        // The pattern repeats every 251 bytes, which does not divide 32768, so swapped or repeated
        // chunks would change the content.
        for (size_t i = 0; i < c.size; ++i) data[i] = char(i * 7 % 251);
        std::istringstream in("xyz" + data);
        in.seekg(3);  // only the rest of the stream is written
        q->Edit();
        WriteStreamToBlob(in, q->FieldByName("Immagine"));
        q->Post();
        EXPECT_EQ(chunks, c.chunks) << c.size;
        Variant stored = LookupValue(conn, "SELECT Immagine FROM Strutture");
        // The previous case stored ten bytes in this same row, so Null here also shows that an
        // empty stream clears the old content.
        if (c.size == 0)
            EXPECT_TRUE(stored.IsNull());
        else
            EXPECT_EQ(stored.AsBytes(), Bytes(data.begin(), data.end())) << c.size;
    }
}

} // namespace

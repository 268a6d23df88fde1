/*
 * Checks how a master table of structures and a detail query of their layers move together when
 * one of them is opened, edited, posted, cancelled or scrolled. The two share one connection, and
 * the detail takes its :ID parameter from the master's current row through a data source, so state
 * passes both ways: a layer edit puts the structure into edit, and a structure cancel or post
 * reaches its layers. The tests compare three views of the same step: the event log, the dataset
 * fields, and the values read back from the tables by SQL.
 */
#include "DBTestLocali.h"

#include "lib/db/JetSql.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::db;

namespace {

// The layers of a structure, as the document and the archive declare them.
constexpr const char *kStrati =
    "SELECT Materiali.Nome, Materiali.Lambda, Materiali.Conduttanza, Materiali.Spessore AS SpessoreMateriale, "
    "Materiali.Densita, Materiali.Mu, Materiali.CaloreSpecifico, Materiali.ID_Retino, Materiali.Categoria, "
    "Materiali.Ventilazione, Strutture_Strati.*, Materiali_Retini.Immagine, Materiali_Retini.Tipo\r\n"
    "FROM Materiali_Retini RIGHT JOIN (Materiali INNER JOIN Strutture_Strati ON Materiali.ID = "
    "Strutture_Strati.ID_Materiale) ON Materiali_Retini.ID = Materiali.ID_Retino\r\n"
    "WHERE Strutture_Strati.ID_Struttura = :ID";

// Members are destroyed in reverse order, so the datasets and the data source go before the
// connection they point to. Keep conn declared first.
struct Structures : ::testing::Test {
    TQXConnection conn;
    TQXTable strutture;
    TDataSource dsStructs;
    TQXDataSet strati;
    std::vector<std::string> log;
    // Counts OnChanged calls in both directions, when the connection becomes modified and when the
    // flag is cleared again.
    int changed = 0;

    void SetUp() override
    {
        conn.SetConnectionString(kMemory);
        conn.Open();
        // Layer IDs run against Posizione on purpose: structure 1 holds layer 2 at position 1 and
        // layer 1 at position 2, so sorted order differs from insertion order. Structure 2 has one
        // layer and structure 3 none. Only Mattone has a row in Materiali_Retini, which leaves
        // Intonaco to exercise the outer join.
        conn.Database().ExecuteNative(
            "CREATE TABLE Strutture (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50) NOT NULL, U DOUBLE);"
            "CREATE UNIQUE INDEX StruttureNome ON Strutture (Nome);"
            "CREATE TABLE Materiali_Retini (ID INTEGER PRIMARY KEY AUTOINCREMENT, Immagine BLOB, Tipo INTEGER);"
            "CREATE TABLE Materiali (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(50), Lambda DOUBLE,"
            " Conduttanza DOUBLE, Spessore DOUBLE, Densita DOUBLE, Mu DOUBLE, CaloreSpecifico DOUBLE,"
            " ID_Retino INTEGER REFERENCES Materiali_Retini (ID), Categoria INTEGER, Ventilazione INTEGER);"
            "CREATE TABLE Strutture_Strati (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
            " ID_Struttura INTEGER REFERENCES Strutture (ID), Posizione INTEGER,"
            " ID_Materiale INTEGER REFERENCES Materiali (ID), Spessore DOUBLE);"
            "INSERT INTO Strutture VALUES (1, 'Muro', 0.5), (2, 'Solaio', 0.8), (3, 'Tetto', 0.3);"
            "INSERT INTO Materiali_Retini VALUES (1, x'0102', 5);"
            "INSERT INTO Materiali (ID, Nome, Lambda, ID_Retino) VALUES (1, 'Mattone', 0.8, 1), (2, 'Intonaco', 0.7, NULL);"
            "INSERT INTO Strutture_Strati VALUES (1, 1, 2, 1, 0.25), (2, 1, 1, 2, 0.015), (3, 2, 1, 1, 0.3);");
        conn.OnChanged = [this](TQXConnection &) { ++changed; };
        strutture.SetName("Strutture");
        strutture.SetConnection(&conn);
        strutture.SetTableName("Strutture");
        // Only the master uses a transaction of its own. Work on the layers joins it, which is why
        // OwnTransaction is expected true on strutture and false on strati.
        strutture.SetUseTransaction(true);
        dsStructs.SetDataSet(&strutture);
        strati.SetName("Strati");
        strati.SetConnection(&conn);
        strati.SetCommandText(kStrati);
        strati.SetDataSource(&dsStructs);
        strati.SetAutoMasterEdit(true);
        strati.SetPrepared(true);
        strati.SetCursorType(ctStatic);
        // The command text has no ORDER BY, so the order the tests rely on comes from here.
        strati.SetIndexFieldNames("ID_Struttura;Posizione");
    }

    // The handlers outlive the call, so the name is captured by value. Tests that care only about
    // later events call this after Open, which keeps the opening events out of the log.
    void Watch(TDataSet &ds, const std::string &name)
    {
        ds.BeforeOpen = [this, name](TDataSet &) { log.push_back(name + ".BeforeOpen"); };
        ds.AfterOpen = [this, name](TDataSet &) { log.push_back(name + ".AfterOpen"); };
        ds.BeforePost = [this, name](TDataSet &) { log.push_back(name + ".BeforePost"); };
        ds.AfterPost = [this, name](TDataSet &) { log.push_back(name + ".AfterPost"); };
        ds.BeforeCancel = [this, name](TDataSet &) { log.push_back(name + ".BeforeCancel"); };
        ds.AfterCancel = [this, name](TDataSet &) { log.push_back(name + ".AfterCancel"); };
    }
    // Reads through the connection's database instead of a dataset, so it shows what has reached
    // the tables, including uncommitted changes of the open transaction. A null result means
    // either no row or a null value, so a test for a missing row should select a column that can't
    // be null, such as ID.
    Variant Scalar(const std::string &sql, const std::vector<Variant> &p = {})
    {
        auto rs = conn.Database().Query(sql, p);
        return rs.rows.empty() ? Variant::Null() : rs.rows[0][0];
    }
};

TEST_F(Structures, OpeningADetailOpensItsMasterFirst)
{
    strati.SetAutoMasterEdit(false);  // the rule holds whatever AutoMasterEdit says
    Watch(strutture, "strutture");
    Watch(strati, "strati");
    strati.Open();
    // The master opens completely between the detail's two events. The detail is logged once, so
    // the master opening its details does not open again the one that started it.
    EXPECT_EQ(log, (V{"strati.BeforeOpen", "strutture.BeforeOpen", "strutture.AfterOpen", "strati.AfterOpen"}));
    EXPECT_TRUE(strutture.Active());
    ASSERT_EQ(strati.RecordCount(), 2);
    EXPECT_EQ(strati.FieldByName("Nome").AsString(), "Intonaco");  // Posizione 1 first
    // Intonaco has a null ID_Retino. The RIGHT JOIN keeps the layer and leaves the
    // Materiali_Retini columns null.
    EXPECT_EQ(strati.FieldByName("Tipo").IsNull(), true);
    strati.Next();
    EXPECT_EQ(strati.FieldByName("Nome").AsString(), "Mattone");
    EXPECT_EQ(strati.FieldByName("Immagine").AsBytes(), (Bytes{1, 2}));
    EXPECT_EQ(strati.Recordset().Properties()["Update Criteria"].Value().AsInteger(), 0);
    EXPECT_EQ(strati.Recordset().Properties()["Update Resync"].Value().AsInteger(), 9);

    // Opening the master opens its details before its own AfterOpen.
    strati.Close();
    strutture.Close();
    log.clear();
    strutture.Open();
    EXPECT_EQ(log, (V{"strutture.BeforeOpen", "strati.BeforeOpen", "strati.AfterOpen", "strutture.AfterOpen"}));
    EXPECT_TRUE(strati.Active());
}

TEST_F(Structures, EditingALayerOpensTheStructuresTransactionAndCancelUndoesIt)
{
    strutture.Open();
    strati.Locate("ID", 1);
    strati.Edit();
    // No call touched strutture: AutoMasterEdit carried the layer's Edit up to it, and entering
    // edit is what began the transaction.
    EXPECT_EQ(strutture.State(), dsEdit);
    EXPECT_TRUE(conn.InTransaction());
    EXPECT_TRUE(strutture.OwnTransaction());
    EXPECT_FALSE(strati.OwnTransaction());
    strati.FieldByName("Spessore").SetAsFloat(0.5);
    strati.Post();
    EXPECT_TRUE(conn.Modified());
    EXPECT_EQ(changed, 1);
    // Posting the layer writes it at once but does not commit, so the 0.5 can still be undone by
    // the structure's Cancel below.
    EXPECT_DOUBLE_EQ(Scalar("SELECT Spessore FROM Strutture_Strati WHERE ID = 1").AsFloat(), 0.5);

    // A new layer takes the structure's key and shows its material's columns.
    strati.Append();
    EXPECT_EQ(strati.FieldByName("ID_Struttura").AsInteger(), 1);
    // The key exists before the post. It has to stay the same afterwards, because newId is used
    // below to look for the row.
    EXPECT_FALSE(strati.FieldByName("ID").IsNull());
    int newId = strati.FieldByName("ID").AsInteger();
    strati.FieldByName("ID_Materiale").SetAsInteger(1);
    strati.FieldByName("Posizione").SetAsInteger(3);
    strati.FieldByName("Spessore").SetAsFloat(0.02);
    strati.Post();
    // Nome and Tipo were never assigned. They come from the joined tables through ID_Materiale 1,
    // so the row must be read again after the insert.
    EXPECT_EQ(strati.FieldByName("Nome").AsString(), "Mattone");
    EXPECT_EQ(strati.FieldByName("Tipo").AsInteger(), 5);
    EXPECT_EQ(strati.FieldByName("ID").AsInteger(), newId);
    EXPECT_EQ(strati.RecordCount(), 3);
    EXPECT_EQ(changed, 1);  // already modified

    // Moves off the appended row, which the rollback removes, to one that survives it and can be
    // found again.
    strati.Locate("ID", 2);
    strutture.Cancel();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_FALSE(strutture.OwnTransaction());
    EXPECT_TRUE(Scalar("SELECT ID FROM Strutture_Strati WHERE ID = ?", {newId}).IsNull());
    EXPECT_DOUBLE_EQ(Scalar("SELECT Spessore FROM Strutture_Strati WHERE ID = 1").AsFloat(), 0.25);
    // Both were read again and are back on the row they were on.
    EXPECT_EQ(strati.RecordCount(), 2);
    EXPECT_EQ(strati.FieldByName("ID").AsInteger(), 2);
    EXPECT_DOUBLE_EQ(strati.Lookup("ID", 1, "Spessore").AsFloat(), 0.25);
    EXPECT_EQ(strutture.FieldByName("ID").AsInteger(), 1);
    // A rollback does not clear the modified flag.
    EXPECT_TRUE(conn.Modified());
}

TEST_F(Structures, DeletingALayerRunsInsideTheStructuresTransaction)
{
    strutture.Open();
    // Needs no Edit first. The current row is layer 2, the first by Posizione, and deleting it
    // also puts the master into edit, so the delete can be rolled back.
    strati.Delete();
    EXPECT_EQ(strutture.State(), dsEdit);
    EXPECT_EQ(strati.RecordCount(), 1);
    EXPECT_TRUE(conn.Modified());
    strutture.Cancel();
    EXPECT_EQ(strati.RecordCount(), 2);
    EXPECT_EQ(Scalar("SELECT count(*) FROM Strutture_Strati").AsInteger(), 3);
}

TEST_F(Structures, PostingTheStructurePostsItsPendingLayerFirst)
{
    strutture.Open();
    Watch(strutture, "strutture");
    Watch(strati, "strati");
    strati.Edit();
    strati.FieldByName("Spessore").SetAsFloat(0.4);
    // strutture accepts this without its own Edit because editing the layer has already put it
    // into dsEdit.
    strutture.FieldByName("U").SetAsFloat(0.45);
    strutture.Post();
    // The layer has to be written before the structure's post ends, since that post commits the
    // transaction both belong to.
    EXPECT_EQ(log, (V{"strati.BeforePost", "strati.AfterPost", "strutture.BeforePost", "strutture.AfterPost"}));
    EXPECT_EQ(strati.State(), dsBrowse);
    EXPECT_FALSE(conn.InTransaction());  // committed
    EXPECT_DOUBLE_EQ(Scalar("SELECT Spessore FROM Strutture_Strati WHERE ID = 2").AsFloat(), 0.4);
    EXPECT_DOUBLE_EQ(Scalar("SELECT U FROM Strutture WHERE ID = 1").AsFloat(), 0.45);
}

TEST_F(Structures, CancellingTheStructureDiscardsTheLayerInsteadOfPostingIt)
{
    strutture.Open();
    Watch(strutture, "strutture");
    Watch(strati, "strati");
    strati.Edit();
    strati.FieldByName("Spessore").SetAsFloat(9);
    strutture.Cancel();
    // The layer's cancel runs inside the structure's, and no post event appears. As nothing was
    // written, the connection stays unmodified, unlike after a layer that was posted and then
    // rolled back.
    EXPECT_EQ(log, (V{"strutture.BeforeCancel", "strati.BeforeCancel", "strati.AfterCancel", "strutture.AfterCancel"}));
    EXPECT_EQ(strati.State(), dsBrowse);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Spessore FROM Strutture_Strati WHERE ID = 2").AsFloat(), 0.015);
    EXPECT_FALSE(conn.Modified());
}

TEST_F(Structures, ADuplicateIsAnADOErrorAndLeavesModifiedAlone)
{
    strutture.Open();
    int handled = 0;
    // The handler leaves the action argument alone, so the exception still reaches the catch
    // below. A failed ASSERT here would leave only the handler, not the test.
    strutture.OnPostError = [&](TDataSet &, EDatabaseError &e, TDataAction &) {
        auto *ado = dynamic_cast<EADOError *>(&e);
        ASSERT_NE(ado, nullptr);  // the handler sees the converted error
        EXPECT_EQ(ado->NativeError, 3022);
        ++handled;
    };
    strutture.Edit();
    // Structure 2 already has this name, so the unique index StruttureNome rejects the update.
    strutture.FieldByName("Nome").SetAsString("Solaio");
    try {
        strutture.Post();
        FAIL();
    } catch (const EADOError &e) {
        EXPECT_EQ(e.NativeError, JetDuplicateKey);
        ASSERT_FALSE(conn.Errors().empty());
        EXPECT_EQ(std::string(e.what()), conn.Errors()[0].message);
    }
    EXPECT_EQ(handled, 1);
    EXPECT_FALSE(conn.Modified());
    EXPECT_EQ(changed, 0);

    // The failed post left the dataset in edit, so the name can be corrected and posted without
    // calling Edit again.
    strutture.FieldByName("Nome").SetAsString("Muro portante");
    strutture.Post();
    EXPECT_TRUE(conn.Modified());
    EXPECT_EQ(changed, 1);
    // Only a change of the flag is reported: setting true over true keeps the count at 1, and
    // going to false makes it 2.
    conn.SetModified(true);
    EXPECT_EQ(changed, 1);
    conn.SetModified(false);
    EXPECT_EQ(changed, 2);
}

TEST_F(Structures, AFailureWithoutProviderErrorIsAPlainDatabaseError)
{
    TQXQuery q;
    q.SetConnection(&conn);
    q.SetSQL("SELECT Nome FROM Strutture");  // no key to find the row by
    q.Open();
    q.Edit();
    q.FieldByName("Nome").SetAsString("x");
    try {
        q.Post();
        FAIL();
    } catch (const EADOError &) {
        FAIL() << "no provider error was reported";
    } catch (const EDatabaseError &e) {
        EXPECT_NE(std::string(e.what()).find("Strutture"), std::string::npos);
    }
    EXPECT_FALSE(conn.Modified());
    // The row is still being edited after the failed post, so the pending change is dropped before
    // q goes out of scope.
    q.Cancel();
}

TEST_F(Structures, APostInsideAnOpenTransactionNeitherBeginsNorCommits)
{
    strutture.Open();
    EXPECT_EQ(conn.BeginTrans(), 1);
    strutture.Edit();
    // UseTransaction is on, but a transaction is already open, so the table does not take
    // ownership. Its Post therefore leaves the level at 1, and the caller's rollback brings U back
    // from 1.25 to 0.5.
    EXPECT_FALSE(strutture.OwnTransaction());
    strutture.FieldByName("U").SetAsFloat(1.25);
    strutture.Post();
    EXPECT_TRUE(conn.InTransaction());
    EXPECT_EQ(conn.Database().TransactionLevel(), 1);
    conn.RollbackTrans();
    EXPECT_DOUBLE_EQ(Scalar("SELECT U FROM Strutture WHERE ID = 1").AsFloat(), 0.5);
}

TEST_F(Structures, ADetailWithoutIDIsRequeriedButNotRepositioned)
{
    TQXDataSet noId;
    noId.SetConnection(&conn);
    // Leaves out the ID column, by which a row is found again after a requery. strati selects it
    // through Strutture_Strati.*, so the two details differ in just the point under test.
    noId.SetCommandText("SELECT ID_Struttura, Posizione, Spessore FROM Strutture_Strati WHERE ID_Struttura = :ID ORDER BY Posizione");
    noId.SetDataSource(&dsStructs);
    strutture.Open();
    ASSERT_TRUE(noId.Active());  // opened with its master
    noId.Last();
    strati.Last();
    EXPECT_EQ(noId.RecNo(), 2);
    strutture.Edit();
    strutture.Cancel();
    // Both details stood on row 2 when the cancel read them again. Without an ID this one stays on
    // the first row, while strati returns to its second.
    EXPECT_EQ(noId.RecNo(), 1);
    EXPECT_EQ(strati.RecNo(), 2);
}

TEST_F(Structures, ADetailIsNotRequeriedWhenItsMasterKeepsTheKey)
{
    TQXQuery master;
    master.SetConnection(&conn);
    // Gives the rows (1,1), (1,2) and (2,1) as ID and Posizione. The alias supplies the detail's
    // :ID, and its value repeats on the first Next and changes on the second.
    master.SetSQL("SELECT ID_Struttura AS ID, Posizione FROM Strutture_Strati ORDER BY ID_Struttura, Posizione");
    TDataSource src;
    src.SetDataSet(&master);
    TQXDataSet detail;
    detail.SetConnection(&conn);
    detail.SetCommandText("SELECT * FROM Strutture_Strati WHERE ID_Struttura = :ID ORDER BY Posizione");
    detail.SetDataSource(&src);
    master.Open();
    ASSERT_EQ(detail.RecordCount(), 2);
    detail.Last();
    int scrolls = 0;
    // Attached after Last, so that only scrolls caused by the master are counted.
    detail.AfterScroll = [&](TDataSet &) { ++scrolls; };
    master.Next();  // same structure
    EXPECT_EQ(detail.RecNo(), 2);
    EXPECT_EQ(scrolls, 0);
    master.Next();  // the next structure
    EXPECT_EQ(detail.RecNo(), 1);
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(scrolls, 1);
}

TEST_F(Structures, ALayerForAStructureListWithoutRowsInsertsTheStructure)
{
    strutture.SetFilter("ID = 99");
    strutture.SetFiltered(true);
    strutture.Open();
    ASSERT_TRUE(strutture.IsEmpty());
    strati.Append();
    // With no current structure to edit, the layer's Append starts a new one instead, and its
    // generated key is available at once for the layer to copy.
    EXPECT_EQ(strutture.State(), dsInsert);
    EXPECT_TRUE(conn.InTransaction());
    int structId = strutture.FieldByName("ID").AsInteger();
    EXPECT_EQ(strati.FieldByName("ID_Struttura").AsInteger(), structId);
    strati.FieldByName("ID_Materiale").SetAsInteger(2);
    strati.FieldByName("Spessore").SetAsFloat(0.01);
    strati.Post();  // before its structure: the key is checked at the commit
    // Nome is NOT NULL, so it must be set before the structure is posted. That post also commits,
    // and by then the key the layer refers to exists.
    strutture.FieldByName("Nome").SetAsString("Nuova");
    strutture.Post();
    EXPECT_FALSE(conn.InTransaction());
    EXPECT_EQ(Scalar("SELECT count(*) FROM Strutture_Strati WHERE ID_Struttura = ?", {structId}).AsInteger(), 1);
    EXPECT_EQ(Scalar("SELECT Nome FROM Strutture WHERE ID = ?", {structId}).AsString(), "Nuova");
}

TEST_F(Structures, BlobChunksGoStraightToTheRowWithoutMarkingTheDocument)
{
    TQXTable retini;
    retini.SetConnection(&conn);
    retini.SetTableName("Materiali_Retini");
    retini.Open();
    std::vector<size_t> sizes;
    retini.Recordset().OnAppendChunk = [&](int, size_t n) { sizes.push_back(n); };
    retini.Edit();
    // FieldNo counts from 1, while the recordset's Fields counts from 0.
    int ordinal = retini.FieldByName("Immagine").FieldNo() - 1;
    for (size_t n : {size_t(4464), size_t(32768), size_t(32768)})
        retini.Recordset().Fields(ordinal).AppendChunk(Bytes(n, 7));
    retini.Recordset().Update();
    // The chunks went through the recordset, past the dataset's own field, so the row is read
    // again before the field is checked.
    retini.Resync();
    EXPECT_EQ(sizes, (std::vector<size_t>{4464, 32768, 32768}));
    // 4464 + 32768 + 32768 = 70000. The two bytes stored by SetUp are not in the total, so the
    // first chunk replaces the old value and later ones extend it.
    EXPECT_EQ(Scalar("SELECT Len(Immagine) FROM Materiali_Retini WHERE ID = 1").AsInteger(), 70000);
    EXPECT_EQ(retini.FieldByName("Immagine").AsBytes().size(), 70000u);
    EXPECT_FALSE(conn.Modified());
    retini.Post();  // the post itself is a write of the document
    EXPECT_TRUE(conn.Modified());
}

} // namespace

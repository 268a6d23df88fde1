/*
 * Checks the program archive: what it is given on opening, the defaults of new rows, the
 * recalculation that follows an edit, the restructuring of older files, and the copying of records
 * between two archives. The tests mostly fill tables through plain SQL, requery the dataset
 * involved, act through that dataset or a copy function, and then read the stored result back with
 * SQL. One fixture builds private database files and holds the insert helpers; a second one
 * derives from it and keeps a source and a destination archive open for the copy tests. Rows
 * written by SQL bypass the datasets, so a Requery has to come before a Locate.
 */
#include "DocsTestSupport.h"

#include "framework/KelvoUtils.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

// Values for one test material, meant for designated initializers, which must follow the
// declaration order here. Callers set either lambda or conduttanza and leave the other null; that
// choice decides how a layer's resistance is found. The remaining members are fillers that make
// the row complete, and equal fillers let two materials with the same nome and lambda count as
// equal in the copy tests.
struct Material {
    std::string nome;
    Variant lambda = Variant::Null(), conduttanza = Variant::Null(), spessore = Variant::Null();
    Variant densita = Variant(1800.0), mu = Variant(10.0), calore = Variant(1000.0), categoria = Variant(13);
    Variant retino = Variant::Null();
};

// Helpers shared by the tests of this file. They are static and take the archive as an argument,
// so the same helper can fill a source and a destination within one test.
class ArchiveKelvoTest : public DocsFolder {
protected:
    // A private program archive with the tables of data/ and none of the
    // starting catalogue: these cases are about what an archive gets or keeps.
    std::string ArchiveFile(const std::string &name)
    {
        // The name becomes a file in the test's own folder, so two archives in one test need
        // different names, as the copy fixture does.
        const std::string path = dir + "/" + name;
        MakeDatabase(path, FileBytes(std::string(KELVO_SOURCE_DIR) + "/data/Edificio.sql"));
        return path;
    }

    // Runs one statement and returns the last inserted row ID of the connection. The result means
    // something only after an INSERT; the parameters fill the question marks in order.
    static int64_t Exec(TArchiveKelvo &a, const std::string &sql, const std::vector<Variant> &params = {})
    {
        a.Connection.Execute(sql, params);
        return a.Connection.Database().LastInsertRowId();
    }
    // Returns a single looked-up value. Without parameters an empty Variant is handed on instead
    // of an empty array.
    static Variant Value(TArchiveKelvo &a, const std::string &sql, const std::vector<Variant> &params = {})
    {
        return db::LookupValue(a.Connection, sql, params.empty() ? Variant() : Variant::Array(params));
    }
    // Counts all rows of the table, so roots and folders are included: a table holding only its
    // root gives 1.
    static int Count(TArchiveKelvo &a, const std::string &table)
    {
        return Value(a, "SELECT Count(*) FROM " + table).AsInteger();
    }
    // Gives the ID of the root row, the one with Tipo 1. This suits tables with a single root;
    // Strutture has three, so tests that need one of those also select by TipoArchivio.
    static Variant Root(TArchiveKelvo &a, const std::string &table)
    {
        return Value(a, "SELECT ID FROM " + table + " WHERE Tipo = 1");
    }
    // Inserts a folder, which is a row of the same table with Tipo 2, and returns its ID for use
    // as the parent of further rows. Positions are not worked out here: the caller keeps them
    // distinct among siblings where the order matters.
    static int AddFolder(TArchiveKelvo &a, const Variant &parent, const std::string &name, int position = 1)
    {
        return int(Exec(a, "INSERT INTO Materiali (ParentID, Posizione, Tipo, Nome) VALUES (?, ?, 2, ?)",
                        {parent, Variant(position), Variant(name)}));
    }
    // Inserts a material row, Tipo 49, directly into the table, so neither the dataset's defaults
    // nor its checks on posting take part. Null members of the struct are stored as NULL.
    static int AddMaterial(TArchiveKelvo &a, const Variant &parent, const Material &m, int position = 1)
    {
        return int(Exec(a,
                        "INSERT INTO Materiali (ParentID, Posizione, Tipo, Nome, Lambda, Conduttanza, Spessore, "
                        "Densita, Mu, CaloreSpecifico, Categoria, ID_Retino) VALUES (?, ?, 49, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?)",
                        {parent, Variant(position), Variant(m.nome), m.lambda, m.conduttanza, m.spessore, m.densita,
                         m.mu, m.calore, m.categoria, m.retino}));
    }
    // Inserts a structure, Tipo 50, with U 9 and Spessore 0. Neither fits the layers the tests
    // add, so a later change shows that a recalculation ran, and a U still at 9 shows that it was
    // left alone. TipoArchivio is fixed at 1, whatever folder the parent is.
    static int AddStructure(TArchiveKelvo &a, const Variant &parent, const std::string &name, int tipologia,
                            bool produttore = false, int position = 1)
    {
        return int(Exec(a,
                        "INSERT INTO Strutture (ParentID, Posizione, Tipo, Nome, TipoArchivio, Tipologia, U, "
                        "Spessore, Dati_Produttore, Fittizia) VALUES (?, ?, 50, ?, 1, ?, 9, 0, ?, 0)",
                        {parent, Variant(position), Variant(name), Variant(tipologia), Variant(produttore)}));
    }
    // Adds a layer by SQL, which leaves the structure's own U and Spessore as they were until
    // something recalculates them.
    static void AddLayer(TArchiveKelvo &a, int structure, int position, int material, const Variant &spessore)
    {
        Exec(a, "INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, ?, ?, ?)",
             {Variant(structure), Variant(position), Variant(material), spessore});
    }
    // Shows the structures of that archive kind with the one of that ID current.
    static void ShowStructure(TArchiveKelvo &a, int tipoArchivio, int id)
    {
        // The kind is the first parameter of the Strutture query, so it has to be set before the
        // requery; otherwise the wanted row may not be in the result and Locate fails. A failed
        // ASSERT here leaves only this helper, and the calling test goes on.
        a.Strutture.Parameters()[0].SetValue(Variant(tipoArchivio));
        a.Strutture.Requery();
        ASSERT_TRUE(a.Strutture.Locate("ID", Variant(id)));
    }
};

TEST_F(ArchiveKelvoTest, AnEmptyArchiveGetsItsRootsAndTheThreeStructureRoots)
{
    // The file has tables but no rows, so what is found after Open was put there by Open itself.
    TArchiveKelvo a(false);
    a.Open(ArchiveFile("Edificio.mdb"));
    // Pairs of table name and root name. They differ for several tables, for example
    // ProfiliDiagnosi, whose root is called "Profili di temperatura".
    const std::pair<const char *, const char *> roots[] = {
        {"Materiali", "Materiali"},
        {"Finestre", "Finestre"},
        {"PontiTermici", "Ponti Termici"},
        {"GeneratoriTermici", "Generatori termici"},
        {"Accumuli", "Accumuli"},
        {"GeneratoriElettrici", "Generatori elettrici"},
        {"Testi", "Testi"},
        {"Tubazioni", "Tubazioni"},
        {"Combustibili", "Combustibili"},
        {"Profili", "Profili"},
        {"ProfiliDiagnosi", "Profili di temperatura"},
        {"Vetrate", "Vetrate"},
        {"Contabilizzazione_CorpiScaldanti", "Corpi scaldanti"},
        {"Contabilizzazione_Componenti", "Componenti vari"},
        {"Contabilizzazione_Valvole", "Valvole"},
    };
    for (const auto &[table, name] : roots) {
        SCOPED_TRACE(table);
        // A count of 1 proves that the root is there and that nothing else was added along with
        // it.
        EXPECT_EQ(Count(a, table), 1);
        EXPECT_EQ(Value(a, std::string("SELECT Nome FROM ") + table + " WHERE Tipo = 1").AsString(), name);
    }
    // Strutture is checked apart because it gets three roots, one for each archive kind.
    // TipoArchivio counts from 1 and Posizione from 0, so "Porte", the third, has kind 3 and
    // position 2.
    const db::ResultSet s = a.Connection.Query("SELECT Nome, Tipo, TipoArchivio, Posizione FROM Strutture ORDER BY ID");
    // Fatal on purpose: the loop below indexes three rows and would read past the end of a shorter
    // result.
    ASSERT_EQ(s.rows.size(), 3u);
    const char *names[] = {"Strutture verticali", "Strutture orizzontali", "Porte"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.rows[size_t(i)][0].AsString(), names[i]);
        EXPECT_EQ(s.rows[size_t(i)][1].AsInteger(), 1);
        EXPECT_EQ(s.rows[size_t(i)][2].AsInteger(), i + 1);
        EXPECT_EQ(s.rows[size_t(i)][3].AsInteger(), i);
    }

    // Opening again adds nothing.
    a.Open(a.FileName());
    EXPECT_EQ(Count(a, "Strutture"), 3);
    EXPECT_EQ(Count(a, "Materiali"), 1);
}

TEST_F(ArchiveKelvoTest, NewRowsGetTheirDefaults)
{
    TArchiveKelvo a(false);
    a.Open(ArchiveFile("Edificio.mdb"));
    // Defaults are set as soon as the row is appended, so they can be read before any Post. Cancel
    // then drops the row, and the table stays as it was.
    a.Materiali.Append();
    EXPECT_EQ(a.Materiali.FieldByName("Categoria").AsInteger(), 13);
    a.Materiali.Cancel();

    a.Vetrate.Append();
    EXPECT_DOUBLE_EQ(a.Vetrate.FieldByName("Emissivita2").AsFloat(), 0.837);
    EXPECT_EQ(a.Vetrate.FieldByName("Concentrazione1").AsInteger(), 90);
    EXPECT_DOUBLE_EQ(a.Vetrate.FieldByName("k3").AsFloat(), 0.85);
    a.Vetrate.Cancel();

    a.GeneratoriTermici.Append();
    EXPECT_EQ(a.GeneratoriTermici.FieldByName("TipoSistema").AsInteger(), 1);
    EXPECT_FALSE(a.GeneratoriTermici.FieldByName("etagF2").AsBoolean());
    EXPECT_DOUBLE_EQ(a.GeneratoriTermici.FieldByName("pdcTOL").AsFloat(), -20);
    EXPECT_EQ(a.GeneratoriTermici.FieldByName("cgN").AsInteger(), 1);
    a.GeneratoriTermici.Cancel();

    a.GeneratoriElettrici.Append();
    EXPECT_DOUBLE_EQ(a.GeneratoriElettrici.FieldByName("EfficienzaSistema").AsFloat(), 0.7);
    a.GeneratoriElettrici.Cancel();

    TArchiveDatiClimatici c(false);
    // The climate archive is copied into the test folder first, so the file under app is not the
    // one being opened.
    dfs::copy_file(app + "/DatiClimatici.mdb", dir + "/DatiClimatici.mdb");
    c.Open(dir + "/DatiClimatici.mdb");
    c.Comuni.Append();
    // The field must hold text already, not null, in a row nobody has filled in.
    EXPECT_TRUE(c.Comuni.FieldByName("Provincia").Value().IsText());
    // The text is read as packed digits: 45 degrees, 30 minutes, 15 seconds and 50 hundredths. The
    // stored number is decimal degrees, 45 + (30 + 15.5 / 60) / 60, about 45.5043, while the
    // display text turns it back into degrees, minutes and seconds with the hundredths after the
    // seconds mark.
    c.Comuni.FieldByName("Latitudine").SetText("45301550");
    EXPECT_NEAR(c.Comuni.FieldByName("Latitudine").AsFloat(), 45 + (30 + 15.5 / 60) / 60, 1e-12);
    EXPECT_EQ(c.Comuni.FieldByName("Latitudine").DisplayText(), "45°30´15\".50");
    c.Comuni.Cancel();
}

TEST_F(ArchiveKelvoTest, LayersShowTheirResistanceAndRefuseNegativeThickness)
{
    TArchiveKelvo a(false);
    a.Open(ArchiveFile("Edificio.mdb"));
    const Variant root = Root(a, "Materiali");
    // Three materials for the three ways a resistance can come out: from a conductivity, from a
    // conductance, and from a conductivity of zero, which cannot be divided by.
    const int lambda = AddMaterial(a, root, {.nome = "Laterizio", .lambda = Variant(0.5)});
    const int conduttanza = AddMaterial(a, root, {.nome = "Intercapedine", .conduttanza = Variant(2.0)});
    const int zero = AddMaterial(a, root, {.nome = "Vuoto", .lambda = Variant(0.0)});
    // The parent ID 1 stands for the first structure root, the vertical one, which Open has just
    // inserted into an empty table.
    const int s = AddStructure(a, Variant(1), "Muro", 0);
    AddLayer(a, s, 1, lambda, Variant(30.0));
    AddLayer(a, s, 2, conduttanza, Variant(5.0));
    AddLayer(a, s, 3, zero, Variant(2.0));
    AddLayer(a, s, 4, lambda, Variant(0.0));
    ShowStructure(a, 1, s);

    // Thickness is in centimetres and lambda is per metre, so the first layer gives 30 / 100 / 0.5
    // = 0.600. The second uses its conductance, 1 / 2 = 0.500, and its 5 cm play no part. A lambda
    // of zero shows dashes instead of a number, while a thickness of zero is a valid resistance of
    // 0.000. The decimal sign is a comma.
    const char *expected[] = {"0,600", "0,500", "---", "0,000"};
    ASSERT_EQ(a.Strati.RecordCount(), 4);
    a.Strati.First();
    for (const char *text : expected) {
        EXPECT_EQ(a.Strati.FieldByName("R").DisplayText(), text);
        a.Strati.Next();
    }

    a.Strati.First();
    a.Strati.Edit();
    a.Strati.FieldByName("Spessore").SetAsFloat(-1);
    // Caught by hand instead of with EXPECT_THROW because the message itself is checked too.
    try {
        a.Strati.Post();
        FAIL() << "a negative thickness was posted";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Spessore negativo non ammesso");
    }
    // The refused Post leaves the row in edit state, so the field can be corrected and posted
    // again without another Edit.
    a.Strati.FieldByName("Spessore").SetAsFloat(12.34567);
    a.Strati.Post();
    // Read from the table, not from the dataset, to see what was stored: 12.34567 is rounded to
    // three decimals, 12.346.
    EXPECT_DOUBLE_EQ(Value(a, "SELECT Spessore FROM Strutture_Strati WHERE ID_Struttura = ? AND Posizione = 1",
                           {Variant(s)})
                         .AsFloat(),
                     12.346);
}

TEST_F(ArchiveKelvoTest, EditingAMaterialRecalculatesItsStructures)
{
    TArchiveKelvo a(false);
    a.Open(ArchiveFile("Edificio.mdb"));
    const Variant root = Root(a, "Materiali");
    const int brick = AddMaterial(a, root, {.nome = "Laterizio", .lambda = Variant(0.5), .spessore = Variant(10.0)});
    const int gap = AddMaterial(a, root, {.nome = "Camera", .conduttanza = Variant(2.0), .spessore = Variant(5.0)});
    const int wall = AddStructure(a, Variant(1), "Muro", 0);
    // The twin of the first wall, with the same layers but marked as having the manufacturer's
    // data. It shows which results a recalculation may overwrite.
    const int own = AddStructure(a, Variant(1), "Muro certificato", 0, true, 2);
    for (int st : {wall, own}) {
        AddLayer(a, st, 1, brick, Variant(30.0));
        AddLayer(a, st, 2, gap, Variant(5.0));
    }
    // Both lambdas read the table by SQL, so they see what the recalculation wrote and not a value
    // held by a dataset.
    auto U = [&](int id) { return Value(a, "SELECT U FROM Strutture WHERE ID = ?", {Variant(id)}).AsFloat(); };
    auto Spessore = [&](int id) {
        return Value(a, "SELECT Spessore FROM Strutture WHERE ID = ?", {Variant(id)}).AsFloat();
    };

    a.Materiali.Requery();
    // A conductivity material: its layers keep their own thickness.
    ASSERT_TRUE(a.Materiali.Locate("ID", Variant(brick)));
    // Changes the lambda and the catalogue thickness in one edit. The new lambda must reach the
    // structures, whereas the 12 cm must not reach the layers, which stay at 30.
    a.Materiali.Edit();
    a.Materiali.FieldByName("Lambda").SetAsFloat(1.0);
    a.Materiali.FieldByName("Spessore").SetAsFloat(12.0);
    a.Materiali.Post();
    EXPECT_EQ(Value(a, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Materiale = ? AND Spessore = 30",
                    {Variant(brick)})
                  .AsInteger(),
              2);
    // The layers give 30 / 100 / 1.0 = 0.30 and 1 / 2.0 = 0.5; 0.13 and 0.04 are the surface
    // resistances of a vertical wall. The sum is 0.97, so U is about 1.031.
    EXPECT_NEAR(U(wall), 1 / (0.13 + 0.30 + 0.5 + 0.04), 1e-9);
    EXPECT_DOUBLE_EQ(Spessore(wall), 35);
    EXPECT_DOUBLE_EQ(U(own), 9);  // the manufacturer's value stays
    // Only U is protected by the manufacturer's mark: the total thickness is still brought up to
    // date, from 0 to 30 + 5 = 35.
    EXPECT_DOUBLE_EQ(Spessore(own), 35);

    // A conductance material hands its thickness to its layers.
    ASSERT_TRUE(a.Materiali.Locate("ID", Variant(gap)));
    a.Materiali.Edit();
    a.Materiali.FieldByName("Spessore").SetAsFloat(8.0);
    a.Materiali.Post();
    // Both structures contain the gap, so two layers change from 5 to 8, that of the
    // manufacturer's structure included.
    EXPECT_EQ(Value(a, "SELECT Count(*) FROM Strutture_Strati WHERE ID_Materiale = ? AND Spessore = 8",
                    {Variant(gap)})
                  .AsInteger(),
              2);
    // The total follows the layer at once: 30 + 8 = 38.
    EXPECT_DOUBLE_EQ(Spessore(wall), 38);
    // Posting a material also updates layers and structures; a transaction still open here would
    // leave that work uncommitted.
    EXPECT_FALSE(a.Connection.InTransaction());
}

TEST_F(ArchiveKelvoTest, FolderUsageCoversNestedFoldersAndTheRootIsNotDeleted)
{
    TArchiveKelvo a(false);
    a.Open(ArchiveFile("Edificio.mdb"));
    const Variant root = Root(a, "Materiali");
    // The brick lies two folders deep and is the only material in a layer. Its use must therefore
    // be seen from the outer folder through the inner one, while the empty sibling folder stays
    // unused.
    const int outer = AddFolder(a, root, "Murature");
    const int inner = AddFolder(a, Variant(outer), "Laterizi");
    const int unused = AddFolder(a, root, "Vuota", 2);
    const int brick = AddMaterial(a, Variant(inner), {.nome = "Laterizio", .lambda = Variant(0.5)});
    const int wall = AddStructure(a, Variant(1), "Muro", 0);
    AddLayer(a, wall, 1, brick, Variant(30.0));
    a.Materiali.Requery();

    const std::pair<int, bool> cases[] = {{outer, true}, {inner, true}, {unused, false}, {brick, true}};
    for (const auto &[id, used] : cases) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(a.Materiali.Locate("ID", Variant(id)));
        // The check takes the dataset and answers for its current row, which is why each case is
        // located first.
        EXPECT_EQ(TArchiveKelvo::IsMaterialUsed(a.Materiali), used);
    }
    ASSERT_TRUE(a.Materiali.Locate("ID", root));
    // The root counts as used, since the brick is somewhere below it, and deleting it is refused
    // with a warning.
    EXPECT_TRUE(TArchiveKelvo::IsMaterialUsed(a.Materiali));
    EXPECT_THROW(a.Materiali.Delete(), EWarning);
    // The root, three folders and one material make five rows, so the refused Delete removed
    // nothing. It must not leave a transaction open either, or the next Delete would start inside
    // it.
    EXPECT_EQ(Count(a, "Materiali"), 5);
    EXPECT_FALSE(a.Connection.InTransaction());

    // Deleting the used material recalculates the structure without it.
    ASSERT_TRUE(a.Materiali.Locate("ID", Variant(brick)));
    a.Materiali.Delete();
    EXPECT_FALSE(a.Connection.InTransaction());
    EXPECT_EQ(Count(a, "Materiali"), 4);
}

TEST_F(ArchiveKelvoTest, MigrationRunsTheStepsOfTheOldVersion)
{
    // Builds a cut-down archive of version 1.minor. It has just the tables and columns the checked
    // steps work on, with one row per effect: an element whose parent 77 does not exist, a glazing
    // without emissivity, a fuel without type and three materials with different Tipologia. Each
    // version gets its own folder because the file name is the same.
    auto oldArchive = [&](int minor) {
        const std::string path = dir + "/old" + std::to_string(minor) + "/Edificio.mdb";
        dfs::create_directories(dfs::path(path).parent_path());
        MakeDatabase(path,
                     "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                     "INSERT INTO _Versione VALUES (1, " +
                         std::to_string(minor) +
                         ");"
                         "CREATE TABLE Accumuli (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, "
                         "Tipo INTEGER, Nome TEXT(50));"
                         "INSERT INTO Accumuli VALUES (1, NULL, 1, 1, 'Accumuli');"
                         "INSERT INTO Accumuli VALUES (2, 1, 1, 5, 'Buono');"
                         "INSERT INTO Accumuli VALUES (3, 77, 1, 5, 'Orfano');"
                         "CREATE TABLE Vetrate (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, "
                         "Tipo INTEGER, Nome TEXT(50), TipoVetrata INTEGER, Emissivita DOUBLE, SpessoreVetro DOUBLE);"
                         "INSERT INTO Vetrate VALUES (1, NULL, 1, 1, 'Vetrate', NULL, NULL, NULL);"
                         "INSERT INTO Vetrate VALUES (2, 1, 1, 5, 'Doppio', 1, NULL, 6);"
                         "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, "
                         "Tipo INTEGER, Nome TEXT(50), Tipologia INTEGER);"
                         "INSERT INTO Combustibili VALUES (1, NULL, 1, 1, 'Combustibili', NULL);"
                         "INSERT INTO Combustibili VALUES (2, 1, 1, 61, 'Metano di rete', NULL);"
                         "CREATE TABLE Materiali (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, "
                         "Tipo INTEGER, Nome TEXT(50), Tipologia INTEGER, Lambda DOUBLE);"
                         "INSERT INTO Materiali VALUES (1, NULL, 1, 1, 'Materiali', NULL, NULL);"
                         "INSERT INTO Materiali VALUES (2, 1, 1, 49, 'Mattone', 1, 0.7);"
                         "INSERT INTO Materiali VALUES (3, 1, 2, 49, 'Lana', 2, 0.04);"
                         "INSERT INTO Materiali VALUES (4, 1, 3, 49, 'Altro', 0, 1);");
        return path;
    };
    // What differs between the two starting versions. A step older than the file's version must
    // not run again, so for minor 4 the orphan stays and the other values remain null.
    struct Case {
        int minor;
        bool orphanGone;
        Variant emissivita, spessoreVetro1, tipologia;
    };
    const Case cases[] = {
        {0, true, Variant(0.837), Variant(6.0), Variant(1)},
        {4, false, Variant::Null(), Variant::Null(), Variant::Null()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.minor);
        const std::string path = oldArchive(c.minor);
        // Works on the file by path, with no archive object open on it.
        TArchiveKelvo::ClassRef().Restructure(path);
        EXPECT_EQ(QueryDb(path, "SELECT Count(*) FROM Accumuli WHERE ID = 3").rows[0][0].AsInteger(),
                  c.orphanGone ? 0 : 1);
        // The element with a valid parent must survive in both cases; otherwise a step that
        // emptied the table would also pass as removing orphans.
        EXPECT_EQ(QueryDb(path, "SELECT Count(*) FROM Accumuli WHERE ID = 2").rows[0][0].AsInteger(), 1);
        // From version 1.0 the missing emissivity becomes 0.837 and the old SpessoreVetro of 6
        // moves to SpessoreVetro1. From 1.4 the new column exists as well but is empty.
        const auto glass = QueryDb(path, "SELECT Emissivita, SpessoreVetro1 FROM Vetrate WHERE ID = 2").rows[0];
        EXPECT_EQ(glass[0], c.emissivita);
        EXPECT_EQ(glass[1], c.spessoreVetro1);
        EXPECT_EQ(QueryDb(path, "SELECT Tipologia FROM Combustibili WHERE ID = 2").rows[0][0], c.tipologia);
        // The categories are expected for both versions, so this step also runs on a file at 1.4.
        // Tipologia 1 becomes category 7, 2 becomes 6, and 0 falls to 13, the same category a new
        // material gets.
        const auto cats = QueryDb(path, "SELECT Categoria FROM Materiali WHERE ID > 1 ORDER BY ID").rows;
        ASSERT_EQ(cats.size(), 3u);
        EXPECT_EQ(cats[0][0].AsInteger(), 7);
        EXPECT_EQ(cats[1][0].AsInteger(), 6);
        EXPECT_EQ(cats[2][0].AsInteger(), 13);
    }
}

TEST_F(ArchiveKelvoTest, AnArchiveBeforeTheHeatAccountingColumnsKeepsItsItemsAndValvePositions)
{
    const std::string path = dir + "/old18/Edificio.mdb";
    dfs::create_directories(dfs::path(path).parent_path());
    // Starts from version 1.8. One valve position has a description and the other has none, to see
    // that a null is carried over as null.
    std::string sql = "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                      "INSERT INTO _Versione VALUES (1, 8);"
                      "CREATE TABLE Contabilizzazione_PosizioniValvole (ID INTEGER PRIMARY KEY, ID_Valvola INTEGER, "
                      "Posizione INTEGER, Descrizione TEXT(255));"
                      "INSERT INTO Contabilizzazione_PosizioniValvole VALUES (7, 2, 1, 'Mezzo giro');"
                      "INSERT INTO Contabilizzazione_PosizioniValvole VALUES (8, 2, 2, NULL);";
    // The four tables share one old layout without the later columns. Each gets a root and a
    // folder, so a table that was rebuilt without its rows would be noticed.
    for (const char *t : {"ProfiliDiagnosi", "Contabilizzazione_Componenti", "Contabilizzazione_CorpiScaldanti",
                          "Contabilizzazione_Valvole"})
        sql += std::string("CREATE TABLE ") + t +
               " (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, Tipo INTEGER, Nome TEXT(50));"
               "INSERT INTO " + t + " VALUES (1, NULL, 1, 1, 'Radice');"
               "INSERT INTO " + t + " VALUES (2, 1, 1, 2, 'Cartella');";
    MakeDatabase(path, sql);
    TArchiveKelvo::ClassRef().Restructure(path);
    EXPECT_EQ(db::ReadDatabaseVersion(path, ""), 265);
    for (const char *t : {"ProfiliDiagnosi", "Contabilizzazione_Componenti", "Contabilizzazione_CorpiScaldanti",
                          "Contabilizzazione_Valvole"}) {
        SCOPED_TRACE(t);
        const auto rows = QueryDb(path, std::string("SELECT ID, Nome FROM ") + t + " ORDER BY ID").rows;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[1][1].AsString(), "Cartella");
    }
    // The new columns are there, empty.
    EXPECT_TRUE(QueryDb(path, "SELECT Profilo, Note FROM ProfiliDiagnosi WHERE ID = 2").rows[0][0].IsNull());
    // The queries name several new columns though only one value is looked at: a column that was
    // not added makes the query itself fail.
    EXPECT_TRUE(QueryDb(path, "SELECT Tipologia, kv, PortataMassima FROM Contabilizzazione_Componenti WHERE ID = 2")
                    .rows[0][1]
                    .IsNull());
    EXPECT_TRUE(QueryDb(path, "SELECT P50, BloccoUnico FROM Contabilizzazione_CorpiScaldanti WHERE ID = 2")
                    .rows[0][0]
                    .IsNull());
    EXPECT_TRUE(QueryDb(path, "SELECT Tipologia, TipoValvola, DN, MaterialeTubazione FROM Contabilizzazione_Valvole "
                              "WHERE ID = 2")
                    .rows[0][2]
                    .IsNull());
    // A position's description becomes its name; both positions stay with their valve.
    const auto pos = QueryDb(path, "SELECT ID, ID_Valvola, Nome, Kv FROM Contabilizzazione_PosizioniValvole ORDER BY ID").rows;
    // The IDs 7 and 8 and the valve 2 must come through unchanged, since the link between a
    // position and its valve rests on those numbers alone.
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_EQ(pos[0][1].AsInteger(), 2);
    EXPECT_EQ(pos[0][2].AsString(), "Mezzo giro");
    EXPECT_TRUE(pos[0][3].IsNull());
    EXPECT_EQ(pos[1][0].AsInteger(), 8);
    EXPECT_TRUE(pos[1][2].IsNull());
}

// ---------------------------------------------------------------------------
// Copying between archives

class ArchiveCopyTest : public ArchiveKelvoTest {
protected:
    // The base comes first because the archive files are written into the folder it provides.
    void SetUp() override
    {
        ArchiveKelvoTest::SetUp();
        src.Open(ArchiveFile("Sorgente.mdb"));
        dst.Open(ArchiveFile("Destinazione.mdb"));
    }
    void TearDown() override
    {
        // The archives are closed while the test folder is still in the base fixture's hands, the
        // reverse of the order in SetUp.
        src.Close();
        dst.Close();
        ArchiveKelvoTest::TearDown();
    }
    TArchiveKelvo src{false}, dst{false};
};

TEST_F(ArchiveCopyTest, StructureLayersReuseOnlyEqualMaterials)
{
    // Three materials for three outcomes in the destination: "Intonaco" is missing there,
    // "Laterizio" exists with another lambda, and "Lana" exists with the same values.
    const int folder = AddFolder(src, Root(src, "Materiali"), "Murature");
    const int a = AddMaterial(src, Variant(folder), {.nome = "Intonaco", .lambda = Variant(0.7)}, 1);
    const int b = AddMaterial(src, Variant(folder), {.nome = "Laterizio", .lambda = Variant(0.3)}, 2);
    const int c = AddMaterial(src, Variant(folder), {.nome = "Lana", .lambda = Variant(0.04)}, 3);
    const int wall = AddStructure(src, Variant(1), "Muro", 0);
    AddLayer(src, wall, 1, a, Variant(2.0));
    AddLayer(src, wall, 2, b, Variant(25.0));
    AddLayer(src, wall, 3, c, Variant(10.0));

    const Variant dstRoot = Root(dst, "Materiali");
    // The name differs from the source folder only in case, and must still be taken as the same
    // folder.
    const int dstFolder = AddFolder(dst, dstRoot, "MURATURE");
    const int sameC = AddMaterial(dst, Variant(dstFolder), {.nome = "Lana", .lambda = Variant(0.04)}, 1);
    const int otherB = AddMaterial(dst, Variant(dstFolder), {.nome = "Laterizio", .lambda = Variant(0.5)}, 2);
    const int target = AddStructure(dst, Variant(1), "Muro", 0);
    src.Materiali.Requery();
    dst.Materiali.Requery();
    const int before = Count(dst, "Materiali");

    CopyStructureLayersByName(wall, target, dst.Strati, src.Materiali, dst.Materiali);

    // Before the copy there are the root, the folder and two materials, four rows; afterwards
    // there are six. A third new row would mean that "Lana" was duplicated or a second folder
    // made.
    EXPECT_EQ(Count(dst, "Materiali"), before + 2);  // the plaster and the other brick
    const auto layers = dst.Connection.Query(
        "SELECT Materiali.ID, Materiali.Nome, Materiali.Lambda, Strutture_Strati.Spessore FROM Strutture_Strati "
        "INNER JOIN Materiali ON Materiali.ID = Strutture_Strati.ID_Materiale WHERE ID_Struttura = ? ORDER BY "
        "Strutture_Strati.Posizione",
        {Variant(target)});
    ASSERT_EQ(layers.rows.size(), 3u);
    EXPECT_EQ(layers.rows[0][1].AsString(), "Intonaco");
    // An equal name with different data is not enough for reuse. The source brick with lambda 0.3
    // is added under a numbered name, and the existing one with 0.5 is neither changed nor linked
    // to the layer.
    EXPECT_EQ(layers.rows[1][1].AsString(), "Laterizio [1]");
    EXPECT_DOUBLE_EQ(layers.rows[1][2].AsFloat(), 0.3);
    EXPECT_NE(layers.rows[1][0].AsInteger(), otherB);
    EXPECT_EQ(layers.rows[2][0].AsInteger(), sameC);
    EXPECT_DOUBLE_EQ(layers.rows[1][3].AsFloat(), 25);
    // The copies went into the folder of the same name.
    EXPECT_EQ(Value(dst, "SELECT ParentID FROM Materiali WHERE Nome = 'Intonaco'").AsInteger(), dstFolder);
    // Positions 1 and 2 were taken in the destination folder, so the first copied material goes to
    // the end, at 3.
    EXPECT_EQ(Value(dst, "SELECT Posizione FROM Materiali WHERE Nome = 'Intonaco'").AsInteger(), 3);
}

TEST_F(ArchiveCopyTest, MaterialsWithoutFoldersGoToTheExportedElements)
{
    AddMaterial(src, Root(src, "Materiali"), {.nome = "Gesso", .lambda = Variant(0.35)});
    AddMaterial(src, Root(src, "Materiali"), {.nome = "Sughero", .lambda = Variant(0.045)}, 2);
    const Variant dstRoot = Root(dst, "Materiali");
    // An ordinary folder at position 4, so the folder created by the import has to come after it.
    AddFolder(dst, dstRoot, "Esistente", 4);
    dst.Materiali.Requery();
    // A source without the folder column.
    auto source = db::NewSQLQuery(src.Connection,
                                  "SELECT ID, Tipo, Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Conduttanza, "
                                  "Spessore, ID_Retino FROM Materiali WHERE Tipo = 49 ORDER BY ID");
    source->Open();
    std::vector<int> ids;
    for (; !source->Eof(); source->Next()) {
        // The ID comes back through the reference argument, whether the material was added or an
        // equal one was found.
        int id = 0;
        ImportMaterial(*source, dst.Materiali, id);
        ids.push_back(id);
    }
    // Both imports must share one folder, which has Tipo 3 instead of the 2 of ordinary folders.
    // It hangs from the root at position 4 + 1 = 5, and the second material lies in it at position
    // 2.
    const auto folders = dst.Connection.Query("SELECT ID, ParentID, Posizione FROM Materiali WHERE Tipo = 3");
    ASSERT_EQ(folders.rows.size(), 1u);
    EXPECT_EQ(folders.rows[0][1], dstRoot);
    EXPECT_EQ(folders.rows[0][2].AsInteger(), 5);
    EXPECT_EQ(Value(dst, "SELECT Nome FROM Materiali WHERE Tipo = 3").AsString(), "Elementi esportati");
    for (int id : ids) EXPECT_EQ(Value(dst, "SELECT ParentID FROM Materiali WHERE ID = ?", {Variant(id)}), folders.rows[0][0]);
    EXPECT_EQ(Value(dst, "SELECT Posizione FROM Materiali WHERE ID = ?", {Variant(ids[1])}).AsInteger(), 2);

    // Importing again finds the equal materials.
    source->First();
    int again = 0;
    ImportMaterial(*source, dst.Materiali, again);
    // Getting the first ID back shows that the repeated import matched the stored material and
    // added no copy.
    EXPECT_EQ(again, ids[0]);
}

TEST_F(ArchiveCopyTest, HatchPatternsAreMatchedByCrc)
{
    // Two patterns in the source, of which only the first has its CRC in the destination. IDs are
    // local to each database, so a material's ID_Retino cannot simply be carried across.
    const int known = int(Exec(src, "INSERT INTO Materiali_Retini (Nome, CRC, Immagine_combo) VALUES (?, ?, ?)",
                               {Variant("Mattoni"), Variant("ABCD1234"), Variant(Bytes{1, 2, 3})}));
    const int fresh = int(Exec(src, "INSERT INTO Materiali_Retini (Nome, CRC, Immagine_combo) VALUES (?, ?, ?)",
                               {Variant("Isolante"), Variant("00FF00FF"), Variant(Bytes{4, 5})}));
    const int existing = int(Exec(dst, "INSERT INTO Materiali_Retini (Nome, CRC) VALUES ('Mattoni', 'ABCD1234')"));
    AddMaterial(src, Root(src, "Materiali"), {.nome = "Muro", .lambda = Variant(0.7), .retino = Variant(known)});
    AddMaterial(src, Root(src, "Materiali"), {.nome = "Lana", .lambda = Variant(0.04), .retino = Variant(fresh)}, 2);
    src.Materiali.Requery();
    dst.Materiali.Requery();

    ASSERT_TRUE(src.Materiali.Locate("Nome", Variant("Muro")));
    CopyMaterialWithHatch(src.Materiali, dst.Materiali);
    // The destination dataset is left on the copied material, so its fields can be read at once.
    // The pattern points to the row already there, and the count stays at 1.
    EXPECT_EQ(dst.Materiali.FieldByName("ID_Retino").AsInteger(), existing);
    EXPECT_EQ(Count(dst, "Materiali_Retini"), 1);

    ASSERT_TRUE(src.Materiali.Locate("Nome", Variant("Lana")));
    CopyMaterialWithHatch(src.Materiali, dst.Materiali);
    // The unknown CRC adds a second pattern, with its image bytes, and the copied material refers
    // to it.
    EXPECT_EQ(Count(dst, "Materiali_Retini"), 2);
    const Variant copied = dst.Materiali.FieldByName("ID_Retino").Value();
    EXPECT_EQ(Value(dst, "SELECT CRC FROM Materiali_Retini WHERE ID = ?", {copied}).AsString(), "00FF00FF");
    EXPECT_EQ(Value(dst, "SELECT Immagine_combo FROM Materiali_Retini WHERE ID = ?", {copied}).AsBytes(),
              (Bytes{4, 5}));

    // Within one database the pattern reference stays as it is.
    ASSERT_TRUE(src.Materiali.Locate("Nome", Variant("Lana")));
    // A second dataset on the source connection makes source and target the same database. The
    // reference is kept and no pattern row is added, so the count remains 2.
    auto same = db::NewSQLQuery(src.Connection, "SELECT * FROM Materiali");
    same->Open();
    CopyMaterialWithHatch(src.Materiali, *same);
    EXPECT_EQ(same->FieldByName("ID_Retino").AsInteger(), fresh);
    EXPECT_EQ(Count(src, "Materiali_Retini"), 2);
}

TEST_F(ArchiveCopyTest, CopyDataSetRecordTakesTheGivenValues)
{
    AddMaterial(src, Root(src, "Materiali"), {.nome = "Gesso", .lambda = Variant(0.35)});
    src.Materiali.Requery();
    ASSERT_TRUE(src.Materiali.Locate("Nome", Variant("Gesso")));
    // The last two lists run in parallel, value by value and name by name. Field names match
    // without regard to case, "nome" for Nome, and fields not listed, such as Lambda, come from
    // the source row.
    CopyDataSetRecord(src.Materiali, dst.Materiali, 0, {Variant("Copia")}, {"nome"});
    EXPECT_EQ(dst.Materiali.FieldByName("Nome").AsString(), "Copia");
    EXPECT_DOUBLE_EQ(dst.Materiali.FieldByName("Lambda").AsFloat(), 0.35);
    // The new row has an ID of its own at this point, so it has been posted.
    EXPECT_GT(dst.Materiali.FieldByName("ID").AsInteger(), 0);
    // One value without a name: lists of different length are refused. The browse state afterwards
    // shows that no half-filled row is left pending in the destination.
    EXPECT_THROW(CopyDataSetRecord(src.Materiali, dst.Materiali, 0, {Variant("x")}, {}), EAssertionFailed);
    EXPECT_EQ(dst.Materiali.State(), db::dsBrowse);
}

TEST_F(ArchiveCopyTest, ValvePositionsFollowTheirValve)
{
    const int valve = int(Exec(src, "INSERT INTO Contabilizzazione_Valvole (ParentID, Posizione, Tipo, Nome) VALUES "
                                    "(?, 1, 5, 'V1')",
                               {Root(src, "Contabilizzazione_Valvole")}));
    // The positions are rows of another table, tied to their valve by ID_Valvola. A copy therefore
    // has to replace the source valve's ID with the destination's.
    for (const char *d : {"Alto", "Basso"})
        Exec(src, "INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Nome, Kv) VALUES (?, ?, 0.5)",
             {Variant(valve), Variant(d)});
    const int target = int(Exec(dst, "INSERT INTO Contabilizzazione_Valvole (ParentID, Posizione, Tipo, Nome) VALUES "
                                     "(?, 1, 5, 'V1')",
                                {Root(dst, "Contabilizzazione_Valvole")}));
    src.Contabilizzazione_Valvole.Requery();
    dst.Contabilizzazione_Valvole.Requery();
    // The function is given no IDs and works from the current row on each side, so both datasets
    // must be placed first.
    ASSERT_TRUE(src.Contabilizzazione_Valvole.Locate("ID", Variant(valve)));
    ASSERT_TRUE(dst.Contabilizzazione_Valvole.Locate("ID", Variant(target)));
    CopyValveWithPositions(src.Contabilizzazione_Valvole, dst.Contabilizzazione_Valvole);
    // The target valve had no positions of its own, so both rows found here are copies.
    EXPECT_EQ(Value(dst, "SELECT Count(*) FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?",
                    {Variant(target)})
                  .AsInteger(),
              2);
}

TEST_F(ArchiveKelvoTest, CopyWindowRecordCopiesAStructureIntoItsFolderWithItsLayers)
{
    // The registration is program-wide state that outlives the test, which is why it is withdrawn
    // at the end.
    RegisterProgramDocumentClass(&TDocumentBase::ClassRef());
    const std::string area = dir + "/area";
    auto manager = std::make_unique<TDocsManager>();
    // The work area is prepared before it is made current, and the two archives are fetched from
    // the manager only after that.
    manager->PrepareWorkArea(area);
    manager->SetWorkArea(area);
    TArchiveKelvo &base = *manager->GetBaseArchiveKelvo();
    TArchiveKelvo &user = *manager->GetUserArchiveKelvo();

    const int brick = AddMaterial(base, Root(base, "Materiali"), {.nome = "Laterizio", .lambda = Variant(0.5)});
    const Variant horizontal = Value(base, "SELECT ID FROM Strutture WHERE TipoArchivio = 2 AND Tipo = 1");
    const int baseFolder = int(Exec(base, "INSERT INTO Strutture (ParentID, Posizione, Tipo, Nome, TipoArchivio) "
                                          "VALUES (?, 1, 2, 'Solai', 2)",
                                    {horizontal}));
    // AddStructure stores kind 1, yet the slab is put in a folder of kind 2. The copy has to come
    // out with kind 2, so a plain copy of the field would not pass.
    const int slab = AddStructure(base, Variant(baseFolder), "Solaio", 4);
    AddLayer(base, slab, 1, brick, Variant(20.0));
    const Variant userRoot = Value(user, "SELECT ID FROM Strutture WHERE TipoArchivio = 2 AND Tipo = 1");
    const int userFolder = int(Exec(user, "INSERT INTO Strutture (ParentID, Posizione, Tipo, Nome, TipoArchivio) "
                                          "VALUES (?, 1, 2, 'solai', 2)",
                                    {userRoot}));
    // A structure at position 3 in the user's folder, with a gap before it: the copy must take 3 +
    // 1 = 4 and not the number of rows plus one.
    const int other = AddStructure(user, Variant(userFolder), "Altro", 4, false, 3);
    base.Materiali.Requery();
    base.StruttureAll.Requery();
    user.StruttureAll.Requery();
    ASSERT_TRUE(base.StruttureAll.Locate("ID", Variant(slab)));
    ASSERT_TRUE(user.StruttureAll.Locate("ID", Variant(other)));

    int newID = 0;
    CopyWindowRecord(*manager, base.StruttureAll, user.StruttureAll, newID);

    // Both datasets must be back on the rows they showed before the call, although the copy adds a
    // structure and its layers on the user's side.
    EXPECT_EQ(base.StruttureAll.FieldByName("ID").AsInteger(), slab);
    EXPECT_EQ(user.StruttureAll.FieldByName("ID").AsInteger(), other);
    const auto row = user.Connection.Query(
        "SELECT ParentID, Posizione, TipoArchivio, Nome FROM Strutture WHERE ID = ?", {Variant(newID)});
    ASSERT_EQ(row.rows.size(), 1u);
    // The structure goes into the user's folder "solai", which matches "Solai" without regard to
    // case, and not under the root.
    EXPECT_EQ(row.rows[0][0].AsInteger(), userFolder);
    EXPECT_EQ(row.rows[0][1].AsInteger(), 4);
    EXPECT_EQ(row.rows[0][2].AsInteger(), 2);
    EXPECT_EQ(row.rows[0][3].AsString(), "Solaio");
    // The join succeeds only if the layer refers to a material in the user's own archive, so the
    // brick must be present there and the layer must carry its ID in that database.
    EXPECT_EQ(Value(user,
                    "SELECT Materiali.Nome FROM Strutture_Strati INNER JOIN Materiali ON Materiali.ID = "
                    "Strutture_Strati.ID_Materiale WHERE ID_Struttura = ?",
                    {Variant(newID)})
                  .AsString(),
              "Laterizio");
    // The manager goes first, with its archives, while the document class is still registered.
    manager.reset();
    RegisterProgramDocumentClass(nullptr);
}

} // namespace

// The document data module: its datasets, tree nodes, general-data accessors
// and the columns added to older databases when their datasets open.

#include "DocumentTestSupport.h"

#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <QImage>

#include <algorithm>
#include <fstream>

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// Gives these tests their own suite name; the fixture makes a new document, with a fake engine
// factory, before each test.
struct DocumentTest : DocumentFixture {};

TEST_F(DocumentTest, NewDocumentOpensEveryDatasetInDeclarationOrder)
{
    // The module's 67 datasets, then the hatch patterns' own table.
    const std::vector<db::TCustomADODataSet *> &dataSets = doc->Connection.DataSets();
    // Indexes 0 to 66 are the module's own datasets and index 67 is the hatch table. The size is
    // asserted, not just expected, because the fixed indexes below would otherwise read past the
    // end of the vector.
    ASSERT_EQ(dataSets.size(), 68u);
    EXPECT_EQ(dataSets.front(), &doc->DatiGenerali);
    EXPECT_EQ(dataSets[1], &doc->Tree);
    EXPECT_EQ(dataSets[66], &doc->Contabilizzazione_ContStagioni_LocaliUsoCollettivo);
    EXPECT_EQ(dataSets.back(), &doc->Retini->Materiali_Retini);
    for (db::TCustomADODataSet *ds : dataSets) EXPECT_TRUE(ds->Active()) << ds->Name();
    EXPECT_TRUE(tfs::is_directory(framework::AttachmentsFolder(doc->WorkFileName())));
}

TEST_F(DocumentTest, DetailDatasetsFollowTheirMasterRow)
{
    // A zone row reuses the ID of its tree node, so the nodes are created first and their returned
    // IDs feed the inserts.
    const int zoneA = doc->AddTreeNode("Zona A", Variant::Null(), 4, 1);
    const int zoneB = doc->AddTreeNode("Zona B", Variant::Null(), 4, 2);
    for (int id : {zoneA, zoneB}) db::ExecSQLParams(doc->Connection, "INSERT INTO [Zone] (ID) VALUES (?)", id);
    db::ExecSQLParams(doc->Connection, "INSERT INTO Zone_Illuminazione (IDZona, Numero) VALUES (?, 3)", zoneB);
    // The rows above were written by SQL behind the dataset's back, so Zone has to be read again
    // before Locate can find them.
    doc->Zone.Requery();

    // Moving the master is all the test does; the detail dataset is expected to reload by itself.
    // Zone A has no lamp row and zone B has one, so a detail that ignored its master would show
    // the wrong count for zone A.
    ASSERT_TRUE(doc->Zone.Locate("ID", zoneA));
    EXPECT_EQ(doc->Zone_Lampade.RecordCount(), 0);
    ASSERT_TRUE(doc->Zone.Locate("ID", zoneB));
    ASSERT_EQ(doc->Zone_Lampade.RecordCount(), 1);
    EXPECT_EQ(doc->Zone_Lampade.FieldByName("Numero").AsInteger(), 3);

    // A new detail row takes its master's ID.
    doc->Zone_Lampade.Append();
    doc->Zone_Lampade.FieldByName("Numero").SetAsInteger(5);
    doc->Zone_Lampade.Post();
    // Posting a detail may leave the master in an edit state, so it is posted only when it is not
    // browsing.
    if (doc->Zone.State() != db::dsBrowse) doc->Zone.Post();
    EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT COUNT(*) FROM Zone_Illuminazione WHERE IDZona = ?", zoneB)
                  .AsInteger(),
              2);
}

TEST_F(DocumentTest, TreeNodesAndTheirNames)
{
    const int root = doc->AddTreeNode("Progetto", Variant::Null(), 1, 1);
    const int child = doc->AddTreeNode("Edificio", Variant(root), 2, 1);
    EXPECT_EQ(doc->GetTreeNodeName(child), "Edificio");
    // A root must be stored with a NULL parent, so the column is read directly from the table.
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT ParentID FROM Tree WHERE ID = ?", root).IsNull());
    EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT ParentID FROM Tree WHERE ID = ?", child).AsInteger(), root);
    EXPECT_FALSE(db::LookupValue(doc->Connection, "SELECT Scenario FROM Tree WHERE ID = ?", child).AsBoolean());
    // An ID with no row gives an empty name instead of an exception.
    EXPECT_EQ(doc->GetTreeNodeName(child + 1000), "");
    // A new document has its accounting tree, whose root is the first row.
    EXPECT_EQ(doc->GetContTreeNodeName(1), "Contabilizzazione");
    EXPECT_EQ(doc->GetContTreeNodeName(100000), "");
}

TEST_F(DocumentTest, AFailedTreeNodeLeavesNoRowBehind)
{
    // The count is taken before the failing call, since a new document may already have tree rows.
    const int before = doc->Tree.RecordCount();
    // The parent is text that cannot become a number, which makes the call fail after its other
    // arguments were acceptable.
    EXPECT_ANY_THROW(doc->AddTreeNode("Nodo", Variant("non un numero"), 2, 1));
    // A dataset left in insert state would carry the half-filled row into the next operation. The
    // checks therefore cover the state, the dataset's count and the table itself, because the
    // dataset alone could hide a row that had reached the database.
    EXPECT_EQ(doc->Tree.State(), db::dsBrowse);
    EXPECT_EQ(doc->Tree.RecordCount(), before);
    EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT COUNT(*) FROM Tree WHERE Nome = 'Nodo'").AsInteger(), 0);
}

TEST_F(DocumentTest, ScenarioModeShowsAndStampsTheScenarioRows)
{
    // Created before the mode changes, so this row is an ordinary one; the scenario row below is
    // created while the mode is on.
    const int project = doc->AddTreeNode("Progetto", Variant::Null(), 1, 1);
    doc->SetScenarioMode(true);
    const int scenario = doc->AddTreeNode("Scenari", Variant::Null(), 180, 1);
    // This query goes straight to the table, which the mode does not filter, so it shows the
    // stored flag and not what the dataset displays.
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT Scenario FROM Tree WHERE ID = ?", scenario).AsBoolean());
    // The mode separates the rows in both directions: the project row is hidden while it is on,
    // and the scenario row is hidden once it is off.
    EXPECT_FALSE(doc->Tree.Locate("ID", project));
    doc->SetScenarioMode(false);
    EXPECT_TRUE(doc->Tree.Locate("ID", project));
    EXPECT_FALSE(doc->Tree.Locate("ID", scenario));
}

TEST_F(DocumentTest, MethodAccessorsReadTheGeneralData)
{
    // Pairs a stored method number with the accessor that must answer true for it. Value 1 has no
    // entry and is tried separately at the end.
    struct Case {
        int metodo;
        bool (TDocument::*accessor)() const;
    } cases[] = {
        {0, &TDocument::IsMetodoNazionale},     {2, &TDocument::IsMetodoLombardia},
        {3, &TDocument::IsMetodoEmiliaRomagna}, {4, &TDocument::IsMetodoPiemonte},
        {5, &TDocument::IsMetodoLiguria},       {6, &TDocument::IsMetodoTrento},
        {7, &TDocument::IsMetodoRoma},          {8, &TDocument::IsMetodoVeneto},
        {9, &TDocument::IsMetodoAbruzzo},       {10, &TDocument::IsMetodoValleDAosta},
    };
    // Ten stored values are each put to ten accessors, 100 checks in all. With 3 stored, for
    // instance, IsMetodoEmiliaRomagna must be true and the other nine false, so two accessors that
    // both accept one number are caught.
    for (const Case &c : cases) {
        StoreGeneral("MetodoCalcolo", c.metodo);
        for (const Case &other : cases)
            EXPECT_EQ((doc.get()->*other.accessor)(), other.metodo == c.metodo)
                << "MetodoCalcolo " << c.metodo << " asked " << other.metodo;
    }
    // A number that belongs to none of the listed methods must not fall back to one of them.
    StoreGeneral("MetodoCalcolo", 1);
    for (const Case &c : cases) EXPECT_FALSE((doc.get()->*c.accessor)());
}

TEST_F(DocumentTest, GeneralDataAccessors)
{
    // These are the answers of an untouched new document; they have to be read before the stores
    // below change the row.
    EXPECT_FALSE(doc->IsContabilizzazione());
    EXPECT_FALSE(doc->IsCAD());
    EXPECT_FALSE(doc->HasMetodoCalcoloEstivo());
    StoreGeneral("CAD", true);
    StoreGeneral("MetodoCalcoloEstivo", 2);
    StoreGeneral("TipoVerifica", 3);
    StoreGeneral("Classificazione", 7);
    EXPECT_TRUE(doc->IsCAD());
    EXPECT_TRUE(doc->HasMetodoCalcoloEstivo());
    EXPECT_EQ(doc->GetTipoVerifica(), 3);
    EXPECT_EQ(doc->GetClassificazione(), 7);
    EXPECT_TRUE(doc->DistributionMethodVisible(true));
    // The accounting answer follows the ID of the general-data row: it is false for a new document
    // and true once that ID is 3. It comes last so that the earlier checks run on the original ID.
    StoreGeneral("ID", 3);
    EXPECT_TRUE(doc->IsContabilizzazione());
    // Without the program's document manager there is no archive to ask.
    EXPECT_TRUE(doc->GetClassTemp().IsNull());
}

TEST_F(DocumentTest, BeginUpdateNests)
{
    // The count goes 2, then 1 after the first EndUpdate, so an inner block ending does not end
    // the outer one. A count that fell to -1 on the extra call would make the next BeginUpdate
    // come out at 0.
    doc->BeginUpdate();
    doc->BeginUpdate();
    doc->EndUpdate();
    EXPECT_EQ(doc->UpdateCount(), 1);
    doc->EndUpdate();
    doc->EndUpdate();  // one too many stays at 0
    EXPECT_EQ(doc->UpdateCount(), 0);
}

// --- columns added to databases made by older templates ------------------------------

// The dataset that adds the columns of a table.
struct AddedColumns {
    const char *table;
    // A pointer to member and not to an object, because each test has its own document and applies
    // it to that one.
    db::TQXDataSet TDocument::*dataSet;
};
// Must name every table that ColumnsAddedOnOpen mentions; a test below fails for one that is left
// out. The opposite mistake, a table listed here with no added columns, fails the non-empty check
// in OpeningAddsMissingColumnsOnce.
const AddedColumns kAddedColumns[] = {
    {"Stanze_Strutture", &TDocument::Stanze_Strutture},
    {"Stanze_Strutture_Serramenti", &TDocument::Stanze_Strutture_Serramenti},
    {"Certificazioni", &TDocument::Certificazioni},
    {"DatiGenerali", &TDocument::DatiGenerali},
    {"ScenariVentilazione", &TDocument::ScenariVentilazione},
    {"CentraliTermiche", &TDocument::CentraliTermiche},
};

// Asks the database schema and not an open dataset, so it works on any connection, including one
// to the template. The four restrictions are catalog, schema, table and column; the Nulls leave
// the first two open.
bool HasColumn(db::TQXConnection &connection, const std::string &table, const std::string &column)
{
    db::TADODataSet schema;
    connection.OpenSchema(db::siColumns,
                          Variant::Array({Variant::Null(), Variant::Null(), Variant(table), Variant(column)}),
                          Variant(), schema);
    return !schema.IsEmpty();
}

TEST_F(DocumentTest, OpeningAddsMissingColumnsOnce)
{
    for (const AddedColumns &c : kAddedColumns) {
        SCOPED_TRACE(c.table);
        std::vector<std::string> columns;
        // The table name is turned into a string so that the comparison is by text and not by
        // pointer.
        for (const auto &added : TDocument::ColumnsAddedOnOpen())
            if (added.Table == std::string(c.table)) columns.push_back(added.Column);
        ASSERT_FALSE(columns.empty());
        db::TQXDataSet &ds = doc.get()->*c.dataSet;
        // The dataset is closed first, both to release the table it reads and because the columns
        // are added on opening.
        ds.Close();
        for (const std::string &column : columns)
            doc->Connection.Execute("ALTER TABLE " + std::string(c.table) + " DROP COLUMN " + column);
        // Proves that the drop took effect; otherwise the checks after Open would pass without
        // anything having been added.
        ASSERT_FALSE(HasColumn(doc->Connection, c.table, columns[0]));
        ds.Open();
        for (const std::string &column : columns) {
            EXPECT_TRUE(HasColumn(doc->Connection, c.table, column)) << column;
            // The column must be in the dataset's field list as well as in the table, so it has to
            // be added before the fields are read.
            EXPECT_NE(ds.FindField(column), nullptr) << column;
        }
        // Opening again finds them and adds nothing.
        ds.Close();
        EXPECT_NO_THROW(ds.Open());
    }
}

// A document rebuilt on the template keeps only the columns the template
// declares: every column a dataset adds on opening is one of them, so a new
// document, every dataset open, has the template's structure unchanged.
TEST_F(DocumentTest, EveryColumnAddedOnOpenIsDeclaredByTheTemplate)
{
    // A separate connection, so the template is examined apart from the document that was made
    // from it.
    db::TQXConnection modello;
    modello.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + Template() +
                                "\";Jet OLEDB:Engine Type=5");
    modello.Open();
    for (const auto &c : TDocument::ColumnsAddedOnOpen()) {
        EXPECT_TRUE(HasColumn(modello, c.Table, c.Column)) << c.Table << "." << c.Column;
        // Works in the other direction from the template check: a column entry whose table has no
        // dataset in kAddedColumns would go untested by the test above.
        EXPECT_TRUE(std::any_of(std::begin(kAddedColumns), std::end(kAddedColumns),
                                [&](const AddedColumns &a) { return a.table == std::string(c.Table); }))
            << c.Table << ": no dataset adds it";
    }
    modello.Close();
    // The comparison below means something only with every dataset open, since opening is what
    // adds columns. One that stayed closed could hide a difference.
    for (db::TCustomADODataSet *ds : doc->Connection.DataSets()) ASSERT_TRUE(ds->Active()) << ds->Name();
    EXPECT_EQ(db::DatabaseSchemaCRC(doc->WorkFileName(), ""), db::DatabaseSchemaCRC(Template(), ""));
}

// A document of structure 1.27 in which the audit report's texts were typed
// (tests/data/upgrade/README.md): rebuilt on opening, it keeps them.
TEST_F(DocumentTest, AnOlderDocumentKeepsTheAuditTextsOnOpening)
{
    // Works on a copy in the test's own folder, so the stored sample is not changed.
    const std::string copia = Doc("diagnosi.kvdoc3");
    tfs::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/upgrade/audit-texts-structure-1.27.kvdoc3", copia);
    // Drops what the fixture's own document may have shown, so the loop below sees only messages
    // from this opening.
    messages.clear();
    // Returns the path of the prepared database, and that path, not the container's, is what
    // OpenDatabase takes.
    const std::string work = TDocument::ClassRef().PrepareWorkFile(copia, false, nullptr);
    TDocument letto;
    letto.SetEngineFactoryOverride(factory);
    letto.OpenDatabase(work);
    // A message with these words would report something the current structure no longer has a
    // place for.
    for (const auto &m : messages) EXPECT_EQ(m.second.find("non più prevista"), std::string::npos) << m.second;
    const struct {
        const char *campo;
        Variant valore;
    } casi[] = {
        {"DescrizioneDiagnosi", Variant("Diagnosi energetica della sede")},
        {"GrandeImpresa", Variant(true)},
        {"DenominazioneSociale", Variant("Rossi Costruzioni Srl")},
        {"PartitaIVA", Variant("01234567890")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.campo);
        const db::TField &f = letto.DatiGenerali.FieldByName(c.campo);
        // Checked before the value, because a NULL converted to text or boolean could be taken for
        // a real value.
        ASSERT_FALSE(f.IsNull());
        // Text is compared as text, so "01234567890" must keep its leading zero; a trip through a
        // number would lose it.
        if (c.valore.Type() == VarType::Boolean) EXPECT_EQ(f.AsBoolean(), c.valore.AsBoolean());
        else EXPECT_EQ(f.AsString(), c.valore.AsString());
    }
}

TEST_F(DocumentTest, ADatabaseWithoutVersionTableReadsAsVersionZero)
{
    // The file has general data but no version table, and reading its version must give 0 without
    // throwing.
    const std::string file = Doc("senzaversione.mdb");
    framework::testing::MakeDatabase(file, "CREATE TABLE DatiGenerali (ID INTEGER PRIMARY KEY);");
    EXPECT_EQ(db::ReadDatabaseVersion(file, ""), 0);
    EXPECT_GE(db::ReadDatabaseVersion(Template(), ""), 280);  // 1.24 or later
}

TEST_F(DocumentTest, TheProjectDocumentIsTheProgramsDocumentClass)
{
    // The registered class is shared by the whole process, so the previous one is kept and put
    // back at the end. The checks in between are EXPECTs, which do not leave the test early and
    // skip that step.
    const framework::TDocumentClass *before = framework::ProgramDocumentClass();
    RegisterDocumentClass();
    EXPECT_EQ(framework::ProgramDocumentClass(), &TDocument::ClassRef());
    // Creation through the class object returns the base type, so the cast confirms that a real
    // project document was built.
    std::unique_ptr<framework::TDocumentBase> made = TDocument::ClassRef().Create(nullptr);
    EXPECT_NE(dynamic_cast<TDocument *>(made.get()), nullptr);
    EXPECT_EQ(&made->GetClass(), &TDocument::ClassRef());
    framework::RegisterProgramDocumentClass(before);
}

TEST_F(DocumentTest, OpeningTheDocumentLoadsItsHatchPatterns)
{
    EXPECT_EQ(doc->Retini->Retini.RecordCount(), 0);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const Variant png(framework::PngBytes(picture));
    // The pattern is written by SQL after this document loaded its own, so it is a second
    // document, opened on a copy of the file, that shows the loading.
    db::ExecSQLParams(doc->Connection,
                      "INSERT INTO Materiali_Retini (Immagine, Immagine_combo, Tipo, CRC) VALUES (?, ?, 1, '0A1B2C3D')",
                      Variant::Array({png, png}));

    const std::string copy = Doc("conretini.mdb");
    tfs::copy_file(doc->WorkFileName(), copy);
    TDocument other;
    // Set before opening, so that the fake engines are in place if opening asks for one.
    other.SetEngineFactoryOverride(factory);
    other.OpenDatabase(copy);
    ASSERT_EQ(other.Retini->Retini.RecordCount(), 1);
    other.Retini->Retini.First();
    EXPECT_EQ(other.Retini->Retini.FieldByName("ID_Archivio").AsInteger(), 2) << "the document's own pattern";
    // The image list must grow along with the rows, one picture for the one pattern.
    EXPECT_EQ(other.Retini->ImageListRetini.size(), 1u);
}

// A calculation's result files that a reset removed (the switch to the
// floor-plan mode does) are no longer attachments: the save reports none
// missing and keeps the attachments that are there.
TEST_F(DocumentTest, ResultFilesRemovedByAResetAreNotReportedMissingOnSave)
{
    const std::string calcolo = doc->GetCalcFileName(rfCalcolo);
    const std::string scenari = doc->GetCalcFileName(rfScenari);
    for (const std::string &f : {calcolo, scenari}) {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete on disk before it is added as an attachment.
        std::ofstream(f) << "<Risultati/>";
        doc->Attachments().Add(f);
    }
    // AddAttachment gives back the path to use; the test writes the file there itself. This is the
    // attachment that has to survive.
    const std::string pianta = doc->AddAttachment("pianta.png");
    std::ofstream(pianta) << "x";
    EXPECT_TRUE(doc->ResetCalculation());  // every result file goes
    EXPECT_FALSE(tfs::exists(calcolo));
    EXPECT_FALSE(tfs::exists(scenari));
    const std::string saved = Doc("Dopo il passaggio.kvdoc3");
    // SaveAs returns the attachments it could not find. The two result files were registered and
    // then deleted, so an empty list shows that they are no longer counted.
    EXPECT_TRUE(doc->SaveAs(saved).empty());
    EXPECT_EQ(doc->Attachments().IndexOf(calcolo), -1);
    EXPECT_EQ(doc->Attachments().IndexOf(scenari), -1);
    std::vector<std::string> estratti;
    // The saved container is unpacked as well, because a correct list in memory would not prove
    // what was written.
    framework::ExtractDocument(saved, Doc("estratto.mdb"), &estratti);
    ASSERT_EQ(estratti.size(), 1u);
    EXPECT_EQ(tfs::path(estratti[0]).filename(), "pianta.png");
}

// The container knows the document's result set: a temporary of a result
// file goes, a file of the user's stays whatever its name; and a result file
// that inflates far past what a calculation writes for the document's zones
// refuses the document, naming it, before anything is written.
TEST_F(DocumentTest, TheResultSetBoundsItsFilesAndKnowsItsTemporaries)
{
    // Both names end in .tmp, but only calcolo.xml.tmp is a result file's name plus that ending.
    // The suffix alone must not be enough to drop a file.
    const std::string pianta = doc->AddAttachment("misure.xml.tmp");
    std::ofstream(pianta) << "<misure/>";
    const std::string temporaneo = doc->AddAttachment("calcolo.xml.tmp");
    std::ofstream(temporaneo) << "<a metà";
    PutResult(rfCalcolo);
    doc->Attachments().Add(ResultFile(rfCalcolo));
    const std::string saved = Doc("Casa.kvdoc3");
    EXPECT_TRUE(doc->SaveAs(saved).empty());
    std::vector<std::string> attachments;
    const std::string work = TDocument::ClassRef().PrepareWorkFile(saved, false, &attachments);
    std::vector<std::string> names;
    for (const std::string &path : attachments) names.push_back(tfs::path(path).filename().string());
    // The order in which the attachments come out is not part of the test, so the names are sorted
    // before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"calcolo.xml", "misure.xml.tmp"}));
    // Clears away this work file and its folder before the refusal case prepares another
    // container.
    tfs::remove(work);
    tfs::remove_all(framework::AttachmentsFolder(work));

    // One zone: a few MB at most. 24 MB of a result file is no result of it.
    const framework::TEntryRules rules = TDocument::ContainerEntryRules();
    ASSERT_TRUE(rules.SizeLimit);
    // 0 stands for a file on which the result set puts no limit, as with the user's own file.
    EXPECT_EQ(rules.SizeLimit("misure.xml.tmp", doc->WorkFileName()), 0u);
    // The bound is checked as a range: at least 4 MB (4 << 20 = 4194304 bytes) so genuine results
    // fit, and below 24 MB so the file written next exceeds it.
    const uint64_t limit = rules.SizeLimit("calcolo.xml", doc->WorkFileName());
    EXPECT_GE(limit, uint64_t(4) << 20);
    EXPECT_LT(limit, uint64_t(24) << 20);
    // Overwrites the result file already attached above. Repeated spaces pack to almost nothing,
    // so the container stays under 2 MB and its size on disk gives no hint; the limit has to apply
    // to the inflated size.
    PutResult(rfCalcolo, std::string(size_t(24) << 20, ' '));
    const std::string bomb = Doc("Bomba.kvdoc3");
    doc->SaveAs(bomb);
    ASSERT_LT(tfs::file_size(bomb), uint64_t(2) << 20);
    // Taken just before the refused opening, so an equal list afterwards shows that no work file
    // was left.
    const std::vector<std::string> before = WorkFiles();
    const std::string warning = framework::testing::WarningOf(
        [&] { TDocument::ClassRef().PrepareWorkFile(bomb, false, &attachments); });
    // Searching backwards from position 0 can match only at the start, so this tests a prefix and
    // leaves the rest of the message free.
    EXPECT_EQ(warning.rfind("Il documento \"" + bomb + "\" è danneggiato: il file \"calcolo.xml\"", 0), 0u) << warning;
    EXPECT_EQ(WorkFiles(), before);
}

TEST_F(DocumentTest, AContainerWithoutATableTheDocumentReadsIsRefusedUnchanged)
{
    // Every dataset's table is checked, the table datasets' and those the SQL ones read.
    const std::vector<std::string> required = TDocument::ClassRef().RequiredTables();
    // A sample of the required names and not the full list, so a new dataset does not break this
    // check.
    for (const char *table : {"DatiGenerali", "Tree", "Materiali", "Strutture_Strati", "Materiali_Retini", "Zone_Sistemi",
                              "Contabilizzazione_ContStagioni"})
        EXPECT_NE(std::find(required.begin(), required.end(), table), required.end()) << table;

    const std::string saved = Doc("Casa.kvdoc3");
    doc->SaveAs(saved);
    const std::string database = Doc("estratto.mdb");
    // The database alone is wanted here, so no list of attachments is asked for.
    framework::ExtractDocument(saved, database, nullptr);
    for (const char *table : {"Materiali", "DatiGenerali"}) {
        SCOPED_TRACE(table);
        const std::string copy = Doc(std::string("senza") + table + ".mdb");
        tfs::copy_file(database, copy, tfs::copy_options::overwrite_existing);
        {
            // The inner block ends the connection's life before the copy is packed into a
            // container below.
            db::SqliteDatabase d;
            d.Open(copy, false, false);
            // With foreign keys enforced, SQLite deletes a table's rows before dropping it and can
            // refuse when other rows refer to them; turning enforcement off lets the drop go
            // through.
            d.ExecuteNative("PRAGMA foreign_keys = OFF; DROP TABLE " + std::string(table));
        }
        const std::string file = MakeContainer(Doc(std::string("Senza") + table + ".kvdoc3"), ProgramVersionText(), copy);
        // The whole file is compared byte by byte, so a refusal that rewrote even part of the
        // document would show.
        const std::string before = framework::testing::FileBytes(file);
        std::vector<std::string> attachments;
        EXPECT_EQ(framework::testing::WarningOf([&] { TDocument::ClassRef().PrepareWorkFile(file, false, &attachments); }),
                  "Documento \"" + file + "\" non valido");
        EXPECT_EQ(framework::testing::FileBytes(file), before);
        EXPECT_TRUE(attachments.empty());
    }

    // The whole database opens as before.
    const std::string work = TDocument::ClassRef().PrepareWorkFile(saved, false, nullptr);
    TDocument other;
    other.SetEngineFactoryOverride(factory);
    other.OpenDatabase(work);
    EXPECT_TRUE(other.Materiali.Active());
}

} // namespace

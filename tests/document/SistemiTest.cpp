// Distributions, fuels, zone plant links and emission systems, scenarios:
// rows completed before a dataset shows anything, defaults of new rows, the
// fields whose change makes results stale, and the simulated natural gas.

#include "DocumentTestSupport.h"

#include "document/TreeKinds.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// Tests here write rows by SQL straight into the document's connection, reopen the dataset whose
// opening work is under test, and read the stored rows back by SQL, so a check does not depend on
// what the dataset has loaded.
struct SistemiTest : DocumentFixture {
    // Reads the single value a query returns as an integer. Besides COUNT it therefore serves for
    // MIN(ID), MAX(ID) or one plain numeric column.
    int Count(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(doc->Connection, sql, params).AsInteger();
    }
    // Takes the lowest ID of that kind. MIN yields a null value when no node matches, so callers
    // rely on the fixture's tree already holding such a node.
    int NodeOfKind(int kind) { return Count("SELECT MIN(ID) FROM Tree WHERE Tipo = ?", kind); }
    // Missing rows are completed when a dataset opens, so one that may already be open is closed
    // first to make that work run again.
    void Reopen(db::TDataSet &ds)
    {
        ds.Close();
        ds.Open();
    }
};

// --- completing the distribution rows -----------------------------------------------------------------

TEST_F(SistemiTest, EveryZoneSystemGetsOneDistributionOfItsOwnOnce)
{
    const int zone = NodeOfKind(tree::kZonaTermica);
    // Links already in the document are cleared, so the count of 2 below covers just the two rows
    // inserted here.
    db::ExecSQLParams(doc->Connection, "DELETE FROM Zone_Sistemi");
    // Services 0 and 2 leave a gap on purpose: a distribution numbered 0, 1 in sequence would
    // differ from its system's service, while a copied service matches.
    for (int service : {0, 2})
        db::ExecSQLParams(doc->Connection, "INSERT INTO Zone_Sistemi (ParentID, Servizio) VALUES (?, ?)",
                          Variant::Array({Variant(zone), Variant(service)}));
    // The first round creates the rows and the second finds them in place. A completion that did
    // not look for existing rows would raise the count from 2 to 4.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Reopen(doc->DistribuzioneZona);
        // The inner join ties each distribution to its system through IDSistema: a system without
        // one drops out of the result, and a system with two appears twice.
        auto q = db::NewSQLQuery(doc->Connection,
                                 "SELECT Zone_Sistemi.Servizio AS S, Distribuzione.Servizio AS D, Primario, Fluido, "
                                 "IDCentrale FROM Zone_Sistemi INNER JOIN Distribuzione ON Zone_Sistemi.ID = "
                                 "Distribuzione.IDSistema ORDER BY Zone_Sistemi.Servizio");
        q->Open();
        int rows = 0;
        for (; !q->Eof(); q->Next(), ++rows) {
            EXPECT_EQ(q->FieldByName("D").AsInteger(), q->FieldByName("S").AsInteger());
            EXPECT_FALSE(q->FieldByName("Primario").AsBoolean());
            EXPECT_EQ(q->FieldByName("Fluido").AsInteger(), 1);
            // A zone system's distribution hangs on IDSistema alone. The plant column must stay
            // null, or the row would also count among a plant's distributions.
            EXPECT_TRUE(q->FieldByName("IDCentrale").IsNull());
        }
        EXPECT_EQ(rows, 2);
    }
}

// Completion is decided per plant by whether it has any distribution at all, not by which ones are
// absent. A bare plant gets three primary rows, for services 0, 1 and 2, and a plant with a single
// secondary row gets nothing.
TEST_F(SistemiTest, OnlyPlantsWithoutAnyDistributionGetTheirPrimaryRows)
{
    const int folder = NodeOfKind(tree::kCentraliTermiche);
    const int bare = doc->AddTreeNode("Centrale 2", folder, tree::kCentraleTermica, 2);
    const int partial = doc->AddTreeNode("Centrale 3", folder, tree::kCentraleTermica, 3);
    // A plant is a tree node plus a row in its own table under the same ID, so both are stored
    // before the distributions are opened.
    for (int plant : {bare, partial})
        db::ExecSQLParams(doc->Connection, "INSERT INTO CentraliTermiche (ID) VALUES (?)", plant);
    // Primario is 0 here, so the row is not one of those completion would make, yet its presence
    // is enough to leave this plant alone.
    db::ExecSQLParams(doc->Connection,
                      "INSERT INTO Distribuzione (IDCentrale, Primario, Nome, Servizio) VALUES (?, 0, 'Secondaria', 0)",
                      partial);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Reopen(doc->DistribuzioneCentrale);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ? AND Primario = 1 AND Nome = 'Primario' "
                        "AND Fluido = 1",
                        bare),
                  3);
        // Three rows in total could still repeat a service, so each service is counted separately
        // and must occur exactly once, primary or not.
        for (int service : {0, 1, 2})
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ? AND Servizio = ?",
                            Variant::Array({Variant(bare), Variant(service)})),
                      1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ?", partial), 1);
    }
}

// --- the simulated natural gas --------------------------------------------------------------------------

// An older document keeps its simulated gas as -1, the number the engine
// gives its own natural gas: the row and its uses move to the reserved ID.
TEST_F(SistemiTest, AnOlderSimulatedGasMovesAwayFromTheEnginesNumberWithItsUses)
{
    // The heating value 9.5 marks this row, so the test can tell a row that was moved to the new
    // ID from one made afresh.
    db::ExecSQLParams(doc->Connection,
                      "INSERT INTO Combustibili (ID, Nome, Tipologia, PCI) VALUES (-1, 'Gas naturale simulato', 1, 9.5)");
    const int plant = NodeOfKind(tree::kCentraleTermica);
    const int generator = doc->AddTreeNode("Caldaia", plant, tree::kGeneratoreTermico, 2);
    db::ExecSQLParams(doc->Connection, "INSERT INTO GeneratoriTermici (ID, Combustibile) VALUES (?, -1)", generator);
    // The generators are loaded while they still hold -1. Opening them after the move would show
    // the new number anyway and prove nothing about refreshing a dataset that is already open.
    doc->GeneratoriTermici.Open();
    doc->GeneratoriTermici.Requery();
    db::ExecSQLParams(doc->Connection, "INSERT INTO Subalterni_Fatture (IDSubalterno, Combustibile) VALUES (?, -1)",
                      NodeOfKind(tree::kSubalterno));
    db::ExecSQLParams(doc->Connection, "INSERT INTO Zone_CarichiTermici (IDZona, Combustibile) VALUES (?, -1)",
                      NodeOfKind(tree::kZonaTermica));
    // In the second round no row has ID -1 any more, and the moved row and its uses must stay as
    // the first round left them.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Reopen(doc->Combustibili);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = -1"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 1);
        EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT Nome FROM Combustibili WHERE ID = ?",
                                  TDocument::kSimulatedGasID)
                      .AsString(),
                  "Gas naturale simulato");
        EXPECT_DOUBLE_EQ(
            db::LookupValue(doc->Connection, "SELECT PCI FROM Combustibili WHERE ID = ?", TDocument::kSimulatedGasID)
                .AsFloat(),
            9.5);
        // The query has no WHERE, so it reads the first row the table returns. The test relies on
        // that being the row inserted above.
        for (const char *table : {"GeneratoriTermici", "Subalterni_Fatture", "Zone_CarichiTermici"})
            EXPECT_EQ(Count(std::string("SELECT Combustibile FROM ") + table), TDocument::kSimulatedGasID) << table;
        // The earlier checks read the table; this one requires the reopened dataset itself to show
        // the moved row.
        EXPECT_TRUE(doc->Combustibili.Locate("ID", TDocument::kSimulatedGasID));
        // The generators already open show the new number.
        ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", generator));
        EXPECT_EQ(doc->GeneratoriTermici.FieldByName("Combustibile").AsInteger(), TDocument::kSimulatedGasID);
    }
    // Still kept apart from the user's fuels.
    doc->DeleteUnusedProjectFuels();
    // The clean-up runs once with the generator still using the gas and once with the generators
    // gone. The row must survive both.
    db::ExecSQLParams(doc->Connection, "DELETE FROM GeneratoriTermici");
    doc->DeleteUnusedProjectFuels();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = ?", TDocument::kSimulatedGasID), 1);
}

// The name and the heating value differ from those used for the simulated gas elsewhere, so
// overwriting the row would show in the name, and adding another would show in the count.
TEST_F(SistemiTest, AnExistingSimulatedGasIsLeftUntouched)
{
    db::ExecSQLParams(doc->Connection, "INSERT INTO Combustibili (ID, Nome, Tipologia, PCI) VALUES (?, 'Metano mio', 1, 9.1)",
                      TDocument::kSimulatedGasID);
    // The insert above may itself mark the connection as modified. Clearing the flag here leaves
    // the final check to judge the opening alone.
    doc->Connection.SetModified(false);
    Reopen(doc->Combustibili);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 1);
    EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT Nome FROM Combustibili").AsString(), "Metano mio");
    EXPECT_FALSE(doc->Connection.Modified());
}

// Without the program's archive there is no gas to copy.
TEST_F(SistemiTest, WithoutAnArchiveNoSimulatedGasIsMade)
{
    Reopen(doc->Combustibili);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 0);
}

// The technical archive a managed document asks: the tables of the checks that
// run on opening, and the heating season of climatic zone E.
class TDataArchiveClass : public framework::TArchiveClass {
public:
    // Defined further down, because it makes a TDataArchive, which in turn needs the class object
    // below for GetClass.
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
// GetClass returns a reference to this object and the fixture registers its address, so it has to
// outlive every archive and the registration. At namespace scope it does.
const TDataArchiveClass dataArchiveClass;

// Adds no datasets of its own: it just ties the base archive to its class object, and the tables
// come from the database file the fixture makes.
class TDataArchive : public framework::TArchiveBase {
public:
    explicit TDataArchive(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return dataArchiveClass; }
};

std::unique_ptr<framework::TArchiveBase> TDataArchiveClass::Create(bool isBase) const
{
    return std::make_unique<TDataArchive>(isBase);
}

// Runs the document against a real manager with its own archives. The data file and the
// registration come first, then the manager, then its work area; the document is replaced later,
// once a test has prepared the archive's fuels.
struct ArchiveFuelsTest : SistemiTest {
    std::unique_ptr<framework::TDocsManager> manager;

    void SetUp() override
    {
        SistemiTest::SetUp();
        // The file name must match GetFileName of the archive class. The tables stay empty except
        // Periodi, whose one row gives zone E a season from 15 October to 15 April.
        framework::testing::MakeDatabase(
            app + "/Data.mdb",
            "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
            "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp INTEGER, ClassTempEstiva INTEGER);"
            "CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER, Nome TEXT);"
            "CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso INTEGER, Nome "
            "TEXT);"
            "CREATE TABLE Periodi (ID INTEGER PRIMARY KEY, Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER,"
            " GiornoFine INTEGER, MeseFine INTEGER);"
            "INSERT INTO Periodi (Zona, GiornoInizio, MeseInizio, GiornoFine, MeseFine) VALUES ('E', 15, 10, 15, 4);");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &dataArchiveClass);
        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
    }
    void TearDown() override
    {
        // The document was built with a raw pointer to the manager, so it goes first. The
        // registration is made through a free function and would outlast the fixture, so it is
        // cleared before the base fixture finishes.
        doc.reset();
        manager.reset();
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
        SistemiTest::TearDown();
    }
    // The reference belongs to the manager and is valid only while the manager lives.
    framework::TArchiveKelvo &Archive() { return *manager->GetBaseArchiveKelvo(); }
    // Each fuel gets Tipo 61, a value the tests can look for in the copied row. Tipologia is what
    // separates natural gas, 1, from other fuels.
    void ArchiveFuel(const std::string &name, int tipologia)
    {
        db::ExecSQLParams(Archive().Connection, "INSERT INTO Combustibili (Nome, Tipo, Tipologia) VALUES (?, 61, ?)",
                          Variant::Array({Variant(name), Variant(tipologia)}));
        // The SQL insert bypasses the dataset, so an open one is read again to include the new
        // fuel. A closed one will read it when it opens.
        if (Archive().Combustibili.Active()) Archive().Combustibili.Requery();
    }
    void NewManagedDocument()
    {
        doc.reset();
        // The engine factory is set before NewDocument, so any engine asked for while the document
        // is being filled already comes from the fixture's factory.
        doc = std::make_unique<TDocument>(manager.get());
        doc->SetEngineFactoryOverride(factory);
        doc->NewDocument();
    }
};

TEST_F(ArchiveFuelsTest, ANewDocumentCopiesTheArchivesFirstNaturalGas)
{
    // Natural gases already in the archive are removed, so the candidates are known. Gasolio, of
    // kind 4, goes in ahead of the two gases and must be passed over.
    db::ExecSQLParams(Archive().Connection, "DELETE FROM Combustibili WHERE Tipologia = 1");
    ArchiveFuel("Gasolio", 4);
    ArchiveFuel("Metano", 1);
    ArchiveFuel("Metano bis", 1);
    NewManagedDocument();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 1);
    // The copy takes the fixed name and the reserved ID, not the archive's 'Metano', while
    // Tipologia 1 and Tipo 61 come across unchanged.
    EXPECT_EQ(db::LookupValue(doc->Connection, "SELECT Nome FROM Combustibili WHERE ID = ?", TDocument::kSimulatedGasID)
                  .AsString(),
              "Gas naturale simulato");
    EXPECT_EQ(Count("SELECT Tipologia FROM Combustibili"), 1);
    EXPECT_EQ(Count("SELECT Tipo FROM Combustibili"), 61);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = -1"), 0);
    EXPECT_EQ(doc->Combustibili.RecNo(), 1);
    // Opening again adds nothing.
    Reopen(doc->Combustibili);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 1);
}

TEST_F(ArchiveFuelsTest, AnArchiveWithoutNaturalGasGivesNoSimulatedGas)
{
    // With kind 1 removed, the archive still holds a fuel of kind 4. It must not be taken as a
    // substitute.
    db::ExecSQLParams(Archive().Connection, "DELETE FROM Combustibili WHERE Tipologia = 1");
    ArchiveFuel("Gasolio", 4);
    NewManagedDocument();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili"), 0);
}

// An older tree gets its audit page and with it the heating season of the
// document's climatic zone.
TEST_F(ArchiveFuelsTest, TheAuditPageUpgradeReadsTheHeatingSeasonOfTheClimaticZone)
{
    NewManagedDocument();
    db::ExecSQLParams(doc->Connection, "UPDATE DatiGenerali SET Zona = 'E'");
    // The zone was written by SQL, so the dataset is read again to hold 'E' before the upgrade
    // needs it.
    doc->DatiGenerali.Requery();
    // Removing the audit node makes the tree look like an older one, and reopening the tree below
    // then adds the node back.
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Tipo = ?", tree::kDiagnosiEnergetica);
    // The result file is put in place and the messages are cleared after all preparation, so the
    // missing file and the single notice can come only from the upgrade.
    PutResult(rfCalcolo);
    messages.clear();
    Reopen(doc->Tree);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = ?", tree::kDiagnosiEnergetica), 1);
    EXPECT_EQ(Count("SELECT GiornoIRisc FROM DatiGenerali"), 15);
    EXPECT_EQ(Count("SELECT MeseIRisc FROM DatiGenerali"), 10);
    EXPECT_EQ(Count("SELECT GiornoFRisc FROM DatiGenerali"), 15);
    EXPECT_EQ(Count("SELECT MeseFRisc FROM DatiGenerali"), 4);
    // The season is calculation data: the results go, with one notice.
    EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(doc->UpdateCount(), 0);
}

// --- defaults of new rows ------------------------------------------------------------------------------------

struct NewRowCase {
    // A pointer to a member, so the table of cases names datasets without a document and the loop
    // applies it to the fixture's one.
    db::TQXDataSet TDocument::*dataSet;
    std::vector<std::pair<const char *, Variant>> values;
};

TEST_F(SistemiTest, NewRowsTakeTheirDefaults)
{
    const NewRowCase cases[] = {
        {&TDocument::Zone_Sistemi, {{"NumTerm", Variant(1)}, {"femb", Variant(1.0)}, {"CorrezioneEtaE", Variant(false)}}},
        {&TDocument::ScenariSistemi,
         {{"NumTerm", Variant(1)}, {"femb", Variant(1.0)}, {"CorrezioneEtaE", Variant(false)}}},
        {&TDocument::ScenariInterventi, {{"Tipo", Variant(1)}, {"ApplicaImpianti", Variant(true)}}},
        {&TDocument::ScenariVentilazione, {{"ImpiantoClimatizzazioneVentilazione", Variant(false)}}},
        {&TDocument::DistribuzioneCentrale, {{"Distribuzione_Tipo", Variant(0)}, {"Distribuzione_Anno", Variant(0)}}},
        {&TDocument::DistribuzioneZona, {{"Distribuzione_Tipo", Variant(0)}, {"Distribuzione_Anno", Variant(0)}}},
    };
    for (const NewRowCase &c : cases) {
        db::TQXDataSet &ds = doc.get()->*c.dataSet;
        SCOPED_TRACE(ds.Name());
        if (!ds.Active()) ds.Open();
        // Defaults are read from the row while it is still being inserted, and Cancel then drops
        // it, so nothing is stored and the dataset is free for later use.
        ds.Append();
        for (const auto &[field, value] : c.values) EXPECT_EQ(ds.FieldByName(field).Value(), value) << field;
        ds.Cancel();
    }
}

// Both parameters are set to service 2 before opening and must read 0 afterwards: opening imposes
// the value, and whatever a caller set does not last.
TEST_F(SistemiTest, TheScenarioViewsShowHeatingSystemsOnly)
{
    doc->ScenariSistemi.Parameters().ParamByName("Servizio").SetValue(Variant(2));
    doc->ScenariDistribuzioneUtenza.Parameters()[1].SetValue(Variant(2));
    Reopen(doc->ScenariSistemi);
    Reopen(doc->ScenariDistribuzioneUtenza);
    EXPECT_EQ(doc->ScenariSistemi.Parameters().ParamByName("Servizio").Value(), Variant(0));
    EXPECT_EQ(doc->ScenariDistribuzioneUtenza.Parameters()[1].Value(), Variant(0));
}

// --- which changes make the results stale ------------------------------------------------------------------

struct StaleCase {
    db::TQXDataSet TDocument::*dataSet;
    const char *table;  // a row is stored here first, with the given columns
    // The text that follows the table name in the INSERT. Empty means the row belongs to a tree
    // object and takes the ID of a node made for it.
    std::string columns;
    const char *field;
    // Differs from what the row holds, so posting is a real change: Servizi goes from 1 to 3, for
    // example, and Nome from 'x' to 'y'.
    Variant value;
    bool stale;
};

TEST_F(SistemiTest, OnlyTheListedFieldsMakeTheResultsStale)
{
    const int zone = NodeOfKind(tree::kZonaTermica);
    const int plant = NodeOfKind(tree::kCentraleTermica);
    const std::string z = std::to_string(zone), p = std::to_string(plant);
    // Most datasets appear with both a field that counts and one that does not, so neither
    // resetting on any change nor never resetting would pass.
    const StaleCase cases[] = {
        {&TDocument::Combustibili, "Combustibili", "(ID, Nome) VALUES (40, 'x')", "PCI", Variant(9.6), true},
        {&TDocument::Combustibili, "Combustibili", "(ID, Nome) VALUES (41, 'x')", "cgRefE", Variant(0.4), true},
        {&TDocument::Combustibili, "Combustibili", "(ID, Nome) VALUES (42, 'x')", "Nome", Variant("y"), false},
        {&TDocument::Zone_Centrali, "Zone_Centrali", "(IDZona, Servizi) VALUES (" + z + ", 1)", "Servizi",
         Variant(3), true},
        {&TDocument::Zone_Sistemi, "Zone_Sistemi", "(ParentID, Servizio) VALUES (" + z + ", 0)", "REmiss",
         Variant(95.0), true},
        {&TDocument::Zone_Sistemi, "Zone_Sistemi", "(ParentID, Servizio) VALUES (" + z + ", 0)",
         "CorrezioneEtaE", Variant(true), false},
        {&TDocument::DistribuzioneCentrale, "Distribuzione",
         "(IDCentrale, Primario, Servizio, Nome) VALUES (" + p + ", 0, 0, 'S1')", "UsaDatiUtenza",
         Variant(true), true},
        {&TDocument::DistribuzioneCentrale, "Distribuzione",
         "(IDCentrale, Primario, Servizio, Nome) VALUES (" + p + ", 0, 0, 'S2')", "RDis", Variant(90.0),
         false},
        {&TDocument::ScenariInterventi, "ScenariInterventi", "", "Costo", Variant(1000.0), true},
        {&TDocument::ScenariInterventi, "ScenariInterventi", "", "ParentID", Variant(5), false},
    };
    for (const StaleCase &c : cases) {
        db::TQXDataSet &ds = doc.get()->*c.dataSet;
        SCOPED_TRACE(std::string(ds.Name()) + "." + c.field);
        if (c.columns.empty()) {
            // A tree object: its node first.
            const int node = doc->AddTreeNode("Intervento", Variant::Null(), 184, 1);
            db::ExecSQLParams(doc->Connection, std::string("INSERT INTO ") + c.table + " (ID) VALUES (?)", node);
        } else {
            db::ExecSQLParams(doc->Connection, std::string("INSERT INTO ") + c.table + " " + c.columns);
        }
        // Relies on the new row having the highest ID, which is why the fuels rise from 40 to 42.
        // It is read before the reopening, since opening the distributions can add rows of its
        // own.
        const int id = Count(std::string("SELECT MAX(ID) FROM ") + c.table);
        // A detail shows its master's rows: the query is read without its master.
        if (ds.DataSource()) {
            ds.SetDataSource(nullptr);
            ds.SetMasterFields("");
        }
        for (auto &param : ds.Parameters()) param.SetValue(Variant::Null());
        // A dataset with its own query text may filter the new row out, so it reads the whole
        // table instead. The change stays on the dataset, and later cases with the same one simply
        // repeat it.
        if (ds.CommandType() == db::cmdText) {
            ds.Close();
            ds.SetCommandText(std::string("SELECT * FROM ") + c.table);
        }
        Reopen(ds);
        ASSERT_TRUE(ds.Locate("ID", id));
        // Placed after the reopening, so that only the edit and post below can remove the file.
        PutResult(rfCalcolo);
        messages.clear();
        ds.Edit();
        ds.FieldByName(c.field).SetValue(c.value);
        ds.Post();
        EXPECT_EQ(!Exists(ResultFile(rfCalcolo)), c.stale);
        // Holds for both outcomes: a change that counts has been acted on by the time Post
        // returns, and one that does not leaves nothing waiting.
        EXPECT_FALSE(doc->PendingReset());
    }
}

// The scenario distributions compare fields but reset nothing themselves:
// the next reset of any dataset acts on their change.
TEST_F(SistemiTest, AScenarioDistributionChangeWaitsForTheNextReset)
{
    struct Case {
        const char *field;
        Variant value;
        bool pending;
    } cases[] = {{"Tf", Variant(70.0), true}, {"PompaVariabile", Variant(true), true}, {"Nome", Variant("n"), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        // Starts from Tf 60, so setting 70 is a change. A new row per case keeps one case's edits
        // out of the next.
        db::ExecSQLParams(doc->Connection, "INSERT INTO ScenariDistribuzione (Tf) VALUES (60)");
        const int id = Count("SELECT MAX(ID) FROM ScenariDistribuzione");
        Reopen(doc->ScenariDistribuzione);
        ASSERT_TRUE(doc->ScenariDistribuzione.Locate("ID", id));
        doc->ScenariDistribuzione.Edit();
        doc->ScenariDistribuzione.FieldByName(c.field).SetValue(c.value);
        doc->ScenariDistribuzione.Post();
        EXPECT_EQ(doc->PendingReset(), c.pending);
        // Acts on the waiting change and so clears it. Without this, the mark left by
        // PompaVariabile would still be set when the Nome case expects none.
        doc->CheckAndReset(doc->ScenariDistribuzione);
    }
}

} // namespace

// Heating plants, generators, storage tanks and fuels: a plant's services
// follow from its generators, tanks and zone links follow the plant, a new
// plant gets its primary distributions and storage folder, unused fuels go.

#include "DocumentTestSupport.h"
#include "PlantTestSupport.h"

#include "document/TreeKinds.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsDB.h"

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// Service sets are bit masks. A new plant's default of 3 is heating and hot water, so adding this
// bit gives 7, the full set that several tests store. Servizio in Distribuzione is not a mask but
// a plain index from 0 to 2.
constexpr int kCooling = 4;

// The helpers come in two sorts. NewPlant, NewGenerator, DeleteNode, MoveNode and
// PostPlantServices go through the document's datasets, so its rules run; StoredTank and
// StoreServices write their rows with SQL to set up a state the rules would not leave alone. The
// look-ups query the connection, so they see what is stored and not what a dataset holds in
// memory.
struct CentraliTest : DocumentFixture {
    int plant1 = 0;  // the plant of the default tree

    void SetUp() override
    {
        DocumentFixture::SetUp();
        plant1 = NodeOfKind(tree::kCentraleTermica);
        // The helpers append to and locate rows in these datasets, so they are open before a test
        // body runs.
        doc->GeneratoriTermici.Open();
        doc->Accumuli.Open();
    }
    // Reads any single integer, not only a COUNT. Tests rely on a look-up that finds no row giving
    // 0, as when StorageFolder is expected to be 0 for a plant that failed to post.
    int Count(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(doc->Connection, sql, params).AsInteger();
    }
    // MIN picks the oldest node of the kind, so the answer stays the default tree's node after a
    // test adds another of that kind.
    int NodeOfKind(int kind) { return Count("SELECT MIN(ID) FROM Tree WHERE Tipo = ?", kind); }
    int Services(int plant) { return Count("SELECT TipoSistema FROM CentraliTermiche WHERE ID = ?", plant); }
    // Matches on the parent as well as the kind, because each plant has a storage folder of its
    // own.
    int StorageFolder(int plant)
    {
        return Count("SELECT ID FROM Tree WHERE Tipo = ? AND ParentID = ?",
                     Variant::Array({Variant(tree::kAccumuli), Variant(plant)}));
    }
    // The node comes first because the plant's row takes the node's ID as its key. The post of the
    // row then brings in the primary distributions.
    int NewPlant(const std::string &name)
    {
        const int id = doc->AddTreeNode(name, NodeOfKind(tree::kCentraliTermiche), tree::kCentraleTermica, 2);
        doc->CentraliTermiche.Append();
        doc->CentraliTermiche.FieldByName("ID").SetAsInteger(id);
        doc->CentraliTermiche.Post();
        return id;
    }
    // A generator node and row under the plant, through the datasets and their rules.
    int NewGenerator(int plant, int services, const Variant &fuel = Variant::Null())
    {
        // The row names no plant. A generator belongs to the plant its node hangs under, so the
        // node has to exist before the post, and changing the node's parent is enough to move the
        // generator.
        const int id = doc->AddTreeNode("Generatore", plant, tree::kGeneratoreTermico, 9);
        doc->GeneratoriTermici.Append();
        doc->GeneratoriTermici.FieldByName("ID").SetAsInteger(id);
        doc->GeneratoriTermici.FieldByName("TipoSistema").SetAsInteger(services);
        doc->GeneratoriTermici.FieldByName("Combustibile").SetValue(fuel);
        doc->GeneratoriTermici.Post();
        return id;
    }
    // A tank stored without the rules, with the services given.
    int StoredTank(int plant, int services)
    {
        // The plant needs its storage folder already, since the tank's node is hung under it. The
        // open Accumuli dataset is not requeried, so tests check these tanks by SQL.
        const int id = doc->AddTreeNode("Accumulo", StorageFolder(plant), kTankNode, 1);
        db::ExecSQLParams(doc->Connection, "INSERT INTO Accumuli (ID, TipoSistema) VALUES (?, ?)",
                          Variant::Array({Variant(id), Variant(services)}));
        return id;
    }
    // Deletes through the tree dataset, not the generator's own, so what follows for the plant has
    // to come from the tree's rules.
    void DeleteNode(int id)
    {
        // A fatal assertion returns only from this helper. The calling test carries on, so a
        // missing node shows as a failure here and perhaps more below.
        ASSERT_TRUE(doc->Tree.Locate("ID", id));
        doc->Tree.Delete();
    }
    // Changes nothing but ParentID; the generator's row stays as it is, and the services of the
    // plants concerned must follow from the tree post alone.
    void MoveNode(int id, int parent)
    {
        ASSERT_TRUE(doc->Tree.Locate("ID", id));
        doc->Tree.Edit();
        doc->Tree.FieldByName("ParentID").SetAsInteger(parent);
        doc->Tree.Post();
    }
    // Sets the services without running the plant's rules, so tanks and zone links keep what they
    // had.
    void StoreServices(int plant, int services)
    {
        db::ExecSQLParams(doc->Connection, "UPDATE CentraliTermiche SET TipoSistema = ? WHERE ID = ?",
                          Variant::Array({Variant(services), Variant(plant)}));
        // Without the requery the dataset would still hold the old services, and a later edit
        // would be compared with a value that is no longer stored.
        doc->CentraliTermiche.Requery();
    }
    // The counterpart of StoreServices: the change is posted through the dataset, so the zone
    // links are adjusted to it.
    void PostPlantServices(int plant, int services)
    {
        ASSERT_TRUE(doc->CentraliTermiche.Locate("ID", plant));
        doc->CentraliTermiche.Edit();
        doc->CentraliTermiche.FieldByName("TipoSistema").SetAsInteger(services);
        doc->CentraliTermiche.Post();
    }
};

// --- a new plant --------------------------------------------------------------------------------------

TEST_F(CentraliTest, ANewPlantGetsItsPrimaryDistributionsAndAnEmptyStorageFolder)
{
    // The plant of the default tree and one made by NewPlant must come out alike, so both go
    // through the same checks.
    for (int plant : {plant1, NewPlant("Centrale 2")}) {
        SCOPED_TRACE(plant);
        auto q = db::NewSQLQuery(doc->Connection,
                                 "SELECT Nome, Primario, Servizio, Fluido, IDSistema FROM Distribuzione WHERE IDCentrale = ? "
                                 "ORDER BY Servizio",
                                 plant);
        q->Open();
        // Serves as the expected index and as the row counter. With the rows sorted by Servizio,
        // only 0, 1, 2 passes: for 0, 0, 1 the second row already fails, and a fourth row breaks
        // the count of 3 after the loop.
        int service = 0;
        for (; !q->Eof(); q->Next(), ++service) {
            EXPECT_EQ(q->FieldByName("Nome").AsString(), "Primario");
            EXPECT_TRUE(q->FieldByName("Primario").AsBoolean());
            EXPECT_EQ(q->FieldByName("Servizio").AsInteger(), service);
            EXPECT_EQ(q->FieldByName("Fluido").AsInteger(), 1);
            EXPECT_TRUE(q->FieldByName("IDSistema").IsNull());
        }
        EXPECT_EQ(service, 3);
        const int folder = StorageFolder(plant);
        // Fatal, because the checks below would otherwise look up the name, position and children
        // of node 0.
        ASSERT_NE(folder, 0);
        EXPECT_EQ(doc->GetTreeNodeName(folder), "Accumuli");
        EXPECT_EQ(Count("SELECT Posizione FROM Tree WHERE ID = ?", folder), 1);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ParentID = ?", folder), 0);
        EXPECT_EQ(Services(plant), kHeating | kHotWater);
    }
}

// The primary rows and the storage folder are written with the plant or not at all.
TEST_F(CentraliTest, APlantWhosePrimaryRowsCannotBeWrittenLeavesNothing)
{
    // The trigger refuses only service 2, so the rows of the other services can be written before
    // the failure. In SQLite, RAISE(ABORT) undoes the failing statement but keeps the transaction
    // open, so those earlier rows vanish only if the post itself rolls back.
    doc->Connection.Database().ExecuteNative(
        "CREATE TRIGGER refuse BEFORE INSERT ON Distribuzione WHEN NEW.Servizio = 2 BEGIN SELECT RAISE(ABORT, "
        "'rifiutato'); END");
    // Spelled out instead of calling NewPlant, because the post is expected to throw and the ID is
    // still needed for the checks afterwards.
    const int id = doc->AddTreeNode("Centrale 2", NodeOfKind(tree::kCentraliTermiche), tree::kCentraleTermica, 2);
    doc->CentraliTermiche.Append();
    doc->CentraliTermiche.FieldByName("ID").SetAsInteger(id);
    EXPECT_ANY_THROW(doc->CentraliTermiche.Post());
    // Drops the pending insert that the failed post leaves in the dataset.
    doc->CentraliTermiche.Cancel();
    // The failed post has to close the transaction it opened; one left open would swallow later
    // writes.
    EXPECT_FALSE(doc->Connection.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CentraliTermiche WHERE ID = ?", id), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE IDCentrale = ?", id), 0);
    EXPECT_EQ(StorageFolder(id), 0);
}

// The field name is also the trace label, so a wrong default is reported by its field.
struct DefaultCase {
    const char *field;
    Variant value;
};

// Reads the record being inserted, so the caller must have appended a row first, and cancels it
// afterwards.
void ExpectDefaults(db::TDataSet &ds, const std::vector<DefaultCase> &cases)
{
    for (const DefaultCase &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ds.FieldByName(c.field).Value(), c.value);
    }
}

// The defaults have to be there right after Append. No row is posted, and each Cancel leaves the
// tables as they were.
TEST_F(CentraliTest, NewRowsTakeTheirDefaults)
{
    // Thermal and electric generators must start with the same text, so both blocks compare with
    // this one value.
    const std::string albedo = "0.200.200.200.200.200.200.200.200.200.200.200.20";
    doc->CentraliTermiche.Append();
    ExpectDefaults(doc->CentraliTermiche, {{"TipoSistema", Variant(3)},
                                           {"TipoFunzionamento", Variant(0)},
                                           {"DistribuzioneRaffComeRisc", Variant(true)},
                                           {"UTAPresente", Variant(false)},
                                           {"BatteriaRisc", Variant(false)},
                                           {"BatteriaRaff", Variant(false)},
                                           {"UsaEfficienzaNominale", Variant(true)}});
    doc->CentraliTermiche.Cancel();
    doc->GeneratoriTermici.Append();
    ExpectDefaults(doc->GeneratoriTermici, {{"TipoSistema", Variant(3)},
                                            {"RipartizioneCarico", Variant(0)},
                                            {"fpfuel", Variant(1)},
                                            {"etagF2", Variant(false)},
                                            {"etagF3", Variant(false)},
                                            {"CalcoloAcsSeparato", Variant(false)},
                                            {"pdcServiziRecuperi", Variant(3)},
                                            {"Albedo", Variant(albedo)},
                                            {"GenCombustionePn10", Variant(false)}});
    doc->GeneratoriTermici.Cancel();
    // Opened here because SetUp opens only the thermal generators and the tanks.
    doc->GeneratoriElettrici.Open();
    doc->GeneratoriElettrici.Append();
    ExpectDefaults(doc->GeneratoriElettrici, {{"Integrazione", Variant(0)},
                                              {"EfficienzaSistema", Variant(0.7)},
                                              {"Albedo", Variant(albedo)},
                                              {"TipoCalcoloPotenza", Variant(0)}});
    doc->GeneratoriElettrici.Cancel();
    doc->Accumuli.Append();
    ExpectDefaults(doc->Accumuli, {{"KNoto", Variant(false)}, {"Solare", Variant(false)}});
    doc->Accumuli.Cancel();
}

// --- service sets from the generators -----------------------------------------------------------------

TEST_F(CentraliTest, DeletingTheLastHotWaterGeneratorTakesHotWaterFromThePlantAndItsTanks)
{
    // This generator keeps heating alive, so the later deletion takes away one service and not the
    // whole set.
    NewGenerator(plant1, kHeating);
    const int boiler = NewGenerator(plant1, kHotWater);
    EXPECT_EQ(Services(plant1), kHeating | kHotWater);
    // The tanks are stored after the generators, so that the deletion is the first change of
    // services they go through.
    const int both = StoredTank(plant1, kHeating | kHotWater);
    const int hotWaterOnly = StoredTank(plant1, kHotWater);
    // The plant falls from heating and hot water to heating. The first tank is cut down to the
    // part still served; the second would be left with an empty set, so its row and its node are
    // deleted.
    DeleteNode(boiler);
    EXPECT_EQ(Services(plant1), kHeating);
    EXPECT_EQ(Count("SELECT TipoSistema FROM Accumuli WHERE ID = ?", both), kHeating);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Accumuli WHERE ID = ?", hotWaterOnly), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ID = ?", hotWaterOnly), 0);
    // The open tree dataset must have lost the node too, not only the table.
    EXPECT_FALSE(doc->Tree.Locate("ID", hotWaterOnly));
    // No requery comes before this, so the dataset itself must already show the recomputed
    // services.
    doc->CentraliTermiche.Locate("ID", plant1);
    EXPECT_EQ(doc->CentraliTermiche.FieldByName("TipoSistema").AsInteger(), kHeating);
}

// A plant's services are the union of its generators' and replace what was stored. The default 3
// becomes 4 with one cooling generator, then 7 when one for heating and hot water joins it.
TEST_F(CentraliTest, AGeneratorsServicesMakeThePlantsServices)
{
    NewGenerator(plant1, kCooling);
    EXPECT_EQ(Services(plant1), kCooling);
    const int second = NewGenerator(plant1, kHeating | kHotWater);
    EXPECT_EQ(Services(plant1), kHeating | kHotWater | kCooling);
    // Editing the second generator down to heating removes hot water from the plant, because the
    // first offers cooling only.
    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", second));
    doc->GeneratoriTermici.Edit();
    doc->GeneratoriTermici.FieldByName("TipoSistema").SetAsInteger(kHeating);
    doc->GeneratoriTermici.Post();
    EXPECT_EQ(Services(plant1), kHeating | kCooling);
}

// The union over no generators is the empty set, so the plant ends at 0 and does not return to its
// default of 3.
TEST_F(CentraliTest, WithoutGeneratorsAPlantServesNothing)
{
    const int only = NewGenerator(plant1, kHeating);
    DeleteNode(only);
    EXPECT_EQ(Services(plant1), 0);
}

TEST_F(CentraliTest, MovingAGeneratorRecomputesBothPlantsAndOtherMovesNone)
{
    const int plant2 = NewPlant("Centrale 2");
    const int heater = NewGenerator(plant1, kHeating);
    NewGenerator(plant1, kHotWater);
    NewGenerator(plant2, kCooling);
    // A move touches two unions: plant1 loses heating and keeps hot water, while plant2 gains
    // heating beside its cooling. Recomputing only the new parent would leave plant1 with a
    // service nothing supplies.
    MoveNode(heater, plant2);
    EXPECT_EQ(Services(plant1), kHotWater);
    EXPECT_EQ(Services(plant2), kHeating | kCooling);

    // Any other node moves without a recomputation.
    StoreServices(plant1, 7);
    // Neither plant's generators add up to 7, so any recomputation would show: plant1 would fall
    // to hot water, plant2 to heating and cooling.
    StoreServices(plant2, 7);
    MoveNode(NodeOfKind(tree::kLayout), NodeOfKind(tree::kCertificazione));
    EXPECT_EQ(Services(plant1), 7);
    EXPECT_EQ(Services(plant2), 7);
}

// A generator is made in two steps, node and then row. In between the plant has a generator node
// but no generator row, and recomputing at that point would give an empty set and delete the tank.
TEST_F(CentraliTest, AddingAGeneratorNodeKeepsTheTanksOfAPlantWithoutGenerators)
{
    const int tank = StoredTank(plant1, kHotWater);
    const int node = doc->AddTreeNode("Generatore", plant1, tree::kGeneratoreTermico, 2);
    // Checked between the two steps, while the generator's row does not exist yet.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Accumuli WHERE ID = ?", tank), 1);
    doc->GeneratoriTermici.Append();
    doc->GeneratoriTermici.FieldByName("ID").SetAsInteger(node);
    doc->GeneratoriTermici.FieldByName("TipoSistema").SetAsInteger(kHotWater);
    doc->GeneratoriTermici.Post();
    EXPECT_EQ(Services(plant1), kHotWater);
    EXPECT_EQ(Count("SELECT TipoSistema FROM Accumuli WHERE ID = ?", tank), kHotWater);
}

// --- scenario mode --------------------------------------------------------------------------------------

TEST_F(CentraliTest, InScenarioModeGeneratorChangesRecomputeNothing)
{
    const int generator = NewGenerator(plant1, kHeating | kHotWater);
    // A scenario plant that stands for the project's plant, with a generator of its own.
    doc->SetScenarioMode(true);
    // The scenario plant has no parent node; it is tied to the project's plant only by RifID, set
    // just below.
    const int scenarioPlant = doc->AddTreeNode("Centrale", Variant::Null(), tree::kCentraleTermica, 5);
    db::ExecSQLParams(doc->Connection, "UPDATE Tree SET RifID = ? WHERE ID = ?",
                      Variant::Array({Variant(plant1), Variant(scenarioPlant)}));
    db::ExecSQLParams(doc->Connection, "INSERT INTO CentraliTermiche (ID, TipoSistema) VALUES (?, 7)", scenarioPlant);
    const int scenarioGenerator = doc->AddTreeNode("Gen", scenarioPlant, tree::kGeneratoreTermico, 1);
    const int copy = doc->AddTreeNode("Gen", scenarioPlant, tree::kGeneratoreTermico, 2);
    for (int id : {scenarioGenerator, copy})
        db::ExecSQLParams(doc->Connection, "INSERT INTO GeneratoriTermici (ID, TipoSistema) VALUES (?, 7)", id);
    // The rows above were inserted by SQL, so the open datasets must be requeried before Locate
    // can find them.
    doc->GeneratoriTermici.Requery();
    doc->CentraliTermiche.Requery();

    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", scenarioGenerator));
    doc->GeneratoriTermici.Edit();
    doc->GeneratoriTermici.FieldByName("TipoSistema").SetAsInteger(kCooling);
    doc->GeneratoriTermici.Post();
    EXPECT_EQ(Services(scenarioPlant), 7);
    DeleteNode(scenarioGenerator);
    EXPECT_EQ(Services(scenarioPlant), 7);
    // The mode has to be switched off before the next edit, because generator changes made in it
    // are not carried to a plant.
    doc->SetScenarioMode(false);

    // Back in the project: the scenario copies of the plant's generators keep only its services.
    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", generator));
    doc->GeneratoriTermici.Edit();
    doc->GeneratoriTermici.FieldByName("TipoSistema").SetAsInteger(kHeating);
    doc->GeneratoriTermici.Post();
    EXPECT_EQ(Services(plant1), kHeating);
    // The copy hangs under the scenario plant whose RifID is plant1. Its 7 is cut to what plant1
    // still offers, heating, while the scenario plant's own stored 7 is left alone.
    EXPECT_EQ(Count("SELECT TipoSistema FROM GeneratoriTermici WHERE ID = ?", copy), kHeating);
    EXPECT_EQ(Services(scenarioPlant), 7);
}

// --- zone links follow the plant ---------------------------------------------------------------------------

struct LinkCase {
    // Used as the name of the zone's node and as the message of a failed check.
    const char *what;
    // True means that the zone lacks the service, matching the Assente columns they are stored in.
    bool noHeating, noHotWater, noCooling;
    // A Variant and not a bool, because NULL is a case of its own: an unknown production counts as
    // none.
    Variant producesHotWater;
    int expected;  // after the plant goes from 7 to heating and hot water
};

// A link ends with the plant's services less those the zone lacks, and hot water also needs
// ProduzioneACS to be true. For the zone without heating, heating and hot water less heating
// leaves hot water.
TEST_F(CentraliTest, ZoneLinksFollowThePlantsServices)
{
    const LinkCase cases[] = {
        {"a zone with every service", false, false, false, Variant(true), kHeating | kHotWater},
        {"a zone without heating", true, false, false, Variant(true), kHotWater},
        {"a zone without hot water", false, true, false, Variant(true), kHeating},
        {"a zone that produces no hot water", false, false, false, Variant(false), kHeating},
        {"a zone whose production is unknown", false, false, false, Variant::Null(), kHeating},
        {"a zone without cooling", false, false, true, Variant(true), kHeating | kHotWater},
    };
    StoreServices(plant1, 7);
    const int unit = NodeOfKind(tree::kSubalterno);
    std::vector<int> links;
    int position = 10;
    for (const LinkCase &c : cases) {
        const int zone = doc->AddTreeNode(c.what, unit, tree::kZonaTermica, position++);
        db::ExecSQLParams(doc->Connection,
                          "INSERT INTO [Zone] (ID, RiscaldamentoAssente, ACSAssente, RaffrescamentoAssente, ProduzioneACS) "
                          "VALUES (?, ?, ?, ?, ?)",
                          Variant::Array({Variant(zone), Variant(c.noHeating), Variant(c.noHotWater),
                                          Variant(c.noCooling), c.producesHotWater}));
        // Every link starts at 7, even where the zone lacks a service, so any trimming by the
        // rules becomes visible.
        db::ExecSQLParams(doc->Connection, "INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi) VALUES (?, ?, 7)",
                          Variant::Array({Variant(zone), Variant(plant1)}));
        // Takes the link just inserted, so that links[i] belongs to cases[i].
        links.push_back(Count("SELECT MAX(ID) FROM Zone_Centrali"));
    }
    // A post that keeps the services leaves the links alone.
    ASSERT_TRUE(doc->CentraliTermiche.Locate("ID", plant1));
    // Only the description changes. Several links hold services their zone lacks, so they would
    // shrink from 7 if this post adjusted them.
    doc->CentraliTermiche.Edit();
    doc->CentraliTermiche.FieldByName("Descrizione").SetAsString("Centrale");
    doc->CentraliTermiche.Post();
    for (int link : links) EXPECT_EQ(Count("SELECT Servizi FROM Zone_Centrali WHERE ID = ?", link), 7);

    PostPlantServices(plant1, kHeating | kHotWater);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Count("SELECT Servizi FROM Zone_Centrali WHERE ID = ?", links[i]), cases[i].expected) << cases[i].what;
}

// --- storage tanks -----------------------------------------------------------------------------------------

TEST_F(CentraliTest, ANewTankKeepsTheServicesTypedForItWithinThePlants)
{
    // Cooling is left out so that a tank can ask for a service the plant does not have.
    StoreServices(plant1, kHeating | kHotWater);
    const int folder = StorageFolder(plant1);
    // The expected set is the typed one cut to the plant's: hot water and cooling become hot
    // water. If nothing was typed or nothing remains, as with cooling alone, the tank takes all
    // the plant's services.
    const struct {
        const char *what;
        Variant typed;
        int expected;
    } cases[] = {
        {"untyped", Variant::Null(), kHeating | kHotWater},
        {"hot water only", Variant(kHotWater), kHotWater},
        {"heating only", Variant(kHeating), kHeating},
        {"hot water and cooling", Variant(kHotWater | kCooling), kHotWater},
        {"cooling, which the plant lacks", Variant(kCooling), kHeating | kHotWater},
    };
    // The tree's current row is the storage folder, or the tank's own node under it.
    for (bool fromFolder : {true, false})
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromFolder ? ", from the folder" : ", from the tank's node"));
            const int tank = doc->AddTreeNode("Accumulo", folder, kTankNode, 1);
            // AddTreeNode leaves the tree on the new tank's node. Moving to the folder gives the
            // other starting point, and the rules must find the plant from either.
            if (fromFolder) {
                ASSERT_TRUE(doc->Tree.Locate("ID", folder));
            }
            doc->Accumuli.Append();
            doc->Accumuli.FieldByName("ID").SetAsInteger(tank);
            doc->Accumuli.FieldByName("TipoSistema").SetValue(c.typed);
            doc->Accumuli.Post();
            EXPECT_EQ(Count("SELECT TipoSistema FROM Accumuli WHERE ID = ?", tank), c.expected);
        }
}

// --- distributions -----------------------------------------------------------------------------------------

TEST_F(CentraliTest, ADuplicateDistributionNameIsRefusedAndTheRowStaysInEdit)
{
    doc->DistribuzioneCentrale.Open();
    // Appends the same row at each call, so that the second call differs from the first in nothing
    // but coming later.
    auto append = [&] {
        doc->DistribuzioneCentrale.Append();
        doc->DistribuzioneCentrale.FieldByName("IDCentrale").SetAsInteger(plant1);
        doc->DistribuzioneCentrale.FieldByName("Primario").SetAsBoolean(false);
        doc->DistribuzioneCentrale.FieldByName("Servizio").SetAsInteger(0);
        doc->DistribuzioneCentrale.FieldByName("Nome").SetAsString("Montante nord");
        doc->DistribuzioneCentrale.Post();
    };
    append();
    try {
        // Only an EWarning with the exact text passes. Another exception type escapes the handler
        // and fails the test, and a silent post reaches FAIL.
        append();
        FAIL() << "a second row of the same name was posted";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Montante nord già presente.");
    }
    // The refused row is still being inserted, with its values, so the name can be corrected and
    // posted again. Here Cancel drops it, and just the first row remains.
    EXPECT_EQ(doc->DistribuzioneCentrale.State(), db::dsInsert);
    doc->DistribuzioneCentrale.Cancel();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Distribuzione WHERE Nome = 'Montante nord'"), 1);
}

// --- fuels ---------------------------------------------------------------------------------------------------

TEST_F(CentraliTest, FuelsNothingUsesAreDeletedButNeverTheReservedOnes)
{
    // Fuel 5 will be used by the burner and 9 by nothing. Nothing refers to -2 and 0 either, yet
    // they must survive.
    for (int id : {-2, 0, 5, 6, 7, 8, 9})
        db::ExecSQLParams(doc->Connection, "INSERT INTO Combustibili (ID, Nome) VALUES (?, 'c')", id);
    doc->Combustibili.Requery();
    // Used elsewhere: 6 by a generator stored before, 7 by a bill, 8 by a heat load.
    const int stored = doc->AddTreeNode("Generatore", plant1, tree::kGeneratoreTermico, 8);
    // Stored by SQL, so that no clean-up of fuels runs before all the uses are in place.
    db::ExecSQLParams(doc->Connection, "INSERT INTO GeneratoriTermici (ID, TipoSistema, Combustibile) VALUES (?, 2, 6)",
                      stored);
    db::ExecSQLParams(doc->Connection, "INSERT INTO Subalterni_Fatture (IDSubalterno, Combustibile) VALUES (?, 7)",
                      NodeOfKind(tree::kSubalterno));
    db::ExecSQLParams(doc->Connection, "INSERT INTO Zone_CarichiTermici (IDZona, Combustibile) VALUES (?, 8)",
                      NodeOfKind(tree::kZonaTermica));
    // Posting this generator runs the clean-up with fuel 5 in use, so 5 stays for now.
    const int burner = NewGenerator(plant1, kHeating, Variant(5));
    doc->GeneratoriTermici.Requery();
    // Posting a generator already took the unused fuel 9 away.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = 9"), 0);
    ASSERT_TRUE(doc->GeneratoriTermici.Locate("ID", burner));
    // Deleting the row through its dataset takes away the last user of fuel 5, so 5 goes as well.
    doc->GeneratoriTermici.Delete();
    auto q = db::NewSQLQuery(doc->Connection, "SELECT ID FROM Combustibili ORDER BY ID");
    q->Open();
    std::vector<int> left;
    for (; !q->Eof(); q->Next()) left.push_back(q->FieldByName("ID").AsInteger());
    // Of the seven inserted, 9 went with the post and 5 with the deletion; 6, 7 and 8 still have a
    // user, and -2 and 0 are reserved.
    EXPECT_EQ(left, (std::vector<int>{-2, 0, 6, 7, 8}));
    // The open dataset must agree with the table without a requery.
    EXPECT_EQ(doc->Combustibili.RecordCount(), 5);

    // Deleting the bill and the heat load frees their fuels.
    doc->Zone_Carichi.Open();
    // The zone is made current before the heat loads are requeried, so the deletion below meets
    // the load stored for it.
    doc->Zone.Locate("ID", NodeOfKind(tree::kZonaTermica));
    doc->Zone_Carichi.Requery();
    ASSERT_FALSE(doc->Zone_Carichi.IsEmpty());
    doc->Zone_Carichi.Delete();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = 8"), 0);
    // The bill has not been deleted, so it still holds fuel 7.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Combustibili WHERE ID = 7"), 1);
}

// --- generators on opening -----------------------------------------------------------------------------------

TEST_F(CentraliTest, OpeningTheGeneratorsFillsTheEfficiencyOfHotWaterAppliances)
{
    // The arguments are the TipoApparecchio and VersioneApparecchio stored for the water heater
    // below.
    const Variant expected = engine::RendimentoProduzioneACSDefault(1, 2);
    // With a NULL here the comparison further down would prove nothing.
    ASSERT_FALSE(expected.IsNull());
    const int heater = doc->AddTreeNode("Scaldacqua", plant1, tree::kGeneratoreTermico, 3);
    // Has an appliance type but a Tipologia of 1 and not 5, so its efficiency must stay NULL.
    const int other = doc->AddTreeNode("Caldaia", plant1, tree::kGeneratoreTermico, 4);
    db::ExecSQLParams(doc->Connection,
                      "INSERT INTO GeneratoriTermici (ID, Tipologia, TipoApparecchio, VersioneApparecchio) VALUES (?, 5, 1, 2)",
                      heater);
    db::ExecSQLParams(doc->Connection, "INSERT INTO GeneratoriTermici (ID, Tipologia, TipoApparecchio) VALUES (?, 1, 1)",
                      other);
    PutResult(rfCalcolo);
    // The efficiencies are filled on opening. SetUp opened the dataset before these rows existed,
    // so it has to be closed and opened again.
    doc->GeneratoriTermici.Close();
    doc->GeneratoriTermici.Open();
    EXPECT_DOUBLE_EQ(db::LookupValue(doc->Connection, "SELECT RProd FROM GeneratoriTermici WHERE ID = ?", heater).AsFloat(),
                     expected.AsFloat());
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT RProd FROM GeneratoriTermici WHERE ID = ?", other).IsNull());
    // Filling the values must not count as an update of the document, and the dataset must be back
    // on its first row afterwards.
    EXPECT_EQ(doc->UpdateCount(), 0);
    EXPECT_EQ(doc->GeneratoriTermici.RecNo(), 1);
}

} // namespace

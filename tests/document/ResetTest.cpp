// When a post changes data the results depend on, the result files go, the
// engines are dropped and the user is told once.

#include "DocumentTestSupport.h"

#include "lib/db/GenUtilsDB.h"

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

constexpr double k1Jun2015 = 42156, k1Nov2015 = 42309;

struct ResetTest : DocumentFixture {
    void SetUp() override
    {
        DocumentFixture::SetUp();
        PutResult(rfCalcolo);
    }
    int Count(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(doc->Connection, sql, params).AsInteger();
    }
};

// --- which general-data changes make the results stale --------------------------------

struct GeneralCase {
    const char *what;
    std::vector<std::pair<const char *, Variant>> before;  // stored without the rules
    const char *field;
    Variant value;
    bool stale;
};

TEST_F(ResetTest, GeneralDataChanges)
{
    const GeneralCase cases[] = {
        {"a listed text", {{"Comune", Variant("Roma")}}, "Comune", Variant("Milano"), true},
        {"letter case only", {{"Comune", Variant("Roma")}}, "Comune", Variant("ROMA"), true},
        {"the same text again", {{"Comune", Variant("Roma")}}, "Comune", Variant("Roma"), false},
        {"Null to a value", {}, "GradiGiorno", Variant(2100), true},
        {"a listed number", {{"LambdaTerreno", Variant(2.0)}}, "LambdaTerreno", Variant(1.5), true},
        {"a field not listed", {}, "Indirizzo", Variant("Via Roma 1"), false},
        {"date across 1 Oct 2015, national",
         {{"MetodoCalcolo", Variant(0)}, {"DataApplicazione", Variant::FromDateTime(k1Jun2015)}},
         "DataApplicazione", Variant::FromDateTime(k1Nov2015), true},
        {"date back before 1 Oct 2015",
         {{"MetodoCalcolo", Variant(0)}, {"DataApplicazione", Variant::FromDateTime(k1Nov2015)}},
         "DataApplicazione", Variant::FromDateTime(k1Jun2015), false},
        {"date across 1 Oct 2015, regional",
         {{"MetodoCalcolo", Variant(2)}, {"DataApplicazione", Variant::FromDateTime(k1Jun2015)}},
         "DataApplicazione", Variant::FromDateTime(k1Nov2015), false},
        {"CAD switched on", {{"CAD", Variant(false)}}, "CAD", Variant(true), true},
        {"CAD switched off", {{"CAD", Variant(true)}}, "CAD", Variant(false), false},
        {"to a new building", {{"TipoIntervento", Variant(2)}}, "TipoIntervento", Variant(1), true},
        {"from a new building", {{"TipoIntervento", Variant(1)}}, "TipoIntervento", Variant(4), true},
        {"between other kinds of work", {{"TipoIntervento", Variant(2)}}, "TipoIntervento", Variant(4), false},
    };
    for (const GeneralCase &c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto &[field, value] : c.before) StoreGeneral(field, value);
        PutResult(rfCalcolo);
        messages.clear();
        SetGeneral(c.field, c.value);
        EXPECT_EQ(Notices(), c.stale ? 1 : 0);
        EXPECT_EQ(Exists(ResultFile(rfCalcolo)), !c.stale);
        EXPECT_FALSE(doc->PendingReset());
    }
}

// The rules follow the permit: its date, once typed, becomes the date the
// checks apply from, unless the user types that date in the same post; the
// proposal crossing 1 October 2015 makes the results stale as typing it would.
TEST_F(ResetTest, APermitsDateTypedIsProposedAsTheDateOfApplication)
{
    constexpr double k15Jan2026 = 46037, k1Jun2020 = 43983, k1Mar2023 = 44986, k1Jun2010 = 40330;
    const struct {
        const char *what;
        Variant permessoPrima;
        Variant permesso;
        Variant applicazione;  // typed in the same post; Null when not
        double attesa;
    } cases[] = {
        {"a permit typed", Variant::Null(), Variant::FromDateTime(k1Jun2020 + 0.5), Variant::Null(), k1Jun2020},
        {"a permit changed", Variant::FromDateTime(k1Jun2020), Variant::FromDateTime(k1Mar2023), Variant::Null(),
         k1Mar2023},
        {"the same permit again", Variant::FromDateTime(k1Jun2020), Variant::FromDateTime(k1Jun2020),
         Variant::Null(), k15Jan2026},
        {"both typed", Variant::Null(), Variant::FromDateTime(k1Jun2020), Variant::FromDateTime(k1Mar2023),
         k1Mar2023},
        {"a permit before the rules the program applies", Variant::Null(), Variant::FromDateTime(k1Jun2010),
         Variant::Null(), k15Jan2026},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StoreGeneral("DataApplicazione", Variant::FromDateTime(k15Jan2026));
        StoreGeneral("DataConcessione", c.permessoPrima);
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName("DataConcessione").SetValue(c.permesso);
        if (!c.applicazione.IsNull()) doc->DatiGenerali.FieldByName("DataApplicazione").SetValue(c.applicazione);
        doc->DatiGenerali.Post();
        EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), c.attesa);
    }

    StoreGeneral("MetodoCalcolo", 0);
    StoreGeneral("DataApplicazione", Variant::FromDateTime(k1Jun2015));
    StoreGeneral("DataConcessione", Variant::Null());
    PutResult(rfCalcolo);
    messages.clear();
    SetGeneral("DataConcessione", Variant::FromDateTime(k1Nov2015));
    EXPECT_DOUBLE_EQ(doc->DatiGenerali.FieldByName("DataApplicazione").AsFloat(), k1Nov2015);
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, OneNoticeForTwoChangesBeforeOnePostAndNoneForAPostWithoutChanges)
{
    doc->DatiGenerali.Edit();
    doc->DatiGenerali.FieldByName("Comune").SetAsString("Torino");
    doc->DatiGenerali.FieldByName("Comune").SetAsString("Genova");
    doc->DatiGenerali.FieldByName("Provincia").SetAsString("GE");
    doc->DatiGenerali.Post();
    EXPECT_EQ(Notices(), 1);
    PutResult(rfCalcolo);
    doc->DatiGenerali.Edit();
    doc->DatiGenerali.FieldByName("Comune").SetAsString("Genova");
    doc->DatiGenerali.Post();
    EXPECT_EQ(Notices(), 1);
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, AResetLeavesNoDependentResultFile)
{
    PutAllResults();
    SetGeneral("Comune", "Bari");
    for (int i = 0; i < kResultFileCount; ++i) EXPECT_FALSE(Exists(ResultFile(i))) << i;
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(Notices(), 1);
}

TEST_F(ResetTest, WithoutTheMainResultsNoNoticeButNoStaleFileSurvives)
{
    tfs::remove(ResultFile(rfCalcolo));
    PutResult(rfCalcoloRef);
    PutResult(rfCalcoloDiagnosi);
    ASSERT_NE(doc->GetEngineRef(), nullptr);
    // An engine the calculation stored before writing its file stays.
    IUNIEnginePtr computed = std::make_shared<TFakeEngine>(TEngineClass::UNIEngine);
    doc->SetEngine(TEngineSlot::Main, computed);
    SetGeneral("Comune", "Bari");
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(Exists(ResultFile(rfCalcoloRef)));
    EXPECT_FALSE(Exists(ResultFile(rfCalcoloDiagnosi)));
    EXPECT_EQ(doc->GetEngine(), computed);
    factory->Loaded.clear();
    EXPECT_EQ(doc->GetEngineRef(), nullptr);
}

TEST_F(ResetTest, BulkChangesResetOnceWhenTheLastUpdateEnds)
{
    doc->BeginUpdate();
    doc->BeginUpdate();
    SetGeneral("Comune", "Pisa");
    SetGeneral("Provincia", "PI");
    doc->EndUpdate();
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
    doc->EndUpdate();
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, SilentResetsInsideABulkChangeStaySilent)
{
    doc->BeginUpdate();
    doc->NotifyCalculationReset(true);
    doc->EndUpdate();
    EXPECT_EQ(Notices(), 0);
    EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, AnAccountingDocumentResetsItsAccountingResultsForBuildingTablesToo)
{
    framework::testing::PutFile(doc->GetContabilizzazioneFileName(), "<contabilizzazione/>");
    StoreGeneral("ID", 3);
    SetGeneral("Comune", "Bari");
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(Exists(doc->GetContabilizzazioneFileName()));
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, InScenarioModeTheScenarioResultsGo)
{
    PutResult(rfScenari);
    PutResult(rfScenariDiagnosi);
    doc->SetScenarioMode(true);
    doc->Materiali.Append();
    doc->Materiali.FieldByName("Nome").SetAsString("Isolante");
    doc->Materiali.FieldByName("Lambda").SetAsFloat(0.035);
    doc->Materiali.Post();
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(Exists(ResultFile(rfScenari)));
    EXPECT_FALSE(Exists(ResultFile(rfScenariDiagnosi)));
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, TheStoredLayoutAlwaysResets)
{
    doc->Disegno_DatiGenerali.Append();
    doc->Disegno_DatiGenerali.Post();
    EXPECT_EQ(Notices(), 1);
    EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
}

TEST_F(ResetTest, ARoomChangeClearsTheRoomResultsItShows)
{
    const int zone = doc->AddTreeNode("Zona", Variant::Null(), 4, 1);
    const int first = doc->AddTreeNode("Stanza 1", Variant(zone), 126, 1);
    const int second = doc->AddTreeNode("Stanza 2", Variant(zone), 126, 2);
    for (int id : {first, second})
        db::ExecSQLParams(doc->Connection, "INSERT INTO Stanze (ID, ParentID, Area, PotenzaInvernale) VALUES (?, ?, 10, 900)",
                          Variant::Array({Variant(id), Variant(zone)}));
    doc->Stanze.Requery();
    ASSERT_TRUE(doc->Stanze.Locate("ID", second));
    doc->Stanze.Edit();
    doc->Stanze.FieldByName("Area").SetAsFloat(12.5);
    doc->Stanze.Post();
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(doc->Stanze.FieldByName("ID").AsInteger(), second);
    EXPECT_TRUE(doc->Stanze.FieldByName("PotenzaInvernale").IsNull());
    EXPECT_EQ(doc->Stanze.FieldByName("Area").AsFloat(), 12.5);
}

// --- detail tables reset after their own post ----------------------------------------

struct DetailCase {
    const char *name;
    db::TQXDataSet TDocument::*dataSet;
    const char *field;
    Variant value;
};

TEST_F(ResetTest, DetailRowsResetAfterTheirOwnPost)
{
    const int zone = doc->AddTreeNode("Zona", Variant::Null(), 4, 1);
    const int unit = doc->AddTreeNode("Subalterno", Variant::Null(), 3, 2);
    db::ExecSQLParams(doc->Connection, "INSERT INTO [Zone] (ID) VALUES (?)", zone);
    db::ExecSQLParams(doc->Connection, "INSERT INTO Subalterni (ID) VALUES (?)", unit);
    doc->Zone.Requery();
    doc->Subalterni.Requery();
    ASSERT_TRUE(doc->Zone.Locate("ID", zone));
    ASSERT_TRUE(doc->Subalterni.Locate("ID", unit));
    const DetailCase cases[] = {
        {"lamps", &TDocument::Zone_Lampade, "Numero", Variant(4)},
        {"heat loads", &TDocument::Zone_Carichi, "EnergiaAnnuale", Variant(120.0)},
        {"fuel bills", &TDocument::Subalterni_Fatture, "Consumo", Variant(800.0)},
    };
    for (const DetailCase &c : cases) {
        SCOPED_TRACE(c.name);
        PutResult(rfCalcolo);
        messages.clear();
        db::TQXDataSet &ds = doc.get()->*c.dataSet;
        ds.Append();
        ds.FieldByName(c.field).SetValue(c.value);
        ds.Post();
        EXPECT_EQ(Notices(), 1);
        EXPECT_FALSE(Exists(ResultFile(rfCalcolo)));
        EXPECT_FALSE(doc->PendingReset());
        for (db::TQXDataSet *master : {&doc->Zone, &doc->Subalterni})
            if (master->State() != db::dsBrowse) master->Cancel();
    }
}

TEST_F(ResetTest, ACancelledOrRefusedChangeClearsThePendingReset)
{
    doc->DatiGenerali.Edit();
    doc->DatiGenerali.FieldByName("Comune").SetAsString("Lecce");
    doc->CheckFieldsChanged(doc->DatiGenerali, {"Comune"});
    ASSERT_TRUE(doc->PendingReset());
    doc->DatiGenerali.Cancel();
    EXPECT_FALSE(doc->PendingReset());

    // The database refuses the row (a duplicate key).
    const int room = doc->AddTreeNode("Stanza", Variant::Null(), 126, 1);
    const int other = doc->AddTreeNode("Stanza 2", Variant::Null(), 126, 2);
    for (int id : {room, other}) db::ExecSQLParams(doc->Connection, "INSERT INTO Stanze (ID) VALUES (?)", id);
    doc->Stanze.Requery();
    ASSERT_TRUE(doc->Stanze.Locate("ID", other));
    doc->Stanze.Edit();
    doc->Stanze.FieldByName("Area").SetAsFloat(20);
    doc->Stanze.FieldByName("ID").SetAsInteger(room);
    EXPECT_THROW(doc->Stanze.Post(), EDatabaseError);
    EXPECT_FALSE(doc->PendingReset());
    doc->Stanze.Cancel();
    SetGeneral("Indirizzo", "Via Lunga 2");  // not listed: nothing left over resets
    EXPECT_EQ(Notices(), 0);
    EXPECT_TRUE(Exists(ResultFile(rfCalcolo)));
}

// --- deleting the results of a database ------------------------------------------------

struct RoomsFixture {
    int zone, room, wall, window, bridge;
};

RoomsFixture MakeRooms(TDocument &doc)
{
    RoomsFixture f{};
    f.zone = doc.AddTreeNode("Zona", Variant::Null(), 4, 1);
    f.room = doc.AddTreeNode("Stanza", Variant(f.zone), 126, 1);
    f.wall = doc.AddTreeNode("Parete", Variant(f.room), 130, 1);
    f.window = doc.AddTreeNode("Finestra", Variant(f.wall), 131, 1);
    f.bridge = doc.AddTreeNode("Ponte", Variant(f.wall), 132, 2);
    db::TQXConnection &c = doc.Connection;
    db::ExecSQLParams(c, "INSERT INTO [Zone] (ID, Volume, Superficie) VALUES (?, 300, 100)", f.zone);
    db::ExecSQLParams(c, "INSERT INTO Stanze (ID, ParentID, PotenzaInvernale) VALUES (?, ?, 1500)",
                      Variant::Array({Variant(f.room), Variant(f.zone)}));
    db::ExecSQLParams(c, "INSERT INTO Stanze_Strutture (ID, ParentID) VALUES (?, ?)",
                      Variant::Array({Variant(f.wall), Variant(f.room)}));
    db::ExecSQLParams(c, "INSERT INTO Stanze_Strutture_Serramenti (ID, ParentID) VALUES (?, ?)",
                      Variant::Array({Variant(f.window), Variant(f.wall)}));
    db::ExecSQLParams(c, "INSERT INTO Stanze_Strutture_PontiTermici (ID, ParentID) VALUES (?, ?)",
                      Variant::Array({Variant(f.bridge), Variant(f.wall)}));
    return f;
}

TEST_F(ResetTest, DeletingResultsOfAPlainDocumentKeepsTheRooms)
{
    const RoomsFixture f = MakeRooms(*doc);
    PutAllResults();
    TDocument::DeleteCalcResults(doc->Connection);
    for (int i = 0; i < kResultFileCount; ++i) EXPECT_FALSE(Exists(ResultFile(i))) << i;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze"), 1);
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT PotenzaInvernale FROM Stanze").IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_Serramenti"), 1);
    EXPECT_EQ(Count("SELECT Volume FROM [Zone] WHERE ID = ?", f.zone), 300);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ResetTest, DeletingResultsOfALayoutDocumentDeletesTheRoomsAndTheirOpenings)
{
    const RoomsFixture f = MakeRooms(*doc);
    // Openings without a tree node of their own are gone too.
    const int orphan = doc->AddTreeNode("Porta", Variant::Null(), 131, 9);
    db::ExecSQLParams(doc->Connection, "INSERT INTO Stanze_Strutture_Serramenti (ID, ParentID) VALUES (?, ?)",
                      Variant::Array({Variant(orphan), Variant(f.wall)}));
    StoreGeneral("CAD", true);
    TDocument::DeleteCalcResults(doc->Connection);
    for (const char *table : {"Stanze", "Stanze_Strutture", "Stanze_Strutture_Serramenti", "Stanze_Strutture_PontiTermici"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ID = ?", f.room), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ID = ?", f.zone), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Zone] WHERE ID = ?", f.zone), 1);
    // A new document has a zone of its own: this test's zone is asked for.
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT Volume FROM [Zone] WHERE ID = ?", f.zone).IsNull());
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT Superficie FROM [Zone] WHERE ID = ?", f.zone).IsNull());
}

TEST_F(ResetTest, DeletingResultsByConnectionUsesTheConnectionsFile)
{
    PutAllResults();
    db::TQXConnection other;
    other.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + doc->WorkFileName() +
                              "\";Jet OLEDB:Engine Type=5");
    other.Open();
    TDocument::DeleteCalcResults(other);
    for (int i = 0; i < kResultFileCount; ++i) EXPECT_FALSE(Exists(ResultFile(i))) << i;
    EXPECT_TRUE(other.Modified());
}

TEST_F(ResetTest, AResetEmptiesTheCachedEnginesAndRefreshesTheTree)
{
    std::vector<TDocumentTree> refreshed;
    doc->OnTreeRefresh = [&](TDocument &, TDocumentTree tree) { refreshed.push_back(tree); };
    PutResult(rfCalcoloRef);
    ASSERT_NE(doc->GetEngine(), nullptr);
    ASSERT_NE(doc->GetEngineRef(), nullptr);
    EXPECT_TRUE(doc->ResetCalculation());
    EXPECT_FALSE(doc->HasEngine());
    EXPECT_EQ(refreshed, std::vector<TDocumentTree>{TDocumentTree::Edificio});
    EXPECT_FALSE(doc->ResetCalculation());
}

} // namespace

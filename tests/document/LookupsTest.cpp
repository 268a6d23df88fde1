// The document's limit look-ups, general-data flags, climate cache, the
// switch between project and scenario rows, and the improvement-measure kinds.

#include "RuleEngineSupport.h"

#include "engine/core/Clima.h"
#include "framework/DocsTestSupport.h"
#include "document/LayoutModel.h"

#include <cmath>
#include <fstream>

namespace kelvo::document::testing {
namespace {

using framework::testing::MakeDatabase;

// --- element limits

using LookupsTest = RuleDocumentFixture;

// Covers kinds 0 to 4 and leaves "Zona" unset. Both halves matter: the answer must be null, and
// the document must get there without making a rule engine.
TEST_F(LookupsTest, WithoutAClimaticZoneEveryTransmittanceLimitIsNull)
{
    for (uint8_t kind = 0; kind <= 4; ++kind) {
        // Starts as a number, so a call that left its output untouched would fail the null check.
        Variant result(1.0);
        doc->GetLimitTransmittance(kind, 0, result);
        EXPECT_TRUE(result.IsNull()) << int(kind);
    }
    EXPECT_EQ(rules->Created, 0) << "no rules asked without a zone";
}

TEST_F(LookupsTest, TransmittanceLimitAsksTheRulesWithZoneDateAndPublicUse)
{
    // The fraction is a time of day; the rules are expected to receive 43000, the whole day.
    StoreGeneral("DataApplicazione", Variant(43000.75));
    StoreGeneral("Zona", Variant("E"));
    // The four rows are every combination of the two flags, and the expected value is their OR:
    // either one alone makes the building public for the rules.
    const struct {
        bool pubblico, usoPubblico, expected;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto &c : cases) {
        StoreGeneral("Pubblico", Variant(c.pubblico));
        StoreGeneral("UsoPubblico", Variant(c.usoPubblico));
        Variant result;
        doc->GetLimitTransmittance(3, 0, result);
        const TRuleEngine &asked = rules->Last();
        EXPECT_EQ(asked.Zona, 'E');
        // An assertion that stops the test, because the next line dereferences the optional.
        ASSERT_TRUE(asked.Pubblico.has_value());
        EXPECT_EQ(*asked.Pubblico, c.expected) << c.pubblico << c.usoPubblico;
        EXPECT_EQ(asked.Data, 43000) << "the application date as a whole day";
        EXPECT_EQ(asked.KindAsked, 3);
        EXPECT_NEAR(result.AsFloat(), 0.6, 1e-12);
    }
}

TEST_F(LookupsTest, ClassOfTheMethodAnswersTheLimits)
{
    // Method 3 must select the EmiliaRomagna engine. The class is checked after each of the two
    // look-ups, so that both are shown to go by the stored method.
    StoreGeneral("Zona", Variant("D"));
    StoreGeneral("MetodoCalcolo", Variant(3));
    Variant result;
    doc->GetLimitTransmittance(0, 0, result);
    EXPECT_EQ(rules->Last().Class, TEngineClass::EmiliaRomagna);
    EXPECT_EQ(doc->GetLimitSurfaceMass(), 230);
    EXPECT_EQ(rules->Last().Class, TEngineClass::EmiliaRomagna);
}

TEST_F(LookupsTest, PeriodicTransmittanceFollowsInterventionKindAndDate)
{
    StoreGeneral("TipoIntervento", Variant(4));
    // The day before the change and the day itself pin the boundary: 0.12 still holds on
    // kDM2015Day - 1, and 0.10 applies from kDM2015Day on, that day included.
    for (double day : {kDM2015Day - 1, kDM2015Day}) {
        StoreGeneral("DataApplicazione", Variant(day));
        Variant result;
        doc->GetLimitPeriodicTransmittance(0, result);
        EXPECT_EQ(rules->Last().TipoIntervento, 4);
        EXPECT_EQ(rules->Last().KindAsked, 0);
        EXPECT_DOUBLE_EQ(result.AsFloat(), day < kDM2015Day ? 0.12 : 0.10) << day;
    }
}

TEST_F(LookupsTest, MassCheckIsAskedOfAFullySetEngineForTheKind)
{
    StoreGeneral("DataApplicazione", Variant(42500.0));
    StoreGeneral("MetodoCalcolo", Variant(0));
    EXPECT_TRUE(doc->RequiresMassCheck(0));
    // The kind reaches the engine as a flag: kind 0 asks with false, kind 1 with true.
    EXPECT_EQ(rules->Last().FlagAsked, false);
    EXPECT_EQ(rules->Last().Modo, 0) << "made with the document's method";
    EXPECT_EQ(rules->Last().Data, 42500);
    EXPECT_FALSE(doc->RequiresMassCheck(1));
    EXPECT_EQ(rules->Last().FlagAsked, true);
}

TEST_F(LookupsTest, TheRealNationalRulesAnswerTheLimits)
{
    // Takes the recording rules out, so the document makes its real engine from the stored method,
    // zone and date. The expected numbers below are therefore those of the rules themselves.
    doc->SetEngineFactoryOverride(nullptr);
    StoreGeneral("Zona", Variant("E"));
    StoreGeneral("DataApplicazione", Variant(43000.0));  // 2017: 2015 rules, before 2021
    Variant walls, glazing;
    doc->GetLimitTransmittance(0, 0, walls);
    doc->GetLimitTransmittance(4, 0, glazing);
    EXPECT_NEAR(walls.AsFloat(), 0.30, 1e-9);
    // Kind 4 has no limit under these rules, and that comes back as null, not as zero.
    EXPECT_TRUE(glazing.IsNull());
    Variant periodic;
    doc->GetLimitPeriodicTransmittance(0, periodic);
    EXPECT_NEAR(periodic.AsFloat(), 0.10, 1e-9);
    EXPECT_TRUE(doc->RequiresMassCheck(0));
    EXPECT_FALSE(doc->RequiresMassCheck(2));
}

// --- flags of the general data

TEST_F(LookupsTest, FlagsReadTheGeneralData)
{
    StoreGeneral("Prov1", Variant("MI"));
    StoreGeneral("Prov2", Variant("BG"));
    Variant prov1, prov2;
    doc->GetProvinceCodes(prov1, prov2);
    EXPECT_EQ(prov1.AsString(), "MI");
    EXPECT_EQ(prov2.AsString(), "BG");

    for (int metodo : {0, 2, 5, 6}) {
        StoreGeneral("MetodoCalcolo", Variant(metodo));
        // Of the methods tried, only 5 may answer true.
        EXPECT_EQ(doc->LayoutUsesLiguriaRules(), metodo == 5) << metodo;
    }
    for (bool value : {true, false}) {
        StoreGeneral("UsaLivelloTerreno", Variant(value));
        // Stored as the opposite of the other flag, so a getter that read the wrong field would
        // fail in both rounds.
        StoreGeneral("MisureLorde", Variant(!value));
        EXPECT_EQ(doc->UsesLivelloTerreno(), value);
        EXPECT_EQ(doc->IsMisureLorde(), !value);
    }
}

// --- scenario mode

struct ScenarioModeTest : RuleDocumentFixture {
    // Answers the lowest ID among the rows of that kind and mode, or 0 when there is none. It
    // queries the table directly, so the mode the document is showing does not affect it.
    int RootOf(int tipo, bool scenario)
    {
        const Variant id = db::LookupValue(doc->Connection,
                                           "SELECT TOP 1 ID FROM Tree WHERE (Tipo = ?) AND (Scenario = ?) ORDER BY ID",
                                           Variant::Array({Variant(tipo), Variant(scenario)}));
        return id.IsNullOrEmpty() ? 0 : id.AsInteger();
    }
    // A root of the kind unless the document has one already.
    int EnsureRoot(int tipo, bool scenario)
    {
        // Relies on RootOf answering 0 for "none", which tests as false here.
        if (int id = RootOf(tipo, scenario)) return id;
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tree (Nome, Tipo, Posizione, Scenario) VALUES (?, ?, 1, ?)",
                          Variant::Array({Variant(scenario ? "Scenari" : "Progetto"), Variant(tipo),
                                          Variant(scenario)}));
        // The insert leaves the ID to the database, so the new row's number has to be looked up
        // afterwards.
        return RootOf(tipo, scenario);
    }
    // Counts what the open data set shows, not what the table holds; the difference is how the
    // tests see the filter by mode.
    int MaterialRows() { return doc->Materiali.RecordCount(); }
};

TEST_F(ScenarioModeTest, SwitchAnswersTheRootAndShowsTheRowsOfTheMode)
{
    // Roots of both modes must exist before the switch, since the test compares the ID answered
    // for each mode with them.
    const int projectRoot = EnsureRoot(1, false);
    const int scenarioRoot = EnsureRoot(180, true);
    db::ExecSQLParams(doc->Connection, "INSERT INTO Materiali (Nome, Scenario) VALUES ('Progetto', 0)");
    db::ExecSQLParams(doc->Connection, "INSERT INTO Materiali (Nome, Scenario) VALUES ('Scenario A', 1)");
    db::ExecSQLParams(doc->Connection, "INSERT INTO Materiali (Nome, Scenario) VALUES ('Scenario B', 1)");

    Variant root;
    doc->SetScenarioMode(true, root);
    EXPECT_TRUE(doc->ScenarioMode());
    EXPECT_EQ(root.AsInteger(), scenarioRoot);
    // Three rows were inserted and two carry Scenario = 1, so the project row must be hidden.
    // After the switch back the count is 1, which also shows that the document had no project
    // materials of its own.
    EXPECT_EQ(MaterialRows(), 2);
    // The tree is filtered as well: the root of the mode shown can be found and the other one
    // cannot.
    EXPECT_TRUE(doc->Tree.Locate("ID", Variant(scenarioRoot)));
    EXPECT_FALSE(doc->Tree.Locate("ID", Variant(projectRoot)));

    doc->SetScenarioMode(false, root);
    EXPECT_FALSE(doc->ScenarioMode());
    EXPECT_EQ(root.AsInteger(), projectRoot);
    EXPECT_EQ(MaterialRows(), 1);
    EXPECT_TRUE(doc->Materiali.Locate("Nome", Variant("Progetto")));
}

TEST_F(ScenarioModeTest, NewRowsBelongToTheModeShown)
{
    const int scenarioRoot = EnsureRoot(180, true);
    Variant root;
    doc->SetScenarioMode(true, root);
    // The call says nothing about the mode; the node must take it from the document. The check
    // below reads the table by SQL, so it sees the stored value and not just the data set's.
    const int node = doc->AddTreeNode("Intervento", Variant(scenarioRoot), 181, 1);
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT Scenario FROM Tree WHERE ID = ?", Variant(node)).AsBoolean());

    // Append only opens a new row with its default values. The fields are read in that state, and
    // Cancel drops the row before the mode changes, so nothing is written to the table.
    doc->Materiali.Append();
    EXPECT_TRUE(doc->Materiali.FieldByName("Scenario").AsBoolean());
    EXPECT_EQ(doc->Materiali.FieldByName("Categoria").AsInteger(), 13);
    doc->Materiali.Cancel();

    doc->SetScenarioMode(false, root);
    doc->Materiali.Append();
    EXPECT_FALSE(doc->Materiali.FieldByName("Scenario").AsBoolean());
    doc->Materiali.Cancel();
}

TEST_F(ScenarioModeTest, EmptyScenarioTreeIsBuiltByTheTreeRulesOrAnswersNull)
{
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Scenario = 1");
    // Neither null nor a possible root ID, so whichever branch runs below, the call must have
    // written its answer.
    Variant root = Variant(-5);
    doc->SetScenarioMode(true, root);
    // Which result is right depends on whether a rule is attached to the tree's opening. With one,
    // the emptied scenario tree is rebuilt and its root answered; without one, there is no root to
    // answer.
    if (doc->Tree.AfterOpen) {
        // The tree's opening rule runs again for the mode and builds its tree.
        ASSERT_FALSE(root.IsNull());
        EXPECT_EQ(root.AsInteger(), RootOf(180, true));
    } else {
        EXPECT_TRUE(root.IsNull());
    }
}

// --- improvement-measure kinds

using TipoInterventoTest = RuleDocumentFixture;

// The first round checks the table as the document filled it, the second after an explicit refill.
// Rows added instead of replaced would give 26 records and repeated IDs.
TEST_F(TipoInterventoTest, ThirteenKindsInThreeCategories)
{
    for (int round = 0; round < 2; ++round) {
        if (round == 1) doc->FillTipoIntervento();  // refilling replaces, it does not add
        db::TDataSet &t = doc->TipoIntervento;
        EXPECT_EQ(t.RecordCount(), 13);
        EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1) << "on the first row";
        // Indexed directly by category; entry 0 stays unused because categories run from 1 to 3.
        int perCategoria[4] = {};
        int expectedID = 1;
        for (t.First(); !t.Eof(); t.Next()) {
            // Rows must come in ID order without gaps, from 1 to 13.
            EXPECT_EQ(t.FieldByName("ID").AsInteger(), expectedID++);
            ++perCategoria[t.FieldByName("Categoria").AsInteger()];
        }
        // The three counts add up to the 13 rows: 6 + 5 + 2.
        EXPECT_EQ(perCategoria[1], 6);
        EXPECT_EQ(perCategoria[2], 5);
        EXPECT_EQ(perCategoria[3], 2);
        EXPECT_EQ(t.Lookup("ID", Variant(5), "Descrizione").AsString(), "Coibentazione della copertura");
        EXPECT_EQ(t.Lookup("ID", Variant(13), "Descrizione").AsString(), "Installazione impianto solare fotovoltaico");
    }
}

// --- climate cache

std::string MonthColumns(const char *prefix)
{
    // These abbreviations are part of the column names, so "Temp" gives ", TempGen DOUBLE, TempFeb
    // DOUBLE" and so on. The text starts with a comma because it is joined on right after the
    // first column.
    const char *m[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    std::string r;
    for (const char *x : m) r += std::string(", ") + prefix + x + " DOUBLE";
    return r;
}

std::string MonthValues(const std::function<double(int)> &value)
{
    // Pairs with MonthColumns: twelve values in the same order, each led by a comma. The function
    // receives the month from 1 to 12, so m -> m yields ", 1.000000, 2.000000" up to 12.
    std::string r;
    for (int m = 1; m <= 12; ++m) r += ", " + std::to_string(value(m));
    return r;
}

// Two daily irradiation values a month, four characters each.
std::string Irradiation(const char *first, const char *second)
{
    // The fields have no separator and are told apart by width alone, so shorter numbers need a
    // leading blank, as in " 2.0". Twelve months of two values make 96 characters.
    std::string r;
    for (int m = 0; m < 12; ++m) r += std::string(first) + second;
    return r;
}

// Declared ahead because the two classes need each other: the class object creates archives, and
// each archive answers its class object.
class TTestDataArchive;
class TTestDataArchiveClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
// Registered by address in ClimateTest, so it has static storage and outlives every fixture.
const TTestDataArchiveClass testDataArchiveClass;

class TTestDataArchive : public framework::TArchiveBase {
public:
    explicit TTestDataArchive(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return testDataArchiveClass; }
};

// Defined down here because make_unique needs the complete archive type.
std::unique_ptr<framework::TArchiveBase> TTestDataArchiveClass::Create(bool isBase) const
{
    return std::make_unique<TTestDataArchive>(isBase);
}

// A document of the program's document manager, with a technical archive
// of three provinces and one climate station ("AA").
struct ClimateTest : RuleDocumentFixture {
    // The document is built on a raw pointer to this manager. As a member of the derived fixture
    // it would be destroyed before the base's document, so TearDown releases the document first by
    // hand.
    std::unique_ptr<framework::TDocsManager> manager;

    void SetUp() override
    {
        // Must run first: it provides the folders and the rules used below, along with a plain
        // document that is replaced further down.
        RuleDocumentFixture::SetUp();
        // Province AA has temperatures equal to the month number, altitude 100 and latitude 44. BB
        // has a constant 7.5 and CC a constant 0, both at altitude 0 and latitude 46. The expected
        // values of the climate tests are worked out from these rows.
        MakeDatabase(app + "/Data.mdb",
                     "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                     // What the document checks its zones against when it opens.
                     "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp DOUBLE, ClassTempEstiva DOUBLE);"
                     "CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER);"
                     "CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso "
                     "INTEGER, ID_Ambiente INTEGER);"
                     "CREATE TABLE Province (ID TEXT" + MonthColumns("Temp") +
                         ", Altitudine INTEGER, Irradiazione TEXT, Latitudine DOUBLE);"
                         "CREATE TABLE ZoneGeo (ID INTEGER, DeltaInv DOUBLE);"
                         "INSERT INTO Province VALUES ('AA'" + MonthValues([](int m) { return m; }) + ", 100, '" +
                         Irradiation("10.0", " 2.0") + "', 44);"
                         "INSERT INTO Province VALUES ('BB'" + MonthValues([](int) { return 7.5; }) + ", 0, '" +
                         Irradiation("14.0", " 4.0") + "', 46);"
                         "INSERT INTO Province VALUES ('CC'" + MonthValues([](int) { return 0; }) + ", 0, '" +
                         Irradiation("14.0", " 4.0") + "', 46);"
                         "INSERT INTO ZoneGeo VALUES (1, 200);");
        // Done before the new document is created, because opening it already reads this archive.
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &testDataArchiveClass);
        std::string te, p;
        const char *mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
        for (const char *m : mesi) {
            // The station has the same value in every month: 10 for temperature and 1000 for
            // pressure. Only AA gets a station, which lets the tests use BB as a province without
            // one.
            te += std::string("<") + m + ">10</" + m + ">";
            p += std::string("<") + m + ">1000</" + m + ">";
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the data folder is pointed at it.
        std::ofstream(app + "/" + engine::kDatiClimaticiFile)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici><item id=\"1\"><Sigla>AA</Sigla>"
               "<Nome>Prova</Nome><Te>"
            << te << "</Te><Pressioni>" << p << "</Pressioni></item></datiClimatici>";
        engine::SetDataFolder(app);

        doc.reset();
        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        doc = std::make_unique<TDocument>(manager.get());
        // The override belonged to the document just dropped, so the new one has to be given it
        // again.
        doc->SetEngineFactoryOverride(rules);
        doc->NewDocument();
    }
    void TearDown() override
    {
        // The document goes before the manager it points to. The data folder and the archive
        // registration are shared by the whole program, so both are undone to keep them from
        // reaching later tests.
        doc.reset();
        manager.reset();
        engine::SetDataFolder("");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
        RuleDocumentFixture::TearDown();
    }
    void Site(const char *prov1, const char *prov2, double altitudine, double latitudine)
    {
        StoreGeneral("Prov1", Variant(prov1));
        StoreGeneral("Prov2", Variant(prov2));
        StoreGeneral("Altitudine", Variant(altitudine));
        StoreGeneral("Latitudine", Variant(latitudine));
        // Zone 1 is the single row of ZoneGeo. The outside temperature of -5 stored next lies
        // outside all the province values, so it is easy to recognise when it is used as the
        // fallback.
        StoreGeneral("ZonaGeo", Variant(1));
        StoreGeneral("TempEsterna", Variant(-5.0));
    }
};

TEST_F(ClimateTest, MonthlyTemperaturesTheirYearlyMeanAndIrradiation)
{
    // At AA's own altitude there is no height correction, so its temperatures come through
    // unchanged; they are taken from the first province, not mixed with BB's.
    Site("AA", "BB", 100, 45);
    doc->UpdateClimateData();
    double weighted = 0;
    // The mean is weighted by days: 2382 / 365, about 6.526, where a plain mean of the months
    // would give 6.5.
    const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int m = 1; m <= 12; ++m) {
        EXPECT_NEAR(doc->TempEsterneMensili()[m], m, 1e-9) << m;
        weighted += days[m - 1] * m;
    }
    EXPECT_NEAR(doc->TempEsternaMediaAnnua(), weighted / 365, 1e-9);
    // Half-way between the latitudes of the two provinces.
    EXPECT_NEAR(doc->IrradiazioneMensile()[1], 12, 1e-9);
    // Entries 13 onwards hold the second daily value of each month. January here is the mean of
    // 2.0 and 4.0, as entry 1 is that of 10.0 and 14.0.
    EXPECT_NEAR(doc->IrradiazioneMensile()[13], 3, 1e-9);
    // The largest monthly sum is 12 + 3 = 15 MJ/m² a day. One watt over a day is 0.0864 MJ, so
    // this is about 173.6 W/m².
    EXPECT_NEAR(doc->ControlMetodoCalcolo().GetIrradianzaMassima(), 15 / 0.0864, 1e-9);
}

TEST_F(ClimateTest, YearlyMeanOfConstantTemperatures)
{
    // CC checks that a true mean of zero is kept as a value, and that the second pass replaces
    // BB's 7.5.
    for (const char *prov : {"BB", "CC"}) {
        Site(prov, prov, 0, 46);
        doc->UpdateClimateData();
        EXPECT_NEAR(doc->TempEsternaMediaAnnua(), std::string(prov) == "BB" ? 7.5 : 0, 1e-9) << prov;
    }
}

TEST_F(ClimateTest, AltitudeCorrectsTemperatures)
{
    // The step comes from DeltaInv in ZoneGeo, 200 metres a degree: (300 - 100) / 200 = 1. January
    // goes from 1 to 0 and December from 12 to 11.
    Site("AA", "AA", 300, 44);  // 200 m above the province: 1 degree colder
    doc->UpdateClimateData();
    EXPECT_NEAR(doc->TempEsterneMensili()[1], 0, 1e-9);
    EXPECT_NEAR(doc->TempEsterneMensili()[12], 11, 1e-9);
}

TEST_F(ClimateTest, VapourPressuresAndHumidityComeFromTheStation)
{
    Site("AA", "AA", 100, 44);
    doc->UpdateClimateData();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_GT(doc->PressioniVaporeMensili()[m], 0) << m;
        EXPECT_GT(doc->UmiditaRelativeMensili()[m], 0) << m;
    }
    // Comes after AA on purpose: the station's values must be cleared, not left over from the
    // previous site.
    Site("BB", "BB", 0, 46);  // no station: zeros without a message
    doc->UpdateClimateData();
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(doc->PressioniVaporeMensili()[m], 0) << m;
        EXPECT_EQ(doc->UmiditaRelativeMensili()[m], 0) << m;
    }
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(ClimateTest, CacheFollowsTheSiteOfTheGeneralData)
{
    Site("BB", "BB", 0, 46);
    // No update is asked for here; reading the value has to fill the cache.
    EXPECT_NEAR(doc->TempEsterneMensili()[3], 7.5, 1e-9) << "filled on first use";
    // Only the stored site changes, again without an update call, so the cache must notice by
    // itself that it no longer matches.
    StoreGeneral("Prov1", Variant("CC"));
    EXPECT_NEAR(doc->TempEsterneMensili()[3], 0, 1e-9) << "refilled after the site changed";
}

TEST_F(ClimateTest, UnknownProvinceKeepsTheDefaultTemperature)
{
    Site("ZZ", "ZZ", 0, 46);
    doc->UpdateClimateData();
    // Every month takes the -5 that Site stored as the outside temperature.
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(doc->TempEsterneMensili()[m], -5) << m;
}

// --- boundary conditions of a structure

// A layout of one floor with one room whose walls are given.
class TTestWall : public layout::TKelvoWallBase {
public:
    layout::TKelvoWallProperties Props;
    const layout::TKelvoWallProperties &Properties() const override { return Props; }
    bool IsOnOutline(const layout::TKelvoWallSegment &) const override { return true; }
    std::vector<layout::TKelvoWallItem> GetItems(const layout::TKelvoWallSegment &) const override { return {}; }
};

class TTestFloor;
class TTestRoom : public layout::TKelvoRoom {
public:
    // Set by TTestLayout::AddRoom; Floor() dereferences it without a check, so a room made any
    // other way needs it set first.
    const TTestFloor *FloorOf = nullptr;
    // Not owned: the walls live in the LayoutBoundaryTest fixture and must outlast the use of the
    // room.
    std::vector<const TTestWall *> Walls;
    layout::TKelvoRoomData Data;
    layout::TKelvoGroundData Ground;
    std::string Nome() const override { return "Locale"; }
    int ID_Zona() const override { return 0; }
    int ID_ZonaEliminata() const override { return 0; }
    bool Riscaldata() const override { return true; }
    const layout::TKelvoRoomData &Dati() const override { return Data; }
    const layout::TKelvoGroundData &DatiTerreno() const override { return Ground; }
    void SetTi(double Ti) override { Data.Ti = Ti; }
    const layout::TKelvoRoom &MainPart() const override { return *this; }
    layout::TKelvoRoom *NextPart() const override { return nullptr; }
    // Defined after TTestFloor, since the conversion to the base class needs the complete type.
    const layout::TKelvoFloor &Floor() const override;
    double GetArea() const override { return 0; }
    double GetAreaAboveHeight(bool, double) const override { return 0; }
    double GetPerimetro() const override { return 0; }
    double GetVolume() const override { return 0; }
    void UpdateWallList() override {}
    int GetWallSegmentCount() const override { return int(Walls.size()); }
    layout::TKelvoWallSegment GetWallSegment(int index) const override
    {
        layout::TKelvoWallSegment s;
        // Only the wall is filled in. The boundary look-up is tested on the wall's structure and
        // underground share, so lengths and areas keep their defaults.
        s.Parete = Walls.at(size_t(index));
        return s;
    }
    void UpdateRoofs() override {}
    int GetRoofCount() const override { return 0; }
    layout::TKelvoRoofOverPart GetRoof(int) const override { return {}; }
};

class TTestFloor : public layout::TKelvoFloor {
public:
    double Level = 0;
    std::vector<std::unique_ptr<TTestRoom>> Rooms;
    int Index() const override { return 0; }
    double Quota() const override { return Level; }
    int GetRoomCount() const override { return int(Rooms.size()); }
    layout::TKelvoRoom &GetRoom(int index) const override { return *Rooms.at(size_t(index)); }
};

const layout::TKelvoFloor &TTestRoom::Floor() const { return *FloorOf; }

// Manager and storage in one object: Manager() answers the object itself, so handing the storage
// to the document hands over the model too, and a test can go on changing it through its own
// pointer.
class TTestLayout : public layout::TKelvoManager, public layout::TKelvoLayoutStorage {
public:
    std::vector<std::unique_ptr<TTestFloor>> Floors;
    std::vector<layout::TKelvoSolaio> Slabs;
    double Ground = 0;
    int GetFloorCount() const override { return int(Floors.size()); }
    layout::TKelvoFloor &GetFloor(int index) const override { return *Floors.at(size_t(index)); }
    double LivelloTerreno() const override { return Ground; }
    int GetSolaiCount() const override { return int(Slabs.size()); }
    layout::TKelvoSolaio GetSolaio(int index) const override { return Slabs.at(size_t(index)); }
    void GetZoneTotals(int, double &area, double &volume) const override { area = volume = 0; }
    void Clear() override {}
    layout::TKelvoManager &Manager() override { return *this; }
    void Load() override {}
    void Save() override {}
    void LoadFromStream(std::istream &) override {}

    // Every call makes a new floor holding just this room. Floors and rooms are separate heap
    // objects, so the returned reference and the room's floor pointer stay valid while the vectors
    // grow.
    TTestRoom &AddRoom(double level)
    {
        auto floor = std::make_unique<TTestFloor>();
        floor->Level = level;
        auto room = std::make_unique<TTestRoom>();
        room->FloorOf = floor.get();
        TTestRoom &r = *room;
        floor->Rooms.push_back(std::move(room));
        Floors.push_back(std::move(floor));
        return r;
    }
};

struct BoundaryTest : ClimateTest {
    engine::TUNIMonthValues defaults{}, temperatures{}, humidities{};
    // Starts true, so a first look-up expected to answer false must really write it.
    bool ground = true;

    void SetUp() override
    {
        ClimateTest::SetUp();
        Site("AA", "AA", 100, 44);
        // Gives 16 to 27, clear of the 1 to 12 outside at this site, so a test can tell which of
        // the two a structure was given.
        for (int m = 1; m <= 12; ++m) defaults[m] = 15 + m;
    }
    int Structure(int tipologia)
    {
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tree (Nome, Tipo, Posizione, Scenario) VALUES ('s', 9, 1, 0)");
        // A structure shares its ID with its tree node, so the node is inserted first and the
        // highest ID is taken as the one just made.
        const int id = db::LookupValue(doc->Connection, "SELECT Max(ID) FROM Tree").AsInteger();
        db::ExecSQLParams(doc->Connection, "INSERT INTO Strutture (ID, Tipologia) VALUES (?, ?)",
                          Variant::Array({Variant(id), Variant(tipologia)}));
        return id;
    }
    // Adds one use of the structure in a room, again as a tree node and a row under the same ID.
    // The ground tests depend on these rows.
    void RoomElement(int structure, int tipoTerreno)
    {
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tree (Nome, Tipo, Posizione, Scenario) VALUES ('e', 120, 1, 0)");
        const int id = db::LookupValue(doc->Connection, "SELECT Max(ID) FROM Tree").AsInteger();
        db::ExecSQLParams(doc->Connection, "INSERT INTO Stanze_Strutture (ID, StructID, TipoTerreno) VALUES (?, ?, ?)",
                          Variant::Array({Variant(id), Variant(structure), Variant(tipoTerreno)}));
    }
    void Boundary(int structure) { doc->GetStructureBoundary(structure, defaults, temperatures, humidities, ground); }
};

TEST_F(BoundaryTest, OutsideAirAndRoofs)
{
    for (int tipologia : {0, 2, 6}) {
        Boundary(Structure(tipologia));
        for (int m = 1; m <= 12; ++m) {
            // Type 6, the roof, is expected 2 degrees below the outside air: -1 in January, where
            // the other two types have 1.
            EXPECT_NEAR(temperatures[m], tipologia == 6 ? m - 2 : m, 1e-9) << tipologia << " " << m;
            EXPECT_EQ(humidities[m], doc->UmiditaRelativeMensili()[m]);
        }
        EXPECT_FALSE(ground) << "no room uses it";
    }
}

TEST_F(BoundaryTest, InsideSpacesTakeTheGivenTemperaturesAndTheProjectHumidity)
{
    StoreGeneral("URInterna", Variant(65));
    for (int tipologia : {1, 3, 4, 5}) {
        const int s = Structure(tipologia);
        // Ground type 1 would put a structure of type 0 or 2 on the ground; for these inside types
        // it must have no effect.
        RoomElement(s, 1);
        Boundary(s);
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(temperatures[m], 15 + m);
            // The project stores a percentage and the look-up answers a fraction: 65 becomes 0.65.
            EXPECT_DOUBLE_EQ(humidities[m], 0.65);
        }
        EXPECT_FALSE(ground) << tipologia;
    }
}

TEST_F(BoundaryTest, GroundWhenEveryRoomElementLiesOnGround)
{
    for (int tipologia : {0, 2}) {
        const int s = Structure(tipologia);
        // Ground types 2 and 1 both count as lying on the ground. Type 0, added below, does not,
        // and that one element turns the answer for the whole structure.
        RoomElement(s, 2);
        RoomElement(s, 1);
        Boundary(s);
        EXPECT_TRUE(ground) << tipologia;
        RoomElement(s, 0);
        Boundary(s);
        EXPECT_FALSE(ground) << "one element above ground";
    }
    const int roof = Structure(6);
    RoomElement(roof, 1);
    Boundary(roof);
    EXPECT_FALSE(ground) << "a roof never touches the ground";
}

struct LayoutBoundaryTest : BoundaryTest {
    // A borrowed pointer: the document owns the storage once it is set, so this is valid only as
    // long as the document is.
    TTestLayout *layout = nullptr;
    void SetUp() override
    {
        BoundaryTest::SetUp();
        // Makes the document take the structure's uses from the layout; these tests add no room
        // element rows.
        StoreGeneral("CAD", Variant(true));
        auto storage = std::make_unique<TTestLayout>();
        layout = storage.get();
        doc->SetLayoutStorage(std::move(storage));
    }
    // Owns the walls the rooms point to. They remain until the fixture is destroyed, after
    // TearDown has released the document and its layout.
    std::vector<std::unique_ptr<TTestWall>> walls;
    const TTestWall *Wall(int structure, double percUnderground)
    {
        walls.push_back(std::make_unique<TTestWall>());
        walls.back()->Props.ID_Struttura = structure;
        walls.back()->Props.PercUnderground = percUnderground;
        return walls.back().get();
    }
};

TEST_F(LayoutBoundaryTest, WallsUndergroundByShareOrByFloorLevel)
{
    StoreGeneral("UsaLivelloTerreno", Variant(false));
    const int s = Structure(0);
    // With no wall to look at, the answer is false; "all underground" does not hold for an empty
    // set.
    Boundary(s);
    EXPECT_FALSE(ground) << "no wall of it in the layout";
    TTestRoom &low = layout->AddRoom(-3);
    // The second wall is of another structure and wholly above ground, so it must not influence
    // the answer for s.
    low.Walls = {Wall(s, 100), Wall(Structure(0), 0)};
    Boundary(s);
    EXPECT_TRUE(ground);
    TTestRoom &high = layout->AddRoom(0);
    // The share has to exceed 99.9, so exactly 99.9 is not enough, and one such wall decides
    // against the structure.
    high.Walls = {Wall(s, 99.9)};
    Boundary(s);
    EXPECT_FALSE(ground) << "a wall of it above 99.9 % only underground";

    // With the ground level the floor's level decides.
    StoreGeneral("UsaLivelloTerreno", Variant(true));
    layout->Ground = 0;
    Boundary(s);
    EXPECT_FALSE(ground) << "the upper floor is at ground level";
    // Floors at -3 and 0 are now both below 0.5. The answer is true although one wall's share is
    // still 99.9, so the shares no longer count in this mode. At 0 the comparison is strict, and a
    // floor level with the ground is not under it.
    layout->Ground = 0.5;
    Boundary(s);
    EXPECT_TRUE(ground);
}

TEST_F(LayoutBoundaryTest, SlabsOnGroundBelowTheirSecondRoom)
{
    const int s = Structure(2);
    TTestRoom &onGround = layout->AddRoom(0);
    // The ground type of the second room decides for a slab; the other room keeps the default.
    onGround.Ground.TipoTerreno = 1;
    TTestRoom &above = layout->AddRoom(3);
    layout::TKelvoSolaio slab;
    slab.ID_Struttura = s;
    slab.Locale1 = &above;  // a room on the first side only does not count
    // The vector stores a copy, so each later change to slab affects only the next one pushed. By
    // the end there are three slabs: the first ignored, the second on the ground, the third not,
    // which is enough for a false answer.
    layout->Slabs.push_back(slab);
    Boundary(s);
    EXPECT_FALSE(ground) << "no slab of it with a second room";
    slab.Locale2 = &onGround;
    layout->Slabs.push_back(slab);
    Boundary(s);
    EXPECT_TRUE(ground);
    slab.Locale2 = &above;
    layout->Slabs.push_back(slab);
    Boundary(s);
    EXPECT_FALSE(ground);
}

TEST_F(BoundaryTest, LayoutDocumentWithoutItsLayoutIsReported)
{
    StoreGeneral("CAD", Variant(true));
    // Whether a new document already has a layout depends on what is linked into the program; the
    // error can be provoked only when it has none.
    if (doc->LayoutStorage()) GTEST_SKIP() << "a layout subsystem gives the document its layout";
    // The document must refuse with a warning instead of falling back to the room element rows.
    EXPECT_THROW(Boundary(Structure(0)), EWarning);
}

// Uses the plain fixture on purpose: its document has no document manager and therefore no archive
// to read the provinces from.
TEST_F(LookupsTest, ClimateNeedsTheTechnicalArchive)
{
    // Caught by hand and not with EXPECT_THROW, because the message itself is checked.
    try {
        doc->UpdateClimateData();
        FAIL() << "no archive without the document manager";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "L'archivio dei dati tecnici non è disponibile");
    }
}

} // namespace
} // namespace kelvo::document::testing

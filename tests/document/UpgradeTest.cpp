// Documents of older schema versions: the rebuild on the current template
// and the data conversions that come with it, on small databases made from
// the template with the columns and tables the older layouts had.

#include "framework/DocsTestSupport.h"

#include "document/dmDocument.h"
#include "framework/DocumentContainer.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/xml/XMLDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::document {
namespace {

namespace tfs = std::filesystem;
using framework::testing::DocsFolder;
using framework::testing::FileBytes;
using framework::testing::PutFile;

// Packs a version the way the program compares it: V(1, 21) is 256 + 21 = 277, and a later version
// gives a larger number. The minor part must stay below 256, or it would run over into the major
// one.
constexpr uint16_t V(int major, int minor) { return uint16_t(major * 256 + minor); }

// What the general record, the certificates and the materials held before
// the owners and designers moved to the certificates and the materials got
// their categories.
const char *const kOldGeneralColumns[] = {
    "TitoloProgettistaArchitettonico TEXT", "ProgettistaArchitettonico TEXT",
    "TelefonoProgettistaArchitettonico TEXT", "FAXProgettistaArchitettonico TEXT",
    "EmailProgettistaArchitettonico TEXT", "AziendaProgettistaArchitettonico TEXT",
    "TitoloProgettistaImpiantiElettrici TEXT", "ProgettistaImpiantiElettrici TEXT",
    "AziendaProgettistaImpiantiElettrici TEXT", "TitoloProgettistaImpianti TEXT", "ProgettistaImpianti TEXT",
    "TelefonoProgettistaImpianti TEXT", "FAXProgettistaImpianti TEXT", "EmailProgettistaImpianti TEXT",
    "AziendaProgettistaImpianti TEXT", "Costruttore TEXT", "TelefonoCostruttore TEXT", "FAXCostruttore TEXT",
    "EmailCostruttore TEXT", "TitoloDirettoreLavori TEXT", "DirettoreLavori TEXT", "TelefonoDirettoreLavori TEXT",
    "FAXDirettoreLavori TEXT", "EmailDirettoreLavori TEXT", "IndirizzoProgettistaArchitettonico TEXT",
    "IndirizzoProgettistaImpianti TEXT", "IndirizzoCostruttore TEXT", "IndirizzoDirettoreLavori TEXT"};
// Each entry is the end of an "ALTER TABLE ... ADD" statement, a name and its type. Columns that
// the template still has, such as ABCostruttoreComune, must not be listed, since adding them a
// second time would fail.
const char *const kOldCertificateColumns[] = {
    "CognomeProprietario TEXT", "NomeProprietario TEXT", "IndirizzoProprietario TEXT", "CivicoProprietario TEXT",
    "ComuneProprietario TEXT", "TelefonoProprietario TEXT", "EMailProprietario TEXT", "ABProprietarioCap TEXT",
    "CodiceFiscaleProprietario TEXT", "ABProgettistaArchitettonicoIndirizzo TEXT",
    "ABProgettistaImpiantiIndirizzo TEXT", "ABCostruttoreIndirizzo TEXT", "ABDirettoreLavoriIndirizzo TEXT"};

// The municipalities the look-up knows, by ISTAT code.
const std::map<std::string, std::pair<std::string, std::string>> kComuni = {
    {"058091", {"Roma", "RM"}},
    {"069081", {"Sant'Eusanio del Sangro", "CH"}},
    {"066049", {"L'Aquila", "AQ"}},
};

// A test makes an old file with MakeOld, fills it through Run, Node and PutLayout, calls Upgrade,
// and then reads the result with Value, Rows and Layout. The first group works on the old
// database, the second on the rebuilt one, so the order of the calls matters.
struct UpgradeTest : DocsFolder {
    std::string oldFile;
    // Replaced by each MakeOld, which lets one test upgrade several files in a loop.
    std::unique_ptr<db::SqliteDatabase> old;
    // The rebuilt work file, opened by Upgrade. Tests that upgrade more than once, or write to the
    // file through another connection, close it in between.
    db::SqliteDatabase upgraded;
    std::string workFile;
    // The municipality look-up is a setting of the program and not of one document. The earlier
    // one is kept here and put back in TearDown, so that other tests do not get the small list of
    // this one.
    TComuneLookup previousLookup;
    db::TRestructureReport report;

    void SetUp() override
    {
        DocsFolder::SetUp();
        // Returns false for an unknown code and leaves both names untouched. The conversion then
        // has to decide what to store, which the tests check with codes such as '000000' and 'X'.
        previousLookup = SetUpgradeComuneLookup([](const Variant &codice, std::string &nome, std::string &provincia) {
            auto it = kComuni.find(codice.AsString());
            if (it == kComuni.end()) return false;
            nome = it->second.first;
            provincia = it->second.second;
            return true;
        });
    }
    void TearDown() override
    {
        // Both databases let go of their files before the folder's own TearDown runs.
        upgraded.Close();
        old.reset();
        SetUpgradeComuneLookup(previousLookup);
        DocsFolder::TearDown();
    }

    // A database of the template's structure with the older layout added;
    // version 0 stands for a database without _Versione.
    void MakeOld(uint16_t version, const std::string &name = "old.mdb")
    {
        // The template copy needs some version, so 1.0 stands in for 0 until the version table is
        // dropped below.
        oldFile = TemplateCopy(Doc(name), version ? version : V(1, 0));
        old = std::make_unique<db::SqliteDatabase>();
        old->Open(oldFile);
        // Without this table the version reads as 0, which is below every step.
        if (version == 0) old->ExecuteNative("DROP TABLE _Versione");
        for (const char *c : kOldGeneralColumns) old->ExecuteNative(std::string("ALTER TABLE DatiGenerali ADD ") + c);
        for (const char *c : kOldCertificateColumns)
            old->ExecuteNative(std::string("ALTER TABLE Certificazioni ADD ") + c);
        // The former kind of a material, from which the 1.21 step derives Categoria.
        old->ExecuteNative("ALTER TABLE Materiali ADD Tipologia LONG");
        // The measures' table of the older layout, under the name the units' improvements have now.
        old->ExecuteNative("DROP TABLE IF EXISTS Subalterni_Interventi");
        // This table has to replace the one just dropped, because the older layout used the same
        // name for other content. Its rows are measures for the certificates, and the conversion
        // must not take them for improvements of a dwelling unit.
        old->ExecuteNative(
            "CREATE TABLE Subalterni_Interventi (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID LONG, "
            "IDIntervento LONG, Intervento TEXT, TipoIntervento LONG, Costo DOUBLE, EP DOUBLE, T DOUBLE, "
            "Destinazione TEXT, Area DOUBLE, Classe TEXT, Priorita LONG, RiduzioneCO2 DOUBLE)");
        // The older place of the chosen scenario, which the 1.23 step copies into DatiGenerali.
        old->ExecuteNative("CREATE TABLE Calcoli (ID INTEGER PRIMARY KEY AUTOINCREMENT, ScenarioScelto LONG)");
        // The tests set the general data with UPDATE statements. Without this row those would
        // change nothing and raise no error.
        Run("INSERT INTO DatiGenerali (ID) VALUES (1)");
    }
    void Run(const std::string &sql, const std::vector<Variant> &params = {}) { old->Execute(sql, params); }
    // Adds a tree node and returns its ID, which the caller then uses as the ID of the object row
    // in Zone, Vetrate, Certificazioni and so on. The foreign keys ask for the node to be there
    // first. A scenario node names the project node it belongs to in RifID.
    int Node(int tipo, const std::string &nome, const Variant &rifID = Variant::Null())
    {
        Run("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, RifID) VALUES (NULL, 0, ?, ?, ?)", {tipo, nome, rifID});
        return int(old->LastInsertRowId());
    }
    void PutLayout(const std::string &xml)
    {
        // The layout is stored as bytes and not as text, the form in which Layout() and the XML
        // loader read it back.
        Run("INSERT INTO Disegno_DatiGenerali (Data) VALUES (?)", {Variant(Bytes(xml.begin(), xml.end()))});
    }
    // The calculation results lie in the attachments folder of the old file, not beside the work
    // file that the rebuild makes.
    std::string Side(const std::string &resultName) const { return framework::AttachmentsFolder(oldFile) + resultName; }

    // The rebuild the program runs on opening the document.
    void Upgrade()
    {
        // The old database is closed so that the rebuild finds everything written to the file.
        // After this, Run and Node need a new MakeOld first.
        old->Close();
        // The rebuild writes a new file and returns its path. The old file stays where it is,
        // which lets the test of a failing step check that it was not touched.
        workFile = TDocument::ClassRef().RestructureDatabase(oldFile, &report);
        upgraded.Open(workFile, true, false);
    }
    Variant Value(const std::string &sql, const std::vector<Variant> &params = {})
    {
        // A query without rows gives Unassigned, while a row with an empty column gives Null. The
        // tests lean on this difference: IsEmpty says that a row is gone, IsNull that it is there
        // without a value.
        db::ResultSet rs = upgraded.Query(sql, params);
        return rs.rows.empty() ? Variant::Unassigned() : rs.rows[0][0];
    }
    std::vector<std::vector<Variant>> Rows(const std::string &sql)
    {
        return upgraded.Query(sql).rows;
    }
    // The stored layout as text, for tests that look for a piece of XML in it.
    std::string Layout()
    {
        const Bytes data = Value("SELECT Data FROM Disegno_DatiGenerali").AsBytes();
        return std::string(data.begin(), data.end());
    }
};

// --- the version read from the old database --------------------------------------

TEST_F(UpgradeTest, OldVersionIsZeroWheneverItCannotBeRead)
{
    // No version table, an empty one, and one that lacks a column all read as 0, and the reader
    // raises no error. With two rows the first counts: 1.24 is expected although 2.3 follows.
    const struct {
        const char *sql;
        uint16_t expected;
    } cases[] = {
        {"CREATE TABLE Altro (ID INTEGER)", 0},
        {"CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER)", 0},
        {"CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER); INSERT INTO _Versione VALUES (1, 21)",
         V(1, 21)},
        {"CREATE TABLE _Versione (MajorVersion INTEGER); INSERT INTO _Versione VALUES (1)", 0},
        {"CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER); "
         "INSERT INTO _Versione VALUES (1, 24); INSERT INTO _Versione VALUES (2, 3)",
         V(1, 24)},
    };
    for (const auto &c : cases) {
        const std::string file = Doc("v.mdb");
        framework::testing::MakeDatabase(file, c.sql);
        // Declared inside the loop, so the database is closed at the end of each pass and v.mdb
        // can be made again for the next case.
        db::SqliteDatabase d;
        d.Open(file, true, false);
        EXPECT_EQ(ReadOldVersion(d), c.expected) << c.sql;
    }
}

// --- which steps run -------------------------------------------------------------

TEST_F(UpgradeTest, ADatabaseWithoutVersionGoesThroughEveryStep)
{
    // Version 0 lies below every step, so all of them run in order on one document. Each row below
    // is set up so that a certain step leaves a visible trace. The numbers at the ends of the
    // checks say which step that is.
    MakeOld(0);
    Run("UPDATE DatiGenerali SET TipoIntervento = 1, TipoInterventoImpianto = 2, APERichiesta = 8, "
        "Classificazione = 3, fpel = 2.0, fpelren = 0.5, ComuneSoggettoCertificatore = '058091', "
        "ProgettistaImpianti = 'Ing. Neri'");
    const int glazing = Node(30, "Vetro");
    Run("INSERT INTO Vetrate (ID, TipoVetrata, SpessoreVetro) VALUES (?, 2, 6)", {glazing});
    const int zone = Node(10, "Zona", Variant::Null());
    // Class 2 is changed twice on its way. The 1.12 step turns it into 1, and the swap of 1.17
    // turns 1 into 2 again, so an unchanged value here means that both steps ran.
    Run("INSERT INTO [Zone] (ID, Classificazione, DirezioneFlussoVentilazione) VALUES (?, 2, 0)", {zone});
    Run("INSERT INTO Zone_Sistemi (ParentID, Servizio, NumTerm) VALUES (?, 0, 4)", {zone});
    const int generator = Node(20, "Caldaia");
    Run("INSERT INTO GeneratoriTermici (ID, CalcoloAcsSeparato, etagF3, pdcServiziRecuperi) VALUES (?, 1, 1, 0)",
        {generator});
    // An electric generator whose node was deleted long ago.
    old->ExecuteNative("PRAGMA foreign_keys = OFF");
    Run("INSERT INTO GeneratoriElettrici (ID, Potenza) VALUES (999, 3)");
    old->ExecuteNative("PRAGMA foreign_keys = ON");
    const int plant = Node(21, "Centrale");
    // The rows of one distribution depend on each other: the network needs its plant node, and the
    // pipe runs below need network 7. The row in ScenariDistribuzione with the same ID is there
    // for the scenario run that moves to the scenario tables.
    Run("INSERT INTO Distribuzione (ID, IDCentrale, Servizio, Nome, UsaDatiUtenza) VALUES (7, ?, 0, 'Rete', 0)", {plant});
    Run("INSERT INTO ScenariDistribuzione (ID) VALUES (7)");
    // The first run is a plain one, whose V goes from 1 to 4 in step 1.11. The second is marked as
    // a scenario run and leaves this table in step 1.14.
    Run("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, Fluido, V, Scenario) VALUES (1, 7, 1, 1, 0)");
    Run("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, Fluido, l, Scenario) VALUES (2, 7, 0, 12.5, 1)");
    Run("INSERT INTO Combustibili (Nome, Tipo, Tipologia) VALUES ('Gasolio', 61, 99)");
    Run("INSERT INTO Materiali (ID, Nome, Tipologia) VALUES (4, 'Laterizio', 1)");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario, NomeProprietario) VALUES (?, 'Rossi', 'Mario')",
        {certificate});
    // The measure names no certificate. It is expected to turn up under the one certificate of
    // this document.
    Run("INSERT INTO Subalterni_Interventi (IDIntervento, Intervento, Costo) VALUES (3, 'Cappotto', 1000)");
    Run("INSERT INTO Calcoli (ScenarioScelto) VALUES (2)");
    PutLayout("<Layout><Piani><Piano><Locali><Locale><AltezzaPianoLavoro>0</AltezzaPianoLavoro></Locale></Locali></Piano>"
              "</Piani></Layout>");
    // A result of the old calculation, which must be gone after an upgrade from below 1.22.
    PutFile(Side("calcolo.xml"), "<uniEngine/>");

    Upgrade();

    // The two codes of the works move up by one, from 1 to 2 and from 2 to 3.
    EXPECT_EQ(Value("SELECT TipoIntervento FROM DatiGenerali").AsInteger(), 2);                 // 1.4
    EXPECT_EQ(Value("SELECT TipoInterventoImpianto FROM DatiGenerali").AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Value("SELECT k3 FROM Vetrate").AsFloat(), 0.85);                         // 1.9
    EXPECT_EQ(Value("SELECT NumTerm FROM Zone_Sistemi").AsInteger(), 1);
    EXPECT_FALSE(Value("SELECT CalcoloAcsSeparato FROM GeneratoriTermici").AsBoolean());
    // The generator without a node is dropped as a whole row, so the query finds nothing at all.
    EXPECT_TRUE(Value("SELECT ID FROM GeneratoriElettrici WHERE ID = 999").IsEmpty());          // 1.10
    EXPECT_TRUE(Value("SELECT UsaDatiUtenza FROM Distribuzione").AsBoolean());
    EXPECT_TRUE(Value("SELECT Nome FROM Distribuzione").IsNull());
    EXPECT_DOUBLE_EQ(Value("SELECT femb FROM Zone_Sistemi").AsFloat(), 1);                      // 1.11
    EXPECT_EQ(Value("SELECT DirezioneFlussoVentilazione FROM [Zone]").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(Value("SELECT V FROM Distribuzione_Tubazioni WHERE ID = 1").AsFloat(), 4);
    EXPECT_EQ(Value("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 1);                   // 1.12
    EXPECT_EQ(Value("SELECT ComuneSoggettoCertificatore FROM DatiGenerali").AsString(), "Roma (RM)");
    // The owner's name is put together with the surname first. The owner's details also go to a
    // row of their own in Proprietari, which the check two lines down reads.
    EXPECT_EQ(Value("SELECT ERProprietario FROM Certificazioni").AsString(), "Rossi Mario");
    EXPECT_EQ(Value("SELECT ProgettistaImpianti FROM Certificazioni").AsString(), "Ing. Neri");
    EXPECT_EQ(Value("SELECT Cognome FROM Proprietari WHERE IDCertificazione = ?", {certificate}).AsString(), "Rossi");
    EXPECT_EQ(Value("SELECT Intervento FROM Certificazioni_Interventi WHERE ParentID = ?", {certificate}).AsString(),
              "Cappotto");
    // 1 / (2.0 + 0.5) = 0.4, from the two electricity factors set at the start.
    EXPECT_DOUBLE_EQ(Value("SELECT etapdc FROM DatiGenerali").AsFloat(), 0.4);                  // 1.13
    EXPECT_DOUBLE_EQ(Value("SELECT SpessoreVetro2 FROM Vetrate").AsFloat(), 6);
    EXPECT_DOUBLE_EQ(Value("SELECT Emissivita FROM Vetrate").AsFloat(), 0.837);
    // The run leaves one table and arrives in the other with its ID and length, so both sides are
    // checked.
    EXPECT_TRUE(Value("SELECT ID FROM Distribuzione_Tubazioni WHERE ID = 2").IsEmpty());        // 1.14
    EXPECT_DOUBLE_EQ(Value("SELECT l FROM ScenariDistribuzione_Tubazioni WHERE ID = 2").AsFloat(), 12.5);
    // The room in the test layout had no vapour class at all, so the step has to create the
    // element and not just change its text.
    EXPECT_NE(Layout().find("<ClasseVapore>3</ClasseVapore>"), std::string::npos) << Layout();   // 1.15
    EXPECT_NE(Layout().find("<AltezzaPianoLavoro>0.8</AltezzaPianoLavoro>"), std::string::npos) << Layout();
    EXPECT_EQ(Value("SELECT Tipologia FROM Combustibili").AsInteger(), framework::FuelTypeFromName("Gasolio")); // 1.16
    EXPECT_TRUE(Value("SELECT etagF6 FROM GeneratoriTermici").AsBoolean());
    EXPECT_EQ(Value("SELECT Classificazione FROM [Zone]").AsInteger(), 2);                      // 1.12 then 1.17
    EXPECT_EQ(Value("SELECT pdcServiziRecuperi FROM GeneratoriTermici").AsInteger(), 3);        // 1.21
    EXPECT_EQ(Value("SELECT Categoria FROM Materiali WHERE ID = 4").AsInteger(), 7);
    EXPECT_EQ(Value("SELECT ScenarioScelto FROM DatiGenerali").AsInteger(), 2);                 // 1.23
    EXPECT_FALSE(tfs::exists(Side("calcolo.xml")));                                             // results
    // The work file carries the program's current version, so opening it again does not start
    // another conversion.
    EXPECT_EQ(db::ReadDatabaseVersion(workFile, ""), ProgramVersion());
}

TEST_F(UpgradeTest, Version121TakesOnlyTheLastSteps)
{
    MakeOld(V(1, 21));
    // These are codes that earlier steps would change, as the test above shows. A document of 1.21
    // has been through them already, and a second pass would turn correct values into wrong ones.
    Run("UPDATE DatiGenerali SET TipoIntervento = 1, Classificazione = 1, APERichiesta = 8, fpel = 3");
    const int glazing = Node(30, "Vetro");
    Run("INSERT INTO Vetrate (ID) VALUES (?)", {glazing});
    // A step runs for versions strictly below its own number. The 1.21 step would give kind 1 the
    // category 7, so the 2 must survive in a document that is at 1.21 already.
    Run("INSERT INTO Materiali (ID, Nome, Tipologia, Categoria) VALUES (4, 'Laterizio', 1, 2)");
    Run("INSERT INTO Calcoli (ScenarioScelto) VALUES (5)");
    // Closed before packing, so that the container gets everything written so far.
    old->Close();
    // Opened as the program opens it: the container, its version, the rebuild.
    const std::string container = MakeContainer(Doc("vecchio.kvdoc3"), "1.21", oldFile);
    // PrepareWorkFile takes the whole path, from unpacking the container to the rebuild, where the
    // other tests call RestructureDatabase on a bare database.
    const std::string work = TDocument::ClassRef().PrepareWorkFile(container, false, nullptr);
    upgraded.Open(work, true, false);

    // The 1.23 step still applies to this version, so the 5 from Calcoli arrives. The checks that
    // follow are on values that have to stay as they were.
    EXPECT_EQ(Value("SELECT ScenarioScelto FROM DatiGenerali").AsInteger(), 5);
    EXPECT_EQ(Value("SELECT TipoIntervento FROM DatiGenerali").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT Classificazione FROM DatiGenerali").AsInteger(), 1);
    EXPECT_EQ(Value("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 8);
    // Still empty, although fpel is set: the 1.13 step, which would have worked out the value, did
    // not run.
    EXPECT_TRUE(Value("SELECT etapdc FROM DatiGenerali").IsNull());
    EXPECT_TRUE(Value("SELECT k3 FROM Vetrate").IsNull());
    EXPECT_EQ(Value("SELECT Categoria FROM Materiali").AsInteger(), 2);
    EXPECT_EQ(db::ReadDatabaseVersion(work, ""), ProgramVersion());
    upgraded.Close();
}

TEST_F(UpgradeTest, ResultsGoBelow122AndAuditScenarioResultsAreRenamedBelow124)
{
    // The root element carries the name that the rename replaces, so looking for that name in the
    // file tells whether the rename took place.
    const std::string scenari = "<?xml version=\"1.0\"?><ScenariDiagnosi><Voce/></ScenariDiagnosi>";
    // The two limits meet in this table. Below 1.22 the results are deleted, at 1.22 and 1.23 they
    // are kept and the audit scenarios renamed, and from 1.24 the file stays as it is.
    const struct {
        uint16_t version;
        bool resultsKept;
        bool renamed;
    } cases[] = {
        {V(1, 12), false, false},
        {V(1, 21), false, false},
        {V(1, 22), true, true},
        {V(1, 23), true, true},
        {V(1, 24), true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // The version is part of the file name, so each case has its own database and the results
        // of one cannot be mistaken for those of another.
        MakeOld(c.version, "old" + std::to_string(c.version) + ".mdb");
        PutFile(Side("calcolo.xml"), "<uniEngine/>");
        // Results about to be deleted are not read first, even when unreadable.
        PutFile(Side("scenariDiagnosi.xml"), c.resultsKept ? scenari : "<ScenariDiagnosi");
        Upgrade();
        upgraded.Close();
        EXPECT_EQ(tfs::exists(Side("calcolo.xml")), c.resultsKept);
        if (c.resultsKept) {
            const std::string text = FileBytes(Side("scenariDiagnosi.xml"));
            // Both sides are truth values: the old name must be missing exactly when the case
            // expects a rename.
            EXPECT_EQ(text.find("ScenariDiagnosi") == std::string::npos, c.renamed) << text;
        } else {
            EXPECT_FALSE(tfs::exists(Side("scenariDiagnosi.xml")));
        }
    }
}

// --- a failing step ----------------------------------------------------------------

TEST_F(UpgradeTest, AFailingStepLeavesNothingChanged)
{
    // The failure has to come in the middle of the conversion. The 1.4 step has changed
    // TipoIntervento by then, and the 1.12 step stops at the missing column.
    MakeOld(V(1, 0));
    Run("UPDATE DatiGenerali SET TipoIntervento = 1");
    // The owners cannot be moved without their columns.
    old->ExecuteNative("ALTER TABLE Certificazioni DROP COLUMN CognomeProprietario");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID) VALUES (?)", {certificate});
    old->Close();
    // The list of work files before the attempt. The same list afterwards shows that no
    // half-converted file was left behind.
    const std::vector<std::string> workBefore = WorkFiles();

    EXPECT_THROW(TDocument::ClassRef().RestructureDatabase(oldFile, &report), EDatabaseError);
    EXPECT_EQ(WorkFiles(), workBefore);
    EXPECT_EQ(db::ReadDatabaseVersion(oldFile, ""), V(1, 0));
    // The old file still holds 1, where a finished conversion would have made it 2.
    EXPECT_EQ(framework::testing::QueryDb(oldFile, "SELECT TipoIntervento FROM DatiGenerali").rows[0][0].AsInteger(), 1);

    // Called on its own, the conversion takes back every step it made.
    const std::string target = TemplateCopy(Doc("new.mdb"), ProgramVersion());
    db::SqliteDatabase o, n;
    o.Open(oldFile, true, false);
    n.Open(target);
    // Written before the conversion starts, so this row is not part of what gets taken back. Its 1
    // would have become 2 in the 1.4 step.
    n.Execute("INSERT INTO DatiGenerali (ID, TipoIntervento) VALUES (1, 1)");
    EXPECT_THROW(UpgradeDocumentData(o, n), EDatabaseError);
    // The conversion must end its own transaction when it fails. One left open would catch the
    // caller's next writes as well.
    EXPECT_FALSE(n.InTransaction());
    EXPECT_EQ(n.Query("SELECT TipoIntervento FROM DatiGenerali").rows[0][0].AsInteger(), 1);
}

// --- the data of single steps --------------------------------------------------------

TEST_F(UpgradeTest, HeatPumpEfficiencyFromTheElectricityFactors)
{
    // The value is 1 / (fpel + fpelren), rounded to three decimals: 3 + 1 gives 0.25, and 2 + 1
    // gives 0.333. Where the factors are missing, or their sum is not positive as in -1 + 0.5, it
    // is 0.4. The comparison is exact, so an unrounded third would fail.
    const struct {
        Variant fpel, fpelren;
        double etapdc;
    } cases[] = {
        {2.0, 0.5, 0.4},
        {Variant::Null(), Variant::Null(), 0.4},
        {3.0, 1.0, 0.25},
        {2.0, 1.0, 0.333},
        {-1.0, 0.5, 0.4},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        MakeOld(V(1, 12), "old" + std::to_string(n++) + ".mdb");
        Run("UPDATE DatiGenerali SET fpel = ?, fpelren = ?", {c.fpel, c.fpelren});
        Upgrade();
        EXPECT_DOUBLE_EQ(Value("SELECT etapdc FROM DatiGenerali").AsFloat(), c.etapdc);
        upgraded.Close();
    }
}

TEST_F(UpgradeTest, ClassificationCodesOneAndTwoSwap)
{
    // Version 1.16 is above the 1.12 step, which changes the same codes, so the swap is seen
    // alone.
    MakeOld(V(1, 16));
    Run("UPDATE DatiGenerali SET Classificazione = 1");
    // One zone with each code. Two plain updates in a row, 1 to 2 and then 2 to 1, would leave
    // both zones at 1, which the expected 2, 1, 3 would catch. Code 3 takes no part in the swap.
    for (int code : {1, 2, 3}) {
        const int zone = Node(10, "Zona " + std::to_string(code));
        Run("INSERT INTO [Zone] (ID, Classificazione) VALUES (?, ?)", {zone, code});
    }
    Upgrade();
    EXPECT_EQ(Value("SELECT Classificazione FROM DatiGenerali").AsInteger(), 2);
    std::vector<int> codes;
    for (const auto &row : Rows("SELECT Classificazione FROM [Zone] ORDER BY ID")) codes.push_back(row[0].AsInteger());
    EXPECT_EQ(codes, (std::vector<int>{2, 1, 3}));
}

TEST_F(UpgradeTest, CertificateRequestAndClassificationCodesOfTheGeneralRecord)
{
    // Below 1.12 the codes of 1.17 swap afterwards too: the final codes are
    // those the user finds in the opened document.
    const struct {
        // The request codes 8, 5 and 12 become 1, 2 and 3, while 0 and a missing value give 0.
        // Class 1 depends on TipoEdificio: with false it ends at 0, with true it becomes 2 and the
        // later swap makes it 1. Class 2 goes to 1 and back to 2, and class 3 stays.
        Variant ape;
        int apeNew;
        Variant classificazione;
        Variant tipoEdificio;
        int classificazioneNew;
    } cases[] = {
        {8, 1, 1, false, 0},
        {5, 2, 2, false, 2},
        {12, 3, 1, true, 1},
        {0, 0, 2, Variant::Null(), 2},
        {Variant::Null(), 0, 3, true, 3},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        MakeOld(V(1, 11), "old" + std::to_string(n++) + ".mdb");
        Run("UPDATE DatiGenerali SET APERichiesta = ?, Classificazione = ?, TipoEdificio = ?",
            {c.ape, c.classificazione, c.tipoEdificio});
        const int zone = Node(10, "Zona");
        // The zone gets the same class as the general record and must end with the same code.
        // TipoEdificio stands in the general record, so the zone's result depends on a value from
        // another table.
        Run("INSERT INTO [Zone] (ID, Classificazione) VALUES (?, ?)", {zone, c.classificazione});
        Upgrade();
        EXPECT_EQ(Value("SELECT APERichiesta FROM DatiGenerali").AsInteger(), c.apeNew);
        EXPECT_EQ(Value("SELECT Classificazione FROM DatiGenerali").AsInteger(), c.classificazioneNew);
        EXPECT_EQ(Value("SELECT Classificazione FROM [Zone]").AsInteger(), c.classificazioneNew);
        upgraded.Close();
    }
}

TEST_F(UpgradeTest, OwnersAndDesignersMoveToTheCertificatesWithTheirTextAsTyped)
{
    MakeOld(V(1, 11));
    // The doubled quotes are SQL notation for one apostrophe. Names and addresses with an
    // apostrophe are used on purpose, since text pasted into a statement without care would break
    // it or store the quote twice.
    Run("UPDATE DatiGenerali SET ComuneSoggettoCertificatore = '069081', DirettoreLavori = 'Geom. D''Angelo', "
        "IndirizzoCostruttore = 'Via dell''Orto 3', MetodoCalcolo = 0");
    // Two certificates, because the general record's people and the list of measures must reach
    // each of them.
    const int first = Node(40, "Primo"), second = Node(40, "Secondo");
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario, NomeProprietario, ComuneProprietario, "
        "CodiceFiscaleProprietario, ABProprietarioCap) VALUES (?, 'D''Amico', 'Anna', '066049', 'DMCNNA', '67100')",
        {first});
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario, ComuneProprietario) VALUES (?, 'Bianchi', '000000')",
        {second});
    // The measures name no certificate, so there is nothing to share them out by. Two measures and
    // two certificates make four rows in the new table.
    Run("INSERT INTO Subalterni_Interventi (IDIntervento, Intervento, Classe, Costo, Priorita) "
        "VALUES (1, 'Isolamento dell''ultimo solaio', 'B', 2500.5, 1)");
    Run("INSERT INTO Subalterni_Interventi (IDIntervento, Intervento, Classe) VALUES (2, 'Caldaia', 'C')");
    Upgrade();

    // The province in brackets, without SQL quotes, and a name with an apostrophe kept.
    EXPECT_EQ(Value("SELECT ComuneSoggettoCertificatore FROM DatiGenerali").AsString(), "Sant'Eusanio del Sangro (CH)");
    EXPECT_EQ(Value("SELECT ERProprietario FROM Certificazioni WHERE ID = ?", {first}).AsString(), "D'Amico Anna");
    const auto owners = Rows("SELECT IDCertificazione, Cognome, Comune, Provincia, CodiceFiscale, CAP FROM Proprietari "
                             "ORDER BY IDCertificazione");
    // One owner for each certificate, in the order of the certificates. An assertion that stops
    // the test, as the rows are read by index below.
    ASSERT_EQ(owners.size(), 2u);
    EXPECT_EQ(owners[0][1].AsString(), "D'Amico");
    EXPECT_EQ(owners[0][2].AsString(), "L'Aquila");
    EXPECT_EQ(owners[0][3].AsString(), "AQ");
    EXPECT_EQ(owners[0][4].AsString(), "DMCNNA");
    EXPECT_TRUE(owners[0][5].IsNullOrEmpty());  // the postcode only in the Abruzzo method
    EXPECT_EQ(owners[1][1].AsString(), "Bianchi");
    EXPECT_EQ(owners[1][2].AsString(), "");  // an unknown municipality
    // The site manager and the builder's address stood once in the general record. Each
    // certificate now has its own copy, with the single apostrophe intact.
    for (int id : {first, second}) {
        EXPECT_EQ(Value("SELECT DirettoreLavori FROM Certificazioni WHERE ID = ?", {id}).AsString(), "Geom. D'Angelo");
        EXPECT_EQ(Value("SELECT IndirizzoCostruttore FROM Certificazioni WHERE ID = ?", {id}).AsString(),
                  "Via dell'Orto 3");
    }
    // Every measure in every certificate.
    const auto measures = Rows("SELECT ParentID, Intervento, Classe, Costo, Priorita FROM Certificazioni_Interventi "
                               "ORDER BY ParentID, IDIntervento");
    ASSERT_EQ(measures.size(), 4u);
    EXPECT_EQ(measures[0][0].AsInteger(), first);
    EXPECT_EQ(measures[0][1].AsString(), "Isolamento dell'ultimo solaio");
    EXPECT_DOUBLE_EQ(measures[0][3].AsFloat(), 2500.5);
    EXPECT_EQ(measures[0][4].AsInteger(), 1);
    // Ordered by certificate and then by measure, the last of the four rows is the second measure
    // of the second certificate, hence class C.
    EXPECT_EQ(measures[3][0].AsInteger(), second);
    EXPECT_EQ(measures[3][2].AsString(), "C");
}

TEST_F(UpgradeTest, AbruzzoCertificatesKeepTheirOwnAddressesAndNameTheirMunicipalities)
{
    MakeOld(V(1, 11));
    // Method 9 is the Abruzzo one. The general address is filled in as well, so that the test
    // shows which of the two wins: the certificate's own "Corso Italia 2".
    Run("UPDATE DatiGenerali SET MetodoCalcolo = 9, IndirizzoCostruttore = 'Via Generale 1'");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario, ABProprietarioCap, ABCostruttoreIndirizzo, "
        "ABCostruttoreComune, ABDirettoreLavoriComune) VALUES (?, 'Verdi', '66030', 'Corso Italia 2', '066049', 'X')",
        {certificate});
    Upgrade();
    // The counterpart of the test above, where the same column stays empty under method 0.
    EXPECT_EQ(Value("SELECT CAP FROM Proprietari").AsString(), "66030");
    EXPECT_EQ(Value("SELECT IndirizzoCostruttore FROM Certificazioni").AsString(), "Corso Italia 2");
    EXPECT_EQ(Value("SELECT ABCostruttoreComune FROM Certificazioni").AsString(), "L'Aquila");
    // 'X' is not a code the look-up knows, and the column is emptied, so the code does not stand
    // where a name is expected.
    EXPECT_EQ(Value("SELECT ABDirettoreLavoriComune FROM Certificazioni").AsString(), "");
}

TEST_F(UpgradeTest, WithoutAMunicipalityListTheCodesStay)
{
    // No look-up at all is another case than a code the look-up does not know. The pointer is put
    // back by TearDown like any other change to it.
    SetUpgradeComuneLookup(nullptr);
    MakeOld(V(1, 11));
    Run("UPDATE DatiGenerali SET MetodoCalcolo = 9, ComuneSoggettoCertificatore = '058091'");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario, ComuneProprietario, ABCostruttoreComune) "
        "VALUES (?, 'Verdi', '066049', '066049')",
        {certificate});
    Upgrade();
    // Without a list the codes are left in place in both tables, where an unknown code would have
    // been cleared.
    EXPECT_EQ(Value("SELECT ComuneSoggettoCertificatore FROM DatiGenerali").AsString(), "058091");
    EXPECT_EQ(Value("SELECT ABCostruttoreComune FROM Certificazioni").AsString(), "066049");
    EXPECT_EQ(Value("SELECT Cognome FROM Proprietari").AsString(), "Verdi");
    // The owner is still moved, but the new row gets no municipality. The code is not carried into
    // the column meant for the name.
    EXPECT_EQ(Value("SELECT Comune FROM Proprietari").AsString(), "");
}

TEST_F(UpgradeTest, NoMeasuresAreCopiedWithoutCertificatesOrWithoutGeneralRecord)
{
    MakeOld(V(1, 11));
    // Takes away the row that MakeOld put in, so the steps that read the general data find none.
    // They have to go on without an error, because the upgrade is expected to finish.
    Run("DELETE FROM DatiGenerali");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID, CognomeProprietario) VALUES (?, 'Rossi')", {certificate});
    Run("INSERT INTO Subalterni_Interventi (IDIntervento, Intervento) VALUES (1, 'Cappotto')");
    Upgrade();
    // Without the general record the owners stay where they were; the measures move all the same.
    EXPECT_TRUE(Value("SELECT ID FROM Proprietari").IsEmpty());
    EXPECT_TRUE(Value("SELECT ERProprietario FROM Certificazioni").IsNullOrEmpty());
    EXPECT_EQ(Value("SELECT count(*) FROM Certificazioni_Interventi").AsInteger(), 1);
}

TEST_F(UpgradeTest, ScenarioPipeRunsMoveToTheirOwnTable)
{
    MakeOld(V(1, 13));
    const int plant = Node(21, "Centrale");
    Run("INSERT INTO Distribuzione (ID, IDCentrale, Servizio) VALUES (3, ?, 0)", {plant});
    // The moved run keeps its parent number 3, so the scenario side needs a distribution with that
    // ID as well.
    Run("INSERT INTO ScenariDistribuzione (ID) VALUES (3)");
    // Runs 10 and 11 differ in their length and diameter, so the checks can tell that the right
    // one was moved and that its values came with it.
    Run("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, l, D, Scenario) VALUES (10, 3, 5, 0.02, 0)");
    Run("INSERT INTO Distribuzione_Tubazioni (ID, ParentID, l, D, Scenario) VALUES (11, 3, 8, 0.03, 1)");
    Upgrade();
    const auto plain = Rows("SELECT ID FROM Distribuzione_Tubazioni");
    ASSERT_EQ(plain.size(), 1u);
    // The plain run stays behind under its own ID and does not appear in the scenario table.
    EXPECT_EQ(plain[0][0].AsInteger(), 10);
    const auto moved = Rows("SELECT ID, ParentID, l, D FROM ScenariDistribuzione_Tubazioni");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0][0].AsInteger(), 11);
    EXPECT_EQ(moved[0][1].AsInteger(), 3);
    EXPECT_DOUBLE_EQ(moved[0][2].AsFloat(), 8);
    EXPECT_DOUBLE_EQ(moved[0][3].AsFloat(), 0.03);
}

TEST_F(UpgradeTest, EnvelopeDescriptionsBecomeTextKeepingTheirNumbers)
{
    MakeOld(V(1, 24));
    // Before, the four descriptions were whole-number columns.
    const char *const columns[] = {"TipologiaCopertura", "TipologiaTelaio", "TipologiaVetro", "TipologiaOmbreggiatura"};
    for (const char *c : columns) {
        // Dropping the column and adding it again is how the test turns the template's text column
        // back into the whole-number column of the older layout.
        old->ExecuteNative(std::string("ALTER TABLE Certificazioni DROP COLUMN ") + c);
        old->ExecuteNative(std::string("ALTER TABLE Certificazioni ADD ") + c + " LONG");
    }
    const int certificate = Node(40, "Certificato");
    // The values cover the cases that can go wrong. 0 must become "0" and not an empty text, 3.0
    // must read "3" without decimals, and the column left out must stay Null and not turn into
    // "0".
    Run("INSERT INTO Certificazioni (ID, TipologiaCopertura, TipologiaTelaio, TipologiaVetro) VALUES (?, 2, 0, 3.0)",
        {certificate});
    Upgrade();
    const auto row =
        Rows("SELECT TipologiaCopertura, TipologiaTelaio, TipologiaVetro, TipologiaOmbreggiatura FROM Certificazioni");
    ASSERT_EQ(row.size(), 1u);
    // The type is checked apart from the value, because a number that was left as it is would also
    // read as "2".
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(row[0][size_t(i)].IsText()) << i;
    EXPECT_EQ(row[0][0].AsString(), "2");
    EXPECT_EQ(row[0][1].AsString(), "0");
    EXPECT_EQ(row[0][2].AsString(), "3");
    EXPECT_TRUE(row[0][3].IsNull());
    // The file is closed here before another connection writes to it, and opened again afterwards,
    // so that the last checks read what was really stored.
    upgraded.Close();

    // The certificate dialog writes its descriptions as text: they are stored as typed.
    db::TQXConnection connection;
    // The connection string keeps the Jet form the program uses, but the file it names is the same
    // SQLite database that was opened above.
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + workFile +
                                   "\";Jet OLEDB:Engine Type=5");
    connection.Open();
    auto q = db::NewSQLQuery(connection, "SELECT * FROM Certificazioni WHERE ID = ?", Variant(certificate));
    q->Open();
    q->Edit();
    q->FieldByName("TipologiaCopertura").SetValue(std::string("Tetto a falde in legno"));
    q->FieldByName("TipologiaVetro").SetValue(std::string("Doppio vetro basso emissivo"));
    q->Post();
    connection.Close();
    upgraded.Open(workFile, true, false);
    EXPECT_EQ(Value("SELECT TipologiaCopertura FROM Certificazioni").AsString(), "Tetto a falde in legno");
    EXPECT_EQ(Value("SELECT TipologiaVetro FROM Certificazioni").AsString(), "Doppio vetro basso emissivo");
    // This column was not edited, so it must keep its converted value when the rest of the row is
    // saved.
    EXPECT_EQ(Value("SELECT TipologiaTelaio FROM Certificazioni").AsString(), "0");
}

TEST_F(UpgradeTest, TypologiesAndTheVenetoRequestBecomeTextKeepingTheirNumbers)
{
    // Documents of 1.25 hold these columns as whole numbers although the
    // regional dialogs write text into them: opening one must rebuild it.
    EXPECT_GT(TDocument::ClassRef().GetDocumentVersion(), V(1, 25));
    MakeOld(V(1, 25));
    // Table and column in pairs, since the change covers two tables and both have to be converted
    // by the same rebuild.
    const std::pair<const char *, const char *> columns[] = {{"DatiGenerali", "TipologiaCostruttiva"},
                                                             {"DatiGenerali", "TipologiaEdilizia"},
                                                             {"DatiGenerali", "VeNetTipologiaCostruttiva"},
                                                             {"Certificazioni", "VeNetTipoRichiesta"}};
    for (const auto &[table, column] : columns) {
        old->ExecuteNative(std::string("ALTER TABLE ") + table + " DROP COLUMN " + column);
        old->ExecuteNative(std::string("ALTER TABLE ") + table + " ADD " + column + " LONG");
    }
    const int certificate = Node(40, "Certificato");
    // As with the envelope descriptions, a value written as 3.0 has to read "3", and
    // TipologiaEdilizia, left without a value, has to stay Null.
    Run("UPDATE DatiGenerali SET TipologiaCostruttiva = 2, VeNetTipologiaCostruttiva = 3.0");
    Run("INSERT INTO Certificazioni (ID, VeNetTipoRichiesta) VALUES (?, 1)", {certificate});
    Upgrade();
    const auto general = Rows("SELECT TipologiaCostruttiva, TipologiaEdilizia, VeNetTipologiaCostruttiva FROM DatiGenerali");
    ASSERT_EQ(general.size(), 1u);
    EXPECT_TRUE(general[0][0].IsText());
    EXPECT_EQ(general[0][0].AsString(), "2");
    EXPECT_TRUE(general[0][1].IsNull());
    EXPECT_EQ(general[0][2].AsString(), "3");
    EXPECT_EQ(Value("SELECT VeNetTipoRichiesta FROM Certificazioni").AsString(), "1");
    upgraded.Close();

    // The dialogs' texts are stored as typed.
    db::TQXConnection connection;
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + workFile +
                                   "\";Jet OLEDB:Engine Type=5");
    connection.Open();
    auto q = db::NewSQLQuery(connection, "SELECT * FROM DatiGenerali WHERE ID = 1");
    q->Open();
    q->Edit();
    // A text that no number column would hold faithfully, which is the reason for the change of
    // type.
    q->FieldByName("TipologiaCostruttiva").SetValue(std::string("Muratura portante in pietra"));
    q->Post();
    connection.Close();
    upgraded.Open(workFile, true, false);
    EXPECT_EQ(Value("SELECT TipologiaCostruttiva FROM DatiGenerali").AsString(), "Muratura portante in pietra");
}

TEST_F(UpgradeTest, ElectricGeneratorsGainTheirInstallationYear)
{
    // Documents of 1.28 keep no year for a photovoltaic array or a ventilation
    // plant, which the APE asks for.
    EXPECT_GT(TDocument::ClassRef().GetDocumentVersion(), V(1, 28));
    MakeOld(V(1, 28));
    // The template already has both columns, so they are taken out to get the table as documents
    // of 1.28 have it.
    old->ExecuteNative("ALTER TABLE GeneratoriElettrici DROP COLUMN AnnoInstallazione");
    old->ExecuteNative("ALTER TABLE CentraliTermiche DROP COLUMN AnnoInstallazioneVentilazione");
    const int campo = Node(57, "Campo fotovoltaico");
    // Goes in without a year. The rebuild has to add the column and leave it Null while keeping
    // the power of 3.
    Run("INSERT INTO GeneratoriElettrici (ID, Potenza) VALUES (?, 3)", {campo});
    Upgrade();
    EXPECT_TRUE(Value("SELECT AnnoInstallazione FROM GeneratoriElettrici").IsNull());
    EXPECT_EQ(Value("SELECT Potenza FROM GeneratoriElettrici").AsFloat(), 3.0);
    // The old document has no plant, so there is no value to look at. A count gives a number even
    // for an empty table, and the query would fail if the column were missing, so this proves that
    // the column is there.
    EXPECT_TRUE(Value("SELECT Count(AnnoInstallazioneVentilazione) FROM CentraliTermiche").IsNumeric());
}

TEST_F(UpgradeTest, TheTotalOfFloorsArrivesAndTheDistributionKindBecomesText)
{
    // Documents of 1.27 have no total of floors, and hold the Piemonte
    // distribution kind as a whole number although the registry asks for text.
    EXPECT_GT(TDocument::ClassRef().GetDocumentVersion(), V(1, 27));
    MakeOld(V(1, 27));
    // Two changes of the same version are set up together: one column that did not exist, and one
    // that existed with another type.
    old->ExecuteNative("ALTER TABLE DatiGenerali DROP COLUMN PianiTotali");
    old->ExecuteNative("ALTER TABLE Certificazioni DROP COLUMN TipoDistribuzione");
    old->ExecuteNative("ALTER TABLE Certificazioni ADD TipoDistribuzione LONG");
    const int certificate = Node(40, "Certificato");
    Run("INSERT INTO Certificazioni (ID, TipoDistribuzione) VALUES (?, 2)", {certificate});
    Upgrade();
    // No total is made up for an older document. The column arrives empty.
    EXPECT_TRUE(Value("SELECT PianiTotali FROM DatiGenerali").IsNull());
    const Variant kind = Value("SELECT TipoDistribuzione FROM Certificazioni");
    EXPECT_TRUE(kind.IsText());
    EXPECT_EQ(kind.AsString(), "2");
    upgraded.Close();

    // Both take what the Piemonte dialog writes, and keep it.
    db::TQXConnection connection;
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + workFile +
                                   "\";Jet OLEDB:Engine Type=5");
    connection.Open();
    auto g = db::NewSQLQuery(connection, "SELECT * FROM DatiGenerali WHERE ID = 1");
    g->Open();
    g->Edit();
    g->FieldByName("PianiTotali").SetValue(5);
    g->Post();
    // No condition is needed, because the test put in a single certificate.
    auto c = db::NewSQLQuery(connection, "SELECT * FROM Certificazioni");
    c->Open();
    c->Edit();
    c->FieldByName("TipoDistribuzione").SetValue(std::string("Colonne montanti"));
    c->Post();
    connection.Close();
    upgraded.Open(workFile, true, false);
    EXPECT_EQ(Value("SELECT PianiTotali FROM DatiGenerali").AsInteger(), 5);
    EXPECT_EQ(Value("SELECT TipoDistribuzione FROM Certificazioni").AsString(), "Colonne montanti");
}

TEST_F(UpgradeTest, ThePlantKindsOfTheCertificateBecomeTextKeepingTheirNumbers)
{
    // Documents of 1.29 hold the kinds of the heating, hot-water and cooling
    // plants as whole numbers, although the certificates print them as text.
    EXPECT_GT(TDocument::ClassRef().GetDocumentVersion(), V(1, 29));
    MakeOld(V(1, 29));
    // The same three columns are made old here, and filled and read again at the end, so a column
    // added to the list is covered by the whole test.
    const char *colonne[] = {"TipologiaRiscaldamento", "TipologiaACS", "TipologiaRaff"};
    for (const char *c : colonne) {
        old->ExecuteNative(std::string("ALTER TABLE Certificazioni DROP COLUMN ") + c);
        old->ExecuteNative(std::string("ALTER TABLE Certificazioni ADD ") + c + " LONG");
    }
    const int certificate = Node(40, "Certificato");
    // The cooling kind is left out on purpose, to see that an empty value stays Null. The 12 shows
    // that a number of two digits is kept whole.
    Run("INSERT INTO Certificazioni (ID, TipologiaRiscaldamento, TipologiaACS) VALUES (?, 3, 12)", {certificate});
    Upgrade();
    const Variant riscaldamento = Value("SELECT TipologiaRiscaldamento FROM Certificazioni");
    EXPECT_TRUE(riscaldamento.IsText());
    EXPECT_EQ(riscaldamento.AsString(), "3");
    EXPECT_EQ(Value("SELECT TipologiaACS FROM Certificazioni").AsString(), "12");
    EXPECT_TRUE(Value("SELECT TipologiaRaff FROM Certificazioni").IsNull());
    upgraded.Close();

    // Each takes the text the dialogs write, and keeps it.
    db::TQXConnection connection;
    connection.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"" + workFile +
                                   "\";Jet OLEDB:Engine Type=5");
    connection.Open();
    auto c = db::NewSQLQuery(connection, "SELECT * FROM Certificazioni");
    c->Open();
    c->Edit();
    for (const char *n : colonne) c->FieldByName(n).SetValue(std::string("Caldaia a condensazione"));
    c->Post();
    connection.Close();
    upgraded.Open(workFile, true, false);
    // All three are read back, so a column that had stayed numeric or was not saved with the row
    // would be found.
    for (const char *n : colonne)
        EXPECT_EQ(Value(std::string("SELECT ") + n + " FROM Certificazioni").AsString(), "Caldaia a condensazione");
}

TEST_F(UpgradeTest, TheWorksOfAnOlderDocumentTouchEveryElementKind)
{
    // Documents of 1.30 do not say which envelope elements the works touch:
    // they keep being checked on every element.
    EXPECT_GT(TDocument::ClassRef().GetDocumentVersion(), V(1, 30));
    MakeOld(V(1, 30));
    // Makes the table of an older document, in which nothing about the envelope elements is
    // stored.
    old->ExecuteNative("ALTER TABLE DatiGenerali DROP COLUMN InterventiInvolucro");
    Run("UPDATE DatiGenerali SET TipoIntervento = 6");
    Upgrade();
    // The 6 stays as it is, because the step that moves these codes up by one applies below 1.4.
    // The missing answer stays Null, which tells such a document apart from one where the user has
    // chosen elements.
    EXPECT_EQ(Value("SELECT TipoIntervento FROM DatiGenerali").AsInteger(), 6);
    EXPECT_TRUE(Value("SELECT InterventiInvolucro FROM DatiGenerali").IsNull());
}

TEST_F(UpgradeTest, AccountingRoomsAndSeasonsWithoutTheirNodeAreDropped)
{
    MakeOld(V(1, 24));
    // The older tables: rows numbered by the table, tied to no node.
    old->ExecuteNative("PRAGMA foreign_keys = OFF");
    old->ExecuteNative("DROP TABLE Contabilizzazione_Locali");
    // The IDs here are handed out by the table itself, so a room could have an ID that belongs to
    // no node. The current table is tied to the accounting tree, and the rebuild has to sort such
    // rows out.
    old->ExecuteNative("CREATE TABLE Contabilizzazione_Locali (ID INTEGER PRIMARY KEY AUTOINCREMENT, Q1uccli DOUBLE)");
    old->ExecuteNative("DROP TABLE Contabilizzazione_ContStagioni");
    old->ExecuteNative("CREATE TABLE Contabilizzazione_ContStagioni (ID INTEGER PRIMARY KEY AUTOINCREMENT, S1cm DOUBLE)");
    Run("INSERT INTO Contabilizzazione_Tree (ID, ParentID, Posizione, Tipo, Nome) VALUES (1, NULL, 1, 200, 'C')");
    // Node 5 is a room and node 6 a season. Rows 7 and 8, put in below, have no node and must be
    // dropped.
    Run("INSERT INTO Contabilizzazione_Tree (ID, ParentID, Posizione, Tipo, Nome) VALUES (5, 1, 1, 215, 'Sala')");
    Run("INSERT INTO Contabilizzazione_Tree (ID, ParentID, Posizione, Tipo, Nome) VALUES (6, 1, 2, 226, '2024')");
    Run("INSERT INTO Contabilizzazione_Locali (ID, Q1uccli) VALUES (5, 10)");
    Run("INSERT INTO Contabilizzazione_Locali (ID, Q1uccli) VALUES (7, 20)");
    Run("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm) VALUES (6, 1)");
    Run("INSERT INTO Contabilizzazione_ContStagioni (ID, S1cm) VALUES (8, 2)");
    // Of the three links, (6, 5) joins a kept season with a kept room and stays. (6, 7) loses its
    // room and (8, 5) its season, so both go. The row in the table of carriers belongs to season 8
    // and goes with it.
    Run("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDStagione, IDLocale) VALUES (6, 5)");
    Run("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDStagione, IDLocale) VALUES (6, 7)");
    Run("INSERT INTO Contabilizzazione_ContStagioni_LocaliUsoCollettivo (IDStagione, IDLocale) VALUES (8, 5)");
    Run("INSERT INTO Contabilizzazione_ContStagioni_Vettori (IDStagione, IDCombustibile) VALUES (8, NULL)");
    Upgrade();
    const auto ids = [&](const std::string &sql) {
        std::vector<int> r;
        for (const auto &row : Rows(sql)) r.push_back(row[0].AsInteger());
        return r;
    };
    EXPECT_EQ(ids("SELECT ID FROM Contabilizzazione_Locali ORDER BY ID"), std::vector<int>{5});
    EXPECT_EQ(ids("SELECT ID FROM Contabilizzazione_ContStagioni ORDER BY ID"), std::vector<int>{6});
    EXPECT_EQ(ids("SELECT IDLocale FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo"), std::vector<int>{5});
    // Dropping a season has to reach the rows that depend on it, or the new database would hold
    // references to nothing.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Vettori").AsInteger(), 0);
}

// Two accounting documents of 1.27 edited outside the program
// (tests/data/accounting/README.md): their generator row 900 has no node in
// the accounting tree. The document opens without that row, which the
// rebuild's report names; the rest is kept.
TEST_F(UpgradeTest, AnAccountingRowWithoutItsNodeIsDroppedWithANoticeAndTheDocumentOpens)
{
    for (const char *file : {"accounting-text-in-number.kvdoc3", "accounting-text-in-real.kvdoc3"}) {
        SCOPED_TRACE(file);
        const std::string copia = Doc(file);
        // The test works on a copy, so the kept file is not changed by the run.
        tfs::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/accounting/" + file, copia);
        framework::TPrepareInfo info;
        std::string work;
        // The last argument receives the report of the rebuild, the same losses that can be shown
        // to the user.
        ASSERT_NO_THROW(work = TDocument::ClassRef().PrepareWorkFile(copia, false, nullptr, false, &info));
        const auto dropped = std::find_if(info.Report.Entries.begin(), info.Report.Entries.end(), [](const auto &e) {
            return e.Table == "Contabilizzazione_GeneratoriTermici" && e.Kind == db::TRestructureLoss::RowDropped;
        });
        // Stops the test when there is no such entry, because the iterator is used in the next
        // line. The full report is printed to show what was found instead.
        ASSERT_NE(dropped, info.Report.Entries.end()) << info.Report.Text();
        // The whole sentence is compared, since this is the notice that names the table, the row
        // and the reason.
        EXPECT_EQ(dropped->Text(), "Tabella \"Contabilizzazione_GeneratoriTermici\", riga ID=900: riga eliminata "
                                   "perché non ha corrispondenza in \"Contabilizzazione_Tree\"");
        // A rebuilt file is not enough: the document itself has to open on it, with the
        // accounting's general data active and readable.
        TDocument letto;
        ASSERT_NO_THROW(letto.OpenDatabase(work));
        EXPECT_TRUE(letto.Contabilizzazione_DatiGenerali.Active());
        EXPECT_EQ(letto.Contabilizzazione_DatiGenerali.FieldByName("ID").AsInteger(), 1);
    }
}

TEST_F(UpgradeTest, AccountingGeneratorsOfTheFormerShapeKeepTheirRowsAndGainThePageColumns)
{
    MakeOld(V(1, 24));
    old->ExecuteNative("PRAGMA foreign_keys = OFF");
    old->ExecuteNative("DROP TABLE Contabilizzazione_GeneratoriTermici");
    // The former table has five columns and no tie to the tree. The current one has more, and its
    // rows must match a node, which is why node 4 is put in below with the same ID.
    old->ExecuteNative("CREATE TABLE Contabilizzazione_GeneratoriTermici (ID LONG NOT NULL PRIMARY KEY, Tipologia LONG, "
                       "Combustibile LONG, Eta DOUBLE, kcli DOUBLE)");
    Run("INSERT INTO Contabilizzazione_Tree (ID, ParentID, Posizione, Tipo, Nome) VALUES (1, NULL, 1, 200, 'C')");
    Run("INSERT INTO Contabilizzazione_Tree (ID, ParentID, Posizione, Tipo, Nome) VALUES (4, 1, 1, 55, 'Caldaia')");
    Run("INSERT INTO Contabilizzazione_GeneratoriTermici (ID, Tipologia, Combustibile, Eta, kcli) VALUES (4, 1, 0, 91.5, 1)");
    Upgrade();
    const auto rows = Rows("SELECT ID, Tipologia, Eta, kcli, Marca, Link, Figura, AreaCaptante "
                           "FROM Contabilizzazione_GeneratoriTermici");
    ASSERT_EQ(rows.size(), 1u);
    // The old values are checked one by one, so a column filled from the wrong place would be
    // seen. The new columns, at indexes 4 to 7, have nothing to take over and stay empty.
    EXPECT_EQ(rows[0][0].AsInteger(), 4);
    EXPECT_EQ(rows[0][1].AsInteger(), 1);
    EXPECT_DOUBLE_EQ(rows[0][2].AsFloat(), 91.5);
    EXPECT_DOUBLE_EQ(rows[0][3].AsFloat(), 1.0);
    for (size_t i = 4; i < 8; ++i) EXPECT_TRUE(rows[0][i].IsNullOrEmpty()) << i;
}

TEST_F(UpgradeTest, VentilationFlowsAreClearedOnlyForTheOlderVentilationData)
{
    // Both passes use the same version, 1.14. What separates older ventilation data from newer is
    // whether ScenariVentilazione has the column Ricambi, so the step must look at the table and
    // not just at the version number.
    for (bool withRicambi : {false, true}) {
        SCOPED_TRACE(withRicambi);
        MakeOld(V(1, 14), withRicambi ? "with.mdb" : "without.mdb");
        if (!withRicambi) old->ExecuteNative("ALTER TABLE ScenariVentilazione DROP COLUMN Ricambi");
        std::vector<int> zones;
        // Two classes whose flow is cleared, one whose flow is kept, and a zone without a class.
        // These are the codes as the old file holds them; the swap of 1.17 also runs on this
        // document and turns the 2 into 1.
        for (const Variant &classe : {Variant(2), Variant(14), Variant(5), Variant::Null()}) {
            const int zone = Node(10, "Zona");
            Run("INSERT INTO [Zone] (ID, Classificazione, PortataMinVentNaturale) VALUES (?, ?, 50)", {zone, classe});
            // The scenario row is tied to its zone through the RifID of its tree node. The step
            // has to follow that link to find the class, and the query below goes the same way.
            const int scenario = Node(60, "Ventilazione", zone);
            Run("INSERT INTO ScenariVentilazione (ID, PortataMinVentNaturale) VALUES (?, 70)", {scenario});
            zones.push_back(zone);
        }
        Upgrade();
        std::vector<bool> zoneCleared, scenarioCleared;
        for (int zone : zones) {
            zoneCleared.push_back(Value("SELECT PortataMinVentNaturale FROM [Zone] WHERE ID = ?", {zone}).IsNull());
            scenarioCleared.push_back(Value("SELECT PortataMinVentNaturale FROM ScenariVentilazione INNER JOIN Tree ON "
                                            "Tree.ID = ScenariVentilazione.ID WHERE Tree.RifID = ?",
                                            {zone})
                                          .IsNull());
        }
        if (withRicambi) {
            // With the newer data nothing is touched, whatever the class.
            EXPECT_EQ(zoneCleared, (std::vector<bool>{false, false, false, false}));
            EXPECT_EQ(scenarioCleared, (std::vector<bool>{false, false, false, false}));
        } else {
            // Zones and scenarios differ in the last case. A zone without a class has its flow
            // cleared, while the scenario of such a zone keeps its 70. The lists are in the order
            // of the classes 2, 14, 5 and none.
            EXPECT_EQ(zoneCleared, (std::vector<bool>{true, true, false, true}));
            EXPECT_EQ(scenarioCleared, (std::vector<bool>{true, true, false, false}));
        }
        upgraded.Close();
    }
}

TEST_F(UpgradeTest, LayoutRoomsGetTheirVapourClassAndAWorkingPlaneHeight)
{
    MakeOld(V(1, 14));
    // Three rooms for three states: one with both values, one with a height of 0, and one with no
    // child elements at all.
    PutLayout("<Layout><Piani><Piano><Locali>"
              "<Locale ID=\"1\"><AltezzaPianoLavoro>0.75</AltezzaPianoLavoro><ClasseVapore>1</ClasseVapore></Locale>"
              "<Locale ID=\"2\"><AltezzaPianoLavoro>0</AltezzaPianoLavoro></Locale><Locale ID=\"3\"/>"
              "</Locali></Piano></Piani></Layout>");
    Upgrade();
    TXMLDocument xml;
    xml.LoadFromVariant(Value("SELECT Data FROM Disegno_DatiGenerali"));
    IXMLNodeListPtr rooms = xml.SelectNodes("/Layout/Piani/Piano/Locali/Locale");
    ASSERT_EQ(rooms->GetCount(), 3);
    // A height that is set is kept, a 0 or a missing one becomes 0.8. The vapour class is treated
    // otherwise: it becomes 3 in every room, and replaces the 1 of the first.
    const double heights[] = {0.75, 0.8, 0.8};
    for (int i = 0; i < 3; ++i) {
        // FindChild is used directly, so the third room must have been given its elements by the
        // upgrade.
        EXPECT_EQ(rooms->GetItem(i)->FindChild("ClasseVapore")->GetAsInteger(), 3) << i;
        EXPECT_DOUBLE_EQ(rooms->GetItem(i)->FindChild("AltezzaPianoLavoro")->GetAsFloat(), heights[i]) << i;
    }
}

TEST_F(UpgradeTest, LayoutWithoutDataIsLeftAlone)
{
    MakeOld(V(1, 14));
    // A row without a layout is another case than no row. The step must not try to read XML from
    // it, and must not store an empty layout in its place.
    Run("INSERT INTO Disegno_DatiGenerali (Data) VALUES (NULL)");
    Upgrade();
    EXPECT_TRUE(Value("SELECT Data FROM Disegno_DatiGenerali").IsNull());
}

TEST_F(UpgradeTest, FuelKindsOfSimulatedFuelsComeFromTheirNames)
{
    MakeOld(V(1, 15));
    // Two fuels with the same name and the same kind 99, which differ in Tipo. The kind is worked
    // out from the name for Tipo 61; the other fuel keeps its 99, so the name alone is not enough.
    Run("INSERT INTO Combustibili (Nome, Tipo, Tipologia) VALUES ('Gas naturale', 61, 99)");
    Run("INSERT INTO Combustibili (Nome, Tipo, Tipologia) VALUES ('Gas naturale', 1, 99)");
    Upgrade();
    const auto fuels = Rows("SELECT Tipo, Tipologia FROM Combustibili ORDER BY Tipo");
    ASSERT_EQ(fuels.size(), 2u);
    // Ordered by Tipo, the fuel that must stay unchanged comes first.
    EXPECT_EQ(fuels[0][1].AsInteger(), 99);
    EXPECT_EQ(fuels[1][1].AsInteger(), framework::FuelTypeFromName("Gas naturale"));
}

TEST_F(UpgradeTest, MaterialCategoriesFollowTheOldKindOfTheSameMaterial)
{
    MakeOld(V(1, 20));
    // The IDs have gaps and the kinds fall as the IDs rise, so a mix-up between two rows gives a
    // wrong category and cannot pass by chance.
    Run("INSERT INTO Materiali (ID, Nome, Tipologia) VALUES (2, 'Intonaco', 2)");
    Run("INSERT INTO Materiali (ID, Nome, Tipologia) VALUES (5, 'Mattone', 1)");
    Run("INSERT INTO Materiali (ID, Nome, Tipologia) VALUES (9, 'Isolante', 0)");
    old->Close();
    // A new database missing one of the old rows: only the ID says which is which.
    const std::string target = TemplateCopy(Doc("new.mdb"), ProgramVersion());
    db::SqliteDatabase o, n;
    o.Open(oldFile, true, false);
    n.Open(target);
    n.Execute("INSERT INTO Materiali (ID, Nome) VALUES (2, 'Intonaco')");
    n.Execute("INSERT INTO Materiali (ID, Nome) VALUES (9, 'Isolante')");
    UpgradeDocumentData(o, n);
    const auto rows = n.Query("SELECT ID, Categoria FROM Materiali ORDER BY ID").rows;
    ASSERT_EQ(rows.size(), 2u);
    // Kind 2 gives category 6 and kind 0 gives 13. If the rows were paired by their order,
    // material 9 would take the kind of material 5 and end with 7.
    EXPECT_EQ(rows[0][1].AsInteger(), 6);
    EXPECT_EQ(rows[1][1].AsInteger(), 13);
}

TEST_F(UpgradeTest, LayoutWindowsOfKnownWindowTypesGetAShadingKind)
{
    MakeOld(V(1, 20));
    // The window type has to exist in Finestre, because the step changes just the layout windows
    // that refer to a known one.
    const int window = Node(31, "Finestra");
    Run("INSERT INTO Finestre (ID) VALUES (?)", {window});
    const std::string w = std::to_string(window);
    // Three windows: a known type without a shading kind, a known type that has one, and a type
    // that is not in the database. The first goes from 0 to 1, the second keeps its 2, and the
    // third keeps its 0.
    PutLayout("<Layout><Piani><Piano><Pareti><Parete><Serramenti>"
              "<Serramento><ID_Struttura>" + w + "</ID_Struttura><TipoSchermo>0</TipoSchermo></Serramento>"
              "<Serramento><ID_Struttura>" + w + "</ID_Struttura><TipoSchermo>2</TipoSchermo></Serramento>"
              "<Serramento><ID_Struttura>4242</ID_Struttura><TipoSchermo>0</TipoSchermo></Serramento>"
              "</Serramenti></Parete></Pareti></Piano></Piani></Layout>");
    Upgrade();
    TXMLDocument xml;
    xml.LoadFromVariant(Value("SELECT Data FROM Disegno_DatiGenerali"));
    IXMLNodeListPtr windows = xml.SelectNodes("//Serramento");
    ASSERT_EQ(windows->GetCount(), 3);
    EXPECT_EQ(windows->GetItem(0)->FindChild("TipoSchermo")->GetAsInteger(), 1);
    EXPECT_EQ(windows->GetItem(1)->FindChild("TipoSchermo")->GetAsInteger(), 2);
    EXPECT_EQ(windows->GetItem(2)->FindChild("TipoSchermo")->GetAsInteger(), 0);
}

TEST_F(UpgradeTest, ChosenScenarioComesFromTheOldCalculationRowBelow123)
{
    // Without the old table the general record keeps its own 4. With it, a version below 1.23
    // takes the 6 from there. At 1.24 the old row is still present but must be ignored, since the
    // general record is by then the valid place.
    const struct {
        uint16_t version;
        bool withCalcoli;
        int expected;
    } cases[] = {
        {V(1, 22), false, 4},
        {V(1, 22), true, 6},
        {V(1, 24), true, 4},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(n);
        MakeOld(c.version, "old" + std::to_string(n++) + ".mdb");
        Run("UPDATE DatiGenerali SET ScenarioScelto = 4");
        if (c.withCalcoli) Run("INSERT INTO Calcoli (ScenarioScelto) VALUES (6)");
        else old->ExecuteNative("DROP TABLE Calcoli");
        Upgrade();
        EXPECT_EQ(Value("SELECT ScenarioScelto FROM DatiGenerali").AsInteger(), c.expected);
        upgraded.Close();
    }
}

TEST_F(UpgradeTest, TheUnitsOldMeasuresAreNoPastImprovements)
{
    MakeOld(V(1, 11));
    // The document has no certificate, so there is no place for the measure to go. The point is
    // that it must not stay in the table either, where it would be taken for an improvement of
    // unit 5.
    Run("INSERT INTO Subalterni_Interventi (ParentID, IDIntervento, Intervento, Costo) VALUES (5, 3, 'Cappotto', 1000)");
    Upgrade();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM Subalterni_Interventi").AsInteger(), 0);
}

// The kept projects as the program saved them at the structure before this
// one (tests/data/upgrade/README.md): typed through the windows, with the
// columns the program adds on opening. They open with nothing lost: the
// rebuild reports nothing, and every value of every table is there, in its
// column, as the file held it (a number that became text reads the same).
TEST_F(UpgradeTest, ProjectsOfThePreviousStructureOpenWithEveryValueKept)
{
    // Turns a value into text for comparing. Null gets a mark of its own, so that a lost value
    // does not pass as an empty text. Blobs are compared byte by byte, and a number equals the
    // text it was converted to.
    const auto testo = [](const Variant &v) {
        if (v.IsNull()) return std::string("<null>");
        if (v.Type() == VarType::Blob) {
            const Bytes b = v.AsBytes();
            return std::string(b.begin(), b.end());
        }
        return v.AsString();
    };
    for (const char *file : {"structure-1.29-appartamento-alessandria.kvdoc3", "structure-1.29-casa-alessandria.kvdoc3",
                             "structure-1.29-contabilizzazione-condominio.kvdoc3",
                             "structure-1.30-appartamento-alessandria.kvdoc3", "structure-1.30-casa-alessandria.kvdoc3",
                             "structure-1.30-contabilizzazione-condominio.kvdoc3"}) {
        SCOPED_TRACE(file);
        const std::string copia = Doc(file);
        tfs::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/upgrade/" + file, copia);
        const std::string prima = Doc("prima.mdb");
        // The saved database is taken out before the document is prepared, so it shows the values
        // before any conversion.
        framework::ExtractDocument(copia, prima, nullptr);
        framework::TPrepareInfo info;
        std::string work;
        ASSERT_NO_THROW(work = TDocument::ClassRef().PrepareWorkFile(copia, false, nullptr, false, &info));
        // An empty report alone says that the rebuild noticed no loss. The comparison of all
        // values below checks this independently of it.
        EXPECT_TRUE(info.Report.Empty()) << info.Report.Text();

        db::SqliteDatabase a, b;
        a.Open(prima, true, false);
        b.Open(work, true, false);
        int valori = 0;
        // Goes through the tables of the old file. Tables and columns that are new in the rebuilt
        // one have nothing to be compared with and are passed over.
        for (const std::string &tabella : a.TableNames()) {
            // The version is the one thing that is meant to change.
            if (tabella == "_Versione") continue;
            // Neither query sorts, so the rows are compared in the order in which each database
            // returns them. A rebuild that shuffled the rows would fail here even with every value
            // kept.
            const db::ResultSet x = a.Query("SELECT * FROM [" + tabella + "]");
            const db::ResultSet y = b.Query("SELECT * FROM [" + tabella + "]");
            ASSERT_EQ(x.rows.size(), y.rows.size()) << tabella;
            for (size_t c = 0; c < x.columns.size(); ++c) {
                // Columns are paired by name, as the rebuilt table can have them in another order
                // or with new ones in between.
                size_t d = 0;
                while (d < y.columns.size() && y.columns[d].name != x.columns[c].name) ++d;
                ASSERT_LT(d, y.columns.size()) << tabella << "." << x.columns[c].name << " is gone";
                // Counts every value compared. An assertion that stops the test keeps a shifted
                // table from printing thousands of differences.
                for (size_t r = 0; r < x.rows.size(); ++r, ++valori)
                    ASSERT_EQ(testo(y.rows[r][d]), testo(x.rows[r][c])) << tabella << "." << x.columns[c].name
                                                                       << ", row " << r;
            }
        }
        // Guards the test itself: with empty tables or an empty table list, the loops above would
        // pass without comparing anything.
        EXPECT_GT(valori, 1000);
        a.Close();
        b.Close();
        // The next file is extracted under the same name, so this one goes once both databases are
        // closed.
        tfs::remove(prima);
    }
}

} // namespace
} // namespace kelvo::document

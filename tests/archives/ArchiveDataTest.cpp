// The technical archive as it ships: the tables the program reads, the rows
// that public law fixes, the municipalities of the climatic-data archive,
// and how the program opens it.

#include "TestPaths.h"
#include "ShippedFiles.h"

#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetImport.h"

#include <set>

using namespace kelvo;
using namespace kelvo::archives;
using namespace kelvo::archives::testing;
using framework::testing::FileBytes;
using framework::testing::QueryDb;

namespace {

// Tests reach the data by two routes: through the open TArchiveData that Archivio() returns, or by
// plain SQL sent straight to the data file and the municipalities file with QueryDb, which needs
// no manager. The manager is built on the first call of Archivio() and lives until TearDown, so
// nothing opened in one test carries over to the next. Rows that tests go on to use are guarded by
// an ASSERT on the row count or on Locate, since later lines index into the result or read the
// current record. Expected values stand in local tables named casi, and SCOPED_TRACE tells which
// row failed.
class ArchiveDataTest : public ShippedFiles {
protected:
    // Null until a test first calls Archivio(); tests that only query the files leave it so.
    std::unique_ptr<framework::TDocsManager> manager;
    // Gives a non-owning pointer, which callers must not delete or keep past TearDown. The cast
    // yields null both when the manager has no archive and when the archive is of another class,
    // so each test asserts on the result before using it.
    TArchiveData *Archivio()
    {
        if (!manager) manager = std::make_unique<framework::TDocsManager>();
        return dynamic_cast<TArchiveData *>(manager->GetArchiveData());
    }
    void TearDown() override
    {
        // Without this reset the manager would last until the fixture object is destroyed, which
        // is after TearDown has run. It has to go before the base class takes down its own set-up.
        manager.reset();
        ShippedFiles::TearDown();
    }
};

TEST_F(ArchiveDataTest, TheProgramFolderArchiveOpensReadOnlyWithEveryDataset)
{
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr) << "the registered class opens the shipped file";
    EXPECT_EQ(archivio->GetClass().GetFileName(), "Data.mdb");
    EXPECT_EQ(archivio->GetClass().GetDisplayName(), "Archivio dati Kelvo");
    EXPECT_EQ(manager->GetArchiveData(), archivio) << "opened once, kept";
    // Active says only that the dataset opened, not that it holds rows: tables that ship empty
    // must open too.
    for (db::TQXTable *ds :
         {&archivio->Materiali_Immagini, &archivio->Periodi, &archivio->Classificazioni, &archivio->Province,
          &archivio->ZoneGeografiche, &archivio->AtlantePontiTermici, &archivio->LambdaAtlantePontiTermici,
          &archivio->AbacoPontiTermici, &archivio->adsAlbedo, &archivio->Ambienti, &archivio->Posizioni,
          &archivio->Testi, &archivio->Regioni, &archivio->CapacitaTermica, &archivio->CorrezioniVento,
          &archivio->Potenza_Ausiliari, &archivio->FattoreAssenza})
        EXPECT_TRUE(ds->Active()) << ds->Name();
    // The reference tables are only read.
    const std::string prima = FileBytes(DataFile());
    // The statement has no WHERE, so a connection that accepted writes would empty the table. The
    // exception alone would not show that the file stayed untouched, hence the comparison of its
    // bytes before and after.
    EXPECT_ANY_THROW(db::ExecSQLParams(archivio->Connection, "DELETE FROM Periodi"));
    EXPECT_EQ(FileBytes(DataFile()), prima);
}

TEST_F(ArchiveDataTest, TheFixedListsOfTheShadingPages)
{
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr);
    const struct {
        framework::TMemData &Lista;
        int Righe;
        int ID;
        const char *Descrizione;
    } casi[] = {
        {archivio->PosizioneSchermatureSolari, 5, 4, "Integrata con intercapedine ventilata e presa d'aria dall'esterno"},
        {archivio->TipoSchermatureSolari, 7, 7, "Tapparelle"},
        {archivio->TipoTendaggio, 14, 8, "Colorato interno (assorbimento 0,3 e trasmissione 0,3)"},
        {archivio->TrasparenzaSchermatureSolari, 3, 2, "Mediamente traslucida o perforata"},
        {archivio->ColorazioneSchermatureSolari, 4, 3, "Scuro"},
    };
    // Lista is a reference, so each case works on the archive's own list and copies no dataset.
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Lista.Name());
        // The row count covers the whole list while the look-up covers one row of it:
        // TipoTendaggio must have 14 rows, and the one with ID 8 must match to the letter.
        EXPECT_EQ(c.Lista.RecordCount(), c.Righe);
        EXPECT_EQ(c.Lista.Lookup("ID", c.ID, "Descrizione").AsString(), c.Descrizione);
    }
}

TEST_F(ArchiveDataTest, HeatingSeasonsOfTheLawByClimaticZone)
{
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr);
    // DPR 412/93 art. 9: start and end of the legal season, its days in a common year.
    const struct {
        const char *Zona;
        int GiornoInizio, MeseInizio, GiornoFine, MeseFine, Giorni;
    } casi[] = {{"A", 1, 12, 15, 3, 105}, {"B", 1, 12, 31, 3, 121}, {"C", 15, 11, 31, 3, 137},
                {"D", 1, 11, 15, 4, 166}, {"E", 15, 10, 15, 4, 183},
                // Zone F has no legal limit: the season the calculation takes.
                {"F", 5, 10, 22, 4, 200}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Zona);
        // Locate moves the dataset to the zone's row, and the FieldByName calls below read from
        // there. If it failed they would read some other row, so the test stops here.
        ASSERT_TRUE(archivio->Periodi.Locate("Zona", c.Zona));
        EXPECT_EQ(archivio->Periodi.FieldByName("GiornoInizio").AsInteger(), c.GiornoInizio);
        EXPECT_EQ(archivio->Periodi.FieldByName("MeseInizio").AsInteger(), c.MeseInizio);
        EXPECT_EQ(archivio->Periodi.FieldByName("GiornoFine").AsInteger(), c.GiornoFine);
        EXPECT_EQ(archivio->Periodi.FieldByName("MeseFine").AsInteger(), c.MeseFine);
        // Both end days count, and February has 28 days. Zone A runs from 1 December to 15 March:
        // 31 + 31 + 28 + 15 = 105. Zone C starts on 15 November, which leaves 16 days of that
        // month: 16 + 31 + 31 + 28 + 31 = 137.
        EXPECT_EQ(engine::GetGiorniRiscaldamento(archivio->Connection, c.Zona), Variant(c.Giorni));
    }
}

TEST_F(ArchiveDataTest, BuildingCategoriesWithTheirDesignTemperature)
{
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr);
    // DPR 412/93 art. 3 by the engine's category ordinal; art. 4: 18 C for
    // E.8, 20 C for every other.
    const struct {
        int ID;
        const char *Classificazione;
        double ClassTemp;
    } casi[] = {{0, "E.1(1)", 20}, {1, "E.1(1)", 20}, {2, "E.1(2)", 20},  {3, "E.1(3)", 20},  {4, "E.2", 20},
                {5, "E.3", 20},    {6, "E.4(1)", 20}, {7, "E.4(2)", 20},  {8, "E.4(3)", 20},  {9, "E.5", 20},
                {10, "E.6(1)", 20}, {11, "E.6(2)", 20}, {12, "E.6(3)", 20}, {13, "E.7", 20}, {14, "E.8", 18}};
    // With this count and every listed ID found below, the table can hold no category beyond those
    // listed.
    EXPECT_EQ(archivio->Classificazioni.RecordCount(), int(std::size(casi)));
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Classificazione);
        // The search goes by ID because the category code is not unique: IDs 0 and 1 both carry
        // E.1(1).
        ASSERT_TRUE(archivio->Classificazioni.Locate("ID", c.ID));
        EXPECT_EQ(archivio->Classificazioni.FieldByName("Classificazione").AsString(), c.Classificazione);
        EXPECT_DOUBLE_EQ(archivio->Classificazioni.FieldByName("ClassTemp").AsFloat(), c.ClassTemp);
        EXPECT_FALSE(archivio->Classificazioni.FieldByName("Descrizione").AsString().empty());
    }
}

TEST_F(ArchiveDataTest, RegionsAndProvincesOfTheIstatList)
{
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr);
    EXPECT_EQ(archivio->Regioni.RecordCount(), 20);
    EXPECT_EQ(archivio->Regioni.Lookup("ID", 19, "Nome").AsString(), "Sicilia");
    EXPECT_EQ(archivio->Province.RecordCount(), 107);
    const struct {
        const char *Sigla, *Nome, *Codice;
        int Regione;
    } casi[] = {{"AG", "Agrigento", "084", 19}, {"AL", "Alessandria", "006", 1}, {"MI", "Milano", "015", 3},
                {"SU", "Sud Sardegna", "111", 20}, {"BT", "Barletta-Andria-Trani", "110", 16}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Sigla);
        // The key of a province is its two-letter abbreviation, while its ISTAT code is text whose
        // leading zeros count, as in "084". Regione is the numeric ID of a row in Regioni:
        // Agrigento's 19 is the Sicilia looked up above.
        ASSERT_TRUE(archivio->Province.Locate("ID", c.Sigla));
        EXPECT_EQ(archivio->Province.FieldByName("Provincia").AsString(), c.Nome);
        EXPECT_EQ(archivio->Province.FieldByName("CodiceISTAT").AsString(), c.Codice);
        EXPECT_EQ(archivio->Province.FieldByName("Regione").AsInteger(), c.Regione);
    }
    // The climate of the licensed table ships for the two provinces of the
    // climate-station file only.
    std::set<std::string> conClima;
    // First() is needed because the Locate calls above left the dataset on some row in the middle.
    // A province counts as having climate data when its TempGen is not null.
    for (archivio->Province.First(); !archivio->Province.Eof(); archivio->Province.Next())
        if (!archivio->Province.FieldByName("TempGen").IsNull())
            conClima.insert(archivio->Province.FieldByName("ID").AsString());
    // Comparing whole sets catches a missing province as well as an extra one, whatever the order
    // of the rows.
    EXPECT_EQ(conClima, (std::set<std::string>{"AG", "AL"}));
}

TEST_F(ArchiveDataTest, TablesOfLicensedStandardsShipEmpty)
{
    for (const char *tabella : {"CapacitaTermica", "Ambienti", "Posizioni", "Albedo",
                                "PotenzaAusiliari", "FattoreAssenza", "AtlantePontiTermici",
                                "LambdaAtlantePontiTermici", "AbacoPontiTermici", "Materiali_Telaio", "Chiusure"})
        EXPECT_TRUE(QueryDb(DataFile(), std::string("SELECT * FROM ") + tabella).rows.empty()) << tabella;
}

// What ships of the licensed wind and zone tables holds no licensed value:
// the five geographic zones by name without their gradient, and the wind
// correction of a site in its province's own zone, which is none.
TEST_F(ArchiveDataTest, TheGeographicZonesShipByNameAndTheWindZonesUncorrected)
{
    // The checks below go by position, so the order matters: row 0 must be ID 1 and row 4 must be
    // ID 5.
    const db::ResultSet zone = QueryDb(DataFile(), "SELECT ID, Descrizione, DeltaInv FROM ZoneGeo ORDER BY ID");
    ASSERT_EQ(zone.rows.size(), 5u);
    EXPECT_EQ(zone.rows[0][1].AsString(), "Italia settentrionale transpadana");
    EXPECT_EQ(zone.rows[4][1].AsString(), "Sardegna");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(zone.rows[i][0].AsInteger(), int(i) + 1);
        // The missing gradient has to be null; a stored zero would read as a real value.
        EXPECT_TRUE(zone.rows[i][2].IsNull());
    }
    EXPECT_EQ(QueryDb(DataFile(), "SELECT Count(*) FROM CorrVento").rows.at(0).at(0).AsInteger(), 4);
    // The same 4 as the total above, so every row meets both conditions. A row with a null in any
    // of these columns would drop out of this count and fail the test.
    EXPECT_EQ(QueryDb(DataFile(), "SELECT Count(*) FROM CorrVento WHERE ZonaRif = Zona AND C = 1").rows.at(0).at(0)
                  .AsInteger(),
              4);
}

TEST_F(ArchiveDataTest, TheReadmeNamesEveryTableThatShipsEmpty)
{
    // The administrator learns there which tables to supply.
    const std::string readme = FileBytes(std::string(KELVO_SOURCE_DIR) + "/README.md");
    const size_t sezione = readme.find("## What is not included");
    // The heading must be found before the text is cut, since substr throws when given npos.
    ASSERT_NE(sezione, std::string::npos);
    // The text runs from the heading to the end of the file, so a table named only in an earlier
    // section does not count.
    const std::string testo = readme.substr(sezione);
    int vuote = 0;
    // The table names come from the database's own catalogue, so a table added later is checked
    // without a change here. SQLite's internal tables and _Versione are left out.
    for (const auto &riga : QueryDb(DataFile(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                "LIKE 'sqlite%' AND name <> '_Versione'")
                                .rows) {
        const std::string tabella = riga[0].AsString();
        // The square brackets quote the table name within the SQL.
        if (!QueryDb(DataFile(), "SELECT * FROM [" + tabella + "]").rows.empty()) continue;
        ++vuote;
        // The backticks are part of the search, so a name must stand alone:
        // `LambdaAtlantePontiTermici` does not pass for AtlantePontiTermici, though it contains
        // it.
        EXPECT_NE(testo.find("`" + tabella + "`"), std::string::npos) << tabella;
    }
    // Guards against a loop that found no empty table and so checked nothing.
    EXPECT_GT(vuote, 0);
}

// Comuni holds a tree in one table. Rows with Tipo 25 are the municipalities; the ParentID of each
// leads to a province folder, named by the province's abbreviation, whose own ParentID leads to a
// region folder under the row with ID 1. The last query walks this chain with two self-joins, so a
// municipality with a broken link would be missing from its count.
TEST_F(ArchiveDataTest, TheMunicipalitiesOfTheClimaticDataArchive)
{
    // Runs a query that yields a single number. The at() calls throw on an empty result, which
    // fails the test instead of reading out of bounds.
    const auto conta = [&](const std::string &sql) { return QueryDb(ComuniFile(), sql).rows.at(0).at(0).AsInteger(); };
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni WHERE Tipo = 25"), 7896);
    // There is no filter on Tipo here, so the single row expected below also means that no folder
    // bears this name.
    const db::ResultSet milano =
        QueryDb(ComuniFile(), "SELECT CodiceISTAT, Zona, GradiGiorno, Provincia FROM Comuni WHERE Nome = 'Milano'");
    ASSERT_EQ(milano.rows.size(), 1u);
    EXPECT_EQ(milano.rows[0][0].AsString(), "015146");
    EXPECT_EQ(milano.rows[0][1].AsString(), "E");
    EXPECT_EQ(milano.rows[0][2].AsInteger(), 2404);
    EXPECT_EQ(milano.rows[0][3].AsString(), "MI");
    // The municipalities merged after the law's table: no degree days, no zone.
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni WHERE Tipo = 25 AND GradiGiorno IS NULL"), 128);
    // The count equals the one above, so no municipality without degree days has a zone.
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni WHERE Tipo = 25 AND GradiGiorno IS NULL AND Zona IS NULL"), 128);
    // Every municipality sits in its province's folder, under its region's.
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni AS c, Comuni AS p, Comuni AS r WHERE c.Tipo = 25 AND "
                    "p.ID = c.ParentID AND p.Nome = c.Provincia AND r.ID = p.ParentID AND r.ParentID = 1"),
              7896);
}

TEST_F(ArchiveDataTest, TheMunicipalitiesCarryRegionCadastralCodeAndAltitude)
{
    const auto conta = [&](const std::string &sql) { return QueryDb(ComuniFile(), sql).rows.at(0).at(0).AsInteger(); };
    const db::ResultSet milano = QueryDb(
        ComuniFile(), "SELECT Altitudine, CodiceCatastale, Regione FROM Comuni WHERE Tipo = 25 AND Nome = 'Milano'");
    ASSERT_EQ(milano.rows.size(), 1u);
    EXPECT_EQ(milano.rows[0][0].AsInteger(), 122);
    EXPECT_EQ(milano.rows[0][1].AsString(), "F205");
    EXPECT_EQ(milano.rows[0][2].AsInteger(), 3);
    EXPECT_EQ(QueryDb(DataFile(), "SELECT Nome FROM Regioni WHERE ID = 3").rows.at(0).at(0).AsString(), "Lombardia");
    // The counts of data/municipalities/README.md.
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni WHERE Tipo = 25 AND Regione BETWEEN 1 AND 20"), 7896);
    // Count of a column skips nulls: 7896 - 7890 leaves 6 municipalities without a cadastral code.
    EXPECT_EQ(conta("SELECT Count(CodiceCatastale) FROM Comuni WHERE Tipo = 25"), 7890);
    // The distinct count equals the plain one, so no two municipalities share a code.
    EXPECT_EQ(conta("SELECT Count(DISTINCT CodiceCatastale) FROM Comuni WHERE Tipo = 25"), 7890);
    // 7896 - 7764 leaves 132 municipalities without an altitude.
    EXPECT_EQ(conta("SELECT Count(Altitudine) FROM Comuni WHERE Tipo = 25"), 7764);
    EXPECT_EQ(conta("SELECT Count(*) FROM Comuni WHERE Tipo <> 25 AND (Altitudine IS NOT NULL OR CodiceCatastale IS "
                    "NOT NULL OR Regione IS NOT NULL)"),
              0)
        << "the folders carry none";
    // Altitudine is a Variant so that a case can expect a null, which an int could not tell from
    // sea level.
    const struct {
        const char *Istat, *Nome, *Codice;
        int Regione;
        Variant Altitudine;
    } casi[] = {{"058091", "Roma", "H501", 12, Variant(20)},
                {"001272", "Torino", "L219", 1, Variant(239)},
                {"006003", "Alessandria", "A182", 1, Variant(95)},
                {"084001", "Agrigento", "A089", 19, Variant(230)},
                {"001263", "Sestriere", "I692", 1, Variant(2035)},
                {"091042", "Lotzorai", "E700", 20, Variant(16)},
                {"060033", "Ferentino", "D539", 12, Variant::Null()},  // two rows in the law's table
                {"037061", "Valsamoggia", "M320", 8, Variant::Null()}, // merged after it
                {"025075", "Setteville", "", 5, Variant::Null()}};     // not yet in the cadastral list
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        const db::ResultSet r =
            QueryDb(ComuniFile(), std::string("SELECT Nome, CodiceCatastale, Regione, Altitudine FROM Comuni WHERE "
                                              "Tipo = 25 AND CodiceISTAT = '") +
                                      c.Istat + "'");
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0][0].AsString(), c.Nome);
        // A null code is compared as an empty string, because the expected column is plain text.
        EXPECT_EQ(r.rows[0][1].IsNull() ? std::string() : r.rows[0][1].AsString(), c.Codice);
        EXPECT_EQ(r.rows[0][2].AsInteger(), c.Regione);
        // Whether the altitude is null is compared first, and the number is read only where one is
        // expected.
        EXPECT_EQ(r.rows[0][3].IsNull(), c.Altitudine.IsNull());
        if (!c.Altitudine.IsNull()) {
            EXPECT_EQ(r.rows[0][3].AsInteger(), c.Altitudine.AsInteger());
        }
    }
}

TEST_F(ArchiveDataTest, EmiliaRomagnasMunicipalitiesGiveTheirCadastralCode)
{
    // The two lists are compared row by row, each sorted by its own ID. The IDs need not be equal,
    // but both tables must hold the municipalities in the same order.
    const db::ResultSet er =
        QueryDb(DataFile(), "SELECT Comune, Provincia, CodiceCatastaleSACE FROM ComuniEmiliaRomagna ORDER BY ID");
    const db::ResultSet comuni =
        QueryDb(ComuniFile(), "SELECT Nome, Provincia, CodiceCatastale FROM Comuni WHERE Tipo = 25 AND Regione = 8 "
                              "ORDER BY ID");
    ASSERT_EQ(er.rows.size(), 330u);
    // The loop runs to the size of er and indexes both results, so the sizes must agree before it
    // starts.
    ASSERT_EQ(comuni.rows.size(), 330u);
    std::set<std::string> codici;
    for (size_t i = 0; i < er.rows.size(); ++i) {
        SCOPED_TRACE(comuni.rows[i][0].AsString());
        ASSERT_FALSE(er.rows[i][2].IsNull());
        // Columns 0 to 2 are name, province and cadastral code in both queries. The two SELECT
        // lists must keep the same order for this to compare like with like.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(er.rows[i][k].AsString(), comuni.rows[i][k].AsString());
        codici.insert(er.rows[i][2].AsString());
    }
    // A set drops duplicates, so 330 entries from 330 rows means that every code is unique.
    EXPECT_EQ(codici.size(), 330u);
    // The look-up of a municipality's SACE code by its name and province.
    TArchiveData *archivio = Archivio();
    ASSERT_NE(archivio, nullptr);
    // The values fill the placeholders by position: the name first, then the province.
    EXPECT_EQ(db::LookupValue(archivio->Connection,
                              "SELECT CodiceCatastaleSACE FROM ComuniEmiliaRomagna WHERE Comune = ? AND Provincia = ?",
                              Variant::Array({Variant("Bologna"), Variant("BO")}))
                  .AsString(),
              "A944");
    EXPECT_EQ(db::LookupValue(archivio->Connection,
                              "SELECT CodiceCatastaleSACE FROM ComuniEmiliaRomagna WHERE Comune = ? AND Provincia = ?",
                              Variant::Array({Variant("reggio nell'emilia"), Variant("re")}))
                  .AsString(),
              "H223")
        << "names compared as the archive compares them, ignoring case";
}

TEST_F(ArchiveDataTest, OldDocumentsFindTheirMunicipalityByIstatCode)
{
    // A code held as a number has lost its leading zero: 84001 must still find the municipality
    // stored as "084001".
    const struct {
        Variant Codice;
        bool Trovato;
        const char *Nome, *Provincia;
    } casi[] = {{Variant("015146"), true, "Milano", "MI"},
                {Variant(84001), true, "Agrigento", "AG"},  // a code read as a number
                {Variant("999999"), false, "", ""},
                {Variant(""), false, "", ""}};
    // The setter hands back the look-up registered until now, which lets the test call it
    // directly.
    document::TComuneLookup lookup = document::SetUpgradeComuneLookup(nullptr);
    ASSERT_TRUE(lookup) << "registered with the technical archive";
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Codice.AsString());
        // Fresh strings for every case, so a code that is not found cannot show the name left by
        // the case before.
        std::string nome, provincia;
        EXPECT_EQ(lookup(c.Codice, nome, provincia), c.Trovato);
        EXPECT_EQ(nome, c.Nome);
        EXPECT_EQ(provincia, c.Provincia);
    }
}

TEST_F(ArchiveDataTest, AJetArchiveIsReadThroughAConvertedCopyLeavingTheSuppliedFile)
{
    const std::string jet = std::string(KELVO_TEST_DATA_DIR) + "/jet/DateTestDatabase.mdb";
    const std::string fornito = app + "/Vecchio.mdb";
    // The test works on a copy beside the program, so the file in the test data stays as the
    // reference for the byte comparison below.
    sfs::copy_file(jet, fornito);
    const std::string copia = TArchiveData::ReadableFile(fornito);
    EXPECT_NE(copia, fornito);
    // A search from the end limited to position 0 succeeds only if the path begins with the state
    // folder.
    EXPECT_EQ(copia.rfind(state, 0), 0u) << copia << " is in the state folder";
    EXPECT_TRUE(db::IsSqliteDatabaseFile(copia));
    EXPECT_FALSE(QueryDb(copia, "SELECT * FROM DateTest").rows.empty());
    EXPECT_EQ(FileBytes(fornito), FileBytes(jet)) << "the supplied file is never written";
    // The conversion must not leave a backup beside the supplied file either.
    EXPECT_FALSE(sfs::exists(fornito + ".bak"));
    // The second call must give the same path as the first, not a further copy.
    EXPECT_EQ(TArchiveData::ReadableFile(fornito), copia) << "the copy is reused";
    EXPECT_EQ(TArchiveData::ReadableFile(DataFile()), DataFile()) << "an SQLite file is read as it is";
}

} // namespace

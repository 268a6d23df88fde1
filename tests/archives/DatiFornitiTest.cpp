// The reference data that ship, read back as the calculation reads them, and
// a province that only an administrator supplies, through the documented
// tool alone: its climate in one CSV file, then a project calculated there.

#include "TestPaths.h"

#include "editor/EdificioCalcolo.h"
#include "editor/EdificioProva.h"
#include "archives/dmArchiveData.h"
#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/dmArchiveDatiClimatici.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/SqliteDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <utility>
#include <vector>

using namespace kelvo;

namespace {

namespace fs = std::filesystem;

// Endings of the Province table's monthly column names, indexed by month minus one: month 3 gives
// "TempMar" and "DTMar".
const char *const kMesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};

// The test flat in a data folder of shipped files only.
struct DatiForniti : editor::testing::EdificioProva {
    // Both setters hand back what was installed before, and it is kept here so that TearDown can
    // put it back for the tests that follow.
    document::TComuneLookup previousLookup;
    document::TDocumentMessageHandler previousHandler;

    // This goes straight to DocsFolder::SetUp and skips EdificioProva's own SetUp, so the data
    // folder, the manager and the document have to be set up here. TearDown still ends with
    // EdificioProva's.
    void SetUp() override
    {
        DocsFolder::SetUp();
        // The tests work on copies in the temporary folder, because the import rewrites these
        // files and each test has to start from them as shipped.
        fs::copy_file(framework::testing::BuildDataFolder() + "/Data.mdb", app + "/Data.mdb");
        fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/DatiClimatici.xml", app + "/DatiClimatici.xml");
        // The engine is pointed at the same folder the tool writes to, so a calculation made after
        // an import sees the imported climate.
        engine::SetDataFolder(app);
        previousLookup = document::SetUpgradeComuneLookup(nullptr);
        archives::RegisterArchiveData();
        // Messages are swallowed here. A test that cares about them installs its own handler over
        // this one, and TearDown restores the one found at the start.
        previousHandler = document::SetDocumentMessageHandler([](document::TDocumentMessageKind, const std::string &) {});
        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        // The document receives the bare manager pointer while the fixture owns the manager, so
        // the manager has to outlive the document.
        doc = std::make_unique<document::TDocument>(manager.get());
        doc->NewDocument();
        Costruisci(editor::testing::kData2016);
    }
    void TearDown() override
    {
        // The handlers go back before the base tears down the rest. A test may have installed a
        // handler that refers to its own local variables, which are already gone at this point.
        document::SetDocumentMessageHandler(previousHandler);
        document::SetUpgradeComuneLookup(previousLookup);
        EdificioProva::TearDown();
    }
    bool Errore(const engine::IUNIEnginePtr &motore, int32_t codice)
    {
        for (int i = 0; i < motore->GetErrors()->GetCount(); ++i)
            if (motore->GetErrors()->GetItem(i)->GetCode() == codice) return true;
        return false;
    }
    void Calcola()
    {
        // An exception becomes a test failure carrying its text. FAIL and ASSERT leave just this
        // function, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        ASSERT_TRUE(doc->HasEngine());
        EXPECT_TRUE(fs::exists(doc->GetCalcFileName(document::rfCalcolo)));
        // A calculation can run to its end and still hold errors in its list, so the one for a
        // missing province is looked for by its code.
        EXPECT_FALSE(Errore(doc->GetEngine(), engine::kErroreProvinciaMancante));
    }
    // The tool's exit code and what it printed.
    std::pair<int, std::string> Esegui(const std::string &argomenti)
    {
        const std::string uscita = dir + "/uscita.txt";
        // The arguments are pasted into a shell command as they are, so callers put the quotes
        // around paths themselves. The 2>&1 comes after the file redirection so that error output
        // lands in the same file; each run overwrites the previous output.
        const int rc = std::system(("\"" + std::string(KELVO_DATI_TOOL) + "\" " + argomenti + " >\"" + uscita + "\" 2>&1").c_str());
        std::ifstream in(uscita);
        std::stringstream s;
        s << in.rdbuf();
        // std::system returns a wait status, not the exit code itself. A shell that did not exit
        // normally gives -1, which matches neither the 0 nor the 1 the tests expect.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, s.str()};
    }
    // For runs that must succeed. A non-zero exit is reported together with the tool's output, but
    // the text is still returned and the test goes on.
    std::string Strumento(const std::string &argomenti)
    {
        const auto [rc, testo] = Esegui(argomenti);
        EXPECT_EQ(rc, 0) << testo;
        return testo;
    }
    std::string Importa(const std::string &csv) { return "importa \"" + csv + "\" \"" + app + "\""; }
};

using Colonne = std::vector<std::pair<std::string, std::string>>;

// The stream's default six significant digits hide binary rounding: 17.3 + 1 is written "18.3" and
// 0 + 1 is written "1", as a person would type them in the CSV.
std::string Testo(double v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

// One Province.csv row: Alessandria's climate 1 degree warmer, under the
// code and name given; a column of altre replaces the one of that name.
Colonne RigaProvincia(const std::string &sigla, const std::string &nome, const Colonne &altre = {})
{
    // The order of the pairs is the order of the columns in the file. Values are kept as text so
    // that a test can put in something that is not a number.
    Colonne r = {{"Sigla", sigla}, {"Nome", nome}, {"Altitudine", "95"}, {"LatG", "44"}, {"LatM", "54"},
                 {"LonG", "8"},    {"LonM", "36"}, {"ZonaGeografica", "1"}, {"ZonaA", "1"}};
    const double te[] = {0, 2.8, 8.1, 13.1, 17.3, 22, 24.7, 23.6, 19.9, 13.1, 6.9, 1.9};
    const double dt[] = {5.6, 7.3, 9.2, 9.9, 10.1, 10.7, 11.2, 10.9, 9.7, 7.7, 5.4, 4.8};
    const char *hb[] = {"2.31", "4", "6.54", "9.1", "10.59", "12.09", "14.9", "11.01", "7.8", "4.5", "2.6", "2.08"};
    const char *hd[] = {"2.43", "3.5", "5.11", "6.7", "7.89", "8.38", "7.7", "7.01", "5.6", "4", "2.7", "2.1"};
    const int pve[] = {509, 594, 792, 1091, 1402, 1862, 2023, 1964, 1737, 1205, 863, 600};
    // The one series that differs from the base climate: January 0 becomes "1" and June 22 becomes
    // "23". The irradiation values further down go in as written, without passing through a
    // double.
    for (int m = 1; m <= 12; ++m) r.emplace_back("Te" + std::to_string(m), Testo(te[m - 1] + 1));
    r.insert(r.end(), {{"Tmin", "-7"}, {"Tmax", "31.5"}, {"DeltaTmax", "11"}});
    for (int m = 1; m <= 12; ++m) r.emplace_back("DeltaT" + std::to_string(m), Testo(dt[m - 1]));
    for (int m = 1; m <= 12; ++m) r.emplace_back("Hb" + std::to_string(m), hb[m - 1]);
    for (int m = 1; m <= 12; ++m) r.emplace_back("Hd" + std::to_string(m), hd[m - 1]);
    r.insert(r.end(), {{"ZonaVento", "1"}, {"VelVento", "1.2"}, {"DirezioneVento", "SE"}});
    for (int m = 1; m <= 12; ++m) r.emplace_back("Pve" + std::to_string(m), std::to_string(pve[m - 1]));
    // Values are replaced in place, so a changed row keeps the same columns in the same order as
    // an unchanged one and both fit under one header. A name that matches no column changes
    // nothing. Inside the loop, nome is the column's name and hides the parameter.
    for (const auto &[nome, valore] : altre)
        for (auto &c : r)
            if (c.first == nome) c.second = valore;
    return r;
}

// A folder holding Province.csv with the rows; its path.
std::string CartellaProvince(const std::string &cartella, const std::vector<Colonne> &righe)
{
    fs::create_directories(cartella);
    std::ofstream f(cartella + "/Province.csv");
    // The header comes from the first row's names, and the rows below give just their values. The
    // list must therefore hold at least one row, and its rows must share the same column order.
    for (size_t i = 0; i < righe.front().size(); ++i) f << (i ? ";" : "") << righe.front()[i].first;
    f << "\n";
    for (const Colonne &r : righe) {
        for (size_t i = 0; i < r.size(); ++i) f << (i ? ";" : "") << r[i].second;
        f << "\n";
    }
    // The stream is closed when the function returns, so the file is complete on disk before a
    // caller starts the tool on it.
    return cartella;
}

// Read in binary, so two results are equal exactly when the files match byte for byte. A file that
// cannot be opened gives an empty string.
std::string Contenuto(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every field of the two shipped records: the climate-station file and the
// Province row of the technical archive give the same values, exactly.
TEST_F(DatiForniti, TheTwoShippedClimateRecordsReadBackExactlyFromBothFiles)
{
    const auto stazioni = engine::TUNIDatiClimatici::Create(app + "/DatiClimatici.xml");
    db::SqliteDatabase archivio;
    archivio.Open(app + "/Data.mdb", true, false);
    for (const char *sigla : {"AG", "AL"}) {
        SCOPED_TRACE(sigla);
        const engine::IUNIDatiClimaticiItemPtr r = stazioni->GetBySigla(sigla);
        const db::ResultSet q = archivio.Query("SELECT * FROM Province WHERE ID = ?", {Variant(sigla)});
        ASSERT_EQ(q.rows.size(), 1u);
        // Looks a column up by name in the single row found. A missing column is reported by name
        // and yields an empty Variant, so the remaining fields are still compared.
        auto campo = [&](const std::string &nome) {
            for (size_t i = 0; i < q.columns.size(); ++i)
                if (q.columns[i].name == nome) return q.rows[0][i];
            ADD_FAILURE() << nome;
            return Variant();
        };
        // The archive keeps the irradiation as one text, which is parsed into numbered values: 1
        // to 12 are the direct series Hb and 13 to 24 the diffuse series Hd. For March, h[3] is
        // compared with Hb and h[15] with Hd.
        engine::TIrradiazioni h;
        engine::StrToIrradiazioni(campo("Irradiazione").AsString(), h);
        for (int m = 1; m <= 12; ++m) {
            // Exact equality on doubles is intended: both files have to give the very same number,
            // not merely a close one.
            EXPECT_EQ(campo(std::string("Temp") + kMesi[m - 1]).AsFloat(), r->GetTe()->GetValue(m)) << m;
            EXPECT_EQ(campo(std::string("DT") + kMesi[m - 1]).AsFloat(), r->GetDeltaT()->GetValue(m)) << m;
            EXPECT_EQ(h[m], r->GetIrradiazioni()->GetHb()->GetValue(m)) << m;
            EXPECT_EQ(h[12 + m], r->GetIrradiazioni()->GetHd()->GetValue(m)) << m;
        }
        EXPECT_EQ(campo("Altitudine").AsInteger(), r->GetAltitudine());
        EXPECT_EQ(campo("ZonaA").AsInteger(), r->GetZonaA() ? 1 : 0);
        // The station record's latitude is asked for in decimal degrees, so this comparison allows
        // the few last-place units of EXPECT_DOUBLE_EQ, where the other values are compared
        // exactly.
        EXPECT_DOUBLE_EQ(campo("Latitudine").AsFloat(), r->GetLatitudine()->GetDecimale());
        EXPECT_EQ(campo("ZonaVento").AsInteger(), int(r->GetVento()->GetZona()));
        EXPECT_EQ(campo("VelVento").AsFloat(), r->GetVento()->GetVelocita());
        // An empty field is ruled out first, so that a missing value is reported as such and not
        // as a wrong number.
        ASSERT_FALSE(campo("EscursioneTempEstivaGiorn").IsNull());
        EXPECT_EQ(campo("EscursioneTempEstivaGiorn").AsFloat(), r->GetDeltaTmax());
    }
}

TEST_F(DatiForniti, AZoneFProjectHasTheEnginesSeasonAndCalculatesToTheEnd)
{
    // Carrega Ligure (AL): zone F, 3287 degree days.
    framework::TArchiveDatiClimatici *comuni = manager->GetBaseArchiveDatiClimatici();
    ASSERT_NE(comuni, nullptr);
    // Locate moves the dataset to the record matching both keys, and AssignComune is then handed
    // the dataset in that position. The assertion matters: without a match, some other record
    // would be assigned.
    ASSERT_TRUE(comuni->Comuni.Locate("Tipo;Nome", Variant::Array({Variant(25), Variant("Carrega Ligure")})));
    doc->DatiGenerali.Edit();
    doc->AssignComune(comuni->Comuni);
    doc->DatiGenerali.Post();
    EXPECT_EQ(doc->DatiGenerali.FieldByName("Zona").AsString(), "F");
    // 5 October to 22 April.
    EXPECT_EQ(doc->DatiGenerali.FieldByName("GiorniRisc").AsInteger(), 27 + 30 + 31 + 31 + 28 + 31 + 22);
    ASSERT_NO_FATAL_FAILURE(Calcola());
}

// The municipality of a made-up province: Alessandria's climate 1 degree warmer.
TEST_F(DatiForniti, AProvinceSuppliedThroughTheToolCalculates)
{
    const std::string csv = CartellaProvince(dir + "/csv", {RigaProvincia("ZZ", "Prova")});
    // The whole output is compared, so any additional line from the tool fails the test. One row
    // is counted in the singular, "riga", while two rows read "righe".
    EXPECT_EQ(Strumento(Importa(csv)), "Province.csv: 1 riga\n");

    // The climate file keeps the shipped records and gains the new one.
    const auto stazioni = engine::TUNIDatiClimatici::Create(app + "/DatiClimatici.xml");
    EXPECT_NE(stazioni->FindBySigla("AG"), nullptr);
    // An assertion and not an expectation, because the record is dereferenced in the lines that
    // follow.
    ASSERT_NE(stazioni->FindBySigla("ZZ"), nullptr);
    // January is the base value 0 plus the one degree added by RigaProvincia. The May irradiation
    // is the fifth entry of its table, unchanged.
    EXPECT_EQ(stazioni->FindBySigla("ZZ")->GetTe()->GetValue(1), 1.0);
    EXPECT_EQ(stazioni->FindBySigla("ZZ")->GetIrradiazioni()->GetHb()->GetValue(5), 10.59);
    // The tool reads the archive with the program's text comparison.
    EXPECT_EQ(Strumento("sql \"" + app + "/Data.mdb\" \"SELECT Provincia FROM Province WHERE ID = 'zz'\""),
              "Prova\n");

    // As after the program starts again: the archives opened before the
    // import are not the files it wrote.
    doc.reset();
    manager = std::make_unique<framework::TDocsManager>();
    manager->SetWorkArea(dir + "/area");
    doc = std::make_unique<document::TDocument>(manager.get());
    doc->NewDocument();
    // The new document starts without the flat, so the building is put together again before the
    // site data are written.
    Costruisci(editor::testing::kData2016);
    // The site is typed into the general data directly, without going through the archive of
    // municipalities. The latitude agrees with the CSV row: 44 degrees and 54 minutes are 44 +
    // 54/60 = 44.9.
    Generali({{"Comune", "Prova"}, {"Provincia", "ZZ"}, {"Prov1", "ZZ"}, {"Prov2", "ZZ"}, {"Altitudine", 95.0},
              {"Latitudine", 44.9}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
}

// Milan supplied as the README says: its municipalities' site data follow
// the province's row, and the calculation takes the province's wind speed.
TEST_F(DatiForniti, AProvinceSuppliedThroughTheToolReachesItsMunicipalities)
{
    // Each value that the checks below rely on differs from RigaProvincia's default, for example
    // wind speed 1.3 against 1.2 and Tmin -5 against -7, so a default that slipped through would
    // show. ZonaVento and ZonaGeografica keep the default 1.
    const std::string csv =
        CartellaProvince(dir + "/csv", {RigaProvincia("MI", "Milano",
                                                      {{"Altitudine", "122"}, {"LatG", "45"}, {"LatM", "28"},
                                                       {"LonG", "9"}, {"LonM", "11"}, {"ZonaA", "0"},
                                                       {"Tmin", "-5"}, {"Tmax", "32"}, {"VelVento", "1.3"},
                                                       {"DirezioneVento", "W"}})});
    Strumento(Importa(csv));
    doc.reset();
    manager = std::make_unique<framework::TDocsManager>();
    manager->SetWorkArea(dir + "/area");
    doc = std::make_unique<document::TDocument>(manager.get());
    doc->NewDocument();
    Costruisci(editor::testing::kData2016);
    std::vector<std::string> avvisi;
    // Takes the place of the silent handler from SetUp, so that any message raised while a
    // municipality is assigned can be seen. It refers to the local list, which is why it must not
    // be called once the test body has ended.
    document::SetDocumentMessageHandler(
        [&](document::TDocumentMessageKind, const std::string &testo) { avvisi.push_back(testo); });
    framework::TArchiveDatiClimatici *comuni = manager->GetBaseArchiveDatiClimatici();
    ASSERT_NE(comuni, nullptr);
    const db::TDataSet &g = doc->DatiGenerali;
    // One municipality is the province's capital and the other is not. The flag says whether the
    // province's design temperatures are expected to reach it.
    const struct {
        const char *Comune;
        bool Capoluogo;
    } casi[] = {{"Milano", true}, {"Sesto San Giovanni", false}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Comune);
        // Emptied before each assignment. Otherwise the second municipality would still carry the
        // temperatures and wind data of the first, and the checks would pass or fail on leftovers.
        Generali({{"TempEsterna", Variant::Null()},
                  {"TempEsternaEstiva", Variant::Null()},
                  {"ZonaVento", Variant::Null()},
                  {"ZonaGeo", Variant::Null()},
                  {"DirezVento", Variant::Null()}});
        ASSERT_TRUE(comuni->Comuni.Locate("Tipo;Nome", Variant::Array({Variant(25), Variant(c.Comune)})));
        doc->DatiGenerali.Edit();
        doc->AssignComune(comuni->Comuni);
        doc->DatiGenerali.Post();
        EXPECT_EQ(g.FieldByName("Prov1").AsString(), "MI");
        EXPECT_EQ(g.FieldByName("ZonaVento").AsInteger(), 1);
        EXPECT_DOUBLE_EQ(g.FieldByName("VelVento").AsFloat(), 1.3);
        EXPECT_EQ(g.FieldByName("ZonaGeo").AsInteger(), 1);
        // The direction was written "W" in the CSV, while the document stores a number.
        EXPECT_EQ(g.FieldByName("DirezVento").AsInteger(), 3);  // "O"
        // The province's Tmin and Tmax go to the capital alone: Milano gets -5 and 32, whereas for
        // Sesto San Giovanni both fields stay empty although the wind data arrive.
        EXPECT_EQ(g.FieldByName("TempEsterna").IsNull(), !c.Capoluogo);
        EXPECT_EQ(g.FieldByName("TempEsternaEstiva").IsNull(), !c.Capoluogo);
        if (c.Capoluogo) {
            EXPECT_DOUBLE_EQ(g.FieldByName("TempEsterna").AsFloat(), -5);
            EXPECT_DOUBLE_EQ(g.FieldByName("TempEsternaEstiva").AsFloat(), 32);
        }
        // The list is not cleared between passes, so it must still be empty after both
        // assignments.
        EXPECT_TRUE(avvisi.empty()) << ::testing::PrintToString(avvisi);
    }
    // The document now holds the last municipality assigned, Sesto San Giovanni. The wind speed
    // checked in the engine is therefore one that reached a municipality other than the capital.
    ASSERT_NO_FATAL_FAILURE(Calcola());
    EXPECT_DOUBLE_EQ(doc->GetEngine()->GetVelocitaVento(), 1.3);
}

// Each column outside what the README allows stops the import naming file,
// row and column, and leaves the data folder as it was.
TEST_F(DatiForniti, AValueOutsideItsColumnsRangeWritesNothingAndNamesItsPlace)
{
    // Each entry gives the column to spoil, the text put there and the message expected. The cases
    // cover different kinds of check: a range (LatM 75 is above 59), a whole number (792.5), a
    // text length (2.3105 has six characters where five are allowed), an empty cell, and "nan",
    // which many number parsers accept.
    const struct {
        const char *Colonna, *Valore, *Testo;
    } casi[] = {
        {"ZonaGeografica", "9", "\"9\" fuori dall'intervallo 1..5"},
        {"ZonaA", "7", "\"7\" fuori dall'intervallo 0..1"},
        {"DirezioneVento", "XYZ", "\"XYZ\" non è una direzione"},
        {"Hb1", "2.3105", "\"2.3105\" oltre 5 caratteri"},
        {"ZonaVento", "5", "\"5\" fuori dall'intervallo 1..4"},
        {"Pve3", "792.5", "\"792.5\" non è un numero intero"},
        {"Altitudine", "-3", "\"-3\" fuori dall'intervallo 0..9999"},
        {"LatM", "75", "\"75\" fuori dall'intervallo 0..59"},
        {"VelVento", "nan", "\"nan\" non è un numero"},
        {"Te4", "", "\"\" non è un numero"},
        {"Sigla", "z1", "\"z1\" non è una sigla di due lettere maiuscole"},
    };
    // Taken once, before the first case. A case that wrote something would therefore also make the
    // comparisons of the cases after it fail.
    const std::string dati = Contenuto(app + "/Data.mdb"), clima = Contenuto(app + "/DatiClimatici.xml");
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Colonna);
        // The faulty row is the file's second data row, on line 3.
        const std::string csv =
            CartellaProvince(dir + "/csv-" + c.Colonna,
                             {RigaProvincia("ZY", "Buona"), RigaProvincia("ZZ", "Prova", {{c.Colonna, c.Valore}})});
        const auto [rc, testo] = Esegui(Importa(csv));
        EXPECT_EQ(rc, 1);
        // The message must carry the full path of the file, and each case has a folder of its own,
        // so text belonging to another case cannot satisfy this.
        EXPECT_NE(testo.find(csv + "/Province.csv, riga 3, colonna " + c.Colonna + ": " + c.Testo), std::string::npos)
            << testo;
        // The row before the faulty one is sound. Unchanged bytes thus also show that "ZY" was not
        // written before "ZZ" was refused.
        EXPECT_EQ(Contenuto(app + "/Data.mdb"), dati);
        EXPECT_EQ(Contenuto(app + "/DatiClimatici.xml"), clima);
        // No temporary file with this extension may stay behind in the data folder after a refused
        // import.
        for (const auto &e : fs::directory_iterator(app)) EXPECT_NE(e.path().extension(), ".part") << e.path();
    }

    // The generator tables: the keys and the count of values the README gives.
    const std::string csv = dir + "/csv-generatori";
    fs::create_directories(csv);
    std::ofstream(csv + "/TabelleGeneratori.csv") << "Tabella;Chiave;Valori\nCogenerazioneTabellaA;3;1 2 3 4 5 6 7 8\n"
                                                     "Eta1AcquaAria;60;1\nCogenerazioneTabellaA;3;1 2\n";
    // Not const, unlike the other uses of Esegui, because both variables are assigned again
    // through std::tie for the second run.
    auto [rc, testo] = Esegui(Importa(csv));
    EXPECT_EQ(rc, 1);
    EXPECT_NE(testo.find("TabelleGeneratori.csv, riga 3, colonna Chiave: \"60\" non è una chiave di Eta1AcquaAria "
                         "(25, 50, 75, 100)"),
              std::string::npos)
        << testo;
    std::ofstream(csv + "/TabelleGeneratori.csv") << "Tabella;Chiave;Valori\nCogenerazioneTabellaA;3;1 2\n";
    std::tie(rc, testo) = Esegui(Importa(csv));
    EXPECT_EQ(rc, 1);
    EXPECT_NE(testo.find("TabelleGeneratori.csv, riga 2, colonna Valori: 2 valori invece di 8"), std::string::npos)
        << testo;
    // The file did not exist beforehand, and neither of the two refused imports may create it.
    EXPECT_FALSE(fs::exists(app + "/TabelleGeneratori.xml"));
}

// Every table of Data.mdb the README lists beside Province (whose file has a
// form of its own, above) is supplied by a <table>.csv of the README's
// columns: two rows each, read back as written.
TEST_F(DatiForniti, EveryListedTableIsSuppliedThroughItsOwnFile)
{
    // Each entry holds a table, its header and two rows, written out as they stand. Two semicolons
    // in a row are an empty cell, as for Immagine. The first column does not identify a row in
    // every table: CorrVento has 1 in both rows and AtlantePontiTermici has C1 twice.
    const struct {
        const char *Tabella, *Colonne, *Riga1, *Riga2;
    } casi[] = {
        {"ZoneGeo", "ID;Descrizione;DeltaInv", "1;Transpadana;0.006", "2;Cispadana;0.005"},
        {"CorrVento", "ZonaRif;Zona;C", "1;1;1", "1;2;0.9"},
        {"CapacitaTermica", "Intonaco;Isolamento;Parete;Pavimento;Piano1;Piano2;Piano3", "1;0;1;0;165;145;130",
         "2;1;0;1;110;90;85"},
        {"Classificazioni", "ID;Classificazione;Descrizione;ClassTemp;ClassTempEstiva;is", "0;E.1(1);Abitazioni;20;26;0.04",
         "4;E.2;Uffici;20;26;0.12"},
        {"CENED_DestinazioneUso", "ID;ID_Classificazioni;Nome;Descrizione", "1;0;R1;Residenza", "2;4;U1;Uffici"},
        {"CENED_Ambienti_DestinazioneUso", "ID;ID_DestinazioneUso;ID_Ambiente;Nome;Descrizione", "1;1;1;A1;Soggiorno",
         "2;1;2;A2;Bagno"},
        {"Ambienti", "ID;Descrizione;b", "1;Cantina;0.5", "2;Sottotetto;0.9"},
        {"Posizioni", "ID;Descrizione;Valore", "1;Esposto;1", "2;Riparato;0.5"},
        {"Albedo", "ID;Descrizione;Valore", "1;Prova;0.2", "2;Neve;0.7"},
        {"PotenzaAusiliari", "ID;Descrizione;Valore;ValoreRaff", "1;Radiatori;0;0", "2;Ventilconvettori;20;25"},
        {"FattoreAssenza", "ID;Classificazione;Tipologia;FA", "1;4;1;0.2", "2;13;2;0.3"},
        {"LambdaAtlantePontiTermici", "Codice;Descrizione;Immagine;Layout;CaptSm1;B-Btr;LmA;LmB;LmC",
         "C1;Angolo;;1;Sm1;0;1;2;3", "C2;Pilastro;;2;Sm1;1;1;2;3"},
        {"AtlantePontiTermici", "Codice;Up;S;S1;S2;Btr;LmA;LmB;LmC", "C1;0.3;30;;;1;0.1;0.2;0.3",
         "C1;0.5;30;;;1;0.2;0.3;0.4"},
        {"AbacoPontiTermici", "Codice;Descrizione;Immagine;PsiInt;PsiExt", "A1;Balcone;;0.1*L;0.2*L", "A2;Finestra;;0.05;0.1"},
        {"AbacoPontiTermiciFormule", "Codice;Indici;Nome;Formula;Modificabile;LimInf;LimSup;Posizione",
         "A1;1;L;L*2;1;0;10;1", "A1;2;S;S/2;0;0;1;2"},
        {"AbacoPontiTermiciVariabili", "Nome;Descrizione;UM;Decimali", "L;Lunghezza;m;2", "S;Spessore;m;3"},
        {"Materiali_Telaio", "ID;Descrizione;Uf", "1;Legno;1.8", "2;PVC;1.4"},
        {"Chiusure", "ID;Descrizione;Rsh", "1;Tapparella;0.15", "2;Persiana;0.1"},
        {"Cassonetti", "ID;Descrizione;U", "1;Isolato;1", "2;Non isolato;6"},
        {"Distanziatori", "ID;Descrizione;Psi", "1;Alluminio;0.08", "2;Warm edge;0.05"},
        {"Materiali_Immagini", "ID;Descrizione;Immagine", "1;Mattone;", "2;Legno;"},
        {"Testi", "ID;Nome;Descrizione;Testo", "1;Premessa;Premessa;Testo uno", "2;Conclusioni;Conclusioni;Testo due"},
        {"TrasmissioniSolari", "ID;Descrizione;Valore", "1;Vetro singolo;0.85", "2;Vetro doppio;0.75"},
        {"Tav44", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"Tav65", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"Azimuth", "ID;Descrizione;Valore", "1;Sud;0", "2;Est;-90"},
        {"Tendaggi", "ID;Descrizione;Valore", "1;Chiaro;0.25", "2;Scuro;0.6"},
        {"DTwfl", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"DTwflmin", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"O2flmin", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"Pfmin", "ID;Descrizione;Valore", "1;Uno;1", "2;Due;2"},
        {"FattoreCorrezioneVentilazione", "ID;ClassificazioneEdificio;Descrizione;Fvet", "1;0;Residenza;1",
         "2;4;Uffici;0.8"},
        {"Portata", "ID;Classe;Descrizione;Qop;ns;Qos;n;Calcola", "1;1;Uffici;11;0.06;;;1", "2;2;Scuole;;;0.5;2;0"},
        {"Isolanti", "ID;Descrizione;Lambda", "1;EPS;0.035", "2;Lana di roccia;0.04"},
        {"Terreni", "ID;Nome;Descrizione;Lambda", "1;Argilla;Argilla o limo;1.5", "2;Sabbia;Sabbia o ghiaia;2"},
        {"Ricambiue", "ID;Descrizione;n", "1;Abitazione;0.5", "2;Ufficio;1"},
        {"CarichiEstivi", "ID;Nome;Descrizione;Sensibile;Latente", "1;Seduto;Persona seduta;65;55", "2;In piedi;Lavoro;75;70"},
    };
    const std::string csv = dir + "/csv-tabelle";
    fs::create_directories(csv);
    for (const auto &c : casi)
        std::ofstream(csv + "/" + c.Tabella + ".csv") << c.Colonne << "\n" << c.Riga1 << "\n" << c.Riga2 << "\n";
    // The files are imported in a single run, so one refused table would make the whole step fail;
    // the tool's output then names the place.
    const std::string testo = Strumento(Importa(csv));
    db::SqliteDatabase dati;
    dati.Open(app + "/Data.mdb", true, false);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Tabella);
        EXPECT_NE(testo.find(std::string(c.Tabella) + ".csv: 2 righe"), std::string::npos) << testo;
        // The table name is bracketed in the query, and exactly two rows are required: a row
        // beyond those in the CSV would fail here.
        const auto righe = dati.Query(std::string("SELECT * FROM [") + c.Tabella + "]").rows;
        ASSERT_EQ(righe.size(), 2u);
        // The first column of the first row as written.
        const std::string primo = std::string(c.Riga1).substr(0, std::string(c.Riga1).find(';'));
        bool trovato = false;
        for (const auto &r : righe) {
            // The column may come back as a number or as text. If the expected text consists of
            // digits, point and minus, the value is printed through Testo, so a stored 1.0 still
            // matches "1"; otherwise the strings are compared. Either row may match, because the
            // query sets no order.
            const bool numero = !r[0].IsNull() && primo.find_first_not_of("0123456789.-") == std::string::npos;
            trovato = trovato || (numero ? Testo(r[0].AsFloat()) == primo : r[0].AsString() == primo);
        }
        EXPECT_TRUE(trovato) << primo;
    }

    // A column the table lacks names file, row and column, and writes nothing.
    const std::string prima = Contenuto(app + "/Data.mdb");
    const std::string errata = dir + "/csv-errata";
    fs::create_directories(errata);
    // A sound file read before the faulty one (the files are read in name order).
    std::ofstream(errata + "/AbacoPontiTermiciVariabili.csv") << "Nome;Descrizione;UM;Decimali\nL;Lunghezza;m;2\n";
    std::ofstream(errata + "/Albedo.csv") << "ID;Descrizione;Colore\n1;Prova;0.2\n";
    const auto [rc, uscita] = Esegui(Importa(errata));
    EXPECT_EQ(rc, 1);
    EXPECT_NE(uscita.find(errata + "/Albedo.csv, riga 1, colonna Colore: la tabella \"Albedo\" non ha questa colonna"),
              std::string::npos)
        << uscita;
    EXPECT_EQ(uscita.find("AbacoPontiTermiciVariabili.csv: 1 riga"), std::string::npos)
        << "a sound file read before the faulty one is not told as written: " << uscita;
    EXPECT_EQ(Contenuto(app + "/Data.mdb"), prima);
}

} // namespace

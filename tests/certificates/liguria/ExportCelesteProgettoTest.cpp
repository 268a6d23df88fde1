// The Liguria certificate file on the editor's small calculated building
// under the Liguria rules: the driver's files, the frame, the general data,
// the results and the envelope, compared with the document and the engine,
// and every document checked against the format's schema.
#include "certificates/liguria/ExportCeleste.h"

#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/ValidazioneSchema.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "engine/core/Results.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace kelvo::certificates {
namespace {

namespace fs = std::filesystem;
using editor::testing::EdificioProva;

// Built from the source directory macro, so the schema is found whatever working directory the
// tests are started from.
const std::string kSchemaCeleste = std::string(KELVO_SOURCE_DIR) + "/data/xsd/liguria-celeste2.xsd";

// Reads in binary mode, so the bytes compared are the bytes on disk. A file that cannot be opened
// comes back as an empty string, not as an error.
std::string CelesteLeggi(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The zone writer's place taken by a walk over every room of the engine.
class TExportCelesteStanze : public TExportCeleste {
protected:
    // Hands the rooms to WriteRoomSurfaces zone by zone, in the engine's order. The tests on
    // surfaces, exposures and bridges build through this class; the driver tests use the plain
    // exporter. The order matters, because catalogue items and exposures are expected in the order
    // in which the walk first meets them.
    void WriteUnitsAndZones() override
    {
        const auto zone = FEngine->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            const auto locali = zone->GetItem(z)->GetLocali();
            for (int l = 0; l < locali->GetCount(); ++l) WriteRoomSurfaces(*locali->GetItem(l));
        }
    }
};

// Fixture shared by all the tests. A test edits the document with Generali, Esegui or Oggetto,
// calls Calcola to fill the engine, then exports with Costruisci (one document in memory) or
// Execute (the whole driver). Edits made after Calcola do not reach the engine's results, but
// general data and certification rows are read again at each build; several tests rely on that
// difference.
class CelesteProva : public EdificioProva {
public:
    std::string cartella;
    // Filled by the callbacks that Finestre installs: domande gets the texts passed to Confirm,
    // messaggi those passed to Inform. Both grow over the whole test, so a test that exports twice
    // has to clear them or count across both runs.
    std::vector<std::string> domande, messaggi;
    // The answer Confirm gives. The callback reads it through the fixture when it is asked, so the
    // latest call to Finestre decides.
    bool risposta = true;

    void SetUp() override
    {
        // The base class comes first: manager, dir and the document used below are its work.
        EdificioProva::SetUp();
        // Method and application date have to be in place before a test calls Calcola, since the
        // calculation depends on them.
        Generali({{"MetodoCalcolo", 5}, {"DataApplicazione", editor::testing::kData2014}});
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // The column is added here because the test archive's table is made without it. The update
        // that follows has no WHERE clause, so every province gets 015; this is why both province
        // codes in the general data test are 015.
        db::ExecSQLParams(archivio, "ALTER TABLE Province ADD COLUMN CodiceISTAT TEXT");
        db::ExecSQLParams(archivio, "UPDATE Province SET CodiceISTAT = '015'");
        // A subfolder of dir, not dir itself, so that a file name climbing out of the chosen
        // folder lands in a place FileScritti can look at.
        cartella = dir + "/celeste";
        fs::create_directories(cartella);
    }
    // Has to return void, because ASSERT_NO_THROW leaves the enclosing function with a plain
    // return on failure.
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }
    // Looks the certification up in the engine by its tree ID, so it is of use once Calcola has
    // run. The result is the engine's own object: ZeroDivisorsStopOrWriteZero changes it and the
    // next export sees the change.
    std::shared_ptr<engine::IUNICertificazione> Certificato()
    {
        return doc->GetEngine()->GetCertificazioni()->FindByID(certificazione);
    }
    // Sets Document by hand because BuildDocument is called here without going through Execute.
    // The exporter is the caller's, so options such as ExportNonDispersing can be set beforehand.
    // Each document built this way is checked against the schema before the test looks at it.
    std::unique_ptr<TXMLDocument> Costruisci(TExportCeleste &e)
    {
        e.Document = doc.get();
        auto xml = e.BuildDocument(Certificato());
        Valida(*xml);
        return xml;
    }
    std::unique_ptr<TXMLDocument> Costruisci()
    {
        TExportCelesteStanze e;
        return Costruisci(e);
    }
    // Validates the serialised text, which is what a reader of the file would get, rather than the
    // tree in memory. Each schema error is a non-fatal failure, so they are all listed and the
    // test goes on to its own checks.
    static void Valida(TXMLDocument &xml)
    {
        std::ostringstream out;
        xml.SaveToStream(out);
        const std::vector<std::string> errori = ErroriSchema(out.str(), kSchemaCeleste);
        for (const std::string &m : errori) ADD_FAILURE() << m;
    }
    static std::string T(TXMLDocument &xml, const std::string &path)
    {
        const IXMLNodeListPtr l = xml.SelectNodes(path);
        return l->GetCount() ? l->GetItem(0)->GetText() : std::string("<none>");
    }
    static double N(TXMLDocument &xml, const std::string &path) { return std::stod(T(xml, path)); }
    // Mostly for repeated elements; a count of 0 is how the tests state that an element is absent.
    static int Conta(TXMLDocument &xml, const std::string &path) { return xml.SelectNodes(path)->GetCount(); }

    // Stands in for the dialogs: the folder choice succeeds with cartella, the box for
    // non-dispersing walls stays off, and questions and messages are recorded. The callbacks hold
    // a pointer to the fixture, so they must not outlive the test. RunWait and RunInWaitThread are
    // left unset, and the export has to work that way too; tests that watch them assign their own.
    TExportCelesteUI Finestre(bool conferma = true)
    {
        TExportCelesteUI ui;
        ui.SelectFolder = [this](std::string &f, bool &nonDisperdenti) {
            f = cartella;
            nonDisperdenti = false;
            return true;
        };
        risposta = conferma;
        ui.Confirm = [this](const std::string &q) {
            domande.push_back(q);
            return risposta;
        };
        ui.Inform = [this](const std::string &m) { messaggi.push_back(m); };
        return ui;
    }
    // Lists what lies under the chosen folder, as paths relative to it. The walk is recursive and
    // includes directories, so a name like "a/b" turned into a subfolder would show up as extra
    // entries and break the comparison.
    std::set<std::string> FileScritti() const
    {
        // Nothing may land beside the chosen folder.
        for (const char *fuori : {"x.xml", "b.xml"}) EXPECT_FALSE(fs::exists(dir + "/" + fuori)) << fuori;
        std::set<std::string> r;
        for (const auto &f : fs::recursive_directory_iterator(cartella))
            r.insert(fs::relative(f.path(), cartella).string());
        return r;
    }
    // Adds a certification beside the fixture's one, under the same parent node, and links it to
    // the same unit. Called before Calcola it becomes part of the engine; called after, it exists
    // in the document alone. Returns the new tree ID.
    int Certificazione(const std::string &nome)
    {
        const int radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", certificazione).AsInteger();
        const int id = Oggetto(doc->Certificazioni, nome, radice, 149, 100, {});
        Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
               Variant::Array({id, subalterno}));
        return id;
    }
    // Changes the name in Tree, which is the one that the file name and nomeprogetto are expected
    // to follow.
    void Rinomina(int id, const std::string &nome) { Esegui("UPDATE Tree SET Nome = ? WHERE ID = ?", Variant::Array({nome, id})); }
};

// ---------------------------------------------------------------------------
// Driver

TEST_F(CelesteProva, NoCertificationWritesNothingAndReportsSuccess)
{
    Calcola();
    // Deleted after the calculation, so the engine still holds the certification. That nothing is
    // written shows that the driver takes its list from the document. The link rows go first
    // because they refer to the certifications.
    Esegui("DELETE FROM Certificazioni_Subalterni");
    Esegui("DELETE FROM Certificazioni");
    TExportCeleste e;
    e.UI = Finestre();
    // Starts with the value opposite to the expected one, so the check below can pass only if the
    // driver really called RunWait.
    bool barra = true;
    e.UI.RunWait = [&](const std::string &m, bool b, const std::function<void(framework::IWaitCallback *)> &job) {
        EXPECT_EQ(m, "Esportazione in corso...");
        barra = b;
        // The stub has to run the job itself, otherwise the export would never take place. The
        // null callback means there is no wait window to report to.
        job(nullptr);
    };
    e.Execute(*doc);
    EXPECT_FALSE(barra);
    EXPECT_TRUE(domande.empty());
    EXPECT_TRUE(FileScritti().empty());
    // An empty export still ends with the success message, and without any question.
    EXPECT_EQ(messaggi, std::vector<std::string>{kCelesteEsportazioneRiuscita});
}

TEST_F(CelesteProva, EqualAndUnsafeNamesGiveDistinctFilesInsideTheFolder)
{
    // Four certifications: two with the same name, one that would climb out of the folder and one
    // that would open a subfolder. They are added before Calcola because the driver refuses a
    // certification the engine does not know.
    Rinomina(certificazione, "Casa");
    Rinomina(Certificazione("Casa"), "Casa");
    Rinomina(Certificazione("../x"), "../x");
    Rinomina(Certificazione("a/b"), "a/b");
    Calcola();
    TExportCeleste e;
    e.UI = Finestre();
    bool barra = false;
    e.UI.RunWait = [&](const std::string &, bool b, const std::function<void(framework::IWaitCallback *)> &job) {
        barra = b;
        job(nullptr);
    };
    e.Execute(*doc);
    // With documents to write the flag is true; in the test without certifications it was false.
    EXPECT_TRUE(barra);
    // The second "Casa" gets " [1]" before the extension, and each slash becomes an underscore:
    // "../x" gives ".._x.xml". The dots can stay, since without a separator they do not lead out
    // of the folder.
    EXPECT_EQ(FileScritti(), (std::set<std::string>{"Casa.xml", "Casa [1].xml", ".._x.xml", "a_b.xml"}));
    EXPECT_TRUE(domande.empty());
    EXPECT_EQ(messaggi, std::vector<std::string>{kCelesteEsportazioneRiuscita});
    // Each file is its own certification's document, with identifiers above every tree node.
    TXMLDocument xml;
    xml.LoadFromBytes(CelesteLeggi(cartella + "/a_b.xml"), "a_b.xml");
    // The cleaning touches the file name alone; inside the document the certification keeps its
    // name with the slash.
    EXPECT_EQ(T(xml, "/Celeste2_dati/attestato/nomeprogetto"), "a/b");
    Valida(xml);
    // This certification is the last of the four to be created, yet its first structure has the ID
    // just above the highest tree node. The numbering therefore starts afresh in each file instead
    // of running on through the export.
    const int massimo = Valore("SELECT MAX(ID) FROM Tree").AsInteger();
    const IXMLNodeListPtr id = xml.SelectNodes("//dati_strutture_opache/struttura_opaca/ID");
    // Guards the GetItem(0) below, which needs at least one structure.
    ASSERT_GT(id->GetCount(), 0);
    EXPECT_EQ(id->GetItem(0)->GetAsInteger(), massimo + 1);
}

TEST_F(CelesteProva, ExistingFilesAreAskedAboutOnceAndNoWritesNothing)
{
    // Added before the calculation, so that the engine knows both certifications and both files
    // would be written.
    const int seconda = Certificazione("Seconda");
    Rinomina(certificazione, "Prima");
    Calcola();
    // The stream is a temporary, closed at the end of the statement, so the old text is on disk
    // before the export starts.
    for (const char *f : {"Prima.xml", "Seconda.xml"}) std::ofstream(cartella + "/" + f) << "vecchio";
    {
        TExportCeleste e;
        e.UI = Finestre(false);
        e.Execute(*doc);
        // Two files are in the way but the list holds a single question: the answer covers the
        // whole export.
        EXPECT_EQ(domande, std::vector<std::string>{kCelesteSovrascrivi});
        EXPECT_TRUE(messaggi.empty());
        // After a "no" the old content must still be there, and the check above wants no success
        // message either.
        EXPECT_EQ(CelesteLeggi(cartella + "/Prima.xml"), "vecchio");
    }
    // Cleared so that the count below concerns the second export alone. The messages need no
    // clearing, as the first run left none.
    domande.clear();
    {
        TExportCeleste e;
        e.UI = Finestre(true);
        e.Execute(*doc);
        EXPECT_EQ(domande.size(), 1u);
        // With "yes" the file is replaced; one message in total shows that success was reported
        // once for both files.
        EXPECT_NE(CelesteLeggi(cartella + "/Seconda.xml"), "vecchio");
        EXPECT_EQ(messaggi.size(), 1u);
    }
    (void)seconda;
}

TEST_F(CelesteProva, FailureKeepsEarlierFilesAndShowsNoSuccess)
{
    Certificazione("Seconda");
    Rinomina(certificazione, "Prima");
    Calcola();
    TExportCeleste e;
    e.UI = Finestre();
    // Counts the steps the driver hands over. The test relies on each file being written in a step
    // of its own.
    int passi = 0;
    e.UI.RunInWaitThread = [&](const std::function<void()> &step) {
        // Throws before the second step runs: the first file is complete by then and the second
        // has not been started.
        if (++passi == 2) throw EWarning("Errore di prova");
        step();
    };
    // The error must leave Execute and reach the caller, not be swallowed by the driver.
    EXPECT_THROW(e.Execute(*doc), EWarning);
    // The file already written is kept. There is no rollback when a later one fails.
    EXPECT_EQ(FileScritti(), std::set<std::string>{"Prima.xml"});
    EXPECT_TRUE(messaggi.empty());
}

TEST_F(CelesteProva, CertificationMissingFromEngineStopsBeforeAnyFile)
{
    Calcola();
    // Created after the calculation, so the document lists it and the engine has no results for
    // it.
    Certificazione("Nuova");
    TExportCeleste e;
    e.UI = Finestre();
    // A try block instead of EXPECT_THROW, because the text of the warning is checked as well.
    try {
        e.Execute(*doc);
        ADD_FAILURE() << "nessun errore";
    } catch (const EWarning &w) {
        EXPECT_STREQ(w.what(), kCelesteCalcoloMancante);
    }
    // The fixture's own certification was calculated and could have been written, yet the folder
    // is empty: one certification without results stops the whole export.
    EXPECT_TRUE(FileScritti().empty());
    EXPECT_TRUE(messaggi.empty());
}

TEST_F(CelesteProva, CancelledFolderDialogDoesNothing)
{
    Calcola();
    TExportCeleste e;
    e.UI = Finestre();
    // Replaces one callback of the set; returning false is how the dialog reports a cancel.
    e.UI.SelectFolder = [](std::string &, bool &) { return false; };
    e.Execute(*doc);
    EXPECT_TRUE(FileScritti().empty());
    // A cancel is neither an error nor a success, so no message is expected.
    EXPECT_TRUE(messaggi.empty());
}

// ---------------------------------------------------------------------------
// Frame and general data

TEST_F(CelesteProva, FrameHoldsHeaderContainersAndResultsInOrder)
{
    Calcola();
    const auto xml = Costruisci();
    const IXMLNodePtr root = xml->EnsureRoot();
    EXPECT_EQ(root->GetName(), "Celeste2_dati");
    EXPECT_EQ(root->GetAttribute("version")->GetText(), kCelesteVersione);
    // Fatal, because GetChild(0) below needs the child to exist.
    ASSERT_EQ(root->GetChildCount(), 1);
    const IXMLNodePtr a = root->GetChild(0);
    // Four leading elements at positions 0 to 3, 46 containers at 4 to 49 and the results at 50,
    // which makes 51. The fixed positions used below depend on this count, so a container added or
    // removed moves them.
    ASSERT_EQ(a->GetChildCount(), 4 + 46 + 1);
    EXPECT_EQ(a->GetChild(0)->GetText(), kCelesteCodiceSW);
    EXPECT_EQ(a->GetChild(1)->GetText(), "Certificazione");
    EXPECT_EQ(a->GetChild(2)->GetText(), "0");
    EXPECT_EQ(a->GetChild(3)->GetName(), "dati_generali");
    EXPECT_EQ(a->GetChild(4)->GetName(), "elenco_ui");
    EXPECT_EQ(a->GetChild(49)->GetName(), "elenco_generico");
    EXPECT_EQ(a->GetChild(50)->GetName(), "risultati");
    for (const char *vuoto : {"elenco_tubi_distribuzione_primaria", "elenco_valvole_3vie", "dati_chiller"})
        EXPECT_EQ(a->GetChild(vuoto)->GetChildCount(), 0) << vuoto;
    // Present with the value 0, not left out, for a building without renewable sources.
    EXPECT_EQ(T(*xml, "//fonti_rinnovabili/utilizzate"), "0");

    // Two units in the certification: the file names the certification.
    const int altro = doc->AddTreeNode("Altro", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                                       document::tree::kSubalterno, 9);
    // The link is added after the calculation and no new one is run, so the change in
    // ID_unita_immobiliare comes from the document read at build time.
    Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 2)",
           Variant::Array({certificazione, altro}));
    EXPECT_EQ(T(*Costruisci(), "/Celeste2_dati/attestato/ID_unita_immobiliare"), std::to_string(certificazione));
}

TEST_F(CelesteProva, GeneralDataFromTheDocument)
{
    // Values unlike one another where possible, so that a field written in the wrong element is
    // noticed. The first name of the certifier is left out on purpose: its element is expected to
    // be there and empty.
    Generali({{"NumeroSoggettoCertificatore", "L-123"}, {"CognomeSoggettoCertificatore", "Rossi"},
              {"TitoloSoggettoCertificatore", "Ing."}, {"CodiceISTAT", "015146"}, {"Indirizzo", "Via Roma"},
              {"Civico", "3"}, {"CAP", "20100"}, {"VeNetTipologiaEdilizia", 2},
              {"APERichiesta", 1}, {"CentroStorico", false},
              {"Schermatura", 2}, {"LambdaTerreno", 1.5}, {"Pubblico", true}, {"FPEL", 2.18}, {"FPELREN", 0.0}});
    // The Liguria page keeps the chosen text of the construction list.
    Esegui("UPDATE DatiGenerali SET VeNetTipologiaCostruttiva = '  cemento ARMATO '");
    // The issue date feeds three elements: the year alone, the date as day-month-year, and the
    // expiry ten years later, so 5 March 2014 gives 05-03-2024.
    Esegui("UPDATE Certificazioni SET CodiceCertificato = 'C-9', DataRilascio = ? WHERE ID = ?",
           Variant::Array({Variant::FromDateTime(EncodeDate(2014, 3, 5)), certificazione}));
    Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Sezione, Foglio, Mappale, Subalterno) VALUES (?, 'A', "
           "'12', '345', '6')",
           certificazione);
    Calcola();
    const auto xml = Costruisci();
    const std::string d = "/Celeste2_dati/attestato/dati_generali/";
    // Several entries are converted, not copied. The construction text is matched whatever its
    // case and outer spaces, so '  cemento ARMATO ' gives 3. Street, number, postcode, town and
    // province are joined into one address. Numbers have a decimal point and no trailing zeros:
    // 1.5 stays "1.5" and 0.0 becomes "0".
    const std::pair<const char *, const char *> attesi[] = {
        {"certificatore/ID_certificatore", "L-123"}, {"certificatore/cognome", "Rossi"},
        {"certificatore/titolo", "Ing."},            {"certificatore/nome", ""},
        {"ID_attestato", "C-9"},                     {"anno_rilascio_idattestato", "2014"},
        {"data_rilascio", "05-03-2014"},             {"data_scadenza", "05-03-2024"},
        {"sezione", "A"},                            {"mappale", "345"},
        {"subalterno", "6"},                         {"codice_istat_comune", "015146"},
        {"codice_istat_provincia1", "015"},          {"codice_istat_provincia2", "015"},
        {"indirizzo", "Via Roma 3, 20100, Milano (MI)"}, {"tipologia_edilizia", "2"},
        {"tipologia_costruttiva", "3"},              {"valutazione", "2"},
        {"contesto_territoriale", "2"},              {"lambda_terreno", "1.5"},
        {"altitudine_localita", "122"},              {"edificio_pubblico_privato", "1"},
        {"disponibilita_legge10", "0"},              {"fp_noren_energia_elettrica_da_rete", "2.18"},
        {"fp_ren_energia_elettrica_da_rete", "0"},   {"fp_energia_elettrica_esportata_cogenerazione", "2.174"},
    };
    for (const auto &[p, v] : attesi) EXPECT_EQ(T(*xml, d + p), v) << p;

    // Years on both sides of a class limit: 1975 is still class 1 and 1976 opens class 2; 2011 is
    // still 5 and 2012 opens 6. The field is a Variant so that a year never entered fits in the
    // same table; it gives an empty element.
    const struct {
        Variant anno;
        const char *classe;
    } anni[] = {{1975, "1"}, {1976, "2"}, {2011, "5"}, {2012, "6"}, {Variant::Null(), ""}};
    for (const auto &a : anni) {
        // Rebuilt without a new calculation, since these fields are read from the document at each
        // build. CentroStorico now gives the territorial context 0, where the first document had
        // 2.
        Generali({{"AnnoCostruzione", a.anno}, {"CentroStorico", true}});
        Esegui("UPDATE DatiGenerali SET VeNetTipologiaCostruttiva = 'Legno'");
        const auto x = Costruisci();
        EXPECT_EQ(T(*x, d + "anno_costruzione"), a.classe);
        // The text "Legno" has no code of its own, so the element is written empty.
        EXPECT_EQ(T(*x, d + "tipologia_costruttiva"), "");
        EXPECT_EQ(T(*x, d + "contesto_territoriale"), "0");
    }
    // Issued on a leap day: the expiry falls on 28 February.
    Esegui("UPDATE Certificazioni SET DataRilascio = ? WHERE ID = ?",
           Variant::Array({Variant::FromDateTime(EncodeDate(2016, 2, 29)), certificazione}));
    // Ten years after 29 February 2016 is a year without that day, so the date moves back to the
    // 28th and not on to 1 March.
    EXPECT_EQ(T(*Costruisci(), d + "data_scadenza"), "28-02-2026");
}

// ---------------------------------------------------------------------------
// Results

TEST_F(CelesteProva, ResultsMatchTheEngine)
{
    Calcola();
    // The process's regional settings do not reach the file.
    const std::string prima = std::setlocale(LC_NUMERIC, nullptr);
    // This locale has a comma as decimal separator, so a number formatted through it would read
    // "1,5" and fail the schema or the comparisons. The earlier locale name was copied into a
    // string because a later setlocale call may overwrite the buffer it came from.
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    const auto xml = Costruisci();
    // Restored before the first call to N, whose std::stod would otherwise stop at the decimal
    // point, and so that other tests in the process are not affected.
    std::setlocale(LC_NUMERIC, prima.c_str());
    const auto c = Certificato();
    const auto e = doc->GetEngine();
    const std::string r = "/Celeste2_dati/attestato/risultati/";
    const double epH = e->GetEPnrenServizio(c, engine::TUNIServizio::ueServizioRiscaldamento);
    const double epW = e->GetEPnrenServizio(c, engine::TUNIServizio::ueServizioAcquaCalda);
    const double qhnd = c->GetQHnd()->Sum();
    const double qpH = c->GetQPnren()->GetServizio(engine::TUNIServizio::ueServizioRiscaldamento)->Sum();
    // The envelope index is divided by the useful floor area where the class is rated per m2, and
    // by the gross volume otherwise. The test repeats the choice through the engine, so it holds
    // for both kinds.
    const double sref = e->IsIndiceSuSuperficie(c->GetClasse()) ? c->GetSuperficieUtile() : c->GetVolumeLordo();
    // The heating need is a divisor below. Hot water must be above zero as well, or the global
    // index would equal the heating index and the sum would prove nothing.
    ASSERT_GT(qhnd, 0);
    ASSERT_GT(epW, 0);
    const std::pair<const char *, double> numeri[] = {
        {"superficie_utile", c->GetSuperficieUtile()},
        {"volume_lordo", c->GetVolumeLordo()},
        {"s_v", c->GetSuperficieDisperdente() / c->GetVolumeLordo()},
        {"fab_energia_netta_clima_invernale", qhnd},
        {"fab_energia_utile_acs", c->GetQWnd()->Sum()},
        {"fab_energia_primaria_norinno_clima_invernale", qpH},
        {"indice_energia_primaria_globale", epH + epW},
        {"indice_energia_primaria_acs", epW},
        {"indice_energia_utile_involucro", qhnd / sref},
        {"indice_impianto_riscaldamento", qpH / qhnd},
        {"emissioni_co2", c->GetCO2()->GetTotale() / 1000},
    };
    // The tolerance is relative for values above 1 and absolute below: 1e-9 for a ratio of 0.6,
    // but 1e-5 for an energy of 10000.
    for (const auto &[n, v] : numeri) EXPECT_NEAR(N(*xml, r + n), v, 1e-9 * std::max(1.0, std::fabs(v))) << n;
    EXPECT_NEAR(N(*xml, r + "fab_energia_primaria_norinno_clima_invernale_acs"),
                N(*xml, r + "fab_energia_primaria_norinno_clima_invernale") + N(*xml, r + "fab_energia_primaria_norinno_acs"),
                1e-9);
    EXPECT_EQ(T(*xml, r + "zona_climatica"), "E");
    EXPECT_EQ(T(*xml, r + "impianto_riscaldamento_presente"), "1");
    // Residential, per m2: the combined scale on the sum of both indices.
    EXPECT_EQ(T(*xml, r + "classe_energetica_globale"), e->GetClassificazione(c, 3)->Classifica(epH + epW)->GetClasse());
    std::string l;
    // The expected letter comes from the exporter's own scale, fed with the engine's limit and the
    // index as written in the file, so index and class cannot disagree. The plant scale below is
    // read against a fixed limit of 1.
    ClassLetter(kCelesteScalaInvolucro, 1, l, e->GetEPHLimite(c, true), N(*xml, r + "indice_energia_utile_involucro"));
    EXPECT_EQ(T(*xml, r + "classe_energetica_involucro_riscaldamento"), l);
    ClassLetter(kCelesteScalaImpianto, 2, l, 1, N(*xml, r + "indice_impianto_riscaldamento"));
    EXPECT_EQ(T(*xml, r + "classe_energetica_impianto_riscaldamento"), l);
    // Without improvement data every achievable value is 0 and every achievable class empty.
    for (const char *n : {"indice_energia_primaria_globale_raggiungibile", "indice_energia_utile_involucro_raggiungibile",
                          "indice_impianto_riscaldamento_raggiungibile", "indice_energia_primaria_acs_raggiungibile",
                          "emissioni_co2_raggiungibile"})
        EXPECT_EQ(T(*xml, r + n), "0") << n;
    for (const char *n : {"classe_energetica_globale_raggiungibile", "classe_energetica_involucro_riscaldamento_raggiungibile",
                          "classe_energetica_impianto_riscaldamento_raggiungibile", "classe_energetica_acs_raggiungibile"})
        EXPECT_EQ(T(*xml, r + n), "") << n;
    // No bridges written: the ratios are 0.
    EXPECT_EQ(T(*xml, r + "rapporto_ponti_superfici_opache"), "0");
}

TEST_F(CelesteProva, AchievableValuesFromTheStoredImprovements)
{
    // The stored text carries one value per achievable result. They are set by hand, apart from
    // the engine's results, so the file can only have them from here.
    Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?",
           Variant::Array({std::string("<?xml version=\"1.0\"?><Document><Interventi/><PER><Q>80.5</Q><Classe>C</Classe>"
                                       "<EPinv>40</EPinv><Etag>1.1</Etag><EPacs>12</EPacs><Emissioni>3</Emissioni>"
                                       "</PER></Document>"),
                           certificazione}));
    Calcola();
    const auto xml = Costruisci();
    const std::string r = "/Celeste2_dati/attestato/risultati/";
    const auto c = Certificato();
    const auto e = doc->GetEngine();
    // Global index and class are copied as stored, without classifying 80.5 again.
    EXPECT_EQ(T(*xml, r + "indice_energia_primaria_globale_raggiungibile"), "80.5");
    EXPECT_EQ(T(*xml, r + "classe_energetica_globale_raggiungibile"), "C");
    EXPECT_EQ(T(*xml, r + "emissioni_co2_raggiungibile"), "3");
    // The improvements must not touch the present state: the plain emissions are still the
    // engine's, while the achievable ones are the stored 3.
    EXPECT_NEAR(N(*xml, r + "emissioni_co2"), c->GetCO2()->GetTotale() / 1000, 1e-12);
    // No plant class is stored, so the letter is worked out from the Etag value: 1.1 falls in B on
    // the plant scale.
    EXPECT_EQ(T(*xml, r + "classe_energetica_impianto_riscaldamento_raggiungibile"), "B");
    std::string l;
    // The envelope class is worked out as well, from the stored 40 and the same limit that is used
    // for the present state.
    ClassLetter(kCelesteScalaInvolucro, 1, l, e->GetEPHLimite(c, true), 40);
    EXPECT_EQ(T(*xml, r + "classe_energetica_involucro_riscaldamento_raggiungibile"), l);
    // The hot water class comes from the engine's scale 2 applied to the stored 12.
    const auto acs = e->GetClassificazione(c, 2);
    EXPECT_EQ(T(*xml, r + "classe_energetica_acs_raggiungibile"), acs->Classifica(12)->GetClasse());

    // A text that does not parse reads as no improvement.
    Esegui("UPDATE Certificazioni SET Interventi = '<Document><PER>' WHERE ID = ?", certificazione);
    // The tags of the stored text are never closed. The export goes on as if nothing were stored,
    // and the document still passes the schema check.
    EXPECT_EQ(T(*Costruisci(), r + "emissioni_co2_raggiungibile"), "0");
}

TEST_F(CelesteProva, PerVolumeWithoutHotWaterUsesTheHeatingScale)
{
    // Offices: indices per m3 under the Liguria rules; the zone makes no hot water.
    db::ExecSQLParams(manager->GetArchiveData()->Connection,
                      "INSERT INTO Classificazioni VALUES (4, 20, 26, 'E.2 Edifici adibiti a uffici', 'E.2')");
    // The class is changed on the zone and, just below, in the general data, so that both agree.
    // The archive row added above has to exist for class 4 to be found.
    Modifica(doc->Zone, zona, {{"Classificazione", 4}, {"ProduzioneACS", false}});
    Generali({{"Classificazione", 4}});
    Calcola();
    const auto c = Certificato();
    const auto e = doc->GetEngine();
    // The condition the whole test stands on: if the class were rated per m2, the checks below
    // would concern the wrong case.
    ASSERT_FALSE(e->IsIndiceSuSuperficie(c->GetClasse()));
    const auto xml = Costruisci();
    const std::string r = "/Celeste2_dati/attestato/risultati/";
    const double epH = e->GetEPnrenServizio(c, engine::TUNIServizio::ueServizioRiscaldamento);
    const double epW = e->GetEPnrenServizio(c, engine::TUNIServizio::ueServizioAcquaCalda);
    const auto scala = e->GetClassificazione(c, 1);
    // Scale 1 applied to the heating index alone, whereas the residential case uses scale 3 on the
    // sum of heating and hot water. The hot water class is read from this scale too.
    EXPECT_EQ(T(*xml, r + "classe_energetica_globale"), scala->Classifica(epH)->GetClasse());
    EXPECT_EQ(T(*xml, r + "classe_energetica_acs"), scala->Classifica(epW)->GetClasse());
    // The divisor is now the gross volume, the other branch of the choice seen in
    // ResultsMatchTheEngine.
    EXPECT_NEAR(N(*xml, r + "indice_energia_utile_involucro"), c->GetQHnd()->Sum() / c->GetVolumeLordo(), 1e-9);
}

TEST_F(CelesteProva, ZeroDivisorsStopOrWriteZero)
{
    Calcola();
    // No heating need: the plant index is 0, its class the first letter.
    Certificato()->GetQHnd()->Clear();
    // Built from the results altered in memory; a new Calcola would bring the heating need back.
    const auto xml = Costruisci();
    const std::string r = "/Celeste2_dati/attestato/risultati/";
    // This index is primary energy divided by heating need, so a need of 0 has to be caught. The
    // envelope index below has the need as its numerator and is 0 by itself.
    EXPECT_EQ(T(*xml, r + "indice_impianto_riscaldamento"), "0");
    EXPECT_EQ(T(*xml, r + "classe_energetica_impianto_riscaldamento"), "A");
    EXPECT_EQ(T(*xml, r + "indice_energia_utile_involucro"), "0");
    // A zero volume names the element it cannot write.
    Certificato()->SetVolumeLordo(0);
    // BuildDocument is called directly because it is expected to throw, which leaves no document
    // for Costruisci to validate.
    TExportCeleste e;
    e.Document = doc.get();
    try {
        e.BuildDocument(Certificato());
        ADD_FAILURE() << "nessun errore";
    } catch (const EWarning &w) {
        // s_v is the dispersing surface divided by the volume. The warning has to quote the
        // element, so that the user knows which value is at fault.
        EXPECT_NE(std::string(w.what()).find("\"s_v\""), std::string::npos) << w.what();
    }
}

// ---------------------------------------------------------------------------
// Envelope catalogue

TEST_F(CelesteProva, CatalogueItemsPerStructureColourMaterialWindowAndDoor)
{
    const int parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
    Esegui("INSERT INTO Materiali (ID, Nome, Categoria, Lambda, Spessore, Conduttanza) VALUES (9001, 'Laterizio', 1, "
           "0.25, NULL, NULL)");
    // No lambda, but a conductance of 1.5 and a thickness of 20 cm. The file must derive the
    // conductivity, 1.5 x 0.20 = 0.3, and mark it as calculated. The specific heat is divided by
    // 1000, so 840 becomes 0.84.
    Esegui("INSERT INTO Materiali (ID, Nome, Categoria, Lambda, Spessore, Conduttanza, CaloreSpecifico) VALUES (9002, "
           "'Blocco', 1, NULL, 20, 1.5, 840)");
    Esegui("INSERT INTO Materiali (ID, Nome, Categoria, Lambda) VALUES (9003, 'Intercapedine', 6, 0.5)");
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) VALUES (?, 9001, 0.3, 1)",
           parete);
    // The east wall painted dark: the wall gives two catalogue items.
    Esegui("UPDATE Stanze_Strutture SET Colore = 3 WHERE ID = (SELECT ID FROM Tree WHERE Nome = 'Parete est')");
    // A door of an opaque structure in the north wall, of an unlisted colour.
    const int nord = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete nord'").AsInteger();
    // An opaque structure placed among the doors: it must end up in dati_porte and not add a fifth
    // item to the opaque structures.
    const int portoncino = Oggetto(doc->Strutture, "Portoncino", NodoDiTipo(document::tree::kPorte), 51, 1,
                                   {{"Tipologia", 0}, {"Dati_Produttore", true}, {"U", 1.8}});
    // The area is chosen to fall halfway between two cents, and colour 4 is one without an
    // absorption code.
    Oggetto(doc->Stanze_Strutture_Serramenti, "Porta", nord, document::tree::kPorta, 1,
            {{"ParentID", nord}, {"StructID", portoncino}, {"Area", 1.615}, {"Colore", 4}});
    // There is no WHERE clause, so this applies to every window type. With the width replaced by
    // 0.8, an area of 1.6 gives a height of 1.6 / 0.8 = 2.
    Esegui("UPDATE Finestre SET Larghezza = 0, AreaTotale = 1.6");
    Calcola();
    const auto xml = Costruisci();
    // Read after all the insertions above, since the catalogue IDs start from the highest node
    // present at export.
    const int massimo = Valore("SELECT MAX(ID) FROM Tree").AsInteger();
    const std::string a = "/Celeste2_dati/attestato/";

    // Opaque structures: consecutive IDs above every tree node, one per colour.
    const IXMLNodeListPtr opache = xml->SelectNodes(a + "dati_strutture_opache/struttura_opaca");
    // The wall in two colours, the roof and the floor. The count is fatal because the loop below
    // reads four items.
    ASSERT_EQ(opache->GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(opache->GetItem(i)->GetChild("ID")->GetAsInteger(), massimo + 1 + i);
    const std::string p = a + "dati_strutture_opache/struttura_opaca[starts-with(descrizione, 'Parete esterna')]";
    ASSERT_EQ(Conta(*xml, p), 2);
    EXPECT_EQ(T(*xml, p + "[1]/tipo"), "4");
    // The same wall structure, told apart by colour: the walls left as they were give 1, the one
    // repainted with colour 3 gives 2.
    EXPECT_EQ(T(*xml, p + "[1]/assorbimento_solare"), "1");
    EXPECT_EQ(T(*xml, p + "[2]/assorbimento_solare"), "2");
    // The declared value, not one worked out from the layer: 0.3 m at lambda 0.25 is a resistance
    // of 1.2, whose inverse is well above 0.3. The flag below marks it as fixed.
    EXPECT_EQ(T(*xml, p + "[1]/trasmittanza"), "0.3");
    EXPECT_EQ(T(*xml, p + "[1]/trasmittanza_fissata"), "1");
    EXPECT_EQ(T(*xml, p + "[1]/epsilon"), "0.9");
    // The layer listed once for each colour, pointing at its item.
    const IXMLNodeListPtr strati = xml->SelectNodes(a + "dati_stratigrafie/strato");
    // One layer and two colours make two entries, because each layer points at a single catalogue
    // item.
    ASSERT_EQ(strati->GetCount(), 2);
    EXPECT_EQ(strati->GetItem(0)->GetChild("IDStruttura")->GetText(), T(*xml, p + "[1]/ID"));
    EXPECT_EQ(strati->GetItem(1)->GetChild("IDStruttura")->GetText(), T(*xml, p + "[2]/ID"));
    EXPECT_EQ(strati->GetItem(0)->GetChild("descrizione")->GetText(), "Laterizio");
    EXPECT_EQ(strati->GetItem(0)->GetChild("spessore")->GetText(), "0.3");

    // One material for each way of being described: with its lambda, with a conductance to
    // convert, and the category 6 one, which is expected as type 3.
    const struct {
        int id;
        const char *tipo, *calcolo, *lambda;
    } materialiAttesi[] = {{9001, "0", "0", "0.25"}, {9002, "2", "1", "0.3"}, {9003, "3", "0", "0.5"}};
    for (const auto &m : materialiAttesi) {
        const std::string q = a + "dati_materiali/materiale[ID=" + std::to_string(m.id) + "]/";
        EXPECT_EQ(T(*xml, q + "tipo"), m.tipo) << m.id;
        EXPECT_EQ(T(*xml, q + "calcolo_resistenza"), m.calcolo) << m.id;
        EXPECT_EQ(T(*xml, q + "lambda"), m.lambda) << m.id;
    }
    EXPECT_EQ(T(*xml, a + "dati_materiali/materiale[ID=9002]/calore_specifico"), "0.84");

    // Both windows share one transparent item; width 0 means 0.8 m.
    ASSERT_EQ(Conta(*xml, a + "dati_strutture_trasparenti/struttura_trasparente"), 1);
    const std::string f = a + "dati_strutture_trasparenti/struttura_trasparente/";
    EXPECT_EQ(T(*xml, f + "altezza"), "2");
    EXPECT_EQ(T(*xml, f + "larghezza"), "0.8");
    // The percentage is written as it results and is not capped at 100.
    EXPECT_EQ(T(*xml, f + "percentuale_vetrata"), "112.5");
    EXPECT_EQ(T(*xml, f + "descrizione_vetro"), "Vetrocamera");
    EXPECT_EQ(T(*xml, f + "fattore_shading_schermo_rimovibile"), "1");
    EXPECT_EQ(T(*xml, f + "ID_DatiSottofinestra"), "0");
    EXPECT_EQ(T(*xml, f + "altezza_sottofinestra"), "0");
    // Catalogue items share one counter: the opaque structures take the first four numbers, the
    // window the fifth and the door the sixth.
    EXPECT_EQ(N(*xml, f + "ID"), massimo + 5);

    // The door: its area rounded half up to cents, no absorption for colour 4.
    ASSERT_EQ(Conta(*xml, a + "dati_porte/porta"), 1);
    // 1.615 becomes 1.62, and divided by the width of 0.8 gives 2.025. Rounded down to 1.61 it
    // would have been 2.0125.
    EXPECT_EQ(T(*xml, a + "dati_porte/porta/altezza"), "2.025");
    // Here the element is left out altogether, not written empty.
    EXPECT_EQ(Conta(*xml, a + "dati_porte/porta/assorbimento_solare"), 0);
    EXPECT_EQ(N(*xml, a + "dati_porte/porta/ID"), massimo + 6);
}

// ---------------------------------------------------------------------------
// Room surfaces

TEST_F(CelesteProva, SurfacesExposuresAndTransmissionSums)
{
    // East wall turned south: two walls of one orientation without obstruction.
    Esegui("UPDATE Stanze_Strutture SET Esposizione = 1 WHERE ID = (SELECT ID FROM Tree WHERE Nome = 'Parete est')");
    // The north wall with a front obstruction, the west wall turned south with one.
    Esegui("UPDATE Stanze_Strutture SET Esposizione = 1, Fh = 20 WHERE ID = (SELECT ID FROM Tree WHERE Nome = 'Parete "
           "ovest')");
    Calcola();
    const auto xml = Costruisci();
    const std::string a = "/Celeste2_dati/attestato/";
    const std::string esposizioni = a + "dati_esposizioni/esposizione";
    // South (twice), south with obstruction, north, roof, external floor.
    EXPECT_EQ(Conta(*xml, esposizioni), 5);
    // Two exposures have the same description and differ in the obstruction: the south and east
    // walls share the one without, the west wall has the one with it.
    EXPECT_EQ(Conta(*xml, esposizioni + "[descrizione='Sud']"), 2);
    // The entry without obstruction comes first and has no such element at all, so the path on the
    // next line finds the other one.
    EXPECT_EQ(Conta(*xml, esposizioni + "[descrizione='Sud'][1]/ostruzione_frontale"), 0);
    EXPECT_EQ(T(*xml, esposizioni + "[ostruzione_frontale]/ostruzione_frontale/angolo_ombra"), "20");
    EXPECT_EQ(T(*xml, esposizioni + "[descrizione='Tetto']/inclinazione"), "0");
    EXPECT_EQ(T(*xml, esposizioni + "[descrizione='Pavimento esterno']/inclinazione"), "180");
    // Exposures are numbered from 1 in a sequence of their own, unlike the catalogue items, which
    // start above the tree nodes.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(T(*xml, esposizioni + "[" + std::to_string(i) + "]/ID"), std::to_string(i));

    // Every surface of the room, the windows included, each pointing at its exposure and item.
    const std::string s = a + "elenco_superfici_scambianti/superficie_scambiante";
    // Four walls, roof, floor and two windows. The two counts below separate the windows, kind 4,
    // from the walls, kind 2.
    EXPECT_EQ(Conta(*xml, s), 8);
    EXPECT_EQ(Conta(*xml, s + "[tipo=4]"), 2);
    EXPECT_EQ(Conta(*xml, s + "[tipo=2]"), 4);
    EXPECT_EQ(T(*xml, s + "[descrizione='Parete sud']/IDesposizione"), T(*xml, s + "[descrizione='Parete est']/IDesposizione"));
    EXPECT_NE(T(*xml, s + "[descrizione='Parete sud']/IDesposizione"), T(*xml, s + "[descrizione='Parete ovest']/IDesposizione"));
    EXPECT_EQ(T(*xml, s + "[descrizione='Parete sud']/IDambiente"), std::to_string(locale));
    // 0 stands for no adjoining room, the case of a surface facing outside.
    EXPECT_EQ(T(*xml, s + "[descrizione='Parete sud']/IDambiente_confinante"), "0");
    EXPECT_EQ(T(*xml, s + "[descrizione='Copertura']/tipo"), "3");
    EXPECT_EQ(T(*xml, s + "[descrizione='Pavimento']/tipo"), "0");
    // A window has no exposure of its own; it takes that of the wall holding it.
    EXPECT_EQ(T(*xml, s + "[descrizione='Finestra 1']/IDesposizione"), T(*xml, s + "[descrizione='Parete sud']/IDesposizione"));
    EXPECT_EQ(T(*xml, s + "[descrizione='Finestra 1']/IDstruttura"), T(*xml, a + "dati_strutture_trasparenti/struttura_trasparente/ID"));

    // The opaque sum is every outer surface's U times its area, from the engine.
    double opache = 0;
    const auto locali = doc->GetEngine()->FindLocale(locale);
    const auto strutture = locali->GetStrutture();
    // Summed again from the engine's surfaces, so the expected value follows the building if its
    // sizes change. The check for more than 0 below keeps two empty sums from agreeing.
    for (int i = 0; i < strutture->GetCount(); ++i)
        opache += strutture->GetItem(i)->GetStruttura()->GetU() * strutture->GetItem(i)->GetArea();
    EXPECT_NEAR(N(*xml, a + "risultati/ht_superfici_disperdenti_opache"), opache, 1e-9);
    EXPECT_GT(opache, 0);
    EXPECT_EQ(T(*xml, a + "risultati/ht_ponti_termici_opache"), "0");
    // The windows count without bridges of their own.
    const auto finestra = doc->GetEngine()->GetFinestre()->GetItem(0);
    // The factor 2 is there because the engine has one window type while the room has two windows
    // of it.
    EXPECT_NEAR(N(*xml, a + "risultati/ht_superfici_disperdenti_trasparenti"), 2 * finestra->GetU() * finestra->GetA(),
                1e-12);
    EXPECT_EQ(T(*xml, a + "risultati/rapporto_ponti_superfici_trasparenti"), "0");
}

TEST_F(CelesteProva, ThermalBridgesOfWallsAndWindowsAndTheirRatios)
{
    const int ponte = Oggetto(doc->PontiTermici, "Angolo", NodoDiTipo(document::tree::kPontiTermici), 54, 1,
                              {{"Psi", 0.1}, {"TipoPonte", 1}});
    const int sud = Valore("SELECT ID FROM Tree WHERE Nome = 'Parete sud'").AsInteger();
    // Three metres at a Psi of 0.1 contribute 0.3, the figure expected further down for the opaque
    // bridges.
    const int angolo = Oggetto(doc->Stanze_Strutture_Ponti, "Angolo sud", sud, document::tree::kPonteTermico, 1,
                               {{"ParentID", sud}, {"PonteID", ponte}, {"Lunghezza", 3.0}});
    // Puts the same bridge on the window type, so wall and windows share one catalogue entry and
    // their sums must still be kept apart.
    Esegui("UPDATE Finestre SET ID_Ponte = ?", ponte);
    Calcola();
    const auto xml = Costruisci();
    const std::string a = "/Celeste2_dati/attestato/";
    // Bridge types keep their tree ID in the catalogue; they do not take a new number as
    // structures and windows do.
    const std::string tipo = a + "dati_ponti_termici/ponte_termico[ID=" + std::to_string(ponte) + "]/";
    EXPECT_EQ(T(*xml, tipo + "descrizione"), "Angolo");
    EXPECT_EQ(T(*xml, tipo + "trasmittanza_termica_linerare"), "0.1");
    EXPECT_EQ(T(*xml, tipo + "categoria"), "2");
    EXPECT_EQ(T(*xml, tipo + "sub_categoria_utente"), "-2");
    EXPECT_EQ(T(*xml, a + "dati_strutture_trasparenti/struttura_trasparente/ID_DatiPonte_termico"), std::to_string(ponte));

    // The wall's bridge once, the window type's bridge once for each window, with the same ID.
    const std::string elenco = a + "elenco_ponti_termici/ponte_termico";
    // One bridge for the wall and one for each of the two windows.
    EXPECT_EQ(Conta(*xml, elenco), 3);
    EXPECT_EQ(T(*xml, elenco + "[ID=" + std::to_string(angolo) + "]/IDsuperficie_scambiante"), std::to_string(sud));
    EXPECT_EQ(T(*xml, elenco + "[ID=" + std::to_string(angolo) + "]/lunghezza"), "3");
    // Two entries with the same ID are expected: a window's bridge has no node of its own and
    // carries the ID of the bridge type. What tells them apart is the surface they point at.
    EXPECT_EQ(Conta(*xml, elenco + "[ID=" + std::to_string(ponte) + "]"), 2);
    EXPECT_EQ(T(*xml, elenco + "[ID=" + std::to_string(ponte) + "][1]/IDsuperficie_scambiante"),
              std::to_string(finestre[0]));

    const auto finestra = doc->GetEngine()->GetFinestre()->GetItem(0);
    const std::string r = a + "risultati/";
    EXPECT_NEAR(N(*xml, r + "ht_ponti_termici_opache"), 0.3, 1e-12);
    EXPECT_NEAR(N(*xml, r + "ht_ponti_termici_trasparenti"), 2 * 0.1 * finestra->GetP(), 1e-12);
    // The same figure as without bridges: their contribution goes into its own element and must
    // not be counted here too.
    EXPECT_NEAR(N(*xml, r + "ht_superfici_disperdenti_trasparenti"), 2 * finestra->GetU() * finestra->GetA(), 1e-12);
    // Bridges divided by surfaces, taken from the written sums. Without bridges the ratio is 0, as
    // SurfacesExposuresAndTransmissionSums checks.
    EXPECT_NEAR(N(*xml, r + "rapporto_ponti_superfici_opache"), 0.3 / N(*xml, r + "ht_superfici_disperdenti_opache"),
                1e-12);
    EXPECT_NEAR(N(*xml, r + "rapporto_ponti_superfici_trasparenti"),
                N(*xml, r + "ht_ponti_termici_trasparenti") / N(*xml, r + "ht_superfici_disperdenti_trasparenti"), 1e-12);
}

TEST_F(CelesteProva, GroundFloorsShareAFictitiousWallByThickness)
{
    Esegui("UPDATE Stanze_Strutture SET TipoTerreno = 1, PerimetroPavimento = 0, SpessorePareti = 0.3 WHERE ID = (SELECT ID "
           "FROM Tree WHERE Nome = 'Pavimento')");
    // Two more floors on the ground: one with the same wall thickness, one thicker.
    const int pavimento = Valore("SELECT StructID FROM Stanze_Strutture WHERE ID = (SELECT ID FROM Tree WHERE Nome = "
                                 "'Pavimento')")
                              .AsInteger();
    const struct {
        const char *nome;
        double spessore;
    } altri[] = {{"Pavimento bis", 0.3}, {"Pavimento ter", 0.4}};
    // Both floors use the structure of the first one, so wall thickness is what can lead to
    // different fictitious walls.
    for (const auto &p : altri)
        Oggetto(doc->Stanze_Strutture, p.nome, locale, document::tree::kStanzaStruttura, 20,
                {{"ParentID", locale}, {"StructID", pavimento}, {"Esposizione", 0}, {"AreaLorda", 5.0}, {"Area", 5.0},
                 {"Colore", 2}, {"TipoTerreno", 1}, {"PerimetroPavimento", 9.0}, {"SpessorePareti", p.spessore}});
    Calcola();
    const auto xml = Costruisci();
    const std::string a = "/Celeste2_dati/attestato/";
    const std::string s = a + "elenco_superfici_scambianti/superficie_scambiante[descrizione='Pavimento']/";
    // A perimeter of 0 is replaced by 0.01, while the 9 of the second floor is written unchanged.
    EXPECT_EQ(T(*xml, s + "perimetro_prevalente"), "0.01");
    const std::string muro = T(*xml, s + "IdMuro_prevalente");
    const std::string fittizia = a + "dati_strutture_opache/struttura_opaca[descrizione='Parete fittizia (1)']/";
    // The floor points at a wall that is not in the document: an opaque item made up for the
    // export, of kind 7 and with transmittance 0.
    EXPECT_EQ(T(*xml, fittizia + "ID"), muro);
    EXPECT_EQ(T(*xml, fittizia + "tipo"), "7");
    EXPECT_EQ(T(*xml, fittizia + "trasmittanza"), "0");
    const std::string sup = a + "elenco_superfici_scambianti/superficie_scambiante";
    // Same thickness of 0.3, hence the same wall; the 0.4 of the third floor makes a second one,
    // numbered (2).
    EXPECT_EQ(T(*xml, sup + "[descrizione='Pavimento bis']/IdMuro_prevalente"), muro);
    EXPECT_EQ(T(*xml, sup + "[descrizione='Pavimento bis']/perimetro_prevalente"), "9");
    EXPECT_EQ(T(*xml, sup + "[descrizione='Pavimento ter']/IdMuro_prevalente"),
              T(*xml, a + "dati_strutture_opache/struttura_opaca[descrizione='Parete fittizia (2)']/ID"));
    // Two thicknesses for three floors. The filter on the transmittance is needed because the
    // floor's own structure is of kind 7 as well.
    EXPECT_EQ(Conta(*xml, a + "dati_strutture_opache/struttura_opaca[tipo=7][trasmittanza=0]"), 2);
    // The three floors on the ground share one exposure.
    EXPECT_EQ(Conta(*xml, a + "dati_esposizioni/esposizione[tipo=2]"), 1);
    EXPECT_EQ(T(*xml, a + "dati_esposizioni/esposizione[tipo=2]/descrizione"), "Pavimento terreno");
    EXPECT_EQ(T(*xml, a + "dati_esposizioni/esposizione[tipo=2]/pavimento_controterra/tipo_pavimento"), "1");
    // The floor's own item is the ground-contact kind.
    EXPECT_EQ(T(*xml, a + "dati_strutture_opache/struttura_opaca[starts-with(descrizione, 'Pavimento su portico')]/tipo"),
              "7");
}

TEST_F(CelesteProva, WallBetweenEqualSetPointsNeedsTheBox)
{
    // A second heated room of the zone behind an inner wall of the living room.
    const int interna = Oggetto(doc->Strutture, "Parete interna", NodoDiTipo(document::tree::kPareti), 50, 2,
                                {{"Tipologia", 1}, {"Spessore", 10.0}, {"Dati_Produttore", true}, {"U", 1.5}});
    // Its set point of 20 is the condition under test: with equal temperatures on both sides the
    // wall disperses nothing.
    const int cucina = Oggetto(doc->Stanze, "Cucina", zona, document::tree::kStanzaRiscaldata, 2,
                               {{"ParentID", zona}, {"Area", 10.0}, {"Volume", 27.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
    // RoomID is what makes this an inner wall: it names the room on the other side.
    Oggetto(doc->Stanze_Strutture, "Divisorio", locale, document::tree::kStanzaStruttura, 9,
            {{"ParentID", locale}, {"StructID", interna}, {"RoomID", cucina}, {"AreaLorda", 10.0}, {"Area", 10.0},
             {"Colore", 2}});
    Calcola();
    const std::string s = "/Celeste2_dati/attestato/elenco_superfici_scambianti/superficie_scambiante[descrizione='Divisorio']";
    // By default the wall is left out, and the document is still valid without it.
    EXPECT_EQ(Conta(*Costruisci(), s), 0);
    TExportCelesteStanze e;
    // The same choice that the folder dialog returns as its second value; set directly here
    // because Execute is not used.
    e.ExportNonDispersing = true;
    const auto xml = Costruisci(e);
    ASSERT_EQ(Conta(*xml, s), 1);
    // The adjoining room is given as -2 and not as the ID of the kitchen, and the exposure is 0
    // because the wall faces no outside direction.
    EXPECT_EQ(T(*xml, s + "/IDambiente_confinante"), "-2");
    EXPECT_EQ(T(*xml, s + "/IDesposizione"), "0");
}

}  // namespace
}  // namespace kelvo::certificates

// Times a large project through the program's own code: the document is
// built through its datasets and their rules, saved, opened again, loaded,
// calculated (with its reference buildings) and its results saved, as the
// calculate command does. Each run prints one line of figures per step.
//
//   kelvo_bench_progetto crea N FOLDER    builds the project of N zones in FOLDER
//   kelvo_bench_progetto calcola FOLDER   opens, calculates and saves it
//   kelvo_bench_progetto dettaglio FOLDER opens and calculates it, then prepares
//                                         and fills the calculation-detail report
//
// A zone has 10 rooms, a room 4 walls and a roof and 2 windows in its south
// wall; one gas boiler serves every zone; one certificate; national rules.

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Clima.h"
#include "framework/AppConf.h"
#include "framework/WaitDialog.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "reports/dmStampaDettaglioCalcoli.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace kelvo;
using Campi = std::vector<std::pair<std::string, Variant>>;

namespace {

class TArchivioDati;
class TArchivioDatiClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
const TArchivioDatiClass archivioDatiClass;

class TArchivioDati : public framework::TArchiveBase {
public:
    explicit TArchivioDati(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return archivioDatiClass; }
};
std::unique_ptr<framework::TArchiveBase> TArchivioDatiClass::Create(bool isBase) const
{
    return std::make_unique<TArchivioDati>(isBase);
}

// Milan's monthly climate (C, MJ/m2, Pa).
constexpr double kTe[12] = {1.7, 4.2, 9.2, 14.0, 17.9, 22.5, 25.1, 24.1, 20.4, 14.0, 7.9, 3.1};
constexpr double kHb[12] = {1.9, 3.6, 6.4, 8.3, 10.4, 11.9, 13.6, 10.8, 7.4, 4.1, 2.0, 1.5};
constexpr double kHd[12] = {1.9, 2.8, 4.1, 5.6, 6.7, 7.2, 6.8, 5.9, 4.5, 3.1, 2.0, 1.6};
constexpr double kPve[12] = {587, 630, 788, 1088, 1464, 1902, 2083, 2063, 1786, 1275, 874, 654};

double Ora()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double PiccoMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The build tree's data folder: the template and archives built from data/.
std::string CartellaDatiBuild()
{
    const fs::path exe = fs::canonical("/proc/self/exe");
    for (fs::path p = exe.parent_path(); p.has_relative_path(); p = p.parent_path())
        if (fs::exists(p / "data" / "Template.mdb")) return (p / "data").string();
    throw std::runtime_error("Template.mdb non trovato nella cartella di compilazione");
}

std::string Mensili(const char *prefisso)
{
    static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    std::string r;
    for (const char *m : mesi) r += std::string(", ") + prefisso + m + " DOUBLE";
    return r;
}
std::string Valori(const double (&v)[12])
{
    std::string r;
    for (double x : v) r += ", " + std::to_string(x);
    return r;
}

// The program, settings and documents folders of the run, all inside FOLDER.
void Ambiente(const std::string &cartella)
{
    const std::string app = cartella + "/app";
    setenv("KELVO_APP_DIR", app.c_str(), 1);
    setenv("KELVO_STATE_HOME", (cartella + "/state").c_str(), 1);
    setenv("KELVO_CONFIG_HOME", (cartella + "/config").c_str(), 1);
    setenv("KELVO_DOCUMENTS_DIR", (cartella + "/Documents").c_str(), 1);
    unsetenv("KELVO_COMMON_FILES_DIR");
    framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &archivioDatiClass);
    framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef());
    engine::SetDataFolder(app);
}

void PreparaCartella(const std::string &cartella)
{
    fs::remove_all(cartella);
    const std::string app = cartella + "/app";
    fs::create_directories(app);
    for (const char *nome : {"Template.mdb", "Edificio.mdb", "DatiClimatici.mdb", "Soggetti.mdb"})
        fs::copy_file(CartellaDatiBuild() + "/" + nome, app + "/" + nome);
    std::string irr;
    char buf[16];
    for (int m = 0; m < 12; ++m) {
        std::snprintf(buf, sizeof buf, "%4.1f%4.1f", kHb[m], kHd[m]);
        irr += buf;
    }
    const double zero[12] = {};
    db::SqliteDatabase d;
    d.Open(app + "/Data.mdb", false, true);
    d.ExecuteNative(
        "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
        "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp DOUBLE, ClassTempEstiva DOUBLE);"
        "INSERT INTO Classificazioni VALUES (0, 20, 26);"
        "CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER);"
        "CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso INTEGER, "
        "ID_Ambiente INTEGER);"
        "CREATE TABLE Province (ID TEXT" + Mensili("Temp") + ", Altitudine INTEGER" + Mensili("DT") +
        ", ZonaA INTEGER, Irradiazione TEXT, Latitudine DOUBLE, ZonaVento INTEGER, VelVento DOUBLE);"
        "INSERT INTO Province VALUES ('MI'" + Valori(kTe) + ", 122" + Valori(zero) + ", 0, '" + irr +
        "', 45.47, 1, 2.3);"
        "CREATE TABLE ZoneGeo (ID INTEGER, DeltaInv DOUBLE);"
        "INSERT INTO ZoneGeo VALUES (1, 200);"
        "CREATE TABLE CapacitaTermica (Intonaco INTEGER, Isolamento INTEGER, Parete INTEGER, "
        "Pavimento INTEGER, Piano1 DOUBLE, Piano2 DOUBLE, Piano3 DOUBLE);");
    d.Close();
    std::string te, p;
    const char *mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
    for (int m = 0; m < 12; ++m) {
        te += std::string("<") + mesi[m] + ">" + std::to_string(kTe[m]) + "</" + mesi[m] + ">";
        p += std::string("<") + mesi[m] + ">" + std::to_string(static_cast<int>(kPve[m])) + "</" + mesi[m] + ">";
    }
    std::ofstream(app + "/" + engine::kDatiClimaticiFile)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici><item id=\"1\"><Sigla>MI</Sigla>"
           "<Nome>Milano</Nome><Te>"
        << te << "</Te><Pressioni>" << p << "</Pressioni></item></datiClimatici>";
}

struct Costruttore {
    document::TDocument &doc;

    Variant Valore(const std::string &sql, const Variant &par = Variant())
    {
        return db::LookupValue(doc.Connection, sql, par);
    }
    void Esegui(const std::string &sql, const Variant &par = Variant()) { db::ExecSQLParams(doc.Connection, sql, par); }
    int NodoDiTipo(int tipo) { return Valore("SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger(); }
    static void Scrivi(db::TDataSet &dati, const Campi &campi)
    {
        for (const auto &[nome, valore] : campi) dati.FieldByName(nome).SetValue(valore);
        dati.Post();
    }
    int Oggetto(db::TQXDataSet &dati, const std::string &nome, int parent, int tipo, int posizione, Campi campi)
    {
        const int id = doc.AddTreeNode(nome, parent, tipo, posizione);
        if (!dati.Active()) dati.Open();
        dati.Append();
        campi.insert(campi.begin(), {"ID", id});
        Scrivi(dati, campi);
        return id;
    }
    void Modifica(db::TQXDataSet &dati, int id, const Campi &campi)
    {
        if (!dati.Active()) dati.Open();
        if (!dati.Locate("ID", id)) throw std::runtime_error("record non trovato");
        dati.Edit();
        Scrivi(dati, campi);
    }

    void Costruisci(int zone)
    {
        doc.DatiGenerali.Edit();
        Scrivi(doc.DatiGenerali, {{"MetodoCalcolo", 0}, {"DataApplicazione", 42370.0}, {"Comune", "Milano"},
                                  {"Provincia", "MI"}, {"Prov1", "MI"}, {"Prov2", "MI"}, {"Altitudine", 122.0},
                                  {"Latitudine", 45.47}, {"ZonaGeo", 1}, {"Zona", "E"}, {"GradiGiorno", 2404},
                                  {"TempEsterna", -5.0}, {"Classificazione", 0}});
        const int pareti = NodoDiTipo(document::tree::kPareti), solai = NodoDiTipo(document::tree::kSolai);
        const int parete = Oggetto(doc.Strutture, "Parete esterna", pareti, 50, 1,
                                   {{"Tipologia", 0}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 0.3}});
        const int tetto = Oggetto(doc.Strutture, "Copertura", solai, 50, 1,
                                  {{"Tipologia", 6}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 0.25}});
        const int vetrata = Oggetto(doc.Vetrate, "Vetrocamera", NodoDiTipo(document::tree::kVetrate), 52, 1,
                                    {{"Tipologia", 0}, {"TipoVetrata", 1}, {"Dati_Produttore", true}, {"U", 1.1},
                                     {"Emissivita", 0.837}});
        const int finestra =
            Oggetto(doc.Finestre, "Finestra", NodoDiTipo(document::tree::kFinestre), 53, 1,
                    {{"Tipologia", 0}, {"AreaTotale", 2.25}, {"ID_Vetrata", vetrata}, {"Ag", 1.8}, {"Ug", 1.1},
                     {"Af", 0.45}, {"Uf", 1.8}, {"Larghezza", 1.5}, {"g", 0.6}, {"Dati_Produttore", true},
                     {"U0", 1.4}});

        const int subalterno = NodoDiTipo(document::tree::kSubalterno);
        const int centrale = NodoDiTipo(document::tree::kCentraleTermica);
        std::vector<int> idZone{NodoDiTipo(document::tree::kZonaTermica)};
        Modifica(doc.Zone, idZone[0], {{"Classificazione", 0}, {"Volume", 2700.0}, {"Superficie", 1000.0}});
        for (int z = 1; z < zone; ++z)
            idZone.push_back(Oggetto(doc.Zone, "Zona " + std::to_string(z + 1), subalterno,
                                     document::tree::kZonaTermica, z + 1,
                                     {{"ParentID", subalterno}, {"Riscaldata", true}, {"Classificazione", 0}, {"Volume", 2700.0},
                                      {"Superficie", 1000.0}}));
        Esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97");
        Esegui("UPDATE Distribuzione SET RDis = 96 WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi)");

        if (!doc.Combustibili.Active()) doc.Combustibili.Open();
        doc.Combustibili.Append();
        Scrivi(doc.Combustibili, {{"Nome", "Gas naturale"}, {"Tipologia", 1}, {"Stato", 0}, {"PCI", 9.45},
                                  {"fp", 1.05}, {"fprinn", 0.0}, {"fem", 0.1969}});
        const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        Oggetto(doc.GeneratoriTermici, "Caldaia", centrale, document::tree::kGeneratoreTermico, 1,
                {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 24.0 * zone},
                 {"PotenzaFocolare", 25.0 * zone}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
                 {"RTU100", 96.0}, {"RTU30", 104.0}});
        if (!doc.Zone_Centrali.Active()) doc.Zone_Centrali.Open();

        doc.Connection.BeginTrans();
        for (size_t z = 0; z < idZone.size(); ++z) {
            doc.Zone_Centrali.Append();
            Scrivi(doc.Zone_Centrali,
                   {{"IDZona", idZone[z]}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});
            for (int l = 0; l < 10; ++l) {
                const int locale = Oggetto(doc.Stanze, "Locale " + std::to_string(l + 1), idZone[z],
                                           document::tree::kStanzaRiscaldata, l + 1,
                                           {{"ParentID", idZone[z]}, {"Area", 100.0}, {"Volume", 270.0},
                                            {"Ti", 20.0}, {"Ricambi", 0.5}});
                const struct {
                    const char *Nome;
                    int Struttura, Esposizione;
                    double Area;
                } superfici[] = {{"Parete sud", parete, 1, 27}, {"Parete est", parete, 7, 27},
                                 {"Parete nord", parete, 5, 27}, {"Parete ovest", parete, 3, 27},
                                 {"Copertura", tetto, 0, 100}};
                int posizione = 1, sud = 0;
                for (const auto &s : superfici) {
                    const int id = Oggetto(doc.Stanze_Strutture, s.Nome, locale, document::tree::kStanzaStruttura,
                                           posizione++,
                                           {{"ParentID", locale}, {"StructID", s.Struttura},
                                            {"Esposizione", s.Esposizione}, {"AreaLorda", s.Area},
                                            {"Area", s.Area}, {"Colore", 2}});
                    if (!sud) sud = id;
                }
                for (int i = 1; i <= 2; ++i)
                    Oggetto(doc.Stanze_Strutture_Serramenti, "Finestra " + std::to_string(i), sud,
                            document::tree::kFinestra, i, {{"ParentID", sud}, {"StructID", finestra}, {"Area", 2.25}});
            }
        }
        doc.Connection.CommitTrans();

        const int calcolo = NodoDiTipo(document::tree::kCalcoloEdificio);
        const Variant radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", calcolo);
        const int certificazione = Oggetto(doc.Certificazioni, "Certificazione", radice.AsInteger(), 149, 99, {});
        if (!doc.Certificazioni_Subalterni.Active()) doc.Certificazioni_Subalterni.Open();
        doc.Certificazioni_Subalterni.Append();
        Scrivi(doc.Certificazioni_Subalterni,
               {{"CertificazioneID", certificazione}, {"SubalternoID", subalterno}, {"Posizione", 1}});
    }
};

// Notes the time at which each step of the calculation starts.
class TCronometro : public framework::IWaitCallback {
public:
    std::vector<std::pair<std::string, double>> Passi;
    void NextStep() override {}
    void SetProgressText(const std::string &text) override { Passi.emplace_back(text, Ora()); }
    void SetProgress(int) override {}
    void CheckCancelled() override {}
    void OpenDataSet(const std::function<void()> &open) override { open(); }
    void SetParam(const Variant &) override {}
    void GetParam(Variant &) override {}
    void DisableCancel() override {}
};

std::string FileProgetto(const std::string &cartella) { return cartella + "/Documents/Progetto.kvdoc3"; }

int Crea(int zone, const std::string &cartella)
{
    PreparaCartella(cartella);
    Ambiente(cartella);
    fs::create_directories(cartella + "/Documents");
    framework::TDocsManager manager;
    manager.PrepareWorkArea(cartella + "/area");
    manager.SetWorkArea(cartella + "/area");
    auto doc = std::make_unique<document::TDocument>(&manager);
    doc->NewDocument();
    const double t0 = Ora();
    Costruttore{*doc}.Costruisci(zone);
    manager.SaveDocument(*doc, FileProgetto(cartella));
    std::printf("crea zone=%d s=%.2f\n", zone, Ora() - t0);
    return 0;
}

int Calcola(const std::string &cartella)
{
    Ambiente(cartella);
    framework::TDocsManager manager;
    manager.SetWorkArea(cartella + "/area");
    const double t0 = Ora();
    framework::TDocumentBase *aperto = manager.OpenDocument(FileProgetto(cartella));
    auto *doc = dynamic_cast<document::TDocument *>(aperto);
    if (!doc) throw std::runtime_error("il documento non è un progetto");
    const double t1 = Ora();
    std::printf("apertura s=%.3f MB=%.0f\n", t1 - t0, PiccoMB());
    TCronometro cronometro;
    editor::EseguiCalcolo(*doc, &cronometro);
    const double t2 = Ora();
    cronometro.Passi.emplace_back("fine", t2);
    for (size_t i = 0; i + 1 < cronometro.Passi.size(); ++i)
        std::printf("passo \"%s\" s=%.3f\n", cronometro.Passi[i].first.c_str(),
                    cronometro.Passi[i + 1].second - cronometro.Passi[i].second);
    std::printf("comando s=%.3f MB=%.0f\n", t2 - t1, PiccoMB());
    manager.SaveDocument(*doc, FileProgetto(cartella));
    manager.CloseDocument(aperto);
    return 0;
}

// The calculation-detail report of the calculated project: its preparation
// (every band up to the first zone and certification) and the whole template
// run, which re-enters every zone's bands.
int Dettaglio(const std::string &cartella)
{
    Ambiente(cartella);
    fs::create_directories(cartella + "/app/Template");
    fs::copy_file(KELVO_SOURCE_DIR "/data/Template/dettaglio_calcoli.rtf",
                  cartella + "/app/Template/dettaglio_calcoli.rtf", fs::copy_options::overwrite_existing);
    framework::TAppConf conf(cartella + "/config/settings.ini");
    framework::SetAppConf(&conf);
    framework::TDocsManager manager;
    manager.SetWorkArea(cartella + "/area");
    framework::TDocumentBase *aperto = manager.OpenDocument(FileProgetto(cartella));
    auto *doc = dynamic_cast<document::TDocument *>(aperto);
    if (!doc) throw std::runtime_error("il documento non è un progetto");
    editor::EseguiCalcolo(*doc, nullptr, false);
    const double t0 = Ora();
    {
        auto stampa = framework::TPrintBase::Create<reports::TStampaDettaglioCalcoli>(*doc);
        stampa->FillReport();
    }
    const double t1 = Ora();
    auto stampa = framework::TPrintBase::Create<reports::TStampaDettaglioCalcoli>(*doc);
    stampa->CreateReport();
    const double t2 = Ora();
    std::printf("dettaglio preparazione s=%.3f\n", t1 - t0);
    std::printf("dettaglio modello s=%.3f MB=%.0f KB_rtf=%.0f\n", t2 - t1, PiccoMB(),
                fs::file_size(stampa->GetOutputFileName()) / 1024.0);
    if (!std::getenv("KELVO_KEEP_RTF")) fs::remove(stampa->GetOutputFileName());
    else std::printf("%s\n", stampa->GetOutputFileName().c_str());
    stampa.reset();
    framework::SetAppConf(nullptr);
    manager.CloseDocument(aperto);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const std::string modo = argc > 1 ? argv[1] : "";
        if (modo == "crea" && argc == 4) return Crea(std::atoi(argv[2]), fs::absolute(argv[3]).string());
        if (modo == "calcola" && argc == 3) return Calcola(fs::absolute(argv[2]).string());
        if (modo == "dettaglio" && argc == 3) return Dettaglio(fs::absolute(argv[2]).string());
        std::cerr << "uso: kelvo_bench_progetto crea N CARTELLA | calcola CARTELLA | dettaglio CARTELLA\n";
        return 2;
    } catch (const std::exception &e) {
        std::cerr << "errore: " << e.what() << "\n";
        return 1;
    }
}

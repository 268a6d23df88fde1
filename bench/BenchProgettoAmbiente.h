#pragma once
// What the project benchmarks share: the program, settings and documents
// folders of a run with Milan's climate, and the helpers that build a
// project through the document's datasets and their rules.

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "engine/core/Clima.h"
#include "framework/AppConf.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::bench {

namespace fs = std::filesystem;
using Campi = std::vector<std::pair<std::string, Variant>>;

class TArchivioDati;
class TArchivioDatiClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
inline const TArchivioDatiClass archivioDatiClass;

class TArchivioDati : public framework::TArchiveBase {
public:
    explicit TArchivioDati(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return archivioDatiClass; }
};
inline std::unique_ptr<framework::TArchiveBase> TArchivioDatiClass::Create(bool isBase) const
{
    return std::make_unique<TArchivioDati>(isBase);
}

// Milan's monthly climate (C, MJ/m2, Pa).
inline constexpr double kTe[12] = {1.7, 4.2, 9.2, 14.0, 17.9, 22.5, 25.1, 24.1, 20.4, 14.0, 7.9, 3.1};
inline constexpr double kHb[12] = {1.9, 3.6, 6.4, 8.3, 10.4, 11.9, 13.6, 10.8, 7.4, 4.1, 2.0, 1.5};
inline constexpr double kHd[12] = {1.9, 2.8, 4.1, 5.6, 6.7, 7.2, 6.8, 5.9, 4.5, 3.1, 2.0, 1.6};
inline constexpr double kPve[12] = {587, 630, 788, 1088, 1464, 1902, 2083, 2063, 1786, 1275, 874, 654};

inline double Ora()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
inline double PiccoMB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// The build tree's data folder: the template and archives built from data/.
inline std::string CartellaDatiBuild()
{
    const fs::path exe = fs::canonical("/proc/self/exe");
    for (fs::path p = exe.parent_path(); p.has_relative_path(); p = p.parent_path())
        if (fs::exists(p / "data" / "Template.mdb")) return (p / "data").string();
    throw std::runtime_error("Template.mdb non trovato nella cartella di compilazione");
}

inline std::string Mensili(const char *prefisso)
{
    static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu", "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
    std::string r;
    for (const char *m : mesi) r += std::string(", ") + prefisso + m + " DOUBLE";
    return r;
}
inline std::string Valori(const double (&v)[12])
{
    std::string r;
    for (double x : v) r += ", " + std::to_string(x);
    return r;
}

// The program, settings and documents folders of the run, all inside FOLDER.
inline void Ambiente(const std::string &cartella)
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

inline void PreparaCartella(const std::string &cartella)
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
        "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp DOUBLE, ClassTempEstiva DOUBLE, "
        "Descrizione TEXT, Classificazione TEXT);"
        "INSERT INTO Classificazioni VALUES (0, 20, 26, 'E.1(1) Abitazioni adibite a residenza con carattere "
        "continuativo', 'E.1(1)');"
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

// The program's settings, a work area and one new, empty project document in
// the bench folder; members go in reverse order, the document first.
struct NuovoProgetto {
    framework::TAppConf conf;
    framework::TDocsManager manager;
    std::unique_ptr<document::TDocument> doc;

    explicit NuovoProgetto(const std::string &cartella) : conf(cartella + "/config/settings.ini")
    {
        framework::SetAppConf(&conf);
        manager.PrepareWorkArea(cartella + "/area");
        manager.SetWorkArea(cartella + "/area");
        doc = std::make_unique<document::TDocument>(&manager);
        doc->NewDocument();
    }
};

struct CostruttoreBase {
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
};

} // namespace kelvo::bench

#pragma once
// A loader fixture whose document belongs to a document manager with a small
// technical archive (two provinces, one geographic zone, one capacity row)
// and a climate-station file with one station ("AA"): what the general data
// and the climate cache read.

#include "LoaderProva.h"

#include "engine/core/Clima.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"

#include <fstream>

namespace kelvo::engine::testing {

class TArchivioDatiProva;
class TArchivioDatiProvaClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
inline const TArchivioDatiProvaClass archivioDatiProvaClass;

class TArchivioDatiProva : public framework::TArchiveBase {
public:
    explicit TArchivioDatiProva(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return archivioDatiProvaClass; }
};

inline std::unique_ptr<framework::TArchiveBase> TArchivioDatiProvaClass::Create(bool isBase) const
{
    return std::make_unique<TArchivioDatiProva>(isBase);
}

// Monthly values: DT of province AA is 1..12, its temperatures 2 + month.
struct DatiGeneraliProva : LoaderProva {
    std::unique_ptr<framework::TDocsManager> manager;

    static std::string Colonne(const char *prefisso)
    {
        static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                     "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
        std::string r;
        for (const char *m : mesi) r += std::string(", ") + prefisso + m + " DOUBLE";
        return r;
    }
    static std::string Valori(double (*valore)(int))
    {
        std::string r;
        for (int m = 1; m <= 12; ++m) r += ", " + std::to_string(valore(m));
        return r;
    }
    // Two values a month, four characters each: beam then diffuse.
    static std::string Irradiazione(const char *beam, const char *diffusa)
    {
        std::string r;
        for (int m = 0; m < 12; ++m) r += std::string(beam) + diffusa;
        return r;
    }

    void SetUp() override
    {
        // The document comes below, once the manager and its archive exist.
        framework::testing::DocsFolder::SetUp();
        framework::testing::MakeDatabase(
            app + "/Data.mdb",
            "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
            "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp DOUBLE, ClassTempEstiva DOUBLE);"
            "CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER);"
            "CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso INTEGER, "
            "ID_Ambiente INTEGER);"
            "CREATE TABLE Province (ID TEXT" + Colonne("Temp") + ", Altitudine INTEGER" + Colonne("DT") +
                ", ZonaA INTEGER, Irradiazione TEXT, Latitudine DOUBLE, ZonaVento INTEGER, VelVento DOUBLE);"
                "INSERT INTO Province VALUES ('AA'" + Valori([](int m) { return 2.0 + m; }) + ", 100" +
                Valori([](int m) { return double(m); }) + ", 1, '" + Irradiazione("10.0", " 2.0") +
                "', 44, 1, 4);"
                "INSERT INTO Province VALUES ('BB'" + Valori([](int) { return 7.5; }) + ", 0" +
                Valori([](int) { return 0.0; }) + ", 0, '" + Irradiazione("14.0", " 4.0") + "', 46, 1, 4);"
                "CREATE TABLE ZoneGeo (ID INTEGER, DeltaInv DOUBLE);"
                "INSERT INTO ZoneGeo VALUES (1, 200);"
                "CREATE TABLE CapacitaTermica (Intonaco INTEGER, Isolamento INTEGER, Parete INTEGER, "
                "Pavimento INTEGER, Piano1 DOUBLE, Piano2 DOUBLE, Piano3 DOUBLE);"
                "INSERT INTO CapacitaTermica VALUES (1, 2, 2, 1, 110, 210, 310);");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &archivioDatiProvaClass);

        std::string te, p;
        for (const char *m : {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"}) {
            te += std::string("<") + m + ">10</" + m + ">";
            p += std::string("<") + m + ">800</" + m + ">";
        }
        std::ofstream(app + "/" + kDatiClimaticiFile)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici><item id=\"1\"><Sigla>AA</Sigla>"
               "<Nome>Prova</Nome><Te>"
            << te << "</Te><Pressioni>" << p << "</Pressioni></item></datiClimatici>";
        SetDataFolder(app);

        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        doc = std::make_unique<document::TDocument>(manager.get());
        doc->NewDocument();
        // A national site in province AA at its own altitude.
        Generali({{"MetodoCalcolo", 0},
                  {"Prov1", "AA"},
                  {"Prov2", "BB"},
                  {"Altitudine", 100.0},
                  {"Latitudine", 44.0},
                  {"ZonaGeo", 1},
                  {"TempEsterna", -5.0},
                  {"Zona", "E"}});
    }
    void TearDown() override
    {
        doc.reset();
        manager.reset();
        SetDataFolder("");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
        LoaderProva::TearDown();
    }

    // Writes the general-data columns and rereads the record the document keeps open.
    void Generali(const Riga &valori)
    {
        for (const auto &[nome, valore] : valori) Esegui("UPDATE DatiGenerali SET [" + nome + "] = ?", valore);
        doc->DatiGenerali.Requery();
    }

    // A loader with a fresh engine of the national class, whatever the
    // document's method (the regional classes are not part of the program yet).
    std::unique_ptr<TEngineLoader> LoaderNazionale(bool diagnosi = false)
    {
        auto loader = std::make_unique<TEngineLoader>(*doc);
        loader->CreaEngine(document::TEngineClass::UNIEngine, diagnosi);
        return loader;
    }
};

} // namespace kelvo::engine::testing

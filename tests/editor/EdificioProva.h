#pragma once
// A small building document made as a user makes it, through the project
// document's own datasets and their rules: the new document's building,
// dwelling unit, zone and heating plant, one room of 10 x 10 m with four
// outer walls, a roof and a floor over the outside, two windows, a gas boiler
// in the plant that the zone names, and one certificate of the unit; solar
// collectors for hot water can join the boiler. The site is Milan: the
// climate tables of the standard do not ship with the program, so a small
// technical archive and a climate-station file in the program folder give
// the province's data.

#include "framework/DocsTestSupport.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "engine/core/Clima.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::editor::testing {

using Campi = std::vector<std::pair<std::string, Variant>>;

class TArchivioDatiMilano;
class TArchivioDatiMilanoClass : public framework::TArchiveClass {
public:
    std::unique_ptr<framework::TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Data.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati Kelvo"; }
};
inline const TArchivioDatiMilanoClass archivioDatiMilanoClass;

class TArchivioDatiMilano : public framework::TArchiveBase {
public:
    explicit TArchivioDatiMilano(bool isBase) : TArchiveBase(isBase) {}
    const framework::TArchiveClass &GetClass() const override { return archivioDatiMilanoClass; }
};

inline std::unique_ptr<framework::TArchiveBase> TArchivioDatiMilanoClass::Create(bool isBase) const
{
    return std::make_unique<TArchivioDatiMilano>(isBase);
}

// Milan: monthly outdoor temperature (C), daily beam and diffuse irradiation
// on the horizontal plane (MJ/m2), vapour pressure (Pa).
inline constexpr double kTe[12] = {1.7, 4.2, 9.2, 14.0, 17.9, 22.5, 25.1, 24.1, 20.4, 14.0, 7.9, 3.1};
inline constexpr double kHb[12] = {1.9, 3.6, 6.4, 8.3, 10.4, 11.9, 13.6, 10.8, 7.4, 4.1, 2.0, 1.5};
inline constexpr double kHd[12] = {1.9, 2.8, 4.1, 5.6, 6.7, 7.2, 6.8, 5.9, 4.5, 3.1, 2.0, 1.6};
inline constexpr double kPve[12] = {587, 630, 788, 1088, 1464, 1902, 2083, 2063, 1786, 1275, 874, 654};

// Application dates: under the 2015 rules (2016-01-01) and before them (2014-01-01).
inline constexpr double kData2016 = 42370;
inline constexpr double kData2014 = 41640;

struct EdificioProva : framework::testing::DocsFolder {
    std::unique_ptr<framework::TDocsManager> manager;
    std::unique_ptr<document::TDocument> doc;
    int zona = 0, subalterno = 0, centrale = 0, locale = 0, certificazione = 0;
    std::vector<int> finestre;  // the two windows placed in the south wall

    static std::string Mensili(const char *prefisso)
    {
        static const char *mesi[] = {"Gen", "Feb", "Mar", "Apr", "Mag", "Giu",
                                     "Lug", "Ago", "Set", "Ott", "Nov", "Dic"};
        std::string r;
        for (const char *m : mesi) r += std::string(", ") + prefisso + m + " DOUBLE";
        return r;
    }
    static std::string Valori(const double (&v)[12])
    {
        std::string r;
        for (double x : v) r += ", " + std::to_string(x);
        return r;
    }
    // Four characters a value, beam then diffuse, month by month.
    static std::string Irradiazione()
    {
        std::string r;
        char buf[16];
        for (int m = 0; m < 12; ++m) {
            std::snprintf(buf, sizeof buf, "%4.1f%4.1f", kHb[m], kHd[m]);
            r += buf;
        }
        return r;
    }

    void SetUp() override
    {
        DocsFolder::SetUp();
        const double zero[12] = {};
        framework::testing::MakeDatabase(
            app + "/Data.mdb",
            "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
            "CREATE TABLE Classificazioni (ID INTEGER PRIMARY KEY, ClassTemp DOUBLE, ClassTempEstiva DOUBLE, Descrizione TEXT, "
            "Classificazione TEXT);"
            "INSERT INTO Classificazioni VALUES (0, 20, 26, 'E.1(1) Abitazioni adibite a residenza con carattere continuativo', "
            "'E.1(1)');"
            "CREATE TABLE CENED_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_Classificazioni INTEGER);"
            "CREATE TABLE CENED_Ambienti_DestinazioneUso (ID INTEGER PRIMARY KEY, ID_DestinazioneUso INTEGER, "
            "ID_Ambiente INTEGER);"
            "CREATE TABLE Province (ID TEXT" + Mensili("Temp") + ", Altitudine INTEGER" + Mensili("DT") +
                ", ZonaA INTEGER, Irradiazione TEXT, Latitudine DOUBLE, ZonaVento INTEGER, VelVento DOUBLE);"
                "INSERT INTO Province VALUES ('MI'" + Valori(kTe) + ", 122" + Valori(zero) + ", 0, '" +
                Irradiazione() + "', 45.47, 1, 2.3);"
                "CREATE TABLE ZoneGeo (ID INTEGER, DeltaInv DOUBLE);"
                "INSERT INTO ZoneGeo VALUES (1, 200);"
                "CREATE TABLE CapacitaTermica (Intonaco INTEGER, Isolamento INTEGER, Parete INTEGER, "
                "Pavimento INTEGER, Piano1 DOUBLE, Piano2 DOUBLE, Piano3 DOUBLE);");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, &archivioDatiMilanoClass);

        std::string te, p;
        const char *mesi[] = {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"};
        for (int m = 0; m < 12; ++m) {
            te += std::string("<") + mesi[m] + ">" + std::to_string(kTe[m]) + "</" + mesi[m] + ">";
            // Pressures are whole pascals, as the climate file keeps them.
            p += std::string("<") + mesi[m] + ">" + std::to_string(std::lround(kPve[m])) + "</" + mesi[m] + ">";
        }
        std::ofstream(app + "/" + engine::kDatiClimaticiFile)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?><datiClimatici><item id=\"1\"><Sigla>MI</Sigla>"
               "<Nome>Milano</Nome><Te>"
            << te << "</Te><Pressioni>" << p << "</Pressioni></item></datiClimatici>";
        engine::SetDataFolder(app);

        manager = std::make_unique<framework::TDocsManager>();
        manager->PrepareWorkArea(dir + "/area");
        manager->SetWorkArea(dir + "/area");
        doc = std::make_unique<document::TDocument>(manager.get());
        doc->NewDocument();
        Costruisci(kData2016);
    }
    void TearDown() override
    {
        doc.reset();
        manager.reset();
        engine::SetDataFolder("");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
        DocsFolder::TearDown();
    }

    Variant Valore(const std::string &sql, const Variant &parametri = Variant())
    {
        return db::LookupValue(doc->Connection, sql, parametri);
    }
    void Esegui(const std::string &sql, const Variant &parametri = Variant())
    {
        db::ExecSQLParams(doc->Connection, sql, parametri);
    }
    int NodoDiTipo(int tipo) { return Valore("SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger(); }

    // The fields of the dataset's current record, in edit or insert state, then posted.
    static void Scrivi(db::TDataSet &dati, const Campi &campi)
    {
        for (const auto &[nome, valore] : campi) dati.FieldByName(nome).SetValue(valore);
        dati.Post();
    }
    // A new tree node with its object row in the dataset, through the dataset's rules.
    int Oggetto(db::TQXDataSet &dati, const std::string &nome, int parent, int tipo, int posizione, Campi campi)
    {
        const int id = doc->AddTreeNode(nome, parent, tipo, posizione);
        if (!dati.Active()) dati.Open();
        dati.Append();
        campi.insert(campi.begin(), {"ID", id});
        Scrivi(dati, campi);
        return id;
    }
    void Modifica(db::TQXDataSet &dati, int id, const Campi &campi)
    {
        if (!dati.Active()) dati.Open();
        ASSERT_TRUE(dati.Locate("ID", id)) << id;
        dati.Edit();
        Scrivi(dati, campi);
    }
    void Generali(const Campi &campi)
    {
        doc->DatiGenerali.Edit();
        Scrivi(doc->DatiGenerali, campi);
    }

    void Costruisci(double dataApplicazione)
    {
        Generali({{"MetodoCalcolo", 0},
                  {"DataApplicazione", dataApplicazione},
                  {"Comune", "Milano"},
                  {"Provincia", "MI"},
                  {"Prov1", "MI"},
                  {"Prov2", "MI"},
                  {"Altitudine", 122.0},
                  {"Latitudine", 45.47},
                  {"ZonaGeo", 1},
                  {"Zona", "E"},
                  {"GradiGiorno", 2404},
                  {"TempEsterna", -5.0},
                  {"Classificazione", 0}});

        // The envelope components.
        const int pareti = NodoDiTipo(document::tree::kPareti), solai = NodoDiTipo(document::tree::kSolai);
        const int parete = Oggetto(doc->Strutture, "Parete esterna", pareti, 50, 1,
                                   {{"Tipologia", 0}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 0.3}});
        const int tetto = Oggetto(doc->Strutture, "Copertura", solai, 50, 1,
                                  {{"Tipologia", 6}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 0.25}});
        const int pavimento = Oggetto(doc->Strutture, "Pavimento su portico", solai, 50, 2,
                                      {{"Tipologia", 2}, {"Spessore", 30.0}, {"Dati_Produttore", true}, {"U", 0.32}});
        const int vetrata = Oggetto(doc->Vetrate, "Vetrocamera", NodoDiTipo(document::tree::kVetrate), 52, 1,
                                    {{"Tipologia", 0}, {"TipoVetrata", 1}, {"Dati_Produttore", true}, {"U", 1.1},
                                     {"Emissivita", 0.837}});
        const int finestra =
            Oggetto(doc->Finestre, "Finestra", NodoDiTipo(document::tree::kFinestre), 53, 1,
                    {{"Tipologia", 0},       {"AreaTotale", 2.25}, {"ID_Vetrata", vetrata}, {"Ag", 1.8},
                     {"Ug", 1.1},            {"Af", 0.45},         {"Uf", 1.8},             {"Larghezza", 1.5},
                     {"g", 0.6},             {"Dati_Produttore", true}, {"U0", 1.4}});

        // The new document's building, unit, zone and plant.
        subalterno = NodoDiTipo(document::tree::kSubalterno);
        zona = NodoDiTipo(document::tree::kZonaTermica);
        centrale = NodoDiTipo(document::tree::kCentraleTermica);
        Modifica(doc->Zone, zona, {{"Classificazione", 0}, {"Volume", 324.0}, {"Superficie", 320.0}});
        // The emission, control and distribution efficiencies of the zone's
        // systems, as the zone page gives them.
        Esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97 WHERE ParentID = ?", zona);
        Esegui("UPDATE Distribuzione SET RDis = 96 WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               zona);

        // One room with its walls, roof, floor and two windows on the south wall.
        locale = Oggetto(doc->Stanze, "Soggiorno", zona, document::tree::kStanzaRiscaldata, 1,
                         {{"ParentID", zona}, {"Area", 100.0}, {"Volume", 270.0}, {"Ti", 20.0}, {"Ricambi", 0.5}});
        const struct {
            const char *Nome;
            int Struttura, Esposizione;
            double Area;
        } superfici[] = {
            {"Parete sud", parete, 1, 27}, {"Parete est", parete, 7, 27},   {"Parete nord", parete, 5, 27},
            {"Parete ovest", parete, 3, 27}, {"Copertura", tetto, 0, 100}, {"Pavimento", pavimento, 0, 100},
        };
        int posizione = 1, sud = 0;
        for (const auto &s : superfici) {
            const int id = Oggetto(doc->Stanze_Strutture, s.Nome, locale, document::tree::kStanzaStruttura,
                                   posizione++,
                                   {{"ParentID", locale}, {"StructID", s.Struttura}, {"Esposizione", s.Esposizione},
                                    {"AreaLorda", s.Area}, {"Area", s.Area}, {"Colore", 2}});
            if (!sud) sud = id;
        }
        for (int i = 1; i <= 2; ++i)
            finestre.push_back(Oggetto(doc->Stanze_Strutture_Serramenti, "Finestra " + std::to_string(i), sud,
                                       document::tree::kFinestra, i,
                                       {{"ParentID", sud}, {"StructID", finestra}, {"Area", 2.25}}));

        // A gas boiler serving heating and hot water, named by the zone.
        if (!doc->Combustibili.Active()) doc->Combustibili.Open();
        doc->Combustibili.Append();
        Scrivi(doc->Combustibili, {{"Nome", "Gas naturale"}, {"Tipologia", 1}, {"Stato", 0}, {"PCI", 9.45},
                                   {"fp", 1.05}, {"fprinn", 0.0}, {"fem", 0.1969}});
        const int metano = Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        Oggetto(doc->GeneratoriTermici, "Caldaia", centrale, document::tree::kGeneratoreTermico, 1,
                {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", metano}, {"Potenza", 24.0},
                 {"PotenzaFocolare", 25.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2}, {"RProd", 95.0},
                 {"RTU100", 96.0}, {"RTU30", 104.0}});
        if (!doc->Zone_Centrali.Active()) doc->Zone_Centrali.Open();
        doc->Zone_Centrali.Append();
        Scrivi(doc->Zone_Centrali, {{"IDZona", zona}, {"IDCentrale", centrale}, {"Servizi", 3}, {"Posizione", 1}});

        // One certificate of the unit, before the calculation folder.
        const int calcolo = NodoDiTipo(document::tree::kCalcoloEdificio);
        const Variant radice = Valore("SELECT ParentID FROM Tree WHERE ID = ?", calcolo);
        certificazione = Oggetto(doc->Certificazioni, "Certificazione", radice.AsInteger(), 149, 99, {});
        if (!doc->Certificazioni_Subalterni.Active()) doc->Certificazioni_Subalterni.Open();
        doc->Certificazioni_Subalterni.Append();
        Scrivi(doc->Certificazioni_Subalterni,
               {{"CertificazioneID", certificazione}, {"SubalternoID", subalterno}, {"Posizione", 1}});
        // The new detail row put the certificate in edit, inside its own
        // transaction: post it, or the next move of the certificates'
        // cursor cancels the edit and takes the unit's row away with it.
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
    }

    // Solar collectors for hot water in the plant, ahead of the boiler in
    // the plant's order so that they cover the load first: 4 m2 of glazed
    // flat collectors facing south at 30 degrees, with their own yield model
    // and no solar tank. Answers the generator's ID.
    int SolareTermicoAcquaCalda()
    {
        return Oggetto(doc->GeneratoriTermici, "Collettori solari", centrale, document::tree::kGeneratoreTermico, 0,
                       {{"Tipologia", 7}, {"TipoSistema", 2}, {"Combustibile", 0}, {"MetodoCalcoloST", 0},
                        {"AreaCaptante", 4.0}, {"solOrientamento", 0.0}, {"solInclinazione", 30.0},
                        {"TipoCollettore", 1}, {"TipologiaSolare", 0}, {"WPn", 40.0}, {"TipoTubazioni", 0}});
    }

    // The plant's boiler made an electric air-water heat pump for heating
    // and hot water drawing outdoor air, its performance matrix written as the
    // heat-pump page writes it: the cells row by row in the order the source
    // temperatures were entered, then the sink temperatures ("tc"), then the
    // source temperatures ("tf"); the plant's heating network runs at the low
    // temperatures a heat pump asks for. The hottest source row makes hot water
    // poorly, so that the summer months take in more than they give.
    // Answers the generator's ID.
    static constexpr int kPompaRighe = 5;
    static constexpr double kPompaTf[kPompaRighe] = {-7, 12, 7, 2, 20};
    static constexpr double kPompaTc[3] = {35, 45, 55};
    static constexpr double kPompaP[kPompaRighe][3] = {
        {6.0, 5.6, 5.2}, {10.0, 9.5, 9.0}, {9.0, 8.5, 8.0}, {7.5, 7.0, 6.5}, {11.0, 10.5, 10.0}};
    static constexpr double kPompaCOP[kPompaRighe][3] = {
        {6.1, 3.9, 3.3}, {8.8, 5.9, 5.1}, {7.9, 5.3, 4.5}, {7.2, 4.6, 4.0}, {9.0, 0.6, 0.55}};
    int PompaDiCaloreAriaAcqua()
    {
        auto n = [](double v) {
            char b[32];
            std::snprintf(b, sizeof b, "%g", v);
            return std::string(b);
        };
        std::string dati = "<?xml version=\"1.0\" encoding=\"utf-8\"?><Document><data>";
        for (int i = 0; i < kPompaRighe; ++i) {
            dati += "<row>";
            for (int j = 0; j < 3; ++j)
                dati += "<col><P>" + n(kPompaP[i][j]) + "</P><COP>" + n(kPompaCOP[i][j]) + "</COP></col>";
            dati += "</row>";
        }
        dati += "</data><tc>";
        for (double t : kPompaTc) dati += "<item>" + n(t) + "</item>";
        dati += "</tc><tf>";
        for (double t : kPompaTf) dati += "<item>" + n(t) + "</item>";
        dati += "</tf></Document>";

        const int generatore = NodoDiTipo(document::tree::kGeneratoreTermico);
        Modifica(doc->GeneratoriTermici, generatore,
                 {{"Tipologia", 2}, {"TipoSistema", 3}, {"TipoPompa", 1}, {"Combustibile", 0}, {"Potenza", 8.0},
                  {"pdcTipoMacchina", 0}, {"pdcFunzionamento", 0}, {"pdcModalita", 0}, {"pdcTBivalente", -7.0},
                  {"pdcTCutoffMinh", -10.0}, {"pdcTCutoffMinw", -10.0}, {"pdcTOffh", 20.0},
                  {"pdcTipoSorgenteFredda", 0}, {"pdcFCmin", 0.5}, {"WPn", 20.0}, {"pdcDati", dati}});
        // Low-temperature heating: the plant's heating network at a fixed 35 / 30 degrees.
        Esegui("UPDATE Distribuzione SET Tf = 35, Tr = 30, MetodoCalcoloTemperatura = 2 "
               "WHERE IDCentrale = ? AND Servizio = 0",
               centrale);
        return generatore;
    }
};

} // namespace kelvo::editor::testing

// The Liguria certificate file ("Celeste2_dati"): one XML file per
// certification holding the building and plant model of the whole engine
// and the certification's results, so that the region can recompute it.
// The driver (folder, file names, one certification at a time), the shared
// state of one document (identifier counter and key dictionaries), the list
// helpers every section writer uses and the small code tables. The windows
// are reached through TExportCelesteUI, so the whole export runs without a
// display.
#pragma once

#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class IWaitCallback;
}
namespace kelvo::engine {
class IUNIEngine;
class IUNIZonaTermica;
class IUNICentraleTermica;
class IUNIDistribuzione;
class IUNISistemaRiscaldamento;
class IUNIGeneratore;
class TUNIZonaTermica;
class IUNISubalterno;
class IUNIPompaDiCalore;
class IUNICogeneratore;
class IUNIGeneratoreST;
class IUNIAccumulo;
class IUNICertificazione;
class IUNILocale;
class IUNILocaleStruttura;
class IUNILocaleStrutturaTerreno;
}
namespace kelvo::db {
class TDataSet;
}

namespace kelvo::certificates {

inline constexpr const char *kCelesteRadice = "Celeste2_dati";
inline constexpr const char *kCelesteVersione = "v1.0_rev001_20140731_083000";
inline constexpr const char *kCelesteCodiceSW = "KV7RT3NP2W";
inline constexpr const char *kCelesteSovrascrivi =
    "Nella cartella selezionata sono già presenti i file xml che devono essere esportati. Proseguendo con "
    "l'operazione i file già presenti verranno sovrascritti. Si desidera proseguire?";
inline constexpr const char *kCelesteEsportazioneRiuscita = "Esportazione avvenuta correttamente.";
inline constexpr const char *kCelesteCalcoloMancante = "Calcolo non ancora effettuato.";

// Key records of the dictionaries of one document. Floating fields compare
// by the text the file writes for them (15 significant digits), so a value
// computed along two paths finds its own entry.
struct TDictionaryKeyStrutture {
    int ID = 0, Colore = 0, TipoTerreno = 0;
    static TDictionaryKeyStrutture Create(int ID, int Colore, int TipoTerreno) { return {ID, Colore, TipoTerreno}; }
    auto Tie() const { return std::tie(ID, Colore, TipoTerreno); }
    bool operator<(const TDictionaryKeyStrutture &o) const { return Tie() < o.Tie(); }
};
struct TDictionaryKeyFinestre {
    int ID = 0;
    std::string Fo, Ff, Ff1, ProfonditaFo, ProfonditaFf, ProfonditaFf1, Fc;
    int Colore = 0, TipoTerreno = 0;
    static TDictionaryKeyFinestre Create(int ID, double Fo, double Ff, double Ff1, double ProfonditaFo,
                                         double ProfonditaFf, double ProfonditaFf1, double Fc, int Colore,
                                         int TipoTerreno);
    auto Tie() const { return std::tie(ID, Fo, Ff, Ff1, ProfonditaFo, ProfonditaFf, ProfonditaFf1, Fc, Colore, TipoTerreno); }
    bool operator<(const TDictionaryKeyFinestre &o) const { return Tie() < o.Tie(); }
};
struct TDictionaryKeyPorte {
    int ID = 0, Colore = 0;
    std::string Area1;
    static TDictionaryKeyPorte Create(int ID, int Colore, double Area1);
    auto Tie() const { return std::tie(ID, Colore, Area1); }
    bool operator<(const TDictionaryKeyPorte &o) const { return Tie() < o.Tie(); }
};
struct TDictionaryKeyImpianti {
    int ID = 0;
    uint8_t Circuito = 0;  // 0 heating, 1 hot water, 2 air handling
    static TDictionaryKeyImpianti Create(int ID, uint8_t Circuito) { return {ID, Circuito}; }
    auto Tie() const { return std::tie(ID, Circuito); }
    bool operator<(const TDictionaryKeyImpianti &o) const { return Tie() < o.Tie(); }
};
struct TDictionaryKeyTubiFoglia {
    int ID = 0, IDDistribuzione = 0;  // 0 for a primary distribution
    uint8_t Direzione = 0;
    static TDictionaryKeyTubiFoglia Create(int ID, int IDDistribuzione, uint8_t Direzione)
    {
        return {ID, IDDistribuzione, Direzione};
    }
    auto Tie() const { return std::tie(ID, IDDistribuzione, Direzione); }
    bool operator<(const TDictionaryKeyTubiFoglia &o) const { return Tie() < o.Tie(); }
};
// A zone-level circuit: a zone linked to two plants has one of each.
struct TDictionaryKeyCircuitiZona {
    int IDZona = 0, IDCentrale = 0;
    uint8_t Circuito = 0;
    auto Tie() const { return std::tie(IDZona, IDCentrale, Circuito); }
    bool operator<(const TDictionaryKeyCircuitiZona &o) const { return Tie() < o.Tie(); }
};
struct TDictionaryKeyParetiFittizie {
    std::string SpessorePareti;
    static TDictionaryKeyParetiFittizie Create(double SpessorePareti);
    bool operator<(const TDictionaryKeyParetiFittizie &o) const { return SpessorePareti < o.SpessorePareti; }
};

// The windows of the export. Every member may stay empty in a test: then
// the folder is refused, questions answer No, messages are dropped and the
// jobs run on the calling thread.
struct TExportCelesteUI {
    // The folder dialog with its check box "Esporta strutture non disperdenti";
    // false when the user does not confirm.
    std::function<bool(std::string &Folder, bool &ExportNonDispersing)> SelectFolder;
    // A warning question with Yes and No: true for Yes.
    std::function<bool(const std::string &Question)> Confirm;
    std::function<void(const std::string &Message)> Inform;
    // The wait dialog: runs Job on the main thread behind it.
    std::function<void(const std::string &Messages, bool ShowProgressBar,
                       const std::function<void(framework::IWaitCallback *)> &Job)>
        RunWait;
    // One step in a worker thread while the main thread pumps messages;
    // exceptions come back on the caller's thread.
    std::function<void(const std::function<void()> &Step)> RunInWaitThread;
};

// The file name of a certification's tree name: the characters a file name
// cannot hold replaced by "_", then ".xml".
std::string CelesteNomeFile(const std::string &NomeAlbero);
// The file names of one run, in order: equal names get " [1]", " [2]" ... as
// the tree names them.
std::vector<std::string> CelesteNomiFile(const std::vector<std::string> &NomiAlbero);

// Code tables of the file.
double GetOverhangDistance(double Angle, double Depth);
std::string EsposizioneName(int Code);
double EsposizioneAzimuth(int Code);
// The first class whose limit exceeds Value; the last class when none does.
int ClassIndex(const std::vector<double> &Limits, double Value);
// Letters by index 1 "A+" .. 8 "G".
void ClassLetter(const std::vector<double> &Scale, int FirstLetter, std::string &Letter, double Factor, double Value);
extern const std::vector<double> kCelesteScalaInvolucro;  // first letter 1 (A+)
extern const std::vector<double> kCelesteScalaImpianto;   // first letter 2 (A)
// "anno_costruzione" of a construction year; "tipologia_costruttiva" (0: none of the list).
int CelesteClasseAnnoCostruzione(int Anno);
int CelesteTipologiaCostruttiva(const std::string &Testo);
// "dd-mm-yyyy" and the expiry ten years later (29 February gives 28 February).
std::string CelesteData(double Data);
std::string CelesteScadenza(double Data);

// The value a list item's child holds equals Value (integer, float by its
// written text, Boolean, text); any other kind never equals.
bool ValueEquals(const IXMLNodePtr &Node, const Variant &Value);
bool MatchValues(const IXMLNodePtr &Node, const std::vector<std::string> &Names, const std::vector<Variant> &Values);
void FindItem(const IXMLNodePtr &List, const std::vector<std::string> &Names, const std::vector<Variant> &Values,
              IXMLNodePtr &Item);
// The item ("ID" ≥ 0, else the list's child count after the append) with "ID" and "descrizione".
void AddListItem(const IXMLNodePtr &List, const std::string &ElementName, IXMLNodePtr &Item, int ID,
                 const std::string &Descrizione);
void FindOrAddItem(const IXMLNodePtr &List, const std::vector<std::string> &Names, const std::vector<Variant> &Values,
                   IXMLNodePtr &Item, int ID, const std::string &Descrizione, const std::string &ElementName);
// A value written by its kind (integer, float, Boolean, text).
void SetCelesteValue(const IXMLNodePtr &Node, const Variant &Value);

// Zone and plant code tables.
// "tipo_terminali" of an emitter kind at a room height; 0 when the kind has none.
int CelesteTipoTerminali(int EmissioneTerminali, bool PareteNonIsolata, bool PareteRiflettente, double Altezza);
// "temperatura_portata_rete": appended to Node unless the control has no code.
void SetFlowTemperatureCode(const IXMLNodePtr &Node, int RegolazioneTemperatura, int RegolazioneTipo);
// "destinazione_uso" of an engine building category.
int CelesteDestinazioneUso(int Classe);
// Values rounded half away from zero to at most Decimali decimals, each followed by a blank.
std::string CelesteNumeri(const std::vector<double> &Valori, int Decimali);
// The fuel "tipo" of a document fuel kind; -1 when the format has no code.
int CelesteTipoCombustibile(int Tipologia);

class TExportCeleste {
public:
    document::TDocument *Document = nullptr;
    IXMLNodePtr Attestato;
    bool ExportNonDispersing = false;
    int LastID = 0;

    // The dictionaries of the document being built.
    std::map<TDictionaryKeyStrutture, int> DizionarioStrutture;
    std::map<TDictionaryKeyFinestre, int> DizionarioFinestre;
    std::map<TDictionaryKeyPorte, int> DizionarioPorte;
    std::map<TDictionaryKeyImpianti, int> DizionarioImpianti;
    std::map<TDictionaryKeyTubiFoglia, int> DizionarioTubiFoglia;
    std::map<TDictionaryKeyParetiFittizie, int> DizionarioParetiFittizie;
    std::map<TDictionaryKeyCircuitiZona, int> DizionarioCircuitiZona;

    TExportCelesteUI UI;

    virtual ~TExportCeleste() = default;

    // The whole export of the document's certifications.
    void Execute(document::TDocument &ADocument);
    // One certification's document; the caller owns it. The engine must hold it.
    std::unique_ptr<TXMLDocument> BuildDocument(const std::shared_ptr<engine::IUNICertificazione> &Certificazione);

    std::string GetTreeName(int ID, const std::string &TableName = "Tree") const;

    // Envelope catalogue and surfaces.
    void WriteEnvelopeCatalogue();
    void AddOpaqueStructure(db::TDataSet &Row, int ID);
    void AddThermalBridge(db::TDataSet &Row);
    // Everything of one room's surfaces; the zone writer calls it for each room it writes.
    void WriteRoomSurfaces(const engine::IUNILocale &Room);
    void AddExchangingSurface(const std::string &Descrizione, int ID, int Tipo,
                              const engine::IUNILocaleStrutturaTerreno *Ground, double Area, int IDStruttura,
                              const IXMLNodePtr &Exposure, const engine::IUNILocale *Adjacent,
                              const engine::IUNILocale &Room);

    // Zones, rooms, plants.
    void WriteZone(const engine::TUNIZonaTermica &Zone);
    double GetTerminalPower(int PlantID);
    int WriteDistributionNetwork(int ParentID, int OwnerID, bool BySystem, bool Terminal, int DistributionID,
                                 int ServedZoneID, uint8_t FlowDirection, int PlantID, bool Primary, uint8_t Fluid,
                                 uint8_t Service);
    int AddSecondaryCircuit(const IXMLNodePtr &List, const engine::IUNICentraleTermica &Plant,
                            const engine::IUNIDistribuzione *Distribution, double EmissionEfficiency,
                            const engine::IUNISistemaRiscaldamento *System, uint8_t Kind);
    void AddPump(const IXMLNodePtr &List, const engine::IUNIGeneratore &Generator, IXMLNodePtr &Item);
    int AddSchemeComponent(int Kind, int IDParent, int IDChild, int IDCentrale);
    int AddPlantZoneConnection(const std::string &Descrizione, int Tipo, int IDImpianto, int IDUta, int IDZona);
    // One plant link of a zone: the plant, its distribution and the zone's connections.
    void WritePlantLink(const engine::TUNIZonaTermica &Zone, int LinkIndex);
    // The plant item with its photovoltaic plant and its own circuits and networks.
    void WritePlantItem(const engine::IUNICentraleTermica &Plant, const engine::TUNIZonaTermica &Zone, bool Heating,
                        bool HotWater);
    // The plant-level circuit of a plant and kind, 0 when none; a network's leaf, -1 when none.
    int FindCircuit(int ID, uint8_t Kind) const;
    int FindLeaf(int Circuit, int Distribution, uint8_t Direction) const;
    // A plant's generators, solar plants and storage, once per document.
    void WritePlantEquipment(const engine::IUNICentraleTermica &Plant, const engine::TUNIZonaTermica &Zone,
                             int LinkIndex);

    // The fuel item of a generator (found or added); its ID.
    int WriteFuel(const engine::IUNIGeneratore &Generator);
    void WriteHeatPump(const engine::IUNIPompaDiCalore &Pump, const IXMLNodePtr &Generatore, db::TDataSet &GT,
                       int IDCombustibile);
    void WriteCogenerator(const engine::IUNICogeneratore &Generator, const IXMLNodePtr &Generatore, int IDCombustibile);
    void WriteSolarPlant(const engine::IUNIGeneratoreST &Solar, const engine::IUNICentraleTermica &Plant,
                         const engine::IUNIAccumulo *Tank);
    void WriteStorageTank(const engine::IUNIAccumulo &Tank, const engine::IUNICentraleTermica &Plant);

    // The list element of "attestato" by name (created when missing).
    IXMLNodePtr Lista(const std::string &Name) const { return Attestato->GetChild(Name); }
    // Adds Value to the float child of "risultati".
    void AddToRisultato(const std::string &Name, double Value);

protected:
    // Units, recommendations, zones and the plants serving them, after the
    // envelope catalogue; their writers add their list items here.
    virtual void WriteUnitsAndZones();
    void WriteDatiGenerali(const IXMLNodePtr &Attestato, int CertificationID);
    void WriteRisultati(const IXMLNodePtr &Risultati, int CertificationID);
    void CompleteRisultati(const IXMLNodePtr &Risultati);
    IXMLNodePtr WallExposure(const engine::IUNILocaleStruttura &S);
    IXMLNodePtr GroundExposure(const engine::IUNILocaleStruttura &S);

    std::shared_ptr<engine::IUNIEngine> FEngine;
    std::shared_ptr<engine::IUNICertificazione> FCertificazione;
    std::unique_ptr<TXMLDocument> FInterventi;
    // Running sums of the zone gains, filled by the zone writers.
    double FApportiInterniInvernali = 0, FApportiInterniEstivi = 0, FApportiSolariInvernali = 0,
           FApportiSolariEstivi = 0;
    // A link to a plant with an ID that gives heating or hot water.
    static bool IsPlantLinkWritten(const engine::TUNIZonaTermica &Zone, int LinkIndex);
    std::vector<std::shared_ptr<engine::TUNIZonaTermica>> UnitZones(const engine::IUNISubalterno &Unit) const;
    // Plant ID: the zone and link index of the last link of the walk that reaches it.
    std::map<int, std::pair<int, int>> FUltimoLinkCentrale;
    // Plant ID: the ID of the air-handling unit item made for it.
    std::map<int, int> FUtaCentrale;
    // The exchanger power of the plant whose generators are being written.
    double FPotenzaScambiatore = 0;
    // The engine certification of every record, as the export walks them.
    std::vector<int> CertificationIDs() const;
};

}  // namespace kelvo::certificates

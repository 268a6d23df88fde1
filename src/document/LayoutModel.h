#pragma once
// The floor-plan layout model as the project document sees it: the floors,
// the room parts on each floor with their wall segments and the roofs over
// them, the items lying on the walls, the slabs between rooms, and the
// storage of the model in the document. The rooms of a layout-driven
// project are rebuilt from exactly these answers; the geometry behind them
// (polygons, outlines, roof planes) belongs to the layout itself.
//
// Identifiers are those of the project database: a structure, window, door
// or bridge type is the ID of its project-tree node; a zone is the ID of its
// Zone row, 0 meaning none.

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::layout {

class TKelvoFloor;
class TKelvoRoom;
class TKelvoWallBase;
class TKelvoRoof;

struct TKelvoPoint {
    double X = 0, Y = 0;
};

// --- items on a wall segment

struct TKelvoWindow {
    int ID_Struttura = 0;  // the window type (Finestre)
    double Fh = 0, Fo = 0, Ff = 0, Ff1 = 0, Fc = 0;
    double DistanzaFo = 0, DistanzaFf = 0, ProfonditaFo = 0, ProfonditaFf = 0, ProfonditaFf1 = 0;
    int CollocazioneSchermo = 0, Tendaggi = 0;
    bool FronteStrada = false;
    int TipoSchermoSolare = 0, PosizioneSchermoSolare = 0, TrasparenzaSchermoSolare = 0, ColoreSchermoSolare = 0;
    int TipoTendaggio = 0;
};

struct TKelvoDoor {
    int ID_Struttura = 0;  // the door type (Finestre)
    double Larghezza = 0, Altezza = 0;  // m
    int Colore = 0;
};

struct TKelvoPonteTermico {
    int ID_Ponte = 0;  // the bridge type (PontiTermici)
    double Lunghezza = 0, Lf = 0;
};

using TKelvoWallItem = std::variant<TKelvoWindow, TKelvoDoor, TKelvoPonteTermico>;

// --- walls

// One side of a room part's outline.
struct TKelvoWallSegment {
    TKelvoPoint P1, P2;
    double Lunghezza = 0;  // m
    // Direction the segment faces, radians, in the convention of
    // framework::GetOrientationOfAngle.
    double Angolo = 0;
    double AreaNetta = 0, AreaLorda = 0;  // m², with net and with gross measures
    // The room part on the other side; nullptr when the segment faces none.
    const TKelvoRoom *LocaleAdiacente = nullptr;
    const TKelvoWallBase *Parete = nullptr;
};

struct TKelvoWallProperties {
    int ID_Struttura = 0;
    int Tipologia = 0;  // the structure's kind, as Strutture.Tipologia
    int Colore = 0;
    double Fh = 0, Fo = 0, Ff = 0, Ff1 = 0;
    double DistanzaFo = 0, DistanzaFf = 0, ProfonditaFo = 0, ProfonditaFf = 0, ProfonditaFf1 = 0;
    double PercUnderground = 0;  // % of the wall below ground
    double z = 0;                // depth below ground, m
    int IDZonaAdiacente = 0;     // 0 when none
    bool ZonaAdiacenteRiscaldata = false;
    std::string Facciata;
};

class TKelvoWallBase {
public:
    virtual ~TKelvoWallBase() = default;
    virtual const TKelvoWallProperties &Properties() const = 0;
    // The segment lies on the wall's outline (not on a side shared with a room).
    virtual bool IsOnOutline(const TKelvoWallSegment &segment) const = 0;
    // The windows, doors and bridges lying on the segment, in order.
    virtual std::vector<TKelvoWallItem> GetItems(const TKelvoWallSegment &segment) const = 0;
};

// --- roofs

class TKelvoRoof {
public:
    virtual ~TKelvoRoof() = default;
    virtual int ID_Struttura() const = 0;
    virtual int Colore() const = 0;
    virtual int TipoTetto() const = 0;
    virtual double Riflettanza() const = 0;
    // Vertical component of the roof plane's unit normal (1 for a flat roof).
    virtual double NormaleZ() const = 0;
    virtual int GetRoofWindowCount() const = 0;
    // The window type of a roof window.
    virtual int GetRoofWindowType(int index) const = 0;
    // The roof window lies over the room part.
    virtual bool RoofWindowOver(int index, const TKelvoRoom &part) const = 0;
};

// A roof over one room part, with the areas it covers there.
struct TKelvoRoofOverPart {
    const TKelvoRoof *Tetto = nullptr;
    double AreaNetta = 0, AreaLorda = 0;  // m²
};

// --- rooms

// The values a room hands to the rooms table.
struct TKelvoRoomData {
    double Ricambi = 0;
    int ClasseVapore = 0;
    int DestinazioneUso = 0;
    double Ti = 0;
    double Pill = 0;
    double IlluminamentoMantenuto = 0;
    double AltezzaPianoLavoro = 0;
    bool ControlloMantenimento = false;
    double FattoreAssenza = 0;
    int ControlloOttimizzazione = 0;
    int ControlloPresenza = 0;
    int Piano = 0;
    double QuotaPiano = 0;
    double AltezzaPiano = 0;
    bool UsaDatiZona = false;
    double CaricoSensibilePersone = 0, CaricoLatentePersone = 0;
    int NumPersone = 0;
    double CaricoSensibileApparecchiature = 0, CaricoLatenteApparecchiature = 0;
    int NumLampade = 0;
    double PotenzaLampada = 0;
    double CaricoMotori = 0;
    int NumApparecchiature = 0;
};

// The ground data of a room's floor.
struct TKelvoGroundData {
    int TipoTerreno = 0, TipoIsolamento = 0;
    double PerimetroPavimento = 0, SpessorePareti = 0, D = 0, dis = 0, Lambdais = 0, Uw = 0, Epsilon = 0, Ug = 0;
};

// A room part: a room on one floor. A room spanning floors is a chain of
// parts led by its main part; name, zone, heated flag and data are read
// from the main part.
class TKelvoRoom {
public:
    virtual ~TKelvoRoom() = default;
    virtual std::string Nome() const = 0;
    virtual int ID_Zona() const = 0;  // 0 when none
    // The zone the room belonged to until the layout found it no longer
    // exists (the room then has no zone); 0 otherwise.
    virtual int ID_ZonaEliminata() const = 0;
    virtual bool Riscaldata() const = 0;
    virtual const TKelvoRoomData &Dati() const = 0;
    virtual const TKelvoGroundData &DatiTerreno() const = 0;
    // The room's design temperature (°C), kept on the main part.
    virtual void SetTi(double Ti) = 0;

    // The main part of the room (the part itself for a main part).
    virtual const TKelvoRoom &MainPart() const = 0;
    bool IsMainPart() const { return &MainPart() == this; }
    // The next part of the chain; nullptr after the last.
    virtual TKelvoRoom *NextPart() const = 0;
    virtual const TKelvoFloor &Floor() const = 0;

    // Floor area of this part, m².
    virtual double GetArea() const = 0;
    // The area of the net (or gross) floor polygon, over all parts of the
    // room, where the roof above is higher than the level (m above zero).
    virtual double GetAreaAboveHeight(bool net, double level) const = 0;
    virtual double GetPerimetro() const = 0;
    // Volume of this part, m³.
    virtual double GetVolume() const = 0;

    // Rebuilds the wall segments from the current drawing.
    virtual void UpdateWallList() = 0;
    virtual int GetWallSegmentCount() const = 0;
    virtual TKelvoWallSegment GetWallSegment(int index) const = 0;

    // Rebuilds the list of roofs over this part.
    virtual void UpdateRoofs() = 0;
    virtual int GetRoofCount() const = 0;
    virtual TKelvoRoofOverPart GetRoof(int index) const = 0;
};

// --- floors and slabs

class TKelvoFloor {
public:
    virtual ~TKelvoFloor() = default;
    virtual int Index() const = 0;       // 0 for the first floor
    virtual double Quota() const = 0;    // level, m
    virtual int GetRoomCount() const = 0;
    virtual TKelvoRoom &GetRoom(int index) const = 0;
};

// A slab between two room parts (or a room part and the outside).
struct TKelvoSolaio {
    int ID_Struttura = 0;
    int Tipologia = 0;
    const TKelvoRoom *Locale1 = nullptr, *Locale2 = nullptr;  // either may be missing
    int IDZonaAdiacente = 0;  // 0 when none
    bool ZonaAdiacenteRiscaldata = false;
    double AreaNetta = 0, AreaLorda = 0;
    int Colore = 0;
};

// --- the model

class TKelvoManager {
public:
    virtual ~TKelvoManager() = default;
    virtual int GetFloorCount() const = 0;
    virtual TKelvoFloor &GetFloor(int index) const = 0;
    virtual double LivelloTerreno() const = 0;  // ground level, m
    virtual int GetSolaiCount() const = 0;
    virtual TKelvoSolaio GetSolaio(int index) const = 0;
    // Over every room part whose room belongs to the zone: the dispersing
    // surface (m²) and the gross volume (m³).
    virtual void GetZoneTotals(int zoneID, double &area, double &volume) const = 0;
    // Empties the model.
    virtual void Clear() = 0;
};

// --- the storage in the document

// The layout of a document, kept as layout XML in the blob Data of the one
// row of Disegno_DatiGenerali.
class TKelvoLayoutStorage {
public:
    virtual ~TKelvoLayoutStorage() = default;
    virtual TKelvoManager &Manager() = 0;
    // Reads the model from the stored layout.
    virtual void Load() = 0;
    // Puts the row in edit, writes the model's layout XML and posts; a failing
    // post cancels the edit and passes on. An empty model stores an empty
    // layout. Refused with an EWarning while the stored layout could not be
    // read, until the model is cleared.
    virtual void Save() = 0;
    // Replaces the model with the layout XML of the stream.
    virtual void LoadFromStream(std::istream &stream) = 0;
};

// How a document gets its layout storage: the layout subsystem registers a
// factory at start-up that builds one over the document (its
// Disegno_DatiGenerali row, its project tables and settings).
using TLayoutStorageFactory = std::function<std::unique_ptr<TKelvoLayoutStorage>(document::TDocument &doc)>;

inline TLayoutStorageFactory &LayoutStorageFactoryRef()
{
    static TLayoutStorageFactory factory;
    return factory;
}
// Answers the previous factory (an empty one clears it).
inline TLayoutStorageFactory SetLayoutStorageFactory(TLayoutStorageFactory factory)
{
    TLayoutStorageFactory previous = std::move(LayoutStorageFactoryRef());
    LayoutStorageFactoryRef() = std::move(factory);
    return previous;
}

} // namespace kelvo::layout

#pragma once
// The layout XML: the one stored form of a floor plan. Geometry and the
// layout-only values are stored; what lives in the project tables
// (typologies, thicknesses, window sizes, zone data) is looked up again on
// every read, so that a layout follows the current project data.

#include "layout/KelvoManager.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::layout::model {

// The project tables as the layout reader asks them.
class IKelvoProjectData {
public:
    virtual ~IKelvoProjectData() = default;
    struct TStruttura {
        int Tipologia = 0;
        double SpessoreCm = 0;  // Strutture.Spessore, centimetres
    };
    struct TFinestra {
        int Tipologia = 0;
        double Larghezza = 0, AreaTotale = 0;  // m, m²
        int ID_StrutturaSottofinestra = 0;
    };
    struct TZona {
        std::string Nome;
        bool HasParent = false, Riscaldata = false;
        int Tipo = 0;
    };
    virtual std::optional<TStruttura> Struttura(int id) const = 0;
    virtual std::optional<TFinestra> Finestra(int id) const = 0;
    virtual bool PonteTermicoExists(int id) const = 0;
    virtual std::optional<TZona> Zona(int id) const = 0;
};

// The thickness used for every layout object of the structure, m: its
// Spessore in metres, at least 0.03 (also for a structure that no longer exists).
double GetStructureThickness(const IKelvoProjectData &data, int id);

// What a read could not take over as stored.
struct TLayoutLoadReport {
    // The stored text is not a layout (not well-formed XML): the model holds
    // the default floor and the stored text must not be replaced by it.
    bool Malformed = false;
    std::string Problem;
    // Objects whose structure no longer exists: kept with typology 0.
    std::vector<std::string> Kept;
    // Objects dropped because their record no longer exists.
    std::vector<std::string> Dropped;
    // Rooms whose zone no longer exists: they are left without zone (and
    // remember the lost one, TKelvoRoom::ID_ZonaEliminata).
    std::vector<std::string> Unlinked;
};
// Adds the report line of a room that lost its zone, once (the parts of a room
// on several floors make one line).
void ReportUnlinkedRoom(std::vector<std::string> &lines, const TKelvoRoom &room, int zone);

extern const char *const DefaultFloorName;  // "Piano terra"
void AddDefaultFloor(TKelvoManager &m);

// Writes the model; rooms without ID get the next free one and keep it.
std::string SaveLayoutXML(TKelvoManager &m);
// Replaces the whole model by the stored text; an empty text is a new
// layout (one default floor).
TLayoutLoadReport LoadLayoutXML(TKelvoManager &m, const std::string &text, const IKelvoProjectData &data);

// Decimal forms of the layout XML: shortest form of at most 15 significant
// digits, "." separator; a text that is not a number reads 0.
std::string FormatLayoutDecimal(double v);
double ParseLayoutDecimal(const std::string &text);

} // namespace kelvo::layout::model

namespace kelvo::layout::model {

// Brings the layout's copies of project data (typologies, thicknesses,
// window sizes, zones) up to date, in one update bracket. Objects whose
// structure no longer exists stay, with typology 0 and the minimum thickness.
// Answers the report lines of the rooms it leaves without zone because
// their zone no longer exists.
std::vector<std::string> UpdateFromProject(TKelvoManager &m, const IKelvoProjectData &data);
// A copy of the floor right above it, with walls, round walls, their items
// and rooms; with linkRooms each copied room stands on its source room.
TKelvoFloor *CopyFloor(TKelvoManager &m, TKelvoFloor *floor, bool linkRooms, const IKelvoProjectData &data);

} // namespace kelvo::layout::model

#pragma once
// The rules of the layout editor's room page and of its dialogs that need no
// display: the field path of a data-check message, the zone assignment with
// its renaming, the CENED room types a zone allows, the groups the page
// shows, the ground button, the rows of the room slabs dialog, the layout of
// the ground dialog and the room's ground and summer-load records.

#include "lib/util/Variant.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::layout {

namespace model {
class TKelvoManager;
class TKelvoRoom;
struct TSolaio;
}

// ---- Room page ------------------------------------------------------------------

// A field path split at its first full stop: "Estivo.edNumeroPersone" gives
// "Estivo" and "edNumeroPersone"; a path without full stop is all prefix.
struct TFieldPath {
    std::string Prefix, Rest;
};
TFieldPath SplitFieldPath(const std::string &path);

// The "Zona" property of a room: zone ID, zone name, whether the zone
// belongs to a dwelling unit, heated, and whether its Tipo is 3.
Variant MakeZonaProperty(int id, const std::string &nome, bool calcolata, bool riscaldata, int tipo);
// "Zona" given and its third element (the zone belongs to a unit) true.
bool ZonaIsCalcolata(const Variant &zona);

// After a zone was chosen: every room, in order, gets a name unique among
// the rooms of its zone (the first of two equal names becomes "<name> 1").
void MakeRoomNamesUniqueInZone(const std::vector<model::TKelvoRoom *> &rooms);

// The CENED room type a room keeps or gets when its zone allows the types
// listed: its own when allowed, the only one when the list has one, else 0.
int CenedRoomType(int current, const std::vector<int> &allowed);
// Applies CenedRoomType to every room; true when any room changed.
bool UpdateCenedRoomTypes(const std::vector<model::TKelvoRoom *> &rooms, const std::vector<int> &allowed);

// The groups of the room page for the merged "Zona".
struct TRoomPageVisibility {
    bool Temperatura = false, Ricambi = false, CENED = false;
    bool EstivoVisible = false, EstivoEnabled = false;
    bool Illuminazione = false;
};
TRoomPageVisibility RoomPageVisibility(const Variant &zona, bool lombardia, bool summerMethod, bool lightingRequired);

// The typology of a project structure; none when the project has no such
// structure.
using TStructureTypology = std::function<std::optional<int>(int structureID)>;
// The room stands on the ground or the outside: one slab has it above,
// nothing below, and a structure that is missing or an external floor.
bool RoomHasGroundSlab(const model::TKelvoManager &manager, const model::TKelvoRoom &room,
                       const TStructureTypology &typology);

// The thirteen summer-load values of a room, in the order of the dialog.
extern const std::array<const char *, 13> kRoomSummerFields;

// ---- Room slabs dialog --------------------------------------------------------------

// A slab of typology 2 (external floor) or 6 (external ceiling).
bool IsExternalSlab(int tipologia);

// One row of the dialog: the slabs over the room (the room is the lower
// one) or under it (the room is the upper one).
enum class TSlabSide { Above, Below };
struct TSlabRow {
    model::TSolaio *Slab = nullptr;
    const model::TKelvoRoom *Other = nullptr;  // the room on the other side
    double Area = 0;                           // m², gross or net as the document measures
    Variant Struttura = Variant::Null();       // structure ID
    Variant Colore = Variant::Null();          // 1 "Chiaro", 2 "Medio", 3 "Scuro"
    Variant Tipologia = Variant::Null();       // empty for 0
    Variant Spessore = Variant::Null();        // m, empty for 0
    Variant ZonaAdiacente = Variant::Null();   // only without other room and not external
    Variant ZonaAdiacenteRiscaldata = Variant::Null();
};
// The rows of one side, in the order of the manager's slab records.
std::vector<TSlabRow> LoadSlabRows(const model::TKelvoManager &manager, const model::TKelvoRoom &room, TSlabSide side);

// A structure chosen: a missing one empties typology and thickness.
void SetSlabRowStructure(TSlabRow &row, const Variant &id, std::optional<int> tipologia, double spessore);
// A zone chosen on a row.
void SetSlabRowZone(TSlabRow &row, const Variant &id, bool riscaldata);

int SlabRowTipologia(const TSlabRow &row);
// "Locale adiacente": the other room's name; without one "<Edificio
// adiacente>", or for an external floor "<Esterno>", or under the room
// "<Terreno>" when the project uses the ground level and the slab's
// thickness over the ground level reaches the room's floor level.
std::string SlabAdjacentText(const TSlabRow &row, TSlabSide side, const model::TKelvoRoom &room,
                             const model::TKelvoManager &manager);
// The colour of the outer surface is chosen only for an external slab.
bool SlabColourEditable(const TSlabRow &row);
// The zone on the other side is chosen only without a room there and for a
// slab that is not external.
bool SlabZoneEditable(const TSlabRow &row);
// Under a room with nothing below, the list of floors (typologies 2, 3, 4,
// 5); otherwise the internal slabs (3, 4, 5).
bool SlabOffersFloors(const TSlabRow &row, TSlabSide side);

// Writes structure, typology, thickness and colour into each slab record,
// and the adjacent zone where SlabZoneEditable.
void ApplySlabRows(const std::vector<TSlabRow> &rows);

// ---- Room ground data dialog -----------------------------------------------------------

// A room's exchange with the ground, as the dialog edits it.
struct TGroundData {
    int TipoTerreno = 1, TipoIsolamento = 0;
    double PerimetroPavimento = 0, SpessorePareti = 0, D = 0, dis = 0, Lambdais = 0, Uw = 0, Epsilon = 0, Ug = 0;
    bool operator==(const TGroundData &) const = default;
};
TGroundData GetGroundData(const model::TKelvoRoom &room);
void SetGroundData(model::TKelvoRoom &room, const TGroundData &data);

// What the dialog shows: the page of the ground type (-1 for none), the
// page control (with the analytic method), the perimeter panel (a page
// shown with the analytic method) and the edge-insulation panel.
struct TGroundLayout {
    int Page = -1;
    bool PageControl = false, Perimetro = false, Isolamento = false;
};
TGroundLayout GroundDialogLayout(int tipoTerreno, int tipoIsolamento, bool analytic);

// The largest transmittance the floor on the ground may have, W/m²K.
inline constexpr double kMaxUg = 4.762;

} // namespace kelvo::layout

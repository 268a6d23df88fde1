#pragma once
// Printing and exporting the floor plans: the floor-plan shapes prepared for
// the output (backgrounds, fills, the rooms' dispersed power) and restored
// afterwards, the floors to print, and one picture per printed floor.
//
// In the layout editor's CAD document the floors are the layers from index
// 1 on; layer 0 is the default layer (the compass).

#include "cad/CADMath.h"
#include "lib/util/Variant.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::cad {
class TCADDocument;
class TCADShape;
}

namespace kelvo::layout {

// What the print asks of a floor-plan shape; shapes without it print as
// they are.
class IKelvoPrintShape {
public:
    enum TRole { prOther, prBackground, prOutlineManager, prRoom, prRoof };
    virtual ~IKelvoPrintShape() = default;
    virtual TRole PrintRole() const = 0;
    // The shape's fill switch.
    virtual void SetFillObjects(bool) {}
    // A room's zone (0 when none) and name, and the power it shows (W; -1 shows none).
    virtual int PrintZoneID() const { return 0; }
    virtual std::string PrintRoomName() const { return {}; }
    virtual void SetPotenzaDispersa(double) {}
};

struct TLayoutPrintOptions {
    bool Sfondo = true;             // backgrounds
    bool PianiVuoti = false;        // empty floors
    bool Tutti = false;             // every floor, else the current one
    bool FillObjects = true;        // filled shapes
    bool PotenzaDispersa = false;   // the rooms show their dispersed power
};

// The dispersed power (W) of the room of that zone and name; none when the
// zone has no parent or the room is not found.
using TRoomPowerLookup = std::function<std::optional<double>(int zoneID, const std::string &roomName)>;

IKelvoPrintShape *PrintShapeOf(cad::TCADShape *shape);
void PrepareLayoutShapes(cad::TCADDocument &document, const TLayoutPrintOptions &options,
                         const TRoomPowerLookup &power);
// Backgrounds shown, fills on, no power shown. Roofs print as outlines, so
// that the rooms, walls and openings under them read.
void RestoreLayoutShapes(cad::TCADDocument &document);

// Every top-level shape of the layer is a background or the outline manager.
bool IsFloorLayerEmpty(cad::TCADDocument &document, int layer);
// The union of the boxes of the layer's shapes (backgrounds only with
// Background); the zero box when none.
cad::TBox FloorLayerRange(cad::TCADDocument &document, int layer, bool background);

// A printed floor: its picture (PNG) and its name (the layer's).
struct TLayoutPicture {
    Bytes Picture;
    std::string Floor;
};

// One PNG picture (280 x 200 mm) per printed floor, in layer order. The
// current layer and the document's range are restored in every case.
std::vector<TLayoutPicture> BuildLayoutPictures(cad::TCADDocument &document, bool allFloors, bool emptyFloors,
                                                bool background);

} // namespace kelvo::layout

#pragma once
// What the 3D view of the building decides without a window: whether there
// is anything to show, the floor cut (its slider range, its text, which
// shapes it hides) and the legend's swatch step.

#include "layout/KelvoShapes3D.h"

#include <string>

namespace kelvo::cad {
class TCADDocument;
}

namespace kelvo::layout::model {

// Some floor has straight walls.
bool LayoutHasWalls(const TKelvoManager &manager);

// The slider of the floor cut: value v stands for floor (Max - v); the value
// Min shows everything.
struct TFloorCutRange {
    bool Enabled = false;  // more than one floor, or a top floor with roofs or ceilings
    int Min = 1, Max = 1;
};
TFloorCutRange SetupFloorCut(const TKelvoManager &manager);
// "<Nessuno>" (given, translated) at Min, else the floor's description.
std::string FloorCutText(const TKelvoManager &manager, const TFloorCutRange &range, int position,
                         const std::string &none);
// Shows or hides the slabs, walls and openings of floor (n - v) and the
// roofs and open ceilings of the floor below it.
void SetFloorVisible(cad::TCADDocument &document, const TKelvoManager &manager, int v, bool visible);
// Every value from Min to Max visible when at or above Position.
void ApplyFloorCut(cad::TCADDocument &document, const TKelvoManager &manager, const TFloorCutRange &range,
                   int position);

// The height of one swatch of the legend: the room left under the title
// shared among the values, between 16 and 32 pixels; 0 without values.
double LegendStep(int clientHeight, int valueCount);

} // namespace kelvo::layout::model

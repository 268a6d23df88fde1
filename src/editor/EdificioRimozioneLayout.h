#pragma once
// What a removal from the project tree does to the floor plan: the wall
// items and roof windows of a removed window or door type, the walls and
// roofs built with a removed structure (floors and slabs only lose it), the
// bridge items of a removed bridge, and the rooms and walls that refer to
// removed zones. Each change is made on the layout model; the caller saves
// the layout inside the removal's transaction.

#include <vector>

namespace kelvo::layout::model {
class TKelvoManager;
}

namespace kelvo::editor {

// Whether a window or door item of that type lies on a layout wall, or,
// for a window, a roof window is of that type.
bool LayoutUsaSerramento(const layout::model::TKelvoManager &Model, int ID, bool Finestra);
// Removes them; the count removed.
int LayoutRimuoviSerramento(layout::model::TKelvoManager &Model, int ID, bool Finestra);

// Whether a floor, slab, wall, round wall or roof refers to the structure.
bool LayoutUsaStruttura(const layout::model::TKelvoManager &Model, int ID);
// Walls, round walls and roofs built with it are removed; floors and slabs
// lose it. The count of objects changed.
int LayoutRimuoviStruttura(layout::model::TKelvoManager &Model, int ID);

// Whether a bridge item of that bridge lies on a layout wall.
bool LayoutUsaPonte(const layout::model::TKelvoManager &Model, int ID);
int LayoutRimuoviPonte(layout::model::TKelvoManager &Model, int ID);

// Rooms of those zones are assigned to none; walls and round walls facing
// them lose that adjacent zone. The count of objects changed.
int LayoutStaccaZone(layout::model::TKelvoManager &Model, const std::vector<int> &Zone);

} // namespace kelvo::editor

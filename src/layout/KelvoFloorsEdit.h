#pragma once
// The floor list the floors dialog edits: one row per floor, checked and
// written into the layout model in one update bracket (floors deleted,
// inserted, re-ordered by level and re-levelled; roofs follow their floor
// and are squeezed under the next one; vertical links between the rooms of
// consecutive floors kept consistent).

#include <string>
#include <vector>

namespace kelvo::layout::model {

class TKelvoFloor;
class TKelvoManager;

struct TFloorRow {
    TKelvoFloor *Floor = nullptr;  // none for a row not yet applied
    std::string Piano;
    double Quota = 0;  // m; an empty level is 0
    int Pavimento = 0;
    int Tipo = 0;
    double Spessore = 0;  // m
};

class TFloorRowList {
public:
    std::vector<TFloorRow> Rows;  // always in level order
    double LivelloTerreno = 0;

    // One row per floor of the manager, in the manager's order.
    static TFloorRowList FromModel(const TKelvoManager &m);
    // Keeps the rows in level order (rows of equal level keep their order);
    // answers the new position of the row that was at index.
    int Sort(int index = -1);
    // Raises EWarning with the first fault: no row, a blank name, a name
    // used twice (whatever the case), two rows at the same level.
    void Check() const;
    // Writes the rows into the model (Check first); afterwards every row
    // holds its floor.
    void ApplyToModel(TKelvoManager &m);
};

// Removes the roofs whose plan area is below the smallest a plan keeps.
void RemoveSmallRoofs(TKelvoManager &m);
// Gives every slab with a room above it the floor structure of that room's
// floor: all of them, or only those without a structure yet.
void ReassignSlabStructures(TKelvoManager &m, bool all);

} // namespace kelvo::layout::model

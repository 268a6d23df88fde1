#pragma once
// How the data checks of a project drawn in the floor plan name the layout's
// objects in their rows' control text, and the heat-flow direction a slab
// between two rooms needs: shared by the building editor's checks and the
// summer-load hand-off's.
//
// Identities: a layout object (floor, room, wall, round wall, thermal
// bridge) is named by its identity in the loaded model, which the layout
// editor compares with its shapes' objects to select it; a slab by its place
// in the layout's slab list from 1. They hold while the layout model stays
// loaded.

#include "document/dmDocument.h"
#include "layout/KelvoEditorRules.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"

#include <cstdint>

namespace kelvo::layout {

// The model of the document's floor plan; nullptr when it has none.
inline model::TKelvoManager *ModelloLayout(document::TDocument &Document)
{
    auto *storage = dynamic_cast<TLayoutStorage *>(Document.LayoutStorage());
    return storage ? &storage->Model() : nullptr;
}

inline intptr_t IdentitaParete(const model::TKelvoManager &, const model::TKelvoWallBase *Parete)
{
    return LayoutObjectIdentity(Parete);
}
inline intptr_t IdentitaPonte(const model::TKelvoManager &, const model::TKelvoWallItem *Ponte)
{
    return LayoutObjectIdentity(Ponte);
}
// Any other object of the model: a floor, a room.
inline intptr_t IdentitaLayout(const void *Oggetto) { return LayoutObjectIdentity(Oggetto); }
inline int IdentitaSolaio(int Indice) { return Indice + 1; }

// The head of a room's chain over several floors: its lowest part.
inline const model::TKelvoRoom &TestaCatena(const model::TKelvoRoom &Room) { return *Room.Lowest(); }

// The structure kind a slab between two rooms needs: 5 (internal ceiling,
// heat rising) when the room below is heated and warmer, or the one above
// unheated; 3 (internal floor, heat going down) in the opposite case; 0 when
// either kind will do. Temperatures within 1e-6 K count as equal.
inline int TipologiaRichiestaSolaio(const model::TSolaio &s)
{
    constexpr double kTolleranzaTi = 1e-6;
    if (!s.Locale1 || !s.Locale2) return 0;
    const model::TKelvoRoom &sotto = TestaCatena(*s.Locale1), &sopra = TestaCatena(*s.Locale2);
    if (sotto.Riscaldato && (!sopra.Riscaldato || sotto.Ti - sopra.Ti > kTolleranzaTi)) return 5;
    if (!sotto.Riscaldato && (sopra.Riscaldato || sopra.Ti - sotto.Ti > kTolleranzaTi)) return 3;
    return 0;
}

} // namespace kelvo::layout

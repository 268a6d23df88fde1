#pragma once
// What the data checks of a project drawn in the floor plan share with the
// slab correction: the identities that name layout objects in the rows'
// control text, the heat-flow direction a slab needs, and the correction
// itself.
//
// Identities: a layout object (floor, room, wall, round wall, thermal
// bridge) is named by its identity in the loaded model, which the layout
// editor compares with its shapes' objects to select it; a slab by its place
// in the layout's slab list from 1. They hold while the layout model stays
// loaded.

#include "document/dmDocument.h"
#include "layout/KelvoManager.h"

#include <functional>
#include <vector>

namespace kelvo::editor {

namespace layoutmodel = layout::model;

// The model of the document's floor plan; nullptr when it has none.
layoutmodel::TKelvoManager *ModelloLayout(document::TDocument &Document);

intptr_t IdentitaParete(const layoutmodel::TKelvoManager &Manager, const layoutmodel::TKelvoWallBase *Parete);
intptr_t IdentitaPonte(const layoutmodel::TKelvoManager &Manager, const layoutmodel::TKelvoWallItem *Ponte);
// Any other object of the model: a floor, a room.
intptr_t IdentitaLayout(const void *Oggetto);
inline int IdentitaSolaio(int Indice) { return Indice + 1; }

// The head of a room's chain over several floors: its lowest part.
const layoutmodel::TKelvoRoom &TestaCatena(const layoutmodel::TKelvoRoom &Room);

// The structure kind a slab between two rooms needs: 5 (internal ceiling,
// heat rising) when the room below is heated and warmer, or the one above
// unheated; 3 (internal floor, heat going down) in the opposite case; 0 when
// either kind will do.
int TipologiaRichiestaSolaio(const layoutmodel::TSolaio &Solaio);

// The slab correction: every slab whose structure has the wrong heat-flow
// direction takes a project structure of the right kind with the same
// layers, or a copy of its own made of that kind. The database and the
// stored layout change together or not at all; after a failure the layout
// is read back as stored. Answers how many slabs were corrected.
int CorreggiSolai(document::TDocument &Document, const std::function<void()> &KeepAlive = {});

// The structure of the kind with the same layers as StructureID: a project
// structure, else a new copy beside it ("<name> [n]"); -1 when the
// structure is no internal slab (kind 3, 4 or 5).
int GetStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                              const std::function<void()> &KeepAlive = {});
int FindStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                               const std::function<void()> &KeepAlive = {});
int CopyStructureWithTipologia(document::TDocument &Document, int StructureID, int Tipologia,
                               const std::function<void()> &KeepAlive = {});

// True when any single polygon of the region holds more than 0.5 m².
bool HasPolygonArea(const layoutmodel::TRegion *Region);

} // namespace kelvo::editor

#pragma once
// What the data checks of a project drawn in the floor plan share with the
// slab correction: the identities that name layout objects in the rows'
// control text and the heat-flow direction a slab needs (layout/IdentitaLayout.h),
// and the correction itself.

#include "document/dmDocument.h"
#include "layout/IdentitaLayout.h"
#include "layout/KelvoManager.h"

#include <functional>
#include <vector>

namespace kelvo::editor {

namespace layoutmodel = layout::model;

using layout::IdentitaLayout;
using layout::IdentitaParete;
using layout::IdentitaPonte;
using layout::IdentitaSolaio;
using layout::ModelloLayout;
using layout::TestaCatena;
using layout::TipologiaRichiestaSolaio;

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

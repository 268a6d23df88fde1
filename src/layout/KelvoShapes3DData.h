#pragma once
// The project data the 3D building model reads, taken from the document on
// the main thread before the build.

#include "layout/KelvoShapes3D.h"

namespace kelvo::document {
class TDocument;
}

namespace kelvo::layout {

// Every Strutture row (U, Null read as 0; thickness in metres), every
// Finestre row and the ground-level setting.
model::TKelvo3DProjectData ReadKelvo3DProjectData(document::TDocument &doc);

} // namespace kelvo::layout

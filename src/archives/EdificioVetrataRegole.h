#pragma once
// What the glazing page does only inside a project, without the page: the
// legal limit of the glazing transmittance, when its panel shows, and the
// kind lock while a window type uses the glazing.

#include "lib/util/Variant.h"

namespace kelvo::document {
class TDocument;
}

namespace kelvo::archives {

// The glazing limit of the document's rules (element kind 4); Null when the
// rules give none (no climatic zone, or none for glazings).
Variant LimiteTrasmittanzaVetrata(document::TDocument &doc);
// The limit panel: a limit is given and TipoVerifica has bit 0.
bool IsLimiteVetrataVisibile(const Variant &tipoVerifica, const Variant &limite);
// The glazing kind is locked while a window type uses the glazing as its
// first or second glazing.
bool IsTipologiaVetrataBloccata(document::TDocument &doc, int glazingID);

} // namespace kelvo::archives

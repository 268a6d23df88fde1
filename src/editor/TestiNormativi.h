#pragma once
// The help tips of the building editor that cite a law: the law in force at
// the document's date of application of the checks.

#include "lib/util/DateTime.h"

#include <string>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

// The document's "Data di applicazione verifiche"; today without a document or a date.
TDateTime DataApplicazioneVerifiche(document::TDocument *Document);

// The footprint the required renewable power follows from.
std::string TipSuperficiePianta(TDateTime DataApplicazione);
// Renewable electricity that feeds heat producers.
std::string TipEnergiaElettricaRinnovabile(TDateTime DataApplicazione);
// The designer's evaluation of the glazing's solar screens.
std::string TipEfficaciaSchermi(TDateTime DataApplicazione);

} // namespace kelvo::editor

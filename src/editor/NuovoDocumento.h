#pragma once
// The templates a new document starts from: one per regional rule set for
// the energy performance certificate and for the technical report, and the
// heat-cost accounting; each sets the general data of the new project.

#include "document/dmDocument.h"

#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr const char *kGruppoAttestato = "Attestato di prestazione energetica";
inline constexpr const char *kGruppoLegge10 = "Relazione tecnica Legge 10";
inline constexpr const char *kGruppoAltri = "Altri moduli";

struct TVoceNuovoDocumento {
    std::string Gruppo, Didascalia, Immagine;
    int MetodoCalcolo = 0;
    int TipoVerifica = 0;
    int ID = 1;  // the child form: 1 building editor, 2 scenarios, 3 heat-cost accounting
    std::string Suggerimento;  // what the entry's tooltip adds; empty for most
};

// The gallery's entries in their order: the certificate group, the
// technical-report group, the other modules.
const std::vector<TVoceNuovoDocumento> &VociNuovoDocumento();

// Sets the new document's general data for the entry and posts it: the
// child form, the rule set, the checks, and the electricity factors of an
// engine of that rule set (1.95 and 0.47 under the 2015 rules, else 2.174
// and 0).
void InizializzaNuovoDocumento(document::TDocument &Document, const TVoceNuovoDocumento &Voce);

} // namespace kelvo::editor

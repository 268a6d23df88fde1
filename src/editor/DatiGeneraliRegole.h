#pragma once
// What writing the project's general data does to the rest of the document:
// a new building category reaches the zones (after asking when some zone
// differs) and its design temperature reaches the rooms that still had the
// old one; turning the energy audit on makes the results stale.

#include "document/dmDocument.h"

#include <functional>
#include <string>

namespace kelvo::editor {

inline constexpr const char *kDomandaRiassegnaClassificazione =
    "La classificazione dell'edificio è cambiata. Si vuole che la classificazione delle singole zone termiche "
    "venga riassegnata ai nuovi valori?";

// The general record before the user's edit.
struct TDatiGeneraliPrima {
    Variant Classificazione;
    Variant TempProgetto;  // the category's design temperature [°C]
    int TipoCalcolo = 0;
};
TDatiGeneraliPrima DatiGeneraliPrima(document::TDocument &Document);

// Runs before the general record (in edit) is written. Chiedi asks the
// question (a warning) and answers Yes or No.
void ScriviDatiGenerali(document::TDocument &Document, const TDatiGeneraliPrima &Prima,
                        const std::function<bool(const std::string &)> &Chiedi);

// Whether the energy audit was off and is on now (bit 0 of TipoCalcolo).
bool DiagnosiAttivata(int TipoCalcoloPrima, int TipoCalcoloDopo);

} // namespace kelvo::editor

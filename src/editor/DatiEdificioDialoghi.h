#pragma once
// What the building's data dialogs keep, without windows: the neighbouring
// buildings that shade each exposure (an XML text in DatiGenerali.Ostruzioni)
// and the cooling plant's hourly profile (a 24-bit mask, bit h for hour h).

#include "lib/db/DataSet.h"

#include <array>
#include <string>

namespace kelvo::editor {

// The exposures in the order of the grid, named as their XML elements.
inline constexpr const char *kEsposizioniOstruzioni[8] = {"Nord",   "Est",       "Sud",    "Ovest",
                                                           "NordEst", "NordOvest", "SudEst", "SudOvest"};
// The values of an exposure, named as their XML elements.
inline constexpr const char *kValoriOstruzioni[7] = {"Altezza",     "Larghezza_adiacente", "Distanza_adiacente",
                                                      "Altezza_adiacente", "Parametro_a",   "Parametro_b",
                                                      "Inclinazione_falda"};
// [exposure][value]; Null where nothing is given.
using TOstruzioni = std::array<std::array<Variant, 7>, 8>;

// The obstructions stored in the field (all Null for a Null field or an
// empty root).
TOstruzioni LeggiOstruzioni(db::TDataSet &DataSet, const std::string &Campo = "Ostruzioni");
// Writes them into the field (the dataset put into edit, not posted); the
// "Altezza" of each exposure only when ConAltezza.
void ScriviOstruzioni(db::TDataSet &DataSet, const TOstruzioni &Ostruzioni, bool ConAltezza,
                      const std::string &Campo = "Ostruzioni");

// The hours of a profile mask and back.
std::array<bool, 24> OreProfilo(int64_t Profilo);
int64_t ProfiloDaOre(const std::array<bool, 24> &Ore);

} // namespace kelvo::editor

#pragma once
// The export of the rooms' maximum loads, month by month, to a workbook
// with the sheet "FoglioDati".

#include <string>

namespace kelvo::estalon {

// The name and filter the save dialog offers.
constexpr const char *kNomeEsportazione = "DatiProgetto.xlsx";
constexpr const char *kFiltroEsportazione = "File di excel (*.xlsx)";

// Writes the workbook at path: a header row DESCRIZIONE, PIANO and the
// calculated months in capitals; then per dwelling a row "Alloggio n" and
// one row per room with "Piano p" and its truncated maximum of each month.
// The workbook is written under a temporary name in the same folder and
// renamed when complete. Raises EInOutError on failure.
void ScriviCartellaExcel(const std::string &path);

// The command: asks before replacing an existing file (No leaves it as it
// is), writes, and says how it went. True when the workbook was written.
bool EsportaExcel(const std::string &path);

} // namespace kelvo::estalon

#pragma once
// The hand-off to the air-handling program: the file "DatiUta.vorntpp" with
// the design conditions, the building's and each dwelling's loads, written
// in the user's temporary folder, and the program started beside Estalon.

#include <string>
#include <vector>

namespace kelvo::estalon {

// The file's lines: the general part (46 lines), then 79 lines per dwelling.
std::vector<std::string> RigheDatiUta();

// Writes the lines over path, Windows-1252, each ended by CR LF; the file
// is complete or untouched. A character the code page lacks, or a write
// error, raises EInOutError.
void ScriviDatiUta(const std::string &path);

// "DatiUta.vorntpp" in the temporary folder (CartellaTemporanea).
std::string PercorsoDatiUta();

// The air-handling program in Estalon's program folder, "" when it is not
// there; it is started with the arguments of ArgomentiVentra.
std::string ProgrammaVentra(const std::string &cartellaProgramma);
std::vector<std::string> ArgomentiVentra();

} // namespace kelvo::estalon

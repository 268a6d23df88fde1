#pragma once
// What Estalon hands back to Kelvo: the result file with each room's maximum
// load in the month of the building's maximum, and the tree of building,
// dwellings and rooms the results window shows.

#include <string>

namespace kelvo::framework {
class TMemData;
}

namespace kelvo::estalon {

// A whole number of watts as "%1.0f" writes it: halves away from zero, no
// thousands separator, a minus sign when negative.
std::string FormatoIntero(double valore);

// The text of the result file (UTF-8; lines ending with CR LF).
std::string TestoFileRisultati();

// Writes the result file over path, Windows-1252, CR LF. The text goes to a
// new file in the same folder that replaces path only once complete: a
// failure or a killed program leaves path as it was.
void WriteResultFile(const std::string &path);

// Empties the tree and fills it: the building (ID 1), then each dwelling
// followed by its rooms, IDs in append order, names in capitals.
void CompilaTavDatiFinali(framework::TMemData &tavola);

namespace risultati {
// For tests: called after each line of the result file has been written.
void SetWriteHook(void (*dopoRiga)());
} // namespace risultati

} // namespace kelvo::estalon

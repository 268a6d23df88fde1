#pragma once
// Names of the zones created from the plant pages (an unheated zone, or a
// heated zone in a building and unit): a zone's name is unique among all
// the document's zones, heated and unheated, not only among its siblings,
// so that every report and check names one zone.

#include <string>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor {

// The name with " [n]" appended (the first free n, the whole within 50
// characters) when a heated or unheated zone of the document's tree already
// has it; a trailing " [n]" of the typed name is replaced.
std::string NomeZonaUnivoco(db::TADOConnection &Connessione, const std::string &Nome);

} // namespace kelvo::editor

#pragma once
// Names of the zones created from the plant pages (an unheated zone, or a
// heated zone in a building and unit): a zone's name is unique among all
// the document's zones, heated and unheated, not only among its siblings,
// so that every report and check names one zone.

#include <string>

#include "lib/util/Variant.h"

namespace kelvo::db {
class TADOConnection;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

// The name with " [n]" appended (the first free n, the whole within 50
// characters) when a heated or unheated zone of the document's tree already
// has it; a trailing " [n]" of the typed name is replaced.
std::string NomeZonaUnivoco(db::TADOConnection &Connessione, const std::string &Nome);

// What the zone-creation dialog asks. Edificio: the ID of an existing
// building, Null for a new one named NomeEdificio, 0 for an unheated zone
// (under the folder of the zones left out of the calculation).
// Subalterno: the ID of an existing unit of that building, Null for a new
// one named NomeSubalterno.
struct TRichiestaZona {
    Variant Edificio = Variant::Null();
    std::string NomeEdificio;
    Variant Subalterno = Variant::Null();
    std::string NomeSubalterno;
    std::string NomeZona;
};

// Creates what is missing (building, unit) and the zone, all in one
// transaction of the document's connection; answers the zone's ID. On any
// failure nothing is left: the transaction is rolled back, the tree, unit
// and zone datasets are read again and the error goes on. A new building
// takes the place of the layout node, which moves one down.
int CreaZonaTermica(document::TDocument &Documento, const TRichiestaZona &Richiesta);

} // namespace kelvo::editor

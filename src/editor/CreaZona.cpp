#include "editor/CreaZona.h"

#include "document/TreeKinds.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::editor {

std::string NomeZonaUnivoco(db::TADOConnection &Connessione, const std::string &Nome)
{
    // Heated zones are of kind 125, unheated ones of kind 122.
    return db::UniqueName(Connessione, Variant(), Nome, "Tipo IN (122, 125)", 50, "ParentID", -1, "Nome", "Tree");
}

} // namespace kelvo::editor

#pragma once
// The node kinds of the project tree as the building window shows them: for
// each kind its detail dataset, its page, its icon and when it is shown, in
// one table; and the rules of the tree that depend on the kind alone (which
// kinds match each other, where names must be unique, what may be dragged).
// Nothing here needs a window.

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

// When a node of a kind is shown.
enum class TRegolaVisibilita {
    Sempre,
    Mai,
    NonCAD,               // hidden while the building is drawn in the layout
    SoloCAD,              // shown only while the building is drawn in the layout
    FattoriTipologici,    // TipoCalcolo bit 0, or TipoVerifica bit 0 outside the 2015 rules
    Legge10,              // TipoVerifica bit 0
    Riqualificazione,     // TipoVerifica bit 1
    Legge10PrimaDM2015,   // TipoVerifica bit 0 outside the 2015 rules
    Diagnosi,             // TipoCalcolo bit 0
    SoloDM2015,           // the 2015 rules apply
};

struct TTipoNodo {
    int Tipo;
    const char *Descrizione;
    const char *DataSet;  // "" when the kind has no detail row
    const char *Pagina;   // "" when the kind has no page
    int Icona;
    TRegolaVisibilita Visibilita;
};

// The 62 kinds of the project tree, by kind.
const std::vector<TTipoNodo> &TipiNodo();
// Nullptr for a kind that is not in the table.
const TTipoNodo *TipoNodo(int tipo);

// What the visibility rules read of the document.
struct TContestoVisibilita {
    bool CAD = false;
    int32_t TipoVerifica = 0;
    int32_t TipoCalcolo = 0;
    bool DM2015 = false;
};
// From the document's general data; the 2015 rules are asked of a fresh,
// unloaded engine of the document's engine class.
TContestoVisibilita ContestoVisibilita(document::TDocument &Document);

bool NodoVisibile(int Tipo, const TContestoVisibilita &Contesto);
// A folder that is never shown but whose children are: the tree shows them in
// its place, among its siblings (otherwise hiding the folder would hide pages
// the user must reach).
bool FigliNelPadre(int Tipo);

// The icon of a node: walls and floors (50, and room structures 127 through
// the structure they refer to) by the structure's Tipologia; folders show the
// next icon while expanded.
int IconaNodo(int Tipo, int TipologiaStruttura, bool Espanso);
inline constexpr int kIconeNodi = 30;

// The detail dataset of a kind (nullptr for none).
db::TDataSet *DataSetDelTipo(document::TDocument &Document, int Tipo);

// Kinds that stand for the same sort of element: a new node beside a node of
// the same sort is its sibling, otherwise its child.
bool StessoTipoNodo(int TipoA, int TipoB);
// True: a name is unique among its siblings; false (dwelling units and zones):
// unique among every node the kind filter selects.
bool NomeUnicoTraFratelli(int Tipo);
// The SQL condition that selects the nodes sharing a name space with the kind;
// heated and unheated zones share one.
std::string FiltroTipoNodo(int Tipo);
// Tree rules of dragging: level 2 or deeper, not under the general-data or
// structures groups, not a fixed node.
bool NodoTrascinabile(int Tipo, int Livello, int TipoPadre);
// The element kinds (those with their own row that the user creates).
bool TipoElemento(int Tipo);

} // namespace kelvo::editor

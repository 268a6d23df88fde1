#pragma once
// Creating and renaming the elements of the project tree, which items of the
// tree's menus a focused node offers, and the enabled and visible states of
// the document window's commands. The building window asks the names and
// shows the results; the rules are here, without a window.

#include "editor/EdificioNodi.h"
#include "lib/util/Variant.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor {

inline constexpr const char *kNomeFatture = "Fatture e bollette";
inline constexpr int kNoTipologia = -1;

// A "new" command of the tree's menu.
struct TComandoNuovo {
    const char *Nome;        // the menu item
    const char *Didascalia;  // the item's caption and hint
    int Tipo;
    int Tipologia;           // kNoTipologia when the command sets none
    const char *Titolo;      // the default caption: title of the name dialog
    bool SerraSolare = false;
};
const std::vector<TComandoNuovo> &ComandiNuovo();
const TComandoNuovo *ComandoNuovo(const std::string &Nome);

// The tree row of a node as the rules read it.
struct TNodoAlbero {
    int ID = 0;
    Variant ParentID;  // Null for the root
    int Tipo = 0;
    int Posizione = 0;
    std::string Nome;
};

class TEdificioCreazione {
public:
    explicit TEdificioCreazione(document::TDocument &Document) : FDocument(Document) {}

    // The project row of that ID; false when there is none.
    bool Nodo(int ID, TNodoAlbero &Nodo) const;
    // The parent of a new node of the kind: beside a focused node of the same
    // sort, under it otherwise.
    Variant PadrePerNuovo(int Tipo, int IDFocused) const;
    // The name made unique: among the siblings for most kinds, among the
    // nodes of the kind filter for dwelling units and zones; ExcludedID (> 0)
    // leaves a row out (renaming).
    std::string NomeUnivoco(const std::string &Nome, int Tipo, const Variant &ParentID, int ExcludedID = -1) const;

    // Adds a tree row; Posizione <= 0 puts it after the last child. A taken
    // position moves that sibling and the following ones down. A heated zone
    // under a dwelling unit keeps the unit's bills node last, creating it
    // when missing. Answers the new node's ID.
    int AddTreeNode(const std::string &Nome, int Tipo, const Variant &ParentID, int Posizione);
    // Every sibling at or after the position moves down by one.
    void ShiftPositions(const Variant &ParentID, int Posizione);

    // A new element of the command beside or under the focused node, with
    // its detail row and the defaults of its kind, in one transaction of the
    // document connection: on failure nothing is left and the failure goes
    // on. Nome is the user's (made unique here). Answers the new node's ID.
    int NuovoElemento(const TComandoNuovo &Comando, const std::string &Nome, int IDFocused);
    // The node's new name (made unique as for a new element), posted.
    void Rinomina(int ID, const std::string &Nome);

private:
    int PosizioneNuovoElemento(const TComandoNuovo &Comando, const Variant &ParentID) const;
    void AggiungiDettaglio(const TComandoNuovo &Comando, int ID, const Variant &ParentID);
    document::TDocument &FDocument;
};

// What the menus and commands read of the focused node and the window.
struct TStatoComandi {
    bool HaNodo = false;
    int Tipo = 0;
    bool Radice = false;
    int TipologiaStruttura = -1;  // 50, and 127 through its structure; -1 unknown
    int TipologiaGeneratore = -1; // 55 and 57
    int TipoPadre = 0;
    int TipoPrecedente = 0;       // kind of the previous sibling, 0 none
    int TipoSuccessivo = 0;       // kind of the next sibling, 0 none
    bool Browsing = true;         // the tree row is not being edited
    bool CAD = false;
    int32_t MetodoCalcolo = 0;
    int32_t TipoVerifica = 0;
    int32_t TipoCalcolo = 0;
    bool DM2015 = false;
    bool MetodoCalcoloEstivo = false;
};

// The menu items visible for the focused node, in the order of the menus.
std::vector<std::string> VociVisibili(const TStatoComandi &Stato);
// The menu ("Nuovo", "Elimina", "Importa" or "Default") an item belongs to.
std::string CategoriaVoce(const std::string &Voce);
// The caption of a menu item.
std::string DidascaliaVoce(const std::string &Voce);

struct TStatoComando {
    bool Enabled = false;
    bool Visible = true;
};
// The document window's commands by name (btnNuovo, btnElimina, ...).
std::map<std::string, TStatoComando> StatiComandi(const TStatoComandi &Stato);
// Whether a node of kind Tipo, moved among its siblings, goes past one of kind
// Vicino rather than trading places with it: the central's storage folder lies
// among its generators, and a move changes the generators' order (their
// priority) only.
bool ScavalcatoNelloSpostamento(int Tipo, int Vicino);

} // namespace kelvo::editor

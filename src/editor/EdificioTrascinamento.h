#pragma once
// Where a dragged node of the project tree may land: the rules of moving and
// copying within the tree, and of dropping an element from an import
// palette (an archive's or the document's own elements). The tree window
// asks them while dragging; nothing here needs a window.

#include <functional>

namespace kelvo::editor {

// What the rules read of a node.
struct TNodoTrascinato {
    int ID = 0;
    int Tipo = 0;
    int IDPadre = 0;    // 0: no parent
    int TipoPadre = 0;  // 0: no parent
};

enum class TEffettoDrop { Nessuno = 0, Copia = 1, Sposta = 2 };

// Where the palette takes its elements from.
enum class TSorgentePalette { ArchivioBase = 0, ArchivioUtente = 1, Documento = 2 };
// The structure palette's kind; Altro for every other palette.
enum class TTipoPalette { Altro, Pareti, Solai };

struct TContestoDrop {
    // The node comes from the open import palette, not from this tree.
    bool DaPalette = false;
    // The node comes from some other tree: always refused.
    bool AltroAlbero = false;
    TSorgentePalette Sorgente = TSorgentePalette::ArchivioBase;
    TTipoPalette Palette = TTipoPalette::Altro;
    // Replacement of a room element: only that node takes the drop.
    bool Sostituzione = false;
    int IDSostituito = 0;
    // A door or window palette takes room structures whose structure type it
    // accepts (the room structure's ID); unset accepts every one.
    std::function<bool(int IDStrutturaLocale)> StrutturaAccettata;
};

struct TEsitoDrop {
    TEffettoDrop Effetto = TEffettoDrop::Nessuno;
    bool Dentro = false;  // as a child of the target, otherwise beside it
    bool Accettato() const { return Effetto != TEffettoDrop::Nessuno; }
};

// The drop of the dragged node on the target with the effect the user asks
// (copy or move): refused, or accepted into or beside the target. Drops from
// a palette are always copies.
TEsitoDrop RegolaDrop(const TNodoTrascinato &Trascinato, const TNodoTrascinato &Destinazione, TEffettoDrop Effetto,
                      const TContestoDrop &Contesto);

} // namespace kelvo::editor

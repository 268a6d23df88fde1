#pragma once
// The copy engine of the building window: it copies building elements with
// the rows that depend on them when elements come from an import palette
// (the program archive, the user's archive, or the document's own elements)
// into the project tree, when nodes are copied or duplicated within the
// tree, when an element is exported into the user archive, and when a room
// element is given another element to refer to. The tree window adds the
// tree rows and brackets each drop in its transaction; the rows of the
// elements are written here.

#include "lib/util/Variant.h"

#include <functional>
#include <map>
#include <string>

namespace kelvo::db {
class TADOConnection;
class TDataSet;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class TArchiveKelvo;
}

namespace kelvo::editor {

inline constexpr const char *kEsportazioneRiuscita = "Esportazione nell'archivio utente avvenuta con successo.";

// The document table of a node kind (walls, windows, zones, rooms ...); ""
// for a kind without its own row.
std::string TabellaDelTipo(int Tipo);

class TImportExport {
public:
    enum TModo { ModoPalette = 0, ModoAlbero = 1, ModoEsporta = 2, ModoSostituisci = 3 };
    enum TSorgente { SorgenteBase = 0, SorgenteUtente = 1, SorgenteDocumento = 2 };

    explicit TImportExport(document::TDocument &Document);

    // The user's program archive (the document's manager's unless replaced).
    std::function<framework::TArchiveKelvo *()> ArchivioUtente;
    // The place the open palette shows; unset or -1 when no palette is open.
    std::function<int()> SorgentePalette;

    void SetMode(int Modo, int Nodo);
    void Reset() { SetMode(ModoPalette, 0); }
    int Mode() const { return FModo; }
    int Node() const { return FNodo; }

    // --- the drop bracket of the tree window
    // Before the tree rows are copied: the kind conversion (an element of
    // the document dropped on a room becomes a room element) and the room
    // structure whose net area changes.
    void PrepareDrop(int TipoSorgente, int IDDestinazione, int TipoDestinazione, int IDPadreDestinazione);
    // After the copy: back to the palette mode.
    void FinishDrop();
    void AbortDrop() { Reset(); }

    // The kind a copied tree row takes.
    int MapNodeType(int Tipo) const;
    // A copied tree row keeps its name (room elements do).
    bool IsRoomItem(int Tipo) const;
    // The copy of the node takes its children along (a heated zone copied in
    // CAD mode does not: its rooms come from the layout).
    bool CopiesChildren(int Tipo) const;

    // After the tree row NewID was added under NewParent for the source's
    // current row (a row of the project tree in mode 1, of the palette's
    // tree otherwise), the element's own rows. Answers 1 when a copy was made.
    int CopyNodeData(db::TDataSet &Sorgente, int NewID, const Variant &NewParent);
    // Mode 3: the room element being replaced refers to the source's element
    // and takes its name. Answers the replaced node's ID.
    int ReplaceRoomItem(db::TDataSet &Sorgente);

    // The document element of the node into the user archive's export folder
    // of its kind, with the elements it refers to, in one transaction of the
    // user archive. Answers 1 when a copy was made.
    int Esporta(int NodoID);

    // The room structure whose net area the drop being prepared changes (0 none).
    int StrutturaDaRicalcolare() const { return FStrutturaArea; }

private:
    struct TEsportazione {
        Variant Cartella;
        int Posizione = 0;
        std::map<std::string, Variant> Campi;
    };
    int CopiaElemento(db::TDataSet &Sorgente, int Tipo, const Variant &IDDestinazione, const Variant &NuovoPadre);
    int CreaElementoLocale(db::TDataSet &Sorgente, int Tipo, int NewID, const Variant &NuovoPadre);
    Variant RisolviRiferimento(db::TADOConnection &Origine, const Variant &ID, int Tipo, int TipoCartella);
    int CopiaZona(db::TDataSet &Sorgente, int NewID, const Variant &NuovoPadre);
    void RicalcolaArea(const Variant &StrutturaLocale);
    void CopiaDistribuzioni(const char *Chiave, const Variant &Vecchio, const Variant &Nuovo,
                            const std::map<std::string, Variant> &Valori);
    bool CopiaDipendenti(const std::string &Tabella, const std::string &Chiave, const Variant &Valore,
                         const std::map<std::string, Variant> &Valori,
                         const std::function<void(const Variant &, const Variant &)> &Figli = {});
    TEsportazione &CartellaEsportazione(int Tipo, int Tipologia);
    db::TADOConnection &Destinazione();
    db::TADOConnection &OrigineArchivio();

    document::TDocument &FDocument;
    int FModo = ModoPalette;
    int FNodo = 0;
    int FTipoSorgente = 0, FTipoDestinazione = 0;
    int FStrutturaArea = 0;
    std::map<std::string, TEsportazione> FEsportazioni;
};

// The row of Sorgente into Tabella of the connection: the columns of the
// table take Valori's entry of the same name (compared ignoring case), else
// Sorgente's field of that name; "ID" is ID unless ID is Unassigned (the
// database gives one). Answers the new row's ID.
int CopiaRiga(db::TDataSet &Sorgente, db::TADOConnection &Connessione, const std::string &Tabella, const Variant &ID,
              const std::map<std::string, Variant> &Valori = {});

} // namespace kelvo::editor

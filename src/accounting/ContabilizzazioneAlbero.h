#pragma once
// The editing commands of the accounting tree and the transfer of element
// rows that goes with every copied tree record, without a display. The
// window's tree (a TTreeForm) forwards its copy, drop and move hooks here;
// a test does the same from a plain TTreeFormRules.
//
// TImportExport copies, for one element at a time, the element's row and
// its dependent rows: inside the document (duplicate, a drag with copy),
// from an archive window into the document (import), from the document into
// the user archive's "Elementi esportati" folder (export). A generator's
// fuel is matched by name in the target or carried along.

#include "accounting/ContabilizzazioneFinestra.h"
#include "framework/TreeFormRules.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace kelvo::framework {
class TArchiveKelvo;
}

namespace kelvo::accounting {

inline constexpr const char *kCartellaEsportati = "Elementi esportati";
inline constexpr const char *kEsportazioneRiuscita = "Esportazione nell'archivio utente avvenuta con successo.";
inline constexpr const char *kElementoNonTrovato = "Elemento non trovato: esportazione non effettuata.";
inline constexpr const char *kConfermaRimozione = "Rimuovere l'elemento selezionato?";

class TImportExport {
public:
    enum TModo { ModoImporta = 0, ModoCopia = 1, ModoEsporta = 2 };

    explicit TImportExport(document::TDocument &Document);

    // The user archive an export writes to (the documents manager's, unless replaced).
    std::function<framework::TArchiveKelvo *()> ArchivioUtente;

    void SetMode(int Modo, int Bersaglio);
    void Reset() { SetMode(ModoImporta, 0); }
    int Mode() const { return FModo; }

    // After the tree record copied from Sorgente's current record got the
    // ID NuovoID under Padre: its element row (and dependants) follow. Import
    // takes the row from Sorgente itself (the archive window's tree).
    bool CopyNode(db::TDataSet &Sorgente, int NuovoID, const Variant &Padre);
    // A copied dwelling-unit room takes no children along.
    bool CopyChildren(int Tipo) const { return !(FModo == ModoCopia && Tipo == nodi::RadiatoreSubalterno); }
    // The element of the node ID into the user archive; False when its row is
    // not there (nothing written). A failure rolls the archive back and
    // propagates. Resets the mode in every case.
    bool Esporta(int ID);

private:
    struct TEsportazione {
        Variant FolderID;
        int NextPosition = 0;
    };
    int CopiaElemento(db::TDataSet &Sorgente, int Tipo, const Variant &NuovoID, const Variant &Padre,
                      const std::string &TabellaSorgente);
    int CopiaRigaEsportata(db::TDataSet &Sorgente, int Tipo, std::map<std::string, Variant> Valori);
    Variant RisolviCombustibile(const Variant &IDSorgente, db::TADOConnection &Sorgente,
                                const std::string &TabellaSorgente);
    db::TADOConnection &Destinazione();
    void CopiaPosizioniValvola(db::TADOConnection &Sorgente, int IDSorgente, int IDDestinazione);

    document::TDocument &FDocument;
    int FModo = ModoImporta;
    int FBersaglio = 0;
    std::map<int, TEsportazione> FEsportazioni;
    bool FCombustibiliCopiati = false;
};

// The commands of the accounting tree over the rules of a tree window.
class TAlberoContabilizzazione {
public:
    TAlberoContabilizzazione(document::TDocument &Document, framework::TTreeFormRules &Rules);

    document::TDocument &Document() { return FDocument; }
    framework::TTreeFormRules &Rules() { return FRules; }
    TImportExport &ImportExport() { return FImportExport; }

    // The focused node, its kind and ID (0 for none).
    framework::TDBVirtualNode *Focused() const { return FRules.DBTree.FocusedNode(); }
    int FocusedKind() const;
    int FocusedID() const;

    // The parent of a new element of the kind (beside a focused element of
    // the same kind, else into the focused node).
    Variant PadreNuovo(int Tipo) const;
    // A tree record (Posizione -1: after the last child); its ID.
    int AddTreeRecord(const std::string &Nome, int Tipo, const Variant &Padre, int Posizione = -1);
    // A new element named Nome (made unique in its scope) with its row;
    // Tipologia >= 0 for generators and valves. Its ID.
    int AddItem(int Tipo, int Tipologia, const std::string &Nome);
    // One of the six named rooms into the focused dwelling unit.
    int AddNamedRoom(const std::string &Nome);
    void Rinomina(const std::string &Nome);
    // The focused element with its rows; a generator takes the fuels nobody
    // burns any more along.
    void Elimina();
    void Sposta(bool Su);
    void Duplica();

    // The overrides of the tree window.
    int CopyRecord(db::TDataSet &Sorgente, db::TDataSet &Destinazione, int Posizione, const Variant &Padre);
    int CopySubtree(framework::TDBVirtualNode *Nodo, db::TDataSet &Sorgente, bool Figli, int Posizione,
                    const Variant &Padre, db::TDataSet &Destinazione);
    bool UniqueNamePerParent(db::TDataSet &Record);
    std::string GetNodeTypeFilter(int Tipo) { return "Tipo = " + std::to_string(Tipo); }
    db::TDataSet *GetNodeDataSet(framework::TDBVirtualNode *Nodo);
    void CheckDrop(framework::TDBVirtualNode *Trascinato, framework::TDBVirtualNode *Bersaglio, bool DaArchivio,
                   bool &Dentro, framework::TDropEffect &Effetto);
    // Around the base drop: the transfer mode, its end or its cancel.
    void DropNodes(framework::TDBVirtualTree &Sorgente, framework::TDBVirtualNode *Bersaglio,
                   framework::TDropMode Modo, framework::TDropEffect Effetto);
    // After a change of rows under the window: the element datasets read again.
    void RileggiElementi();

private:
    document::TDocument &FDocument;
    framework::TTreeFormRules &FRules;
    TImportExport FImportExport;
};

// The hooks of a tree window's rules (TTreeFormRules or the window's
// TTreeForm) handed to the accounting tree; Albero is set once both exist.
template <class Base>
class TRegoleAlbero : public Base {
public:
    using Base::Base;
    TAlberoContabilizzazione *Albero = nullptr;

    std::string GetTableName() override { return "Contabilizzazione_Tree"; }
    int CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID) override
    {
        return Albero->CopyRecord(source, target, position, parentID);
    }
    int CopySubtree(framework::TDBVirtualNode *node, db::TDataSet &source, bool withChildren, int position,
                    const Variant &parentID, db::TDataSet &target) override
    {
        return Albero->CopySubtree(node, source, withChildren, position, parentID, target);
    }
    bool UniqueNamePerParent(db::TDataSet &record) override { return Albero->UniqueNamePerParent(record); }
    std::string GetNodeTypeFilter(int kind) override { return Albero->GetNodeTypeFilter(kind); }
    db::TDataSet *GetNodeDataSet(framework::TDBVirtualNode *node) override { return Albero->GetNodeDataSet(node); }
    bool IsMovableNode(framework::TDBVirtualTree &, framework::TDBVirtualNode *node) override
    {
        return node && NodoTrascinabile(node->Level());
    }
    void CheckDrop(framework::TDBVirtualNode *dragged, framework::TDBVirtualNode *target, bool &onNode,
                   framework::TDropEffect &effect) override
    {
        Albero->CheckDrop(dragged, target, DragFromArchive, onNode, effect);
    }
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override
    {
        Albero->DropNodes(sourceTree, target, mode, effect);
    }
    // The node being dragged comes from the archive window's tree.
    bool DragFromArchive = false;
};

} // namespace kelvo::accounting

#pragma once
// The building window ("Pratica energetica"): the child form of a project
// document's window. On the left the project tree, with the kinds shown by
// the document's options; on the right the page of the focused node's kind.
// Its commands are the document window's shared ribbon items and the tree's
// context menu: creating and renaming elements here, the calculation and
// the outputs through the entry points their own code registers.

#include "editor/EdificioCreazione.h"
#include "editor/EdificioNodi.h"
#include "editor/ImportExport.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/PagineEdificio.h"
#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmTreeView.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <string>

class QMenu;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TDocumentForm;
class TEdificioForm;

// The commands whose work lives elsewhere: the calculation, the outputs
// (prints, certificates, exports), the data checks and the certification
// creation. A command without its entry point is hidden.
struct TComandiEdificio {
    std::function<void(TEdificioForm &)> Calcola;
    std::function<void(TEdificioForm &)> VerificaDati;
    std::function<void(TEdificioForm &)> CreaCertificazioni;
    std::function<void(TEdificioForm &)> CalcolaEstivo;
    std::function<bool(TEdificioForm &)> CalcoloEstivoDisponibile;
    // The output command of that item name (btnStampaAPE, ...), and whether
    // its target is there.
    std::function<void(TEdificioForm &, const std::string &item)> Uscita;
    std::function<bool(TEdificioForm &, const std::string &item)> UscitaDisponibile;
};
// What every new building window starts with: the program's commands.
TComandiEdificio &ComandiEdificioPredefiniti();

// The tree half of the window.
class TEdificioTree : public framework::ui::TTreeForm {
    Q_OBJECT
public:
    TEdificioTree(TEdificioForm &form, QWidget *parent);

    void TreeChanged() override;
    db::TDataSet *GetNodeDataSet(framework::TDBVirtualNode *node) override;
    std::string GetNodeTypeFilter(int kind) override { return FiltroTipoNodo(kind); }
    bool SameNodeType(int kindA, int kindB) override { return StessoTipoNodo(kindA, kindB); }
    bool UniqueNamePerParent(db::TDataSet &dataSet) override;
    bool IsMovableNode(framework::TDBVirtualTree &tree, framework::TDBVirtualNode *node) override;
    void HandleNotify(int nodeID, int atom) override;

    // Dropping: the building's rules, and the copy of the elements' rows
    // with the tree rows, all in the drop's transaction.
    void CheckDrop(framework::TDBVirtualNode *dragged, framework::TDBVirtualNode *target, bool &onNode,
                   framework::TDropEffect &effect) override;
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override;
    int CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID) override;
    int CopySubtree(framework::TDBVirtualNode *node, db::TDataSet &source, bool withChildren, int position,
                    const Variant &parentID, db::TDataSet &target) override;
    int NodeTypeOfKind(int kind) override;
    bool KeepsNameAsIs(db::TDataSet &source) override;
    // The tree a drag comes from (this one, the import palette's, another).
    void SetDragSource(framework::TDBVirtualTree *source) { dragSource_ = source; }

protected:
    void TreeFocusChanged(framework::TDBVirtualNode *node) override;
    void TreeSetDropMode(framework::ui::TDBVirtualTreeView *source, framework::TDBVirtualNode *target,
                         framework::TDropMode choice, framework::TDropEffect &effect,
                         framework::TDropMode &mode) override;

private:
    TEdificioForm &form_;
    framework::TDBVirtualTree *dragSource_ = nullptr;
};

class TEdificioForm : public framework::ui::TChildFormBase, public framework::ui::ITreeForm {
    Q_OBJECT
public:
    explicit TEdificioForm(framework::ui::TDocumentFormBase &window);
    ~TEdificioForm() override;

    document::TDocument &GetDocument() const { return document_; }
    TEdificioTree *TreeForm() const { return tree_; }
    framework::ui::TDBVirtualTreeView *Tree() const;
    // The owning Kelvo document window (nullptr under a plain framework window).
    TDocumentForm *DocumentForm() const;

    TComandiEdificio Comandi;
    // Asks the name of a new or renamed element (caption, in out name);
    // false on Cancel. A dialog unless replaced.
    std::function<bool(const QString &caption, QString &name)> AskName;

    // --- operations of the other commands
    db::TDataSet *GetNodeDataSet(int Tipo) const;
    // A node of the project tree; answers its ID.
    int AddTreeNode(const std::string &Nome, int Tipo, const Variant &ParentID, int Posizione);
    // The command of the menu item: asks the name, creates, focuses the new
    // node. 0 when cancelled.
    int NewElement(const std::string &Item);
    void Rinomina();
    // Shows a node and a control of its page ("a.b.c", "|n" a tab, "|field").
    void PostGoToItem(int NodeID, const std::string &Path);
    // The production on the clipboard pasted under the focused plant node.
    void IncollaProduzione(bool Solare);
    void GoToItem(int NodeID, const std::string &Path);
    // Focuses the node, its parents expanded; nullptr when it cannot be shown.
    framework::TDBVirtualNode *MostraNodo(int NodeID);
    // The check command's icon and tip: a warning naming what is missing
    // while the calculated result is not valid.
    void MostraEsitoCalcolo();
    // The light of the data check just shown (1 red, 2 yellow, 3 green):
    // the check command's icon and the certifications' nodes follow it
    // until the next calculation.
    void MostraEsitoVerifica(int Luce);
    int LuceVerifica() const { return luceVerifica_; }
    // The light the certifications' nodes and the check command show: the
    // last check's, else yellow while the calculated result is not valid,
    // else 0 (none).
    int LuceMostrata() const;
    // What the calculation and output commands borrow of this window.
    TFinestraCalcolo FinestraCalcolo();
    // The focused node's ID, 0 for none.
    int FocusedID() const;
    int FocusedKind() const;

    // --- what the window shows
    void UpdateCommands() override;
    void PostChanges() override;
    void CancelChanges() override;
    bool IsModified() override;
    bool CanClose() override;
    // Recomputes which items the menus offer.
    void UpdateNewItemButtons();
    // The items of the context menu for the focused node (their names).
    const std::vector<std::string> &VisibleItems() const { return visibleItems_; }
    // Applies the visibility of every node now (what the tree timer does).
    void RefreshVisibility();
    bool IsNodeHidden(const framework::TDBVirtualNode *node) const;
    // The calculation node is drawn bold while the document has no calculated engine.
    bool IsNodeBold(const framework::TDBVirtualNode *node) const;
    // A certification's node while the calculated result is not valid: its
    // figures are not to be taken (the tree says so after the name).
    bool IsNodeNotValid(const framework::TDBVirtualNode *node) const;
    // The notice of the calculated result when it is not valid, else "".
    const std::string &AvvisoRisultato() const { return avvisoRisultato_; }
    QMenu *ContextMenu();

    void FocusChanged(framework::TDBVirtualNode *node);

    // The import palette's "Importa" drops into the project tree.
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override
    {
        tree_->DropNodes(sourceTree, target, mode, effect);
    }
    framework::ui::TDBVirtualTreeView *GetTree() override { return Tree(); }
    bool SameNodeType(int kindA, int kindB) override { return tree_->SameNodeType(kindA, kindB); }

    // --- the tree's element commands
    TImportExport &ImportExport() { return *importExport_; }
    // The remove item of the focused node's kind; false when answered No.
    bool RimuoviElemento();
    void RuotaLocali();
    void Duplica();
    void Esporta();
    // The import palette of an item (btnImporta..., btnAdd...) or of the
    // replacement of the focused room element.
    void ApriPalette(const std::string &Item);
    void Sostituisci();
    // After the tree changed under the window: the tree and the datasets read again.
    void RileggiDopoModifica(const std::vector<db::TDataSet *> &DataSets, const Variant &Fuoco);

    // The picture of a node kind's image index, the same for every tree of the building.
    static QIcon IconOf(int index);
    // The check's light as an icon: red, yellow, green; a question before any.
    static QIcon IconaLuce(int Luce);

private:
    void BindCommands();
    static bool IsOutputItem(const std::string &name);
    void BindItem(const char *name, std::function<void()> handler);
    void BuildMenus();
    TStatoComandi CommandState() const;
    void MoveFocused(bool up);
    // The sibling a move of the node goes past: the nearest one in sight that it does not skip.
    framework::TDBVirtualNode *SiblingForMove(framework::TDBVirtualNode *node, bool up) const;
    void Expand(bool all);

    document::TDocument &document_;
    TEdificioTree *tree_;
    std::unique_ptr<TEdificioCreazione> creazione_;
    std::unique_ptr<TImportExport> importExport_;
    QTimer treeTimer_;
    std::vector<QIcon> images_;
    std::string avvisoRisultato_;
    int luceVerifica_ = 0;  // the last data check's light, 0 none since the calculation
    void MostraLuce();
    std::map<int64_t, int> tipologie_;  // structure kind of walls, floors and room structures
    std::vector<std::string> visibleItems_;
    QMenu *contextMenu_ = nullptr;
    std::map<int, std::string> atoms_;
    int nextAtom_ = 1;
    int emptyPageIndex_ = -1;
    int bookmark_ = 0;
};

// The exchange commands of the document window ("Scambio dati" and the two
// production pastes), run on the building window; at start-up.
void RegistraComandiScambio();

} // namespace kelvo::editor::ui

#pragma once
// The improvement-scenario window ("Interventi migliorativi"): the child
// window of a project's document window in which scenarios are built from
// measures and each measure from the elements that replace the project's.
// On the left the scenario tree, on the right the page of the focused
// node's kind; its commands are the document window's shared ribbon items,
// its drop-down menus and the tree's context menu. The rules are in
// scenarios/ScenariRegole.h and scenarios/ScenariModifiche.h.

#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmTreeView.h"
#include "scenarios/ui/PagineScenario.h"

#include <QIcon>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::editor::ui {
class TDocumentForm;
}

namespace kelvo::scenarios::ui {

class TScenarioForm;

class TScenarioTree : public framework::ui::TTreeForm {
    Q_OBJECT
public:
    TScenarioTree(TScenarioForm &form, QWidget *parent);

    void TreeChanged() override;
    db::TDataSet *GetNodeDataSet(framework::TDBVirtualNode *node) override;
    void HandleNotify(int nodeID, int atom) override;
    bool IsMovableNode(framework::TDBVirtualTree &tree, framework::TDBVirtualNode *node) override;
    void CheckDrop(framework::TDBVirtualNode *dragged, framework::TDBVirtualNode *target, bool &onNode,
                   framework::TDropEffect &effect) override;
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override;
    std::vector<std::string> GetDetailTableNames() override;

protected:
    void TreeFocusChanged(framework::TDBVirtualNode *node) override;
    void TreeSetDropMode(framework::ui::TDBVirtualTreeView *source, framework::TDBVirtualNode *target,
                         framework::TDropMode choice, framework::TDropEffect &effect,
                         framework::TDropMode &mode) override;

private:
    TScenarioForm &form_;
    framework::TDBVirtualTree *dragSource_ = nullptr;
};

class TScenarioForm : public framework::ui::TChildFormBase,
                      public framework::ui::ITreeForm,
                      public IFinestraScenari {
    Q_OBJECT
public:
    explicit TScenarioForm(framework::ui::TDocumentFormBase &window);
    ~TScenarioForm() override;

    document::TDocument &GetDocument() const { return document_; }
    TScenarioTree *TreeForm() const { return tree_; }
    framework::ui::TDBVirtualTreeView *Tree() const;
    editor::ui::TDocumentForm *DocumentForm() const;

    // The questions of the commands; dialogs unless replaced.
    // The name of a new node (for a measure also its kind); false on Cancel.
    std::function<bool(const QString &caption, int Tipo, QString &name, int &tipoIntervento)> AskName;
    // The thermal zone of a zone measure; Null on Cancel.
    std::function<Variant()> AskZona;

    // --- the commands
    // Runs a command of the tree's menus by name (btnCreaScenario, ...).
    void Esegui(const std::string &comando);
    // The command names the focused node offers now.
    const std::vector<std::string> &VisibleItems() const { return visibleItems_; }
    QMenu *ContextMenu();
    // A new node of the kind with its element row; 0 when cancelled.
    int AddItem(int Tipo, int Tipologia, const QString &caption);
    void Rinomina();
    bool Elimina(const std::string &comando);
    // The zone and plant adders on the focused measure.
    int AggiungiZona(int ZonaID);
    int AggiungiCentrale(int CentraleID);
    // The import palette of a command (structures, windows, plants, generators).
    void ApriPalette(const std::string &comando);
    void MoveFocused(bool up);
    void Expand(bool all);
    void VerificaDati();
    void Calcola();
    // One structural change: Op makes the rows and answers the new node,
    // which is focused; a failure rolls back and requeries DataSets.
    int InUnaModifica(const std::function<int()> &Op, const std::vector<db::TDataSet *> &DataSets);

    // Go to field: the node focused, then the control path on its page.
    void PostGoToField(int NodeID, const std::string &Path);
    void GoToField(int NodeID, int Atom);

    int FocusedID() const;
    int FocusedKind() const;
    // The measure kind of the focused node (its own or its parent measure's).
    int FocusedMeasureKind() const;
    // The measure a command acts on: the focused measure or the focused element's.
    int FocusedMeasure() const;
    bool IsNodeBold(const framework::TDBVirtualNode *node) const;
    void FocusChanged(framework::TDBVirtualNode *node);

    void UpdateCommands() override;
    void PostChanges() override;
    void CancelChanges() override;
    bool IsModified() override;
    bool CanClose() override;

    // ITreeForm
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override
    {
        tree_->DropNodes(sourceTree, target, mode, effect);
    }
    framework::ui::TDBVirtualTreeView *GetTree() override { return Tree(); }
    bool SameNodeType(int kindA, int kindB) override { return kindA == kindB; }

    // IFinestraScenari
    void ComandoNuovo() override;
    void ComandoImporta() override;
    int NodoCorrente() const override { return FocusedID(); }

    // The palette's drop: a project element or an archive generator into
    // the target measure or plant; 0 when it does not fit there.
    int Importa(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *dragged,
                framework::TDBVirtualNode *target);

private:
    void BindCommands();
    void BindItem(const char *name, std::function<void()> handler);
    void BuildMenus();
    void Rilegge(const std::vector<db::TDataSet *> &DataSets);
    void ReloadResults();
    QIcon IconOf(int index) const;

    document::TDocument &document_;
    TScenarioTree *tree_;
    std::vector<QIcon> images_;
    std::map<int64_t, int> tipologie_;
    std::vector<std::string> visibleItems_;
    QMenu *contextMenu_ = nullptr;
    std::map<int, std::string> atoms_;
    int nextAtom_ = 1;
    int ultimoTipoIntervento_ = 0;
    Variant ultimaZona_;
    int emptyPageIndex_ = -1;
};

// Registers the window as child kind 2 of the document window and the
// "Interventi migliorativi" toggle; at start-up.
void RegistraFinestraScenari();

} // namespace kelvo::scenarios::ui

#pragma once
// The heat-cost accounting window ("Contabilizzazione"): the child form of
// an accounting document's window. On the left the accounting tree with its
// fixed sections, shown by the general options; on the right the page of the
// focused node. The document window's ribbon items and the tree's context
// menu act on the focused element; the rules behind them are in
// accounting/ContabilizzazioneFinestra.h and ContabilizzazioneAlbero.h.

#include "accounting/ContabilizzazioneAlbero.h"
#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmTreeView.h"

#include <QIcon>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QMenu;

namespace kelvo::framework {
class TPrintBase;
}

namespace kelvo::editor::ui {
class TDocumentForm;
}

namespace kelvo::accounting::ui {

class TContabilizzazioneForm;
class TfrmImportaDaKelvo;

// The tree half of the window.
class TContabilizzazioneTree : public TRegoleAlbero<framework::ui::TTreeForm> {
public:
    TContabilizzazioneTree(TContabilizzazioneForm &form, QWidget *parent);
    // The focused node's page, as after a click on it.
    void ShowFocusedPage()
    {
        if (framework::TDBVirtualNode *n = DBTree.FocusedNode()) TreeFocusChanged(n);
    }

protected:
    void TreeFocusChanged(framework::TDBVirtualNode *node) override;
    void TreeSetDropMode(framework::ui::TDBVirtualTreeView *source, framework::TDBVirtualNode *target,
                         framework::TDropMode choice, framework::TDropEffect &effect,
                         framework::TDropMode &mode) override;
    void DataSourceUpdateData() override;

private:
    TContabilizzazioneForm &form_;
};

class TContabilizzazioneForm : public framework::ui::TChildFormBase, public framework::ui::ITreeForm {
    Q_OBJECT
public:
    explicit TContabilizzazioneForm(framework::ui::TDocumentFormBase &window);
    ~TContabilizzazioneForm() override;

    document::TDocument &GetDocument() const { return document_; }
    TContabilizzazioneTree *TreeForm() const { return tree_; }
    framework::ui::TDBVirtualTreeView *Tree() const;
    TAlberoContabilizzazione &Albero() { return *albero_; }
    editor::ui::TDocumentForm *DocumentForm() const;

    // The questions and messages of the commands; dialogs unless replaced.
    std::function<bool(const QString &caption, QString &name)> AskName;
    std::function<bool(const QString &question)> Confirm;
    std::function<void(const QString &text, bool warning)> Inform;

    // --- what the window shows
    void UpdateCommands() override;
    void PostChanges() override;
    void CancelChanges() override;
    bool IsModified() override;
    bool CanClose() override;
    // Icons, texts and visibility of every node from the options now.
    void RefreshVisibility();
    bool IsNodeHidden(const framework::TDBVirtualNode *node) const;
    // The items the context menu shows for the focused node.
    const std::vector<std::string> &VisibleItems() const { return visibleItems_; }
    QMenu *ContextMenu();
    // After the options were posted: the tree, its visibility and the commands again.
    void ReloadTree();

    void FocusChanged(framework::TDBVirtualNode *node);
    int FocusedKind() const { return albero_->FocusedKind(); }
    int FocusedID() const { return albero_->FocusedID(); }

    // --- the commands
    // A context-menu item of the "Nuovo" group; the new ID, 0 when cancelled.
    int NuovoElemento(const std::string &voce);
    void Rinomina();
    // Asks, then removes the focused element; False when answered No.
    bool Elimina();
    void MoveUp();
    void MoveDown();
    void Duplica();
    // The focused element into the user archive, with the outcome told.
    void Esporta();
    // The archive window of an import item, as the import tool window.
    void Importa(const std::string &voce);
    // "Importa dati da pratica energetica": the dialog on the document, then
    // the tree reloaded whatever the outcome; a failure goes on to the caller.
    void btnImportaDaKelvoClick();
    // Runs the import dialog; the dialog's own Execute unless replaced.
    std::function<bool(TfrmImportaDaKelvo &dialog, document::TDocument &document)> EseguiImportaDaKelvo;

    // --- the prints: pending edits settled, a calculated engine required
    // ("Calcolo non ancora effettuato"), the unit or season asked where the
    // report needs one, then the report in the document window's preview.
    void btnStampaPotenzaTermicaClick();
    void btnStampaPrevisionaleClick();
    void btnStampaConsuntivoClick();
    void btnStampaMillesimaleClick();
    void ExecuteStampaRelazionePotenza(const Variant &IDSubalterno);
    // The forecast (0) or the final statement of a season, titled by the command.
    void ExecuteStampaRelazionePrevisionale(const Variant &IDStagione, const QString &titolo);
    void ExecuteStampaRelazioneMillesimale();
    // Where a print goes: the document window's preview unless replaced.
    std::function<void(const QString &titolo, std::unique_ptr<framework::TPrintBase> stampa)> Anteprima;
    // The choosers of the prints; the dialogs unless replaced. False for Annulla.
    std::function<bool(Variant &IDSubalterno)> ScegliSubalterno;
    std::function<bool(Variant &IDStagione)> ScegliStagione;

    // ITreeForm: the archive window's "Importa" drops into this tree.
    void DropNodes(framework::TDBVirtualTree &sourceTree, framework::TDBVirtualNode *target, framework::TDropMode mode,
                   framework::TDropEffect effect) override;
    framework::ui::TDBVirtualTreeView *GetTree() override { return Tree(); }
    bool SameNodeType(int kindA, int kindB) override { return kindA == kindB; }

private:
    void BindCommands();
    void BindPrints();
    // Pending edits settled and the engine there; False when the user cancelled.
    bool PreparaStampa();
    void BindItem(const char *name, std::function<void()> handler);
    void BuildMenus();
    std::function<void()> Azione(const std::string &voce);
    void AfterChange();

    document::TDocument &document_;
    TContabilizzazioneTree *tree_ = nullptr;
    std::unique_ptr<TAlberoContabilizzazione> albero_;
    std::vector<QIcon> images_;
    std::vector<std::string> visibleItems_;
    QMenu *contextMenu_ = nullptr;
    QTimer treeTimer_;
    int emptyPageIndex_ = -1;
};

// Makes this the window of the document window's child kind 3.
void RegistraFinestraContabilizzazione();

} // namespace kelvo::accounting::ui

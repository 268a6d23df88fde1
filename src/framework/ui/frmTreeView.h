#pragma once
// The base of every window that edits a tree table: the data-aware tree on
// the left, the page of the focused node's kind on the right. The rules of
// the hierarchy (positions, moves, copies, deletes, transactions) are in
// framework/TreeFormRules.h; this window wires them to the tree view, the
// pages and the user's questions.

#include "framework/TreeFormRules.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/MultiPage.h"

#include <QSplitter>
#include <QWidget>

namespace kelvo::framework::ui {

class TTreeForm;

// How other windows drop nodes into a tree window without knowing its class.
class ITreeForm {
public:
    virtual ~ITreeForm() = default;
    virtual void DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect) = 0;
    virtual TDBVirtualTreeView *GetTree() = 0;
    virtual bool SameNodeType(int kindA, int kindB) = 0;
};

// The tree view exists before the rules that work on its nodes.
struct TTreeViewHolder {
    TTreeViewHolder() : Tree(new TDBVirtualTreeView(nullptr)) {}
    TDBVirtualTreeView *Tree;
};

class TTreeForm : public QWidget, public TTreeViewHolder, public TTreeFormRules, public ITreeForm {
    Q_OBJECT
public:
    explicit TTreeForm(QWidget *parent = nullptr);
    ~TTreeForm() override;

    QSplitter *Splitter;
    TMultiPage *MultiPage;

    // One page class per node kind; a kind registered again gets the new class.
    void RegisterPage(int kind, const TFramedPageClass *pageClass);

    // ITreeForm
    void DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect) override;
    TDBVirtualTreeView *GetTree() override { return Tree; }
    bool SameNodeType(int kindA, int kindB) override { return TTreeFormRules::SameNodeType(kindA, kindB); }

    // The private messages, posted so that the work runs after the current event.
    void PostReloadMessage();
    void PostNotify(int wParam, int lParam);
    void PostTreeChangedMessage();

    // The window may close (also asked by closeEvent).
    virtual bool CloseQuery();

protected:
    // Handlers of the tree's notifications, as the window reacts to them.
    virtual void TreeFocusChanging(TDBVirtualNode *oldNode, TDBVirtualNode *newNode, bool &allowed);
    virtual void TreeFocusChanged(TDBVirtualNode *node);
    virtual void TreeCollapsing(TDBVirtualNode *node, bool &allowed);
    // Dragging and dropping nodes of this tree or of another window's tree.
    virtual void TreeDragAllowed(TDBVirtualNode *node, bool &allowed);
    virtual void TreeSetDropMode(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode choice,
                                 TDropEffect &effect, TDropMode &mode);
    virtual void TreeDragOver(TDBVirtualTreeView *source, TDropMode mode, bool &accept);
    virtual void TreeDragDrop(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode mode, TDropEffect effect);
    virtual void DataSourceStateChange();
    virtual void DataSourceUpdateData();
    virtual void PageSourceStateChange();
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void EndPaintFreeze();
    bool frozen_ = false;
    bool shownOnce_ = false;
};

} // namespace kelvo::framework::ui

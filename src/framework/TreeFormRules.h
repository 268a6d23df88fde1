#pragma once
// The rules every hierarchy of the program shares, as the tree windows use
// them: leaving a node with pending edits, numbering and shifting positions
// among siblings, moving, copying, exporting and deleting nodes with their
// subtree, keeping names unique, and grouping each structural change into one
// transaction on the target connection that is rolled back whole on failure.
// The window (ui/frmTreeView.h) adds the tree view, the pages and the
// commands; everything here runs without a display.

#include "framework/DBVirtualTree.h"

#include "lib/db/GenUtilsData.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {

// Node kind → page index, kept sorted by kind.
class TPageMap {
public:
    void Set(int key, int value);
    int IndexOf(int key) const;
    std::pair<int, int> Item(int index) const { return items_.at(size_t(index)); }
    int Count() const { return int(items_.size()); }
    void Delete(int index) { items_.erase(items_.begin() + index); }
    void Clear() { items_.clear(); }

private:
    std::vector<std::pair<int, int>> items_;
};

class TTreeFormRules {
public:
    explicit TTreeFormRules(TDBVirtualTree &tree);
    virtual ~TTreeFormRules();
    TTreeFormRules(const TTreeFormRules &) = delete;
    TTreeFormRules &operator=(const TTreeFormRules &) = delete;

    TDBVirtualTree &DBTree;
    // The tree table's dataset, and the detail dataset of the page shown.
    db::TDataSource DataSource;
    db::TDataSource PageSource;
    db::TDataSet *TreeDataSet() const { return DataSource.DataSet(); }

    TPageMap PageMap;
    int DefaultPageIndex = -1;
    // The page index for a node's kind (DefaultPageIndex when none).
    int PageIndexOfNode(const TDBVirtualNode *node) const;

    Variant EditStartID;
    bool Copying = false;

    // The setting "AskSaveForNode"; asking when unset.
    std::function<bool()> AskSaveForNode;
    // Shows an error box (errors while refreshing after a commit or rollback).
    std::function<void(const std::string &message)> ShowError;
    // The deferred reload and tree-changed notifications of the window; run
    // at once when unset.
    std::function<void()> PostReload;
    std::function<void()> PostTreeChanged;

    // --- overridable operations
    virtual void PostChanges();
    virtual void CancelChanges();
    virtual bool IsEditing();
    virtual void ReloadTree();
    virtual void HandleNotify(int, int) {}
    virtual void TreeChanged() {}
    virtual void BeginEdit();
    virtual void EndEdit(int newID, bool notify);
    virtual void RollbackEdit(const std::vector<db::TDataSet *> &dataSets);
    virtual db::TDataSet *GetNodeDataSet(TDBVirtualNode *node);
    virtual void RequeryTree();
    virtual std::string GetTableName() { return "Tree"; }
    virtual void BeforeMoveDetail(TDBVirtualNode *, const Variant &) {}
    virtual int GetMaxPosition(const Variant &parentID, db::TDataSet &dataSet);
    virtual bool CanAddTo(TDBVirtualNode *node);
    virtual bool CanDelete(TDBVirtualNode *node);
    virtual bool CanDuplicate(TDBVirtualNode *node);
    virtual bool CanRename(TDBVirtualNode *node);
    virtual bool NotifyAfterCopy(db::TDataSet &) { return false; }
    virtual std::vector<db::TDataSet *> GetDependentDataSets(db::TDataSet &) { return {}; }
    virtual bool KeepsNameAsIs(db::TDataSet &) { return false; }
    virtual bool UniqueNamePerParent(db::TDataSet &) { return true; }
    virtual bool IsMovableNode(TDBVirtualTree &tree, TDBVirtualNode *node);
    virtual void DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect);
    virtual void CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode, TDropEffect &effect);
    virtual std::string GetNodeTypeFilter(int kind);
    virtual int CopyRecord(db::TDataSet &source, db::TDataSet &target, int position, const Variant &parentID);
    virtual void AfterCopyRecord(db::TDataSet &, db::TDataSet &) {}
    // A folder (the source's current record) that copies into another archive
    // never reproduce: its contents take its place in the destination.
    virtual bool SkipsFolderInCopy(db::TDataSet &) { return false; }
    virtual int CopySubtree(TDBVirtualNode *node, db::TDataSet &source, bool withChildren, int position,
                            const Variant &parentID, db::TDataSet &target);
    virtual int GetNameMaxLength() { return 50; }
    virtual bool SameNodeType(int kindA, int kindB) { return kindA == kindB; }
    virtual void ExportNode(db::TDataSet &target, Variant parentID);
    virtual void ExportToFolder(db::TDataSet &target, Variant &folderID);
    virtual int NodeTypeOfKind(int kind) { return kind; }
    // Tables whose rows share the node's ID and go with a deleted node.
    virtual std::vector<std::string> GetDetailTableNames() { return {}; }

    // --- operations
    void RegisterPageIndex(int kind, int pageIndex) { PageMap.Set(kind, pageIndex); }
    void DeleteFocusedNode(const std::vector<db::TDataSet *> &dependentDataSets);
    void ShiftPositions(const Variant &parentID, int position);
    void MoveNode(TDBVirtualNode *target, TDropMode mode);
    void CopyAncestors(TDBVirtualNode *node, db::TDataSet &source, Variant &targetParentID, db::TDataSet &target);
    db::TADOConnection *GetConnection() const;
    static db::TADOConnection *GetDataSetConnection(db::TDataSet &dataSet);
    db::TADOConnection *GetCopyConnection() const { return copyConnection_ ? copyConnection_ : GetConnection(); }
    void SetCopyConnection(db::TADOConnection *connection) { copyConnection_ = connection; }

    // Pending edits of the tree dataset settled: always asking, or per the
    // setting; False when the user cancelled.
    bool SettlePendingEdits(bool alwaysAsk = false);
    // The drop decision while something is dragged over target: the mode
    // and effect for the tree's own above/below choice (sourceTree nullptr:
    // not a tree).
    TDropMode DropModeFor(TDBVirtualTree *sourceTree, TDBVirtualNode *target, TDropMode treeChoice,
                          TDropEffect &effect);
    // The window may close.
    bool CanCloseTree() { return SettlePendingEdits(true); }
    // The parent key of a node: Null for a top-level node.
    static Variant ParentKeyOf(const TDBVirtualNode *node);

private:
    Variant UniqueNodeName(db::TDataSet &source, db::TDataSet &target, const std::string &name, const Variant &parentID,
                           int kind, int excludedID);
    void Post(const std::function<void()> &deferred, void (TTreeFormRules::*now)());
    void ReloadNow() { ReloadTree(); }
    void TreeChangedNow() { TreeChanged(); }
    db::TADOConnection *copyConnection_ = nullptr;
    bool editing_ = false;
};

} // namespace kelvo::framework

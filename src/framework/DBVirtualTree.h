#pragma once
// The data-aware tree without its view: a self-referencing table (every
// record has a key and its parent's key) held as a tree of nodes that stays
// in step with the dataset's current record. Focusing a node moves the
// dataset; moving the dataset focuses the record's node. A full load reuses
// the nodes it already has, so a reload keeps what was expanded; with load on
// demand one level is read at a time through a dataset filter; a start key
// shows one subtree only.
//
// The view (ui/DBVirtualTreeView.h) paints from the nodes only: nothing here
// is read from the dataset while a node is drawn.

#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo::framework {

class TDBVirtualTree;

// Where a dragged node lands relative to the node under the mouse, and what
// the drop does with it.
enum class TDropMode { Nowhere, Above, OnNode, Below };
enum class TDropEffect { None, Copy, Move };

// An extra object a window attaches to a node (freed with the node).
class TNodeData {
public:
    virtual ~TNodeData() = default;
};

class TDBVirtualNode {
public:
    explicit TDBVirtualNode(Variant key) : Key(std::move(key)) {}
    virtual ~TDBVirtualNode() = default;
    TDBVirtualNode(const TDBVirtualNode &) = delete;
    TDBVirtualNode &operator=(const TDBVirtualNode &) = delete;

    Variant Key;
    std::string Text;
    Variant Position = Variant::Null();
    int NodeType = 0;
    int ImageIndex = -1;
    bool Loaded = false;
    bool WasExpanded = false;
    std::unique_ptr<TNodeData> Data;

    // --- place in the tree
    TDBVirtualNode *Parent() const { return parent_; }
    const std::vector<std::unique_ptr<TDBVirtualNode>> &Children() const { return children_; }
    int ChildCount() const { return int(children_.size()); }
    TDBVirtualNode *Child(int index) const { return children_.at(size_t(index)).get(); }
    TDBVirtualNode *FirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TDBVirtualNode *LastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    // Index among its parent's children; -1 for the hidden root.
    int Index() const;
    TDBVirtualNode *NextSibling() const;
    TDBVirtualNode *PrevSibling() const;
    // 0 for a top-level node; -1 for the hidden root.
    int Level() const;
    bool IsHiddenRoot() const { return parent_ == nullptr; }
    bool IsAncestorOf(const TDBVirtualNode *node) const;
    bool Expanded() const { return expanded_; }
    // With load on demand: the node has children that are not loaded yet.
    bool HasChildren() const { return !children_.empty() || childrenHint_; }

private:
    friend class TDBVirtualTree;
    TDBVirtualNode *parent_ = nullptr;
    std::vector<std::unique_ptr<TDBVirtualNode>> children_;
    bool expanded_ = false;
    bool childrenHint_ = false;
};

class TDBVirtualTree {
public:
    TDBVirtualTree();
    virtual ~TDBVirtualTree();
    TDBVirtualTree(const TDBVirtualTree &) = delete;
    TDBVirtualTree &operator=(const TDBVirtualTree &) = delete;

    // --- properties
    db::TDataSource *DataSource() const;
    void SetDataSource(db::TDataSource *dataSource);
    db::TDataSet *DataSet() const;
    bool LinkActive() const;
    std::string KeyFieldName, ParentFieldName, TextFieldName, PositionFieldName, IconFieldName, NodeTypeFieldName;
    const std::string &StartKeyValue() const { return startKeyValue_; }
    void SetStartKeyValue(const std::string &value);
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool value);
    bool LoadOnDemand() const { return loadOnDemand_; }
    void SetLoadOnDemand(bool value);
    bool AutoRefresh() const { return autoRefresh_; }
    void SetAutoRefresh(bool value);

    // --- nodes
    TDBVirtualNode *HiddenRoot() const { return root_.get(); }
    TDBVirtualNode *FirstTopLevel() const { return root_->FirstChild(); }
    // Nullptr for a Null key or an unknown key.
    TDBVirtualNode *FindNodeByKey(const Variant &key) const;
    // Every node in tree order (parents before children).
    std::vector<TDBVirtualNode *> AllNodes() const;
    int NodeCount() const { return int(AllNodes().size()); }

    // --- loading
    void RefreshTree();
    void LoadTree();
    void LoadChildren(TDBVirtualNode *node);
    TDBVirtualNode *LoadPathTo(const Variant &key);
    void RefreshNodeFromRecord(TDBVirtualNode *node, bool fireEvent);
    // The filter LoadChildren sets for that parent (nullptr: the top level).
    std::string ChildrenFilter(TDBVirtualNode *node) const;
    // Removes every node.
    void Clear();

    // --- focus and expansion, as the user asks for them; each answers
    // whether it happened.
    TDBVirtualNode *FocusedNode() const { return focused_; }
    bool FocusNode(TDBVirtualNode *node);
    bool Expand(TDBVirtualNode *node);
    bool Collapse(TDBVirtualNode *node);
    void FullExpand();
    void FullCollapse();
    // Moves the focus to the dataset's current record.
    void SyncFocus();

    // --- update blocks (the view is told once at the end)
    void BeginUpdate();
    void EndUpdate();
    bool Busy() const { return syncing_ > 0 || updateCount_ > 0; }
    bool Loading() const { return loading_; }
    // A block in which the dataset's own scroll notifications are ignored;
    // its end re-synchronises the focus.
    void BeginSynch();
    void EndSynch();

    // --- events
    std::function<void(TDBVirtualNode *oldNode, TDBVirtualNode *newNode, bool &allowed)> OnFocusChanging;
    std::function<void(TDBVirtualNode *node)> OnFocusChanged;
    std::function<void(TDBVirtualNode *node, bool &allowed)> OnExpanding;
    std::function<void(TDBVirtualNode *node)> OnExpanded;
    std::function<void(TDBVirtualNode *node, bool &allowed)> OnCollapsing;
    std::function<void(TDBVirtualNode *node)> OnRefreshNode;
    // For the view: the structure changed (reset), one node's text changed,
    // the focus or an expansion changed.
    std::function<void()> OnStructureChanged;
    std::function<void(TDBVirtualNode *node)> OnNodeChanged;
    std::function<void()> OnViewStateChanged;

protected:
    virtual std::unique_ptr<TDBVirtualNode> CreateDBNode(const Variant &key);

private:
    class Link;
    friend class Link;
    void LinkActiveChanged();
    void LinkDataSetChanged();
    void LinkDataSetScrolled();
    Variant StartKey() const;
    TDBVirtualNode *AddChild(TDBVirtualNode *parent, std::unique_ptr<TDBVirtualNode> node);
    std::unique_ptr<TDBVirtualNode> Detach(TDBVirtualNode *node);
    void DeleteNode(TDBVirtualNode *node);
    void DeleteChildren(TDBVirtualNode *node);
    void Forget(TDBVirtualNode *node);
    void MapNode(TDBVirtualNode *node);
    void SetFocusedQuiet(TDBVirtualNode *node);
    void StructureChanged();
    void ViewStateChanged();
    bool BrowseMode();

    std::unique_ptr<Link> link_;
    std::unique_ptr<TDBVirtualNode> root_;
    std::unordered_map<int64_t, TDBVirtualNode *> map_;
    TDBVirtualNode *focused_ = nullptr;
    std::string startKeyValue_;
    bool showRoot_ = false;
    bool loadOnDemand_ = false;
    bool autoRefresh_ = false;
    bool loading_ = false;
    bool destroying_ = false;
    int syncing_ = 0;
    int updateCount_ = 0;
    bool structurePending_ = false;
    bool viewPending_ = false;
};

// The word for a Null key in a filter, or the key's text in single quotes.
std::string FilterKeyText(const Variant &key);

} // namespace kelvo::framework

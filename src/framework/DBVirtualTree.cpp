#include "framework/DBVirtualTree.h"

#include "lib/db/ADODB.h"

#include <algorithm>
#include <unordered_set>

namespace kelvo::framework {

using db::TDataSet;
using db::TField;

namespace {

bool SameKey(const Variant &a, const Variant &b)
{
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() && b.IsNullOrEmpty();
    return a.AsInt64() == b.AsInt64();
}

std::string KeyText(const Variant &key) { return key.IsNullOrEmpty() ? std::string() : key.AsString(); }

// Restores what a scan of the dataset changed, also when the scan fails.
class ScanScope {
public:
    ScanScope(TDataSet &ds, const std::string &index) : ds_(ds)
    {
        ds_.DisableControls();
        bookmark_ = ds_.GetBookmark();
        ado_ = dynamic_cast<db::TCustomADODataSet *>(&ds_);
        if (ado_ && !index.empty()) {
            savedIndex_ = ado_->IndexFieldNames();
            ado_->SetIndexFieldNames(index);
            indexSet_ = true;
        }
    }
    ~ScanScope()
    {
        try {
            if (filtered_) ds_.SetFiltered(false);
            if (indexSet_) ado_->SetIndexFieldNames(savedIndex_);
            if (!bookmark_.IsNull() && ds_.BookmarkValid(bookmark_)) ds_.GotoBookmark(bookmark_);
        } catch (...) {
            // The dataset stays usable where it is; the scan's own error, if
            // any, is the one that matters.
        }
        ds_.EnableControls();
    }
    void Filter(const std::string &text)
    {
        ds_.SetFilter(text);
        ds_.SetFiltered(true);
        filtered_ = true;
    }

private:
    TDataSet &ds_;
    db::TBookmark bookmark_;
    db::TCustomADODataSet *ado_ = nullptr;
    std::string savedIndex_;
    bool indexSet_ = false;
    bool filtered_ = false;
};

} // namespace

std::string FilterKeyText(const Variant &key)
{
    if (key.IsNullOrEmpty()) return "null";
    return "'" + key.AsString() + "'";
}

// ---------------------------------------------------------------------------
// Nodes

int TDBVirtualNode::Index() const
{
    if (!parent_) return -1;
    const auto &siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return int(i);
    return -1;
}

TDBVirtualNode *TDBVirtualNode::NextSibling() const
{
    int i = Index();
    if (i < 0 || i + 1 >= parent_->ChildCount()) return nullptr;
    return parent_->Child(i + 1);
}

TDBVirtualNode *TDBVirtualNode::PrevSibling() const
{
    int i = Index();
    if (i <= 0) return nullptr;
    return parent_->Child(i - 1);
}

int TDBVirtualNode::Level() const
{
    int level = -1;
    for (const TDBVirtualNode *n = parent_; n; n = n->parent_) ++level;
    return level;
}

bool TDBVirtualNode::IsAncestorOf(const TDBVirtualNode *node) const
{
    for (const TDBVirtualNode *n = node ? node->parent_ : nullptr; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// ---------------------------------------------------------------------------
// The data link

class TDBVirtualTree::Link : public db::TDataLink {
public:
    explicit Link(TDBVirtualTree &tree) : tree_(tree) {}

protected:
    void ActiveChanged() override { tree_.LinkActiveChanged(); }
    void DataSetChanged() override { tree_.LinkDataSetChanged(); }
    void DataSetScrolled(int) override { tree_.LinkDataSetScrolled(); }
    void RecordChanged(db::TField *) override {}

private:
    TDBVirtualTree &tree_;
};

TDBVirtualTree::TDBVirtualTree() : link_(std::make_unique<Link>(*this)), root_(std::make_unique<TDBVirtualNode>(Variant::Null())) {}

TDBVirtualTree::~TDBVirtualTree()
{
    destroying_ = true;
    link_->SetDataSource(nullptr);
}

db::TDataSource *TDBVirtualTree::DataSource() const { return link_->DataSource(); }
db::TDataSet *TDBVirtualTree::DataSet() const { return link_->DataSet(); }
bool TDBVirtualTree::LinkActive() const { return link_->Active(); }

void TDBVirtualTree::SetDataSource(db::TDataSource *dataSource)
{
    if (dataSource == link_->DataSource()) return;
    bool wasActive = link_->Active();
    link_->SetDataSource(dataSource);
    // A link that stays inactive gets no notification: the tree is emptied here.
    if (wasActive && !link_->Active()) LinkActiveChanged();
}

void TDBVirtualTree::SetStartKeyValue(const std::string &value)
{
    if (value == startKeyValue_) return;
    startKeyValue_ = value;
    if (value.empty()) showRoot_ = false;
    if (LinkActive()) RefreshTree();
}

void TDBVirtualTree::SetShowRoot(bool value)
{
    showRoot_ = !startKeyValue_.empty() && value;
    if (showRoot_ == value && LinkActive()) RefreshTree();
}

void TDBVirtualTree::SetLoadOnDemand(bool value)
{
    loadOnDemand_ = value;
    if (value) autoRefresh_ = false;
    if (LinkActive()) RefreshTree();
}

void TDBVirtualTree::SetAutoRefresh(bool value) { autoRefresh_ = value && !loadOnDemand_; }

Variant TDBVirtualTree::StartKey() const
{
    int64_t key = 0;
    if (!startKeyValue_.empty() && TryStrToInt64(startKeyValue_, key)) return Variant(key);
    return Variant::Null();
}

// ---------------------------------------------------------------------------
// Nodes of the tree

TDBVirtualNode *TDBVirtualTree::FindNodeByKey(const Variant &key) const
{
    if (key.IsNullOrEmpty()) return nullptr;
    auto it = map_.find(key.AsInt64());
    return it == map_.end() ? nullptr : it->second;
}

std::vector<TDBVirtualNode *> TDBVirtualTree::AllNodes() const
{
    std::vector<TDBVirtualNode *> out;
    std::vector<TDBVirtualNode *> stack;
    for (auto it = root_->children_.rbegin(); it != root_->children_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        TDBVirtualNode *n = stack.back();
        stack.pop_back();
        out.push_back(n);
        for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

std::unique_ptr<TDBVirtualNode> TDBVirtualTree::CreateDBNode(const Variant &key)
{
    return std::make_unique<TDBVirtualNode>(key);
}

TDBVirtualNode *TDBVirtualTree::AddChild(TDBVirtualNode *parent, std::unique_ptr<TDBVirtualNode> node)
{
    node->parent_ = parent;
    parent->children_.push_back(std::move(node));
    StructureChanged();
    return parent->children_.back().get();
}

std::unique_ptr<TDBVirtualNode> TDBVirtualTree::Detach(TDBVirtualNode *node)
{
    TDBVirtualNode *parent = node->parent_;
    auto &siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [node](const auto &p) { return p.get() == node; });
    std::unique_ptr<TDBVirtualNode> owned = std::move(*it);
    siblings.erase(it);
    owned->parent_ = nullptr;
    StructureChanged();
    return owned;
}

void TDBVirtualTree::Forget(TDBVirtualNode *node)
{
    for (auto &child : node->children_) Forget(child.get());
    if (node == focused_) focused_ = nullptr;
    if (!destroying_ && !node->Key.IsNullOrEmpty()) {
        auto it = map_.find(node->Key.AsInt64());
        if (it != map_.end() && it->second == node) map_.erase(it);
    }
}

void TDBVirtualTree::DeleteNode(TDBVirtualNode *node)
{
    Forget(node);
    Detach(node);
}

void TDBVirtualTree::DeleteChildren(TDBVirtualNode *node)
{
    for (auto &child : node->children_) Forget(child.get());
    node->children_.clear();
    StructureChanged();
}

void TDBVirtualTree::MapNode(TDBVirtualNode *node)
{
    if (!node->Key.IsNullOrEmpty()) map_[node->Key.AsInt64()] = node;
}

void TDBVirtualTree::Clear()
{
    DeleteChildren(root_.get());
}

void TDBVirtualTree::StructureChanged()
{
    if (updateCount_ > 0)
        structurePending_ = true;
    else if (OnStructureChanged)
        OnStructureChanged();
}

void TDBVirtualTree::ViewStateChanged()
{
    if (updateCount_ > 0)
        viewPending_ = true;
    else if (OnViewStateChanged)
        OnViewStateChanged();
}

void TDBVirtualTree::BeginUpdate() { ++updateCount_; }

void TDBVirtualTree::EndUpdate()
{
    if (updateCount_ == 0) return;
    if (--updateCount_ > 0) return;
    bool structure = structurePending_, view = viewPending_;
    structurePending_ = viewPending_ = false;
    if (structure && OnStructureChanged)
        OnStructureChanged();
    else if (view && OnViewStateChanged)
        OnViewStateChanged();
}

void TDBVirtualTree::BeginSynch() { ++syncing_; }

void TDBVirtualTree::EndSynch()
{
    if (syncing_ > 0) --syncing_;
    if (!Busy()) SyncFocus();
}

bool TDBVirtualTree::BrowseMode()
{
    TDataSet *ds = DataSet();
    if (ds && ds->Active()) ds->CheckBrowseMode();
    return true;
}

// ---------------------------------------------------------------------------
// Loading

void TDBVirtualTree::RefreshNodeFromRecord(TDBVirtualNode *node, bool fireEvent)
{
    if (!node || node->IsHiddenRoot()) return;
    TDataSet *ds = DataSet();
    if (!ds) return;
    node->Text = ds->FieldByName(TextFieldName).AsString();
    if (!PositionFieldName.empty()) node->Position = ds->FieldByName(PositionFieldName).Value();
    if (!IconFieldName.empty()) node->ImageIndex = ds->FieldByName(IconFieldName).AsInteger();
    if (!NodeTypeFieldName.empty()) node->NodeType = ds->FieldByName(NodeTypeFieldName).AsInteger();
    node->Loaded = true;
    if (fireEvent && OnRefreshNode) OnRefreshNode(node);
    if (OnNodeChanged && updateCount_ == 0) OnNodeChanged(node);
}

void TDBVirtualTree::RefreshTree()
{
    if (!LinkActive()) return;
    if (loadOnDemand_)
        LoadChildren(nullptr);
    else
        LoadTree();
    SyncFocus();
}

void TDBVirtualTree::LoadTree()
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active()) return;
    BeginUpdate();
    loading_ = true;
    struct Done {
        TDBVirtualTree &t;
        ~Done()
        {
            t.loading_ = false;
            t.EndUpdate();
        }
    } done {*this};

    for (TDBVirtualNode *n : AllNodes()) {
        n->Loaded = false;
        n->WasExpanded = n->expanded_;
        n->expanded_ = false;
    }
    Variant start = StartKey();
    {
        std::string order = ParentFieldName + ";" + (PositionFieldName.empty() ? TextFieldName : PositionFieldName);
        ScanScope scope(*ds, order);
        TField &keyField = ds->FieldByName(KeyFieldName);
        TField &parentField = ds->FieldByName(ParentFieldName);
        Variant lastParent = Variant::Null();
        TDBVirtualNode *parentNode = root_.get();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            Variant parentKey = parentField.Value();
            Variant key = keyField.Value();
            if (!SameKey(parentKey, lastParent)) {
                lastParent = parentKey;
                // Records without a parent are top-level records, in whatever order they come.
                parentNode = parentKey.IsNullOrEmpty() ? root_.get() : FindNodeByKey(parentKey);
                if (!parentNode) {
                    // Kept until the parent's own record comes; removed with its
                    // children when it never does.
                    parentNode = AddChild(root_.get(), CreateDBNode(parentKey));
                    MapNode(parentNode);
                    if (!start.IsNull() && SameKey(key, start)) parentNode->Loaded = true;
                }
            }
            if (key.IsNullOrEmpty()) continue;
            TDBVirtualNode *node = FindNodeByKey(key);
            if (node) {
                // A record that names itself or one of its descendants as its
                // parent stays where it is rather than closing a cycle.
                if (node != parentNode && !node->IsAncestorOf(parentNode)) AddChild(parentNode, Detach(node));
            } else {
                node = AddChild(parentNode, CreateDBNode(key));
                MapNode(node);
            }
            RefreshNodeFromRecord(node, true);
        }
    }
    std::vector<TDBVirtualNode *> nodes = AllNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        TDBVirtualNode *n = *it;
        if (n->Loaded) {
            if (!n->children_.empty() && n->WasExpanded) n->expanded_ = true;
        } else {
            TDBVirtualNode *parent = n->parent_;
            DeleteNode(n);
            if (parent && parent != root_.get() && parent->children_.empty()) parent->expanded_ = false;
        }
    }
    if (!start.IsNull()) {
        if (TDBVirtualNode *startNode = FindNodeByKey(start)) {
            std::vector<std::unique_ptr<TDBVirtualNode>> keep;
            if (showRoot_) {
                keep.push_back(Detach(startNode));
            } else {
                while (!startNode->children_.empty()) keep.push_back(Detach(startNode->children_.front().get()));
            }
            Clear();
            for (auto &n : keep) AddChild(root_.get(), std::move(n));
        }
    }
}

std::string TDBVirtualTree::ChildrenFilter(TDBVirtualNode *node) const
{
    Variant parentKey = node ? node->Key : StartKey();
    std::string keyText = FilterKeyText(parentKey);
    if (!node && showRoot_) return KeyFieldName + "=" + keyText;
    return "(" + ParentFieldName + "=" + keyText + ") AND (" + KeyFieldName + "<>" + keyText + ")";
}

void TDBVirtualTree::LoadChildren(TDBVirtualNode *node)
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active()) return;
    if (ds->Filtered()) throw Exception("TDBVirtualTree.LoadChildren: the dataset is already filtered");
    BeginUpdate();
    struct Done {
        TDBVirtualTree &t;
        ~Done() { t.EndUpdate(); }
    } done {*this};
    ScanScope scope(*ds, PositionFieldName.empty() ? TextFieldName : PositionFieldName);
    TField &keyField = ds->FieldByName(KeyFieldName);
    TField &parentField = ds->FieldByName(ParentFieldName);
    // Which keys have children, read before the filter hides them.
    std::unordered_set<int64_t> parents;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        Variant p = parentField.Value();
        if (!p.IsNullOrEmpty()) parents.insert(p.AsInt64());
    }
    scope.Filter(ChildrenFilter(node));
    TDBVirtualNode *parent = node ? node : root_.get();
    DeleteChildren(parent);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        Variant key = keyField.Value();
        TDBVirtualNode *child = AddChild(parent, CreateDBNode(key));
        child->childrenHint_ = !key.IsNullOrEmpty() && parents.count(key.AsInt64()) > 0;
        MapNode(child);
        RefreshNodeFromRecord(child, true);
    }
    if (node) node->childrenHint_ = !node->children_.empty();
}

TDBVirtualNode *TDBVirtualTree::LoadPathTo(const Variant &key)
{
    TDataSet *ds = DataSet();
    if (!ds || !ds->Active() || key.IsNullOrEmpty()) return nullptr;
    // A node already in the tree is the path: reading a level again would
    // drop what lies below it in a tree loaded whole.
    if (TDBVirtualNode *known = FindNodeByKey(key)) return known;
    if (!loadOnDemand_) {
        LoadTree();
        return FindNodeByKey(key);
    }
    Variant parentKey = ds->Lookup(KeyFieldName, key, ParentFieldName);
    if ((!showRoot_ && KeyText(parentKey) == startKeyValue_) || (showRoot_ && KeyText(key) == startKeyValue_)) {
        LoadChildren(nullptr);
        return FindNodeByKey(key);
    }
    if (parentKey.IsNullOrEmpty() || SameKey(parentKey, key)) return nullptr;
    TDBVirtualNode *parentNode = FindNodeByKey(parentKey);
    if (!parentNode) parentNode = LoadPathTo(parentKey);
    if (!parentNode) return nullptr;
    if (parentNode->expanded_) {
        LoadChildren(parentNode);
    } else {
        parentNode->childrenHint_ = true;
        Expand(parentNode);
    }
    return FindNodeByKey(key);
}

// ---------------------------------------------------------------------------
// Focus and expansion

void TDBVirtualTree::SetFocusedQuiet(TDBVirtualNode *node) { focused_ = node; }

bool TDBVirtualTree::FocusNode(TDBVirtualNode *node)
{
    if (node == focused_) return true;
    if (Busy()) {
        focused_ = node;
        ViewStateChanged();
        if (updateCount_ == 0 && OnFocusChanged) OnFocusChanged(node);
        return true;
    }
    bool allowed = true;
    if (OnFocusChanging) OnFocusChanging(focused_, node, allowed);
    if (!allowed) {
        ViewStateChanged();
        return false;
    }
    TDataSet *ds = DataSet();
    bool found = true;
    ++syncing_;
    try {
        BrowseMode();
        if (node && ds && ds->Active()) found = ds->Locate(KeyFieldName, node->Key);
    } catch (...) {
        --syncing_;
        ViewStateChanged();
        throw;
    }
    --syncing_;
    if (!found) {
        ViewStateChanged();
        return false;
    }
    focused_ = node;
    ViewStateChanged();
    if (OnFocusChanged) OnFocusChanged(node);
    return true;
}

void TDBVirtualTree::SyncFocus()
{
    TDataSet *ds = DataSet();
    if (!LinkActive() || !ds) return;
    Variant key = ds->IsEmpty() ? Variant::Null() : ds->FieldByName(KeyFieldName).Value();
    TDBVirtualNode *node = FindNodeByKey(key);
    if (!node && loadOnDemand_ && !key.IsNullOrEmpty()) {
        ++syncing_;
        try {
            node = LoadPathTo(key);
        } catch (...) {
            --syncing_;
            throw;
        }
        --syncing_;
    }
    if (node != focused_) {
        focused_ = node;
        if (updateCount_ == 0 && OnFocusChanged) OnFocusChanged(node);
    }
    ViewStateChanged();
}

bool TDBVirtualTree::Expand(TDBVirtualNode *node)
{
    if (!node || node->IsHiddenRoot() || node->expanded_ || !node->HasChildren()) return false;
    bool busy = Busy();
    bool allowed = true;
    if (!busy && OnExpanding) OnExpanding(node, allowed);
    if (!allowed) {
        ViewStateChanged();
        return false;
    }
    BrowseMode();
    if (loadOnDemand_) {
        ++syncing_;
        try {
            LoadChildren(node);
        } catch (...) {
            --syncing_;
            throw;
        }
        --syncing_;
    }
    node->expanded_ = !node->children_.empty();
    ViewStateChanged();
    if (!busy) {
        if (loadOnDemand_) SyncFocus();
        if (OnExpanded) OnExpanded(node);
    }
    return node->expanded_;
}

bool TDBVirtualTree::Collapse(TDBVirtualNode *node)
{
    if (!node || !node->expanded_) return false;
    bool allowed = true;
    if (!loading_ && OnCollapsing) OnCollapsing(node, allowed);
    if (!allowed) {
        ViewStateChanged();
        return false;
    }
    BrowseMode();
    if (loadOnDemand_) {
        if (node->IsAncestorOf(focused_)) {
            TDataSet *ds = DataSet();
            bool found = false;
            ++syncing_;
            try {
                found = ds && ds->Locate(KeyFieldName, node->Key);
            } catch (...) {
                --syncing_;
                throw;
            }
            --syncing_;
            if (!found) {
                ViewStateChanged();
                return false;
            }
            focused_ = node;
            if (updateCount_ == 0 && OnFocusChanged) OnFocusChanged(node);
        }
        // Read again on the next expansion.
        DeleteChildren(node);
        node->childrenHint_ = true;
    }
    node->expanded_ = false;
    ViewStateChanged();
    return true;
}

void TDBVirtualTree::FullExpand()
{
    // Parents first, so that load on demand finds the children it opens.
    std::vector<TDBVirtualNode *> work;
    for (auto &n : root_->children_) work.push_back(n.get());
    while (!work.empty()) {
        TDBVirtualNode *n = work.back();
        work.pop_back();
        if (!n->expanded_ && n->HasChildren()) Expand(n);
        for (auto &c : n->children_) work.push_back(c.get());
    }
}

void TDBVirtualTree::FullCollapse()
{
    std::vector<TDBVirtualNode *> nodes = AllNodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if ((*it)->expanded_ && FindNodeByKey((*it)->Key) == *it) Collapse(*it);
}

// ---------------------------------------------------------------------------
// Data-link events

void TDBVirtualTree::LinkActiveChanged()
{
    if (destroying_) return;
    if (LinkActive()) {
        map_.clear();
        if (TDataSet *ds = DataSet()) map_.reserve(size_t(std::max(0, ds->RecordCount())) * 2);
        RefreshTree();
    } else {
        Clear();
        map_.clear();
        focused_ = nullptr;
        ViewStateChanged();
    }
}

void TDBVirtualTree::LinkDataSetChanged()
{
    if (Busy()) return;
    TDataSet *ds = DataSet();
    if (!ds || ds->State() != db::dsBrowse) return;
    if (autoRefresh_)
        RefreshTree();
    else
        SyncFocus();
}

void TDBVirtualTree::LinkDataSetScrolled()
{
    if (Busy()) return;
    ++syncing_;
    try {
        SyncFocus();
    } catch (...) {
        --syncing_;
        throw;
    }
    --syncing_;
}

} // namespace kelvo::framework

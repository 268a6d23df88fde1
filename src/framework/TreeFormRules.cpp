#include "framework/TreeFormRules.h"

#include "lib/db/GenUtilsDB.h"
#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::framework {

using db::TDataSet;

namespace {

db::TCustomADODataSet &Ado(TDataSet &ds)
{
    auto *ado = dynamic_cast<db::TCustomADODataSet *>(&ds);
    if (!ado) throw EAssertionFailed("Assertion failure (ADO dataset) in frmTreeView");
    return *ado;
}

bool InEdit(const TDataSet *ds)
{
    return ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert || ds->State() == db::dsSetKey);
}

int PositionOf(const TDBVirtualNode *node) { return node ? db::VarToIntZero(node->Position) : 0; }

std::string ParentCondition(const Variant &parentID)
{
    return parentID.IsNullOrEmpty() ? "WHERE ParentID IS NULL" : "WHERE ParentID = " + std::to_string(parentID.AsInt64());
}

// Controls of the dataset and updates of the tree held for the length of a block.
class Suspend {
public:
    Suspend(TDBVirtualTree &tree, TDataSet *ds) : tree_(tree), ds_(ds)
    {
        tree_.BeginUpdate();
        if (ds_) ds_->DisableControls();
    }
    ~Suspend()
    {
        if (ds_) ds_->EnableControls();
        tree_.EndUpdate();
        try {
            tree_.SyncFocus();
        } catch (...) {
            // The focus follows the dataset at its next move.
        }
    }

private:
    TDBVirtualTree &tree_;
    TDataSet *ds_;
};

} // namespace

// ---------------------------------------------------------------------------

void TPageMap::Set(int key, int value)
{
    auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const auto &p, int k) { return p.first < k; });
    if (it != items_.end() && it->first == key)
        it->second = value;
    else
        items_.insert(it, {key, value});
}

int TPageMap::IndexOf(int key) const
{
    auto it = std::lower_bound(items_.begin(), items_.end(), key, [](const auto &p, int k) { return p.first < k; });
    return it != items_.end() && it->first == key ? int(it - items_.begin()) : -1;
}

// ---------------------------------------------------------------------------

TTreeFormRules::TTreeFormRules(TDBVirtualTree &tree) : DBTree(tree)
{
    DBTree.KeyFieldName = "ID";
    DBTree.ParentFieldName = "ParentID";
    DBTree.TextFieldName = "Nome";
    DBTree.PositionFieldName = "Posizione";
    DBTree.NodeTypeFieldName = "Tipo";
    DBTree.SetDataSource(&DataSource);
}

TTreeFormRules::~TTreeFormRules() { DBTree.SetDataSource(nullptr); }

int TTreeFormRules::PageIndexOfNode(const TDBVirtualNode *node) const
{
    if (!node) return DefaultPageIndex;
    int i = PageMap.IndexOf(node->NodeType);
    return i < 0 ? DefaultPageIndex : PageMap.Item(i).second;
}

Variant TTreeFormRules::ParentKeyOf(const TDBVirtualNode *node)
{
    if (!node || !node->Parent() || node->Parent()->IsHiddenRoot()) return Variant::Null();
    return node->Parent()->Key;
}

void TTreeFormRules::Post(const std::function<void()> &deferred, void (TTreeFormRules::*now)())
{
    if (deferred)
        deferred();
    else
        (this->*now)();
}

bool TTreeFormRules::SettlePendingEdits(bool alwaysAsk)
{
    TDataSet *ds = TreeDataSet();
    if (!ds) return true;
    bool ask = alwaysAsk || !AskSaveForNode || AskSaveForNode();
    return db::ConfirmPendingEdits({ds}, ask);
}

// ---------------------------------------------------------------------------
// Base behaviour

void TTreeFormRules::PostChanges()
{
    TDataSet *ds = TreeDataSet();
    if (!InEdit(ds)) return;
    bool wasEdit = ds->State() == db::dsEdit;
    try {
        ds->Post();
    } catch (...) {
        if (wasEdit && ds->State() == db::dsBrowse) ds->Edit();
        throw;
    }
}

void TTreeFormRules::CancelChanges()
{
    if (TDataSet *ds = TreeDataSet(); InEdit(ds)) ds->Cancel();
}

bool TTreeFormRules::IsEditing() { return InEdit(TreeDataSet()); }

void TTreeFormRules::ReloadTree()
{
    for (TDBVirtualNode *n = DBTree.FocusedNode() ? DBTree.FocusedNode()->Parent() : nullptr; n && !n->IsHiddenRoot();
         n = n->Parent())
        DBTree.Expand(n);
    DBTree.RefreshTree();
}

TDataSet *TTreeFormRules::GetNodeDataSet(TDBVirtualNode *) { return TreeDataSet(); }

void TTreeFormRules::RequeryTree()
{
    if (TDataSet *ds = TreeDataSet()) db::RequeryDataSet(*ds);
}

int TTreeFormRules::GetMaxPosition(const Variant &parentID, TDataSet &dataSet)
{
    auto *conn = GetDataSetConnection(dataSet);
    return db::MaxFieldValue(db::GetBaseTableName(dataSet, "ID"), *conn, "Posizione", ParentCondition(parentID));
}

bool TTreeFormRules::CanAddTo(TDBVirtualNode *node) { return node != nullptr; }

bool TTreeFormRules::CanDelete(TDBVirtualNode *node)
{
    if (!node) return false;
    if (node == DBTree.FirstTopLevel()) return node->HasChildren();
    return true;
}

bool TTreeFormRules::CanDuplicate(TDBVirtualNode *node) { return CanDelete(node) && node != DBTree.FirstTopLevel(); }

bool TTreeFormRules::CanRename(TDBVirtualNode *node) { return CanDelete(node) && node != DBTree.FirstTopLevel(); }

bool TTreeFormRules::IsMovableNode(TDBVirtualTree &, TDBVirtualNode *node) { return node && node->Level() != 0; }

std::string TTreeFormRules::GetNodeTypeFilter(int kind) { return "Tipo = " + std::to_string(NodeTypeOfKind(kind)); }

db::TADOConnection *TTreeFormRules::GetConnection() const
{
    TDataSet *ds = TreeDataSet();
    return ds ? GetDataSetConnection(*ds) : nullptr;
}

db::TADOConnection *TTreeFormRules::GetDataSetConnection(TDataSet &dataSet)
{
    db::TADOConnection *conn = Ado(dataSet).Connection();
    if (!conn) throw EAssertionFailed("Assertion failure (dataset connection) in frmTreeView");
    return conn;
}

// ---------------------------------------------------------------------------
// The editing transaction

void TTreeFormRules::BeginEdit()
{
    if (!EditStartID.IsEmpty()) throw EAssertionFailed("Assertion failure (edit not nested) in frmTreeView");
    TDataSet *ds = TreeDataSet();
    GetCopyConnection()->BeginTrans();
    EditStartID = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName("ID").Value() : Variant::Null();
    DBTree.BeginUpdate();
    if (ds) ds->DisableControls();
    editing_ = true;
}

void TTreeFormRules::EndEdit(int newID, bool notify)
{
    TDataSet *ds = TreeDataSet();
    try {
        if (notify) TreeChanged();
        GetCopyConnection()->CommitTrans();
    } catch (...) {
        // Still inside the edit: the caller rolls it back.
        throw;
    }
    EditStartID = Variant();
    editing_ = false;
    try {
        DBTree.RefreshTree();
        if (ds && ds->Active()) ds->Locate("ID", newID);
    } catch (const std::exception &e) {
        if (ShowError) ShowError(e.what());
    }
    if (ds) ds->EnableControls();
    DBTree.EndUpdate();
    try {
        DBTree.SyncFocus();
    } catch (const std::exception &e) {
        if (ShowError) ShowError(e.what());
    }
}

void TTreeFormRules::RollbackEdit(const std::vector<TDataSet *> &dataSets)
{
    TDataSet *ds = TreeDataSet();
    Variant startID = EditStartID;
    try {
        db::TADOConnection *conn = GetCopyConnection();
        if (conn->InTransaction()) conn->RollbackTrans();
        EditStartID = Variant();
        for (TDataSet *d : dataSets)
            if (d) db::RefreshDataSet(*d, "ID");
        RequeryTree();
        if (ds && ds->Active() && !startID.IsNullOrEmpty()) ds->Locate("ID", startID);
        DBTree.RefreshTree();
    } catch (const std::exception &e) {
        EditStartID = Variant();
        if (ShowError) ShowError(e.what());
    }
    editing_ = false;
    if (ds) ds->EnableControls();
    DBTree.EndUpdate();
    try {
        DBTree.SyncFocus();
    } catch (const std::exception &e) {
        if (ShowError) ShowError(e.what());
    }
}

// ---------------------------------------------------------------------------
// Positions, moves and copies

void TTreeFormRules::ShiftPositions(const Variant &parentID, int position)
{
    db::ShiftTreePositions(GetConnection()->Database(), GetTableName(), parentID, position);
    RequeryTree();
}

Variant TTreeFormRules::UniqueNodeName(TDataSet &source, TDataSet &target, const std::string &name,
                                       const Variant &parentID, int kind, int excludedID)
{
    if (KeepsNameAsIs(source)) return Variant(name);
    bool perParent = UniqueNamePerParent(source);
    return Variant(db::UniqueName(target, perParent ? parentID : Variant(), name,
                                  perParent ? std::string() : GetNodeTypeFilter(kind), GetNameMaxLength(), "ParentID",
                                  excludedID, "Nome"));
}

void TTreeFormRules::MoveNode(TDBVirtualNode *target, TDropMode mode)
{
    TDBVirtualNode *moved = DBTree.FocusedNode();
    TDataSet *ds = TreeDataSet();
    if (!moved || !target || !ds) return;
    Variant parentID;
    TDBVirtualNode *parentNode;
    int position;
    if (mode == TDropMode::OnNode) {
        parentNode = target;
        parentID = target->Key;
        position = target->LastChild() ? PositionOf(target->LastChild()) + 1 : 1;
    } else {
        parentNode = target->Parent();
        parentID = ParentKeyOf(target);
        position = PositionOf(target) + (mode == TDropMode::Below ? 1 : 0);
    }
    Variant movedID = moved->Key;
    Post(PostReload, &TTreeFormRules::ReloadNow);
    BeginEdit();
    try {
        if (ds->FindField("Posizione")) {
            ds->Edit();
            ds->FieldByName("Posizione").SetAsInteger(-1);
            ds->Post();
            std::string probe = "SELECT ID FROM [" + GetTableName() + "] " + ParentCondition(parentID) +
                                " AND (Posizione = ?)";
            if (db::SQLHasRecords(probe, *GetConnection(), Variant(position))) {
                ShiftPositions(parentID, position);
                ds->Locate("ID", movedID);
            }
        }
        ds->Edit();
        ds->FieldByName("ParentID").SetValue(parentID);
        if (db::TField *pos = ds->FindField("Posizione")) pos->SetAsInteger(position);
        ds->FieldByName("Nome").SetValue(UniqueNodeName(*ds, *ds, ds->FieldByName("Nome").AsString(), parentID,
                                                        ds->FieldByName("Tipo").AsInteger(), int(movedID.AsInt64())));
        ds->Post();
        TDataSet *detail = GetNodeDataSet(moved);
        if (detail && detail != ds && detail->FindField("ParentID")) {
            BeforeMoveDetail(parentNode, parentID);
            db::TField &p = detail->FieldByName("ParentID");
            bool same = p.IsNull() ? parentID.IsNullOrEmpty() : (!parentID.IsNullOrEmpty() && p.AsLargeInt() == parentID.AsInt64());
            if (!same) {
                detail->Edit();
                p.SetValue(parentID);
                detail->Post();
            }
        }
        EndEdit(-1, false);
    } catch (...) {
        if (InEdit(ds)) ds->Cancel();
        RollbackEdit({});
        throw;
    }
}

int TTreeFormRules::CopyRecord(TDataSet &source, TDataSet &target, int position, const Variant &parentID)
{
    target.Append();
    try {
        target.FieldByName("ParentID").SetValue(parentID);
        std::string name = source.FieldByName("Nome").AsString();
        int kind = source.FindField("Tipo") ? source.FieldByName("Tipo").AsInteger() : 0;
        target.FieldByName("Nome").SetValue(UniqueNodeName(source, target, name, parentID, kind, -1));
        if (db::TField *pos = target.FindField("Posizione")) pos->SetAsInteger(position);
        for (const auto &f : source.Fields()) {
            const std::string &n = f->FieldName();
            if (SameText(n, "ID") || SameText(n, "ParentID") || SameText(n, "Nome") || SameText(n, "Posizione"))
                continue;
            db::TField *t = target.FindField(n);
            if (!t || f->FieldKind() != db::fkData || t->FieldKind() != db::fkData) continue;
            if (SameText(n, "Tipo"))
                t->SetAsInteger(NodeTypeOfKind(f->AsInteger()));
            else
                t->SetValue(f->Value());
        }
        AfterCopyRecord(source, target);
        target.Post();
    } catch (...) {
        if (InEdit(&target)) target.Cancel();
        throw;
    }
    return target.FieldByName("ID").AsInteger();
}

int TTreeFormRules::CopySubtree(TDBVirtualNode *node, TDataSet &source, bool withChildren, int position,
                                const Variant &parentID, TDataSet &target)
{
    int pos = position;
    if (!target.FindField("Posizione")) {
        pos = -1;
    } else if (position < 0) {
        pos = GetMaxPosition(parentID, target) + 1;
    } else {
        std::string probe = "SELECT ID FROM [" + db::GetBaseTableName(target, "ID") + "] " + ParentCondition(parentID) +
                            " AND (Posizione = ?)";
        if (db::SQLHasRecords(probe, *GetDataSetConnection(target), Variant(position))) {
            if (&target != TreeDataSet())
                throw EAssertionFailed("Assertion failure (shifting the window's own tree) in frmTreeView");
            ShiftPositions(parentID, position);
        }
    }
    int newID = CopyRecord(source, target, pos, parentID);
    if (withChildren && node) {
        // The children as the tree shows them: copies made meanwhile are not among them.
        std::vector<Variant> keys;
        for (const auto &c : node->Children()) keys.push_back(c->Key);
        for (size_t i = 0; i < keys.size(); ++i)
            if (source.Locate("ID", keys[i])) CopySubtree(node->Child(int(i)), source, true, -1, Variant(newID), target);
    }
    return newID;
}

void TTreeFormRules::CopyAncestors(TDBVirtualNode *node, TDataSet &source, Variant &targetParentID, TDataSet &target)
{
    targetParentID = Variant::Null();
    if (!node || node->IsHiddenRoot()) return;
    std::vector<Variant> keys;
    for (const TDBVirtualNode *n = node; n && !n->IsHiddenRoot(); n = n->Parent()) keys.push_back(n->Key);
    std::reverse(keys.begin(), keys.end());
    bool hasPositions = target.FindField("Posizione") != nullptr;
    for (const Variant &key : keys) {
        if (!source.Locate("ID", key)) throw EAssertionFailed("Assertion failure (ancestor record) in frmTreeView");
        if (SkipsFolderInCopy(source)) continue;
        std::string name = source.FieldByName("Nome").AsString();
        std::string sql = "SELECT TOP 1 ID FROM [" + db::GetBaseTableName(target, "ID") + "] " +
                          ParentCondition(targetParentID) + " AND (Nome = ?)";
        Variant found = db::LookupValue(*GetDataSetConnection(target), sql, Variant(name));
        if (!found.IsNullOrEmpty()) {
            targetParentID = found;
        } else {
            int pos = hasPositions ? GetMaxPosition(targetParentID, target) + 1 : -1;
            targetParentID = Variant(CopyRecord(source, target, pos, targetParentID));
        }
    }
}

// ---------------------------------------------------------------------------
// Drag and drop

void TTreeFormRules::CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode, TDropEffect &effect)
{
    onNode = false;
    if (!dragged || !target) {
        effect = TDropEffect::None;
        return;
    }
    int a = dragged->Level(), b = target->Level();
    if (a == b)
        onNode = false;
    else if (a == b + 1)
        onNode = true;
    else
        effect = TDropEffect::None;
}

TDropMode TTreeFormRules::DropModeFor(TDBVirtualTree *sourceTree, TDBVirtualNode *target, TDropMode treeChoice,
                                      TDropEffect &effect)
{
    if (!sourceTree || !target) {
        effect = TDropEffect::None;
        return TDropMode::Nowhere;
    }
    TDBVirtualNode *dragged = sourceTree->FocusedNode();
    bool onNode = false;
    CheckDrop(dragged, target, onNode, effect);
    if (effect == TDropEffect::None) return TDropMode::Nowhere;
    // Only a copy takes a node from another tree: a move there would do nothing.
    if (effect == TDropEffect::Move && sourceTree != &DBTree) return TDropMode::Nowhere;
    if (effect != TDropEffect::Copy && (target == dragged || (dragged && target == dragged->Parent())))
        return TDropMode::Nowhere;
    if (onNode) return TDropMode::OnNode;
    if (effect != TDropEffect::Copy && dragged && sourceTree == &DBTree) {
        if (treeChoice == TDropMode::Above && target == dragged->NextSibling()) return TDropMode::Nowhere;
        if (treeChoice == TDropMode::Below && target == dragged->PrevSibling()) return TDropMode::Nowhere;
    }
    return treeChoice == TDropMode::OnNode ? TDropMode::Below : treeChoice;
}

void TTreeFormRules::DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect)
{
    if (mode == TDropMode::Nowhere || !target) return;
    if (!SettlePendingEdits()) return;
    TDataSet *ds = TreeDataSet();
    if (effect == TDropEffect::Copy) {
        TDataSet *sourceDs = sourceTree.DataSet();
        if (!sourceDs || !ds) return;
        db::TQXDataSet clone;
        db::CloneDataSet(clone, Ado(*sourceDs), db::ltReadOnly);
        BeginEdit();
        try {
            Variant parentID;
            int position;
            if (mode == TDropMode::OnNode) {
                parentID = target->Key;
                position = -1;
            } else {
                parentID = ParentKeyOf(target);
                position = PositionOf(target) + (mode == TDropMode::Below ? 1 : 0);
            }
            int newID = CopySubtree(sourceTree.FocusedNode(), clone, true, position, parentID, *ds);
            EndEdit(newID, NotifyAfterCopy(clone));
        } catch (...) {
            RollbackEdit(GetDependentDataSets(clone));
            Post(PostReload, &TTreeFormRules::ReloadNow);
            throw;
        }
        Post(PostReload, &TTreeFormRules::ReloadNow);
        return;
    }
    if (&sourceTree != &DBTree) return;
    TDBVirtualNode *focused = DBTree.FocusedNode();
    bool sameParent = focused && focused->Parent() == (mode == TDropMode::OnNode ? target : target->Parent());
    MoveNode(target, mode);
    if (!sameParent) Post(PostTreeChanged, &TTreeFormRules::TreeChangedNow);
}

// ---------------------------------------------------------------------------
// Export and delete

void TTreeFormRules::ExportToFolder(TDataSet &target, Variant &folderID)
{
    folderID = Variant(db::FindOrAddTreeNode(target, Variant(-1), "Elementi esportati", 3));
}

void TTreeFormRules::ExportNode(TDataSet &target, Variant parentID)
{
    TDataSet *ds = TreeDataSet();
    TDBVirtualNode *node = DBTree.FocusedNode();
    if (!ds || !node) return;
    db::TQXDataSet source;
    db::CloneDataSet(source, Ado(*ds), db::ltReadOnly);
    db::TQXDataSet targetClone;
    db::CloneDataSet(targetClone, Ado(target), db::ltUnspecified);
    SetCopyConnection(GetDataSetConnection(target));
    struct Reset {
        TTreeFormRules &r;
        ~Reset()
        {
            r.SetCopyConnection(nullptr);
            r.Copying = false;
        }
    } reset {*this};
    if (parentID.IsNullOrEmpty()) ExportToFolder(targetClone, parentID);
    BeginEdit();
    try {
        source.Locate("ID", node->Key);
        Copying = true;
        int newID = CopySubtree(node, source, true, -1, parentID, targetClone);
        Copying = false;
        int currentID = ds->FieldByName("ID").AsInteger();
        db::RequeryDataSet(target);
        EndEdit(&target == ds ? newID : currentID, false);
    } catch (...) {
        Copying = false;
        RollbackEdit(GetDependentDataSets(targetClone));
        throw;
    }
}

void TTreeFormRules::DeleteFocusedNode(const std::vector<TDataSet *> &dependentDataSets)
{
    TDataSet *ds = TreeDataSet();
    TDBVirtualNode *node = DBTree.FocusedNode();
    if (!ds || !node) return;
    // The records to delete: the node's subtree, or for the root of the table
    // the subtrees of its children (the root itself stays).
    std::vector<Variant> tops;
    Variant focusKey;
    if (node == DBTree.FirstTopLevel()) {
        for (const auto &c : node->Children()) tops.push_back(c->Key);
        focusKey = node->Key;
    } else {
        tops.push_back(node->Key);
        TDBVirtualNode *next = node->NextSibling();
        if (!next) next = node->PrevSibling();
        if (!next && node->Parent() && !node->Parent()->IsHiddenRoot()) next = node->Parent();
        focusKey = next ? next->Key : Variant::Null();
    }
    db::TADOConnection *conn = GetConnection();
    std::string table = "[" + GetTableName() + "]";
    // Children before parents, each with its detail rows, in one transaction.
    std::vector<int64_t> ids;
    for (const Variant &top : tops) {
        std::vector<int64_t> level {top.AsInt64()};
        std::vector<int64_t> all;
        while (!level.empty()) {
            std::vector<int64_t> next;
            for (int64_t id : level) {
                all.push_back(id);
                auto q = db::NewSQLQuery(*conn, "SELECT ID FROM " + table + " WHERE ParentID = ?", Variant(id));
                q->Open();
                for (; !q->Eof(); q->Next()) {
                    int64_t child = q->FieldByName("ID").AsLargeInt();
                    if (std::find(all.begin(), all.end(), child) == all.end()) next.push_back(child);
                }
            }
            level = std::move(next);
        }
        ids.insert(ids.end(), all.rbegin(), all.rend());
    }
    if (InEdit(ds)) ds->Cancel();
    BeginEdit();
    try {
        for (int64_t id : ids) {
            for (const std::string &detail : GetDetailTableNames())
                db::ExecSQLParams(*conn, "DELETE FROM [" + detail + "] WHERE ID = ?", Variant(id));
            db::ExecSQLParams(*conn, "DELETE FROM " + table + " WHERE ID = ?", Variant(id));
        }
        conn->CommitTrans();
        if (auto *qx = dynamic_cast<db::TQXConnection *>(conn)) qx->SetModified(true);
    } catch (...) {
        RollbackEdit({});
        throw;
    }
    EditStartID = Variant();
    editing_ = false;
    try {
        RequeryTree();
        if (TDataSet *page = PageSource.DataSet(); page && page != ds) {
            if (InEdit(page)) page->Cancel();
            db::RequeryDataSet(*page);
        }
        TreeChanged();
        for (TDataSet *d : dependentDataSets) {
            if (!d) continue;
            if (InEdit(d)) d->Cancel();
            db::RefreshDataSet(*d, "ID");
        }
        DBTree.RefreshTree();
        if (!focusKey.IsNullOrEmpty()) ds->Locate("ID", focusKey);
    } catch (...) {
        ds->EnableControls();
        DBTree.EndUpdate();
        throw;
    }
    ds->EnableControls();
    DBTree.EndUpdate();
    DBTree.SyncFocus();
}

} // namespace kelvo::framework

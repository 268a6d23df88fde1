#include "framework/ui/DBVirtualTreeView.h"

#include "framework/ui/frmDocumentBase.h"

namespace kelvo::framework::ui {

TDBVirtualTreeModel::TDBVirtualTreeModel(TDBVirtualTree &tree, QObject *parent) : QAbstractItemModel(parent), tree_(tree) {}

QModelIndex TDBVirtualTreeModel::IndexOf(const TDBVirtualNode *node) const
{
    if (!node || node->IsHiddenRoot()) return {};
    return createIndex(node->Index(), 0, const_cast<TDBVirtualNode *>(node));
}

TDBVirtualNode *TDBVirtualTreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TDBVirtualNode *>(index.internalPointer()) : nullptr;
}

void TDBVirtualTreeModel::Reset()
{
    beginResetModel();
    endResetModel();
}

void TDBVirtualTreeModel::NodeChanged(TDBVirtualNode *node)
{
    QModelIndex i = IndexOf(node);
    if (i.isValid()) emit dataChanged(i, i);
}

QModelIndex TDBVirtualTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    TDBVirtualNode *p = parent.isValid() ? NodeOf(parent) : tree_.HiddenRoot();
    if (column != 0 || row < 0 || row >= p->ChildCount()) return {};
    return createIndex(row, 0, p->Child(row));
}

QModelIndex TDBVirtualTreeModel::parent(const QModelIndex &child) const
{
    TDBVirtualNode *n = NodeOf(child);
    return n ? IndexOf(n->Parent()) : QModelIndex();
}

int TDBVirtualTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0) return 0;
    TDBVirtualNode *p = parent.isValid() ? NodeOf(parent) : tree_.HiddenRoot();
    return p->ChildCount();
}

int TDBVirtualTreeModel::columnCount(const QModelIndex &) const { return 1; }

bool TDBVirtualTreeModel::hasChildren(const QModelIndex &parent) const
{
    TDBVirtualNode *p = parent.isValid() ? NodeOf(parent) : tree_.HiddenRoot();
    return p->HasChildren();
}

QVariant TDBVirtualTreeModel::data(const QModelIndex &index, int role) const
{
    TDBVirtualNode *n = NodeOf(index);
    if (!n) return {};
    if (role == Qt::DisplayRole) return QString::fromStdString(n->Text);
    if (role == Qt::DecorationRole) {
        int image = n->ImageIndex;
        if (OnGetImageIndex) OnGetImageIndex(n, image);
        if (image >= 0 && size_t(image) < Images.size()) return Images[size_t(image)];
    }
    return {};
}

// ---------------------------------------------------------------------------

TDBVirtualTreeView::TDBVirtualTreeView(QWidget *parent) : QTreeView(parent), model_(new TDBVirtualTreeModel(tree_, this))
{
    setModel(model_);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_.OnStructureChanged = [this] {
        applying_ = true;
        model_->Reset();
        applying_ = false;
        ApplyState();
    };
    tree_.OnViewStateChanged = [this] { ApplyState(); };
    tree_.OnNodeChanged = [this](TDBVirtualNode *n) { model_->NodeChanged(n); };
    connect(this, &QTreeView::expanded, this, &TDBVirtualTreeView::Expanded);
    connect(this, &QTreeView::collapsed, this, &TDBVirtualTreeView::Collapsed);
}

TDBVirtualTreeView::~TDBVirtualTreeView()
{
    tree_.OnStructureChanged = nullptr;
    tree_.OnViewStateChanged = nullptr;
    tree_.OnNodeChanged = nullptr;
    tree_.SetDataSource(nullptr);
}

void TDBVirtualTreeView::ApplyState()
{
    if (applying_) return;
    applying_ = true;
    for (TDBVirtualNode *n : tree_.AllNodes()) {
        QModelIndex i = model_->IndexOf(n);
        if (n->Expanded() != isExpanded(i)) setExpanded(i, n->Expanded());
    }
    QModelIndex current = model_->IndexOf(tree_.FocusedNode());
    if (current != currentIndex()) {
        if (current.isValid())
            setCurrentIndex(current);
        else
            selectionModel()->clearCurrentIndex();
    }
    if (current.isValid()) {
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
        scrollTo(current);
    } else {
        clearSelection();
    }
    applying_ = false;
}

bool TDBVirtualTreeView::UserFocus(TDBVirtualNode *node)
{
    bool ok = false;
    GuardAction([&] { ok = tree_.FocusNode(node); }, this);
    ApplyState();
    return ok;
}

bool TDBVirtualTreeView::UserExpand(TDBVirtualNode *node)
{
    bool ok = false;
    GuardAction([&] { ok = tree_.Expand(node); }, this);
    ApplyState();
    return ok;
}

bool TDBVirtualTreeView::UserCollapse(TDBVirtualNode *node)
{
    bool ok = false;
    GuardAction([&] { ok = tree_.Collapse(node); }, this);
    ApplyState();
    return ok;
}

void TDBVirtualTreeView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (applying_) return;
    TDBVirtualNode *n = model_->NodeOf(current);
    if (n != tree_.FocusedNode()) UserFocus(n);
}

void TDBVirtualTreeView::Expanded(const QModelIndex &index)
{
    if (applying_) return;
    TDBVirtualNode *n = model_->NodeOf(index);
    if (n && !n->Expanded()) UserExpand(n);
}

void TDBVirtualTreeView::Collapsed(const QModelIndex &index)
{
    if (applying_) return;
    TDBVirtualNode *n = model_->NodeOf(index);
    if (n && n->Expanded()) UserCollapse(n);
}

bool TDBVirtualTreeView::PopupPoint(QPoint &point, bool byMouse) const
{
    QModelIndex i = model_->IndexOf(tree_.FocusedNode());
    if (!i.isValid()) return false;
    QRect r = visualRect(i);
    if (byMouse) return r.contains(point);
    point = QPoint(r.left(), r.center().y());
    return true;
}

} // namespace kelvo::framework::ui

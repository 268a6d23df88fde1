#include "framework/ui/DBVirtualTreeView.h"

#include "framework/ui/frmDocumentBase.h"

#include <algorithm>

#include <QDrag>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPainter>

namespace kelvo::framework::ui {

TDBVirtualTreeModel::TDBVirtualTreeModel(TDBVirtualTree &tree, QObject *parent) : QAbstractItemModel(parent), tree_(tree) {}

bool TDBVirtualTreeModel::HasLiftedChild(const TDBVirtualNode *parent) const
{
    if (!IsLifted) return false;
    for (const auto &c : parent->Children())
        if (IsLifted(c.get())) return true;
    return false;
}

void TDBVirtualTreeModel::AppendShown(const TDBVirtualNode *parent, std::vector<TDBVirtualNode *> &out) const
{
    for (const auto &c : parent->Children()) {
        if (Lifted(c.get()))
            AppendShown(c.get(), out);
        else
            out.push_back(c.get());
    }
}

TDBVirtualNode *TDBVirtualTreeModel::ShownParent(const TDBVirtualNode *node) const
{
    TDBVirtualNode *p = node ? node->Parent() : nullptr;
    while (p && !p->IsHiddenRoot() && Lifted(p)) p = p->Parent();
    return p;
}

QModelIndex TDBVirtualTreeModel::IndexOf(const TDBVirtualNode *node) const
{
    if (!node || node->IsHiddenRoot() || Lifted(node)) return {};
    TDBVirtualNode *shownParent = ShownParent(node);
    if (shownParent == node->Parent() && !HasLiftedChild(shownParent))
        return createIndex(node->Index(), 0, const_cast<TDBVirtualNode *>(node));
    std::vector<TDBVirtualNode *> shown;
    AppendShown(shownParent, shown);
    const auto it = std::find(shown.begin(), shown.end(), node);
    if (it == shown.end()) return {};
    return createIndex(int(it - shown.begin()), 0, const_cast<TDBVirtualNode *>(node));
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
    if (column != 0 || row < 0) return {};
    if (!HasLiftedChild(p)) return row < p->ChildCount() ? createIndex(row, 0, p->Child(row)) : QModelIndex();
    std::vector<TDBVirtualNode *> shown;
    AppendShown(p, shown);
    return row < int(shown.size()) ? createIndex(row, 0, shown[size_t(row)]) : QModelIndex();
}

QModelIndex TDBVirtualTreeModel::parent(const QModelIndex &child) const
{
    TDBVirtualNode *n = NodeOf(child);
    return n ? IndexOf(ShownParent(n)) : QModelIndex();
}

int TDBVirtualTreeModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0) return 0;
    TDBVirtualNode *p = parent.isValid() ? NodeOf(parent) : tree_.HiddenRoot();
    if (!HasLiftedChild(p)) return p->ChildCount();
    std::vector<TDBVirtualNode *> shown;
    AppendShown(p, shown);
    return int(shown.size());
}

int TDBVirtualTreeModel::columnCount(const QModelIndex &) const { return 1; }

bool TDBVirtualTreeModel::hasChildren(const QModelIndex &parent) const
{
    TDBVirtualNode *p = parent.isValid() ? NodeOf(parent) : tree_.HiddenRoot();
    return HasLiftedChild(p) ? rowCount(parent) > 0 : p->HasChildren();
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

Qt::ItemFlags TDBVirtualTreeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractItemModel::flags(index);
    if (index.isValid()) f |= Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions TDBVirtualTreeModel::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

Qt::DropActions TDBVirtualTreeModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

QStringList TDBVirtualTreeModel::mimeTypes() const { return {QString::fromLatin1(TDBVirtualTreeMimeData::Format)}; }

// ---------------------------------------------------------------------------

const char *const TDBVirtualTreeMimeData::Format = "application/x-kelvo-tree-node";

TDBVirtualTreeMimeData::TDBVirtualTreeMimeData(TDBVirtualTreeView *source, const Variant &key)
    : Source(source), Key(key)
{
    setData(QString::fromLatin1(Format), QByteArray::fromStdString(key.IsNullOrEmpty() ? std::string() : key.AsString()));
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

// ---------------------------------------------------------------------------
// Drag and drop

namespace {

Qt::DropAction ActionOf(TDropEffect effect) { return effect == TDropEffect::Copy ? Qt::CopyAction : Qt::MoveAction; }

} // namespace

bool TDBVirtualTreeView::DragAllowed(Qt::MouseButtons buttons)
{
    TDBVirtualNode *node = tree_.FocusedNode();
    if (!node || !(buttons & Qt::LeftButton) || !OnDragAllowed) return false;
    bool allowed = false;
    OnDragAllowed(node, allowed);
    return allowed;
}

void TDBVirtualTreeView::startDrag(Qt::DropActions)
{
    // The dragged node is the focused one: pressing on a node focuses it,
    // unless leaving the old node was refused.
    bool allowed = false;
    GuardAction([&] { allowed = DragAllowed(QGuiApplication::mouseButtons()); }, this);
    if (!allowed) return;
    auto *drag = new QDrag(this);
    drag->setMimeData(new TDBVirtualTreeMimeData(this, tree_.FocusedNode()->Key));
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    // The drop has done its work on the data; nothing is removed here.
}

TDBVirtualTreeView::TDropDecision TDBVirtualTreeView::DecideDrop(const QMimeData *data, const QPoint &point,
                                                                 Qt::KeyboardModifiers modifiers)
{
    TDropDecision d;
    auto *carried = qobject_cast<const TDBVirtualTreeMimeData *>(data);
    if (carried && carried->Source) {
        // Only the node the drag started with: a source that moved its
        // focus meanwhile has nothing to give.
        TDBVirtualNode *dragged = carried->Source->Data().FocusedNode();
        if (dragged && !carried->Key.IsNullOrEmpty() && dragged->Key == carried->Key) d.Source = carried->Source;
    }
    QModelIndex index = indexAt(point);
    d.Target = model_->NodeOf(index);
    TDropMode choice = TDropMode::Below;
    if (index.isValid()) {
        QRect r = visualRect(index);
        if (point.y() < r.top() + r.height() / 2) choice = TDropMode::Above;
    }
    d.Effect = modifiers & Qt::ControlModifier ? TDropEffect::Copy : TDropEffect::Move;
    if (!d.Source || !d.Target) d.Effect = TDropEffect::None;
    if (OnSetDropMode && d.Effect != TDropEffect::None) OnSetDropMode(d.Source, d.Target, choice, d.Effect, d.Mode);
    if (d.Effect == TDropEffect::None) d.Mode = TDropMode::Nowhere;
    d.Accepted = d.Mode != TDropMode::Nowhere;
    if (OnDragOver && d.Source) OnDragOver(d.Source, d.Mode, d.Accepted);
    return d;
}

TDBVirtualNode *TDBVirtualTreeView::DropTargetNode() const
{
    return markKey_.IsNullOrEmpty() ? nullptr : tree_.FindNodeByKey(markKey_);
}

void TDBVirtualTreeView::SetDropMark(TDBVirtualNode *node, TDropMode mode)
{
    Variant key = node && mode != TDropMode::Nowhere ? node->Key : Variant();
    if (key == markKey_ && mode == markMode_) return;
    markKey_ = key;
    markMode_ = key.IsNullOrEmpty() ? TDropMode::Nowhere : mode;
    viewport()->update();
}

bool TDBVirtualTreeView::DragOverAt(const QMimeData *data, const QPoint &point, Qt::DropActions possible,
                                    Qt::KeyboardModifiers modifiers, Qt::DropAction &action)
{
    TDropDecision d;
    GuardAction([&] { d = DecideDrop(data, point, modifiers); }, this);
    action = ActionOf(d.Effect);
    if (d.Accepted && (possible & action)) {
        SetDropMark(d.Target, d.Mode);
        return true;
    }
    SetDropMark(nullptr, TDropMode::Nowhere);
    return false;
}

void TDBVirtualTreeView::DragLeft() { SetDropMark(nullptr, TDropMode::Nowhere); }

bool TDBVirtualTreeView::DropAt(const QMimeData *data, const QPoint &point, Qt::DropActions possible,
                                Qt::KeyboardModifiers modifiers, Qt::DropAction &action)
{
    SetDropMark(nullptr, TDropMode::Nowhere);
    TDropDecision d;
    GuardAction([&] { d = DecideDrop(data, point, modifiers); }, this);
    action = ActionOf(d.Effect);
    if (!d.Accepted || !(possible & action)) return false;
    // The work runs once the drag has ended: it may ask the user, and the
    // nodes it was decided on are found again by their keys.
    QPointer<TDBVirtualTreeView> source = d.Source;
    Variant targetKey = d.Target->Key;
    TDropMode mode = d.Mode;
    TDropEffect effect = d.Effect;
    QMetaObject::invokeMethod(
        this,
        [this, source, targetKey, mode, effect] {
            TDBVirtualNode *target = tree_.FindNodeByKey(targetKey);
            if (!source || !target || !OnDragDrop) return;
            GuardAction([&] { OnDragDrop(source, target, mode, effect); }, this);
        },
        Qt::QueuedConnection);
    return true;
}

void TDBVirtualTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!qobject_cast<const TDBVirtualTreeMimeData *>(event->mimeData())) {
        event->ignore();
        return;
    }
    // Entered: every move over the rows then asks for the mode.
    setState(DraggingState);
    event->accept();
}

void TDBVirtualTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint point = event->position().toPoint();
    Qt::DropAction action = Qt::IgnoreAction;
    if (DragOverAt(event->mimeData(), point, event->possibleActions(), event->modifiers(), action)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
    const QRect area = viewport()->rect();
    const int margin = autoScrollMargin();
    if (point.y() < area.top() + margin || point.y() > area.bottom() - margin) startAutoScroll();
}

void TDBVirtualTreeView::dragLeaveEvent(QDragLeaveEvent *event)
{
    DragLeft();
    QTreeView::dragLeaveEvent(event);
}

void TDBVirtualTreeView::dropEvent(QDropEvent *event)
{
    stopAutoScroll();
    setState(NoState);
    Qt::DropAction action = Qt::IgnoreAction;
    if (DropAt(event->mimeData(), event->position().toPoint(), event->possibleActions(), event->modifiers(), action)) {
        event->setDropAction(action);
        event->accept();
    } else {
        event->ignore();
    }
}

void TDBVirtualTreeView::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    TDBVirtualNode *node = DropTargetNode();
    if (!node) return;
    QRect r = visualRect(model_->IndexOf(node));
    if (!r.isValid()) return;
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    if (markMode_ == TDropMode::OnNode) {
        // The drop node itself is marked.
        p.drawRect(r.adjusted(1, 1, -1, -1));
    } else {
        int y = markMode_ == TDropMode::Above ? r.top() + 1 : r.bottom();
        p.drawLine(r.left(), y, viewport()->width(), y);
    }
}

} // namespace kelvo::framework::ui

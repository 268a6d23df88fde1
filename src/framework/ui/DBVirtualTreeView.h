#pragma once
// The view of the data-aware tree: a Qt model over the tree's nodes and the
// tree view that shows it. Painting reads the nodes only, never the dataset,
// so a repaint while a worker step holds the database asks nothing of it.
// The user's focus, expand and collapse requests go through the tree's
// rules, which may refuse them; the view then shows the tree's state again.

#include "framework/DBVirtualTree.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QMimeData>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <vector>

namespace kelvo::framework::ui {

class TDBVirtualTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TDBVirtualTreeModel(TDBVirtualTree &tree, QObject *parent = nullptr);

    QModelIndex IndexOf(const TDBVirtualNode *node) const;
    TDBVirtualNode *NodeOf(const QModelIndex &index) const;
    void Reset();
    void NodeChanged(TDBVirtualNode *node);

    std::vector<QIcon> Images;
    // May change the image index of a node (the main column starts from ImageIndex).
    std::function<void(TDBVirtualNode *node, int &imageIndex)> OnGetImageIndex;
    // A node the view leaves out while showing its children in its place, among
    // its own siblings: a folder that files nodes away without being one the
    // user should see. Such a node has no index; set it before the tree loads.
    std::function<bool(const TDBVirtualNode *node)> IsLifted;
    // The node under which the view shows a node (the hidden root at the top).
    TDBVirtualNode *ShownParent(const TDBVirtualNode *node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;

private:
    bool Lifted(const TDBVirtualNode *node) const { return IsLifted && node && IsLifted(node); }
    bool HasLiftedChild(const TDBVirtualNode *parent) const;
    void AppendShown(const TDBVirtualNode *parent, std::vector<TDBVirtualNode *> &out) const;
    TDBVirtualTree &tree_;
};

class TDBVirtualTreeView;

// What a tree carries while one of its nodes is dragged: the tree itself and
// the key of the dragged node (its focused node). Drops read the tree from
// here, so a drop knows where the node comes from even without a drag
// manager (a drop from another program carries none and is refused).
class TDBVirtualTreeMimeData : public QMimeData {
    Q_OBJECT
public:
    static const char *const Format;
    TDBVirtualTreeMimeData(TDBVirtualTreeView *source, const Variant &key);
    QPointer<TDBVirtualTreeView> Source;
    Variant Key;
};

class TDBVirtualTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit TDBVirtualTreeView(QWidget *parent = nullptr);
    ~TDBVirtualTreeView() override;

    TDBVirtualTree &Data() { return tree_; }
    TDBVirtualTreeModel &Model() { return *model_; }
    // Shows the tree's expansion and focus.
    void ApplyState();
    // The user asked to focus, expand or collapse a node (what a click does).
    bool UserFocus(TDBVirtualNode *node);
    bool UserExpand(TDBVirtualNode *node);
    bool UserCollapse(TDBVirtualNode *node);
    // Where a popup menu opens from the keyboard: the left edge and vertical
    // middle of the focused node's text; with the mouse, whether the point
    // lies on the focused node's label or icon.
    bool PopupPoint(QPoint &point, bool byMouse) const;

    // --- drag and drop, decided by the window through the events below.
    // The focused node may be dragged (with the left button held) when
    // OnDragAllowed allows it.
    std::function<void(TDBVirtualNode *node, bool &allowed)> OnDragAllowed;
    // While a node of Source is over Target: the mode of the drop for the
    // tree's own choice (above or below the node, by the half of the row
    // under the mouse); Effect comes in as the keyboard asks (copy with
    // Ctrl held, else move) and may be changed.
    std::function<void(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode choice, TDropEffect &effect,
                       TDropMode &mode)>
        OnSetDropMode;
    // Whether the drop is accepted in that mode (unset: when not nowhere).
    std::function<void(TDBVirtualTreeView *source, TDropMode mode, bool &accept)> OnDragOver;
    // The drop, run after the drag has ended.
    std::function<void(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode mode, TDropEffect effect)>
        OnDragDrop;

    // The focused node may start a drag with these buttons held.
    bool DragAllowed(Qt::MouseButtons buttons);
    // The drop decision at a point of the viewport for what the event carries.
    struct TDropDecision {
        TDBVirtualTreeView *Source = nullptr;
        TDBVirtualNode *Target = nullptr;
        TDropMode Mode = TDropMode::Nowhere;
        TDropEffect Effect = TDropEffect::None;
        bool Accepted = false;
    };
    TDropDecision DecideDrop(const QMimeData *data, const QPoint &point,
                             Qt::KeyboardModifiers modifiers);
    // What the drag events do, at a point of the viewport: a move over the
    // rows shows the drop mark and answers whether the drop is accepted and
    // with which action; a drop answers the same and runs its work once the
    // event loop turns; leaving clears the mark.
    bool DragOverAt(const QMimeData *data, const QPoint &point, Qt::DropActions possible,
                    Qt::KeyboardModifiers modifiers, Qt::DropAction &action);
    bool DropAt(const QMimeData *data, const QPoint &point, Qt::DropActions possible, Qt::KeyboardModifiers modifiers,
                Qt::DropAction &action);
    void DragLeft();
    // The drop mark shown: the node under the mouse and the mode (none and
    // nowhere when nothing is dragged over the tree).
    TDBVirtualNode *DropTargetNode() const;
    TDropMode DropMarkMode() const { return markMode_; }

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Expanded(const QModelIndex &index);
    void Collapsed(const QModelIndex &index);
    void SetDropMark(TDBVirtualNode *node, TDropMode mode);
    TDBVirtualTree tree_;
    TDBVirtualTreeModel *model_;
    bool applying_ = false;
    Variant markKey_;
    TDropMode markMode_ = TDropMode::Nowhere;
};

} // namespace kelvo::framework::ui

#pragma once
// The view of the data-aware tree: a Qt model over the tree's nodes and the
// tree view that shows it. Painting reads the nodes only, never the dataset,
// so a repaint while a worker step holds the database asks nothing of it.
// The user's focus, expand and collapse requests go through the tree's
// rules, which may refuse them; the view then shows the tree's state again.

#include "framework/DBVirtualTree.h"

#include <QAbstractItemModel>
#include <QIcon>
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

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    TDBVirtualTree &tree_;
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

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void Expanded(const QModelIndex &index);
    void Collapsed(const QModelIndex &index);
    TDBVirtualTree tree_;
    TDBVirtualTreeModel *model_;
    bool applying_ = false;
};

} // namespace kelvo::framework::ui

#pragma once
// "Ruota locali": the user ticks rooms in a tree of the buildings and picks a
// clockwise rotation in 45 degree steps or a mirroring about one of eight
// axes; OK remaps the exposure of every surface of the ticked rooms.

#include <QDialog>

#include <map>
#include <vector>

class QButtonGroup;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TRuotaLocaliForm : public QDialog {
    Q_OBJECT
public:
    explicit TRuotaLocaliForm(QWidget *parent = nullptr);

    // Shows the dialog on the document's rooms; true when OK remapped them.
    // A document without rooms shows the warning and never the dialog.
    bool Execute(document::TDocument &Document);

    // What the dialog holds, for its callers and tests.
    QTreeWidget *Tree() const { return tree_; }
    QButtonGroup *Choices() const { return choices_; }
    // The ticked rooms in tree order.
    std::vector<int> TickedRooms() const;
    // Picks the choice by button name ("r1".."r7", "m0".."m7").
    void Choose(const QString &name);
    void Button1Click();

private:
    bool Prepare(document::TDocument &Document);
    void RadioButtonClick(int row);
    void DrawPreview(int row);
    document::TDocument *document_ = nullptr;
    QTreeWidget *tree_;
    QButtonGroup *choices_;
    QLabel *preview_;
    int choice_ = -1;
};

} // namespace kelvo::editor::ui

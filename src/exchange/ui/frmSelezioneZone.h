#pragma once
// The thermal-zone chooser: the building part of the project tree, one zone
// (single mode) or any number of zones with check boxes (multiple mode).

#include "lib/util/Variant.h"

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange::ui {

class TSelezioneZoneForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelezioneZoneForm(QWidget *parent = nullptr);

    // Fills the tree from the document and shows the dialog modally; true on OK.
    bool Execute(document::TDocument &Document, const std::string &Caption, bool Multiple);
    // Fills the tree and sets the dialog up without showing it.
    void Prepare(document::TDocument &Document, const std::string &Caption, bool Multiple);
    // The ticked zones (fourth level: complex, building, unit, zone), in tree order.
    std::vector<int> GetCheckedZones() const;
    // The key of the focused node; Null when none.
    Variant GetSelectedZoneID() const;

    QTreeWidget *Tree() const { return Tree_; }
    QPushButton *OkButton() const { return Ok_; }

private:
    QTreeWidget *Tree_;
    QPushButton *Ok_;
    bool Multiple_ = false;

    void TreeChecked();
    void TreeFocusChanged();
    void TreeDblClick(QTreeWidgetItem *item);
};

} // namespace kelvo::exchange::ui

#pragma once
// "Solai del locale ...": the slab records over and under one room, with
// the structure of each slab, the colour of its outer surface or the zone
// on its other side.

#include "layout/KelvoRoomRules.h"

#include <QDialog>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kelvo::layout {
class TLayoutStorage;
namespace model {
class TKelvoRoom;
struct TSolaio;
}
}

namespace kelvo::layout::ui {

class TLayoutDatiSolaiForm : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutDatiSolaiForm(QWidget *parent = nullptr);

    // FocusColumn "b" focuses the structure of FocusSlab's row, anything
    // else its adjacent zone. True on OK, after the rows were written back.
    bool Execute(TLayoutStorage &storage, model::TKelvoRoom *room, const std::string &focusColumn,
                 model::TSolaio *focusSlab);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(TLayoutStorage &storage, model::TKelvoRoom *room, const std::string &focusColumn,
                 model::TSolaio *focusSlab);

    enum { colLocale, colArea, colStruttura, colColore, colZona, colCount };
    // View1: the slabs over the room; View2: those under it.
    QTableWidget *View1, *View2;
    QPushButton *btnOk, *btnCancel;
    // The rows of both grids as they stand.
    const std::vector<TSlabRow> &Rows(TSlabSide side) const { return side == TSlabSide::Above ? FRows1 : FRows2; }
    // The rooms of the floor below (MemDataLocali1) and above (MemDataLocali2), an empty row first.
    std::vector<std::pair<const model::TKelvoRoom *, std::string>> MemDataLocali1, MemDataLocali2;
    // The editor of a cell (structure, colour or zone), nullptr for a cell shown "---".
    QComboBox *CellCombo(TSlabSide side, int row, int column) const;
    // The text of a cell as shown.
    QString CellText(TSlabSide side, int row, int column) const;

    // Choosing a structure or a zone on a row, as its cell does.
    void ChooseStructure(TSlabSide side, int row, const Variant &id);
    void ChooseZone(TSlabSide side, int row, const Variant &id);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct TItem {
        int ID;
        QString Nome;
        bool Riscaldata;
    };
    void LoadLists();
    void FillGrid(TSlabSide side);
    void ShowRow(TSlabSide side, int row);
    QTableWidget *Grid(TSlabSide side) const { return side == TSlabSide::Above ? View1 : View2; }
    std::vector<TSlabRow> &RowsOf(TSlabSide side) { return side == TSlabSide::Above ? FRows1 : FRows2; }

    TLayoutStorage *FStorage = nullptr;
    model::TKelvoRoom *FRoom = nullptr;
    std::vector<TSlabRow> FRows1, FRows2;
    std::vector<TItem> FPavimenti, FSolaiInterni, FZone;
    std::string FFocusColumn;
    model::TSolaio *FFocusSlab = nullptr;
};

} // namespace kelvo::layout::ui

#pragma once
// "Gestione piani": the building's floors with their names and levels, the
// floor structure of each, and the mean ground level. Apply writes the list
// into the layout model (see TFloorRowList); Duplicate and Extend copy a
// floor in the model at once.

#include "layout/KelvoFloorsEdit.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout {
class TLayoutStorage;
}

namespace kelvo::layout::ui {

class TEdificioLayersForm : public QDialog {
    Q_OBJECT
public:
    explicit TEdificioLayersForm(QWidget *parent = nullptr);
    ~TEdificioLayersForm() override;

    // Shows the dialog; true when the model was written (Apply, Duplicate or
    // Extend), even when the dialog was then cancelled.
    bool Execute(TLayoutStorage *storage);
    // What Execute does before and after the dialog shows.
    void Prepare(TLayoutStorage *storage);
    bool Finish();

    void btnNewClick();
    void btnDeleteClick();
    void btnCopyClick();
    void btnExtendClick();
    void btnSetPavimentoClick();
    // Applies; false (the message shown) when a check failed.
    bool btnApplyClick();
    void btnOkClick();
    // The floor structure of the focused row from the picked archive item.
    void SetPavimentoFromArchive(int id);

    // The rows as the grid shows them.
    const model::TFloorRowList &Rows() const { return FRows; }
    int FocusedRow() const;
    void FocusRow(int row);
    bool Applied() const { return FApplied; }

    QTableWidget *Grid;
    framework::ui::TqxCurrencyEdit *ceLivelloMedio;
    QGroupBox *GroupBox1;
    QLineEdit *edPavimento, *edSoffitto;
    QLabel *Label1;
    QPushButton *btnSetPavimento, *btnNew, *btnDelete, *btnCopy, *btnExtend, *btnOk, *btnCancel, *btnApply;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    void LoadGrid(model::TKelvoFloor *select);
    void FillGrid(int focus);
    void ShowDetails();
    void DataChanged();
    void CellChanged(int row, int column);
    void CopyFloor(bool linkRooms);
    void ReleaseArchive();
    QString StructureName(int id) const;

    TLayoutStorage *FStorage = nullptr;
    model::TFloorRowList FRows;
    bool FApplied = false;
    int FUpdateCount = 0;
};

} // namespace kelvo::layout::ui

#pragma once
// "Inserisci tabella" (the size of a new table) and "Proprietà tabella" (the
// table under the cursor, on the pages table, row, column and cell). Only the
// pages the user changed are written back; the check boxes are grey where
// the selected rows or cells differ.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxSpinEdit;
}

namespace kelvo::wp {

class TTESpellEditControlEx;
class TTETable;

class TWPTableForm : public QDialog {
    Q_OBJECT
public:
    explicit TWPTableForm(QWidget *owner = nullptr);

    // Asks for the size of a new table and inserts it into the control; true on OK.
    bool ExecuteNew(TTESpellEditControlEx *control);
    // Edits the table's properties; true on OK (the changes are then written).
    bool ExecuteProperties(TTETable *table);

    // What the Execute operations do before and after the dialog shows.
    void PrepareNew();
    void ApplyNew(TTESpellEditControlEx *control);
    void PrepareProperties(TTETable *table);
    void ApplyProperties();

    // Navigation between rows and columns (the page left is applied first).
    void btnPrevColClick();
    void btnNextColClick();
    void btnPrevRowClick();
    void btnNextRowClick();

    int Column() const { return column_; }
    int Row() const { return row_; }

    QTabWidget *pageControl;
    QWidget *tsNewTable, *tsTable, *tsRow, *tsColumn, *tsCell;
    framework::ui::TqxSpinEdit *edColumnCount, *edRowCount;
    QCheckBox *cbTableWidth, *cbRowHeight, *cbKeepTogether, *cbIsHeader, *cbColumnWidth, *cbCellWidth;
    framework::ui::TqxSpinEdit *edTableWidth, *edTableLeftIndent, *edRowHeight, *edColumnWidth, *edCellWidth;
    QRadioButton *rbTableAlignLeft, *rbTableAlignCenter, *rbTableAlignRight;
    QComboBox *cbRowHeightType;
    QLabel *lblRow, *lblColumn;
    QPushButton *btnPrevRow, *btnNextRow, *btnPrevCol, *btnNextCol, *btnOk, *btnCancel;
    QToolButton *btnCellAlignTop, *btnCellAlignCenter, *btnCellAlignBottom;

private:
    void MarkModified();
    void UpdateLinkedControls();
    void LoadTable();
    void ShowSelectionInfo(bool fromSelection);
    void LoadRow();
    void LoadColumn();
    void LoadCell();
    void ApplyTable();
    void ApplyRow();
    void ApplyColumn();
    void ApplyCell();
    void MoveColumn(int step);
    void MoveRow(int step);

    TTETable *table_ = nullptr;
    int column_ = 1, row_ = 1;
    bool tableModified_ = false, rowModified_ = false, columnModified_ = false, cellModified_ = false;
    int updateCount_ = 0;
};

} // namespace kelvo::wp

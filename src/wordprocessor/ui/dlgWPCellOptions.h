#pragma once
// "Margini cella": the inner margins of the selected cells, or of every cell
// of the table. A field left empty keeps that margin of each cell as it is.

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace kelvo::framework::ui {
class TqxSpinEdit;
}

namespace kelvo::wp {

class TTETable;

class TWPCellOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TWPCellOptionsForm(QWidget *owner = nullptr);

    // True on OK (the margins are then written).
    bool Execute(TTETable *table);
    void Prepare(TTETable *table);
    void Apply();

    framework::ui::TqxSpinEdit *edTop, *edBottom, *edLeft, *edRight;
    QCheckBox *cbFullTable;
    QPushButton *btnOk, *btnCancel;

private:
    TTETable *table_ = nullptr;
};

} // namespace kelvo::wp

#pragma once
// "Scambi attraverso il terreno": a room's heat exchange through the ground
// (floor perimeter, wall thickness, edge insulation, ventilation openings,
// transmittances). The dialog edits a copy of the room's ground record.

#include "layout/KelvoRoomRules.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout::ui {

class TLayoutDatiTerrenoForm : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutDatiTerrenoForm(QWidget *parent = nullptr);

    // Analytic: the document calculates ground exchanges analytically. The
    // focus index names the edit to focus (0 perimeter ... 7 Ug; others none).
    bool Execute(bool analytic, const TGroundData &data, int focusIndex);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(bool analytic, const TGroundData &data, int focusIndex);
    TGroundData GetData() const;
    // The edit of a focus index, nullptr for none.
    QWidget *FocusEdit(int index) const;

    QComboBox *cbTipoTerreno, *cbTipoIsolamento;
    framework::ui::TqxCurrencyEdit *edPerimetro, *edSpessorePareti, *edD, *eddis, *edLambdais, *edUw, *edEpsilon, *edUg;
    QWidget *pnlPerimetro, *Panel1;
    QStackedWidget *PageControl;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void TipoTerrenoChanged();
    void TipoIsolamentoChanged();

    bool FAnalytic = false;
    int FFocusIndex = -1;
};

} // namespace kelvo::layout::ui

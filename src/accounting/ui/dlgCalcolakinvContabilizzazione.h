#pragma once
// "Calcolo coefficiente kinv": k,inv of the involuntary consumption from the
// plant typology and, for column distribution, the building's floors and the
// state of the pipes' insulation; the value can be corrected by hand.

#include <QDialog>

class QComboBox;
class QLabel;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TfrmCalcolakinvContabilizzazione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolakinvContabilizzazione(QWidget *parent = nullptr);
    // Modal; True on "OK".
    bool Execute();
    // The k,inv box (3 decimals, not below 0).
    double GetKinv() const;
    // The table's value into the box.
    void UpdateKinv();

    QComboBox *cbTipologia, *cbPiani, *cbIsolamento;
    QLabel *lblPiani, *lblIsolamento;
    framework::ui::TqxCurrencyEdit *edKinv;

    void cbTipologiaPropertiesEditValueChanged();
    // Floors and insulation alike.
    void cbPianiPropertiesEditValueChanged();
};

} // namespace kelvo::accounting::ui

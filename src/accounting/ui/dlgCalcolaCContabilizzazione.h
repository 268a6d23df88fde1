#pragma once
// "Calcolo C": the coefficient C (W/m³) of the dimensional radiator method
// from the radiator's material, description and hub; the value can be
// corrected by hand before it is taken.

#include <QDialog>

class QComboBox;
class QLabel;
class QStackedWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::accounting::ui {

class TfrmCalcolaCContabilizzazione : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaCContabilizzazione(QWidget *parent = nullptr);
    // Modal; True on "OK".
    bool Execute();
    // The C box to the nearest integer, a half to the even one.
    int GetC() const;
    void UpdateC();

    QComboBox *cbMateriale, *cbDescrizione, *cbMozzo;
    QLabel *lblDescrizione, *lblMozzo;
    QStackedWidget *pcImmagini;
    framework::ui::TqxCurrencyEdit *edC;

    void cbMaterialePropertiesEditValueChanged();
    void cbDescrizionePropertiesEditValueChanged();
    void cbMozzoPropertiesEditValueChanged();
};

} // namespace kelvo::accounting::ui

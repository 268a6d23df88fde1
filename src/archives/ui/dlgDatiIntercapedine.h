#pragma once
// "Calcolo d'intercapedine": the conductance and resistance of an air layer
// from its thickness, ventilation, emissivity and heat-flow direction (the
// rule is archives/MaterialiRegole.h); OK only with a conductance.

#include "archives/MaterialiRegole.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::archives::ui {

class TDatiIntercapedine : public QDialog {
    Q_OBJECT
public:
    explicit TDatiIntercapedine(QWidget *parent = nullptr);

    // Thickness in cm, emissivity (0.9 shown when not above 0), flow and ventilation indices.
    bool Execute(double spessore, const Variant &emissivita, const Variant &flusso, const Variant &ventilazione);
    double GetSpessore() const;
    double GetEmissivita() const;
    int GetFlusso() const;
    int GetVentilazione() const;
    Variant GetConduttanza() const { return risultato_.Conduttanza; }

    framework::ui::TqxCurrencyEdit *edSpessore, *edEmissivita;
    QComboBox *cbVentilazione, *cbFlusso;
    QLabel *lblConduttanza, *lblResistenza;
    QPushButton *btnOk;

    void Ricalcola();

private:
    TRisultatoIntercapedine risultato_;
};

} // namespace kelvo::archives::ui

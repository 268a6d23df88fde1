#pragma once
// The small calculators of the method's pages: the primary-energy factor of
// grid electricity ("Calcola fpel") and the reheat factor of intermittent
// heating ("Calcola fRH").

#include "editor/CalcoliMetodo.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QSpinBox;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

class TfrmCalcolafpel : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolafpel(QWidget *parent = nullptr);
    // Starts from the current fpel; True on OK.
    bool Execute(double Fpel);
    // Sets the dialog's values from fpel (as the dialog opens).
    void Imposta(double Fpel);
    // fpel with three decimals.
    double GetFpel() const { return ArrotondaFpel(fpel_); }

    framework::ui::TqxCurrencyEdit *edRendimento = nullptr, *edFpel = nullptr, *edTEP = nullptr;
    QDialogButtonBox *Pulsanti = nullptr;

private:
    void DaRendimento();
    void DaTEP();
    void Mostra(bool Rendimento, bool TEP);
    double fpel_ = 0;
    bool aggiornando_ = false;
};

class TCalcolafRHForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolafRHForm(QWidget *parent = nullptr);
    bool Execute(bool Residenziale);
    // Sets the lists for a residential building or not (as the dialog opens).
    void Prepara(bool Residenziale);
    double GetfRH() const { return fRH_; }

    QSpinBox *edCaduta = nullptr, *edRipresa = nullptr;
    QComboBox *cbMassa = nullptr;
    QLineEdit *edfRH = nullptr;

private:
    void Calcola();
    bool residenziale_ = true;
    double fRH_ = 0;
};

} // namespace kelvo::editor::ui

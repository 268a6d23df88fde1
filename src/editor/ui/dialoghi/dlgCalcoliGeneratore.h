#pragma once
// The calculators behind the generator pages' buttons: small modal dialogs
// filled from the generator row (or one value), recomputing their result at
// every change, handing it back on OK. The two generation-efficiency
// calculators also keep the user's choices in the row. The rules are in
// editor/GeneratoriRegole.h; the number-input dialog of the grids is here too.

#include "lib/db/DataSet.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QRadioButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::editor::ui {

// OK and "Annulla" under a form; Execute shows it modally.
class TCalcoloDialog : public QDialog {
    Q_OBJECT
public:
    explicit TCalcoloDialog(const QString &caption, QWidget *parent = nullptr);
    bool Execute() { return exec() == QDialog::Accepted; }
    QFormLayout *Form = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;

protected:
    // OK: by default closes with OK.
    virtual void OKButtonClick() { accept(); }
    // A row of a caption, a widget and its unit.
    QWidget *Riga(const QString &caption, QWidget *editor, const QString &unit = {});
};

// One number with bounds (the grids' temperatures).
class TInputTemperaturaForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TInputTemperaturaForm(QWidget *parent = nullptr);
    // The maximum only when above 0; the minimum always.
    void Prepare(const QString &caption, const QString &label, double maximum, double minimum, int decimals,
                 const QString &unit, const Variant &initial);
    // Null reads as 0.
    double GetValue() const;
    void btnOkClick();
    QLabel *Label = nullptr, *Unit = nullptr;
    framework::ui::TqxCurrencyEdit *Edit = nullptr;

protected:
    void OKButtonClick() override { btnOkClick(); }
};

// Generation efficiency of a boiler or a warm-air generator.
class TCalcolaRendProdW : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaRendProdW(QWidget *parent = nullptr);
    bool Execute(db::TDataSet &generatore, bool monostadio, bool rapportoSoppresso, const Variant &tProgetto);
    // Fills the dialog from the row (what Execute does before it shows).
    void Prepara(db::TDataSet &generatore, bool monostadio, bool rapportoSoppresso, const Variant &tProgetto);
    double GetRendimento() const { return rendimento_; }
    void CalcRendimento();
    // Stores the choices in the row (in edit) and closes with OK.
    void OKButtonClick() override;

    QComboBox *cbCategoria = nullptr, *cbTipo = nullptr, *cbCondensazione = nullptr, *cbF1 = nullptr,
              *cbF7 = nullptr;
    QCheckBox *cbEsterno = nullptr, *cbCamino = nullptr, *cbCaldaia65 = nullptr, *cbMonostadio = nullptr;
    QWidget *pnlCondensazione = nullptr, *pnlF1 = nullptr, *pnlF7 = nullptr;
    QLabel *ceRendimento = nullptr;

private:
    void CategoriaCambiata();
    void TipoCambiato();
    int Tipo() const;
    db::TDataSet *ds_ = nullptr;
    bool soppresso_ = false, loading_ = false;
    double rendimento_ = 0;
};

// Generation efficiency of a biomass generator.
class TfrmCalcolaRendGenBiomasse : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TfrmCalcolaRendGenBiomasse(QWidget *parent = nullptr);
    // "La potenza del generatore non è stata inserita" without a power.
    bool Execute(db::TDataSet &generatore, const Variant &tProgetto);
    void Prepara(db::TDataSet &generatore, const Variant &tProgetto);
    // Not greater than 0: no result.
    double GetRendimento() const { return rendimento_; }
    void Ricalcola();
    void OKButtonClick() override;

    QComboBox *cbTipo = nullptr, *cbF1 = nullptr, *cbF7 = nullptr;
    framework::ui::TqxCurrencyEdit *ceBase = nullptr;
    QCheckBox *CheckBox1 = nullptr, *cbEsterno = nullptr, *cbCamino = nullptr, *cbCaldaia65 = nullptr,
              *cbMonostadio = nullptr;
    QWidget *pnlF1 = nullptr, *pnlF7 = nullptr, *rigaEsterno = nullptr, *rigaCamino = nullptr,
            *rigaCaldaia65 = nullptr, *rigaMonostadio = nullptr;
    QLabel *lblRendimento = nullptr;

private:
    void TipoCambiato();
    int Tipo() const;
    db::TDataSet *ds_ = nullptr;
    double potenza_ = 0, rendimento_ = 0;
    bool loading_ = false;
};

// A kind from a fixed list and the value it gives: envelope loss (with the
// firing-rate power), burner-on and burner-off chimney losses.
class TCalcolaPerditeForm : public TCalcoloDialog {
    Q_OBJECT
public:
    enum TPerdita { Pd, Pchon, Pchoff };
    TCalcolaPerditeForm(TPerdita perdita, QWidget *parent = nullptr);
    bool Execute(db::TDataSet &generatore);
    void Prepara(db::TDataSet &generatore);
    double GetValore() const { return valore_; }
    // The chosen kind's ID (1 when none).
    int GetTipo() const;
    void Ricalcola();
    QComboBox *TipoCombo = nullptr;
    framework::ui::TqxCurrencyEdit *cePotenza = nullptr;
    QLabel *lblValore = nullptr;

private:
    TPerdita perdita_;
    double valore_ = 0;
};

// Load-factor exponents m and p.
class TCalcolampForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolampForm(QWidget *parent = nullptr);
    double GetM() const;
    double GetP() const { return GetM(); }
    void Ricalcola();
    QRadioButton *cxRadioButton1 = nullptr, *cxRadioButton2 = nullptr;
    QComboBox *cxLookupComboBox1 = nullptr;
    QLabel *lblM = nullptr;
};

// Minimum firing-rate power from the nominal one.
class TCalcolaPcnminForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaPcnminForm(QWidget *parent = nullptr);
    // Refuses a Null power with its warning before the dialog shows.
    bool Execute(const Variant &Pcn);
    void Prepara(const Variant &Pcn);
    double GetPcnmin() const;
    QComboBox *cbCombustibile = nullptr;
    QLabel *lblValore = nullptr;

private:
    Variant pcn_;
};

// Auxiliary power at the minimum firing rate.
class TCalcolaPbrminForm : public TCalcoloDialog {
    Q_OBJECT
public:
    explicit TCalcolaPbrminForm(QWidget *parent = nullptr);
    bool Execute(const Variant &Pcnmin);
    void Prepara(const Variant &Pcnmin);
    double GetPbrmin() const;
    QComboBox *cbCombustibile = nullptr, *cbRiscaldatore = nullptr;
    QWidget *pnlRiscaldatore = nullptr;
    QLabel *lblValore = nullptr;

private:
    void Ricalcola();
    Variant pcnmin_;
};

} // namespace kelvo::editor::ui

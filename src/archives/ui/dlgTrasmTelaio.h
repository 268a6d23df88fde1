#pragma once
// The small calculators of the window page: "Trasmittanza telaio" (frame Uf
// by EN ISO 10077-1 Annex D), "Calcola resistenza addizionale" (closed
// shutter) and "Resistenza intercapedine" (gap between two casements). The
// rules are archives/CalcolatoriFinestra.h.

#include "archives/CalcolatoriFinestra.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace kelvo::db {
class TADOConnection;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::archives::ui {

class TTrasmTelaioForm : public QDialog {
    Q_OBJECT
public:
    // Plastic types from the technical archive (none without it).
    explicit TTrasmTelaioForm(db::TADOConnection *data, QWidget *parent = nullptr);
    // The second casement takes the resistances of an internal wall.
    bool Execute(bool secondoSerramento);
    Variant GetUf() const { return uf_; }
    void Ricalcola();

    QComboBox *cbMateriale, *cbPlastica, *cbLegno, *cbFormaLegno;
    QStackedWidget *Pagine;
    framework::ui::TqxCurrencyEdit *ed_d1, *ed_d2, *ed_d3, *ed_d4, *ed_d, *edAfi, *edAfe, *edAfdi, *edAfde;
    QCheckBox *cbTaglio, *cbAree;
    QLabel *lblUf;
    QPushButton *btnOk;

private:
    db::TADOConnection *data_;
    bool secondo_ = false;
    bool caricando_ = false;
    Variant uf_ = Variant::Null();
};

class TCalcolaDRForm : public QDialog {
    Q_OBJECT
public:
    explicit TCalcolaDRForm(QWidget *parent = nullptr);
    bool Execute();
    double GetDR() const;
    QComboBox *cbPermeabilita;
    framework::ui::TqxCurrencyEdit *edRsh;
    QLabel *lblDR;
};

class TIntercapediniForm : public QDialog {
    Q_OBJECT
public:
    explicit TIntercapediniForm(db::TADOConnection &data, QWidget *parent = nullptr);
    // The gap's resistance, 0 when cancelled or not in the table.
    double Execute(const Variant &emissivita, const Variant &spessore);
    Variant GetEmissivita() const;
    Variant GetSpessore() const;
    QComboBox *cbSpessore, *cbEmissivita;
    QLabel *lblValore;

private:
    db::TADOConnection &data_;
    Variant valore_ = Variant::Null();
};

} // namespace kelvo::archives::ui

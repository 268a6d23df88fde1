#pragma once
// An area typed as width x height, for the shutter box or the sill: the
// caller sets the caption ("Area cassonetto" or "Area sottofinestra") and
// keeps the area and its formula text (rules: archives/CalcolatoriFinestra.h).

#include "archives/CalcolatoriFinestra.h"

#include <QDialog>

class QLabel;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::archives::ui {

class TAreaSottofinestraForm : public QDialog {
    Q_OBJECT
public:
    explicit TAreaSottofinestraForm(QWidget *parent = nullptr);
    // Shows the width and, when it is above 0, the area with its height
    // (area / width); True on OK.
    bool Execute(const QString &caption, double area, double larghezza);
    // What Execute shows before the dialog goes modal.
    void Prepara(const QString &caption, double area, double larghezza);
    double GetArea() const { return risultato_.Area; }
    std::string GetFormula() const { return risultato_.Formula; }
    void Ricalcola();

    framework::ui::TqxCurrencyEdit *edLarghezza, *edAltezza;
    QLabel *lblArea, *lblFormula;

private:
    TAreaFormula risultato_;
};

} // namespace kelvo::archives::ui

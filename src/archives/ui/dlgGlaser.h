#pragma once
// "Verifica termoigrometrica": the condensation check of one structure by the
// Glaser method, month by month, with its verdict; "Dati Glaser" shows and
// edits the monthly conditions behind it. The dialog computes nothing: it
// drives the structure calculator (the wording is archives/StruttureRegole.h).

#include "archives/StruttureRegole.h"
#include "engine/envelope/KelvoEngine.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace kelvo::archives::ui {

class TGlaserForm : public QDialog {
    Q_OBJECT
public:
    explicit TGlaserForm(QWidget *parent = nullptr);
    int Execute(engine::TStruttura &s, bool readOnly, int meseInizio, int meseFine);
    void Refresh();
    const TEsitoGlaser &Esito() const { return esito_; }

    QLabel *lblfRsi, *lblfRsimax, *lblSuperficiale, *lblCondensa, *lblVerificata, *Label19, *LargeImage;
    QCheckBox *cbRetini;
    QRadioButton *rbTemperature, *rbPressioni, *rbReale, *rbEquivalente;
    QStackedWidget *Pagine;
    QList<QLabel *> Images, Labels;
    QComboBox *cbInterfaccia;
    QTableWidget *Griglia;

    void ShowMonth(int mese);
    void ButtonDatiClick();

private:
    void DisegnaMiniature();
    void RiempiTabella();
    bool eventFilter(QObject *watched, QEvent *event) override;
    engine::TStruttura *s_ = nullptr;
    bool readOnly_ = false;
    int inizio_ = 1, fine_ = 12, meseGrande_ = 1;
    TEsitoGlaser esito_;
    std::array<int, 12> mesi_{};
};

class TDatiGlaserForm : public QDialog {
    Q_OBJECT
public:
    explicit TDatiGlaserForm(QWidget *parent = nullptr);
    // The twelve months from January; humidities shown in percent.
    bool Execute(const std::array<double, 12> &te, const std::array<double, 12> &ure,
                 const std::array<double, 12> &ti, const std::array<double, 12> &uri, bool readOnly);
    // Column 1 Te, 2 URe, 3 Ti, 4 URi: each value at least the floor, then divided.
    std::array<double, 12> ReadColumn(int column, double divisor, double floor) const;
    QTableWidget *Griglia;

private:
    bool readOnly_ = false;
};

} // namespace kelvo::archives::ui

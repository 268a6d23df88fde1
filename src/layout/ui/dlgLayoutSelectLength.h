#pragma once
// "Lunghezza del tratto selezionato": the length of a measured segment in
// the drawing's units and the real length the user says it has.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout::ui {

class TLayoutSelectLengthForm : public QDialog {
    Q_OBJECT
public:
    explicit TLayoutSelectLengthForm(QWidget *parent = nullptr);

    // The drawn length with its unit ("unità" when empty) and the unit of the
    // real length; true when closed with OK, RealLength then above 0.
    bool Execute(const QString &drawnUnit, const QString &realUnit, double drawnLength);
    // Fills the dialog as Execute does, without showing it.
    void Prepare(const QString &drawnUnit, const QString &realUnit, double drawnLength);
    // Accepts the real length typed, or warns and keeps the dialog open.
    void btnOKClick();

    double RealLength = 0;
    QLabel *Label3, *lblUM, *Label1, *Label2;
    framework::ui::TqxCurrencyEdit *edLdisegno, *edLength;
    QPushButton *btnOK, *Button2;
};

} // namespace kelvo::layout::ui

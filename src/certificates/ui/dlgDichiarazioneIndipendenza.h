#pragma once
// The dialog in which the certifier picks the case of his declaration of
// independence and reads its full text.

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelvo::certificates::ui {

class TDichiarazioneIndipendenzaForm : public QDialog {
    Q_OBJECT
public:
    explicit TDichiarazioneIndipendenzaForm(QWidget *parent = nullptr);

    // Shows the dialog on the stored case (clamped to 0..3); True on OK.
    bool Execute(const QString &firstName, const QString &surname, int tipo);
    // What Execute does before the dialog shows.
    void Prepare(const QString &firstName, const QString &surname, int tipo);
    // The selected case (0 when none).
    int GetTipologia() const;

    QLabel *Label1;
    QComboBox *cbTipologia;
    QPlainTextEdit *Memo;
    QPushButton *btnOk;
    QPushButton *btnAnnulla;

private:
    void cbTipologiaPropertiesEditValueChanged();

    QString firstName_;
    QString surname_;
};

} // namespace kelvo::certificates::ui

#pragma once
// The formula error dialog: the parser's message in a fixed-pitch font, so
// that the caret line stands under the character it points at.

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kelvo::framework::ui {

class TParseErrorForm : public QDialog {
    Q_OBJECT
public:
    explicit TParseErrorForm(const QString &message, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QPushButton *Button1;

private:
    void Button1Click();
};

// Shows the text modally in a dialog created for the call.
void ShowParseErrorDialog(const QString &text);
// Makes the formula layer show its errors in this dialog (program start).
void InstallParseErrorDialog();

} // namespace kelvo::framework::ui

#include "framework/ui/dlgParseError.h"

#include "lib/formula/dlgParseError.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace kelvo::framework::ui {

TParseErrorForm::TParseErrorForm(const QString &message, QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Errore formula");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont font("Tahoma");
    font.setPointSize(8);
    setFont(font);
    constexpr int border = 8;
    setFixedSize(401 + 2 * border, 107 + 2 * border);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed("Courier New");
    fixed.setStyleHint(QFont::Monospace);
    fixed.setFixedPitch(true);
    fixed.setPointSize(8);
    Memo1->setFont(fixed);
    Memo1->setGeometry(border, border, 399, 73);
    Memo1->setPlainText(message);

    Button1 = new QPushButton("Chiudi", this);
    Button1->setDefault(true);
    Button1->setGeometry(border + 401 - 75, border + 107 - 23, 75, 23);
    connect(Button1, &QPushButton::clicked, this, &TParseErrorForm::Button1Click);

    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TParseErrorForm::Button1Click() { accept(); }

void ShowParseErrorDialog(const QString &text)
{
    TParseErrorForm form(text, QApplication::activeWindow());
    form.exec();
}

void InstallParseErrorDialog()
{
    formula::SetParseErrorHook([](const std::string &text) { ShowParseErrorDialog(QString::fromStdString(text)); });
}

} // namespace kelvo::framework::ui

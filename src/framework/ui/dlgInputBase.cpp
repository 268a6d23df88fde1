#include "framework/ui/dlgInputBase.h"

#include "framework/ArchiveRules.h"
#include "framework/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

TInputFormBase::TInputFormBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("Inserimento");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setMinimumWidth(360);
    auto *layout = new QVBoxLayout(this);
    Body = new QVBoxLayout;
    layout->addLayout(Body);
    pnlDescrizione = new QWidget(this);
    auto *pl = new QVBoxLayout(pnlDescrizione);
    pl->setContentsMargins(0, 0, 0, 0);
    Label1 = new QLabel("Descrizione", pnlDescrizione);
    pl->addWidget(Label1);
    Body->addWidget(pnlDescrizione);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton("OK", this);
    btnOk->setDefault(true);
    btnAnnulla = new QPushButton("Annulla", this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnnulla);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TInputFormBase::Prepare(const QString &caption, const QString &prompt, int, const std::vector<Variant> &,
                             TEditCharCase, int width, int)
{
    if (width != 0) resize(width, height());
    setWindowTitle(caption);
    Label1->setText(prompt);
}

void TInputFormBase::Prepare(const QString &caption, const QString &prompt, int kind, TEditCharCase charCase, int width,
                             const QString &value, int maxLength)
{
    Prepare(caption, prompt, kind, {Variant(value.toStdString())}, charCase, width, maxLength);
}

void TInputFormBase::Warn(const QString &text)
{
    lastWarning_ = text;
    MessageDlg(text, TMsgDlgType::Warning, QMessageBox::Ok, this);
}

void TInputFormBase::btnOkClick()
{
    QString message = QString::fromStdString(CheckInputValue(GetValue().toStdString()));
    if (!message.isEmpty()) {
        Warn(message);
        return;
    }
    lastWarning_.clear();
    accept();
}

} // namespace kelvo::framework::ui

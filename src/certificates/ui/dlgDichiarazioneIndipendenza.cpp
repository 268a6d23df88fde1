#include "certificates/ui/dlgDichiarazioneIndipendenza.h"

#include "certificates/DichiarazioneIndipendenza.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

TDichiarazioneIndipendenzaForm::TDichiarazioneIndipendenzaForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dichiarazione di indipendenza"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    Label1 = new QLabel(QStringLiteral("Tipologia dichiarazione di indipendenza"), this);
    layout->addWidget(Label1);

    cbTipologia = new QComboBox(this);
    for (int id = 0; id < kTipologieDichiarazione; ++id)
        cbTipologia->addItem(QString::fromStdString(TipologieDichiarazione()[size_t(id)]), id);
    // The longest case is longer than the dialog is wide: the list shows it whole.
    cbTipologia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbTipologia->setMinimumContentsLength(20);
    cbTipologia->view()->setTextElideMode(Qt::ElideNone);
    cbTipologia->view()->setMinimumWidth(cbTipologia->view()->sizeHintForColumn(0) + 24);
    layout->addWidget(cbTipologia);
    Label1->setBuddy(cbTipologia);

    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setBackgroundRole(QPalette::Window);
    Memo->viewport()->setBackgroundRole(QPalette::Window);
    Memo->viewport()->setAutoFillBackground(true);
    layout->addWidget(Memo, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setToolTip(QStringLiteral("Salva le modifiche"));
    btnOk->setDefault(true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setToolTip(QStringLiteral("Annulla le modifiche"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnnulla);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbTipologia, &QComboBox::currentIndexChanged, this,
            &TDichiarazioneIndipendenzaForm::cbTipologiaPropertiesEditValueChanged);

    setFixedSize(525, 296);
}

void TDichiarazioneIndipendenzaForm::Prepare(const QString &firstName, const QString &surname, int tipo)
{
    firstName_ = firstName;
    surname_ = surname;
    const int index = cbTipologia->findData(ClampTipoDichiarazione(tipo));
    if (cbTipologia->currentIndex() == index)
        cbTipologiaPropertiesEditValueChanged();  // the names may be new
    else
        cbTipologia->setCurrentIndex(index);
}

bool TDichiarazioneIndipendenzaForm::Execute(const QString &firstName, const QString &surname, int tipo)
{
    Prepare(firstName, surname, tipo);
    return exec() == QDialog::Accepted;
}

int TDichiarazioneIndipendenzaForm::GetTipologia() const
{
    const QVariant id = cbTipologia->currentData();
    return id.isValid() ? id.toInt() : 0;
}

void TDichiarazioneIndipendenzaForm::cbTipologiaPropertiesEditValueChanged()
{
    Memo->setPlainText(QString::fromStdString(
        TestoDichiarazioneIndipendenza(firstName_.toStdString(), surname_.toStdString(), GetTipologia())));
}

} // namespace kelvo::certificates::ui

/*
 * Builds a fixed-size modal dialog in which the selected combo box entry decides the text shown in
 * a read-only memo. Prepare stores the names and selects the entry, and the selection handler then
 * builds the text from both. Execute runs Prepare before the modal loop, and GetTipologia gives
 * the chosen case to the caller afterwards.
 */
#include "certificates/ui/dlgDichiarazioneIndipendenza.h"

#include "certificates/DichiarazioneIndipendenza.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    // Each entry carries its case number as item data, which is what Prepare searches for and
    // GetTipologia returns, so neither depends on the position in the list.
    for (int id = 0; id < kTipologieDichiarazione; ++id)
        cbTipologia->addItem(QString::fromStdString(TipologieDichiarazione()[size_t(id)]), id);
    // Every case shows whole, the longest too.
    cbTipologia->setSizeAdjustPolicy(QComboBox::AdjustToContents);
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
    // Connected after the entries are added, so filling the combo box triggers no text; the memo
    // stays empty until Prepare runs.
    connect(cbTipologia, &QComboBox::currentIndexChanged, this,
            &TDichiarazioneIndipendenzaForm::cbTipologiaPropertiesEditValueChanged);

    // 525 pixels wide, or what the longest case needs in the user's font.
    setFixedSize(std::max(525, cbTipologia->sizeHint().width() + 2 * 8), 296);
}

// Clamping comes before the lookup, so an out-of-range stored case still selects an entry. The
// combo box signals only a real change of index: on a new dialog entry 0 is already current, so
// tipo 0 needs the direct call, while tipo 2 refreshes the text through the signal.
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

// With no current entry currentData() is an invalid QVariant, which is reported as case 0.
int TDichiarazioneIndipendenzaForm::GetTipologia() const
{
    const QVariant id = cbTipologia->currentData();
    return id.isValid() ? id.toInt() : 0;
}

// Rebuilds the whole text from the stored names and the current case, so the names must be set
// before the selection changes.
void TDichiarazioneIndipendenzaForm::cbTipologiaPropertiesEditValueChanged()
{
    Memo->setPlainText(QString::fromStdString(
        TestoDichiarazioneIndipendenza(firstName_.toStdString(), surname_.toStdString(), GetTipologia())));
}

} // namespace kelvo::certificates::ui

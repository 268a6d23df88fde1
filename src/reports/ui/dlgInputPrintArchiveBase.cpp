#include "reports/ui/dlgInputPrintArchiveBase.h"

#include "framework/PrintBase.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::reports::ui {

namespace {

QGroupBox *Choice(const QString &title, QRadioButton *&first, const QString &firstText, QRadioButton *&second,
                  const QString &secondText, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    first = new QRadioButton(firstText, box);
    second = new QRadioButton(secondText, box);
    layout->addWidget(first);
    layout->addWidget(second);
    first->setChecked(true);
    return box;
}

} // namespace

TInputPrintArchiveBase::TInputPrintArchiveBase(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Stampa archivio"));
    auto *layout = new QVBoxLayout(this);
    cxLabel1 = new QLabel(QStringLiteral("Elemento selezionato:"), this);
    edSelElem = new QLineEdit(this);
    edSelElem->setEnabled(false);
    edSelElem->setMinimumWidth(320);
    layout->addWidget(cxLabel1);
    layout->addWidget(edSelElem);
    auto *choices = new QHBoxLayout;
    rgIntervalloStampa = Choice(QStringLiteral("Intervallo di stampa"), rbSelezioneCorrente,
                                QStringLiteral("Selezione corrente"), rbTuttoArchivio,
                                QStringLiteral("Tutto l'archivio"), this);
    rgTipoStampa = Choice(QStringLiteral("Tipo di stampa"), rbCompleta, QStringLiteral("Completa"), rbIndice,
                          QStringLiteral("Indice"), this);
    choices->addWidget(rgIntervalloStampa);
    choices->addWidget(rgTipoStampa);
    layout->addLayout(choices);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnOk->setDefault(true);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnAnnulla);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TInputPrintArchiveBase::Prepare(const QString &ItemWord, const QString &SelectionText, bool DetailAvailable,
                                     bool WholeArchive)
{
    setWindowTitle(QStringLiteral("Stampa %1").arg(ItemWord.toLower().trimmed()));
    edSelElem->setText(WholeArchive ? QStringLiteral("Tutto l'archivio") : SelectionText);
    (WholeArchive ? rbTuttoArchivio : rbSelezioneCorrente)->setChecked(true);
    rgIntervalloStampa->setEnabled(!WholeArchive);
    // Without sheets only the index can be printed.
    if (!DetailAvailable) rbIndice->setChecked(true);
    rgTipoStampa->setEnabled(DetailAvailable);
}

bool TInputPrintArchiveBase::Execute(const QString &ItemWord, const QString &SelectionText, bool DetailAvailable,
                                     bool WholeArchive)
{
    Prepare(ItemWord, SelectionText, DetailAvailable, WholeArchive);
    return exec() == QDialog::Accepted;
}

bool TInputPrintArchiveBase::GetWholeArchive() const { return rbTuttoArchivio->isChecked(); }

bool TInputPrintArchiveBase::GetPrintTypeFlag() const { return rbCompleta->isChecked(); }

void RegisterReportDialogs()
{
    framework::SetArchivePrintDialog([](framework::TArchivePrintChoice &choice) {
        TInputPrintArchiveBase dialog(QApplication::activeWindow());
        if (!dialog.Execute(QString::fromStdString(choice.WindowCaption), QString::fromStdString(choice.NodeText),
                            choice.HasDetailPrint, choice.IsRoot))
            return false;
        choice.WholeArchive = dialog.GetWholeArchive();
        choice.DetailMode = dialog.GetPrintTypeFlag();
        return true;
    });
}

} // namespace kelvo::reports::ui

#include "dlgGenerazioneCertificazioni.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TGenerazioneCertificazioniForm::TGenerazioneCertificazioniForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("GenerazioneCertificazioniForm");
    setWindowTitle(QString::fromUtf8("Generazione automatica certificazioni"));
    auto *layout = new QVBoxLayout(this);
    auto *gruppo = new QGroupBox(QString::fromUtf8("Organizzazione certificazioni"), this);
    auto *scelte = new QVBoxLayout(gruppo);
    rbEdificio = new QRadioButton(QString::fromUtf8("Una certificazione per ogni edificio"), gruppo);
    rbSubalterno = new QRadioButton(QString::fromUtf8("Una certificazione per ogni subalterno"), gruppo);
    scelte->addWidget(rbEdificio);
    scelte->addWidget(rbSubalterno);
    layout->addWidget(gruppo);
    auto *pulsanti = new QDialogButtonBox(this);
    btnOK = pulsanti->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    btnAnnulla = pulsanti->addButton(QString::fromUtf8("Annulla"), QDialogButtonBox::RejectRole);
    btnOK->setDefault(true);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
    setMinimumWidth(320);
}

bool TGenerazioneCertificazioniForm::Execute()
{
    rbSubalterno->setChecked(true);
    return exec() == QDialog::Accepted;
}

int TGenerazioneCertificazioniForm::GetOrganizzazione() const { return rbEdificio->isChecked() ? 0 : 1; }

TSceltaOrganizzazione SceltaOrganizzazioneDialog(QWidget *parent)
{
    return [parent]() -> std::optional<TOrganizzazioneCertificazioni> {
        TGenerazioneCertificazioniForm dialogo(parent);
        if (!dialogo.Execute()) return std::nullopt;
        return TOrganizzazioneCertificazioni(dialogo.GetOrganizzazione());
    };
}

} // namespace kelvo::editor::ui

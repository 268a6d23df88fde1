#include "dlgSceltaComune.h"

#include "editor/DatiClimaticiRegole.h"
#include "editor/ui/PulsantiDialogo.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TSceltaComuneForm::TSceltaComuneForm(document::TDocument &Document, QWidget *parent)
    : QDialog(parent), document_(Document)
{
    setWindowTitle(QStringLiteral("Carica comune da archivio"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cerca comune:"), this));
    edCerca = new QLineEdit(this);
    edCerca->setObjectName(QStringLiteral("edCerca"));
    edCerca->setPlaceholderText(QStringLiteral("Nome del comune"));
    layout->addWidget(edCerca);
    Elenco = new QListWidget(this);
    Elenco->setObjectName(QStringLiteral("Elenco"));
    layout->addWidget(Elenco, 1);
    QDialogButtonBox *pulsanti = PulsantiOKAnnulla(this);
    btnOK = pulsanti->button(QDialogButtonBox::Ok);
    layout->addWidget(pulsanti);
    connect(edCerca, &QLineEdit::textChanged, this, &TSceltaComuneForm::Cerca);
    connect(Elenco, &QListWidget::currentRowChanged, this, [this](int r) { btnOK->setEnabled(r >= 0); });
    connect(Elenco, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    resize(420, 480);
    Cerca(QString());
}

void TSceltaComuneForm::Cerca(const QString &Testo)
{
    Elenco->clear();
    trovati_ = CercaComuni(document_, Testo.trimmed().toStdString());
    for (const TComuneArchivio &c : trovati_) {
        QString riga = QString::fromStdString(c.Nome);
        if (!c.Provincia.empty()) riga += QStringLiteral(" (%1)").arg(QString::fromStdString(c.Provincia));
        if (c.Utente) riga += QStringLiteral(" - archivio utente");
        new QListWidgetItem(riga, Elenco);
    }
    if (Elenco->count() > 0) Elenco->setCurrentRow(0);
    btnOK->setEnabled(Elenco->currentRow() >= 0);
}

std::optional<TComuneArchivio> TSceltaComuneForm::ComuneScelto() const
{
    const int r = Elenco->currentRow();
    if (r < 0 || r >= int(trovati_.size())) return std::nullopt;
    return trovati_[size_t(r)];
}

} // namespace kelvo::editor::ui

#include "dlgSelezioneCertificazione.h"

#include "editor/ui/frmEdificio.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {
constexpr int kRuoloIDCertificazione = Qt::UserRole + 1;
constexpr int kIconaCartella = 3, kIconaCertificazione = 28;
}

TSelezioneCertificazioneForm::TSelezioneCertificazioneForm(const TSceltaComando &Scelta,
                                                           const std::vector<TCertificazioneElenco> &Elenco,
                                                           QWidget *parent)
    : QDialog(parent), interoAmmesso_(Scelta.InteroAmmesso)
{
    setObjectName("SelezioneCertificazioneForm");
    setWindowTitle(QString::fromStdString(Scelta.Titolo));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Selezione certificazione"), this));
    Albero = new QTreeWidget(this);
    Albero->setHeaderHidden(true);
    // The whole list stays open: its nodes cannot be collapsed.
    Albero->setItemsExpandable(false);
    Albero->setRootIsDecorated(false);
    // The pictures of the building window's tree: a folder, then the certifications.
    auto *radice = new QTreeWidgetItem(Albero, {QString::fromUtf8("Certificazioni")});
    radice->setData(0, kRuoloIDCertificazione, QVariant());
    radice->setIcon(0, TEdificioForm::IconOf(kIconaCartella));
    for (const TCertificazioneElenco &c : Elenco) {
        auto *voce = new QTreeWidgetItem(radice, {QString::fromStdString(c.Nome)});
        voce->setData(0, kRuoloIDCertificazione, c.ID);
        voce->setIcon(0, TEdificioForm::IconOf(kIconaCertificazione));
    }
    Albero->expandAll();
    connect(Albero, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem *voce) { voce->setExpanded(true); });
    layout->addWidget(Albero);
    cbDettaglioStagioni = new QCheckBox(QString::fromUtf8("Stampa dettaglio stagioni di calcolo"), this);
    cbDettaglioStagioni->setVisible(Scelta.Estesa);
    layout->addWidget(cbDettaglioStagioni);
    auto *pulsanti = new QDialogButtonBox(this);
    btnOK = pulsanti->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    btnAnnulla = pulsanti->addButton(QString::fromUtf8("Annulla"), QDialogButtonBox::RejectRole);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
    connect(Albero, &QTreeWidget::currentItemChanged, this, [this] { AggiornaOK(); });
    connect(Albero, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (btnOK->isEnabled()) accept();
    });
    Albero->setCurrentItem(radice->childCount() ? radice->child(0) : radice);
    AggiornaOK();
    resize(360, 320);
}

void TSelezioneCertificazioneForm::AggiornaOK()
{
    const QTreeWidgetItem *voce = Albero->currentItem();
    btnOK->setEnabled(voce && (voce->parent() || interoAmmesso_));
}

Variant TSelezioneCertificazioneForm::Scelta() const
{
    const QTreeWidgetItem *voce = Albero->currentItem();
    if (!voce || !voce->parent()) return Variant::Null();
    return Variant(voce->data(0, kRuoloIDCertificazione).toInt());
}

bool ScegliCertificazione(QWidget *parent, const TSceltaComando &Scelta,
                          const std::vector<TCertificazioneElenco> &Elenco, Variant &Certificazione, bool &Dettaglio)
{
    TSelezioneCertificazioneForm dialogo(Scelta, Elenco, parent);
    if (dialogo.exec() != QDialog::Accepted) return false;
    Certificazione = dialogo.Scelta();
    Dettaglio = dialogo.cbDettaglioStagioni->isChecked();
    return true;
}

} // namespace kelvo::editor::ui

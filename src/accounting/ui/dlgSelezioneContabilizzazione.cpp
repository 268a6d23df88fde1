#include "accounting/ui/dlgSelezioneContabilizzazione.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

namespace {
constexpr int kRuoloIDNodoSelezione = Qt::UserRole + 1;
}

std::vector<TNodoSelezione> NodiSelezioneContabilizzazione(document::TDocument &Documento, int Tipo)
{
    // Every listed node a root: the parent is dropped, its order kept.
    auto q = db::NewSQLQuery(Documento.Connection,
                             "SELECT ID, IIf(Tipo = ?, NULL, ParentID) AS ParentID, Posizione, Nome, Tipo FROM "
                             "Contabilizzazione_Tree WHERE (Tipo = ?) ORDER BY Contabilizzazione_Tree.ParentID, "
                             "Posizione",
                             Variant::Array({Variant(Tipo), Variant(Tipo)}));
    q->Open();
    std::vector<TNodoSelezione> nodi;
    for (q->First(); !q->Eof(); q->Next())
        nodi.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("Nome").AsString()});
    return nodi;
}

TSelezioneNodoContabilizzazioneForm::TSelezioneNodoContabilizzazioneForm(const QString &caption, const QString &prompt,
                                                                         const std::vector<TNodoSelezione> &nodi,
                                                                         int tipo, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    lblPrompt = new QLabel(prompt, this);
    layout->addWidget(lblPrompt);
    Albero = new QTreeWidget(this);
    Albero->setObjectName("Albero");
    Albero->setHeaderHidden(true);
    Albero->setRootIsDecorated(false);
    const QIcon icona(QString(":/contabilizzazione/icona%1.svg").arg(IconaTipo(tipo)));
    for (const TNodoSelezione &n : nodi) {
        auto *voce = new QTreeWidgetItem(Albero, {QString::fromStdString(n.Nome)});
        voce->setIcon(0, icona);
        voce->setData(0, kRuoloIDNodoSelezione, n.ID);
    }
    if (Albero->topLevelItemCount() > 0) Albero->setCurrentItem(Albero->topLevelItem(0));
    layout->addWidget(Albero);
    lblPrompt->setBuddy(Albero);
    auto *pulsanti = new QDialogButtonBox(this);
    btnOK = pulsanti->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setDefault(true);
    btnAnnulla = pulsanti->addButton(QString::fromUtf8("Annulla"), QDialogButtonBox::RejectRole);
    connect(pulsanti, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Albero, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(pulsanti);
    resize(340, 360);
}

Variant TSelezioneNodoContabilizzazioneForm::Corrente() const
{
    const QTreeWidgetItem *voce = Albero->currentItem();
    if (!voce || !voce->isSelected()) return Variant::Null();
    return Variant(voce->data(0, kRuoloIDNodoSelezione).toInt());
}

TSelezioneSubalterniContabilizzazioneForm::TSelezioneSubalterniContabilizzazioneForm(
    const std::vector<TNodoSelezione> &nodi, QWidget *parent)
    : TSelezioneNodoContabilizzazioneForm(QString::fromUtf8("Selezione subalterni"),
                                          QString::fromUtf8("Subalterni interessati:"), nodi, kTipoNodoSubalterno,
                                          parent)
{
    setObjectName("SelezioneSubalterniContabilizzazioneForm");
    cbTutti = new QCheckBox(QString::fromUtf8("Stampa tutti i subalterni"), this);
    cbTutti->setObjectName("cbTutti");
    static_cast<QVBoxLayout *>(layout())->insertWidget(2, cbTutti);
    // Nothing chosen until the user picks a unit: OK alone keeps the caller's value.
    Albero->clearSelection();
    Albero->setCurrentItem(nullptr);
}

bool TSelezioneSubalterniContabilizzazioneForm::Execute(document::TDocument &Documento, Variant &ID, QWidget *parent)
{
    const std::vector<TNodoSelezione> nodi = NodiSelezioneContabilizzazione(Documento, kTipoNodoSubalterno);
    if (nodi.empty()) throw EWarning("Nessun subalterno definito");
    TSelezioneSubalterniContabilizzazioneForm dialogo(nodi, parent);
    if (dialogo.exec() != QDialog::Accepted) return false;
    if (dialogo.cbTutti->isChecked()) {
        ID = Variant(0);
    } else {
        const Variant scelto = dialogo.Corrente();
        if (!scelto.IsNullOrEmpty()) ID = scelto;
    }
    return true;
}

TSelezioneStagioneContabilizzazioneForm::TSelezioneStagioneContabilizzazioneForm(
    const std::vector<TNodoSelezione> &nodi, QWidget *parent)
    : TSelezioneNodoContabilizzazioneForm(QString::fromUtf8("Selezione stagioni"),
                                          QString::fromUtf8("Stagioni interessate:"), nodi, kTipoNodoStagione, parent)
{
    setObjectName("SelezioneStagioneContabilizzazioneForm");
    if (Albero->currentItem()) Albero->currentItem()->setSelected(true);
}

bool TSelezioneStagioneContabilizzazioneForm::Execute(document::TDocument &Documento, Variant &ID, QWidget *parent)
{
    const std::vector<TNodoSelezione> nodi = NodiSelezioneContabilizzazione(Documento, kTipoNodoStagione);
    if (nodi.empty()) throw EWarning("Nessuna stagione definita");
    TSelezioneStagioneContabilizzazioneForm dialogo(nodi, parent);
    if (dialogo.exec() != QDialog::Accepted) return false;
    // The current row of the list: the first one unless another was chosen.
    const QTreeWidgetItem *voce = dialogo.Albero->currentItem();
    if (voce) ID = Variant(voce->data(0, kRuoloIDNodoSelezione).toInt());
    return true;
}

} // namespace kelvo::accounting::ui

#include "exchange/ui/frmSelezioneZone.h"

#include "document/TreeKinds.h"
#include "exchange/SelezioneZone.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace kelvo::exchange::ui {

namespace {

constexpr int kRuoloID = Qt::UserRole;
constexpr int kRuoloTipo = Qt::UserRole + 1;

int Livello(const QTreeWidgetItem *item)
{
    int n = 0;
    for (const QTreeWidgetItem *p = item->parent(); p; p = p->parent()) ++n;
    return n;
}

} // namespace

TSelezioneZoneForm::TSelezioneZoneForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SelezioneZoneForm");
    setWindowTitle(QStringLiteral("Selezione zone termiche"));
    setFixedSize(335, 323);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new QLabel(QStringLiteral("Selezione zone termiche"), this));
    Tree_ = new QTreeWidget(this);
    Tree_->setObjectName("Tree");
    Tree_->setHeaderHidden(true);
    Tree_->setRootIsDecorated(true);
    layout->addWidget(Tree_, 1);
    auto *buttons = new QDialogButtonBox(this);
    Ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Ok_->setObjectName("btnOK");
    Ok_->setDefault(true);
    Ok_->setEnabled(false);
    QPushButton *annulla = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    annulla->setObjectName("btnAnnulla");
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Tree_, &QTreeWidget::itemChanged, this, [this] { TreeChecked(); });
    connect(Tree_, &QTreeWidget::currentItemChanged, this, [this] { TreeFocusChanged(); });
    connect(Tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { TreeDblClick(item); });
    // The complex's node stays open.
    connect(Tree_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (item == Tree_->topLevelItem(0)) item->setExpanded(true);
    });
}

void TSelezioneZoneForm::Prepare(document::TDocument &Document, const std::string &Caption, bool Multiple)
{
    Multiple_ = Multiple;
    setWindowTitle(Caption.empty() ? QStringLiteral("Selezione zona termica") : QString::fromStdString(Caption));
    const QSignalBlocker block(Tree_);
    Tree_->clear();
    Ok_->setEnabled(false);
    const std::vector<TNodoSelezioneZone> nodi = NodiSelezioneZone(Document);
    const std::optional<int> radice = RadiceSelezioneZone(nodi);
    if (!radice) return;
    const TNodoSelezioneZone *nodoRadice = nullptr;
    for (const TNodoSelezioneZone &n : nodi)
        if (n.ID == *radice) nodoRadice = &n;
    std::function<void(QTreeWidgetItem *, const TNodoSelezioneZone &)> riempi = [&](QTreeWidgetItem *item,
                                                                                    const TNodoSelezioneZone &n) {
        item->setText(0, QString::fromStdString(n.Nome));
        item->setToolTip(0, QString::fromStdString(n.Nome));
        item->setData(0, kRuoloID, n.ID);
        item->setData(0, kRuoloTipo, n.Tipo);
        if (Multiple_) {
            // Every node but a zone ticks what is under it.
            Qt::ItemFlags f = item->flags() | Qt::ItemIsUserCheckable;
            if (n.Tipo != document::tree::kZonaTermica) f |= Qt::ItemIsAutoTristate;
            item->setFlags(f);
            item->setCheckState(0, Qt::Unchecked);
        }
        for (const TNodoSelezioneZone *figlio : FigliSelezioneZone(nodi, n.ID))
            riempi(new QTreeWidgetItem(item), *figlio);
    };
    auto *top = new QTreeWidgetItem(Tree_);
    riempi(top, *nodoRadice);
    Tree_->expandAll();
}

bool TSelezioneZoneForm::Execute(document::TDocument &Document, const std::string &Caption, bool Multiple)
{
    Prepare(Document, Caption, Multiple);
    return exec() == QDialog::Accepted;
}

std::vector<int> TSelezioneZoneForm::GetCheckedZones() const
{
    std::vector<int> r;
    std::function<void(QTreeWidgetItem *)> visita = [&](QTreeWidgetItem *item) {
        if (Livello(item) == 3 && item->checkState(0) == Qt::Checked) r.push_back(item->data(0, kRuoloID).toInt());
        for (int i = 0; i < item->childCount(); ++i) visita(item->child(i));
    };
    for (int i = 0; i < Tree_->topLevelItemCount(); ++i) visita(Tree_->topLevelItem(i));
    return r;
}

Variant TSelezioneZoneForm::GetSelectedZoneID() const
{
    const QTreeWidgetItem *item = Tree_->currentItem();
    return item ? Variant(item->data(0, kRuoloID).toInt()) : Variant::Null();
}

void TSelezioneZoneForm::TreeChecked()
{
    if (Multiple_) Ok_->setEnabled(!GetCheckedZones().empty());
}

void TSelezioneZoneForm::TreeFocusChanged()
{
    if (Multiple_) return;
    const QTreeWidgetItem *item = Tree_->currentItem();
    Ok_->setEnabled(item && item->data(0, kRuoloTipo).toInt() == document::tree::kZonaTermica);
}

void TSelezioneZoneForm::TreeDblClick(QTreeWidgetItem *item)
{
    if (!Multiple_ && Ok_->isEnabled() && item == Tree_->currentItem()) Ok_->click();
}

} // namespace kelvo::exchange::ui

/*
 * Builds four modal dialogs: cost of a measure, tax deduction, choice of dwelling units, and name
 * and kind of a new measure. In the first three, Execute fills the fields through Prepare, runs
 * the dialog and reports whether OK was pressed. The two calculators recompute at each edit and
 * keep the exact result in a Currency member, while the field on screen holds a copy. The units
 * dialog fills its tree from the document and writes the ticked units back through Salva. The
 * new-measure dialog needs CaricaTipi before SelezionaTipo, since a kind is found by the data
 * stored in the list.
 */
#include "scenarios/ui/dlgScenari.h"

#include "document/dmDocument.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::scenarios::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

// The list's release chooses the row last highlighted, not the one under the
// mouse: a click on a category row would choose the kind above it without a
// word. A click on a category row chooses nothing and leaves the list open.
class TCategorieNonScelte : public QObject {
public:
    // The filter is a child of the view and dies with it, so the reference in view_ cannot outlive
    // the view.
    explicit TCategorieNonScelte(QAbstractItemView &view) : QObject(&view), view_(view)
    {
        view.viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Everything but press, release and double click goes on to the view, so moves and the
        // wheel work as usual.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonRelease &&
            e->type() != QEvent::MouseButtonDblClick)
            return false;
        // The event comes from the viewport, so its position is already in the coordinates indexAt
        // expects.
        const QModelIndex i = view_.indexAt(static_cast<QMouseEvent *>(e)->position().toPoint());
        // True swallows the click. That happens only on a disabled row; a click on empty space or
        // on a selectable row passes through.
        return i.isValid() && !(i.flags() & Qt::ItemIsEnabled);
    }

private:
    QAbstractItemView &view_;
};

TqxCurrencyEdit *Importo(QWidget *parent, const char *name, int decimals, bool readOnly)
{
    auto *e = new TqxCurrencyEdit(parent);
    e->setObjectName(name);
    e->SetDecimalPlaces(decimals);
    // No amount field here accepts a value below zero; a maximum is set by the caller where one
    // applies.
    e->SetMinValue(0);
    e->setReadOnly(readOnly);
    return e;
}

// OK and Annulla under a form of fields.
void Pulsanti(QDialog &d, QVBoxLayout *layout, QPushButton *&ok, QPushButton *&annulla)
{
    auto *box = new QDialogButtonBox(&d);
    ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOk");
    // Enter in a field presses OK.
    ok->setDefault(true);
    annulla = box->addButton("Annulla", QDialogButtonBox::RejectRole);
    annulla->setObjectName("btnAnnulla");
    QObject::connect(box, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(box);
}

Currency Valore(const TqxCurrencyEdit *e)
{
    // An empty field counts as zero, so the calculators always have an amount to work with.
    const Variant v = e->CurrentValue();
    return v.IsNullOrEmpty() ? Currency() : Currency::FromDouble(v.AsFloat());
}

} // namespace

// --- cost ------------------------------------------------------------------------------------

TCalcolaCostoForm::TCalcolaCostoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("CalcolaCostoForm");
    setWindowTitle("Calcola costo intervento");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edCostoUnitario = Importo(this, "edCostoUnitario", 2, false);
    edSuperficie = Importo(this, "edSuperficie", 3, false);
    edTotale = Importo(this, "edTotale", 2, true);
    form->addRow("Costo: [€/m²]", edCostoUnitario);
    form->addRow("Superficie: [m²]", edSuperficie);
    form->addRow("Costo totale: [€]", edTotale);
    layout->addLayout(form);
    Pulsanti(*this, layout, btnOk, btnAnnulla);
    for (TqxCurrencyEdit *e : {edCostoUnitario, edSuperficie}) {
        // Both signals are needed so that the total follows a value set on the editor as well as
        // each key typed. edTotale is not connected, so writing the result does not start another
        // calculation.
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, &TCalcolaCostoForm::Ricalcola);
        connect(e, &QLineEdit::textEdited, this, &TCalcolaCostoForm::Ricalcola);
    }
}

void TCalcolaCostoForm::Prepare(document::TDocument &Document, int InterventoID)
{
    const int sfrido =
        db::VarToIntZero(db::LookupValue(Document.Connection, "SELECT TOP 1 Sfrido FROM DatiGenerali"));
    // The proposed area already includes the waste percentage. The field stays editable, and
    // Superficie() returns what it holds at the end.
    edSuperficie->SetEditValue(Variant(SuperficieConSfrido(AreaIntervento(Document, InterventoID), sfrido)));
    // The form may be prepared more than once, so the unit cost of the last use is cleared. The
    // call to Ricalcola then brings the total in line with the empty field.
    edCostoUnitario->SetEditValue(Variant::Null());
    Ricalcola();
}

bool TCalcolaCostoForm::Execute(document::TDocument &Document, int InterventoID)
{
    // The measure is only read here. After True the caller takes the result from Totale() and
    // Superficie().
    Prepare(Document, InterventoID);
    return exec() == QDialog::Accepted;
}

double TCalcolaCostoForm::Superficie() const
{
    const Variant v = edSuperficie->CurrentValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

void TCalcolaCostoForm::Ricalcola()
{
    // The total is kept as Currency in totale_ and the field only shows it, so Totale() does not
    // depend on the text on screen. With 50 €/m² and 12 m² it is 600 €.
    totale_ = CostoTotale(Valore(edCostoUnitario), Superficie());
    edTotale->SetEditValue(Variant(totale_.ToDouble()));
}

// --- deduction -------------------------------------------------------------------------------

TCalcolaDetrazioniForm::TCalcolaDetrazioniForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("CalcolaDetrazioniForm");
    setWindowTitle("Calcola detrazioni");
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    edCosto = Importo(this, "edCosto", 2, false);
    edAliquota = Importo(this, "edAliquota", 2, false);
    // Together with the minimum of zero set in Importo, this keeps the rate between 0 and 100.
    edAliquota->SetMaxValue(100);
    edDetrazione = Importo(this, "edDetrazione", 2, true);
    form->addRow("Costo: [€]", edCosto);
    form->addRow("Aliquota: [%]", edAliquota);
    form->addRow("Detrazione: [€]", edDetrazione);
    layout->addLayout(form);
    Pulsanti(*this, layout, btnOk, btnAnnulla);
    // A cost typed here replaces the measure's; otherwise its exact amount counts.
    connect(edCosto, &QLineEdit::textEdited, this, [this] {
        // QLineEdit emits textEdited for typing and not for text set by code, so filling the field
        // in Prepare does not replace costo_ with the value rounded for display.
        costo_ = Valore(edCosto);
        Ricalcola();
    });
    connect(edAliquota, &TqxCurrencyEdit::EditValueChanged, this, &TCalcolaDetrazioniForm::Ricalcola);
    connect(edAliquota, &QLineEdit::textEdited, this, &TCalcolaDetrazioniForm::Ricalcola);
}

void TCalcolaDetrazioniForm::Prepare(Currency Costo)
{
    // Stored before the fields are touched, because a change of the rate field calls Ricalcola,
    // which reads costo_ and not the cost field.
    costo_ = Costo;
    edCosto->SetEditValue(Variant(Costo.ToDouble()));
    edAliquota->SetEditValue(Variant::Null());
    Ricalcola();
}

bool TCalcolaDetrazioniForm::Execute(Currency Costo)
{
    Prepare(Costo);
    return exec() == QDialog::Accepted;
}

void TCalcolaDetrazioniForm::Ricalcola()
{
    const Variant rate = edAliquota->CurrentValue();
    // An empty rate counts as 0. A cost of 1000 € at 50 % gives a deduction of 500 €.
    detrazione_ = DetrazioneFiscale(costo_, rate.IsNullOrEmpty() ? 0.0 : rate.AsFloat());
    edDetrazione->SetEditValue(Variant(detrazione_.ToDouble()));
}

// --- dwelling units --------------------------------------------------------------------------

TSelezioneSubalterniScenariForm::TSelezioneSubalterniScenariForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("SelezioneSubalterniScenariForm");
    setWindowTitle("Selezione subalterni");
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Subalterni interessati:", this));
    Tree = new QTreeWidget(this);
    Tree->setObjectName("Tree");
    Tree->setHeaderHidden(true);
    // With expanding switched off and no root decoration, the tree stays as open as expandAll
    // leaves it at the end of Prepare.
    Tree->setItemsExpandable(false);
    Tree->setRootIsDecorated(false);
    layout->addWidget(Tree);
    Pulsanti(*this, layout, btnOk, btnAnnulla);
    resize(360, 420);
}

void TSelezioneSubalterniScenariForm::Prepare(document::TDocument &Document, int InterventoID)
{
    const std::vector<TNodoSubalterni> nodi = AlberoSubalterni(Document);
    const std::vector<int> scelti = SubalterniIntervento(Document, InterventoID);
    Tree->clear();
    // unita_ points at items that Tree->clear() has just deleted, so the two must be emptied
    // together.
    unita_.clear();
    std::vector<std::pair<int, QTreeWidgetItem *>> items;
    auto trova = [&](int id) -> QTreeWidgetItem * {
        // Finds only nodes already added to the tree, so a parent has to come before its children
        // in the list.
        for (const auto &[k, item] : items)
            if (k == id) return item;
        return nullptr;
    };
    QTreeWidgetItem *primaRadice = nullptr;
    for (const TNodoSubalterni &n : nodi) {
        QTreeWidgetItem *padre = n.ParentID ? trova(n.ParentID) : nullptr;
        // Only the first root and what is under it can be chosen.
        if (n.ParentID == 0 && primaRadice) continue;
        // The parent was skipped or has not come yet. Skipping the child too drops the whole
        // branch under a second root.
        if (n.ParentID != 0 && !padre) continue;
        auto *item = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(Tree);
        if (!padre) primaRadice = item;
        item->setText(0, QString::fromStdString(n.Nome));
        item->setData(0, Qt::UserRole, n.ID);
        item->setData(0, Qt::UserRole + 1, n.Tipo);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        // Nodes of Tipo 124 are the units and hold their own tick. For the others Qt derives the
        // state from the children and passes a click down to them.
        if (n.Tipo != 124) flags |= Qt::ItemIsAutoTristate;
        item->setFlags(flags);
        if (n.Tipo == 124) {
            // A measure with no stored choice starts with all units ticked. With 5 and 7 stored,
            // only the units with those IDs are ticked.
            const bool spuntato =
                scelti.empty() || std::find(scelti.begin(), scelti.end(), n.ID) != scelti.end();
            item->setCheckState(0, spuntato ? Qt::Checked : Qt::Unchecked);
            unita_.emplace_back(n.ID, item);
        } else {
            // Set while the item has no children, so it cannot clear any unit's tick.
            item->setCheckState(0, Qt::Unchecked);
        }
        items.emplace_back(n.ID, item);
    }
    // The tri-state parents follow their units.
    for (auto &[id, item] : unita_) item->setCheckState(0, item->checkState(0));
    Tree->expandAll();
}

bool TSelezioneSubalterniScenariForm::Execute(document::TDocument &Document, int InterventoID)
{
    Prepare(Document, InterventoID);
    // Cancel leaves the document as it was, because the ticks are written only by Salva.
    if (exec() != QDialog::Accepted) return false;
    Salva(Document, InterventoID);
    return true;
}

bool TSelezioneSubalterniScenariForm::Salva(document::TDocument &Document, int InterventoID)
{
    QTreeWidgetItem *radice = Tree->topLevelItem(0);
    // The root reads Checked only when everything under it is ticked; a partial choice gives
    // PartiallyChecked and so False. An empty tree has no root and gives False as well.
    const bool tutti = radice && radice->checkState(0) == Qt::Checked;
    std::vector<int> unita, spuntati;
    for (const auto &[id, item] : unita_) {
        // The full list goes along with the ticked one, so SalvaSubalterni receives the units left
        // out as well as those chosen.
        unita.push_back(id);
        if (item->checkState(0) == Qt::Checked) spuntati.push_back(id);
    }
    return SalvaSubalterni(Document, InterventoID, tutti, unita, spuntati);
}

QTreeWidgetItem *TSelezioneSubalterniScenariForm::Unita(int ID) const
{
    // Null for an ID that is not a unit shown in the tree, which includes the buildings above the
    // units.
    for (const auto &[id, item] : unita_)
        if (id == ID) return item;
    return nullptr;
}

// --- new measure -----------------------------------------------------------------------------

TfrmInputIntervento::TfrmInputIntervento(QWidget *parent) : TInputForm(parent)
{
    setObjectName("frmInputIntervento");
    auto *label = new QLabel("Tipo intervento migliorativo", this);
    cbTipoIntervento = new QComboBox(this);
    cbTipoIntervento->setObjectName("cbTipoIntervento");
    cbTipoIntervento->setMinimumWidth(520);
    // After the list's own filters, so that it sees the clicks first.
    new TCategorieNonScelte(*cbTipoIntervento->view());
    Body->addWidget(label);
    Body->addWidget(cbTipoIntervento);
}

void TfrmInputIntervento::CaricaTipi(document::TDocument &Document)
{
    // Indexed by Categoria, which counts from 1; entry 0 only fills the place.
    static const char *categorie[] = {"", "Involucro", "Impianto", "Fonti rinnovabili"};
    cbTipoIntervento->clear();
    db::TDataSet &tipi = Document.TipoIntervento;
    if (!tipi.Active()) Document.FillTipoIntervento();
    auto *model = qobject_cast<QStandardItemModel *>(cbTipoIntervento->model());
    int categoria = -1;
    for (tipi.First(); !tipi.Eof(); tipi.Next()) {
        const int c = tipi.FieldByName("Categoria").AsInteger();
        // A heading is added whenever the category changes, so the rows must come grouped by
        // Categoria. Rows in the order 1, 2, 1 would give the first heading twice.
        if (c != categoria) {
            categoria = c;
            // Headings carry 0 as data, which TipoScelto reports as no choice. A category outside
            // 1 to 3 gets an empty caption.
            cbTipoIntervento->addItem(c >= 1 && c <= 3 ? categorie[c] : "", QVariant(0));
            // A group row: shown in bold, never chosen.
            if (model) {
                QStandardItem *item = model->item(model->rowCount() - 1);
                item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
        }
        cbTipoIntervento->addItem("  " + QString::fromStdString(tipi.FieldByName("Descrizione").AsString()),
                                  QVariant(tipi.FieldByName("ID").AsInteger()));
    }
    // Filling an empty combo box can make an item current by itself. The user has to choose a
    // kind, so the selection is cleared.
    cbTipoIntervento->setCurrentIndex(-1);
}

int TfrmInputIntervento::TipoScelto() const
{
    return cbTipoIntervento->currentIndex() < 0 ? 0 : cbTipoIntervento->currentData().toInt();
}

void TfrmInputIntervento::SelezionaTipo(int Tipo)
{
    // Zero is kept away from findData because the headings hold 0 and would match. A kind missing
    // from the list gives -1, which is no selection.
    cbTipoIntervento->setCurrentIndex(Tipo > 0 ? cbTipoIntervento->findData(QVariant(Tipo)) : -1);
}

void TfrmInputIntervento::btnOkClick()
{
    // Returning before the base method keeps the dialog open, so it is not accepted without a
    // kind.
    if (TipoScelto() == 0) {
        Warn(QString::fromUtf8(ScenariTexts::TipoMancante));
        return;
    }
    TInputForm::btnOkClick();
}

} // namespace kelvo::scenarios::ui

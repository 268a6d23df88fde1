/*
 * Shows the engine's thermoregulation results as plant figures, a tree of radiators and a bar
 * chart of valve settings. BindData leads to ShowRisultati, which fetches the engine and fills
 * fields, tree and valve list; list and chart are built from righe_, so FillRadiatori must run
 * before FillValvole. An edited distance or increase passes from the model's itemChanged into
 * righe_, the engine and the page's edit state, and DataSourceUpdateData writes it to the
 * database. filling_ keeps the page's own model changes from counting as edits; edited_ marks rows
 * still to be written.
 */
#include "accounting/ui/frameTermoregolazioneRisultati.h"

#include "accounting/ContabilizzazioneRadiatori.h"
#include "accounting/Main.h"
#include "accounting/ui/AccountingUiLocali.h"
#include "document/dmDocument.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmRibbon.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace kelvo::accounting::ui {

using namespace framework::ui;

namespace {

// The cast gives null when the document is of another class, so callers test the result before
// using it.
document::TDocument *DocumentoTermoRis(QObject *page)
{
    return dynamic_cast<document::TDocument *>(GetDocumentOfComponent(page));
}

// The position in this list is the number stored in DistanzaGruppoPompaggio: 0 is "Vicino", 1
// "Medio", 2 "Lontano". Reordering the texts would change the meaning of rows already saved.
const QStringList &DistanzeTermoRis()
{
    static const QStringList d = {"Vicino", "Medio", "Lontano"};
    return d;
}

// Grid columns.
enum ColonnaTermoRis { trcRadiatore, trcPotenza, trcDistanza, trcPortata, trcValvola, trcMaggiorazione, trcKvRichiesto, trcKvScelto,
                       // trcColonne comes last, so its value, 9, is the number of columns the
                       // model is created with. The header labels and the order in which
                       // FillRadiatori appends the cells must follow this enum.
                       trcPosizione, trcColonne };

// The distance as a list, the increase as a spin box 0-100.
class TEditorRigaTermoRis : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (index.column() == trcDistanza) {
            auto *c = new QComboBox(parent);
            c->addItems(DistanzeTermoRis());
            return c;
        }
        // The delegate is installed on two columns, so what is not the distance is the increase.
        auto *s = new QSpinBox(parent);
        s->setRange(0, 100);
        return s;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The number is kept under Qt::UserRole, apart from the displayed text, so the distance
        // can show a word while the editor works with its index.
        const int v = index.data(Qt::UserRole).toInt();
        if (auto *c = qobject_cast<QComboBox *>(editor)) c->setCurrentIndex(v);
        else if (auto *s = qobject_cast<QSpinBox *>(editor)) s->setValue(v);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        int v = 0;
        // A combo box with no selection reports -1, which is stored as 0, the first distance.
        if (auto *c = qobject_cast<QComboBox *>(editor)) v = std::max(0, c->currentIndex());
        else if (auto *s = qobject_cast<QSpinBox *>(editor)) v = s->value();
        // This leaves the visible text as it was. The page's itemChanged handler picks the number
        // up, updates the text and passes the value on.
        model->setData(index, v, Qt::UserRole);
    }
};

// A NaN or infinite engine result is shown as dashes instead of being formatted.
QString TestoTermoRis(double v, int decimals)
{
    return std::isfinite(v) ? FormatFixed(v, decimals, true) : QString("---");
}

QColor QColoreTermoRis(TRGB c) { return QColor(c.R, c.G, c.B); }

} // namespace

TTermoregolazioneRisultatiFrame::TTermoregolazioneRisultatiFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("TermoregolazioneRisultatiFrame");
    auto *v = new QVBoxLayout(this);
    lblNonCalcolato = new QLabel("Calcolo non effettuato", this);
    lblNonCalcolato->setObjectName("lblNonCalcolato");
    v->addWidget(lblNonCalcolato);
    pnlDati = new QWidget(this);
    pnlDati->setObjectName("pnlDati");
    auto *vd = new QVBoxLayout(pnlDati);
    vd->setContentsMargins(0, 0, 0, 0);
    pcMain = new QTabWidget(pnlDati);
    pcMain->setObjectName("pcMain");
    vd->addWidget(pcMain);
    v->addWidget(pnlDati);

    tabImpianto = new QWidget(pcMain);
    tabImpianto->setObjectName("tabImpianto");
    pcMain->addTab(tabImpianto, "Impianto");
    auto *f = new QFormLayout(tabImpianto);
    // Builds a result field that cannot be typed in. It also joins fissi_, the list
    // GetReadOnlyExceptions hands out, so a field added to this tab by other means has to be
    // appended there by hand if it needs the same treatment.
    const auto fisso = [this, f](const char *name, const QString &label, const QString &unit) {
        auto *e = new QLineEdit(tabImpianto);
        e->setObjectName(name);
        framework::ui::SetReadOnlyByRule(e);
        e->setEnabled(false);
        e->setMaximumWidth(120);
        fissi_ << e;
        f->addRow(label, editor::ui::RigaCampo(e, unit));
        return e;
    };
    edPotenzaInstallata = fisso("edPotenzaInstallata", "Potenza installata", "W");
    edPortata = fisso("edPortata", "Portata di progetto", "m³/h");
    edPerditaNuovaRete = fisso("edPerditaNuovaRete", "Perdita di carico nuova rete", "m c.a.");
    edPerditaGeneratore = fisso("edPerditaGeneratore", "Perdita di carico generatore", "m c.a.");
    edPerditaContatore = fisso("edPerditaContatore", "Perdita di carico contatore", "m c.a.");
    edPerditaAggiuntiva = fisso("edPerditaAggiuntiva", "Perdita di carico aggiuntiva", "m c.a.");
    edPrevalenzaProgetto = fisso("edPrevalenzaProgetto", "Prevalenza richiesta alla portata di progetto", "m c.a.");
    edPrevalenzaPortataNulla = fisso("edPrevalenzaPortataNulla", "Prevalenza a portata nulla", "m c.a.");
    edPortataPompa = fisso("edPortataPompa", "Portata massima della pompa ", "m³/h");
    // Unlike the figures above, this one is an input tied to the record's PrevalenzaPompa field,
    // so it stays out of fissi_. ColoraPrevalenze reads the same field to colour the design head.
    edPrevalenzaPompa = editor::ui::CampoNumero(*this, "PrevalenzaPompa", ",0.00", 0.0);
    edPrevalenzaPompa->setObjectName("edPrevalenzaPompa");
    f->addRow("Prevalenza alla portata massima", editor::ui::RigaCampo(edPrevalenzaPompa, "m c.a."));

    tabRadiatori = new QWidget(pcMain);
    tabRadiatori->setObjectName("tabRadiatori");
    pcMain->addTab(tabRadiatori, "Dettaglio radiatori");
    auto *vr = new QVBoxLayout(tabRadiatori);
    grdDati = new QTreeView(tabRadiatori);
    grdDati->setObjectName("grdDati");
    model_ = new QStandardItemModel(0, trcColonne, grdDati);
    model_->setHorizontalHeaderLabels({"Radiatore", "Potenza", "Distanza gruppo pompaggio", "Portata effettiva [kg/h]",
                                       "Valvola", "Maggiorazione", "Kv richiesto [(kg/h)/bar½]",
                                       "Kv scelto [(kg/h)/bar½]", "Posizione"});
    grdDati->setModel(model_);
    grdDati->setItemDelegateForColumn(trcDistanza, new TEditorRigaTermoRis(grdDati));
    grdDati->setItemDelegateForColumn(trcMaggiorazione, new TEditorRigaTermoRis(grdDati));
    grdDati->setEditTriggers(QAbstractItemView::AllEditTriggers);
    vr->addWidget(grdDati);
    gbLegenda = new QGroupBox("Legenda", tabRadiatori);
    gbLegenda->setObjectName("gbLegenda");
    auto *vl = new QVBoxLayout(gbLegenda);
    vl->addWidget(new QLabel("*F.S.: Valvola sottodimensionata o salto termico errato", gbLegenda));
    vl->addWidget(new QLabel("*1: Valvola sovradimensionata o salto termico errato", gbLegenda));
    vr->addWidget(gbLegenda);

    tabGrafico = new QWidget(pcMain);
    tabGrafico->setObjectName("tabGrafico");
    pcMain->addTab(tabGrafico, "Grafico preregolazioni");
    auto *vg = new QVBoxLayout(tabGrafico);
    auto *hv = new QHBoxLayout;
    hv->addWidget(new QLabel("Valvola", tabGrafico));
    cbValvola = new QComboBox(tabGrafico);
    cbValvola->setObjectName("cbValvola");
    hv->addWidget(cbValvola, 1);
    vg->addLayout(hv);
    auto *chart = new QChart;
    chart->legend()->hide();
    Serie = new QBarSeries(chart);
    chart->addSeries(Serie);
    auto *assex = new QBarCategoryAxis(chart);
    assex->setTitleText("Preregolazioni");
    auto *assey = new QValueAxis(chart);
    assey->setTitleText("Numero valvole");
    // The bars count valves, so ticks are anchored at 0 with step 1 and the axis shows whole
    // numbers.
    assey->setTickType(QValueAxis::TicksDynamic);
    assey->setTickAnchor(0);
    assey->setTickInterval(1);
    assey->setLabelFormat("%d");
    chart->addAxis(assex, Qt::AlignBottom);
    chart->addAxis(assey, Qt::AlignLeft);
    Serie->attachAxis(assex);
    Serie->attachAxis(assey);
    Grafico = new QChartView(chart, tabGrafico);
    Grafico->setObjectName("Grafico");
    vg->addWidget(Grafico, 1);

    // activated is emitted for a choice made by the user and not for setCurrentIndex, which is why
    // FillValvole calls DrawGrafico itself.
    connect(cbValvola, &QComboBox::activated, this, [this] { GuardAction([this] { cbValvolaPropertiesCloseUp(); }, this); });
    // The single way in for row edits, whether they come from the cell editors or from
    // ImpostaRiga. The changed item is matched by pointer against righe_, so changes to other
    // cells fall through the loop with no effect.
    connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (filling_) return;
        GuardAction([this, item] {
            for (TRigaRadiatore &r : righe_) {
                if (item != r.ItemDistanza && item != r.ItemMaggiorazione) continue;
                const int value = item->data(Qt::UserRole).toInt();
                if (item == r.ItemDistanza) {
                    // Nothing to do when number and text already agree; without this test an
                    // unchanged cell would still put the record into edit.
                    if (r.Distanza == value && item->text() == DistanzeTermoRis().value(value)) return;
                    r.Distanza = value;
                } else {
                    if (r.Maggiorazione == value && item->text() == QString::number(value)) return;
                    r.Maggiorazione = value;
                }
                // setText emits itemChanged again. With filling_ set, that nested signal returns
                // at once instead of handling the same edit a second time.
                filling_ = true;
                r.ItemDistanza->setText(DistanzeTermoRis().value(r.Distanza));
                r.ItemMaggiorazione->setText(QString::number(r.Maggiorazione));
                filling_ = false;
                memDatiAfterPost(r);
                return;
            }
        }, this);
    });
    DataSource.OnUpdateData = [this](db::TDataSource &) { DataSourceUpdateData(); };
    // Cancelled: the rows show the stored values again, so that no later save writes them.
    DataSource.OnStateChange = [this](db::TDataSource &source) {
        db::TDataSet *ds = source.DataSet();
        // DataSourceUpdateData clears edited_ once the rows are written, so a flag still set when
        // the dataset has left the edit state means the typed values were dropped.
        if (!edited_ || !ds || locali::InEdit(ds)) return;
        edited_ = false;
        GuardAction([this] {
            FillRadiatori();
            FillValvole();
        }, this);
    };
}

TTermoregolazioneRisultatiFrame::~TTermoregolazioneRisultatiFrame() = default;

QList<QWidget *> TTermoregolazioneRisultatiFrame::GetReadOnlyExceptions() { return fissi_; }

void TTermoregolazioneRisultatiFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // The base class binds first because ShowRisultati reads record fields through Campo when it
    // colours the heads.
    TPageBase::BindData(dataSets, editable);
    grdDati->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    pcMain->setCurrentWidget(tabRadiatori);
    ShowRisultati();
}

void TTermoregolazioneRisultatiFrame::ShowRisultati()
{
    document::TDocument *d = DocumentoTermoRis(this);
    engine_.reset();
    if (d) engine_ = engine::AsIntf<ICONTEngine>(d->GetContEngine());
    // Results are shown when there is a document, it reports an engine, and that engine offers
    // ICONTEngine. If one of these fails, the label takes the place of the whole data panel.
    const bool calcolato = d && d->HasContEngine() && engine_;
    lblNonCalcolato->setVisible(!calcolato);
    pnlDati->setVisible(calcolato);
    if (!calcolato) {
        engine_.reset();
        // The engine pointer, tree, rows, valve list and bars are emptied together, so nothing
        // from an earlier calculation can be edited or charted while the panel is hidden.
        filling_ = true;
        model_->removeRows(0, model_->rowCount());
        righe_.clear();
        filling_ = false;
        cbValvola->clear();
        Serie->clear();
        return;
    }
    const ICONTEngine &e = *engine_;
    edPotenzaInstallata->setText(TestoTermoRis(e.GetPotenzaInstallata(), 2));
    // The engine's flow is divided by 1000 to match the m³/h label: 1250 is shown as 1.25, to
    // three decimals. The maximum pump flow further down is shown undivided.
    edPortata->setText(TestoTermoRis(e.GetPortata() / 1000, 3));
    edPerditaNuovaRete->setText(TestoTermoRis(e.GetPerditaNuovaRete(), 2));
    edPerditaGeneratore->setText(TestoTermoRis(e.GetPerditaGeneratore(), 2));
    edPerditaContatore->setText(TestoTermoRis(e.GetPerditaContatore(), 2));
    edPerditaAggiuntiva->setText(TestoTermoRis(e.GetPerditaAggiuntiva(), 2));
    edPrevalenzaProgetto->setText(TestoTermoRis(e.GetPrevalenzaProgetto(), 2));
    edPrevalenzaPortataNulla->setText(TestoTermoRis(e.GetPrevalenzaPortataNulla(), 2));
    // Shown only: opening the page leaves the stored pump flow as it is.
    edPortataPompa->setText(TestoTermoRis(e.GetPortataMassimaPompa(), 3));
    ColoraPrevalenze();
    FillRadiatori();
    FillValvole();
}

void TTermoregolazioneRisultatiFrame::ColoraPrevalenze()
{
    if (!engine_) return;
    // The fields are disabled, so the Disabled colour group is the one normally painted. The other
    // two groups get the same colour so that the field looks alike in whatever state it is.
    const auto colora = [](QLineEdit *e, bool rosso) {
        QPalette p = e->palette();
        const QColor c = QColoreTermoRis(rosso ? kRosso : kVerde);
        p.setColor(QPalette::Disabled, QPalette::Base, c);
        p.setColor(QPalette::Active, QPalette::Base, c);
        p.setColor(QPalette::Inactive, QPalette::Base, c);
        e->setPalette(p);
    };
    colora(edPrevalenzaPortataNulla, PrevalenzaPortataNullaInRosso(engine_->GetPrevalenzaPortataNulla(),
                                                                   db::VarToFloatZero(Campo("MassimaPerditaCarico"))));
    colora(edPrevalenzaProgetto,
           PrevalenzaProgettoInRosso(engine_->GetPrevalenzaProgetto(), db::VarToFloatZero(Campo("PrevalenzaPompa"))));
}

void TTermoregolazioneRisultatiFrame::FillRadiatori()
{
    document::TDocument *d = DocumentoTermoRis(this);
    if (!d || !engine_) return;
    filling_ = true;
    grdDati->setUpdatesEnabled(false);
    // The destructor turns painting back on and clears filling_ on each way out, also when a query
    // or an engine call throws. Otherwise the grid would stay frozen and later edits would be
    // ignored.
    struct Fine {
        TTermoregolazioneRisultatiFrame *f;
        ~Fine()
        {
            f->grdDati->setUpdatesEnabled(true);
            f->filling_ = false;
        }
    } fine {this};
    model_->removeRows(0, model_->rowCount());
    // The rows hold bare pointers to items owned by the model, and removeRows has just deleted
    // those items. The two have to be cleared together.
    righe_.clear();
    const auto nome = [d](int id) { return QString::fromStdString(d->GetContTreeNodeName(Variant(id))); };
    const auto cella = [](const QString &text) {
        // Cells made here refuse editing. The distance and increase items are created directly and
        // keep the default editable flag, so the broad edit triggers of the grid affect just those
        // two columns.
        auto *i = new QStandardItem(text);
        i->setEditable(false);
        return i;
    };
    bool segnalata = false;
    const ICONTEdificiPtr edifici = engine_->GetEdifici();
    std::vector<QStandardItem *> gruppi;
    for (int b = 0; edifici && b < edifici->GetCount(); ++b) {
        const ICONTEdificioPtr edificio = edifici->GetItem(b);
        auto *ge = cella(nome(edificio->GetID()));
        model_->appendRow(ge);
        gruppi.push_back(ge);
        const ICONTSubalterniPtr subalterni = edificio->GetSubalterni();
        for (int s = 0; subalterni && s < subalterni->GetCount(); ++s) {
            const ICONTSubalternoPtr subalterno = subalterni->GetItem(s);
            auto *gs = cella(nome(subalterno->GetID()));
            ge->appendRow(gs);
            gruppi.push_back(gs);
            const ICONTRadiatoriSubalternoPtr radiatori = subalterno->GetRadiatoriSubalterno();
            for (int r = 0; radiatori && r < radiatori->GetCount(); ++r) {
                const ICONTRadiatoreSubalternoPtr rad = radiatori->GetItem(r);
                TRigaRadiatore riga;
                riga.ID = rad->GetID();
                riga.IDEdificio = edificio->GetID();
                riga.IDSubalterno = subalterno->GetID();
                const ICONTValvolaPtr valvola = rad->GetValvola();
                // 0 stands for a radiator without a valve; its valve cell stays blank and
                // FillValvole gives it an unnamed entry.
                riga.IDValvola = valvola ? valvola->GetID() : 0;
                riga.Posizione = rad->GetPosizione();
                // Distance and increase are read from the database and not from the engine, which
                // may already hold values typed but not saved. This is what lets a refill after a
                // cancel bring back the stored ones. With no row found both stay 0.
                const db::ResultSet stored = d->Connection.Query(
                    "SELECT DistanzaGruppoPompaggio, Maggiorazione FROM Contabilizzazione_RadiatoriSubalterno "
                    "WHERE ID = ?",
                    {Variant(riga.ID)});
                if (!stored.rows.empty()) {
                    riga.Distanza = db::VarToIntZero(stored.rows[0][0]);
                    riga.Maggiorazione = db::VarToIntZero(stored.rows[0][1]);
                }
                QList<QStandardItem *> items;
                items << cella(nome(riga.ID)) << cella(TestoTermoRis(rad->GetPotenzaRadiatore(), 2));
                riga.ItemDistanza = new QStandardItem(DistanzeTermoRis().value(riga.Distanza));
                riga.ItemDistanza->setData(riga.Distanza, Qt::UserRole);
                items << riga.ItemDistanza << cella(TestoTermoRis(rad->GetQeff(), 2))
                      << cella(riga.IDValvola ? nome(riga.IDValvola) : QString());
                riga.ItemMaggiorazione = new QStandardItem(QString::number(riga.Maggiorazione));
                riga.ItemMaggiorazione->setData(riga.Maggiorazione, Qt::UserRole);
                items << riga.ItemMaggiorazione << cella(TestoTermoRis(rad->GetKvRichiesto(), 2))
                      << cella(TestoTermoRis(rad->GetKvScelto(), 2));
                riga.ItemPosizione = cella(QString::fromStdString(riga.Posizione));
                const QColor sfondo = grdDati->palette().color(QPalette::Base);
                // The colour of the setting is blended with the grid's own background, so it
                // follows the palette in use.
                riga.ItemPosizione->setBackground(QColoreTermoRis(BlendColor(
                    ColorePosizione(riga.Posizione), TRGB {sfondo.red(), sfondo.green(), sfondo.blue()})));
                items << riga.ItemPosizione;
                // One flagged setting is enough to show the legend under the grid.
                segnalata = segnalata || PosizioneSegnalata(riga.Posizione);
                gs->appendRow(items);
                righe_.push_back(riga);
            }
        }
    }
    gbLegenda->setVisible(segnalata);
    grdDati->expandAll();
    if (model_->rowCount() > 0) grdDati->setCurrentIndex(model_->index(0, 0));
}

void TTermoregolazioneRisultatiFrame::FillValvole()
{
    document::TDocument *d = DocumentoTermoRis(this);
    cbValvola->clear();
    std::vector<TValvolaRadiatore> radiatori;
    for (const TRigaRadiatore &r : righe_) radiatori.push_back({r.IDValvola, r.Posizione});
    // The valve ID travels as the entry's data and DrawGrafico reads it back from there, so two
    // valves with the same name are still counted apart.
    for (int id : ValvoleDistinte(radiatori))
        cbValvola->addItem(d && id ? QString::fromStdString(d->GetContTreeNodeName(Variant(id))) : QString(), id);
    if (cbValvola->count() > 0) cbValvola->setCurrentIndex(0);
    DrawGrafico();
}

void TTermoregolazioneRisultatiFrame::DrawGrafico()
{
    // clear also deletes the old bar sets. The categories are emptied as well, so with no valve
    // selected the chart is left blank.
    Serie->clear();
    auto *assex = qobject_cast<QBarCategoryAxis *>(Grafico->chart()->axes(Qt::Horizontal).value(0));
    auto *assey = qobject_cast<QValueAxis *>(Grafico->chart()->axes(Qt::Vertical).value(0));
    if (assex) assex->clear();
    if (cbValvola->currentIndex() < 0) return;
    std::vector<TValvolaRadiatore> radiatori;
    for (const TRigaRadiatore &r : righe_) radiatori.push_back({r.IDValvola, r.Posizione});
    // One pair per setting gives one bar and one category in the same order. With the pairs ("2",
    // 3) and ("4", 1) the bars are 3 and 1 high, the labels 2 and 4, and the axis runs from 0 to
    // 3.
    const auto conte = ContaPreregolazioni(radiatori, cbValvola->currentData().toInt());
    auto *set = new QBarSet("Numero valvole");
    QStringList categorie;
    int massimo = 0;
    for (const auto &[posizione, numero] : conte) {
        *set << numero;
        categorie << QString::fromStdString(posizione);
        massimo = std::max(massimo, numero);
    }
    Serie->append(set);
    if (assex) assex->append(categorie);
    // The top is at least 1, so the axis keeps a usable range when there are no bars.
    if (assey) assey->setRange(0, std::max(1, massimo));
}

QStringList TTermoregolazioneRisultatiFrame::Categorie() const
{
    auto *assex = qobject_cast<QBarCategoryAxis *>(Grafico->chart()->axes(Qt::Horizontal).value(0));
    return assex ? assex->categories() : QStringList();
}

std::vector<int> TTermoregolazioneRisultatiFrame::Altezze() const
{
    std::vector<int> r;
    for (QBarSet *s : Serie->barSets())
        for (int i = 0; i < s->count(); ++i) r.push_back(int(s->at(i)));
    return r;
}

bool TTermoregolazioneRisultatiFrame::ImpostaRiga(int ID, int Distanza, int Maggiorazione)
{
    // Setting the items' data sends the values through the itemChanged handler, just as the cell
    // editors do. The spin box limits are not applied on this path, so the caller should pass a
    // distance of 0-2 and an increase of 0-100.
    for (TRigaRadiatore &r : righe_) {
        if (r.ID != ID) continue;
        r.ItemDistanza->setData(Distanza, Qt::UserRole);
        r.ItemMaggiorazione->setData(Maggiorazione, Qt::UserRole);
        return true;
    }
    return false;
}

void TTermoregolazioneRisultatiFrame::memDatiAfterPost(const TRigaRadiatore &Riga)
{
    // The radiator is reached through building and unit by the IDs kept in the row. If one of them
    // is not found the engine is left alone, but the record still goes into edit and the row is
    // still saved with it.
    if (engine_) {
        const ICONTEdificiPtr edifici = engine_->GetEdifici();
        const ICONTEdificioPtr edificio = edifici ? edifici->FindByID(Riga.IDEdificio) : nullptr;
        const ICONTSubalterniPtr subalterni = edificio ? edificio->GetSubalterni() : nullptr;
        const ICONTSubalternoPtr subalterno = subalterni ? subalterni->FindByID(Riga.IDSubalterno) : nullptr;
        const ICONTRadiatoriSubalternoPtr radiatori = subalterno ? subalterno->GetRadiatoriSubalterno() : nullptr;
        if (const ICONTRadiatoreSubalternoPtr rad = radiatori ? radiatori->FindByID(Riga.ID) : nullptr) {
            rad->SetDistanzaGruppoPompaggio(Riga.Distanza);
            rad->SetMaggiorazione(Riga.Maggiorazione);
        }
    }
    // The page counts as modified: the rows are written when its record is.
    if (db::TDataSet *ds = DataSource.DataSet(); ds && ds->Active() && !locali::InEdit(ds)) ds->Edit();
    edited_ = true;
}

void TTermoregolazioneRisultatiFrame::DataSourceUpdateData()
{
    document::TDocument *d = DocumentoTermoRis(this);
    // Without rows there is nothing to write, and the flag is dropped so that a later change of
    // state does not trigger a refill.
    if (!d || righe_.empty()) {
        edited_ = false;
        return;
    }
    db::TDataSet &radiatori = d->Contabilizzazione_RadiatoriSubalterno;
    if (!radiatori.Active()) radiatori.Open();
    // An edit already open on this dataset is posted first, because Locate is about to move it to
    // other records.
    if (locali::InEdit(&radiatori)) radiatori.Post();
    for (const TRigaRadiatore &r : righe_) {
        if (!radiatori.Locate("ID", Variant(r.ID))) continue;
        // Unchanged rows are skipped, so they are not posted again. A null reads as 0 here, so the
        // IsNull tests make sure a row showing 0 over a null is written as an explicit 0.
        if (db::VarToIntZero(radiatori.FieldByName("DistanzaGruppoPompaggio").Value()) == r.Distanza &&
            db::VarToIntZero(radiatori.FieldByName("Maggiorazione").Value()) == r.Maggiorazione &&
            !radiatori.FieldByName("DistanzaGruppoPompaggio").IsNull() &&
            !radiatori.FieldByName("Maggiorazione").IsNull())
            continue;
        radiatori.Edit();
        try {
            radiatori.FieldByName("DistanzaGruppoPompaggio").SetAsInteger(r.Distanza);
            radiatori.FieldByName("Maggiorazione").SetAsInteger(r.Maggiorazione);
            radiatori.Post();
        } catch (...) {
            // The failed record leaves the edit state before the error goes on. Rows posted
            // earlier in the loop stay posted, and edited_ remains set because its reset below is
            // not reached.
            radiatori.Cancel();
            throw;
        }
    }
    edited_ = false;
}

} // namespace kelvo::accounting::ui

/*
 * Shows the calculation results for the node the tree is on, or a notice when that node has no
 * engine. Binding and every signal from the tree's link end in RefreshResults, which looks up
 * engine_ from the node type and then fills the upper grid. The current row of that grid selects,
 * through an ID kept in its first cell, the monthly tables that FillServizi puts in the tabs
 * below. Both fill steps read engine_, so it has to be updated before either of them runs.
 */
#include "frameEdificioCalcolo.h"

#include "archives/ui/ScreenTipController.h"
#include "editor/EdificioRisultati.h"
#include "editor/RisultatiMensili.h"
#include "editor/ui/dialoghi/dlgCalcoloErrori.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace kelvo::editor::ui {

using document::TDocument;

namespace {

// Tells the page that the tree moved to another node.
class TAvvisoAlbero : public db::TDataLink {
public:
    // The callback is invoked without a check in all the overrides, so it must not be empty.
    explicit TAvvisoAlbero(std::function<void()> Cambiato) : FCambiato(std::move(Cambiato)) {}

protected:
    void ActiveChanged() override { FCambiato(); }
    void DataSetScrolled(int) override { FCambiato(); }
    // A null field means the record as a whole changed rather than one of its values. Requiring
    // browse state as well keeps the page from being rebuilt while the node is being edited or
    // inserted.
    void RecordChanged(db::TField *field) override
    {
        if (!field && DataSource() && DataSource()->DataSet() &&
            DataSource()->DataSet()->State() == db::dsBrowse)
            FCambiato();
    }

private:
    std::function<void()> FCambiato;
};

// Header text and tooltip of one column, both UTF-8; a null Suggerimento leaves the header without
// a tooltip.
struct TColonna {
    const char *Didascalia;
    const char *Suggerimento;
};
// The order here is the order of the values array in FillCertificazioni, which also relies on
// index 7 being "UM EP". Adding or moving a column means changing both places and that index.
const TColonna kColonneCalcolo[] = {
    {"Certificazione", nullptr}, {"EPH,nren", nullptr}, {"EPW,nren", nullptr}, {"EPC,nren", nullptr},
    {"EPV,nren", nullptr},       {"EPL,nren", nullptr}, {"EPgl,nren", nullptr}, {"UM EP", nullptr},
    {kDidascaliaEtaH, kSuggerimentoEtaH},
    {"etaW", "Rendimento globale medio stagionale per acqua calda sanitaria: QW / Qp,nren,W"},
    {"etaC", "Rendimento globale medio stagionale di raffrescamento: QC,nd / Qp,nren,C"},
};

} // namespace

TEdificioCalcoloFrame::TEdificioCalcoloFrame(QWidget *owner) : TPageBase(owner)
{
    // The cast gives null when the owner belongs to no document or to one of another class;
    // RefreshResults then shows the notice, as it does without an engine.
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioCalcoloFrame::TEdificioCalcoloFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

// The link's callback captures this and touches the widgets and engine_, so it goes first, before
// any other part of the page is torn down.
TEdificioCalcoloFrame::~TEdificioCalcoloFrame() { linkAlbero_.reset(); }

void TEdificioCalcoloFrame::Costruisci()
{
    auto *layout = new QVBoxLayout(this);
    lblNonCalcolato = new QLabel(QString::fromUtf8(kPaginaCalcoloNonEffettuato), this);
    lblNonCalcolato->setAlignment(Qt::AlignCenter);
    QFont f = lblNonCalcolato->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    lblNonCalcolato->setFont(f);
    // The notice and the results group have the same stretch, but RefreshResults shows just one of
    // them at a time, so whichever is visible takes the whole page.
    layout->addWidget(lblNonCalcolato, 1);

    grpRisultati = new QGroupBox(QStringLiteral("Risultati di calcolo"), this);
    auto *g = new QVBoxLayout(grpRisultati);
    auto *testa = new QHBoxLayout;
    testa->addWidget(new QLabel(QStringLiteral("Dati energetici edificio"), grpRisultati));
    testa->addStretch(1);
    btnErrors = new QPushButton(QStringLiteral("Anomalie di calcolo..."), grpRisultati);
    btnErrors->setObjectName(QStringLiteral("btnErrors"));
    btnErrors->setToolTip(QStringLiteral("Ci sono anomalie nel calcolo"));
    btnErrors->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    connect(btnErrors, &QPushButton::clicked, this, [this] { framework::ui::GuardAction([this] { btnErrorsClick(); }, this); });
    testa->addWidget(btnErrors);
    g->addLayout(testa);
    GridZone = new QTableWidget(0, int(std::size(kColonneCalcolo)), grpRisultati);
    GridZone->setObjectName(QStringLiteral("GridZone"));
    for (int c = 0; c < int(std::size(kColonneCalcolo)); ++c) {
        auto *h = new QTableWidgetItem(QString::fromUtf8(kColonneCalcolo[c].Didascalia));
        if (kColonneCalcolo[c].Suggerimento) h->setToolTip(QString::fromUtf8(kColonneCalcolo[c].Suggerimento));
        GridZone->setHorizontalHeaderItem(c, h);
    }
    GridZone->verticalHeader()->hide();
    GridZone->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridZone->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridZone->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->addWidget(GridZone, 1);
    Servizi = new QTabWidget(grpRisultati);
    Servizi->setObjectName(QStringLiteral("Servizi"));
    // Tabs are matched to the monthly tables purely by position: table 0 goes to "Riscaldamento",
    // table 1 to "Raffrescamento" and so on. The three vectors filled below share that index.
    for (const char *scheda : {"Riscaldamento", "Raffrescamento", "ACS", "Ventilazione", "Illuminazione",
                               "Energia elettrica prodotta"}) {
        auto *pagina = new QWidget;
        auto *l = new QVBoxLayout(pagina);
        auto *testa = new QHBoxLayout;
        auto *titolo = new QLabel(pagina);
        auto *aiuto = new archives::ui::TScreenTipHolder(pagina);
        testa->addWidget(titolo);
        testa->addWidget(aiuto);
        testa->addStretch(1);
        l->addLayout(testa);
        auto *griglia = new QTableWidget(pagina);
        griglia->verticalHeader()->hide();
        griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
        griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
        l->addWidget(griglia, 1);
        Servizi->addTab(pagina, QString::fromUtf8(scheda));
        GridServizi.push_back(griglia);
        TitoliServizi.push_back(titolo);
        AiutiServizi.push_back(aiuto);
    }
    g->addWidget(Servizi, 2);
    // Moving between cells of the same row keeps the same certification, so the monthly tables are
    // reloaded only when the row differs.
    connect(GridZone, &QTableWidget::currentCellChanged, this, [this](int riga, int, int rigaPrima, int) {
        if (riga != rigaPrima) FillServizi();
    });
    layout->addWidget(grpRisultati, 1);
    grpRisultati->hide();
    btnErrors->hide();

    // Attached last because the callback runs RefreshResults, which needs every widget above to
    // exist already.
    linkAlbero_ = std::make_unique<TAvvisoAlbero>([this] { RefreshResults(); });
    linkAlbero_->SetDataSource(&DataSource);
}

void TEdificioCalcoloFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    RefreshResults();
}

// Type of the current node, or 0 when there is no dataset, it is closed or it stands past the end.
int TEdificioCalcoloFrame::Tipo() const
{
    db::TDataSet *ds = const_cast<db::TDataSource &>(DataSource).DataSet();
    if (!ds || !ds->Active() || ds->Eof()) return 0;
    return ds->FieldByName("Tipo").AsInteger();
}

void TEdificioCalcoloFrame::RefreshResults()
{
    const int tipo = Tipo();
    engine_ = document_ && document_->HasEngine() ? EngineDelNodo(*document_, tipo) : nullptr;
    if (!engine_) {
        GridZone->setRowCount(0);
        // With the grid emptied and engine_ null, this clears the tabs too, so no figures of the
        // previous node remain behind the notice.
        FillServizi();
        grpRisultati->hide();
        btnErrors->hide();
        lblNonCalcolato->show();
        return;
    }
    lblNonCalcolato->hide();
    FillCertificazioni();
    // The anomalies are looked up only for nodes of type 134; the type test comes first and spares
    // the call for the others.
    btnErrors->setVisible(tipo == 134 && !AnomalieCalcolo(*document_, engine_).empty());
    grpRisultati->show();
}

// Needs document_ and engine_ to be non-null, which RefreshResults has checked before calling.
void TEdificioCalcoloFrame::FillCertificazioni()
{
    GridZone->setUpdatesEnabled(false);
    GridZone->setRowCount(0);
    const auto righe = RigheCertificazioni(*document_, engine_);
    for (const TRigaCertificazione &r : righe) {
        const int i = GridZone->rowCount();
        GridZone->insertRow(i);
        const QString valori[] = {
            QString::fromStdString(r.Zona),
            QString::fromStdString(FormattaNumero(r.EPH)), QString::fromStdString(FormattaNumero(r.EPW)),
            QString::fromStdString(FormattaNumero(r.EPC)), QString::fromStdString(FormattaNumero(r.EPV)),
            QString::fromStdString(FormattaNumero(r.EPL)), QString::fromStdString(FormattaNumero(r.EPgl)),
            QString::fromStdString(r.UMEP),
            QString::fromStdString(FormattaEfficienza(r.etaH)), QString::fromStdString(FormattaEfficienza(r.etaW)),
            QString::fromStdString(FormattaEfficienza(r.etaC))};
        for (int c = 0; c < int(std::size(valori)); ++c) {
            auto *item = new QTableWidgetItem(valori[c]);
            // Numbers are right-aligned; the name in column 0 and the unit in column 7 are text
            // and keep the default alignment.
            if (c > 0 && c != 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The ID travels with the row, so FillServizi can find the certification without
            // relying on the row number.
            if (c == 0) item->setData(Qt::UserRole, r.ID);
            GridZone->setItem(i, c, item);
        }
    }
    GridZone->resizeColumnsToContents();
    GridZone->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridZone->setUpdatesEnabled(true);
    // Selecting the row also makes it current, which is what FillServizi reads.
    if (GridZone->rowCount() > 0) GridZone->selectRow(0);
    // Called explicitly because with no rows nothing gets selected, and the tabs still have to be
    // emptied.
    FillServizi();
}

void TEdificioCalcoloFrame::FillServizi()
{
    const int riga = GridZone->currentRow();
    const QTableWidgetItem *cella = riga >= 0 ? GridZone->item(riga, 0) : nullptr;
    // No current row or no engine gives an empty list, which sends every tab through the clearing
    // branch below.
    const std::vector<TTabellaMensile> tabelle =
        cella && engine_ ? TabelleMensili(engine_, cella->data(Qt::UserRole).toInt()) : std::vector<TTabellaMensile>();
    for (size_t i = 0; i < GridServizi.size(); ++i) {
        QTableWidget *g = GridServizi[i];
        g->setUpdatesEnabled(false);
        g->clear();
        g->setRowCount(0);
        // A tab beyond the last table loses its columns and title; with four tables, tabs 4 and 5
        // end up blank. Updates must be switched back on before continue, or the grid would stay
        // frozen.
        if (i >= tabelle.size()) {
            g->setColumnCount(0);
            TitoliServizi[i]->clear();
            g->setUpdatesEnabled(true);
            continue;
        }
        const TTabellaMensile &t = tabelle[i];
        TitoliServizi[i]->setText(QString::fromStdString(t.Titolo));
        // The cast is valid because Costruisci puts only TScreenTipHolder objects in AiutiServizi.
        archives::ui::SetScreenTip(static_cast<archives::ui::TScreenTipHolder *>(AiutiServizi[i]),
                                   QString::fromStdString(t.AiutoTitolo), QString::fromStdString(t.AiutoTesto));
        // One extra column for the month, so value c lands in column c + 1: three fields give four
        // columns.
        g->setColumnCount(int(t.Campi.size()) + 1);
        g->setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("Mese")));
        for (size_t c = 0; c < t.Campi.size(); ++c)
            g->setHorizontalHeaderItem(int(c) + 1, new QTableWidgetItem(QString::fromStdString(t.Didascalie[c])));
        // Fills one row, month or footer; totale only turns the font bold.
        auto riempi = [g](int r, const QString &mese, const std::vector<double> &valori, bool totale) {
            auto *m = new QTableWidgetItem(mese);
            QFont f = m->font();
            f.setBold(totale);
            m->setFont(f);
            g->setItem(r, 0, m);
            for (size_t c = 0; c < valori.size(); ++c) {
                auto *item = new QTableWidgetItem(QString::fromStdString(FormattaNumero(valori[c])));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                item->setFont(f);
                g->setItem(r, int(c) + 1, item);
            }
        };
        // The rows must exist before riempi places items in them. Twelve months give 13 rows, with
        // the totals in row 12.
        g->setRowCount(int(t.Mesi.size()) + 1);
        for (size_t r = 0; r < t.Mesi.size(); ++r)
            riempi(int(r), QString::fromStdString(NomeMese(t.Mesi[r])), t.Valori[r], false);
        // The footer: each column's sum.
        riempi(int(t.Mesi.size()), QStringLiteral("Totale"), t.Totali, true);
        g->resizeColumnsToContents();
        g->setUpdatesEnabled(true);
    }
}

// Opens the anomalies window and, if it returns an item, passes that item and its control name to
// the enclosing building window.
void TEdificioCalcoloFrame::btnErrorsClick()
{
    if (!document_ || !engine_) return;
    // Starting from 0 means that an ID the dialog leaves untouched leads nowhere, like a cancelled
    // dialog.
    int id = 0;
    std::string controllo;
    if (!ShowErroriCalcolo(*document_, engine_, true, this, id, controllo) || id <= 0) return;
    // The page may sit several widgets deep, so the parents are climbed until a TEdificioForm
    // turns up; without one the choice is dropped.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = dynamic_cast<TEdificioForm *>(w)) {
            form->PostGoToItem(id, controllo);
            return;
        }
}

} // namespace kelvo::editor::ui

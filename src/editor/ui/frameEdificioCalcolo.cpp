#include "editor/ui/frameEdificioCalcolo.h"

#include "editor/EdificioRisultati.h"
#include "editor/ui/dlgCalcoloErrori.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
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
    explicit TAvvisoAlbero(std::function<void()> Cambiato) : FCambiato(std::move(Cambiato)) {}

protected:
    void ActiveChanged() override { FCambiato(); }
    void DataSetScrolled(int) override { FCambiato(); }
    void RecordChanged(db::TField *field) override
    {
        if (!field && DataSource() && DataSource()->DataSet() &&
            DataSource()->DataSet()->State() == db::dsBrowse)
            FCambiato();
    }

private:
    std::function<void()> FCambiato;
};

struct TColonna {
    const char *Didascalia;
    const char *Suggerimento;
};
const TColonna kColonne[] = {
    {"Certificazione", nullptr}, {"EPH,nren", nullptr}, {"EPW,nren", nullptr}, {"EPC,nren", nullptr},
    {"EPV,nren", nullptr},       {"EPL,nren", nullptr}, {"EPgl,nren", nullptr}, {"UM EP", nullptr},
    {kDidascaliaEtaH, kSuggerimentoEtaH},
    {"etaW", "Rendimento globale medio stagionale per acqua calda sanitaria: QW / Qp,nren,W"},
    {"etaC", "Rendimento globale medio stagionale di raffrescamento: QC,nd / Qp,nren,C"},
};

} // namespace

TEdificioCalcoloFrame::TEdificioCalcoloFrame(QWidget *owner) : TPageBase(owner)
{
    document_ = dynamic_cast<TDocument *>(framework::ui::GetDocumentOfComponent(owner));
    Costruisci();
}

TEdificioCalcoloFrame::TEdificioCalcoloFrame(TDocument &Document, QWidget *owner)
    : TPageBase(owner), document_(&Document)
{
    Costruisci();
}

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
    GridZone = new QTableWidget(0, int(std::size(kColonne)), grpRisultati);
    GridZone->setObjectName(QStringLiteral("GridZone"));
    for (int c = 0; c < int(std::size(kColonne)); ++c) {
        auto *h = new QTableWidgetItem(QString::fromUtf8(kColonne[c].Didascalia));
        if (kColonne[c].Suggerimento) h->setToolTip(QString::fromUtf8(kColonne[c].Suggerimento));
        GridZone->setHorizontalHeaderItem(c, h);
    }
    GridZone->verticalHeader()->hide();
    GridZone->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridZone->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridZone->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    g->addWidget(GridZone, 1);
    layout->addWidget(grpRisultati, 1);
    grpRisultati->hide();
    btnErrors->hide();

    linkAlbero_ = std::make_unique<TAvvisoAlbero>([this] { RefreshResults(); });
    linkAlbero_->SetDataSource(&DataSource);
}

void TEdificioCalcoloFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    RefreshResults();
}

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
        grpRisultati->hide();
        btnErrors->hide();
        lblNonCalcolato->show();
        return;
    }
    lblNonCalcolato->hide();
    FillCertificazioni();
    btnErrors->setVisible(tipo == 134 && !AnomalieCalcolo(*document_, engine_).empty());
    grpRisultati->show();
}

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
            if (c > 0 && c != 7) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) item->setData(Qt::UserRole, r.ID);
            GridZone->setItem(i, c, item);
        }
    }
    GridZone->resizeColumnsToContents();
    GridZone->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridZone->setUpdatesEnabled(true);
    if (GridZone->rowCount() > 0) GridZone->selectRow(0);
}

void TEdificioCalcoloFrame::btnErrorsClick()
{
    if (!document_ || !engine_) return;
    int id = 0;
    std::string controllo;
    if (!ShowErroriCalcolo(*document_, engine_, true, this, id, controllo) || id <= 0) return;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *form = dynamic_cast<TEdificioForm *>(w)) {
            form->PostGoToItem(id, controllo);
            return;
        }
}

} // namespace kelvo::editor::ui

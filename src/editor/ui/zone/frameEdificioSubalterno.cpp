#include "frameEdificioSubalterno.h"

#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/ui/CampiElementi.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsData.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TEdificioSubalternoFrame::TEdificioSubalternoFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName(QStringLiteral("EdificioSubalternoFrame"));
    document_ = DocumentoDellaPagina(owner);
    auto *layout = new QVBoxLayout(Content());
    auto *form = new QFormLayout;
    layout->addLayout(form);
    edVolume = ValoreCalcolato("edVolume");
    edSuperficie = ValoreCalcolato("edSuperficie");
    edSV = ValoreCalcolato("edSV");
    form->addRow(QStringLiteral("Volume lordo riscaldato"), ConUnita(edVolume, "m³"));
    form->addRow(QStringLiteral("Superficie disperdente che delimita il volume lordo riscaldato"),
                 ConUnita(edSuperficie, "m²"));
    form->addRow(QStringLiteral("Rapporto S/V"), ConUnita(edSV, "1/m"));

    grpDatiCatastali = new QGroupBox(QStringLiteral("Dati catastali"));
    auto *lc = new QVBoxLayout(grpDatiCatastali);
    GridCatastali = new QTableWidget(0, 1);
    GridCatastali->setObjectName(QStringLiteral("GridCatastali"));
    GridCatastali->setHorizontalHeaderLabels({QStringLiteral("Subalterno")});
    GridCatastali->horizontalHeader()->setStretchLastSection(true);
    GridCatastali->setMaximumHeight(180);
    lc->addWidget(GridCatastali);
    auto *pulsanti = new QHBoxLayout;
    btnAggiungi = new QPushButton(QStringLiteral("Aggiungi"));
    btnAggiungi->setObjectName(QStringLiteral("btnAggiungi"));
    btnElimina = new QPushButton(QStringLiteral("Elimina"));
    btnElimina->setObjectName(QStringLiteral("btnElimina"));
    pulsanti->addWidget(btnAggiungi);
    pulsanti->addWidget(btnElimina);
    pulsanti->addStretch(1);
    lc->addLayout(pulsanti);
    layout->addWidget(grpDatiCatastali);
    layout->addStretch(1);

    connect(btnAggiungi, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { btnAggiungiClick(); }, this); });
    connect(btnElimina, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { btnEliminaClick(); }, this); });
    connect(GridCatastali, &QTableWidget::cellChanged, this, [this](int r, int c) {
        framework::ui::GuardAction([this, r, c] { CellaModificata(r, c); }, this);
    });
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *) { Totali(); };
    dsCatastali_.OnStateChange = [this](db::TDataSource &s) {
        if (s.DataSet() && s.DataSet()->State() == db::dsBrowse) RiempiGriglia();
    };
}

TEdificioSubalternoFrame::~TEdificioSubalternoFrame()
{
    DataSource.OnDataChange = nullptr;
    dsCatastali_.OnStateChange = nullptr;
}

void TEdificioSubalternoFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    if (document_) {
        if (!document_->Subalterni_DatiCatastali.Active()) document_->Subalterni_DatiCatastali.Open();
        dsCatastali_.SetDataSet(&document_->Subalterni_DatiCatastali);
    }
    btnAggiungi->setEnabled(editable);
    btnElimina->setEnabled(editable);
    GridCatastali->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    Totali();
    RiempiGriglia();
}

bool TEdificioSubalternoFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    if (document_)
        grpDatiCatastali->setVisible(document_->NewEngine()->IsDM2015() && !document_->IsMetodoEmiliaRomagna());
    Totali();
    RiempiGriglia();
    return true;
}

void TEdificioSubalternoFrame::Totali()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active()) return;
    const TTotaliVolume t = TotaliSubalterno(document_->Connection, ds->FieldByName("ID").Value());
    MostraValore(edVolume, t.Volume);
    MostraValore(edSuperficie, t.Superficie);
    MostraValore(edSV, t.SV);
}

void TEdificioSubalternoFrame::RiempiGriglia()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (riempimento_ || !document_ || !ds || !ds->Active()) return;
    riempimento_ = true;
    GridCatastali->setRowCount(0);
    // Read apart, so that the rows' dataset does not move under the grid.
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT ID, Subalterno FROM Subalterni_DatiCatastali WHERE ParentID = ? ORDER BY ID",
                             ds->FieldByName("ID").Value());
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = GridCatastali->rowCount();
        GridCatastali->insertRow(r);
        auto *item = new QTableWidgetItem(QString::fromStdString(q->FieldByName("Subalterno").AsString()));
        item->setData(Qt::UserRole, q->FieldByName("ID").AsInteger());
        GridCatastali->setItem(r, 0, item);
    }
    riempimento_ = false;
}

void TEdificioSubalternoFrame::CellaModificata(int riga, int colonna)
{
    db::TDataSet *c = dsCatastali_.DataSet();
    QTableWidgetItem *item = GridCatastali->item(riga, colonna);
    if (riempimento_ || !c || !item || !c->Locate("ID", item->data(Qt::UserRole).toInt())) return;
    c->Edit();
    try {
        const QString testo = item->text().trimmed();
        c->FieldByName("Subalterno").SetValue(testo.isEmpty() ? Variant::Null() : Variant(testo.toStdString()));
        c->Post();
    } catch (...) {
        c->Cancel();
        RiempiGriglia();
        throw;
    }
}

void TEdificioSubalternoFrame::btnAggiungiClick()
{
    db::TDataSet *c = dsCatastali_.DataSet();
    db::TDataSet *ds = DataSource.DataSet();
    if (!c || !ds || !ds->Active()) return;
    c->Append();
    try {
        c->FieldByName("ParentID").SetValue(ds->FieldByName("ID").Value());
        c->Post();
    } catch (...) {
        c->Cancel();
        throw;
    }
    RiempiGriglia();
    const int r = GridCatastali->rowCount() - 1;
    GridCatastali->setFocus();
    GridCatastali->setCurrentCell(r, 0);
    if (r >= 0) GridCatastali->editItem(GridCatastali->item(r, 0));
}

void TEdificioSubalternoFrame::btnEliminaClick()
{
    db::TDataSet *c = dsCatastali_.DataSet();
    QTableWidgetItem *item = GridCatastali->currentItem();
    if (!c || !item || !c->Locate("ID", item->data(Qt::UserRole).toInt())) return;
    c->Delete();
    RiempiGriglia();
}

} // namespace kelvo::editor::ui

#include "frameEdificioAccumulo.h"

#include "document/dmDocument.h"
#include "editor/ElementiEdificio.h"
#include "editor/ui/CampiElementi.h"
#include "editor/ui/dialoghi/dlgCreaZona.h"
#include "framework/ui/frmDocumentBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

TEdificioAccumuloFrame::TEdificioAccumuloFrame(QWidget *owner) : TAccumuloFrame(owner)
{
    setObjectName(QStringLiteral("EdificioAccumuloFrame"));
    document_ = DocumentoDellaPagina(owner);
    auto *pannello = new QWidget(Content());
    auto *form = new QFormLayout(pannello);
    lblErrore = new QLabel;
    lblErrore->setObjectName(QStringLiteral("lblErrore"));
    lblErrore->setWordWrap(true);
    lblErrore->setStyleSheet(QStringLiteral("color: rgb(255,0,0)"));
    lblErrore->hide();
    form->addRow(lblErrore);
    cbTipoSistema = new QComboBox;
    cbTipoSistema->setObjectName(QStringLiteral("cbTipoSistema"));
    Bind(cbTipoSistema, "TipoSistema");
    form->addRow(QStringLiteral("Tipo sistema"), cbTipoSistema);
    cbIDZona = new QComboBox;
    cbIDZona->setObjectName(QStringLiteral("cbIDZona"));
    cbIDZona->setMinimumWidth(260);
    Bind(cbIDZona, "IDZona");
    btnCreaZona = new QPushButton(QStringLiteral("Crea zona termica"));
    btnCreaZona->setObjectName(QStringLiteral("btnCreaZona"));
    auto *riga = ConUnita(cbIDZona, nullptr);
    qobject_cast<QHBoxLayout *>(riga->layout())->insertWidget(1, btnCreaZona);
    form->addRow(QStringLiteral("Zona di installazione"), riga);
    if (auto *l = qobject_cast<QBoxLayout *>(Content()->layout())) l->insertWidget(0, pannello);
    connect(cbTipoSistema, qOverload<int>(&QComboBox::activated), this,
            [this] { framework::ui::GuardAction([this] { cbTipoSistemaChange(); }, this); });
    connect(btnCreaZona, &QPushButton::clicked, this,
            [this] { framework::ui::GuardAction([this] { btnCreaZonaClick(); }, this); });
}

TEdificioAccumuloFrame::~TEdificioAccumuloFrame() = default;

void TEdificioAccumuloFrame::RiempiZone()
{
    cbIDZona->blockSignals(true);
    cbIDZona->clear();
    if (document_)
        for (const TZonaInstallazione &z : ZoneInstallazione(document_->Connection))
            cbIDZona->addItem(QString::fromStdString(z.Nome), z.ID.IsNull() ? QVariant() : QVariant(z.ID.AsInteger()));
    cbIDZona->blockSignals(false);
    for (const auto &b : Bindings())
        if (b->Editor() == cbIDZona) b->Read();
}

void TEdificioAccumuloFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TAccumuloFrame::BindData(dataSets, editable);
    servizi_ = -1;
    RiempiZone();
    btnCreaZona->setEnabled(editable);
}

bool TEdificioAccumuloFrame::ActivatePage(bool newlyCreated)
{
    if (!TAccumuloFrame::ActivatePage(newlyCreated)) return false;
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds || !ds->Active() || ds->Eof()) return true;
    const TCentraleAccumulo centrale = CentraleAccumulo(document_->Connection, ds->FieldByName("ID").Value());
    // A tank out of place is reported, and left as it is.
    lblErrore->setText(QString::fromStdString(centrale.Errore));
    lblErrore->setVisible(!centrale.Trovata);
    for (QObject *o : Content()->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && w != lblErrore->parentWidget()) w->setEnabled(centrale.Trovata);
    for (QWidget *w : {static_cast<QWidget *>(cbTipoSistema), static_cast<QWidget *>(cbIDZona),
                       static_cast<QWidget *>(btnCreaZona)})
        w->setEnabled(centrale.Trovata && Editable());
    if (!centrale.Trovata) return true;
    if (centrale.Servizi != servizi_) {
        cbTipoSistema->blockSignals(true);
        cbTipoSistema->clear();
        for (int t : TipiSistemaAccumulo(centrale.Servizi))
            cbTipoSistema->addItem(QString::fromStdString(DescrizioneServizi(t)), t);
        cbTipoSistema->blockSignals(false);
        for (const auto &b : Bindings())
            if (b->Editor() == cbTipoSistema) b->Read();
        servizi_ = centrale.Servizi;
    }
    cbTipoSistemaChange();
    return true;
}

void TEdificioAccumuloFrame::cbTipoSistemaChange()
{
    db::TDataSet *ds = DataSource.DataSet();
    const QVariant scelto = cbTipoSistema->currentData();
    const bool ammesso = AccumuloSolareAmmesso(scelto.isValid() ? Variant(scelto.toInt()) : Variant::Null());
    cbAccSolare->setEnabled(ammesso && Editable());
    if (!ammesso && ds && ds->Active() && ds->FieldByName("Solare").AsBoolean()) {
        if (ds->State() == db::dsBrowse) ds->Edit();
        ds->FieldByName("Solare").SetAsBoolean(false);
    }
}

void TEdificioAccumuloFrame::btnCreaZonaClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!document_ || !ds) return;
    TCreaZonaForm dialogo(this);
    if (!dialogo.Execute(*document_, 0)) return;
    RiempiZone();
    if (ds->State() == db::dsBrowse) ds->Edit();
    ds->FieldByName("IDZona").SetAsInteger(dialogo.ZonaID);
    if (document_->OnTreeRefresh) document_->OnTreeRefresh(*document_, document::TDocumentTree::Edificio);
}

} // namespace kelvo::editor::ui

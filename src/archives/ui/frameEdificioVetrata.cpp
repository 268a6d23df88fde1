#include "archives/ui/frameEdificioVetrata.h"

#include "archives/EdificioFinestraRegole.h"
#include "archives/EdificioVetrataRegole.h"
#include "document/dmDocument.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::archives::ui {

using namespace framework::ui;

TEdificioVetrataFrame::TEdificioVetrataFrame(QWidget *owner) : TVetrataFrame(owner)
{
    documento_ = dynamic_cast<document::TDocument *>(GetDocumentOfComponent(owner));
    pnlLimite = new QWidget(Content());
    pnlLimite->setObjectName("pnlLimite");
    auto *l = new QHBoxLayout(pnlLimite);
    l->setContentsMargins(0, 0, 0, 0);
    ceLimite = new QLabel(pnlLimite);
    ceLimite->setObjectName("ceLimite");
    ceLimite->setMinimumWidth(80);
    ceLimite->setFrameShape(QFrame::StyledPanel);
    ceLimite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(new QLabel("Limite superiore", pnlLimite));
    l->addWidget(ceLimite);
    l->addWidget(new QLabel("W/m²K", pnlLimite));
    l->addStretch(1);
    pnlEscludi = new QWidget(Content());
    pnlEscludi->setObjectName("pnlEscludi");
    auto *e = new QHBoxLayout(pnlEscludi);
    e->setContentsMargins(0, 0, 0, 0);
    cbEscludi = new QCheckBox("Escludi dalle verifiche", pnlEscludi);
    cbEscludi->setObjectName("cbEscludi");
    Bind(cbEscludi, "Escludi");
    e->addWidget(cbEscludi);
    e->addStretch(1);
    // Each on its own row below the kind, glass and transmittance rows, above
    // the panes: a hidden one leaves no gap.
    auto *colonna = static_cast<QVBoxLayout *>(Content()->layout());
    colonna->insertWidget(1, pnlLimite);
    colonna->insertWidget(2, pnlEscludi);
}

void TEdificioVetrataFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    std::vector<db::TDataSet *> sets = dataSets;
    if (documento_ && sets.empty()) sets = {&documento_->Vetrate};
    AggiornaPannelliVerifica();
    TVetrataFrame::BindData(sets, editable);
    AggiornaBloccoTipologia();
}

void TEdificioVetrataFrame::AggiornaPannelliVerifica()
{
    if (!documento_ || !documento_->DatiGenerali.Active()) {
        pnlLimite->setVisible(false);
        pnlEscludi->setVisible(false);
        return;
    }
    db::TDataSet &dg = documento_->DatiGenerali;
    auto campo = [&dg](const char *n) { return dg.FindField(n) ? dg.FieldByName(n).Value() : Variant::Null(); };
    const Variant limite = LimiteTrasmittanzaVetrata(*documento_);
    pnlLimite->setVisible(IsLimiteVetrataVisibile(campo("TipoVerifica"), limite));
    ceLimite->setText(limite.IsNullOrEmpty() ? QString() : FormatFloat(TDisplayFormat{false, 3, 3}, limite.AsFloat()));
    pnlEscludi->setVisible(IsEscludiVisibile(campo("TipoVerifica"), campo("TipoIntervento"), campo("TipoRiqualificazione")));
}

void TEdificioVetrataFrame::AggiornaBloccoTipologia()
{
    db::TDataSet *ds = DataSource.DataSet();
    if (!documento_ || !ds || !ds->Active() || ds->IsEmpty()) return;
    cbTipologia->setEnabled(Editable() && !IsTipologiaVetrataBloccata(*documento_, ds->FieldByName("ID").AsInteger()));
}

void TEdificioVetrataFrame::DataChange(db::TField *field)
{
    TVetrataFrame::DataChange(field);
    if (!field) AggiornaBloccoTipologia();
}

} // namespace kelvo::archives::ui

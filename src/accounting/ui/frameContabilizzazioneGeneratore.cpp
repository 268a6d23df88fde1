#include "accounting/ui/frameContabilizzazioneGeneratore.h"

#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ui/frameContabilizzazioneGeneratoreTipi.h"
#include "framework/ui/frmTreeView.h"
#include "lib/db/GenUtilsDB.h"

#include <QVBoxLayout>

namespace kelvo::accounting::ui {

using namespace framework::ui;

TContabilizzazioneGeneratoreFrame::TContabilizzazioneGeneratoreFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName(QStringLiteral("ContabilizzazioneGeneratoreFrame"));
    auto *l = new QVBoxLayout(Content());
    l->setContentsMargins(0, 0, 0, 0);
    MultiPage = new TMultiPage(Content());
    MultiPage->setObjectName(QStringLiteral("MultiPage"));
    MultiPage->AlwaysRecreate = false;
    l->addWidget(MultiPage, 1);
    MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) {
        if (auto *p = qobject_cast<TPageBase *>(&page)) p->BindData(sets_, editable_);
    };
}

void TContabilizzazioneGeneratoreFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    sets_ = dataSets;
    editable_ = editable;
    TPageBase::BindData(dataSets, editable);
}

const TFramedPageClass *TContabilizzazioneGeneratoreFrame::GetPageClass(int Tipologia)
{
    switch (Tipologia) {
    case 1: return PageClassOf<TContabilizzazioneGeneratoreStandardFrame>();
    case 2: return PageClassOf<TContabilizzazioneGeneratorePDCFrame>();
    case 3: return PageClassOf<TContabilizzazioneGeneratoreCogenFrame>();
    case 4: return PageClassOf<TContabilizzazioneGeneratoreTeleFrame>();
    case 7: return PageClassOf<TContabilizzazioneGeneratoreSTFrame>();
    default: return nullptr;
    }
}

bool TContabilizzazioneGeneratoreFrame::ActivatePage(bool newlyCreated)
{
    if (!TPageBase::ActivatePage(newlyCreated)) return false;
    db::TDataSet *ds = DataSource.DataSet();
    int tipologia = 0;
    if (ds && ds->Active() && !ds->IsEmpty()) tipologia = db::VarToIntZero(ds->FieldByName("Tipologia").Value());
    const TFramedPageClass *cls = GetPageClass(tipologia);
    if (!cls) {
        MultiPage->SetPageIndex(-1);
        return true;
    }
    int i = MultiPage->IndexOfPageClass(cls);
    if (i < 0) i = MultiPage->AddPageClass(cls);
    MultiPage->SetPageIndex(i);
    return true;
}

void TContabilizzazioneGeneratoreFrame::FlushEdits()
{
    TPageBase::FlushEdits();
    if (auto *p = qobject_cast<TPageBase *>(MultiPage->CurrentPage())) p->FlushEdits();
}

void RegistraPagineGeneratori(TTreeForm &tree)
{
    tree.RegisterPage(nodi::Generatore, PageClassOf<TContabilizzazioneGeneratoreFrame>());
}

} // namespace kelvo::accounting::ui

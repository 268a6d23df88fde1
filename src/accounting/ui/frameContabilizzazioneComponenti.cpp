#include "accounting/ui/frameContabilizzazioneComponenti.h"

#include <QTabWidget>

namespace kelvo::accounting::ui {

TContabilizzazioneRadiatoreFrame::TContabilizzazioneRadiatoreFrame(QWidget *owner) : TCorpoScaldanteFrame(owner)
{
    setObjectName("ContabilizzazioneRadiatoreFrame");
}

void TContabilizzazioneRadiatoreFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TCorpoScaldanteFrame::BindData(dataSets, editable);
}

TContabilizzazioneValvolaFrame::TContabilizzazioneValvolaFrame(QWidget *owner) : TValvolaFrame(owner)
{
    setObjectName("ContabilizzazioneValvolaFrame");
}

void TContabilizzazioneValvolaFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    // The base takes the positions from the second dataset.
    TValvolaFrame::BindData(dataSets, editable);
}

bool TContabilizzazioneValvolaFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TValvolaFrame::ActivatePage(newlyCreated);
    if (pcMain && tabDatiTecnici) pcMain->setCurrentWidget(tabDatiTecnici);
    return keep;
}

TContabilizzazioneComponenteFrame::TContabilizzazioneComponenteFrame(QWidget *owner) : TComponenteFrame(owner)
{
    setObjectName("ContabilizzazioneComponenteFrame");
}

void TContabilizzazioneComponenteFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TComponenteFrame::BindData(dataSets, editable);
}

} // namespace kelvo::accounting::ui

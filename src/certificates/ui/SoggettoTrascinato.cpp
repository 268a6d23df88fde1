/*
 * Lets widgets accept subjects dragged from the archive window. AccettaSoggetti installs an event
 * filter that passes drag events to a callback, first as a question and then, on the drop itself,
 * as an order to take the data. DropSoggetto is a ready body for such a callback, and
 * SoggettoDaArchivio can serve as its source of the dragged record.
 */
#include "certificates/ui/SoggettoTrascinato.h"

#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"
#include "lib/db/DataSet.h"

#include <QAbstractScrollArea>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace kelvo::certificates::ui {

namespace {

class TFiltroSoggetti : public QObject {
public:
    TFiltroSoggetti(QObject *Parent, std::function<bool(const QMimeData *, bool)> Drop)
        : QObject(Parent), FDrop(std::move(Drop))
    {
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        switch (Event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            // Drag-enter and drag-move events derive from QDropEvent in Qt, so one cast serves the
            // three types.
            auto *d = static_cast<QDropEvent *>(Event);
            // Asks without applying; data that is refused goes on to the widget's normal handling.
            if (!FDrop(d->mimeData(), false)) break;
            d->setDropAction(Qt::CopyAction);
            d->accept();
            if (Event->type() == QEvent::Drop) FDrop(d->mimeData(), true);
            return true;
        }
        default: break;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<bool(const QMimeData *, bool)> FDrop;
};

} // namespace

db::TDataSet *SoggettoDaArchivio(const QMimeData &Data)
{
    const auto *nodo = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&Data);
    if (!nodo || !nodo->Source || nodo->Key.IsNullOrEmpty()) return nullptr;
    // Only from the open subjects archive window, and only its current item.
    auto *archivio = dynamic_cast<editor::ui::TArchiveSoggettiForm *>(framework::ui::CurrentArchiveForm());
    if (!archivio || !archivio->isAncestorOf(nodo->Source)) return nullptr;
    db::TDataSet *dati = archivio->GetCurrentSourceDataSet();
    // The key in the drag must still match the current record, because the data set is what gets
    // returned and read.
    if (!dati || !dati->Active() || dati->IsEmpty() || !dati->FindField("ID") ||
        !(dati->FieldByName("ID").Value() == nodo->Key))
        return nullptr;
    return dati;
}

bool DropSoggetto(const std::function<db::TDataSet *(const QMimeData &)> &Trascinato, const QMimeData *Data,
                  bool Apply, const std::function<void(db::TDataSet &)> &Importa)
{
    if (!Data || !Trascinato) return false;
    db::TDataSet *dati = Trascinato(*Data);
    if (!dati || !dati->Active() || dati->IsEmpty()) return false;
    if (Apply && Importa) Importa(*dati);
    return true;
}

void AccettaSoggetti(QWidget *Target, std::function<bool(const QMimeData *, bool Apply)> Drop)
{
    if (!Target) return;
    QWidget *w = Target;
    // In a scroll area the drag events reach the viewport, not the outer widget.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(Target)) w = area->viewport();
    w->setAcceptDrops(true);
    // The filter is a child of the watched widget and is deleted with it.
    w->installEventFilter(new TFiltroSoggetti(w, std::move(Drop)));
}

} // namespace kelvo::certificates::ui

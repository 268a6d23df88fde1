/*
 * Lets a widget take elements dragged from the current archive window by filtering its drag
 * events. Every enter, move and drop asks Sorgente again whether the source is still acceptable.
 * Evidenzia keeps the highlighted row in riga_, and an accepted drop sets the current row before
 * calling the import action.
 */
#include "editor/ui/RilascioArchivio.h"

#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QTableWidget>

namespace kelvo::editor::ui {

// Item views receive drag events on their viewport, so that is the widget filtered. Its
// coordinates are also the ones rowAt expects.
TRilascioArchivio::TRilascioArchivio(QTableWidget *Grid, std::function<bool(framework::ui::TArchiveFormBase &)> Accetta,
                                     std::function<void(framework::ui::TArchiveFormBase &)> Importa)
    : QObject(Grid), destinazione_(Grid->viewport()), grid_(Grid), accetta_(std::move(Accetta)),
      importa_(std::move(Importa))
{
    destinazione_->setAcceptDrops(true);
    destinazione_->installEventFilter(this);
}

TRilascioArchivio::TRilascioArchivio(QWidget *Destinazione,
                                     std::function<bool(framework::ui::TArchiveFormBase &)> Accetta,
                                     std::function<void(framework::ui::TArchiveFormBase &)> Importa)
    : QObject(Destinazione), destinazione_(Destinazione), accetta_(std::move(Accetta)), importa_(std::move(Importa))
{
    Destinazione->setAcceptDrops(true);
    Destinazione->installEventFilter(this);
}

// Gives -1 for a page without a grid and for a point below the last row.
int TRilascioArchivio::RigaSotto(const QPoint &Punto) const { return grid_ ? grid_->rowAt(Punto.y()) : -1; }

framework::ui::TArchiveFormBase *TRilascioArchivio::Sorgente(const QMimeData *Dati) const
{
    const auto *nodo = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(Dati);
    framework::ui::TArchiveFormBase *archivio = framework::ui::CurrentArchiveForm();
    // The drag must come from the tree of the archive window that is current now. If another one
    // became current during the drag, the pointers differ and the drop is refused.
    if (!nodo || !archivio || !nodo->Source || nodo->Source != archivio->Tree) return nullptr;
    if (!archivio->Tree->Data().FocusedNode()) return nullptr;
    return accetta_ && accetta_(*archivio) ? archivio : nullptr;
}

void TRilascioArchivio::Evidenzia(int Riga)
{
    // Move events arrive continuously, so the selection is touched only when the row changes.
    if (!grid_ || Riga == riga_) return;
    riga_ = Riga;
    QItemSelectionModel *s = grid_->selectionModel();
    // The row under the drag in the selection's colours; afterwards the current row again.
    const int mostrata = riga_ >= 0 ? riga_ : grid_->currentRow();
    // Only the selection changes here, not the current row, which is why leaving the grid can
    // restore the earlier highlight.
    if (mostrata >= 0)
        s->select(grid_->model()->index(mostrata, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        s->clearSelection();
}

bool TRilascioArchivio::eventFilter(QObject *watched, QEvent *event)
{
    if (!destinazione_ || watched != destinazione_) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        if (Sorgente(e->mimeData())) {
            Evidenzia(RigaSotto(e->position().toPoint()));
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            Evidenzia(-1);
            e->ignore();
        }
        // Handled in both cases, so the grid's own drag logic never sees the event.
        return true;
    }
    case QEvent::DragLeave: Evidenzia(-1); return true;
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        framework::ui::TArchiveFormBase *archivio = Sorgente(e->mimeData());
        const int riga = RigaSotto(e->position().toPoint());
        Evidenzia(-1);
        if (!archivio) {
            e->ignore();
            return true;
        }
        // A drop below the last row leaves the current row alone, and the import then works from
        // that one.
        if (grid_ && riga >= 0) grid_->setCurrentCell(riga, 0);
        // Forces a copy whatever action the source proposed; accept keeps this choice, where
        // acceptProposedAction would replace it.
        e->setDropAction(Qt::CopyAction);
        e->accept();
        importa_(*archivio);
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

} // namespace kelvo::editor::ui

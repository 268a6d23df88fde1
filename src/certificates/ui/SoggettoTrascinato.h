#pragma once
// Subjects dragged from the subjects archive window onto a certificate
// dialog's edits and grids.

#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

namespace kelvo::db {
class TDataSet;
}

namespace kelvo::certificates::ui {

// The subject record a drag carries: the current item of the open subjects
// archive window when the drag started from its tree on that item; nullptr
// otherwise.
db::TDataSet *SoggettoDaArchivio(const QMimeData &Data);

// Whether the drag carries a subject (Trascinato finds it) and, with Apply,
// hands it to Importa.
bool DropSoggetto(const std::function<db::TDataSet *(const QMimeData &)> &Trascinato, const QMimeData *Data,
                  bool Apply, const std::function<void(db::TDataSet &)> &Importa);

// Makes the widget (a grid: its viewport) a target of subject drags: Drop
// answers whether the data is taken and, with Apply, takes it; the drag is
// then accepted as a copy.
void AccettaSoggetti(QWidget *Target, std::function<bool(const QMimeData *, bool Apply)> Drop);

} // namespace kelvo::certificates::ui

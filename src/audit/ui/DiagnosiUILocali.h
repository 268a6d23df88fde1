#pragma once
// Small helpers the audit windows share: read-only grids, cells, numbers in
// the program's format, colours.

#include "audit/Diagnosi.h"
#include "framework/ui/qxEdit.h"

#include <QColor>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include <cmath>
#include <optional>

namespace kelvo::audit::ui {

inline QTableWidget *Griglia(QWidget *parent, const char *name, const QStringList &captions, bool header = true)
{
    auto *g = new QTableWidget(0, int(captions.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(captions);
    g->horizontalHeader()->setVisible(header);
    g->verticalHeader()->setVisible(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

inline QTableWidgetItem *Cella(QTableWidget *g, int row, int col, const QString &text, bool destra = false)
{
    auto *item = new QTableWidgetItem(text);
    if (destra) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    g->setItem(row, col, item);
    return item;
}

// With thousands separators unless told; empty for no value (or one that is not finite).
inline QString Numero(std::optional<double> v, int decimali, bool migliaia = true)
{
    if (!v || !std::isfinite(*v)) return QString();
    return framework::ui::FormatFixed(*v, decimali, migliaia);
}
inline QString NumeroOTrattini(std::optional<double> v, int decimali)
{
    const QString t = Numero(v, decimali);
    return t.isEmpty() ? QStringLiteral("---") : t;
}

inline QColor Colore(const TRGB &c) { return QColor(c.R, c.G, c.B); }
inline TRGB RGB(const QColor &c) { return {c.red(), c.green(), c.blue()}; }

// The cell's colour of a traffic-light signal over the grid's own background.
inline QColor ColoreCella(TSegnale Segnale, const QColor &Sfondo)
{
    return Colore(Miscela(ColoreSegnale(Segnale), RGB(Sfondo)));
}

} // namespace kelvo::audit::ui

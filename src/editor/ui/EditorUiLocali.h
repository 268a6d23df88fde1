#pragma once
// Routines shared by the .cpp files of the building editor's windows; not for other folders.

#include "framework/ui/qxEdit.h"
#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <QHeaderView>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <utility>
#include <vector>

namespace kelvo::editor::ui::detail {

// A long caption of a large ribbon button shows on two lines under it,
// broken at the blank nearest its middle, so that the ribbon keeps room for
// every command. The command's own text stays whole (menus, tips).
inline QString DidascaliaSuDueRighe(const QString &caption)
{
    if (caption.size() <= 14) return caption;
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] == QLatin1Char(' ') && (best < 0 || qAbs(i - middle) < qAbs(best - middle))) best = i;
    if (best < 0) return caption;
    QString two = caption;
    two[best] = QLatin1Char('\n');
    return two;
}

// The i-th value of a row read as an array; a single value is its first column.
inline Variant Colonna(const Variant &riga, int i) { return riga.IsArray() ? riga[i] : i == 0 ? riga : Variant::Null(); }

inline double NumeroOZero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }
inline bool Vero(const Variant &v) { return !v.IsNullOrEmpty() && v.AsBoolean(); }

inline bool InScrittura(const db::TDataSet *d) { return d && (d->State() == db::dsEdit || d->State() == db::dsInsert); }

inline void InModifica(db::TDataSet &ds)
{
    if (ds.State() != db::dsEdit && ds.State() != db::dsInsert) ds.Edit();
}

// A value of a calculation dialog.
inline framework::ui::TqxCurrencyEdit *CampoValore(const char *name, int decimals, bool readOnly)
{
    auto *e = new framework::ui::TqxCurrencyEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->SetDecimalPlaces(decimals);
    e->setReadOnly(readOnly);
    e->setMinimumWidth(110);
    e->setMaximumWidth(140);
    return e;
}

// A read-only grid of the verification pages, one row selected at a time.
inline QTableWidget *GrigliaVerifiche(const char *nome, const QStringList &colonne)
{
    auto *g = new QTableWidget(0, int(colonne.size()));
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(colonne);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    return g;
}

// The characteristics of a heating control.
inline const std::vector<std::pair<int, const char *>> kCaratteristicheRegolazione = {{0, "On off"},
                                                                                   {1, "P banda proporzionale 2 °C"},
                                                                                   {2, "P banda proporzionale 1 °C"},
                                                                                   {3, "P banda proporzionale 0,5 °C"},
                                                                                   {4, "PI o PID"}};

} // namespace kelvo::editor::ui::detail

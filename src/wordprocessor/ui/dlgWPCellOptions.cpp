/*
 * Edits the four cell margins of a table selection in centimetres, while the table itself works in
 * twips. Execute runs the whole sequence: Prepare remembers the table and fills the fields, the
 * dialog is shown, and Apply writes the margins back only after OK. An empty field travels as a
 * null value on the way in and as -1 on the way out, so a margin nobody filled in is left
 * unchanged.
 */
#include "wordprocessor/ui/dlgWPCellOptions.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cassert>
#include <cmath>

#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/TEUtils.h"

namespace kelvo::wp {

using framework::ui::TqxSpinEdit;

namespace {

// Names the form's translation context explicitly, because the helpers here are free functions.
QString WpCellTr(const char *text) { return QCoreApplication::translate("TWPCellOptionsForm", text); }

// The field is nullable and starts empty, which is different from 0: zero is a real margin, empty
// means no change.
TqxSpinEdit *WpCellMarginEdit(QWidget *parent)
{
    auto *e = new TqxSpinEdit(parent);
    e->SetValueType(framework::TcxSpinEditValueType::vtFloat);
    e->SetDecimalPlaces(2);
    e->SetMinValue(0);
    e->SetMaxValue(2.14);
    e->SetIncrement(0.05);
    e->SetNullable(true);
    e->SetEditValue(Variant::Null());
    return e;
}

// Twips of a field; -1 for an empty one (the margin stays as it is).
int WpCellTwips(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    // The field's minimum is 0, so -1 cannot be mistaken for an entered margin.
    if (v.IsNullOrEmpty()) return -1;
    // There are 1440 twips to an inch, or about 566.93 to a centimetre: 0.5 cm gives 283.46,
    // rounded to 283.
    return int(std::nearbyint(v.AsFloat() * 566.92913385826771655));
}

void WpCellShow(TqxSpinEdit *e, const QVariant &twips)
{
    if (twips.isNull()) e->SetEditValue(Variant::Null());
    else e->SetValue(TwipsToCm(twips.toInt(), 2));
}

} // namespace

TWPCellOptionsForm::TWPCellOptionsForm(QWidget *owner) : QDialog(owner)
{
    setObjectName("WPCellOptionsForm");
    setWindowTitle(WpCellTr("Margini cella"));
    auto *box = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    edTop = WpCellMarginEdit(this);
    edBottom = WpCellMarginEdit(this);
    edLeft = WpCellMarginEdit(this);
    edRight = WpCellMarginEdit(this);
    g->addWidget(new QLabel(WpCellTr("Superiore"), this), 0, 0);
    g->addWidget(edTop, 0, 1);
    g->addWidget(new QLabel(WpCellTr("Sinistro"), this), 0, 2);
    g->addWidget(edLeft, 0, 3);
    g->addWidget(new QLabel(WpCellTr("Inferiore"), this), 1, 0);
    g->addWidget(edBottom, 1, 1);
    g->addWidget(new QLabel(WpCellTr("Destro"), this), 1, 2);
    g->addWidget(edRight, 1, 3);
    box->addLayout(g);
    cbFullTable = new QCheckBox(WpCellTr("Applica a intera tabella"), this);
    box->addWidget(cbFullTable);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(WpCellTr("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(WpCellTr("Annulla"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);
    // OK only closes the dialog; the table is changed afterwards, by Apply.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TWPCellOptionsForm::Prepare(TTETable *table)
{
    assert(table && "the margins need a table");
    // Only the pointer is kept, so the table must outlive the dialog's use of it up to Apply.
    table_ = table;
    const TTETableSelection &s = table->Selection;
    // Cell slots: 2 top, 3 bottom, 4 left, 5 right.
    WpCellShow(edLeft, s.GetCellValue(4));
    WpCellShow(edRight, s.GetCellValue(5));
    WpCellShow(edTop, s.GetCellValue(2));
    WpCellShow(edBottom, s.GetCellValue(3));
}

void TWPCellOptionsForm::Apply()
{
    if (!table_) return;
    // The margins are passed as left, top, right, bottom, which is neither the slot order nor the
    // order on screen. The check box decides whether the whole table is affected.
    table_->SetCellMargins(cbFullTable->isChecked(), WpCellTwips(edLeft), WpCellTwips(edTop), WpCellTwips(edRight),
                           WpCellTwips(edBottom));
}

bool TWPCellOptionsForm::Execute(TTETable *table)
{
    Prepare(table);
    if (exec() != QDialog::Accepted) return false;
    Apply();
    return true;
}

} // namespace kelvo::wp

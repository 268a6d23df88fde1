/*
 * Builds a tabbed table dialog in code and runs it in two modes: a single page that takes the size
 * of a new table, or four pages that show and write back the properties of an existing one. In
 * property mode the Load methods fill the controls from the table and its selection, user edits
 * flag the current page, and the Apply methods write the flagged pages. Loading runs with
 * updateCount_ above zero, so filling a control does not count as an edit. The dialog works in
 * centimetres and the table in twips, so lengths are converted both ways. PrepareProperties must
 * come before ApplyProperties, because it sets table_.
 */
#include "wordprocessor/ui/dlgWPTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>

#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/ui/TEUtils.h"

namespace kelvo::wp {

using framework::ui::TqxSpinEdit;

namespace {

// The helpers and the constructor share one translation context. A string looked up under another
// context would miss its translation and show the Italian source text.
QString WpTblTr(const char *text) { return QCoreApplication::translate("TWPTableForm", text); }

// cm of the dialog to twips (566.93 twips a centimetre), halves to even; an
// empty field counts as 0.
int WpTblCmToTwips(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    const double cm = v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    // For example, 2.5 cm gives 1417.32 and so 1417 twips; the upper limit of the width and height
    // fields, 55.87 cm, gives 31674.
    return int(std::nearbyint(cm * 566.92913385826771655));
}

// A null value stands for "no common value" in the selection and is shown as 0. The caller has to
// grey the matching check box, or the 0 would read as a real length.
void WpTblShowCm(TqxSpinEdit *e, const QVariant &twips)
{
    e->SetValue(twips.isNull() ? 0.0 : TwipsToCm(twips.toInt(), 2));
}

// A count of the "Nuova" page: empty → 0.
int WpTblCount(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    return v.IsNullOrEmpty() ? 0 : int(std::nearbyint(v.AsFloat()));
}

// The limits and the step are in the unit the field shows, centimetres or a count, not twips.
// Fields are nullable by default, so the user can empty them; that is why the readers above test
// for an empty value before converting.
TqxSpinEdit *WpTblSpin(QWidget *parent, bool floating, double min, double max, double step, bool nullable = true)
{
    auto *e = new TqxSpinEdit(parent);
    e->SetValueType(floating ? framework::TcxSpinEditValueType::vtFloat : framework::TcxSpinEditValueType::vtInt);
    if (floating) e->SetDecimalPlaces(1);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetIncrement(step);
    e->SetNullable(nullable);
    return e;
}

// Null becomes the grey state. With invert the box shows the opposite of the stored value, for
// captions worded the other way round: a stored true then gives an unchecked box.
void WpTblSetTri(QCheckBox *b, const QVariant &v, bool invert = false)
{
    if (v.isNull()) {
        b->setCheckState(Qt::PartiallyChecked);
        return;
    }
    const bool on = v.toBool() != invert;
    b->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Raises the counter for the length of a scope and lowers it on every way out, exceptions
// included. It is a counter and not a flag because the scopes nest: PrepareProperties,
// ShowSelectionInfo and LoadRow together bring it to 3, and edits count again only when it is back
// at 0.
struct WpTblLock {
    int &count;
    explicit WpTblLock(int &c) : count(c) { ++count; }
    ~WpTblLock() { --count; }
};

} // namespace

// All five pages are built whatever the mode, so the Load and Apply methods can use any control
// without a null check; the Prepare methods choose which tabs are visible. The change signals are
// connected last, so filling the controls here, such as adding the combo box items, marks no page.
TWPTableForm::TWPTableForm(QWidget *owner) : QDialog(owner)
{
    setObjectName("WPTableForm");
    auto *box = new QVBoxLayout(this);
    pageControl = new QTabWidget(this);
    box->addWidget(pageControl, 1);

    // "Nuova"
    tsNewTable = new QWidget(pageControl);
    {
        auto *g = new QGridLayout(tsNewTable);
        edColumnCount = WpTblSpin(tsNewTable, false, 1, 63, 1);
        edColumnCount->SetValue(5);
        edRowCount = WpTblSpin(tsNewTable, false, 1, 32767, 1);
        edRowCount->SetValue(2);
        g->addWidget(new QLabel(WpTblTr("Numero di colonne:"), tsNewTable), 0, 0);
        g->addWidget(edColumnCount, 0, 1);
        g->addWidget(new QLabel(WpTblTr("Numero di righe:"), tsNewTable), 1, 0);
        g->addWidget(edRowCount, 1, 1);
        g->setRowStretch(2, 1);
    }
    pageControl->addTab(tsNewTable, WpTblTr("Nuova"));

    // "Tabella"
    tsTable = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsTable);
        auto *size = new QGroupBox(WpTblTr("Dimensioni"), tsTable);
        auto *h = new QHBoxLayout(size);
        cbTableWidth = new QCheckBox(WpTblTr("Larghezza preferita:"), size);
        edTableWidth = WpTblSpin(size, true, 0, 55.87, 0.1);
        h->addWidget(cbTableWidth);
        h->addWidget(edTableWidth);
        h->addWidget(new QLabel("cm", size));
        v->addWidget(size);
        auto *align = new QGroupBox(WpTblTr("Allineamento"), tsTable);
        auto *g = new QGridLayout(align);
        rbTableAlignLeft = new QRadioButton(WpTblTr("A sinistra"), align);
        rbTableAlignCenter = new QRadioButton(WpTblTr("Al centro"), align);
        rbTableAlignRight = new QRadioButton(WpTblTr("A destra"), align);
        auto *group = new QButtonGroup(align);
        for (QRadioButton *b : {rbTableAlignLeft, rbTableAlignCenter, rbTableAlignRight}) group->addButton(b);
        // Unlike the other lengths, the indent may be negative, which places the table to the left
        // of the reference edge.
        edTableLeftIndent = WpTblSpin(align, true, -37, 37, 0.1);
        g->addWidget(rbTableAlignLeft, 0, 0);
        g->addWidget(rbTableAlignCenter, 0, 1);
        g->addWidget(rbTableAlignRight, 0, 2);
        g->addWidget(new QLabel(WpTblTr("Rientro da sinistra:"), align), 1, 0);
        g->addWidget(edTableLeftIndent, 1, 1);
        g->addWidget(new QLabel("cm", align), 1, 2);
        v->addWidget(align);
        v->addStretch(1);
    }
    pageControl->addTab(tsTable, WpTblTr("Tabella"));

    // "Riga"
    tsRow = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsRow);
        lblRow = new QLabel(tsRow);
        v->addWidget(lblRow);
        auto *size = new QGroupBox(WpTblTr("Dimensioni"), tsRow);
        auto *g = new QGridLayout(size);
        cbRowHeight = new QCheckBox(WpTblTr("Specifica altezza:"), size);
        // With three states the user can also click back to grey, which on applying means "leave
        // the rows as they are".
        cbRowHeight->setTristate(true);
        edRowHeight = WpTblSpin(size, true, 0, 55.87, 0.1);
        cbRowHeightType = new QComboBox(size);
        // The order of the items matters: LoadRow and ApplyRow map index 0 to height kind 1 and
        // index 1 to height kind 2.
        cbRowHeightType->addItems({WpTblTr("Minima"), WpTblTr("Esatta")});
        g->addWidget(cbRowHeight, 0, 0);
        g->addWidget(edRowHeight, 0, 1);
        g->addWidget(new QLabel("cm", size), 0, 2);
        g->addWidget(new QLabel(WpTblTr("Altezza riga:"), size), 1, 0);
        g->addWidget(cbRowHeightType, 1, 1);
        v->addWidget(size);
        auto *options = new QGroupBox(WpTblTr("Opzioni"), tsRow);
        auto *o = new QVBoxLayout(options);
        cbKeepTogether = new QCheckBox(WpTblTr("Permetti la divisione della riga tra le pagine"), options);
        cbKeepTogether->setTristate(true);
        cbIsHeader = new QCheckBox(WpTblTr("Ripeti come riga di intestazione in ogni pagina"), options);
        cbIsHeader->setTristate(true);
        o->addWidget(cbKeepTogether);
        o->addWidget(cbIsHeader);
        v->addWidget(options);
        auto *nav = new QHBoxLayout;
        btnPrevRow = new QPushButton(WpTblTr("Riga precedente"), tsRow);
        btnNextRow = new QPushButton(WpTblTr("Riga successiva"), tsRow);
        nav->addWidget(btnPrevRow);
        nav->addWidget(btnNextRow);
        nav->addStretch(1);
        v->addLayout(nav);
        v->addStretch(1);
    }
    pageControl->addTab(tsRow, WpTblTr("Riga"));

    // "Colonna"
    tsColumn = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsColumn);
        lblColumn = new QLabel(tsColumn);
        v->addWidget(lblColumn);
        auto *size = new QGroupBox(WpTblTr("Dimensioni"), tsColumn);
        auto *h = new QHBoxLayout(size);
        cbColumnWidth = new QCheckBox(WpTblTr("Larghezza preferita:"), size);
        cbColumnWidth->setTristate(true);
        edColumnWidth = WpTblSpin(size, true, 0, 55.87, 0.1);
        h->addWidget(cbColumnWidth);
        h->addWidget(edColumnWidth);
        h->addWidget(new QLabel("cm", size));
        v->addWidget(size);
        auto *nav = new QHBoxLayout;
        btnPrevCol = new QPushButton(WpTblTr("Colonna precedente"), tsColumn);
        btnNextCol = new QPushButton(WpTblTr("Colonna successiva"), tsColumn);
        nav->addWidget(btnPrevCol);
        nav->addWidget(btnNextCol);
        nav->addStretch(1);
        v->addLayout(nav);
        v->addStretch(1);
    }
    pageControl->addTab(tsColumn, WpTblTr("Colonna"));

    // "Cella"
    tsCell = new QWidget(pageControl);
    {
        auto *v = new QVBoxLayout(tsCell);
        auto *size = new QGroupBox(WpTblTr("Dimensioni"), tsCell);
        auto *h = new QHBoxLayout(size);
        cbCellWidth = new QCheckBox(WpTblTr("Larghezza preferita:"), size);
        cbCellWidth->setTristate(true);
        edCellWidth = WpTblSpin(size, true, 0, 55.87, 0.1);
        h->addWidget(cbCellWidth);
        h->addWidget(edCellWidth);
        h->addWidget(new QLabel("cm", size));
        v->addWidget(size);
        auto *align = new QGroupBox(WpTblTr("Allineamento verticale"), tsCell);
        auto *a = new QHBoxLayout(align);
        auto toggle = [align](const QString &caption) {
            auto *b = new QToolButton(align);
            b->setText(caption);
            b->setCheckable(true);
            return b;
        };
        btnCellAlignTop = toggle(WpTblTr("In alto"));
        btnCellAlignCenter = toggle(WpTblTr("Al centro"));
        btnCellAlignBottom = toggle(WpTblTr("In basso"));
        for (QToolButton *b : {btnCellAlignTop, btnCellAlignCenter, btnCellAlignBottom}) {
            a->addWidget(b);
            // One of the group, or none at all (cells of different alignments).
            connect(b, &QToolButton::toggled, this, [this, b](bool on) {
                // Releasing the other buttons below makes them emit toggled(false), which ends
                // here and so cannot recurse. A click on the pressed button releases it and leaves
                // none down; ApplyCell then writes no alignment.
                if (!on) return;
                for (QToolButton *o : {btnCellAlignTop, btnCellAlignCenter, btnCellAlignBottom})
                    if (o != b) o->setChecked(false);
            });
        }
        a->addStretch(1);
        v->addWidget(align);
        v->addStretch(1);
    }
    pageControl->addTab(tsCell, WpTblTr("Cella"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(WpTblTr("OK"), this);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(WpTblTr("Annulla"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Every change of the four property pages marks its page.
    for (QCheckBox *b : {cbTableWidth, cbRowHeight, cbKeepTogether, cbIsHeader, cbColumnWidth, cbCellWidth})
        connect(b, &QCheckBox::stateChanged, this, [this] {
            // While a load holds the lock, marking does nothing but the enabled states are still
            // refreshed.
            MarkModified();
            UpdateLinkedControls();
        });
    for (QRadioButton *b : {rbTableAlignLeft, rbTableAlignCenter, rbTableAlignRight})
        connect(b, &QRadioButton::toggled, this, [this] {
            MarkModified();
            UpdateLinkedControls();
        });
    for (TqxSpinEdit *e : {edTableWidth, edTableLeftIndent, edRowHeight, edCellWidth})
        connect(e, &TqxSpinEdit::EditValueChanged, this, [this] { MarkModified(); });
    connect(edColumnWidth, &TqxSpinEdit::EditValueChanged, this, [this] {
        MarkModified();
        // During a load the cell field is left alone, since LoadCell fills it from the selection
        // itself.
        if (updateCount_ > 0) return;
        // The column's width is also the width of its cells.
        WpTblLock lock(updateCount_);
        // Without this copy, ApplyCell, which runs after ApplyColumn and also sets the column
        // width, could put the old width back. If the column is changed to 3 cm and a cell
        // alignment is picked as well, both steps now write 3 cm.
        edCellWidth->SetEditValue(edColumnWidth->EditValue());
    });
    connect(cbRowHeightType, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    for (QToolButton *b : {btnCellAlignTop, btnCellAlignCenter, btnCellAlignBottom})
        connect(b, &QToolButton::toggled, this, [this] { MarkModified(); });
    connect(btnPrevCol, &QPushButton::clicked, this, [this] { btnPrevColClick(); });
    connect(btnNextCol, &QPushButton::clicked, this, [this] { btnNextColClick(); });
    connect(btnPrevRow, &QPushButton::clicked, this, [this] { btnPrevRowClick(); });
    connect(btnNextRow, &QPushButton::clicked, this, [this] { btnNextRowClick(); });
}

// --- new table ---------------------------------------------------------------------------

void TWPTableForm::PrepareNew()
{
    // With no table, ApplyProperties and the row and column navigation return at once, so nothing
    // left from an earlier properties run can be written.
    table_ = nullptr;
    setWindowTitle(WpTblTr("Inserisci tabella"));
    // One page stays visible, so the tab bar is hidden below and document mode drops the frame
    // around the page.
    for (int i = 0; i < pageControl->count(); ++i) pageControl->setTabVisible(i, pageControl->widget(i) == tsNewTable);
    pageControl->setCurrentWidget(tsNewTable);
    pageControl->tabBar()->hide();
    pageControl->setDocumentMode(true);
    resize(250, 150);
}

void TWPTableForm::ApplyNew(TTESpellEditControlEx *control)
{
    const int rows = WpTblCount(edRowCount), cols = WpTblCount(edColumnCount);
    // An empty or zero count inserts nothing.
    if (!control || rows < 1 || cols < 1) return;
    control->InsertTable(rows, cols, 5, 0, 108, 0);
}

// The result tells that OK was pressed, not that a table was inserted: ApplyNew may still decline
// an empty count or a null control.
bool TWPTableForm::ExecuteNew(TTESpellEditControlEx *control)
{
    PrepareNew();
    if (exec() != QDialog::Accepted) return false;
    ApplyNew(control);
    return true;
}

// --- properties --------------------------------------------------------------------------

void TWPTableForm::PrepareProperties(TTETable *table)
{
    // The table must not be null, as loading dereferences it. The dialog keeps the bare pointer,
    // so the table has to outlive every later apply and navigation step.
    assert(table && "the properties need a table");
    table_ = table;
    setWindowTitle(WpTblTr("Proprietà tabella"));
    for (int i = 0; i < pageControl->count(); ++i) pageControl->setTabVisible(i, pageControl->widget(i) != tsNewTable);
    pageControl->tabBar()->show();
    pageControl->setDocumentMode(false);
    pageControl->setCurrentWidget(tsTable);
    resize(450, 320);
    // Covers both loads together. LoadTable goes first because it clears the table width tick,
    // which decides whether the column and cell width fields are enabled when their pages load.
    WpTblLock lock(updateCount_);
    LoadTable();
    ShowSelectionInfo(true);
}

void TWPTableForm::ApplyProperties()
{
    if (!table_) return;
    table_->BeginTableUpdate();
    // The destructor ends the table update even if one of the steps throws, so BeginTableUpdate
    // stays paired. The table pointer is copied, so the pairing does not depend on table_.
    struct Close {
        TTETable *t;
        ~Close() { t->EndTableUpdate(); }
    } close{table_};
    // The order decides which width wins: ApplyColumn and ApplyCell both call SetColumnWidth, so
    // the cell page has the last word when both are flagged.
    ApplyTable();
    ApplyRow();
    ApplyColumn();
    ApplyCell();
}

bool TWPTableForm::ExecuteProperties(TTETable *table)
{
    PrepareProperties(table);
    if (exec() != QDialog::Accepted) return false;
    ApplyProperties();
    return true;
}

// Flags the page on show, not the page that owns the changed control. This works because the user
// can edit only the visible page; code that sets a control on another page must hold a WpTblLock,
// or the wrong page is flagged.
void TWPTableForm::MarkModified()
{
    if (updateCount_ > 0) return;
    QWidget *page = pageControl->currentWidget();
    if (page == tsTable) tableModified_ = true;
    else if (page == tsRow) rowModified_ = true;
    else if (page == tsColumn) columnModified_ = true;
    else if (page == tsCell) cellModified_ = true;
}

// Derives every enabled state from the check boxes and radio buttons, so it can be called at any
// time and in any order. It changes no values and sets no flags.
void TWPTableForm::UpdateLinkedControls()
{
    const bool tableWidth = cbTableWidth->isChecked();
    edTableWidth->setEnabled(tableWidth);
    // A preferred table width decides the columns: theirs are then not applied.
    edColumnWidth->setEnabled(cbColumnWidth->checkState() == Qt::Checked && !tableWidth);
    edCellWidth->setEnabled(cbCellWidth->checkState() == Qt::Checked && !tableWidth);
    edTableLeftIndent->setEnabled(rbTableAlignLeft->isChecked());
    // A grey box also reports isChecked() as true in Qt, so the three-state boxes are compared
    // with Qt::Checked. The table width box has two states and can use isChecked().
    const bool height = cbRowHeight->checkState() == Qt::Checked;
    edRowHeight->setEnabled(height);
    cbRowHeightType->setEnabled(height);
}

void TWPTableForm::LoadTable()
{
    WpTblLock lock(updateCount_);
    // The table's present width is not read: the box starts clear, and a width is written only if
    // the user ticks it.
    cbTableWidth->setChecked(false);
    edTableWidth->SetValue(0);
    // Alignment 1 is centre, 2 is right, and any other value falls back to left. The stored indent
    // is shown for alignment 0 and is 0 otherwise.
    const int a = table_->RowAlignment;
    (a == 1 ? rbTableAlignCenter : a == 2 ? rbTableAlignRight : rbTableAlignLeft)->setChecked(true);
    edTableLeftIndent->SetValue(a == 0 ? TwipsToCm(table_->RowIndent, 2) : 0.0);
    UpdateLinkedControls();
    // Cleared last, so a freshly loaded page counts as unchanged.
    tableModified_ = false;
}

// With fromSelection, the position comes from the selected cells; otherwise, or if none are
// selected, it stays at row_ and column_, which MoveRow and MoveColumn have just set. The fields
// below are read from the table's selection in both cases.
void TWPTableForm::ShowSelectionInfo(bool fromSelection)
{
    WpTblLock lock(updateCount_);
    int rowMin = row_, rowMax = row_, colMin = column_, colMax = column_;
    if (fromSelection && !table_->Selection.empty()) {
        // Opposite extremes, so the first cell sets all four limits. The selection is not empty
        // here, so they are always replaced.
        rowMin = colMin = INT_MAX;
        rowMax = colMax = INT_MIN;
        for (const TTECell *cell : table_->Selection) {
            // Indexes count from 0 and the dialog from 1. Cells in rows with index 1 and 2 give
            // "Riga: 2-3", and row_ becomes 2.
            const int r = cell->Row->Index + 1, c = table_->CellIndexInRow(*cell) + 1;
            rowMin = std::min(rowMin, r);
            rowMax = std::max(rowMax, r);
            colMin = std::min(colMin, c);
            colMax = std::max(colMax, c);
        }
    }
    // Navigation goes on from the first row and column of a range: from rows 2-3, the next row is
    // 3.
    row_ = rowMin;
    column_ = colMin;
    auto range = [](int a, int b) { return a == b ? QString::number(a) : QStringLiteral("%1-%2").arg(a).arg(b); };
    lblRow->setText(WpTblTr("Riga: ") + range(rowMin, rowMax));
    lblColumn->setText(WpTblTr("Colonna: ") + range(colMin, colMax));
    LoadRow();
    LoadColumn();
    LoadCell();
}

void TWPTableForm::LoadRow()
{
    WpTblLock lock(updateCount_);
    const TTETableSelection &s = table_->Selection;
    // A null kind means the selected rows differ. Kind 0 clears the box, 1 selects "Minima" and 2
    // "Esatta"; the clamp keeps a larger kind at the last item.
    const QVariant kind = s.GetRowValue(3);
    if (kind.isNull()) {
        cbRowHeight->setCheckState(Qt::PartiallyChecked);
        cbRowHeightType->setCurrentIndex(0);
    } else {
        const int k = kind.toInt();
        cbRowHeight->setCheckState(k != 0 ? Qt::Checked : Qt::Unchecked);
        cbRowHeightType->setCurrentIndex(k != 0 ? std::clamp(k - 1, 0, 1) : 0);
    }
    const QVariant height = s.GetRowValue(4);
    WpTblShowCm(edRowHeight, height);
    // The stored value means "keep together" while the caption offers to allow the split, hence
    // the inversion here and again in ApplyRow.
    WpTblSetTri(cbKeepTogether, s.GetRowValue(1), true);
    WpTblSetTri(cbIsHeader, s.GetRowValue(2));
    cbIsHeader->setEnabled(s.HeaderAllowed());
    UpdateLinkedControls();
    rowModified_ = false;
}

void TWPTableForm::LoadColumn()
{
    WpTblLock lock(updateCount_);
    const TTETableSelection &s = table_->Selection;
    // Without a common width the box is grey and the first selected cell's width is shown as a
    // hint. The field is then disabled, and ApplyColumn writes it only after the user ticks the
    // box.
    const QVariant common = s.ColumnWidth();
    if (common.isNull()) {
        cbColumnWidth->setCheckState(Qt::PartiallyChecked);
        WpTblShowCm(edColumnWidth, s.empty() ? QVariant() : QVariant(s.front()->Width));
    } else {
        cbColumnWidth->setCheckState(Qt::Checked);
        WpTblShowCm(edColumnWidth, common);
    }
    UpdateLinkedControls();
    columnModified_ = false;
}

void TWPTableForm::LoadCell()
{
    WpTblLock lock(updateCount_);
    const TTETableSelection &s = table_->Selection;
    const QVariant width = s.GetCellValue(0);
    if (width.isNull()) {
        cbCellWidth->setCheckState(Qt::PartiallyChecked);
        WpTblShowCm(edCellWidth, s.empty() ? QVariant() : QVariant(s.front()->Width));
    } else {
        cbCellWidth->setCheckState(Qt::Checked);
        WpTblShowCm(edCellWidth, width);
    }
    const QVariant align = s.GetCellValue(1);
    // -1 matches none of the buttons, so cells with different alignments leave all three up.
    const int a = align.isNull() ? -1 : align.toInt();
    btnCellAlignTop->setChecked(a == 0);
    btnCellAlignCenter->setChecked(a == 1);
    btnCellAlignBottom->setChecked(a == 2);
    UpdateLinkedControls();
    cellModified_ = false;
}

// Centre and right always write an indent of 0, whatever the disabled indent field still shows.
// Clearing the flag at the end keeps a second apply from writing again.
void TWPTableForm::ApplyTable()
{
    if (!tableModified_) return;
    if (cbTableWidth->isChecked()) table_->SetTableWidth(WpTblCmToTwips(edTableWidth));
    if (rbTableAlignLeft->isChecked()) table_->SetRowPosition(0, WpTblCmToTwips(edTableLeftIndent));
    else if (rbTableAlignCenter->isChecked()) table_->SetRowPosition(1, 0);
    else if (rbTableAlignRight->isChecked()) table_->SetRowPosition(2, 0);
    else table_->SetRowPosition(0, 0);
    tableModified_ = false;
}

void TWPTableForm::ApplyRow()
{
    if (!rowModified_) return;
    if (cbRowHeight->checkState() == Qt::Checked)
        table_->SetRowHeight(WpTblCmToTwips(edRowHeight), cbRowHeightType->currentIndex() == 1 ? 2 : 1);
    if (cbKeepTogether->checkState() != Qt::PartiallyChecked)
        table_->SetKeepTogether(cbKeepTogether->checkState() != Qt::Checked);
    // The box is disabled where LoadRow found that a header is not allowed; its state is then not
    // written, even if other settings of the row were changed.
    if (cbIsHeader->isEnabled() && cbIsHeader->checkState() != Qt::PartiallyChecked)
        table_->SetHeaderRow(cbIsHeader->checkState() == Qt::Checked);
    rowModified_ = false;
}

void TWPTableForm::ApplyColumn()
{
    if (!columnModified_) return;
    // A ticked table width takes precedence over the column width. The flag is cleared all the
    // same, so the skipped value is not tried again later.
    if (!cbTableWidth->isChecked() && cbColumnWidth->checkState() == Qt::Checked)
        table_->SetColumnWidth(WpTblCmToTwips(edColumnWidth));
    columnModified_ = false;
}

// There is no separate cell width to write: the value goes to SetColumnWidth, under the same
// condition as on the column page.
void TWPTableForm::ApplyCell()
{
    if (!cellModified_) return;
    if (cbCellWidth->checkState() == Qt::Checked && !cbTableWidth->isChecked())
        table_->SetColumnWidth(WpTblCmToTwips(edCellWidth));
    if (btnCellAlignTop->isChecked()) table_->SetVertAlign(0);
    else if (btnCellAlignCenter->isChecked()) table_->SetVertAlign(1);
    else if (btnCellAlignBottom->isChecked()) table_->SetVertAlign(2);
    cellModified_ = false;
}

void TWPTableForm::MoveColumn(int step)
{
    if (!table_) return;
    // The pending column change must be written first: after the move, ShowSelectionInfo refills
    // the fields and clears the flag, and the edit would be lost. It is therefore written at once,
    // without waiting for OK.
    ApplyColumn();
    const int n = column_ + step;
    // The limits are left to SelectColumn. From column 1, a step of -1 asks for column 0; if the
    // table refuses, the position and the fields stay as they are.
    if (!table_->SelectColumn(n)) return;
    column_ = n;
    row_ = 1;
    ShowSelectionInfo(false);
}

// The counterpart of MoveColumn: the row page is written before the selection moves, a refused row
// changes nothing, and the shown column returns to 1.
void TWPTableForm::MoveRow(int step)
{
    if (!table_) return;
    ApplyRow();
    const int n = row_ + step;
    if (!table_->SelectRow(n)) return;
    row_ = n;
    column_ = 1;
    ShowSelectionInfo(false);
}

void TWPTableForm::btnPrevColClick() { MoveColumn(-1); }
void TWPTableForm::btnNextColClick() { MoveColumn(1); }
void TWPTableForm::btnPrevRowClick() { MoveRow(-1); }
void TWPTableForm::btnNextRowClick() { MoveRow(1); }

} // namespace kelvo::wp

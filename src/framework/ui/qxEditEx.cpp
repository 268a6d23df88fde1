/*
 * Implements the rich text editor, the combo box, the banded grid and the pie chart view, and
 * creates the two grid views by name through a registry. TGridTableModel stands between
 * TGridTableData and Qt: the data's callbacks become model signals, and a confirmed cell text goes
 * through the delegate to setData. While a rich cell is edited, the editor reports its height and
 * the grid resizes the row and places the editor again. Keyboard moves, clicks and edit requests
 * go to the navigator when its custom options are on, after SyncShape has copied the grid's state
 * into it. The grid's model and the views keep a reference or pointer to the data and reset
 * callbacks in it when destroyed, so the data must outlive them.
 */
#include "framework/ui/qxEditEx.h"

#include "framework/KelvoUtils.h"
#include "framework/qxEditRules.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPieSlice>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <map>

namespace kelvo::framework::ui {

// ---------------------------------------------------------------------------
// Rich edit

namespace {

// The document position (UTF-16 units) of a character index.
int Utf16Offset(const QString &text, int characters)
{
    int pos = 0;
    // A surrogate pair is one character but two units: in "a", an emoji and "b", index 2 gives
    // position 3. An index past the end gives the text's size.
    for (int n = 0; n < characters && pos < text.size(); ++n)
        pos += (text[pos].isHighSurrogate() && pos + 1 < text.size()) ? 2 : 1;
    return pos;
}

// Markup folds tabs into blanks when it is read: they travel as marks of
// their own through the parsing.
const QChar kTabMark(char16_t(0xE000));
// Stands in for character 1 in the same way. Both marks lie in Unicode's private use area, and
// CleanDocument turns them into blanks.
const QChar kMarkOne(char16_t(0xE001));

// Replaces each character 1 by a blank and each tab by three, each keeping
// the format of the character it replaces.
void CleanDocument(QTextDocument &doc)
{
    // Runs from the end because a tab grows from one character to three. With tabs at 1 and 4,
    // replacing the first one first would move the second to 6; backwards, the positions still to
    // be visited stay valid.
    for (int pos = doc.characterCount() - 1; pos >= 0; --pos) {
        const QChar ch = doc.characterAt(pos);
        const bool tab = ch == QChar('\t') || ch == kTabMark;
        if (!tab && ch != QChar(1) && ch != kMarkOne) continue;
        QTextCursor c(&doc);
        // A cursor's charFormat is that of the character before it, so the cursor goes just behind
        // the character to read its format, then selects back over it. insertText replaces that
        // selection.
        c.setPosition(pos + 1);
        const QTextCharFormat format = c.charFormat();
        c.setPosition(pos, QTextCursor::KeepAnchor);
        c.insertText(tab ? QStringLiteral("   ") : QStringLiteral(" "), format);
    }
}

} // namespace

// Cuts the range that TruncationRange chooses and puts dots in its place. Returns false, with the
// document unchanged, when there is nothing to cut.
bool TruncateDocument(QTextDocument &Document, int Head, int Tail)
{
    // The raw text has one unit for each document position, paragraph separators included, so
    // offsets found in it serve as cursor positions.
    const QString raw = Document.toRawText();
    int start = 0, end = 0;
    if (!TruncationRange(raw.toStdString(), Head, Tail, start, end)) return false;
    QTextCursor c(&Document);
    // Both ends are computed from the text copied before the edit. The range is character indexes,
    // which differ from cursor positions once a surrogate pair comes before them.
    c.setPosition(Utf16Offset(raw, start));
    c.setPosition(Utf16Offset(raw, end), QTextCursor::KeepAnchor);
    c.insertText(QStringLiteral("... "));
    return true;
}

TqxRichEdit::TqxRichEdit(QWidget *parent) : QTextEdit(parent)
{
    // QTextEdit also emits textChanged when the program sets the text, so SetEditValue reports a
    // change too. The height is announced before the value.
    connect(this, &QTextEdit::textChanged, this, [this] {
        UpdateContentHeight();
        emit EditValueChanged();
    });
}

// Without PlainText the value is the HTML that Qt writes for the document, which need not equal
// the HTML that was set.
QString TqxRichEdit::EditValue() const { return properties_.PlainText ? toPlainText() : toHtml(); }

void TqxRichEdit::SetEditValue(const QString &value)
{
    if (properties_.PlainText) setPlainText(value);
    else setHtml(value);
}

// Measures a separate document, so neither the truncation nor the trial width touches the text
// being edited. Empty content gives 0, without the frame.
int TqxRichEdit::ContentHeight(int Width, int Record) const
{
    QTextDocument doc;
    QFont f = font();
    if (properties_.OnMeasureText) {
        QString text = EditValue();
        // The document is built from text and f after the handler has run, so the handler must
        // come before the font and the content are set.
        properties_.OnMeasureText(Record, text, f);
        doc.setDefaultFont(f);
        if (properties_.PlainText) doc.setPlainText(text);
        else doc.setHtml(text);
    } else {
        doc.setDefaultFont(f);
        doc.setHtml(document()->toHtml());
    }
    if (properties_.TruncateText) TruncateDocument(doc, properties_.TruncateHead, properties_.TruncateTail);
    if (doc.isEmpty()) return 0;
    // The width must be set before the size is read, because the line wrapping decides the height.
    // A Width of 0 or less means the editor's present width.
    doc.setTextWidth(Width > 0 ? Width : viewport()->width());
    // Rounds to the nearest pixel: 41.6 becomes 42, and with a frame of 1 the result is 44.
    const int h = int(doc.size().height() + 0.5);
    return h > 0 ? h + 2 * frameWidth() : 0;
}

// Replaces the content of Target with a copy of the text as it is to be painted. Truncation works
// on the copy, so the editor keeps its full text.
void TqxRichEdit::RenderDisplay(QTextDocument &Target) const
{
    Target.setDefaultFont(font());
    Target.setHtml(document()->toHtml());
    if (properties_.TruncateText) TruncateDocument(Target, properties_.TruncateHead, properties_.TruncateTail);
}

// Reports the height when it differs from the last one reported, so typing within a line does not
// make the grid lay out its row again.
void TqxRichEdit::UpdateContentHeight()
{
    // Rounded, plus two pixels: a document 40.4 high gives 42, one 40.5 high gives 43.
    const int h = int(document()->size().height() + 0.5) + 2;
    if (h == lastContentHeight_) return;
    lastContentHeight_ = h;
    emit ContentHeightChanged(h);
}

void TqxRichEdit::focusInEvent(QFocusEvent *event)
{
    // A computed height is at least 2, so 0 matches none of them: the first text change after the
    // focus arrives reports the height even if it is the same as before.
    lastContentHeight_ = 0;
    QTextEdit::focusInEvent(event);
}

void TqxRichEdit::insertFromMimeData(const QMimeData *source)
{
    // Content without text, or whose text needs no cleaning, takes Qt's own path. The null test
    // must come first, since the other two read the source.
    if (!source || !source->hasText() || !NeedsPasteCleaning(source->text().toStdString())) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    // Through a document of its own, so the pasted formatting stays.
    QTextDocument pasted;
    pasted.setDefaultFont(font());
    if (source->hasHtml() && !properties_.PlainText) {
        QString html = source->html();
        // The marks must be in place before setHtml parses the text; afterwards the tabs would
        // already be folded and could not become three blanks.
        html.replace(QChar('\t'), kTabMark).replace(QChar(1), kMarkOne);
        pasted.setHtml(html);
    }
    else pasted.setPlainText(source->text());
    CleanDocument(pasted);
    QTextCursor all(&pasted);
    all.select(QTextCursor::Document);
    const QTextDocumentFragment fragment = all.selection();
    QTextCursor c = textCursor();
    // In a plain text editor the formatting is dropped here, so pasted fonts and colours cannot
    // enter the document.
    if (properties_.PlainText) c.insertText(fragment.toPlainText());
    else c.insertFragment(fragment);
    // textCursor() returned a copy; setting it back puts the visible caret behind the pasted text.
    setTextCursor(c);
    // The grid looks at this flag before it lets the row and the editor follow the text's height.
    document()->setModified(true);
}

// ---------------------------------------------------------------------------
// Combo box

TqxComboBox::TqxComboBox(QWidget *parent) : QComboBox(parent) { view()->installEventFilter(this); }

// Sees the keys of the open list, because the constructor installed this object as the filter of
// the view. Other keys and events pass on unchanged.
bool TqxComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view() && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            // The list closes and the key goes to the container, as if the
            // list had not been open.
            hidePopup();
            // The combo box gets an event of its own with the same key, modifiers and text.
            // Returning true then keeps the list from handling the original as well.
            QKeyEvent copy(QEvent::KeyPress, k->key(), k->modifiers(), k->text());
            QCoreApplication::sendEvent(this, &copy);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Grid model

namespace {

// No value gives an empty text, a text is shown as it is, and a number in its shortest form. The
// chart uses it for its labels too.
QString CellText(const Variant &v)
{
    if (v.IsNullOrEmpty()) return {};
    if (!v.IsNumeric()) return QString::fromStdString(v.AsString());
    return QString::fromStdString(ShortestNumberText(v.AsFloat()));
}

} // namespace

// Takes over two callbacks of the data: a new layout resets the model, and a changed value
// refreshes its one cell.
TGridTableModel::TGridTableModel(TGridTableData &data, QObject *parent) : QAbstractTableModel(parent), data_(data)
{
    data_.OnLayoutChanged = [this] {
        beginResetModel();
        endResetModel();
    };
    data_.OnValueChanged = [this](int r, int c) {
        // During setData the notice is skipped, since setData emits dataChanged itself once the
        // value is stored; otherwise the views would hear of it twice.
        if (writing_) return;
        emit dataChanged(index(r, c), index(r, c));
    };
}

TGridTableModel::~TGridTableModel()
{
    // The callbacks capture this model, so they must be gone before it is.
    data_.OnLayoutChanged = nullptr;
    data_.OnValueChanged = nullptr;
}

// A table's cells have no children, so a valid parent has no rows; the same holds for the columns.
int TGridTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : data_.RecordCount(); }
int TGridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : data_.ColumnCount();
}

QVariant TGridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= data_.RecordCount() || index.column() >= data_.ColumnCount()) return {};
    // Showing and editing use the same text, so an editor opens with exactly what the cell
    // displays.
    if (role == Qt::DisplayRole || role == Qt::EditRole) return CellText(data_.Value(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Stores a typed text as a number. Outer blanks are trimmed first, so a cell holding just blanks
// becomes Null rather than being refused.
bool TGridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()) return false;
    const std::string text = value.toString().trimmed().toStdString();
    Variant v = Variant::Null();
    if (!text.empty()) {
        double d = 0;
        // A text that is no number is refused: the cell keeps its value.
        if (!TextToNumber(text, d)) return false;
        v = Variant(d);
    }
    writing_ = true;
    data_.SetValue(index.row(), index.column(), v);
    writing_ = false;
    // Emitted after the value is stored, because the views read the cell again on this signal.
    emit dataChanged(index, index);
    return true;
}

// Columns take their caption from the data; rows keep Qt's default header, the row number counted
// from 1.
QVariant TGridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && section < data_.ColumnCount())
        return QString::fromStdString(data_.Column(section).Caption);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// The model calls every valid cell editable. Cells that must not be edited are held back in the
// view's edit(), which asks the navigator.
Qt::ItemFlags TGridTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// ---------------------------------------------------------------------------
// Banded grid view

// Places the cell editors: rich columns edit in a growing rich editor, and
// the form's OnGetEditRect sees every editor rectangle.
class TqxGridDelegate : public QStyledItemDelegate {
public:
    explicit TqxGridDelegate(TqxGridBandedTableView *view) : QStyledItemDelegate(view), view_(view) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // Columns not marked as rich get the editor Qt chooses for the value.
        if (!view_->IsRichColumn(index.column())) return QStyledItemDelegate::createEditor(parent, option, index);
        auto *editor = new TqxRichEdit(parent);
        editor->setFrameShape(QFrame::NoFrame);
        // The scroll bars stay off because the row grows with the text instead of the text
        // scrolling inside the cell.
        editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view is the context of the connection, so the lambda is no longer called once the
        // view or the editor is gone.
        QObject::connect(editor, &TqxRichEdit::ContentHeightChanged, view_,
                         [view = view_, editor](int height) { view->EditorGrew(editor, height); });
        return editor;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *rich = qobject_cast<TqxRichEdit *>(editor)) {
            rich->SetEditValue(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *rich = qobject_cast<TqxRichEdit *>(editor)) {
            model->setData(index, rich->EditValue(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        // Qt first lays the editor over its cell; the steps below start from that rectangle.
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        QRect rect = editor->geometry();
        // A changed rich text may reach beyond its cell: with a cell 24 high and a text of 58, the
        // editor gets 58. An unchanged one keeps the height of the cell.
        if (auto *rich = qobject_cast<TqxRichEdit *>(editor); rich && rich->document()->isModified())
            rect.setHeight(std::max(rect.height(), rich->LastContentHeight()));
        // Called after the height is settled, so the handler sees the final rectangle, and before
        // it is applied to the editor.
        if (view_->OnGetEditRect) view_->OnGetEditRect(index.row(), index.column(), editor, rect);
        editor->setGeometry(rect);
    }

private:
    TqxGridBandedTableView *view_;
};

TqxGridBandedTableView::TqxGridBandedTableView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TqxGridDelegate(this));
    // With this on, Tab and Backtab reach moveCursor as MoveNext and MovePrevious, which is how
    // the navigator gets to decide about them.
    setTabKeyNavigation(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

// The post callback captures this view, so it is cleared first. The model is detached here because
// ownModel_ is destroyed before the QTableView base.
TqxGridBandedTableView::~TqxGridBandedTableView()
{
    if (gridData_) {
        gridData_->OnPostEditValue = nullptr;
        gridData_->OnEndRecordEdit = nullptr;
    }
    setModel(nullptr);
}

// Attaches the grid to Data, which is kept by pointer. The old model is detached before ownModel_
// is replaced, so the view does not point at a deleted model.
void TqxGridBandedTableView::SetGridData(TGridTableData &Data)
{
    if (gridData_) gridData_->OnPostEditValue = nullptr;
    setModel(nullptr);
    ownModel_ = std::make_unique<TGridTableModel>(Data);
    setModel(ownModel_.get());
    gridData_ = &Data;
    Data.OnPostEditValue = [this] { PostEditValue(); };
    // Widths can be set only now: the header has no sections for the columns until the model is
    // attached.
    for (int c = 0; c < Data.ColumnCount(); ++c) setColumnWidth(c, Data.Column(c).Width);
}

// Read when a cell editor is created, so an editor that is already open keeps its kind.
void TqxGridBandedTableView::SetRichColumn(int Column, bool Rich)
{
    if (Rich) richColumns_.insert(Column);
    else richColumns_.remove(Column);
}

bool TqxGridBandedTableView::IsRichColumn(int Column) const { return richColumns_.contains(Column); }

void TqxGridBandedTableView::EditorGrew(QWidget *Editor, int Height)
{
    // The row of the cell being edited is at least as high as its text.
    const QModelIndex index = currentIndex();
    if (!index.isValid() || state() != EditingState) return;
    auto *rich = qobject_cast<TqxRichEdit *>(Editor);
    // Until the text is changed the row keeps its height, so merely opening a cell does not move
    // the rows below.
    if (!rich || !rich->document()->isModified()) return;
    // With a default height of 30, a text of 52 gives a row of 54; cut back to 20, it gives 22,
    // and the row returns to 30. The row thus shrinks as well as grows.
    const int wanted = std::max(verticalHeader()->defaultSectionSize(), Height + 2);
    if (rowHeight(index.row()) != wanted) setRowHeight(index.row(), wanted);
    // Needed even when the row height stays the same: it leads to the delegate's
    // updateEditorGeometry, which gives the editor its new rectangle.
    updateEditorGeometries();
}

void TqxGridBandedTableView::paintEvent(QPaintEvent *event)
{
    // The base class paints first, grid lines included; the lines of the preview column are then
    // painted over.
    QTableView::paintEvent(event);
    if (VerticalPreview < 0 || !model() || VerticalPreview >= model()->columnCount() ||
        isColumnHidden(VerticalPreview) || !showGrid())
        return;
    // The preview column is one strip: its cells have no top and bottom lines.
    QPainter painter(viewport());
    const int x = columnViewportPosition(VerticalPreview);
    // One pixel less than the column, so the vertical line at its right edge stays.
    const int width = columnWidth(VerticalPreview) - 1;
    for (int row = rowAt(0); row >= 0 && row < model()->rowCount(); ++row) {
        // The grid line is the last pixel of a row: a row at 60 with a height of 20 has it at 79.
        const int y = rowViewportPosition(row) + rowHeight(row) - 1;
        if (y > viewport()->height()) break;
        const QModelIndex cell = model()->index(row, VerticalPreview);
        const bool selected = selectionModel() && selectionModel()->isSelected(cell);
        // Painted in the colour of the cell's background, so that a selected cell shows no pale
        // line at its foot.
        painter.fillRect(QRect(x, y, width, 1), palette().brush(selected ? QPalette::Highlight : QPalette::Base));
        if (isRowHidden(row + 1)) break;
    }
}

// Writes the open cell editor's content to the data without closing the editor. The data calls it
// through OnPostEditValue; when no cell is being edited it does nothing.
void TqxGridBandedTableView::PostEditValue()
{
    if (state() != QAbstractItemView::EditingState) return;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor) {
        // Otherwise climbs from the focused widget to the ancestor that sits directly in the
        // viewport. That finds the editor even when the focus is in an inner part of it.
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
            if (w->parentWidget() == viewport()) {
                editor = w;
                break;
            }
        }
    }
    if (editor) commitData(editor);
}

// Copies the grid's present size, column visibility and current cell into the navigator. It must
// run before the navigator is asked, since rows, columns or focus may have changed meanwhile.
// Without a current cell, Focused becomes -1, -1.
void TqxGridBandedTableView::SyncShape()
{
    navigator_.RecordCount = model() ? model()->rowCount() : 0;
    navigator_.ColumnCount = model() ? model()->columnCount() : 0;
    navigator_.ColumnFocusable = [this](int c) { return !isColumnHidden(c); };
    navigator_.Focused = {currentIndex().row(), currentIndex().isValid() ? currentIndex().column() : -1};
}

// A negative record or column means there is no target, and the focus stays where it is.
QModelIndex TqxGridBandedTableView::ToIndex(const TqxGridCell &cell) const
{
    if (!model() || cell.Record < 0 || cell.Column < 0) return currentIndex();
    return model()->index(cell.Record, cell.Column);
}

QModelIndex TqxGridBandedTableView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (!navigator_.CustomCellFocus || !model()) return QTableView::moveCursor(cursorAction, modifiers);
    SyncShape();
    // With no current cell the navigator has nowhere to start from, so Qt picks the cell.
    if (navigator_.Focused.Record < 0) return QTableView::moveCursor(cursorAction, modifiers);
    switch (cursorAction) {
    case MoveNext:
    case MoveRight:
        // The second argument tells Tab from the arrow key. The navigator moves its own Focused,
        // which is then turned into the index Qt will go to.
        navigator_.FocusNextCell(true, cursorAction == MoveNext);
        return ToIndex(navigator_.Focused);
    case MovePrevious:
    case MoveLeft:
        navigator_.FocusNextCell(false, cursorAction == MovePrevious);
        return ToIndex(navigator_.Focused);
    case MoveDown:
    case MoveUp:
        // Shift with Up or Down leaves the switch and is handled by Qt.
        if (modifiers & Qt::ShiftModifier) break;
        navigator_.FocusNextRecord(cursorAction == MoveDown);
        return ToIndex(navigator_.Focused);
    default: break;
    }
    return QTableView::moveCursor(cursorAction, modifiers);
}

// Returning false keeps the editor from opening, whatever asked for it. The state is copied first
// because CanEdit answers from it.
bool TqxGridBandedTableView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index.isValid() && navigator_.CustomCellEdit) {
        SyncShape();
        if (!navigator_.CanEdit(index.row(), index.column())) return false;
    }
    return QTableView::edit(index, trigger, event);
}

// SubmitModelCache is the hint Qt's delegate sends on Enter. EditNextItem makes the base class ask
// moveCursor for MoveNext, so this move follows the navigator's rules too.
void TqxGridBandedTableView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Enter in a cell editor moves on to the next cell, as Tab does.
    if (hint == QAbstractItemDelegate::SubmitModelCache) hint = QAbstractItemDelegate::EditNextItem;
    QTableView::closeEditor(editor, hint);
}

void TqxGridBandedTableView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (IgnoreMouseDown && clicked.isValid() && clicked.column() == VerticalPreview &&
        event->type() != QEvent::MouseButtonDblClick)
        return;
    // Remembered before the base class handles the click, because that call may change the current
    // cell.
    const int oldRecord = currentIndex().row();
    QTableView::mousePressEvent(event);
    // A click within the same record leaves the focus where Qt put it; the navigator is asked when
    // the record has changed.
    if (!navigator_.CustomCellFocus || currentIndex().row() == oldRecord) return;
    SyncShape();
    navigator_.FocusAfterClick(oldRecord, clicked.isValid() ? clicked.column() : -1,
                               clicked.column() == VerticalPreview && IgnoreMouseDown);
    const QModelIndex target = ToIndex(navigator_.Focused);
    if (target != currentIndex()) setCurrentIndex(target);
}

// ---------------------------------------------------------------------------
// Chart view

TqxGridChartView::TqxGridChartView(QWidget *parent) : QWidget(parent)
{
    // The chart view takes over the chart, and the chart takes over the series, so the destructor
    // does not delete them.
    chart_ = new QChart;
    chart_->legend()->hide();
    series_ = new QPieSeries(chart_);
    chart_->addSeries(series_);
    view_ = new QChartView(chart_, this);
    view_->setRenderHint(QPainter::Antialiasing);
    // The plot area changes whenever the chart is laid out again, and the pie's size depends on
    // it.
    connect(chart_, &QChart::plotAreaChanged, this, [this] { ApplyMargin(); });
}

TqxGridChartView::~TqxGridChartView()
{
    if (data_) data_->OnLayoutChanged = nullptr;
}

// A ValueColumn outside the data's columns leaves the pie empty; a CaptionColumn outside them
// makes the slices carry record numbers.
void TqxGridChartView::SetGridData(TGridTableData &Data, int ValueColumn, int CaptionColumn)
{
    data_ = &Data;
    valueColumn_ = ValueColumn;
    captionColumn_ = CaptionColumn;
    Refresh();
}

void TqxGridChartView::SetLabelsOutside(bool Outside)
{
    outside_ = Outside;
    Refresh();
}

// Rebuilds the pie from nothing: one labelled slice for each record with a positive number.
void TqxGridChartView::Refresh()
{
    series_->clear();
    if (!data_ || valueColumn_ < 0 || valueColumn_ >= data_->ColumnCount()) return;
    for (int r = 0; r < data_->RecordCount(); ++r) {
        const Variant &v = data_->Value(r, valueColumn_);
        // Zero, negative and missing values have no slice. Written as a negated comparison, the
        // test also drops a NaN.
        if (v.IsNullOrEmpty() || !v.IsNumeric() || !(v.AsFloat() > 0)) continue;
        // Without a caption column the label is the record's position from 1, counting skipped
        // records: if the first record has no value, the first slice is number 2.
        const QString caption = captionColumn_ >= 0 && captionColumn_ < data_->ColumnCount()
                                    ? CellText(data_->Value(r, captionColumn_))
                                    : QString::number(r + 1);
        QPieSlice *slice = series_->append(caption + ": " + CellText(v), v.AsFloat());
        slice->setLabelVisible(true);
        slice->setLabelPosition(outside_ ? QPieSlice::LabelOutside : QPieSlice::LabelInsideHorizontal);
    }
    ApplyMargin();
}

// The room kept free around the pie for outside labels, half a line plus 4 pixels: a font 16 high
// gives 12. Inside labels need none.
int TqxGridChartView::LabelMargin() const
{
    if (!outside_) return 0;
    return QFontMetrics(chart_->font()).height() / 2 + 4;
}

void TqxGridChartView::ApplyMargin()
{
    const QRectF area = chart_->plotArea();
    const double side = std::min(area.width(), area.height());
    // Before the first layout the area can be empty, and the division below needs a side above 0.
    if (side <= 0) return;
    // The pie size is a fraction of the plot area. With a side of 200 and a margin of 12 it is 176
    // / 200 = 0.88; with a side of 20 it would be negative and is held at 0.1.
    series_->setPieSize(std::clamp((side - 2.0 * LabelMargin()) / side, 0.1, 1.0));
}

void TqxGridChartView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    view_->setGeometry(rect());
    ApplyMargin();
}

// ---------------------------------------------------------------------------
// Registry of grid view classes

namespace {
std::map<std::string, TGridViewFactory> &GridViews()
{
    // Created at the first call, so a class may be registered even while other static objects are
    // still being initialized.
    static std::map<std::string, TGridViewFactory> views;
    return views;
}
bool qxEditExRegistered = false;
} // namespace

// Registering a name again replaces its factory; removing an unknown name does nothing.
void RegisterGridViewClass(const std::string &Name, TGridViewFactory Factory) { GridViews()[Name] = std::move(Factory); }
void UnregisterGridViewClass(const std::string &Name) { GridViews().erase(Name); }
bool IsGridViewClassRegistered(const std::string &Name) { return GridViews().count(Name) != 0; }

// Gives nullptr for a name that is not registered, so the caller must test the result.
QWidget *CreateGridView(const std::string &Name, QWidget *Parent)
{
    const auto it = GridViews().find(Name);
    return it == GridViews().end() ? nullptr : it->second(Parent);
}

void InitializeQxEditEx()
{
    // The flag makes repeated calls harmless: a second one does not overwrite a factory registered
    // under these names in the meantime.
    if (qxEditExRegistered) return;
    RegisterGridViewClass("qxBanded Table", [](QWidget *parent) { return new TqxGridBandedTableView(parent); });
    RegisterGridViewClass("qxChart", [](QWidget *parent) { return new TqxGridChartView(parent); });
    qxEditExRegistered = true;
}

// Removes the two names again and allows a later InitializeQxEditEx to restore them. Views already
// created are not affected.
void FinalizeQxEditEx()
{
    if (!qxEditExRegistered) return;
    UnregisterGridViewClass("qxBanded Table");
    UnregisterGridViewClass("qxChart");
    qxEditExRegistered = false;
}

} // namespace kelvo::framework::ui

// The table and picture commands of the word-processor window: the
// "Tabella" menu with its gallery, the "Illustrazioni" group, the table
// design tab ("PROGETTAZIONE") and the picture format tab ("FORMATO").

#include "wordprocessor/ui/WordProcessorForm.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include <cassert>
#include <cmath>
#include <vector>

#include "framework/GraphicClass.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/Variant.h"
#include "wordprocessor/ResampleImageQt.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/WordProcessorPictures.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WPScanner.h"
#include "wordprocessor/ui/WPTableGallery.h"
#include "wordprocessor/ui/dlgResampleImage.h"
#include "wordprocessor/ui/dlgWPCellOptions.h"
#include "wordprocessor/ui/dlgWPImage.h"
#include "wordprocessor/ui/dlgWPTable.h"

namespace kelvo::wp {

using framework::ui::TqxBarItem;
using framework::ui::TqxRibbonGroup;
using framework::ui::TqxRibbonTab;
using framework::ui::TqxSpinEdit;

namespace {

// Wires the table and picture items of the ribbon to the editor and keeps their state in step with
// the cursor. Two models, currentTable_ and currentImage_, stand for the table and picture at the
// cursor; the selection updates create, reread or drop them, and the commands do nothing without
// the one they need. A command changes the document through its model or an editor call, then asks
// for a refresh. The refresh writes to the same edits that start commands, so it runs inside
// BeginInternalChange and EndInternalChange, which the size handlers test. Pictures from files and
// the scanner share the resize offer and the final fitting.
QString WpObjTr(const char *text) { return QCoreApplication::translate("TWordProcessorForm", text); }

// A centimetre edit of the ribbon with its label and "cm": the window keeps
// the edit itself (hidden); every ribbon showing the item shows a copy that
// follows it both ways.
class TWpCmEditAction : public QWidgetAction {
public:
    TWpCmEditAction(TqxSpinEdit *master, const QString &label, QObject *parent)
        : QWidgetAction(parent), master_(master), label_(label) {}

protected:
    // Runs once for every toolbar or ribbon place that shows the action, so several copies may
    // follow one master. Range, hint, width and enabled state are set here at creation; afterwards
    // the connections carry the value alone.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *box = new QWidget(parent);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(2, 0, 2, 0);
        h->addWidget(new QLabel(label_, box));
        auto *copy = new TqxSpinEdit(box);
        copy->Properties().Assign(master_->Properties());
        copy->setToolTip(master_->toolTip());
        copy->setFixedWidth(64);
        copy->SetEditValue(master_->EditValue());
        copy->setEnabled(master_->isEnabled());
        h->addWidget(copy);
        h->addWidget(new QLabel("cm", box));
        // The copy is the receiver, so Qt drops the connection when the copy is deleted.
        QObject::connect(master_, &TqxSpinEdit::EditValueChanged, copy, [copy, master = master_] {
            // Without the blocker, taking over the master's value would make the copy signal a
            // change of its own and write it back to the master.
            const QSignalBlocker block(copy);
            copy->SetEditValue(master->EditValue());
        });
        // A value typed in one copy goes to the master, whose own change signal then updates the
        // other copies and starts the window's size handler.
        QObject::connect(copy, &TqxSpinEdit::EditValueChanged, master_,
                         [copy, master = master_] { master->SetEditValue(copy->EditValue()); });
        return box;
    }

private:
    TqxSpinEdit *master_;
    QString label_;
};

// The edit starts hidden and empty. It takes 0 to max centimetres in steps of 0.1 and is nullable,
// so that it can show that there is no single value to display.
TqxSpinEdit *WpObjCmEdit(QWidget *parent, const QString &hint, double max)
{
    auto *e = new TqxSpinEdit(parent);
    e->hide();
    e->setToolTip(hint);
    e->SetValueType(framework::TcxSpinEditValueType::vtFloat);
    e->SetDecimalPlaces(1);
    e->SetMinValue(0);
    e->SetMaxValue(max);
    e->SetIncrement(0.1);
    e->SetNullable(true);
    e->SetEditValue(Variant::Null());
    return e;
}

// The edit's value as the ribbon applies it: empty → 0, then twips.
int WpObjEditTwips(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    const double cm = v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    // An inch is 1440 twips or 2.54 cm, so 1.0 cm gives 566.93, rounded to 567, and 2.54 cm gives
    // exactly 1440.
    return int(std::lround(cm * 1440.0 / 2.54));
}

// A null value leaves the edit empty instead of showing 0, which would read as a real size.
// Setting the edit can signal a change, so callers bracket this as an internal change.
void WpObjShow(TqxSpinEdit *e, const QVariant &cm)
{
    e->SetEditValue(cm.isNull() ? Variant::Null() : Variant(cm.toDouble()));
}

// Files made for one insertion, deleted on every way out.
struct WpObjTempFiles {
    std::vector<QString> files;
    ~WpObjTempFiles()
    {
        // QFile::remove merely returns false for a name that was never written, so names can be
        // recorded before their file exists.
        for (const QString &f : files) QFile::remove(f);
    }
    // A new temporary file name with the extension (the name the system
    // made is deleted with it).
    QString New(const char *extension)
    {
        const QString made = QString::fromStdString(NewTempFileName());
        files.push_back(made);
        // Both names are kept for deletion: for example abc.tmp, made by the system, and abc.png,
        // which the caller writes.
        const QFileInfo info(made);
        const QString renamed = info.path() + '/' + info.completeBaseName() + extension;
        files.push_back(renamed);
        return renamed;
    }
};

// Ties the busy cursor to a scope, so that it is also taken back on an early return or an
// exception.
struct WpObjHourglass {
    WpObjHourglass() { PushHourglassCursor(); }
    ~WpObjHourglass() { PopCursor(); }
};

} // namespace

// The three ribbon tabs must exist before this runs, and so must the items placed here but not
// created here, such as btnShowGridLines, the paragraph alignment buttons, cbBorders and
// cbBackgroundColor.
void TWordProcessorForm::CreateTableAndPictureCommands()
{
    auto item = [this](const QString &caption, bool checkable = false) {
        auto *b = new TqxBarItem(caption, this);
        b->setToolTip(caption);
        b->setCheckable(checkable);
        return b;
    };
    // Clicking the owner opens the menu at the mouse pointer. The menu is returned so that the
    // caller can add more entries, as the text wrap menu does.
    auto menu = [this](TqxBarItem *owner, const QList<QAction *> &entries) {
        auto *m = new QMenu(this);
        m->addActions(entries);
        owner->setMenu(m);
        owner->SetOnClick([m] { m->popup(QCursor::pos()); });
        return m;
    };
    // An exception must not travel out of a handler into Qt's event loop. It is caught here and
    // shown to the user with this window as parent.
    auto guarded = [this](std::function<void()> work) {
        return [this, work] {
            try {
                work();
            } catch (...) {
                framework::ui::ShowApplicationException(std::current_exception(), this);
            }
        };
    };

    // "INSERISCI": "Tabelle" and "Illustrazioni".
    TableGallery = new TWPTableGallery(this);
    // TablePopupMenu is created further down; the lambda reads the member when it runs, not now.
    // The menu is closed before the document changes.
    TableGallery->OnInsert = [this](int rows, int columns) {
        TablePopupMenu->close();
        InsertGalleryTable(rows, columns);
    };
    auto *galleryAction = new QWidgetAction(this);
    galleryAction->setDefaultWidget(TableGallery);
    siTable = item(WpObjTr("Tabella"));
    btnCreateTable = item(WpObjTr("Inserisci tabella..."));
    btnCreateTable->SetOnClick(guarded([this] { btnCreateTableClick(); }));
    TablePopupMenu = new QMenu(this);
    TablePopupMenu->addAction(galleryAction);
    TablePopupMenu->addSeparator();
    TablePopupMenu->addAction(btnCreateTable);
    siTable->setMenu(TablePopupMenu);
    siTable->SetOnClick([this] { TablePopupMenu->popup(QCursor::pos()); });
    // Tracking in the gallery starts anew each time the menu is about to open, whichever way it
    // was opened.
    connect(TablePopupMenu, &QMenu::aboutToShow, this, [this] { siTablePopup(); });
    TqxRibbonGroup *barTables = RibbonInsert->AddGroup(WpObjTr("Tabelle"));
    barTables->AddItem(siTable);

    btnInsertImage = item(WpObjTr("Immagine"));
    btnInsertImage->setToolTip(WpObjTr("Inserisci immagine da file"));
    btnInsertImage->SetOnClick(guarded([this] { btnInsertImageClick(); }));
    btnTwain = item(WpObjTr("Scanner"));
    btnTwain->setToolTip(WpObjTr("Inserisci immagine da scanner"));
    btnTwain->SetOnClick(guarded([this] { btnTwainClick(); }));
    TqxRibbonGroup *barPictures = RibbonInsert->AddGroup(WpObjTr("Illustrazioni"));
    barPictures->AddItem(btnInsertImage);
    barPictures->AddItem(btnTwain);

    // "PROGETTAZIONE"
    auto table = [this, item](const QString &caption, bool checkable = false) {
        // The handler passes the item itself, because TableCommand picks the action by comparing
        // pointers. An item made here therefore needs its own branch there.
        TqxBarItem *b = item(caption, checkable);
        b->SetOnClick([this, b] {
            try {
                TableCommand(b);
            } catch (...) {
                framework::ui::ShowApplicationException(std::current_exception(), this);
            }
        });
        return b;
    };
    btnSelectColumn = table(WpObjTr("Seleziona colonna"));
    btnSelectRow = table(WpObjTr("Seleziona riga"));
    btnSelectTable = table(WpObjTr("Seleziona tabella"));
    siSelectTable = item(WpObjTr("Seleziona"));
    menu(siSelectTable, {btnSelectColumn, btnSelectRow, btnSelectTable});
    btnTableProperty = item(WpObjTr("Proprietà"));
    btnTableProperty->SetOnClick(guarded([this] { btnTablePropertyClick(); }));
    btnTableHeader = table(WpObjTr("Ripeti righe di intestazione"), true);
    TqxRibbonGroup *barTable = RibbonProjectTable->AddGroup(WpObjTr("Tabella"));
    barTable->AddItem(siSelectTable);
    barTable->AddSmallColumn({btnShowGridLines, btnTableProperty, btnTableHeader});

    btnDeleteColumns = table(WpObjTr("Elimina colonne"));
    btnDeleteRows = table(WpObjTr("Elimina righe"));
    btnDeleteTable = table(WpObjTr("Elimina tabella"));
    siDeleteTable = item(WpObjTr("Elimina"));
    menu(siDeleteTable, {btnDeleteColumns, btnDeleteRows, btnDeleteTable});
    btnInsertColBefore = table(WpObjTr("Inserisci colonna a sinistra"));
    btnInsertColAfter = table(WpObjTr("Inserisci colonna a destra"));
    siTableInsertCol = item(WpObjTr("Inserisci colonna"));
    menu(siTableInsertCol, {btnInsertColBefore, btnInsertColAfter});
    btnInsertRowBefore = table(WpObjTr("Inserisci riga sopra"));
    btnInsertRowAfter = table(WpObjTr("Inserisci riga sotto"));
    siTableInsertRow = item(WpObjTr("Inserisci riga"));
    menu(siTableInsertRow, {btnInsertRowBefore, btnInsertRowAfter});
    btnMergeCells = table(WpObjTr("Unisci celle"));
    btnSplitCell = item(WpObjTr("Dividi celle"));
    // Splitting does not pass through TableCommand: DoCommand receives the item, which carries the
    // editor's command id as its data.
    btnSplitCell->setData(int(ter::ID_SPLIT_CELL));
    btnSplitCell->SetOnClick([this] {
        DoCommand(btnSplitCell);
        UpdateRibbonState(rgTable);
    });
    TqxRibbonGroup *barRowsCols = RibbonProjectTable->AddGroup(WpObjTr("Righe e colonne"));
    barRowsCols->AddItem(siDeleteTable);
    barRowsCols->AddItem(siTableInsertCol);
    barRowsCols->AddItem(siTableInsertRow);
    barRowsCols->AddSmallColumn({btnMergeCells, btnSplitCell});

    edCellHeight = WpObjCmEdit(this, WpObjTr("Altezza riga tabella"), 55);
    edCellWidth = WpObjCmEdit(this, WpObjTr("Larghezza colonna tabella"), 55);
    // The signal also fires when the code sets the value; CellSizeChanged tells the two cases
    // apart by the internal change state.
    connect(edCellHeight, &TqxSpinEdit::EditValueChanged, this, [this] { CellSizeChanged(true); });
    connect(edCellWidth, &TqxSpinEdit::EditValueChanged, this, [this] { CellSizeChanged(false); });
    auto *cellSize = RibbonProjectTable->AddGroup(WpObjTr("Dimensioni cella"));
    cellSize->AddSmallColumn({new TWpCmEditAction(edCellHeight, WpObjTr("Altezza:"), this),
                              new TWpCmEditAction(edCellWidth, WpObjTr("Larghezza:"), this)});
    auto *cellSizeButton = item(WpObjTr("Proprietà"));
    cellSizeButton->SetOnClick(guarded([this] { btnTablePropertyClick(); }));
    cellSize->AddSmallColumn({cellSizeButton});

    btnAlignCellTop = table(WpObjTr("Allinea in alto"), true);
    btnAlignCellVCenter = table(WpObjTr("Allinea al centro"), true);
    btnAlignCellBottom = table(WpObjTr("Allinea in basso"), true);
    btnCellsPadding = item(WpObjTr("Margini cella"));
    btnCellsPadding->SetOnClick(guarded([this] { btnCellsPaddingClick(); }));
    TqxRibbonGroup *barCellAlign = RibbonProjectTable->AddGroup(WpObjTr("Allineamento e stile"));
    barCellAlign->AddSmallColumn({btnAlignCellTop, btnAlignCellVCenter, btnAlignCellBottom});
    // These are the same item objects as elsewhere in the ribbon, not copies, so one update of
    // their state is seen wherever they are shown.
    barCellAlign->AddSmallColumn({btnLeftAlign, btnCenterAlign, btnRightAlign});
    barCellAlign->AddSmallColumn({btnJustifyAlign, cbBorders, cbBackgroundColor});
    barCellAlign->AddItem(btnCellsPadding);

    // "FORMATO"
    auto image = [this, item](const QString &caption, int tag, bool checkable) {
        TqxBarItem *b = item(caption, checkable);
        b->setData(tag);
        b->SetOnClick([this, b] {
            try {
                ImageCommand(b);
            } catch (...) {
                framework::ui::ShowApplicationException(std::current_exception(), this);
            }
        });
        return b;
    };
    // The tags of these five are the wrap codes of the model: UpdateImageCommands checks the
    // button whose tag equals Wrap(). Their order in the menu is not the numeric order.
    btnTextWrapInline = image(WpObjTr("In linea con il testo"), 0, true);
    btnTextWrapSquare = image(WpObjTr("Incorniciato"), 4, true);
    btnTextWrapTopBottom = image(WpObjTr("Sopra e sotto"), 3, true);
    btnTextWrapBehind = image(WpObjTr("Dietro al testo"), 2, true);
    btnTextWrapFront = image(WpObjTr("Davanti al testo"), 1, true);
    btnImageLayout = item(WpObjTr("Altre opzioni layout..."));
    btnImageLayout->SetOnClick(guarded([this] { btnImageLayoutClick(false); }));
    btnImageLayout2 = item(WpObjTr("Dimensioni e posizione..."));
    btnImageLayout2->SetOnClick(guarded([this] { btnImageLayoutClick(false); }));
    btnTextWrap = item(WpObjTr("Testo a capo"));
    QMenu *wrapMenu = menu(btnTextWrap, {btnTextWrapInline, btnTextWrapSquare, btnTextWrapTopBottom, btnTextWrapBehind,
                                         btnTextWrapFront});
    wrapMenu->addSeparator();
    wrapMenu->addAction(btnImageLayout);
    // Here the tags are vertical alignment codes: 0 top, 1 centre, 2 bottom. UpdateImageCommands
    // repeats the same pairs in its own table, so both places must change together.
    btnAlignImageTop = image(WpObjTr("Allinea in alto"), 0, true);
    btnAlignImageVCenter = image(WpObjTr("Allinea in centro"), 1, true);
    btnAlignImageBottom = image(WpObjTr("Allinea in basso"), 2, true);
    TqxRibbonGroup *barArrange = RibbonProjectImage->AddGroup(WpObjTr("Disponi"));
    barArrange->AddItem(btnTextWrap);
    barArrange->AddSmallColumn({btnAlignImageTop, btnAlignImageVCenter, btnAlignImageBottom});
    barArrange->AddSmallColumn({btnLeftAlign, btnCenterAlign});
    barArrange->AddSmallColumn({btnRightAlign, btnJustifyAlign});

    btnImageCrop = item(WpObjTr("Ritaglia"));
    btnImageCrop->SetOnClick(guarded([this] { btnImageLayoutClick(true); }));
    edImageHeight = WpObjCmEdit(this, WpObjTr("Altezza immagine"), 55.8);
    edImageWidth = WpObjCmEdit(this, WpObjTr("Larghezza immagine"), 55.8);
    // As with the cell sizes, changes made by a refresh arrive here too and are filtered out in
    // ImageSizeChanged.
    connect(edImageHeight, &TqxSpinEdit::EditValueChanged, this, [this] { ImageSizeChanged(true); });
    connect(edImageWidth, &TqxSpinEdit::EditValueChanged, this, [this] { ImageSizeChanged(false); });
    TqxRibbonGroup *barSize = RibbonProjectImage->AddGroup(WpObjTr("Dimensioni"));
    barSize->AddItem(btnImageCrop);
    barSize->AddSmallColumn({new TWpCmEditAction(edImageHeight, WpObjTr("Altezza:"), this),
                             new TWpCmEditAction(edImageWidth, WpObjTr("Larghezza:"), this)});
}

// Index 1 is the table tab and 2 the picture tab; the index is not checked. A tab counts as shown
// when it exists, has a context, and both it and the context are visible.
bool TWordProcessorForm::MergedTabShown(int index) const
{
    TqxRibbonTab *tab = mergedTabs_[size_t(index)];
    return tab && tab->Context() && tab->TabVisible() && tab->Context()->Visible();
}

void TWordProcessorForm::UpdateActiveContext()
{
    // The picture wins over the table: with the cursor on a picture inside a table cell both
    // models exist and the result is 2. A read-only document gets 0, no context, whatever the
    // cursor is on.
    SetActiveContext(IsReadOnly() ? 0 : currentImage_ ? 2 : currentTable_ ? 1 : 0);
}

// --- tables ------------------------------------------------------------------------------

void TWordProcessorForm::UpdateTableSelection()
{
    TqxRibbonTab *tab = mergedTabs_[1];
    if (!tab || !tab->Context()) return;
    // A negative id means that the cursor is in no table. In a read-only document a found table is
    // treated the same way, so no model is kept.
    const int id = editor_->SelectCurrentTable();
    const bool valid = id >= 0 && !IsReadOnly();
    // The model is bound to one table id. Moving from table 3 to table 5 destroys the old model
    // and makes a new one below; moving within table 3 keeps the object. Pointers and references
    // to the model must therefore not be held across a refresh.
    if (currentTable_ && (currentTable_->TableId != id || !valid)) currentTable_.reset();
    if (valid) {
        if (!currentTable_) currentTable_ = std::make_unique<TTETable>(editor_, id);
        // The whole table is read again at every refresh.
        currentTable_->Rebuild();
    }
    // Must come after the model is settled, since the context is chosen by whether currentTable_
    // exists.
    UpdateActiveContext();
}

void TWordProcessorForm::UpdateTableCommands()
{
    if (!MergedTabShown(1) || !currentTable_) return;
    const TTETableSelection &s = currentTable_->Selection;
    // Filling the edits signals value changes. Outside this bracket CellSizeChanged would take
    // them for user input and write the displayed sizes into the table.
    editor_->BeginInternalChange();
    WpObjShow(edCellHeight, TwipsVariantToCm(s.GetRowValue(0), 2));
    WpObjShow(edCellWidth, TwipsVariantToCm(s.ColumnWidth(), 2));
    // A merge needs at least two selected cells.
    btnMergeCells->setEnabled(s.size() > 1);
    btnTableHeader->setEnabled(s.HeaderAllowed());
    const QVariant header = s.GetRowValue(2);
    // The header button is checked only if the selection allows a header and its value is known
    // and not zero; a null value shows as unchecked.
    btnTableHeader->setChecked(btnTableHeader->isEnabled() && !header.isNull() && header.toInt() != 0);
    const QVariant align = s.GetCellValue(1);
    // A null alignment becomes -1, which matches none of the codes 0, 1 and 2, so all three
    // buttons stay up.
    const int a = align.isNull() ? -1 : align.toInt();
    btnAlignCellTop->setChecked(a == 0);
    btnAlignCellVCenter->setChecked(a == 1);
    btnAlignCellBottom->setChecked(a == 2);
    DownByCommand(btnShowGridLines);
    UpdateBorderButtons(s.BorderFlags());
    editor_->EndInternalChange();
}

void TWordProcessorForm::siTablePopup() { TableGallery->StartTracking(); }

void TWordProcessorForm::InsertGalleryTable(int rows, int columns)
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    editor_->InsertTable(rows, columns, 5, 0, 108, 0);
    // The notification comes before the tab switch, so that the new table is noticed before its
    // design tab is asked for.
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    if (mergedTabs_[1] && HostRibbon()) PostTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[1]));
}

void TWordProcessorForm::btnCreateTableClick()
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    TWPTableForm dialog(this);
    // The dialog receives the editor and does the insertion itself. When it returns false there is
    // nothing to announce and the tab stays as it is.
    if (!dialog.ExecuteNew(editor_)) return;
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    if (mergedTabs_[1] && HostRibbon()) SendTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[1]));
}

void TWordProcessorForm::btnTablePropertyClick()
{
    if (!currentTable_) return;
    TWPTableForm dialog(this);
    // The dialog works on the model that the window owns and gets no ownership. Undo and table
    // state are refreshed only if it reports a change.
    if (dialog.ExecuteProperties(currentTable_.get())) UpdateRibbonState(rgUndo | rgTable);
}

void TWordProcessorForm::btnCellsPaddingClick()
{
    if (!currentTable_) return;
    TWPCellOptionsForm dialog(this);
    if (dialog.Execute(currentTable_.get())) UpdateRibbonState(rgUndo | rgTable);
}

void TWordProcessorForm::TableCommand(TqxBarItem *sender)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly()) return;
    // The selections need no model.
    if (sender == btnSelectColumn || sender == btnSelectRow || sender == btnSelectTable) {
        if (sender == btnSelectColumn) ter::TerSelectCol(w, true);
        else if (sender == btnSelectRow) ter::TerSelectRow(w, true);
        else ter::TerSelectTable(w, true, true);
        EditorNotify(ter::TER_KIND_COMMAND, 0);
        return;
    }
    // The design tab is shown only with a model; a command that arrives
    // without one (a shortcut after the cursor left the table) does nothing.
    if (!currentTable_) return;
    // This reference is valid only as long as currentTable_ is, and a notification may drop the
    // model.
    TTETable &t = *currentTable_;
    if (sender == btnInsertRowBefore || sender == btnInsertRowAfter) {
        t.InsertRow(sender == btnInsertRowBefore);
    } else if (sender == btnInsertColBefore || sender == btnInsertColAfter) {
        t.InsertColumn(sender == btnInsertColBefore);
    } else if (sender == btnDeleteColumns || sender == btnDeleteRows || sender == btnDeleteTable) {
        if (sender == btnDeleteTable) {
            // The whole table is selected first, whereas deleting rows or columns works from the
            // selection the user made.
            t.SelectTable();
            t.DeleteCells(ter::DEL_TABLE);
        } else {
            t.DeleteCells(sender == btnDeleteColumns ? ter::DEL_COLS : ter::DEL_ROWS);
        }
        editor_->InfoUpdateModified();
        // Drops the model when the table is gone.
        EditorNotify(ter::TER_KIND_COMMAND, 0);
        // Returns at once because the notification may have destroyed the model behind t.
        return;
    } else if (sender == btnMergeCells) {
        t.MergeCells();
    } else if (sender == btnAlignCellTop || sender == btnAlignCellVCenter || sender == btnAlignCellBottom) {
        // The same codes that UpdateTableCommands reads back to check the buttons: 0 top, 1
        // centre, 2 bottom.
        t.SetVertAlign(sender == btnAlignCellTop ? 0 : sender == btnAlignCellVCenter ? 1 : 2);
    } else if (sender == btnTableHeader) {
        // The click has already toggled the item, so its present state is the wanted one.
        t.SetHeaderRow(btnTableHeader->isChecked());
    }
    editor_->InfoUpdateModified();
    UpdateRibbonState(rgUndo | rgTable);
}

void TWordProcessorForm::CellSizeChanged(bool height)
{
    // Leaves when the value was set by a refresh rather than by the user, and when there is no
    // table to change.
    if (editor_->InInternalChange() || !currentTable_ || IsReadOnly()) return;
    // The whole edit value is applied on each change: 1.5 cm is sent as 850 twips, and an emptied
    // edit as 0.
    if (height) currentTable_->SetRowHeight(WpObjEditTwips(edCellHeight), 1);
    else currentTable_->SetColumnWidth(WpObjEditTwips(edCellWidth));
    editor_->InfoUpdateModified();
    UpdateRibbonState(rgUndo | rgTable);
}

// --- pictures ----------------------------------------------------------------------------

void TWordProcessorForm::UpdateImageSelection()
{
    const int id = editor_->PictureAtCursor();
    const bool valid = id >= 0 && !IsReadOnly();
    // Same rule as for tables: the model lives for one picture id and is replaced when the cursor
    // reaches another picture. A kept model is read again below, since size or wrap may have
    // changed meanwhile.
    if (currentImage_ && (currentImage_->PictId() != id || !valid)) currentImage_.reset();
    if (valid) {
        if (!currentImage_) currentImage_ = std::make_unique<TTEImage>(editor_, id);
        currentImage_->Read();
    }
    // The context goes first, because UpdateImageCommands fills the size edits only while the
    // picture tab is shown.
    UpdateActiveContext();
    UpdateRibbonState(rgImage);
}

void TWordProcessorForm::UpdateImageCommands()
{
    // With no picture w stays 0, so the size edits are emptied, the vertical buttons are disabled
    // and "In linea con il testo" is the wrap button left checked.
    int a = 2, w = 0;
    editor_->BeginInternalChange();
    if (MergedTabShown(2) && currentImage_) {
        edImageWidth->SetValue(TwipsToCm(currentImage_->Width(), 1));
        edImageHeight->SetValue(TwipsToCm(currentImage_->Height(), 1));
        a = currentImage_->VertAlign();
        w = currentImage_->Wrap();
        // Wrap 0 is a picture in the line of text, which moves with its paragraph; the alignment
        // buttons then show the paragraph's alignment.
        if (w == 0) {
            TTEParagraphInfo info(editor_);
            info.ReadFromSelection(false);
            UpdateAlignmentButtons(info.GetValue(0), true);
        } else {
            // A floating picture has no paragraph alignment.
            UpdateAlignmentButtons(QVariant(), false);
        }
    } else {
        edImageWidth->SetEditValue(Variant::Null());
        edImageHeight->SetEditValue(Variant::Null());
    }
    // Vertical alignment applies to inline pictures. With wrap 0 and alignment 1 the three buttons
    // are enabled and the centre one is checked; with wrap 4 they are disabled and unchecked, and
    // "Incorniciato" is checked below.
    const bool e = currentImage_ && w == 0;
    const std::pair<TqxBarItem *, int> vertical[] = {{btnAlignImageTop, 0}, {btnAlignImageVCenter, 1},
                                                     {btnAlignImageBottom, 2}};
    for (const auto &[button, value] : vertical) {
        button->setEnabled(e);
        button->setChecked(e && a == value);
    }
    for (TqxBarItem *b : {btnTextWrapInline, btnTextWrapSquare, btnTextWrapTopBottom, btnTextWrapBehind, btnTextWrapFront})
        b->setChecked(b->data().toInt() == w);
    editor_->EndInternalChange();
}

void TWordProcessorForm::ImageCommand(TqxBarItem *sender)
{
    // Right after a scan the format tab may be in front without a picture at
    // the cursor: then nothing happens.
    if (!currentImage_ || IsReadOnly()) {
        // The click has already toggled the button, so toggling it again restores what it showed
        // before.
        if (sender->isCheckable()) sender->setChecked(!sender->isChecked());
        return;
    }
    const int tag = sender->data().toInt();
    if (sender == btnAlignImageTop || sender == btnAlignImageVCenter || sender == btnAlignImageBottom)
        currentImage_->SetVertAlign(uint8_t(tag));
    else
        currentImage_->SetWrap(uint8_t(tag));
    UpdateRibbonState(rgUndo | rgImage);
}

void TWordProcessorForm::ImageSizeChanged(bool height)
{
    // The same filter as in CellSizeChanged: without it, showing a picture's size would count as
    // resizing it.
    if (editor_->InInternalChange() || !currentImage_ || IsReadOnly()) return;
    if (height) currentImage_->SetHeight(WpObjEditTwips(edImageHeight));
    else currentImage_->SetWidth(WpObjEditTwips(edImageWidth));
    UpdateRibbonState(rgUndo | rgImage);
}

void TWordProcessorForm::btnImageLayoutClick(bool crop)
{
    if (!currentImage_ || IsReadOnly()) return;
    TWPImageForm dialog(this);
    const bool ok = crop ? dialog.ExecuteCrop(currentImage_.get()) : dialog.ExecuteLayout(currentImage_.get());
    if (ok) {
        // This pair encloses the one inside UpdateImageCommands, so the calls nest and each Begin
        // needs its End. The picture items are refreshed directly here, which leaves only the undo
        // state for the ribbon update.
        editor_->BeginInternalChange();
        UpdateImageCommands();
        editor_->EndInternalChange();
        UpdateRibbonState(rgUndo);
    }
}

// Gives the page size less its margins, in twips. An A4 page of 11906 by 16838 with margins of
// 1134 on all sides gives 9638 by 14570. Without an editor both results are 0.
void TWordProcessorForm::GetPrintableSize(int &width, int &height) const
{
    width = height = 0;
    ter::HTerWnd w = GetEditorHandle();
    if (!w) return;
    int pw = 0, ph = 0, l = 0, r = 0, t = 0, b = 0, o5 = 0, o6 = 0;
    ter::TerGetPageOrientEx(w, 0, pw, ph);
    ter::TerGetMarginEx(w, -2, l, r, t, b, o5, o6);
    width = pw - l - r;
    height = ph - t - b;
}

// The same area in centimetres, the unit the resize dialog takes: 9638 twips are about 17 cm.
void TWordProcessorForm::GetPrintableSizeCm(double &width, double &height) const
{
    int w = 0, h = 0;
    GetPrintableSize(w, h);
    width = TwipsToCm(w, 2);
    height = TwipsToCm(h, 2);
}

void TWordProcessorForm::btnInsertImageClick()
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    framework::ui::TFileDialogRequest request;
    request.Caption = WpObjTr("Inserisci immagine");
    request.Filter = WpObjTr("Tutte le immagini|*.icon;*.ico;*.wmf;*.emf;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.bmp;*.dxf;"
                             "*.dwg|Icone (*.icon, *.ico)|*.icon;*.ico|Metafile (*.wmf, *.emf)|*.wmf;*.emf|"
                             "Immagini PNG (*.png)|*.png|Immagini JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
                             "Immagini GIF (*.gif)|*.gif|Immagini TIFF (*.tif, *.tiff)|*.tif;*.tiff|"
                             "Bitmap (*.bmp)|*.bmp|Disegni (*.dxf)|*.dxf");
    const QString file = framework::ui::FileDialog(request, this);
    // An empty name means that the user chose no file.
    if (file.isEmpty()) return;
    InsertPictureFile(file);
}

// Common last step of the insertions: fits the size to the printable area, applies it, then
// repaints, marks the document modified and notifies. Callers must already have checked the editor
// and an id other than 0. The id is returned unchanged so that they can pass it on.
int TWordProcessorForm::FitInsertedPicture(int id, int widthTwips, int heightTwips)
{
    ter::HTerWnd w = GetEditorHandle();
    int pw = 0, ph = 0;
    GetPrintableSize(pw, ph);
    FitImageSize(widthTwips, heightTwips, pw, ph);
    ter::TerSetPictSize(w, id, -widthTwips, -heightTwips);
    ter::TerRepaint(w, false);
    editor_->InfoUpdateModified();
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    return id;
}

// Returns the id of the new picture, or 0 if nothing was inserted; unreadable or unsupported files
// raise EWarning with a text for the user. Metafiles and drawings are first rendered to a
// temporary PNG, other pictures go in from their own file unless the user resamples them.
int TWordProcessorForm::InsertPictureFile(const QString &fileName)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly()) return 0;
    // Declared before the image reader further down, so it is destroyed after it: the reader has
    // let go of the temporary file by the time it is deleted.
    WpObjTempFiles temp;
    // Pixels are turned into twips at the editor's resolution. At 96 dpi a pixel is 1440 / 96 = 15
    // twips, so a picture 400 pixels wide becomes 6000 twips before fitting.
    const int dpi = editor_->logicalDpiX();
    switch (PictureFileKindOf(fileName)) {
    case TPictureFileKind::Metafile: {
        const TMetafileReader &reader = MetafileReader();
        // The reader is a replaceable function that may not be set; metafiles then count as an
        // unsupported format.
        if (!reader) throw EWarning(kUnsupportedPictureFormat);
        const QImage picture = reader(fileName.toStdString());
        if (picture.isNull()) throw EWarning(kUnsupportedPictureFormat);
        const QString png = temp.New(".png");
        if (!picture.save(png, "PNG"))
            throw EWarning(WpObjTr("Impossibile scrivere il file \"%1\".").arg(QFileInfo(png).fileName()).toStdString());
        const int id = ter::TerInsertPictureFile(w, png.toStdString(), true, 0, true);
        if (id == 0) throw EWarning(kUnsupportedPictureFormat);
        return FitInsertedPicture(id, PictureTwipsOfPixels(picture.width(), dpi),
                                  PictureTwipsOfPixels(picture.height(), dpi));
    }
    case TPictureFileKind::Dwg:
    case TPictureFileKind::Drawing: {
        const TDrawingReader &reader = DrawingReader();
        if (!reader) throw EWarning(kUnsupportedPictureFormat);
        const TDrawingPicture picture = RenderDrawing(reader(fileName.toStdString()));
        const QString png = temp.New(".png");
        if (!picture.Image.save(png, "PNG"))
            throw EWarning(WpObjTr("Impossibile scrivere il file \"%1\".").arg(QFileInfo(png).fileName()).toStdString());
        const int id = ter::TerInsertPictureFile(w, png.toStdString(), true, 0, true);
        if (id == 0) return 0;
        // Inserted at its physical size, as the drawing was laid out.
        return FitInsertedPicture(id, picture.WidthTwips, picture.HeightTwips);
    }
    case TPictureFileKind::Picture: break;
    }
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EWarning(WpObjTr("Impossibile leggere il file \"%1\".").arg(QFileInfo(fileName).fileName()).toStdString());
    const QByteArray bytes = f.readAll();
    f.close();
    QString inserted = fileName;
    // A large bitmap, JPEG or PNG is offered to the resize dialog first.
    const framework::TGraphicClass kind = framework::GraphicClassFromStream(bytes);
    // The kind comes from the file's bytes, not from its extension, so a misnamed JPEG is still
    // offered for resizing.
    if (kind == framework::TGraphicClass::Bitmap || kind == framework::TGraphicClass::Jpeg ||
        kind == framework::TGraphicClass::Png) {
        QImage resampled;
        // The order matters: OfferResample fills lastResampled_, and only then is it copied. The
        // member is cleared next, so the window does not hold on to a large image.
        if (OfferResample(bytes, nullptr) == 1 && !(resampled = lastResampled_).isNull()) {
            lastResampled_ = QImage();
            inserted = temp.New(".png");
            if (!resampled.save(inserted, "PNG"))
                throw EWarning(WpObjTr("Impossibile scrivere il file \"%1\".").arg(QFileInfo(inserted).fileName()).toStdString());
        }
    }
    // Opens the file that will really be inserted, so after resampling the new pixel size counts.
    // The check comes before the insertion, so a picture of unknown size never reaches the
    // document.
    QImageReader reader(inserted);
    const QSize pixels = reader.size();
    if (!reader.canRead() || !pixels.isValid()) throw EWarning(kUnsupportedPictureFormat);
    const int id = ter::TerInsertPictureFile(w, inserted.toStdString(), true, 0, true);
    if (id == 0) throw EWarning(kUnsupportedPictureFormat);
    return FitInsertedPicture(id, PictureTwipsOfPixels(pixels.width(), dpi), PictureTwipsOfPixels(pixels.height(), dpi));
}

// Offers a large picture (the bytes of a file, or an acquired image) to the
// resize dialog: 1 when the user resampled it (the result in
// lastResampled_), 0 otherwise.
int TWordProcessorForm::OfferResample(const QByteArray &bytes, const QImage *image)
{
    // Clears any earlier result, so that a declined or failed offer cannot leave an old image
    // behind.
    lastResampled_ = QImage();
    wordprocessor::ui::TResampleImageForm dialog(this);
    double pw = 0, ph = 0;
    GetPrintableSizeCm(pw, ph);
    // The limit is the printable area of the page. A picture within the dialog's limits returns 0
    // below without any question to the user.
    dialog.SetMaxSize(pw, ph);
    if (image) dialog.LoadGraphic(*image);
    else dialog.LoadFromStream(bytes);
    if (!dialog.ExceedsLimits()) return 0;
    if (framework::ui::MessageDlg(WpObjTr(kResampleQuestion), framework::ui::TMsgDlgType::Confirmation,
                                  QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return 0;
    if (!dialog.Execute(1, true)) return 0;
    // Set only now, after the question and the dialog, so the user answers both with the normal
    // cursor.
    WpObjHourglass hourglass;
    const auto result = dialog.GetResult();
    if (!result) return 0;
    lastResampled_ = QImageFromBitmap(*result);
    return lastResampled_.isNull() ? 0 : 1;
}

// Scanner counterpart of InsertPictureFile: the image is pasted from memory without a file, and a
// failure gives 0 rather than a warning from here.
int TWordProcessorForm::InsertAcquiredImage(const QImage &image)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly() || image.isNull()) return 0;
    int id = 0;
    QImage pasted = image;
    if (OfferResample(QByteArray(), &image) == 1) {
        // Takes over the resampled image and empties the member. From here on pasted is the image
        // whose pixels set the size, so a resampled scan is measured by its new dimensions.
        pasted = lastResampled_;
        lastResampled_ = QImage();
    }
    {
        // The inner block ends the busy cursor right after the paste, before sizing and
        // notification.
        WpObjHourglass hourglass;
        id = ter::TerPastePicture(w, ter::CF_BITMAP, pasted, 0, 0, true);
    }
    if (id == 0) return 0;
    const int dpi = editor_->logicalDpiX();
    FitInsertedPicture(id, PictureTwipsOfPixels(pasted.width(), dpi), PictureTwipsOfPixels(pasted.height(), dpi));
    if (mergedTabs_[2] && HostRibbon()) PostTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[2]));
    return id;
}

void TWordProcessorForm::btnTwainClick()
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    // Each frame handed to the callback is inserted as a picture of its own. InsertAcquiredImage
    // checks editor and read-only state again, so the callback needs no test, and its returned id
    // is not needed here.
    TWPScanner::Run(this, [this](const QImage &frame) { InsertAcquiredImage(frame); });
}

} // namespace kelvo::wp

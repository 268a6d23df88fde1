/*
 * Builds and runs a rich text window: ribbon commands, the editing control, a status bar, zoom,
 * search, fields, tables and pictures. A command goes to the engine or to the model of the current
 * table or picture, and EditorNotify and UpdateRibbonState then read the state back into the
 * buttons. The engine window is opened late, by InitEditor, so handlers test GetEditorHandle
 * before they use it. Values the program writes into its own edits are bracketed by
 * BeginInternalChange and EndInternalChange, and the change handlers ignore what arrives inside
 * that bracket. The models currentTable_ and currentImage_ follow the cursor and decide which
 * extra ribbon context is active.
 */
#include "wordprocessor/ui/WordProcessorForm.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QStringDecoder>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "framework/qxFieldManager.h"
#include "framework/qxRibbonPickerColorRules.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxRibbonPickerColor.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "wordprocessor/ui/dlgWPNumbering.h"
#include "wordprocessor/ui/dlgWPParagraph.h"
#include "wordprocessor/ui/dlgWPSearch.h"
#include "lib/db/DataSet.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/WordProcessorRules.h"
#include "lib/ter/TerCodes.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WPTableGallery.h"
#include "framework/GraphicClass.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/ResampleImageQt.h"
#include "wordprocessor/WordProcessorPictures.h"
#include "wordprocessor/ui/WPScanner.h"
#include "wordprocessor/ui/dlgResampleImage.h"
#include "wordprocessor/ui/dlgWPCellOptions.h"
#include "wordprocessor/ui/dlgWPImage.h"
#include "wordprocessor/ui/dlgWPTable.h"

namespace kelvo::wp {

using framework::ui::TqxBarItem;
using framework::ui::TqxRibbonContext;
using framework::ui::TqxRibbonGroup;
using framework::ui::TqxRibbonTab;

namespace {

// The translation context is a fixed string shared with the table gallery; a text looked up under
// another context would come back untranslated.
QString WpTr(const char *text) { return QCoreApplication::translate("TWordProcessorForm", text); }

// An edit of the ribbon: the window keeps the edit itself (hidden) and
// every ribbon showing the item shows a copy that follows it both ways.
class TWpComboAction : public QWidgetAction {
public:
    // The master is only pointed at, not owned: it has to outlive the action. The width is applied
    // to each copy that createWidget makes.
    TWpComboAction(QComboBox *master, int width, QObject *parent)
        : QWidgetAction(parent), master_(master), width_(width) {}

protected:
    // Qt calls this once for each container that shows the action. A copy takes the entries the
    // master has at that moment; entries added to the master later do not reach copies already
    // made, while the text goes on being followed.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFixedWidth(width_);
        combo->setToolTip(master_->toolTip());
        for (int i = 0; i < master_->count(); ++i) combo->addItem(master_->itemText(i));
        combo->setEditText(master_->currentText());
        // From master to copy. The copy's signals are blocked so that a text written by the
        // program is not reported as a new choice, and naming the copy as context ends the
        // connection when a ribbon deletes it.
        QObject::connect(master_, &QComboBox::editTextChanged, combo, [combo](const QString &text) {
            const QSignalBlocker block(combo);
            combo->setEditText(text);
        });
        // From copy to master. Picking an entry and leaving the field can both end up here for one
        // choice; the comparison lets only the first through. setEditText does not emit activated,
        // which is the signal the window listens to, so it is emitted by hand. The window reads
        // the text and not the index, so the index passed along plays no part.
        auto commit = [combo, master = master_] {
            if (master->currentText() == combo->currentText()) return;
            master->setEditText(combo->currentText());
            emit master->activated(master->currentIndex());
        };
        QObject::connect(combo, &QComboBox::activated, master_, commit);
        QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, master_, commit);
        return combo;
    }

private:
    QComboBox *master_;
    int width_;
};

// The spin box counterpart of the combo action: one hidden master in the window, one visible copy
// for each ribbon showing the item, kept equal in both directions.
class TWpSpinAction : public QWidgetAction {
public:
    TWpSpinAction(QSpinBox *master, QObject *parent) : QWidgetAction(parent), master_(master) {}

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        auto *spin = new QSpinBox(parent);
        spin->setRange(master_->minimum(), master_->maximum());
        spin->setSuffix(master_->suffix());
        spin->setSingleStep(master_->singleStep());
        // Without keyboard tracking the value is reported when typing ends; otherwise entering 150
        // would pass on 1 and 15 on the way.
        spin->setKeyboardTracking(false);
        spin->setValue(master_->value());
        QObject::connect(master_, &QSpinBox::valueChanged, spin, [spin, master = master_](int value) {
            // The range is copied again with every value because InitEditor narrows the master's
            // range after copies may exist. It goes before setValue, which clamps to the range in
            // force. The blocker keeps the copy from sending the value back.
            const QSignalBlocker block(spin);
            spin->setRange(master->minimum(), master->maximum());
            spin->setValue(value);
        });
        // setValue with an unchanged value emits nothing, so the exchange between copy and master
        // comes to rest after one round.
        QObject::connect(spin, &QSpinBox::valueChanged, master_, [master = master_](int value) {
            master->setValue(value);
        });
        return spin;
    }

private:
    QSpinBox *master_;
};

// Runs a command, showing what it raised as the program does.
void WpGuarded(QWidget *window, const std::function<void()> &work)
{
    // Click handlers run inside Qt's event dispatch, which exceptions must not cross. Commands
    // that can throw, such as saving to a file that is in use, are therefore run through here and
    // end in a message over the given window.
    try {
        work();
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), window);
    }
}

// The engine writes Booleans as -1 and 0; true repaints.
constexpr bool kWpRepaint = true;

} // namespace

// --- creation -----------------------------------------------------------------------------

TWordProcessorForm *TWordProcessorForm::New(QWidget *owner)
{
    // Tested before anything is built. A caller has to be ready for a null window, in which case
    // the user has already seen the message.
    if (!ter::IsTerLibraryLoaded()) {
        framework::ui::MessageDlg(
            WpTr("Il modulo per la gestione dei file RTF non è stato trovato.\r\n"
                 "Per risolvere il problema reinstallare il programma."),
            framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, owner);
        return nullptr;
    }
    return framework::ui::TRibbonForm::Create<TWordProcessorForm>(owner);
}

// Creates the Qt side only; no engine window exists when it returns, so commands reached before
// InitEditor find a null handle and do nothing. The order of the blocks matters where one uses
// buttons made by another: the table and picture commands reuse paragraph buttons, and the context
// menu at the end uses btnImageLayout2, which those commands create.
TWordProcessorForm::TWordProcessorForm(QWidget *owner) : TRibbonForm(owner)
{
    FontColor = framework::clWindowText;
    FontBkgColor = framework::clNone;
    BackgroundColor = framework::clNone;
    BorderColor = framework::clWindowText;

    // The tag lands in the action's data. For a bound item it is the engine command that DoCommand
    // sends and that EnableByCommand and DownByCommand ask about. Unbound items use the same slot
    // for their own numbers, such as a border flag, a bullet kind or a zoom percentage, and so
    // must not be handed to those helpers.
    auto item = [this](const QString &caption, int tag, bool bound, bool checkable = false) {
        auto *b = new TqxBarItem(caption, this);
        b->setToolTip(caption);
        b->setData(tag);
        b->setCheckable(checkable);
        if (bound) b->SetOnClick([this, b] { DoCommand(b); });
        return b;
    };
    // Contexts and tabs.
    auto *ctxMain = Ribbon->AddContext(WpTr("WORD PROCESSOR"));
    ctxMain->Color = QColor(Qt::green);
    auto *ctxTable = Ribbon->AddContext(WpTr("STRUMENTI TABELLA"));
    ctxTable->Color = QColor(Qt::yellow);
    auto *ctxImage = Ribbon->AddContext(WpTr("STRUMENTI IMMAGINE"));
    ctxImage->Color = QColor(128, 0, 128);
    // Shown in the window's own ribbon while it has no host.
    ctxMain->SetVisible(true);
    RibbonHome = Ribbon->AddTab(WpTr("MODIFICA"), ctxMain);
    RibbonInsert = Ribbon->AddTab(WpTr("INSERISCI"), ctxMain);
    RibbonProjectTable = Ribbon->AddTab(WpTr("PROGETTAZIONE"), ctxTable);
    RibbonProjectImage = Ribbon->AddTab(WpTr("FORMATO"), ctxImage);

    // "File"
    btnLoad = item(WpTr("Carica"), 0, false);
    btnSave = item(WpTr("Salva"), 0, false);
    // Loading and saving go through WpGuarded because the file commands report their failures by
    // throwing.
    btnLoad->SetOnClick([this] { WpGuarded(this, [this] { btnLoadClick(); }); });
    btnSave->SetOnClick([this] { WpGuarded(this, [this] { btnSaveClick(); }); });
    btnUndo = item(WpTr("Annulla"), ter::ID_UNDO, true);
    btnRedo = item(WpTr("Ripeti"), ter::ID_REDO, true);
    btnUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    btnRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    TqxRibbonGroup *barFile = RibbonHome->AddGroup(WpTr("File"));
    barFile->AddSmallColumn({btnLoad, btnSave});
    barFile->AddSmallColumn({btnUndo, btnRedo});

    // "Appunti"
    btnPaste = item(WpTr("Incolla"), ter::ID_PASTE, true);
    btnCut = item(WpTr("Taglia"), ter::ID_CUT, true);
    btnCopy = item(WpTr("Copia"), ter::ID_COPY, true);
    TqxRibbonGroup *barClipboard = RibbonHome->AddGroup(WpTr("Appunti"));
    barClipboard->AddItem(btnPaste);
    barClipboard->AddSmallColumn({btnCut, btnCopy});

    // "Carattere"
    cbFontName = new QComboBox(this);
    cbFontName->hide();
    cbFontName->setEditable(true);
    cbFontName->setToolTip(WpTr("Tipo di carattere"));
    cbFontName->addItems(QFontDatabase::families());
    cbFontSize = new QComboBox(this);
    cbFontSize->hide();
    cbFontSize->setEditable(true);
    cbFontSize->setToolTip(WpTr("Dimensione carattere"));
    for (int size : kFontSizeList) cbFontSize->addItem(QString::number(size));
    // The activated signal marks a finished choice. Listening to text changes instead would send
    // each typed letter to the engine, and also the texts UpdateCharacterCommands writes when the
    // cursor moves.
    connect(cbFontName, &QComboBox::activated, this, [this] { FontNameChanged(cbFontName->currentText()); });
    connect(cbFontSize, &QComboBox::activated, this, [this] { FontSizeChanged(cbFontSize->currentText()); });
    auto *fontNameAction = new TWpComboAction(cbFontName, 150, this);
    auto *fontSizeAction = new TWpComboAction(cbFontSize, 52, this);
    btnFontSizeUp = item(WpTr("Aumenta carattere"), 0, false);
    btnFontSizeDown = item(WpTr("Riduci carattere"), 0, false);
    btnFontSizeUp->SetOnClick([this] { FontSizeStep(true); });
    btnFontSizeDown->SetOnClick([this] { FontSizeStep(false); });
    btnDeleteFormat = item(WpTr("Cancella formattazione"), ter::ID_CLEAR_FORMAT, true);
    btnBold = item(WpTr("Grassetto"), ter::ID_BOLD, true, true);
    btnItalic = item(WpTr("Corsivo"), ter::ID_ITALIC, true, true);
    btnUnderline = item(WpTr("Sottolineato"), ter::ID_UNDERLINE, true, true);
    btnStrikeout = item(WpTr("Barrato"), ter::ID_STRIKE, true, true);
    btnSupscr = item(WpTr("Apice"), ter::ID_SUPERSCRIPT, true, true);
    btnSubscr = item(WpTr("Pedice"), ter::ID_SUBSCRIPT, true, true);
    btnBold->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    btnItalic->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    btnUnderline->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    cbFontColor = item(WpTr("Colore carattere"), 0, false);
    cbFontBkgColor = item(WpTr("Colore evidenziazione testo"), 0, false);
    // The colour is read when the button is clicked, not when it is built, so the button repeats
    // the last colour picked from its menu.
    cbFontColor->SetOnClick([this] { FontColorClick(FontColor); });
    cbFontBkgColor->SetOnClick([this] { FontBkColorClick(FontBkgColor); });
    FontColorPopup = ColourDropDown(cbFontColor, true, true, [this] { return FontColor; },
                                    [this](framework::TColor c) { FontColorClick(c); });
    FontBkgColorPopup = ColourDropDown(cbFontBkgColor, false, false, [this] { return FontBkgColor; },
                                       [this](framework::TColor c) { FontBkColorClick(c); });
    TqxRibbonGroup *barCharacter = RibbonHome->AddGroup(WpTr("Carattere"));
    barCharacter->AddSmallColumn({fontNameAction, btnBold, btnItalic});
    barCharacter->AddSmallColumn({fontSizeAction, btnUnderline, btnStrikeout});
    barCharacter->AddSmallColumn({btnFontSizeUp, btnSupscr, btnSubscr});
    barCharacter->AddSmallColumn({btnFontSizeDown, btnDeleteFormat});
    barCharacter->AddSmallColumn({cbFontColor, cbFontBkgColor});

    // "Paragrafo"
    btnBullet = item(WpTr("Elenchi puntati"), ter::ID_BULLET, true, true);
    btnNumbering = item(WpTr("Elenchi numerati"), ter::ID_NUMBERING, true, true);
    btnRightIdent = item(WpTr("Aumenta rientro"), ter::ID_INDENT, true);
    btnLeftIdent = item(WpTr("Riduci rientro"), ter::ID_UNINDENT, true);
    btnLeftAlign = item(WpTr("Allinea testo a sinistra"), ter::ID_LEFT, true, true);
    btnRightAlign = item(WpTr("Allinea il testo a destra"), ter::ID_RIGHT, true, true);
    btnCenterAlign = item(WpTr("Allinea testo al centro"), ter::ID_CENTER, true, true);
    btnJustifyAlign = item(WpTr("Giustifica"), ter::ID_JUSTIFY, true, true);
    btnShowMarker = item(WpTr("Mostra tutto"), ter::ID_SHOW_HIDDEN, true, true);
    btnIncListLevel = item(WpTr("Incremento livello elenco"), ter::ID_LIST_LEVEL_UP, true);
    btnDecListLevel = item(WpTr("Decrementa livello elenco"), ter::ID_LIST_LEVEL_DOWN, true);
    btnEditList = item(WpTr("Definisci formato elenco"), 0, false);
    // The test is repeated at click time since the text may have become read-only after the button
    // was made. The dialog works on the editor directly, and the ribbon is refreshed only when it
    // was confirmed.
    btnEditList->SetOnClick([this] {
        if (!GetEditorHandle() || IsReadOnly()) return;
        TWPNumberingForm dialog(this);
        if (dialog.Execute(editor_)) UpdateRibbonState(rgUndo | rgParagraph);
    });
    btnLineSpacing = item(WpTr("Interlinea"), 0, false);
    btnSpaceBefore = item(WpTr("Rimuovi spazio prima del paragrafo"), 0, false);
    btnSpaceAfter = item(WpTr("Rimuovi spazio dopo il paragrafo"), 0, false);
    btnSpaceBefore->SetOnClick([this] { SpaceClick(btnSpaceBefore); });
    btnSpaceAfter->SetOnClick([this] { SpaceClick(btnSpaceAfter); });
    cbBackgroundColor = item(WpTr("Sfondo"), 0, false);
    cbBackgroundColor->SetOnClick([this] { BackgroundColorClick(BackgroundColor); });
    BackgroundColorPopup = ColourDropDown(cbBackgroundColor, true, false, [this] { return BackgroundColor; },
                                          [this](framework::TColor c) { BackgroundColorClick(c); });
    btnLeftAlign->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    btnRightAlign->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    btnJustifyAlign->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    btnShowMarker->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    LineSpacingPopupMenu = new QMenu(this);
    const TLineSpacingEntry *entries = LineSpacingEntries();
    for (int i = 0; i < kLineSpacingEntryCount; ++i) {
        // Each entry carries the tag from the table, and the click reads it back from the action.
        // UpdateParagraphCommands compares the same tag with the spacing of the selection to set
        // the check mark, so the tags have to stay unique.
        TqxBarItem *e = item(entries[i].Caption, entries[i].Tag, false, true);
        e->setToolTip(QString());
        e->SetOnClick([this, e] { LineSpacingItemClick(e->data().toInt()); });
        LineSpacingItems << e;
        LineSpacingPopupMenu->addAction(e);
    }
    btnLineSpacingOption = item(WpTr("Opzioni interlinea..."), 0, false);
    btnLineSpacingOption->SetOnClick([this] { ParagraphDialog(true); });
    btnParagrafo = item(WpTr("Paragrafo..."), 0, false);
    btnParagrafo->SetOnClick([this] { ParagraphDialog(false); });
    LineSpacingPopupMenu->addAction(btnLineSpacingOption);
    LineSpacingPopupMenu->addSeparator();
    LineSpacingPopupMenu->addAction(btnSpaceBefore);
    LineSpacingPopupMenu->addAction(btnSpaceAfter);
    btnLineSpacing->setMenu(LineSpacingPopupMenu);
    btnLineSpacing->SetOnClick([this] { LineSpacingPopupMenu->popup(QCursor::pos()); });

    ListPopupMenu = new QMenu(this);
    // The numbering gallery has no items of its own: windows derived from
    // this one fill it.
    rgiNumbering = ListPopupMenu->addSection(WpTr("Raccolta elenchi numerati"));
    rgiNumbering->setObjectName(QStringLiteral("rgiNumbering"));
    rgiBullets = ListPopupMenu->addSection(WpTr("Raccolta punti elenco"));
    rgiBullets->setObjectName(QStringLiteral("rgiBullets"));
    // The gallery shows each bullet as it looks, not by its name.
    static const struct {
        const char *name;
        const char *glyph;
        int kind;
    } bullets[] = {{"Round", "\u25CF", 0},    {"Square", "\u25A0", 2},   {"HollowSquare", "\u25A1", 3},
                   {"Check", "\u2713", 6},    {"Diamonds", "\u25C6", 1}, {"4Diamonds", "\u2756", 4},
                   {"Arrow", "\u27A2", 5}};
    // The order of the array is the order in the menu and is independent of the kinds, which run
    // 0, 2, 3, 6, 1, 4, 5. An entry can move without changing which bullet it applies, because the
    // kind travels in the action's data to BulletItemClick.
    for (const auto &b : bullets) {
        TqxBarItem *e = item(QString::fromUtf8(b.glyph), b.kind, false);
        e->setObjectName(QString::fromLatin1(b.name));
        e->setToolTip(QString());
        e->SetOnClick([this, e] { BulletItemClick(e->data().toInt()); });
        BulletItems << e;
        ListPopupMenu->addAction(e);
    }
    ListPopupMenu->addAction(btnEditList);
    // The bullet and numbering buttons share the entries; each menu shows its own.
    NumberingPopupMenu = new QMenu(this);
    // addActions shares the action objects and makes no copies. An entry added to one menu after
    // this line does not appear in the other.
    NumberingPopupMenu->addActions(ListPopupMenu->actions());
    btnBullet->setMenu(ListPopupMenu);
    btnNumbering->setMenu(NumberingPopupMenu);
    // Visibility belongs to the shared actions, so what one menu hides is hidden in the other as
    // well. It has to be set again each time either menu opens.
    connect(ListPopupMenu, &QMenu::aboutToShow, this, [this] { PrepareListMenu(false); });
    connect(NumberingPopupMenu, &QMenu::aboutToShow, this, [this] { PrepareListMenu(true); });

    // The tags of the four side buttons are border flags. WriteBorders joins the tags of the
    // checked ones, so with top and left checked it gets kBorderTop | kBorderLeft.
    btnBorderBottom = item(WpTr("Bordo inferiore"), int(kBorderBottom), false, true);
    btnBorderTop = item(WpTr("Bordo superiore"), int(kBorderTop), false, true);
    btnBorderLeft = item(WpTr("Bordo sinistro"), int(kBorderLeft), false, true);
    btnBorderRight = item(WpTr("Bordo destro"), int(kBorderRight), false, true);
    btnBorderNone = item(WpTr("Nessun bordo"), 0, false);
    btnBorderAll = item(WpTr("Tutti i bordi"), int(kBorderAll), false);
    btnBorderColor = item(WpTr("Colore bordo"), 0, false);
    BorderColorPopup = ColourDropDown(btnBorderColor, true, true, [this] { return BorderColor; },
                                      [this](framework::TColor c) {
                                          // Stored first, because BorderClick takes the colour
                                          // from the member when it calls BorderColorClick.
                                          BorderColor = c;
                                          BorderClick(btnBorderColor);
                                      });
    // The button on the ribbon stands for the border chosen last: BorderClick copies text, tool
    // tip and tag of the chosen entry into it. It starts with tag 0, no border.
    cbBorders = item(WpTr("Nessun bordo"), 0, false, true);
    BorderPopupMenu = new QMenu(this);
    for (TqxBarItem *b : {btnBorderBottom, btnBorderTop, btnBorderLeft, btnBorderRight}) {
        b->SetOnClick([this, b] { BorderClick(b); });
        BorderPopupMenu->addAction(b);
    }
    BorderPopupMenu->addSeparator();
    for (TqxBarItem *b : {btnBorderNone, btnBorderAll, btnBorderColor, cbBorders}) {
        b->SetOnClick([this, b] { BorderClick(b); });
        // cbBorders needs the same click handler but owns this menu, so it is left out of the
        // entries.
        if (b != cbBorders) BorderPopupMenu->addAction(b);
    }
    cbBorders->setMenu(BorderPopupMenu);

    TqxRibbonGroup *barParagraph = RibbonHome->AddGroup(WpTr("Paragrafo"));
    barParagraph->AddSmallColumn({btnBullet, btnLeftAlign, btnLineSpacing});
    barParagraph->AddSmallColumn({btnNumbering, btnCenterAlign, cbBackgroundColor});
    barParagraph->AddSmallColumn({btnLeftIdent, btnRightAlign, cbBorders});
    barParagraph->AddSmallColumn({btnRightIdent, btnJustifyAlign, btnShowMarker});
    barParagraph->AddSmallColumn({btnDecListLevel, btnIncListLevel, btnParagrafo});

    // "Modifica" (editable and read-only), "Zoom"
    btnFind = item(WpTr("Trova"), 0, false);
    btnReplace = item(WpTr("Sostituisci"), 0, false);
    btnGo = item(WpTr("Vai..."), 0, false);
    auto *searchPopup = new QMenu(this);
    auto *btnSearchItem = item(WpTr("Trova..."), 0, false);
    btnSearchItem->SetOnClick([this] { btnSearchClick(0); });
    searchPopup->addAction(btnSearchItem);
    searchPopup->addAction(btnGo);
    btnFind->setMenu(searchPopup);
    btnFind->SetOnClick([this] { btnSearchClick(0); });
    btnReplace->SetOnClick([this] { btnSearchClick(1); });
    btnGo->SetOnClick([this] { btnSearchClick(2); });
    btnSelectAll = item(WpTr("Seleziona tutto"), ter::ID_SELECT_ALL, true);
    btnSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    TqxRibbonGroup *barChanging = RibbonHome->AddGroup(WpTr("Modifica"));
    barChanging->AddSmallColumn({btnFind, btnReplace, btnSelectAll});
    btnFindRO = item(WpTr("Trova"), 0, false);
    // Both find buttons open the same menu object; a change to its entries shows under each of
    // them.
    btnFindRO->setMenu(searchPopup);
    btnFindRO->SetOnClick([this] { btnSearchClick(0); });
    btnSelectAllRO = item(WpTr("Seleziona tutto"), ter::ID_SELECT_ALL, true);
    btnCopyRO = item(WpTr("Copia"), ter::ID_COPY, true);
    TqxRibbonGroup *barReadOnly = RibbonHome->AddGroup(WpTr("Modifica"));
    barReadOnly->setObjectName("BarReadOnly");
    // This group and the one for editing have the same caption. The tag is what tells them apart
    // when UpdateReadOnlyLayout decides which groups to show, also in the host's copies.
    barReadOnly->Tag = kReadOnlyBarTag;
    barReadOnly->AddSmallColumn({btnFindRO, btnSelectAllRO, btnCopyRO});

    edZoom = new QSpinBox(this);
    edZoom->hide();
    edZoom->setSuffix("%");
    edZoom->setKeyboardTracking(false);
    // A wide range for the time before the engine window exists; InitEditor sets the real limits.
    // Range and value are set before valueChanged is connected further down, so they start no zoom
    // timer.
    edZoom->setRange(0, 100000);
    edZoom->setValue(100);
    auto *zoomEditAction = new TWpSpinAction(edZoom, this);
    // The three percentages are their own tags. Page width and whole page have tag 0 and are
    // recognised in ZoomEntryClick by the button itself.
    btnZoom200 = item("200%", 200, false);
    btnZoom100 = item("100%", 100, false);
    btnZoom75 = item("75%", 75, false);
    btnZoomWidth = item(WpTr("Larghezza pagina"), 0, false, true);
    btnZoomPage = item(WpTr("Pagina intera"), 0, false, true);
    ZoomMenu = new QMenu(this);
    for (TqxBarItem *b : {btnZoom200, btnZoom100, btnZoom75, btnZoomWidth, btnZoomPage}) {
        b->SetOnClick([this, b] { ZoomEntryClick(b); });
        ZoomMenu->addAction(b);
    }
    btnZoom = item(WpTr("Zoom"), 0, false);
    btnZoom->setMenu(ZoomMenu);
    btnZoom->SetOnClick([this] { ZoomMenu->popup(QCursor::pos()); });
    TqxRibbonGroup *barZoom = RibbonHome->AddGroup(WpTr("Zoom"));
    barZoom->setObjectName("BarZoom");
    barZoom->Tag = kZoomBarTag;
    barZoom->AddItem(btnZoom);
    barZoom->AddSmallColumn({zoomEditAction});

    // "INSERISCI"
    btnInsertPageBreak = item(WpTr("Interruzione di pagina"), ter::ID_PAGE_BREAK, true);
    TqxRibbonGroup *barPage = RibbonInsert->AddGroup(WpTr("Pagine"));
    barPage->AddItem(btnInsertPageBreak);
    btnInsertRtf = item(WpTr("Documento"), 0, false);
    btnInsertRtf->setToolTip(WpTr("Inserisci documento da file"));
    btnInsertRtf->SetOnClick([this] { WpGuarded(this, [this] { btnInsertRtfClick(); }); });
    barPage->AddItem(btnInsertRtf);
    btnShowGridLines = item(WpTr("Visualizza griglia"), ter::ID_SHOW_GRID, true, true);
    btnShowGridLines->setChecked(true);
    // Has to come after btnShowGridLines, the alignment buttons, cbBorders and cbBackgroundColor
    // exist, since it places these same objects in its own groups; a null pointer would go into
    // the ribbon otherwise.
    CreateTableAndPictureCommands();

    // "Campi": hidden until a field manager brings fields to offer.
    FieldMenu = new QMenu(this);
    btnAddFields = item(WpTr("Inserisci campo"), 0, false);
    btnAddFields->setMenu(FieldMenu);
    btnAddFields->SetOnClick([this] { FieldMenu->popup(QCursor::pos()); });
    btnPreviewFields = item(WpTr("Anteprima risultati"), 0, false, true);
    // Checked while still hidden: when UpdateFieldCommands makes the button visible, it runs the
    // click handler, which passes on whatever state the button has at that moment.
    btnPreviewFields->setChecked(true);
    btnPreviewFields->setVisible(false);
    btnPreviewFields->SetOnClick([this] { WpGuarded(this, [this] { btnPreviewFieldsClick(); }); });
    BarCampi = RibbonInsert->AddGroup(QString());
    BarCampi->setObjectName("BarCampi");
    BarCampi->setToolTip(WpTr("Campi"));
    // UpdateFieldCommands looks for this tag to find the host's copy of the group, whose
    // visibility does not follow by itself.
    BarCampi->Tag = kFieldsBarTag;
    BarCampi->AddItem(btnAddFields);
    BarCampi->AddItem(btnPreviewFields);
    BarCampi->setVisible(false);

    // Every command is also a shortcut of the window.
    for (QAction *a : findChildren<QAction *>())
        if (!a->shortcut().isEmpty()) {
            // With this context a shortcut works only while the focus is inside this window, so
            // two editors in one host do not compete for Ctrl+B. The loop sees only actions that
            // exist by now; one created later with a shortcut has to be added to the window
            // separately.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
    // Off until the engine can be asked: UpdateRibbonState does nothing without a handle, so these
    // buttons would otherwise look usable in an empty window.
    for (TqxBarItem *b : {btnCopy, btnCut, btnPaste, btnUndo, btnRedo}) b->setEnabled(false);

    // The control and the status bar below it.
    editor_ = new TTESpellEditControlEx(Client);
    editor_->setObjectName("Editor");
    editor_->setFrameShape(QFrame::NoFrame);
    // The control's own menu is switched off because the window opens ContextPopup instead; the
    // mouse handler below tests this same setting, so the two menus cannot both appear.
    editor_->SetDefaultPopupMenu(false);
    StatusBar = new framework::ui::TqxSkinStatusBar(Client);
    StatusBar->setFont(QFont("Tahoma"));
    // Panels are addressed by position elsewhere: 0 page, 1 line, 2 column, 4 zoom percentage, 5
    // the slider. A panel inserted between them would shift the texts written by EditorNotify and
    // EditorZoomChanged.
    StatusBar->AddPanel(QString(), 96);
    StatusBar->AddPanel(QString(), 80);
    StatusBar->AddPanel(QString(), 80);
    StatusBar->AddPanel(QString(), 100);
    StatusBar->AddPanel(QString(), 40);
    framework::ui::TqxStatusPanel *zoomPanel = StatusBar->AddPanel(QString(), 160);
    tbZoom = new QSlider(Qt::Horizontal);
    tbZoom->setObjectName("tbZoom");
    tbZoom->setRange(kMinZoom, kMaxZoom);
    tbZoom->setValue(100);
    zoomPanel->SetToolbar(tbZoom);
    StatusBar->Panel(0)->installEventFilter(this);
    auto *box = new QVBoxLayout(Client);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(editor_, 1);
    box->addWidget(StatusBar);

    ZoomTimer = new QTimer(this);
    // Each zoom change restarts this short single-shot timer. While the slider is dragged quickly,
    // only the value at which it pauses is applied, so the pages are not laid out for every step.
    ZoomTimer->setInterval(25);
    ZoomTimer->setSingleShot(true);
    connect(ZoomTimer, &QTimer::timeout, this, [this] {
        ZoomTimer->stop();
        SetZoomPercent(zoomTag_);
    });
    // The zoom runs in a circle that has to be cut once: slider or spin box, StartZoomTimer,
    // SetZoomPercent, zoomChanged, EditorZoomChanged, and back to the slider and spin box.
    // EditorZoomChanged writes them inside an internal change, for which StartZoomTimer does not
    // start the timer.
    connect(tbZoom, &QSlider::valueChanged, this, [this](int v) { StartZoomTimer(v); });
    connect(edZoom, &QSpinBox::valueChanged, this, [this](int v) { StartZoomTimer(v); });
    connect(editor_, &TTESpellEditControlEx::zoomChanged, this, [this] { EditorZoomChanged(); });

    // F3 belongs to the window with the focus: a document may hold several
    // text pages (the search dialog has its own).
    auto *f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    f3->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f3, &QShortcut::activated, this, [this] { FindAgain(); });

    editor_->SetReadOnlyColor(TCustomTESpellEditControl::DefaultReadOnlyColor());
    // The filter catches the focus moving into and out of the editor, which shows and hides the
    // ribbon contexts and calls OnEnter and OnExit.
    editor_->installEventFilter(this);
    // OnModifiedChange hears of both directions, set and cleared. OnChange is called only when the
    // text is modified, so clearing the flag after a load does not look like an edit to the owner.
    connect(editor_, &TCustomTESpellEditControl::modifiedChanged, this, [this] {
        if (OnModifiedChange) OnModifiedChange(editor_);
        if (editor_->Modified() && OnChange) OnChange();
    });
    // The right button opens the window's own menu (the control shows none).
    ContextPopup = new QMenu(this);
    ContextPopup->addActions({btnCopy, btnCut, btnPaste});
    ContextPopup->addSeparator();
    ContextPopup->addActions({btnParagrafo, btnBullet, btnNumbering, btnImageLayout2});
    // Opens on the release of the right button. The press has already gone through EditorNotify,
    // which looks up the picture at the cursor, so currentImage_ is up to date when the menu is
    // arranged.
    connect(editor_, &TCustomTESpellEditControl::editorMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint at) {
                if (button != Qt::RightButton || editor_->DefaultPopupMenu()) return;
                // On a picture the menu offers its size and position instead of the paragraph.
                const bool onPicture = currentImage_ != nullptr;
                btnImageLayout2->setVisible(onPicture);
                btnParagrafo->setVisible(!onPicture);
                ContextPopup->popup(editor_->viewport()->mapToGlobal(at));
                // The links of the ribbon stay visible.
                btnParagrafo->setVisible(true);
            });
    // The one way by which the engine's own activity, such as keys and mouse clicks, reaches the
    // status bar, the models and the ribbon.
    connect(editor_, &TCustomTESpellEditControl::actionDone, this,
            [this](int kind, int value) { EditorNotify(kind, value); });
}

TWordProcessorForm::~TWordProcessorForm()
{
    // Set before anything else: with it SetFieldManager calls no hooks, RebuildFieldMenu returns
    // at once and UpdateRibbonState leaves the ribbon alone while the object is being taken apart.
    destroying_ = true;
    SetFieldManager(nullptr);
    // The models were made with editor_, so they are released while it still exists.
    currentTable_.reset();
    currentImage_.reset();
    delete searchForm_;
    // Removing the filter and the connections keeps focus changes and signals from the dying
    // editor from calling back into this object.
    editor_->removeEventFilter(this);
    disconnect(editor_, nullptr, this, nullptr);
    // The base's destructor would no longer reach this class's overrides.
    HideContexts();
    // Undone in this destructor for the same reason as the contexts above: virtual calls made
    // later, from the base destructor, would run the base versions.
    UnmergeStatusBar();
    UnmergeRibbon();
}

// Opens the engine window the first time it is needed. The loading and saving methods that need
// the engine call it themselves, so a caller need not; any later call returns at once. The flag is
// set before the work starts, so a call that comes back here in the middle of it does not open a
// second window.
void TWordProcessorForm::InitEditor()
{
    if (initialized_) return;
    initialized_ = true;
    editor_->BeginInternalChange();
    editor_->OpenTerWindow();
    // Narrowing the range may change the value and emit valueChanged; inside the internal change
    // this does not start the zoom timer.
    edZoom->setRange(kMinZoom, kMaxZoom);
    SyncColorScheme();
    ResetDefaultFormat();
    editor_->EndInternalChange();
    // The first refresh with a real handle: it fills the status panels and sets the buttons that
    // the constructor left disabled. It stands after the bracket is closed.
    EditorNotify(ter::TER_KIND_COMMAND, 0);
}

// The test used throughout for whether the engine can be called; the result is null as long as no
// engine window is open.
ter::HTerWnd TWordProcessorForm::GetEditorHandle() const { return editor_->TerWindow(); }

// This class installs the filter on the editor and on the page panel, here and in a host, so an
// object that is not the editor is taken for a page panel without a further test. An object added
// to the filter later would open the go-to page on a left click too. The event is always passed on
// to the base and never swallowed here.
bool TWordProcessorForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_) {
        if (event->type() == QEvent::FocusIn) {
            ShowContexts();
            if (OnEnter) OnEnter();
        } else if (event->type() == QEvent::FocusOut) {
            HideContextsIfUnfocused();
            if (OnExit) OnExit();
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // The page panel, here or where it was merged: "Vai...".
        btnGo->trigger();
    }
    return TRibbonForm::eventFilter(watched, event);
}

// --- loading and saving ---------------------------------------------------------------------

void TWordProcessorForm::ResetDefaultFormat()
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w) return;
    editor_->BeginInternalChange();
    // The two edits and the engine's default font are given the same values, so the ribbon shows
    // the format in which new text will appear. Changing one means changing the other.
    cbFontName->setEditText("Calibri");
    cbFontSize->setEditText("10");
    FontColor = framework::clWindowText;
    editor_->EndInternalChange();
    ter::SetTerDefaultFont(w, "Calibri", 10, 0, 0, kWpRepaint);
    SetDefaultMargins();
}

void TWordProcessorForm::SetDefaultMargins()
{
    // A read-only text keeps the margins it has. ResetDefaultFormat calls this as well, so the
    // same rule holds there.
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly()) return;
    // A twip is 1/1440 inch and an inch is 2.54 cm: 2 cm gives 1133.86, rounded to 1134, and 2.5
    // cm gives 1417. Rounding rather than cutting keeps the error within half a twip.
    auto twips = [](double cm) { return int(std::lround(cm * 1440.0 / 2.54)); };
    ter::TerSetMargin(w, twips(2), twips(2), twips(2.5), twips(2), kWpRepaint);
}

// Accepts RTF, HTML or plain text and brings all three to one load call. The default format is set
// before the load for anything that is not RTF, so the text is read in it; the closing steps
// shared with LoadFromFile are in DocumentLoaded.
void TWordProcessorForm::LoadBytes(const std::string &bytes)
{
    InitEditor();
    std::string text = bytes;
    // Leading blanks are skipped for the test only; the text itself is loaded with them. A memo
    // with a line break before "{\rtf1" still counts as RTF. Empty or blank text finds no first
    // character and so is treated as plain text.
    size_t first = text.find_first_not_of(" \t\r\n");
    const bool rtf = first != std::string::npos && text.compare(first, 5, "{\\rtf") == 0;
    if (!rtf && Qt::mightBeRichText(QString::fromStdString(text))) {
        // HTML of an earlier build: its text, paragraph by paragraph.
        QTextDocument html;
        html.setHtml(QString::fromStdString(text));
        text = html.toPlainText().replace(QChar::ParagraphSeparator, '\n').toStdString();
    }
    // A text that is not RTF is read in the window's default format.
    if (!rtf) ResetDefaultFormat();
    // Used up to twice: with the text, and if that is refused, with the original bytes behind a
    // NUL. Each attempt has its own bracket, so change handlers do not take the load for typing.
    auto load = [this](const std::string &b) {
        QBuffer buffer;
        // The control reads nothing from an empty stream: an empty text is one empty paragraph.
        buffer.setData(b.empty() ? QByteArray("\n") : QByteArray::fromStdString(b));
        editor_->BeginInternalChange();
        const bool ok = editor_->LoadFromStream(buffer);
        editor_->EndInternalChange();
        return ok;
    };
    // An RTF memo the reader refuses is shown as the text it stores rather
    // than as an empty page (a leading NUL makes the control take it as text).
    if (!load(text)) load(std::string(1, '\0') + bytes);
    // ResetDefaultFormat set the margins before the load; they are set once more on the document
    // that was just read. An RTF text is left as it came.
    if (!rtf) SetDefaultMargins();
    DocumentLoaded();
}

// The common end of every load. It leaves the table and picture contexts, goes to the start,
// clears the modified flag and lets an existing search dialog start again from the cursor. The
// notification comes after the flag is cleared, so the refresh sees the document as unmodified.
void TWordProcessorForm::DocumentLoaded()
{
    SetActiveContext(0);
    if (GetEditorHandle()) ter::TerPosPage(GetEditorHandle(), 0);
    editor_->ResetModified(false);
    if (searchForm_) searchForm_->ResetAtCursor();
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    // A loaded document shows the fields' names first.
    if (GetFieldManager()) {
        // The handler takes the wanted state from the button, so the button is set first and the
        // handler called after it.
        btnPreviewFields->setChecked(false);
        btnPreviewFieldsClick();
    }
}

// A null field loads like an empty text: LoadBytes turns it into one empty paragraph in the
// default format, and nothing of the previous record stays visible.
void TWordProcessorForm::LoadFromField(const db::TField &field)
{
    const Variant v = field.Value();
    LoadBytes(v.IsNullOrEmpty() ? std::string() : v.AsString());
}

// Writes the document into the field. If the data set is already being edited, the record belongs
// to the caller, who posts or cancels it. Otherwise an edit is opened here and posted here. The
// editor's modified flag is not touched.
void TWordProcessorForm::SaveToField(db::TField &field)
{
    InitEditor();
    db::TDataSet &ds = field.DataSet();
    const db::TDataSetState state = ds.State();
    const bool started = state != db::dsEdit && state != db::dsInsert && state != db::dsSetKey;
    if (started) ds.Edit();
    try {
        field.SetValue(Variant(ter::ReadTerBuffer(GetEditorHandle())));
        if (started) ds.Post();
    } catch (...) {
        // Only an edit opened here is cancelled; an edit of the caller keeps its other changes.
        // The exception goes on in both cases.
        if (started) ds.Cancel();
        throw;
    }
}

bool TWordProcessorForm::LoadFromStream(QIODevice &stream)
{
    if (!stream.isOpen()) stream.open(QIODevice::ReadOnly);
    // The whole stream is read whatever its position was, and a stream opened here is left open
    // for the caller to close.
    stream.seek(0);
    LoadBytes(stream.readAll().toStdString());
    return true;
}

bool TWordProcessorForm::SaveToStream(QIODevice &stream)
{
    InitEditor();
    const bool ok = editor_->SaveToStream(stream);
    ResetModified();
    return ok;
}

// Uses the editor's own file reader and not LoadBytes, so neither the HTML conversion nor the
// default format and margins for plain text apply on this way.
bool TWordProcessorForm::LoadFromFile(const QString &fileName)
{
    InitEditor();
    editor_->BeginInternalChange();
    const bool ok = editor_->LoadFromFile(fileName);
    editor_->EndInternalChange();
    DocumentLoaded();
    return ok;
}

// The two brackets are closed in reverse order on the normal path and when the save throws. If one
// stayed open, InInternalChange would go on answering yes and the font, size and zoom edits would
// stop reacting to the user. The modified flag is left as it is.
bool TWordProcessorForm::SaveToFile(const QString &fileName)
{
    InitEditor();
    editor_->BeginInternalChange();
    editor_->BeginUpdate();
    bool ok = false;
    try {
        ok = editor_->SaveToFile(fileName, true);
    } catch (...) {
        editor_->EndUpdate(true);
        editor_->EndInternalChange();
        throw;
    }
    editor_->EndUpdate(true);
    editor_->EndInternalChange();
    return ok;
}

QString TWordProcessorForm::PlainText() const
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w) return {};
    int size = 0;
    // The output format is a setting of the engine window, not of this call. It has to be back at
    // RTF before SaveToField reads the buffer, or plain text would be stored in place of the
    // document.
    ter::TerSetOutputFormat(w, ter::SAVE_TEXT);
    std::string text = ter::GetTerBuffer(w, size);
    ter::TerSetOutputFormat(w, ter::SAVE_RTF);
    QString plain = QString::fromStdString(text);
    // Two steps so that mixed line ends come out alike: "a\r\nb\nc" first becomes "a\nb\nc" and
    // then "a\r\nb\r\nc". Replacing the line feeds directly would double the carriage return that
    // is already there.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\n', QStringLiteral("\r\n"));
    return plain;
}

// False before the engine window exists, since nothing can have been typed yet.
bool TWordProcessorForm::IsModified() const { return GetEditorHandle() && editor_->Modified(); }

void TWordProcessorForm::ResetModified() { editor_->ResetModified(false); }

// The editor's flag is changed first because both following steps ask IsReadOnly: the layout to
// choose the groups, the notification to drop or rebuild the table and picture models. An
// unchanged value returns early and leaves the ribbon untouched.
void TWordProcessorForm::SetReadOnly(bool readOnly)
{
    if (readOnly == IsReadOnly()) return;
    editor_->SetReadOnly(readOnly);
    UpdateReadOnlyLayout();
    // The models exist only while the text can be changed.
    EditorNotify(ter::TER_KIND_COMMAND, 0);
}

bool TWordProcessorForm::IsReadOnly() const { return editor_->ReadOnly(); }

// Goes through a load, so it also restores the default format and margins and clears the modified
// flag, not only the text.
void TWordProcessorForm::ClearText() { LoadBytes(std::string()); }

void TWordProcessorForm::SetEditorVisible(bool value)
{
    // isVisibleTo tells whether the editor would be seen once its window is shown. isVisible would
    // answer false in a hidden window and report a change where there is none.
    const bool changed = editor_->isVisibleTo(this) != value;
    editor_->setVisible(value);
    // The search dialog is a window of its own and would stay on the screen over a hidden editor.
    // It is hidden only when it is attached to this editor.
    if ((!value || !isVisible()) && searchForm_ && searchForm_->Control() == editor_) searchForm_->hide();
    // IsContextVisible answers no while the editor is hidden, so the contexts have to be evaluated
    // again.
    if (changed) ShowContexts();
}

// --- ribbon -------------------------------------------------------------------------------

void TWordProcessorForm::MergeRibbon()
{
    // The base creates the host's tabs; only afterwards can they be found by caption. Their places
    // in mergedTabs_ are the numbers used by activeContext_: 0 the edit tab, 1 the table tab, 2
    // the picture tab. IsContextVisible indexes the array with that number.
    TRibbonForm::MergeRibbon();
    mergedTabs_[0] = FindMergedTab(RibbonHome->Caption());
    mergedTabs_[1] = FindMergedTab(RibbonProjectTable->Caption());
    mergedTabs_[2] = FindMergedTab(RibbonProjectImage->Caption());
    UpdateReadOnlyLayout();
}

void TWordProcessorForm::MergeStatusBar(int offset)
{
    // Merged first, because the host's panel is looked up from this window's own page panel and
    // exists only after that.
    TRibbonForm::MergeStatusBar(offset);
    if (Merger())
        if (framework::ui::TqxStatusPanel *host = Merger()->HostPanelOf(StatusBar->Panel(0)))
            host->installEventFilter(this);
}

// Shows the groups for editing or for reading, in the host's ribbon if merged and in the window's
// own if not. EditToolbarVisible decides by the tag of each group. The ribbon is held between
// BeginUpdate and EndUpdate so that it is laid out once and not for every group.
void TWordProcessorForm::UpdateReadOnlyLayout()
{
    const bool readOnly = IsReadOnly();
    // The window's own ribbon when it has no host.
    TqxRibbonTab *home = mergedTabs_[0] ? mergedTabs_[0] : RibbonHome;
    TqxRibbonTab *insert = ShownInsertTab();
    framework::ui::TqxRibbon *ribbon = home->Ribbon();
    if (ribbon) ribbon->BeginUpdate();
    for (TqxRibbonGroup *group : home->Groups()) group->setVisible(EditToolbarVisible(group->Tag, readOnly));
    // The insert tab never appears without the edit tab, and is hidden for a read-only text, where
    // none of its commands may run.
    if (insert) insert->SetTabVisible(home->TabVisible() && !readOnly);
    if (ribbon) ribbon->EndUpdate();
    if (searchForm_) searchForm_->SetReadOnly(readOnly);
}

// May be null when merged but not found by its caption; callers test the result before using it.
TqxRibbonTab *TWordProcessorForm::ShownInsertTab() const
{
    return mergedTabs_[0] ? FindMergedTab(RibbonInsert->Caption()) : RibbonInsert;
}

// The main context is shown whenever the editor is. The table and picture contexts need an
// editable text and the matching activeContext_, so at most one of them is visible. They are
// recognised through the merged tab; without a host that pointer is null and the answer is no.
bool TWordProcessorForm::IsContextVisible(TqxRibbonContext *context)
{
    if (!editor_->isVisibleTo(this)) return false;
    if (context && context->Caption.compare(WpTr("WORD PROCESSOR"), Qt::CaseInsensitive) == 0) return true;
    if (IsReadOnly() || (activeContext_ != 1 && activeContext_ != 2)) return false;
    TqxRibbonTab *tab = mergedTabs_[size_t(activeContext_)];
    return tab && tab->Context() == context;
}

void TWordProcessorForm::TabChanged(TqxRibbonTab *tab)
{
    if (tab && (tab == mergedTabs_[1] || tab == mergedTabs_[2])) {
        // Assigned directly and not through SetActiveContext, which would call ShowContexts and
        // rearrange the contexts while the ribbon is still switching tabs.
        activeContext_ = tab == mergedTabs_[1] ? 1 : 2;
        UpdateRibbonState(activeContext_ == 1 ? rgTable : rgImage);
    } else if (tab && tab == mergedTabs_[0]) {
        // The alignment buttons are shared with the format tab, which may have disabled them.
        UpdateRibbonState(rgParagraph);
    }
    TRibbonForm::TabChanged(tab);
}

// 0 stands for neither, 1 for a table, 2 for a picture. UpdateActiveContext calls this at each
// refresh, so the early return is what keeps ordinary cursor moves from evaluating the contexts
// each time.
void TWordProcessorForm::SetActiveContext(int value)
{
    if (value == activeContext_) return;
    activeContext_ = value;
    ShowContexts();
}

void TWordProcessorForm::UpdateRibbonControls()
{
    TRibbonForm::UpdateRibbonControls();
    UpdateRibbonState(rgAll);
}

void TWordProcessorForm::SyncColorScheme()
{
    TRibbonForm::SyncColorScheme();
    // A light page frame around the pages.
    pageColor_ = 0xF9F9F9;
    // Without a host, or with the scheme "White", the light grey above stays.
    if (HostRibbon() && HostRibbon()->ColorSchemeName().compare("White", Qt::CaseInsensitive) != 0) {
        const QColor c = HostRibbon()->FormColor();
        // The engine takes the colour with red in the lowest byte, the reverse of the usual RGB
        // notation: red 16, green 32 and blue 48 give 0x302010.
        pageColor_ = uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
    }
    // The gallery's header in the scheme's colours.
    if (framework::ui::TqxRibbon *ribbon = HostRibbon() ? HostRibbon() : Ribbon)
        TableGallery->SetHeaderColors(ribbon->FormColor().darker(112), palette().color(QPalette::WindowText));
    // The scheme can change before the engine window is open. The colour is then only kept in
    // pageColor_, and InitEditor calls this method again once there is a handle.
    if (ter::HTerWnd w = GetEditorHandle()) {
        ter::TerSetBorderColor(w, pageColor_);
        ter::TerSetStatusColor(w, pageColor_, pageColor_);
    }
}

// Lets the refresh methods skip the engine queries for buttons that are not in view. TabChanged
// brings the paragraph part up to date when the edit tab comes to the front.
bool TWordProcessorForm::EditTabActive() const
{
    if (!HostRibbon()) return Ribbon->ActiveTab() == RibbonHome;
    return mergedTabs_[0] && HostRibbon()->ActiveTab() == mergedTabs_[0];
}

// The one entry for refreshing buttons from the document; the flags name the parts that may have
// changed. Everything runs inside an internal change, because setting an edit emits the same
// signals as a user's entry and would otherwise write the value back into the text.
void TWordProcessorForm::UpdateRibbonState(unsigned flags)
{
    if (destroying_ || !GetEditorHandle()) return;
    framework::ui::TqxRibbon *ribbon = HostRibbon() ? HostRibbon() : Ribbon;
    if (ribbon->TabCount() == 0) return;
    editor_->BeginInternalChange();
    if (flags & rgUndo) UpdateUndoCommands();
    if (flags & rgClipboard) UpdateClipboardCommands();
    if (flags & rgCharacter) UpdateCharacterCommands();
    if (flags & rgParagraph) UpdateParagraphCommands();
    if (flags & rgTable) {
        // The model is brought up to date first; UpdateTableCommands reads currentTable_ and
        // returns if there is none.
        UpdateTableSelection();
        UpdateTableCommands();
    }
    if (flags & rgImage) UpdateImageCommands();
    if (flags & rgFields) UpdateFieldCommands();
    editor_->EndInternalChange();
}

void TWordProcessorForm::EnableByCommand(TqxBarItem *button)
{
    const int id = button->data().toInt();
    // Items without a command have tag 0 and keep the state given elsewhere.
    if (id < 1) return;
    button->setEnabled(ter::TerMenuEnable2(GetEditorHandle(), id) != 0);
}

void TWordProcessorForm::DownByCommand(TqxBarItem *button)
{
    if (destroying_) return;
    const int id = button->data().toInt();
    if (id <= 0) return;
    // The engine is asked whether the command is in effect at the cursor, so a click the engine
    // did not carry out corrects itself here.
    button->setChecked(ter::TerMenuSelect2(GetEditorHandle(), id) != 0);
}

void TWordProcessorForm::UpdateUndoCommands()
{
    if (!EditTabActive()) return;
    EnableByCommand(btnUndo);
    EnableByCommand(btnRedo);
}

void TWordProcessorForm::UpdateClipboardCommands()
{
    for (TqxBarItem *b : {btnCopy, btnPaste, btnCut}) EnableByCommand(b);
    // The read-only group's copy button carries the same command, so it takes the answer just
    // obtained.
    btnCopyRO->setEnabled(btnCopy->isEnabled());
    if (EditTabActive()) btnSelectAll->setEnabled(!IsReadOnly());
}

void TWordProcessorForm::UpdateCharacterCommands()
{
    if (!EditTabActive()) return;
    TTECharacterInfo info(editor_);
    info.ReadFromSelection(true);
    // Either value can be null; its edit is then left empty instead of showing a font or size that
    // does not hold for the selection.
    const QVariant name = info.GetValue(0), size = info.GetValue(1);
    cbFontName->setEditText(name.isNull() ? QString() : name.toString());
    cbFontSize->setEditText(size.isNull() ? QString() : QString::number(size.toInt()));
    TqxBarItem *toggles[] = {btnBold, btnItalic, btnUnderline, btnStrikeout, btnSupscr, btnSubscr};
    // The order of the array has to match the numbering of TTECharacterInfo: value 2 belongs to
    // bold, 3 to italic, up to 7 for subscript. A null value leaves the button up.
    for (int i = 0; i < 6; ++i) {
        const QVariant v = info.GetValue(2 + i);
        toggles[i]->setChecked(!v.isNull() && v.toBool());
    }
    // With the size edit empty there is no number to step from, so both step buttons are switched
    // off.
    const bool hasSize = !cbFontSize->currentText().isEmpty();
    btnFontSizeUp->setEnabled(hasSize);
    btnFontSizeDown->setEnabled(hasSize);
}

// Alignment is 0 left, 1 centre, 2 right and 3 justified; the array pairs each button with its
// number, so its own order does not matter. A null alignment leaves all four up, which the picture
// refresh uses for floating pictures.
void TWordProcessorForm::UpdateAlignmentButtons(const QVariant &alignment, bool enabled)
{
    const std::pair<TqxBarItem *, int> buttons[] = {
        {btnLeftAlign, 0}, {btnRightAlign, 2}, {btnCenterAlign, 1}, {btnJustifyAlign, 3}};
    for (const auto &[button, value] : buttons) {
        button->setEnabled(enabled);
        button->setChecked(!alignment.isNull() && alignment.toInt() == value);
    }
}

void TWordProcessorForm::UpdateBorderButtons(uint32_t flags)
{
    btnBorderTop->setChecked(flags & kBorderTop);
    btnBorderBottom->setChecked(flags & kBorderBottom);
    btnBorderLeft->setChecked(flags & kBorderLeft);
    btnBorderRight->setChecked(flags & kBorderRight);
    const uint32_t tag = uint32_t(cbBorders->data().toInt());
    // The ribbon button looks pressed only when it stands for a side that is present. Standing for
    // top, it is pressed with flags top and left. Standing for all borders it never stays pressed,
    // and tag 0 shares no bit with any flags.
    cbBorders->setChecked(flags != 0 && tag != kBorderAll && (flags & tag) != 0);
}

void TWordProcessorForm::UpdateParagraphCommands()
{
    const bool editTab = EditTabActive();
    // The alignment buttons also stand on the table tab, so the first part runs there too. The
    // rest is found only on the edit tab and is skipped by the second test below.
    if (!editTab && !(HostRibbon() && HostRibbon()->ActiveTab() == mergedTabs_[1])) return;
    TTEParagraphInfo info(editor_);
    info.ReadFromSelection(false);
    UpdateAlignmentButtons(info.GetValue(0));
    // A spacing that matches no entry gives an empty result, and then every entry loses its check
    // mark.
    const std::optional<int> spacing = LineSpacingEntry(info.GetValue(6), info.GetValue(7));
    for (TqxBarItem *e : std::as_const(LineSpacingItems)) e->setChecked(spacing && e->data().toInt() == *spacing);
    if (!editTab) return;
    DownByCommand(btnNumbering);
    DownByCommand(btnBullet);
    // Caption and tag depend on the present spacing: the tag is the value the next click will set,
    // so text and tag have to be replaced together. SpaceClick reads nothing but the tag.
    const TSpaceButton before = SpaceBeforeButton(info.GetValue(4));
    btnSpaceBefore->setText(before.Caption);
    btnSpaceBefore->setToolTip(before.Caption);
    btnSpaceBefore->setData(before.Tag);
    const TSpaceButton after = SpaceAfterButton(info.GetValue(5));
    btnSpaceAfter->setText(after.Caption);
    btnSpaceAfter->setToolTip(after.Caption);
    btnSpaceAfter->setData(after.Tag);
    const QVariant borders = info.GetValue(8);
    // Inside a table the buttons show the borders of the selected cells, in agreement with
    // WriteBorders, which changes the cells there. Elsewhere the paragraph's flags are used, and
    // null counts as no border.
    UpdateBorderButtons(currentTable_ ? currentTable_->Selection.BorderFlags()
                                      : borders.isNull() ? 0 : uint32_t(borders.toInt()));
    DownByCommand(btnShowMarker);
    EnableByCommand(btnIncListLevel);
    EnableByCommand(btnDecListLevel);
    // The list format can be edited wherever the level can be changed in at least one direction,
    // that is, on a list paragraph at either end of its levels as well.
    btnEditList->setEnabled(btnIncListLevel->isEnabled() || btnDecListLevel->isEnabled());
}

// --- status bar and zoom --------------------------------------------------------------------

void TWordProcessorForm::EditorNotify(int kind, int)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w) return;
    // Undo and redo are refreshed for every kind of notification; the rest below only for kinds
    // that can move the cursor or alter the text, since it costs many engine queries.
    UpdateRibbonState(rgUndo);
    if (kind == ter::TER_KIND_COMMAND || kind == ter::TER_KIND_KEY || kind == ter::TER_KIND_LBUTTON_DOWN ||
        kind == ter::TER_KIND_LBUTTON_UP) {
        int count = 0, current = 0;
        ter::TerGetPageCount(w, count, current);
        // The engine counts the cursor's page from 1.
        SetStatusPanelText(StatusBar->Panel(0), StatusPageText(current, count));
        // Line and column come from the editor counted from 0 and are shown from 1.
        SetStatusPanelText(StatusBar->Panel(1), StatusLineText(editor_->CurrentLine() + 1));
        SetStatusPanelText(StatusBar->Panel(2), StatusColumnText(editor_->CurrentColumn() + 1));
        // A search dialog in view follows the cursor, so the next search starts where the user
        // clicked and not where the last match was.
        if (searchForm_ && searchForm_->isVisible())
            searchForm_->ResetSearch(ter::TerRowColToAbs(w, editor_->CurrentLine(), editor_->CurrentColumn()));
        UpdateRibbonState(rgClipboard | rgCharacter | rgParagraph | rgTable);
    }
    if (kind == ter::TER_KIND_COMMAND || kind == ter::TER_KIND_LBUTTON_DOWN || kind == ter::TER_KIND_RBUTTON_DOWN ||
        kind == 632) {
        UpdateImageSelection();
    } else if (currentImage_ && (kind == ter::TER_KIND_LBUTTON_UP || kind == ter::TER_KIND_RBUTTON_UP)) {
        // On a button release the picture is not looked up again, but its data are re-read,
        // because dragging with the mouse may have changed its size or place.
        currentImage_->Read();
        UpdateRibbonState(rgImage);
    }
}

void TWordProcessorForm::EditorZoomChanged()
{
    btnZoomWidth->setChecked(editor_->ZoomMode() == TTESpellEditControlEx::ZoomPageWidth);
    btnZoomPage->setChecked(editor_->ZoomMode() == TTESpellEditControlEx::ZoomWholePage);
    // Without this bracket the two edits below would start the zoom timer and send the percentage
    // back to the editor. For a fitted page that would replace the mode by a fixed percentage.
    editor_->BeginInternalChange();
    const int percent = editor_->ZoomPercent();
    SetStatusPanelText(StatusBar->Panel(4), QString::number(percent) + "%");
    if (edZoom->value() != percent) edZoom->setValue(percent);
    if (tbZoom->value() != percent) tbZoom->setValue(percent);
    editor_->EndInternalChange();
}

void TWordProcessorForm::StartZoomTimer(int value)
{
    ZoomTimer->stop();
    // Only the newest value is kept: a drag over 110 and 130 to 150 without a pause ends in a
    // single SetZoomPercent(150).
    zoomTag_ = value;
    // The echoes of the control's own zoom change apply nothing.
    if (!editor_->InInternalChange()) ZoomTimer->start();
}

void TWordProcessorForm::SetZoomPercent(int percent) { editor_->SetZoomPercent(percent); }

void TWordProcessorForm::ZoomEntryClick(TqxBarItem *sender)
{
    if (sender == btnZoomWidth) {
        // A click on an entry that is already checked unchecks it before the handler runs. Setting
        // it again keeps the mark if the mode does not change; after a real change
        // EditorZoomChanged sets both marks from the editor.
        sender->setChecked(true);
        editor_->SetZoomMode(TTESpellEditControlEx::ZoomPageWidth);
    } else if (sender == btnZoomPage) {
        sender->setChecked(true);
        editor_->SetZoomMode(TTESpellEditControlEx::ZoomWholePage);
    } else {
        SetZoomPercent(sender->data().toInt());
    }
}

// --- commands ------------------------------------------------------------------------------

void TWordProcessorForm::DoCommand(TqxBarItem *button)
{
    const int id = button ? button->data().toInt() : 0;
    Q_ASSERT(id != 0);
    ter::HTerWnd w = GetEditorHandle();
    // Tested again after the assertion, which is absent from release builds. A null button gives
    // id 0 and stops here as well.
    if (!w || id == 0) return;
    // Read-only texts can only be copied and selected.
    if (IsReadOnly() && id != ter::ID_COPY && id != ter::ID_SELECT_ALL) {
        // A checkable action has already switched when its handler runs. It is switched back so
        // that the button goes on showing the state of the text, which did not change.
        if (button->isCheckable()) button->setChecked(!button->isChecked());
        return;
    }
    ter::TerCommand(w, id);
    if (id != ter::ID_COPY && id != ter::ID_SELECT_ALL) editor_->InfoUpdateModified();
    // Reported as a command so that status bar, models and buttons are all refreshed; this also
    // sets the toggle buttons to what the engine really did.
    EditorNotify(ter::TER_KIND_COMMAND, id);
}

void TWordProcessorForm::FontNameChanged(const QString &name)
{
    if (editor_->InInternalChange() || IsReadOnly() || !GetEditorHandle()) return;
    // The edit is empty when the selection has no single font; leaving it that way must not set a
    // font without a name.
    if (name.isEmpty()) return;
    ter::SetTerFont(GetEditorHandle(), name.toStdString(), kWpRepaint);
    editor_->InfoUpdateModified();
    UpdateRibbonState(rgUndo | rgCharacter);
}

void TWordProcessorForm::FontSizeChanged(const QString &text)
{
    if (editor_->InInternalChange() || IsReadOnly() || !GetEditorHandle()) return;
    const TFontSizeInput input = ParseFontSize(text);
    if (!input.Valid) {
        framework::ui::MessageDlg(WpTr("Numero non valido"), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok,
                                  this);
        return;
    }
    // Modified flag and ribbon are touched only if the engine took the new size.
    if (ter::SetTerPointSize(GetEditorHandle(), input.Size, kWpRepaint)) {
        editor_->InfoUpdateModified();
        UpdateRibbonState(rgUndo | rgCharacter);
    }
}

void TWordProcessorForm::FontSizeStep(bool up)
{
    const TFontSizeInput input = ParseFontSize(cbFontSize->currentText());
    // Blank text is refused separately here, so that a step never starts from a size the user
    // cannot see.
    if (!input.Valid || cbFontSize->currentText().trimmed().isEmpty()) return;
    // The qualifier picks the free function; without it the name would mean this method itself. An
    // empty result means that there is no further size in that direction.
    const std::optional<int> size = wp::FontSizeStep(input.Size, up);
    if (!size) return;
    cbFontSize->setEditText(QString::number(*size));
    // The new number takes the same way as a typed one, so checks, modified flag and refresh are
    // not repeated here.
    FontSizeChanged(cbFontSize->currentText());
}

framework::ui::TqxRibbonColorPickerPopup *TWordProcessorForm::ColourDropDown(
    TqxBarItem *Item, bool Enhanced, bool AutoColour, std::function<uint32_t()> Current,
    std::function<void(uint32_t)> Apply)
{
    // One picker a button: highlight alone has the plain style; text and
    // border colours offer the automatic colour, the others no colour.
    auto *popup = new framework::ui::TqxRibbonColorPickerPopup(this);
    popup->SetEnhancedStyle(Enhanced);
    popup->SetShowAutoColor(AutoColour);
    popup->SetShowNoColor(!AutoColour);
    // The colour is asked for at every opening, because it also changes by clicks on the button
    // and by other commands, not only through this picker.
    connect(popup, &QMenu::aboutToShow, this, [popup, Current] { popup->SelectColor(Current(), true); });
    // The callback already present in the model is kept and called first. Replacing it outright
    // would lose what the picker itself does when a colour is taken.
    auto glyph = popup->Model().OnApplyToButton;
    popup->Model().OnApplyToButton = [glyph, Apply](framework::TColor c) {
        if (glyph) glyph(c);
        Apply(c);
    };
    // The button applies its colour; its arrow opens the picker.
    Item->setProperty("ribbonSplitButton", true);
    Item->setMenu(popup);
    return popup;
}

// The member keeps the colour as it was picked, including the automatic one, and only the value
// sent to the engine is mapped. A repeated click therefore maps the original choice again and not
// an already mapped colour.
void TWordProcessorForm::FontColorClick(uint32_t colour)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    FontColor = colour;
    ter::SetTerColor(GetEditorHandle(), MapColor(colour, TColorUse::Text), kWpRepaint);
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::FontBkColorClick(uint32_t colour)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    FontBkgColor = colour;
    ter::SetTerBkColor(GetEditorHandle(), MapColor(colour, TColorUse::Highlight), kWpRepaint);
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::BackgroundColorClick(uint32_t colour)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    BackgroundColor = colour;
    TTEParagraphInfo info(editor_);
    // One button, three targets: the cells when the cursor is in a table, the paragraph background
    // when the selection includes a paragraph mark, and otherwise the background of the selected
    // characters. The last one is mapped as a highlight, the first two as shading.
    if (currentTable_)
        currentTable_->SetCellColor(MapColor(colour, TColorUse::Shading));
    else if (info.SelectionHasParagraphMark())
        ter::TerSetParaBkColor(GetEditorHandle(), 0, MapColor(colour, TColorUse::Shading), kWpRepaint);
    else
        ter::SetTerBkColor(GetEditorHandle(), MapColor(colour, TColorUse::Highlight), kWpRepaint);
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::BorderClick(TqxBarItem *sender)
{
    if (IsReadOnly() || !GetEditorHandle()) {
        if (sender->isCheckable()) sender->setChecked(!sender->isChecked());
        return;
    }
    TqxBarItem *sides[] = {btnBorderTop, btnBorderBottom, btnBorderLeft, btnBorderRight};
    // The chosen entry becomes the meaning of the ribbon button, so that its next click repeats
    // it. The colour entry is left out, as it is no border.
    if (sender != cbBorders && sender != btnBorderColor) {
        cbBorders->setText(sender->text());
        cbBorders->setToolTip(sender->toolTip());
        cbBorders->setData(sender->data());
    }
    if (sender != btnBorderColor) {
        const uint32_t tag = uint32_t(sender->data().toInt());
        // The ribbon button stands for a single side here, so its own new state is copied to that
        // side's button. A side button clicked directly needs nothing of the kind: the click has
        // already switched it.
        if (sender == cbBorders && (tag == kBorderTop || tag == kBorderBottom || tag == kBorderLeft ||
                                    tag == kBorderRight)) {
            for (TqxBarItem *side : sides)
                if (uint32_t(side->data().toInt()) == tag) side->setChecked(cbBorders->isChecked());
        } else if (tag == kBorderAll || tag == 0) {
            // All borders presses the four side buttons and no border releases them; WriteBorders
            // then reads them like any other combination. The ribbon button itself is released,
            // since neither choice is an on and off state.
            for (TqxBarItem *side : sides) side->setChecked(tag == kBorderAll);
            cbBorders->setChecked(false);
        }
        WriteBorders();
    }
    // After the borders are written, the ribbon button also applies the current colour to them;
    // the colour entry does only this part.
    if (sender == btnBorderColor || sender == cbBorders) BorderColorClick(BorderColor);
}

// Takes the wanted borders from the four side buttons, which the caller has to set first, and
// writes them to the selected cells or to the paragraph.
void TWordProcessorForm::WriteBorders()
{
    ter::HTerWnd w = GetEditorHandle();
    TqxBarItem *sides[] = {btnBorderTop, btnBorderBottom, btnBorderLeft, btnBorderRight};
    int down = 0;
    uint32_t flags = 0;
    for (TqxBarItem *side : sides) {
        down += side->isChecked() ? 1 : 0;
        if (side->isChecked()) flags |= uint32_t(side->data().toInt());
    }
    if (currentTable_) {
        // Inside a table the borders are the selected cells'.
        currentTable_->SetBorders(flags, 5);
        UpdateBorderButtons(flags);
    } else if (down == 4) {
        // All four or none is done with one call. A mixed set needs one call for each side,
        // switching it on or off, and those are joined in one update so that the text is repainted
        // once.
        ter::SetTerParaFmt(w, kBorderAll, true, kWpRepaint);
    } else if (down == 0) {
        ter::SetTerParaFmt(w, kBorderAll, false, kWpRepaint);
    } else {
        editor_->BeginUpdate();
        for (TqxBarItem *side : sides) ter::SetTerParaFmt(w, uint32_t(side->data().toInt()), side->isChecked(), kWpRepaint);
        editor_->EndUpdate(true);
    }
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::BorderColorClick(uint32_t colour)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    BorderColor = colour;
    if (currentTable_)
        currentTable_->SetBorderColor(MapColor(colour, TColorUse::Border));
    else
        ter::TerSetParaBorderColor(GetEditorHandle(), MapColor(colour, TColorUse::Border), kWpRepaint);
    editor_->InfoUpdateModified();
}

// Kind 0 is a real bullet here, the round one; only negative kinds are refused. This differs from
// command tags, where 0 means none.
void TWordProcessorForm::BulletItemClick(int kind)
{
    if (IsReadOnly() || !GetEditorHandle() || kind < 0) return;
    ter::TerSetBulletEx(GetEditorHandle(), true, -1, 1, 0, kind, kWpRepaint);
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::PrepareListMenu(bool numbering)
{
    btnEditList->setVisible(numbering);
    // A gallery shows, caption and items, only in its own button's menu and only with items.
    rgiNumbering->setVisible(numbering && !NumberingItems.isEmpty());
    for (TqxBarItem *b : std::as_const(NumberingItems)) b->setVisible(numbering);
    rgiBullets->setVisible(!numbering && !BulletItems.isEmpty());
    for (TqxBarItem *b : std::as_const(BulletItems)) b->setVisible(!numbering);
    // A menu is as wide as its items, which would cut the caption above them.
    QMenu *menu = numbering ? NumberingPopupMenu : ListPopupMenu;
    // Measured after the visibility calls above, so only the caption that will be shown counts.
    // With no caption in view the minimum goes back to 0 and the menu is as wide as its entries
    // need.
    int caption = 0;
    for (QAction *a : {rgiNumbering, rgiBullets})
        if (a->isVisible()) caption = std::max(caption, menu->fontMetrics().horizontalAdvance(a->text()));
    const int margins = 2 * (menu->style()->pixelMetric(QStyle::PM_MenuHMargin, nullptr, menu) +
                             menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu)) + 24;
    menu->setMinimumWidth(caption > 0 ? caption + margins : 0);
}

void TWordProcessorForm::ParagraphDialog(bool lineSpacing)
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    TWPParagraph dialog(this);
    // The line spacing entry opens the same dialog and names the field it is about; the general
    // entry names none. The focus is given back to the engine only after the dialog was confirmed.
    if (dialog.Execute(editor_, lineSpacing ? dialog.cbLineSpacingType : nullptr)) {
        ter::TerSetFocus(GetEditorHandle());
        UpdateRibbonState(rgUndo | rgParagraph);
    }
}

void TWordProcessorForm::LineSpacingItemClick(int tag)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    // The tags of the entries lie 100 above the numbers the editor expects: tag 101 becomes 1. The
    // same offset has to be used for an entry added to the table.
    editor_->SetLineSpacing(tag - 100);
    UpdateRibbonState(rgParagraph);
}

void TWordProcessorForm::SpaceClick(TqxBarItem *sender)
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    if (sender == btnSpaceBefore)
        editor_->SetSpaceBefore(sender->data().toInt());
    else
        editor_->SetSpaceAfter(sender->data().toInt());
    // The refresh gives the button a new caption and tag for the spacing just set, so the next
    // click acts on the new state.
    UpdateRibbonState(rgParagraph);
}

} // namespace kelvo::wp

namespace kelvo::wp {

// --- file and search commands ---------------------------------------------------------------

void TWordProcessorForm::btnLoadClick()
{
    if (IsReadOnly() || !GetEditorHandle()) return;
    // Asked before the file dialog opens, and anything but yes leaves the text as it is. The
    // replaced text is not kept here.
    if (framework::ui::MessageDlg(WpTr("Attenzione: il caricamento di un documento annulla i dati eventualmente già "
                                       "inseriti.\r\nSi conferma il caricamento ?"),
                                  framework::ui::TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
                                  this) != QMessageBox::Yes)
        return;
    framework::ui::TFileDialogRequest request;
    request.Caption = WpTr("Apri");
    request.Filter = WpTr("Rich Text Format (*.rtf)|*.rtf|Testo normale (*.txt)|*.txt");
    request.DefaultSuffix = "rtf";
    const QString file = framework::ui::FileDialog(request, this);
    if (file.isEmpty()) return;
    // The load clears the modified flag through DocumentLoaded, so the flag can only be set after
    // it.
    LoadFromFile(file);
    // The page that embeds the window stores what was loaded.
    ter::TerSetModify(GetEditorHandle(), true);
    editor_->InfoUpdateModified();
}

void TWordProcessorForm::btnSaveClick()
{
    if (!GetEditorHandle()) return;
    framework::ui::TFileDialogRequest request;
    request.Save = true;
    request.Caption = WpTr("Salva con nome");
    request.Filter = WpTr("Rich Text Format (*.rtf)|*.RTF");
    request.DefaultSuffix = "rtf";
    const QString file = framework::ui::FileDialog(request, this);
    if (file.isEmpty()) return;
    // Checked before the editor opens the file. It throws if another program holds the file, and
    // WpGuarded around the click shows the message.
    RaiseIfFileInUse(file.toStdString());
    if (!SaveToFile(file))
        throw EWarning(WpTr("Impossibile salvare il file \"%1\".").arg(QFileInfo(file).fileName()).toStdString());
}

void TWordProcessorForm::btnInsertRtfClick()
{
    ter::HTerWnd w = GetEditorHandle();
    if (IsReadOnly() || !w) return;
    framework::ui::TFileDialogRequest request;
    request.Caption = WpTr("Inserimento testo");
    request.Filter = WpTr("Rich Text Format (*.rtf)|*.rtf|Testo normale (*.txt)|*.txt");
    request.DefaultSuffix = "rtf";
    const QString file = framework::ui::FileDialog(request, this);
    if (file.isEmpty()) return;
    // The suffix alone chooses the reader: a .txt file is decoded here and inserted as Unicode
    // text, any other file is given to the engine as RTF.
    if (QFileInfo(file).suffix().compare("txt", Qt::CaseInsensitive) == 0) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw EWarning(WpTr("Impossibile leggere il file \"%1\".").arg(QFileInfo(file).fileName()).toStdString());
        const QByteArray bytes = f.readAll();
        // UTF-8 when it is valid UTF-8, else the Windows "ANSI" page.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding has to run before hasError can tell anything. The word "è" stored by an old
        // editor as the single byte E8 and followed by a space is no valid UTF-8, so the whole
        // file is then decoded again as windows-1252.
        QString text = utf8.decode(bytes);
        if (utf8.hasError()) {
            // This decoder depends on how Qt was built and may be invalid. Latin-1 then serves
            // instead; it differs from windows-1252 only in the bytes 80 to 9F.
            QStringDecoder ansi("windows-1252");
            text = ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
        }
        ter::TerInsertTextU(w, text.toStdU16String(), -1, -1, kWpRepaint);
    } else {
        ter::TerInsertRtfFile(w, file.toStdString(), editor_->CurrentLine(), editor_->CurrentColumn(), kWpRepaint);
    }
    // The inserted text may bring fields of its own, which need their contents from the manager
    // bound to this editor.
    if (editor_->GetFieldManager()) editor_->UpdateFields(nullptr);
    editor_->InfoUpdateModified();
    EditorNotify(ter::TER_KIND_COMMAND, 0);
}

void TWordProcessorForm::btnSearchClick(int tab)
{
    if (!GetEditorHandle()) return;
    // The dialog is made on first use and then kept with its texts. Read-only state and fields are
    // handed over here because SetFieldManager and UpdateReadOnlyLayout pass later changes on only
    // to a dialog that exists.
    if (!searchForm_) {
        searchForm_ = new TWPSearch(this);
        searchForm_->setWindowFlag(Qt::Tool);
        searchForm_->SetReadOnly(IsReadOnly());
        searchForm_->HasFields = editor_->GetFieldManager() != nullptr;
    }
    // A read-only text is never opened for replacing.
    if (tab == TWPSearch::tabReplace && IsReadOnly()) tab = TWPSearch::tabFind;
    searchForm_->ShowFor(editor_, tab);
}

void TWordProcessorForm::FindAgain()
{
    // F3 has three cases: without a dialog it opens the find page; with the dialog in view it
    // presses its button, but only if that is enabled; with a hidden dialog it brings it back on
    // the page used last.
    if (!searchForm_) {
        btnSearchClick(TWPSearch::tabFind);
    } else if (searchForm_->isVisible()) {
        if (searchForm_->btnSearch->isEnabled()) searchForm_->btnSearch->click();
    } else {
        searchForm_->ShowFor(editor_, searchForm_->CurrentTab());
    }
}

// --- fields -------------------------------------------------------------------------------

framework::TqxFieldManager *TWordProcessorForm::GetFieldManager() const { return editor_->GetFieldManager(); }

// The order is part of the contract with derived windows: FieldManagerDetaching runs while the old
// manager is still bound, FieldManagerAttached after the new one is bound and the menu is filled.
// Null unbinds. Setting the same manager again does nothing and calls no hook.
void TWordProcessorForm::SetFieldManager(framework::TqxFieldManager *manager)
{
    if (manager == GetFieldManager()) return;
    // Hooks are not called from the destructor: a descendant is gone by then.
    if (GetFieldManager() && !destroying_) FieldManagerDetaching();
    editor_->SetFieldManager(manager);
    if (searchForm_) searchForm_->HasFields = manager != nullptr;
    RebuildFieldMenu();
    if (manager && !destroying_) FieldManagerAttached();
}

void TWordProcessorForm::RebuildFieldMenu()
{
    if (destroying_) return;
    // The old entries are freed before new ones are added, so the menu never offers fields of a
    // manager that is gone. The refresh below comes last because it shows the group only if the
    // menu has entries.
    FreeBarItems(FieldMenu);
    if (framework::TqxFieldManager *manager = GetFieldManager()) FillFieldMenu(manager, FieldMenu);
    UpdateRibbonState(rgFields);
}

// Empties a menu and deletes its entries, going down into sub-menus first. The actions are deleted
// outright, so the menu must not hold one that is still used elsewhere.
void TWordProcessorForm::FreeBarItems(QMenu *links)
{
    // A copy of the list, since entries are removed from the menu during the walk.
    const QList<QAction *> actions = links->actions();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
        QAction *a = *it;
        links->removeAction(a);
        if (QMenu *sub = a->menu()) {
            FreeBarItems(sub);
            // A sub-menu's own entry goes with it.
            if (sub->menuAction() == a) {
                // An action made by the sub-menu itself is owned by it and dies with it; deleting
                // the action as well would free it twice.
                delete sub;
                continue;
            }
            // Here the action only refers to the menu. It is detached first, the menu is deleted,
            // and the action follows below.
            a->setMenu(nullptr);
            delete sub;
        }
        delete a;
    }
}

void TWordProcessorForm::UpdateFieldCommands()
{
    framework::TqxFieldManager *manager = GetFieldManager();
    const bool visible = manager && !FieldMenu->actions().isEmpty();
    BarCampi->setVisible(visible);
    // The host's copy of the toolbar follows.
    if (TqxRibbonTab *insert = ShownInsertTab())
        for (TqxRibbonGroup *group : insert->Groups())
            if (group->Tag == kFieldsBarTag) group->setVisible(visible);
    if (!visible) return;
    // The preview button is offered only if the manager can deliver values. When that changes, the
    // button's state is applied at once, so that the text and the button agree from the start.
    const bool preview = manager->GetValuesEnabled();
    if (btnPreviewFields->isVisible() != preview) {
        btnPreviewFields->setVisible(preview);
        btnPreviewFieldsClick();
    }
    // The editor has the last word; the state is read from it and not assumed.
    btnPreviewFields->setChecked(editor_->ShowFieldValues());
}

void TWordProcessorForm::btnPreviewFieldsClick()
{
    // A manager has to be bound: DocumentLoaded and UpdateFieldCommands test for one before they
    // call this, and the button is visible only with one.
    Assert(GetFieldManager() != nullptr, "WordProcessorForm", "a field manager is bound");
    editor_->SetShowFieldValues(btnPreviewFields->isChecked(), GetFieldPreviewMode());
    // Read back after the change, so the button shows what the editor really displays.
    btnPreviewFields->setChecked(editor_->ShowFieldValues());
}

} // namespace kelvo::wp

// The table and picture commands of the word-processor window: the
// "Tabella" menu with its gallery, the "Illustrazioni" group, the table
// design tab ("PROGETTAZIONE") and the picture format tab ("FORMATO").

namespace kelvo::wp {

using framework::ui::TqxBarItem;
using framework::ui::TqxRibbonGroup;
using framework::ui::TqxRibbonTab;
using framework::ui::TqxSpinEdit;

namespace {

QString WpObjTr(const char *text) { return QCoreApplication::translate("TWordProcessorForm", text); }

// A centimetre edit of the ribbon with its label and "cm": the window keeps
// the edit itself (hidden); every ribbon showing the item shows a copy that
// follows it both ways.
class TWpCmEditAction : public QWidgetAction {
public:
    TWpCmEditAction(TqxSpinEdit *master, const QString &label, QObject *parent)
        : QWidgetAction(parent), master_(master), label_(label) {}

protected:
    // Builds label, edit and unit for one ribbon. The value and the enabled state are those of the
    // moment of creation; from then on only the value is followed.
    QWidget *createWidget(QWidget *parent) override
    {
        auto *box = new QWidget(parent);
        auto *h = new QHBoxLayout(box);
        h->setContentsMargins(2, 0, 2, 0);
        h->addWidget(new QLabel(label_, box));
        auto *copy = new TqxSpinEdit(box);
        // The settings go over before the value, so that range, decimals and the permission to be
        // empty are in force when the value arrives.
        copy->Properties().Assign(master_->Properties());
        copy->setToolTip(master_->toolTip());
        copy->setFixedWidth(64);
        copy->SetEditValue(master_->EditValue());
        copy->setEnabled(master_->isEnabled());
        h->addWidget(copy);
        h->addWidget(new QLabel("cm", box));
        // The copy is silenced while it takes the master's value. In the other direction nothing
        // is blocked: the master has to emit its change, as CellSizeChanged and ImageSizeChanged
        // are connected to it.
        QObject::connect(master_, &TqxSpinEdit::EditValueChanged, copy, [copy, master = master_] {
            const QSignalBlocker block(copy);
            copy->SetEditValue(master->EditValue());
        });
        QObject::connect(copy, &TqxSpinEdit::EditValueChanged, master_,
                         [copy, master = master_] { master->SetEditValue(copy->EditValue()); });
        return box;
    }

private:
    TqxSpinEdit *master_;
    QString label_;
};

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
    // The edits have to be able to stand empty, which is how they show that there is no picture or
    // that the selected rows or columns have no common size. The initial null is set before the
    // caller connects the edit, so it changes no table or picture.
    e->SetNullable(true);
    e->SetEditValue(Variant::Null());
    return e;
}

// The edit's value as the ribbon applies it: empty → 0, then twips.
int WpObjEditTwips(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    const double cm = v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
    // 1 cm gives 566.93, rounded to 567 twips.
    return int(std::lround(cm * 1440.0 / 2.54));
}

void WpObjShow(TqxSpinEdit *e, const QVariant &cm)
{
    e->SetEditValue(cm.isNull() ? Variant::Null() : Variant(cm.toDouble()));
}

// Files made for one insertion, deleted on every way out.
struct WpObjTempFiles {
    std::vector<QString> files;
    // Runs on return and on exceptions alike, so a failed insertion leaves no file behind. The
    // engine therefore has to be done with the file before the object goes out of scope.
    ~WpObjTempFiles()
    {
        for (const QString &f : files) QFile::remove(f);
    }
    // A new temporary file name with the extension (the name the system
    // made is deleted with it).
    QString New(const char *extension)
    {
        const QString made = QString::fromStdString(NewTempFileName());
        files.push_back(made);
        const QFileInfo info(made);
        // Only the last suffix is exchanged, and the file stays in the same folder:
        // "/tmp/ab12.tmp" with ".png" becomes "/tmp/ab12.png". The file under the new name is
        // created by the caller.
        const QString renamed = info.path() + '/' + info.completeBaseName() + extension;
        files.push_back(renamed);
        return renamed;
    }
};

// Ties the waiting cursor to a scope, so that it is taken back on an early return or an exception
// too; each push needs its pop.
struct WpObjHourglass {
    WpObjHourglass() { PushHourglassCursor(); }
    ~WpObjHourglass() { PopCursor(); }
};

} // namespace

void TWordProcessorForm::CreateTableAndPictureCommands()
{
    // Unlike the helper in the constructor this one sets no tag and no handler. The data of such
    // an item reads as 0, so EnableByCommand and DownByCommand pass over it.
    auto item = [this](const QString &caption, bool checkable = false) {
        auto *b = new TqxBarItem(caption, this);
        b->setToolTip(caption);
        b->setCheckable(checkable);
        return b;
    };
    auto menu = [this](TqxBarItem *owner, const QList<QAction *> &entries) {
        auto *m = new QMenu(this);
        m->addActions(entries);
        owner->setMenu(m);
        owner->SetOnClick([m] { m->popup(QCursor::pos()); });
        return m;
    };
    // The same protection as WpGuarded, but returned as a handler for later: the work is captured
    // by value because this method has long returned when the click comes.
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
    // The menu is reached through the member when the callback runs, so it may be created further
    // down. It is closed before the insertion, which brings another tab to the front.
    TableGallery->OnInsert = [this](int rows, int columns) {
        TablePopupMenu->close();
        InsertGalleryTable(rows, columns);
    };
    auto *galleryAction = new QWidgetAction(this);
    // The action takes over the gallery widget. A widget set this way can be shown in one menu
    // only, unlike the edits above that make a copy for each place.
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
    // Each opening starts the gallery afresh; without it the block and the stopped tracking of the
    // last choice would still be there.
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
        TqxBarItem *b = item(caption, checkable);
        // The button itself is passed on, because TableCommand tells the commands apart by their
        // button and not by a tag.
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
    // This command goes to the engine by number through DoCommand, while its neighbours work on
    // the table model. It therefore needs the tag that the helper does not set.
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
    // Both edits are also written by UpdateTableCommands; CellSizeChanged tells that apart from an
    // entry of the user by the internal change.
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
    // These are the very objects of the paragraph group. Their checked and enabled states are
    // shared by all tabs that show them, which is why TabChanged refreshes them when the tab
    // changes.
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
    // The tags are the wrap numbers of the picture model: UpdateImageCommands checks the button
    // whose tag equals Wrap(), and ImageCommand hands the tag to SetWrap. The menu order is
    // independent of them.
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
    // These tags overlap with the wrap numbers above: 1 means centred here and in front of the
    // text there. ImageCommand has to look at the button before it uses the tag.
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
    connect(edImageHeight, &TqxSpinEdit::EditValueChanged, this, [this] { ImageSizeChanged(true); });
    connect(edImageWidth, &TqxSpinEdit::EditValueChanged, this, [this] { ImageSizeChanged(false); });
    TqxRibbonGroup *barSize = RibbonProjectImage->AddGroup(WpObjTr("Dimensioni"));
    barSize->AddItem(btnImageCrop);
    barSize->AddSmallColumn({new TWpCmEditAction(edImageHeight, WpObjTr("Altezza:"), this),
                             new TWpCmEditAction(edImageWidth, WpObjTr("Larghezza:"), this)});
}

// False without a host, since the merged tab is then null. The table refresh, and the part of the
// picture refresh that reads the model, are skipped in that case.
bool TWordProcessorForm::MergedTabShown(int index) const
{
    TqxRibbonTab *tab = mergedTabs_[size_t(index)];
    return tab && tab->Context() && tab->TabVisible() && tab->Context()->Visible();
}

void TWordProcessorForm::UpdateActiveContext()
{
    // The picture goes before the table: a picture inside a cell gives 2. A read-only text has
    // neither context.
    SetActiveContext(IsReadOnly() ? 0 : currentImage_ ? 2 : currentTable_ ? 1 : 0);
}

// --- tables ------------------------------------------------------------------------------

void TWordProcessorForm::UpdateTableSelection()
{
    TqxRibbonTab *tab = mergedTabs_[1];
    // Without a merged table tab no model is built, and border and colour commands then act on
    // paragraphs.
    if (!tab || !tab->Context()) return;
    const int id = editor_->SelectCurrentTable();
    const bool valid = id >= 0 && !IsReadOnly();
    // A model belongs to one table. It is dropped when the cursor enters another table, leaves
    // tables altogether or the text becomes read-only, and must be gone before a new one is made
    // below.
    if (currentTable_ && (currentTable_->TableId != id || !valid)) currentTable_.reset();
    if (valid) {
        if (!currentTable_) currentTable_ = std::make_unique<TTETable>(editor_, id);
        // The whole table is read again at every refresh.
        currentTable_->Rebuild();
    }
    UpdateActiveContext();
}

void TWordProcessorForm::UpdateTableCommands()
{
    if (!MergedTabShown(1) || !currentTable_) return;
    const TTETableSelection &s = currentTable_->Selection;
    editor_->BeginInternalChange();
    // Values come from the whole selection. A null, where rows or columns give no single value,
    // empties the edit rather than showing a size that is true of only some of them.
    WpObjShow(edCellHeight, TwipsVariantToCm(s.GetRowValue(0), 2));
    WpObjShow(edCellWidth, TwipsVariantToCm(s.ColumnWidth(), 2));
    btnMergeCells->setEnabled(s.size() > 1);
    btnTableHeader->setEnabled(s.HeaderAllowed());
    const QVariant header = s.GetRowValue(2);
    // A button that is not allowed is never shown pressed, whatever the row says.
    btnTableHeader->setChecked(btnTableHeader->isEnabled() && !header.isNull() && header.toInt() != 0);
    const QVariant align = s.GetCellValue(1);
    // -1 equals none of the three positions, so a selection without a common alignment leaves all
    // three buttons up.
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
    // The notification comes before the tab change: it builds the model for the new table and
    // makes the table context active, and only then is the tab there to be brought to the front.
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    if (mergedTabs_[1] && HostRibbon()) PostTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[1]));
}

void TWordProcessorForm::btnCreateTableClick()
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    TWPTableForm dialog(this);
    if (!dialog.ExecuteNew(editor_)) return;
    EditorNotify(ter::TER_KIND_COMMAND, 0);
    if (mergedTabs_[1] && HostRibbon()) SendTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[1]));
}

void TWordProcessorForm::btnTablePropertyClick()
{
    if (!currentTable_) return;
    TWPTableForm dialog(this);
    // The dialog borrows the model, which stays owned here. If it is cancelled nothing is
    // refreshed.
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
        // The selection changed without any change to the text, so the modified flag stays as it
        // is.
        EditorNotify(ter::TER_KIND_COMMAND, 0);
        return;
    }
    // The design tab is shown only with a model; a command that arrives
    // without one (a shortcut after the cursor left the table) does nothing.
    if (!currentTable_) return;
    // The reference is good only as long as the model lives; a refresh can drop or replace it.
    TTETable &t = *currentTable_;
    if (sender == btnInsertRowBefore || sender == btnInsertRowAfter) {
        t.InsertRow(sender == btnInsertRowBefore);
    } else if (sender == btnInsertColBefore || sender == btnInsertColAfter) {
        t.InsertColumn(sender == btnInsertColBefore);
    } else if (sender == btnDeleteColumns || sender == btnDeleteRows || sender == btnDeleteTable) {
        if (sender == btnDeleteTable) {
            t.SelectTable();
            t.DeleteCells(ter::DEL_TABLE);
        } else {
            t.DeleteCells(sender == btnDeleteColumns ? ter::DEL_COLS : ter::DEL_ROWS);
        }
        editor_->InfoUpdateModified();
        // Drops the model when the table is gone.
        EditorNotify(ter::TER_KIND_COMMAND, 0);
        // Returns here because the notification may have destroyed the model that t refers to. It
        // has also refreshed everything the last lines of this method would.
        return;
    } else if (sender == btnMergeCells) {
        t.MergeCells();
    } else if (sender == btnAlignCellTop || sender == btnAlignCellVCenter || sender == btnAlignCellBottom) {
        t.SetVertAlign(sender == btnAlignCellTop ? 0 : sender == btnAlignCellVCenter ? 1 : 2);
    } else if (sender == btnTableHeader) {
        // The click has already switched the button, so its state is the one wanted.
        t.SetHeaderRow(btnTableHeader->isChecked());
    }
    editor_->InfoUpdateModified();
    UpdateRibbonState(rgUndo | rgTable);
}

void TWordProcessorForm::CellSizeChanged(bool height)
{
    // The first test is needed because UpdateTableCommands writes the same edits: without it each
    // cursor move would set row heights and column widths, and selections with no common size
    // would receive 0.
    if (editor_->InInternalChange() || !currentTable_ || IsReadOnly()) return;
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
    // The same life cycle as the table model: one picture, dropped when another or none is at the
    // cursor or the text is read-only. A picture that stays current is only read again.
    if (currentImage_ && (currentImage_->PictId() != id || !valid)) currentImage_.reset();
    if (valid) {
        if (!currentImage_) currentImage_ = std::make_unique<TTEImage>(editor_, id);
        currentImage_->Read();
    }
    // The context is settled before the refresh, since UpdateImageCommands fills the size edits
    // only if the picture tab is visible.
    UpdateActiveContext();
    UpdateRibbonState(rgImage);
}

void TWordProcessorForm::UpdateImageCommands()
{
    int a = 2, w = 0;
    editor_->BeginInternalChange();
    if (MergedTabShown(2) && currentImage_) {
        edImageWidth->SetValue(TwipsToCm(currentImage_->Width(), 1));
        edImageHeight->SetValue(TwipsToCm(currentImage_->Height(), 1));
        a = currentImage_->VertAlign();
        w = currentImage_->Wrap();
        if (w == 0) {
            // A picture in line with the text moves with its paragraph, so the shared alignment
            // buttons show that paragraph's alignment and stay usable.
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
    // Vertical alignment has a meaning only for a picture in the text line; for a floating one, or
    // with no picture, the three buttons are up and disabled.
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
        // Takes back the switch made by the click, as in DoCommand.
        if (sender->isCheckable()) sender->setChecked(!sender->isChecked());
        return;
    }
    const int tag = sender->data().toInt();
    if (sender == btnAlignImageTop || sender == btnAlignImageVCenter || sender == btnAlignImageBottom)
        currentImage_->SetVertAlign(uint8_t(tag));
    else
        currentImage_->SetWrap(uint8_t(tag));
    // Refreshing from the model also releases the button that was down before, as the buttons do
    // not exclude one another by themselves.
    UpdateRibbonState(rgUndo | rgImage);
}

void TWordProcessorForm::ImageSizeChanged(bool height)
{
    // Values written by UpdateImageCommands stop here. Otherwise a size rounded for display would
    // change the picture: 1140 twips shown as 2.0 cm would come back as 1134.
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
        editor_->BeginInternalChange();
        UpdateImageCommands();
        editor_->EndInternalChange();
        UpdateRibbonState(rgUndo);
    }
}

// The page without its margins, in twips. An A4 page is 11906 twips wide; with 1134 on either side
// 9638 remain. Both results are 0 if there is no engine window, so callers get defined values in
// any case.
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
    if (file.isEmpty()) return;
    // The filter of the dialog is only a convenience. What the file is gets decided in the method
    // called here.
    InsertPictureFile(file);
}

// The last step of every picture insertion. It limits the size by the printable area, applies it,
// marks the text as modified and reports a command, upon which the picture model is built. Widths
// and heights are in twips. The id is handed back so that callers can return it directly.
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

// Inserts a picture at the cursor and returns its id, or 0 if the text cannot be changed.
// Metafiles and drawings are first rendered to a temporary PNG; other pictures are inserted from
// their own file unless the user chose to reduce them. Formats that cannot be read are reported by
// EWarning, so a caller has to expect exceptions.
int TWordProcessorForm::InsertPictureFile(const QString &fileName)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly()) return 0;
    // Declared before the switch so that it covers every branch and every throw below.
    WpObjTempFiles temp;
    // The horizontal resolution is used for width and height alike, which keeps the proportions of
    // the picture.
    const int dpi = editor_->logicalDpiX();
    switch (PictureFileKindOf(fileName)) {
    case TPictureFileKind::Metafile: {
        const TMetafileReader &reader = MetafileReader();
        // The reader is a function that has to be installed from elsewhere; without one the format
        // counts as unsupported. The drawing branch follows the same rule.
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
    // Ordinary pictures leave the switch and go on below; the other branches have all returned or
    // thrown.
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
    // The class comes from the bytes and not from the file name, so a JPEG with a wrong extension
    // is offered for resampling too.
    if (kind == framework::TGraphicClass::Bitmap || kind == framework::TGraphicClass::Jpeg ||
        kind == framework::TGraphicClass::Png) {
        QImage resampled;
        if (OfferResample(bytes, nullptr) == 1 && !(resampled = lastResampled_).isNull()) {
            // The result has been taken over above; clearing the member frees it for the next
            // insertion and does not keep a large image alive. The user's file stays untouched,
            // since only a temporary PNG is inserted in its place.
            lastResampled_ = QImage();
            inserted = temp.New(".png");
            if (!resampled.save(inserted, "PNG"))
                throw EWarning(WpObjTr("Impossibile scrivere il file \"%1\".").arg(QFileInfo(inserted).fileName()).toStdString());
        }
    }
    // Opened on the file that will really be inserted, so the size is that of the reduced picture
    // if there is one. Files without a readable size are refused before the engine sees them.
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
    // Emptied first, so that a result left by an earlier offer can never be taken for the present
    // one.
    lastResampled_ = QImage();
    wordprocessor::ui::TResampleImageForm dialog(this);
    double pw = 0, ph = 0;
    GetPrintableSizeCm(pw, ph);
    // The limit is the printable area of the page in centimetres; a picture that keeps within the
    // limits returns 0 below without the user being asked.
    dialog.SetMaxSize(pw, ph);
    if (image) dialog.LoadGraphic(*image);
    else dialog.LoadFromStream(bytes);
    if (!dialog.ExceedsLimits()) return 0;
    if (framework::ui::MessageDlg(WpObjTr(kResampleQuestion), framework::ui::TMsgDlgType::Confirmation,
                                  QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return 0;
    if (!dialog.Execute(1, true)) return 0;
    WpObjHourglass hourglass;
    const auto result = dialog.GetResult();
    // No result counts like a refusal: the caller then inserts the picture in its original size.
    if (!result) return 0;
    lastResampled_ = QImageFromBitmap(*result);
    return lastResampled_.isNull() ? 0 : 1;
}

// Inserts an image that exists only in memory. It returns 0 for a null image, a read-only text or
// a refusal by the engine, and throws no warning of its own, unlike the way through a file.
int TWordProcessorForm::InsertAcquiredImage(const QImage &image)
{
    ter::HTerWnd w = GetEditorHandle();
    if (!w || IsReadOnly() || image.isNull()) return 0;
    int id = 0;
    QImage pasted = image;
    if (OfferResample(QByteArray(), &image) == 1) {
        pasted = lastResampled_;
        lastResampled_ = QImage();
    }
    {
        // The inner block ends the waiting cursor as soon as the picture is pasted, before the
        // ribbon is refreshed.
        WpObjHourglass hourglass;
        id = ter::TerPastePicture(w, ter::CF_BITMAP, pasted, 0, 0, true);
    }
    if (id == 0) return 0;
    const int dpi = editor_->logicalDpiX();
    // The size is taken from the image actually pasted, which may be the reduced one. The call
    // also builds the picture model, so the format tab can be brought to the front after it.
    FitInsertedPicture(id, PictureTwipsOfPixels(pasted.width(), dpi), PictureTwipsOfPixels(pasted.height(), dpi));
    if (mergedTabs_[2] && HostRibbon()) PostTabMessage(HostRibbon()->IndexOfTab(mergedTabs_[2]));
    return id;
}

void TWordProcessorForm::btnTwainClick()
{
    if (!GetEditorHandle() || IsReadOnly()) return;
    // Each frame that arrives is inserted on its own and may bring up its own question about the
    // size. The tests are repeated in InsertAcquiredImage, since the text may have changed state
    // by then.
    TWPScanner::Run(this, [this](const QImage &frame) { InsertAcquiredImage(frame); });
}

} // namespace kelvo::wp

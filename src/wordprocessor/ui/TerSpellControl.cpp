/*
 * Shows an engine document as pages in a scroll area and turns keys, mouse, clipboard and drops
 * into engine calls. Input goes to the engine, which reports back through TerNotifyCallback; that
 * finds the control and runs its before and after steps, where fields, spelling and the modified
 * state are handled. Changes mark the page layout as dirty, and PagedLayout builds it again when
 * painting, hit testing or scrolling next needs it. BeginUpdate and EndUpdate must pair, as must
 * BeginInternalChange and EndInternalChange, which keep the control's own edits from counting as
 * the user's.
 */
#include "wordprocessor/ui/TerSpellControl.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <QTextLayout>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "lib/rtf/layout/PageLayout.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/ui/TerPrinting.h"
#include "lib/ter/TerWindow.h"

namespace kelvo::wp {

using namespace ter;

namespace {
constexpr int kPageGap = 16;   // pixels between pages and around them
constexpr int kSpellPopupGuardMs = 500;
// The living controls, in order of creation. The constructor adds a control and the destructor
// takes it out, so FindEditControl meets no destroyed one. The list is built on first use and so
// does not depend on the order of static initialisation.
std::vector<TCustomTESpellEditControl *> &EditControls()
{
    static std::vector<TCustomTESpellEditControl *> list;
    return list;
}
// The control FindEditControl matched last. Notices tend to come in runs from one window, so it is
// tried before the list; the destructor clears it when it points to the dying control.
TCustomTESpellEditControl *g_lastFound = nullptr;
// The engine's colours hold red in the lowest byte: red 255, green 128 and blue 0 give 0x0080FF.
// ColorOf is the inverse.
uint32_t RgbOf(const QColor &c) { return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16; }
QColor ColorOf(uint32_t rgb) { return QColor(int(rgb & 0xFF), int(rgb >> 8 & 0xFF), int(rgb >> 16 & 0xFF)); }
// A mouse point travels through the engine as one int, x in the low 16 bits and y in the high
// ones. UnpackPoint goes through int16_t to get the sign back: x = -5 is packed as 65531 and read
// as -5 again, which matters when the mouse is dragged out of the viewport.
int PackPoint(QPoint p) { return (p.x() & 0xFFFF) | (p.y() & 0xFFFF) << 16; }
QPoint UnpackPoint(int v) { return QPoint(int16_t(v & 0xFFFF), int16_t(uint32_t(v) >> 16)); }
}

// ======================= TCustomTEEditControl =======================

TCustomTEEditControl::TCustomTEEditControl(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

TCustomTEEditControl::~TCustomTEEditControl() = default;

// Brackets nest; only the outermost one switches the engine's refresh off and forgets earlier
// repaint requests.
void TCustomTEEditControl::BeginUpdate()
{
    if (updateCount_ == 0 && terWindow_) {
        TerEnableRefresh(terWindow_, false);
        pendingRepaint_ = false;
    }
    ++updateCount_;
}

// A repaint asked for by an inner bracket is remembered and carried out once, when the outermost
// bracket closes.
void TCustomTEEditControl::EndUpdate(bool repaint)
{
    pendingRepaint_ = pendingRepaint_ || repaint;
    if (updateCount_ <= 0)
        return;  // beyond the count: ignored
    if (--updateCount_ == 0 && terWindow_) {
        TerEnableRefresh(terWindow_, true);
        if (pendingRepaint_) {
            TerRepaint(terWindow_, false);
            viewport()->update();
        }
        pendingRepaint_ = false;
    }
}

int TCustomTEEditControl::CurrentLine() const { return terWindow_ ? TerGetParam(terWindow_, TP_CUR_LINE) : -1; }
int TCustomTEEditControl::CurrentColumn() const { return terWindow_ ? TerGetParam(terWindow_, TP_CUR_COL) : -1; }

bool TCustomTEEditControl::GetSelection(int &line1, int &col1, bool normalize, int &line2, int &col2) const
{
    if (!terWindow_ || !TerGetSelection(terWindow_, line1, col1, line2, col2))
        return false;
    if (normalize) {
        if (line2 < line1) {
            std::swap(line1, line2);
            std::swap(col1, col2);
        } else if (line1 == line2 && col2 < col1) {
            std::swap(col1, col2);
        }
    }
    return true;
}

int TCustomTEEditControl::PixelsToTwips(int n) const { return kelvo::wp::PixelsToTwips(n, resY_); }

// Does nothing when a window is already open, so each showing of the control may call it.
void TCustomTEEditControl::OpenTerWindow()
{
    if (terWindow_ || !IsTerLibraryLoaded())
        return;
    BeginInternalChange();
    const HTerWnd w = NewTerWindow(GetTerWindowStyle());
    if (w) {
        int x = 0, y = 0;
        // InitTerWindow stored the resolution as the engine gave it. It is read again here so that
        // a value of zero or less can be replaced by the screen's, and failing that by 96, before
        // PixelsToTwips uses it.
        TerGetDeviceRes(w, x, y);
        const int screen = logicalDpiY();
        resX_ = x > 0 ? x : (screen > 0 ? screen : 96);
        resY_ = y > 0 ? y : (screen > 0 ? screen : 96);
    }
    EndInternalChange();
}

void TCustomTEEditControl::CloseTerWindow()
{
    if (!terWindow_)
        return;
    BeginInternalChange();
    BeforeTerWindowDestroy();
    const HTerWnd w = terWindow_;
    // Set to null before CloseTer, so that anything called while the engine closes meets the null
    // checks of the methods here and not a half-destroyed window.
    terWindow_ = nullptr;
    CloseTer(w, true);
    EndInternalChange();
}

void TCustomTEEditControl::InitTerWindow(HTerWnd w)
{
    assert(w);
    TerSetFlags(w, true, 0x2);
    TerSetFlags2(w, true, 0x800);
    TerSetFlags3(w, true, 0x20000);
    TerSetFlags7(w, true, 0x10000000);
    TerSetFlags8(w, true, 0x800);
    TerSetFlags3(w, true, 0x4000);
    TerGetDeviceRes(w, resX_, resY_);
}

// ======================= TCustomTESpellEditControl =======================

QColor TCustomTESpellEditControl::DefaultReadOnlyColor() { return QApplication::palette().color(QPalette::Button); }

// Gives the spelling engine the few things it needs of the control. It holds a plain reference, so
// the control owns it and must outlive it.
struct TCustomTESpellEditControl::SpellHost : TTESpellHost {
    explicit SpellHost(TCustomTESpellEditControl &c) : c(c) {}
    TTerWindow *SpellWindow() const override { return c.terWindow_; }
    bool SpellReadOnly() const override { return c.readOnly_; }
    void SpellBeginUpdate() override { c.BeginUpdate(); }
    void SpellEndUpdate(bool repaint) override { c.EndUpdate(repaint); }
    void SpellUpdateModified() override { c.UpdateModified(); }
    void VisibleLines(int &first, int &last) const override
    {
        // The range 0 to -1 is empty and is what a hidden control reports. Otherwise the
        // viewport's top left and bottom right corners are turned into text positions, and these
        // into lines.
        first = 0;
        last = -1;
        if (!c.terWindow_ || !c.isVisible())
            return;
        int col = 0;
        TerAbsToRowCol(c.terWindow_, c.PositionAt(QPoint(0, 0)), first, col);
        TerAbsToRowCol(c.terWindow_, c.PositionAt(QPoint(c.viewport()->width(), c.viewport()->height())), last, col);
    }
    TCustomTESpellEditControl &c;
};

namespace {
// A count and not a flag, so that overlapping runs keep Running() true until the last
// TSpellCheckRun is destroyed.
int g_spellChecksRunning = 0;
// The guarded pointer turns null by itself when the dialog is destroyed, so Dialog() returns
// either a living dialog or null.
QPointer<QWidget> g_spellCheckDialog;
} // namespace

TSpellCheckRun::TSpellCheckRun() { ++g_spellChecksRunning; }
TSpellCheckRun::~TSpellCheckRun() { --g_spellChecksRunning; }
bool TSpellCheckRun::Running() { return g_spellChecksRunning > 0; }
QWidget *TSpellCheckRun::Dialog() { return g_spellCheckDialog.data(); }
void TSpellCheckRun::SetDialog(QWidget *dialog) { g_spellCheckDialog = dialog; }

// Moves the dialog left and up just enough to fit the available area: on a 1920 by 1080 screen at
// 0, 0 a dialog of 400 by 300 wanted at 1800, 900 goes to 1520, 780. The left and top limits are
// applied last, so a dialog larger than the area keeps its upper left corner visible.
QPoint SpellDialogPosition(QPoint under, QSize size, const QRect &available)
{
    QPoint at = under;
    if (at.x() + size.width() > available.x() + available.width())
        at.setX(available.x() + available.width() - size.width());
    if (at.y() + size.height() > available.y() + available.height())
        at.setY(available.y() + available.height() - size.height());
    at.setX(std::max(at.x(), available.x()));
    at.setY(std::max(at.y(), available.y()));
    return at;
}

// Shows the question and waits for the answer. The replacement is filled in whenever a button was
// pressed, but has a meaning only with Cambia.
TTESpellAnswer AskSpelling(QWidget *parent, QPoint under, const TTESpellQuestion &q, std::string &replacement)
{
    QDialog d(parent);
    g_spellCheckDialog = &d;
    d.setWindowTitle(QStringLiteral("Controllo ortografia"));
    auto *layout = new QVBoxLayout(&d);
    const QString line = QString::fromStdU16String(q.lineText);
    // The label shows HTML, so the three parts of the line are escaped one by one; a "<" in the
    // document would otherwise be read as markup. Only the tags added here colour the word.
    const QString context = line.left(q.start).toHtmlEscaped() + "<b><font color=red>" + line.mid(q.start, q.length).toHtmlEscaped() +
                            "</font></b>" + line.mid(q.start + q.length).toHtmlEscaped();
    auto *text = new QLabel(context, &d);
    text->setWordWrap(true);
    layout->addWidget(new QLabel(QStringLiteral("Parola non trovata nel dizionario:"), &d));
    layout->addWidget(text);
    // The field starts with the first suggestion, or with the word itself when there is none, so
    // Cambia can be pressed at once. Choosing in the list below overwrites it.
    auto *edit = new QLineEdit(QString::fromStdString(q.suggestions.empty() ? q.word : q.suggestions.front()), &d);
    layout->addWidget(edit);
    auto *list = new QListWidget(&d);
    for (const std::string &s : q.suggestions)
        list->addItem(QString::fromStdString(s));
    QObject::connect(list, &QListWidget::currentTextChanged, edit, &QLineEdit::setText);
    layout->addWidget(list);
    auto *buttons = new QHBoxLayout;
    TTESpellAnswer answer = TTESpellAnswer::Annulla;
    const std::pair<const char *, TTESpellAnswer> captions[] = {
        {"Ignora", TTESpellAnswer::Ignora}, {"Ignora tutto", TTESpellAnswer::IgnoraTutto},
        {"Aggiungi", TTESpellAnswer::Aggiungi}, {"Cambia", TTESpellAnswer::Cambia}, {"Annulla", TTESpellAnswer::Annulla}};
    for (const auto &[caption, a] : captions) {
        auto *b = new QPushButton(QString::fromUtf8(caption), &d);
        // The buttons all accept the dialog and leave their meaning in answer. Closing it with
        // Escape or from its frame rejects it, which is returned as Annulla.
        QObject::connect(b, &QPushButton::clicked, &d, [&d, &answer, a = a] {
            answer = a;
            d.accept();
        });
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    d.adjustSize();
    // No screen is found for a point outside all of them, as with a caret scrolled far away; the
    // primary screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(under);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    d.move(screen ? SpellDialogPosition(under, d.size(), screen->availableGeometry()) : under);
    if (d.exec() != QDialog::Accepted)
        return TTESpellAnswer::Annulla;
    replacement = edit->text().toStdString();
    // An emptied field does not delete the word: Cambia without a text counts as Ignora.
    if (answer == TTESpellAnswer::Cambia && replacement.empty())
        return TTESpellAnswer::Ignora;
    return answer;
}

TCustomTESpellEditControl::TCustomTESpellEditControl(QWidget *parent) : TCustomTEEditControl(parent)
{
    // The fonts drawn in place of missing ones and the printing, once for the program.
    static const bool installed = (InstallFontSubstitutions(), InstallTerPrinting(), true);
    (void)installed;
    EditControls().push_back(this);
    readOnlyColor_ = DefaultReadOnlyColor();
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    viewport()->setCursor(Qt::IBeamCursor);
    popup_ = new QMenu(this);
    // The tags are the engine's command numbers, passed to RunCommand as they stand; a negative
    // tag marks a separator. PopupMenuPopup reads them back from the actions to enable or disable
    // each entry.
    struct Item { const char *caption; int tag; } items[] = {
        {"Annulla", 638}, {"Ripeti", 747}, {"-", -1}, {"Copia", 629}, {"Taglia", 628},
        {"Incolla", 630}, {"Elimina", 606}, {"-", -1}, {"Seleziona tutto", 625},
    };
    for (const Item &it : items) {
        if (it.tag < 0) {
            popup_->addSeparator();
            continue;
        }
        QAction *a = popup_->addAction(QString::fromUtf8(it.caption));
        a->setData(it.tag);
        connect(a, &QAction::triggered, this, [this, tag = it.tag] { RunCommand(tag); });
    }
    connect(popup_, &QMenu::aboutToShow, this, &TCustomTESpellEditControl::PopupMenuPopup);
    wordPopup_ = new QMenu(this);
    // The release of the button that closed the popup (or chose in it) opens nothing:
    // the guard lasts half a second after the popup went.
    connect(wordPopup_, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(kSpellPopupGuardMs, this, [this] {
            // If the popup was opened again within the half second, the guard stays until that one
            // has closed too.
            if (!wordPopup_->isVisible())
                spellPopupGuard_ = false;
        });
    });
    // The host comes first because the engine is built on it and reaches the control through it.
    spellHost_ = std::make_unique<SpellHost>(*this);
    spellEngine_ = std::make_unique<TTESpellEngine>(*spellHost_);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

TCustomTESpellEditControl::~TCustomTESpellEditControl()
{
    // The order matters. The field manager and the list of controls let go first, so no one can
    // find this control any more; then the spelling engine goes, which works on the window through
    // its host; the window is closed last. The base destructor closes nothing, so it has to happen
    // here.
    destroying_ = true;
    if (fieldManager_)
        fieldManager_->UnregisterEdit(this);
    fieldManager_ = nullptr;
    auto &list = EditControls();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (g_lastFound == this)
        g_lastFound = nullptr;
    spellEngine_.reset();
    CloseTerWindow();
}

TCustomTESpellEditControl *TCustomTESpellEditControl::LastNotified() { return g_lastFound; }

// Finds the control of an engine window, or null when the handle is null or belongs to none, and
// remembers the match for the next call.
TCustomTESpellEditControl *TCustomTESpellEditControl::FindEditControl(HTerWnd w)
{
    if (!w)
        return nullptr;
    if (g_lastFound && g_lastFound->TerWindow() == w)
        return g_lastFound;
    for (TCustomTESpellEditControl *c : EditControls())
        if (c->TerWindow() == w)
            return g_lastFound = c;
    return nullptr;
}

// The engine calls this static function for every window, so the control is looked up first. A
// notice for a window without a control is dropped.
int TCustomTESpellEditControl::TerNotifyCallback(HTerWnd w, int message, int kind, int value)
{
    TCustomTESpellEditControl *c = FindEditControl(w);
    if (!c)
        return 0;
    switch (message) {
    case TER_MODIFIED:
    case TER_MODIFIED2:
        // Also changes the text does not show (pictures' frames and crops, borders, paper).
        c->PagesChanged();
        c->UpdateModified();
        break;
    case TER_ACTION: if (kind != TER_KIND_IGNORED) c->DoAfterAction(kind, value); break;
    case TER_BEFORE_ACTION: if (kind != TER_KIND_IGNORED) c->DoBeforeAction(kind, value); break;
    // A paste is passed on as the paste command, so that DoAfterAction checks spelling and updates
    // the modified state as for a command from the keyboard.
    case TER_PASTE: c->DoAfterAction(TER_KIND_COMMAND, ID_PASTE); break;
    default: break;
    }
    return 0;
}

// Builds the style bits from the settings. For setting1_ and setting2_ the value 3 joins what 1
// and 2 stand for: setting1_ = 3 on a read-only control with the other settings off gives 0x1 |
// 0x8 | 0x4 | 0x200 = 0x20D.
int TCustomTESpellEditControl::GetTerWindowStyle() const
{
    int style = 1;
    if (UseStyleFlag400()) style |= 0x400;
    if (setting1_ == 2 || setting1_ == 3) style |= 0x8;
    if (setting1_ == 1 || setting1_ == 3) style |= 0x4;
    if (setting2_ == 1 || setting2_ == 3) style |= 0x20;
    if (setting3_) style |= 0x40;
    if (readOnly_) style |= 0x200;
    return style;
}

HTerWnd TCustomTESpellEditControl::NewTerWindow(int style)
{
    lastStyle_ = style;
    const HTerWnd w = TerCreateWindowAlt(0, 0, viewport()->width(), viewport()->height(), -1, this, style);
    if (!w)
        return nullptr;
    // Stored before InitTerWindow, whose overrides call methods that work on terWindow_, and
    // before the callback is registered, so that early notices find their control.
    terWindow_ = w;
    pagesDirty_ = true;
    TerRegisterMsgCallback(w, &TCustomTESpellEditControl::TerNotifyCallback);
    InitTerWindow(w);
    // These commands toggle their option, so they are sent only when the state differs from the
    // wanted one; an unconditional call would switch off what is already on.
    if ((TerMenuSelect2(w, ID_OPTION_744) != 0) != setting4_) TerCommand(w, ID_OPTION_744);
    if ((TerMenuSelect2(w, ID_OPTION_821) != 0) != (setting2_ == 2 || setting2_ == 3)) TerCommand(w, ID_OPTION_821);
    if (readOnly_) TerSetReadOnly(w, true);
    // The document's own page colour is saved before ApplyPageColor may cover it with the
    // read-only colour.
    pageColor_ = uint32_t(TerGetParam(w, TP_PAGE_COLOR));
    ApplyPageColor();
    // Any change of the document's text or size reaches the view: the pages are laid out
    // again when next needed; the scroll range and the repaint wait until the edits of the
    // moment are done.
    connect(&w->doc, &QTextDocument::contentsChanged, this, &TCustomTESpellEditControl::PagesChanged);
    return w;
}

// Marks the layout at once but updates the view from the event loop. While one update is queued
// further calls add none, so a command that changes the document twenty times leads to one
// ViewChanged.
void TCustomTESpellEditControl::PagesChanged()
{
    pagesDirty_ = true;
    if (!viewUpdateQueued_) {
        viewUpdateQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            viewUpdateQueued_ = false;
            ViewChanged(false);
        });
    }
}

void TCustomTESpellEditControl::InitTerWindow(HTerWnd w)
{
    TCustomTEEditControl::InitTerWindow(w);
    // A control without a checker of its own takes the application's.
    if (!spellEngine_->Spell())
        spellEngine_->SetSpell(TLiveSpell::Application());
}

// Runs after keys, commands and a left button release. lastCursorLine_ is negative until the first
// call, so there is no earlier line to check then.
void TCustomTESpellEditControl::CheckCursorLines()
{
    if (!terWindow_)
        return;
    const int line = CurrentLine();
    // The line the cursor left holds the word just ended: it is judged now.
    if (lastCursorLine_ >= 0 && lastCursorLine_ != line)
        spellEngine_->CheckLines(lastCursorLine_, lastCursorLine_, false);
    spellEngine_->CheckLine(line);
    lastCursorLine_ = line;
}

// Queues one check from the event loop, however many paints ask for it before it runs. Doing it
// inside paintEvent would change the marks while they are being drawn.
void TCustomTESpellEditControl::QueueVisibleCheck()
{
    if (visibleCheckQueued_)
        return;
    visibleCheckQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        visibleCheckQueued_ = false;
        spellEngine_->CheckVisibleLines();
    });
}

void TCustomTESpellEditControl::CheckSpelling()
{
    if (terWindow_ && !readOnly_) {
        const TSpellCheckRun running;
        // During the run UpdateModified returns early, so replacements do not raise the modified
        // state one by one. It is called once after EndInternalChange; before that it would have
        // no effect.
        BeginInternalChange();
        spellEngine_->CheckDocument([this](const TTESpellQuestion &q, std::string &replacement) {
            // Earlier replacements have moved the text, so the pages and scroll range are brought
            // up to date before CaretRect places the dialog.
            ViewChanged();
            if (spellDialog_)
                return spellDialog_(q, replacement);
            return AskSpelling(this, viewport()->mapToGlobal(CaretRect().bottomLeft() + QPoint(0, 4)), q, replacement);
        });
        EndInternalChange();
        UpdateModified();
        ViewChanged();
    }
    setFocus(Qt::OtherFocusReason);
}

// Opens the suggestions for the marked word under a viewport point. True means the click is used
// up; false, for a word that is not marked, live spelling off or a popup already open, lets
// DoBeforeAction offer the ordinary menu.
bool TCustomTESpellEditControl::ShowWordPopup(QPoint at)
{
    if (!terWindow_ || !spellEngine_->IsActive() || !spellEngine_->Spell()->LiveSpelling() || wordPopup_->isVisible())
        return false;
    int line = 0, col = 0;
    TerAbsToRowCol(terWindow_, PositionAt(at), line, col);
    const auto word = spellEngine_->MarkedWordAt(line, col);
    if (!word)
        return false;
    wordPopup_->clear();
    // Copied, because popup() returns at once and the actions run later, when the local result is
    // gone. The lambdas hold their own copies of the word and the suggestion.
    const TTESpellEngine::MarkedWord w = *word;
    const std::vector<std::string> suggestions = spellEngine_->Spell()->Suggestions(w.word);
    // At most ten suggestions are listed, here and in the submenu.
    for (size_t i = 0; i < suggestions.size() && i < 10; ++i) {
        QAction *a = wordPopup_->addAction(QString::fromStdString(suggestions[i]));
        connect(a, &QAction::triggered, this, [this, w, s = suggestions[i]] {
            spellEngine_->ReplaceWord(w, s);
            DeselectTerText(terWindow_, true);
            ViewChanged();
        });
    }
    if (suggestions.empty())
        wordPopup_->addAction(QStringLiteral("(nessun suggerimento)"))->setEnabled(false);
    wordPopup_->addSeparator();
    // Auto-correct: the word is replaced by the suggestion chosen in the submenu.
    QMenu *autoCorrect = wordPopup_->addMenu(QStringLiteral("Correzione automatica"));
    autoCorrect->setEnabled(!suggestions.empty());
    for (size_t i = 0; i < suggestions.size() && i < 10; ++i)
        connect(autoCorrect->addAction(QString::fromStdString(suggestions[i])), &QAction::triggered, this,
                [this, w, s = suggestions[i]] {
                    spellEngine_->ReplaceWord(w, s);
                    DeselectTerText(terWindow_, true);
                    ViewChanged();
                });
    connect(wordPopup_->addAction(QStringLiteral("Ignora")), &QAction::triggered, this, [this, w] {
        spellEngine_->Ignore(w);
        ViewChanged();
    });
    connect(wordPopup_->addAction(QStringLiteral("Ignora tutto")), &QAction::triggered, this, [this, w] {
        spellEngine_->IgnoreAll(w);
        ViewChanged();
    });
    connect(wordPopup_->addAction(QStringLiteral("Aggiungi")), &QAction::triggered, this, [this, w] {
        spellEngine_->AddWord(w);
        ViewChanged();
    });
    wordPopup_->addSeparator();
    connect(wordPopup_->addAction(QStringLiteral("Controllo ortografia...")), &QAction::triggered, this,
            [this] { CheckSpelling(); });
    wordPopup_->popup(viewport()->mapToGlobal(at));
    // From now on releases of the right button open nothing, until the timer set in the
    // constructor lifts the guard.
    spellPopupGuard_ = true;
    return true;
}

// Takes the modified state over from the engine, but only upwards: an engine that reports no
// change does not clear it. Clearing is the work of ResetModified.
void TCustomTESpellEditControl::UpdateModified()
{
    if (InInternalChange() || readOnly_ || !terWindow_)
        return;
    if (TerIsModified(terWindow_))
        SetModified(true);
}

void TCustomTESpellEditControl::SetModified(bool value)
{
    if (modified_ == value)
        return;
    modified_ = value;
    emit modifiedChanged();
}

// Clears the control's flag and the engine's together; with the engine's left set, the next
// UpdateModified would raise the control's again.
void TCustomTESpellEditControl::ResetModified(bool recheckSpelling)
{
    SetModified(false);
    if (terWindow_)
        TerSetModify(terWindow_, false);
    spellEngine_->ClearCache();
    if (recheckSpelling)
        QueueVisibleCheck();
}

void TCustomTESpellEditControl::SetReadOnly(bool value)
{
    if (readOnly_ == value)
        return;
    // Without a window the value is just kept, and NewTerWindow applies it when one is opened.
    readOnly_ = value;
    if (!terWindow_)
        return;
    // The engine's modified flag is saved and put back, so that neither the switch nor the new
    // page colour counts as an edit.
    const bool engineModified = TerIsModified(terWindow_);
    TerSetReadOnly(terWindow_, value);
    ApplyPageColor();
    TerSetModify(terWindow_, engineModified);
}

// The read-only colour only covers the page colour: pageColor_ keeps its value and comes back when
// the control can be edited again.
void TCustomTESpellEditControl::ApplyPageColor()
{
    if (!terWindow_)
        return;
    TerSetPageBkColor(terWindow_, readOnly_ ? RgbOf(readOnlyColor_) : pageColor_);
    TerRepaint(terWindow_, false);
    viewport()->update();
}

void TCustomTESpellEditControl::SetPageColor(uint32_t rgb)
{
    pageColor_ = rgb;
    ApplyPageColor();
}

void TCustomTESpellEditControl::SetReadOnlyColor(const QColor &value)
{
    readOnlyColor_ = value;
    if (readOnly_)
        ApplyPageColor();
}

void TCustomTESpellEditControl::DoAfterAction(int kind, int value)
{
    // Only keys and commands move the cursor or change words here; mouse moves are followed in
    // mouseReleaseEvent.
    if (kind == TER_KIND_KEY || kind == TER_KIND_COMMAND)
        CheckCursorLines();
    // The modified state follows the edits.
    if ((kind == TER_KIND_COMMAND && (value == ID_DEL || value == ID_TAB || value == ID_PASTE || value == ID_UNDO ||
                                      value == ID_ENTER)) ||
        kind == TER_KIND_KEY)
        UpdateModified();
    emit actionDone(kind, value);
}

void TCustomTESpellEditControl::DoBeforeAction(int kind, int value)
{
    if (fieldManager_) {
        // A click or an activation makes this control the field manager's active one, so that
        // fields are inserted where the user works.
        if (kind == TER_KIND_LBUTTON_DOWN || kind == TER_KIND_RBUTTON_DOWN || kind == TER_KIND_ACTIVATE)
            fieldManager_->SetActiveEdit(this, true);
        else if (kind == TER_KIND_DEACTIVATE)
            fieldManager_->SetActiveEdit(this, false);
        // A field is deleted whole or not at all.
        if ((kind == TER_KIND_KEY && value == 8) ||
            (kind == TER_KIND_COMMAND && (value == ID_DEL || value == ID_CUT))) {
            // Key 8 is what keyPressEvent sends for Backspace. A refused deletion is cancelled in
            // the engine and leaves before beforeAction is emitted, so listeners hear nothing of
            // it.
            if (!CanDeleteSelection()) {
                TerIgnoreCommand(terWindow_);
                return;
            }
        }
    }
    // Only the mouse kinds carry a packed point in value; the result is used in their branches
    // alone.
    const QPoint at = UnpackPoint(value);
    const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
    if (kind == TER_KIND_LBUTTON_DOWN || kind == TER_KIND_RBUTTON_DOWN) {
        if (readOnly_)
            return;
        emit editorMouseDown(kind == TER_KIND_LBUTTON_DOWN ? Qt::LeftButton : Qt::RightButton, mods, at);
    } else if (kind == TER_KIND_LBUTTON_UP || kind == TER_KIND_RBUTTON_UP) {
        if (readOnly_)
            return;  // a read-only control opens nothing and fires nothing
        const Qt::MouseButton button = kind == TER_KIND_LBUTTON_UP ? Qt::LeftButton : Qt::RightButton;
        bool handled = false;
        if (button == Qt::RightButton) {
            // The guard or an opened word popup uses up the right button's release: no ordinary
            // menu and no editorMouseUp follow. The ordinary menu does not count as handled, so
            // the signal is still sent with it.
            handled = spellPopupGuard_ || ShowWordPopup(at);
            if (!handled && defaultPopupMenu_)
                popup_->popup(viewport()->mapToGlobal(at));
        }
        if (!handled)
            emit editorMouseUp(button, mods, at);
    }
    emit beforeAction(kind, value);
}

void TCustomTESpellEditControl::PopupMenuPopup()
{
    for (QAction *a : popup_->actions()) {
        if (a->isSeparator())
            continue;
        const int tag = a->data().toInt();
        // The engine knows just its own clipboard, so Paste is also enabled when the system
        // clipboard holds something CanInsert accepts. TerMenuEnable returns 0 for a command that
        // is available.
        const bool systemPaste = tag == ID_PASTE && QGuiApplication::clipboard() && CanInsert(QGuiApplication::clipboard()->mimeData());
        a->setEnabled(terWindow_ && (TerMenuEnable(terWindow_, tag) == 0 || systemPaste));
    }
}

// Runs an engine command as the menu and the keyboard ask for it; extend makes a cursor movement
// stretch the selection. Returns whether the command was carried out.
bool TCustomTESpellEditControl::RunCommand(int id, bool extend)
{
    if (!terWindow_)
        return false;
    // The system clipboard has priority; the engine's own paste is reached only when it holds
    // nothing that can be inserted.
    if (id == ID_PASTE && !readOnly_) {
        const QMimeData *m = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
        if (CanInsert(m))
            return InsertMimeData(*m);
    }
    std::u16string copied;
    // The selected text is read before the command, because after a cut it is gone.
    if (id == ID_COPY || id == ID_CUT) {
        int n = 0;
        copied = TerGetTextSelU(terWindow_, n);
    }
    // The target is worked out from the cursor's place before the command moves it. Afterwards it
    // overrides where the engine went; when extending, the cursor is first set back to the old
    // anchor and then dragged to the target.
    const int target = LineMoveTarget(id);
    const int anchor = terWindow_->cur.anchor();
    // Set for this one command only; left on, the next plain movement would select text too.
    terWindow_->extendSelection = extend;
    const bool done = TerCommand(terWindow_, id);
    terWindow_->extendSelection = false;
    if (done && target >= 0) {
        // Moves by screen lines and pages follow the lines the view shows.
        terWindow_->cur.setPosition(extend ? anchor : target);
        if (extend)
            terWindow_->cur.setPosition(target, QTextCursor::KeepAnchor);
    }
    if (done && !copied.empty() && QGuiApplication::clipboard()) {
        // Other programs get the text and its RTF; inside the program the engine keeps the RTF too.
        auto *data = new QMimeData;
        data->setText(QString::fromStdU16String(copied));
        const QByteArray rtf = QByteArray::fromStdString(TerClipboardRtf());
        data->setData(QStringLiteral("text/rtf"), rtf);
        data->setData(QStringLiteral("application/rtf"), rtf);
        // The clipboard takes ownership of the data object.
        QGuiApplication::clipboard()->setMimeData(data);
    }
    ViewChanged();
    EnsureCaretVisible();
    return done;
}

// ----------------------- clipboard and drops -----------------------

namespace {
// Returns the data of the first RTF format present, under the names programs commonly use for it,
// or an empty array.
QByteArray RtfOf(const QMimeData &m)
{
    for (const char *kind : {"text/rtf", "application/rtf", "text/richtext"})
        if (m.hasFormat(QLatin1String(kind)))
            return m.data(QLatin1String(kind));
    return {};
}
enum class FileKind { None, Rtf, Picture, Text };
// The suffix decides for RTF and text, in either case of letters. Other files count as pictures
// when Qt can read them, so a picture is recognised whatever its suffix. Addresses that are not
// local files are None.
FileKind KindOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return FileKind::None;
    const QString path = url.toLocalFile();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("rtf"))
        return FileKind::Rtf;
    if (suffix == QLatin1String("txt"))
        return FileKind::Text;
    return QImageReader(path).canRead() ? FileKind::Picture : FileKind::None;
}
}

bool TCustomTESpellEditControl::CanInsert(const QMimeData *m) const
{
    if (!m || readOnly_ || !terWindow_)
        return false;
    // When files are offered they alone decide, and one usable file is enough. File managers often
    // send the paths as text too, which should not end up in the document.
    if (m->hasUrls()) {
        for (const QUrl &u : m->urls())
            if (KindOf(u) != FileKind::None)
                return true;
        return false;
    }
    return !RtfOf(*m).isEmpty() || m->hasImage() || (m->hasText() && !m->text().isEmpty());
}

// Inserts at the cursor what a drop or the system clipboard brings: files (RTF documents,
// pictures, plain text), RTF as rich text, a picture, or plain text. Nothing while read-only.
bool TCustomTESpellEditControl::InsertMimeData(const QMimeData &m)
{
    // The engine is asked first, as for a paste command, so a listener can refuse before anything
    // changes.
    if (!CanInsert(&m) || !terWindow_->BeforeAction(TER_KIND_COMMAND, ID_PASTE))
        return false;
    bool done = false;
    QStringList refused;
    BeginUpdate();
    if (m.hasUrls()) {
        // The files are tried one by one: a failing file is noted for the message and the rest
        // still go in. Files of an unknown kind are skipped without a word.
        for (const QUrl &u : m.urls()) {
            const QString path = u.toLocalFile();
            bool ok = false;
            switch (KindOf(u)) {
            case FileKind::Rtf: ok = TerInsertRtfFile(terWindow_, path.toLocal8Bit().toStdString(), -1, -1, false); break;
            case FileKind::Picture: ok = TerInsertPictureFile(terWindow_, path.toLocal8Bit().toStdString(), true, 0, false) > 0; break;
            case FileKind::Text: {
                QFile f(path);
                ok = f.open(QIODevice::ReadOnly) && TerInsertTextU(terWindow_, QString::fromUtf8(f.readAll()).toStdU16String(), -1, 0, false);
                break;
            }
            case FileKind::None: break;
            }
            if (ok)
                done = true;
            else if (KindOf(u) != FileKind::None)
                refused << QFileInfo(path).fileName();
        }
    } else if (const QByteArray rtf = RtfOf(m); !rtf.isEmpty()) {
        done = InsertRtfBufU(terWindow_, rtf.constData(), int(rtf.size()), -1, -1, false);
        if (!done)
            refused << QStringLiteral("RTF");
    } else if (m.hasImage()) {
        done = TerPastePicture(terWindow_, CF_BITMAP, qvariant_cast<QImage>(m.imageData()), 0, 0, false) > 0;
    } else {
        done = TerInsertTextU(terWindow_, m.text().toStdU16String(), -1, 0, false);
    }
    EndUpdate(true);
    // Sent only when something was inserted; the callback turns it into the paste action, which
    // checks spelling and updates the modified state.
    if (done)
        terWindow_->Notify(TER_PASTE, 0, 0);
    ViewChanged();
    EnsureCaretVisible();
    // The message box blocks, so it comes after the brackets are closed and the view shows what
    // did go in. A lone "RTF" has its own text; otherwise the names are listed, as in "a.png,
    // b.rtf".
    if (!refused.isEmpty())
        QMessageBox::warning(this, QApplication::applicationName(),
                             refused.size() == 1 && refused.front() == QLatin1String("RTF")
                                 ? QStringLiteral("Il testo RTF degli appunti non è leggibile e non è stato inserito.")
                                 : QStringLiteral("Non è stato possibile leggere e inserire: %1.").arg(refused.join(QStringLiteral(", "))));
    return done;
}

void TCustomTESpellEditControl::dragEnterEvent(QDragEnterEvent *e)
{
    if (CanInsert(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TCustomTESpellEditControl::dragMoveEvent(QDragMoveEvent *e)
{
    if (!CanInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    // The caret shows where the drop goes.
    terWindow_->cur.setPosition(PositionAt(e->position().toPoint()));
    viewport()->update();
    e->acceptProposedAction();
}

void TCustomTESpellEditControl::dropEvent(QDropEvent *e)
{
    if (!CanInsert(e->mimeData())) {
        e->ignore();
        return;
    }
    // The drop point is worked out again, since the last drag move may have been elsewhere.
    terWindow_->cur.setPosition(PositionAt(e->position().toPoint()));
    setFocus(Qt::OtherFocusReason);
    if (InsertMimeData(*e->mimeData()))
        e->acceptProposedAction();
}

// ----------------------- loading and saving -----------------------

bool TCustomTESpellEditControl::LoadFromStream(QIODevice &stream)
{
    assert(terWindow_);
    if (!terWindow_)
        return false;
    // A closed stream is opened for reading, and reading starts at the beginning whatever its
    // position was. An empty stream returns false with the document untouched.
    if (!stream.isOpen())
        stream.open(QIODevice::ReadOnly);
    stream.seek(0);
    const QByteArray bytes = stream.readAll();
    if (bytes.isEmpty())
        return false;
    const bool ok = WriteTerBuffer(terWindow_, bytes.toStdString());
    // The fields are brought up to date only after a successful load, and only when a manager can
    // supply them.
    if (ok && fieldManager_)
        UpdateFields(nullptr);
    ViewChanged();
    return ok;
}

bool TCustomTESpellEditControl::LoadFromFile(const QString &fileName)
{
    assert(terWindow_);
    if (!terWindow_)
        return false;
    // Loading counts as an internal change, so UpdateModified does not take the new text for an
    // edit by the user.
    BeginInternalChange();
    const bool ok = ReadTerFile(terWindow_, fileName.toLocal8Bit().toStdString());
    if (ok && fieldManager_)
        UpdateFields(nullptr);
    ApplyPageColor();
    EndInternalChange();
    ViewChanged();
    return ok;
}

bool TCustomTESpellEditControl::SaveToStream(QIODevice &stream)
{
    assert(terWindow_);
    if (!terWindow_)
        return false;
    // Stored with the fields shown by name. Without a manager the fields keep the text
    // they show: there is nothing to name them by.
    const QTextCursor keep = terWindow_->cur;
    // Refresh is held back while the fields change to names and back, so the switch does not show
    // on screen. The cursor and the former display are restored before the bracket closes.
    BeginUpdate();
    const bool values = showFieldValues_;
    if (fieldManager_)
        SetShowFieldValues(false, false);
    const std::string bytes = ReadTerBuffer(terWindow_);
    if (fieldManager_)
        SetShowFieldValues(values, false);
    terWindow_->cur = keep;
    EndUpdate(false);
    if (!stream.isOpen())
        stream.open(QIODevice::WriteOnly);
    stream.seek(0);
    // True only when all bytes were taken. The stream is left open for the caller.
    return stream.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool TCustomTESpellEditControl::SaveToFile(const QString &fileName, bool resolveFields)
{
    assert(terWindow_);
    if (!terWindow_)
        return false;
    BeginUpdate();
    const bool values = showFieldValues_;
    if (fieldManager_) {
        // With resolveFields the file gets the fields' values, computed between the manager's
        // before and after steps; otherwise, or with values disabled, it gets their names. The
        // former display comes back after saving, whether it succeeded or not.
        if (resolveFields && fieldManager_->GetValuesEnabled()) {
            fieldManager_->DoBeforeUpdateAllFields(this, true);
            SetShowFieldValues(true, false);
            fieldManager_->DoAfterUpdateAllFields(this);
        } else {
            SetShowFieldValues(false, false);
        }
    }
    const bool ok = SaveTerFile(terWindow_, fileName.toLocal8Bit().toStdString());
    if (fieldManager_)
        SetShowFieldValues(values, false);
    EndUpdate(false);
    return ok;
}

// ----------------------- the paged view -----------------------

int TCustomTESpellEditControl::ViewZoom() const { return terWindow_ ? std::max(1, terWindow_->zoom) : 100; }
// Screen size over natural size: 1.0 at 100 percent. ViewZoom keeps the zoom at 1 or more, so the
// scale is never zero.
double TCustomTESpellEditControl::Scale() const { return ViewZoom() / 100.0; }

// The pages as printed: laid out again, with the measures of the last layout, once the
// document has changed.
const rtf::layout::PageLayout &TCustomTESpellEditControl::PagedLayout() const
{
    // The layout is kept between calls, because painting, hit testing and scrolling ask for it
    // many times over. Without a window an empty document is laid out, so callers still get a
    // valid reference.
    if (!pages_ || (pagesDirty_ && terWindow_)) {
        if (terWindow_)
            pages_.emplace(terWindow_->PagedLayout());
        else
            pages_.emplace(rtf::Document{});
        pagesDirty_ = false;
    }
    return *pages_;
}

int TCustomTESpellEditControl::ParagraphsMeasured() const
{
    return terWindow_ && terWindow_->layoutCache ? terWindow_->layoutCache->ParagraphsMeasured() : 0;
}

std::vector<QRect> TCustomTESpellEditControl::PageRects() const
{
    std::vector<QRect> rects;
    if (!terWindow_)
        return rects;
    const rtf::layout::PageLayout &l = PagedLayout();
    // A 96-dpi pixel is 15 twips; each page its own paper, centred, one under the other.
    const double k = Scale() / 15.0;
    // The widest page decides whether the view scrolls sideways. A4 paper, 11906 twips wide, takes
    // 794 pixels at 100 percent and 397 at 50.
    int widest = 0;
    for (int i = 0; i < l.PageCount(); ++i)
        widest = std::max(widest, int(std::lround(l.PageAt(i).width * k)));
    const int totalW = widest + 2 * kPageGap;
    const int shift = totalW > viewport()->width() ? horizontalScrollBar()->value() : 0;
    int y = kPageGap - verticalScrollBar()->value();
    for (int i = 0; i < l.PageCount(); ++i) {
        const rtf::layout::Page &pg = l.PageAt(i);
        const int pw = int(std::lround(pg.width * k)), ph = int(std::lround(pg.height * k));
        // When the pages fit they are centred in the viewport. Otherwise they are centred on the
        // widest: with widest 1000, a page of 800 starts at 16 + 100 = 116, less the horizontal
        // scroll.
        const int x = totalW > viewport()->width() ? kPageGap + (widest - pw) / 2 : (viewport()->width() - pw) / 2;
        rects.emplace_back(x - shift, y, pw, ph);
        y += ph + kPageGap;
    }
    return rects;
}

// Turns a point in page twips into viewport pixels. It scales by the page's rounded rectangle,
// just as paintEvent does, so the caret's place and the drawn text agree at any zoom. The page
// number is clamped to the existing pages.
QPointF TCustomTESpellEditControl::ToView(int page, QPointF twips) const
{
    const std::vector<QRect> r = PageRects();
    const QRect pr = r.at(size_t(std::clamp(page, 0, int(r.size()) - 1)));
    const rtf::layout::Page &pg = PagedLayout().PageAt(std::clamp(page, 0, int(r.size()) - 1));
    return QPointF(pr.left() + twips.x() * pr.width() / pg.width, pr.top() + twips.y() * pr.height() / pg.height);
}

void TCustomTESpellEditControl::ViewChanged(bool relayout)
{
    if (!terWindow_)
        return;
    // Changes of the text mark the pages themselves; a command may change the paper or the
    // headers, which the text does not show.
    pagesDirty_ = pagesDirty_ || relayout;
    // Only the sizes of the rectangles count here, so the current scroll position does not matter.
    // Two pages of 1123 pixels make 16 + 2 * (1123 + 16) = 2294 in height; a viewport of 800 then
    // scrolls from 0 to 1494.
    const std::vector<QRect> rects = PageRects();
    int totalH = kPageGap, widest = 0;
    for (const QRect &r : rects) {
        totalH += r.height() + kPageGap;
        widest = std::max(widest, r.width());
    }
    verticalScrollBar()->setRange(0, std::max(0, totalH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    horizontalScrollBar()->setRange(0, std::max(0, widest + 2 * kPageGap - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    // While refresh is off the scroll ranges are still set, but the repaint is left to the closing
    // EndUpdate.
    if (IsRefreshEnabled())
        viewport()->update();
}

namespace {
// The wavy line of a display mark under some text (page twips, pixel: twips of a pixel).
void PaintWave(QPainter &painter, const QRectF &r, const QColor &color, double pixel)
{
    QPainterPath path;
    // The line swings around a height one amplitude above the bottom, so its low points touch the
    // bottom of the text's rectangle. At 15 twips to a pixel the amplitude is 22.5 and the step
    // 30; both grow as the zoom shrinks, which keeps the wave's size on screen.
    const double amp = 1.5 * pixel, step = 2 * pixel, y = r.bottom() - amp;
    path.moveTo(r.left(), y);
    int k = 0;
    for (double x = r.left() + step; x <= r.right() + 0.01; x += step, ++k)
        path.lineTo(x, k % 2 == 0 ? y + amp : y - amp);
    QPen pen(color);
    pen.setWidthF(pixel);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}
}

void TCustomTESpellEditControl::paintEvent(QPaintEvent *)
{
    QueueVisibleCheck();  // what is shown now is checked after the paint
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().color(QPalette::Dark));
    if (!terWindow_)
        return;
    const rtf::layout::PageLayout &l = PagedLayout();
    const std::vector<QRect> rects = PageRects();
    // Selection, display marks and caret on the placed lines.
    std::vector<std::pair<int, QRectF>> selection;
    // The engine counts positions through the whole document, while the layout has its own kind of
    // position; LayoutPositionOf translates before the rectangles are asked for.
    if (terWindow_->cur.hasSelection())
        selection = l.SelectionRects(terWindow_->LayoutPositionOf(terWindow_->cur.anchor()), terWindow_->LayoutPositionOf(terWindow_->cur.position()));
    struct Wave { int page; QRectF rect; QColor color; };
    std::vector<Wave> waves;
    for (const TTerWindow::Mark &m : terWindow_->marks) {
        if (!m.wave)
            continue;
        // A mark with colour 0 is drawn in red.
        const QColor color = m.color ? ColorOf(m.color) : QColor(Qt::red);
        for (const auto &[page, r] : l.SelectionRects(terWindow_->LayoutPositionOf(m.a.position()), terWindow_->LayoutPositionOf(m.b.position())))
            waves.push_back(Wave{page, r, color});
    }
    std::optional<rtf::layout::CaretPlace> caret;
    // The caret is drawn only while the control has the focus and can be edited.
    if (hasFocus() && !readOnly_)
        caret = l.CaretAt(terWindow_->LayoutPositionOf(terWindow_->cur.position()));
    QColor highlight = palette().color(QPalette::Highlight);
    highlight.setAlpha(110);
    const QColor page = ColorOf(terWindow_->pageColor);
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRect &r = rects[i];
        // Pages scrolled out of view are skipped, which keeps painting quick in long documents.
        if (!r.intersects(viewport()->rect()))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(r, page);
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        const rtf::layout::Page &pg = l.PageAt(int(i));
        painter.save();
        // The clip is set while the coordinates are still pixels. After the translation and the
        // scaling everything below is drawn in page twips from the page's corner.
        painter.setClipRect(r);
        painter.translate(r.topLeft());
        painter.scale(r.width() / pg.width, r.height() / pg.height);
        const double pixel = pg.width / r.width();  // twips of a pixel
        // The cells' grid, on screen only: the cells' own borders are drawn over it.
        QPen grid(QColor(190, 190, 190));
        // A cosmetic pen stays one pixel wide under the scaling; a width in twips would vanish at
        // small zooms.
        grid.setCosmetic(true);
        painter.setPen(grid);
        painter.setBrush(Qt::NoBrush);
        for (const rtf::layout::PlacedBox &b : pg.boxes)
            if (b.cell)
                painter.drawRect(b.rect);
        // The order sets what covers what: grid, page content, the translucent selection, waves
        // and at last the caret.
        l.PaintPage(painter, int(i), false);
        for (const auto &[at, rect] : selection)
            if (at == int(i))
                painter.fillRect(rect, highlight);
        for (const Wave &w : waves)
            if (w.page == int(i))
                PaintWave(painter, w.rect, w.color, pixel);
        if (caret && caret->page == int(i))
            painter.fillRect(QRectF(caret->rect.left(), caret->rect.top(), pixel, caret->rect.height()), Qt::black);
        painter.restore();
    }
}

// The caret's rectangle in viewport pixels, one pixel wide and at least one high. It needs an open
// window, which its callers check.
QRect TCustomTESpellEditControl::CaretRect() const
{
    const rtf::layout::PageLayout &l = PagedLayout();
    const auto caret = l.CaretAt(terWindow_->LayoutPositionOf(terWindow_->cur.position()));
    // A position without a place in the layout gives a small rectangle at the first page's corner,
    // so callers always have something to scroll to.
    if (!caret)
        return QRect(ToView(0, QPointF()).toPoint(), QSize(1, 16));
    const QPointF top = ToView(caret->page, caret->rect.topLeft()), bottom = ToView(caret->page, caret->rect.bottomLeft());
    return QRect(QPoint(int(std::floor(top.x())), int(std::floor(top.y()))), QSize(1, std::max(1, int(std::lround(bottom.y() - top.y())))));
}

// Turns a viewport point into a text position and also takes points outside the viewport, since
// the page rectangles cover the whole document; Page Up and Page Down rely on this.
int TCustomTESpellEditControl::PositionAt(QPoint v) const
{
    const rtf::layout::PageLayout &l = PagedLayout();
    const std::vector<QRect> rects = PageRects();
    // The page under the point, or the nearest one above or below it.
    int page = 0;
    // The last page that starts above the point wins, with the gap between pages split in half: if
    // the second page begins at 1155, y = 1145 still belongs to the first page and 1148 to the
    // second.
    for (size_t i = 0; i < rects.size(); ++i)
        if (v.y() >= rects[i].top() - kPageGap / 2)
            page = int(i);
    const QRect &r = rects.at(size_t(page));
    const rtf::layout::Page &pg = l.PageAt(page);
    const QPointF at((v.x() - r.left()) * pg.width / r.width(), (v.y() - r.top()) * pg.height / r.height());
    std::optional<rtf::layout::TextPosition> hit = l.HitTest(page, at);
    // A page without body text (a table's overflow cannot make one, a break can): the pages before.
    for (int p = page - 1; !hit && p >= 0; --p)
        hit = l.HitTest(p, QPointF(at.x(), l.PageAt(p).height));
    const int abs = hit ? terWindow_->AbsOfLayoutPosition(*hit) : -1;
    // With no text found the last cursor position is returned; Qt's count includes the closing
    // paragraph separator, hence the minus one.
    return abs < 0 ? terWindow_->doc.characterCount() - 1 : abs;
}

// Where Up, Down, Home, End, PgUp and PgDn lead on the lines the pages show; -1 for other commands.
int TCustomTESpellEditControl::LineMoveTarget(int id) const
{
    const rtf::layout::PageLayout &l = PagedLayout();
    const rtf::layout::TextPosition here = terWindow_->LayoutPositionOf(terWindow_->cur.position());
    switch (id) {
    case 610:
    case 611: {
        // 610 leads to the start of the line as shown and 611 to its end, which need not be the
        // paragraph's.
        const auto bounds = l.LineBounds(here);
        return bounds ? terWindow_->AbsOfLayoutPosition(id == 610 ? bounds->first : bounds->second) : -1;
    }
    case 602:
    case 603: {
        const auto caret = l.CaretAt(here);
        if (!caret)
            return -1;
        // The first line above or below at the caret's horizontal place, on the next page if need be.
        const bool down = id == 603;
        const double x = caret->rect.left(), step = 40;
        for (int p = caret->page; p >= 0 && p < l.PageCount(); p += down ? 1 : -1) {
            const double height = l.PageAt(p).height;
            // On the caret's own page the search starts just beyond its line; on another page it
            // starts at the edge it enters by, the top when going down and the bottom when going
            // up.
            double y = p != caret->page ? (down ? 0 : height) : down ? caret->rect.bottom() + 1 : caret->rect.top() - 1;
            for (; y >= 0 && y <= height; y += down ? step : -step) {
                const auto hit = l.HitTest(p, QPointF(x, y));
                const auto there = hit ? l.CaretAt(*hit) : std::nullopt;
                if (!there)
                    break;
                // A hit may still fall on the caret's own line, for instance in the space between
                // two lines. It counts only when it lies on another page or its top differs by
                // more than one twip in the wanted direction; otherwise y goes on by 40 twips.
                const bool otherLine = there->page != caret->page || (down ? there->rect.top() > caret->rect.top() + 1
                                                                           : there->rect.top() < caret->rect.top() - 1);
                if (otherLine)
                    return terWindow_->AbsOfLayoutPosition(*hit);
            }
        }
        return terWindow_->cur.position();  // the first or the last line: it stays
    }
    case ID_PGUP:
    case ID_PGDN: {
        // A screen further up or down, at the caret's horizontal place.
        const QRect caret = CaretRect();
        // One caret height less than the viewport, so a line of the old screen stays in sight: 800
        // pixels and a caret of 20 move by 780. A very low viewport still moves by one pixel.
        const int step = std::max(1, viewport()->height() - caret.height());
        return PositionAt(caret.center() + QPoint(0, id == ID_PGUP ? -step : step));
    }
    default: return -1;
    }
}

// Scrolls up or down only when the caret lies outside the viewport, and leaves the horizontal
// position alone.
void TCustomTESpellEditControl::EnsureCaretVisible()
{
    if (!terWindow_)
        return;
    const QRect caret = CaretRect();
    QScrollBar *vs = verticalScrollBar();
    // CaretRect is relative to the viewport; adding the scroll value gives the height in the whole
    // document. A caret above the view is shown with 48 pixels over it, or the view goes to the
    // very top when the caret is near it; one below gets 16 pixels under it.
    const int top = caret.top() + vs->value(), bottom = caret.bottom() + vs->value();
    if (top < vs->value())
        vs->setValue(top < 4 * kPageGap + caret.height() ? 0 : top - 3 * kPageGap);
    else if (bottom > vs->value() + viewport()->height())
        vs->setValue(bottom - viewport()->height() + kPageGap);
}

void TCustomTESpellEditControl::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    ViewChanged(false);  // the pages keep their layout
}

void TCustomTESpellEditControl::showEvent(QShowEvent *e)
{
    // The engine window is created at the first showing and not in the constructor, when the
    // viewport has no final size and overrides could not be reached.
    OpenTerWindow();
    QAbstractScrollArea::showEvent(e);
    if (terWindow_ && (TerMenuSelect2(terWindow_, ID_OPTION_744) != 0) != setting4_)
        TerCommand(terWindow_, ID_OPTION_744);
    ViewChanged();
}

void TCustomTESpellEditControl::keyPressEvent(QKeyEvent *e)
{
    if (!terWindow_) {
        e->ignore();
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    int command = -1;
    // The platform's standard shortcuts are tried before the editor's accelerator table, so they
    // win when both know a key.
    if (e->matches(QKeySequence::Copy)) command = ID_COPY;
    else if (e->matches(QKeySequence::Cut)) command = ID_CUT;
    else if (e->matches(QKeySequence::Paste)) command = ID_PASTE;
    else if (e->matches(QKeySequence::SelectAll)) command = ID_SELECT_ALL;
    else if (e->matches(QKeySequence::Undo)) command = ID_UNDO;
    else if (e->matches(QKeySequence::Redo)) command = ID_REDO;
    else command = AcceleratorCommand(e->key(), int(mods));
    if (command >= 0) {
        // Qt reports Shift and Tab together as Backtab, so that key counts as shifted too.
        RunCommand(command, (mods & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab);
        e->accept();
        return;
    }
    // Reached when the accelerator table has no command for the key. The code 8 is the one
    // DoBeforeAction looks for to protect fields.
    if (e->key() == Qt::Key_Backspace) {
        TerTypeKey(terWindow_, 8, u"");
    } else if (!ctrl && !e->text().isEmpty() && e->text().at(0).isPrint()) {
        TerTypeKey(terWindow_, e->text().at(0).unicode(), e->text().toStdU16String());
    } else {
        // Keys that neither run a command nor type a character, Ctrl combinations among them, go
        // to the base class and are not marked as accepted here.
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    e->accept();
    ViewChanged();
    EnsureCaretVisible();
}

void TCustomTESpellEditControl::inputMethodEvent(QInputMethodEvent *e)
{
    // Text from an input method goes through the engine like typed keys (refused while read-only).
    if (terWindow_ && !e->commitString().isEmpty() && !readOnly_) {
        const QString s = e->commitString();
        for (QChar ch : s)
            TerTypeKey(terWindow_, ch.unicode(), QString(ch).toStdU16String());
        ViewChanged();
        EnsureCaretVisible();
    }
    e->accept();
}

QVariant TCustomTESpellEditControl::inputMethodQuery(Qt::InputMethodQuery q) const
{
    // Tells Qt that input methods may work on this control, so their text arrives in
    // inputMethodEvent.
    if (q == Qt::ImEnabled)
        return true;
    return QAbstractScrollArea::inputMethodQuery(q);
}

void TCustomTESpellEditControl::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    if (!terWindow_)
        return;
    const QPoint at = e->position().toPoint();
    if (readOnly_ && e->button() == Qt::RightButton)
        return;
    // The engine is told before the cursor moves, and a refusal leaves cursor and selection as
    // they are. This call also leads to DoBeforeAction, which emits editorMouseDown.
    if (!terWindow_->BeforeAction(e->button() == Qt::RightButton ? TER_KIND_RBUTTON_DOWN : TER_KIND_LBUTTON_DOWN, PackPoint(at)))
        return;
    if (e->button() == Qt::LeftButton) {
        const int pos = PositionAt(at);
        // Shift keeps the anchor, so the click extends the selection; a plain click starts a new
        // one, which mouseMoveEvent stretches while selecting_ is set.
        terWindow_->cur.setPosition(pos, (e->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        selecting_ = true;
        viewport()->update();
    }
}

void TCustomTESpellEditControl::mouseMoveEvent(QMouseEvent *e)
{
    if (!terWindow_ || !selecting_)
        return;
    terWindow_->cur.setPosition(PositionAt(e->position().toPoint()), QTextCursor::KeepAnchor);
    viewport()->update();
}

void TCustomTESpellEditControl::mouseReleaseEvent(QMouseEvent *e)
{
    // Cleared before the other checks, so a drag ends even when the window has gone in the
    // meantime.
    selecting_ = false;
    if (!terWindow_)
        return;
    if (readOnly_ && e->button() == Qt::RightButton)
        return;
    // The context menus open through this notice, in DoBeforeAction, which is why contextMenuEvent
    // has nothing to do.
    terWindow_->BeforeAction(e->button() == Qt::RightButton ? TER_KIND_RBUTTON_UP : TER_KIND_LBUTTON_UP, PackPoint(e->position().toPoint()));
    // The click may have left a word just typed on another line, so that line is checked now.
    if (e->button() == Qt::LeftButton)
        CheckCursorLines();
}

void TCustomTESpellEditControl::contextMenuEvent(QContextMenuEvent *e) { e->accept(); }  // opened on the button's release

void TCustomTESpellEditControl::wheelEvent(QWheelEvent *e)
{
    // The lines scrolled into view are checked after the paint that shows them.
    QAbstractScrollArea::wheelEvent(e);
}

} // namespace kelvo::wp

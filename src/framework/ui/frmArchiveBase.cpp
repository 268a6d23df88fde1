/*
 * Runs the archive window: a ribbon over a tree and its detail pages, showing the base archive,
 * the user archive or the current document. PrepareExecute readies it as a modal window,
 * ShowImport as a floating one that takes no edits. Choosing a source settles pending edits, then
 * SetupTree puts that source's dataset behind the tree, and new pages are bound to the tree's
 * dataset. Ribbon buttons and popup entries share their handlers, and UpdateCommands works out
 * anew what is enabled when focus, state or source changes. Reports are previewed in place of the
 * tree and pages.
 */
#include "framework/ui/frmArchiveBase.h"

#include "framework/ui/Dialogs.h"
#include "framework/ui/FrameworkUiLocali.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/dlgRicerca.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "framework/ui/frmPreviewRTF.h"
#include "framework/ui/frmRibbon.h"

#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QToolButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {

constexpr const char *kFrmArchiveBaseUnit = "frmArchiveBase";

// Holds the import window now in use. The QPointer turns null by itself when that window is
// destroyed, so callers test data() before using it.
QPointer<TArchiveFormBase> &Current()
{
    static QPointer<TArchiveFormBase> current;
    return current;
}

// A function's static is built on first use, so a maker can be registered even while other units
// are still initialising their own statics.
TPulsanteOrtografia &PulsanteOrtografia()
{
    static TPulsanteOrtografia maker;
    return maker;
}

using detail::Q;

// Cuts at semicolons, trims each part and drops empty ones: "ID; Nome;;" gives "ID" and "Nome",
// and an empty string gives an empty list. The last part has no semicolon, so its end is the
// string's end, and start then passes the size and ends the loop.
std::vector<std::string> SplitFields(const std::string &fields)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= fields.size()) {
        size_t end = fields.find(';', start);
        if (end == std::string::npos) end = fields.size();
        std::string f = Trim(fields.substr(start, end - start));
        if (!f.empty()) out.push_back(f);
        start = end + 1;
    }
    return out;
}

// The window manager's frame around a window (none until it is framed).
QMargins FrameMargins(const QWidget &w)
{
    // geometry() leaves the frame out and frameGeometry() counts it in, so each difference is the
    // thickness of one side: 108 against 100 on the left is a margin of 8.
    return QMargins(w.geometry().left() - w.frameGeometry().left(), w.geometry().top() - w.frameGeometry().top(),
                    w.frameGeometry().right() - w.geometry().right(), w.frameGeometry().bottom() - w.geometry().bottom());
}

// A command whose failures are shown as the program shows them.
TqxBarItem *Item(const QString &caption, QWidget *parent, const std::function<void()> &handler)
{
    auto *item = new TqxBarItem(caption, parent);
    // The handler is captured by copy, as the button lives on after this function's argument is
    // gone.
    item->SetOnClick([parent, handler] { GuardAction(handler, parent); });
    return item;
}

} // namespace

// The constructor asks for the maker once, so registering one affects just the windows created
// afterwards.
void RegistraPulsanteOrtografia(TPulsanteOrtografia maker) { PulsanteOrtografia() = std::move(maker); }

// Null while no import window is registered.
TArchiveFormBase *CurrentArchiveForm() { return Current().data(); }

int GetArchiveSource(const TArchiveFormBase &form) { return form.GetArchiveSource(); }

// Builds the ribbon, the popup menu and the search box and links them to the handlers. No dataset
// is attached here; that waits for SetupTree when the window is shown.
TArchiveFormBase::TArchiveFormBase(QWidget *owner) : TTreeForm(owner)
{
    setWindowFlag(Qt::Window, true);
    setMinimumWidth(450);
    Tree->setMinimumWidth(300);

    // The ribbon above the tree and the pages.
    delete layout();
    // A widget takes one layout only, so the base's had to be deleted before this one. Deleting a
    // layout leaves its widgets alive, and the splitter is simply added again.
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    Ribbon = new TqxRibbon(this);
    Ribbon->ApplicationButton()->hide();
    box->addWidget(Ribbon);
    box->addWidget(Splitter, 1);
    tabHome = Ribbon->AddTab("HOME");

    barSelect = tabHome->AddGroup("Selettore archivio");
    // The sources stay in sight however narrow the window: the other groups
    // give way and offer what they cannot show in their overflow menu.
    barSelect->Bar()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    btnSelectBase = Item("Archivio base", this, [this] { SelectClick(asBase); });
    btnSelectUser = Item("Archivio utente", this, [this] { SelectClick(asUser); });
    btnSelectDocument = Item("Documento corrente", this, [this] { SelectClick(asDocument); });
    sourceGroup_ = new QActionGroup(this);
    // At most one source is checked at a time; PressedSource and GetArchiveSource rely on this
    // when they test the buttons in turn.
    sourceGroup_->setExclusive(true);
    for (TqxBarItem *b : {btnSelectBase, btnSelectUser, btnSelectDocument}) {
        b->setCheckable(true);
        sourceGroup_->addAction(b);
        barSelect->AddItem(b);
    }
    // The document source stays hidden until PrepareExecute or ShowImport is given a document.
    btnSelectDocument->setVisible(false);
    btnSelectBase->setChecked(true);

    barEdit = tabHome->AddGroup("Modifica");
    btnNew = Item("Nuovo", this, [this] { btnNewClick(); });
    btnDelete = Item("Elimina", this, [this] { btnDeleteClick(); });
    btnDuplicate = Item("Duplica", this, [this] { btnDuplicateClick(); });
    btnRename = Item("Rinomina", this, [this] { btnRenameClick(); });
    btnMoveUp = Item("Sposta su", this, [this] { btnMoveUpClick(); });
    btnMoveDown = Item("Sposta giù", this, [this] { btnMoveDownClick(); });
    btnCopy = Item("Copia", this, [this] { btnCopyClick(); });
    btnCopy->setToolTip("Copia nell'archivio utente");
    btnConfirm = Item("Conferma modifiche", this, [this] { btnConfirmClick(); });
    btnCancel = Item("Annulla modifiche", this, [this] { btnCancelClick(); });
    for (TqxBarItem *b : {btnNew, btnDelete, btnDuplicate, btnRename, btnMoveUp, btnMoveDown, btnCopy, btnConfirm,
                          btnCancel})
        barEdit->AddItem(b);

    barImport = tabHome->AddGroup("Importazione");
    btnImport = Item("Importa", this, [this] { btnImportClick(); });
    btnDetails = Item("Dettagli", this, [this] { btnDetailsClick(); });
    btnDetails->setCheckable(true);
    barImport->AddItem(btnImport);
    barImport->AddItem(btnDetails);

    barSearch = tabHome->AddGroup("Operazioni");
    btnExpand = Item("Espandi intero albero", this, [this] { Tree->Data().FullExpand(); });
    btnCollapse = Item("Riduci intero albero", this, [this] { Tree->Data().FullCollapse(); });
    barSearch->AddItem(btnExpand);
    barSearch->AddItem(btnCollapse);
    btnSearchCur = new QLineEdit(this);
    btnSearchCur->setObjectName("btnSearchCur");
    btnSearchCur->setPlaceholderText("Ricerca");
    btnSearchCur->setMaximumWidth(180);
    barSearch->Bar()->addWidget(btnSearchCur);
    btnSearchNext = Item("Trova successivo", this, [this] { SearchNext(true); });
    btnSearchNext->setToolTip("Trova successivo");
    barSearch->AddItem(btnSearchNext, false);
    btnFind = Item("Trova", this, [this] { btnFindClick(); });
    btnPrint = Item("Stampa", this, [this] { btnPrintClick(); });
    barSearch->AddItem(btnFind);
    barSearch->AddItem(btnPrint);

    barSpelling = tabHome->AddGroup("Ortografia");
    // The spelling button is optional: without a registered maker, or when the maker returns null,
    // btnSpelling stays null and the whole group is hidden.
    if (const TPulsanteOrtografia &maker = PulsanteOrtografia()) btnSpelling = maker(this, "Controllo ortografico");
    if (btnSpelling)
        barSpelling->AddItem(btnSpelling);
    else
        barSpelling->setVisible(false);

    SearchTimer.setInterval(250);
    SearchTimer.setSingleShot(true);
    // The timer is not restarted by further typing, so a search runs 250 ms after the first key of
    // a burst, with the text as it is then: "a" at 0 ms and "b" at 100 ms search for "ab" at 250
    // ms.
    connect(btnSearchCur, &QLineEdit::textEdited, this, [this] {
        if (!SearchTimer.isActive()) SearchTimer.start();
    });
    // Shared by the timer and the Return key. Stopping the timer first keeps Return from being
    // followed by a second search for the same text.
    auto commit = [this] {
        SearchTimer.stop();
        GuardAction([this] { RunSearch(btnSearchCur->text()); }, this);
    };
    connect(&SearchTimer, &QTimer::timeout, this, commit);
    connect(btnSearchCur, &QLineEdit::returnPressed, this, commit);

    PopupMenu = new QMenu(this);
    pmNew = PopupMenu->addAction("Nuovo", this, [this] { GuardAction([this] { btnNewClick(); }, this); });
    pmDelete = PopupMenu->addAction("Elimina", this, [this] { GuardAction([this] { btnDeleteClick(); }, this); });
    pmDuplicate = PopupMenu->addAction("Duplica", this, [this] { GuardAction([this] { btnDuplicateClick(); }, this); });
    pmRename = PopupMenu->addAction("Rinomina", this, [this] { GuardAction([this] { btnRenameClick(); }, this); });
    pmCopy = PopupMenu->addAction("Copia in archivio utente", this,
                                  [this] { GuardAction([this] { btnCopyClick(); }, this); });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QPoint point = at;
        if (!Tree->PopupPoint(point, true)) return;
        const QList<QAction *> items = PopupItems();
        if (items.isEmpty()) return;
        // A fresh menu shows just the entries that apply now. The actions belong to PopupMenu, so
        // they outlive this local menu.
        QMenu menu;
        for (QAction *a : items) menu.addAction(a);
        menu.exec(Tree->viewport()->mapToGlobal(point));
    });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        GuardAction([&] { TreeDblClick(Tree->Model().NodeOf(index)); }, this);
    });

    // Each page is bound at the moment the page control creates it.
    MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) { MultiPageCreatePage(page); };

    // One import window at a time: a new archive window takes its place.
    if (TArchiveFormBase *previous = Current().data()) {
        // The pointer is cleared, not set to this window: a window registers itself in ShowImport
        // only. deleteLater leaves the old window alive until the event loop runs, in case one of
        // its own handlers is still on the stack.
        Current() = nullptr;
        previous->hide();
        previous->deleteLater();
    }
    ApplyColorScheme(*Ribbon, DocumentFormColorSchemeAccent());
    btnPrint->setVisible(false);
    // Comes last because it touches nearly every button and popup entry made above.
    UpdateCommands();
}

TArchiveFormBase::~TArchiveFormBase()
{
    // A newer window may have registered itself already; its entry must stay.
    if (Current().data() == this) Current() = nullptr;
    if (floating_) RemoveFloatingWindow(this);
    if (preview_) {
        // The callback uses this window's ribbon and splitter, so it is removed before the preview
        // is deleted.
        preview_->CloseCallback = nullptr;
        delete preview_.data();
    }
}

// ---------------------------------------------------------------------------
// Showing the window

void TArchiveFormBase::PrepareExecute(TDocumentBase *document)
{
    // Readies the window as an archive to work in: the import group is hidden, and printing is
    // offered only if the class has a print class.
    Document = document;
    importMode_ = false;
    btnPrint->setVisible(GetPrintClass() != nullptr);
    barImport->setVisible(false);
    btnSelectDocument->setVisible(document != nullptr);
    UpdateSourceBar();
    setWindowTitle("Archivio " + Q(GetArchiveTitle()));
    const bool placed = RestorePlacement();
    // RestorePlacement may have pressed a source remembered from an earlier run, such as the
    // document when there is none now, so the source bar is worked out a second time.
    UpdateSourceBar();
    if (!placed) OpenWide();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // A restored geometry keeps its size, but the position is the middle of the primary screen
        // either way: with the centre at x 960, a window 1000 wide starts at 460.
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// Shows the window and waits in a local event loop until it is closed, hidden or destroyed. The
// answer is true only if the window still exists and ModalResultOk was set meanwhile.
bool TArchiveFormBase::Execute(TDocumentBase *document)
{
    PrepareExecute(document);
    ModalResultOk = false;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The window can be deleted while the loop runs. The QPointer shows this, and after the loop
    // members are reached only through it.
    QPointer<TArchiveFormBase> self(this);
    QObject::connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    // The window closes (or hides) to end the loop.
    QTimer poll;
    // Hiding does not destroy the window, so destroyed alone would not end the loop; the poll
    // notices it within about 50 ms.
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!self || !self->isVisible()) loop.quit();
    });
    poll.start();
    loop.exec();
    return self && self->ModalResultOk;
}

// Fits the wanted size into the area less the frame, but not below the minimum, and puts it in the
// lower right corner. QRect::right() is the last pixel inside, hence the + 1. In an area of 1920
// by 1040 with a frame of 8 (31 on top), a wanted 600 by 700 lands at left 1920 - 8 - 600 = 1312
// and top 1040 - 8 - 700 = 332. If the minimum exceeds the area, the outer max keeps the left and
// top edges in view.
QRect ImportWindowRect(QSize wanted, QSize minimum, QMargins frame, QRect area)
{
    const int width = std::max(minimum.width(),
                               std::min(wanted.width(), area.width() - frame.left() - frame.right()));
    const int height = std::max(minimum.height(),
                                std::min(wanted.height(), area.height() - frame.top() - frame.bottom()));
    const int left = std::max(area.left() + frame.left(), area.right() + 1 - frame.right() - width);
    const int top = std::max(area.top() + frame.top(), area.bottom() + 1 - frame.bottom() - height);
    return QRect(left, top, width, height);
}

// Shows the window as a floating import tool, replacing whichever import window was there. It can
// be called again on the same window, which then keeps its place as the current one.
void TArchiveFormBase::ShowImport(TDocumentBase *document, std::function<void(QObject *sender)> importHandler)
{
    // From here on SetupTree leaves automatic edit off, new pages are bound read-only, CheckDrop
    // refuses drops and the popup menu stays empty.
    importMode_ = true;
    if (TArchiveFormBase *previous = Current().data(); previous && previous != this) {
        previous->hide();
        previous->deleteLater();
    }
    Current() = this;
    Document = document;
    btnPrint->setVisible(false);
    barEdit->setVisible(false);
    barSpelling->setVisible(false);
    btnSelectDocument->setVisible(document != nullptr);
    UpdateSourceBar();
    // The click handler is set at every call, so a window shown again without a handler goes back
    // to btnImportClick.
    if (importHandler)
        btnImport->SetOnClick([this, importHandler] { GuardAction([&] { importHandler(this); }, this); });
    else
        btnImport->SetOnClick([this] { GuardAction([this] { btnImportClick(); }, this); });
    // Changing the window flags hides a visible window in Qt, so the show() below is needed even
    // if it was open already.
    setWindowFlags(Qt::Tool);
    // Sets the width for tree and details first, as the placement below starts from the current
    // size.
    UpdateLayout();
    setWindowTitle("Importazione " + Q(GetArchiveTitle()));
    QWidget *over = OpensOver();
    const QScreen *screen = over && over->screen() ? over->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Placed with the size its layout gives it, so that it does not grow
        // past the screen's edge when shown; until the window manager frames
        // it, its frame is taken as that of the window it opens over.
        if (layout())
            layout()->activate();
        setGeometry(ImportWindowRect(size().expandedTo(sizeHint()), minimumSizeHint().expandedTo(minimumSize()),
                                     over ? FrameMargins(*over) : QMargins(), screen->availableGeometry()));
    }
    show();
    // Framed, it keeps wholly within the work area.
    if (screen)
        setGeometry(ImportWindowRect(size(), minimumSizeHint().expandedTo(minimumSize()), FrameMargins(*this),
                                     screen->availableGeometry()));
    // The flag lets the window be registered once however often it is shown; closeEvent and the
    // destructor unregister it by the same flag.
    if (!floating_) {
        AddFloatingWindow(this);
        floating_ = true;
    }
    UpdateCommands();
}

// Gives the window up: it is unregistered and hidden at once, but destroyed only when control is
// back in the event loop, so its own handlers may call this.
void TArchiveFormBase::ReleaseArchive()
{
    if (Current().data() == this) Current() = nullptr;
    hide();
    deleteLater();
}

void TArchiveFormBase::showEvent(QShowEvent *event)
{
    // The tree is set up at each show and before the base handles the event, so a window shown
    // again picks up the dataset its source has by then.
    GuardAction([this] { SetupTree(); }, this);
    TTreeForm::showEvent(event);
    UpdateCommands();
}

void TArchiveFormBase::closeEvent(QCloseEvent *event)
{
    // With a preview shown, closing closes the preview only.
    if (preview_) {
        event->ignore();
        preview_->ClosePreview();
        return;
    }
    TTreeForm::closeEvent(event);
    // Only an accepted close counts. The import window's place is not saved, because ShowImport
    // calculates it each time.
    if (event->isAccepted() && !importMode_) SavePlacement();
    if (event->isAccepted() && importMode_ && floating_) {
        RemoveFloatingWindow(this);
        floating_ = false;
    }
}

void TArchiveFormBase::SavePlacement()
{
    TMainFormBase *main = MainForm();
    if (!main) return;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    // The group bears the name of the actual class, so each kind of archive window remembers its
    // own size and source.
    storage.beginGroup(metaObject()->className());
    storage.setValue("Geometry", saveGeometry());
    storage.setValue("Source", PressedSource());
    storage.endGroup();
}

// Returns true only if a geometry was found and applied. The source is restored separately, so it
// can come back even when the answer is false.
bool TArchiveFormBase::RestorePlacement()
{
    TMainFormBase *main = MainForm();
    if (!main) return false;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    const bool placed = storage.contains("Geometry") && restoreGeometry(storage.value("Geometry").toByteArray());
    if (storage.contains("Source")) PressSource(storage.value("Source").toInt());
    storage.endGroup();
    return placed;
}

// The width at which no ribbon group has to give way: the tab's whole width, both sides of the
// ribbon's frame and the layout's margins. A tab of 900 with a frame of 1 and no margins needs
// 902.
int TArchiveFormBase::WholeRibbonWidth() const
{
    const QMargins m = layout()->contentsMargins();
    return tabHome->WholeWidth() + 2 * Ribbon->frameWidth() + m.left() + m.right();
}

// May be null when there is no parent and no active window; callers then take the frame as empty.
QWidget *TArchiveFormBase::OpensOver() const
{
    return parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
}

// Opens wide enough for the whole ribbon, then cuts the size to the screen, with the minimums
// applied last. A window sized 700 with a ribbon of 980 opens at 980, or at 800 where the screen
// leaves only 800.
void TArchiveFormBase::OpenWide()
{
    // A window its class did not size takes the height of its layout, as it would when shown.
    const bool sized = testAttribute(Qt::WA_Resized);
    int wanted = std::max(sized ? width() : 0, WholeRibbonWidth()), high = sized ? height() : sizeHint().height();
    if (const QScreen *shown = screen() ? screen() : QGuiApplication::primaryScreen()) {
        // Until the window manager frames it, its frame is taken as that of the window it opens over.
        const QWidget *over = OpensOver();
        const QMargins frame = over ? FrameMargins(*over) : QMargins();
        const QRect area = shown->availableGeometry().marginsRemoved(frame);
        wanted = std::min(wanted, area.width());
        high = std::min(high, area.height());
    }
    resize(std::max(wanted, minimumWidth()), std::max(high, minimumSizeHint().height()));
}

// ---------------------------------------------------------------------------
// Sources

int TArchiveFormBase::PressedSource() const
{
    if (btnSelectBase->isChecked()) return asBase;
    if (btnSelectUser->isChecked()) return asUser;
    if (btnSelectDocument->isChecked()) return asDocument;
    // No source is pressed. PressSource ignores this value, so it can be stored and restored
    // without effect.
    return -1;
}

void TArchiveFormBase::PressSource(int source)
{
    // The position in the array is the source's number, so the order has to follow the values of
    // asBase, asUser and asDocument.
    TqxBarItem *buttons[] = {btnSelectBase, btnSelectUser, btnSelectDocument};
    if (source >= 0 && source <= 2) buttons[source]->setChecked(true);
}

// Differs from PressedSource in having no answer for "none": if neither base nor user is checked,
// the source counts as the document.
int TArchiveFormBase::GetArchiveSource() const
{
    if (btnSelectBase->isChecked()) return asBase;
    if (btnSelectUser->isChecked()) return asUser;
    return asDocument;
}

void TArchiveFormBase::UpdateSourceBar()
{
    // With the bar hidden the user cannot choose, so the window is held on the user archive.
    if (SourceBarHidden) {
        barSelect->setVisible(false);
        if (PressedSource() < 0 || !btnSelectUser->isChecked()) PressSource(asUser);
        selectedSource_ = PressedSource();
        return;
    }
    // Listed in the order of the source numbers, as PressSource expects of the result.
    const std::array<bool, 3> visible {btnSelectBase->isVisible(), btnSelectUser->isVisible(),
                                       btnSelectDocument->isVisible()};
    const TSourceBar bar = SourceBarUpdate(visible, PressedSource());
    barSelect->setVisible(bar.BarVisible);
    PressSource(bar.Pressed);
    // Remembers the source in effect, for SelectClick to return to when a change is refused.
    selectedSource_ = PressedSource();
}

// Changes the source, on a click or from code such as btnCopyClick. Pending edits are settled
// first, while the old dataset is still attached.
void TArchiveFormBase::SelectClick(int source)
{
    // Starts false, so a failure inside GuardAction counts as a refusal, and the button of the
    // source still in use is pressed again.
    bool settled = false;
    GuardAction([&] { settled = SettlePendingEdits(); }, this);
    if (!settled) {
        PressSource(selectedSource_);
        return;
    }
    PressSource(source);
    GuardAction(
        [&] {
            // The page is left before the dataset is changed, so that no page is current during
            // the switch.
            MultiPage->SetPageIndex(-1);
            SetupTree();
            Tree->UserExpand(Tree->Data().FirstTopLevel());
        },
        this);
    selectedSource_ = PressedSource();
    UpdateCommands();
}

void TArchiveFormBase::SetupTree()
{
    db::TDataSet *ds = GetCurrentSourceDataSet();
    // The position field is named only if the open dataset has it. An empty name makes CheckDrop
    // refuse drops between nodes and is reported to ArchiveCommands as no position field.
    Tree->Data().PositionFieldName = ds && ds->Active() && ds->FindField("Posizione") ? "Posizione" : "";
    // Typing puts a record into edit only in the user archive, and not in the import window. This
    // is set before the dataset is attached.
    DataSource.SetAutoEdit(GetArchiveSource() == asUser && !importMode_);
    // Showing the window again with the same dataset does not attach it anew.
    if (DataSource.DataSet() != ds) DataSource.SetDataSet(ds);
    // The matches came from the search made before; until a new one is run, SearchNext has nothing
    // to go through.
    searchQuery_.reset();
}

void TArchiveFormBase::MultiPageCreatePage(TFramedPage &page)
{
    // Uses the same condition as SetupTree's automatic edit, so pages and data source agree on
    // what may be changed. Pages that are not a TPageBase are left unbound.
    if (auto *p = qobject_cast<TPageBase *>(&page))
        BindPageDataSet(*p, TreeDataSet(), GetArchiveSource() == asUser && !importMode_);
}

// ---------------------------------------------------------------------------
// Layout

void TArchiveFormBase::UpdateLayout()
{
    // Shares the width between tree and page as DetailsLayout works it out, and resizes the window
    // to match.
    const bool details = btnDetails->isChecked();
    const int handle = Splitter->handleWidth();
    const TDetailsLayout l =
        DetailsLayout(details, width(), Tree->width(), GetPageWidth(), Tree->minimumWidth(), handle);
    MultiPage->setVisible(details);
    resize(l.ClientWidth, height());
    if (details) {
        // The page gets what the tree and the handle leave: 1000 - 300 - 5 = 695.
        Splitter->setSizes({l.TreeWidth, l.ClientWidth - l.TreeWidth - handle});
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Moves left only if the right edge passes the work area: at x 1500 and 600 wide on
            // 1920 pixels it goes to 1320. The max keeps x from turning negative when the window
            // is wider than the screen.
            if (x() + width() > area.right() + 1) move(std::max(0, area.right() + 1 - width()), y());
        }
    }
}

void TArchiveFormBase::ShowContent(bool visible) { Splitter->setVisible(visible); }

// ---------------------------------------------------------------------------
// Answers of the base

bool TArchiveFormBase::IsArchiveMovable(TDBVirtualNode *node) { return node && node != Tree->Data().FirstTopLevel(); }

// The first top-level node, the archive's own root, cannot be dragged out, and a null node gives
// false.
bool TArchiveFormBase::IsImportDraggable(TDBVirtualNode *node) { return node && node != Tree->Data().FirstTopLevel(); }

// By default the field names serve as captions, one to a field and in the same order.
std::vector<std::string> TArchiveFormBase::GetSearchCaptions() { return SplitFields(GetSearchFields()); }

// One zero for each search field, so the list is as long as the captions.
std::vector<int> TArchiveFormBase::GetSearchWidths() { return std::vector<int>(SplitFields(GetSearchFields()).size(), 0); }

// Finds the root folder as the record of Tipo 1 with the lowest ID. The answer is 0 without a
// connection or when there is no such record.
int TArchiveFormBase::GetRootFolderID()
{
    db::TADOConnection *conn = GetArchiveConnection();
    if (!conn) return 0;
    const Variant id =
        db::LookupValue(*conn, "SELECT TOP 1 ID FROM [" + GetTableName() + "] WHERE Tipo = 1 ORDER BY ID");
    return id.IsNullOrEmpty() ? 0 : int(id.AsInt64());
}

std::string TArchiveFormBase::GetArchiveTitle() { return ArchiveTitleOfCaption(windowTitle().toStdString()); }

bool TArchiveFormBase::ConfirmDelete()
{
    // On the first top-level node the deletion concerns the whole archive, so the question is
    // worded differently and shown as a warning. Any answer but Yes means no.
    const bool all = Tree->Data().FocusedNode() == Tree->Data().FirstTopLevel();
    return MessageDlg(all ? ArchiveFormTexts::ConfirmDeleteAll : ArchiveFormTexts::ConfirmDeleteItem,
                      all ? TMsgDlgType::Warning : TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No,
                      this) == QMessageBox::Yes;
}

std::unique_ptr<TInputFormBase> TArchiveFormBase::CreateInputForm() { return std::make_unique<TInputForm>(this); }

std::string TArchiveFormBase::GetKindCaption(int level)
{
    return KindCaption(level, IsCategoryLevel(level), GetItemWord());
}

std::string TArchiveFormBase::GetEditCaption(int level, bool isNew)
{
    Assert(level >= 1, kFrmArchiveBaseUnit, "level of the item");
    if (isNew) return IsCategoryLevel(level) ? "Inserimento nuova categoria" : "Inserimento " + GetNewItemName();
    return EditCaption(level, false, IsCategoryLevel(level), GetItemWord());
}

// These values fill the input form when renaming: by default just the node's text, or an empty
// string without a node.
std::vector<Variant> TArchiveFormBase::GetInputValues(TDBVirtualNode *node)
{
    return {node ? Variant(node->Text) : Variant(std::string())};
}

const TPreviewFormClass *TArchiveFormBase::GetPreviewFormClass() { return &PreviewFormClassOf<TPreviewFormRTF>(); }

bool TArchiveFormBase::CanImportNode(TDBVirtualNode *node) { return node && CanImportKind(node->NodeType); }

// ---------------------------------------------------------------------------
// The tree rules of an archive

bool TArchiveFormBase::CanAddTo(TDBVirtualNode *node) { return TTreeForm::CanAddTo(node) && !IsInExportFolder(node); }

bool TArchiveFormBase::CanDuplicate(TDBVirtualNode *node)
{
    return TTreeForm::CanDuplicate(node) && !IsInExportFolder(node);
}

bool TArchiveFormBase::CanRename(TDBVirtualNode *node)
{
    // The base is asked first, and the node is read only after it has agreed.
    return TTreeForm::CanRename(node) && node->NodeType != kTipoEsportati;
}

// In the import window nodes of every source can be dragged, as they are copied elsewhere; in the
// archive window only those of the user archive move.
bool TArchiveFormBase::IsMovableNode(TDBVirtualTree &, TDBVirtualNode *node)
{
    if (importMode_) return IsImportDraggable(node);
    return IsArchiveMovable(node) && GetArchiveSource() == asUser;
}

void TArchiveFormBase::DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode,
                                 TDropEffect effect)
{
    // Mouse drops and the duplicate and move commands all pass here. A drop can change a node's
    // neighbours, so the commands are worked out again afterwards.
    if (mode == TDropMode::Nowhere) return;
    TTreeForm::DropNodes(sourceTree, target, mode, effect);
    UpdateCommands();
}

void TArchiveFormBase::CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode, TDropEffect &effect)
{
    // Climbs to the hidden root and compares it with this tree's, so a node dragged from another
    // window's tree is refused, and so is a null node.
    auto ownNode = [this](const TDBVirtualNode *n) {
        while (n && !n->IsHiddenRoot()) n = n->Parent();
        return n && n == Tree->Data().HiddenRoot();
    };
    // The import window takes nothing; nothing goes into an export folder.
    if (importMode_ || IsInExportFolder(target) || !ownNode(dragged)) {
        effect = TDropEffect::None;
        onNode = false;
        return;
    }
    TTreeForm::CheckDrop(dragged, target, onNode, effect);
    // A drop between two nodes needs a position field to store the order; a drop onto a node does
    // not.
    if (effect != TDropEffect::None && !onNode && Tree->Data().PositionFieldName.empty()) effect = TDropEffect::None;
}

void TArchiveFormBase::TreeFocusChanged(TDBVirtualNode *node)
{
    UpdateCommands();
    TTreeForm::TreeFocusChanged(node);
}

void TArchiveFormBase::DataSourceStateChange()
{
    TTreeForm::DataSourceStateChange();
    // The state is one of the inputs of ArchiveCommands, so entering or leaving edit can switch
    // commands such as confirm and cancel.
    UpdateCommands();
}

// ---------------------------------------------------------------------------
// Commands

void TArchiveFormBase::UpdateCommands()
{
    // Collects what is known about the focused node, the dataset and the source; ArchiveCommands
    // alone decides from it.
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    db::TDataSet *ds = TreeDataSet();
    TArchiveCommandInputs in;
    in.State = ds ? ds->State() : db::dsInactive;
    in.Source = GetArchiveSource();
    in.Focused = node != nullptr;
    in.HasPositionField = !Tree->Data().PositionFieldName.empty();
    // Without a focused node these inputs keep their defaults, as there is nothing to read them
    // from.
    if (node) {
        in.ArchiveMovable = IsArchiveMovable(node);
        in.HasNextSibling = node->NextSibling() != nullptr;
        in.HasPrevSibling = node->PrevSibling() != nullptr;
        in.Movable = IsMovableNode(Tree->Data(), node);
        in.CanImport = CanImportNode(node);
    }
    in.CanAdd = CanAddTo(node);
    in.CanDelete = CanDelete(node);
    in.CanDuplicate = CanDuplicate(node);
    in.CanRename = CanRename(node);
    const TArchiveCommands c = ArchiveCommands(in);
    btnConfirm->setEnabled(c.Confirm);
    btnCancel->setEnabled(c.Cancel);
    btnNew->setEnabled(c.New);
    btnDelete->setEnabled(c.Delete);
    btnDuplicate->setEnabled(c.Duplicate);
    btnRename->setEnabled(c.Rename);
    btnMoveUp->setEnabled(c.MoveUp);
    btnMoveDown->setEnabled(c.MoveDown);
    btnCopy->setEnabled(c.Copy);
    btnImport->setEnabled(c.Import);
    // The popup entries take the same flags as the buttons, so the two cannot disagree. PopupItems
    // then leaves out the disabled ones.
    pmNew->setEnabled(c.New);
    pmDelete->setEnabled(c.Delete);
    pmDuplicate->setEnabled(c.Duplicate);
    pmRename->setEnabled(c.Rename);
    pmCopy->setEnabled(c.Copy);
}

QList<QAction *> TArchiveFormBase::PopupItems() const
{
    QList<QAction *> items;
    // An empty list keeps the popup menu from opening in the import window.
    if (importMode_) return items;
    for (QAction *a : {pmNew, pmDelete, pmDuplicate, pmRename, pmCopy})
        if (a->isEnabled()) items << a;
    return items;
}

// Adds into the focused category or beside the focused item. On a category at level 1 the new
// record is asked for at level 2 beneath it; on a plain item at level 3 it is level 3 under the
// same parent.
void TArchiveFormBase::btnNewClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    db::TDataSet *ds = TreeDataSet();
    if (!node || !ds || !CanAddTo(node)) return;
    int level = node->Level();
    TDBVirtualNode *parent = node;
    if (IsCategoryLevel(level))
        ++level;
    else
        parent = node->Parent();
    std::unique_ptr<TInputFormBase> dialog = CreateInputForm();
    dialog->Prepare(Q(GetEditCaption(level, true)), Q(GetKindCaption(level)), level, {}, TEditCharCase::Normal, 0,
                    GetNameMaxLength());
    // Nothing has been written yet, so cancelling the dialog leaves the archive as it was.
    if (!dialog->Execute()) return;
    // The hidden root is no record, so a parent there is passed as Null.
    const Variant parentID = parent && !parent->IsHiddenRoot() ? parent->Key : Variant::Null();
    const int id = AppendArchiveRecord(*this, *ds, parentID, dialog->GetValue().toStdString(),
                                       [&] { AfterInputRecord(parent, *dialog, true); });
    // The tree is reloaded before Locate, so the new record is the one looked up when AfterNewItem
    // runs.
    ReloadTree();
    ds->Locate("ID", id);
    AfterNewItem();
    UpdateCommands();
}

void TArchiveFormBase::btnRenameClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    db::TDataSet *ds = TreeDataSet();
    if (!node || !ds || !CanRename(node)) return;
    const int level = node->Level();
    std::unique_ptr<TInputFormBase> dialog = CreateInputForm();
    dialog->Prepare(Q(GetEditCaption(level, false)), Q(GetKindCaption(level)), level, GetInputValues(node),
                    TEditCharCase::Normal, 0, GetNameMaxLength());
    if (!dialog->Execute()) return;
    RenameArchiveRecord(*this, *ds, dialog->GetValue().toStdString(),
                        [&] { AfterInputRecord(node->Parent(), *dialog, false); });
    // Only the renamed node is refreshed, not the whole tree. The focused node is asked for again
    // instead of reusing the pointer taken before the dialog.
    if (TDBVirtualNode *focused = Tree->Data().FocusedNode()) Tree->Data().RefreshNodeFromRecord(focused, true);
    UpdateCommands();
}

void TArchiveFormBase::btnDeleteClick()
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !CanDelete(Tree->Data().FocusedNode())) return;
    // The dependent datasets are gathered only after the user has agreed. The commands are updated
    // even if the user declines.
    if (ConfirmDelete()) DeleteFocusedNode(GetDependentDataSets(*ds));
    UpdateCommands();
}

void TArchiveFormBase::btnDuplicateClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node || !CanDuplicate(node)) return;
    // Duplicating is a copy dropped just below the node itself, so it goes through the same path
    // as a drag with the mouse.
    DropNodes(Tree->Data(), node, TDropMode::Below, TDropEffect::Copy);
}

void TArchiveFormBase::btnMoveUpClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    // The button's state carries the rules of ArchiveCommands, so they hold here however the
    // method is called.
    if (!node || !btnMoveUp->isEnabled() || !node->PrevSibling()) return;
    // Dropping above the previous sibling swaps the two: A, B, C with C focused becomes A, C, B.
    DropNodes(Tree->Data(), node->PrevSibling(), TDropMode::Above, TDropEffect::Move);
}

void TArchiveFormBase::btnMoveDownClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!node || !btnMoveDown->isEnabled() || !node->NextSibling()) return;
    // The mirror of moving up: A, B, C with A focused becomes B, A, C.
    DropNodes(Tree->Data(), node->NextSibling(), TDropMode::Below, TDropEffect::Move);
}

void TArchiveFormBase::btnCopyClick()
{
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    // Only the base archive is copied from here; with another source pressed nothing happens.
    if (!node || GetArchiveSource() != asBase) return;
    db::TDataSet *base = GetSourceDataSet(asBase);
    db::TDataSet *user = GetSourceDataSet(asUser);
    Assert(base && user, kFrmArchiveBaseUnit, "the base and the user archive");
    const int id = CopyIntoUserArchive(*this, node, *base, *user);
    PostReloadMessage();
    // The user dataset is put on the copy before SelectClick attaches it to the tree.
    user->Locate("ID", id);
    SelectClick(asUser);
}

void TArchiveFormBase::btnConfirmClick() { PostChanges(); }

void TArchiveFormBase::btnCancelClick() { CancelChanges(); }

void TArchiveFormBase::btnImportClick()
{
    // The import goes to the tree of the active document window. Without such a window, or if its
    // child form is not an ITreeForm, nothing happens.
    TDocumentFormBase *window = ActiveDocumentForm();
    auto *target = window ? dynamic_cast<ITreeForm *>(window->ChildForm()) : nullptr;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    if (!target || !node || !CanImportNode(node)) return;
    TDBVirtualNode *at = target->GetTree()->Data().FocusedNode();
    if (!at) return;
    // A node of the same type as the one focused in the document goes below it as a sibling; one
    // of another type goes into it.
    const TDropMode mode = target->SameNodeType(at->NodeType, node->NodeType) ? TDropMode::Below : TDropMode::OnNode;
    target->DropNodes(Tree->Data(), at, mode, TDropEffect::Copy);
}

void TArchiveFormBase::TreeDblClick(TDBVirtualNode *node)
{
    // A double click imports only in the import window, and only from the node that has the focus.
    if (!importMode_ || !node || node != Tree->Data().FocusedNode()) return;
    if (!IsMovableNode(Tree->Data(), node) || !CanImportNode(node)) return;
    // Goes through the button, so the handler given to ShowImport runs; if the button or its group
    // is hidden, the double click does nothing.
    if (btnImport->isVisible() && !barImport->isHidden()) btnImport->Click();
}

void TArchiveFormBase::btnDetailsClick() { UpdateLayout(); }

// ---------------------------------------------------------------------------
// Searches

void TArchiveFormBase::RunSearch(const QString &text)
{
    // Dropped before the early returns, so clearing the box also leaves SearchNext without old
    // matches.
    searchQuery_.reset();
    if (text != lastSearch_) {
        lastSearch_ = text;
        // The text is set only if it differs, which leaves the cursor alone while typing. setText
        // does not emit textEdited, so it does not start the timer again.
        if (btnSearchCur->text() != text) btnSearchCur->setText(text);
    }
    if (text.isEmpty()) return;
    db::TADOConnection *conn = GetArchiveConnection();
    if (!conn) return;
    const TSearchQuery q =
        QuickSearchQuery(GetTableName(), GetSQLFrom(), GetSQLWhere(), GetQuickSearchField(), text.toStdString());
    searchQuery_ = db::NewSQLQuery(*conn, q.Sql, Variant::Array(q.Params));
    searchQuery_->EnableControls();
    searchQuery_->Open();
    SearchNext(false);
}

// Goes to the first match, or with `advance` to the next one, starting over after the last: with
// three matches the fourth step is the first again.
void TArchiveFormBase::SearchNext(bool advance)
{
    if (!searchQuery_ || !searchQuery_->Active() || searchQuery_->IsEmpty()) return;
    if (advance) {
        searchQuery_->Next();
        if (searchQuery_->Eof()) searchQuery_->First();
    } else {
        searchQuery_->First();
    }
    const Variant id = searchQuery_->FieldByName("ID").Value();
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !ds->Active()) return;
    const Variant current = ds->IsEmpty() ? Variant::Null() : ds->FieldByName("ID").Value();
    // The tree is already on the match, so pending edits need not be settled. An empty dataset
    // counts as being nowhere and goes on to Locate.
    if (!current.IsNullOrEmpty() && current.AsInt64() == id.AsInt64()) return;
    // Edits are settled before the record changes; if that is refused, the tree stays where it is.
    if (!SettlePendingEdits()) return;
    ds->Locate("ID", id);
}

std::string TArchiveFormBase::GetFindSql()
{
    return FindQuerySql(GetTableName(), GetSearchFields(), GetSQLFrom(), GetRootFolderID(), GetSQLWhere());
}

void TArchiveFormBase::btnFindClick()
{
    db::TADOConnection *conn = GetArchiveConnection();
    db::TDataSet *ds = TreeDataSet();
    if (!conn || !ds) return;
    const std::string fields = GetSearchFields();
    const std::string sql = GetFindSql();
    TRicercaForm dialog(this);
    // The dialog only picks an ID. The tree's dataset moves there if Execute returns true and
    // otherwise stays put.
    if (dialog.Execute(conn, sql, SplitFields(fields), SplitFields(GetSearchColumns()), GetSearchCaptions(),
                       GetSearchWidths(), "ID"))
        ds->Locate("ID", dialog.GetSelectedID());
}

// ---------------------------------------------------------------------------
// Printing

void TArchiveFormBase::btnPrintClick()
{
    const TArchivePrintClass *cls = GetPrintClass();
    // Pending edits are settled before anything is asked; a refusal ends the command.
    if (!cls || !SettlePendingEdits()) return;
    db::TDataSet *ds = TreeDataSet();
    db::TADOConnection *conn = GetArchiveConnection();
    const framework::TArchivePrintDialog &dialog = framework::GetArchivePrintDialog();
    if (!ds || !ds->Active() || !conn || !dialog) return;
    TDBVirtualNode *node = Tree->Data().FocusedNode();
    framework::TArchivePrintChoice choice;
    choice.WindowCaption = windowTitle().toStdString();
    choice.NodeText = node ? node->Text : std::string();
    choice.HasDetailPrint = cls->HasDetailPrint;
    const db::TField *tipo = ds->FindField("Tipo");
    // Tipo 1 marks the root folder, as in GetRootFolderID. An empty dataset or one without the
    // field is not the root.
    choice.IsRoot = !ds->IsEmpty() && tipo && tipo->AsInteger() == 1;
    if (!dialog(choice)) return;
    // Lets waiting events, such as repaints after the dialog, be handled before the report is
    // built.
    QCoreApplication::processEvents();
    // The report starts from the archive's root for a whole print, otherwise from the current
    // record, or from Null if there is none.
    const Variant key = choice.WholeArchive ? cls->GetArchiveRoot(*conn)
                        : ds->IsEmpty()     ? Variant::Null()
                                            : ds->FieldByName("ID").Value();
    PrintArchive(choice, key);
}

void TArchiveFormBase::PrintArchive(const framework::TArchivePrintChoice &Choice, const Variant &StartKey)
{
    const TArchivePrintClass *cls = GetPrintClass();
    db::TADOConnection *conn = GetArchiveConnection();
    if (!cls || !conn) return;
    framework::TArchivePrintRequest request;
    request.ArchiveKind = GetArchiveSource();
    request.Connection = conn;
    // Details are printed only if they were chosen and the print class has them.
    request.DetailMode = Choice.DetailMode && cls->HasDetailPrint;
    request.Categories = true;
    request.Title = CapitalizeInitial(GetArchiveTitle(), false);
    request.StartKey = StartKey;
    // Mode 1 is the one in which PreviewReport leaves the preview open when it returns.
    PreviewReport(QString::fromStdString(GetReportTitle()), cls->Create(request), 1, true);
}

bool TArchiveFormBase::PreviewReport(const QString &title, std::unique_ptr<TPrintBase> report, int mode,
                                     bool withWaitDialog)
{
    // An import window belonging to another archive is given up before the preview takes over this
    // one.
    if (TArchiveFormBase *current = CurrentArchiveForm(); current && current != this) current->ReleaseArchive();
    Assert(!preview_, kFrmArchiveBaseUnit, "a preview is already shown");
    const TPreviewFormClass *cls = GetPreviewFormClass();
    Assert(cls != nullptr, kFrmArchiveBaseUnit, "no preview class");
    // Painting is off while the tree gives way to the preview, so the steps between are not seen.
    setUpdatesEnabled(false);
    TPreviewFormBase *preview = cls->Create(this);
    // Kept as a QPointer: it turns null when the preview is destroyed, which closeEvent and the
    // code below test.
    preview_ = preview;
    ShowContent(false);
    // The cast relies on the constructor having given this window a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addWidget(preview, 1);
    preview->show();
    // Closing the preview brings back the HOME tab and the hidden tree and pages.
    preview->CloseCallback = [this] {
        Ribbon->SetActiveTab(tabHome);
        ShowContent(true);
    };
    setUpdatesEnabled(true);
    bool done = false;
    try {
        done = preview->Execute(title, std::move(report), mode, withWaitDialog);
    } catch (...) {
        // After a failure the preview may be gone already. If not, it is deleted without its
        // callback, then the content is shown and the exception passed on to the caller.
        if (preview_) {
            preview_->CloseCallback = nullptr;
            delete preview_.data();
        }
        ShowContent(true);
        throw;
    }
    // In modes other than 1 the preview serves just while Execute runs and is removed here, with
    // the content shown again.
    if (mode != 1 && preview_) {
        preview_->CloseCallback = nullptr;
        delete preview_.data();
        ShowContent(true);
    }
    return done;
}

// Goes to a record and then to a control on its page, named by a path of object names:
// "pnlDati.dbedNome" looks for pnlDati under the page and for dbedNome under that. If a part is
// not found it stops quietly, with the record already selected.
void TArchiveFormBase::FocusControl(int ID, const QString &Percorso)
{
    db::TDataSet *ds = TreeDataSet();
    if (!ds || !ds->Locate("ID", ID)) return;
    QObject *at = MultiPage->CurrentPage();
    if (!at) return;
    for (const QString &part : Percorso.split('.')) {
        at = at->findChild<QObject *>(part);
        if (!at) return;
    }
    auto *w = qobject_cast<QWidget *>(at);
    // The focus moves only to a control that is visible, enabled and able to take it.
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus) w->setFocus();
}

} // namespace kelvo::framework::ui

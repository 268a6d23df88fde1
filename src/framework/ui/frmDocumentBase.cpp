/*
 * Runs the top-level document windows, each with at most one document, one child form and one
 * embedded preview under its own ribbon, status bar and backstage. The windows share a file-wide
 * registry, a pointer to the active one and a queue of files asked for while a dialog was up.
 * Button and menu commands mostly go through GuardAction, which reports their exceptions, or
 * PostCommand, which also delays them to the event loop. A cancelled question travels as EAbort,
 * so a refused save stops the closing or opening that led to it. Document and window changes end
 * in a refresh, which sets what the commands allow.
 */
#include "framework/ui/frmDocumentBase.h"

#include "framework/CommonAppConf.h"
#include "framework/InfoProgrammi.h"
#include "framework/WebUtils.h"
#include "framework/dmDocumentBase.h"
#include "framework/PathUtils.h"
#include "framework/SafeFiles.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/dlgAbout.h"
#include "framework/ui/dlgAppConfBase.h"
#include "framework/ui/dlgBackupManager.h"
#include "framework/ui/dlgRistruttura.h"
#include "framework/ui/dlgSendDocumento.h"
#include "framework/ui/frmNews.h"
#include "framework/ui/dlgError.h"
#include "framework/ui/dlgSelectWorkArea.h"
#include "framework/ui/frmOpenUnsavedDocs.h"
#include "framework/ui/frmMainBase.h"
#include "framework/ui/frmPreviewRTF.h"
#include "framework/ui/frmRibbon.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSignalBlocker>
#include <QUrl>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>

namespace kelvo::framework::ui {

namespace {

constexpr int kDatePanelWidth = 180;  // the least width of the date panel

constexpr const char *kFrmDocumentBaseUnit = "frmDocumentBase";
std::vector<QPointer<TDocumentFormBase>> registry;
QPointer<TDocumentFormBase> activeForm;
QStringList pendingOpen;
std::vector<QPointer<QWidget>> floatingWindows;
int newDocumentCounter = 0;

// Null entries go as well, so a call with nullptr is a plain sweep of the windows already
// destroyed; the counting functions use it that way. Removing the active window leaves no active
// one until another is activated.
void Unregister(TDocumentFormBase *window)
{
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [window](const QPointer<TDocumentFormBase> &w) { return !w || w == window; }),
                   registry.end());
    if (activeForm == window)
        activeForm = nullptr;
}

// The pointer is only compared, not followed, so a caller may ask about a window that a close has
// just taken out of the registry.
bool IsRegistered(const TDocumentFormBase *window)
{
    return std::any_of(registry.begin(), registry.end(),
                       [window](const QPointer<TDocumentFormBase> &w) { return w == window; });
}

// A window cannot act while a dialog is up: it is disabled, or a modal
// window other than itself blocks it.
bool IsBlocked(const TDocumentFormBase *window)
{
    if (!window->isEnabled())
        return true;
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal != window;
}

// Only the last suffix is cut: "/a/Rossi.v2.doc" gives "Rossi.v2". An empty name gives an empty
// string.
QString BaseName(const std::string &fileName) { return QFileInfo(QString::fromStdString(fileName)).completeBaseName(); }

// The painted background below the ribbon.
class TClientArea : public QWidget {
public:
    TClientArea(TDocumentFormBase *window) : QWidget(window), window_(window)
    {
        // Without margins, a child added to this layout fills the whole area between ribbon and
        // status bar.
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The backstage, or a visible child, covers the area, so the picture is not drawn beneath
        // either.
        if (window_->BackstageView->IsShown())
            return;
        if (window_->ChildForm() && window_->ChildForm()->isVisible())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), window_->Ribbon->FormColor());
        if (TMainFormBase *main = MainForm()) {
            const QImage &picture = main->Background();
            if (!picture.isNull()) {
                // Centring can give a negative offset: a picture 1200 wide in an area 1000 wide
                // starts at -100 and loses 100 pixels on each side. Without centring it starts at
                // the top left corner.
                const QPoint at = window_->CenterBackground()
                                      ? QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2)
                                      : QPoint(0, 0);
                painter.drawImage(at, picture);
            }
        }
        // Drawn after the picture, so the logo lies over it, ten pixels in from the right and
        // bottom edges.
        const QImage logo = BrandGraphic("LOGO");
        if (!logo.isNull())
            painter.drawImage(QPoint(width() - 10 - logo.width(), height() - 10 - logo.height()), logo);
    }

private:
    TDocumentFormBase *window_;
};

} // namespace

// Catches whatever the action throws, because Qt does not support exceptions passing through its
// event delivery. With a main form, that form handles the error and the parent goes unused;
// without one the error is shown on the parent.
void GuardAction(const std::function<void()> &action, QWidget *parent)
{
    try {
        action();
    } catch (...) {
        if (TMainFormBase *main = MainForm())
            main->ApplicationException(std::current_exception());
        else
            ShowApplicationException(std::current_exception(), parent);
    }
}

// The main form names the document form class in use, so a program's own class decides the colour.
// The base colour serves only when there is no main form.
QColor DocumentFormColorSchemeAccent()
{
    if (TMainFormBase *main = MainForm())
        return main->GetDocumentFormClass().ColorSchemeAccent();
    return TDocumentFormBase::GetColorSchemeAccent();
}

// --- the registry ------------------------------------------------------------------------

int DocumentFormCount()
{
    // Destroyed windows are swept out first, so the count, and the indexes a caller derives from
    // it, refer to live windows.
    Unregister(nullptr);
    return int(registry.size());
}

// An index outside the range throws std::out_of_range; a negative one becomes a huge size_t and
// fails the same way. The sweep can move later windows down, so an index kept from earlier may
// name another window.
TDocumentFormBase *DocumentFormByIndex(int index)
{
    Unregister(nullptr);
    return registry.at(size_t(index));
}

TDocumentFormBase *ActiveDocumentForm() { return activeForm; }

// Climbs the QObject parents starting with the control itself, so a document window passed in is
// its own answer. A chain that ends without one gives null.
TDocumentFormBase *OwningDocumentForm(QObject *control)
{
    for (QObject *o = control; o; o = o->parent())
        if (auto *window = qobject_cast<TDocumentFormBase *>(o))
            return window;
    return nullptr;
}

// The document is tested for null before the comparison. Otherwise a null argument would match the
// first window that has no document.
TDocumentFormBase *DocumentFormOfDocument(const TDocumentBase *document)
{
    for (const auto &w : registry)
        if (w && document && w->Document() == document)
            return w;
    return nullptr;
}

TDocumentFormBase *DocumentFormOfFile(const QString &fileName)
{
    if (fileName.isEmpty())
        return nullptr;
    // Both names are normalised, so two spellings of one path find the same window. Documents
    // without a file name are passed over, which keeps new, unsaved ones from matching.
    const std::string wanted = NormalizePath(fileName.toStdString());
    for (const auto &w : registry)
        if (w && w->Document() && !w->Document()->FileName().empty() &&
            NormalizePath(w->Document()->FileName()) == wanted)
            return w;
    return nullptr;
}

void BringDocumentFormToFront()
{
    TDocumentFormBase *window = activeForm;
    // No window is active yet, or the active one has been destroyed: the window registered longest
    // takes its place.
    if (!window && !registry.empty())
        window = registry.front();
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

void AddFloatingWindow(QWidget *window)
{
    // A window added twice keeps a single entry.
    if (std::find(floatingWindows.begin(), floatingWindows.end(), window) == floatingWindows.end())
        floatingWindows.emplace_back(window);
}

void RemoveFloatingWindow(QWidget *window)
{
    floatingWindows.erase(std::remove(floatingWindows.begin(), floatingWindows.end(), window), floatingWindows.end());
}

void RefreshAllDocumentForms()
{
    // Each refresh is queued, so none of them runs while the registry is being walked.
    for (const auto &w : registry)
        if (w)
            w->PostRefresh();
}

// Returns a copy. The queue itself is emptied when a registered, enabled window is next activated.
QStringList PendingOpenFiles() { return pendingOpen; }

// --- the window ------------------------------------------------------------------------

TDocumentFormBase::TDocumentFormBase() : QWidget(nullptr)
{
    // Qt must not delete the window when it closes: CloseWindow decides whether it goes at all,
    // and ends it with deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(512, 360);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    Ribbon = new TqxRibbon(this);
    Ribbon->SetApplicationButtonText("FILE");
    btnOpen = new TqxBarItem("Apri", this);
    btnOpen->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    btnSave = new TqxBarItem("Salva", this);
    btnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Ribbon->QuickAccessToolbar()->addAction(btnOpen);
    Ribbon->QuickAccessToolbar()->addAction(btnSave);

    rtHome = Ribbon->AddTab("HOME");
    rtArchivi = Ribbon->AddTab("ARCHIVI DI BASE");
    rtUtility = Ribbon->AddTab(QString::fromUtf8("UTILITÀ"));
    barFinestra = rtHome->AddGroup("Finestra");
    btnDisponi = new TqxBarItem("Disponi tutto", this);
    btnAffianca = new TqxBarItem("Affianca", this);
    btnCambiaFinestra = new TqxBarItem("Cambia finestra", this);
    btnDocuments = new QMenu("Documenti", this);
    btnCambiaFinestra->setMenu(btnDocuments);
    for (TqxBarItem *item : {btnDisponi, btnAffianca, btnCambiaFinestra})
        barFinestra->AddItem(item);
    barDebug = rtHome->AddGroup("Debug");
    btn1024x768 = new TqxBarItem("Schermo 1024x768", this);
    btn1280x1024 = new TqxBarItem("Schermo 1280x1024", this);
    btnAccess = new TqxBarItem("Apri documento", this);
    for (TqxBarItem *item : {btn1024x768, btn1280x1024, btnAccess})
        barDebug->AddItem(item);
    barUtilita = rtUtility->AddGroup(QString::fromUtf8("Utilità"));
    btnRipristinaFinestre = new TqxBarItem("Ripristina finestre", this);
    btnRipristinaFinestre->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    btnControlloNuoveVersioni = new TqxBarItem("Controllo nuove versioni", this);
    btnControlloNuoveVersioni->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnContratto = new TqxBarItem("Contratto Licenza", this);
    btnContratto->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnAreaLavoro = new TqxBarItem("Area di lavoro", this);
    btnAreaLavoro->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    for (TqxBarItem *item : {btnAreaLavoro, btnRipristinaFinestre, btnControlloNuoveVersioni, btnContratto})
        barUtilita->AddItem(item);
    barHelp = rtUtility->AddGroup("Aiuto");
    btnHelp = new TqxBarItem("Guida", this);
    btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnHomePage = new TqxBarItem(QString("%1 Online").arg("Tessaril"), this);
    btnHomePage->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    btnMail = new TqxBarItem("Contattaci", this);
    btnMail->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    btnNews = new TqxBarItem("Ultime notizie", this);
    btnNews->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    btnSuite = new TqxBarItem("Suite Tessaril", this);
    btnSuite->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    btnGuidaNormativa = new TqxBarItem(QString::fromStdString(GetInfoProgrammi().NomeProgramma(
                                           kGuidaNormativaProgramId, kGuidaNormativaVersion)),
                                       this);
    btnGuidaNormativa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    for (TqxBarItem *item : {btnHelp, btnGuidaNormativa, btnHomePage, btnMail, btnNews, btnSuite})
        barHelp->AddItem(item);
    btnDisponi->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    btnAffianca->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    btnCambiaFinestra->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    // A shortcut works only for an action that a widget holds, hence addAction on the window. The
    // window context lets the keys work wherever the focus is inside it.
    Action1 = new QAction(this);
    Action1->setShortcut(QKeySequence("Ctrl+R"));
    Action1->setShortcutContext(Qt::WindowShortcut);
    addAction(Action1);
    box->addWidget(Ribbon);

    client_ = new TClientArea(this);
    // The client area alone has a stretch factor, so it takes the height that the ribbon and the
    // status bar leave.
    box->addWidget(client_, 1);

    StatusBar = new TqxSkinStatusBar(this);
    // The order of the three panels matters: ShowDate writes to panel 0, Refresh shows or hides
    // panel 2, and ShowPreview treats the panels from index 3 on as added by others.
    StatusBar->AddPanel(QString(), kDatePanelWidth)->SetFixed(true);
    StatusBar->AddPanel(QString(), 130)->SetFixed(true);
    auto *modified = new QToolBar(this);
    modified->setIconSize(QSize(16, 16));
    // The same action as on the quick access bar, so one enabled state drives both places. Refresh
    // shows the panel around it only while there is something to save.
    modified->addAction(btnSave);
    barModified = modified;
    TqxStatusPanel *savePanel = StatusBar->AddPanel(QString(), 28);
    savePanel->SetFixed(true);
    savePanel->SetToolbar(barModified);
    box->addWidget(StatusBar);

    BackstageView = new TqxBackstageView(this);
}

void TDocumentFormBase::AfterConstruction()
{
    ApplyColorScheme(*Ribbon, DocumentFormColorSchemeAccent());
    BackstageView->SetColorSchemeAccent(Ribbon->ColorSchemeAccent());
    barDebug->hide();
    Refresh();
    Ribbon->SetActiveTab(rtHome);
    // Must come before BuildBackstage, which sorts the entries gathered so far into one gallery a
    // group. An entry added afterwards joins the first gallery, whatever its group.
    FillNewGallery();
    BuildBackstage();
    ApplySharedColorScheme();
    UpdateCaption();

    btnOpen->SetOnClick([this] {
        // The dialog's own folder, not what the backstage chose last.
        PendingPath.clear();
        // Posted, so the dialog opens after the click has been dealt with. With the path empty,
        // Command skips its test that the folder exists.
        PostCommand(1);
    });
    btnSave->SetOnClick([this] { GuardAction([this] { Save(); }, this); });
    btnDisponi->SetOnClick([this] { GuardAction([this] { Arrange(); }, this); });
    btnAffianca->SetOnClick([this] { GuardAction([this] { SideBySide(); }, this); });
    btnAreaLavoro->SetOnClick([this] { GuardAction([this] { WorkAreaCommand(); }, this); });
    btnNews->SetOnClick([this] { GuardAction([this] { NewsCommand(); }, this); });
    btnSuite->SetOnClick([this] { GuardAction([this] { SuiteCommand(); }, this); });
    btnGuidaNormativa->SetOnClick([this] { GuardAction([this] { StandardsGuideCommand(); }, this); });
    // The menu is also refilled on aboutToShow. FillDocumentsMenu clears it first, so filling
    // twice gives the same entries.
    btnCambiaFinestra->SetOnClick([this] { FillDocumentsMenu(); });
    btn1024x768->SetOnClick([this] {
        // The window leaves the maximised state first, so that the size applies to it as a normal
        // window. The height set is 40 less than the caption's: 728 for 768 here, 984 for 1024 in
        // the next handler.
        setWindowState(Qt::WindowNoState);
        resize(1024, 728);
    });
    btn1280x1024->SetOnClick([this] {
        setWindowState(Qt::WindowNoState);
        resize(1280, 984);
    });
    btnAccess->SetOnClick([this] { GuardAction([this] { OpenWorkingDatabaseCommand(); }, this); });
    btnRipristinaFinestre->SetOnClick([this] { RestoreWindowsCommand(); });
    btnControlloNuoveVersioni->SetOnClick([this] { GuardAction([this] { CheckUpdatesCommand(); }, this); });
    // Tested once for each window: a tool installed while this window is open does not bring the
    // command up here.
    btnControlloNuoveVersioni->setVisible(QFileInfo(UpdateManagerFileName()).isExecutable());
    btnContratto->SetOnClick([this] { LicenseCommand(); });
    btnContratto->setVisible(QFileInfo::exists(LicenseFileName()));
    btnHelp->SetOnClick([this] { HelpCommand(); });
    btnHomePage->SetOnClick([this] { HomePageCommand(); });
    btnMail->SetOnClick([this] { MailCommand(); });
    connect(Action1, &QAction::triggered, this, [this] { GuardAction([this] { ShowRecentDocuments(); }, this); });
    connect(btnDocuments, &QMenu::aboutToShow, this, &TDocumentFormBase::FillDocumentsMenu);
    connect(Ribbon, &TqxRibbon::ApplicationButtonClicked, this, &TDocumentFormBase::ShowBackstage);
    // The clock in the first panel.
    auto tick = [this] {
        // The destructor raises the flag before anything else, which keeps a tick from writing to
        // a status bar that is on its way out.
        if (!destroying_)
            ShowDate(QDate::currentDate());
    };
    tick();
    connect(&clock_, &QTimer::timeout, this, tick);
    // Five seconds between ticks, so after midnight the new date shows within about that time. The
    // tick above fills the panel without waiting for the first one.
    clock_.start(5000);
    // Maximised; the work area's size too, for a display without a window
    // manager to honour the state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TDocumentFormBase::ShowDate(const QDate &date)
{
    TqxStatusPanel *panel = StatusBar->Panel(0);
    // Italian whatever the system's locale. The three leading blanks are part of the text and so
    // count in the width measured for it.
    panel->SetText("   " + QLocale(QLocale::Italian).toString(date, "dddd d MMMM yyyy"));
    // The names of days and months differ in length: the panel follows its text.
    panel->SetWidth(std::max(kDatePanelWidth, panel->TextWidth()));
}

TDocumentFormBase::~TDocumentFormBase()
{
    destroying_ = true;
    clock_.stop();
    SavePlacement();
    // Taken out of the registry before the preview and the child are deleted, so that a lookup
    // made during their destruction does not find this window.
    Unregister(this);
    // Its close callback would reach a window half gone.
    if (preview_) {
        preview_->CloseCallback = nullptr;
        delete preview_.data();
    }
    // The child holds a reference to this window. Left to QWidget's destructor it would be deleted
    // only after this class's own members are gone. Deleting a null pointer does nothing.
    delete child_.data();
}

const TPreviewFormClass *TDocumentFormBase::GetPreviewFormClass() { return &PreviewFormClassOf<TPreviewFormRTF>(); }

// --- the embedded preview ------------------------------------------------------------------

bool TDocumentFormBase::ShowPreview(const QString &title, const TExcelExportHandler &excelExport, bool showWait,
                                    int mode, std::unique_ptr<TPrintBase> report)
{
    // (No archive window is embedded in this window yet, so none to close.)
    const TPreviewFormClass *cls = GetPreviewFormClass();
    // One preview at a time. Saved panel states left from an earlier run would mean that
    // PreviewClosed had not restored them, and recording the states again would then store the
    // preview's layout as the window's own.
    Assert(!preview_, kFrmDocumentBaseUnit, "a preview is already embedded");
    Assert(!savedPanels_, kFrmDocumentBaseUnit, "the panels of an earlier preview were not restored");
    Assert(cls != nullptr, kFrmDocumentBaseUnit, "no preview class");
    TPreviewFormBase *preview;
    // Painting is held while the preview is made and the panels change. Both ways out of the block
    // below unlock once, as the lock is counted.
    LockRedraw();
    try {
        // The states are recorded before the preview is created, since creating it may add panels
        // of its own. QPointer lets an entry go null if its panel is destroyed in the meantime.
        savedPanels_ = std::make_unique<std::vector<std::pair<QPointer<TqxStatusPanel>, bool>>>();
        for (int i = 0; i < StatusBar->PanelCount(); ++i)
            savedPanels_->emplace_back(StatusBar->Panel(i), StatusBar->Panel(i)->PanelVisible());
        preview = cls->Create(ClientHost());
        preview_ = preview;
        preview->setWindowTitle(previewCaption_);
        // Asks isHidden and not isVisible: the latter is also false while the window itself is not
        // on screen, and the toolbar would then stay hidden after the preview closes.
        quickAccessVisible_ = !Ribbon->QuickAccessToolbar()->isHidden();
        preview->CloseCallback = [this] { PreviewClosed(); };
        // Of the panels after the window's own three, only the preview's show.
        const std::vector<TqxStatusPanel *> merged = preview->GetStatusPanels();
        for (int i = 3; i < StatusBar->PanelCount(); ++i) {
            TqxStatusPanel *panel = StatusBar->Panel(i);
            panel->SetPanelVisible(std::find(merged.begin(), merged.end(), panel) != merged.end());
        }
    } catch (...) {
        // No preview came: nothing will restore the panels later.
        if (!preview_)
            savedPanels_.reset();
        UnlockRedraw();
        throw;
    }
    UnlockRedraw();
    UpdateCaption();
    bool answer;
    try {
        answer = preview->Execute(title, std::move(report), mode, showWait, excelExport);
    } catch (...) {
        preview->ClosePreview();
        throw;
    }
    // A cancelled run shows no pages: it leaves no empty preview behind.
    if (mode == 1 && answer) {
        Ribbon->QuickAccessToolbar()->hide();
        PostRefresh();
    } else {
        // A mode other than 1 ends here even when the answer is true: only mode 1 keeps its form
        // embedded.
        delete preview;
        // By now preview_, a QPointer, has gone null, so the caption falls back to the child's
        // title or the document's name.
        UpdateCaption();
    }
    return answer;
}

bool TDocumentFormBase::ShowPreview(const QString &caption, const QString &title,
                                    const TExcelExportHandler &excelExport, bool showWait, int mode,
                                    std::unique_ptr<TPrintBase> report)
{
    // The caption travels in a member that the other overload reads when it creates the form. It
    // is cleared on success and on failure alike, so that a later preview shown without a caption
    // does not inherit it.
    previewCaption_ = caption;
    try {
        const bool answer = ShowPreview(title, excelExport, showWait, mode, std::move(report));
        previewCaption_.clear();
        return answer;
    } catch (...) {
        previewCaption_.clear();
        throw;
    }
}

void TDocumentFormBase::PreviewClosed()
{
    if (savedPanels_) {
        // Panels destroyed since the states were recorded have null pointers and are skipped.
        // Resetting the record afterwards is what lets the next ShowPreview pass its assertion.
        for (const auto &[panel, visible] : *savedPanels_)
            if (panel)
                panel->SetPanelVisible(visible);
        savedPanels_.reset();
    }
    // Cleared before the caption is rebuilt, which would otherwise still begin with the closed
    // preview's title.
    preview_ = nullptr;
    UpdateCaption();
    LockRedraw();
    Ribbon->SetActiveTab(rtHome);
    Ribbon->QuickAccessToolbar()->setVisible(quickAccessVisible_);
    PostRefresh();
    UnlockRedraw();
}

// Locks nest: the outermost one switches updates off, and only the matching last unlock switches
// them on. Each lock therefore needs its unlock on every way out, exceptions included.
void TDocumentFormBase::LockRedraw()
{
    if (redrawLock_++ == 0) {
        // Pending painting is done before updates stop, so the screen holds a current picture
        // while they are off.
        repaint();
        if (isVisible())
            setUpdatesEnabled(false);
    }
}

void TDocumentFormBase::UnlockRedraw()
{
    // An unlock without a lock is ignored, so the count does not fall below zero. After two locks
    // the first unlock leaves 1 and returns; the second reaches 0 and goes on.
    if (redrawLock_ == 0 || --redrawLock_ > 0)
        return;
    if (isVisible()) {
        if (BackstageView->IsShown())
            BackstageView->raise();
        setUpdatesEnabled(true);
        update();
    } else if (!updatesEnabled()) {
        // The window was hidden since the lock: updates come back on, but no repaint is asked for.
        setUpdatesEnabled(true);
    }
}

QColor TDocumentFormBase::GetColorSchemeAccent() { return QColor(0xF0, 0xB4, 0x00); }

// The guide stands beside the executable and shares its base name: "/opt/app/Prog" gives
// "/opt/app/Prog.pdf".
QString TDocumentFormBase::GetHelpFileName()
{
    QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + "/" + exe.completeBaseName() + ".pdf";
}

// Null means that the kind has no child form: DocumentOpened then opens none, and
// OpenChildFormKind returns null.
const TChildFormClass *TDocumentFormBase::GetChildFormClass(int) { return nullptr; }

// The empty handler gives the entry the tag -1, which Command turns into a new document without
// any further preparation.
void TDocumentFormBase::FillNewGallery() { AddNewGalleryItem("Documento vuoto", "emptydocument", QString(), {}); }

bool TDocumentFormBase::IsChildModified() { return child_ && child_->IsModified(); }

// The counter is shared by the windows and only goes up, so closing Documento1 does not make its
// number free again during the same run.
QString TDocumentFormBase::GetNewDocumentName() { return QString("Documento%1").arg(++newDocumentCounter); }

void TDocumentFormBase::SetCaption(const QString &text) { setWindowTitle(text); }

// Group "Relazioni" with caption "Nazionale" gives "Relazioni: Nazionale", and a hint follows on a
// second line. Without a group the hint stands alone, and without either the text is empty.
QString TDocumentFormBase::TNewItem::ToolTip() const
{
    QString t = Group.isEmpty() ? QString() : Group + ": " + Caption;
    if (!Hint.isEmpty()) t += (t.isEmpty() ? QString() : QString("\n")) + Hint;
    return t;
}

// Returns the tag stored with the entry: the handler's index in newHandlers_, or -1 when there is
// none. Handlers are only appended, so tags already held by gallery entries keep pointing at the
// right one. The third handler added, for example, gets tag 2.
int TDocumentFormBase::AddNewGalleryItem(const QString &caption, const QString &pictureName, const QString &group,
                                         TNewDocumentHandler handler, const QString &hint)
{
    TNewItem item {caption, pictureName, group, -1, hint};
    if (handler) {
        newHandlers_.push_back(std::move(handler));
        item.Tag = int(newHandlers_.size()) - 1;
    }
    newItems_.push_back(item);
    if (newGallery_) {
        auto *entry = new QListWidgetItem(QIcon(QPixmap::fromImage(ProgramPicture(pictureName))), caption, newGallery_);
        entry->setData(Qt::UserRole, item.Tag);
        entry->setToolTip(item.ToolTip());
    }
    return item.Tag;
}

void TDocumentFormBase::ApplySharedColorScheme()
{
    int index = 0;
    try {
        index = GetCommonAppConf().GetColorScheme();
    } catch (const std::exception &) {
        index = 0;  // an unreadable shared file keeps the default look
    }
    const std::string name = ColorSchemeName(index);
    // An index without a name falls back to White, as the ribbon needs some scheme name.
    Ribbon->SetColorSchemeName(QString::fromStdString(name.empty() ? "White" : name));
    // findChildren searches every level below the window, so ribbon forms nested inside the client
    // area follow the scheme too.
    for (TRibbonForm *form : findChildren<TRibbonForm *>())
        form->SyncColorScheme();
    // The client area paints its background in the ribbon's form colour, so it has to be redrawn
    // when the scheme changes.
    client_->update();
}

// --- opening ------------------------------------------------------------------------------

namespace {

// An exception_ptr does not tell its type; rethrowing it into a catch list is how to find out.
// Types derived from EAbort count as well.
bool IsAbort(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TDocumentFormBase *TDocumentFormBase::OpenDocument(const QString &fileName)
{
    return OpenDocumentFile(fileName, false);
}

TDocumentFormBase *TDocumentFormBase::NewDocument(const TNewDocumentHandler &initHandler)
{
    return OpenDocumentFile(QString(), true, initHandler);
}

// A file already shown only has its window activated. Otherwise the document goes to the single
// empty window, to a new window (none yet, ownWindow, or multi-document mode), or to the first
// window in single-document mode. Returns null when a dialog blocks the active window. A cancelled
// question leaves as EAbort when the window still shows its earlier document.
TDocumentFormBase *TDocumentFormBase::OpenDocumentFile(const QString &fileName, bool isNew,
                                                       const TNewDocumentHandler &initHandler, bool ownWindow)
{
    TMainFormBase *main = MainForm();
    Assert(main != nullptr, "frmDocumentBase", "TDocumentFormBase.OpenDocumentFile: no main form");
    if (activeForm)
        activeForm->repaint();
    TDocumentFormBase *window = isNew ? nullptr : DocumentFormOfFile(fileName);
    // While a dialog is up no document may change under it. A file that no window shows is
    // announced and queued once, however often it is asked for, and event() posts it again on the
    // next activation. A file already open is neither queued nor brought forward.
    if (activeForm && IsBlocked(activeForm)) {
        if (!window) {
            MessageDlg(QString::fromUtf8(DocumentFormTexts::DialogOpen), TMsgDlgType::Warning, QMessageBox::Ok,
                       activeForm, "Attenzione");
            if (!pendingOpen.contains(fileName))
                pendingOpen << fileName;
        }
        return nullptr;
    }
    if (!window) {
        const int count = DocumentFormCount();
        // A lone window without a document is used even in multi-document mode. DocumentFormCount
        // has just swept the registry, so front() is a live window.
        if (count == 1 && !registry.front()->Document()) {
            window = registry.front();
        } else if (count == 0 || ownWindow || main->AppConf().GetMultiDocumento()) {
            window = main->GetDocumentFormClass().Create();
            // Registered before the document is opened: if that fails, CloseDocumentOrWindow
            // relies on the window count to choose between emptying this window and closing it.
            registry.emplace_back(window);
            // A further window is placed from the active one; without an active window the stored
            // placement is used.
            if (activeForm) {
                window->restorePlacement_ = false;
                window->PlaceBeside(*activeForm);
            } else {
                window->RestorePlacement();
            }
        } else {
            // Single-document mode: its document gives way only once the
            // new one is open.
            window = registry.front();
        }
        // Kept to tell two kinds of failure apart. If the window still has this document after an
        // exception, the exchange never took place and the window can go on as before.
        TDocumentBase *const previous = window->Document();
        bool continued = false;
        try {
            window->OpenInThisWindow(fileName, isNew, initHandler);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (previous && window->Document() == previous) {
                // The window still shows its document. A refused save
                // question cancels the opening; any other failure is told.
                if (IsAbort(error))
                    std::rethrow_exception(error);
                main->ApplicationException(error);
                RefreshAllDocumentForms();
                window->Activate();
                return window;
            }
            try {
                // Here the earlier document is gone, or there was none. The only window is
                // emptied; one of several is closed.
                window->CloseDocumentOrWindow();
            } catch (...) {
                // The window stays as it is; the first failure is the one to report.
            }
            // A window that has closed itself can be neither shown nor returned, so the failure
            // goes to the caller. If it is still registered, the failure is reported here and the
            // window stays.
            if (!IsRegistered(window)) {
                continued = true;
                std::rethrow_exception(error);
            }
            main->ApplicationException(error);
        }
        window->restorePlacement_ = true;
        // The opened document is what the window shows: not the start page
        // left over it (a document handed over by another start).
        if (window->Document() && window->Document() != previous)
            window->BackstageView->Hide();
        if (!continued && !window->isVisible()) {
            window->show();
            // Called after show, because frameGeometry does not include the window system's frame
            // until the window has been shown.
            window->KeepInsideWorkArea();
        }
    }
    RefreshAllDocumentForms();
    window->Activate();
    return window;
}

void TDocumentFormBase::PlaceBeside(const TDocumentFormBase &active)
{
    // normalGeometry is the place a window returns to from the maximised or minimised state. The
    // plain geometry serves when there is none.
    QRect rect = active.normalGeometry().isValid() ? active.normalGeometry() : active.geometry();
    rect.translate(26, 26);
    const QScreen *screen = active.screen() ? active.screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    // The shift goes right and down, so only those two edges are tested. On a work area ending at
    // 1919, a right edge at 1909 moves to 1935 and lies outside; the window then goes to the
    // area's top left corner with its size unchanged.
    const bool outside = work.isValid() && (rect.right() > work.right() || rect.bottom() > work.bottom());
    // Placed in the normal state, so that this geometry is the one the window returns to when it
    // later leaves the maximised state.
    setWindowState(Qt::WindowNoState);
    setGeometry(rect);
    if (outside)
        move(work.topLeft());  // the frame's corner
    // Takes over the active window's state, such as maximised, but not the flag that marks the
    // window with the focus.
    setWindowState(active.windowState() & ~Qt::WindowActive);
}

void TDocumentFormBase::OpenInThisWindow(const QString &fileName, bool isNew, const TNewDocumentHandler &initHandler)
{
    TDocsManagerBase &manager = MainForm()->DocsManager();
    if (isNew) {
        // The new document is created before ReplaceDocument closes the old one, so a failure to
        // create it leaves the old one in place.
        ReplaceDocument(manager.NewDocument());
        document_->SetModified(false);
        // Set after the flag is cleared and before the handler runs: clearing does not reach the
        // window, while changes made by initHandler do.
        document_->OnModifiedChanged = [this](TDocumentBase &) { DocumentChanged(); };
        documentName_ = GetNewDocumentName();
        if (initHandler)
            initHandler(*document_);
        DocumentOpened();
        return;
    }
    if (fileName.isEmpty())
        return;  // an empty window
    std::string file = fileName.toStdString();
    TRecentFiles &recent = manager.RecentFiles();
    bool recovered = false;
    // An unsaved working copy is on record for this file. Yes recovers it and opens the result, No
    // forgets it and opens the file as it is. Another answer aborts while the window's current
    // document is still untouched.
    if (recent.HasUnsaved(file)) {
        const std::string workFile = recent.FindUnsaved(file);
        const auto answer =
            MessageDlg(QString::fromStdString(RecoverQuestion(file)), TMsgDlgType::Warning,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            throw EAbort();
        if (answer == QMessageBox::Yes) {
            manager.RecoverDocument(file, workFile);
            recovered = true;
        }
        // The record goes only once the recovery has succeeded. If RecoverDocument throws, the
        // copy remains on record and can be offered again.
        recent.RemoveUnsaved(workFile);
    }
    // The file is checked by opening it: the current document stays until
    // the new one is open.
    ReplaceDocument(recovered ? manager.OpenRecoveredDocument(file) : manager.OpenDocument(file));
    documentName_ = BaseName(document_->FileName());
    // A file named by its suffix alone, such as ".doc", has an empty base name; a numbered name
    // keeps the caption readable.
    if (documentName_.isEmpty())
        documentName_ = GetNewDocumentName();
    DocumentOpened();
}

// Takes a document that is already open, so for a moment there are two. If the user refuses to
// close the old one, or closing fails, the new one is handed back to the manager and the window
// keeps what it had.
void TDocumentFormBase::ReplaceDocument(TDocumentBase *opened)
{
    try {
        CloseDocument();
    } catch (...) {
        MainForm()->DocsManager().CloseDocument(opened);
        throw;
    }
    document_ = opened;
}

// As OpenDocumentInForm, but a failure also closes the window, or only its document when no other
// window is open. The caller still gets the opening's own exception.
void TDocumentFormBase::ReopenDocumentInForm(TDocumentFormBase &window, const QString &fileName)
{
    try {
        OpenDocumentInForm(window, fileName);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        try {
            window.CloseDocumentOrWindow();
        } catch (...) {
            // The opening's failure is the one to report.
        }
        std::rethrow_exception(error);
    }
}

void TDocumentFormBase::OpenDocumentInForm(TDocumentFormBase &window, const QString &fileName)
{
    // Closes first and opens second, the reverse of OpenInThisWindow: the file now shown is
    // released before it is opened again. The price is that a failed opening leaves the window
    // without a document. An empty file name just closes.
    window.CloseDocument();
    if (fileName.isEmpty())
        return;
    window.document_ = MainForm()->DocsManager().OpenDocument(fileName.toStdString());
    window.documentName_ = BaseName(window.document_->FileName());
    if (window.documentName_.isEmpty())
        window.documentName_ = window.GetNewDocumentName();
    window.DocumentOpened();
}

void TDocumentFormBase::DocumentOpened()
{
    document_->OnModifiedChanged = [this](TDocumentBase &) { DocumentChanged(); };
    // The document itself says which child belongs to it: the ID field of its DatiGenerali, which
    // OpenChildFormKind writes. A table that is not active or lacks the field gives kind 0.
    int kind = 0;
    if (document_->DatiGenerali.Active())
        if (db::TField *field = document_->DatiGenerali.FindField("ID"))
            kind = field->AsInteger();
    if (const TChildFormClass *cls = GetChildFormClass(kind))
        OpenChildForm(*cls);
    UpdateCaption();
}

void TDocumentFormBase::DocumentChanged()
{
    // The manager keeps the register of unsaved copies; the window follows.
    PostRefresh();
}

// --- child forms ------------------------------------------------------------------------------

TChildFormBase *TDocumentFormBase::OpenChildForm(const TChildFormClass &cls)
{
    // Classes are compared by address, which works because ChildFormClassOf keeps one static
    // descriptor for each type. A child of the same class is shown again with its state, not
    // created anew.
    if (child_ && child_->Class() == &cls) {
        child_->show();
        return child_;
    }
    CloseChildForm();
    if (child_)
        return nullptr;  // the child refused to close
    TChildFormBase *child = cls.Create(*this);
    // Set only after construction, so Class() is still null inside the child's constructor.
    child->class_ = &cls;
    child_ = child;
    UpdateCaption();
    setUpdatesEnabled(false);
    child->show();
    setUpdatesEnabled(true);
    return child;
}

TChildFormBase *TDocumentFormBase::OpenChildFormKind(int kind, bool remember)
{
    const TChildFormClass *cls = GetChildFormClass(kind);
    if (!cls)
        return nullptr;
    TChildFormBase *child = OpenChildForm(*cls);
    if (remember && document_) {
        // A separate dataset writes the kind, so an edit under way in the document's own
        // DatiGenerali is not disturbed. That one is read again below only in the browse state. An
        // empty table gets no record, and the choice is then not remembered.
        db::TQXDataSet general;
        general.SetConnection(&document_->Connection);
        general.SetCommandText("SELECT * FROM DatiGenerali");
        general.Open();
        if (!general.IsEmpty()) {
            general.Edit();
            general.FieldByName("ID").SetAsInteger(kind);
            general.Post();
        }
        if (document_->DatiGenerali.Active() && document_->DatiGenerali.State() == db::dsBrowse)
            document_->DatiGenerali.Refresh();
    }
    return child;
}

void TDocumentFormBase::CloseChildForm()
{
    if (!child_)
        return;
    if (!child_->CanClose())
        throw EAbort();
    TChildFormBase *child = child_;
    child->hide();
    // Cleared before the deletion, so code that runs during the child's destruction finds the
    // window without a child and does not call into it.
    child_ = nullptr;
    delete child;
    UpdateCaption();
}

void TDocumentFormBase::UpdateChildRibbon()
{
    if (child_)
        child_->UpdateCommands();
}

// --- closing ------------------------------------------------------------------------------

void TDocumentFormBase::CloseDocument()
{
    // Holds the file of this close alone. It is filled further down only while the program is
    // closing and the file exists on disk.
    lastClosedFileName_.clear();
    if (!document_)
        return;
    TDocsManagerBase &manager = MainForm()->DocsManager();
    if (IsChildModified() || document_->IsModified()) {
        // Where the manager cannot save, the answer stays No: no question is asked and the changes
        // are dropped.
        QMessageBox::StandardButton answer = QMessageBox::No;
        if (manager.CanSave())
            answer = MessageDlg(QString::fromUtf8(DocumentFormTexts::SaveQuestion).arg(documentName_),
                                TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                this);
        // Save may itself throw EAbort, for instance when its file dialog is cancelled. Nothing
        // has been closed by then, so the document stays open with its changes.
        if (answer == QMessageBox::Yes)
            Save();
        else if (answer == QMessageBox::No) {
            if (child_)
                child_->CancelChanges();
        } else
            throw EAbort();
    }
    // The child goes before the document it was opened for, so it does not outlive it. A child
    // that refuses throws here, and the document stays open.
    CloseChildForm();
    if (MainForm()->Closing() && !document_->FileName().empty() && std::filesystem::exists(document_->FileName()))
        lastClosedFileName_ = QString::fromStdString(document_->FileName());
    // Detached first, so that a change of the flag while the manager closes the document no longer
    // calls into this window.
    document_->OnModifiedChanged = nullptr;
    manager.CloseDocument(document_);
    document_ = nullptr;
    documentName_.clear();
    UpdateCaption();
    RefreshAllDocumentForms();
}

// The last window survives without its document; with two or more, this window goes together with
// its document.
void TDocumentFormBase::CloseDocumentOrWindow()
{
    if (DocumentFormCount() < 2)
        CloseDocument();
    else
        CloseWindow();
}

void TDocumentFormBase::CloseWindow()
{
    TMainFormBase *main = MainForm();
    // Closing the last window means leaving the program, so the user is asked first and the main
    // form does the rest. Once it reports Closing(), this branch is passed over and the window
    // closes like any other.
    if (DocumentFormCount() == 1 && IsRegistered(this) && !main->Closing()) {
        if (MessageDlg(QString::fromUtf8(DocumentFormTexts::QuitQuestion), TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            throw EAbort();
        main->Close();
        return;
    }
    CloseDocument();
    // Reached only when the document has closed: a cancelled save question throws above, and the
    // window stays registered and visible.
    Unregister(this);
    hide();
    // The event loop deletes the window later, because callers such as closeEvent and
    // OpenDocumentFile are still working with it.
    deleteLater();
}

void TDocumentFormBase::closeEvent(QCloseEvent *event)
{
    // The window goes only through CloseWindow.
    event->ignore();
    // With a preview inside, closing closes only the preview.
    if (preview_ && !(MainForm() && MainForm()->Closing())) {
        preview_->ClosePreview();
        return;
    }
    BackstageView->Hide();
    // CloseWindow reports a cancelled question as an exception, which must not leave a Qt event
    // handler.
    GuardAction([this] { CloseWindow(); }, this);
}

// --- saving ------------------------------------------------------------------------------

void TDocumentFormBase::Save()
{
    if (!document_)
        return;
    // Posted before the test for saving, so the child's pending edits reach the document even
    // where it cannot be written.
    if (child_)
        child_->PostChanges();
    TMainFormBase *main = MainForm();
    if (!main->DocsManager().CanSave())
        return;
    QString fileName = QString::fromStdString(document_->FileName());
    // A read-only file is not overwritten. Yes empties the name, which leads to the save dialog
    // below as for a document that has no file; No aborts.
    if (!fileName.isEmpty() && IsReadOnlyFile(fileName.toStdString())) {
        if (MessageDlg(QString::fromUtf8(DocumentFormTexts::ReadOnlyQuestion).arg(fileName), TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            throw EAbort();
        fileName.clear();
    }
    if (fileName.isEmpty()) {
        fileName = main->ExecuteSaveDialog();
        // An exception rather than a plain return: CloseDocument calls this too, and on a return
        // it would go on to close a document that was not saved.
        if (fileName.isEmpty())
            throw EAbort();
    }
    SaveAs(fileName);
}

void TDocumentFormBase::SaveAs(const QString &fileName)
{
    if (!document_)
        return;
    // Whichever command writes the file, it writes what the screen shows.
    if (child_)
        child_->PostChanges();
    // If saving throws, the lines below do not run, and the window keeps its old name and caption.
    MainForm()->DocsManager().SaveDocument(*document_, fileName.toStdString());
    documentName_ = QFileInfo(fileName).completeBaseName();
    UpdateCaption();
    PostRefresh();
}

// --- caption, refresh, commands --------------------------------------------------------------

void TDocumentFormBase::UpdateCaption()
{
    // Built from the right: "Prodotto 5" becomes "Rossi - Prodotto 5" with a document and "Stampa
    // - Rossi - Prodotto 5" with a titled preview or child. The preview's title comes before the
    // child's, and a blank title adds nothing.
    QString text = TMainFormBase::GetProductName() + " " + TMainFormBase::GetProductVersion();
    if (document_)
        text = documentName_ + " - " + text;
    if (preview_ && !preview_->windowTitle().trimmed().isEmpty())
        text = QString("%1 - ").arg(preview_->windowTitle()) + text;
    else if (child_ && !child_->windowTitle().trimmed().isEmpty())
        text = QString("%1 - ").arg(child_->windowTitle()) + text;
    SetCaption(text);
}

QRect TDocumentFormBase::GetClientArea() const
{
    QRect area = rect();
    // A hidden bar takes no room. With a height of 800, a ribbon of 120 and a status bar of 24,
    // the area runs from 120 to 775, which is 656 rows. A window too small for both bars gives an
    // empty rectangle.
    area.setTop(Ribbon->isVisible() ? Ribbon->height() : 0);
    area.setBottom(area.bottom() - (StatusBar->isVisible() ? StatusBar->height() : 0));
    return area.isValid() ? area : QRect();
}

void TDocumentFormBase::PostRefresh()
{
    // Requests made before the queued refresh has run are merged into it, so a burst of changes
    // costs one refresh.
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before Refresh runs, so that a request made during it is queued again and
            // not lost.
            refreshQueued_ = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void TDocumentFormBase::Refresh()
{
    TMainFormBase *main = MainForm();
    const int count = DocumentFormCount();
    // The order of the tests matters: the manager is asked for its document class only once it is
    // known to exist. Without multi-document mode the window group is hidden.
    const bool multi = main && main->HasDocsManager() && main->DocsManager().HasDocumentClass() &&
                       main->AppConf().GetMultiDocumento();
    barFinestra->setVisible(multi);
    // This line and the next mirror the assertions in Arrange and SideBySide: a registered window
    // for the one, exactly two windows for the other.
    btnDisponi->setEnabled(count > 0 && IsRegistered(this));
    btnAffianca->setEnabled(count == 2);
    btnCambiaFinestra->setEnabled(count > 1 || document_);
    // Edits still held by the child count too, so saving is offered before they have been posted
    // to the document.
    const bool canSave = document_ && (document_->IsModified() || IsChildModified());
    btnSave->setEnabled(canSave);
    btnAccess->setEnabled(document_);
    StatusBar->Panel(2)->SetPanelVisible(canSave);
    // The tabs are added by BuildBackstage, and AfterConstruction refreshes once before that.
    if (tabClose >= 0) {
        for (int tab : {tabClose, tabSave, tabSaveAs})
            BackstageView->SetTabEnabled(tab, document_);
    }
    // The child sets its commands after the window's own, so on shared items its word is the last.
    // Listeners to Refreshed then see the finished state.
    UpdateChildRibbon();
    emit Refreshed();
}

// Runs the command from the event loop, after the click or list signal that asked for it has
// returned; the command may close this window. With the window as context, Qt drops the call if
// the window is destroyed first.
void TDocumentFormBase::PostCommand(int code, int param)
{
    QMetaObject::invokeMethod(
        this, [this, code, param] { GuardAction([this, code, param] { Command(code, param); }, this); },
        Qt::QueuedConnection);
}

// Code 0 opens PendingPath, 1 and 2 run the open and save dialogs starting there, 3 makes a new
// document with the handler numbered param, 4 shows the options and 5 closes. Other codes do
// nothing. PendingPath is read when the command runs, not when it is posted, so it has to be set
// beforehand and left alone until then.
void TDocumentFormBase::Command(int code, int param)
{
    TMainFormBase *main = MainForm();
    switch (code) {
    case 0:
        if (!QFileInfo(PendingPath).isFile())
            throw EWarning("Impossibile trovare il documento \"" + PendingPath.toStdString() + "\"");
        OpenDocument(PendingPath);
        break;
    case 1:
    case 2: {
        // An empty path passes: only a folder that was actually named has to exist.
        if (!PendingPath.isEmpty() && !QFileInfo(PendingPath).isDir())
            throw EWarning("Impossibile trovare il percorso \"" + PendingPath.toStdString() + "\"");
        const QString file = code == 1 ? main->ExecuteOpenDialog(PendingPath) : main->ExecuteSaveDialog(PendingPath);
        // A cancelled dialog leaves the backstage open, so the user can choose again.
        if (file.isEmpty())
            break;
        BackstageView->Hide();
        if (code == 1)
            OpenDocument(file);
        else
            SaveAs(file);
        break;
    }
    case 3:
        // A param outside the list, such as the -1 of an entry without a handler, gives an empty
        // handler and so a plain new document.
        NewDocument(param >= 0 && param < int(newHandlers_.size()) ? newHandlers_[size_t(param)]
                                                                    : TNewDocumentHandler());
        break;
    case 4:
        OptionsCommand();
        break;
    case 5:
        CloseDocumentOrWindow();
        break;
    default:
        break;
    }
}

// --- events ------------------------------------------------------------------------------

bool TDocumentFormBase::event(QEvent *event)
{
    // Qt offers a wheel event to the parent when the widget under the pointer ignores it. What
    // arrives here this way scrolls the embedded preview.
    if (event->type() == QEvent::Wheel && preview_ && preview_->isVisible()) {
        preview_->ScrollVertical(static_cast<QWheelEvent *>(event)->angleDelta().y());
        event->accept();
        return true;
    }
    const bool result = QWidget::event(event);
    // A disabled window, or one already taken out of the registry while closing, must not become
    // the active one. The queued files are posted in the order in which they were asked for.
    if (event->type() == QEvent::WindowActivate && isEnabled() && IsRegistered(this)) {
        activeForm = this;
        // Every document asked for while a dialog was up, not only the first.
        while (!pendingOpen.isEmpty())
            MainForm()->PostOpenRequest(pendingOpen.takeFirst());
        if (child_)
            child_->Activated();
    }
    return result;
}

void TDocumentFormBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The backstage is not part of the layout, so it has to follow the window's size by hand while
    // it is shown.
    if (BackstageView->IsShown())
        BackstageView->setGeometry(rect());
}

void TDocumentFormBase::Activate()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // Set here as well as in event(), since the window system may deliver the activation later or
    // refuse it, and callers rely on the active window at once.
    activeForm = this;
    update();
}

// --- backstage ------------------------------------------------------------------------------

void TDocumentFormBase::ShowBackstage() { BackstageView->Popup(); }

void TDocumentFormBase::ShowRecentDocuments()
{
    TMainFormBase *main = MainForm();
    if (!main || !main->HasDocsManager() || main->DocsManager().RecentFiles().FileCount() == 0)
        throw EWarning(DocumentFormTexts::NoRecentDocuments);
    ShowBackstage();
}

namespace {

QLabel *Heading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    label->setFont(font);
    label->setContentsMargins(0, 8, 0, 12);
    return label;
}

QLabel *SubHeading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    label->setContentsMargins(0, 8, 0, 4);
    return label;
}

QListWidget *Gallery(const QString &name)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    list->setIconSize(QSize(32, 40));
    list->setSpacing(2);
    // Needed for customContextMenuRequested, the signal that opens the menu of a recent entry.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    return list;
}

QListWidget *Locations(const QString &name, const QStringList &items)
{
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->setFrameShape(QFrame::NoFrame);
    list->setFixedWidth(220);
    list->setIconSize(QSize(32, 32));
    list->setSpacing(4);
    const QStyle *style = QApplication::style();
    // Passing the list as parent adds the item at the end and makes the list its owner.
    for (const QString &item : items)
        new QListWidgetItem(style->standardIcon(item == "Computer" ? QStyle::SP_ComputerIcon
                                                                   : QStyle::SP_FileDialogContentsView),
                            item, list);
    return list;
}

// The line break is added only with a description, so an entry without one stays a single line.
QString ItemText(const QString &caption, const QString &description)
{
    return description.isEmpty() ? caption : caption + "\n" + description;
}

} // namespace

// Builds the pages, then adds the tabs, and connects the tab handler last. It runs after
// FillNewGallery has gathered the entries, and the closing Refresh sets the state of the tabs that
// now exist.
void TDocumentFormBase::BuildBackstage()
{
    // "Informazioni": what program this is.
    auto *helpPage = new QWidget;
    auto *helpBox = new QVBoxLayout(helpPage);
    helpBox->setContentsMargins(32, 16, 32, 16);
    helpBox->addWidget(Heading("Informazioni"));
    helpBox->addWidget(new QLabel(QString("<b>%1 %2</b><br>versione %3")
                                      .arg(TMainFormBase::GetProductName(), TMainFormBase::GetProductVersion(),
                                           TMainFormBase::GetFileVersion())));
    btnAbout = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxInformation), "Informazioni su");
    btnAbout->setObjectName("btnAbout");
    btnAbout->setIconSize(QSize(24, 24));
    btnAbout->setMinimumHeight(36);
    helpBox->addWidget(btnAbout, 0, Qt::AlignLeft);
    connect(btnAbout, &QPushButton::clicked, this, [this] { GuardAction([this] { AboutCommand(); }, this); });
    helpBox->addStretch(1);

    // "Nuovo": the gallery of new documents.
    auto *newPage = new QWidget;
    auto *newBox = new QVBoxLayout(newPage);
    newBox->setContentsMargins(32, 16, 32, 16);
    newBox->addWidget(Heading("Nuovo"));
    // One gallery a group, under the group's heading: entries of two groups
    // may share their caption ("Nazionale" for the certificate and the report).
    std::vector<QString> groups;
    // Groups keep the order in which they first appear: entries of A, B and A give the galleries A
    // and B.
    for (const TNewItem &item : newItems_)
        if (std::find(groups.begin(), groups.end(), item.Group) == groups.end()) groups.push_back(item.Group);
    // Without entries one unnamed group remains, so there is still a first gallery that
    // AddNewGalleryItem can add to later.
    if (groups.empty()) groups.push_back(QString());
    for (size_t g = 0; g < groups.size(); ++g) {
        newBox->addWidget(SubHeading(groups[g].isEmpty() ? QString("Documenti predefiniti") : groups[g]));
        auto *gallery = new QListWidget;
        // The first gallery is "gcNuovo", the second "gcNuovo2", the third "gcNuovo3".
        gallery->setObjectName(g == 0 ? QString("gcNuovo") : QString("gcNuovo%1").arg(g + 1));
        gallery->setViewMode(QListView::IconMode);
        gallery->setIconSize(QSize(64, 80));
        gallery->setGridSize(QSize(150, 130));
        gallery->setMovement(QListView::Static);
        gallery->setResizeMode(QListView::Adjust);
        gallery->setFrameShape(QFrame::NoFrame);
        gallery->setWordWrap(true);
        int count = 0;
        for (const TNewItem &item : newItems_) {
            if (item.Group != groups[g]) continue;
            auto *entry = new QListWidgetItem(QIcon(QPixmap::fromImage(ProgramPicture(item.Picture))), item.Caption,
                                              gallery);
            entry->setData(Qt::UserRole, item.Tag);
            entry->setToolTip(item.ToolTip());
            ++count;
        }
        // Room for a row of entries at least, more for the larger groups.
        gallery->setMinimumHeight(140);
        // The number of entries serves as the stretch factor: groups of six and two entries share
        // the spare height three to one.
        newBox->addWidget(gallery, count);
        connect(gallery, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
            BackstageView->Hide();
            PostCommand(3, item->data(Qt::UserRole).toInt());
        });
        connect(gallery, &QListWidget::itemClicked, gallery, &QListWidget::itemActivated);
        if (g == 0) newGallery_ = gallery;
    }

    // A folders pane: the current folder, the recent folders, "Sfoglia".
    auto foldersPane = [this](QListWidget *&current, QListWidget *&recent, QWidget *&currentBox,
                              QWidget *&recentBox, const QString &suffix, int command) {
        // Called twice, with command 1 for the "Apri" page and 2 for "Salva con nome". The widgets
        // come back through the reference parameters, and the suffix keeps the object names of the
        // two panes apart.
        auto *pane = new QWidget;
        auto *box = new QVBoxLayout(pane);
        box->setContentsMargins(0, 0, 0, 0);
        currentBox = new QWidget;
        auto *currentLayout = new QVBoxLayout(currentBox);
        currentLayout->setContentsMargins(0, 0, 0, 0);
        currentLayout->addWidget(SubHeading("Cartella corrente"));
        current = Gallery("bvgcCurrentFolder" + suffix);
        current->setFixedHeight(56);
        currentLayout->addWidget(current);
        box->addWidget(currentBox);
        recentBox = new QWidget;
        auto *recentLayout = new QVBoxLayout(recentBox);
        recentLayout->setContentsMargins(0, 0, 0, 0);
        recentLayout->addWidget(SubHeading("Cartelle recenti"));
        recent = Gallery("bvgcRecentPaths" + suffix);
        recentLayout->addWidget(recent, 1);
        box->addWidget(recentBox, 1);
        auto *browse = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), "Sfoglia");
        browse->setObjectName("btnBrowsePath" + suffix);
        browse->setIconSize(QSize(24, 24));
        browse->setMinimumHeight(36);
        box->addWidget(browse, 0, Qt::AlignLeft);
        box->addStretch(0);
        for (QListWidget *list : {current, recent}) {
            connect(list, &QListWidget::itemClicked, this, [this, command](QListWidgetItem *item) {
                RecentFolderClicked(item->data(Qt::UserRole).toString(), command);
            });
        }
        // The parameter is a reference, but the capture copies the pointer it holds by now, so the
        // handler does not depend on the parameter after this call.
        connect(recent, &QListWidget::customContextMenuRequested, this, [this, recent](const QPoint &at) {
            RecentContextMenu(recent, TRecentList::Folders, at);
        });
        connect(browse, &QPushButton::clicked, this, [this, command] {
            GuardAction(
                [this, command] {
                    TMainFormBase *main = MainForm();
                    // No folder is passed here, so one clicked earlier and still in PendingPath
                    // does not steer this dialog.
                    const QString file = command == 1 ? main->ExecuteOpenDialog() : main->ExecuteSaveDialog();
                    if (file.isEmpty())
                        return;
                    BackstageView->Hide();
                    if (command == 1)
                        OpenDocument(file);
                    else
                        SaveAs(file);
                },
                this);
        });
        return pane;
    };

    // "Apri": the locations, then the recent documents or the folders.
    auto *openPage = new QWidget;
    auto *openBox = new QVBoxLayout(openPage);
    openBox->setContentsMargins(32, 16, 32, 16);
    openBox->addWidget(Heading("Apri"));
    auto *openRow = new QHBoxLayout;
    // The order is relied on: SelectLocation takes row 0 as the recent documents and row 1 as the
    // folders.
    bvgcLocations = Locations("bvgcLocations", {"Documenti recenti", "Computer"});
    openRow->addWidget(bvgcLocations);
    RecentDocumentsPane = new QWidget;
    auto *recentBox = new QVBoxLayout(RecentDocumentsPane);
    recentBox->setContentsMargins(0, 0, 0, 0);
    recentBox->addWidget(SubHeading("Documenti recenti"));
    bvgcRecentDocuments = Gallery("bvgcRecentDocuments");
    recentBox->addWidget(bvgcRecentDocuments, 1);
    btnRecoverDocuments = new QPushButton(style()->standardIcon(QStyle::SP_BrowserReload),
                                          "Recupera documenti non salvati");
    btnRecoverDocuments->setObjectName("btnRecoverDocuments");
    btnRecoverDocuments->setIconSize(QSize(24, 24));
    btnRecoverDocuments->setMinimumHeight(36);
    recentBox->addWidget(btnRecoverDocuments, 0, Qt::AlignLeft);
    connect(btnRecoverDocuments, &QPushButton::clicked, this,
            [this] { GuardAction([this] { RecoverDocumentsCommand(); }, this); });
    openRow->addWidget(RecentDocumentsPane, 1);
    FoldersPane = foldersPane(bvgcCurrentFolder, bvgcRecentPaths, currentFolderBox_, recentPathsBox_, "", 1);
    openRow->addWidget(FoldersPane, 1);
    openBox->addLayout(openRow, 1);
    connect(bvgcLocations, &QListWidget::currentRowChanged, this, [this](int row) { SelectLocation(row); });
    connect(bvgcRecentDocuments, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        PendingPath = item->data(Qt::UserRole).toString();
        BackstageView->Hide();
        PostCommand(0);
    });
    connect(bvgcRecentDocuments, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // The pin: kept in the list or not.
        const int index = item->data(Qt::UserRole + 1).toInt();
        GuardAction(
            [this, item, index] {
                RecentCommand(TRecentList::Documents, index,
                              item->checkState() == Qt::Checked ? TRecentCommand::Include : TRecentCommand::Exclude);
            },
            this);
    });
    connect(bvgcRecentDocuments, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { RecentContextMenu(bvgcRecentDocuments, TRecentList::Documents, at); });

    // "Salva con nome": the folders only.
    auto *saveAsPage = new QWidget;
    auto *saveAsBox = new QVBoxLayout(saveAsPage);
    saveAsBox->setContentsMargins(32, 16, 32, 16);
    saveAsBox->addWidget(Heading("Salva con nome"));
    auto *saveRow = new QHBoxLayout;
    bvgcLocationsSave = Locations("bvgcLocationsSave", {"Computer"});
    bvgcLocationsSave->setCurrentRow(0);
    saveRow->addWidget(bvgcLocationsSave);
    saveRow->addWidget(foldersPane(bvgcCurrentFolderSave, bvgcRecentPathsSave, currentFolderBoxSave_,
                                   recentPathsBoxSave_, "Save", 2),
                       1);
    saveAsBox->addLayout(saveRow, 1);

    // "Manutenzione": three drop-downs over one menu of two commands.
    auto *maintenancePage = new QWidget;
    auto *maintenanceBox = new QVBoxLayout(maintenancePage);
    maintenanceBox->setContentsMargins(32, 16, 32, 16);
    maintenanceBox->addWidget(Heading("Manutenzione"));
    MaintenanceMenu = new QMenu(this);
    btnCurrentDocument = MaintenanceMenu->addAction(QIcon(QPixmap::fromImage(ProgramPicture("document"))),
                                                    "Documento corrente");
    btnSelectDocument = MaintenanceMenu->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton),
                                                   "Seleziona documento");
    connect(btnCurrentDocument, &QAction::triggered, this,
            [this] { GuardAction([this] { MaintenanceCurrentDocument(); }, this); });
    connect(btnSelectDocument, &QAction::triggered, this,
            [this] { GuardAction([this] { MaintenanceSelectDocument(); }, this); });
    auto maintenanceButton = [this, maintenanceBox](const char *name, const QString &caption, const QString &hint,
                                                     QStyle::StandardPixmap icon, TMaintenanceMode mode) {
        auto *button = new QToolButton;
        button->setObjectName(name);
        button->setText(caption + "\n" + hint);
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setMenu(MaintenanceMenu);
        button->setMinimumWidth(420);
        button->setAutoRaise(true);
        // The three buttons share one menu, so each carries its mode as a property that is read
        // back when the menu opens.
        button->setProperty("maintenanceMode", int(mode));
        maintenanceBox->addWidget(button, 0, Qt::AlignLeft);
        return button;
    };
    btnRestructure = maintenanceButton(
        "btnRestructure", "Ristruttura documento",
        "Ripara il documento eventualmente danneggiato effettuando una ristrutturazione della base dati",
        QStyle::SP_BrowserReload, TMaintenanceMode::Restructure);
    btnVersions = maintenanceButton("btnVersions", "Gestisci versioni",
                                    "Gestisci le versioni precedentemente salvate del documento",
                                    QStyle::SP_FileDialogDetailedView, TMaintenanceMode::Versions);
    btnSend = maintenanceButton("btnSend", "Invia documento",
                                "Allega una copia del documento a un messaggio di posta elettronica",
                                QStyle::SP_DirLinkIcon, TMaintenanceMode::Send);
    maintenanceBox->addStretch(1);
    // Dropping down sets the mode of the button that holds the menu.
    connect(MaintenanceMenu, &QMenu::aboutToShow, this, [this] {
        // The menu does not know which button opened it; the one held down is the one that dropped
        // it.
        for (QToolButton *button : {btnRestructure, btnVersions, btnSend})
            if (button->isDown())
                SetMaintenanceMode(TMaintenanceMode(button->property("maintenanceMode").toInt()));
    });

    tabHelp = BackstageView->AddTab("Informazioni", helpPage);
    tabNew = BackstageView->AddTab("Nuovo", newPage);
    tabOpen = BackstageView->AddTab("Apri", openPage);
    // Salva, Chiudi, Opzioni and Esci have no page: choosing one of them runs a command from the
    // TabChanged handler below.
    tabSave = BackstageView->AddTab("Salva");
    tabSaveAs = BackstageView->AddTab("Salva con nome", saveAsPage);
    tabManutenzione = BackstageView->AddTab("Manutenzione", maintenancePage);
    tabClose = BackstageView->AddTab("Chiudi");
    tabOptions = BackstageView->AddTab("Opzioni");
    tabExit = BackstageView->AddTab("Esci");
    connect(BackstageView, &TqxBackstageView::Opening, this, &TDocumentFormBase::BackstageOpening);
    // Connected once the tab indexes are known, since the handler compares against them.
    connect(BackstageView, &TqxBackstageView::TabChanged, this, [this](int index) {
        if (index == tabSave) {
            // A document that has no file yet cannot simply be written, so the choice leads to the
            // "Salva con nome" page.
            if (document_ && document_->FileName().empty()) {
                // After this change has ended, so that the selection follows.
                QMetaObject::invokeMethod(
                    this, [this] { BackstageView->SetActiveTab(tabSaveAs); }, Qt::QueuedConnection);
                return;
            }
            BackstageView->Hide();
            GuardAction([this] { Save(); }, this);
        } else if (index == tabClose) {
            BackstageView->Hide();
            PostCommand(5);
        } else if (index == tabOptions) {
            BackstageView->Hide();
            PostCommand(4);
        } else if (index == tabExit) {
            BackstageView->Hide();
            // Queued, so that closing the program does not begin while the backstage is still
            // emitting this signal.
            QMetaObject::invokeMethod(
                this, [] { GuardAction([] { MainForm()->Close(); }); }, Qt::QueuedConnection);
        }
    });
    Refresh();
}

void TDocumentFormBase::BackstageOpening()
{
    inPopup_ = true;
    if (preview_)
        preview_->ClosePreview();
    FillRecentList();
    FillFolderLists();
    // Without recent documents the backstage opens on "Nuovo", and the "Apri" page is set to its
    // folders instead of an empty list.
    const bool none = bvgcRecentDocuments->count() == 0;
    BackstageView->SetActiveTab(none ? tabNew : tabOpen);
    SelectLocation(none ? 1 : 0);
    // Set directly, because the Refresh that also sets these tabs may still be waiting in the
    // queue.
    for (int tab : {tabClose, tabSave, tabSaveAs})
        BackstageView->SetTabEnabled(tab, document_);
    inPopup_ = false;
}

void TDocumentFormBase::SelectLocation(int location)
{
    if (bvgcLocations->currentRow() != location) {
        // Changing the row would call this method again through currentRowChanged. A call that
        // comes from the list itself finds the row already right.
        const QSignalBlocker block(bvgcLocations);
        bvgcLocations->setCurrentRow(location);
    }
    // Row -1, which means no selection, hides both panes.
    RecentDocumentsPane->setVisible(location == 0);
    FoldersPane->setVisible(location == 1);
}

void TDocumentFormBase::FillRecentList()
{
    // Setting data or a check mark raises itemChanged, whose handler stores the mark and fills
    // this list again. Blocking the signals keeps the filling from setting that off.
    const QSignalBlocker block(bvgcRecentDocuments);
    bvgcRecentDocuments->clear();
    TMainFormBase *main = MainForm();
    if (!main || !main->HasDocsManager())
        return;
    TRecentFiles &recent = main->DocsManager().RecentFiles();
    const QIcon picture(QPixmap::fromImage(ProgramPicture("document")));
    for (int i = 0; i < recent.FileCount(); ++i) {
        const QString path = QString::fromStdString(recent.GetFile(i));
        const QFileInfo info(path);
        auto *item = new QListWidgetItem(picture, ItemText(info.fileName(), DisplayPath(info.absolutePath())),
                                         bvgcRecentDocuments);
        // The path is what a click opens; the index in the next role is what the check mark and
        // the context menu act on.
        item->setData(Qt::UserRole, path);
        item->setData(Qt::UserRole + 1, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(recent.GetFileIncluded(i) ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(path);
    }
}

void TDocumentFormBase::FillFolderLists()
{
    TMainFormBase *main = MainForm();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    // The folder of the document's file: "/dati/Rossi.doc" gives "/dati". Without a document or a
    // saved file it is empty, and both current folder boxes are hidden.
    const QString currentFolder = document_ && !document_->FileName().empty()
                                      ? QFileInfo(QString::fromStdString(document_->FileName())).absolutePath()
                                      : QString();
    for (QListWidget *list : {bvgcCurrentFolder, bvgcCurrentFolderSave}) {
        list->clear();
        if (!currentFolder.isEmpty()) {
            const TFolderItemText text = FolderItemText(currentFolder);
            auto *item = new QListWidgetItem(folderIcon, ItemText(text.Caption, text.Description), list);
            item->setData(Qt::UserRole, currentFolder);
        }
    }
    currentFolderBox_->setVisible(!currentFolder.isEmpty());
    currentFolderBoxSave_->setVisible(!currentFolder.isEmpty());
    // Counts the entries of one list. Both lists are filled from the same recent folders, so the
    // count left by the second serves both boxes.
    int listed = 0;
    for (QListWidget *list : {bvgcRecentPaths, bvgcRecentPathsSave}) {
        const QSignalBlocker block(list);
        list->clear();
        listed = 0;
        if (!main || !main->HasDocsManager())
            continue;
        TRecentFiles &recent = main->DocsManager().RecentFiles();
        for (int i = 0; i < recent.PathCount(); ++i) {
            const QString path = QString::fromStdString(recent.GetPath(i));
            if (path.isEmpty())
                continue;
            const TFolderItemText text = FolderItemText(path);
            auto *item = new QListWidgetItem(folderIcon, ItemText(text.Caption, text.Description), list);
            item->setData(Qt::UserRole, path);
            // The index in the recent folders, not the row: an empty path skipped above makes the
            // two differ.
            item->setData(Qt::UserRole + 1, i);
            item->setData(Qt::UserRole + 2, recent.GetPathIncluded(i));
            if (recent.GetPathIncluded(i))
                item->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
            item->setToolTip(path);
            ++listed;
        }
    }
    recentPathsBox_->setVisible(listed > 0);
    recentPathsBoxSave_->setVisible(listed > 0);
}

void TDocumentFormBase::RecentFolderClicked(const QString &path, int command)
{
    // The folder waits here for Command, which starts the open dialog (1) or the save dialog (2)
    // in it.
    PendingPath = path;
    PostCommand(command);
}

// An included folder gives Open, Exclude, Remove and DeleteExcludedPaths; an excluded one has
// Include in the second place. An index that is negative or past the end, or a missing manager,
// gives no commands, and RecentContextMenu then shows no menu.
std::vector<TDocumentFormBase::TRecentCommand> TDocumentFormBase::RecentMenuCommands(TRecentList list,
                                                                                       int index) const
{
    TMainFormBase *main = MainForm();
    if (!main || !main->HasDocsManager() || index < 0)
        return {};
    const TRecentFiles &recent = main->DocsManager().RecentFiles();
    const bool documents = list == TRecentList::Documents;
    if (index >= (documents ? recent.FileCount() : recent.PathCount()))
        return {};
    const bool included = documents ? recent.GetFileIncluded(index) : recent.GetPathIncluded(index);
    std::vector<TRecentCommand> commands {TRecentCommand::Open,
                                          included ? TRecentCommand::Exclude : TRecentCommand::Include};
    commands.push_back(TRecentCommand::Remove);
    commands.push_back(documents ? TRecentCommand::DeleteExcluded : TRecentCommand::DeleteExcludedPaths);
    return commands;
}

// Open leaves early because it changes no list. The other commands, once carried out, store the
// lists and refill the one they changed.
void TDocumentFormBase::RecentCommand(TRecentList list, int index, TRecentCommand command)
{
    TRecentFiles &recent = MainForm()->DocsManager().RecentFiles();
    const bool documents = list == TRecentList::Documents;
    // Checked again although the menu was built from a valid index: the list can have become
    // shorter while the menu was open.
    if (index < 0 || index >= (documents ? recent.FileCount() : recent.PathCount()))
        return;
    switch (command) {
    case TRecentCommand::Open:
        if (documents) {
            PendingPath = QString::fromStdString(recent.GetFile(index));
            BackstageView->Hide();
            PostCommand(0);
        } else {
            // The page in front decides what a folder is for: on "Salva con nome" it starts the
            // save dialog, elsewhere the open dialog.
            RecentFolderClicked(QString::fromStdString(recent.GetPath(index)),
                                BackstageView->ActiveTab() == tabSaveAs ? 2 : 1);
        }
        return;
    case TRecentCommand::Include:
    case TRecentCommand::Exclude:
        if (documents)
            recent.SetFileIncluded(index, command == TRecentCommand::Include);
        else
            recent.SetPathIncluded(index, command == TRecentCommand::Include);
        break;
    case TRecentCommand::Remove:
        if (documents)
            recent.Remove(recent.GetFile(index));
        else
            recent.RemovePath(recent.GetPath(index));
        break;
    case TRecentCommand::DeleteExcluded:
    case TRecentCommand::DeleteExcludedPaths:
        // A delete command meant for the other list is ignored, before the user is asked anything.
        if (documents != (command == TRecentCommand::DeleteExcluded))
            return;
        if (MessageDlg(QString::fromUtf8(DocumentFormTexts::DeleteExcludedQuestion), TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            return;
        if (documents) {
            // Runs from the last entry down, so a removal moves only entries already looked at.
            // Going up, with entries 1 and 2 excluded, removing 1 would slide 2 into its place and
            // the next step would miss it.
            for (int i = recent.FileCount() - 1; i >= 0; --i)
                if (!recent.GetFileIncluded(i))
                    recent.Remove(recent.GetFile(i));
        } else {
            for (int i = recent.PathCount() - 1; i >= 0; --i)
                if (!recent.GetPathIncluded(i))
                    recent.RemovePath(recent.GetPath(i));
        }
        break;
    }
    recent.Save();
    if (documents)
        FillRecentList();
    else
        FillFolderLists();
}

void TDocumentFormBase::RecentContextMenu(QListWidget *list, TRecentList kind, const QPoint &at)
{
    // The point is in the viewport's coordinates, which is what itemAt expects and what
    // mapToGlobal is given below. A click beside the entries finds no item and opens nothing.
    QListWidgetItem *item = list->itemAt(at);
    if (!item)
        return;
    const int index = item->data(Qt::UserRole + 1).toInt();
    QMenu menu(this);
    static const std::map<TRecentCommand, const char *> captions {
        {TRecentCommand::Open, "Apri"},
        {TRecentCommand::Include, "Includi nell'elenco"},
        {TRecentCommand::Exclude, "Escludi dall'elenco"},
        {TRecentCommand::Remove, "Rimuovi da elenco"},
        {TRecentCommand::DeleteExcluded, "Cancella documenti esclusi"},
        {TRecentCommand::DeleteExcludedPaths, "Cancella posizioni escluse"}};
    for (TRecentCommand command : RecentMenuCommands(kind, index)) {
        // at() throws for a command without a caption, so a command added to RecentMenuCommands
        // needs its entry in this table.
        QAction *action = menu.addAction(QString::fromUtf8(captions.at(command)));
        connect(action, &QAction::triggered, this, [this, kind, index, command] {
            GuardAction([this, kind, index, command] { RecentCommand(kind, index, command); }, this);
        });
    }
    if (!menu.isEmpty())
        menu.exec(list->viewport()->mapToGlobal(at));
}

// --- utility and help ------------------------------------------------------------------------------

QString TDocumentFormBase::LicenseFileName()
{
    return QString::fromStdString(TPathUtils::CommonFilesFolder()) + "/License.pdf";
}

QString TDocumentFormBase::WebAddress() { return "https://www.tessaril.it"; }
QString TDocumentFormBase::SupportMailAddress() { return "assistenza@tessaril.it"; }

void TDocumentFormBase::RestoreWindowsCommand()
{
    if (MessageDlg(QString::fromUtf8(DocumentFormTexts::RestoreWindowsQuestion), TMsgDlgType::Confirmation,
                   QMessageBox::Ok | QMessageBox::Cancel, this) == QMessageBox::Ok)
        MainForm()->ResetWindowPlacements();
}

QString TDocumentFormBase::UpdateManagerFileName()
{
    return QString::fromStdString(TPathUtils::CommonFilesFolder()) + "/tools/Upgrade/TesraUpgrade";
}

void TDocumentFormBase::CheckUpdatesCommand()
{
    // Started, not waited for; the command shows only while it is installed.
    if (!QProcess::startDetached(UpdateManagerFileName(), {}))
        throw EWarning(DocumentFormTexts::UpdateManagerFailed);
}

void TDocumentFormBase::LicenseCommand() { ShellOpen(QUrl::fromLocalFile(LicenseFileName())); }

// The notFound text is expected to hold a %1, which takes the file name; noViewer is shown
// unchanged.
void TDocumentFormBase::OpenProgramPdf(const QString &fileName, const char *notFound, const char *noViewer)
{
    if (!QFileInfo::exists(fileName)) {
        MessageDlg(QString::fromUtf8(notFound).arg(fileName), TMsgDlgType::Error, QMessageBox::Ok, this);
        return;
    }
    // Override cursors are stacked for the whole application, so the cursor is restored on the
    // exception path too; otherwise the wait cursor would stay.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool opened = false;
    try {
        opened = ShellOpen(QUrl::fromLocalFile(fileName));
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!opened)
        MessageDlg(QString::fromUtf8(noViewer), TMsgDlgType::Error, QMessageBox::Ok, this);
}

void TDocumentFormBase::HelpCommand()
{
    OpenProgramPdf(GetHelpFileName(), DocumentFormTexts::HelpNotFound, DocumentFormTexts::HelpNoViewer);
}

void TDocumentFormBase::DocumentationCommand()
{
    OpenProgramPdf(QString::fromStdString(TPathUtils::CommonFilesFolder()) + "/Documentazione.pdf",
                   DocumentFormTexts::DocumentationNotFound, DocumentFormTexts::DocumentationNoViewer);
}

void TDocumentFormBase::HomePageCommand()
{
    if (!ShellOpen(QUrl(WebAddress())))
        MessageDlg(QString::fromUtf8("Impossibile aprire il sito %1.").arg(WebAddress()), TMsgDlgType::Warning,
                   QMessageBox::Ok, this);
}

void TDocumentFormBase::MailCommand()
{
    // Without a main form the program's name is empty, and the subject ends after the dash.
    const QString address = QString("mailto:%1?subject=Informazioni - %2")
                                .arg(SupportMailAddress(), MainForm() ? MainForm()->GetProgramName() : QString());
    if (!ShellOpen(QUrl(address)))
        MessageDlg(QString::fromUtf8(DocumentFormTexts::MailFailed), TMsgDlgType::Warning, QMessageBox::Ok, this);
}

void TDocumentFormBase::OpenWorkingDatabaseCommand()
{
    // It is the working file that is handed to the system, not the saved one. Without a document
    // or a working file nothing happens.
    if (!document_ || document_->WorkFileName().empty())
        return;
    ShellOpen(QUrl::fromLocalFile(QString::fromStdString(document_->WorkFileName())));
}

// --- maintenance and the backstage's commands ------------------------------------------------

void TDocumentFormBase::SetMaintenanceMode(TMaintenanceMode mode)
{
    // The two menu actions are shared by the three buttons, so they read the mode from here when
    // they are triggered.
    maintenanceMode_ = mode;
    const TMaintenanceTexts texts = MaintenanceTexts(mode);
    btnCurrentDocument->setToolTip(texts.CurrentDocument);
    btnCurrentDocument->setStatusTip(texts.CurrentDocument);
    btnSelectDocument->setToolTip(texts.SelectDocument);
    btnSelectDocument->setStatusTip(texts.SelectDocument);
    btnCurrentDocument->setEnabled(document_ != nullptr);
}

void TDocumentFormBase::MaintenanceCurrentDocument()
{
    if (!document_)
        return;
    // Maintenance works on the file on disk. A document without a file, or with changes not yet in
    // it, has to be saved first, and a refusal aborts.
    if (document_->FileName().empty() || document_->IsModified() || IsChildModified()) {
        if (MessageDlg(QString::fromUtf8(DocumentFormTexts::SaveBeforeMaintenance), TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            throw EAbort();
        Save();
    }
    // Save returns quietly where saving is not possible, so there may still be no file to work on.
    if (!document_ || document_->FileName().empty())
        return;
    MaintenanceAct(maintenanceMode_, QString::fromStdString(document_->FileName()));
    BackstageView->Hide();
}

void TDocumentFormBase::MaintenanceSelectDocument()
{
    const QString file = MainForm()->ExecuteOpenDialog();
    if (file.isEmpty())
        return;
    MaintenanceAct(maintenanceMode_, file);
    BackstageView->Hide();
}

void TDocumentFormBase::MaintenanceAct(TMaintenanceMode mode, const QString &fileName)
{
    switch (mode) {
    case TMaintenanceMode::Send:
        SendDocumentByEmail(fileName);
        return;
    case TMaintenanceMode::Versions: {
        TBackupManagerForm form(this);
        form.Execute(fileName);
        return;
    }
    case TMaintenanceMode::Restructure:
        // Restructuring leaves the switch and is carried out by the lines after it.
        break;
    }
    TRistrutturaForm form(this);
    form.Execute(fileName);
}

void TDocumentFormBase::OptionsCommand()
{
    // The child is asked as if it were to close, although it stays open; its refusal ends the
    // command without a message.
    if (child_ && !child_->CanClose())
        return;
    // Owned here, so the dialog is deleted on return and does not stay until the window goes.
    std::unique_ptr<TAppConfFormBase> dialog(MainForm()->CreateAppConfForm(this));
    dialog->Execute();
}

void TDocumentFormBase::RecoverDocumentsCommand()
{
    TMainFormBase *main = MainForm();
    TOpenUnsavedDocsForm dialog(this);
    if (!dialog.Execute())
        return;
    std::string target = dialog.GetDocumentFileName().toStdString();
    const std::string workFile = dialog.GetWorkingCopy().toStdString();
    // The copy belongs to a document that never had a file, so the user has to name one;
    // cancelling aborts before anything is recovered.
    if (target.empty()) {
        target = main->ExecuteSaveDialog().toStdString();
        if (target.empty())
            throw EAbort();
    }
    TDocsManagerBase &manager = main->DocsManager();
    // Never over an existing file: a taken name gets a number.
    manager.RecoverDocument(target, workFile);
    // Taken off the record before the opening, which would otherwise ask about an unsaved copy of
    // this same file.
    manager.RecentFiles().RemoveUnsaved(workFile);
    BackstageView->Hide();
    // Null when a dialog blocks the active window. After a failed opening it may be a window that
    // still shows another document, hence the tests before the document is marked as modified.
    TDocumentFormBase *window = OpenDocument(QString::fromStdString(target));
    // Unsaved by the user, as OpenRecoveredDocument opens it: recoverable
    // again until it is saved or closed.
    if (window && window->Document() && NormalizePath(window->Document()->FileName()) == NormalizePath(target))
        window->Document()->SetModified(true);
}

void TDocumentFormBase::AboutCommand()
{
    TAboutForm about(this);
    about.Prepare(QString());
    about.exec();
}

void TDocumentFormBase::WorkAreaCommand()
{
    TDocsManagerBase &manager = MainForm()->DocsManager();
    TSelectWorkAreaForm dialog(this);
    if (!dialog.Execute(QString::fromStdString(manager.WorkArea())))
        return;
    const std::string folder = dialog.GetSelectedPath().toStdString();
    if (folder.empty())
        return;
    try {
        manager.SetWorkArea(folder);
    } catch (const EAbort &) {
        // A cancelled switch passes straight on; taken for any other failure, it would lead to the
        // folder being prepared.
        throw;
    } catch (const std::exception &) {
        // Not yet a work area: it gets its archives, then the switch again.
        manager.PrepareWorkArea(folder);
        // A second failure is not caught here and reaches the GuardAction around the command.
        manager.SetWorkArea(folder);
    }
}

void TDocumentFormBase::NewsCommand() { ShowAllNews(this); }

QString TDocumentFormBase::SuiteLauncherFileName()
{
    return QString::fromStdString(TPathUtils::CommonFilesFolder()) + "/tools/Suite/SuiteTessaril";
}

void TDocumentFormBase::SuiteCommand()
{
    // Only the launcher installed for this system; no installer is fetched.
    const QString launcher = SuiteLauncherFileName();
    if (!QFileInfo(launcher).isExecutable())
        throw EWarning(QString::fromUtf8(DocumentFormTexts::SuiteMissing).toStdString());
    if (!QProcess::startDetached(launcher, {}))
        throw EWarning(DocumentFormTexts::SuiteFailed);
}

QString TDocumentFormBase::StandardsGuideFileName()
{
    const TInfoProgrammi &catalogue = GetInfoProgrammi();
    const std::string folder = catalogue.InstallFolder(kGuidaNormativaProgramId, kGuidaNormativaVersion);
    // Without an install folder the name stays empty, which StandardsGuideCommand reports as a
    // missing guide.
    if (folder.empty())
        return QString();
    QString exe = QString::fromStdString(catalogue.ExeName(kGuidaNormativaProgramId, kGuidaNormativaVersion));
    // The suffix is cut whatever its case: "Guida.EXE" becomes "Guida". A name without it stays as
    // it is.
    if (exe.endsWith(".exe", Qt::CaseInsensitive))
        exe.chop(4);
    return QString::fromStdString(folder) + "/versione_2012/prevenzione/norme/" + exe;
}

void TDocumentFormBase::StandardsGuideCommand()
{
    const QString program = StandardsGuideFileName();
    // Tested from left to right, so the start is tried only with a known, executable file.
    // splitCommand cuts the parameters at blanks and keeps quoted parts together. The three
    // failures share one message.
    if (program.isEmpty() || !QFileInfo(program).isExecutable() ||
        !QProcess::startDetached(program, QProcess::splitCommand(GetGuideParameters())))
        throw EWarning(QString::fromUtf8(DocumentFormTexts::GuideMissing)
                           .arg(QString::fromStdString(GetInfoProgrammi().NomeProgramma(kGuidaNormativaProgramId,
                                                                                        kGuidaNormativaVersion)))
                           .toStdString());
}

// --- window arrangement ------------------------------------------------------------------------

void TDocumentFormBase::FillDocumentsMenu()
{
    btnDocuments->clear();
    for (const auto &w : registry) {
        if (!w || !w->Document())
            continue;
        QAction *action = btnDocuments->addAction(w->DocumentName());
        action->setCheckable(true);
        action->setChecked(w == this);
        // The target is also the context of the connection, so Qt drops the connection when that
        // window is destroyed, and an action left in the menu does not reach a dead pointer.
        TDocumentFormBase *target = w;
        connect(action, &QAction::triggered, target, [target] { target->Activate(); });
    }
}

void TDocumentFormBase::Arrange()
{
    // Counting also sweeps the registry, so its size is n and the indexes used below refer to live
    // windows.
    const int n = DocumentFormCount();
    Assert(IsRegistered(this), kFrmDocumentBaseUnit, "TDocumentFormBase.Arrange: the window is not registered");
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // From this window on in registry order (after the last, the first).
    const int start = int(std::find(registry.begin(), registry.end(), this) - registry.begin());
    const std::vector<QRect> rects = TileRects(work, n);
    for (int i = 0; i < n; ++i) {
        // With three windows and this one at index 1 the order is 1, 2, 0: this window takes the
        // first rectangle and the count wraps round to the start.
        TDocumentFormBase *window = registry[size_t((start + i) % n)];
        // Back to the normal state first, so that the geometry applies to a window that is neither
        // maximised nor minimised.
        window->setWindowState(Qt::WindowNoState);
        window->setGeometry(rects[size_t(i)]);
    }
    Activate();
}

void TDocumentFormBase::SideBySide()
{
    Assert(DocumentFormCount() == 2, kFrmDocumentBaseUnit, "TDocumentFormBase.SideBySide: not two windows");
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    TDocumentFormBase *other = registry[0] == this ? registry[1] : registry[0];
    // This window takes the first of the two rectangles and is the one activated at the end.
    const auto [mine, theirs] = SideBySideRects(work);
    setWindowState(Qt::WindowNoState);
    setGeometry(mine);
    other->setWindowState(Qt::WindowNoState);
    other->setGeometry(theirs);
    Activate();
}

// --- placement ------------------------------------------------------------------------------

void TDocumentFormBase::SavePlacement()
{
    TMainFormBase *main = MainForm();
    // Without a main form there is no ini file to ask for, so nothing is stored.
    if (!main)
        return;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    // Qt's saved geometry also carries the maximised or full-screen state and the normal size
    // behind it, so one value is enough.
    storage.setValue("Geometry", saveGeometry());
    storage.setValue("Ribbon.ShowTabGroups", Ribbon->ShowTabGroups());
    storage.endGroup();
}

void TDocumentFormBase::KeepInsideWorkArea()
{
    // Stored on another screen, or by a display without window frames: a
    // window that would come back partly off the work area is brought inside.
    const QScreen *current = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!current || (windowState() & Qt::WindowFullScreen))
        return;
    const QRect work = current->availableGeometry();
    if (windowState() & Qt::WindowMaximized) {
        // The work area's size too, as at construction, for a display
        // without a window manager to honour the state.
        if (!work.contains(frameGeometry())) {
            setGeometry(work);
            setWindowState(windowState() | Qt::WindowMaximized);
        }
        return;
    }
    const QRect frame = frameGeometry(), inner = this->geometry();
    // The tests below work on the outer frame, while setGeometry takes the inner rectangle; these
    // margins convert between the two. An inner top 30 below the frame's top gives a top margin of
    // 30.
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    if (work.contains(frame))
        return;
    QRect rect = frame;
    // Shrunk to the work area first, after which a shift along each axis is enough. On an area
    // from 0 to 1919, a frame 2200 wide at 300 becomes 1920 wide, and its right edge moves from
    // 2219 to 1919, which puts the left edge at 0.
    rect.setSize(rect.size().boundedTo(work.size()));
    if (rect.right() > work.right())
        rect.moveRight(work.right());
    if (rect.bottom() > work.bottom())
        rect.moveBottom(work.bottom());
    if (rect.left() < work.left())
        rect.moveLeft(work.left());
    if (rect.top() < work.top())
        rect.moveTop(work.top());
    setGeometry(rect.marginsRemoved(margins));
}

void TDocumentFormBase::RestorePlacement()
{
    TMainFormBase *main = MainForm();
    if (!main || !restorePlacement_)
        return;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    const QByteArray geometry = storage.value("Geometry").toByteArray();
    // With nothing stored the window keeps the place it already has.
    if (!geometry.isEmpty()) {
        restoreGeometry(geometry);
        KeepInsideWorkArea();
    }
    // Tab groups are shown unless the stored value says otherwise.
    Ribbon->SetShowTabGroups(storage.value("Ribbon.ShowTabGroups", true).toBool());
    storage.endGroup();
}

} // namespace kelvo::framework::ui

#include "framework/ui/frmDocumentBase.h"

#include "framework/CommonAppConf.h"
#include "framework/dmDocumentBase.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/dlgError.h"
#include "framework/ui/frmMainBase.h"
#include "framework/ui/frmRibbon.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace kelvo::framework::ui {

namespace {

std::vector<QPointer<TDocumentFormBase>> registry;
QPointer<TDocumentFormBase> activeForm;
QStringList pendingOpen;
std::vector<QPointer<QWidget>> floatingWindows;
int newDocumentCounter = 0;

void Unregister(TDocumentFormBase *window)
{
    registry.erase(std::remove_if(registry.begin(), registry.end(),
                                  [window](const QPointer<TDocumentFormBase> &w) { return !w || w == window; }),
                   registry.end());
    if (activeForm == window)
        activeForm = nullptr;
}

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

QString BaseName(const std::string &fileName) { return QFileInfo(QString::fromStdString(fileName)).completeBaseName(); }

// The painted background below the ribbon.
class TClientArea : public QWidget {
public:
    TClientArea(TDocumentFormBase *window) : QWidget(window), window_(window)
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (window_->BackstageView->IsShown())
            return;
        if (window_->ChildForm() && window_->ChildForm()->isVisible())
            return;
        QPainter painter(this);
        painter.fillRect(rect(), window_->Ribbon->FormColor());
        if (TMainFormBase *main = MainForm()) {
            const QImage &picture = main->Background();
            if (!picture.isNull()) {
                const QPoint at = window_->CenterBackground()
                                      ? QPoint((width() - picture.width()) / 2, (height() - picture.height()) / 2)
                                      : QPoint(0, 0);
                painter.drawImage(at, picture);
            }
        }
        const QImage logo = BrandGraphic("LOGO");
        if (!logo.isNull())
            painter.drawImage(QPoint(width() - 10 - logo.width(), height() - 10 - logo.height()), logo);
    }

private:
    TDocumentFormBase *window_;
};

} // namespace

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

QColor DocumentFormColorSchemeAccent()
{
    if (TMainFormBase *main = MainForm())
        return main->GetDocumentFormClass().ColorSchemeAccent();
    return TDocumentFormBase::GetColorSchemeAccent();
}

// --- the registry ------------------------------------------------------------------------

int DocumentFormCount()
{
    Unregister(nullptr);
    return int(registry.size());
}

TDocumentFormBase *DocumentFormByIndex(int index)
{
    Unregister(nullptr);
    return registry.at(size_t(index));
}

TDocumentFormBase *ActiveDocumentForm() { return activeForm; }

TDocumentFormBase *OwningDocumentForm(QObject *control)
{
    for (QObject *o = control; o; o = o->parent())
        if (auto *window = qobject_cast<TDocumentFormBase *>(o))
            return window;
    return nullptr;
}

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
    if (std::find(floatingWindows.begin(), floatingWindows.end(), window) == floatingWindows.end())
        floatingWindows.emplace_back(window);
}

void RemoveFloatingWindow(QWidget *window)
{
    floatingWindows.erase(std::remove(floatingWindows.begin(), floatingWindows.end(), window), floatingWindows.end());
}

void RefreshAllDocumentForms()
{
    for (const auto &w : registry)
        if (w)
            w->PostRefresh();
}

QStringList PendingOpenFiles() { return pendingOpen; }

// --- the window ------------------------------------------------------------------------

TDocumentFormBase::TDocumentFormBase() : QWidget(nullptr)
{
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
    box->addWidget(Ribbon);

    client_ = new TClientArea(this);
    box->addWidget(client_, 1);

    StatusBar = new TqxSkinStatusBar(this);
    StatusBar->AddPanel(QString(), 180)->SetFixed(true);
    StatusBar->AddPanel(QString(), 130)->SetFixed(true);
    auto *modified = new QToolBar(this);
    modified->setIconSize(QSize(16, 16));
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
    barDebug->hide();
    Refresh();
    Ribbon->SetActiveTab(rtHome);
    FillNewGallery();
    BuildBackstage();
    ApplySharedColorScheme();
    UpdateCaption();

    btnOpen->SetOnClick([this] { PostCommand(1); });
    btnSave->SetOnClick([this] { GuardAction([this] { Save(); }, this); });
    btnDisponi->SetOnClick([this] { Arrange(); });
    btnAffianca->SetOnClick([this] { SideBySide(); });
    btnCambiaFinestra->SetOnClick([this] { FillDocumentsMenu(); });
    connect(btnDocuments, &QMenu::aboutToShow, this, &TDocumentFormBase::FillDocumentsMenu);
    connect(Ribbon, &TqxRibbon::ApplicationButtonClicked, this, &TDocumentFormBase::ShowBackstage);
    // The clock in the first panel.
    auto tick = [this] {
        if (!destroying_)
            StatusBar->Panel(0)->SetText("   " + QLocale(QLocale::Italian).toString(QDate::currentDate(),
                                                                                     "dddd d MMMM yyyy"));
    };
    tick();
    connect(&clock_, &QTimer::timeout, this, tick);
    clock_.start(5000);
    // Maximised; the work area's size too, for a display without a window
    // manager to honour the state.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
}

TDocumentFormBase::~TDocumentFormBase()
{
    destroying_ = true;
    clock_.stop();
    SavePlacement();
    Unregister(this);
    delete child_.data();
}

QColor TDocumentFormBase::GetColorSchemeAccent() { return QColor(0xF0, 0xB4, 0x00); }

QString TDocumentFormBase::GetHelpFileName()
{
    QFileInfo exe(QCoreApplication::applicationFilePath());
    return exe.absolutePath() + "/" + exe.completeBaseName() + ".pdf";
}

const TChildFormClass *TDocumentFormBase::GetChildFormClass(int) { return nullptr; }

void TDocumentFormBase::FillNewGallery() { AddNewGalleryItem("Documento vuoto", "emptydocument", QString(), {}); }

bool TDocumentFormBase::IsChildModified() { return child_ && child_->IsModified(); }

QString TDocumentFormBase::GetNewDocumentName() { return QString("Documento%1").arg(++newDocumentCounter); }

void TDocumentFormBase::SetCaption(const QString &text) { setWindowTitle(text); }

int TDocumentFormBase::AddNewGalleryItem(const QString &caption, const QString &pictureName, const QString &group,
                                         TNewDocumentHandler handler)
{
    TNewItem item {caption, pictureName, group, -1};
    if (handler) {
        newHandlers_.push_back(std::move(handler));
        item.Tag = int(newHandlers_.size()) - 1;
    }
    newItems_.push_back(item);
    if (newGallery_) {
        auto *entry = new QListWidgetItem(caption, newGallery_);
        entry->setData(Qt::UserRole, item.Tag);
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
    Ribbon->SetColorSchemeName(QString::fromStdString(name.empty() ? "White" : name));
    for (TRibbonForm *form : findChildren<TRibbonForm *>())
        form->SyncColorScheme();
    client_->update();
}

// --- opening ------------------------------------------------------------------------------

TDocumentFormBase *TDocumentFormBase::OpenDocument(const QString &fileName)
{
    return OpenDocumentFile(fileName, false);
}

TDocumentFormBase *TDocumentFormBase::NewDocument(const TNewDocumentHandler &initHandler)
{
    return OpenDocumentFile(QString(), true, initHandler);
}

TDocumentFormBase *TDocumentFormBase::OpenDocumentFile(const QString &fileName, bool isNew,
                                                       const TNewDocumentHandler &initHandler)
{
    TMainFormBase *main = MainForm();
    Assert(main != nullptr, "frmDocumentBase", "TDocumentFormBase.OpenDocumentFile: no main form");
    if (activeForm)
        activeForm->repaint();
    TDocumentFormBase *window = isNew ? nullptr : DocumentFormOfFile(fileName);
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
        if (count == 1 && !registry.front()->Document()) {
            window = registry.front();
        } else if (count == 0 || main->AppConf().GetMultiDocumento()) {
            window = main->GetDocumentFormClass().Create();
            registry.emplace_back(window);
            if (activeForm) {
                window->restorePlacement_ = false;
                window->PlaceBeside(*activeForm);
            } else {
                window->RestorePlacement();
            }
        } else {
            window = registry.front();
            window->CloseDocument();
        }
        bool continued = false;
        try {
            window->OpenInThisWindow(fileName, isNew, initHandler);
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            try {
                window->CloseDocumentOrWindow();
            } catch (...) {
                // The window stays as it is; the first failure is the one to report.
            }
            if (!IsRegistered(window)) {
                continued = true;
                std::rethrow_exception(error);
            }
            main->ApplicationException(error);
        }
        window->restorePlacement_ = true;
        if (!continued && !window->isVisible())
            window->show();
    }
    RefreshAllDocumentForms();
    window->Activate();
    return window;
}

void TDocumentFormBase::PlaceBeside(const TDocumentFormBase &active)
{
    QRect rect = active.normalGeometry().isValid() ? active.normalGeometry() : active.geometry();
    rect.translate(26, 26);
    const QScreen *screen = active.screen() ? active.screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect();
    const bool outside = work.isValid() && (rect.right() > work.right() || rect.bottom() > work.bottom());
    setWindowState(Qt::WindowNoState);
    setGeometry(rect);
    if (outside)
        move(work.topLeft());  // the frame's corner
    setWindowState(active.windowState() & ~Qt::WindowActive);
}

void TDocumentFormBase::OpenInThisWindow(const QString &fileName, bool isNew, const TNewDocumentHandler &initHandler)
{
    TDocsManagerBase &manager = MainForm()->DocsManager();
    if (isNew) {
        CloseDocument();
        document_ = manager.NewDocument();
        document_->SetModified(false);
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
    if (recent.HasUnsaved(file)) {
        const std::string workFile = recent.FindUnsaved(file);
        const auto answer =
            MessageDlg(QString::fromUtf8(DocumentFormTexts::RecoverQuestion), TMsgDlgType::Warning,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            throw EAbort();
        if (answer == QMessageBox::Yes)
            manager.RecoverDocument(file, workFile);
        recent.RemoveUnsaved(workFile);
    }
    CloseDocument();
    document_ = manager.OpenDocument(file);
    documentName_ = BaseName(document_->FileName());
    if (documentName_.isEmpty())
        documentName_ = GetNewDocumentName();
    DocumentOpened();
}

void TDocumentFormBase::OpenDocumentInForm(TDocumentFormBase &window, const QString &fileName)
{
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
    if (child_ && child_->Class() == &cls) {
        child_->show();
        return child_;
    }
    CloseChildForm();
    if (child_)
        return nullptr;  // the child refused to close
    TChildFormBase *child = cls.Create(*this);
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
    lastClosedFileName_.clear();
    if (!document_)
        return;
    TDocsManagerBase &manager = MainForm()->DocsManager();
    if (IsChildModified() || document_->IsModified()) {
        QMessageBox::StandardButton answer = QMessageBox::No;
        if (manager.CanSave())
            answer = MessageDlg(QString::fromUtf8(DocumentFormTexts::SaveQuestion).arg(documentName_),
                                TMsgDlgType::Confirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                this);
        if (answer == QMessageBox::Yes)
            Save();
        else if (answer == QMessageBox::No) {
            if (child_)
                child_->CancelChanges();
        } else
            throw EAbort();
    }
    CloseChildForm();
    if (MainForm()->Closing() && !document_->FileName().empty() && std::filesystem::exists(document_->FileName()))
        lastClosedFileName_ = QString::fromStdString(document_->FileName());
    document_->OnModifiedChanged = nullptr;
    manager.CloseDocument(document_);
    document_ = nullptr;
    documentName_.clear();
    UpdateCaption();
    RefreshAllDocumentForms();
}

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
    if (DocumentFormCount() == 1 && IsRegistered(this) && !main->Closing()) {
        if (MessageDlg(QString::fromUtf8(DocumentFormTexts::QuitQuestion), TMsgDlgType::Confirmation,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            throw EAbort();
        main->Close();
        return;
    }
    CloseDocument();
    Unregister(this);
    hide();
    deleteLater();
}

void TDocumentFormBase::closeEvent(QCloseEvent *event)
{
    // The window goes only through CloseWindow.
    event->ignore();
    BackstageView->Hide();
    GuardAction([this] { CloseWindow(); }, this);
}

// --- saving ------------------------------------------------------------------------------

void TDocumentFormBase::Save()
{
    if (!document_)
        return;
    if (child_)
        child_->PostChanges();
    TMainFormBase *main = MainForm();
    if (!main->DocsManager().CanSave())
        return;
    QString fileName = QString::fromStdString(document_->FileName());
    if (fileName.isEmpty()) {
        fileName = main->ExecuteSaveDialog();
        if (fileName.isEmpty())
            throw EAbort();
    }
    SaveAs(fileName);
}

void TDocumentFormBase::SaveAs(const QString &fileName)
{
    if (!document_)
        return;
    MainForm()->DocsManager().SaveDocument(*document_, fileName.toStdString());
    documentName_ = QFileInfo(fileName).completeBaseName();
    UpdateCaption();
    PostRefresh();
}

// --- caption, refresh, commands --------------------------------------------------------------

void TDocumentFormBase::UpdateCaption()
{
    QString text = TMainFormBase::GetProductName() + " " + TMainFormBase::GetProductVersion();
    if (document_)
        text = documentName_ + " - " + text;
    if (child_ && !child_->windowTitle().trimmed().isEmpty())
        text = QString("%1 - ").arg(child_->windowTitle()) + text;
    SetCaption(text);
}

QRect TDocumentFormBase::GetClientArea() const
{
    QRect area = rect();
    area.setTop(Ribbon->isVisible() ? Ribbon->height() : 0);
    area.setBottom(area.bottom() - (StatusBar->isVisible() ? StatusBar->height() : 0));
    return area.isValid() ? area : QRect();
}

void TDocumentFormBase::PostRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            refreshQueued_ = false;
            Refresh();
        },
        Qt::QueuedConnection);
}

void TDocumentFormBase::Refresh()
{
    TMainFormBase *main = MainForm();
    const int count = DocumentFormCount();
    const bool multi = main && main->HasDocsManager() && main->DocsManager().HasDocumentClass() &&
                       main->AppConf().GetMultiDocumento();
    barFinestra->setVisible(multi);
    btnDisponi->setEnabled(count > 0 && IsRegistered(this));
    btnAffianca->setEnabled(count == 2);
    btnCambiaFinestra->setEnabled(count > 1 || document_);
    const bool canSave = document_ && (document_->IsModified() || IsChildModified());
    btnSave->setEnabled(canSave);
    btnAccess->setEnabled(document_);
    StatusBar->Panel(2)->SetPanelVisible(canSave);
    if (tabClose >= 0) {
        for (int tab : {tabClose, tabSave, tabSaveAs})
            BackstageView->SetTabEnabled(tab, document_);
    }
    UpdateChildRibbon();
    emit Refreshed();
}

void TDocumentFormBase::PostCommand(int code, int param)
{
    QMetaObject::invokeMethod(
        this, [this, code, param] { GuardAction([this, code, param] { Command(code, param); }, this); },
        Qt::QueuedConnection);
}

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
        if (!PendingPath.isEmpty() && !QFileInfo(PendingPath).isDir())
            throw EWarning("Impossibile trovare il percorso \"" + PendingPath.toStdString() + "\"");
        const QString file = code == 1 ? main->ExecuteOpenDialog(PendingPath) : main->ExecuteSaveDialog(PendingPath);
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
        NewDocument(param >= 0 && param < int(newHandlers_.size()) ? newHandlers_[size_t(param)]
                                                                    : TNewDocumentHandler());
        break;
    case 5:
        CloseDocumentOrWindow();
        break;
    default:
        break;  // 4: the options dialog is not part of the program yet
    }
}

// --- events ------------------------------------------------------------------------------

bool TDocumentFormBase::event(QEvent *event)
{
    const bool result = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && isEnabled() && IsRegistered(this)) {
        activeForm = this;
        if (!pendingOpen.isEmpty())
            MainForm()->PostOpenRequest(pendingOpen.takeFirst());
        if (child_)
            child_->Activated();
    }
    return result;
}

void TDocumentFormBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (BackstageView->IsShown())
        BackstageView->setGeometry(rect());
}

void TDocumentFormBase::Activate()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    activeForm = this;
    update();
}

// --- backstage ------------------------------------------------------------------------------

void TDocumentFormBase::ShowBackstage() { BackstageView->Popup(); }

void TDocumentFormBase::BuildBackstage()
{
    auto *newPage = new QWidget;
    auto *newBox = new QVBoxLayout(newPage);
    newBox->addWidget(new QLabel("<h2>Nuovo</h2>"));
    newBox->addWidget(new QLabel("Documenti predefiniti"));
    newGallery_ = new QListWidget;
    newGallery_->setObjectName("gcNuovo");
    for (const TNewItem &item : newItems_) {
        auto *entry = new QListWidgetItem(item.Caption, newGallery_);
        entry->setData(Qt::UserRole, item.Tag);
    }
    newBox->addWidget(newGallery_, 1);
    connect(newGallery_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        BackstageView->Hide();
        PostCommand(3, item->data(Qt::UserRole).toInt());
    });
    connect(newGallery_, &QListWidget::itemClicked, newGallery_, &QListWidget::itemActivated);

    auto *openPage = new QWidget;
    auto *openBox = new QVBoxLayout(openPage);
    openBox->addWidget(new QLabel("<h2>Apri</h2>"));
    openBox->addWidget(new QLabel("Documenti recenti"));
    recentList_ = new QListWidget;
    recentList_->setObjectName("bvgcRecentDocuments");
    openBox->addWidget(recentList_, 1);
    auto *browse = new QPushButton("Sfoglia");
    browse->setObjectName("btnBrowsePath");
    openBox->addWidget(browse, 0, Qt::AlignLeft);
    connect(recentList_, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) {
        PendingPath = item->data(Qt::UserRole).toString();
        BackstageView->Hide();
        PostCommand(0);
    });
    connect(recentList_, &QListWidget::itemClicked, recentList_, &QListWidget::itemActivated);
    connect(browse, &QPushButton::clicked, this, [this] {
        GuardAction(
            [this] {
                const QString file = MainForm()->ExecuteOpenDialog();
                if (file.isEmpty())
                    return;
                BackstageView->Hide();
                OpenDocument(file);
            },
            this);
    });

    auto *saveAsPage = new QWidget;
    auto *saveAsBox = new QVBoxLayout(saveAsPage);
    saveAsBox->addWidget(new QLabel("<h2>Salva con nome</h2>"));
    auto *browseSave = new QPushButton("Sfoglia");
    browseSave->setObjectName("btnBrowsePathSave");
    saveAsBox->addWidget(browseSave, 0, Qt::AlignLeft);
    saveAsBox->addStretch(1);
    connect(browseSave, &QPushButton::clicked, this, [this] {
        GuardAction(
            [this] {
                const QString file = MainForm()->ExecuteSaveDialog();
                if (file.isEmpty())
                    return;
                BackstageView->Hide();
                SaveAs(file);
            },
            this);
    });

    tabNew = BackstageView->AddTab("Nuovo", newPage);
    tabOpen = BackstageView->AddTab("Apri", openPage);
    tabSave = BackstageView->AddTab("Salva");
    tabSaveAs = BackstageView->AddTab("Salva con nome", saveAsPage);
    tabClose = BackstageView->AddTab("Chiudi");
    tabExit = BackstageView->AddTab("Esci");
    connect(BackstageView, &TqxBackstageView::Opening, this, &TDocumentFormBase::BackstageOpening);
    connect(BackstageView, &TqxBackstageView::TabChanged, this, [this](int index) {
        if (index == tabSave) {
            if (document_ && document_->FileName().empty()) {
                BackstageView->SetActiveTab(tabSaveAs);
                return;
            }
            BackstageView->Hide();
            GuardAction([this] { Save(); }, this);
        } else if (index == tabClose) {
            BackstageView->Hide();
            PostCommand(5);
        } else if (index == tabExit) {
            BackstageView->Hide();
            QMetaObject::invokeMethod(
                this, [] { GuardAction([] { MainForm()->Close(); }); }, Qt::QueuedConnection);
        }
    });
    Refresh();
}

void TDocumentFormBase::BackstageOpening()
{
    FillRecentList();
    BackstageView->SetActiveTab(recentList_->count() == 0 ? tabNew : tabOpen);
    for (int tab : {tabClose, tabSave, tabSaveAs})
        BackstageView->SetTabEnabled(tab, document_);
}

void TDocumentFormBase::FillRecentList()
{
    recentList_->clear();
    TMainFormBase *main = MainForm();
    if (!main || !main->HasDocsManager())
        return;
    TRecentFiles &recent = main->DocsManager().RecentFiles();
    for (int i = 0; i < recent.FileCount(); ++i) {
        const QString path = QString::fromStdString(recent.GetFile(i));
        const QFileInfo info(path);
        auto *item = new QListWidgetItem(info.fileName() + "\n" + info.absolutePath(), recentList_);
        item->setData(Qt::UserRole, path);
    }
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
        TDocumentFormBase *target = w;
        connect(action, &QAction::triggered, target, [target] { target->Activate(); });
    }
}

void TDocumentFormBase::Arrange()
{
    const int n = DocumentFormCount();
    if (n == 0 || !IsRegistered(this))
        return;
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // From this window on in registry order, in three rows from the top.
    std::vector<TDocumentFormBase *> order;
    const int start = int(std::find(registry.begin(), registry.end(), this) - registry.begin());
    for (int i = 0; i < n; ++i)
        order.push_back(registry[size_t((start + i) % n)]);
    int top = work.top(), heightLeft = work.height();
    size_t next = 0;
    for (int r = 2; r >= 0; --r) {
        const int inRow = n / 3 + (r < n % 3 ? 1 : 0);
        if (inRow == 0)
            continue;
        const int h = heightLeft / (r + 1);
        int left = work.left(), widthLeft = work.width();
        for (int k = inRow; k > 0; --k) {
            const int w = widthLeft / k;
            TDocumentFormBase *window = order[next++];
            window->setWindowState(Qt::WindowNoState);
            window->setGeometry(left, top, w, h);
            left += w;
            widthLeft -= w;
        }
        top += h;
        heightLeft -= h;
    }
    Activate();
}

void TDocumentFormBase::SideBySide()
{
    if (DocumentFormCount() != 2)
        return;
    const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    TDocumentFormBase *other = registry[0] == this ? registry[1] : registry[0];
    const int middle = work.right() / 2;
    setWindowState(Qt::WindowNoState);
    setGeometry(QRect(QPoint(work.left(), work.top()), QPoint(middle, work.bottom())));
    other->setWindowState(Qt::WindowNoState);
    other->setGeometry(QRect(QPoint(middle, work.top()), work.bottomRight()));
    Activate();
}

// --- placement ------------------------------------------------------------------------------

void TDocumentFormBase::SavePlacement()
{
    TMainFormBase *main = MainForm();
    if (!main)
        return;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    storage.setValue("Geometry", saveGeometry());
    storage.setValue("Ribbon.ShowTabGroups", Ribbon->ShowTabGroups());
    storage.endGroup();
}

void TDocumentFormBase::RestorePlacement()
{
    TMainFormBase *main = MainForm();
    if (!main || !restorePlacement_)
        return;
    QSettings storage(main->FormsIniFileName(), QSettings::IniFormat);
    storage.beginGroup(metaObject()->className());
    const QByteArray geometry = storage.value("Geometry").toByteArray();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);
    Ribbon->SetShowTabGroups(storage.value("Ribbon.ShowTabGroups", true).toBool());
    storage.endGroup();
}

} // namespace kelvo::framework::ui

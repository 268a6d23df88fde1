#pragma once
// The document window: one top-level ribbon window per open document. It
// holds at most one document and one child form, and does the opening,
// saving and closing of documents through the main form's document manager,
// deciding which window a document goes to and what the user is asked.

#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/frmChildBase.h"
#include "framework/ui/frmPreviewBase.h"
#include "framework/ui/qxRibbon.h"
#include "framework/ui/qxSkinStatusBar.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QToolButton;

namespace kelvo::framework {
class TDocumentBase;
}

namespace kelvo::framework::ui {

class TDocumentFormBase;
class TMainFormBase;

// The class of the program's document window, which the main form names.
struct TDocumentFormClass {
    const char *ClassName;
    TDocumentFormBase *(*Create)();
    QColor (*ColorSchemeAccent)();
};

template <class T>
const TDocumentFormClass &DocumentFormClassOf()
{
    static const TDocumentFormClass cls {T::staticMetaObject.className(), []() -> TDocumentFormBase * {
                                             auto *w = new T();
                                             w->AfterConstruction();
                                             return w;
                                         },
                                         &T::GetColorSchemeAccent};
    return cls;
}

// Runs a user's action: what it raises is shown, never lost.
void GuardAction(const std::function<void()> &action, QWidget *parent = nullptr);

using TNewDocumentHandler = std::function<void(TDocumentBase &document)>;

class TDocumentFormBase : public QWidget {
    Q_OBJECT
public:
    TDocumentFormBase();
    ~TDocumentFormBase() override;

    // --- the design
    TqxRibbon *Ribbon;
    TqxSkinStatusBar *StatusBar;
    TqxBackstageView *BackstageView;
    TqxRibbonTab *rtHome, *rtArchivi, *rtUtility;
    TqxRibbonGroup *barFinestra, *barDebug, *barUtilita, *barHelp;
    TqxBarItem *btnOpen, *btnSave, *btnDisponi, *btnAffianca, *btnCambiaFinestra;
    TqxBarItem *btn1024x768, *btn1280x1024, *btnAccess;
    TqxBarItem *btnRipristinaFinestre, *btnControlloNuoveVersioni, *btnContratto;
    TqxBarItem *btnHelp, *btnHomePage, *btnMail;
    TqxBarItem *btnAreaLavoro, *btnNews, *btnSuite, *btnGuidaNormativa;
    QAction *Action1;  // Ctrl+R: the recent documents
    QMenu *btnDocuments;
    QWidget *barModified;
    int tabHelp = -1, tabNew = -1, tabOpen = -1, tabSave = -1, tabSaveAs = -1, tabManutenzione = -1, tabClose = -1,
        tabOptions = -1, tabExit = -1;
    // "Informazioni su" of the "Informazioni" tab.
    QPushButton *btnAbout = nullptr;
    // "Recupera documenti non salvati" of the recent documents.
    QPushButton *btnRecoverDocuments = nullptr;
    // "Manutenzione": three drop-down buttons sharing one menu.
    QToolButton *btnRestructure = nullptr, *btnVersions = nullptr, *btnSend = nullptr;
    QMenu *MaintenanceMenu = nullptr;
    QAction *btnCurrentDocument = nullptr, *btnSelectDocument = nullptr;
    // The backstage's lists: locations, recent documents, current and recent
    // folders (of "Apri" and of "Salva con nome").
    class QListWidget *bvgcLocations = nullptr, *bvgcLocationsSave = nullptr, *bvgcRecentDocuments = nullptr;
    class QListWidget *bvgcCurrentFolder = nullptr, *bvgcRecentPaths = nullptr;
    class QListWidget *bvgcCurrentFolderSave = nullptr, *bvgcRecentPathsSave = nullptr;
    QWidget *RecentDocumentsPane = nullptr, *FoldersPane = nullptr;

    // The context menu of the recent lists.
    enum class TRecentList { Documents, Folders };
    enum class TRecentCommand { Open, Include, Exclude, Remove, DeleteExcluded, DeleteExcludedPaths };
    // The commands the menu offers for that entry (none: no menu).
    std::vector<TRecentCommand> RecentMenuCommands(TRecentList list, int index) const;
    void RecentCommand(TRecentList list, int index, TRecentCommand command);
    // The location lists' choice: 0 recent documents, 1 the folders.
    void SelectLocation(int location);

    // --- overridable operations
    virtual bool CenterBackground() { return false; }
    virtual QString GetHelpFileName();
    // The class of the print preview that ShowPreview embeds.
    virtual const TPreviewFormClass *GetPreviewFormClass();
    virtual const TChildFormClass *GetChildFormClass(int kind);
    virtual void CloseWindow();
    virtual void FillNewGallery();
    virtual bool IsChildModified();
    virtual void DocumentOpened();
    virtual QString GetNewDocumentName();
    virtual void CloseChildForm();
    virtual QString GetGuideParameters() { return QString(); }
    virtual void SetCaption(const QString &text);
    // Runs the report in a preview embedded in this window. Mode 1 keeps the
    // preview until the user closes it (unless the run was cancelled); any
    // other mode frees it at once.
    // What the preview raises passes on, the preview released.
    virtual bool ShowPreview(const QString &title, const TExcelExportHandler &excelExport, bool showWait, int mode,
                             std::unique_ptr<TPrintBase> report);
    // The same, the preview captioned: the window's caption names it while it is embedded.
    bool ShowPreview(const QString &caption, const QString &title, const TExcelExportHandler &excelExport,
                     bool showWait, int mode, std::unique_ptr<TPrintBase> report);
    virtual void CloseDocument();
    virtual TChildFormBase *OpenChildForm(const TChildFormClass &cls);
    virtual void UpdateChildRibbon();
    static QColor GetColorSchemeAccent();

    // --- class operations (through the main form's window class)
    // A window's document is closed only once the file or the new document
    // has opened: a file that cannot be opened leaves it as it was.
    static TDocumentFormBase *OpenDocument(const QString &fileName);
    // ownWindow: a window of its own (or the one empty window) whatever the
    // "MultiDocumento" setting, as for the documents named at start.
    static TDocumentFormBase *OpenDocumentFile(const QString &fileName, bool isNew,
                                               const TNewDocumentHandler &initHandler = {}, bool ownWindow = false);
    static TDocumentFormBase *NewDocument(const TNewDocumentHandler &initHandler = {});
    static void OpenDocumentInForm(TDocumentFormBase &window, const QString &fileName);
    // Opens again, in the window that held it, a document file that a
    // maintenance step rewrote; when that fails the window closes and the
    // opening's failure goes on.
    static void ReopenDocumentInForm(TDocumentFormBase &window, const QString &fileName);

    // --- operations on a window
    void Save();
    void SaveAs(const QString &fileName);
    void CloseDocumentOrWindow();
    TChildFormBase *OpenChildFormKind(int kind, bool remember);
    // Answers the item's tag: its handler's index, -1 without handler.
    // A hint, when given, follows the entry's group and caption in its tooltip.
    int AddNewGalleryItem(const QString &caption, const QString &pictureName, const QString &group,
                          TNewDocumentHandler handler, const QString &hint = QString());
    void PostRefresh();
    void UpdateCaption();
    QRect GetClientArea() const;
    // The widget the child form fills.
    QWidget *ClientHost() const { return client_; }

    // The embedded preview, none when there is none.
    TPreviewFormBase *Preview() const { return preview_; }
    // The preview's close callback: the window as it was before the preview.
    void PreviewClosed();
    // Nested; the window is not redrawn while any lock is held.
    void LockRedraw();
    void UnlockRedraw();

    TDocumentBase *Document() const { return document_; }
    TChildFormBase *ChildForm() const { return child_; }
    const QString &DocumentName() const { return documentName_; }
    const QString &LastClosedFileName() const { return lastClosedFileName_; }
    QString PendingPath;
    // The command message: 0 open PendingPath, 1 open dialog in PendingPath,
    // 2 save dialog in PendingPath, 3 new document (param: handler index),
    // 4 options, 5 close.
    void PostCommand(int code, int param = 0);
    void Command(int code, int param);
    // The refresh message, at once.
    void Refresh();
    // The New gallery: caption and tag of each item.
    struct TNewItem {
        QString Caption, Picture, Group;
        int Tag = -1;
        QString Hint;
        QString ToolTip() const;
    };
    const std::vector<TNewItem> &NewGalleryItems() const { return newItems_; }

    // Opens the backstage (the program's start page without documents).
    void ShowBackstage();
    // Ctrl+R: the backstage, or a warning without recent documents.
    void ShowRecentDocuments();

    // --- maintenance: the mode a drop-down sets, then its two commands
    void SetMaintenanceMode(TMaintenanceMode mode);
    TMaintenanceMode MaintenanceMode() const { return maintenanceMode_; }
    // "Documento corrente": a document never saved or modified is saved
    // first (the question; No ends silently).
    void MaintenanceCurrentDocument();
    // "Seleziona documento": a file from the open dialog.
    void MaintenanceSelectDocument();
    // The mode's act on a document file.
    virtual void MaintenanceAct(TMaintenanceMode mode, const QString &fileName);

    // --- the window commands
    void Arrange();
    void SideBySide();

    // --- the backstage's other commands
    // "Opzioni": the program's options dialog (when the child form may close).
    void OptionsCommand();
    // "Recupera documenti non salvati": the chosen copy restored and opened.
    void RecoverDocumentsCommand();
    // "Informazioni su": the about box.
    void AboutCommand();

    // --- the utility and help commands
    // "Area di lavoro": the chosen folder becomes the work area.
    void WorkAreaCommand();
    // "Ultime notizie": every news item.
    void NewsCommand();
    // "Suite Tessaril": starts the launcher; a warning when it is not installed.
    void SuiteCommand();
    static QString SuiteLauncherFileName();
    // The standards-guide program with GetGuideParameters; a warning when it
    // is not installed.
    void StandardsGuideCommand();
    static QString StandardsGuideFileName();
    void RestoreWindowsCommand();
    // "Controllo nuove versioni": starts the update manager; the command is
    // shown only when it is installed.
    void CheckUpdatesCommand();
    static QString UpdateManagerFileName();
    // The date in the first status panel, which widens to show it whole.
    void ShowDate(const QDate &date);
    void LicenseCommand();
    // Opens a PDF of the program in the desktop's viewer with the hourglass
    // cursor; a missing file (notFound, with %1 the path) and a missing
    // viewer (noViewer) are error boxes.
    void OpenProgramPdf(const QString &fileName, const char *notFound, const char *noViewer);
    void HelpCommand();
    void DocumentationCommand();
    void HomePageCommand();
    void MailCommand();
    void OpenWorkingDatabaseCommand();
    // The licence agreement file ("License.pdf" of the common-files folder).
    static QString LicenseFileName();
    // The maker's addresses.
    static QString WebAddress();
    static QString SupportMailAddress();

    void AfterConstruction();
    // Follows the shared colour scheme (also its embedded ribbon forms).
    void ApplySharedColorScheme();

signals:
    void Refreshed();

protected:
    // The FILE backstage's tabs, built once the window is constructed; a
    // program's window adds its own commands after them.
    virtual void BuildBackstage();
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DocumentChanged();
    void OpenInThisWindow(const QString &fileName, bool isNew, const TNewDocumentHandler &initHandler);
    // Closes the window's document and shows the one just opened in its
    // place; when the close is refused the opened one is closed again.
    void ReplaceDocument(TDocumentBase *opened);
    void BackstageOpening();
    void FillRecentList();
    void FillFolderLists();
    void RecentFolderClicked(const QString &path, int command);
    void RecentContextMenu(class QListWidget *list, TRecentList kind, const QPoint &at);
    void FillDocumentsMenu();
    void Activate();
    void PlaceBeside(const TDocumentFormBase &active);
    void SavePlacement();
    void RestorePlacement();
    void KeepInsideWorkArea();

    TDocumentBase *document_ = nullptr;
    QPointer<TChildFormBase> child_;
    QString documentName_;
    QString lastClosedFileName_;
    std::vector<TNewDocumentHandler> newHandlers_;
    std::vector<TNewItem> newItems_;
    QWidget *client_;
    class QListWidget *newGallery_ = nullptr;
    QWidget *currentFolderBox_ = nullptr, *currentFolderBoxSave_ = nullptr;
    QWidget *recentPathsBox_ = nullptr, *recentPathsBoxSave_ = nullptr;
    bool inPopup_ = false;
    TMaintenanceMode maintenanceMode_ = TMaintenanceMode::Send;
    QTimer clock_;
    bool refreshQueued_ = false;
    bool destroying_ = false;
    bool restorePlacement_ = true;
    QPointer<TPreviewFormBase> preview_;
    QString previewCaption_;  // for the preview being created
    bool quickAccessVisible_ = true;
    // The visibility of each status panel before the preview, while one is embedded.
    std::unique_ptr<std::vector<std::pair<QPointer<TqxStatusPanel>, bool>>> savedPanels_;
    int redrawLock_ = 0;
};

// --- the registry of open windows --------------------------------------------------------
int DocumentFormCount();
TDocumentFormBase *DocumentFormByIndex(int index);
TDocumentFormBase *ActiveDocumentForm();
TDocumentFormBase *OwningDocumentForm(QObject *control);
TDocumentFormBase *DocumentFormOfDocument(const TDocumentBase *document);
TDocumentFormBase *DocumentFormOfFile(const QString &fileName);
void BringDocumentFormToFront();
void AddFloatingWindow(QWidget *window);
void RemoveFloatingWindow(QWidget *window);
void RefreshAllDocumentForms();
// The files waiting for the next activation of a document window.
QStringList PendingOpenFiles();

// The texts of this window's questions and messages.
namespace DocumentFormTexts {
inline constexpr const char *NoRecentDocuments = "Non ci sono documenti aperti recentemente";
inline constexpr const char *SaveBeforeMaintenance =
    "Il documento è stato modificato ed è quindi necessario salvarlo. Si vuole salvare prima di procedere?";
inline constexpr const char *SuiteMissing = "Tessaril Suite non è installata su questo computer.";
inline constexpr const char *UpdateManagerFailed = "Impossibile avviare il programma di aggiornamento.";
inline constexpr const char *GuideMissing = "Il programma %1 non è installato.";
inline constexpr const char *SuiteFailed = "Si è verificato un errore durante l'esecuzione di Tessaril Suite";
inline constexpr const char *DeleteExcludedQuestion = "Rimuovere tutti gli elementi esclusi dall'elenco?";
inline constexpr const char *RestoreWindowsQuestion =
    "Per ripristinare le dimensioni e le posizioni delle finestre chiudere e riaprire il programma.";
inline constexpr const char *HelpNotFound = "Non è stato trovato il file di help\r\n(%1).";
inline constexpr const char *HelpNoViewer =
    "Non è possibile visualizzare l'help in quanto non è stato installato Acrobat Reader.";
inline constexpr const char *DocumentationNotFound = "Non è stato trovato il file di documentazione\r\n(%1).";
inline constexpr const char *DocumentationNoViewer =
    "Non è possibile visualizzare la documentazione in quanto non è stato installato Acrobat Reader.";
inline constexpr const char *MailFailed = "Impossibile inviare una mail al sito Tessaril.";
inline constexpr const char *QuitQuestion = "Si desidera terminare il programma ?";
inline constexpr const char *ReadOnlyQuestion =
    "Il documento \"%1\" è di sola lettura e non può essere sovrascritto.\n\n"
    "Salvarlo in un altro file con \"Salva con nome\"?";
inline constexpr const char *SaveQuestion = "Salvare le modifiche a \"%1\"?";
inline constexpr const char *DialogOpen =
    "Impossibile aprire il documento perché una finestra di dialogo è aperta. Per continuare, fare click su OK e "
    "chiudere le finestre di dialogo aperte.";
} // namespace DocumentFormTexts

} // namespace kelvo::framework::ui

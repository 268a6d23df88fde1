#pragma once
// The document window: one top-level ribbon window per open document. It
// holds at most one document and one child form, and does the opening,
// saving and closing of documents through the main form's document manager,
// deciding which window a document goes to and what the user is asked.

#include "framework/ui/frmChildBase.h"
#include "framework/ui/qxRibbon.h"
#include "framework/ui/qxSkinStatusBar.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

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
    TqxRibbonGroup *barFinestra, *barDebug;
    TqxBarItem *btnOpen, *btnSave, *btnDisponi, *btnAffianca, *btnCambiaFinestra;
    TqxBarItem *btn1024x768, *btn1280x1024, *btnAccess;
    QMenu *btnDocuments;
    QWidget *barModified;
    int tabNew = -1, tabOpen = -1, tabSave = -1, tabSaveAs = -1, tabClose = -1, tabExit = -1;

    // --- overridable operations
    virtual bool CenterBackground() { return false; }
    virtual QString GetHelpFileName();
    // The preview window's class: none until the reports are part of the
    // program; ShowPreview refuses without one.
    virtual const void *GetPreviewFormClass() { return nullptr; }
    virtual const TChildFormClass *GetChildFormClass(int kind);
    virtual void CloseWindow();
    virtual void FillNewGallery();
    virtual bool IsChildModified();
    virtual void DocumentOpened();
    virtual QString GetNewDocumentName();
    virtual void CloseChildForm();
    virtual QString GetGuideParameters() { return QString(); }
    virtual void SetCaption(const QString &text);
    virtual void CloseDocument();
    virtual TChildFormBase *OpenChildForm(const TChildFormClass &cls);
    virtual void UpdateChildRibbon();
    static QColor GetColorSchemeAccent();

    // --- class operations (through the main form's window class)
    static TDocumentFormBase *OpenDocument(const QString &fileName);
    static TDocumentFormBase *OpenDocumentFile(const QString &fileName, bool isNew,
                                               const TNewDocumentHandler &initHandler = {});
    static TDocumentFormBase *NewDocument(const TNewDocumentHandler &initHandler = {});
    static void OpenDocumentInForm(TDocumentFormBase &window, const QString &fileName);

    // --- operations on a window
    void Save();
    void SaveAs(const QString &fileName);
    void CloseDocumentOrWindow();
    TChildFormBase *OpenChildFormKind(int kind, bool remember);
    // Answers the item's tag: its handler's index, -1 without handler.
    int AddNewGalleryItem(const QString &caption, const QString &pictureName, const QString &group,
                          TNewDocumentHandler handler);
    void PostRefresh();
    void UpdateCaption();
    QRect GetClientArea() const;
    // The widget the child form fills.
    QWidget *ClientHost() const { return client_; }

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
    };
    const std::vector<TNewItem> &NewGalleryItems() const { return newItems_; }

    // Opens the backstage (the program's start page without documents).
    void ShowBackstage();

    void AfterConstruction();
    // Follows the shared colour scheme (also its embedded ribbon forms).
    void ApplySharedColorScheme();

signals:
    void Refreshed();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void DocumentChanged();
    void OpenInThisWindow(const QString &fileName, bool isNew, const TNewDocumentHandler &initHandler);
    void BuildBackstage();
    void BackstageOpening();
    void FillRecentList();
    void FillDocumentsMenu();
    void Arrange();
    void SideBySide();
    void Activate();
    void PlaceBeside(const TDocumentFormBase &active);
    void SavePlacement();
    void RestorePlacement();

    TDocumentBase *document_ = nullptr;
    QPointer<TChildFormBase> child_;
    QString documentName_;
    QString lastClosedFileName_;
    std::vector<TNewDocumentHandler> newHandlers_;
    std::vector<TNewItem> newItems_;
    QWidget *client_;
    class QListWidget *newGallery_ = nullptr;
    class QListWidget *recentList_ = nullptr;
    QTimer clock_;
    bool refreshQueued_ = false;
    bool destroying_ = false;
    bool restorePlacement_ = true;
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
inline constexpr const char *QuitQuestion = "Si desidera terminare il programma ?";
inline constexpr const char *SaveQuestion = "Salvare le modifiche a \"%1\"?";
inline constexpr const char *DialogOpen =
    "Impossibile aprire il documento perché una finestra di dialogo è aperta. Per continuare, fare click su OK e "
    "chiudere le finestre di dialogo aperte.";
inline constexpr const char *RecoverQuestion =
    "È stata rilevata una copia non salvata del documento. \r\nSi desidera aprire la copia non salvata e tentarne "
    "il ripristino?\r\n\r\nPremere SI per aprire la copia non salvata.\r\nPremere NO per aprire il documento "
    "salvato.\r\n";
} // namespace DocumentFormTexts

} // namespace kelvo::framework::ui

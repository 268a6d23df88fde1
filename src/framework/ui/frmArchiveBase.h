#pragma once
// The base of the archive windows. One window shows one of three sources of
// the same tree table: the base archive that ships with the program
// (read-only), the user's archive (editable) and the current document's
// table (read-only). It is used modally to browse and edit an archive
// (Execute, "Archivio %s") and as the one non-modal import window
// (ShowImport, "Importazione %s") from which items go into the document
// window's tree. The rules that need no display are in
// framework/ArchiveRules.h.

#include "framework/ArchiveRules.h"
#include "framework/ui/frmPreviewBase.h"
#include "framework/ui/frmTreeView.h"
#include "framework/ui/qxRibbon.h"

#include "lib/db/QXDatasets.h"

#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;

namespace kelvo::framework {
class TDocumentBase;
}

namespace kelvo::framework::ui {

class TInputFormBase;

// The class of an archive's print module (the reports make them); no archive
// of the framework has one.
using framework::TArchivePrintClass;

namespace ArchiveFormTexts {
inline constexpr const char *ConfirmDeleteAll = "Si conferma la cancellazione dell'intero archivio?";
inline constexpr const char *ConfirmDeleteItem = "Si conferma la cancellazione dell'elemento corrente?";
} // namespace ArchiveFormTexts

// Where an import window goes: the size wanted, bounded by the work area
// (its frame counted, never below the window's minimum), with the frame's
// bottom right corner on the work area's. Answers the client geometry.
QRect ImportWindowRect(QSize wanted, QSize minimum, QMargins frame, QRect area);

class TArchiveFormBase : public TTreeForm {
    Q_OBJECT
public:
    explicit TArchiveFormBase(QWidget *owner = nullptr);

    // Locates the item with that ID and focuses the control named by the
    // path ("page.control") on its page; a missing part focuses nothing.
    void FocusControl(int ID, const QString &Percorso);
    ~TArchiveFormBase() override;

    // --- the design
    TqxRibbon *Ribbon;
    TqxRibbonTab *tabHome;
    TqxRibbonGroup *barSelect, *barEdit, *barImport, *barSearch, *barSpelling;
    TqxBarItem *btnSelectBase, *btnSelectUser, *btnSelectDocument;
    TqxBarItem *btnNew, *btnDelete, *btnDuplicate, *btnRename, *btnMoveUp, *btnMoveDown, *btnCopy;
    TqxBarItem *btnConfirm, *btnCancel;
    TqxBarItem *btnImport, *btnDetails;
    TqxBarItem *btnExpand, *btnCollapse, *btnSearchNext, *btnFind, *btnPrint;
    // The spelling button, made by the maker registered at start-up
    // (RegistraPulsanteOrtografia); null without one.
    QAction *btnSpelling = nullptr;
    QLineEdit *btnSearchCur;
    QTimer SearchTimer;
    QMenu *PopupMenu;
    QAction *pmNew, *pmDelete, *pmDuplicate, *pmRename, *pmCopy;

    // The document the window was opened for, or none.
    TDocumentBase *Document = nullptr;
    bool ImportMode() const { return importMode_; }
    // The subjects archive, for one, has one source only: its bar stays hidden.
    bool SourceBarHidden = false;

    // Set by a window that closes with OK (the base window has no OK).
    bool ModalResultOk = false;
    // Shows the window modally; True when it was closed with OK.
    bool Execute(TDocumentBase *document = nullptr);
    // What Execute does before the window goes modal.
    void PrepareExecute(TDocumentBase *document);
    // The width at which the ribbon shows every command of the window, each
    // with its caption whole.
    int WholeRibbonWidth() const;
    // Shows the window as the non-modal import window; the handler, when
    // given, takes the place of "Importa"'s own.
    void ShowImport(TDocumentBase *document, std::function<void(QObject *sender)> importHandler = {});
    void ShowImport(std::function<void(QObject *sender)> importHandler) { ShowImport(nullptr, std::move(importHandler)); }
    // Frees the window after the current event and clears CurrentArchiveForm.
    void ReleaseArchive();

    // 0 "Archivio base" down, else 1 "Archivio utente" down, else 2.
    int GetArchiveSource() const;
    db::TDataSet *GetCurrentSourceDataSet() { return GetSourceDataSet(GetArchiveSource()); }

    // The incremental search, and the cycle through its matches.
    void RunSearch(const QString &text);
    void SearchNext(bool advance);
    const QString &LastSearchText() const { return lastSearch_; }

    // Shows a report in the preview embedded in the window; mode 1 keeps it
    // until it is closed, any other mode frees it at once.
    bool PreviewReport(const QString &title, std::unique_ptr<TPrintBase> report, int mode, bool withWaitDialog);
    TPreviewFormBase *Preview() const { return preview_; }
    // The print module of GetPrintClass for this source, set as the print
    // dialog chose, from StartKey (Null: the whole archive), in the preview.
    void PrintArchive(const framework::TArchivePrintChoice &Choice, const Variant &StartKey);

    // --- the operations an archive window answers
    virtual void SetupTree();
    virtual void UpdateLayout();
    virtual bool IsArchiveMovable(TDBVirtualNode *node);
    virtual bool IsImportDraggable(TDBVirtualNode *node);
    // The table of the base archive (0), of the user archive (1), or a
    // dataset on the document's connection (2).
    virtual db::TDataSet *GetSourceDataSet(int source) = 0;
    virtual int GetPageWidth() { return 650; }
    virtual db::TADOConnection *GetArchiveConnection() { return GetConnection(); }
    virtual std::string GetSQLFrom() { return GetTableName(); }
    virtual std::string GetSearchFields() { return Tree->Data().TextFieldName; }
    virtual std::string GetQuickSearchField() { return Tree->Data().TextFieldName; }
    virtual std::string GetSearchColumns() { return GetSearchFields(); }
    virtual std::vector<std::string> GetSearchCaptions();
    virtual std::vector<int> GetSearchWidths();
    virtual std::string GetSQLWhere() { return {}; }
    // The query of the search dialog over the shown source.
    virtual std::string GetFindSql();
    virtual int GetRootFolderID();
    virtual void UpdateCommands();
    virtual bool HasCategories() { return true; }
    virtual std::string GetArchiveTitle();
    virtual std::string GetItemWord() = 0;
    virtual std::string GetNewItemName() { return NewItemName(GetItemWord()); }
    virtual bool ConfirmDelete();
    // The input dialog of new and renamed records (TInputForm here).
    virtual std::unique_ptr<TInputFormBase> CreateInputForm();
    virtual std::string GetKindCaption(int level);
    virtual std::string GetEditCaption(int level, bool isNew);
    virtual bool IsCategoryLevel(int level) { return level == 0 || (level == 1 && HasCategories()); }
    // After the name was stored in a new or renamed record, before the post.
    virtual void AfterInputRecord(TDBVirtualNode *, TInputFormBase &, bool) {}
    virtual std::vector<Variant> GetInputValues(TDBVirtualNode *node);
    virtual void AfterNewItem() {}
    virtual const TArchivePrintClass *GetPrintClass() { return nullptr; }
    virtual const TPreviewFormClass *GetPreviewFormClass();
    virtual std::string GetReportTitle() { return {}; }
    virtual bool CanImportNode(TDBVirtualNode *node);
    virtual void ShowContent(bool visible);

    // --- the tree window's rules as an archive has them
    bool CanAddTo(TDBVirtualNode *node) override;
    bool CanDuplicate(TDBVirtualNode *node) override;
    bool CanRename(TDBVirtualNode *node) override;
    bool IsMovableNode(TDBVirtualTree &tree, TDBVirtualNode *node) override;
    void DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect) override;
    void CheckDrop(TDBVirtualNode *dragged, TDBVirtualNode *target, bool &onNode, TDropEffect &effect) override;

    // --- the commands
    void SelectClick(int source);
    void btnNewClick();
    void btnDeleteClick();
    void btnDuplicateClick();
    void btnRenameClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnCopyClick();
    void btnConfirmClick();
    void btnCancelClick();
    void btnImportClick();
    void btnDetailsClick();
    virtual void btnFindClick();
    void btnPrintClick();
    // A double click on a node of the import window.
    void TreeDblClick(TDBVirtualNode *node);
    // The popup menu's visible items for the focused node (none in import mode).
    QList<QAction *> PopupItems() const;

protected:
    void TreeFocusChanged(TDBVirtualNode *node) override;
    void DataSourceStateChange() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Binds a new page to the shown source: editable only in the user
    // archive outside import mode.
    virtual void MultiPageCreatePage(TFramedPage &page);
    // The pressed source button as an index (-1 for none).
    int PressedSource() const;
    void PressSource(int source);

private:
    void UpdateSourceBar();
    void SavePlacement();
    // True when the window takes a placement the user left.
    bool RestorePlacement();
    // A window the user has not placed yet opens wide enough for every
    // caption of its ribbon to read whole, within the screen's work area;
    // never narrower than it was made, nor than its minimum.
    void OpenWide();
    // The window it opens over, whose frame stands for its own until framed.
    QWidget *OpensOver() const;
    void RunImport();
    bool importMode_ = false;
    int selectedSource_ = asBase;
    QString lastSearch_;
    std::unique_ptr<db::TQXQuery> searchQuery_;
    QActionGroup *sourceGroup_;
    QPointer<TPreviewFormBase> preview_;
    bool floating_ = false;
};

// The archive window shown by ShowImport, or none.
TArchiveFormBase *CurrentArchiveForm();
int GetArchiveSource(const TArchiveFormBase &form);

// The archive windows' spelling button ("Ortografia" group of the home tab):
// the word processor's, registered by the program at start-up, so that the
// framework's windows include no word-processor code. Without a maker the
// group stays hidden.
using TPulsanteOrtografia = std::function<QAction *(QObject *owner, const QString &caption)>;
void RegistraPulsanteOrtografia(TPulsanteOrtografia maker);

} // namespace kelvo::framework::ui

#pragma once
// The print preview: a ribbon form that a window embeds in its client area
// to run one report module. While it lives, its tab "Anteprima di stampa"
// is the only tab of the host's ribbon and its status panel sits in the
// host's status bar; when it goes, the host's tabs, contexts and panels
// come back and the host's close callback runs.
//
// The pages themselves come from the report modules and their renderer;
// until a module draws pages the page area stays empty and the page count
// is zero.

#include "framework/PrintBase.h"
#include "framework/ui/frmRibbon.h"

#include <QPointer>

#include <functional>
#include <memory>

class QScrollBar;

namespace kelvo::framework::ui {

// The report module the preview runs (and owns).
using framework::TPrintBase;

// The host's Excel export: writes the report's data into the file named.
using TExcelExportHandler = std::function<void(const QString &fileName)>;

class TPreviewFormBase;

// A preview class, as the windows name it.
struct TPreviewFormClass {
    const char *ClassName;
    TPreviewFormBase *(*Create)(QWidget *owner);
};

template <class T>
const TPreviewFormClass &PreviewFormClassOf()
{
    static const TPreviewFormClass cls {T::staticMetaObject.className(),
                                        [](QWidget *owner) -> TPreviewFormBase * { return TRibbonForm::Create<T>(owner); }};
    return cls;
}

namespace PreviewFormTexts {
inline constexpr const char *TabCaption = "Anteprima di stampa";
inline constexpr const char *WaitCaption = "Attendere...";
inline constexpr const char *Preparing = "Preparazione anteprima in corso";
inline constexpr const char *Aborted = "Stampa abortita.";
} // namespace PreviewFormTexts

class TPreviewFormBase : public TRibbonForm {
    Q_OBJECT
public:
    ~TPreviewFormBase() override;

    // Mode 0 prepares only, 1 leaves the preview open inside the owner, 2
    // prints, 5 writes a PDF file. Frees the module of the previous run and
    // takes this one. Answers whether the run completed: False when the user
    // cancelled the preparation ("Stampa abortita." is shown) or when the
    // print or export did not happen. What the preparation raises passes on.
    bool Execute(const QString &title, std::unique_ptr<TPrintBase> report, int mode, bool showWait,
                 TExcelExportHandler excelExport = {});

    // Scrolls the pages by a mouse-wheel delta (nothing while the pages fit).
    void ScrollVertical(int wheelDelta);

    // Called once, when the embedded preview is taken down.
    std::function<void()> CloseCallback;

    // The close command: the preview goes after the current event.
    void ClosePreview();

    TPrintBase *Report() const { return report_.get(); }
    int Mode() const { return mode_; }
    const QString &Title() const { return title_; }
    int PageCount() const { return pageCount_; }
    bool Done() const { return done_; }
    bool HasExcelExport() const { return bool(excelExport_); }

    // --- the design
    TqxRibbonTab *rtPreview;
    TqxRibbonGroup *barPreview;
    TqxBarItem *btnClosePreview;
    QWidget *PaintBox;
    QScrollBar *VertScrollbar, *HorzScrollbar;
    TqxSkinStatusBar *StatusBar;

    void MergeRibbon() override;
    void UnmergeRibbon() override;

protected:
    explicit TPreviewFormBase(QWidget *owner);

    // Runs in a worker thread while the wait dialog is up: the module lays
    // out its pages. Nothing to do without a renderer.
    virtual void Prepare() {}
    // Print and PDF export of the prepared pages; they answer whether
    // something was printed or written (nothing without a renderer).
    virtual bool PrintAll() { return false; }
    virtual bool ExportPDFToFile() { return false; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void UpdatePageStatus();
    void FillOwner();

    std::unique_ptr<TPrintBase> report_;
    TExcelExportHandler excelExport_;
    QString title_;
    int mode_ = 0;
    int pageCount_ = 0;
    bool done_ = false;
    bool closing_ = false;
    // The host's tabs and contexts the preview hid while it is merged.
    QList<QPointer<TqxRibbonTab>> hiddenTabs_;
    QList<QPointer<TqxRibbonContext>> hiddenContexts_;
};

} // namespace kelvo::framework::ui

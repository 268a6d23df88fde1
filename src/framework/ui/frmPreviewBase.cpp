#include "framework/ui/frmPreviewBase.h"

#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {
constexpr const char *kUnit = "frmPreviewBase";
}

TPreviewFormBase::TPreviewFormBase(QWidget *owner) : TRibbonForm(owner)
{
    Assert(owner != nullptr, kUnit, "the preview needs a window to live in");
    rtPreview = Ribbon->AddTab(QString::fromUtf8(PreviewFormTexts::TabCaption));
    barPreview = rtPreview->AddGroup("Anteprima");
    btnClosePreview = new TqxBarItem("Chiudi anteprima di stampa", this);
    btnClosePreview->setToolTip(btnClosePreview->text());
    btnClosePreview->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btnClosePreview->SetOnClick([this] { ClosePreview(); });
    barPreview->AddItem(btnClosePreview);

    auto *grid = new QGridLayout(Client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    PaintBox = new QWidget(Client);
    PaintBox->setAutoFillBackground(true);
    VertScrollbar = new QScrollBar(Qt::Vertical, Client);
    HorzScrollbar = new QScrollBar(Qt::Horizontal, Client);
    for (QScrollBar *bar : {VertScrollbar, HorzScrollbar}) {
        bar->setSingleStep(10);
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    StatusBar = new TqxSkinStatusBar(Client);
    StatusBar->AddPanel(QString(), 200);
    grid->addWidget(PaintBox, 0, 0);
    grid->addWidget(VertScrollbar, 0, 1);
    grid->addWidget(HorzScrollbar, 1, 0);
    grid->addWidget(StatusBar, 2, 0, 1, 2);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);

    // Aligned to the whole owner, following its size.
    owner->installEventFilter(this);
    FillOwner();
}

TPreviewFormBase::~TPreviewFormBase()
{
    // The base's destructor would no longer reach this class's unmerge.
    HideContexts();
    UnmergeStatusBar();
    UnmergeRibbon();
}

void TPreviewFormBase::FillOwner()
{
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    raise();
}

bool TPreviewFormBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FillOwner();
    return TRibbonForm::eventFilter(watched, event);
}

void TPreviewFormBase::MergeRibbon()
{
    TqxRibbon *host = HostRibbon();
    if (!host) {
        TRibbonForm::MergeRibbon();
        return;
    }
    host->BeginUpdate();
    QList<QPointer<TqxRibbonTab>> plainTabs;
    for (int i = 0; i < host->TabCount(); ++i) {
        TqxRibbonTab *tab = host->Tab(i);
        if (!tab->Context() && tab->TabVisible())
            plainTabs << tab;
    }
    TRibbonForm::MergeRibbon();
    for (TqxRibbonContext *context : host->Contexts())
        if (context->Visible() && !MergedContexts().contains(context)) {
            hiddenContexts_ << context;
            context->SetVisible(false);
        }
    for (const QPointer<TqxRibbonTab> &tab : std::as_const(plainTabs)) {
        tab->SetTabVisible(false);
        hiddenTabs_ << tab;
    }
    host->EndUpdate();
    TRibbonTab *own = FindMergedTab(QString::fromUtf8(PreviewFormTexts::TabCaption));
    Assert(own != nullptr, kUnit, "the preview's tab did not merge");
    host->SetActiveTab(own);
}

void TPreviewFormBase::UnmergeRibbon()
{
    TqxRibbon *host = HostRibbon();
    if (host)
        host->BeginUpdate();
    TRibbonForm::UnmergeRibbon();
    // The host gets back what it showed before, as it was.
    for (const QPointer<TqxRibbonContext> &context : std::as_const(hiddenContexts_))
        if (context)
            context->SetVisible(true);
    for (const QPointer<TqxRibbonTab> &tab : std::as_const(hiddenTabs_))
        if (tab)
            tab->SetTabVisible(true);
    hiddenContexts_.clear();
    hiddenTabs_.clear();
    if (host)
        host->EndUpdate();
    // Last, so that the host finds its own tabs again when it activates one.
    if (CloseCallback) {
        const std::function<void()> callback = std::move(CloseCallback);
        CloseCallback = nullptr;
        callback();
    }
}

void TPreviewFormBase::ClosePreview()
{
    if (closing_)
        return;
    closing_ = true;
    hide();
    deleteLater();
}

bool TPreviewFormBase::Execute(const QString &title, std::unique_ptr<TPrintBase> report, int mode, bool showWait,
                               TExcelExportHandler excelExport)
{
    Assert(mode == 0 || mode == 1 || mode == 2 || mode == 5, kUnit, "unknown preview mode");
    report_.reset();
    excelExport_ = std::move(excelExport);
    done_ = false;
    title_ = title;
    report_ = std::move(report);
    mode_ = mode;

    bool completed = true;
    if (showWait) {
        TWaitDialog wait;
        wait.ShowCancelButton = true;
        wait.ShowProgressBar = false;
        wait.ShowProgress = false;
        wait.Caption = PreviewFormTexts::WaitCaption;
        wait.Messages = {PreviewFormTexts::Preparing};
        wait.OnExecute = [this](IWaitCallback &steps) {
            RunInWaitThread([this] { Prepare(); });
            // A cancel pressed while the pages were laid out ends the run.
            steps.CheckCancelled();
        };
        completed = wait.Execute();
    } else {
        Prepare();
    }
    if (!completed) {
        MessageDlg(QString::fromUtf8(PreviewFormTexts::Aborted), TMsgDlgType::Information, QMessageBox::Ok,
                   parentWidget());
        return false;
    }
    // No renderer lays out pages yet: the page area stays empty.
    pageCount_ = 0;
    UpdatePageStatus();
    switch (mode) {
    case 0:
        done_ = true;
        return true;
    case 1:
        FillOwner();
        show();
        setFocus();
        return true;
    case 2:
        done_ = PrintAll();
        return done_;
    default:
        done_ = ExportPDFToFile();
        return done_;
    }
}

void TPreviewFormBase::UpdatePageStatus()
{
    TqxStatusPanel *panel = StatusBar->Panel(0);
    SetStatusPanelText(panel, pageCount_ > 0 ? QString("   Pagina %1 di %2").arg(1).arg(pageCount_) : QString());
}

void TPreviewFormBase::ScrollVertical(int wheelDelta)
{
    if (!VertScrollbar->isEnabled())
        return;
    // The bar's range already ends where the last page's bottom shows.
    const int position =
        std::clamp(VertScrollbar->value() - wheelDelta, VertScrollbar->minimum(), VertScrollbar->maximum());
    if (position != VertScrollbar->value()) {
        VertScrollbar->setValue(position);
        PaintBox->update();
    }
}

void TPreviewFormBase::wheelEvent(QWheelEvent *event)
{
    ScrollVertical(event->angleDelta().y());
    event->accept();
}

} // namespace kelvo::framework::ui

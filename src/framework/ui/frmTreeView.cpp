#include "framework/ui/frmTreeView.h"

#include "framework/AppConf.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMetaObject>

namespace kelvo::framework::ui {

namespace {
bool InEdit(const db::TDataSet *ds)
{
    return ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert || ds->State() == db::dsSetKey);
}
} // namespace

TTreeForm::TTreeForm(QWidget *parent) : QWidget(parent), TTreeFormRules(Tree->Data())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->setHandleWidth(8);
    Splitter->setChildrenCollapsible(false);
    Tree->setParent(Splitter);
    Tree->setObjectName("Tree");
    Tree->setFrameShape(QFrame::NoFrame);
    Tree->setMinimumWidth(260);
    Tree->resize(260, Tree->height());
    Tree->setDragEnabled(true);
    Tree->setAcceptDrops(true);
    Tree->viewport()->setAcceptDrops(true);
    Tree->setDragDropMode(QAbstractItemView::DragDrop);
    Tree->setDropIndicatorShown(true);
    MultiPage = new TMultiPage(Splitter);
    MultiPage->setObjectName("MultiPage");
    MultiPage->setAutoFillBackground(true);
    MultiPage->setBackgroundRole(QPalette::Base);
    Splitter->addWidget(Tree);
    Splitter->addWidget(MultiPage);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({260, 600});
    layout->addWidget(Splitter);

    AskSaveForNode = [] { return GetAppConf().GetAskSaveForNode(); };
    ShowError = [this](const std::string &message) {
        MessageDlg(QString::fromStdString(message), TMsgDlgType::Error, QMessageBox::Ok, this);
    };
    PostReload = [this] { PostReloadMessage(); };
    PostTreeChanged = [this] { PostTreeChangedMessage(); };

    TDBVirtualTree &data = Tree->Data();
    data.OnFocusChanging = [this](TDBVirtualNode *o, TDBVirtualNode *n, bool &allowed) { TreeFocusChanging(o, n, allowed); };
    data.OnFocusChanged = [this](TDBVirtualNode *n) { TreeFocusChanged(n); };
    data.OnCollapsing = [this](TDBVirtualNode *n, bool &allowed) { TreeCollapsing(n, allowed); };
    Tree->OnDragAllowed = [this](TDBVirtualNode *n, bool &allowed) { TreeDragAllowed(n, allowed); };
    Tree->OnSetDropMode = [this](TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode choice,
                                 TDropEffect &effect, TDropMode &mode) {
        TreeSetDropMode(source, target, choice, effect, mode);
    };
    Tree->OnDragOver = [this](TDBVirtualTreeView *source, TDropMode mode, bool &accept) {
        TreeDragOver(source, mode, accept);
    };
    Tree->OnDragDrop = [this](TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode mode,
                              TDropEffect effect) { TreeDragDrop(source, target, mode, effect); };
    DataSource.OnStateChange = [this](db::TDataSource &) { DataSourceStateChange(); };
    DataSource.OnUpdateData = [this](db::TDataSource &) { DataSourceUpdateData(); };
    PageSource.OnStateChange = [this](db::TDataSource &) { PageSourceStateChange(); };
}

TTreeForm::~TTreeForm()
{
    TDBVirtualTree &data = Tree->Data();
    data.OnFocusChanging = nullptr;
    data.OnFocusChanged = nullptr;
    data.OnCollapsing = nullptr;
    Tree->OnDragAllowed = nullptr;
    Tree->OnSetDropMode = nullptr;
    Tree->OnDragOver = nullptr;
    Tree->OnDragDrop = nullptr;
    DataSource.OnStateChange = nullptr;
    DataSource.OnUpdateData = nullptr;
    PageSource.OnStateChange = nullptr;
    // The pages follow the datasets: they go before the data sources.
    MultiPage->SetPageIndex(-1);
    delete MultiPage;
}

void TTreeForm::RegisterPage(int kind, const TFramedPageClass *pageClass)
{
    int i = PageMap.IndexOf(kind);
    if (i < 0)
        PageMap.Set(kind, MultiPage->AddPageClass(pageClass));
    else
        MultiPage->SetPageClass(PageMap.Item(i).second, pageClass);
}

void TTreeForm::DropNodes(TDBVirtualTree &sourceTree, TDBVirtualNode *target, TDropMode mode, TDropEffect effect)
{
    TTreeFormRules::DropNodes(sourceTree, target, mode, effect);
}

void TTreeForm::PostReloadMessage()
{
    QMetaObject::invokeMethod(this, [this] { GuardAction([this] { ReloadTree(); }, this); }, Qt::QueuedConnection);
}

void TTreeForm::PostNotify(int wParam, int lParam)
{
    QMetaObject::invokeMethod(
        this, [this, wParam, lParam] { GuardAction([&] { HandleNotify(wParam, lParam); }, this); },
        Qt::QueuedConnection);
}

void TTreeForm::PostTreeChangedMessage()
{
    QMetaObject::invokeMethod(this, [this] { GuardAction([this] { TreeChanged(); }, this); }, Qt::QueuedConnection);
}

void TTreeForm::TreeFocusChanging(TDBVirtualNode *, TDBVirtualNode *, bool &allowed)
{
    allowed = SettlePendingEdits();
    if (allowed && MultiPage->CurrentPage() && !frozen_) {
        // No repaint of the page in the middle of the change.
        frozen_ = true;
        MultiPage->setUpdatesEnabled(false);
        QMetaObject::invokeMethod(this, [this] { EndPaintFreeze(); }, Qt::QueuedConnection);
    }
}

void TTreeForm::TreeFocusChanged(TDBVirtualNode *node)
{
    int index = PageIndexOfNode(node);
    TDocumentFormBase *window = OwningDocumentForm(this);
    if (window) window->Ribbon->BeginUpdate();
    try {
        MultiPage->SetPageIndex(index);
        if (MultiPage->PageIndex() != index) MultiPage->SetPageIndex(DefaultPageIndex);
    } catch (...) {
        if (window) window->Ribbon->EndUpdate();
        EndPaintFreeze();
        throw;
    }
    if (window) window->Ribbon->EndUpdate();
    EndPaintFreeze();
}

void TTreeForm::TreeCollapsing(TDBVirtualNode *node, bool &allowed)
{
    if (node && node->Level() == 0) {
        allowed = false;
        return;
    }
    allowed = SettlePendingEdits();
}

void TTreeForm::TreeDragAllowed(TDBVirtualNode *node, bool &allowed)
{
    allowed = node && IsMovableNode(Tree->Data(), node);
}

void TTreeForm::TreeSetDropMode(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode choice,
                                TDropEffect &effect, TDropMode &mode)
{
    mode = DropModeFor(source ? &source->Data() : nullptr, target, choice, effect);
}

void TTreeForm::TreeDragOver(TDBVirtualTreeView *, TDropMode mode, bool &accept)
{
    accept = mode != TDropMode::Nowhere;
}

void TTreeForm::TreeDragDrop(TDBVirtualTreeView *source, TDBVirtualNode *target, TDropMode mode, TDropEffect effect)
{
    if (source) DropNodes(source->Data(), target, mode, effect);
}

void TTreeForm::DataSourceStateChange()
{
    db::TDataSet *ds = TreeDataSet();
    if (ds && ds->State() == db::dsBrowse) {
        db::TDataSet *page = PageSource.DataSet();
        if (page && page != ds && InEdit(page)) page->Cancel();
    }
    if (TDocumentFormBase *window = OwningDocumentForm(this)) window->PostRefresh();
}

void TTreeForm::DataSourceUpdateData()
{
    db::TDataSet *page = PageSource.DataSet();
    if (page && page != TreeDataSet() && InEdit(page)) page->Post();
}

void TTreeForm::PageSourceStateChange()
{
    db::TDataSet *page = PageSource.DataSet();
    db::TDataSet *ds = TreeDataSet();
    if (InEdit(page) && ds && ds != page && ds->State() == db::dsBrowse) ds->Edit();
}

void TTreeForm::EndPaintFreeze()
{
    if (!frozen_) return;
    frozen_ = false;
    MultiPage->setUpdatesEnabled(true);
}

bool TTreeForm::CloseQuery() { return CanCloseTree(); }

void TTreeForm::closeEvent(QCloseEvent *event)
{
    bool ok = false;
    GuardAction([&] { ok = CloseQuery(); }, this);
    if (ok)
        event->accept();
    else
        event->ignore();
}

void TTreeForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!shownOnce_) {
        shownOnce_ = true;
        GuardAction([this] { Tree->UserExpand(Tree->Data().FirstTopLevel()); }, this);
    }
}

} // namespace kelvo::framework::ui

#include "framework/ui/qxRibbon.h"

#include <QWidgetAction>

#include "framework/ui/qxRibbonFade.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace kelvo::framework::ui {

namespace {
quint64 nextToken = 0;
}

// --- items ------------------------------------------------------------------------------

TqxBarItem::TqxBarItem(const QString &caption, QObject *parent) : QAction(caption, parent)
{
    connect(this, &QAction::triggered, this, [this] { Click(); });
}

quint64 TqxBarItem::SetOnClick(std::function<void()> handler)
{
    onClick_ = std::move(handler);
    token_ = onClick_ ? ++nextToken : 0;
    return token_;
}

void TqxBarItem::Click()
{
    if (!onClick_ || !isEnabled())
        return;
    // A handler may rebind the item: run a copy.
    const std::function<void()> handler = onClick_;
    handler();
}

// --- contexts ------------------------------------------------------------------------------

TqxRibbonContext::TqxRibbonContext(const QString &caption, TqxRibbon *ribbon)
    : QObject(ribbon), Caption(caption), ribbon_(ribbon)
{
}

void TqxRibbonContext::SetVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    ribbon_->Changed();
}

// --- groups ------------------------------------------------------------------------------

namespace {
// The highlights under the mouse: a light grey over a group, a darker one
// over a button or tab; a pressed or checked button in the accent.
const QColor GroupHoverColour(0, 0, 0, 12);
const QColor ButtonHoverColour(0, 0, 0, 36);
QColor PressedColour(const QColor &accent)
{
    QColor c = accent;
    c.setAlpha(90);
    return c;
}
} // namespace

TqxRibbonGroup::TqxRibbonGroup(const QString &caption, TqxRibbonTab *tab) : QFrame(tab)
{
    setFrameShape(QFrame::NoFrame);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(4, 2, 4, 0);
    box->setSpacing(0);
    bar_ = new QToolBar(this);
    bar_->setIconSize(QSize(32, 32));
    bar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    caption_ = new QLabel(caption, this);
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setObjectName("groupCaption");
    // The tool bar's own extension cannot offer the buttons it hides (they
    // are widgets): it stays hidden, and the group's "››" lists those items.
    overflow_ = new QToolButton(this);
    overflow_->setObjectName("RibbonOverflow");
    overflow_->setText(QString::fromUtf8("\u203a\u203a"));
    overflow_->setToolTip("Altri comandi");
    overflow_->setAutoRaise(true);
    overflow_->setPopupMode(QToolButton::InstantPopup);
    overflow_->setMenu(new QMenu(overflow_));
    overflow_->hide();
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(bar_, 1);
    line->addWidget(overflow_);
    // A group of one-line buttons is lower than the ribbon: its buttons stay
    // centred as those of a taller group are, its caption on the bottom line.
    box->addStretch(1);
    box->addLayout(line);
    box->addStretch(1);
    box->addWidget(caption_);
    bar_->installEventFilter(this);
    if (auto *extension = bar_->findChild<QToolButton *>("qt_toolbar_ext_button"))
        extension->setMaximumSize(0, 0);
    new TqxHoverFade(this, GroupHoverColour);
}

bool TqxRibbonGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != bar_)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ActionChanged:
    case QEvent::ActionAdded:
    case QEvent::ActionRemoved:
        // An item shown or hidden changes what the bar needs: the group's
        // layout is told, or the bar keeps its old width and hides the item.
        bar_->updateGeometry();
        ScheduleOverflow();
        break;
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Show:
        ScheduleOverflow();
        break;
    default:
        break;
    }
    return false;
}

void TqxRibbonGroup::ScheduleOverflow()
{
    if (overflowPending_)
        return;
    overflowPending_ = true;
    QMetaObject::invokeMethod(this, [this] { UpdateOverflow(); }, Qt::QueuedConnection);
}

QList<QAction *> TqxRibbonGroup::OverflowItems() const
{
    QList<QAction *> items;
    const QRect room = bar_->contentsRect();
    for (QAction *link : bar_->actions()) {
        if (!link->isVisible() || link->isSeparator())
            continue;
        QWidget *shown = bar_->widgetForAction(link);
        if (shown && shown->isVisible() && room.contains(shown->geometry()))
            continue;
        if (auto *item = qobject_cast<QAction *>(link->data().value<QObject *>())) {
            if (item->isVisible())
                items << item;
        } else if (const QVariant column = link->property("ribbonColumn"); column.isValid()) {
            for (QObject *o : column.value<QList<QObject *>>())
                if (auto *columnItem = qobject_cast<QAction *>(o); columnItem && columnItem->isVisible())
                    items << columnItem;
        }
    }
    return items;
}

void TqxRibbonGroup::UpdateOverflow()
{
    overflowPending_ = false;
    // Only what the group shows counts: a hidden group has nothing to offer,
    // and one given its whole width shows everything once its "››" goes.
    const bool whole = width() >= WholeWidth();
    const QList<QAction *> items = isVisible() && !whole ? OverflowItems() : QList<QAction *>();
    QMenu *menu = overflow_->menu();
    menu->clear();
    for (QAction *item : items)
        if (!qobject_cast<QWidgetAction *>(item))
            menu->addAction(item);
    overflow_->setVisible(!menu->actions().isEmpty());
}

int TqxRibbonGroup::WholeWidth() const
{
    // The bar's hint counts the items shown and those it had no room for;
    // the group's own hint would count the "››" as well.
    const QMargins m = layout()->contentsMargins();
    return std::max(bar_->sizeHint().width(), caption_->sizeHint().width()) + m.left() + m.right();
}

QSize TqxRibbonGroup::sizeHint() const { return QSize(WholeWidth(), QFrame::sizeHint().height()); }

QString TqxRibbonGroup::Caption() const { return caption_->text(); }
void TqxRibbonGroup::SetCaption(const QString &caption) { caption_->setText(caption); }

QToolButton *TqxRibbonGroup::AddItem(QAction *item, bool large)
{
    auto *button = new QToolButton(bar_);
    button->setObjectName("RibbonButton");
    new TqxHoverFade(button, ButtonHoverColour);
    button->setDefaultAction(item);
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // An item marked "ribbonSplitButton" acts on its own click and offers its
    // menu on the arrow; any other item with a menu opens it at once.
    if (item->menu())
        button->setPopupMode(item->property("ribbonSplitButton").toBool() ? QToolButton::MenuButtonPopup
                                                                          : QToolButton::InstantPopup);
    QAction *link = bar_->addWidget(button);
    link->setData(QVariant::fromValue<QObject *>(item));
    link->setProperty("ribbonLarge", large);
    // The button comes and goes with its item; the tool bar gives the button
    // the link's enabled state, so the link follows the item's.
    link->setVisible(item->isVisible());
    link->setEnabled(item->isEnabled());
    connect(item, &QAction::changed, link, [link, item] {
        link->setVisible(item->isVisible());
        link->setEnabled(item->isEnabled());
    });
    return button;
}

void TqxRibbonGroup::AddSmallColumn(const QList<QAction *> &items)
{
    auto *column = new QWidget(bar_);
    auto *box = new QVBoxLayout(column);
    box->setContentsMargins(2, 0, 2, 0);
    box->setSpacing(0);
    QList<QObject *> kept;
    for (QAction *item : items) {
        kept << item;
        if (auto *widgetItem = qobject_cast<QWidgetAction *>(item)) {
            if (QWidget *control = widgetItem->requestWidget(column))
                box->addWidget(control);
            continue;
        }
        auto *button = new QToolButton(column);
        button->setObjectName("RibbonButton");
        new TqxHoverFade(button, ButtonHoverColour);
        button->setDefaultAction(item);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        box->addWidget(button);
    }
    box->addStretch(1);
    QAction *link = bar_->addWidget(column);
    link->setProperty("ribbonColumn", QVariant::fromValue(kept));
}

void TqxRibbonGroup::AddSeparator() { bar_->addSeparator(); }

QList<QAction *> TqxRibbonGroup::Items() const
{
    QList<QAction *> items;
    for (QAction *link : bar_->actions()) {
        if (auto *item = qobject_cast<QAction *>(link->data().value<QObject *>())) {
            items << item;
        } else if (const QVariant column = link->property("ribbonColumn"); column.isValid()) {
            for (QObject *o : column.value<QList<QObject *>>())
                if (auto *columnItem = qobject_cast<QAction *>(o))
                    items << columnItem;
        } else {
            items << link;
        }
    }
    return items;
}

std::vector<TqxRibbonGroup::Entry> TqxRibbonGroup::Entries() const
{
    std::vector<Entry> entries;
    for (QAction *link : bar_->actions()) {
        Entry entry;
        if (auto *item = qobject_cast<QAction *>(link->data().value<QObject *>())) {
            entry.Item = item;
            entry.Large = link->property("ribbonLarge").toBool();
        } else if (const QVariant column = link->property("ribbonColumn"); column.isValid()) {
            for (QObject *o : column.value<QList<QObject *>>())
                if (auto *item = qobject_cast<QAction *>(o))
                    entry.Column << item;
        } else if (link->isSeparator()) {
            entry.Separator = true;
        } else {
            entry.Item = link;
        }
        entries.push_back(entry);
    }
    return entries;
}

// --- tabs ------------------------------------------------------------------------------

TqxRibbonTab::TqxRibbonTab(const QString &caption, TqxRibbon *ribbon, TqxRibbonContext *context)
    : QWidget(nullptr), ribbon_(ribbon), context_(context), caption_(caption)
{
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(2, 2, 2, 2);
    row_->setSpacing(2);
    row_->addStretch(1);
    ribbon->tabs_.push_back(this);
    ribbon->pages_->addWidget(this);
    ribbon->Changed();
}

TqxRibbonTab::~TqxRibbonTab()
{
    if (ribbon_)
        ribbon_->Removing(this);
}

void TqxRibbonTab::SetCaption(const QString &caption)
{
    caption_ = caption;
    if (ribbon_)
        ribbon_->Changed();
}

void TqxRibbonTab::SetContext(TqxRibbonContext *context)
{
    context_ = context;
    if (ribbon_)
        ribbon_->Changed();
}

void TqxRibbonTab::SetTabVisible(bool value)
{
    if (visible_ == value)
        return;
    visible_ = value;
    if (ribbon_)
        ribbon_->Changed();
}

bool TqxRibbonTab::IsShown() const { return visible_ && (!context_ || context_->Visible()); }

TqxRibbonGroup *TqxRibbonTab::AddGroup(const QString &caption)
{
    auto *group = new TqxRibbonGroup(caption, this);
    AttachGroup(group);
    return group;
}

void TqxRibbonTab::AttachGroup(TqxRibbonGroup *group)
{
    group->setParent(this);
    row_->insertWidget(row_->count() - 1, group);
    groups_.push_back(group);
    group->show();
}

void TqxRibbonTab::DetachGroup(TqxRibbonGroup *group)
{
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end())
        return;
    groups_.erase(it);
    row_->removeWidget(group);
    group->hide();
    group->setParent(nullptr);
}

TqxRibbonGroup *TqxRibbonTab::FindGroup(const QString &caption) const
{
    for (TqxRibbonGroup *g : groups_)
        if (g->Caption() == caption)
            return g;
    return nullptr;
}

int TqxRibbonTab::WholeWidth() const
{
    const QMargins m = row_->contentsMargins();
    int width = m.left() + m.right(), shown = 0;
    for (const TqxRibbonGroup *g : groups_)
        if (!g->isHidden()) {
            width += g->WholeWidth();
            ++shown;
        }
    return width + std::max(shown - 1, 0) * row_->spacing();
}

// --- the ribbon ------------------------------------------------------------------------------

TqxRibbon::TqxRibbon(QWidget *parent) : QFrame(parent)
{
    setObjectName("Ribbon");
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    appButton_ = new QToolButton(this);
    appButton_->setObjectName("ApplicationButton");
    appButton_->setText("FILE");
    appButton_->setMinimumWidth(56);
    tabBar_ = new QTabBar(this);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    quickAccess_ = new QToolBar(this);
    quickAccess_->setIconSize(QSize(16, 16));
    quickAccess_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    top->addWidget(appButton_);
    top->addWidget(tabBar_);
    top->addStretch(1);
    top->addWidget(quickAccess_);
    box->addLayout(top);
    pages_ = new QStackedWidget(this);
    // Room for a large button whose caption takes two lines.
    pages_->setFixedHeight(100);
    box->addWidget(pages_);
    new TqxHoverFade(appButton_, QColor(255, 255, 255, 60));
    new TqxTabHoverFade(tabBar_, ButtonHoverColour);
    connect(appButton_, &QToolButton::clicked, this, &TqxRibbon::ApplicationButtonClicked);
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        if (rebuilding_ || index < 0 || index >= int(shown_.size()))
            return;
        SetActiveTab(shown_[size_t(index)]);
    });
    SetColorSchemeAccent(QColor(0xF0, 0xB4, 0x00));
}

TqxRibbon::~TqxRibbon()
{
    // Tabs placed here by others (merged tabs) must not call back.
    for (TqxRibbonTab *tab : tabs_)
        tab->ribbon_ = nullptr;
    tabs_.clear();
    for (TqxRibbonContext *context : contexts_)
        disconnect(context, nullptr, this, nullptr);
    contexts_.clear();
}

QString TqxRibbon::ApplicationButtonText() const { return appButton_->text(); }
void TqxRibbon::SetApplicationButtonText(const QString &text) { appButton_->setText(text); }

TqxRibbonTab *TqxRibbon::AddTab(const QString &caption, TqxRibbonContext *context)
{
    return new TqxRibbonTab(caption, this, context);
}

TqxRibbonContext *TqxRibbon::AddContext(const QString &caption)
{
    auto *context = new TqxRibbonContext(caption, this);
    contexts_.push_back(context);
    connect(context, &QObject::destroyed, this, [this, context] {
        contexts_.erase(std::remove(contexts_.begin(), contexts_.end(), context), contexts_.end());
        Changed();
    });
    return context;
}

int TqxRibbon::IndexOfTab(const TqxRibbonTab *tab) const
{
    auto it = std::find(tabs_.begin(), tabs_.end(), tab);
    return it == tabs_.end() ? -1 : int(it - tabs_.begin());
}

TqxRibbonTab *TqxRibbon::FindTab(const QString &caption) const
{
    for (TqxRibbonTab *tab : tabs_)
        if (tab->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return tab;
    return nullptr;
}

QStringList TqxRibbon::ShownTabs() const
{
    QStringList out;
    for (TqxRibbonTab *tab : tabs_)
        if (tab->IsShown())
            out << tab->Caption();
    return out;
}

void TqxRibbon::SetActiveTab(TqxRibbonTab *tab)
{
    if (!tab || !tab->IsShown() || IndexOfTab(tab) < 0 || tab == active_)
        return;
    active_ = tab;
    pages_->setCurrentWidget(tab);
    Rebuild();
    tab->Activated();
    emit ActiveTabChanged(tab);
}

void TqxRibbon::EndUpdate()
{
    if (lock_ > 0 && --lock_ == 0)
        Changed();
}

void TqxRibbon::Changed()
{
    if (lock_ == 0)
        Rebuild();
}

void TqxRibbon::Removing(TqxRibbonTab *tab)
{
    tabs_.erase(std::remove(tabs_.begin(), tabs_.end(), tab), tabs_.end());
    pages_->removeWidget(tab);
    if (active_ == tab)
        active_ = nullptr;
    emit TabRemoved(tab);
    Changed();
}

void TqxRibbon::Rebuild()
{
    rebuilding_ = true;
    while (tabBar_->count() > 0)
        tabBar_->removeTab(0);
    shown_.clear();
    for (TqxRibbonTab *tab : tabs_) {
        if (!tab->IsShown())
            continue;
        const int index = tabBar_->addTab(tab->Caption());
        if (tab->Context() && tab->Context()->Color.isValid())
            tabBar_->setTabTextColor(index, tab->Context()->Color);
        shown_.push_back(tab);
    }
    // The active tab must be shown; else the first shown tab takes over.
    TqxRibbonTab *next = active_;
    if (!next || !next->IsShown())
        next = shown_.empty() ? nullptr : shown_.front();
    const bool changed = next != active_;
    active_ = next;
    if (active_) {
        tabBar_->setCurrentIndex(int(std::find(shown_.begin(), shown_.end(), active_) - shown_.begin()));
        pages_->setCurrentWidget(active_);
    }
    pages_->setVisible(showGroups_ && active_);
    rebuilding_ = false;
    if (changed && active_) {
        active_->Activated();
        emit ActiveTabChanged(active_);
    }
}

void TqxRibbon::SetColorSchemeName(const QString &name)
{
    scheme_ = name;
    ApplyStyle();
}

void TqxRibbon::SetColorSchemeAccent(const QColor &accent)
{
    accent_ = accent;
    ApplyStyle();
}

QColor TqxRibbon::FormColor() const
{
    if (scheme_ == "LightGray")
        return QColor(246, 246, 246);
    if (scheme_ == "DarkGray")
        return QColor(229, 229, 229);
    return QColor(255, 255, 255);
}

void TqxRibbon::SetShowTabGroups(bool value)
{
    showGroups_ = value;
    Changed();
}

void TqxRibbon::ApplyStyle()
{
    const QString form = FormColor().name();
    const QString accent = accent_.name();
    setStyleSheet(QString("QFrame#Ribbon { background: %1; border-bottom: 1px solid #d4d4d4; }"
                          // The hover highlight is the fading overlay's.
                          "QToolButton#RibbonButton { border: none; background: transparent; padding: 2px; }"
                          "QToolButton#RibbonButton:pressed, QToolButton#RibbonButton:checked { background: %3; }"
                          // A split button's arrow part, drawn like the button it belongs to.
                          "QToolButton#RibbonButton::menu-button { border: none; background: transparent; width: 14px; }"
                          "QToolButton#ApplicationButton { background: %2; color: white; border: none;"
                          " padding: 4px 10px; font-weight: bold; }"
                          "QTabBar::tab { background: %1; padding: 4px 12px; border: 1px solid transparent; }"
                          "QTabBar::tab:selected { color: %2; border: 1px solid #d4d4d4; border-bottom: none; }"
                          "QLabel#groupCaption { color: #666666; }")
                      .arg(form, accent, PressedColour(accent_).name(QColor::HexArgb)));
}

// --- backstage ------------------------------------------------------------------------------

TqxBackstageView::TqxBackstageView(QWidget *parent) : QWidget(parent)
{
    setObjectName("BackstageView");
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    auto *column = column_ = new QWidget(this);
    column->setObjectName("BackstageColumn");
    column->setAttribute(Qt::WA_StyledBackground);
    column->setFixedWidth(180);
    column->setLayout(left);
    back_ = new QToolButton(column);
    back_->setObjectName("BackstageBack");
    back_->setText(QString::fromUtf8("\u2190"));
    back_->setAutoRaise(true);
    back_->setToolTip("Indietro");
    left->addWidget(back_);
    tabs_ = new QListWidget(column);
    tabs_->setObjectName("BackstageTabs");
    tabs_->setFrameShape(QFrame::NoFrame);
    // The column grows with its captions (Popup): none is cut or scrolled.
    tabs_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(tabs_, 1);
    row->addWidget(column);
    pages_ = new QStackedWidget(this);
    pages_->setObjectName("BackstagePages");
    row->addWidget(pages_, 1);
    hide();
    SetColorSchemeAccent(QColor(0xF0, 0xB4, 0x00));
    connect(back_, &QToolButton::clicked, this, &TqxBackstageView::Hide);
    connect(tabs_, &QListWidget::currentRowChanged, this, [this](int index) {
        if (changing_ || index < 0)
            return;
        bool allow = true;
        emit TabChanging(index, allow);
        if (!allow)
            return;
        if (pageOf_[size_t(index)] >= 0)
            pages_->setCurrentIndex(pageOf_[size_t(index)]);
        emit TabChanged(index);
    });
}

int TqxBackstageView::AddTab(const QString &caption, QWidget *page)
{
    tabs_->addItem(caption);
    pageOf_.push_back(page ? pages_->addWidget(page) : -1);
    return tabs_->count() - 1;
}

int TqxBackstageView::TabCount() const { return tabs_->count(); }
QString TqxBackstageView::TabCaption(int index) const { return tabs_->item(index)->text(); }

int TqxBackstageView::IndexOfTab(const QString &caption) const
{
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->item(i)->text() == caption)
            return i;
    return -1;
}

void TqxBackstageView::SetTabEnabled(int index, bool enabled)
{
    QListWidgetItem *item = tabs_->item(index);
    item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
}

bool TqxBackstageView::TabEnabled(int index) const { return tabs_->item(index)->flags() & Qt::ItemIsEnabled; }
void TqxBackstageView::SetTabVisible(int index, bool visible) { tabs_->item(index)->setHidden(!visible); }
bool TqxBackstageView::TabVisible(int index) const { return !tabs_->item(index)->isHidden(); }
int TqxBackstageView::ActiveTab() const { return tabs_->currentRow(); }

void TqxBackstageView::SetActiveTab(int index)
{
    if (index == tabs_->currentRow()) {
        // Selecting the current tab again still acts (a command tab).
        changing_ = true;
        tabs_->setCurrentRow(-1);
        changing_ = false;
    }
    tabs_->setCurrentRow(index);
}

QWidget *TqxBackstageView::Page(int index) const
{
    const int page = pageOf_.at(size_t(index));
    return page < 0 ? nullptr : pages_->widget(page);
}

void TqxBackstageView::SetColorSchemeAccent(const QColor &accent)
{
    const QString a = accent.name(), dark = accent.darker(125).name(), light = accent.lighter(115).name();
    // Dark text on a light accent, white on a dark one.
    const bool lightAccent = 0.299 * accent.red() + 0.587 * accent.green() + 0.114 * accent.blue() > 170;
    const QString text = lightAccent ? "#202020" : "white", faint = lightAccent ? "rgba(0,0,0,90)" : "rgba(255,255,255,110)";
    setStyleSheet(QString("QWidget#BackstageView { background: white; }"
                          "QWidget#BackstageColumn { background: %1; }"
                          "QToolButton#BackstageBack { color: %4; font-size: 20px; padding: 8px 14px;"
                          " border: none; }"
                          "QToolButton#BackstageBack:hover { background: %3; }"
                          "QListWidget#BackstageTabs { background: %1; color: %4; font-size: 14px;"
                          " outline: none; }"
                          "QListWidget#BackstageTabs::item { padding: 8px 22px; border: none; }"
                          "QListWidget#BackstageTabs::item:selected { background: %2; color: %4; }"
                          "QListWidget#BackstageTabs::item:hover { background: %3; }"
                          "QListWidget#BackstageTabs::item:disabled { color: %5; }"
                          "QStackedWidget#BackstagePages { background: white; }")
                      .arg(a, dark, light, text, faint));
}

void TqxBackstageView::Popup()
{
    if (isVisible())
        return;
    emit Opening();
    tabs_->ensurePolished();
    column_->setFixedWidth(std::max(180, tabs_->sizeHintForColumn(0) + 2 * tabs_->frameWidth()));
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void TqxBackstageView::Hide()
{
    if (!isVisible())
        return;
    hide();
    emit Closed();
}

} // namespace kelvo::framework::ui

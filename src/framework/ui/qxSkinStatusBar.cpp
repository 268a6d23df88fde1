/*
 * Lays out status panels in a row and lets a merger show copies of a child bar's panels inside a
 * host bar. MergeInto passes the child to the merger, whose new item inserts the copies, moves
 * hosted toolbars over to them and remembers each child and host pair. Destroying the item
 * reverses this: toolbars go back, the copies are deleted and the child is shown again if it was
 * showing before. Meanwhile the merger stands in for the host's context menu handler and picks the
 * menu by the panel clicked. QPointers let the bars, panels and toolbars disappear in between.
 */
#include "framework/ui/qxSkinStatusBar.h"

#include "lib/util/Exceptions.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace kelvo::framework::ui {

// --- TqxStatusPanel ---------------------------------------------------------

TqxStatusPanel::TqxStatusPanel(QWidget *parent) : QFrame(parent), label_(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(3, 0, 3, 0);
    layout->setSpacing(0);
    layout->addWidget(label_);
    Apply();
}

int TqxStatusPanel::TextWidth() const
{
    const QMargins margins = layout()->contentsMargins();
    // For example, a label 40 wide with margins of 3 and a frame of 1 gives 40 + 3 + 3 + 2 = 48.
    return label_->sizeHint().width() + margins.left() + margins.right() + 2 * frameWidth();
}

// Each setter stores its value and reapplies the whole state, so they can be called in any order.
void TqxStatusPanel::SetWidth(int width) { width_ = width; Apply(); }
void TqxStatusPanel::SetFixed(bool fixed) { fixed_ = fixed; Apply(); }
void TqxStatusPanel::SetMinWidth(int value) { minWidth_ = value; Apply(); }
void TqxStatusPanel::SetPanelVisible(bool value) { visible_ = value; Apply(); }
void TqxStatusPanel::SetBevel(TqxPanelBevel bevel) { bevel_ = bevel; Apply(); }

void TqxStatusPanel::SetToolbar(QWidget *toolbar)
{
    if (toolbar_ == toolbar)
        return;
    // Another panel may have taken the toolbar since, as a merge does; then it is no longer this
    // panel's to remove or hide. A toolbar removed here stays a hidden child of the panel, and
    // would be deleted with it, until another panel takes it.
    if (toolbar_ && toolbar_->parentWidget() == this) {
        layout()->removeWidget(toolbar_);
        toolbar_->hide();
    }
    toolbar_ = toolbar;
    if (toolbar_) {
        toolbar_->setParent(this);
        layout()->addWidget(toolbar_);
        // setParent hides a widget, so it has to be shown again.
        toolbar_->show();
    }
    label_->setVisible(!toolbar_);
    Apply();
}

void TqxStatusPanel::AssignFrom(const TqxStatusPanel &other)
{
    // The fields are set directly so that the frame and sizes are worked out once, at the end.
    SetText(other.Text());
    width_ = other.width_;
    fixed_ = other.fixed_;
    minWidth_ = other.minWidth_;
    visible_ = other.visible_;
    bevel_ = other.bevel_;
    Apply();
}

void TqxStatusPanel::Apply()
{
    switch (bevel_) {
    case TqxPanelBevel::None: setFrameStyle(QFrame::NoFrame); break;
    case TqxPanelBevel::Lowered: setFrameStyle(QFrame::Panel | QFrame::Sunken); break;
    case TqxPanelBevel::Raised: setFrameStyle(QFrame::Panel | QFrame::Raised); break;
    }
    // A fixed toolbar panel is as wide as its toolbar plus 2 pixels.
    int width = width_;
    // Only the applied width changes; width_ keeps the set value for when the toolbar leaves.
    if (toolbar_ && fixed_)
        width = toolbar_->sizeHint().width() + 2;
    if (fixed_) {
        setFixedWidth(width);
    } else {
        // Also lifts the equal minimum and maximum left by an earlier setFixedWidth. The resize is
        // just a starting width, which the bar's layout may change.
        setMinimumWidth(std::max(minWidth_, 0));
        setMaximumWidth(QWIDGETSIZE_MAX);
        resize(width, height());
    }
    // Without a parent, setVisible(true) would open the panel as a window of its own.
    if (parentWidget())
        setVisible(visible_);
}

// --- TqxCustomSkinStatusBar ---------------------------------------------------

TqxCustomSkinStatusBar::TqxCustomSkinStatusBar(QWidget *parent) : QWidget(parent), layout_(new QHBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
    setFixedHeight(21);
}

TqxCustomSkinStatusBar::~TqxCustomSkinStatusBar()
{
    // A merger that outlives this bar must find no panels left to remove:
    // they go with the bar.
    panels_.clear();
}

// Gives -1 for a panel that is not in this bar, which the merger item relies on when it removes
// its copies.
int TqxCustomSkinStatusBar::IndexOfPanel(const TqxStatusPanel *panel) const
{
    auto it = std::find(panels_.begin(), panels_.end(), panel);
    return it == panels_.end() ? -1 : int(it - panels_.begin());
}

TqxStatusPanel *TqxCustomSkinStatusBar::InsertPanel(int index)
{
    auto *panel = new TqxStatusPanel(this);
    if (index < 0 || index >= PanelCount())
        panels_.push_back(panel);
    else
        panels_.insert(panels_.begin() + index, panel);
    // Rebuilt in full, since both the stretch of the last panel and the closing spacer depend on
    // the order.
    Relayout();
    return panel;
}

TqxStatusPanel *TqxCustomSkinStatusBar::AddPanel(const QString &text, int width)
{
    TqxStatusPanel *panel = InsertPanel(-1);
    panel->SetText(text);
    panel->SetWidth(width);
    return panel;
}

void TqxCustomSkinStatusBar::DeletePanel(int index)
{
    // at() throws on a bad index before anything is changed. The delete further down takes the
    // panel's child widgets along, so a hosted toolbar that must survive has to be moved out
    // first.
    TqxStatusPanel *panel = panels_.at(size_t(index));
    panels_.erase(panels_.begin() + index);
    layout_->removeWidget(panel);
    delete panel;
}

// Takes bar coordinates; gaps between panels and hidden panels give nullptr.
TqxStatusPanel *TqxCustomSkinStatusBar::PanelAt(const QPoint &local) const
{
    for (TqxStatusPanel *panel : panels_)
        if (panel->isVisible() && panel->geometry().contains(local))
            return panel;
    return nullptr;
}

void TqxCustomSkinStatusBar::Relayout()
{
    while (layout_->count() > 0)
        delete layout_->takeAt(0);  // the item, not its panel
    // Three panels that are not fixed get the stretches 0, 0 and 1; if the last is fixed, all get
    // 0.
    for (size_t i = 0; i < panels_.size(); ++i)
        // The last panel takes what is left.
        layout_->addWidget(panels_[i], i + 1 == panels_.size() && !panels_[i]->Fixed() ? 1 : 0);
    // Fixed panels stay packed from the left edge (a panel fixed after this
    // layout still is: the spacer takes the room a growing panel leaves).
    layout_->addStretch(0);
}

void TqxCustomSkinStatusBar::MergeInto(TqxStatusBarMerger &merger)
{
    if (!CanMerge)
        return;
    // Must come before hide(): Merge records whether the child was showing, and a bar hidden
    // earlier would not be shown again afterwards.
    merger.AddItem(this);
    hide();
}

void TqxCustomSkinStatusBar::contextMenuEvent(QContextMenuEvent *event)
{
    bool handled = false;
    // The handler runs before PopupMenu is read because it may replace the menu, as the merger's
    // ContextPopup does.
    if (OnContextPopup)
        OnContextPopup(PanelAt(event->pos()), event->globalPos(), handled);
    if (!handled && PopupMenu)
        PopupMenu->popup(event->globalPos());
    event->accept();
}

// --- TqxStatusBarMergerItem -----------------------------------------------------

void TqxStatusBarMergerItem::Merge(TqxCustomSkinStatusBar *child, int index)
{
    child_ = child;
    // isHidden() tells whether the bar itself was hidden, so a bar in a window not yet shown still
    // counts as visible.
    childWasVisible_ = !child->isHidden();
    host_->setUpdatesEnabled(false);
    if (spacerWidth_ > 0) {
        spacer_ = host_->InsertPanel(index);
        spacer_->SetBevel(TqxPanelBevel::None);
        spacer_->SetWidth(spacerWidth_);
        spacer_->SetFixed(true);
        // The spacer took the given place, so the copies start one further on. With -1 it was
        // appended and the copies are appended after it.
        if (index >= 0)
            ++index;
    }
    // From last to first, each inserted at the same place, so the copies
    // keep the child's order.
    for (int i = child->PanelCount() - 1; i >= 0; --i) {
        TqxStatusPanel *source = child->Panel(i);
        TqxStatusPanel *copy = host_->InsertPanel(index);
        // When appending, the first copy fixes the place for the rest. In a host of 3 panels,
        // child panels A and B go in as B at 3, then A at 3, which leaves A, B.
        if (index < 0)
            index = host_->IndexOfPanel(copy);
        copy->AssignFrom(*source);
        if (source->IsToolbarPanel()) {
            QWidget *toolbar = source->Toolbar();
            // This takes the toolbar out of the source panel, whose own pointer still names it;
            // the destructor allows for that.
            copy->SetToolbar(toolbar);
        }
        map_.emplace_back(source, copy);
    }
    host_->setUpdatesEnabled(true);
}

TqxStatusBarMergerItem::~TqxStatusBarMergerItem()
{
    if (host_) {
        std::vector<int> positions;
        for (auto &[source, copy] : map_) {
            if (copy && copy->Toolbar() && source) {
                // The toolbar goes home before its host panel is freed.
                QWidget *toolbar = copy->Toolbar();
                copy->SetToolbar(nullptr);
                // The source still points to this toolbar, and SetToolbar returns at once for the
                // same widget. Clearing it first makes the next call really take the toolbar back.
                source->SetToolbar(nullptr);
                source->SetToolbar(toolbar);
            }
            if (copy)
                positions.push_back(host_->IndexOfPanel(copy));
        }
        if (spacer_)
            positions.push_back(host_->IndexOfPanel(spacer_));
        // Deleted from the highest position down, so no deletion shifts one still to come: 2, 1, 3
        // is handled as 3, 2, 1.
        std::sort(positions.rbegin(), positions.rend());
        for (int p : positions)
            if (p >= 0)
                host_->DeletePanel(p);
    }
    if (child_ && childWasVisible_)
        child_->show();
}

TqxStatusPanel *TqxStatusBarMergerItem::HostPanelOf(const TqxStatusPanel *childPanel) const
{
    for (const auto &[source, copy] : map_)
        if (source == childPanel)
            return copy;
    return nullptr;
}

bool TqxStatusBarMergerItem::Holds(const TqxStatusPanel *hostPanel) const
{
    // The spacer is not in the map, so a click on it belongs to no item.
    return std::any_of(map_.begin(), map_.end(), [&](const auto &pair) { return pair.second == hostPanel; });
}

void TqxStatusBarMergerItem::CollectHostPanels(std::vector<TqxStatusPanel *> &list) const
{
    // The map was filled from the last child panel to the first.
    for (auto it = map_.rbegin(); it != map_.rend(); ++it)
        if (it->second)
            list.push_back(it->second);
    // The spacer comes last in the list although it stands before the copies in the bar.
    if (spacer_)
        list.push_back(spacer_);
}

// --- TqxStatusBarMerger -----------------------------------------------------------

TqxStatusBarMerger::TqxStatusBarMerger(TqxCustomSkinStatusBar *host, int index, int spacerWidth)
    : host_(host), spacerWidth_(spacerWidth)
{
    Assert(host != nullptr, "qxSkinStatusBar", "StatusBar <> nil");
    // In a host of 3 panels, 2 stays 2, while 3 becomes -1 and appends.
    index_ = index < host->PanelCount() ? index : -1;
    previousMenu_ = host->PopupMenu;
    previousHandler_ = host->OnContextPopup;
    // The handler captures this, so the destructor has to put the earlier one back. Mergers
    // stacked on one host must therefore be destroyed in the reverse order of their creation.
    host->OnContextPopup = [this](TqxStatusPanel *panel, const QPoint &screen, bool &handled) {
        ContextPopup(panel, screen, handled);
    };
}

TqxStatusBarMerger::~TqxStatusBarMerger()
{
    if (host_) {
        host_->PopupMenu = previousMenu_;
        host_->OnContextPopup = previousHandler_;
    }
    items_.clear();
}

TqxStatusBarMergerItem &TqxStatusBarMerger::AddItem(TqxCustomSkinStatusBar *child)
{
    // Only the first item gets the spacer. Items are held by pointer, so the returned reference
    // stays valid while the list grows.
    items_.push_back(std::make_unique<TqxStatusBarMergerItem>(host_, items_.empty() ? spacerWidth_ : 0));
    items_.back()->Merge(child, index_);
    // One step, whatever was inserted: a later bar lands right after the
    // spacer, before the panels of earlier ones.
    if (index_ != -1)
        ++index_;
    return *items_.back();
}

TqxStatusPanel *TqxStatusBarMerger::HostPanelOf(const TqxStatusPanel *childPanel) const
{
    for (const auto &item : items_)
        if (TqxStatusPanel *panel = item->HostPanelOf(childPanel))
            return panel;
    return nullptr;
}

void TqxStatusBarMerger::CollectHostPanels(std::vector<TqxStatusPanel *> *list) const
{
    Assert(list != nullptr, "qxSkinStatusBar", "List <> nil");
    // Appends to the list in the order the bars were added, which need not be their order on
    // screen.
    for (const auto &item : items_)
        item->CollectHostPanels(*list);
}

// Chooses the menu but does not open it: the host's contextMenuEvent does that afterwards, unless
// handled was set.
void TqxStatusBarMerger::ContextPopup(TqxStatusPanel *panel, const QPoint &screen, bool &handled)
{
    if (panel) {
        host_->PopupMenu = nullptr;
        for (const auto &item : items_) {
            if (!item->Holds(panel) || !item->PopupMenu)
                continue;
            bool allow = true;
            if (item->OnCanPopup)
                item->OnCanPopup(panel, screen, allow);
            if (allow) {
                host_->PopupMenu = item->PopupMenu;
                // Leaves handled alone so that the host opens the item's menu; the earlier handler
                // is not asked.
                return;
            }
        }
    }
    // Reached for a click beside the panels, on a panel of the host's own, or when OnCanPopup
    // refused. The host then behaves as it did before the merger, and the earlier handler can
    // still set handled to suppress the menu.
    host_->PopupMenu = previousMenu_;
    if (previousHandler_)
        previousHandler_(panel, screen, handled);
}

} // namespace kelvo::framework::ui

#pragma once
// The program's ribbon: an application button, a row of tabs (some belonging
// to contexts that come and go), each tab a row of groups of tool buttons,
// and a quick-access toolbar. Commands are bar items (actions) that any
// number of groups may show. The backstage view is the page that the
// application button opens over the window.

#include <QAction>
#include <QMenu>
#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QStackedWidget;
class QTabBar;
class QToolBar;
class QToolButton;
class QHBoxLayout;

namespace kelvo::framework::ui {

class TqxRibbon;
class TqxRibbonTab;

// A command. Its click handler can be rebound; each binding gets a new token
// so that whoever bound it can tell whether it is still theirs.
class TqxBarItem : public QAction {
    Q_OBJECT
public:
    explicit TqxBarItem(const QString &caption, QObject *parent = nullptr);
    // Binds the handler and answers its token (0 clears: no handler).
    quint64 SetOnClick(std::function<void()> handler);
    void ClearOnClick() { SetOnClick({}); }
    quint64 ClickToken() const { return token_; }
    bool HasOnClick() const { return bool(onClick_); }
    // What a click does (also when triggered).
    void Click();

private:
    std::function<void()> onClick_;
    quint64 token_ = 0;
};

class TqxRibbonContext : public QObject {
    Q_OBJECT
public:
    TqxRibbonContext(const QString &caption, TqxRibbon *ribbon);
    QString Caption;
    QColor Color;
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TqxRibbon *Ribbon() const { return ribbon_; }

private:
    TqxRibbon *ribbon_;
    bool visible_ = false;
};

// A group: its toolbar of item links and its caption below.
class TqxRibbonGroup : public QFrame {
    Q_OBJECT
public:
    TqxRibbonGroup(const QString &caption, TqxRibbonTab *tab);
    QString Caption() const;
    void SetCaption(const QString &caption);
    QToolBar *Bar() const { return bar_; }
    // Adds a link to the item (a large button when large).
    QToolButton *AddItem(QAction *item, bool large = true);
    // Adds a column of small buttons, stacked the way the ribbon stacks its
    // small items; a QWidgetAction in it shows its own control.
    void AddSmallColumn(const QList<QAction *> &items);
    void AddSeparator();
    // Every item, those of the columns included.
    QList<QAction *> Items() const;
    // What the group holds, in order, as another group can rebuild it.
    struct Entry {
        QAction *Item = nullptr;  // a single item, or nullptr
        bool Large = true;
        QList<QAction *> Column;  // a column of small items
        bool Separator = false;
    };
    std::vector<Entry> Entries() const;
    int Tag = 0;
    QIcon Glyph;
    // The "››" of a group narrower than its items: its menu offers the items
    // whose buttons do not fit.
    QToolButton *OverflowButton() const { return overflow_; }
    // The items the narrow group cannot show, in order (empty when all fit).
    QList<QAction *> OverflowItems() const;
    // The width at which the group shows every item it holds, each with its
    // caption whole, and its own caption.
    int WholeWidth() const;
    // As wide as WholeWidth: the "››" shows only when the group gets less.
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ScheduleOverflow();
    void UpdateOverflow();
    QToolBar *bar_;
    QLabel *caption_;
    QToolButton *overflow_;
    bool overflowPending_ = false;
};

class TqxRibbonTab : public QWidget {
    Q_OBJECT
    friend class TqxRibbon;

public:
    // Placed in the ribbon at the end (its tab appears when visible and its
    // context, if any, is visible).
    TqxRibbonTab(const QString &caption, TqxRibbon *ribbon, TqxRibbonContext *context = nullptr);
    ~TqxRibbonTab() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString &caption);
    TqxRibbonContext *Context() const { return context_; }
    void SetContext(TqxRibbonContext *context);
    bool TabVisible() const { return visible_; }
    void SetTabVisible(bool value);
    // Shown in the tab row right now.
    bool IsShown() const;
    QString KeyTip;
    int Tag = 0;
    TqxRibbon *Ribbon() const { return ribbon_; }

    TqxRibbonGroup *AddGroup(const QString &caption);
    // Takes a group of another tab (or a free one) into this tab.
    void AttachGroup(TqxRibbonGroup *group);
    void DetachGroup(TqxRibbonGroup *group);
    const std::vector<TqxRibbonGroup *> &Groups() const { return groups_; }
    TqxRibbonGroup *FindGroup(const QString &caption) const;
    // The width at which every group not hidden is whole (WholeWidth).
    int WholeWidth() const;

    // The ribbon made this tab active.
    virtual void Activated() {}

private:
    QPointer<TqxRibbon> ribbon_;
    QPointer<TqxRibbonContext> context_;
    QString caption_;
    bool visible_ = true;
    QHBoxLayout *row_;
    std::vector<TqxRibbonGroup *> groups_;
};

class TqxRibbon : public QFrame {
    Q_OBJECT
public:
    explicit TqxRibbon(QWidget *parent = nullptr);
    ~TqxRibbon() override;

    QString ApplicationButtonText() const;
    void SetApplicationButtonText(const QString &text);
    QToolButton *ApplicationButton() const { return appButton_; }
    QToolBar *QuickAccessToolbar() const { return quickAccess_; }

    TqxRibbonTab *AddTab(const QString &caption, TqxRibbonContext *context = nullptr);
    TqxRibbonContext *AddContext(const QString &caption);
    int TabCount() const { return int(tabs_.size()); }
    TqxRibbonTab *Tab(int index) const { return tabs_.at(size_t(index)); }
    int IndexOfTab(const TqxRibbonTab *tab) const;
    const std::vector<TqxRibbonContext *> &Contexts() const { return contexts_; }
    TqxRibbonTab *FindTab(const QString &caption) const;
    // The tab captions shown in the row, in order.
    QStringList ShownTabs() const;

    TqxRibbonTab *ActiveTab() const { return active_; }
    // Only a shown tab can become active.
    void SetActiveTab(TqxRibbonTab *tab);

    // Changes made under a lock are laid out once at the end.
    void BeginUpdate() { ++lock_; }
    void EndUpdate();

    QString ColorSchemeName() const { return scheme_; }
    void SetColorSchemeName(const QString &name);
    QColor ColorSchemeAccent() const { return accent_; }
    void SetColorSchemeAccent(const QColor &accent);
    // The window colour of the scheme: white, (246,246,246), (229,229,229).
    QColor FormColor() const;
    bool ShowTabGroups() const { return showGroups_; }
    void SetShowTabGroups(bool value);

    // Re-lays out the tab row (after visibility changes).
    void Changed();

signals:
    void ApplicationButtonClicked();
    void ActiveTabChanged(kelvo::framework::ui::TqxRibbonTab *tab);
    void TabRemoved(kelvo::framework::ui::TqxRibbonTab *tab);

private:
    friend class TqxRibbonTab;
    friend class TqxRibbonContext;
    void Removing(TqxRibbonTab *tab);
    void Rebuild();
    void ApplyStyle();

    QToolButton *appButton_;
    QTabBar *tabBar_;
    QToolBar *quickAccess_;
    QStackedWidget *pages_;
    std::vector<TqxRibbonTab *> tabs_;
    std::vector<TqxRibbonContext *> contexts_;
    std::vector<TqxRibbonTab *> shown_;  // by tab-bar index
    TqxRibbonTab *active_ = nullptr;
    int lock_ = 0;
    bool rebuilding_ = false;
    QString scheme_ = "White";
    QColor accent_;
    bool showGroups_ = true;
};

// The backstage: a column of tabs and commands on the left, the page of the
// selected tab on the right, covering the window below the title.
class TqxBackstageView : public QWidget {
    Q_OBJECT
public:
    explicit TqxBackstageView(QWidget *parent = nullptr);

    // A tab with its page (taken over); a tab without page is a command: it
    // only reports the change.
    int AddTab(const QString &caption, QWidget *page = nullptr);
    int TabCount() const;
    QString TabCaption(int index) const;
    int IndexOfTab(const QString &caption) const;
    void SetTabEnabled(int index, bool enabled);
    bool TabEnabled(int index) const;
    void SetTabVisible(int index, bool visible);
    bool TabVisible(int index) const;
    int ActiveTab() const;
    // Selects the tab (a command tab only reports it).
    void SetActiveTab(int index);
    QWidget *Page(int index) const;

    void Popup();
    void Hide();
    bool IsShown() const { return isVisible(); }
    // The column of tabs in the accent colour, the pages in white.
    void SetColorSchemeAccent(const QColor &accent);

signals:
    void TabChanging(int index, bool &allow);
    void TabChanged(int index);
    void Closed();
    void Opening();

private:
    QWidget *column_;
    QListWidget *tabs_;
    QStackedWidget *pages_;
    QToolButton *back_;
    std::vector<int> pageOf_;  // tab -> page index, -1 for a command
    bool changing_ = false;
};

} // namespace kelvo::framework::ui

#pragma once
// The program's status bars: panels in a row, each a text or a hosted
// toolbar, and the merger that copies a child window's panels into the main
// window's bar while the child is shown.

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QHBoxLayout;

namespace kelvo::framework::ui {

class TqxStatusBarMerger;

enum class TqxPanelBevel { None, Lowered, Raised };

class TqxStatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit TqxStatusPanel(QWidget *parent = nullptr);

    QString Text() const { return label_->text(); }
    void SetText(const QString &text) { label_->setText(text); }
    // The width that shows the whole text: the text, the margins and the frame.
    int TextWidth() const;
    int Width() const { return width_; }
    void SetWidth(int width);
    bool Fixed() const { return fixed_; }
    void SetFixed(bool fixed);
    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value);
    bool PanelVisible() const { return visible_; }
    void SetPanelVisible(bool value);
    TqxPanelBevel Bevel() const { return bevel_; }
    void SetBevel(TqxPanelBevel bevel);
    // A toolbar panel hosts the widget (not owned: it goes back to whoever
    // hosted it before); nullptr makes it a text panel again.
    QWidget *Toolbar() const { return toolbar_; }
    void SetToolbar(QWidget *toolbar);
    bool IsToolbarPanel() const { return toolbar_ != nullptr; }
    // Everything but the toolbar.
    void AssignFrom(const TqxStatusPanel &other);

private:
    void Apply();

    QLabel *label_;
    QPointer<QWidget> toolbar_;
    int width_ = 50;
    bool fixed_ = false;
    int minWidth_ = 20;
    bool visible_ = true;
    TqxPanelBevel bevel_ = TqxPanelBevel::Lowered;
};

class TqxCustomSkinStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TqxCustomSkinStatusBar(QWidget *parent = nullptr);
    ~TqxCustomSkinStatusBar() override;

    bool CanMerge = true;
    // The host's context menu (not owned) and the handler asked before it.
    QPointer<QMenu> PopupMenu;
    std::function<void(TqxStatusPanel *panel, const QPoint &screen, bool &handled)> OnContextPopup;

    int PanelCount() const { return int(panels_.size()); }
    TqxStatusPanel *Panel(int index) const { return panels_.at(size_t(index)); }
    int IndexOfPanel(const TqxStatusPanel *panel) const;
    // At index (-1 or past the end: appended).
    TqxStatusPanel *InsertPanel(int index = -1);
    TqxStatusPanel *AddPanel(const QString &text = QString(), int width = 50);
    void DeletePanel(int index);
    TqxStatusPanel *PanelAt(const QPoint &local) const;

    // When CanMerge: the merger copies the panels and this bar hides.
    void MergeInto(TqxStatusBarMerger &merger);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Relayout();

    QHBoxLayout *layout_;
    std::vector<TqxStatusPanel *> panels_;
};

class TqxSkinStatusBar : public TqxCustomSkinStatusBar {
    Q_OBJECT
public:
    using TqxCustomSkinStatusBar::TqxCustomSkinStatusBar;
};

class TqxStatusBarMergerItem {
public:
    TqxStatusBarMergerItem(TqxCustomSkinStatusBar *host, int spacerWidth) : host_(host), spacerWidth_(spacerWidth) {}
    // Removes its panels from the host and gives hosted toolbars back.
    ~TqxStatusBarMergerItem();
    TqxStatusBarMergerItem(const TqxStatusBarMergerItem &) = delete;
    TqxStatusBarMergerItem &operator=(const TqxStatusBarMergerItem &) = delete;

    void Merge(TqxCustomSkinStatusBar *child, int index);
    TqxStatusPanel *HostPanelOf(const TqxStatusPanel *childPanel) const;
    bool Holds(const TqxStatusPanel *hostPanel) const;
    void CollectHostPanels(std::vector<TqxStatusPanel *> &list) const;

    QPointer<QMenu> PopupMenu;
    std::function<void(TqxStatusPanel *panel, const QPoint &screen, bool &allow)> OnCanPopup;

private:
    QPointer<TqxCustomSkinStatusBar> host_;
    QPointer<TqxCustomSkinStatusBar> child_;
    bool childWasVisible_ = false;
    int spacerWidth_;
    QPointer<TqxStatusPanel> spacer_;
    std::vector<std::pair<QPointer<TqxStatusPanel>, QPointer<TqxStatusPanel>>> map_;  // child, host
};

class TqxStatusBarMerger {
public:
    // The host is required; an index not below the host's panel count
    // appends.
    TqxStatusBarMerger(TqxCustomSkinStatusBar *host, int index, int spacerWidth);
    ~TqxStatusBarMerger();
    TqxStatusBarMerger(const TqxStatusBarMerger &) = delete;
    TqxStatusBarMerger &operator=(const TqxStatusBarMerger &) = delete;

    TqxStatusBarMergerItem &AddItem(TqxCustomSkinStatusBar *child);
    TqxStatusPanel *HostPanelOf(const TqxStatusPanel *childPanel) const;
    void CollectHostPanels(std::vector<TqxStatusPanel *> *list) const;
    int Index() const { return index_; }
    const std::vector<std::unique_ptr<TqxStatusBarMergerItem>> &Items() const { return items_; }

private:
    void ContextPopup(TqxStatusPanel *panel, const QPoint &screen, bool &handled);

    QPointer<TqxCustomSkinStatusBar> host_;
    int index_;
    int spacerWidth_;
    std::vector<std::unique_ptr<TqxStatusBarMergerItem>> items_;
    QPointer<QMenu> previousMenu_;
    std::function<void(TqxStatusPanel *, const QPoint &, bool &)> previousHandler_;
};

} // namespace kelvo::framework::ui

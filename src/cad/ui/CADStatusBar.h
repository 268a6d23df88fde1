#pragma once
// The status bar of a window showing a CAD document: the mouse position in the
// document's coordinates, toggles for snap, grid, object snap and ortho, the zoom
// commands and pan, a right-click menu per item and the settings dialog.

#include "cad/CADDocument.h"
#include "cad/ui/CADSetupTypes.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QToolBar;

namespace kelvo::framework::ui {
class TqxSkinStatusBar;
class TqxStatusBarMerger;
} // namespace kelvo::framework::ui

namespace kelvo::cad {

enum TCADStatusBarItemType {
    itMousePos, itSnap, itGrid, itOSnap, itOrtho, itZoomIn, itZoomOut, itZoomWin, itZoomAll, itZoomExt, itZoomPrev, itPan
};
using TCADStatusBarItemsType = uint16_t;
constexpr TCADStatusBarItemsType ItemBit(TCADStatusBarItemType t) { return static_cast<TCADStatusBarItemsType>(1u << t); }
constexpr TCADStatusBarItemsType AllStatusBarItems = 0x0FFF;
enum TCADCoordinateType { ctOff, ctRelative, ctAbsolute };

class TCADStatusBar : public QWidget, public ICADComponent {
public:
    explicit TCADStatusBar(QWidget *parent = nullptr);
    ~TCADStatusBar() override;

    TCADDocument *Document() const { return FDocument; }
    void SetDocument(TCADDocument *document);
    TCADStatusBarItemsType VisibleItems() const { return FVisibleItems; }
    void SetVisibleItems(TCADStatusBarItemsType items);
    TCADCoordinateType CoordinateType() const { return FCoordinateType; }
    void SetCoordinateType(TCADCoordinateType type);
    bool UseOnlyActiveCanvas() const { return FUseOnlyActiveCanvas; }
    void SetUseOnlyActiveCanvas(bool value);

    void Notify(TCADDocument *sender, int flags) override;
    void DocumentFreed(TCADDocumentBase *document) override;
    // A click on item t, as the toolbar's buttons do.
    void ClickItem(int item);
    // Prepares the right-click menu for item t; answers whether any entry is visible.
    bool PrepareMenu(int item);
    QMenu *Menu() const { return FMenu; }
    QAction *MenuAction(int index) const { return FMenuActions[size_t(index)]; }
    QAction *ItemAction(int item) const { return FItems[size_t(item)]; }
    QToolBar *Toolbar() const { return FToolbar; }
    framework::ui::TqxSkinStatusBar *InnerBar() const { return FInner; }
    QString PositionText() const;
    void OpenSettings(int page);
    // Merges the bar into a host bar through the framework's merger, and hides itself.
    void MergeInto(framework::ui::TqxStatusBarMerger &merger);

    std::function<void(TCADStatusBar *, int page, TCADShowElements &elements, TCADSetupFormRunner &runner,
                       QString &labelUM)>
        OnGetSetupFormClass;
    std::function<void(TCADStatusBar *, TCADStatusBarItemsType)> OnAfterSetParams;
    std::function<void(const TVector3 &, bool rotation, bool relative, bool onlyActive, QString &text, bool &done)>
        OnGetMousePosText;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void Build();
    void ApplyToggle(int item, bool on);
    void RefreshChecks();
    void RefreshText();
    void RefreshHint();
    void ApplyVisibility();

    TCADDocument *FDocument = nullptr;
    TCADStatusBarItemsType FVisibleItems = AllStatusBarItems;
    TCADCoordinateType FCoordinateType = ctAbsolute;
    bool FUseOnlyActiveCanvas = false;
    bool FDestroying = false;
    framework::ui::TqxSkinStatusBar *FInner = nullptr;
    QToolBar *FToolbar = nullptr;
    QLabel *FCoord = nullptr;
    std::array<QAction *, 12> FItems{};
    QMenu *FMenu = nullptr;
    std::array<QAction *, 5> FMenuActions{};
    int FClickedItem = -1;
    QString FLastText;
};

} // namespace kelvo::cad

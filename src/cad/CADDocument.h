#pragma once
// The CAD document: a tree of shapes under a root page, the layers, the
// selection, update brackets with deferred notifications, editing settings,
// copy and paste of shapes as XML text, keyboard handling and shape hints.

#include "cad/CADLayers.h"
#include "cad/CADTypes.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::cad {

class TCADDevice;
class TCADShape;
class TCADPage;
class TCADHandlePainter;
class TXmlReader;
class TXmlWriter;
class TCADDocument;
class TCADDocumentBase;
class TOSnapPointList;

// The best object-snap candidate by kind, control flag, shape level and depth.
TOSnapInfo ChooseBestOSnap(const TCADDevice &device, const TOSnapPointList &list);

// A component that shows document state (the status bar).
class ICADComponent {
public:
    virtual ~ICADComponent() = default;
    virtual void Notify(TCADDocument *sender, int code) = 0;
    // The document is being freed: forget it (it notifies nothing more).
    virtual void DocumentFreed(TCADDocumentBase *) {}
};

class TCADDocumentBase {
public:
    TCADDocumentBase() = default;
    virtual ~TCADDocumentBase();
    TCADDocumentBase(const TCADDocumentBase &) = delete;
    TCADDocumentBase &operator=(const TCADDocumentBase &) = delete;

    virtual void AddDevice(TCADDevice *device);
    virtual void RemoveDevice(TCADDevice *device);
    virtual void SetActiveDevice(TCADDevice *device);
    TCADDevice *ActiveDevice() const { return FActiveDevice; }
    void InvalidateDevices(TCADDevice *device = nullptr);
    // Shapes, layers or the selection changed: every device's picture of the scene is out of date
    // (a repaint is asked for separately, as before).
    void SceneChanged();
    void BeginDevicesUpdate();
    void EndDevicesUpdate();
    void NotifyListeners(int code);
    void AddListener(ICADComponent *listener);
    void RemoveListener(ICADComponent *listener);
    TCADDevice *GetDevice(int index) const;
    int GetDeviceCount() const { return static_cast<int>(FDevices.size()); }

    std::function<void(TCADDocumentBase *, TCADDevice *, TCADDevice *)> OnChangeActiveCanvas;

protected:
    std::vector<TCADDevice *> FDevices;
    TCADDevice *FActiveDevice = nullptr;
    std::vector<ICADComponent *> FListeners;
    bool FDestroying = false;
};

class TUserBox {
public:
    explicit TUserBox(TCADDocument *document);
    TCADPlane Plane;
    bool Active = false;
    TVector3 DrawnOffset, Offset, BasePoint;
    TPoint PressPoint, CurrentPoint, LastDragPoint;
    TBox GetRect() const;
    TBox GetDrawnRect() const;
    bool HasArea(bool strict) const;
    bool IsMoved() const { return !VectorEqual(Offset, DrawnOffset); }
    TRect GetScreenRect(const TCADDevice &device) const;
    void Reset();

private:
    TCADDocument *FDocument;
};

struct TShapeSelection {
    TCADHitTestInfo HitInfo = htNone;
    TCADShape *Shape = nullptr;
};

class TShapeSelections {
public:
    std::vector<TShapeSelection> Items;
    int Current = 0;
    TPoint LastPoint;
    void AddHit(TCADShape *shape, TCADHitTestInfo hit) { Items.push_back({hit, shape}); }
    void Clear()
    {
        Items.clear();
        Current = 0;
    }
    void RemoveShape(TCADShape *shape);
    bool GetCurrent(TCADHitTestInfo &hit, TCADShape *&shape) const;
    void Next()
    {
        if (!Items.empty())
            Current = (Current + 1) % static_cast<int>(Items.size());
    }
};

class TCADOSnapParams {
public:
    int RectSize() const { return FRectSize; }
    int Tollerance() const { return FTollerance; }
    TColor Color() const { return FColor; }
    TColor ControlColor() const { return FControlColor; }
    bool Enabled() const { return FEnabled; }
    TOSnapHitTests AllowOSnap() const { return FAllow; }
    void SetRectSize(int v);
    void SetTollerance(int v);
    void SetColor(TColor v);
    void SetControlColor(TColor v);
    void SetEnabled(bool v);
    void SetAllowOSnap(TOSnapHitTests v);
    void Assign(const TCADOSnapParams &source);
    // "OSnap" section; "Allow" bit k-1 is kind k.
    void LoadFromXml(TXmlReader *reader);
    void SaveToXml(TXmlWriter *writer) const;
    std::function<void()> OnChange;

private:
    void Changed()
    {
        if (OnChange)
            OnChange();
    }
    int FRectSize = 5, FTollerance = 12;
    TColor FColor = 0x808000, FControlColor = 0x0000FF;
    bool FEnabled = true;
    TOSnapHitTests FAllow = AllOSnapKinds;
};

class TCADDocument : public TCADDocumentBase {
public:
    TCADDocument();
    ~TCADDocument() override;

    // --- settings
    TCADHandlePainterType HandlePainter = hpStippleHandle;
    bool AllowKeyInput = true;
    bool WriteClassSections = true;
    double WorkElevation = 0;
    TColor HandleColor = 0x5B5B5B, HandleBkgColor = 0x00FFFF, HandleEdgeColor = 0xFF3F00, SelectColor = 0xFF0000;
    double StepAngle = 0;
    double SnapSize = 1, SnapAspect = 1;
    TMultiSelectType MultiSelectType = mstNormal;
    bool SelectOnlyInternal = false;
    bool CycledSelection = false;
    TInputLimitTypes InputLimitTypes = 0;
    bool PanMode = false, MiddlePan = false, EnablePanButton = true;
    int HintHidePause = 2500, HintPause = 500, HintShortPause = 50;
    int CurrentLevel = 0;  // the level new shapes take
    int RepeatInsert() const { return FRepeatInsert; }
    void SetRepeatInsert(int mode);

    // --- state
    TCADPage *Page() const { return FPage.get(); }
    TCADLayerList &Layers() { return *FLayers; }
    // Back to the one layer "0"; the page moves onto it (it would keep the freed layer).
    void ResetLayers();
    // The document is being destroyed: its shapes go in any order.
    bool Destroying() const { return FDestroying; }
    TUserBox &UserBox() { return *FUserBox; }
    TShapeSelections &HitCycle() { return FHitCycle; }
    TCADOSnapParams &OSnapParams() { return FOSnapParams; }
    TCADDocumentState State() const { return FState; }
    int UpdateCount() const { return FUpdateCount; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    TCADShape *FocusedShape() const { return FFocusedShape; }
    TCADShape *EditShape() const { return FEditShape; }
    TCADShape *DragShape = nullptr;
    TCADHitTestInfo HitInfo = htNone;
    TCADShape *InsertingShape() const { return FInsertingShape.get(); }
    int PlaceMode = 0;
    TCADShape *MouseOverShape() const { return FMouseOverShape; }
    TOSnapInfo CurrentOSnap, InsertOSnap;
    TVector3 LastMousePoint, LastTrackPoint;
    // The shift set and client point of the last mouse record a device passed on.
    TCADMouseInput LastShift;
    bool DragGhostShown = false;
    TCADTimer &StateTimer() { return FStateTimer; }
    TCADTimer *HintTimer() const { return FHintTimer.get(); }
    TCADTimer *HotzoneTimer() const { return FHotzoneTimer.get(); }
    bool HotzoneScrollingActive() const { return FHZScrolling; }
    // Milliseconds of a monotonic clock; replaceable so that scrolling can be stepped by hand.
    std::function<int64_t()> TickCount;
    TCADShape *HintShape() const { return FHintShape; }
    bool HintShown() const { return FHintShown; }
    // Timers of the document and its hints are given to this host.
    void SetTimerHost(ICADTimerHost *host);
    ICADTimerHost *TimerHost() const { return FTimerHost; }

    // --- update bracket and notifications
    void BeginUpdate(bool lockDevices);
    void EndUpdate();
    void DoShapeChanged(TCADShape *shape);
    void DoSelectionChanged();
    void DoFocusShape(TCADShape *shape);
    void DoDocumentChanged();
    void DoShapeChangePosition(TCADShape *shape);
    void DoShapeInsertClosed(TCADShape *shape);
    void DoShapeEditClosed(TCADShape *shape);
    void DoShapeListChanged();
    void DoBeforeLoad(bool onDuplicate);
    void DoAfterLoad(bool onDuplicate);
    void SetMouseOverShape(TCADHitTestInfo hit, TCADShape *shape);

    // --- shapes
    int GetShapeCount() const;
    TCADShape *GetShape(int index) const;
    int AddShape(TCADShape *shape);  // the document takes ownership
    void DeleteShape(int index);
    void RemoveShape(TCADShape *shape);
    TCADShape *ExtractShape(TCADShape *shape);  // ownership goes to the caller
    void Clear();
    void AddPendingDelete(TCADShape *shape);
    void FlushPendingDeletes();
    // Called by a shape as it leaves the tree or dies.
    void ShapeDestroyed(TCADShape *shape);
    TCADShape *CreateShape(const std::string &className);

    // --- selection
    int GetSelectedCount() const;
    TCADShape *GetSelectedShape(int n) const;
    void ClearSelection();
    void ToggleSelection(TCADShape *shape);
    void SetFocusedShape(TCADShape *shape);
    bool CanCopySelection() const;
    void DeleteSelection();
    void BeginEditShape(TCADShape *shape);
    void EndEditShape(bool accept);

    // --- range and settings
    const TBox &Range() const { return FRange; }
    void SetRange(const TBox &box);
    bool AutoRange() const { return FAutoRange; }
    void SetAutoRange(bool v);
    void UpdateAutoRange();
    void ExtendAutoRange(TCADShape *shape, bool grow);
    TBox GetUserInputRange();
    void SetCurrentLayer(int index, int count);
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool v);
    bool Ortho() const { return FOrtho; }
    void SetOrtho(bool v);
    void SetOSnapParams(const TCADOSnapParams &v);
    TCADHZScrollingType HotzoneScrolling() const { return FHotzoneScrolling; }
    void SetHotzoneScrolling(TCADHZScrollingType v);
    // The CAD settings record ("Parameters": range, snap, ortho, object snap, device 0).
    void SaveSettings(TXmlWriter *writer, TCADDevice *device);
    void LoadSettings(TXmlReader *reader, TCADDevice *device);

    // --- interaction entry points of this library
    void SetState(TCADDocumentState state);
    // Ends a state by writing stIdle directly; the notification follows from StateTimer.
    void SetStateDeferred(TCADDocumentState state);
    void EndInsert(bool accept);
    void SetPanMode(bool value);
    void Zoom(TZoomType zoomType);
    void SetActiveDevice(TCADDevice *device) override;
    virtual void KeyDown(TCADDevice *device, uint16_t &key, TShiftState shift);
    virtual void MouseDown(TCADDevice *device, TMouseButton button, const TCADMouseInput &input);
    virtual void MouseUp(TCADDevice *device, TMouseButton button, const TCADMouseInput &input);
    virtual void MouseMove(TCADDevice *device, const TCADMouseInput &input);
    void MouseMoveTrack(TCADDevice *device, const TCADMouseInput &input, bool track);
    virtual void DblClick(TCADDevice *device, const TCADMouseInput &input);
    void InsertShape(TCADShape *shape, bool freeOld);
    void PlaceShape(TCADShape *shape);
    void PlaceShapeAt(TCADShape *shape, const TVector3 &basePoint, bool freeOld);
    void ZoomIn(const TVector2 &point);
    void ZoomOut(const TVector2 &point);
    void StartOrbit() { SetState(stOrbit); }
    void SetMiddlePan(bool value);
    bool IsPanning(TShiftState shift) const;
    void PanView(bool start, int x, int y);
    void BeginDrag(TShiftState shift);
    void EndDrag(bool accept);
    void EndSelectionWindow(bool accept);
    void EndZoomWindow(bool accept);
    void HitTest(TCADDevice &device, bool cycle, TCADShape *&shape, TCADHitTestInfo &hit, TShiftState shift);
    TCursor GetStateCursor(TCADDocumentState state) const;
    TCursor GetHandleCursor(TCADShape *shape, TCADHitTestInfo hit) const;
    void SetCursor(TCursor cursor);
    // Draws the overlay of the current state (rubber box, ghosts, pending shape) and the snap marker.
    void PaintOverlay(TCADDevice &device);
    void DrawRubber(TCADDevice &device, bool show);
    void DrawOSnapMarker(TCADDevice &device);
    void SelectInWindow(TCADDevice &device);
    // The document rectangle an accepted insertion gives the inserting shape.
    void GetInsertRect(TVector3 &origin, TVector3 &extent) const;

    // --- point constraints
    TVector3 ProjectToDrawingPlane(const TCADDevice &device, const TVector3 &point) const;
    TVector3 SnapToGridPoint(const TCADDevice &device, const TVector3 &point, bool useGrid) const;
    // A distance moved in the drawing plane, rounded to whole grid steps as a point would be.
    TVector3 SnapToGridOffset(const TCADDevice &device, const TVector3 &offset, bool useGrid) const;
    void FindOSnap(const TPoint &screenPoint);
    bool SetCurrentOSnap(const TOSnapInfo &info);
    virtual void AdjustPoint(const TVector3 &point, bool useOSnap, TVector3 &result, bool orthoFlag);
    bool IsInsideInputRange(const TCADDevice &device, const TVector3 &point);
    void HideOSnapMarker();
    bool HasOSnap() const { return CurrentOSnap.Kind != ohtNone; }
    std::function<void(bool, TOSnapInfo &)> OnGetCustomOSnapInfo;
    std::function<void(TCADDevice *, TDragState, TCADHitTestInfo, bool)> OnDragShapes;
    std::function<void(TCADDevice *, TMouseButton, TShiftState, int, int, bool &)> OnMouseDown, OnMouseMove;
    std::function<void(TCADDocument *, TMouseButton, TShiftState, int, int)> OnMouseUp;
    // Receives an error raised while an edit was applied, once the document is idle again
    // (without a handler the error is raised to the caller).
    std::function<void(const std::exception_ptr &)> OnApplyError;

    // --- copy and paste
    std::string SelectionToText();
    void PasteText(const std::string &text);
    virtual void DuplicateSelection();
    void LoadShapes(TXmlReader *reader, TCADShape *parent, bool select, bool updateHandles, bool asMagnet);
    void SaveShape(TXmlWriter *writer, TCADShape *parent, bool onlyCopyable, TCADShape *shape);

    // --- hints and painters
    virtual void ShowShapeHint(TCADShape *shape, int delay);
    virtual void HideShapeHint();
    virtual std::unique_ptr<TCADHandlePainter> CreateHandlePainter(TCADShape *shape);

    // --- events
    std::function<void(TCADDocument *, TCADShape *, std::unique_ptr<TCADHandlePainter> &)> OnCreateHandlePainter;
    std::function<void(TCADDocument *, TCADShape *)> OnFocusShape, OnShapeChanged, OnShapeEditClosed,
        OnShapeDestroy, OnShapeInsertClosed, OnShapeChangePosition;
    // An insertion the shape refused at its last point (it aborted): the shape, just before it goes.
    std::function<void(TCADDocument *, TCADShape *)> OnShapeInsertRefused;
    std::function<void(TCADDocument *)> OnSelectionChanged, OnShapeListChanged, OnDocumentChanged, OnChangeState,
        OnAfterCopy;
    std::function<void(TCADDocument *, TCADShape *, TCADShape *)> OnMouseOverShape;
    std::function<void(TCADDevice *, uint16_t &, TShiftState, bool &)> OnKeyDown;
    std::function<void(TCADDevice *, TZoomType)> OnExecuteZoom;
    std::function<void(TCADDocument *, bool)> OnBeforeLoad, OnAfterLoad;
    std::function<void(TCADDocument *, TXmlReader *, TCADShape *)> OnLoadShape;
    std::function<void(TCADDocument *, TXmlWriter *, TCADShape *, bool)> OnSaveShape;
    std::function<TCADShape *(const std::string &)> DoCreateShape;
    std::function<void(TCADLayerList *)> OnLayerListChanged;
    std::function<TBox(const TBox &)> OnGetUserInputRange;
    // Host callback: show the hint window (colour $E0FFFF, at most half the screen
    // wide) with its text; the point is in the active device's client coordinates:
    // the window's left edge and its bottom edge (5 pixels above the mouse).
    std::function<void(const std::string &, const TPoint &)> OnShowHintWindow;
    std::function<void()> OnHideHintWindow;

private:
    void StateTimerTick();
    void HintTimerTick();
    void HotzoneScroll(TCADDevice &device, const TPoint &p);
    void StopHotzoneScroll();
    bool PullDragIntoInputRange(TCADDevice &device, const std::vector<TCADShape *> &ghosts);
    // The shapes a drag moves: the dragged grip's shape, or the shown selection.
    std::vector<TCADShape *> DragGhosts();
    void OSnapParamsChanged();
    void LeaveState();
    void ReportApplyError(const std::exception_ptr &error);
    TVector3 ConstrainedPoint(TCADDevice &device, const TPoint &p, bool snap);
    void ShowHover(TCADDevice &device, TCADShape *shape);
    bool FDragCopy = false;
    bool FOrthoFlag = false;
    std::unique_ptr<TCADLayerList> FLayers;
    std::unique_ptr<TCADPage> FPage;
    std::unique_ptr<TUserBox> FUserBox;
    TShapeSelections FHitCycle;
    TCADOSnapParams FOSnapParams;
    std::vector<TCADShape *> FPendingDeletes;
    TCADTimer FStateTimer;
    std::unique_ptr<TCADTimer> FHintTimer, FHotzoneTimer;
    ICADTimerHost *FTimerHost = nullptr;
    std::unique_ptr<TCADShape> FInsertingShape;
    TCADShape *FFocusedShape = nullptr;
    TCADShape *FEditShape = nullptr;
    TCADShape *FMouseOverShape = nullptr;
    TCADShape *FHintShape = nullptr;
    bool FHintShown = false;
    int FUpdateCount = 0;
    bool FPendingSelection = false, FPendingShapeChanged = false, FPendingFocus = false, FPendingAutoRange = false,
         FDevicesLocked = false;
    bool FModified = false;
    TCADDocumentState FState = stIdle;
    TBox FRange{{-50, -50, -50}, {50, 50, 50}};
    bool FAutoRange = false;
    bool FSnapToGrid = false, FOrtho = false;
    TCADHZScrollingType FHotzoneScrolling = hzsNoScroll;
    bool FHZScrolling = false;
    int64_t FHZLastTick = 0;
    double FHZRamp = 0;
    TPoint FHZLastPoint;
    int FRepeatInsert = 0;
};

} // namespace kelvo::cad

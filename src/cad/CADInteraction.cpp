// The document's mouse interaction: selection by click and window, hit cycling,
// dragging shapes and grips, drawing and placing shapes, the zoom window, panning,
// orbiting, cursors, the overlay, and the point constraints (drawing plane, grid,
// object snap, ortho, input range).

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADHandles.h"
#include "cad/CADShape.h"
#include "cad/CADUtil.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::cad {

namespace {

constexpr const char *kCADInteractionUnit = "Lib\\CADDocuments\\CADInteraction";

bool IsEditDevice(const TCADDevice &d) { return d.Mode() == vmEdit; }
bool IsReadOnly(const TCADDevice &d) { return d.Mode() == vmReadOnly || d.Mode() == vmFullReadOnly; }

// The shift state handed to the mouse events: no Alt, Double or buttons, Left added.
TShiftState EventShift(TShiftState s)
{
    return static_cast<TShiftState>((s & ~(ssAlt | ssDouble | ssLeft | ssRight | ssMiddle)) | ssLeft);
}

bool IsHandle(TCADHitTestInfo h) { return h >= htLB && h <= htBottom; }

double PixelDistance(const TPoint &a, const TPoint &b)
{
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return std::sqrt(dx * dx + dy * dy);
}

bool SameSnap(const TOSnapInfo &a, const TOSnapInfo &b)
{
    return a.Kind == b.Kind && VectorEqual(a.Point, b.Point) && a.Distance == b.Distance && a.Shape == b.Shape &&
           a.MovingShape == b.MovingShape && a.IsControlPoint == b.IsControlPoint && a.Tag == b.Tag;
}

TVector2 PlaneCoords(const TCADPlane &plane, const TVector3 &v)
{
    return TVector2{VectorDot(v, plane.Axis1()), VectorDot(v, plane.Axis2())};
}

} // namespace

// ---------------------------------------------------------------- object-snap choice

TOSnapInfo ChooseBestOSnap(const TCADDevice &device, const TOSnapPointList &list)
{
    TOSnapInfo best;
    double bestDepth = 0;
    bool first = true;
    for (const TOSnapInfo &c : list.Items) {
        const double depth = device.ViewPlane.PointElevation(c.Point);
        if (first) {
            best = c;
            bestDepth = depth;
            first = false;
            continue;
        }
        bool cWins = false;
        if (c.IsControlPoint == best.IsControlPoint) {
            if (c.Kind < best.Kind)
                cWins = true;
            else if (c.Kind == best.Kind) {
                if (c.Shape && best.Shape && c.Shape != best.Shape && c.Shape->GetLevel() != best.Shape->GetLevel())
                    cWins = best.Shape->GetLevel() > c.Shape->GetLevel();
                else if (depth != bestDepth)
                    cWins = depth > bestDepth;
                else {
                    TOSnapInfo merged;
                    BetterOSnapPoint(best, c, merged);
                    best = merged;
                    bestDepth = device.ViewPlane.PointElevation(best.Point);
                    continue;
                }
            }
        } else
            cWins = c.IsControlPoint;
        if (cWins) {
            best = c;
            bestDepth = depth;
        }
    }
    return best;
}

// ---------------------------------------------------------------- state entry points

void TCADDocument::InsertShape(TCADShape *shape, bool freeOld)
{
    if (freeOld)
        FInsertingShape.reset();
    else
        (void)FInsertingShape.release();  // its owner keeps it
    if (FState == stEditShape)
        EndEditShape(true);
    if (freeOld)
        EndInsert(false);
    if (!shape)
        return;
    FInsertingShape.reset(shape);
    ClearSelection();
    SetState(stInsert);
    PlaceMode = 0;
    HitInfo = htBottom;
}

void TCADDocument::PlaceShape(TCADShape *shape)
{
    FInsertingShape.reset();
    InsertShape(shape, true);
    PlaceMode = 1;
}

void TCADDocument::PlaceShapeAt(TCADShape *shape, const TVector3 &basePoint, bool freeOld)
{
    if (FState == stEditShape)
        EndEditShape(true);
    if (freeOld)
        EndInsert(false);
    if (!shape)
        return;
    FInsertingShape.reset(shape);
    ClearSelection();
    SetState(stPlace);
    PlaceMode = 1;
    HitInfo = htNone;
    FUserBox->Offset = FUserBox->DrawnOffset = ZeroVector;
    FUserBox->BasePoint = LastMousePoint = LastTrackPoint = basePoint;
}

void TCADDocument::ZoomIn(const TVector2 &point)
{
    if (MiddlePan || !FActiveDevice)
        return;
    FActiveDevice->ExecuteZoom(ztZoomIn, &point);
}

void TCADDocument::ZoomOut(const TVector2 &point)
{
    if (MiddlePan || !FActiveDevice)
        return;
    FActiveDevice->ExecuteZoom(ztZoomOut, &point);
}

void TCADDocument::SetMiddlePan(bool value)
{
    if (value) {
        if (EnablePanButton && !PanMode) {
            MiddlePan = true;
            SetPanMode(true);
        }
    } else if (MiddlePan) {
        MiddlePan = false;
        SetPanMode(false);
    }
}

bool TCADDocument::IsPanning(TShiftState shift) const
{
    if (!PanMode)
        return false;
    if (MiddlePan || (shift & ssMiddle))
        return (shift & ssMiddle) != 0;
    return (shift & (ssLeft | ssMiddle)) != 0;
}

void TCADDocument::PanView(bool start, int x, int y)
{
    if (!FActiveDevice)
        return;
    FActiveDevice->Pan(start, x, y);
    if (!start)
        FActiveDevice->Invalidate();
}

// ---------------------------------------------------------------- hot-zone scrolling

void TCADDocument::StopHotzoneScroll()
{
    FHZScrolling = false;
    if (FHotzoneTimer)
        FHotzoneTimer->SetEnabled(false);
}

// Near an edge of the view (the outer 7 %) the view scrolls towards that edge, slowly at first; it
// starts only once the mouse rests there, and the timer carries it on while the mouse stays.
void TCADDocument::HotzoneScroll(TCADDevice &device, const TPoint &p)
{
    if (PanMode || FHotzoneScrolling == hzsNoScroll)
        return;
    const int64_t now = TickCount ? TickCount() : 0;
    const double dt = double(std::clamp<int64_t>(now - FHZLastTick, 1, 200));
    const double speed = std::hypot(double(p.X - FHZLastPoint.X), double(p.Y - FHZLastPoint.Y)) / dt * 1000;
    FHZLastTick = now;
    FHZLastPoint = p;
    if (!FHZScrolling && speed > 30)
        return;
    const int w = device.ClientWidth(), h = device.ClientHeight();
    if (p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h) {
        StopHotzoneScroll();
        return;
    }
    auto factor = [](double pos, double size) {
        const double zone = 0.07 * size;
        if (pos < zone)
            return pos / zone - 1;
        if (size - pos < zone)
            return 1 - (size - pos) / zone;
        return 0.0;
    };
    double fx = factor(p.X, w), fy = factor(p.Y, h);
    if (fx == 0 && fy == 0) {
        StopHotzoneScroll();
        return;
    }
    FHZRamp = FHZScrolling ? FHZRamp + dt : 10;
    const double limit = FHZRamp / 700;
    auto ramped = [limit](double f) { return std::copysign(std::min(f * f, limit), f); };
    fx = ramped(fx);
    fy = ramped(fy);
    // The camera's Right points to the viewer's left (direction towards the viewer x up), and client
    // y grows downwards against Up: both steps take the opposite sign of their factor.
    const double sx = -std::round(dt * fx * 0.1), sy = -std::round(dt * fy * 0.1);
    if (DragGhostShown || FHotzoneScrolling == hzsAlways) {
        if (sx != 0 || sy != 0) {
            TCADCamera &cam = device.Camera();
            cam.BeginUpdate();
            cam.SetTarget(VectorAdd(cam.Target(), VectorAdd(VectorScale(cam.Right(), sx), VectorScale(cam.Up(), sy))));
            cam.EndUpdate();
            if ((InputLimitTypes & ltScroll) && cam.LooksAlongAxis())
                device.UpdateViewPlane(true);
            if (DragGhostShown)
                DrawRubber(device, true);
            else
                device.Invalidate();
        }
    }
    FHZScrolling = true;
    if (FHotzoneTimer)
        FHotzoneTimer->SetEnabled(true);
}

// ---------------------------------------------------------------- cursors

TCursor TCADDocument::GetStateCursor(TCADDocumentState state) const
{
    switch (state) {
    case stInsert:
        return FInsertingShape ? FInsertingShape->InsertCursor : crCross;
    case stPlace:
        return FInsertingShape ? FInsertingShape->PlaceCursor : crCross;
    case stZoomWindowArmed:
    case stZoomWindow:
        return crCADCrossZoom;
    case stOrbit:
        return crCADOrbit;
    default:
        return FActiveDevice ? FActiveDevice->DefaultCursor : crDefault;
    }
}

TCursor TCADDocument::GetHandleCursor(TCADShape *shape, TCADHitTestInfo hit) const
{
    if (!FActiveDevice)
        return -2;
    if (!IsHandle(hit))
        return FActiveDevice->DefaultCursor;
    if (!FActiveDevice->Camera().LooksAlongAxis())
        return crSizeAll;
    int ring = hit - htLB;
    if (shape) {
        const TVector3 n = FActiveDevice->DrawingPlane.Normal();
        double angle = 0;
        for (const TCADShape *s = shape; s; s = s->MagnetHost())
            angle += VectorDot(s->DocAngle(), n);
        angle = std::fmod(angle, 360.0);
        if (angle < 0)
            angle += 360;
        ring = (ring + static_cast<int>(std::floor((std::round(angle + 22.5)) / 45))) % 8;
    }
    switch (ring % 4) {
    case 0:
        return crSizeNWSE;
    case 1:
        return crSizeWE;
    case 2:
        return crSizeNESW;
    default:
        return crSizeNS;
    }
}

void TCADDocument::SetCursor(TCursor cursor)
{
    if (FActiveDevice)
        FActiveDevice->Cursor = PanMode ? crCADPan : cursor;
}

// ---------------------------------------------------------------- hit test

void TCADDocument::HitTest(TCADDevice &device, bool cycle, TCADShape *&shape, TCADHitTestInfo &hit,
                           TShiftState shift)
{
    shape = nullptr;
    hit = htNone;
    if (IsReadOnly(device))
        return;
    const TPoint mp = LastShift.Point;
    const bool cycling = cycle && (shift & ssCtrl) && (shift & ssAlt);
    struct LastPointGuard {
        TShapeSelections &c;
        TPoint p;
        ~LastPointGuard() { c.LastPoint = p; }
    } guard{FHitCycle, mp};
    if (IsEditDevice(device))
        for (int i = GetShapeCount() - 1; i >= 0; --i) {
            TCADShape *s = GetShape(i);
            if (!s->GetSelected() || !s->IsShown())
                continue;
            const int k = s->HitTestHandle(device, mp);
            if (k != htNone) {
                shape = s;
                hit = static_cast<TCADHitTestInfo>(k);
                return;
            }
        }
    bool collect = false;
    if (CycledSelection) {
        const bool moved = PixelDistance(mp, FHitCycle.LastPoint) >= 3;
        if (moved)
            FHitCycle.Clear();
        if (cycling) {
            if (!FHitCycle.Items.empty()) {
                FHitCycle.Next();
                FHitCycle.GetCurrent(hit, shape);
                return;
            }
            collect = true;
        } else if (!FHitCycle.Items.empty() && !moved) {
            FHitCycle.GetCurrent(hit, shape);
            return;
        }
    }
    device.SetPickPlanes(TRect{mp.X - 3, mp.Y - 3, mp.X + 3, mp.Y + 3});
    for (int i = GetShapeCount() - 1; i >= 0; --i) {
        TCADShape *s = GetShape(i);
        if (!s->IsShown() || !(s->CanSelect() || (s->ShowHint && device.AllowHint())))
            continue;
        if (!s->IsInPickVolume(device) || !s->HitTest(device, mp))
            continue;
        if (!collect) {
            shape = s;
            hit = htShape;
            return;
        }
        FHitCycle.AddHit(s, htShape);
    }
    if (collect && !FHitCycle.Items.empty()) {
        FHitCycle.Current = 0;
        if (FHitCycle.Items.front().Shape->GetSelected())
            FHitCycle.Next();
        FHitCycle.GetCurrent(hit, shape);
    }
}

// ---------------------------------------------------------------- mouse

TVector3 TCADDocument::ConstrainedPoint(TCADDevice &device, const TPoint &p, bool snap)
{
    TVector3 w = ProjectToDrawingPlane(device, device.ClientToWorld(p));
    if (!snap)
        return w;
    w = SnapToGridPoint(device, w, FSnapToGrid);
    AdjustPoint(w, true, w, false);
    return w;
}

void TCADDocument::MouseDown(TCADDevice *device, TMouseButton button, const TCADMouseInput &input)
{
    if (!device)
        return;
    if (device != FActiveDevice) {
        if (device->Mode() != vmFullReadOnly)
            SetActiveDevice(device);
        return;
    }
    LastShift = input;
    const TShiftState sh = input.Shift;
    const int x = input.Point.X, y = input.Point.Y;
    const bool left = button == TMouseButton::mbLeft;
    if (device->Mode() != vmFullReadOnly) {
        if (button == TMouseButton::mbMiddle)
            SetMiddlePan(true);
        if (IsPanning(sh)) {
            PanView(true, x, y);
            SetCursor(crCADPan);
            return;
        }
        if (left) {
            if (FState == stZoomWindowArmed || FState == stZoomWindow)
                SetCursor(GetStateCursor(FState));
            if (FState == stOrbit) {
                device->Orbit(true, x, y);
                SetCursor(GetStateCursor(FState));
                return;
            }
        }
    }
    bool done = false;
    if (OnMouseDown)
        OnMouseDown(device, TMouseButton::mbLeft, EventShift(sh), x, y, done);
    if (done || FState == stPlace || FState == stZoomWindow)
        return;
    if (!left || PanMode)
        return;
    TUserBox &box = *FUserBox;
    box.Plane.Assign(device->DrawingPlane);
    box.Offset = box.DrawnOffset = ZeroVector;
    const TVector3 raw = device->ClientToWorld(input.Point);
    TVector3 p = raw;
    if (FState == stSelectWindow || FState == stZoomWindowArmed || FState == stZoomWindow) {
        if (FState == stZoomWindowArmed && (InputLimitTypes & ltRange) && !IsInsideInputRange(*device, raw))
            return;
    } else {
        p = ConstrainedPoint(*device, input.Point, true);
        if ((FState == stInsert || FState == stPlace) && FInsertingShape)
            FInsertingShape->AdjustDragPoint(p, false, p);
        if ((InputLimitTypes & ltRange) && !IsInsideInputRange(*device, p))
            return;
    }
    box.BasePoint = p;
    box.PressPoint = input.Point;
    if (IsEditDevice(*device) && FState == stEditShape && FEditShape) {
        FEditShape->EditMouseDown(*device, sh);
        return;
    }
    if (FState == stZoomWindowArmed) {
        box.BasePoint = raw;
        box.Plane.Assign(device->ViewPlane);
        SetStateDeferred(stZoomWindow);
        box.Active = true;
        DrawRubber(*device, true);
        return;
    }
    if (IsReadOnly(*device))
        return;
    if (FState == stInsert) {
        if (!HasOSnap())
            box.BasePoint = device->DrawingPlane.SetPointElevation(box.BasePoint, WorkElevation);
        if (PlaceMode == 0)
            EndInsert(true);
        else {
            SetState(stPlace);
            box.Active = true;
            DrawRubber(*device, true);
        }
        return;
    }
    TCADShape *shape = nullptr;
    TCADHitTestInfo hit = htNone;
    HitTest(*device, true, shape, hit, sh);
    if (MultiSelectType == mstClickShapeAfter && hit == htShape) {
        hit = htNone;
        shape = nullptr;
    }
    DragShape = shape;
    HitInfo = hit;
    if (shape) {
        if ((sh & ssShift) && MultiSelectType == mstNormal)
            ToggleSelection(shape);
        else if ((sh & ssShift) && MultiSelectType == mstNormalExt)
            HitInfo = htNone;
        else if (hit != htShape || !shape->GetSelected()) {
            BeginUpdate(false);
            try {
                if (!(GetSelectedCount() == 1 && shape->GetSelected()))
                    ClearSelection();
                SetFocusedShape(shape);
                shape->SetSelected(true);
            } catch (...) {
                EndUpdate();
                throw;
            }
            EndUpdate();
        }
    }
    switch (HitInfo) {
    case htShape:
        SetCursor(device->DefaultCursor);
        break;
    case htRotate:
        box.BasePoint = raw;
        SetCursor(crCADRotation);
        break;
    case htPoint:
        SetCursor(crSizeAll);
        break;
    case htCustom1:
    case htCustom2:
    case htCustom3:
    case htCustom4:
        if (shape)
            SetCursor(shape->GetHandleCursor(*device, HitInfo));
        break;
    case htNone:
        if (MultiSelectType == mstOnlyClickShape)
            ClearSelection();
        else {
            SetState(stSelectWindow);
            box.BasePoint = raw;
            box.Active = true;
            box.Plane.Assign(device->ViewPlane);
            DrawRubber(*device, true);
        }
        SetFocusedShape(nullptr);
        SetCursor(device->DefaultCursor);
        break;
    default:
        SetCursor(GetHandleCursor(shape, HitInfo));
        break;
    }
}

void TCADDocument::MouseMove(TCADDevice *device, const TCADMouseInput &input) { MouseMoveTrack(device, input, true); }

void TCADDocument::MouseMoveTrack(TCADDevice *device, const TCADMouseInput &input, bool track)
{
    if (!device || device != FActiveDevice)
        return;
    TCADMouseInput in = input;
    // A button counts as held only when it was seen going down.
    const TShiftState buttons = ssLeft | ssRight | ssMiddle;
    in.Shift = static_cast<TShiftState>(in.Shift & ~(buttons & ~LastShift.Shift));
    LastShift = in;
    const TShiftState sh = in.Shift;
    const int x = in.Point.X, y = in.Point.Y;
    if (device->Mode() != vmFullReadOnly) {
        if ((sh & ssLeft) && FState == stOrbit) {
            device->Orbit(false, x, y);
            return;
        }
        if (IsPanning(sh)) {
            PanView(false, x, y);
            return;
        }
    }
    if (FHotzoneScrolling != hzsNoScroll && !FHZScrolling)
        HotzoneScroll(*device, in.Point);
    bool done = false;
    if (OnMouseMove)
        OnMouseMove(device, TMouseButton::mbLeft, EventShift(sh), x, y, done);
    if (done || FState == stActivationClick)
        return;
    TUserBox &box = *FUserBox;
    const bool dragging = FState == stDragShapes, inserting = FState == stInsert, placing = FState == stPlace;
    TVector3 w = ProjectToDrawingPlane(*device, device->ClientToWorld(in.Point));
    if ((FState == stSelectWindow || FState == stZoomWindow) && !PanMode)
        w = device->ClientToWorld(in.Point);
    if (FState == stIdle || FState == stSelectWindow || FState == stZoomWindow) {
        if (!PanMode)
            box.Offset = VectorSub(w, box.BasePoint);
    } else {
        if ((dragging || inserting || placing) && !PanMode)
            FindOSnap(in.Point);
        if (dragging || placing)
            w = device->DrawingPlane.MoveToElevationOf(w, box.BasePoint);
        if ((dragging || inserting || placing || FState == stEditShape) &&
            !(PanMode && (inserting || FState == stEditShape))) {
            FOrthoFlag = FOrtho || (sh & ssShift);
            // A drag moves by whole grid steps from where it was taken: a grip
            // off the grid (a wall's far face) keeps its offset and the wall its slope.
            if (dragging)
                w = VectorAdd(box.BasePoint, SnapToGridOffset(*device, VectorSub(w, box.BasePoint), FSnapToGrid));
            else
                w = SnapToGridPoint(*device, w, FSnapToGrid);
            AdjustPoint(w, true, w, false);
            // The shape follows the point it will get, snapped: not the pointer's wobble inside a grid step.
            if (IsEditDevice(*device) && FState != stEditShape) {
                TCADShape *t = dragging ? DragShape : FInsertingShape.get();
                if (t) {
                    t->TrackInsertPoint(this, sh, w);
                    if ((placing || dragging) && FOrthoFlag && !t->AllowOrtho(FState))
                        FOrthoFlag = false;
                }
            }
            if (placing) {
                if ((InputLimitTypes & ltRange) && !IsInsideInputRange(*device, w)) {
                    SetCursor(crNo);
                    return;
                }
                if (FInsertingShape)
                    FInsertingShape->ConstrainPlacePoint(w, box.BasePoint, w);
            }
            TVector3 off = VectorSub(w, box.BasePoint);
            AdjustPoint(off, false, off, FOrthoFlag);
            box.Offset = off;
        }
    }
    if (PanMode) {
        SetCursor(crCADPan);
        box.Offset = ZeroVector;
    }
    box.CurrentPoint = in.Point;
    box.Plane.Assign(device->DrawingPlane);
    bool changed;
    if (dragging && HitInfo == htRotate) {
        // A turn reports its angle, set when the turned ghost is computed.
        changed = box.IsMoved();
    } else if (dragging || placing) {
        const TVector3 r = VectorAdd(box.BasePoint, box.Offset);
        changed = !VectorEqual(r, LastTrackPoint);
        LastTrackPoint = r;
    } else {
        changed = !VectorEqual(w, LastMousePoint);
        LastMousePoint = w;
    }
    struct Report {
        TCADDocument *d;
        bool changed;
        ~Report()
        {
            if (changed)
                d->NotifyListeners(2);
        }
    } report{this, changed};
    if (!track)
        return;
    if (FState == stZoomWindowArmed || FState == stOrbit)
        SetCursor(GetStateCursor(FState));
    if (!IsEditDevice(*device) && FState != stIdle && FState != stSelectWindow && FState != stZoomWindow &&
        FState != stZoomWindowArmed && FState != stOrbit) {
        SetCursor(device->DefaultCursor);
        DragShape = nullptr;
        return;
    }
    if (placing || FState == stZoomWindow) {
        DragShape = nullptr;
        if (FState == stZoomWindow)
            box.Plane.Assign(device->ViewPlane);
        if (box.IsMoved())
            DrawRubber(*device, true);
        SetCursor(placing ? GetStateCursor(stPlace) : crCADCrossZoom);
        return;
    }
    if ((sh & ssLeft) && IsEditDevice(*device) && (FState == stIdle || dragging || FState == stSelectWindow)) {
        if (FState == stSelectWindow) {
            box.Plane.Assign(device->ViewPlane);
            SetCursor(device->DefaultCursor);
            if (box.IsMoved())
                DrawRubber(*device, true);
        } else if (dragging) {
            if (HitInfo == htShape) {
                if (x < 0 || y < 0 || x > device->ClientWidth() || y > device->ClientHeight()) {
                    box.Offset = box.DrawnOffset;
                    EndDrag(false);
                    device->BeginDragDrop();
                    return;
                }
                SetCursor((sh & ssCtrl) && CanCopySelection() ? crCADSizeCopy : crSizeAll);
            }
            if (box.IsMoved())
                DrawRubber(*device, true);
        } else if (PixelDistance(box.PressPoint, box.CurrentPoint) > 10 && HitInfo != htNone) {
            if (HitInfo != htShape && GetSelectedCount() > 0 && DragShape != GetSelectedShape(0))
                return;
            if (!((sh & ssCtrl) && HitInfo == htShape && !CanCopySelection()))
                BeginDrag(sh);
            if (HitInfo == htShape)
                SetCursor(crSizeAll);
        }
        return;
    }
    if (FState == stEditShape || inserting) {
        if (FState == stEditShape) {
            if (FEditShape)
                FEditShape->EditMouseMove(*device, sh);
        } else if (PlaceMode == 0 && FInsertingShape) {
            TCADShape *host = nullptr;
            if (HasOSnap())
                host = CurrentOSnap.Shape;
            else {
                TCADHitTestInfo h;
                HitTest(*device, false, host, h, sh);
            }
            if (host == FInsertingShape.get())
                host = nullptr;
            FInsertingShape->AcceptMagnetHost(host, w);
            FInsertingShape->SetMagnet(host);
            TVector3 b;
            FInsertingShape->AdjustDragPoint(w, false, b);
            box.BasePoint = b;
            box.Offset = VectorSub(FInsertingShape->LocalToWorld(FInsertingShape->DocSize()),
                                   FInsertingShape->LocalToWorld(ZeroVector));
            box.Active = true;
            DrawRubber(*device, true);
        }
        DragShape = nullptr;
        const bool outside = (InputLimitTypes & ltRange) && !IsInsideInputRange(*device, w);
        SetCursor(outside ? crNo : GetStateCursor(stInsert));
        return;
    }
    DragShape = nullptr;
    if (sh & (ssLeft | ssRight))
        return;
    TCADShape *shape = nullptr;
    TCADHitTestInfo hit = htNone;
    HitTest(*device, false, shape, hit, sh);
    HitInfo = hit;
    ShowHover(*device, shape);
}

void TCADDocument::ShowHover(TCADDevice &device, TCADShape *shape)
{
    if (PanMode) {
        SetMouseOverShape(htNone, nullptr);
        HideShapeHint();
        return;
    }
    if (FState == stZoomWindowArmed || FState == stOrbit)
        return;
    SetMouseOverShape(HitInfo, shape);
    switch (HitInfo) {
    case htShape:
        SetCursor(crHandPoint);
        break;
    case htRotate:
        SetCursor(crCADRotation);
        break;
    case htPoint:
        SetCursor(crSizeAll);
        break;
    case htCustom1:
    case htCustom2:
    case htCustom3:
    case htCustom4:
        if (shape)
            SetCursor(shape->GetHandleCursor(device, HitInfo));
        break;
    case htNone:
        SetCursor(device.DefaultCursor);
        break;
    default:
        SetCursor(GetHandleCursor(shape, HitInfo));
        break;
    }
    if (HitInfo == htShape && shape && device.AllowHint()) {
        // From one hint to the next the pause is short.
        if (shape != HintShape())
            ShowShapeHint(shape, HintShown() ? HintShortPause : HintPause);
    } else
        HideShapeHint();
}

void TCADDocument::MouseUp(TCADDevice *device, TMouseButton, const TCADMouseInput &input)
{
    if (FState == stActivationClick) {
        LastShift = input;
        // The click that activated the view leaves the pan mode the user chose.
        const bool pan = PanMode;
        SetState(stIdle);
        if (pan)
            SetPanMode(true);
        return;
    }
    if (!device)
        return;
    const bool leftReleased = (LastShift.Shift & ssLeft) && !(input.Shift & ssLeft);
    const bool middleReleased = (LastShift.Shift & ssMiddle) && !(input.Shift & ssMiddle);
    // Released before the ghost of the last move was drawn: its pull-back into the input range is
    // due now, while the button still counts as held, or the unlimited offset would be applied.
    if (leftReleased && FState == stDragShapes && !PanMode && (InputLimitTypes & ltRange) && device == FActiveDevice)
        PullDragIntoInputRange(*device, DragGhosts());
    LastShift = input;
    const TShiftState sh = input.Shift;
    struct Fire {
        TCADDocument *d;
        TShiftState s;
        TPoint p;
        ~Fire()
        {
            if (d->OnMouseUp)
                d->OnMouseUp(d, TMouseButton::mbLeft, s, p.X, p.Y);
        }
    } fire{this, sh, input.Point};
    TUserBox &box = *FUserBox;
    if (IsEditDevice(*device) && leftReleased && FState == stEditShape && FEditShape && !PanMode) {
        FEditShape->EditMouseUp(*device, sh);
        return;
    }
    if (!(FState == stZoomWindow && !PanMode)) {
        if (middleReleased)
            SetMiddlePan(false);
        if (leftReleased && !PanMode && !IsReadOnly(*device)) {
            if (FState == stPlace) {
                const TVector2 d = PlaneCoords(box.Plane, box.Offset);
                if (d.X != 0 || d.Y != 0)
                    EndInsert(true);
            } else if (FState == stSelectWindow) {
                const bool keep =
                    (MultiSelectType == mstClickShapeAfter || MultiSelectType == mstNormalExt) && (sh & ssShift);
                BeginDevicesUpdate();
                try {
                    if (!keep)
                        ClearSelection();
                    EndSelectionWindow(true);
                    if ((MultiSelectType == mstClickShapeAfter || MultiSelectType == mstNormalExt) &&
                        !box.HasArea(true)) {
                        TCADShape *s = nullptr;
                        TCADHitTestInfo h = htNone;
                        HitTest(*device, false, s, h, sh);
                        if (s && h == htShape)
                            ToggleSelection(s);
                    }
                } catch (...) {
                    EndDevicesUpdate();
                    throw;
                }
                EndDevicesUpdate();
            } else if (FState == stDragShapes) {
                if (HitInfo == htShape && (sh & ssCtrl) && CanCopySelection()) {
                    EndDrag(false);
                    DuplicateSelection();
                } else
                    EndDrag(true);
                if (FFocusedShape)
                    DoShapeChanged(FFocusedShape);
            }
        }
    }
    if (FState == stZoomWindow && !PanMode && box.HasArea(true))
        EndZoomWindow(true);
}

void TCADDocument::DblClick(TCADDevice *device, const TCADMouseInput &input)
{
    EndDrag(false);
    if (!device || device != FActiveDevice || !IsEditDevice(*device) || FState != stIdle)
        return;
    LastShift.Point = input.Point;
    TCADShape *s = nullptr;
    TCADHitTestInfo h = htNone;
    HitTest(*device, false, s, h, input.Shift);
    if (s && h == htShape && s->GetSelected() && s->CanEdit())
        BeginEditShape(s);
}

// ---------------------------------------------------------------- drag, windows

void TCADDocument::BeginDrag(TShiftState shift)
{
    TCADDevice *device = FActiveDevice;
    if (!device)
        return;
    TUserBox &box = *FUserBox;
    if (HitInfo != htShape) {
        if (FFocusedShape)
            DragShape = FFocusedShape;
        if (!DragShape)
            return;
        if (TCADHandlePainter *hp = DragShape->HandlePainter()) {
            const int i = DragShape->HotHandle;
            if (i >= 0 && i < hp->GetHandleCount())
                box.BasePoint = hp->Handles[static_cast<size_t>(i)].WorldPoint;
        }
    } else {
        // Shapes moved with the grid on move by whole steps of it from where
        // they were taken, wherever on them the press was.
        if (FSnapToGrid)
            box.BasePoint = ProjectToDrawingPlane(*device, device->ClientToWorld(box.PressPoint));
        for (int i = 0; i < GetSelectedCount(); ++i)
            if (!GetSelectedShape(i)->CanMove()) {
                HitInfo = htNone;
                return;
            }
    }
    // Where the drag starts the shapes fit: a turn pulled back before any ghost was drawn goes there.
    box.LastDragPoint = box.PressPoint;
    SetState(stDragShapes);
    box.Active = true;
    DrawRubber(*device, true);
    if (OnDragShapes)
        OnDragShapes(device, dsBegin, HitInfo, (shift & ssAlt) != 0);
}

void TCADDocument::ReportApplyError(const std::exception_ptr &error)
{
    if (OnApplyError)
        OnApplyError(error);
    else
        std::rethrow_exception(error);
}

void TCADDocument::EndDrag(bool accept)
{
    TUserBox &box = *FUserBox;
    if (FState != stDragShapes) {
        DragGhostShown = false;
        return;
    }
    TCADDevice *device = FActiveDevice;
    box.Active = false;
    DragGhostShown = false;
    if (device)
        device->Invalidate();
    std::exception_ptr error;
    if (accept) {
        if (OnDragShapes)
            OnDragShapes(device, dsAccept, HitInfo, false);
        bool computed = false;
        try {
            // The final geometry is taken while the drag state still holds, so that the constraints
            // the ghost followed (a magnet host's limits, for one) hold for the drop too.
            if (device) {
                const TVector2 delta = PlaneCoords(device->DrawingPlane, box.Offset);
                TRect2D r;
                if (HitInfo != htShape && DragShape)
                    DragShape->DragShape(*device, delta, r, false, DragShape->HotHandle, HitInfo, false);
                else
                    for (int i = 0; i < GetSelectedCount(); ++i)
                        GetSelectedShape(i)->DragShape(*device, delta, r, false, -1, htShape, false);
            }
            computed = true;
        } catch (const EAbort &) {
            if (DragShape)
                DragShape->Invalidate();
        } catch (...) {
            if (DragShape)
                DragShape->Invalidate();
            error = std::current_exception();
        }
        SetStateDeferred(stIdle);
        if (computed) {
            try {
                BeginUpdate(false);
                try {
                    if (HitInfo != htShape && DragShape)
                        DragShape->ApplyDragTree();
                    else {
                        std::vector<TCADShape *> shapes;
                        for (int i = 0; i < GetSelectedCount(); ++i)
                            shapes.push_back(GetSelectedShape(i));
                        for (TCADShape *s : shapes)
                            s->ApplyDragTree();
                    }
                } catch (...) {
                    EndUpdate();
                    throw;
                }
                EndUpdate();
                FlushPendingDeletes();
            } catch (const EAbort &) {
                // An off-grid point cancels the edit silently.
                if (DragShape)
                    DragShape->Invalidate();
            } catch (...) {
                if (DragShape)
                    DragShape->Invalidate();
                error = std::current_exception();
            }
        }
    } else {
        SetStateDeferred(stIdle);
        if (OnDragShapes)
            OnDragShapes(device, dsAbort, HitInfo, false);
    }
    HitInfo = htNone;
    if (DragShape)
        DragShape->HotHandle = -1;
    DragShape = nullptr;
    if (error)
        ReportApplyError(error);
}

void TCADDocument::EndSelectionWindow(bool accept)
{
    TUserBox &box = *FUserBox;
    box.Active = false;
    if (FState != stSelectWindow)
        return;
    if (FActiveDevice)
        FActiveDevice->Invalidate();
    SetStateDeferred(stIdle);
    if (accept && box.HasArea(true) && FActiveDevice)
        SelectInWindow(*FActiveDevice);
}

void TCADDocument::SelectInWindow(TCADDevice &device)
{
    const TRect r = FUserBox->GetScreenRect(device);
    if (r.Left == r.Right || r.Top == r.Bottom)
        return;
    const int before = GetSelectedCount();
    BeginUpdate(false);
    try {
        for (int i = 0; i < GetShapeCount(); ++i) {
            TCADShape *s = GetShape(i);
            if (s->IsShown() && s->CanSelect() && s->IntersectsRect(device, r, SelectOnlyInternal))
                s->SetSelected(true);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    if (GetSelectedCount() == before)
        InvalidateDevices(nullptr);
    SetFocusedShape(GetSelectedCount() > 0 ? GetSelectedShape(0) : nullptr);
}

void TCADDocument::EndZoomWindow(bool accept)
{
    TUserBox &box = *FUserBox;
    box.Active = false;
    if (FState != stZoomWindow)
        return;
    TCADDevice *device = FActiveDevice;
    if (device)
        device->Invalidate();
    SetStateDeferred(stIdle);
    if (!accept || !device)
        return;
    const TCADPlane &plane = device->DrawingPlane;
    TVector3 a = plane.SnapToPlane(box.BasePoint), b = plane.SnapToPlane(VectorAdd(box.BasePoint, box.Offset));
    if (InputLimitTypes != 0) {
        a = VectorMin(VectorMax(a, FRange.Min), FRange.Max);
        b = VectorMin(VectorMax(b, FRange.Min), FRange.Max);
    }
    const TVector2 qa = plane.WorldToPlane(a), qb = plane.WorldToPlane(b);
    if (qa.X == qb.X || qa.Y == qb.Y)
        return;  // no area to zoom to
    if (OnExecuteZoom)
        OnExecuteZoom(device, ztZoomWin);
    device->ZoomToBox(TBox{VectorMin(a, b), VectorMax(a, b)}, (InputLimitTypes & ltScroll) != 0);
}

// ---------------------------------------------------------------- overlay

// A drag that would carry a ghost out of the input range is pulled back to the nearest position
// inside it, by replaying the mouse move at the screen point of that position. True when it did.
bool TCADDocument::PullDragIntoInputRange(TCADDevice &device, const std::vector<TCADShape *> &ghosts)
{
    TUserBox &box = *FUserBox;
    const TVector2 delta = PlaneCoords(device.DrawingPlane, box.Offset);
    bool outside = false;
    TRect2D offending{}, limits = device.InputRect;
    for (TCADShape *s : ghosts) {
        const int handle = HitInfo == htShape ? -1 : s->HotHandle;
        TRect2D r;
        if (s->DragShape(device, delta, r, true, handle, HitInfo, false))
            continue;
        if (!outside)
            s->GetDragLimits(device, HitInfo, limits, handle);
        offending = outside ? Rect2DUnion(offending, r) : r;
        outside = true;
    }
    if (!outside)
        return false;
    TPoint target = box.LastDragPoint;
    if (HitInfo != htRotate) {
        const TRect2D fitted = FitRect2D(offending, limits);
        const TVector2 shift{fitted.Min.X - offending.Min.X, fitted.Min.Y - offending.Min.Y};
        const TCADPlane &plane = device.DrawingPlane;
        const TVector3 mouse = ProjectToDrawingPlane(device, device.ClientToWorld(box.CurrentPoint));
        target = device.WorldToClient(
            VectorAdd(mouse, VectorAdd(VectorScale(plane.Axis1(), shift.X), VectorScale(plane.Axis2(), shift.Y))));
    }
    TCADMouseInput replay = LastShift;
    replay.Point = target;
    MouseMoveTrack(&device, replay, false);
    return true;
}

std::vector<TCADShape *> TCADDocument::DragGhosts()
{
    std::vector<TCADShape *> ghosts;
    if (HitInfo != htShape && DragShape)
        ghosts.push_back(DragShape);
    else
        for (int i = 0; i < GetSelectedCount(); ++i)
            if (GetSelectedShape(i)->IsShown())
                ghosts.push_back(GetSelectedShape(i));
    return ghosts;
}

void TCADDocument::DrawRubber(TCADDevice &device, bool show)
{
    if (show)
        FUserBox->DrawnOffset = FUserBox->Offset;
    device.Invalidate();
}

void TCADDocument::PaintOverlay(TCADDevice &device)
{
    TUserBox &box = *FUserBox;
    if (box.Active) {
        const bool depth = device.DepthTest;
        device.SetDepthTest(false);
        TMatrix4 m;
        bool skip = false;
        TCADPlane plane;
        plane.Assign(box.Plane);
        if (FState != stDragShapes)
            plane.SetOrigin(plane.MoveToElevationOf(plane.Origin(), box.BasePoint));
        switch (FState) {
        case stIdle:
        case stSelectWindow:
        case stZoomWindow: {
            device.Brush.SetStyle(0);
            device.Brush.SetColor(TCADColor{SelectColor, 70});
            device.Pen.SetStyle(0);
            device.Pen.SetColor(TCADColor{SelectColor, 255});
            device.BeginShape(nullptr, m, skip);
            device.DrawRect(MakeRect2D(plane.WorldToPlane(box.BasePoint),
                                       plane.WorldToPlane(VectorAdd(box.BasePoint, box.Offset))),
                            plane);
            device.EndShape();
            break;
        }
        case stDragShapes: {
            DragGhostShown = true;
            const TVector2 delta = PlaneCoords(device.DrawingPlane, box.Offset);
            TRect2D r;
            const std::vector<TCADShape *> ghosts = DragGhosts();
            TVector2 drawn = delta;
            if ((InputLimitTypes & ltRange) && &device == FActiveDevice && PullDragIntoInputRange(device, ghosts))
                drawn = PlaneCoords(device.DrawingPlane, box.Offset);
            for (TCADShape *s : ghosts) {
                s->DragShape(device, drawn, r, false, HitInfo == htShape ? -1 : s->HotHandle, HitInfo, false);
                s->PaintDraggingTree(device);
            }
            box.LastDragPoint = box.CurrentPoint;
            if (OnDragShapes)
                OnDragShapes(&device, dsMove, HitInfo, false);
            break;
        }
        case stInsert:
        case stPlace:
            if (FInsertingShape) {
                TCADColor c;
                FInsertingShape->GetRubberBandColor(c);
                device.Pen.SetColor(c);
                device.Pen.SetStyle(2);
                device.Brush.SetStyle(1);
                const TBox b{box.BasePoint, VectorAdd(box.BasePoint, box.Offset)};
                device.BeginShape(nullptr, m, skip);
                FInsertingShape->PaintBoundingRect(device, b, plane);
                device.EndShape();
            }
            break;
        default:
            break;
        }
        device.SetDepthTest(depth);
    }
    DrawOSnapMarker(device);
}

void TCADDocument::DrawOSnapMarker(TCADDevice &device)
{
    if (!(FState == stDragShapes || FState == stInsert || FState == stPlace) || !HasOSnap())
        return;
    const double zoom = device.GetZoomFactor();
    if (zoom <= 0)
        return;
    const double size = FOSnapParams.RectSize() / zoom;
    const TCADPen saved = device.Pen;
    device.Brush.SetStyle(1);
    device.Pen.SetStyle(0);
    device.Pen.SetWidth(2);
    device.Pen.SetColor(
        TCADColor{CurrentOSnap.IsControlPoint ? FOSnapParams.ControlColor() : FOSnapParams.Color(), 255});
    TMatrix4 m;
    bool skip = false;
    device.BeginShape(nullptr, m, skip);
    bool done = false;
    if (device.OnPaintOSnapMarker)
        device.OnPaintOSnapMarker(&device, size, CurrentOSnap, IdentityMatrix, done);
    if (!done)
        device.DrawOSnapMarkerPrimitive(CurrentOSnap, IdentityMatrix, size);
    device.EndShape();
    device.Pen = saved;
}

// ---------------------------------------------------------------- point constraints

TVector3 TCADDocument::ProjectToDrawingPlane(const TCADDevice &device, const TVector3 &point) const
{
    TVector3 p = point;
    const TVector3 dir = device.Camera().Direction();
    if (std::fabs(dir.X) != 1 && std::fabs(dir.Y) != 1 && std::fabs(dir.Z) != 1) {
        TVector3 hit;
        if (RayPlaneIntersection(point, dir, device.DrawingPlane.Origin(), device.DrawingPlane.Normal(), hit))
            p = hit;
    }
    return device.DrawingPlane.SetPointElevation(p, WorkElevation);
}

TVector3 TCADDocument::SnapToGridPoint(const TCADDevice &device, const TVector3 &point, bool useGrid) const
{
    if (HitInfo == htRotate || HasOSnap() || !useGrid || !(SnapSize > 0))
        return point;
    const TCADPlane &plane = device.DrawingPlane;
    TVector2 q = plane.WorldToPlane(point);
    const double sx = SnapSize, sy = SnapSize * SnapAspect;
    q.X = sx * std::nearbyint(q.X / sx);
    if (sy > 0)
        q.Y = sy * std::nearbyint(q.Y / sy);
    return plane.SetPointElevation(plane.PlaneToWorld(q), plane.PointElevation(point));
}

TVector3 TCADDocument::SnapToGridOffset(const TCADDevice &device, const TVector3 &offset, bool useGrid) const
{
    const TVector3 origin = device.DrawingPlane.PlaneToWorld(TVector2{0, 0});
    return VectorSub(SnapToGridPoint(device, VectorAdd(origin, offset), useGrid), origin);
}

void TCADDocument::FindOSnap(const TPoint &screenPoint)
{
    if (!FOSnapParams.Enabled() || !FActiveDevice)
        return;
    TCADDevice &device = *FActiveDevice;
    TCADShape *excluded = nullptr;
    const TVector3 *reference = nullptr;
    if (FState == stInsert || FState == stPlace) {
        excluded = FInsertingShape.get();
        if (FState == stPlace)
            reference = &FUserBox->BasePoint;
    } else if (FState == stDragShapes)
        excluded = DragShape;
    const int t = FOSnapParams.Tollerance();
    device.SetPickPlanes(TRect{screenPoint.X - t, screenPoint.Y - t, screenPoint.X + t, screenPoint.Y + t});
    TOSnapPointList list;
    for (int i = GetShapeCount() - 1; i >= 0; --i) {
        TCADShape *s = GetShape(i);
        if (!s->IsShown() || !device.BoxMeetsPickVolume(TBox{ZeroVector, s->DocSize()}, s))
            continue;
        // The dragged shape offers only its own snap kinds (none by default).
        s->FindOSnapPoints(device, list, reference, screenPoint, excluded);
    }
    TOSnapInfo best = ChooseBestOSnap(device, list);
    if (best.Kind != ohtNone && !best.MovingShape)
        best.MovingShape = excluded;
    if (!SetCurrentOSnap(best))
        SetCurrentOSnap(TOSnapInfo{});
}

bool TCADDocument::SetCurrentOSnap(const TOSnapInfo &info)
{
    TOSnapInfo v = info;
    if (v.Kind != ohtNone) {
        Assert(v.Shape != nullptr, kCADInteractionUnit, "Punto di snap senza oggetto");
        if (v.Kind > 15 || !(FOSnapParams.AllowOSnap() & (1u << v.Kind)))
            return false;
    } else
        v = TOSnapInfo{};
    if (!SameSnap(v, CurrentOSnap)) {
        if (FActiveDevice && !FActiveDevice->RepaintsOverlays())
            FActiveDevice->OSnapMarkerShown = false;
        CurrentOSnap = v;
        if (FState == stInsert)
            InsertOSnap = v;
        if (FActiveDevice) {
            FActiveDevice->OSnapMarkerShown = v.Kind != ohtNone;
            FActiveDevice->Invalidate();
        }
    }
    return true;
}

void TCADDocument::AdjustPoint(const TVector3 &point, bool useOSnap, TVector3 &result, bool orthoFlag)
{
    result = point;
    if ((FState == stDragShapes && HitInfo == htRotate) || !FActiveDevice || !IsEditDevice(*FActiveDevice))
        return;
    const bool dragging = FState == stDragShapes, placing = FState == stPlace;
    if (useOSnap) {
        if (!(dragging || FState == stInsert || placing) || !HasOSnap())
            return;
        // A snap the moving shape offers itself is shown, not applied.
        if ((placing && CurrentOSnap.Shape == FInsertingShape.get()) || (dragging && CurrentOSnap.Shape == DragShape))
            return;
        if (OnGetCustomOSnapInfo)
            OnGetCustomOSnapInfo(false, CurrentOSnap);
        result = CurrentOSnap.Point;
        if (dragging || placing)
            result = FActiveDevice->DrawingPlane.MoveToElevationOf(result, FUserBox->BasePoint);
        if (dragging && HitInfo == htShape && DragShape && !DragShape->MagnetHost())
            DragShape->AdjustDragPoint(result, false, result);
        return;
    }
    if (!(dragging || placing) || !orthoFlag || (HasOSnap() && CurrentOSnap.Shape != DragShape))
        return;
    const TCADPlane &plane = FActiveDevice->DrawingPlane;
    TVector2 q = PlaneCoords(plane, point);
    if (std::fabs(q.X) >= std::fabs(q.Y))
        q.Y = 0;
    else
        q.X = 0;
    result = VectorAdd(VectorScale(plane.Axis1(), q.X), VectorScale(plane.Axis2(), q.Y));
}

bool TCADDocument::IsInsideInputRange(const TCADDevice &device, const TVector3 &point)
{
    if (FState != stInsert && FState != stPlace && FState != stZoomWindowArmed)
        return true;
    const TCADPlane &plane = device.DrawingPlane;
    TVector2 lo{1e300, 1e300}, hi{-1e300, -1e300};
    for (const TVector3 &c : BoxCorners(GetUserInputRange())) {
        const TVector2 q = plane.WorldToPlane(c);
        lo.X = std::min(lo.X, q.X), lo.Y = std::min(lo.Y, q.Y), hi.X = std::max(hi.X, q.X), hi.Y = std::max(hi.Y, q.Y);
    }
    auto inside = [&](const TVector3 &p) {
        const TVector2 q = plane.WorldToPlane(p);
        return q.X >= lo.X && q.X <= hi.X && q.Y >= lo.Y && q.Y <= hi.Y;
    };
    if (!inside(point))
        return false;
    if (FState == stInsert && PlaceMode == 0 && FInsertingShape)
        return inside(VectorAdd(point, FInsertingShape->DocSize()));
    return true;
}

void TCADDocument::HideOSnapMarker()
{
    if (HasOSnap() && FActiveDevice)
        FActiveDevice->Invalidate();
}

} // namespace kelvo::cad

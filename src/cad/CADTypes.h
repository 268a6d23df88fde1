#pragma once
// Enumerations, small records and plain input records shared by the CAD
// document, its devices and its shapes.

#include "cad/CADMath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::cad {

struct TPoint {
    int X = 0, Y = 0;
};
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TCADViewport {
    int X = 0, Y = 0, Width = 0, Height = 0;  // Y counted from the bottom
};

// Shift set of a mouse or key record: the bit layout of the platform.
using TShiftState = uint16_t;
enum : TShiftState { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A mouse message as the window passes it: the shift set and the client point.
struct TCADMouseInput {
    TShiftState Shift = 0;
    TPoint Point;
};

// Key codes the document reacts to (the platform's virtual keys).
enum : uint16_t { VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_DELETE = 0x2E, VK_F2 = 0x71, VK_F5 = 0x74 };

enum TCADHandlePainterType { hpStippleHandle, hpCustomHandle };
enum TCADHZScrollingType { hzsNoScroll, hzsAlways, hzsWhenMouseDown };
enum TMultiSelectType { mstNormal, mstOnlyClickShape, mstClickShapeAfter, mstNormalExt };
enum TInputLimitType { ltScroll = 1, ltRange = 2 };
using TInputLimitTypes = uint8_t;
enum TDragState { dsBegin, dsMove, dsAccept, dsAbort };
enum TCADHitTestInfo {
    htNone, htShape, htLB, htLeft, htLT, htTop, htRT, htRight, htRB, htBottom, htRotate, htPoint,
    htCustom1, htCustom2, htCustom3, htCustom4
};
enum TZoomType { ztZoomIn, ztZoomOut, ztZoomWin, ztZoomLimit, ztZoomExt, ztZoomPrev };
enum TCADDocumentState {
    stIdle, stDragShapes, stSelectWindow, stInsert, stPlace, stEditShape, stZoomWindowArmed, stZoomWindow,
    stActivationClick, stOrbit
};
enum TCADViewerModeType { vmBrowse, vmEdit, vmReadOnly, vmFullReadOnly };
enum TCADGridType { gtDot, gtLine };

// Cursor codes of the platform; the windows map them to their own cursors.
using TCursor = int16_t;
constexpr TCursor crDefault = 0, crCross = -3;
constexpr TCursor crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crNo = -18, crHandPoint = -21,
                  crSizeAll = -22;
// The library's own cursors.
constexpr TCursor crCADRotation = -30, crCADSizeCopy = -31, crCADCrossZoom = -32, crCADOrbit = -33, crCADPan = -34;

enum TOSnapHitTest {
    ohtNone, ohtEnd, ohtMid, ohtCen, ohtQuad, ohtPerp, ohtNear, ohtCustom1, ohtCustom2, ohtCustom3, ohtCustom4
};
// Bit k for kind k.
using TOSnapHitTests = uint16_t;
constexpr TOSnapHitTests OSnapBit(TOSnapHitTest k) { return static_cast<TOSnapHitTests>(1u << k); }
constexpr TOSnapHitTests AllOSnapKinds = 0x07FE;  // ohtEnd .. ohtCustom4

class TCADShape;

struct TOSnapInfo {
    uint8_t Kind = ohtNone;
    TVector3 Point;
    double Distance = 0;
    TCADShape *Shape = nullptr;
    double Depth = 0;
    TCADShape *MovingShape = nullptr;  // the shape being inserted or dragged that the snap serves
    bool IsControlPoint = false;       // wins over ordinary points; drawn in the control colour
    int Tag = 0;                       // the shapes' own data, carried unchanged
};

struct TCADGradientColor {
    TColor Color = 0;  // top byte: 255 minus the alpha
    float Position = 0;
};
struct TCADGradientInfo {
    uint8_t Kind = 0;
    double Angle = 0;
    std::vector<TCADGradientColor> Colors;
    bool Centered = false;
};

// Timers go through the host (a window with real timers, or a test that
// ticks them by hand).
class TCADTimer;
class ICADTimerHost {
public:
    virtual ~ICADTimerHost() = default;
    virtual void TimerChanged(TCADTimer *timer) = 0;
    virtual void TimerDestroyed(TCADTimer *timer) = 0;
};

class TCADTimer {
public:
    TCADTimer(int interval, std::function<void()> onTimer) : Interval(interval), OnTimer(std::move(onTimer)) {}
    ~TCADTimer()
    {
        if (Host)
            Host->TimerDestroyed(this);
    }
    TCADTimer(const TCADTimer &) = delete;
    TCADTimer &operator=(const TCADTimer &) = delete;
    void SetHost(ICADTimerHost *host)
    {
        if (Host)
            Host->TimerDestroyed(this);
        Host = host;
        if (Host)
            Host->TimerChanged(this);
    }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value)
    {
        if (value == FEnabled)
            return;
        FEnabled = value;
        if (Host)
            Host->TimerChanged(this);
    }
    void SetInterval(int ms)
    {
        Interval = ms;
        if (Host)
            Host->TimerChanged(this);
    }
    // The host calls it when the interval elapsed.
    void Tick()
    {
        if (FEnabled && OnTimer)
            OnTimer();
    }
    int Interval;
    std::function<void()> OnTimer;
    ICADTimerHost *Host = nullptr;

private:
    bool FEnabled = false;
};

} // namespace kelvo::cad

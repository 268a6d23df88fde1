#pragma once
// Stateless routines of the CAD library: object-snap tests, regions of thick
// polygons, arcs, view directions, view and projection matrices, mouse
// records, small rectangle, angle and colour routines.

#include "cad/CADRegion.h"
#include "cad/CADTypes.h"

#include <vector>

namespace kelvo::cad {

class TCADDevice;
class TCADCamera;
class TCADShape;

// Object-snap candidates of one search.
class TOSnapPointList {
public:
    int AddSnapPoint(const TOSnapInfo &candidate, TCADShape *shape);
    bool GetSnapPoint(int index, TOSnapInfo &candidate) const;
    int Count() const { return static_cast<int>(Items.size()); }
    void Delete(int index) { Items.erase(Items.begin() + index); }
    std::vector<TOSnapInfo> Items;
};

TPoint MakePointI(int x, int y);
// Halves to even, as the platform's Round.
TPoint RoundPoint2D(const TVector2 &p);
TCADRegion CreateWidePolygonRegion(const std::vector<TPoint> &points, int width);
TCADRegion InflateRegion(const TCADRegion &region, int amount);
void ArcPoints(const TVector3 &center, const TCADPlane *plane, int first, TAVector3 &points, double step,
               double startAngle, double endAngle, double radiusY, double radiusX);
std::array<TVector3, 8> BoxCorners(const TBox &box);
TColor BlendColors(TColor color1, TColor color2, uint8_t alpha);
void LookAtMatrix(const TVector3 &eye, const TVector3 &target, const TVector3 &up, TMatrix4 &m);
void OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar, TMatrix4 &m);
// Rect in client pixels (Y downwards); clientHeight is the height the screen Y is flipped with
// (the viewport's top edge when not given).
void PickMatrix(const TCADViewport &viewport, const TRect &rect, TMatrix4 &m, int clientHeight = -1);
void GetViewDirection(TCADViewType viewType, TVector3 &direction, TVector3 &up);
TCADPlaneType GetViewPlaneType(const TCADCamera &camera);
TCADPlaneType GetViewPlaneType(const TVector3 &direction);
double RoundAwayFromZero(double x);
bool SameRect(const TRect &a, const TRect &b);
void NormalizeRect2D(TRect2D &r);
bool SameOSnapPoint(const TOSnapInfo &a, const TOSnapInfo &b);
void BetterOSnapPoint(const TOSnapInfo &a, const TOSnapInfo &b, TOSnapInfo &result);
void TestOSnapPoint(const TCADDevice &device, const TVector3 &point, const TPoint &mouse, TOSnapInfo &result,
                    int tolerance);
void OSnapMidPoint(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                   int tolerance, const TPoint &mouse);
void OSnapPerpendicular(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                        int tolerance, const TPoint &mouse, const TVector3 &referencePoint);
void OSnapNearest(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                  int tolerance, const TPoint &mouse);
void OSnapLine(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
               TOSnapHitTests kinds, int tolerance, const TVector3 *referencePoint, const TPoint &mouse);
double PointAngle(const TPoint &center, const TPoint &p);
void RotatePointAbout(const TPoint &p, const TPoint &center, TPoint &result, double angle);
void ExtendRectByPoint(TRect &r, const TPoint &p);
void RotatedRectBounds(const TRect &r, TRect &result, double angle);
void SquareAroundRect(const TRect &r, TRect &result);  // result in the sized form
TPoint RectCenter(const TRect &r);
TPoint SizedRectCenter(const TRect &r);
void SizedRectToRect(const TRect &r, TRect &result);
uint32_t GradientColorToARGB(TColor color);
uint32_t CADColorToARGB(const TCADColor &color);
// The shift set from a mouse message's key flags plus the Alt key state.
TShiftState DecodeMouseKeys(bool shift, bool ctrl, bool left, bool middle, bool right, bool alt);

} // namespace kelvo::cad

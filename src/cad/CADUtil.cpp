/*
 * Geometry helpers for the CAD library: object snapping, widened polygon regions, arcs, view and
 * projection matrices, screen rectangles and colour conversion. The snap functions measure in
 * screen pixels but report world points; OSnapLine tries the single-kind tests in order of
 * priority and merges their results through BetterOSnapPoint. Matrices keep the translation in row
 * 3, so points are row vectors and the left factor of a product applies first. Some rectangles
 * carry a width and height in Right and Bottom, and the helpers for these are separate from those
 * for plain edges.
 */
#include "cad/CADUtil.h"

#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADLocali.h"
#include "cad/CADObjects.h"
#include "cad/CADTriangulate.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::cad {

namespace {
constexpr const char *kCADUtilUnit = "Lib\\CADDocuments\\CADUtil";
constexpr double kPi = 3.14159265358979323846;
double ScreenDistance(const TVector2 &a, const TPoint &m)
{
    return std::hypot(a.X - m.X, a.Y - m.Y);
}
} // namespace

// Stores a copy stamped with the shape and returns its index; an empty candidate is refused with
// -1, so the list holds no ohtNone entries from here.
int TOSnapPointList::AddSnapPoint(const TOSnapInfo &candidate, TCADShape *shape)
{
    if (candidate.Kind == ohtNone)
        return -1;
    TOSnapInfo c = candidate;
    c.Shape = shape;
    Items.push_back(c);
    return static_cast<int>(Items.size()) - 1;
}

bool TOSnapPointList::GetSnapPoint(int index, TOSnapInfo &candidate) const
{
    if (index < 0 || index >= Count())
        return false;
    candidate = Items[static_cast<size_t>(index)];
    return true;
}

TPoint MakePointI(int x, int y) { return TPoint{x, y}; }

TPoint RoundPoint2D(const TVector2 &p) { return TPoint{static_cast<int>(detail::RoundEven(p.X)), static_cast<int>(detail::RoundEven(p.Y))}; }

// An amount of 0 gives an empty region, not an unchanged copy, so callers that want the plain
// shape must handle 0 themselves.
TCADRegion InflateRegion(const TCADRegion &region, int amount)
{
    if (amount == 0)
        return TCADRegion();
    return region.Inflated(amount);
}

// Widens the polygon triangle by triangle and unites the pieces; if the triangulation throws, the
// whole region is inflated instead.
TCADRegion CreateWidePolygonRegion(const std::vector<TPoint> &points, int width)
{
    if (points.empty() || width == 0)
        return TCADRegion(points);
    TTriangulate t;
    for (const auto &p : points)
        t.AddPoint(TVector3{double(p.X), double(p.Y), 0});
    // The triangulation expects a closed chain, so the first point is added again.
    t.AddPoint(TVector3{double(points[0].X), double(points[0].Y), 0});
    try {
        t.Triangulate();
    } catch (const std::exception &) {
        return InflateRegion(TCADRegion(points), width);
    }
    TCADRegion out;
    for (int k = 0; k < t.TriangleCount(); ++k) {
        const TTriangle &tr = t.GetTriangle(k);
        const TVector3 v[3] = {tr.A, tr.B, tr.C};
        TCADRegion::Polygon hex(6);
        for (int i = 0; i < 3; ++i) {
            TVector3 a = v[i], b = v[(i + 1) % 3];
            TVector3 u = VectorNormalize(VectorSub(b, a));
            TVector3 pa = VectorAddScaled(a, u, -width), pb = VectorAddScaled(b, u, width);
            // Each edge is lengthened by width at both ends, and the indexes place the two points
            // of each corner side by side. For (0,0), (10,0), (0,10) and width 2, the first edge
            // fills hex[0] with (-2,0) and hex[3] with (12,0), while the last edge puts (0,-2)
            // into hex[1].
            hex[static_cast<size_t>(2 * i)] = RoundPoint2D({pa.X, pa.Y});
            hex[static_cast<size_t>((2 * i + 3) % 6)] = RoundPoint2D({pb.X, pb.Y});
        }
        out.Union(TCADRegion(hex));
    }
    return out;
}

// Angles are in radians, and radiusY comes before radiusX in the arguments. Entries of points
// before first are kept; the vector is resized to end with the arc.
void ArcPoints(const TVector3 &center, const TCADPlane *plane, int first, TAVector3 &points, double step,
               double startAngle, double endAngle, double radiusY, double radiusX)
{
    Assert(plane != nullptr, kCADUtilUnit, "Piano assegnato");
    NormalizeAngle(startAngle);
    NormalizeAngle(endAngle);
    // An arc that passes the zero angle gets its end one turn later, so the angles rise. Equal
    // angles give a single point.
    if (endAngle < startAngle)
        endAngle += 2 * kPi;
    if (step == 0)
        step = kPi / 32;
    // Counts the whole steps plus the start point: a quarter turn at the default step of kPi / 32
    // gives 17 points.
    const int n = static_cast<int>(std::trunc((endAngle - startAngle) / step)) + 1;
    points.resize(static_cast<size_t>(first + n));
    for (int i = 0; i < n; ++i) {
        double a = std::min(startAngle + i * step, endAngle);
        TVector3 q = VectorAdd(VectorScale(plane->Axis1(), radiusX * std::cos(a)),
                               VectorScale(plane->Axis2(), radiusY * std::sin(a)));
        points[static_cast<size_t>(first + i)] = VectorAdd(center, q);
    }
}

// The first four corners lie on the minimum X face and the last four on the maximum X face, both
// in the same order round the face, so corner i + 4 is corner i moved along X.
std::array<TVector3, 8> BoxCorners(const TBox &b)
{
    const TVector3 &l = b.Min, &h = b.Max;
    return {TVector3{l.X, l.Y, l.Z}, TVector3{l.X, l.Y, h.Z}, TVector3{l.X, h.Y, h.Z}, TVector3{l.X, h.Y, l.Z},
            TVector3{h.X, l.Y, l.Z}, TVector3{h.X, l.Y, h.Z}, TVector3{h.X, h.Y, h.Z}, TVector3{h.X, h.Y, l.Z}};
}

// alpha is the weight of color1: 255 gives color1 and 0 gives color2. With channel values 200 and
// 100 and alpha 51 the result is 120. The top byte of the result stays 0.
TColor BlendColors(TColor color1, TColor color2, uint8_t alpha)
{
    TColor out = 0;
    for (int sh = 0; sh <= 16; sh += 8) {
        double c1 = (color1 >> sh) & 0xFF, c2 = (color2 >> sh) & 0xFF;
        long v = detail::RoundEven((c2 * (255 - alpha) + c1 * alpha) / 255.0);
        out |= static_cast<TColor>(v & 0xFF) << sh;
    }
    return out;
}

void LookAtMatrix(const TVector3 &eye, const TVector3 &target, const TVector3 &up, TMatrix4 &m)
{
    // As the view matrix has always been built: the vectors are not normalised.
    TVector3 f = VectorSub(target, eye);
    // up must not be parallel to the line of sight, or s and u become zero and the matrix
    // collapses.
    TVector3 s = VectorCross(f, up);
    TVector3 u = VectorCross(s, f);
    m = IdentityMatrix;
    m[0][0] = s.X, m[1][0] = s.Y, m[2][0] = s.Z;
    m[0][1] = u.X, m[1][1] = u.Y, m[2][1] = u.Z;
    m[0][2] = -f.X, m[1][2] = -f.Y, m[2][2] = -f.Z;
    // The eye is moved to the origin before the axes are applied. Since f keeps its length, the
    // target lands at Z = -|f|², for example -25 when it is 5 units away.
    m = MatrixMultiply(TranslationMatrix(VectorScale(eye, -1)), m);
}

// Maps each range to -1..1, with zNear going to -1 and zFar to 1. For left 0 and right 10 the
// scale is 0.2 and the shift -1, so X = 10 becomes 1. The two limits of a range must differ, as
// their difference is a divisor.
void OrthoMatrix(double left, double right, double bottom, double top, double zNear, double zFar, TMatrix4 &m)
{
    m = IdentityMatrix;
    m[0][0] = 2 / (right - left);
    m[3][0] = -(right + left) / (right - left);
    m[1][1] = 2 / (top - bottom);
    m[3][1] = -(top + bottom) / (top - bottom);
    m[2][2] = 2 / (zFar - zNear);
    m[3][2] = -(zFar + zNear) / (zFar - zNear);
}

// Builds the matrix that enlarges the picked rectangle to fill the whole viewport, to be applied
// after the projection. An empty rectangle leaves the identity.
void PickMatrix(const TCADViewport &vp, const TRect &rect, TMatrix4 &m, int clientHeight)
{
    m = IdentityMatrix;
    const double w = std::abs(rect.Right - rect.Left), h = std::abs(rect.Bottom - rect.Top);
    if (w == 0 || h == 0)
        return;
    if (clientHeight < 0)
        clientHeight = vp.Y + vp.Height;
    // The rectangle's centre in window coordinates from the bottom: the screen Y is flipped once.
    const double cx = (rect.Left + rect.Right) / 2.0;
    const double cy = clientHeight - (rect.Top + rect.Bottom) / 2.0;
    // For a 200 by 100 viewport at the origin and a rectangle from X 50 to 100, the scale is 4 and
    // the shift 1: X = 50 is -0.5 before and -1 after, X = 100 is 0 before and 1 after.
    m[0][0] = vp.Width / w;
    m[1][1] = vp.Height / h;
    m[3][0] = (vp.Width - 2 * (cx - vp.X)) / w;
    m[3][1] = (vp.Height - 2 * (cy - vp.Y)) / h;
}

void GetViewDirection(TCADViewType viewType, TVector3 &direction, TVector3 &up)
{
    // Seen from above or below, the Z axis is parallel to the direction and cannot serve as up, so
    // Y takes its place.
    up = (viewType == TCADViewType::vtUp || viewType == TCADViewType::vtDown) ? YAxis : ZAxis;
    switch (viewType) {
    case TCADViewType::vtUp: direction = {0, 0, 1}; break;
    case TCADViewType::vtDown: direction = {0, 0, -1}; break;
    case TCADViewType::vtLeft: direction = {-1, 0, 0}; break;
    case TCADViewType::vtRight: direction = {1, 0, 0}; break;
    case TCADViewType::vtFront: direction = {0, -1, 0}; break;
    case TCADViewType::vtBack: direction = {0, 1, 0}; break;
    case TCADViewType::vtSO: direction = {-1, -1, 1}; break;
    case TCADViewType::vtSE: direction = {1, -1, 1}; break;
    case TCADViewType::vtNE: direction = {1, 1, 1}; break;
    case TCADViewType::vtNO: direction = {-1, 1, 1}; break;
    // A custom view keeps the direction the caller passed in, which is then only normalised;
    // direction is an input in this case.
    case TCADViewType::vtCustom: break;
    }
    direction = VectorNormalize(direction);
}

TCADPlaneType GetViewPlaneType(const TVector3 &d)
{
    // The comparison is exact, so d must be a unit vector lying precisely on the axis. Oblique
    // directions, like those along Z, fall through to the XY plane.
    if (std::fabs(VectorDot(d, XAxis)) == 1)
        return TCADPlaneType::planeYZ;
    if (std::fabs(VectorDot(d, YAxis)) == 1)
        return TCADPlaneType::planeXZ;
    return TCADPlaneType::planeXY;
}

TCADPlaneType GetViewPlaneType(const TCADCamera &camera) { return GetViewPlaneType(camera.Direction()); }

// 2.1 becomes 3 and -2.1 becomes -3; whole numbers stay as they are.
double RoundAwayFromZero(double x)
{
    double t = std::trunc(x);
    if (t == x)
        return x;
    return x > 0 ? t + 1 : t - 1;
}

bool SameRect(const TRect &a, const TRect &b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

void NormalizeRect2D(TRect2D &r)
{
    if (r.Min.X > r.Max.X)
        std::swap(r.Min.X, r.Max.X);
    if (r.Min.Y > r.Max.Y)
        std::swap(r.Min.Y, r.Max.Y);
}

bool SameOSnapPoint(const TOSnapInfo &a, const TOSnapInfo &b)
{
    return a.Kind == b.Kind && VectorEqual(a.Point, b.Point) && a.Shape == b.Shape;
}

// A point that belongs to a shape beats one without a shape; then the kind that comes first in
// TOSnapHitTest wins, and between equal kinds the nearer one, with b taken on a tie. An empty
// candidate loses to a found one. result may be the same object as a or b, since nothing is read
// after the assignment.
void BetterOSnapPoint(const TOSnapInfo &a, const TOSnapInfo &b, TOSnapInfo &result)
{
    const bool ae = a.Kind == ohtNone, be = b.Kind == ohtNone;
    if (!ae && a.Shape && !b.Shape)
        result = a;
    else if (!be && b.Shape && !a.Shape)
        result = b;
    else if (!ae && !be && a.Kind != b.Kind)
        result = a.Kind < b.Kind ? a : b;
    else if (ae)
        result = be ? a : b;
    else if (be)
        result = a;
    else
        result = a.Distance < b.Distance ? a : b;
}

void TestOSnapPoint(const TCADDevice &device, const TVector3 &point, const TPoint &mouse, TOSnapInfo &result,
                    int tolerance)
{
    result = TOSnapInfo{};
    double d = ScreenDistance(device.WorldToScreen(point), mouse);
    if (d <= tolerance) {
        // ohtEnd only marks a hit here; callers testing another kind replace it afterwards.
        // tolerance and Distance are in pixels.
        result.Kind = ohtEnd;
        result.Point = point;
        result.Distance = d;
    }
}

void OSnapMidPoint(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                   int tolerance, const TPoint &mouse)
{
    TestOSnapPoint(device, VectorScale(VectorAdd(p1, p2), 0.5), mouse, result, tolerance);
    if (result.Kind != ohtNone)
        result.Kind = ohtMid;
}

void OSnapPerpendicular(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                        int tolerance, const TPoint &mouse, const TVector3 &referencePoint)
{
    const double len = VectorDistance(p1, p2);
    if (len == 0)
        return;
    TVector3 u = VectorScale(VectorSub(p2, p1), 1 / len);
    double t = VectorDot(u, VectorSub(referencePoint, p1));
    // The foot of the perpendicular must lie within the segment. Here and for a zero length,
    // result is left untouched, so the caller must pass it in empty.
    if (t < 0 || t > len)
        return;
    TVector3 f = VectorAddScaled(p1, u, t);
    // The reference point lies on the line itself, so no perpendicular leads from it.
    if (VectorEqual(f, referencePoint)) {
        result = TOSnapInfo{};
        return;
    }
    TestOSnapPoint(device, f, mouse, result, tolerance);
    if (result.Kind != ohtNone)
        result.Kind = ohtPerp;
}

namespace {

// With the document's grid snap on, a point near a line is taken where the
// line crosses the grid line nearest to it: a point of the line that keeps
// the grid along it, not wherever the pointer happened to be. False when
// the line crosses no grid line there (the grid point applies instead).
bool NearPointOnGrid(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TVector3 &point)
{
    const TCADDocument *doc = device.CADDocument();
    if (!doc || !doc->SnapToGrid() || !(doc->SnapSize > 0))
        return true;
    const TCADPlane &plane = device.DrawingPlane;
    const TVector2 a = plane.WorldToPlane(p1), b = plane.WorldToPlane(p2), q = plane.WorldToPlane(point);
    const double steps[2] = {doc->SnapSize, doc->SnapSize * doc->SnapAspect};
    double best = -1, bestT = 0;
    for (int k = 0; k < 2; ++k) {
        const double step = steps[k], from = k ? a.Y : a.X, to = k ? b.Y : b.X, at = k ? q.Y : q.X;
        if (!(step > 0) || std::fabs(to - from) < 1e-12)
            continue;
        // t is the position along the segment, from 0 to 1, where it crosses the grid line nearest
        // to the point. For (0,0) to (10,4), step 1 and the point (4.2, 1.68), the X line gives t
        // = 0.4 at (4, 1.6) and the Y line t = 0.5 at (5, 2); the first is nearer and wins.
        const double t = (step * std::nearbyint(at / step) - from) / (to - from);
        if (t < 0 || t > 1)
            continue;
        const double d = std::hypot(a.X + t * (b.X - a.X) - q.X, a.Y + t * (b.Y - a.Y) - q.Y);
        if (best < 0 || d < best) {
            best = d;
            bestT = t;
        }
    }
    if (best < 0)
        return false;
    point = VectorAddScaled(p1, VectorSub(p2, p1), bestT);
    return true;
}

} // namespace

void OSnapNearest(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
                  int tolerance, const TPoint &mouse)
{
    result = TOSnapInfo{};
    TVector2 s1 = device.WorldToScreen(p1), s2 = device.WorldToScreen(p2);
    TVector2 d = Vector2DSub(s2, s1);
    double sl = Vector2DLength(d);
    // The line is seen end-on and has no direction on the screen.
    if (sl == 0)
        return;
    TVector2 su = Vector2DScale(d, 1 / sl);
    double t = (mouse.X - s1.X) * su.X + (mouse.Y - s1.Y) * su.Y;
    if (t < 0 || t > sl)
        return;
    TVector2 foot = Vector2DAdd(s1, Vector2DScale(su, t));
    double dist = ScreenDistance(foot, mouse);
    if (dist > tolerance)
        return;
    double wl = VectorDistance(p1, p2);
    TVector3 wu = VectorNormalize(VectorSub(p2, p1));
    TVector3 point = VectorAddScaled(p1, wu, t * wl / sl);
    if (!NearPointOnGrid(device, p1, p2, point))
        return;
    result.Kind = ohtNear;
    result.Point = point;
    // The distance is that of the foot on the screen, taken before any move to the grid.
    result.Distance = dist;
}

// Tries end, middle, perpendicular and nearest in that order, each only if the earlier ones found
// nothing. Nearest comes last because it can match anywhere along the line and would hide the
// exact points. The perpendicular also needs a reference point.
void OSnapLine(const TCADDevice &device, const TVector3 &p1, const TVector3 &p2, TOSnapInfo &result,
               TOSnapHitTests kinds, int tolerance, const TVector3 *referencePoint, const TPoint &mouse)
{
    result = TOSnapInfo{};
    TOSnapInfo a, b;
    if (kinds & OSnapBit(ohtEnd)) {
        TestOSnapPoint(device, p1, mouse, a, tolerance);
        TestOSnapPoint(device, p2, mouse, b, tolerance);
        BetterOSnapPoint(a, b, result);
    }
    if (result.Kind == ohtNone && (kinds & OSnapBit(ohtMid))) {
        OSnapMidPoint(device, p1, p2, a, tolerance, mouse);
        BetterOSnapPoint(result, a, result);
    }
    if (result.Kind == ohtNone && referencePoint && (kinds & OSnapBit(ohtPerp))) {
        a = TOSnapInfo{};
        OSnapPerpendicular(device, p1, p2, a, tolerance, mouse, *referencePoint);
        BetterOSnapPoint(result, a, result);
    }
    if (result.Kind == ohtNone && (kinds & OSnapBit(ohtNear))) {
        OSnapNearest(device, p1, p2, a, tolerance, mouse);
        BetterOSnapPoint(result, a, result);
    }
}

// Returns degrees from 0 up to 360, growing from +X towards +Y, which is clockwise where Y points
// down. Offsets (-1, 1) give 135 and (1, -1) give 315; a point on the centre gives 90.
double PointAngle(const TPoint &center, const TPoint &p)
{
    const double dx = p.X - center.X, dy = p.Y - center.Y;
    if (dx == 0)
        return dy >= 0 ? 90 : 270;
    const double r = std::atan(std::fabs(dy) / std::fabs(dx)) * 180 / kPi;
    if (dx >= 0)
        return dy >= 0 ? r : 360 - r;
    return dy >= 0 ? 180 - r : 180 + r;
}

// angle is in degrees and is added to the point's own angle: (10, 0) turned by 90 about the origin
// becomes (0, 10). result may be the same object as p, which is read completely first.
void RotatePointAbout(const TPoint &p, const TPoint &center, TPoint &result, double angle)
{
    const double dx = p.X - center.X, dy = p.Y - center.Y;
    const double sq = dx * dx + dy * dy;
    const double e = sq <= 0.1 ? 0 : std::sqrt(sq);
    const double a = (PointAngle(center, p) + angle) * kPi / 180;
    result = TPoint{center.X + static_cast<int>(detail::RoundEven(e * std::cos(a))),
                    center.Y + static_cast<int>(detail::RoundEven(e * std::sin(a)))};
}

void ExtendRectByPoint(TRect &r, const TPoint &p)
{
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
}

void RotatedRectBounds(const TRect &r, TRect &result, double angle)
{
    // Starting from r keeps the unrotated rectangle inside the bounds: 100 by 20 turned by 90
    // degrees gives 100 by 100, not 20 by 100.
    result = r;
    TPoint c = RectCenter(r);
    const TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    for (const auto &p : corners) {
        TPoint q;
        RotatePointAbout(p, c, q, angle);
        ExtendRectByPoint(result, q);
    }
}

// The result holds the side length in Right and Bottom, not edges. The rectangle 0, 0, 100, 40
// gives Left 0, Top -30 and size 100 by 100.
void SquareAroundRect(const TRect &r, TRect &result)
{
    const int w = r.Right - r.Left, h = r.Bottom - r.Top, s = std::max(w, h);
    result = TRect{r.Left - (s - w) / 2, r.Top - (s - h) / 2, s, s};
}

TPoint RectCenter(const TRect &r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }
// Right and Bottom are a width and a height here: {10, 20, 100, 40} has its centre at (60, 40).
TPoint SizedRectCenter(const TRect &r) { return TPoint{r.Left + r.Right / 2, r.Top + r.Bottom / 2}; }
void SizedRectToRect(const TRect &r, TRect &result) { result = TRect{r.Left, r.Top, r.Left + r.Right, r.Top + r.Bottom}; }

// The top byte is stored inverted, so 0 there means opaque, and red sits in the lowest byte:
// 0x000000FF becomes 0xFFFF0000.
uint32_t GradientColorToARGB(TColor color)
{
    const uint32_t a = 255u - ((color >> 24) & 0xFF);
    const uint32_t r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Unlike a gradient colour, the alpha comes from its own field and is not inverted; the top byte
// of Color is ignored.
uint32_t CADColorToARGB(const TCADColor &c)
{
    const uint32_t r = c.Color & 0xFF, g = (c.Color >> 8) & 0xFF, b = (c.Color >> 16) & 0xFF;
    return (uint32_t(c.Alpha) << 24) | (r << 16) | (g << 8) | b;
}

// middle comes before right and alt is last, so the arguments do not follow the bit order of the
// shift set. ssDouble is not set here.
TShiftState DecodeMouseKeys(bool shift, bool ctrl, bool left, bool middle, bool right, bool alt)
{
    TShiftState s = 0;
    if (shift)
        s |= ssShift;
    if (ctrl)
        s |= ssCtrl;
    if (left)
        s |= ssLeft;
    if (middle)
        s |= ssMiddle;
    if (right)
        s |= ssRight;
    if (alt)
        s |= ssAlt;
    return s;
}

} // namespace kelvo::cad

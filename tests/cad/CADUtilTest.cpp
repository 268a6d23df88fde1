// Shared routines, regions and triangulation.

#include "RecordingDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADShape.h"
#include "cad/CADTriangulate.h"
#include "cad/CADUtil.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::cad::test;

namespace {
constexpr double kPi = 3.14159265358979323846;

TOSnapInfo Snap(TOSnapHitTest kind, double distance, TCADShape *shape = nullptr, double x = 0)
{
    TOSnapInfo i;
    i.Kind = kind;
    i.Distance = distance;
    i.Shape = shape;
    i.Point = {x, 0, 0};
    return i;
}

double TriangleArea(const TTriangle &t)
{
    return std::fabs((t.B.X - t.A.X) * (t.C.Y - t.A.Y) - (t.B.Y - t.A.Y) * (t.C.X - t.A.X)) / 2;
}

bool StrictlyInside(const TTriangle &t, double x, double y)
{
    auto side = [](const TVector3 &a, const TVector3 &b, double px, double py) {
        return (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
    };
    double d1 = side(t.A, t.B, x, y), d2 = side(t.B, t.C, x, y), d3 = side(t.C, t.A, x, y);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

TTriangulate Triangulated(const std::vector<TVector2> &outline, bool close = true)
{
    TTriangulate t;
    for (const auto &p : outline)
        t.AddPoint({p.X, p.Y, 0});
    if (close)
        t.AddPoint({outline[0].X, outline[0].Y, 0});
    t.Triangulate();
    return t;
}
} // namespace

TEST(CADUtil, ArcPointsOfAFullTurn)
{
    TCADPlane plane;
    TAVector3 pts;
    ArcPoints({10, 20, 0}, &plane, 0, pts, 0, 0, 2 * kPi, 5, 5);
    ASSERT_EQ(pts.size(), 65u);
    EXPECT_NEAR(pts.front().X, 15, 1e-9);
    EXPECT_NEAR(pts.back().X, pts.front().X, 1e-9);
    EXPECT_NEAR(pts.back().Y, pts.front().Y, 1e-9);
    EXPECT_NEAR(pts[16].Y, 25, 1e-9);  // a quarter turn
    EXPECT_THROW(ArcPoints({}, nullptr, 0, pts, 0, 0, 1, 1, 1), EAssertionFailed);
}

TEST(CADUtil, AnglesAndRounding)
{
    struct Case {
        TPoint p;
        double angle;
    } cases[] = {{{1, -1}, 315}, {{0, -5}, 270}, {{0, 3}, 90}, {{-2, 2}, 135}, {{-1, -1}, 225}, {{4, 0}, 0}};
    for (auto c : cases)
        EXPECT_NEAR(PointAngle({0, 0}, c.p), c.angle, 1e-12) << c.p.X << "," << c.p.Y;
    struct R {
        double in, out;
    } rounds[] = {{-0.5, -1}, {2.1, 3}, {-2.1, -3}, {2.0, 2}, {0, 0}};
    for (auto r : rounds)
        EXPECT_EQ(RoundAwayFromZero(r.in), r.out) << r.in;
    EXPECT_EQ(RoundPoint2D({2.5, -0.5}).X, 2);  // halves to even
    TPoint q;
    RotatePointAbout({10, 0}, {0, 0}, q, 90);
    EXPECT_EQ(q.X, 0);
    EXPECT_EQ(q.Y, 10);
}

TEST(CADUtil, BetterSnapCandidate)
{
    TCADDocument doc;
    TCADShape shape(&doc);
    TOSnapInfo r;
    BetterOSnapPoint(Snap(ohtMid, 1), Snap(ohtEnd, 5), r);
    EXPECT_EQ(r.Kind, ohtEnd);
    BetterOSnapPoint(Snap(ohtEnd, 3, nullptr, 1), Snap(ohtEnd, 3, nullptr, 2), r);
    EXPECT_EQ(r.Point.X, 2);  // ties go to the second
    BetterOSnapPoint(Snap(ohtNear, 9, &shape), Snap(ohtEnd, 1), r);
    EXPECT_EQ(r.Kind, ohtNear);  // a candidate with a shape first
    BetterOSnapPoint(Snap(ohtNone, 0), Snap(ohtMid, 4), r);
    EXPECT_EQ(r.Kind, ohtMid);
    BetterOSnapPoint(Snap(ohtEnd, 2), Snap(ohtEnd, 1), r);
    EXPECT_EQ(r.Distance, 1);
}

TEST(CADUtil, SegmentSnapTriesEndsFirst)
{
    TCADDocument doc;
    TRecordingDevice d;
    d.SetDocument(&doc);
    d.SetClientSize(200, 200);  // 2 px per unit
    const TVector3 p1{0, 0, 0}, p2{2, 0, 0};
    // 2 px from the end at (2, 0) and 1 px from the midpoint would need a longer segment:
    // here the mouse sits 1 px from the midpoint and 1 px from neither end.
    const TVector2 mid = d.WorldToScreen({1, 0, 0});
    const TPoint mouse{static_cast<int>(mid.X), static_cast<int>(mid.Y) + 1};
    TOSnapInfo r;
    OSnapLine(d, p1, p2, r, OSnapBit(ohtEnd) | OSnapBit(ohtMid), 3, nullptr, mouse);
    EXPECT_EQ(r.Kind, ohtEnd);  // both ends are within 3 px as well, and ends come first
    OSnapLine(d, {0, 0, 0}, {20, 0, 0}, r, OSnapBit(ohtEnd) | OSnapBit(ohtMid), 3, nullptr,
              TPoint{static_cast<int>(d.WorldToScreen({10, 0, 0}).X), static_cast<int>(mid.Y) + 1});
    EXPECT_EQ(r.Kind, ohtMid);
    const TVector3 onSegment{5, 0, 0};
    r = TOSnapInfo{};
    OSnapPerpendicular(d, {0, 0, 0}, {20, 0, 0}, r, 3, d.WorldToClient(onSegment), onSegment);
    EXPECT_EQ(r.Kind, ohtNone);
    OSnapNearest(d, {0, 0, 0}, {20, 0, 0}, r, 3, TPoint{static_cast<int>(d.WorldToScreen({7, 0, 0}).X), static_cast<int>(mid.Y) + 2});
    EXPECT_EQ(r.Kind, ohtNear);
    EXPECT_NEAR(r.Point.X, 7, 0.5);
}

TEST(CADUtil, ViewDirectionsAndPlanes)
{
    TVector3 d, u;
    GetViewDirection(TCADViewType::vtSE, d, u);
    EXPECT_NEAR(VectorLength(d), 1, 1e-12);
    EXPECT_TRUE(VectorEqual(u, ZAxis));
    GetViewDirection(TCADViewType::vtUp, d, u);
    EXPECT_TRUE(VectorEqual(u, YAxis));
    EXPECT_EQ(GetViewPlaneType(TVector3{0, -1, 0}), TCADPlaneType::planeXZ);
    EXPECT_EQ(GetViewPlaneType(TVector3{1, 0, 0}), TCADPlaneType::planeYZ);
    EXPECT_EQ(GetViewPlaneType(VectorNormalize({1, 1, 1})), TCADPlaneType::planeXY);
    EXPECT_EQ(BlendColors(0x0000FF, 0xFF0000, 255), 0x0000FFu);
    EXPECT_EQ(GradientColorToARGB(0x01336699), 0xFE996633u);
}

TEST(CADUtil, RegionsOfThickPolygons)
{
    const std::vector<TPoint> l{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}};
    TCADRegion plain(l);
    EXPECT_TRUE(plain.Contains({5, 35}));
    EXPECT_FALSE(plain.Contains({30, 30}));  // the notch
    TCADRegion wide = CreateWidePolygonRegion(l, 4);
    EXPECT_TRUE(wide.Contains({5, 35}));
    EXPECT_TRUE(wide.Contains({42, 5}));    // within the widening
    EXPECT_FALSE(wide.Contains({30, 30}));  // the notch stays open
    TCADRegion grown = InflateRegion(TCADRegion(std::vector<TPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 5);
    TRect b = grown.Bounds();
    EXPECT_EQ(b.Left, -5);
    EXPECT_EQ(b.Right, 15);
    EXPECT_TRUE(InflateRegion(plain, 0).IsEmpty());
}

// ---------------------------------------------------------------- triangulation

TEST(CADTriangulate, CountsForSimpleOutlines)
{
    EXPECT_EQ(Triangulated({{0, 0}, {10, 0}, {10, 10}, {0, 10}}).TriangleCount(), 2);
    EXPECT_EQ(Triangulated({{0, 0}, {10, 0}, {5, 8}}).TriangleCount(), 1);
    EXPECT_EQ(Triangulated({{0, 0}, {10, 0}, {5, 8}}, false).TriangleCount(), 0);
    for (int k = 3; k <= 12; ++k) {
        std::vector<TVector2> poly;
        for (int i = 0; i < k; ++i)
            poly.push_back({10 * std::cos(2 * kPi * i / k), 10 * std::sin(2 * kPi * i / k)});
        EXPECT_EQ(Triangulated(poly).TriangleCount(), k - 2) << k;
    }
}

TEST(CADTriangulate, CollinearPointsGiveNoSlivers)
{
    TTriangulate t = Triangulated({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
    double area = 0;
    for (int i = 0; i < t.TriangleCount(); ++i) {
        EXPECT_GT(TriangleArea(t.GetTriangle(i)), 1e-9);
        area += TriangleArea(t.GetTriangle(i));
    }
    EXPECT_NEAR(area, 100, 1e-9);
}

TEST(CADTriangulate, FewerThanThreePointsKeepThePreviousTriangles)
{
    TTriangulate t;
    for (TVector3 p : {TVector3{0, 0, 0}, TVector3{10, 0, 0}, TVector3{10, 10, 0}, TVector3{0, 0, 0}})
        t.AddPoint(p);
    t.Triangulate();
    ASSERT_EQ(t.TriangleCount(), 1);
    t.Clear();
    t.AddPoint({0, 0, 0});
    t.Triangulate();
    EXPECT_EQ(t.TriangleCount(), 1);
}

// Counts and areas as the earcut library gives them for the same outlines.
TEST(CADTriangulate, ConcaveOutlinesAgreeWithEarcutAndLeaveNotchesOpen)
{
    struct Case {
        const char *name;
        std::vector<TVector2> outline;
        int triangles;
        double area;
        std::vector<TVector2> outside;  // points of the notches
    } cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2, 100, {}},
        {"hexagon", {{2, 0}, {6, 0}, {8, 3}, {6, 6}, {2, 6}, {0, 3}}, 4, 36, {}},
        {"L ccw", {{0, 0}, {20, 0}, {20, 5}, {5, 5}, {5, 15}, {0, 15}}, 4, 150, {{10, 10}, {19, 14}}},
        {"L cw", {{0, 15}, {5, 15}, {5, 5}, {20, 5}, {20, 0}, {0, 0}}, 4, 150, {{10, 10}, {19, 14}}},
        {"U", {{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 8}, {10, 8}, {10, 20}, {0, 20}}, 6, 480, {{15, 15}}},
        {"comb",
         {{0, 0}, {40, 0}, {40, 10}, {35, 10}, {35, 4}, {30, 4}, {30, 10}, {25, 10}, {25, 4}, {20, 4}, {20, 10}, {0, 10}},
         // Earcut gives 10; here a vertex left on a straight run of the remaining outline is
         // dropped, as ear clipping by chain does, so one triangle fewer for the same area.
         9, 340, {{32, 8}, {22, 8}}},
    };
    for (const auto &c : cases) {
        TTriangulate t = Triangulated(c.outline);
        EXPECT_EQ(t.TriangleCount(), c.triangles) << c.name;
        double area = 0;
        for (int i = 0; i < t.TriangleCount(); ++i) {
            area += TriangleArea(t.GetTriangle(i));
            for (const auto &q : c.outside)
                EXPECT_FALSE(StrictlyInside(t.GetTriangle(i), q.X, q.Y)) << c.name;
        }
        EXPECT_NEAR(area, c.area, 1e-9) << c.name;
    }
}

// ---------------------------------------------------------------- benchmark

namespace {
struct EdgeShape : TCADShape {
    using TCADShape::TCADShape;
    void GetOSnapPoints(TCADDevice &device, TOSnapPointList &list, TOSnapHitTests kinds, int tolerance,
                        const TVector3 *reference, const TPoint &mouse, TCADShape *) override
    {
        const TVector3 c[4] = {LocalToParent({0, 0, 0}), LocalToParent({DocSize().X, 0, 0}),
                               LocalToParent({DocSize().X, DocSize().Y, 0}), LocalToParent({0, DocSize().Y, 0})};
        for (int i = 0; i < 4; ++i) {
            TOSnapInfo r;
            OSnapLine(device, c[i], c[(i + 1) % 4], r, kinds, tolerance, reference, mouse);
            list.AddSnapPoint(r, this);
        }
    }
};
} // namespace

TEST(CADBenchmark, HitTestAndSnapSearchOverTwoThousandShapes)
{
    TCADDocument doc;
    TRecordingDevice d;
    d.SetDocument(&doc);
    d.SetClientSize(1000, 800);
    doc.SetRange(TBox{{0, 0, 0}, {500, 400, 0}});
    doc.Zoom(ztZoomLimit);
    for (int i = 0; i < 2000; ++i) {
        auto *s = new EdgeShape(&doc);
        s->SetDocBounds({double(i % 50) * 10, double(i / 50) * 10, 0}, {8, 8, 0});
        doc.AddShape(s);
    }
    const TPoint mouse = d.WorldToClient({254, 204, 0});
    auto start = std::chrono::steady_clock::now();
    int hits = 0;
    d.SetPickPlanes(TRect{mouse.X - 3, mouse.Y - 3, mouse.X + 3, mouse.Y + 3});
    for (int i = doc.GetShapeCount() - 1; i >= 0; --i) {
        TCADShape *s = doc.GetShape(i);
        if (s->IsInPickVolume(d) && s->HitTest(d, mouse))
            ++hits;
    }
    const double hitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    TOSnapPointList list;
    const TPoint corner = d.WorldToClient({258, 208, 0});
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        doc.GetShape(i)->FindOSnapPoints(d, list, nullptr, corner, nullptr);
    const double snapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ bench    ] hit test %.2f ms, snap search %.2f ms over 2000 shapes\n", hitMs, snapMs);
    EXPECT_EQ(hits, 1);
    ASSERT_GT(list.Count(), 0);
    TOSnapInfo best;
    for (const auto &c : list.Items)
        BetterOSnapPoint(best, c, best);
    EXPECT_EQ(best.Kind, ohtEnd);
    EXPECT_NEAR(best.Point.X, 258, 1e-9);
    // Generous: an interactive mouse move must stay well below a second.
    EXPECT_LT(hitMs + snapMs, 1000);
}

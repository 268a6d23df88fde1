// The plan grid and the region kit: measures, point tests, inversions and
// the attribution carried through the boolean operations.

#include "layout/KelvoRegions.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

using namespace kelvo::layout::model;

namespace {

// Corners run counterclockwise with Y up, so the contour is an outer one. Each vertex carries the
// wall and tag of the edge that leaves it, so here all four edges share one attribution.
TContour Rect(int x0, int y0, int x1, int y1, TKelvoWall *wall = nullptr, int tag = 1)
{
    return TContour({{{x0, y0}, wall, tag}, {{x1, y0}, wall, tag}, {{x1, y1}, wall, tag}, {{x0, y1}, wall, tag}});
}

// An address that serves only as a label to compare: no wall exists there, so it must never be
// dereferenced. n starts at 1, as 0 would give the null that means no wall.
TKelvoWall *FakeWall(int n) { return reinterpret_cast<TKelvoWall *>(uintptr_t(0x1000 * n)); }

} // namespace

TEST(PlanGrid, MetersToGridRoundsHalvesToEven)
{
    // 0.00025 m is 2.5 grid units and goes to 2, 0.00035 m is 3.5 and goes to 4; rounding halves
    // away from zero would give 3 for the first.
    struct Case {
        double m;
        int32_t g;
    } cases[] = {{0.00025, 2}, {0.00035, 4}, {-0.00025, -2}, {1.0, 10000}, {-0.00035, -4}, {0.00045, 4}};
    for (const Case &c : cases)
        EXPECT_EQ(MetersToGrid(c.m), c.g) << c.m;
    EXPECT_DOUBLE_EQ(GridToMeters(10000), 1.0);
}

TEST(RegionKit, Measures)
{
    TContour c = Rect(0, 0, 40000, 30000);
    EXPECT_TRUE(c.Outer);
    // 40000 by 30000 grid units are 4 m by 3 m.
    EXPECT_DOUBLE_EQ(ContourArea(c), 12.0);
    TArea a{c, {}};
    TContour hole = Rect(10000, 10000, 20000, 20000);
    // A hole runs against its outer contour, so it is turned before it joins the area; its 1 m²
    // then comes off the 12.
    InvertContour(hole);
    EXPECT_FALSE(hole.Outer);
    a.Holes.push_back(hole);
    EXPECT_DOUBLE_EQ(AreaEntryArea(&a), 11.0);
    TRegion r{{a}};
    // Twice the area stays a whole number of grid units. 2,200,000,000 no longer fits 32 signed
    // bits, hence the 64-bit factor.
    EXPECT_EQ(RegionDoubleArea(&r), 2 * 11 * int64_t(100000000));
    EXPECT_DOUBLE_EQ(RegionArea(&r), 11.0);
    EXPECT_EQ(RegionArea(nullptr), 0);
    TGridPoint centre;
    double area;
    TRegion plain{{{Rect(0, 0, 40000, 30000), {}}}};
    ASSERT_TRUE(RegionCentroid(&plain, centre, area));
    EXPECT_EQ(centre, (TGridPoint{20000, 15000}));
    EXPECT_DOUBLE_EQ(area, 12.0);
}

TEST(RegionKit, InvertingKeepsEachAttributionOnItsEdge)
{
    // Four different walls and alternating tags make an attribution shifted by one edge visible.
    // Wall 1 lies on (0,0) -> (10,0), so after the turn it must sit on vertex (10,0), not on
    // (0,0).
    TContour c({{{0, 0}, FakeWall(1), 1}, {{10, 0}, FakeWall(2), 0}, {{10, 10}, FakeWall(3), 1}, {{0, 10}, FakeWall(4), 0}});
    TContour r = c;
    InvertContour(r);
    // Every edge a -> b of the original is the edge b -> a of the copy, with the same wall.
    for (int i = 0; i < c.Count(); ++i) {
        TGridPoint a = c.V[size_t(i)].P, b = c.At(i + 1).P;
        bool found = false;
        for (int j = 0; j < r.Count(); ++j)
            if (r.V[size_t(j)].P == b && r.At(j + 1).P == a) {
                EXPECT_EQ(r.V[size_t(j)].Wall, c.V[size_t(i)].Wall);
                EXPECT_EQ(r.V[size_t(j)].Tag, c.V[size_t(i)].Tag);
                found = true;
            }
        EXPECT_TRUE(found);
    }
    // Direction does not count in this comparison, while a null contour throws.
    EXPECT_TRUE(SameContour(&c, &r));
    EXPECT_THROW(SameContour(&c, nullptr), kelvo::EAssertionFailed);
}

TEST(RegionKit, PointInContourIsHalfOpen)
{
    // Only the Y direction is half-open: of two rectangles stacked on a shared horizontal edge, a
    // point inside that edge belongs to the upper one alone.
    TContour c = Rect(0, 0, 100, 100);
    struct Case {
        TGridPoint p;
        bool in;
    } cases[] = {
        {{50, 50}, true},  {{50, 0}, true},    // lower face: inside
        {{50, 100}, false},                   // upper face: outside
        {{0, 50}, true},   {{100, 50}, true},  // on vertical faces
        {{150, 50}, false}, {{-1, 50}, false},
    };
    for (const Case &k : cases)
        EXPECT_EQ(PointInContour(c, k.p), k.in) << k.p.X << "," << k.p.Y;
}

TEST(RegionKit, UnionCarriesAttributionOfTheEdgeEachVertexLiesOn)
{
    TRegion a{{{Rect(0, 0, 100, 50, FakeWall(1)), {}}}};
    TRegion b{{{Rect(50, 0, 150, 50, FakeWall(2)), {}}}};
    PRegion u = RegionUnion(&a, &b);
    ASSERT_TRUE(u);
    ASSERT_EQ(u->Areas.size(), 1u);
    EXPECT_DOUBLE_EQ(RegionArea(u.get()), 150.0 * 50 / 1e8);
    for (const TRegionVertex &v : u->Areas[0].Outer.V) {
        // The vertex's index comes from its address in the vector; At wraps after the last vertex
        // back to the first.
        TGridPoint n = u->Areas[0].Outer.At(int(&v - u->Areas[0].Outer.V.data()) + 1).P;
        // The midpoint stands for the whole edge. Between 50 and 100 the rectangles' edges
        // coincide and either wall may be named, so there only a non-null wall is required.
        double mid = (double(v.P.X) + n.X) / 2;
        ASSERT_NE(v.Wall, nullptr);
        // Left of 50 only the first rectangle, right of 100 only the second.
        if (mid < 50) {
            EXPECT_EQ(v.Wall, FakeWall(1));
        } else if (mid > 100) {
            EXPECT_EQ(v.Wall, FakeWall(2));
        }
    }
    PRegion i = RegionIntersection(&a, &b);
    EXPECT_DOUBLE_EQ(RegionArea(i.get()), 50.0 * 50 / 1e8);
    PRegion d = RegionSubtract(&a, &b);
    EXPECT_DOUBLE_EQ(RegionArea(d.get()), 50.0 * 50 / 1e8);
    // An empty result is a null pointer, not a region without areas.
    EXPECT_EQ(RegionSubtract(&a, &a), nullptr);
    EXPECT_EQ(RegionUnion(nullptr, nullptr), nullptr);
}

TEST(RegionKit, SubtractionMakesHolesClockwise)
{
    TRegion a{{{Rect(0, 0, 100, 100), {}}}};
    TRegion b{{{Rect(25, 25, 75, 75), {}}}};
    PRegion d = RegionSubtract(&a, &b);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Areas.size(), 1u);
    ASSERT_EQ(d->Areas[0].Holes.size(), 1u);
    EXPECT_TRUE(d->Areas[0].Outer.Outer);
    EXPECT_FALSE(d->Areas[0].Holes[0].Outer);
    // The point lies within the outer contour, so only the hole can exclude it.
    EXPECT_FALSE(PointInRegion(d.get(), {50, 50}));
    EXPECT_TRUE(PointInRegion(d.get(), {10, 10}));
}

TEST(RegionKit, JunctionsAreFoundInsideEdgesOnly)
{
    // A T: the second rectangle ends on the upper edge of the first.
    TRegion a{{{Rect(0, 0, 100, 10, FakeWall(1)), {}}}};
    TRegion b{{{Rect(40, 10, 50, 60, FakeWall(2)), {}}}};
    std::set<std::pair<int, int>> onA, onB;
    // The wall on the junction's starting vertex tells which region's edge was met. Sets absorb a
    // point reported twice.
    FindJunctions(&a, &b, [&](const TJunction &j) {
        (j.Start.Wall == FakeWall(1) ? onA : onB).insert({j.R.X, j.R.Y});
    });
    EXPECT_EQ(onA, (std::set<std::pair<int, int>>{{40, 10}, {50, 10}}));
    EXPECT_TRUE(onB.empty());  // the second one only touches at its own corners
}

TEST(RegionKit, SelfIntersection)
{
    // The edges (0,0) -> (100,100) and (100,0) -> (0,100) cross at (50,50).
    TContour bow({{{0, 0}}, {{100, 100}}, {{100, 0}}, {{0, 100}}});
    EXPECT_TRUE(ContourSelfIntersects(bow));
    EXPECT_FALSE(ContourSelfIntersects(Rect(0, 0, 10, 10)));
}

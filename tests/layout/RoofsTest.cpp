// Roofs: plane from the fixed nodes, refusal of bad node sets, clipping by
// the floor above, the region below a level, roof windows.

#include "LayoutFixtures.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

TKelvoRoofPoints Nodes(std::vector<TGridPoint> pts, std::vector<double> h, std::array<int, 3> fixed = {0, 1, 2})
{
    TKelvoRoofPoints s;
    s.Points = std::move(pts);
    s.Heights = std::move(h);
    s.Fixed = fixed;
    return s;
}

TKelvoRoofPoints Square(double x0, double y0, double x1, double y1, std::vector<double> h)
{
    return Nodes({G(x0, y0), G(x1, y0), G(x1, y1), G(x0, y1)}, std::move(h));
}

struct RoofFixture : ::testing::Test {
    TKelvoManager m;
    TKelvoFloor *f0 = nullptr;
    void SetUp() override { f0 = m.GetFloor(m.AddFloor()); }
};

TEST_F(RoofFixture, FourthNodeTakesItsHeightFromThePlane)
{
    TKelvoRoof *r = f0->AddRoof(Nodes({{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, {3, 3, 5, 0}), 1, 0.3);
    ASSERT_NE(r->Region(), nullptr);
    ASSERT_EQ(r->Nodes().Count(), 4);
    for (int i = 0; i < 4; ++i) {
        if (r->Nodes().GetPoint(i) == TGridPoint{0, 10000}) {
            EXPECT_NEAR(r->Nodes().GetHeight(i), 5.0, 1e-12);
        }
    }
    EXPECT_NEAR(r->GetHeightAt({5000, 5000}), 4.0, 1e-12);
    EXPECT_DOUBLE_EQ(r->GetMaxHeight(), 5.0);
    EXPECT_GE(r->Normal().Z, 0);
    EXPECT_DOUBLE_EQ(f0->GetMaxRoofHeight(), 5.0);
}

TEST_F(RoofFixture, BadNodeSetsAreRefused)
{
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 1, 1, {3, 3, 5, 5}), 1, 0.3);
    TKelvoRoofPoints before = r->Nodes();
    kelvo::cad::TVector3 normal = r->Normal();
    struct Case {
        const char *what;
        TKelvoRoofPoints s;
    } cases[] = {
        {"collinear, no fixed node", Nodes({G(0, 0), G(1, 0), G(2, 0)}, {1, 1, 1}, {-1, -1, -1})},
        {"crossing itself", Nodes({G(0, 0), G(2, 2), G(2, 0), G(0, 2)}, {1, 1, 1, 1})},
    };
    for (const Case &c : cases) {
        r->SetPoints(c.s);
        EXPECT_EQ(r->Nodes().Points, before.Points) << c.what;
        EXPECT_EQ(r->Nodes().Heights, before.Heights) << c.what;
        EXPECT_TRUE(kelvo::cad::VectorEqual(r->Normal(), normal)) << c.what;
    }
    // A set that is not valid (two nodes) keeps the region and the plane.
    r->SetPoints(Nodes({G(0, 0), G(1, 0)}, {9, 9}, {-1, -1, -1}));
    ASSERT_NE(r->Region(), nullptr);
    EXPECT_TRUE(kelvo::cad::VectorEqual(r->Normal(), normal));
    EXPECT_NEAR(r->GetMaxHeight(), 5.0, 1e-12);
}

TEST_F(RoofFixture, FixedNodeRules)
{
    TKelvoRoofPoints s = Nodes({G(0, 0), G(1, 0), G(2, 0), G(0, 1)}, {0, 0, 0, 0}, {0, 1, -1});
    s.SetFixed(2, 2);  // collinear with the other two: ignored
    EXPECT_EQ(s.GetFixed(2), -1);
    s.SetFixed(2, 3);
    EXPECT_EQ(s.GetFixed(2), 3);
    s.SetFixed(1, -1);
    s.SetFixed(1, 0);  // repeats a fixed node: ignored
    EXPECT_EQ(s.GetFixed(1), -1);
    EXPECT_THROW(s.SetFixed(0, 4), kelvo::EAssertionFailed);
    s.SetCount(2);
    EXPECT_EQ(s.GetFixed(2), -1);
    EXPECT_FALSE(s.IsValid());
}

TEST_F(RoofFixture, MoveHeights)
{
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 1, 1, {3, 6, 6, 0}), 1, 0.3);
    double lo = 1e9, hi = -1e9;
    for (double h : r->Nodes().Heights)
        lo = std::min(lo, h), hi = std::max(hi, h);
    ASSERT_NEAR(lo, 3, 1e-12);
    ASSERT_NEAR(hi, 6, 1e-12);
    r->MoveHeights(0.5, 3, 4);
    lo = 1e9, hi = -1e9;
    for (double h : r->Nodes().Heights)
        lo = std::min(lo, h), hi = std::max(hi, h);
    EXPECT_NEAR(lo, 4, 1e-12);
    EXPECT_NEAR(hi, 5.5, 1e-12);
    EXPECT_NEAR(r->GetHeightAt(G(1, 1)), 5.5, 1e-12);
}

TEST_F(RoofFixture, RegionBelowALevel)
{
    TKelvoRoof *flat = f0->AddRoof(Square(0, 0, 2, 2, {3, 3, 3, 3}), 1, 0.3);  // underside 2.7
    PRegion all = flat->GetRegionBelow(3.0);
    ASSERT_NE(all, nullptr);
    EXPECT_NEAR(RegionArea(all.get()), 4.0, 1e-12);
    EXPECT_EQ(flat->GetRegionBelow(2.7), nullptr);

    TKelvoFloor *g = m.GetFloor(m.AddFloor());
    TKelvoRoof *slope = g->AddRoof(Square(0, 0, 10, 10, {2, 4, 4, 2}), 1, 0);  // 2 m at x 0, 4 m at x 10
    PRegion part = slope->GetRegionBelow(3.0);
    ASSERT_NE(part, nullptr);
    EXPECT_NEAR(RegionArea(part.get()), 50.0, 1e-9);
    EXPECT_LE(part->Areas[0].Outer.Box.MaxX, MetersToGrid(5));
}

TEST_F(RoofFixture, RoofWindowFootprintOnASlope)
{
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 4, 4, {3, 7, 7, 3}), 1, 0);  // 45 degrees along X
    TKelvoRoofWindow *w = r->AddRoofWindow(G(1, 1), 9, 1.0, 1.0);
    std::unique_ptr<TContour> fp = w->GetFootprint();
    ASSERT_NE(fp, nullptr);
    EXPECT_NEAR(GridToMeters(fp->Box.MaxX - fp->Box.MinX), std::sqrt(0.5), 1e-4);
    EXPECT_NEAR(GridToMeters(fp->Box.MaxY - fp->Box.MinY), 1.0, 1e-4);
    EXPECT_TRUE(fp->Outer);
    EXPECT_EQ(r->GetRoofWindowCount(), 1);
    r->RemoveRoofWindow(w);
    EXPECT_EQ(r->GetRoofWindowCount(), 0);
}

TEST_F(RoofFixture, ClippedByTheFloorAbove)
{
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    // The floor above covers the right half (walls and room): 5.3 .. 10.3 m.
    m.BeginUpdate();
    Box(*f1, 5.3, 0.3, 10, 9.7, 0.3);
    f1->AddRoom(G(7, 5));
    m.EndUpdate();
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 10, 10, {3, 3, 5, 5}), 1, 0.3);
    ASSERT_NE(r->Region(), nullptr);
    EXPECT_NEAR(RegionArea(r->Region()), 5.0 * 10, 1e-9);
    EXPECT_FALSE(r->ClippedWithHole());
    // Nodes are the part's vertices; the fixed ones stand on the old fixed points that survive.
    // (the vertices where the walls above meet stay on the cut line)
    EXPECT_EQ(r->Nodes().Count(), 6);
    EXPECT_EQ(r->Nodes().GetPoint(r->Nodes().GetFixed(0)), G(0, 0));
    EXPECT_NEAR(r->GetHeightAt(G(0, 10)), 5.0, 1e-12);
}

TEST_F(RoofFixture, ASplitRoofKeepsItsLargestPart)
{
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    // A strip of the floor above across the roof at x 2 .. 3: parts of 2 and 7 m.
    f1->AddWall({G(2, -1), G(3, -1), G(3, 11), G(2, 11)}, nullptr, 1, uetsPareteEsterna);
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 10, 10, {3, 3, 3, 3}), 1, 0.3);
    ASSERT_NE(r->Region(), nullptr);
    EXPECT_NEAR(RegionArea(r->Region()), 70.0, 1e-9);
    EXPECT_EQ(r->Region()->Areas[0].Outer.Box.MinX, MetersToGrid(3));
}

TEST_F(RoofFixture, AHoleKeepsThePreviousRoofAndMarksIt)
{
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    TKelvoRoof *r = f0->AddRoof(Square(0, 0, 10, 10, {3, 3, 3, 3}), 1, 0.3);
    ASSERT_NEAR(RegionArea(r->Region()), 100.0, 1e-9);
    TKelvoRoofPoints before = r->Nodes();
    // Walls of the floor above in the middle of the roof would leave a hole.
    Box(*f1, 4, 4, 6, 6, 0.2);
    ASSERT_NE(f1->CoveredRegion(), nullptr);
    EXPECT_TRUE(r->ClippedWithHole());
    ASSERT_NE(r->Region(), nullptr);
    EXPECT_NEAR(RegionArea(r->Region()), 100.0, 1e-9);
    EXPECT_EQ(r->Nodes().Points, before.Points);
    // Once the floor above no longer makes a hole the mark goes.
    while (f1->GetWallCount() > 0)
        f1->RemoveWall(f1->GetWall(0));
    EXPECT_FALSE(r->ClippedWithHole());
}

TEST_F(RoofFixture, WarmestRoomUnderTheRoof)
{
    m.BeginUpdate();
    Box(*f0, 0, 0, 4, 3, 0.3);
    Wall(*f0, 2, 0, 2, 3, 0.1, true, uetsPareteInterna);
    TKelvoRoom *a = f0->AddRoom(G(1, 1));
    TKelvoRoom *b = f0->AddRoom(G(3, 1));
    a->Ti = 20, a->ClasseVapore = 2;
    b->Ti = 24, b->ClasseVapore = 1;
    f0->AddRoof(Square(-0.3, -0.3, 4.3, 3.3, {3, 3, 3, 3}), 8, 0.3);
    m.EndUpdate();
    double ti;
    int c;
    f0->GetRoof(0)->GetMaxRoomTi(ti, c);
    EXPECT_DOUBLE_EQ(ti, 24);
    EXPECT_EQ(c, 1);
    m.GetSlabRoofStructureTi(8, ti, c);
    EXPECT_DOUBLE_EQ(ti, 24);
    // A roof over the rooms: no flat ceiling to the sky is left.
    for (int i = 0; i < m.GetSolaioCount(); ++i)
        EXPECT_NE(m.GetSolaio(i).Locale2, nullptr);
}

TEST_F(RoofFixture, ARoofCoversOnlyWhatOtherRoofsLeave)
{
    TKelvoRoof *a = f0->AddRoof(Square(0, 0, 6, 4, {3, 3, 3, 3}), 1, 0.3);
    TKelvoRoof *b = f0->AddRoof(Square(4, 0, 10, 4, {3, 3, 3, 3}), 1, 0.3);
    EXPECT_NEAR(RegionArea(a->Region()), 24.0, 1e-9);
    EXPECT_NEAR(RegionArea(b->Region()), 16.0, 1e-9);  // 6 x 4 less the 2 x 4 under the first
    PRegion all = f0->UnionOfRoofs(nullptr);
    EXPECT_NEAR(RegionArea(all.get()), 40.0, 1e-9);
    PRegion others = f0->UnionOfRoofs(a);
    EXPECT_NEAR(RegionArea(others.get()), 16.0, 1e-9);
    EXPECT_EQ(f0->UnionOfRoofs(nullptr)->Areas[0].Outer.V[0].Wall, nullptr);
}

TEST_F(RoofFixture, RoofWindowInARoom)
{
    m.BeginUpdate();
    Box(*f0, 0, 0, 4, 3, 0.3);
    TKelvoRoom *room = f0->AddRoom(G(1, 1));
    TKelvoRoof *r = f0->AddRoof(Square(-0.3, -0.3, 4.3, 3.3, {3, 3, 4, 4}), 1, 0.2);
    m.EndUpdate();
    TKelvoRoofWindow *in = r->AddRoofWindow(G(1, 1), 9, 1.0, 0.8);
    TKelvoRoofWindow *across = r->AddRoofWindow(G(4, 1), 9, 1.0, 0.8);  // over the right wall
    EXPECT_TRUE(in->IsInRoom(*room));
    EXPECT_FALSE(across->IsInRoom(*room));
}

} // namespace

namespace {

// Editing one node keeps every other node at its place in the list (the vertex grid shows the
// nodes by index), whatever the polygon kit does when the roof is clipped by another roof of the
// floor or by the floor above.
TEST_F(RoofFixture, AnEditKeepsTheOrderOfTheNodes)
{
    struct Case {
        const char *what;
        std::function<void(TKelvoManager &, TKelvoFloor &)> besides;
    } cases[] = {
        {"alone", [](TKelvoManager &, TKelvoFloor &) {}},
        {"beside another roof",
         [](TKelvoManager &, TKelvoFloor &f) { f.AddRoof(Square(20, 0, 26, 4, {3, 3, 3, 3}), 1, 0.3); }},
        {"under a floor above clear of it",
         [](TKelvoManager &mm, TKelvoFloor &) { Box(*mm.GetFloor(mm.AddFloor()), 30, 0, 34, 4, 0.3); }},
        {"partly under the floor above",
         [](TKelvoManager &mm, TKelvoFloor &) { Box(*mm.GetFloor(mm.AddFloor()), 6.8, 1, 12, 5, 0.3); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TKelvoManager mm;
        TKelvoFloor &f = *mm.GetFloor(mm.AddFloor());
        c.besides(mm, f);
        // Drawn from its top right corner, as a user may.
        TKelvoRoof *r = f.AddRoof(Nodes({G(6, 6), G(0, 6), G(0, 0), G(6, 0), G(7, 3)}, {5, 5, 3, 3, 4}), 1, 0.3);
        ASSERT_NE(r->Region(), nullptr);
        const std::vector<TGridPoint> before = r->Nodes().Points;
        for (int i = 0; i < r->Nodes().Count(); ++i) {
            TKelvoRoofPoints s = r->Nodes();
            TGridPoint p = s.GetPoint(i);
            p.X += MetersToGrid(0.5);
            s.SetPoint(i, p);
            r->SetPoints(s);
            // The nodes the clip leaves keep their order, the first of them first; those it adds
            // come in between.
            std::vector<TGridPoint> kept, given;
            for (const TGridPoint &q : r->Nodes().Points)
                if (std::find(s.Points.begin(), s.Points.end(), q) != s.Points.end())
                    kept.push_back(q);
            for (const TGridPoint &q : s.Points)
                if (std::find(kept.begin(), kept.end(), q) != kept.end())
                    given.push_back(q);
            ASSERT_FALSE(kept.empty());
            EXPECT_EQ(kept, given) << "after moving node " << i;
            EXPECT_EQ(r->Nodes().Points.front(), given.front()) << "after moving node " << i;
            s.SetPoint(i, before[size_t(i)]);
            r->SetPoints(s);
        }
        EXPECT_EQ(r->Nodes().Points.front(), G(6, 6));
    }
}

} // namespace

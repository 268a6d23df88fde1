// Room and wall measures, the wall segments around a room and the roofs over it.

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

TSolaio *FindSlab(TKelvoManager &m, const TKelvoRoom *below, const TKelvoRoom *above)
{
    for (int i = 0; i < m.GetSolaioCount(); ++i)
        if (m.GetSolaio(i).Locale1 == below && m.GetSolaio(i).Locale2 == above)
            return &m.GetSolaio(i);
    return nullptr;
}

TKelvoRoofPoints FlatRoof(double x0, double y0, double x1, double y1, double z)
{
    TKelvoRoofPoints s;
    s.Points = {G(x0, y0), G(x1, y0), G(x1, y1), G(x0, y1)};
    s.Heights = {z, z, z, z};
    s.Fixed = {0, 1, 2};
    return s;
}

// A room of w x h metres inside four walls of thickness t on each of the
// given floors, the floors at the given levels.
struct Stack : ::testing::Test {
    TestSettings settings;
    TKelvoManager m{&settings};
    std::vector<TKelvoFloor *> floors;
    std::vector<TKelvoRoom *> rooms;

    void Build(std::vector<double> quote, std::vector<bool> withRoom, double w, double h, double t)
    {
        m.BeginUpdate();
        for (size_t i = 0; i < quote.size(); ++i) {
            TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->SetQuota(quote[i]);
            floors.push_back(f);
            rooms.push_back(nullptr);
            if (!withRoom[i])
                continue;
            Box(*f, 0, 0, w, h, t);
            rooms[i] = f->AddRoom(G(w / 2, h / 2));
        }
        m.EndUpdate();
    }
};

// The 5 x 4 m room on a 0.3 m ground slab under a 0.25 m slab to an unheated attic.
TEST_F(Stack, SlabThicknessesAndNetVolume)
{
    Build({0, 3}, {true, false}, 5, 4, 0.3);
    TKelvoRoom *r = rooms[0];
    ASSERT_NEAR(r->GetArea(), 20, 1e-9);
    EXPECT_NEAR(r->GetPerimeter(), 18, 1e-9);
    TSolaio *ground = FindSlab(m, nullptr, r), *attic = FindSlab(m, r, nullptr);
    ASSERT_TRUE(ground && attic);
    SetSolaioStruttura(*ground, 7, uetsPavimentoEsterno, 0.3);
    SetSolaioStruttura(*attic, 8, uetsSolaio, 0.25);
    SetSolaioZonaAdiacente(*attic, 3, false);
    EXPECT_NEAR(r->GetFloorThickness(), 0.3, 1e-12);
    EXPECT_NEAR(r->GetCeilingThickness(true), 0.25, 1e-12);
    EXPECT_NEAR(r->GetCeilingThickness(false), 0, 1e-12);
    EXPECT_NEAR(r->GetVolume(), 55, 1e-9);
    // Towards a heated attic zone the slab counts with half its thickness.
    SetSolaioZonaAdiacente(*attic, 3, true);
    EXPECT_NEAR(r->GetCeilingThickness(false), 0.125, 1e-12);
    EXPECT_NEAR(r->GetCeilingThickness(true), 0.25, 1e-12);
}

TEST_F(Stack, TopFloorStoreyIsThreeMetres)
{
    Build({7.5}, {true}, 5, 4, 0.3);
    EXPECT_DOUBLE_EQ(floors[0]->StoreyHeight(), 3.0);
    EXPECT_NEAR(rooms[0]->GetVolume(), 60, 1e-9);
    double s, v;
    m.GetZoneSurfaceVolume(rooms[0]->ID_Zona, s, v);
    EXPECT_NEAR(v, RegionArea(rooms[0]->GrossRegion()) * 3.0, 1e-9);
    EXPECT_GT(s, 0);
}

TEST_F(Stack, InternalSlabToHeatedRoomAboveCountsHalf)
{
    Build({0, 3}, {true, true}, 5, 4, 0.3);
    TSolaio *s = FindSlab(m, rooms[0], rooms[1]);
    ASSERT_NE(s, nullptr);
    SetSolaioStruttura(*s, 9, uetsSolaio, 0.2);
    EXPECT_NEAR(rooms[0]->GetCeilingThickness(false), 0.1, 1e-12);
    EXPECT_NEAR(rooms[0]->GetCeilingThickness(true), 0.2, 1e-12);
    EXPECT_NEAR(rooms[1]->GetFloorThickness(), 0.1, 1e-12);
    // Each side looks at the other one's heating.
    rooms[1]->SetZone(0, "", false, false, true);
    EXPECT_NEAR(rooms[0]->GetCeilingThickness(false), 0, 1e-12);
    EXPECT_NEAR(rooms[1]->GetFloorThickness(), 0.1, 1e-12);
    rooms[0]->SetZone(0, "", false, false, true);
    EXPECT_NEAR(rooms[1]->GetFloorThickness(), 0.2, 1e-12);
}

TEST_F(Stack, NoAreaUnderALowRoof)
{
    Build({2}, {true}, 5, 4, 0.3);
    floors[0]->AddRoof(FlatRoof(-0.3, -0.3, 5.3, 4.3, 2 + 1.2), 1, 0);
    ASSERT_GT(floors[0]->GetRoofCount(), 0);
    EXPECT_NEAR(rooms[0]->GetAreaAboveHeight(false, 2 + 1.5), 0, 1e-9);
    EXPECT_NEAR(rooms[0]->GetAreaAboveHeight(false, 2 + 1.0), 20, 1e-9);
    EXPECT_NEAR(rooms[0]->GetAreaAboveHeight(false, INFINITY), 20, 1e-9);
    // The volume follows the roof, 1.2 m high.
    EXPECT_NEAR(rooms[0]->GetVolume(), 24, 1e-9);
}

// A face can have no area but never a negative one.
TEST_F(Stack, NegativeFaceHeightGivesNoArea)
{
    Build({0, 2.7}, {true, false}, 4, 3, 0.3);
    TKelvoWall *w = floors[0]->GetWall(0);
    EXPECT_GT(w->GetFaceArea(w->Corners(), false, 0, 0), 0);
    EXPECT_EQ(w->GetFaceArea(w->Corners(), false, 5, 0), 0);
    floors[0]->AddRoof(FlatRoof(-1, -1, 5, 4, -1), 1, 0.3);
    EXPECT_EQ(w->GetFaceArea(w->Corners(), false, 0, 0), 0);
}

TEST_F(Stack, FourExternalWalls)
{
    Build({0, 2.7}, {true, false}, 4, 3, 0.3);
    TKelvoRoom *r = rooms[0];
    r->UpdateWallList();
    ASSERT_EQ(r->GetWallSegmentCount(), 4);
    std::vector<double> nets, angles;
    for (int i = 0; i < 4; ++i) {
        TWallSegment s = r->GetWallSegment(i);
        nets.push_back(s.NetArea);
        EXPECT_NEAR(s.MeanHeight, 2.7, 1e-9);
        EXPECT_NEAR(s.GrossArea, s.NetArea + 2 * 0.3 * 2.7, 1e-6);
        EXPECT_EQ(s.AdjacentRoom, nullptr);
        angles.push_back(std::fmod(s.Orientation + 4 * M_PI, 2 * M_PI));
        EXPECT_NEAR(WallSegmentLength(s) * 2.7, s.NetArea, 1e-9);
    }
    std::sort(nets.begin(), nets.end());
    std::sort(angles.begin(), angles.end());
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(angles[size_t(i)], i * M_PI / 2, 1e-9);
    EXPECT_NEAR(nets[0], 8.1, 1e-9);
    EXPECT_NEAR(nets[1], 8.1, 1e-9);
    EXPECT_NEAR(nets[2], 10.8, 1e-9);
    EXPECT_NEAR(nets[3], 10.8, 1e-9);
    EXPECT_THROW(r->GetWallSegment(4), std::exception);
}

// Two rooms side by side: the shared internal wall 0.1 m thick has a 0.9 m door.
TEST_F(Stack, InternalWallDoorAndCollinearPieces)
{
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    floors.push_back(m.GetFloor(m.AddFloor()));
    floors.back()->SetQuota(2.7);
    // The outer walls: the bottom and top are two collinear walls each.
    Wall(*f, -0.3, 0, 4, 0, 0.3, true);
    Wall(*f, 4, 0, 8.3, 0, 0.3, true);
    Wall(*f, -0.3, 3, 4, 3, 0.3, false);
    Wall(*f, 4, 3, 8.3, 3, 0.3, false);
    Wall(*f, 0, 0, 0, 3, 0.3, false);
    Wall(*f, 8, 0, 8, 3, 0.3, true);
    TKelvoWall *mid = Wall(*f, 4.05, 0, 4.05, 3, 0.1, false, uetsPareteInterna, 2);
    TKelvoRoom *left = f->AddRoom(G(2, 1.5)), *right = f->AddRoom(G(6, 1.5));
    m.EndUpdate();
    ASSERT_NEAR(left->GetArea(), 3.95 * 3, 1e-9);
    mid->AddWallItem(TWallItemClass::Door, {5, 0, 0}, 1.5, 0.9);
    for (TKelvoRoom *r : {left, right}) {
        r->UpdateWallList();
        ASSERT_EQ(r->GetWallSegmentCount(), 4);
        int withMid = 0;
        for (int i = 0; i < r->GetWallSegmentCount(); ++i) {
            TWallSegment s = r->GetWallSegment(i);
            if (s.Wall == mid) {
                ++withMid;
                EXPECT_EQ(s.AdjacentRoom, r == left ? right : left);
                // Two corners against 0.3 m external walls.
                EXPECT_NEAR(s.GrossArea, s.NetArea + 2 * 0.3 * 2.7, 1e-6);
            }
        }
        EXPECT_EQ(withMid, 1);
        EXPECT_NEAR(r->GetOpeningFloorArea(), 0.045, 1e-9);
    }
    // An unheated neighbour takes the whole threshold.
    right->SetZone(0, "", false, false, true);
    left->UpdateWallList();
    EXPECT_NEAR(left->GetOpeningFloorArea(), 0.09, 1e-9);
}

TEST_F(Stack, CollinearWallsMeetWithoutCorrection)
{
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    floors.push_back(m.GetFloor(m.AddFloor()));
    floors.back()->SetQuota(2.7);
    Wall(*f, -0.3, 0, 2, 0, 0.3, true);
    Wall(*f, 2, 0, 4.3, 0, 0.3, true);
    Wall(*f, -0.3, 3, 4.3, 3, 0.3, false);
    Wall(*f, 0, 0, 0, 3, 0.3, false);
    Wall(*f, 4, 0, 4, 3, 0.3, true);
    TKelvoRoom *r = f->AddRoom(G(2, 1.5));
    m.EndUpdate();
    r->UpdateWallList();
    ASSERT_EQ(r->GetWallSegmentCount(), 5);
    for (int i = 0; i < 5; ++i) {
        TWallSegment s = r->GetWallSegment(i);
        double len = WallSegmentLength(s);
        if (std::fabs(len - 2) < 1e-9)  // a half of the bottom: one corner only
            EXPECT_NEAR(s.GrossArea, s.NetArea + 0.3 * 2.7, 1e-6);
        else
            EXPECT_NEAR(s.GrossArea, s.NetArea + 2 * 0.3 * 2.7, 1e-6);
    }
}

TEST_F(Stack, ShortPieceGivesNoRecord)
{
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    floors.push_back(m.GetFloor(m.AddFloor()));
    floors.back()->SetQuota(2.7);
    // A 0.05 m step in the bottom wall: its face has 0.135 m².
    Wall(*f, -0.3, 0, 2, 0, 0.3, true);
    Wall(*f, 2, 0.05, 4.3, 0.05, 0.3, true);
    Wall(*f, -0.3, 3, 4.3, 3, 0.3, false);
    Wall(*f, 0, 0, 0, 3, 0.3, false);
    Wall(*f, 4, 0, 4, 3, 0.3, true);
    TKelvoRoom *r = f->AddRoom(G(1, 1.5));
    m.EndUpdate();
    ASSERT_NE(r->NetRegion(), nullptr);
    r->UpdateWallList();
    for (int i = 0; i < r->GetWallSegmentCount(); ++i)
        EXPECT_GE(WallSegmentLength(r->GetWallSegment(i)), 0.2 / 2.7);
}

TEST_F(Stack, HalfUnderAPitchedRoof)
{
    Build({0}, {true}, 4, 3, 0.3);
    // A roof rising over the right half of the room, from 2 m to 4 m.
    TKelvoRoofPoints s;
    s.Points = {G(2, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(2, 3.3)};
    s.Heights = {2, 4, 4, 2};
    s.Fixed = {0, 1, 2};
    TKelvoRoof *roof = floors[0]->AddRoof(s, 1, 0.2);
    ASSERT_NE(roof->Region(), nullptr);
    rooms[0]->UpdateRoofList();
    ASSERT_EQ(rooms[0]->GetRoofShareCount(), 1);
    TRoofShare share = rooms[0]->GetRoofShare(0);
    EXPECT_EQ(share.Roof, roof);
    double nz = roof->Normal().Z;
    EXPECT_LT(nz, 1);
    EXPECT_NEAR(RoofShareArea(share, false), 2 * 3 / nz, 1e-6);
    EXPECT_NEAR(RoofShareArea(share, true), RegionArea(RegionIntersection(rooms[0]->GrossRegion(), roof->Region()).get()) / nz, 1e-6);
}

TEST_F(Stack, FreeStandingWallIsOneRun)
{
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    m.AddFloor();
    Box(*f, 0, 0, 6, 5, 0.3);
    TKelvoWall *pillar = Wall(*f, 2, 2, 3, 2, 0.4, false);
    TKelvoRoom *r = f->AddRoom(G(1, 1));
    m.EndUpdate();
    std::vector<TWallSegment> runs = r->GetWallRuns();
    int onPillar = 0;
    for (const TWallSegment &s : runs)
        if (s.Wall == pillar) {
            ++onPillar;
            EXPECT_EQ(s.P, pillar->Corners());
        }
    EXPECT_EQ(onPillar, 1);
}

} // namespace

namespace {

// An L-shaped house as the wall chain draws it: a 12 x 9 m room with a 4 x 3 m notch, walls
// 0.33 m thick drawn clockwise along the room with their bodies outside, each running over the
// outer corner at its end. The walls' axes add up to 43,65 m (42 m of room faces and five outer
// corners) against a centreline of 43,32 m. The calculation takes neither: each wall piece along
// the room has its net area over the room face (42 m in all) and its gross area over the outer
// face (the room face corrected at each corner by the other wall's thickness: 44,64 m in all,
// the inner corner taking 2 x 0,33 m off). On the plan the two bodies that both reach the inner
// corner are drawn meeting there, not over each other.
TEST(LShapedPlan, LengthsTheCalculationTakesAndBodiesThatMeet)
{
    TestSettings settings;
    TKelvoManager m{&settings};
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    const double t = 0.33;
    m.BeginUpdate();
    Wall(f, 0, 9, 12 + t, 9, t, false);     // north
    Wall(f, 12, 9, 12, 3 - t, t, false);    // east
    Wall(f, 12, 3, 8, 3, t, false);         // the notch's north side, ending at the inner corner
    Wall(f, 8, 3, 8, -t, t, false);         // the notch's west side, from the inner corner
    Wall(f, 8, 0, -t, 0, t, false);         // south
    Wall(f, 0, 0, 0, 9 + t, t, false);      // west
    TKelvoRoom *room = f.AddRoom(G(2, 5));
    m.EndUpdate();
    ASSERT_NE(room->NetRegion(), nullptr);
    EXPECT_NEAR(room->GetArea(), 96, 1e-9);
    EXPECT_NEAR(room->GetGrossArea(), (12 + 2 * t) * (9 + 2 * t) - 4 * 3, 1e-9);  // to the outer faces

    double axes = 0;
    for (int i = 0; i < f.GetWallCount(); ++i) {
        const TKelvoWall *w = f.GetWall(i);
        axes += std::hypot(w->GetP2().X - w->GetP1().X, w->GetP2().Y - w->GetP1().Y) / 10000;
    }
    EXPECT_NEAR(axes, 43.65, 1e-9);

    room->UpdateWallList();
    ASSERT_EQ(room->GetWallSegmentCount(), 6);
    const double h = 3.0;  // the top floor's storey, no slabs
    double length = 0, net = 0, gross = 0;
    for (int i = 0; i < room->GetWallSegmentCount(); ++i) {
        const TWallSegment s = room->GetWallSegment(i);
        length += WallSegmentLength(s);
        net += WallSegmentArea(s, false);
        gross += WallSegmentArea(s, true);
    }
    EXPECT_NEAR(length, 42, 1e-9);
    EXPECT_NEAR(net, 42 * h, 1e-6);
    EXPECT_NEAR(gross, (42 + 8 * t) * h, 1e-6);

    // The drawn bodies: none over another, all of them the walls' union.
    std::vector<PRegion> drawn;
    for (int i = 0; i < f.GetWallCount(); ++i) {
        PRegion d;
        if (!f.DrawnWallBody(f.GetWall(i), d))
            d = BuildOutline(f.GetWall(i)->Corners(), nullptr);
        ASSERT_NE(d, nullptr) << "wall " << i;
        drawn.push_back(std::move(d));
    }
    double sum = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        sum += RegionArea(drawn[i].get());
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_EQ(RegionArea(RegionIntersection(drawn[i].get(), drawn[j].get()).get()), 0)
                << "walls " << i << " and " << j;
    }
    EXPECT_NEAR(sum, RegionArea(f.WallRegion()), 1e-9);
}

} // namespace

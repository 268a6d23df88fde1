// Rooms: net region from the seed point, gross region into the walls,
// islands, claims of the space, links and names.

#include "LayoutFixtures.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

struct RoomFixture : ::testing::Test {
    TKelvoManager m;
    TKelvoFloor *f = nullptr;
    void SetUp() override { f = m.GetFloor(m.AddFloor()); }
};

TEST_F(RoomFixture, NetAndGrossRegionInsideExternalWalls)
{
    Box(*f, 0, 0, 4, 3, 0.3);
    TKelvoRoom *r = f->AddRoom(G(2, 1.5));
    ASSERT_NE(r->NetRegion(), nullptr);
    EXPECT_NEAR(RegionArea(r->NetRegion()), 12.0, 1e-12);
    ASSERT_NE(r->GrossRegion(), nullptr);
    EXPECT_NEAR(RegionArea(r->GrossRegion()), 4.6 * 3.6, 1e-9);
    ASSERT_EQ(r->GrossRegion()->Areas.size(), 1u);
    const TGridBox &b = r->GrossRegion()->Areas[0].Outer.Box;
    EXPECT_EQ(b.MinX, -3000);
    EXPECT_EQ(b.MaxX, 43000);
    EXPECT_EQ(b.MinY, -3000);
    EXPECT_EQ(b.MaxY, 33000);
    // Every edge of the net region names the wall whose face it lies on.
    for (const TRegionVertex &v : r->NetRegion()->Areas[0].Outer.V) {
        ASSERT_NE(v.Wall, nullptr);
        EXPECT_EQ(v.Tag, TagFace);
    }
}

TEST_F(RoomFixture, InternalWallAddsHalfTowardsHeatedRoomsAndAllTowardsUnheated)
{
    struct Case {
        bool secondHeated;
        double firstGrossWidth;  // m, of the left room
    } cases[] = {{true, 2.0 + 0.3 + 0.05}, {false, 2.0 + 0.3 + 0.1}};
    for (const Case &c : cases) {
        TKelvoManager m2;
        TKelvoFloor &g = *m2.GetFloor(m2.AddFloor());
        m2.BeginUpdate();
        Box(g, 0, 0, 4.1, 3, 0.3);
        Wall(g, 2, 0, 2, 3, 0.1, true, uetsPareteInterna);  // body x 2 .. 2.1
        TKelvoRoom *left = g.AddRoom(G(1, 1));
        TKelvoRoom *right = g.AddRoom(G(3, 1));
        right->SetZone(2, "Z", false, c.secondHeated, true);
        m2.EndUpdate();
        ASSERT_NE(left->GrossRegion(), nullptr);
        const TGridBox &b = left->GrossRegion()->Areas[0].Outer.Box;
        EXPECT_NEAR(GridToMeters(b.MaxX - b.MinX), c.firstGrossWidth, 1e-12) << c.secondHeated;
        // The right room sees a heated room: always half.
        const TGridBox &rb = right->GrossRegion()->Areas[0].Outer.Box;
        EXPECT_NEAR(GridToMeters(rb.MaxX - rb.MinX), 2.0 + 0.3 + 0.05, 1e-12);
    }
}

TEST_F(RoomFixture, SeedOnTheFacesFollowsTheHalfOpenRule)
{
    struct Case {
        TGridPoint seed;
        bool region;
    } cases[] = {
        {G(2, 0), true},     // lower face
        {G(2, 3), false},    // upper face
        {G(0, 1.5), true},   // vertical face
        {G(2, -0.1), false}, // inside a wall body
        {G(9, 9), false},    // outside the building
    };
    Box(*f, 0, 0, 4, 3, 0.3);
    for (const Case &c : cases) {
        TKelvoRoom *r = f->AddRoom(c.seed);
        EXPECT_EQ(r->NetRegion() != nullptr, c.region) << c.seed.X << "," << c.seed.Y;
        f->RemoveRoom(r);
    }
}

TEST_F(RoomFixture, OnlyTheFirstRoomOfASpaceGetsARegion)
{
    Box(*f, 0, 0, 4, 3, 0.3);
    TKelvoRoom *a = f->AddRoom(G(1, 1));
    TKelvoRoom *b = f->AddRoom(G(3, 2));
    EXPECT_NE(a->NetRegion(), nullptr);
    EXPECT_EQ(b->NetRegion(), nullptr);
    f->RemoveRoom(a);
    EXPECT_NE(b->NetRegion(), nullptr);
}

TEST_F(RoomFixture, PillarsBecomeHolesOnce)
{
    m.BeginUpdate();
    Box(*f, 0, 0, 6, 6, 0.3);
    // A pillar 1 x 1 m, and a small one inside the first pillar's body.
    f->AddWall({G(2, 2), G(3, 2), G(3, 3), G(2, 3)}, nullptr, 1, uetsPareteEsterna);
    f->AddWall({G(2.4, 2.4), G(2.6, 2.4), G(2.6, 2.6), G(2.4, 2.6)}, nullptr, 1, uetsPareteEsterna);
    // A ring of walls with a pillar in its hole: the ring counts, the pillar inside it does not.
    Box(*f, 4, 4, 5, 5, 0.1);
    f->AddWall({G(4.4, 4.4), G(4.6, 4.4), G(4.6, 4.6), G(4.4, 4.6)}, nullptr, 1, uetsPareteEsterna);
    TKelvoRoom *r = f->AddRoom(G(1, 1));
    m.EndUpdate();
    ASSERT_NE(r->NetRegion(), nullptr);
    ASSERT_EQ(r->NetRegion()->Areas.size(), 1u);
    EXPECT_EQ(r->NetRegion()->Areas[0].Holes.size(), 2u);
    EXPECT_NEAR(RegionArea(r->NetRegion()), 36.0 - 1.0 - 1.2 * 1.2, 1e-9);
}

TEST_F(RoomFixture, ChangesInsideABracketWaitForItsEnd)
{
    Box(*f, 0, 0, 4, 3, 0.3);
    TKelvoRoom *r = f->AddRoom(G(1, 1));
    f->BeginUpdate();
    f->GetWall(3)->SetOutline(TKelvoWall::MakeOutline(G(5, 0), G(5, 3), true, 0.3));
    EXPECT_NEAR(RegionArea(r->NetRegion()), 12.0, 1e-12);
    f->EndUpdate(true);
    EXPECT_EQ(r->NetRegion(), nullptr);  // the box is open now
}

TEST_F(RoomFixture, VerticalLinksStaySymmetric)
{
    int i1 = m.AddFloor();
    TKelvoFloor *f1 = m.GetFloor(i1);
    TKelvoRoom *b = f->AddRoom(G(1, 1));
    TKelvoRoom *r = f1->AddRoom(G(1, 1));
    TKelvoRoom *c = f1->AddRoom(G(2, 2));
    b->SetRoomAbove(c);
    EXPECT_EQ(c->RoomBelow(), b);
    r->SetRoomBelow(b);
    EXPECT_EQ(c->RoomBelow(), nullptr);
    EXPECT_EQ(b->RoomAbove(), r);
    EXPECT_EQ(r->RoomBelow(), b);
    b->ZonaTipo3 = true;
    b->Riscaldato = false;
    EXPECT_FALSE(r->IsRiscaldato());
    f1->RemoveRoom(r);
    EXPECT_EQ(b->RoomAbove(), nullptr);
}

TEST_F(RoomFixture, Names)
{
    TKelvoRoom *a = f->AddRoom(G(1, 1));
    EXPECT_EQ(a->Nome(), "Locale 1");
    TKelvoRoom *b = f->AddRoom(G(2, 2));
    TKelvoRoom *c = f->AddRoom(G(3, 3));
    TKelvoRoom *d = f->AddRoom(G(4, 4));
    b->SetNome("Locale 2");
    c->SetNome("locale 7");
    d->SetNome("Locale x");
    a->SetNome("Soggiorno");
    EXPECT_EQ(m.NewRoomName(nullptr), "Locale 8");
    a->SetNome("");
    EXPECT_EQ(a->Nome(), "Locale 8");

    // Unique within a zone, not across zones.
    b->SetNome("cucina");
    c->SetNome("Cucina 3");
    TKelvoRoom *e = f->AddRoom(G(5, 5));
    e->SetNome("  Cucina ");
    EXPECT_EQ(e->Nome(), "Cucina 4");
    b->SetZone(5, "Altra", false, true, true);
    c->SetZone(5, "Altra", false, true, true);
    e->SetNome("x");
    e->SetNome("  Cucina ");
    EXPECT_EQ(e->Nome(), "Cucina");
}

TEST_F(RoomFixture, CopyDataLeavesNameSeedAndClassAlone)
{
    TKelvoRoom *a = f->AddRoom(G(1, 1));
    TKelvoRoom *b = f->AddRoom(G(2, 2));
    a->SetZone(3, "Zona", true, false, false);
    a->Ti = 18, a->ClasseVapore = 5, a->DestinazioneUso = 4, a->NumPersone = 3, a->Ug = 0.4;
    a->CopyDataTo(*b);
    EXPECT_EQ(b->ID_Zona, 3);
    EXPECT_TRUE(b->ZonaTipo3);
    EXPECT_DOUBLE_EQ(b->Ti, 18);
    EXPECT_EQ(b->NumPersone, 3);
    EXPECT_DOUBLE_EQ(b->Ug, 0.4);
    EXPECT_EQ(b->ClasseVapore, 3);
    EXPECT_EQ(b->DestinazioneUso, 0);
    EXPECT_EQ(b->Nome(), "Locale 2");
}

TEST_F(RoomFixture, EveryRoomEdgeFindsItsWallPiece)
{
    m.BeginUpdate();
    Box(*f, 0, 0, 8, 4, 0.3);
    Wall(*f, 4, 0, 4, 4, 0.1, true, uetsPareteInterna);  // body x 4 .. 4.1
    TKelvoRoom *left = f->AddRoom(G(1, 1));
    TKelvoRoom *right = f->AddRoom(G(6, 1));
    m.EndUpdate();
    for (TKelvoRoom *r : {left, right}) {
        ASSERT_NE(r->NetRegion(), nullptr);
        const TContour &c = r->NetRegion()->Areas[0].Outer;
        EXPECT_EQ(c.Count(), 4);
        for (int i = 0; i < c.Count(); ++i) {
            const TRegionVertex &v = c.V[size_t(i)];
            TGridPoint w = c.At(i + 1).P;
            std::optional<TQuad> q = v.Wall->FindOutlineQuad(v.P, w, 0);
            ASSERT_TRUE(q.has_value());
            EXPECT_EQ((*q)[0], w);
            EXPECT_EQ((*q)[1], v.P);
        }
    }
    // The top wall: the left room runs west along it from 4 to 0; behind
    // the edge lies the piece under the internal wall, ahead the corner piece.
    TKelvoWall *top = f->GetWall(1);
    EXPECT_EQ(top->GetPieceCount(), 5);
    std::optional<TQuad> behind = top->FindOutlineQuad(G(4, 4), G(0, 4), 1);
    std::optional<TQuad> ahead = top->FindOutlineQuad(G(4, 4), G(0, 4), 2);
    ASSERT_TRUE(behind && ahead);
    EXPECT_EQ((*behind)[0], G(4, 4));
    EXPECT_EQ((*behind)[1], G(4.1, 4));
    EXPECT_EQ((*ahead)[0], G(-0.3, 4));
    EXPECT_EQ((*ahead)[1], G(0, 4));
    EXPECT_FALSE(top->FindOutlineQuad(G(4, 4), G(1, 4), 0).has_value());
}

} // namespace

namespace {

// A wall change that leaves a room's seed on the room's edge or in a wall's body moves the seed
// inside the room, into the largest part of the space the room had: the room keeps its space
// and its label is drawn inside it. A seed strictly inside stays where the user put it.
TEST_F(RoomFixture, AWallChangeKeepsTheSeedInsideItsRoom)
{
    struct Case {
        const char *what;
        TGridPoint seed;
        std::function<void(TKelvoFloor &)> change;
        double area;  // m², the room afterwards
        bool moves;
    } cases[] = {
        {"a partition drawn through the seed", G(6, 2),
         [](TKelvoFloor &fl) { Wall(fl, 6.05, 0, 6.05, 4, 0.1, false, uetsPareteInterna); }, 5.95 * 4, true},
        {"a partition whose face runs through the seed", G(6, 2),
         [](TKelvoFloor &fl) { Wall(fl, 6, 0, 6, 4, 0.1, true, uetsPareteInterna); }, 6 * 4, true},
        {"the end wall moved over the seed", G(9.9, 2),
         [](TKelvoFloor &fl) { fl.GetWall(3)->SetOutline(TKelvoWall::MakeOutline(G(9.7, 0), G(9.7, 4), true, 0.3)); },
         9.7 * 4, true},
        {"a stored room whose seed lies on a partition's face", G(6, 2),
         [](TKelvoFloor &fl) {
             fl.RemoveRoom(fl.GetRoom(0));
             fl.BeginUpdate();
             Wall(fl, 6, 0, 6, 4, 0.1, true, uetsPareteInterna);
             fl.AddRoom(G(6, 2));
             fl.EndUpdate(true);
         },
         6 * 4, true},
        {"a partition away from the seed", G(6, 2),
         [](TKelvoFloor &fl) { Wall(fl, 8, 0, 8, 4, 0.1, false, uetsPareteInterna); }, 7.9 * 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TKelvoManager mm;
        TKelvoFloor &fl = *mm.GetFloor(mm.AddFloor());
        Box(fl, 0, 0, 10, 4, 0.3);
        fl.AddRoom(c.seed);
        ASSERT_NE(fl.GetRoom(0)->NetRegion(), nullptr);
        c.change(fl);
        const TKelvoRoom *r = fl.GetRoom(0);
        ASSERT_NE(r->NetRegion(), nullptr);
        EXPECT_NEAR(r->GetArea(), c.area, 1e-9);
        EXPECT_EQ(r->Position() != c.seed, c.moves);
        // Well inside: as far from the walls as the room allows (half its 4 m depth).
        if (c.moves) {
            EXPECT_NEAR(SignedDistanceToArea(r->NetRegion()->Areas.front(), r->Position()), MetersToGrid(2), 10);
        }
        EXPECT_EQ(fl.BuildRoomRegion(r, r->Position()) != nullptr, true);
    }
}

// The point of a room farthest from its walls, where its label goes.
TEST(AreaInnerPoint, TheMiddleOfTheRoomAwayFromItsWalls)
{
    struct Case {
        const char *what;
        std::vector<TGridPoint> outer;
        double distance;  // m from the nearest edge
    } cases[] = {
        {"a rectangle", {G(0, 0), G(10, 0), G(10, 4), G(0, 4)}, 2},
        // In the corner, as far from the outer walls as from the inner corner: 2 - sqrt(2).
        {"an L of 1 m arms, whose centroid lies outside it",
         {G(0, 0), G(10, 0), G(10, 1), G(1, 1), G(1, 10), G(0, 10)}, 2 - std::sqrt(2.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TRegionVertex> v;
        for (const TGridPoint &q : c.outer)
            v.push_back({q});
        TArea a{TContour(std::move(v)), {}};
        TGridPoint p;
        ASSERT_TRUE(AreaInnerPoint(a, p));
        EXPECT_TRUE(PointInArea(a, p));
        EXPECT_NEAR(SignedDistanceToArea(a, p), MetersToGrid(c.distance), 10);
    }
}

} // namespace

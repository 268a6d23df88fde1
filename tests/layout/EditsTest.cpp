// Random sequences of edits: after each one, every reference the model
// holds (slab rooms, vertical links, region walls, round-wall segments)
// points at a live object and the links stay symmetric.

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

// For slabs and region vertices, a pointer counts as live when its address is in the sets gathered
// from the floors, so the target itself is not read. Both sets must be filled over all floors
// before the first check, since a slab or vertical link joins rooms of different floors.
void ExpectConsistent(const TKelvoManager &m)
{
    std::set<const TKelvoRoom *> rooms;
    std::set<const TKelvoWall *> walls;
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        const TKelvoFloor &f = *m.GetFloor(i);
        EXPECT_EQ(f.Index(), i);
        for (int k = 0; k < f.GetRoomCount(); ++k)
            rooms.insert(f.GetRoom(k));
        for (int k = 0; k < f.GetWallCount(); ++k)
            walls.insert(f.GetWall(k));
    }
    for (int i = 0; i < m.GetSolaioCount(); ++i) {
        const TSolaio &s = m.GetSolaio(i);
        // One side may be null, as for a slab on the ground, but a slab with no room on either
        // side must not remain.
        EXPECT_TRUE(s.Locale1 || s.Locale2);
        EXPECT_TRUE(!s.Locale1 || rooms.count(s.Locale1));
        EXPECT_TRUE(!s.Locale2 || rooms.count(s.Locale2));
        // Starting at i + 1 compares each pair of slabs once; two slabs between the same lower and
        // upper room count as a duplicate.
        for (int j = i + 1; j < m.GetSolaioCount(); ++j)
            EXPECT_FALSE(m.GetSolaio(j).Locale1 == s.Locale1 && m.GetSolaio(j).Locale2 == s.Locale2);
    }
    // A null region passes, and so does a vertex with no wall: only a wall pointer that is set has
    // to be found among the floors' walls.
    auto regionWalls = [&](const TRegion *r) {
        if (!r)
            return;
        for (const TArea &a : r->Areas) {
            for (const TRegionVertex &v : a.Outer.V)
                EXPECT_TRUE(!v.Wall || walls.count(v.Wall));
            for (const TContour &h : a.Holes)
                for (const TRegionVertex &v : h.V)
                    EXPECT_TRUE(!v.Wall || walls.count(v.Wall));
        }
    };
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        const TKelvoFloor &f = *m.GetFloor(i);
        regionWalls(f.WallRegion());
        regionWalls(f.CoveredRegion());
        for (int k = 0; k < f.GetRoomCount(); ++k) {
            const TKelvoRoom *r = f.GetRoom(k);
            regionWalls(r->NetRegion());
            if (r->RoomAbove()) {
                EXPECT_TRUE(rooms.count(r->RoomAbove()));
                EXPECT_EQ(r->RoomAbove()->RoomBelow(), r);
            }
            if (r->RoomBelow()) {
                EXPECT_TRUE(rooms.count(r->RoomBelow()));
                EXPECT_EQ(r->RoomBelow()->RoomAbove(), r);
            }
        }
        for (int k = 0; k < f.GetRoundWallCount(); ++k) {
            const TKelvoRoundWall *rw = f.GetRoundWall(k);
            for (int s = 0; s < rw->GetSegmentCount(); ++s) {
                // Segments are expected in the floor's ordinary wall list too, so the removal by
                // GetWall in the test below can also hit one segment of a round wall.
                EXPECT_TRUE(walls.count(rw->GetSegment(s)));
                EXPECT_EQ(rw->GetSegment(s)->RoundWall(), rw);
            }
        }
    }
}

} // namespace

class Edits : public ::testing::TestWithParam<unsigned> {};

TEST_P(Edits, RandomEditsKeepEveryReferenceLive)
{
    std::mt19937 rng(GetParam());
    // The range is closed, so n must be at least 1; callers with a count that can be zero test it
    // first.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    // Gives multiples of 0.5 from 0 to 6. The coarse grid makes walls of different steps often
    // meet, overlap or share corners.
    auto coord = [&]() { return std::uniform_int_distribution<int>(0, 12)(rng) * 0.5; };
    // Edits are not grouped in BeginUpdate and EndUpdate here, so the check sees the model just as
    // each single edit leaves it.
    TKelvoManager m;
    m.AddFloor();
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        TKelvoFloor *f = m.GetFloor(pick(m.GetFloorCount()));
        switch (pick(12)) {
        case 0:
            if (m.GetFloorCount() < 4)
                m.AddFloor();
            break;
        case 1:
            // The last floor is never deleted, which keeps the floor pick at the top of the loop
            // valid.
            if (m.GetFloorCount() > 1)
                m.DeleteFloor(f);
            break;
        case 2:
        case 3: {
            double x = coord(), y = coord();
            Box(*f, x, y, x + 1 + coord(), y + 1 + coord(), 0.2);
            break;
        }
        case 4:
            Wall(*f, coord(), coord(), coord() + 0.5, coord(), 0.1, pick(2) == 1, uetsPareteInterna);
            break;
        case 5:
            if (f->GetWallCount() > 0)
                f->RemoveWall(f->GetWall(pick(f->GetWallCount())));
            break;
        case 6:
            // The offset of 0.25 keeps the point off the grid lines the boxes are drawn on: a draw
            // of 3 gives 1.75, midway between 1.5 and 2.
            f->AddRoom(G(coord() + 0.25, coord() + 0.25));
            break;
        case 7:
            if (f->GetRoomCount() > 0)
                f->RemoveRoom(f->GetRoom(pick(f->GetRoomCount())));
            break;
        case 8: {
            double x = coord(), y = coord();
            TKelvoRoofPoints s;
            s.Points = {G(x, y), G(x + 2, y), G(x + 2, y + 2), G(x, y + 2)};
            // The four heights lie in one plane, rising by 1 over the 2 units of depth.
            s.Heights = {3, 3, 4, 4};
            s.Fixed = {0, 1, 2};
            f->AddRoof(s, 1, 0.2);
            break;
        }
        case 9: {
            TArcData a(false);
            a.Thickness = 0.2;
            a.SetArc({coord(), coord(), 0}, 1 + coord(), 0, 1 + coord() / 3);
            TKelvoRoundWall *rw = f->AddRoundWall(a, nullptr, 1, uetsPareteEsterna);
            rw->AddWallItem(TWallItemClass::PonteTermico, {}, 0.5, 0);
            // Half of the round walls go again at once, with their item attached; the others stay
            // for later steps to cut or remove.
            if (pick(2))
                f->RemoveWall(rw);
            break;
        }
        case 10:
            // The two rooms are drawn independently, so either may already be linked. Symmetry
            // then holds only if the new link also releases the former partners.
            if (f->GetRoomCount() > 0 && f->FloorAbove() && f->FloorAbove()->GetRoomCount() > 0)
                f->GetRoom(pick(f->GetRoomCount()))
                    ->SetRoomAbove(f->FloorAbove()->GetRoom(pick(f->FloorAbove()->GetRoomCount())));
            break;
        default: {
            TRegion cut{{{TContour({{G(2, 2)}, {G(4, 2)}, {G(4, 4)}, {G(2, 4)}}), {}}}};
            f->CutWalls(&cut);
            break;
        }
        }
        ExpectConsistent(m);
        // Stops at the first bad step; later edits on a broken model would bury the step that
        // caused it.
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Edits, ::testing::Values(7u, 8u, 9u));

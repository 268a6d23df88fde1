// Straight walls and the wall-split tool: geometry on the grid, the body side,
// angle steps, thickness, splitting with the items on the wall, snapping and
// the insertion through the document.

#include "ShapesFixture.h"

#include "lib/util/Exceptions.h"

#include <algorithm>

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::test;

namespace {

void ExpectPoint(const TVector3 &p, double x, double y)
{
    EXPECT_NEAR(p.X, x, 1e-9);
    EXPECT_NEAR(p.Y, y, 1e-9);
}

model::TKelvoWall *ModelOf(TCADWall *w) { return dynamic_cast<model::TKelvoWall *>(w->Model); }

} // namespace

TEST_F(ShapesFixture, CornersFollowTheSideOfTheBody)
{
    struct Case {
        uint8_t side;
        double c2y, c3y, originY;
    } cases[] = {{0, 0.3, 0.3, 0}, {1, -0.3, -0.3, -0.3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.side));
        TCADWall *w = Wall(0, 0, 5, 0, 0.3, c.side);
        ExpectPoint(w->GetCorner(0), 0, 0);
        ExpectPoint(w->GetCorner(1), 5, 0);
        ExpectPoint(w->GetCorner(2), 5, c.c2y);
        ExpectPoint(w->GetCorner(3), 0, c.c3y);
        ExpectPoint(w->DocOrigin(), 0, c.originY);
        EXPECT_DOUBLE_EQ(w->GetLength(), 5);
        // The model holds the same corners on the grid.
        const model::TQuad &q = ModelOf(w)->Corners();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q[size_t(i)], WorldToGrid(w->Plane, w->GetCorner(i)));
        EXPECT_EQ(ModelOf(w)->SensoOrario(), c.side == 1);
        EXPECT_THROW(w->GetCorner(4), EAssertionFailed);
    }
}

TEST_F(ShapesFixture, AxisSnapsToAngleStepsUnlessAnObjectSnapIsActive)
{
    TCADWall *w = Wall(0, 0, 5, 0);
    doc.StepAngle = 15;
    struct Case {
        double degrees, expected;
    } cases[] = {{7.4, 0}, {7.6, 15}, {-7.6, -15}, {52, 45}, {53, 60}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        TVector3 v{4 * std::cos(c.degrees * DegreeFactor), 4 * std::sin(c.degrees * DegreeFactor), 0};
        ASSERT_TRUE(w->SnapAxis(v));
        EXPECT_NEAR(std::atan2(v.Y, v.X) / DegreeFactor, c.expected, 1e-9);
        EXPECT_NEAR(std::hypot(v.X, v.Y), 4, 1e-9);
    }
    doc.SetSnapToGrid(true);
    doc.SnapSize = 0.5;
    TVector3 v{3.7, 0.1, 0};
    ASSERT_TRUE(w->SnapAxis(v));
    EXPECT_NEAR(v.X, 3.5, 1e-9);
    doc.CurrentOSnap.Kind = ohtEnd;
    TVector3 u{4 * std::cos(7.6 * DegreeFactor), 4 * std::sin(7.6 * DegreeFactor), 0};
    const TVector3 kept = u;
    EXPECT_FALSE(w->SnapAxis(u));
    EXPECT_TRUE(VectorEqual(u, kept));
    doc.CurrentOSnap.Kind = ohtNone;
    doc.StepAngle = 0;
    EXPECT_FALSE(w->SnapAxis(u));
}

TEST_F(ShapesFixture, AWallIsInsertedWithTwoClicksAndTakesItsSideFromTheMouse)
{
    auto *w = new TCADWall(&doc);
    w->Structure = {11, 0, 0.3};
    w->SetThickness(0.3);
    w->SetOwner(outline);
    EXPECT_EQ(floor->GetWallCount(), 0);  // no model wall until the wall is drawn
    doc.PlaceShape(w);
    Click({1, 1, 0});
    Move({3, 1.5, 0});
    Move({3, 0.5, 0});  // right of the wall the click gives: the body goes to the right
    Click({6, 0.6, 0});
    ASSERT_EQ(doc.State(), stIdle);
    ASSERT_EQ(floor->GetWallCount(), 1);
    EXPECT_EQ(w->Model, floor->GetWall(0));
    EXPECT_EQ(w->Side, 1);
    EXPECT_NEAR(w->GetLength(), 5, 0.11);  // the clicks lie on the view's pixels
    EXPECT_EQ(floor->GetWall(0)->ID_Struttura(), 11);
    const model::TQuad &q = floor->GetWall(0)->Corners();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q[size_t(i)], WorldToGrid(w->Plane, w->GetCorner(i)));
    // Deleting the shape removes its model wall.
    doc.RemoveShape(w);
    EXPECT_EQ(floor->GetWallCount(), 0);
}

// The outline of a 12 x 9 m house drawn corner to corner with the 1 m snap,
// the hand reaching each corner a little off it, from alternate sides: every
// wall of the chain lies on one side of its axis, the first wall's, whichever
// way round the chain goes; a first wall moved out by more than half a step
// gives the whole chain the other side.
TEST_F(ShapesFixture, AChainOfWallsLiesOnTheSideOfItsFirstWallWhicheverWayItIsDrawn)
{
    struct Case {
        const char *name;
        bool clockwise, outward;
    };
    const Case cases[] = {{"anticlockwise", false, false},
                          {"clockwise", true, false},
                          {"anticlockwise, first wall moved to its right", false, true},
                          {"clockwise, first wall moved to its right", true, true}};
    doc.SetSnapToGrid(true);
    doc.SnapSize = 1;
    doc.SetRepeatInsert(2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TVector3> corners{{10, 10, 0}, {22, 10, 0}, {22, 19, 0}, {10, 19, 0}};
        if (c.clockwise)
            std::reverse(corners.begin() + 1, corners.end());
        auto *first = new TCADWall(&doc);
        first->Structure = {11, 0, 0.3};
        first->SetThickness(0.3);
        first->SetOwner(outline);
        doc.PlaceShape(first);
        Click(corners[0]);
        for (size_t i = 1; i <= 4; ++i) {
            const TVector3 from = corners[i - 1], to = corners[i % 4];
            const TVector3 u = VectorNormalize(VectorSub(to, from)), left{-u.Y, u.X, 0};
            const double wobble = (i % 2 ? 0.3 : -0.3);
            // Along the side, a third of a step off it, then onto the corner from the other side.
            Move(VectorAdd(VectorScale(VectorAdd(from, to), 0.5), VectorScale(left, wobble)));
            if (i == 1 && c.outward)
                Move(VectorAdd(VectorScale(VectorAdd(from, to), 0.5), VectorScale(left, -2)));
            Click(VectorAdd(to, VectorScale(left, -wobble)));
        }
        doc.SetState(stIdle);
        std::vector<TCADWall *> walls;
        for (int i = 0; i < doc.GetShapeCount(); ++i)
            if (auto *w = dynamic_cast<TCADWall *>(doc.GetShape(i)))
                walls.push_back(w);
        ASSERT_EQ(walls.size(), 4u);
        TVector3 lo = walls[0]->GetCorner(0), hi = lo;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(walls[i]->Side, c.outward ? 1 : 0) << "wall " << i;
            ExpectPoint(walls[i]->GetCorner(0), corners[i].X, corners[i].Y);
            ExpectPoint(walls[i]->GetCorner(1), corners[(i + 1) % 4].X, corners[(i + 1) % 4].Y);
            for (int k = 0; k < 4; ++k) {
                lo = VectorMin(lo, walls[i]->GetCorner(k));
                hi = VectorMax(hi, walls[i]->GetCorner(k));
            }
        }
        // The bodies all inside (12 x 9) or all outside (12.6 x 9.6).
        const bool inside = c.clockwise == c.outward;
        EXPECT_NEAR(hi.X - lo.X, inside ? 12 : 12.6, 1e-9);
        EXPECT_NEAR(hi.Y - lo.Y, inside ? 9 : 9.6, 1e-9);
        for (TCADWall *w : walls)
            doc.RemoveShape(w);
    }
}

// An inner wall moved 1 m east: the partition that starts on its axis and
// the one that ends on its face stay joined to it, the rooms keep their
// shapes; a wall moved with it keeps its own place.
TEST_F(ShapesFixture, TheWallsEndingOnAMovedWallFollowIt)
{
    Box(0, 0, 10, 6);
    TCADWall *inner = Wall(4, 0, 4, 6, 0.1, 0, 1);         // body over x 3.9 ... 4
    TCADWall *onAxis = Wall(4, 3, 10, 3, 0.1, 0, 1);       // body over y 3 ... 3.1
    TCADWall *onFace = Wall(0, 1.5, 3.9, 1.5, 0.1, 0, 1);  // body over y 1.5 ... 1.6
    TCADWall *apart = Wall(7, 3.1, 7, 6, 0.1, 0, 1);
    auto move = [&](TCADWall *w, double dx) {
        w->UpdateHandles(device);
        w->HotHandle = -1;
        TRect2D r;
        w->DragShape(device, TVector2{dx, 0}, r, false, -1, htShape, false);
        w->ApplyDrag();
    };
    move(inner, 1);
    ExpectPoint(inner->GetCorner(0), 5, 0);
    ExpectPoint(onAxis->GetCorner(0), 5, 3);
    ExpectPoint(onAxis->GetCorner(1), 10, 3);
    ExpectPoint(onFace->GetCorner(0), 0, 1.5);
    ExpectPoint(onFace->GetCorner(1), 4.9, 1.5);
    ExpectPoint(apart->GetCorner(0), 7, 3.1);
    const std::pair<TVector3, double> rooms[] = {
        {{1, 1, 0}, 4.9 * 1.5}, {{1, 5, 0}, 4.9 * 4.4}, {{8, 1, 0}, 5 * 3}, {{6, 5, 0}, 1.9 * 2.9}};
    for (const auto &[seed, area] : rooms) {
        TCADRoom *r = Room(seed.X, seed.Y);
        ASSERT_NE(r->Model, nullptr);
        EXPECT_NEAR(r->Model->GetArea(), area, 1e-6) << seed.X << "," << seed.Y;
        doc.RemoveShape(r);
    }
    // Selected together, the two walls move by the same step.
    doc.ToggleSelection(inner);
    doc.ToggleSelection(onAxis);
    move(inner, 1);
    move(onAxis, 1);
    ExpectPoint(onAxis->GetCorner(0), 6, 3);
    ExpectPoint(onAxis->GetCorner(1), 11, 3);
}

TEST_F(ShapesFixture, AGripDragMovesTheDraggedFaceAndAnOffGridDropIsDropped)
{
    TCADWall *w = Wall(0, 0, 5, 0);
    w->UpdateHandles(device);
    w->HotHandle = 1;
    TRect2D r;
    w->DragShape(device, TVector2{1, 2}, r, false, 1, 11, false);
    w->ApplyDrag();
    ExpectPoint(w->GetCorner(1), 6, 2);
    ExpectPoint(w->GetCorner(0), 0, 0);
    EXPECT_EQ(ModelOf(w)->GetP2(), G(6, 2));

    // A drag to an off-grid point ends in a silent abort the document swallows.
    w->UpdateHandles(device);
    w->HotHandle = 1;
    w->DragShape(device, TVector2{1e6, 0}, r, false, 1, 11, false);
    EXPECT_THROW(w->ApplyDrag(), EAbort);
    ExpectPoint(w->GetCorner(1), 6, 2);
    EXPECT_EQ(ModelOf(w)->GetP2(), G(6, 2));
}

TEST_F(ShapesFixture, ThicknessChangeKeepsTheItemsWidthAndPlace)
{
    TCADWall *w = Wall(0, 0, 5, 0, 0.3);
    auto *win = Opening<TCADWindow>(w, 1, 1.2);
    w->SetThickness(0.45);
    EXPECT_NEAR(w->GetCorner(3).Y, 0.45, 1e-12);
    EXPECT_DOUBLE_EQ(win->DocOrigin().X, 1);
    EXPECT_DOUBLE_EQ(win->DocSize().X, 1.2);
    EXPECT_NEAR(win->DocSize().Y, 0.45, 1e-12);
    ASSERT_NE(win->Model, nullptr);
    EXPECT_DOUBLE_EQ(win->Model->Origine, 1);
    EXPECT_DOUBLE_EQ(win->Model->Larghezza, 1.2);
    w->SetThickness(-1);
    EXPECT_EQ(w->Thickness, 0);
}

TEST_F(ShapesFixture, SplitMovesTheItemsBeyondTheCutToTheNewWall)
{
    TCADWall *w = Wall(0, 0, 6, 0, 0.3);
    auto *door = Opening<TCADDoor>(w, 1, 0.8);
    auto *win = Opening<TCADWindow>(w, 3, 1.2);
    model::TKelvoWallItem *winModel = win->Model;
    w->Model->SetColore(4);
    TCADSplitWall split(&doc);
    split.SplitPosition = 2.5;
    auto *nw = dynamic_cast<TCADWall *>(w->Split(&split));
    ASSERT_NE(nw, nullptr);
    EXPECT_DOUBLE_EQ(w->GetLength(), 2.5);
    EXPECT_DOUBLE_EQ(nw->GetLength(), 3.5);
    ExpectPoint(nw->GetCorner(0), 2.5, 0);
    EXPECT_EQ(door->MagnetHost(), w);
    EXPECT_EQ(door->Wall, w);
    EXPECT_EQ(win->MagnetHost(), nw);
    EXPECT_EQ(win->Wall, nw);
    EXPECT_DOUBLE_EQ(win->DocOrigin().X, 0.5);
    EXPECT_EQ(win->Model, winModel);
    EXPECT_EQ(w->Model->IndexOfItem(winModel), -1);
    EXPECT_GE(nw->Model->IndexOfItem(winModel), 0);
    EXPECT_DOUBLE_EQ(winModel->Origine, 0.5);
    EXPECT_GE(w->Model->IndexOfItem(door->Model), 0);
    EXPECT_EQ(nw->Model->Colore(), 4);  // the new wall takes the wall's data
    EXPECT_EQ(nw->Owner, outline);
    EXPECT_EQ(floor->GetWallCount(), 2);
}

TEST_F(ShapesFixture, SplitOutsideTheWallOrInsideAnItemDoesNothing)
{
    TCADWall *w = Wall(0, 0, 6, 0, 0.3);
    auto *win = Opening<TCADWindow>(w, 3, 1.2);
    for (double d : {0.0, 6.0, -1.0, 7.0, 3.5, 4.1}) {
        SCOPED_TRACE(d);
        TCADSplitWall split(&doc);
        split.SplitPosition = d;
        EXPECT_EQ(w->Split(&split), nullptr);
        EXPECT_DOUBLE_EQ(w->GetLength(), 6);
        EXPECT_EQ(win->MagnetHost(), w);
        EXPECT_EQ(floor->GetWallCount(), 1);
    }
    EXPECT_EQ(w->Split(nullptr), nullptr);
    // At the window's edge the cut is allowed.
    TCADSplitWall split(&doc);
    split.SplitPosition = 3;
    EXPECT_NE(w->Split(&split), nullptr);
}

TEST_F(ShapesFixture, TheSplitToolOverAWindowSnapsToItsCorners)
{
    TCADWall *w = Wall(0, 0, 6, 0, 0.3);
    Opening<TCADWindow>(w, 3, 1.2);
    TCADSplitWall split(&doc);
    TCADShape *host = w;
    split.AcceptMagnetHost(host, {1, 0, 0});
    ASSERT_EQ(host, w);
    split.SetMagnet(w);
    const int tol = doc.OSnapParams().Tollerance();
    auto snaps = [&](const TVector3 &mouse) {
        TOSnapPointList list;
        w->GetOSnapPoints(device, list, AllOSnapKinds, tol, nullptr, DevicePoint(mouse), &split);
        return list;
    };
    TOSnapPointList inside = snaps({3.6, 0, 0});
    ASSERT_FALSE(inside.Items.empty());
    for (const TOSnapInfo &s : inside.Items) {
        EXPECT_EQ(s.Kind, ohtEnd);
        EXPECT_TRUE(std::fabs(s.Point.X - 3) < 1e-9 || std::fabs(s.Point.X - 4.2) < 1e-9) << s.Point.X;
    }
    TOSnapPointList outside = snaps({1.5, 0, 0});
    ASSERT_FALSE(outside.Items.empty());
    EXPECT_EQ(outside.Items[0].Kind, ohtNear);
    // Another wall being drawn snaps to the four edges with the asked kinds.
    TCADWall other(&doc);
    TOSnapPointList forWall;
    w->GetOSnapPoints(device, forWall, OSnapBit(ohtEnd), tol, nullptr, DevicePoint({6, 0.3, 0}), &other);
    EXPECT_TRUE(std::any_of(forWall.Items.begin(), forWall.Items.end(), [](const TOSnapInfo &s) {
        return s.Kind == ohtEnd && std::fabs(s.Point.X - 6) < 1e-9 && std::fabs(s.Point.Y - 0.3) < 1e-9;
    }));
    // A room being placed gets nothing.
    TCADRoom room(&doc);
    TOSnapPointList forRoom;
    w->GetOSnapPoints(device, forRoom, AllOSnapKinds, tol, nullptr, DevicePoint({6, 0.3, 0}), &room);
    EXPECT_TRUE(forRoom.Items.empty());
}

TEST_F(ShapesFixture, WallsOfALockedFloorDrawNoFillButStillOfferSnapPoints)
{
    TCADWall *ext = Wall(0, 0, 5, 0, 0.3, 0, 0);
    TCADWall *inner = Wall(0, 2, 5, 2, 0.1, 0, 1);
    device.Records.clear();
    ext->PaintOverlay(device, ext->Matrix());
    inner->PaintOverlay(device, inner->Matrix());
    auto fills = device.Named("DrawPolygon");
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].BrushColor.Color, 0x00FF00u);  // external: lime
    EXPECT_EQ(fills[1].BrushColor.Color, 0x00FFFFu);  // internal: yellow
    EXPECT_EQ(fills[0].BrushColor.Alpha, 50);
    EXPECT_EQ(fills[0].PenStyle, 5);
    // Drawn in the wall's own coordinates: the first corner at its origin.
    EXPECT_NEAR(World(fills[0], 2).X, 5, 1e-9);

    doc.Layers().Current()->SetLocked(true);
    device.Records.clear();
    ext->PaintOverlay(device, ext->Matrix());
    EXPECT_TRUE(device.Records.empty());
    EXPECT_TRUE(ext->CanOSnap());
    doc.Layers().Current()->SetVisible(false);
    EXPECT_FALSE(ext->CanOSnap());
}

TEST_F(ShapesFixture, AWallFromTheModelTakesItsAxisAndSide)
{
    model::TKelvoWall *m =
        floor->AddWall(model::TKelvoWall::MakeOutline(G(1, 1), G(1, 4), true, 0.25), nullptr, 5, 0);
    TCADWall *w = TCADWall::CreateFromModel(&doc, outline, m, 0.25);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Model, m);
    EXPECT_EQ(m->Shape(), static_cast<void *>(static_cast<TCADShape *>(w)));
    EXPECT_EQ(w->Side, 1);
    ExpectPoint(w->GetCorner(1), 1, 4);
    EXPECT_EQ(m->Corners()[2], WorldToGrid(w->Plane, w->GetCorner(2)));
    EXPECT_EQ(floor->GetWallCount(), 1);  // the model wall is bound, not duplicated
    EXPECT_EQ(outline->Walls.size(), 1u);
}

TEST_F(ShapesFixture, AGripDragFollowsTheAngleStepAndTheDraggedFaceBecomesTheReference)
{
    doc.StepAngle = 15;
    struct Case {
        uint8_t side;
        int grip;
        TVector2 delta;
        double c0x, c0y, c1x, c1y;  // the axis afterwards
    } cases[] = {
        // 13.5 degrees: turned to 15, with the length dragged
        {0, 1, {0, 1.2}, 0, 0, std::hypot(5, 1.2) * std::cos(15 * DegreeFactor),
         std::hypot(5, 1.2) * std::sin(15 * DegreeFactor)},
        {0, 2, {1, 0}, 0, 0.3, 6, 0.3},  // the far face: it becomes the axis, the body stays on its side
        {1, 0, {-1, 0}, -1, 0, 5, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grip);
        TCADWall *w = Wall(0, 0, 5, 0, 0.3, c.side);
        w->UpdateHandles(device);
        w->HotHandle = c.grip;
        TRect2D r;
        w->DragShape(device, c.delta, r, false, c.grip, 11, false);
        w->ApplyDrag();
        ExpectPoint(w->GetCorner(0), c.c0x, c.c0y);
        EXPECT_NEAR(w->GetCorner(1).X, c.c1x, 1e-4);
        EXPECT_NEAR(w->GetCorner(1).Y, c.c1y, 1e-4);
        EXPECT_EQ(w->Side, c.side);
        doc.RemoveShape(w);
    }
}

// Walls drawn on the inner outline of a room, each from where the last one
// ended, their bodies outside: they meet only at the corner points until each
// corner is joined, and then every room inside has its area.
TEST_F(ShapesFixture, AChainOfWallsOnTheInnerOutlineJoinsItsCornersAndClosesItsRooms)
{
    struct Case {
        const char *name;
        std::vector<TVector3> corners;  // counterclockwise, bodies on the right (outside)
        bool innerWall;
        std::vector<std::pair<TVector3, double>> rooms;  // seed, net area
    };
    const Case cases[] = {
        {"10 x 10", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, false, {{{5, 5, 0}, 100}, {{0.5, 0.5, 0}, 100}}},
        {"two rooms", {{0, 0, 0}, {8, 0, 0}, {8, 6, 0}, {0, 6, 0}}, true, {{{1, 1, 0}, 3.9 * 6}, {{7, 5, 0}, 4 * 6}}},
        {"a bevelled corner", {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {6, 10, 0}, {0, 10, 0}}, false, {{{1, 1, 0}, 100 - 8}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t n = c.corners.size();
        std::vector<TCADWall *> walls;
        for (size_t i = 0; i < n; ++i) {
            const TVector3 &p = c.corners[i], &q = c.corners[(i + 1) % n];
            walls.push_back(Wall(p.X, p.Y, q.X, q.Y, 0.39, 1));
            walls.back()->JoinCorners();
        }
        if (c.innerWall) {
            // An internal wall across, its body west of x = 4.
            TCADWall *w = Wall(4, 0, 4, 6, 0.1, 0, 1);
            w->JoinCorners();
            walls.push_back(w);
        }
        // The corners are filled: the outer faces meet, each corner lies inside one wall.
        for (size_t i = 0; i < n; ++i) {
            const TVector3 &p = c.corners[i];
            const TVector3 out = VectorAdd(p, VectorScale(VectorNormalize(VectorSub(VectorSub(p, c.corners[(i + 1) % n]),
                                                                                      VectorSub(c.corners[(i + n - 1) % n], p))),
                                                          0.2));
            bool covered = false;
            for (const TCADWall *w : walls)
                covered = covered || model::PointInRegion(ModelOf(const_cast<TCADWall *>(w))->Outline(),
                                                          WorldToGrid(w->Plane, out));
            EXPECT_TRUE(covered) << "corner " << i;
        }
        // The first wall's start is where the chain closed: its room is whole.
        for (const auto &[seed, area] : c.rooms) {
            TCADRoom *r = Room(seed.X, seed.Y);
            ASSERT_NE(r->Model, nullptr);
            EXPECT_NEAR(r->Model->GetArea(), area, 1e-6) << seed.X << "," << seed.Y;
            doc.RemoveShape(r);
        }
        for (TCADWall *w : walls)
            doc.RemoveShape(w);
    }
}

// A grip dragged with the grid on moves by whole steps from where it was, also
// when the grip lies off the grid (the far face of a 0.8 m wall): the wall
// stays level and its body on its side.
TEST_F(ShapesFixture, AGripDraggedWithTheGridMovesByWholeStepsAndKeepsTheWallLevel)
{
    doc.SetSnapToGrid(true);
    doc.SnapSize = 1;
    struct Case {
        uint8_t side;
        int grip;
        TVector3 grab, drop;
        double c0x, c0y, c1x, c1y;
    } cases[] = {
        {0, 2, {5, 0.8, 0}, {6.1, 0.95, 0}, 0, 0.8, 6, 0.8},   // the far face, pulled a step along
        {0, 1, {5, 0, 0}, {5.9, 0.2, 0}, 0, 0, 6, 0},             // the reference face
        {1, 3, {0, -0.8, 0}, {-1.1, -0.9, 0}, -1, -0.8, 5, -0.8},  // body below: its far face's start
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.grip);
        TCADWall *w = Wall(0, 0, 5, 0, 0.8, c.side);
        w->SetSelected(true);
        w->UpdateHandles(device);
        Move(c.grab);
        Press(c.grab);
        ASSERT_EQ(w->HotHandle, c.grip);
        Move(VectorAdd(c.grab, {3, 2.3, 0}), ssLeft);  // well beyond the drag threshold
        Move(c.drop, ssLeft);
        Release(c.drop);
        EXPECT_EQ(w->Side, c.side);
        const TVector3 a = w->GetCorner(0), b = w->GetCorner(1);
        EXPECT_NEAR(a.Y, b.Y, 1e-9);  // level
        EXPECT_NEAR(w->GetLength(), 6, 1e-9);
        ExpectPoint(a, c.c0x, c.c0y);
        ExpectPoint(b, c.c1x, c.c1y);
        doc.RemoveShape(w);
    }
}

// The L-shaped house drawn with its walls along the room, bodies outside: at the inner corner
// both bodies reach the corner, and their fills are drawn meeting there, not over each other:
// the fills together cover the walls' union once.
TEST_F(ShapesFixture, WallFillsMeetAtTheInnerCornerOfAnL)
{
    const double t = 0.33;
    // Side 0: the body on the left of the axis, outside a chain drawn clockwise.
    Wall(0, 9, 12 + t, 9, t, 0);
    Wall(12, 9, 12, 3 - t, t, 0);
    Wall(12, 3, 8, 3, t, 0);
    Wall(8, 3, 8, -t, t, 0);
    Wall(8, 0, -t, 0, t, 0);
    Wall(0, 0, 0, 9 + t, t, 0);
    ASSERT_NE(floor->WallRegion(), nullptr);
    // 12 x 9 m less the notch inside, its outline 0,33 m further out.
    EXPECT_NEAR(model::RegionArea(floor->WallRegion()), (12 + 2 * t) * (9 + 2 * t) - 4 * 3 - 96, 1e-6);
    double drawn = 0;
    for (int i = 0; i < doc.GetShapeCount(); ++i) {
        auto *w = dynamic_cast<TCADWall *>(doc.GetShape(i));
        if (!w)
            continue;
        device.Records.clear();
        device.Runs.clear();
        w->PaintOverlay(device, IdentityMatrix);
        for (const TRecordedPrimitive &r : device.Records) {
            if (r.Name != "DrawPolygon" && r.Name != "DrawPolyPolygon")
                continue;
            // Shoelace over each closed run (a polygon is one run).
            std::vector<int> runs = r.Name == "DrawPolygon" ? std::vector<int>{int(r.Points.size())} : device.Runs.front();
            size_t at = 0;
            for (int n : runs) {
                double a = 0;
                for (int j = 0; j < n; ++j) {
                    const TVector3 &p = r.Points[at + size_t(j)], &q = r.Points[at + size_t((j + 1) % n)];
                    a += p.X * q.Y - q.X * p.Y;
                }
                drawn += std::fabs(a) / 2;
                at += size_t(n);
            }
        }
    }
    EXPECT_NEAR(drawn, model::RegionArea(floor->WallRegion()), 1e-6);
}

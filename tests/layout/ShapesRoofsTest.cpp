// Roofs and roof windows, the compass and the floor background.

#include "ShapesFixture.h"

#include "lib/util/Exceptions.h"

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::test;

namespace {

// Places a roof window without the mouse: the roof is offered as host, and only if the window
// accepts it is the window tied to the roof, added and positioned. Returns nullptr when the place
// does not fit.
TCADRoofWindow *RoofWindow(TCADDocument &doc, TCADRoof *roof, const TVector3 &at, double w, double h)
{
    auto *win = new TCADRoofWindow(&doc);
    win->StructureID = 21;
    win->SetWidth(w);
    win->SetHeight(h);
    // AcceptMagnetHost may change the pointer it is given, so it gets a copy. A value other than
    // the roof afterwards means that the place was refused.
    TCADShape *host = roof;
    win->AcceptMagnetHost(host, at);
    if (host != roof) {
        // A refused window has not been added to the document yet, so it is still this function's
        // to delete.
        delete win;
        return nullptr;
    }
    win->SetMagnet(roof);
    doc.AddShape(win);
    // The place comes in world coordinates but the box is relative to the roof's origin. The size
    // is read back from the window because on a sloping roof it differs from the width and height
    // set above.
    win->SetBox(VectorSub(at, roof->DocOrigin()), win->DocSize());
    return win;
}

} // namespace

TEST_F(ShapesFixture, ARoofIsDrawnVertexByVertex)
{
    // One click after the first point gives only two vertices, and the roof is dropped. With a
    // limit of 4 the roof ends by itself at the fourth point, so neither branch after the clicks
    // applies.
    struct Case {
        int clicks;  // after the first point
        int maxVertices;
        bool kept;
        int vertices;
        bool closed = false;  // the last click on the first point, as a chain of walls ends
    } cases[] = {{1, 0, false, 0}, {2, 0, true, 3}, {4, 0, true, 5}, {3, 4, true, 4}, {3, 0, true, 4, true}};
    const TVector3 pts[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {0, 4, 0}, {-2, 2, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clicks);
        const int before = floor->GetRoofCount();
        auto *roof = new TCADRoof(&doc);
        roof->Structure = {3, 4, 0.2};
        roof->MaxVertices = c.maxVertices;
        // The owner is set before placing starts, so that the finished roof can be entered in the
        // manager's list.
        roof->SetOwner(outline);
        doc.PlaceShape(roof);
        Click(pts[0]);
        for (int i = 1; i <= c.clicks; ++i)
            Click(pts[i]);
        if (c.closed)
            Click(pts[0]);
        else if (c.maxVertices == 0) {
            // Without a limit every further click would add a vertex, so the document must still
            // be placing here and the roof has to be ended explicitly.
            EXPECT_EQ(doc.State(), stPlace);
            doc.EndInsert(false);  // the user ends the roof
        }
        EXPECT_EQ(doc.State(), stIdle);
        EXPECT_EQ(floor->GetRoofCount(), before + (c.kept ? 1 : 0));
        // The shape is looked at only when it was kept; a roof with too few points is gone by now
        // and the pointer must not be read.
        if (c.kept) {
            ASSERT_NE(roof->Model, nullptr);
            // The closing click on the first point adds no vertex: the first point and three
            // clicks make 4, with or without it.
            EXPECT_EQ(roof->GetVertexCount(), c.vertices);
            EXPECT_EQ(roof->Model->Nodes().Count(), c.vertices);
            for (int i = 0; i < c.vertices; ++i)
                EXPECT_EQ(roof->Model->Nodes().GetPoint(i), WorldToGrid(roof->Plane, roof->GetVertex(i)));
            EXPECT_EQ(outline->Roofs.back(), roof);
            // The kept roof is removed so that the next case does not draw over it, which the
            // model would refuse, and so that the list is empty again.
            doc.RemoveShape(roof);
        }
        EXPECT_TRUE(outline->Roofs.empty());
    }
}

// With the grid snap on, a roof's vertices lie on the grid, one near a wall's
// face too (on the face, at the grid line across it).
TEST_F(ShapesFixture, ARoofDrawnWithTheSnapOnHasItsVerticesOnTheGrid)
{
    Wall(4, 0, 28, 0);  // its face at y = 0.3, its middle at x = 16
    doc.SetSnapToGrid(true);
    // A step of 0.5 takes 14.6 and 14.4 to 14.5, 18.1 to 18, and both 5.2 and 4.9 to 5.
    doc.SnapSize = 0.5;
    auto *roof = new TCADRoof(&doc);
    roof->Structure = {3, 4, 0.2};
    roof->SetOwner(outline);
    doc.PlaceShape(roof);
    const TVector3 clicks[] = {{14.6, 0.32, 0}, {18.1, 0.28, 0}, {18.1, 5.2, 0}, {14.4, 4.9, 0}};
    for (const TVector3 &p : clicks)
        Click(p);
    doc.EndInsert(false);
    ASSERT_EQ(floor->GetRoofCount(), 1);
    // The first two clicks lie 0.02 outside and inside the wall's face. Both end on the face at
    // 0.3, not on the grid line at 0.5 or 0, while their x still goes to the grid.
    const TVector3 expected[] = {{14.5, 0.3, 0}, {18, 0.3, 0}, {18, 5, 0}, {14.5, 5, 0}};
    ASSERT_EQ(roof->GetVertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(roof->GetVertex(i).X, expected[i].X, 1e-9) << i;
        EXPECT_NEAR(roof->GetVertex(i).Y, expected[i].Y, 1e-9) << i;
    }
}

// A roof the model refuses (over another roof) is told to the document's
// listener before it goes.
TEST_F(ShapesFixture, ARefusedRoofIsToldBeforeItGoes)
{
    Roof({{0, 0, 3}, {8, 0, 3}, {8, 6, 3}, {0, 6, 3}});
    std::vector<TCADShape *> refused;
    // The listener only stores the pointer. The test later compares addresses and does not look
    // into the roof, which no longer exists by then.
    doc.OnShapeInsertRefused = [&](TCADDocument *, TCADShape *s) { refused.push_back(s); };
    auto *b = new TCADRoof(&doc);
    b->SetOwner(outline);
    doc.PlaceShape(b);
    for (const TVector3 &p : {TVector3{1, 1, 0}, TVector3{3, 1, 0}, TVector3{3, 3, 0}})
        Click(p);
    Click({1, 1, 0});  // closed on its first vertex
    EXPECT_EQ(doc.State(), stIdle);
    EXPECT_EQ(refused, std::vector<TCADShape *>{b});
    EXPECT_EQ(floor->GetRoofCount(), 1);
}

TEST_F(ShapesFixture, FixedVerticesCurrentVertexAndArea)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 4}, {2, 4, 4}, {0, 3, 4}});
    // The area is measured in plan: a 4 by 3 rectangle and a gable triangle of base 4 and height
    // 1, 12 + 2 = 14. The differing heights of the vertices add nothing.
    EXPECT_NEAR(roof->GetArea(), 4 * 3 + 0.5 * 4 * 1, 1e-9);
    roof->SetFixed(0, true);
    roof->SetFixed(1, true);
    roof->SetFixed(0, true);  // already fixed: nothing
    roof->SetFixed(2, true);
    // Fixing vertex 0 twice used up one place only, otherwise there would have been no room left
    // for vertex 2.
    EXPECT_EQ(roof->FixedVertices, (std::array<int, 3>{0, 1, 2}));
    try {
        roof->SetFixed(3, true);
        ADD_FAILURE() << "a fourth fixed point was taken";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Max 3 fixed points");
    }
    // The refused fourth point must leave the three places as they were, in the shape and in the
    // model alike.
    EXPECT_EQ(roof->FixedVertices, (std::array<int, 3>{0, 1, 2}));
    EXPECT_EQ(roof->Model->Nodes().Fixed, (std::array<int, 3>{0, 1, 2}));
    roof->SetFixed(1, false);
    // Releasing vertex 1 puts -1 in its place and does not move the others up, so the position in
    // the array carries meaning.
    EXPECT_EQ(roof->FixedVertices, (std::array<int, 3>{0, -1, 2}));
    EXPECT_EQ(roof->Model->Nodes().Fixed, (std::array<int, 3>{0, -1, 2}));
    EXPECT_TRUE(roof->IsFixed(2));
    EXPECT_FALSE(roof->IsFixed(1));

    roof->SetCurrentVertex(10);
    // An index outside the five vertices is brought to the nearest valid one, 10 to 4 and -3 to 0.
    // With vertex mode off the result is -1 whatever index is asked for.
    EXPECT_EQ(roof->CurrentVertex, 4);
    roof->SetCurrentVertex(-3);
    EXPECT_EQ(roof->CurrentVertex, 0);
    roof->SetVertexMode(false);
    roof->SetCurrentVertex(2);
    EXPECT_EQ(roof->CurrentVertex, -1);
    // The ring is closed, so the vertex after the last one is the first.
    EXPECT_EQ(roof->NextVertexIndex(4), 0);

    // Moving a vertex writes the model; off the grid it is refused.
    roof->SetVertex(3, {2, 5, 4});
    EXPECT_EQ(roof->Model->Nodes().GetPoint(3), G(2, 5));
    // A million metres is far beyond the grid limit. The edit is given up with EAbort and the node
    // keeps the value written just before.
    EXPECT_THROW(roof->SetVertex(3, {1e6, 5, 4}), EAbort);
    EXPECT_EQ(roof->Model->Nodes().GetPoint(3), G(2, 5));
    // Five vertices have the indices 0 to 4. A wrong index is a caller's error and raises an
    // assertion, unlike a place off the grid.
    EXPECT_THROW(roof->SetVertex(5, {0, 0, 0}), EAssertionFailed);
    EXPECT_TRUE(roof->GetProp(Variant("Struttura")) == Variant(3));
    roof->SetProp(Variant("TipoTetto"), Variant(2));
    EXPECT_EQ(roof->Model->TipoTetto, 2);
}

TEST_F(ShapesFixture, ARoofWindowMustLieWhollyInsideTheRoof)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    // From x = 3.5 a window 1 wide would end at 4.5, half a metre past the roof's edge at 4.
    EXPECT_EQ(RoofWindow(doc, roof, {3.5, 1, 0}, 1, 1), nullptr);  // partly outside
    TCADRoofWindow *win = RoofWindow(doc, roof, {1, 1, 0}, 1, 1);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->Model, nullptr);
    EXPECT_EQ(roof->Model->GetRoofWindowCount(), 1);
    EXPECT_EQ(win->Model->Position, G(1, 1));
    EXPECT_DOUBLE_EQ(win->DocSize().X, 1);

    // A drag that would take it out stops at the last position painted inside.
    device.Records.clear();
    // This paint with the window at rest gives the drag a valid place to fall back on.
    win->PaintOverlay(device, IdentityMatrix);
    // State and dragged shape are set by hand so that AdjustDragPoint can be called without the
    // mouse. Both are put back at the end of this part.
    doc.SetState(stDragShapes);
    doc.DragShape = win;
    TVector3 r;
    // A shift of 2.5 would put the window from 3.5 to 4.5 on a roof 4 wide, so the shift falls
    // back to 0. A shift of 1 ends at 3 and is passed on unchanged.
    win->AdjustDragPoint({2.5, 0, 0}, false, r);
    EXPECT_NEAR(r.X, 0, 1e-12);
    win->AdjustDragPoint({1, 0, 0}, false, r);
    EXPECT_NEAR(r.X, 1, 1e-12);
    doc.DragShape = nullptr;
    doc.SetState(stIdle);

    // A roof narrower than the window cannot keep it.
    roof->SetVertex(1, {0.8, 0, 3});
    roof->SetVertex(2, {0.8, 3, 3});
    // The roof is now 0.8 wide and the window 1, so the window goes from both model and document.
    // The loop searches the document's shapes because the old window pointer can no longer be
    // used.
    EXPECT_EQ(roof->Model->GetRoofWindowCount(), 0);
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        EXPECT_EQ(dynamic_cast<TCADRoofWindow *>(doc.GetShape(i)), nullptr);
}

TEST_F(ShapesFixture, OnARoofSlopingAlongXAWindowIsShorterInPlan)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 5}, {4, 3, 5}, {0, 3, 3}});
    ASSERT_NE(roof->Model, nullptr);
    // Makes sure that the roof really slopes; on a flat roof the normal's Z is 1 in size and the
    // shortening below would not show.
    ASSERT_LT(std::fabs(roof->Model->Normal().Z), 1);
    TCADRoofWindow *win = RoofWindow(doc, roof, {1, 1, 0}, 1, 1);
    ASSERT_NE(win, nullptr);
    // The roof rises 2 over 4, so a length of 1 along the slope covers 4 / sqrt(20) = 0.894 in
    // plan. Y runs level and stays 1, and the model keeps the true width.
    EXPECT_NEAR(win->DocSize().X, 2 / std::sqrt(5.0), 1e-9);  // cos of the slope 1:2
    EXPECT_NEAR(win->DocSize().Y, 1, 1e-9);
    EXPECT_DOUBLE_EQ(win->Model->Width, 1);
}

TEST_F(ShapesFixture, ADragThatLeavesTheModelRoofWithoutRegionDeletesTheRoof)
{
    Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    TCADRoof *small = Roof({{10, 10, 3}, {11, 10, 3}, {11, 11, 3}});
    ASSERT_EQ(floor->GetRoofCount(), 2);
    // The handles are brought up to date before the drag is started directly on the shape, without
    // the document's mouse handling.
    small->UpdateHandles(device);
    TRect2D r;
    // The shift of -9.5 puts the triangle's corners at (0.5, 0.5), (1.5, 0.5) and (1.5, 1.5),
    // wholly inside the first roof, so nothing of its own is left.
    small->DragShape(device, TVector2{-9.5, -9.5}, r, false, -1, 1, false);
    small->ApplyDrag();
    // The roof cannot be deleted while its own ApplyDrag is running; the deletion waits in the
    // document until it is flushed. After that the pointer is only compared, not followed.
    doc.FlushPendingDeletes();
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        EXPECT_NE(doc.GetShape(i), small);
    EXPECT_EQ(floor->GetRoofCount(), 1);
    EXPECT_EQ(outline->Roofs.size(), 1u);
}

// ---------------------------------------------------------------- compass

TEST(CompassAngles, AProposedTurnGoesToTheNearest45Degrees)
{
    // The angle is first brought into one turn and then rounded, a half going up: -30 becomes 330
    // and then 315, 22.5 becomes 45. The result 360 is possible, as 350 shows, and is not turned
    // into 0.
    struct Case {
        double proposed, result;
    } cases[] = {{30, 45}, {20, 0}, {350, 360}, {-30, 315}, {22.5, 45}, {405, 45}, {-360, 0}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(TCADCompass::RoundCompassAngle(c.proposed), c.result) << c.proposed;
}

TEST_F(ShapesFixture, TheCompassWritesItsPlaceAndTurnIntoTheModel)
{
    manager.CompassPresent = true;
    manager.CompassX = 3;
    manager.CompassY = 2;
    manager.CompassAngle = Pi / 2;
    TCADCompass *c = TCADCompass::CreateFromModel(&doc, &manager);
    ASSERT_NE(c, nullptr);
    // The model holds a clockwise angle in radians, the shape a counterclockwise one in degrees,
    // so Pi / 2 reads as -90.
    EXPECT_DOUBLE_EQ(c->DocAngle().Z, -90);
    // The model's place is the compass's centre, which is this point in the shape's own
    // coordinates, and not the corner of its box.
    const TVector3 centre = c->LocalToWorld({0.25, 0.46875, 0});
    EXPECT_NEAR(centre.X, 3, 1e-12);
    EXPECT_NEAR(centre.Y, 2, 1e-12);
    // The model's angle is wiped first, so that the quarter turn found afterwards can only have
    // been written by SetPlacement.
    manager.CompassAngle = 0;
    c->SetPlacement(c->Centre, c->DocAngle());
    EXPECT_DOUBLE_EQ(manager.CompassAngle, Pi / 2);

    // A turn by the grip goes in steps of 45 degrees.
    c->UpdateHandles(device);
    const TVector3 tip = c->HandlePainter()->Handles[0].WorldPoint;
    EXPECT_NEAR(tip.X, 3 + 0.53125, 1e-9);  // pointing east after a quarter turn clockwise
    TMatrix4 turn = IdentityMatrix;
    c->DragHandle(device, TVector2{-0.3, 0.2}, turn, 0, 10, false);
    // The sign is turned to the model's clockwise sense before testing for a whole number of 45
    // degree steps. The exact angle is left open because it depends on the handle's geometry.
    const double b = -c->DragAngle.Z;
    EXPECT_DOUBLE_EQ(b - 45 * std::floor(b / 45), 0);
    c->ApplyDrag();
    EXPECT_NEAR(manager.CompassX, 3, 1e-9);
    EXPECT_NEAR(std::fmod(manager.CompassAngle / DegreeFactor, 45), 0, 1e-9);

    // A place off the grid is refused without taking the compass out of the model; only removing
    // the shape does that, and it also sets the angle back to 0.
    EXPECT_THROW(c->SetPlacement({1e6, 0, 0}, ZeroVector), EAbort);
    EXPECT_TRUE(manager.CompassPresent);
    doc.RemoveShape(c);
    EXPECT_FALSE(manager.CompassPresent);
    EXPECT_EQ(manager.CompassAngle, 0);
}

// ---------------------------------------------------------------- background

TEST_F(ShapesFixture, TheBackgroundIsDrawnOnlyWhenItHasContentAndItsLayerIsEditable)
{
    auto *bg = new TCADBackground(&doc);
    bg->Floor = floor;
    doc.AddShape(bg);
    // An empty background must not count in the drawing's extents, and it must not issue any draw
    // call either.
    EXPECT_FALSE(bg->IsInExtents());
    device.Records.clear();
    bg->PaintOverlay(device, IdentityMatrix);
    EXPECT_TRUE(device.Records.empty());

    floor->Background.Scale = 0.5;
    floor->Background.Width = 20;
    floor->Background.Height = 10;
    floor->Background.ExtentX = 4;
    floor->Background.Left = 2;
    floor->Background.Alpha = 128;
    floor->Background.AddLine(1, 0, 0, 10, 0);
    floor->Background.AddLine(2, 10, 0, 10, 8);
    // The test changed the floor's background data directly, so the shape has to be told to work
    // out its box again.
    bg->UpdateBounds();
    // All lengths are scaled by 0.5: the left edge from 2 to 1 and the width from 20 to 10. The
    // same factor takes the second line's end from 8 to 4 below.
    EXPECT_DOUBLE_EQ(bg->DocOrigin().X, 1);
    EXPECT_DOUBLE_EQ(bg->DocSize().X, 10);
    EXPECT_TRUE(bg->IsInExtents());
    device.Records.clear();
    bg->PaintOverlay(device, IdentityMatrix);
    ASSERT_EQ(device.Count("DrawLine"), 2);
    EXPECT_EQ(device.Named("DrawPolygon").at(0).PenColor.Alpha, 128);
    EXPECT_EQ(device.Named("DrawPolygon").at(0).PenColor.Color, 0x808080u);
    EXPECT_DOUBLE_EQ(device.Named("DrawLine")[1].Points[1].Y, 4);

    const int tol = doc.OSnapParams().Tollerance();
    // The line ends at 10 in the background's units: 1 for the left edge plus 10 * 0.5 gives 6 in
    // the world.
    const TPoint at = DevicePoint({6, 0, 0});  // the end of the first line, in the world
    // These three shapes are not added to the document. They only tell the background what kind of
    // shape is being dragged: walls and roofs get its snap points, rooms none.
    TCADWall wall(&doc);
    TCADRoom room(&doc);
    TCADRoof roof(&doc);
    for (TCADShape *dragged : {static_cast<TCADShape *>(&wall), static_cast<TCADShape *>(&roof)}) {
        TOSnapPointList list;
        bg->GetOSnapPoints(device, list, OSnapBit(ohtEnd), tol, nullptr, at, dragged);
        ASSERT_FALSE(list.Items.empty());
        EXPECT_NEAR(list.Items[0].Point.X, 6, 1e-9);
    }
    TOSnapPointList forRoom;
    bg->GetOSnapPoints(device, forRoom, OSnapBit(ohtEnd), tol, nullptr, at, &room);
    EXPECT_TRUE(forRoom.Items.empty());

    doc.Layers().Current()->SetLocked(true);
    device.Records.clear();
    bg->PaintOverlay(device, IdentityMatrix);
    EXPECT_TRUE(device.Records.empty());
}

TEST_F(ShapesFixture, APictureBackgroundTellsTheDeviceWhenItChanged)
{
    // Notes the id of each bitmap call and passes the call on to the base class, so the ordinary
    // recording still works.
    struct TBitmapProbe : TRunsDevice {
        std::vector<int> Ids;
        void DrawBitmap(const TCADBitmap &b, const TVector3 &a1, double l1, double l2, const TVector3 &a2, int id) override
        {
            TRunsDevice::DrawBitmap(b, a1, l1, l2, a2, id);
            Ids.push_back(id);
        }
    } probe;
    auto *bg = new TCADBackground(&doc);
    bg->Floor = floor;
    doc.AddShape(bg);
    floor->Background.Scale = 1;
    floor->Background.Width = 4;
    floor->Background.Height = 2;
    // Four by two pixels at four bytes each, so the string's length must agree with the two sizes
    // given before it.
    floor->Background.SetPicture(4, 2, std::string(4 * 2 * 4, '\x7f'));
    bg->PictureChanged = true;
    bg->PaintOverlay(probe, IdentityMatrix);
    bg->PaintOverlay(probe, IdentityMatrix);
    ASSERT_EQ(probe.Ids.size(), 2u);
    // The first paint after a change passes the id negated, and the next one the same id as a
    // positive number. The flag is cleared in between, so a change is told once.
    EXPECT_LT(probe.Ids[0], 0);
    EXPECT_EQ(probe.Ids[1], -probe.Ids[0]);
    EXPECT_FALSE(bg->PictureChanged);
}

TEST_F(ShapesFixture, ANewRoofStartedOnAVertexOfAnotherRoofContinuesThatRoof)
{
    TCADRoof *a = Roof({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}});
    auto *b = new TCADRoof(&doc);
    b->SetOwner(outline);
    doc.PlaceShape(b);
    Click({4, 0, 0});  // the vertex snap puts the first point exactly on the other roof
    Click({6, 1.5, 0});
    // The new roof has given way: the document is now inserting the old one, and the test does not
    // touch the new pointer again.
    EXPECT_EQ(doc.InsertingShape(), a);
    EXPECT_TRUE(a->Reinserting);
    // The click goes in behind the vertex that was started on. Vertex 1 is (4, 0), so the new
    // point becomes vertex 2 and the old (4, 3) moves from 2 to 3.
    ASSERT_EQ(a->GetVertexCount(), 5);
    EXPECT_NEAR(a->GetVertex(2).X, 6, 0.11);
    EXPECT_NEAR(a->GetVertex(3).X, 4, 1e-12);
    doc.EndInsert(false);
    EXPECT_EQ(doc.State(), stIdle);
    EXPECT_FALSE(a->Reinserting);
    // Ending the insertion puts the roof back on the page. It must be listed once in the manager
    // and once in the floor, although it was inserted a second time.
    EXPECT_EQ(a->Parent(), doc.Page());
    EXPECT_EQ(floor->GetRoofCount(), 1);
    EXPECT_EQ(outline->Roofs, (std::vector<TCADOutlineItem *>{a}));
    EXPECT_EQ(a->Model->Nodes().Count(), 5);
    EXPECT_EQ(a->Model->Nodes().GetPoint(2), WorldToGrid(a->Plane, a->GetVertex(2)));
}

TEST_F(ShapesFixture, ARoofDrawnOverAnotherRoofIsDropped)
{
    Roof({{0, 0, 3}, {8, 0, 3}, {8, 6, 3}, {0, 6, 3}});
    auto *b = new TCADRoof(&doc);
    b->SetOwner(outline);
    doc.PlaceShape(b);
    for (const TVector3 &p : {TVector3{1, 1, 0}, TVector3{3, 1, 0}, TVector3{3, 3, 0}})
        Click(p);
    // Taken while the roof is still being placed. The count stays the same after the refusal, so
    // the dropped roof must leave no shape behind.
    const int shapes = doc.GetShapeCount();
    EXPECT_NO_THROW(doc.EndInsert(false));
    EXPECT_EQ(doc.State(), stIdle);
    EXPECT_EQ(doc.GetShapeCount(), shapes);
    EXPECT_EQ(floor->GetRoofCount(), 1);
    EXPECT_EQ(outline->Roofs.size(), 1u);
}

TEST_F(ShapesFixture, ARoofWindowDraggedOutOfItsRoofStopsAtItsLastPlaceInside)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    TCADRoofWindow *win = RoofWindow(doc, roof, {1, 1, 0}, 1, 1);
    ASSERT_NE(win, nullptr);
    device.Paint();
    Move({1.5, 1.5, 0});
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client({1.5, 1.5, 0})});
    // The press must have taken the window and not the roof below it, or the moves would drag the
    // wrong shape.
    ASSERT_EQ(doc.DragShape, win);
    device.UseBuffer = false;
    // The window was grabbed 0.5 from its left edge, so the moves ask for origins 2.0, 2.1 and
    // 6.0. The last would leave the roof, whose limit for the origin is 3.
    for (double x : {2.5, 2.6, 6.5}) {  // the view repaints between the mouse moves
        Move({x, 1.5, 0}, ssLeft);
        device.Paint();
    }
    Release({6.5, 1.5, 0});
    timers.FireAll();
    EXPECT_EQ(doc.State(), stIdle);
    // The window returns to the last place that was painted inside, 2.1, and is not pushed on to
    // the edge at 3.
    EXPECT_NEAR(win->DocOrigin().X, 2.1, 0.11);
    EXPECT_TRUE(win->FitsInRoof(roof, VectorTransform(win->DocOrigin(), win->GetMagnetMatrix())));
    EXPECT_EQ(win->Model->Position, WorldToGrid(win->Plane, win->DocOrigin()));
}

TEST_F(ShapesFixture, ARoofVertexDraggedThroughTheDocumentMovesTheModelNode)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    // The roof is selected first, so that the later press on its corner takes the vertex and does
    // not start a drag of the whole roof.
    Click({2, 1.5, 0});
    ASSERT_TRUE(roof->GetSelected());
    Move({4, 3, 0});
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client({4, 3, 0})});
    Move({5, 4, 0}, ssLeft);
    Move({6, 5, 0}, ssLeft);
    device.Records.clear();
    device.Paint();
    EXPECT_GE(device.Count("DrawLine"), 4);  // the ghost ring
    Release({6, 5, 0});
    timers.FireAll();
    EXPECT_NEAR(roof->GetVertex(2).X, 6, 0.11);
    EXPECT_NEAR(roof->GetVertex(2).Y, 5, 0.11);
    EXPECT_EQ(roof->Model->Nodes().GetPoint(2), WorldToGrid(roof->Plane, roof->GetVertex(2)));
    // The dragged vertex is now the farthest one to the right and the roof starts at x = 0, so the
    // box must have grown to that vertex's X.
    EXPECT_NEAR(roof->DocSize().X, roof->GetVertex(2).X, 1e-9);
}

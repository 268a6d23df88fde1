// A floor loaded from the layout model: every object gets its shape, bound both
// ways; and shapes dragged through the document's mouse interaction.

#include "ShapesFixture.h"

#include "lib/util/Exceptions.h"

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::test;

// Model objects come first and shapes second, hosts before what sits on them: the window and
// bridge need their wall's shape, the roof window its roof's, because CreateFromModel takes the
// host shape as an argument.
TEST_F(ShapesFixture, AFloorIsLoadedFromTheModel)
{
    floor->BeginUpdate();
    model::TKelvoWall *mw = floor->AddWall(model::TKelvoWall::MakeOutline(G(0, 0), G(6, 0), false, 0.3), nullptr, 1, 0);
    model::TKelvoWallItem *mwin = mw->AddWallItem(model::TWallItemClass::Window, {7, 0, 0.3}, 2, 1.2);
    model::TKelvoWallItem *mbr = mw->AddWallItem(model::TWallItemClass::PonteTermico, {9, 0, 0}, 4.5, 0);
    model::TArcData arc(true);
    arc.Thickness = 0.3;
    // A quarter circle about (10, 0) with radius 3. The check on the bridge's angle further down
    // subtracts this 10 before taking the direction.
    arc.SetArc({10, 0, 0}, 3, 0, 3.14159265358979323846 / 2);
    model::TKelvoRoundWall *mrw = floor->AddRoundWall(arc, nullptr, 2, 0);
    model::TKelvoWallItem *mrb = mrw->AddWallItem(model::TWallItemClass::PonteTermico, {9, 0, 0}, 0.6, 0);
    model::TKelvoRoom *mroom = floor->AddRoom(G(3, 2));
    model::TKelvoRoofPoints nodes;
    for (auto p : {G(0, 0), G(6, 0), G(6, 4), G(0, 4)}) {
        nodes.Points.push_back(p);
        nodes.Heights.push_back(3);
    }
    model::TKelvoRoof *mroof = floor->AddRoof(nodes, 3, 0.25);
    model::TKelvoRoofWindow *mrwin = mroof->AddRoofWindow(G(1, 1), 21, 1, 1);
    // At x = 5.5 and 1 wide it would reach 6.5, past the roof's edge at 6. The model still hands
    // back an object, so the refusal has to come from the shape's side.
    model::TKelvoRoofWindow *outside = mroof->AddRoofWindow(G(5.5, 1), 21, 1, 1);
    floor->EndUpdate(true);

    TCADWall *w = TCADWall::CreateFromModel(&doc, outline, mw, 0.3);
    ASSERT_NE(w, nullptr);
    TCADWindow *win = TCADWindow::CreateFromModel(&doc, w, mwin);
    TCADPonte *br = TCADPonte::CreateFromModel(&doc, w, mbr);
    TCADRoundWall *rw = TCADRoundWall::CreateFromModel(&doc, outline, mrw, 0.3);
    ASSERT_NE(rw, nullptr);
    TCADPonte *rbr = TCADPonte::CreateFromModel(&doc, rw, mrb);
    TCADRoom *room = TCADRoom::CreateFromModel(&doc, outline, mroom);
    TCADRoof *roof = TCADRoof::CreateFromModel(&doc, outline, mroof);
    ASSERT_NE(roof, nullptr);
    TCADRoofWindow *rwin = TCADRoofWindow::CreateFromModel(&doc, roof, mrwin);
    EXPECT_EQ(TCADRoofWindow::CreateFromModel(&doc, roof, outside), nullptr);  // its stored place does not fit

    // The floor counts a round wall as its straight segments, not as one wall, so the total is the
    // one straight wall plus however many segments the arc was cut into.
    EXPECT_EQ(floor->GetWallCount(), 1 + mrw->GetSegmentCount());
    // Shape() is an untyped pointer. The cast passes through TCADShape first because a void
    // pointer compares by address alone, and a base part can lie at another address than the whole
    // object.
    EXPECT_EQ(mw->Shape(), static_cast<void *>(static_cast<TCADShape *>(w)));
    EXPECT_EQ(mrw->Shape(), static_cast<void *>(static_cast<TCADShape *>(rw)));
    EXPECT_DOUBLE_EQ(win->DocOrigin().X, 2);
    EXPECT_DOUBLE_EQ(win->DocSize().X, 1.2);
    EXPECT_EQ(win->MagnetHost(), w);
    EXPECT_EQ(win->Model, mwin);
    EXPECT_DOUBLE_EQ(br->DocOrigin().X, 4.5);
    EXPECT_EQ(br->DocSize().X, 0);
    // The bridge's local origin is taken to the world, and only its direction from the arc's
    // centre is compared, not its distance.
    const TVector3 at = rbr->LocalToWorld(ZeroVector);
    EXPECT_NEAR(std::atan2(at.Y, at.X - 10), *mrb->Angle, 1e-3);  // on the segment under the angle
    EXPECT_EQ(room->Model, mroom);
    EXPECT_NEAR(room->SeedPoint.X, 3, 1e-12);
    EXPECT_EQ(roof->GetVertexCount(), 4);
    EXPECT_DOUBLE_EQ(roof->DocSize().X, 6);
    ASSERT_NE(rwin, nullptr);
    EXPECT_EQ(rwin->Model, mrwin);
    EXPECT_EQ(rwin->Roof, roof);
    EXPECT_NEAR(rwin->DocSize().X, 1, 1e-12);
    // The loaded shapes are the model's: an edit of one goes straight into its object.
    w->SetEndPoint(1, {7, 0, 0});
    // The end moved from 6 to 7 is read back from the same model wall, and the unchanged wall
    // count shows that no second wall was made for the edit.
    EXPECT_EQ(mw->GetP2(), G(7, 0));
    EXPECT_EQ(floor->GetWallCount(), 1 + mrw->GetSegmentCount());
    // A model point off the grid range gives no shape.
    model::TKelvoWall far(nullptr);
    // Two of the four corners lie one grid unit past GridMax. This wall is a local object that was
    // not added to the floor, so it cannot disturb the counts above.
    far.SetOutline({model::TGridPoint{0, 0}, model::TGridPoint{model::GridMax + 1, 0},
                    model::TGridPoint{model::GridMax + 1, 3000}, model::TGridPoint{0, 3000}});
    const int shapes = doc.GetShapeCount();
    EXPECT_EQ(TCADWall::CreateFromModel(&doc, outline, &far, 0.3), nullptr);
    // A refused load must leave nothing behind, neither a shape in the document nor an entry in
    // the manager. The one entry in Walls is the straight wall; the round wall is not counted
    // there.
    EXPECT_EQ(doc.GetShapeCount(), shapes);
    EXPECT_EQ(outline->Walls.size(), 1u);
}

// Runs two drags on one wall, first by a grip and then by the body. The second starts from where
// the first left the wall, so its points depend on the first result.
TEST_F(ShapesFixture, AWallGripDraggedThroughTheDocumentMovesTheModelWall)
{
    TCADWall *w = Wall(0, 0, 5, 0);
    // Select the wall with a click on its body, then drag its end grip.
    Click({2.5, 0.15, 0});
    ASSERT_TRUE(w->GetSelected());
    const TVector3 grip = w->GetCorner(1);
    Move(grip);
    // The button goes down at the grip's own position, and only after the wall was selected and
    // the pointer brought there.
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client(grip)});
    Move({6, 2, 0}, ssLeft);
    Move({7, 3, 0}, ssLeft);
    EXPECT_EQ(doc.State(), stDragShapes);
    // Clearing the records first makes the BeginPath count belong to this one repaint in the
    // middle of the drag.
    device.Records.clear();
    device.Paint();
    EXPECT_GT(device.Count("BeginPath"), 0);  // the wall's ghost
    Release({7, 3, 0});
    timers.FireAll();
    EXPECT_EQ(doc.State(), stIdle);
    // The mouse position goes through client coordinates, so the dragged corner is checked
    // loosely, while the corner that must stay put is held to 1e-12.
    EXPECT_NEAR(w->GetCorner(1).X, 7, 0.11);
    EXPECT_NEAR(w->GetCorner(1).Y, 3, 0.11);
    EXPECT_NEAR(w->GetCorner(0).X, 0, 1e-12);
    auto *m = dynamic_cast<model::TKelvoWall *>(w->Model);
    // The model is compared with the shape's own corner turned into grid units, not with (7, 3),
    // so the equality can be exact whatever the mouse lost.
    EXPECT_EQ(m->GetP2(), WorldToGrid(w->Plane, w->GetCorner(1)));

    // The body dragged: the whole wall moves, a room inside follows nothing.
    Move({3, 1.5, 0});
    // The wall now runs from (0, 0) to about (7, 3). At x = 3 its face is at y = 3 * 3 / 7 = 1.29,
    // so (3, 1.5) lies about 0.2 inside the 0.3 thick body, away from both ends.
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client({3, 1.5, 0})});
    Move({4, 2.5, 0}, ssLeft);
    Move({5, 3.5, 0}, ssLeft);
    Release({5, 3.5, 0});
    timers.FireAll();
    // From the press at (3, 1.5) to the release at (5, 3.5) the mouse went (2, 2), which takes the
    // first corner from (0, 0) to (2, 2).
    EXPECT_NEAR(w->GetCorner(0).X, 2, 0.11);
    EXPECT_NEAR(w->GetCorner(0).Y, 2, 0.11);
    EXPECT_EQ(m->GetP1(), WorldToGrid(w->Plane, w->GetCorner(0)));
}

TEST_F(ShapesFixture, AWindowIsDroppedOnAWallAndSlidesAlongIt)
{
    TCADWall *w = Wall(0, 0, 8, 0, 0.3);
    auto *win = new TCADWindow(&doc);
    win->Structure = {7, 0, 0.3};
    win->Width = 1.2;
    doc.InsertShape(win, true);
    Move({3, 5, 0});  // over nothing: no host
    EXPECT_EQ(win->MagnetHost(), nullptr);
    Move({3, 0.15, 0});
    // Hovering is enough to find the host; the click afterwards only fixes the window there and
    // gives it its model object.
    EXPECT_EQ(win->MagnetHost(), w);
    Click({3, 0.15, 0});
    ASSERT_EQ(doc.State(), stIdle);
    ASSERT_NE(win->Model, nullptr);
    EXPECT_EQ(w->Model->IndexOfItem(win->Model), 0);
    // The window's origin, not its middle, lands under the mouse along the wall. Across the wall
    // it has no freedom, hence the exact 0 although the click was at 0.15.
    EXPECT_NEAR(win->DocOrigin().X, 3, 0.11);
    EXPECT_EQ(win->DocOrigin().Y, 0);
    EXPECT_DOUBLE_EQ(win->Model->Origine, win->DocOrigin().X);

    // Dragged across and along the wall: it only slides, and stops at the wall's end.
    const TVector3 grab = win->LocalToWorld({0.6, 0.15, 0});
    // The grab point is the middle of the window, half of 1.2 along and half of 0.3 across, so the
    // press hits its body.
    Move(grab);
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client(grab)});
    Move({6, 1.5, 0}, ssLeft);
    Move({12, 2, 0}, ssLeft);
    Release({12, 2, 0});
    timers.FireAll();
    EXPECT_EQ(doc.State(), stIdle);
    // The mouse at 12 would carry the origin to about 11.4. The last place where a 1.2 wide window
    // still fits on the 8 long wall is 6.8, and the model must hold the same number.
    EXPECT_NEAR(win->DocOrigin().X, 8 - 1.2, 1e-9);
    EXPECT_EQ(win->DocOrigin().Y, 0);
    EXPECT_DOUBLE_EQ(win->Model->Origine, 8 - 1.2);
}

TEST_F(ShapesFixture, RoundWallGripsAndARoomDraggedThroughTheDocument)
{
    TCADRoundWall *rw = RoundWall({0, 0, 0}, 5, 0, 90);
    const auto polar = [](double r, double deg) {
        return TVector3{r * std::cos(deg * DegreeFactor), r * std::sin(deg * DegreeFactor), 0};
    };
    Click(polar(4.85, 30));
    ASSERT_TRUE(rw->GetSelected());
    const TVector3 grip = polar(4.85, 45);
    Move(grip);
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client(grip)});
    // HitInfo and the cursor are read between the press and the first move, while they still
    // describe the grip under the pointer. The grip sits at 45 degrees, which fits the diagonal
    // cursor.
    EXPECT_EQ(doc.HitInfo, htCustom2);  // the radius grip
    EXPECT_EQ(device.Cursor, crSizeNESW);
    Move(polar(5.5, 45), ssLeft);
    Move(polar(6.35, 45), ssLeft);
    Release(polar(6.35, 45));
    timers.FireAll();
    EXPECT_EQ(doc.State(), stIdle);
    // The result is the release point's distance from the centre, 6.35, and not the first radius
    // plus the mouse's way, 5 + 1.5 = 6.5.
    EXPECT_NEAR(rw->GetRadius(), 6.35, 0.11);  // the middle of the body follows the mouse
    EXPECT_NEAR(rw->GetSweep(), 90, 1e-9);

    // Two separate boxes of the same inner size, 4 by 3. The room's seed point goes from the
    // middle of the first to the middle of the second.
    Box(10, 0, 14, 3);
    Box(16, 0, 20, 3);
    TCADRoom *room = Room(12, 1.5);
    Click({12, 1.5, 0});
    ASSERT_TRUE(room->GetSelected());
    device.MouseDown(TMouseButton::mbLeft, TCADMouseInput{ssLeft, Client({12, 1.5, 0})});
    Move({14, 1.5, 0}, ssLeft);
    Move({18, 1.5, 0}, ssLeft);
    Release({18, 1.5, 0});
    timers.FireAll();
    EXPECT_NEAR(room->SeedPoint.X, 18, 0.11);
    EXPECT_EQ(room->Model->Position(), WorldToGrid(room->Plane, room->SeedPoint));
    // The area is that of the box around the seed point, 4 * 3 = 12, measured between the inner
    // faces.
    EXPECT_NEAR(room->GetArea(), 12, 1e-9);
}

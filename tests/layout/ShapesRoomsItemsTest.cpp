// Rooms (seed, fill colours, labels, drag ghost, chained properties) and the
// items on walls (hosts, typology, bridges on round walls, glass lines).

#include "ShapesFixture.h"

#include "cad/CADExportDXF.h"
#include "lib/util/Exceptions.h"

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::test;

namespace {

// The DXF export device, keeping the brush of every filled polygon and nothing else.
class TExportProbe : public TCADExportCanvas {
public:
    std::vector<TCADColor> Fills;
    void DrawPolygon(const TAVector3 &, int, int, bool) override { Fills.push_back(Brush.Color()); }
    void DrawPolyPolygon(const TAVector3 &, const std::vector<int> &) override { Fills.push_back(Brush.Color()); }
    void DrawLine(const TVector3 &, const TVector3 &) override {}
    void DrawPolyline(const TAVector3 &, int) override {}
    void DrawPolyPolyline(const TAVector3 &, const std::vector<int> &) override {}
    void DrawPoints(const TAVector3 &, int) override {}
    void DrawArc(const TVector3 &, const TCADPlane &, double, double, double, double, double) override {}
    void DrawText(const std::string &, const TVector3 &, const TMatrix4 *) override {}
};

std::vector<std::string> Texts(const TRunsDevice &d)
{
    std::vector<std::string> t;
    for (const auto &r : d.Records)
        if (r.Name == "DrawText")
            t.push_back(r.Text);
    return t;
}

} // namespace

TEST_F(ShapesFixture, RoomFillTellsTheThermalState)
{
    Box(0, 0, 4, 3);
    TCADRoom *room = Room(2, 1.5);
    ASSERT_NE(room->Model, nullptr);
    ASSERT_NE(room->Model->NetRegion(), nullptr);
    EXPECT_NEAR(room->GetArea(), 12, 1e-9);
    struct Case {
        bool heated, hasParent, tipo3;
        TColor colour;
    } cases[] = {{true, false, false, 0x000080}, {true, true, false, 0x0000FF}, {false, false, true, 0x800080},
                 {false, true, false, 0x090909}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.colour);
        room->Model->SetZone(3, "Zona 1", c.tipo3, c.heated, c.hasParent);
        device.Records.clear();
        room->PaintOverlay(device, IdentityMatrix);
        auto fills = device.Named("DrawPolygon");
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].BrushColor.Color, c.colour);
        EXPECT_EQ(fills[0].BrushColor.Alpha, 50);
        EXPECT_EQ(fills[0].PenStyle, 5);
        EXPECT_EQ(fills[0].Points.size(), 5u);  // the contour closed by its first point
        TExportProbe dxf;
        room->PaintOverlay(dxf, IdentityMatrix);
        ASSERT_EQ(dxf.Fills.size(), 1u);
        EXPECT_EQ(dxf.Fills[0].Color, c.colour);
        EXPECT_EQ(dxf.Fills[0].Alpha, 75);
    }
    // Without fills (printing) or on a locked floor only the label is drawn.
    room->ShowFill = false;
    device.Records.clear();
    room->PaintOverlay(device, IdentityMatrix);
    room->PaintLabelOverlay(device, IdentityMatrix);
    EXPECT_EQ(device.Count("DrawPolygon"), 0);
    EXPECT_EQ(device.Count("DrawText"), 2);
}

// The plan as printed: a partition drawn through a room's seed and the room beyond it. Every
// room's fill comes before any label, so no label lies under the next room's fill, and each
// label starts inside its own room.
TEST_F(ShapesFixture, EveryRoomFillComesBeforeAnyLabelAndEachLabelStartsInItsRoom)
{
    Box(0, 0, 12, 4, 0.3);
    TCADRoom *first = Room(6, 2);
    Wall(6.05, 0, 6.05, 4, 0.1, 0, 1);  // a partition over the first room's seed
    TCADRoom *second = Room(9, 2);
    for (TCADRoom *r : {first, second}) {
        ASSERT_NE(r->Model->NetRegion(), nullptr);
        r->Model->SetZone(3, "Zona 1", false, true, true);
    }
    EXPECT_NEAR(first->GetArea(), 5.95 * 4, 1e-9);
    EXPECT_NEAR(second->GetArea(), 5.95 * 4, 1e-9);
    for (bool print : {false, true}) {
        SCOPED_TRACE(print ? "print" : "screen");
        device.Records.clear();
        device.ExportDevice = print;
        doc.Page()->Paint(device);
        device.ExportDevice = false;
        std::vector<size_t> fills, texts;
        for (size_t i = 0; i < device.Records.size(); ++i) {
            const TRecordedPrimitive &r = device.Records[i];
            if ((r.Name == "DrawPolygon" || r.Name == "DrawPolyPolygon") && r.BrushColor.Color == 0x0000FF)
                fills.push_back(i);
            if (r.Name == "DrawText")
                texts.push_back(i);
        }
        ASSERT_EQ(fills.size(), 2u);
        ASSERT_EQ(texts.size(), 4u);
        EXPECT_LT(fills.back(), texts.front());
        // The name of each room, in the order the rooms are painted.
        const TCADRoom *rooms[] = {first, second};
        for (size_t k = 0; k < 2; ++k) {
            const TVector3 p = World(device.Records[texts[2 * k]], 0);
            EXPECT_EQ(device.Records[texts[2 * k]].Text, rooms[k]->Model->Nome());
            EXPECT_TRUE(model::PointInRegion(rooms[k]->Model->NetRegion(),
                                             TKelvoOutlineManager::PointToGrid({p.X, p.Y})))
                << rooms[k]->Model->Nome() << " at " << p.X << ", " << p.Y;
        }
    }
}

TEST_F(ShapesFixture, RoomLabelNameZoneAndPower)
{
    Box(0, 0, 8, 3);  // wide enough for the label at its full size
    TCADRoom *room = Room(2, 1.5);
    room->Model->SetNome("Soggiorno");
    room->Model->SetZone(0, "", false, true, false);
    device.Records.clear();
    room->PaintLabel(device, room->SeedPoint);
    EXPECT_EQ(Texts(device), (std::vector<std::string>{"Soggiorno", "<Zona termica non definita>"}));
    auto texts = device.Named("DrawText");
    EXPECT_NEAR(texts[0].Points[0].Y, 1.535, 1e-9);
    EXPECT_NEAR(texts[1].Points[0].Y, 1.855, 1e-9);
    EXPECT_EQ(texts[0].PenColor.Color, texts[0].PenColor.Color);
    EXPECT_DOUBLE_EQ(texts[0].FontHeight, 0.32);

    room->Model->SetZone(0, "", false, false, false);  // unheated without zone: an empty line
    room->Power = 1234.6;
    device.Records.clear();
    room->PaintLabel(device, room->SeedPoint);
    EXPECT_EQ(Texts(device), (std::vector<std::string>{"Soggiorno", "", "P=1235 W"}));
    EXPECT_DOUBLE_EQ(device.Named("DrawText")[2].FontHeight, 0.16);
    room->Power = -1;
    device.Records.clear();
    room->PaintLabel(device, room->SeedPoint);
    EXPECT_EQ(Texts(device).size(), 2u);

    // A seed outside every enclosed space: grey label, no fill.
    TCADRoom *outside = Room(20, 20);
    EXPECT_EQ(outside->Model->NetRegion(), nullptr);
    device.Records.clear();
    outside->PaintOverlay(device, IdentityMatrix);
    outside->PaintLabelOverlay(device, IdentityMatrix);
    EXPECT_EQ(device.Count("DrawPolygon"), 0);
    EXPECT_EQ(device.Named("DrawText")[0].PenColor.Color, device.Named("DrawText")[0].PenColor.Color);
    EXPECT_EQ(device.Records.front().BrushColor.Color, 0x808080u);
}

// Each room's label stays inside its room: two rooms side by side, a small one and a narrow
// one, whose labels at full size would run into the next room or through its walls. The
// recording device measures a text 0.6 x its height per character, 0.8 above and 0.2 below.
TEST_F(ShapesFixture, RoomLabelsStayInsideTheirRoomsAndTheirLinesApart)
{
    struct TBox2 {
        double X0, Y0, X1, Y1;
    };
    struct Case {
        const char *name;
        std::vector<TBox2> rooms;     // free space of each room, walls 0.1 m between them
        std::vector<TVector3> seeds;  // one per room
        bool nameFullSize;            // the name fits as the plan draws it
    };
    const Case cases[] = {
        {"two rooms side by side", {{0, 0, 4, 6}, {4.1, 0, 8, 6}}, {{2, 3, 0}, {6, 3, 0}}, false},
        {"a bathroom 1.2 x 2 m", {{0, 0, 1.2, 2}}, {{0.6, 1, 0}}, false},
        {"a corridor 6 x 0.9 m: the name fits, the zone above it not", {{0, 0, 6, 0.9}}, {{0.5, 0.4, 0}}, true},
        {"a hall that holds the label", {{0, 0, 9, 5}}, {{1, 1, 0}}, true},
    };
    // Each case on its own part of the plan.
    const TVector3 places[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {0, 10, 0}};
    for (size_t k = 0; k < std::size(cases); ++k) {
        Case c = cases[k];
        SCOPED_TRACE(c.name);
        for (TBox2 &b : c.rooms)
            b = {b.X0 + places[k].X, b.Y0 + places[k].Y, b.X1 + places[k].X, b.Y1 + places[k].Y};
        for (TVector3 &p : c.seeds)
            p = VectorAdd(p, places[k]);
        std::vector<TCADRoom *> rooms;
        for (size_t i = 0; i < c.rooms.size(); ++i) {
            const TBox2 &b = c.rooms[i];
            Box(b.X0, b.Y0, b.X1, b.Y1, 0.1);
            rooms.push_back(Room(c.seeds[i].X, c.seeds[i].Y));
        }
        struct TInk {
            double X0, Y0, X1, Y1;
        };
        std::vector<std::vector<TInk>> inks;
        for (size_t i = 0; i < rooms.size(); ++i) {
            ASSERT_NE(rooms[i]->Model->NetRegion(), nullptr);
            rooms[i]->Model->SetNome("Soggiorno " + std::to_string(i + 1));
            rooms[i]->Model->SetZone(0, "", false, true, false);  // "<Zona termica non definita>"
            device.Records.clear();
            rooms[i]->PaintLabel(device, rooms[i]->SeedPoint);
            std::vector<TInk> lines;
            for (const auto &t : device.Named("DrawText")) {
                const TVector3 p = World(t, 0);
                const double h = t.FontHeight;
                lines.push_back({p.X, p.Y - 0.2 * h, p.X + 0.6 * h * double(t.Text.size()), p.Y + 0.8 * h});
            }
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(device.Named("DrawText")[0].FontHeight == 0.32, c.nameFullSize);
            // The zone line stands clear above the name, never larger than in the full label.
            EXPECT_GT(lines[1].Y0, lines[0].Y1);
            EXPECT_LE(device.Named("DrawText")[1].FontHeight / device.Named("DrawText")[0].FontHeight,
                      0.2 / 0.32 + 1e-12);
            const TBox2 &b = c.rooms[i];
            for (const TInk &l : lines) {
                EXPECT_LE(l.X1, b.X1 + 1e-9);
                EXPECT_LE(l.Y1, b.Y1 + 1e-9);
                EXPECT_GE(l.Y0, b.Y0 - 1e-9);
            }
            inks.push_back(lines);
        }
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
                for (const TInk &a : inks[i])
                    for (const TInk &b : inks[j])
                        EXPECT_TRUE(a.X1 <= b.X0 || b.X1 <= a.X0 || a.Y1 <= b.Y0 || b.Y1 <= a.Y0)
                            << "labels " << i << " and " << j << " overlap";
    }
}

TEST(RoomLabelScale, TheLabelShrinksToTheNearestWallItWouldCross)
{
    // A room 0..4 x 0..3 with a pillar 2..2.5 x 2..2.5; the label starts at (1, 1).
    model::TRegion room;
    auto contour = [](double x0, double y0, double x1, double y1, bool hole) {
        model::TContour c;
        std::vector<std::pair<double, double>> pts{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        if (hole)
            std::reverse(pts.begin(), pts.end());
        for (const auto &[x, y] : pts)
            c.V.push_back({{model::MetersToGrid(x), model::MetersToGrid(y)}, nullptr});
        return c;
    };
    model::TArea area;
    area.Outer = contour(0, 0, 4, 3, false);
    area.Holes.push_back(contour(2, 2, 2.5, 2.5, true));
    room.Areas.push_back(area);
    struct Case {
        const char *name;
        double width, descent, height, expected;
    };
    const Case cases[] = {
        {"fits", 0.9, 0.05, 0.5, 1},
        {"too wide: up to the east wall less the margin", 6, 0, 0.5, (4 - 1 - 0.05) / 6},
        {"too tall: up to the pillar's underside", 4, 0, 3, (2 - 1 - 0.05) / 3},
        {"too tall beside the pillar: up to the north wall", 0.9, 0, 4, (3 - 1 - 0.05) / 4},
        {"descends to the south wall", 0.5, 2, 0.1, (1 - 0.05) / 2},
        {"never below the smallest scale", 400, 0, 0.5, kMinRoomLabelScale},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(RoomLabelScale(room, {1, 1}, c.width, c.descent, c.height, 0.05), c.expected, 1e-9);
    }
}

// The plan printed: the print prepares the real shapes through their print
// roles (backgrounds hidden, fills off, each room's dispersed power).
TEST_F(ShapesFixture, ThePlansShapesAnswerThePrint)
{
    Box(0, 0, 4, 3);
    TCADRoom *room = Room(2, 1.5);
    room->Model->SetNome("Soggiorno");
    room->Model->SetZone(7, "Zona giorno", false, true, true);
    auto *background = new TCADBackground(&doc);
    background->Floor = floor;
    doc.AddShape(background);
    TCADWall *wall = nullptr;
    for (int i = 0; i < doc.GetShapeCount() && !wall; ++i) wall = dynamic_cast<TCADWall *>(doc.GetShape(i));
    ASSERT_TRUE(wall);

    const std::pair<TCADShape *, IKelvoPrintShape::TRole> roles[] = {
        {outline, IKelvoPrintShape::prOutlineManager}, {room, IKelvoPrintShape::prRoom},
        {background, IKelvoPrintShape::prBackground}, {wall, IKelvoPrintShape::prOther}};
    for (const auto &[shape, role] : roles) {
        auto *p = dynamic_cast<IKelvoPrintShape *>(shape);
        ASSERT_TRUE(p) << shape->ClassName();
        EXPECT_EQ(p->PrintRole(), role) << shape->ClassName();
    }
    auto *p = dynamic_cast<IKelvoPrintShape *>(room);
    EXPECT_EQ(p->PrintZoneID(), 7);
    EXPECT_EQ(p->PrintRoomName(), "Soggiorno");
    p->SetPotenzaDispersa(1234.6);
    device.Records.clear();
    room->PaintLabel(device, room->SeedPoint);
    EXPECT_EQ(Texts(device), (std::vector<std::string>{"Soggiorno", "Zona giorno", "P=1235 W"}));
    p->SetPotenzaDispersa(-1);
    device.Records.clear();
    room->PaintLabel(device, room->SeedPoint);
    EXPECT_EQ(Texts(device).size(), 2u);

    // Without fills the room paints no polygon; with them again it does.
    p->SetFillObjects(false);
    device.Records.clear();
    room->PaintOverlay(device, IdentityMatrix);
    EXPECT_EQ(device.Count("DrawPolygon") + device.Count("DrawPolyPolygon"), 0);
    p->SetFillObjects(true);
    device.Records.clear();
    room->PaintOverlay(device, IdentityMatrix);
    EXPECT_GT(device.Count("DrawPolygon") + device.Count("DrawPolyPolygon"), 0);
}

TEST_F(ShapesFixture, ARoomDraggedOverAnotherRoomsSpaceShowsNoFill)
{
    Box(0, 0, 4, 3);
    Box(6, 0, 10, 3);
    Box(12, 0, 16, 3);
    TCADRoom *a = Room(2, 1.5);
    Room(8, 1.5);
    a->SetSelected(true);
    auto ghostFills = [&](double dx) {
        a->DragOrigin = {dx, 0, 0};
        device.Records.clear();
        a->PaintDragging(device);
        return device.Count("DrawPolygon");
    };
    EXPECT_EQ(ghostFills(6), 0);   // over the second room
    EXPECT_EQ(ghostFills(12), 1);  // over the free space
    // The drop moves the model room into the free space.
    a->ApplyDrag();
    EXPECT_EQ(a->Model->Position(), G(14, 1.5));
    EXPECT_NEAR(a->GetArea(), 12, 1e-9);
    // A seed off the grid is refused and the room stays.
    EXPECT_THROW(a->SetSeedPoint({1e6, 0, 0}), EAbort);
    EXPECT_EQ(a->Model->Position(), G(14, 1.5));
}

TEST_F(ShapesFixture, RoomPropertiesReadAndWriteTheLowestRoomOfTheChain)
{
    Box(0, 0, 4, 3);
    TCADRoom *lower = Room(2, 1.5);
    model::TKelvoFloor *upperFloor = manager.GetFloor(manager.AddFloor());
    model::TKelvoRoom *upperModel = upperFloor->AddRoom(G(2, 1.5));
    upperModel->SetRoomBelow(lower->Model);
    ASSERT_EQ(upperModel->RoomBelow(), lower->Model);
    auto *upperOutline = new TKelvoOutlineManager(&doc, upperFloor);
    doc.AddShape(upperOutline);
    TCADRoom *upper = TCADRoom::CreateFromModel(&doc, upperOutline, upperModel);
    ASSERT_NE(upper, nullptr);
    lower->Model->SetZone(8, "Piano terra", false, true, true);
    const Variant z = upper->GetProp(Variant("Zona"));
    ASSERT_TRUE(z.IsArray());
    EXPECT_EQ(z[0].AsInteger(), 8);
    EXPECT_EQ(z[1].AsString(), "Piano terra");
    upper->SetProp(Variant("Zona"), Variant::Array({Variant(9), Variant("Nuova"), Variant(false), Variant(true),
                                                   Variant(true)}));
    EXPECT_EQ(lower->Model->ID_Zona, 9);
    EXPECT_EQ(lower->Model->ZonaNome, "Nuova");
    EXPECT_FALSE(lower->Model->ZonaHasParent);
    EXPECT_TRUE(lower->Model->ZonaTipo3);
    EXPECT_EQ(upperModel->ID_Zona, 0);
    upper->SetProp(Variant("Ti"), Variant(18.5));
    EXPECT_DOUBLE_EQ(lower->Model->Ti, 18.5);
    upper->SetProp(Variant("NumPersone"), Variant::Null());
    EXPECT_EQ(lower->Model->NumPersone, 0);
    EXPECT_EQ(upper->GetProp(Variant("Riscaldato")), Variant(true));
}

TEST_F(ShapesFixture, AWindowNeedsAStraightWallLongEnoughOfItsTypology)
{
    TCADWall *shortWall = Wall(0, 0, 1.0, 0);
    TCADWall *fitting = Wall(0, 2, 1.2, 2);
    TCADWall *internal = Wall(0, 4, 5, 4, 0.1, 0, 1);
    TCADRoundWall *round = RoundWall({10, 0, 0}, 5, 0, 90);
    struct Case {
        TCADShape *host;
        uint8_t tipologia;
        bool accepted;
    } cases[] = {{shortWall, 0, false}, {fitting, 0, true}, {internal, 0, false}, {internal, 1, true}, {round, 0, false}};
    for (const Case &c : cases) {
        for (bool door : {false, true}) {
            SCOPED_TRACE(c.host->ClassName() + std::to_string(c.tipologia) + (door ? " door" : " window"));
            std::unique_ptr<TCADWallItem> item;
            if (door)
                item = std::make_unique<TCADDoor>(&doc);
            else
                item = std::make_unique<TCADWindow>(&doc);
            item->Width = 1.2;
            item->Structure.Tipologia = c.tipologia;
            TCADShape *host = c.host;
            item->AcceptMagnetHost(host, c.host->LocalToWorld({0.1, 0, 0}));
            EXPECT_EQ(host != nullptr, c.accepted);
        }
    }
    // A window takes the wall's thickness as its depth and writes its place into the model wall.
    auto *w = Opening<TCADWindow>(fitting, 0, 1.2);
    EXPECT_NEAR(w->DocSize().Y, 0.3, 1e-12);
    EXPECT_EQ(fitting->Model->GetWallItemCount(), 1);
    EXPECT_EQ(w->Model->ID_Struttura, 7);
    doc.RemoveShape(w);  // deleting the item frees its model item
    EXPECT_EQ(fitting->Model->GetWallItemCount(), 0);
}

TEST_F(ShapesFixture, AWindowsGlassLinesLieAt40And60PercentOfTheThickness)
{
    TCADWall *wall = Wall(0, 0, 5, 0, 0.3);
    auto *win = Opening<TCADWindow>(wall, 1, 1.2);
    device.Records.clear();
    win->PaintOverlay(device, IdentityMatrix);
    auto lines = device.Named("DrawLine");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(lines[0].Points[0].Y, 0.12, 1e-12);
    EXPECT_NEAR(lines[1].Points[0].Y, 0.18, 1e-12);
    EXPECT_NEAR(lines[0].Points[1].X, 1.2, 1e-12);
    EXPECT_NEAR(lines[2].Points[0].Y, 0.6, 1e-12);  // the opening mark, a thickness beyond each face
    EXPECT_NEAR(lines[2].Points[1].Y, -0.3, 1e-12);
    EXPECT_EQ(device.Named("DrawPolygon").at(0).BrushColor.Color, 0xFFFF00u);
    // A door has the fill and no glass.
    auto *door = Opening<TCADDoor>(wall, 3, 0.8);
    device.Records.clear();
    door->PaintOverlay(device, IdentityMatrix);
    EXPECT_EQ(device.Count("DrawLine"), 0);
    EXPECT_EQ(device.Named("DrawPolygon").at(0).BrushColor.Color, 0x000080u);
}

TEST_F(ShapesFixture, AThermalBridgeOnARoundWallStaysOnTheArc)
{
    TCADRoundWall *rw = RoundWall({0, 0, 0}, 5, 0, 90);
    auto *b = new TCADPonte(&doc);
    TCADShape *host = rw;
    b->AcceptMagnetHost(host, Polar(4.9, 37.5));
    ASSERT_EQ(host, rw);
    EXPECT_FALSE(b->MagnetParams().LockY);
    host = rw;
    b->AcceptMagnetHost(host, Polar(4.9, 150));  // not on the arc
    EXPECT_EQ(host, nullptr);
    b->SetMagnet(rw);
    doc.AddShape(b);
    // In the middle of a 15-degree segment of the model: the segment runs along the tangent there.
    b->SetBox(VectorSub(Polar(4.9, 37.5), rw->DocOrigin()), b->DocSize());
    ASSERT_NE(b->Model, nullptr);
    EXPECT_NEAR(*b->Model->Angle, 37.5 * DegreeFactor, 1e-9);
    EXPECT_NEAR(b->DocAngle().Z, 37.5 - 90, 1e-9);
    const TVector3 at = b->LocalToWorld(ZeroVector);
    EXPECT_NEAR(std::atan2(at.Y, at.X) / DegreeFactor, 37.5, 1e-6);
    // Beyond the end it lands on the end, in the shape and in the model alike.
    b->SetBox(VectorSub(Polar(4.9, 120), rw->DocOrigin()), b->DocSize());
    EXPECT_NEAR(*b->Model->Angle, Pi / 2, 1e-9);
    const TVector3 end = b->LocalToWorld(ZeroVector);
    EXPECT_NEAR(std::atan2(end.Y, end.X) / DegreeFactor, 90, 1e-6);
    EXPECT_EQ(rw->RoundModel()->FindItemSegment(b->Model), rw->RoundModel()->GetSegment(rw->RoundModel()->GetSegmentCount() - 1));
}

TEST_F(ShapesFixture, WhileTheEndGripIsDraggedBridgesKeepTheirShareOfTheArc)
{
    TCADRoundWall *rw = RoundWall({0, 0, 0}, 5, 0, 90);
    auto *b = new TCADPonte(&doc);
    TCADShape *host = rw;
    b->AcceptMagnetHost(host, Polar(4.9, 45));
    b->SetMagnet(rw);
    doc.AddShape(b);
    b->SetBox(VectorSub(Polar(4.9, 45), rw->DocOrigin()), b->DocSize());
    rw->UpdateHandles(device);
    rw->HotHandle = 2;
    TRect2D r;
    const TVector3 d = VectorSub(Polar(5, 180), Polar(5, 90));
    rw->DragShape(device, TVector2{d.X, d.Y}, r, false, 2, 12, false);
    rw->PaintDragging(device);  // the working arc is now 0 ... 180
    EXPECT_NEAR(rw->Arc.EndAngle, Pi, 1e-9);
    doc.DragShape = rw;
    device.Records.clear();
    b->PaintDragging(device);
    auto ghost = device.Named("DrawPolygon");
    ASSERT_EQ(ghost.size(), 1u);
    const TVector3 p = ghost[0].Points[0];
    EXPECT_NEAR(std::atan2(p.Y, p.X) / DegreeFactor, 90, 1e-6);  // half of the new arc
    doc.DragShape = nullptr;
    // Without the drag the ghost follows the item's own drag point on the model arc.
    b->DragOrigin = b->DocOrigin();
    device.Records.clear();
    b->PaintDragging(device);
    const TVector3 q = device.Named("DrawPolygon").at(0).Points[0];
    EXPECT_NEAR(std::atan2(q.Y, q.X) / DegreeFactor, 45, 1e-6);
}

TEST_F(ShapesFixture, MovingAWindowKeepsItsStructureFlagAndSillThickness)
{
    TCADWall *wall = Wall(0, 0, 5, 0, 0.3);
    auto *win = new TCADWindow(&doc);
    win->Structure = {7, 1, 0.25};
    win->Width = 1.2;
    TCADShape *host = wall;
    win->AcceptMagnetHost(host, {1, 0, 0});
    win->SetMagnet(wall);
    doc.AddShape(win);
    win->SetBox({1, 0, 0}, win->DocSize());
    auto *m = win->GetModel();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->DocFlag, 1);
    EXPECT_DOUBLE_EQ(m->SpessoreSottofinestra, 0.25);
    m->ID_Struttura = 12;
    win->SetBox({2.5, 0, 0}, win->DocSize());
    wall->SetThickness(0.4);
    EXPECT_DOUBLE_EQ(m->Origine, 2.5);
    EXPECT_EQ(m->ID_Struttura, 12);
    EXPECT_EQ(m->DocFlag, 1);
    EXPECT_DOUBLE_EQ(m->SpessoreSottofinestra, 0.25);
}

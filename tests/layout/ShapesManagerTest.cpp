// The outline manager of a floor: drawing levels, the joined wall outline,
// the property access of the shapes, the grid limit and the registration.

#include "ShapesFixture.h"

#include "lib/util/Exceptions.h"

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::test;

namespace {

// The segments drawn by the outline's runs.
std::vector<std::pair<TVector3, TVector3>> OutlineSegments(const TRunsDevice &d)
{
    // Every way of drawing a line is brought down to pairs of end points, so the tests need not
    // care which device call was used.
    std::vector<std::pair<TVector3, TVector3>> out;
    for (const auto &r : d.Records) {
        if (r.Name == "DrawLine" || r.Name == "DrawPolyline")
            for (size_t i = 1; i < r.Points.size(); ++i)
                out.push_back({r.Points[i - 1], r.Points[i]});
    }
    // Counts only the DrawPolyPolyline records, because Runs has one entry for each of those.
    // Records and Runs must be cleared together before painting, or a record is paired with the
    // runs of an older call.
    size_t k = 0;
    for (const auto &r : d.Records)
        if (r.Name == "DrawPolyPolyline") {
            // Start of the current run in the flat point list. With runs of 3 and 2 points the
            // pairs are 0-1, 1-2 and 3-4; 2-3 is left out because it would bridge two separate
            // runs.
            size_t at = 0;
            for (int n : d.Runs[k]) {
                for (int i = 1; i < n; ++i)
                    out.push_back({r.Points[at + size_t(i) - 1], r.Points[at + size_t(i)]});
                at += size_t(n);
            }
            ++k;
        }
    return out;
}

bool OnLineY(const std::pair<TVector3, TVector3> &s, double y)
{
    // Both ends must lie on the line, so a vertical side that only touches it with one end is not
    // counted.
    return std::fabs(s.first.Y - y) < 1e-9 && std::fabs(s.second.Y - y) < 1e-9;
}

} // namespace

TEST_F(ShapesFixture, LevelsFollowTheFloorLayerIndex)
{
    // Two layers are added behind the document's first one, which makes the index of the last one
    // 2 and the level base 4 * 2 = 8.
    doc.Layers().AddLayer();
    TCADLayer *third = doc.Layers().AddLayer();
    ASSERT_EQ(third->GetIndex(), 2);
    auto walls = Box(0, 0, 4, 3);
    TCADRoom *room = Room(2, 1.5);
    TCADRoof *roof = Roof({{-1, -1, 3}, {5, -1, 3}, {5, 4, 3}});
    auto *bg = new TCADBackground(&doc);
    bg->Floor = floor;
    doc.AddShape(bg);
    bg->SetLayer(third);
    bg->SetLevel(4 * third->GetIndex());
    // Giving the manager a layer passes it on to its items. From the base 8 the background has
    // offset 0, the outline 1, walls and rooms 2 and roofs 3, which gives 8, 9, 10 and 11.
    outline->SetLayer(third);
    EXPECT_EQ(bg->GetLevel(), 8);
    EXPECT_EQ(outline->GetLevel(), 9);
    for (TCADWall *w : walls) {
        EXPECT_EQ(w->GetLevel(), 10);
        EXPECT_EQ(w->Layer(), third);
    }
    EXPECT_EQ(room->GetLevel(), 10);
    EXPECT_EQ(roof->GetLevel(), 11);
    // A shape attached later takes the manager's layer and its own offset.
    TCADRoom *late = Room(1, 1);
    EXPECT_EQ(late->Layer(), third);
    EXPECT_EQ(late->GetLevel(), 10);
}

TEST_F(ShapesFixture, OutlineOfTheJoinedWallsLeavesOutSelectedWalls)
{
    device.Records.clear();
    outline->PaintOverlay(device, IdentityMatrix);
    EXPECT_TRUE(device.Records.empty());  // a floor without walls paints nothing

    auto walls = Box(0, 0, 4, 3);
    // The outline is taken from the floor's joined wall region, so the region must exist before a
    // repaint can be expected to draw anything.
    ASSERT_NE(floor->WallRegion(), nullptr);
    device.Records.clear();
    device.Runs.clear();
    outline->PaintOverlay(device, IdentityMatrix);
    auto all = OutlineSegments(device);
    // Counts the segments lying wholly on one horizontal line. The box's inner faces are at y = 0
    // and 3 and its walls 0.3 thick, so the outer ones are at -0.3 and 3.3.
    auto count = [&](const std::vector<std::pair<TVector3, TVector3>> &segs, double y) {
        return std::count_if(segs.begin(), segs.end(), [&](const auto &s) { return OnLineY(s, y); });
    };
    EXPECT_GT(count(all, -0.3), 0);  // outer face of the bottom wall
    EXPECT_GT(count(all, 0), 0);     // its inner face
    EXPECT_EQ(device.Records.back().PenColor.Color, 0u);

    walls[0]->SetSelected(true);
    device.Records.clear();
    device.Runs.clear();
    outline->PaintOverlay(device, IdentityMatrix);
    auto open = OutlineSegments(device);
    EXPECT_EQ(count(open, -0.3), 0);  // open along the selected wall, outside ...
    EXPECT_EQ(count(open, 0), 0);     // ... and inside
    EXPECT_GT(count(open, 3.3), 0);   // the other walls are still drawn
    EXPECT_GT(count(open, 3), 0);
    // The outline still goes out in one call, but leaving out the bottom wall splits it into at
    // least two runs.
    ASSERT_EQ(device.Count("DrawPolyPolyline"), 1);
    EXPECT_GE(device.Runs.back().size(), 2u);

    for (TCADWall *w : walls)
        w->SetSelected(true);
    device.Records.clear();
    outline->PaintOverlay(device, IdentityMatrix);
    // With every wall selected no segment is left, and then no draw call may be made at all, not
    // even an empty one.
    EXPECT_TRUE(device.Records.empty());

    // On a layer that cannot be edited the outline is silver; the depth test is back on afterwards.
    for (TCADWall *w : walls)
        w->SetSelected(false);
    doc.Layers().Current()->SetLocked(true);
    device.Records.clear();
    outline->PaintOverlay(device, IdentityMatrix);
    ASSERT_FALSE(device.Records.empty());
    EXPECT_EQ(device.Records.back().PenColor.Color, 0xC0C0C0u);
    EXPECT_TRUE(device.DepthTest);
}

TEST_F(ShapesFixture, PropertiesByNameAndIndex)
{
    TCADWall *w = Wall(0, 0, 5, 0);
    // The value is set on the model and read through the shape, so the shape's property access
    // must reach into the model object.
    w->Model->SetColore(3);
    EXPECT_EQ(w->GetProp(Variant("Colore")), Variant(3));
    // Name and index lead to the same property; Colore has index 2.
    EXPECT_EQ(w->GetProp(Variant("Colore")), w->GetProp(Variant(2)));
    w->SetProp(Variant("Colore"), Variant(5));
    EXPECT_EQ(w->Model->Colore(), 5);
    // A decimal of 0 reads as Null and a Null writes 0.
    EXPECT_TRUE(w->GetProp(Variant("Fh")).IsNull());
    w->SetProp(Variant("Fh"), Variant(12.5));
    EXPECT_EQ(w->Model->Fh(), 12.5);
    w->SetProp(Variant("Fh"), Variant::Null());
    EXPECT_EQ(w->Model->Fh(), 0);
    // An unknown name reads Unassigned and writes nothing.
    EXPECT_TRUE(w->GetProp(Variant("Inesistente")).IsEmpty());
    w->SetProp(Variant("Inesistente"), Variant(9));
    EXPECT_EQ(w->Model->Colore(), 5);
    EXPECT_EQ(w->GetPropCount(), 16);
    EXPECT_EQ(w->GetPropName(8), "ZonaAdiacente");
    // This property takes two values in one array, the zone's ID and the heated flag. A Null in
    // the second place is stored as false.
    w->SetProp(Variant("ZonaAdiacente"), Variant::Array({Variant(4), Variant::Null()}));
    EXPECT_EQ(w->Model->IDZonaAdiacente(), 4);
    EXPECT_FALSE(w->Model->ZonaAdiacenteRiscaldata());
    // Read-only: the structure comes from the archive.
    w->SetProp(Variant("Struttura"), Variant(99));
    // The write of 99 is dropped without an exception, and the value is still the 1 the wall had
    // before.
    EXPECT_EQ(w->GetProp(Variant("Struttura")), Variant(1));
    EXPECT_FALSE(w->CanCopy());
}

TEST_F(ShapesFixture, DeletedRoofLeavesTheManagerAndTheModel)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}});
    ASSERT_EQ(outline->Roofs.size(), 1u);
    ASSERT_EQ(floor->GetRoofCount(), 1);
    // Removing the shape has to undo both registrations, the one in the manager's list and the one
    // in the floor.
    doc.RemoveShape(roof);
    EXPECT_TRUE(outline->Roofs.empty());
    EXPECT_EQ(floor->GetRoofCount(), 0);
    TCADWall *w = Wall(0, 0, 5, 0);
    doc.RemoveShape(outline);  // the manager goes first: the wall only forgets it
    // The shape behind this member has just been removed, so the pointer must not be used again.
    // The wall itself stays in the model.
    outline = nullptr;
    EXPECT_EQ(w->Owner, nullptr);
    EXPECT_EQ(floor->GetWallCount(), 1);
}

TEST_F(ShapesFixture, GridLimitAbortsSilentlyAndChangesNothing)
{
    struct Case {
        double x;
        // The grid has 10000 units to a metre and a half-open range of -2^29 up to but not
        // including 2^29. So 53687.0911 m is 536870911 units and fits, 53687.0912 m does not,
        // while the same length below zero just does.
        bool accepted;
    } cases[] = {{53687.0911, true}, {53687.0912, false}, {-53687.0912, true}, {-53687.0913, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        TCADWall *w = Wall(c.x < 0 ? -100 : 100, 0, c.x < 0 ? -90 : 90, 0, 0.3);
        // The corners of shape and model are copied before the call, so that a refused edit can be
        // compared with what was there.
        const auto before = w->Corners;
        const model::TQuad modelBefore = dynamic_cast<model::TKelvoWall *>(w->Model)->Corners();
        // The axis starts 5 m inside the limit and runs 5 m outward, so only its far end comes to
        // the value under test.
        const TVector3 start{c.x < 0 ? c.x + 5 : c.x - 5, 0, 0};
        if (c.accepted) {
            w->SetAxis(start, {c.x - start.X, 0, 0});
            EXPECT_EQ(dynamic_cast<model::TKelvoWall *>(w->Model)->GetP2().X, model::MetersToGrid(c.x));
        } else {
            EXPECT_THROW(w->SetAxis(start, {c.x - start.X, 0, 0}), EAbort);
            EXPECT_EQ(w->Corners[1].X, before[1].X);
            EXPECT_EQ(dynamic_cast<model::TKelvoWall *>(w->Model)->Corners()[1], modelBefore[1]);
        }
    }
    EXPECT_FALSE(IsGridValue(536870912));
    EXPECT_TRUE(IsGridValue(-536870912));
}

TEST(ShapeRegistry, TheEightShapeClassesAreRegisteredInOrder)
{
    // There is no fixture here, so the test registers the classes itself before it looks for them.
    RegisterKelvoShapeClasses();
    const std::vector<std::string> names{"TCADWall", "TCADRoundWall", "TCADRoom", "TCADWindow",
                                         "TCADDoor", "TCADPonte", "TCADRoof", "TCADRoofWindow"};
    int last = -1;
    for (const std::string &n : names) {
        const int i = FindShapeClassIndex(n);
        // Starting from -1, each index must be greater than the one before. That checks the order
        // and also catches a class that is not found, as its index is negative. Other classes may
        // lie between.
        EXPECT_GT(i, last) << n;
        last = i;
    }
    for (const char *n : {"TCADCompass", "TCADBackground", "TCADSplitWall", "TKelvoOutlineManager"})
        EXPECT_LT(FindShapeClassIndex(n), 0) << n;
    TCADDocument d;
    // The document is declared before the shape and therefore outlives it, since locals are
    // destroyed in reverse order.
    std::unique_ptr<TCADShape> s = FindShapeClass("TCADRoof")->Create(&d);
    EXPECT_EQ(s->ClassName(), "TCADRoof");
}

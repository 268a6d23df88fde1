// The building as a solid: the shapes and faces built from small layouts,
// openings, roofs, open ceilings, the ground, contour simplification, face
// merging, the transmittance ramp and the colours faces paint with.

#include "LayoutFixtures.h"
#include "cad/CADDocument.h"
#include "cad/RecordingDevice.h"
#include "layout/KelvoShapes3D.h"
#include "layout/KelvoView3D.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;
using kelvo::cad::TAVector3;
using kelvo::cad::TVector3;

namespace {

constexpr int WallStructure = 1, FloorStructure = 2, RoofStructure = 3, DoorStructure = 4, SillStructure = 5;
constexpr int WindowRecord = 10, RoofWindowRecord = 20;

struct World {
    TVector3 Min{1e9, 1e9, 1e9}, Max{-1e9, -1e9, -1e9};
    void Add(const TVector3 &p)
    {
        Min = {std::min(Min.X, p.X), std::min(Min.Y, p.Y), std::min(Min.Z, p.Z)};
        Max = {std::max(Max.X, p.X), std::max(Max.Y, p.Y), std::max(Max.Z, p.Z)};
    }
};

// A face's vertices in world coordinates.
TAVector3 WorldVertices(const TKelvoShape3D &s, const TFaceBase &f)
{
    TAVector3 r;
    for (const TVector3 &v : f.Vertices)
        r.push_back({v.X + s.DocOrigin().X, v.Y + s.DocOrigin().Y, v.Z + s.DocOrigin().Z});
    return r;
}

World FaceBox(const TKelvoShape3D &s, const TFaceBase &f)
{
    World w;
    for (const TVector3 &p : WorldVertices(s, f))
        w.Add(p);
    return w;
}

// Signed area of a polygon face projected on the plan (holes count against).
double PlanArea(const TPolygonFace &f)
{
    double a = 0;
    size_t first = 0;
    std::vector<int> counts = f.Counts.empty() ? std::vector<int>{f.VertexCount()} : f.Counts;
    for (int c : counts) {
        double s = 0;
        for (int i = 0; i < c; ++i) {
            const TVector3 &p = f.Vertices[first + size_t(i)], &q = f.Vertices[first + size_t((i + 1) % c)];
            s += p.X * q.Y - q.X * p.Y;
        }
        a += s / 2;
        first += size_t(c);
    }
    return a;
}

struct Build3D : ::testing::Test {
    TestSettings settings;
    TKelvoManager m{&settings};
    TKelvo3DProjectData data;
    kelvo::cad::TCADDocument doc;
    TKelvoFloor *f0 = nullptr;

    void SetUp() override
    {
        data.Strutture[WallStructure] = {0.5, 0.3};
        data.Strutture[FloorStructure] = {0.8, 0.25};
        data.Strutture[RoofStructure] = {0.3, 0.2};
        data.Strutture[DoorStructure] = {2.2, 0.05};
        data.Strutture[SillStructure] = {1.1, 0.1};
    }
    // One floor, a box of walls around the free space 0..4 x 0..3 and a room in it.
    void OneBox()
    {
        m.BeginUpdate();
        f0 = m.GetFloor(m.AddFloor());
        Box(*f0, 0, 0, 4, 3, 0.3);
        f0->AddRoom(G(1, 1));
        m.EndUpdate();
    }
    TKelvoWall *South() const { return f0->GetWall(0); }
    // A flat roof over the whole box whose underside lies at Underside.
    TKelvoRoof *FlatRoof(double underside)
    {
        TKelvoRoofPoints s;
        s.Points = {G(-0.3, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(-0.3, 3.3)};
        const double top = underside + 0.2;
        s.Heights = {top, top, top, top};
        s.Fixed = {0, 1, 2};
        m.BeginUpdate();
        TKelvoRoof *r = f0->AddRoof(s, RoofStructure, 0.2);
        m.EndUpdate();
        return r;
    }
    std::unique_ptr<TKelvoManager3D> Run()
    {
        auto b = std::make_unique<TKelvoManager3D>(&m, &data, &doc);
        b->Build();
        return b;
    }
    std::vector<TKelvoShape3D *> Shapes(int kind = -1, int level = -1) const
    {
        std::vector<TKelvoShape3D *> r;
        for (int i = 0; i < doc.GetShapeCount(); ++i)
            if (auto *s = dynamic_cast<TKelvoShape3D *>(doc.GetShape(i)))
                if ((kind < 0 || s->Kind == kind) && (level < 0 || s->GetLevel() == level))
                    r.push_back(s);
        return r;
    }
    TKelvoShape3D *Only(int kind, int level) const
    {
        auto v = Shapes(kind, level);
        return v.size() == 1 ? v[0] : nullptr;
    }
    // The faces of a shape lying, in plan, over the x range (x0, x1) of the south wall.
    std::vector<std::pair<const TFaceBase *, World>> OverSouth(const TKelvoShape3D *s, double x0, double x1) const
    {
        std::vector<std::pair<const TFaceBase *, World>> r;
        if (!s)
            return r;
        for (int i = 0; i < s->FaceCount(); ++i) {
            World w = FaceBox(*s, *s->Faces(i));
            if (w.Min.X >= x0 - 1e-6 && w.Max.X <= x1 + 1e-6 && w.Max.Y <= 1e-6)
                r.emplace_back(s->Faces(i), w);
        }
        return r;
    }
    static bool HasHorizontalAt(const std::vector<std::pair<const TFaceBase *, World>> &faces, double z, double u)
    {
        for (const auto &[f, w] : faces)
            if (f->Kind == fkWall && std::fabs(w.Min.Z - z) < 1e-9 && std::fabs(w.Max.Z - z) < 1e-9 &&
                std::fabs(f->Trasmittanza - u) < 1e-12)
                return true;
        return false;
    }
};

TEST_F(Build3D, FloorsWithoutWallsGiveNothing)
{
    m.AddFloor();
    m.AddFloor();
    settings.Livello = true;
    data.UsaLivelloTerreno = true;
    auto b = Run();
    EXPECT_EQ(doc.GetShapeCount(), 0);
    EXPECT_TRUE(b->TrasmittanzeUsate.empty());
}

TEST_F(Build3D, OneBoxGivesSlabWallsAndOpenCeiling)
{
    OneBox();
    auto b = Run();
    ASSERT_EQ(Shapes().size(), 3u);
    TKelvoShape3D *slab = Only(skFloorSlab, 0), *walls = Only(skWalls, 0), *ceiling = Only(skRoofs, 2);
    ASSERT_TRUE(slab && walls && ceiling);
    EXPECT_TRUE(Shapes(skWalls, 1).empty()) << "no openings";
    EXPECT_TRUE(Shapes(skRoofs, 3).empty()) << "no roof windows";
    for (TKelvoShape3D *s : {slab, walls, ceiling})
        EXPECT_EQ(s->Floor, f0);

    // Walls 3.0 m high on the top floor; every side of the walls is a wall face with its structure's U.
    EXPECT_NEAR(walls->DocOrigin().Z, 0, 1e-12);
    EXPECT_NEAR(walls->DocSize().Z, 3.0, 1e-12);
    int sides = 0;
    for (int i = 0; i < walls->FaceCount(); ++i) {
        const TFaceBase *f = walls->Faces(i);
        if (dynamic_cast<const TQuadFace *>(f)) {
            ++sides;
            EXPECT_EQ(f->Kind, fkWall);
            EXPECT_DOUBLE_EQ(f->Trasmittanza, 0.5);
            EXPECT_NEAR(f->Normal.Z, 0, 1e-12);
        } else
            EXPECT_EQ(f->Kind, fkCap);
    }
    // The outer and the inner ring, each side one merged quad.
    EXPECT_EQ(sides, 8);

    // The ceiling open to the sky covers the whole covered region at the storey height.
    double covered = RegionArea(f0->CoveredRegion());
    ASSERT_GT(ceiling->FaceCount(), 0);
    for (int i = 0; i < ceiling->FaceCount(); ++i)
        EXPECT_EQ(ceiling->Faces(i)->Kind, fkOpenCeiling);
    auto *bottom = dynamic_cast<const TPolygonFace *>(ceiling->Faces(0));
    ASSERT_NE(bottom, nullptr);
    EXPECT_NEAR(std::fabs(PlanArea(*bottom)), covered, 1e-9);
    EXPECT_NEAR(FaceBox(*ceiling, *bottom).Min.Z, 3.0, 1e-12);

    // The floor slab has the floor's U (none chosen: 0) and covers the same plan.
    auto *slabBottom = dynamic_cast<const TPolygonFace *>(slab->Faces(0));
    ASSERT_NE(slabBottom, nullptr);
    EXPECT_EQ(slabBottom->Kind, fkSlab);
    EXPECT_NEAR(std::fabs(PlanArea(*slabBottom)), covered, 1e-9);

    // Used transmittances: the walls' only (faces of U 0 never enter).
    EXPECT_EQ(b->TrasmittanzeUsate, (std::vector<double>{0.5}));
}

// A slab lying in one plane is one face: a copy over it, or sides of no height, would fight
// with it (and with the walls' caps there) in the depth buffer and show as stripes.
TEST_F(Build3D, ASlabWithoutThicknessIsOneFaceAndAThickOneASolid)
{
    struct Case {
        const char *name;
        double ceiling;  // thickness of the room's ceiling structure, 0 for none
    };
    for (const Case &c : {Case{"no ceiling structure", 0}, Case{"a ceiling 0.25 m thick", 0.25}}) {
        SCOPED_TRACE(c.name);
        doc.Clear();
        m.Clear();
        OneBox();
        if (c.ceiling > 0) {
            data.Strutture[6] = {0.9, c.ceiling};
            for (int i = 0; i < m.GetSolaioCount(); ++i)
                if (m.GetSolaio(i).Locale1 == f0->GetRoom(0))
                    SetSolaioStruttura(m.GetSolaio(i), 6, uetsSoffittoEsterno, c.ceiling);
        }
        Run();
        TKelvoShape3D *ceiling = Only(skRoofs, 2);
        ASSERT_NE(ceiling, nullptr);
        int caps = 0, sides = 0;
        for (int i = 0; i < ceiling->FaceCount(); ++i) {
            const World w = FaceBox(*ceiling, *ceiling->Faces(i));
            if (dynamic_cast<const TPolygonFace *>(ceiling->Faces(i))) {
                ++caps;
                EXPECT_NEAR(w.Max.Z - w.Min.Z, 0, 1e-12);
            } else {
                ++sides;
                EXPECT_NEAR(w.Max.Z - w.Min.Z, c.ceiling, 1e-9) << "a side of the slab's own height";
            }
        }
        EXPECT_EQ(caps, c.ceiling > 0 ? 2 : 1);
        EXPECT_EQ(sides > 0, c.ceiling > 0);
    }
}

TEST_F(Build3D, StoreyHeightFollowsTheNextFloor)
{
    struct Case {
        double nextQuota, nextSlab;
        bool built;
        double height;
    } cases[] = {
        {3.0, 0.25, true, 2.75},
        {0.2, 0.25, false, 0},  // starts below this level plus its slab
        {0.25, 0.25, false, 0},  // exactly at it
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nextQuota);
        doc.Clear();
        m.Clear();
        m.BeginUpdate();
        f0 = m.GetFloor(m.AddFloor());
        TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
        f1->SetQuota(c.nextQuota);
        f1->SetPavimento(FloorStructure, uetsSolaio, c.nextSlab);
        Box(*f0, 0, 0, 4, 3, 0.3);
        Box(*f1, 0, 0, 4, 3, 0.3);
        m.EndUpdate();
        Run();
        int ofFloor0 = 0;
        for (TKelvoShape3D *s : Shapes())
            if (s->Floor == f0) {
                ++ofFloor0;
                if (s->Kind == skWalls) {
                    EXPECT_NEAR(s->DocSize().Z, c.height, 1e-12);
                }
            }
        EXPECT_EQ(ofFloor0 > 0, c.built);
        // The top floor is always built, 3.0 m high.
        bool topWalls = false;
        for (TKelvoShape3D *s : Shapes(skWalls, 0))
            if (s->Floor == f1) {
                topWalls = true;
                EXPECT_NEAR(s->DocSize().Z, 3.0, 1e-12);
                EXPECT_NEAR(s->DocOrigin().Z, c.nextQuota, 1e-12);
            }
        EXPECT_TRUE(topWalls);
    }
}

TEST_F(Build3D, WindowGivesSillGlassAndLintel)
{
    OneBox();
    // 1.2 m wide, 1.5 m high over a 0.9 m sill, 1 m from the south wall's start.
    data.Finestre[WindowRecord] = {1.2 * 1.5, 1.2 * 0.9, 1.8, 0, 0};
    // A structure row under the same ID must not change the window's depth.
    data.Strutture[WindowRecord] = {7.0, 0.5};
    South()->AddWallItem(TWallItemClass::Window, {WindowRecord, 0, 0}, 1.3, 1.2);
    auto b = Run();
    const double x0 = 1.0, x1 = 2.2;  // the wall starts 0.3 m left of the free space
    TKelvoShape3D *openings = Only(skWalls, 1);
    ASSERT_NE(openings, nullptr);
    World glass;
    for (int i = 0; i < openings->FaceCount(); ++i) {
        const TFaceBase *f = openings->Faces(i);
        EXPECT_EQ(f->Kind, fkGlass);
        EXPECT_EQ(f->GetColor().Alpha, 50);
        EXPECT_DOUBLE_EQ(f->Trasmittanza, 1.8);
        World w = FaceBox(*openings, *f);
        glass.Add(w.Min);
        glass.Add(w.Max);
    }
    EXPECT_NEAR(glass.Min.Z, 0.9, 1e-9);
    EXPECT_NEAR(glass.Max.Z, 2.4, 1e-9);
    EXPECT_NEAR(glass.Min.X, x0, 1e-9);
    EXPECT_NEAR(glass.Max.X, x1, 1e-9);
    // The glass stands on the outer face, 3 cm deep.
    EXPECT_NEAR(glass.Min.Y, -0.3, 1e-9);
    EXPECT_NEAR(glass.Max.Y - glass.Min.Y, 0.03, 1e-9);

    // Sill top at S, lintel bottom at S + H, both with the wall's U (no sill structure, no box U).
    auto faces = OverSouth(Only(skWalls, 0), x0, x1);
    EXPECT_TRUE(HasHorizontalAt(faces, 0.9, 0.5));
    EXPECT_TRUE(HasHorizontalAt(faces, 2.4, 0.5));
    EXPECT_FALSE(HasHorizontalAt(faces, 0.0, 0.0));
    EXPECT_EQ(b->TrasmittanzeUsate, (std::vector<double>{0.5, 1.8}));
}

TEST_F(Build3D, WindowWithoutRecordIsAllLintel)
{
    OneBox();
    South()->AddWallItem(TWallItemClass::Window, {99, 0, 0}, 1.3, 1.2);
    Run();
    EXPECT_TRUE(Shapes(skWalls, 1).empty()) << "no glass";
    auto faces = OverSouth(Only(skWalls, 0), 1.0, 2.2);
    EXPECT_TRUE(HasHorizontalAt(faces, 0.0, 0.0)) << "the lintel stands on the floor with U 0";
    for (const auto &[f, w] : faces)
        if (f->Kind == fkWall && dynamic_cast<const TQuadFace *>(f) && w.Max.Z - w.Min.Z > 1e-9 && w.Min.Y < -1e-9) {
            EXPECT_NEAR(w.Max.Z, 3.0, 1e-9);
        }
}

TEST_F(Build3D, OpeningsAreCutToTheRoof)
{
    OneBox();
    FlatRoof(2.5);
    data.Finestre[WindowRecord] = {1.0 * 2.0, 1.0 * 0.9, 1.8, 0, 0};  // 0.9 + 2.0 > 2.5
    South()->AddWallItem(TWallItemClass::Window, {WindowRecord, 0, 0}, 0.5, 1.0);
    auto *door = static_cast<TKelvoDoor *>(
        South()->AddWallItem(TWallItemClass::Door, {DoorStructure, 0, 0}, 2.5, 0.9));
    door->Altezza = 2.8;
    Run();
    TKelvoShape3D *openings = Only(skWalls, 1);
    ASSERT_NE(openings, nullptr);
    World glass, doorBox;
    for (int i = 0; i < openings->FaceCount(); ++i) {
        const TFaceBase *f = openings->Faces(i);
        World w = FaceBox(*openings, *f);
        World &into = f->Kind == fkGlass ? glass : doorBox;
        ASSERT_TRUE(f->Kind == fkGlass || f->Kind == fkDoor);
        into.Add(w.Min);
        into.Add(w.Max);
        if (f->Kind == fkDoor) {
            EXPECT_DOUBLE_EQ(f->Trasmittanza, 2.2);
        }
    }
    // The window keeps its height and loses sill; the door is cut to the roof.
    EXPECT_NEAR(glass.Min.Z, 0.5, 1e-9);
    EXPECT_NEAR(glass.Max.Z, 2.5, 1e-9);
    EXPECT_NEAR(doorBox.Min.Z, 0.0, 1e-9);
    EXPECT_NEAR(doorBox.Max.Z, 2.5, 1e-9);
    // A door is not recessed: it fills its cut-out, which runs through the wall.
    EXPECT_NEAR(doorBox.Min.Y, -0.3, 1e-9);
    EXPECT_NEAR(doorBox.Max.Y - doorBox.Min.Y, 0.33, 1e-9);
}

TEST_F(Build3D, ItemOnInnerWallIsNotCut)
{
    m.BeginUpdate();
    f0 = m.GetFloor(m.AddFloor());
    Box(*f0, 0, 0, 4, 3, 0.3);
    TKelvoWall *inner = Wall(*f0, 2, 0, 2, 3, 0.1, false, uetsPareteInterna);
    inner->AddWallItem(TWallItemClass::Door, {DoorStructure, 0, 0}, 1.0, 0.9);
    m.EndUpdate();
    Run();
    EXPECT_TRUE(Shapes(skWalls, 1).empty());
}

TEST_F(Build3D, RoofAndRoofWindow)
{
    OneBox();
    TKelvoRoof *roof = FlatRoof(2.5);
    data.Finestre[RoofWindowRecord] = {1.0, 0, 1.4, 0, 0};
    data.Strutture[RoofWindowRecord] = {9.9, 0.4};  // a colliding ID must not be read
    roof->AddRoofWindow(G(1, 1), RoofWindowRecord, 1.0, 1.0);
    auto b = Run();
    TKelvoShape3D *roofs = Only(skRoofs, 2), *glass = Only(skRoofs, 3), *walls = Only(skWalls, 0);
    ASSERT_TRUE(roofs && glass && walls);
    EXPECT_NEAR(walls->DocSize().Z, 2.5, 1e-9) << "walls end at the roof's underside";
    World roofBox;
    for (int i = 0; i < roofs->FaceCount(); ++i) {
        EXPECT_EQ(roofs->Faces(i)->Kind, fkRoof);
        EXPECT_DOUBLE_EQ(roofs->Faces(i)->Trasmittanza, 0.3);
        World w = FaceBox(*roofs, *roofs->Faces(i));
        roofBox.Add(w.Min);
        roofBox.Add(w.Max);
    }
    EXPECT_NEAR(roofBox.Min.Z, 2.5, 1e-9);
    EXPECT_NEAR(roofBox.Max.Z, 2.7, 1e-9) << "the top at the node heights";
    ASSERT_EQ(glass->FaceCount(), 2);
    for (int i = 0; i < glass->FaceCount(); ++i) {
        EXPECT_EQ(glass->Faces(i)->Kind, fkGlass);
        EXPECT_DOUBLE_EQ(glass->Faces(i)->Trasmittanza, 1.4);
    }
    // Under a roof there is no open ceiling.
    for (int i = 0; i < roofs->FaceCount(); ++i)
        EXPECT_NE(roofs->Faces(i)->Kind, fkOpenCeiling);
    EXPECT_EQ(b->TrasmittanzeUsate, (std::vector<double>{0.3, 0.5, 1.4}));
}

TEST_F(Build3D, SlopedRoofWallsFollowTheUnderside)
{
    OneBox();
    TKelvoRoofPoints s;
    s.Points = {G(-0.3, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(-0.3, 3.3)};
    s.Heights = {2.5, 2.5, 3.5, 3.5};
    s.Fixed = {0, 1, 2};
    m.BeginUpdate();
    TKelvoRoof *roof = f0->AddRoof(s, RoofStructure, 0.2);
    m.EndUpdate();
    Run();
    TKelvoShape3D *walls = Only(skWalls, 0);
    ASSERT_NE(walls, nullptr);
    const double k = roof->Normal().Z;
    ASSERT_GT(k, 0);
    ASSERT_LT(k, 1);
    // The highest wall top is the underside over the north face's outer edge.
    const double north = 2.5 + (3.3 - -0.3 - 0) / 3.6 * 1.0;
    EXPECT_NEAR(walls->DocOrigin().Z + walls->DocSize().Z, north - 0.2 / k, 1e-6);
}

TEST_F(Build3D, GroundFollowsTheSetting)
{
    OneBox();
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        doc.Clear();
        data.UsaLivelloTerreno = on;
        m.LivelloTerreno = -0.5;
        Run();
        auto ground = Shapes(skGround);
        if (!on) {
            EXPECT_TRUE(ground.empty());
            continue;
        }
        ASSERT_EQ(ground.size(), 1u);
        ASSERT_EQ(ground[0]->FaceCount(), 1);
        auto *face = dynamic_cast<const TPolygonFace *>(ground[0]->Faces(0));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->Kind, fkGround);
        EXPECT_EQ(ground[0]->GetLevel(), 2);
        EXPECT_NEAR(ground[0]->DocOrigin().Z, -0.5, 1e-12);
        // The plan is 4.6 x 3.6 m: the ground is 1.4 times that, with the outline cut out.
        World w = FaceBox(*ground[0], *face);
        EXPECT_NEAR(w.Max.X - w.Min.X, 4.6 * 1.4, 1e-9);
        EXPECT_NEAR(w.Max.Y - w.Min.Y, 3.6 * 1.4, 1e-9);
        ASSERT_EQ(face->Counts.size(), 2u);
        EXPECT_NEAR(std::fabs(PlanArea(*face)), 4.6 * 1.4 * 3.6 * 1.4 - 4.6 * 3.6, 1e-6);
    }
}

TEST_F(Build3D, BuildRunsOffTheMainThread)
{
    OneBox();
    TKelvoManager3D b(&m, &data, &doc);
    std::thread worker([&] { b.Build(); });
    worker.join();
    EXPECT_EQ(doc.GetShapeCount(), 3);
}

// --- region routines

TEST(Simplify3D, ContoursLoseCloseAndStraightVertices)
{
    struct Case {
        const char *what;
        std::vector<TGridPoint> extra;  // inserted after (10000, 0)
        int expected;
    } cases[] = {
        {"plain square", {}, 4},
        {"a vertex 0.1 mm from its neighbour", {{10000, 1}}, 4},
        {"a vertex on a straight run", {{10000, 5000}}, 4},
        {"a vertex 0.1 mm off a straight run", {{10001, 5000}}, 4},
        {"a vertex 0.3 mm off a straight run", {{10003, 5000}}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TRegionVertex> v{{{0, 0}}, {{10000, 0}}};
        for (const TGridPoint &p : c.extra)
            v.push_back({p});
        v.push_back({{10000, 10000}});
        v.push_back({{0, 10000}});
        PRegion r = MakeRegion(TContour(v));
        SimplifyArea(r);
        ASSERT_NE(r, nullptr);
        ASSERT_EQ(r->Areas.size(), 1u);
        EXPECT_EQ(r->Areas[0].Outer.Count(), c.expected);
        EXPECT_TRUE(r->Areas[0].Outer.Outer);
    }
}

TEST(Simplify3D, CollapsingContours)
{
    // A 0.1 mm hole in a square is dropped; a 0.1 mm area next to it goes with its contour.
    TRegion r;
    TArea big;
    big.Outer = TContour({{{0, 0}}, {{10000, 0}}, {{10000, 10000}}, {{0, 10000}}});
    big.Outer.Update();
    big.Holes.push_back(TContour({{{5000, 5000}}, {{5000, 5001}}, {{5001, 5001}}, {{5001, 5000}}}));
    big.Holes.back().Update();
    r.Areas.push_back(big);
    TArea tiny;
    tiny.Outer = TContour({{{20000, 0}}, {{20001, 0}}, {{20001, 1}}, {{20000, 1}}});
    tiny.Outer.Update();
    r.Areas.push_back(tiny);
    PRegion p = CopyRegion(&r);
    SimplifyArea(p);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Areas.size(), 1u);
    EXPECT_TRUE(p->Areas[0].Holes.empty());
    EXPECT_EQ(p->Areas[0].Outer.Count(), 4);

    PRegion alone = MakeRegion(tiny.Outer);
    SimplifyArea(alone);
    EXPECT_EQ(alone, nullptr);
}

TEST(Regions3D, PointOnArea)
{
    PRegion r = MakeRegion(TContour({{{0, 0}}, {{10000, 0}}, {{10000, 10000}}, {{0, 10000}}}));
    r->Areas[0].Outer.Update();
    AttachHole(*r, TContour({{{2000, 2000}}, {{2000, 4000}}, {{4000, 4000}}, {{4000, 2000}}}));
    struct Case {
        TGridPoint p;
        bool outerOnly, edges;
        int expected;
    } cases[] = {
        {{10000, 0}, true, true, 2},    {{5000, 0}, true, true, 1},     {{5000, 0}, true, false, 0},
        {{5000, 1}, true, true, 0},     {{5000, 5000}, false, true, 0}, {{2000, 2000}, true, true, 0},
        {{2000, 2000}, false, true, 2}, {{3000, 4000}, false, true, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointOnArea(r.get(), c.p, c.outerOnly, c.edges), c.expected) << c.p.X << "," << c.p.Y;
}

TEST(Regions3D, XorKeepsThePartsCoveredOnce)
{
    PRegion a = MakeQuadArea({TGridPoint{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}}, nullptr, nullptr);
    PRegion b = MakeQuadArea({TGridPoint{5000, 0}, {15000, 0}, {15000, 10000}, {5000, 10000}}, nullptr, nullptr);
    PRegion x = RegionXor(a.get(), b.get());
    EXPECT_NEAR(RegionArea(x.get()), 1.0, 1e-12);
    EXPECT_EQ(x->Areas.size(), 2u);
    // A clockwise quad is turned; a flat one is refused.
    PRegion cw = MakeQuadArea({TGridPoint{0, 0}, {0, 100}, {100, 100}, {100, 0}}, nullptr, nullptr);
    ASSERT_NE(cw, nullptr);
    EXPECT_TRUE(cw->Areas[0].Outer.Outer);
    EXPECT_EQ(MakeQuadArea({TGridPoint{0, 0}, {100, 0}, {200, 0}, {300, 0}}, nullptr, nullptr), nullptr);
}

// --- faces and shapes

TEST(Faces3D, CoplanarQuadsMergeOnlyWithTheSameU)
{
    kelvo::cad::TCADDocument doc;
    struct Case {
        double u2;
        int faces;
    } cases[] = {{0.5, 1}, {0.6, 2}};
    for (const Case &c : cases) {
        TKelvoShape3D s(&doc);
        s.NewFace({{0, 0, 0}, {1, 0, 0}, {1, 0, 3}, {0, 0, 3}}, 0, 0.5, fkWall, 1 | 8, 4);
        s.NewFace({{1, 0, 0}, {2, 0, 0}, {2, 0, 3}, {1, 0, 3}}, 0, c.u2, fkWall, 1 | 2, 4);
        s.MergeFaces();
        ASSERT_EQ(s.FaceCount(), c.faces);
        if (c.faces == 1) {
            auto *q = dynamic_cast<TQuadFace *>(s.Faces(0));
            ASSERT_NE(q, nullptr);
            EXPECT_DOUBLE_EQ(q->Vertices[1].X, 2);
            EXPECT_DOUBLE_EQ(q->Vertices[2].X, 2);
            // The outer vertical edges keep their own visibility.
            EXPECT_EQ(q->EdgeMask, 1 | 2 | 8);
        }
    }
}

TEST(Faces3D, SameVerticesAndEdges)
{
    kelvo::cad::TCADDocument doc;
    TKelvoShape3D s(&doc);
    TAVector3 q{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    s.NewFace(q, 0, 0, fkWall, 15, 4);
    EXPECT_TRUE(s.HasFace({{1, 0, 1}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}}));  // another start
    EXPECT_TRUE(s.HasFace({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}}));  // the other way round
    EXPECT_FALSE(s.HasFace({{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2}}));
    s.NewFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0, 0, fkCap, 0, 3);
    EXPECT_FALSE(s.HasFace({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})) << "polygon faces are never duplicates";
    EXPECT_THROW(s.NewFace(q, 2, 0, fkWall, 15, 4), kelvo::EAssertionFailed);
    EXPECT_THROW(s.NewFace(q, 0, 0, fkWall, 15, 2), kelvo::EAssertionFailed);

    s.AddEdge({0, 0, 0}, {0, 0, 0.00005});
    s.AddEdge({0, 0, 0}, {0, 0, 1});
    s.AddEdge({0, 0, 0}, {0, 0, 1});
    EXPECT_EQ(s.Edges().size(), 2u);
}

TEST(Faces3D, PlaceMovesFacesToTheShapeOrigin)
{
    kelvo::cad::TCADDocument doc;
    TKelvoManager m;
    TKelvo3DProjectData data;
    TKelvoManager3D b(&m, &data, &doc);
    TKelvoShape3D s(&doc);
    s.NewFace({{1, 2, 0}, {3, 2, 0}, {3, 2, 3}, {1, 2, 3}}, 0, 0, fkWall, 15, 4);
    s.AddEdge({1, 2, 0}, {1, 2, 3});
    s.Place(&b, {0, 0, 6}, 1);
    EXPECT_EQ(s.GetLevel(), 1);
    EXPECT_DOUBLE_EQ(s.DocOrigin().X, 1);
    EXPECT_DOUBLE_EQ(s.DocOrigin().Z, 6);
    EXPECT_DOUBLE_EQ(s.DocSize().X, 2);
    EXPECT_DOUBLE_EQ(s.DocSize().Z, 3);
    EXPECT_DOUBLE_EQ(s.Faces(0)->Vertices[0].X, 0);
    EXPECT_DOUBLE_EQ(s.Edges()[1].Z, 3);
    EXPECT_FALSE(s.CanSelect());
    EXPECT_THROW(s.Place(nullptr, {}, 0), kelvo::EAssertionFailed);
}

TEST(Colours3D, TransmittanceRamp)
{
    TTrasmittanzeUsateList l;
    l.AddValue(3);
    l.AddValue(1);
    l.AddValue(3);
    std::sort(l.begin(), l.end());
    ASSERT_EQ(l.size(), 2u);
    struct Case {
        double u;
        kelvo::cad::TColor expected;
    } cases[] = {{1, 0xFF0000}, {3, 0x0000FF}, {2, 0x7F007F}, {0.2, 0xFF0000}, {7, 0x0000FF}};
    for (const Case &c : cases)
        EXPECT_EQ(l.ColorOf(c.u), c.expected) << c.u;
    TTrasmittanzeUsateList one;
    one.AddValue(0.7);
    EXPECT_EQ(one.ColorOf(0.7), 0xFF0000u);
    EXPECT_EQ(one.ColorOf(2.0), 0xFF0000u);
    EXPECT_EQ(TTrasmittanzeUsateList().ColorOf(1), 0xFF0000u);
}

TEST(Colours3D, FacesPaintWithKindOrTransmittance)
{
    kelvo::cad::TCADDocument doc;
    TKelvoManager m;
    TKelvo3DProjectData data;
    TKelvoManager3D b(&m, &data, &doc);
    b.TrasmittanzeUsate = {};
    b.TrasmittanzeUsate.AddValue(0.5);
    b.TrasmittanzeUsate.AddValue(1.5);
    TKelvoShape3D s(&doc);
    const TAVector3 q{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    struct Case {
        uint8_t kind;
        double u;
        kelvo::cad::TColor plain, coloured;
    } cases[] = {
        {fkCap, 1.5, 0xC0C0C0, 0xC0C0C0},  {fkGround, 1.5, 0x000080, 0x000080},
        {fkWall, 1.5, 0xC0C0C0, 0x0000FF}, {fkGlass, 0.5, 0xFF0000, 0xFF0000},
        {fkRoof, 0, 0x000080, 0x000080},   // U 0 keeps its kind colour
        {fkSlab, 1.0, 0x808080, 0x7F007F},
    };
    for (const Case &c : cases)
        s.NewFace(q, 0, c.u, c.kind, 0, 4);
    s.Place(&b, {}, 0);
    for (bool show : {false, true}) {
        b.ShowTrasmittanze = show;
        kelvo::cad::test::TRecordingDevice dev;
        s.PaintOverlay(dev, kelvo::cad::IdentityMatrix);
        std::vector<kelvo::cad::TCADColor> fills;
        for (const auto &r : dev.Records)
            if (r.Name == "DrawPolygon")
                fills.push_back(r.BrushColor);
        ASSERT_EQ(fills.size(), std::size(cases));
        for (size_t i = 0; i < fills.size(); ++i) {
            EXPECT_EQ(fills[i].Color, show ? cases[i].coloured : cases[i].plain) << i;
            const uint8_t alpha = show && cases[i].kind > fkGround && cases[i].u != 0 ? 255
                                                                                      : KindColor(cases[i].kind).Alpha;
            EXPECT_EQ(fills[i].Alpha, alpha) << i;
        }
    }
}

// --- the floor cut and the legend

TEST_F(Build3D, FloorCutHidesFromTheChosenFloorUp)
{
    m.BeginUpdate();
    f0 = m.GetFloor(m.AddFloor());
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    f0->Descrizione = "Terra";
    f1->Descrizione = "Primo";
    f1->SetQuota(3.3);
    f1->SetPavimento(FloorStructure, uetsSolaio, 0.3);
    Box(*f0, 0, 0, 4, 3, 0.3);
    Box(*f1, 0, 0, 4, 3, 0.3);
    f0->AddRoom(G(1, 1));
    f1->AddRoom(G(1, 1));
    TKelvoRoofPoints s;
    s.Points = {G(-0.3, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(-0.3, 3.3)};
    s.Heights = {6.3, 6.3, 6.3, 6.3};
    s.Fixed = {0, 1, 2};
    f1->AddRoof(s, RoofStructure, 0.2);
    m.EndUpdate();
    Run();
    const TFloorCutRange range = SetupFloorCut(m);
    EXPECT_TRUE(range.Enabled);
    EXPECT_EQ(range.Min, 0) << "the top floor has a roof";
    EXPECT_EQ(range.Max, 2);
    auto visible = [&](const TKelvoFloor *f, int kind) {
        int shown = 0, all = 0;
        for (TKelvoShape3D *sh : Shapes(kind))
            if (sh->Floor == f)
                ++all, shown += sh->Visible();
        return all == 0 ? -1 : shown == all ? 1 : shown == 0 ? 0 : 2;
    };
    struct Case {
        int position;
        const char *text;
        int f0Walls, f0Roofs, f1Walls, f1Roofs;
    } cases[] = {
        {0, "<Nessuno>", 1, -1, 1, 1},
        {1, "Primo", 1, -1, 1, 0},  // the top floor open from above
        {2, "Terra", 1, -1, 0, 0},  // the floor above goes too
        {0, "<Nessuno>", 1, -1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.position);
        ApplyFloorCut(doc, m, range, c.position);
        EXPECT_EQ(FloorCutText(m, range, c.position, "<Nessuno>"), c.text);
        EXPECT_EQ(visible(f0, skWalls), c.f0Walls);
        EXPECT_EQ(visible(f0, skFloorSlab), c.f0Walls);
        EXPECT_EQ(visible(f0, skRoofs), c.f0Roofs);
        EXPECT_EQ(visible(f1, skWalls), c.f1Walls);
        EXPECT_EQ(visible(f1, skRoofs), c.f1Roofs);
    }
}

TEST(View3D, FloorCutRangeAndLegendStep)
{
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    Box(*f, 0, 0, 4, 3, 0.3);
    m.EndUpdate();
    EXPECT_TRUE(LayoutHasWalls(m));
    TFloorCutRange one = SetupFloorCut(m);
    EXPECT_FALSE(one.Enabled) << "one floor without roof or ceiling records";
    EXPECT_EQ(one.Min, 1);
    TKelvoManager empty;
    empty.AddFloor();
    EXPECT_FALSE(LayoutHasWalls(empty));

    struct Case {
        int height, values;
        double step;
    } cases[] = {{600, 0, 0}, {600, 2, 32}, {600, 20, 26.4}, {600, 100, 16}, {72, 1, 16}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(LegendStep(c.height, c.values), c.step) << c.height << " " << c.values;
}

TEST_F(Build3D, HeightUnderTheRoof)
{
    m.BeginUpdate();
    f0 = m.GetFloor(m.AddFloor());
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    f1->SetQuota(3);
    Box(*f0, 0, 0, 4, 3, 0.3);
    Box(*f1, 0, 0, 4, 3, 0.3);
    TKelvoRoofPoints s;
    s.Points = {G(-0.3, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(-0.3, 3.3)};
    s.Heights = {4.0, 4.0, 5.0, 5.0};
    s.Fixed = {0, 1, 2};
    TKelvoRoof *roof = f1->AddRoof(s, RoofStructure, 0.2);
    m.EndUpdate();
    ASSERT_NE(roof, nullptr);
    TKelvoManager3D b(&m, &data, &doc);
    TKelvoRoofs3D roofs(&b);
    roofs.StoreyHeight = 2.7;
    const double k = roof->Normal().Z;
    struct Case {
        const TKelvoFloor *floor;
        TGridPoint p;
        double expected;
    } cases[] = {
        {f1, G(-0.3, -0.3), 4.0 - 0.2 / k - 3},  // the underside over the floor's level
        {f1, G(2, 1.5), 4.5 - 0.2 / k - 3},
        {f0, G(2, 1.5), 4.5 - 0.2 / k},
    };
    for (const Case &c : cases) {
        b.Floor = c.floor;
        EXPECT_NEAR(roofs.HeightAt(roof, c.p), c.expected, 1e-9);
        EXPECT_DOUBLE_EQ(roofs.HeightAt(nullptr, c.p), 2.7) << "no roof: the storey height";
    }
    // An underside below the floor leaves no height rather than a negative one.
    f1->SetQuota(6);
    b.Floor = f1;
    EXPECT_DOUBLE_EQ(roofs.HeightAt(roof, G(-0.3, -0.3)), 0);
}

TEST_F(Build3D, SlabRecordsOfTheirOwnStructure)
{
    m.BeginUpdate();
    f0 = m.GetFloor(m.AddFloor());
    TKelvoFloor *f1 = m.GetFloor(m.AddFloor());
    f1->SetQuota(3);
    f1->SetPavimento(FloorStructure, uetsSolaio, 0.25);
    Box(*f0, 0, 0, 4, 3, 0.3);
    Box(*f1, 0, 0, 4, 3, 0.3);
    TKelvoRoom *below = f0->AddRoom(G(1, 1));
    TKelvoRoom *above = f1->AddRoom(G(1, 1));
    m.EndUpdate();
    // The slab between the two rooms has a structure of its own, 0.4 m thick.
    data.Strutture[6] = {0.9, 0.4};
    bool found = false;
    for (int i = 0; i < m.GetSolaioCount(); ++i) {
        TSolaio &s = m.GetSolaio(i);
        if (s.Locale1 == below && s.Locale2 == above) {
            SetSolaioStruttura(s, 6, uetsSolaio, 0.4);
            found = true;
        }
    }
    ASSERT_TRUE(found);
    Run();
    TKelvoShape3D *slab = nullptr;
    for (TKelvoShape3D *s : Shapes(skFloorSlab))
        if (s->Floor == f1)
            slab = s;
    ASSERT_NE(slab, nullptr);
    double recordArea = 0, floorArea = 0;
    World recordBox;
    for (int i = 0; i < slab->FaceCount(); ++i)
        if (auto *p = dynamic_cast<const TPolygonFace *>(slab->Faces(i))) {
            const double a = std::fabs(PlanArea(*p));
            if (p->Trasmittanza == 0.9) {
                recordArea += a;
                World w = FaceBox(*slab, *p);
                recordBox.Add(w.Min);
                recordBox.Add(w.Max);
            } else {
                EXPECT_DOUBLE_EQ(p->Trasmittanza, 0.8);
                floorArea += a;
            }
        }
    // Bottom and top of the room's piece, 0.4 m below the floor's level; the walls keep the floor's slab.
    EXPECT_NEAR(recordArea, 2 * 4 * 3, 1e-9);
    EXPECT_NEAR(floorArea, 2 * RegionArea(f1->WallRegion()), 1e-9);
    EXPECT_NEAR(recordBox.Min.Z, 3 - 0.4, 1e-9);
    EXPECT_NEAR(recordBox.Max.Z, 3, 1e-9);
}

TEST_F(Build3D, StepBetweenRoofsIsDrawn)
{
    OneBox();
    auto flat = [&](double x0, double x1, double underside) {
        TKelvoRoofPoints s;
        s.Points = {G(x0, -0.3), G(x1, -0.3), G(x1, 3.3), G(x0, 3.3)};
        const double top = underside + 0.2;
        s.Heights = {top, top, top, top};
        s.Fixed = {0, 1, 2};
        m.BeginUpdate();
        f0->AddRoof(s, RoofStructure, 0.2);
        m.EndUpdate();
    };
    flat(-0.3, 2, 2.5);
    flat(2, 4.3, 3.5);
    ASSERT_EQ(f0->GetRoofCount(), 2);
    Run();
    TKelvoShape3D *walls = Only(skWalls, 0);
    ASSERT_NE(walls, nullptr);
    // Where the higher roof starts over a wall face, the face's vertical edge from the storey
    // height up to that roof (the roofs, grown by 1 mm at the outline, meet at points of their own).
    int steps = 0;
    const TAVector3 &e = walls->Edges();
    for (size_t i = 0; i + 1 < e.size(); i += 2) {
        const TVector3 a{e[i].X + walls->DocOrigin().X, e[i].Y + walls->DocOrigin().Y, e[i].Z + walls->DocOrigin().Z};
        const TVector3 b{e[i + 1].X + walls->DocOrigin().X, e[i + 1].Y + walls->DocOrigin().Y,
                         e[i + 1].Z + walls->DocOrigin().Z};
        if (std::fabs(a.X - 2) < 2e-3 && std::fabs(b.X - 2) < 2e-3 &&
            std::fabs(std::min(a.Z, b.Z) - 3.0) < 1e-6 && std::fabs(std::max(a.Z, b.Z) - 3.5) < 1e-6)
            ++steps;
    }
    EXPECT_EQ(steps, 4) << "on both faces of the south and north walls";
    EXPECT_NEAR(walls->DocOrigin().Z + walls->DocSize().Z, 3.5, 1e-6);
}

} // namespace

// Straight walls: corners, outline, junction pieces, items on segments.

#include "LayoutFixtures.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

// Corners 0 and 1 are the axis as given. Corner 2 lies across from corner 1 and corner 3 across
// from corner 0, on the left of the axis, or on the right when clockwise is true. SensoOrario has
// to read the same flag back from the corners alone.
TEST(Walls, MakeOutlineAndSensoOrario)
{
    // Points are in grid units, 10000 to the metre, while the thickness is in metres: 0.3 becomes
    // 3000. In the last case 0.00025 m is 2.5 units along (0.6, -0.8), which gives (1.5, -2) and
    // lands on (2, -2).
    struct Case {
        TGridPoint p1, p2;
        bool clockwise;
        double t;
        TGridPoint p3, p4;
    } cases[] = {
        {{0, 0}, {100000, 0}, false, 0.3, {100000, 3000}, {0, 3000}},
        {{0, 0}, {100000, 0}, true, 0.3, {100000, -3000}, {0, -3000}},
        // Slanted: the normal (-2.0, 1.5) comes to the grid as (-2, 2).
        {{0, 0}, {6000, 8000}, false, 0.00025, {5998, 8002}, {-2, 2}},
        {{0, 0}, {8000, 6000}, true, 0.00025, {8002, 5998}, {2, -2}},
    };
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    for (const Case &c : cases) {
        TQuad q = TKelvoWall::MakeOutline(c.p1, c.p2, c.clockwise, c.t);
        EXPECT_EQ(q[2], c.p3);
        EXPECT_EQ(q[3], c.p4);
        TKelvoWall *w = f.AddWall(q, nullptr, 1, uetsPareteEsterna);
        EXPECT_EQ(w->SensoOrario(), c.clockwise);
        ASSERT_NE(w->Outline(), nullptr);
        // The outline runs counterclockwise and starts on a long face.
        const TContour &o = w->Outline()->Areas[0].Outer;
        EXPECT_TRUE(o.Outer);
        EXPECT_EQ(o.V[0].Tag, TagFace);
        EXPECT_EQ(o.V[1].Tag, TagEnd);
        // The cases share a start point and two share the whole axis, so each wall goes before the
        // next one is added and none can be cut by its neighbour.
        f.RemoveWall(w);
    }
}

TEST(Walls, CollinearCornersGiveNoOutline)
{
    // All four corners have Y = 0, so the quad encloses no area and the result is null instead of
    // an empty region.
    EXPECT_EQ(BuildOutline({TGridPoint{0, 0}, {100, 0}, {200, 0}, {50, 0}}, nullptr), nullptr);
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    // The floor still accepts such a wall. Callers must therefore expect a null Outline, and a
    // null WallRegion when no wall has a body.
    TKelvoWall *w = f.AddWall({TGridPoint{0, 0}, {100, 0}, {200, 0}, {50, 0}}, nullptr, 1, uetsPareteEsterna);
    EXPECT_EQ(w->Outline(), nullptr);
    EXPECT_FALSE(w->SensoOrario());
    EXPECT_EQ(f.WallRegion(), nullptr);
    double ti;
    int c;
    w->GetGlaserTi(ti, c);
    EXPECT_EQ(ti, NoTi);
}

TEST(Walls, WallEndingOnAnotherSplitsItIntoThreePieces)
{
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    TKelvoWall *a = Wall(f, 0, 0, 10, 0, 0.3, false);  // body y 0 .. 0.3
    TKelvoWall *b = Wall(f, 4, 0.3, 4, 5, 0.2, true);  // body x 4 .. 4.2, ends on A's upper face
    // B's foot covers 4 to 4.2 m of A's upper face, so A falls into 0 to 4, 4 to 4.2 and 4.2 to 10
    // m. B only touches A with its end and stays whole.
    ASSERT_EQ(a->GetPieceCount(), 3);
    EXPECT_EQ(b->GetPieceCount(), 1);
    // Pieces in order along the first face, cut at B's two faces.
    const auto &pieces = a->Outline()->Areas;
    EXPECT_EQ(pieces[0].Outer.V[0].P, G(0, 0));
    EXPECT_EQ(pieces[0].Outer.V[1].P, G(4, 0));
    EXPECT_EQ(pieces[2].Outer.V[1].P, G(10, 0));
    // The upper face (third vertex to fourth) is the one cut: the pieces
    // start there at 0, 4 and 4.2 m.
    std::vector<int> cuts;
    for (const TArea &p : pieces)
        cuts.push_back(p.Outer.V[3].P.X);
    EXPECT_EQ(cuts, (std::vector<int>{0, 40000, 42000}));
    // Every edge of the wall region lies on exactly one piece face.
    for (const TArea &ar : f.WallRegion()->Areas)
        for (int i = 0; i < ar.Outer.Count(); ++i) {
            const TRegionVertex &v = ar.Outer.V[size_t(i)];
            TGridPoint w = ar.Outer.At(i + 1).P;
            // Keeps only A's edges along its upper face, at 0.3 m or 3000 units.
            if (v.Wall != a || v.P.Y != w.Y || v.P.Y != 3000)
                continue;
            // The edge's end goes in first and its start second, against the direction of the
            // region's contour.
            EXPECT_TRUE(a->FindOutlineQuad(w, v.P, 0).has_value()) << v.P.X << " -> " << w.X;
        }
}

TEST(Walls, ItemsLieOnASegmentWhenTheirMiddleSeventyPercentDoes)
{
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    TKelvoWall *w = Wall(f, 0, 0, 10, 0, 0.3, false);
    // The window takes up 1.0 to 2.0 m of the wall; the X of 5 in the point does not place it. Its
    // middle seventy percent is 1.15 to 1.85 m, so a segment from 1.1 holds it, one from 1.2
    // starts too late and one ending at 1.8 stops too early.
    w->AddWallItem(TWallItemClass::Window, {5, 0, 0.1}, 1.0, 1.0);
    struct Case {
        double s0, s1;
        bool on;
    } cases[] = {{1.1, 2.0, true}, {1.2, 2.0, false}, {0.0, 1.8, false}, {0.0, 10.0, true}};
    for (const Case &c : cases) {
        TWallSegment seg{{G(c.s0, 0), G(c.s1, 0), G(c.s1, 0.3), G(c.s0, 0.3)}, w};
        TWallItemsEnumerator e(seg);
        EXPECT_DOUBLE_EQ(e.S0(), c.s0);
        EXPECT_EQ(e.MoveNext(), c.on) << c.s0 << " - " << c.s1;
    }
    // Seen from the far side the segment lies on the wall's axis through its far corners.
    TWallSegment far{{G(2.0, 0.3), G(1.1, 0.3), G(1.1, 0), G(2.0, 0)}, w};
    TWallItemsEnumerator e(far);
    EXPECT_TRUE(e.MoveNext());
    // The far corners lie at 0.2 m, inside the 0.3 m body and on neither face, so the constructor
    // itself throws.
    TWallSegment wrong{{G(1, 0), G(2, 0), G(2, 0.2), G(1, 0.2)}, w};
    EXPECT_THROW(TWallItemsEnumerator{wrong}, kelvo::EAssertionFailed);
}

TEST(Walls, IsUnderground)
{
    // Declared before the manager, which keeps a pointer to it, so that it is destroyed after it.
    // The change to Livello further down reaches the manager through that pointer.
    TestSettings s;
    TKelvoManager m(&s);
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    TKelvoWall *w = Wall(f, 0, 0, 10, 0, 0.3, false);
    w->SetPercUnderground(99.9);
    EXPECT_FALSE(w->IsUnderground());
    w->SetPercUnderground(99.95);
    EXPECT_TRUE(w->IsUnderground());
    s.Livello = true;
    m.LivelloTerreno = 1.0;
    f.SetQuota(0.5);
    // With the percentage at zero only the levels can decide: a floor at 0.5 is below ground at
    // 1.0, while a floor exactly at ground level is not.
    w->SetPercUnderground(0);
    EXPECT_TRUE(w->IsUnderground());
    f.SetQuota(1.0);
    EXPECT_FALSE(w->IsUnderground());
}

TEST(Walls, GlaserTiTakesTheWarmestRoomOfAnExternalWallOnly)
{
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    m.BeginUpdate();
    Box(f, 0, 0, 4, 3, 0.3);
    // Divides the box into two rooms, so the bottom wall borders both of them. It is the only wall
    // here with structure 7.
    TKelvoWall *inner = Wall(f, 2, 0, 2, 3, 0.1, true, uetsPareteInterna, 7);
    TKelvoRoom *r1 = f.AddRoom(G(1, 1));
    TKelvoRoom *r2 = f.AddRoom(G(3, 1));
    r1->Ti = 18, r1->ClasseVapore = 2;
    r2->Ti = 22, r2->ClasseVapore = 4;
    m.EndUpdate();
    double ti;
    int c;
    inner->GetGlaserTi(ti, c);
    // An internal wall yields NoTi and class 1 although the rooms on both sides have temperatures.
    EXPECT_EQ(ti, NoTi);
    EXPECT_EQ(c, 1);
    TKelvoWall *bottom = f.GetWall(0);
    bottom->GetGlaserTi(ti, c);
    EXPECT_DOUBLE_EQ(ti, 22);
    EXPECT_EQ(c, 4);
    m.GetWallStructureTi(7, ti, c);  // internal walls only
    EXPECT_EQ(ti, NoTi);
    EXPECT_EQ(c, 1);
    // No wall uses structure 99. The class is then 3, not the 1 given for a structure found only
    // on internal walls.
    m.GetWallStructureTi(99, ti, c);
    EXPECT_EQ(ti, NoTi);
    EXPECT_EQ(c, 3);
}

TEST(Walls, CopyingItems)
{
    TKelvoDoor a, b;
    a.Altezza = 2.1, a.Colore = 3, a.ID_Struttura = 9, a.Angle = 0.5;
    b.Colore = 1;
    a.AssignTo(&b);
    EXPECT_DOUBLE_EQ(b.Altezza, 2.1);
    // Colore is left out of the copy: the target keeps its own 1 while the other fields are
    // overwritten.
    EXPECT_EQ(b.Colore, 1);
    EXPECT_EQ(b.ID_Struttura, 9);
    EXPECT_EQ(b.Angle, 0.5);
    TKelvoWindow w;
    // A door cannot be copied to a window, but the exception comes after the shared fields are
    // written, so the target is left partly changed.
    EXPECT_THROW(a.AssignTo(&w), kelvo::EConvertError);
    EXPECT_EQ(w.ID_Struttura, 9);  // the base fields come first
    TKelvoWindow w2;
    w.SpessoreSottofinestra = 0.2;
    w.Fc = 0.7;
    w.AssignTo(&w2);
    EXPECT_DOUBLE_EQ(w2.SpessoreSottofinestra, 0.2);
    EXPECT_DOUBLE_EQ(w2.Fc, 0.7);
}

TEST(Walls, WallDataCopiesThroughSetters)
{
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    TKelvoWall *a = Wall(f, 0, 0, 10, 0, 0.3, false);
    TKelvoWall *b = Wall(f, 0, 5, 10, 5, 0.3, false);
    a->SetStruttura(4, uetsPareteInterna);
    a->SetColore(3);
    a->SetFf1(12);
    // The fifth value is the one read back as ProfonditaFf1.
    a->SetDistanze(1, 2, 3, 4, 5);
    a->SetFacciata("Nord");
    a->SetZonaAdiacente(6, true);
    // Gives the source an item, so that the count of zero on the target shows that items are not
    // copied along with the wall's data.
    a->AddWallItem(TWallItemClass::Door, {1, 0, 0}, 1, 0.9);
    a->AssignTo(*b);
    EXPECT_EQ(b->ID_Struttura(), 4);
    EXPECT_EQ(b->Tipologia(), uetsPareteInterna);
    EXPECT_EQ(b->Colore(), 3);
    EXPECT_DOUBLE_EQ(b->Ff1(), 12);
    EXPECT_DOUBLE_EQ(b->ProfonditaFf1(), 5);
    EXPECT_EQ(b->Facciata(), "Nord");
    EXPECT_TRUE(b->ZonaAdiacenteRiscaldata());
    EXPECT_EQ(b->GetWallItemCount(), 0);
    // The source has one item, at index 0, so 1 is the first index past the end.
    EXPECT_THROW(a->GetWallItem(1), kelvo::EConvertError);
    EXPECT_THROW(a->AddWallItem(std::nullopt, {}, 0, 0), kelvo::EAssertionFailed);
}

TEST(Walls, SouthFacingFaceFollowsTheCompass)
{
    TKelvoManager m;
    TKelvoFloor &f = *m.GetFloor(m.AddFloor());
    m.BeginUpdate();
    Box(f, 0, 0, 4, 3, 0.3);
    f.AddRoom(G(1, 1));
    m.EndUpdate();
    TKelvoWall *bottom = f.GetWall(0), *top = f.GetWall(1), *left = f.GetWall(2);
    EXPECT_TRUE(bottom->HasSouthFacingFace());  // its outer face looks towards -Y, south
    EXPECT_FALSE(top->HasSouthFacingFace());
    EXPECT_FALSE(left->HasSouthFacingFace());
    // The angle is in radians. Half a turn swaps the results of the bottom and top walls, and it
    // takes effect at the next query without updating the floor.
    m.CompassAngle = 3.14159265358979323846;  // +Y points south
    EXPECT_FALSE(bottom->HasSouthFacingFace());
    EXPECT_TRUE(top->HasSouthFacingFace());
}

// The display-free rules of the layout editor window and its property pages.

#include "ShapesFixture.h"
#include "cad/CADSimpleShapes.h"
#include "layout/KelvoEditorRules.h"
#include "layout/KelvoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace kelvo::layout::test {

// ---- Coordinate limits --------------------------------------------------------

TEST(LayoutLimits, TheOriginOfALimitThatPassesTheEndIsRoundedDownToTheMillimetre)
{
    struct Case {
        double origin, size, expected;
    } cases[] = {
        // A plain truncation gives -46312.908 here: the end would lie 1 mm beyond the limit.
        {0, 100000, -46312.909},
        // The product lies just below -109: a truncation gives -0.108, a double rounding -0.110.
        {0, 53687.2, -0.109},
        {-20, LayoutRange, LayoutMinCoord},
        {10, 5, 10},                          // fits: unchanged
        {-53000, 106687.091, -53000},         // ends on the limit
        {0, LayoutMaxCoord, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " size " << c.size);
        const double origin = FitLayoutOrigin(c.origin, c.size);
        EXPECT_NEAR(origin, c.expected, 1e-9);
        EXPECT_LE(origin + c.size, LayoutMaxCoord + 1e-9);
        EXPECT_NEAR(origin * 1000, std::round(origin * 1000), 1e-6) << "whole millimetres";
    }
}

struct LayoutRangeTest : ShapesFixture {
    TCADCustomLineShape *Line(double x1, double x2)
    {
        auto *line = new TCADCustomLineShape(&doc);
        doc.AddShape(line);
        line->SetLine({x1, 0, 0}, {x2 - x1, 0, 0}, false);
        return line;
    }
};

TEST_F(LayoutRangeTest, TheRangeGrowsToTheVisibleShapesInsideTheLimits)
{
    doc.Clear();
    const TBox start{{-10, -10, -1}, {30, 30, 1}};
    doc.SetRange(start);
    UpdateLayoutRange(doc);  // no shapes
    EXPECT_TRUE(BoxEqual(doc.Range(), start));

    TCADCustomLineShape *hidden = Line(0, 500);
    hidden->SetVisible(false);
    UpdateLayoutRange(doc);
    EXPECT_TRUE(BoxEqual(doc.Range(), start)) << "only hidden shapes keep the range";

    Line(-5, 60000);
    UpdateLayoutRange(doc);
    EXPECT_DOUBLE_EQ(doc.Range().Max.X, LayoutMaxCoord);
    EXPECT_LE(doc.Range().Min.X, -10);
    EXPECT_GE(doc.Range().Min.X, LayoutMinCoord);
}

// ---- Page of a selection ----------------------------------------------------------

TEST_F(ShapesFixture, ThePageFollowsTheClassOfEverySelectedShape)
{
    std::vector<TCADWall *> walls = Box(0, 0, 6, 4);
    TCADRoom *room = Room(3, 2);
    TCADWindow *window = Opening<TCADWindow>(walls[0], 1, 1.2);
    TCADDoor *door = Opening<TCADDoor>(walls[0], 4, 0.9);
    TCADRoundWall *round = RoundWall({20, 0, 0}, 5, 0, 90);
    auto *compass = new TCADCompass(&doc, &manager);
    doc.AddShape(compass);

    struct Case {
        const char *name;
        std::vector<TCADShape *> selection;
        bool collapsed;
        TLayoutPage page;
    } cases[] = {
        {"nothing", {}, false, lpNone},
        {"wall and room", {walls[0], room}, false, lpNone},
        {"two walls", {walls[0], walls[1]}, false, lpParete},
        {"two walls, panel collapsed", {walls[0], walls[1]}, true, lpNone},
        {"room", {room}, false, lpLocale},
        {"window", {window}, false, lpFinestra},
        {"window and door", {window, door}, false, lpNone},
        {"door", {door}, false, lpPorta},
        {"round wall", {round}, false, lpPareteTonda},
        {"round and straight wall", {round, walls[2]}, false, lpNone},
        {"compass", {compass}, false, lpNone},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageForSelection(c.selection, c.collapsed), c.page) << c.name;
}

// ---- Merged properties --------------------------------------------------------------

TEST_F(ShapesFixture, DifferentValuesMergeToNullAndAWriteReachesEveryShape)
{
    TCADWall *a = Wall(0, 0, 5, 0), *b = Wall(0, 4, 5, 4);
    a->SetProp(Variant("Fh"), Variant(10.0));
    b->SetProp(Variant("Fh"), Variant(20.0));
    TPropList props;
    props.Load({a, b});
    EXPECT_TRUE(props.Get("Fh").IsNull());

    props.Set("Fh", Variant(30.0));
    EXPECT_DOUBLE_EQ(a->GetProp(Variant("Fh")).AsFloat(), 30);
    EXPECT_DOUBLE_EQ(b->GetProp(Variant("Fh")).AsFloat(), 30);
    EXPECT_DOUBLE_EQ(props.Get("Fh").AsFloat(), 30);

    props.Load({a, b});
    EXPECT_DOUBLE_EQ(props.Get("Fh").AsFloat(), 30) << "equal values stay";

    props.Set("NonEsiste", Variant(1));
    EXPECT_TRUE(props.Get("NonEsiste").IsEmpty());
}

TEST_F(ShapesFixture, APropertyOfAnotherKindOfShapeReadsUnassigned)
{
    std::vector<TCADWall *> walls = Box(0, 0, 6, 4);
    TCADDoor *door = Opening<TCADDoor>(walls[0], 2, 0.9);
    TPropList props;
    props.Load({door});
    EXPECT_TRUE(props.Get("Ff1").IsEmpty());
    props.Load({walls[0]});
    EXPECT_FALSE(props.Get("Ff1").IsEmpty());
}

TEST(PropList, ArraysMergeElementByElementInAnyOrder)
{
    // Zone ID, zone name, heated.
    const Variant zonaA = Variant::Array({Variant(4), Variant("Zona A"), Variant(true)});
    const Variant zonaB = Variant::Array({Variant(7), Variant("Zona B"), Variant(true)});
    for (bool aFirst : {true, false}) {
        TPropList props;
        props.Merge("Zona", aFirst ? zonaA : zonaB);
        props.Merge("Zona", aFirst ? zonaB : zonaA);
        props.Merge("Zona", zonaA);  // an element once Null stays Null
        const Variant z = props.Get("Zona");
        ASSERT_TRUE(z.IsArray());
        EXPECT_TRUE(z[0].IsNull());
        EXPECT_TRUE(z[1].IsNull());
        EXPECT_TRUE(z[2].AsBoolean());
    }
    EXPECT_EQ(zonaA[0].AsInteger(), 4) << "the shapes' arrays are left alone";

    TPropList same;
    same.Merge("Zona", zonaA);
    same.Merge("Zona", Variant::Array({Variant(4), Variant("Zona A"), Variant(true)}));
    EXPECT_EQ(same.Get("Zona")[0].AsInteger(), 4);
    EXPECT_EQ(same.Get("Zona")[1].AsString(), "Zona A");

    TPropList nulls;
    nulls.Merge("Fh", Variant(10.0));
    nulls.Merge("Fh", Variant::Null());
    nulls.Merge("Fh", Variant(10.0));
    EXPECT_TRUE(nulls.Get("Fh").IsNull());
}

// ---- Roof heights ----------------------------------------------------------------------

struct RoofCheckTest : ShapesFixture {
    RoofCheckTest()
    {
        floor->Descrizione = "Piano terra";
        floor->SetQuota(0);
    }
    // A second floor with its own outline manager.
    TKelvoOutlineManager *AddUpperFloor(double quota, const std::string &name)
    {
        model::TKelvoFloor *upper = manager.GetFloor(manager.AddFloor());
        upper->Descrizione = name;
        upper->SetQuota(quota);
        auto *o = new TKelvoOutlineManager(&doc, upper);
        doc.AddShape(o);
        return o;
    }
    TCADRoof *RoofOn(TKelvoOutlineManager *owner, double x, double z1, double z2)
    {
        std::swap(outline, owner);
        TCADRoof *r = Roof({{x, 0, z1}, {x + 4, 0, z1}, {x + 4, 3, z2}, {x, 3, z2}});
        std::swap(outline, owner);
        return r;
    }
};

TEST_F(RoofCheckTest, OnOneFloorRoofsFromItsLevelToTenMetresAbovePass)
{
    TCADRoof *low = RoofOn(outline, 0, 0, 10);
    ASSERT_NE(low->Model, nullptr);
    TRoofHeightCheck check = CheckRoofHeights(doc, manager);
    EXPECT_TRUE(check.OutOfRange.empty());
    EXPECT_TRUE(check.Message.empty());

    TCADRoof *high = RoofOn(outline, 10, 3, 10.01);
    ASSERT_NE(high->Model, nullptr);
    check = CheckRoofHeights(doc, manager);
    ASSERT_EQ(check.OutOfRange.size(), 1u);
    EXPECT_EQ(check.OutOfRange[0], high);
    EXPECT_NE(check.Message.find("per il piano \"Piano terra\" le altezze minima e massima ammesse sono 0.00 m e 10.00 m"),
              std::string::npos)
        << check.Message;
}

TEST_F(RoofCheckTest, RoofsOutOfRangeOnTwoFloorsGiveOneLineEachAndOnlyThemAreNamed)
{
    TKelvoOutlineManager *upper = AddUpperFloor(3, "Primo piano");
    TCADRoof *good = RoofOn(outline, 0, 2, 3);      // up to the floor above
    TCADRoof *bad0 = RoofOn(outline, 10, 2, 3.5);   // above the floor above
    TCADRoof *bad1 = RoofOn(upper, 20, 2.5, 4);      // below its own floor
    TCADRoof *good1 = RoofOn(upper, 30, 3, 13);
    for (TCADRoof *r : {good, bad0, bad1, good1})
        ASSERT_NE(r->Model, nullptr);

    const TRoofHeightCheck check = CheckRoofHeights(doc, manager);
    EXPECT_EQ(check.OutOfRange, (std::vector<TCADRoof *>{bad0, bad1}));
    EXPECT_EQ(check.Message, "Attenzione, alcune altezze delle coperture non sono valide:\n\n"
                             "per il piano \"Piano terra\" le altezze minima e massima ammesse sono 0.00 m e 3.00 m\n"
                             "per il piano \"Primo piano\" le altezze minima e massima ammesse sono 3.00 m e 13.00 m\n\n"
                             "Premere Ok per confermare ed eliminare le coperture con altezze non ammesse;\n"
                             "premere Annulla per poter modificare i dati.");
}

TEST_F(RoofCheckTest, FixedHeightsAreAtMostThreeAndMustDefineThePlane)
{
    // Three vertices on one line in plan: they cannot give the roof's plane.
    TCADRoof *roof = Roof({{0, 0, 3}, {2, 0, 3}, {4, 0, 3}, {4, 3, 5}, {0, 3, 5}});
    ASSERT_NE(roof->Model, nullptr);
    ASSERT_EQ(FixedHeightCount(*roof), 3);
    int free = -1;
    for (int i = 0; i < roof->GetVertexCount() && free < 0; ++i)
        if (!roof->IsFixed(i))
            free = i;
    ASSERT_GE(free, 0);
    EXPECT_EQ(SetRoofHeightFixed(*roof, free, true), TRoofFixResult::TooMany);
    EXPECT_FALSE(roof->IsFixed(free));
    EXPECT_EQ(RoofFixMessage(TRoofFixResult::TooMany), "Le altezze fisse non possono essere più di 3");
    for (int i = 0; i < roof->GetVertexCount(); ++i)
        EXPECT_EQ(RoofHeightEditable(*roof, i), roof->IsFixed(i)) << i;

    // Only 0, 1 and 2 fixed would lie on one line.
    for (int i = 0; i < roof->GetVertexCount(); ++i) {
        if (roof->IsFixed(i)) {
            EXPECT_EQ(SetRoofHeightFixed(*roof, i, false), TRoofFixResult::Done);
        }
    }
    EXPECT_EQ(FixedHeightCount(*roof), 0);
    EXPECT_EQ(SetRoofHeightFixed(*roof, 0, true), TRoofFixResult::Done);
    EXPECT_EQ(SetRoofHeightFixed(*roof, 2, true), TRoofFixResult::Done);
    for (int i = 0; i < roof->GetVertexCount(); ++i)
        EXPECT_FALSE(RoofHeightEditable(*roof, i)) << "with two fixed heights no height is typed";
    EXPECT_EQ(SetRoofHeightFixed(*roof, 1, true), TRoofFixResult::Rejected);
    EXPECT_FALSE(roof->IsFixed(1));
    EXPECT_EQ(RoofFixMessage(TRoofFixResult::Rejected), "L'altezza selezionata come fissa non è corretta");
    EXPECT_EQ(SetRoofHeightFixed(*roof, 3, true), TRoofFixResult::Done);
    EXPECT_TRUE(RoofHeightEditable(*roof, 3));
}

TEST_F(RoofCheckTest, AVertexMovedOffTheGridStaysWhereItWas)
{
    TCADRoof *roof = Roof({{0, 0, 3}, {4, 0, 3}, {4, 3, 3}, {0, 3, 3}});
    ASSERT_NE(roof->Model, nullptr);
    const TVector3 before = roof->GetVertex(1);
    EXPECT_FALSE(MoveRoofVertex(*roof, 1, {60000, before.Y, before.Z}));
    EXPECT_TRUE(VectorEqual(roof->GetVertex(1), before));
    EXPECT_TRUE(MoveRoofVertex(*roof, 1, {5, before.Y, before.Z}));
    EXPECT_DOUBLE_EQ(roof->GetVertex(1).X, 5);
}

// ---- Shading-angle calculator ------------------------------------------------------------

TEST(ShadingAngle, OpeningValuesGiveTheBaseAndTheFieldsGiveTheAngle)
{
    using O = std::optional<double>;
    struct Case {
        const char *name;
        O angleIn, heightIn;
        O base;     // after opening
        O angle;    // after opening
        const char *text;
    } cases[] = {
        {"angle 30, height 2", 30.0, 2.0, 3.464, 30.001, "30.00"},  // the angle of the rounded base
        {"angle 0", 0.0, 2.0, O(), O(), "---"},
        {"height without angle is kept", O(), 2.0, O(), O(), "---"},
        {"nothing", O(), O(), O(), O(), "---"},
        {"angle without height", 45.0, O(), O(), O(), "---"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TShadingAngleCalc calc;
        calc.Start(c.angleIn, c.heightIn);
        EXPECT_EQ(calc.Height(), c.heightIn);
        ASSERT_EQ(calc.Base().has_value(), c.base.has_value());
        if (c.base) {
            EXPECT_NEAR(*calc.Base(), *c.base, 1e-9);
        }
        ASSERT_EQ(calc.Angle().has_value(), c.angle.has_value());
        if (c.angle) {
            EXPECT_NEAR(*calc.Angle(), *c.angle, 1e-9);
        }
        EXPECT_EQ(calc.AngleText(), c.text);
        EXPECT_EQ(calc.CanAccept(), c.angle.has_value());
    }

    TShadingAngleCalc calc;
    calc.Start(0.0, 2.0);
    EXPECT_FALSE(calc.CanAccept());
    calc.SetBase(2.0);
    EXPECT_EQ(calc.AngleText(), "45.00") << "a base entered after opening with angle 0";
    calc.SetHeight(3.0);
    calc.SetBase(3.0);
    EXPECT_EQ(calc.AngleText(), "45.00");
    calc.SetHeight(0.0);
    calc.SetBase(5.0);
    EXPECT_EQ(calc.AngleText(), "0.00");
    EXPECT_TRUE(calc.CanAccept());
    calc.SetHeight(std::nullopt);
    EXPECT_FALSE(calc.CanAccept());
}

// ---- Opening and thermal-bridge pages --------------------------------------------------------

TEST(OpeningPages, ScreenTypesSetTheirPanelAndCollocation)
{
    struct Case {
        Variant type;
        int s;
        bool details, curtain;
        std::optional<int> collocation;
    } cases[] = {
        {Variant(), 1, false, true, 0},        {Variant::Null(), 1, false, true, 0},
        {Variant(0), 1, false, true, 0},       {Variant(-2), 1, false, true, 0},
        {Variant(2), 2, true, true, 1},        {Variant(3), 3, true, false, 1},
        {Variant(6), 6, true, false, 0},       {Variant(7), 7, true, false, 1},
        {Variant(9), 9, true, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.s);
        const int s = ScreenTypeOf(c.type);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(ScreenPanelFor(s).DetailsVisible, c.details);
        if (c.details) {
            EXPECT_EQ(ScreenPanelFor(s).CurtainSheet, c.curtain);
        }
        EXPECT_EQ(CollocationForScreen(s), c.collocation);
    }
}

TEST(OpeningPages, HeightAndAreaOfWindowsAndDoors)
{
    EXPECT_EQ(WindowHeight(Variant(1.8), Variant(0.0)).AsString(), "---");
    EXPECT_DOUBLE_EQ(WindowHeight(Variant(1.8), Variant(1.2)).AsFloat(), 1.5);
    EXPECT_TRUE(WindowHeight(Variant::Null(), Variant(1.2)).IsNull());
    EXPECT_DOUBLE_EQ(DoorArea(Variant(0.9), Variant(2.1)).AsFloat(), 1.89);
    EXPECT_DOUBLE_EQ(DoorArea(Variant(0.8333), Variant(2.1)).AsFloat(), 1.75);
    EXPECT_TRUE(DoorArea(Variant::Null(), Variant(2.1)).IsNull());
    EXPECT_TRUE(DoorArea(Variant(0.9), Variant()).IsNull());
}

TEST(BridgePage, TheCorrectionGroupAndItsVerdict)
{
    for (int type : {2, 4, 5, 6, 8})
        EXPECT_TRUE(BridgeCorrectionApplies(Variant(type), false)) << type;
    for (int type : {0, 1, 3, 7, 9})
        EXPECT_FALSE(BridgeCorrectionApplies(Variant(type), false)) << type;
    EXPECT_FALSE(BridgeCorrectionApplies(Variant(4), true)) << "not under the 2015 rules";
    EXPECT_FALSE(BridgeCorrectionApplies(Variant::Null(), false)) << "a missing type";

    struct Case {
        Variant psi, u, lf;
        TBridgeVerdict verdict;
        std::optional<double> uf;
        bool canClear;
    } cases[] = {
        {Variant(0.10), Variant(0.30), Variant(0.30), TBridgeVerdict::Corrected, 0.10 / 0.30, true},  // 0.10 < 0.1035
        {Variant(0.11), Variant(0.30), Variant(0.30), TBridgeVerdict::NotCorrected, 0.11 / 0.30, true},
        {Variant(0.10), Variant::Null(), Variant(0.30), TBridgeVerdict::NotEvaluable, 0.10 / 0.30, true},
        {Variant(0.10), Variant(0.30), Variant::Null(), TBridgeVerdict::NotEvaluable, std::nullopt, false},
        {Variant(0.10), Variant(0.30), Variant(0.0), TBridgeVerdict::NotCorrected, std::nullopt, true},
        {Variant::Null(), Variant(0.30), Variant(0.30), TBridgeVerdict::NotEvaluable, std::nullopt, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.psi.AsFloat());
        const TBridgeEvaluation e = EvaluateBridgeCorrection(c.psi, c.u, c.lf);
        EXPECT_EQ(e.Verdict, c.verdict);
        EXPECT_EQ(e.CanClear, c.canClear);
        ASSERT_EQ(e.Uf.IsNull(), !c.uf.has_value());
        if (c.uf) {
            EXPECT_NEAR(e.Uf.AsFloat(), *c.uf, 1e-12);
        }
    }
    EXPECT_EQ(BridgeVerdictText(TBridgeVerdict::Corrected), "Corretto");
    EXPECT_EQ(BridgeVerdictText(TBridgeVerdict::NotCorrected), "Non corretto");
    EXPECT_EQ(BridgeVerdictText(TBridgeVerdict::NotEvaluable), "Non valutabile");
}

TEST(PageFields, AFieldPathWithAFullStopOpensItsCalculator)
{
    struct Case {
        const char *path;
        TShadingCalculator calc;
        const char *control;
    } cases[] = {
        {"Fo.ceAltezza", TShadingCalculator::Fo, "ceAltezza"},
        {"Ff.ceBase", TShadingCalculator::Ff, "ceBase"},
        {"Ff1.ceAltezza", TShadingCalculator::Ff, "ceAltezza"},
        {"edFh", TShadingCalculator::None, "edFh"},
    };
    for (const Case &c : cases) {
        const TFocusTarget t = ParseFocusPath(c.path);
        EXPECT_EQ(t.Calculator, c.calc) << c.path;
        EXPECT_EQ(t.Control, c.control) << c.path;
    }
}

TEST(MessageReferences, AReferenceGivesTheObjectItsFieldAndItsIndex)
{
    struct Case {
        const char *text;
        bool valid;
        intptr_t object;
        const char *field;
        int index;
    } cases[] = {
        {"140234711", true, 140234711, "", 0},
        {"-3|cbTipoZona", true, -3, "cbTipoZona", 0},
        {"7|Terreno|3", true, 7, "Terreno", 3},
        {"7|Solai|x", true, 7, "Solai", 0},  // an index that is no number
        {"7|Fo.ceAltezza|2|9", true, 7, "Fo.ceAltezza", 0},
        {"", false, 0, "", 0},
        {"edTi", false, 0, "", 0},
        {"12a|edTi", false, 0, "", 0},
        {"|edTi", false, 0, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<TLayoutObjectRef> r = ParseLayoutObjectRef(c.text);
        ASSERT_EQ(r.has_value(), c.valid);
        if (!r)
            continue;
        EXPECT_EQ(r->Object, c.object);
        EXPECT_EQ(r->FieldPath, c.field);
        EXPECT_EQ(r->Index, c.index);
    }
    // An object's identity survives the text: the largest address too.
    const intptr_t far = std::numeric_limits<intptr_t>::max();
    EXPECT_EQ(ParseLayoutObjectRef(std::to_string(far) + "|edLunghezza")->Object, far);
    int probe = 0;
    EXPECT_EQ(ParseLayoutObjectRef(std::to_string(LayoutObjectIdentity(&probe)))->Object, LayoutObjectIdentity(&probe));
}

TEST(WallPage, TheGroupsFollowTheWallKindAndTheProject)
{
    using V = TWallPageVisibility;
    struct Case {
        const char *name;
        TWallPageInputs in;
        bool shading, ground, depth, adjacent, colour, distances, facade;
    } cases[] = {
        {"external wall", {0, false, false, false, false, false, 0}, true, true, false, false, true, false, false},
        {"external wall, ground level used", {0, true, true, false, false, true, 1}, true, false, true, false, true, true, true},
        {"external wall, check type 2", {0, false, false, false, false, false, 2}, true, true, false, false, true, false, false},
        {"internal wall inside", {1, false, false, false, false, false, 1}, false, false, false, false, false, false, false},
        {"internal wall on the edge", {1, false, false, true, false, false, 0}, false, false, false, true, false, false, false},
        {"internal wall towards a type-3 zone", {1, false, false, false, true, false, 0}, false, false, false, false, true, false, false},
        {"walls of both kinds", {-1, false, true, true, true, false, 3}, false, false, true, false, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const V v = WallPageVisibility(c.in);
        EXPECT_EQ(v.FattoriRiduzione, c.shading);
        EXPECT_EQ(v.Terreno, c.ground);
        EXPECT_EQ(v.Profondita, c.depth);
        EXPECT_EQ(v.EdificioAdiacente, c.adjacent);
        EXPECT_EQ(v.Colore, c.colour);
        EXPECT_EQ(v.DistanzaAggetti, c.distances);
        EXPECT_EQ(v.Facciata, c.facade);
    }
    const TStructureQuery zones = AdjacentZoneQuery();
    EXPECT_EQ(zones.Params, (std::vector<int>{2, 3}));
    EXPECT_NE(zones.Sql.find("([Zone].ParentID IS NULL)"), std::string::npos);
}

TEST(RoofPage, TheGridTipNamesTheTopFloorsAllowance)
{
    const std::string tip = RoofGridTipText();
    EXPECT_EQ(tip.rfind("La griglia contiene tutti i vertici della copertura", 0), 0u);
    EXPECT_NE(tip.find("10 m"), std::string::npos);
    EXPECT_EQ(tip.find('%'), std::string::npos);
}

} // namespace kelvo::layout::test

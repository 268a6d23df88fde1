// The rules of the room page and of its slab, ground and summer dialogs,
// on small layouts built in the model.

#include "layout/LayoutFixtures.h"

#include "layout/KelvoManager.h"
#include "layout/KelvoRoomRules.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo;
using namespace kelvo::layout;
using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

// Two floors, each with one 4 x 3 m room; floor 0 at `quota0`.
struct TwoFloors {
    TestSettings settings;
    TKelvoManager m{&settings};
    TKelvoFloor *f0, *f1;
    TKelvoRoom *low, *high;

    explicit TwoFloors(double quota0 = 0, bool linked = false)
    {
        m.BeginUpdate();
        f0 = m.GetFloor(m.AddFloor());
        f1 = m.GetFloor(m.AddFloor());
        f0->SetQuota(quota0);
        f1->SetQuota(quota0 + 3);
        Box(*f0, 0, 0, 4, 3, 0.3);
        Box(*f1, 0, 0, 4, 3, 0.3);
        low = f0->AddRoom(G(1, 1));
        high = f1->AddRoom(G(1, 1));
        m.EndUpdate();
        if (linked)
            high->SetRoomBelow(low);
    }
    TSolaio *Slab(const TKelvoRoom *below, const TKelvoRoom *above) const
    {
        for (int i = 0; i < m.GetSolaioCount(); ++i)
            if (m.GetSolaio(i).Locale1 == below && m.GetSolaio(i).Locale2 == above)
                return &m.GetSolaio(i);
        return nullptr;
    }
};

} // namespace

TEST(RoomPage, AFieldPathSplitsAtItsFirstFullStop)
{
    const struct {
        const char *path, *prefix, *rest;
    } cases[] = {
        {"Estivo.edNumeroPersone", "Estivo", "edNumeroPersone"},
        {"ceFA", "ceFA", ""},
        {"Solai.b.extra", "Solai", "b.extra"},
        {"Terreno.", "Terreno", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const TFieldPath p = SplitFieldPath(c.path);
        EXPECT_EQ(p.Prefix, c.prefix) << c.path;
        EXPECT_EQ(p.Rest, c.rest) << c.path;
    }
}

TEST(RoomPage, ChoosingAZoneRenamesOnlyTheRoomsWhoseNameIsTakenInThatZone)
{
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    Box(*f, 0, 0, 4, 3, 0.3);
    Box(*f, 10, 0, 14, 3, 0.3);
    Box(*f, 20, 0, 24, 3, 0.3);
    TKelvoRoom *a = f->AddRoom(G(1, 1));
    TKelvoRoom *b = f->AddRoom(G(11, 1));
    TKelvoRoom *other = f->AddRoom(G(21, 1));
    m.EndUpdate();
    a->SetZone(1, "Zona A", false, true, true);
    b->SetZone(2, "Zona B", false, true, true);
    other->SetZone(4, "Zona D", false, true, true);
    a->SetNome("Cucina");
    b->SetNome("Cucina");
    other->SetNome("Cucina");
    ASSERT_EQ(a->Nome(), "Cucina");
    ASSERT_EQ(b->Nome(), "Cucina");

    // One zone for the two rooms: the first one processed gives way.
    a->SetZone(3, "Zona C", false, true, true);
    b->SetZone(3, "Zona C", false, true, true);
    MakeRoomNamesUniqueInZone({a, b});
    EXPECT_EQ(a->Nome(), "Cucina 1");
    EXPECT_EQ(b->Nome(), "Cucina");
    EXPECT_EQ(other->Nome(), "Cucina");  // another zone keeps its own

    // Typed names stay unique within the zone too, and a room of another zone may share them.
    b->SetNome("Cucina 1");
    EXPECT_EQ(b->Nome(), "Cucina 1 1");
    other->SetNome("Cucina 1");
    EXPECT_EQ(other->Nome(), "Cucina 1");

    // A long name keeps its first 46 characters before the number.
    const std::string longName(50, 'x');
    a->SetNome(longName);
    b->SetNome(longName);
    EXPECT_EQ(b->Nome(), std::string(46, 'x') + " 1");
}

TEST(RoomPage, TheCenedTypeIsKeptWhenAllowedElseTheOnlyTypeOrNone)
{
    const struct {
        int current;
        std::vector<int> allowed;
        int expected;
    } cases[] = {
        {5, {5, 7}, 5}, {3, {7}, 7}, {3, {7, 8}, 0}, {3, {}, 0}, {0, {}, 0}, {7, {7}, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CenedRoomType(c.current, c.allowed), c.expected) << c.current;

    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    TKelvoRoom *r1 = f->AddRoom(G(1, 1));
    TKelvoRoom *r2 = f->AddRoom(G(11, 1));
    m.EndUpdate();
    r1->DestinazioneUso = 7;
    r2->DestinazioneUso = 3;
    EXPECT_FALSE(UpdateCenedRoomTypes({r1}, {7}));
    EXPECT_TRUE(UpdateCenedRoomTypes({r1, r2}, {7}));
    EXPECT_EQ(r2->DestinazioneUso, 7);
    EXPECT_TRUE(UpdateCenedRoomTypes({r1, r2}, {8, 9}));
    EXPECT_EQ(r1->DestinazioneUso, 0);
    EXPECT_EQ(r2->DestinazioneUso, 0);
}

TEST(RoomPage, TheGroupsFollowTheZoneOfTheRooms)
{
    const Variant inUnit = MakeZonaProperty(4, "Zona giorno", true, true, 1);
    const Variant outside = MakeZonaProperty(5, "Cantina", false, false, 3);
    // Two rooms in different zones of units: ID and name are mixed, the unit flag is not.
    const Variant mixed = Variant::Array({Variant::Null(), Variant::Null(), Variant(true), Variant(true), Variant(false)});
    const Variant mixedUnit = Variant::Array({Variant::Null(), Variant::Null(), Variant::Null(), Variant(true), Variant(false)});
    ASSERT_TRUE(outside[4].AsBoolean());
    const struct {
        const char *what;
        Variant zona;
        bool lombardia, summer, lighting;
        TRoomPageVisibility v;
    } cases[] = {
        {"zone of a unit", inUnit, false, true, true, {true, true, false, true, true, true}},
        {"Lombardia", inUnit, true, false, false, {true, true, true, false, false, false}},
        {"zone without unit", outside, true, true, true, {false, false, false, true, false, false}},
        {"no zone", Variant::Null(), true, true, true, {false, false, false, true, false, false}},
        {"mixed zones of units", mixed, false, false, true, {true, true, false, false, false, true}},
        {"units and not", mixedUnit, true, true, true, {false, false, false, true, false, false}},
    };
    for (const auto &c : cases) {
        const TRoomPageVisibility v = RoomPageVisibility(c.zona, c.lombardia, c.summer, c.lighting);
        EXPECT_EQ(v.Temperatura, c.v.Temperatura) << c.what;
        EXPECT_EQ(v.Ricambi, c.v.Ricambi) << c.what;
        EXPECT_EQ(v.CENED, c.v.CENED) << c.what;
        EXPECT_EQ(v.EstivoVisible, c.v.EstivoVisible) << c.what;
        EXPECT_EQ(v.EstivoEnabled, c.v.EstivoEnabled) << c.what;
        EXPECT_EQ(v.Illuminazione, c.v.Illuminazione) << c.what;
    }
}

TEST(RoomPage, TheGroundButtonNeedsASlabOnTheGroundOrTheOutside)
{
    TwoFloors t;
    std::map<int, int> structures{{10, uetsPavimentoEsterno}, {11, uetsPavimentoInterno}};
    const TStructureTypology typology = [&](int id) -> std::optional<int> {
        auto it = structures.find(id);
        return it == structures.end() ? std::nullopt : std::optional<int>(it->second);
    };
    TSolaio *ground = t.Slab(nullptr, t.low);
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(RoomHasGroundSlab(t.m, *t.low, typology));  // no structure yet: missing
    SetSolaioStruttura(*ground, 10, uetsPavimentoEsterno, 0.3);
    EXPECT_TRUE(RoomHasGroundSlab(t.m, *t.low, typology));
    SetSolaioStruttura(*ground, 11, uetsPavimentoInterno, 0.3);
    EXPECT_FALSE(RoomHasGroundSlab(t.m, *t.low, typology));
    SetSolaioStruttura(*ground, 99, uetsPavimentoEsterno, 0.3);  // no longer in the project
    EXPECT_TRUE(RoomHasGroundSlab(t.m, *t.low, typology));

    // The room upstairs stands on the room below: no ground.
    ASSERT_NE(t.Slab(t.low, t.high), nullptr);
    EXPECT_FALSE(RoomHasGroundSlab(t.m, *t.high, typology));
}

TEST(RoomSlabs, TheAdjacentRoomTextFollowsTypologyAndGroundLevel)
{
    TwoFloors t(0.2);
    t.settings.Livello = true;
    t.m.LivelloTerreno = 0;
    std::vector<TSlabRow> below = LoadSlabRows(t.m, *t.low, TSlabSide::Below);
    ASSERT_EQ(below.size(), 1u);
    TSlabRow &r = below[0];
    EXPECT_EQ(r.Other, nullptr);
    EXPECT_TRUE(SlabOffersFloors(r, TSlabSide::Below));

    const struct {
        int tipologia;
        double spessore;
        bool livello;
        const char *text;
        bool colour, zone;
    } cases[] = {
        {uetsPavimentoEsterno, 0.3, true, "<Terreno>", true, false},   // 0.3 + 0 reaches 0.2
        {uetsPavimentoEsterno, 0.2, true, "<Terreno>", true, false},   // just reaches it
        {uetsPavimentoEsterno, 0.1, true, "<Esterno>", true, false},
        {uetsPavimentoEsterno, 0.3, false, "<Esterno>", true, false},
        {uetsPavimentoInterno, 0.3, true, "<Edificio adiacente>", false, true},
        {uetsSolaio, 0.3, true, "<Edificio adiacente>", false, true},
        {uetsSoffittoEsterno, 0.3, true, "<Edificio adiacente>", true, false},
    };
    for (const auto &c : cases) {
        t.settings.Livello = c.livello;
        SetSlabRowStructure(r, Variant(10), c.tipologia, c.spessore);
        EXPECT_EQ(SlabAdjacentText(r, TSlabSide::Below, *t.low, t.m), c.text) << c.tipologia << " " << c.spessore;
        EXPECT_EQ(SlabColourEditable(r), c.colour) << c.tipologia;
        EXPECT_EQ(SlabZoneEditable(r), c.zone) << c.tipologia;
    }

    // Over the room the ground level plays no part.
    TwoFloors single(0.2);
    single.settings.Livello = true;
    std::vector<TSlabRow> above = LoadSlabRows(single.m, *single.high, TSlabSide::Above);
    ASSERT_EQ(above.size(), 1u);
    SetSlabRowStructure(above[0], Variant(10), uetsPavimentoEsterno, 5.0);
    EXPECT_EQ(SlabAdjacentText(above[0], TSlabSide::Above, *single.high, single.m), "<Esterno>");
    EXPECT_FALSE(SlabOffersFloors(above[0], TSlabSide::Above));
}

TEST(RoomSlabs, RowsShowTheRecordsOfEachSideAndApplyWritesThemBack)
{
    TwoFloors t;
    TSolaio *between = t.Slab(t.low, t.high);
    TSolaio *roof = t.Slab(t.high, nullptr);
    ASSERT_NE(between, nullptr);
    ASSERT_NE(roof, nullptr);
    t.high->SetNome("Camera");
    t.low->SetNome("Soggiorno");
    SetSolaioStruttura(*roof, 20, uetsSolaio, 0.25);
    SetSolaioZonaAdiacente(*roof, 8, true);

    // A room on the other side: its name, no zone to choose.
    std::vector<TSlabRow> below = LoadSlabRows(t.m, *t.high, TSlabSide::Below);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(below[0].Slab, between);
    EXPECT_EQ(below[0].Other, t.low);
    EXPECT_EQ(SlabAdjacentText(below[0], TSlabSide::Below, *t.high, t.m), "Soggiorno");
    EXPECT_FALSE(SlabZoneEditable(below[0]));
    EXPECT_FALSE(SlabOffersFloors(below[0], TSlabSide::Below));
    EXPECT_TRUE(below[0].Tipologia.IsNull());  // typology 0 shows empty
    EXPECT_TRUE(below[0].Spessore.IsNull());
    EXPECT_TRUE(below[0].ZonaAdiacente.IsNull());
    EXPECT_NEAR(below[0].Area, 12.0, 1e-6);

    std::vector<TSlabRow> above = LoadSlabRows(t.m, *t.high, TSlabSide::Above);
    ASSERT_EQ(above.size(), 1u);
    EXPECT_EQ(above[0].Slab, roof);
    EXPECT_EQ(above[0].ZonaAdiacente.AsInteger(), 8);
    EXPECT_TRUE(above[0].ZonaAdiacenteRiscaldata.AsBoolean());
    EXPECT_EQ(above[0].Spessore.AsFloat(), 0.25);

    // Nothing is written until the rows are applied.
    SetSlabRowStructure(above[0], Variant(21), uetsSoffittoEsterno, 0.4);
    above[0].Colore = Variant(3);
    SetSlabRowZone(above[0], Variant(9), false);
    SetSlabRowStructure(below[0], Variant(30), std::nullopt, 0);  // missing structure
    EXPECT_EQ(roof->ID_Struttura, 20);
    EXPECT_EQ(roof->IDZonaAdiacente, 8);

    ApplySlabRows(above);
    ApplySlabRows(below);
    EXPECT_EQ(roof->ID_Struttura, 21);
    EXPECT_EQ(roof->Tipologia, uetsSoffittoEsterno);
    EXPECT_DOUBLE_EQ(roof->Spessore, 0.4);
    EXPECT_EQ(roof->Colore, 3);
    // An external ceiling takes no adjacent zone: the old one stays.
    EXPECT_EQ(roof->IDZonaAdiacente, 8);
    EXPECT_TRUE(roof->ZonaAdiacenteRiscaldata);
    EXPECT_EQ(between->ID_Struttura, 30);
    EXPECT_EQ(between->Tipologia, 0);
    EXPECT_DOUBLE_EQ(between->Spessore, 0);

    // An internal slab to another building takes the zone chosen.
    SetSlabRowStructure(above[0], Variant(20), uetsSolaio, 0.25);
    SetSlabRowZone(above[0], Variant(9), false);
    ApplySlabRows(above);
    EXPECT_EQ(roof->IDZonaAdiacente, 9);
    EXPECT_FALSE(roof->ZonaAdiacenteRiscaldata);
}

TEST(RoomGround, TheGroundTypeChoosesThePageAndThePerimeterNeedsTheAnalyticMethod)
{
    const struct {
        int tipo, isolamento;
        bool analytic;
        TGroundLayout l;
    } cases[] = {
        {0, 0, true, {-1, true, false, false}},
        {1, 0, true, {0, true, true, false}},
        {1, 2, true, {0, true, true, true}},
        {2, 0, true, {1, true, true, false}},
        {3, 1, true, {2, true, true, true}},
        {1, 1, false, {0, false, false, true}},
        {0, 0, false, {-1, false, false, false}},
    };
    for (const auto &c : cases) {
        const TGroundLayout l = GroundDialogLayout(c.tipo, c.isolamento, c.analytic);
        EXPECT_EQ(l.Page, c.l.Page) << c.tipo << c.analytic;
        EXPECT_EQ(l.PageControl, c.l.PageControl) << c.tipo << c.analytic;
        EXPECT_EQ(l.Perimetro, c.l.Perimetro) << c.tipo << c.analytic;
        EXPECT_EQ(l.Isolamento, c.l.Isolamento) << c.isolamento;
    }
}

TEST(RoomGround, TheRecordGoesIntoTheRoomAndBackFieldByField)
{
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoRoom *r = m.GetFloor(m.AddFloor())->AddRoom(G(1, 1));
    m.EndUpdate();
    TGroundData d;
    d.TipoTerreno = 2;
    d.TipoIsolamento = 1;
    d.PerimetroPavimento = 14.5;
    d.SpessorePareti = 0.35;
    d.D = 1.2;
    d.dis = 0.06;
    d.Lambdais = 0.035;
    d.Uw = 1.1;
    d.Epsilon = 0.003;
    d.Ug = 0.8;
    SetGroundData(*r, d);
    EXPECT_EQ(r->TipoTerreno, 2);
    EXPECT_DOUBLE_EQ(r->Lambdais, 0.035);
    EXPECT_DOUBLE_EQ(r->Epsilon, 0.003);
    EXPECT_TRUE(GetGroundData(*r) == d);
}

// The floor list of the floors dialog written into the model: level order,
// the checks, roofs following and squeezed, spaces continued through a new
// floor, slab structures, small roofs.

#include "LayoutFixtures.h"
#include "layout/KelvoFloorsEdit.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace {

// Heights are absolute levels, one per corner in the order of Points, so h needs four values: the
// first two belong to the y0 side, the last two to the y1 side.
TKelvoRoofPoints SquareRoof(double x0, double y0, double x1, double y1, std::vector<double> h)
{
    TKelvoRoofPoints s;
    s.Points = {G(x0, y0), G(x1, y0), G(x1, y1), G(x0, y1)};
    s.Heights = std::move(h);
    s.Fixed = {0, 1, 2};
    return s;
}

// With no roof the result is -1, below every level used here, so a missing roof fails the
// comparison instead of passing for a low one.
double Peak(const TKelvoFloor &f)
{
    return f.GetRoofCount() ? f.GetMaxRoofHeight() : -1;
}

// A null floor pointer marks a row with no floor in the model yet; ApplyToModel creates the floor
// and stores its pointer in the row.
TFloorRow NewRow(const std::string &name, double quota) { return {nullptr, name, quota, 0, 0, 0}; }

// Floors at the given levels, each with a 4 × 3 box room, the rooms linked as one space.
struct LinkedFloors : ::testing::Test {
    TKelvoManager m;
    std::vector<TKelvoRoom *> rooms;
    // rooms[i] is the room of the i-th floor as built. The index does not follow later changes, so
    // after a reorder or a deletion it no longer matches GetFloor(i). Rooms are appended, so call
    // this once per test.
    void Build(std::vector<double> levels, bool link = true)
    {
        m.BeginUpdate();
        for (size_t i = 0; i < levels.size(); ++i) {
            TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->Descrizione = "Piano " + std::to_string(i);
            f->SetQuota(levels[i]);
            Box(*f, 0, 0, 4, 3, 0.3);
            rooms.push_back(f->AddRoom(G(1, 1)));
        }
        m.EndUpdate();
        // Starts at 1 because the lowest room has nothing below it. Setting the lower side is
        // enough: the tests also read the link back through RoomAbove.
        if (link)
            for (size_t i = 1; i < rooms.size(); ++i)
                rooms[i]->SetRoomBelow(rooms[i - 1]);
    }
};

TEST(FloorRows, LevelsEnteredOutOfOrderGiveFloorsInLevelOrder)
{
    TKelvoManager m;
    TFloorRowList rows;
    rows.LivelloTerreno = 0.4;
    // Sorting after every insertion takes the list through 6, then 0 6, then 0 3 6, as rows typed
    // one at a time would.
    for (auto [name, q] : {std::pair{"Secondo", 6.0}, {"Terra", 0.0}, {"Primo", 3.0}}) {
        rows.Rows.push_back(NewRow(name, q));
        rows.Sort();
    }
    ASSERT_EQ(rows.Rows.size(), 3u);
    EXPECT_EQ(rows.Rows[0].Quota, 0);
    EXPECT_EQ(rows.Rows[1].Quota, 3);
    EXPECT_EQ(rows.Rows[2].Quota, 6);
    rows.ApplyToModel(m);
    ASSERT_EQ(m.GetFloorCount(), 3);
    const char *names[] = {"Terra", "Primo", "Secondo"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m.GetFloor(i)->Descrizione, names[i]);
        EXPECT_EQ(m.GetFloor(i)->Index(), i);
        EXPECT_EQ(m.GetFloor(i)->Quota(), 3.0 * i);
        EXPECT_EQ(rows.Rows[size_t(i)].Floor, m.GetFloor(i));
    }
    EXPECT_DOUBLE_EQ(m.LivelloTerreno, 0.4);
}

TEST(FloorRows, SortFollowsTheEditedRow)
{
    TFloorRowList rows;
    rows.Rows = {NewRow("A", 0), NewRow("B", 3), NewRow("C", 6)};
    rows.Rows[0].Quota = 4;
    // Sort takes the index of a row and returns where that row ended up: level 4 falls between 3
    // and 6, so row 0 moves to 1.
    EXPECT_EQ(rows.Sort(0), 1);
    EXPECT_EQ(rows.Rows[0].Piano, "B");
    EXPECT_EQ(rows.Rows[1].Piano, "A");
    EXPECT_EQ(rows.Rows[2].Piano, "C");
}

TEST_F(LinkedFloors, AFaultyListFailsWithItsMessageAndLeavesTheModelAlone)
{
    Build({0, 3});
    struct Case {
        const char *what;
        std::vector<TFloorRow> rows;
        const char *message;
    };
    TKelvoFloor *f0 = m.GetFloor(0), *f1 = m.GetFloor(1);
    // Each list breaks one rule only, so the expected message is not in doubt. The last case shows
    // that a row without a floor is checked against existing floors as well.
    const Case cases[] = {
        {"no row", {}, "Non è stato definito alcun piano"},
        {"blank name", {{f0, "Terra", 0}, {f1, "   ", 3}}, "Specificare il nome di ogni piano"},
        {"names differing in case", {{f0, "Primo", 0}, {f1, "PRIMO", 3}},
         "Non è possibile avere due o più piani con lo stesso nome"},
        {"two at 3.000", {{f0, "Terra", 3}, {f1, "Primo", 3}}, "Non è possibile inserire due piani alla stessa quota"},
        {"a new floor at the level of another", {{f0, "Terra", 0}, {nullptr, "Nuovo", 0}, {f1, "Primo", 3}},
         "Non è possibile inserire due piani alla stessa quota"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TFloorRowList list;
        list.Rows = c.rows;
        // A value unlike the model's 0 shows whether anything was written before the checks had
        // passed.
        list.LivelloTerreno = 7;
        try {
            list.ApplyToModel(m);
            ADD_FAILURE() << "no failure";
        } catch (const kelvo::EWarning &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // All cases share one model, so a change left by one of them would also spoil those that
        // follow.
        ASSERT_EQ(m.GetFloorCount(), 2);
        EXPECT_EQ(m.GetFloor(0), f0);
        EXPECT_EQ(m.GetFloor(0)->Descrizione, "Piano 0");
        EXPECT_EQ(m.GetFloor(1)->Quota(), 3);
        EXPECT_EQ(m.LivelloTerreno, 0);
        EXPECT_EQ(rooms[1]->RoomBelow(), rooms[0]);
    }
}

TEST_F(LinkedFloors, RoofsFollowTheirFloorAndAreSqueezedUnderTheNext)
{
    Build({0, 3, 5}, false);
    TKelvoFloor *f1 = m.GetFloor(1), *f2 = m.GetFloor(2);
    m.BeginUpdate();
    f1->AddRoof(SquareRoof(10, 10, 14, 14, {3, 3, 6, 6}), 1, 0.2);
    m.EndUpdate();
    ASSERT_NEAR(Peak(*f1), 6, 1e-9);

    TFloorRowList rows = TFloorRowList::FromModel(m);
    // The roof spans 3 to 6 on a floor at 3. Raising the floor to 4 would carry it to 4 to 7, but
    // the next floor is at 5, so its height of 3 shrinks to 1 and it spans 4 to 5. The initial
    // peak of 6 is already above that next floor: applying the rows does the squeezing, not
    // AddRoof.
    rows.Rows[1].Quota = 4;
    rows.ApplyToModel(m);
    EXPECT_EQ(f1->Quota(), 4);
    EXPECT_NEAR(Peak(*f1), 5, 1e-9) << "3 m of roof squeezed into the 1 m left under the next floor";
    double lowest = 1e9;
    for (double z : f1->GetRoof(0)->Nodes().Heights)
        lowest = std::min(lowest, z);
    EXPECT_NEAR(lowest, 4, 1e-9) << "the eaves follow the floor";

    // The top floor keeps 10 m for its roofs.
    m.BeginUpdate();
    f2->AddRoof(SquareRoof(10, 10, 14, 14, {6, 6, 20, 20}), 1, 0.2);
    m.EndUpdate();
    rows = TFloorRowList::FromModel(m);
    // The top floor goes from 5 to 6, which would carry the peak from 20 to 21; the limit is 6 +
    // 10 = 16. The floor below now has 2 of room for a roof only 1 high, so its peak stays at 5.
    rows.Rows[2].Quota = 6;
    rows.ApplyToModel(m);
    EXPECT_NEAR(Peak(*f2), 16, 1e-9);
    EXPECT_NEAR(Peak(*f1), 5, 1e-9) << "a roof that fits is only moved";
}

TEST_F(LinkedFloors, ANewFloorBetweenTwoContinuesTheirSpaces)
{
    Build({0, 3});
    TFloorRowList rows = TFloorRowList::FromModel(m);
    rows.Rows.push_back(NewRow("Ammezzato", 1.5));
    // The row was appended last; sorting puts 1.5 between 0 and 3, which makes the new floor index
    // 1.
    rows.Sort();
    rows.ApplyToModel(m);
    ASSERT_EQ(m.GetFloorCount(), 3);
    TKelvoFloor *mid = m.GetFloor(1);
    EXPECT_EQ(mid->Descrizione, "Ammezzato");
    EXPECT_EQ(mid->Quota(), 1.5);
    EXPECT_EQ(m.GetFloor(2)->Quota(), 3);
    ASSERT_EQ(mid->GetRoomCount(), 1);
    EXPECT_EQ(mid->GetWallCount(), 4);
    TKelvoRoom *copy = mid->GetRoom(0);
    // The copy takes its place in the chain: the direct link between the two old rooms is replaced
    // by two links, each checked from both ends.
    EXPECT_EQ(copy->RoomBelow(), rooms[0]);
    EXPECT_EQ(copy->RoomAbove(), rooms[1]);
    EXPECT_EQ(rooms[0]->RoomAbove(), copy);
    EXPECT_EQ(rooms[1]->RoomBelow(), copy);
}

TEST_F(LinkedFloors, ANewTopFloorHasNothingToContinue)
{
    Build({0, 3});
    TFloorRowList rows = TFloorRowList::FromModel(m);
    rows.Rows.push_back(NewRow("Sottotetto", 6));
    // No sort is needed, as 6 already follows 3. The room below has no link upwards, so there is
    // no space passing through the new level to copy.
    rows.ApplyToModel(m);
    ASSERT_EQ(m.GetFloorCount(), 3);
    EXPECT_EQ(m.GetFloor(2)->GetRoomCount(), 0);
    EXPECT_EQ(rooms[1]->RoomAbove(), nullptr);
}

TEST_F(LinkedFloors, ADeletedRowDeletesItsFloorAndJoinsTheSpaces)
{
    Build({0, 3, 6});
    TKelvoFloor *top = m.GetFloor(2);
    TFloorRowList rows = TFloorRowList::FromModel(m);
    // Rows are tied to floors by pointer, so a floor whose row is gone is deleted. rooms[1] goes
    // with it and must not be used from here on.
    rows.Rows.erase(rows.Rows.begin() + 1);
    rows.ApplyToModel(m);
    ASSERT_EQ(m.GetFloorCount(), 2);
    EXPECT_EQ(m.GetFloor(1), top);
    EXPECT_EQ(top->Index(), 1);
    EXPECT_EQ(rooms[0]->RoomAbove(), rooms[2]);
    EXPECT_EQ(rooms[2]->RoomBelow(), rooms[0]);
}

TEST_F(LinkedFloors, ANewOrderDropsTheLinksItBreaks)
{
    Build({0, 3});
    TKelvoFloor *f0 = m.GetFloor(0), *f1 = m.GetFloor(1);
    TFloorRowList rows = TFloorRowList::FromModel(m);
    // Level 6 lifts the lower floor over the one at 3. The old link would then have its upper room
    // on the lower floor, so it is dropped at both ends rather than turned round.
    rows.Rows[0].Quota = 6;
    rows.Sort();
    rows.ApplyToModel(m);
    EXPECT_EQ(m.GetFloor(0), f1);
    EXPECT_EQ(m.GetFloor(1), f0);
    for (TKelvoRoom *r : rooms) {
        EXPECT_EQ(r->RoomAbove(), nullptr);
        EXPECT_EQ(r->RoomBelow(), nullptr);
    }
}

TEST_F(LinkedFloors, FloorStructuresAndTheSlabQuestion)
{
    Build({0, 3}, false);
    TFloorRowList rows = TFloorRowList::FromModel(m);
    // Every value differs between the two rows, so a structure taken from the wrong floor shows
    // up.
    rows.Rows[0].Pavimento = 11, rows.Rows[0].Tipo = 2, rows.Rows[0].Spessore = 0.3;
    rows.Rows[1].Pavimento = 22, rows.Rows[1].Tipo = 4, rows.Rows[1].Spessore = 0.25;
    rows.ApplyToModel(m);
    EXPECT_EQ(m.GetFloor(1)->ID_Pavimento, 22);
    EXPECT_EQ(m.GetFloor(1)->PavimentoTipologia, 4);
    EXPECT_DOUBLE_EQ(m.GetFloor(1)->PavimentoSpessore, 0.25);

    TSolaio *between = nullptr, *ground = nullptr;
    auto findSlabs = [&] {
        // Cleared first so that a slab that has disappeared gives null and not the result of an
        // earlier search. The search is repeated after a later ApplyToModel instead of reusing the
        // old pointers.
        between = ground = nullptr;
        for (int i = 0; i < m.GetSolaioCount(); ++i) {
            TSolaio &s = m.GetSolaio(i);
            // Locale1 is the room under the slab and Locale2 the one over it; the ground slab has
            // no Locale1.
            if (s.Locale1 == rooms[0] && s.Locale2 == rooms[1])
                between = &s;
            if (!s.Locale1 && s.Locale2 == rooms[0])
                ground = &s;
        }
    };
    findSlabs();
    ASSERT_NE(between, nullptr);
    ASSERT_NE(ground, nullptr);
    // An ID of 0 stands for no structure. One slab without and one with a structure of its own
    // cover both outcomes of the answer No.
    SetSolaioStruttura(*between, 0, 0, 0);
    SetSolaioStruttura(*ground, 99, 3, 0.4);

    ReassignSlabStructures(m, false);
    EXPECT_EQ(between->ID_Struttura, 22) << "No still gives a structure to a slab without one";
    EXPECT_EQ(between->Tipologia, 4);
    EXPECT_DOUBLE_EQ(between->Spessore, 0.25);
    EXPECT_EQ(ground->ID_Struttura, 99) << "No keeps a structure chosen before";

    ReassignSlabStructures(m, true);
    // A slab takes the structure of the floor its upper room stands on: the ground slab gets 11
    // from floor 0, as the one between got 22 from floor 1.
    EXPECT_EQ(ground->ID_Struttura, 11);
    EXPECT_EQ(ground->Tipologia, 2);
    for (int i = 0; i < m.GetSolaioCount(); ++i) {
        if (!m.GetSolaio(i).Locale2) {
            EXPECT_NE(m.GetSolaio(i).ID_Struttura, 22) << "a slab with no room above is left alone";
        }
    }

    // A floor whose slab field is emptied has nothing to give: Yes keeps its slabs' structures.
    rows = TFloorRowList::FromModel(m);
    rows.Rows[1].Pavimento = 0, rows.Rows[1].Tipo = 0, rows.Rows[1].Spessore = 0;
    rows.ApplyToModel(m);
    findSlabs();
    ASSERT_NE(between, nullptr);
    ASSERT_NE(ground, nullptr);
    ReassignSlabStructures(m, true);
    EXPECT_EQ(between->ID_Struttura, 22);
    EXPECT_EQ(between->Tipologia, 4);
    EXPECT_DOUBLE_EQ(between->Spessore, 0.25);
    EXPECT_EQ(ground->ID_Struttura, 11);
}

TEST(FloorRows, RoofsUnderHalfASquareMetreAreGoneAfterApply)
{
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor *f = m.GetFloor(m.AddFloor());
    f->Descrizione = "Terra";
    // The first roof covers 0.5 × 0.5 = 0.25, under the limit of 0.5, and the second 1 × 1 = 1.
    // Their structure IDs, 1 and 2, tell afterwards which one survived.
    f->AddRoof(SquareRoof(0, 0, 0.5, 0.5, {3, 3, 3, 3}), 1, 0.2);
    f->AddRoof(SquareRoof(2, 2, 3, 3, {3, 3, 3, 3}), 2, 0.2);
    m.EndUpdate();
    ASSERT_EQ(f->GetRoofCount(), 2);
    TFloorRowList rows = TFloorRowList::FromModel(m);
    // The rows go back unchanged, so the small roof is removed by applying alone, without any edit
    // to the floor.
    rows.ApplyToModel(m);
    ASSERT_EQ(f->GetRoofCount(), 1);
    EXPECT_EQ(f->GetRoof(0)->ID_Struttura(), 2);
}

} // namespace

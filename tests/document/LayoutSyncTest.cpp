// Rooms, room elements and zone totals rebuilt from the floor-plan layout.

#include "CategoryArchiveSupport.h"
#include "LayoutTestDouble.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// Fixture that joins a test project database to a fake layout held in memory. A test shapes the
// model, calls Sync and then reads the rebuilt rows back with SQL, so the checks cover what is
// stored and not just what the datasets show.
struct LayoutSyncTest : ProjectFixture {
    // Neither pointer owns its object: SetUp hands the storage to doc, and model points inside
    // that storage. Both are good only while doc keeps it, so a test that replaces the storage
    // must not touch them afterwards.
    FakeStorage *storage = nullptr;
    FakeManager *model = nullptr;
    int unit = 0, zone = 0, other = 0;
    int esterna = 0, interna = 0, tetto = 0, pavimento = 0, finestra = 0, porta = 0, ponte = 0;

    void SetUp() override
    {
        // The base set-up comes first because the settings, tree nodes and SQL below already work
        // on the project and on doc.
        ProjectFixture::SetUp();
        auto s = std::make_unique<FakeStorage>();
        // Both addresses are taken before the move, since s is null once the storage has been
        // handed over.
        storage = s.get();
        model = &s->Model;
        doc->SetLayoutStorage(std::move(s));
        StoreGeneral("CAD", Variant(true));
        StoreGeneral("UsaLivelloTerreno", Variant(false));
        // With this setting off, the stored element areas start from the net area of the wall: one
        // of 12 gross and 11 net is expected as 11. The expected numbers in the element tests
        // depend on it.
        StoreGeneral("MisureLorde", Variant(false));
        // The folder node is added only when the project does not have one yet, so there is no
        // second node of type 121. The test for rooms without zone expects the new zone under a
        // node of this type.
        if (Value("SELECT COUNT(*) FROM Tree WHERE Tipo = 121").AsInteger() == 0)
            doc->AddTreeNode("Zone termiche non calcolate", Variant::Null(), 121, 90);
        unit = doc->AddTreeNode("Subalterno", Variant::Null(), 124, 91);
        zone = StoredZone("Zona giorno", Variant::Null(), Variant::Null(), Variant(unit));
        other = StoredZone("Vano scala", Variant::Null(), Variant::Null(), Variant(unit));
        // The parameters fill the placeholders from left to right: the unit is the new parent, the
        // two zones are the rows to change.
        Exec("UPDATE [Zone] SET ParentID = ? WHERE ID IN (?, ?)", Variant::Array({unit, zone, other}));
        // The stairwell is the unheated neighbour. The wall test relies on this both for the node
        // type of the placeholder room and for counting the wall as envelope.
        Exec("UPDATE [Zone] SET Riscaldata = 0 WHERE ID = ?", other);
        // The zones were just changed by plain SQL, which the dataset does not notice by itself,
        // so it is read again before a test uses it.
        doc->Zone.Requery();
        esterna = Structure("Muro esterno", 0, 0.3);
        interna = Structure("Tramezzo", 1, 1.2);
        tetto = Structure("Tetto", 6, 0.25);
        pavimento = Structure("Pavimento su terreno", 2, 0.5);
        finestra = doc->AddTreeNode("Finestra 120x125", Variant::Null(), 41, 95);
        // The three areas add up to 2 m², which is what the window takes from its wall, while the
        // stored opening has just the 1.5. The fitting test is built on this difference.
        Exec("INSERT INTO Finestre (ID, AreaTotale, ASottofinestra, ACassonetto) VALUES (?, 1.5, 0.2, 0.3)", finestra);
        porta = doc->AddTreeNode("Porta 90x210", Variant::Null(), 41, 96);
        // The door gets a row without measures, so its area has to come from the width and height
        // of the door in the layout: 0.9 x 2.1 = 1.89.
        Exec("INSERT INTO Finestre (ID) VALUES (?)", porta);
        ponte = doc->AddTreeNode("Angolo", Variant::Null(), 42, 97);
        Exec("INSERT INTO PontiTermici (ID, Psi) VALUES (?, 0.1)", ponte);
        doc->Tree.Requery();
    }
    int Structure(const std::string &name, int tipologia, double u)
    {
        // The four types used here give 92, 93, 98 and 94, which stay clear of the 95 to 97 given
        // to the window, door and bridge nodes. A structure of type 3, 4 or 5 would repeat one of
        // those.
        const int id = doc->AddTreeNode(name, Variant::Null(), 30, 92 + tipologia);
        Exec("INSERT INTO Strutture (ID, Tipologia, U) VALUES (?, ?, ?)", Variant::Array({id, tipologia, u}));
        return id;
    }
    std::vector<TDocument::TLayoutSyncWarning> Sync(bool skipUnzoned = true)
    {
        // Exceptions pass through to the test, which checks their type or message. The callback
        // captures this, so the progress count lands in the fixture.
        return doc->SyncRoomsFromLayout([this] { ++steps; }, skipUnzoned);
    }
    // A query for one column is read directly as a value, one for several columns by index in the
    // order of the SELECT. Tests take a null result to mean that no row matched.
    Variant Row(const std::string &sql, const Variant &params = Variant()) { return Value(sql, params); }
    // Counts the progress calls and is not reset between runs, so a test that syncs twice would
    // see the sum of both.
    int steps = 0;
};

// --- rooms --------------------------------------------------------------------------------

TEST_F(LayoutSyncTest, UnderASlopedRoofOnlyTheFloorWhereTheRoofIsAboveOneAndAHalfMetresCounts)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeFloor &attic = model->AddFloor(3);
    // The area of this room is left at the default of the fake, which the checks take as 20 net
    // and 24 gross.
    FakeRoom &living = model->AddRoom(ground, "Soggiorno", zone);
    FakeRoom &loft = model->AddRoom(attic, "Mansarda", zone);
    // The roof rises evenly, so the share above 1.5 m is (3.5 - 1.5) / (3.5 - 0.5) = 2/3 and 30 m²
    // count as 20. Without the rule the room would show 30.
    loft.Area = 30;
    loft.AreaGross = 36;
    loft.RoofLow = 0.5;  // the roof rises from 0.5 to 3.5 m above the floor: 2/3 lies above 1.5 m
    loft.RoofHigh = 3.5;
    // Zero stands for a value not given and is expected back as null, while the 8 of the other
    // room is stored as it is.
    loft.Data.Pill = 0;
    living.Data.Pill = 8;
    Sync();
    // The name is kept on the tree node and the measures in Stanze, hence the join. The result has
    // the area at index 0, its formula at 1 and the lighting power at 2.
    auto room = [&](const char *name) {
        return Row("SELECT Stanze.Area, Stanze.AreaFormula, Stanze.Pill FROM Stanze INNER JOIN Tree ON Stanze.ID = "
                   "Tree.ID WHERE Tree.Nome = ?",
                   Variant(name));
    };
    EXPECT_DOUBLE_EQ(room("Soggiorno")[0].AsFloat(), 20);
    EXPECT_DOUBLE_EQ(room("Mansarda")[0].AsFloat(), 20);
    // The formula is text with a decimal comma and three decimals, so it is compared as a string
    // beside the number.
    EXPECT_EQ(room("Mansarda")[1].AsString(), "20,000");
    EXPECT_DOUBLE_EQ(room("Soggiorno")[2].AsFloat(), 8);
    EXPECT_TRUE(room("Mansarda")[2].IsNull()) << "no lighting power given";
    // The zone's floor area uses the same rule on the gross polygon: 24 + 36 x 2/3.
    EXPECT_DOUBLE_EQ(Row("SELECT AreaLorda FROM [Zone] WHERE ID = ?", zone).AsFloat(), 48);
    EXPECT_EQ(Row("SELECT AreaLordaFormula FROM [Zone] WHERE ID = ?", zone).AsString(), "48,000");
}

TEST_F(LayoutSyncTest, ARoomOnTwoFloorsIsOneRoomWithBothVolumesAndWallsAndItsSlabsOnce)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeFloor &upper = model->AddFloor(3);
    FakeRoom &hall = model->AddRoom(ground, "Ingresso", zone);
    // The last argument ties this part to hall. The two parts must end up as a single row in
    // Stanze.
    FakeRoom &gallery = model->AddRoom(upper, "Ingresso", zone, &hall);
    // Volumes of the parts are added, 54 + 36 = 90, whereas the floor area is not: both parts
    // cover the same plan and 20 must not become 40.
    hall.Volume = 54;
    gallery.Volume = 36;
    FakeWall &wall = model->AddWallType(esterna, 0);
    // The numbers are length, gross area and net area. An angle and the room on the other side may
    // follow.
    hall.AddWall(wall, 4, 12, 11.4);
    gallery.AddWall(wall, 4, 12, 11.4);
    gallery.AddWall(wall, 3, 9, 8.5);
    // A slab belongs to the model and not to a room: it names the rooms on its two sides, with
    // null where there is none. The two areas are net, then gross.
    model->Solai.push_back({pavimento, 2, nullptr, &hall, 0, false, 20, 20, 1});
    const auto warnings = Sync();
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", zone), 1);
    const int room = Count("SELECT ID FROM Stanze WHERE ParentID = ?", zone);
    EXPECT_DOUBLE_EQ(Row("SELECT Area FROM Stanze WHERE ID = ?", room).AsFloat(), 20) << "the plan once";
    EXPECT_DOUBLE_EQ(Row("SELECT Volume FROM Stanze WHERE ID = ?", room).AsFloat(), 90);
    EXPECT_EQ(Row("SELECT VolumeFormula FROM Stanze WHERE ID = ?", room).AsString(), "90,000");
    // One wall comes from the lower part and two from the upper one. With the slab that makes four
    // elements, so their positions must run on to 4 instead of starting again for the second part.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture WHERE ParentID = ? AND StructID = ?",
                    Variant::Array({room, esterna})),
              3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture WHERE ParentID = ? AND StructID = ?",
                    Variant::Array({room, pavimento})),
              1);
    // The element nodes are numbered over both parts.
    EXPECT_EQ(Count("SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", room), 4);
    EXPECT_EQ(steps, 2 + 2) << "two parts in the first pass, two in the second";
    // Each part has its walls updated once per run; a second update would show up here as 2.
    EXPECT_EQ(hall.WallUpdates, 1);
    EXPECT_EQ(gallery.WallUpdates, 1);
}

struct StackedCase {
    const char *name;
    double lower, upper;        // the parts' floor areas
    double roofLow, roofHigh;   // the roof over the upper part, m above its floor
    // Expected result for the whole room. In these cases it equals the larger of the lower area
    // and the part of the upper area under a high enough roof: 45 x 2/3 = 30 beats 20, while 20 x
    // 2/3 = 13.33 does not.
    double area;
};

TEST_F(LayoutSyncTest, TheFloorAreaOfARoomOnTwoFloorsCountsEachPieceOfThePlanOnceAtTheHighestPartOverIt)
{
    const StackedCase cases[] = {
        {"the same plan on both floors", 20, 20, 100, 100, 20},
        {"a gallery over part of the hall", 20, 12, 100, 100, 20},
        {"an upper part wider than the lower", 20, 30, 100, 100, 30},
        // 2/3 of the upper part is high enough; the low third counts on the floor below.
        {"the upper part partly under a low roof", 20, 20, 0.5, 3.5, 20},
        {"a wider upper part partly under a low roof", 20, 45, 0.5, 3.5, 30},
        {"the upper part wholly under a low roof", 20, 20, 1.2, 1.2, 20},
    };
    for (const StackedCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The rooms of the previous case must go first, since the query below reads the area of
        // the single room in the zone. References into the model are taken anew for each case.
        model->Clear();
        FakeFloor &ground = model->AddFloor(0);
        FakeFloor &upper = model->AddFloor(3);
        FakeRoom &hall = model->AddRoom(ground, "Ingresso", zone);
        FakeRoom &gallery = model->AddRoom(upper, "Ingresso", zone, &hall);
        // Net and gross are set equal so that the room area and the gross area of the zone can be
        // checked against the same number.
        hall.Area = hall.AreaGross = c.lower;
        gallery.Area = gallery.AreaGross = c.upper;
        gallery.RoofLow = c.roofLow;
        gallery.RoofHigh = c.roofHigh;
        Sync();
        EXPECT_DOUBLE_EQ(Row("SELECT Area FROM Stanze WHERE ParentID = ?", zone).AsFloat(), c.area);
        EXPECT_DOUBLE_EQ(Row("SELECT AreaLorda FROM [Zone] WHERE ID = ?", zone).AsFloat(), c.area);
    }
}

TEST_F(LayoutSyncTest, ARoomWithoutZoneIsSkippedOrGoesToANewUnassignedZone)
{
    FakeFloor &ground = model->AddFloor(0);
    // Zone 0 means that the room is assigned to no zone, which differs from naming a zone that is
    // gone.
    model->AddRoom(ground, "Ripostiglio", 0);
    Sync(true);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = 122"), 0);

    // A run that keeps such rooms makes a new zone instead of reusing the last one. The second run
    // finds the plain name taken and must add the suffix [1].
    for (const char *expected : {"Zona termica non assegnata", "Zona termica non assegnata [1]"}) {
        SCOPED_TRACE(expected);
        Sync(false);
        const Variant node = Row("SELECT ID FROM Tree WHERE Tipo = 122 AND Nome = ?", Variant(expected));
        ASSERT_FALSE(node.IsNull());
        EXPECT_EQ(Row("SELECT Tipo FROM Tree WHERE ID = (SELECT ParentID FROM Tree WHERE ID = ?)", node).AsInteger(),
                  121);
        // The tree node hangs under the folder of type 121, yet the zone row itself has no parent:
        // the new zone belongs to no unit until someone assigns it. It starts out heated and at 20
        // degrees.
        const Variant z = Row("SELECT ParentID, Riscaldata, Ti FROM [Zone] WHERE ID = ?", node);
        EXPECT_TRUE(z[0].IsNull());
        EXPECT_TRUE(z[1].AsBoolean());
        EXPECT_DOUBLE_EQ(z[2].AsFloat(), 20);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", node), 1);
    }
}

TEST_F(LayoutSyncTest, AFailureHalfWayRestoresTheRoomsOfBefore)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeRoom &kitchen = model->AddRoom(ground, "Cucina", zone);
    FakeWall &wall = model->AddWallType(esterna, 0);
    kitchen.AddWall(wall, 4, 12, 11);
    // This run succeeds and sets the state that the failing runs below must bring back. The counts
    // are taken after it, not before.
    Sync();
    const int rooms = Count("SELECT COUNT(*) FROM Stanze");
    const int elements = Count("SELECT COUNT(*) FROM Stanze_Strutture");
    const int nodes = Count("SELECT COUNT(*) FROM Tree");
    const Variant oldRoom = Row("SELECT ID FROM Stanze WHERE ParentID = ?", zone);
    ASSERT_EQ(rooms, 1);

    FakeRoom &bath = model->AddRoom(ground, "Bagno", zone);
    bath.FailOnWalls = true;  // the second pass fails on the second room
    EXPECT_THROW(Sync(), std::runtime_error);
    // The failure must end the transaction as well; one left open would hold back or swallow later
    // changes.
    EXPECT_FALSE(doc->Connection.InTransaction());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze"), rooms);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture"), elements);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree"), nodes);
    // Equal counts alone would also fit a room that was deleted and written again. The same ID
    // shows that the old row itself is back.
    EXPECT_EQ(Row("SELECT ID FROM Stanze WHERE ParentID = ?", zone), oldRoom);
    EXPECT_TRUE(doc->Stanze.Locate("ID", oldRoom)) << "the datasets show the rows of before";
    EXPECT_EQ(doc->Stanze.RecordCount(), rooms);

    // A slab with the same room on both sides fails the same way.
    bath.FailOnWalls = false;
    // With the walls of the second room working again, the slab is what stops the run. The
    // exception is of another type, but the rows must be restored in the same way.
    model->Solai.push_back({pavimento, 2, &kitchen, &kitchen, 0, false, 10, 10, 1});
    EXPECT_THROW(Sync(), EAssertionFailed);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze"), rooms);
}

TEST_F(LayoutSyncTest, ARoomOfAZoneThatNoLongerExistsStopsTheRunWithAClearMessage)
{
    FakeFloor &ground = model->AddFloor(0);
    model->AddRoom(ground, "Lavanderia", zone);
    Sync();
    // No zone has this ID. The laundry from the successful run serves as the row that must survive
    // each failed attempt.
    FakeRoom &attic = model->AddRoom(ground, "Soffitta", 999999);
    // The layout still names the zone, or has let go of it on reading the project.
    for (bool unlinked : {false, true}) {
        SCOPED_TRACE(unlinked ? "left without zone by the layout" : "still in the deleted zone");
        // When the layout has let go of the zone, the room carries 0 just like an unassigned one,
        // and ZonaEliminata alone tells the two apart. Without that check the room would be
        // skipped or moved to a new zone without a word.
        attic.Zona = unlinked ? 0 : 999999;
        attic.ZonaEliminata = unlinked ? 999999 : 0;
        // The option for unassigned rooms must make no difference here: a deleted zone stops the
        // run either way, and no zone of type 122 may appear.
        for (bool skipUnzoned : {true, false}) {
            try {
                Sync(skipUnzoned);
                // FAIL leaves the test function at once and is not caught by the handler below, so
                // a run that wrongly succeeds ends the test here.
                FAIL() << "no exception";
            } catch (const EWarning &e) {
                EXPECT_EQ(std::string(e.what()), "Il locale \"Soffitta\" del disegno appartiene a una zona termica "
                                                 "che non esiste più: assegnarlo a una zona esistente");
            }
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", zone), 1) << "the rooms of before stay";
            EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = 122"), 0);
        }
    }
}

// --- room elements ----------------------------------------------------------------------------

TEST_F(LayoutSyncTest, OpeningsTakeTheirAreaFromTheWallAndAnOpeningThatDoesNotFitIsReported)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeRoom &room = model->AddRoom(ground, "Camera", zone);
    FakeWall &big = model->AddWallType(esterna, 0);
    layout::TKelvoWindow w;
    w.ID_Struttura = finestra;
    w.Fc = 0;
    w.Ff = 0.9;
    layout::TKelvoDoor d;
    d.ID_Struttura = porta;
    d.Larghezza = 0.9;
    d.Altezza = 2.1;
    d.Colore = 3;
    layout::TKelvoPonteTermico b;
    b.ID_Ponte = ponte;
    b.Lunghezza = 2.7;
    b.Lf = 1;
    // Windows, doors and thermal bridges share one list on the wall, but the sync writes bridges
    // to their own table. That is why two openings are expected below and yet three child nodes.
    big.Items = {w, d, b};
    big.Props.Colore = 1;
    big.Props.Facciata = "Sud";
    room.AddWall(big, 4, 12, 11, 0);
    FakeWall &small = model->AddWallType(esterna, 0);
    small.Items = {w};  // 1.5 + 0.2 + 0.3 = 2 m² take the whole 2 m² wall
    room.AddWall(small, 1, 2.2, 2, 3.14159265);
    const auto warnings = Sync();

    const int roomNode = Count("SELECT ID FROM Stanze WHERE ParentID = ?", zone);
    // The filter is on AreaLorda, which here holds the net area before openings: the wall of 12
    // gross is found with 11 and that of 2.2 with 2. The margin of 0.01 avoids comparing
    // floating-point values for equality.
    auto element = [&](double net) {
        return Row("SELECT ID, Area, AreaNetta, AreaLorda, Colore, Facciata, Esposizione FROM Stanze_Strutture "
                   "WHERE ParentID = ? AND AreaLorda > ? AND AreaLorda < ?",
                   Variant::Array({roomNode, net - 0.01, net + 0.01}));
    };
    const Variant bigRow = element(11), smallRow = element(2);
    // Window 2 m² and door 1.89 m² come off the big wall; the bridge takes nothing.
    EXPECT_NEAR(bigRow[1].AsFloat(), 11 - 2 - 1.89, 1e-9);
    EXPECT_NEAR(bigRow[2].AsFloat(), 11 - 2 - 1.89, 1e-9);
    EXPECT_EQ(bigRow[4].AsInteger(), 1);
    EXPECT_EQ(bigRow[5].AsString(), "Sud");
    EXPECT_EQ(bigRow[6].AsInteger(), 5) << "facing angle 0";
    const int bigNode = bigRow[0].AsInteger();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_Serramenti WHERE ParentID = ?", bigNode), 2);
    const Variant win = Row("SELECT Area, AreaFormula, Fc, Ff FROM Stanze_Strutture_Serramenti WHERE ParentID = ? AND "
                            "StructID = ?",
                            Variant::Array({bigNode, finestra}));
    // The opening keeps its own 1.5 m² although the wall lost 2 for it.
    EXPECT_DOUBLE_EQ(win[0].AsFloat(), 1.5);
    EXPECT_EQ(win[1].AsString(), "1,500");
    EXPECT_TRUE(win[2].IsNull());
    EXPECT_DOUBLE_EQ(win[3].AsFloat(), 0.9);
    const Variant door = Row("SELECT Area, Larghezza, Colore FROM Stanze_Strutture_Serramenti WHERE StructID = ?", porta);
    EXPECT_NEAR(door[0].AsFloat(), 1.89, 1e-9);
    EXPECT_DOUBLE_EQ(door[1].AsFloat(), 0.9);
    EXPECT_EQ(door[2].AsInteger(), 3);
    EXPECT_EQ(Row("SELECT Lunghezza FROM Stanze_Strutture_PontiTermici WHERE ParentID = ?", bigNode).AsFloat(), 2.7);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ParentID = ?", bigNode), 3);

    // The window does not fit the small wall: dropped with its node, the wall keeps its area, reported.
    const int smallNode = smallRow[0].AsInteger();
    // An opening that takes exactly the whole wall already counts as not fitting, since 2 - 2
    // would leave no wall.
    EXPECT_DOUBLE_EQ(smallRow[1].AsFloat(), 2) << "areas with net measures";
    EXPECT_DOUBLE_EQ(smallRow[2].AsFloat(), 2);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_Serramenti WHERE ParentID = ?", smallNode), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE ParentID = ?", smallNode), 0);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning points at the wall element, which exists. A missing structure is reported on the
    // room instead.
    EXPECT_EQ(warnings[0].ID, smallNode);
    EXPECT_EQ(warnings[0].Controllo, "Serramento non contenuto");
    EXPECT_EQ(warnings[0].Descrizione, "La finestra \"Finestra 120x125\" non è contenuta nella parete \"Muro "
                                       "esterno\" del locale \"Camera\" e non è stata considerata");
    // Net envelope of the zone: both walls after their openings.
    EXPECT_NEAR(Row("SELECT AreaNetta FROM [Zone] WHERE ID = ?", zone).AsFloat(), 11 - 3.89 + 2, 1e-9);
}

TEST_F(LayoutSyncTest, ElementsWhoseStructureIsNotInTheTreeAreLeftOutAndReported)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeRoom &room = model->AddRoom(ground, "Studio", zone);
    // The four IDs used in this test match no tree node. Wall, window, roof and slab are each
    // given one, because each kind of element must make the check for itself.
    FakeWall &unknown = model->AddWallType(999999, 0);
    room.AddWall(unknown, 4, 12, 11);
    FakeWall &known = model->AddWallType(esterna, 0);
    layout::TKelvoWindow w;
    w.ID_Struttura = 888888;
    // Only the window is unknown, so the wall that holds it must still be written, without an
    // opening.
    known.Items = {w};
    room.AddWall(known, 4, 12, 11);
    FakeRoof &roof = model->AddRoofType(777777);
    room.Roofs.push_back({&roof, 20, 22});
    model->Solai.push_back({666666, 2, nullptr, &room, 0, false, 20, 20, 1});
    const auto warnings = Sync();
    const int roomNode = Count("SELECT ID FROM Stanze WHERE ParentID = ?", zone);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture WHERE ParentID = ?", roomNode), 1) << "the known wall only";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture_Serramenti"), 0);
    // ASSERT ends the test on a wrong count, so the first entry is not read from an empty list
    // further down.
    ASSERT_EQ(warnings.size(), 4u);
    for (const auto &w : warnings) {
        EXPECT_EQ(w.ID, roomNode);
        EXPECT_EQ(w.Controllo, "Struttura non in elenco");
        EXPECT_NE(w.Descrizione.find("\"Studio\""), std::string::npos) << w.Descrizione;
    }
    EXPECT_EQ(warnings[0].Descrizione, "Una parete del locale \"Studio\" non è stata considerata: la sua struttura "
                                       "non è nell'elenco delle strutture del progetto");
}

struct GroundCase {
    const char *name;
    // Chooses the source of the underground part: true takes it from the ground height and the
    // floor, false from the percentage given on the wall.
    bool usaLivello;
    double livello, percUnderground;
    int floor;                    // 0 lower floor (the next one at 3 m), 1 top floor
    double underGross, underNet;  // 0: no underground element
    double z;
};

TEST_F(LayoutSyncTest, AnOutsideWallBelowGroundLevelIsSplitIntoAnUndergroundAndAnAboveGroundElement)
{
    // The wall is 4 long and 11.4 net. Ground at 1.0 under a storey of 3 m gives 11.4 x 1/3 = 3.8;
    // on the top floor, ground at 4.0 lies 1 m above the floor at 3, so 4 x 1 = 4; and 25 percent
    // gives 11.4 x 0.25 = 2.85.
    const GroundCase cases[] = {
        // Areas with net measures: the element area is the net one.
        {"ground a third up the lower floor", true, 1.0, 0, 0, 3.8, 3.8, 1.0},
        {"ground above the lower floor", true, 4.0, 0, 0, 15.2, 15.2, 3.0},
        {"ground below the floor", true, -0.5, 0, 0, 0, 0, 0},
        {"top floor: length times depth", true, 4.0, 0, 1, 4, 4, 1.0},
        {"by percentage", false, 0, 25, 0, 2.85, 2.85, 0.8},
    };
    for (const GroundCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The setting lives in the project and not in the model, so clearing the model does not
        // undo it and each case has to store its own.
        StoreGeneral("UsaLivelloTerreno", Variant(c.usaLivello));
        model->Clear();
        model->Ground = c.livello;
        FakeFloor &lower = model->AddFloor(0);
        FakeFloor &top = model->AddFloor(3);
        FakeRoom &room = model->AddRoom(c.floor == 0 ? lower : top, "Taverna", zone);
        FakeWall &wall = model->AddWallType(esterna, 0);
        wall.Props.PercUnderground = c.percUnderground;
        // Set in each case, but the 0.8 is expected back only in the one by percentage. With a
        // ground level the stored value follows from the heights.
        wall.Props.z = 0.8;
        room.AddWall(wall, 4, 12, 11.4);
        Sync();
        const int roomNode = Count("SELECT ID FROM Stanze WHERE ParentID = ?", zone);
        // The two halves of a split wall share room and structure and are told apart by
        // TipoTerreno: 3 for the underground element, null for the one above ground.
        const Variant under = Row("SELECT AreaLorda, AreaNetta, z, Ug FROM Stanze_Strutture WHERE ParentID = ? AND "
                                  "TipoTerreno = 3",
                                  roomNode);
        const Variant above = Row("SELECT AreaLorda, AreaNetta FROM Stanze_Strutture WHERE ParentID = ? AND "
                                  "TipoTerreno IS NULL",
                                  roomNode);
        if (c.underNet == 0) {
            EXPECT_TRUE(under.IsNull());
        } else {
            ASSERT_FALSE(under.IsNull());
            EXPECT_NEAR(under[0].AsFloat(), c.underGross, 1e-9);
            EXPECT_NEAR(under[1].AsFloat(), c.underNet, 1e-9);
            EXPECT_NEAR(under[2].AsFloat(), c.z, 1e-9);
            EXPECT_NEAR(under[3].AsFloat(), 1 / 0.21, 1e-9) << "no ground slab under the room";
        }
        // The part above ground is the rest of the wall: 11.4 - 3.8 = 7.6 in the first case, and
        // the full 11.4 when the ground lies below the floor.
        const double aboveNet = 11.4 - c.underNet;
        if (aboveNet > 1e-8 && !(c.floor == 1 && c.underNet >= 11.4)) {
            ASSERT_FALSE(above.IsNull());
            EXPECT_NEAR(above[1].AsFloat(), aboveNet, 1e-9);
        }
    }
}

TEST_F(LayoutSyncTest, AWallTowardsAZoneWithoutDrawnRoomsLinksToItsPlaceholderRoom)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeRoom &room = model->AddRoom(ground, "Corridoio", zone);
    FakeWall &wall = model->AddWallType(interna, 1);
    // The neighbour is given as a zone and not as a room, because that zone has no room in the
    // layout. The sync has to make one so that the wall has something to link to.
    wall.Props.IDZonaAdiacente = other;
    room.AddWall(wall, 3, 9, 8.5);
    // A second wall towards the same zone shows that the placeholder is shared and not made once
    // per wall.
    room.AddWall(wall, 2, 6, 5.5);
    Sync();
    const Variant placeholder = Row("SELECT ID FROM Stanze WHERE ParentID = ?", other);
    ASSERT_FALSE(placeholder.IsNull());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze WHERE ParentID = ?", other), 1) << "one placeholder a zone";
    EXPECT_DOUBLE_EQ(Row("SELECT Ti FROM Stanze WHERE ID = ?", placeholder).AsFloat(), 20);
    const Variant node = Row("SELECT Nome, Tipo FROM Tree WHERE ID = ?", placeholder);
    // The placeholder takes the name of its zone, as there is no drawn room to name it after.
    EXPECT_EQ(node[0].AsString(), "Vano scala");
    EXPECT_EQ(node[1].AsInteger(), 123) << "the zone is not heated";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture WHERE RoomID = ?", placeholder), 2);
    // Towards an unheated zone the wall is envelope.
    EXPECT_DOUBLE_EQ(Row("SELECT Superficie FROM [Zone] WHERE ID = ?", zone).AsFloat(), 15);
    EXPECT_DOUBLE_EQ(Row("SELECT Superficie FROM [Zone] WHERE ID = ?", other).AsFloat(), 0) << "no drawn room";
}

TEST_F(LayoutSyncTest, ZoneTotalsCountTheEnvelopeTowardsTheOutsideAndUnheatedSpaces)
{
    FakeFloor &ground = model->AddFloor(0);
    FakeRoom &a = model->AddRoom(ground, "A", zone);
    FakeRoom &b = model->AddRoom(ground, "B", zone);
    FakeRoom &cold = model->AddRoom(ground, "Cantina", other);
    cold.Heated = false;
    FakeWall &outside = model->AddWallType(esterna, 0);
    FakeWall &partition = model->AddWallType(interna, 1);
    a.AddWall(outside, 4, 12, 11);         // counts
    // The adjoining room decides, not the structure: this wall and the next use the same
    // partition, and only the one towards the cellar is counted.
    a.AddWall(partition, 3, 9, 8.5, 0, &b);  // towards a heated room: no
    a.AddWall(partition, 3, 7, 6.5, 0, &cold);  // towards an unheated room: yes
    FakeRoof &roof = model->AddRoofType(tetto);
    roof.NZ = std::cos(0.5);
    a.Roofs.push_back({&roof, 18, 21});  // every roof counts
    model->Solai.push_back({pavimento, 2, nullptr, &a, 0, false, 20, 22, 1});  // on the ground: counts
    // The second number is the zone volume, which is taken from the layout totals as it stands and
    // not added up from the rooms.
    model->Totals[zone] = {60, 180.5};
    Sync();
    // The surface adds gross areas, 62 in all; the net ones would give 11 + 6.5 + 18 + 20 = 55.5.
    // The 9 m² towards the heated room are missing from the sum on purpose.
    EXPECT_DOUBLE_EQ(Row("SELECT Superficie FROM [Zone] WHERE ID = ?", zone).AsFloat(), 12 + 7 + 21 + 22);
    EXPECT_EQ(Row("SELECT SuperficieFormula FROM [Zone] WHERE ID = ?", zone).AsString(), "62,000");
    EXPECT_DOUBLE_EQ(Row("SELECT Volume FROM [Zone] WHERE ID = ?", zone).AsFloat(), 180.5);
    EXPECT_FALSE(Row("SELECT CoperturaPiana FROM Stanze_Strutture WHERE StructID = ?", tetto).AsBoolean());
    const int bNode = Count("SELECT Stanze.ID FROM Stanze INNER JOIN Tree ON Stanze.ID = Tree.ID WHERE Tree.Nome = 'B'");
    // Both partitions have the same structure, so the net area of 8.5 picks out the one towards
    // room B. Its RoomID must be the new node of that room.
    EXPECT_EQ(Count("SELECT RoomID FROM Stanze_Strutture WHERE StructID = ? AND AreaNetta = 8.5", interna), bNode);
    // The slab's ground floor U feeds the room's lower walls; the slab row has the room's ground data.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze_Strutture WHERE StructID = ?", pavimento), 1);
}

// --- resets -------------------------------------------------------------------------------------

TEST_F(LayoutSyncTest, ResettingTheRoomsAndTheLayout)
{
    FakeFloor &ground = model->AddFloor(0);
    model->AddRoom(ground, "Sala", zone);
    Sync();
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Stanze"), 1);
    // Edit works on the current record, so the zone is located first. The open edit is the point
    // of the step: ResetRooms must delete the rooms without refreshing the tree under it.
    ASSERT_TRUE(doc->Tree.Locate("ID", zone));
    doc->Tree.Edit();
    doc->ResetRooms();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Stanze"), 0);
    // The dataset is checked besides the table, since it could still show rows that have been
    // deleted.
    EXPECT_EQ(doc->Stanze.RecordCount(), 0);
    EXPECT_TRUE(doc->TreeRefreshPending()) << "the tree being edited is refreshed later";
    // Closes the edit so that the layout reset below starts from a tree that is not being changed.
    doc->Tree.Cancel();

    doc->ResetLayout();
    EXPECT_EQ(model->Cleared, 1);
    // Clearing the model is not enough: the empty layout must also be saved, and just once.
    EXPECT_EQ(storage->Saves, 1);
}

TEST_F(LayoutSyncTest, WithoutALayoutModelTheSynchronisationIsNotAvailable)
{
    // Replaces the fake from SetUp with nothing, so from here on the test uses neither storage nor
    // model.
    doc->SetLayoutStorage(nullptr);
    try {
        Sync();
        FAIL() << "no exception";
    } catch (const Exception &e) {
        // The whole text is compared because callers see this message in place of a result;
        // another type of exception would escape the handler and fail the test.
        EXPECT_EQ(std::string(e.what()), "Operazione non ancora disponibile: TKelvoLayoutStorage.Create");
    }
}

} // namespace

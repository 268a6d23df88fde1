// The accounting tree's commands on a document: new elements and their
// names, renames, moves and drops, deletes with the rows that go with them,
// and the element rows copied inside the document, from an archive and into
// the user archive.

#include "accounting/ContabilizzazioneAlbero.h"

#include "ContabilizzazioneProva.h"

#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::accounting;
using namespace kelvo::accounting::nodi;

namespace {

// Holds the tree view in a base class of its own. C++ builds bases before members and in the order
// they are listed, so the view already exists when the rules' constructor takes it. As a plain
// member of Regole it would be built too late.
struct VistaAlbero {
    framework::TDBVirtualTree Vista;
};
// VistaAlbero has to stay the first base. With the two swapped, TRegoleAlbero would be handed a
// view whose constructor has not run yet.
struct Regole : VistaAlbero, TRegoleAlbero<framework::TTreeFormRules> {
    Regole() : TRegoleAlbero<framework::TTreeFormRules>(VistaAlbero::Vista) {}
};

// Fixture with the real tree rules and commands on the base fixture's document, but no window. The
// tests act as a user would: they focus a node, run a command, then read the tables with SQL to
// see what was really stored.
struct Albero : kelvo::document::testing::ContabilizzazioneTest {
    std::unique_ptr<framework::TDocsManager> manager;
    std::unique_ptr<Regole> regole;
    std::unique_ptr<TAlberoContabilizzazione> albero;

    void SetUp() override
    {
        ContabilizzazioneTest::SetUp();
        Variant root;
        // The tree's dataset is opened first, because the rules are bound to it and the view is
        // filled from it a few lines below.
        doc->OpenContabilizzazioneTree(true, root);
        regole = std::make_unique<Regole>();
        albero = std::make_unique<TAlberoContabilizzazione>(*doc, *regole);
        // The commands take the rules in their constructor and the rules point back at the
        // commands, so this half of the link can only be set once both exist.
        regole->Albero = albero.get();
        regole->DataSource.SetDataSet(&doc->Contabilizzazione_Tree);
        // Loads the nodes from the dataset just attached. Without it the view would have nothing
        // to focus on.
        regole->DBTree.RefreshTree();
    }
    void TearDown() override
    {
        // Goes down in the reverse order of use. The commands refer to the rules and keep a
        // callback with a raw pointer to the manager's archive, so they go first. The base
        // fixture, which owns the document and the directory, goes last.
        albero.reset();
        regole.reset();
        manager.reset();
        ContabilizzazioneTest::TearDown();
    }
    // Builds the user archive on first use, so tests that stay inside the document don't pay for
    // it. The same call installs the callback that hands the archive to the export, so a test has
    // to come through here, directly or by InArchivio, before its first Esporta. Later calls
    // return the same archive.
    framework::TArchiveKelvo &Utente()
    {
        if (!manager) {
            manager = std::make_unique<framework::TDocsManager>();
            // The work area lies below the test's own directory, so no archive outside the test is
            // touched.
            manager->PrepareWorkArea(dir + "/area");
            manager->SetWorkArea(dir + "/area");
            framework::TArchiveKelvo *a = manager->GetUserArchiveKelvo();
            // The pointer is captured by value and stays good only as long as the manager lives,
            // which is why TearDown drops the commands before the manager.
            albero->ImportExport().ArchivioUtente = [a] { return a; };
        }
        return *manager->GetUserArchiveKelvo();
    }
    // Reads one value from the archive rather than the document; Count and Value ask the document.
    // The empty default parameter serves queries without a placeholder.
    Variant InArchivio(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(Utente().Connection, sql, p);
    }
    // Loads the branches down to the node before focusing it, so nodes in branches not yet loaded
    // can be reached. A failed ASSERT leaves only this helper: the test is marked as failed but
    // goes on with the focus where it was.
    void Focus(int id)
    {
        framework::TDBVirtualNode *n = regole->DBTree.LoadPathTo(Variant(id));
        ASSERT_NE(n, nullptr);
        ASSERT_TRUE(regole->DBTree.FocusNode(n));
    }
    // Changes a field of the first row through the open dataset instead of by SQL, so the dataset
    // and the table agree afterwards. It suits tables where the first row is the one meant, such
    // as the general data.
    void Edit(db::TQXDataSet &ds, const std::string &field, const Variant &value)
    {
        ds.First();
        ds.Edit();
        ds.FieldByName(field).SetValue(value);
        ds.Post();
    }
    framework::TDBVirtualNode *Node(int id) { return regole->DBTree.LoadPathTo(Variant(id)); }
    // Asks the table and not the view, so a move that only changed the picture on screen would be
    // noticed.
    int Parent(int id) { return Count("SELECT ParentID FROM Contabilizzazione_Tree WHERE ID = ?", id); }
    std::string Name(int id)
    {
        return Value("SELECT Nome FROM Contabilizzazione_Tree WHERE ID = ?", id).AsString();
    }
    // The focused node decides where the new element lands, so focusing is part of adding. Kinds
    // without a sub-kind leave tipologia at -1. The new element is focused afterwards, and several
    // tests rely on that to run their next command on it.
    int Add(int focus, int kind, const std::string &name, int tipologia = -1)
    {
        Focus(focus);
        return albero->AddItem(kind, tipologia, name);
    }
};

// --- new elements, names ----------------------------------------------------------------------------

TEST_F(Albero, ANewRadiatorGoesBesideAFocusedRadiatorOrIntoTheFocusedFolder)
{
    const int folder = NodeOfKind(Radiatori);
    const int first = Add(folder, Radiatore, "R1");
    EXPECT_EQ(Parent(first), folder);
    // Here the focus is on a radiator, not on the folder. The new one must become its sibling, not
    // its child, and take position 2 behind it.
    const int second = Add(first, Radiatore, "R2");
    EXPECT_EQ(Parent(second), folder);
    EXPECT_EQ(Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", second), 2);
    // An element is a tree node plus a row in its kind's own table, both under the same ID. Adding
    // has to write the two together.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_CorpiScaldanti WHERE ID IN (?, ?)",
                    Variant::Array({Variant(first), Variant(second)})),
              2);
    // The new node is the focused one.
    EXPECT_EQ(albero->FocusedID(), second);
}

TEST_F(Albero, NamesAreUniqueAmongSiblingsAndUnitsAmongAllUnits)
{
    const int building = NodeOfKind(Edificio);
    const int other = Add(NodeOfKind(Condominio), Edificio, "Edificio B");
    // The document starts with a "Subalterno 1" in its first building. This one goes into a
    // different building and still gets a number, so the check reaches beyond the siblings.
    const int unit = Add(other, Subalterno, "Subalterno 1");
    EXPECT_EQ(Name(unit), "Subalterno 1 [1]");
    // A unit's row repeats the parent kept in the tree. Both copies have to name the same
    // building.
    EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", unit), other);
    // A room is unique only within its unit.
    const int units[] = {NodesOfKind(Subalterno)[0], NodesOfKind(Subalterno)[1]};
    const int kitchen = Add(units[0], RadiatoreSubalterno, "Cucina");
    const int kitchen2 = Add(units[1], RadiatoreSubalterno, "Cucina");
    EXPECT_EQ(Name(kitchen2), "Cucina");
    EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", kitchen), units[0]);
    // The third kitchen clashes with the first one in the same unit and gets a number, while the
    // one in the other unit kept its plain name.
    EXPECT_EQ(Name(Add(units[0], RadiatoreSubalterno, "Cucina")), "Cucina [1]");
    // A clashing name of 50 characters is shortened to fit with its number.
    const std::string lungo(50, 'x');
    Add(building, Subalterno, lungo);
    const std::string nuovo = Name(Add(building, Subalterno, lungo));
    // The suffix " [1]" takes 4 characters, so 46 of the 50 are kept and the result is 50 long
    // again.
    EXPECT_EQ(nuovo, std::string(46, 'x') + " [1]");
}

TEST_F(Albero, ANewHeatPumpBurnsNothingAndAValveKeepsItsSubKind)
{
    const int pump = Add(NodeOfKind(Generatori), Generatore, "PdC", 2);
    // Sub-kind 2 stores fuel 0, a definite "none". The boiler below, sub-kind 1, keeps NULL
    // because its fuel has not been chosen yet.
    EXPECT_EQ(Value("SELECT Combustibile FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", pump).AsInteger(), 0);
    EXPECT_EQ(Count("SELECT Tipologia FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", pump), 2);
    const int boiler = Add(NodeOfKind(Generatori), Generatore, "Caldaia", 1);
    EXPECT_TRUE(Value("SELECT Combustibile FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", boiler).IsNull());
    // The third argument of AddItem must reach the row as given; sub-kind 1 of a valve is the
    // lockshield.
    const int lockshield = Add(NodeOfKind(Valvole), Valvola, "D", 1);
    EXPECT_EQ(Count("SELECT Tipologia FROM Contabilizzazione_Valvole WHERE ID = ?", lockshield), 1);
}

TEST_F(Albero, RenamingKeepsTheNameUniqueInTheKindsScope)
{
    const int other = Add(NodeOfKind(Condominio), Edificio, "Edificio B");
    const int unit = Add(other, Subalterno, "Scala A");
    // Renames the focused node, which is the unit just added. The first building already has a
    // "Subalterno 2", so the number is needed even though the two are not siblings.
    albero->Rinomina("Subalterno 2");
    EXPECT_EQ(Name(unit), "Subalterno 2 [1]");
    // The name was given up by the rename before, so it is free again and comes back without a
    // number.
    albero->Rinomina("Scala A");
    EXPECT_EQ(Name(unit), "Scala A");
}

// --- moves, drops, deletes ------------------------------------------------------------------------

TEST_F(Albero, AUnitDroppedOnAnotherBuildingMovesWithItsRow)
{
    const int other = Add(NodeOfKind(Condominio), Edificio, "Edificio B");
    const int unit = NodesOfKind(Subalterno)[0];
    Focus(unit);
    // Starts as false so that a true afterwards can only come from CheckDrop, which answers
    // through its last two parameters.
    bool into = false;
    framework::TDropEffect effect = framework::TDropEffect::Move;
    regole->CheckDrop(Node(unit), Node(other), into, effect);
    // The drop below is made as OnNode with Move, which only makes sense if the rules allowed
    // exactly that. Hence ASSERT and not EXPECT.
    ASSERT_TRUE(into);
    ASSERT_EQ(effect, framework::TDropEffect::Move);
    // The dragged unit is not an argument of DropNodes. The call gets only the source tree, so the
    // unit must be the focused node there.
    Focus(unit);
    albero->DropNodes(regole->DBTree, Node(other), framework::TDropMode::OnNode, framework::TDropEffect::Move);
    EXPECT_EQ(Parent(unit), other);
    // The building is stored twice, in the tree and in the unit's row. A drop that updated just
    // the tree would leave the unit's row in the old building.
    EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", unit), other);
    // The sections never move.
    EXPECT_FALSE(regole->IsMovableNode(regole->DBTree, Node(NodeOfKind(Condominio))));
    EXPECT_TRUE(regole->IsMovableNode(regole->DBTree, Node(unit)));
}

TEST_F(Albero, MovingDownAndUpSwapsTwoSiblings)
{
    const int folder = NodeOfKind(Radiatori);
    const int a = Add(folder, Radiatore, "A");
    const int b = Add(folder, Radiatore, "B");
    Focus(a);
    // False moves down and true moves up, each time for the focused node.
    albero->Sposta(false);
    // Only the order of the two positions is compared, not their values, so the test doesn't
    // depend on how the swap numbers them.
    EXPECT_LT(Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", b),
              Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", a));
    Focus(a);
    albero->Sposta(true);
    EXPECT_LT(Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", a),
              Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", b));
}

TEST_F(Albero, DeletingAGeneratorTakesTheFuelsNobodyBurnsAlong)
{
    const int fuel = NewFuel("Gasolio");
    const int g1 = NewGenerator(1, fuel, true, false);
    const int kept = NewFuel("Metano");
    NewGenerator(1, kept, true, false);
    // Makes sure both fuels exist first; otherwise the count of 0 at the end would prove nothing.
    ASSERT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID IN (?, ?)",
                    Variant::Array({Variant(fuel), Variant(kept)})),
              2);
    // The helpers added the generators behind the view's back, so it has to reload before g1 can
    // be focused.
    regole->DBTree.RefreshTree();
    Focus(g1);
    albero->Elimina();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", g1), 0);
    // No other generator burned this fuel, so it goes with g1. The other fuel still has its own
    // generator and must survive.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE ID = ?", kept), 1);
}

TEST_F(Albero, DeletingARoomOfCollectiveUseOrASeasonLeavesNoRowOfIt)
{
    // The option is switched on and the room added before the season, so that the new season gets
    // a row for the room.
    Edit(doc->Contabilizzazione_DatiGenerali, "LocaliUsoCollettivo", true);
    const int room = Add(NodeOfKind(Locali), Locale, "Portineria");
    const int season = Add(NodeOfKind(Stagioni), Stagione, "2024/2025");
    // Adding the season must already have created its reading rows. Without this check the zero
    // counts below could pass on tables that had never been filled.
    ASSERT_GT(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo WHERE IDStagione = ?", season), 0);
    ASSERT_GT(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Subalterni WHERE IDStagione = ?", season), 0);
    Focus(room);
    albero->Elimina();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Locali"), 0);
    // The season still exists here, so its readings for the room must have gone with the room
    // itself.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo"), 0);
    Focus(season);
    albero->Elimina();
    // The tables are counted whole, without a season in the condition. This season was the only
    // one, so any row left is an orphan.
    for (const char *t : {"Contabilizzazione_ContStagioni", "Contabilizzazione_ContStagioni_Generatori",
                          "Contabilizzazione_ContStagioni_Vettori", "Contabilizzazione_ContStagioni_Subalterni",
                          "Contabilizzazione_ContStagioni_Locali"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + t), 0) << t;
    // The open dataset has to forget the season as well, not just the table behind it.
    EXPECT_EQ(doc->Contabilizzazione_ContStagioni.RecordCount(), 0);
}

// --- copies inside the document --------------------------------------------------------------------

TEST_F(Albero, ADuplicatedSeasonCopiesItsFiveReadingTablesAndAValveItsPositions)
{
    // Gives the season something to record in all five tables: a generator with its fuel, a room
    // of collective use and a unit with an emitter. All of it comes before the season is added.
    Edit(doc->Contabilizzazione_DatiGenerali, "LocaliUsoCollettivo", true);
    NewGenerator(1, NewFuel("Metano"), true, false);
    Add(NodeOfKind(Locali), Locale, "Portineria");
    NewEmitter(NodesOfKind(Subalterno)[0], 500);
    const int season = Add(NodeOfKind(Stagioni), Stagione, "2024");
    // A value the test sets by hand. Finding 7 in the copy shows that the readings themselves were
    // copied and not just rows created afresh for a new season.
    Exec("UPDATE Contabilizzazione_ContStagioni_Generatori SET L1ContatoreCalore = 7 WHERE IDStagione = ?", season);
    regole->DBTree.RefreshTree();
    Focus(season);
    albero->Duplica();
    const int copy = albero->FocusedID();
    // Duplica is expected to focus the copy. If the focus had stayed put, the counts below would
    // compare the season with itself.
    ASSERT_NE(copy, season);
    EXPECT_EQ(Name(copy), "2024 [1]");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni WHERE ID = ?", copy), 1);
    for (const char *t : {"Contabilizzazione_ContStagioni_Generatori", "Contabilizzazione_ContStagioni_Vettori",
                          "Contabilizzazione_ContStagioni_Subalterni", "Contabilizzazione_ContStagioni_Locali",
                          "Contabilizzazione_ContStagioni_LocaliUsoCollettivo"}) {
        const std::string q = std::string("SELECT COUNT(*) FROM ") + t + " WHERE IDStagione = ?";
        // Equal counts alone would also hold for 0 and 0, so each table must have rows first.
        EXPECT_GT(Count(q, copy), 0) << t;
        EXPECT_EQ(Count(q, copy), Count(q, season)) << t;
    }
    EXPECT_EQ(Number("SELECT L1ContatoreCalore FROM Contabilizzazione_ContStagioni_Generatori WHERE IDStagione = ?", copy), 7);

    // Positions are rows keyed by ID_Valvola and not tree nodes, so copying the node and its valve
    // row would not bring them along.
    const int valve = Add(NodeOfKind(Valvole), Valvola, "V", 0);
    for (const char *n : {"N1", "N2"})
        Exec("INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Kv, Nome) VALUES (?, 0.1, ?)",
             Variant::Array({Variant(valve), Variant(n)}));
    Focus(valve);
    albero->Duplica();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?", albero->FocusedID()), 2);
}

TEST_F(Albero, ADuplicatedUnitIsUniqueAmongAllUnitsAndADuplicatedRoomComesAlone)
{
    const int unit = NodesOfKind(Subalterno)[0];
    const int room = Add(unit, RadiatoreSubalterno, "Bagno");
    Focus(unit);
    albero->Duplica();
    const int copy = albero->FocusedID();
    EXPECT_EQ(Name(copy), "Subalterno 1 [1]");
    // The copy stands in the same building as the original.
    EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", copy), Parent(unit));
    // Its room came along and belongs to the copy.
    const int copiedRoom = Count("SELECT ID FROM Contabilizzazione_Tree WHERE ParentID = ?", copy);
    ASSERT_GT(copiedRoom, 0);
    // The room's row must point to the new unit. Copied unchanged, it would still name the old
    // one.
    EXPECT_EQ(Count("SELECT ParentID FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ?", copiedRoom), copy);

    // Whatever hangs below a room stays behind when the room is copied.
    Child(room, Radiatore, "Sotto");
    // Child wrote straight to the document, so the view must reload to know of the new node.
    regole->DBTree.RefreshTree();
    Focus(room);
    albero->Duplica();
    const int roomCopy = albero->FocusedID();
    EXPECT_EQ(Name(roomCopy), "Bagno [1]");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE ParentID = ?", roomCopy), 0);
}

// --- import from an archive ---------------------------------------------------------------------

TEST_F(Albero, AnImportedGeneratorReusesTheDocumentFuelOfTheSameName)
{
    framework::TArchiveKelvo &a = Utente();
    db::TADOConnection &c = a.Connection;
    // The archive's fuels get fixed IDs that differ from the document's. Only the name links the
    // two sides, so an ID carried over unchanged would be caught.
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo, Posizione) VALUES (900, NULL, 'Metano', 61, 1)");
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo, Posizione, PCI) VALUES (901, NULL, 'Pellet', 61, 2, 4.9)");
    const int metano = NewFuel("Metano");
    struct Case {
        const char *what;
        Variant archiveFuel;
        // Each case judges the fuel ID that ends up in the document's generator row.
        std::function<void(int)> check;
    };
    const Case cases[] = {
        {"namesake", Variant(900), [&](int fuel) { EXPECT_EQ(fuel, metano); }},
        {"new fuel", Variant(901),
         [&](int fuel) {
             // Nothing in the document is called "Pellet", so the fuel must be brought in under an
             // ID of its own, with its PCI of 4.9.
             EXPECT_NE(fuel, metano);
             EXPECT_EQ(Value("SELECT Nome FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel).AsString(), "Pellet");
             EXPECT_EQ(Number("SELECT PCI FROM Contabilizzazione_Combustibili WHERE ID = ?", fuel), 4.9);
         }},
        {"no fuel", Variant(0), [&](int fuel) { EXPECT_EQ(fuel, 0); }},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // n is raised here and used again as the position below, so the cases get IDs 950, 951 and
        // 952 with positions 1, 2 and 3.
        const int id = 950 + n++;
        db::ExecSQLParams(c, "INSERT INTO GeneratoriTermici (ID, ParentID, Nome, Tipo, Posizione, Tipologia, Combustibile) "
                             "VALUES (?, NULL, 'Caldaia', 55, ?, 1, ?)",
                          Variant::Array({Variant(id), Variant(n), k.archiveFuel}));
        auto source = db::NewSQLQuery(c, "SELECT * FROM GeneratoriTermici WHERE ID = ?", Variant(id));
        source->Open();
        // Makes just the tree node; CopyNode then fills in the generator's row under that ID.
        const int node = Child(NodeOfKind(Generatori), Generatore, "Caldaia");
        // Clears what the previous case may have left, so each import starts afresh.
        albero->ImportExport().Reset();
        ASSERT_TRUE(albero->ImportExport().CopyNode(*source, node, Variant(NodeOfKind(Generatori))));
        k.check(Count("SELECT Combustibile FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", node));
        EXPECT_EQ(Count("SELECT Tipologia FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", node), 1);
    }
}

// --- export into the user archive ---------------------------------------------------------------

TEST_F(Albero, TwoExportedRadiatorsShareOneFolderAtTheEndOfTheRoot)
{
    // Fetched before any export, since this call also installs the archive callback that Esporta
    // depends on.
    framework::TArchiveKelvo &a = Utente();
    const int r1 = Add(NodeOfKind(Radiatori), Radiatore, "Tubolare");
    const int r2 = Add(NodeOfKind(Radiatori), Radiatore, "Piastra");
    // Only the second radiator gets a P50. The first stays NULL, so the listing can tell a copied
    // value from an empty one.
    Exec("UPDATE Contabilizzazione_CorpiScaldanti SET P50 = 120 WHERE ID = ?", r2);
    (void)a;
    // Max over no rows gives NULL, not 0. An archive root without children counts as 0 here, and
    // the new folder is then expected at position 1.
    const int lastBefore = InArchivio("SELECT Max(Posizione) FROM Contabilizzazione_CorpiScaldanti WHERE ParentID = "
                                      "(SELECT ID FROM Contabilizzazione_CorpiScaldanti WHERE Tipo = 1)")
                               .IsNull()
                               ? 0
                               : InArchivio("SELECT Max(Posizione) FROM Contabilizzazione_CorpiScaldanti WHERE ParentID = "
                                            "(SELECT ID FROM Contabilizzazione_CorpiScaldanti WHERE Tipo = 1)")
                                     .AsInteger();
    ASSERT_TRUE(albero->ImportExport().Esporta(r1));
    ASSERT_TRUE(albero->ImportExport().Esporta(r2));
    // Exported a second time on purpose: the archive must add a numbered copy, not overwrite the
    // first, and must not open a second folder.
    ASSERT_TRUE(albero->ImportExport().Esporta(r2));
    EXPECT_EQ(InArchivio("SELECT COUNT(*) FROM Contabilizzazione_CorpiScaldanti WHERE Nome = ?", Variant(kCartellaEsportati))
                  .AsInteger(),
              1);
    const Variant folder =
        InArchivio("SELECT ID FROM Contabilizzazione_CorpiScaldanti WHERE Nome = ?", Variant(kCartellaEsportati));
    EXPECT_EQ(InArchivio("SELECT Posizione FROM Contabilizzazione_CorpiScaldanti WHERE ID = ?", folder).AsInteger(),
              lastBefore + 1);
    auto q = db::NewSQLQuery(a.Connection,
                             "SELECT Nome, Posizione, Tipo, P50 FROM Contabilizzazione_CorpiScaldanti WHERE ParentID = ? "
                             "ORDER BY Posizione",
                             folder);
    q->Open();
    std::vector<std::string> rows;
    for (; !q->Eof(); q->Next())
        rows.push_back(q->Fields()[0].AsString() + " " + q->Fields()[1].AsString() + " " + q->Fields()[2].AsString() +
                       " " + (q->Fields()[3].IsNull() ? "-" : q->Fields()[3].AsString()));
    // Name, position, Tipo and P50 of each row, with "-" for NULL. The repeated export shows as
    // "Piastra [1]" in position 3.
    EXPECT_EQ(rows, (std::vector<std::string> {"Tubolare 1 64 -", "Piastra 2 64 120", "Piastra [1] 3 64 120"}));
    EXPECT_EQ(albero->ImportExport().Mode(), TImportExport::ModoImporta);
}

TEST_F(Albero, AnExportedGeneratorFindsItsFuelInTheArchiveOrBringsIt)
{
    framework::TArchiveKelvo &a = Utente();
    if (!a.Combustibili.Active()) a.Combustibili.Open();
    db::TADOConnection &c = a.Connection;
    const Variant root = db::LookupValue(c, "SELECT ID FROM Combustibili WHERE Tipo = 1");
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ParentID, Nome, Tipo, Posizione) VALUES (?, 'Gas', 3, 50)", root);
    const Variant gas = db::LookupValue(c, "SELECT ID FROM Combustibili WHERE Nome = 'Gas' AND Tipo = 3");
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ParentID, Nome, Tipo, Posizione) VALUES (?, 'Metano', 61, 1)", gas);
    const Variant archived = db::LookupValue(c, "SELECT ID FROM Combustibili WHERE Nome = 'Metano' AND Tipo = 61");
    // Stops the test if another folder of Tipo 3 sorts before this one, as the fuel was placed
    // below it on purpose.
    ASSERT_EQ(db::LookupValue(c, "SELECT TOP 1 ID FROM Combustibili WHERE Tipo = 3 ORDER BY ParentID, Posizione, ID"), gas);

    const int g1 = NewGenerator(1, NewFuel("Metano"), true, false);
    const int g2 = NewGenerator(1, NewFuel("Cippato"), true, false);
    ASSERT_TRUE(albero->ImportExport().Esporta(g1));
    // The generator must point to the fuel already in the archive, even though that one lies in a
    // different folder from the exported elements.
    EXPECT_EQ(InArchivio("SELECT Combustibile FROM GeneratoriTermici WHERE Nome = 'Generatore'"), archived);
    // Counted after the first export, so only what the second one adds shows in the difference.
    const int fuels = InArchivio("SELECT COUNT(*) FROM Combustibili").AsInteger();
    ASSERT_TRUE(albero->ImportExport().Esporta(g2));
    EXPECT_EQ(InArchivio("SELECT COUNT(*) FROM Combustibili").AsInteger(), fuels + 2);  // the fuel and its folder
    const Variant brought = InArchivio("SELECT ID FROM Combustibili WHERE Nome = 'Cippato' AND Tipo = 61");
    ASSERT_FALSE(brought.IsNullOrEmpty());
    EXPECT_EQ(InArchivio("SELECT Nome FROM Combustibili WHERE ID = (SELECT ParentID FROM Combustibili WHERE ID = ?)", brought)
                  .AsString(),
              kCartellaEsportati);
    // Both generators have the same name, so the second arrives numbered. Its fuel must be the
    // archive's new ID and not the one used in the document.
    EXPECT_EQ(InArchivio("SELECT Combustibile FROM GeneratoriTermici WHERE Nome = 'Generatore [1]'"), brought);
}

TEST_F(Albero, AnExportThatFailsOrFindsNoRowLeavesTheArchiveAlone)
{
    framework::TArchiveKelvo &a = Utente();
    // Sums the three tables an export here could write to. Folders are rows of the same tables, so
    // a leftover folder would show as well.
    auto total = [&] {
        return InArchivio("SELECT COUNT(*) FROM Contabilizzazione_Valvole").AsInteger() +
               InArchivio("SELECT COUNT(*) FROM Contabilizzazione_PosizioniValvole").AsInteger() +
               InArchivio("SELECT COUNT(*) FROM Contabilizzazione_CorpiScaldanti").AsInteger();
    };
    if (!a.Contabilizzazione_Valvole.Active()) a.Contabilizzazione_Valvole.Open();
    if (!a.Contabilizzazione_CorpiScaldanti.Active()) a.Contabilizzazione_CorpiScaldanti.Open();
    const int before = total();
    // A radiator node whose row is gone: nothing is written, and the caller hears so.
    const int orphan = Child(NodeOfKind(Radiatori), Radiatore, "Senza riga");
    // A missing row is reported by the return value. The refused insert further down reaches the
    // caller as an exception.
    EXPECT_FALSE(albero->ImportExport().Esporta(orphan));
    EXPECT_EQ(total(), before);
    // A valve whose positions the archive refuses: the valve and the folder go back too.
    const int valve = Add(NodeOfKind(Valvole), Valvola, "V", 0);
    Exec("INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Kv, Nome) VALUES (?, 0.1, 'N1')", valve);
    // SQLite's ABORT undoes only the statement that failed. Anything the export wrote before it
    // stays unless the export rolls back its own work, and that is what this checks.
    a.Connection.Database().ExecuteNative("CREATE TRIGGER Rifiuta BEFORE INSERT ON Contabilizzazione_PosizioniValvole "
                                          "BEGIN SELECT RAISE(ABORT, 'posizione rifiutata'); END");
    EXPECT_ANY_THROW(albero->ImportExport().Esporta(valve));
    EXPECT_EQ(total(), before);
    // The mode must return to import after a throw too, or the next copy would run in the wrong
    // direction.
    EXPECT_EQ(albero->ImportExport().Mode(), TImportExport::ModoImporta);
}

} // namespace

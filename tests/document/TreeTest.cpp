// The project tree: the default tree of a new document, the scenario tree,
// and the upgrades of older trees when they are opened.

#include "DocumentTestSupport.h"

#include "document/TreeKinds.h"
#include "lib/db/GenUtilsDB.h"

#include <algorithm>
#include <tuple>

using namespace kelvo;
using namespace kelvo::document;
using namespace kelvo::document::testing;

namespace {

// One row of the Tree table as Rows() reads it. Whole vectors of these are compared before and
// after a reopening, so a node that was renamed, moved, renumbered or given another ID shows up as
// a difference. Other columns, such as Scenario, are not part of the comparison.
struct TreeRow {
    int id, parent, position, kind;
    std::string name;
    bool operator==(const TreeRow &o) const
    {
        // Both tie lists must name the same fields in the same order. A column added to the struct
        // but not here would be read and printed, yet a change in it would go unnoticed.
        return std::tie(id, parent, position, kind, name) == std::tie(o.id, o.parent, o.position, o.kind, o.name);
    }
};

// GoogleTest picks this operator up when a comparison of rows fails, and prints readable rows
// instead of raw bytes.
std::ostream &operator<<(std::ostream &out, const TreeRow &r)
{
    return out << "{" << r.id << " parent " << r.parent << " pos " << r.position << " kind " << r.kind << " \""
               << r.name << "\"}";
}

// The helpers query the tables through doc->Connection and not through the doc->Tree dataset, so
// the tests see what is stored, whatever row or state the dataset is in.
struct TreeTest : DocumentFixture {
    // Returns the first value of the query as an integer. It serves for IDs, parents and positions
    // as well as for real counts, so a query passed here should select one column and match one
    // row.
    int Count(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(doc->Connection, sql, params).AsInteger();
    }
    std::vector<TreeRow> Rows()
    {
        std::vector<TreeRow> rows;
        // Reads the project tree and leaves the scenario nodes out. The order by ID is the order
        // of insertion, which lets the default tree be compared with a list index by index. It is
        // not the order by position.
        auto q = db::NewSQLQuery(doc->Connection,
                                 "SELECT ID, ParentID, Posizione, Tipo, Nome FROM Tree WHERE Scenario = ? ORDER BY ID",
                                 Variant(false));
        q->Open();
        for (; !q->Eof(); q->Next())
            rows.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("ParentID").AsInteger(),
                            q->FieldByName("Posizione").AsInteger(), q->FieldByName("Tipo").AsInteger(),
                            q->FieldByName("Nome").AsString()});
        return rows;
    }
    // The lowest ID wins where a kind occurs more than once. For kDocumentazione that is the outer
    // folder, not the "Edificio" inside it; for zones and dwelling units it is the one of the
    // default tree, even after a test has added more.
    int NodeOfKind(int kind) { return Count("SELECT MIN(ID) FROM Tree WHERE Tipo = ? AND Scenario = 0", kind); }
    // There is no MIN and no scenario filter here, so this is meant for kinds that occur once in
    // the whole table, as the calculation pages do.
    int PositionOf(int kind) { return Count("SELECT Posizione FROM Tree WHERE Tipo = ?", kind); }
    // Takes a node out as an older tree would lack it, closing the gap after it.
    void RemoveKind(int kind)
    {
        const int id = NodeOfKind(kind);
        // The parent and position have to be read before the delete, which takes them away. The
        // two columns come back as one array value, which then fills both placeholders of the
        // UPDATE below.
        const Variant parentAndPosition =
            db::LookupValue(doc->Connection, "SELECT ParentID, Posizione FROM Tree WHERE ID = ?", id);
        db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE ID = ?", id);
        // Taking out the audit page at position 4 moves the pages at 5, 6 and 7 to 4, 5 and 6. A
        // sibling that shares the removed position stays where it is, because the condition is
        // strictly greater.
        db::ExecSQLParams(doc->Connection, "UPDATE Tree SET Posizione = Posizione - 1 WHERE ParentID = ? AND Posizione > ?",
                          parentAndPosition);
    }
    // Opening the Tree dataset is what builds a missing tree and upgrades an older one, so closing
    // and opening it runs that work again on the same document.
    void Reopen()
    {
        doc->Tree.Close();
        doc->Tree.Open();
    }
};

// --- the tree of a new document --------------------------------------------------------------------

struct ExpectedNode {
    // A node as the tests expect it. The parent is named by its kind and not by its ID, since IDs
    // are given by the database. Both the default tree and the scenario tree are checked with this
    // type.
    const char *name;
    int kind, parentKind, position;  // parentKind 0: no parent
};

TEST_F(TreeTest, ANewDocumentGetsTheDefaultTreeWithItsObjectRows)
{
    using namespace tree;
    // Listed in the order of creation, so "Layout" at position 3 comes before "Edificio" at
    // position 2, and "Accumuli" follows its plant at once. Positions are not unique among
    // siblings: two pages under "Calcolo edificio" stand at 3, and two nodes under the root at 8
    // with none at 7. The test holds the tree to exactly these numbers.
    const ExpectedNode expected[] = {
        {"Certificazione energetica", kCertificazione, 0, 1},
        {"Dati generali", kDatiGenerali, kCertificazione, 1},
        {"Informazioni generali", kInformazioniGenerali, kDatiGenerali, 1},
        {"Dati climatici", kDatiClimatici, kDatiGenerali, 2},
        {"Metodo di calcolo", kMetodoCalcolo, kDatiGenerali, 3},
        {"Caratteristiche edificio", kCaratteristicheEdificio, kDatiGenerali, 4},
        {"Fattori tipologici", kFattoriTipologici, kDatiGenerali, 5},
        {"Soggetti", kSoggetti, kDatiGenerali, 6},
        {"Strutture", kStrutture, kCertificazione, 2},
        {"Pareti", kPareti, kStrutture, 1},
        {"Solai", kSolai, kStrutture, 2},
        {"Vetrate", kVetrate, kStrutture, 3},
        {"Ponti termici", kPontiTermici, kStrutture, 4},
        {"Porte", kPorte, kStrutture, 5},
        {"Finestre", kFinestre, kStrutture, 6},
        {"Centrali elettriche", kCentraliElettriche, kCertificazione, 3},
        {"Centrali termiche", kCentraliTermiche, kCertificazione, 4},
        {"Centrale termica", kCentraleTermica, kCentraliTermiche, 1},
        {"Accumuli", kAccumuli, kCentraleTermica, 1},  // made by the plant's own rule
        {"Edifici", kEdifici, kCertificazione, 5},
        {"Zone termiche non calcolate", kZoneNonCalcolate, kEdifici, 1},
        {"Layout", kLayout, kEdifici, 3},
        {"Edificio", kEdificio, kEdifici, 2},
        {"Subalterno", kSubalterno, kEdificio, 1},
        {"Zona termica", kZonaTermica, kSubalterno, 1},
        {"Fatture e bollette", kFatture, kSubalterno, 2},
        {"Calcolo edificio", kCalcoloEdificio, kCertificazione, 6},
        {"Calcolo", kCalcolo, kCalcoloEdificio, 1},
        {"Edificio di riferimento requisiti", kRiferimentoRequisiti, kCalcoloEdificio, 2},
        {"Edificio di riferimento standard", kRiferimentoStandard, kCalcoloEdificio, 3},
        {"Calcolo diagnosi", kCalcoloDiagnosi, kCalcoloEdificio, 3},
        {"Diagnosi energetica", kDiagnosiEnergetica, kCalcoloEdificio, 4},
        {"Verifiche legge 10", kVerificheLegge10, kCalcoloEdificio, 5},
        {"Verifiche riqualificazione", kVerificheRiqualificazione, kCalcoloEdificio, 6},
        {"Verifiche conto termico", kVerificheContoTermico, kCalcoloEdificio, 7},
        {"Dati descrittivi", kDatiDescrittivi, kCertificazione, 8},
        {"Dati descrittivi", kDatiDescrittiviPagina, kDatiDescrittivi, 1},
        {"Fonti rinnovabili", kFontiRinnovabili, kDatiDescrittivi, 2},
        {"Deroghe", kDeroghe, kDatiDescrittivi, 3},
        {"Allegati", kAllegati, kDatiDescrittivi, 4},
        {"Dichiarazione di rispondenza", kDichiarazioneRispondenza, kDatiDescrittivi, 5},
        {"Documentazione", kDocumentazione, kCertificazione, 8},
        {"Anagrafica documenti", kAnagraficaDocumenti, kDocumentazione, 1},
        {"Edificio", kDocumentazione, kDocumentazione, 2},
        {"Dichiarazione agevolazione fiscale 2007", kAgevolazioneFiscale, kDocumentazione, 1},
    };
    const std::vector<TreeRow> rows = Rows();
    // The 44 nodes of the default tree and the storage folder of its plant.
    ASSERT_EQ(rows.size(), std::size(expected));
    // Maps each ID to its kind so that a parent ID can be checked against parentKind. A parent ID
    // that belongs to no row reads as kind 0, which fails for every node but the root.
    std::map<int, int> kindOf;
    for (const TreeRow &r : rows) kindOf[r.id] = r.kind;
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].kind, expected[i].kind);
        EXPECT_EQ(rows[i].position, expected[i].position);
        // Two nodes have the kind kDocumentazione, so this check cannot tell which of them is the
        // parent. The queries on the declaration further down settle that.
        EXPECT_EQ(rows[i].parent == 0 ? 0 : kindOf[rows[i].parent], expected[i].parentKind);
    }

    // Each of these tables holds one row whose ID is the ID of its tree node. The count is checked
    // first, because the second query has no condition and means something only with a single row.
    for (const auto &[table, kind] : std::vector<std::pair<std::string, int>>{{"CentraliTermiche", kCentraleTermica},
                                                                                {"Edifici", kEdificio},
                                                                                {"Subalterni", kSubalterno},
                                                                                {"[Zone]", kZonaTermica},
                                                                                {"Asseverazioni", kAgevolazioneFiscale}}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM " + table), 1);
        EXPECT_EQ(Count("SELECT ID FROM " + table), NodeOfKind(kind));
    }
    // The zone hangs under the dwelling unit and is heated.
    EXPECT_EQ(Count("SELECT ParentID FROM [Zone]"), NodeOfKind(kSubalterno));
    EXPECT_TRUE(db::LookupValue(doc->Connection, "SELECT Riscaldata FROM [Zone]").AsBoolean());
    // The declaration lies under the documentation's own "Edificio".
    const int declarationParent = Count("SELECT ParentID FROM Tree WHERE ID = ?", NodeOfKind(kAgevolazioneFiscale));
    EXPECT_EQ(Count("SELECT Tipo FROM Tree WHERE ID = ?", declarationParent), kDocumentazione);
    // Going two levels up tells the two nodes of this kind apart. From a declaration placed
    // directly under the outer folder, the second step would reach kCertificazione.
    EXPECT_EQ(Count("SELECT Tipo FROM Tree WHERE ID = (SELECT ParentID FROM Tree WHERE ID = ?)", declarationParent),
              kDocumentazione);
    // Tree ends on its first row, the root.
    EXPECT_EQ(doc->Tree.FieldByName("Tipo").AsInteger(), kCertificazione);
}

TEST_F(TreeTest, OpeningTheDefaultTreeAgainChangesNothing)
{
    // The rows are compared with their IDs, so a tree that was deleted and built again would fail
    // too. The two counts catch object rows added a second time beside an unchanged tree.
    const std::vector<TreeRow> before = Rows();
    Reopen();
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM CentraliTermiche"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM [Zone]"), 1);
}

// An object row that cannot be written leaves no part of the tree behind.
TEST_F(TreeTest, AFailureWhileBuildingTheDefaultTreeLeavesNothing)
{
    // With no nodes left, the next opening builds the default tree from the start. The object rows
    // of the first tree must go with their nodes here, since the counts below expect 0 in every
    // table.
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree");
    // The declaration is the last node of the default tree, so the refused insert comes when the
    // plant, building, unit and zone have already been written. That makes it a full test of
    // taking everything back.
    doc->Connection.Database().ExecuteNative(
        "CREATE TRIGGER refuse BEFORE INSERT ON Asseverazioni BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    doc->Tree.Close();
    EXPECT_ANY_THROW(doc->Tree.Open());
    for (const char *table : {"Tree", "CentraliTermiche", "Distribuzione", "Edifici", "Subalterni", "[Zone]",
                              "Zone_Sistemi", "Asseverazioni"})
        EXPECT_EQ(Count(std::string("SELECT COUNT(*) FROM ") + table), 0) << table;
    // The datasets must not go on showing rows that the database has taken back. One that was left
    // closed passes as it is.
    for (db::TQXDataSet *ds : {&doc->CentraliTermiche, &doc->Edifici, &doc->Subalterni, &doc->Zone})
        if (ds->Active()) {
            EXPECT_TRUE(ds->IsEmpty()) << ds->Name();
        }
}

// --- upgrades of older trees ------------------------------------------------------------------------

TEST_F(TreeTest, AnOlderTreeGetsTheAuditPageBeforeTheLegalChecksOnce)
{
    // Kept from before the removal, as the tree that the upgrade has to arrive at again.
    const std::vector<TreeRow> complete = Rows();
    RemoveKind(tree::kDiagnosiEnergetica);
    // Confirms the starting point: with the audit page gone, the legal checks have moved from 5 to
    // 4. The upgrade must put the page at 4 and push the three pages after it back to 5, 6 and 7.
    ASSERT_EQ(PositionOf(tree::kVerificheLegge10), 4);
    Reopen();
    EXPECT_EQ(PositionOf(tree::kDiagnosiEnergetica), 4);
    EXPECT_EQ(PositionOf(tree::kVerificheLegge10), 5);
    EXPECT_EQ(PositionOf(tree::kVerificheRiqualificazione), 6);
    EXPECT_EQ(PositionOf(tree::kVerificheContoTermico), 7);
    EXPECT_EQ(Count("SELECT ParentID FROM Tree WHERE Tipo = ?", tree::kDiagnosiEnergetica),
              NodeOfKind(tree::kCalcoloEdificio));
    EXPECT_EQ(doc->GetTreeNodeName(NodeOfKind(tree::kDiagnosiEnergetica)), "Diagnosi energetica");
    // The same tree as a new one, but for the new node's ID; a second opening changes nothing.
    auto withoutIds = [](std::vector<TreeRow> rows) {
        // The page that is put back gets a new ID, and since Rows() orders by ID it would come
        // last. Clearing the IDs and sorting by parent, position, kind and name makes both trees
        // comparable. Parent IDs can stay, because the removed page had no children.
        for (TreeRow &r : rows) r.id = 0;
        std::sort(rows.begin(), rows.end(), [](const TreeRow &a, const TreeRow &b) {
            return std::tie(a.parent, a.position, a.kind, a.name) < std::tie(b.parent, b.position, b.kind, b.name);
        });
        return rows;
    };
    const std::vector<TreeRow> once = Rows();
    EXPECT_EQ(withoutIds(once), withoutIds(complete));
    Reopen();
    // This time the IDs count as well: a second opening must not remove the page and insert it
    // again.
    EXPECT_EQ(Rows(), once);
}

// A page to take out, the name it must come back with, and the neighbour that has to make room for
// it.
struct MissingPage {
    int kind;
    const char *name;
    int before;  // the kind whose position it takes
};

TEST_F(TreeTest, MissingCalculationPagesAreInsertedBeforeTheirNeighbour)
{
    const MissingPage cases[] = {
        {tree::kCalcoloDiagnosi, "Calcolo diagnosi", tree::kDiagnosiEnergetica},
        {tree::kRiferimentoStandard, "Edificio di riferimento standard", tree::kCalcoloDiagnosi},
        {tree::kRiferimentoRequisiti, "Edificio di riferimento requisiti", tree::kRiferimentoStandard},
    };
    // The cases share one document, so each starts from the tree that the previous one left after
    // its upgrade.
    for (const MissingPage &c : cases) {
        SCOPED_TRACE(c.name);
        RemoveKind(c.kind);
        // Read after the removal, because closing the gap can move the neighbour. In the first
        // case "Diagnosi energetica" goes from 4 to 3; the page must then return at 3 and push it
        // back to 4.
        const int neighbour = PositionOf(c.before);
        Reopen();
        ASSERT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = ?", c.kind), 1);
        EXPECT_EQ(PositionOf(c.kind), neighbour);
        EXPECT_EQ(PositionOf(c.before), neighbour + 1);
        EXPECT_EQ(doc->GetTreeNodeName(NodeOfKind(c.kind)), c.name);
    }
}

TEST_F(TreeTest, TheOldReferenceBuildingPageIsRenamed)
{
    // Puts the earlier name back on the page. The upgrade has to rename this node in place, so the
    // count below makes sure that no second page of the kind was added.
    db::ExecSQLParams(doc->Connection, "UPDATE Tree SET Nome = 'Edificio di riferimento' WHERE Tipo = ?",
                      tree::kRiferimentoRequisiti);
    Reopen();
    EXPECT_EQ(doc->GetTreeNodeName(NodeOfKind(tree::kRiferimentoRequisiti)), "Edificio di riferimento requisiti");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = ?", tree::kRiferimentoRequisiti), 1);
}

TEST_F(TreeTest, DwellingUnitsGetTheirBillsPageAndZonesTheirAuditRows)
{
    // Both IDs are taken before more units and zones are added, while each kind still has one
    // node.
    const int unit = NodeOfKind(tree::kSubalterno);
    const int zone = NodeOfKind(tree::kZonaTermica);
    const int secondUnit = doc->AddTreeNode("Subalterno 2", NodeOfKind(tree::kEdificio), tree::kSubalterno, 2);
    doc->AddTreeNode("Zona 2", secondUnit, tree::kZonaTermica, 1);
    // The gap between positions 1 and 4 is on purpose. The bills page must go to 5, one past the
    // highest position, and not to 3, one past the number of children. In the first unit, with its
    // zone at 1, it goes to 2.
    doc->AddTreeNode("Zona 3", secondUnit, tree::kZonaTermica, 4);
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Tipo = ?", tree::kFatture);
    db::ExecSQLParams(doc->Connection, "DELETE FROM Zone_Diagnosi");
    Reopen();
    EXPECT_EQ(Count("SELECT Posizione FROM Tree WHERE Tipo = ? AND ParentID = ?",
                    Variant::Array({Variant(tree::kFatture), Variant(unit)})),
              2);
    EXPECT_EQ(Count("SELECT Posizione FROM Tree WHERE Tipo = ? AND ParentID = ?",
                    Variant::Array({Variant(tree::kFatture), Variant(secondUnit)})),
              5);
    // Every zone node gets an audit row, whether or not it has a zone row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Zone_Diagnosi"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Zone_Diagnosi WHERE IDZona = ? AND Funzionamento = 0 AND Metodo = 0", zone),
              1);

    // With audit rows present none are added.
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Tipo = ?", tree::kFatture);
    // One audit row is enough to keep the zones from being filled in, even though two zones now
    // lack theirs. The bills pages follow another rule: they were deleted again, and both units
    // get theirs back.
    db::ExecSQLParams(doc->Connection, "DELETE FROM Zone_Diagnosi WHERE IDZona <> ?", zone);
    Reopen();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Zone_Diagnosi"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Tree WHERE Tipo = ?", tree::kFatture), 2);
}

// --- a refresh asked for while the tree was being edited ---------------------------------------------

TEST_F(TreeTest, APendingRefreshRunsAfterTheNextPostOrCancel)
{
    // Both ways of leaving the edit state must run the pending refresh, so the same steps are done
    // once with each.
    for (bool post : {true, false}) {
        SCOPED_TRACE(post ? "post" : "cancel");
        const int root = NodeOfKind(tree::kCertificazione);
        const int layout = NodeOfKind(tree::kLayout);
        ASSERT_TRUE(doc->Tree.Locate("ID", layout));
        doc->Tree.Edit();
        // The first pass stores "Pianta". In the second the row therefore differs from the
        // "Layout" typed here, and the cancel drops a real change.
        doc->Tree.FieldByName("Nome").SetAsString(post ? "Pianta" : "Layout");
        // Rows written behind the dataset while it is in edit, as the room rebuild does.
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tree (ParentID, Nome, Tipo, Posizione) VALUES (?, 'Nuovo', 999, 9)",
                          root);
        const int added = Count("SELECT MAX(ID) FROM Tree");
        doc->SetTreeRefreshPending(true);
        if (post) doc->Tree.Post();
        else doc->Tree.Cancel();
        EXPECT_FALSE(doc->TreeRefreshPending());
        // Lookup searches the rows the dataset holds, not the table. Finding the new node there
        // proves that the dataset was read again.
        EXPECT_TRUE(doc->Tree.Lookup("ID", added, "Nome") == Variant("Nuovo"));
        // The current row is kept.
        EXPECT_EQ(doc->Tree.FieldByName("ID").AsInteger(), layout);
        // Removes the added node and rereads the dataset, so the second pass starts with both in
        // step.
        db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE ID = ?", added);
        doc->Tree.Requery();
    }
}

// --- the scenario tree -----------------------------------------------------------------------------------

TEST_F(TreeTest, TheScenarioTreeIsBuiltOnceWithItsScenarioRow)
{
    const std::vector<TreeRow> project = Rows();
    // In scenario mode, opening Tree builds the scenario tree. It is opened twice, because a
    // second build would show up as extra rows in the list and in Scenari. The mode is switched
    // off again before the project rows are compared.
    doc->SetScenarioMode(true);
    Reopen();
    Reopen();
    doc->SetScenarioMode(false);
    EXPECT_EQ(Rows(), project);
    // The left join keeps the root, which has no parent row; its missing parent kind is compared
    // with 0.
    auto q = db::NewSQLQuery(doc->Connection,
                             "SELECT t.Nome, t.Tipo, t.Posizione, p.Tipo AS ParentTipo FROM Tree AS t LEFT JOIN Tree AS "
                             "p ON t.ParentID = p.ID WHERE t.Scenario = ? ORDER BY t.ID",
                             Variant(true));
    q->Open();
    const ExpectedNode expected[] = {
        {"Interventi migliorativi", tree::kInterventiMigliorativi, 0, 2},
        {"Dati generali", tree::kScenariDatiGenerali, tree::kInterventiMigliorativi, 1},
        {"Scenari", tree::kScenari, tree::kInterventiMigliorativi, 2},
        {"Scenario", tree::kScenario, tree::kScenari, 1},
        {"Calcolo scenari", tree::kCalcoloScenari, tree::kInterventiMigliorativi, 3},
        {"Calcolo", tree::kCalcoloScenariPagina, tree::kCalcoloScenari, 1},
    };
    for (const ExpectedNode &e : expected) {
        SCOPED_TRACE(e.name);
        // An assertion that stops the test, so that a tree with too few nodes is not read past its
        // end.
        ASSERT_FALSE(q->Eof());
        EXPECT_EQ(q->FieldByName("Nome").AsString(), e.name);
        EXPECT_EQ(q->FieldByName("Tipo").AsInteger(), e.kind);
        EXPECT_EQ(q->FieldByName("Posizione").AsInteger(), e.position);
        EXPECT_EQ(q->FieldByName("ParentTipo").AsInteger(), e.parentKind);
        q->Next();
    }
    EXPECT_TRUE(q->Eof());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM Scenari"), 1);
    // As with the project's objects, the scenario row carries the ID of its node.
    EXPECT_EQ(Count("SELECT ID FROM Scenari"), Count("SELECT ID FROM Tree WHERE Tipo = ?", tree::kScenario));
}

} // namespace

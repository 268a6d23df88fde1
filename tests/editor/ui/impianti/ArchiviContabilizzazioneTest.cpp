// The heat-accounting component archives over the work area's program
// archives and a document: temperature profiles edited in their hourly grid,
// components listed and created by kind, the radiator's geometry caption,
// valves with their positions kept with the valve's own post, and the
// document's items under one root.

#include "AnswerDialog.h"
#include "ArchiviProva.h"
#include "../DocumentoProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameContabilizzazione.h"
#include "archives/ValvoleRegole.h"
#include "editor/ui/impianti/frmArchiveContabilizzazione.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/dlgInput.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::Nome;

namespace {

// Runs the accounting archive forms against the user archive's database, and the valve form also
// against a document's own. Items are created through the form's commands, with Nome() giving the
// name just before each one; IDDi() then finds the row by that name and Focus() opens its page.
// Checks compare the page, which may hold pending edits, with what SQL reads back from the tables.
// A started program must exist before the connection is asked for, and names must stay unique
// within a table for the lookups to hold.
db::TADOConnection &ConnessioneUtente() { return GetDocsManager().GetUserArchiveKelvo()->Connection; }

// The table name is joined into the SQL because an identifier cannot be bound as a parameter; only
// the item's name is bound. Callers test the result with IsNullOrEmpty to learn whether the item
// was created.
Variant IDDi(const std::string &table, const std::string &nome)
{
    return db::LookupValue(ConnessioneUtente(), "SELECT ID FROM " + table + " WHERE Nome = ?", Variant(nome));
}

// Settles after the move, so that callers can read the current page straight away. The page
// pointer should be taken after this call, not before.
bool Focus(TArchiveFormBase &w, const Variant &id)
{
    const bool ok = w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(id));
    framework::ui::test::TestProgram::Settle();
    return ok;
}

// A category under the root of the user archive, then focused.
Variant Categoria(TArchiveFormBase &w, const std::string &table, const std::string &nome)
{
    w.SelectClick(asUser);
    // A new category is made from the root, so the root has to hold the focus first. An empty
    // Variant tells the caller that this failed.
    if (!w.Tree->UserFocus(w.Tree->Data().FirstTopLevel())) return Variant();
    Nome(QString::fromStdString(nome));
    // Forms derived from TArchivePerTipologiaBase have a separate action for categories, since
    // their New button opens a menu of kinds; in the other forms New on the root makes the
    // category.
    if (auto *k = dynamic_cast<TArchivePerTipologiaBase *>(&w))
        k->pmNuovaCategoria->trigger();
    else
        w.btnNewClick();
    framework::ui::test::TestProgram::Settle();
    const Variant id = IDDi(table, nome);
    // The category is left focused, so the item a test creates next starts from it.
    Focus(w, id);
    return id;
}

// Reads the names shown in the grid, including rows not yet posted; PosizioniSalvate is its
// counterpart for the table.
std::vector<std::string> NomiRighe(QTableWidget *grid)
{
    std::vector<std::string> r;
    for (int i = 0; i < grid->rowCount(); ++i) r.push_back(grid->item(i, 0)->text().toStdString());
    return r;
}

// Asks the database, not the page, so pending changes do not appear here. Ordering by ID makes the
// comparisons depend on the order in which the rows were inserted.
std::vector<std::string> PosizioniSalvate(const Variant &valvola)
{
    std::vector<std::string> r;
    auto q = db::NewSQLQuery(ConnessioneUtente(),
                             "SELECT Nome FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ? ORDER BY ID", valvola);
    q->Open();
    for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("Nome").AsString());
    return r;
}

} // namespace

class ArchiviContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    // Follows one value through the three forms it takes: typed in the grid, packed in the Profilo
    // text, and shown again after the post.
    void aProfileIsEditedInItsHourlyGrid()
    {
        test::TestProgram program;
        program.Start();
        TArchiveProfiliDiagnosiForm w;
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio profili di temperatura"));
        QVERIFY(!Categoria(w, "ProfiliDiagnosi", "Uffici").IsNullOrEmpty());
        Nome("Lunedì");
        w.btnNewClick();
        test::TestProgram::Settle();
        const Variant id = IDDi("ProfiliDiagnosi", "Lunedì");
        QVERIFY(!id.IsNullOrEmpty());
        QCOMPARE(db::LookupValue(ConnessioneUtente(), "SELECT Tipo FROM ProfiliDiagnosi WHERE ID = ?", id).AsInteger(), 62);
        QVERIFY(Focus(w, id));
        auto *page = qobject_cast<TProfiloDiagnosiFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        // An empty profile shows 24 zeros.
        QCOMPARE(page->GridProfilo->columnCount(), 24);
        for (int i = 0; i < 24; ++i) QCOMPARE(page->GridProfilo->item(0, i)->text(), QString("0,0"));

        // A typed cell puts the row into edit; the post writes the 24 hours back.
        page->GridProfilo->item(0, 8)->setText("21,54");
        db::TDataSet *ds = w.TreeDataSet();
        QCOMPARE(ds->State(), db::dsEdit);
        page->GridProfilo->item(0, 9)->setText("");  // never empty: a zero
        QCOMPARE(page->GridProfilo->item(0, 9)->text(), QString("0,0"));
        ds->Post();
        const std::string profilo =
            db::LookupValue(ConnessioneUtente(), "SELECT Profilo FROM ProfiliDiagnosi WHERE ID = ?", id).AsString();
        // Each of the 24 hours takes 5 characters, so the text is 24 × 5 = 120 long.
        QCOMPARE(int(profilo.size()), 120);
        // Cell 8 starts at character 8 × 5 = 40. The typed "21,54" is kept to one decimal, written
        // with a point and padded on the left to five characters: " 21.5". The grid shows the same
        // value with a comma.
        QCOMPARE(QString::fromStdString(profilo.substr(40, 5)), QString(" 21.5"));
        QCOMPARE(page->GridProfilo->item(0, 8)->text(), QString("21,5"));
    }

    void componentsAreListedAndCreatedByKind()
    {
        test::TestProgram program;
        program.Start();
        // Declared outside the block because the second form, opened after the first is gone,
        // looks for the same IDs.
        Variant categoria, ripartitore, contatore;
        {
            TArchiveComponentiForm w;
            w.PrepareExecute(nullptr);
            w.show();
            categoria = Categoria(w, "Contabilizzazione_Componenti", "Misura");
            QVERIFY(!categoria.IsNullOrEmpty());
            // Off the root "Nuovo" is the kinds' menu, "Nuova categoria" only on the root.
            QVERIFY(w.btnNew->menu() == w.NewMenu);
            // Categoria() left the focus on the new category, so this is the state away from the
            // root: the kinds can be created, a category cannot.
            QVERIFY(!w.pmNuovaCategoria->isEnabled());
            for (QAction *a : w.NewKinds) QVERIFY(a->isEnabled());
            QCOMPARE(int(w.NewKinds.size()), 3);

            struct Caso {
                const char *bottone, *nome;
                int tipologia;
                const char *titolo;
                bool ripartitore;
            };
            // The third column is the Tipologia expected in the table. The values are not
            // consecutive, so a kind cannot be derived from its place in the menu.
            const Caso casi[] = {
                {"btnNuovoRipartitoreCalore", "R1", 0, "Ripartitore di calore", true},
                {"btnNuovoContatoreCalore", "C1", 1, "Contatore di calore", false},
                {"btnNuovoContatoreAcquaCalda", "A1", 3, "Contatore volumetrico di acqua calda sanitaria", false},
            };
            for (const Caso &c : casi) {
                // Each round ends with the focus on the component it made, so the category is
                // focused again before the next is created.
                QVERIFY(Focus(w, categoria));
                // The actions are found by object name, so renaming one breaks this lookup even if
                // its caption stays the same.
                QAction *voce = w.NewMenu->findChild<QAction *>(c.bottone);
                QVERIFY2(voce, c.bottone);
                Nome(c.nome);
                voce->trigger();
                test::TestProgram::Settle();
                // The proposed name depends on the last kind chosen from the menu, so it is read
                // after the trigger and compared with the rule in archives.
                QCOMPARE(w.GetNewItemName(), archives::NomeNuovoComponente(c.tipologia));
                const Variant id = IDDi("Contabilizzazione_Componenti", c.nome);
                QVERIFY2(!id.IsNullOrEmpty(), c.nome);
                QCOMPARE(db::LookupValue(ConnessioneUtente(), "SELECT Tipologia FROM Contabilizzazione_Componenti WHERE ID = ?", id)
                             .AsInteger(),
                         c.tipologia);
                QVERIFY(Focus(w, id));
                auto *page = qobject_cast<TComponenteFrame *>(w.MultiPage->CurrentPage());
                QVERIFY(page);
                QCOMPARE(page->PanelTop->text(), QString::fromUtf8(c.titolo));
                // Exactly one of the two group boxes shows: gbRipartitore for R1, gbComponente for
                // C1 and A1.
                QCOMPARE(!page->gbRipartitore->isHidden(), c.ripartitore);
                QCOMPARE(!page->gbComponente->isHidden(), !c.ripartitore);
            }
            ripartitore = IDDi("Contabilizzazione_Componenti", "R1");
            contatore = IDDi("Contabilizzazione_Componenti", "C1");
        }
        // Opened for heat meters: the categories and heat meters only.
        TArchiveComponentiForm w(nullptr, 1);
        w.PrepareExecute(nullptr);
        w.SelectClick(asUser);
        QVERIFY(w.Tree->Data().FindNodeByKey(categoria));
        QVERIFY(w.Tree->Data().FindNodeByKey(contatore));
        // The form was opened with Tipologia 1, which is C1's. R1 has 0 and A1 has 3, so both are
        // left out, while the category stays although it is not a heat meter itself.
        QVERIFY(!w.Tree->Data().FindNodeByKey(ripartitore));
        QVERIFY(!w.Tree->Data().FindNodeByKey(IDDi("Contabilizzazione_Componenti", "A1")));
    }

    void theRadiatorsGeometryCaptionFollowsTheSingleBlock()
    {
        test::TestProgram program;
        program.Start();
        TArchiveCorpiScaldantiForm w;
        w.PrepareExecute(nullptr);
        w.show();
        QCOMPARE(w.windowTitle(), QString("Archivio Corpi scaldanti"));
        QVERIFY(!Categoria(w, "Contabilizzazione_CorpiScaldanti", "Ghisa").IsNullOrEmpty());
        Nome("Radiatore 600");
        w.btnNewClick();
        test::TestProgram::Settle();
        const Variant id = IDDi("Contabilizzazione_CorpiScaldanti", "Radiatore 600");
        QVERIFY(Focus(w, id));
        auto *page = qobject_cast<TCorpoScaldanteFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        QCOMPARE(page->gbGeometria->title(), QString("Dati geometrici singolo elemento"));
        // click() toggles the box and emits clicked as a user would; the caption has to change at
        // once, before the post.
        page->cbBloccoUnico->click();
        QCOMPARE(page->gbGeometria->title(), QString("Dati geometrici"));
        // The flag reaches the table only with this post, so the query comes after it.
        w.TreeDataSet()->Post();
        QVERIFY(db::LookupValue(ConnessioneUtente(), "SELECT BloccoUnico FROM Contabilizzazione_CorpiScaldanti WHERE ID = ?", id)
                    .AsBoolean());
    }

    // Positions live in a table of their own but are edited as part of the valve: changes wait in
    // the grid until the valve's dataset is posted, and are dropped when it is cancelled. The
    // steps below build on each other, so the rows left by one are the starting point of the next.
    void valvePositionsGoWithTheValvesPost()
    {
        test::TestProgram program;
        program.Start();
        TArchiveValvoleForm w;
        w.PrepareExecute(nullptr);
        w.show();
        const Variant categoria = Categoria(w, "Contabilizzazione_Valvole", "Termostatiche");
        QVERIFY(!categoria.IsNullOrEmpty());
        Nome("V1");
        w.NewMenu->findChild<QAction *>("btnNuovaValvola")->trigger();
        test::TestProgram::Settle();
        const Variant valvola = IDDi("Contabilizzazione_Valvole", "V1");
        QVERIFY(!valvola.IsNullOrEmpty());
        // Back to the category, so that D1 is created from there as V1 was.
        QVERIFY(Focus(w, categoria));
        Nome("D1");
        w.btnNuovoDetentoreClick();
        test::TestProgram::Settle();
        QCOMPARE(w.GetNewItemName(), std::string("nuovo detentore"));
        const Variant detentore = IDDi("Contabilizzazione_Valvole", "D1");
        // Both items get the same two rows. Those of the lockshield show that its panel stays
        // hidden even when positions exist, and serve later to check that a post of V1 leaves
        // other items alone.
        for (const Variant &id : {valvola, detentore})
            for (const char *p : {"Aperta", "Media"})
                db::ExecSQLParams(ConnessioneUtente(),
                                  "INSERT INTO Contabilizzazione_PosizioniValvole (ID_Valvola, Nome, Kv) VALUES (?, ?, 0.5)",
                                  Variant::Array({id, Variant(p)}));

        // A lockshield never shows positions.
        QVERIFY(Focus(w, detentore));
        auto *page = qobject_cast<TValvolaFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        QCOMPARE(page->PanelTop->text(), QString("Detentore"));
        QVERIFY(page->pnlPosizioni->isHidden());

        QVERIFY(Focus(w, valvola));
        // The page is taken again after the focus has moved.
        page = qobject_cast<TValvolaFrame *>(w.MultiPage->CurrentPage());
        QCOMPARE(page->PanelTop->text(), QString("Valvola"));
        QVERIFY(!page->pnlPosizioni->isHidden());
        QCOMPARE(NomiRighe(page->GridPosizioni), (std::vector<std::string>{"Aperta", "Media"}));
        // After loading, the last position is the current one: row 1 of two.
        QCOMPARE(page->GridPosizioni->currentRow(), 1);
        // Kv is shown with three decimals and a comma, so the stored 0.5 reads "0,500".
        QCOMPARE(page->GridPosizioni->item(0, 1)->text(), QString("0,500"));
        db::TDataSet *ds = w.TreeDataSet();

        // Installs a handler that answers b to any message and copies its text to *testo, and
        // returns the handler that was there before. The caller must put that one back, and the
        // string must live as long as the handler is installed.
        auto rispondi = [](QMessageBox::StandardButton b, QString *testo) {
            return SetMessageHandler([b, testo](const TMessageRequest &r) {
                *testo = r.Text;
                return b;
            });
        };
        // Deleting a stored position and cancelling the edit keeps it.
        QString domanda;
        page->GridPosizioni->setCurrentCell(0, 0);
        auto prima = rispondi(QMessageBox::Yes, &domanda);
        page->sbDeleteClick();
        SetMessageHandler(prima);
        QCOMPARE(domanda, QString("Si conferma la cancellazione dell'elemento corrente?"));
        QCOMPARE(NomiRighe(page->GridPosizioni), (std::vector<std::string>{"Media"}));
        // Deleting puts the valve into edit and takes the row out of the grid, but the table still
        // holds both positions until a post.
        QCOMPARE(ds->State(), db::dsEdit);
        QCOMPARE(PosizioniSalvate(valvola), (std::vector<std::string>{"Aperta", "Media"}));
        ds->Cancel();
        test::TestProgram::Settle();
        QCOMPARE(PosizioniSalvate(valvola), (std::vector<std::string>{"Aperta", "Media"}));
        // Cancelling reloads the grid too, so the deleted row is back on the page.
        QCOMPARE(NomiRighe(page->GridPosizioni), (std::vector<std::string>{"Aperta", "Media"}));

        // Answering No deletes nothing.
        prima = rispondi(QMessageBox::No, &domanda);
        page->sbDeleteClick();
        SetMessageHandler(prima);
        QCOMPARE(NomiRighe(page->GridPosizioni), (std::vector<std::string>{"Aperta", "Media"}));

        // Delete one, add one, post: the table holds the grid's positions.
        page->GridPosizioni->setCurrentCell(0, 0);
        prima = rispondi(QMessageBox::Yes, &domanda);
        page->sbDeleteClick();
        SetMessageHandler(prima);
        page->sbInsertClick();
        // One row was left after the delete, so the inserted one is row 1 and becomes the current
        // row.
        QCOMPARE(page->GridPosizioni->currentRow(), 1);
        page->GridPosizioni->item(1, 0)->setText("Chiusa");
        page->GridPosizioni->item(1, 1)->setText("0,1234");
        // Kv is cut to three decimals as soon as the cell is set: "0,1234" becomes "0,123", and
        // 0.123 is what the post stores.
        QCOMPARE(page->GridPosizioni->item(1, 1)->text(), QString("0,123"));
        ds->Post();
        // "Aperta" is gone and "Chiusa" comes after "Media", in the order of the grid.
        QCOMPARE(PosizioniSalvate(valvola), (std::vector<std::string>{"Media", "Chiusa"}));
        QCOMPARE(db::LookupValue(ConnessioneUtente(),
                                 "SELECT Kv FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ? AND Nome = 'Chiusa'",
                                 valvola)
                     .AsFloat(),
                 0.123);
        // The other valve's positions are untouched.
        QCOMPARE(PosizioniSalvate(detentore), (std::vector<std::string>{"Aperta", "Media"}));

        // A position that cannot be written stops the post and changes nothing.
        db::ExecSQLParams(ConnessioneUtente(), "CREATE TRIGGER NoRotta BEFORE INSERT ON Contabilizzazione_PosizioniValvole WHEN "
                                               "NEW.Nome = 'Rotta' BEGIN SELECT RAISE(ABORT, 'no'); END");
        // The trigger refuses only the name "Rotta", so the failure comes from the third position
        // (row 2) while the two before it are acceptable.
        page->sbInsertClick();
        page->GridPosizioni->item(2, 0)->setText("Rotta");
        // A field of the valve itself is changed as well, so the checks below can tell whether its
        // own record was written without its positions.
        ds->FieldByName("Marca").SetValue(Variant("Nuova marca"));
        bool fallito = false;
        try {
            ds->Post();
        } catch (const std::exception &) {
            fallito = true;
        }
        QVERIFY(fallito);
        // The failed post leaves the pending changes to be dropped; the trigger is removed only
        // after that.
        ds->Cancel();
        db::ExecSQLParams(ConnessioneUtente(), "DROP TRIGGER NoRotta");
        QCOMPARE(PosizioniSalvate(valvola), (std::vector<std::string>{"Media", "Chiusa"}));
        // Marca is still Null and the positions are the earlier two: the valve's record and its
        // positions are stored together or not at all.
        QVERIFY(db::LookupValue(ConnessioneUtente(), "SELECT Marca FROM Contabilizzazione_Valvole WHERE ID = ?", valvola).IsNull());
    }

    void theDocumentsValvesHangUnderOneRoot()
    {
        editor::ui::testing::Programma program;
        editor::ui::testing::Documento f;
        QVERIFY(f.doc);
        auto &c = f.doc->Connection;
        db::ExecSQLParams(c, "INSERT INTO Contabilizzazione_Tree (Nome, Tipo, Posizione) VALUES ('VD', 65, 1)");
        const Variant id = db::LookupValue(c, "SELECT Max(ID) FROM Contabilizzazione_Tree");
        // The valve's record takes the ID of its tree row; the two tables are joined by that
        // shared key, so the tree row has to be inserted first.
        db::ExecSQLParams(c, "INSERT INTO Contabilizzazione_Valvole (ID, Tipologia) VALUES (?, 0)", id);
        db::ExecSQLParams(c, "INSERT INTO Contabilizzazione_Tree (Nome, Tipo, Posizione) VALUES ('RD', 64, 2)");

        TArchiveValvoleForm w(nullptr, 0, f.doc);
        w.PrepareExecute(f.doc);
        w.show();
        // isVisible is true only once the window itself is shown, so this check has to follow
        // show().
        QVERIFY(w.btnSelectDocument->isVisible());
        w.SelectClick(asDocument);
        test::TestProgram::Settle();
        // The root has a caption but no row was inserted for it above; the inserted valve is then
        // found by its tree ID.
        TDBVirtualNode *root = w.Tree->Data().FirstTopLevel();
        QVERIFY(root);
        QCOMPARE(root->Text, std::string("Valvole"));
        QVERIFY(w.Tree->Data().FindNodeByKey(id));
        QVERIFY(Focus(w, id));
        auto *page = qobject_cast<TValvolaFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(page);
        // The document's items are shown, not edited, here.
        QVERIFY(!page->sbInsert->isEnabled());
    }
};

KELVO_UI_TEST(ArchiviContabilizzazioneTest);
#include "ArchiviContabilizzazioneTest.moc"

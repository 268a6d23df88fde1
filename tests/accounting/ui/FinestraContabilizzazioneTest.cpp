// The accounting window as a new user meets it: an accounting document opens
// in it with the tree its document builds, icons and the options' visibility;
// the ribbon and the menus follow the focused node; elements are added,
// renamed, moved, duplicated and deleted from the menus, and stay so after
// saving, closing and reopening. Also the pages' own commands.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/CONTEngineLoader.h"
#include "accounting/ContabilizzazioneFinestra.h"
#include "accounting/ui/PagineContabilizzazione.h"
#include "accounting/ui/dlgCalcolaCContabilizzazione.h"
#include "accounting/ui/dlgCalcolakinvContabilizzazione.h"
#include "accounting/ui/frameContabilizzazioneComponenti.h"
#include "accounting/ui/frameContabilizzazioneVettore.h"
#include "accounting/ui/frameContabilizzazioneRisultati.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "archives/ui/ScreenTipController.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxRibbon.h"
#include "lib/db/GenUtilsDB.h"
#include "paths/TestPaths.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QGroupBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kelvo;
using namespace kelvo::framework::ui;
using namespace kelvo::accounting;
using namespace kelvo::accounting::nodi;
using kelvo::accounting::ui::TContabilizzazioneForm;

namespace {

// The base class sets the program up first, then the constructor registers the accounting window.
// A test that needs a window declares its Programma before the Finestra, so the Finestra is
// destroyed first and the registration is still in place while it exists.
struct Programma : kelvo::editor::ui::testing::ProgrammaEdificio {
    Programma() { kelvo::accounting::ui::RegistraFinestraContabilizzazione(); }
    // Passing null under key 3 takes the registration back, so it does not outlast the test that
    // made it. The new document below gets the same 3 as its ID.
    ~Programma() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

// A new accounting document's window; names asked are taken in order.
struct Finestra {
    // Plain pointers without ownership; nothing here closes the window or frees the document. They
    // stay null until Attach runs, and form stays null when the window's child is of another kind,
    // which is why tests check f.form before anything else.
    kelvo::editor::ui::TDocumentForm *window = nullptr;
    TContabilizzazioneForm *form = nullptr;
    document::TDocument *doc = nullptr;
    // Answers waiting for the form's name prompt, used front to back. An empty queue acts as the
    // user cancelling. A name queued for a command that does not ask stays here and would answer
    // the next prompt.
    std::deque<QString> names;
    // Texts passed to the form's Inform hook, in order. It is not emptied between commands, so a
    // test that checks a second message has to clear it first.
    QStringList told;

    // With nuovo false nothing is created and the pointers stay null; this is for windows opened
    // from a file, which are handed to Attach afterwards.
    explicit Finestra(bool nuovo = true)
    {
        if (!nuovo) return;
        Attach(TDocumentFormBase::NewDocument([](framework::TDocumentBase &d) {
            db::TDataSet &g = d.DatiGenerali;
            g.Edit();
            g.FieldByName("ID").SetAsInteger(3);
            g.Post();
        }));
    }
    // Replaces the form's prompts with answers from this object. The hooks hold its address, so a
    // Finestra has to stay where it is, uncopied and unmoved, for as long as the form may ask
    // something.
    void Attach(TDocumentFormBase *w)
    {
        window = qobject_cast<kelvo::editor::ui::TDocumentForm *>(w);
        form = window ? qobject_cast<TContabilizzazioneForm *>(window->ChildForm()) : nullptr;
        doc = window ? dynamic_cast<document::TDocument *>(window->Document()) : nullptr;
        // Leaves before the hooks are set when the window or its child form is not the expected
        // one. The failed cast then shows up as a null form in the test, not as a crash here.
        if (!form) return;
        form->AskName = [this](const QString &, QString &name) {
            if (names.empty()) return false;
            name = names.front();
            names.pop_front();
            return true;
        };
        // Answers yes to every question the form asks, so deletions run through without a dialog
        // that would wait for a user.
        form->Confirm = [](const QString &) { return true; };
        form->Inform = [this](const QString &text, bool) { told << text; };
        test::TestProgram::Settle();
    }
    // Finds the node of a kind by its place among nodes of that kind, in the order AllNodes gives,
    // counting from 0. Hidden nodes are found too, which the visibility test depends on. The
    // result is null when there are too few.
    framework::TDBVirtualNode *NodeOfKind(int kind, int nth = 0) const
    {
        // The countdown sits after the kind check, so short-circuiting lets matching nodes alone
        // use it up. With nth = 1 the first match compares 1 with 0 and leaves 0 behind, and the
        // second match is returned.
        for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind && nth-- == 0) return n;
        return nullptr;
    }
    // A null node gives false without touching the tree, so the result of a failed lookup can be
    // passed straight in and fails the surrounding QVERIFY.
    bool Focus(framework::TDBVirtualNode *node) const
    {
        const bool ok = node && form->Tree()->UserFocus(node);
        test::TestProgram::Settle();
        return ok;
    }
    bool Focus(int kind, int nth = 0) const { return Focus(NodeOfKind(kind, nth)); }
    // Asks the form for its context menu anew at each call, so the list belongs to the node
    // focused at that moment. Items are told apart by object name, not by caption, and separators
    // are left out.
    QStringList MenuItems() const
    {
        QStringList r;
        for (QAction *a : form->ContextMenu()->actions())
            if (!a->isSeparator()) r << a->objectName();
        return r;
    }
    // Runs the context-menu item; the focused ID afterwards, 0 when not offered.
    int Menu(const QString &item, const QString &name = {})
    {
        // The name has to be queued before the action is triggered, because the form asks for it
        // while the command runs. It is queued even if the item then turns out not to be offered.
        if (!name.isEmpty()) names.push_back(name);
        for (QAction *a : form->ContextMenu()->actions())
            if (a->objectName() == item) {
                a->trigger();
                test::TestProgram::Settle();
                // Commands that create an element leave the focus on it, so the value returned
                // here is the new element's ID. Tests keep it as the key for later lookups and as
                // the starting point for the next command.
                return form->FocusedID();
            }
        // Zero reads as false, so QVERIFY on the result fails when the menu lacks the item.
        return 0;
    }
    // Writes the given option fields and leaves the others as they were. The tree is reloaded
    // afterwards because the options decide which nodes are hidden; without that step the checks
    // would see the earlier state.
    void Options(std::initializer_list<std::pair<const char *, bool>> values)
    {
        db::TDataSet &o = doc->Contabilizzazione_DatiGenerali;
        o.Edit();
        for (const auto &[f, v] : values) o.FieldByName(f).SetAsBoolean(v);
        o.Post();
        form->ReloadTree();
        test::TestProgram::Settle();
    }
    // Reads one integer from the document's database, not just counts: tests also fetch a
    // ParentID, a Tipologia or a Posizione with it. The parameter fills the query's single
    // placeholder and is left at its default when there is none.
    int Count(const std::string &sql, const Variant &p = Variant()) const
    {
        return db::LookupValue(doc->Connection, sql, p).AsInteger();
    }
    // Reads the stored name and not the node's caption, so a rename is checked where it is kept.
    // For the root the two differ, since its caption does not follow Nome.
    QString Name(int id) const
    {
        return QString::fromStdString(
            db::LookupValue(doc->Connection, "SELECT Nome FROM Contabilizzazione_Tree WHERE ID = ?", Variant(id)).AsString());
    }
};

} // namespace

// QtTest runs the private slots one after the other. The window tests build their own Programma
// and Finestra, so no slot relies on what an earlier one left; the two calculator tests use just a
// dialog. QVERIFY and QCOMPARE return from the function on failure, and the locals are then
// destroyed in reverse order.
class FinestraContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void anAccountingDocumentOpensInThisWindowWithItsTree()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        const auto nodes = f.form->TreeForm()->DBTree.AllNodes();
        // The exact size of the tree a new document builds. Adding a node to that default tree, or
        // taking one away, means changing this number too.
        QCOMPARE(int(nodes.size()), 29);
        for (framework::TDBVirtualNode *n : nodes) {
            // The start value makes an index that the handler leaves unwritten show up in the
            // comparison below.
            int image = -2;
            f.form->Tree()->Model().OnGetImageIndex(n, image);
            // The expected image depends on the node's kind and on whether it is expanded, so both
            // go into the computation. The next check makes sure the kind's own icon was really
            // loaded.
            QCOMPARE(image, IconaMostrata(IconaTipo(n->NodeType), n->Expanded()));
            QVERIFY(!f.form->Tree()->Model().Images.at(size_t(IconaTipo(n->NodeType))).isNull());
        }
        // The root reads "Contabilizzazione" whatever its Nome.
        db::ExecSQLParams(f.doc->Connection, "UPDATE Contabilizzazione_Tree SET Nome = 'Altro' WHERE Tipo = 200");
        // The UPDATE goes straight to the database, past the dataset. The dataset is read again
        // first and the tree rebuilt from it second; in the opposite order the tree would still be
        // built from the old rows.
        db::RequeryDataSet(f.doc->Contabilizzazione_Tree);
        f.form->ReloadTree();
        QCOMPARE(QString::fromStdString(f.form->TreeForm()->DBTree.FirstTopLevel()->Text), QString("Contabilizzazione"));
        QVERIFY(f.window->btnContabilizzazione->isVisible());
        QVERIFY(f.window->btnContabilizzazione->isChecked());
    }

    // The condominium the golden test keeps, calculated and saved, opens as
    // the program opens a document: in this window, unchanged, with its
    // results read back, which the thousandths page shows.
    void theKeptCondominiumOpensHereWithItsResults()
    {
        Programma program;
        // Puts the accounting engine factory around the current one for this test alone.
        // SetEngineFactory hands back the factory it replaces, and the destructor installs that
        // one again, also when a check fails halfway. Declared before the Finestra, it is undone
        // after the Finestra is gone.
        struct Motori {
            std::shared_ptr<const document::TEngineFactory> prima =
                document::SetEngineFactory(std::make_shared<TCONTEngineFactory>(document::GetEngineFactory()));
            ~Motori() { document::SetEngineFactory(prima); }
        } motori;
        const std::string file = program.Doc("Condominio Aurora.kvdoc3");
        // The test works on a copy, so the kept document is not the file being opened. This form
        // of copy_file throws if the target already exists.
        std::filesystem::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/progetti/contabilizzazione-condominio.kvdoc3", file);
        TDocumentFormBase *w = TDocumentFormBase::OpenDocument(QString::fromStdString(file));
        test::TestProgram::Settle();
        QVERIFY(w);
        // The window has been opened from the file already, so Finestra must not create a second
        // document; Attach takes over the existing window.
        Finestra f(false);
        f.Attach(w);
        QVERIFY(f.form);
        QVERIFY(f.window->btnContabilizzazione->isChecked());
        // Checked after Attach and before any node is focused, so it covers the opening itself:
        // loading the document and reading its results must not count as an edit.
        QVERIFY(!w->Document()->IsModified());
        QVERIFY(f.doc->HasContEngine());
        QStringList nomi;
        f.form->TreeForm()->DBTree.FullExpand();
        for (framework::TDBVirtualNode *n : f.form->TreeForm()->DBTree.AllNodes()) nomi << QString::fromStdString(n->Text);
        for (const char *nome : {"Palazzina Nord", "Palazzina Sud", "Interno Rossi", "Interno Bianchi", "Interno Verdi",
                                 "Lavanderia", "Caldaia a condensazione", "Stagione 2025/26"})
            QVERIFY2(nomi.contains(nome), nome);
        QVERIFY(f.Focus(Millesimi));
        // Takes the page currently in front, not just one of this type somewhere in the form, so
        // the cast also proves that focusing the node brought up the thousandths page.
        auto *m = qobject_cast<kelvo::accounting::ui::TContabilizzazioneMillesimiFrame *>(
            f.form->TreeForm()->MultiPage->CurrentPage());
        QVERIFY(m);
        // isVisibleTo asks whether the widget would show if the page did, so the answer does not
        // depend on the state of the windows around it. The "not calculated" label and the data
        // panel are expected in opposite states.
        QVERIFY(!m->lblNonCalcolato->isVisibleTo(m));
        QVERIFY(m->pnlDati->isVisibleTo(m));
        QStringList celle;
        const QAbstractItemModel *dati = m->grdDati->model();
        for (int r = 0; r < dati->rowCount(); ++r)
            for (int c = 0; c < dati->columnCount(); ++c) celle << dati->index(r, c).data().toString();
        // The names are looked for in all the cells together, whatever their row or column. On
        // failure the message prints every cell, joined by bars.
        QVERIFY2(celle.contains("Interno Rossi") && celle.contains("Interno Verdi"), qPrintable(celle.join("|")));
    }

    void theOptionsShowAndHideNodes()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        // All six options are set explicitly, so the test does not lean on the defaults of a new
        // document.
        f.Options({{"Previsionale", false}, {"Consuntivo", false}, {"LocaliUsoCollettivo", false},
                   {"Ripartitori", false}, {"Termoregolazione", false}, {"ImpiantoRadiatori", false}});
        for (int k : {Sistema, Vettori, ContPrevisionale, Stagioni, RipPrevisionale, RipConsuntivo, Locali, DatiImpianto,
                      Componenti})
            QVERIFY2(f.form->IsNodeHidden(f.NodeOfKind(k)), qPrintable(QString::number(k)));
        // The building node depends on none of these options and has to remain even with all of
        // them off.
        QVERIFY(!f.form->IsNodeHidden(f.NodeOfKind(Edificio)));
        f.Options({{"Consuntivo", true}, {"LocaliUsoCollettivo", true}, {"Ripartitori", true}});
        // ContPrevisionale and RipPrevisionale are missing from this list because Previsionale is
        // still off. The nodes shared by several options, such as Sistema and Vettori, come back
        // although just some of those options are on.
        for (int k : {Sistema, Vettori, Stagioni, RipConsuntivo, Locali, DatiImpianto, Componenti})
            QVERIFY2(!f.form->IsNodeHidden(f.NodeOfKind(k)), qPrintable(QString::number(k)));
        // ImpiantoRadiatori was not among the options switched back on, so the radiators stay
        // hidden: Options leaves fields it is not given untouched.
        QVERIFY(f.form->IsNodeHidden(f.NodeOfKind(Radiatori)));
    }

    void theRibbonAndTheMenusFollowTheFocusedNode()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"LocaliUsoCollettivo", true}});
        QVERIFY(f.Focus(Edificio));
        // The focused building is the first one, so there is no move up, while deleting and
        // renaming are still allowed. Checking both states shows that the buttons are set one by
        // one, not as a block.
        QVERIFY(!f.window->btnMoveUp->isEnabled());
        QVERIFY(f.window->btnElimina->isEnabled());
        QVERIFY(f.window->btnRename->isEnabled());
        QVERIFY(!f.window->btnExport->isEnabled());
        QVERIFY(!f.window->btnRotate->isVisible());
        QVERIFY(f.Focus(Generatori));
        QVERIFY(f.window->btnNuovo->isEnabled());
        QStringList nuovi;
        for (QAction *a : f.window->NewPopupMenu->actions()) nuovi << a->objectName();
        // Comparing whole lists fixes the order of the entries as well as their names; a new kind
        // of generator has to be added here at its place in the menu.
        QCOMPARE(nuovi, QStringList({"btnNuovaCaldaia", "btnNuovaPompa", "btnNuovoCogeneratore",
                                     "btnNuovoTeleriscaldamento", "btnNuovoGeneratoreST"}));
        QVERIFY(f.MenuItems().contains("btnImportaGeneratore"));
        // A unit with allocators offers its six named rooms.
        db::ExecSQLParams(f.doc->Connection, "UPDATE Contabilizzazione_Subalterni SET ContatoreRiscaldamento = 2");
        // The focus moves to the unit after its counter type has been written, so the page and
        // menu belonging to it are set up with the new value.
        QVERIFY(f.Focus(Subalterno));
        for (const char *s : {"btnInserisciRadiatoreCucina", "btnInserisciRadiatoreSoggiorno", "btnInserisciRadiatoreBagno",
                              "btnInserisciRadiatoreCameraLetto", "btnInserisciRadiatoreCameretta",
                              "btnInserisciRadiatoreCorridoio"})
            QVERIFY2(f.MenuItems().contains(s), s);
        QVERIFY(!f.form->TreeForm()->IsMovableNode(f.form->TreeForm()->DBTree, f.NodeOfKind(Condominio)));
    }

    // As a new user: a second building with two units, a boiler, a radiator
    // type and a season; renamed, moved, duplicated, deleted; saved, closed
    // and reopened.
    void aUserBuildsTheCondominiumAndFindsItAgain()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        // The season, valve and radiator branches hang on these options. They are switched on
        // first so that the nodes focused below can be reached.
        f.Options({{"Consuntivo", true}, {"Termoregolazione", true}, {"ImpiantoRadiatori", true}});
        QVERIFY(f.Focus(Condominio));
        // Creating the building leaves the focus on it, which is why the first unit can be added
        // right away without focusing anything in between.
        const int building = f.Menu("btnNuovoEdificio", "Edificio B");
        QVERIFY(building);
        const int u1 = f.Menu("btnNuovoSubalterno", "Interno 1");
        // Adding the first unit moved the focus to that unit. Going back to the building lets the
        // second be created as its sibling, and the ParentID read below confirms where it landed.
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(building))));
        const int u2 = f.Menu("btnNuovoSubalterno", "Interno 2");
        QVERIFY(u1 && u2 && u1 != u2);
        QCOMPARE(f.Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", u2), building);
        QVERIFY(f.Focus(Generatori));
        const int boiler = f.Menu("btnNuovaCaldaia", "Caldaia");
        QCOMPARE(f.Count("SELECT Tipologia FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", boiler), 1);
        QVERIFY(f.Focus(Radiatori));
        const int radiator = f.Menu("btnNuovoRadiatore", "Tubolare");
        QVERIFY(radiator);
        QVERIFY(f.Focus(Stagioni));
        const int season = f.Menu("btnInserisciStagione", "2024/2025");
        QVERIFY(season);

        // Renamed, moved, duplicated, deleted.
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(u2))));
        // The ribbon button does not go through Menu, so the answer to the name prompt has to be
        // queued by hand before it is triggered.
        f.names.push_back("Attico");
        f.window->btnRename->trigger();
        test::TestProgram::Settle();
        QCOMPARE(f.Name(u2), QString("Attico"));
        QVERIFY(f.window->btnMoveUp->isEnabled());
        f.window->btnMoveUp->trigger();
        test::TestProgram::Settle();
        // Compares the two positions with each other instead of with fixed numbers. The second
        // unit was created after the first, so one move up has to place it before its sibling.
        QVERIFY(f.Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", u2) <
                f.Count("SELECT Posizione FROM Contabilizzazione_Tree WHERE ID = ?", u1));
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(radiator))));
        f.window->btnDuplicate->trigger();
        test::TestProgram::Settle();
        // The copy takes the focus, so its ID can be read from the form. It must differ from the
        // source's ID, and its name gets a counter: "Tubolare" becomes "Tubolare [1]".
        const int copy = f.form->FocusedID();
        QVERIFY(copy != radiator);
        QCOMPARE(f.Name(copy), QString("Tubolare [1]"));
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(u1))));
        QVERIFY(f.form->Elimina());
        // Deleting has to remove the unit's own data row too, not just its node in the tree. The
        // Confirm hook set by Attach answers the question on the way.
        QCOMPARE(f.Count("SELECT COUNT(*) FROM Contabilizzazione_Subalterni WHERE ID = ?", u1), 0);

        // Left on the boiler, whose page the reopened window shows first.
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(boiler))));
        const QString file = QString::fromStdString(program.Doc("Condominio.kvdoc3"));
        f.window->SaveAs(file);
        // From here on the window held by f is closed. The remaining checks go through g, so what
        // they find comes from the saved file and not from objects still in memory.
        f.window->CloseDocument();
        test::TestProgram::Settle();
        TDocumentFormBase *reopened = TDocumentFormBase::OpenDocument(file);
        test::TestProgram::Settle();
        QVERIFY(reopened);
        Finestra g(false);
        g.Attach(reopened);
        QVERIFY(g.form);
        // Opening is no change: "Salva" stays off until the user edits.
        QVERIFY(!reopened->Document()->IsModified());
        QVERIFY(!reopened->btnSave->isEnabled());
        // LoadPathTo gives the node for a key, or null if the document has none, so the pointer
        // itself serves as the condition. The same call on the deleted unit must give null.
        for (int id : {building, u2, boiler, radiator, copy, season})
            QVERIFY2(g.form->TreeForm()->DBTree.LoadPathTo(Variant(id)), qPrintable(QString::number(id)));
        QVERIFY(!g.form->TreeForm()->DBTree.LoadPathTo(Variant(u1)));
        QCOMPARE(g.Name(u2), QString("Attico"));
        // The two radiators are "Tubolare" and its duplicate, which shows that the copy's data row
        // was saved along with its tree node.
        QCOMPARE(g.Count("SELECT COUNT(*) FROM Contabilizzazione_CorpiScaldanti"), 2);
        QCOMPARE(g.Count("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni WHERE ID = ?", season), 1);
        QCOMPARE(g.Count("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", u2), building);
    }

    void anExportTellsWhatHappened()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", true}, {"ImpiantoRadiatori", true}});
        QVERIFY(f.Focus(Radiatori));
        QVERIFY(f.Menu("btnNuovoRadiatore", "Piastra"));
        QVERIFY(f.window->btnExport->isEnabled());
        f.form->Esporta();
        // The whole list is compared, so the export has to give exactly one message; a second one
        // would fail the test as well.
        QCOMPARE(f.told, QStringList({QString::fromUtf8(kEsportazioneRiuscita)}));
        // A radiator whose row is gone is not exported, and the user hears so.
        const int orphan = f.doc->AddContTreeNode("Senza riga", f.NodeOfKind(Radiatori)->Key, Radiatore, 9);
        // The node was added through the document and not by a form command, so the tree has to be
        // reloaded before the node can be found and focused.
        f.form->ReloadTree();
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(orphan))));
        // Without this the success message of the first export would still be in the list and the
        // comparison below would fail.
        f.told.clear();
        f.form->Esporta();
        QCOMPARE(f.told, QStringList({QString::fromUtf8(kElementoNonTrovato)}));
    }

    void typedHeatNeedsGiveTheUnitsShares()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Previsionale", true}, {"ClimatizzazioneInvernale", true}, {"ACS", true}});
        QVERIFY(f.Focus(Subalterno));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneSubalternoFrame *>();
        QVERIFY(page);
        QVERIFY(page->edQuicli->isEnabled());
        struct Case {
            const char *cli, *acs;
            double kcli, kacs;
        };
        // A share is one need over the sum of both: 600 / (600 + 200) = 0.75 and 200 / 800 = 0.25.
        // With both needs at zero there is nothing to divide by, and both shares must be 0. The
        // second case also shows that earlier shares are replaced.
        for (const Case &c : {Case {"600", "200", 0.75, 0.25}, Case {"0", "0", 0, 0}}) {
            page->edQuicli->selectAll();
            // Real key strokes are sent because setText does not emit textEdited, the signal that
            // stands for typing. Selecting everything first makes the new digits replace the old
            // value instead of adding to it.
            QTest::keyClicks(page->edQuicli, c.cli);
            page->edQuiacs->selectAll();
            QTest::keyClicks(page->edQuiacs, c.acs);
            // The share is read from the page's record before anything is posted, so it must be
            // recalculated while the user types. Against an expected 0, QCOMPARE's relative
            // tolerance gives no leeway.
            QCOMPARE(db::VarToFloatZero(page->Campo("kcli")), c.kcli);
            QCOMPARE(db::VarToFloatZero(page->Campo("kacs")), c.kacs);
        }
        // Drops the edit still open on the page, as the test has no use for the typed values after
        // its checks.
        f.form->CancelChanges();
    }

    // The tips beside the needs and the coefficients of a dwelling unit and
    // of a room of collective use name each symbol on its own line.
    void theUnitAndRoomPagesExplainTheirSymbols()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Previsionale", true}, {"ClimatizzazioneInvernale", true}, {"ACS", true},
                   {"LocaliUsoCollettivo", true}});
        const QString coefficienti = QString::fromUtf8(
            "kcli: coefficiente di ripartizione per la climatizzazione invernale\n"
            "kacs: coefficiente di ripartizione per l'acqua calda sanitaria");
        // Checks both tips of one page. QVERIFY and QCOMPARE return from this lambda, not from the
        // slot: a failure marks the test as failed, but the slot goes on after the call. The title
        // is the message that tells which page failed.
        auto controlla = [&](QWidget *page, const char *titolo, const char *testo) {
            auto *qgn = page->findChild<kelvo::archives::ui::TScreenTipHolder *>("btnHelpQgn");
            auto *k = page->findChild<kelvo::archives::ui::TScreenTipHolder *>("btnHelpk");
            QVERIFY(qgn && k);
            QCOMPARE(qgn->Title(), QString::fromUtf8(titolo));
            QCOMPARE(qgn->Text(), QString::fromUtf8(testo));
            QCOMPARE(k->Title(), QString("Coefficienti di ripartizione"));
            QCOMPARE(k->Text(), coefficienti);
            QVERIFY2(qgn->isVisibleTo(page), titolo);
            QVERIFY2(k->isVisibleTo(page), titolo);
        };
        QVERIFY(f.Focus(Subalterno));
        auto *unita = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneSubalternoFrame *>();
        QVERIFY(unita);
        controlla(unita, "Fabbisogno di energia termica utile",
                  "Qui,cli: fabbisogno di energia termica utile della singola unità immobiliare per la "
                  "climatizzazione invernale\nQui,acs: fabbisogno di energia termica utile della singola unità "
                  "immobiliare per l'acqua calda sanitaria");
        QVERIFY(f.Focus(Locali));
        // The new room gets the focus, and with it its page is created, so the findChild below has
        // something to find.
        QVERIFY(f.Menu("btnNuovoLocaleUsoCollettivo", "Lavanderia"));
        auto *locale = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneLocaleFrame *>();
        QVERIFY(locale);
        // The consumptions show once the room takes part in a service.
        if (!locale->cbServiziClimatizzazioneInvernale->isChecked()) locale->cbServiziClimatizzazioneInvernale->click();
        test::TestProgram::Settle();
        controlla(locale, "Consumo di energia termica utile annua",
                  "Q'ui,cli: fabbisogno di energia termica utile del singolo locale per la climatizzazione "
                  "invernale\nQ'ui,acs: fabbisogno di energia termica utile del singolo locale per l'acqua calda "
                  "sanitaria");
        f.form->CancelChanges();
    }

    void theBuildingPageCopiesTheAddressOnly()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("Indirizzo").SetAsString("Via Roma");
        g.FieldByName("Civico").SetAsString("12");
        g.FieldByName("Comune").SetAsString("Torino");
        g.Post();
        QVERIFY(f.Focus(Edificio));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneEdificioFrame *>();
        QVERIFY(page);
        page->edDenominazione->setText("Condominio Aurora");
        // Tab takes the focus away from the field, which ends its editing, so the name is entered
        // as a user would do it before the button is pressed.
        QTest::keyClick(page->edDenominazione, Qt::Key_Tab);
        page->btnInfo->click();
        test::TestProgram::Settle();
        QCOMPARE(page->edIndirizzo->text(), QString("Via Roma"));
        QCOMPARE(page->edCivico->text(), QString("12"));
        // The fields shown above may still be an open edit. Posting writes them to the database,
        // where the query below looks for them.
        f.form->PostChanges();
        const int id = f.NodeOfKind(Edificio)->Key.AsInteger();
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection,
                                                        "SELECT Indirizzo FROM Contabilizzazione_Edifici WHERE ID = ?",
                                                        Variant(id))
                                            .AsString()),
                 QString("Via Roma"));
    }

    void aSubjectOfThePersonsArchiveFillsTheGroupItGoesTo()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        // The cast to a reference throws std::bad_cast if the archive is of another type, so the
        // rest of the test can use it without a null check.
        auto &persons = dynamic_cast<framework::TArchiveSoggetti &>(*GetDocsManager().GetArchiveSoggetti());
        const int root = db::LookupValue(persons.Connection, "SELECT ID FROM Soggetti WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(persons.Connection,
                          "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome, RagioneSociale, CognomeSoggetto, "
                          "NomeSoggetto, Indirizzo, Civico, CAP, Comune, Provincia) VALUES (?, 1, 8, 'Neri Anna', "
                          "'Neri Anna', 'Neri', 'Anna', 'Via Po', '7', '10123', 'Torino', 'TO')",
                          Variant(root));
        // Takes the row just inserted to be the one with the highest ID, so nothing else may be
        // added to Soggetti in between.
        const int subject = db::LookupValue(persons.Connection, "SELECT Max(ID) FROM Soggetti").AsInteger();
        // The subject was inserted by plain SQL; the dataset has to be read again before the
        // archive window can list it.
        db::RequeryDataSet(persons.tblSoggetti);
        QVERIFY(f.Focus(Soggetti));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneSoggettiFrame *>();
        QVERIFY(page);
        QCOMPARE(page->btnImportAmministratore->toolTip(), QString("Importa amministratore da archivio di base"));

        // The drag data stays empty on purpose for the whole test: the page must take the subject
        // from the open persons archive and not from what is being dragged.
        QMimeData mime;
        const QPointF at(5, 5);
        // Sends a drag-enter event straight to the widget and reads its answer. The drag offers
        // copy and move, and counts as accepted when the target takes it and settles on copy, so
        // that the archive keeps its subject.
        auto dragAccepted = [&](QWidget *target) {
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &enter);
            return enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
        };
        // Nothing to drop while the persons archive is closed.
        QVERIFY(!dragAccepted(page->AmministratoreCognomeEdit));

        // The administrator's import button opens the archive; its import fills the administrator.
        page->btnImportAmministratore->click();
        test::TestProgram::Settle();
        auto *archive = qobject_cast<kelvo::editor::ui::TArchiveSoggettiForm *>(CurrentArchiveForm());
        QVERIFY(archive);
        archive->Tree->Data().FullExpand();
        // The tree is expanded beforehand because the subject lies under the root node. Focusing
        // it is what selects the subject for the import that follows.
        QVERIFY(archive->Tree->UserFocus(archive->Tree->Data().FindNodeByKey(Variant(subject))));
        archive->btnImport->Click();
        test::TestProgram::Settle();
        const QStringList admin {page->AmministratoreCognomeEdit->text(), page->AmministratoreNomeEdit->text(),
                                 page->AmministratoreIndirizzoEdit->text(), page->AmministratoreCivicoEdit->text(),
                                 page->AmministratoreCAPEdit->text(), page->AmministratoreComuneEdit->text(),
                                 page->AmministratoreProvEdit->text()};
        QCOMPARE(admin, (QStringList {"Neri", "Anna", "Via Po", "7", "10123", "Torino", "TO"}));
        // The import goes to the group whose button opened the archive; the person in charge and
        // the client must stay empty.
        QVERIFY(page->ResponsabileCognomeEdit->text().isEmpty());
        QVERIFY(page->CommittenteMemo->toPlainText().isEmpty());

        // Dropped on the client memo (its viewport takes the drag), the subject is the client.
        QVERIFY(dragAccepted(page->CommittenteMemo->viewport()));
        // With the archive open and a subject focused, this field still refuses the drag: the
        // target widget decides as well as the state of the archive.
        QVERIFY(!dragAccepted(page->AmministratoreNomeEdit));
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        // The event goes to the viewport because in a scroll area such as QPlainTextEdit that is
        // the widget receiving drags, not the memo around it.
        QCoreApplication::sendEvent(page->CommittenteMemo->viewport(), &drop);
        test::TestProgram::Settle();
        QCOMPARE(page->CommittenteMemo->toPlainText(), QString("Neri Anna"));
        QVERIFY(page->ResponsabileCognomeEdit->text().isEmpty());

        archive->ReleaseArchive();
        test::TestProgram::Settle();
        f.form->PostChanges();
        // The two groups are stored in different tables: the client in DatiGenerali, the
        // administrator in Contabilizzazione_DatiGenerali. One value from each is read back.
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection, "SELECT Committente FROM DatiGenerali").AsString()),
                 QString("Neri Anna"));
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection,
                                                        "SELECT CAPAmministratore FROM Contabilizzazione_DatiGenerali")
                                            .AsString()),
                 QString("10123"));
    }

    void theRegionIsChosenFromTheArchiveList()
    {
        Programma program;
        // The region list is filled from the archive, so the shipped data has to be in place
        // before the window and its page are created.
        program.WithShippedData();
        Finestra f;
        QVERIFY(f.form);
        db::TADOConnection &archive = GetDocsManager().GetArchiveData()->Connection;
        // Looks the name up in the archive, so the test depends on region IDs and not on how the
        // names are spelled.
        auto regionName = [&](int id) {
            return QString::fromStdString(
                db::LookupValue(archive, "SELECT Nome FROM Regioni WHERE ID = ?", Variant(id)).AsString());
        };
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        g.FieldByName("Regione").SetAsString("3");
        g.Post();
        QVERIFY(f.Focus(InfGenerali));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneInfGeneraliFrame *>();
        QVERIFY(page);
        QCOMPARE(page->edRegione->count(), db::LookupValue(archive, "SELECT COUNT(*) FROM Regioni").AsInteger());
        // Guards the next comparison: if region 3 had no name, an empty combo box would match an
        // empty string and the check would prove nothing.
        QVERIFY(!regionName(3).isEmpty());
        QCOMPARE(page->edRegione->currentText(), regionName(3));
        // Locked with the municipality until "Sblocca" is down.
        QVERIFY(!page->edRegione->isEnabled());
        page->sbBlocca->click();
        QVERIFY(page->edRegione->isEnabled());
        // The box is searched by the ID stored with each entry, not by position; findData gives -1
        // when there is no such entry, hence the check below.
        const int index = page->edRegione->findData(QVariant(qlonglong(5)));
        QVERIFY(index >= 0);
        page->edRegione->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so it is
        // emitted by hand to let the page treat this as one.
        emit page->edRegione->activated(index);
        test::TestProgram::Settle();
        f.form->PostChanges();
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Regione FROM DatiGenerali").AsInteger(), 5);
        QCOMPARE(page->edRegione->currentText(), regionName(5));
    }

    void theCarriersPageKeepsOneElectricityCarrierAndItsShares()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"ClimatizzazioneInvernale", true}, {"ACS", true}, {"AltriUsi", false}, {"Previsionale", true}});
        // A generator burning nothing yet.
        const int node = f.doc->AddContTreeNode("Pompa", f.NodeOfKind(Generatori)->Key.AsInteger(), Generatore, 1);
        // Makes sure the generator has a data row whether or not adding the node made one; the
        // UPDATE below would otherwise change nothing.
        if (f.Count("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", Variant(node)) == 0)
            db::ExecSQLParams(f.doc->Connection, "INSERT INTO Contabilizzazione_GeneratoriTermici (ID) VALUES (?)",
                              Variant(node));
        // NULL stands for no fuel chosen and must not be confused with 0, which further down marks
        // a generator running on electricity.
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE Contabilizzazione_GeneratoriTermici SET Combustibile = NULL WHERE ID = ?", Variant(node));
        f.form->ReloadTree();
        test::TestProgram::Settle();
        QVERIFY(f.Focus(Vettori));
        auto *page = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneVettoreFrame *>();
        QVERIFY(page);
        // A QPointer turns null when its object is destroyed, so it can show later that the page
        // survived the deletion of its carrier.
        QPointer<kelvo::accounting::ui::TContabilizzazioneVettoreFrame> shown(page);
        QStringList asked;
        // The page has a Confirm hook of its own, separate from the form's. This one also records
        // the question, so that its wording and the number of times it is asked can be checked.
        page->Confirm = [&asked](const QString &q) {
            asked << q;
            return true;
        };
        const char *electric = "SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE Elettrico <> 0";
        QCOMPARE(f.Count(electric), 0);
        QVERIFY(page->sbInsert->isEnabled());
        page->sbInsert->click();
        test::TestProgram::Settle();
        QCOMPARE(f.Count(electric), 1);
        QCOMPARE(f.Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE Nome = 'Energia elettrica'"), 1);
        // The document holds at most one electricity carrier through this button, so it is
        // switched off as soon as that carrier exists.
        QVERIFY(!page->sbInsert->isEnabled());
        // The new carrier is the focused row, its data shown.
        QVERIFY(page->gbDatiVettore->isVisibleTo(page));
        QCOMPARE(page->grdVettori->model()->data(page->grdVettori->currentIndex()).toString(), QString("Energia elettrica"));
        QCOMPARE(page->lblUnitaInvernale->text(), QString("kWhel"));
        QCOMPARE(page->lblUnitaCosto->text(), QString("€/kWhel"));
        QVERIFY(page->pnlCosto->isVisibleTo(page));
        QVERIFY(!page->cbAltriUsi->isVisibleTo(page));

        // A new carrier covers the options' services: both shares from the consumptions.
        QVERIFY(page->pnlConsumoInvernale->isVisibleTo(page));
        QVERIFY(page->pnlConsumoACS->isVisibleTo(page));
        page->edConsumoInvernale->selectAll();
        QTest::keyClicks(page->edConsumoInvernale, "300");
        page->edConsumoACS->selectAll();
        QTest::keyClicks(page->edConsumoACS, "100");
        // 300 / (300 + 100) = 0.75 for winter heating, 100 / 400 = 0.25 for hot water.
        QCOMPARE(db::VarToFloatZero(page->Campo("kcli")), 0.75);
        QCOMPARE(db::VarToFloatZero(page->Campo("kacs")), 0.25);
        // Hot water no longer covered: its stored consumption no longer counts.
        page->cbACS->click();
        test::TestProgram::Settle();
        QVERIFY(!page->pnlConsumoACS->isVisibleTo(page));
        QCOMPARE(db::VarToFloatZero(page->Campo("kcli")), 1.0);
        QCOMPARE(db::VarToFloatZero(page->Campo("kacs")), 0.0);
        f.form->PostChanges();
        // Count returns an integer, so the share is multiplied by 100 and rounded in the query;
        // read directly, a fraction would lose its decimals.
        QCOMPARE(f.Count("SELECT Round(kcli * 100) FROM Contabilizzazione_Combustibili WHERE Elettrico <> 0"), 100);

        // A generator on electricity keeps the carrier.
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE Contabilizzazione_GeneratoriTermici SET Combustibile = 0 WHERE ID = ?", Variant(node));
        // The generator was changed by SQL, which the page does not notice, so its refresh is
        // called by hand before the button is looked at. The same is needed after the next UPDATE.
        page->DataSourceDataChange();
        QVERIFY(!page->sbDelete->isEnabled());
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE Contabilizzazione_GeneratoriTermici SET Combustibile = NULL WHERE ID = ?", Variant(node));
        page->DataSourceDataChange();
        QVERIFY(page->sbDelete->isEnabled());
        page->sbDelete->click();
        test::TestProgram::Settle();
        QCOMPARE(asked, QStringList {"Eliminare il vettore elettrico?"});
        QCOMPARE(f.Count(electric), 0);
        QVERIFY2(shown, "the page went with its carrier");
        QVERIFY(page->sbInsert->isEnabled());
        // A check row of the carriers focuses its grid row, and the record with it.
        page->sbInsert->click();
        test::TestProgram::Settle();
        db::ExecSQLParams(f.doc->Connection, "INSERT INTO Contabilizzazione_Combustibili (Nome) VALUES ('Metano')");
        // The second carrier is inserted behind the page's back, so the grid has to be rebuilt
        // before its rows are counted.
        page->RefreshGrid();
        const int rowsShown = page->grdVettori->model()->rowCount();
        QVERIFY(rowsShown >= 2);
        QVERIFY(kelvo::accounting::ui::FocusVettore(*page, 0));
        const QString first = page->grdVettori->model()->index(0, 0).data().toString();
        // The order of the grid is not assumed: whatever name row 0 shows, the page's record must
        // carry the same one.
        QCOMPARE(QString::fromStdString(page->Campo("Nome").AsString()), first);
        QVERIFY(page->gbDatiVettore->isVisibleTo(page));
        // Rows count from 0, so rowsShown is one past the last. It must be refused, and the count
        // below shows that asking for it added no row.
        QVERIFY(!kelvo::accounting::ui::FocusVettore(*page, rowsShown));
        QCOMPARE(page->grdVettori->model()->rowCount(),
                 f.Count("SELECT COUNT(*) FROM Contabilizzazione_Combustibili"));
    }

    void theCCalculatorFollowsMaterialDescriptionAndHub()
    {
        // The dialog works by itself, without a document or a Programma. The test uses one
        // instance throughout, so later steps also show that a new material clears what was chosen
        // for the one before.
        kelvo::accounting::ui::TfrmCalcolaCContabilizzazione d;
        QCOMPARE(d.windowTitle(), QString("Calcolo C"));
        d.cbMateriale->setCurrentIndex(0);
        QVERIFY(d.cbMozzo->isEnabled());
        // The lists depend on each other: the material fills the descriptions and the description
        // fills the hubs. They have to be set in that order, and here the result is read once the
        // hub "60" is chosen.
        d.cbDescrizione->setCurrentIndex(1);
        QCOMPARE(d.cbMozzo->count(), 2);
        QCOMPARE(d.cbMozzo->itemText(1), QString("60"));
        d.cbMozzo->setCurrentIndex(1);
        QCOMPARE(d.GetC(), 17000);
        // The picture page follows the material's index: 0 here and 2 for the plates below.
        QCOMPARE(d.pcImmagini->currentIndex(), 0);
        // Plates: no hub, nothing until a description is chosen.
        d.cbMateriale->setCurrentIndex(2);
        QVERIFY(!d.cbMozzo->isEnabled());
        QVERIFY(d.cbMozzo->currentText().isEmpty());
        QCOMPARE(d.GetC(), 0);
        QCOMPARE(d.pcImmagini->currentIndex(), 2);
        d.cbDescrizione->setCurrentIndex(1);
        QCOMPARE(d.GetC(), 21400);
        // One description only: chosen for the user, the list locked.
        d.cbMateriale->setCurrentIndex(1);
        QVERIFY(!d.cbDescrizione->isEnabled());
        // No description is set by the test here; the value is there as soon as the material is
        // chosen.
        QCOMPARE(d.GetC(), 16900);
        // Corrected by hand.
        d.edC->selectAll();
        // The box already holds 16900. With its text selected the typed digits replace it, and
        // GetC must return the corrected value instead of the table's.
        QTest::keyClicks(d.edC, "16500");
        QCOMPARE(d.GetC(), 16500);
    }

    void theKinvDialogReadsItsTableAndAsksFloorsOnlyForColumns()
    {
        kelvo::accounting::ui::TfrmCalcolakinvContabilizzazione d;
        QCOMPARE(d.windowTitle(), QString("Calcolo coefficiente kinv"));
        // Nothing chosen: 0, and no floors or insulation to choose.
        QCOMPARE(d.GetKinv(), 0.0);
        QVERIFY(!d.cbPiani->isVisibleTo(&d));
        QVERIFY(!d.lblIsolamento->isVisibleTo(&d));
        // The cases run in order on one dialog, so each starts from the choices of the one before.
        // Type 0 depends on floors and insulation: with insulation 2, floors 3 give 0.25 and
        // floors 2 give 0.265. Type 3 gives 0.25 for both sets of choices, which are then hidden.
        const struct {
            int Tipologia, Piani, Isolamento;
            double Kinv;
            bool Colonne;
        } cases[] = {
            {0, 3, 2, 0.25, true},  {0, 2, 2, 0.265, true}, {0, 0, 0, 0.23, true},
            {3, 0, 0, 0.25, false}, {3, 3, 2, 0.25, false}, {5, 1, 1, 0.5, false},
            // Back to columns with the floors still chosen but no insulation.
            {0, 1, -1, 0, true},
        };
        for (const auto &c : cases) {
            // The type is set first because it decides whether the other two count. Setting those
            // for a type without columns must leave the value as it is.
            d.cbTipologia->setCurrentIndex(c.Tipologia);
            d.cbPiani->setCurrentIndex(c.Piani);
            d.cbIsolamento->setCurrentIndex(c.Isolamento);
            QCOMPARE(d.GetKinv(), c.Kinv);
            QCOMPARE(d.cbPiani->isVisibleTo(&d), c.Colonne);
            QCOMPARE(d.lblPiani->isVisibleTo(&d), c.Colonne);
            QCOMPARE(d.cbIsolamento->isVisibleTo(&d), c.Colonne);
        }
        QCOMPARE(d.cbTipologia->count(), 6);
        QCOMPARE(d.cbPiani->itemText(3), QString("4 e oltre"));
        // Corrected by hand, and taken only on "OK".
        d.edKinv->selectAll();
        // The decimal separator is typed as a comma and must be understood as 0.275.
        QTest::keyClicks(d.edKinv, "0,275");
        QCOMPARE(d.GetKinv(), 0.275);
        // Execute does not return until the dialog is closed, so the closing is queued beforehand;
        // the timer fires once the dialog's event loop runs. Rejecting must give false, accepting
        // true.
        QTimer::singleShot(0, &d, &QDialog::reject);
        QVERIFY(!d.Execute());
        QTimer::singleShot(0, &d, &QDialog::accept);
        QVERIFY(d.Execute());
    }

    void theComponentPagesEditTheDocumentsOwnRows()
    {
        Programma program;
        Finestra f;
        QVERIFY(f.form);
        f.Options({{"Termoregolazione", true}, {"ImpiantoRadiatori", true}, {"Ripartitori", true}});
        QVERIFY(f.Focus(Radiatori));
        const int radiator = f.Menu("btnNuovoRadiatore", "Piastra");
        QVERIFY(radiator);
        // The new element shows its page at once.
        auto *r = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneRadiatoreFrame *>();
        // Both halves are needed: the page may exist without being the one shown, and creating the
        // radiator has to bring it to the front.
        QVERIFY(r && r->isVisibleTo(f.form));
        r->edMarca->selectAll();
        QTest::keyClicks(r->edMarca, "Acme");
        // Leaving the field with Tab ends the editing of the brand, and PostChanges then writes
        // the record that the query reads.
        QTest::keyClick(r->edMarca, Qt::Key_Tab);
        f.form->PostChanges();
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection,
                                                        "SELECT Marca FROM Contabilizzazione_CorpiScaldanti WHERE ID = ?",
                                                        Variant(radiator))
                                            .AsString()),
                 QString("Acme"));

        // A valve opens on its technical data, its positions stored with it.
        QVERIFY(f.Focus(Valvole));
        const int valve = f.Menu("btnNuovaValvola", "Termostatica");
        QVERIFY(valve);
        auto *v = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneValvolaFrame *>();
        QVERIFY(v && v->isVisibleTo(f.form));
        QCOMPARE(v->pcMain->currentWidget(), v->tabDatiTecnici);
        QVERIFY(v->sbInsert->isEnabled());
        // The starting number of positions is taken from the grid and not assumed, so the checks
        // hold whatever positions a new valve begins with.
        const int rows = v->GridPosizioni->rowCount();
        v->sbInsert->click();
        test::TestProgram::Settle();
        QCOMPARE(v->GridPosizioni->rowCount(), rows + 1);
        f.form->PostChanges();
        // Filtering by the valve's ID shows that the added position was stored for this valve; the
        // table must match the grid row for row.
        QCOMPARE(f.Count("SELECT COUNT(*) FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?", Variant(valve)),
                 rows + 1);

        QVERIFY(f.Focus(Componenti));
        const int component = f.Menu("btnNuovoComponente", "Ripartitore A");
        QVERIFY(component);
        auto *c = f.form->findChild<kelvo::accounting::ui::TContabilizzazioneComponenteFrame *>();
        QVERIFY(c && c->isVisibleTo(f.form));
    }
};

// The test class is declared in a .cpp file, so the moc output included right after this line
// supplies its meta-object code, through which QtTest finds the slots.
KELVO_UI_TEST(FinestraContabilizzazioneTest);

#include "FinestraContabilizzazioneTest.moc"

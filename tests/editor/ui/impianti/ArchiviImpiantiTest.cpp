// The generators and storage archives over the work area's program
// archives: the mode filters, "Nuovo" by the focused node, the fuel that a
// copied generator brings along, and the storage page's loss coefficient.

#include "AnswerDialog.h"
#include "ArchiviProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameAccumulo.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "editor/ui/impianti/frmArchiveAccumuli.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::Nome;
using kelvo::editor::ui::testing::Utente;

namespace {

// Drives the generator and storage archive windows against the real program archives and compares
// what they show with what lands in the tables. Catalogo fills the base archive by SQL, so the
// mode and copy tests start from known keys; the other two tests build their records through the
// windows in the user archive. Name dialogs are answered by Nome, which has to be armed before the
// command that opens the dialog. Later steps of a test rely on the record and the focus left by
// earlier ones.
TArchiveKelvo &Base() { return *GetDocsManager().GetBaseArchiveKelvo(); }

// The base archive as it ships with a catalogue: a fuel, two boilers that
// burn it and a solar collector.
void Catalogo()
{
    db::TADOConnection &c = Base().Connection;
    // The roots are looked up by Tipo 1 because their keys belong to the program's own archive;
    // the new rows use fixed keys from 500 and 600 so that the tests can address them directly.
    const int radice = db::LookupValue(c, "SELECT ID FROM Combustibili WHERE Tipo = 1").AsInteger();
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo, Posizione) VALUES (500, ?, 'Gassosi', 2, 1)",
                      radice);
    db::ExecSQLParams(c, "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo, Posizione, Tipologia, fp, PCI) "
                         "VALUES (501, 500, 'Metano', 61, 1, 1, 1.05, 9.45)");
    const int g = db::LookupValue(c, "SELECT ID FROM GeneratoriTermici WHERE Tipo = 1").AsInteger();
    db::ExecSQLParams(c, "INSERT INTO GeneratoriTermici (ID, ParentID, Nome, Tipo, Posizione) VALUES (600, ?, 'Caldaie', 2, 1)", g);
    // Both boilers refer to fuel 501, which lets the copy test see whether a shared fuel is
    // duplicated. The collector has Tipologia 7 and no fuel, and that Tipologia is what sets it
    // apart for the mode filter.
    for (const char *riga : {"601, 600, 'Murale 24', 55, 1, 1, 501, 24", "602, 600, 'Murale 28', 55, 2, 1, 501, 28",
                             "603, 600, 'Collettori', 55, 3, 7, NULL, NULL"})
        db::ExecSQLParams(c, std::string("INSERT INTO GeneratoriTermici (ID, ParentID, Nome, Tipo, Posizione, Tipologia, "
                                         "Combustibile, Potenza) VALUES (") + riga + ")");
    // The rows were inserted behind the datasets' backs, so a dataset that is already open has to
    // be queried again before a window can show them. A closed one is left closed.
    for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&Base().GeneratoriTermici),
                             static_cast<db::TDataSet *>(&Base().Combustibili)})
        if (ds->Active()) db::RequeryDataSet(*ds);
}

// Returns the node texts in tree order, categories included. Callers expand the tree first, so
// that the nodes below the categories are there to be listed.
std::vector<std::string> NomiNodi(TArchiveFormBase &w)
{
    std::vector<std::string> r;
    for (TDBVirtualNode *n : w.DBTree.AllNodes()) r.push_back(n->Text);
    return r;
}

bool Contiene(const std::vector<std::string> &v, const char *s) { return std::find(v.begin(), v.end(), s) != v.end(); }

} // namespace

// The test program is the first local of each slot, so it is started before a window exists and
// destroyed after the windows are gone.
class ArchiviImpiantiTest : public QObject {
    Q_OBJECT
private slots:
    // Opens one window per mode on the same catalogue: 0 shows boilers and collector, 1 leaves the
    // collector out, 2 leaves the boilers out.
    void theModesFilterTheSolarThermalGenerators()
    {
        test::TestProgram program;
        program.Start();
        Catalogo();
        for (int modo : {0, 1, 2}) {
            TArchiveGeneratoriForm w(nullptr, nullptr, modo);
            w.PrepareExecute(nullptr);
            w.show();
            w.SelectClick(asBase);
            w.Tree->Data().FullExpand();
            const std::vector<std::string> n = NomiNodi(w);
            // The category has to survive in every mode, although in mode 2 its boilers are
            // filtered away.
            QVERIFY(Contiene(n, "Caldaie"));
            QCOMPARE(Contiene(n, "Murale 24"), modo != 2);
            QCOMPARE(Contiene(n, "Collettori"), modo != 1);
            QCOMPARE(w.windowTitle(), QString("Archivio generatori"));
        }
        // The filter goes with the window's mode, not with the table.
        TArchiveGeneratoriForm w(nullptr, nullptr, 0);
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asBase);
        QVERIFY(!w.TreeDataSet()->Filtered());
    }

    // Copies two boilers that burn the same fuel from the base to the user archive, then checks
    // the tables and finally the page of the second copy.
    void aCopiedBoilerBringsItsFuelOnce()
    {
        test::TestProgram program;
        program.Start();
        Catalogo();
        TArchiveGeneratoriForm w;
        w.PrepareExecute(nullptr);
        w.show();
        for (int id : {601, 602}) {
            // A copy leaves the window on the user archive, so the second round has to go back to
            // the base archive before it can find key 602.
            w.SelectClick(asBase);
            w.Tree->Data().FullExpand();
            QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(id)));
            QVERIFY(w.btnCopy->isEnabled());
            w.btnCopy->Click();
            test::TestProgram::Settle();
            // The copy must run without asking anything. The text is chosen by a condition because
            // front() may not be called on an empty list.
            QVERIFY2(program.Asked.empty(), program.Asked.empty() ? "" : qPrintable(program.Asked.front().Text));
        }
        db::TADOConnection &u = Utente().Connection;
        // Two copies, one fuel: the second boiler must reuse the Metano brought by the first, and
        // its category must not be doubled either.
        QCOMPARE(db::LookupValue(u, "SELECT Count(*) FROM Combustibili WHERE Nome = 'Metano'").AsInteger(), 1);
        QCOMPARE(db::LookupValue(u, "SELECT Count(*) FROM Combustibili WHERE Nome = 'Gassosi' AND Tipo = 2").AsInteger(), 1);
        // The fuel is found by name, since its key in the user archive need not be 501. The two
        // copied boilers must point to this key, not to the one they had in the base archive.
        const Variant metano = db::LookupValue(u, "SELECT ID FROM Combustibili WHERE Nome = 'Metano'");
        QCOMPARE(db::LookupValue(u, "SELECT fp FROM Combustibili WHERE ID = ?", metano).AsFloat(), 1.05);
        QCOMPARE(db::LookupValue(u, "SELECT Count(*) FROM GeneratoriTermici WHERE Combustibile = ?", metano).AsInteger(), 2);

        // The page of the copy shows the user's fuel.
        QCOMPARE(w.GetArchiveSource(), int(asUser));
        w.btnDetails->setChecked(true);
        w.UpdateLayout();
        const Variant copia = db::LookupValue(u, "SELECT ID FROM GeneratoriTermici WHERE Nome = 'Murale 28'");
        w.Tree->Data().FullExpand();
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(copia)));
        test::TestProgram::Settle();
        // Pages are nested: the window's current page is a host frame, whose own MultiPage holds
        // the page for the kind of generator.
        auto *host = qobject_cast<TGeneratoreFrame *>(w.MultiPage->CurrentPage());
        QVERIFY(host);
        auto *p = qobject_cast<TGeneratoreStandardFrame *>(host->MultiPage->CurrentPage());
        QVERIFY(p);
        QCOMPARE(p->edCombustibile->text(), QString("Metano"));
        QVERIFY(!p->pcMain->isTabVisible(p->pcMain->indexOf(p->tabAccumulo)));
    }

    // Follows one button through two states: on the root it creates a category directly, inside a
    // category it opens the menu of generator kinds.
    void newIsAPlainButtonOnTheRootAndTheKindsElsewhere()
    {
        test::TestProgram program;
        program.Start();
        TArchiveGeneratoriForm w;
        w.PrepareExecute(nullptr);
        w.show();
        w.SelectClick(asUser);
        TDBVirtualNode *radice = w.Tree->Data().FirstTopLevel();
        QVERIFY(w.Tree->UserFocus(radice));
        QVERIFY(w.btnNew->isEnabled());
        QVERIFY(!w.btnNew->menu());
        QVERIFY(w.pmNuovaCategoria->isEnabled());
        for (QAction *a : w.NewKinds) QVERIFY(!a->isEnabled());

        // A category, then a heat pump in it with its kind's defaults.
        db::TDataSet *ds = w.TreeDataSet();
        QString caption;
        // The dialog is modal, so its answer has to be prepared before NuovoClick. The caption is
        // written through the pointer while the dialog is open and can be compared once the call
        // returns.
        Nome(&caption, "Pompe");
        w.NuovoClick();
        QCOMPARE(caption, QString("Inserimento nuova categoria"));
        QVERIFY(ds->Locate("Nome", Variant("Pompe")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        QVERIFY(w.btnNew->menu() == w.NewMenu);
        for (QAction *a : w.NewKinds) QVERIFY(a->isEnabled());
        // The item name is empty until a kind has been chosen; NuovoGeneratore sets it, and the
        // dialog caption is built with the same words.
        QCOMPARE(w.GetNewItemName(), std::string());
        Nome(&caption, "Aria acqua");
        w.NuovoGeneratore(2);
        QCOMPARE(caption, QString("Inserimento nuova pompa di calore"));
        QCOMPARE(w.GetNewItemName(), std::string("nuova pompa di calore"));
        QVERIFY(ds->Locate("Nome", Variant("Aria acqua")));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 55);
        // The argument 2 of NuovoGeneratore ends up in Tipologia, while Tipo is 55 as for the
        // boilers of the catalogue.
        QCOMPARE(ds->FieldByName("Tipologia").AsInteger(), 2);
    }

    // Takes one tank through both ways of having a loss coefficient, calculated from the
    // insulation and typed by hand, with a post or a cancel after each change.
    void theStorageLossFollowsTheInsulationUnlessKnown()
    {
        test::TestProgram program;
        program.Start();
        TArchiveAccumuliForm w;
        w.PrepareExecute(nullptr);
        // This window offers no choice of archive and starts on the user archive.
        QVERIFY(w.barSelect->isHidden());
        w.show();
        QCOMPARE(w.GetArchiveSource(), int(asUser));
        w.btnDetails->setChecked(true);
        w.UpdateLayout();
        w.SelectClick(asUser);
        db::TDataSet *ds = w.TreeDataSet();
        // A category under the root, a tank in it.
        QString caption;
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
        Nome(&caption, "Serbatoi");
        w.btnNew->Click();
        // The dataset stays on the record just created, so its fields can be read without a
        // Locate.
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        Nome(&caption, "Puffer");
        w.btnNew->Click();
        QCOMPARE(caption, QString("Inserimento nuovo accumulo"));
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 56);
        QVERIFY(!ds->FieldByName("KNoto").AsBoolean());
        // The key is kept because the tree is settled and focused again before the page is read.
        const Variant id = ds->FieldByName("ID").Value();
        test::TestProgram::Settle();
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(id)));
        test::TestProgram::Settle();
        auto *p = qobject_cast<TAccumuloFrame *>(w.MultiPage->CurrentPage());
        QVERIFY2(p, program.Asked.empty() ? "no page" : qPrintable(program.Asked.front().Text));
        // A new tank has KNoto false: the coefficient is read-only and the calculation panel is
        // shown.
        QVERIFY(!p->cek->isEnabled());
        QVERIFY(!p->pnlCalcolo->isHidden());
        QVERIFY(p->pnlSolare->isHidden());

        p->ceSs->SetEditValue(Variant(2.5));
        p->ced->SetEditValue(Variant(5.0));
        p->ceLambda->SetEditValue(Variant(0.04));
        // Surface 2.5, thickness 5 in centimetres and conductivity 0.04 give 2.5 * 0.04 / 0.05 =
        // 2.0.
        QCOMPARE(p->cek->EditValue().AsFloat(), 2.0);
        // The decimal separator follows the locale, so a comma is turned into a point before
        // comparing the three decimals.
        QCOMPARE(p->cek->DisplayText().replace(',', '.'), QString("2.000"));
        // Typing in the page is enough to put the dataset in edit; no explicit Edit is needed
        // before the Post.
        QCOMPARE(ds->State(), db::dsEdit);
        ds->Post();
        QCOMPARE(db::LookupValue(Utente().Connection, "SELECT k FROM Accumuli WHERE ID = ?", id).AsFloat(), 2.0);

        // No thickness: no coefficient.
        p->ced->SetEditValue(Variant::Null());
        QVERIFY(p->cek->EditValue().IsNull());
        // Cancel brings back the posted thickness, and the page must show the posted 2.0 again
        // instead of the empty value.
        ds->Cancel();
        QCOMPARE(p->cek->EditValue().AsFloat(), 2.0);

        // Known: the last value stays and is typed; the calculation hides.
        p->cbKNoto->click();
        QVERIFY(p->cek->isEnabled());
        QVERIFY(p->pnlCalcolo->isHidden());
        p->cek->SetEditValue(Variant(1.5));
        ds->Post();
        // With KNoto set, the typed 1.5 is stored as it is, although the insulation data would
        // still give 2.0.
        QCOMPARE(db::LookupValue(Utente().Connection, "SELECT k FROM Accumuli WHERE ID = ?", id).AsFloat(), 1.5);
        p->cbAccSolare->click();
        QVERIFY(!p->pnlSolare->isHidden());
        // The solar tick opened a new edit after the Post; it is dropped here so that the window
        // does not close on a pending change.
        ds->Cancel();
    }
};

// Q_OBJECT is used inside a source file, so the generated .moc has to be included after the class.
KELVO_UI_TEST(ArchiviImpiantiTest);

#include "ArchiviImpiantiTest.moc"

// The print commands of the accounting window: refused without a
// calculation, the unit and season choosers, and each report opened in the
// document window's preview under its own title.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/CONTEngineCalcolo.h"
#include "accounting/Main.h"
#include "accounting/dmStampaContabilizzazionePotenza.h"
#include "accounting/dmStampaContabilizzazionePrevisionale.h"
#include "accounting/ui/dlgSelezioneContabilizzazione.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "framework/ui/frmPreviewBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::accounting::ui::TContabilizzazioneForm;
using kelvo::accounting::ui::TSelezioneStagioneContabilizzazioneForm;
using kelvo::accounting::ui::TSelezioneSubalterniContabilizzazioneForm;

// Named, not anonymous: the test class's lambdas capture these.
namespace prova_stampe_contabilizzazione {

// Registers the accounting window for the life of one test. It has to exist before the window
// fixture, because NewDocument already needs the child form registered for kind 3, the value the
// fixture writes into DatiGenerali.
struct ProgrammaStampeContabilizzazione : kelvo::editor::ui::testing::ProgrammaEdificio {
    ProgrammaStampeContabilizzazione()
    {
        kelvo::accounting::ui::RegistraFinestraContabilizzazione();
        // copy_file throws if the target already exists, so the program's dir has to be a fresh
        // one each time. An error here ends the test in the constructor, before any window is
        // opened.
        std::filesystem::create_directories(dir + "/app/Template");
        for (const char *t : {"potenzatermicainstallata.rtf", "prospettomillesimale.rtf", "previsionaleconsuntivo.rtf"})
            std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/Template/" + t,
                                       dir + "/app/Template/" + t);
        // The folder given is the parent of Template, not Template itself.
        engine::SetDataFolder(dir + "/app");
    }
    // Clears the entry for kind 3 again, so that a test running later in the same process does not
    // find the accounting window registered by this one.
    ~ProgrammaStampeContabilizzazione() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

// A new accounting document in its window. The three pointers stay null when a step of the
// constructor fails, and the helpers below use doc without looking, so a test checks form first.
struct FinestraStampeContabilizzazione {
    kelvo::editor::ui::TDocumentForm *window = nullptr;
    TContabilizzazioneForm *form = nullptr;
    document::TDocument *doc = nullptr;

    FinestraStampeContabilizzazione()
    {
        // The callback makes the document an accounting one by storing 3 as the ID of
        // DatiGenerali. It runs as part of NewDocument, so the window comes back with the
        // accounting form as its child.
        window = qobject_cast<kelvo::editor::ui::TDocumentForm *>(
            TDocumentFormBase::NewDocument([](framework::TDocumentBase &d) {
                db::TDataSet &g = d.DatiGenerali;
                g.Edit();
                g.FieldByName("ID").SetAsInteger(3);
                g.Post();
            }));
        form = window ? qobject_cast<TContabilizzazioneForm *>(window->ChildForm()) : nullptr;
        doc = window ? dynamic_cast<document::TDocument *>(window->Document()) : nullptr;
        test::TestProgram::Settle();
    }
    // Goes straight to the connection, past the document's datasets. A dataset that is already
    // open shows the change only after a requery, as Calcola does for the general data.
    void Exec(const std::string &sql, const Variant &p = Variant()) const { db::ExecSQLParams(doc->Connection, sql, p); }
    // The nth node of a kind, counted from 0 in the order of the IDs, not of the positions in the
    // tree. With nth = 1 the first row compares 1 with 0 and lowers it, and the second row
    // matches. 0 means there is no such node.
    int Node(int kind, int nth = 0) const
    {
        auto q = db::NewSQLQuery(doc->Connection, "SELECT ID FROM Contabilizzazione_Tree WHERE Tipo = ? ORDER BY ID",
                                 Variant(kind));
        q->Open();
        for (q->First(); !q->Eof(); q->Next())
            if (nth-- == 0) return q->FieldByName("ID").AsInteger();
        return 0;
    }
    // Adds a season as a pair: the tree node under the node of kind 225, and its record with the
    // same ID. The last argument is counted before the node is added, so the first season gets 1
    // and the second 2.
    int Season(const std::string &nome)
    {
        const int id = doc->AddContTreeNode(nome, Node(225), 226, 1 + db::LookupValue(doc->Connection,
                                                                                    "SELECT COUNT(*) FROM "
                                                                                    "Contabilizzazione_Tree WHERE Tipo = 226")
                                                                          .AsInteger());
        // AddContTreeNode gives the ID that ties the record to the node, so the node has to come
        // first.
        db::TQXDataSet &s = doc->Contabilizzazione_ContStagioni;
        s.Append();
        s.FieldByName("ID").SetAsInteger(id);
        s.FieldByName("S1cm").SetAsFloat(400);
        s.Post();
        return id;
    }
    // A plant the forecast and the final allocation can be run on.
    void Calcola()
    {
        // Both kinds of accounting are switched on, so that one run serves the forecast print and
        // the final one alike. The requery brings the flags into the open dataset before the
        // calculation starts.
        Exec("UPDATE Contabilizzazione_DatiGenerali SET Previsionale = 1, Consuntivo = 1");
        db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
        // Without a WHERE this reaches each unit. A new document has two, so 500 each makes the
        // full 1000 thousandths.
        Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = 500, Quicli = 100, Quiacs = 10");
        EseguiCalcoloContabilizzazione(*doc, accounting::TCalcoloContabilizzazione::Ripartizione, nullptr);
    }
};

// Gives the text of the warning f raises, or a fixed text when it raises none, so that a failed
// comparison says so in plain words. Only EWarning is caught: another exception goes on and fails
// the test.
std::string Avviso(const std::function<void()> &f)
{
    try {
        f();
    } catch (const EWarning &e) {
        return e.what();
    }
    return "(nessun avviso)";
}

// Runs the chooser's Execute with Act applied to the dialog as soon as it shows.
template <class Dialog>
bool Scegli(document::TDocument &doc, Variant &id, std::function<void(Dialog &)> act, bool &shown)
{
    // Callers use the same flag for several choosers in a row, so a true left by the previous call
    // must not count for this one.
    shown = false;
    // A timer of this call only: a chooser that never opens leaves nothing behind.
    QTimer timer;
    timer.setSingleShot(true);
    // Execute blocks in the dialog's own event loop, and the timer fires inside it, when the
    // dialog is the active modal widget. Act has to close the dialog, or Execute does not return.
    // With another widget in front the cast gives null and shown stays false.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (!d) return;
        shown = true;
        act(*d);
    });
    timer.start(0);
    return Dialog::Execute(doc, id, nullptr);
}

} // namespace prova_stampe_contabilizzazione

using namespace prova_stampe_contabilizzazione;

// Each test builds its own program and then its own window, in that order, so no document, season
// or engine passes from one test to the next.
class StampeFinestraContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void everyPrintNeedsACalculation()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form && f.doc);
        // Makes sure that the warnings below come from the missing engine and not from some other
        // state of the document.
        QVERIFY(!f.doc->HasContEngine());
        // The commands are called as methods of the form rather than through the menu, so the
        // warning reaches Avviso directly instead of passing through the event handling.
        for (auto cmd : {&TContabilizzazioneForm::btnStampaPotenzaTermicaClick,
                         &TContabilizzazioneForm::btnStampaPrevisionaleClick,
                         &TContabilizzazioneForm::btnStampaConsuntivoClick,
                         &TContabilizzazioneForm::btnStampaMillesimaleClick})
            QCOMPARE(Avviso([&] { (f.form->*cmd)(); }), std::string("Calcolo non ancora effettuato"));
        QVERIFY(f.window->Preview() == nullptr);
    }

    void theAccountingPrintMenuListsTheFourPrints()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        const QList<QAction *> voci = f.window->PrintContabilizzazionePopupMenu->actions();
        QVERIFY(voci.contains(f.window->btnStampaPotenzaInstallata));
        for (TqxBarItem *item : {f.window->btnStampaPotenzaInstallata, f.window->btnStampaPrevisionale,
                                 f.window->btnStampaConsuntivo, f.window->btnStampaMillesimale}) {
            // An item can be visible and still do nothing when triggered, so the handler is
            // checked apart from the visibility.
            QVERIFY2(item->HasOnClick(), qPrintable(item->objectName()));
            QVERIFY2(item->isVisible(), qPrintable(item->objectName()));
        }
        QVERIFY(f.window->btnStampaContabilizzazione->isVisible());
    }

    void theUnitChooserGivesTheUnitOrZeroForAll()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        const int primo = f.Node(217, 0), secondo = f.Node(217, 1);
        bool shown = false;
        // 55 is a marker for the caller's value. It must turn into 0 when all units are ticked,
        // turn into the unit's ID when one is chosen, and stay 55 after an OK without a choice or
        // a cancel.
        Variant id(55);
        QVERIFY(Scegli<TSelezioneSubalterniContabilizzazioneForm>(
            *f.doc, id,
            [](TSelezioneSubalterniContabilizzazioneForm &d) {
                QCOMPARE(d.windowTitle(), QString("Selezione subalterni"));
                QCOMPARE(d.lblPrompt->text(), QString("Subalterni interessati:"));
                // The units stand at the top level of the list, without their building above them,
                // so the index of an item is the index of a unit.
                QCOMPARE(d.Albero->topLevelItemCount(), 2);
                d.cbTutti->setChecked(true);
                d.btnOK->click();
            },
            shown));
        QVERIFY(shown);
        QCOMPARE(id.AsInteger(), 0);
        // A unit chosen.
        id = Variant(55);
        QVERIFY(Scegli<TSelezioneSubalterniContabilizzazioneForm>(
            *f.doc, id,
            [](TSelezioneSubalterniContabilizzazioneForm &d) {
                d.Albero->setCurrentItem(d.Albero->topLevelItem(1));
                d.btnOK->click();
            },
            shown));
        QCOMPARE(id.AsInteger(), secondo);
        // Node gives 0 for a missing unit. Two different IDs rule out that both are missing, which
        // would make the comparisons above mean little.
        QVERIFY(primo != secondo);
        // Nothing chosen: the caller's value stays.
        id = Variant(55);
        // OK without a choice still returns true. The caller can tell it from a cancel only by the
        // result, since the value is 55 in both cases.
        QVERIFY(Scegli<TSelezioneSubalterniContabilizzazioneForm>(
            *f.doc, id, [](TSelezioneSubalterniContabilizzazioneForm &d) { d.btnOK->click(); }, shown));
        QCOMPARE(id.AsInteger(), 55);
        // Annulla.
        QVERIFY(!Scegli<TSelezioneSubalterniContabilizzazioneForm>(
            *f.doc, id, [](TSelezioneSubalterniContabilizzazioneForm &d) { d.btnAnnulla->click(); }, shown));
        QCOMPARE(id.AsInteger(), 55);
    }

    void theSeasonChooserGivesTheFirstSeasonUntouched()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        bool shown = false;
        Variant id = Variant::Null();
        // With no season the chooser raises its warning before any dialog opens, hence shown stays
        // false. The reject is there for the opposite case: if a dialog did open, it would be
        // closed and the test would fail rather than hang.
        QCOMPARE(Avviso([&] {
                     Scegli<TSelezioneStagioneContabilizzazioneForm>(
                         *f.doc, id, [](TSelezioneStagioneContabilizzazioneForm &d) { d.reject(); }, shown);
                 }),
                 std::string("Nessuna stagione definita"));
        QVERIFY(!shown);
        const int prima = f.Season("Stagione 2024/25");
        const int seconda = f.Season("Stagione 2025/26");
        // The value passed in is still null and nothing is selected by the test, yet OK gives the
        // first season. The unit chooser differs here: it leaves the caller's value alone.
        QVERIFY(Scegli<TSelezioneStagioneContabilizzazioneForm>(
            *f.doc, id,
            [](TSelezioneStagioneContabilizzazioneForm &d) {
                QCOMPARE(d.windowTitle(), QString("Selezione stagioni"));
                QCOMPARE(d.lblPrompt->text(), QString("Stagioni interessate:"));
                QCOMPARE(d.Albero->topLevelItem(0)->text(0), QString("Stagione 2024/25"));
                d.btnOK->click();
            },
            shown));
        QCOMPARE(id.AsInteger(), prima);
        QVERIFY(Scegli<TSelezioneStagioneContabilizzazioneForm>(
            *f.doc, id,
            [](TSelezioneStagioneContabilizzazioneForm &d) {
                d.Albero->setCurrentItem(d.Albero->topLevelItem(1));
                d.btnOK->click();
            },
            shown));
        QCOMPARE(id.AsInteger(), seconda);
    }

    void withoutUnitsTheUnitChooserDoesNotOpen()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        // Only the tree nodes go. That is enough for the warning, as the chooser takes its units
        // from the tree.
        f.Exec("DELETE FROM Contabilizzazione_Tree WHERE Tipo = 217");
        bool shown = false;
        Variant id(0);
        QCOMPARE(Avviso([&] {
                     Scegli<TSelezioneSubalterniContabilizzazioneForm>(
                         *f.doc, id, [](TSelezioneSubalterniContabilizzazioneForm &d) { d.reject(); }, shown);
                 }),
                 std::string("Nessun subalterno definito"));
        QVERIFY(!shown);
    }

    void unitsOfTwoBuildingsAreListedBuildingAfterBuilding()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        const int a1 = f.Node(217, 0), a2 = f.Node(217, 1);
        // The second building holds a unit at position 1, lower than the 5 given below to a unit
        // of the first building. A list sorted on the position alone would put that unit before
        // a1; sorted building by building, it comes last.
        const int b = f.doc->AddContTreeNode("Palazzina Sud", f.Node(213), 216, 3);
        const int b1 = f.doc->AddContTreeNode("Interno Verdi", b, 217, 1);
        // Positions swapped in the first building: the list follows them.
        f.Exec("UPDATE Contabilizzazione_Tree SET Posizione = 5 WHERE ID = ?", a1);
        const auto nodi = accounting::ui::NodiSelezioneContabilizzazione(*f.doc, 217);
        QCOMPARE(int(nodi.size()), 3);
        QCOMPARE(nodi[0].ID, a2);
        QCOMPARE(nodi[1].ID, a1);
        QCOMPARE(nodi[2].ID, b1);
        QCOMPARE(nodi[2].Nome, std::string("Interno Verdi"));
    }

    void eachPrintOpensInThePreviewUnderItsTitle()
    {
        ProgrammaStampeContabilizzazione program;
        FinestraStampeContabilizzazione f;
        QVERIFY(f.form);
        // The season has to be there before Calcola, as the final accounting printed below is
        // asked for this season.
        const int stagione = f.Season("Stagione 2025/26");
        f.Calcola();
        QVERIFY(f.doc->HasContEngine());
        // The two choosers are replaced by fixed answers, so that no modal dialog waits for a
        // user. 0 stands for all units.
        f.form->ScegliSubalterno = [](Variant &id) {
            id = Variant(0);
            return true;
        };
        f.form->ScegliStagione = [&](Variant &id) {
            id = Variant(stagione);
            return true;
        };
        struct Caso {
            void (TContabilizzazioneForm::*cmd)();
            const char *titolo;
        };
        for (const Caso &c : {Caso{&TContabilizzazioneForm::btnStampaPotenzaTermicaClick,
                                   "Stampa prospetto potenza termica installata"},
                              Caso{&TContabilizzazioneForm::btnStampaPrevisionaleClick, "Stampa prospetto previsionale"},
                              Caso{&TContabilizzazioneForm::btnStampaConsuntivoClick, "Stampa prospetto consuntivo"},
                              Caso{&TContabilizzazioneForm::btnStampaMillesimaleClick, "Stampa prospetto millesimale"}}) {
            (f.form->*c.cmd)();
            test::TestProgram::Settle();
            TPreviewFormBase *preview = f.window->Preview();
            QVERIFY2(preview != nullptr, c.titolo);
            QCOMPARE(preview->Title(), QString(c.titolo));
            QVERIFY(preview->PageCount() >= 1);
            // The preview has to be gone before the next command. Otherwise the next round could
            // find the old one and take it for its own.
            preview->ClosePreview();
            test::TestProgram::Settle();
            QVERIFY(f.window->Preview() == nullptr);
        }
        // A cancelled chooser prints nothing.
        f.form->ScegliStagione = [](Variant &) { return false; };
        f.form->btnStampaConsuntivoClick();
        test::TestProgram::Settle();
        QVERIFY(f.window->Preview() == nullptr);
        // The parameters reach the modules.
        std::vector<std::pair<QString, Variant>> visti;
        // Replaces the opening of the preview. The print module is owned by this handler and
        // destroyed when it returns, so the parameter is copied out and kept with the title.
        f.form->Anteprima = [&](const QString &titolo, std::unique_ptr<framework::TPrintBase> stampa) {
            Variant p;
            if (auto *s = dynamic_cast<accounting::TStampaContabilizzazionePotenza *>(stampa.get())) p = s->IDSubalterno;
            // The forecast and the final print share this class and differ in the season: 0 for
            // the forecast, the chosen ID for the final one.
            if (auto *s = dynamic_cast<accounting::TStampaContabilizzazionePrevisionale *>(stampa.get())) p = s->IDStagione;
            visti.emplace_back(titolo, p);
        };
        // The chooser set above cancels, and with it the final print would not reach Anteprima.
        // The count of three below depends on this answer.
        f.form->ScegliStagione = [&](Variant &id) {
            id = Variant(stagione);
            return true;
        };
        f.form->btnStampaPotenzaTermicaClick();
        f.form->btnStampaPrevisionaleClick();
        f.form->btnStampaConsuntivoClick();
        QCOMPARE(int(visti.size()), 3);
        QCOMPARE(visti[0].second.AsInteger(), 0);
        QCOMPARE(visti[1].second.AsInteger(), 0);
        QCOMPARE(visti[2].second.AsInteger(), stagione);
    }
};

KELVO_UI_TEST(StampeFinestraContabilizzazioneTest);

#include "StampeFinestraContabilizzazioneTest.moc"

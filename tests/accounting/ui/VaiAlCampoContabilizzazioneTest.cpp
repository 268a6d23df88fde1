// From a check row to the control that holds the datum, in the accounting
// window: the carriers' grid row, names in another case, an unknown name,
// a path longer than any short buffer; and the window's calculation run with
// an essential finding, which calculates nothing and leaves the tree and the
// results file as they were.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/ContabilizzazioneControlloDati.h"
#include "accounting/ui/frameContabilizzazioneConsuntivo.h"
#include "accounting/ui/frameContabilizzazioneRisultati.h"
#include "accounting/ui/frameContabilizzazioneVettore.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "accounting/ui/frmVerificaDatiContabilizzazione.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/MultiPage.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kelvo;
using namespace kelvo::framework::ui;
using namespace kelvo::accounting;
using kelvo::accounting::ui::TContabilizzazioneForm;

namespace {

// Keeps the accounting window registered for kind 3 while a test runs and clears the entry at the
// end. It is created before the window fixture, whose new document needs the registration.
struct ProgrammaVaiAlCampo : kelvo::editor::ui::testing::ProgrammaEdificio {
    ProgrammaVaiAlCampo() { kelvo::accounting::ui::RegistraFinestraContabilizzazione(); }
    ~ProgrammaVaiAlCampo() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

// A new accounting document's window with two carriers, the second without
// its forecast unit cost.
struct FinestraVaiAlCampo {
    kelvo::editor::ui::TDocumentForm *window = nullptr;
    TContabilizzazioneForm *form = nullptr;
    document::TDocument *doc = nullptr;

    // Opens a document of kind 3 and fills it with the least that the checks and the jumps need. A
    // test has to look at form before using the rest, because a failed step leaves null pointers.
    FinestraVaiAlCampo()
    {
        TDocumentFormBase *w = TDocumentFormBase::NewDocument([](framework::TDocumentBase &d) {
            db::TDataSet &g = d.DatiGenerali;
            g.Edit();
            g.FieldByName("ID").SetAsInteger(3);
            g.Post();
        });
        window = qobject_cast<kelvo::editor::ui::TDocumentForm *>(w);
        form = window ? qobject_cast<TContabilizzazioneForm *>(window->ChildForm()) : nullptr;
        doc = window ? dynamic_cast<document::TDocument *>(window->Document()) : nullptr;
        // Without the form, doc may be null as well, and Exec would go through it.
        if (!form) return;
        // Questions are answered with yes and messages are swallowed, so that no modal box stops a
        // test.
        form->Confirm = [](const QString &) { return true; };
        form->Inform = [](const QString &, bool) {};
        Exec("UPDATE Contabilizzazione_DatiGenerali SET Previsionale = 1");
        // The carriers of the new document are removed so that the grid rows are known: 7001
        // becomes row 0 and 7002 row 1.
        Exec("DELETE FROM Contabilizzazione_Combustibili");
        Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome, Elettrico, Riscaldamento, C1ve, Q1vecli) "
             "VALUES (7001, 'Metano', 0, 1, 0.9, 100)");
        // C1ve is left out on purpose. This gap gives the essential finding on row 1 that several
        // tests below rely on; filling it here would let the calculation run.
        Exec("INSERT INTO Contabilizzazione_Combustibili (ID, Nome, Elettrico, Riscaldamento, Q1vecli) "
             "VALUES (7002, 'Gasolio', 0, 1, 50)");
        db::RequeryDataSet(doc->Contabilizzazione_Combustibili);
        test::TestProgram::Settle();
    }
    void Exec(const std::string &sql) const { db::ExecSQLParams(doc->Connection, sql); }
    // The node of a kind with the lowest ID. MIN over no rows is null, which becomes 0.
    int Node(int kind) const
    {
        return db::VarToIntZero(
            db::LookupValue(doc->Connection, "SELECT MIN(ID) FROM Contabilizzazione_Tree WHERE Tipo = ?", kind));
    }
    // Asked anew at each call, since moving the focus in the tree can put another page in front. A
    // pointer kept from before a move may be to the wrong page.
    QWidget *Page() const { return form->TreeForm()->MultiPage->CurrentPage(); }
    // The current row of the carriers' grid, from 0. It is -1 both when another page is in front
    // and when the grid has no current row.
    int GridRow() const
    {
        auto *p = qobject_cast<kelvo::accounting::ui::TContabilizzazioneVettoreFrame *>(Page());
        return p && p->grdVettori->currentIndex().isValid() ? p->grdVettori->currentIndex().row() : -1;
    }
};

// Reads the bytes as they are, with no translation of line ends. A missing file gives an empty
// text, so comparing with known contents also shows that the file still exists.
std::string Leggi(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

class VaiAlCampoContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void aCarrierRowLeadsToItsRowAndField()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        TControlliContabilizzazione c;
        c.Prepare(f.doc, nullptr, nullptr);
        const int vettori = f.Node(212);
        bool trovato = false;
        // A check row names the control and, after the bar, the grid row counted from 0.
        // "edCostoPrevisionale|1" is therefore the carrier 7002, the one without C1ve.
        for (const auto &r : c.Essenziali.Rows()) trovato = trovato || (r.ID == vettori && r.Controllo == "edCostoPrevisionale|1");
        QVERIFY(trovato);

        // Written in the control's case or not, the same field on the same row.
        for (const char *percorso : {"edCostoPrevisionale|1", "EDCOSTOPREVISIONALE|1"}) {
            QWidget *w = kelvo::accounting::ui::VaiAlCampo(*f.form, vettori, percorso);
            QVERIFY2(w, percorso);
            // The checks know the field by a name of their own, while the widget is called
            // edCosto. The jump has to go through the names attached to the control, not only its
            // object name.
            QCOMPARE(w->objectName(), QString("edCosto"));
            QCOMPARE(f.form->FocusedID(), vettori);
            QCOMPARE(f.GridRow(), 1);
        }
    }

    void aGeneratorsNeedLeadsToItsBoxOnTheTechnicalTab()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        // Creating a generator asks for its name. The fixed answer keeps that question from
        // opening a dialog.
        f.form->AskName = [](const QString &, QString &name) {
            name = "Caldaia";
            return true;
        };
        // The context menu belongs to the focused node, so the node of kind 211 has to be focused
        // before the command is looked for.
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(f.Node(211)))));
        test::TestProgram::Settle();
        QAction *nuova = nullptr;
        for (QAction *a : f.form->ContextMenu()->actions())
            if (a->objectName() == "btnNuovaCaldaia") nuova = a;
        QVERIFY(nuova);
        nuova->trigger();
        test::TestProgram::Settle();
        // The new generator takes the focus when it is created, and its ID is read from there.
        // Moving the focus before this line would give another node's ID.
        const int caldaia = f.form->FocusedID();
        QVERIFY(caldaia > 0);
        TControlliContabilizzazione c;
        c.Prepare(f.doc, nullptr, nullptr);
        std::vector<std::string> controlli;
        for (const auto &r : c.Essenziali.Rows())
            if (r.ID == caldaia) controlli.push_back(r.Controllo);
        QVERIFY(std::find(controlli.begin(), controlli.end(), "edClimatizzazioneInvernale") != controlli.end());
        // Each name the checks give a generator's boxes reaches a box of its page.
        for (const char *percorso : {"edClimatizzazioneInvernale", "edACS", "edAltriUsi", "gbServiziCoperti", "edRendimento"}) {
            QWidget *w = kelvo::accounting::ui::VaiAlCampo(*f.form, caldaia, percorso);
            QVERIFY2(w, percorso);
        }
        // The loop ended on another control, which may have left a different tab in front, so the
        // jump is made again before the visibility is checked.
        QWidget *w = kelvo::accounting::ui::VaiAlCampo(*f.form, caldaia, "edClimatizzazioneInvernale");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("edConsumoInvernale"));
        // isVisible is true only if each parent is shown too, so a box on a tab that is not in
        // front would fail here.
        QVERIFY(w->isVisible());
    }

    void aSeasonRowOpensTheSeasonPageOnItsGrid()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        f.Exec("UPDATE Contabilizzazione_DatiGenerali SET Consuntivo = 1");
        db::RequeryDataSet(f.doc->Contabilizzazione_DatiGenerali);
        // The node is added through the document, and the tree view learns of it only with
        // ReloadTree below. The season record gets the same ID as the node.
        const int stagione = f.doc->AddContTreeNode("Stagione 2025", Variant(f.Node(225)), 226, 1);
        db::TDataSet &s = f.doc->Contabilizzazione_ContStagioni;
        s.Append();
        s.FieldByName("ID").SetAsInteger(stagione);
        s.Post();
        f.form->ReloadTree();
        test::TestProgram::Settle();
        // Upper case and a row number together: the name still finds grdSubalterni, and the grid
        // must end up with a current row.
        QWidget *w = kelvo::accounting::ui::VaiAlCampo(*f.form, stagione, "GRDSUBALTERNI|1");
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("grdSubalterni"));
        QCOMPARE(f.form->FocusedID(), stagione);
        auto *p = qobject_cast<kelvo::accounting::ui::TContabilizzazioneConsuntivoFrame *>(f.Page());
        QVERIFY(p);
        QVERIFY(p->grdSubalterni->isVisibleTo(p));
        QVERIFY(p->grdSubalterni->currentIndex().isValid());
    }

    void anUnknownNameStopsQuietly()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        const int vettori = f.Node(212);
        // The node is reached before the control is looked for, so an unknown name gives null but
        // leaves the focus on the node. With an unknown ID, as below, the focus does not move at
        // all.
        QVERIFY(!kelvo::accounting::ui::VaiAlCampo(*f.form, vettori, "edNessuno|0"));
        QCOMPARE(f.form->FocusedID(), vettori);
        QVERIFY(!kelvo::accounting::ui::VaiAlCampo(*f.form, 987654, "edCosto"));
        QCOMPARE(f.form->FocusedID(), vettori);
    }

    void aLongPathArrivesWhole()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        const int vettori = f.Node(212);
        // This first jump brings the carriers' page to the front, so that edCosto can be found on
        // it, and sets the grid to row 0, from which the later move can be told.
        QVERIFY(kelvo::accounting::ui::VaiAlCampo(*f.form, vettori, "edCosto|0"));
        const std::string lungo(300, 'x');
        kelvo::editor::ui::NomiVerifica(f.Page()->findChild<QWidget *>("edCosto"), {lungo.c_str()});
        QCOMPARE(f.GridRow(), 0);
        // The jump is posted and takes place during Settle, when the temporary string built here
        // no longer exists, so the message needs its own copy. The row number stands at the end of
        // 302 characters: a path cut short would lose it, and the grid would not reach row 1.
        kelvo::accounting::ui::PostVaiAlCampo(*f.form, vettori, lungo + "|1");
        test::TestProgram::Settle();
        QCOMPARE(f.GridRow(), 1);
    }

    void anEssentialFindingCalculatesNothing()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        const std::string file = f.doc->GetContabilizzazioneFileName();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // calculation. It stands for earlier results and shows whether the run writes over them.
        std::ofstream(file, std::ios::binary) << "<contabilizzazione/>";
        const int vettori = f.Node(212);
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(vettori))));
        test::TestProgram::Settle();
        // The check window appears: closed without a choice.
        bool mostrata = false;
        // The timer repeats because the moment at which the check window opens is not known. It
        // also fires inside that window's modal loop, where the code after
        // CalcolaContabilizzazione cannot run yet.
        QTimer chiudi;
        chiudi.setInterval(20);
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = dynamic_cast<kelvo::accounting::ui::TVerificaDatiContabilizzazioneForm *>(w);
                    v && v->isVisible()) {
                    mostrata = true;
                    v->reject();
                }
        });
        chiudi.start();
        kelvo::accounting::ui::CalcolaContabilizzazione(*f.form, TCalcoloContabilizzazione::Ripartizione);
        test::TestProgram::Settle();
        QVERIFY(mostrata);
        QCOMPARE(Leggi(file), std::string("<contabilizzazione/>"));
        QCOMPARE(f.form->FocusedID(), vettori);
    }

    void theResultsPagesShowTheLatestRun()
    {
        ProgrammaVaiAlCampo program;
        FinestraVaiAlCampo f;
        QVERIFY(f.form);
        // Only important findings: the run goes ahead without the window.
        f.Exec("UPDATE Contabilizzazione_Combustibili SET C1ve = 0.8 WHERE ID = 7002");
        // These updates go past the datasets, so the three tables that the document already holds
        // are requeried before the run.
        f.Exec("UPDATE Contabilizzazione_ContPrevisionale SET S1cm = 500, S1cr = 100");
        f.Exec("UPDATE Contabilizzazione_ContGenerale SET Qhcli = 8000, Qhacs = 2000");
        db::RequeryDataSet(f.doc->Contabilizzazione_ContGenerale);
        f.Exec("UPDATE Contabilizzazione_Subalterni SET Quicli = 100, Quiacs = 10, Millesimi = 500");
        db::RequeryDataSet(f.doc->Contabilizzazione_ContPrevisionale);
        db::RequeryDataSet(f.doc->Contabilizzazione_Subalterni);
        const int millesimi = f.Node(228), previsionale = f.Node(229);
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(millesimi))));
        test::TestProgram::Settle();
        auto *m = qobject_cast<kelvo::accounting::ui::TContabilizzazioneMillesimiFrame *>(f.Page());
        QVERIFY(m);
        // Before the first run the page shows the note in place of the data. The same page is
        // looked at again at the end, when the two have changed places.
        QVERIFY(m->lblNonCalcolato->isVisibleTo(m));
        QVERIFY(!m->pnlDati->isVisibleTo(m));

        bool mostrata = false;
        QTimer chiudi;
        chiudi.setInterval(20);
        // Here the window is not expected. The watcher stays so that, if it did open, it would be
        // closed and reported through mostrata instead of blocking the test.
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *v = dynamic_cast<kelvo::accounting::ui::TVerificaDatiContabilizzazioneForm *>(w);
                    v && v->isVisible()) {
                    mostrata = true;
                    v->reject();
                }
        });
        chiudi.start();
        kelvo::accounting::ui::CalcolaContabilizzazione(*f.form, TCalcoloContabilizzazione::Ripartizione);
        test::TestProgram::Settle();
        QVERIFY(!mostrata);
        QVERIFY(std::filesystem::exists(f.doc->GetContabilizzazioneFileName()));
        QVERIFY(f.doc->Connection.Modified());
        // The tree ends on the forecast results, and they are shown.
        QCOMPARE(f.form->FocusedID(), previsionale);
        auto *c = qobject_cast<kelvo::accounting::ui::TContabilizzazioneCalcoloFrame *>(f.Page());
        QVERIFY(c);
        QVERIFY(!c->lblNonCalcolato->isVisibleTo(c));
        QVERIFY(!c->gbStagioni->isVisibleTo(c));
        QCOMPARE(c->Tabs->tabText(0), QString("Prospetto previsionale di spesa"));
        // Its captions read as the user's words.
        QCOMPARE(c->gbInvolontari->title(), QString("Consumi involontari"));
        bool titolo = false;
        for (QLabel *l : c->findChildren<QLabel *>()) {
            // A double colon in a caption would be an internal name that was never turned into
            // words.
            QVERIFY2(!l->text().contains("::"), qPrintable(l->text()));
            titolo = titolo || l->text() == "Consumi involontari";
        }
        QVERIFY(titolo);
        auto *righe = qobject_cast<QStandardItemModel *>(c->grdRipartizione->model());
        // At least one row for each of the two units, and the total, which is the last row.
        QVERIFY(righe && righe->rowCount() >= 3);
        QCOMPARE(righe->item(righe->rowCount() - 1, 0)->text(), QString("Totale"));
        // Totals to the cent, as the rows they add up.
        const QRegularExpression centesimi("^-?[0-9.]+,[0-9]{2}$");
        for (int col = 5; col < righe->columnCount(); ++col)
            QVERIFY2(centesimi.match(righe->item(righe->rowCount() - 1, col)->text()).hasMatch(),
                     qPrintable(righe->item(righe->rowCount() - 1, col)->text()));
        auto *spesa = qobject_cast<QStandardItemModel *>(c->grdSpesa->model());
        QVERIFY(spesa && spesa->rowCount() == 1);
        for (int col = 0; col < spesa->columnCount(); ++col)
            QVERIFY2(centesimi.match(spesa->item(0, col)->text()).hasMatch(), qPrintable(spesa->item(0, col)->text()));
        // The final results share the page: chosen next, it shows them, not the forecast.
        f.Exec("UPDATE Contabilizzazione_DatiGenerali SET Consuntivo = 1");
        db::RequeryDataSet(f.doc->Contabilizzazione_DatiGenerali);
        // The final accounting was switched on by SQL, so the tree has to be rebuilt before the
        // node of kind 230 can be reached in it.
        f.form->ReloadTree();
        test::TestProgram::Settle();
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(f.Node(230)))));
        test::TestProgram::Settle();
        // The forecast and the final results use the same class of page, so the cast alone does
        // not tell them apart. Consuntivo() does, together with the tab's title and the season
        // box.
        c = qobject_cast<kelvo::accounting::ui::TContabilizzazioneCalcoloFrame *>(f.Page());
        QVERIFY(c);
        QVERIFY(c->Consuntivo());
        QCOMPARE(c->Tabs->tabText(0), QString("Prospetto a consuntivo di spesa"));
        QVERIFY(c->gbStagioni->isVisibleTo(c));
        // Going back checks the other direction: the shared page must drop the final results as
        // well as take them up.
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(previsionale))));
        test::TestProgram::Settle();
        c = qobject_cast<kelvo::accounting::ui::TContabilizzazioneCalcoloFrame *>(f.Page());
        QVERIFY(c && !c->Consuntivo());
        QCOMPARE(c->Tabs->tabText(0), QString("Prospetto previsionale di spesa"));

        // The thousandths page now shows the units, the power column too.
        QVERIFY(f.form->Tree()->UserFocus(f.form->TreeForm()->DBTree.LoadPathTo(Variant(millesimi))));
        test::TestProgram::Settle();
        m = qobject_cast<kelvo::accounting::ui::TContabilizzazioneMillesimiFrame *>(f.Page());
        QVERIFY(m);
        QVERIFY(m->pnlDati->isVisibleTo(m));
        QVERIFY(!m->grdDati->isColumnHidden(7));
    }
};

KELVO_UI_TEST(VaiAlCampoContabilizzazioneTest);

#include "VaiAlCampoContabilizzazioneTest.moc"

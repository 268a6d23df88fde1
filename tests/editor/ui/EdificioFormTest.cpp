// The building window as a new user meets it: a new document opens it with
// the default tree, the user adds a building, a dwelling unit, a zone and a
// room from the tree's menu, and the nodes the options hide go out of sight.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "archives/dmArchiveData.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "engine/core/Clima.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/certificazione/frameEdificioCalcolo.h"
#include "editor/ui/certificazione/frameEdificioVerifiche.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "engine/core/Errors.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/frmEdificio.h"
#include "editor/ui/involucro/frameEdificioStruttura.h"
#include "framework/WaitDialog.h"
#include "framework/ui/framePageBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>
#include <QToolButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <filesystem>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;

namespace {

using Program = kelvo::editor::ui::testing::ProgrammaEdificio;
using Finestra = kelvo::editor::ui::testing::FinestraEdificio;

// What the working copy holds when the calculation starts writing its results.
class TAlSalvataggio : public kelvo::framework::IWaitSink {
public:
    TAlSalvataggio(kelvo::document::TDocument &d, std::string sql) : d_(d), sql_(std::move(sql)) {}
    Variant Valore;
    bool InTransazione = true, Modificato = false;
    void StepChanged(const std::string &text, bool done) override
    {
        if (done || text != kelvo::editor::kTestoSalvataggio) return;
        Valore = db::LookupValue(d_.Connection, sql_);
        InTransazione = d_.Connection.InTransaction();
        Modificato = d_.IsModified();
    }

private:
    kelvo::document::TDocument &d_;
    std::string sql_;
};

} // namespace

class EdificioFormTest : public QObject {
    Q_OBJECT
private slots:
    void aNewDocumentShowsTheProjectTreeWithItsDefaultNodes()
    {
        Program program;
        Finestra f;
        QVERIFY(f.window);
        QVERIFY(f.form);
        QCOMPARE(f.form->windowTitle(), QString("Pratica energetica"));
        TDBVirtualNode *root = f.form->TreeForm()->DBTree.FirstTopLevel();
        QVERIFY(root);
        QCOMPARE(QString::fromStdString(root->Text), QString("Pratica energetica"));
        QCOMPARE(f.form->FocusedKind(), 1);
        QVERIFY(!f.window->btnRename->isEnabled());
        QVERIFY(!f.window->btnConfirm->isEnabled());
        QVERIFY(!f.window->btnMoveDown->isEnabled());
        // The ribbon's buttons show what their commands allow.
        for (QToolButton *button : f.window->barModifica->Bar()->findChildren<QToolButton *>())
            if (button->defaultAction())
                QCOMPARE(button->isEnabled(), button->defaultAction()->isEnabled());
        for (int kind : {100, 107, 114, 116, 117, 119, 120, 124, 125, 133, 134}) {
            TDBVirtualNode *n = f.NodeOfKind(kind);
            QVERIFY2(n && !f.form->IsNodeHidden(n), qPrintable(QString::number(kind)));
        }
        // Outside the layout mode the layout node is hidden, so are the
        // further checks nothing turns on and the audit's bills.
        for (int kind : {132, 137, 152, 153, 144})
            QVERIFY2(f.form->IsNodeHidden(f.NodeOfKind(kind)), qPrintable(QString::number(kind)));
        QVERIFY(f.window->btnCalcola->isVisible());
        QVERIFY(f.window->btnCalcola->isEnabled());
        QVERIFY(f.window->btnExpand->isVisible());
        // The root cannot be removed.
        QVERIFY(f.window->btnElimina->isVisible());
        QVERIFY(!f.window->btnElimina->isEnabled());
        // A kind without its page shows the empty page.
        QVERIFY(f.Focus(f.NodeOfKind(100)));
        QVERIFY(f.form->TreeForm()->MultiPage->CurrentPage());
        QCOMPARE(f.form->TreeForm()->MultiPage->CurrentPage()->objectName(), QString("PaginaVuota"));
        QVERIFY(f.MenuItems().isEmpty());
    }

    // With its document closed the window's commands have nothing to act
    // on; every template of the new-document gallery shows its picture.
    void withoutADocumentTheCommandsAreOffAndTheGalleryHasItsPictures()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(f.NodeOfKind(117)));
        QVERIFY(f.window->btnRename->isEnabled());
        program.Answers.push_back(QMessageBox::No);
        f.window->CloseDocument();
        test::TestProgram::Settle();
        QVERIFY(!f.window->ChildForm());
        for (TqxBarItem *item : {f.window->btnRename, f.window->btnNuovo, f.window->btnElimina, f.window->btnDuplicate,
                                 f.window->btnCalcola, f.window->btnCheckAll, f.window->btnExpand})
            QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
        QVERIFY(!f.window->btnContabilizzazione->isEnabled());
        // Printing and calculating stay in sight; the commands of a window
        // not there, and their group, do not.
        QVERIFY(f.window->btnStampa->isVisible() && f.window->btnCalcola->isVisible());
        for (TqxBarItem *item : {f.window->btnScenario, f.window->btnStampaContabilizzazione,
                                 f.window->btnTermoregolazione, f.window->btnRipartizione})
            QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
        QVERIFY(f.window->barContabilizzazione->isHidden());

        int entries = 0;
        for (QListWidget *gallery : f.window->findChildren<QListWidget *>())
            if (gallery->objectName().startsWith("gcNuovo"))
                for (int i = 0; i < gallery->count(); ++i, ++entries)
                    QVERIFY2(!gallery->item(i)->icon().isNull(), qPrintable(gallery->item(i)->text()));
        QCOMPARE(entries, 20);
    }

    void theUserAddsABuildingAUnitAZoneAndARoom()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(f.NodeOfKind(119)));
        QCOMPARE(f.MenuItems(), QStringList {"btnNuovoEdificio"});
        const int edificio = f.Menu("btnNuovoEdificio", "Palazzina B");
        QVERIFY(edificio > 0);
        QCOMPARE(f.form->FocusedKind(), 120);
        QVERIFY(f.MenuItems().contains("btnNuovoSubalterno"));
        QVERIFY(f.MenuItems().contains("btnRinomina"));
        const int unita = f.Menu("btnNuovoSubalterno", "Interno 1");
        QCOMPARE(f.form->FocusedKind(), 124);
        // The only child of its building: nowhere to move; nothing in edit.
        QVERIFY(!f.window->btnMoveUp->isEnabled());
        QVERIFY(!f.window->btnMoveDown->isEnabled());
        QVERIFY(!f.window->btnConfirm->isEnabled());
        QVERIFY(!f.window->btnCancel->isEnabled());
        QVERIFY(f.window->btnRename->isEnabled());
        const int zona = f.Menu("btnNuovaZona", "Zona giorno");
        QCOMPARE(f.form->FocusedKind(), 125);
        const int locale = f.Menu("btnNuovoLocaleRisc", "Soggiorno");
        QCOMPARE(f.form->FocusedKind(), 126);
        QVERIFY(edificio && unita && zona && locale);
        // The nodes are in the tree, in sight, under their parents.
        TDBVirtualNode *room = f.form->TreeForm()->DBTree.FindNodeByKey(Variant(locale));
        QVERIFY(room && !f.form->IsNodeHidden(room));
        QCOMPARE(room->Parent()->Key.AsInteger(), zona);
        QCOMPARE(room->Parent()->Parent()->Key.AsInteger(), unita);
        // The unit got its bills node after the zone.
        TDBVirtualNode *unit = room->Parent()->Parent();
        QCOMPARE(unit->ChildCount(), 2);
        QCOMPARE(unit->Child(1)->NodeType, 152);
        QCOMPARE(QString::fromStdString(unit->Child(1)->Text), QString("Fatture e bollette"));
        // The building took the layout's place.
        TDBVirtualNode *building = unit->Parent();
        QCOMPARE(building->NextSibling()->NodeType, 132);
        QVERIFY(f.doc->Connection.Modified());

        // Cancel in the name dialog creates nothing.
        const int nodes = f.form->TreeForm()->DBTree.NodeCount();
        QVERIFY(f.Focus(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(zona))));
        f.names.clear();
        for (QAction *a : f.form->ContextMenu()->actions())
            if (a->objectName() == "btnNuovoLocaleRisc") a->trigger();
        test::TestProgram::Settle();
        QCOMPARE(f.form->TreeForm()->DBTree.NodeCount(), nodes);

        // Renaming through the ribbon's command.
        f.names.push_back("Zona notte");
        f.window->btnRename->trigger();
        test::TestProgram::Settle();
        QCOMPARE(QString::fromStdString(f.doc->GetTreeNodeName(Variant(zona))), QString("Zona notte"));
    }

    // The storage folder between two generators of a central: each generator
    // moves past it, and the move changes their order (their priority).
    void aGeneratorMovesPastTheStorageFolder()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        TDBVirtualNode *centrale = f.NodeOfKind(117);
        QVERIFY(f.Focus(centrale));
        const int prima = f.Menu("btnNuovaCaldaia", "Caldaia A");
        QVERIFY(prima > 0);
        QVERIFY(f.Focus(centrale));
        const int seconda = f.Menu("btnNuovaCaldaia", "Caldaia B");
        QVERIFY(seconda > 0);
        // Caldaia A dropped above the folder: A, Accumuli, B.
        QVERIFY(f.Focus(f.form->MostraNodo(prima)));
        f.form->TreeForm()->MoveNode(f.NodeOfKind(118), framework::TDropMode::Above);
        test::TestProgram::Settle();
        auto ordine = [&] {
            QStringList r;
            TDBVirtualNode *c = f.NodeOfKind(117);
            for (TDBVirtualNode *n = c ? c->FirstChild() : nullptr; n; n = n->NextSibling())
                r << QString::fromStdString(n->Text);
            return r;
        };
        QCOMPARE(ordine(), (QStringList {"Caldaia A", "Accumuli", "Caldaia B"}));
        QVERIFY(f.Focus(f.form->MostraNodo(prima)));
        QVERIFY(!f.window->btnMoveUp->isEnabled());
        QVERIFY(f.window->btnMoveDown->isEnabled());
        QVERIFY(f.Focus(f.form->MostraNodo(seconda)));
        QVERIFY(f.window->btnMoveUp->isEnabled());
        QVERIFY(!f.window->btnMoveDown->isEnabled());
        f.window->btnMoveUp->trigger();
        test::TestProgram::Settle();
        QCOMPARE(ordine(), (QStringList {"Caldaia B", "Caldaia A", "Accumuli"}));
        QCOMPARE(f.form->FocusedID(), seconda);
        QVERIFY(!f.window->btnMoveUp->isEnabled());
        QVERIFY(f.window->btnMoveDown->isEnabled());
    }

    void aFocusedNodeThatBecomesHiddenGivesTheFocusToTheRoot()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(f.NodeOfKind(125)));
        const int locale = f.Menu("btnNuovoLocaleRisc", "Cucina");
        QCOMPARE(f.form->FocusedID(), locale);
        // The layout mode hides the rooms and shows the layout node.
        f.doc->DatiGenerali.Edit();
        f.doc->DatiGenerali.FieldByName("CAD").SetAsBoolean(true);
        f.doc->DatiGenerali.Post();
        f.form->RefreshVisibility();
        test::TestProgram::Settle();
        QVERIFY(f.form->IsNodeHidden(f.form->TreeForm()->DBTree.FindNodeByKey(Variant(locale))));
        QVERIFY(!f.form->IsNodeHidden(f.NodeOfKind(132)));
        QCOMPARE(f.form->FocusedKind(), 1);
        // And in layout mode a zone offers no rooms.
        QVERIFY(f.Focus(f.NodeOfKind(125)));
        QVERIFY(!f.MenuItems().contains("btnNuovoLocaleRisc"));
    }

    void theCalculateCommandRunsItsRegisteredEntryPoint()
    {
        Program program;
        int runs = 0;
        const TComandiEdificio saved = ComandiEdificioPredefiniti();
        ComandiEdificioPredefiniti().Calcola = [&runs](TEdificioForm &) { ++runs; };
        Finestra f;
        ComandiEdificioPredefiniti() = saved;
        QVERIFY(f.form);
        QVERIFY(f.window->btnCalcola->isVisible());
        QVERIFY(f.window->btnCalcola->isEnabled());
        f.window->btnCalcola->trigger();
        QCOMPARE(runs, 1);
    }

    void aNewUsersCalculationIsStoredAndComesBackWithTheDocument()
    {
        Program program;
        program.WithShippedData();
        Finestra f;
        QVERIFY(f.form);
        // The site as the general-data pages enter it: Alessandria, shipped with the program.
        db::TDataSet &g = f.doc->DatiGenerali;
        g.Edit();
        const std::pair<const char *, Variant> site[] = {
            {"Comune", Variant("Alessandria")}, {"Provincia", Variant("AL")}, {"Prov1", Variant("AL")},
            {"Prov2", Variant("AL")},           {"Altitudine", Variant(95.0)}, {"Latitudine", Variant(44.91)},
            {"Zona", Variant("E")},             {"GradiGiorno", Variant(2559)}, {"TempEsterna", Variant(-8.0)},
            {"Classificazione", Variant(0)},
        };
        for (const auto &[field, value] : site) g.FieldByName(field).SetValue(value);
        g.Post();

        QVERIFY(f.Focus(f.NodeOfKind(119)));
        QVERIFY(f.Menu("btnNuovoEdificio", "Palazzina B"));
        QVERIFY(f.Menu("btnNuovoSubalterno", "Interno 1"));
        QVERIFY(f.Menu("btnNuovaZona", "Zona giorno"));
        QVERIFY(f.Menu("btnNuovoLocaleRisc", "Soggiorno"));
        QVERIFY(f.form->IsNodeBold(f.NodeOfKind(134)));
        QVERIFY(!f.form->IsNodeBold(f.NodeOfKind(133)));
        f.window->btnCalcola->trigger();
        for (int i = 0; i < 50 && !f.doc->HasCalcResults(0); ++i) QTest::qWait(100);
        QVERIFY2(f.doc->HasCalcResults(0), qPrintable(program.TakeAsked().join(" / ")));
        QVERIFY(f.doc->HasEngine());
        QVERIFY(!f.form->IsNodeBold(f.NodeOfKind(134)));
        // One certification per dwelling unit, before the calculation node.
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT COUNT(*) FROM Tree WHERE Tipo = 149").AsInteger(), 2);

        const QString file = QString::fromStdString(program.Doc("Walk.kvdoc3"));
        f.window->SaveAs(file);
        f.window->CloseDocument();
        test::TestProgram::Settle();
        TDocumentFormBase *reopened = TDocumentFormBase::OpenDocument(file);
        test::TestProgram::Settle();
        QVERIFY(reopened);
        auto *doc = dynamic_cast<document::TDocument *>(reopened->Document());
        QVERIFY(doc);
        QVERIFY(doc->HasCalcResults(0));
        QVERIFY(doc->HasEngine());
        QVERIFY(doc->GetEngine() != nullptr);
        QVERIFY(qobject_cast<TEdificioForm *>(reopened->ChildForm()));
    }

    // "Calcola" pressed on the project's top node shows the results, and a
    // result the engine marked not valid is not shown as a success.
    void aCalculationFromTheTopNodeShowsItsResults()
    {
        Program program;
        program.WithShippedData();
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.CalcolaProgettoMinimo());
        program.AnomaliesShown.clear();
        QVERIFY(f.Focus(1));
        QCOMPARE(f.form->FocusedKind(), 1);
        f.window->btnCalcola->trigger();
        test::TestProgram::Settle();
        auto *pagina = f.PaginaCorrente<TEdificioCalcoloFrame>();
        QVERIFY(pagina);
        QCOMPARE(f.form->FocusedKind(), 134);
        QVERIFY(!pagina->grpRisultati->isHidden());
        QVERIFY(pagina->lblNonCalcolato->isHidden());
        // Whatever the engine recorded is listed once the calculation ends,
        // and the check command says when the result is not valid.
        const std::vector<std::string> mancanti = f.doc->MissingForValidResult();
        QVERIFY(!mancanti.empty());  // the shipped data lack the licensed tables
        QCOMPARE(program.AnomaliesShown.size(), size_t(1));
        QVERIFY(!pagina->btnErrors->isHidden());
        QCOMPARE(f.window->btnCheckAll->toolTip().toStdString(), engine::InvalidResultNotice(mancanti));
    }

    // A result the engine marked not valid is never shown as a clean one:
    // the explicit check lists what it lacks among the essential data (its
    // light not green), the check before a calculation does not (it would
    // stop the calculation that replaces the result), the checks page says
    // so over its figures and the certification's node after its name.
    void aResultNotValidIsToldByTheCheckThePageAndTheCertificationNode()
    {
        Program program;
        program.WithShippedData();
        Finestra f;
        QVERIFY(f.form);
        // The check command's icon and the certification's node follow the
        // check's light: none on a new document not yet checked, yellow on a
        // result not valid, then the light of the check itself.
        const auto stessa = [](const QIcon &a, const QIcon &b) {
            return a.pixmap(16, 16).toImage() == b.pixmap(16, 16).toImage();
        };
        const auto iconaNodo = [&](TDBVirtualNode *node) {
            TDBVirtualTreeView *view = f.form->Tree();
            return view->model()->data(view->Model().IndexOf(node), Qt::DecorationRole).value<QIcon>();
        };
        QVERIFY(stessa(f.window->btnCheckAll->icon(), TEdificioForm::IconaLuce(0)));
        QVERIFY(!stessa(f.window->btnCheckAll->icon(), TEdificioForm::IconaLuce(3)));
        QVERIFY(f.CalcolaProgettoMinimo());
        QCOMPARE(f.form->LuceMostrata(), 2);
        QVERIFY(stessa(f.window->btnCheckAll->icon(), TEdificioForm::IconaLuce(2)));
        QVERIFY(f.NodeOfKind(149));
        QVERIFY(stessa(iconaNodo(f.NodeOfKind(149)), TEdificioForm::IconaLuce(2)));
        const std::vector<std::string> mancanti = f.doc->MissingForValidResult();
        QVERIFY(!mancanti.empty());  // the shipped data lack the licensed tables
        const auto righeRisultato = [](const framework::TVerificaDatiTable &t) {
            std::vector<std::string> r;
            for (const framework::TVerificaDatiRow &row : t.Rows())
                if (row.Descrizione.rfind("Il risultato del calcolo non \u00e8 valido: manca ", 0) == 0)
                    r.push_back(row.Descrizione);
            return r;
        };
        std::vector<std::string> attese;
        for (const std::string &m : mancanti) attese.push_back("Il risultato del calcolo non \u00e8 valido: manca " + m);

        RegistraVerificaDati();
        // The window registered for this test only, whatever its outcome.
        struct Registrata {
            ~Registrata() { framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {}); }
        } registrata;
        std::vector<std::string> elencate, importanti;
        int esito = 0, luce = -1;
        bool mostrata = false, intero = false;
        QTimer chiudi;
        chiudi.setInterval(20);
        QObject::connect(&chiudi, &QTimer::timeout, [&] {
            auto *w = qobject_cast<TVerificaDatiForm *>(QApplication::activeModalWidget());
            if (!w) return;
            chiudi.stop();
            mostrata = true;
            elencate = righeRisultato(w->Essenziali);
            importanti = righeRisultato(w->Importanti);
            esito = w->Outcome;
            luce = w->LightFrame;
            // A long finding reads whole: its row is taller than a plain one.
            const QAbstractItemModel *m = w->gridEssenziali->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 2).data().toString().startsWith("Il risultato del calcolo"))
                    intero = w->gridEssenziali->rowHeight(r) > w->gridEssenziali->verticalHeader()->defaultSectionSize();
            w->reject();
        });
        chiudi.start();
        f.window->btnCheckAll->trigger();
        for (int i = 0; i < 100 && !mostrata; ++i) QTest::qWait(20);
        framework::ui::test::TestProgram::Settle();
        QVERIFY(mostrata);
        QCOMPARE(elencate, attese);
        QVERIFY(importanti.empty());
        QCOMPARE(esito, 1);
        QVERIFY(luce != 3);  // never the green lamp
        QCOMPARE(f.form->LuceVerifica(), 1);
        QVERIFY(stessa(f.window->btnCheckAll->icon(), TEdificioForm::IconaLuce(1)));
        QVERIFY(stessa(iconaNodo(f.NodeOfKind(149)), TEdificioForm::IconaLuce(1)));
        QVERIFY(intero);
        {
            TVerificaDatiForm prima(*f.doc);
            prima.Prepare(f.doc, nullptr, nullptr);
            QVERIFY(righeRisultato(prima.Essenziali).empty());
        }

        TEdificioVerificheFrame pagina(*f.doc);
        pagina.Refresh();
        QVERIFY(pagina.lblRisultatoNonValido->isVisibleTo(&pagina));
        QCOMPARE(pagina.lblRisultatoNonValido->text().toStdString(), engine::InvalidResultNotice(mancanti));

        TDBVirtualNode *certificazione = f.NodeOfKind(149);
        QVERIFY(certificazione);
        QVERIFY(f.form->IsNodeNotValid(certificazione));
        QCOMPARE(f.form->AvvisoRisultato(), engine::InvalidResultNotice(mancanti));
        QVERIFY(!f.form->IsNodeNotValid(f.NodeOfKind(134)));
        // Once the result is gone the node says nothing of it.
        f.doc->ResetCalculation();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(!f.doc->HasEngine());
        QVERIFY(!f.form->IsNodeNotValid(certificazione));
    }

    // The values the program computes (sums, climate figures, names picked
    // elsewhere) stay read-only when the window makes its pages editable.
    void aFieldReadOnlyByItsRuleStaysSoOnEveryPage()
    {
        Program program;
        program.WithShippedData();
        Finestra f;
        QVERIFY(f.form);
        QVERIFY(f.CalcolaProgettoMinimo());
        const struct {
            int Tipo;
            QStringList Calcolati;
            const char *Modificabile;
        } pagine[] = {
            {120, {"edVolume", "edSuperficie", "edSV"}, "edSezione"},
            {document::tree::kZonaTermica, {"edSV"}, nullptr},
            {104, {"edCapacitaTermica"}, nullptr},
            {102, {"edIrradianza"}, nullptr},
            {document::tree::kCentraleTermica, {"edCentraleElettrica"}, nullptr},
        };
        for (const auto &p : pagine) {
            QVERIFY2(f.Focus(p.Tipo), qPrintable(QString::number(p.Tipo)));
            TFramedPage *page = f.form->TreeForm()->MultiPage->CurrentPage();
            QVERIFY(page);
            // Read-only, then editable again, as the window does.
            auto *base = qobject_cast<TPageBase *>(page);
            QVERIFY(base);
            base->BindData({base->DataSource.DataSet()}, false);
            base->BindData({base->DataSource.DataSet()}, true);
            for (const QString &nome : p.Calcolati) {
                auto *e = page->findChild<QLineEdit *>(nome);
                QVERIFY2(e, qPrintable(nome));
                QVERIFY2(e->isReadOnly(), qPrintable(QString::number(p.Tipo) + " " + nome));
            }
            if (p.Modificabile) {
                auto *e = page->findChild<QLineEdit *>(p.Modificabile);
                QVERIFY(e);
                QVERIFY(!e->isReadOnly());
            }
        }
    }

    // A layer's thickness typed in the open cell of a wall's grid, neither
    // the cell nor the wall confirmed, then "Calcola": both are confirmed
    // first (the cell would give up its text only when the wait window takes
    // the focus, the wall then left in edit with its transaction open), so
    // that the calculation reads the edit from a committed working copy and
    // a crash while it writes its results cannot roll the edit back.
    void calculateConfirmsAWallLeftInEditFirst()
    {
        Program program;
        program.WithShippedData();
        const std::string file = program.Doc("casa-alessandria.kvdoc3");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/tests/data/progetti/casa-alessandria.kvdoc3", file);
        Finestra f;
        f.Attach(TDocumentFormBase::OpenDocument(QString::fromStdString(file)));
        QVERIFY(f.form);
        f.window->show();
        QApplication::setActiveWindow(f.window->window());
        QVERIFY(f.Focus(50));
        auto *parete = f.PaginaCorrente<TEdificioStrutturaFrame>();
        QVERIFY(parete);
        // The grid's first row is the inner surface, the next the first layer.
        const int strato = db::LookupValue(f.doc->Connection,
                                           "SELECT ID FROM Strutture_Strati WHERE ID_Struttura = ? AND Posizione = 1",
                                           f.form->FocusedID())
                               .AsInteger();
        QVERIFY(strato > 0);
        QTableWidgetItem *spessore = parete->GridStrati->item(1, 2);
        parete->GridStrati->setCurrentItem(spessore);
        parete->GridStrati->editItem(spessore);
        test::TestProgram::Settle();
        auto *cella = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(cella && parete->GridStrati->isAncestorOf(cella));
        cella->selectAll();
        QTest::keyClicks(cella, "35");
        auto sink = std::make_shared<TAlSalvataggio>(
            *f.doc, "SELECT Spessore FROM Strutture_Strati WHERE ID = " + std::to_string(strato));
        kelvo::framework::SetWaitSink(sink);
        f.window->btnCalcola->trigger();
        test::TestProgram::Settle();
        kelvo::framework::SetWaitSink(nullptr);
        QCOMPARE(sink->Valore.AsFloat(), 35.0);
        QVERIFY(!sink->InTransazione);
        QVERIFY(sink->Modificato);
    }

    void goToItemFocusesTheNodeAsked()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        TDBVirtualNode *zone = f.NodeOfKind(125);
        f.form->PostGoToItem(zone->Key.AsInteger(), "edNome|2");
        test::TestProgram::Settle();
        QCOMPARE(f.form->FocusedKind(), 125);
        QVERIFY(!f.form->IsNodeHidden(zone));
    }

    void goToItemHandsOnAPathLongerThanAShortBuffer()
    {
        Program program;
        Finestra f;
        QVERIFY(f.form);
        f.window->show();
        QApplication::setActiveWindow(f.window->window());
        TDBVirtualNode *zone = f.NodeOfKind(125);
        f.form->PostGoToItem(zone->Key.AsInteger(), "");
        test::TestProgram::Settle();
        TFramedPage *page = f.form->TreeForm()->MultiPage->CurrentPage();
        QVERIFY(page);
        QLineEdit *nome = nullptr;
        for (QLineEdit *e : page->findChildren<QLineEdit *>())
            if (!nome && !e->objectName().isEmpty() && e->isVisible() && e->isEnabled()) nome = e;
        QVERIFY(nome);
        const std::string lungo(300, 'z');
        NomiVerifica(nome, {lungo.c_str()});
        f.form->TreeForm()->Tree->setFocus();
        f.form->PostGoToItem(zone->Key.AsInteger(), lungo);
        test::TestProgram::Settle();
        QCOMPARE(nome->window()->focusWidget(), static_cast<QWidget *>(nome));
    }
};

KELVO_UI_TEST(EdificioFormTest);

#include "EdificioFormTest.moc"

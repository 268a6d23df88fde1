// The improvement-scenario window as a certifier uses it on a calculated
// project: opened from "Interventi migliorativi", a scenario with an
// external-wall measure priced through the cost and deduction dialogs and
// a boiler replacement, the calculation with its data checks, the results
// page with its payback colours and the economic plan; go-to-field.

#include "AnswerDialog.h"
#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "archives/ui/frameCombustibile.h"
#include "archives/ui/frmArchiveCombustibili.h"
#include "document/TreeKinds.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "engine/core/Errors.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariModifiche.h"
#include "scenarios/ScenariRegole.h"
#include "scenarios/ScenariRisultati.h"
#include "scenarios/ui/FrameScenarioCalcoli.h"
#include "scenarios/ui/PagineScenario.h"
#include "scenarios/ui/dlgScenari.h"
#include "scenarios/ui/frmScenario.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QPushButton>
#include <QTableWidget>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include <deque>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kelvo;
using namespace kelvo::scenarios;
using namespace kelvo::scenarios::ui;
using kelvo::framework::TDBVirtualNode;
namespace test = kelvo::framework::ui::test;

namespace {

// One prepared answer to the question for a new node's name. A tipo of 0 means that no measure
// kind was chosen.
struct Nome {
    QString nome;
    int tipo;
};

// The window's registrations, before the document window that reads them.
struct Registrazioni {
    // Registers from a constructor so that Scenari can place the call between two members just by
    // the order of declaration.
    Registrazioni() { RegistraFinestraScenari(); }
};

// Goes through real key events so that the editor's own handlers run, as they would for a user.
// Selecting the text first makes the typing replace the old value. The text is in the user's
// notation, with a decimal comma: "0,25" is stored as 0.25.
void Digita(framework::ui::TqxCurrencyEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Tab);
    // Commits the value explicitly, so that the result does not hang on the Tab key having moved
    // the focus away.
    e->ValidateEdit();
}

// The test bench the slots work on: a program, a document window and, after Apri, its scenario
// window. Usual order: Calcola, or Calcolato when a wall is needed, then Apri, then Focus and
// Comando. Helpers that reach through form need Apri to have returned true. Results are checked
// mostly by SQL on the document's connection, so edits made in the window must be posted first.
struct Scenari {
    // Declaration order is construction order here: the program first, then the registrations,
    // then the window that reads them. Destruction runs the other way round.
    editor::ui::testing::ProgrammaConDati programma;
    Registrazioni registrazioni;
    editor::ui::testing::FinestraEdificio f;
    // Borrowed from the window, not owned, and null until Apri has found the scenario window.
    TScenarioForm *form = nullptr;
    // Answers are used up first in, first out, one for each question. One left over would answer
    // the next command that asks.
    std::deque<Nome> nomi;
    // IDs of the outer wall's structure and of its room, filled in by Calcolato; they stay 0 when
    // only Calcola is used.
    int parete = 0, locale = 0;

    ~Scenari()
    {
        // These registrations are made through free functions and would outlast this object,
        // reaching the next test. The destructor body runs before the members go, so they are
        // withdrawn while the window still exists.
        editor::ui::RegistraFinestraFiglia(2, nullptr);
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
    }
    // The data checks join once the building is calculated: the small
    // project lacks what a certificate needs, not what the scenarios do.
    bool Calcola()
    {
        // The calculation must come before the registration below, otherwise the checks would
        // already be in force while this project is calculated.
        const bool ok = f.CalcolaProgettoMinimo();
        editor::ui::RegistraVerificaDati();
        return ok;
    }

    // Reads a single value. One parameter is passed as it is, several as a Variant array in the
    // order of the question marks.
    Variant Valore(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(f.doc->Connection, sql, p);
    }
    void Sql(const std::string &sql, const Variant &p = Variant()) { db::ExecSQLParams(f.doc->Connection, sql, p); }

    // The project calculated, with an outer wall of 30 m² in its room.
    bool Calcolato()
    {
        if (!Calcola()) return false;
        // Scenario = 0 keeps the search to the project's own nodes, and the lowest ID makes the
        // choice the same on each run. The IDs found here are the ones the tests later compare
        // against.
        locale = Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario = 0 ORDER BY ID", document::tree::kStanzaRiscaldata).AsInteger();
        const int pareti = Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario = 0 ORDER BY ID", document::tree::kPareti).AsInteger();
        Sql("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (?, 1, 50, 'Muratura esterna', 0)",
            pareti);
        // The highest ID is the row just inserted, which holds as long as nothing else is inserted
        // between the two statements.
        parete = Valore("SELECT Max(ID) FROM Tree").AsInteger();
        // The structure's data row has the same ID as its tree node; this shared key is what joins
        // the two tables.
        Sql("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 30, 1, 1.2)", parete);
        Sql("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (?, 9, 127, 'Parete nord', 0)", locale);
        const int ss = Valore("SELECT Max(ID) FROM Tree").AsInteger();
        // Places the wall in the room: StructID points to the structure and ParentID to the room.
        // The area of 123.4567 is the one the cost dialog later picks up.
        Sql("INSERT INTO Stanze_Strutture (ID, ParentID, StructID, Esposizione, AreaLorda, Area) VALUES (?, ?, ?, 5, "
            "123.4567, 123.4567)",
            Variant::Array({ss, locale, parete}));
        // With 10 % waste the wall's 123.4567 becomes the 135.802 expected in the cost dialog; the
        // two rates feed the economic plan.
        Sql("UPDATE DatiGenerali SET Sfrido = 10, TassoInflazione = 2, TassoInteresse = 3");
        // The SQL above writes past the open dataset, which would go on showing the old values
        // without this refresh.
        db::RefreshDataSet(f.doc->DatiGenerali, "ID");
        return true;
    }
    bool Apri()
    {
        f.window->btnScenario->trigger();
        test::TestProgram::Settle();
        // Gives null when the window refused to change over, since the child form is then of
        // another class.
        form = qobject_cast<TScenarioForm *>(f.window->ChildForm());
        if (!form) return false;
        // Takes the place of the name dialog. With an empty queue it answers false, as if the user
        // had cancelled, so a command that asks unexpectedly creates nothing instead of waiting
        // for input.
        form->AskName = [this](const QString &, int, QString &name, int &tipo) {
            if (nomi.empty()) return false;
            name = nomi.front().nome;
            tipo = nomi.front().tipo;
            nomi.pop_front();
            return true;
        };
        return true;
    }
    // Finds the first node of a kind whose ID is greater than dopo, or null. Tests call it afresh
    // before each use instead of keeping the pointer, because commands add and remove nodes.
    TDBVirtualNode *Nodo(int tipo, int dopo = 0) const
    {
        for (TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == tipo && n->Key.AsInteger() > dopo) return n;
        return nullptr;
    }
    TDBVirtualNode *NodoID(int id) const { return form->TreeForm()->DBTree.FindNodeByKey(Variant(id)); }
    bool Focus(TDBVirtualNode *n)
    {
        // A null node gives false, so QVERIFY(Focus(Nodo(...))) also covers a node that does not
        // exist.
        const bool ok = n && form->Tree()->UserFocus(n);
        test::TestProgram::Settle();
        return ok;
    }
    // Runs a ribbon command and returns the node focused afterwards. A command that creates a node
    // leaves the focus on it, so the result is then the new node's ID; after a deletion it is
    // merely whatever node took the focus.
    int Comando(const std::string &c, const QString &nome = {}, int tipo = 0)
    {
        // The answer has to be queued before the command runs, because the question comes up
        // inside Esegui.
        if (!nome.isEmpty()) nomi.push_back({nome, tipo});
        form->Esegui(c);
        test::TestProgram::Settle();
        return form->FocusedID();
    }
    // The price typed on the page of the fuels archive opened on the
    // document's fuel, and confirmed; true when stored.
    bool Prezzo(int combustibile, const QString &testo)
    {
        // Stays false on each early return in the handler below, so a wrong window, a missing page
        // or a disabled button all surface as a failed Prezzo.
        bool confermato = false;
        // The handler is set before the archive is opened, because Execute gives control back only
        // when the dialog has ended.
        test::AnswerDialog([&](QWidget *w) {
            auto *a = qobject_cast<archives::ui::TArchiveCombustibiliForm *>(w);
            if (!a) return;
            // The price sits on the details page, so the details are opened and laid out before
            // the current page is asked for.
            a->btnDetails->setChecked(true);
            a->UpdateLayout();
            test::TestProgram::Settle();
            auto *p = qobject_cast<archives::ui::TCombustibileFrame *>(a->MultiPage->CurrentPage());
            if (!p || p->pnlCosto->isHidden()) return;
            Digita(p->Editor("Costo"), testo);
            if (!a->btnConfirm->isEnabled()) return;
            a->btnConfirm->Click();
            confermato = true;
        });
        {
            // The archive lives in a block of its own, so it is gone before the stored price is
            // read below.
            archives::ui::TArchiveCombustibiliForm archivio(f.window);
            archivio.Execute(f.doc, combustibile, "");
        }
        // Confirming is not enough: the price must also have reached the document's table.
        return confermato && !Valore("SELECT Costo FROM Combustibili WHERE ID = ?", combustibile).IsNullOrEmpty();
    }
    // Every column of the row, as text.
    std::string Riga(const char *tabella, int id)
    {
        // A table name cannot be a query parameter, so it is joined into the text; callers pass
        // literals. The result serves as a snapshot: two equal texts mean that no column of the
        // row has changed.
        auto q = db::NewSQLQuery(f.doc->Connection, std::string("SELECT * FROM ") + tabella + " WHERE ID = ?", id);
        q->Open();
        std::string r;
        // Null is written differently from an empty text, so a change from one to the other shows
        // up in the comparison.
        for (const auto &c : q->Fields()) r += c->FieldName() + "=" + (c->IsNull() ? "<null>" : c->AsString()) + ";";
        return r;
    }
    // The element picked in the import window of the command and imported
    // into the measure, which is focused.
    bool ImportaDallaPalette(const char *comando, int misura, int elemento)
    {
        // The measure is focused first because the command on offer depends on the focused node,
        // and focused again after the element is picked because the import goes into the node that
        // has the focus then.
        if (!Focus(NodoID(misura))) return false;
        Comando(comando);
        framework::ui::TArchiveFormBase *palette = framework::ui::CurrentArchiveForm();
        if (!palette) return false;
        TDBVirtualNode *n = palette->Tree->Data().FindNodeByKey(Variant(elemento));
        if (!n || !palette->Tree->UserFocus(n) || !Focus(NodoID(misura))) return false;
        palette->btnImportClick();
        test::TestProgram::Settle();
        // Focusing the new node closes the import window.
        return framework::ui::CurrentArchiveForm() == nullptr;
    }
    // The page follows the focused node, so the result is null when that node shows a page of
    // another class. Fetch it again after moving the focus.
    template <class P>
    P *Pagina() const
    {
        return qobject_cast<P *>(form->TreeForm()->MultiPage->CurrentPage());
    }
    static std::string Leggi(const std::string &file)
    {
        // Binary mode keeps line ends as they are, so two readings compare byte for byte. A file
        // that cannot be opened reads as an empty text.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

} // namespace

// The slots share no fixture: each builds the objects it needs, so they can run alone or in any
// order. A failed QVERIFY or QCOMPARE leaves its slot at once, and the destructor of Scenari still
// clears the registrations.
class ScenarioFormTest : public QObject {
    Q_OBJECT
private slots:
    void withoutACalculationTheToggleWarnsAndStaysUp()
    {
        // Neither Calcola nor Calcolato is called, so the document has no calculation when the
        // toggle is pressed.
        Scenari s;
        s.f.window->btnScenario->trigger();
        test::TestProgram::Settle();
        QVERIFY(!qobject_cast<TScenarioForm *>(s.f.window->ChildForm()));
        const QStringList chiesto = s.programma.TakeAsked();
        QCOMPARE(chiesto.size(), 1);
        QVERIFY(chiesto.front().startsWith(QString::fromUtf8(ScenariTexts::PrimaIlCalcolo)));
        // The press itself checked the button, so refusing to open must also uncheck it.
        QVERIFY(!s.f.window->btnScenario->isChecked());
    }

    void theMainPathFromTheMeasuresToTheEconomicPlan()
    {
        Scenari s;
        QVERIFY(s.Calcolato());
        QVERIFY(s.Apri());
        QCOMPARE(s.f.doc->ScenarioMode(), true);
        QVERIFY(s.f.window->btnScenario->isChecked());

        // The scenario of the new document takes a wall measure.
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        // The whole list is compared, order included, so an extra command fails here as well as a
        // missing one.
        QVERIFY(s.form->VisibleItems() ==
                (std::vector<std::string> {"btnRinomina", "btnEliminaScenario", "btnCreaIntervento"}));
        // A measure without a kind is refused.
        s.nomi.push_back({"Senza tipo", 0});
        QVERIFY_THROWS_EXCEPTION(EWarning, s.form->Esegui("btnCreaIntervento"));
        const int cappotto = s.Comando("btnCreaIntervento", "Cappotto", 1);
        QCOMPARE(s.Valore("SELECT Tipo FROM ScenariInterventi WHERE ID = ?", cappotto).AsInteger(), 1);
        QVERIFY(s.Pagina<TScenarioInterventoFrame>());
        // isHidden tells whether the panel itself was hidden, whatever its parents do. The hint
        // must be there as long as the measure has no element.
        QVERIFY(!s.Pagina<TScenarioInterventoFrame>()->pnlVuoto->isHidden());

        // The wall from the structures import window showing the project's.
        s.Comando("btnInserisciPareteEsterna");
        framework::ui::TArchiveFormBase *palette = framework::ui::CurrentArchiveForm();
        QVERIFY(palette);
        QVERIFY(!palette->btnSelectBase->isVisible());
        TDBVirtualNode *muratura = palette->Tree->Data().FindNodeByKey(Variant(s.parete));
        QVERIFY(muratura);
        QVERIFY(palette->Tree->UserFocus(muratura));
        // The import goes into the node focused in the scenario tree, so the measure is focused
        // again after the choice in the other window.
        QVERIFY(s.Focus(s.NodoID(cappotto)));
        palette->btnImportClick();
        test::TestProgram::Settle();
        const Variant nuova = s.Valore("SELECT ID FROM Tree WHERE ParentID = ? AND Tipo = 50", cappotto);
        QVERIFY(!nuova.IsNullOrEmpty());
        // The copy has its own ID and remembers its origin in RifID; the row of data, here U =
        // 1.2, is copied along with it.
        QCOMPARE(s.Valore("SELECT RifID FROM Tree WHERE ID = ?", nuova).AsInteger(), s.parete);
        QCOMPARE(s.Valore("SELECT U FROM Strutture WHERE ID = ?", nuova).AsFloat(), 1.2);
        // A focused structure still offers the command of its measure.
        QVERIFY(s.Focus(s.NodoID(nuova.AsInteger())));
        const auto voci = s.form->VisibleItems();
        QVERIFY(std::find(voci.begin(), voci.end(), "btnInserisciPareteEsterna") != voci.end());

        // Its cost: 123.4567 m² with 10 % waste at 20 €/m².
        QVERIFY(s.Focus(s.NodoID(cappotto)));
        // Fetched after the focus came back to the measure. The hint panel is hidden now that the
        // measure holds a wall.
        auto *pagina = s.Pagina<TScenarioInterventoFrame>();
        QVERIFY(pagina && pagina->pnlVuoto->isHidden());
        // Set before the click that opens the dialog, because the click does not return until the
        // dialog is closed.
        test::AnswerDialog([](QWidget *w) {
            auto *d = qobject_cast<TCalcolaCostoForm *>(w);
            if (!d) return;
            QCOMPARE(d->edSuperficie->EditValue().AsFloat(), 135.802);
            Digita(d->edCostoUnitario, "20");
            // 135.802 × 20 = 2716.04. The total is checked before accepting, so it must follow the
            // typed price at once.
            QCOMPARE(d->Totale().ToString(), std::string("2716.0400"));
            d->accept();
        });
        pagina->btnCalcolaCosto->click();
        test::TestProgram::Settle();
        // Read from the open dataset rather than by SQL: the dialog fills the current record,
        // which has not been posted explicitly at this point.
        QCOMPARE(s.f.doc->ScenariInterventi.FieldByName("Costo").AsFloat(), 2716.04);
        QCOMPARE(s.f.doc->ScenariInterventi.FieldByName("Superficie").AsFloat(), 135.802);
        test::AnswerDialog([](QWidget *w) {
            auto *d = qobject_cast<TCalcolaDetrazioniForm *>(w);
            if (!d) return;
            Digita(d->edAliquota, "65");
            d->accept();
        });
        pagina->btnCalcolaDetrazione->click();
        test::TestProgram::Settle();
        // 65 % of 2716.04 is 1765.426, rounded to 1765.43.
        QCOMPARE(s.f.doc->ScenariInterventi.FieldByName("Detrazioni").AsFloat(), 1765.43);
        s.f.doc->ScenariInterventi.FieldByName("DetrazioniAnni").SetAsInteger(10);
        // The years were set on the record in memory; posting them is what lets the SQL below see
        // them.
        s.form->PostChanges();
        QCOMPARE(s.Valore("SELECT DetrazioniAnni FROM ScenariInterventi WHERE ID = ?", cappotto).AsInteger(), 10);

        // A boiler replacement in the project's plant.
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int caldaia = s.Comando("btnCreaIntervento", "Nuova caldaia", 8);
        QCOMPARE(TipoIntervento(*s.f.doc, caldaia), 8);
        const int centrale =
            s.Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario = 0 ORDER BY ID", document::tree::kCentraleTermica).AsInteger();
        // Called directly with the project's plant, which skips the window where a user would pick
        // it. The new node has to take the focus, since the next command acts on it.
        const int nodoCentrale = s.form->AggiungiCentrale(centrale);
        QVERIFY(nodoCentrale > 0);
        QCOMPARE(s.form->FocusedKind(), kNodoCentraleScenario);
        const int generatore = s.Comando("btnCreaGeneratoreCombustione", "Condensazione", 0);
        QCOMPARE(s.form->FocusedKind(), kNodoGeneratoreScenario);
        // The combustion command sets the generator's type itself; nothing was typed.
        QCOMPARE(s.Valore("SELECT Tipologia FROM GeneratoriTermici WHERE ID = ?", generatore).AsInteger(), 1);
        s.Sql("INSERT INTO Combustibili (Nome, Tipologia, Stato, PCI, fp, fprinn, fem) VALUES ('Metano', 1, 0, 9.45, "
              "1.05, 0, 0.1969)");
        const Variant metano = s.Valore("SELECT Max(ID) FROM Combustibili");
        // Fills in the generator by SQL so that the electricity price removed below is the
        // essential value under test, and not some gap in the generator's data.
        s.Sql("UPDATE GeneratoriTermici SET TipoSistema = 3, Combustibile = ?, Potenza = 24, PotenzaFocolare = 25, "
              "RProd = 104, RTU100 = 98, RTU30 = 108, Pint = 7, MetodoCalcolo = 2, TipoCombustione = 1, Ubicazione = 1, "
              "bioFluido = 1, WPn = 40, WPint = 20, WP0 = 5 WHERE ID = ?",
              Variant::Array({metano, generatore}));
        s.Sql("UPDATE ScenariInterventi SET Costo = 3000 WHERE ID = ?", caldaia);
        db::RefreshDataSet(s.f.doc->ScenariInterventi, "ID");

        // An essential fault (no electricity price) shows the checks; the old file stays whole.
        const std::string file = s.f.doc->GetCalcFileName(document::rfScenari);
        // A recognisable file is put where the results go. If a refused calculation wrote
        // anything, its content would differ from this one.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream(file) << "<calcoli/>";
        const std::string vecchio = Scenari::Leggi(file);
        s.Sql("UPDATE DatiGenerali SET CostoEnergiaElettrica = NULL");
        db::RefreshDataSet(s.f.doc->DatiGenerali, "ID");
        bool controlli = false;
        // Records only whether the window that came up is the data check; the cast gives null,
        // hence false, for any other.
        test::AnswerDialog([&](QWidget *w) { controlli = qobject_cast<framework::ui::TVerificaDatiBase *>(w); });
        s.f.window->btnCalcola->trigger();
        test::TestProgram::Settle();
        QVERIFY(controlli);
        QCOMPARE(Scenari::Leggi(file), vecchio);

        // Priced: the calculation writes the file and shows the results.
        s.Sql("UPDATE DatiGenerali SET CostoEnergiaElettrica = 0.25");
        db::RefreshDataSet(s.f.doc->DatiGenerali, "ID");
        // Each fuel's price typed in the fuels archive opened on the document's fuel.
        for (const Variant &id : {metano, s.Valore("SELECT ID FROM Combustibili WHERE ID <> ?", metano)})
            QVERIFY(s.Prezzo(id.AsInteger(), "0,9"));
        QCOMPARE(s.Valore("SELECT Costo FROM Combustibili WHERE ID = ?", metano).AsFloat(), 0.9);
        // A choice other than 0 is stored on purpose, so that the 0 read after the calculation
        // proves it was reset.
        s.Sql("UPDATE DatiGenerali SET ScenarioScelto = ?", Variant(s.Nodo(kNodoScenario)->Key));
        // Empties the messages gathered so far, so that the failure text below quotes only what
        // this calculation said.
        s.programma.TakeAsked();
        // Gathers the rows of essential faults. It stays empty when the check window does not
        // appear or lists none, and otherwise goes into the failure message to say what is
        // lacking.
        QString essenziali;
        test::AnswerDialog([&](QWidget *w) {
            if (auto *v = qobject_cast<framework::ui::TVerificaDatiBase *>(w)) {
                QAbstractItemModel *m = v->gridEssenziali->model();
                for (int r = 0; r < m->rowCount(); ++r)
                    for (int c = 0; c < m->columnCount(); ++c) essenziali += m->index(r, c).data().toString() + ";";
            }
        });
        s.f.window->btnCalcola->trigger();
        QVERIFY2(essenziali.isEmpty(), qPrintable(essenziali));
        test::TestProgram::Settle();
        QVERIFY2(Scenari::Leggi(file) != vecchio, qPrintable(s.programma.TakeAsked().join("|")));
        QCOMPARE(s.Valore("SELECT ScenarioScelto FROM DatiGenerali").AsInteger(), 0);
        QCOMPARE(s.form->FocusedKind(), kNodoRisultatiScenari);
        // Bold marks the results node while there are no results;
        // withoutResultsOnlyTheCurrentStateShows checks the opposite case.
        QVERIFY(!s.form->IsNodeBold(s.Nodo(kNodoRisultatiScenari)));
        auto *risultati = s.Pagina<TScenarioCalcoli>();
        QVERIFY(risultati);
        QVERIFY(!risultati->pnlCalcoli->isHidden());
        // The shipped data lack the licensed tables: the results are there, but no success.
        const std::string avviso = engine::InvalidResultNotice(s.f.doc->MissingForValidResult());
        QVERIFY(!avviso.empty());
        QCOMPARE(risultati->edCalcolo->text(), QString::fromUtf8("Calcolo effettuato: il risultato non è valido"));
        QCOMPARE(risultati->edCalcolo->toolTip().toStdString(), avviso);
        QVERIFY(risultati->GridSituazione->rowCount() > 0);
        const int righe = risultati->Grid->rowCount();
        // The wall measure and the boiler measure, then the combined row last. The measure refused
        // for want of a kind left nothing behind.
        QCOMPARE(righe, 3);
        QCOMPARE(risultati->Grid->item(righe - 1, 1)->text(), QString("Prestazione raggiungibile"));
        QCOMPARE(risultati->Grid->currentRow(), righe - 1);
        // The payback cell has the legend's colour, blended over the cell.
        const TRigaRisultati &totale = risultati->Righe().back();
        // The payback is not known beforehand, so the expected colour is worked out from the row's
        // own value; ScenariRisultatiTest pins the colours themselves. The last entry of Righe
        // belongs to the last grid row.
        const TRGB atteso = BlendColor(ColoreTempoRitorno(totale.TempoRitorno), {255, 255, 255});
        const QColor cella = risultati->Grid->item(righe - 1, 7)->background().color();
        QCOMPARE(TRGB({cella.red(), cella.green(), cella.blue()}), atteso);
        // The legend's squares show their colours on screen, in the legend's order.
        const QList<QWidget *> campioni = risultati->gbLegenda->findChildren<QWidget *>("campione");
        QCOMPARE(campioni.size(), 3);
        // The squares are drawn over the box's background, which depends on the palette, so the
        // blend starts from that colour rather than from white.
        const QColor sfondo = risultati->gbLegenda->palette().color(QPalette::Base);
        // One payback for each legend colour: 5 years gives green, 0 yellow, and no payback red.
        const std::optional<int> anniLegenda[] = {5, 0, std::nullopt};
        for (int i = 0; i < 3; ++i) {
            // Grabs what is really painted, so a square whose colour is set but not drawn fails.
            // The centre pixel keeps clear of any border.
            const QImage img = campioni[i]->grab().toImage();
            const QColor pixel = img.pixelColor(img.width() / 2, img.height() / 2);
            const TRGB colore = BlendColor(ColoreTempoRitorno(anniLegenda[i]), {sfondo.red(), sfondo.green(), sfondo.blue()});
            QCOMPARE(TRGB({pixel.red(), pixel.green(), pixel.blue()}), colore);
        }
        // Every heading of the results is readable whole.
        for (QTableWidget *g : {risultati->GridSituazione, risultati->Grid})
            for (int c = 0; c < g->columnCount(); ++c) {
                if (g->isColumnHidden(c)) continue;
                const QString titolo = g->horizontalHeaderItem(c)->text();
                // Strictly less, so that a heading does not fill its column to the last pixel.
                QVERIFY2(g->horizontalHeader()->fontMetrics().horizontalAdvance(titolo) < g->columnWidth(c),
                         qPrintable(titolo));
            }

        // The plan of the combined row.
        QVERIFY(risultati->btnPianoEconomico->isVisible());
        risultati->btnPianoEconomico->click();
        test::TestProgram::Settle();
        TPianoEconomicoForm *piano = risultati->PianoEconomico();
        QVERIFY(piano && piano->isVisible());
        QCOMPARE(piano->windowTitle(), QString("Piano economico - Prestazione raggiungibile"));
        // Years 0 to 30, the starting year included.
        QCOMPARE(piano->Grid->rowCount(), 31);
        // Wide enough for every column, TIR the last.
        const int tir = piano->Grid->columnCount() - 1;
        QVERIFY(piano->Grid->horizontalHeader()->sectionViewportPosition(tir) + piano->Grid->columnWidth(tir) <=
                piano->Grid->viewport()->width());
        // Year 0 has neither saving nor deduction, and the cells must stay blank rather than show
        // a zero.
        QCOMPARE(piano->Grid->item(0, 1)->text(), QString());
        QCOMPARE(piano->Grid->item(0, 2)->text(), QString());
        // The highlighted row is the payback year itself, so -1 is needed for no payback: 0 is a
        // valid year.
        QCOMPARE(piano->AnnoEvidenziato(), totale.TempoRitorno ? *totale.TempoRitorno : -1);
        // Another row, same plan window; the focused index holds over a new choice.
        risultati->Grid->setCurrentCell(0, 1);
        test::TestProgram::Settle();
        QCOMPARE(piano->windowTitle(), "Piano economico - " + risultati->Grid->item(0, 1)->text());
        risultati->GridSituazione->setCurrentCell(0, 2);
        // Filling the grid again must not throw the selection back to the combined row, where it
        // stood after the calculation.
        risultati->FillScenarioGrid();
        QCOMPARE(risultati->Grid->currentRow(), 0);
        piano->close();
        test::TestProgram::Settle();
        // The button mirrors the plan window, so closing the window by its own means has to
        // release it.
        QVERIFY(!risultati->btnPianoEconomico->isChecked());

        // Back to the building window: scenario mode goes.
        s.f.window->btnScenario->trigger();
        test::TestProgram::Settle();
        QVERIFY(qobject_cast<editor::ui::TEdificioForm *>(s.f.window->ChildForm()));
        QCOMPARE(s.f.doc->ScenarioMode(), false);

        // The typed price is saved with the document.
        QVERIFY(editor::ui::testing::Riapri(s.programma, s.f, "prezzo-combustibile.kvdoc3"));
        QCOMPARE(s.Valore("SELECT Costo FROM Combustibili WHERE ID = ?", metano).AsFloat(), 0.9);
    }

    // A wall and a window imported into their measures and edited at once:
    // the edits go to the scenario's copies; the project's elements stay as
    // they were, also after saving and opening the document again.
    void anElementEditedRightAfterItsImportIsTheScenarioCopy()
    {
        Scenari s;
        QVERIFY(s.Calcolato());
        const int cartella =
            s.Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario = 0", document::tree::kFinestre).AsInteger();
        s.Sql("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, Scenario) VALUES (?, 1, 53, 'Finestra doppio vetro', 0)",
              cartella);
        const int finestra = s.Valore("SELECT Max(ID) FROM Tree").AsInteger();
        // A Uf of 1.6 differs from the 1,0 typed later, so an edit landing on the wrong row cannot
        // go unseen.
        s.Sql("INSERT INTO Finestre (ID, Tipologia, Uf, U0) VALUES (?, 0, 1.6, 2.8)", finestra);
        // The building window left both datasets on the project's elements.
        for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&s.f.doc->Strutture), static_cast<db::TDataSet *>(&s.f.doc->Finestre)})
            db::RefreshDataSet(*ds, "ID");
        // Places the records on the originals deliberately. If the scenario page edited the
        // current record without first moving to the copy, the typed values would land on the
        // project's wall and window.
        QVERIFY(s.f.doc->Strutture.Locate("ID", Variant(s.parete)));
        QVERIFY(s.f.doc->Finestre.Locate("ID", Variant(finestra)));
        // Snapshots of the whole rows, taken before the scenario window opens, so a change to any
        // column would be noticed and not just one to the edited column.
        const std::string parete = s.Riga("Strutture", s.parete), infisso = s.Riga("Finestre", finestra);
        QVERIFY(s.Apri());

        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int cappotto = s.Comando("btnCreaIntervento", "Cappotto", 1);
        QVERIFY(s.ImportaDallaPalette("btnInserisciPareteEsterna", cappotto, s.parete));
        const int copiaParete = s.Valore("SELECT ID FROM Tree WHERE ParentID = ? AND Tipo = 50", cappotto).AsInteger();
        QVERIFY(copiaParete > 0);
        // The import must leave the focus on the copy, because the typing that follows goes into
        // the page of the focused node.
        QCOMPARE(s.form->FocusedID(), copiaParete);
        auto *pagina = s.Pagina<TScenarioStrutturaFrame>();
        QVERIFY(pagina);
        Digita(pagina->ceU, "0,25");
        // Posts the wall's edit before the focus moves on to the other measure.
        s.form->PostChanges();

        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int infissi = s.Comando("btnCreaIntervento", "Infissi", 6);
        QVERIFY(s.ImportaDallaPalette("btnInserisciFinestra", infissi, finestra));
        const int copiaFinestra = s.Valore("SELECT ID FROM Tree WHERE ParentID = ? AND Tipo = 53", infissi).AsInteger();
        QVERIFY(copiaFinestra > 0);
        QCOMPARE(s.form->FocusedID(), copiaFinestra);
        QVERIFY(s.form->TreeForm()->MultiPage->CurrentPage());
        // The window's page is not addressed by its class here; the editor is found by its object
        // name, so renaming ceUf breaks this line.
        auto *uf = s.form->TreeForm()->MultiPage->CurrentPage()->findChild<framework::ui::TqxCurrencyEdit *>("ceUf");
        QVERIFY(uf);
        Digita(uf, "1,0");
        s.form->PostChanges();

        QCOMPARE(s.Valore("SELECT U FROM Strutture WHERE ID = ?", copiaParete).AsFloat(), 0.25);
        QCOMPARE(s.Valore("SELECT Uf FROM Finestre WHERE ID = ?", copiaFinestra).AsFloat(), 1.0);
        // Compared after both edits are posted, when a write to the wrong record would already be
        // in the table.
        QCOMPARE(s.Riga("Strutture", s.parete), parete);
        QCOMPARE(s.Riga("Finestre", finestra), infisso);

        // The same four checks are repeated on the reopened document, since a mix-up of copy and
        // original could also arise in saving or loading.
        QVERIFY(editor::ui::testing::Riapri(s.programma, s.f, "scenario-copie.kvdoc3"));
        QCOMPARE(s.Valore("SELECT U FROM Strutture WHERE ID = ?", copiaParete).AsFloat(), 0.25);
        QCOMPARE(s.Valore("SELECT Uf FROM Finestre WHERE ID = ?", copiaFinestra).AsFloat(), 1.0);
        QCOMPARE(s.Riga("Strutture", s.parete), parete);
        QCOMPARE(s.Riga("Finestre", finestra), infisso);
    }

    // The list of measure kinds: a click on a category row chooses nothing
    // (not the kind highlighted before it) and keeps the list open.
    void aCategoryRowOfTheMeasureKindsChoosesNothing()
    {
        Scenari s;
        TfrmInputIntervento dialogo;
        // The kinds are loaded from the document before the list is opened, otherwise there would
        // be no rows to click.
        dialogo.CaricaTipi(*s.f.doc);
        dialogo.show();
        QComboBox *c = dialogo.cbTipoIntervento;
        c->showPopup();
        test::TestProgram::Settle();
        QAbstractItemView *lista = c->view();
        QVERIFY(lista->isVisible());
        // The category row carries no kind and is found by its text. It must come right after kind
        // 6, so that the row highlighted next is its direct neighbour.
        const int infissi = c->findData(QVariant(6)), impianto = c->findText("Impianto");
        QVERIFY(infissi >= 0 && impianto == infissi + 1);
        // Highlights a real kind first. Were the click on the category to accept the highlighted
        // row, TipoScelto would return 6 instead of 0.
        lista->setCurrentIndex(lista->model()->index(infissi, 0));
        const QRect categoria = lista->visualRect(lista->model()->index(impianto, 0));
        // Item views take the mouse on their viewport, and visualRect gives coordinates relative
        // to it.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, categoria.center());
        test::TestProgram::Settle();
        QCOMPARE(dialogo.TipoScelto(), 0);
        QVERIFY(lista->isVisible());
        // The counter-check: a click on a real kind is accepted in the same open list, so the 0
        // above is not due to clicks being lost.
        const QRect generatore = lista->visualRect(lista->model()->index(c->findData(QVariant(8)), 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, generatore.center());
        test::TestProgram::Settle();
        QCOMPARE(dialogo.TipoScelto(), 8);
    }

    // A plan widens its window until every column shows whole, TIR the
    // last, or the window is as wide as the screen (the test's offscreen
    // screen is narrower than the columns).
    void theEconomicPlanWindowShowsEveryColumn()
    {
        // Long negative amounts make the columns wide. The plan is built as text, so no document
        // or calculation is needed.
        std::string testo = "<pianoEconomico>";
        for (int q = 0; q < 31; ++q)
            testo += "<anno><risparmio>1234.56</risparmio><detrazione>654.32</detrazione><flusso>-123456.78</flusso>"
                     "<flussoCumulativo>-123456.78</flussoCumulativo><flussoAttualizzato>-123456.78</flussoAttualizzato>"
                     "<VAN>-123456.78</VAN><TIR>-12.34</TIR></anno>";
        TXMLDocument xml;
        xml.LoadFromBytes(testo + "</pianoEconomico>", "piano.xml");
        TPianoEconomicoForm piano;
        // Starts narrower than the columns need, so the window has to widen by itself when the
        // plan is loaded.
        piano.resize(500, 600);
        piano.LoadFromXML(xml.EnsureRoot());
        piano.show();
        test::TestProgram::Settle();
        const int tir = piano.Grid->columnCount() - 1;
        // Compares the right edge of the last column with the visible width, as in the main test.
        const bool intera = piano.Grid->horizontalHeader()->sectionViewportPosition(tir) + piano.Grid->columnWidth(tir) <=
                            piano.Grid->viewport()->width();
        const int schermo = piano.screen()->availableGeometry().width();
        // Either outcome is accepted: the columns all fit, or the window has reached the screen's
        // width and can grow no further. The message gives both widths.
        QVERIFY2(intera || piano.width() == schermo, qPrintable(QString("%1 of %2").arg(piano.width()).arg(schermo)));
    }

    // The building window's commands stay in sight, disabled, while the
    // scenarios are edited.
    void theBuildingCommandsStayInSightDisabled()
    {
        Scenari s;
        QVERIFY(s.Calcola());
        const char *comandi[] = {"btnDuplicate", "btnExport", "btnEstivo",   "btnStampa",
                                 "btnReplace",   "btnRotate", "btnExchange", "btnContabilizzazione"};
        // Visibility is recorded before the scenarios open, because the commands need not all be
        // visible in the building window; what is asked is that it does not change.
        std::map<std::string, bool> visibili;
        for (const char *c : comandi) visibili[c] = s.f.window->Item(c)->isVisible();
        // Makes sure that at least these two were visible; with everything hidden beforehand, the
        // comparison below would prove nothing.
        QVERIFY(visibili["btnDuplicate"] && visibili["btnRotate"]);
        QVERIFY(s.Apri());
        // Two nodes of different kinds, because the ribbon is worked out again for the focused
        // node and must not bring these commands back.
        for (TDBVirtualNode *n : {s.Nodo(kNodoScenario), s.Nodo(kNodoDatiGeneraliScenari)}) {
            QVERIFY(s.Focus(n));
            for (const char *c : comandi) {
                QCOMPARE(s.f.window->Item(c)->isVisible(), visibili[c]);
                QVERIFY2(!s.f.window->Item(c)->isEnabled(), c);
            }
        }
        QVERIFY(s.f.window->barModifica->isVisible());
    }

    void withoutResultsOnlyTheCurrentStateShows()
    {
        Scenari s;
        QVERIFY(s.Calcola());
        QVERIFY(s.Apri());
        // Bold is the sign that the results are still to be calculated.
        QVERIFY(s.form->IsNodeBold(s.Nodo(kNodoRisultatiScenari)));
        QVERIFY(s.Focus(s.Nodo(kNodoRisultatiScenari)));
        auto *risultati = s.Pagina<TScenarioCalcoli>();
        QVERIFY(risultati);
        QVERIFY(risultati->pnlCalcoli->isHidden());
        QCOMPARE(risultati->edCalcolo->text(), QString("Calcolo non ancora effettuato"));
        QVERIFY(risultati->GridSituazione->rowCount() > 0);
        // The present state comes from the building's calculation, so its figures are there even
        // with no scenario calculated; "---" would mean an empty value.
        QVERIFY(risultati->GridSituazione->item(0, 2)->text() != "---");
    }

    void theWindowsCommandsOnItsOwnNodes()
    {
        Scenari s;
        QVERIFY(s.Calcolato());
        QVERIFY(s.Apri());
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int fv = s.Comando("btnCreaIntervento", "Fotovoltaico", 13);
        auto voci = s.form->VisibleItems();
        QVERIFY(std::find(voci.begin(), voci.end(), "btnCreaCentraleElettrica") != voci.end());
        // No dialog: the electric plant is named at once.
        const int impianto = s.Comando("btnCreaCentraleElettrica");
        // The name queue is empty here, so a question would have been answered as cancelled and no
        // plant created.
        QCOMPARE(s.Valore("SELECT Nome FROM Tree WHERE ID = ?", impianto).AsString(), std::string("Centrale elettrica"));
        QCOMPARE(s.Valore("SELECT ParentID FROM Tree WHERE ID = ?", impianto).AsInteger(), fv);
        // Creating the plant moved the focus to it; the measure must be focused again to see what
        // it offers now that it has a child.
        QVERIFY(s.Focus(s.NodoID(fv)));
        voci = s.form->VisibleItems();
        QVERIFY(std::find(voci.begin(), voci.end(), "btnCreaCentraleElettrica") == voci.end());

        // A structure deleted takes the scenario materials no layer uses.
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int cappotto = s.Comando("btnCreaIntervento", "Cappotto", 1);
        document::TDocument *doc = s.f.doc;
        const int parete = s.parete;
        // Adds the wall without the import window. The lambda receives its values by copy, through
        // the locals above, and the list names the dataset that the change touches. The returned
        // value is the new node's ID.
        const int nuova = s.form->InUnaModifica([doc, cappotto, parete] { return AddStrutturaProgetto(*doc, cappotto, parete, 0); },
                                                {&doc->Strutture});
        // A material marked as belonging to the scenarios and used by one layer only. Once the
        // structure goes, no layer refers to it, and it has to go too.
        s.Sql("INSERT INTO Materiali (Nome, Tipo, Scenario) VALUES ('Isolante EPS', 49, 1)");
        const int materiale = s.Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        s.Sql("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 10)",
              Variant::Array({nuova, materiale}));
        QVERIFY(s.Focus(s.NodoID(nuova)));
        // The deletion asks for confirmation, so the answer must be waiting before the command
        // runs.
        s.programma.Answers.push_back(QMessageBox::Yes);
        s.Comando("btnEliminaStruttura");
        QCOMPARE(s.Valore("SELECT Count(*) FROM Tree WHERE ID = ?", nuova).AsInteger(), 0);
        QCOMPARE(s.Valore("SELECT Count(*) FROM Materiali WHERE ID = ?", materiale).AsInteger(), 0);

        // The same zone twice in one scenario's emission measures.
        const int zona = s.Valore("SELECT TOP 1 ID FROM Tree WHERE Tipo = ? AND Scenario = 0 ORDER BY ID", document::tree::kZonaTermica)
                             .AsInteger();
        // Takes the place of the zone choice and gives the same zone each time, which is how the
        // duplicate below comes about.
        s.form->AskZona = [zona] { return Variant(zona); };
        for (const char *nome : {"Emissione 1", "Emissione 2"}) {
            QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
            // Nodo returns the first scenario both times, so the two measures end up in the same
            // scenario, where one zone may appear only once.
            s.Comando("btnCreaIntervento", nome, 11);
        }
        QVERIFY(s.Focus(s.NodoID(s.Valore("SELECT ID FROM Tree WHERE Nome = 'Emissione 1'").AsInteger())));
        QVERIFY(s.Comando("btnInserisciEmissione") > 0);
        QCOMPARE(s.form->FocusedKind(), kNodoEmissione);
        QVERIFY(s.Focus(s.NodoID(s.Valore("SELECT ID FROM Tree WHERE Nome = 'Emissione 2'").AsInteger())));
        // Esegui is called directly so that the warning reaches the macro. The first import was
        // accepted, so the refusal is due to the repeated zone and not to the zone itself.
        QVERIFY_THROWS_EXCEPTION(EWarning, s.form->Esegui("btnInserisciEmissione"));

        // The user-distribution zone goes with its measure's rows only.
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int distribuzione = s.Comando("btnCreaIntervento", "Distribuzione", 10);
        QVERIFY(s.Comando("btnInserisciDistribuzioneUtenza") > 0);
        QCOMPARE(s.form->FocusedKind(), kNodoDistribuzioneUtenza);
        // The zone's own rows are counted before the deletion. The measure's rows must go down to
        // none, while these belong to the project and must stay as many as they were.
        const int sistemi = s.Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger();
        s.programma.Answers.push_back(QMessageBox::Yes);
        s.Comando("btnEliminaDistribuzioneUtenza");
        QCOMPARE(s.Valore("SELECT Count(*) FROM ScenariDistribuzione WHERE ParentID = ?", distribuzione).AsInteger(), 0);
        QCOMPARE(s.Valore("SELECT Count(*) FROM Zone_Sistemi WHERE ParentID = ?", zona).AsInteger(), sistemi);
    }

    void goToFieldFocusesTheCheckedControls()
    {
        Scenari s;
        QVERIFY(s.Calcola());
        QVERIFY(s.Apri());
        s.f.window->show();
        // Qt reports a focus widget only for the active window, so the window is shown and
        // activated before any focus is checked.
        s.f.window->activateWindow();
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const int misura = s.Comando("btnCreaIntervento", "Cappotto", 1);
        const int generali = s.Nodo(kNodoDatiGeneraliScenari)->Key.AsInteger();
        // Moves off the measure just created, so that going to a field has to change the node as
        // well as the control.
        QVERIFY(s.Focus(s.Nodo(kNodoScenario)));
        const struct {
            int nodo;
            const char *controllo;
        } casi[] = {{generali, "edInflazione"}, {generali, "edInteressi"}, {generali, "edSfrido"},
                    {generali, "ceCosto"},      {misura, "edCosto"},       {misura, "edDetrazioni"},
                    {misura, "edDetrazioniAnni"}};
        for (const auto &c : casi) {
            s.form->PostGoToField(c.nodo, c.controllo);
            // The request is posted rather than carried out at once, so pending events must run
            // before the focus is looked at.
            test::TestProgram::Settle();
            QCOMPARE(s.form->FocusedID(), c.nodo);
            QWidget *w = QApplication::focusWidget();
            QVERIFY2(w && w->objectName() == c.controllo, c.controllo);
        }
        // A path longer than an atom's 255 characters reaches its control.
        auto *pagina = s.Pagina<TScenarioInterventoFrame>();
        QVERIFY(pagina);
        const std::string lungo(300, 'x');
        // Gives the control a second name of 300 characters, by which the data checks could
        // address it; the short names above are its object names.
        editor::ui::NomiVerifica(pagina->edCosto, {lungo.c_str()});
        // Puts the focus on another editor first, so that finding it on edCosto proves that the
        // long name was resolved.
        pagina->edDetrazioni->setFocus();
        s.form->PostGoToField(misura, lungo);
        test::TestProgram::Settle();
        // The page is fetched again, because the jump may have shown it anew.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(s.Pagina<TScenarioInterventoFrame>()->edCosto));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc source has to be
// included below, after the class is complete.
KELVO_UI_TEST(ScenarioFormTest);
#include "ScenarioFormTest.moc"

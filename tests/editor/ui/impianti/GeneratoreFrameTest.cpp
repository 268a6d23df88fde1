// The generator page as a new user meets it in the building window: a
// boiler under the new document's plant shows the combustion page, its
// buttons fill their fields, a button that needs the power says so, and the
// other kinds show their own page.

#include "AnswerDialog.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "document/loader/EngineLoader.h"
#include "document/dmDocument.h"
#include "editor/ui/dialoghi/dlgAlbedo.h"
#include "editor/ui/dialoghi/dlgCalcoliGeneratore.h"
#include "editor/ui/dialoghi/dlgInfoAggiuntive.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "framework/ui/qxEdit.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "archives/ui/ScreenTipController.h"
#include "archives/ui/frmArchiveCombustibili.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <deque>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;

namespace {

// Starts the program once the document class, the document form and the generator pages are
// registered, so a window opened afterwards finds them. Each test declares it as its first local:
// C++ destroys locals in reverse, so a FinestraGeneratore made after it goes first and gives back
// its message handler while the program still runs.
class ProgramGeneratori : public test::TestProgram {
public:
    ProgramGeneratori()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        RegistraPagineGeneratori();
        Start();
    }
    ~ProgramGeneratori()
    {
        // The program is stopped first, while the document form class is still set. Only then is
        // the class cleared, so the setting does not outlive this object; the next test's
        // constructor registers everything again.
        Stop();
        SetProgramDocumentFormClass(nullptr);
    }
};

// One new document window with its building form, and the message handler that answers for the
// user. The three pointers come from the window just opened and are not deleted here. They stay
// null when a cast fails, which is why tests check form before using anything else.
struct FinestraGeneratore {
    TDocumentForm *window = nullptr;
    TEdificioForm *form = nullptr;
    document::TDocument *doc = nullptr;
    // Texts of the requests in the order they arrived, whatever their type. Tests read them by
    // position, so a test that starts a new group of checks either clears the list or goes on
    // counting from the earlier messages.
    QStringList messaggi;
    // Given only to confirmations; a request of another type gets Ok whatever is set here. A test
    // changes it just before the click or call that asks.
    QMessageBox::StandardButton risposta = QMessageBox::Ok;
    TMessageHandler previous;

    FinestraGeneratore()
    {
        // Both casts give null instead of failing, for example when the window's child is not a
        // building form. The document is taken from the window rather than created here, so the
        // tests read the same datasets the pages write.
        window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        if (window) {
            form = qobject_cast<TEdificioForm *>(window->ChildForm());
            doc = dynamic_cast<document::TDocument *>(window->Document());
        }
        // The lambda keeps a pointer to this object, so the object must stay where it was built,
        // and the destructor has to put the old handler back. Otherwise a later message would
        // reach a destroyed fixture.
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            messaggi << r.Text;
            return r.Type == TMsgDlgType::Confirmation ? risposta : QMessageBox::Ok;
        });
        test::TestProgram::Settle();
    }
    ~FinestraGeneratore() { SetMessageHandler(previous); }
    // Walks the nodes and returns the first of that kind. An empty key matches the first one
    // found, which is enough for the single plant of a new document; a given key is compared as an
    // integer. Returns null when nothing matches. The form must be there already, since it is not
    // checked.
    TDBVirtualNode *NodeOfKind(int kind, const Variant &key = Variant()) const
    {
        for (TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind && (key.IsEmpty() || n->Key.AsInteger() == key.AsInteger())) return n;
        return nullptr;
    }
    // A generator of that kind under the document's plant, focused.
    int Generatore(int tipologia, const char *nome)
    {
        // Returns the new generator's id, or 0 as soon as a step fails, so a test needs only to
        // check for a result above 0. The steps are: tree node, table row, focus on the plant,
        // then focus on the new node.
        TDBVirtualNode *centrale = NodeOfKind(document::tree::kCentraleTermica);
        if (!centrale) return 0;
        // The id returned is used both as the key of the tree node and as the ID of the row in
        // GeneratoriTermici. The search by key further down relies on the two being the same.
        const int id = form->AddTreeNode(nome, document::tree::kGeneratoreTermico, centrale->Key, tipologia);
        db::TDataSet &g = doc->GeneratoriTermici;
        if (!g.Active()) g.Open();
        // The row may or may not exist once the node has been added. Append starts it with the
        // node's id and Edit opens the existing one; either way the dataset accepts the values set
        // below and the Post that closes them.
        if (!g.Locate("ID", id)) {
            g.Append();
            g.FieldByName("ID").SetValue(id);
        } else {
            g.Edit();
        }
        g.FieldByName("Tipologia").SetValue(tipologia);
        // Value 3 stands for heating and hot water together, as the later tests show by switching
        // to 1 for heating only and to 2 for hot water only. Several tests count on the controls
        // of both services being there from the start.
        g.FieldByName("TipoSistema").SetValue(3);
        g.Post();
        test::TestProgram::Settle();
        // Shown afresh now that its row is complete.
        if (!form->Tree()->UserFocus(centrale)) return 0;
        test::TestProgram::Settle();
        // The node is searched again by key because adding it gave back only the id. It is done
        // after the settle, when the tree has caught up with the new row.
        TDBVirtualNode *n = NodeOfKind(document::tree::kGeneratoreTermico, id);
        if (!n) return 0;
        // In sight, as the user sees it: the window keeps no focus on a hidden node.
        for (TDBVirtualNode *a = n->Parent(); a && !a->IsHiddenRoot(); a = a->Parent()) form->Tree()->UserExpand(a);
        if (!form->Tree()->UserFocus(n)) return 0;
        test::TestProgram::Settle();
        return id;
    }
    // The frame that hosts the generator pages, or null when the form is showing some other kind
    // of page. It is looked up at every call, so it follows the current focus.
    TGeneratoreFrame *Host() const
    {
        return qobject_cast<TGeneratoreFrame *>(form->TreeForm()->MultiPage->CurrentPage());
    }
    template <class T>
    T *Dettaglio() const
    {
        // The page inside the host, cast to the class the test expects. Another page gives null,
        // so checking the result also checks that the generator kind chose the right page.
        TGeneratoreFrame *h = Host();
        return h ? qobject_cast<T *>(h->MultiPage->CurrentPage()) : nullptr;
    }
    // Reads the current row as the dataset holds it, pending changes included. A value seen before
    // Post is therefore what a control has written so far, and tests that care about storage post
    // first and read again.
    Variant Campo(const char *nome) { return doc->GeneratoriTermici.FieldByName(nome).Value(); }
};

// Types as a user would, over the old text: with everything selected, the first key replaces what
// was there. An empty text types no key and so leaves the old content. The editor must exist,
// because a null pointer is used at once.
void DigitaEFinisci(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, testo);
    // Typing alone does not emit editingFinished, since neither Enter nor a loss of focus takes
    // place. It is raised by hand so that handlers waiting for it run before this function
    // returns.
    QMetaObject::invokeMethod(e, "editingFinished");
}

} // namespace

// Qt Test runs each private slot as one test. A slot builds its own program and, except for the
// albedo dialog, its own window, so documents and recorded messages do not pass from one slot to
// the next. A failed check leaves the slot at once, and the destructors still clean up.
class GeneratoreFrameTest : public QObject {
    Q_OBJECT
private slots:
    void boilerPageButtonsFillTheirFields()
    {
        // Clicks a default button first without a power and then with one, and compares the fields
        // before and after the post. Kind 1 is the boiler, whose page is TGeneratoreStandardFrame.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        QVERIFY(f.Host());
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        QCOMPARE(p->PanelTop->text(), QString("Generatore a combustione"));

        // Without a power the default buttons say so and write nothing.
        p->findChild<QPushButton *>("btnCalcolaRTU100")->click();
        // value(0) gives an empty string when no message came, so the check fails with a readable
        // text instead of reading past the end of the list.
        QVERIFY2(f.messaggi.value(0).startsWith("La potenza del generatore non è stata inserita"), qPrintable(f.messaggi.join("|")));
        // The field has to be null, not zero: a zero would mean that the button wrote a result
        // even though it had complained.
        QVERIFY(f.Campo("RTU100").IsNull());

        // With 24 as the power, the three buttons below must give 98.4 for RTU30, 379.0 for Pl0
        // and 207.0 for WPn. The combustion type is chosen before the clicks because the blown-air
        // figure depends on it.
        DigitaEFinisci(p->findChild<QLineEdit *>("cePN"), "24");
        auto *tipo = p->findChild<QComboBox *>("cbTipoCombustione");
        tipo->setCurrentIndex(tipo->findData(1));
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. Without this call the page would not hear of the new type.
        QMetaObject::invokeMethod(tipo, "activated", Q_ARG(int, tipo->currentIndex()));
        p->findChild<QPushButton *>("btnCalcolaRTU30")->click();
        p->findChild<QPushButton *>("btnPl0")->click();
        p->findChild<QPushButton *>("btnWPn")->click();
        // Still the one message from the click made without a power, so the three later clicks
        // raised none.
        QCOMPARE(f.messaggi.size(), 1);
        QCOMPARE(f.Campo("Potenza").AsFloat(), 24.0);
        QCOMPARE(f.Campo("RTU30").AsFloat(), 98.4);
        QCOMPARE(f.Campo("Pl0").AsFloat(), 379.0);
        QCOMPARE(f.Campo("WPn").AsFloat(), 207.0); // a condensing boiler counts as blown-air
        // The comma is turned into a dot before comparing, so the check is about the digits shown
        // and not about the decimal sign in use.
        QCOMPARE(p->findChild<QLineEdit *>("ceRTU30")->text().replace(',', '.'), QString("98.4"));
        f.doc->GeneratoriTermici.Post();
        QCOMPARE(f.Campo("RTU30").AsFloat(), 98.4);
    }

    // "Tipo caricamento" is asked of a biomass boiler only; the loading kind
    // chosen sets the intermediate-load power's default and reaches the engine.
    void aBiomassBoilerAsksItsLoadingKind()
    {
        // Creates two fuels, switches the boiler from one to the other to see the loading kind
        // appear, then takes each kind through the page, the stored row and the calculation
        // engine.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        const int id = f.Generatore(1, "Caldaia a pellet");
        QVERIFY(id > 0);
        // The project's fuels, beside the generator that burns them.
        db::TDataSet &fuels = f.doc->Combustibili;
        if (!fuels.Active()) fuels.Open();
        // Adds one fuel to the document and returns the ID it got. The ID is not set here, so it
        // is read after the post. The two fuels made with it differ only in name, Tipologia and
        // Stato.
        auto combustibile = [&](const char *nome, int tipologia, int stato) {
            fuels.Append();
            fuels.FieldByName("Nome").SetValue(nome);
            fuels.FieldByName("Tipologia").SetValue(tipologia);
            fuels.FieldByName("Stato").SetValue(stato);
            fuels.FieldByName("PCI").SetValue(5.0);
            fuels.FieldByName("fp").SetValue(1.0);
            fuels.FieldByName("fprinn").SetValue(0.8);
            fuels.Post();
            return fuels.FieldByName("ID").AsInteger();
        };
        const int metano = combustibile("Gas naturale", 1, 0), pellet = combustibile("Pellet", 6, 2);
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        // Brings the tab that holds the loading kind to the front. A tab that is not current is
        // hidden, so without this isVisibleTo would answer false for every fuel and the first
        // checks would prove nothing.
        p->pcMain->setCurrentWidget(p->tabDatiTecnici);
        p->pcParametri->setCurrentIndex(0);
        // Despite its name the control is the combo box itself. Its caption is a separate widget
        // known only to the form layout, so it is fetched from there and checked too: the two must
        // come and go together.
        auto *tipo = qobject_cast<QComboBox *>(p->pnlCaricamento);
        QVERIFY(tipo);
        auto *form = qobject_cast<QFormLayout *>(tipo->parentWidget()->layout());
        QVERIFY(form && form->labelForField(tipo));
        QWidget *etichetta = form->labelForField(tipo);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Opens an edit only from the browse state, so a change still pending on the row is kept.
        // The settle then gives the page time to react to the new fuel.
        auto carburante = [&](int fuel) {
            if (g.State() == db::dsBrowse) g.Edit();
            g.FieldByName("Combustibile").SetValue(fuel);
            test::TestProgram::Settle();
        };
        QVERIFY(!p->pnlCaricamento->isVisibleTo(p));
        carburante(metano);
        QVERIFY(!p->pnlCaricamento->isVisibleTo(p));
        DigitaEFinisci(p->findChild<QLineEdit *>("cePN"), "20");
        p->findChild<QPushButton *>("btnPint")->click();
        // With a power of 20 and natural gas the default is 6.0, which is 30 percent of it. The
        // loop below expects 14.0, or 70 percent, for the two kinds loaded by hand.
        QCOMPARE(f.Campo("Pint").AsFloat(), 6.0);
        QVERIFY(!etichetta->isVisibleTo(p));
        carburante(pellet);
        QVERIFY(p->pnlCaricamento->isVisibleTo(p));
        QVERIFY(etichetta->isVisibleTo(p));
        QCOMPARE(tipo->count(), 3);
        QCOMPARE(tipo->itemText(0), QString("Caricamento manuale controllo manuale"));
        // Posts the fuel and the power, so each round of the loop starts from a stored row and the
        // page has to open the edit by itself.
        g.Post();

        using B = engine::TUNIGeneratoreBiomasseTipo;
        // Each case expects a Pint different from the value left by the step before it: 6.0 from
        // the gas, then 14.0, 6.0 and 14.0. A button that wrote nothing could therefore not pass
        // on an old figure.
        const struct {
            int BioTipo;
            double Pint;
            B Motore;
        } casi[] = {
            {1, 14.0, B::ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico},
            {2, 6.0, B::ueGeneratoreBiomasseCaricamentoAutomatico},
            {0, 14.0, B::ueGeneratoreBiomasseCaricamentoManualeControlloManuale},
        };
        for (const auto &c : casi) {
            // Names the case in the failure text, as the same checks run three times. QVERIFY2 is
            // used below for that reason, since it takes a message of its own.
            const QString caso = QString("bioTipo %1").arg(c.BioTipo);
            tipo->setCurrentIndex(tipo->findData(c.BioTipo));
            emit tipo->activated(tipo->currentIndex());
            p->findChild<QPushButton *>("btnPint")->click();
            QVERIFY2(f.messaggi.isEmpty(), qPrintable(f.messaggi.join("|")));
            // Must come before the loader, which selects the generator from the table with SQL and
            // so needs the row stored.
            g.Post();
            QVERIFY2(f.Campo("bioTipo").AsInteger() == c.BioTipo, qPrintable(caso));
            QVERIFY2(f.Campo("Pint").AsFloat() == c.Pint, qPrintable(caso));

            engine::TEngineLoader loader(*f.doc);
            loader.CreaEngine(f.doc->GetEngineClass(), false);
            const engine::IUNIEnginePtr motore = loader.GetEngine();
            // The pellet fuel is loaded by its own key, then a plant is made by hand and the
            // generator is put under it. Only these pieces are loaded, which is all the check on
            // the loading kind needs.
            engine::TEngineLoader::LoadCombustibile(motore, *loader.Apri("SELECT * FROM Combustibili WHERE ID = ?", pellet));
            const auto centrale = motore->GetCentraliTermiche()->Add();
            centrale->SetID(1);
            engine::TEngineLoader::LoadGeneratore(motore, centrale, false,
                                                  *loader.Apri("SELECT * FROM GeneratoriTermici WHERE ID = ?", id));
            // Asks the generator for its biomass interface. A null result means that the engine
            // does not see it as a biomass boiler, so the loading kind is compared only after this
            // check.
            const auto biomassa = engine::Supports<engine::IUNIGeneratoreBiomasse>(centrale->GetGeneratori()->FindByID(id));
            QVERIFY2(biomassa, qPrintable(caso));
            QVERIFY2(biomassa->GetBiomasseTipo() == c.Motore, qPrintable(caso));
        }
    }

    void theFuelComesFromTheArchiveOnceAndElectricityAsItIs()
    {
        // Builds a small branch in the user's archive, imports its fuel twice into one boiler,
        // then picks electricity for a water heater. It follows both choices from the picker to
        // the generator's field and to the tables.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        // A fuel of the user's own archive.
        framework::TArchiveKelvo *utente = framework::ui::GetDocsManager().GetUserArchiveKelvo();
        QVERIFY(utente);
        db::TDataSet &c = utente->Combustibili;
        if (!c.Active()) c.Open();
        QVERIFY(c.Locate("Tipo", 1));
        // Read before Append, because from then on FieldByName refers to the new, empty row. The
        // branch is chained this way: the root's ID becomes the category's ParentID, and the
        // category's ID the fuel's.
        const Variant radice = c.FieldByName("ID").Value();
        c.Append();
        c.FieldByName("ParentID").SetValue(radice);
        c.FieldByName("Nome").SetValue("Gassosi");
        c.FieldByName("Tipo").SetValue(2);
        c.Post();
        const Variant categoria = c.FieldByName("ID").Value();
        c.Append();
        c.FieldByName("ParentID").SetValue(categoria);
        c.FieldByName("Nome").SetValue("Metano di rete");
        c.FieldByName("Tipo").SetValue(61);
        c.FieldByName("Tipologia").SetValue(1);
        c.FieldByName("fp").SetValue(1.05);
        c.FieldByName("PCI").SetValue(9.45);
        c.Post();
        // This is the key in the user's archive. The document gives its copy an ID of its own, so
        // further down the copy is looked for by name and not with this number.
        const int metano = c.FieldByName("ID").AsInteger();

        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        // The second round imports the same fuel again. The count after the loop must still be 1,
        // which shows that the second import found the existing copy and used it.
        for (int volta = 0; volta < 2; ++volta) {
            auto *importa = p->findChild<QPushButton *>("btnImportCombustibile");
            QVERIFY(importa && importa->isEnabled());
            importa->click();
            test::TestProgram::Settle();
            auto *archivio = qobject_cast<archives::ui::TArchiveCombustibiliForm *>(CurrentArchiveForm());
            QVERIFY(archivio);
            QVERIFY(archivio->ImportMode());
            QCOMPARE(archivio->windowTitle(), QString("Importazione combustibili"));
            // Switches the picker to the user's archive before looking for the key. The fuel was
            // added only there, so its key says nothing about the nodes of another archive.
            archivio->SelectClick(framework::asUser);
            // The import button goes by the focused node, so the fuel is focused first and the
            // button's state is checked before it is clicked.
            QVERIFY(archivio->Tree->UserFocus(archivio->Tree->Data().FindNodeByKey(metano)));
            QVERIFY(archivio->btnImport->isEnabled());
            archivio->btnImport->Click();
            test::TestProgram::Settle();
            QVERIFY2(f.messaggi.isEmpty(), qPrintable(f.messaggi.join("|")));
        }
        // Copied into the document once, and the generator's.
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Combustibili WHERE Nome = ?",
                                 Variant("Metano di rete")).AsInteger(), 1);
        const Variant copia = db::LookupValue(f.doc->Connection, "SELECT ID FROM Combustibili WHERE Nome = ?",
                                              Variant("Metano di rete"));
        // The generator must point at the document's copy. Its factor of 1.05 is read from the
        // document's own table next, to show that the data came along and not just the name.
        QCOMPARE(f.Campo("Combustibile").AsInteger(), copia.AsInteger());
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT fp FROM Combustibili WHERE ID = ?", copia).AsFloat(), 1.05);
        QCOMPARE(p->edCombustibile->text(), QString("Metano di rete"));
        // Closes the boiler's row before Generatore moves the same dataset on to the water heater.
        f.doc->GeneratoriTermici.Post();

        // A heater of the user's own kind may take electricity from the picker.
        QVERIFY(f.Generatore(5, "Scaldacqua") > 0);
        auto *acs = f.Dettaglio<TGeneratoreACSFrame>();
        QVERIFY(acs);
        // The water heater opens the picker in a mode of its own, and that mode is what lets it
        // offer electricity.
        QCOMPARE(acs->GetFuelImportMode(), 1);
        acs->findChild<QPushButton *>("btnImportCombustibile")->click();
        test::TestProgram::Settle();
        auto *archivio = qobject_cast<archives::ui::TArchiveCombustibiliForm *>(CurrentArchiveForm());
        QVERIFY(archivio);
        archivio->SelectClick(framework::asUser);
        // Electricity is the node with key 0, which has no row behind it. The generator stores
        // that 0 as its fuel, and it differs from null, which means that no fuel has been chosen.
        TDBVirtualNode *elettrica = archivio->Tree->Data().FindNodeByKey(0);
        QVERIFY(elettrica);
        QCOMPARE(elettrica->Text, std::string("Energia elettrica"));
        QVERIFY(archivio->Tree->UserFocus(elettrica));
        archivio->btnImport->Click();
        test::TestProgram::Settle();
        QCOMPARE(f.Campo("Combustibile").AsInteger(), 0);
        QCOMPARE(acs->edCombustibile->text(), QString("Energia elettrica"));
        // Electricity never reaches a table.
        QCOMPARE(db::LookupValue(utente->Connection, "SELECT Count(*) FROM Combustibili WHERE ID = 0").AsInteger(), 0);
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Combustibili WHERE Nome = ?",
                                 Variant("Energia elettrica")).AsInteger(), 0);
        f.doc->GeneratoriTermici.Post();
        archivio->ReleaseArchive();
        test::TestProgram::Settle();
    }

    void theEfficiencyCalculatorsAddTheirCorrectionsAndKeepTheChoices()
    {
        // Drives the two efficiency dialogs directly, without the page. They read their starting
        // choices from the generator's row and write them back on OK, so the row is what carries
        // the choices from one dialog to the next.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        db::TDataSet &g = f.doc->GeneratoriTermici;

        // Condensing, "< 12 °C", outdoor, single stage, return "> 60 °C": 104 - 1 - 3 - 7.
        TCalcolaRendProdW d;
        // The last argument is the design temperature, null here because this case does not use
        // one; the boiler box is tested with it further down.
        d.Prepara(g, true, false, Variant::Null());
        d.cbTipo->setCurrentIndex(d.cbTipo->findData(7));
        QVERIFY(d.pnlCondensazione->isVisibleTo(&d));
        QVERIFY(!d.pnlF1->isVisibleTo(&d));
        d.cbCondensazione->setCurrentIndex(0);
        d.cbEsterno->setChecked(true);
        // For this type the single-stage box is ticked by the dialog and locked. Its 3 points are
        // therefore always part of the result, and the test does not click it.
        QVERIFY(d.cbMonostadio->isChecked());
        QVERIFY(!d.cbMonostadio->isEnabled());
        d.cbF7->setCurrentIndex(3);
        // Traced with the choices above: 104, less 1 for the temperature class, less 3 for the
        // single stage and less 7 for the return temperature, with no points taken off for the
        // outdoor position, gives 93.
        QCOMPARE(d.GetRendimento(), 93.0);
        QCOMPARE(d.ceRendimento->text().replace(',', '.'), QString("93.0"));
        d.findChild<QPushButton *>("OKButton")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // OK has written the choices to the row but has not posted it, so these values are still
        // pending until the Post below.
        QCOMPARE(f.Campo("etagTipo").AsInteger(), 7);
        QCOMPARE(f.Campo("etagF7").AsInteger(), 3);
        QVERIFY(f.Campo("etagF2").AsBoolean());
        g.Post();

        // Reopened on the stored choices; the chimney box by type.
        struct Caso {
            int Tipo;
            double Atteso;
        };
        // The chimney box costs 2 points: type 4 goes from 86 to 84 and type 1 from 88 to 86. For
        // type 3 the box is hidden, and although the loop ticks it, the result stays at 93.
        for (const Caso &c : {Caso {4, 86 - 2}, Caso {1, 88 - 2}, Caso {3, 93}}) {
            // A new dialog at each round, never closed with OK. The row therefore keeps type 7,
            // and every round can check that the dialog opens on it.
            TCalcolaRendProdW e;
            e.Prepara(g, false, false, Variant::Null());
            QCOMPARE(e.cbTipo->currentData().toInt(), 7);
            e.cbTipo->setCurrentIndex(e.cbTipo->findData(c.Tipo));
            e.cbEsterno->setChecked(false);
            e.cbCamino->setChecked(true);
            QCOMPARE(e.cbCamino->isVisibleTo(&e), c.Tipo != 3);
            QCOMPARE(e.GetRendimento(), c.Atteso);
        }
        // The design temperature decides the boiler box.
        for (auto [t, spuntata] : {std::pair {70.0, true}, std::pair {65.0, false}}) {
            // The box follows the temperature passed in and cannot be changed by hand: 70 ticks
            // it, while 65 itself does not.
            TCalcolaRendProdW e;
            e.Prepara(g, false, false, Variant(t));
            QVERIFY(!e.cbCaldaia65->isEnabled());
            QCOMPARE(e.cbCaldaia65->isChecked(), spuntata);
        }
        // Warm-air generators have no power ratio.
        TCalcolaRendProdW aria;
        aria.Prepara(g, false, false, Variant::Null());
        // Changing the category must also change the type by itself, here to type 8, because the
        // types listed belong to the category.
        aria.cbCategoria->setCurrentIndex(1);
        QCOMPARE(aria.cbTipo->currentData().toInt(), 8);
        aria.cbEsterno->setChecked(false);
        QVERIFY(!aria.pnlF1->isVisibleTo(&aria));
        QCOMPARE(aria.GetRendimento(), 90.0);

        // Biomass: no power, no calculator; type 2 at 100 kW starts from 59.
        TfrmCalcolaRendGenBiomasse b;
        // The row has no Potenza yet, so preparing the dialog throws instead of opening with a
        // base value that could not be worked out.
        QVERIFY_THROWS_EXCEPTION(EWarning, b.Prepara(g, Variant::Null()));
        g.Edit();
        g.FieldByName("Potenza").SetValue(100.0);
        g.FieldByName("bioTipo").SetValue(1);
        g.FieldByName("bioFluido").SetValue(0);
        g.FieldByName("etagTipo").SetValue(2);
        // The same dialog object is prepared again once the power is there. The values are read
        // from the row while it is still being edited, so no post is needed first.
        b.Prepara(g, Variant::Null());
        QCOMPARE(b.cbTipo->currentData().toInt(), 2);
        QCOMPARE(b.ceBase->EditValue().AsFloat(), 59.0);
        // An automatic type stores automatic loading.
        b.cbTipo->setCurrentIndex(b.cbTipo->findData(3));
        // Type 3 raises the base from 59 to 75. It also decides the loading: the row was given
        // bioTipo 1 above, and OK replaces it with 2, the automatic kind.
        QCOMPARE(b.ceBase->EditValue().AsFloat(), 75.0);
        QVERIFY(b.GetRendimento() > 0);
        b.findChild<QPushButton *>("OKButton")->click();
        QCOMPARE(f.Campo("bioTipo").AsInteger(), 2);
        QCOMPARE(f.Campo("etagTipo").AsInteger(), 3);
        g.Post();
    }

    void theLossAndFiringRateCalculatorsFillThePage()
    {
        // Runs the calculators from the page's own buttons. They are chained through the row: the
        // firing rate of 10 feeds the losses and the minimum rate, and the minimum rate of 5 feeds
        // the auxiliaries.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        g.Edit();
        g.FieldByName("PotenzaFocolare").SetValue(10.0);
        g.Post();

        // The envelope loss of the first kind at 10 kW.
        framework::ui::test::AnswerDialog([](QWidget *modal) {
            // The answer is given to AnswerDialog before the click, because the click does not
            // return until the modal dialog has been closed. The cast keeps the lambda from
            // touching a dialog of another class.
            auto *d = qobject_cast<TCalcolaPerditeForm *>(modal);
            if (!d) return;
            d->TipoCombo->setCurrentIndex(0);
            d->findChild<QPushButton *>("OKButton")->click();
        });
        p->findChild<QPushButton *>("SpeedButton3")->click();
        // With a firing rate of 10 the first kind gives 1.28. The kind is stored counting from 1,
        // so index 0 of the list becomes 1 in TipoPenv.
        QCOMPARE(f.Campo("Pd").AsFloat(), 1.28);
        QCOMPARE(f.Campo("TipoPenv").AsInteger(), 1);

        // Cancel leaves the row as it was.
        framework::ui::test::AnswerDialog([](QWidget *modal) {
            if (auto *d = qobject_cast<TCalcolaPerditeForm *>(modal)) d->findChild<QPushButton *>("CancelButton")->click();
        });
        // This button opens the same dialog class for another loss, Pf. The field was never
        // filled, so after Cancel it must still be null.
        p->findChild<QPushButton *>("SpeedButton6")->click();
        QVERIFY(f.Campo("Pf").IsNull());

        // m and p from the mass class with interrupted circulation.
        framework::ui::test::AnswerDialog([](QWidget *modal) {
            auto *d = qobject_cast<TCalcolampForm *>(modal);
            if (!d) return;
            d->cxRadioButton2->setChecked(true);
            d->cxLookupComboBox1->setCurrentIndex(1);
            d->findChild<QPushButton *>("OKButton")->click();
        });
        p->findChild<QPushButton *>("btnCalcm")->click();
        // One answer fills two fields: the radio button for interrupted circulation and the second
        // mass class give 0.10 for both m and p.
        QCOMPARE(f.Campo("m").AsFloat(), 0.10);
        QCOMPARE(f.Campo("p").AsFloat(), 0.10);

        // The minimum firing rate from the nominal one, then its auxiliaries.
        framework::ui::test::AnswerDialog([](QWidget *modal) {
            auto *d = qobject_cast<TCalcolaPcnminForm *>(modal);
            if (!d) return;
            d->cbCombustibile->setCurrentIndex(1);
            d->findChild<QPushButton *>("OKButton")->click();
        });
        p->findChild<QPushButton *>("btnCalcPcnmin")->click();
        // The nominal rate of 10 becomes a minimum of 5.0 with the second fuel in the list. The
        // value is left in the row because the auxiliaries' calculator needs it.
        QCOMPARE(f.Campo("Pcnmin").AsFloat(), 5.0);
        framework::ui::test::AnswerDialog([](QWidget *modal) {
            auto *d = qobject_cast<TCalcolaPbrminForm *>(modal);
            if (!d) return;
            d->cbCombustibile->setCurrentIndex(2);
            // The heater panel belongs to this fuel only, so it is checked before a choice is made
            // in it.
            QVERIFY(d->pnlRiscaldatore->isVisibleTo(d));
            d->cbRiscaldatore->setCurrentIndex(1);
            d->findChild<QPushButton *>("OKButton")->click();
        });
        p->findChild<QPushButton *>("btnCalcPbrmin")->click();
        QCOMPARE(f.Campo("Pbrmin").AsFloat(), 100.0);
        g.Post();

        // Without the values they need, the two refuse before opening.
        g.Edit();
        // Both inputs are emptied in a pending edit, which the Cancel below undoes. The messages
        // are cleared too, so that the two refusals are found at positions 0 and 1.
        g.FieldByName("PotenzaFocolare").SetValue(Variant::Null());
        g.FieldByName("Pcnmin").SetValue(Variant::Null());
        f.messaggi.clear();
        p->findChild<QPushButton *>("btnCalcPcnmin")->click();
        p->findChild<QPushButton *>("btnCalcPbrmin")->click();
        // No answer was prepared for these clicks: each button must raise its message without
        // opening a dialog.
        QCOMPARE(f.messaggi.size(), 2);
        QVERIFY(f.messaggi[0].startsWith("Per calcolare la potenza minima al focolare"));
        QVERIFY(f.messaggi[1].startsWith("Per calcolare la potenza degli ausiliari"));
        g.Cancel();

        // The number dialog wants a value.
        TInputTemperaturaForm t;
        // Prepared with a null value, so the editor starts empty. The dialog adds the colon to the
        // caption itself.
        t.Prepare("Inserisci temperatura", "Temperatura", 0, -50, 1, "°C", Variant::Null());
        QCOMPARE(t.Label->text(), QString("Temperatura:"));
        f.messaggi.clear();
        t.findChild<QPushButton *>("OKButton")->click();
        QCOMPARE(f.messaggi.size(), 1);
        QVERIFY(f.messaggi[0].startsWith("Inserire un valore valido"));
        // A refused OK must not accept the dialog. The same object is then given 45 and accepted,
        // which shows that the refusal leaves it usable.
        QVERIFY(t.result() != QDialog::Accepted);
        t.Edit->SetEditValue(Variant(45.0));
        t.findChild<QPushButton *>("OKButton")->click();
        QCOMPARE(t.result(), int(QDialog::Accepted));
        QCOMPARE(t.GetValue(), 45.0);
    }

    void thePictureIsLoadedPostedAndDeletedOnlyWhenConfirmed()
    {
        // Loads a real JPEG into the row, deletes it with both answers, then repeats the loading
        // in the dialog for additional information.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        auto *p = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(p);
        // A document without the energy audit has no additional information.
        QVERIFY(p->btnInfo->isHidden());
        QVERIFY(p->btnHelpInfoDiagnosi->isHidden());
        QCOMPARE(p->btnHelpInfoDiagnosi->Title(), QString("Info aggiuntive diagnosi"));
        QVERIFY(!p->btnDeleteImage->isEnabled());
        QTemporaryDir dir;
        const QString file = dir.filePath("caldaia.jpg");
        QImage image(40, 30, QImage::Format_RGB32);
        // A new QImage of this format has undefined pixels until it is filled, so the colour is
        // set before saving to make the file the same at every run.
        image.fill(Qt::red);
        QVERIFY(image.save(file, "JPEG"));
        // Stands in for the file the user would pick, so it has to be set before the button is
        // clicked. It is set again further down for the second load.
        program.NextFile = file;
        p->btnLoadImage->click();
        // Loading a picture posts the row at once, unlike the other controls of the page, which
        // leave it in edit until the test posts.
        QCOMPARE(f.doc->GeneratoriTermici.State(), db::dsBrowse);
        QFile read(file);
        QVERIFY(read.open(QIODevice::ReadOnly));
        // The stored size must equal the size of the file, so the picture is not saved again in
        // another form on its way in. The cast gives both sides of the comparison the same type.
        QCOMPARE(qsizetype(f.Campo("Figura").AsBytes().size()), read.size());
        QVERIFY(p->btnDeleteImage->isEnabled());
        QVERIFY(!p->imImmagine->pixmap().isNull());

        // The delete button asks for a confirmation. With No the picture must remain and the
        // question must be recorded; with Yes the field is emptied and the button is disabled
        // again.
        f.risposta = QMessageBox::No;
        p->btnDeleteImage->click();
        QVERIFY(!f.Campo("Figura").IsNullOrEmpty());
        QCOMPARE(f.messaggi.value(0), QString("Si conferma l'eliminazione dell'immagine?"));
        f.risposta = QMessageBox::Yes;
        p->btnDeleteImage->click();
        QVERIFY(f.Campo("Figura").IsNullOrEmpty());
        QVERIFY(!p->btnDeleteImage->isEnabled());

        // The audit's description and picture go straight into the row.
        TfrmInfoAggiuntive info;
        // The dialog is given the dataset and the names of the two fields it works on, so it
        // writes to the row being shown and not to a copy of it.
        info.Prepara(f.doc->GeneratoriTermici, "Descrizione", "Immagine");
        QVERIFY(!info.btnDeleteImage->isEnabled());
        program.NextFile = file;
        info.btnLoadImage->click();
        QVERIFY(!f.Campo("Immagine").IsNullOrEmpty());
        QVERIFY(info.btnDeleteImage->isEnabled());
    }

    void eachKindShowsItsPage()
    {
        // Adds one generator of each remaining simple kind and checks the class of the page shown.
        // The solar page gets a closer look, because its button needs the collector area.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(7, "Collettori") > 0);
        auto *st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st);
        QCOMPARE(st->PanelTop->text(), QString("Generatore solare termico"));
        st->findChild<QPushButton *>("SpeedButton1")->click();
        // The first click has no area to work with and must only say so. With an area of 10 typed
        // in, the same button writes 100.0 to WPn.
        QVERIFY2(f.messaggi.value(0).startsWith("Superficie captante non inserita"), qPrintable(f.messaggi.join("|")));
        DigitaEFinisci(st->findChild<QLineEdit *>("ceAreaCaptante"), "10");
        st->findChild<QPushButton *>("SpeedButton1")->click();
        QCOMPARE(f.Campo("WPn").AsFloat(), 100.0);

        QVERIFY(f.Generatore(5, "Scaldacqua") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreACSFrame>());
        QVERIFY(f.Generatore(4, "Teleriscaldamento") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreTeleFrame>());
        QVERIFY(f.Generatore(6, "Elettrico") > 0);
        QVERIFY(f.Dettaglio<TGeneratoreElettricoFrame>());
    }

    void heatPumpGridsAreWrittenFromInsertToo()
    {
        // Fills the performance grids while the row is still being inserted, checks what the post
        // stores, and then checks when a table of correction factors may be replaced.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        // The tree node of a second heat pump, whose row the user inserts below.
        const int id = f.doc->AddTreeNode("Seconda pompa", f.NodeOfKind(document::tree::kCentraleTermica)->Key.AsInteger(),
                                          document::tree::kGeneratoreTermico, 9);
        QVERIFY(f.Generatore(2, "Pompa di calore") > 0);
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p);
        QCOMPARE(p->PanelTop->text(), QString("Pompa di calore"));
        // The answers to the number prompts, taken from the front: three temperatures for the
        // columns and then one for the row. Once the list is empty the prompt counts as cancelled.
        std::deque<double> valori {35, 55, 45, 7};
        // Replaces the prompt for a number. The list is captured by reference, so the buttons that
        // ask may be clicked only inside this test, while the list exists.
        p->AskNumber = [&](const QString &, const QString &, double &v) {
            if (valori.empty()) return false;
            v = valori.front();
            valori.pop_front();
            return true;
        };

        // A new row: the grids typed before its first post are kept.
        db::TDataSet &g = f.doc->GeneratoriTermici;
        g.Append();
        // The grid must be empty for a new row, even though another heat pump was on show a moment
        // ago.
        QCOMPARE(p->ViewPotenza->columnCount(), 0);
        g.FieldByName("ID").SetValue(id);
        g.FieldByName("Tipologia").SetValue(2);
        // The columns are asked for as 35, 55 and 45 on purpose: the grid has to sort them, so 45
        // ends up in the middle.
        for (const char *b : {"btnNuovaTc", "btnNuovaTc", "btnNuovaTc", "btnNuovaTf"})
            p->findChild<QPushButton *>(b)->click();
        QCOMPARE(p->ViewPotenza->columnCount(), 3);
        QCOMPARE(p->ViewPotenza->horizontalHeaderItem(1)->text().replace(',', '.'), QString("45.0"));
        p->ViewPotenza->item(0, 1)->setText("8.5");
        p->ViewCOP->item(0, 1)->setText("3.7");
        // Adding columns and typing into cells must not post the row by itself; the grids wait for
        // the Post below, which writes them with the other fields.
        QCOMPARE(g.State(), db::dsInsert);
        g.Post();
        QVERIFY(g.Locate("ID", id));
        // Reads the stored document back with the page's own reader. The outer index is the source
        // temperature and the inner one the column, so at(0).at(1) is the cell for 7 and 45.
        const auto t = editor::generatori::TPrestazioniPDC::Leggi(
            editor::generatori::DocumentoDaCampo(g, "pdcDati")->EnsureRoot());
        QCOMPARE(t.Tc, (std::vector<double> {35, 45, 55}));
        QCOMPARE(t.P.at(0).at(1).value_or(0), 8.5);
        QCOMPARE(t.COP.at(0).at(1).value_or(0), 3.7);
        QCOMPARE(p->ViewCOP->item(0, 1)->text().replace(',', '.'), QString("3.700"));

        // Switching the operation asks before replacing a GUE table of the user's own.
        g.Edit();
        // A table that is not one of the defaults counts as the user's own. With No it must come
        // back unchanged to the letter; with Yes its first factor becomes 0.72.
        g.FieldByName("pdcFattoreCorrettivoGUE").SetValue("<root><item>0.5</item></root>");
        f.risposta = QMessageBox::No;
        p->ApplicaFattoriGUEDefault(true);
        QCOMPARE(f.messaggi.size(), 1);
        QCOMPARE(g.FieldByName("pdcFattoreCorrettivoGUE").AsString(), std::string("<root><item>0.5</item></root>"));
        f.risposta = QMessageBox::Yes;
        p->ApplicaFattoriGUEDefault(true);
        const auto gue = editor::generatori::LeggiFattoriGUE(
            editor::generatori::DocumentoDaCampo(g, "pdcFattoreCorrettivoGUE")->EnsureRoot());
        QCOMPARE(gue[0].value_or(0), 0.72);
        // The defaults of the other operation replace them without asking.
        p->ApplicaFattoriGUEDefault(false);
        // The table now holds the defaults of one operation, so asking for those of the other
        // loses nothing typed by the user, and the count stays at 2.
        QCOMPARE(f.messaggi.size(), 2);
        g.Post();
    }

    void heatPumpTablesLimitsAndFuel()
    {
        // Starts from a heat pump already stored with a load-ratio table, then covers the machine
        // kind, the load-ratio columns, the monthly temperatures, the temperature limits and the
        // factors for absorption.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        const int id = f.Generatore(2, "Pompa di calore");
        QVERIFY(id > 0);
        // A stored load-ratio table with its full-load column only.
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Written with SQL behind the dataset, so that the page meets the table as a stored one
        // and not as something typed into it. The 777 is only a number easy to recognise when the
        // fuel goes away and comes back.
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE GeneratoriTermici SET pdcFattoreCorrettivoEndo = ?, TipoPompa = 0, "
                          "pdcTipoMacchina = 2, Combustibile = 777 WHERE ID = ?",
                          Variant::Array({"<x><item><CR>1</CR><Cd>1</Cd><P>2.5</P></item></x>", id}));
        // The dataset does not know about the direct update. It is requeried, then put back on
        // this generator's row before the page is examined.
        db::RequeryDataSet(g);
        QVERIFY(g.Locate("ID", id));
        test::TestProgram::Settle();
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p);
        std::deque<double> valori;
        p->AskNumber = [&](const QString &, const QString &, double &v) {
            if (valori.empty()) return false;
            v = valori.front();
            valori.pop_front();
            return true;
        };

        // The machine kind: the fuel goes to electricity and comes back.
        QCOMPARE(p->tcDati->tabText(1), QString("Dati GUE"));
        QVERIFY(!p->tabGUE->isHidden() || p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabGUE)));
        g.Edit();
        g.FieldByName("pdcTipoMacchina").SetValue(0);
        // Machine kind 0 runs on electricity, so the fuel becomes 0. Going on to kind 1 must bring
        // back 777: the page has to remember the fuel it replaced, as the row itself no longer has
        // it.
        QCOMPARE(f.Campo("Combustibile").AsInteger(), 0);
        QCOMPARE(p->tcDati->tabText(1), QString("Dati COP"));
        g.FieldByName("pdcTipoMacchina").SetValue(1);
        QCOMPARE(f.Campo("Combustibile").AsInteger(), 777);
        QVERIFY(p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabCaricoEndo)));
        QVERIFY(!p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabGUE)));

        // Load ratios: a new one goes before the full-load column, which stays.
        QCOMPARE(p->ViewCaricoEndo->columnCount(), 1);
        // The full-load column is fixed, because ratio 1 has factor 1 by definition here. The test
        // checks the flag, then sees that the column can be neither deleted nor changed.
        QVERIFY(!(p->ViewCaricoEndo->item(0, 0)->flags() & Qt::ItemIsEditable));
        // The same ratio twice: the first click adds a column before the full-load one, the second
        // is refused as a duplicate. That leaves two columns and not three.
        valori = {0.5, 0.5};
        p->findChild<QPushButton *>("btnNuovoFCarico")->click();
        p->findChild<QPushButton *>("btnNuovoFCarico")->click();
        QVERIFY2(f.messaggi.value(0).startsWith("Fattore di carico già presente"), qPrintable(f.messaggi.join("|")));
        QCOMPARE(p->ViewCaricoEndo->columnCount(), 2);
        QCOMPARE(p->ViewCaricoEndo->horizontalHeaderItem(0)->text(), QString("0,5"));
        // After the insertion the full-load column has moved from index 0 to index 1, so this is
        // the column that both buttons below must refuse to touch.
        p->ViewCaricoEndo->setCurrentCell(0, 1);
        p->findChild<QPushButton *>("EliminaFCarico")->click();
        QVERIFY2(f.messaggi.value(1).startsWith("Non è possibile eliminare questa colonna"), qPrintable(f.messaggi.join("|")));
        p->findChild<QPushButton *>("btnEditFCarico")->click();
        QVERIFY2(f.messaggi.value(2).startsWith("Non è possibile modificare questa colonna"), qPrintable(f.messaggi.join("|")));
        p->ViewCaricoEndo->item(0, 0)->setText("0,8");
        f.messaggi.clear();

        // Monthly source temperatures: one value for every month.
        g.FieldByName("TipoPompa").SetValue(3);
        QVERIFY(!p->pnlTf->isHidden());
        QVERIFY(p->pnlSorgente->isHidden());
        valori = {12};
        // On this page the button sets the monthly source temperatures, whatever its name says.
        // The one answer, 12, must reach all months; the last column, index 11, is the one
        // checked.
        p->findChild<QPushButton *>("btnImpostaAlbedo")->click();
        QCOMPARE(p->GridTfView->item(0, 11)->text().replace(',', '.'), QString("12.0"));

        // Limits: TOL raises what is below it; the bivalent temperature is both cut-offs.
        g.FieldByName("pdcTOL").SetValue(-7);
        g.FieldByName("pdcTOffh").SetValue(-10);
        // With TOL at -7, the -10 just written cannot stand and is raised to -7 as soon as the
        // field changes, without waiting for a post.
        QCOMPARE(f.Campo("pdcTOffh").AsFloat(), -7.0);
        // Moves this limit well above the bivalent temperature, so the -3 set next reaches both
        // cut-offs unchanged. Bringing it down to -5 afterwards pulls the heating cut-off from -3
        // to -5 as well.
        g.FieldByName("pdcTOffh").SetValue(15);
        g.FieldByName("pdcTBivalente").SetValue(-3);
        QCOMPARE(f.Campo("pdcTCutoffMinh").AsFloat(), -3.0);
        QCOMPARE(f.Campo("pdcTCutoffMinw").AsFloat(), -3.0);
        g.FieldByName("pdcTOffh").SetValue(-5);
        QCOMPARE(f.Campo("pdcTCutoffMinh").AsFloat(), -5.0);
        g.FieldByName("pdcTCutoffMinw").SetValue(-20);
        // A cut-off typed below TOL is raised to it as well: -20 becomes -7.
        QCOMPARE(f.Campo("pdcTCutoffMinw").AsFloat(), -7.0);
        g.Post();

        const auto endo = editor::generatori::TFattoriCaricoEndo::Leggi(
            editor::generatori::DocumentoDaCampo(g, "pdcFattoreCorrettivoEndo")->EnsureRoot());
        // The new column comes first, with ratio 0.5 and the 0.8 typed with a comma. The one
        // stored at the start follows with its P of 2.5, so saving has kept what was never
        // touched.
        QCOMPARE(endo.Colonne.size(), size_t(2));
        QCOMPARE(endo.Colonne[0].CR, 0.5);
        QCOMPARE(endo.Colonne[0].Cd.value_or(-1), 0.8);
        QCOMPARE(endo.Colonne[1].P.value_or(-1), 2.5);
        engine::TUNIMonthValues mesi {};
        // Uses the engine's own reader on the stored text, so the check covers what the
        // calculation will see. Here the months run from 1 to 12, while the grid's columns run
        // from 0 to 11.
        engine::StrToMonthlyW5B(f.Campo("pdcTf").AsString(), mesi);
        QCOMPARE(mesi[1], 12.0);
        QCOMPARE(mesi[12], 12.0);

        // Absorption: a GUE table typed by the user is not replaced without asking.
        g.Edit();
        g.FieldByName("pdcTipoMacchina").SetValue(2);
        g.FieldByName("pdcFattoreCorrettivoDichiarato").SetValue(true);
        QVERIFY(p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabGUE)));
        p->ViewCOP->setFocus();
        p->GridCaricoView->item(0, 0)->setText("0,5");
        f.risposta = QMessageBox::No;
        p->ApplicaFattoriGUEDefault(true);
        // One message since the list was cleared further up, so the limits and temperatures
        // changed in between raised none.
        QCOMPARE(f.messaggi.size(), 1);
        QCOMPARE(p->GridCaricoView->item(0, 0)->text().replace(',', '.'), QString("0.5"));
        f.risposta = QMessageBox::Yes;
        p->ApplicaFattoriGUEDefault(true);
        QCOMPARE(p->GridCaricoView->item(0, 0)->text().replace(',', '.'), QString("0.72"));
        g.Post();
        const auto gue = editor::generatori::LeggiFattoriGUE(
            editor::generatori::DocumentoDaCampo(g, "pdcFattoreCorrettivoGUE")->EnsureRoot());
        QCOMPARE(gue[0].value_or(0), 0.72);
        // The first default is 0.72 and the entry at index 9 is 1.0, so the whole row of factors
        // was replaced and not just the cell that had been typed.
        QCOMPARE(gue[9].value_or(0), 1.0);
    }

    void heatPumpPartLoadData()
    {
        // Moves between pump kinds to see when the part-load data are offered, then types a table
        // of them and reads it back after the post.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(2, "Pompa di calore") > 0);
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p);
        // Three new temperatures and a repeated one: the fourth click is refused as a duplicate.
        // The columns end up sorted as -7, 2 and 7.
        std::deque<double> valori {7, -7, 2, 2};
        p->AskNumber = [&](const QString &, const QString &, double &v) {
            if (valori.empty()) return false;
            v = valori.front();
            valori.pop_front();
            return true;
        };
        db::TDataSet &g = f.doc->GeneratoriTermici;
        g.Edit();
        g.FieldByName("TipoPompa").SetValue(1);
        g.FieldByName("pdcTipoMacchina").SetValue(0);
        QVERIFY(!p->cbDatiPLRNoti->isHidden());
        g.FieldByName("pdcDatiPLRNoti").SetValue(true);
        QVERIFY(p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabPLR)));
        // Only electric machines of the air and water/water kinds offer it.
        g.FieldByName("TipoPompa").SetValue(2);
        // The test does not reset pdcDatiPLRNoti, yet for this kind the box goes away and the tab
        // with the plain factor takes its place. Kind 5, chosen next, is a water/water one and
        // offers the table again.
        QVERIFY(p->cbDatiPLRNoti->isHidden());
        QVERIFY(p->tcCorrezioni->isTabVisible(p->tcCorrezioni->indexOf(p->tabFattore)));
        g.FieldByName("TipoPompa").SetValue(5);
        for (int i = 0; i < 4; ++i) p->findChild<QPushButton *>("btnNuovaTfPLR")->click();
        QVERIFY2(f.messaggi.value(0).startsWith("Temperatura già presente"), qPrintable(f.messaggi.join("|")));
        QCOMPARE(p->ViewPLR->columnCount(), 3);
        QCOMPARE(p->ViewPLR->horizontalHeaderItem(0)->text(), QString("-7,0"));
        // Column 2 is the one for 7 degrees after sorting. Row 0 holds the PLR and row 2 the COP,
        // as the values read back below confirm.
        p->ViewPLR->item(0, 2)->setText("88");
        p->ViewPLR->item(2, 2)->setText("3,1");
        DigitaEFinisci(p->edTProg, "-5");
        g.Post();
        const auto plr =
            editor::generatori::TDatiPLR::Leggi(editor::generatori::DocumentoDaCampo(g, "pdcDatiPLR")->EnsureRoot());
        QCOMPARE(plr.Colonne.size(), size_t(3));
        QCOMPARE(plr.Colonne[2].tf, 7.0);
        QCOMPARE(plr.Colonne[2].PLR.value_or(-1), 88.0);
        QCOMPARE(plr.Colonne[2].COP.value_or(-1), 3.1);
        QCOMPARE(plr.Tprog.value_or(0), -5.0);
        // After the post the grid shows the COP with three decimals, so the 3,1 typed reads 3.100.
        QCOMPARE(p->ViewPLR->item(2, 2)->text().replace(',', '.'), QString("3.100"));
    }

    void theExclusionFromTheChecksFollowsTheGeneralData()
    {
        // Goes through combinations of generator kind, check and kind of work, creating a
        // generator for each. Where the exclusion box is offered it is also ticked and stored.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        // The cases below hold for this calculation method, so the test first makes sure that a
        // new document uses it.
        QVERIFY(f.doc->ControlMetodoCalcolo().IsDM2015());
        db::TDataSet &dg = f.doc->DatiGenerali;
        struct Caso {
            int tipologia, verifica, intervento;
            bool visibile;
        };
        // Only the first and fourth cases show the box: a boiler with check 1 and work 2, and a
        // heat pump with check 1 and work 3. Changing the work to 1, the check to 0, or the kind
        // to 3, 4, 6 or 7 hides it.
        const Caso casi[] = {{1, 1, 2, true}, {1, 1, 1, false}, {1, 0, 2, false}, {2, 1, 3, true},
                             {3, 1, 2, false}, {4, 1, 2, false}, {6, 1, 2, false}, {7, 1, 2, false}};
        int n = 0;
        // An exception thrown by a dataset or a page ends the test as a failure that carries the
        // exception's own text.
        for (const Caso &c : casi) try {
            // The general data are posted before the generator is created, because Generatore
            // shows the page afresh and the box is then decided from the data as they stand.
            dg.Edit();
            dg.FieldByName("TipoVerifica").SetValue(c.verifica);
            dg.FieldByName("TipoIntervento").SetValue(c.intervento);
            dg.Post();
            QVERIFY(f.Generatore(c.tipologia, qPrintable(QString("Generatore %1").arg(++n))) > 0);
            TGeneratoreFrame *h = f.Host();
            QVERIFY(h);
            // Cast to the common base class, since the cases bring up pages of different classes
            // and the exclusion box belongs to the base.
            auto *p = qobject_cast<TGeneratoreFrameBase *>(h->MultiPage->CurrentPage());
            QVERIFY(p);
            QVERIFY2(p->cbEscludi->isVisibleTo(p) == c.visibile, qPrintable(QString::number(c.tipologia)));
            if (!c.visibile) continue;
            // Ticked, it is stored with the generator.
            p->cbEscludi->click();
            QVERIFY(p->cbEscludi->isChecked());
            // The click only opens an edit; storing the tick is left to the post.
            QCOMPARE(f.doc->GeneratoriTermici.State(), db::dsEdit);
            f.doc->GeneratoriTermici.Post();
            QVERIFY(f.Campo("Escludi").AsBoolean());
            // The general tab's own fields are stored too.
            DigitaEFinisci(p->edModello, "Modello X");
            DigitaEFinisci(p->edMarca, "Marca Y");
            QCOMPARE(f.doc->GeneratoriTermici.State(), db::dsEdit);
            f.doc->GeneratoriTermici.Post();
            QCOMPARE(f.Campo("Modello").AsString(), std::string("Modello X"));
            QCOMPARE(f.Campo("Marca").AsString(), std::string("Marca Y"));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void theBuildingFieldsOfCombustionAndDistrictHeating()
    {
        // Checks the fields that describe the building's side of a boiler and of district heating,
        // first inside a document and then on a page created on its own.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        auto *c = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(c);
        QVERIFY(c->grpEdificio && !c->grpEdificio->isHidden());
        auto *ubicazione = c->findChild<QComboBox *>("cbUbicazione");
        ubicazione->setCurrentIndex(ubicazione->findData(3));
        // Setting the index does not emit activated, so it is emitted here for the page to write
        // the location to the row.
        emit ubicazione->activated(ubicazione->currentIndex());
        c->findChild<QCheckBox *>("cbPerditeCaricoNullo")->click();
        f.doc->GeneratoriTermici.Post();
        QCOMPARE(f.Campo("Ubicazione").AsInteger(), 3);
        QVERIFY(f.Campo("NoPerditeCaricoNullo").AsBoolean());

        QVERIFY(f.Generatore(4, "Teleriscaldamento") > 0);
        auto *t = f.Dettaglio<TGeneratoreTeleFrame>();
        QVERIFY(t);
        t->findChild<QCheckBox *>("cbteleCertificazione")->click();
        DigitaEFinisci(t->findChild<QLineEdit *>("edteleProtocollo"), "PR-2026/15");
        f.doc->GeneratoriTermici.Post();
        QVERIFY(f.Campo("teleCertificazione").AsBoolean());
        QCOMPARE(f.Campo("teleProtocollo").AsString(), std::string("PR-2026/15"));

        // Outside a document the group is not there to see.
        TGeneratoreStandardFrame archivio;
        QVERIFY(archivio.grpEdificio && archivio.grpEdificio->isHidden());
    }

    void cogeneratorStirlingAndResidentialProfile()
    {
        // Chooses a Stirling engine, which decides the method, then loads the ready-made
        // residential profile and reads it back.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(3, "Cogeneratore") > 0);
        auto *p = f.Dettaglio<TGeneratoreCogenFrame>();
        QVERIFY(p);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        g.Edit();
        // Starts from the other method, so the value 1 found after the engine is chosen must come
        // from that choice.
        g.FieldByName("cgMetodo").SetValue(0);
        p->cbTipoMotore->setCurrentIndex(p->cbTipoMotore->findData(2));
        emit p->cbTipoMotore->activated(p->cbTipoMotore->currentIndex());
        QCOMPARE(f.Campo("cgMetodo").AsInteger(), 1);
        p->findChild<QPushButton *>("btnCaricaResidenziale")->click();
        g.Post();
        const auto profilo =
            editor::generatori::LeggiProfilo(editor::generatori::DocumentoDaCampo(g, "cgpwh")->EnsureRoot());
        double somma = 0;
        // The hourly shares are percentages of the day and must add up to 100. QCOMPARE allows a
        // tiny difference between doubles, so rounding in the sum does no harm. Row 6 of the grid
        // is the seventh hour.
        for (const auto &c : profilo) somma += c.value_or(0);
        QCOMPARE(somma, 100.0);
        QCOMPARE(p->ViewProfilo->item(6, 0)->text().replace(',', '.'), QString("13.9"));
    }

    void cogeneratorCurveCommandsAndTheFullLoadRow()
    {
        // Follows the curve tab through the settings that show it, then tests the limits on its
        // rows, the full-load row that follows the powers, and a stored profile shorter than a
        // day.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(3, "Cogeneratore") > 0);
        auto *p = f.Dettaglio<TGeneratoreCogenFrame>();
        QVERIFY(p);
        db::TDataSet &g = f.doc->GeneratoriTermici;

        // The curve tab and its type only for the typical-day method with a variable-load curve.
        g.Edit();
        g.FieldByName("cgTipo").SetValue(0);
        g.FieldByName("cgMetodo").SetValue(0);
        // The tab appears in two steps. Method 1 brings only the choice of the curve type, and the
        // tab itself comes when that type is set to 1.
        QVERIFY(!p->tcTabelle->isTabVisible(0));
        QVERIFY(p->cbTipoCurva->isHidden());
        g.FieldByName("cgMetodo").SetValue(1);
        QVERIFY(!p->cbTipoCurva->isHidden());
        QVERIFY(!p->tcTabelle->isTabVisible(0));
        g.FieldByName("cgMetodoCurvaPrestazionale").SetValue(1);
        QVERIFY(p->tcTabelle->isTabVisible(0));
        QCOMPARE(p->cbMetodoCogen->count(), 2);

        // Rows: ten at most, no load factor twice, the full-load row stays.
        std::deque<double> valori {100, 50, 50, 30, 40, 60, 70, 80, 90, 20, 10, 5};
        p->AskNumber = [&](const QString &, const QString &, double &v) {
            if (valori.empty()) return false;
            v = valori.front();
            valori.pop_front();
            return true;
        };
        auto *nuova = p->findChild<QPushButton *>("btnNuovaTc");
        nuova->click();
        nuova->click();
        nuova->click();
        QVERIFY2(f.messaggi.value(0).startsWith("Fattore di carico già presente"), qPrintable(f.messaggi.join("|")));
        QCOMPARE(p->ViewCarico->rowCount(), 2);
        for (int i = 0; i < 8; ++i) nuova->click();
        QCOMPARE(p->ViewCarico->rowCount(), 10);
        nuova->click();
        QCOMPARE(p->ViewCarico->rowCount(), 10);
        QVERIFY2(f.messaggi.value(1).startsWith("Non è possibile inserire ulteriori righe"), qPrintable(f.messaggi.join("|")));
        QCOMPARE(valori.size(), size_t(1));  // the eleventh row was refused before asking
        // Row 0 is the full-load row, with factor 100, and must survive. The last row, index 9,
        // can go once the confirmation is answered with Yes.
        p->ViewCarico->setCurrentCell(0, 0);
        p->findChild<QPushButton *>("btnEliminaTc")->click();
        QVERIFY2(f.messaggi.value(2).startsWith("Non è possibile eliminare la riga relativa al pieno carico"), qPrintable(f.messaggi.join("|")));
        QCOMPARE(p->ViewCarico->rowCount(), 10);
        p->ViewCarico->setCurrentCell(9, 0);
        f.risposta = QMessageBox::Yes;
        p->findChild<QPushButton *>("btnEliminaTc")->click();
        QCOMPARE(p->ViewCarico->rowCount(), 9);

        // The full-load row follows the powers; Pp only with an efficiency.
        g.FieldByName("ReCog").SetValue(0);
        g.FieldByName("PotenzaElettrica").SetValue(20.004);
        // The power is rounded on its way into the curve, so 20.004 becomes 20.0. With an
        // efficiency of 0 there is nothing to divide by, and Pp stays empty.
        QCOMPARE(p->Curva().Righe[0].Pel.value_or(-1), 20.0);
        QVERIFY(!p->Curva().Righe[0].Pp);
        g.FieldByName("ReCog").SetValue(25);
        // The primary power follows from the efficiency: 20 divided by 0.25 gives 80.
        QCOMPARE(p->Curva().Righe[0].Pp.value_or(-1), 80.0);
        g.FieldByName("RTU100").SetValue(50);
        g.FieldByName("Potenza").SetValue(30);
        QCOMPARE(p->Curva().Righe[0].Pter.value_or(-1), 30.0);
        // Once the thermal power is known it decides instead: 30 divided by 0.50 gives 60,
        // although the electrical figures would still give 80.
        QCOMPARE(p->Curva().Righe[0].Pp.value_or(-1), 60.0);
        // Only the full-load row follows the powers; the next one stays empty for the user to fill
        // in.
        QVERIFY(!p->Curva().Righe[1].Pel);
        g.Post();
        const auto curva = editor::generatori::TCurvaCogeneratore::Leggi(
            editor::generatori::DocumentoDaCampo(g, "cgCurvaPrestazionale")->EnsureRoot());
        QCOMPARE(curva.Righe.size(), size_t(9));
        QCOMPARE(curva.Righe[0].FCel.value_or(-1), 100.0);
        QCOMPARE(curva.Righe[0].Pp.value_or(-1), 60.0);

        // A Stirling engine is offered the typical-day profile alone.
        g.Edit();
        p->cbTipoMotore->setCurrentIndex(p->cbTipoMotore->findData(2));
        emit p->cbTipoMotore->activated(p->cbTipoMotore->currentIndex());
        QCOMPARE(p->cbMetodoCogen->count(), 1);
        QCOMPARE(p->cbMetodoCogen->currentText(), QString("Profilo del giorno tipo mensile"));

        g.Post();

        // Twenty stored hours fill hours 1 to 20; the others read "-".
        std::string profilo = "<Document>";
        // Adds twenty hours of 5 to a document whose closing tag comes only with the update below.
        // The ID is read before the requery, which may leave the dataset on another row.
        for (int h = 1; h <= 20; ++h) profilo += "<item>5</item>";
        const int id = g.FieldByName("ID").AsInteger();
        db::ExecSQLParams(f.doc->Connection, "UPDATE GeneratoriTermici SET cgpwh = ? WHERE ID = ?",
                          Variant::Array({profilo + "</Document>", id}));
        db::RequeryDataSet(g);
        QVERIFY(g.Locate("ID", id));
        test::TestProgram::Settle();
        QCOMPARE(p->ViewProfilo->item(19, 0)->text().replace(',', '.'), QString("5.0"));
        // Rows 20 to 23 are the hours missing from the stored text. They read as a dash, so a
        // missing hour can be told from a stored zero.
        for (int h = 20; h < 24; ++h) QCOMPARE(p->ViewProfilo->item(h, 0)->text(), QString("-"));
    }

    void heatPumpCoolingCorrectionsFollowThePumpKind()
    {
        // Turns cooling on, goes through the pump kinds to see which set of corrections each one
        // shows, then stores choices made in two of the sets.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(2, "Pompa di calore") > 0);
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Opens an edit only when the row is at rest, writes one field and lets the page react. It
        // does not post, so several calls can add to the same edit.
        auto imposta = [&](const char *campo, const Variant &v) {
            if (g.State() == db::dsBrowse) g.Edit();
            g.FieldByName(campo).SetValue(v);
            test::TestProgram::Settle();
        };
        // Without cooling there are no cooling corrections.
        QVERIFY(p->grpFattoriEER->isHidden());
        imposta("TipoSistema", 7);
        QVERIFY(!p->grpFattoriEER->isHidden());
        struct Caso {
            int pompa;
            QWidget *pannello;
        };
        // Six pump kinds share four panels: 2 and 4 use the air side fed by water, 3 and 5 the one
        // with water on both sides. For each kind one panel must be shown and the other three
        // hidden.
        const Caso casi[] = {{0, p->pnlEERAriaAria},   {1, p->pnlEERAriaAcqua},  {2, p->pnlEERAcquaAria},
                             {3, p->pnlEERAcquaAcqua}, {4, p->pnlEERAcquaAria}, {5, p->pnlEERAcquaAcqua}};
        for (const Caso &c : casi) {
            imposta("TipoPompa", c.pompa);
            for (QWidget *w : {p->pnlEERAriaAria, p->pnlEERAriaAcqua, p->pnlEERAcquaAria, p->pnlEERAcquaAcqua})
                QVERIFY2(w->isHidden() == (w != c.pannello), qPrintable(QString("pompa %1").arg(c.pompa)));
        }
        // Water on both sides: ticking the fixed flow shows its choices, which are stored with the box.
        auto *portata = p->findChild<QCheckBox *>("cbpdcPortataFissaWW");
        QVERIFY(portata);
        auto *sotto = p->findChild<QWidget *>("pnlpdcPortataFissaWW");
        QVERIFY(sotto && sotto->isHidden());
        portata->click();
        QVERIFY(!sotto->isHidden());
        auto *delta = p->findChild<QComboBox *>("cbpdcDeltaAcquaWW");
        QVERIFY(delta);
        QCOMPARE(delta->count(), 8);
        // The value stored is a code and not the temperature: code 4 stands for the entry that
        // reads 6°C.
        delta->setCurrentIndex(delta->findData(4));
        emit delta->activated(delta->currentIndex());
        QCOMPARE(delta->currentText(), QString("6°C"));
        g.Post();
        QVERIFY(f.Campo("pdcPortataFissa").AsBoolean());
        QCOMPARE(f.Campo("pdcDeltaAcqua").AsInteger(), 4);
        // The air-to-air set shows the same stored fields in its own boxes.
        imposta("TipoPompa", 0);
        g.Post();
        auto *split = p->findChild<QCheckBox *>("cbpdcSplitAA");
        QVERIFY(split && !split->isChecked());
        split->click();
        auto *lunghezza = p->findChild<QComboBox *>("cbpdcLunghezzaTubazioneAA");
        QVERIFY(lunghezza && !lunghezza->parentWidget()->isHidden());
        // Picked by its text, as the user would; what reaches the row is the code of that length,
        // 2.
        lunghezza->setCurrentIndex(lunghezza->findText("7,5 m"));
        emit lunghezza->activated(lunghezza->currentIndex());
        g.Post();
        QVERIFY(f.Campo("pdcSplit").AsBoolean());
        QCOMPARE(f.Campo("pdcLunghezzaTubazione").AsInteger(), 2);
        // Unticked, the choices go out of sight (the stored code stays for the box).
        split->click();
        QVERIFY(lunghezza->parentWidget()->isHidden());
        // Drops the edit opened by the last click, so the row stays as it was posted.
        g.Cancel();
    }

    void heatPumpAirZoneAndRecoveredEnergy()
    {
        // Adds one unheated and one heated zone, then checks which of them the page offers for
        // each air source and service, and what it stores.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        // An unheated and a heated zone beside the document's own.
        TDBVirtualNode *edificio = f.NodeOfKind(document::tree::kEdificio);
        QVERIFY(edificio);
        const int fredda = f.doc->AddTreeNode("Autorimessa", edificio->Key, document::tree::kZonaNonCalcolata, 90);
        const int calda = f.doc->AddTreeNode("Alloggio", edificio->Key, document::tree::kZonaNonCalcolata, 91);
        // The zone's row uses the ID of its tree node. The two rows differ in Riscaldata, which is
        // what the page sorts them by.
        db::ExecSQLParams(f.doc->Connection, "INSERT INTO Zone (ID, Riscaldata) VALUES (?, 0)", fredda);
        db::ExecSQLParams(f.doc->Connection, "INSERT INTO Zone (ID, Riscaldata) VALUES (?, 1)", calda);
        QVERIFY(f.Generatore(2, "Pompa di calore") > 0);
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p && p->cbZona && p->cbServiziRecuperi);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Collects the texts of the list as it stands at the moment of the call, since the page
        // fills it again when the source or the service changes.
        auto voci = [&] {
            QStringList r;
            for (int i = 0; i < p->cbZona->count(); ++i) r << p->cbZona->itemText(i);
            return r;
        };
        auto sorgente = [&](int s) {
            auto *c = p->findChild<QComboBox *>("cbpdcTipoSorgenteFredda");
            c->setCurrentIndex(c->findData(s));
            emit c->activated(c->currentIndex());
            test::TestProgram::Settle();
        };
        // Outdoor air: no zone to name.
        QVERIFY(p->pnlZona->isHidden());
        // Indoor air at variable temperature: an unheated zone, or the plant room.
        sorgente(2);
        QVERIFY(!p->pnlZona->isHidden());
        // Showing the list chooses nothing: the field stays null until the user picks a zone.
        QVERIFY(f.Campo("pdcZonaPrelievoAria").IsNull());
        QVERIFY2(voci().contains("<Centrale termica>") && voci().contains("Autorimessa") && !voci().contains("Alloggio"),
                 qPrintable(voci().join("|")));
        QVERIFY(!p->btnAddZona->isHidden());
        p->cbZona->setCurrentIndex(p->cbZona->findText("Autorimessa"));
        emit p->cbZona->activated(p->cbZona->currentIndex());
        g.Post();
        // The field holds the ID of the chosen zone, while the plant room, which is not a zone, is
        // stored as 0 further down.
        QCOMPARE(f.Campo("pdcZonaPrelievoAria").AsInteger(), fredda);
        // At constant temperature for a generator that heats: the plant room only.
        sorgente(1);
        QCOMPARE(voci(), QStringList {"<Centrale termica>"});
        // The zone stored just before is no longer allowed with this source, so the page replaces
        // it with the only entry left. With nothing else to choose, the button that adds a zone is
        // hidden too.
        QCOMPARE(f.Campo("pdcZonaPrelievoAria").AsInteger(), 0);
        QVERIFY(p->btnAddZona->isHidden());
        g.Post();
        // Hot water only: a heated zone.
        g.Edit();
        // Only the service changes here; the source stays at constant temperature. The offer turns
        // round: the heated zone appears and the unheated one does not.
        g.FieldByName("TipoSistema").SetValue(2);
        test::TestProgram::Settle();
        QVERIFY2(voci().contains("Alloggio") && !voci().contains("Autorimessa"), qPrintable(voci().join("|")));
        QVERIFY(!p->btnAddZona->isHidden());
        // The recovered energy goes to the services of heating and hot water.
        QCOMPARE(p->cbServiziRecuperi->count(), 3);
        p->cbServiziRecuperi->setCurrentIndex(p->cbServiziRecuperi->findData(2));
        emit p->cbServiziRecuperi->activated(p->cbServiziRecuperi->currentIndex());
        g.Post();
        QCOMPARE(f.Campo("pdcServiziRecuperi").AsInteger(), 2);
    }

    void heatPumpScreenTips()
    {
        // Collects the titles of the help tips on two pages and checks that the expected ones are
        // there, then follows one tip that comes and goes with its field.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(2, "Pompa di calore") > 0);
        auto *p = f.Dettaglio<TGeneratorePDCFrame>();
        QVERIFY(p);
        QStringList titoli;
        for (auto *h : p->findChildren<archives::ui::TScreenTipHolder *>()) {
            titoli << h->Title();
            // Each tip sits beside its field and shows as the field's tooltip too.
            QVERIFY(h->Control());
            QVERIFY(!h->Control()->toolTip().isEmpty());
        }
        // The titles are written in the source as UTF-8 with accented letters, so they are
        // converted explicitly before being looked for.
        for (const char *t : {"Modalità pompa di calore", "Temperatura bivalente", "Temperatura limite di funzionamento (TOL)",
                              "Parametri pompa di calore", "Carico minimo di modulazione", "Dati PLR",
                              "Fattore correttivo dichiarato"})
            QVERIFY2(titoli.contains(QString::fromUtf8(t)), t);

        QVERIFY(f.Generatore(3, "Cogeneratore") > 0);
        auto *c = f.Dettaglio<TGeneratoreCogenFrame>();
        QVERIFY(c);
        titoli.clear();
        for (auto *h : c->findChildren<archives::ui::TScreenTipHolder *>()) titoli << h->Title();
        for (const char *t : {"Curva di carico", "Fattore di carico minimo", "Temperatura di mandata e ritorno",
                              "Metodo di calcolo", "Tipo di curva prestazionale"})
            QVERIFY2(titoli.contains(QString::fromUtf8(t)), t);
        // The curve type's tip goes with the curve type.
        db::TDataSet &g = f.doc->GeneratoriTermici;
        g.Edit();
        g.FieldByName("cgMetodo").SetValue(0);
        test::TestProgram::Settle();
        // With method 0 the curve type is not offered, so a tip left behind would explain a field
        // that nobody can see.
        QVERIFY(c->tipTipoCurva->isHidden());
        g.FieldByName("cgMetodo").SetValue(1);
        test::TestProgram::Settle();
        QVERIFY(!c->tipTipoCurva->isHidden());
        g.Cancel();
        // Before a calculation the storage check says so.
        QVERIFY(c->btnCongruita && !c->btnCongruita->isHidden());
        // Earlier steps may have left messages, so the list is emptied for the check to read the
        // answer to this click.
        f.messaggi.clear();
        c->btnCongruita->click();
        QVERIFY2(f.messaggi.value(0).startsWith("Il calcolo non è stato ancora effettuato"), qPrintable(f.messaggi.join("|")));
    }

    void combustionEmissionAndHotWaterOptions()
    {
        // Checks the emission system, which depends on the general data, and then the hot-water
        // options, which depend on the services of the generator.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        db::TDataSet &dg = f.doc->DatiGenerali;
        dg.Edit();
        // Set before the generator is created, as its page is built up from the general data. The
        // last part of the test sets it to 0 and creates a second boiler to see the tab disappear.
        dg.FieldByName("TipoVerifica").SetValue(1);
        dg.Post();
        QVERIFY(f.Generatore(1, "Caldaia") > 0);
        auto *c = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(c);
        // The checks of the 2015 rules ask for the emission system, in words.
        QVERIFY(c->pcMain->isTabVisible(c->pcMain->indexOf(c->tabEmissione)));
        c->dbmSistemaEmissione->setFocus();
        QTest::keyClicks(c->dbmSistemaEmissione, "Radiatori su parete esterna");
        // Moving the focus away ends the typing in the text box; the text must then be pending in
        // the row, which the state check confirms.
        c->edModello->setFocus();
        test::TestProgram::Settle();
        db::TDataSet &g = f.doc->GeneratoriTermici;
        QCOMPARE(g.State(), db::dsEdit);
        g.Post();
        QCOMPARE(f.Campo("SistemaEmissione").AsString(), std::string("Radiatori su parete esterna"));

        // Heating and hot water: instantaneous hot water with priority, and the no-load losses.
        QVERIFY(!c->cbCalcoloAcsSeparato->isHidden());
        QCOMPARE(c->cbCalcoloAcsSeparato->text(), QString("Funzionamento ACS istantaneo con priorità sul riscaldamento"));
        QVERIFY(!c->cbPerditeCaricoNullo->isHidden());
        QCOMPARE(c->btnHelpPerditeCaricoNullo->Title(), QString("Perdite a carico nullo"));
        struct Caso {
            int servizi;
            bool istantaneo, acs, perdite;
        };
        // With heating only, the losses are shown without the hot-water option. With hot water
        // only, the losses appear only when the instantaneous box is ticked. With both services
        // the two are shown even though the box is not ticked.
        const Caso casi[] = {{1, false, false, true}, {2, false, true, false}, {2, true, true, true}, {3, false, true, true}};
        for (const Caso &k : casi) {
            g.Edit();
            g.FieldByName("TipoSistema").SetValue(k.servizi);
            g.FieldByName("CalcoloAcsSeparato").SetValue(k.istantaneo);
            test::TestProgram::Settle();
            const QString caso = QString("servizi %1, istantaneo %2").arg(k.servizi).arg(k.istantaneo);
            QVERIFY2(c->cbCalcoloAcsSeparato->isHidden() == !k.acs, qPrintable(caso));
            QVERIFY2(c->cbPerditeCaricoNullo->isHidden() == !k.perdite, qPrintable(caso));
            // Undoes the case, so each one starts from the row as it was posted and not from the
            // choices of the case before.
            g.Cancel();
        }
        // Without those checks the tab is not offered.
        dg.Edit();
        dg.FieldByName("TipoVerifica").SetValue(0);
        dg.Post();
        QVERIFY(f.Generatore(1, "Caldaia 2") > 0);
        // The page is fetched again, because a new generator has the focus and the earlier pointer
        // was taken for the first one.
        c = f.Dettaglio<TGeneratoreStandardFrame>();
        QVERIFY(c && !c->pcMain->isTabVisible(c->pcMain->indexOf(c->tabEmissione)));
    }

    void solarCollectorAlbedoAndInstallation()
    {
        // Edits the monthly albedo in one go and month by month, with a cancel in between, then
        // stores the kind of support and installation.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        db::TDataSet &dg = f.doc->DatiGenerali;
        dg.Edit();
        dg.FieldByName("TipoVerifica").SetValue(1);
        dg.Post();
        QVERIFY(f.Generatore(7, "Collettori") > 0);
        auto *st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st && st->GridAlbedo);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // A new collector's albedo: 0.2 every month.
        QCOMPARE(st->GridAlbedo->item(0, 0)->data(Qt::EditRole).toDouble(), 0.2);
        QCOMPARE(st->GridAlbedo->item(0, 11)->data(Qt::EditRole).toDouble(), 0.2);
        QCOMPARE(st->ceAlbedoMedio->text(), QString("0,20"));
        // One value for every month; cancelled, the stored months come back.
        st->AskAlbedo = [](std::array<double, 12> &v) {
            v.fill(0.35);
            return true;
        };
        st->btnImpostaAlbedo->click();
        QCOMPARE(g.State(), db::dsEdit);
        QCOMPARE(st->ceAlbedoMedio->text(), QString("0,35"));
        g.Cancel();
        test::TestProgram::Settle();
        // The grid must be filled again from the row after the cancel, or it would go on showing
        // 0.35 while the row holds something else.
        QCOMPARE(st->GridAlbedo->item(0, 5)->data(Qt::EditRole).toDouble(), 0.2);
        // One month typed, then the post writes the twelve.
        st->GridAlbedo->item(0, 6)->setData(Qt::EditRole, 0.5);
        QCOMPARE(g.State(), db::dsEdit);
        // Eleven months at 0.2 and one at 0.5 make 2.7, and a twelfth of it is 0.225, right on the
        // edge between two roundings. The expected text is therefore computed with the same
        // rounding instead of being written out.
        QCOMPARE(st->ceAlbedoMedio->text(), QString::number((11 * 0.2 + 0.5) / 12, 'f', 2).replace('.', ','));
        g.Post();
        // Twelve values of four characters each, with no separator and with a dot whatever the
        // screen shows. July is the seventh group, so its 0.50 starts at offset 24.
        QCOMPARE(f.Campo("Albedo").AsString(), std::string("0.200.200.200.200.200.200.500.200.200.200.200.20"));

        // The installation kinds, "Altro" standing for none.
        QVERIFY(st->pcMain->isTabVisible(st->pcMain->indexOf(st->tabIntegrazione)));
        QCOMPARE(st->cbTipoInstallazione->currentText(), QString("Altro"));
        st->cbTipoSupporto->setCurrentIndex(st->cbTipoSupporto->findText("Su pensilina"));
        emit st->cbTipoSupporto->activated(st->cbTipoSupporto->currentIndex());
        st->cbTipoInstallazione->setCurrentIndex(st->cbTipoInstallazione->findText("Non integrati"));
        emit st->cbTipoInstallazione->activated(st->cbTipoInstallazione->currentIndex());
        g.Post();
        QCOMPARE(f.Campo("TipoSupporto").AsInteger(), 1);
        QCOMPARE(f.Campo("TipoInstallazione").AsInteger(), 2);
        // The first entry stands for no choice, and it must empty the field instead of storing a
        // code of its own.
        st->cbTipoSupporto->setCurrentIndex(0);
        emit st->cbTipoSupporto->activated(0);
        g.Post();
        QVERIFY(f.Campo("TipoSupporto").IsNull());
    }

    void solarCollectorMethodServicesAndMonthlyEnergies()
    {
        // Changes the services and the method of one collector, types its monthly energies, then
        // adds a second collector to see that nothing is carried over from the first.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(7, "Collettori") > 0);
        auto *st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Chooses by stored value and not by position, then emits activated, which setting the
        // index does not do. The entry must exist, because findData gives -1 otherwise.
        auto scegli = [](QComboBox *c, int valore) {
            const int i = c->findData(valore);
            QVERIFY(i >= 0);
            c->setCurrentIndex(i);
            emit c->activated(i);
            test::TestProgram::Settle();
        };
        // An entry not allowed at the moment stays in the list with its row hidden, so it is still
        // found by value. The view must be a QListView for this question to be asked.
        auto nascosta = [](QComboBox *c, int valore) {
            return qobject_cast<QListView *>(c->view())->isRowHidden(c->findData(valore));
        };
        // A new collector is calculated: the calculated page is shown.
        QCOMPARE(st->Panel1->currentWidget(), st->tabSintetico);
        // Heating and hot water: both monthly tabs with their headers, storage only.
        QVERIFY(st->pcCalcolo->isTabVisible(st->pcCalcolo->indexOf(st->tabRiscaldamento)));
        QVERIFY(st->pcCalcolo->isTabVisible(st->pcCalcolo->indexOf(st->tabAcqua)));
        QVERIFY(!st->pcCalcolo->tabBar()->isHidden());
        QVERIFY(!st->cbTipologiaSolare->isEnabled());
        QVERIFY(nascosta(st->cbTipologiaSolare, 1));

        // Heating only: a direct system can be chosen, the heating grids alone, no headers.
        scegli(st->cbTipoSistema, 1);
        QCOMPARE(f.Campo("TipoSistema").AsInteger(), 1);
        QVERIFY(st->cbTipologiaSolare->isEnabled());
        QVERIFY(!nascosta(st->cbTipologiaSolare, 1));
        QVERIFY(st->pcCalcolo->tabBar()->isHidden());
        QVERIFY(!st->pcCalcolo->isTabVisible(st->pcCalcolo->indexOf(st->tabAcqua)));
        QCOMPARE(st->pcCalcolo->currentWidget(), st->tabRiscaldamento);
        scegli(st->cbTipologiaSolare, 1);
        scegli(st->cbTipoTubazioni, 1);
        g.Post();
        QCOMPARE(f.Campo("TipologiaSolare").AsInteger(), 1);
        QCOMPARE(f.Campo("TipoTubazioni").AsInteger(), 1);
        // Hot water only: back to a storage system, the hot-water grids alone.
        scegli(st->cbTipoSistema, 2);
        // A direct system goes with heating only. Changing the service to hot water must therefore
        // take the stored 1 back to 0 by itself, and the control is locked again.
        QCOMPARE(f.Campo("TipologiaSolare").AsInteger(), 0);
        QVERIFY(!st->cbTipologiaSolare->isEnabled());
        QVERIFY(!st->pcCalcolo->isTabVisible(st->pcCalcolo->indexOf(st->tabRiscaldamento)));
        QCOMPARE(st->pcCalcolo->currentWidget(), st->tabAcqua);
        QVERIFY(st->pcCalcolo->tabBar()->isHidden());

        // The energies typed by hand: an empty field shows twelve zeros.
        scegli(st->cbMetodoCalcolo, 1);
        QCOMPARE(st->Panel1->currentWidget(), st->tabAnalitico);
        g.Post();
        QCOMPARE(f.Campo("MetodoCalcoloST").AsInteger(), 1);
        for (QTableWidget *grid : {st->ViewESTH, st->ViewQAuxH, st->ViewESTW, st->ViewQAuxW})
            for (int c = 0; c < 12; ++c) QCOMPARE(grid->item(0, c)->data(Qt::EditRole).toDouble(), 0.0);
        st->ViewESTW->item(0, 0)->setData(Qt::EditRole, 123.0);
        QCOMPARE(g.State(), db::dsEdit);
        // The largest whole number that fits the five characters kept for each month, so it fills
        // its place completely and would show an overflow into the neighbouring month.
        st->ViewESTW->item(0, 11)->setData(Qt::EditRole, 99999.0);
        st->ViewQAuxW->item(0, 6)->setData(Qt::EditRole, 45.0);
        g.Post();
        const std::string est = f.Campo("EstW").AsString();
        // Twelve months of five characters make 60. Numbers are aligned to the right, so 123 is
        // stored after two spaces, and December starts at offset 55.
        QCOMPARE(est.size(), size_t(60));
        QCOMPARE(est.substr(0, 10), std::string("  123    0"));
        QCOMPARE(est.substr(55), std::string("99999"));
        // Read back as the calculation reads it.
        const std::vector<double> aux = engine::StrToFloatArray(f.Campo("QauxW").AsString(), 5, 11, 0);
        QCOMPARE(aux[6], 45.0);
        QCOMPARE(aux[5], 0.0);
        // The grids left alone keep their empty fields.
        QVERIFY(f.Campo("EstH").IsNullOrEmpty());
        // A month typed and cancelled: the stored months come back.
        st->ViewESTW->item(0, 0)->setData(Qt::EditRole, 500.0);
        g.Cancel();
        test::TestProgram::Settle();
        QCOMPARE(st->ViewESTW->item(0, 0)->data(Qt::EditRole).toDouble(), 123.0);
        // A second collector starts from its own months, not from the first one's.
        st->AskAlbedo = [](std::array<double, 12> &v) {
            // Gives the first collector an albedo different from the default, so that a value
            // carried over to the second one could be recognised.
            v.fill(0.35);
            return true;
        };
        st->btnImpostaAlbedo->click();
        g.Post();
        const std::string albedo = f.Campo("Albedo").AsString();
        QVERIFY(f.Generatore(7, "Collettori 2") > 0);
        // Fetched again for the second collector. Its energies must be empty and its page back on
        // the calculated method, although the first was left on the typed one.
        st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st);
        QVERIFY(f.Campo("EstW").IsNullOrEmpty());
        QVERIFY(f.Campo("Albedo").IsNullOrEmpty() || f.Campo("Albedo").AsString() != albedo);
        QCOMPARE(st->ViewESTW->item(0, 0)->data(Qt::EditRole).toDouble(), 0.0);
        QCOMPARE(st->Panel1->currentWidget(), st->tabSintetico);
    }

    void solarCollectorTypeTiltAndOrientation()
    {
        // Covers the coefficients of own and listed collectors, the orientation picked from a
        // list, and the limits on tilt and orientation.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(7, "Collettori") > 0);
        auto *st = f.Dettaglio<TGeneratoreSTFrame>();
        QVERIFY(st);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        auto collettore = [&](int tipo) {
            const int i = st->cbTipoCollettore->findData(tipo);
            st->cbTipoCollettore->setCurrentIndex(i);
            emit st->cbTipoCollettore->activated(i);
            test::TestProgram::Settle();
        };
        // One's own collector keeps what is typed; a listed one takes its coefficients.
        collettore(4);
        // The four coefficient editors are open for typing only with type 4; a listed type fills
        // them and makes them read-only, as checked again further down.
        for (QLineEdit *e : st->coefficienti) QVERIFY(!e->isReadOnly());
        // The decimal comma is a decimal; a word is refused in Italian, and so is the post.
        DigitaEFinisci(st->coefficienti[0], "0,5");
        g.Post();
        QCOMPARE(f.Campo("eta0").AsFloat(), 0.5);
        DigitaEFinisci(st->coefficienti[1], "tre");
        QVERIFY2(f.messaggi.value(0).startsWith("\"tre\" non è un numero valido"), qPrintable(f.messaggi.join("|")));
        // The wrong text is still in the editor after its message, so the post throws too and
        // nothing is stored. The cancel that follows clears it away.
        QVERIFY_THROWS_EXCEPTION(EWarning, g.Post());
        g.Cancel();
        test::TestProgram::Settle();
        f.messaggi.clear();
        collettore(1);
        // Type 1 brings its own four values. They replace what was typed before, including the 0.5
        // stored in eta0.
        const struct {
            const char *campo;
            double valore;
        } attesi[] = {{"eta0", 0.78}, {"a1", 3.5}, {"a2", 0.015}, {"IAM", 0.94}};
        for (const auto &a : attesi) QCOMPARE(f.Campo(a.campo).AsFloat(), a.valore);
        for (QLineEdit *e : st->coefficienti) QVERIFY(e->isReadOnly());
        g.Post();

        // The orientation picked from the list.
        QVERIFY(st->btnOrientamento->isEnabled());
        st->AskOrientamento = [](double &v) {
            v = -45;
            return true;
        };
        st->btnOrientamento->click();
        // A choice from the list leaves the row in edit until it is posted; closing the list
        // without a choice must not even open an edit.
        QCOMPARE(g.State(), db::dsEdit);
        QCOMPARE(f.Campo("solOrientamento").AsFloat(), -45.0);
        g.Post();
        // Closing the list changes nothing.
        st->AskOrientamento = [](double &) { return false; };
        st->btnOrientamento->click();
        QCOMPARE(g.State(), db::dsBrowse);

        // A tilt or an orientation out of range is refused, not brought back into it.
        const struct {
            QLineEdit *editor;
            const char *testo;
            const char *messaggio;
        } casi[] = {{st->ceInclinazione, "95", "L'inclinazione deve essere compresa tra 0 e 90°"},
                    {st->ceInclinazione, "-1", "L'inclinazione deve essere compresa tra 0 e 90°"},
                    {st->ceOrientamento, "181", "L'orientamento deve essere compreso tra -180 e 180°"}};
        for (const auto &c : casi) {
            // The value out of range stays in the editor as typed. It is the post that throws,
            // leaving the row in edit so the user can correct it; the cancel prepares the next
            // case.
            DigitaEFinisci(c.editor, c.testo);
            QVERIFY_THROWS_EXCEPTION(EWarning, g.Post());
            QCOMPARE(g.State(), db::dsEdit);
            g.Cancel();
        }
        DigitaEFinisci(st->ceInclinazione, "30");
        g.Post();
        QCOMPARE(f.Campo("solInclinazione").AsFloat(), 30.0);
        // The orientation is still the one posted before, so neither the refused 181 nor the new
        // tilt has changed it.
        QCOMPARE(f.Campo("solOrientamento").AsFloat(), -45.0);
    }

    void theAlbedoDialogRoundsAndRefuses()
    {
        // Needs the running program but no document: the dialog is used on its own and reports bad
        // values with an exception.
        ProgramGeneratori program;
        TfrmAlbedo dialogo;
        dialogo.Prepara();
        QCOMPARE(dialogo.windowTitle(), QString("Albedo"));
        dialogo.ceAlbedo->SetEditValue(Variant(0.456));
        const std::array<double, 12> v = dialogo.GetAlbedo();
        // One typed value serves the twelve months and is rounded to two decimals, so 0.456 comes
        // back as 0.46 in each.
        for (double a : v) QCOMPARE(a, 0.46);
        // A value beyond 1 is refused as typed, not brought down to 1.
        dialogo.ceAlbedo->setFocus();
        dialogo.ceAlbedo->selectAll();
        // Typed through the keyboard, because SetEditValue would not go through the text. The
        // refusal leaves the dialog usable: the next text, 0,3, is accepted.
        QTest::keyClicks(dialogo.ceAlbedo, "1,5");
        QVERIFY_THROWS_EXCEPTION(EWarning, dialogo.GetAlbedo());
        dialogo.ceAlbedo->selectAll();
        QTest::keyClicks(dialogo.ceAlbedo, "0,3");
        QCOMPARE(dialogo.GetAlbedo()[11], 0.3);
        // Nothing typed is no value for the months.
        dialogo.ceAlbedo->SetEditValue(Variant::Null());
        QVERIFY_THROWS_EXCEPTION(EWarning, dialogo.GetAlbedo());
    }

    void theWaterHeaterPageAsAUserMeetsIt()
    {
        // Takes one water heater through its types and follows what each of them does to the
        // version, the fuel and the efficiency.
        ProgramGeneratori program;
        FinestraGeneratore f;
        QVERIFY(f.form);
        QVERIFY(f.Generatore(5, "Scaldacqua") > 0);
        auto *p = f.Dettaglio<TGeneratoreACSFrame>();
        QVERIFY(p);
        db::TDataSet &g = f.doc->GeneratoriTermici;
        // Chooses a type by its stored value. Null stands for the user's own kind, which is the
        // first entry of the list and has no code to search for.
        auto tipo = [&](const Variant &t) {
            const int i = t.IsNull() ? 0 : p->cbTipo->findData(t.AsInteger());
            p->cbTipo->setCurrentIndex(i);
            emit p->cbTipo->activated(i);
            test::TestProgram::Settle();
        };
        // A new heater is of the user's own kind: no version to choose, the efficiency to type.
        QVERIFY(p->cbVersione->isHidden());
        QVERIFY(!p->ceRProdW->isReadOnly());
        QVERIFY(!p->cbTipoSistema->isEnabled());
        // A storage gas heater at version 5 takes the first version of its type.
        g.Edit();
        g.FieldByName("VersioneApparecchio").SetValue(5);
        tipo(2);
        // Version 5 does not belong to type 2, so the page falls back to the first one that does.
        // Later, version 1 does not belong to type 4 and becomes 4.
        QCOMPARE(f.Campo("VersioneApparecchio").AsInteger(), 1);
        // Its list offers the versions of the type only.
        auto *vista = qobject_cast<QListView *>(p->cbVersione->view());
        QVERIFY(vista);
        // All versions stay in the list and those of other types are only hidden. For type 2 the
        // versions above 3 must be hidden and the others shown.
        for (int i = 0; i < p->cbVersione->count(); ++i)
            QCOMPARE(vista->isRowHidden(i), p->cbVersione->itemData(i).toInt() > 3);
        // A direct-fired storage heater at version 1 takes version 4.
        tipo(4);
        QCOMPARE(f.Campo("VersioneApparecchio").AsInteger(), 4);
        // The electric boiler burns electricity and has no version.
        tipo(3);
        QCOMPARE(f.Campo("Combustibile").AsInteger(), 0);
        QVERIFY(f.Campo("VersioneApparecchio").IsNull());
        QVERIFY(p->cbVersione->isHidden());
        QCOMPARE(p->edCombustibile->text(), QString("Energia elettrica"));
        // Back to a gas heater: the fuel is the user's to pick.
        tipo(1);
        // The electricity set by the electric boiler would be wrong for a gas heater, so the page
        // empties the field instead of leaving the 0.
        QVERIFY(f.Campo("Combustibile").IsNull());
        QVERIFY(!p->cbVersione->isHidden());
        p->cbVersione->setCurrentIndex(p->cbVersione->findData(2));
        emit p->cbVersione->activated(p->cbVersione->currentIndex());
        test::TestProgram::Settle();
        QCOMPARE(f.Campo("VersioneApparecchio").AsInteger(), 2);
        // The type's own efficiency, shown and not typed.
        QCOMPARE(p->ceRProdW->text(), QString("77,0"));
        QVERIFY(p->ceRProdW->isReadOnly());
        g.Post();
        // A heater of the user's own kind: the efficiency typed is the one stored.
        tipo(Variant::Null());
        QVERIFY(f.Campo("TipoApparecchio").IsNull());
        QCOMPARE(p->cbTipo->currentText(), QString("<Definito dall'utente>"));
        QVERIFY(!p->ceRProdW->isReadOnly());
        g.Post();
        p->ceRProdW->setFocus();
        p->ceRProdW->selectAll();
        // Only keys this time, without finishing the edit: the first ones already put the row in
        // edit, and the text must remain as typed. The post then has to collect the value by
        // itself and store 92.5.
        QTest::keyClicks(p->ceRProdW, "92,5");
        QCOMPARE(g.State(), db::dsEdit);
        QCOMPARE(p->ceRProdW->text(), QString("92,5"));
        g.Post();
        QCOMPARE(f.Campo("RProd").AsFloat(), 92.5);
    }
};

// The .moc file included below is needed because the Q_OBJECT class is defined in this source file
// and not in a header; without it the class would have no meta-object code to link.
KELVO_UI_TEST(GeneratoreFrameTest);

#include "GeneratoreFrameTest.moc"

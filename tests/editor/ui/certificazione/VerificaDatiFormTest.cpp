// The data-check window of a building, offscreen: a new document calculated
// as it is stops on its essential findings in the window, and a double click
// goes to the item, or opens the archive that holds it.

#include "../DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "editor/ui/VaiAlControllo.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/LayoutFixtures.h"
#include "lib/db/GenUtilsData.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/KelvoUtilsUI.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableView>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Follows a finding from the check to the field it names. Some tests let TVerificaDatiForm collect
// the findings of a document, altered through SQL where needed, then double-click a row, press the
// correction button or pass the row's Controllo to VaiAlControllo on the page in front. Another
// builds a bare page of widgets to pin down how addresses are read. The window and archive
// registrations are shared state, set by init and cleared by cleanup around every test. SQL
// changes go past the open datasets, so tests that make them on a loaded record requery it before
// checking.
class VerificaDatiFormTest : public QObject {
    Q_OBJECT

    static int Riga(const framework::TVerificaDatiTable &t, const std::string &testo)
    {
        // Gives the first row whose description matches exactly, accents included, or -1. The -1
        // is also used as an expected value, to show that a finding is gone.
        for (size_t i = 0; i < t.Rows().size(); ++i)
            if (t.Rows()[i].Descrizione == testo) return int(i);
        return -1;
    }

private slots:
    void init() { RegistraVerificaDati(); }
    void cleanup()
    {
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        RegistraApriArchivioVerifica({});
    }

    void aCalculationStopsOnTheFindingsAndGoesToTheChosenItem()
    {
        Programma program;
        Documento f;
        QVERIFY(f.form);
        // Where the user lands after choosing the "Comune" row.
        int shownRows = -1;
        QString place;
        QTimer chooser;
        chooser.setInterval(50);
        // Runs on every tick until a modal TVerificaDatiForm is in front; other modal windows fail
        // the cast and are left alone. The timer stops before the double click, so the choice is
        // made once.
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto *window = qobject_cast<TVerificaDatiForm *>(QApplication::activeModalWidget());
            if (!window) return;
            chooser.stop();
            shownRows = window->gridEssenziali->model()->rowCount();
            const int row = Riga(window->Essenziali, "Comune");
            // A missing row is -1, which as size_t would be a huge index; max turns it into 0.
            // GridDoubleClick still receives the -1.
            place = QString::fromStdString(window->Essenziali.Rows()[size_t(std::max(row, 0))].Localizzazione);
            window->GridDoubleClick(window->gridEssenziali, row);
        });
        chooser.start();
        f.window->btnCalcola->trigger();
        for (int i = 0; i < 100 && shownRows < 0; ++i) QTest::qWait(50);
        framework::ui::test::TestProgram::Settle();
        QVERIFY(shownRows > 0);
        QVERIFY(!f.doc->HasEngine());  // no calculation ran
        QVERIFY(!place.isEmpty());
        QCOMPARE(f.form->FocusedKind(), 102);
    }

    void archiveRowsOpenTheirArchiveAndRowsWithoutItemDoNothing()
    {
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        TVerificaDatiForm window(*f.doc);
        window.Prepare(f.doc, nullptr, nullptr);
        QCOMPARE(window.Outcome, 1);
        editor::TControlliEdificio controlli(window, *f.doc);
        // The values come back through the handler below: ID -5 as its third argument, the final 1
        // as the archive number, "ceLambda" as the control. The next row has ID 0 and no archive,
        // so there is nowhere to go.
        controlli.AddCheck(window.Importanti, -5, "ceLambda", "Materiale: conduttività", 1);
        controlli.AddCheck(window.Importanti, 0, "", "Nessun elemento");

        int archivio = 0, id = 0;
        std::string controllo;
        RegistraApriArchivioVerifica([&](document::TDocument &, int a, int i, const std::string &c, QWidget *) {
            archivio = a;
            id = i;
            controllo = c;
        });
        const int materiale = Riga(window.Importanti, "Materiale: conduttività");
        window.GridDoubleClick(window.gridImportanti, Riga(window.Importanti, "Nessun elemento"));
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(archivio, 0);
        window.GridDoubleClick(window.gridImportanti, materiale);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(archivio, 1);
        QCOMPARE(id, -5);
        QCOMPARE(controllo, std::string("ceLambda"));
        // Opening an archive accepts the window without choosing an item of the tree, hence -1
        // here although the row's ID was -5.
        QCOMPARE(window.SelectedID, -1);
    }
    // Builds a two-storey layout whose middle slab has the wrong type for its heat flow, then lets
    // the window's button correct it. The finding must vanish from the same window, which shows
    // that the checks ran again after the correction.
    void theSlabCorrectionFixesTheSlabsAndChecksAgain()
    {
        namespace lm = kelvo::layout::model;
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        auto valore = [&](const std::string &sql, const Variant &p = Variant()) { return db::LookupValue(doc.Connection, sql, p); };
        auto esegui = [&](const std::string &sql, const Variant &p = Variant()) { db::ExecSQLParams(doc.Connection, sql, p); };
        doc.SetLayoutStorage(std::make_unique<layout::TLayoutStorage>(doc));
        // The document owns the storage from here on; this pointer is borrowed and must not
        // outlive it.
        auto *storage = dynamic_cast<layout::TLayoutStorage *>(doc.LayoutStorage());
        doc.DatiGenerali.Edit();
        doc.DatiGenerali.FieldByName("CAD").SetAsBoolean(true);
        doc.DatiGenerali.Post();
        // A heated room under an unheated attic, a plain slab between them.
        const int zona = valore("SELECT MIN(ID) FROM Tree WHERE Tipo = 125").AsInteger();
        // The tree node comes first because its ID is the key of the Zone record that makes it an
        // unheated zone. The structure further down is made the same way, node first and then
        // Strutture.
        const int freddo = doc.AddTreeNode("Sottotetto", Variant::Null(), 122, 99);
        esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo) VALUES (?, 0, 1)", freddo);
        esegui("INSERT INTO Materiali (Nome, Tipo, Scenario, Lambda) VALUES ('Calcestruzzo', 49, 0, 1.5)");
        const int solaio = doc.AddTreeNode("Solaio interpiano", valore("SELECT MIN(ID) FROM Tree WHERE Tipo = 109"), 50, 1);
        esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, U) VALUES (?, 4, 20, 2.5)", solaio);
        // Max(ID) picks the concrete inserted just above, so no other material may be added in
        // between.
        esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) VALUES (?, ?, 1, 20)",
               Variant::Array({solaio, valore("SELECT Max(ID) FROM Materiali")}));
        lm::TKelvoManager &m = storage->Model();
        m.BeginUpdate();
        // Pass 0 puts "Soggiorno" at height 0 in the heated zone, pass 1 puts "Soffitta" at 3.0 in
        // the unheated one. Both boxes have the same outline, so the rooms lie exactly over each
        // other, and (2.5, 2) is the middle of the 5 x 4 box.
        for (int i = 0; i < 2; ++i) {
            lm::TKelvoFloor *piano = m.GetFloor(m.AddFloor());
            piano->SetQuota(3.0 * i);
            lm::test::Box(*piano, 0, 0, 5, 4, 0.3);
            lm::TKelvoRoom *r = piano->AddRoom(lm::test::G(2.5, 2));
            r->SetZone(i ? freddo : zona, i ? "Sottotetto" : "Zona", false, i == 0, i == 0);
            r->SetNome(i ? "Soffitta" : "Soggiorno");
        }
        m.EndUpdate();
        // Runs after EndUpdate, once the model has its slabs. Those lacking a room on either side
        // are skipped, so the structure goes only to the slab between the two rooms, with the type
        // 4 its record has.
        for (int i = 0; i < m.GetSolaioCount(); ++i)
            if (m.GetSolaio(i).Locale1 && m.GetSolaio(i).Locale2) lm::SetSolaioStruttura(m.GetSolaio(i), solaio, 4, 0.2);
        storage->Save();

        TVerificaDatiForm window(*f.doc);
        window.Prepare(f.doc, nullptr, nullptr);
        const std::string flusso = "Richiesto solaio interno (flusso ascendente)";
        // Heat rises from the heated room to the cold attic, so the check asks for an upward-flow
        // slab and type 4 does not satisfy it.
        QVERIFY(Riga(window.Essenziali, flusso) >= 0);
        // The window is not shown, so isVisible() would be false for every child; isHidden() tells
        // whether the button itself was hidden.
        QVERIFY(!window.btnFixSolai->isHidden());
        QCOMPARE(window.btnFixSolai->text(), QString("Correggi solai"));

        QString domanda;
        // The correction asks before it acts. The handler keeps the text and answers Yes in place
        // of a message box that would wait for a user; since it refers to a local, the previous
        // one is put back right after the click.
        auto previous = framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &r) {
            domanda = r.Text;
            return QMessageBox::Yes;
        });
        window.btnFixSolai->click();
        framework::ui::SetMessageHandler(previous);
        QVERIFY(domanda.endsWith("Si vuole proseguire con l'operazione?"));
        QCOMPARE(Riga(window.Essenziali, flusso), -1);
        // The grid must follow the table: a refreshed table behind an old grid would make a double
        // click act on the wrong row.
        QCOMPARE(window.gridEssenziali->model()->rowCount(), int(window.Essenziali.Rows().size()));
        // The corrected structure is a separate record, named after the first with " [1]" added,
        // and has type 5 instead of 4.
        QCOMPARE(valore("SELECT Tipologia FROM Strutture INNER JOIN Tree ON Tree.ID = Strutture.ID WHERE Tree.Nome = "
                        "'Solaio interpiano [1]'")
                     .AsInteger(),
                 5);
        // Once offered, the correction stays at hand.
        QVERIFY(!window.btnFixSolai->isHidden());
    }
    // Checks address reading on plain widgets, without a document: a grid band, a grid named
    // without "View", a control inside a named frame, and addresses that lead nowhere.
    void aBandAddressLandsOnTheGridColumn()
    {
        QWidget page;
        auto *tabs = new QTabWidget(&page);
        tabs->addTab(new QWidget, "Generale");
        auto *sheet = new QWidget;
        tabs->addTab(sheet, "Fatture");
        auto *grid = new QTableWidget(2, 7, sheet);
        grid->setObjectName("GridFatturaView");
        grid->setColumnHidden(0, true);  // the record's key, not a band
        auto *frame = new QWidget(&page);
        frame->setObjectName("FrameDistr");
        auto *tf = new QWidget(frame);
        tf->setObjectName("ceTf");
        // Band numbers skip the hidden key column: with column 0 hidden, Bands[0] is column 1 and
        // Bands[3] is column 4. A colonna of -1 marks cases where no column is compared.
        struct Caso {
            std::string indirizzo;
            QWidget *atteso;
            int colonna;
        } casi[] = {
            {"GridFatturaView.Bands[3]", grid, 4},
            {"GridFatturaView.Bands[0]", grid, 1},
            {"GridFattura.Bands[2]", grid, 3},
            {"FrameDistr.ceTf", tf, -1},
            {"GridFatturaView.Bands[x]", nullptr, -1},
            {"GridInesistente.Bands[1]", nullptr, -1},
            {"Inesistente", nullptr, -1},
            {"", nullptr, -1},
        };
        for (const Caso &c : casi) {
            // Back to the first tab with no current cell, so that a result left by the previous
            // case cannot pass for this one.
            tabs->setCurrentIndex(0);
            grid->setCurrentCell(-1, -1);
            QCOMPARE(VaiAlControllo(&page, c.indirizzo), c.atteso);
            if (c.atteso == grid) {
                QCOMPARE(tabs->currentIndex(), 1);
                QCOMPARE(grid->currentColumn(), c.colonna);
            }
            // An address that finds nothing must not turn the tabs either.
            if (!c.atteso) QCOMPARE(tabs->currentIndex(), 0);
        }
    }

    // The rows of a new document's general data (site, building information,
    // building characteristics) land on their control, on the tab that
    // shows it.
    void generalDataRowsLandOnTheirControlsTab()
    {
        Programma program;
        Documento f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        // Emptying the fields makes the checks report them, whatever values a new document starts
        // with.
        db::ExecSQLParams(doc.Connection,
                          "UPDATE DatiGenerali SET Indirizzo = NULL, Civico = NULL, CAP = NULL, Comune = NULL, "
                          "URInterna = NULL, LambdaTerreno = NULL, Schermatura = NULL, fpel = NULL, fpelren = NULL, "
                          "etapdc = NULL");
        doc.DatiGenerali.Requery();
        // The rows are copied out because the window and its tables are gone at the end of the
        // block, while the rows are still needed for each page.
        std::vector<framework::TVerificaDatiRow> righe;
        {
            TVerificaDatiForm window(doc);
            window.Prepare(&doc, nullptr, nullptr);
            for (const auto &r : window.Essenziali.Rows()) righe.push_back(r);
            for (const auto &r : window.Importanti.Rows()) righe.push_back(r);
        }
        // Counts the rows really tried. Without the minimum at the end, a run in which no row
        // matched a page would pass unnoticed.
        int provate = 0;
        QStringList mancati;
        for (const int nodo : {101, 102, 104}) {
            QVERIFY(f.Focus(nodo));
            const int id = f.Nodo(nodo)->Key.AsInteger();
            QWidget *page = f.form->TreeForm()->MultiPage->CurrentPage();
            QVERIFY(page);
            for (const auto &r : righe) {
                // A page can only answer for its own record: rows of other items are left for
                // their node, and rows without a control have no field to reach.
                if (r.ID != id || r.Controllo.empty()) continue;
                ++provate;
                // Every tab sheet back on its first page, as the user left it.
                for (QTabWidget *t : page->findChildren<QTabWidget *>()) t->setCurrentIndex(0);
                // isVisibleTo(page) is false for a control on a tab that is not in front, so a
                // control that is found but left behind its tab counts as missed, marked
                // "(hidden)".
                QWidget *w = VaiAlControllo(page, r.Controllo);
                if (!w || !w->isVisibleTo(page))
                    mancati << QString::fromStdString(r.Descrizione + " -> " + r.Controllo) + (w ? " (hidden)" : "");
            }
        }
        QVERIFY2(mancati.isEmpty(), qPrintable(mancati.join("; ")));
        // Address, number, postcode, municipality, humidity, ground, wind
        // screening and the electricity factors at least.
        QVERIFY(provate >= 9);
    }

    // Takes the findings of one incomplete glazing and asks that each address reach the control of
    // exactly that name on the glazing's page.
    void glazingRowsLandOnTheGlazingsFields()
    {
        Programma program;
        editor::ui::RegistraPagineInvolucro();
        Documento f;
        QVERIFY(f.doc);
        document::TDocument &doc = *f.doc;
        // A new glazing of three panes whose layers are not given yet: each
        // of them is reported.
        QVERIFY(f.Focus(110));  // the glazings folder
        f.Menu("btnNuovaVetrata", "Vetrocamera");
        const int id = db::LookupValue(doc.Connection, "SELECT MAX(ID) FROM Vetrate").AsInteger();
        QVERIFY(id > 0);
        // A glazing still being inserted or edited is posted first, so that the UPDATE finds its
        // record in the table.
        if (doc.Vetrate.State() != db::dsBrowse) doc.Vetrate.Post();
        // Thirteen columns become NULL: emissivity, thickness and conductivity for three panes
        // (9), thickness and concentration for two gaps (4). Each must give one finding.
        db::ExecSQLParams(doc.Connection,
                          "UPDATE Vetrate SET Tipologia = 0, TipoVetrata = 2, Dati_Produttore = 0, Gas = 1, Gas1 = 1, "
                          "Emissivita = NULL, SpessoreVetro = NULL, ConduttivitaVetro = NULL, Emissivita1 = NULL, "
                          "SpessoreVetro1 = NULL, ConduttivitaVetro1 = NULL, Emissivita2 = NULL, SpessoreVetro2 = NULL, "
                          "ConduttivitaVetro2 = NULL, SpessoreIntercapedini = NULL, SpessoreIntercapedini1 = NULL, "
                          "Concentrazione = NULL, Concentrazione1 = NULL WHERE ID = ?",
                          id);
        // The UPDATE bypassed the dataset, which would otherwise keep the old values.
        doc.Vetrate.Requery();
        framework::TVerificaDatiTable righe;
        {
            TVerificaDatiForm window(doc);
            window.Prepare(&doc, nullptr, nullptr);
            // Keeps only this glazing's rows, as other items of the document can have essential
            // findings of their own.
            for (const auto &r : window.Essenziali.Rows())
                if (r.ID == id) righe.Add(r, false);
        }
        // Three panes and two gaps, each pane three values, each gap two.
        QCOMPARE(int(righe.Rows().size()), 13);
        QCOMPARE(f.form->FocusedKind(), 52);
        QWidget *page = f.form->TreeForm()->MultiPage->CurrentPage();
        QVERIFY(page);
        for (const auto &r : righe.Rows()) {
            QWidget *w = VaiAlControllo(page, r.Controllo);
            QVERIFY2(w, (r.Descrizione + " -> " + r.Controllo + " on " + page->metaObject()->className()).c_str());
            QCOMPARE(w->objectName().toStdString(), r.Controllo);
        }
    }
};

KELVO_UI_TEST(VerificaDatiFormTest);
#include "VerificaDatiFormTest.moc"

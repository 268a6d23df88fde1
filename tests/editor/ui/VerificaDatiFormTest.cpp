// The data-check window of a building, offscreen: a new document calculated
// as it is stops on its essential findings in the window, and a double click
// goes to the item, or opens the archive that holds it.

#include "DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/frmVerificaDati.h"
#include "framework/ui/KelvoUtilsUI.h"

#include <QTableView>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

// Drives the data-check window in two ways: through the calculate command, where a timer finds the
// modal window and double-clicks a row while it is open, and directly, on a window that is
// prepared but not shown. Both tests find a row by its description, pass its number to
// GridDoubleClick and read the effect from the form, the dialog result or the archive handler. The
// registrations are shared between tests, so init makes them and cleanup clears them.
class VerificaDatiFormTest : public QObject {
    Q_OBJECT

    static int Riga(const framework::TVerificaDatiTable &t, const std::string &testo)
    {
        for (size_t i = 0; i < t.Rows().size(); ++i)
            if (t.Rows()[i].Descrizione == testo) return int(i);
        return -1;
    }

private slots:
    void init() { RegistraVerificaDati(); }
    void cleanup()
    {
        // The archive handler of the second test holds references to that test's locals, so it
        // must be gone before another test runs.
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
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto *window = qobject_cast<TVerificaDatiForm *>(QApplication::activeModalWidget());
            if (!window) return;
            chooser.stop();
            shownRows = window->gridEssenziali->model()->rowCount();
            const int row = Riga(window->Essenziali, "Comune");
            place = QString::fromStdString(window->Essenziali.Rows()[size_t(std::max(row, 0))].Localizzazione);
            window->GridDoubleClick(window->gridEssenziali, row);
        });
        // Started before the trigger: a modal window can hold control inside trigger() until it
        // closes, and only a timer running by then can reach it.
        chooser.start();
        f.window->btnCalcola->trigger();
        // Waits at most 100 x 50 ms, about 5 s. No window leaves shownRows at -1 and an empty grid
        // makes it 0; both fail the check below.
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
        // The row without an item goes first, while the result is still the Rejected a new dialog
        // starts with; after the archive row it would be Accepted already.
        window.GridDoubleClick(window.gridImportanti, Riga(window.Importanti, "Nessun elemento"));
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(archivio, 0);
        window.GridDoubleClick(window.gridImportanti, materiale);
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(archivio, 1);
        QCOMPARE(id, -5);
        QCOMPARE(controllo, std::string("ceLambda"));
        QCOMPARE(window.SelectedID, -1);
    }
};

KELVO_UI_TEST(VerificaDatiFormTest);
#include "VerificaDatiFormTest.moc"

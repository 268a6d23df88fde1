// The calculation page as a new user meets it: "Calcolo non effettuato"
// before the calculation, the certificate indices after it, never the
// results of another node; and the anomaly window's double click.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "archives/dmArchiveData.h"
#include "document/dmDocument.h"
#include "editor/ui/dialoghi/dlgCalcoloErrori.h"
#include "editor/ui/certificazione/frameEdificioCalcolo.h"
#include "editor/ui/generali/frameEdificioInfGenerali.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "engine/core/Clima.h"
#include "lib/db/GenUtilsData.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::framework::TDBVirtualNode;
using kelvo::editor::ui::testing::ProgrammaConDati;

namespace {

// The program with the technical archive and climate stations it ships.
struct DocumentoCalcolo : kelvo::editor::ui::testing::FinestraEdificio {
    // Reads whichever page is current at the moment of the call, so the pointer must be fetched
    // again after each Focus and checked for null before use.
    TEdificioCalcoloFrame *Pagina() const { return PaginaCorrente<TEdificioCalcoloFrame>(); }
};

} // namespace

// The two tests on a building declare the program before the document window. Locals are destroyed
// in reverse order, so the window goes while the program it runs in still exists. The anomaly test
// needs neither and works on a bare dialog.
class PagineGeneraliTest : public QObject {
    Q_OBJECT
private slots:
    void theCalculationPageShowsTheResultsOfItsOwnNodeOnly()
    {
        ProgrammaConDati programma;
        DocumentoCalcolo d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(134));
        TEdificioCalcoloFrame *p = d.Pagina();
        QVERIFY(p);
        QVERIFY(p->lblNonCalcolato->isVisibleTo(p));
        QCOMPARE(p->lblNonCalcolato->text(), QString("Calcolo non effettuato"));
        QVERIFY(!p->grpRisultati->isVisibleTo(p));

        QVERIFY(d.CalcolaProgettoMinimo());

        QVERIFY(d.Focus(134));
        p = d.Pagina();
        QVERIFY(p);
        QVERIFY(!p->lblNonCalcolato->isVisibleTo(p));
        QVERIFY(p->grpRisultati->isVisibleTo(p));
        // At least one row must exist before the cell at row 0 is read below: item() returns null
        // on an empty table.
        QVERIFY(p->GridZone->rowCount() >= 1);
        QCOMPARE(p->GridZone->horizontalHeaderItem(8)->text(), QString("etaH"));
        QVERIFY(p->GridZone->horizontalHeaderItem(8)->toolTip().contains("Qp,nren,H"));
        QVERIFY(!p->GridZone->item(0, 0)->text().isEmpty());

        // A calculation node whose engine is missing shows no results at all.
        if (d.doc->GetEngineDiagnosi() == nullptr && d.doc->Tree.Locate("Tipo", Variant(153))) {
            // Reached only if GetEngineDiagnosi returns null and a record of Tipo 153 is found;
            // otherwise the test ends without these checks. The page already held is refreshed by
            // hand, with no new Focus, and must drop its rows as well as show the label.
            test::TestProgram::Settle();
            p->RefreshResults();
            QVERIFY(p->lblNonCalcolato->isVisibleTo(p));
            QCOMPARE(p->GridZone->rowCount(), 0);
        }
    }

    void theGeneralPageKeepsWhatTheUserTypedAcrossSaveAndReopen()
    {
        ProgrammaConDati programma;
        DocumentoCalcolo d;
        QVERIFY(d.form);
        QVERIFY(d.Focus(101));
        auto *p = qobject_cast<TEdificioInfGeneraliFrame *>(d.form->TreeForm()->MultiPage->CurrentPage());
        QVERIFY(p);
        QVERIFY(p->cbClassificazione->count() > 0);
        // The two categories the law codes E.1(1) are told apart.
        QVERIFY(p->cbClassificazione->itemText(p->cbClassificazione->findData(0)).startsWith("E.1(1)  Abitazioni"));
        // A category missing from the list fails here without a crash: findData gives -1 and
        // itemText(-1) is an empty string, which starts with neither code.
        QVERIFY(p->cbClassificazione->itemText(p->cbClassificazione->findData(1)).startsWith("E.1(1) bis  "));
        // Going to the last entry first makes the return to entry 0 a real change. QComboBox emits
        // no change signal when the index set is the one already current, so setting 0 alone could
        // leave the temperature unfilled.
        p->cbClassificazione->setCurrentIndex(p->cbClassificazione->count() - 1);
        p->cbClassificazione->setCurrentIndex(0);
        QVERIFY2(!p->edTempProgetto->text().isEmpty(), "the category shows its design temperature");
        auto *indirizzo = p->findChild<QLineEdit *>("edIndirizzo");
        QVERIFY(indirizzo);
        QTest::keyClicks(indirizzo, "Via Roma 1");
        // Tab takes the focus out of the field, which ends the edit as a user would; typed keys
        // alone would leave it pending.
        QTest::keyClick(indirizzo, Qt::Key_Tab);
        // Flipped rather than set to a fixed state, so the value saved differs from the one the
        // page opened with, whichever that was. The new state is kept for the comparison after
        // reopening.
        p->chkLegge10->setChecked(!p->chkLegge10->isChecked());
        const bool legge10 = p->chkLegge10->isChecked();
        p->FlushEdits();
        // The record is posted only when the flush has left it in a state other than browse. Both
        // it and the page's pending edits must be settled before the file is written.
        if (d.doc->DatiGenerali.State() != db::dsBrowse) d.doc->DatiGenerali.Post();
        QCOMPARE(QString::fromStdString(d.doc->DatiGenerali.FieldByName("Indirizzo").AsString()), QString("Via Roma 1"));

        const QString file = QString::fromStdString(programma.Doc("Generali.kvdoc3"));
        d.window->SaveAs(file);
        QVERIFY2(std::filesystem::exists(file.toStdString()), qPrintable(programma.TakeAsked().join(" / ")));
        QVERIFY(!d.doc->IsModified());
        // The tree's record stays in edit after a page's edit; what was typed is in the file already.
        programma.Answers.push_back(QMessageBox::No);
        // The reply has to be queued before this call, because closing may ask its question while
        // it runs. From here on the test reads the reopened document through its own pointer and
        // no longer uses d.doc.
        d.window->CloseDocument();
        test::TestProgram::Settle();
        TDocumentFormBase *riaperto = TDocumentFormBase::OpenDocument(file);
        test::TestProgram::Settle();
        QVERIFY(riaperto);
        auto *doc = dynamic_cast<document::TDocument *>(riaperto->Document());
        QVERIFY(doc);
        QCOMPARE(QString::fromStdString(doc->DatiGenerali.FieldByName("Indirizzo").AsString()), QString("Via Roma 1"));
        // Only bit 0 of TipoVerifica belongs to this box: a stored 3 gives 3 & 1 = 1, ticked,
        // while a stored 2 gives 0, not ticked.
        QCOMPARE(bool(doc->DatiGenerali.FieldByName("TipoVerifica").AsInteger() & 1), legge10);
    }

    void aDoubleClickClosesTheAnomaliesOnlyOnARowThatNamesAnElement()
    {
        TErroriCalcolo dialog;
        dialog.AddAnomalia({0, "La facciata \"Nord\" è composta da pareti \"P\" aventi esposizioni differenti", 1, ""});
        dialog.AddAnomalia({42, "Valore residuo", 2, "edn50BDT"});
        dialog.show();
        dialog.Griglia->setCurrentCell(0, 0);
        // The signal is emitted directly instead of sending mouse events. The current cell is set
        // first so that it agrees with the row in the signal. Row 0 has ID 0 and no control name,
        // so the dialog must stay open.
        emit dialog.Griglia->cellDoubleClicked(0, 0);
        QVERIFY(dialog.isVisible());
        dialog.Griglia->setCurrentCell(1, 0);
        emit dialog.Griglia->cellDoubleClicked(1, 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetSelectedID(), 42);
        QCOMPARE(QString::fromStdString(dialog.GetSelectedControlName()), QString("edn50BDT"));
    }
};

KELVO_UI_TEST(PagineGeneraliTest);

#include "PagineGeneraliTest.moc"

// The pipe network dialog over a new document's heating distribution: the
// columns of the circuit, a buried pipe's locked zone and recoverability,
// the plant room offered as a zone, deleting a pipe after the question, and
// OK writing the circuit.

#include "../FinestraEdificioProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/dmDocument.h"
#include "archives/ui/FinestraArchivio.h"
#include "editor/ui/dialoghi/dlgTubazioni.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/frmArchiveBase.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::ProgrammaDocumento;

namespace {

} // namespace

// Drives the pipe dialog and the pipe archive window over a new document. The slots wrap longer
// private methods, which Qt Test does not run by itself because they are not slots. Rows are
// prepared with plain SQL, the dialogs are worked through their grid and handlers, and the tables
// are read back afterwards to see what OK or a drop has stored.
class TubazioniDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theCircuitsPipesAreEditedAndWritten()
    {
        // Database errors arrive as C++ exceptions. Caught here, they fail this test with their
        // text, where an uncaught one could end the whole run.
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void aPipeDroppedFromTheArchiveWindowIsAdded()
    {
        try {
            Trascina();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    void theDocumentsPipesAreFoundBySearch()
    {
        ProgrammaDocumento program;
        auto *w = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        test::TestProgram::Settle();
        QVERIFY(w);
        auto *doc = dynamic_cast<document::TDocument *>(w->Document());
        QVERIFY(doc);
        // Two pipes that differ in TipoFluido, 0 and 1, so the fluid filter has one to keep and
        // one to leave out.
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, "
                                           "Interna, U) VALUES (0, 59, 'Rame 20', 0, 0, 1, 0.204)");
        db::ExecSQLParams(doc->Connection, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, "
                                           "Interna, U) VALUES (0, 59, 'Condotto', 1, 0, 1, 1.5)");
        TArchiveTubazioniForm a;
        a.PrepareExecute(doc);
        // The source is switched to the document before the filter is set, so the search text is
        // built for the document's own pipes.
        a.SelectClick(framework::asDocument);
        // The filter behaves like a set of bits: 1 lets through fluid 0 only, and 3 lets through
        // both fluids.
        a.SetFiltroFluido(1);
        test::TestProgram::Settle();
        // The document's pipe types hang from no root row: the search must not look for one.
        auto trovati = [&](const std::string &sql) {
            // Runs the window's search text directly on the document's connection, so a condition
            // that wrongly needs a root row would show up as an empty list.
            std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(doc->Connection, sql);
            q->Open();
            QStringList nomi;
            for (q->First(); !q->Eof(); q->Next()) nomi << QString::fromStdString(q->FieldByName("Nome").AsString());
            return nomi;
        };
        QCOMPARE(trovati(a.GetFindSql()), QStringList{"Rame 20"});
        a.SetFiltroFluido(3);
        // Only the number is compared, so the order in which the two pipes come back does not
        // matter.
        QCOMPARE(trovati(a.GetFindSql()).size(), 2);
    }

private:
    void Trascina()
    {
        ProgrammaDocumento program;
        auto *w = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        test::TestProgram::Settle();
        QVERIFY(w);
        auto *doc = dynamic_cast<document::TDocument *>(w->Document());
        QVERIFY(doc);
        // Picks a plant-side heating distribution, the circuit this dialog will edit.
        const Variant distribuzione = db::LookupValue(
            doc->Connection, "SELECT TOP 1 ID FROM Distribuzione WHERE IDCentrale IS NOT NULL AND Servizio = 0");
        auto &archivioUtente = archives::ui::ArchivioProgramma(framework::asUser);
        // A second database, apart from the document's. The pipe is inserted here, so finding it
        // in the document at the end proves that the drop copied it.
        db::TADOConnection &utente = archivioUtente.Connection;

        // A pipe of the user's archive, under its root.
        const Variant radice = db::LookupValue(utente, "SELECT ID FROM Tubazioni WHERE Tipo = 1");
        QVERIFY(!radice.IsNullOrEmpty());
        db::ExecSQLParams(utente, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U) "
                                  "VALUES (?, 59, 'Rame 20', 0, 0, 1, 0.204)",
                          radice);
        const Variant rame = db::LookupValue(utente, "SELECT ID FROM Tubazioni WHERE Nome = 'Rame 20'");
        // The insert bypassed the dataset, so if that is already open it must be read again before
        // the tree can show the new pipe.
        if (archivioUtente.Tubazioni.Active()) db::RequeryDataSet(archivioUtente.Tubazioni);

        TTubazioniForm d;
        d.Prepara(*doc, distribuzione, false, 0, 0);
        d.show();
        QCOMPARE(d.Grid->rowCount(), 0);
        // Sends both the enter and the drop, even when the enter was refused, so the drop itself
        // must also turn away foreign data. It returns whether the enter was accepted. The events
        // go to the viewport because that is where a scrolling widget receives drops.
        auto trascina = [&](QMimeData *dati) {
            QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d.Grid->viewport(), &entra);
            const bool accettato = entra.isAccepted();
            QDropEvent lascia(QPointF(5, 5), Qt::CopyAction, dati, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(d.Grid->viewport(), &lascia);
            return accettato;
        };
        // Text from elsewhere, and a node before the archive window is open, add nothing.
        QMimeData testo;
        // The same words as the pipe's name: plain text must not be taken for a pipe.
        testo.setText("Rame 20");
        QVERIFY(!trascina(&testo));
        QCOMPARE(d.Grid->rowCount(), 0);

        d.sbInsertClick();
        test::TestProgram::Settle();
        // The archive window is looked up as a child of the dialog, which also proves that the
        // insert button opened it.
        auto *archivio = d.findChild<TArchiveTubazioniForm *>();
        QVERIFY(archivio);
        archivio->SelectClick(framework::asUser);
        test::TestProgram::Settle();
        // The root is opened before the key is looked up, and the pipe is then focused as a user
        // would do it.
        archivio->Tree->UserExpand(archivio->Tree->Data().FirstTopLevel());
        QVERIFY(archivio->Tree->Data().FindNodeByKey(rame));
        QVERIFY(archivio->Tree->UserFocus(archivio->Tree->Data().FindNodeByKey(rame)));
        test::TestProgram::Settle();
        // The archive must be the current one and have a focused node before the drop is tried, so
        // that a refusal can only come from the drop itself.
        QVERIFY(CurrentArchiveForm() == archivio);
        QVERIFY(archivio->Tree->Data().FocusedNode());
        // Carries the source tree and the pipe's key, not its text. This is what tells a real
        // archive node from the text refused above.
        TDBVirtualTreeMimeData nodo(archivio->Tree, rame);
        QVERIFY(d.AccettaTubazione(&nodo));
        QVERIFY(trascina(&nodo));
        QCOMPARE(d.Grid->rowCount(), 1);
        QCOMPARE(d.Grid->item(0, TTubazioniForm::cU)->text().replace(',', '.'), QString("0.204"));
        // The archive's pipe is now one of the document's.
        QCOMPARE(db::LookupValue(doc->Connection, "SELECT Count(*) FROM Tubazioni WHERE Nome = 'Rame 20'").AsInteger(), 1);
    }

    void Percorso()
    {
        ProgrammaDocumento program;
        auto *w = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        test::TestProgram::Settle();
        QVERIFY(w);
        auto *doc = dynamic_cast<document::TDocument *>(w->Document());
        QVERIFY(doc);
        db::TADOConnection &c = doc->Connection;
        const Variant distribuzione =
            db::LookupValue(c, "SELECT TOP 1 ID FROM Distribuzione WHERE IDCentrale IS NOT NULL AND Servizio = 0");
        QVERIFY(!distribuzione.IsNullOrEmpty());
        // One buried pipe and one embedded one, so that changing the type in the grid crosses from
        // a locked zone to a free one.
        db::ExecSQLParams(c, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U) "
                             "VALUES (0, 59, 'Interrata', 0, 2, 0, 0.5)");
        db::ExecSQLParams(c, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U) "
                             "VALUES (0, 59, 'Incassata', 0, 1, 1, 0.3)");
        const Variant interrata = db::LookupValue(c, "SELECT ID FROM Tubazioni WHERE Nome = 'Interrata'");
        // The circuit starts with a single pipe 12 long. Later lookups without a WHERE rely on
        // this being the table's only row.
        db::ExecSQLParams(c, "INSERT INTO Distribuzione_Tubazioni (ParentID, Fluido, TuboID, l) VALUES (?, 0, ?, 12)",
                          Variant::Array({distribuzione, interrata}));

        TTubazioniForm d;
        d.Prepara(*doc, distribuzione, false, 0, 0);
        QCOMPARE(d.Grid->rowCount(), 1);
        QVERIFY(!d.Grid->isColumnHidden(TTubazioniForm::cDescrizione));
        QVERIFY(d.Grid->isColumnHidden(TTubazioniForm::cDiametro));
        QVERIFY(d.Grid->isColumnHidden(TTubazioniForm::cDirezione));
        QVERIFY(d.Grid->isColumnHidden(TTubazioniForm::cZonaRecupero));
        QVERIFY(!d.Grid->isColumnHidden(TTubazioniForm::ckrh));
        // Buried: no zone to choose, krh 0 and locked.
        QVERIFY(!d.Grid->cellWidget(0, TTubazioniForm::cZona));
        auto *krh = qobject_cast<QPushButton *>(d.Grid->cellWidget(0, TTubazioniForm::ckrh));
        QVERIFY(krh);
        QVERIFY(!krh->isEnabled());
        QCOMPARE(d.Grid->item(0, TTubazioniForm::cU)->text().replace(',', '.'), QString("0.500"));
        QVERIFY(d.sbDelete->isEnabled());

        // Choosing the embedded type unlocks the zone, which offers the plant room.
        auto *tipo = qobject_cast<QComboBox *>(d.Grid->cellWidget(0, TTubazioniForm::cDescrizione));
        QVERIFY(tipo);
        tipo->setCurrentIndex(tipo->findText("Incassata"));
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice. The signal
        // is sent by hand so that the dialog reacts as if the type had been picked.
        QMetaObject::invokeMethod(tipo, "activated", Q_ARG(int, tipo->currentIndex()));
        test::TestProgram::Settle();
        // Cell widgets are fetched again after the change, since the row may have been given new
        // ones and the krh pointer taken earlier might no longer be valid.
        auto *zona = qobject_cast<QComboBox *>(d.Grid->cellWidget(0, TTubazioniForm::cZona));
        QVERIFY(zona);
        QCOMPARE(zona->itemText(0), QString("<Centrale termica>"));
        QVERIFY(qobject_cast<QPushButton *>(d.Grid->cellWidget(0, TTubazioniForm::ckrh))->isEnabled());
        // Until here the change lives in the grid. OK writes it, and the stored TuboID must now be
        // the embedded pipe's.
        d.btnOkClick();
        const Variant incassata = db::LookupValue(c, "SELECT ID FROM Tubazioni WHERE Nome = 'Incassata'");
        QCOMPARE(db::LookupValue(c, "SELECT TuboID FROM Distribuzione_Tubazioni").AsInteger(), incassata.AsInteger());

        // Deleting asks; Yes removes the pipe, OK deletes it from the circuit.
        TTubazioniForm e;
        // A second dialog starts from what the first one wrote, so it opens with that one pipe.
        e.Prepara(*doc, distribuzione, false, 0, 0);
        // Deleting works on the current row, so one has to be chosen first.
        e.Grid->setCurrentCell(0, TTubazioniForm::cl);
        QStringList domande;
        // Answers Yes in place of a user and keeps the text. It is put back right after the click
        // because it refers to the local list.
        TMessageHandler precedente = SetMessageHandler([&domande](const TMessageRequest &r) {
            domande << r.Text;
            return QMessageBox::Yes;
        });
        e.sbDeleteClick();
        SetMessageHandler(precedente);
        QCOMPARE(domande, QStringList{QString("Si conferma la cancellazione della tubazione selezionata?")});
        QCOMPARE(e.Grid->rowCount(), 0);
        // With no rows left there is nothing to delete, so the button closes.
        QVERIFY(!e.sbDelete->isEnabled());
        e.btnOkClick();
        // The row leaves the table only through OK. The count covers the whole table, which held
        // just this pipe.
        QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Distribuzione_Tubazioni").AsInteger(), 0);
    }
};

KELVO_UI_TEST(TubazioniDialogTest);

#include "TubazioniDialogTest.moc"

// The pipe network dialog over a new document's heating distribution: the
// columns of the circuit, a buried pipe's locked zone and recoverability,
// the plant room offered as a zone, deleting a pipe after the question, and
// OK writing the circuit.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/dmDocument.h"
#include "editor/ui/dlgTubazioni.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "lib/db/GenUtilsData.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;

namespace {

class Program : public test::TestProgram {
public:
    Program()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        Start();
    }
    ~Program()
    {
        Stop();
        SetProgramDocumentFormClass(nullptr);
    }
};

} // namespace

class TubazioniDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theCircuitsPipesAreEditedAndWritten()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void Percorso()
    {
        Program program;
        auto *w = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
        test::TestProgram::Settle();
        QVERIFY(w);
        auto *doc = dynamic_cast<document::TDocument *>(w->Document());
        QVERIFY(doc);
        db::TADOConnection &c = doc->Connection;
        const Variant distribuzione =
            db::LookupValue(c, "SELECT TOP 1 ID FROM Distribuzione WHERE IDCentrale IS NOT NULL AND Servizio = 0");
        QVERIFY(!distribuzione.IsNullOrEmpty());
        db::ExecSQLParams(c, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U) "
                             "VALUES (0, 59, 'Interrata', 0, 2, 0, 0.5)");
        db::ExecSQLParams(c, "INSERT INTO Tubazioni (ParentID, Tipo, Nome, TipoFluido, TipoTubazione, Interna, U) "
                             "VALUES (0, 59, 'Incassata', 0, 1, 1, 0.3)");
        const Variant interrata = db::LookupValue(c, "SELECT ID FROM Tubazioni WHERE Nome = 'Interrata'");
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
        QMetaObject::invokeMethod(tipo, "activated", Q_ARG(int, tipo->currentIndex()));
        test::TestProgram::Settle();
        auto *zona = qobject_cast<QComboBox *>(d.Grid->cellWidget(0, TTubazioniForm::cZona));
        QVERIFY(zona);
        QCOMPARE(zona->itemText(0), QString("<Centrale termica>"));
        QVERIFY(qobject_cast<QPushButton *>(d.Grid->cellWidget(0, TTubazioniForm::ckrh))->isEnabled());
        d.btnOkClick();
        const Variant incassata = db::LookupValue(c, "SELECT ID FROM Tubazioni WHERE Nome = 'Incassata'");
        QCOMPARE(db::LookupValue(c, "SELECT TuboID FROM Distribuzione_Tubazioni").AsInteger(), incassata.AsInteger());

        // Deleting asks; Yes removes the pipe, OK deletes it from the circuit.
        TTubazioniForm e;
        e.Prepara(*doc, distribuzione, false, 0, 0);
        e.Grid->setCurrentCell(0, TTubazioniForm::cl);
        QStringList domande;
        TMessageHandler precedente = SetMessageHandler([&domande](const TMessageRequest &r) {
            domande << r.Text;
            return QMessageBox::Yes;
        });
        e.sbDeleteClick();
        SetMessageHandler(precedente);
        QCOMPARE(domande, QStringList{QString("Si conferma la cancellazione della tubazione selezionata?")});
        QCOMPARE(e.Grid->rowCount(), 0);
        QVERIFY(!e.sbDelete->isEnabled());
        e.btnOkClick();
        QCOMPARE(db::LookupValue(c, "SELECT Count(*) FROM Distribuzione_Tubazioni").AsInteger(), 0);
    }
};

KELVO_UI_TEST(TubazioniDialogTest);

#include "TubazioniDialogTest.moc"

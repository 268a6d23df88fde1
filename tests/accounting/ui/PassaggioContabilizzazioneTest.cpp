// The document window's "Contabilizzazione" toggle as a certifier uses it:
// from a project with a central plant to its heat-cost accounting, the
// accounting filled from the building data, back to the building window;
// the side shown is the one the document opens with again. A child that
// does not agree to close keeps the window, and the toggle shows it.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "accounting/ui/dlgImportaDaKelvo.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "document/TreeKinds.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::accounting::ui::TContabilizzazioneForm;
using kelvo::accounting::ui::TfrmImportaDaKelvo;
using kelvo::editor::ui::TEdificioForm;
namespace albero = kelvo::document::tree;

namespace {

struct ProgrammaPassaggio : kelvo::editor::ui::testing::ProgrammaEdificio {
    ProgrammaPassaggio() { kelvo::accounting::ui::RegistraFinestraContabilizzazione(); }
    ~ProgrammaPassaggio() { kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr); }
};

Variant Valore(document::TDocument &d, const std::string &sql, const Variant &p = Variant())
{
    return db::LookupValue(d.Connection, sql, p);
}

int TipoSalvato(document::TDocument &d) { return db::VarToIntZero(Valore(d, "SELECT ID FROM DatiGenerali")); }

} // namespace

class PassaggioContabilizzazioneTest : public QObject {
    Q_OBJECT
private slots:
    void theToggleGoesFromTheProjectToItsAccountingAndBack()
    {
        ProgrammaPassaggio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.form);
        TqxBarItem *toggle = f.window->btnContabilizzazione;
        QVERIFY(toggle->isVisible());
        QVERIFY(toggle->isEnabled());
        QVERIFY(!toggle->isChecked());

        // A central plant with a boiler added from the tree's menu; an empty
        // engine stands for the calculation.
        QVERIFY(f.Focus(albero::kCentraleTermica));
        const int caldaia = f.Menu("btnNuovaCaldaia", "Caldaia condominiale");
        QVERIFY(caldaia);
        const int centrale =
            db::VarToIntZero(Valore(*f.doc, "SELECT ID FROM Tree WHERE Tipo = ?", albero::kCentraleTermica));
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE CentraliTermiche SET TipoImpianto = 1, TipoSistema = 3 WHERE ID = ?", centrale);
        db::ExecSQLParams(f.doc->Connection, "UPDATE GeneratoriTermici SET Tipologia = 1 WHERE ID = ?", caldaia);
        f.doc->SetEngine(document::TEngineSlot::Main, f.doc->NewEngine());

        toggle->trigger();
        test::TestProgram::Settle();
        auto *contabilizzazione = qobject_cast<TContabilizzazioneForm *>(f.window->ChildForm());
        QVERIFY(contabilizzazione);
        QVERIFY(toggle->isChecked());
        QVERIFY(toggle->isEnabled());
        QCOMPARE(TipoSalvato(*f.doc), 3);
        // The accounting's own commands are there, the building's are not.
        QVERIFY(f.window->Item("btnImportaDaKelvo")->isVisible());
        QVERIFY(!f.window->btnCalcola->isVisible());

        // The services and the accounting kind the import asks for.
        db::ExecSQLParams(f.doc->Connection,
                          "UPDATE Contabilizzazione_DatiGenerali SET ClimatizzazioneInvernale = 1, Previsionale = 1");
        f.doc->Contabilizzazione_DatiGenerali.Refresh();
        bool importato = false;
        contabilizzazione->EseguiImportaDaKelvo = [&](TfrmImportaDaKelvo &dialogo, document::TDocument &d) {
            QTimer::singleShot(0, &dialogo, [&] {
                if (dialogo.cbCentrale->count() == 1) {
                    dialogo.cbCentrale->setCurrentIndex(0);
                    QTest::mouseClick(dialogo.btnImporta, Qt::LeftButton);
                }
                if (dialogo.isVisible()) dialogo.reject();
            });
            importato = dialogo.Execute(d);
            return importato;
        };
        f.window->Item("btnImportaDaKelvo")->trigger();
        test::TestProgram::Settle();
        QVERIFY(importato);
        QCOMPARE(db::VarToIntZero(Valore(*f.doc, "SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici")), 1);
        const int generatore =
            db::VarToIntZero(Valore(*f.doc, "SELECT ID FROM Contabilizzazione_Tree WHERE Tipo = 55"));
        QVERIFY(generatore);
        QCOMPARE(Valore(*f.doc, "SELECT Nome FROM Contabilizzazione_Tree WHERE ID = ?", generatore).AsString(),
                 std::string("Caldaia condominiale"));
        QVERIFY(contabilizzazione->TreeForm()->DBTree.FindNodeByKey(Variant(generatore)));

        // Released: the building window again, stored as the document's.
        toggle->trigger();
        test::TestProgram::Settle();
        QVERIFY(qobject_cast<TEdificioForm *>(f.window->ChildForm()));
        QVERIFY(!toggle->isChecked());
        QVERIFY(toggle->isVisible() && toggle->isEnabled());
        QCOMPARE(TipoSalvato(*f.doc), 1);
        QVERIFY(f.window->btnCalcola->isVisible());

        // The accounting once more, then saved and opened again: it opens there.
        f.form = qobject_cast<TEdificioForm *>(f.window->ChildForm());
        toggle->trigger();
        test::TestProgram::Settle();
        QVERIFY(qobject_cast<TContabilizzazioneForm *>(f.window->ChildForm()));
        const QString file = QString::fromStdString(programma.Doc("passaggio.kvdoc3"));
        f.window->SaveAs(file);
        programma.Answers.push_back(QMessageBox::No);
        f.window->CloseDocument();
        test::TestProgram::Settle();
        auto *riaperto = qobject_cast<kelvo::editor::ui::TDocumentForm *>(TDocumentFormBase::OpenDocument(file));
        QVERIFY(riaperto);
        test::TestProgram::Settle();
        auto *riaperta = qobject_cast<TContabilizzazioneForm *>(riaperto->ChildForm());
        QVERIFY(riaperta);
        QVERIFY(riaperto->btnContabilizzazione->isChecked());
        QVERIFY(riaperta->TreeForm()->DBTree.FindNodeByKey(Variant(generatore)));

        // And from there back to the building, which the file then keeps.
        riaperto->btnContabilizzazione->trigger();
        test::TestProgram::Settle();
        QVERIFY(qobject_cast<TEdificioForm *>(riaperto->ChildForm()));
        auto *d = dynamic_cast<document::TDocument *>(riaperto->Document());
        QVERIFY(d);
        QCOMPARE(TipoSalvato(*d), 1);
        riaperto->close();
    }

    void aChildThatKeepsItsEditsKeepsTheWindow()
    {
        ProgrammaPassaggio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.form);
        QVERIFY(f.Focus(albero::kCentraleTermica));
        // The plant's name typed and not confirmed.
        db::TDataSet *pagina = &f.doc->Tree;
        pagina->Edit();
        pagina->FieldByName("Nome").SetAsString("Centrale nord");
        // "Annulla" to the question about the pending edits.
        QStringList chiesto;
        db::SetConfirmHandler([&](const std::string &domanda) {
            chiesto << QString::fromStdString(domanda);
            return db::caCancel;
        });
        struct Ripristina {
            ~Ripristina() { db::SetConfirmHandler({}); }
        } ripristina;
        f.window->btnContabilizzazione->trigger();
        test::TestProgram::Settle();
        QVERIFY(f.window->ChildForm() == f.form);
        QVERIFY(!f.window->btnContabilizzazione->isChecked());
        QCOMPARE(TipoSalvato(*f.doc), 1);
        QCOMPARE(chiesto.size(), 1);
        pagina->Cancel();
        f.window->close();
    }
};

KELVO_UI_TEST(PassaggioContabilizzazioneTest);

#include "PassaggioContabilizzazioneTest.moc"

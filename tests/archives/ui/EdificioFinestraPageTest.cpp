// The building editor's window page on a new project: the page of a window
// type, the limit without a climatic zone, the kind lock, the hidden print.

#include "TestPaths.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "archives/dmArchiveData.h"
#include "archives/ui/dlgAreaSottofinestra.h"
#include "archives/ui/frameEdificioFinestra.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "editor/ui/dialoghi/dlgInfoAggiuntive.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "engine/core/Clima.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::RegisterDocumentForm;
using kelvo::editor::ui::TDocumentForm;
using kelvo::editor::ui::TEdificioForm;

class EdificioFinestraPageTest : public QObject {
    Q_OBJECT

private slots:
    void laPaginaDellaFinestraNelProgetto()
    {
        test::TestProgram program;
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        editor::ui::RegistraPagineInvolucro();
        program.Start();
        const auto data = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() / "data";
        std::filesystem::copy_file(data / "Data.mdb", program.dir + "/app/Data.mdb");
        kelvo::archives::RegisterArchiveData();
        {
            auto *window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
            QVERIFY(window);
            auto *form = qobject_cast<TEdificioForm *>(window->ChildForm());
            auto *doc = dynamic_cast<document::TDocument *>(window->Document());
            QVERIFY(form && doc);
            test::TestProgram::Settle();
            // A window type in the project's windows folder, checked under the rules (TipoVerifica bit 0).
            const int cartella = db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?",
                                                 document::tree::kFinestre).AsInteger();
            doc->Tree.Append();
            doc->Tree.FieldByName("ParentID").SetAsInteger(cartella);
            doc->Tree.FieldByName("Tipo").SetAsInteger(archives::kTipoFinestra);
            doc->Tree.FieldByName("Nome").SetAsString("Finestra");
            doc->Tree.FieldByName("Posizione").SetAsInteger(1);
            doc->Tree.Post();
            const int id = doc->Tree.FieldByName("ID").AsInteger();
            db::ExecSQLParams(doc->Connection, "INSERT INTO Finestre (ID, Tipologia, U0, U, Uws, Dati_Produttore, "
                                               "Descrizione, DescrizioneCassonetto) VALUES (?, 0, 5, 5, 5, 1, "
                                               "'Telaio in legno', 'Cassonetto coibentato')", id);
            // An energy audit with a summer method under the 2015 rules.
            db::ExecSQLParams(doc->Connection, "UPDATE DatiGenerali SET TipoVerifica = 1, Zona = NULL, TipoCalcolo = 1, "
                                               "MetodoCalcolo = 0, MetodoCalcoloEstivo = 1, DataApplicazione = 42370");
            db::RefreshDataSet(doc->Finestre, "ID");
            db::RefreshDataSet(doc->DatiGenerali, "ID");
            form->TreeForm()->ReloadTree();
            test::TestProgram::Settle();
            framework::TDBVirtualNode *node = form->TreeForm()->Tree->Data().FindNodeByKey(id);
            QVERIFY(node);
            QVERIFY(form->Tree()->UserFocus(node));
            test::TestProgram::Settle();
            auto *page = qobject_cast<archives::ui::TEdificioFinestraFrame *>(form->TreeForm()->MultiPage->CurrentPage());
            QVERIFY(page);
            QVERIFY(page->pnlLimite->isVisibleTo(page));
            // No climatic zone: no limit, and the transmittance in the normal colour.
            QVERIFY(page->ceLimite->text().isEmpty());
            QVERIFY(!page->UwsFuoriLimite());
            QVERIFY(page->ceUws->styleSheet().isEmpty());
            // No room uses the window: the kind can change; no print module: no print command.
            QVERIFY(page->cbTipologia->isEnabled());
            QVERIFY(!page->btnStampaScheda->isVisibleTo(page));
            // Both sit on tabs that are not the current one.
            QVERIFY(!page->pnlEstivo->isHidden());
            QVERIFY(page->btnInfo->isVisibleTo(page) && !page->btnInfoCassonetto->isHidden());
            // Each opens the editor's dialog on its own description of the window's row.
            const std::pair<QPushButton *, QString> info[] = {{page->btnInfo, "Telaio in legno"},
                                                              {page->btnInfoCassonetto, "Cassonetto coibentato"}};
            for (const auto &[button, text] : info) {
                QString shown = "no dialog";
                QTimer::singleShot(0, [&shown] {
                    if (auto *d = qobject_cast<editor::ui::TfrmInfoAggiuntive *>(QApplication::activeModalWidget())) {
                        shown = d->edDescrizione->toPlainText();
                        d->reject();
                    }
                });
                button->click();
                test::TestProgram::Settle();
                QCOMPARE(shown, text);
            }
            QVERIFY(page->pnlClasse->isVisibleTo(page));
            // The window class is typed into its column.
            page->seClasse->setFocus();
            QTest::keyClick(page->seClasse, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(page->seClasse, "3");
            QTest::keyClick(page->seClasse, Qt::Key_Return);
            QCOMPARE(doc->Finestre.FieldByName("ClasseSerramenti").AsInteger(), 3);
            doc->Finestre.Post();

            // The scenario's page: bound at once, editable, no summer data, no exclusion, dimensions locked.
            db::ExecSQLParams(doc->Connection, "UPDATE DatiGenerali SET TipoVerifica = 3, TipoRiqualificazione = 2");
            db::RefreshDataSet(doc->DatiGenerali, "ID");
            {
                archives::ui::TScenarioFinestraFrame scenario(nullptr, *doc);
                QVERIFY(scenario.Editable());
                QVERIFY(scenario.DimensioniBloccate());
                QVERIFY(!scenario.pnlEscludi->isVisibleTo(&scenario));
                QVERIFY(scenario.pnlEstivo->isHidden());
                QVERIFY(doc->Finestre.Locate("ID", id));
                QCOMPARE(scenario.DataSource.DataSet(), static_cast<db::TDataSet *>(&doc->Finestre));
            }

            // A data check's row on a material: the archive opens on the document's material with the
            // control of the row focused, and the document's materials are read again afterwards.
            doc->Materiali.Append();
            doc->Materiali.FieldByName("Nome").SetAsString("Laterizio forato");
            doc->Materiali.FieldByName("Tipo").SetAsInteger(archives::ui::kTipoMateriale);
            doc->Materiali.FieldByName("Scenario").SetAsBoolean(false);
            doc->Materiali.FieldByName("Lambda").SetAsFloat(0.4);
            doc->Materiali.Post();
            const int materiale = doc->Materiali.FieldByName("ID").AsInteger();
            {
                archives::ui::TArchiveMaterialiForm archivio;
                QString focale, titolo;
                int sorgente = -1, mostrato = 0;
                bool selettori = true;
                QTimer::singleShot(400, &archivio, [&] {
                    focale = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                    titolo = archivio.windowTitle();
                    sorgente = archivio.GetArchiveSource();
                    selettori = archivio.barSelect->isVisible();
                    if (db::TDataSet *ds = archivio.TreeDataSet()) {
                        mostrato = ds->FieldByName("ID").AsInteger();
                    }
                    archivio.close();
                });
                archivio.Execute(doc, materiale, "ceDensita");
                QCOMPARE(sorgente, int(framework::asDocument));
                QVERIFY(!selettori);
                QCOMPARE(mostrato, materiale);
                QCOMPARE(titolo, QStringLiteral("Archivio materiali"));
                QCOMPARE(focale, QStringLiteral("ceDensita"));
            }
            QVERIFY(doc->Materiali.Active());
            window->close();
        }
        test::TestProgram::Settle();
        SetProgramDocumentFormClass(nullptr);
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
    }

    void lAreaDaLarghezzaEAltezza()
    {
        formula::SetLocaleDecimalSeparator(',');
        archives::ui::TAreaSottofinestraForm dialog;
        // A stored area shows its height; typing a new height gives the area and its formula.
        dialog.Prepara("Area cassonetto", 0.3, 1.2);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Area cassonetto"));
        QCOMPARE(dialog.edAltezza->CurrentValue().AsFloat(), 0.25);
        QCOMPARE(dialog.GetFormula(), std::string("1,2*0,25"));
        dialog.edAltezza->setFocus();
        dialog.edAltezza->selectAll();
        QTest::keyClicks(dialog.edAltezza, "0,4");
        QCOMPARE(dialog.GetArea(), 1.2 * 0.4);
        QCOMPARE(dialog.GetFormula(), std::string("1,2*0,4"));
        QCOMPARE(dialog.lblArea->text(), QStringLiteral("0,480"));
        // No width: the stored area has no height to show, and the area is 0.
        dialog.Prepara("Area sottofinestra", 0.5, 0);
        QVERIFY(dialog.edAltezza->CurrentValue().IsNullOrEmpty());
        QCOMPARE(dialog.GetArea(), 0.0);
        QCOMPARE(dialog.GetFormula(), std::string("0*0"));
    }

    void laSchedaDellaFinestraNellAnteprima()
    {
        test::TestProgram program;
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        editor::ui::RegistraPagineInvolucro();
        archives::ui::InstallStampaSchedaFinestra();
        program.Start();
        engine::SetDataFolder(std::string(KELVO_SOURCE_DIR) + "/data");
        const auto data = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() / "data";
        std::filesystem::copy_file(data / "Data.mdb", program.dir + "/app/Data.mdb");
        kelvo::archives::RegisterArchiveData();
        {
            auto *window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
            QVERIFY(window);
            auto *form = qobject_cast<TEdificioForm *>(window->ChildForm());
            auto *doc = dynamic_cast<document::TDocument *>(window->Document());
            QVERIFY(form && doc);
            test::TestProgram::Settle();
            const int cartella = db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?",
                                                 document::tree::kFinestre).AsInteger();
            doc->Tree.Append();
            doc->Tree.FieldByName("ParentID").SetAsInteger(cartella);
            doc->Tree.FieldByName("Tipo").SetAsInteger(archives::kTipoFinestra);
            doc->Tree.FieldByName("Nome").SetAsString("Finestra del soggiorno");
            doc->Tree.FieldByName("Posizione").SetAsInteger(1);
            doc->Tree.Post();
            const int id = doc->Tree.FieldByName("ID").AsInteger();
            db::ExecSQLParams(doc->Connection, "INSERT INTO Finestre (ID, Tipologia, Ag, Ug, Af, Uf, U0, U, Uws, "
                                               "Dati_Produttore) VALUES (?, 0, 1.2, 1.1, 0.5, 1.3, 1.4, 1.4, 1.4, 0)", id);
            db::RefreshDataSet(doc->Finestre, "ID");
            form->TreeForm()->ReloadTree();
            test::TestProgram::Settle();
            QVERIFY(form->Tree()->UserFocus(form->TreeForm()->Tree->Data().FindNodeByKey(id)));
            test::TestProgram::Settle();
            auto *page = qobject_cast<archives::ui::TEdificioFinestraFrame *>(form->TreeForm()->MultiPage->CurrentPage());
            QVERIFY(page);
            // With the sheet registered the command is there and shows the sheet's page.
            QVERIFY(page->btnStampaScheda->isVisibleTo(page));
            page->btnStampaScheda->click();
            test::TestProgram::Settle();
            QVERIFY2(window->Preview() != nullptr, qPrintable(program.TakeAsked().join('|')));
            QCOMPARE(window->Preview()->Title(), QString("Stampa scheda finestra"));
            QVERIFY(window->Preview()->PageCount() >= 1);
            window->Preview()->ClosePreview();
            test::TestProgram::Settle();
            QVERIFY(window->Preview() == nullptr);
            window->close();
        }
        test::TestProgram::Settle();
        SetProgramDocumentFormClass(nullptr);
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
        archives::ui::RegisterStampaSchedaFinestra({});
        engine::SetDataFolder("");
    }
};

KELVO_UI_TEST(EdificioFinestraPageTest);
#include "EdificioFinestraPageTest.moc"

// The building editor's window page on a new project: the page of a window
// type, the limit without a climatic zone, the kind lock, the hidden print.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "archives/dmArchiveData.h"
#include "archives/ui/ArchiviInvolucro.h"
#include "archives/ui/frameEdificioFinestra.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "engine/core/Clima.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <filesystem>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;

class EdificioFinestraPageTest : public QObject {
    Q_OBJECT

private slots:
    void laPaginaDellaFinestraNelProgetto()
    {
        test::TestProgram program;
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        archives::ui::RegistraPagineInvolucro();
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
            db::ExecSQLParams(doc->Connection, "INSERT INTO Finestre (ID, Tipologia, U0, U, Uws, Dati_Produttore) "
                                               "VALUES (?, 0, 5, 5, 5, 1)", id);
            db::ExecSQLParams(doc->Connection, "UPDATE DatiGenerali SET TipoVerifica = 1, Zona = NULL");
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
            window->close();
        }
        test::TestProgram::Settle();
        SetProgramDocumentFormClass(nullptr);
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
    }
};

KELVO_UI_TEST(EdificioFinestraPageTest);
#include "EdificioFinestraPageTest.moc"

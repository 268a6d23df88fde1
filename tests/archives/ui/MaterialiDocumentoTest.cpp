// A document's material edited in the materials archive opened on it: the
// page can be edited, the change reaches the layers made of the material in
// the same write, and a write that fails leaves the material as it was.

#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "archives/dmArchiveData.h"
#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "archives/ui/frameMateriale.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "archives/StruttureRegole.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::RegisterDocumentForm;
using kelvo::editor::ui::TDocumentForm;

namespace {

// The archive opened on the document's material; the action runs on its page
// once it shows, then the window closes.
void SullaPagina(document::TDocument &doc, int materiale,
                 const std::function<void(archives::ui::TArchiveMaterialiForm &, archives::ui::TMaterialeFrame &)> &azione)
{
    archives::ui::TArchiveMaterialiForm archivio;
    bool eseguita = false;
    QTimer::singleShot(300, &archivio, [&] {
        if (auto *page = qobject_cast<archives::ui::TMaterialeFrame *>(archivio.MultiPage->CurrentPage())) {
            eseguita = true;
            azione(archivio, *page);
        }
        archivio.close();
    });
    archivio.Execute(&doc, materiale, "ceSpessore");
    QVERIFY(eseguita);
}

void Digita(QWidget *e, const QString &testo)
{
    e->setFocus();
    if (auto *l = qobject_cast<QLineEdit *>(e)) l->selectAll();
    QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace

class MaterialiDocumentoTest : public QObject {
    Q_OBJECT

private slots:
    void unMaterialeDelDocumentoSiModificaNellArchivio()
    {
        test::TestProgram program;
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        editor::ui::RegistraPagineInvolucro();
        program.Start();
        const auto data = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path() / "data";
        std::filesystem::copy_file(data / "Data.mdb", program.dir + "/app/Data.mdb");
        kelvo::archives::RegisterArchiveData();
        QStringList messaggi;
        const TMessageHandler prima = SetMessageHandler([&](const TMessageRequest &r) {
            messaggi << r.Text;
            return QMessageBox::Ok;
        });
        {
            auto *window = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
            QVERIFY(window);
            auto *doc = dynamic_cast<document::TDocument *>(window->Document());
            QVERIFY(doc);
            test::TestProgram::Settle();
            db::TADOConnection &c = doc->Connection;
            // A material of given conductance and thickness, used by a layer of a wall.
            if (!doc->Materiali.Active()) doc->Materiali.Open();
            doc->Materiali.Append();
            doc->Materiali.FieldByName("Nome").SetAsString("Pannello isolante");
            doc->Materiali.FieldByName("Tipo").SetAsInteger(archives::ui::kTipoMateriale);
            doc->Materiali.FieldByName("Scenario").SetAsBoolean(false);
            doc->Materiali.FieldByName("Conduttanza").SetAsFloat(5);
            doc->Materiali.FieldByName("Spessore").SetAsFloat(3);
            doc->Materiali.Post();
            const int materiale = doc->Materiali.FieldByName("ID").AsInteger();
            const int cartella = db::LookupValue(c, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kStrutture).AsInteger();
            const int parete = doc->AddTreeNode("Muro", cartella, archives::kTipoStruttura, 1);
            db::ExecSQLParams(c, "INSERT INTO Strutture (ID, Tipologia, Rsi, Rse) VALUES (?, 0, 0.13, 0.04)", parete);
            db::ExecSQLParams(c, "INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) VALUES (?, 1, ?, 3)",
                              Variant::Array({parete, materiale}));

            // The page is editable; a new thickness goes to the material and to its layer.
            SullaPagina(*doc, materiale, [&](archives::ui::TArchiveMaterialiForm &a, archives::ui::TMaterialeFrame &p) {
                QWidget *spessore = p.findChild<QWidget *>("ceSpessore");
                QVERIFY(spessore && spessore->isEnabled());
                QVERIFY(!qobject_cast<QLineEdit *>(spessore)->isReadOnly());
                Digita(spessore, "4");
                QCOMPARE(a.TreeDataSet()->State(), db::dsEdit);
                a.btnConfirm->trigger();
                test::TestProgram::Settle();
                QCOMPARE(a.TreeDataSet()->State(), db::dsBrowse);
            });
            QCOMPARE(db::LookupValue(c, "SELECT Spessore FROM Materiali WHERE ID = ?", materiale).AsFloat(), 4.0);
            QCOMPARE(db::LookupValue(c, "SELECT Spessore FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsFloat(), 4.0);
            QVERIFY(doc->Materiali.Locate("ID", materiale));
            QCOMPARE(doc->Materiali.FieldByName("Spessore").AsFloat(), 4.0);

            // The layers cannot be written: nothing of the change is kept.
            db::ExecSQLParams(c, "CREATE TRIGGER StratiBloccati BEFORE UPDATE ON Strutture_Strati BEGIN "
                           "SELECT RAISE(ABORT, 'strati bloccati'); END");
            messaggi.clear();
            SullaPagina(*doc, materiale, [&](archives::ui::TArchiveMaterialiForm &a, archives::ui::TMaterialeFrame &p) {
                Digita(p.findChild<QWidget *>("ceSpessore"), "6");
                a.btnConfirm->trigger();
                test::TestProgram::Settle();
                if (a.TreeDataSet()->State() != db::dsBrowse) a.btnCancel->trigger();
            });
            QVERIFY2(!messaggi.isEmpty(), "the failed write is reported");
            QCOMPARE(db::LookupValue(c, "SELECT Spessore FROM Materiali WHERE ID = ?", materiale).AsFloat(), 4.0);
            QCOMPARE(db::LookupValue(c, "SELECT Spessore FROM Strutture_Strati WHERE ID_Struttura = ?", parete).AsFloat(), 4.0);
            db::ExecSQLParams(c, "DROP TRIGGER StratiBloccati");
            window->close();
        }
        SetMessageHandler(prima);
        test::TestProgram::Settle();
        SetProgramDocumentFormClass(nullptr);
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
    }
};

KELVO_UI_TEST(MaterialiDocumentoTest);

#include "MaterialiDocumentoTest.moc"

// The building editor's Liguria export on the offscreen platform: the
// folder dialog with its check box, one file per certification checked
// against the format's schema, the final message; and the refusal of a
// certification with two units before any dialog.

#include "TestPaths.h"
#include "EdificioProva.h"

#include "certificates/ValidazioneSchema.h"
#include "certificates/liguria/ui/ExportCelesteUI.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/EdificioOutputUI.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;

namespace {

// Runs the export command into an empty folder and checks the messages, the dialog's texts and the
// file written. A message handler answers the message boxes, and a timer that keeps looking for
// the modal dialog fills it in. The tests calculate first, then start the timer, then give the
// command, which does not return while its dialog is open.
class EsportaCelesteFinestra : public EdificioProva {
protected:
    std::vector<std::string> messaggi;
    framework::ui::TMessageHandler precedente;
    std::string cartella;
    int dialoghi = 0;
    std::string casella, titolo;
    ui::TFinestraCalcolo f;
    // The answers' timers die with the test.
    std::unique_ptr<QObject> contesto = std::make_unique<QObject>();

    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 5}, {"DataApplicazione", kData2014}});
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // The test archive's table lacks this column, so it is added before the export needs it.
        // As text, 010 keeps its leading zero.
        db::ExecSQLParams(archivio, "ALTER TABLE Province ADD COLUMN CodiceISTAT TEXT");
        db::ExecSQLParams(archivio, "UPDATE Province SET CodiceISTAT = '010'");
        cartella = dir + "/liguria";
        std::filesystem::create_directories(cartella);
        certificates::ui::RegistraExportCeleste();
        precedente = framework::ui::SetMessageHandler([this](const framework::ui::TMessageRequest &r) {
            messaggi.push_back(r.Text.toStdString());
            // Buttons is a set of flags: Yes is the answer wherever it is offered, so the
            // confirmation goes ahead, and Ok closes plain notices.
            return r.Buttons & QMessageBox::Yes ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        // Goes first: the pending timers' lambdas hold this fixture, and destroying their context
        // object cancels them before the rest is taken down.
        contesto.reset();
        framework::ui::SetMessageHandler(precedente);
        AzzeraDestinazioniUscita();
        EdificioProva::TearDown();
    }
    // Answers the folder dialog when it shows: the folder, the box ticked, OK.
    void RispondiCartella(int tentativi = 200)
    {
        QTimer::singleShot(5, contesto.get(), [this, tentativi] {
            auto *d = qobject_cast<certificates::ui::TdlgCartellaCeleste *>(QApplication::activeModalWidget());
            if (!d) {
                // Without the dialog it looks again 5 ms later. Starting from 200 that makes 201
                // looks, about one second, after which it gives up and dialoghi stays 0.
                if (tentativi > 0) RispondiCartella(tentativi - 1);
                return;
            }
            ++dialoghi;
            titolo = d->windowTitle().toStdString();
            casella = d->cbNonDisperdenti->text().toStdString();
            d->edCartella->setText(QString::fromStdString(cartella));
            d->cbNonDisperdenti->setChecked(true);
            d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
    }
};

TEST_F(EsportaCelesteFinestra, WritesOneValidFilePerCertificationAndSaysSo)
{
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(ui::ComandoUscitaVisibile(TComandoUscita::ExportCeleste, *doc));
    RispondiCartella();
    ASSERT_NO_THROW(ui::EseguiComandoUscitaFinestra(TComandoUscita::ExportCeleste, *doc, f));
    EXPECT_EQ(dialoghi, 1);
    EXPECT_EQ(casella, "Esporta strutture non disperdenti");
    EXPECT_EQ(titolo, "Seleziona cartella");
    ASSERT_FALSE(messaggi.empty());
    EXPECT_EQ(messaggi.front(), kConfermaCeleste);
    EXPECT_EQ(messaggi.back(), "Esportazione avvenuta correttamente.");
    const std::string file = cartella + "/Certificazione.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream testo;
    testo << in.rdbuf();
    // Each schema error becomes a failure of its own, so one run lists them all; a valid file adds
    // none.
    for (const std::string &e :
         certificates::ErroriSchema(testo.str(), std::string(KELVO_SOURCE_DIR) + "/data/xsd/liguria-celeste2.xsd"))
        ADD_FAILURE() << e;
    EXPECT_NE(testo.str().find("<centrale_termica>"), std::string::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cartella), std::filesystem::directory_iterator()), 1);
}

TEST_F(EsportaCelesteFinestra, ACertificationWithTwoUnitsIsRefusedBeforeTheDialog)
{
    const int secondo = Oggetto(doc->Subalterni, "Secondo", NodoDiTipo(document::tree::kEdificio),
                                document::tree::kSubalterno, 5, {});
    // Ties a second unit to the existing certification, the condition the export refuses.
    Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 2)",
           Variant::Array({certificazione, secondo}));
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    // Started although no dialog is expected: one that opened would be answered and counted
    // instead of blocking the test.
    RispondiCartella();
    try {
        ui::EseguiComandoUscitaFinestra(TComandoUscita::ExportCeleste, *doc, f);
        // Records the failure without leaving the test, so the checks on the dialog and the folder
        // still run.
        ADD_FAILURE() << "not refused";
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), kPiuSubalterniPerCertificazione);
    }
    QApplication::processEvents();
    EXPECT_EQ(dialoghi, 0);
    // SetUp created the folder empty, so this shows that nothing was written before the refusal.
    EXPECT_TRUE(std::filesystem::is_empty(cartella));
}

}  // namespace

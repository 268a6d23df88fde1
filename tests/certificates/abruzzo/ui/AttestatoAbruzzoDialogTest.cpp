// The Abruzzo certificate dialog on the small test building calculated with
// the regional method: the proposals shown but kept only on "Applica", the
// registry codes page, the subjects' separate columns, and the CSV export
// through its button with the checks, the file question and the message.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/abruzzo/ui/dlgAttestatoPrestazioneEnergeticaAbruzzo.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "framework/MemData.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTabBar>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TFileDialogRequest;
using framework::ui::TMessageRequest;

// Drives the certificate dialog through its real widgets on a small building, while replaced
// message and file handlers record each request and return prepared answers. The fixture sets the
// method and date before a test starts; a test then calculates if it needs to, prepares the dialog
// and clicks or closes it. What the dialog did is judged from the recorded requests, its edit
// buffer, the stored tables and the exported file. The handlers are process-wide state, so they
// are put back after each test.
class AttestatoAbruzzoDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    std::vector<TFileDialogRequest> files;
    QString file;
    // Returned for whatever question the dialog asks, so a test that expects a confirmation must
    // set Yes before the click.
    QMessageBox::StandardButton answer = QMessageBox::No;
    framework::ui::TMessageHandler previous;
    framework::ui::TFileDialogHandler previousFile;
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 9}, {"DataApplicazione", editor::testing::kData2014}});
        // The handler captures the fixture, and reads the answer when a question arrives, so a
        // test can change it between two clicks.
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        previousFile = framework::ui::SetFileDialogHandler([this](const TFileDialogRequest &r) {
            files.push_back(r);
            return file;
        });
        // Set after the handlers are installed, which is fine because the file handler reads it at
        // each request; a test can redirect a later export by assigning it again.
        file = QString::fromStdString(dir + "/registro.csv");
    }
    void TearDown() override
    {
        // Both handlers point into this fixture object and must be gone before it is destroyed, or
        // a later message would call into a dead object.
        framework::ui::SetMessageHandler(previous);
        framework::ui::SetFileDialogHandler(previousFile);
        EdificioProva::TearDown();
    }
    // An ASSERT inside a helper returns only from the helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    void Calcola()
    {
        ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
        // Puts the cursor back on the certification under test, wherever the calculation left it,
        // before a dialog is prepared from the document.
        doc->Certificazioni.Locate("ID", certificazione);
    }
    // Dumps the stored rows with fresh queries instead of reading the dialog's buffers, so edits
    // not yet applied do not appear. Ordering by ID keeps two dumps comparable as plain strings.
    std::string Tabelle()
    {
        std::string out;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Proprietari"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            q->Open();
            for (q->First(); !q->Eof(); q->Next()) {
                // Null gets its own mark, so a column that changes from null to an empty string
                // counts as a difference.
                for (const auto &f : q->Fields()) out += f->IsNull() ? "<null>;" : f->AsString() + ";";
                out += "\n";
            }
        }
        return out;
    }
    // Fills what the export's checks ask for, so that a test can take away a single value and know
    // which complaint to expect.
    void DatiCompleti()
    {
        Generali({{"Indirizzo", "Via Roma"}, {"Civico", "3"}, {"CAP", "65121"}, {"Comune", "Pescara"},
                  {"Provincia", "PE"}, {"AnnoCostruzione", 1975}, {"TipoSoggettoCertificatore", 2},
                  {"TipologiaEdilizia", 3}, {"TipologiaCostruttiva", 2}});
        // The release date set here, 5 March 2014, closes the exported line as 05/03/2014.
        Modifica(doc->Certificazioni, certificazione,
                 {{"NumeroAppartamenti", 1}, {"Provenienza", "Rilievo"}, {"Sopralluogo1", true},
                  {"AnnoInstallazioneRiscaldamento", 2005}, {"AnnoInstallazioneACS", 2005},
                  {"VeNetTipoRiscaldamento", 1}, {"VeNetCombustibileRiscaldamento", 1}, {"VeNetTipoACS", 1},
                  {"VeNetCombustibileACS", 1}, {"ABTipoRichiesta", 2},
                  {"DataRilascio", Variant::FromDateTime(EncodeDate(2014, 3, 5))}});
        Esegui("INSERT INTO Certificazioni_DatiCatastali (ParentID, Foglio, Mappale) VALUES (?, '12', '345')",
               certificazione);
        // The owner is tied to the certification through IDCertificazione, whereas the cadastral
        // row above uses ParentID.
        Esegui("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia, "
               "Telefono, CAP, Email) VALUES (?, 'Bianchi', 'Anna', 'Corso Vittorio', '5', 'Pescara', 'PE', "
               "'085 123', '65121', 'anna@example.it')",
               certificazione);
    }
};

TEST_F(AttestatoAbruzzoDialog, IsTheOutputTargetOfAbruzzoDocuments)
{
    RegistraAttestatoAbruzzo();
    EXPECT_TRUE(editor::DestinazioneRegistrata("TAttestatoPrestazioneEnergeticaAbruzzoForm"));
}

TEST_F(AttestatoAbruzzoDialog, TheProposalsShowAndCancellingLeavesTheDocumentAsItWas)
{
    // One stored name feeds two edits: "Rossi Mario" must come out as surname Rossi and name
    // Mario.
    Modifica(doc->Certificazioni, certificazione, {{"Costruttore", "Rossi Mario"}});
    ASSERT_NO_FATAL_FAILURE(Calcola());
    // Taken after the calculation and before the dialog exists, so only changes made by the dialog
    // can make the final comparison fail.
    const std::string prima = Tabelle();
    TAttestatoPrestazioneEnergeticaAbruzzoForm d;
    d.Prepare(*doc);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Attestato di certificazione energetica");
    // Every page's tab shows: none behind the tab bar's scroll arrows.
    QTabBar *bar = d.Pages->tabBar();
    // The last tab's right edge must lie within the bar; if it does, the tabs before it fit too.
    // The dialog is shown first so that the layout has real widths.
    EXPECT_LE(bar->tabRect(d.Pages->count() - 1).right(), bar->width()) << bar->width();
    int abruzzo = -1;
    for (int i = 0; i < d.Pages->count(); ++i)
        if (d.Pages->tabText(i) == "Abruzzo") abruzzo = i;
    // The page is searched by its title, so its position may change; -1 means it was not found and
    // the rest would test the wrong page.
    ASSERT_GE(abruzzo, 0);
    d.Pages->setCurrentIndex(abruzzo);
    EXPECT_EQ(d.cbTipo[0]->currentText(), "Autonomo cds (camera stagna condensazione)");
    EXPECT_EQ(d.cbRinnTermica->currentText(), "Altro");
    EXPECT_TRUE(d.cbTipoRichiesta->isEnabled());
    QStringList offerti;
    // Starts at 1, leaving the combo's first entry out of the comparison.
    for (int i = 1; i < d.cbTipoRichiesta->count(); ++i) offerti << d.cbTipoRichiesta->itemText(i);
    EXPECT_EQ(offerti, (QStringList{"Passaggio di propriet\u00e0", "Riqualificazione energetica", "Nuova locazione"}));
    auto *cognome = d.findChild<QLineEdit *>("ABCostruttoreCognome");
    auto *nome = d.findChild<QLineEdit *>("ABCostruttoreNome");
    ASSERT_TRUE(cognome && nome);
    EXPECT_EQ(cognome->text(), "Rossi");
    EXPECT_EQ(nome->text(), "Mario");
    // Nothing has been typed yet: the proposals alone already count as a change that can be
    // applied.
    EXPECT_TRUE(d.btnApplica->isEnabled());
    // The registry's fuel lists replace the calculated fuels.
    EXPECT_TRUE(d.edCombustibile[0]->isHidden());
    EXPECT_TRUE(d.cbRichiesta->isHidden());

    // A code chosen by the user goes to the buffer too.
    d.cbCombustibile[0]->setCurrentIndex(d.cbCombustibile[0]->findText("GPL"));
    // The combo stores a code and not its text: GPL becomes 2. Had findText missed, it would have
    // given -1 and cleared the selection, and this check would fail.
    EXPECT_EQ(d.Model()->Certificazioni.FieldByName("VeNetCombustibileRiscaldamento").AsInteger(), 2);
    // Cleared so that the count below covers only what closing the dialog asks.
    messages.clear();
    answer = QMessageBox::No;
    d.close();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, "Si conferma la modifica dei dati ?");
    // Answering No must drop both the proposals and the GPL choice, so the three tables read
    // exactly as before.
    EXPECT_EQ(Tabelle(), prima);
}

TEST_F(AttestatoAbruzzoDialog, TheExportChecksFirstThenAsksForTheFileAndWritesOneLine)
{
    DatiCompleti();
    // Removes the one value the first click must complain about; the other data stay complete.
    Esegui("UPDATE Proprietari SET Telefono = NULL");
    ASSERT_NO_FATAL_FAILURE(Calcola());
    TAttestatoPrestazioneEnergeticaAbruzzoForm d;
    d.Prepare(*doc);
    d.show();
    QTest::mouseClick(d.btnEsportaCSV, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.startsWith("Alcuni dati sono mancanti o incompleti:")) << messages[0].Text.toStdString();
    EXPECT_TRUE(messages[0].Text.contains("Telfono proprietario mancante"));
    EXPECT_TRUE(files.empty()) << "no file is asked for before the data are complete";
    EXPECT_FALSE(std::filesystem::exists(file.toStdString()));

    // The user types the phone: the export stores it first. The test data
    // lack the licensed tables, so the result is not valid: the prints'
    // question comes before the file, "No" writes nothing, "Sì" goes on.
    d.Model()->SetProprietario("Telefono", std::string("085 123"));
    const std::string domanda = editor::DomandaRisultatoNonValido(*doc);
    // With an empty question the next click would go straight to the file, and the refusal could
    // not be tested.
    ASSERT_FALSE(domanda.empty());
    messages.clear();
    QTest::mouseClick(d.btnEsportaCSV, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text.toStdString(), domanda);
    EXPECT_TRUE(files.empty());
    messages.clear();
    answer = QMessageBox::Yes;
    QTest::mouseClick(d.btnEsportaCSV, Qt::LeftButton);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].Save);
    EXPECT_EQ(files[0].Caption, "Esportazione CSV");
    EXPECT_EQ(files[0].Filter, "Formato CSV|*.csv");
    // The first message is the question about the result, answered Yes; the second is the outcome.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Text, "Esportazione eseguita con successo!");
    // Binary mode keeps the carriage return, which the check on the line's end needs.
    std::ifstream in(file.toStdString(), std::ios::binary);
    const std::string riga((std::istreambuf_iterator<char>(in)), {});
    // Searching backwards from position 0 can match only at the start, so this tests the line's
    // prefix.
    EXPECT_EQ(riga.rfind("1,1,\"Edifici residenziali\",Pescara,", 0), 0u) << riga;
    // Twelve characters: ten for the date and two for the line end.
    EXPECT_EQ(riga.substr(riga.size() - 12), "05/03/2014\r\n");

    // A failed write names its cause under the export's sentence.
    file = QString::fromStdString(dir + "/manca/registro.csv");
    messages.clear();
    QTest::mouseClick(d.btnEsportaCSV, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 2u);
    const QStringList righe = messages[1].Text.split('\n');
    ASSERT_GE(righe.size(), 2);
    EXPECT_EQ(righe[0], "Si sono verificati degli errori nella funzione di esportazione");
    EXPECT_FALSE(righe[1].trimmed().isEmpty());
}

TEST_F(AttestatoAbruzzoDialog, AMunicipalityDroppedOnTheWorksDirectorFillsItsColumns)
{
    TAttestatoPrestazioneEnergeticaAbruzzoForm d;
    d.Prepare(*doc);
    framework::TMemData comune;
    comune.CreateField("Nome", db::FieldType::String, 255);
    comune.CreateField("Provincia", db::FieldType::String, 2);
    comune.Open();
    comune.AppendRecord({std::string("Sulmona"), std::string("AQ")});
    comune.First();
    bool archivio = false;
    // The hook decides whether a drag carries a municipality; the null result stands for a drag
    // from elsewhere. The mime data stay empty, since the hook ignores them.
    d.ComuneTrascinato = [&](const QMimeData &) { return archivio ? static_cast<db::TDataSet *>(&comune) : nullptr; };
    auto *edit = d.findChild<QLineEdit *>("ABDirettoreLavoriComune");
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->isEnabled());
    ASSERT_TRUE(edit->acceptDrops());
    QMimeData mime;
    // Repeats what Qt does with a real drag: the drop is delivered only if the enter event was
    // accepted. The event starts out ignored, so acceptance has to come from its handling.
    const auto lascia = [&] {
        QDragEnterEvent entra(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        entra.ignore();
        QCoreApplication::sendEvent(edit, &entra);
        if (!entra.isAccepted()) return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &drop);
        return true;
    };
    // Nothing from the municipalities archive: the edit is left alone.
    lascia();
    EXPECT_TRUE(d.Model()->Certificazioni.FieldByName("ABDirettoreLavoriComune").IsNull());
    archivio = true;
    EXPECT_TRUE(lascia());
    EXPECT_EQ(d.Model()->Certificazioni.FieldByName("ABDirettoreLavoriComune").AsString(), "Sulmona");
    EXPECT_EQ(edit->text(), "Sulmona");
    // With its province, in the group's own edit.
    EXPECT_EQ(d.Model()->Certificazioni.FieldByName("ABDirettoreLavoriProvincia").AsString(), "AQ");
    auto *provincia = d.findChild<QLineEdit *>("ABDirettoreLavoriProvincia");
    ASSERT_TRUE(provincia);
    EXPECT_TRUE(provincia->isEnabled());
    EXPECT_EQ(provincia->text(), "AQ");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    // Drops the buffered municipality and province before the dialog goes out of scope.
    d.Model()->CancelEdits();
}

TEST_F(AttestatoAbruzzoDialog, WithoutCalculationTheExportIsRefused)
{
    TAttestatoPrestazioneEnergeticaAbruzzoForm d;
    d.Prepare(*doc);
    d.show();
    QTest::mouseClick(d.btnEsportaCSV, Qt::LeftButton);
    // Must be an ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text, "Calcolo non ancora effettuato");
    EXPECT_TRUE(files.empty());
}

} // namespace
} // namespace kelvo::certificates::ui

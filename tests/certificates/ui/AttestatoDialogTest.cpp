// The national 2015 certificate dialog on the small test building: the pages
// the mode shows, the proposed reason kept only on confirmation, and the
// standard XML export from the button.
#include "editor/EdificioProva.h"

#include "certificates/ui/dlgAttestatoPrestazioneEnergetica2015.h"
#include "editor/EdificioCalcolo.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/DateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

// Fixture that adds a recording message handler to the base test building. While a test runs, each
// request the dialogs pass to the handler is appended to messages and answered at once with
// answer, so no box waits for a user. A test sets answer before the click that raises the question
// and reads messages.back() afterwards.
class AttestatoDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    // Read when a message arrives, not when the handler is installed, because the lambda holds
    // this. A test can therefore change it between two clicks.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Kept so that TearDown can put it back: the installed lambda points to this fixture, which is
    // destroyed after the test.
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        // The base runs first, since manager, doc and the row ids used below are its members.
        EdificioProva::SetUp();
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // The table stays empty. The statement has no IF NOT EXISTS, so it expects an archive that
        // does not have the table yet.
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        // The certificate row leaves the dataset's transaction before the dialog reads it.
        doc->Certificazioni.Locate("ID", certificazione);
        // The unit is linked only when the certificate has none, so a link that already exists is
        // not doubled.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
};

TEST_F(AttestatoDialog, PagesByMode)
{
    // Mode 1 gives the certificate and mode 0 the qualification. Pages are hidden, not removed, so
    // the indices mean the same in both modes: 3 shows only in mode 1 and 2 only in mode 0. The
    // button is tested with isHidden because isVisible would be false for any child of a window
    // that was not shown.
    TAttestatoPrestazioneEnergetica2015Form ape;
    ape.Prepare(*doc, 1);
    EXPECT_EQ(ape.windowTitle(), "Attestato di prestazione energetica");
    EXPECT_TRUE(ape.Pages->isTabVisible(3));
    EXPECT_EQ(ape.Pages->tabText(3), "Raccomandazioni");
    EXPECT_FALSE(ape.Pages->isTabVisible(2));
    EXPECT_FALSE(ape.btnEsportaXML->isHidden());
    TAttestatoPrestazioneEnergetica2015Form aqe;
    aqe.Prepare(*doc, 0);
    EXPECT_EQ(aqe.windowTitle(), "Attestato di qualificazione energetica");
    EXPECT_FALSE(aqe.Pages->isTabVisible(3));
    EXPECT_TRUE(aqe.Pages->isTabVisible(2));
    EXPECT_EQ(aqe.Pages->tabText(2), "Caratteristiche costruttive");
    EXPECT_EQ(aqe.Pages->tabText(5), "Soggetto compilatore");
    EXPECT_EQ(aqe.edSupVetro->text(), "3.600");
    EXPECT_TRUE(aqe.btnEsportaXML->isHidden());
}

TEST_F(AttestatoDialog, CancelDiscardsTheProposedReason)
{
    // Kind of work 6 with a stored reason of 0 makes the dialog propose "Riqualificazione
    // energetica" on opening. The list is locked on it, yet Apply is enabled, because the proposal
    // differs from what is stored.
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 0}});
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        EXPECT_FALSE(d.cbRichiesta->isEnabled());
        EXPECT_EQ(d.cbRichiesta->currentText(), "Riqualificazione energetica");
        EXPECT_TRUE(d.btnApplica->isEnabled());
        // Set just before Cancel, whose question asks whether to confirm the changes. The default
        // Yes would accept the proposal instead of dropping it.
        answer = QMessageBox::No;
        d.show();
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    // Read from the database after the dialog is gone: still the 0 written at the start.
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 0);
}

TEST_F(AttestatoDialog, CadastralDataOfTheBuildingsAreStoredOnApply)
{
    // An allowed object and reason: nothing is proposed on opening.
    Modifica(doc->Certificazioni, certificazione, {{"APEOggetto", 1}});
    Generali({{"APERichiesta", 1}});
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    ASSERT_EQ(d.GridEdifici->rowCount(), 1);
    // Apply starts disabled, so the two cell edits below are what enables it.
    EXPECT_FALSE(d.btnApplica->isEnabled());
    // Columns 2 and 3 are the Foglio and Particella read back below. Setting an item's text goes
    // through the table's model, so the change is signalled as it is for a typed cell.
    d.GridEdifici->item(0, 2)->setText("12");
    d.GridEdifici->item(0, 3)->setText("345");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d.btnApplica->isEnabled());
    // The cadastral data belong to the building, which is the parent of the unit in the tree.
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
    EXPECT_EQ(Valore("SELECT Foglio FROM Edifici WHERE ID = ?", edificio).AsString(), "12");
    EXPECT_EQ(Valore("SELECT Particella FROM Edifici WHERE ID = ?", edificio).AsString(), "345");
    EXPECT_TRUE(d.Model()->HasCadastralData());

    // The plant's installation year, completed on the plants page.
    ASSERT_EQ(d.GridImpianti->rowCount(), 1);
    std::vector<std::string> before;
    d.Model()->CheckData(before, false);
    // The baseline: the plants entry is reported once while the year is missing. Without it, the
    // zero at the end would prove nothing.
    EXPECT_EQ(std::count(before.begin(), before.end(), "Impianti per la produzione di energia termica"), 1);
    d.GridImpianti->item(0, 1)->setText("2010");
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_EQ(Valore("SELECT AnnoInstallazione FROM GeneratoriTermici").AsInteger(), 2010);
    std::vector<std::string> missing;
    d.Model()->CheckData(missing, false);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Impianti per la produzione di energia termica"), 0);
}

TEST_F(AttestatoDialog, ExportRefusesAnUncalculatedDocumentAndWritesAValidFile)
{
    // One path serves four attempts: not calculated, data missing, refused by the schema, and
    // accepted. The file must be absent after each refusal, so its presence at the end comes from
    // the last export alone.
    const std::string file = dir + "/ape.xml";
    TAttestatoPrestazioneEnergetica2015Form d;
    d.ExportFileName = QString::fromStdString(file);
    d.Prepare(*doc, 1);
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.contains("Calcolo non ancora effettuato")) << messages.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));

    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    // A new form is prepared after each change to the document, so none works on data read before
    // it.
    TAttestatoPrestazioneEnergetica2015Form e;
    e.ExportFileName = QString::fromStdString(file);
    e.Prepare(*doc, 1);
    // The missing data stop the export: the file is not written.
    QTest::mouseClick(e.btnEsportaXML, Qt::LeftButton);
    EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Complete data: the file is written and satisfies the schema shipped beside the program.
    std::filesystem::create_directories(app + "/xsd");
    // copy_file fails if the target exists, so the schema is not there until now and the two
    // refusals above happen without it.
    std::filesystem::copy_file(KELVO_SOURCE_DIR "/data/xsd/ape2015-standard.xsd", app + "/xsd/ape2015-standard.xsd");
    Generali({{"Indirizzo", "Via Roma"}, {"Civico", "1"}, {"CAP", "20100"}, {"AnnoCostruzione", 1975},
              {"APERichiesta", 1}, {"NomeSoggettoCertificatore", "Anna"}, {"CognomeSoggettoCertificatore", "Rossi"}});
    // The dates agree with each other: the expiry is one day short of ten years after the issue,
    // and the inspection comes two weeks before it.
    Modifica(doc->Certificazioni, certificazione,
             {{"CodiceCertificato", "0001"}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2016, 3, 15))},
              {"DataScadenza", Variant::FromDateTime(EncodeDate(2026, 3, 14))}, {"Piano", "1"},
              {"CoordinateGISX", 9.19}, {"CoordinateGISY", 45.46}, {"NumeroAppartamenti", 1}, {"APEOggetto", 1},
              {"Sopralluogo", true}, {"DataSopralluogo", Variant::FromDateTime(EncodeDate(2016, 3, 1))},
              {"Interventi", "<Document><Interventi><Intervento><Nome>Coibentazione della copertura</Nome><Ris>0</Ris>"
                             "<Q>70</Q><Classe>C</Classe><TR>6</TR></Intervento></Interventi>"
                             "<PER><Q>60</Q><Classe>B</Classe><TR>6</TR></PER></Document>"}});
    // These two updates write straight to the tables what the grids of the dialog would store, and
    // have no WHERE because all rows may take the same values.
    Esegui("UPDATE Edifici SET Foglio = '12', Particella = '345', TipoCatasto = 1");
    Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2010");
    {
        // Without the municipality's codes the schema refuses the file and names what fails.
        TAttestatoPrestazioneEnergetica2015Form r;
        r.ExportFileName = QString::fromStdString(file);
        r.Prepare(*doc, 1);
        QTest::mouseClick(r.btnEsportaXML, Qt::LeftButton);
        EXPECT_TRUE(messages.back().Text.startsWith("Il file XML non rispetta lo schema del formato nazionale:"));
        EXPECT_TRUE(messages.back().Text.contains("codiceISTAT"));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Only the two codes change between the refused export and this one, so they account for the
    // success.
    Generali({{"CodiceISTAT", "015146"}, {"CodiceCatastale", "F205"}});
    TAttestatoPrestazioneEnergetica2015Form f;
    f.ExportFileName = QString::fromStdString(file);
    f.Prepare(*doc, 1);
    answer = QMessageBox::Yes;
    QTest::mouseClick(f.btnEsportaXML, Qt::LeftButton);
    EXPECT_EQ(messages.back().Text.toStdString(), "Esportazione XML effettuata con successo.");
    ASSERT_TRUE(std::filesystem::exists(file));
    // A second check of the file with an outside validator. xmllint must be on the PATH: a missing
    // tool gives a non-zero status too and fails the test. Its output is dropped, so a failure
    // shows only that status.
    const std::string cmd = "xmllint --noout --schema '" KELVO_SOURCE_DIR "/data/xsd/ape2015-standard.xsd' '" + file +
                            "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

} // namespace
} // namespace kelvo::certificates::ui

// The national 2015 certificate dialog on the small test building: the pages
// the mode shows, the proposed reason kept only on confirmation, and the
// standard XML export from the button.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/DatiCertificatoProva.h"

#include "certificates/DichiarazioneIndipendenza.h"

#include "certificates/nazionale/ui/dlgAttestatoPrestazioneEnergetica2015.h"
#include "document/TreeKinds.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "lib/db/GenUtilsData.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioOutput.h"
#include "engine/core/Errors.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/DateTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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

// Fixture for the dialog tests. SetUp replaces the message boxes with a recorder that answers from
// a field, so no test waits for a person. A test prepares the document with Generali, Modifica or
// Esegui, opens the dialog with Prepare, drives its widgets as a user would, then reads the
// outcome from the database with Valore or from the dialog's own model. A change counts as stored
// only after "Applica", which is why many tests open the dialog in a block and query once it is
// gone.
class AttestatoDialog : public editor::testing::EdificioProva {
public:
    // Grows for the whole test, so the checks look at back(), and a test that counts messages or
    // expects none clears the list first.
    std::vector<TMessageRequest> messages;
    // Read at the moment each message arrives, so a test can change it between two clicks on the
    // same dialog.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // The handler that was active before SetUp, kept so that TearDown can put it back.
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        // The lambda captures the fixture itself, not a copy of the answer: it must be uninstalled
        // before the fixture is destroyed.
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        // The table starts empty. The export tests add region 3 to it, to match the "3" they write
        // in the document's Regione.
        db::ExecSQLParams(archivio, "CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)");
        // The certificate row leaves the dataset's transaction before the dialog reads it.
        doc->Certificazioni.Locate("ID", certificazione);
        // The link between certificate and unit is added only when there is none yet, so the
        // certificate has at least one unit and an existing link is not doubled.
        if (Valore("SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", certificazione)
                .AsInteger() == 0)
            Esegui("INSERT INTO Certificazioni_Subalterni (CertificazioneID, SubalternoID, Posizione) VALUES (?, ?, 1)",
                   Variant::Array({certificazione, subalterno}));
    }
    void TearDown() override
    {
        // The recorder goes first, since it points into this object and the base teardown may
        // still run code that shows a message.
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
};

TEST_F(AttestatoDialog, PagesByMode)
{
    TAttestatoPrestazioneEnergetica2015Form ape;
    // The second argument is the mode: 1 opens the performance certificate, 0 the qualification
    // one. Pages 2 and 3 take turns: 1 shows page 3 and hides 2, 0 does the reverse. A hidden tab
    // keeps its index in a QTabWidget, so the same numbers serve both modes.
    ape.Prepare(*doc, 1);
    EXPECT_EQ(ape.windowTitle(), "Attestato di prestazione energetica");
    EXPECT_TRUE(ape.Pages->isTabVisible(3));
    EXPECT_EQ(ape.Pages->tabText(3), "Raccomandazioni");
    EXPECT_FALSE(ape.Pages->isTabVisible(2));
    // The dialog is not shown in this test, so isVisible() would be false for its buttons whatever
    // the mode. isHidden() tells instead whether a button was hidden explicitly.
    EXPECT_FALSE(ape.btnEsportaXML->isHidden());
    EXPECT_TRUE(ape.btnEsportaXMLEsteso->isHidden());
    TAttestatoPrestazioneEnergetica2015Form aqe;
    aqe.Prepare(*doc, 0);
    EXPECT_EQ(aqe.windowTitle(), "Attestato di qualificazione energetica");
    EXPECT_FALSE(aqe.Pages->isTabVisible(3));
    EXPECT_TRUE(aqe.Pages->isTabVisible(2));
    EXPECT_EQ(aqe.Pages->tabText(2), "Caratteristiche costruttive");
    EXPECT_EQ(aqe.Pages->tabText(5), "Soggetto compilatore");
    // The glass transmittance is shown with three decimals and a decimal comma, whatever digits
    // the value itself has.
    EXPECT_EQ(aqe.edSupVetro->text(), "3,600");
    EXPECT_TRUE(aqe.btnEsportaXML->isHidden());
    EXPECT_TRUE(aqe.btnEsportaXMLEsteso->isHidden());
}

TEST_F(AttestatoDialog, CancelDiscardsTheProposedReason)
{
    // With intervention type 6 and no reason stored, the dialog proposes the reason by itself and
    // locks the list. The proposal is already a pending change, so "Applica" is enabled before
    // anything is typed.
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 0}});
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        EXPECT_FALSE(d.cbRichiesta->isEnabled());
        EXPECT_EQ(d.cbRichiesta->currentText(), "Riqualificazione energetica");
        EXPECT_TRUE(d.btnApplica->isEnabled());
        // The answer is set before the click because the question is asked, and answered by the
        // recorder, inside mouseClick.
        answer = QMessageBox::No;
        d.show();
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    // The dialog is already destroyed here, so this also covers a proposal that would be written
    // on closing: the stored reason is still the 0 set at the start.
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 0);
}

// A certificate without its own position opens on the site's, to confirm
// with the rest; a position of its own stays. A declaration shows only once
// its case is chosen, and says so while none is.
TEST_F(AttestatoDialog, TheSitePositionAndTheDeclarationAsTheCertifierSeesThem)
{
    // The site's position is given in degrees, minutes and seconds turned into decimals. 45 +
    // 28/60 + 6.27/3600 is 45.468408..., shown as 45.46841, and 9 + 10/60 + 23.24/3600 is
    // 9.173122..., shown as 9.17312: five decimals, rounded.
    Generali({{"Latitudine", 45.0 + 28.0 / 60 + 6.27 / 3600},
              {"Longitudine", 9.0 + 10.0 / 60 + 23.24 / 3600},
              {"NomeSoggettoCertificatore", "Anna"},
              {"CognomeSoggettoCertificatore", "Rossi"}});
    Modifica(doc->Certificazioni, certificazione,
             {{"CoordinateGISX", Variant::Null()}, {"CoordinateGISY", Variant::Null()},
              {"APEDichiarazioneIndipendenza", Variant::Null()}});
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        EXPECT_EQ(d.edLatitudine->text(), "45.46841");
        EXPECT_EQ(d.edLongitudine->text(), "9.17312");
        // The position taken from the site is pending like a typed one, so it can be confirmed
        // without touching a field.
        EXPECT_TRUE(d.btnApplica->isEnabled());
        EXPECT_EQ(d.memoDichiarazione->toPlainText(), "");
        EXPECT_EQ(d.memoDichiarazione->placeholderText().toStdString(), kDichiarazioneDaScegliere);
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    }
    // What is stored is the rounded figure the certifier saw, not the site's full value; the Y
    // coordinate holds the latitude and X the longitude.
    EXPECT_DOUBLE_EQ(Valore("SELECT CoordinateGISY FROM Certificazioni WHERE ID = ?", certificazione).AsFloat(), 45.46841);
    EXPECT_DOUBLE_EQ(Valore("SELECT CoordinateGISX FROM Certificazioni WHERE ID = ?", certificazione).AsFloat(), 9.17312);

    Modifica(doc->Certificazioni, certificazione,
             {{"CoordinateGISX", 8.5}, {"CoordinateGISY", 44.9}, {"APEDichiarazioneIndipendenza", 2}});
    TAttestatoPrestazioneEnergetica2015Form e;
    e.Prepare(*doc, 1);
    // A position of the certificate's own is shown with the digits it has, 44.9 and not 44.90000,
    // and the site's latitude of 45.46841 does not replace it.
    EXPECT_EQ(e.edLatitudine->text(), "44.9");
    EXPECT_EQ(e.edLongitudine->text(), "8.5");
    EXPECT_EQ(e.memoDichiarazione->toPlainText().toStdString(), TestoDichiarazioneIndipendenza("Anna", "Rossi", 2));
}

TEST_F(AttestatoDialog, CadastralDataOfTheBuildingsAreStoredOnApply)
{
    // An allowed object and reason: nothing is proposed on opening.
    Modifica(doc->Certificazioni, certificazione, {{"APEOggetto", 1}});
    Generali({{"APERichiesta", 1}});
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    ASSERT_EQ(d.GridEdifici->rowCount(), 1);
    // The starting point of the test: with "Applica" disabled here, its being enabled after the
    // two cells are filled can only come from those cells.
    EXPECT_FALSE(d.btnApplica->isEnabled());
    // Columns 2 and 3 of the buildings grid are the sheet and the parcel, stored in Foglio and
    // Particella.
    d.GridEdifici->item(0, 2)->setText("12");
    d.GridEdifici->item(0, 3)->setText("345");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_FALSE(d.btnApplica->isEnabled());
    // The grid's row is a building, while the fixture knows the unit: the building is the unit's
    // parent in the Tree table.
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
    EXPECT_EQ(Valore("SELECT Foglio FROM Edifici WHERE ID = ?", edificio).AsString(), "12");
    EXPECT_EQ(Valore("SELECT Particella FROM Edifici WHERE ID = ?", edificio).AsString(), "345");
    EXPECT_TRUE(d.Model()->HasCadastralData());

    // The plant's installation year, completed on the plants page.
    ASSERT_EQ(d.GridImpianti->rowCount(), 1);
    std::vector<std::string> before;
    // CheckData adds to the list the name of each group of data that is incomplete. The plant's
    // entry must be there once before the year is typed, or its absence afterwards would prove
    // nothing.
    d.Model()->CheckData(before, false);
    EXPECT_EQ(std::count(before.begin(), before.end(), "Impianti per la produzione di energia termica"), 1);
    d.GridImpianti->item(0, 1)->setText("2010");
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_EQ(Valore("SELECT AnnoInstallazione FROM GeneratoriTermici").AsInteger(), 2010);
    std::vector<std::string> missing;
    d.Model()->CheckData(missing, false);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), "Impianti per la produzione di energia termica"), 0);
}

TEST_F(AttestatoDialog, ThePlantGridShowsCarrierAndPowerAndTakesTheVenetoType)
{
    const int generatore = Valore("SELECT ID FROM GeneratoriTermici").AsInteger();
    // The year is filled in beforehand so that, in the second half, the missing regional type is
    // the only reason left for the plant to be reported incomplete.
    Esegui("UPDATE GeneratoriTermici SET Potenza = 24.5, AnnoInstallazione = 2010 WHERE ID = ?", generatore);
    // The inner join gives no row when the generator's fuel has no match in Combustibili. The name
    // is then empty, and the grid is expected to show "Energia elettrica" as the carrier.
    const std::string combustibile = Valore("SELECT Combustibili.Nome FROM Combustibili INNER JOIN GeneratoriTermici "
                                            "ON GeneratoriTermici.Combustibile = Combustibili.ID").AsString();
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridImpianti->rowCount(), 1);
        EXPECT_EQ(d.GridImpianti->horizontalHeaderItem(0)->text(), QString("Nome impianto"));
        EXPECT_EQ(d.GridImpianti->item(0, 3)->text().toStdString(),
                  combustibile.empty() ? std::string("Energia elettrica") : combustibile);
        EXPECT_EQ(d.GridImpianti->item(0, 4)->text(), QString("24,50"));
        // Outside the Veneto method the first column is a plain cell with the plant's name; the
        // list of types is a widget placed in the cell only when the method is 8.
        EXPECT_EQ(d.GridImpianti->cellWidget(0, 0), nullptr);
    }

    // The Veneto method names the plant by its regional type, which the certificate requires.
    Generali({{"MetodoCalcolo", 8}});
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    EXPECT_EQ(d.GridImpianti->horizontalHeaderItem(0)->text(), QString("Tipo impianto"));
    auto *tipo = qobject_cast<QComboBox *>(d.GridImpianti->cellWidget(0, 0));
    ASSERT_NE(tipo, nullptr);
    // Nineteen entries, so the last one, checked next, is at index 18.
    EXPECT_EQ(tipo->count(), 19);
    EXPECT_EQ(tipo->itemText(18), QString("Solare Termico"));
    std::vector<std::string> prima;
    d.Model()->CheckData(prima, false);
    EXPECT_EQ(std::count(prima.begin(), prima.end(), "Impianti per la produzione di energia termica"), 1);
    // The entry is found by its data and not by its text: "rv02" is the code that ends up in
    // VeNetTipo, whatever wording the list shows.
    tipo->setCurrentIndex(tipo->findData(QString("rv02")));
    ASSERT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    EXPECT_EQ(Valore("SELECT VeNetTipo FROM GeneratoriTermici WHERE ID = ?", generatore).AsString(), "rv02");
    std::vector<std::string> dopo;
    d.Model()->CheckData(dopo, false);
    EXPECT_EQ(std::count(dopo.begin(), dopo.end(), "Impianti per la produzione di energia termica"), 0);
}

TEST_F(AttestatoDialog, ExportRefusesAnUncalculatedDocumentAndWritesAValidFile)
{
    const std::string file = dir + "/ape.xml";
    TAttestatoPrestazioneEnergetica2015Form d;
    // The export writes to this path, so the test knows where the file must or must not appear.
    // The four dialogs of this test share it, and each refusal is checked by the file still being
    // absent.
    d.ExportFileName = QString::fromStdString(file);
    d.Prepare(*doc, 1);
    QTest::mouseClick(d.btnEsportaXML, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.contains("Calcolo non ancora effettuato")) << messages.back().Text.toStdString();
    EXPECT_FALSE(std::filesystem::exists(file));

    // With the calculation done the first refusal no longer applies, and the same click now gets
    // as far as the missing-data check.
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    TAttestatoPrestazioneEnergetica2015Form e;
    e.ExportFileName = QString::fromStdString(file);
    e.Prepare(*doc, 1);
    // The missing data stop the export: the file is not written.
    QTest::mouseClick(e.btnEsportaXML, Qt::LeftButton);
    EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Complete data: the file is written and satisfies the schema shipped beside the program.
    std::filesystem::create_directories(app + "/xsd");
    // copy_file without options fails if the target is already there, so the schema is copied
    // once, before the exports that need it.
    std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-standard.xsd", app + "/xsd/ape2015-standard.xsd");
    Generali({{"Indirizzo", "Via Roma"}, {"Civico", "1"}, {"CAP", "20100"}, {"AnnoCostruzione", 1975},
              {"APERichiesta", 1}, {"NomeSoggettoCertificatore", "Anna"}, {"CognomeSoggettoCertificatore", "Rossi"},
              {"IndirizzoSoggettoCertificatore", "Via Verdi 3"}, {"TelefonoSoggettoCertificatore", "02 123456"},
              {"TitoloSoggettoCertificatore", "Ingegnere"}, {"TipoSoggettoCertificatore", 2},
              {"OrdineSoggettoCertificatore", "Ordine degli Ingegneri di Milano n. 1234"}, {"Regione", "3"},
              {"ZonaVento", 1}});
    // The document holds only the region's number, 3; its name comes from this archive row.
    db::ExecSQLParams(manager->GetArchiveData()->Connection, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
    // The certificate's own data. The expiry is ten years after the issue date less one day: 15
    // March 2016 gives 14 March 2026. Interventi holds the recommendations as an XML text, with
    // one measure in its list and a separate PER block for the overall result.
    Modifica(doc->Certificazioni, certificazione,
             {{"CodiceCertificato", "0001"}, {"DataRilascio", Variant::FromDateTime(EncodeDate(2016, 3, 15))},
              {"DataScadenza", Variant::FromDateTime(EncodeDate(2026, 3, 14))}, {"Piano", "1"},
              {"CoordinateGISX", 9.19}, {"CoordinateGISY", 45.46}, {"NumeroAppartamenti", 1}, {"APEOggetto", 1},
              {"Sopralluogo", true}, {"DataSopralluogo", Variant::FromDateTime(EncodeDate(2016, 3, 1))},
              {"APEDichiarazioneIndipendenza", 0},
              {"Interventi", "<Document><Interventi><Intervento><Nome>Coibentazione della copertura</Nome><Ris>0</Ris>"
                             "<Q>44</Q><Classe>A2</Classe><TR>6</TR></Intervento></Interventi>"
                             "<PER><Q>42</Q><Classe>A2</Classe><TR>6</TR></PER></Document>"}});
    Esegui("UPDATE Edifici SET Foglio = '12', Particella = '345', TipoCatasto = 1");
    Esegui("UPDATE GeneratoriTermici SET AnnoInstallazione = 2010");
    {
        // Without the municipality's codes the missing-data check stops the
        // export before the schema would refuse the file, and names them.
        TAttestatoPrestazioneEnergetica2015Form r;
        r.ExportFileName = QString::fromStdString(file);
        r.Prepare(*doc, 1);
        QTest::mouseClick(r.btnEsportaXML, Qt::LeftButton);
        EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"));
        EXPECT_TRUE(messages.back().Text.contains("Codice ISTAT del comune")) << messages.back().Text.toStdString();
        EXPECT_TRUE(messages.back().Text.contains("Codice catastale del comune")) << messages.back().Text.toStdString();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    Generali({{"CodiceISTAT", "015146"}, {"CodiceCatastale", "F205"}});
    // The site data typed since reset the calculation.
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    TAttestatoPrestazioneEnergetica2015Form f;
    f.ExportFileName = QString::fromStdString(file);
    f.Prepare(*doc, 1);
    answer = QMessageBox::Yes;
    QTest::mouseClick(f.btnEsportaXML, Qt::LeftButton);
    EXPECT_EQ(messages.back().Text.toStdString(), "Esportazione XML effettuata con successo.");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The file is checked by an outside tool against the schema in the source tree. xmllint exits
    // with 0 only for a file that validates, and its output is discarded, so a missing tool also
    // shows up here as a failure. The quotes let the paths contain spaces.
    const std::string cmd = "xmllint --noout --schema '" + std::string(KELVO_SOURCE_DIR) + "/data/xsd/ape2015-standard.xsd' '" + file +
                            "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);

    // A result the engine marked not valid: the prints' question first,
    // naming what is missing; "No" writes nothing, "Sì" writes the file.
    engine::AddUNIError(doc->GetEngine(), engine::TUNIErrorLevel::ueErrorLevelCritical, engine::kErroreTabellaSchermatureMancante, 0,
                        0, 0);
    const std::string domanda = editor::DomandaRisultatoNonValido(*doc);
    // An empty question would mean that the result is considered valid, and the comparisons below
    // would lose their sense.
    ASSERT_FALSE(domanda.empty());
    // The file of the successful export is removed, so that its presence after the next clicks
    // tells what those clicks did.
    std::filesystem::remove(file);
    answer = QMessageBox::No;
    messages.clear();
    QTest::mouseClick(f.btnEsportaXML, Qt::LeftButton);
    // Exactly one message: after a "No" the export ends without a success text or a second
    // question.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.back().Text.toStdString(), domanda);
    EXPECT_FALSE(std::filesystem::exists(file));
    answer = QMessageBox::Yes;
    QTest::mouseClick(f.btnEsportaXML, Qt::LeftButton);
    // One message from the refused click and two from this one. Index 1 is the question asked
    // again, since the earlier "No" is not remembered, and the last is the success text.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].Text.toStdString(), domanda);
    EXPECT_EQ(messages.back().Text.toStdString(), "Esportazione XML effettuata con successo.");
    EXPECT_TRUE(std::filesystem::exists(file));
}

// In the Piemonte method the dialog offers the complete file alone: it is
// written only once it satisfies the schema shipped beside the program.
TEST_F(AttestatoDialog, TheCompleteExportOfThePiemonteMethod)
{
    const std::string file = dir + "/completo.xml";
    // The common certificate data come first, because the calls that follow add to them, or
    // replace them, with what this method requires.
    prova::DatiCertificatoCompleti(*this);
    Generali({{"MetodoCalcolo", 4}, {"APERichiesta", 1}, {"Regione", "3"}});
    Modifica(doc->Certificazioni, certificazione, {{"ERTipologiaEdilizia", 1}, {"ERCaratteristicheCostruttive", 1}});
    db::ExecSQLParams(manager->GetArchiveData()->Connection, "INSERT INTO Regioni (ID, Nome) VALUES (3, 'Lombardia')");
    // The table of heating periods is created without rows: it has to exist, but this test puts
    // nothing in it.
    db::ExecSQLParams(manager->GetArchiveData()->Connection,
                      "CREATE TABLE Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                      "GiornoFine INTEGER, MeseFine INTEGER)");
    // Every structure of one real layer, and a zone heated only, as its plant is.
    Esegui("INSERT INTO Materiali (Nome, Categoria, Lambda, Conduttanza, Spessore, CaloreSpecifico, Densita, "
           "Scenario) VALUES ('Laterizio', 1, 0.4, 0, 10, 1000, 2000, 0)");
    // One layer for each row of Strutture: the SELECT supplies the structures, and Max(ID) picks
    // the material inserted just above, which is why the two statements must stay in this order.
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
           "SELECT ID, 1, (SELECT Max(ID) FROM Materiali), 25 FROM Strutture");
    Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
    Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    // The calculation runs after the layers, surface resistances and zone are set, since it has to
    // see them. The cadastral code changes afterwards, yet the export at the end succeeds without
    // a second calculation.
    ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false));
    std::filesystem::create_directories(app + "/xsd");
    std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/xsd/APE2015completo-schema-v2.0.0.xsd",
                               app + "/xsd/APE2015completo-schema-v2.0.0.xsd");
    {
        // A cadastral code too short: the missing-data check names it, nothing written.
        Generali({{"CodiceCatastale", "F20"}});
        TAttestatoPrestazioneEnergetica2015Form r;
        r.ExportFileName = QString::fromStdString(file);
        r.Prepare(*doc, 1);
        // The reverse of the other method's buttons: the standard export is hidden and the
        // complete one offered.
        EXPECT_TRUE(r.btnEsportaXML->isHidden());
        EXPECT_FALSE(r.btnEsportaXMLEsteso->isHidden());
        QTest::mouseClick(r.btnEsportaXMLEsteso, Qt::LeftButton);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"))
            << messages.back().Text.toStdString();
        EXPECT_TRUE(messages.back().Text.contains("Codice catastale del comune")) << messages.back().Text.toStdString();
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // Four characters where "F20" had three: the code's length is the only thing that changes
    // between the refused export and the accepted one.
    Generali({{"CodiceCatastale", "F205"}});
    TAttestatoPrestazioneEnergetica2015Form d;
    d.ExportFileName = QString::fromStdString(file);
    d.Prepare(*doc, 1);
    QTest::mouseClick(d.btnEsportaXMLEsteso, Qt::LeftButton);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text.toStdString(), "Esportazione XML effettuata con successo.");
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string cmd = "xmllint --noout --schema '" + std::string(KELVO_SOURCE_DIR) +
                            "/data/xsd/APE2015completo-schema-v2.0.0.xsd' '" + file + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(AttestatoDialog, UnitNumbersAreStoredOnApplyAndDroppedOnCancel)
{
    // An allowed object and reason again, so that the dialog opens with no proposal of its own and
    // the state of "Applica" follows the unit numbers alone.
    Modifica(doc->Certificazioni, certificazione, {{"APEOggetto", 1}});
    Generali({{"APERichiesta", 1}});
    // Reads the unit's numbers from the database at each call, in order, so the expected lists are
    // written sorted and a dialog's unsaved rows do not appear in them.
    const auto numeri = [&] {
        std::vector<std::string> v;
        auto q = db::NewSQLQuery(doc->Connection,
                                 "SELECT Subalterno FROM Subalterni_DatiCatastali WHERE ParentID = ? ORDER BY Subalterno",
                                 Variant(subalterno));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) v.push_back(q->FieldByName("Subalterno").AsString());
        return v;
    };
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridUnita->rowCount(), 1);
        EXPECT_EQ(d.GridSubalterni->rowCount(), 0);
        // Two numbers typed, a third row appended and left empty.
        for (const char *n : {"7", "8", ""}) {
            QTest::mouseClick(d.btnAggiungiSubalterno, Qt::LeftButton);
            // The button appends its row at the end, so the row to fill is the last one: 0 for
            // "7", 1 for "8", 2 for the empty text.
            d.GridSubalterni->item(d.GridSubalterni->rowCount() - 1, 0)->setText(n);
        }
        EXPECT_TRUE(d.btnApplica->isEnabled());
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
        EXPECT_FALSE(d.btnApplica->isEnabled());
        // Three rows went in and two remain: a row left empty is dropped when applying, from the
        // grid as well as from the table.
        EXPECT_EQ(d.GridSubalterni->rowCount(), 2);
    }
    EXPECT_EQ(numeri(), (std::vector<std::string>{"7", "8"}));
    {
        // Deleting and retyping, then "Annulla" with no to the question: nothing changes.
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridSubalterni->rowCount(), 2);
        // Deleting acts on the current row, which has to be chosen first. Row 0 is "7", so "8"
        // moves up and is the one retyped as "9".
        d.GridSubalterni->setCurrentCell(0, 0);
        QTest::mouseClick(d.btnEliminaSubalterno, Qt::LeftButton);
        ASSERT_EQ(d.GridSubalterni->rowCount(), 1);
        d.GridSubalterni->item(0, 0)->setText("9");
        answer = QMessageBox::No;
        d.show();
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        EXPECT_EQ(messages.back().Text, "Si conferma la modifica dei dati ?");
    }
    EXPECT_EQ(numeri(), (std::vector<std::string>{"7", "8"}));
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        // The same edits as before, this time applied: 7 and 8 become 8 once the first row is
        // deleted, then 9, so a single number must be left in the table.
        d.GridSubalterni->setCurrentCell(0, 0);
        QTest::mouseClick(d.btnEliminaSubalterno, Qt::LeftButton);
        d.GridSubalterni->item(0, 0)->setText("9");
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    }
    EXPECT_EQ(numeri(), (std::vector<std::string>{"9"}));
}

TEST_F(AttestatoDialog, ElectricAndVentilationYearsWhereTheProjectKeepsThem)
{
    Modifica(doc->Certificazioni, certificazione, {{"APEOggetto", 1}});
    Generali({{"APERichiesta", 1}});
    // The photovoltaic field is built as a tree: the electric plant under its group node, the
    // generator under the plant. The heating plant then refers to the electric one through ID_FV.
    const int ce = Oggetto(doc->CentraliElettriche, "Centrale elettrica", NodoDiTipo(document::tree::kCentraliElettriche),
                           115, 1, {});
    const int fv = Oggetto(doc->GeneratoriElettrici, "Campo fotovoltaico", ce, 57, 1, {{"Tipologia", 0}, {"Potenza", 3.0}});
    Modifica(doc->CentraliTermiche, centrale, {{"ID_FV", ce}});
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridElettrici->rowCount(), 1);
        EXPECT_FALSE(d.GridElettrici->isHidden());
        EXPECT_FALSE(d.lbElettrici->isHidden());
        EXPECT_EQ(d.GridElettrici->item(0, 0)->text(), "Campo fotovoltaico");
        EXPECT_EQ(d.GridElettrici->item(0, 2)->text(), "3,00");
        // No ventilation unit exists yet, so that grid is hidden altogether, while the electric
        // one is shown together with its label.
        EXPECT_TRUE(d.GridVentilazione->isHidden());
    }
    // A project of an older structure keeps no years: the rows are shown, nothing to type.
    Esegui("ALTER TABLE GeneratoriElettrici DROP COLUMN AnnoInstallazione");
    Esegui("ALTER TABLE CentraliTermiche DROP COLUMN AnnoInstallazioneVentilazione");
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridElettrici->rowCount(), 1);
        EXPECT_FALSE(d.GridElettrici->item(0, 1)->flags() & Qt::ItemIsEditable);
    }
    // An air-handling unit on the heating plant of the mechanically ventilated zone.
    Esegui("UPDATE CentraliTermiche SET UTAPresente = 1, TipoSistema = 3, AssorbimentoEleRipresa = 100, "
           "AssorbimentoEleMandata = 150 WHERE ID = ?", centrale);
    Esegui("UPDATE [Zone] SET TipoVentilazione = 1 WHERE ID = ?", zona);
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridVentilazione->rowCount(), 1);
        EXPECT_FALSE(d.GridVentilazione->isHidden());
        // The two fan powers are added and turned from watts into kilowatts: 100 + 150 = 250 W,
        // shown as 0,25.
        EXPECT_EQ(d.GridVentilazione->item(0, 2)->text(), "0,25");
        EXPECT_FALSE(d.GridVentilazione->item(0, 1)->flags() & Qt::ItemIsEditable);
    }
    // The column comes back while the document stays open, and the next dialog accepts a year in
    // it. Whether the year can be typed must thus be decided at each opening from the table as it
    // is then.
    Esegui("ALTER TABLE CentraliTermiche ADD COLUMN AnnoInstallazioneVentilazione LONG");
    {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridVentilazione->rowCount(), 1);
        d.GridVentilazione->item(0, 1)->setText("2005");
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
        EXPECT_EQ(Valore("SELECT AnnoInstallazioneVentilazione FROM CentraliTermiche WHERE ID = ?", centrale).AsInteger(),
                  2005);
    }
    Esegui("ALTER TABLE GeneratoriElettrici ADD COLUMN AnnoInstallazione LONG");
    // Returns the value as a Variant and not as a number, because the last case has to tell an
    // empty year from a zero.
    const auto anno = [&] { return Valore("SELECT AnnoInstallazione FROM GeneratoriElettrici WHERE ID = ?", fv); };
    struct Caso {
        const char *testo;
        Variant atteso;
        bool avviso;
    };
    // The order matters, since each case starts from what the previous one stored. 1999 is
    // accepted; 3000 is refused with a message, so the 1999 of the first case is still there; the
    // empty text then clears the year without any message.
    const Caso casi[] = {{"1999", 1999, false}, {"3000", 1999, true}, {"", Variant::Null(), false}};
    for (const Caso &c : casi) {
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        ASSERT_EQ(d.GridElettrici->rowCount(), 1);
        ASSERT_TRUE(d.GridElettrici->item(0, 1)->flags() & Qt::ItemIsEditable);
        // A blank cell over a blank cell changes nothing: type something first.
        d.GridElettrici->item(0, 1)->setText("x");
        d.GridElettrici->item(0, 1)->setText(c.testo);
        EXPECT_TRUE(d.btnApplica->isEnabled()) << c.testo;
        // Another edit refreshes the pages: the typed year stays until "Applica".
        d.edDataRilascio->SetDate(EncodeDate(2024, 5, 2));
        EXPECT_EQ(d.GridElettrici->item(0, 1)->text(), c.testo);
        // Emptied just before applying, so that a message found afterwards belongs to this click.
        messages.clear();
        QTest::mouseClick(d.btnApplica, Qt::LeftButton);
        EXPECT_EQ(!messages.empty(), c.avviso) << c.testo;
        EXPECT_TRUE(anno() == c.atteso) << c.testo;
    }
}

TEST_F(AttestatoDialog, TheSurveyDateRecomputesTheExpiryFromTheIssueDate)
{
    struct Caso {
        Variant rilascio, scadenza;
    };
    const auto data = [](int y, int m, int g) { return Variant::FromDateTime(EncodeDate(y, m, g)); };
    // The expiry is the day before the tenth anniversary: 15 March 2016 gives 14 March 2026. For
    // 29 February 2016 the anniversary counts as 1 March 2026, a year without that day, so the
    // result is 28 February. Without an issue date the expiry becomes empty, even though one was
    // stored.
    const Caso casi[] = {{data(2016, 3, 15), data(2026, 3, 14)},
                         {data(2016, 2, 29), data(2026, 2, 28)},
                         {Variant::Null(), Variant::Null()}};
    for (const Caso &c : casi) {
        // A stale expiry, as an older program may have left it.
        Modifica(doc->Certificazioni, certificazione,
                 {{"DataRilascio", c.rilascio}, {"DataScadenza", data(2030, 1, 1)}, {"Sopralluogo", true},
                  {"DataSopralluogo", data(2016, 1, 10)}});
        TAttestatoPrestazioneEnergetica2015Form d;
        d.Prepare(*doc, 1);
        // The survey date only sets off the recalculation. Counted from 20 January 2016 the expiry
        // would be 19 January 2026, so the expected dates show that the issue date is the one
        // used.
        d.edDataSopralluogo->SetDate(EncodeDate(2016, 1, 20));
        // Read from the dialog's model because nothing has been applied: the table still holds the
        // stale 2030 date.
        const Variant s = d.Model()->Certificazioni.FieldByName("DataScadenza").Value();
        EXPECT_TRUE(s == c.scadenza) << (c.rilascio.IsNull() ? "no issue date" : c.rilascio.AsString());
        EXPECT_TRUE(d.btnApplica->isEnabled());
        // Drops the pending edits before the dialog is destroyed, so that the next case starts
        // from the row it writes itself.
        d.Model()->CancelEdits();
    }
}

TEST_F(AttestatoDialog, ASubjectDroppedFromTheArchiveFillsTheCertifier)
{
    // A subject of the user's archive, as the archive window's current item holds it.
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    db::TADOConnection &c = archivio->Connection;
    db::ExecSQLParams(c, "INSERT INTO Soggetti (ParentID, Posizione, Tipo, Nome, RagioneSociale, CognomeSoggetto, "
                         "NomeSoggetto, PersonaFisica, Mail, Titolo) VALUES (NULL, 9, 8, 'Verdi Carla', 'Verdi Carla', "
                         "'Verdi', 'Carla', 1, 'carla@studio.it', 'Ingegnere')");
    // The highest ID is that of the subject just inserted.
    const int id = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti").AsInteger();
    // The callback below hands out a bare pointer to this dataset, so it must stay open as long as
    // drops can arrive. Being declared before the dialog, it is also destroyed after it.
    auto riga = db::NewSQLQuery(c, "SELECT * FROM Soggetti WHERE ID = ?", Variant(id));
    riga->Open();

    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    // The archive window's tree: the node it drags is the current item.
    framework::ui::TDBVirtualTreeView albero;
    // The dialog asks this callback which subject is being dragged, and a null answer refuses the
    // drag. The drag data carry only the tree and the key, so both are compared with the expected
    // ones before the row is returned.
    d.SoggettoTrascinato = [&](const QMimeData &m) -> db::TDataSet * {
        const auto *n = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(&m);
        return n && n->Source == &albero && n->Key == Variant(id) ? riga.get() : nullptr;
    };
    const auto accepted = [&](QWidget *target, const QMimeData &m) {
        QDragEnterEvent e(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
        // Starts from a refused event, so a true result can only come from the target having
        // accepted it. sendEvent delivers at once, so the answer can be read on the next line.
        e.ignore();
        QCoreApplication::sendEvent(target, &e);
        return e.isAccepted();
    };
    framework::ui::TDBVirtualTreeMimeData soggetto(&albero, Variant(id));
    QMimeData altro;
    altro.setData("application/x-kelvo-other", "1");
    EXPECT_TRUE(accepted(d.edCognome, soggetto));
    EXPECT_TRUE(accepted(d.edNome, soggetto));
    // Only a subject, and only on the certifier's name edits.
    EXPECT_FALSE(accepted(d.edCognome, altro));
    EXPECT_FALSE(accepted(d.edTelefono, soggetto));

    // Dropped on the first name, yet the surname, e-mail and title must be filled too: the drop
    // takes the whole subject, not just the text of the edit under the pointer.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &soggetto, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(d.edNome, &drop);
    EXPECT_EQ(d.edCognome->text(), "Verdi");
    EXPECT_EQ(d.edNome->text(), "Carla");
    EXPECT_EQ(d.edEmail->text(), "carla@studio.it");
    EXPECT_EQ(d.edTitolo->text(), "Ingegnere");
    EXPECT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    // The certifier is part of the document's general data, so the surname is looked for in
    // DatiGenerali and not in the certificate's row.
    EXPECT_EQ(Valore("SELECT CognomeSoggettoCertificatore FROM DatiGenerali").AsString(), "Verdi");

    // Without an open subjects archive window nothing is accepted.
    TAttestatoPrestazioneEnergetica2015Form e;
    e.Prepare(*doc, 1);
    EXPECT_FALSE(accepted(e.edCognome, soggetto));
    e.Model()->CancelEdits();
}

// A certificate without dates shows empty date fields; a date typed in
// full becomes that date, with its expiry, once the field is left.
TEST_F(AttestatoDialog, ATypedIssueDateIsTheDateTyped)
{
    Modifica(doc->Certificazioni, certificazione,
             {{"DataRilascio", Variant::Null()}, {"DataScadenza", Variant::Null()}, {"Sopralluogo", true},
              {"DataSopralluogo", Variant::Null()}});
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    d.show();
    // Keyboard focus needs an active window. Typing before the window is exposed and active could
    // miss the field, so the tests that send keys wait for both.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    EXPECT_EQ(d.edDataRilascio->text(), "");
    EXPECT_EQ(d.edDataSopralluogo->text(), "");
    // An empty field alone is not enough: the opening must not have put a date, such as today's,
    // in the record either.
    EXPECT_TRUE(d.Model()->Certificazioni.FieldByName("DataRilascio").IsNull());
    const auto data = [&](const char *campo) { return d.Model()->Certificazioni.FieldByName(campo).Value(); };
    // Dates are read day first. "3/11/2026" would be a valid date the other way round too, so
    // expecting 3 November tells the two readings apart, and it also covers a day typed with one
    // digit.
    const struct {
        framework::ui::TqxDateEdit *editor;
        const char *testo;
        const char *campo;
        TDateTime atteso;
    } casi[] = {{d.edDataRilascio, "17/12/2026", "DataRilascio", EncodeDate(2026, 12, 17)},
                {d.edDataSopralluogo, "3/11/2026", "DataSopralluogo", EncodeDate(2026, 11, 3)}};
    for (const auto &c : casi) {
        c.editor->setFocus();
        // The keys must replace the field's content, not be inserted into it.
        c.editor->selectAll();
        QTest::keyClicks(c.editor, c.testo);
        d.edCodice->setFocus();  // leaving the field takes the date
        QApplication::processEvents();
        ASSERT_FALSE(data(c.campo).IsNullOrEmpty()) << c.testo;
        EXPECT_EQ(data(c.campo).AsDateTime(), c.atteso) << c.testo;
    }
    EXPECT_EQ(d.edDataRilascio->text(), "17/12/2026");
    // Typing the issue date alone is enough to set the expiry: ten years less a day from 17
    // December 2026 is 16 December 2036.
    EXPECT_EQ(data("DataScadenza").AsDateTime(), EncodeDate(2036, 12, 16));
    EXPECT_EQ(d.edDataScadenza->text(), "16/12/2036");
    d.Model()->CancelEdits();
}

// The warnings Qt writes while a test runs.
struct AvvisiQt {
    // Qt takes a plain function as message handler, so the lambda below cannot capture an object
    // and the texts go into one static list. Two of these objects alive together would share it.
    static QStringList &Testi()
    {
        static QStringList t;
        return t;
    }
    QtMessageHandler previous;
    AvvisiQt()
    {
        // The list outlives each object, so what an earlier test left is removed before recording
        // starts.
        Testi().clear();
        // Messages are only recorded, not passed on to the previous handler, so the tests print
        // the list themselves when a check on it fails.
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { Testi() << m; });
    }
    // The destructor also runs when a failed ASSERT leaves the test early, so the handler does not
    // stay installed for the tests that follow.
    ~AvvisiQt() { qInstallMessageHandler(previous); }
};

// Each cell of the recommendations grids keeps what the user typed, the
// first edit too, as the grid's own editor commits it.
TEST_F(AttestatoDialog, EveryTypedRecommendationCellIsKept)
{
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Pages->setCurrentIndex(3);
    AvvisiQt avvisi;
    // Each case names the grid (per selects the second one), the cell and the text. Columns 2, 3
    // and 4 are the payback time, the class and the performance; "45,5" is typed with the decimal
    // comma and must reach the model as 45.5.
    const struct {
        bool per;
        int riga, colonna;
        const char *testo;
    } casi[] = {{false, 0, 2, "7"}, {false, 0, 3, "B"}, {false, 0, 4, "45,5"}, {false, 1, 2, "9"},
                {true, 0, 2, "6"},  {true, 0, 3, "C"},  {true, 0, 4, "60"}};
    // After "Applica" the record is stored: the first edit opens it again.
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    auto *combo = qobject_cast<QComboBox *>(d.Grid1->cellWidget(0, 0));
    ASSERT_TRUE(combo);
    // Choosing a measure is the first edit after the record was stored, and it comes from a widget
    // inside the grid. The cells typed next must survive whatever refresh it causes.
    combo->setCurrentIndex(1);
    for (const auto &c : casi) {
        QTableWidget *g = c.per ? d.Grid2 : d.Grid1;
        // Taken at each pass, so it follows the current layout. The rectangle is in the viewport's
        // coordinates, so the clicks are sent to the viewport and not to the grid.
        const QRect cella = g->visualItemRect(g->item(c.riga, c.colonna));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cella.center());
        QApplication::processEvents();
        QWidget *editor = QApplication::focusWidget();
        // Focus on a widget other than the grid means that the double click opened a cell editor;
        // without one the keys would not go into the cell.
        ASSERT_TRUE(editor && editor != g) << c.testo;
        QTest::keyClicks(editor, c.testo);
        // Tab makes the grid commit the text and close the editor itself, the path a refill at the
        // wrong moment would break.
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    const TRaccomandazioni &r = d.Model()->Raccomandazioni;
    EXPECT_EQ(r.Righe[0].TempoRitorno.AsFloat(), 7);
    EXPECT_EQ(r.Righe[0].Classe.AsString(), "B");
    EXPECT_EQ(r.Righe[0].Prestazione.AsFloat(), 45.5);
    EXPECT_EQ(r.Righe[1].TempoRitorno.AsFloat(), 9);
    EXPECT_EQ(r.PER.TempoRitorno.AsFloat(), 6);
    EXPECT_EQ(r.PER.Classe.AsString(), "C");
    EXPECT_EQ(r.PER.Prestazione.AsFloat(), 60);
    // Qt warns with this name when a view is asked to close an editor it no longer owns, which is
    // what happens if the cells are rebuilt during the commit. The values could be right all the
    // same, so the warning is checked separately.
    EXPECT_TRUE(avvisi.Testi().filter("closeEditor").isEmpty()) << avvisi.Testi().join("\n").toStdString();
    d.Model()->CancelEdits();
}

// The dialog shows its data again (a date taken, a subject imported) while
// a recommendation cell is being typed: the cell's editor stays the grid's,
// the typed value is kept and the measure lists are the same widgets.
TEST_F(AttestatoDialog, ARefillWhileACellIsTypedKeepsTheEdit)
{
    TAttestatoPrestazioneEnergetica2015Form d;
    d.Prepare(*doc, 1);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.Pages->setCurrentIndex(3);
    AvvisiQt avvisi;
    // The address of the second row's list is kept for comparison after the refill: a rebuilt list
    // would look the same but be another widget.
    QWidget *misura = d.Grid1->cellWidget(1, 0);
    ASSERT_TRUE(misura);
    const QRect cella = d.Grid1->visualItemRect(d.Grid1->item(0, 2));
    QTest::mouseClick(d.Grid1->viewport(), Qt::LeftButton, {}, cella.center());
    QTest::mouseDClick(d.Grid1->viewport(), Qt::LeftButton, {}, cella.center());
    QApplication::processEvents();
    QWidget *editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && editor != d.Grid1);
    QTest::keyClicks(editor, "12");
    // The signal is emitted directly instead of typing a date, because moving the focus to the
    // date field would end the cell's editing before the refill.
    emit d.edDataRilascio->EditValueChanged();  // the dialog fills its pages again
    QApplication::processEvents();
    EXPECT_EQ(d.Grid1->cellWidget(1, 0), misura);
    // The very same editor must still have the focus; a new one opened on the cell would have lost
    // the "12" that is not committed yet.
    ASSERT_EQ(QApplication::focusWidget(), editor);
    QTest::keyClick(editor, Qt::Key_Tab);
    QApplication::processEvents();
    // The value has to arrive in both places, the model through the commit and the cell through
    // its text, since a refill could restore the old text in the grid alone.
    EXPECT_EQ(d.Model()->Raccomandazioni.Righe[0].TempoRitorno.AsFloat(), 12);
    EXPECT_EQ(d.Grid1->item(0, 2)->text(), "12");
    EXPECT_TRUE(avvisi.Testi().filter("closeEditor").isEmpty()) << avvisi.Testi().join("\n").toStdString();
    EXPECT_TRUE(avvisi.Testi().filter("commitData").isEmpty()) << avvisi.Testi().join("\n").toStdString();
    d.Model()->CancelEdits();
}

} // namespace
} // namespace kelvo::certificates::ui

// The Lombardy certificate dialog on the small test building, offscreen:
// the request kinds the intervention allows, the pages that follow their
// checks, that opening and cancelling changes no table, and the main path
// of a send to a server on 127.0.0.1.
#include "TestPaths.h"
#include "certificates/lombardia/InvioLombardiaProva.h"
#include "editor/EdificioProva.h"

#include "certificates/lombardia/ui/dlgAttestatoPrestazioneEnergeticaLombardia.h"
#include "certificates/lombardia/ui/dlgInvioFileLombardia.h"
#include "certificates/lombardia/ui/frameSoggettoLombardia.h"
#include "framework/AppConf.h"
#include "framework/CommonAppConf.h"
#include "framework/SettingsTestSupport.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace kelvo::certificates::ui {

using framework::ui::TMessageRequest;

// Fixture for the certificate dialog tests. A handler replaces the message boxes, so a question
// gets its answer from risposta at once and its text stays in messages for the test to check.
class AttestatoLombardiaDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    // The handler reads this when a message arrives, so a test can change the answer between two
    // clicks on the same dialog.
    QMessageBox::StandardButton risposta = QMessageBox::No;
    // The replacement handler captures this fixture, so the earlier one is kept here and put back
    // before the fixture dies.
    framework::ui::TMessageHandler previous;
    std::unique_ptr<framework::TAppConf> conf;

    void SetUp() override
    {
        // The base goes first: the document, the folder and the certificate ID used below come
        // from it.
        EdificioProva::SetUp();
        Generali({{"MetodoCalcolo", 2}});
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return risposta;
        });
        // The settings file lies in the test's own folder, so the server address and CA bundle
        // that a test writes stay there.
        conf = std::make_unique<framework::TAppConf>(dir + "/settings.ini");
        framework::SetAppConf(conf.get());
        // Prepare receives the document and no certificate ID, so the certificate's row is made
        // current here.
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        // The global pointer is cleared while conf still exists; conf itself goes only when the
        // fixture is destroyed.
        framework::SetAppConf(nullptr);
        EdificioProva::TearDown();
    }
    // Dumps six tables as text, one line per row, such as "Edifici|1|...". The ID order makes two
    // dumps comparable, so a single string comparison shows whether a stored value, or the number
    // of rows, has changed.
    std::string Tabelle()
    {
        std::string r;
        for (const char *t : {"DatiGenerali", "Certificazioni", "Edifici", "Subalterni", "Subalterni_Proprietari",
                              "Subalterni_Interventi"}) {
            auto q = db::NewSQLQuery(doc->Connection, std::string("SELECT * FROM ") + t + " ORDER BY ID");
            for (q->Open(); !q->Eof(); q->Next()) {
                r += t;
                for (const auto &f : q->Fields())
                    r += "|" + (f->Value().IsNullOrEmpty() ? std::string("<null>") : f->Value().AsString());
                r += "\n";
            }
        }
        return r;
    }
    // Returns the entries in list order, so one comparison covers their number, order and wording.
    static QStringList Voci(QComboBox *c)
    {
        QStringList r;
        for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
        return r;
    }
    // Every datum the send asks for.
    void DatiCompleti()
    {
        Generali({{"Indirizzo", "Via Roma"},
                  {"Civico", "1"},
                  {"TipoSoggettoCertificatore", 2},
                  {"CognomeSoggettoCertificatore", "Rossi"},
                  {"NomeSoggettoCertificatore", "Mario"},
                  {"CodiceFiscaleSoggettoCertificatore", "RSSMRA80A01F205X"},
                  {"NumeroSoggettoCertificatore", "1234"},
                  {"TitoloSoggettoCertificatoreIndex", 1},
                  {"TelefonoSoggettoCertificatore", "0212345678"}});
        // There is no WHERE here: every building row gets the same storeys and cadastral data.
        Esegui("UPDATE Edifici SET NumeroPiani = 3, Foglio = '12', Particella = '345'");
        // Type 1 is a person, so the owner has a name and a tax code. The person responsible below
        // is type 2, a company, and has a VAT number instead.
        Esegui("INSERT INTO Subalterni_Proprietari (ID_Subalterno, Tipo, Cognome, Nome, CodiceFiscale, Indirizzo, "
               "Civico, CAP, Comune, Provincia, Stato) VALUES (?, 1, 'Bianchi', 'Anna', 'RSSMRA80A01F205X', 'Via Po', "
               "'3', '20100', 'Milano', 'MI', 'Italia')",
               subalterno);
        Esegui("UPDATE Subalterni SET TipoResponsabile = 2, CognomeResponsabile = 'Calore srl', "
               "IndirizzoResponsabile = 'Via Po', CivicoResponsabile = '2', CAPResponsabile = '20100', "
               "ComuneResponsabile = 'Milano', ProvinciaResponsabile = 'MI', StatoResponsabile = 'Italia', "
               "PartitaIVAResponsabile = '12345678903' WHERE ID = ?",
               subalterno);
    }
};

TEST_F(AttestatoLombardiaDialog, RequestKindsFollowTheIntervention)
{
    // Intervention 6 allows one request kind only. The stored 0 is not that kind, so opening the
    // dialog has to move the choice to 2.
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 0}});
    {
        // The block destroys the first dialog before the row is changed for the second one.
        TAttestatoPrestazioneEnergeticaLombardiaForm d;
        d.Prepare(*doc);
        d.show();
        EXPECT_EQ(Voci(d.cbRichiesta), QStringList {"Riqualificazione energetica"});
        EXPECT_FALSE(d.cbRichiesta->isEnabled());
        EXPECT_EQ(d.cbRichiesta->currentData().toInt(), 2);
        // The choice the intervention forces is an edit: the close asks.
        EXPECT_TRUE(d.btnApplica->isEnabled());
        EXPECT_EQ(d.btnChiudi->text(), "Annulla");
    }
    // The opposite case: the stored kind 1 is among those allowed, so nothing is forced and Apply
    // stays disabled until the user edits.
    Generali({{"TipoIntervento", 0}, {"APERichiesta", 1}});
    TAttestatoPrestazioneEnergeticaLombardiaForm d;
    d.Prepare(*doc);
    d.show();
    // The parentheses around the list keep the preprocessor from splitting the macro's arguments
    // at its commas.
    EXPECT_EQ(Voci(d.cbRichiesta), (QStringList {"Passaggio di propriet\u00e0", "Locazione", "Altro"}));
    EXPECT_TRUE(d.cbRichiesta->isEnabled());
    EXPECT_FALSE(d.btnApplica->isEnabled());
    EXPECT_TRUE(d.edRichiestaAltro->isHidden());
    // Position and stored code differ: the third entry, index 2, is "Altro" and puts 4 in the
    // model. It also brings up the free-text field.
    d.cbRichiesta->setCurrentIndex(2);
    EXPECT_FALSE(d.edRichiestaAltro->isHidden());
    EXPECT_EQ(d.Model()->Generali["APERichiesta"].AsInteger(), 4);
}

TEST_F(AttestatoLombardiaDialog, OpeningAndCancellingLeavesEveryTableUnchanged)
{
    // With intervention 6 the stored kind 1 is replaced on opening, so the dialog has a pending
    // edit before anything is typed. Certifier type 4 is there to show that opening and saving do
    // not alter it.
    Generali({{"TipoIntervento", 6}, {"APERichiesta", 1}, {"TipoSoggettoCertificatore", 4}});
    Esegui("INSERT INTO Subalterni_Interventi (ID_Subalterno, Anno) VALUES (?, 1990)", subalterno);
    // The dump is taken after the test's own rows are written, so a later difference can come only
    // from the dialog.
    const std::string prima = Tabelle();
    {
        TAttestatoPrestazioneEnergeticaLombardiaForm d;
        d.Prepare(*doc);
        d.show();
        // A body or company stays what it is.
        EXPECT_EQ(d.frameCertificatore->dbcbTipo->currentData().toInt(), 4);
        // QLineEdit::setText does not emit textEdited, so a real key press follows it to make this
        // count as the user's own edit.
        d.edFoglio->setText("99");
        QTest::keyClick(d.edFoglio, Qt::Key_1);
        risposta = QMessageBox::No;
        d.btnChiudi->click();
        EXPECT_FALSE(d.isVisible());
    }
    // An assertion rather than an expectation: back() on an empty vector is undefined behaviour.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text.toStdString(), "Salvare i dati modificati ?");
    EXPECT_EQ(Tabelle(), prima);

    // "Cancel" keeps the dialog open; "Yes" stores.
    TAttestatoPrestazioneEnergeticaLombardiaForm d;
    // The first dialog stored nothing, so the same forced choice is pending again and the close
    // asks without any typing.
    d.Prepare(*doc);
    d.show();
    risposta = QMessageBox::Cancel;
    d.btnChiudi->click();
    EXPECT_TRUE(d.isVisible());
    risposta = QMessageBox::Yes;
    d.btnChiudi->click();
    EXPECT_FALSE(d.isVisible());
    // "Yes" stores what opening had only proposed: the request goes from 1 to 2, and the
    // intervention row, inserted without a Tipologia, gets 2.
    EXPECT_EQ(Valore("SELECT APERichiesta FROM DatiGenerali").AsInteger(), 2);
    EXPECT_EQ(Valore("SELECT Tipologia FROM Subalterni_Interventi").AsInteger(), 2);
    EXPECT_EQ(Valore("SELECT TipoSoggettoCertificatore FROM DatiGenerali").AsInteger(), 4);
}

TEST_F(AttestatoLombardiaDialog, PagesFollowTheirChoices)
{
    TAttestatoPrestazioneEnergeticaLombardiaForm d;
    d.Prepare(*doc);
    d.show();
    d.pcMain->setCurrentIndex(3);
    d.pcSubalterno->setCurrentIndex(2);
    // Entries are chosen by their data code, so the test does not depend on their order in the
    // list. Code 2 asks for a year, code 1 for an interval.
    d.cbPeriodoCostruzione->setCurrentIndex(d.cbPeriodoCostruzione->findData(2));
    // isHidden reads the widget's own hide flag, so the result does not depend on whether the
    // parent page is showing.
    EXPECT_FALSE(d.pnlAnnoCostruzione->isHidden());
    EXPECT_TRUE(d.pnlIntervallo->isHidden());
    d.cbPeriodoCostruzione->setCurrentIndex(d.cbPeriodoCostruzione->findData(1));
    EXPECT_TRUE(d.pnlAnnoCostruzione->isHidden());
    EXPECT_FALSE(d.pnlIntervallo->isHidden());
    EXPECT_TRUE(d.pnlCodiceAPE->isHidden());
    d.cbEsisteAPE->setChecked(true);
    EXPECT_FALSE(d.pnlCodiceAPE->isHidden());

    // A new owner is a person; as a company it shows the VAT number only.
    d.pcSubalterno->setCurrentIndex(0);
    // No owner exists yet, so there are no details to show until the button adds one.
    EXPECT_TRUE(d.gbDettagliProprietario->isHidden());
    d.btnNuovoProprietario->click();
    EXPECT_FALSE(d.gbDettagliProprietario->isHidden());
    TSoggettoAPEFrame *p = d.frameProprietario;
    EXPECT_FALSE(p->dbedNome->isHidden());
    EXPECT_FALSE(p->dbedCodFiscale->isHidden());
    EXPECT_TRUE(p->dbedPartitaIVA->isHidden());
    p->dbcbTipo->setCurrentIndex(p->dbcbTipo->findData(2));
    EXPECT_TRUE(p->dbedNome->isHidden());
    EXPECT_TRUE(p->dbedCodFiscale->isHidden());
    EXPECT_FALSE(p->dbedPartitaIVA->isHidden());
    EXPECT_EQ(p->lblCognome->text(), "Ragione sociale");
    // The name is typed key by key, and the list entry must follow without a save.
    QTest::keyClicks(p->dbedCognome, "Calore srl");
    EXPECT_EQ(d.GridProprietari->item(0)->text(), "Calore srl");
    // The type chosen in the frame is already in the dialog's model, although nothing has been
    // stored.
    EXPECT_EQ(d.Model()->Subalterni.at(subalterno).Proprietari.at(0)["Tipo"].AsInteger(), 2);
}

TEST_F(AttestatoLombardiaDialog, MissingDataStopTheSendWithTheirList)
{
    // Declared before the dialog, whose Upload lambda refers to it, so that it outlives the
    // dialog.
    bool inviato = false;
    TAttestatoPrestazioneEnergeticaLombardiaForm d;
    d.Upload = [&](const std::string &, const std::string &, const lombardia::TImpostazioniInvio &) {
        // The assignment both records the call and returns true, so a send that got past the
        // checks would show up here.
        return inviato = true;
    };
    d.Prepare(*doc);
    d.show();
    d.btnInvia->click();
    EXPECT_FALSE(inviato);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.startsWith("Alcuni dati sono mancanti o incompleti:"))
        << messages.back().Text.toStdString();
    // DatiCompleti was not called, so the building's address is among the items listed.
    EXPECT_TRUE(messages.back().Text.contains("Indirizzo edificio"));
}

TEST_F(AttestatoLombardiaDialog, CompleteDataAreSentToTheServer)
{
    using namespace kelvo::test::net;
    TTempFolder folder;
    const TTestCertificate cert = MakeCertificate(folder);
    const std::string python = PythonWith("ssl");
    // A missing tool skips the test instead of failing it, since it says nothing about the dialog.
    if (!cert.Made() || python.empty()) GTEST_SKIP() << "openssl or python3 is missing";
    const std::string received = folder.File("received");
    fs::create_directories(received);
    WriteFileContent(folder.File("server.py"), kLomUploadServer);
    TServerProcess server;
    if (!server.Start({python, folder.File("server.py"), received, cert.Cert, cert.Key}))
        GTEST_SKIP() << "python3 cannot run the test HTTPS server";
    lombardia::TImpostazioniInvio impostazioni;
    // The address can be written only after Start, because it contains the port the server is
    // listening on.
    impostazioni.Indirizzo = "https://127.0.0.1:" + std::to_string(server.Port()) + lombardia::kPercorsoInvioCened;
    impostazioni.MailSupporto = "supporto@example.it";
    impostazioni.CodiceCliente = 42;
    lombardia::ScriviImpostazioniInvio(conf->GetIniFile(), impostazioni);
    // The server presents the certificate made for this test, so the client is given that same
    // certificate as its CA bundle.
    conf->GetIniFile().WriteString("Web", "CABundle", cert.Cert);
    DatiCompleti();
    // SaveAs returns an empty text on success. The file name matters too: "Casa Rossi" must appear
    // in the upload dialog as the document name.
    ASSERT_TRUE(doc->SaveAs(dir + "/Casa Rossi.kdoc").empty());

    std::string file;
    TAttestatoPrestazioneEnergeticaLombardiaForm d;
    // The hook stands where the upload dialog would open. It fills in the sender, runs the real
    // transfer and hands the outcome back to the certificate dialog; it also keeps the file's path
    // for the check at the end.
    d.Upload = [&](const std::string &File, const std::string &Nome, const lombardia::TImpostazioniInvio &I) {
        file = File;
        EXPECT_EQ(I.Indirizzo, impostazioni.Indirizzo);
        TUploadFileForm u;
        u.Prepare(File, Nome, I);
        // The customer code is padded with zeros to six digits: 42 reads 000042.
        EXPECT_EQ(u.lblCodiceCliente->text(), "000042");
        EXPECT_EQ(u.lblDocumentName->text(), "Casa Rossi");
        u.edSenderMail->setText("tecnico@example.it");
        u.show();
        u.btnInviaClick();
        return u.result() == QDialog::Accepted;
    };
    d.Prepare(*doc);
    d.show();
    d.btnInvia->click();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().Text.toStdString(), "Invio effettuato con successo");
    EXPECT_TRUE(fs::exists(received + "/received.bin"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The document written for the send never stays.
    EXPECT_FALSE(file.empty());
    EXPECT_FALSE(fs::exists(file));
}

} // namespace kelvo::certificates::ui

namespace kelvo::certificates::ui {

// Fixture for the upload dialog alone: it needs a folder and a message handler, but no building,
// because the dialog works on whatever file it is given.
class InvioLombardiaDialog : public ::testing::Test {
public:
    std::vector<TMessageRequest> messages;
    framework::ui::TMessageHandler previous;
    kelvo::test::net::TTempFolder folder;
    void SetUp() override
    {
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override { framework::ui::SetMessageHandler(previous); }
};

TEST_F(InvioLombardiaDialog, ATickedBoxSavesTheSenderEvenWithoutSending)
{
    // Both rounds use the same configuration file, so each one first puts the old sender back.
    for (bool spunta : {false, true}) {
        framework::TCommonAppConf conf(folder.File("global.config"));
        conf.SetSMTPMailMittente("vecchio@example.it");
        TUploadFileForm u;
        u.Conf = &conf;
        // Default settings carry no customer code, and the label then shows six dashes.
        u.Prepare(folder.File("doc.kdoc"), "/home/u/doc.kdoc", {});
        EXPECT_EQ(u.edSenderMail->text(), "vecchio@example.it");
        EXPECT_EQ(u.lblCodiceCliente->text(), "------");
        u.edSenderMail->setText("nuovo@example.it");
        u.cbDefaultSenderMail->setChecked(spunta);
        u.show();
        u.btnEsci->click();
        EXPECT_FALSE(u.isVisible());
        // Finish is called after the dialog has closed without a send; only then is the stored
        // sender compared.
        u.Finish();
        EXPECT_EQ(conf.GetSMTPMailMittente(), spunta ? "nuovo@example.it" : "vecchio@example.it");
    }
}

TEST_F(InvioLombardiaDialog, ACancelDuringTheTransferKeepsTheDialogOpen)
{
    using namespace kelvo::test::net;
    const TTestCertificate cert = MakeCertificate(folder);
    const std::string python = PythonWith("ssl");
    if (!cert.Made() || python.empty()) GTEST_SKIP() << "openssl or python3 is missing";
    const std::string received = folder.File("received"), temp = folder.File("tmp");
    fs::create_directories(received);
    fs::create_directories(temp);
    WriteFileContent(folder.File("server.py"), kLomUploadServer);
    TServerProcess server;
    if (!server.Start({python, folder.File("server.py"), received, cert.Cert, cert.Key}))
        GTEST_SKIP() << "python3 cannot run the test HTTPS server";
    framework::testing::ScopedEnv env;
    // Temporary files are directed to an empty folder of the test, so anything the cancelled
    // transfer leaves behind can be seen at the end.
    env.Set("TMPDIR", temp);
    // 6 << 20 is 6,291,456 bytes, enough for the transfer to be still under way when the timer
    // clicks.
    std::string dati(6 << 20, '\0');
    uint32_t x = 7;
    // Each step wraps modulo 2^32 and gives its top byte: from 7 the first x is 1025555898, whose
    // top byte is 61. The fixed start gives the same varied content on every run.
    for (char &c : dati) c = char((x = x * 1664525u + 1013904223u) >> 24);
    WriteFileContent(folder.File("doc.kdoc"), dati);
    lombardia::TImpostazioniInvio impostazioni;
    impostazioni.Indirizzo = "https://127.0.0.1:" + std::to_string(server.Port()) + "/slow";
    impostazioni.CABundle = cert.Cert;
    framework::TCommonAppConf conf(folder.File("global.config"));
    TUploadFileForm u;
    u.Conf = &conf;
    u.Prepare(folder.File("doc.kdoc"), "/home/u/doc.kdoc", impostazioni);
    u.edSenderMail->setText("tecnico@example.it");
    u.show();
    // "Annulla" as soon as the progress shows.
    QTimer attesa;
    QString durante;
    // btnInviaClick returns only when the transfer is over, so the cancel has to come from a timer
    // that fires meanwhile. The button's text is copied before the click because it goes back to
    // "Chiudi" afterwards, and the timer stops so that it clicks once.
    QObject::connect(&attesa, &QTimer::timeout, [&] {
        if (u.lblProgressPercent->text().isEmpty()) return;
        durante = u.btnEsci->text();
        attesa.stop();
        u.btnEsci->click();
    });
    attesa.start(20);
    u.btnInviaClick();
    EXPECT_EQ(durante, "Annulla");
    EXPECT_TRUE(u.isVisible());
    EXPECT_NE(u.result(), QDialog::Accepted);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().Text.startsWith("Errore durante il trasferimento: ")) << messages.back().Text.toStdString();
    EXPECT_EQ(u.btnEsci->text(), "Chiudi");
    // After a cancel the user can try again from the same dialog.
    EXPECT_TRUE(u.btnInvia->isEnabled());
    EXPECT_FALSE(fs::exists(received + "/parts.txt"));
    EXPECT_TRUE(fs::is_empty(temp));
}

} // namespace kelvo::certificates::ui

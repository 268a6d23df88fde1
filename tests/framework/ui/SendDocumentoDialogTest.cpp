#include "UiTestMain.h"

#include "../SmtpTestSupport.h"
#include "AnswerDialog.h"

#include "framework/AppConf.h"
#include "framework/CommonAppConf.h"
#include "framework/MailAccount.h"
#include "framework/PathUtils.h"
#include "framework/SmtpClient.h"
#include "framework/WebUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/cxSpellRichEdit.h"
#include "framework/ui/dlgSendDocumento.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <map>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using namespace kelvo::test::net;

namespace {

class TMemoryStore : public IMailPasswordStore {
public:
    bool Up = false;
    std::map<std::pair<std::string, std::string>, std::string> Kept;
    bool Available() override { return Up; }
    bool Store(const std::string &s, const std::string &u, const std::string &p) override
    {
        if (!Up)
            return false;
        Kept[{s, u}] = p;
        return true;
    }
    std::optional<std::string> Lookup(const std::string &s, const std::string &u) override
    {
        auto it = Kept.find({s, u});
        if (!Up || it == Kept.end())
            return std::nullopt;
        return it->second;
    }
    bool Forget(const std::string &s, const std::string &u) override { return Up && Kept.erase({s, u}) > 0; }
};

class SendDocumentoDialogTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TTempFolder> folder;
    std::unique_ptr<TSmtpSink> sink;
    std::unique_ptr<TAppConf> conf;
    std::vector<TMessageRequest> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    TMessageHandler previousMessages;
    std::unique_ptr<LocalNamesOnly> names;
    std::unique_ptr<IMailPasswordStore> previousStore;
    TMemoryStore *store = nullptr;
    std::map<std::string, std::string> savedMail;
    std::string document;

    static TCommonAppConf &Common() { return GetCommonAppConf(); }

    void StartSink(const TTestCertificate &cert = {}, const std::string &user = {}, const std::string &password = {})
    {
        sink = std::make_unique<TSmtpSink>();
        QVERIFY(sink->Start(*folder, cert, user, password));
        Common().SetSMTPServer("127.0.0.1");
        Common().SetSMTPPort(sink->Port());
    }

    std::unique_ptr<TSendDocumento> Dialog()
    {
        auto dialog = std::make_unique<TSendDocumento>();
        dialog->SetDocument(QString::fromStdString(document), "Kelvo");
        return dialog;
    }

    bool Said(const char *text) const
    {
        for (const auto &m : messages)
            if (m.Text == QString::fromUtf8(text))
                return true;
        return false;
    }

private slots:
    void init()
    {
        folder = std::make_unique<TTempFolder>();
        const std::string missing = TSmtpSink::Missing();
        if (!missing.empty())
            QSKIP(missing.c_str());
        fs::create_directories(TPathUtils::CommonDataFolder());
        savedMail = {{"server", Common().GetSMTPServer()},
                     {"user", Common().GetSMTPUserName()},
                     {"name", Common().GetSMTPNomeMittente()},
                     {"mail", Common().GetSMTPMailMittente()},
                     {"port", std::to_string(Common().GetSMTPPort())}};
        Common().SetSMTPNomeMittente("Studio Rossi");
        Common().SetSMTPMailMittente("studio@rossi.it");
        Common().SetSMTPUserName("");
        conf = std::make_unique<TAppConf>(folder->File("settings.ini"));
        SetAppConf(conf.get());
        document = folder->File("Documenti/Casa.kvdoc3");
        WriteFileContent(document, "PK documento");
        messages.clear();
        answer = QMessageBox::Yes;
        previousMessages = SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return answer;
        });
        names = std::make_unique<LocalNamesOnly>();
        auto memory = std::make_unique<TMemoryStore>();
        store = memory.get();
        previousStore = SetMailPasswordStore(std::move(memory));
    }

    void cleanup()
    {
        if (!folder)
            return;
        if (previousMessages || store) {
            SetMessageHandler(previousMessages);
            names.reset();
            SetMailPasswordStore(std::move(previousStore));
            store = nullptr;
        }
        if (!savedMail.empty()) {
            Common().SetSMTPServer(savedMail["server"]);
            Common().SetSMTPUserName(savedMail["user"]);
            Common().SetSMTPNomeMittente(savedMail["name"]);
            Common().SetSMTPMailMittente(savedMail["mail"]);
            Common().SetSMTPPort(std::stoi(savedMail["port"]));
            savedMail.clear();
        }
        SetAppConf(nullptr);
        sink.reset();
        conf.reset();
        folder.reset();
    }

    void opensWithTheDocumentAndTheStoredChoice()
    {
        conf->SetSendToHome(false);
        conf->SetSendDestination("mario@rossi.it");
        auto dialog = Dialog();
        QCOMPARE(dialog->windowTitle(), QString("Invio documento per e-mail"));
        QCOMPARE(dialog->lblDocumentName->text(), QString("Casa"));
        QCOMPARE(dialog->lblDocumentPath->text(), QString::fromStdString(folder->File("Documenti")));
        QCOMPARE(dialog->rbSendAssistenza->text(), QString("Invia a Tessaril"));
        QCOMPARE(dialog->Panel1->text(), QString("assistenza@tessaril.it"));
        QVERIFY(dialog->rbSendAltro->isChecked());
        QCOMPARE(dialog->cxEdit1->text(), QString("mario@rossi.it"));
        QVERIFY(dialog->cxEdit1->isEnabled());
        dialog->rbSendAssistenza->setChecked(true);
        QVERIFY(!dialog->cxEdit1->isEnabled());
        QCOMPARE(dialog->GetSubject(), QString("Invio documento Casa al supporto Tessaril [Kelvo]"));
    }

    void supportWithoutADescriptionWarnsAndSendsNothing()
    {
        StartSink();
        auto dialog = Dialog();
        dialog->rbSendAssistenza->setChecked(true);
        dialog->Memo1->setPlainText("   ");
        dialog->SendClicked();
        QVERIFY(Said(SendDocumentoTexts::NoDescriptionSupport));
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].Type, TMsgDlgType::Warning);
        QCOMPARE(sink->Count(), 0);
        QVERIFY(dialog->result() != QDialog::Accepted);
    }

    void theDocumentGoesToSupport()
    {
        StartSink();
        conf->SetSendToHome(false);
        auto dialog = Dialog();
        dialog->rbSendAssistenza->setChecked(true);
        // The description is a plain text checked for spelling while typed.
        QVERIFY(dialog->Memo1->MemoMode());
        dialog->Memo1->setFocus();
        QTest::keyClicks(dialog->Memo1, "La zona 2 non torna");
        dialog->SendClicked();
        QVERIFY2(Said(SendDocumentoTexts::Done), messages.empty() ? "" : qPrintable(messages[0].Text));
        QCOMPARE(sink->Count(), 1);
        QVERIFY(sink->Message(1).find("Subject: Invio documento Casa al supporto Tessaril [Kelvo]") != std::string::npos);
        QVERIFY(sink->Envelope(1).find("\nassistenza@tessaril.it\n") != std::string::npos);
        QVERIFY(sink->Message(1).find("La zona 2 non torna") != std::string::npos);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QVERIFY(conf->GetSendToHome());
    }

    void anotherAddressTypedWithBlanksAndNoDescription()
    {
        StartSink();
        auto dialog = Dialog();
        dialog->rbSendAltro->setChecked(true);
        dialog->cxEdit1->setText("  mario@rossi.it  ");
        answer = QMessageBox::No;
        dialog->SendClicked();
        QVERIFY(Said(SendDocumentoTexts::NoDescriptionOther));
        QCOMPARE(sink->Count(), 0);

        messages.clear();
        answer = QMessageBox::Yes;
        dialog->SendClicked();
        QVERIFY(Said(SendDocumentoTexts::Done));
        QCOMPARE(sink->Count(), 1);
        QVERIFY(sink->Envelope(1).find("\nmario@rossi.it\n") != std::string::npos);
        QVERIFY(sink->Message(1).find("Subject: Invio documento Casa\r\n") != std::string::npos);
        QVERIFY(!conf->GetSendToHome());
        // Stored as typed; an INI value loses its outer blanks when read back.
        QCOMPARE(conf->GetSendDestination(), std::string("mario@rossi.it"));
    }

    void anUnresolvableHostIsNamedAndNothingIsStored()
    {
        Common().SetSMTPServer("h");
        Common().SetSMTPPort(25);
        conf->SetSendToHome(false);
        auto dialog = Dialog();
        dialog->rbSendAssistenza->setChecked(true);
        dialog->Memo1->setPlainText("x");
        dialog->SendClicked();
        QCOMPARE(messages.size(), size_t(1));
        QCOMPARE(messages[0].Type, TMsgDlgType::Warning);
        QVERIFY(messages[0].Text.contains(QString::fromUtf8("Il server \"h\" risulta non valido.")));
        QVERIFY(messages[0].Text.startsWith("Errore nel tentativo di connessione al server di posta."));
        QVERIFY(dialog->result() != QDialog::Accepted);
        QVERIFY(!conf->GetSendToHome());
    }

    void aLoginPasswordIsAskedThenKeptInTheKeyringNeverInAFile()
    {
        const TTestCertificate cert = MakeCertificate(*folder);
        if (!cert.Made())
            QSKIP("openssl is not installed");
        StartSink(cert, "mario", "segreta");
        Common().SetSMTPUserName("mario");
        TWebSettings web = ReadWebSettings(conf->GetIniFile());
        web.CABundle = cert.Cert;
        WriteWebSettings(conf->GetIniFile(), web);
        store->Up = true;

        auto dialog = Dialog();
        dialog->Memo1->setPlainText("x");
        kelvo::framework::ui::test::AnswerDialog([](QWidget *modal) {
            auto *input = qobject_cast<QInputDialog *>(modal);
            if (!input)
                return;
            input->setTextValue("segreta");
            input->accept();
        });
        dialog->SendClicked();
        QVERIFY2(Said(SendDocumentoTexts::Done), messages.empty() ? "" : qPrintable(messages[0].Text));
        QCOMPARE(sink->Count(), 1);
        QCOMPARE(store->Kept[std::make_pair(std::string("127.0.0.1"), std::string("mario"))], std::string("segreta"));
        QCOMPARE(ReadFile(folder->File("settings.ini")).find("segreta"), std::string::npos);
        QCOMPARE(ReadFile(TPathUtils::CommonDataFolder() + "/global.config").find("segreta"), std::string::npos);

        // Next time the keyring answers: no question.
        messages.clear();
        auto again = Dialog();
        again->Memo1->setPlainText("y");
        again->SendClicked();
        QVERIFY(Said(SendDocumentoTexts::Done));
        QCOMPARE(sink->Count(), 2);
    }

    void cancellingThePasswordSendsNothing()
    {
        StartSink();
        Common().SetSMTPUserName("mario");
        auto dialog = Dialog();
        dialog->Memo1->setPlainText("x");
        kelvo::framework::ui::test::AnswerDialog([](QWidget *modal) {
            if (auto *input = qobject_cast<QInputDialog *>(modal))
                input->reject();
        });
        dialog->SendClicked();
        QVERIFY(messages.empty());
        QCOMPARE(sink->Count(), 0);
        QVERIFY(dialog->result() != QDialog::Accepted);
    }
};

} // namespace

KELVO_UI_TEST(SendDocumentoDialogTest);
#include "SendDocumentoDialogTest.moc"

#include "SmtpTestSupport.h"

#include "framework/CommonAppConf.h"
#include "framework/MailAccount.h"
#include "framework/MapSettings.h"
#include "framework/SendDocumentoRules.h"
#include "framework/SmtpClient.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <map>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::test::net;

namespace {

std::string Fill(const char *pattern, const std::string &value)
{
    std::string text = pattern;
    text.replace(text.find("%s"), 2, value);
    return text;
}


} // namespace

TEST(SendDocumentoRules, RecipientAndSubject)
{
    TSendChoice support;
    support.ToSupport = true;
    support.TypedAddress = "ignored@x.it";
    EXPECT_EQ(SendRecipient(support), "assistenza@tessaril.it");
    EXPECT_EQ(SendSubject("/home/u/Documenti/Casa.kvdoc3", true, "Kelvo"),
              "Invio documento Casa al supporto Tessaril [Kelvo]");

    TSendChoice other;
    other.ToSupport = false;
    other.TypedAddress = "  mario@rossi.it \t";
    EXPECT_EQ(SendRecipient(other), "mario@rossi.it");
    EXPECT_EQ(SendSubject("/tmp/Villa.nuova.kvdoc3", false, "Kelvo"), "Invio documento Villa.nuova");
}

TEST(SendDocumentoRules, ChecksBeforeSending)
{
    struct Case {
        bool ToSupport;
        const char *Address, *Description;
        TSendCheck Expected;
    } cases[] = {
        {true, "", "Il calcolo non torna", TSendCheck::Ok},
        {true, "", "  \r\n ", TSendCheck::NoDescriptionSupport},
        {false, "a@b.it", "", TSendCheck::NoDescriptionAskOther},
        {false, "   ", "x", TSendCheck::NoRecipient},
        {false, "a@b.it", "x", TSendCheck::Ok},
        {false, "a@b.it>\r\nRCPT TO:<c@d.it", "x", TSendCheck::BadRecipient},
        {false, "a b@c.it", "x", TSendCheck::BadRecipient},
        {false, "nessuna-chiocciola", "x", TSendCheck::BadRecipient},
    };
    for (const Case &c : cases) {
        TSendChoice choice;
        choice.ToSupport = c.ToSupport;
        choice.TypedAddress = c.Address;
        choice.Description = c.Description;
        EXPECT_EQ(CheckSend(choice), c.Expected) << c.Address << " / " << c.Description;
    }
}

TEST(SendDocumentoRules, TheInstalledClientsAccountCannotBeRead)
{
    try {
        ReadMailAccount();
        FAIL() << "an account was made up";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Impossibile accedere all'account e-mail");
    }
}

TEST(SendDocumentoRules, FailureTexts)
{
    LocalNamesOnly names;
    TUserMailInfo account;
    account.EmailAddress = "studio@esempio.it";
    account.SmtpServer = "h";
    account.SmtpPort = 25;
    TMailMessage message;
    message.FromAddress = account.EmailAddress;
    message.To = "assistenza@tessaril.it";
    TSendResult result = SendDocumentMail(account, "", message);
    EXPECT_EQ(result.Outcome, TSendOutcome::ConnectFailed);
    EXPECT_EQ(result.Message, Fill(SendDocumentoTexts::ConnectFailed, "Il server \"h\" risulta non valido."));

    account.SmtpServer = "senzadati.locale";
    result = SendDocumentMail(account, "", message);
    EXPECT_EQ(result.Message, Fill(SendDocumentoTexts::ConnectFailed, "Host o Destinatario non validi."));

    account.SmtpServer = "  ";
    EXPECT_THROW(SendDocumentMail(account, "", message), EWarning);

    // Nothing listens there.
    account.SmtpServer = "127.0.0.1";
    account.SmtpPort = FreePort();
    result = SendDocumentMail(account, "", message);
    EXPECT_EQ(result.Outcome, TSendOutcome::ConnectFailed);
    EXPECT_EQ(result.Message, Fill(SendDocumentoTexts::ConnectFailed, "Il server non risponde."));
    // The library's English only under the details.
    EXPECT_FALSE(result.Details.empty());
    EXPECT_EQ(result.Message.find(result.Details), std::string::npos);
}

TEST(SendDocumentoRules, TheCustomAccountComesFromGlobalConfig)
{
    TTempFolder folder;
    TCommonAppConf conf(folder.File("global.config"));
    conf.SetSMTPNomeMittente("Studio Rossi");
    conf.SetSMTPMailMittente("studio@rossi.it");
    conf.SetSMTPServer("posta.rossi.it");
    conf.SetSMTPPort(587);
    conf.SetSMTPUserName("mario");
    const TUserMailInfo info = ReadCustomMailAccount(conf);
    EXPECT_EQ(info.DisplayName, "Studio Rossi");
    EXPECT_EQ(info.EmailAddress, "studio@rossi.it");
    EXPECT_EQ(info.SmtpServer, "posta.rossi.it");
    EXPECT_EQ(info.SmtpPort, 587);
    EXPECT_EQ(info.UserName, "mario");
    // The password is never in the file.
    EXPECT_EQ(ReadFile(folder.File("global.config")).find("assword"), std::string::npos);
}

class SmtpSinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string missing = TSmtpSink::Missing();
        if (!missing.empty())
            GTEST_SKIP() << missing;
        document = folder.File("Documenti/Casa.kvdoc3");
        WriteFileContent(document, std::string("PK\x03\x04 contenuto del documento \xC3\xA8", 31));
        account.DisplayName = "Studio Rossi";
        account.EmailAddress = "studio@rossi.it";
        account.SmtpServer = "127.0.0.1";
    }

    TSendResult Send(const TSendChoice &choice, const std::string &password = {})
    {
        return SendDocumentMail(account, password, ComposeDocumentMail(account, choice, document, "Kelvo"), options);
    }

    TTempFolder folder;
    std::string document;
    TUserMailInfo account;
    TSmtpOptions options;
    TSmtpSink sink;
    LocalNamesOnly names;
};

TEST_F(SmtpSinkTest, TheDocumentGoesToSupportWithItsSubjectAndAttachment)
{
    ASSERT_TRUE(sink.Start(folder));
    account.SmtpPort = sink.Port();
    TSendChoice choice;
    choice.ToSupport = true;
    choice.Description = "Il calcolo della zona 2\nnon torna: è strano";
    const TSendResult result = Send(choice);
    ASSERT_EQ(result.Outcome, TSendOutcome::Sent) << result.Message;
    ASSERT_EQ(sink.Count(), 1);
    const std::string mail = sink.Message(1);
    EXPECT_NE(mail.find("Subject: Invio documento Casa al supporto Tessaril [Kelvo]"), std::string::npos) << mail;
    EXPECT_NE(mail.find("From: \"Studio Rossi\" <studio@rossi.it>"), std::string::npos) << mail;
    EXPECT_NE(mail.find("filename=\"Casa.kvdoc3\""), std::string::npos) << mail;
    // The attachment's bytes, base64.
    EXPECT_NE(mail.find("UEsDBCBjb250ZW51dG8gZGVsIGRvY3VtZW50byDDqA=="), std::string::npos) << mail;
    EXPECT_NE(mail.find("zona 2"), std::string::npos);
    EXPECT_EQ(sink.Envelope(1).substr(0, sink.Envelope(1).find("tls=")), "studio@rossi.it\nassistenza@tessaril.it\n");
}

TEST_F(SmtpSinkTest, AnotherRecipientWithAnEmptyBodyAndAnUnplainSubject)
{
    ASSERT_TRUE(sink.Start(folder));
    account.SmtpPort = sink.Port();
    document = folder.File("Documenti/Città.kvdoc3");
    WriteFileContent(document, "x");
    TSendChoice choice;
    choice.ToSupport = false;
    choice.TypedAddress = "  mario@rossi.it  ";
    const TSendResult result = Send(choice);
    ASSERT_EQ(result.Outcome, TSendOutcome::Sent) << result.Message;
    EXPECT_EQ(sink.Envelope(1).substr(0, 32), "studio@rossi.it\nmario@rossi.it\nt");
    // "Invio documento Città" in UTF-8, as an encoded word.
    EXPECT_NE(sink.Message(1).find("Subject: =?UTF-8?B?SW52aW8gZG9jdW1lbnRvIENpdHTDoA==?="), std::string::npos)
        << sink.Message(1);
}

TEST_F(SmtpSinkTest, StartTlsWhenTheServerOffersIt)
{
    const TTestCertificate cert = MakeCertificate(folder);
    if (!cert.Made())
        GTEST_SKIP() << "openssl is not installed";
    ASSERT_TRUE(sink.Start(folder, cert));
    account.SmtpPort = sink.Port();
    TSendChoice choice;
    choice.Description = "x";

    // A certificate nobody vouches for: nothing goes out.
    TSendResult result = Send(choice);
    EXPECT_EQ(result.Outcome, TSendOutcome::ConnectFailed) << result.Message;
    EXPECT_EQ(sink.Count(), 0);

    options.CABundle = cert.Cert;
    result = Send(choice);
    ASSERT_EQ(result.Outcome, TSendOutcome::Sent) << result.Message;
    EXPECT_NE(sink.Envelope(1).find("tls=1"), std::string::npos);
}

TEST_F(SmtpSinkTest, TheLoginGoesOnlyOverTls)
{
    const TTestCertificate cert = MakeCertificate(folder);
    if (!cert.Made())
        GTEST_SKIP() << "openssl is not installed";
    ASSERT_TRUE(sink.Start(folder, cert, "mario", "segreta"));
    account.SmtpPort = sink.Port();
    account.UserName = "mario";
    options.CABundle = cert.Cert;
    TSendChoice choice;
    choice.Description = "x";

    TSendResult result = Send(choice, "sbagliata");
    EXPECT_EQ(result.Outcome, TSendOutcome::ConnectFailed) << result.Message;
    EXPECT_EQ(sink.Count(), 0);

    result = Send(choice, "segreta");
    ASSERT_EQ(result.Outcome, TSendOutcome::Sent) << result.Message;
    EXPECT_EQ(sink.Count(), 1);
    EXPECT_NE(sink.Envelope(1).find("tls=1"), std::string::npos);
}

TEST_F(SmtpSinkTest, NoPasswordGoesToAServerWithoutTls)
{
    ASSERT_TRUE(sink.Start(folder, {}, "mario", "segreta"));
    account.SmtpPort = sink.Port();
    account.UserName = "mario";
    TSendChoice choice;
    choice.Description = "x";
    const TSendResult result = Send(choice, "segreta");
    EXPECT_EQ(result.Outcome, TSendOutcome::ConnectFailed) << result.Message;
    EXPECT_EQ(sink.Count(), 0);
}

TEST_F(SmtpSinkTest, HeaderTextsStayOnOneLine)
{
    ASSERT_TRUE(sink.Start(folder));
    account.SmtpPort = sink.Port();
    account.DisplayName = "Studio\r\nBcc: spia@altrove.it";
    TSendChoice choice;
    choice.Description = "x";
    const TSendResult result = Send(choice);
    ASSERT_EQ(result.Outcome, TSendOutcome::Sent) << result.Message;
    EXPECT_EQ(sink.Message(1).find("\r\nBcc:"), std::string::npos) << sink.Message(1);
    EXPECT_EQ(sink.Envelope(1).find("spia"), std::string::npos);
}

// --- the keyring --------------------------------------------------------------------------

namespace {

class TMemoryStore : public IMailPasswordStore {
public:
    bool Up = true;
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

} // namespace

TEST(MailPasswordStore, StoreLookUpAndForgetByServerAndUser)
{
    auto previous = SetMailPasswordStore(std::make_unique<TMemoryStore>());
    EXPECT_TRUE(MailKeyringAvailable());
    EXPECT_TRUE(StoreMailPassword("posta.it", "mario", "uno"));
    EXPECT_TRUE(StoreMailPassword("posta.it", "anna", "due"));
    EXPECT_EQ(LookupMailPassword("posta.it", "mario"), std::optional<std::string>("uno"));
    EXPECT_EQ(LookupMailPassword("altra.it", "mario"), std::nullopt);
    EXPECT_TRUE(ForgetMailPassword("posta.it", "mario"));
    EXPECT_EQ(LookupMailPassword("posta.it", "mario"), std::nullopt);
    EXPECT_EQ(LookupMailPassword("posta.it", "anna"), std::optional<std::string>("due"));
    SetMailPasswordStore(std::move(previous));
}

TEST(MailPasswordStore, WithoutASessionBusTheKeyringIsNotThere)
{
    const char *saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedValue = saved ? saved : "";
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeValue = runtime ? runtime : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-kelvo-runtime", 1);
    auto keyring = CreateKeyringPasswordStore();
    EXPECT_FALSE(keyring->Available());
    EXPECT_FALSE(keyring->Store("s", "u", "p"));
    EXPECT_EQ(keyring->Lookup("s", "u"), std::nullopt);
    // The map's service key has no keyring either.
    auto keys = CreateKeyringServiceKeyStore();
    EXPECT_FALSE(keys->Available());
    EXPECT_FALSE(keys->Store("Mappa", "k"));
    EXPECT_EQ(keys->Lookup("Mappa"), std::nullopt);
    if (saved)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", savedValue.c_str(), 1);
    if (runtime)
        ::setenv("XDG_RUNTIME_DIR", runtimeValue.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

TEST(SendDocumentoRules, AServerThatNeverGreetsIsNotConnected)
{
    LocalNamesOnly names;
    // Listening, so the connection is made, but nobody ever answers it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length), 0);
    TUserMailInfo account;
    account.EmailAddress = "studio@esempio.it";
    account.SmtpServer = "127.0.0.1";
    account.SmtpPort = ntohs(address.sin_port);
    TMailMessage message;
    message.FromAddress = account.EmailAddress;
    message.To = "assistenza@tessaril.it";
    TSmtpOptions options;
    options.ConnectTimeoutSeconds = 1;
    try {
        SendDocumentMail(account, "", message, options);
        ADD_FAILURE() << "no warning";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Server di posta non connesso");
    }
    ::close(fd);
}

#include "UpgradeTestLocali.h"

#include "apps/upgrade/ControlloRevisioni.h"
#include "lib/util/Exceptions.h"

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace kelvo::upgrade::test {
namespace {

using kelvo::test::net::MakeCertificate;
using kelvo::test::net::THttpTestServer;

TEST(UpdateCheck, QueryEncodesTheSerial)
{
    EXPECT_EQ(BuildUpdateQuery("https://h/revisioni/2.0/info.php", "A B", 7, 9),
              "https://h/revisioni/2.0/info.php?SN=A%20B&V=Versione_2012&COD=7&ID=9&MULTI=1");
    EXPECT_EQ(BuildUpdateQuery("i", "", 0, 0), "i?SN=&V=Versione_2012&COD=0&ID=0&MULTI=1");
    EXPECT_EQ(BuildUpdateQuery("i", "a&b=c", 0, 0), "i?SN=a%26b%3Dc&V=Versione_2012&COD=0&ID=0&MULTI=1");
}

TEST(UpdateCheck, Replies)
{
    struct TCase {
        const char *Reply;
        bool Error;
        const char *Address, *Message;
    } cases[] = {
        {"pre=https://h/a.php?x|rest", false, "https://h/a.php", ""},
        {"file=https://h/up<br>grade.txt?q|x", false, "https://h/upgrade.txt", ""},
        {"file=https://h/nothing|x", false, "htt", ""},
        {"file=https://h/a.txt", false, "", ""},
        {"ERRORE=000Servizio sospeso<br>riprovare000|x", true, "", "Servizio sospeso<br>riprovare"},
        {"", true, "", ""},
    };
    for (const auto &c : cases) {
        const TServiceReply r = ParseServiceReply(c.Reply);
        EXPECT_EQ(r.Error, c.Error) << c.Reply;
        EXPECT_EQ(r.Address, c.Address) << c.Reply;
        EXPECT_EQ(r.Message, c.Message) << c.Reply;
    }
}

TEST(UpdateCheck, FileInUseByAnotherLock)
{
    TTempFolder folder;
    const std::string file = folder.File("web_who.txt");
    std::string mode = "load";
    EXPECT_FALSE(FileInUse(folder.File("none"), mode));
    EXPECT_EQ(mode, "load");
    WriteFileContent(file, std::string("risposta\0resto", 14));
    EXPECT_FALSE(FileInUse(file, mode));
    EXPECT_EQ(mode, "risposta");
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // A lock of another open file description counts as another process's.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(FileInUse(file, mode));
    ::close(fd);
}

class UpdateCheckServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = MakeCertificate(scripts);
        if (!cert.Made() || !server.Start(scripts, web.Path().string(), cert))
            GTEST_SKIP() << "openssl or python3 missing";
        context.RevisionsFolder = inst.State + "Revisioni/";
        context.InfoPage = server.Address("/revisioni/2.0/info.php");
        context.NewsAddress = server.Address("/rss/newsbrevanto.xml");
        context.Download.CABundle = cert.Cert;
        context.Message = [this](const std::string &text) { shown.push_back(text); };
        context.Sleep = [this](int ms) { slept.push_back(ms); };
    }
    // The server answers the query with the file of the path (its query
    // string is not part of the file name).
    void Reply(const std::string &text) { WriteFileContent(web.File("revisioni/2.0/info.php"), text); }

    TInstallation inst;
    TTempFolder scripts, web;
    kelvo::test::net::TTestCertificate cert;
    THttpTestServer server;
    TCheckContext context;
    std::vector<std::string> shown;
    std::vector<int> slept;
};

TEST_F(UpdateCheckServerTest, DownloadsTheControlFileAndTheNews)
{
    Reply("ok=" + server.Address("/revisioni/upgrade.php") + "?v1|resto");
    WriteFileContent(web.File("revisioni/upgrade.php"), "[K]\nTitolo=Kelvo\n");
    WriteFileContent(web.File("rss/newsbrevanto.xml"), "<rss/>");
    EXPECT_TRUE(CheckForUpdates("upgrade2.0.tesraupgrade", false, "A B", 7, 9, context));
    EXPECT_EQ(ReadFile(inst.State + "Revisioni/upgrade2.0.tesraupgrade"), "[K]\nTitolo=Kelvo\n");
    EXPECT_EQ(ReadFile(inst.State + "Revisioni/newsbrevanto.xml"), "<rss/>");
    EXPECT_EQ(LastCheckText(), server.Address("/revisioni/upgrade.php"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateCheckServerTest, ErrorReplyShowsTwoLinesUnlessSilent)
{
    Reply("ERRORE=000Servizio sospeso<br>riprovare000|x");
    EXPECT_FALSE(CheckForUpdates("upgrade2.0.tesraupgrade", false, "", 0, 0, context));
    EXPECT_EQ(shown, (std::vector<std::string> {"Servizio sospeso\rriprovare"}));
    EXPECT_EQ(LastCheckText(), "Servizio sospeso<br>riprovare");
    shown.clear();
    EXPECT_FALSE(CheckForUpdates("upgrade2.0.tesraupgrade", true, "", 0, 0, context));
    EXPECT_TRUE(shown.empty());
}

TEST_F(UpdateCheckServerTest, UnreachableServiceAndInvalidMethod)
{
    context.InfoPage = server.Address("/missing.php");
    EXPECT_FALSE(CheckForUpdates("upgrade2.0.tesraupgrade", false, "", 0, 0, context));
    const std::string text = "Impossibile collegarsi al server per avere informazioni sulle revisioni da applicare";
    EXPECT_EQ(shown, (std::vector<std::string> {text}));
    EXPECT_EQ(LastCheckText(), text);
    Reply("ok=x.txt|y");
    WriteFileContent(inst.State + "Revisioni/Config/Internet.config", "[Configurazione]\nMetodo=3\n");
    context.InfoPage = server.Address("/revisioni/2.0/info.php");
    EXPECT_FALSE(CheckForUpdates("upgrade2.0.tesraupgrade", true, "", 0, 0, context));
    EXPECT_EQ(LastCheckText(), text);
}

TEST_F(UpdateCheckServerTest, LockedReplyAbortsAfterSixWaits)
{
    Reply("ok=x.txt|y");
    int tests = 0;
    context.InUse = [&](const std::string &, std::string &) {
        ++tests;
        return true;
    };
    EXPECT_THROW(CheckForUpdates("upgrade2.0.tesraupgrade", false, "", 0, 0, context), kelvo::EAbort);
    EXPECT_EQ(tests, 7);
    EXPECT_EQ(slept, std::vector<int>(6, 1000));
    EXPECT_EQ(shown, (std::vector<std::string> {"Impossibile eseguire l'analisi delle revisioni, ripetere l'operazione"}));
}

} // namespace
} // namespace kelvo::upgrade::test

#include "UpgradeTestLocali.h"

#include "apps/upgrade/Scaricamenti.h"

namespace kelvo::upgrade::test {
namespace {

using kelvo::test::net::MakeCertificate;
using kelvo::test::net::PythonWith;
using kelvo::test::net::THttpTestServer;
using kelvo::test::net::TServerProcess;

// A proxy that writes the head of each request it gets into a file of its
// folder and refuses it.
constexpr const char *kRecordingProxy = R"PY(
import socket, sys, os
folder = sys.argv[1]
s = socket.socket()
s.bind(('127.0.0.1', 0))
s.listen(5)
print(s.getsockname()[1], flush=True)
n = 0
while True:
    c, _ = s.accept()
    data = b''
    while b'\r\n\r\n' not in data:
        chunk = c.recv(4096)
        if not chunk:
            break
        data += chunk
    n += 1
    open(os.path.join(folder, 'request%d.txt' % n), 'wb').write(data)
    c.sendall(b'HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n')
    c.close()
)PY";

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = MakeCertificate(scripts);
        if (!cert.Made() || !https.Start(scripts, web.Path().string(), cert) || !plain.Start(scripts, web.Path().string()))
            GTEST_SKIP() << "openssl or python3 missing";
        WriteFileContent(web.File("pkg.bin"), std::string(200000, 'p'));
        options.CABundle = cert.Cert;
    }
    TTempFolder scripts, web, out;
    kelvo::test::net::TTestCertificate cert;
    THttpTestServer https, plain;
    TDownloadOptions options;
    TConnectionSettings settings;
};

TEST_F(DownloadTest, EveryMethodOverVerifiedHttpsOnly)
{
    for (int method : {0, 1, 2}) {
        const std::string file = out.File("m" + std::to_string(method));
        EXPECT_TRUE(DownloadUpdateFile(method, https.Address("/pkg.bin"), file, settings, options)) << method;
        EXPECT_EQ(fs::file_size(file), 200000u);
        EXPECT_FALSE(DownloadUpdateFile(method, plain.Address("/pkg.bin"), file + "h", settings, options)) << method;
        WriteFileContent(web.File("to-http.redirect"), plain.Address("/pkg.bin"));
        EXPECT_FALSE(DownloadUpdateFile(method, https.Address("/to-http.redirect"), file + "r", settings, options));
        EXPECT_FALSE(DownloadUpdateFile(method, https.Address("/pkg.bin"), file + "a", settings, {})) << method;
    }
    EXPECT_FALSE(DownloadUpdateFile(3, https.Address("/pkg.bin"), out.File("m3"), settings, options));
    EXPECT_FALSE(fs::exists(out.File("m3")));
}

// A start of the update manager while another one receives removes only
// the parts no transfer holds: the running one completes.
TEST_F(DownloadTest, ARunningTransferKeepsItsPartWhenStaleOnesAreRemoved)
{
    for (int method : {0, 1, 2}) {
        const std::string file = out.File("c" + std::to_string(method));
        TDownloadOptions cleaning = options;
        int calls = 0;
        cleaning.Progress = [&](double, double, const std::string &) {
            if (++calls == 2)
                RemoveStaleDownloads(fs::path(file).parent_path().string());
            return false;
        };
        EXPECT_TRUE(DownloadUpdateFile(method, https.Address("/pkg.bin"), file, settings, cleaning)) << method;
        EXPECT_GE(calls, 2) << method;
        EXPECT_EQ(fs::file_size(file), 200000u) << method;
    }
}

TEST_F(DownloadTest, StopEndsEveryMethod)
{
    for (int method : {0, 1, 2}) {
        int calls = 0;
        TDownloadOptions stopping = options;
        stopping.Progress = [&](double, double, const std::string &) { return ++calls >= 1; };
        const std::string file = out.File("s" + std::to_string(method));
        const bool result = DownloadUpdateFile(method, https.Address("/pkg.bin"), file, settings, stopping);
        // The system-library method keeps what it got (the size check then
        // refuses it); the others leave nothing.
        EXPECT_EQ(result, method == 1) << method;
        if (method == 1)
            EXPECT_LT(fs::file_size(file), 200000u);
        else
            EXPECT_FALSE(fs::exists(file)) << method;
        EXPECT_LE(calls, 2) << method;
    }
}

TEST_F(DownloadTest, AFailedDownloadLeavesNoFileAndKeepsThePreviousCopy)
{
    struct Case {
        const char *what;
        int method;
        std::string address;
        bool stop;
    };
    const Case cases[] = {
        {"missing on the server", 0, https.Address("/none.bin"), false},
        {"missing, own proxy settings", 2, https.Address("/none.bin"), false},
        {"plain http", 0, plain.Address("/pkg.bin"), false},
        {"stopped", 0, https.Address("/pkg.bin"), true},
        {"stopped, own proxy settings", 2, https.Address("/pkg.bin"), true},
    };
    for (const Case &c : cases) {
        TTempFolder folder;
        TDownloadOptions download = options;
        if (c.stop)
            download.Progress = [](double, double, const std::string &) { return true; };
        const std::string file = folder.File("VORNZ/K_3-1-0-6.VORNZ");
        fs::create_directories(fs::path(file).parent_path());
        EXPECT_FALSE(DownloadUpdateFile(c.method, c.address, file, settings, download)) << c.what;
        EXPECT_TRUE(fs::is_empty(fs::path(file).parent_path())) << c.what;
        // The copy of the last successful check stays as it was.
        WriteFileContent(file, "previous");
        EXPECT_FALSE(DownloadUpdateFile(c.method, c.address, file, settings, download)) << c.what;
        EXPECT_EQ(ReadFile(file), "previous") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(file).parent_path()), fs::directory_iterator()), 1)
            << c.what;
    }
}

TEST_F(DownloadTest, ProgressOfTheMethods)
{
    std::vector<double> maxima;
    TDownloadOptions watching = options;
    watching.Progress = [&](double max, double, const std::string &) {
        maxima.push_back(max);
        return false;
    };
    ASSERT_TRUE(DownloadUpdateFile(2, https.Address("/pkg.bin"), out.File("p2"), settings, watching));
    ASSERT_FALSE(maxima.empty());
    EXPECT_EQ(maxima.back(), 200000.0);
    maxima.clear();
    ASSERT_TRUE(DownloadUpdateFile(1, https.Address("/pkg.bin"), out.File("p1"), settings, watching));
    EXPECT_EQ(maxima.back(), 0.0);
}

TEST_F(DownloadTest, ProxyCredentialsOnlyWhenAuthenticationIsAsked)
{
    const std::string python = PythonWith("socket");
    TTempFolder recorded;
    TServerProcess proxy;
    WriteFileContent(scripts.File("proxy.py"), kRecordingProxy);
    ASSERT_TRUE(proxy.Start({python, scripts.File("proxy.py"), recorded.Path().string()}));
    settings.Metodo = 2;
    settings.UtilizzoProxy = true;
    settings.ProxyServer = "127.0.0.1";
    settings.ProxyPorta = std::to_string(proxy.Port());
    settings.ProxyUtente = "utente";
    settings.ProxyPwd = "segreta";
    EXPECT_FALSE(DownloadUpdateFile(2, https.Address("/pkg.bin"), out.File("x1"), settings, options));
    settings.ProxyAutentificazione = true;
    EXPECT_FALSE(DownloadUpdateFile(2, https.Address("/pkg.bin"), out.File("x2"), settings, options));
    const std::string first = ReadFile(recorded.File("request1.txt"));
    const std::string second = ReadFile(recorded.File("request2.txt"));
    EXPECT_NE(first.find("CONNECT 127.0.0.1:" + std::to_string(https.Port())), std::string::npos);
    EXPECT_EQ(first.find("Proxy-Authorization"), std::string::npos);
    // "utente:segreta" in base64.
    EXPECT_NE(second.find("Proxy-Authorization: Basic dXRlbnRlOnNlZ3JldGE="), std::string::npos);
}

} // namespace
} // namespace kelvo::upgrade::test

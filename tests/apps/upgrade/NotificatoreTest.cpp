#include "UpgradeTestLocali.h"

#include "apps/upgrade/Notificatore.h"
#include "apps/upgrade/UpgradeLocali.h"
#include "framework/IniFile.h"

#include <sstream>

namespace kelvo::upgrade::test {
namespace {

std::tm Time(int h, int m, int s)
{
    std::tm t {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 3;
    t.tm_hour = h;
    t.tm_min = m;
    t.tm_sec = s;
    return t;
}

int Count(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(TrayLog, StampsOnceEachAndKeepsTheNewestThousandLines)
{
    EXPECT_EQ(LogTimeStamp(Time(10, 15, 5)), "2024-05-03 10:15:05");
    TTempFolder folder;
    const std::string log = folder.File("Upgrade/TesraUpgrade.Log");
    std::string old;
    for (int i = TrayLogLines + 3; i >= 0; --i)
        old += "riga " + std::to_string(i) + "\n";
    WriteFileContent(log, old);
    WriteTrayLog(log, "riga " + std::to_string(TrayLogLines + 4));
    std::istringstream lines(ReadFile(log));
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    ASSERT_EQ(all.size(), static_cast<size_t>(TrayLogLines));
    EXPECT_EQ(all.front(), "riga " + std::to_string(TrayLogLines + 4));
    EXPECT_EQ(all.back(), "riga 5");
}

TEST(TickerText, FitsFourLinesOfForty)
{
    std::string title;
    for (int i = 0; i < 40; ++i)
        title += "abcd ";  // 200 characters
    int lines = 0;
    const std::string wrapped = WrapTickerText(title, lines);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(Count(wrapped, "<br>"), 3);
    EXPECT_EQ(wrapped.substr(wrapped.size() - 3), "...");
    EXPECT_EQ(kelvo::upgrade::ReplaceAll(wrapped, "<br>", " ").size(), 163u);
    const std::string description = WrapTickerText(std::string(100, 'x'), lines);
    EXPECT_EQ(description, std::string(40, 'x') + "...");
    // A short text stays whole; "<br>" counts as a blank.
    lines = 0;
    EXPECT_EQ(WrapTickerText("uno<br>due", lines), "uno due");
    EXPECT_EQ(lines, 0);
}

TEST(TickerText, OnlyWebLinksOpen)
{
    struct TCase {
        const char *Link;
        bool Opens;
    } cases[] = {{"https://www.tessaril.it/n?1", true}, {"HTTP://x", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},        {"", false},        {"/tmp/x.sh", false}};
    for (const auto &c : cases)
        EXPECT_EQ(IsOpenableLink(c.Link), c.Opens) << c.Link;
    TTempFolder folder;
    const std::string ini = folder.File("ViewNews.ini");
    framework::TIniFile(ini).WriteString("d1", "LINK", "file:///etc/passwd");
    EXPECT_EQ(ReadNewsLink(ini, "d1"), "");
    EXPECT_EQ(framework::TIniFile(ini).ReadString("d1", "SEEN", ""), "TRUE");
}

class TickerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFileContent(inst.Prefix + "/bin/Kelvo/Kelvo", "p");
        WriteFileContent(inst.Prefix + "/bin/Kelvo/Kelvo.version.ini", "[Version]\nFileVersion=3.1.0.5\n");
    }
    std::string Control(const std::string &text)
    {
        const std::string file = inst.State + "Revisioni/upgrade2.0.tesraupgrade";
        WriteFileContent(file, text);
        return file;
    }
    std::string News(const std::string &items)
    {
        const std::string file = inst.State + "Revisioni/newsbrevanto.xml";
        WriteFileContent(file, "<?xml version=\"1.0\"?><rss><channel>" + items + "</channel></rss>");
        return file;
    }
    TInstallation inst;
};

TEST_F(TickerTest, RevisionsThenNewsShownOnceInTheUsersLanguage)
{
    const std::string control =
        Control("[K]\nTitolo=Kelvo\nVersione=3.1.0.6\nDD_1=Correzioni\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
                "[L]\nTitolo=Kelvo B\nVersione=3.2.0.0\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n");
    TTicker ticker = BuildRevisionTicker(control, "IT");
    ASSERT_EQ(ticker.size(), 2u);
    EXPECT_EQ(ticker[0].Text, "<b>Patch</b> (1 / 2)<br><b>Kelvo (minor fix) </b><br>Correzioni");
    EXPECT_EQ(ticker[1].Text, "<b>Patch</b> (2 / 2)<br><b>Kelvo B</b>");
    const std::string news =
        News("<item><title>Nuovo</title><description>Testo</description><link>https://t/n1</link>"
             "<pubDate>Fri, 03 May 2024</pubDate></item>"
             "<ITEM><Title>New</Title><link>https://t/n2</link><pubDate>Sat, 04 May 2024</pubDate>"
             "<language>en</language></ITEM>");
    const std::string seen = inst.State + "Revisioni/ViewNews.ini";
    MergeNews(news, seen, "IT", ticker);
    ASSERT_EQ(ticker.size(), 3u);
    EXPECT_EQ(ticker[0].Text, "<b>News</b> (1 / 1)<br><b>Nuovo</b><br>Testo");
    EXPECT_EQ(ticker[0].Guid, "Fri, 03 May 2024");
    EXPECT_TRUE(IsNewsText(ticker[0].Text));
    EXPECT_EQ(ticker[1].Guid, "");
    EXPECT_EQ(ReadNewsLink(seen, ticker[0].Guid), "https://t/n1");
    // Seen once: the next check shows only the revisions.
    TTicker again = BuildRevisionTicker(control, "IT");
    MergeNews(news, seen, "IT", again);
    EXPECT_EQ(again.size(), 2u);
    EXPECT_FALSE(framework::TIniFile(seen).SectionExists("Sat, 04 May 2024"));
    // A broken feed leaves the ticker as it was.
    WriteFileContent(news, "<rss><item>");
    MergeNews(news, seen, "EN", again);
    EXPECT_EQ(again.size(), 2u);
}

TEST_F(TickerTest, AControlFileWithoutVersionIsALogLineNotABox)
{
    WriteFileContent(inst.Prefix + "/bin/Kelvo/Kelvo.version.ini", "[Version]\nFileVersion=\n");
    const std::string control = Control("[K]\nTitolo=Kelvo\nVersione=3.1.0.6\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
                                        "[TESRAABOUT]\nTitolo={TESRAABOUT}\n");
    std::vector<std::string> logged;
    const TTicker ticker = BuildRevisionTicker(control, "IT", [&](const std::string &l) { logged.push_back(l); });
    EXPECT_EQ(ticker.size(), 1u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("risulta senza versione."), std::string::npos);
    EXPECT_EQ(logged[0].find('\r'), std::string::npos);
    EXPECT_NE(ReadFile(control).find("Titolo=[TESRAABOUT]"), std::string::npos);
}

// The notifier on a simulated clock: each call is one timer tick.
class TrayClock : public ::testing::Test {
protected:
    TrayClock()
    {
        tray.AutomaticOn = [this] { return automatic; };
        tray.WizardRunning = [this] { return wizard; };
        tray.Connected = [] { return true; };
        tray.Check = [this] {
            ++checks;
            return true;
        };
        tray.Ticker = [this] { return texts; };
        tray.LastCheck = [] { return std::string(); };
        tray.Now = [] { return Time(10, 15, 5); };
        tray.Log = [this](const std::string &l) { log.push_back(l); };
    }
    // Milliseconds to the next check tick.
    int CheckTicks(int ticks)
    {
        int elapsed = 0;
        for (int i = 0; i < ticks && tray.CheckInterval() > 0; ++i) {
            elapsed += tray.CheckInterval();
            tray.CheckTick();
        }
        return elapsed;
    }
    static TTicker Texts(int n)
    {
        TTicker t;
        for (int i = 0; i < n; ++i)
            t.push_back({"<b>Patch</b> " + std::to_string(i), ""});
        return t;
    }
    // The seconds at which the text changed and the popup hid.
    std::pair<std::vector<int>, int> Rotate()
    {
        std::vector<int> changes;
        int shown = tray.Shown();
        for (int second = 1; second <= 60; ++second) {
            tray.RotationTick();
            if (tray.Shown() != shown && tray.View.PopupVisible)
                changes.push_back(second);
            shown = tray.Shown();
            if (!tray.View.PopupVisible)
                return {changes, second};
        }
        return {changes, -1};
    }
    TTrayController tray;
    bool automatic = true, wizard = false;
    int checks = 0;
    TTicker texts;
    std::vector<std::string> log;
};

TEST_F(TrayClock, SwitchedOffEndsAtTheFirstTick)
{
    automatic = false;
    CheckTicks(1);
    EXPECT_TRUE(tray.View.Ended);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(tray.CheckInterval(), 0);
}

TEST_F(TrayClock, FirstCheckAfterTwoSecondsThenEveryTwoHours)
{
    texts = Texts(1);
    EXPECT_EQ(CheckTicks(2), 2000);
    EXPECT_EQ(checks, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "    Check: 2024-05-03 10:15:05 1 patch available");
    EXPECT_TRUE(tray.View.PopupVisible);
    EXPECT_TRUE(tray.View.IconVisible);
    EXPECT_EQ(CheckTicks(119), 119 * 60000);
    EXPECT_EQ(checks, 1);
    CheckTicks(1);
    EXPECT_EQ(checks, 2);
}

TEST_F(TrayClock, TheWizardRunningSkipsTheCheck)
{
    wizard = true;
    CheckTicks(2);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(tray.View.Label, TrayTexts::MainRunning);
    EXPECT_EQ(log.back(), "    Check: 2024-05-03 10:15:05 Main program is running");
}

TEST_F(TrayClock, AFailingCheckStopsTheService)
{
    tray.Check = []() -> bool { throw std::runtime_error("x"); };
    CheckTicks(2);
    EXPECT_EQ(tray.CheckInterval(), 0);
    EXPECT_EQ(log.back(), "    Check: 2024-05-03 10:15:05 error occured; service is stopped");
}

TEST_F(TrayClock, RotationTimes)
{
    struct TCase {
        int Texts;
        std::vector<int> Changes;
        int Hidden;
    } cases[] = {{3, {5, 10}, 15}, {5, {5, 10, 15}, 20}, {1, {}, 5}};
    for (const auto &c : cases) {
        TrayClock::texts = Texts(c.Texts);
        tray.Refresh();
        const auto [changes, hidden] = Rotate();
        EXPECT_EQ(changes, c.Changes) << c.Texts;
        EXPECT_EQ(hidden, c.Hidden) << c.Texts;
    }
}

TEST_F(TrayClock, NewsRestartTheCycleSoEveryOneIsShown)
{
    // Five revisions end at 20 s before the last; five news items go on.
    texts.clear();
    for (int i = 0; i < 5; ++i)
        texts.push_back({"<b>News</b> (" + std::to_string(i + 1) + " / 5)<br>n", "g" + std::to_string(i)});
    tray.Refresh();
    EXPECT_TRUE(tray.View.ReadMoreVisible);
    const auto [changes, hidden] = Rotate();
    EXPECT_EQ(changes, (std::vector<int> {5, 10, 15, 20}));
    EXPECT_EQ(hidden, 25);
}

} // namespace
} // namespace kelvo::upgrade::test

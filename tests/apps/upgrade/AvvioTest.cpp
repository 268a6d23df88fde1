#include "UpgradeTestLocali.h"

#include "apps/upgrade/Aggiornamento.h"
#include "apps/upgrade/Avvio.h"
#include "apps/upgrade/Backup.h"
#include "apps/upgrade/Lingua.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::upgrade::test {
namespace {

TEST(StartUp, OnlyTrayInCapitalsStartsTheNotifier)
{
    EXPECT_EQ(StartFace({"TRAY"}), TStartFace::Tray);
    EXPECT_EQ(StartFace({"tray"}), TStartFace::Wizard);
    EXPECT_EQ(StartFace({}), TStartFace::Wizard);
    EXPECT_EQ(StartFace({"x.tesraupgrade", "TRAY"}), TStartFace::Wizard);
}

// What the start did, in order.
struct TRecorder {
    std::vector<std::string> Calls;
    bool Wizard = false, Tray = false;
    TStartActions Actions(const std::string &program, std::function<bool()> replace)
    {
        TStartActions a;
        a.ProgramFile = program;
        a.WizardRunning = [this] { return Wizard; };
        a.TrayRunning = [this] { return Tray; };
        a.QuitTray = [this] { Calls.push_back("quit"); };
        a.RefreshTray = [this] { Calls.push_back("refresh"); };
        a.Replace = [this, replace] {
            Calls.push_back("replace");
            return replace();
        };
        a.Info = [this](const std::string &t) { Calls.push_back("info " + t); };
        a.Launch = [this](const std::vector<std::string> &args) {
            Calls.push_back(args.empty() ? "launch" : "launch " + args.front());
        };
        return a;
    }
};

// A transfer killed midway leaves its hidden part beside the file: the next
// start (either face) removes it, but not one a running transfer still holds.
TEST(StartUp, PartsLeftByKilledTransfersAreRemovedAtTheStart)
{
    for (const std::vector<std::string> &face : {std::vector<std::string> {}, std::vector<std::string> {"TRAY"}}) {
        SCOPED_TRACE(face.empty() ? "wizard" : "tray");
        TInstallation inst;
        const std::string revisions = inst.State + "Revisioni/";
        const std::string killed = revisions + ".web_who.txt.part-0123456789ab",
                          package = revisions + "VORNZ/.K_3-1-0-6.VORNZ.part-a1b2c3d4e5f6",
                          receiving = revisions + "VORNZ/.K_3-1-0-7.VORNZ.part-ffffffffffff";
        const std::vector<std::string> kept = {revisions + "VORNZ/K_3-1-0-5.VORNZ", revisions + ".note.part-x",
                                               revisions + "web_who.txt"};
        for (const std::string &f : {killed, package, receiving})
            WriteFileContent(f, "half");
        for (const std::string &f : kept)
            WriteFileContent(f, "whole");
        const int held = ::open(receiving.c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        TRecorder r;
        TStartActions actions = r.Actions(inst.Prefix + "/bin/TesraUpgrade", [] { return true; });
        actions.RevisionsFolder = revisions;
        UpgradeMain(face, actions);
        EXPECT_FALSE(fs::exists(killed));
        EXPECT_FALSE(fs::exists(package));
        EXPECT_TRUE(fs::exists(receiving));
        for (const std::string &f : kept)
            EXPECT_EQ(ReadFile(f), "whole") << f;
        ::close(held);
    }
}

TEST(StartUp, TheReplacementIsPutInPlaceAndTheProgramRestarted)
{
    TInstallation inst;
    const std::string folder = inst.Prefix + "/share/tessaril/tools/Upgrade/";
    const std::string program = folder + "TesraUpgrade";
    WriteFileContent(program, "old");
    WriteFileContent(folder + "NEW_TesraUpgrade", "new");
    WriteFileContent(folder + "TesraUpgrade1", "older");
    TRecorder r;
    EXPECT_EQ(UpgradeMain({}, r.Actions(program, [&] { return ReplaceUpdateManager(folder); })),
              TStartResult::Nothing);
    EXPECT_EQ(r.Calls, (std::vector<std::string> {"quit", "replace", std::string("info ") + UpdatedMessage, "launch"}));
    EXPECT_EQ(ReadFile(program), "new");
    EXPECT_EQ(ReadFile(folder + "TesraUpgrade1"), "old");
    EXPECT_FALSE(fs::exists(folder + "NEW_TesraUpgrade"));
    // The next start removes the old copy and opens the wizard.
    r.Calls.clear();
    EXPECT_EQ(UpgradeMain({}, r.Actions(program, [] { return false; })), TStartResult::Wizard);
    EXPECT_FALSE(fs::exists(folder + "TesraUpgrade1"));
    EXPECT_TRUE(r.Calls.empty());
}

TEST(StartUp, OneWizardAndOneNotifierAndNoReplacementInTrayMode)
{
    TInstallation inst;
    const std::string folder = inst.Prefix + "/share/tessaril/tools/Upgrade/";
    const std::string program = folder + "TesraUpgrade";
    WriteFileContent(program, "old");
    TRecorder r;
    r.Wizard = true;
    EXPECT_EQ(UpgradeMain({}, r.Actions(program, [] { return true; })), TStartResult::Nothing);
    EXPECT_EQ(UpgradeMain({"TRAY"}, r.Actions(program, [] { return true; })), TStartResult::Tray);
    r.Tray = true;
    EXPECT_EQ(UpgradeMain({"TRAY"}, r.Actions(program, [] { return true; })), TStartResult::Nothing);
    // The notifier runs from the present file; the replacement waits.
    r.Tray = false;
    WriteFileContent(folder + "NEW_TesraUpgrade", "new");
    EXPECT_EQ(UpgradeMain({"TRAY"}, r.Actions(program, [] { return true; })), TStartResult::Tray);
    EXPECT_TRUE(fs::exists(folder + "NEW_TesraUpgrade"));
    EXPECT_TRUE(r.Calls.empty());
}

TEST(StartUp, WizardClosingHandsOffToTheNotifier)
{
    TInstallation inst;
    const std::string folder = inst.Prefix + "/share/tessaril/tools/Upgrade/";
    const std::string program = folder + "TesraUpgrade";
    WriteFileContent(program, "old");
    struct TCase {
        bool Replacement, TrayRuns;
        std::vector<std::string> Calls;
    } cases[] = {
        {false, true, {"refresh"}},
        {false, false, {"launch TRAY"}},
        {true, true, {"quit", "replace", "launch TRAY"}},
    };
    for (const auto &c : cases) {
        if (c.Replacement)
            WriteFileContent(folder + "NEW_TesraUpgrade", "new");
        TRecorder r;
        r.Tray = c.TrayRuns;
        WizardClosedHandOff(r.Actions(program, [&] { return ReplaceUpdateManager(folder); }));
        EXPECT_EQ(r.Calls, c.Calls);
    }
    EXPECT_EQ(ReadFile(program), "new");
    EXPECT_EQ(ReadFile(folder + "TesraUpgrade1"), "old");
}

TEST(Backup, ListsThePackagesAndNeverOverwrites)
{
    TInstallation inst;
    const std::string revisions = inst.State + "Revisioni/";
    TTempFolder target;
    EXPECT_TRUE(ListBackupFiles(revisions).empty());
    EXPECT_EQ(RunBackup(revisions, {}, target.File("")), BackupTexts::NoFiles);
    WriteFileContent(revisions + "VORNZ/B_1-0-0-0.VORNZ", "b");
    WriteFileContent(revisions + "VORNZ/A_1-0-0-0.VORNZ", "a");
    fs::create_directories(revisions + "VORNZ/sub");
    const auto files = ListBackupFiles(revisions);
    EXPECT_EQ(files, (std::vector<std::string> {"VORNZ/A_1-0-0-0.VORNZ", "VORNZ/B_1-0-0-0.VORNZ"}));
    EXPECT_EQ(RunBackup(revisions, files, target.File("missing")), BackupTexts::NoDestination);
    WriteFileContent(target.File("A_1-0-0-0.VORNZ"), "kept");
    int done = 0;
    EXPECT_EQ(RunBackup(revisions, files, target.File(""), [&](int n) { done = n; }), "");
    EXPECT_EQ(done, 2);
    EXPECT_EQ(ReadFile(target.File("A_1-0-0-0.VORNZ")), "kept");
    EXPECT_EQ(ReadFile(target.File("B_1-0-0-0.VORNZ")), "b");
}

TEST(Language, CodesCulturesAndTheChoice)
{
    EXPECT_EQ(GetLNGISO(""), "IT");
    EXPECT_EQ(GetLNGISO("en-GB"), "EN");
    EXPECT_EQ(GetLNGISO("it-IT"), "IT");
    EXPECT_EQ(CultureOfLocaleId(2057), "en-GB");
    EXPECT_EQ(LocaleIdOfCulture("it-IT"), 1040);
    EXPECT_EQ(CultureOfLocaleId(0), "");
    TInstallation inst;
    WriteFileContent(TInstallFolders::GlobalConfigFileName(), "[i18n]\nLangID=2057\nChangeLanguage=0\n");
    EXPECT_EQ(ReadUserCulture(TInstallFolders::GlobalConfigFileName()), 2057);
    EXPECT_FALSE(ReadChangeLanguage(TInstallFolders::GlobalConfigFileName()));
    EXPECT_TRUE(ReadChangeLanguage(inst.File("none.config")));
    WriteFileContent(LanguageFileName("en-GB"), "qm");
    EXPECT_EQ(AvailableCultures(LanguageFolder()), std::vector<std::string> {"en-GB"});

    int asked = 0;
    const auto ask = [&](const std::vector<std::string> &, const std::string &) {
        ++asked;
        return std::string();
    };
    // One culture is taken without a question; a cancelled question keeps
    // the language; unforced with a culture in force, nothing is asked.
    EXPECT_EQ(ChooseLanguage({"en-GB"}, "", true, "it-IT", ask), "en-GB");
    EXPECT_EQ(ChooseLanguage({"en-GB", "it-IT"}, "it-IT", true, "it-IT", ask), "it-IT");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ChooseLanguage({"en-GB", "it-IT"}, "it-IT", false, "it-IT", ask), "it-IT");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ChooseLanguage({"en-GB", "it-IT"}, "it-IT", true, "it-IT",
                             [](const std::vector<std::string> &, const std::string &) { return std::string("en-GB"); }),
              "en-GB");
}

} // namespace
} // namespace kelvo::upgrade::test

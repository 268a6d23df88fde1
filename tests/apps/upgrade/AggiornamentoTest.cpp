#include "TestPaths.h"
#include "UpgradeTestLocali.h"

#include "apps/upgrade/Aggiornamento.h"
#include "framework/ui/SingleInstance.h"

#include <QLockFile>

#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::upgrade::test {
namespace {

using kelvo::test::net::MakeCertificate;
using kelvo::test::net::THttpTestServer;

std::string Sha(const std::string &file) { return FileSHA256(file); }

TEST(ApplyPackage, RefusesEntriesOutsideTheirFolderBeforeWriting)
{
    TInstallation inst;
    const std::string target = inst.Prefix + "/bin/";
    for (const char *bad : {"..\\..\\evil", "//x", "$nomacro$\\x", "a\\..\\..\\evil"}) {
        const std::string pkg = inst.File("bad.VORNZ");
        MakePackage(pkg, {{"first.txt", "1"}, {bad, "evil"}});
        std::string error;
        EXPECT_FALSE(ApplyPackage(pkg, target, error)) << bad;
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(fs::exists(target + "first.txt")) << bad;
    }
    EXPECT_FALSE(fs::exists(inst.Root().Path().parent_path() / "evil"));
}

// Packages found from outside: entry names holding a NUL, which once made the
// apply loop for ever or write a file the package does not name.
TEST(ApplyPackage, RefusesNamesWithControlCharactersBeforeWriting)
{
    const std::string data = std::string(KELVO_SOURCE_DIR) + "/tests/apps/upgrade/data/faults-3/";
    struct TCase {
        const char *File;
        const char *Error;
    } cases[] = {
        {"nul-name.zip", "(1) - \\x00"},
        {"nul-in-folder.zip", "(1) - sub\\x00\\file.txt"},
        {"nul-in-name-middle.zip", "(1) - abc\\x00def.txt"},
    };
    for (const auto &c : cases) {
        TInstallation inst;
        const std::string target = inst.Prefix + "/bin/Kelvo/";
        fs::create_directories(target);
        std::string error;
        EXPECT_FALSE(ApplyPackage(data + c.File, target, error)) << c.File;
        EXPECT_EQ(error, c.Error) << c.File;
        EXPECT_TRUE(fs::is_empty(target)) << c.File;
    }
}

TEST(ApplyPackage, TheTemporaryNameSearchEnds)
{
    TInstallation inst;
    const std::string folder = inst.File("bin");
    const std::string name = BesideName(folder + "/Kelvo", "new");
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(folder));
    EXPECT_EQ(fs::path(name).filename().string().rfind(".Kelvo.new-", 0), 0u) << name;
    EXPECT_FALSE(fs::exists(name));
    // The system reads this name as the folder itself, always taken.
    EXPECT_THROW(BesideName(folder + "/" + std::string(1, '\0'), "new"), EUpgradeError);
}

TEST(ApplyPackage, MacroEntriesLandInTheirFolders)
{
    TInstallation inst;
    const std::string pkg = inst.File("ok.VORNZ");
    MakePackage(pkg, {{"Kelvo\\Kelvo", "new program"}, {"$dll_dir$\\x.dll", "lib"}, {"$app_data_dir$\\Kelvo3\\a.ini", "u"}});
    std::string error;
    ASSERT_TRUE(ApplyPackage(pkg, inst.Prefix + "/bin/", error)) << error;
    EXPECT_EQ(ReadFile(inst.Prefix + "/bin/Kelvo/Kelvo"), "new program");
    EXPECT_EQ(ReadFile(inst.Prefix + "/share/tessaril/Dll/x.dll"), "lib");
    EXPECT_EQ(ReadFile(inst.Config + "/Tessaril/Kelvo3/a.ini"), "u");
    // Nothing of the temporary names stays beside the targets.
    for (const auto &e : fs::recursive_directory_iterator(inst.Prefix))
        EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
}

// Gives the entries named the Unix mode an archiver of that system stores.
void StoreUnixModes(const std::string &package, const std::map<std::string, mode_t> &modes)
{
    std::string bytes = ReadFile(package);
    const std::string signature("PK\x01\x02", 4);
    for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
        const auto u16 = [&](size_t o) { return size_t(uint8_t(bytes[at + o])) | size_t(uint8_t(bytes[at + o + 1])) << 8; };
        const auto found = modes.find(bytes.substr(at + 46, u16(28)));
        if (found == modes.end())
            continue;
        bytes[at + 5] = 3;  // made on Unix
        const uint32_t attributes = uint32_t(S_IFREG | found->second) << 16;
        for (int k = 0; k < 4; ++k)
            bytes[at + 38 + k] = static_cast<char>(attributes >> (8 * k));
    }
    WriteFileContent(package, bytes);
}

mode_t ModeOf(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

TEST(ApplyPackage, InstalledFilesTakeTheModesOfTheProgramFolder)
{
    TInstallation inst;
    const std::string bin = inst.Prefix + "/bin/", user = inst.Config + "/Tessaril/Kelvo3/";
    WriteFileContent(bin + "Template/vecchio.rtf", "old");
    ::chmod((bin + "Template/vecchio.rtf").c_str(), 0600);
    WriteFileContent(bin + "Kelvo/Kelvo", "old program");
    ::chmod((bin + "Kelvo/Kelvo").c_str(), 0755);
    WriteFileContent(user + "privato.ini", "old");
    ::chmod((user + "privato.ini").c_str(), 0600);
    struct Case {
        const char *entry;
        mode_t stored;  // 0: no Unix mode stored (an archive made on Windows)
        std::string file;
        mode_t installed;
    };
    const Case cases[] = {
        {"Template/nuovo.rtf", 0600, bin + "Template/nuovo.rtf", 0644},
        {"Template/vecchio.rtf", 0644, bin + "Template/vecchio.rtf", 0644},
        {"Kelvo/strumento", 0700, bin + "Kelvo/strumento", 0755},
        {"Kelvo/Kelvo", 0, bin + "Kelvo/Kelvo", 0755},
        {"Kelvo/leggimi.txt", 0, bin + "Kelvo/leggimi.txt", 0644},
        {"Kelvo/eseguibile.txt", 04777, bin + "Kelvo/eseguibile.txt", 0755},
        {"Nuova/dati.txt", 0640, bin + "Nuova/dati.txt", 0644},
        {"$common_app_data_dir$/Revisioni/note.txt", 0600, inst.State + "Revisioni/note.txt", 0664},
        // The user's own file keeps what its user chose.
        {"$app_data_dir$/Kelvo3/privato.ini", 0644, user + "privato.ini", 0600},
        {"$app_data_dir$/Kelvo3/nuovo.ini", 0600, user + "nuovo.ini", 0644},
    };
    std::vector<std::pair<std::string, std::string>> entries;
    std::map<std::string, mode_t> modes;
    for (const Case &c : cases) {
        entries.push_back({c.entry, "new"});
        if (c.stored)
            modes[c.entry] = c.stored;
    }
    const std::string pkg = inst.File("modes.VORNZ");
    MakePackage(pkg, entries);
    StoreUnixModes(pkg, modes);
    // Whatever the umask of the process that applies it.
    const mode_t umask = ::umask(077);
    TApplyOptions options;
    options.UserHome = inst.File("home");
    std::string error;
    const bool applied = ApplyPackage(pkg, bin, error, options);
    ::umask(umask);
    ASSERT_TRUE(applied) << error;
    for (const Case &c : cases) {
        EXPECT_EQ(ReadFile(c.file), "new") << c.entry;
        EXPECT_EQ(ModeOf(c.file), c.installed) << c.entry << std::oct << " " << ModeOf(c.file);
    }
    EXPECT_EQ(ModeOf(bin + "Nuova"), 0755u);
}

TEST(ApplyPackage, DamagedEntryLeavesTheInstalledFilesAsTheyWere)
{
    TInstallation inst;
    const std::string bin = inst.Prefix + "/bin/";
    WriteFileContent(bin + "a.txt", "old a");
    WriteFileContent(bin + "b.txt", "old b");
    const std::string pkg = inst.File("damaged.VORNZ");
    const std::string third(50000, 'z');
    MakePackage(pkg, {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", third}, {"sub\\d.txt", "d"}});
    {
        // A byte in the middle of the third entry's data.
        kelvo::framework::TZipDecompressor zip(pkg);
        const auto &h = zip.GetHeader(2);
        std::string bytes = ReadFile(pkg);
        const size_t at = h.LocalHeaderOffset + 30 + h.NameLength + h.CompressedSize / 2;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
        WriteFileContent(pkg, bytes);
    }
    std::string error;
    EXPECT_FALSE(ApplyPackage(pkg, bin, error));
    EXPECT_EQ(ReadFile(bin + "a.txt"), "old a");
    EXPECT_EQ(ReadFile(bin + "b.txt"), "old b");
    EXPECT_FALSE(fs::exists(bin + "c.txt"));
    EXPECT_FALSE(fs::exists(bin + "sub"));
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(bin))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"a.txt", "b.txt"}));
}

TEST(ApplyPackage, StopRollsBack)
{
    TInstallation inst;
    const std::string bin = inst.Prefix + "/bin/";
    WriteFileContent(bin + "a.txt", "old a");
    const std::string pkg = inst.File("p.VORNZ");
    MakePackage(pkg, {{"a.txt", "new a"}, {"b.txt", "new b"}});
    TApplyOptions options;
    options.Progress = [](int percent) { return percent >= 50; };
    std::string error;
    EXPECT_FALSE(ApplyPackage(pkg, bin, error, options));
    EXPECT_EQ(ReadFile(bin + "a.txt"), "old a");
    EXPECT_FALSE(fs::exists(bin + "b.txt"));
}

TEST(DeleteOlderPackages, SameProgramByPrefixAndFourNumbers)
{
    TTempFolder vornz;
    for (const char *name : {"PROG_3-1-0-6.VORNZ", "PROG_3-1-0-5.VORNZ", "PROG_3-0-0-1.vornz", "prog_3-0-0-1.VORNZ",
                             "PROGX_1-0-0-0.VORNZ", "PROG_3-1-0-5.txt", "PROG_manuale.VORNZ"})
        WriteFileContent(vornz.File(name), "x");
    EXPECT_TRUE(DeleteOlderPackages(vornz.File("PROG_3-1-0-6.VORNZ"), vornz.Path().string()));
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(vornz.Path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> {"PROGX_1-0-0-0.VORNZ", "PROG_3-1-0-5.txt", "PROG_3-1-0-6.VORNZ",
                                                "PROG_manuale.VORNZ", "prog_3-0-0-1.VORNZ"}));
    EXPECT_FALSE(DeleteOlderPackages(vornz.File("PROGX.VORNZ"), vornz.Path().string()));
    EXPECT_FALSE(DeleteOlderPackages(vornz.File("PROGX_1-0-a-0.VORNZ"), vornz.Path().string()));
    EXPECT_TRUE(fs::exists(vornz.File("PROGX_1-0-0-0.VORNZ")));
}

TEST(WriteRevisionNotes, NewestFirstAndTheSameHeadingReplaced)
{
    TTempFolder revisions;
    const std::string folder = revisions.Path().string();
    WriteRevisionNotes(folder, "K=Kelvo|E=Estalon", "Kelvo 3.1.0.5", "prima");
    WriteRevisionNotes(folder, "k=kelvo", "Kelvo 3.1.0.6", "seconda");
    EXPECT_EQ(ReadFile(folder + "/Rev_KELVO.htm"),
              "<b>Kelvo 3.1.0.6</b><br>\r\nseconda<br>\r\n<b>Kelvo 3.1.0.5</b><br>\r\nprima<br>\r\n");
    EXPECT_EQ(ReadFile(folder + "/Rev_ESTALON.htm"), "<b>Kelvo 3.1.0.5</b><br>\r\nprima<br>\r\n");
    WriteRevisionNotes(folder, "X=Altro", " Altro 1.0.0.0 ", "uno");
    WriteRevisionNotes(folder, "X=Altro", "Altro 1.0.0.0", "corretta");
    EXPECT_EQ(ReadFile(folder + "/Rev_ALTRO.htm"), "<b>Altro 1.0.0.0</b><br>\r\ncorretta<br>\r\n");
}

TEST(RunningPrograms, LockOfTheRuntimeFolderAndRunningFiles)
{
    TInstallation inst;
    TTempFolder runtime, other;
    TPackage kelvo;
    kelvo.MutexName = "Tessaril.Kelvo.3";
    kelvo.FileCheck = inst.Prefix + "/bin/Kelvo/Kelvo";
    WriteFileContent(kelvo.FileCheck, "x");
    WriteFileContent(kelvo.FileCheck + ".version.ini", "[Version]\nProductName=Kelvo\nFileVersion=3.1.0.5\n");
    QLockFile lock(QString::fromStdString(other.File("Tessaril.Kelvo.3.lock")));
    ASSERT_TRUE(lock.tryLock());
    const auto heldIn = [](const TTempFolder &folder) {
        return [&folder](const std::string &name) {
            return kelvo::framework::ui::IsLockHeld(QString::fromStdString(folder.Path().string()), QString::fromStdString(name));
        };
    };
    EXPECT_EQ(CheckRunningPrograms({&kelvo}, heldIn(runtime)), "");
    lock.unlock();
    QLockFile mine(QString::fromStdString(runtime.File("Tessaril.Kelvo.3.lock")));
    ASSERT_TRUE(mine.tryLock());
    EXPECT_EQ(CheckRunningPrograms({nullptr, &kelvo}, heldIn(runtime)),
              "Attenzione! Aggiornamento interrotto.\rPer proseguire è necessario chiudere il programma Kelvo 3.1.0.5");
    mine.unlock();

    // A program without lock: one of this user's processes runs its file.
    TPackage estalon;
    estalon.FileCheck = inst.Prefix + "/bin/Estalon/Estalon";
    fs::create_directories(fs::path(estalon.FileCheck).parent_path());
    fs::copy_file("/bin/sleep", estalon.FileCheck);
    EXPECT_EQ(CheckRunningPrograms({&estalon}, heldIn(runtime)), "");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(estalon.FileCheck.c_str(), "Estalon", "5", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    bool seen = false;
    for (int k = 0; k < 100 && !seen; ++k) {
        seen = !CheckRunningPrograms({&estalon}, heldIn(runtime)).empty();
        if (!seen)
            ::usleep(20000);
    }
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    EXPECT_TRUE(seen);
}

class ApplyRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cert = MakeCertificate(scripts);
        if (!cert.Made() || !server.Start(scripts, web.Path().string(), cert))
            GTEST_SKIP() << "openssl or python3 missing";
        run.RevisionsFolder = inst.State + "Revisioni/";
        run.Download.CABundle = cert.Cert;
        run.Applier = &applier;
        run.Message = [this](const std::string &text) { shown.push_back(text); };
        MakePackage(web.File("pkg/K_3-1-0-6.VORNZ"), {{"Kelvo\\Kelvo", "new program"}});
        size = static_cast<int32_t>(fs::file_size(web.File("pkg/K_3-1-0-6.VORNZ")));
    }
    TPackage Package(const std::string &sha = "")
    {
        TPackage p;
        p.Titolo = "Kelvo";
        p.Versione = "3.1.0.6";
        p.Origine = server.Address("/pkg\\K_3-1-0-6.VORNZ");
        p.Dimensione = size;
        p.BaseDir = inst.Prefix + "/bin/";
        p.Caption = "K=Kelvo";
        p.Descrizione = "nuova";
        p.SHA256 = sha;
        return p;
    }
    TRowState Run(TPackage &p)
    {
        std::vector<TRowState> states;
        ApplyUpdates({&p}, run, states);
        return states.at(0);
    }
    std::string Installed() const
    {
        const std::string file = inst.Prefix + "/bin/Kelvo/Kelvo";
        return fs::exists(file) ? ReadFile(file) : "";
    }

    TInstallation inst;
    TTempFolder scripts, web;
    kelvo::test::net::TTestCertificate cert;
    THttpTestServer server;
    TLocalApplier applier;
    TUpdateRun run;
    std::vector<std::string> shown;
    int32_t size = 0;
};

TEST_F(ApplyRunTest, OverHttpsWithoutDigestIsApplied)
{
    WriteFileContent(inst.State + "Revisioni/VORNZ/K_3-1-0-5.VORNZ", "older");
    TPackage p = Package();
    EXPECT_EQ(Run(p), TRowState::Ok) << p.Errore_Scompattamento;
    EXPECT_EQ(Installed(), "new program");
    EXPECT_FALSE(fs::exists(inst.State + "Revisioni/VORNZ/K_3-1-0-5.VORNZ"));
    EXPECT_EQ(ReadFile(inst.State + "Revisioni/Rev_KELVO.htm"), "<b>Kelvo 3.1.0.6</b><br>\r\nnuova<br>\r\n");
    // The machine-wide files stay writable for the other users of the group.
    for (const char *name : {"Revisioni/Rev_KELVO.htm", "Revisioni/VORNZ/K_3-1-0-6.VORNZ"}) {
        struct stat st {};
        ASSERT_EQ(::stat((inst.State + name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_mode & 0777, 0664u) << name;
    }
}

TEST_F(ApplyRunTest, RunningProgramStopsTheRunBeforeAnyDownload)
{
    TTempFolder runtime;
    QLockFile lock(QString::fromStdString(runtime.File("Tessaril.Kelvo.3.lock")));
    ASSERT_TRUE(lock.tryLock());
    run.IsLockHeld = [&](const std::string &name) {
        return kelvo::framework::ui::IsLockHeld(QString::fromStdString(runtime.Path().string()), QString::fromStdString(name));
    };
    TPackage p = Package();
    p.MutexName = "Tessaril.Kelvo.3";
    p.FileCheck = inst.Prefix + "/bin/Kelvo/Kelvo.so";
    std::vector<TRowState> states;
    EXPECT_FALSE(ApplyUpdates({&p}, run, states));
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(shown, (std::vector<std::string> {"Attenzione! Aggiornamento interrotto.\rPer proseguire è necessario "
                                                "chiudere tutti i programmi Tessaril in esecuzione."}));
    EXPECT_FALSE(fs::exists(inst.State + "Revisioni/VORNZ/K_3-1-0-6.VORNZ"));
    lock.unlock();
    shown.clear();
    EXPECT_TRUE(ApplyUpdates({&p}, run, states));
    EXPECT_EQ(Installed(), "new program");
}

TEST_F(ApplyRunTest, WrongSizeOrDigestIsNotExtracted)
{
    TPackage wrongSize = Package();
    wrongSize.Dimensione = size + 1;
    EXPECT_EQ(Run(wrongSize), TRowState::Errore);
    EXPECT_EQ(shown, (std::vector<std::string> {"Attenzione: Il pacchetto \"Kelvo\" non è stato scaricato correttamente"}));
    TPackage wrongDigest = Package(std::string(64, '0'));
    EXPECT_EQ(Run(wrongDigest), TRowState::Errore);
    EXPECT_EQ(shown.back(), DamagedPackageMessage("Kelvo"));
    EXPECT_EQ(Installed(), "");
    TPackage right = Package(Sha(web.File("pkg/K_3-1-0-6.VORNZ")));
    EXPECT_EQ(Run(right), TRowState::Ok);
    EXPECT_EQ(Installed(), "new program");
}

TEST_F(ApplyRunTest, ADamagedPackageIsNamedOnceInItalian)
{
    // A changed byte with a published digest, a package cut short, and one
    // whose data do not inflate: the same box naming the package, the cause
    // in Italian behind the row, nothing installed.
    run.Internet = false;
    run.LocalFolder = web.File("pkg");
    const std::string good = ReadFile(web.File("pkg/K_3-1-0-6.VORNZ"));
    std::string changed = good;
    changed[changed.size() / 2] = static_cast<char>(changed[changed.size() / 2] ^ 0x20);
    const std::string zlib = ReadFile(std::string(KELVO_SOURCE_DIR) + "/tests/apps/upgrade/data/faults-5/pkg-zlib-english-message.zip");
    const struct {
        std::string Bytes, Digest, Cause;
    } cases[] = {
        {changed, Sha(web.File("pkg/K_3-1-0-6.VORNZ")), "impronta SHA-256 non corrispondente"},
        {good.substr(0, good.size() / 2), "", "Archivio incompleto: manca la directory centrale"},
        {good.substr(0, 3), "", "Il file \"" + web.File("pkg/D_1-0-0-1.VORNZ") + "\" non è un archivio zip"},
        {zlib, "", "Dati compressi non validi nel file \"dati.txt\" dell'archivio \"" + web.File("pkg/D_1-0-0-1.VORNZ") + "\""},
    };
    for (const auto &c : cases) {
        WriteFileContent(web.File("pkg/D_1-0-0-1.VORNZ"), c.Bytes);
        TPackage p = Package(c.Digest);
        p.Origine = "pkg\\D_1-0-0-1.VORNZ";
        shown.clear();
        EXPECT_EQ(Run(p), TRowState::Errore) << c.Cause;
        EXPECT_EQ(shown, std::vector<std::string> {DamagedPackageMessage("Kelvo")}) << c.Cause;
        EXPECT_EQ(p.Errore_Scompattamento, DamagedPackageMessage("Kelvo") + "\r" + DamagedPackageCause + c.Cause);
        EXPECT_EQ(Installed(), "") << c.Cause;
    }
    EXPECT_EQ(DamagedPackageMessage("Kelvo"), "Attenzione: Il pacchetto \"Kelvo\" è danneggiato e non è stato installato");
}

TEST_F(ApplyRunTest, PlainHttpOriginIsNeverFetched)
{
    TPackage p = Package();
    p.Origine = "http://127.0.0.1:1/pkg/K_3-1-0-6.VORNZ";
    EXPECT_EQ(Run(p), TRowState::Errore);
    EXPECT_FALSE(fs::exists(inst.State + "Revisioni/VORNZ/K_3-1-0-6.VORNZ"));
    EXPECT_EQ(Installed(), "");
}

TEST_F(ApplyRunTest, LocalFolderTakesThePackageAsWritten)
{
    run.Internet = false;
    run.LocalFolder = web.File("pkg");
    TPackage p = Package();
    p.Origine = "pkg\\K_3-1-0-6.VORNZ";
    EXPECT_EQ(Run(p), TRowState::Ok) << p.Errore_Scompattamento;
    EXPECT_EQ(Installed(), "new program");
    TPackage missing = Package();
    missing.Origine = "pkg\\K_9-9-9-9.VORNZ";
    EXPECT_EQ(Run(missing), TRowState::Errore);
    EXPECT_EQ(missing.Errore_Scompattamento, "(0) - Il file non esiste: " + web.File("pkg") + "/K_9-9-9-9.VORNZ");
}

TEST_F(ApplyRunTest, AnOriginThatNamesNoFileIsRefusedBeforeAnythingIsFetched)
{
    struct TCountingApplier : TApplier {
        int Calls = 0;
        bool Apply(const std::string &, const std::string &, int64_t, const std::string &, std::string &,
                   const std::function<bool(int)> &) override
        {
            ++Calls;
            return false;
        }
    } counting;
    run.Applier = &counting;
    run.LocalFolder = web.File("pkg");
    const std::string nul(1, '\0');
    // The package's own file in front: read up to the NUL it would be taken.
    const std::string origins[] = {
        "pkg\\K_3-1-0-6.VORNZ" + nul + ".txt", "pkg\\K_3-1-0-6.VORNZ" + nul, "pkg\\K_3-1-0-6.VORNZ\n",
        "pkg\\..", "pkg\\.", "pkg\\", "pkg/", "..", ".", "",
    };
    std::vector<std::pair<size_t, TRowStep>> steps;
    run.RowStep = [&](size_t k, TRowStep s) { steps.push_back({k, s}); };
    for (const bool internet : {true, false}) {
        run.Internet = internet;
        for (const std::string &origin : origins) {
            TPackage p = Package();
            p.Origine = internet ? server.Address("/" + origin) : origin;
            steps.clear();
            std::vector<TRowState> states;
            EXPECT_FALSE(ApplyUpdates({&p}, run, states)) << PrintableEntryName(p.Origine);
            EXPECT_EQ(steps, (std::vector<std::pair<size_t, TRowStep>> {{0, TRowStep::Errore}}))
                << PrintableEntryName(p.Origine);
            EXPECT_EQ(p.Errore_Scompattamento,
                      "Indirizzo del pacchetto non valido: \"" + PrintableEntryName(p.Origine) + "\"");
        }
    }
    EXPECT_EQ(counting.Calls, 0);
    EXPECT_TRUE(fs::is_empty(inst.State + "Revisioni/VORNZ"));
    EXPECT_EQ(Installed(), "");
}

TEST_F(ApplyRunTest, EachRowReportsItsStepsInOrder)
{
    using S = TRowStep;
    std::vector<std::pair<size_t, TRowStep>> steps;
    std::vector<std::pair<size_t, int>> percents;
    run.RowStep = [&](size_t k, TRowStep s) { steps.push_back({k, s}); };
    run.ApplyProgress = [&](size_t k, int percent) { percents.push_back({k, percent}); };
    TPackage good = Package(), wrongSize = Package(), absent = Package(), plain = Package();
    wrongSize.Dimensione = size + 1;
    absent.Origine = server.Address("/pkg/K_9-9-9-9.VORNZ");
    plain.Origine = "http://127.0.0.1:1/pkg/K_3-1-0-6.VORNZ";
    std::vector<TRowState> states;
    EXPECT_FALSE(ApplyUpdates({&good, &wrongSize, &absent, &plain}, run, states));
    const std::vector<std::pair<size_t, TRowStep>> expected {
        {0, S::Download}, {0, S::Scaricato},    {0, S::Aggiornamento}, {0, S::Ok},
        // Received, then refused for its size: it counts as put in place.
        {1, S::Download}, {1, S::Scaricato},    {1, S::Aggiornamento}, {1, S::Errore},
        {2, S::Download}, {2, S::NonScaricato}, {2, S::Errore},
        // Never fetched.
        {3, S::Errore}};
    EXPECT_EQ(steps, expected);
    ASSERT_FALSE(percents.empty());
    for (const auto &[k, percent] : percents) {
        EXPECT_EQ(k, 0u);
        EXPECT_GE(percent, 0);
        EXPECT_LE(percent, 100);
    }
    EXPECT_EQ(percents.back().second, 100);
}

TEST_F(ApplyRunTest, StopDuringThePutInPlaceEndsEveryRowInterrupted)
{
    run.Internet = false;
    run.LocalFolder = web.File("pkg");
    bool stop = false;
    std::vector<std::pair<size_t, TRowStep>> steps;
    run.RowStep = [&](size_t k, TRowStep s) { steps.push_back({k, s}); };
    run.ApplyProgress = [&](size_t, int) { stop = true; };
    run.Stop = [&] { return stop; };
    TPackage first = Package(), second = Package();
    first.Origine = second.Origine = "pkg\\K_3-1-0-6.VORNZ";
    std::vector<TRowState> states;
    EXPECT_FALSE(ApplyUpdates({&first, &second}, run, states));
    EXPECT_EQ(steps, (std::vector<std::pair<size_t, TRowStep>> {
                         {0, TRowStep::Aggiornamento}, {0, TRowStep::Interrotto}, {1, TRowStep::Interrotto}}));
    EXPECT_EQ(states, (std::vector<TRowState> {TRowState::Interrotto, TRowState::Interrotto}));
    EXPECT_EQ(Installed(), "");
}

TEST_F(ApplyRunTest, FileChangedAfterReceiptIsRefused)
{
    // The digest taken on receipt travels with the file to the apply step.
    const std::string file = inst.File("K_3-1-0-6.VORNZ");
    fs::copy_file(web.File("pkg/K_3-1-0-6.VORNZ"), file);
    const std::string digest = Sha(file);
    MakePackage(file, {{"Kelvo\\Kelvo", "other program"}});
    std::string error;
    EXPECT_FALSE(applier.Apply(file, inst.Prefix + "/bin/", static_cast<int64_t>(fs::file_size(file)), digest, error, {}));
    EXPECT_EQ(error, "Impronta SHA-256 non corrispondente");
    EXPECT_EQ(Installed(), "");
}

// The elevated helper, run as pkexec runs it: no XDG_* nor KELVO_* of the
// user, the user's id in PKEXEC_UID.
class ApplyHelperTest : public ::testing::Test {
protected:
    int RunHelper(const std::vector<std::string> &args, const std::string &input, std::string &output)
    {
        std::string command = "env -u XDG_CONFIG_HOME -u KELVO_CONFIG_HOME -u KELVO_DOCUMENTS_DIR PKEXEC_UID=4242 "
                              "TESSARIL_USER_HOME='" + inst.File("user") + "' '" + std::string(TESRA_APPLY_HELPER) + "'";
        for (const auto &a : args)
            command += " '" + a + "'";
        command += " < '" + inst.File("input") + "' > '" + inst.File("output") + "'";
        WriteFileContent(inst.File("input"), input);
        const int status = std::system(command.c_str());
        output = ReadFile(inst.File("output"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    TInstallation inst;
};

TEST_F(ApplyHelperTest, UserEntriesGoToTheInvokingUser)
{
    const std::string pkg = inst.File("U_1-0-0-0.VORNZ");
    MakePackage(pkg, {{"$app_data_dir$\\Kelvo3\\s.ini", "u"}, {"Kelvo\\Kelvo", "p"}});
    std::string output;
    EXPECT_EQ(RunHelper({pkg, inst.Prefix + "/bin", std::to_string(fs::file_size(pkg)), Sha(pkg)}, "", output), 0)
        << output;
    const std::string file = inst.File("user") + "/.config/Tessaril/Kelvo3/s.ini";
    EXPECT_EQ(ReadFile(file), "u");
    EXPECT_FALSE(fs::exists(inst.Config + "/Tessaril/Kelvo3/s.ini"));
    EXPECT_EQ(ReadFile(inst.Prefix + "/bin/Kelvo/Kelvo"), "p");
    EXPECT_NE(output.find("progress 100"), std::string::npos);
    if (::geteuid() == 0) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4242u);
        ASSERT_EQ(::stat((inst.File("user") + "/.config/Tessaril/Kelvo3").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 4242u);
    }
}

TEST_F(ApplyHelperTest, ChecksItsArgumentsAndStops)
{
    const std::string pkg = inst.File("U_1-0-0-0.VORNZ");
    MakePackage(pkg, {{"a.txt", "new a"}, {"b.txt", "new b"}});
    WriteFileContent(inst.Prefix + "/bin/a.txt", "old a");
    const std::string size = std::to_string(fs::file_size(pkg));
    std::string output;
    EXPECT_EQ(RunHelper({pkg, inst.Prefix + "/bin", "1", Sha(pkg)}, "", output), 1);
    EXPECT_EQ(RunHelper({pkg, inst.Prefix + "/bin", size, std::string(64, 'a')}, "", output), 1);
    EXPECT_NE(output.find("error Impronta SHA-256 non corrispondente"), std::string::npos);
    EXPECT_EQ(RunHelper({pkg, "bin", size, Sha(pkg)}, "", output), 1);
    EXPECT_EQ(RunHelper({pkg, inst.Prefix + "/bin", size, Sha(pkg)}, "stop\n", output), 1);
    EXPECT_EQ(ReadFile(inst.Prefix + "/bin/a.txt"), "old a");
    EXPECT_FALSE(fs::exists(inst.Prefix + "/bin/b.txt"));
}

TEST_F(ApplyHelperTest, TheWizardElevatesOnlyTheApplyStep)
{
    // A recorder in place of pkexec: it notes its arguments and runs them.
    const std::string recorder = inst.File("pkexec-recorder");
    WriteFileContent(recorder, "#!/bin/sh\necho \"$@\" >> '" + inst.File("pkexec.log") + "'\nexec \"$@\"\n");
    ::chmod(recorder.c_str(), 0755);
    fs::create_directories(inst.Prefix + "/libexec/tessaril");
    fs::create_symlink(TESRA_APPLY_HELPER, inst.Prefix + "/libexec/tessaril/TesraUpgradeApply");
    inst.Set("TESSARIL_PKEXEC", recorder);
    const std::string pkg = inst.File("U_1-0-0-0.VORNZ");
    MakePackage(pkg, {{"a.txt", "new a"}});
    TPkexecApplier applier;
    std::string error;
    std::vector<int> progress;
    ASSERT_TRUE(applier.Apply(pkg, inst.Prefix + "/bin", static_cast<int64_t>(fs::file_size(pkg)), Sha(pkg), error,
                              [&](int p) {
                                  progress.push_back(p);
                                  return false;
                              }))
        << error;
    EXPECT_EQ(ReadFile(inst.Prefix + "/bin/a.txt"), "new a");
    EXPECT_EQ(progress, std::vector<int> {100});
    // The self-replacement of the update manager, elevated the same way.
    const std::string upgrade = inst.Prefix + "/share/tessaril/tools/Upgrade/";
    WriteFileContent(upgrade + "TesraUpgrade", "old");
    WriteFileContent(upgrade + "NEW_TesraUpgrade", "new");
    EXPECT_TRUE(ReplaceUpdateManagerElevated());
    EXPECT_EQ(ReadFile(upgrade + "TesraUpgrade"), "new");
    EXPECT_EQ(ReadFile(upgrade + "TesraUpgrade1"), "old");
    EXPECT_FALSE(fs::exists(upgrade + "NEW_TesraUpgrade"));
    EXPECT_FALSE(ReplaceUpdateManagerElevated());
    EXPECT_FALSE(fs::exists(upgrade + "TesraUpgrade1"));
    EXPECT_EQ(ReadFile(upgrade + "TesraUpgrade"), "new");
    const std::string helper = inst.Prefix + "/libexec/tessaril/TesraUpgradeApply";
    EXPECT_EQ(ReadFile(inst.File("pkexec.log")), helper + " " + pkg + " " + inst.Prefix + "/bin " +
                                                      std::to_string(fs::file_size(pkg)) + " " + Sha(pkg) + "\n" +
                                                      helper + " --replace\n" + helper + " --replace\n");
}

} // namespace
} // namespace kelvo::upgrade::test

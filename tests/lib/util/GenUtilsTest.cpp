#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace kelvo;
namespace fs = std::filesystem;

namespace {
// Points the temporary folder at a fresh folder of its own for each test.
struct TempFolder : ::testing::Test {
    std::string dir;
    std::string oldTmp;
    void SetUp() override
    {
        if (const char *t = std::getenv("TMPDIR")) oldTmp = t;
        dir = fs::temp_directory_path() / ("kelvo_genutils_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ::setenv("TMPDIR", dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (oldTmp.empty()) ::unsetenv("TMPDIR"); else ::setenv("TMPDIR", oldTmp.c_str(), 1);
        fs::remove_all(dir);
    }
    void Touch(const std::string &name) { std::ofstream(dir + "/" + name) << "x"; }
};

TEST_F(TempFolder, NewTempFileNameCreatesDistinctEmptyFiles)
{
    std::string a = NewTempFileName(), b = NewTempFileName();
    EXPECT_NE(a, b);
    EXPECT_EQ(ExtractFilePath(a), dir + "/");
    EXPECT_EQ(ExtractFileName(a).substr(0, 3), "tmp");
    EXPECT_TRUE(FileExists(a));
    EXPECT_EQ(fs::file_size(a), 0u);
    EXPECT_TRUE(FileExists(b));
}

TEST_F(TempFolder, NewTempFileNameReportsAMissingFolder)
{
    ::setenv("TMPDIR", (dir + "/missing").c_str(), 1);
    EXPECT_THROW(NewTempFileName(), EInOutError);
}

TEST_F(TempFolder, UniqueTempCopyNameNumbersFreeNames)
{
    Touch("Setup.exe");
    Touch("Setup [1].exe");
    EXPECT_EQ(UniqueTempCopyName("Setup.exe"), dir + "/Setup [2].exe");
    // A suffix followed by an extension is kept.
    EXPECT_EQ(UniqueTempCopyName("Setup [4].exe"), dir + "/Setup [4].exe");
    // Without an extension the suffix is stripped first.
    EXPECT_EQ(UniqueTempCopyName("Leggimi [4]"), dir + "/Leggimi");
    Touch("Leggimi");
    EXPECT_EQ(UniqueTempCopyName("Leggimi [4]"), dir + "/Leggimi [1]");
    EXPECT_FALSE(FileExists(dir + "/Setup [2].exe"));
}

TEST_F(TempFolder, FileTimesAndSizes)
{
    Touch("a");
    Touch("b");
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 0}};
    utimensat(AT_FDCWD, (dir + "/a").c_str(), times, 0);
    EXPECT_EQ(CompareFileTimes(dir + "/a", dir + "/b"), -1);
    EXPECT_EQ(CompareFileTimes(dir + "/b", dir + "/a"), 1);
    EXPECT_EQ(CompareFileTimes(dir + "/a", dir + "/missing"), 0);
    EXPECT_EQ(GetFileSize64(dir + "/a"), 1);
    EXPECT_EQ(GetFileSize64(dir + "/*"), 1);
    EXPECT_EQ(GetFileSize64(dir + "/missing"), 0);
}

TEST_F(TempFolder, FileInUseFollowsTheLock)
{
    Touch("doc.kvdoc3");
    std::string path = dir + "/doc.kvdoc3";
    EXPECT_FALSE(IsFileInUse(dir + "/missing"));
    EXPECT_FALSE(IsFileInUse(path));
    {
        TFileLock lock;
        ASSERT_TRUE(lock.Acquire(path));
        EXPECT_TRUE(IsFileInUse(path));
        TFileLock second;
        EXPECT_FALSE(second.Acquire(path));
        try {
            RaiseIfFileInUse(path);
            FAIL();
        } catch (const EWarning &e) {
            EXPECT_STREQ(e.what(), "Il file \"doc.kvdoc3\" è attualmente in uso da un altro programma. Impossibile continuare.");
        }
        // Another process sees the lock too.
        pid_t child = fork();
        if (child == 0) _exit(IsFileInUse(path) ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_FALSE(IsFileInUse(path));
}

TEST_F(TempFolder, ClearReadOnlyRestoresWriting)
{
    Touch("ro");
    std::string path = dir + "/ro";
    ::chmod(path.c_str(), 0444);
    ClearReadOnly(path);
    struct stat st;
    ::stat(path.c_str(), &st);
    EXPECT_TRUE(st.st_mode & S_IWUSR);
    EXPECT_TRUE(st.st_mode & S_IRGRP);
    EXPECT_THROW(ClearReadOnly(dir + "/missing"), EInOutError);
}

TEST_F(TempFolder, NormalizePathComparesCanonicalForms)
{
    fs::create_directories(dir + "/Lavori");
    fs::create_directory_symlink(dir + "/Lavori", dir + "/link");
    EXPECT_EQ(NormalizePath(dir + "/Lavori/"), NormalizePath(dir + "/x/../Lavori"));
    EXPECT_EQ(NormalizePath(dir + "/link"), NormalizePath(dir + "/Lavori"));
    EXPECT_NE(NormalizePath(dir + "/lavori"), NormalizePath(dir + "/Lavori"));  // case matters on Linux
}

TEST(GenUtils, StripNumberSuffix)
{
    struct Case { const char *in, *out; } cases[] = {
        {"Muro [2]", "Muro"},   {"Muro [0]", "Muro [0]"}, {"Muro[2]", "Muro[2]"},
        {"Muro [a]", "Muro [a]"}, {"M [2]", "M"},   {" [12]", " [12]"}, {"[1]", "[1]"},
        {"Città [12]", "Città"}, {"A [1] [3]", "A [1]"},  {"Muro [2] x", "Muro [2] x"},
    };
    for (const Case &c : cases) {
        std::string s = c.in;
        StripNumberSuffix(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

// The files the program makes on its way to another, in the form of today
// and in those earlier versions left in documents; nothing a user names.
TEST(GenUtils, TransientFileNames)
{
    const std::vector<std::string> results = {"calcolo.xml", "calcoloNZEB.xml", "calcoloRefAPE.xml"};
    struct Case {
        const char *name;
        bool transient;
    } cases[] = {
        {".kelvo-0123456789ab.tmp", true},
        {".kelvo-set.journal", true},
        {"calcolo.xml.tmp", true},
        {"calcoloRefAPE.xml.tmp", true},
        {".calcolo.xml.tmp.21103.0.tmp", true},
        {".calcoloNZEB.xml.21103.12.tmp", true},
        {"calcolo.xml", false},
        {"relazione.tmp", false},
        {"foto.png", false},
        {".nascosto.tmp", false},
        {".a.b.1.tmp", false},
        {"..1.2.tmp", false},
        {"calcolo.1.2.tmp", false},
        {"", false},
        // A user's files, whatever they end with: only the result set's
        // temporaries and the program's own exact form are the program's.
        {"misure.xml.tmp", false},
        {".misure.xml.21103.0.tmp", false},
        {".kelvo-appunti.txt", false},
        {".kelvo-0123456789AB.tmp", false},
        {"calcoloRef.xml.tmp", false},
    };
    for (const Case &c : cases) EXPECT_EQ(IsTransientFileName(c.name, results), c.transient) << c.name;
    const std::string made = SiblingTempName("/cartella/calcolo.xml");
    EXPECT_EQ(made.substr(0, 10), "/cartella/");
    EXPECT_TRUE(IsSiblingTempName(made.substr(10)) && IsTransientFileName(made.substr(10), {})) << made;
}

TEST(GenUtils, EscapeLikeText)
{
    EXPECT_EQ(EscapeLikeText("50%"), "50[%]");
    EXPECT_EQ(EscapeLikeText("a_b-[c]^"), "a[_]b[-][[]c[]][^]");
    EXPECT_EQ(EscapeLikeText("però"), "però");
}

TEST(GenUtils, CommandLineFilesSkipsSwitches)
{
    EXPECT_FALSE(CommandLineFiles({"/p", "-x"}).has_value());
    EXPECT_FALSE(CommandLineFiles({}).has_value());
    auto files = CommandLineFiles({"-x", "a.kvdoc3", "", "/home/u/b.kvdoc3", "/p"});
    ASSERT_TRUE(files.has_value());
    // Absolute paths are files, not switches.
    EXPECT_EQ(*files, (std::vector<std::string>{"a.kvdoc3", "/home/u/b.kvdoc3"}));
}

TEST(GenUtils, CursorStackRestoresInReverseOrder)
{
    int screen = 7;
    SetCursorHooks({[&] { return screen; }, [&](int c) { screen = c; }});
    PopCursor();  // nothing saved: unchanged
    EXPECT_EQ(screen, 7);
    PushHourglassCursor();
    EXPECT_EQ(screen, crHourGlass);
    screen = 3;
    PushHourglassCursor();
    PopCursor();
    EXPECT_EQ(screen, 3);
    PopCursor();
    EXPECT_EQ(screen, 7);
    SetCursorHooks({});
}

TEST(GenUtils, TextHelpers)
{
    std::string head, tail;
    SplitAtFirstSpace(" abc def", head, tail);
    EXPECT_EQ(head, "");
    EXPECT_EQ(tail, "abc def");
    SplitAtFirstSpace("Muro esterno nord", head, tail);
    EXPECT_EQ(head, "Muro");
    EXPECT_EQ(tail, "esterno nord");
    SplitAtFirstSpace("Muro", head, tail);
    EXPECT_EQ(head, "Muro");
    EXPECT_EQ(tail, "");
    EXPECT_EQ(CapitalizeInitial("èRBA", true), "Èrba");
    EXPECT_EQ(CapitalizeInitial("èRBA", false), "ÈRBA");
    EXPECT_EQ(CapitalizeInitial("", true), "");
}

} // namespace

#include "ContainerTestSupport.h"

#include "framework/SafeFiles.h"
#include "lib/xml/XMLDocument.h"
#include "lib/util/Exceptions.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

std::vector<std::string> Listing(const std::string &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> TempsIn(const std::string &folder)
{
    std::vector<std::string> names;
    for (const std::string &n : Listing(folder))
        if (IsSiblingTempName(n))
            names.push_back(n);
    return names;
}

// A lock that this process holds on a file through a descriptor of its own,
// as a save in progress holds its temporary file.
class HeldHere {
public:
    explicit HeldHere(const std::string &path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    }
    ~HeldHere() { Release(); }
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// The same lock held by another running program, until it is stopped.
class HeldByAnotherProcess {
public:
    explicit HeldByAnotherProcess(const std::string &path)
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char ok = 0;
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y') << "the other process could not lock " << path;
        ::close(ready[0]);
    }
    ~HeldByAnotherProcess() { Stop(); }
    // Kills the program, as a crash would: its lock goes with it.
    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

class SafeFilesTest : public TempFolderTest {};

TEST(SafeFiles, TheTemporaryNamesHaveOneExactForm)
{
    struct Case {
        const char *name;
        bool matches;
    } cases[] = {
        {".kelvo-0123456789ab.tmp", true},
        {".kelvo-ffffffffffff.tmp", true},
        {".kelvo-0123456789AB.tmp", false},  // the writer uses lowercase only
        {".kelvo-0123456789a.tmp", false},
        {".kelvo-0123456789abc.tmp", false},
        {".kelvo-0123456789ag.tmp", false},
        {"kelvo-0123456789ab.tmp", false},
        {".kelvo-0123456789ab.tmp.bak", false},
        {".kelvo-0123456789ab.TMP", false},
        {".kelvo-0123456789ab", false},
        {"Casa.kvdoc3", false},
        {"", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsSiblingTempName(c.name), c.matches) << c.name;
    for (int i = 0; i < 20; ++i) {
        const std::string name = fs::path(SiblingTempName("/cartella/Casa.kvdoc3")).filename().string();
        EXPECT_TRUE(IsSiblingTempName(name)) << name;
    }
}

TEST_F(SafeFilesTest, ASuccessfulWriteRemovesLeftoversThatNoRunningProgramHolds)
{
    // Both writers: replacing a document, and copying it into the backup folder.
    struct Writer {
        const char *what;
        std::function<void(const std::string &folder)> write;
    };
    const std::string source = Path("sorgente.kvdoc3");
    WriteFile(source, "contenuto");
    int copies = 0;
    const std::vector<Writer> writers = {
        {"replace", [](const std::string &folder) {
             ReplaceFileSafely(folder + "/Casa.kvdoc3", [](TByteFileStream &out) { out.WriteBuffer("nuovo", 5); });
         }},
        {"copy", [&](const std::string &folder) {
             CopyFileNoOverwrite(source, folder + "/Casa.kvdoc3.~" + std::to_string(++copies) + "~");
         }},
    };
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.what);
        const std::string folder = Path(w.what);
        const std::string elsewhere = Path(std::string(w.what) + "-altrove");
        fs::create_directories(folder);
        fs::create_directories(elsewhere);

        // Left by saves that were killed, of every size.
        WriteFile(folder + "/.kelvo-0123456789ab.tmp", "PK\x03\x04 mezzo documento");
        WriteFile(folder + "/.kelvo-aaaaaaaaaaaa.tmp", "");
        // Saves still running, in this program and in another.
        WriteFile(folder + "/.kelvo-bbbbbbbbbbbb.tmp", "in scrittura qui");
        WriteFile(folder + "/.kelvo-cccccccccccc.tmp", "in scrittura altrove");
        HeldByAnotherProcess other(folder + "/.kelvo-cccccccccccc.tmp");
        HeldHere here(folder + "/.kelvo-bbbbbbbbbbbb.tmp");
        // Not files of the writer: other names, a folder, a link.
        WriteFile(folder + "/.kelvo-0123456789AB.tmp", "x");
        WriteFile(folder + "/kelvo-0123456789ab.tmp", "x");
        WriteFile(folder + "/.kelvo-0123456789ab.tmp.bak", "x");
        fs::create_directories(folder + "/.kelvo-dddddddddddd.tmp");
        WriteFile(elsewhere + "/bersaglio", "bersaglio");
        fs::create_symlink(elsewhere + "/bersaglio", folder + "/.kelvo-eeeeeeeeeeee.tmp");
        // Beside another file, not this one.
        WriteFile(elsewhere + "/.kelvo-ffffffffffff.tmp", "x");

        const std::vector<std::string> before = Listing(folder);

        w.write(folder);
        std::vector<std::string> after = Listing(folder);
        std::vector<std::string> expected = before;
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [](const std::string &n) {
                                          return n == ".kelvo-0123456789ab.tmp" || n == ".kelvo-aaaaaaaaaaaa.tmp";
                                      }),
                       expected.end());
        for (const std::string &n : after)
            if (std::find(before.begin(), before.end(), n) == before.end())
                expected.push_back(n);  // the file written
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        EXPECT_EQ(ReadFile(elsewhere + "/bersaglio"), "bersaglio");
        EXPECT_TRUE(fs::exists(elsewhere + "/.kelvo-ffffffffffff.tmp"));

        // Once their programs are gone, the next write takes those too.
        here.Release();
        other.Stop();
        w.write(folder);
        EXPECT_EQ(TempsIn(folder), (std::vector<std::string>{".kelvo-dddddddddddd.tmp", ".kelvo-eeeeeeeeeeee.tmp"}));
        EXPECT_TRUE(fs::is_directory(folder + "/.kelvo-dddddddddddd.tmp"));
        EXPECT_TRUE(fs::is_symlink(folder + "/.kelvo-eeeeeeeeeeee.tmp"));
    }
}

TEST_F(SafeFilesTest, AWriteInProgressHoldsItsTemporaryFileUntilItHasItsName)
{
    const std::string target = Path("docs/Casa.kvdoc3");
    WriteFile(target, "vecchio");
    const std::string folder = Path("docs");
    std::vector<std::string> seenWriting, seenChecking;
    ReplaceFileSafely(
        target,
        [&](TByteFileStream &out) {
            out.WriteBuffer("nuovo", 5);
            // A cleanup by another save meanwhile, while the file is open...
            RemoveStaleSiblingTemps(folder);
            seenWriting = TempsIn(folder);
        },
        [&](const std::string &written) {
            // ...and after it was closed, while it is being checked.
            RemoveStaleSiblingTemps(folder);
            seenChecking = TempsIn(folder);
            EXPECT_EQ(ReadFile(written), "nuovo");
        });
    EXPECT_EQ(seenWriting.size(), 1u);
    EXPECT_EQ(seenChecking, seenWriting);
    EXPECT_EQ(ReadFile(target), "nuovo");
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Casa.kvdoc3"}));
}

// The XML writer (the calculation's result files) makes its temporary file
// in the same form and holds it the same way, so that a cleanup of killed
// writers' files meanwhile leaves it.
TEST_F(SafeFilesTest, TheXMLWriterTemporaryFileHasTheSameFormAndIsHeld)
{
    const std::string folder = Path("lavoro");
    fs::create_directories(folder);
    {
        TXMLFileOutput out(folder + "/calcolo.xml");
        out.Write("<calcolo/>");
        RemoveStaleSiblingTemps(folder);
        EXPECT_EQ(TempsIn(folder).size(), 1u);
        EXPECT_EQ(Listing(folder), TempsIn(folder));
        out.Commit();
    }
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"calcolo.xml"}));
    EXPECT_EQ(ReadFile(folder + "/calcolo.xml"), "<calcolo/>");
    {
        TXMLFileOutput abandoned(folder + "/calcoloRef.xml");
        abandoned.Write("<a");
    }
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"calcolo.xml"}));
}

TEST_F(SafeFilesTest, AFailedWriteLeavesNoTemporaryFileAndRemovesNothing)
{
    const std::string folder = Path("docs");
    WriteFile(folder + "/Casa.kvdoc3", "vecchio");
    WriteFile(folder + "/.kelvo-0123456789ab.tmp", "vecchio avanzo");
    EXPECT_THROW(ReplaceFileSafely(folder + "/Casa.kvdoc3", [](TByteFileStream &) { throw EInOutError("disco pieno"); }),
                 EInOutError);
    EXPECT_EQ(ReadFile(folder + "/Casa.kvdoc3"), "vecchio");
    // Its own temporary file is gone; cleaning up is the work of a save that succeeds.
    EXPECT_EQ(TempsIn(folder), (std::vector<std::string>{".kelvo-0123456789ab.tmp"}));
}

// A write the disk refuses (here the file-size limit, as a full disk would)
// names the user's file, not the hidden one beside it, and says the cause in
// Italian; the old file stays and nothing is left beside it.
TEST_F(SafeFilesTest, AFailureOfTheDiskNamesTheFileAndItsCauseInItalian)
{
    const std::string folder = Path("docs");
    const std::string target = folder + "/Casa.kvdoc3";
    WriteFile(target, "vecchio");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        ReplaceFileSafely(target, [](TByteFileStream &out) { out.WriteBuffer(std::string(10000, 'x').data(), 10000); });
    } catch (const EInOutError &e) {
        message = e.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(message, "Impossibile scrivere il file \"" + target + "\": file troppo grande");
    EXPECT_EQ(ReadFile(target), "vecchio");
    EXPECT_TRUE(TempsIn(folder).empty());

    for (const auto &[code, text] : std::vector<std::pair<int, std::string>>{
             {ENOSPC, "spazio su disco esaurito"}, {EACCES, "permesso negato"}, {EROFS, "il disco è di sola lettura"}})
        EXPECT_EQ(SystemErrorText(code), text);
}

// A calculation's result files replaced as one set, killed after each of its
// renames in turn (the writer is another process, killed as a crash would):
// what the folder then holds, once the working copy's recovery has completed
// the set, is every new file, never a mix of the old and the new.
TEST_F(SafeFilesTest, ASetOfFilesKilledBetweenItsRenamesIsCompletedWhole)
{
    const std::vector<std::string> names = {"calcolo.xml", "calcolo_rif.xml", "calcolo_diagnosi.xml"};
    for (size_t killedAfter = 0; killedAfter < names.size(); ++killedAfter) {
        SCOPED_TRACE("killed after rename " + std::to_string(killedAfter));
        const std::string folder = Path("set" + std::to_string(killedAfter));
        std::vector<std::pair<std::string, std::string>> set;
        for (const std::string &n : names) {
            WriteFile(folder + "/" + n, "vecchio " + n);
            const std::string temp = folder + "/" + n + ".tmp";
            WriteFile(temp, "nuovo " + n);
            set.emplace_back(temp, folder + "/" + n);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                ReplaceFilesAsOneSet(set, [&](size_t i) {
                    if (i == killedAfter)
                        ::raise(SIGKILL);
                });
            } catch (const std::exception &e) {
                std::fprintf(stderr, "%s\n", e.what());
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadFile(folder + "/" + names[0]), "nuovo " + names[0]);
        EXPECT_EQ(ReadFile(folder + "/" + names.back()), killedAfter + 1 == names.size() ? "nuovo " + names.back()
                                                                                        : "vecchio " + names.back());
        CompleteFileSet(folder);
        for (const std::string &n : names)
            EXPECT_EQ(ReadFile(folder + "/" + n), "nuovo " + n);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"calcolo.xml", "calcolo_diagnosi.xml", "calcolo_rif.xml"}));
    }

    // Killed before the journal is there: the old set stays whole, and its
    // unfinished files go with the cleanup of the dead writer's files.
    const std::string folder = Path("prima");
    WriteFile(folder + "/calcolo.xml", "vecchio");
    WriteFile(SiblingTempName(folder + "/calcolo.xml"), "nuovo a metà");
    CompleteFileSet(folder);
    RemoveStaleSiblingTemps(folder);
    EXPECT_EQ(Listing(folder), std::vector<std::string>{"calcolo.xml"});
    EXPECT_EQ(ReadFile(folder + "/calcolo.xml"), "vecchio");
}

} // namespace

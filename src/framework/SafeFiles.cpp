#include "framework/SafeFiles.h"

#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kelvo::framework {

namespace {

std::string FolderOf(const std::string &path)
{
    size_t p = path.find_last_of('/');
    if (p == std::string::npos)
        return ".";
    return p == 0 ? "/" : path.substr(0, p);
}

[[noreturn]] void FailErrno(const std::string &what, const std::string &path, int e)
{
    throw EInOutError(what + " \"" + path + "\": " + SystemErrorText(e), e);
}

// The file a path names, through a symbolic link, so that the link survives.
std::string ResolveTarget(const std::string &target)
{
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buf[PATH_MAX];
        if (::realpath(target.c_str(), buf) != nullptr)
            return buf;
    }
    return target;
}

void SyncFolder(const std::string &folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);  // best effort: some file systems cannot sync a folder
        ::close(fd);
    }
}

// The lock a writer keeps on its temporary file from creation until the file
// has its final name, on a descriptor of its own: closing the stream after
// writing must not let a cleanup take the file before it is renamed. A killed
// writer's lock goes with its process.
class THeldLock {
public:
    THeldLock() = default;
    THeldLock(const THeldLock &) = delete;
    THeldLock &operator=(const THeldLock &) = delete;
    ~THeldLock() { Release(); }
    void Hold(int fd) { fd_ = fd; }
    void Release()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

bool SameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens a new file beside target, locked; answers its path.
std::unique_ptr<TByteFileStream> CreateSibling(const std::string &target, std::string &path, THeldLock &lock)
{
    for (int attempt = 0;; ++attempt) {
        path = SiblingTempName(target);
        std::unique_ptr<TByteFileStream> out;
        try {
            out = std::make_unique<TByteFileStream>(path, TByteFileStream::Mode::CreateExclusive);
        } catch (const EInOutError &e) {
            if (e.ErrorCode != EEXIST || attempt >= 100)
                throw;
            continue;
        }
        bool lost = false;
        if (::flock(out->Handle(), LOCK_EX | LOCK_NB) != 0) {
            // A cleanup holds it, about to remove it. Any other failure is a
            // file system without locks: the file is written unlocked, and no
            // cleanup takes it either, as it takes only files it can lock.
            lost = errno == EWOULDBLOCK;
        } else {
            // A cleanup may have removed it before the lock was taken.
            struct stat held {}, named {};
            lost = ::fstat(out->Handle(), &held) != 0 || ::lstat(path.c_str(), &named) != 0 || !SameFile(held, named);
        }
        if (lost) {
            if (attempt >= 100)
                FailErrno("Impossibile creare il file", path, EBUSY);
            continue;
        }
        const int fd = ::fcntl(out->Handle(), F_DUPFD_CLOEXEC, 0);
        if (fd < 0) {
            const int e = errno;
            out.reset();
            ::unlink(path.c_str());
            FailErrno("Impossibile creare il file", path, e);
        }
        lock.Hold(fd);
        return out;
    }
}

int64_t CopyInto(const std::string &source, TByteStream &target)
{
    TByteFileStream in(source, TByteFileStream::Mode::OpenRead);
    std::vector<uint8_t> buf(256 * 1024);
    int64_t total = 0;
    for (;;) {
        int64_t n = in.Read(buf.data(), int64_t(buf.size()));
        if (n <= 0)
            break;
        target.WriteBuffer(buf.data(), n);
        total += n;
    }
    return total;
}

} // namespace

void RemoveStaleSiblingTemps(const std::string &folder) noexcept
{
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!IsSiblingTempName(entry->d_name))
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;  // a link, or a file this user cannot open: not ours to judge
        // Only a file whose writer is gone: its lock can be taken. The name
        // must still be that file when it is removed.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(held, named))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool IsReadOnlyFile(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return false;
    // No write bit at all is read-only even for root, whom access() lets write.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

void ReplaceFileSafely(const std::string &target, const std::function<void(TByteFileStream &)> &write,
                       const std::function<void(const std::string &)> &verify)
{
    const std::string real = ResolveTarget(target);
    struct stat old {};
    const bool existed = ::stat(real.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        FailErrno("Impossibile scrivere il file", real, EISDIR);

    // A failure of the hidden file beside it is told as the target's: that is
    // the file the user knows, and the one left as it was. Failures of other
    // files (what is being saved, read) keep their own text.
    std::string temp;
    const auto failed = [&](const EInOutError &e) {
        if (e.ErrorCode != 0 && !temp.empty() && e.Message().find(temp) != std::string::npos)
            FailErrno("Impossibile scrivere il file", real, e.ErrorCode);
        throw;
    };
    THeldLock lock;
    std::unique_ptr<TByteFileStream> out;
    try {
        out = CreateSibling(real, temp, lock);
    } catch (const EInOutError &e) {
        failed(e);
    }
    try {
        if (existed)
            ::fchmod(out->Handle(), old.st_mode & 07777);
        write(*out);
        out->Sync();
        out->Close();
        if (verify)
            verify(temp);
        if (::rename(temp.c_str(), real.c_str()) != 0)
            FailErrno("Impossibile sostituire il file", real, errno);
    } catch (const EInOutError &e) {
        out.reset();
        ::unlink(temp.c_str());
        failed(e);
    } catch (...) {
        out.reset();
        ::unlink(temp.c_str());
        throw;
    }
    lock.Release();
    SyncFolder(FolderOf(real));
    RemoveStaleSiblingTemps(FolderOf(real));
}

namespace {

constexpr const char *kSetJournal = ".kelvo-set.journal";

// Forces a written file to the disk and locks it until lock is released, so
// that no cleanup of dead writers' files takes it before its rename.
void SyncAndHold(const std::string &path, THeldLock &lock)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        FailErrno("Impossibile scrivere il file", path, errno);
    lock.Hold(fd);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        FailErrno("Impossibile scrivere il file", path, EBUSY);
    if (::fsync(fd) != 0)
        FailErrno("Impossibile scrivere il file", path, errno);
}

} // namespace

void ReplaceFilesAsOneSet(const std::vector<std::pair<std::string, std::string>> &files,
                          const std::function<void(size_t)> &afterRename)
{
    if (files.empty())
        return;
    const std::string folder = FolderOf(files.front().second);
    const std::string journal = folder + "/" + kSetJournal;
    const auto discard = [&] {
        for (const auto &[temp, target] : files)
            ::unlink(temp.c_str());
    };
    // The journal names the files within the folder, one pair a line, and
    // takes its name in one rename: it is whole, or it is not there.
    std::vector<THeldLock> locks(files.size());
    try {
        std::string text;
        for (size_t i = 0; i < files.size(); ++i) {
            const auto &[temp, target] = files[i];
            if (FolderOf(temp) != folder || FolderOf(target) != folder)
                throw EInOutError("Il file \"" + target + "\" non è nella cartella degli altri");
            // A rename that would fail must fail before the journal, while
            // the old set is still whole.
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                FailErrno("Impossibile sostituire il file", target, EISDIR);
            SyncAndHold(temp, locks[i]);
            text += ExtractFileName(temp) + "\t" + ExtractFileName(target) + "\n";
        }
        ReplaceFileSafely(journal, [&](TByteFileStream &out) {
            out.WriteBuffer(text.data(), int64_t(text.size()));
        });
    } catch (...) {
        discard();
        throw;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(files[i].first.c_str(), files[i].second.c_str()) != 0)
            FailErrno("Impossibile sostituire il file", files[i].second, errno);
        if (afterRename)
            afterRename(i);
    }
    SyncFolder(folder);
    ::unlink(journal.c_str());
    SyncFolder(folder);
}

void CompleteFileSet(const std::string &folder)
{
    const std::string journal = folder + "/" + kSetJournal;
    TByteMemoryStream read;
    try {
        CopyInto(journal, read);
    } catch (const EInOutError &e) {
        if (e.ErrorCode == ENOENT)
            return;
        throw;
    }
    const std::string text = read.Text();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string temp = line.substr(0, tab), target = line.substr(tab + 1);
        // Only names of this folder: a journal is never a way elsewhere.
        const auto plain = [](const std::string &n) {
            return !n.empty() && n.find('/') == std::string::npos && n != "." && n != "..";
        };
        if (!plain(temp) || !plain(target))
            continue;
        const std::string from = folder + "/" + temp;
        if (::access(from.c_str(), F_OK) == 0 && ::rename(from.c_str(), (folder + "/" + target).c_str()) != 0)
            FailErrno("Impossibile sostituire il file", folder + "/" + target, errno);
    }
    SyncFolder(folder);
    ::unlink(journal.c_str());
    SyncFolder(folder);
}

void CopyFileSafely(const std::string &source, const std::string &target)
{
    struct stat src {};
    if (::stat(source.c_str(), &src) != 0)
        FailErrno("Impossibile aprire il file", source, errno);
    int64_t copied = 0;
    ReplaceFileSafely(
        target, [&](TByteFileStream &out) { copied = CopyInto(source, out); },
        [&](const std::string &written) {
            struct stat st {};
            if (::stat(written.c_str(), &st) != 0 || st.st_size != copied)
                throw EInOutError("Copia del file \"" + source + "\" incompleta");
        });
}

void CopyFileNoOverwrite(const std::string &source, const std::string &target)
{
    if (::access(target.c_str(), F_OK) == 0)
        FailErrno("Impossibile creare il file", target, EEXIST);
    struct stat src {};
    if (::stat(source.c_str(), &src) != 0)
        FailErrno("Impossibile aprire il file", source, errno);

    std::string temp;
    THeldLock lock;
    std::unique_ptr<TByteFileStream> out = CreateSibling(target, temp, lock);
    try {
        ::fchmod(out->Handle(), src.st_mode & 07777);
        CopyInto(source, *out);
        out->Sync();
        out->Close();
        // link() never replaces an existing name; where the file system has
        // no hard links, check and rename.
        if (::link(temp.c_str(), target.c_str()) == 0) {
            ::unlink(temp.c_str());
        } else {
            int e = errno;
            if (e == EEXIST)
                FailErrno("Impossibile creare il file", target, e);
            if (::access(target.c_str(), F_OK) == 0)
                FailErrno("Impossibile creare il file", target, EEXIST);
            if (::rename(temp.c_str(), target.c_str()) != 0)
                FailErrno("Impossibile creare il file", target, errno);
        }
    } catch (...) {
        out.reset();
        ::unlink(temp.c_str());
        throw;
    }
    lock.Release();
    SyncFolder(FolderOf(target));
    RemoveStaleSiblingTemps(FolderOf(target));
}

void MoveFolder(const std::string &source, const std::string &target)
{
    namespace fs = std::filesystem;
    const auto fail = [&](const std::string &reason) {
        throw EInOutError("Impossibile spostare la cartella \"" + source + "\" in \"" + target + "\": " + reason);
    };
    std::error_code ec;
    if (!fs::is_directory(source, ec))
        fail(SystemErrorText(ENOENT));
    if (::rename(source.c_str(), target.c_str()) == 0) {
        SyncFolder(FolderOf(target));
        return;
    }
    if (errno != EXDEV)
        fail(SystemErrorText(errno));

    // Another file system: copy, check, then delete the source.
    const bool targetExisted = fs::exists(target, ec);
    try {
        fs::copy(source, target, fs::copy_options::recursive);
        for (const auto &entry : fs::recursive_directory_iterator(source)) {
            if (!entry.is_regular_file())
                continue;
            const fs::path copy = fs::path(target) / fs::relative(entry.path(), source);
            if (!fs::is_regular_file(copy) || fs::file_size(copy) != entry.file_size())
                fail("copia incompleta di \"" + entry.path().string() + "\"");
        }
    } catch (const fs::filesystem_error &e) {
        if (!targetExisted)
            fs::remove_all(target, ec);
        fail(e.code().message());
    } catch (...) {
        if (!targetExisted)
            fs::remove_all(target, ec);
        throw;
    }
    fs::remove_all(source, ec);
    if (ec)
        fail(ec.message());
}

} // namespace kelvo::framework

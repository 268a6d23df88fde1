#include "GenUtils.h"

#include "Exceptions.h"
#include "StrUtils.h"
#include "Variant.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace kelvo {

namespace fs = std::filesystem;

// --- Temporary files ---------------------------------------------------------

std::string GetTempDirectory()
{
    const char *env = std::getenv("TMPDIR");
    std::string dir = env && *env ? env : "/tmp";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "";
    return IncludeTrailingPathDelimiter(dir);
}

std::string NewTempFileName()
{
    std::string dir = GetTempDirectory();
    if (dir.empty()) throw EInOutError("Cartella temporanea non disponibile", ENOENT);
    std::string templ = dir + "tmpXXXXXX.tmp";
    std::vector<char> buf(templ.begin(), templ.end());
    buf.push_back('\0');
    int fd = mkstemps(buf.data(), 4);
    if (fd < 0) {
        int err = errno;
        throw EInOutError(SystemErrorText(err), err);
    }
    ::close(fd);
    return std::string(buf.data());
}

void StripNumberSuffix(std::string &name)
{
    if (Utf8Length(name) <= 4 || name.back() != ']') return;
    size_t open = name.rfind('[');
    if (open == std::string::npos || open == 0 || name[open - 1] != ' ') return;
    if (Utf8Length(name.substr(0, open)) + 1 < 3) return;  // "[" at character 3 or later
    int64_t n;
    if (!TryStrToInt64(name.substr(open + 1, name.size() - open - 2), n) || n == 0) return;
    name.erase(open - 1);
}

std::string EscapeLikeText(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (std::strchr("%-[]^_", c) && c != 0) {
            out += '[';
            out += c;
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

std::string UniqueTempCopyName(const std::string &fileName)
{
    std::string name = fileName;
    StripNumberSuffix(name);
    std::string ext = ExtractFileExt(name);
    std::string base = GetTempDirectory() + name.substr(0, name.size() - ext.size());
    std::string candidate = base + ext;
    for (int n = 1; FileExists(candidate); ++n) {
        std::string suffix = " [" + std::to_string(n) + "]";
        int keep = 260 - Utf8Length(suffix + ext);
        candidate = Utf8Left(base, keep) + suffix + ext;
    }
    return candidate;
}

namespace {

constexpr std::string_view kTempPrefix = ".kelvo-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr size_t kTempDigits = 12;

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

std::string SiblingTempName(const std::string &target)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char hex[] = "0123456789abcdef";
    std::string name(kTempPrefix);
    uint64_t r = rng();
    for (size_t i = 0; i < kTempDigits; ++i, r >>= 4) name += hex[r & 15];
    name += kTempSuffix;
    const size_t slash = target.find_last_of('/');
    if (slash == std::string::npos) return "./" + name;
    return target.substr(0, slash + 1) + name;
}

bool IsSiblingTempName(std::string_view name)
{
    if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size() || !name.starts_with(kTempPrefix) ||
        !name.ends_with(kTempSuffix))
        return false;
    const std::string_view digits = name.substr(kTempPrefix.size(), kTempDigits);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool IsTransientFileName(std::string_view name, const std::vector<std::string> &resultFiles)
{
    if (IsSiblingTempName(name) || name == ".kelvo-set.journal") return true;
    const auto isResult = [&](std::string_view file) {
        return std::find(resultFiles.begin(), resultFiles.end(), file) != resultFiles.end();
    };
    // "<result>.tmp": a result file written under its own name plus ".tmp".
    if (name.ends_with(kTempSuffix) && isResult(name.substr(0, name.size() - kTempSuffix.size()))) return true;
    // ".<result>[.tmp].<process>.<counter>.tmp", as the XML writer named its files.
    if (!name.starts_with(".") || !name.ends_with(kTempSuffix)) return false;
    std::string_view rest = name.substr(1, name.size() - 1 - kTempSuffix.size());
    for (int part = 0; part < 2; ++part) {
        const size_t dot = rest.find_last_of('.');
        if (dot == std::string_view::npos || !AllDigits(rest.substr(dot + 1))) return false;
        rest = rest.substr(0, dot);
    }
    if (rest.ends_with(kTempSuffix)) rest = rest.substr(0, rest.size() - kTempSuffix.size());
    return isResult(rest);
}

// --- Files and paths ------------------------------------------------------------

void ClearReadOnly(const std::string &path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        int err = errno;
        throw EInOutError(SystemErrorText(err), err);
    }
    if (!(st.st_mode & S_IWUSR) && ::chmod(path.c_str(), st.st_mode | S_IWUSR) != 0) {
        int err = errno;
        throw EInOutError(SystemErrorText(err), err);
    }
}

std::string NormalizePath(const std::string &path)
{
    if (path.empty()) return path;
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    std::string s = ec ? fs::absolute(path).lexically_normal().string() : p.string();
    return ExcludeTrailingPathDelimiter(s);
}

int64_t GetFileSize64(const std::string &path)
{
    glob_t g{};
    int64_t size = 0;
    if (::glob(path.c_str(), GLOB_NOSORT, nullptr, &g) == 0 && g.gl_pathc > 0) {
        struct stat st;
        if (::stat(g.gl_pathv[0], &st) == 0) size = int64_t(st.st_size);
    }
    globfree(&g);
    return size;
}

int CompareFileTimes(const std::string &first, const std::string &second)
{
    struct stat a, b;
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0) return 0;
    if (a.st_mtim.tv_sec != b.st_mtim.tv_sec) return a.st_mtim.tv_sec < b.st_mtim.tv_sec ? -1 : 1;
    if (a.st_mtim.tv_nsec != b.st_mtim.tv_nsec) return a.st_mtim.tv_nsec < b.st_mtim.tv_nsec ? -1 : 1;
    return 0;
}

bool TFileLock::Acquire(const std::string &path)
{
    Release();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // flock locks belong to the open file description: a second open, in this
    // process or another, cannot take the lock while this one holds it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

void TFileLock::Release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

bool IsFileInUse(const std::string &path)
{
    if (!FileExists(path)) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;  // exists but cannot be opened: treat as unavailable
    bool inUse = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!inUse) ::flock(fd, LOCK_UN);
    ::close(fd);
    return inUse;
}

void RaiseIfFileInUse(const std::string &path)
{
    if (IsFileInUse(path))
        throw EWarning("Il file \"" + ExtractFileName(path) +
                       "\" è attualmente in uso da un altro programma. Impossibile continuare.");
}

std::string ExtractFileName(const std::string &path)
{
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFilePath(const std::string &path)
{
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? "" : path.substr(0, p + 1);
}

std::string ExtractFileExt(const std::string &path)
{
    std::string name = ExtractFileName(path);
    size_t p = name.find_last_of('.');
    return p == std::string::npos ? "" : name.substr(p);
}

std::string ChangeFileExt(const std::string &path, const std::string &ext)
{
    std::string old = ExtractFileExt(path);
    return path.substr(0, path.size() - old.size()) + ext;
}

bool FileExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string IncludeTrailingPathDelimiter(const std::string &path)
{
    return !path.empty() && path.back() == '/' ? path : path + "/";
}

std::string ExcludeTrailingPathDelimiter(const std::string &path)
{
    std::string s = path;
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// --- Program ---------------------------------------------------------------------

bool IsPreReleaseBuild()
{
#ifdef KELVO_PRERELEASE
    return true;
#else
    return false;
#endif
}

bool IsCommandLineSwitch(const std::string &argument)
{
    if (StartsWith(argument, "-")) return true;
    struct stat st;
    return StartsWith(argument, "/") && argument.find('/', 1) == std::string::npos &&
           ::stat(argument.c_str(), &st) != 0;
}

std::optional<std::vector<std::string>> CommandLineFiles(const std::vector<std::string> &args)
{
    std::vector<std::string> files;
    for (const std::string &a : args)
        if (!a.empty() && !IsCommandLineSwitch(a)) files.push_back(a);
    if (files.empty()) return std::nullopt;
    return files;
}

// --- Cursor stack ------------------------------------------------------------------

namespace {
struct CursorState {
    CursorHooks hooks;
    int current = crDefault;
    std::vector<int> saved;
};
CursorState &Cursors()
{
    static CursorState state;
    return state;
}
} // namespace

void SetCursorHooks(CursorHooks hooks) { Cursors().hooks = std::move(hooks); }

int ScreenCursor()
{
    CursorState &c = Cursors();
    return c.hooks.GetScreenCursor ? c.hooks.GetScreenCursor() : c.current;
}

static void SetScreenCursor(int cursor)
{
    CursorState &c = Cursors();
    c.current = cursor;
    if (c.hooks.SetScreenCursor) c.hooks.SetScreenCursor(cursor);
}

void PushHourglassCursor()
{
    Cursors().saved.push_back(ScreenCursor());
    SetScreenCursor(crHourGlass);
}

void PopCursor()
{
    CursorState &c = Cursors();
    if (c.saved.empty()) return;
    int cursor = c.saved.back();
    c.saved.pop_back();
    SetScreenCursor(cursor);
}

// --- Text ------------------------------------------------------------------------------

void SplitAtFirstSpace(const std::string &text, std::string &head, std::string &tail)
{
    size_t p = text.find(' ');
    if (p == std::string::npos) {
        head = text;
        tail.clear();
    } else {
        head = text.substr(0, p);
        tail = text.substr(p + 1);
    }
}

std::string CapitalizeInitial(const std::string &text, bool lowerRest)
{
    if (text.empty()) return text;
    std::string s = lowerRest ? Utf8Lower(text) : text;
    return Utf8Upper(Utf8Left(s, 1)) + Utf8Mid(s, 2);
}

} // namespace kelvo

#pragma once
// Small general routines: temporary files, file attributes, sizes and times,
// files in use, path comparison, the pre-release flag, command-line files, the
// cursor stack and two text helpers.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// --- Temporary files and folders ------------------------------------------

// The user's temporary folder, ending with '/'; empty when it cannot be found.
std::string GetTempDirectory();
// Creates a new empty file "tmp*.tmp" in the temporary folder and returns its
// path; raises EInOutError with the system's text on failure.
std::string NewTempFileName();
// A name in the temporary folder under which a copy of the file (name without
// folder) can be written: a numbering suffix " [n]" is added until no file of
// that name exists. Nothing is created.
std::string UniqueTempCopyName(const std::string &fileName);

// The one form of every file the program writes beside the file it stands
// for, until it takes that file's name: ".kelvo-" followed by 12 lowercase
// hexadecimal digits and ".tmp", in target's folder. Nothing is created.
std::string SiblingTempName(const std::string &target);
// Whether a file name (without folder) has exactly that form.
bool IsSiblingTempName(std::string_view name);
// Whether a file name (without folder) in the folder of a set of result
// files is a file the program makes there only on its way to another: the
// form above, the journal of a set being replaced (".kelvo-set.journal"),
// and the names earlier versions gave the temporaries of a file of the set
// ("calcolo.xml.tmp", ".calcolo.xml.<pid>.<n>.tmp",
// ".calcolo.xml.tmp.<pid>.<n>.tmp" for "calcolo.xml" in resultFiles). Any
// other name is a file of its own, whatever it ends with.
bool IsTransientFileName(std::string_view name, const std::vector<std::string> &resultFiles);

// --- Files and paths --------------------------------------------------------

// Gives the owner write permission back when the file has none; a missing
// file raises EInOutError.
void ClearReadOnly(const std::string &path);
// A form of the path for comparing two paths: absolute, canonical (symbolic
// links and "." / ".." resolved as far as the path exists), no trailing '/'.
// Case is kept: Linux file names are case-sensitive.
std::string NormalizePath(const std::string &path);
// Size in bytes of the first file matching the path (wildcards allowed); 0
// when none matches.
int64_t GetFileSize64(const std::string &path);
// Sign of the first file's last-write time minus the second's; 0 when either
// file is missing.
int CompareFileTimes(const std::string &first, const std::string &second);
// True when another open of the file holds the program's exclusive lock
// (see TFileLock); False when the file does not exist.
bool IsFileInUse(const std::string &path);
// Raises EWarning "Il file \"%s\" è attualmente in uso da un altro programma.
// Impossibile continuare." when the file is in use.
void RaiseIfFileInUse(const std::string &path);

// An exclusive advisory lock on a file, held while the object lives: open
// documents hold one so that a second Kelvo refuses the same file.
class TFileLock {
public:
    TFileLock() = default;
    ~TFileLock() { Release(); }
    TFileLock(const TFileLock &) = delete;
    TFileLock &operator=(const TFileLock &) = delete;
    // False when another holder has the lock or the file cannot be opened.
    bool Acquire(const std::string &path);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// File name without its folder.
std::string ExtractFileName(const std::string &path);
// Folder of the path with its trailing '/', empty when there is none.
std::string ExtractFilePath(const std::string &path);
// Extension with its dot ("" when none).
std::string ExtractFileExt(const std::string &path);
std::string ChangeFileExt(const std::string &path, const std::string &ext);
bool FileExists(const std::string &path);
bool DirectoryExists(const std::string &path);
std::string IncludeTrailingPathDelimiter(const std::string &path);
std::string ExcludeTrailingPathDelimiter(const std::string &path);

// --- Program ---------------------------------------------------------------

// True in pre-release builds (configured at build time).
bool IsPreReleaseBuild();
// A switch begins with "-", or with "/" when it holds no other "/" and names
// no existing file: on Linux absolute paths begin with "/" too.
bool IsCommandLineSwitch(const std::string &argument);
// The arguments that are not switches (empty ones are skipped), in order; no
// list at all when there are none.
std::optional<std::vector<std::string>> CommandLineFiles(const std::vector<std::string> &args);

// --- Cursor stack -------------------------------------------------------------

// Cursor values as the windows know them.
enum TCursor : int { crDefault = 0, crHourGlass = -11 };
// The windows install these to read and set the screen cursor; without them
// the stack only keeps its values.
struct CursorHooks {
    std::function<int()> GetScreenCursor;
    std::function<void(int)> SetScreenCursor;
};
void SetCursorHooks(CursorHooks hooks);
int ScreenCursor();
// Saves the screen cursor and shows the hourglass.
void PushHourglassCursor();
// Restores the last saved cursor; nothing when none is saved.
void PopCursor();

// --- Text --------------------------------------------------------------------

// Removes a trailing numbering suffix " [n]" (n a valid non-zero integer, the
// "[" at character 3 or later and preceded by a blank) from a name longer
// than 4 characters: "Muro [2]" becomes "Muro"; "Muro [0]", "Muro[2]" stay.
void StripNumberSuffix(std::string &name);
// Encloses each of % - [ ] ^ _ in square brackets for LIKE patterns.
std::string EscapeLikeText(const std::string &text);

// Head before the first blank and tail after it; without a blank the head is
// the whole text and the tail empty.
void SplitAtFirstSpace(const std::string &text, std::string &head, std::string &tail);
// The first character upper-cased, the rest lower-cased first when asked.
std::string CapitalizeInitial(const std::string &text, bool lowerRest);

} // namespace kelvo

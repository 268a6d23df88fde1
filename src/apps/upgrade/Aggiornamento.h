#pragma once
// Applying update packages: the checks before anything is written, the
// extraction (whole or not at all), the clean-up of older package files,
// the revision notes, and the refusal while a packaged program runs.

#include "FileControllo.h"
#include "Scaricamenti.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace kelvo::upgrade {

struct TApplyOptions {
    // Percentage of the extraction; true asks to stop (everything rolls back).
    std::function<bool(int percent)> Progress;
    // The owner of the files written below the user's home (the elevated
    // helper: the invoking user); -1: the writer's.
    uid_t UserUid = static_cast<uid_t>(-1);
    gid_t UserGid = static_cast<gid_t>(-1);
    std::string UserHome;
};

// The package written into its folders, or nothing at all: every entry name
// is checked first (an absolute name, a "..", an unknown macro, a control
// character refuse the package), every entry is extracted beside its target under a temporary
// name and checked, then all are renamed into place; a failure or a stop
// puts back what was there. False with error "(code) - entry", a sentence,
// or, for a damaged archive, DamagedPackageCause and the cause.
bool ApplyPackage(const std::string &source, const std::string &targetFolder, std::string &error,
                  const TApplyOptions &options = {});

// The start of the error of a package that is damaged (not an archive, cut,
// data that do not inflate or check, or not the published bytes); the
// cause follows it.
inline constexpr const char *DamagedPackageCause = "Pacchetto danneggiato: ";
// The message that names a damaged package by its title.
std::string DamagedPackageMessage(const std::string &title);

// Whether the package file is the one announced: its size, and its SHA-256
// when one is given (lower-case hexadecimal). error receives the reason.
bool VerifyPackageFile(const std::string &file, int64_t size, const std::string &sha256, std::string &error);

// Deletes, in vornzFolder, the older ".VORNZ" files of the package's program:
// a name "PREFIX_a-b-c-d" deletes the files "PREFIX_w-x-y-z" (as stored,
// other than itself). False when the name has no such suffix.
bool DeleteOlderPackages(const std::string &packageFile, const std::string &vornzFolder);

// Adds (or replaces) the heading and its description in the notes files
// "Rev_<name>.htm" that targets ("key=name|...") name.
void WriteRevisionNotes(const std::string &revisionsFolder, const std::string &targets, const std::string &heading,
                        const std::string &description);

// True when a program run by one of this user's processes has exe as its
// file (the programs without lock).
bool ProgramFileRunning(const std::string &exe);

// The first package (in order) whose program runs: the mutex of MutexName
// (isLockHeld), then the control file run by a process. Empty: none.
std::string CheckRunningPrograms(const std::vector<const TPackage *> &packages,
                                 const std::function<bool(const std::string &)> &isLockHeld);

// The error text of a run refused because a program runs.
std::string RunningProgramMessage(const TPackage &package, bool byMutex);

// How a package is put in place: in this process, or through the elevated
// helper.
struct TApplier {
    virtual ~TApplier() = default;
    virtual bool Apply(const std::string &package, const std::string &target, int64_t size,
                       const std::string &sha256, std::string &error, const std::function<bool(int)> &progress) = 0;
};

// In this process: the package checked, then ApplyPackage.
class TLocalApplier : public TApplier {
public:
    TApplyOptions Options;
    bool Apply(const std::string &package, const std::string &target, int64_t size, const std::string &sha256,
               std::string &error, const std::function<bool(int)> &progress) override;
};

// Runs "<prefix>/libexec/tessaril/TesraUpgradeApply" through pkexec
// (TESSARIL_PKEXEC replaces the pkexec command in tests).
class TPkexecApplier : public TApplier {
public:
    bool Apply(const std::string &package, const std::string &target, int64_t size, const std::string &sha256,
               std::string &error, const std::function<bool(int)> &progress) override;
};

// Puts a delivered "NEW_TesraUpgrade" of the tools folder in place: the
// present program file becomes "TesraUpgrade1" (a running copy keeps
// running), the new one takes its name. False when nothing waits or a rename
// fails (the present file is put back).
bool ReplaceUpdateManager(const std::string &upgradeFolder);
// The same through the elevated helper (pkexec, "--replace").
bool ReplaceUpdateManagerElevated();

// What a package's row goes through while the run goes on: the download
// started, its end (received or not), the putting in place started, and the
// row's final state (the same as in the states of ApplyUpdates).
enum class TRowStep { Download, Scaricato, NonScaricato, Aggiornamento, Ok, Errore, Interrotto };

struct TUpdateRun {
    bool Internet = true;        // packages from the Internet; false: from LocalFolder
    std::string LocalFolder;     // the folder of the local control file
    std::string RevisionsFolder; // with "VORNZ/"
    TConnectionSettings Settings;
    TDownloadOptions Download;
    TApplier *Applier = nullptr;
    std::function<void(const std::string &)> Message;  // error boxes
    std::function<bool()> Stop;                        // a stop requested
    // Whether the lock of a MutexName is held (this user's runtime folder).
    std::function<bool(const std::string &)> IsLockHeld;
    // The list's feed (each may be empty): the steps of the package at an
    // index, and the percentage of its putting in place.
    std::function<void(size_t index, TRowStep step)> RowStep;
    std::function<void(size_t index, int percent)> ApplyProgress;
};

enum class TRowState { Ok, Errore, Interrotto };

// The apply step for the selected packages, in order; the states by package.
// True when every package was applied. A running packaged program refuses
// the whole run before any download: its message, false, no states.
bool ApplyUpdates(const std::vector<TPackage *> &packages, const TUpdateRun &run, std::vector<TRowState> &states);

} // namespace kelvo::upgrade

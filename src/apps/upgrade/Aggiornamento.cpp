/*
 * Installs update packages: ApplyUpdates first refuses the run if a program to be updated is open,
 * then takes each row through fetching, checking, applying and the revision notes. The applying
 * goes through an applier, either in this process or in a helper started with pkexec, and a row
 * that fails does not keep the next ones from being tried. ApplyPackage does the file work and
 * undoes it on failure. Errors travel as text, and the prefix DamagedPackageCause is what marks a
 * damaged archive on the way back up. The update manager's own program is replaced separately, by
 * renaming.
 */
#include "Aggiornamento.h"

#include "Cartelle.h"
#include "UpgradeLocali.h"

#include "framework/HttpClient.h"
#include "framework/IniFile.h"
#include "framework/SafeFiles.h"
#include "framework/ZipFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>

extern char **environ;

namespace kelvo::upgrade {

namespace fs = std::filesystem;

namespace {

// The slash keeps a mere name prefix from matching: /opt/ab/f is not below /opt/a. The folder is
// not below itself, and nothing counts as below an empty folder or "/".
bool Below(const std::string &path, const std::string &folder)
{
    const std::string f = WithTrailingSlash(folder);
    return folder.size() > 1 && path.compare(0, f.size(), f) == 0;
}

// One file of a package on its way to its target. The rollback reads the state from here: a set
// Temp may exist on disk, a set Backup names the place of the old file, and Placed tells that the
// new file stands at Target.
struct TItem {
    int Index = -1;
    std::string Target, Temp, Backup;
    bool Placed = false;
};

// The mode of an installed file, whatever the package stored: the
// installer's rw-r--r--, rwxr-xr-x for a program (an entry stored executable
// on Unix, or one that replaces an executable file). Below the machine-wide
// state folder rw-rw-r-- for the group; below the user's home a file
// replaced keeps the mode its user gave it.
mode_t InstalledMode(const framework::TFileHeader &header, const std::string &target, const std::string &stateFolder,
                     const std::string &userHome)
{
    if (Below(target, stateFolder))
        return 0664;
    // The old file must still be at the target when this runs, because its mode is read here;
    // ApplyPackage therefore asks for the mode before it moves anything aside.
    struct stat st {};
    const bool present = ::stat(target.c_str(), &st) == 0;
    if (present && Below(target, userHome))
        return st.st_mode & 0777;
    // In a ZIP header the high byte of the version is the system, 3 for Unix, and the Unix mode
    // sits in the upper 16 bits of the attributes: 0x81ED0000 >> 16 is octal 100755, which has
    // execute bits, so the file gets 0755.
    const bool storedExecutable = (header.VersionMadeBy >> 8) == 3 && ((header.ExternalAttributes >> 16) & 0111) != 0;
    return storedExecutable || (present && (st.st_mode & 0111) != 0) ? 0755 : 0644;
}

void RemoveQuietly(const std::string &path)
{
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

std::string DamagedPackageMessage(const std::string &title)
{
    return "Attenzione: Il pacchetto \"" + title + "\" è danneggiato e non è stato installato";
}

// Checks run from cheap to costly, so the digest is computed only for a file of the right kind and
// size. A negative size or an empty digest skips its check.
bool VerifyPackageFile(const std::string &file, int64_t size, const std::string &sha256, std::string &error)
{
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link is refused even when it leads to a
    // regular file.
    const auto status = fs::symlink_status(file, ec);
    if (ec || !fs::is_regular_file(status)) {
        error = "(0) - Il file non esiste: " + file;
        return false;
    }
    // When file_size fails it returns the largest unsigned value, which becomes -1 in the cast and
    // so cannot equal a size of 0 or more.
    if (size >= 0 && static_cast<int64_t>(fs::file_size(file, ec)) != size) {
        error = "Dimensione del pacchetto non corrispondente: " + file;
        return false;
    }
    if (!sha256.empty() && FileSHA256(file) != LowerText(sha256)) {
        error = "Impronta SHA-256 non corrispondente";
        return false;
    }
    return true;
}

// Works in three passes: resolve every name, extract every file under a temporary name, then swap
// the files in by renaming. A bad entry or a full disk thus shows up while the old files are still
// in place.
bool ApplyPackage(const std::string &source, const std::string &targetFolder, std::string &error,
                  const TApplyOptions &options)
{
    std::vector<TItem> items;
    std::vector<std::string> createdFolders;
    const auto rollback = [&] {
        // Undoes the items last to first. A placed file gives way to its backup, or is removed if
        // there was no old one.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            std::error_code ec;
            if (it->Placed) {
                if (!it->Backup.empty())
                    fs::rename(it->Backup, it->Target, ec);
                else
                    fs::remove(it->Target, ec);
            } else {
                // Here the old file may have been moved aside before the new one could take its
                // place. If the move itself failed, the target still exists and must be left
                // alone.
                if (!it->Backup.empty() && !fs::exists(it->Target, ec))
                    fs::rename(it->Backup, it->Target, ec);
            }
            if (!it->Temp.empty())
                RemoveQuietly(it->Temp);
        }
        // Outer folders were recorded before inner ones, so going backwards removes the inner ones
        // first and lets the outer ones become empty.
        for (auto it = createdFolders.rbegin(); it != createdFolders.rend(); ++it) {
            std::error_code ec;
            fs::remove(*it, ec);  // only when left empty
        }
    };
    const std::string userHome = options.UserHome;
    const std::string stateFolder = TInstallFolders::StateFolder();
    try {
        framework::TZipDecompressor zip(source);
        // Every name first: nothing is written for a package that reaches outside.
        for (int i = 0; i < zip.GetCount(); ++i) {
            const std::string name = zip.GetName(i);
            // A folder entry is checked but not created. Folders come from the paths of the files,
            // so an empty folder in the package leaves no trace.
            if (!name.empty() && (name.back() == '\\' || name.back() == '/')) {
                if (PackageEntryTarget(name.substr(0, name.size() - 1), targetFolder).empty()) {
                    error = "(1) - " + PrintableEntryName(name);
                    return false;
                }
                continue;
            }
            TItem item;
            // The number within the archive is kept because skipped folder entries make it differ
            // from the position in items.
            item.Index = i;
            item.Target = PackageEntryTarget(name, targetFolder);
            if (item.Target.empty() || !fs::path(item.Target).is_absolute()) {
                error = "(1) - " + PrintableEntryName(name);
                return false;
            }
            items.push_back(item);
        }
        const int count = static_cast<int>(items.size());
        int done = 0;
        for (auto &item : items) {
            const fs::path parent = fs::path(item.Target).parent_path();
            std::vector<std::string> made;
            // Notes the missing folders before they are created, innermost first. For /a/b/c/f
            // with only /a present, made holds /a/b/c and /a/b; the reversed loop below records
            // /a/b first.
            for (fs::path p = parent; !p.empty() && !fs::exists(p); p = p.parent_path())
                made.push_back(p.string());
            fs::create_directories(parent);
            for (auto it = made.rbegin(); it != made.rend(); ++it) {
                createdFolders.push_back(*it);
                // A new folder in the user's home is handed to that user when a uid is given; -1
                // means none. Outside the home and the state folder the mode is set outright,
                // since the umask could have narrowed it.
                if (options.UserUid != static_cast<uid_t>(-1) && Below(*it, userHome))
                    (void)::chown(it->c_str(), options.UserUid, options.UserGid);
                else if (!Below(*it, stateFolder) && !Below(*it, userHome))
                    ::chmod(it->c_str(), 0755);
            }
            // Temp is set before the extraction so that the rollback also finds a half-written
            // file.
            item.Temp = BesideName(item.Target, "new");
            zip.ExtractToFile(item.Index, item.Temp);
            ::chmod(item.Temp.c_str(), InstalledMode(zip.GetHeader(item.Index), item.Target, stateFolder, userHome));
            // Done on the temporary file, so the target appears with its owner already right. A
            // failure here throws and rolls the whole package back.
            if (options.UserUid != static_cast<uid_t>(-1) && Below(item.Target, userHome))
                if (::chown(item.Temp.c_str(), options.UserUid, options.UserGid) != 0)
                    throw EUpgradeError("Impossibile assegnare il file \"" + item.Target + "\" al suo utente.");
            ++done;
            // Progress covers the extraction only: three files report 33, 66 and 100. A true
            // answer stops the run; once the swapping below begins there is no further chance to
            // stop.
            if (options.Progress && options.Progress(count ? done * 100 / count : 100)) {
                error = "Aggiornamento interrotto dall'utente";
                rollback();
                return false;
            }
        }
        for (auto &item : items) {
            std::error_code ec;
            // symlink_status also sees a link whose target is gone, so such a link is moved aside
            // like a file.
            if (fs::exists(fs::symlink_status(item.Target, ec))) {
                item.Backup = BesideName(item.Target, "old");
                // Backup is already set when this rename runs; the rollback relies on that if a
                // later step throws.
                fs::rename(item.Target, item.Backup);
            }
            // After this rename the temporary name no longer exists, so Temp is cleared, and
            // Placed is set only now that the target holds the new file.
            fs::rename(item.Temp, item.Target);
            item.Temp.clear();
            item.Placed = true;
        }
    } catch (const framework::EZipError &e) {
        // ApplyUpdates recognises this prefix at the start of the text and then reports a damaged
        // package instead of a plain error.
        error = std::string(DamagedPackageCause) + e.what();
        rollback();
        return false;
    } catch (const std::exception &e) {
        if (error.empty())
            error = std::string("(2) - ") + e.what();
        rollback();
        return false;
    }
    // The backups go only after the last file is in place; until then each of them may be needed
    // by the rollback.
    for (auto &item : items)
        if (!item.Backup.empty())
            RemoveQuietly(item.Backup);
    return true;
}

// The name must be a prefix, "_" and four numbers: Kelvo_5-1-0-12.vornz gives the prefix KELVO and
// 5, 1, 0, 12. Any other form returns false before a file is deleted. The numbers are checked for
// their form and not compared with those of the other packages.
bool DeleteOlderPackages(const std::string &packageFile, const std::string &vornzFolder)
{
    try {
        const std::string upper = Upper(fs::path(packageFile).stem().string());
        const size_t bar = upper.rfind('_');
        if (bar == std::string::npos)
            return false;
        const std::vector<std::string> numbers = SplitAt(upper.substr(bar + 1), '-', 5);
        if (numbers.size() != 4)
            return false;
        for (const auto &n : numbers) {
            int value = 0;
            // The number must use up its whole piece and fit an int: "12a" stops before the end
            // and is refused.
            const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
            if (n.empty() || ec != std::errc() || end != n.data() + n.size())
                return false;
        }
        const std::string prefix = upper.substr(0, bar);
        // The package itself is recognised by its name without regard to case, and is kept.
        const std::string own = Upper(fs::path(packageFile).filename().string());
        for (const auto &entry : fs::directory_iterator(vornzFolder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string name = entry.path().filename().string();
            if (Upper(entry.path().extension().string()) != ".VORNZ" || Upper(name) == own)
                continue;
            // The same program: the prefix as stored, "_" and four numbers.
            const std::string stem = entry.path().stem().string();
            // The length test guards the index and the substr that follow. Requiring "_" right
            // after the prefix keeps KELVOX_1-0-0-0 out when the prefix is KELVO.
            if (stem.size() <= prefix.size() + 1 || stem.compare(0, prefix.size(), prefix) != 0 ||
                stem[prefix.size()] != '_')
                continue;
            const std::vector<std::string> parts = SplitAt(stem.substr(prefix.size() + 1), '-', 5);
            bool numeric = parts.size() == 4;
            for (const auto &p : parts)
                numeric = numeric && !p.empty() && std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (numeric)
                fs::remove(entry.path());
        }
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// Puts a heading and its description at the top of one notes file for each name in targets. If the
// heading is already there, the line after it is overwritten, so installing the same version again
// adds no second entry.
void WriteRevisionNotes(const std::string &revisionsFolder, const std::string &targets, const std::string &heading,
                        const std::string &description)
{
    fs::create_directories(revisionsFolder);
    for (const std::string &raw : SplitAt(targets, '|', 100)) {
        const std::string part = Trim(Upper(raw));
        // Only what follows "=" names the file: "Kelvo=base|Ter" writes Rev_BASE.htm and
        // Rev_TER.htm.
        const size_t eq = part.find('=');
        const std::string name = eq == std::string::npos ? part : part.substr(eq + 1);
        const std::string file = WithTrailingSlash(revisionsFolder) + "Rev_" + name + ".htm";
        std::vector<std::string> lines;
        {
            // A missing file simply yields no lines. The inner block closes the stream before the
            // file is replaced below.
            std::ifstream in(file, std::ios::binary);
            for (std::string line; std::getline(in, line);) {
                // The file is written with CR LF; without dropping the CR here a stored heading
                // would not equal head, and CRs would pile up with each rewrite.
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lines.push_back(line);
            }
        }
        const std::string head = "<b>" + Trim(heading) + "</b><br>";
        const std::string body = Trim(description) + "<br>";
        const auto at = std::find(lines.begin(), lines.end(), head);
        if (at == lines.end()) {
            lines.insert(lines.begin(), {head, body});
        } else if (at + 1 == lines.end()) {
            lines.push_back(body);
        } else {
            *(at + 1) = body;
        }
        framework::ReplaceFileSafely(file, [&](framework::TByteFileStream &out) {
            std::string text;
            for (const auto &line : lines)
                text += line + "\r\n";
            out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
        });
        ShareStateFile(file);
    }
}

// Compares the exe link of each process in /proc with the resolved path of the program, because
// the kernel reports paths without symbolic links. Processes of other users are passed over, and
// without /proc the answer is false.
bool ProgramFileRunning(const std::string &exe)
{
    std::error_code ec;
    const fs::path wanted = fs::weakly_canonical(exe, ec);
    const uid_t me = ::getuid();
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return false;
    bool found = false;
    while (dirent *d = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(d->d_name[0])))
            continue;
        const std::string base = std::string("/proc/") + d->d_name;
        struct stat st {};
        if (::stat(base.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        // A process may end between the listing and this read, so an error means going on to the
        // next one.
        std::string link = fs::read_symlink(base + "/exe", ec).string();
        if (ec)
            continue;
        const std::string deleted = " (deleted)";
        // Linux adds " (deleted)" to the link when the file was removed or replaced under a
        // running program. Cutting it off makes a process that still runs the old file count as
        // well.
        if (link.size() > deleted.size() && link.compare(link.size() - deleted.size(), deleted.size(), deleted) == 0)
            link.resize(link.size() - deleted.size());
        if (link == wanted.string()) {
            found = true;
            break;
        }
    }
    ::closedir(proc);
    return found;
}

std::string RunningProgramMessage(const TPackage &package, bool byMutex)
{
    // A library can be in use by several programs, so the text asks to close them all instead of
    // naming one.
    if (Upper(fs::path(package.FileCheck).extension().string()) == ".DLL" ||
        Upper(fs::path(package.FileCheck).extension().string()) == ".SO")
        return "Attenzione! Aggiornamento interrotto.\rPer proseguire è necessario chiudere tutti i programmi "
               "Tessaril in esecuzione.";
    return byMutex ? "Attenzione! Aggiornamento interrotto.\rPer proseguire è necessario chiudere il programma " +
                         ProductVersionText(package.FileCheck)
                   : "Attenzione! Aggiornamento interrotto.\rPer proseguire è necessario chiudere il programma: \r" +
                         ProductVersionText(package.FileCheck);
}

// Returns the message for the first package found in use, or an empty text. The lock is asked
// before the process list, and only if the package names one and the caller gave a function for
// it.
std::string CheckRunningPrograms(const std::vector<const TPackage *> &packages,
                                 const std::function<bool(const std::string &)> &isLockHeld)
{
    for (const TPackage *p : packages) {
        if (!p)
            continue;
        if (!p->MutexName.empty() && isLockHeld && isLockHeld(p->MutexName))
            return RunningProgramMessage(*p, true);
        std::error_code ec;
        if (!p->FileCheck.empty() && fs::is_regular_file(p->FileCheck, ec) && ProgramFileRunning(p->FileCheck))
            return RunningProgramMessage(*p, false);
    }
    return {};
}

// Checks the file right before applying it. A progress function passed here replaces the one in
// Options for this call alone.
bool TLocalApplier::Apply(const std::string &package, const std::string &target, int64_t size,
                          const std::string &sha256, std::string &error, const std::function<bool(int)> &progress)
{
    if (!VerifyPackageFile(package, size, sha256, error))
        return false;
    TApplyOptions options = Options;
    if (progress)
        options.Progress = progress;
    return ApplyPackage(package, target, error, options);
}

// Runs the helper under pkexec and talks with it by lines over two pipes: its standard output
// brings progress and errors, its standard input takes the stop request. The call blocks until the
// helper ends.
bool TPkexecApplier::Apply(const std::string &package, const std::string &target, int64_t size,
                           const std::string &sha256, std::string &error, const std::function<bool(int)> &progress)
{
    const char *override = std::getenv("TESSARIL_PKEXEC");
    const std::string pkexec = override && *override ? override : "pkexec";
    const std::string helper = TInstallFolders::Prefix() + "/libexec/tessaril/TesraUpgradeApply";
    std::vector<std::string> args {pkexec, helper, package, target, std::to_string(size), sha256};
    int toChild[2], fromChild[2];
    // With O_CLOEXEC the child keeps only the copies made on descriptors 0 and 1, not the four
    // pipe ends themselves.
    if (::pipe2(toChild, O_CLOEXEC) != 0)
        return false;
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    std::vector<char *> argv;
    // argv points into the strings of args, which must therefore stay unchanged until the spawn is
    // done.
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The child's two ends are closed here next. If the write end of fromChild stayed open in this
    // process, the read loop would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (spawned != 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        error = "Impossibile avviare l'aggiornamento con i permessi di amministratore.";
        return false;
    }
    // Lines: "progress N", "error text"; "stop" asks the helper to roll back.
    std::string pending, lastError;
    bool stopSent = false;
    for (;;) {
        char buffer[512];
        const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        pending.append(buffer, static_cast<size_t>(n));
        // A read may end in the middle of a line: "progress 4" followed by "0\nerr" gives 40 and
        // leaves "err" in pending for the next read.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (line.rfind("progress ", 0) == 0) {
                const int percent = std::atoi(line.c_str() + 9);
                // The stop is sent once, but reading goes on until the helper closes its output,
                // which leaves it time to undo its work.
                if (progress && progress(percent) && !stopSent) {
                    stopSent = true;
                    (void)!::write(toChild[1], "stop\n", 5);
                }
            } else if (line.rfind("error ", 0) == 0) {
                lastError = line.substr(6);
            }
        }
    }
    ::close(fromChild[0]);
    ::close(toChild[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The exit status decides, not the lines received. If pkexec refuses, no error line has come
    // and the general text is used.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    error = lastError.empty() ? "L'aggiornamento non è stato autorizzato o non è riuscito." : lastError;
    return false;
}

// Puts NEW_TesraUpgrade in the place of TesraUpgrade, keeping the former program as TesraUpgrade1,
// which the next call deletes. Renaming works even while the program runs, whereas Linux refuses
// to write into a running executable.
bool ReplaceUpdateManager(const std::string &upgradeFolder)
{
    const std::string folder = WithTrailingSlash(upgradeFolder);
    const std::string program = folder + "TesraUpgrade", old = program + "1", replacement = folder + "NEW_TesraUpgrade";
    std::error_code ec;
    fs::remove_all(old, ec);
    if (!fs::is_regular_file(fs::symlink_status(replacement, ec)))
        return false;
    const bool hadProgram = fs::exists(fs::symlink_status(program, ec));
    if (hadProgram) {
        fs::rename(program, old, ec);
        if (ec)
            return false;
    }
    ::chmod(replacement.c_str(), 0755);
    fs::rename(replacement, program, ec);
    // Without this step back the folder would be left with no program under its usual name.
    if (ec) {
        if (hadProgram)
            fs::rename(old, program, ec);
        return false;
    }
    return true;
}

// The same helper as for packages, started with --replace and without pipes. Only its exit status
// 0 counts as success.
bool ReplaceUpdateManagerElevated()
{
    const char *override = std::getenv("TESSARIL_PKEXEC");
    std::string pkexec = override && *override ? override : "pkexec";
    std::string helper = TInstallFolders::Prefix() + "/libexec/tessaril/TesraUpgradeApply", mode = "--replace";
    char *argv[] = {pkexec.data(), helper.data(), mode.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) != 0)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool ApplyUpdates(const std::vector<TPackage *> &packages, const TUpdateRun &run, std::vector<TRowState> &states)
{
    states.clear();
    const std::string running =
        CheckRunningPrograms(std::vector<const TPackage *>(packages.begin(), packages.end()), run.IsLockHeld);
    if (!running.empty()) {
        if (run.Message)
            run.Message(running);
        return false;
    }
    bool allOk = true;
    // Rows start as Ok, and only stopped and fail change that.
    states.assign(packages.size(), TRowState::Ok);
    const std::string vornz = WithTrailingSlash(run.RevisionsFolder) + "VORNZ/";
    const auto step = [&](size_t k, TRowStep what) {
        if (run.RowStep)
            run.RowStep(k, what);
    };
    // A stopped row is not applied: the run is not complete.
    const auto stopped = [&](size_t k) {
        states[k] = TRowState::Interrotto;
        allOk = false;
        step(k, TRowStep::Interrotto);
    };
    // An empty message shows no box; the detail is still stored with the package and the row still
    // turns to error.
    const auto fail = [&](size_t k, const std::string &message, const std::string &detail) {
        states[k] = TRowState::Errore;
        allOk = false;
        packages[k]->Errore_Scompattamento = detail;
        if (!message.empty() && run.Message)
            run.Message(message);
        step(k, TRowStep::Errore);
    };
    // A package whose bytes are not the ones published, or that does not
    // read as an archive: one box naming it, the cause behind its row.
    const auto damaged = [&](size_t k, const std::string &cause) {
        const std::string message = DamagedPackageMessage(packages[k]->Titolo);
        fail(k, message, message + "\r" + cause);
    };
    for (size_t k = 0; k < packages.size(); ++k) {
        TPackage &p = *packages[k];
        // A stop between rows marks this row and those after it. A stop within a row marks that
        // row alone, and the next turn of the loop asks again.
        if (run.Stop && run.Stop()) {
            for (size_t r = k; r < packages.size(); ++r)
                stopped(r);
            break;
        }
        // An origin that names no file would hand a folder on, or fetch
        // another file than the one it shows.
        const std::string fileName = PackageFileName(p.Origine);
        if (fileName.empty()) {
            fail(k, "", "Indirizzo del pacchetto non valido: \"" + PrintableEntryName(p.Origine) + "\"");
            continue;
        }
        std::string source, digest;
        if (run.Internet) {
            std::error_code ec;
            fs::create_directories(vornz, ec);
            source = vornz + fileName;
            const std::string address = ReplaceAll(p.Origine, "\\", "/");
            if (!framework::IsHttpsAddress(address)) {
                fail(k, "", "Indirizzo non protetto: " + address);
                continue;
            }
            TDownloadOptions download = run.Download;
            step(k, TRowStep::Download);
            const bool ok = DownloadUpdateFile(run.Settings.Metodo, address, source, run.Settings, download);
            step(k, ok ? TRowStep::Scaricato : TRowStep::NonScaricato);
            // Asked before ok, because a download that was stopped also comes back as failed and
            // would be shown as an error.
            if (run.Stop && run.Stop()) {
                stopped(k);
                continue;
            }
            if (!ok) {
                fail(k, "", "");
                continue;
            }
            step(k, TRowStep::Aggiornamento);
            // The digest taken on receipt: the file the helper is given must still be this one.
            digest = FileSHA256(source);
            if (static_cast<int64_t>(fs::file_size(source, ec)) != p.Dimensione || ec) {
                fail(k, "Attenzione: Il pacchetto \"" + p.Titolo + "\" non è stato scaricato correttamente", "");
                continue;
            }
        } else {
            step(k, TRowStep::Aggiornamento);
            source = WithTrailingSlash(run.LocalFolder) + fileName.substr(0, 255);
            std::error_code ec;
            if (!fs::is_regular_file(source, ec)) {
                // A file missing from the local folder is looked for in its VORNZ subfolder:
                // /m/A.vornz leads to /m/VORNZ/A.vornz.
                const std::string inVornz = (fs::path(source).parent_path() / "VORNZ" / fs::path(source).filename()).string();
                if (!fs::is_regular_file(inVornz, ec)) {
                    fail(k, "", "(0) - Il file non esiste: " + source);
                    continue;
                }
                source = inVornz;
            }
            digest = FileSHA256(source);
        }
        // Without a published digest nothing is compared, but the one just computed still goes to
        // the applier.
        if (!p.SHA256.empty() && digest != p.SHA256) {
            damaged(k, std::string(DamagedPackageCause) + "impronta SHA-256 non corrispondente");
            continue;
        }
        const std::string target = p.RBaseDir.empty() ? p.BaseDir : ResolveRBaseDir(p.BaseDir, p.RBaseDir);
        std::error_code ec;
        const int64_t size = run.Internet ? p.Dimensione : static_cast<int64_t>(fs::file_size(source, ec));
        std::string error;
        bool stop = false;
        // Without an applier the row fails with an empty detail. The function hands the stop
        // request down to the extraction and keeps it in stop.
        const bool applied = run.Applier && run.Applier->Apply(source, target, size, digest, error, [&](int percent) {
            if (run.ApplyProgress)
                run.ApplyProgress(k, percent);
            stop = run.Stop && run.Stop();
            return stop;
        });
        // Must precede the test of applied: a stopped package also returns false and would
        // otherwise be reported as an error.
        if (stop) {
            stopped(k);
            continue;
        }
        if (!applied) {
            if (error.rfind(DamagedPackageCause, 0) == 0)
                damaged(k, error);
            else
                fail(k, "", error);
            continue;
        }
        step(k, TRowStep::Ok);
        // Reached only by an applied package, so a failed one leaves the earlier packages and the
        // notes as they were. The result is ignored: a clean-up that fails does not spoil the
        // update.
        DeleteOlderPackages(source, vornz);
        WriteRevisionNotes(run.RevisionsFolder, p.Caption, p.Titolo + " " + p.Versione, p.Descrizione);
    }
    return allOk;
}

} // namespace kelvo::upgrade

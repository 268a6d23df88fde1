#include "PathUtils.h"

#include "framework/IniFile.h"
#include "framework/InfoProgrammi.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kelvo::framework {

namespace fs = std::filesystem;

namespace {

constexpr const char *kMakerFolder = "Tessaril";

std::atomic<uint16_t> mainProgramId{kKelvoProgramId};
std::atomic<int> mainMajorVersion{kKelvoMajorVersion};

std::string Env(const char *name)
{
    const char *v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string NoTrailing(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Home()
{
    std::string home = Env("HOME");
    if (home.empty())
        if (const passwd *pw = ::getpwuid(::getuid())) home = pw->pw_dir ? pw->pw_dir : "";
    return NoTrailing(home);
}

// An override, then the XDG variable when absolute, then the default under home.
std::string Base(const char *kelvoVariable, const char *xdgVariable, const char *homeDefault)
{
    std::string v = Env(kelvoVariable);
    if (!v.empty()) return NoTrailing(v);
    if (xdgVariable) {
        v = Env(xdgVariable);
        if (!v.empty() && v[0] == '/') return NoTrailing(v);
    }
    return Home() + "/" + homeDefault;
}

std::string ConfigHome() { return Base("KELVO_CONFIG_HOME", "XDG_CONFIG_HOME", ".config"); }

std::string FolderName(uint16_t programId, int version)
{
    std::string exe = GetInfoProgrammi().ExeName(programId, version);
    std::string stem = fs::path(exe).stem().string();
    return stem + std::to_string(version);
}

TIniFile ProgramIni(uint16_t programId, int version)
{
    return TIniFile(TPathUtils::ProgramDataFolder(programId, version) + "/" +
                    GetInfoProgrammi().IniFileName(programId, version));
}

} // namespace

std::string TPathUtils::ApplicationFolder()
{
    std::string v = Env("KELVO_APP_DIR");
    if (!v.empty()) return NoTrailing(v);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return NoTrailing(fs::current_path(ec).string());
    return NoTrailing(exe.parent_path().string());
}

std::string TPathUtils::UserDocumentsFolder()
{
    return Base("KELVO_DOCUMENTS_DIR", nullptr, "Documents") + "/" + kMakerFolder;
}

std::string TPathUtils::ProgramDataFolder(uint16_t programId, int version)
{
    return ConfigHome() + "/" + kMakerFolder + "/" + FolderName(programId, version);
}

std::string TPathUtils::MainProgramDataFolder() { return ProgramDataFolder(MainProgramId(), MainMajorVersion()); }

std::string TPathUtils::CommonDataFolder() { return ConfigHome() + "/" + kMakerFolder; }

std::string TPathUtils::CommonFilesFolder()
{
    std::string v = Env("KELVO_COMMON_FILES_DIR");
    if (!v.empty()) return NoTrailing(v);
    fs::path p = fs::path(ApplicationFolder()).parent_path() / "share" / "tessaril";
    return NoTrailing(p.lexically_normal().string());
}

std::string TPathUtils::WorkFilesFolder()
{
    std::string folder = Base("KELVO_STATE_HOME", "XDG_STATE_HOME", ".local/state") + "/" + kMakerFolder + "/" +
                         FolderName(MainProgramId(), MainMajorVersion()) + "/WorkFiles";
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) throw EInOutError("Impossibile creare la cartella \"" + folder + "\": " + ec.message(), ec.value());
        // The copies hold the user's documents: nobody else reads them.
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

std::string TPathUtils::WorkFolderMessage(const std::string &document, const std::string &folder, int code)
{
    const std::string which = document.empty() ? std::string("nuovo") : "\"" + document + "\"";
    const std::string cause = code == ENOSPC || code == EDQUOT                   ? "è piena"
                              : code == EACCES || code == EPERM || code == EROFS ? "non è scrivibile"
                                                                                 : "non è utilizzabile";
    return "Impossibile preparare il documento " + which + ": la cartella di lavoro \"" + folder + "\" " + cause +
           " (" + SystemErrorText(code) + "). Il documento non è stato modificato.";
}

std::string TPathUtils::NewWorkFileName(const std::string &document)
{
    const std::string folder = WorkFilesFolder();
    std::string tmpl = folder + "/tmpXXXXXX.tmp";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    int fd = ::mkstemps(buf.data(), 4);
    if (fd < 0) {
        const int code = errno;
        throw EInOutError(WorkFolderMessage(document, folder, code), code);
    }
    ::close(fd);
    return std::string(buf.data());
}

std::string TPathUtils::ReadWorkArea(uint16_t programId, int version)
{
    return ProgramIni(programId, version).ReadString("LastState", "WorkArea", "");
}

void TPathUtils::WriteWorkArea(uint16_t programId, int version, const std::string &folder)
{
    ProgramIni(programId, version).WriteString("LastState", "WorkArea", folder);
}

void TPathUtils::SetMainProgram(uint16_t programId, int majorVersion)
{
    mainProgramId = programId;
    mainMajorVersion = majorVersion;
}

uint16_t TPathUtils::MainProgramId() { return mainProgramId; }
int TPathUtils::MainMajorVersion() { return mainMajorVersion; }

std::string CommonFilesMakerFolder() { return TPathUtils::CommonFilesFolder(); }

} // namespace kelvo::framework

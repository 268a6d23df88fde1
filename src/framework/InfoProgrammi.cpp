#include "InfoProgrammi.h"

#include "framework/PathUtils.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kelvo::framework {

namespace fs = std::filesystem;

TProgramVersion &TProgram::AddVersion(int version, const std::string &title, const std::string &link,
                                      const std::string &exeName, const std::string &mutexName,
                                      const std::string &registryPath, const std::string &iniFileName)
{
    Assert(version >= 0, "InfoProgrammi", "Version >= 0");
    TProgramVersion v;
    v.Version = version;
    v.NomeProgramma = title;
    v.IniFileName = iniFileName;
    v.RegistryPath = registryPath;
    v.MutexName = mutexName;
    v.ExeName = exeName;
    v.Link = link;
    versions_.push_back(v);
    return versions_.back();
}

const TProgramVersion *TProgram::FindVersion(int version) const
{
    for (const TProgramVersion &v : versions_)
        if (v.Version == version) return &v;
    return nullptr;
}

TProgram &TProgramList::GetProgram(uint16_t programId)
{
    if (TProgram *p = FindProgram(programId)) return *p;
    programs_.push_back(std::make_unique<TProgram>(programId));
    return *programs_.back();
}

TProgram *TProgramList::FindProgram(uint16_t programId) const
{
    for (const auto &p : programs_)
        if (p->ProgramId() == programId) return p.get();
    return nullptr;
}

TInfoProgrammi::TInfoProgrammi()
{
    const std::string uninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    TProgram &kelvo = programs_.GetProgram(kKelvoProgramId);
    const std::string kelvoLink = "https://www.tessaril.it/kelvo";
    kelvo.AddVersion(2, "Kelvo", kelvoLink, "Kelvo.exe", "Tessaril.Kelvo.2",
                     uninstall + "Tessaril.Kelvo.2_is1\\Inno Setup: App Path", "Kelvo.ini");
    kelvo.AddVersion(3, "Kelvo", kelvoLink, "Kelvo.exe", "Tessaril.Kelvo.3",
                     uninstall + "Tessaril.Kelvo.3_is1\\Inno Setup: App Path", "settings.ini");
    kelvo.AddVersion(4, "Kelvo", kelvoLink, "Kelvo.exe", "Tessaril.Kelvo.4",
                     uninstall + "Tessaril.Kelvo.4_is1\\Inno Setup: App Path", "settings.ini");
    TProgram &guida = programs_.GetProgram(kGuidaNormativaProgramId);
    guida.AddVersion(kGuidaNormativaVersion, "Guida Normativa", "https://www.tessaril.it/guida-normativa",
                     "GuidaNormativa.exe", "Tessaril.GuidaNormativa.2",
                     uninstall + "Tessaril.GuidaNormativa.2_is1\\Inno Setup: App Path", "settings.ini");
}

const TProgramVersion *TInfoProgrammi::FindVersion(uint16_t programId, int version) const
{
    TProgram *p = programs_.FindProgram(programId);
    if (!p) return nullptr;
    if (const TProgramVersion *v = p->FindVersion(version & 0xFF)) return v;
    return version != 0 ? p->FindVersion(0) : nullptr;
}

const TProgramVersion &TInfoProgrammi::Row(uint16_t programId, int version, const char *operation) const
{
    const TProgramVersion *v = FindVersion(programId, version);
    if (!v) throw Exception(std::string("TInfoProgrammi.") + operation + " - programma non gestito");
    return *v;
}

std::string TInfoProgrammi::NomeProgramma(uint16_t id, int version) const { return Row(id, version, "NomeProgramma").NomeProgramma; }
std::string TInfoProgrammi::IniFileName(uint16_t id, int version) const { return Row(id, version, "IniFileName").IniFileName; }
std::string TInfoProgrammi::MutexName(uint16_t id, int version) const { return Row(id, version, "MutexName").MutexName; }
std::string TInfoProgrammi::ExeName(uint16_t id, int version) const { return Row(id, version, "ExeName").ExeName; }
std::string TInfoProgrammi::Link(uint16_t id, int version) const { return Row(id, version, "Link").Link; }

std::string TInfoProgrammi::ProgramRegistryKey(uint16_t id, int version) const
{
    const std::string &path = Row(id, version, "ProgramRegistryKey").RegistryPath;
    size_t p = path.rfind('\\');
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string TInfoProgrammi::ProgramRegistryValueName(uint16_t id, int version) const
{
    const std::string &path = Row(id, version, "ProgramRegistryValueName").RegistryPath;
    size_t p = path.rfind('\\');
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string TInfoProgrammi::InstallFolder(uint16_t id, int version) const
{
    const TProgramVersion *v = FindVersion(id, version);
    if (!v) return "";
    std::string stem = v->ExeName;
    if (EndsWith(Utf8Lower(stem), ".exe")) stem.erase(stem.size() - 4);
    std::vector<std::string> folders = {TPathUtils::ApplicationFolder()};
    if (const char *path = std::getenv("PATH"))
        for (const std::string &dir : SplitString(path, ':'))
            if (!dir.empty()) folders.push_back(dir);
    for (const std::string &dir : folders)
        for (const std::string &name : {stem, Utf8Lower(stem)}) {
            std::string candidate = dir + "/" + name;
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return dir.size() > 1 ? ExcludeTrailingPathDelimiter(dir) : dir;
        }
    return "";
}

TInfoProgrammi &GetInfoProgrammi()
{
    static TInfoProgrammi instance;
    return instance;
}

} // namespace kelvo::framework

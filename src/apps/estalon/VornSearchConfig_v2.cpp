/*
 * Settles all folders once, in the constructor, and afterwards only hands them out. The walk up
 * from the program folder decides between two layouts: with a root found, folders come from below
 * it and support folders that do not exist become empty; without one, the shared paths are
 * composed and kept without testing that they exist.
 */
#include "apps/estalon/VornSearchConfig_v2.h"

#include "framework/IniFile.h"
#include "framework/PathUtils.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace kelvo::estalon {

namespace {

std::string ConBarra(std::string path)
{
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

std::string SeEsiste(const std::string &path)
{
    std::error_code ec;
    return fs::is_directory(path, ec) ? path : std::string();
}

} // namespace

// The path is made absolute and normalised first, so that each step to the parent really climbs
// one level. The walk ends at "/", whose parent is itself.
std::string TrovaRadiceInstallazione(const std::string &folder)
{
    std::error_code ec;
    std::string start = fs::absolute(folder, ec).lexically_normal().string();
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    fs::path dir(start);
    while (true) {
        const std::string candidate = ConBarra(dir.string());
        if (fs::is_regular_file(candidate + "VARNET_CONFIG_2012.INI", ec)) return candidate;
        const fs::path parent = dir.parent_path();
        if (parent.empty() || parent == dir) return {};
        dir = parent;
    }
}

TVornConfig::TVornConfig(const std::string &programFolder, const std::string &machineDataFolder)
{
    root_ = TrovaRadiceInstallazione(programFolder);
    if (!root_.empty()) {
        const std::string versione = root_ + "VERSIONE_2012/";
        dll_ = SeEsiste(versione + "DLL");
        skins_ = SeEsiste(versione + "SKINS");
        language_ = SeEsiste(versione + "LANGUAGE");
        about_ = SeEsiste(versione + "ABOUT");
        archives_ = root_ + "ARCHIVI";
        emptyArchives_ = root_ + "ARCHIVI_VUOTI";
        // The two archive folders stand or fall together: without ARCHIVI_VUOTI both are emptied,
        // even if ARCHIVI exists.
        if (SeEsiste(emptyArchives_).empty()) archives_.clear(), emptyArchives_.clear();
        return;
    }
    const std::string tools = framework::TPathUtils::CommonFilesFolder() + "/tools/";
    dll_ = tools + "DLL";
    skins_ = tools + "SKINS";
    about_ = tools + "ABOUT";
    language_ = tools + "LANGUAGE";
    std::string base = ConBarra(machineDataFolder);
    emptyArchives_ = base + "ARCHIVI_VUOTI";
    std::error_code ec;
    if (fs::is_regular_file(base + "redirect.ini", ec)) {
        framework::TIniFile redirect(base + "redirect.ini");
        // The redirection moves only ARCHIVI: the empty archives were already set from the machine
        // folder. Without the key, base stays as it was.
        if (redirect.SectionExists("Tessaril NET")) base = ConBarra(redirect.ReadString("Tessaril NET", "ArchiveShared", base));
    }
    archives_ = base + "ARCHIVI";
}

bool TVornConfig::GetDllFolder(std::string &path) const
{
    path = dll_;
    return !path.empty();
}

} // namespace kelvo::estalon

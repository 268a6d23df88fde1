#pragma once
// Where the programs of the family are installed: the nearest folder, from
// the program's own upwards, that holds "VARNET_CONFIG_2012.INI", with its
// per-version support folders. Without such a root the shared folders are
// used: the "tools" folder of the maker's common-files folder, and the
// machine-wide data folder (/var/lib/tessaril), which only the installer
// writes.

#include <string>

namespace kelvo::estalon {

class TVornConfig {
public:
    // programFolder: where the walk up starts; machineDataFolder: the
    // machine-wide data folder.
    explicit TVornConfig(const std::string &programFolder,
                         const std::string &machineDataFolder = "/var/lib/tessaril");

    // False when the DLL folder is empty (a root without "VERSIONE_2012/DLL").
    bool GetDllFolder(std::string &path) const;

    // With a trailing '/'; empty when no root was found.
    const std::string &InstallRoot() const { return root_; }
    const std::string &DllFolder() const { return dll_; }
    const std::string &SkinsFolder() const { return skins_; }
    const std::string &LanguageFolder() const { return language_; }
    const std::string &AboutFolder() const { return about_; }
    const std::string &ArchivesFolder() const { return archives_; }
    const std::string &EmptyArchivesFolder() const { return emptyArchives_; }

private:
    std::string root_, dll_, skins_, language_, about_, archives_, emptyArchives_;
};

// The root of the walk up from folder; empty when no folder up to "/" holds
// the configuration file.
std::string TrovaRadiceInstallazione(const std::string &folder);

} // namespace kelvo::estalon

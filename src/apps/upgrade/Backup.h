#pragma once
// The copy of the kept update packages ("VORNZ/" of the revisions folder) to
// a folder the user chooses; a file already there is never overwritten.

#include <functional>
#include <string>
#include <vector>

namespace kelvo::upgrade {

// "VORNZ/<name>" for every file of the folder, by name.
std::vector<std::string> ListBackupFiles(const std::string &revisionsFolder);

// Empty when the copy ran (files that cannot be copied are skipped);
// otherwise the error text. progress receives the files done.
std::string RunBackup(const std::string &revisionsFolder, const std::vector<std::string> &files,
                      const std::string &destination, const std::function<void(int)> &progress = {});

namespace BackupTexts {
inline constexpr const char *NoDestination = "Attenzione: La directory selezionata come destinazione non esiste.";
inline constexpr const char *NoFiles = "Attenzione: Non ci sono file da copiare.";
inline constexpr const char *Done = "La procedura di backup è stata completata";
} // namespace BackupTexts

} // namespace kelvo::upgrade

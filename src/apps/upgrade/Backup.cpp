#include "Backup.h"

#include "UpgradeLocali.h"
#include "framework/SafeFiles.h"

#include <algorithm>
#include <filesystem>

namespace kelvo::upgrade {

namespace fs = std::filesystem;

std::vector<std::string> ListBackupFiles(const std::string &revisionsFolder)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(WithTrailingSlash(revisionsFolder) + "VORNZ", ec), end; !ec && it != end;
         it.increment(ec))
        if (!it->is_directory(ec))
            files.push_back("VORNZ/" + it->path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string RunBackup(const std::string &revisionsFolder, const std::vector<std::string> &files,
                      const std::string &destination, const std::function<void(int)> &progress)
{
    std::error_code ec;
    if (destination.empty() || !fs::is_directory(destination, ec))
        return BackupTexts::NoDestination;
    if (files.empty())
        return BackupTexts::NoFiles;
    int done = 0;
    for (const std::string &file : files) {
        const fs::path source = fs::path(WithTrailingSlash(revisionsFolder) + file);
        try {
            framework::CopyFileNoOverwrite(source.string(), (fs::path(destination) / source.filename()).string());
        } catch (...) {
            // Missing here or already there: skipped.
        }
        if (progress)
            progress(++done);
    }
    return {};
}

} // namespace kelvo::upgrade

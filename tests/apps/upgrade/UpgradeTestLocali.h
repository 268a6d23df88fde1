#pragma once
// An installation of the maker's programs in a folder of the test's own:
// the prefix, the machine-wide state, the user's configuration and
// documents, each a base the update manager takes from the environment.

#include "apps/upgrade/Cartelle.h"
#include "framework/NetTestSupport.h"
#include "framework/ZipFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::upgrade::test {

namespace fs = std::filesystem;
using kelvo::test::net::ReadFile;
using kelvo::test::net::TTempFolder;
using kelvo::test::net::WriteFileContent;

class TInstallation {
public:
    TInstallation()
    {
        Prefix = root_.File("prefix");
        State = root_.File("state") + "/";
        Config = root_.File("home/.config");
        Documents = root_.File("home/Documents");
        fs::create_directories(Prefix + "/bin");
        fs::create_directories(Prefix + "/share/tessaril/tools/Upgrade");
        fs::create_directories(State + "Revisioni/Config");
        fs::create_directories(State + "Revisioni/VORNZ");
        fs::create_directories(Config);
        Set("TESSARIL_PREFIX", Prefix);
        Set("TESSARIL_STATE_DIR", State);
        Set("KELVO_CONFIG_HOME", Config);
        Set("KELVO_DOCUMENTS_DIR", Documents);
        TInstallFolders::SetModuleFileName(Prefix + "/share/tessaril/tools/Upgrade/TesraUpgrade");
        TInstallFolders::SetUserHome("");
        TInstallFolders::Reset();
    }
    ~TInstallation()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second.first)
                ::setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
        TInstallFolders::SetModuleFileName("");
        TInstallFolders::SetUserHome("");
        TInstallFolders::Reset();
    }
    TInstallation(const TInstallation &) = delete;
    TInstallation &operator=(const TInstallation &) = delete;

    void Set(const std::string &name, const std::string &value)
    {
        const char *old = std::getenv(name.c_str());
        saved_.push_back({name, {old != nullptr, old ? old : ""}});
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::string File(const std::string &name) const { return root_.File(name); }
    const TTempFolder &Root() const { return root_; }

    std::string Prefix, State, Config, Documents;

private:
    TTempFolder root_;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_;
};

// A package: entries (name as stored, with '\') and their content.
inline void MakePackage(const std::string &file, const std::vector<std::pair<std::string, std::string>> &entries)
{
    fs::create_directories(fs::path(file).parent_path());
    kelvo::framework::TZipCompressor zip(file);
    for (const auto &[name, content] : entries) {
        kelvo::framework::TByteMemoryStream stream;
        stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
        stream.SetPosition(0);
        zip.AddStream(stream, name, 45000.0);
    }
    zip.Close();
}

} // namespace kelvo::upgrade::test

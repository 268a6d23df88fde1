#pragma once
// A private folder per test and the environment variables that point the
// program's folders into it, restored afterwards.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo::framework::testing {

class ScopedEnv {
public:
    void Set(const std::string &name, const std::optional<std::string> &value)
    {
        if (!saved_.count(name)) {
            const char *old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ~ScopedEnv()
    {
        for (auto &[name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct SettingsFolder : ::testing::Test {
    std::string dir;
    ScopedEnv env;
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("kelvo_settings_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        env.Set("KELVO_CONFIG_HOME", dir + "/config");
        env.Set("KELVO_STATE_HOME", dir + "/state");
        env.Set("KELVO_DOCUMENTS_DIR", dir + "/Documents");
        env.Set("KELVO_APP_DIR", dir + "/app/bin");
        env.Set("KELVO_COMMON_FILES_DIR", std::nullopt);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    static std::string ReadText(const std::string &path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void WriteText(const std::string &path, const std::string &text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Names in the folder, so that a test sees what a write left behind.
    static std::vector<std::string> Entries(const std::string &folder)
    {
        std::vector<std::string> out;
        for (const auto &e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace kelvo::framework::testing

#pragma once
// A private program folder per test, with the databases the build made from
// data/, and the folders of working copies, settings and work areas inside it.

#include "SettingsTestSupport.h"

#include "framework/DocumentContainer.h"
#include "framework/PathUtils.h"
#include "framework/dmDocumentBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo::framework::testing {

namespace dfs = std::filesystem;

// The databases made at build time: <build>/data, beside <build>/tests.
inline std::string BuildDataFolder()
{
    // The build tree's data folder, however deep the test program sits.
    const dfs::path exe = dfs::canonical("/proc/self/exe");
    for (dfs::path p = exe.parent_path(); p.has_relative_path(); p = p.parent_path())
        if (dfs::exists(p / "data" / "Template.mdb")) return (p / "data").string();
    return (exe.parent_path().parent_path().parent_path() / "data").string();
}

inline std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void PutFile(const std::string &path, const std::string &data)
{
    dfs::create_directories(dfs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}

// A database made from SQLite's own SQL.
inline void MakeDatabase(const std::string &path, const std::string &sql)
{
    std::error_code ec;
    dfs::remove(path, ec);
    db::SqliteDatabase d;
    d.Open(path, false, true);
    d.ExecuteNative(sql);
}

inline db::ResultSet QueryDb(const std::string &path, const std::string &sql)
{
    db::SqliteDatabase d;
    d.Open(path, true, false);
    return d.Query(sql);
}

// The descriptor as the program writes it, with only the version.
inline std::string ContentsXml(const std::string &version)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><contents><document><version>" + version +
           "</version></document></contents>";
}

struct DocsFolder : ::testing::Test {
    std::string dir, app, docs, state;
    ScopedEnv env;

    void SetUp() override
    {
        dir = dfs::temp_directory_path() / ("kelvo_docs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        dfs::remove_all(dir);
        app = dir + "/app";
        docs = dir + "/docs";
        state = dir + "/state";
        dfs::create_directories(app);
        dfs::create_directories(docs);
        for (const char *name : {"Template.mdb", "Edificio.mdb", "DatiClimatici.mdb", "Soggetti.mdb"}) {
            const std::string source = BuildDataFolder() + "/" + name;
            ASSERT_TRUE(dfs::exists(source)) << source << " (built from data/)";
            dfs::copy_file(source, app + "/" + name);
        }
        env.Set("KELVO_APP_DIR", app);
        env.Set("KELVO_STATE_HOME", state);
        env.Set("KELVO_CONFIG_HOME", dir + "/config");
        env.Set("KELVO_DOCUMENTS_DIR", dir + "/Documents");
        env.Set("KELVO_COMMON_FILES_DIR", std::nullopt);
    }
    void TearDown() override { dfs::remove_all(dir); }

    std::string Doc(const std::string &name) const { return docs + "/" + name; }
    std::string Template() const { return app + "/Template.mdb"; }
    uint16_t ProgramVersion() const { return db::ReadDatabaseVersion(Template(), ""); }
    // The same as the descriptor and the messages write it ("1.25").
    std::string ProgramVersionText() const
    {
        return std::to_string(ProgramVersion() >> 8) + "." + std::to_string(ProgramVersion() & 0xFF);
    }

    // Everything in the working-copies folder (files and side folders).
    std::vector<std::string> WorkFiles() const
    {
        std::vector<std::string> out;
        const std::string folder = TPathUtils::WorkFilesFolder();
        for (const auto &e : dfs::directory_iterator(folder)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // A document database of the template's structure at the given version.
    std::string TemplateCopy(const std::string &path, uint16_t version) const
    {
        dfs::create_directories(dfs::path(path).parent_path());
        dfs::copy_file(Template(), path, dfs::copy_options::overwrite_existing);
        db::WriteDatabaseVersion(path, version, "");
        return path;
    }

    // A container of the given descriptor version, database and attachments.
    std::string MakeContainer(const std::string &path, const std::string &version, const std::string &database,
                              const std::vector<std::string> &attachments = {}) const
    {
        PackDocument(path, ContentsXml(version), database, &attachments);
        return path;
    }
};

// Runs action and answers the EWarning text it raised ("" when none).
inline std::string WarningOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EWarning &e) {
        return e.Message();
    }
    return "";
}

// A filter for tests: accepts the files its predicate accepts, by making the
// working file a copy of the template at the template's version; remembers
// what it was offered.
class TestFilter : public TDocumentFilter {
public:
    TestFilter(std::string extension, std::string description, std::function<bool(const std::string &)> accepts)
        : extension_(std::move(extension)), description_(std::move(description)), accepts_(std::move(accepts))
    {
    }
    std::string GetExtension() const override { return extension_; }
    std::string GetDescription() const override { return description_; }
    bool Import(const std::string &sourceFile, const std::string &workFile) const override
    {
        offered.push_back(sourceFile);
        offeredEmpty.push_back(dfs::file_size(workFile) == 0);
        if (!accepts_(sourceFile)) return false;
        TDocumentClass::CopyTemplate(TPathUtils::ApplicationFolder() + "/Template.mdb", workFile);
        db::SqliteDatabase d;
        d.Open(workFile, false, false);
        d.Execute("INSERT INTO DatiGenerali (ID, MetodoCalcolo) VALUES (1, 7)");
        return true;
    }
    mutable std::vector<std::string> offered;
    mutable std::vector<bool> offeredEmpty;

private:
    std::string extension_, description_;
    std::function<bool(const std::string &)> accepts_;
};

// Registers a filter for the life of a test.
struct ScopedFilter {
    const TDocumentFilter &filter;
    explicit ScopedFilter(const TDocumentFilter &f) : filter(f) { RegisterDocumentFilter(filter); }
    ~ScopedFilter() { UnregisterDocumentFilter(filter); }
};

} // namespace kelvo::framework::testing

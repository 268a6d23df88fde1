#include "framework/IniFile.h"
#include "framework/PathUtils.h"
#include "framework/PrintBase.h"
#include "engine/core/Clima.h"
#include "lib/util/Exceptions.h"

#include "SettingsTestSupport.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::framework;
using kelvo::framework::testing::SettingsFolder;
namespace fs = std::filesystem;

namespace {
using PathUtilsTest = SettingsFolder;
} // namespace

TEST_F(PathUtilsTest, FoldersFollowTheOverrides)
{
    EXPECT_EQ(TPathUtils::ApplicationFolder(), dir + "/app/bin");
    EXPECT_EQ(TPathUtils::ProgramDataFolder(2, 3), dir + "/config/Tessaril/Kelvo3");
    EXPECT_EQ(TPathUtils::ProgramDataFolder(2, 2), dir + "/config/Tessaril/Kelvo2");
    EXPECT_EQ(TPathUtils::MainProgramDataFolder(), dir + "/config/Tessaril/Kelvo3");
    EXPECT_EQ(TPathUtils::CommonDataFolder(), dir + "/config/Tessaril");
    EXPECT_EQ(TPathUtils::UserDocumentsFolder(), dir + "/Documents/Tessaril");
    // The common-files folder sits beside the program's bin folder, under the install prefix.
    EXPECT_EQ(TPathUtils::CommonFilesFolder(), dir + "/app/share/tessaril");
    EXPECT_EQ(CommonFilesMakerFolder(), TPathUtils::CommonFilesFolder());
    env.Set("KELVO_COMMON_FILES_DIR", dir + "/common/");
    EXPECT_EQ(TPathUtils::CommonFilesFolder(), dir + "/common");

    // Without our own variables the XDG ones count when absolute, else the home defaults.
    env.Set("KELVO_CONFIG_HOME", std::nullopt);
    env.Set("KELVO_DOCUMENTS_DIR", std::nullopt);
    env.Set("HOME", dir + "/home");
    env.Set("XDG_CONFIG_HOME", dir + "/xdg");
    EXPECT_EQ(TPathUtils::MainProgramDataFolder(), dir + "/xdg/Tessaril/Kelvo3");
    env.Set("XDG_CONFIG_HOME", "relative/path");
    EXPECT_EQ(TPathUtils::CommonDataFolder(), dir + "/home/.config/Tessaril");
    EXPECT_EQ(TPathUtils::UserDocumentsFolder(), dir + "/home/Documents/Tessaril");

    try {
        TPathUtils::ProgramDataFolder(2, 5);
        FAIL();
    } catch (const Exception &e) {
        EXPECT_STREQ(e.what(), "TInfoProgrammi.ExeName - programma non gestito");
    }
}

TEST_F(PathUtilsTest, WorkingCopiesLiveInAPrivateFolderOutsideTheTemporaryOne)
{
    std::string folder = TPathUtils::WorkFilesFolder();
    EXPECT_EQ(folder, dir + "/state/Tessaril/Kelvo3/WorkFiles");
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::string a = TPathUtils::NewWorkFileName(), b = TPathUtils::NewWorkFileName();
    EXPECT_NE(a, b);
    for (const std::string &f : {a, b}) {
        EXPECT_EQ(fs::path(f).parent_path(), folder);
        EXPECT_EQ(fs::path(f).extension(), ".tmp");
        EXPECT_EQ(fs::file_size(f), 0u);
    }
    env.Set("KELVO_STATE_HOME", std::nullopt);
    env.Set("XDG_STATE_HOME", dir + "/xdgstate");
    EXPECT_EQ(TPathUtils::WorkFilesFolder(), dir + "/xdgstate/Tessaril/Kelvo3/WorkFiles");

    WriteText(dir + "/blocker", "x");  // a file where a folder must go
    env.Set("XDG_STATE_HOME", dir + "/blocker");
    EXPECT_THROW(TPathUtils::WorkFilesFolder(), EInOutError);
}

// A working folder that takes no file is told as the full one is: the
// document and the folder named, not the program's temporary file.
TEST_F(PathUtilsTest, AWorkingFolderThatTakesNoFileIsNamedWithTheDocument)
{
    const struct {
        std::string Document;
        int Code;
        std::string Expected;
    } cases[] = {
        {"/home/u/Casa.kvdoc3", EACCES,
         "Impossibile preparare il documento \"/home/u/Casa.kvdoc3\": la cartella di lavoro \"/w/WorkFiles\" non è "
         "scrivibile (" + SystemErrorText(EACCES) + "). Il documento non è stato modificato."},
        {"", ENOSPC,
         "Impossibile preparare il documento nuovo: la cartella di lavoro \"/w/WorkFiles\" è piena (" +
             SystemErrorText(ENOSPC) + "). Il documento non è stato modificato."},
        {"/home/u/Casa.kvdoc3", EIO,
         "Impossibile preparare il documento \"/home/u/Casa.kvdoc3\": la cartella di lavoro \"/w/WorkFiles\" non è "
         "utilizzabile (" + SystemErrorText(EIO) + "). Il documento non è stato modificato."},
    };
    for (const auto &c : cases) EXPECT_EQ(TPathUtils::WorkFolderMessage(c.Document, "/w/WorkFiles", c.Code), c.Expected);

    // A folder without write permission (the superuser writes anyway).
    if (::geteuid() == 0) return;
    const std::string folder = TPathUtils::WorkFilesFolder();
    ::chmod(folder.c_str(), 0500);
    try {
        TPathUtils::NewWorkFileName("/home/u/Casa.kvdoc3");
        ADD_FAILURE() << "made";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), TPathUtils::WorkFolderMessage("/home/u/Casa.kvdoc3", folder, EACCES));
    }
    ::chmod(folder.c_str(), 0700);
}

TEST_F(PathUtilsTest, WorkAreaIsKeptInTheProgramsSettingsFile)
{
    EXPECT_EQ(TPathUtils::ReadWorkArea(2, 3), "");
    fs::create_directories(TPathUtils::ProgramDataFolder(2, 3));
    TPathUtils::WriteWorkArea(2, 3, "/home/u/Documents/Tessaril/Area 1");
    EXPECT_EQ(ReadText(dir + "/config/Tessaril/Kelvo3/settings.ini"), "[LastState]\nWorkArea=/home/u/Documents/Tessaril/Area 1\n");
    EXPECT_EQ(TPathUtils::ReadWorkArea(2, 3), "/home/u/Documents/Tessaril/Area 1");
    // Kelvo 2 kept its own file name.
    fs::create_directories(TPathUtils::ProgramDataFolder(2, 2));
    TPathUtils::WriteWorkArea(2, 2, "/x");
    EXPECT_TRUE(fs::exists(dir + "/config/Tessaril/Kelvo2/Kelvo.ini"));
    // The folder is the main form's to create: a write without it fails.
    EXPECT_THROW(TPathUtils::WriteWorkArea(2, 4, "/y"), EInOutError);
}

// An administrator's data folder (KELVO_DATA_DIR) holds the licensed tables;
// the report templates that ship beside the program are read from there
// unless the data folder has its own.
TEST_F(PathUtilsTest, TemplatesMissingFromTheDataFolderAreTheProgramFolders)
{
    const std::string programma = dir + "/app/bin/Template", dati = dir + "/dati";
    WriteText(programma + "/Legge10_2015.rtf", "{\\rtf1 programma}");
    WriteText(programma + "/SchedaFinestre.rtf", "{\\rtf1 programma}");
    fs::create_directories(dati);
    engine::SetDataFolder(dati);
    // No Template folder in the data folder.
    EXPECT_EQ(TemplateFolder(), programma);
    EXPECT_EQ(TemplatePath("Legge10_2015.rtf"), programma + "/Legge10_2015.rtf");
    // The data folder's own template wins; one it lacks is the program's.
    WriteText(dati + "/Template/Legge10_2015.rtf", "{\\rtf1 dati}");
    EXPECT_EQ(TemplateFolder(), dati + "/Template");
    EXPECT_EQ(TemplatePath("Legge10_2015.rtf"), dati + "/Template/Legge10_2015.rtf");
    EXPECT_EQ(TemplatePath("SchedaFinestre.rtf"), programma + "/SchedaFinestre.rtf");
    // Found nowhere: the place the message names is the data folder's.
    EXPECT_EQ(TemplatePath("Nessuno.rtf"), dati + "/Template/Nessuno.rtf");
    engine::SetDataFolder("");
}

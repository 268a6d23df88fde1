#include "framework/InfoProgrammi.h"
#include "lib/util/Exceptions.h"

#include "SettingsTestSupport.h"

#include <sys/stat.h>

using namespace kelvo;
using namespace kelvo::framework;
using kelvo::framework::testing::SettingsFolder;

TEST(InfoProgrammiTest, KelvoRows)
{
    const TInfoProgrammi &info = GetInfoProgrammi();
    struct Row {
        int version;
        const char *ini, *mutex;
    } rows[] = {{2, "Kelvo.ini", "Tessaril.Kelvo.2"}, {3, "settings.ini", "Tessaril.Kelvo.3"}, {4, "settings.ini", "Tessaril.Kelvo.4"}};
    for (const Row &r : rows) {
        EXPECT_EQ(info.NomeProgramma(2, r.version), "Kelvo");
        EXPECT_EQ(info.ExeName(2, r.version), "Kelvo.exe");
        EXPECT_EQ(info.IniFileName(2, r.version), r.ini);
        EXPECT_EQ(info.MutexName(2, r.version), r.mutex);
        EXPECT_EQ(info.ProgramRegistryKey(2, r.version),
                  "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + std::string(r.mutex) + "_is1");
        EXPECT_EQ(info.ProgramRegistryValueName(2, r.version), "Inno Setup: App Path");
        EXPECT_FALSE(info.Link(2, r.version).empty());
    }
    // Only the low byte of the version counts.
    EXPECT_EQ(info.MutexName(2, 0x103), "Tessaril.Kelvo.3");
    EXPECT_NE(info.FindVersion(kGuidaNormativaProgramId, kGuidaNormativaVersion), nullptr);
}

TEST(InfoProgrammiTest, UnknownRowsRaiseTheirOwnTexts)
{
    const TInfoProgrammi &info = GetInfoProgrammi();
    EXPECT_EQ(info.FindVersion(2, 5), nullptr);  // and there is no version 0 to fall back on
    EXPECT_EQ(info.FindVersion(7777, 3), nullptr);
    using Op = std::string (TInfoProgrammi::*)(uint16_t, int) const;
    struct Case {
        Op op;
        const char *name;
    } cases[] = {
        {&TInfoProgrammi::NomeProgramma, "NomeProgramma"}, {&TInfoProgrammi::IniFileName, "IniFileName"},
        {&TInfoProgrammi::MutexName, "MutexName"}, {&TInfoProgrammi::ExeName, "ExeName"}, {&TInfoProgrammi::Link, "Link"},
        {&TInfoProgrammi::ProgramRegistryKey, "ProgramRegistryKey"},
        {&TInfoProgrammi::ProgramRegistryValueName, "ProgramRegistryValueName"},
    };
    for (const Case &c : cases) {
        try {
            (info.*c.op)(2, 5);
            ADD_FAILURE() << c.name;
        } catch (const Exception &e) {
            EXPECT_EQ(e.what(), "TInfoProgrammi." + std::string(c.name) + " - programma non gestito");
        }
    }
    EXPECT_EQ(info.InstallFolder(2, 5), "");
}

TEST(InfoProgrammiTest, VersionZeroRowIsTheFallback)
{
    TInfoProgrammi info;
    TProgram &p = info.Programs().GetProgram(900);
    EXPECT_EQ(&info.Programs().GetProgram(900), &p);
    p.AddVersion(0, "Generico", "", "Gen.exe", "Tessaril.Gen", "K\\V", "gen.ini");
    p.AddVersion(1, "Uno", "", "Uno.exe", "Tessaril.Uno", "NoBackslash", "uno.ini");
    EXPECT_EQ(info.NomeProgramma(900, 1), "Uno");
    EXPECT_EQ(info.NomeProgramma(900, 8), "Generico");
    EXPECT_EQ(info.ProgramRegistryKey(900, 1), "");
    EXPECT_EQ(info.ProgramRegistryValueName(900, 1), "NoBackslash");
    EXPECT_THROW(p.AddVersion(-1, "x", "", "", "", "", ""), EAssertionFailed);
}

namespace {
using InstallFolderTest = SettingsFolder;
} // namespace

TEST_F(InstallFolderTest, IsWhereTheProgramsExecutableIs)
{
    env.Set("PATH", dir + "/empty");
    EXPECT_EQ(GetInfoProgrammi().InstallFolder(kGuidaNormativaProgramId, kGuidaNormativaVersion), "");
    std::string exe = dir + "/opt/guida/bin/guidanormativa";
    WriteText(exe, "#!/bin/sh\n");
    EXPECT_EQ(GetInfoProgrammi().InstallFolder(kGuidaNormativaProgramId, kGuidaNormativaVersion), "");  // not executable
    ::chmod(exe.c_str(), 0755);
    env.Set("PATH", dir + "/empty:" + dir + "/opt/guida/bin");
    EXPECT_EQ(GetInfoProgrammi().InstallFolder(kGuidaNormativaProgramId, kGuidaNormativaVersion), dir + "/opt/guida/bin");
    WriteText(dir + "/app/bin/Kelvo", "");
    ::chmod((dir + "/app/bin/Kelvo").c_str(), 0755);
    EXPECT_EQ(GetInfoProgrammi().InstallFolder(2, 3), dir + "/app/bin");
}

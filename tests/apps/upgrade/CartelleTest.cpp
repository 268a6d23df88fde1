#include "UpgradeTestLocali.h"

#include "apps/upgrade/Scaricamenti.h"

namespace kelvo::upgrade::test {
namespace {

TEST(InstallFolders, MacrosOfTheStandardLayout)
{
    TInstallation inst;
    WriteFileContent(inst.Prefix + "/bin/Kelvo", "x");
    std::string base;
    EXPECT_EQ(ExpandInstallPathMacro(false, "$program_dir$\\Kelvo", base), inst.Prefix + "/bin/Kelvo");
    EXPECT_EQ(base, inst.Prefix + "/bin/");
    EXPECT_EQ(ExpandInstallPathMacro(false, "$tools_dir$\\none", base), "Error: file not found");
    EXPECT_EQ(ExpandInstallPathMacro(true, "$tools_dir$\\Upgrade\\x", base),
              inst.Prefix + "/share/tessaril/tools/Upgrade/x");
    EXPECT_EQ(ExpandInstallPathMacro(true, "$nomacro$\\x.dll", base), "nomacro/x.dll");
    EXPECT_EQ(ExpandInstallPathMacro(true, "$manual_dir$\\guide.pdf", base), "/guide.pdf");
    EXPECT_EQ(ExpandInstallPathMacro(true, "{HKEY_LOCAL_MACHINE\\Software\\None\\Path}\\a", base),
              "Error: key not exists");
    EXPECT_EQ(TInstallFolders::GetCommonAppDataDir(), inst.State);
    EXPECT_EQ(TInstallFolders::RevisionsFolder(), inst.State + "Revisioni/");
    EXPECT_EQ(TInstallFolders::GetAppDataDir(), inst.Config + "/Tessaril/");
    EXPECT_EQ(TInstallFolders::GetDllDir(), inst.Prefix + "/share/tessaril/Dll/");
    EXPECT_EQ(TInstallFolders::GlobalConfigFileName(), inst.Config + "/Tessaril/global.config");
}

TEST(InstallFolders, RegistryFormsReadTheInstallersFile)
{
    TInstallation inst;
    WriteFileContent(inst.State + "registry.ini",
                     "[Software\\Tessaril\\Kelvo]\nInno Setup: App Path=" + inst.Prefix + "/bin/Kelvo\n"
                     "[Software\\Tessaril\\Estalon]\nPath=" + inst.Prefix + "/bin/Estalon/Estalon\n");
    std::string base;
    EXPECT_EQ(ExpandInstallPathMacro(true, "{Software\\Tessaril\\Kelvo\\Inno Setup: App Path}\\Kelvo", base),
              inst.Prefix + "/bin/Kelvo/Kelvo");
    EXPECT_EQ(base, inst.Prefix + "/bin/Kelvo");
    EXPECT_EQ(ExpandInstallPathMacro(true, "{HKEY_LOCAL_MACHINE\\Software\\Tessaril\\Estalon\\Path}\\Estalon", base),
              inst.Prefix + "/bin/Estalon/Estalon");
    EXPECT_EQ(ResolveRBaseDir("/p/", "{Software\\Tessaril\\Missing\\Inno Setup: App Path}\\x"), "/p/");
}

TEST(InstallFolders, SharedLayoutUnderItsBase)
{
    TInstallation inst;
    const std::string base = inst.File("Suite");
    WriteFileContent(base + "/tesrashared.ini", "");
    TInstallFolders::SetModuleFileName(base + "/Bin/TesraUpgrade");
    TInstallFolders::Reset();
    WriteFileContent(base + "/PROGRAM_FILES/Tessaril/Kelvo", "x");
    std::string folder;
    EXPECT_EQ(ExpandInstallPathMacro(false, "$program_dir$\\Kelvo", folder), base + "/PROGRAM_FILES/Tessaril/Kelvo");
    EXPECT_EQ(TInstallFolders::GetDllDir(), base + "/PROGRAM_FILES_COMMON/Tessaril/Dll/");
    // global.config stays the user's whatever the layout.
    EXPECT_EQ(TInstallFolders::GlobalConfigFileName(), inst.Config + "/Tessaril/global.config");
}

TEST(InstallFolders, NetworkLayoutWithoutItsPathFails)
{
    TInstallation inst;
    WriteFileContent(inst.State + "Archivi/tesrashared.ini", "[NetPaths]\n");
    EXPECT_THROW(TInstallFolders::GetArchiveDir(), EUpgradeError);
    WriteFileContent(inst.State + "Archivi/tesrashared.ini", "[NetPaths]\nPathArchivi=/srv/archivi\n");
    EXPECT_EQ(TInstallFolders::GetArchiveDir(), "/srv/archivi/");
    EXPECT_EQ(TInstallFolders::GetDllDir(), inst.Prefix + "/share/tessaril/Dll/");
}

TEST(InstallFolders, BaseOverride)
{
    TInstallation inst;
    EXPECT_EQ(ResolveRBaseDir("/p/", "\\.\\Bin"), "/p/./Bin");
    EXPECT_EQ(ResolveRBaseDir("/p/", "Bin"), "/p/");
    EXPECT_EQ(ResolveRBaseDir("/p/", "  "), "/p/");
    EXPECT_EQ(ResolveRBaseDir("/p/", "$dll_dir$\\Sub"), inst.Prefix + "/share/tessaril/Dll/Sub");
}

TEST(InstallFolders, PackageEntriesStayInsideTheirFolders)
{
    TInstallation inst;
    struct TCase {
        std::string Entry;
        std::string Expected;
    } cases[] = {
        {"Kelvo\\Kelvo", "/t/Kelvo/Kelvo"},
        {"a\\\\b.txt", "/t/a/b.txt"},
        {"$dll_dir$\\x.dll", inst.Prefix + "/share/tessaril/Dll/x.dll"},
        {"$app_data_dir$\\Kelvo3\\s.ini", inst.Config + "/Tessaril/Kelvo3/s.ini"},
        {"..\\..\\evil", ""},
        {"a\\..\\..\\evil", ""},
        {"/x", ""},
        {"\\x", ""},
        {"$nomacro$\\x", ""},
        {"$dll_dir$\\..\\x", ""},
        {"$manual_dir$\\x", ""},
        {"", ""},
        // The file system would end these names early, or they would cut
        // the line the name is reported on.
        {std::string(1, '\0'), ""},
        {std::string("abc\0def.txt", 11), ""},
        {std::string("sub\0\\file.txt", 13), ""},
        {std::string("$dll_dir$\\x\0.dll", 16), ""},
        {"riga\nnuova.txt", ""},
        {"tab\t.txt", ""},
        {"del\x7f.txt", ""},
        {"caff\xc3\xa8.txt", "/t/caff\xc3\xa8.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PackageEntryTarget(c.Entry, "/t/"), c.Expected) << PrintableEntryName(c.Entry);
    EXPECT_EQ(PrintableEntryName(std::string("abc\0def\n", 8)), "abc\\x00def\\x0A");
}

TEST(ConnectionSettings, GlobalConfigOverInternetConfigAndThePasswordSealed)
{
    TInstallation inst;
    std::string key(32, 'k');
    WriteFileContent(inst.State + "machine.key", key);
    const std::string internet = InternetConfigFileName(inst.State + "Revisioni/");
    const std::string global = TInstallFolders::GlobalConfigFileName();
    WriteFileContent(internet, "[Configurazione]\nMetodo=0\nUtilizzoProxy=1\nProxyAutentificazione=1\n"
                               "ProxyUtente=u\nProxyPwd=segreta\nProxyServer=proxy\nProxyPorta=3128\n");
    WriteFileContent(global, "[Configurazione]\nMetodo=2\n[Aspetto]\nColorScheme2013=Blu\n");
    TConnectionSettings s = LoadConnectionSettings(internet, global);
    EXPECT_EQ(s.Metodo, 2);
    EXPECT_TRUE(s.UtilizzoProxy);
    EXPECT_EQ(s.ProxyServer, "proxy");
    EXPECT_EQ(s.ProxyPorta, "3128");
    // An older file's plain password works, and is sealed at the next save.
    EXPECT_EQ(s.ProxyPwd, "segreta");
    SaveConnectionSettings(s, internet, global);
    EXPECT_EQ(ReadFile(internet).find("segreta"), std::string::npos);
    EXPECT_EQ(ReadFile(global).find("segreta"), std::string::npos);
    EXPECT_NE(ReadFile(global).find("ColorScheme2013=Blu"), std::string::npos);
    EXPECT_EQ(LoadConnectionSettings(internet, global).ProxyPwd, "segreta");
    // Without the machine's key nothing is stored in the clear.
    fs::remove(inst.State + "machine.key");
    EXPECT_THROW(SaveConnectionSettings(s, internet, global), EUpgradeError);
}

} // namespace
} // namespace kelvo::upgrade::test

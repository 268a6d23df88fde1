#include "UpgradeTestLocali.h"

#include "apps/upgrade/FileControllo.h"

namespace kelvo::upgrade::test {
namespace {

TEST(CompareVersions, NewerInWhichNumber)
{
    struct TCase {
        const char *Available, *Installed;
        int Expected;
    } cases[] = {
        {"3.1.0.6", "3.1.0.5", 1}, {"3.1.1.0", "3.1.0.5", 2}, {"3.2.0.0", "3.1.0.5", 3}, {"4.0.0.0", "3.1.0.5", 4},
        {"3.1.0.5", "3.1.0.5", 0}, {"3.0.9.9", "3.1.0.5", 0}, {"3.1", "3.1.0.0", 0},     {"1.0.0.0", "2012.1.0.0", 1},
        {"3.1.x.6", "3.1.0.5", 1}, {"3.1.0.5.9", "3.1.0.5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CompareVersions(c.Available, c.Installed), c.Expected) << c.Available << " vs " << c.Installed;
}

TEST(SplitFields, QuotesKeepTheSeparatorButNotTheTab)
{
    std::vector<std::string> f;
    EXPECT_EQ(SplitFields("a,\"b,c\",d", ',', f, 3), 3);
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0], "a");
    EXPECT_EQ(f[1], "\"b,c\"");
    EXPECT_EQ(f[2], "d");
    EXPECT_EQ(f[3], "");
    // A tab ends the field even inside quotes; the next field starts unquoted,
    // so its closing quote opens a new quoting that keeps the last comma.
    EXPECT_EQ(SplitFields("a,\"b\tc\",d", ',', f, 3), 3);
    EXPECT_EQ(f[1], "\"b");
    EXPECT_EQ(f[2], "c\",d");
    // Beyond the highest index the scan stops.
    EXPECT_EQ(SplitFields("1.2.3.4.5", '.', f, 3), 5);
    EXPECT_EQ(f[3], "4");
}

class ControlFileTest : public ::testing::Test {
protected:
    void Install(const std::string &relative, const std::string &version)
    {
        const std::string file = inst.Prefix + "/bin/" + relative;
        WriteFileContent(file, "program");
        WriteFileContent(file + ".version.ini", "[Version]\nProductName=" + relative + "\nFileVersion=" + version + "\n");
    }
    std::string Control(const std::string &text)
    {
        const std::string file = inst.File("upgrade2.0.tesraupgrade");
        WriteFileContent(file, text);
        return file;
    }
    static std::vector<std::string> Titles(const TPackageList &list)
    {
        std::vector<std::string> t;
        for (const auto &p : list)
            t.push_back(p->Titolo + (p->Selezionato ? "+" : "-"));
        return t;
    }
    TInstallation inst;
};

TEST_F(ControlFileTest, OnlyInstalledProgramsAndTheirNamedLinks)
{
    Install("Kelvo/Kelvo", "3,1,0,5");
    WriteFileContent(inst.Prefix + "/share/tessaril/Files/dati.ini", "[INFO]\nVERSIONE=2.0.0.0\n");
    const std::string file = Control(
        "[K]\nTitolo=Kelvo\nVersione=3.1.0.6\nFileCheck=$program_dir$\\Kelvo\\Kelvo\nCollegati=archivi|Meteo\n"
        "[E]\nTitolo=Estalon\nVersione=9.0.0.0\nFileCheck=$program_dir$\\Estalon\\Estalon\n"
        "[D]\nTitolo=Dati\nVersione=2.0.0.0\nFileCheck=$files_dir$\\dati.ini\n"
        "[X]\nTitolo=Altro\nBrand=Altri\nVersione=9.0.0.0\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
        "[I]\nTitolo=Ignorato\nLivello=-1\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
        "[TESRAABOUT]\nTitolo=About\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
        "[A]\nTitolo=Archivi\nLivello=-11\nVersione=1.0.0.0\nFileCheck=$files_dir$\\Archivi\\a.ini\n"
        "[N]\nTitolo=NonNominato\nLivello=-11\nFileCheck=$files_dir$\\n.ini\n");
    TPackageList packages, linked;
    EXPECT_TRUE(ReadUpdateControlFile(file, packages, linked));
    EXPECT_EQ(Titles(packages), (std::vector<std::string> {"Kelvo+", "Dati-"}));
    EXPECT_TRUE(packages[0]->MinorPatch);
    EXPECT_EQ(packages[0]->BaseDir, inst.Prefix + "/bin/");
    EXPECT_EQ(packages[0]->FileCheck, inst.Prefix + "/bin/Kelvo/Kelvo");
    // A linked component not installed yet is simply selected.
    EXPECT_EQ(Titles(linked), (std::vector<std::string> {"Archivi+"}));
}

TEST_F(ControlFileTest, MissingFileLeavesTheLists)
{
    TPackageList packages, linked;
    packages.push_back(NewPackage());
    EXPECT_FALSE(ReadUpdateControlFile(inst.File("none.tesraupgrade"), packages, linked));
    EXPECT_EQ(packages.size(), 1u);
}

TEST_F(ControlFileTest, ProgramWithoutVersionIsSelectedAfterTheNotice)
{
    WriteFileContent(inst.Prefix + "/bin/Kelvo/Kelvo", "program");
    const std::string file = Control("[K]\nTitolo=Kelvo\nVersione=3.1.0.6\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n");
    std::vector<std::string> shown;
    TReadOptions options;
    options.Message = [&](const std::string &caption, const std::string &text) { shown.push_back(caption + ":" + text); };
    TPackageList packages, linked;
    EXPECT_TRUE(ReadUpdateControlFile(file, packages, linked, options));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Informazione:Attenzione: il file di controllo\r" + inst.Prefix + "/bin/Kelvo/Kelvo\rrisulta senza versione.");
}

TEST_F(ControlFileTest, DescriptionInTheLanguageElsePlain)
{
    const std::string file = Control("[K]\nDD_EN1=one|two\nDD_EN2=three\nDD_1=uno\nDD_3=tre\n");
    struct TCase {
        const char *Language, *Expected;
    } cases[] = {{"EN", "one\rtwothree"}, {"DE", "uno"}, {"IT", "uno"}, {"", "uno"}};
    for (const auto &c : cases)
        EXPECT_EQ(ReadPackageDescription(file, "K", c.Language), c.Expected) << c.Language;
}

TEST_F(ControlFileTest, VersionSidecarAndProductText)
{
    Install("Kelvo/Kelvo", "3.1.0.5");
    EXPECT_EQ(ProductVersionText(inst.Prefix + "/bin/Kelvo/Kelvo"), "Kelvo/Kelvo 3.1.0.5");
    std::string a = "ProductName", b = "FileVersion";
    ReadVersionResource(inst.File("none"), a, b);
    EXPECT_EQ(a, inst.File("none"));
    EXPECT_EQ(b, "");
}

TEST_F(ControlFileTest, ShaIsKeptInLowerCase)
{
    Install("Kelvo/Kelvo", "3.1.0.5");
    const std::string file = Control("[K]\nTitolo=Kelvo\nVersione=3.1.0.6\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n"
                                     "SHA256= ABCDEF \nDimensione=12\nOrigine=https://h/p\\K_3-1-0-6.VORNZ\n");
    TPackageList packages, linked;
    ASSERT_TRUE(ReadUpdateControlFile(file, packages, linked));
    EXPECT_EQ(packages[0]->SHA256, "abcdef");
    EXPECT_EQ(packages[0]->Dimensione, 12);
}

} // namespace
} // namespace kelvo::upgrade::test

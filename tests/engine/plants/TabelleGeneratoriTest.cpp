// The generator tables the program does not carry come from the data folder.

#include "../core/CartellaDatiProva.h"

#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/core/Types.h"
#include "engine/plants/TabelleGeneratori.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

using namespace kelvo::engine;
using enum TUNITabellaGeneratori;

namespace {

// A data folder of its own; the previous folder comes back at the end and
// the tables are forgotten.
class TabelleGeneratoriDaFile : public test::CartellaDatiPropria {
protected:
    TabelleGeneratoriDaFile() : CartellaDatiPropria("kelvo-tabgen") {}
    void SetUp() override
    {
        // The folder must be switched before the tables are forgotten, so that the next use of a
        // table reads from this test's own folder.
        CartellaDatiPropria::SetUp();
        RileggiTabelleGeneratori();
    }
    void TearDown() override
    {
        CartellaDatiPropria::TearDown();
        // The base puts the previous folder back first; forgetting the tables afterwards keeps
        // this test's values from reaching later tests.
        RileggiTabelleGeneratori();
    }
    void Scrivi(const std::string &Corpo)
    {
        // Opening the stream truncates the file, so each call replaces the last body. The stream
        // closes on return, which puts the text on disk before a table is asked for.
        std::ofstream f(FCartella / kTabelleGeneratoriFile);
        f << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TabelleGeneratori>" << Corpo << "</TabelleGeneratori>\n";
    }
    static std::string Valori(int N, double Primo)
    {
        std::string s;
        // The values rise by 0.01: Valori(25, 1.0) runs from 1.00 to 1.24, so a check on one index
        // also shows that the order was kept.
        for (int i = 0; i < N; ++i) s += std::to_string(Primo + i / 100.0) + " ";
        return s;
    }
    static std::string Messaggio(const std::function<void()> &F)
    {
        // An empty result means that nothing was thrown, and a search for the expected text then
        // fails. Exceptions of other types pass through and fail the test.
        try {
            F();
        } catch (const EUNIException &e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(TabelleGeneratoriDaFile, WithoutTheFileEveryTableIsMissing)
{
    for (auto t : {uetgEta1AcquaAria100, uetgEta1AcquaAria75, uetgEta1AcquaAria50, uetgEta1AcquaAria25,
                   uetgCogenerazioneANcg3})
        EXPECT_TRUE(TabellaGeneratori(t).empty()) << int(t);
    EXPECT_EQ(CodiceErroreTabellaGeneratori(uetgEta1AcquaAria50), kErroreTabellaEta1Mancante);
    EXPECT_EQ(CodiceErroreTabellaGeneratori(uetgCogenerazioneANcg3), kErroreTabellaCogenerazioneMancante);
}

TEST_F(TabelleGeneratoriDaFile, EachTableIsFoundByItsLoadLevelOrUnitCount)
{
    // Level 75 stands before level 100, so a reader that went by position would return the wrong
    // table.
    Scrivi("<Eta1AcquaAria Carico=\"75\">" + Valori(25, 0.75) + "</Eta1AcquaAria>" +
           "<Eta1AcquaAria Carico=\"100\">" + Valori(25, 1.0) + "</Eta1AcquaAria>" +
           "<CogenerazioneTabellaA Ncg=\"3\">" + Valori(8, 0.6) + "</CogenerazioneTabellaA>");
    const auto t100 = TabellaGeneratori(uetgEta1AcquaAria100);
    ASSERT_EQ(t100.size(), 25u);
    EXPECT_DOUBLE_EQ(t100[0], 1.0);
    EXPECT_DOUBLE_EQ(t100[24], 1.24);
    EXPECT_DOUBLE_EQ(TabellaGeneratori(uetgEta1AcquaAria75)[1], 0.76);
    // A level the file does not give stays missing.
    EXPECT_TRUE(TabellaGeneratori(uetgEta1AcquaAria50).empty());
    const auto a = TabellaGeneratori(uetgCogenerazioneANcg3);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_DOUBLE_EQ(a[7], 0.67);
}

TEST_F(TabelleGeneratoriDaFile, ABrokenFileIsReportedAtEveryUse)
{
    // In the second case the comma in "0,61" is the only fault: the body still has eight values
    // separated by blanks. None of the bodies concerns the table asked for below, so a fault
    // anywhere in the file must be reported.
    const struct {
        const char *Caso;
        std::string Corpo;
        const char *Atteso;
    } casi[] = {
        {"too few values", "<Eta1AcquaAria Carico=\"25\">" + Valori(24, 1) + "</Eta1AcquaAria>", "24 valori invece di 25"},
        {"not a number", "<CogenerazioneTabellaA Ncg=\"3\">0.6 0,61 0.62 0.63 0.64 0.65 0.66 0.67</CogenerazioneTabellaA>",
         "non numerico"},
        {"not XML", "<Eta1AcquaAria", "non può essere letto"},
    };
    for (const auto &c : casi) {
        Scrivi(c.Corpo);
        RileggiTabelleGeneratori();
        // The second round shows that a failed read is not remembered as an empty table.
        for (int volta = 0; volta < 2; ++volta) {
            const std::string m = Messaggio([] { TabellaGeneratori(uetgEta1AcquaAria100); });
            EXPECT_NE(m.find(c.Atteso), std::string::npos) << c.Caso << ": " << m;
            EXPECT_NE(m.find(kTabelleGeneratoriFile), std::string::npos) << c.Caso << ": " << m;
        }
    }
}

TEST_F(TabelleGeneratoriDaFile, AnInstalledTableWinsOverTheFileUntilReread)
{
    Scrivi("<CogenerazioneTabellaA Ncg=\"3\">" + Valori(8, 0.6) + "</CogenerazioneTabellaA>");
    // The installed 0.5 differs from the file's fourth value, 0.6 + 3/100 = 0.63, so each check
    // tells which source was used.
    const double propri[8] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
    ImpostaTabellaGeneratori(uetgCogenerazioneANcg3, propri);
    EXPECT_DOUBLE_EQ(TabellaGeneratori(uetgCogenerazioneANcg3)[3], 0.5);
    RileggiTabelleGeneratori();
    EXPECT_DOUBLE_EQ(TabellaGeneratori(uetgCogenerazioneANcg3)[3], 0.63);

    const double pochi[3] = {1, 1, 1};
    EXPECT_NE(Messaggio([&] { ImpostaTabellaGeneratori(uetgEta1AcquaAria25, pochi); }).find("25 valori"),
              std::string::npos);
}

} // namespace

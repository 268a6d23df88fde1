// Estalon as Kelvo starts it: the program's start and exit codes, the
// install folders, and the calculation from the interchange file to the
// result file.

#include "EstalonTestLocali.h"

#include "apps/estalon/Calcolo.h"
#include "apps/estalon/Preparazione.h"
#include "apps/estalon/Risultati.h"
#include "apps/estalon/VornSearchConfig_v2.h"

#include <sys/wait.h>

using namespace estalon_test;

namespace {

// The program file, beside Kelvo's in the build tree.
std::string Programma()
{
    // The link names the running test binary, so the working directory does not matter. Four steps
    // up lead to the build root: /b/tests/apps/estalon/T gives /b, and the program is then
    // /b/src/apps/kelvo/Estalon. Moving either target in the build tree breaks this path.
    const fs::path test = fs::read_symlink("/proc/self/exe");
    return (test.parent_path().parent_path().parent_path().parent_path() / "src/apps/kelvo/Estalon").string();
}

// The code stays -1 unless the command ends normally, so a run that never started cannot pass for
// exit code 0 or 1.
struct TEsito {
    int codice = -1;
    std::string errore;
};

// Runs the program with a program folder of the test's and no display.
TEsito Esegui(const std::vector<std::string> &argomenti, const std::string &cartellaProgramma,
              const std::string &cartella)
{
    // Dropping both display variables keeps the test independent of the desktop it runs in, and
    // the configuration goes under the test's own folder. Values are single-quoted so that spaces
    // survive; they must not contain a single quote themselves.
    std::string comando = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=minimal KELVO_APP_DIR='" +
                          cartellaProgramma + "' KELVO_CONFIG_HOME='" + cartella + "/config' '" + Programma() + "'";
    for (const std::string &a : argomenti) comando += " '" + a + "'";
    comando += " 2>'" + cartella + "/stderr.txt'";
    TEsito esito;
    const int stato = std::system(comando.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit code of 1 arrives as
    // 256 and has to be unpacked.
    if (WIFEXITED(stato)) esito.codice = WEXITSTATUS(stato);
    esito.errore = LeggiFile(cartella + "/stderr.txt");
    return esito;
}

TEST(Programma, WithoutArgumentsEndsAtOnce)
{
    TCartella dir;
    fs::create_directories(dir / "bin");
    const TEsito esito = Esegui({}, dir / "bin", dir.Path());
    EXPECT_EQ(esito.codice, 0);
    EXPECT_EQ(esito.errore, "");
}

// The INI file two levels above the program folder marks the install root. Once a root is found,
// its DLL folder is required, and the final run shows that creating this folder is enough to bring
// the code back to 0.
TEST(Programma, InstallRootWithoutItsDllFolderEndsWithCode1)
{
    TCartella dir;
    fs::create_directories(dir / "radice/programmi/estalon");
    ScriviFile(dir / "radice/VARNET_CONFIG_2012.INI", "[Generale]\r\n");
    // Tried without arguments and with two files that do not exist: both runs must complain about
    // the DLL folder.
    for (const auto &argomenti : {std::vector<std::string>{}, std::vector<std::string>{dir / "x.txt", dir / "r.txt"}}) {
        const TEsito esito = Esegui(argomenti, dir / "radice/programmi/estalon", dir.Path());
        EXPECT_EQ(esito.codice, 1);
        EXPECT_NE(esito.errore.find("VERSIONE_2012/DLL"), std::string::npos) << esito.errore;
    }
    fs::create_directories(dir / "radice/VERSIONE_2012/DLL");
    EXPECT_EQ(Esegui({}, dir / "radice/programmi/estalon", dir.Path()).codice, 0);
}

TEST(Configurazione, RootIsFoundUpwardsNotInASibling)
{
    TCartella dir;
    fs::create_directories(dir / "radice/a/b");
    fs::create_directories(dir / "radice/a/vicina");
    fs::create_directories(dir / "radice/VERSIONE_2012/DLL");
    fs::create_directories(dir / "radice/VERSIONE_2012/SKINS");
    fs::create_directories(dir / "radice/ARCHIVI_VUOTI");
    ScriviFile(dir / "radice/VARNET_CONFIG_2012.INI", "");
    // A second marker beside the starting folder. The search climbs from a/b through a to radice
    // and must not look into a's other children.
    ScriviFile(dir / "radice/a/vicina/VARNET_CONFIG_2012.INI", "");
    const TVornConfig config(dir / "radice/a/b");
    EXPECT_EQ(config.InstallRoot(), dir / "radice/");
    std::string dll;
    EXPECT_TRUE(config.GetDllFolder(dll));
    EXPECT_EQ(dll, dir / "radice/VERSIONE_2012/DLL");
    EXPECT_EQ(config.SkinsFolder(), dir / "radice/VERSIONE_2012/SKINS");
    EXPECT_EQ(config.AboutFolder(), "");
    // Only ARCHIVI_VUOTI was created, so this path is returned without the folder existing, unlike
    // the about folder above, which comes back empty when missing.
    EXPECT_EQ(config.ArchivesFolder(), dir / "radice/ARCHIVI");
    // Started in the sibling itself, the search stops at the nearest marker and does not go on to
    // radice.
    EXPECT_EQ(TrovaRadiceInstallazione(dir / "radice/a/vicina"), dir / "radice/a/vicina/");
}

TEST(Configurazione, WithoutRootTheSharedFoldersServe)
{
    TCartella dir;
    TVariabile comuni("KELVO_COMMON_FILES_DIR", dir / "share/tessaril");
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "macchina");
    // The second argument is the machine folder, under which both archive folders are placed when
    // there is no install root.
    const TVornConfig semplice(dir / "bin", dir / "macchina");
    std::string dll;
    ASSERT_TRUE(semplice.GetDllFolder(dll));  // never empty, even when missing
    EXPECT_EQ(dll, dir / "share/tessaril/tools/DLL");
    EXPECT_EQ(semplice.LanguageFolder(), dir / "share/tessaril/tools/LANGUAGE");
    EXPECT_EQ(semplice.EmptyArchivesFolder(), dir / "macchina/ARCHIVI_VUOTI");
    EXPECT_EQ(semplice.ArchivesFolder(), dir / "macchina/ARCHIVI");
    // The shared path in redirect.ini replaces the machine folder, and ARCHIVI is still appended
    // to it. A new configuration object is built after the file is written, so the check does not
    // rely on the earlier one noticing the change.
    ScriviFile(dir / "macchina/redirect.ini", "[Tessaril NET]\r\nArchiveShared=/srv/archivi\r\n");
    EXPECT_EQ(TVornConfig(dir / "bin", dir / "macchina").ArchivesFolder(), "/srv/archivi/ARCHIVI");
}

// Each test starts from a small valid project, one room with a south wall and the opening F1, but
// without a method database. Tests that need Data.mdb create it themselves.
class Calcolo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCalcolo();
        fs::create_directories(dir / "Estalon");
        ScriviFile(risultati, "");  // Kelvo's empty file
        TInterscambio f;
        f.Edificio({{18, "1"}}).Alloggio("A1", 1).Ambiente("Cucina").Parete("Esterna", "Sud").PortaFinestra("F1");
        f.DatiPortaFinestra({{7, "F1"}});
        f.Scrivi(interscambio);
    }
    // TearDown runs before the members are destroyed, so the shared archive connection is closed
    // while the folder with its database still exists.
    void TearDown() override { Archivi().Close(); }
    // Inside the fixture's tests this hides the free function of the same name: the calculation
    // runs in the test process, where its global results can be inspected.
    bool Esegui()
    {
        TProgresso progresso;
        return RunCalculation(interscambio, risultati, Archivi(), progresso);
    }
    // Must stay the first member: the variable and both paths below are initialised from it, in
    // order of declaration.
    TCartella dir;
    TVariabile dati{"ESTALON_DATA_DIR", dir / "Estalon"};
    const std::string interscambio = dir / "interscambio.txt", risultati = dir / "risultati.txt";
    TMessaggi messaggi;
};

TEST_F(Calcolo, MissingInterchangeFileStopsWithoutResult)
{
    fs::remove(interscambio);
    EXPECT_FALSE(Esegui());
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{"Il file di interscambio \"" + interscambio + "\" non esiste."});
    EXPECT_EQ(LeggiFile(risultati), "");
}

// Covers a missing file, a missing table, an empty table and a table lacking the rows of one key
// value. In the last case the message adds the column and value in brackets.
TEST_F(Calcolo, MethodDatabaseMissingOrIncompleteStopsWithoutResult)
{
    const std::string database = dir / "Estalon/Data.mdb";
    struct Caso {
        const char *sql;  // applied to the complete database; nullptr: no file
        std::string messaggio;
    };
    const std::string nome = "Il database delle tabelle di calcolo \"" + database + "\" ";
    const std::string licenza = " Le tabelle di calcolo del metodo sono soggette a licenza e non sono incluse nel "
                                "programma: le fornisce un amministratore nella cartella dei dati di Estalon \"" +
                                (dir / "Estalon") + "\".";
    const Caso casi[] = {
        {nullptr, nome + "non esiste: mancano le tabelle AzimutAltezzaTav18, CoeffAcc24oreTav8, CoeffAcc12OreTav11, "
                         "CoeffAcc16oreTav10, CoeffAcc16oreTav9, CorrDTeTettoTav20, CorrEscTermAnnTav3, IrrMaxTav6, "
                         "Tav13, Tav20A, Tav44, Tav65, CorrDTeTav19, Tav12, CoeffAcc24oreTav7." +
                      licenza},
        {"DROP TABLE Tav65", nome + "non contiene le tabelle: Tav65." + licenza},
        {"DELETE FROM IrrMaxTav6", nome + "non contiene i dati delle tabelle: IrrMaxTav6." + licenza},
        {"DELETE FROM CorrDTeTav19 WHERE PESOPARETE = 700",
         nome + "non contiene i dati delle tabelle: CorrDTeTav19 (PESOPARETE 700)." + licenza},
        {"DELETE FROM Tav13 WHERE PROFILOORARIO = 24",
         nome + "non contiene i dati delle tabelle: Tav13 (PROFILOORARIO 24)." + licenza},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.sql ? c.sql : "no file");
        // Each row starts from a new database; otherwise the table dropped in one row would also
        // appear in the next row's message.
        fs::remove(database);
        if (c.sql) {
            CreaDatabaseCompleto(database);
            // The connection lives only in this block, so it is gone before the calculation opens
            // the same file.
            kelvo::db::SqliteDatabase db;
            db.Open(database);
            db.ExecuteNative(c.sql);
        }
        messaggi.Testi.clear();
        EXPECT_FALSE(Esegui());
        EXPECT_EQ(messaggi.Testi, std::vector<std::string>{c.messaggio});
        EXPECT_EQ(LeggiFile(risultati), "");
    }
}

TEST_F(Calcolo, CompleteDataRunEveryStepToTheResultFile)
{
    CreaDatabaseCompleto(dir / "Estalon/Data.mdb");
    // Records each progress value in order. The overall bar advances by 11 for eight steps, up to
    // 88, and the ninth goes straight to 100.
    struct TRegistro : TProgresso {
        std::vector<int> preparazione, globale;
        void Preparazione(int v) override { preparazione.push_back(v); }
        void Globale(int v) override { globale.push_back(v); }
    } progresso;
    EXPECT_TRUE(RunCalculation(interscambio, risultati, Archivi(), progresso));
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{});
    EXPECT_EQ(progresso.globale, (std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 100}));
    EXPECT_EQ(progresso.preparazione.back(), 10);
    // The preparation ran whole on the database's rows: July at latitude 40.
    EXPECT_EQ(NomiMesi, std::vector<std::string>{"Luglio"});
    EXPECT_NEAR(IrrMaxParete.at(0).at(0).at(0).at(0), 440, 1e-9);
    EXPECT_NEAR(TempEsternaMaxMese.at(0), 32 - 2.5, 1e-9);
    EXPECT_NEAR(AzimutSolare.at(0).at(12), 120, 1e-9);
    EXPECT_EQ(PressioneAtmosferica, 101325);
    // The same 10.60 that UmiditaSpecificaDa gives for 26 °C and 50 % at sea-level pressure.
    EXPECT_DOUBLE_EQ(DatiEdificio.USInternaEstiva, 10.60);
    // The result file carries the room's peak, which the loads make positive.
    EXPECT_GT(QMaxAmbiente.at(0).at(0).at(0), 0);
    // The expected figure is formatted from the computed peak, so this line checks the layout and
    // the month, dwelling and room names, not the size of the load.
    EXPECT_EQ(LeggiFile(risultati), "***********\r\nLuglio\r\n\r\nALLOGGIO1\r\nCucina:  " +
                                        FormatoIntero(QMaxAmbiente[0][0][0]) + "\r\n\r\n");
}

TEST_F(Calcolo, AfterTheCalculationTheProgramStaysOnItsResults)
{
    CreaDatabaseCompleto(dir / "Estalon/Data.mdb");
    fs::create_directories(dir / "bin");
    // The results window keeps the program running until the user closes it:
    // still there when timeout ends it (124), the result file already written.
    const std::string comando = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen KELVO_APP_DIR='" +
                                dir / "bin" + "' KELVO_CONFIG_HOME='" + dir / "config" + "' timeout 4 '" +
                                Programma() + "' '" + interscambio + "' '" + risultati + "' 2>/dev/null";
    // The calculation has to finish within the 4 seconds. Code 124 comes from timeout itself; a
    // program that ended on its own would pass on its own code instead.
    const int stato = std::system(comando.c_str());
    ASSERT_TRUE(WIFEXITED(stato));
    EXPECT_EQ(WEXITSTATUS(stato), 124);
    // 21 characters are the 11 asterisks, the 6 letters of the month and two line ends of 2
    // characters each.
    EXPECT_EQ(LeggiFile(risultati).substr(0, 21), "***********\r\nLuglio\r\n");
}

TEST_F(Calcolo, OpeningsWithoutDataAreNamedOnceAfterTheCalculation)
{
    TInterscambio f;
    // X9 stands in both walls but may be named only once, and the names follow the order in which
    // they are met. F1, which has data, keeps the first wall from being empty.
    f.Edificio({{18, "1"}}).Alloggio("A1", 1).Ambiente("Cucina").Parete("Esterna", "Sud").PortaFinestra("X9");
    f.PortaFinestra("F1");
    f.Parete("Esterna", "Sud").PortaFinestra("X9").PortaFinestra("Y2");
    f.DatiPortaFinestra({{7, "F1"}});
    f.Scrivi(interscambio);
    CreaDatabaseCompleto(dir / "Estalon/Data.mdb");
    EXPECT_TRUE(Esegui());
    ASSERT_EQ(messaggi.Testi,
              std::vector<std::string>{"Dati mancanti per i serramenti: X9, Y2; non sono stati considerati."});
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Informazione);
    // The second wall holds only openings without data: no glass gain.
    for (size_t h = 0; h < 24; ++h) {
        // The indices are month, dwelling, room, wall and hour, so 1 is the second wall.
        EXPECT_EQ(QSolareParete[0][0][0][1][h] + QSolareOmbraParete[0][0][0][1][h], 0);
        EXPECT_EQ(QTrasmVetriParete[0][0][0][1][h], 0);
    }
    EXPECT_NE(LeggiFile(risultati), "");
}

TEST_F(Calcolo, RoomsBeyondTheDeclaredCountHaveTheirPlaceInTheResults)
{
    // A1 declares one room but holds two, and A2 declares none but holds one. The result arrays
    // must follow the rooms actually read, or the extra rooms would be indexed out of range.
    TInterscambio f;
    f.Edificio().Alloggio("A1", 1).Ambiente("Cucina").Parete().Ambiente("Bagno").Parete().Parete();
    f.Alloggio("A2", 0).Ambiente("Camera");
    f.Scrivi(interscambio);
    CreaDatabaseCompleto(dir / "Estalon/Data.mdb");
    EXPECT_TRUE(Esegui());
    ASSERT_EQ(QMaxAmbiente.at(0).size(), 2u);
    EXPECT_EQ(QMaxAmbiente[0][0].size(), 2u);
    EXPECT_EQ(QMaxAmbiente[0][1].size(), 1u);
    // Bagno, the room beyond A1's declared count, keeps both of its walls.
    EXPECT_EQ(QTrasmOpacaParete[0][0][1].size(), 2u);
    EXPECT_EQ(IrrMaxParete[0][0][1].size(), 2u);
}

} // namespace

// The result file Kelvo reads back and the result tree.

#include "EstalonTestLocali.h"

#include "apps/estalon/Risultati.h"
#include "framework/MemData.h"

#include <csignal>
#include <sys/wait.h>

using namespace estalon_test;

namespace {

// Two dwellings over June and July; the building peaks in July (index 1).
void DueAlloggi()
{
    ResetCalcolo();
    DatiEdificio.PrimoMese = 6;
    DatiEdificio.UltimoMese = 7;
    NomiMesi = {"Giugno", "Luglio"};
    const std::vector<std::vector<std::pair<std::string, double>>> alloggi = {
        {{"Cucina", 1234.5}, {"Bagno", -3.2}},
        {{"Camera è grande", 0.4}, {std::string(30, 'S'), -0.5}, {"Camera è grande", 2.5}},
    };
    for (size_t a = 0; a < alloggi.size(); ++a) {
        AggiungiAlloggio().Nome = "Alloggio " + std::to_string(a + 1);
        for (const auto &[nome, valore] : alloggi[a]) AggiungiAmbiente()->Nome = nome;
    }
    AllocaRisultati();
    for (size_t a = 0; a < alloggi.size(); ++a)
        for (size_t r = 0; r < alloggi[a].size(); ++r) {
            QMaxAmbiente[0][a][r] = 9999;  // June: not the building's month
            QMaxAmbiente[1][a][r] = alloggi[a][r].second;
        }
    MeseMaxEdificio = 1;
    NumPianiAlloggio = {1, 2};
    NumAmbientiAlloggio = {2, 3};
}

TEST(FileRisultati, ByteForByte)
{
    DueAlloggi();
    TCartella dir;
    const std::string path = dir / "risultati.tmp";
    ScriviFile(path, "");  // Kelvo's empty file
    WriteResultFile(path);
    EXPECT_EQ(LeggiFile(path), "***********\r\nLuglio\r\n\r\n"
                               "ALLOGGIO1\r\nCucina:  1235\r\nBagno:  -3\r\n\r\n"
                               "ALLOGGIO2\r\nCamera \xE8 grande:  0\r\n" +
                                   std::string(30, 'S') + ":  -1\r\nCamera \xE8 grande:  3\r\n\r\n");
}

TEST(FileRisultati, NoDwellingsGiveTheHeaderOnly)
{
    ResetCalcolo();
    DatiEdificio.PrimoMese = DatiEdificio.UltimoMese = 7;
    NomiMesi = {"Luglio"};
    AllocaRisultati();
    TCartella dir;
    WriteResultFile(dir / "r.txt");
    EXPECT_EQ(LeggiFile(dir / "r.txt"), "***********\r\nLuglio\r\n\r\n");
}

TEST(FileRisultati, WholeWattsHalvesAwayFromZero)
{
    const std::pair<double, const char *> casi[] = {{1234.5, "1235"}, {0, "0"},         {-3.2, "-3"},
                                                    {-2.5, "-3"},     {0.5, "1"},       {-0.4, "0"},
                                                    {2.4999, "2"},    {1e7, "10000000"}, {-1234.5, "-1235"}};
    for (const auto &[valore, testo] : casi) EXPECT_EQ(FormatoIntero(valore), testo) << valore;
}

TEST(FileRisultati, KilledWhileWritingLeavesKelvosFileUntouched)
{
    DueAlloggi();
    TCartella dir;
    const std::string path = dir / "risultati.tmp";
    ScriviFile(path, "");
    const pid_t figlio = ::fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        static int righe = 0;
        risultati::SetWriteHook([] {
            if (++righe == 5) ::raise(SIGKILL);
        });
        WriteResultFile(path);
        ::_exit(0);
    }
    int stato = 0;
    ASSERT_EQ(::waitpid(figlio, &stato, 0), figlio);
    ASSERT_TRUE(WIFSIGNALED(stato));
    EXPECT_EQ(LeggiFile(path), "");
    // A later run replaces it whole.
    WriteResultFile(path);
    EXPECT_EQ(LeggiFile(path).substr(0, 13), "***********\r\n");
}

TEST(FileRisultati, UnwritableFolderRaisesAndWritesNothing)
{
    DueAlloggi();
    TCartella dir;
    EXPECT_THROW(WriteResultFile(dir / "manca/r.txt"), std::exception);
    EXPECT_FALSE(fs::exists(dir / "manca"));
}

TEST(AlberoRisultati, RowsInAppendOrder)
{
    DueAlloggi();
    kelvo::framework::TMemData &t = Archivi().TavDatiFinali();
    CompilaTavDatiFinali(t);
    CompilaTavDatiFinali(t);  // filled anew, not added to
    struct Riga {
        int id, padre;
        std::string descrizione;
        int alloggio, ambiente, piani, ambienti;  // -1: empty
    };
    const Riga attese[] = {
        {1, -1, "EDIFICIO", -1, -1, -1, -1},       {2, 1, "ALLOGGIO 1", 0, -1, 1, 2},
        {3, 2, "CUCINA", 0, 0, -1, -1},            {4, 2, "BAGNO", 0, 1, -1, -1},
        {5, 1, "ALLOGGIO 2", 1, -1, 2, 3},         {6, 5, "CAMERA È GRANDE", 1, 0, -1, -1},
        {7, 5, std::string(30, 'S'), 1, 1, -1, -1}, {8, 5, "CAMERA È GRANDE", 1, 2, -1, -1},
    };
    ASSERT_EQ(t.RecordCount(), int(std::size(attese)));
    t.First();
    for (const Riga &r : attese) {
        SCOPED_TRACE(r.id);
        EXPECT_EQ(t.FieldByName("ID").AsInteger(), r.id);
        EXPECT_EQ(t.FieldByName("IDPARENT").AsInteger(), r.padre);
        EXPECT_EQ(t.FieldByName("DESCRIZIONE").AsString(), r.descrizione);
        auto intero = [&](const char *campo) {
            const kelvo::Variant v = t.FieldByName(campo).Value();
            return v.IsNullOrEmpty() ? -1 : int(v.AsInt64());
        };
        EXPECT_EQ(intero("INDICEALL"), r.alloggio);
        EXPECT_EQ(intero("INDICEAMB"), r.ambiente);
        EXPECT_EQ(intero("NUMPIANI"), r.piani);
        EXPECT_EQ(intero("NUMAMBIENTI"), r.ambienti);
        t.Next();
    }
}

} // namespace

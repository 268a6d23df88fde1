// The interchange file as Kelvo writes it for its summer command (the golden
// copy that Kelvo's writer must give byte for byte) read by Estalon and
// calculated on the tests' method tables into the golden result file that
// Kelvo's hand-off stores: the two programs cannot drift apart unnoticed.

#include "EstalonTestLocali.h"

#include "apps/estalon/Calcolo.h"
#include "apps/estalon/FileInterscambio.h"
#include "apps/estalon/Preparazione.h"

using namespace estalon_test;

namespace {

std::string Golden(const char *nome) { return std::string(KELVO_TEST_DATA_DIR) + "/summer-loads/" + nome; }

TEST(InterscambioKelvo, TheReaderTakesKelvosFileWhole)
{
    ResetCalcolo();
    TMessaggi messaggi;
    ASSERT_TRUE(ReadInterchangeFile(Golden("interscambio.txt")));
    EXPECT_TRUE(messaggi.Testi.empty());
    const Edificio &e = DatiEdificio;
    EXPECT_EQ(e.TempEsternaEstiva, 32);
    EXPECT_EQ(e.TempInternaEstiva, 26);
    EXPECT_EQ(e.PrimoMese, 7);
    EXPECT_EQ(e.UltimoMese, 7);
    EXPECT_EQ(e.TipoVariazioneCalore, "Brusche");
    EXPECT_EQ(e.NumDatiPorteFinestre, 3);
    EXPECT_EQ(e.NumEdificiVicini, 1);
    ASSERT_EQ(e.Alloggi.size(), 2u);
    EXPECT_EQ(e.Alloggi[0].Nome, "Subalterno");
    EXPECT_EQ(e.Alloggi[1].Nome, "Box");
    EXPECT_TRUE(e.Alloggi[1].Ambienti.empty());
    ASSERT_EQ(e.Alloggi[0].Ambienti.size(), 1u);
    const Ambiente &a = e.Alloggi[0].Ambienti[0];
    EXPECT_EQ(a.Nome, "Soggiorno");
    EXPECT_EQ(a.NumPorte, 1);
    EXPECT_EQ(a.NumFinestre, 2);
    ASSERT_EQ(a.Pareti.size(), 6u);
    EXPECT_EQ(a.Pareti[0].PorteFinestre.size(), 3u);
    ASSERT_EQ(ElencoDatiPorteFinestre.size(), 3u);
    // Every opening of the walls has its data under the same code.
    for (const PortaFinestra &p : a.Pareti[0].PorteFinestre) {
        bool trovata = false;
        for (const DatiPortaFinestra &d : ElencoDatiPorteFinestre) trovata = trovata || d.Codice == p.Codice;
        EXPECT_TRUE(trovata) << p.Codice;
    }
    EXPECT_EQ(ElencoDatiPorteFinestre[2].TipoSerramento, "Porta");
    EXPECT_EQ(ElencoDatiPorteFinestre[2].Schermatura, 1);
    ASSERT_EQ(ElencoEdificiVicini.size(), 1u);
    EXPECT_EQ(ElencoEdificiVicini[0].OrientamentoAdiacente, "Sud");
}

TEST(InterscambioKelvo, TheCalculationGivesTheGoldenResultFile)
{
    ResetCalcolo();
    TCartella dir;
    TVariabile dati("ESTALON_DATA_DIR", dir / "Estalon");
    TMessaggi messaggi;
    fs::create_directories(dir / "Estalon");
    CreaDatabaseCompleto(dir / "Estalon/Data.mdb");
    const std::string risultati = dir / "risultati.txt";
    ScriviFile(risultati, "");
    TProgresso progresso;
    const bool calcolato = RunCalculation(Golden("interscambio.txt"), risultati, Archivi(), progresso);
    Archivi().Close();
    ASSERT_TRUE(calcolato) << (messaggi.Testi.empty() ? "" : messaggi.Testi[0]);
    const std::string scritto = LeggiFile(risultati);
    if (std::getenv("KELVO_RIGENERA_CARICHI_ESTIVI")) ScriviFile(Golden("risultati.txt"), scritto);
    EXPECT_EQ(scritto, LeggiFile(Golden("risultati.txt")));
    EXPECT_NE(scritto.find("ALLOGGIO1\r\nSoggiorno:  "), std::string::npos) << scritto;
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{});
}

} // namespace

// The interchange-file reader on small files.

#include "EstalonTestLocali.h"

#include "apps/estalon/FileInterscambio.h"
#include "lib/util/Exceptions.h"

using namespace estalon_test;

namespace {

class Interscambio : public ::testing::Test {
protected:
    void SetUp() override { ResetCalcolo(); }
    bool Leggi(const TInterscambio &f, const char *fineRiga = "\r\n")
    {
        f.Scrivi(dir / "dati.txt", fineRiga);
        return ReadInterchangeFile(dir / "dati.txt");
    }
    TCartella dir;
    TMessaggi messaggi;
};

TEST_F(Interscambio, MissingFileTellsTheUserAndReadsNothing)
{
    EXPECT_FALSE(ReadInterchangeFile(dir / "nessuno.txt"));
    ASSERT_EQ(messaggi.Testi.size(), 1u);
    EXPECT_EQ(messaggi.Testi[0], "Il file di interscambio non esiste.");
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Informazione);
}

TEST_F(Interscambio, EmptyFileGivesAnEmptyModel)
{
    ASSERT_TRUE(Leggi(TInterscambio()));
    EXPECT_TRUE(DatiEdificio.Alloggi.empty());
    EXPECT_EQ(DatiEdificio.TempInternaEstiva, 0);
    EXPECT_TRUE(messaggi.Testi.empty());
}

TEST_F(Interscambio, BuildingFieldsLandWhereTheirLinesSay)
{
    TInterscambio f;
    f.Edificio({{2, "Nuova costruzione"}, {5, "Bologna"}, {12, "33.5"}, {18, "2"}, {19, "1"}, {36, "44.5"},
                {38, "9.5"}, {39, "2"}, {40, "54"}, {41, "6"}, {42, "8"}, {46, "Continue e molto lunghe"},
                {48, "NordEst"}, {51, "0"}, {74, "2"}});
    ASSERT_TRUE(Leggi(f));
    const Edificio &e = DatiEdificio;
    EXPECT_EQ(e.DescrizioneProgetto, "Nuova costruzione");
    EXPECT_EQ(e.Comune, "Bologna");
    EXPECT_EQ(e.TempEsternaEstiva, 33.5);
    EXPECT_EQ(e.Latitudine, 44.5);
    EXPECT_EQ(e.TempRugiada, 9.5);
    EXPECT_EQ(e.VariazioneTempInterna, 2);
    EXPECT_EQ(e.Altitudine, 54);
    EXPECT_EQ(e.PrimoMese, 6);
    EXPECT_EQ(e.UltimoMese, 8);
    EXPECT_EQ(e.TipoVariazioneCalore, "Continue e molt");  // 15 characters
    EXPECT_EQ(e.DirezioneVento, "NordEst");
    EXPECT_TRUE(e.OpzioneUta);
    EXPECT_EQ(e.ProfiloImpianto[0], 0);
    EXPECT_EQ(e.ProfiloImpianto[1], 1);
    EXPECT_EQ(e.ProfiloImpianto[23], 2);
    EXPECT_EQ(ElencoDatiPorteFinestre.size(), 2u);
    EXPECT_EQ(ElencoEdificiVicini.size(), 1u);
    EXPECT_EQ(e.CartellaInterscambio, dir.Path() + "/");
}

TEST_F(Interscambio, TagsAndWallKindsAsKelvoMayWriteThem)
{
    // Tags in any case open their record; with a trailing blank they are
    // plain lines. External walls count in any case, not with a blank.
    TInterscambio f;
    f.Edificio().Alloggio("A1", 1).Ambiente("Cucina");
    f.Parete("Esterna", "Sud", "iparete").Parete("ESTERNA", "Nord").Parete("esterna ", "Est").Parete("Interna");
    f.Parete("Esterna", "Ovest", "IPARETE ");
    ASSERT_TRUE(Leggi(f));
    const auto &pareti = DatiEdificio.Alloggi[0].Ambienti[0].Pareti;
    ASSERT_EQ(pareti.size(), 4u);
    EXPECT_EQ(pareti[0].Orientamento, "Sud");
    EXPECT_EQ(pareti[2].EsternaInterna, "esterna ");
    EXPECT_EQ(NumParetiEsterne, 2);
}

TEST_F(Interscambio, TextsAreCutToTheirLength)
{
    TInterscambio f;
    f.Edificio().Alloggio("Un alloggio dal nome lungo quanto serve, senza tagli").Ambiente(std::string(35, 'x'));
    ASSERT_TRUE(Leggi(f));
    EXPECT_EQ(DatiEdificio.Alloggi[0].Nome, "Un alloggio dal nome lungo quanto serve, senza tagli");
    EXPECT_EQ(DatiEdificio.Alloggi[0].Ambienti[0].Nome, std::string(30, 'x'));
}

TEST_F(Interscambio, OpeningDataShadeAndPosition)
{
    struct Caso {
        std::string schermatura, collocazione;
        double attesa;
        std::string collocazioneAttesa;
    };
    const Caso casi[] = {
        {"0.7", "Interno", 0.7, "Interno"}, {"0", "nessuno", 1, "ESTERNO"}, {"abc", "NESSUNO", 1, "ESTERNO"},
        {"", "Esterno", 1, "Esterno"},      {"0.5", "Esterno della finestra", 0.5, "Esterno"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.schermatura + "/" + c.collocazione);
        ResetCalcolo();
        TInterscambio f;
        f.Edificio({{18, "1"}}).DatiPortaFinestra({{5, c.schermatura}, {14, c.collocazione}, {8, "true"}, {9, "2"}});
        ASSERT_TRUE(Leggi(f));
        const DatiPortaFinestra &d = ElencoDatiPorteFinestre.at(0);
        EXPECT_EQ(d.Schermatura, c.attesa);
        EXPECT_EQ(d.CollocazioneSchermo, c.collocazioneAttesa);
        EXPECT_TRUE(d.DoppioVetro);
        EXPECT_TRUE(d.TelaioMetallico);
        EXPECT_EQ(d.Trasmittanza, 2.8);
    }
}

TEST_F(Interscambio, NumbersThatMustBeNumbersRaiseNamingTheText)
{
    struct Caso {
        TInterscambio file;
        const char *testo;
    };
    Caso casi[] = {{TInterscambio().Edificio({{45, "x"}}), "'x'"},
                   {TInterscambio().Edificio({{18, "1"}}).DatiPortaFinestra({{2, "2,8"}}), "'2,8'"}};
    for (Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        try {
            Leggi(c.file);
            ADD_FAILURE() << "no error";
        } catch (const kelvo::EConvertError &e) {
            EXPECT_NE(e.Message().find(c.testo), std::string::npos) << e.Message();
        }
    }
}

TEST_F(Interscambio, OtherTextsReadAsZero)
{
    TInterscambio f;
    f.Edificio({{12, "trenta"}, {39, "2.5"}, {29, "forse"}});
    ASSERT_TRUE(Leggi(f));
    EXPECT_EQ(DatiEdificio.TempEsternaEstiva, 0);
    EXPECT_EQ(DatiEdificio.VariazioneTempInterna, 0);
    EXPECT_FALSE(DatiEdificio.OpzioneUta);
}

TEST_F(Interscambio, SecondBuildingRecordKeepsTheEntryCounters)
{
    TInterscambio f;
    f.Edificio({{18, "1"}, {19, "1"}}).Alloggio("A1").DatiPortaFinestra({{7, "F1"}}).Vicino("Nord");
    f.Edificio({{18, "3"}, {19, "2"}}).Alloggio("B1").DatiPortaFinestra({{7, "F2"}}).Vicino("Sud");
    f.DatiPortaFinestra({{7, "F3"}}).DatiPortaFinestra({{7, "F4"}});
    ASSERT_TRUE(Leggi(f));
    ASSERT_EQ(DatiEdificio.Alloggi.size(), 1u);
    EXPECT_EQ(DatiEdificio.Alloggi[0].Nome, "B1");
    ASSERT_EQ(ElencoDatiPorteFinestre.size(), 3u);
    EXPECT_EQ(ElencoDatiPorteFinestre[0].Codice, "F1");
    EXPECT_EQ(ElencoDatiPorteFinestre[1].Codice, "F2");
    EXPECT_EQ(ElencoDatiPorteFinestre[2].Codice, "F3");  // F4 is beyond the declared count
    ASSERT_EQ(ElencoEdificiVicini.size(), 2u);
    EXPECT_EQ(ElencoEdificiVicini[0].OrientamentoAdiacente, "Nord");
    EXPECT_EQ(ElencoEdificiVicini[1].OrientamentoAdiacente, "Sud");
}

TEST_F(Interscambio, RecordsWithoutTheirParentAreDropped)
{
    TInterscambio f;
    f.Edificio().Ambiente("Orfano").Parete().Alloggio("A1").Parete().PortaFinestra("F0").Ambiente("Cucina");
    f.PortaFinestra("F0").Parete().PortaFinestra("F1");
    ASSERT_TRUE(Leggi(f));
    const auto &ambienti = DatiEdificio.Alloggi.at(0).Ambienti;
    ASSERT_EQ(ambienti.size(), 1u);
    EXPECT_EQ(ambienti[0].Nome, "Cucina");
    ASSERT_EQ(ambienti[0].Pareti.size(), 1u);
    ASSERT_EQ(ambienti[0].Pareti[0].PorteFinestre.size(), 1u);
    EXPECT_EQ(ambienti[0].Pareti[0].PorteFinestre[0].Codice, "F1");
}

TEST_F(Interscambio, WindowsTextAndLineEnds)
{
    TInterscambio f;
    f.Edificio({{5, "Forl\xEC"}}).Alloggio("A1").Ambiente("Camera \xE9 bagno");
    for (const char *fine : {"\r\n", "\n"}) {
        SCOPED_TRACE(fine[0] == '\r' ? "CR LF" : "LF");
        ResetCalcolo();
        ASSERT_TRUE(Leggi(f, fine));
        EXPECT_EQ(DatiEdificio.Comune, "Forlì");
        EXPECT_EQ(DatiEdificio.Alloggi.at(0).Ambienti.at(0).Nome, "Camera é bagno");
        EXPECT_EQ(DatiEdificio.TempEsternaEstiva, 32);
    }
}

TEST_F(Interscambio, FileEndingInsideARecordReadsTheRestAsEmpty)
{
    TInterscambio f;
    f.Edificio().Alloggio("A1").Riga("IAMBIENTE").Riga("Cucina").Riga("2");
    ASSERT_TRUE(Leggi(f));
    const Ambiente &r = DatiEdificio.Alloggi.at(0).Ambienti.at(0);
    EXPECT_EQ(r.Nome, "Cucina");
    EXPECT_EQ(r.NumPorte, 2);
    EXPECT_EQ(r.NumFinestre, 0);
    EXPECT_EQ(r.SimultaneitaPersone, 0);
}

// Counts the file cannot hold (files found from outside, 112 bytes asking
// for 2147483647 records) are refused before any list is sized after them;
// a count up to the file's lines is still taken as declared.
TEST_F(Interscambio, CountsBeyondWhatTheFileHoldsAreRefused)
{
    const std::string dati = std::string(KELVO_SOURCE_DIR) + "/tests/apps/estalon/data/faults-3/";
    struct TCaso {
        const char *File;
        const char *Messaggio;
    } casi[] = {
        {"oom-NumDatiPorteFinestre.txt", "Il file di interscambio non è valido: dichiara 2147483647 dati di porte e "
                                         "finestre, più di quanti il file ne possa contenere."},
        {"oom-NumEdificiVicini.txt",
         "Il file di interscambio non è valido: dichiara 2147483647 edifici vicini, più di quanti il file ne possa "
         "contenere."},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.File);
        ResetCalcolo();
        messaggi.Testi.clear();
        messaggi.Tipi.clear();
        EXPECT_FALSE(ReadInterchangeFile(dati + c.File));
        ASSERT_EQ(messaggi.Testi.size(), 1u);
        EXPECT_EQ(messaggi.Testi[0], c.Messaggio);
        EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
        EXPECT_TRUE(ElencoDatiPorteFinestre.empty());
        EXPECT_TRUE(ElencoEdificiVicini.empty());
    }

    // The building record alone has 75 lines: 75 declared records fit, 76 do not.
    for (const int conteggio : {75, 76}) {
        ResetCalcolo();
        messaggi.Testi.clear();
        TInterscambio f;
        f.Edificio({{18, std::to_string(conteggio)}, {19, "3"}});
        EXPECT_EQ(Leggi(f), conteggio == 75) << conteggio;
        EXPECT_EQ(ElencoDatiPorteFinestre.size(), conteggio == 75 ? 75u : 0u);
        EXPECT_EQ(messaggi.Testi.size(), conteggio == 75 ? 0u : 1u);
    }
}

TEST(InterscambioConversioni, NumbersIntegersBooleans)
{
    struct Caso {
        const char *testo;
        double numero;
        int intero;
        bool booleano;
    };
    const Caso casi[] = {
        {"12.5", 12.5, 0, true}, {" 7 ", 7, 7, true}, {"-3", -3, -3, true}, {"1e3", 1000, 0, true},
        {"0", 0, 0, false},      {"", 0, 0, false},   {"12,5", 0, 0, false}, {"TRUE", 0, 0, true},
        {"false", 0, 0, false},  {"+4", 4, 4, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(Numero(c.testo), c.numero);
        EXPECT_EQ(Intero(c.testo), c.intero);
        EXPECT_EQ(Booleano(c.testo), c.booleano);
    }
}

} // namespace

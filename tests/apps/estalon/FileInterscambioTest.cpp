// The interchange-file reader on small files.

#include "EstalonTestLocali.h"

#include "apps/estalon/FileInterscambio.h"
#include "lib/util/Exceptions.h"

#include <optional>
#include <sys/resource.h>
#include <tuple>

using namespace estalon_test;

namespace {

// The reader leaves its results in globals such as DatiEdificio and ElencoDatiPorteFinestre, hence
// the reset before each test. GoogleTest builds a new fixture object per test, so the folder and
// the recorded messages start empty too; a test that reads more than once has to reset and clear
// by itself, or go through Rifiutato.
class Interscambio : public ::testing::Test {
protected:
    void SetUp() override { ResetCalcolo(); }
    // Writes over the same dati.txt each time and returns the reader's own answer; messages are
    // left in messaggi for the test to look at.
    bool Leggi(const TInterscambio &f, const char *fineRiga = "\r\n")
    {
        f.Scrivi(dir / "dati.txt", fineRiga);
        return ReadInterchangeFile(dir / "dati.txt");
    }
    // Reads the file, and expects it refused with one error box.
    void Rifiutato(const std::string &path, const std::string &messaggio)
    {
        // One test may call this many times: without the reset and the two clears, the results and
        // messages of an earlier file would count against this one.
        ResetCalcolo();
        messaggi.Testi.clear();
        messaggi.Tipi.clear();
        EXPECT_FALSE(ReadInterchangeFile(path));
        // An ASSERT leaves only this helper, not the test that called it. Here it keeps the two
        // lines below from indexing an empty list.
        ASSERT_EQ(messaggi.Testi.size(), 1u);
        EXPECT_EQ(messaggi.Testi[0], messaggio);
        EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
    }
    // For files built in the test: messaggio is the part after prefisso, which is put in front
    // here. The overload taking a path expects the whole message.
    void Rifiutato(const TInterscambio &f, const std::string &messaggio)
    {
        f.Scrivi(dir / "dati.txt");
        Rifiutato(dir / "dati.txt", prefisso + messaggio);
    }
    TCartella dir;
    TMessaggi messaggi;
    // The / binds tighter than +, so the path is formed first and then joined to the text. It uses
    // dir, which therefore has to be declared above it.
    const std::string prefisso = "Il file di interscambio \"" + dir / "dati.txt" + "\" non è valido: ";
};

TEST_F(Interscambio, MissingFileTellsTheUserAndReadsNothing)
{
    EXPECT_FALSE(ReadInterchangeFile(dir / "nessuno.txt"));
    ASSERT_EQ(messaggi.Testi.size(), 1u);
    EXPECT_EQ(messaggi.Testi[0], "Il file di interscambio \"" + dir / "nessuno.txt" + "\" non esiste.");
    // A missing file is told as information, while a file that is there but refused is told as an
    // error.
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Informazione);
}

// Kelvo writes every record it declares: a file without its building, cut
// off, or short of a declared record is refused, and nothing is calculated.
TEST_F(Interscambio, EmptyForeignOrCutFilesAreRefused)
{
    TInterscambio completo;
    // The dwelling count is given, so Testo() leaves it alone. The lines fall as follows: building
    // 1 to 75, dwelling 76 to 84, rooms 85 to 322 and 323 to 560, wall 561 to 578, opening 579 and
    // 580, its data 581 to 597, neighbour 598 to 605.
    completo.Edificio({{18, "1"}, {19, "1"}, {20, "1"}}).Alloggio("A1", 2).Ambiente("Cucina").Ambiente("Bagno");
    completo.Parete().PortaFinestra("F1").DatiPortaFinestra({{7, "F1"}}).Vicino("Nord");
    const std::string testo = completo.Testo();
    // The search for bagno starts at "Cucina", past the first room's tag, and so finds the second
    // room.
    const size_t vicino = testo.find("IDATIEDIFICIOVICINO"), bagno = testo.find("IAMBIENTE", testo.find("Cucina"));
    const std::string tagliato = testo.substr(0, testo.size() - 8);  // in the neighbour's direction
    // Counts the line ends before an offset; adding 1 gives the line, from 1, on which that offset
    // lies.
    auto righe = [](const std::string &t, size_t fine) { return std::count(t.begin(), t.begin() + long(fine), '\n'); };
    const std::string senzaEdificio = prefisso + "non contiene i dati dell'edificio (record IEDIFICIO).";
    struct Caso {
        const char *Nome;
        std::string Bytes;
        std::string Messaggio;  // empty: accepted
    };
    // The reader first asks whether the declared records can fit, at 17 lines for an opening and 8
    // for a neighbour. With 2 openings declared, 34 lines are needed: one opening and one
    // neighbour give 25, so the fit is refused; one opening and two dwellings give 17 + 18 = 35,
    // so the fit passes and the count of records refuses it instead. That is why two cases short
    // of one opening expect different messages. The random bytes are given with their length
    // because a NUL among them would end the string early.
    const Caso casi[] = {
        {"complete", testo, ""},
        {"empty", "", senzaEdificio},
        {"random bytes", std::string("\x89PNG\r\n\x1a\n\0\x07garbage\r\n1.5\r\n", 22),
         prefisso + "non inizia con i dati dell'edificio (record IEDIFICIO)."},
        {"blank lines at the end", testo + "\r\n \r\n\r\n", ""},
        {"cut inside the building", testo.substr(0, 200),
         prefisso + "finisce alla riga " + std::to_string(righe(testo, 200) + 1) + " dentro il record IEDIFICIO che inizia alla riga 1: il file è incompleto."},
        {"cut inside the last record", tagliato,
         prefisso + "finisce alla riga " + std::to_string(righe(tagliato, tagliato.size()) + 1) +
             " dentro il record IDATIEDIFICIOVICINO che inizia alla riga " + std::to_string(righe(testo, vicino) + 1) +
             ": il file è incompleto."},
        {"neighbour missing", testo.substr(0, vicino), prefisso + "dichiara 1 edifici vicini e ne contiene 0. Il file è incompleto."},
        {"room missing", testo.substr(0, bagno),
         prefisso + "l'alloggio \"A1\" dichiara 2 ambienti e ne contiene 1. Il file è incompleto."},
        {"dwelling missing", testo.substr(0, testo.find("IALLOGGIO")),
         prefisso + "il record IEDIFICIO dichiara 1 dati di porte e finestre e 1 edifici vicini, più di quanti ne "
                    "possano stare nelle 0 righe che lo seguono."},
        {"dwelling missing, nothing else declared", TInterscambio().Edificio({{20, "1"}}).Testo(),
         prefisso + "dichiara 1 alloggi e ne contiene 0. Il file è incompleto."},
        {"opening data missing", TInterscambio().Edificio({{18, "2"}}).DatiPortaFinestra().Vicino("Nord").Testo(),
         prefisso + "il record IEDIFICIO dichiara 2 dati di porte e finestre e 0 edifici vicini, più di quanti ne "
                    "possano stare nelle 25 righe che lo seguono."},
        {"opening data missing, lines enough for them",
         TInterscambio().Edificio({{18, "2"}}).DatiPortaFinestra().Alloggio("A1", 0).Alloggio("A2", 0).Testo(),
         prefisso + "dichiara 2 dati di porte e finestre e ne contiene 1. Il file è incompleto."},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        ResetCalcolo();
        messaggi.Testi.clear();
        messaggi.Tipi.clear();
        // Written as raw bytes, not through TInterscambio, since several cases stop in the middle
        // of a line or a record.
        ScriviFile(dir / "dati.txt", c.Bytes);
        EXPECT_EQ(ReadInterchangeFile(dir / "dati.txt"), c.Messaggio.empty());
        if (c.Messaggio.empty()) {
            // What is streamed after an EXPECT is evaluated only when the check fails, so Testi[0]
            // is touched only if there is a message.
            EXPECT_TRUE(messaggi.Testi.empty()) << messaggi.Testi[0];
            continue;
        }
        ASSERT_EQ(messaggi.Testi.size(), 1u);
        EXPECT_EQ(messaggi.Testi[0], c.Messaggio);
        EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
    }
}

TEST_F(Interscambio, BuildingFieldsLandWhereTheirLinesSay)
{
    TInterscambio f;
    f.Edificio({{2, "Nuova costruzione"}, {5, "Bologna"}, {12, "33.5"}, {18, "2"}, {19, "1"}, {36, "44.5"},
                {38, "9.5"}, {39, "2"}, {40, "54"}, {41, "6"}, {42, "8"}, {46, "Continue e molto lunghe"},
                {48, "NordEst"}, {51, "0"}, {74, "2"}});
    f.DatiPortaFinestra().DatiPortaFinestra().Vicino("Nord");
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
    // The folder is kept with its final slash, without the file name.
    EXPECT_EQ(e.CartellaInterscambio, dir.Path() + "/");
}

TEST_F(Interscambio, TagsAndWallKindsAsKelvoMayWriteThem)
{
    // Tags in any case open their record; with a trailing blank they are no
    // tag, and the file is refused. External walls count in any case, not
    // with a blank.
    TInterscambio f;
    f.Edificio().Alloggio("A1", 1).Ambiente("Cucina");
    f.Parete("Esterna", "Sud", "iparete").Parete("ESTERNA", "Nord").Parete("esterna ", "Est").Parete("Interna");
    // g is a copy, so f stays valid for the second half of the test.
    TInterscambio g = f;
    g.Parete("Esterna", "Ovest", "IPARETE ");
    Rifiutato(g, "la riga 395 (\"IPARETE \") non è l'inizio di un record: il record IPARETE che inizia alla riga "
                 "377 ha righe in più o in meno.");
    // Rifiutato has just run the reader on g, so its leftovers are cleared before f is read.
    ResetCalcolo();
    ASSERT_TRUE(Leggi(f));
    const auto &pareti = DatiEdificio.Alloggi[0].Ambienti[0].Pareti;
    ASSERT_EQ(pareti.size(), 4u);
    EXPECT_EQ(pareti[0].Orientamento, "Sud");
    EXPECT_EQ(pareti[2].EsternaInterna, "esterna ");
    // The first two walls count. The third is stored with its trailing blank and, like the
    // internal one, is left out of the count.
    EXPECT_EQ(NumParetiEsterne, 2);
}

TEST_F(Interscambio, TextsAreCutToTheirLength)
{
    // The building's kind is kept whole: Kelvo writes classifications longer than 80 characters.
    const std::string tipo = "E.1 (1) abitazioni adibite a residenza con carattere continuativo, quali abitazioni civili";
    TInterscambio f;
    // Three texts, three outcomes: the kind of 90 characters and the dwelling name of 52 come back
    // whole, the room name of 35 comes back with 30.
    f.Edificio({{3, tipo}}).Alloggio("Un alloggio dal nome lungo quanto serve, senza tagli").Ambiente(std::string(35, 'x'));
    ASSERT_TRUE(Leggi(f));
    EXPECT_EQ(DatiEdificio.TipoEdificio, tipo);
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
    // The second and third rows pair a shade of 0 with "nessuno", in two spellings and with blanks
    // round the number: both come back as a shade of 1, placed "ESTERNO". In the last row the
    // position comes back as its first seven characters.
    const Caso casi[] = {
        {"0.7", "Interno", 0.7, "Interno"},
        {"0", "nessuno", 1, "ESTERNO"},
        {" 0 ", "NESSUNO", 1, "ESTERNO"},
        {"0.5", "Esterno della finestra", 0.5, "Esterno"},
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

// Kelvo writes a number, an integer or a boolean on every line read as one:
// any other text is a damaged file, refused naming the line and its record
// (not read as 0).
TEST_F(Interscambio, NumbersThatMustBeNumbersAreRefusedNamingLineAndRecord)
{
    struct Caso {
        TInterscambio file;
        std::string messaggio;
    };
    const std::string stanza = "(riga 7 del record IAMBIENTE che inizia alla riga 85) ";
    // Messages give the line twice, counted in the file and in the record. The first is the line
    // of the tag plus the second: 1 + 45 = 46 in the building, 76 + 5 = 81 in the opening data,
    // whose tag comes right after the building's 75 lines. A decimal comma, an empty line and a
    // fraction where an integer is due are all refused.
    Caso casi[] = {
        {TInterscambio().Edificio({{45, "x"}}),
         "alla riga 46 (riga 45 del record IEDIFICIO che inizia alla riga 1) 'x' non è un valore numerico valido."},
        {TInterscambio().Edificio({{12, "trenta"}}),
         "alla riga 13 (riga 12 del record IEDIFICIO che inizia alla riga 1) 'trenta' non è un valore numerico valido."},
        {TInterscambio().Edificio({{39, "2.5"}}),
         "alla riga 40 (riga 39 del record IEDIFICIO che inizia alla riga 1) '2.5' non è un numero intero valido."},
        {TInterscambio().Edificio({{29, "forse"}}),
         "alla riga 30 (riga 29 del record IEDIFICIO che inizia alla riga 1) 'forse' non è un valore logico valido "
         "(True o False)."},
        {TInterscambio().Edificio({{18, "1"}}).DatiPortaFinestra({{2, "2,8"}}),
         "alla riga 78 (riga 2 del record IDATIPORTEFINESTRE che inizia alla riga 76) '2,8' non è un valore "
         "numerico valido."},
        {TInterscambio().Edificio({{18, "1"}}).DatiPortaFinestra({{5, "abc"}}),
         "alla riga 81 (riga 5 del record IDATIPORTEFINESTRE che inizia alla riga 76) 'abc' non è un valore "
         "numerico valido."},
        {TInterscambio().Edificio({{18, "1"}}).DatiPortaFinestra({{5, ""}}),
         "alla riga 81 (riga 5 del record IDATIPORTEFINESTRE che inizia alla riga 76) '' non è un valore "
         "numerico valido."},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.messaggio);
        Rifiutato(c.file, c.messaggio);
    }
    // A garbled figure of a room: its area.
    TInterscambio f;
    f.Edificio().Alloggio("A1").Ambiente("Cucina");
    std::string testo = f.Testo();
    const size_t area = testo.find("IAMBIENTE");  // its area is its 7th line after the tag
    std::vector<std::string> righe = DividiRighe(testo);
    const size_t riga = size_t(std::count(testo.begin(), testo.begin() + long(area), '\n')) + 8;  // from 1
    // The last character is the letter O, not a zero: a number followed by other text must not be
    // read as 12.5.
    righe[riga - 1] = "12.5O";
    std::string guasto;
    for (const std::string &r : righe) guasto += r + "\r\n";
    ScriviFile(dir / "dati.txt", guasto);
    Rifiutato(dir / "dati.txt", prefisso + "alla riga " + std::to_string(riga) + " " + stanza +
                                    "'12.5O' non è un valore numerico valido.");
}

// A record with a line too many (or too few) would be read with its values
// shifted: the line where the next record must begin is no tag.
TEST_F(Interscambio, ALineTooManyInARecordIsRefusedNamingLineAndRecord)
{
    TInterscambio f;
    f.Edificio().Alloggio("A1").Ambiente("Cucina").Riga("0").Parete();
    Rifiutato(f, "la riga 323 (\"0\") non è l'inizio di un record: il record IAMBIENTE che inizia alla riga 85 ha "
                 "righe in più o in meno.");
    TInterscambio g;
    // An empty line between two records is refused like any other text: blank lines are put up
    // with only after the last record.
    g.Edificio().Riga("").Alloggio("A1");
    Rifiutato(g, "la riga 76 (\"\") non è l'inizio di un record: il record IEDIFICIO che inizia alla riga 1 ha "
                 "righe in più o in meno.");

    // The file found from outside: one line more in a room record.
    const std::string file = std::string(KELVO_SOURCE_DIR) + "/tests/apps/estalon/data/faults-5/estalon-extra-line-read-shifted.txt";
    ResetCalcolo();
    messaggi.Testi.clear();
    EXPECT_FALSE(ReadInterchangeFile(file));
    ASSERT_EQ(messaggi.Testi.size(), 1u);
    // rfind with position 0 looks only at the start of the text, so this asks whether the message
    // begins with these words. The line number is left open, and the record is checked on its own
    // below.
    EXPECT_EQ(messaggi.Testi[0].rfind("Il file di interscambio \"" + file + "\" non è valido: la riga ", 0), 0u)
        << messaggi.Testi[0];
    EXPECT_NE(messaggi.Testi[0].find("il record IAMBIENTE che inizia alla riga"), std::string::npos) << messaggi.Testi[0];
}

TEST_F(Interscambio, SecondBuildingRecordKeepsTheEntryCounters)
{
    TInterscambio f;
    // Each building gets its own dwelling count from Testo(), which stops counting at the next
    // IEDIFICIO, so both declare 1.
    f.Edificio({{18, "1"}, {19, "1"}}).Alloggio("A1", 0).DatiPortaFinestra({{7, "F1"}}).Vicino("Nord");
    // The 3 and 2 declared here cover the entries of both buildings. Even counted in full they
    // need 3 × 17 + 2 × 8 = 67 lines, and 68 follow this record, so the check on the room left
    // does not refuse the file.
    f.Edificio({{18, "3"}, {19, "2"}}).Alloggio("B1", 0).DatiPortaFinestra({{7, "F2"}}).Vicino("Sud");
    f.DatiPortaFinestra({{7, "F3"}}).DatiPortaFinestra({{7, "F4"}});
    ASSERT_TRUE(Leggi(f));
    // The second building starts its dwellings anew, so A1 is gone, while the opening data and
    // neighbours of the first stay and the later ones are added behind them.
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
    // The first room and wall come before any dwelling; the wall and opening after A1 come before
    // any room. They are dropped without a message and, above all, are not kept for the next
    // parent: Cucina must not receive that earlier wall.
    f.Edificio().Ambiente("Orfano").Parete().Alloggio("A1").Parete().PortaFinestra("F0").Ambiente("Cucina");
    // The first F0 found no room and this one finds no wall yet. Only F1, which follows a wall, is
    // kept.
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
    // One-byte Windows-1252 letters go in; the names expected below are the same letters in the
    // encoding of this source.
    f.Edificio({{5, "Forl\xEC"}}).Alloggio("A1").Ambiente("Camera \xE9 bagno");
    for (const char *fine : {"\r\n", "\n"}) {
        SCOPED_TRACE(fine[0] == '\r' ? "CR LF" : "LF");
        ResetCalcolo();
        ASSERT_TRUE(Leggi(f, fine));
        EXPECT_EQ(DatiEdificio.Comune, "Forlì");
        EXPECT_EQ(DatiEdificio.Alloggi.at(0).Ambienti.at(0).Nome, "Camera é bagno");
        // A number is checked as well as the texts, since a CR left at the end of a line would
        // spoil both.
        EXPECT_EQ(DatiEdificio.TempEsternaEstiva, 32);
    }
}

// Counts the file cannot hold (files found from outside, 112 bytes asking
// for 2147483647 records, or a few MB of blank lines asking for a record a
// line) are refused before any list is sized after them: each record takes
// its 17 or 8 lines after the building record.
TEST_F(Interscambio, CountsBeyondWhatTheFileHoldsAreRefused)
{
    const std::string dati = std::string(KELVO_SOURCE_DIR) + "/tests/apps/estalon/data/faults-3/";
    // Builds the whole message, for any path. For dati.txt it begins with the same words as
    // prefisso, so callers cut that length off before Rifiutato puts it back.
    const auto conteggi = [](const std::string &file, int porte, int vicini, int righe) {
        return "Il file di interscambio \"" + file + "\" non è valido: il record IEDIFICIO dichiara " +
               std::to_string(porte) + " dati di porte e finestre e " + std::to_string(vicini) +
               " edifici vicini, più di quanti ne possano stare nelle " + std::to_string(righe) + " righe che lo seguono.";
    };
    // Those files are blank where the building's numbers go: refused there.
    for (const char *file : {"oom-NumDatiPorteFinestre.txt", "oom-NumEdificiVicini.txt"}) {
        SCOPED_TRACE(file);
        Rifiutato(dati + file, "Il file di interscambio \"" + dati + file +
                                   "\" non è valido: alla riga 9 (riga 8 del record IEDIFICIO che inizia alla riga 1) "
                                   "'' non è un valore numerico valido.");
        // Both lists must still be empty after the refusal, which shows that no entry was made for
        // the count in the file.
        EXPECT_TRUE(ElencoDatiPorteFinestre.empty());
        EXPECT_TRUE(ElencoEdificiVicini.empty());
    }
    // The largest 32-bit int, for one count and then the other. Multiplied by 17 or 8 it no longer
    // fits in an int, so the reader's sum of lines has to be made in a wider type.
    for (const auto &[porte, vicini] : {std::pair {2147483647, 0}, std::pair {0, 2147483647}}) {
        TInterscambio f;
        f.Edificio({{18, std::to_string(porte)}, {19, std::to_string(vicini)}});
        Rifiutato(f, conteggi(dir / "dati.txt", porte, vicini, 0).substr(prefisso.size()));
        EXPECT_TRUE(ElencoDatiPorteFinestre.empty());
        EXPECT_TRUE(ElencoEdificiVicini.empty());
    }

    // Two opening data and one neighbour take 2 × 17 + 8 lines: declared as
    // they are, the file reads; one more of either does not fit.
    const auto file = [](int porte, int vicini) {
        TInterscambio f;
        f.Edificio({{18, std::to_string(porte)}, {19, std::to_string(vicini)}}).DatiPortaFinestra().DatiPortaFinestra();
        f.Vicino("Nord");
        return f;
    };
    ASSERT_TRUE(Leggi(file(2, 1)));
    // 42 lines follow the building. A third opening would need 3 × 17 + 8 = 59 and a second
    // neighbour 2 × 17 + 2 × 8 = 50, so both are refused, while 2 and 1 fit exactly.
    Rifiutato(file(3, 1), conteggi(dir / "dati.txt", 3, 1, 42).substr(prefisso.size()));
    Rifiutato(file(2, 2), conteggi(dir / "dati.txt", 2, 2, 42).substr(prefisso.size()));
    EXPECT_TRUE(ElencoDatiPorteFinestre.empty());

    // A building followed by blank lines, one asked for each of them.
    TInterscambio vuote;
    // Blank lines do count as lines that follow, 100000 of them here, but as many openings would
    // need 1700000.
    vuote.Edificio({{18, "100000"}});
    for (int i = 0; i < 100000; ++i) vuote.Riga("");
    Rifiutato(vuote, conteggi(dir / "dati.txt", 100000, 0, 100000).substr(prefisso.size()));
    EXPECT_TRUE(ElencoDatiPorteFinestre.empty());
}

// The report prints the declared number of dwellings: a count that is not
// the number of dwelling records present is refused, whichever way it is off.
TEST_F(Interscambio, TheDeclaredNumberOfDwellingsMatchesTheRecords)
{
    const std::string fixture =
        std::string(KELVO_SOURCE_DIR) + "/tests/apps/estalon/data/faults-6/estalon-zero-dwellings-declared.txt";
    Rifiutato(fixture, "Il file di interscambio \"" + fixture +
                           "\" non è valido: dichiara 0 alloggi e ne contiene 2. Il numero dichiarato non "
                           "corrisponde ai record presenti.");
    // The ending used when more dwellings are present than declared. With fewer, as tested above,
    // the message says instead that the file is incomplete.
    const std::string diverso = " Il numero dichiarato non corrisponde ai record presenti.";
    struct Caso {
        const char *Nome;
        TInterscambio File;
        std::string Messaggio;  // empty: accepted
    };
    // In the refused cases the dwellings also declare a room each and have none. The one message
    // expected is about the dwellings, so their number has to be checked before the rooms. The
    // last case gives no count, so Testo() fills in the right one and only the extra room is left
    // to judge.
    Caso casi[] = {
        {"as many as declared", TInterscambio().Edificio({{20, "2"}}).Alloggio("A1", 0).Alloggio("A2", 0), ""},
        {"none declared, none present", TInterscambio().Edificio({{20, "0"}}), ""},
        {"none declared, one present", TInterscambio().Edificio({{20, "0"}}).Alloggio("A1"),
         "dichiara 0 alloggi e ne contiene 1." + diverso},
        {"negative", TInterscambio().Edificio({{20, "-5"}}).Alloggio("A1").Alloggio("A2"),
         "dichiara -5 alloggi e ne contiene 2." + diverso},
        {"one more than declared", TInterscambio().Edificio({{20, "1"}}).Alloggio("A1").Alloggio("A2"),
         "dichiara 1 alloggi e ne contiene 2." + diverso},
        // A room beyond its dwelling's count has its place in the results.
        {"a room more than declared", TInterscambio().Edificio().Alloggio("A1", 1).Ambiente("Cucina").Ambiente("Bagno"), ""},
    };
    for (Caso &c : casi) {
        SCOPED_TRACE(c.Nome);
        if (c.Messaggio.empty()) {
            ResetCalcolo();
            messaggi.Testi.clear();
            EXPECT_TRUE(Leggi(c.File));
            EXPECT_TRUE(messaggi.Testi.empty()) << messaggi.Testi[0];
        } else {
            Rifiutato(c.File, c.Messaggio);
        }
    }
}

// A file may end with the few blank lines an editor leaves; more is not what
// Kelvo writes, and is told naming where they begin.
TEST_F(Interscambio, BlankLinesAfterTheLastRecordAreToldBeyondAFew)
{
    TInterscambio f;
    f.Edificio().Alloggio("A1").Ambiente("Cucina");
    // Taken before the blank lines are added: 75 + 9 + 238 = 322, so the first blank line is 323.
    const size_t righe = DividiRighe(f.Testo()).size();
    for (int i = 0; i < 10; ++i) f.Riga(i % 2 ? " " : "");
    ASSERT_TRUE(Leggi(f));
    f.Riga("\t");
    Rifiutato(f, "dopo l'ultimo record, dalla riga " + std::to_string(righe + 1) + " alla riga " +
                     std::to_string(righe + 11) + ", seguono 11 righe vuote.");
}

// A line quoted in a message is cut and shows no control character: a
// 200.000-character line with CR, BEL and ESC in a number's place.
TEST_F(Interscambio, ALineQuotedInAMessageIsCutAndShowsNoControlCharacter)
{
    // The CR stands alone, with no LF after it, and so does not end the line.
    const std::string lunga = "1\a\x1b[2J\r" + std::string(200000, '7');
    // The first seven characters keep their places, with BEL, ESC and CR each shown as a question
    // mark; 33 more make 40, where the quotation stops.
    const std::string citata = "1??[2J?" + std::string(33, '7');
    struct Caso {
        int Riga;
        const char *Cosa;
    };
    for (const Caso &c : {Caso {12, "un valore numerico valido"}, Caso {39, "un numero intero valido"},
                          Caso {29, "un valore logico valido (True o False)"}}) {
        SCOPED_TRACE(c.Cosa);
        Rifiutato(TInterscambio().Edificio({{c.Riga, lunga}}),
                  "alla riga " + std::to_string(c.Riga + 1) + " (riga " + std::to_string(c.Riga) +
                      " del record IEDIFICIO che inizia alla riga 1) '" + citata + "' non è " + c.Cosa + ".");
    }
}

// The reader keeps a line at a time: the kept house's file followed by 17
// million blank lines (34 MB) is read, and refused, in tens of MB.
TEST_F(Interscambio, AFileOfMillionsOfBlankLinesIsReadInBoundedMemory)
{
    TInterscambio f;
    f.Edificio().Alloggio("A1").Ambiente("Cucina").Parete();
    const std::string testo = f.Testo();
    // The records take 75 + 9 + 238 + 18 = 340 lines, so the blank ones run from 341 to 17000340.
    // vuote must stay a multiple of 100'000, the size of the block written below, or the file
    // would hold fewer lines than the message expects.
    const size_t righe = DividiRighe(testo).size(), vuote = 17'000'000;
    {
        // The inner block closes the stream, and so flushes it, before the reader opens the file.
        std::ofstream out(dir / "dati.txt", std::ios::binary);
        out << testo;
        // A block of 200 kB written 170 times: building the 34 MB in memory would raise the peak
        // measured below before the reading starts.
        std::string blocco;
        for (int i = 0; i < 100'000; ++i) blocco += "\r\n";
        for (size_t i = 0; i < vuote / 100'000; ++i) out.write(blocco.data(), std::streamsize(blocco.size()));
        ASSERT_TRUE(out.good());
    }
    rusage prima {}, dopo {};
    getrusage(RUSAGE_SELF, &prima);
    Rifiutato(dir / "dati.txt", prefisso + "dopo l'ultimo record, dalla riga " + std::to_string(righe + 1) +
                                    " alla riga " + std::to_string(righe + vuote) + ", seguono " +
                                    std::to_string(vuote) + " righe vuote.");
    getrusage(RUSAGE_SELF, &dopo);
    // ru_maxrss is the peak in kB: it grows only by what the reading took.
    EXPECT_LT(dopo.ru_maxrss - prima.ru_maxrss, 100L * 1024) << "kB";
}

TEST(InterscambioConversioni, NumbersIntegersBooleans)
{
    struct Caso {
        const char *testo;
        std::optional<double> numero;
        std::optional<int> intero;
        std::optional<bool> booleano;
    };
    // An empty optional means that the conversion must refuse the text. "1e3" is a number but not
    // an integer, 99999999999 is too large for an int, and a boolean takes its two words in any
    // case or a number, where only 0 is false.
    const Caso casi[] = {
        {"12.5", 12.5, {}, true}, {" 7 ", 7, 7, true},     {"-3", -3, -3, true},     {"1e3", 1000, {}, true},
        {"0", 0, 0, false},       {"", {}, {}, {}},         {"12,5", {}, {}, {}},     {"TRUE", {}, {}, true},
        {"false", {}, {}, false}, {"+4", 4, 4, true},       {"4 5", {}, {}, {}},      {"99999999999", 99999999999.0, {}, true},
    };
    // Turns a refusal into an empty optional, so that one comparison covers both outcomes. Only
    // EConvertError is caught; another exception would fail the test. On the way it checks that
    // the message quotes the text between apostrophes, blanks included.
    const auto letto = [](auto leggi, const char *testo) -> std::optional<decltype(leggi(testo))> {
        try {
            return leggi(testo);
        } catch (const kelvo::EConvertError &e) {
            EXPECT_NE(std::string(e.what()).find(std::string("'") + testo + "'"), std::string::npos) << e.what();
            return std::nullopt;
        }
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        // Two empty optionals compare equal, so a text that is refused as expected passes here as
        // well.
        EXPECT_EQ(letto([](const char *t) { return Numero(t); }, c.testo), c.numero);
        EXPECT_EQ(letto([](const char *t) { return Intero(t); }, c.testo), c.intero);
        EXPECT_EQ(letto([](const char *t) { return Booleano(t); }, c.testo), c.booleano);
    }
}

} // namespace

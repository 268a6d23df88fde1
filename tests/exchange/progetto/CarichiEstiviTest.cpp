// The summer cooling loads: room keys and line formats, the interchange file
// of a small project record by record and against its golden copy, the
// hand-off with a script standing in for Estalon (arguments, stored powers,
// bad results, cancel, temporary files) and the summer data checks.

#include "editor/EdificioProva.h"
#include "apps/estalon/EstalonTestLocali.h"
#include "layout/LayoutFixtures.h"
#include "paths/TestPaths.h"

#include "exchange/ui/frmVerificaDatiEstivo.h"
#include "layout/KelvoLayoutStorage.h"

#include "exchange/EsportazioneEstivo.h"
#include "exchange/VerificaDatiEstivo.h"
#include "exchange/ui/EsportazioneEstivoUI.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/TreeFormRules.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>
#include <csignal>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo::exchange {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that CR LF pairs and single bytes such as 0x80 come back unchanged. It reads
// to the end of the stream and never asks for a size, so it also serves for /proc entries. A path
// that cannot be opened gives an empty string, not an error.
std::string LeggiFileEstivo(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a
// script or a reader may use it at once. An existing file is replaced.
void ScriviFileEstivo(const std::string &path, const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// --- room keys and formats

TEST(ChiaviLocali, EqualNamesCaseAndLongNamesGetDistinctKeys)
{
    // Both names have 35 characters and differ only in the last, so cut to 30 they would be the
    // same key. The second is therefore cut to 26, and " [1]" brings it back to 30.
    const std::string a35 = "Camera matrimoniale con bagno 1234A", b35 = "Camera matrimoniale con bagno 1234B";
    const struct {
        std::vector<std::string> Nomi;
        // Keys expected at the same positions as the names. They depend on what was added before:
        // "cucina" as the fourth room gets number 3 because case is ignored in the comparison, yet
        // it keeps its own small letter.
        std::vector<std::string> Chiavi;
    } casi[] = {
        {{"Cucina", "Cucina", "Cucina", "cucina"}, {"Cucina", "Cucina [1]", "Cucina [2]", "cucina [3]"}},
        {{"Cucina", "Cucina", "Cucina grande"}, {"Cucina", "Cucina [1]", "Cucina grande [1]"}},
        {{a35, b35}, {a35.substr(0, 30), b35.substr(0, 26) + " [1]"}},
        // A closing bracket of the name itself is no number suffix.
        {{"Vano]", "Vano]"}, {"Vano]", "Vano] [1]"}},
        // A line break would split the file's line.
        {{"Sala\r\nda pranzo"}, {"Sala  da pranzo"}},
    };
    for (const auto &c : casi) {
        // Each case needs a new list, since a key left over from the case before would change the
        // numbers.
        TLocaliIDList chiavi;
        for (size_t i = 0; i < c.Nomi.size(); ++i) {
            // IDs start at 10, so an answer that gave the position in the list instead of the ID
            // would not match.
            EXPECT_EQ(chiavi.AddRoom(int(i) + 10, c.Nomi[i]), c.Chiavi[i]) << c.Nomi[i];
            EXPECT_LE(c.Chiavi[i].size(), 30u);
        }
        // The lookup runs only after all rooms are in, which shows that a later key such as
        // "Cucina [1]" does not hide an earlier "Cucina".
        for (size_t i = 0; i < c.Nomi.size(); ++i) EXPECT_EQ(chiavi.FindID(c.Chiavi[i]), int(i) + 10) << c.Chiavi[i];
    }
    int p = 0;
    std::string base;
    SplitKeySuffix("Cucina [12]", p, base);
    // The position equals the length of the base name: "Cucina" has 6 characters, and the blank
    // before the bracket stands at index 6 counted from zero.
    EXPECT_EQ(p, 6);
    EXPECT_EQ(base, "Cucina");
    // The same variables are passed again, so the 0 and the whole name show that both outputs are
    // set when there is no suffix. Position 0 means "no suffix".
    SplitKeySuffix("Bagno", p, base);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(base, "Bagno");
}

TEST(ChiaviLocali, NamesOutsideTheCodePageAreMatchedBack)
{
    // Keys are single-byte text in the Windows code page: the euro sign has the byte 0x80 there,
    // while the Polish letters have none and become question marks. The room is still found,
    // because the result file is compared with the converted key and not with the name.
    TLocaliIDList chiavi;
    const std::string euro = chiavi.AddRoom(1, "Sala €"), elle = chiavi.AddRoom(2, "Łazienka ł");
    EXPECT_EQ(euro, "Sala \x80");
    EXPECT_EQ(elle, "?azienka ?");
    // As Estalon echoes them in its result file.
    const TRisultatiEstivi r = LeggiRisultatiEstivi("***********\r\nLuglio\r\n\r\nALLOGGIO1\r\nSala \x80:  1200\r\n"
                                                    "?azienka ?:-35\r\nAltro:  5\r\n\r\n",
                                                    chiavi);
    // Star line, month, unit title and blank lines count neither as values nor as bad lines. This
    // check and the next one are fatal because the lines below index into the list.
    ASSERT_FALSE(r.RigaErrata);
    // "Altro" belongs to no key and is dropped without an error, so three value lines give two
    // values. The blanks after the colon are optional, as "?azienka ?:-35" shows.
    ASSERT_EQ(r.Valori.size(), 2u);
    EXPECT_EQ(r.Valori[0].ID, 1);
    EXPECT_EQ(r.Valori[0].Potenza, 1200);
    EXPECT_EQ(r.Valori[1].ID, 2);
    EXPECT_EQ(r.Valori[1].Potenza, -35);
}

TEST(FormatiInterscambio, FixedRealBooleanAndHours)
{
    EXPECT_EQ(FormatoF3(-3.25), "-3.250");
    EXPECT_EQ(FormatoF3(12.5), "12.500");
    EXPECT_EQ(FormatoF3(0), "0.000");
    // A positive number has a blank where the minus would stand, so both signs give the same
    // width: 1 for the sign, 2 for "1.", 14 decimals, 2 for "E+" and 4 exponent digits make 23.
    EXPECT_EQ(FormatoE(123.45), " 1.23450000000000E+0002");
    EXPECT_EQ(FormatoE(-0.00125), "-1.25000000000000E-0003");
    EXPECT_EQ(FormatoE(0), " 0.00000000000000E+0000");
    EXPECT_EQ(FormatoE(123.45).size(), 23u);
    EXPECT_EQ(FormatoB(true), "-1");
    EXPECT_EQ(FormatoB(false), "0");
    // Bit 0 is the first character, so 0x5 (bits 0 and 2) gives "101" and then zeros. Bits 24 and
    // 30 lie beyond the 24 hours and must leave no trace.
    EXPECT_EQ(ExpandHourProfile((int64_t(1) << 24) | (int64_t(1) << 30) | 0x5), "101000000000000000000000");
    EXPECT_EQ(ExpandHourProfile(0xFFFFFF), std::string(24, '1'));
    EXPECT_EQ(ExpandHourProfile(0), std::string(24, '0'));
    // Although -1 has all its bits set, it must not be read as "on at all hours": the expected
    // profile is empty.
    EXPECT_EQ(ExpandHourProfile(-1), std::string(24, '0'));
}

TEST(UmiditaEsterna, SummerMonthsAndHeatingSeasonWeightedByTheirDays)
{
    // The array counts from 0 and the months passed to the function from 1, so ur[5] is June,
    // month 6. Input is a fraction and the result a percentage: (1500 + 1860 + 2170) / 92 is about
    // 60.1.
    double ur[12] = {};
    ur[5] = 0.5, ur[6] = 0.6, ur[7] = 0.7;
    EXPECT_NEAR(UmiditaMediaEstiva(ur, 6, 8), (50.0 * 30 + 60.0 * 31 + 70.0 * 31) / 92, 1e-12);
    // Months of 0 stand for a summer not entered; the result is 0 and there is no division by zero
    // days.
    EXPECT_EQ(UmiditaMediaEstiva(ur, 0, 0), 0);

    double mesi[12];
    // Each month's value in per cent is its own number, from 1 for January to 12 for December, so
    // a month wrongly taken in or left out shifts the mean.
    for (int m = 0; m < 12; ++m) mesi[m] = (m + 1) / 100.0;
    // 15 October to 15 April: October 17 days, April 15, the months between whole.
    const double attesa = (10.0 * 17 + 11 * 30 + 12 * 31 + 1 * 31 + 2 * 28 + 3 * 31 + 4 * 15) /
                          (17.0 + 30 + 31 + 31 + 28 + 31 + 15);
    // First and last day both count, hence 17 days for 15 to 31 October. The season runs over the
    // end of the year and February has 28 days: 1112 / 183 is about 6.08.
    EXPECT_NEAR(UmiditaMediaStagione(mesi, 10, 15, 4, 15), attesa, 1e-12);
    // A season within one year counts only its own months.
    EXPECT_NEAR(UmiditaMediaStagione(mesi, 6, 1, 8, 31), (6.0 * 30 + 7 * 31 + 8 * 31) / 92, 1e-12);
    EXPECT_EQ(UmiditaMediaStagione(mesi, 0, 0, 0, 0), 0);
}

// --- the project

// The small building of the editor's tests made ready for the summer: the
// site's summer data, a neighbour to the south, the zone's loads and hours,
// layered structures, a door with Fc 0 and a shaded window, and a second
// unit without heated zones.
class CarichiEstivi : public editor::testing::EdificioProva {
protected:
    // IDs kept for the derived tests: the check tests delete the second unit to get a complete
    // project, and take the layers from the door's structure to provoke a row.
    int porta = 0, secondo = 0, strutturaPorta = 0;

    // The order matters: the base class creates the project and its archive, then the archive gets
    // its further tables, then the project's rows are filled in. Values set here come back as
    // literal numbers in the record tests and in the golden files, so a change here must be
    // carried over there.
    void SetUp() override
    {
        EdificioProva::SetUp();
        // What the summer file reads of the technical archive beside the
        // climate of the editor's tests.
        db::TADOConnection &archivio = doc->TechnicalArchive();
        // Run in list order, since a column must exist before the UPDATE that fills it. Province
        // and Classificazioni are already in the archive and are only extended. The column name
        // [is] needs its brackets because IS is an SQL keyword.
        for (const char *sql :
             {"CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)", "INSERT INTO Regioni VALUES (3, 'Lombardia')",
              "CREATE TABLE Periodi (ID INTEGER PRIMARY KEY, Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
              "GiornoFine INTEGER, MeseFine INTEGER)",
              "INSERT INTO Periodi VALUES (5, 'E', 15, 10, 15, 4)",
              "ALTER TABLE Province ADD COLUMN EscursioneTempEstivaGiorn DOUBLE",
              "UPDATE Province SET EscursioneTempEstivaGiorn = 11", "ALTER TABLE Classificazioni ADD COLUMN [is] DOUBLE"})
            db::ExecSQLParams(archivio, sql);
        // Only July is calculated, and the cooling plant runs in all 24 hours (0xFFFFFF). Region 3
        // is the row inserted above, which the file must give as "Lombardia". The eastern
        // neighbour has a width of 0 and no height, so it must not be counted.
        Generali({{"TempEsternaEstiva", 32.0},
                  {"UREstivaInterna", 50.0},
                  {"URInterna", 50.0},
                  {"PrimoMeseEstivo", 7},
                  {"UltimoMeseEstivo", 7},
                  {"TipoVariazCalore", 1},
                  {"ProfiloImpiantoRaff", 0xFFFFFF},
                  {"EscursioneTempInterna", 2.0},
                  {"VelVento", 2.3},
                  {"DirezVento", 1},
                  {"Longitudine", 9.19},
                  {"TipoIntervento", 1},
                  {"Regione", 3},
                  {"Ostruzioni", std::string("<Document><Sud><Altezza_adiacente>12</Altezza_adiacente>"
                                             "<Larghezza_adiacente>20</Larghezza_adiacente><Distanza_adiacente>15"
                                             "</Distanza_adiacente><Parametro_a>0</Parametro_a><Parametro_b>0"
                                             "</Parametro_b><Inclinazione_falda>0</Inclinazione_falda></Sud>"
                                             "<Est><Larghezza_adiacente>0</Larghezza_adiacente></Est></Document>")}});
        // The profiles are hour masks with bit 0 as the first hour: 0xFFFF00 covers hours 8 to 23,
        // 0x0FFF00 hours 8 to 19 and 0xF00000 hours 20 to 23. Their different ranges let the
        // record test tell the hourly blocks apart.
        Modifica(doc->Zone, zona,
                 {{"ProfiloPersone", 0xFFFF00}, {"ProfiloApparecchiature", 0x0FFF00}, {"ProfiloIlluminazione", 0xF00000},
                  {"CaricoSensibilePersone", 65.0}, {"CaricoLatentePersone", 55.0}, {"DensitaPersone", 0.04},
                  {"CaricoSensibileApparecchiature", 4.0}, {"CaricoLatenteApparecchiature", 0.5},
                  {"NumApparecchiature", 1}, {"CaricoMotori", 150.0}, {"NumLampade", 8}, {"PotenzaLampada", 18.0},
                  {"TipoApparecchiatureIll", 1}, {"DescrApparecchiatureIll", 2}, {"SimultaneitaPersone", 0.8}});
        // With UsaDatiZona set, the loads of the zone apply to the room and its own are not looked
        // at. The height of 2.7 m turns a wall of 27 m2 into a length of 10 m.
        Modifica(doc->Stanze, locale, {{"UsaDatiZona", true}, {"AltezzaPiano", 2.7}, {"Piano", 1}, {"QuotaPiano", 3.0}});
        // Every wall to the south, so that the method tables of Estalon's
        // tests hold what the calculation looks up.
        Esegui("UPDATE Stanze_Strutture SET Esposizione = 1 WHERE ParentID = ? AND Esposizione <> 0", locale);
        // At 1200 kg/m3 a 25 cm layer weighs 300 kg/m2, the figure the record test expects for the
        // floor.
        Esegui("INSERT INTO Materiali (Nome, Lambda, Densita, Mu, CaloreSpecifico, Categoria, Ventilazione) "
               "VALUES ('Laterizio', 0.5, 1200, 10, 840, 0, 0)");
        // The brick must stay the last material added: derived tests and the layout fixture also
        // find it by Max(ID).
        const int mattone = Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        strutturaPorta = Oggetto(doc->Strutture, "Portoncino", NodoDiTipo(document::tree::kPorte), 51, 1,
                                 {{"Tipologia", 0}, {"Spessore", 5.0}, {"Dati_Produttore", true}, {"U", 2.0}});
        // The subquery looks the structure up by name in the tree, so the door's structure must be
        // created before this loop. The filter on types 50 and 51 keeps out nodes of other kinds
        // with the same name.
        for (const char *nome : {"Parete esterna", "Copertura", "Pavimento su portico", "Portoncino"})
            Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) "
                   "VALUES ((SELECT ID FROM Tree WHERE Nome = ? AND Tipo IN (50, 51)), ?, 25, 1)",
                   Variant::Array({Variant(std::string(nome)), Variant(mattone)}));
        const int sud = Valore("SELECT ParentID FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]).AsInteger();
        // The Fc of 0 is deliberate: the record test expects the writer to turn it into 1.000 for
        // this door.
        porta = Oggetto(doc->Stanze_Strutture_Serramenti, "Porta d'ingresso", sud, document::tree::kPorta, 3,
                        {{"ParentID", sud}, {"StructID", strutturaPorta}, {"Area", 1.8}, {"Larghezza", 0.9}, {"Fc", 0.0}});
        // Only the placed window is changed, not its type, so the second window of the same type
        // stays unshaded and the two can be compared.
        Esegui("UPDATE Stanze_Strutture_Serramenti SET Fc = 0.6, CollocazioneSchermo = 2, Colore = 3 WHERE ID = ?",
               finestre[0]);
        // Infiltration belongs to the window type, which both windows share, so this one update
        // gives air to both: 2 x 3.6 = 7.2 each and 14.4 for the unit.
        Esegui("UPDATE Finestre SET Infiltrazioni = 2 WHERE ID = (SELECT StructID FROM Stanze_Strutture_Serramenti "
               "WHERE ID = ?)",
               finestre[0]);
        const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
        secondo = Oggetto(doc->Subalterni, "Box", edificio, document::tree::kSubalterno, 2, {});
        // Called last, when the archive's tables and the site's general data have their final
        // values.
        doc->UpdateClimateData();
    }

    // Writes the file and returns its bytes. The caller's list is filled with the room keys on the
    // way, so the caller should pass a new list for each file. The file name is fixed, and a
    // second call replaces the first file.
    std::string Interscambio(TLocaliIDList &chiavi)
    {
        const std::string nome = dir + "/interscambio.txt";
        WriteInterchangeFile(*doc, chiavi, nome);
        return LeggiFileEstivo(nome);
    }

    static std::string GoldenInterscambio() { return std::string(KELVO_TEST_DATA_DIR) + "/summer-loads/interscambio.txt"; }
    static std::string GoldenRisultati() { return std::string(KELVO_TEST_DATA_DIR) + "/summer-loads/risultati.txt"; }
};

struct TRecord {
    std::string Tag;
    std::vector<std::string> Righe;  // the tag first, as in the tables of the file
};

// The file's records by their tags, each with the lines its tag owns.
std::vector<TRecord> Records(const std::string &testo)
{
    // Lines per record, the tag included. The file marks no end of a record, so these counts are
    // the only way to find the next tag, and a change in the writer's layout must be repeated
    // here.
    const std::map<std::string, int> lunghezze = {{"IEDIFICIO", 75}, {"IALLOGGIO", 9}, {"IAMBIENTE", 238},
                                                  {"IPARETE", 18},   {"IPORTEFINESTRE", 2}, {"IDATIPORTEFINESTRE", 17},
                                                  {"IDATIEDIFICIOVICINO", 8}};
    std::vector<std::string> righe;
    size_t i = 0;
    // Only CR LF ends a line. The last line needs it too, so a file cut short in the middle of a
    // line is reported and not taken as complete.
    while (i < testo.size()) {
        const size_t f = testo.find("\r\n", i);
        if (f == std::string::npos) {
            // A non-fatal failure and a break are used because the fatal gtest macros need a
            // function that returns void.
            ADD_FAILURE() << "a line without CR LF at the end";
            break;
        }
        righe.push_back(testo.substr(i, f - i));
        i = f + 2;
    }
    std::vector<TRecord> r;
    // No increment here: the inner loop moves k past each record. After a line that is no tag the
    // position is lost, and reading stops instead of reporting every following line.
    for (size_t k = 0; k < righe.size();) {
        auto it = lunghezze.find(righe[k]);
        if (it == lunghezze.end()) {
            ADD_FAILURE() << "line " << k + 1 << " is no tag: " << righe[k];
            break;
        }
        TRecord rec{righe[k], {}};
        // The bound on k covers a file that ends within a record; the short record then fails the
        // count below and nothing is read past the end.
        for (int n = 0; n < it->second && k < righe.size(); ++n) rec.Righe.push_back(righe[k++]);
        EXPECT_EQ(int(rec.Righe.size()), it->second) << rec.Tag;
        r.push_back(std::move(rec));
    }
    return r;
}

TEST_F(CarichiEstivi, RecordsInOrderWithTheirCountsAndTotals)
{
    TLocaliIDList chiavi;
    const std::vector<TRecord> r = Records(Interscambio(chiavi));
    std::vector<std::string> tag;
    for (const TRecord &x : r) tag.push_back(x.Tag);
    std::vector<std::string> attesi = {"IEDIFICIO", "IALLOGGIO", "IAMBIENTE"};
    // The south wall with its two windows and the door, then the others.
    attesi.push_back("IPARETE");
    // Each opening is a pair, its ID record followed by its data record, so the three openings
    // take the places 4 to 9 behind the south wall at 3.
    for (int k = 0; k < 3; ++k) attesi.insert(attesi.end(), {"IPORTEFINESTRE", "IDATIPORTEFINESTRE"});
    // Three more walls, the roof and the floor take the places 10 to 14. The second unit is then
    // 15 and the neighbour 16.
    for (int k = 0; k < 5; ++k) attesi.push_back("IPARETE");
    attesi.insert(attesi.end(), {"IALLOGGIO", "IDATIEDIFICIOVICINO"});
    // Fatal, since everything below picks its records by these fixed places.
    ASSERT_EQ(tag, attesi);

    const TRecord &e = r[0];
    EXPECT_EQ(e.Righe[19 - 1], "3");  // openings
    EXPECT_EQ(e.Righe[20 - 1], "1");  // one neighbour: the east one has no height
    EXPECT_EQ(e.Righe[21 - 1], "2");  // units
    EXPECT_EQ(e.Righe[3 - 1], "Edificio di nuova costruzione");
    EXPECT_EQ(e.Righe[5 - 1], "Lombardia");
    EXPECT_EQ(e.Righe[10 - 1], "15");  // the meridian of Central European Time
    EXPECT_EQ(e.Righe[13 - 1], "32.000");
    EXPECT_EQ(e.Righe[14 - 1], "26.000");
    EXPECT_EQ(e.Righe[35 - 1], "37.000");
    EXPECT_EQ(e.Righe[47 - 1], "Brusche");
    EXPECT_EQ(e.Righe[49 - 1], "Sud");
    EXPECT_EQ(e.Righe[50 - 1], FormatoE(270));
    EXPECT_EQ(e.Righe[52 - 1], "1");
    EXPECT_EQ(e.Righe[75 - 1], "1");

    // The unit: 100 m2 at 0.04 persons a m2, the zone's air and the window's infiltration.
    const TRecord &a = r[1];
    EXPECT_EQ(a.Righe[2 - 1], "Subalterno");
    EXPECT_EQ(a.Righe[3 - 1], "1");  // its one room on the first floor: one storey
    EXPECT_EQ(a.Righe[4 - 1], "1");
    // The zone's part is 0.5 x 270 = 135 and the windows add 14.4, so the unit's air is 149.400.
    EXPECT_EQ(a.Righe[5 - 1], FormatoF3(0.5 * 270 + 2 * 2 * 3.6));  // both windows are of one kind
    EXPECT_EQ(a.Righe[8 - 1], "4");
    // The unit without heated zones: no rooms, zero totals.
    const TRecord &box = r[r.size() - 2];
    EXPECT_EQ(box.Righe, (std::vector<std::string>{"IALLOGGIO", "Box", "0", "0", "0.000", "0.000", "0.000", "0", "0.000"}));

    const TRecord &l = r[2];
    EXPECT_EQ(l.Righe[2 - 1], "Soggiorno");
    EXPECT_EQ(l.Righe[3 - 1], "1");  // the door
    EXPECT_EQ(l.Righe[4 - 1], "2");  // the windows
    EXPECT_EQ(l.Righe[5 - 1], "4");
    EXPECT_EQ(l.Righe[10 - 1], "0");   // people from hour 8
    EXPECT_EQ(l.Righe[10 + 8 - 1], "1");
    EXPECT_EQ(l.Righe[89 + 8 - 1], FormatoF3(65.0 * 4));
    EXPECT_EQ(l.Righe[89 - 1], "0.000");
    // Hour 23, the last of the lamps' mask 0xF00000: 8 lamps of 18 W make 144.
    EXPECT_EQ(l.Righe[209 + 23 - 1], FormatoF3(8 * 18.0));
    EXPECT_EQ(l.Righe[82 - 1], FormatoF3(25 * 1200 / 100.0));  // the floor's mass
    EXPECT_EQ(l.Righe[86 - 1], "Fluorescente");
    EXPECT_EQ(l.Righe[85 - 1], "2");
    EXPECT_EQ(l.Righe[235 - 1], "0.800");
    EXPECT_EQ(l.Righe[236 - 1], "1.000");
    EXPECT_EQ(l.Righe[238 - 1], FormatoF3(0.5 * 270));

    const TRecord &parete = r[3];
    EXPECT_EQ(parete.Righe[6 - 1], FormatoF3(27 / 2.7));
    EXPECT_EQ(parete.Righe[7 - 1], "Medio");
    EXPECT_EQ(parete.Righe[8 - 1], "Sud");
    EXPECT_EQ(parete.Righe[9 - 1], "Parete");
    EXPECT_EQ(parete.Righe[10 - 1], "90.000");
    EXPECT_EQ(parete.Righe[11 - 1], "Esterna");
    EXPECT_EQ(parete.Righe[18 - 1], "2.649");
    // The fourth of the five elements after the south wall's openings (10 + 3).
    const TRecord &tetto = r[13];
    EXPECT_EQ(tetto.Righe[9 - 1], "Tetto");
    EXPECT_EQ(tetto.Righe[12 - 1], "Irradiato");

    // The shaded window, the plain one and the door with Fc 0.
    const TRecord &f1 = r[5], &f2 = r[7], &p = r[9];
    EXPECT_EQ(r[4].Righe[1], std::to_string(finestre[0]));
    EXPECT_EQ(f1.Righe[8 - 1], std::to_string(finestre[0]));
    EXPECT_EQ(f1.Righe[6 - 1], "0.600");
    EXPECT_EQ(f1.Righe[7 - 1], "Finestra");
    EXPECT_EQ(f1.Righe[9 - 1], "-1");
    EXPECT_EQ(f1.Righe[15 - 1], "Esterno");
    EXPECT_EQ(f1.Righe[16 - 1], "Scuro");
    EXPECT_EQ(f1.Righe[17 - 1], "7.200");
    EXPECT_EQ(f2.Righe[15 - 1], "Nessuno");
    EXPECT_EQ(f2.Righe[16 - 1], "");
    // A stored Fc of 0 is written as 1.000, while the window's 0.6 passes through unchanged.
    EXPECT_EQ(p.Righe[6 - 1], "1.000");
    EXPECT_EQ(p.Righe[7 - 1], "Porta");
    EXPECT_EQ(p.Righe[9 - 1], "0");
    EXPECT_EQ(p.Righe[10 - 1], "0");
    EXPECT_EQ(p.Righe[17 - 1], "0.000");
    EXPECT_EQ(p.Righe[3 - 1], "2.000");
    EXPECT_EQ(p.Righe[5 - 1], "2.000");

    const TRecord &v = r.back();
    EXPECT_EQ(v.Righe, (std::vector<std::string>{"IDATIEDIFICIOVICINO", "12.000", "20.000", "15.000", "0.000", "0.000",
                                                 "Sud", "0.000"}));
    // The unit without rooms adds no key, so the list holds just the one heated room.
    ASSERT_EQ(chiavi.Items().size(), 1u);
    EXPECT_EQ(chiavi.Items()[0].ID, locale);
}

TEST_F(CarichiEstivi, AWallOfTheTablesGivesItsGrossAreaAndLengthBesideItsNetArea)
{
    // The south wall as its page keeps it: 27 m² gross, its two windows and
    // the door taken away from the area.
    const int sud = Valore("SELECT ParentID FROM Stanze_Strutture_Serramenti WHERE ID = ?", finestre[0]).AsInteger();
    // 27 - 4.5 - 1.8 = 20.7 is now the stored area. The writer must still give 27.000 as the gross
    // area and 27 / 2.7 = 10 as the length, not 20.7 / 2.7.
    Esegui("UPDATE Stanze_Strutture SET Area = 27 - 2 * 2.25 - 1.8 WHERE ID = ?", sud);
    TLocaliIDList chiavi;
    const std::vector<TRecord> r = Records(Interscambio(chiavi));
    const TRecord &parete = r[3];
    ASSERT_EQ(parete.Tag, "IPARETE");
    EXPECT_EQ(parete.Righe[4 - 1], "20.700");         // net
    EXPECT_EQ(parete.Righe[5 - 1], "27.000");         // gross
    EXPECT_EQ(parete.Righe[6 - 1], FormatoF3(27 / 2.7));  // its length along the room's height
    // The building's total is of the net areas: 20.7 + 3 x 27 + 100 + 100.
    EXPECT_EQ(r[0].Righe[51 - 1], FormatoE(301.7));
}

// A dwelling's storeys are the floors its rooms are on: a room added on the
// ground floor makes the unit a two-storey one, another on the first floor
// does not add a storey.
TEST_F(CarichiEstivi, TheDwellingCarriesItsStoreys)
{
    const int zona = Valore("SELECT ParentID FROM Stanze WHERE ID = ?", locale).AsInteger();
    for (const auto &[nome, piano] : {std::pair{"Cucina", 0}, std::pair{"Camera", 1}})
        Oggetto(doc->Stanze, nome, zona, document::tree::kStanzaRiscaldata, 2,
                {{"ParentID", zona}, {"Area", 20.0}, {"Volume", 54.0}, {"Piano", piano}});
    TLocaliIDList chiavi;
    const std::vector<TRecord> r = Records(Interscambio(chiavi));
    ASSERT_EQ(r[1].Tag, "IALLOGGIO");
    // The rooms stand on floors 1, 0 and 1. Two different floors make two storeys, and floor 0
    // counts as one.
    EXPECT_EQ(r[1].Righe[3 - 1], "2");
    EXPECT_EQ(r[1].Righe[4 - 1], "3");  // its rooms
}

TEST_F(CarichiEstivi, WithoutNeighboursLineTwentyIsZero)
{
    // With no data on neighbours the count must still be written as "0", and the file then ends
    // with the second unit's record.
    Generali({{"Ostruzioni", Variant::Null()}});
    TLocaliIDList chiavi;
    const std::vector<TRecord> r = Records(Interscambio(chiavi));
    EXPECT_EQ(r[0].Righe[20 - 1], "0");
    EXPECT_NE(r.back().Tag, "IDATIEDIFICIOVICINO");
}

TEST_F(CarichiEstivi, TheGoldenInterchangeFileIsWhatTheWriterGives)
{
    TLocaliIDList chiavi;
    const std::string scritto = Interscambio(chiavi);
    // With this variable set, the test compares the file with what it has just written into it, so
    // such a run proves nothing. Regenerate, read the difference in the golden file, then run
    // again without the variable.
    if (std::getenv("KELVO_RIGENERA_CARICHI_ESTIVI")) ScriviFileEstivo(GoldenInterscambio(), scritto);
    EXPECT_EQ(scritto, LeggiFileEstivo(GoldenInterscambio()));
}

// --- the hand-off

// A shell script standing in for Estalon: it writes its arguments beside
// itself and answers with the given result file (or runs for ever).
class ConsegnaEstiva : public CarichiEstivi {
protected:
    std::string programmi, temporanei, risultato;
    // Message requests caught by the handler in SetUp, in the order they came. The list grows
    // through the whole test, so tests with several cases clear it before each one.
    std::vector<framework::ui::TMessageRequest> messaggi;
    framework::ui::TMessageHandler precedente;
    std::string tmpdirPrima;
    // Tells an unset TMPDIR from an empty one, so that TearDown can restore exactly what was
    // there.
    bool c_eraTmpdir = false;

    void SetUp() override
    {
        CarichiEstivi::SetUp();
        // Both folder names hold a blank on purpose: a path that is split or left unquoted on its
        // way to the program then fails the tests.
        programmi = dir + "/cartella programmi";
        temporanei = dir + "/cartella temporanea";
        fs::create_directories(programmi);
        fs::create_directories(temporanei);
        // The old value is saved before TMPDIR is turned to the test's own folder. That folder
        // starts empty, so whatever is found in it after a run was left there by the run.
        if (const char *t = std::getenv("TMPDIR")) tmpdirPrima = t, c_eraTmpdir = true;
        ::setenv("TMPDIR", temporanei.c_str(), 1);
        // Answers each message at once with Ok, so no modal box can hold up the test. The handler
        // keeps a pointer to this fixture and must be removed before the fixture goes away.
        precedente = framework::ui::SetMessageHandler([this](const framework::ui::TMessageRequest &r) {
            messaggi.push_back(r);
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(precedente);
        if (c_eraTmpdir) ::setenv("TMPDIR", tmpdirPrima.c_str(), 1);
        else ::unsetenv("TMPDIR");
        CarichiEstivi::TearDown();
    }
    // Writes an executable script and returns its path. The name is always the same, so a second
    // call replaces the script of the first.
    std::string Programma(const std::string &corpo)
    {
        const std::string p = programmi + "/Estalon";
        ScriviFileEstivo(p, "#!/bin/sh\n" + corpo);
        ::chmod(p.c_str(), 0755);
        return p;
    }
    // Answers with the result's bytes.
    std::string Risponde(const std::string &bytes)
    {
        risultato = dir + "/risposta.txt";
        ScriviFileEstivo(risultato, bytes);
        // The first argument is the interchange file, the second the file where the result is
        // expected. The arguments are noted before the answer is written, so argomenti.txt also
        // proves that the program was started at all.
        return Programma("printf '%s\\n%s\\n' \"$1\" \"$2\" > \"" + dir + "/argomenti.txt\"\ncat \"" + risultato +
                         "\" > \"$2\"\n");
    }
    // Exceptions are let through to the test; failures of the program itself arrive as messages in
    // messaggi.
    void Consegna(const std::string &programma)
    {
        ui::TEsportazioneEstivo e;
        e.Programma = programma;
        e.Execute(*doc);
    }
    // Returns a Variant and not a number, because "nothing stored" (null) must stay distinct from
    // a power of 0.
    Variant Potenza(int id) { return Valore("SELECT PotenzaEstiva FROM Stanze WHERE ID = ?", id); }
    bool TemporaneiVuoti() { return fs::is_empty(temporanei); }
    // A second room of the same name in the zone.
    int Gemello()
    {
        // It has the same name as the fixture's room, so its key becomes "Soggiorno [1]".
        return Oggetto(doc->Stanze, "Soggiorno", zona, document::tree::kStanzaRiscaldata, 2,
                       {{"ParentID", zona}, {"Area", 10.0}, {"Volume", 27.0}, {"AltezzaPiano", 2.7}});
    }
};

TEST_F(ConsegnaEstiva, PathsWithBlanksArriveWholeAndPowersAreStored)
{
    const int gemello = Gemello();
    // A colon inside the name: the value must be taken after the last colon of "Bagno: piano 1:
    // -12", not after the first.
    const int colon = Oggetto(doc->Stanze, "Bagno: piano 1", zona, document::tree::kStanzaRiscaldata, 3,
                              {{"ParentID", zona}, {"Area", 5.0}, {"Volume", 13.5}, {"AltezzaPiano", 2.7}});
    // Adding the rooms may have marked the document as changed; the flag is cleared so that only
    // the hand-off can set it.
    doc->SetModified(false);
    Consegna(Risponde("***********\r\nLuglio\r\n\r\nALLOGGIO1\r\nSoggiorno:  1500\r\nSoggiorno [1]:  1234\r\n"
                    "Bagno: piano 1:  -12\r\nNessuno:  99\r\n\r\n"));
    // The stored powers are a change the save must keep.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(messaggi.empty()) << (messaggi.empty() ? "" : messaggi[0].Text.toStdString());
    const std::string argomenti = LeggiFileEstivo(dir + "/argomenti.txt");
    const size_t a = argomenti.find('\n');
    ASSERT_NE(a, std::string::npos);
    // Subtracting 2 takes off the line feed between the two paths and the one at the end.
    const std::string primo = argomenti.substr(0, a), secondo = argomenti.substr(a + 1, argomenti.size() - a - 2);
    // If a blank had split the path, the script's first argument would end at "cartella" and its
    // parent would be another folder.
    EXPECT_EQ(fs::path(primo).parent_path(), fs::path(temporanei));
    EXPECT_EQ(fs::path(secondo).parent_path(), fs::path(temporanei));
    EXPECT_NE(primo, secondo);
    EXPECT_EQ(Potenza(locale).AsFloat(), 1500);
    EXPECT_EQ(Potenza(gemello).AsFloat(), 1234);
    EXPECT_EQ(Potenza(colon).AsFloat(), -12);
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, TheGoldenResultFileFillsTheFixturesRooms)
{
    Consegna(Risponde(LeggiFileEstivo(GoldenRisultati())));
    EXPECT_TRUE(messaggi.empty());
    EXPECT_FALSE(Potenza(locale).IsNullOrEmpty());
    // The golden file has whole numbers, so the stored power is rounded before the room's line is
    // built and searched for.
    EXPECT_NE(LeggiFileEstivo(GoldenRisultati()).find("Soggiorno:  " + std::to_string(std::lround(Potenza(locale).AsFloat()))),
              std::string::npos);
}

// Estalon itself, built beside Kelvo, on the tests' method tables: the
// room gets the power of the golden result file.
TEST_F(ConsegnaEstiva, EstalonCalculatesAndTheRoomGetsItsPower)
{
    // Goes three levels up from the running test binary to the build folder. The path to Estalon
    // below depends on this depth, so moving the test binary to another level breaks it.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path().parent_path();
    const std::string estalon = (build / "src/apps/kelvo/Estalon").string();
    ASSERT_TRUE(fs::exists(estalon)) << estalon;
    fs::create_directories(dir + "/metodo");
    estalon_test::CreaDatabaseCompleto(dir + "/metodo/Data.mdb");
    estalon_test::TVariabile dati("ESTALON_DATA_DIR", dir + "/metodo");
    estalon_test::TVariabile configurazione("KELVO_CONFIG_HOME", dir + "/config");
    // Estalon's windows keep their runtime files out of the temporary folder.
    fs::create_directories(dir + "/runtime");
    // XDG_RUNTIME_DIR is expected to be accessible to its owner alone, and Qt warns about a folder
    // with wider permissions.
    fs::permissions(dir + "/runtime", fs::perms::owner_all);
    estalon_test::TVariabile runtime("XDG_RUNTIME_DIR", dir + "/runtime");
    // Estalon keeps its results window open until the user closes it: once
    // the result file is written, the test ends its own child as the user
    // would close the window.
    // A file still being written under a loaded machine is not yet the result:
    // it must read the same at two ticks in a row.
    QTimer chiusura;
    chiusura.setInterval(100);
    // What the last tick read. Inside this test the name hides the fixture's message handler of
    // the same name.
    std::string precedente;
    QObject::connect(&chiusura, &QTimer::timeout, [&] {
        std::string risultato;
        // The folder holds the interchange file as well. The result is recognised by the stars it
        // starts with, whereas the interchange file starts with a record tag.
        for (const auto &f : fs::directory_iterator(temporanei)) {
            const std::string t = LeggiFileEstivo(f.path().string());
            if (t.rfind("***", 0) == 0) risultato = t;
        }
        // An empty read never counts as finished, otherwise two ticks before the file exists would
        // already end Estalon.
        const bool scritto = !risultato.empty() && risultato == precedente;
        precedente = risultato;
        if (!scritto) return;
        // The children of this process, by their ids.
        const std::string self = std::to_string(::getpid());
        // Linux lists here the process IDs started by one thread, separated by blanks. The main
        // thread's ID equals the process ID, hence the same number twice. The name check below
        // spares any other child.
        std::istringstream figli(LeggiFileEstivo("/proc/" + self + "/task/" + self + "/children"));
        for (int pid = 0; figli >> pid;)
            if (LeggiFileEstivo("/proc/" + std::to_string(pid) + "/comm") == "Estalon\n") ::kill(pid, SIGTERM);
    });
    chiusura.start();
    Consegna(estalon);
    chiusura.stop();
    // Ending Estalon with SIGTERM after its result is written must be taken as a normal end: no
    // message, and the power is stored.
    EXPECT_TRUE(messaggi.empty()) << (messaggi.empty() ? "" : messaggi[0].Text.toStdString());
    const std::string golden = LeggiFileEstivo(GoldenRisultati());
    const size_t riga = golden.find("Soggiorno:  ");
    ASSERT_NE(riga, std::string::npos);
    // 12 is the length of "Soggiorno:  " with its two blanks; atof stops by itself at the line
    // end.
    EXPECT_EQ(Potenza(locale).AsFloat(), std::atof(golden.c_str() + riga + 12));
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, HeaderOnlyStoresNothingAndSaysNothing)
{
    // Cleared so that the check after the hand-off shows that a result without rooms does not mark
    // the document as changed.
    doc->SetModified(false);
    Consegna(Risponde("***********\r\nLuglio\r\n\r\n"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(messaggi.empty());
    EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, ABadLineStoresNothingAndIsReported)
{
    const int gemello = Gemello();
    // Two good lines come before the bad one. Neither room may get its power, so the whole file
    // has to be read before anything is stored.
    Consegna(Risponde("Soggiorno:  100\r\nSoggiorno [1]:  200\r\nx:  abc\r\n"));
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_TRUE(messaggi[0].Text.startsWith(QString::fromUtf8(kErroreCalcoloEstivo)));
    EXPECT_TRUE(messaggi[0].Text.contains("x:  abc"));
    EXPECT_EQ(messaggi[0].Type, framework::ui::TMsgDlgType::Error);
    EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
    EXPECT_TRUE(Potenza(gemello).IsNullOrEmpty());
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, MissingProgramOrNoResultIsAnError)
{
    const struct {
        const char *Caso;
        std::string Programma;
    } casi[] = {
        {"missing program", programmi + "/Assente"},
        {"empty result", Programma("exit 0\n")},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        messaggi.clear();
        Consegna(c.Programma);
        ASSERT_EQ(messaggi.size(), 1u);
        EXPECT_EQ(messaggi[0].Text, QString::fromUtf8(kErroreCalcoloEstivo));
        EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
        EXPECT_TRUE(TemporaneiVuoti());
    }
}

// Estalon stops with a box of its own (its method tables missing, a damaged
// interchange file): the user reads that box, not a second one from Kelvo.
TEST_F(ConsegnaEstiva, WhatEstalonHasToldIsNotToldAgain)
{
    const struct {
        const char *Caso;
        int Esito;
        bool Messaggio;
    } casi[] = {
        {"told by Estalon", kEsitoEstalonSegnalato, false},
        {"other failure", 1, true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        messaggi.clear();
        Consegna(Programma("exit " + std::to_string(c.Esito) + "\n"));
        // The exit code decides: kEsitoEstalonSegnalato leaves the user without a second box,
        // while 1 brings Kelvo's own error. Nothing is stored in either case.
        ASSERT_EQ(messaggi.size(), c.Messaggio ? 1u : 0u);
        if (c.Messaggio) {
            EXPECT_EQ(messaggi[0].Text, QString::fromUtf8(kErroreCalcoloEstivo));
        }
        EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
        EXPECT_TRUE(TemporaneiVuoti());
    }
}

TEST_F(ConsegnaEstiva, CancelEndsARunThatNeverEndsAndStoresNothing)
{
    // A valid result is written first, so the test shows that cancel throws it away. With exec,
    // sleep takes over the shell's process; otherwise ending the shell would leave sleep running
    // for 600 seconds.
    const std::string programma = Programma("echo \"Soggiorno:  1\" > \"$2\"\nexec sleep 600\n");
    bool premuto = false;
    QTimer clic;
    clic.setInterval(50);
    // The waiting window exists only while Consegna runs, so a repeating timer looks for it and
    // presses its button once it is visible.
    QObject::connect(&clic, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == ui::kNomeAttesaEstalon && w->isVisible())
                if (auto *b = w->findChild<QPushButton *>("btnAnnulla")) {
                    premuto = true;
                    b->click();
                }
    });
    clic.start();
    const auto inizio = std::chrono::steady_clock::now();
    Consegna(programma);
    clic.stop();
    EXPECT_TRUE(premuto);
    // Far below the 600 seconds of the script, so the run was really cut off, with room left for a
    // slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(30));
    EXPECT_TRUE(messaggi.empty());
    EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, AFailedInterchangeFileReachesTheCallerAndStartsNothing)
{
    // A window row the writer cannot read.
    Esegui("DROP TABLE Vetrate");
    // The writer's exception passes through Consegna and is not turned into a message. The missing
    // argomenti.txt shows that the program was not started, and the temporary files are removed
    // all the same.
    EXPECT_THROW(Consegna(Risponde("Soggiorno:  100\r\n")), std::exception);
    EXPECT_FALSE(fs::exists(dir + "/argomenti.txt"));
    EXPECT_TRUE(messaggi.empty());
    EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
    EXPECT_TRUE(TemporaneiVuoti());
}

TEST_F(ConsegnaEstiva, NoTemporaryFileStopsBeforeAnythingStarts)
{
    ui::TEsportazioneEstivo e;
    e.Programma = Risponde("Soggiorno:  100\r\n");
    // A folder that does not exist makes creating the temporary files fail; the user gets a
    // message of its own for this, not the general calculation error.
    e.CartellaTemporanea = dir + "/non esiste";
    e.Execute(*doc);
    ASSERT_EQ(messaggi.size(), 1u);
    EXPECT_EQ(messaggi[0].Text, QString::fromUtf8(ui::kFileTemporaneiEstivi));
    EXPECT_FALSE(fs::exists(dir + "/argomenti.txt"));
    EXPECT_TRUE(Potenza(locale).IsNullOrEmpty());
}

// --- the summer checks

struct Liste : framework::TVerificaDatiRules {
    // Left empty so that the lists hold only the rows that TControlliEstivo puts in them.
    void RunChecks(framework::TDocumentBase *) override {}
};

class ControlliEstivi : public CarichiEstivi {
protected:
    // Runs the checks into new lists, so rows of earlier calls do not add up, and returns the
    // descriptions in their order. The tests compare whole lists, so an extra row fails as well as
    // a missing one. The summer checks may put nothing in Importanti.
    std::vector<std::string> Righe()
    {
        Liste l;
        TControlliEstivo(l, *doc).Esegui();
        EXPECT_TRUE(l.Importanti.Empty());
        std::vector<std::string> r;
        for (const auto &x : l.Essenziali.Rows()) r.push_back(x.Descrizione);
        return r;
    }
    static bool Contiene(const std::vector<std::string> &righe, const std::string &testo)
    {
        return std::find(righe.begin(), righe.end(), testo) != righe.end();
    }
};

TEST_F(ControlliEstivi, ACompleteProjectHasNoRow)
{
    EXPECT_EQ(Righe(), std::vector<std::string>{"Nessuna zona termica inserita"});
    // The second unit has no zone: without it the project is complete.
    Esegui("DELETE FROM Tree WHERE ID = ?", secondo);
    EXPECT_EQ(Righe(), std::vector<std::string>{});
}

TEST_F(ControlliEstivi, GeneralDataTable)
{
    Esegui("DELETE FROM Tree WHERE ID = ?", secondo);
    const std::string ur = "Umidità relativa estiva interna non compresa tra 35 e 70%";
    // The limits 35 and 70 are themselves allowed. A first month of 0 is reported only as missing,
    // not also as out of order. A neighbour with a width of 0 counts as absent, so its other zeros
    // are not checked.
    const struct {
        editor::testing::Campi Valori;
        std::vector<std::string> Righe;
    } casi[] = {
        {{{"UREstivaInterna", 35.0}}, {}},
        {{{"UREstivaInterna", 70.0}}, {}},
        {{{"UREstivaInterna", 34.9}}, {ur}},
        {{{"UREstivaInterna", 70.1}}, {ur}},
        {{{"PrimoMeseEstivo", 7}, {"UltimoMeseEstivo", 6}}, {"Primo mese di calcolo estivo non antecedente all'ultimo"}},
        {{{"PrimoMeseEstivo", 0}, {"UltimoMeseEstivo", 8}}, {"Primo mese di calcolo estivo"}},
        {{{"ProfiloImpiantoRaff", 0}}, {"Impianto di raffrescamento sempre spento"}},
        {{{"Ostruzioni", std::string("<Document><Nord><Larghezza_adiacente>10</Larghezza_adiacente>"
                                     "<Distanza_adiacente>0</Distanza_adiacente><Altezza_adiacente>0"
                                     "</Altezza_adiacente></Nord></Document>")}},
         {"Parametri edificio adiacente non validi"}},
        {{{"Ostruzioni", std::string("<Document><Nord><Larghezza_adiacente>0</Larghezza_adiacente>"
                                     "<Distanza_adiacente>0</Distanza_adiacente><Altezza_adiacente>0"
                                     "</Altezza_adiacente></Nord></Document>")}},
         {}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Valori[0].first + " " + c.Valori[0].second.AsString());
        // All fields used in the table go back to valid values first, so that no case sees what
        // the one before it changed.
        Generali({{"UREstivaInterna", 50.0}, {"PrimoMeseEstivo", 7}, {"UltimoMeseEstivo", 7},
                  {"ProfiloImpiantoRaff", 0xFFFFFF}, {"Ostruzioni", Variant::Null()}});
        Generali(c.Valori);
        EXPECT_EQ(Righe(), c.Righe);
    }
}

TEST_F(ControlliEstivi, StructuresZonesAndRooms)
{
    Esegui("DELETE FROM Tree WHERE ID = ?", secondo);
    Esegui("DELETE FROM Strutture_Strati WHERE ID_Struttura = ?", strutturaPorta);
    EXPECT_EQ(Righe(), std::vector<std::string>{"Struttura: Massa superficiale nulla"});
    Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) "
           "VALUES (?, (SELECT Max(ID) FROM Materiali), 5, 1)",
           strutturaPorta);

    // Zone loads in use but missing.
    Modifica(doc->Zone, zona, {{"DensitaPersone", 0.0}, {"CaricoSensibilePersone", 0.0}, {"NumLampade", 0}});
    // A density of 0 gives no row of its own. The rows come from figures that are used only in
    // part: the lamps keep their wattage but have no number.
    EXPECT_EQ(Righe(), (std::vector<std::string>{"Carico sensibile persone: valore non inserito",
                                                 "Numero lampade: valore non inserito"}));
    // A room with its own data: the zone's loads are not in use.
    Modifica(doc->Stanze, locale, {{"UsaDatiZona", false}, {"NumLampade", 2}, {"PotenzaLampada", 0.0}});
    // The zone's gaps are still there but no longer reported, since the room now uses its own
    // data; its two lamps without power are the only row left.
    EXPECT_EQ(Righe(), std::vector<std::string>{"Potenza unitaria lampada: valore non inserito"});
    // A height of 0.4 m is treated like one not entered, so the check does not merely test for 0.
    Modifica(doc->Stanze, locale, {{"AltezzaPiano", 0.4}, {"PotenzaLampada", 20.0}});
    EXPECT_EQ(Righe(), std::vector<std::string>{"Altezza del locale: valore non inserito"});
    // A room without structures.
    Modifica(doc->Stanze, locale, {{"AltezzaPiano", 2.7}});
    Esegui("DELETE FROM Tree WHERE ID IN (SELECT ID FROM Stanze_Strutture WHERE ParentID = ?)", locale);
    EXPECT_EQ(Righe(), std::vector<std::string>{"Nessuna struttura nel locale"});
}

TEST_F(ControlliEstivi, TheWindowIsShownOnlyWithEssentialRows)
{
    int id = -1;
    std::string percorso;
    Esegui("DELETE FROM Tree WHERE ID = ?", secondo);
    // Without essential rows no window opens, the call returns 3 at once and the caller's ID stays
    // as it was.
    EXPECT_EQ(ui::VerificaDatiEstivi(*doc, nullptr, nullptr, id, percorso), 3);
    EXPECT_EQ(id, -1);

    Generali({{"ProfiloImpiantoRaff", 0}});
    bool mostrata = false;
    // Queued before the call below because that call blocks in the window's own event loop, where
    // the timer then fires.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<ui::TVerificaDatiEstivo *>(w); f && f->isVisible()) {
                mostrata = true;
                // A double click on the first row closes the window and hands the row's node and
                // control back through id and percorso.
                f->GridDoubleClick(f->gridEssenziali, 0);
            }
    });
    EXPECT_EQ(ui::VerificaDatiEstivi(*doc, nullptr, nullptr, id, percorso), 1);
    EXPECT_TRUE(mostrata);
    EXPECT_EQ(id, NodoDiTipo(104));
    EXPECT_EQ(percorso, "btnDatiEstivo");
}

TEST_F(ControlliEstivi, WithTheWindowsTreeEachRowNamesWhereItsItemStands)
{
    Generali({{"ProfiloImpiantoRaff", 0}});
    framework::TDBVirtualTree albero;
    framework::TTreeFormRules regole(albero);
    doc->Tree.Open();
    regole.DataSource.SetDataSet(&doc->Tree);
    albero.FullExpand();
    std::vector<std::string> posizioni;
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<ui::TVerificaDatiEstivo *>(w); f && f->isVisible()) {
                // The rows are copied while the window is still open; reject() then ends its event
                // loop, without which the call below would not return.
                for (const framework::TVerificaDatiRow &r : f->Essenziali.Rows())
                    posizioni.push_back(r.Localizzazione);
                f->reject();
            }
    });
    int id = -1;
    std::string percorso;
    EXPECT_EQ(ui::VerificaDatiEstivi(*doc, nullptr, &albero, id, percorso), 1);
    ASSERT_FALSE(posizioni.empty());
    // The rows of an item in the tree say where it is; the others have none to give.
    EXPECT_TRUE(std::any_of(posizioni.begin(), posizioni.end(), [](const std::string &p) { return !p.empty(); }));
}

// Two rooms one above the other in the floor plan, the slab between them of
// the kind given.
class ControlliEstiviLayout : public ControlliEstivi {
protected:
    // Owned by the document, which received it as a unique_ptr; this is only a typed view of it
    // and must not be deleted.
    layout::TLayoutStorage *storage = nullptr;
    int freddo = 0, interpiano = 0;

    void SetUp() override
    {
        ControlliEstivi::SetUp();
        Esegui("DELETE FROM Tree WHERE ID = ?", secondo);
        doc->SetLayoutStorage(std::make_unique<layout::TLayoutStorage>(*doc));
        storage = dynamic_cast<layout::TLayoutStorage *>(doc->LayoutStorage());
        Generali({{"CAD", true}});
        if (!NodoDiTipo(document::tree::kLayout)) doc->AddTreeNode("Disegno", Variant::Null(), 132, 80);
        // The tree node comes first because its ID is also the key of the matching row in Zone or
        // Strutture. Those rows are inserted by plain SQL, so the open datasets are queried again
        // to see them.
        freddo = doc->AddTreeNode("Sottotetto", NodoDiTipo(document::tree::kZoneNonCalcolate),
                                  document::tree::kZonaNonCalcolata, 1);
        Esegui("INSERT INTO [Zone] (ID, Riscaldata, Tipo, Classificazione) VALUES (?, 0, 1, 0)", freddo);
        doc->Zone.Requery();
        interpiano = doc->AddTreeNode("Solaio interpiano", NodoDiTipo(document::tree::kSolai), 50, 10);
        Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Rsi, Rse, U) VALUES (?, 4, 20, 0.13, 0.13, 2.5)",
               interpiano);
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) "
               "VALUES (?, (SELECT Max(ID) FROM Materiali), 20, 1)",
               interpiano);
        doc->Tree.Requery();
        doc->Strutture.Requery();
    }
    // Draws two floors 3 m apart, each with one room of 5 by 4. The lower room is always heated,
    // the upper one only with caldoSopra. The model is emptied first, so a test may call this
    // several times.
    void Disegna(bool caldoSopra, double tiSotto, double tiSopra, double altezza = 2.7)
    {
        namespace lm = layout::model;
        const int parete = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 0").AsInteger();
        const int pavimento = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 2").AsInteger();
        const int tetto = Valore("SELECT MIN(ID) FROM Strutture WHERE Tipologia = 6").AsInteger();
        lm::TKelvoManager &m = storage->Model();
        m.Clear();
        m.BeginUpdate();
        for (int i = 0; i < 2; ++i) {
            lm::TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->SetQuota(3.0 * i);
            lm::test::Box(*f, 0, 0, 5, 4, 0.3);
            for (int k = 0; k < f->GetWallCount(); ++k) f->GetWall(k)->SetStruttura(parete, 0);
            lm::TKelvoRoom *r = f->AddRoom(lm::test::G(2.5, 2));
            const bool caldo = i == 0 || caldoSopra;
            r->SetZone(caldo ? zona : freddo, caldo ? "Zona" : "Sottotetto", false, caldo, caldo);
            r->SetNome(i ? "Camera" : "Soggiorno");
            r->Ti = i ? tiSopra : tiSotto;
            r->AltezzaPiano = altezza;
        }
        m.EndUpdate();
        m.CompassPresent = true;
        // Slabs get their types after EndUpdate, when both floors are in place. One between two
        // rooms takes the inner slab, one with only Locale1 the roof, and the rest the ground
        // floor. Save comes last so that these types are stored too.
        for (int i = 0; i < m.GetSolaioCount(); ++i) {
            lm::TSolaio &s = m.GetSolaio(i);
            if (s.Locale1 && s.Locale2) lm::SetSolaioStruttura(s, interpiano, 4, 0.2);
            else if (s.Locale1) lm::SetSolaioStruttura(s, tetto, 6, 0.3);
            else lm::SetSolaioStruttura(s, pavimento, 2, 0.3);
        }
        storage->Save();
    }
};

TEST_F(ControlliEstiviLayout, SlabFlowAndRoomHeightInTheFloorPlan)
{
    const std::string ascendente = "Richiesto solaio interno (flusso ascendente)";
    // Both heated at the same temperature: no flow row.
    Disegna(true, 20, 20);
    std::vector<std::string> r = Righe();
    EXPECT_FALSE(Contiene(r, ascendente));
    EXPECT_FALSE(Contiene(r, "Richiesto solaio interno (flusso discendente)"));
    // Warmer below: the slab must be an internal ceiling.
    Disegna(true, 22, 20);
    // With 22 degrees below and 20 above the heat flows upwards, so a slab whose type does not
    // suit that direction is reported.
    EXPECT_TRUE(Contiene(Righe(), ascendente));
    // A drawn room without height, named by its object and control.
    Disegna(true, 20, 20, 0);
    // The rows themselves are needed here, for their ID and control; Righe() gives only the
    // descriptions.
    Liste l;
    TControlliEstivo(l, *doc).Esegui();
    int altezze = 0;
    for (const auto &x : l.Essenziali.Rows())
        if (x.Descrizione == "Altezza del locale: valore non inserito") {
            ++altezze;
            // Both rows point to the drawing's node, not to a room, because drawn rooms are
            // reached through the drawing. Which field is meant is told by the control text.
            EXPECT_EQ(x.ID, NodoDiTipo(132));
            EXPECT_NE(x.Controllo.find("|Estivo.edAltezzaPiano"), std::string::npos) << x.Controllo;
        }
    EXPECT_EQ(altezze, 2);  // one row for each room
}

TEST_F(ControlliEstiviLayout, ADrawnProjectWritesTheRoomsOfItsDrawing)
{
    Disegna(true, 20, 20);
    TLocaliIDList chiavi;
    const std::vector<TRecord> r = Records(Interscambio(chiavi));
    std::vector<std::string> locali;
    for (const TRecord &x : r)
        if (x.Tag == "IAMBIENTE") locali.push_back(x.Righe[1]);
    // The lower floor comes first, and the room kept in the tables is not written beside the drawn
    // ones.
    EXPECT_EQ(locali, (std::vector<std::string>{"Soggiorno", "Camera"}));
    EXPECT_EQ(chiavi.Items().size(), 2u);
}

TEST_F(ControlliEstivi, FormatControlloOfLayoutRows)
{
    EXPECT_EQ(TControlliEstivo::FormatControllo(42), "42");
    // Without a kind the number is dropped too, even when it is not 0; a number of 0 is left out
    // after a kind.
    EXPECT_EQ(TControlliEstivo::FormatControllo(42, "", 3), "42");
    EXPECT_EQ(TControlliEstivo::FormatControllo(42, "Solai", 3), "42|Solai|3");
    EXPECT_EQ(TControlliEstivo::FormatControllo(42, "Terreno", 0), "42|Terreno");
}

} // namespace
} // namespace kelvo::exchange

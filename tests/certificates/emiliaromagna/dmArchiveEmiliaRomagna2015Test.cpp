// The Emilia-Romagna 2015 look-up archive on a fixture file built from the
// shipped structure and made-up test rows (not the register's codes): the
// look-ups, and the refusals that name the file or the table.
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "TestPaths.h"

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::certificates::emiliaromagna {
namespace {

namespace fs = std::filesystem;

// Made-up test rows, with the keys that carry behaviour.
const char *kRigheProva =
    "INSERT INTO ClasseEnergetica VALUES (4, 'A1'), (8, 'B');"
    "INSERT INTO CodiciCatastali VALUES (100, 'A944'), (101, 'H223');"
    "INSERT INTO CodiciCatastaliSezioni VALUES (100, 'A', 'Sezione A (prova)', 71), (100, 'B', 'Sezione B (prova)', 72);"
    "INSERT INTO TipoMetodologiaCalcolo VALUES (1, 'Metodo 1 (prova)'), (4, 'Metodo 4 (prova)');"
    "INSERT INTO ChiusureCoperturaOpache VALUES (1, 'Altro (prova)'), (6, 'Assente (prova)');"
    "INSERT INTO ChiusureBasamento VALUES (1, 'Altro (prova)'), (4, 'Assente (prova)');"
    "INSERT INTO TitoloAbilitativo VALUES (1, 'Permesso (prova)', 1), (3, 'Senza numero (prova)', 1);";

// Fixture that gives each test a directory under the test temp path, named with the process ID so
// that two runs of the program at once do not share files. SetUp makes the directory but no
// archive; a test calls Crea for the file it needs and then opens it through
// TArchiveEmiliaRomagna2015. TearDown removes the directory with whatever was built in it.
struct ArchivioEmiliaRomagna2015 : ::testing::Test {
    fs::path cartella, file;
    void SetUp() override
    {
        cartella = fs::path(::testing::TempDir()) / ("er2015-" + std::to_string(::getpid()));
        fs::create_directories(cartella);
        file = cartella / "DataER_2015.mdb";
    }
    void TearDown() override { fs::remove_all(cartella); }
    // Runs the structure script, then the made-up rows, then extra, as one text. extra comes last
    // so that it can undo what came before, as the DROP TABLE below does; righe = false leaves the
    // tables without the made-up rows.
    void Crea(const std::string &extra, bool righe = true)
    {
        std::ifstream in(std::string(KELVO_SOURCE_DIR) + "/data/DataER_2015.sql");
        std::ostringstream s;
        s << in.rdbuf();
        db::SqliteDatabase d;
        d.Open(file.string());
        d.ExecuteNative(s.str() + (righe ? kRigheProva : "") + extra);
        // Closed here because the archive under test opens the same file through its own
        // connection.
        d.Close();
    }
};

TEST_F(ArchivioEmiliaRomagna2015, RicercheDeiCodici)
{
    Crea("");
    TArchiveEmiliaRomagna2015 a(true);
    a.Open(file.string());
    EXPECT_EQ(a.LookupClasseEnergeticaID("B").AsInteger(), 8);
    // An unknown code gives a null Variant, not zero and not an exception.
    EXPECT_TRUE(a.LookupClasseEnergeticaID("Z9").IsNull());
    const Variant comune = a.LookupCodiceCatastaleID("A944");
    ASSERT_FALSE(comune.IsNullOrEmpty());
    // A section is found by municipality and letter together: the municipality 100 with "B" is the
    // row holding 72.
    EXPECT_EQ(a.LookupSezioneID(comune, "B").AsInteger(), 72);
    EXPECT_TRUE(a.LookupSezioneID(comune, "C").IsNull());
    EXPECT_TRUE(a.HaSezioni(comune));
    // H223 is in the table with ID 101 but has no section rows, and a null municipality likewise
    // counts as having none.
    EXPECT_FALSE(a.HaSezioni(a.LookupCodiceCatastaleID("H223")));
    EXPECT_FALSE(a.HaSezioni(Variant::Null()));
    // A text that would change the statement is only a value.
    EXPECT_TRUE(a.LookupClasseEnergeticaID("B' OR '1'='1").IsNull());
    const auto metodi = a.Elenco("TipoMetodologiaCalcolo", "ID", "Descrizione");
    ASSERT_EQ(metodi.size(), 2u);
    // The rows hold the IDs 1 and 4, so the second entry ties the constant to 4.
    EXPECT_EQ(metodi[1].first.AsInteger(), kMetodoConSottoMetodoER);
    // Table and column names cannot be bound as SQL parameters the way values are, so a name the
    // archive does not accept must end in EWarning.
    EXPECT_THROW(a.Lookup("Tree", {"ID"}, {Variant(1)}, "Nome"), EWarning);
    EXPECT_THROW(a.Lookup("ClasseEnergetica", {"ID; DROP TABLE x"}, {Variant(1)}, "Descrizione"), EWarning);
    EXPECT_EQ(TArchiveEmiliaRomagna2015::Titoli().size(), 24u);
    EXPECT_STREQ(TArchiveEmiliaRomagna2015::Titoli().front().Descrizione, "Agr.");
    EXPECT_EQ(a.GetClass().GetDisplayName(), "Archivio dati esportazione Emilia Romagna 2015");
}

TEST_F(ArchivioEmiliaRomagna2015, RifiutiCheNominanoFileETabella)
{
    TArchiveEmiliaRomagna2015 a(true);
    try {
        // Nothing has called Crea yet, so the file is missing; ADD_FAILURE is reached only if Open
        // returns without throwing.
        a.Open(file.string());
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("DataER_2015.mdb"), std::string::npos) << e.what();
    }
    Crea("DROP TABLE ChiusureTrasparenti;");
    try {
        // The object that has just refused one file is used again: a failed Open must leave it
        // able to try another.
        a.Open(file.string());
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("ChiusureTrasparenti"), std::string::npos) << e.what();
    }
    // The earlier database still holds the made-up rows, and this step needs empty tables, so it
    // starts from a new file.
    fs::remove(file);
    Crea("", false);
    // Empty tables do not stop Open; the refusal comes later, from RichiediRighe, and names both
    // table and file.
    a.Open(file.string());
    try {
        a.RichiediRighe("ClasseEnergetica");
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_NE(std::string(e.what()).find("ClasseEnergetica"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("DataER_2015.mdb"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace kelvo::certificates::emiliaromagna

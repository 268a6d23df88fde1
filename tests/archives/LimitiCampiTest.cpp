// The values the physical fields of the archives refuse, and those they take.

#include "archives/LimitiCampi.h"

#include "archives/MaterialiRegole.h"
#include "archives/VetrateRegole.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace kelvo::archives;

TEST(LimitiCampi, OgniCampoFisicoRifiutaCioCheNonPuoEssere)
{
    struct Caso {
        const char *tabella, *campo;
        double valore;
        bool ammesso;
    };
    const Caso casi[] = {
        // A glazing's U of -1.1 made the window's Uw negative.
        {"Vetrate", "U", -1.1, false},
        {"Vetrate", "U", 1.1, true},
        // A glazing that lets no heat through is not a glazing.
        {"Vetrate", "U", 0, false},
        {"Vetrate", "Emissivita2", 1.2, false},
        {"Vetrate", "Emissivita2", 0.84, true},
        {"Vetrate", "ConduttivitaVetro1", 0, false},
        {"Finestre", "Uf", -0.1, false},
        {"Finestre", "Uf1", -0.1, false},
        {"Finestre", "Psi", 0.06, true},
        {"Finestre", "U1", -1, false},
        {"Finestre", "g", 1.01, false},
        {"Finestre", "g", 0.6, true},
        // A conductivity, a conductance, a thickness of a material: never 0.
        {"Materiali", "Lambda", -0.035, false},
        {"Materiali", "Lambda", 0, false},
        {"Materiali", "Lambda", 0.035, true},
        {"Materiali", "Conduttanza", 0, false},
        {"Materiali", "Densita", -1, false},
        {"Materiali", "Densita", 0, true},
        // A structure's layer: more than 0 cm, at most 999.9.
        {"Strati", "Spessore", 0, false},
        {"Strati", "Spessore", -1, false},
        {"Strati", "Spessore", 0.1, true},
        {"Strati", "Spessore", 999.9, true},
        {"Strati", "Spessore", 1000, false},
        {"Strati", "Spessore", std::nan(""), false},
        {"Combustibili", "fp", -1, false},
        {"Combustibili", "fp", 0, true},
        {"Combustibili", "fprinn", -0.5, false},
        {"Combustibili", "cgRefH", 120, false},
        {"Combustibili", "cgRefH", 90, true},
        // Fields without physical bounds take any number.
        {"Finestre", "Nome", -5, true},
        {"Combustibili", "Stato", -1, true},
    };
    for (const Caso &c : casi) {
        const std::string m = ValoreNonAmmesso(c.tabella, c.campo, c.valore);
        EXPECT_EQ(m.empty(), c.ammesso) << c.tabella << "." << c.campo << " = " << c.valore << ": " << m;
    }
    EXPECT_EQ(ValoreNonAmmesso("Materiali", "Lambda", -0.035), "Conduttività non valida: deve essere maggiore di 0.");
    EXPECT_EQ(ValoreNonAmmesso("Strati", "Spessore", 0), "Spessore non valido.");
}

TEST(LimitiCampi, OgniRigaHaUnMessaggioEUnIntervalloNonVuoto)
{
    for (const TLimiteCampo &l : LimitiCampi()) {
        EXPECT_FALSE(l.Messaggio.empty()) << l.Tabella << "." << l.Campo;
        EXPECT_LT(l.Minimo, l.Massimo) << l.Tabella << "." << l.Campo;
        EXPECT_EQ(LimiteCampo(l.Tabella, l.Campo), &l) << "twice: " << l.Tabella << "." << l.Campo;
    }
}

// A row of a user archive that the page writes only with the figures its
// calculation needs: a typed value is refused by its field, an empty one
// when the row is written.
TEST(LimitiCampi, UnaVetrataOUnMaterialeSenzaIlLoroValoreNonSiScrivono)
{
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("kelvo-archivio-" + std::to_string(::getpid()) + ".mdb");
    fs::copy_file(std::string(KELVO_TEST_DATA_DIR) + "/archivi/user-archive-glazing-U0.mdb", file,
                  fs::copy_options::overwrite_existing);
    {
        kelvo::db::TQXConnection c;
        c.SetConnectionString(kelvo::db::JetConnectionString(file.string(), ""));
        c.Open();
        auto vetrata = kelvo::db::NewSQLQuery(c, "SELECT * FROM Vetrate WHERE ID = 3");
        vetrata->Open();
        vetrata->Edit();
        EXPECT_EQ(VetrataIncompleta(*vetrata), "Trasmittanza della vetrata non valida: deve essere maggiore di 0.");
        vetrata->FieldByName("U").Clear();
        EXPECT_EQ(VetrataIncompleta(*vetrata), "Trasmittanza della vetrata non valida: deve essere maggiore di 0.");
        vetrata->FieldByName("U").SetAsFloat(1.1);
        EXPECT_EQ(VetrataIncompleta(*vetrata), "");
        // Without the producer's data the U is the model's, written by the page.
        vetrata->FieldByName("U").SetAsFloat(0);
        vetrata->FieldByName("Dati_Produttore").SetAsBoolean(false);
        EXPECT_EQ(VetrataIncompleta(*vetrata), "");
        vetrata->Cancel();

        auto materiale = kelvo::db::NewSQLQuery(c, "SELECT * FROM Materiali WHERE ID = 3");
        materiale->Open();
        materiale->Edit();
        const struct {
            TModoTermico modo;
            const char *lambda, *conduttanza, *spessore, *errore;
        } casi[] = {
            {TModoTermico::Conduttivita, nullptr, nullptr, nullptr, "Conduttività non valida: deve essere maggiore di 0."},
            {TModoTermico::Conduttivita, "0", nullptr, nullptr, "Conduttività non valida: deve essere maggiore di 0."},
            {TModoTermico::Conduttivita, "0.035", nullptr, nullptr, ""},
            {TModoTermico::ConduttanzaSpessore, nullptr, nullptr, "2", "Conduttanza non valida: deve essere maggiore di 0."},
            {TModoTermico::ConduttanzaSpessore, nullptr, "5.5", nullptr, "Spessore non valido: deve essere maggiore di 0."},
            {TModoTermico::ConduttanzaSpessore, nullptr, "5.5", "2", ""},
        };
        for (const auto &k : casi) {
            SCOPED_TRACE(std::string(k.lambda ? k.lambda : "-") + "/" + (k.conduttanza ? k.conduttanza : "-") + "/" +
                         (k.spessore ? k.spessore : "-"));
            for (auto [campo, valore] : {std::pair{"Lambda", k.lambda}, {"Conduttanza", k.conduttanza},
                                         {"Spessore", k.spessore}}) {
                if (valore) materiale->FieldByName(campo).SetAsFloat(std::stod(valore));
                else materiale->FieldByName(campo).Clear();
            }
            EXPECT_EQ(MaterialeIncompleto(*materiale, k.modo), k.errore);
        }
        materiale->Cancel();
        // A new row is named first and filled in afterwards.
        materiale->Insert();
        EXPECT_EQ(MaterialeIncompleto(*materiale, TModoTermico::Conduttivita), "");
        materiale->Cancel();
    }
    fs::remove(file);
}

// Times the interchange file of the summer cooling loads:
//
//   kelvo_bench_carichi_estivi [FOLDER] [ROOMS] [K]
//       builds a project of ROOMS rooms (500 by default) in one heated zone,
//       each with four walls, a floor and a roof of layered structures and a
//       window, then writes its interchange file K times (3 by default)
//
// Prints the best time and the file's size.

#include "BenchProgettoAmbiente.h"

#include "exchange/EsportazioneEstivo.h"

#include <algorithm>
#include <iostream>

using namespace kelvo;
using namespace kelvo::bench;

// Returns 0 on success and 1 on any standard exception, including the check on the number of rooms
// written.
int main(int argc, char **argv)
{
    try {
        const std::string cartella = argc > 1 ? fs::absolute(argv[1]).string()
                                              : (fs::temp_directory_path() / "kelvo_bench_carichi_estivi").string();
        // Text that is not a number reads as 0 and is raised to 1, so the division by the room
        // count at the end is always defined.
        const int stanze = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;
        const int k = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
        // The folder and the environment are set up first, because the project is created inside
        // them.
        PreparaCartella(cartella);
        Ambiente(cartella);
        NuovoProgetto progetto(cartella);
        document::TDocument &doc = *progetto.doc;
        CostruttoreBase c{doc};
        // The tables of the program archive the file reads beside the climate.
        for (const char *sql :
             {"CREATE TABLE Regioni (ID INTEGER PRIMARY KEY, Nome TEXT)",
              "CREATE TABLE Periodi (ID INTEGER PRIMARY KEY, Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
              "GiornoFine INTEGER, MeseFine INTEGER)",
              "INSERT INTO Periodi VALUES (5, 'E', 15, 10, 15, 4)",
              "ALTER TABLE Province ADD COLUMN EscursioneTempEstivaGiorn DOUBLE",
              "ALTER TABLE Classificazioni ADD COLUMN [is] DOUBLE"})
            db::ExecSQLParams(doc.TechnicalArchive(), sql);
        doc.DatiGenerali.Edit();
        // The summer runs from month 6 to month 8, so three months are covered.
        CostruttoreBase::Scrivi(doc.DatiGenerali, {{"Comune", "Milano"}, {"Prov1", "MI"}, {"Provincia", "MI"},
                                                   {"Zona", "E"}, {"TempEsternaEstiva", 32.0},
                                                   {"PrimoMeseEstivo", 6}, {"UltimoMeseEstivo", 8},
                                                   {"ProfiloImpiantoRaff", 0xFFFFFF}});
        c.Esegui("INSERT INTO Materiali (Nome, Lambda, Densita) VALUES ('Laterizio', 0.5, 1200)");
        const int materiale = c.Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        const int pareti = c.NodoDiTipo(document::tree::kPareti), solai = c.NodoDiTipo(document::tree::kSolai);
        // The order matters: the room loop picks structures by index, 0 for the wall, 1 for the
        // floor, 2 for the roof.
        const struct {
            const char *Nome;
            int Padre, Tipologia;
        } tipi[] = {{"Parete", pareti, 0}, {"Pavimento", solai, 2}, {"Copertura", solai, 6}};
        std::vector<int> strutture;
        for (const auto &t : tipi) {
            // The size is read before the new id is appended, so the positions come out as 1, 2
            // and 3.
            strutture.push_back(c.Oggetto(doc.Strutture, t.Nome, t.Padre, 50, int(strutture.size()) + 1,
                                          {{"Tipologia", t.Tipologia}, {"U", 0.3}}));
            // back() is the id just created; each structure gets a single layer 30 cm thick, all
            // of the one material.
            c.Esegui("INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Spessore, Posizione) VALUES (?, ?, 30, 1)",
                     Variant::Array({strutture.back(), materiale}));
        }
        const int finestra = c.Oggetto(doc.Finestre, "Finestra", c.NodoDiTipo(document::tree::kFinestre), 53, 1,
                                       {{"U", 1.4}, {"Larghezza", 1.2}, {"Infiltrazioni", 1.0}});
        const int zona = c.NodoDiTipo(document::tree::kZonaTermica);
        // The figures for people are given once on the zone; the rooms carry none and are marked
        // with UsaDatiZona instead.
        c.Modifica(doc.Zone, zona, {{"ProfiloPersone", 0xFFFF00}, {"DensitaPersone", 0.04},
                                    {"CaricoSensibilePersone", 65.0}, {"CaricoLatentePersone", 55.0}});
        const double t0 = Ora();
        // One transaction for the whole set: 500 rooms mean 500 x (1 + 6 + 1) = 4000 objects, and
        // committing them one by one would dominate the set-up time.
        doc.Connection.BeginTrans();
        for (int i = 0; i < stanze; ++i) {
            // The volume agrees with area and height: 20 x 2.7 = 54 m3.
            const int locale = c.Oggetto(doc.Stanze, "Stanza " + std::to_string(i + 1), zona,
                                         document::tree::kStanzaRiscaldata, i + 1,
                                         {{"ParentID", zona}, {"Area", 20.0}, {"Volume", 54.0}, {"AltezzaPiano", 2.7},
                                          {"UsaDatiZona", true}});
            // Indexes into strutture for the six elements of a room: four walls, then floor and
            // roof.
            const int elementi[6] = {0, 0, 0, 0, 1, 2};
            for (int e = 0; e < 6; ++e) {
                // The walls take exposures 1 to 4 in turn, while floor and roof take 0.
                const int id = c.Oggetto(doc.Stanze_Strutture, "Elemento", locale, document::tree::kStanzaStruttura,
                                         e + 1, {{"ParentID", locale}, {"StructID", strutture[size_t(elementi[e])]},
                                                 {"Area", 12.0}, {"AreaLorda", 12.0}, {"Esposizione", e < 4 ? e + 1 : 0}});
                // Only the first wall gets a window, so there is one per room.
                if (e == 0)
                    c.Oggetto(doc.Stanze_Strutture_Serramenti, "Finestra", id, document::tree::kFinestra, 1,
                              {{"ParentID", id}, {"StructID", finestra}, {"Area", 1.68}});
            }
        }
        // Rows are committed before the clock for the build is read, so the reported time includes
        // the commit.
        doc.Connection.CommitTrans();
        const double costruzione = Ora() - t0;
        const std::string file = cartella + "/interscambio.txt";
        // Starts far above any real time so that the first run replaces it.
        double migliore = 1e9;
        for (int i = 0; i < k; ++i) {
            // A new list for each run, so that the count checked below speaks for that run alone.
            exchange::TLocaliIDList chiavi;
            const double a = Ora();
            exchange::WriteInterchangeFile(doc, chiavi, file);
            migliore = std::min(migliore, Ora() - a);
            // Checked after the time is taken, so it costs nothing in the result; a run that left
            // out rooms would otherwise look fast.
            if (int(chiavi.Items().size()) != stanze) throw std::runtime_error("locali scritti male");
        }
        // The runs write to the same path, so the size is that of the last one.
        std::printf("carichi estivi: rooms=%d runs=%d build s=%.2f file KB=%.0f\n", stanze, k, costruzione,
                    double(fs::file_size(file)) / 1024);
        // The time per room comes from the best run: 0.5 s for 500 rooms would print 1.00 ms.
        std::printf("carichi estivi interchange file s=%.3f ms/room=%.2f peak MB=%.0f\n", migliore,
                    1000 * migliore / stanze, PiccoMB());
        return 0;
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}

/*
 * Builds a throwaway SQLite look-up archive on disk for the tests: the structure script from the
 * source tree, then a set of invented rows, then whatever SQL the test adds. The object owns a
 * temporary folder holding that one file; construction writes and closes the database, so a test
 * can open it by its path straight away, and destruction deletes the folder. A counter shared by
 * the whole process keeps several such objects apart. Whoever opens the file should let go of it
 * before the object dies.
 */
#pragma once
// A "DataER.mdb" fixture: the shipped structure with made-up test rows (not
// the register's codes), holding the codes that carry behaviour: 1 "other",
// roof 6, floor 4, hot-water type 2, generator 18, intervention 6, method 2.
#include "TestPaths.h"
#include "lib/db/SqliteDatabase.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kelvo::certificates::prova {

// The values are positional, so a changed column order in the structure script must be followed
// here. Where a row is named "spento" or "spenta" its last value is 0, as for section C of
// municipality 100, whose sections A and B carry 1.
inline const char *kRigheProvaDataER =
    "INSERT INTO TipoRilascio VALUES (0, 'Rilascio 0 (prova)'), (1, 'Rilascio 1 (prova)'), (2, 'Rilascio 2 (prova)'),"
    " (3, 'Rilascio 3 (prova)');"
    "INSERT INTO TipoInterventoEdilizio VALUES (1, 'Intervento 1 (prova)'), (6, 'Intervento 6 (prova)');"
    "INSERT INTO RifTipoAttestato VALUES (1, 'Attestato 1 (prova)');"
    "INSERT INTO TipologiaEdilizia VALUES (1, 'Altro (prova)'), (2, 'Tipologia 2 (prova)');"
    "INSERT INTO CaratteristicheEdilizie VALUES (1, 'Altro (prova)'), (2, 'Caratteristiche 2 (prova)');"
    "INSERT INTO ChiusureVerticaliOpache VALUES (1, 'Altro (prova)'), (2, 'Verticale 2 (prova)');"
    "INSERT INTO ChiusureCoperturaOpache VALUES (1, 'Altro (prova)'), (2, 'Copertura 2 (prova)'),"
    " (6, 'Assente (prova)');"
    "INSERT INTO ChiusureBasamento VALUES (1, 'Altro (prova)'), (2, 'Basamento 2 (prova)'), (4, 'Assente (prova)');"
    "INSERT INTO ChiusureTrasparenti VALUES (1, 'Altro (prova)'), (2, 'Trasparenti 2 (prova)');"
    "INSERT INTO TipoOrigineDati VALUES (1, 'Altro (prova)'), (2, 'Origine 2 (prova)');"
    "INSERT INTO TipoInterventoMigliorativo VALUES (1, 'Migliorativo 1 (prova)'), (3, 'Migliorativo 3 (prova)'),"
    " (9, 'Migliorativo 9 (prova)'), (13, 'Altro');"
    "INSERT INTO TipoMetodologiaCalcolo VALUES (1, 'Metodo 1 (prova)'), (2, 'Metodo 2 (prova)');"
    "INSERT INTO SottoTipoMetodologiaCalcolo VALUES (1, 'Sotto 1 (prova)', 1), (2, 'Sotto 2 spento (prova)', 0);"
    "INSERT INTO TipologiaProduzioneACS VALUES (1, 'ACS 1 (prova)', 1), (2, 'ACS con riscaldamento (prova)', 1),"
    " (3, 'ACS 3 spenta (prova)', 0);"
    "INSERT INTO VettoreEnergetico VALUES (1, 'Altro (prova)'), (2, 'Vettore 2 (prova)');"
    "INSERT INTO SistemaGenerazione VALUES (1, 'Altro (prova)', NULL), (2, 'Inv 2 (prova)', 'INV'),"
    " (4, 'Inv 4 (prova)', 'INV'), (9, 'Est 9 (prova)', 'EST'), (11, 'Acs 11 (prova)', 'ACS'),"
    " (18, 'Acs combinata (prova)', 'ACS');"
    "INSERT INTO SistemaDiDistribuzione VALUES (1, 'Altro (prova)', NULL), (2, 'Dist inv (prova)', 'INV'),"
    " (3, 'Dist est (prova)', 'EST');"
    "INSERT INTO SistemaDiRegolazione VALUES (1, 'Altro (prova)', NULL), (3, 'Reg inv (prova)', 'INV');"
    "INSERT INTO SistemaDiEmissione VALUES (1, 'Altro (prova)', NULL), (5, 'Emi inv 5 (prova)', 'INV'),"
    " (8, 'Emi est 8 (prova)', 'EST');"
    "INSERT INTO Province VALUES (1, 'Provincia ER (prova)', 1, 1), (2, 'Provincia fuori (prova)', 0, 1);"
    "INSERT INTO CodiciCatastali VALUES (100, 'A944', 1), (101, 'H223', 1), (102, 'F205', 2);"
    "INSERT INTO DatiCatastaliSezioni VALUES (71, 100, 'A', 'Sezione A (prova)', 1),"
    " (72, 100, 'B', 'Sezione B (prova)', 1), (73, 100, 'C', 'Sezione C spenta (prova)', 0);"
    "INSERT INTO ClasseEnergetica VALUES (10, 'A+', 1), (11, 'A', 1), (12, 'B', 1), (13, 'C', 1), (14, 'D', 1),"
    " (15, 'E', 1), (16, 'F', 1), (17, 'G', 1), (21, 'A', 2), (22, 'B', 2), (27, 'G', 2);";

// Creates the fixture file in its own temporary folder, removed with the object.
class ArchivioERProva {
public:
    // With Righe false the made-up rows are left out, and the tables hold what the structure
    // script puts there plus Extra.
    explicit ArchivioERProva(const std::string &Extra = "", bool Righe = true)
    {
        // The process id separates test programs running side by side and the counter separates
        // objects within one: process 4711 gets dataer-4711-1, then dataer-4711-2.
        cartella = std::filesystem::path(std::string(::testing::TempDir())) /
                   ("dataer-" + std::to_string(::getpid()) + "-" + std::to_string(++Contatore()));
        std::filesystem::create_directories(cartella);
        file = (cartella / "DataER.mdb").string();
        std::ifstream in(std::string(KELVO_SOURCE_DIR) + "/data/DataER.sql");
        std::ostringstream s;
        s << in.rdbuf();
        db::SqliteDatabase d;
        d.Open(file);
        // One script in a fixed order: the tables must exist before the rows go in, and Extra
        // comes last so that it can change or delete those rows.
        d.ExecuteNative(s.str() + (Righe ? kRigheProvaDataER : "") + Extra);
        d.Close();
    }
    ~ArchivioERProva() { std::filesystem::remove_all(cartella); }
    std::filesystem::path cartella;
    std::string file;

private:
    // A function-local static lets several sources of one program include this header and still
    // share a single n. It is raised before use, so the first folder ends in 1.
    static int &Contatore()
    {
        static int n = 0;
        return n;
    }
};

}  // namespace kelvo::certificates::prova

#pragma once
// A look-up archive "DataER_2015.mdb" for the tests: the shipped structure
// with made-up rows (test data, not the register's codes) holding the keys
// that carry behaviour: 1 "other", method 4, roof 6, floor 4, permit 3.
#include "TestPaths.h"

#include "lib/db/SqliteDatabase.h"

#include <fstream>
#include <sstream>
#include <string>

namespace kelvo::certificates::prova {

inline const char *kRigheArchivioER2015Prova =
    "INSERT INTO TipoInterventoEdilizio VALUES (2, 'Manutenzione (prova)'), (6, 'Nuova costruzione (prova)'),"
    " (7, 'Demolizione totale (prova)'), (8, 'Demolizione grande (prova)'), (11, 'Ristrutturazione (prova)');"
    "INSERT INTO ClasseEnergetica VALUES (1, 'A4'), (2, 'A3'), (3, 'A2'), (4, 'A1'), (8, 'B'), (9, 'C'), (10, 'D'),"
    " (11, 'E'), (12, 'F'), (13, 'G');"
    "INSERT INTO CodiciCatastali VALUES (100, 'F205'), (101, 'H223');"
    "INSERT INTO CodiciCatastaliSezioni VALUES (100, 'A', 'Sezione A (prova)', 71), (100, 'B', 'Sezione B (prova)', 72);"
    "INSERT INTO TipoMetodologiaCalcolo VALUES (1, 'Rilievo (prova)'), (3, 'Progetto (prova)'), (4, 'Con sottometodi (prova)');"
    "INSERT INTO SottoTipoMetodologiaCalcolo VALUES (1, 'Sottometodo 1 (prova)'), (2, 'Sottometodo 2 (prova)');"
    "INSERT INTO TipoOrigineDati VALUES (1, 'Altro (prova)'), (2, 'Rilievo (prova)');"
    "INSERT INTO CaratteristicheEdilizie VALUES (1, 'Altro (prova)'), (2, 'Muratura (prova)');"
    "INSERT INTO TitoloAbilitativo VALUES (1, 'Permesso di costruire (prova)', 1), (3, 'Senza titolo (prova)', 1),"
    " (5, 'Titolo non attivo (prova)', 0);"
    "INSERT INTO ChiusureVerticaliOpache VALUES (1, 'Altro (prova)', 1), (2, 'Laterizio (prova)', 1);"
    "INSERT INTO ChiusureCoperturaOpache VALUES (1, 'Altro (prova)'), (2, 'Laterocemento (prova)'), (6, 'Assente (prova)');"
    "INSERT INTO ChiusureBasamento VALUES (1, 'Altro (prova)'), (2, 'Solaio (prova)'), (4, 'Assente (prova)');"
    "INSERT INTO ChiusureTrasparenti VALUES (1, 'Altro (prova)'), (2, 'Doppio vetro (prova)');";

// Writes the archive at File; Extra runs after the rows (to empty a table).
inline void CreaArchivioER2015Prova(const std::string &File, const std::string &Extra = {})
{
    std::ifstream in(std::string(KELVO_SOURCE_DIR) + "/data/DataER_2015.sql");
    std::ostringstream s;
    s << in.rdbuf();
    db::SqliteDatabase d;
    d.Open(File);
    d.ExecuteNative(s.str() + kRigheArchivioER2015Prova + Extra);
    d.Close();
}

}  // namespace kelvo::certificates::prova

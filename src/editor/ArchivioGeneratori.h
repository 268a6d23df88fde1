#pragma once
// The rules of the generators and storage archive windows that need no
// display: the names of new generators by kind, the filter of the archive
// modes, the heat-accounting generators of a document, and the fuel that a
// generator copied from the base archive takes in the user archive.

#include "lib/db/DataSet.h"

#include <string>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor {

inline constexpr int kTipoGeneratoreTermico = 55;
inline constexpr int kTipoAccumulo = 56;
inline constexpr int kTipologiaSolareTermico = 7;

// "nuovo generatore a combustione" ... for kinds 1 to 7; empty for none.
std::string NomeNuovoGeneratore(int Tipologia);
// Mode 0 every row; 1 without solar-thermal generators; 2 those only
// (root and categories always stay).
std::string FiltroGeneratori(int Modo);
// The document's heat-accounting generators under one root row (ID 1,
// "Generatori") with their details and GeneratoriID.
std::string SqlGeneratoriContabilizzazione();

// The fuel of the user archive that a generator copied from the base archive
// burns: the user's fuel of the same name and kind, else a copy of the base
// fuel appended at the end of its category (the category, matched by name,
// appended at the end of the root when missing). Null when the base fuel
// does not exist (the copy keeps what it had). A failed post cancels the
// pending row and the error goes on.
// CombustibiliUtente is the user archive's fuels table on Utente.
Variant CombustibileInArchivioUtente(db::TADOConnection &Base, db::TADOConnection &Utente,
                                     db::TDataSet &CombustibiliUtente, const Variant &IDBase);

} // namespace kelvo::editor

#pragma once
// The data side of the fuels archive window: the sources it shows (an
// archive's tree, the same with the electricity entry for the generator
// pages' picker, a document's flat list under a root of its own) and the
// rule that keeps a fuel in use from being deleted.

#include "lib/db/DataSet.h"

#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

// The electricity entry's ID: how the generator pages recognise
// electricity. It exists only in the window's dataset, never in a table.
inline constexpr int kIDEnergiaElettrica = 0;
// The root the window puts over a document's flat list of fuels. Fuel IDs
// are positive counters and 0 is electricity: no table row can hold it.
inline constexpr int kIDRadiceSintetica = -1;

// The columns of a fuels table on the connection, in table order.
std::vector<std::string> ColonneCombustibili(db::TADOConnection &Connessione,
                                             const std::string &Tabella = "Combustibili");

// Every row of Combustibili, then the category "Energia elettrica" under
// the root (ID = largest ID + 1, Tipo 2, Posizione = largest + 1) and in it
// the item "Energia elettrica" (ID 0, Tipo 61, Posizione 1); the data
// columns of both are Null but the third, 0. A missing root raises EAssertionFailed.
std::string SqlCombustibiliConElettricita(db::TADOConnection &Connessione);
// A document's fuels: with the root, under the row "Combustibili" of ID
// kIDRadiceSintetica and node type 1 (the picker); without it, as a flat
// list of top-level rows. A heat-accounting document's fuels are those of
// Contabilizzazione_Combustibili that are not electric. Rows lacking a node
// type are fuels (61).
std::string SqlCombustibiliDocumento(db::TADOConnection &Connessione, bool Contabilizzazione = false,
                                     bool ConRadice = true);

// The generators of the connection's GeneratoriTermici that burn the fuel.
int GeneratoriCheUsano(db::TADOConnection &Connessione, int IDCombustibile);
// Refuses (EWarning naming the fuel and how many generators use it) the
// deletion of a fuel in use.
void VerificaEliminazioneCombustibile(db::TADOConnection &Connessione, int IDCombustibile);

// Copies the source's current fuel (or category) into the target tree table
// and answers the target row's ID: a row of the same Nome and Tipo is
// updated in place; otherwise the row is appended under its category,
// which is copied first (recursively) when the target lacks it; a category
// goes under the target's root. Every column but ID and ParentID is copied
// by name. A missing root or source parent raises EAssertionFailed. The
// source is left on the row it was on.
int CopiaCombustibile(db::TDataSet &Sorgente, db::TDataSet &Destinazione);

} // namespace kelvo::archives

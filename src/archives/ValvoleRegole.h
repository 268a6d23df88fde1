#pragma once
// The heat-accounting component archives without their windows: node
// kinds, names of new items, the document's items under one synthetic root,
// the 24 hourly temperatures of an audit profile, and the positions of a
// valve as its page keeps them: shown for a valve, never for a lockshield,
// and saved with the valve's own row in one transaction, so that a
// cancelled edit, or a failure while saving, loses no position.

#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

inline constexpr const char *kTabellaPosizioniValvole = "Contabilizzazione_PosizioniValvole";

inline constexpr int kTipoProfiloDiagnosi = 62;
inline constexpr int kTipoComponente = 63;
inline constexpr int kTipoCorpoScaldante = 64;
inline constexpr int kTipoValvola = 65;

// "nuovo ripartitore di calore" ... by component kind 0..3; empty otherwise.
std::string NomeNuovoComponente(int Tipologia);
// "nuova valvola" (0), "nuovo detentore" (1); empty otherwise.
std::string NomeNuovaValvola(int Tipologia);
// The name of a component kind: "Ripartitore di calore" ... (empty otherwise).
std::string NomeTipologiaComponente(int Tipologia);
// The tree filter of a window opened for a kind: its items and the
// categories, which have no kind.
std::string FiltroTipologia(int Tipologia);
// The document's items of a heat-accounting table as children of one root
// row (ID 1, named RootName), each with its detail row and <Alias>ID:
// Table "Contabilizzazione_Componenti", Alias "Componenti", kind 63.
std::string SqlArchivioDocumento(const std::string &Table, const std::string &Alias, const std::string &RootName,
                                 int Tipo);
// The search's FROM clause over the document: the table joined to its tree.
std::string SqlFromDocumento(const std::string &Table);

// The 24 hourly temperatures of a profile, 5 characters each with one
// decimal, hour 0 first; an empty or short text reads as zeros.
std::vector<double> LeggiProfiloDiagnosi(const std::string &Profilo);
std::string ScriviProfiloDiagnosi(const std::vector<double> &Temperature);

// Kind 0 valve, 1 lockshield.
inline bool MostraPosizioniValvola(int Tipologia) { return Tipologia == 0; }

struct TPosizioneValvola {
    Variant ID;  // Unassigned for a row not stored yet
    std::string Nome;
    Variant Kv;
};

// The stored positions of the valve, in table order; none for a lockshield.
std::vector<TPosizioneValvola> PosizioniValvola(db::TADOConnection &Connessione, const Variant &IDValvola,
                                               int Tipologia);
// The valve's stored positions replaced by the rows given, on the
// connection as it is (the caller holds the transaction).
void ScriviPosizioniValvola(db::TADOConnection &Connessione, const Variant &IDValvola,
                            const std::vector<TPosizioneValvola> &Righe);
// In one transaction of the connection: PostValvola (the valve's row), then
// the valve's stored positions replaced by the rows given (positions the
// user deleted are simply absent). Any failure rolls all of it back and
// goes on.
void SalvaValvolaConPosizioni(db::TADOConnection &Connessione, const std::function<void()> &PostValvola,
                              const Variant &IDValvola, const std::vector<TPosizioneValvola> &Righe);

} // namespace kelvo::archives

#pragma once
// The positions of a valve as its page keeps them: shown for a valve, never
// for a lockshield, and saved with the valve's own row in one transaction,
// so that a cancelled edit, or a failure while saving, loses no position.

#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

inline constexpr const char *kTabellaPosizioniValvole = "Contabilizzazione_PosizioniValvole";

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
// In one transaction of the connection: PostValvola (the valve's row), then
// the valve's stored positions replaced by the rows given (positions the
// user deleted are simply absent). Any failure rolls all of it back and
// goes on.
void SalvaValvolaConPosizioni(db::TADOConnection &Connessione, const std::function<void()> &PostValvola,
                              const Variant &IDValvola, const std::vector<TPosizioneValvola> &Righe);

} // namespace kelvo::archives

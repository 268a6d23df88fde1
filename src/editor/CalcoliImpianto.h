#pragma once
// Small calculators of the plant pages: the recoverability factor krh of a
// pipe's losses by where it lies, the emission correction of radiant panels
// embedded in the envelope, the mean fluid temperature of a kind of
// terminals and the auxiliary electric power of emission terminals.

#include "lib/util/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor::impianti {

// Ubicazione 0..5 of a water pipe.
std::vector<std::string> VociUbicazione();
inline constexpr int kUbicazioneCalcolata = 4;
inline constexpr int kUbicazioneEsterna = 5;

// The share (1/Ri) / (1/Re + 1/Ri) of a structure's resistances on the inner
// (Ri) and outer (Re) side: Null when either is Null or both are 0; 1 when
// Ri is 0; 0 when Re is 0.
Variant QuotaVersoInterno(const Variant &Ri, const Variant &Re);
// krh of a position (Null position counts 0); position 4 computes from Ri
// and Re. Rounded to 3 decimals; Null when it cannot be computed.
Variant CalcolaKrh(const Variant &Ubicazione, const Variant &Ri, const Variant &Re);
// Emission correction factor of embedded panels: 1 without the correction.
Variant CalcolaFemb(bool Correzione, const Variant &Ri, const Variant &Re);
// OK of the correction dialog: the factor, to 3 decimals, greater than 0.
bool FembAccettabile(const Variant &Femb);

// Mean fluid temperature: items of the list and their supply / return.
struct TTemperatureTerminali {
    const char *Impianto;
    double Mandata, Ritorno;
};
const std::vector<TTemperatureTerminali> &TemperatureTerminali();

// Auxiliary power: the kind preselected for a terminal code (Null leaves
// -1 = the current selection unchanged, except no code gives 0).
std::vector<std::string> VociTipoAusiliari(bool Raffrescamento);
int TipoAusiliariIniziale(const Variant &Terminale, bool Raffrescamento, int Attuale);
// The condition on PotenzaAusiliari rows of a kind 2 or 3 ("" otherwise:
// kinds 0 and 1 have no list and no power).
std::string FiltroAusiliari(int Tipo);
// The power of Numero units of the chosen row (Null for none: 0), to an integer W.
double PotenzaAusiliari(const Variant &ValoreUnitario, int Numero);

} // namespace kelvo::editor::impianti

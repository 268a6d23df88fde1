#pragma once
// The rules of a season's final-accounting page, without a display: a
// carrier's consumption with its unit cost or total expense, the meters
// offered for a generator, a dwelling unit or a common room, the running
// cost total and the earliest period date.

#include <optional>

namespace kelvo::accounting {

// A reading, expense or cost as the page holds it: empty counts as 0.
using TValoreStagione = std::optional<double>;

// A carrier's season row after a change of L1 or L2. Consumption is L2 − L1;
// when it is nought (within 1e-8) expense and cost stay as they were. With
// manual entry the expense follows the unit cost typed (2 decimals),
// otherwise the unit cost follows the expense typed (4 decimals); both half
// away from zero.
struct TVettoreStagione {
    TValoreStagione L1, L2, Spesa, Costo;
    bool InserimentoManuale = false;
    double Consumo = 0;
};
void RicalcolaVettoreStagione(TVettoreStagione &V);
// The expense typed: the unit cost when the consumption is not 0.
std::optional<double> CostoUnitarioDaSpesa(double Spesa, double Consumo);
// The unit cost typed: the expense.
double SpesaDaCostoUnitario(double Consumo, double Costo);

// The meters of a generator, from ContabilizzazioneInvernale of the general
// data and the generator's TipologiaContabilizzazione.
struct TContatoriGeneratore {
    bool Calore = false, Combustibile = false, Energia = false;
    friend bool operator==(const TContatoriGeneratore &, const TContatoriGeneratore &) = default;
};
TContatoriGeneratore ContatoriGeneratore(int ContabilizzazioneInvernale, int TipologiaContabilizzazione);

// The meters of a dwelling unit or a common room: a combined meter offers
// only its own group; otherwise heating by ContatoreRiscaldamento (1 heat
// meter, 2 allocators) and hot water by ContatoreACS (1 volumetric meter).
struct TContatoriUnita {
    bool Combinato = false, Invernale = false, Ripartitori = false, Volumetrico = false;
    friend bool operator==(const TContatoriUnita &, const TContatoriUnita &) = default;
};
TContatoriUnita ContatoriUnita(bool ContatoreCombinato, int ContatoreRiscaldamento, int ContatoreACS);

// Totale = S'cm + S'cr, an empty one counting as 0.
double TotaleConduzione(TValoreStagione S1cm, TValoreStagione S1cr);

// The period dates start on 2 October 2014 (a Julian day number, as
// QDate::toJulianDay gives it).
inline constexpr long long kPrimaDataPeriodo = 2456933;
inline bool DataPeriodoAmmessa(long long GiornoGiuliano) { return GiornoGiuliano >= kPrimaDataPeriodo; }

} // namespace kelvo::accounting

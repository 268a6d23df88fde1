#include "accounting/ContabilizzazioneStagioni.h"

#include "engine/core/Utils.h"

#include <cmath>

namespace kelvo::accounting {

std::optional<double> CostoUnitarioDaSpesa(double Spesa, double Consumo)
{
    if (std::fabs(Consumo) <= 1e-8)
        return std::nullopt;
    return engine::RoundDecimals(4, Spesa / Consumo);
}

double SpesaDaCostoUnitario(double Consumo, double Costo) { return engine::RoundDecimals(2, Consumo * Costo); }

void RicalcolaVettoreStagione(TVettoreStagione &V)
{
    V.Consumo = V.L2.value_or(0) - V.L1.value_or(0);
    if (std::fabs(V.Consumo) <= 1e-8)
        return;
    if (V.InserimentoManuale)
        V.Spesa = SpesaDaCostoUnitario(V.Consumo, V.Costo.value_or(0));
    else
        V.Costo = CostoUnitarioDaSpesa(V.Spesa.value_or(0), V.Consumo);
}

TContatoriGeneratore ContatoriGeneratore(int ContabilizzazioneInvernale, int TipologiaContabilizzazione)
{
    const int I = ContabilizzazioneInvernale, T = TipologiaContabilizzazione;
    return {I != 2 || T == 1, I == 2 && T == 2, I == 2 && T == 3};
}

TContatoriUnita ContatoriUnita(bool ContatoreCombinato, int ContatoreRiscaldamento, int ContatoreACS)
{
    if (ContatoreCombinato)
        return {true, false, false, false};
    return {false, ContatoreRiscaldamento == 1, ContatoreRiscaldamento == 2, ContatoreACS == 1};
}

double TotaleConduzione(TValoreStagione S1cm, TValoreStagione S1cr) { return S1cm.value_or(0) + S1cr.value_or(0); }

} // namespace kelvo::accounting

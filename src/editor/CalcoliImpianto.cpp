#include "editor/CalcoliImpianto.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>

namespace kelvo::editor::impianti {

std::vector<std::string> VociUbicazione()
{
    return {"In ambiente climatizzato",
            "Incassata in struttura interna all'involucro",
            "Incassata in struttura isolata delimitante l'involucro, all'interno dello strato isolante",
            "Incassata in struttura isolata delimitante l'involucro, all'esterno dello strato isolante",
            "Incassata in struttura non isolata delimitante l'involucro",
            "All'esterno dell'ambiente climatizzato"};
}

Variant QuotaVersoInterno(const Variant &Ri, const Variant &Re)
{
    if (Ri.IsNullOrEmpty() || Re.IsNullOrEmpty()) return Variant::Null();
    const double ri = Ri.AsFloat(), re = Re.AsFloat();
    if (ri == 0 && re == 0) return Variant::Null();
    if (ri == 0) return 1.0;
    if (re == 0) return 0.0;
    return (1 / ri) / (1 / re + 1 / ri);
}

Variant CalcolaKrh(const Variant &Ubicazione, const Variant &Ri, const Variant &Re)
{
    const int u = Ubicazione.IsNullOrEmpty() ? 0 : Ubicazione.AsInteger();
    static const double tabella[] = {1.0, 0.95, 0.95, 0.05, 0, 0};
    if (u != kUbicazioneCalcolata) return u >= 0 && u <= 5 ? Variant(tabella[u]) : Variant::Null();
    const Variant q = QuotaVersoInterno(Ri, Re);
    return q.IsNull() ? q : Variant(engine::RoundToDigits(3, q.AsFloat()));
}

Variant CalcolaFemb(bool Correzione, const Variant &Ri, const Variant &Re)
{
    return Correzione ? QuotaVersoInterno(Ri, Re) : Variant(1.0);
}

bool FembAccettabile(const Variant &Femb)
{
    return !Femb.IsNullOrEmpty() && engine::RoundToDigits(3, Femb.AsFloat()) > 0;
}

const std::vector<TTemperatureTerminali> &TemperatureTerminali()
{
    static const std::vector<TTemperatureTerminali> v = {{"Impianto a radiatori", 70, 55},
                                                         {"Impianto a ventilconvettori", 55, 45},
                                                         {"Impianto a pannelli radianti", 35, 30}};
    return v;
}

std::vector<std::string> VociTipoAusiliari(bool Raffrescamento)
{
    return {Raffrescamento ? "Pannelli" : "Radiatori, convettori, pannelli", "Bocchette", "Ventilconvettori",
            "Generatori pensili"};
}

int TipoAusiliariIniziale(const Variant &Terminale, bool Raffrescamento, int Attuale)
{
    if (Terminale.IsNullOrEmpty()) return 0;
    const int t = Terminale.AsInteger();
    if (Raffrescamento) {
        if (t >= 1 && t <= 6) return 2;
        if (t >= 7 && t <= 10) return 1;
        if (t == 11 || t == 12) return 0;
        return Attuale;
    }
    switch (t) {
    case 1: case 2: case 4: case 6: case 7: case 8: case 9: case 19: case 20: return 0;
    case 3: return 2;
    case 5: return 1;
    default: return Attuale;
    }
}

std::string FiltroAusiliari(int Tipo)
{
    if (Tipo == 2) return "(ID <= 3)";
    if (Tipo == 3) return "(ID >= 4)";
    return "";
}

double PotenzaAusiliari(const Variant &ValoreUnitario, int Numero)
{
    if (ValoreUnitario.IsNullOrEmpty()) return 0;
    return engine::RoundDecimals(0, ValoreUnitario.AsFloat() * Numero);
}

} // namespace kelvo::editor::impianti

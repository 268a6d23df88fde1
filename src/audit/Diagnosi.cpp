#include "audit/Diagnosi.h"

#include "lib/util/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvo::audit {

std::string TestoScostamento(double Standard, double Diagnosi, char Separatore)
{
    if (Standard == 0) return "--";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", Diagnosi / Standard * 100 - 100);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', Separatore);
    return text;
}

std::optional<double> ScostamentoConsumo(double Teorico, double Effettivo)
{
    if (Effettivo == 0) return std::nullopt;
    const double value = Teorico / Effettivo * 100 - 100;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

TSegnale SegnaleScostamento(std::optional<double> Scostamento)
{
    if (!Scostamento || !std::isfinite(*Scostamento)) return TSegnale::Rosso;
    const int64_t r = RoundHalfEven(std::fabs(*Scostamento));
    if (r >= 10) return TSegnale::Rosso;
    if (r > 5) return TSegnale::Giallo;
    return TSegnale::Verde;
}

TSegnale SegnaleTempoRitorno(std::optional<double> Anni)
{
    if (!Anni || !std::isfinite(*Anni)) return TSegnale::Rosso;
    // Red is the legend's "oltre 10 anni": ten years is still green.
    if (RoundHalfEven(*Anni) > 10) return TSegnale::Rosso;
    if (*Anni == 0) return TSegnale::Giallo;
    return TSegnale::Verde;
}

TRGB ColoreSegnale(TSegnale Segnale)
{
    switch (Segnale) {
    case TSegnale::Verde: return {0, 128, 0};
    case TSegnale::Giallo: return {255, 255, 0};
    case TSegnale::Rosso: break;
    }
    return {255, 0, 0};
}

namespace {
int MiscelaCanale(int Marcatore, int Sfondo)
{
    // In tenths, exactly: 0.7 and 0.3 have no exact binary form and 76.5
    // would come out just below the half.
    const int decimi = 7 * Marcatore + 3 * Sfondo;
    return decimi >= 0 ? (decimi + 5) / 10 : -((-decimi + 5) / 10);  // halves away from zero
}
} // namespace

TRGB Miscela(TRGB Marcatore, TRGB Sfondo)
{
    return {MiscelaCanale(Marcatore.R, Sfondo.R), MiscelaCanale(Marcatore.G, Sfondo.G),
            MiscelaCanale(Marcatore.B, Sfondo.B)};
}

TMesi DeduciInoccupazione(const TMesi &Giorni, const TMesi &Inoccupati)
{
    TMesi out{};
    for (size_t m = 0; m < out.size(); ++m) out[m] = std::max(0, Giorni[m] - Inoccupati[m]);
    return out;
}

TMesi InoccupazioneMinima(const std::vector<TMesi> &Zone)
{
    TMesi out{};
    if (Zone.empty()) return out;
    out = Zone.front();
    for (const TMesi &z : Zone)
        for (size_t m = 0; m < out.size(); ++m) out[m] = std::min(out[m], z[m]);
    return out;
}

int SommaMesi(const TMesi &Mesi)
{
    int total = 0;
    for (int d : Mesi) total += d;
    return total;
}

std::optional<double> Rendimento(double Valore)
{
    if (!std::isfinite(Valore) || std::fabs(Valore) < 1e-8) return std::nullopt;
    return Valore;
}

std::optional<double> PrezzoFattura(std::optional<double> Costo, std::optional<double> Consumo)
{
    if (!Costo || !Consumo || *Consumo == 0) return std::nullopt;
    return *Costo / *Consumo;
}

bool ValoreFatturaAmmesso(double Valore)
{
    return std::isfinite(Valore) && std::fabs(Valore) <= kMassimoValoreFattura;
}

std::string UnitaCombustibile(int Stato) { return Stato != 0 ? "kg" : "Nm³"; }

} // namespace kelvo::audit

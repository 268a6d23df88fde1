#include "accounting/Importi.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kelvo::accounting {

namespace {

// Ten thousand billion euros: no bill of a condominium comes near.
constexpr double kImportoMassimo = 1e13;

// What the arithmetic leaves in the last digits of an amount in cents: a
// value this close to a whole or half cent is that whole or half cent.
double Scarto(double Cent) { return 1e-6 + 1e-12 * std::fabs(Cent); }

std::optional<double> InCentesimi(double Euro)
{
    if (!std::isfinite(Euro) || std::fabs(Euro) > kImportoMassimo) return std::nullopt;
    return Euro * 100;
}

int64_t Arrotonda(double Cent)
{
    const double a = std::floor(std::fabs(Cent) + 0.5 + Scarto(Cent));
    return int64_t(Cent < 0 ? -a : a);
}

} // namespace

std::optional<int64_t> Centesimi(double Euro)
{
    const auto c = InCentesimi(Euro);
    if (!c) return std::nullopt;
    return Arrotonda(*c);
}

std::optional<std::vector<int64_t>> RipartisciCentesimi(const std::vector<double> &Importi, int64_t Totale)
{
    std::vector<int64_t> quote(Importi.size());
    std::vector<double> resti(Importi.size());
    int64_t somma = 0;
    for (size_t i = 0; i < Importi.size(); ++i) {
        const auto c = InCentesimi(Importi[i]);
        if (!c) return std::nullopt;
        quote[i] = int64_t(std::floor(*c + Scarto(*c)));
        resti[i] = std::max(0.0, *c - double(quote[i]));
        somma += quote[i];
    }
    if (Importi.empty()) return quote;
    std::vector<size_t> ordine(Importi.size());
    std::iota(ordine.begin(), ordine.end(), size_t(0));
    // Largest remainder first; the earlier first among remainders equal but
    // for the arithmetic's last digits.
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) {
        return resti[a] > resti[b] + Scarto(double(quote[b]));
    });
    int64_t differenza = Totale - somma;
    for (size_t k = 0; differenza > 0; k = (k + 1) % ordine.size(), --differenza) ++quote[ordine[k]];
    for (size_t k = 0; differenza < 0; k = (k + 1) % ordine.size(), ++differenza)
        --quote[ordine[ordine.size() - 1 - k]];
    return quote;
}

std::optional<std::vector<int64_t>> RipartisciCentesimi(const std::vector<double> &Importi)
{
    double somma = 0;
    for (double x : Importi) somma += x;
    const auto t = Centesimi(somma);
    if (!t) return std::nullopt;
    return RipartisciCentesimi(Importi, *t);
}

std::optional<int64_t> TotaleDelleParti(const std::vector<double> &Parti, double Totale,
                                        std::optional<int64_t> CentesimiTotale)
{
    double somma = 0;
    for (double x : Parti) somma += x;
    if (CentesimiTotale && std::isfinite(somma) && std::isfinite(Totale) &&
        std::fabs(somma - Totale) <= 1e-9 * std::max(1.0, std::fabs(Totale)))
        return CentesimiTotale;
    return Centesimi(somma);
}

} // namespace kelvo::accounting

#pragma once
// Money of the cost allocation: every charge is a whole number of cents,
// rounded once, and the charges of one total add up to that total.

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo::accounting {

// The amount in whole cents, halves away from zero; an amount a half cent
// but for the last digits of the arithmetic (4671.174999999999) is that
// half cent. Empty for an amount that is not finite or beyond any bill.
std::optional<int64_t> Centesimi(double Euro);
inline double Euro(int64_t Centesimi) { return double(Centesimi) / 100; }

// Shares Totale cents out among the amounts by largest remainder: each
// amount rounded down to the cent, then one cent more to the amounts with
// the largest remainders (on equal remainders the earlier) until the shares
// add up to Totale; a Totale below the rounded-down sum takes cents back
// from the smallest remainders. Empty when an amount is not finite.
std::optional<std::vector<int64_t>> RipartisciCentesimi(const std::vector<double> &Importi, int64_t Totale);
// The same, Totale being the amounts' own sum to the cent.
std::optional<std::vector<int64_t>> RipartisciCentesimi(const std::vector<double> &Importi);

// The cents of a total whose parts were computed on their own, when the
// parts are the whole of it (their sum equal to it but for the last digits
// of the arithmetic); otherwise the parts' own sum to the cent.
std::optional<int64_t> TotaleDelleParti(const std::vector<double> &Parti, double Totale,
                                        std::optional<int64_t> CentesimiTotale);

} // namespace kelvo::accounting

#include "archives/qxLookupCurrencyRules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvo::archives {

std::optional<double> CurrencyNumber(const std::string &Text, const TCurrencyFormat &Format)
{
    std::string t;
    for (char c : Text) {
        if (c == Format.ThousandSeparator && Format.ThousandSeparator != Format.DecimalSeparator) continue;
        t += c == Format.DecimalSeparator ? '.' : c;
    }
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.erase(t.begin());
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.pop_back();
    if (!t.empty() && t.front() == '+') t.erase(t.begin());
    if (t.empty()) return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

char TranslateCurrencyKey(char Key, const TCurrencyFormat &Format)
{
    if (Format.UseThousandSeparator && Key == Format.ThousandSeparator) return Key;
    if (Key == '.' || Key == ',') return Format.DecimalSeparator;
    return Key;
}

bool AcceptCurrencyText(const std::string &Candidate, const TCurrencyFormat &Format)
{
    for (char c : Candidate) {
        const bool numerico = std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' ||
                              c == Format.DecimalSeparator || c == 'e' || c == 'E';
        if (!numerico && !(Format.UseThousandSeparator && c == Format.ThousandSeparator)) return false;
    }
    if (Candidate.empty() || Candidate == "-") return true;
    const size_t d = Candidate.find(Format.DecimalSeparator);
    if (d != std::string::npos) {
        size_t fine = Candidate.find_first_of("eE", d);
        if (fine == std::string::npos) fine = Candidate.size();
        if (int(fine - d - 1) > Format.DecimalPlaces) return false;
    }
    return true;
}

Variant CurrencyTextToValue(const std::string &Text, const TCurrencyFormat &Format)
{
    if (!Text.empty() && Text != Format.NullString)
        if (const std::optional<double> v = CurrencyNumber(Text, Format)) return *v;
    return Format.Nullable ? Variant::Null() : Variant(0.0);
}

Variant CurrencyBoundedValue(const Variant &Value, const TCurrencyFormat &Format)
{
    if (Value.IsNullOrEmpty()) return Value;
    double v = Value.AsFloat();
    if (Format.MinValue && v < *Format.MinValue)
        v = *Format.MinValue;
    else if (Format.MaxValue && v > *Format.MaxValue)
        v = *Format.MaxValue;
    return v;
}

} // namespace kelvo::archives

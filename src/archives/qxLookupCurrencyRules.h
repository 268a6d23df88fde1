#pragma once
// The number handling of the lookup currency editor (a number box with a
// drop-down list of typical values), without the window: the number check,
// the typing check and the conversions between text and value. Separators
// are given, so that the rules hold for any locale.

#include "lib/util/Variant.h"

#include <optional>
#include <string>

namespace kelvo::archives {

struct TCurrencyFormat {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    int DecimalPlaces = 2;
    bool UseThousandSeparator = false;
    bool Nullable = true;
    std::string NullString;
    std::optional<double> MinValue, MaxValue;
};

// The text's number once every thousand separator is removed; none when it
// is not a number.
std::optional<double> CurrencyNumber(const std::string &Text, const TCurrencyFormat &Format);
// A typed key as the editor takes it: "." and "," become the decimal
// separator (the thousand separator passes when enabled).
char TranslateCurrencyKey(char Key, const TCurrencyFormat &Format);
// Whether the candidate text (the current text with the key typed in) may
// stand while typing: numeric characters only, "-" alone, at most
// DecimalPlaces digits after the decimal separator (up to an exponent).
bool AcceptCurrencyText(const std::string &Candidate, const TCurrencyFormat &Format);
// The edit value of a text: its number, or Null (0 when not nullable) for an
// empty text, the null string or a text that is not a number.
Variant CurrencyTextToValue(const std::string &Text, const TCurrencyFormat &Format);
// The value kept after validation: outside an assigned bound it takes the
// bound. Null stays Null.
Variant CurrencyBoundedValue(const Variant &Value, const TCurrencyFormat &Format);

} // namespace kelvo::archives

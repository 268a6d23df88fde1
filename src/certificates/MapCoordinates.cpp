/*
 * Writes map positions as text and reads a search text that is itself a coordinate pair. Both
 * output forms start from Fixed5, and only the label then swaps in the user's decimal separator.
 * Reading splits the text in two by semicolon, blanks or comma, in that order, and passes the
 * halves to Accept, which checks number and range.
 */
#include "certificates/MapCoordinates.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kelvo::certificates {

namespace {

std::string Fixed5(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so the separator is "." on every system. Coordinates within
    // range need at most 10 characters ("-180.00000"); a huge value that overflows the buffer
    // gives the fallback.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 5);
    if (ec != std::errc()) return "0.00000";
    return std::string(buffer, end);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(const std::string &text)
{
    size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// A signed decimal number with "." or "," as its one separator.
bool ParseNumber(const std::string &text, double &value)
{
    // The form is checked by hand because from_chars alone would also take exponents, "inf" and
    // "nan". A digit must come before the separator, so ".5" is refused.
    std::string s = Trim(text);
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    const size_t digitsStart = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == digitsStart) return false;
    if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
        s[i] = '.';
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    }
    if (i != s.size()) return false;
    // from_chars accepts a leading "-" but not a "+", so the plus is skipped.
    const char *begin = s.data() + (s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value);
}

std::vector<std::string> Split(const std::string &text, char separator)
{
    // Empty parts are kept, so "43.6;13.5;" gives three parts and fails the caller's test for two.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::vector<std::string> SplitBlanks(const std::string &text)
{
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        // A run of blanks counts as one separator and never yields an empty part.
        if (IsBlank(c)) {
            if (!current.empty()) parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

bool Accept(const std::string &lat, const std::string &lon, TGeoLocation &location)
{
    double latitude = 0, longitude = 0;
    if (!ParseNumber(lat, latitude) || !ParseNumber(lon, longitude)) return false;
    if (latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) return false;
    // Assigned only once both numbers have passed, so a refused text leaves the caller's location
    // as it was.
    location = {latitude, longitude};
    return true;
}

} // namespace

std::string FormatGeocodeQuery(const TGeoLocation &location)
{
    return Fixed5(location.Latitude) + ";" + Fixed5(location.Longitude);
}

std::string FormatLocationLabel(const TGeoLocation &location, const std::string &decimalSeparator)
{
    auto local = [&](double v) {
        std::string text = Fixed5(v);
        const size_t dot = text.find('.');
        if (dot != std::string::npos) text.replace(dot, 1, decimalSeparator);
        return text;
    };
    return local(location.Latitude) + " " + local(location.Longitude);
}

bool TryParseCoordinatePair(const std::string &text, TGeoLocation &location)
{
    const std::string s = Trim(text);
    // Tried first, because with a semicolon present a comma can only be a decimal separator. The
    // result is final: no other reading is tried.
    if (s.find(';') != std::string::npos) {
        const auto parts = Split(s, ';');
        return parts.size() == 2 && Accept(parts[0], parts[1], location);
    }
    auto blanks = SplitBlanks(s);
    // "43.6 , 13.5": a lone comma between the numbers.
    if (blanks.size() == 3 && blanks[1] == ",") blanks.erase(blanks.begin() + 1);
    if (blanks.size() == 2) {
        std::string first = blanks[0];
        // "43.6, 13.5": a comma after a number that has its own ".".
        if (first.size() > 1 && first.back() == ',' && first.find('.') != std::string::npos &&
            blanks[1].find(',') == std::string::npos)
            first.pop_back();
        // In "43.6, 13.5" the comma has been dropped by now. In "43.6, 13,5" it is kept, because
        // the second number uses a comma itself, and ParseNumber refuses the first half.
        return Accept(first, blanks[1], location);
    }
    if (blanks.size() == 1) {
        const auto parts = Split(s, ',');
        // Without a "." in both halves a comma is ambiguous: "43,6" may be one decimal number, so
        // it is not read as a pair.
        if (parts.size() == 2 && parts[0].find('.') != std::string::npos && parts[1].find('.') != std::string::npos)
            return Accept(parts[0], parts[1], location);
    }
    return false;
}

std::string MapInfoText(const TGeoLocation *pushpin, const std::string &decimalSeparator, TMapServiceState state)
{
    // A null pushpin means no position is chosen. The state only adds to the text, so a position
    // stays visible when the map service is unreachable.
    std::string text = pushpin ? FormatLocationLabel(*pushpin, decimalSeparator) : std::string(kMapHint);
    switch (state) {
    case TMapServiceState::Available: break;
    case TMapServiceState::NotConfigured: text += " (servizio cartografico non configurato)"; break;
    case TMapServiceState::Unreachable: text += " (servizio cartografico non raggiungibile)"; break;
    }
    return text;
}

} // namespace kelvo::certificates

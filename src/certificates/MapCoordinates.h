#pragma once
// The texts of a map position: the geocoding query of a position (always
// with "." as decimal separator), the label that shows it (with the user's
// separator), and the reading of a search text that is itself a coordinate
// pair.

#include "certificates/MapProjection.h"

#include <string>

namespace kelvo::certificates {

// "%.5f;%.5f" of latitude and longitude, "." as separator whatever the locale.
std::string FormatGeocodeQuery(const TGeoLocation &location);
// "%.5f %.5f" of latitude and longitude with the given decimal separator.
std::string FormatLocationLabel(const TGeoLocation &location, const std::string &decimalSeparator);

// A latitude and a longitude in degrees, either decimal separator, the two
// apart by ";" ("43.6171;13.5123", "43,5;13,4"), by blanks ("43,6171
// 13,5123", "43.6 , 13.5") or, when both use ".", by one "," ("43.6,13.5").
// False for any other text and for a latitude outside -90..90 or a
// longitude outside -180..180.
bool TryParseCoordinatePair(const std::string &text, TGeoLocation &location);

// How the map services stand for the dialog's information line.
enum class TMapServiceState { Available, NotConfigured, Unreachable };

inline constexpr const char *kMapHint = "Doppio click per selezionare la posizione";

// The dialog's information line: the pushpin's position ("%.5f %.5f") or,
// without one, the hint; then, in brackets, why the map has no tiles or
// search when that is so.
std::string MapInfoText(const TGeoLocation *pushpin, const std::string &decimalSeparator, TMapServiceState state);

} // namespace kelvo::certificates

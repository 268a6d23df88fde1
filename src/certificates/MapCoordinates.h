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

} // namespace kelvo::certificates

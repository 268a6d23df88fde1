#pragma once
// The engine's fixed name lists: the element names of the months in every
// monthly series, and the orientations of the surfaces.

#include <cstdint>

namespace kelvo::engine {

// Orientation of a surface; ueOrizzontale is a horizontal surface (no orientation).
enum class TUNIEsposizione : uint8_t {
    ueOrizzontale = 0,
    ueSud,
    ueSudOvest,
    ueOvest,
    ueNordOvest,
    ueNord,
    ueNordEst,
    ueEst,
    ueSudEst,
};
inline constexpr int kEsposizioniCount = 9;

// Month 1..12 (index 0 is not a month).
inline constexpr const char *NomiMesi[13] = {"",    "gen", "feb", "mar", "apr", "mag", "giu",
                                             "lug", "ago", "set", "ott", "nov", "dic"};

// By TUNIEsposizione ordinal; "-" is the horizontal plane.
inline constexpr const char *NomiEsposizioni[kEsposizioniCount] = {"-",  "S",  "SW", "W", "NW",
                                                                   "N",  "NE", "E",  "SE"};

} // namespace kelvo::engine

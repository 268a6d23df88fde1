#pragma once
// The two map services, imagery tiles and location search (geocoding): their
// settings, the addresses of the requests, the reading of a search answer
// and the one guarded way a request goes out. The service key is a secret
// of the user: no text this unit hands out (addresses excepted, which only
// go to the network) carries it.

#include "certificates/MapProjection.h"
#include "framework/MapSettings.h"

#include <string>
#include <vector>

namespace kelvo::framework {
class TIniFile;
}

namespace kelvo::certificates {

// The settings: section and keys of "settings.ini" for the addresses, the
// key from the keyring (framework/MapSettings.h). Without an address the map
// makes no request and works offline.
using framework::kMapKey;
using framework::kMapLocationAddress;
using framework::kMapSection;
using framework::kMapTileAddress;

// The map's views, in the order the dialog lists them.
enum class TMapView { Strade = 0, Satellite = 1, Mista = 2 };

struct TMapSettings {
    std::string Key;
    std::string TileAddress;
    std::string LocationAddress;

    // A key and a usable address for each service.
    bool TilesAvailable() const;
    bool SearchAvailable() const;
};

TMapSettings ReadMapSettings(const framework::TIniFile &ini);

// The request addresses; the query and the key are percent-encoded. A
// template without {key} gets the key as a further "key" parameter.
std::string TileRequestAddress(const TMapSettings &settings, TMapView view, int64_t tileX, int64_t tileY, int zoom);
std::string LocationRequestAddress(const TMapSettings &settings, const std::string &query);

// Only https addresses reach a service (the transfer verifies the server's
// certificate).
bool IsMapServiceAddress(const std::string &address);

// One found place: its point and, when the answer gives a valid one, its box.
struct TGeocodeLocation {
    TGeoLocation Point;
    bool HasBox = false;
    TGeoBox Box;
};
// A search answer: Succeeded when the service said it answered (status
// 200); the places in the service's order.
struct TGeocodeAnswer {
    bool Succeeded = false;
    std::vector<TGeocodeLocation> Locations;
};
// The location service's JSON answer ("resourceSets", "resources", "point"
// "coordinates", "bbox"). Text that is no such answer gives Succeeded False.
TGeocodeAnswer ParseGeocodeAnswer(const std::string &json);

// What one request brought: the body, or why it did not come. Unreachable
// marks a failure of the connection (no network, no server), as against a
// refusal by a server that answered.
struct TMapFetch {
    bool Ok = false;
    bool Unreachable = false;
    std::string Body;
    std::string Error;  // Italian, without the key
};
// Runs one GET (it blocks: callers run it on a worker thread). Never raises:
// every failure is in the result.
TMapFetch FetchMapResource(const std::string &address, const std::string &key, long timeoutSeconds);

// The text with every occurrence of the key (as it is and percent-encoded)
// replaced by "***".
std::string HideKey(const std::string &text, const std::string &key);

std::string PercentEncode(const std::string &text);

namespace testing {
// Lets plain http to 127.0.0.1 reach the services, for the tests' local
// server. The program never calls it.
void AllowLoopbackHttp(bool allow);
} // namespace testing

} // namespace kelvo::certificates

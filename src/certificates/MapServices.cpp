/*
 * Turns the map settings into request addresses, sends them and reads the search answers.
 * ReadMapSettings gathers key and templates, TileRequestAddress or LocationRequestAddress fills a
 * template, FetchMapResource runs the request, and for a search its body goes on to
 * ParseGeocodeAnswer. IsMapServiceAddress decides which addresses count, both when availability is
 * asked and again just before a request goes out. The one shared state is the loopback flag, which
 * widens that decision.
 */
#include "certificates/MapServices.h"

#include "framework/HttpClient.h"
#include "framework/IniFile.h"
#include "lib/util/Exceptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>

namespace kelvo::certificates {

namespace {

// Atomic because fetches may read it on worker threads while another thread sets it. While it is
// false, only https addresses pass.
std::atomic<bool> loopbackHttp {false};

bool StartsWith(const std::string &text, const std::string &prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Plain http to this machine's loopback address, nothing else: the
// authority is the address alone, with a port at most (no user part that
// would put another host behind it).
bool IsLoopbackHttp(const std::string &address)
{
    const std::string scheme = "http://";
    if (!StartsWith(address, scheme)) return false;
    const size_t end = address.find_first_of("/?#", scheme.size());
    const std::string authority = address.substr(scheme.size(), end == std::string::npos ? end : end - scheme.size());
    for (const std::string host : {"127.0.0.1", "[::1]"}) {
        if (authority == host) return true;
        if (StartsWith(authority, host + ":")) {
            const std::string port = authority.substr(host.size() + 1);
            if (!port.empty() && port.find_first_not_of("0123456789") == std::string::npos) return true;
        }
    }
    return false;
}

void ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again without end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The key where the template has {key}, else as a further parameter.
std::string WithKey(std::string address, const std::string &key)
{
    // Encoded, so that a "&" or "=" in the key cannot start another parameter.
    const std::string encoded = PercentEncode(key);
    if (address.find("{key}") != std::string::npos) {
        ReplaceAll(address, "{key}", encoded);
        return address;
    }
    return address + (address.find('?') == std::string::npos ? "?" : "&") + "key=" + encoded;
}

// The numbers of an array of exactly n finite numbers.
bool Numbers(const QJsonValue &value, qsizetype n, std::vector<double> &out)
{
    // On False the output may hold the numbers read before the bad one, so callers use it only
    // after True.
    if (!value.isArray()) return false;
    const QJsonArray array = value.toArray();
    if (array.size() != n) return false;
    out.clear();
    for (const QJsonValue &item : array) {
        if (!item.isDouble() || !std::isfinite(item.toDouble())) return false;
        out.push_back(item.toDouble());
    }
    return true;
}

} // namespace

bool TMapSettings::TilesAvailable() const { return !Key.empty() && IsMapServiceAddress(TileAddress); }
bool TMapSettings::SearchAvailable() const { return !Key.empty() && IsMapServiceAddress(LocationAddress); }

TMapSettings ReadMapSettings(const framework::TIniFile &ini)
{
    TMapSettings settings;
    settings.Key = framework::ReadMapKey(ini);
    const framework::TMapAddresses addresses = framework::ReadMapAddresses(ini);
    settings.TileAddress = addresses.TileAddress;
    settings.LocationAddress = addresses.LocationAddress;
    return settings;
}

std::string PercentEncode(const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: isalnum is undefined for negative values, and the shift
    // must give an index from 0 to 15. A slash, 0x2F, becomes "%2F".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TileRequestAddress(const TMapSettings &settings, TMapView view, int64_t tileX, int64_t tileY, int zoom)
{
    static const char *letters[] = {"r", "a", "h"};
    std::string address = settings.TileAddress;
    ReplaceAll(address, "{quadkey}", QuadKey(tileX, tileY, zoom));
    ReplaceAll(address, "{x}", std::to_string(tileX));
    ReplaceAll(address, "{y}", std::to_string(tileY));
    ReplaceAll(address, "{z}", std::to_string(zoom));
    // The view's number is the index into the letters, so the enum and this array must keep the
    // same order and length.
    ReplaceAll(address, "{view}", letters[int(view)]);
    // Spreads tiles over the subdomains 0 to 3 in a way that repeats for the same tile: x 5 and y
    // 6 give 11 & 3 = 3.
    ReplaceAll(address, "{subdomain}", std::to_string((tileX + tileY) & 3));
    return WithKey(address, settings.Key);
}

std::string LocationRequestAddress(const TMapSettings &settings, const std::string &query)
{
    std::string address = settings.LocationAddress;
    // Encoding turns braces in the query into %7B and %7D, so typed text cannot pass for the {key}
    // placeholder that WithKey fills next.
    ReplaceAll(address, "{query}", PercentEncode(query));
    return WithKey(address, settings.Key);
}

bool IsMapServiceAddress(const std::string &address)
{
    return framework::IsHttpsAddress(address) || (loopbackHttp && IsLoopbackHttp(address));
}

TGeocodeAnswer ParseGeocodeAnswer(const std::string &json)
{
    TGeocodeAnswer answer;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(json.data(), qsizetype(json.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return answer;
    const QJsonObject root = document.object();
    const QJsonValue status = root.value("statusCode");
    if (!status.isDouble() || status.toDouble() != 200) return answer;
    const QJsonValue sets = root.value("resourceSets");
    if (!sets.isArray()) return answer;
    // Set before the places are read: an answer without places is a success with an empty list,
    // not a failure.
    answer.Succeeded = true;
    for (const QJsonValue &set : sets.toArray()) {
        const QJsonValue resources = set.toObject().value("resources");
        if (!resources.isArray()) continue;
        for (const QJsonValue &item : resources.toArray()) {
            const QJsonObject resource = item.toObject();
            std::vector<double> values;
            // A missing member reads as an empty object and fails here too. Only this place is
            // dropped, the others are still read.
            if (!Numbers(resource.value("point").toObject().value("coordinates"), 2, values)) continue;
            if (values[0] < -90 || values[0] > 90 || values[1] < -180 || values[1] > 180) continue;
            TGeocodeLocation location;
            location.Point = {values[0], values[1]};
            // Reuses the vector, so the point has to be copied out first. A bad box does not drop
            // the place, and as Box is filled even when IsValidBox refuses it, readers must look
            // at HasBox.
            if (Numbers(resource.value("bbox"), 4, values)) {
                location.Box = {values[0], values[1], values[2], values[3]};
                location.HasBox = IsValidBox(location.Box);
            }
            answer.Locations.push_back(location);
        }
    }
    return answer;
}

std::string HideKey(const std::string &text, const std::string &key)
{
    std::string out = text;
    if (key.empty()) return out;
    ReplaceAll(out, key, "***");
    // Addresses carry the key in encoded form, so an error text quoting one would still show it:
    // "a b" appears there as "a%20b".
    ReplaceAll(out, PercentEncode(key), "***");
    return out;
}

TMapFetch FetchMapResource(const std::string &address, const std::string &key, long timeoutSeconds)
{
    TMapFetch fetch;
    if (!IsMapServiceAddress(address)) {
        fetch.Error = "L'indirizzo del servizio cartografico non è valido.";
        return fetch;
    }
    framework::THttpOptions options;
    // Plain http is let through only when the flag is set and the address is loopback; in every
    // other case the transfer is held to https.
    options.HttpsOnly = !(loopbackHttp && IsLoopbackHttp(address));
    // Connecting gets at most 10 seconds of the total: a limit of 30 gives 10, a limit of 5 gives
    // 5.
    options.ConnectTimeoutSeconds = std::min(timeoutSeconds, 10L);
    options.TimeoutSeconds = timeoutSeconds;
    try {
        fetch.Body = framework::THttpClient(options).Get(address);
        fetch.Ok = true;
    } catch (const framework::ENetworkError &e) {
        // Set by this handler alone, so it stands ahead of the general one.
        fetch.Unreachable = true;
        fetch.Error = HideKey(e.what(), key);
    } catch (const std::exception &e) {
        fetch.Error = HideKey(e.what(), key);
    }
    return fetch;
}

namespace testing {
void AllowLoopbackHttp(bool allow) { loopbackHttp = allow; }
} // namespace testing

} // namespace kelvo::certificates

#include "certificates/MapServices.h"

#include "framework/HttpClient.h"
#include "framework/IniFile.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>

namespace kelvo::certificates {

namespace {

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
    if (from.empty()) return;
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The key where the template has {key}, else as a further parameter.
std::string WithKey(std::string address, const std::string &key)
{
    const std::string encoded = PercentEncode(key);
    if (address.find("{key}") != std::string::npos) {
        ReplaceAll(address, "{key}", encoded);
        return address;
    }
    return address + (address.find('?') == std::string::npos ? "?" : "&") + "key=" + encoded;
}

// --- a small JSON reader, enough for the search answer -------------------------

struct TJson {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    double number = 0;
    std::string text;
    std::vector<TJson> items;
    std::map<std::string, TJson> members;

    const TJson *Member(const std::string &name) const
    {
        if (kind != Object) return nullptr;
        auto found = members.find(name);
        return found == members.end() ? nullptr : &found->second;
    }
};

class TJsonReader {
public:
    explicit TJsonReader(const std::string &text) : s_(text) {}

    bool Read(TJson &value)
    {
        if (!Value(value, 0)) return false;
        Blanks();
        return i_ == s_.size();
    }

private:
    void Blanks()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    bool Literal(const char *word)
    {
        const std::string w(word);
        if (s_.compare(i_, w.size(), w) != 0) return false;
        i_ += w.size();
        return true;
    }
    static void AppendUtf8(std::string &out, uint32_t c)
    {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    bool Hex4(uint32_t &c)
    {
        if (i_ + 4 > s_.size()) return false;
        auto [end, ec] = std::from_chars(s_.data() + i_, s_.data() + i_ + 4, c, 16);
        if (ec != std::errc() || end != s_.data() + i_ + 4) return false;
        i_ += 4;
        return true;
    }
    bool StringValue(std::string &out)
    {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        ++i_;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                uint32_t c1 = 0;
                if (!Hex4(c1)) return false;
                if (c1 >= 0xD800 && c1 < 0xDC00 && s_.compare(i_, 2, "\\u") == 0) {
                    i_ += 2;
                    uint32_t c2 = 0;
                    if (!Hex4(c2) || c2 < 0xDC00 || c2 >= 0xE000) return false;
                    c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
                }
                AppendUtf8(out, c1);
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool NumberValue(double &out)
    {
        const size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '.' ||
                                  s_[i_] == 'e' || s_[i_] == 'E' || s_[i_] == '+' || s_[i_] == '-'))
            ++i_;
        auto [end, ec] = std::from_chars(s_.data() + start, s_.data() + i_, out);
        return ec == std::errc() && end == s_.data() + i_ && i_ > start;
    }
    bool Value(TJson &v, int depth)
    {
        if (depth > 64) return false;
        Blanks();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v.kind = TJson::Object;
            ++i_;
            Blanks();
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            for (;;) {
                Blanks();
                std::string name;
                if (!StringValue(name)) return false;
                Blanks();
                if (i_ >= s_.size() || s_[i_] != ':') return false;
                ++i_;
                TJson member;
                if (!Value(member, depth + 1)) return false;
                v.members[name] = std::move(member);
                Blanks();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
                return false;
            }
        }
        if (c == '[') {
            v.kind = TJson::Array;
            ++i_;
            Blanks();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            for (;;) {
                TJson item;
                if (!Value(item, depth + 1)) return false;
                v.items.push_back(std::move(item));
                Blanks();
                if (i_ < s_.size() && s_[i_] == ',') {
                    ++i_;
                    continue;
                }
                if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
                return false;
            }
        }
        if (c == '"') {
            v.kind = TJson::String;
            return StringValue(v.text);
        }
        if (Literal("true")) return v.kind = TJson::Bool, v.number = 1, true;
        if (Literal("false")) return v.kind = TJson::Bool, v.number = 0, true;
        if (Literal("null")) return v.kind = TJson::Null, true;
        v.kind = TJson::Number;
        return NumberValue(v.number);
    }

    const std::string &s_;
    size_t i_ = 0;
};

// The numbers of an array of exactly n numbers.
bool Numbers(const TJson *value, size_t n, std::vector<double> &out)
{
    if (!value || value->kind != TJson::Array || value->items.size() != n) return false;
    out.clear();
    for (const TJson &item : value->items) {
        if (item.kind != TJson::Number || !std::isfinite(item.number)) return false;
        out.push_back(item.number);
    }
    return true;
}

} // namespace

bool TMapSettings::TilesAvailable() const { return !Key.empty() && IsMapServiceAddress(TileAddress); }
bool TMapSettings::SearchAvailable() const { return !Key.empty() && IsMapServiceAddress(LocationAddress); }

TMapSettings ReadMapSettings(const framework::TIniFile &ini)
{
    TMapSettings settings;
    settings.Key = ini.ReadString(kMapSection, kMapKey, "");
    settings.TileAddress = ini.ReadString(kMapSection, kMapTileAddress, "");
    settings.LocationAddress = ini.ReadString(kMapSection, kMapLocationAddress, "");
    return settings;
}

std::string PercentEncode(const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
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
    ReplaceAll(address, "{view}", letters[int(view)]);
    ReplaceAll(address, "{subdomain}", std::to_string((tileX + tileY) & 3));
    return WithKey(address, settings.Key);
}

std::string LocationRequestAddress(const TMapSettings &settings, const std::string &query)
{
    std::string address = settings.LocationAddress;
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
    TJson root;
    if (!TJsonReader(json).Read(root) || root.kind != TJson::Object) return answer;
    const TJson *status = root.Member("statusCode");
    if (!status || status->kind != TJson::Number || status->number != 200) return answer;
    const TJson *sets = root.Member("resourceSets");
    if (!sets || sets->kind != TJson::Array) return answer;
    answer.Succeeded = true;
    for (const TJson &set : sets->items) {
        const TJson *resources = set.Member("resources");
        if (!resources || resources->kind != TJson::Array) continue;
        for (const TJson &resource : resources->items) {
            const TJson *point = resource.Member("point");
            std::vector<double> values;
            if (!point || !Numbers(point->Member("coordinates"), 2, values)) continue;
            if (values[0] < -90 || values[0] > 90 || values[1] < -180 || values[1] > 180) continue;
            TGeocodeLocation location;
            location.Point = {values[0], values[1]};
            if (Numbers(resource.Member("bbox"), 4, values)) {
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
    options.HttpsOnly = !(loopbackHttp && IsLoopbackHttp(address));
    options.ConnectTimeoutSeconds = std::min(timeoutSeconds, 10L);
    options.TimeoutSeconds = timeoutSeconds;
    try {
        fetch.Body = framework::THttpClient(options).Get(address);
        fetch.Ok = true;
    } catch (const framework::ENetworkError &e) {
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

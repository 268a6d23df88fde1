// The map services' settings, request addresses and search answers, and
// the key that never shows.

#include "certificates/MapServices.h"

#include "framework/IniFile.h"
#include "framework/MapSettings.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>

using namespace kelvo::certificates;
namespace fs = std::filesystem;

namespace {

const std::string kKey = "Ab3_xY9+/=";  // characters an address must encode

// A keyring that keeps its keys in memory.
struct MemoryKeys : kelvo::framework::IServiceKeyStore {
    bool Available() override { return available; }
    bool Store(const std::string &service, const std::string &key) override
    {
        if (!available) return false;
        kept[service] = key;
        return true;
    }
    std::optional<std::string> Lookup(const std::string &service) override
    {
        auto it = kept.find(service);
        return it == kept.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Forget(const std::string &service) override { return kept.erase(service) > 0; }
    bool available = true;
    std::map<std::string, std::string> kept;
};

struct SettingsFile : ::testing::Test {
    fs::path file = fs::temp_directory_path() / ("kelvo_map_" + std::to_string(::getpid()) + ".ini");
    kelvo::framework::TIniFile ini {file.string()};
    MemoryKeys *keys = nullptr;
    void SetUp() override
    {
        auto owned = std::make_unique<MemoryKeys>();
        keys = owned.get();
        kelvo::framework::SetServiceKeyStore(std::move(owned));
    }
    void TearDown() override
    {
        kelvo::framework::SetServiceKeyStore(nullptr);
        fs::remove(file);
        kelvo::certificates::testing::AllowLoopbackHttp(false);
    }
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &n);
    ::close(s);
    return ntohs(a.sin_port);
}

TEST_F(SettingsFile, TheProgramsKeyAppliesButNoAddressShipsWithTheProgram)
{
    using kelvo::framework::DefaultMapKey;
    const TMapSettings none = ReadMapSettings(ini);
    EXPECT_EQ(none.Key, DefaultMapKey());
    EXPECT_EQ(none.Key.size(), 64u);
    EXPECT_EQ(none.Key.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"),
              std::string::npos);
    EXPECT_EQ(none.TileAddress, "");
    EXPECT_EQ(none.LocationAddress, "");
    EXPECT_FALSE(none.TilesAvailable());  // no address, no request
    EXPECT_FALSE(none.SearchAvailable());

    ini.WriteString(kMapSection, kMapTileAddress, "https://tiles.example/{quadkey}");
    ini.WriteString(kMapSection, kMapLocationAddress, "https://geo.example/?q={query}");
    const TMapSettings set = ReadMapSettings(ini);
    EXPECT_EQ(set.Key, DefaultMapKey());
    EXPECT_TRUE(set.TilesAvailable());
    EXPECT_TRUE(set.SearchAvailable());
}

// Which key the map uses: the user's in the keyring first, then one written
// into the settings by hand, then the program's own.
TEST_F(SettingsFile, TheKeyringsKeyComesFirstThenAHandWrittenOneThenTheProgramsOwn)
{
    using namespace kelvo::framework;
    const struct {
        const char *name;
        const char *kept;     // in the keyring, or none
        const char *written;  // in settings.ini, or none
        std::string expected;
        bool own;
    } cases[] = {
        {"nothing", nullptr, nullptr, DefaultMapKey(), false},
        {"blank in the settings", nullptr, "  ", DefaultMapKey(), false},
        {"written by hand", nullptr, "hand_written", "hand_written", true},
        {"kept", "kept_key", nullptr, "kept_key", true},
        {"kept and written", "kept_key", "hand_written", "kept_key", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        keys->kept.clear();
        ini.DeleteKey(kMapSection, kMapKey);
        if (c.kept) keys->kept["Mappa"] = c.kept;
        if (c.written) ini.WriteString(kMapSection, kMapKey, c.written);
        EXPECT_EQ(ReadMapKey(ini), c.expected);
        EXPECT_EQ(HasOwnMapKey(ini), c.own);
    }

    // Storing takes the hand-written copy out of the file; forgetting goes
    // back to the program's key.
    ini.WriteString(kMapSection, kMapKey, "hand_written");
    ASSERT_TRUE(StoreMapKey(ini, "new_key"));
    EXPECT_FALSE(ini.ValueExists(kMapSection, kMapKey));
    EXPECT_EQ(ReadMapKey(ini), "new_key");
    ForgetMapKey(ini);
    EXPECT_EQ(ReadMapKey(ini), DefaultMapKey());

    // A keyring that refuses the key changes nothing.
    ini.WriteString(kMapSection, kMapKey, "hand_written");
    keys->available = false;
    EXPECT_FALSE(StoreMapKey(ini, "other"));
    EXPECT_EQ(ReadMapKey(ini), "hand_written");
}

TEST_F(SettingsFile, OnlyHttpsAddressesAreWritten)
{
    using namespace kelvo::framework;
    WriteMapAddresses(ini, {" https://tiles.example/{quadkey} ", ""});
    EXPECT_EQ(ReadMapAddresses(ini).TileAddress, "https://tiles.example/{quadkey}");
    EXPECT_EQ(ReadMapAddresses(ini).LocationAddress, "");
    for (const char *refused : {"http://geo.example/?q={query}", "geo.example", "https://", "file:///etc/passwd"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(WriteMapAddresses(ini, {"https://tiles.example/{x}", refused}), kelvo::EWarning);
        // Nothing of the refused pair was written.
        EXPECT_EQ(ReadMapAddresses(ini).TileAddress, "https://tiles.example/{quadkey}");
    }
}

TEST(MapServices, OnlyHttpsReachesAServiceUnlessATestAllowsItsLoopbackServer)
{
    EXPECT_TRUE(IsMapServiceAddress("https://geo.example/"));
    EXPECT_FALSE(IsMapServiceAddress("http://geo.example/"));
    EXPECT_FALSE(IsMapServiceAddress("http://127.0.0.1:8080/"));
    EXPECT_FALSE(IsMapServiceAddress("ftp://geo.example/"));
    kelvo::certificates::testing::AllowLoopbackHttp(true);
    EXPECT_TRUE(IsMapServiceAddress("http://127.0.0.1:8080/"));
    EXPECT_TRUE(IsMapServiceAddress("http://[::1]:8080/"));
    EXPECT_FALSE(IsMapServiceAddress("http://127.0.0.1.example/"));
    EXPECT_FALSE(IsMapServiceAddress("http://127.0.0.1:80@geo.example/"));
    EXPECT_FALSE(IsMapServiceAddress("http://127.0.0.1:x/"));
    EXPECT_FALSE(IsMapServiceAddress("http://geo.example/"));
    kelvo::certificates::testing::AllowLoopbackHttp(false);
    EXPECT_FALSE(IsMapServiceAddress("http://127.0.0.1:8080/"));
}

TEST(MapServices, RequestAddressesCarryTheTileTheViewTheQueryAndTheKey)
{
    TMapSettings s {kKey, "https://t{subdomain}.example/tiles/{view}{quadkey}.jpeg?k={key}&z={z}&x={x}&y={y}",
                    "https://geo.example/Locations?query={query}&maxResults=5"};
    EXPECT_EQ(TileRequestAddress(s, TMapView::Mista, 140911, 95707, 18),
              "https://t2.example/tiles/h120232031223123133.jpeg?k=Ab3_xY9%2B%2F%3D&z=18&x=140911&y=95707");
    EXPECT_EQ(TileRequestAddress(s, TMapView::Strade, 1, 0, 1).substr(0, 28), "https://t1.example/tiles/r1.");
    EXPECT_EQ(TileRequestAddress(s, TMapView::Satellite, 1, 1, 1).substr(0, 28), "https://t2.example/tiles/a3.");
    EXPECT_EQ(LocationRequestAddress(s, "43.61710;13.51230"),
              "https://geo.example/Locations?query=43.61710%3B13.51230&maxResults=5&key=Ab3_xY9%2B%2F%3D");
    EXPECT_EQ(LocationRequestAddress(s, "Forlì Via Roma"),
              "https://geo.example/Locations?query=Forl%C3%AC%20Via%20Roma&maxResults=5&key=Ab3_xY9%2B%2F%3D");
    s.LocationAddress = "https://geo.example/{query}";
    EXPECT_EQ(LocationRequestAddress(s, "Italia"), "https://geo.example/Italia?key=Ab3_xY9%2B%2F%3D");
}

TEST(MapServices, SearchAnswers)
{
    const TGeocodeAnswer found = ParseGeocodeAnswer(R"({"statusCode":200,"resourceSets":[{"estimatedTotal":2,
        "resources":[{"name":"Ancona, Marche","bbox":[43.55,13.40,43.65,13.60],
                      "point":{"type":"Point","coordinates":[43.6171,13.5123]}},
                     {"name":"Ancona \u00e8","bbox":[50,10,40,20],"point":{"coordinates":[43.5e0,13.4]}},
                     {"name":"no point"}]}]})");
    ASSERT_TRUE(found.Succeeded);
    ASSERT_EQ(found.Locations.size(), 2u);
    EXPECT_DOUBLE_EQ(found.Locations[0].Point.Latitude, 43.6171);
    EXPECT_DOUBLE_EQ(found.Locations[0].Point.Longitude, 13.5123);
    ASSERT_TRUE(found.Locations[0].HasBox);
    EXPECT_DOUBLE_EQ(found.Locations[0].Box.South, 43.55);
    EXPECT_DOUBLE_EQ(found.Locations[0].Box.East, 13.60);
    EXPECT_FALSE(found.Locations[1].HasBox);  // north below south: not zoomed to

    const TGeocodeAnswer empty =
        ParseGeocodeAnswer(R"({"statusCode":200,"resourceSets":[{"estimatedTotal":0,"resources":[]}]})");
    EXPECT_TRUE(empty.Succeeded);
    EXPECT_TRUE(empty.Locations.empty());

    for (const char *refused : {R"({"statusCode":401,"resourceSets":[]})", "", "<html>errore</html>",
                                R"({"statusCode":200,"resourceSets":[)", R"({"statusCode":"200","resourceSets":[]})"})
        EXPECT_FALSE(ParseGeocodeAnswer(refused).Succeeded) << refused;
}

TEST(MapServices, TheKeyIsHiddenInEveryFailureText)
{
    EXPECT_EQ(HideKey("https://x/?key=Ab3_xY9%2B%2F%3D and Ab3_xY9+/=", kKey), "https://x/?key=*** and ***");
    EXPECT_EQ(HideKey("nothing", ""), "nothing");

    kelvo::certificates::testing::AllowLoopbackHttp(true);
    const std::string address = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/t?key=" + PercentEncode(kKey);
    const TMapFetch fetch = FetchMapResource(address, kKey, 5);
    kelvo::certificates::testing::AllowLoopbackHttp(false);
    EXPECT_FALSE(fetch.Ok);
    EXPECT_TRUE(fetch.Unreachable);
    EXPECT_FALSE(fetch.Error.empty());
    EXPECT_EQ(fetch.Error.find(PercentEncode(kKey)), std::string::npos) << fetch.Error;
    EXPECT_EQ(fetch.Error.find(kKey), std::string::npos) << fetch.Error;

    // Plain http elsewhere is never tried.
    const TMapFetch refused = FetchMapResource("http://geo.example/?key=" + kKey, kKey, 5);
    EXPECT_FALSE(refused.Ok);
    EXPECT_FALSE(refused.Unreachable);
    EXPECT_EQ(refused.Error.find(kKey), std::string::npos);
}

} // namespace

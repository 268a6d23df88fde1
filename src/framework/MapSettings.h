#pragma once
// The map provider's settings, which the options dialog edits and the
// certificate's map reads: the two service addresses in "settings.ini"
// (section "Mappa") and the service key. The key is a secret: like the mail
// login's password it is kept in the desktop keyring and never in a file,
// shown or logged. Without a key of the user's the program's own applies.

#include <memory>
#include <optional>
#include <string>

namespace kelvo::framework {

class TIniFile;

inline constexpr const char *kMapSection = "Mappa";
// A key written into "settings.ini" by hand is still read (the keyring's
// comes first) and goes away once the options store one.
inline constexpr const char *kMapKey = "ChiaveServizio";
// The tile address, with the places {quadkey}, {x}, {y}, {z}, {view} (the
// view's letter: "r" roads, "a" aerial, "h" hybrid), {subdomain} (0 to 3)
// and {key}.
inline constexpr const char *kMapTileAddress = "IndirizzoTile";
// The location search address, with the places {query} and {key}.
inline constexpr const char *kMapLocationAddress = "IndirizzoRicerca";

// Where service keys are kept, by service name.
class IServiceKeyStore {
public:
    virtual ~IServiceKeyStore() = default;
    // False when the store cannot be used now (no keyring running).
    virtual bool Available() = 0;
    // False when the key could not be stored.
    virtual bool Store(const std::string &service, const std::string &key) = 0;
    // None when no key is kept (or the store cannot be reached).
    virtual std::optional<std::string> Lookup(const std::string &service) = 0;
    // False when there was nothing to forget or the store cannot be reached.
    virtual bool Forget(const std::string &service) = 0;
};

// The desktop keyring through libsecret.
std::unique_ptr<IServiceKeyStore> CreateKeyringServiceKeyStore();
// The store of the process: the desktop keyring unless another one (a test's)
// was installed. SetServiceKeyStore answers the previous one; nullptr
// restores the keyring.
IServiceKeyStore &GetServiceKeyStore();
std::unique_ptr<IServiceKeyStore> SetServiceKeyStore(std::unique_ptr<IServiceKeyStore> store);

// The program's own key: 64 letters, digits and underscores.
const std::string &DefaultMapKey();
// The key the map uses: the keyring's, else one written in the settings by
// hand, else the program's own.
std::string ReadMapKey(const TIniFile &ini);
// Whether the user has a key of his own (kept or written by hand).
bool HasOwnMapKey(const TIniFile &ini);
// Keeps the user's key in the keyring and takes any copy out of the
// settings; False (and nothing changed) when the keyring refuses it.
bool StoreMapKey(TIniFile &ini, const std::string &key);
// Back to the program's own key: the user's goes from keyring and settings.
void ForgetMapKey(TIniFile &ini);

struct TMapAddresses {
    std::string TileAddress;
    std::string LocationAddress;
};
TMapAddresses ReadMapAddresses(const TIniFile &ini);
// Raises EWarning, writing nothing, for an address that is neither empty
// nor https (the only scheme on which the map sends its key).
void WriteMapAddresses(TIniFile &ini, const TMapAddresses &addresses);

namespace MapSettingsTexts {
inline constexpr const char *NotHttps = "L'indirizzo \"%s\" del servizio mappe deve iniziare con https://";
} // namespace MapSettingsTexts

} // namespace kelvo::framework

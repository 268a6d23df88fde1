#include "MapSettings.h"

#include "FrameworkLocali.h"

#include "framework/HttpClient.h"
#include "framework/IniFile.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

// GLib names a structure member "signals", a keyword macro of Qt when a Qt
// header came first.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <mutex>

namespace kelvo::framework {

namespace {

// The keyring's name of the map key.
constexpr const char *kMapKeyService = "Mappa";

const SecretSchema &ServiceKeySchema()
{
    static const SecretSchema schema = {"it.tessaril.Kelvo.ServiceKey",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return schema;
}

class TKeyringServiceKeyStore : public IServiceKeyStore {
public:
    bool Available() override { return KeyringAvailable(); }

    bool Store(const std::string &service, const std::string &key) override
    {
        if (!SessionBusPresent())
            return false;
        GError *error = nullptr;
        const std::string label = "Kelvo: chiave del servizio " + service;
        const gboolean done = secret_password_store_sync(&ServiceKeySchema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                         key.c_str(), nullptr, &error, "service", service.c_str(),
                                                         nullptr);
        if (error)
            g_error_free(error);
        return done;
    }

    std::optional<std::string> Lookup(const std::string &service) override
    {
        if (!SessionBusPresent())
            return std::nullopt;
        GError *error = nullptr;
        gchar *key =
            secret_password_lookup_sync(&ServiceKeySchema(), nullptr, &error, "service", service.c_str(), nullptr);
        if (error)
            g_error_free(error);
        if (!key)
            return std::nullopt;
        std::string result(key);
        secret_password_free(key);
        return result;
    }

    bool Forget(const std::string &service) override
    {
        if (!SessionBusPresent())
            return false;
        GError *error = nullptr;
        const gboolean done =
            secret_password_clear_sync(&ServiceKeySchema(), nullptr, &error, "service", service.c_str(), nullptr);
        if (error)
            g_error_free(error);
        return done;
    }
};

std::mutex serviceKeyMutex;
std::unique_ptr<IServiceKeyStore> &ServiceKeySlot()
{
    static std::unique_ptr<IServiceKeyStore> store;
    return store;
}

// An https address with something after its scheme.
bool IsMapAddress(const std::string &address)
{
    return IsHttpsAddress(address) && address.size() > std::string("https://").size();
}

} // namespace

std::unique_ptr<IServiceKeyStore> CreateKeyringServiceKeyStore()
{
    return std::make_unique<TKeyringServiceKeyStore>();
}

IServiceKeyStore &GetServiceKeyStore()
{
    std::lock_guard lock(serviceKeyMutex);
    auto &slot = ServiceKeySlot();
    if (!slot)
        slot = CreateKeyringServiceKeyStore();
    return *slot;
}

std::unique_ptr<IServiceKeyStore> SetServiceKeyStore(std::unique_ptr<IServiceKeyStore> store)
{
    std::lock_guard lock(serviceKeyMutex);
    auto previous = std::move(ServiceKeySlot());
    ServiceKeySlot() = std::move(store);
    return previous;
}

const std::string &DefaultMapKey()
{
    // Put together here rather than written out anywhere as one text.
    static const std::string key = [] {
        static const char *const parts[] = {"bL2hM_tRqW5oZ0aN", "n2BrH7wLp_8zT3mQ", "x1SgD7iFy3UvK8eP",
                                            "u9EjX4cYs1GfV6dK"};
        static const int order[] = {1, 3, 0, 2};
        std::string s;
        for (int i : order) {
            const std::string part(parts[i]);
            s.append(part.rbegin(), part.rend());
        }
        return s;
    }();
    return key;
}

std::string ReadMapKey(const TIniFile &ini)
{
    if (std::optional<std::string> kept = GetServiceKeyStore().Lookup(kMapKeyService); kept && !kept->empty())
        return *kept;
    const std::string written = Trim(ini.ReadString(kMapSection, kMapKey, ""));
    return written.empty() ? DefaultMapKey() : written;
}

bool HasOwnMapKey(const TIniFile &ini)
{
    std::optional<std::string> kept = GetServiceKeyStore().Lookup(kMapKeyService);
    return (kept && !kept->empty()) || !Trim(ini.ReadString(kMapSection, kMapKey, "")).empty();
}

bool StoreMapKey(TIniFile &ini, const std::string &key)
{
    if (!GetServiceKeyStore().Store(kMapKeyService, key))
        return false;
    if (ini.ValueExists(kMapSection, kMapKey))
        ini.DeleteKey(kMapSection, kMapKey);
    return true;
}

void ForgetMapKey(TIniFile &ini)
{
    GetServiceKeyStore().Forget(kMapKeyService);
    if (ini.ValueExists(kMapSection, kMapKey))
        ini.DeleteKey(kMapSection, kMapKey);
}

TMapAddresses ReadMapAddresses(const TIniFile &ini)
{
    TMapAddresses a;
    a.TileAddress = Trim(ini.ReadString(kMapSection, kMapTileAddress, ""));
    a.LocationAddress = Trim(ini.ReadString(kMapSection, kMapLocationAddress, ""));
    return a;
}

void WriteMapAddresses(TIniFile &ini, const TMapAddresses &addresses)
{
    const std::string tile = Trim(addresses.TileAddress), location = Trim(addresses.LocationAddress);
    for (const std::string &a : {tile, location}) {
        if (a.empty() || IsMapAddress(a)) continue;
        std::string text = MapSettingsTexts::NotHttps;
        text.replace(text.find("%s"), 2, a);
        throw EWarning(text);
    }
    ini.WriteString(kMapSection, kMapTileAddress, tile);
    ini.WriteString(kMapSection, kMapLocationAddress, location);
}

} // namespace kelvo::framework

#include "MailAccount.h"

#include "FrameworkLocali.h"

#include "framework/CommonAppConf.h"
#include "lib/util/Exceptions.h"

// GLib names a structure member "signals", a keyword macro of Qt when a Qt
// header came first.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <mutex>

namespace kelvo::framework {

TUserMailInfo ReadMailAccount() { throw EWarning("Impossibile accedere all'account e-mail"); }

TUserMailInfo ReadCustomMailAccount(const TCommonAppConf &conf)
{
    TUserMailInfo info;
    info.DisplayName = conf.GetSMTPNomeMittente();
    info.EmailAddress = conf.GetSMTPMailMittente();
    info.SmtpServer = conf.GetSMTPServer();
    info.SmtpPort = conf.GetSMTPPort();
    info.UserName = conf.GetSMTPUserName();
    return info;
}

namespace {

const SecretSchema &LoginSchema()
{
    static const SecretSchema schema = {"it.tessaril.Kelvo.SmtpLogin",
                                        SECRET_SCHEMA_NONE,
                                        {{"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return schema;
}

} // namespace

bool KeyringAvailable()
{
    if (!SessionBusPresent())
        return false;
    GError *error = nullptr;
    SecretService *service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error)
        g_error_free(error);
    if (!service)
        return false;
    g_object_unref(service);
    return true;
}

namespace {

class TKeyringPasswordStore : public IMailPasswordStore {
public:
    bool Available() override { return KeyringAvailable(); }

    bool Store(const std::string &server, const std::string &user, const std::string &password) override
    {
        if (!SessionBusPresent())
            return false;
        GError *error = nullptr;
        const std::string label = "Kelvo: posta in uscita " + user + "@" + server;
        const gboolean done =
            secret_password_store_sync(&LoginSchema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr,
                                       &error, "server", server.c_str(), "user", user.c_str(), nullptr);
        if (error)
            g_error_free(error);
        return done;
    }

    std::optional<std::string> Lookup(const std::string &server, const std::string &user) override
    {
        if (!SessionBusPresent())
            return std::nullopt;
        GError *error = nullptr;
        gchar *password = secret_password_lookup_sync(&LoginSchema(), nullptr, &error, "server", server.c_str(), "user",
                                                      user.c_str(), nullptr);
        if (error)
            g_error_free(error);
        if (!password)
            return std::nullopt;
        std::string result(password);
        secret_password_free(password);
        return result;
    }

    bool Forget(const std::string &server, const std::string &user) override
    {
        if (!SessionBusPresent())
            return false;
        GError *error = nullptr;
        const gboolean done = secret_password_clear_sync(&LoginSchema(), nullptr, &error, "server", server.c_str(), "user",
                                                         user.c_str(), nullptr);
        if (error)
            g_error_free(error);
        return done;
    }
};

std::mutex storeMutex;
std::unique_ptr<IMailPasswordStore> &StoreSlot()
{
    static std::unique_ptr<IMailPasswordStore> store;
    return store;
}

} // namespace

std::unique_ptr<IMailPasswordStore> CreateKeyringPasswordStore() { return std::make_unique<TKeyringPasswordStore>(); }

IMailPasswordStore &GetMailPasswordStore()
{
    std::lock_guard lock(storeMutex);
    auto &slot = StoreSlot();
    if (!slot)
        slot = CreateKeyringPasswordStore();
    return *slot;
}

std::unique_ptr<IMailPasswordStore> SetMailPasswordStore(std::unique_ptr<IMailPasswordStore> store)
{
    std::lock_guard lock(storeMutex);
    auto previous = std::move(StoreSlot());
    StoreSlot() = std::move(store);
    return previous;
}

bool MailKeyringAvailable() { return GetMailPasswordStore().Available(); }
bool StoreMailPassword(const std::string &server, const std::string &user, const std::string &password)
{
    return GetMailPasswordStore().Store(server, user, password);
}
std::optional<std::string> LookupMailPassword(const std::string &server, const std::string &user)
{
    return GetMailPasswordStore().Lookup(server, user);
}
bool ForgetMailPassword(const std::string &server, const std::string &user)
{
    return GetMailPasswordStore().Forget(server, user);
}

} // namespace kelvo::framework

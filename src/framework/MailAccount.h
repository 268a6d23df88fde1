#pragma once
// The sending mail account: what "global.config" holds of it, and the
// password of its login, which is never written in a file. The password is
// kept in the desktop keyring (the Secret Service, through libsecret) when one
// runs; without a keyring it is asked for at each sending.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kelvo::framework {

class TCommonAppConf;

// A mail account: sender, server and the login's user name (empty: none).
struct TUserMailInfo {
    std::string DisplayName;
    std::string EmailAddress;
    std::string SmtpServer;
    int32_t SmtpPort = 25;
    std::string UserName;
};

// The default account of the user's installed mail client. Linux mail
// clients keep no account where a program can read it, so there is never
// one: always raises EWarning "Impossibile accedere all'account e-mail".
// The program's own account (ReadCustomMailAccount) is the one that sends.
TUserMailInfo ReadMailAccount();
// The account of "global.config" ([MailSendConf]).
TUserMailInfo ReadCustomMailAccount(const TCommonAppConf &conf);

// Where login passwords are kept, by server and user name.
class IMailPasswordStore {
public:
    virtual ~IMailPasswordStore() = default;
    // False when the store cannot be used now (no keyring running).
    virtual bool Available() = 0;
    // False when the password could not be stored.
    virtual bool Store(const std::string &server, const std::string &user, const std::string &password) = 0;
    // None when no password is kept (or the store cannot be reached).
    virtual std::optional<std::string> Lookup(const std::string &server, const std::string &user) = 0;
    // False when there was nothing to forget or the store cannot be reached.
    virtual bool Forget(const std::string &server, const std::string &user) = 0;
};

// The desktop keyring through libsecret.
std::unique_ptr<IMailPasswordStore> CreateKeyringPasswordStore();

// The store of the process: the desktop keyring unless another one (a test's)
// was installed. SetMailPasswordStore answers the previous one; nullptr
// restores the keyring.
IMailPasswordStore &GetMailPasswordStore();
std::unique_ptr<IMailPasswordStore> SetMailPasswordStore(std::unique_ptr<IMailPasswordStore> store);

// Shorthands on GetMailPasswordStore().
bool MailKeyringAvailable();
bool StoreMailPassword(const std::string &server, const std::string &user, const std::string &password);
std::optional<std::string> LookupMailPassword(const std::string &server, const std::string &user);
bool ForgetMailPassword(const std::string &server, const std::string &user);

} // namespace kelvo::framework

#pragma once
// "global.config", the settings that all the maker's programs on the machine
// share (sending mail, colour scheme). Read and written key by key, so a
// change another program writes is seen at the next read.

#include "framework/IniFile.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::framework {

// Names of the colour schemes by index: 0 "White", 1 "LightGray", 2 "DarkGray";
// empty for any other index.
std::string ColorSchemeName(int index);
inline constexpr int kColorSchemeCount = 3;

class TCommonAppConf {
public:
    explicit TCommonAppConf(const std::string &fileName) : ini_(fileName) {}
    TCommonAppConf(const TCommonAppConf &) = delete;
    TCommonAppConf &operator=(const TCommonAppConf &) = delete;

    TIniFile &GetIniFile() { return ini_; }

    // [MailSendConf]
    bool GetSmtpServerAuto() const;  // true
    void SetSmtpServerAuto(bool value);
    std::string GetSMTPNomeMittente() const;
    void SetSMTPNomeMittente(const std::string &value);
    std::string GetSMTPMailMittente() const;
    void SetSMTPMailMittente(const std::string &value);
    int32_t GetSMTPPort() const;  // 25
    void SetSMTPPort(int32_t value);
    std::string GetSMTPServer() const;
    void SetSMTPServer(const std::string &value);
    // --- SMTP login (net)
    // The user name the mail server is logged in with; empty: no login. The
    // password is never kept here: it lives in the desktop keyring
    // (MailAccount.h) or is asked for at sending.
    std::string GetSMTPUserName() const;
    void SetSMTPUserName(const std::string &value);
    // --- end SMTP login (net)

    // [LastState] ColorScheme2013, default 0. The setter writes the key, then
    // OnColorSchemeChanged applies the scheme here and tells the maker's
    // other programs.
    int32_t GetColorScheme() const;
    void SetColorScheme(int32_t index);
    std::function<void(int32_t)> OnColorSchemeChanged;

private:
    TIniFile ini_;
};

// The process-wide instance on "global.config" in the common data folder,
// created on first use. The folder is not created by the program: writes
// into a missing folder fail.
TCommonAppConf &GetCommonAppConf();

} // namespace kelvo::framework

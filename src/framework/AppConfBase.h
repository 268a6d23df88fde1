#pragma once
// The program's own settings, "settings.ini" in its per-program folder. Every
// getter reads the file and every setter writes it at once: nothing is
// cached. The setters whose change must reach a running part of the program
// (recent lists, backups, spell checker, document windows) call the matching
// event after writing; the main form connects them.

#include "framework/IniFile.h"
#include "lib/util/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::framework {

class TAppConfBase {
public:
    explicit TAppConfBase(const std::string &fileName);
    virtual ~TAppConfBase() = default;
    TAppConfBase(const TAppConfBase &) = delete;
    TAppConfBase &operator=(const TAppConfBase &) = delete;

    // The class's default window mode: one shared window.
    virtual bool DefaultMultiDocumento() const { return false; }

    TIniFile &GetIniFile() { return ini_; }

    // [LastState]
    int32_t GetMaxRecenti() const;           // 100
    void SetMaxRecenti(int32_t value);       // then OnMaxRecentiChanged: the lists are trimmed at once
    bool GetBackupEnabled() const;           // true
    void SetBackupEnabled(bool value);       // then OnBackupEnabledChanged
    int32_t GetMaxBackupFiles() const;       // 10
    void SetMaxBackupFiles(int32_t value);   // then OnMaxBackupFilesChanged
    bool GetAskSaveForNode() const;          // true
    void SetAskSaveForNode(bool value);
    bool GetUsaCronologia() const;           // true
    void SetUsaCronologia(bool value);
    bool GetControlloOrtoAuto() const;       // false
    void SetControlloOrtoAuto(bool value);   // then OnControlloOrtoAutoChanged
    bool GetCorrezioneOrtoAuto() const;      // false
    void SetCorrezioneOrtoAuto(bool value);  // then OnCorrezioneOrtoAutoChanged
    bool GetMultiDocumento() const;          // DefaultMultiDocumento()
    void SetMultiDocumento(bool value);      // then OnMultiDocumentoChanged: the document windows refresh
    bool GetAutoOpen() const;                // true
    void SetAutoOpen(bool value);
    bool GetSendToHome() const;              // true
    void SetSendToHome(bool value);
    std::string GetSendDestination() const;  // empty
    void SetSendDestination(const std::string &value);
    // Stored as "dd/mm/yyyy" whatever the locale; missing or not a date: 0.
    // Only the date is kept.
    TDateTime GetLastNewsDate() const;
    void SetLastNewsDate(TDateTime value);

    // [Print setup]
    std::string GetFooter() const;  // empty
    void SetFooter(const std::string &value);

    // [Documents] "1", "2", ...: the documents open at the last exit, in file order.
    std::vector<std::string> GetOpenDocuments() const;
    // Rewrites the section whole, the paths under "1", "2", ... in list order.
    void SetOpenDocuments(const std::vector<std::string> &paths);

    std::function<void(int32_t)> OnMaxRecentiChanged;
    std::function<void(bool)> OnBackupEnabledChanged;
    std::function<void(int32_t)> OnMaxBackupFilesChanged;
    std::function<void(bool)> OnControlloOrtoAutoChanged;
    std::function<void(bool)> OnCorrezioneOrtoAutoChanged;
    std::function<void()> OnMultiDocumentoChanged;

protected:
    TIniFile ini_;
};

// "dd/mm/yyyy" of the date and its reverse (also "d/m/yyyy"); false for any
// other text or an impossible date.
std::string FormatNewsDate(TDateTime date);
bool TryParseNewsDate(const std::string &text, TDateTime &date);

} // namespace kelvo::framework

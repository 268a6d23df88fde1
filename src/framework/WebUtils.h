#pragma once
// Downloads behind the wait dialog, with a progress bar, and the silent
// running of a downloaded installer. Nothing downloaded is ever run unless
// its SHA-256 is the one the maker's update list publishes, and that list is
// only believed when it comes over HTTPS with a verified certificate.

#include "framework/HttpClient.h"
#include "framework/WaitDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::framework {

// The addresses the program talks to, kept in the program settings (section
// "Web" of "settings.ini"), and the certificate authorities believed.
struct TWebSettings {
    std::string NewsFeedAddress;   // "NewsFeed"
    std::string DownloadServer;    // "DownloadServer": scheme and host, no final "/"
    std::string UpdateListAddress; // "UpdateList": "sha256sum" lines of every published file
    std::string CABundle;          // "CABundle": a PEM file; empty: the system's
    std::string FAQAddress;        // "FAQ": the maker's page of frequent questions
};
class TIniFile;
TWebSettings ReadWebSettings(const TIniFile &ini);
void WriteWebSettings(TIniFile &ini, const TWebSettings &settings);
// The settings of the registered program settings (GetAppConf).
TWebSettings CurrentWebSettings();
// The HTTP options that follow from them.
THttpOptions HttpOptionsOf(const TWebSettings &settings);

// One line of the update list: "<64 hexadecimal digits>  <name>" (a "*"
// before the name is allowed, as sha256sum writes it).
struct TPublishedFile {
    std::string Sha256;  // lower case
    std::string Name;
};
// Lines that are not of that shape are passed over.
std::vector<TPublishedFile> ParseUpdateList(const std::string &text);
// The published hash of the file the address names: the entry whose name is
// the address's path, or its last part; empty when the list has none.
std::string PublishedHashOf(const std::vector<TPublishedFile> &list, const std::string &address);
// SHA-256 of a file, 64 lower-case hexadecimal digits; EInOutError when it
// cannot be read.
std::string FileSha256(const std::string &fileName);

// One download.
class TDownloadFile {
public:
    TDownloadFile(std::string caption, std::string address, std::string fileName, bool install,
                  TWebSettings settings);
    // The wait dialog with its steps, the download, and with Install the check
    // and the installer. Exceptions reach the caller; a partly written file
    // stays where it is.
    void Run();
    // The job alone, on a given callback.
    void Job(IWaitCallback &callback);

    const std::string &Caption() const { return caption_; }
    int64_t TotalSize() const { return totalSize_; }

private:
    std::string caption_, address_, fileName_;
    bool install_;
    TWebSettings settings_;
    int64_t totalSize_ = 0;
};

// Creates a TDownloadFile with the current web settings and runs it.
void DownloadFile(const std::string &caption, const std::string &address, const std::string &fileName, bool install);
void DownloadFile(const std::string &caption, const std::string &address, const std::string &fileName, bool install,
                  const TWebSettings &settings);

// Runs an installer with the switch "/VERYSILENT" and waits for its end,
// keeping the windows alive. The file is made executable for its owner
// first. kelvo::Exception with the system's text when it cannot start.
void RunSetupSilent(const std::string &fileName);

// The messages of a refused installer.
namespace WebUtilsTexts {
inline constexpr const char *HashMismatch =
    "Il file scaricato non corrisponde a quello pubblicato da Tessaril: l'installazione non è stata eseguita.";
inline constexpr const char *HashMissing =
    "Il file scaricato non è presente nell'elenco degli aggiornamenti pubblicato da Tessaril: l'installazione non è "
    "stata eseguita.";
inline constexpr const char *ListNotSecure =
    "L'elenco degli aggiornamenti deve essere scaricato con una connessione sicura (https): l'installazione non è "
    "stata eseguita.";
} // namespace WebUtilsTexts

} // namespace kelvo::framework

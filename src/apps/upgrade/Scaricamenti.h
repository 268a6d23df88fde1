#pragma once
// Every transfer of the update manager (the query, the control file, the
// news, the packages) goes through DownloadUpdateFile: HTTPS only, the
// server's certificate verified, redirects to anything but HTTPS refused.
// The method of the connection settings picks the proxy: 0 and 1 the
// system's, 2 the one of the settings; any other value fails every download.

#include <cstdint>
#include <functional>
#include <string>

namespace kelvo::upgrade {

// Max (0 when unknown), position, status; true asks to stop.
using TProgress = std::function<bool(double max, double position, const std::string &status)>;

struct TDownloadOptions {
    // A PEM file of the authorities to believe (tests); empty: the system's.
    std::string CABundle;
    TProgress Progress;
};

// The connection settings ("Configurazione", "Aggiornamenti"), the password
// in plain text in memory only.
struct TConnectionSettings {
    int Metodo = 0;
    bool UtilizzoProxy = false;
    bool ProxyAutentificazione = false;
    std::string ProxyUtente;
    std::string ProxyPwd;
    std::string ProxyServer;
    std::string ProxyPorta = "0";
    bool Automatici = true;
};

// "Config/Internet.config" of the revisions folder.
std::string InternetConfigFileName(const std::string &revisionsFolder);

// Internet.config, then the "Configurazione" keys present in global.config
// over it.
TConnectionSettings LoadConnectionSettings(const std::string &internetConfig, const std::string &globalConfig);
// Both files; the password sealed. EUpgradeError when it cannot be sealed.
void SaveConnectionSettings(const TConnectionSettings &settings, const std::string &internetConfig,
                            const std::string &globalConfig);

// The proxy password as stored: sealed with the machine's key
// ("machine.key" of the state folder), base64. A stored text that does not
// open is the password in plain text (older files).
std::string SealProxyPassword(const std::string &password);
std::string OpenProxyPassword(const std::string &stored);

// Copies address into fileName by the method; false on any failure (never
// raises). settings gives the proxy of method 2.
bool DownloadUpdateFile(int method, const std::string &address, const std::string &fileName,
                        const TConnectionSettings &settings, const TDownloadOptions &options = {});

// Removes, in folder, the partial files (".<name>.part-<suffix>") that
// transfers ended midway (a killed program) left; those of a transfer that
// is still receiving are kept.
void RemoveStaleDownloads(const std::string &folder);

// Whether the system reports a connection; true when it cannot tell.
bool IsInternetConnected();

// Lower-case hexadecimal SHA-256 of a file; empty when it cannot be read.
std::string FileSHA256(const std::string &fileName);

} // namespace kelvo::upgrade

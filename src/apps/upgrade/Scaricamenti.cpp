/*
 * Fetches update files over HTTPS, keeps the connection settings and computes file hashes.
 * Settings are read from two INI files, the second overriding the first, and the proxy password is
 * held in memory in clear but written encrypted with this machine's key. A download goes to a
 * locked part file that is renamed when complete; RemoveStaleDownloads uses the same lock to tell
 * abandoned parts from active ones. Most failures come back as false or an empty text, while
 * SealProxyPassword throws when it cannot encrypt.
 */
#include "Scaricamenti.h"

#include "Cartelle.h"
#include "UpgradeLocali.h"

#include "framework/HttpClient.h"
#include "framework/IniFile.h"

#include <sodium.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <vector>

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/file.h>
#include <unistd.h>

namespace kelvo::upgrade {

namespace fs = std::filesystem;
using framework::TIniFile;

namespace {

const char *const kConf = "Configurazione";

// sodium_init may be called repeatedly: it gives 0 the first time, 1 when already initialised and
// a negative value on failure.
bool SodiumReady() { return sodium_init() >= 0; }

// The machine's 32-byte key; false when it is missing or unreadable.
bool MachineKey(unsigned char key[crypto_secretbox_KEYBYTES])
{
    std::ifstream in(TInstallFolders::StateFolder() + "machine.key", std::ios::binary);
    if (!in)
        return false;
    in.read(reinterpret_cast<char *>(key), crypto_secretbox_KEYBYTES);
    // A file that is too short is refused; of a longer one only the first 32 bytes are used.
    return in.gcount() == static_cast<std::streamsize>(crypto_secretbox_KEYBYTES);
}

// With onlyPresent false every field is set, from the file or from its default. With true, a key
// that is absent leaves the field as it was, which lets a second file override single values.
void ReadConfigurazione(const TIniFile &ini, TConnectionSettings &s, bool onlyPresent)
{
    const auto has = [&](const char *key) { return !onlyPresent || ini.ValueExists(kConf, key); };
    if (has("Metodo"))
        s.Metodo = ini.ReadInteger(kConf, "Metodo", 0);
    if (has("UtilizzoProxy"))
        s.UtilizzoProxy = ini.ReadBool(kConf, "UtilizzoProxy", false);
    if (has("ProxyAutentificazione"))
        s.ProxyAutentificazione = ini.ReadBool(kConf, "ProxyAutentificazione", false);
    if (has("ProxyUtente"))
        s.ProxyUtente = ini.ReadString(kConf, "ProxyUtente", "");
    if (has("ProxyPwd"))
        s.ProxyPwd = OpenProxyPassword(ini.ReadString(kConf, "ProxyPwd", ""));
    if (has("ProxyServer"))
        s.ProxyServer = ini.ReadString(kConf, "ProxyServer", "");
    if (has("ProxyPorta"))
        s.ProxyPorta = ini.ReadString(kConf, "ProxyPorta", "0");
}

void WriteConfigurazione(TIniFile &ini, const TConnectionSettings &s, const std::string &sealed)
{
    ini.WriteInteger(kConf, "Metodo", s.Metodo);
    ini.WriteBool(kConf, "UtilizzoProxy", s.UtilizzoProxy);
    ini.WriteBool(kConf, "ProxyAutentificazione", s.ProxyAutentificazione);
    ini.WriteString(kConf, "ProxyUtente", s.ProxyUtente);
    ini.WriteString(kConf, "ProxyPwd", sealed);
    ini.WriteString(kConf, "ProxyServer", s.ProxyServer);
    ini.WriteString(kConf, "ProxyPorta", s.ProxyPorta);
}

} // namespace

std::string InternetConfigFileName(const std::string &revisionsFolder)
{
    return WithTrailingSlash(revisionsFolder) + "Config/Internet.config";
}

TConnectionSettings LoadConnectionSettings(const std::string &internetConfig, const std::string &globalConfig)
{
    TConnectionSettings s;
    TIniFile internet(internetConfig);
    // The order matters: this call fills every field, and the global file then replaces only what
    // it contains. Metodo 1 here and 2 there gives 2; without the key there, it stays 1.
    // Automatici comes from the first file alone.
    ReadConfigurazione(internet, s, false);
    s.Automatici = internet.ReadBool("Aggiornamenti", "Automatici", true);
    if (!globalConfig.empty())
        ReadConfigurazione(TIniFile(globalConfig), s, true);
    return s;
}

void SaveConnectionSettings(const TConnectionSettings &settings, const std::string &internetConfig,
                            const std::string &globalConfig)
{
    // Encrypted before either file is touched, so a missing machine key throws while both still
    // hold their old settings. An empty password needs no key and is stored empty.
    const std::string sealed = settings.ProxyPwd.empty() ? std::string() : SealProxyPassword(settings.ProxyPwd);
    std::error_code ec;
    fs::create_directories(fs::path(internetConfig).parent_path(), ec);
    TIniFile internet(internetConfig);
    WriteConfigurazione(internet, settings, sealed);
    internet.WriteBool("Aggiornamenti", "Automatici", settings.Automatici);
    ShareStateFile(internetConfig);
    if (!globalConfig.empty()) {
        fs::create_directories(fs::path(globalConfig).parent_path(), ec);
        TIniFile global(globalConfig);
        WriteConfigurazione(global, settings, sealed);
    }
}

std::string SealProxyPassword(const std::string &password)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!SodiumReady() || !MachineKey(key))
        throw EUpgradeError("Impossibile proteggere la password del proxy: la chiave di questo computer "
                            "non è disponibile.");
    // The layout is nonce, authentication tag, encrypted text. A password of 8 bytes gives 24 + 16
    // + 8 = 48 bytes, or 64 Base64 characters.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + password.size());
    // A new random nonce for each call, so the same password gives a different text every time. It
    // is stored in front because opening needs it.
    randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(password.data()), password.size(), box.data(), key);
    sodium_memzero(key, sizeof key);
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    // The encoded length includes the closing zero byte, which must not stay in the string.
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Text that is not Base64, is too short or does not authenticate with this machine's key is
// returned unchanged, so a password stored in clear is read as it stands.
std::string OpenProxyPassword(const std::string &stored)
{
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (stored.empty() || !SodiumReady() || !MachineKey(key))
        return stored;
    std::vector<unsigned char> box(stored.size());
    size_t length = 0;
    std::string result = stored;
    // The length is checked before the subtractions below: the sizes are unsigned, and a shorter
    // box would wrap round to a huge value.
    if (sodium_base642bin(box.data(), box.size(), stored.data(), stored.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) == 0 &&
        length >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) {
        std::string plain(length - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                       box.data() + crypto_secretbox_NONCEBYTES,
                                       length - crypto_secretbox_NONCEBYTES, box.data(), key) == 0)
            result = plain;
    }
    sodium_memzero(key, sizeof key);
    return result;
}

// Method 2 applies the proxy settings; 0 and 1 leave the HTTP client's default. Method 1 also
// differs in its progress figures and in what happens on a stop. Network and file errors end as
// false, not as exceptions.
bool DownloadUpdateFile(int method, const std::string &address, const std::string &fileName,
                        const TConnectionSettings &settings, const TDownloadOptions &options)
{
    if (method < 0 || method > 2)
        return false;
    try {
        framework::THttpOptions http;
        http.CABundle = options.CABundle;
        http.HttpsOnly = true;
        http.NoCache = true;
        if (method == 2) {
            if (settings.UtilizzoProxy) {
                http.Proxy = framework::THttpOptions::TProxy::Given;
                http.ProxyServer = settings.ProxyServer;
                int32_t port = 0;
                // A port that is not a number becomes 0.
                http.ProxyPort = framework::TryParseIniInteger(Trim(settings.ProxyPorta), port) ? port : 0;
                http.ProxyAuthentication = settings.ProxyAutentificazione;
                if (settings.ProxyAutentificazione) {
                    http.ProxyUser = settings.ProxyUtente;
                    http.ProxyPassword = settings.ProxyPwd;
                }
            } else {
                http.Proxy = framework::THttpOptions::TProxy::None;
            }
        }
        framework::THttpClient client(http);
        // Received beside the file and renamed over it when complete: a
        // failed transfer leaves no partial file, and the previous copy stays.
        // The part is locked while it is written: one left by a transfer
        // that was killed is told from one still being received.
        struct TPart {
            std::string Name;
            int Lock = -1;
            // The part is removed while its lock is still held, and only then is the descriptor
            // closed.
            ~TPart()
            {
                std::error_code ec;
                if (!Name.empty())
                    fs::remove(Name, ec);
                if (Lock >= 0)
                    ::close(Lock);
            }
        } part {BesideName(fileName, "part")};
        // O_EXCL refuses a name that already exists. The descriptor serves only to hold the lock;
        // the client writes the file by its name.
        part.Lock = ::open(part.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (part.Lock < 0 || ::flock(part.Lock, LOCK_EX) != 0)
            return false;
        int64_t total = 0;
        // Set when Progress returns true and not reset, so one request is enough; the client
        // learns of it through OnCheckStop.
        bool stopped = false;
        client.OnStart = [&](int64_t size) {
            total = size;
            if (options.Progress && options.Progress(method == 1 ? 0.0 : double(size), 0.0, "read"))
                stopped = true;
        };
        client.OnProgress = [&](int64_t received) {
            if (options.Progress &&
                options.Progress(method == 1 ? 0.0 : double(total), double(received), method == 1 ? "" : "read"))
                stopped = true;
        };
        client.OnCheckStop = [&] { return stopped; };
        try {
            client.GetToFile(address, part.Name);
        } catch (const framework::ENetworkError &) {
            // A transfer stopped on request: the system-library method keeps
            // what it received (the size check catches it), the others fail.
            if (!stopped || method != 1)
                throw;
        }
        // Covers a stop requested so late that the client finished without throwing.
        if (stopped && method != 1)
            return false;
        // A failed rename throws with the name still set, so the part is removed. After success
        // the name is cleared, leaving the destructor only the lock to release.
        fs::rename(part.Name, fileName);
        part.Name.clear();
        ShareStateFile(fileName);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

void RemoveStaleDownloads(const std::string &folder)
{
    // Matches a leading dot, a name and .part- with twelve lower-case hexadecimal digits, as in
    // .setup.zip.part-0123456789ab; other files in the folder are left alone.
    static const std::regex partName(R"(\..+\.part-[0-9a-f]{12})");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!std::regex_match(name, partName) || !it->is_regular_file(ec))
            continue;
        // is_regular_file follows symbolic links, so O_NOFOLLOW is what keeps a link from being
        // opened here.
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Held by a transfer that still runs (this user's or another's): kept.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            fs::remove(it->path(), ec);
        ::close(fd);
        ec.clear();
    }
}

// Looks only for an interface other than loopback that is up, running and has an address; no
// server is contacted. When the interfaces cannot be listed it answers true, so the caller goes on
// to try.
bool IsInternetConnected()
{
    ifaddrs *list = nullptr;
    if (::getifaddrs(&list) != 0)
        return true;
    bool up = false;
    for (ifaddrs *a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK))
            up = true;
    ::freeifaddrs(list);
    return up;
}

// Gives 64 lower-case hexadecimal digits, the form of TPackage::SHA256, or an empty text on
// failure. An empty file still has a hash, so an empty result means an error.
std::string FileSHA256(const std::string &fileName)
{
    if (!SodiumReady())
        return {};
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return {};
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    std::vector<char> buffer(1 << 16);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually falls short and sets the stream's fail state, yet its bytes count:
        // 100000 bytes arrive as 65536 and then 34464.
        if (in.gcount() > 0)
            crypto_hash_sha256_update(&state, reinterpret_cast<unsigned char *>(buffer.data()),
                                      static_cast<unsigned long long>(in.gcount()));
    }
    // The loop ends at the end of the file and on a read error alike; bad() singles out the error,
    // so no hash of a partial file is returned.
    if (in.bad())
        return {};
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

} // namespace kelvo::upgrade

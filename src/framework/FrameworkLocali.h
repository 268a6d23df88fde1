#pragma once
// Helpers shared by the .cpp files of this folder; not for ui/ nor other folders.

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>

namespace kelvo::framework {

// Section of the settings files that keeps the program's state between sessions.
inline constexpr const char *kLastState = "LastState";

// Kinds of node (Tipo) of the archive trees.
inline constexpr int kTipoRadice = 1;
inline constexpr int kTipoCartella = 2;

inline std::string Lower(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The file name at the end of a path with '/' separators.
inline std::string FileNameOf(const std::string &path)
{
    size_t p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

// libcurl's global setup, once for the process whichever client comes first.
inline void CurlGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Without a session bus there is no keyring to talk to; asking libsecret then
// would only wait for a bus that never answers.
inline bool SessionBusPresent()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address)
        return true;
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", ec);
}

// Whether the desktop keyring answers (the secrets of the accounts live there).
bool KeyringAvailable();

} // namespace kelvo::framework

// The elevated step of the update manager, started through pkexec:
//   TesraUpgradeApply <package> <target folder> <size> <sha256>
//   TesraUpgradeApply --replace
// checks the package file against the size and digest the wizard took on
// receipt, then writes it whole or not at all. The invoking user's folders
// come from PKEXEC_UID's home (TESSARIL_USER_HOME replaces it in tests);
// the files written there belong to that user. Prints "progress N" lines and
// "error <text>" on failure; a line "stop" on the input rolls back.
// --replace puts the update manager's delivered "NEW_TesraUpgrade" of this
// installation's tools folder in place.

#include "apps/upgrade/Aggiornamento.h"
#include "apps/upgrade/Cartelle.h"

#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace kelvo::upgrade;
namespace fs = std::filesystem;

namespace {

bool StopAsked()
{
    pollfd p {0, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN))
        return false;
    char buffer[64];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    return n > 0 && std::string(buffer, static_cast<size_t>(n)).find("stop") != std::string::npos;
}

int Fail(const std::string &text)
{
    std::printf("error %s\n", text.c_str());
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && std::string(argv[1]) == "--replace")
        return ReplaceUpdateManager(TInstallFolders::GetToolsDir() + "Upgrade") ? 0 : 1;
    if (argc != 5)
        return Fail("Uso: TesraUpgradeApply <package> <cartella> <dimensione> <sha256>");
    const std::string package = argv[1], target = argv[2], sizeText = argv[3], digest = argv[4];
    int64_t size = -1;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 0)
        return Fail("Dimensione non valida: " + sizeText);
    if (digest.size() != 64)
        return Fail("Impronta SHA-256 non valida");
    const fs::path targetPath(target);
    if (!targetPath.is_absolute())
        return Fail("Cartella non valida: " + target);
    for (const auto &part : targetPath)
        if (part == "..")
            return Fail("Cartella non valida: " + target);

    TApplyOptions options;
    if (const char *uidText = std::getenv("PKEXEC_UID"); uidText && *uidText) {
        const uid_t uid = static_cast<uid_t>(std::strtoul(uidText, nullptr, 10));
        std::string home;
        gid_t gid = static_cast<gid_t>(uid);
        if (const passwd *pw = ::getpwuid(uid)) {
            home = pw->pw_dir;
            gid = pw->pw_gid;
        }
        if (const char *h = std::getenv("TESSARIL_USER_HOME"); h && *h)
            home = h;
        if (home.empty())
            return Fail("Utente sconosciuto: " + std::string(uidText));
        TInstallFolders::SetUserHome(home);
        options.UserHome = home;
        if (::geteuid() == 0) {
            options.UserUid = uid;
            options.UserGid = gid;
        }
    }
    options.Progress = [](int percent) {
        std::printf("progress %d\n", percent);
        std::fflush(stdout);
        return StopAsked();
    };
    std::string error;
    if (!VerifyPackageFile(package, size, digest, error))
        return Fail(error);
    if (!ApplyPackage(package, target, error, options))
        return Fail(error);
    return 0;
}

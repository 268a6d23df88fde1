#include "Avvio.h"

#include "Scaricamenti.h"

#include <filesystem>

namespace kelvo::upgrade {

namespace fs = std::filesystem;

TStartFace StartFace(const std::vector<std::string> &arguments)
{
    return !arguments.empty() && arguments.front() == "TRAY" ? TStartFace::Tray : TStartFace::Wizard;
}

std::string OldCopyName(const std::string &programFile) { return programFile + "1"; }

std::string ReplacementName(const std::string &programFile)
{
    const fs::path path(programFile);
    return (path.parent_path() / ("NEW_" + path.filename().string())).string();
}

namespace {

bool ReplacementWaits(const TStartActions &actions)
{
    std::error_code ec;
    return fs::is_regular_file(ReplacementName(actions.ProgramFile), ec);
}

// Unelevated: in a folder of root's it fails, and the next replacement
// removes the copy.
void RemoveOldCopy(const TStartActions &actions)
{
    std::error_code ec;
    fs::remove_all(OldCopyName(actions.ProgramFile), ec);
}

template <typename F, typename... A> void Call(const F &f, A &&...a)
{
    if (f)
        f(std::forward<A>(a)...);
}

} // namespace

TStartResult UpgradeMain(const std::vector<std::string> &arguments, const TStartActions &actions)
{
    if (!actions.RevisionsFolder.empty()) {
        RemoveStaleDownloads(actions.RevisionsFolder);
        RemoveStaleDownloads((fs::path(actions.RevisionsFolder) / "VORNZ").string());
    }
    if (StartFace(arguments) == TStartFace::Tray)
        return actions.TrayRunning && actions.TrayRunning() ? TStartResult::Nothing : TStartResult::Tray;
    RemoveOldCopy(actions);
    if (ReplacementWaits(actions)) {
        Call(actions.QuitTray);
        if (actions.Replace)
            actions.Replace();
        Call(actions.Info, std::string(UpdatedMessage));
        Call(actions.Launch, std::vector<std::string> {});
        return TStartResult::Nothing;
    }
    return actions.WizardRunning && actions.WizardRunning() ? TStartResult::Nothing : TStartResult::Wizard;
}

void WizardClosedHandOff(const TStartActions &actions)
{
    try {
        if (ReplacementWaits(actions)) {
            Call(actions.QuitTray);
            RemoveOldCopy(actions);
            if (actions.Replace)
                actions.Replace();
            Call(actions.Launch, std::vector<std::string> {"TRAY"});
        } else if (actions.TrayRunning && actions.TrayRunning()) {
            Call(actions.RefreshTray);
        } else {
            Call(actions.Launch, std::vector<std::string> {"TRAY"});
        }
    } catch (...) {
        // The hand-off never keeps the wizard from closing.
    }
}

} // namespace kelvo::upgrade

#include "UpgradeLocali.h"
#include "framework/IniFile.h"

namespace kelvo::upgrade {

TServiceAddresses LoadServiceAddresses(const std::string &globalConfig)
{
    const framework::TIniFile ini(globalConfig);
    TServiceAddresses a;
    a.InfoPage = WithTrailingSlash(ini.ReadString("Aggiornamenti", "Servizio", "https://www.tessaril.it/revisioni/")) +
                 "2.0/info.php";
    a.News = ini.ReadString("Aggiornamenti", "News", "https://www.tessaril.it/rss/newsbrevanto.xml");
    a.NewsArchive = ini.ReadString("Aggiornamenti", "ArchivioNews", "https://www.tessaril.it/news.asp?code=s");
    return a;
}

} // namespace kelvo::upgrade

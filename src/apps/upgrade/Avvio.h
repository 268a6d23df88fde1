#pragma once
// The program's start: which face it takes (the wizard, or the notifier
// with "TRAY"), the one running wizard and notifier of a user, and the
// replacement of its own file by a delivered "NEW_TesraUpgrade". The
// windows give the actions; the rules run here.

#include <functional>
#include <string>
#include <vector>

namespace kelvo::upgrade {

enum class TStartFace { Wizard, Tray };
// "TRAY" as first argument, exact case: the notifier.
TStartFace StartFace(const std::vector<std::string> &arguments);

// The instance names of the two faces.
inline constexpr const char *WizardInstanceName = "Tessaril.Upgrade.Wizard";
inline constexpr const char *TrayInstanceName = "Tessaril.Upgrade.Tray";

inline constexpr const char *UpdatedMessage =
    "E' stato aggiornato il programma di revisione.\rIl programma verrà riavviato.";

// The old copy ("TesraUpgrade1") and the replacement ("NEW_TesraUpgrade")
// of a program file.
std::string OldCopyName(const std::string &programFile);
std::string ReplacementName(const std::string &programFile);

struct TStartActions {
    std::string ProgramFile;
    // The revisions folder (with "VORNZ/" below it), where the transfers
    // write: the partial files of killed ones are removed at the start.
    std::string RevisionsFolder;
    std::function<bool()> WizardRunning;
    std::function<bool()> TrayRunning;
    std::function<void()> QuitTray;
    std::function<void()> RefreshTray;
    // Puts the replacement in place (the helper's replace step).
    std::function<bool()> Replace;
    std::function<void(const std::string &)> Info;
    // Starts the program file again, detached, with the arguments.
    std::function<void(const std::vector<std::string> &)> Launch;
};

enum class TStartResult { Nothing, Wizard, Tray };

// What the start creates: nothing (a replacement put in place and the
// program restarted, or the face already runs), the wizard or the notifier;
// either face first removes what killed transfers left.
TStartResult UpgradeMain(const std::vector<std::string> &arguments, const TStartActions &actions);

// The wizard closing: a waiting replacement put in place and the notifier
// started anew; else a running notifier refreshed; else one started.
// Errors are ignored.
void WizardClosedHandOff(const TStartActions &actions);

} // namespace kelvo::upgrade

namespace kelvo::upgrade {

// The update service's addresses: section "Aggiornamenti" of global.config
// ("Servizio", "News", "ArchivioNews"), the maker's by default.
struct TServiceAddresses {
    std::string InfoPage, News, NewsArchive;
};
TServiceAddresses LoadServiceAddresses(const std::string &globalConfig);

} // namespace kelvo::upgrade

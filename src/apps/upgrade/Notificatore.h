#pragma once
// The tray notifier without its window: the log, the ticker texts (the
// revisions of the control file and the unseen news), the check timer's
// steps and the rotation of the popup. The window only shows what these
// decide, so every rule runs here without a display and on a simulated clock.

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::upgrade {

// "yyyy-mm-dd hh:nn:ss".
std::string LogTimeStamp(const std::tm &time);
// "TesraUpgrade.Log" in the user's "Documents/Tessaril/Upgrade/".
std::string TrayLogFileName();
// The newest lines kept in the log.
inline constexpr int TrayLogLines = 1000;
// Puts the line first and keeps the newest TrayLogLines; errors are ignored.
void WriteTrayLog(const std::string &fileName, const std::string &line);

// Fits a text into what remains of four lines of 40 characters; lines is
// the count used so far on entry and the next part's on return.
std::string WrapTickerText(const std::string &text, int &lines);

// The control file's first "{TESRAABOUT}" as "[TESRAABOUT]", as every
// reading leaves it.
void MarkControlFileRead(const std::string &controlFile);

struct TTickerText {
    std::string Text;
    std::string Guid;  // the news identifier; empty for a revision
};
using TTicker = std::vector<TTickerText>;

// The revisions of the control file (selected packages, then the linked
// ones), numbered "<b>Patch</b> (i / n)<br>"; the control file's first
// "{TESRAABOUT}" becomes "[TESRAABOUT]" afterwards.
// In this silent run a control file without version is a log line.
TTicker BuildRevisionTicker(const std::string &controlFile, const std::string &language,
                            const std::function<void(const std::string &)> &log = {});
// The unseen news of the language put before the ticker, each marked seen
// in viewNewsIni; a missing or broken feed leaves the ticker as it was.
void MergeNews(const std::string &newsFile, const std::string &viewNewsIni, const std::string &language,
               TTicker &ticker);

// "Leggi tutto": the item marked seen, its link when it is http or https
// (empty otherwise).
std::string ReadNewsLink(const std::string &viewNewsIni, const std::string &guid);
bool IsOpenableLink(const std::string &link);

inline bool IsNewsText(const std::string &text) { return text.rfind("<b>News</b>", 0) == 0; }

namespace TrayTexts {
inline constexpr const char *MainRunning =
    "<b>Programma attivo.</b><br>Il programma di aggiornamento principale è già in esecuzione.";
inline constexpr const char *NoPatch = "<b>Nessun aggiornamento da applicare.</b><br>Dalle analisi effettuate il "
                                       "sistema risulta aggiornato con tutte le revisioni finora rilasciate.";
inline constexpr const char *NoRevision = "<b>Revisioni non disponibili.</b><br>";
inline constexpr const char *NoConnection =
    "<b>Nessuna connessione</b><br>Non è stato possibile stabilire una connessione a internet.";
} // namespace TrayTexts

// What the notifier's window shows; the controller changes it, the window
// follows.
struct TTrayView {
    std::string Label;
    bool PopupVisible = false;
    bool IconVisible = false;
    bool ReadMoreVisible = false;
    bool ArrowsVisible = false;
    bool Ended = false;
};

// The two timers of the notifier, ticked by the window (or a test) once
// every interval.
class TTrayController {
public:
    std::function<bool()> AutomaticOn;     // "Automatici" of Internet.config
    std::function<bool()> WizardRunning;
    std::function<bool()> Connected;
    std::function<bool()> Check;           // the silent update check; may throw
    std::function<TTicker()> Ticker;       // revisions and news
    std::function<std::string()> LastCheck;
    std::function<std::tm()> Now;
    std::function<void(const std::string &)> Log;

    TTrayView View;
    const TTicker &Texts() const { return ticker_; }
    int Shown() const { return shown_; }

    // The check timer: its interval in milliseconds, 0 when stopped.
    int CheckInterval() const { return checkInterval_; }
    void CheckTick();
    // The rotation timer (1000 ms): running or not.
    bool RotationRunning() const { return rotating_; }
    void RotationTick();
    void StartRotation(int counter = 1);

    // The user's actions.
    void Step(int delta);       // back (-1) and forward (+1)
    void Hide();                // the close image
    void ShowNow();             // "Mostra", a double click on the icon
    void Refresh();             // the wizard closed
    void Stop();                // logging off, shutting down

private:
    void ShowText(int index);
    int checkCounter_ = 0;
    int checkInterval_ = 1000;
    int rotation_ = 1;
    bool rotating_ = false;
    int shown_ = 0;
    TTicker ticker_;
};

} // namespace kelvo::upgrade

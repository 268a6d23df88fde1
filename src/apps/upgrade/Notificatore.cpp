/*
 * Prepares the tray notifier's texts and decides when they are shown. Packages selected in the
 * control file and unseen feed items become ticker texts, cut and wrapped for a small popup.
 * TTrayController holds one ticker and two counters driven by outside ticks: CheckTick refreshes
 * the ticker and starts the rotation, RotationTick moves through the texts until it closes the
 * popup. The user's actions work on the same shown index and View without any lock, so ticks and
 * actions must not overlap.
 */
#include "Notificatore.h"

#include "Cartelle.h"
#include "FileControllo.h"
#include "UpgradeLocali.h"
#include "framework/IniFile.h"
#include "framework/SafeFiles.h"
#include "lib/xml/XMLDocument.h"

#include <QString>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::upgrade {

namespace fs = std::filesystem;
using framework::TIniFile;

namespace {

void WriteNotifierText(const std::string &fileName, const std::string &text)
{
    framework::ReplaceFileSafely(fileName, [&text](framework::TByteFileStream &out) {
        out.WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
    });
}

} // namespace

// The tm fields count years from 1900 and months from 0, so tm_year 124 and tm_mon 0 print as
// 2024-01.
std::string LogTimeStamp(const std::tm &t)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

std::string TrayLogFileName() { return TInstallFolders::GetDocumentsDir() + "Upgrade/TesraUpgrade.Log"; }

void WriteTrayLog(const std::string &fileName, const std::string &line)
{
    try {
        // The new line takes the first place, so at most 999 old lines are read back and the
        // oldest drop off the end.
        std::vector<std::string> lines {line};
        {
            // The inner block closes the input before the same file is replaced below.
            std::ifstream in(fileName, std::ios::binary);
            std::string text;
            while (static_cast<int>(lines.size()) < TrayLogLines && std::getline(in, text)) {
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                lines.push_back(text);
            }
        }
        std::string content;
        for (const std::string &text : lines)
            content += text + "\n";
        std::error_code ec;
        fs::create_directories(fs::path(fileName).parent_path(), ec);
        WriteNotifierText(fileName, content);
    } catch (...) {
        // The log never stops the notifier.
    }
}

// A text that reaches the remaining room is cut there. With lines at 0 the room is 160 characters;
// with lines at 2 it is 80, so a description of 200 is cut to 80 plus dots and gets 3 - 2 = 1
// break. A shorter text gets one break for each full 40 characters: 100 characters give 2.
std::string WrapTickerText(const std::string &source, int &lines)
{
    // QString counts UTF-16 units, so an accented letter such as è takes one place instead of its
    // two UTF-8 bytes, and a cut cannot split it.
    QString text = QString::fromStdString(source);
    text.replace("<br>", " ");
    const int room = 160 - 40 * lines;
    if (text.size() >= room) {
        text = text.left(std::max(room, 0)) + "...";
        lines = 3 - lines;
    } else {
        lines = static_cast<int>(text.size()) / 40;
    }
    // Breaks are set from the last to the first, because each one lengthens the text and would
    // shift the positions after it. For k = 2 the search runs back from index 79 to the nearest
    // space, for k = 1 from index 39. Without a space no break is made.
    for (int k = lines; k >= 1; --k) {
        const int from = std::min(40 * k, static_cast<int>(text.size())) - 1;
        for (int at = from; at >= 0; --at)
            if (text[at] == ' ') {
                text.replace(at, 1, "<br>");
                break;
            }
    }
    return text.toStdString();
}

namespace {

std::string PackageText(const TPackage &p, const std::string &mark)
{
    // The same counter goes through both calls, so a long title leaves less room for the
    // description.
    int lines = 0;
    const std::string title = WrapTickerText(p.Titolo, lines);
    const std::string description = WrapTickerText(p.Descrizione, lines);
    if (!title.empty() && !description.empty())
        return "<b>" + title + mark + "</b><br>" + description;
    if (!title.empty())
        return "<b>" + title + mark + "</b>";
    if (!description.empty())
        return mark + description;
    return mark + "---";
}

std::string Lower(const std::string &text) { return LowerText(text); }

// The element's text with its attributes: name="value" pairs, then the same
// in parentheses.
std::string ElementText(const IXMLNodePtr &node)
{
    // Attributes are kept in the visible text: an element with text Avviso and attribute lang set
    // to it gives Avviso lang="it" (lang="it").
    std::string text = node->GetText(), pairs;
    for (int i = 0; i < node->GetAttributeCount(); ++i) {
        const IXMLAttributePtr a = node->GetAttribute(i);
        pairs += (pairs.empty() ? "" : " ") + a->GetName() + "=\"" + a->GetText() + "\"";
    }
    if (!pairs.empty())
        text += " " + pairs + " (" + pairs + ")";
    return text;
}

// An item without a language element counts as Italian.
struct TNewsItem {
    std::string Title, Description, Link, Date, Language = "IT";
};

// Walks the whole tree below the node, so items are found at any depth and in document order. When
// an item repeats a part, the last one wins.
void CollectItems(const IXMLNodePtr &node, std::vector<TNewsItem> &items)
{
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const IXMLNodePtr child = node->GetChild(i);
        if (!child)
            continue;
        if (Lower(child->GetName()) == "item") {
            TNewsItem item;
            for (int k = 0; k < child->GetChildCount(); ++k) {
                const IXMLNodePtr part = child->GetChild(k);
                if (!part)
                    continue;
                const std::string name = Lower(part->GetName());
                if (name == "title")
                    item.Title = ElementText(part);
                else if (name == "description")
                    item.Description = ElementText(part);
                else if (name == "link")
                    item.Link = Trim(part->GetText());
                else if (name == "pubdate")
                    item.Date = Trim(part->GetText());
                else if (name == "language")
                    item.Language = Upper(Trim(part->GetText()));
            }
            items.push_back(item);
        }
        CollectItems(child, items);
    }
}

} // namespace

// Only the first marker is changed, and a file without it is not rewritten. Both forms are 12
// characters long, so the rest of the text keeps its position.
void MarkControlFileRead(const std::string &controlFile)
{
    std::ifstream in(controlFile, std::ios::binary);
    if (!in)
        return;
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const size_t at = text.find("{TESRAABOUT}");
    if (at == std::string::npos)
        return;
    text.replace(at, 12, "[TESRAABOUT]");
    WriteNotifierText(controlFile, text);
}

TTicker BuildRevisionTicker(const std::string &controlFile, const std::string &language,
                            const std::function<void(const std::string &)> &log)
{
    TPackageList packages, linked;
    TReadOptions options;
    options.Language = language;
    options.Tray = true;
    options.Message = [&log](const std::string &, const std::string &text) {
        if (log)
            log(ReplaceAll(text, "\r", " "));
    };
    // The result is not needed: when the file is missing the local lists stay empty, and the
    // ticker comes out empty too.
    ReadUpdateControlFile(controlFile, packages, linked, options);
    std::vector<std::string> texts;
    for (const auto &p : packages)
        if (p->Selezionato)
            texts.push_back(PackageText(*p, p->MinorPatch ? " (minor fix) " : ""));
    for (const auto &p : linked)
        if (p->Selezionato)
            texts.push_back(PackageText(*p, "") + (p->MinorPatch ? "<br><b>Aggiornamento minore.</b>" : ""));
    TTicker ticker;
    // The texts are collected first because each heading carries the total: two packages and one
    // linked package are numbered 1 / 3 to 3 / 3.
    const int count = static_cast<int>(texts.size());
    for (int i = 0; i < count; ++i)
        ticker.push_back({"<b>Patch</b> (" + std::to_string(i + 1) + " / " + std::to_string(count) + ")<br>" +
                              texts[static_cast<size_t>(i)],
                          ""});
    MarkControlFileRead(controlFile);
    return ticker;
}

void MergeNews(const std::string &newsFile, const std::string &viewNewsIni, const std::string &language,
               TTicker &ticker)
{
    std::error_code ec;
    if (!fs::exists(newsFile, ec))
        return;
    try {
        TXMLDocument document;
        std::ifstream in(newsFile, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        document.LoadFromBytes(buffer.str(), newsFile);
        std::vector<TNewsItem> items;
        // CollectItems looks only at children, so it starts from the root's parent when there is
        // one; that way the root element itself is examined too.
        CollectItems(document.EnsureRoot()->GetParent() ? document.EnsureRoot()->GetParent()
                                                        : document.EnsureRoot(),
                     items);
        const std::string wanted = Upper(language.empty() ? "IT" : language);
        TIniFile seen(viewNewsIni);
        std::vector<TTickerText> news;
        for (const TNewsItem &item : items) {
            // The date is the item's key, both as section name in the seen file and as Guid, so an
            // item without one cannot be tracked and is left out. Items with the same date share
            // one entry.
            if (item.Language != wanted || item.Date.empty())
                continue;
            // A missing entry reads as FALSE and is therefore new; any other value than FALSE
            // counts as seen.
            if (Upper(seen.ReadString(item.Date, "SEEN", "FALSE")) != "FALSE")
                continue;
            seen.WriteString(item.Date, "LINK", item.Link);
            seen.WriteString(item.Date, "SEEN", "TRUE");
            int lines = 0;
            const std::string title = WrapTickerText(item.Title, lines);
            news.push_back({"<b>" + title + "</b><br>" + WrapTickerText(item.Description, lines), item.Date});
        }
        const int count = static_cast<int>(news.size());
        for (int k = 0; k < count; ++k)
            news[static_cast<size_t>(k)].Text = "<b>News</b> (" + std::to_string(k + 1) + " / " +
                                                std::to_string(count) + ")<br>" + news[static_cast<size_t>(k)].Text;
        // Only news entries may carry a Guid, since it is what ReadNewsLink uses to find the link.
        for (TTickerText &text : ticker)
            text.Guid.clear();
        news.insert(news.end(), ticker.begin(), ticker.end());
        ticker = std::move(news);
    } catch (...) {
        // A broken feed leaves the revisions alone.
    }
}

// Other schemes, such as file or mailto, and relative links are refused.
bool IsOpenableLink(const std::string &link)
{
    const std::string lower = Lower(Trim(link));
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

// The guid is the date under which MergeNews stored the link. A revision has an empty one and
// returns before anything is written.
std::string ReadNewsLink(const std::string &viewNewsIni, const std::string &guid)
{
    if (guid.empty())
        return {};
    TIniFile seen(viewNewsIni);
    seen.WriteString(guid, "SEEN", "TRUE");
    const std::string link = seen.ReadString(guid, "LINK", "");
    return IsOpenableLink(link) ? Trim(link) : std::string();
}

// --- the timers

void TTrayController::CheckTick()
{
    // Counter 0 occurs only on the first tick, which sets 119 and leaves 120, so the second tick
    // makes the first check. Each check leaves the counter at 1 and the interval at one minute;
    // 119 ticks bring it back to 120 and the next one checks again, two hours after the last.
    if (checkInterval_ == 0 || View.Ended)
        return;
    const std::string stamp = Now ? LogTimeStamp(Now()) : std::string();
    try {
        if (checkCounter_ == 0) {
            // Asked on the first tick only; changing the setting later does not end a running
            // notifier.
            if (AutomaticOn && !AutomaticOn()) {
                View.Ended = true;
                checkInterval_ = 0;
                return;
            }
            checkCounter_ = 119;
        } else if (checkCounter_ == 120) {
            checkInterval_ = 60000;
            std::string line = "    Check: " + stamp;
            View.ArrowsVisible = false;
            // An unset WizardRunning counts as not running, an unset Connected as connected and an
            // unset Check as no revision. Only a ticker with texts raises the popup; the other
            // outcomes change the label and the log line.
            if (WizardRunning && WizardRunning()) {
                line += " Main program is running";
                View.Label = TrayTexts::MainRunning;
            } else if (!Connected || Connected()) {
                if (Check && Check()) {
                    ticker_ = Ticker ? Ticker() : TTicker {};
                    View.ArrowsVisible = ticker_.size() > 1;
                    const int n = static_cast<int>(ticker_.size());
                    if (n > 0) {
                        line += " " + std::to_string(n) + " patch available";
                        View.IconVisible = true;
                        // The index survives from one check to the next, so the rotation resumes
                        // where it stopped. It must be reset when the new ticker is too short:
                        // index 3 with two texts goes to 0.
                        if (shown_ >= n)
                            shown_ = 0;
                        View.Label = ticker_[static_cast<size_t>(shown_)].Text;
                        View.ReadMoreVisible = IsNewsText(View.Label);
                        View.PopupVisible = true;
                    } else {
                        line += " No patch";
                        View.IconVisible = false;
                        View.Label = TrayTexts::NoPatch;
                    }
                } else {
                    line += " No revision";
                    View.Label = std::string(TrayTexts::NoRevision) + (LastCheck ? LastCheck() : std::string());
                }
            } else {
                line += " No internet connection";
                View.Label = TrayTexts::NoConnection;
            }
            if (Log)
                Log(line);
            checkCounter_ = 0;
            StartRotation(1);
        }
        ++checkCounter_;
    } catch (...) {
        // An interval of 0 makes every later tick return at once, so one exception ends the checks
        // for good.
        checkInterval_ = 0;
        if (Log)
            Log("    Check: " + stamp + " error occured; service is stopped");
    }
}

void TTrayController::StartRotation(int counter)
{
    rotation_ = counter;
    rotating_ = true;
}

// The index must lie within the ticker; callers make sure that it is not empty.
void TTrayController::ShowText(int index)
{
    shown_ = index;
    View.Label = ticker_[static_cast<size_t>(index)].Text;
    View.ReadMoreVisible = IsNewsText(View.Label);
}

void TTrayController::RotationTick()
{
    if (!rotating_)
        return;
    // Cleared first, so the rotation stops unless a branch below sets it again.
    rotating_ = false;
    const int n = static_cast<int>(ticker_.size());
    if (n == 0) {
        View.Label = TrayTexts::NoPatch;
        View.PopupVisible = false;
        return;
    }
    // From a start at 1, revisions change at counts 5, 10 and 15, and at 20 the popup closes. One
    // run thus shows up to four revisions, and the index stays on the last one shown.
    if (rotation_ % 20 == 0) {
        View.PopupVisible = false;
        return;
    }
    if (rotation_ % 5 != 0) {
        ++rotation_;
        rotating_ = true;
        return;
    }
    if (shown_ < n - 1) {
        if (View.PopupVisible)
            ShowText(shown_ + 1);
        // The new text decides the next count. A revision goes from 5 to 6, a news item back to 1;
        // either stays up for five ticks, but news does not move towards the limit of 20.
        rotation_ += View.ReadMoreVisible ? -4 : 1;
        rotating_ = true;
    } else {
        shown_ = 0;
        View.PopupVisible = false;
    }
}

void TTrayController::Step(int delta)
{
    const int n = static_cast<int>(ticker_.size());
    if (n == 0)
        return;
    rotating_ = false;
    rotation_ = 1;
    // The second modulo keeps the index positive: with three texts, back from 0 gives (-1 + 3) % 3
    // = 2, and forward from 2 gives 0.
    ShowText(((shown_ + delta) % n + n) % n);
}

void TTrayController::Hide()
{
    View.PopupVisible = false;
    rotation_ = 4;
}

// With the rotation stopped, the popup stays up until it is hidden or a check or refresh starts
// the rotation again.
void TTrayController::ShowNow()
{
    rotating_ = false;
    View.PopupVisible = true;
}

void TTrayController::Refresh()
{
    try {
        ticker_ = Ticker ? Ticker() : TTicker {};
    } catch (...) {
        // A failure is shown like an empty ticker. The popup still appears, and the first rotation
        // tick then closes it.
        ticker_.clear();
    }
    View.ArrowsVisible = ticker_.size() > 1;
    if (!ticker_.empty()) {
        ShowText(0);
    } else {
        View.IconVisible = false;
        View.Label = TrayTexts::NoPatch;
        View.ReadMoreVisible = false;
    }
    View.PopupVisible = true;
    StartRotation(1);
}

void TTrayController::Stop()
{
    // No method here raises the interval from 0 again, so the checks do not resume.
    checkInterval_ = 0;
    rotating_ = false;
    View.PopupVisible = false;
}

} // namespace kelvo::upgrade

#pragma once
// The maker's product news for this program, read from its feed (the address
// is the "NewsFeed" web setting) and shown through the HTML label, so links
// open only when they are http or https and no file of this computer is ever
// loaded from the feed's text.

#include "framework/HttpClient.h"
#include "framework/NewsFeed.h"

#include <string>

#include <QDialog>

class QScrollArea;
class QPushButton;

namespace kelvo::framework::ui {

class THTMLLabel;

class TNewsForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewsForm(QWidget *owner = nullptr);

    // Loads the news (only those newer than LastNewsDate with OnlyNew) with
    // the request in a worker while the windows keep answering; a failed
    // connection raises its own error, nothing to show raises EWarning "Non
    // sono disponibili notizie sul prodotto", else the window shows modally.
    void ShowNews(bool onlyNew);
    // Loads without showing: True when there is something to show (the text
    // is then in the label and LastNewsDate moved on); every failure is
    // "nothing to show".
    bool LoadNews(bool onlyNew);
    // The same from a feed already read.
    bool ShowFeed(const std::string &feed, bool onlyNew);

    THTMLLabel *HTMLLabel1 = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitLabel();
};

// The feed request as the settings give it (read on the window thread); an
// empty address means that the news are switched off.
struct TNewsRequest {
    std::string Address;
    THttpOptions Options;
};
TNewsRequest ReadNewsRequest(long timeoutSeconds);
// The feed's text; any thread. Raises ENetworkError or the server's error.
std::string FetchNewsFeed(const TNewsRequest &request);

// Start-up: the request runs in a worker (30 s at most) and the start goes
// on; when the feed arrives and a document window exists, the news not yet
// seen show, owned by the first one. Every failure (no news, no connection)
// is silent. Nothing is asked when the news are switched off.
void StartStartupNews();
// Waits for a start-up request still running (tests); false on time-out.
bool WaitForStartupNews(int milliseconds);
// "Ultime notizie": all news with the window as owner; the warning passes to
// the caller.
void ShowAllNews(QWidget *owner);

namespace NewsTexts {
inline constexpr const char *NoNews = "Non sono disponibili notizie sul prodotto";
}

} // namespace kelvo::framework::ui

#pragma once
// The maker's product news for this program, read from its feed (the address
// is the "NewsFeed" web setting) and shown through the HTML label, so links
// open only when they are http or https and no file of this computer is ever
// loaded from the feed's text.

#include "framework/NewsFeed.h"

#include <QDialog>

class QScrollArea;
class QPushButton;

namespace kelvo::framework::ui {

class THTMLLabel;

class TNewsForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewsForm(QWidget *owner = nullptr);

    // Loads the news (only those newer than LastNewsDate with OnlyNew); when
    // nothing is shown raises EWarning "Non sono disponibili notizie sul
    // prodotto", else shows the window modally.
    void ShowNews(bool onlyNew);
    // Loads without showing: True when there is something to show (the text
    // is then in the label and LastNewsDate moved on).
    bool LoadNews(bool onlyNew);

    THTMLLabel *HTMLLabel1 = nullptr;
    QScrollArea *ScrollBox = nullptr;
    QPushButton *btnChiudi = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitLabel();
};

// Start-up: when a document window exists, the news not yet seen, owned by
// the first one; every failure (no news, no connection) is silent.
void ShowStartupNews();
// "Ultime notizie": all news with the window as owner; the warning passes to
// the caller.
void ShowAllNews(QWidget *owner);

namespace NewsTexts {
inline constexpr const char *NoNews = "Non sono disponibili notizie sul prodotto";
}

} // namespace kelvo::framework::ui

#pragma once
// The tray notifier's window: the icon with its menu and the popup with the
// ticker; the timers drive the controller, whose view this window follows.

#include "apps/upgrade/Notificatore.h"
#include "UpgradeCaptions.h"

#include <QWidget>

class QLabel;
class QSystemTrayIcon;
class QTimer;

namespace kelvo::framework::ui {
class THTMLLabel;
}

namespace kelvo::upgrade::ui {

class TImageButton;

class TFormTray : public QWidget {
    Q_OBJECT
public:
    explicit TFormTray(QWidget *parent = nullptr);
    ~TFormTray() override;

    TTrayController &Controller() { return controller_; }
    // Shows what the controller decided; the timers follow its state.
    void Sync();
    void Refresh();
    void Quit();
    QString LabelText() const;
    // The program started again with the arguments (tests record it).
    std::function<void(const QStringList &)> Launch;
    // The information boxes of the notifier (tests record them).
    std::function<void(const QString &)> Messaggia;

protected:
    void changeEvent(QEvent *event) override;

private:
    void ShowPopup(bool show);
    void ReadMore();

    TTrayController controller_;
    std::string revisions_;
    QTimer *check_ = nullptr, *rotation_ = nullptr, *fade_ = nullptr;
    int fadeTarget_ = 0;
    bool shown_ = false;
    kelvo::framework::ui::THTMLLabel *label_ = nullptr;
    QLabel *readMore_ = nullptr;
    TImageButton *back_ = nullptr, *forward_ = nullptr;
    QSystemTrayIcon *icon_ = nullptr;
    TUpgradeCaptions captions_;
};

} // namespace kelvo::upgrade::ui

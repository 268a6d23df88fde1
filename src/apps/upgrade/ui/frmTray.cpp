/*
 * Shows the notifier as a tray icon plus a fading, frameless popup in the corner of the primary
 * screen. What to show is decided by controller_, which reaches the outside world through
 * callbacks installed in the constructor: settings, the wizard's lock, connection, check, ticker,
 * clock and log. Clicks, menu entries and timer ticks that change its state call one of its
 * methods and then Sync, which copies controller_.View to the widgets and arms or stops the
 * timers. A controller call without a Sync after it would leave the popup and the timers on the
 * old state.
 */
#include "frmTray.h"

#include "UpgradeImages.h"
#include "UpgradeApp.h"
#include "dlgLanguage.h"

#include "apps/upgrade/Avvio.h"
#include "apps/upgrade/Cartelle.h"
#include "apps/upgrade/ControlloRevisioni.h"
#include "apps/upgrade/Scaricamenti.h"
#include "framework/IniFile.h"
#include "framework/ui/HTMLLabel.h"
#include "framework/ui/SingleInstance.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QUrl>

#include <filesystem>

namespace kelvo::upgrade::ui {

namespace fs = std::filesystem;
using kelvo::framework::ui::THTMLLabel;

namespace {

QString TrayTr(const char *text) { return QCoreApplication::translate("Upgrade", text); }

// The notifier's own texts in the language in force; tickers as built.
QString TrayLabelText(const std::string &label)
{
    // The controller keeps its labels untranslated, so they are recognised here by comparison with
    // the source texts and translated just before display.
    for (const char *own : {TrayTexts::NoPatch, TrayTexts::MainRunning, TrayTexts::NoConnection})
        if (label == own)
            return TrayTr(own);
    // This text can carry a tail, so only its start is compared: the prefix is translated and the
    // rest is appended unchanged. A label equal to the prefix gives an empty tail.
    const std::string noRevision = TrayTexts::NoRevision;
    if (label.rfind(noRevision, 0) == 0)
        return TrayTr(TrayTexts::NoRevision) + QString::fromStdString(label.substr(noRevision.size()));
    return QString::fromStdString(label);
}

// Uses localtime_r, which fills the caller's own structure, rather than localtime with its shared
// static buffer.
std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm t {};
    localtime_r(&now, &t);
    return t;
}

} // namespace

TFormTray::TFormTray(QWidget *parent) : QWidget(parent)
{
    setObjectName("FormTray");
    setWindowTitle("Tray Tessaril - Upgrade");
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    setFixedSize(280, 160);
    setMask(UpgradeMask(size(), 12));
    // Starts fully transparent so that the first fade rises from 0.
    setWindowOpacity(0);
    Messaggia = [](const QString &text) { QMessageBox::information(nullptr, "Tessaril - Upgrade", text); };
    revisions_ = TInstallFolders::RevisionsFolder();
    const std::string log = TrayLogFileName();
    WriteTrayLog(log, "Start: " + LogTimeStamp(LocalNow()));

    // Created before the other children because later siblings stack above it; made later, it
    // would cover them.
    auto *background = new QLabel(this);
    background->setGeometry(0, 0, 280, 160);
    background->setPixmap(UpgradePicture("tray_bgrn", {280, 160}));
    label_ = new THTMLLabel(this);
    label_->setGeometry(10, 12, 240, 100);
    label_->SetAvailableWidth(240);
    auto *close = captions_.ToolTip(new TImageButton("tray_close", QString(), this), "Nascondi il programma");
    close->setGeometry(256, 6, 18, 18);
    back_ = captions_.ToolTip(new TImageButton("tray_back", QString(), this), "Revisione precedente");
    back_->setGeometry(216, 112, 24, 18);
    forward_ = captions_.ToolTip(new TImageButton("tray_forw", QString(), this), "Revisione successivo");
    forward_->setGeometry(244, 112, 24, 18);
    readMore_ = new QLabel(this);
    // The "#" target leads nowhere; it only makes the label emit linkActivated, which is connected
    // to ReadMore.
    captions_.Keep(
        [this] { readMore_->setText("<a href=\"#\" style=\"color: blue;\">" + TrayTr("Leggi tutto") + "</a>"); });
    readMore_->setGeometry(10, 112, 100, 18);
    readMore_->setCursor(Qt::PointingHandCursor);
    auto *upgrade = captions_.ToolTip(new TImageButton("tray_upgr", QString(), this), "Avvia Aggiornamenti Programmi");
    upgrade->setGeometry(10, 134, 20, 20);
    auto *upgradeLabel = captions_.Text(new QPushButton(this), "Avvia Aggiornamento");
    upgradeLabel->setFlat(true);
    upgradeLabel->setCursor(Qt::PointingHandCursor);
    upgradeLabel->setStyleSheet("QPushButton { color: rgb(102, 102, 102); border: none; text-align: left; }"
                                "QPushButton:hover { color: rgb(119, 162, 247); }");
    upgradeLabel->setGeometry(34, 134, 150, 20);
    auto *news = new QPushButton("News", this);
    captions_.ToolTip(news, "Mostra archivio news");
    news->setGeometry(210, 134, 60, 20);

    Launch = [](const QStringList &arguments) {
        std::vector<std::string> list;
        for (const QString &argument : arguments)
            list.push_back(argument.toStdString());
        SystemStartActions().Launch(list);
    };
    // Launch is looked up at the moment of the click, so a function assigned to it after
    // construction is the one that runs.
    const auto startWizard = [this] { Launch({}); };
    connect(upgrade, &QToolButton::clicked, this, startWizard);
    connect(upgradeLabel, &QPushButton::clicked, this, startWizard);
    connect(news, &QPushButton::clicked, this, [this] { OpenNewsArchive(Messaggia); });
    connect(close, &QToolButton::clicked, this, [this] {
        controller_.Hide();
        Sync();
    });
    connect(back_, &QToolButton::clicked, this, [this] {
        controller_.Step(-1);
        Sync();
    });
    connect(forward_, &QToolButton::clicked, this, [this] {
        controller_.Step(1);
        Sync();
    });
    connect(readMore_, &QLabel::linkActivated, this, [this] { ReadMore(); });

    icon_ = new QSystemTrayIcon(UpgradePicture("tray_upgr", {32, 32}), this);
    icon_->setToolTip("Tessaril - Upgrade");
    // The tray icon does not take ownership of its context menu, so the form is made its parent.
    auto *menu = new QMenu(this);
    connect(captions_.Text(menu->addAction(QString()), "Mostra"), &QAction::triggered, this, [this] {
        controller_.ShowNow();
        Sync();
    });
    connect(captions_.Text(menu->addAction(QString()), "Aggiorna"), &QAction::triggered, this, startWizard);
    menu->addSeparator();
    connect(captions_.Text(menu->addAction(QString()), "Esci"), &QAction::triggered, this, &TFormTray::Quit);
    icon_->setContextMenu(menu);
    // Only a double click brings the popup up; other activation reasons are ignored here.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) {
            controller_.ShowNow();
            Sync();
        }
    });

    // A local copy lets the callbacks below capture the folder by value instead of reaching
    // through the form.
    const std::string revisions = revisions_;
    // The file is looked at on each call, so a changed setting is seen without a restart. A
    // missing file counts as automatic checks on.
    controller_.AutomaticOn = [revisions] {
        const std::string config = InternetConfigFileName(revisions);
        return !fs::exists(config) ||
               framework::TIniFile(config).ReadBool("Aggiornamenti", "Automatici", true);
    };
    controller_.WizardRunning = [] {
        return kelvo::framework::ui::IsLockHeld(kelvo::framework::ui::InstanceRuntimeDir(), WizardInstanceName);
    };
    controller_.Connected = [] { return IsInternetConnected(); };
    // The context and the service addresses are rebuilt for each check, so nothing is carried over
    // from an earlier one.
    controller_.Check = [revisions] {
        TCheckContext context;
        context.RevisionsFolder = revisions;
        const TServiceAddresses a = LoadServiceAddresses(TInstallFolders::GlobalConfigFileName());
        context.InfoPage = a.InfoPage;
        context.NewsAddress = a.News;
        context.GlobalConfig = TInstallFolders::GlobalConfigFileName();
        return CheckForUpdates(revisions + "upgrade2.0.tesraupgrade", true, "", 0, 0, context);
    };
    // The revisions are built first and the news is then merged into that same ticker. The
    // language is read on each call, so a rebuilt ticker follows a language change.
    controller_.Ticker = [revisions, log] {
        const std::string language = TLanguageModule::Instance().GetLNGISO().toStdString();
        TTicker ticker = BuildRevisionTicker(revisions + "upgrade2.0.tesraupgrade", language,
                                             [log](const std::string &line) {
                                                 WriteTrayLog(log, "    " + LogTimeStamp(LocalNow()) + " " + line);
                                             });
        MergeNews(revisions + "newsbrevanto.xml", revisions + "ViewNews.ini", language, ticker);
        return ticker;
    };
    controller_.LastCheck = [] { return LastCheckText(); };
    controller_.Now = [] { return LocalNow(); };
    controller_.Log = [log](const std::string &line) { WriteTrayLog(log, line); };

    // Both this timer and the rotation timer fire once and are inactive when their handler runs.
    // The Sync at the end of the handler can therefore arm them again, or leave them stopped,
    // according to the controller's new state.
    check_ = new QTimer(this);
    check_->setSingleShot(true);
    rotation_ = new QTimer(this);
    rotation_->setSingleShot(true);
    rotation_->setInterval(1000);
    fade_ = new QTimer(this);
    fade_->setInterval(100);
    connect(check_, &QTimer::timeout, this, [this] {
        controller_.CheckTick();
        Sync();
    });
    connect(rotation_, &QTimer::timeout, this, [this] {
        controller_.RotationTick();
        Sync();
    });
    connect(fade_, &QTimer::timeout, this, [this] {
        // Fifty a step; 255 at the end of a rise, 0 at the end of a fall.
        const int now = static_cast<int>(windowOpacity() * 255 + 0.5);
        // Each step starts from the present opacity, so a fade reversed halfway continues from
        // where it is. A rise goes 0, 50, 100, 150, 200, 250, and the next tick sets full opacity
        // and stops. A fall goes 255, 205, 155, 105, 55, 5, 0, and one more tick hides the window.
        const int next = fadeTarget_ > now ? std::min(now + 50, 250) : std::max(now - 50, 0);
        if (fadeTarget_ > now && now >= 250) {
            setWindowOpacity(1.0);
            fade_->stop();
        } else if (fadeTarget_ <= now && now == 0) {
            fade_->stop();
            QWidget::hide();
        } else {
            setWindowOpacity(next / 255.0);
        }
    });
    // Logging off or shutting down stops both timers.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] {
        controller_.Stop();
        Sync();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        check_->stop();
        rotation_->stop();
    });
    // Has to come last: Sync uses the label, icon and timers created above, and the controller's
    // callbacks should be in place by then.
    Sync();
}

TFormTray::~TFormTray() = default;

void TFormTray::changeEvent(QEvent *event)
{
    // Change events can arrive while the constructor is still running, hence the test on label_.
    // The caption is translated afresh from the controller's untranslated label, not from the text
    // on screen.
    if (event->type() == QEvent::LanguageChange && label_) {
        captions_.Apply();
        label_->SetCaption(TrayLabelText(controller_.View.Label));
    } else if (event->type() == QEvent::WindowStateChange && isMinimized() && controller_.View.PopupVisible) {
        // Minimising hides the popup; the rotation goes on out of sight.
        controller_.Hide();
        Sync();
    }
    QWidget::changeEvent(event);
}

QString TFormTray::LabelText() const { return label_->Caption(); }

void TFormTray::Sync()
{
    const TTrayView &v = controller_.View;
    // Returns at once after quitting, so the code below cannot arm the timers again.
    if (v.Ended) {
        Quit();
        return;
    }
    label_->SetCaption(TrayLabelText(v.Label));
    readMore_->setVisible(v.ReadMoreVisible);
    back_->setVisible(v.ArrowsVisible);
    forward_->setVisible(v.ArrowsVisible);
    if (QSystemTrayIcon::isSystemTrayAvailable())
        icon_->setVisible(v.IconVisible);
    // shown_ holds the last requested state, not the window's visibility, which stays true during
    // a fade out. Repeated calls with the same state therefore do not restart the fade.
    if (v.PopupVisible != shown_)
        ShowPopup(v.PopupVisible);
    // A running timer is left alone. Sync also runs on every rotation tick, and restarting the
    // countdown each time could put the check off for ever. A new interval thus takes effect only
    // at the next arming.
    if (controller_.CheckInterval() > 0) {
        if (!check_->isActive())
            check_->start(controller_.CheckInterval());
    } else {
        check_->stop();
    }
    if (controller_.RotationRunning()) {
        if (!rotation_->isActive())
            rotation_->start();
    } else {
        rotation_->stop();
    }
}

void TFormTray::ShowPopup(bool show)
{
    shown_ = show;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect's right() and bottom() are the last pixel inside, hence the + 1. With an available
        // area of 1920 by 1040 at the origin, the 280 by 160 popup goes to 1640, 880 and ends
        // exactly at the edges.
        move(area.right() - width() + 1, area.bottom() - height() + 1);
    }
    fadeTarget_ = show ? 255 : 0;
    if (show) {
        // showNormal also clears a minimised state, so the popup can return after being minimised.
        // When hiding, the window stays up until the fade timer reaches zero opacity.
        showNormal();
        raise();
    }
    fade_->start();
}

void TFormTray::Refresh()
{
    controller_.Refresh();
    Sync();
}

void TFormTray::Quit()
{
    check_->stop();
    rotation_->stop();
    QCoreApplication::quit();
}

void TFormTray::ReadMore()
{
    // The index may be negative or past the end of the texts, for instance 0 with an empty list;
    // then nothing is opened. Otherwise the entry's Guid is looked up in ViewNews.ini, the file
    // also handed to MergeNews, and an empty link is ignored.
    const int shown = controller_.Shown();
    if (shown < 0 || shown >= static_cast<int>(controller_.Texts().size()))
        return;
    const std::string link =
        ReadNewsLink(revisions_ + "ViewNews.ini", controller_.Texts()[static_cast<size_t>(shown)].Guid);
    if (!link.empty())
        QDesktopServices::openUrl(QUrl(QString::fromStdString(link)));
}

} // namespace kelvo::upgrade::ui

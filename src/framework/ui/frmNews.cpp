#include "frmNews.h"

#include "framework/AppConf.h"
#include "framework/HttpClient.h"
#include "framework/InfoProgrammi.h"
#include "framework/WebUtils.h"
#include "framework/ui/HTMLLabel.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "lib/util/Exceptions.h"

#include "framework/WaitDialog.h"

#include <QCoreApplication>
#include <QFrame>
#include <QMetaObject>
#include <QMutex>
#include <QThreadPool>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kelvo::framework::ui {

namespace {
// Asked for by the user, who waits for it; at start-up nobody waits.
constexpr long kNewsTimeoutSeconds = 60;
constexpr long kStartupNewsTimeoutSeconds = 30;
} // namespace

TNewsForm::TNewsForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle("News");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(400, 300);
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ScrollBox = new QScrollArea(this);
    ScrollBox->setFrameShape(QFrame::NoFrame);
    ScrollBox->setBackgroundRole(QPalette::Base);
    ScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox->verticalScrollBar()->setTracking(true);
    auto *content = new QWidget;
    content->setBackgroundRole(QPalette::Base);
    HTMLLabel1 = new THTMLLabel(content);
    HTMLLabel1->move(8, 8);
    ScrollBox->setWidget(content);
    ScrollBox->setWidgetResizable(false);
    layout->addWidget(ScrollBox, 1);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 8, 8, 8);
    bottom->addStretch();
    btnChiudi = new QPushButton("Chiudi", this);
    btnChiudi->setDefault(true);
    bottom->addWidget(btnChiudi);
    layout->addLayout(bottom);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::accept);
    FitLabel();
}

void TNewsForm::FitLabel()
{
    HTMLLabel1->SetAvailableWidth(std::max(0, ScrollBox->viewport()->width() - 16));
    ScrollBox->widget()->resize(std::max(ScrollBox->viewport()->width(), HTMLLabel1->width() + 16),
                                HTMLLabel1->height() + 16);
}

void TNewsForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FitLabel();
}

TNewsRequest ReadNewsRequest(long timeoutSeconds)
{
    const TWebSettings settings = ReadWebSettings(GetAppConf().GetIniFile());
    TNewsRequest request;
    request.Address = settings.NewsFeedAddress;
    request.Options = HttpOptionsOf(settings);
    request.Options.TimeoutSeconds = timeoutSeconds;
    request.Options.ConnectTimeoutSeconds = std::min(request.Options.ConnectTimeoutSeconds, timeoutSeconds);
    return request;
}

std::string FetchNewsFeed(const TNewsRequest &request)
{
    return THttpClient(request.Options).Get(request.Address);
}

bool TNewsForm::ShowFeed(const std::string &feed, bool onlyNew)
{
    TAppConf &conf = GetAppConf();
    const int programId = MainForm() ? MainForm()->GetProgramId() : kKelvoProgramId;
    const TNewsText news = BuildNewsText(feed, programId, TMainFormBase::GetProductName().toStdString(), onlyNew,
                                         conf.GetLastNewsDate());
    if (news.Count == 0)
        return false;
    conf.SetLastNewsDate(news.NewestDay);
    // Text from outside: its pictures never come from files here.
    HTMLLabel1->SetLocalImages(false);
    HTMLLabel1->SetCaption(QString::fromStdString(news.Text));
    ScrollBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FitLabel();
    return true;
}

bool TNewsForm::LoadNews(bool onlyNew)
{
    // Any failure (no connection, a feed that cannot be read) means there is
    // nothing to show.
    try {
        const TNewsRequest request = ReadNewsRequest(kNewsTimeoutSeconds);
        return !request.Address.empty() && ShowFeed(FetchNewsFeed(request), onlyNew);
    } catch (const std::exception &) {
        return false;
    }
}

void TNewsForm::ShowNews(bool onlyNew)
{
    const TNewsRequest request = ReadNewsRequest(kNewsTimeoutSeconds);
    if (request.Address.empty())
        throw EWarning(NewsTexts::NoNews);
    std::string feed;
    RunInWaitThread([&] { feed = FetchNewsFeed(request); });
    bool shown = false;
    try {
        shown = ShowFeed(feed, onlyNew);
    } catch (const std::exception &) {
        // A feed that cannot be read holds no news.
    }
    if (!shown)
        throw EWarning(NewsTexts::NoNews);
    exec();
}

namespace {

// Where a start-up request hands its feed: the receiver lives on the window
// thread; a request that ends after it is gone delivers nothing.
struct TNewsMailbox {
    QMutex Mutex;
    QObject *Target = nullptr;
    bool Running = false;
};

// Kept past the end of the program, like the pool's thread that may use it.
TNewsMailbox &Mailbox()
{
    static TNewsMailbox *mailbox = new TNewsMailbox;
    return *mailbox;
}

// Never waited for at exit: the program closes at once even when the
// network hangs.
QThreadPool &NewsPool()
{
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

void ShowStartupFeed(const std::string &feed)
{
    if (DocumentFormCount() == 0)
        return;
    try {
        TNewsForm form(DocumentFormByIndex(0));
        if (form.ShowFeed(feed, true))
            form.exec();
    } catch (...) {
        // Nothing new, or a feed that cannot be read: nothing is said at start-up.
    }
}

} // namespace

void StartStartupNews()
{
    TNewsRequest request;
    try {
        request = ReadNewsRequest(kStartupNewsTimeoutSeconds);
    } catch (...) {
        return;
    }
    if (request.Address.empty() || !QCoreApplication::instance())
        return;
    TNewsMailbox &mailbox = Mailbox();
    {
        QMutexLocker lock(&mailbox.Mutex);
        if (mailbox.Running)
            return;
        mailbox.Running = true;
        if (mailbox.Target != QCoreApplication::instance()) {
            mailbox.Target = QCoreApplication::instance();
            QObject::connect(mailbox.Target, &QObject::destroyed, [] {
                QMutexLocker lock(&Mailbox().Mutex);
                Mailbox().Target = nullptr;
            });
        }
    }
    NewsPool().start([request] {
        std::optional<std::string> feed;
        try {
            feed = FetchNewsFeed(request);
        } catch (...) {
            // No connection: nothing is said at start-up.
        }
        TNewsMailbox &mailbox = Mailbox();
        QMutexLocker lock(&mailbox.Mutex);
        mailbox.Running = false;
        if (feed && mailbox.Target)
            QMetaObject::invokeMethod(mailbox.Target, [feed = *feed] { ShowStartupFeed(feed); },
                                      Qt::QueuedConnection);
    });
}

bool WaitForStartupNews(int milliseconds)
{
    return NewsPool().waitForDone(milliseconds);
}

void ShowAllNews(QWidget *owner)
{
    TNewsForm form(owner);
    form.ShowNews(false);
}

} // namespace kelvo::framework::ui

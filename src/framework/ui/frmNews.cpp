#include "frmNews.h"

#include "framework/AppConf.h"
#include "framework/HttpClient.h"
#include "framework/InfoProgrammi.h"
#include "framework/WebUtils.h"
#include "framework/ui/HTMLLabel.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"
#include "lib/util/Exceptions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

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

bool TNewsForm::LoadNews(bool onlyNew)
{
    // Any failure (no connection, a feed that cannot be read) means there is
    // nothing to show.
    try {
        TAppConf &conf = GetAppConf();
        const TWebSettings settings = ReadWebSettings(conf.GetIniFile());
        THttpOptions options = HttpOptionsOf(settings);
        options.TimeoutSeconds = 60;
        const std::string feed = THttpClient(options).Get(settings.NewsFeedAddress);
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
    } catch (const std::exception &) {
        return false;
    }
}

void TNewsForm::ShowNews(bool onlyNew)
{
    if (!LoadNews(onlyNew))
        throw EWarning(NewsTexts::NoNews);
    exec();
}

void ShowStartupNews()
{
    if (DocumentFormCount() == 0)
        return;
    try {
        TNewsForm form(DocumentFormByIndex(0));
        form.ShowNews(true);
    } catch (...) {
        // Nothing new, or no connection: nothing is said at start-up.
    }
}

void ShowAllNews(QWidget *owner)
{
    TNewsForm form(owner);
    form.ShowNews(false);
}

} // namespace kelvo::framework::ui

#include "framework/ui/qxRibbonFade.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include <optional>

namespace kelvo::framework::ui {

namespace {
std::optional<bool> animationsOverride;
}

// --- one level ----------------------------------------------------------------------------

TqxFadeLevel::TqxFadeLevel(QObject *parent) : QObject(parent)
{
    connect(&timer_, &QTimer::timeout, this, &TqxFadeLevel::Step);
}

bool TqxFadeLevel::AnimationsEnabled()
{
    // The platform turns the general interface effects off when the user
    // asked for reduced motion.
    return animationsOverride ? *animationsOverride : QApplication::isEffectEnabled(Qt::UI_General);
}

void TqxFadeLevel::SetAnimationsEnabled(bool Enabled) { animationsOverride = Enabled; }

void TqxFadeLevel::SetHover(bool Hover)
{
    hover_ = Hover;
    const int target = hover_ ? kFadeFrames : 0;
    if (frame_ == target) {
        timer_.stop();
        return;
    }
    if (!AnimationsEnabled()) {
        timer_.stop();
        frame_ = target;
        emit Changed();
        return;
    }
    timer_.setInterval(hover_ ? kFadeInMs : kFadeOutMs);
    if (!timer_.isActive()) timer_.start();
}

void TqxFadeLevel::Step()
{
    frame_ += hover_ ? 1 : -1;
    if (frame_ <= 0 || frame_ >= kFadeFrames) {
        frame_ = std::clamp(frame_, 0, kFadeFrames);
        timer_.stop();
    }
    emit Changed();
}

// --- a whole widget -----------------------------------------------------------------------

TqxHoverFade::TqxHoverFade(QWidget *Target, const QColor &Colour) : QWidget(Target), target_(Target), colour_(Colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(Target->rect());
    Target->installEventFilter(this);
    Target->setAttribute(Qt::WA_Hover);
    connect(&fade_, &TqxFadeLevel::Changed, this, qOverload<>(&QWidget::update));
    show();
}

void TqxHoverFade::SetColour(const QColor &Colour)
{
    colour_ = Colour;
    update();
}

bool TqxHoverFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == target_) {
        switch (event->type()) {
        case QEvent::Enter: fade_.SetHover(target_->isEnabled()); break;
        case QEvent::Leave:
        case QEvent::Hide: fade_.SetHover(false); break;
        case QEvent::Resize: setGeometry(target_->rect()); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TqxHoverFade::paintEvent(QPaintEvent *)
{
    if (fade_.Frame() == 0) return;
    QPainter p(this);
    QColor c = colour_;
    c.setAlphaF(c.alphaF() * fade_.Level());
    p.fillRect(rect(), c);
}

// --- the tabs -----------------------------------------------------------------------------

TqxTabHoverFade::TqxTabHoverFade(QTabBar *Tabs, const QColor &Colour) : QWidget(Tabs), tabs_(Tabs), colour_(Colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(Tabs->rect());
    Tabs->setMouseTracking(true);
    Tabs->installEventFilter(this);
    show();
}

void TqxTabHoverFade::SetColour(const QColor &Colour)
{
    colour_ = Colour;
    update();
}

TqxFadeLevel &TqxTabHoverFade::Fade(int Tab)
{
    auto it = fades_.find(Tab);
    if (it == fades_.end()) {
        auto *fade = new TqxFadeLevel(this);
        connect(fade, &TqxFadeLevel::Changed, this, qOverload<>(&QWidget::update));
        it = fades_.emplace(Tab, fade).first;
    }
    return *it->second;
}

void TqxTabHoverFade::Hover(int Tab)
{
    if (Tab == hovered_) return;
    if (hovered_ >= 0) Fade(hovered_).SetHover(false);
    hovered_ = Tab;
    if (hovered_ >= 0) Fade(hovered_).SetHover(true);
}

bool TqxTabHoverFade::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabs_) {
        switch (event->type()) {
        case QEvent::MouseMove:
            Hover(tabs_->tabAt(static_cast<QMouseEvent *>(event)->position().toPoint()));
            break;
        case QEvent::Leave:
        case QEvent::Hide: Hover(-1); break;
        case QEvent::Resize: setGeometry(tabs_->rect()); break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TqxTabHoverFade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (const auto &[tab, fade] : fades_) {
        if (fade->Frame() == 0 || tab >= tabs_->count() || tab == tabs_->currentIndex()) continue;
        QColor c = colour_;
        c.setAlphaF(c.alphaF() * fade->Level());
        p.fillRect(tabs_->tabRect(tab), c);
    }
}

} // namespace kelvo::framework::ui

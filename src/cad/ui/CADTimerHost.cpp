#include "cad/ui/CADTimerHost.h"

namespace kelvo::cad {

namespace {

// A timer may be destroyed from its own tick (a hint hides itself): its Qt
// timer is stopped at once and deleted once the event loop is back.
void Drop(QTimer *q)
{
    q->stop();
    QObject::disconnect(q, nullptr, nullptr, nullptr);
    q->deleteLater();
}

} // namespace

TCADTimerHost::~TCADTimerHost()
{
    for (auto &[timer, q] : FTimers) {
        timer->Host = nullptr;
        Drop(q);
    }
}

void TCADTimerHost::TimerChanged(TCADTimer *timer)
{
    QTimer *&q = FTimers[timer];
    if (!q) {
        q = new QTimer;
        QObject::connect(q, &QTimer::timeout, [timer] { timer->Tick(); });
    }
    // A new interval restarts a running timer; the same one leaves it running.
    const int interval = timer->Interval > 0 ? timer->Interval : 0;
    if (q->interval() != interval)
        q->setInterval(interval);
    if (!timer->Enabled())
        q->stop();
    else if (!q->isActive())
        q->start();
}

void TCADTimerHost::TimerDestroyed(TCADTimer *timer)
{
    auto it = FTimers.find(timer);
    if (it == FTimers.end())
        return;
    Drop(it->second);
    FTimers.erase(it);
}

int TCADTimerHost::RunningCount() const
{
    int n = 0;
    for (const auto &[timer, q] : FTimers)
        n += q->isActive() ? 1 : 0;
    return n;
}

} // namespace kelvo::cad

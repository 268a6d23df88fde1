#pragma once
// The document's timers (hot zone, hints, the deferred state notification)
// on Qt timers, for a window that shows a CAD view.

#include "cad/CADTypes.h"

#include <QTimer>

#include <map>

namespace kelvo::cad {

class TCADTimerHost : public ICADTimerHost {
public:
    TCADTimerHost() = default;
    // The timers still attached are left without host.
    ~TCADTimerHost() override;
    TCADTimerHost(const TCADTimerHost &) = delete;
    TCADTimerHost &operator=(const TCADTimerHost &) = delete;

    void TimerChanged(TCADTimer *timer) override;
    void TimerDestroyed(TCADTimer *timer) override;
    // The timers attached and the running ones.
    int TimerCount() const { return int(FTimers.size()); }
    int RunningCount() const;

private:
    std::map<TCADTimer *, QTimer *> FTimers;
};

} // namespace kelvo::cad

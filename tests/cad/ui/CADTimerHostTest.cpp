// The document's timers on Qt timers: the deferred state notification and a
// hint shown and hidden run from the event loop, as in a window.

#include "RecordingDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADShape.h"
#include "cad/ui/CADTimerHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace kelvo::cad;
using namespace kelvo::cad::test;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()> &done, int ms = 2000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void Spin(int ms) { WaitFor([] { return false; }, ms); }

struct TimerHostTest : ::testing::Test {
    TCADDocument doc;
    TCADTimerHost host;
    void SetUp() override { doc.SetTimerHost(&host); }
    void TearDown() override { doc.SetTimerHost(nullptr); }
};

TEST_F(TimerHostTest, TheDeferredStateNotificationArrivesOnceFromTheEventLoop)
{
    int notified = 0;
    doc.OnChangeState = [&](TCADDocument *) { ++notified; };
    doc.SetStateDeferred(stIdle);
    EXPECT_EQ(notified, 0) << "not before the event loop runs";
    EXPECT_EQ(host.RunningCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return notified > 0; }));
    Spin(30);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(host.RunningCount(), 0);
}

TEST_F(TimerHostTest, AHintShowsAfterItsPauseAndHidesItselfFromItsOwnTick)
{
    TRecordingDevice view;
    view.SetDocument(&doc);
    view.SetAllowHint(true);
    doc.SetActiveDevice(&view);
    auto *shape = new TCADShape(&doc);
    shape->ShowHint = true;
    shape->Hint = "Muro esterno";
    doc.AddShape(shape);
    doc.HintHidePause = 40;
    std::string shown;
    int hidden = 0;
    doc.OnShowHintWindow = [&](const std::string &text, TPoint) { shown = text; };
    doc.OnHideHintWindow = [&] { ++hidden; };

    doc.ShowShapeHint(shape, 30);
    EXPECT_TRUE(shown.empty());
    ASSERT_TRUE(WaitFor([&] { return !shown.empty(); }));
    EXPECT_EQ(shown, "Muro esterno");
    EXPECT_TRUE(doc.HintShown());
    // The second tick destroys the hint's timer inside its own timeout.
    ASSERT_TRUE(WaitFor([&] { return hidden > 0; }));
    EXPECT_EQ(doc.HintTimer(), nullptr);
    Spin(20);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(host.TimerCount(), 1) << "the state timer stays attached";
    view.SetDocument(nullptr);
}

TEST_F(TimerHostTest, TimersMoveToTheNextHostAndAGoneHostLeavesThemWithout)
{
    doc.SetHotzoneScrolling(hzsAlways);
    ASSERT_NE(doc.HotzoneTimer(), nullptr);
    EXPECT_EQ(host.TimerCount(), 2) << "state and hot zone";
    int notified = 0;
    doc.OnChangeState = [&](TCADDocument *) { ++notified; };
    doc.SetStateDeferred(stIdle);
    {
        TCADTimerHost other;
        doc.SetTimerHost(&other);
        EXPECT_EQ(host.TimerCount(), 0);
        EXPECT_EQ(other.TimerCount(), 2);
        EXPECT_EQ(other.RunningCount(), 1) << "the pending notification goes along";
        ASSERT_TRUE(WaitFor([&] { return notified == 1; }));
        doc.SetStateDeferred(stIdle);
    }
    // The host went before the document was told: its timers are left without one.
    EXPECT_EQ(doc.StateTimer().Host, nullptr);
    EXPECT_EQ(doc.HotzoneTimer()->Host, nullptr);
    Spin(30);
    EXPECT_EQ(notified, 1);
    doc.SetTimerHost(&host);
    ASSERT_TRUE(WaitFor([&] { return notified == 2; })) << "the pending notification arrives with a new host";
}

} // namespace

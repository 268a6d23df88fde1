/*
 * Tests the wait window at two levels: TWaitForm driven by hand through Prepare, Run, SetProgress
 * and Finish, and TWaitDialog, which opens the form, hands it to a job as its callback and reports
 * how the job ended. A job that completes makes Execute return true, a cancelled one false, and an
 * exception passes on to the caller. The sink and the hidden mode are global settings shared by
 * the tests.
 */
#include "UiTestMain.h"

#include "framework/ui/WaitForm.h"
#include "lib/util/Exceptions.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;

namespace {

struct RecordingSink : IWaitSink {
    std::vector<std::pair<std::string, bool>> steps;
    void StepChanged(const std::string &text, bool done) override { steps.emplace_back(text, done); }
};

} // namespace

class WaitFormTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { TWaitForm::Install(); }
    // Qt Test runs this after each test, even a failed one, so a hidden mode left on cannot make
    // the visibility checks of the next test fail.
    void cleanup()
    {
        SetWaitSink(nullptr);
        SetWaitFormsHidden(false);
    }

    void withoutNextStepOnlyTheFirstStepIsDone()
    {
        TWaitForm form;
        form.Prepare("Apertura", {"uno", "due", "tre"}, 300, false, false, false);
        QVERIFY(form.isVisible());
        QVERIFY(form.Animation()->isVisible());
        QVERIFY(form.Run(nullptr));
        QVERIFY(!form.isVisible());
        // Steps count from 0. Run with no job completes step 0 and moves to step 1, whose label
        // turns bold.
        QCOMPARE(form.CurrentStep(), 1);
        QVERIFY(!form.DoneMark(0)->isHidden());
        QVERIFY(form.DoneMark(1)->isHidden());
        QVERIFY(form.StepLabel(1)->font().bold());
        QVERIFY(!form.StepLabel(0)->font().bold());
    }

    void lastStepDoneHidesTheAnimationAndHolds()
    {
        TWaitForm form;
        form.Prepare("", {"solo"}, 300, false, false, false);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(form.Run(nullptr));
        // Completing the last step keeps the window up for a moment so that the mark can be seen;
        // the test asks for at least 450 ms.
        QVERIFY(clock.elapsed() >= 450);
        // The window is closed by now, so isVisible would be false for any child. isHidden tells
        // whether this widget itself was hidden.
        QVERIFY(form.Animation()->isHidden());
        QVERIFY(!form.DoneMark(0)->isHidden());
    }

    void progressBarIsClamped_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("above") << 150 << 100;
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("inside") << 40 << 40;
    }
    void progressBarIsClamped()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        TWaitForm form;
        form.Prepare("", {"passo"}, 300, true, true, false);
        form.SetProgress(value);
        QCOMPARE(form.ProgressBar()->value(), shown);
        QVERIFY(form.ProgressBar()->isVisible());
        form.Finish();
    }

    void cancelMakesExecuteAnswerFalse()
    {
        TWaitDialog dialog;
        dialog.Messages = {"uno", "due"};
        dialog.ShowCancelButton = true;
        dialog.ShowProgress = true;
        QString lineAfterCancel;
        bool buttonEnabled = true;
        dialog.OnExecute = [&](IWaitCallback &callback) {
            auto &form = dynamic_cast<TWaitForm &>(callback);
            QVERIFY(form.CancelButton()->isVisible());
            QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
            // Read inside the job and kept in locals, because the form no longer exists once
            // Execute has returned.
            buttonEnabled = form.CancelButton()->isEnabled();
            lineAfterCancel = form.ProgressLabel()->text();
            callback.SetParam(kelvo::Variant(7));
            // After a cancel NextStep does not return: it leaves the job, so the QFAIL below is
            // not reached and Execute answers false.
            callback.NextStep();
            QFAIL("the job went on after the cancel");
        };
        QVERIFY(!dialog.Execute(kelvo::Variant(1)));
        QVERIFY(!buttonEnabled);
        QCOMPARE(lineAfterCancel, QString("Annullamento in corso..."));
        // Execute was given 1, so the 7 comes from SetParam: a value set after the cancel still
        // reaches the result.
        QCOMPARE(dialog.Result.AsInteger(), 7);
    }

    void otherWindowsWaitAndComeBack()
    {
        QWidget other;
        other.show();
        TWaitDialog dialog;
        dialog.Messages = {"uno"};
        bool enabledDuring = true;
        // Sampled while the job runs, since the other window is enabled again by the time Execute
        // returns.
        dialog.OnExecute = [&](IWaitCallback &) { enabledDuring = other.isEnabled(); };
        QVERIFY(dialog.Execute());
        QVERIFY(!enabledDuring);
        QVERIFY(other.isEnabled());
    }

    void jobFailureReachesTheCallerAfterTheWindowClosed()
    {
        TWaitDialog dialog;
        dialog.Messages = {"uno"};
        // A QPointer becomes null when its object is destroyed, where a plain pointer would
        // dangle.
        QPointer<TWaitForm> seen;
        dialog.OnExecute = [&](IWaitCallback &callback) {
            seen = dynamic_cast<TWaitForm *>(&callback);
            throw kelvo::EWarning("Manca il dato");
        };
        QVERIFY_THROWS_EXCEPTION(kelvo::EWarning, dialog.Execute());
        QVERIFY(!seen);  // freed before the exception arrived
    }

    void workerExceptionAfterTheWorkerEnded()
    {
        TWaitDialog dialog;
        dialog.Messages = {"lavoro"};
        try {
            // Thrown on the worker thread, the exception has to be carried over to the calling one
            // with its type and text intact.
            dialog.ExecuteInThread([](void *, kelvo::Variant &) { throw kelvo::EWarning("dal lavoro"); });
            QFAIL("no exception");
        } catch (const kelvo::EWarning &e) {
            QCOMPARE(QString(e.what()), QString("dal lavoro"));
        }
    }

    void hiddenModeFeedsTheSinkOnly()
    {
        auto sink = std::make_shared<RecordingSink>();
        SetWaitSink(sink);
        SetWaitFormsHidden(true);
        TWaitDialog dialog;
        dialog.Messages = {"uno", "due"};
        bool visible = true;
        dialog.OnExecute = [&](IWaitCallback &callback) {
            visible = dynamic_cast<TWaitForm &>(callback).isVisible();
            callback.NextStep();
        };
        QVERIFY(dialog.Execute());
        QVERIFY(!visible);
        // Moving on from "uno" reports the start of "due" but no completed "uno"; the end of the
        // job then reports "due" as done.
        const std::vector<std::pair<std::string, bool>> expected {{"uno", false}, {"due", false}, {"due", true}};
        QVERIFY(sink->steps == expected);
    }

    void minWidthWinsOverShortTexts()
    {
        TWaitForm form;
        form.Prepare("", {"a"}, 640, false, false, false);
        // The third argument of Prepare is a minimum width: one letter needs far less than 640, so
        // 640 stays.
        QCOMPARE(form.width(), 640);
        form.Finish();
    }
};

KELVO_UI_TEST(WaitFormTest);

#include "WaitFormTest.moc"

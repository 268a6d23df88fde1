#include "framework/WaitDialog.h"

#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

class ECustomWarning : public EWarning {
public:
    using EWarning::EWarning;
};

// Records what the sink receives.
class RecordingSink : public IWaitSink {
public:
    void StepChanged(const std::string &text, bool done) override { events.emplace_back(text, done); }
    std::vector<std::pair<std::string, bool>> events;
};

// Installs a sink and message hooks for one test and removes them after.
class WaitStepsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sink_ = std::make_shared<RecordingSink>();
        SetWaitSink(sink_);
        SetWaitMessageHooks({[this] { ++pumped_; }, [this] { return terminated_.load(); }});
    }
    void TearDown() override
    {
        SetWaitSink(nullptr);
        SetWaitMessageHooks({});
        SetWaitFormFactory(nullptr);
    }

    std::shared_ptr<RecordingSink> sink_;
    std::atomic<int> pumped_ {0};
    std::atomic<bool> terminated_ {false};
};

using Events = std::vector<std::pair<std::string, bool>>;

TEST_F(WaitStepsTest, WorkerGetsACopyAndGivesBackItsValue)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id worker;
    Variant param = Variant::Array({Variant("Casa.kvdoc3"), Variant(true)});
    Variant result;
    int data = 41;
    RunInWaitThread(
        param, result,
        [&](void *d, Variant &v) {
            worker = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            v[1] = Variant(false);
            v[0] = Variant(*static_cast<int *>(d) + 1);
        },
        &data);
    EXPECT_NE(worker, caller);
    EXPECT_EQ(result[0].AsInteger(), 42);
    EXPECT_FALSE(result[1].AsBoolean());
    // The caller's parameter is its own.
    EXPECT_EQ(param[0].AsString(), "Casa.kvdoc3");
    EXPECT_TRUE(param[1].AsBoolean());
    // The caller kept pumping while it waited.
    EXPECT_GT(pumped_.load(), 0);
}

TEST_F(WaitStepsTest, WorkerExceptionReachesTheCallerAfterTheWorkerEnded)
{
    struct Case {
        const char *what;
        std::function<void()> raise;
    };
    const std::vector<Case> cases = {
        {"custom warning", [] { throw ECustomWarning("Documento \"x\" non valido"); }},
        {"database error", [] { throw EADOError("Chiave duplicata", -1605); }},
        {"abort", [] { throw EAbort(); }},
        {"standard", [] { throw std::out_of_range("fuori"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::atomic<bool> unwound {false};
        Variant result = Variant("untouched");
        try {
            RunInWaitThread(Variant(1), result, [&](void *, Variant &v) {
                struct Guard {
                    std::atomic<bool> &flag;
                    ~Guard()
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                        flag = true;
                    }
                } guard {unwound};
                v = Variant(2);
                c.raise();
            });
            ADD_FAILURE() << "nothing raised";
        } catch (const ECustomWarning &e) {
            EXPECT_STREQ(e.what(), "Documento \"x\" non valido");
        } catch (const EADOError &e) {
            EXPECT_STREQ(e.what(), "Chiave duplicata");
            EXPECT_EQ(e.NativeError, -1605);
        } catch (const EAbort &) {
            EXPECT_STREQ(c.what, "abort");
        } catch (const std::out_of_range &e) {
            EXPECT_STREQ(e.what(), "fuori");
        }
        // The worker had finished unwinding before the caller saw its exception.
        EXPECT_TRUE(unwound.load());
        EXPECT_EQ(result.AsString(), "untouched");
    }
}

TEST_F(WaitStepsTest, AnEndingApplicationStopsPumpingButWaitsForTheResult)
{
    terminated_ = true;
    Variant result;
    RunInWaitThread(Variant(), result, [](void *, Variant &v) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        v = Variant("done");
    });
    EXPECT_EQ(result.AsString(), "done");
    EXPECT_EQ(pumped_.load(), 0);
}

TEST_F(WaitStepsTest, StepsGoToTheSink)
{
    TWaitDialog dialog;
    dialog.Messages = {"Apertura documento Casa..."};
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(sink_->events, (Events{{"Apertura documento Casa...", false}, {"Apertura documento Casa...", true}}));

    // A job that never advances: at the end the first step is done and the
    // second current.
    sink_->events.clear();
    dialog.Messages = {"A", "B", "C"};
    dialog.OnExecute = [&](IWaitCallback &w) { w.SetProgressText("lavoro"); };
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(sink_->events, (Events{{"A", false}, {"lavoro", false}, {"B", false}}));

    // Advancing through all steps marks the last one done.
    sink_->events.clear();
    dialog.OnExecute = [](IWaitCallback &w) {
        w.NextStep();
        w.NextStep();
    };
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(sink_->events, (Events{{"A", false}, {"B", false}, {"C", false}, {"C", true}}));
}

TEST_F(WaitStepsTest, FormRules)
{
    TWaitFormBase form;
    EXPECT_EQ(form.CurrentStep(), -1);
    EXPECT_THROW(form.Prepare("Attendere...", {}, 300, false, false, false), EAssertionFailed);

    form.Prepare("Attendere...", {"Uno", "Due"}, 300, true, false, true);
    EXPECT_EQ(form.CurrentStep(), 0);
    EXPECT_TRUE(form.ProgressPanelVisible());
    form.SetProgress(150);
    EXPECT_EQ(form.Progress(), 100);
    form.SetProgress(-5);
    EXPECT_EQ(form.Progress(), 0);
    form.Cancel();
    EXPECT_FALSE(form.CancelEnabled());
    EXPECT_EQ(form.ProgressText(), "Annullamento in corso...");
    EXPECT_THROW(form.CheckCancelled(), EAbort);
    EXPECT_THROW(form.NextStep(), EAbort);
    // After a cancel the progress text no longer changes.
    EXPECT_THROW(form.SetProgressText("altro"), EAbort);
    EXPECT_EQ(form.ProgressText(), "Annullamento in corso...");
}

TEST_F(WaitStepsTest, CancelAndExceptionsInTheJob)
{
    // The form the windows would install: here it cancels on the first step.
    class CancellingForm : public TWaitFormBase {
    protected:
        void StepsChanged() override
        {
            if (CurrentStep() == 1)
                Cancel();
        }
    };
    SetWaitFormFactory([] { return std::make_unique<CancellingForm>(); });

    TWaitDialog dialog;
    dialog.Messages = {"Uno", "Due", "Tre"};
    dialog.ShowCancelButton = true;
    dialog.OnExecute = [](IWaitCallback &w) {
        w.SetParam(Variant("prima del passo"));
        w.NextStep();  // cancelled here
        w.SetParam(Variant("mai"));
    };
    EXPECT_FALSE(dialog.Execute(Variant("parametro")));
    EXPECT_EQ(dialog.Result.AsString(), "prima del passo");

    // A job that ends normally although cancelled answers True.
    dialog.OnExecute = [](IWaitCallback &w) {
        try {
            w.NextStep();
        } catch (const EAbort &) {
        }
    };
    EXPECT_TRUE(dialog.Execute());

    // Any other exception passes unchanged, without the final step.
    SetWaitFormFactory(nullptr);
    sink_->events.clear();
    dialog.OnExecute = [](IWaitCallback &) { throw ECustomWarning("Il documento Casa non è più presente"); };
    try {
        dialog.Execute();
        ADD_FAILURE();
    } catch (const ECustomWarning &e) {
        EXPECT_STREQ(e.what(), "Il documento Casa non è più presente");
    }
    EXPECT_EQ(sink_->events, (Events{{"Uno", false}}));
}

// A job that pumps events can see the same dialog asked for again (an open
// inside an open): the running job stays whole and the second run is refused.
TEST_F(WaitStepsTest, ARunningDialogIsNotArmedAgain)
{
    TWaitDialog dialog;
    dialog.Messages = {"Apertura documento..."};
    std::string seen;
    bool refused = false, refusedInThread = false;
    dialog.OnExecute = [&, text = std::string(64, 'x')](IWaitCallback &w) {
        EXPECT_TRUE(dialog.Running());
        dialog.OnExecute = [](IWaitCallback &) {};
        try {
            dialog.Execute();
        } catch (const EAssertionFailed &) {
            refused = true;
        }
        try {
            dialog.ExecuteInThread([](void *, Variant &) {});
        } catch (const EAssertionFailed &) {
            refusedInThread = true;
        }
        w.NextStep();
        seen = text;  // the closure's own data, still alive
    };
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(refused);
    EXPECT_TRUE(refusedInThread);
    EXPECT_EQ(seen, std::string(64, 'x'));
    EXPECT_FALSE(dialog.Running());
    // Once ended it runs again, also after a job that failed.
    dialog.OnExecute = [](IWaitCallback &) { throw ECustomWarning("Disco pieno"); };
    EXPECT_THROW(dialog.Execute(), ECustomWarning);
    EXPECT_FALSE(dialog.Running());
    dialog.OnExecute = nullptr;
    EXPECT_TRUE(dialog.Execute());
}

TEST_F(WaitStepsTest, ExecuteInThread)
{
    TWaitDialog dialog;
    dialog.Messages = {"Salvataggio documento Casa..."};
    dialog.ExecuteInThread(Variant(20), [](void *, Variant &v) { v = Variant(v.AsInteger() + 1); });
    EXPECT_EQ(dialog.Result.AsInteger(), 21);

    sink_->events.clear();
    dialog.Result = Variant("prima");
    try {
        dialog.ExecuteInThread([](void *, Variant &) { throw ECustomWarning("Disco pieno"); });
        ADD_FAILURE();
    } catch (const ECustomWarning &e) {
        EXPECT_STREQ(e.what(), "Disco pieno");
    }
    EXPECT_EQ(dialog.Result.AsString(), "prima");
    // The form was finished as usual, final mark included.
    EXPECT_EQ(sink_->events, (Events{{"Salvataggio documento Casa...", false}, {"Salvataggio documento Casa...", true}}));

    EXPECT_FALSE(SetWaitFormsHidden(true));
    EXPECT_TRUE(SetWaitFormsHidden(false));
}

} // namespace

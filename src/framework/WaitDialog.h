#pragma once
// Wait steps: how a long operation reports its steps, checks for cancelling
// and hands its heavy part to a worker thread, without any window.
//
// A job receives an IWaitCallback. TWaitDialog runs jobs; the window that
// shows the steps derives from TWaitFormBase and is installed with
// SetWaitFormFactory; without one the steps run headless (tests, console),
// still feeding the sink. RunInWaitThread runs a callback in a worker thread
// while the calling thread keeps pumping its messages; an exception of the
// worker is raised again in the caller, the same object, after the worker
// has ended.

#include "lib/util/Variant.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kelvo::framework {

class IWaitCallback {
public:
    virtual ~IWaitCallback() = default;
    // Marks the current step done and makes the next one current.
    virtual void NextStep() = 0;
    virtual void SetProgressText(const std::string &text) = 0;
    // 0 to 100; values outside are clamped.
    virtual void SetProgress(int value) = 0;
    // Processes pending messages; raises EAbort when the user cancelled.
    virtual void CheckCancelled() = 0;
    // Opens a dataset in the worker thread: open is the dataset's Open.
    virtual void OpenDataSet(const std::function<void()> &open) = 0;
    virtual void SetParam(const Variant &value) = 0;
    virtual void GetParam(Variant &value) = 0;
    virtual void DisableCancel() = 0;
};

// Receives the step texts (the splash screen during start-up).
class IWaitSink {
public:
    virtual ~IWaitSink() = default;
    virtual void StepChanged(const std::string &text, bool done) = 0;
};

// Replaces the sink (nullptr clears it).
void SetWaitSink(std::shared_ptr<IWaitSink> sink);
std::shared_ptr<IWaitSink> GetWaitSink();

// While set, wait windows do everything except appear. Answers the previous
// value, which the caller restores.
bool SetWaitFormsHidden(bool value);
bool WaitFormsHidden();

// How the waiting thread keeps the user interface alive: the windows install
// these; without them waiting only sleeps.
struct WaitMessageHooks {
    std::function<void()> ProcessMessages;  // handles pending events
    std::function<bool()> Terminated;       // the application is ending
};
void SetWaitMessageHooks(WaitMessageHooks hooks);
void ProcessWaitMessages();
bool WaitApplicationTerminated();

using TWaitThreadCallback = std::function<void(void *data, Variant &value)>;

// The worker: runs the callback once with its own copy of the parameter and
// keeps what the callback raised.
class TWaitThread {
public:
    TWaitThread(TWaitThreadCallback callback, void *data, const Variant &param);
    // Waits for the worker to end.
    ~TWaitThread();
    TWaitThread(const TWaitThread &) = delete;
    TWaitThread &operator=(const TWaitThread &) = delete;

    bool Finished() const { return finished_; }
    // Waits up to the given milliseconds for the end; answers Finished().
    bool WaitFor(int milliseconds);
    void Join();
    // Only after the worker has ended.
    std::exception_ptr FatalException() const { return fatal_; }
    Variant &Value() { return value_; }

private:
    void Body();

    TWaitThreadCallback callback_;
    void *data_;
    Variant value_;
    std::exception_ptr fatal_;
    std::atomic<bool> finished_ {false};
    std::mutex mutex_;
    std::condition_variable ended_;
    std::thread thread_;
};

// Runs callback(data, V) in a worker, V starting as a copy of param, pumping
// the caller's messages every 10 ms until it ends; then result := V. An
// exception that escaped the callback is raised again here after the worker
// ended (result is then left as it was).
void RunInWaitThread(const Variant &param, Variant &result, const TWaitThreadCallback &callback, void *data = nullptr);
// The same for work that needs no parameter.
void RunInWaitThread(const std::function<void()> &work);

// The step list of one run and its rules, without drawing. A window derives
// from it and redraws in the hooks.
class TWaitFormBase : public IWaitCallback {
public:
    TWaitFormBase() = default;
    ~TWaitFormBase() override = default;

    // At least one step text (else an assertion failure). Step 0 becomes
    // current and goes to the sink; the form is shown.
    void Prepare(const std::string &caption, const std::vector<std::string> &steps, int minWidth, bool showProgressBar,
                 bool showProgress, bool showCancel);
    // Runs the job: True when it ended normally (or there is none), False when
    // the user cancelled and the job ended by an exception; any other
    // exception passes after the form is finished.
    bool Run(const std::function<void(IWaitCallback &)> &job);
    // Final step mark (unless cancelled), then the form hides.
    void Finish();
    // The cancel button: greys out, shows "Annullamento in corso..." and sets
    // the cancelled flag that the job meets at its next call.
    void Cancel();

    void NextStep() override;
    void SetProgressText(const std::string &text) override;
    void SetProgress(int value) override;
    void CheckCancelled() override;
    void OpenDataSet(const std::function<void()> &open) override;
    void SetParam(const Variant &value) override { param_ = value; }
    void GetParam(Variant &value) override { value = param_; }
    void DisableCancel() override;

    const std::string &Caption() const { return caption_; }
    const std::vector<std::string> &Steps() const { return steps_; }
    // -1 before Prepare, then 0 up to the number of steps.
    int CurrentStep() const { return current_; }
    bool Cancelled() const { return cancelled_; }
    bool CancelEnabled() const { return cancelEnabled_; }
    const std::string &ProgressText() const { return progressText_; }
    int Progress() const { return progress_; }
    bool ProgressPanelVisible() const { return showProgress_ || showProgressBar_; }
    bool ProgressBarVisible() const { return showProgressBar_; }
    bool CancelButtonVisible() const { return showCancel_; }
    int MinWidth() const { return minWidth_; }
    const Variant &Param() const { return param_; }

protected:
    // Window hooks; the headless form does nothing in them.
    virtual void Shown() {}
    virtual void StepsChanged() {}
    virtual void ProgressChanged() {}
    // Called by Finish before hiding, unless cancelled: a window keeps its
    // last state visible a moment here.
    virtual void HoldFinalState() {}
    virtual void Hidden() {}

private:
    void Advance();

    std::string caption_;
    std::vector<std::string> steps_;
    int current_ = -1;
    bool cancelled_ = false;
    bool cancelEnabled_ = false;
    bool showProgressBar_ = false, showProgress_ = false, showCancel_ = false;
    int minWidth_ = 300;
    std::string progressText_;
    int progress_ = 0;
    Variant param_;
};

// Makes the form of each run; nullptr restores the headless form.
void SetWaitFormFactory(std::function<std::unique_ptr<TWaitFormBase>()> factory);
std::unique_ptr<TWaitFormBase> CreateWaitForm();

// The component callers keep: steps, options and the job.
class TWaitDialog {
public:
    std::function<void(IWaitCallback &)> OnExecute;
    bool ShowProgress = false;
    bool ShowProgressBar = false;
    bool ShowCancelButton = false;
    std::vector<std::string> Messages;
    std::string Caption;
    int MinWidth = 300;
    // The job's parameter as the job left it.
    Variant Result;

    bool Execute() { return Execute(Variant()); }
    bool Execute(const Variant &param);
    // Runs the callback in a worker behind the steps; on success the worker's
    // value becomes Result; its exception passes after the form is finished.
    void ExecuteInThread(const TWaitThreadCallback &callback, void *data = nullptr) { ExecuteInThread(Variant(), callback, data); }
    void ExecuteInThread(const Variant &param, const TWaitThreadCallback &callback, void *data = nullptr);
    // True while Execute or ExecuteInThread runs: the dialog is not armed
    // again before it ends (its running job would be replaced under it).
    bool Running() const { return running_; }

private:
    void CheckNotRunning() const;
    bool running_ = false;
};

} // namespace kelvo::framework

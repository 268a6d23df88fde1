/*
 * Runs a job while its steps are shown and the calling thread stays responsive. TWaitDialog
 * creates a form, prepares it and either runs the job on the calling thread with the form as its
 * callback, or passes a function to a worker thread. Cancelling is cooperative: Cancel only sets a
 * flag, which the job meets as EAbort at its next reporting call. Step texts also go to a sink
 * shared by the whole program.
 */
#include "framework/WaitDialog.h"

#include "lib/util/Exceptions.h"

#include <algorithm>
#include <chrono>

namespace kelvo::framework {

namespace {

// The unit's state belongs to the main thread; the lock only keeps a sink
// swap from tearing if a worker ever reads it.
std::mutex unitMutex;
std::shared_ptr<IWaitSink> waitSink;
bool formsHidden = false;
WaitMessageHooks messageHooks;
std::function<std::unique_ptr<TWaitFormBase>()> formFactory;

void NotifySink(const std::string &text, bool done)
{
    // Holds its own reference and calls with unitMutex released, so the sink outlives the call
    // even if replaced meanwhile, and may itself call SetWaitSink without a deadlock.
    std::shared_ptr<IWaitSink> sink = GetWaitSink();
    if (sink)
        sink->StepChanged(text, done);
}

// The worker gets a value of its own: arrays are copied, not shared.
Variant DeepCopy(const Variant &value)
{
    if (!value.IsArray())
        return value;
    std::vector<Variant> items;
    items.reserve(size_t(value.ArrayCount()));
    // Recursive, so arrays nested inside arrays are separated as well.
    for (int i = 0; i < value.ArrayCount(); ++i)
        items.push_back(DeepCopy(value[i]));
    return Variant::Array(std::move(items));
}

} // namespace

void SetWaitSink(std::shared_ptr<IWaitSink> sink)
{
    std::lock_guard lock(unitMutex);
    waitSink = std::move(sink);
}

std::shared_ptr<IWaitSink> GetWaitSink()
{
    std::lock_guard lock(unitMutex);
    return waitSink;
}

bool SetWaitFormsHidden(bool value)
{
    bool previous = formsHidden;
    formsHidden = value;
    return previous;
}

bool WaitFormsHidden() { return formsHidden; }

void SetWaitMessageHooks(WaitMessageHooks hooks) { messageHooks = std::move(hooks); }

void ProcessWaitMessages()
{
    if (messageHooks.ProcessMessages)
        messageHooks.ProcessMessages();
}

// Without a hook the answer is false, and a wait then ends only with the worker.
bool WaitApplicationTerminated() { return messageHooks.Terminated && messageHooks.Terminated(); }

// --- TWaitThread ---------------------------------------------------------------

TWaitThread::TWaitThread(TWaitThreadCallback callback, void *data, const Variant &param)
    : callback_(std::move(callback)), data_(data), value_(DeepCopy(param))
{
    // Started in the body, once all members exist, because the worker uses them immediately.
    thread_ = std::thread([this] { Body(); });
}

TWaitThread::~TWaitThread() { Join(); }

void TWaitThread::Body()
{
    try {
        callback_(data_, value_);
    } catch (...) {
        // An exception leaving a thread function would terminate the program, so it is kept here
        // for the caller to rethrow.
        fatal_ = std::current_exception();
    }
    {
        // Although finished_ is atomic, it is set under the mutex: otherwise the notification
        // could fall between a waiter's test and its sleep and be lost, costing that waiter its
        // full timeout.
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    ended_.notify_all();
}

bool TWaitThread::WaitFor(int milliseconds)
{
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished_.load(); });
    return finished_;
}

void TWaitThread::Join()
{
    if (thread_.joinable())
        thread_.join();
}

void RunInWaitThread(const Variant &param, Variant &result, const TWaitThreadCallback &callback, void *data)
{
    TWaitThread thread(callback, data, param);
    // Application end leaves this loop early, but the Join below still waits for the worker. If a
    // message handler throws, the destructor of thread joins instead.
    while (!WaitApplicationTerminated() && !thread.Finished()) {
        ProcessWaitMessages();
        thread.WaitFor(10);
    }
    // Nothing is taken from the worker before it has ended.
    thread.Join();
    if (thread.FatalException())
        std::rethrow_exception(thread.FatalException());
    result = thread.Value();
}

void RunInWaitThread(const std::function<void()> &work)
{
    Variant unused;
    // Capturing work by reference holds because this call does not return before the worker has
    // been joined.
    RunInWaitThread(Variant(), unused, [&work](void *, Variant &) { work(); });
}

// --- TWaitFormBase -------------------------------------------------------------

void TWaitFormBase::Prepare(const std::string &caption, const std::vector<std::string> &steps, int minWidth,
                            bool showProgressBar, bool showProgress, bool showCancel)
{
    Assert(!steps.empty(), "WaitDialog", "Messages.Count > 0");
    // Everything a previous run left is reset before the Shown and StepsChanged hooks, which may
    // read it.
    cancelled_ = false;
    caption_ = caption;
    steps_ = steps;
    minWidth_ = minWidth;
    showProgressBar_ = showProgressBar;
    showProgress_ = showProgress;
    showCancel_ = showCancel;
    progressText_.clear();
    progress_ = 0;
    current_ = 0;
    NotifySink(steps_[0], false);
    cancelEnabled_ = true;
    Shown();
    StepsChanged();
}

// current_ stops at the number of steps, meaning all done. With 3 steps it goes 0, 1, 2, 3: moving
// to 1 and 2 announces the new step's text, moving to 3 sends the last text again with done set.
void TWaitFormBase::Advance()
{
    const int count = int(steps_.size());
    if (current_ < count)
        ++current_;
    if (current_ < count)
        NotifySink(steps_[size_t(current_)], false);
    else if (count > 0)
        NotifySink(steps_.back(), true);
    StepsChanged();
}

void TWaitFormBase::NextStep()
{
    Advance();
    CheckCancelled();
}

void TWaitFormBase::SetProgressText(const std::string &text)
{
    // After a cancel the job's text is dropped, so the cancelling message stays visible until
    // CheckCancelled raises.
    if (!cancelled_) {
        progressText_ = text;
        ProgressChanged();
        NotifySink(text, false);
    }
    CheckCancelled();
}

void TWaitFormBase::SetProgress(int value)
{
    progress_ = std::clamp(value, 0, 100);
    ProgressChanged();
    CheckCancelled();
}

void TWaitFormBase::CheckCancelled()
{
    // Messages go first: a click on the cancel button handled here sets cancelled_ in time for the
    // test below.
    ProcessWaitMessages();
    if (cancelled_)
        throw EAbort();
}

void TWaitFormBase::OpenDataSet(const std::function<void()> &open)
{
    // The job waits here while messages are pumped. A cancel in that time does not interrupt the
    // opening; it is met at the job's next reporting call.
    RunInWaitThread(open);
}

void TWaitFormBase::DisableCancel()
{
    cancelEnabled_ = false;
    ProgressChanged();
}

void TWaitFormBase::Cancel()
{
    DisableCancel();
    // A repeated cancel does not send the message to the sink again.
    if (!cancelled_) {
        progressText_ = "Annullamento in corso...";
        ProgressChanged();
        NotifySink(progressText_, false);
    }
    cancelled_ = true;
}

bool TWaitFormBase::Run(const std::function<void(IWaitCallback &)> &job)
{
    bool answer = true;
    if (job) {
        try {
            job(*this);
        } catch (...) {
            // Once cancelled, any exception counts as the cancellation, not just EAbort, since the
            // job may fail in other ways while unwinding. A job that returns normally despite a
            // cancel still answers true.
            if (!cancelled_) {
                cancelled_ = true;  // no final step, no pause
                Finish();
                throw;
            }
            answer = false;
        }
    }
    Finish();
    return answer;
}

// Completes the step left current: a job with 3 steps calls NextStep twice, and the third is
// marked done here. The bar is filled first, so the last state shown is 100.
void TWaitFormBase::Finish()
{
    if (!cancelled_) {
        if (ProgressPanelVisible()) {
            progress_ = 100;
            ProgressChanged();
        }
        Advance();
    }
    DisableCancel();
    if (!cancelled_)
        HoldFinalState();
    Hidden();
}

// --- Forms and the dialog -----------------------------------------------------

void SetWaitFormFactory(std::function<std::unique_ptr<TWaitFormBase>()> factory) { formFactory = std::move(factory); }

std::unique_ptr<TWaitFormBase> CreateWaitForm()
{
    if (formFactory)
        if (auto form = formFactory())
            return form;
    return std::make_unique<TWaitFormBase>();
}

void TWaitDialog::CheckNotRunning() const
{
    Assert(!running_, "WaitDialog", "TWaitDialog: executed again while it runs");
}

namespace {

// Clears the flag on exceptions too. Callers run CheckNotRunning before creating it; in the other
// order a refused nested call would clear the flag of the run still in progress.
struct RunningFlag {
    explicit RunningFlag(bool &flag) : flag_(flag) { flag_ = true; }
    ~RunningFlag() { flag_ = false; }
    bool &flag_;
};

} // namespace

bool TWaitDialog::Execute(const Variant &param)
{
    CheckNotRunning();
    RunningFlag running(running_);
    // The job runs from its own copy: nothing assigned to OnExecute meanwhile
    // can destroy the closure that is executing.
    const std::function<void(IWaitCallback &)> job = OnExecute;
    std::unique_ptr<TWaitFormBase> form = CreateWaitForm();
    form->SetParam(param);
    form->Prepare(Caption, Messages, MinWidth, ShowProgressBar, ShowProgress, ShowCancelButton);
    bool answer;
    try {
        answer = form->Run(job);
    } catch (...) {
        // The parameter is handed back after a failure as well, so the caller sees what the job
        // had stored until then.
        Result = form->Param();
        throw;
    }
    Result = form->Param();
    return answer;
}

// The callback gets no IWaitCallback, so it cannot advance steps or be cancelled; the form only
// moves on at Finish. When the callback throws, Result keeps its earlier value.
void TWaitDialog::ExecuteInThread(const Variant &param, const TWaitThreadCallback &callback, void *data)
{
    CheckNotRunning();
    RunningFlag running(running_);
    std::unique_ptr<TWaitFormBase> form = CreateWaitForm();
    form->Prepare(Caption, Messages, MinWidth, false, false, false);
    Variant value;
    try {
        RunInWaitThread(param, value, callback, data);
    } catch (...) {
        form->Finish();
        throw;
    }
    form->Finish();
    Result = value;
}

} // namespace kelvo::framework

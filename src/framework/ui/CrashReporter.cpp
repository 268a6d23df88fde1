#include "framework/ui/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <typeinfo>

namespace kelvo::framework::ui {

namespace {

namespace fs = std::filesystem;

// Everything the handler needs is prepared beforehand: a signal handler may
// not allocate.
char reportFolder[4096];
char programTitle[256];
char exceptionText[1024];
volatile sig_atomic_t handling = 0;
bool installed = false;
std::terminate_handler previousTerminate = nullptr;
std::vector<char> alternateStack;

constexpr int fatalSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

const char *SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (accesso non valido alla memoria)";
    case SIGABRT:
        return "SIGABRT (interruzione)";
    case SIGFPE:
        return "SIGFPE (errore aritmetico)";
    case SIGILL:
        return "SIGILL (istruzione non valida)";
    case SIGBUS:
        return "SIGBUS (errore di bus)";
    default:
        return "segnale";
    }
}

// Signal-safe writing of texts and numbers.
void Put(int fd, const char *text) { [[maybe_unused]] ssize_t n = ::write(fd, text, std::strlen(text)); }

void PutNumber(char *out, unsigned long value, int digits)
{
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = char('0' + value % 10);
        value /= 10;
    }
    out[digits] = 0;
}

void Append(char *buffer, size_t size, const char *text)
{
    const size_t used = std::strlen(buffer);
    size_t i = 0;
    for (; text[i] && used + i + 1 < size; ++i)
        buffer[used + i] = text[i];
    buffer[used + i] = 0;
}

void WriteReport(int signal)
{
    std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    char stamp[32], part[16];
    stamp[0] = 0;
    PutNumber(part, unsigned(utc.tm_year + 1900), 4), Append(stamp, sizeof stamp, part);
    PutNumber(part, unsigned(utc.tm_mon + 1), 2), Append(stamp, sizeof stamp, part);
    PutNumber(part, unsigned(utc.tm_mday), 2), Append(stamp, sizeof stamp, part);
    Append(stamp, sizeof stamp, "-");
    PutNumber(part, unsigned(utc.tm_hour), 2), Append(stamp, sizeof stamp, part);
    PutNumber(part, unsigned(utc.tm_min), 2), Append(stamp, sizeof stamp, part);
    PutNumber(part, unsigned(utc.tm_sec), 2), Append(stamp, sizeof stamp, part);
    Append(stamp, sizeof stamp, "-");
    PutNumber(part, unsigned(::getpid()), 7), Append(stamp, sizeof stamp, part);

    char path[4200];
    path[0] = 0;
    Append(path, sizeof path, reportFolder);
    Append(path, sizeof path, "/crash-");
    Append(path, sizeof path, stamp);
    Append(path, sizeof path, ".txt");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    Put(fd, programTitle);
    Put(fd, ": rapporto di errore\n");
    Put(fd, "Data (UTC): ");
    Put(fd, stamp);
    Put(fd, "\nSegnale: ");
    Put(fd, SignalName(signal));
    Put(fd, "\n");
    if (exceptionText[0]) {
        Put(fd, "Eccezione non gestita: ");
        Put(fd, exceptionText);
        Put(fd, "\n");
    }
    Put(fd, "\nStack delle chiamate:\n");
    void *frames[128];
    const int count = ::backtrace(frames, 128);
    ::backtrace_symbols_fd(frames, count, fd);
    ::close(fd);

    Append(path, sizeof path, ".new");
    const int mark = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (mark >= 0)
        ::close(mark);
}

void FatalSignal(int signal)
{
    if (!handling) {
        handling = 1;
        WriteReport(signal);
    }
    // The default action ends the process as the signal would have.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void Terminate()
{
    if (std::exception_ptr error = std::current_exception()) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            std::strncpy(exceptionText, e.what(), sizeof exceptionText - 1);
        } catch (...) {
            std::strncpy(exceptionText, "eccezione di tipo sconosciuto", sizeof exceptionText - 1);
        }
    }
    std::abort();
}

} // namespace

void InstallCrashReporter(const std::string &folder, const std::string &title)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::strncpy(reportFolder, folder.c_str(), sizeof reportFolder - 1);
    std::strncpy(programTitle, title.c_str(), sizeof programTitle - 1);
    if (installed)
        return;
    installed = true;
    // The first call of backtrace loads what it needs; not inside a handler.
    void *warm[2];
    ::backtrace(warm, 2);
    // A stack of its own, so that a stack overflow can be reported too.
    alternateStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t stack {};
    stack.ss_sp = alternateStack.data();
    stack.ss_size = alternateStack.size();
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = FatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : fatalSignals)
        ::sigaction(signal, &action, nullptr);
    previousTerminate = std::set_terminate(Terminate);
}

bool CrashReporterInstalled() { return installed; }

std::vector<std::string> PendingCrashReports(const std::string &folder)
{
    std::vector<std::string> reports;
    std::error_code ec;
    for (const auto &entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("crash-", 0) != 0 || entry.path().extension() != ".new")
            continue;
        fs::path report = entry.path();
        report.replace_extension();
        if (fs::is_regular_file(report, ec))
            reports.push_back(report.string());
    }
    std::sort(reports.begin(), reports.end());
    return reports;
}

void MarkCrashReportsShown(const std::string &folder)
{
    for (const std::string &report : PendingCrashReports(folder)) {
        std::error_code ec;
        fs::remove(report + ".new", ec);
    }
}

QString CrashReportNotice(const std::vector<std::string> &reports)
{
    if (reports.empty())
        return QString();
    QString text = QString::fromUtf8("L'ultima esecuzione del programma si è interrotta per un errore imprevisto.\r\n");
    text += reports.size() == 1 ? QString::fromUtf8("Il rapporto dell'errore è stato salvato nel file:")
                                : QString::fromUtf8("I rapporti degli errori sono stati salvati nei file:");
    for (const std::string &report : reports)
        text += "\r\n" + QString::fromStdString(report);
    return text;
}

} // namespace kelvo::framework::ui

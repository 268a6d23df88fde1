#include "ControlloRevisioni.h"

#include "UpgradeLocali.h"

#include "lib/util/Exceptions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace kelvo::upgrade {

namespace fs = std::filesystem;

namespace {

std::mutex g_lastMutex;
std::string g_lastText;

void SetLastCheckText(const std::string &text)
{
    std::lock_guard lock(g_lastMutex);
    g_lastText = text;
}

std::string PercentEncode(const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Between the first and the second "=" (or the end), trimmed, cut before
// the first "|" (none: empty).
std::string ReplyValue(const std::string &text)
{
    const size_t first = text.find('=');
    if (first == std::string::npos)
        return {};
    const size_t second = text.find('=', first + 1);
    std::string value = Trim(text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
    const size_t bar = value.find('|');
    return bar == std::string::npos ? std::string() : value.substr(0, bar);
}

} // namespace

std::string BuildUpdateQuery(const std::string &infoPage, const std::string &sn, int cod, int id)
{
    return infoPage + "?SN=" + PercentEncode(sn) + "&V=Versione_2012&COD=" + std::to_string(cod) +
           "&ID=" + std::to_string(id) + "&MULTI=1";
}

TServiceReply ParseServiceReply(const std::string &reply)
{
    TServiceReply result;
    if (reply.empty() || LowerText(reply).find("errore") != std::string::npos) {
        result.Error = true;
        const std::string value = ReplyValue(reply);
        const size_t a = value.find("000");
        if (a != std::string::npos) {
            const size_t b = value.find("000", a + 3);
            result.Message = value.substr(a + 3, b == std::string::npos ? std::string::npos : b - a - 3);
        }
        return result;
    }
    const std::string value = ReplyValue(ReplaceAll(reply, "<br>", ""));
    const std::string lower = LowerText(value);
    if (size_t at = lower.find(".txt"); at != std::string::npos)
        result.Address = value.substr(0, at + 4);
    else if (size_t php = lower.find(".php"); php != std::string::npos)
        result.Address = value.substr(0, php + 4);
    else
        result.Address = value.substr(0, 3);
    return result;
}

bool FileInUse(const std::string &fileName, std::string &mode)
{
    std::error_code ec;
    if (!fs::exists(fileName, ec))
        return false;
    if (::access(fileName.c_str(), W_OK) != 0) {
        struct stat st {};
        if (::stat(fileName.c_str(), &st) == 0)
            ::chmod(fileName.c_str(), st.st_mode | S_IWUSR);
        if (::access(fileName.c_str(), W_OK) != 0)
            return true;
    }
    const int fd = ::open(fileName.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return true;
    // Another process's lock stands for the Windows share mode.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return true;
    }
    if (mode == "load") {
        char buffer[2049];
        ssize_t total = 0;
        while (total < static_cast<ssize_t>(sizeof buffer)) {
            const ssize_t n = ::read(fd, buffer + total, sizeof buffer - static_cast<size_t>(total));
            if (n <= 0)
                break;
            total += n;
        }
        std::string text(buffer, static_cast<size_t>(total));
        mode = text.substr(0, text.find('\0'));
    }
    ::flock(fd, LOCK_UN);
    ::close(fd);
    return false;
}

bool CheckForUpdates(const std::string &controlFileName, bool silent, const std::string &sn, int cod, int id,
                     const TCheckContext &context)
{
    if (context.RevisionsFolder.empty())
        return false;
    const std::string folder = WithTrailingSlash(context.RevisionsFolder);
    std::error_code ec;
    fs::create_directories(folder + "Config", ec);
    const TConnectionSettings settings =
        LoadConnectionSettings(InternetConfigFileName(folder), context.GlobalConfig);
    const auto message = [&](const std::string &text) {
        if (!silent && context.Message)
            context.Message(text);
    };
    const std::string replyFile = folder + "web_who.txt";
    if (!DownloadUpdateFile(settings.Metodo, BuildUpdateQuery(context.InfoPage, sn, cod, id), replyFile, settings,
                            context.Download)) {
        const std::string text = "Impossibile collegarsi al server per avere informazioni sulle revisioni da applicare";
        SetLastCheckText(text);
        message(text);
        return false;
    }
    std::string reply = "load";
    const auto inUse = context.InUse ? context.InUse : FileInUse;
    int waits = 0;
    while (inUse(replyFile, reply)) {
        if (waits == 6) {
            message("Impossibile eseguire l'analisi delle revisioni, ripetere l'operazione");
            throw EAbort("");
        }
        if (context.Sleep)
            context.Sleep(1000);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ++waits;
        reply = "load";
    }
    // A reply that vanished holds no address.
    const TServiceReply parsed = fs::exists(replyFile, ec) ? ParseServiceReply(reply) : TServiceReply {};
    if (parsed.Error) {
        SetLastCheckText(parsed.Message);
        message(ReplaceAll(parsed.Message, "<br>", "\r"));
        return false;
    }
    if (parsed.Address.empty()) {
        SetLastCheckText("");
        message("Impossibile collegarsi al server per scaricare le revisioni");
        return false;
    }
    SetLastCheckText(parsed.Address);
    const std::string control = fs::path(controlFileName).is_absolute() ? controlFileName : folder + controlFileName;
    const bool result = DownloadUpdateFile(settings.Metodo, parsed.Address, control, settings, context.Download);
    if (!context.NewsAddress.empty())
        DownloadUpdateFile(settings.Metodo, context.NewsAddress,
                           (fs::path(control).parent_path() / "newsbrevanto.xml").string(), settings, context.Download);
    return result;
}

std::string LastCheckText()
{
    std::lock_guard lock(g_lastMutex);
    return g_lastText;
}

} // namespace kelvo::upgrade

/*
 * Answers the installer's questions about the PDF printer and the dictionary, and creates the
 * printer queue when it is absent. File checks look in folders that the environment can replace;
 * queue checks ask the CUPS server over a connection that the caller opens with Connect and must
 * close itself. InstallPrinter goes on only when the driver check succeeds. Exceptions stop at the
 * exported functions, which turn them into a zero answer.
 */
#include "TessarilSetup.h"

#include <cups/cups.h>
#include <cups/ppd.h>
#include <dlfcn.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char *kQueue = "Tessaril_Printer";
constexpr const char *kDescription = "Tessaril Printer";
constexpr const char *kPpdFile = "CUPS-PDF_opt.ppd";
// The set-up gives up on a server that does not answer.
constexpr int kTimeoutMs = 60000;

// A variable set to an empty text counts as unset and gives the fallback.
std::string Env(const char *name, const char *fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? v : fallback;
}

bool IsFolder(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string &path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string PpdFolder() { return Env("TESSARIL_CUPS_PPD_DIR", "/usr/share/ppd/cups-pdf"); }
std::string BackendFile() { return Env("TESSARIL_CUPS_BACKEND_DIR", "/usr/lib/cups/backend") + "/cups-pdf"; }

// <prefix>/share/tessaril, the prefix from this library's own place (<prefix>/lib/...).
std::string CommonFilesFolder()
{
    if (const char *v = std::getenv("KELVO_COMMON_FILES_DIR"); v && *v)
        return v;
    Dl_info info {};
    std::string path;
    // dladdr names the file that holds CheckDictionary, which is this library. The last "/lib/"
    // ends the prefix: /opt/t/lib/x/y.so gives /opt/t, so the folder is /opt/t/share/tessaril. A
    // path without "/lib/" falls back to /usr/local.
    if (::dladdr(reinterpret_cast<void *>(&CheckDictionary), &info) && info.dli_fname)
        path = info.dli_fname;
    const size_t lib = path.rfind("/lib/");
    const std::string prefix = lib == std::string::npos ? std::string("/usr/local") : path.substr(0, lib);
    return prefix + "/share/tessaril";
}

// Returning 0 tells CUPS to drop the request when the time is up; another value would make it go
// on waiting.
int GiveUp(http_t *, void *) { return 0; }

http_t *Connect()
{
    // The connect limit is in milliseconds, the limit for later replies in seconds: 60000 / 1000.0
    // = 60.
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs, nullptr);
    if (http)
        httpSetTimeout(http, kTimeoutMs / 1000.0, GiveUp, nullptr);
    return http;
}

bool PrinterExists(http_t *http)
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(http, &dests);
    bool found = false;
    // An entry with an instance is a saved set of options for a queue, not the queue itself. CUPS
    // queue names ignore case, hence strcasecmp.
    for (int i = 0; i < count && !found; ++i)
        found = dests[i].instance == nullptr && strcasecmp(dests[i].name, kQueue) == 0;
    cupsFreeDests(count, dests);
    return found;
}

} // namespace

extern "C" {

void PathPrinterDriver(char *buffer, uint32_t *size)
{
    try {
        if (!size)
            return;
        // Must precede the use of *size - 1: with 0 the unsigned subtraction would wrap round to a
        // huge length.
        if (!buffer || *size == 0) {
            *size = 0;
            return;
        }
        const std::string folder = PpdFolder();
        // With *size 10 and the default folder of 23 characters, n is 9: "/usr/shar" is copied,
        // the NUL goes to index 9 and *size becomes 9.
        const size_t n = std::min<size_t>(folder.size(), *size - 1);
        std::memcpy(buffer, folder.data(), n);
        buffer[n] = '\0';
        *size = static_cast<uint32_t>(n);
    } catch (...) {
        if (size)
            *size = 0;
    }
}

int InstallPrinterDriver()
{
    try {
        return IsFile(PpdFolder() + "/" + kPpdFile) && IsFile(BackendFile()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int InstallPrinter()
{
    try {
        if (!InstallPrinterDriver())
            return 0;
        http_t *http = Connect();
        if (!http)
            return 0;
        int result = 0;
        if (PrinterExists(http)) {
            result = 1;
        } else {
            char uri[HTTP_MAX_URI];
            httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s", kQueue);
            ipp_t *request = ippNewRequest(IPP_OP_CUPS_ADD_MODIFY_PRINTER);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
            ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_URI, "device-uri", nullptr, "cups-pdf:/");
            ippAddString(request, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-info", nullptr, kDescription);
            // CUPS creates a queue stopped and rejecting jobs; these two attributes open it for
            // printing.
            ippAddBoolean(request, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
            ippAddInteger(request, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
            const std::string ppd = PpdFolder() + "/" + kPpdFile;
            // The call sends the PPD along and frees the request itself, so only the response is
            // deleted here.
            ipp_t *response = cupsDoFileRequest(http, request, "/admin/", ppd.c_str());
            const bool ok = response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING;
            ippDelete(response);
            // The server is asked again, so 1 means that the queue is really listed and not just
            // that the request was accepted.
            result = ok && PrinterExists(http) ? 1 : 0;
        }
        httpClose(http);
        return result;
    } catch (...) {
        return 0;
    }
}

int CheckPostscript()
{
    try {
        http_t *http = Connect();
        if (!http)
            return 0;
        const bool exists = PrinterExists(http);
        httpClose(http);
        // The converter folder is not looked at without the queue.
        return exists && IsFile(BackendFile()) && IsFolder(CommonFilesFolder() + "/PDFConverter") ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int CheckDictionary()
{
    try {
        // Both files must lie in the same folder; a .dic in one and an .aff in the other do not
        // count.
        for (const std::string &folder :
             {CommonFilesFolder() + "/Dictionary", Env("TESSARIL_HUNSPELL_DIR", "/usr/share/hunspell")})
            if (IsFile(folder + "/it_IT.dic") && IsFile(folder + "/it_IT.aff"))
                return 1;
        return 0;
    } catch (...) {
        return 0;
    }
}

} // extern "C"

#include "HttpClient.h"

#include "FrameworkLocali.h"

#include "lib/util/Exceptions.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>

namespace kelvo::framework {

namespace {

bool HasScheme(const std::string &address, const char *scheme)
{
    const std::string prefix = std::string(scheme) + "://";
    if (address.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i])
            return false;
    return true;
}

struct TTransfer {
    const std::function<void(const char *, size_t)> *Sink = nullptr;
    THttpClient *Client = nullptr;
    const std::function<void(int64_t)> *OnStart = nullptr;
    const std::function<void(int64_t)> *OnProgress = nullptr;
    CURL *Handle = nullptr;
    bool Started = false;
    int64_t Received = 0;
    std::exception_ptr Error;
    const std::function<bool()> *OnCheckStop = nullptr;
    const std::function<void(int64_t, int64_t)> *OnUploadProgress = nullptr;
    bool Stopped = false;
};

int TransferInfo(void *user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto &transfer = *static_cast<TTransfer *>(user);
    try {
        if (*transfer.OnUploadProgress && ultotal > 0)
            (*transfer.OnUploadProgress)(static_cast<int64_t>(ulnow), static_cast<int64_t>(ultotal));
        return *transfer.OnCheckStop && (*transfer.OnCheckStop)() ? 1 : 0;
    } catch (...) {
        transfer.Error = std::current_exception();
        return 1;
    }
}

size_t WriteBody(char *data, size_t size, size_t count, void *user)
{
    auto &transfer = *static_cast<TTransfer *>(user);
    const size_t bytes = size * count;
    try {
        long status = 0;
        curl_easy_getinfo(transfer.Handle, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 400)
            return bytes;  // an error page: not written, the status is raised after
        if (!transfer.Started) {
            transfer.Started = true;
            curl_off_t length = -1;
            curl_easy_getinfo(transfer.Handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (*transfer.OnStart)
                (*transfer.OnStart)(length > 0 ? static_cast<int64_t>(length) : 0);
        }
        (*transfer.Sink)(data, bytes);
        transfer.Received += static_cast<int64_t>(bytes);
        if (*transfer.OnProgress)
            (*transfer.OnProgress)(transfer.Received);
        if (*transfer.OnCheckStop && (*transfer.OnCheckStop)()) {
            transfer.Stopped = true;
            return 0;  // stopped: what arrived so far stays written
        }
    } catch (...) {
        transfer.Error = std::current_exception();
        return 0;  // stops the transfer
    }
    return bytes;
}

} // namespace

std::string NetworkFailureText(int curlCode)
{
    switch (CURLcode(curlCode)) {
    case CURLE_COULDNT_RESOLVE_HOST: return "Il nome del server non è stato trovato.";
    case CURLE_COULDNT_RESOLVE_PROXY: return "Il nome del server proxy non è stato trovato.";
    case CURLE_COULDNT_CONNECT: return "Il server non risponde.";
    case CURLE_OPERATION_TIMEDOUT: return "Il server non ha risposto in tempo.";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED: return "Non è stato possibile stabilire una connessione protetta con il server.";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE: return "Il certificato del server non è attendibile.";
    case CURLE_LOGIN_DENIED: return "Il server ha rifiutato il nome utente o la password.";
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL: return "L'indirizzo non è valido.";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING: return "Il server ha dato una risposta non valida.";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return "La connessione con il server si è interrotta.";
    case CURLE_TOO_MANY_REDIRECTS: return "Il server ha rimandato ad altri indirizzi troppe volte.";
    case CURLE_WRITE_ERROR: return "Non è stato possibile scrivere i dati ricevuti.";
    case CURLE_READ_ERROR: return "Non è stato possibile leggere i dati da inviare.";
    case CURLE_ABORTED_BY_CALLBACK: return "L'operazione è stata interrotta.";
    default: return "Si è verificato un errore di comunicazione con il server.";
    }
}

bool IsHttpAddress(const std::string &address) { return HasScheme(address, "http") || HasScheme(address, "https"); }
bool IsHttpsAddress(const std::string &address) { return HasScheme(address, "https"); }

void THttpClient::Perform(const std::string &address, const std::function<void(const char *, size_t)> &sink,
                          const std::function<void(void *)> &prepare)
{
    if (options_.HttpsOnly ? !IsHttpsAddress(address) : !IsHttpAddress(address))
        throw Exception((prepare ? "Indirizzo non valido per l'invio: \"" : "Indirizzo non valido per lo scaricamento: \"") +
                        address + "\".");
    CurlGlobalInit();
    std::unique_ptr<CURL, void (*)(CURL *)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle)
        throw Exception("Impossibile avviare la connessione.");
    CURL *curl = handle.get();
    char errorText[CURL_ERROR_SIZE] = {0};
    TTransfer transfer;
    transfer.Sink = &sink;
    transfer.Client = this;
    transfer.OnStart = &OnStart;
    transfer.OnProgress = &OnProgress;
    transfer.Handle = curl;
    transfer.OnCheckStop = &OnCheckStop;
    transfer.OnUploadProgress = &OnUploadProgress;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    const char *protocols = options_.HttpsOnly ? "https" : "http,https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options_.CABundle.empty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, options_.CABundle.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options_.ConnectTimeoutSeconds);
    if (options_.TimeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, options_.TimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kelvo");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    std::unique_ptr<curl_slist, void (*)(curl_slist *)> headers(nullptr, curl_slist_free_all);
    if (options_.NoCache) {
        headers.reset(curl_slist_append(headers.release(), "Cache-Control: no-cache"));
        headers.reset(curl_slist_append(headers.release(), "Pragma: no-cache"));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    }
    switch (options_.Proxy) {
    case THttpOptions::TProxy::System: break;  // libcurl reads the environment's proxies
    case THttpOptions::TProxy::None: curl_easy_setopt(curl, CURLOPT_PROXY, ""); break;
    case THttpOptions::TProxy::Given:
        curl_easy_setopt(curl, CURLOPT_PROXY, options_.ProxyServer.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, options_.ProxyPort);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
        if (options_.ProxyAuthentication) {
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, CURLAUTH_BASIC);
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, options_.ProxyUser.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, options_.ProxyPassword.c_str());
        }
        break;
    }
    if (prepare)
        prepare(curl);
    CURLcode code = curl_easy_perform(curl);
    if (transfer.Stopped && code == CURLE_WRITE_ERROR)
        code = CURLE_ABORTED_BY_CALLBACK;
    if (transfer.Error)
        std::rethrow_exception(transfer.Error);
    if (code != CURLE_OK) {
        std::string text = errorText[0] ? errorText : curl_easy_strerror(code);
        throw ENetworkError("Impossibile collegarsi a \"" + address + "\". " + NetworkFailureText(code), text);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 400)
        throw Exception("Il server ha risposto con l'errore " + std::to_string(status) + " per \"" + address + "\".");
    // A body of no bytes still starts (and ends) the transfer.
    if (!transfer.Started && OnStart)
        OnStart(0);
}

std::string THttpClient::Get(const std::string &address)
{
    std::string body;
    Perform(address, [&](const char *data, size_t size) { body.append(data, size); });
    return body;
}

std::string THttpClient::PostFile(const std::string &address, const std::string &fieldName,
                                  const std::string &fileName, const std::string &partFileName,
                                  const std::string &contentType)
{
    std::string body;
    std::unique_ptr<curl_mime, void (*)(curl_mime *)> mime(nullptr, curl_mime_free);
    Perform(
        address, [&](const char *data, size_t size) { body.append(data, size); },
        [&](void *handle) {
            CURL *curl = static_cast<CURL *>(handle);
            mime.reset(curl_mime_init(curl));
            if (!mime)
                throw Exception("Impossibile preparare i dati da inviare.");
            curl_mimepart *part = curl_mime_addpart(mime.get());
            if (!part || curl_mime_name(part, fieldName.c_str()) != CURLE_OK ||
                curl_mime_filedata(part, fileName.c_str()) != CURLE_OK ||
                curl_mime_filename(part, partFileName.c_str()) != CURLE_OK ||
                curl_mime_type(part, contentType.c_str()) != CURLE_OK)
                throw EInOutError("Impossibile leggere il file \"" + fileName + "\".");
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime.get());
            // A redirect of the post keeps it a post.
            curl_easy_setopt(curl, CURLOPT_POSTREDIR, long(CURL_REDIR_POST_ALL));
        });
    return body;
}

void THttpClient::GetToFile(const std::string &address, const std::string &fileName)
{
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EInOutError("Impossibile creare il file \"" + fileName + "\".");
    Perform(address, [&](const char *data, size_t size) {
        out.write(data, static_cast<std::streamsize>(size));
        if (!out)
            throw EInOutError("Impossibile scrivere il file \"" + fileName + "\".");
    });
    out.close();
    if (!out)
        throw EInOutError("Impossibile scrivere il file \"" + fileName + "\".");
}

} // namespace kelvo::framework

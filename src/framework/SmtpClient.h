#pragma once
// SMTP over libcurl: one message with one attachment. STARTTLS is used when
// the server offers it, SMTPS on port 465; a login is only ever sent over an
// encrypted connection. Certificates are always verified.

#include <functional>
#include <string>

namespace kelvo::framework {

struct TMailMessage {
    std::string FromName, FromAddress;
    std::string To;
    std::string Subject;
    std::string Body;            // UTF-8 text
    std::string AttachmentPath;  // empty: none
};

struct TSmtpOptions {
    std::string CABundle;  // PEM file; empty: the system's authorities
    long ConnectTimeoutSeconds = 30;
    long TimeoutSeconds = 300;
};

struct TSmtpAccount {
    std::string Host;
    int Port = 25;
    std::string UserName;  // empty: no login
    std::string Password;
};

// Where the sending broke.
enum class TSmtpStage { Connect, Send };
enum class TSmtpFailure { HostNotFound, NoData, NotConnected, Other };
struct TSmtpError {
    TSmtpStage Stage = TSmtpStage::Send;
    TSmtpFailure Failure = TSmtpFailure::Other;
    std::string Message;  // the library's text, with the server's answer when there is one
    std::string Reason;   // what failed, in Italian; empty when Message is the program's own text
};

class TSmtpException : public std::exception {
public:
    explicit TSmtpException(TSmtpError error) : error_(std::move(error)) {}
    const TSmtpError &Error() const { return error_; }
    const char *what() const noexcept override { return error_.Message.c_str(); }

private:
    TSmtpError error_;
};

// Sends the message; raises TSmtpException. Header texts lose their line
// breaks; an address holding blanks, angle brackets or control characters is
// refused before anything is sent.
void SendMail(const TSmtpAccount &account, const TMailMessage &message, const TSmtpOptions &options = {});

// How the server's name becomes an address: the system's resolver, unless a
// test installs its own (nullptr restores the system's; answers the previous
// one). Answers 0 and the numeric address, or the getaddrinfo error
// (EAI_NONAME, EAI_NODATA, ...).
using TSmtpResolver = std::function<int(const std::string &host, std::string &address)>;
TSmtpResolver SetSmtpResolver(TSmtpResolver resolver);

// An address that can go into the SMTP envelope as it is.
bool IsPlainMailAddress(const std::string &address);

} // namespace kelvo::framework

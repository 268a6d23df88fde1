#include "SendDocumentoRules.h"

#include "lib/util/Exceptions.h"

#include <filesystem>

namespace kelvo::framework {

namespace {

std::string Blankless(const std::string &text)
{
    const char *blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::string Fill(const std::string &pattern, const std::string &value)
{
    std::string result = pattern;
    const size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, value);
    return result;
}

std::string NameWithoutExtension(const std::string &fileName)
{
    return std::filesystem::path(fileName).stem().string();
}

} // namespace

std::string SendRecipient(const TSendChoice &choice)
{
    return choice.ToSupport ? std::string(kSupportMailAddress) : Blankless(choice.TypedAddress);
}

std::string SendSubject(const std::string &fileName, bool toSupport, const std::string &programName)
{
    const std::string name = NameWithoutExtension(fileName);
    if (toSupport)
        return "Invio documento " + name + " al supporto " + kSupportBrand + " [" + programName + "]";
    return "Invio documento " + name;
}

TSendCheck CheckSend(const TSendChoice &choice)
{
    const std::string recipient = SendRecipient(choice);
    if (recipient.empty())
        return TSendCheck::NoRecipient;
    // The address goes into the SMTP envelope: nothing that could end it.
    if (!IsPlainMailAddress(recipient))
        return TSendCheck::BadRecipient;
    if (Blankless(choice.Description).empty())
        return choice.ToSupport ? TSendCheck::NoDescriptionSupport : TSendCheck::NoDescriptionAskOther;
    return TSendCheck::Ok;
}

TMailMessage ComposeDocumentMail(const TUserMailInfo &account, const TSendChoice &choice, const std::string &fileName,
                                 const std::string &programName)
{
    TMailMessage message;
    message.FromName = account.DisplayName;
    message.FromAddress = account.EmailAddress;
    message.To = SendRecipient(choice);
    message.Subject = SendSubject(fileName, choice.ToSupport, programName);
    message.Body = choice.Description;
    message.AttachmentPath = fileName;
    return message;
}

std::string SocketErrorText(const TSmtpError &error, const std::string &host)
{
    if (error.Failure == TSmtpFailure::HostNotFound)
        return Fill(SendDocumentoTexts::InvalidHost, host);
    if (error.Failure == TSmtpFailure::NoData)
        return SendDocumentoTexts::NoData;
    return error.Reason.empty() ? error.Message : error.Reason;
}

TSendResult SendDocumentMail(const TUserMailInfo &account, const std::string &password, const TMailMessage &message,
                             const TSmtpOptions &options)
{
    if (Blankless(account.SmtpServer).empty())
        throw EWarning(SendDocumentoTexts::NoServer);
    TSmtpAccount smtp;
    smtp.Host = Blankless(account.SmtpServer);
    smtp.Port = account.SmtpPort;
    smtp.UserName = account.UserName;
    smtp.Password = password;
    TSendResult result;
    try {
        SendMail(smtp, message, options);
    } catch (const TSmtpException &e) {
        const TSmtpError &error = e.Error();
        if (error.Stage == TSmtpStage::Connect && error.Failure == TSmtpFailure::NotConnected)
            throw EWarning(SendDocumentoTexts::NotConnected);
        const std::string text = SocketErrorText(error, smtp.Host);
        if (text == error.Reason)
            result.Details = error.Message;
        if (error.Stage == TSmtpStage::Connect) {
            result.Outcome = TSendOutcome::ConnectFailed;
            result.Message = Fill(SendDocumentoTexts::ConnectFailed, text);
        } else {
            result.Outcome = TSendOutcome::SendFailed;
            result.Message = Fill(SendDocumentoTexts::SendFailed, text);
        }
    }
    return result;
}

} // namespace kelvo::framework

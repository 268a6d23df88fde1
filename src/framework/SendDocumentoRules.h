#pragma once
// What the e-mail of a document holds and how its sending fails, without a
// window: recipient and subject, the checks before sending, the message and
// the texts of the failures.

#include "framework/MailAccount.h"
#include "framework/SmtpClient.h"

#include <string>

namespace kelvo::framework {

// The maker's brand word and support address.
inline constexpr const char *kSupportBrand = "Tessaril";
inline constexpr const char *kSupportMailAddress = "assistenza@tessaril.it";

struct TSendChoice {
    bool ToSupport = true;
    std::string TypedAddress;  // as typed
    std::string Description;
};

// The support address, or the typed one without surrounding blanks.
std::string SendRecipient(const TSendChoice &choice);
// "Invio documento %s al supporto %s [%s]" or "Invio documento %s", with the
// file name without extension.
std::string SendSubject(const std::string &fileName, bool toSupport, const std::string &programName);

// The check before sending.
enum class TSendCheck {
    Ok,
    NoRecipient,             // warning; stays open
    BadRecipient,            // warning; stays open
    NoDescriptionSupport,    // warning; stays open, nothing sent
    NoDescriptionAskOther,   // question Sì/No
};
TSendCheck CheckSend(const TSendChoice &choice);

// The message of the document.
TMailMessage ComposeDocumentMail(const TUserMailInfo &account, const TSendChoice &choice, const std::string &fileName,
                                 const std::string &programName);

// How a sending step ended, for the main thread to tell.
enum class TSendOutcome { Sent, ConnectFailed, SendFailed };
struct TSendResult {
    TSendOutcome Outcome = TSendOutcome::Sent;
    std::string Message;  // the whole text to show
    std::string Details;  // the network library's own text, for the details; may be empty
};
// Connects, sends and disconnects; a connection failure and a sending failure
// answer the texts to show; "Server di posta non connesso" and a server not
// set raise EWarning.
TSendResult SendDocumentMail(const TUserMailInfo &account, const std::string &password, const TMailMessage &message,
                             const TSmtpOptions &options = {});

// "Il server \"%s\" risulta non valido.", "Host o Destinatario non validi."
// or what failed, in Italian.
std::string SocketErrorText(const TSmtpError &error, const std::string &host);

namespace SendDocumentoTexts {
inline constexpr const char *Caption = "Invio documento per e-mail";
inline constexpr const char *NoRecipient = "Attenzione !!!\r\nNon è stato specificato l'indirizzo e-mail del destinatario.";
inline constexpr const char *BadRecipient = "Attenzione !!!\r\nL'indirizzo e-mail del destinatario non è valido.";
inline constexpr const char *NoDescriptionSupport =
    "Attenzione !!!\r\n\r\nInvio e-mail non effettuabile, in quanto non è stata fornita alcuna descrizione.\r\n\r\n"
    "Per una migliore qualità del servizio di supporto si richiede di specificare in modo preciso il tipo di "
    "assistenza richiesta e/o eventuali problemi riscontrati.";
inline constexpr const char *NoDescriptionOther =
    "Attenzione !!!\r\n\r\nNon è stata fornita alcuna descrizione alla e-mail.\r\n\r\nSi desidera inviare ugualmente la "
    "e-mail ?";
inline constexpr const char *SaveQuestion = "Il documento è stato modificato. Si vuole effettuare il salvataggio?";
inline constexpr const char *Done = "Operazione di invio documento completata.";
inline constexpr const char *ConnectFailed =
    "Errore nel tentativo di connessione al server di posta.\r\n%s\r\n\r\nAssicurarsi che la connessione ad internet "
    "sia attiva.\r\n\r\nNel caso il problema persista, malgrado la connessione sia attiva, verificare le impostazioni "
    "per l'invio della posta nei parametri del programma.";
inline constexpr const char *SendFailed =
    "Invio e-mail fallito.\r\n%s\r\n\r\nVerificare che l'indirizzo del destinatario sia specificato correttamente.";
inline constexpr const char *NotConnected = "Server di posta non connesso";
inline constexpr const char *InvalidHost = "Il server \"%s\" risulta non valido.";
inline constexpr const char *NoData = "Host o Destinatario non validi.";
inline constexpr const char *NoServer =
    "Non è stato specificato il server di posta in uscita: impostarlo nei parametri del programma.";
inline constexpr const char *WaitCaption = "Attendere...";
inline constexpr const char *WaitStep = "Invio documento...";
inline constexpr const char *PasswordCaption = "Password del server di posta";
inline constexpr const char *PasswordPrompt = "Password di %s sul server %s:";
} // namespace SendDocumentoTexts

} // namespace kelvo::framework

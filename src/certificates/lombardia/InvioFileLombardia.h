#pragma once
// Sending a document to the maker's technical support for import into the
// Lombardy certification service: a zip with the document and "info.xml"
// (customer, program version, sender, description), posted as a multipart
// form. Only HTTPS with a verified certificate is spoken; the endpoint, the
// support mailbox, the customer code and the proxy are program settings.

#include "framework/HttpClient.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kelvo::framework {
class TIniFile;
}

namespace kelvo::certificates::lombardia {

// The path of the endpoint on the support's server.
inline constexpr const char *kPercorsoInvioCened = "/uploads/cened/default.asp";

// Section "CENED" of the program settings: "UploadAddress" (the endpoint,
// empty: sending refused), "SupportMail", "CustomerCode" (-1: none), "Proxy"
// (the "name=value;..." text, or one server; empty: the environment's
// https_proxy); the authorities are the web settings' "CABundle".
struct TImpostazioniInvio {
    std::string Indirizzo;
    std::string MailSupporto;
    int32_t CodiceCliente = -1;
    std::string Proxy;
    std::string CABundle;
};
TImpostazioniInvio LeggiImpostazioniInvio(const framework::TIniFile &Ini);
void ScriviImpostazioniInvio(framework::TIniFile &Ini, const TImpostazioniInvio &Impostazioni);
// The settings of the registered program settings.
TImpostazioniInvio ImpostazioniInvioCorrenti();

// "------" for a negative code, else its digits left-padded with "0" to six.
std::string FormatCodiceCliente(int32_t Codice);

// EWarning "Formato e-mail non valido" for a malformed address, and
// "Indirizzo e-mail non valido. Inserire il proprio indirizzo e-mail" for
// the support's own (in any case).
void ValidateSenderMail(const std::string &Indirizzo, const std::string &MailSupporto);

// The proxy of a "name=value;..." text: one entry gives its "http" value,
// or the whole entry when it has no "="; several give the "http" value;
// "server:port" (port 80 when none or not a number).
struct TProxyInvio {
    std::string Server;
    long Porta = 80;
};
std::optional<TProxyInvio> ParseProxyServer(const std::string &Testo);

// The text of "info.xml".
std::string BuildInfoXml(const std::string &CodiceCliente, const std::string &Versione, const std::string &Mail,
                         const std::string &Descrizione);

// The zip to send: the file under the document's name (without folder),
// then "info.xml". A failure removes the partial zip.
void CreaArchivioInvio(const std::string &Zip, const std::string &File, const std::string &NomeDocumento,
                       const std::string &InfoXml);

// The name of a new zip in the temporary folder: a GUID with braces.
std::string NomeArchivioTemporaneo();

// The HTTP options of the sending: https only, the authorities, the proxy.
framework::THttpOptions OpzioniInvio(const TImpostazioniInvio &Impostazioni);

// One send, without windows: validation, zip, post, removal of the zip.
struct TRichiestaInvio {
    std::string File;           // the bytes to send
    std::string NomeDocumento;  // the document's file name
    std::string Mail;           // the sender
    std::string Descrizione;
    std::string Versione;       // the program's file version
};
struct TEventiInvio {
    // Bytes sent and the total; true from OnAnnulla stops the transfer.
    std::function<void(int64_t, int64_t)> OnProgresso;
    std::function<bool()> OnAnnulla;
};
// The address check raises EWarning before anything is made; an endpoint
// not set, not https, a network or HTTP failure or a stop raise EWarning
// "Errore durante il trasferimento: " with the cause. The zip never stays.
void InviaFile(const TImpostazioniInvio &Impostazioni, const TRichiestaInvio &Richiesta,
               const TEventiInvio &Eventi = {});

} // namespace kelvo::certificates::lombardia

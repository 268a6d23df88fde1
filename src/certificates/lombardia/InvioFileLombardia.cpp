#include "InvioFileLombardia.h"

#include "framework/AppConf.h"
#include "framework/ByteStreams.h"
#include "framework/IniFile.h"
#include "framework/WebUtils.h"
#include "framework/ZipFile.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <QUuid>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>

namespace kelvo::certificates::lombardia {

namespace {

constexpr const char *kSezioneInvio = "CENED";

// Removes the file when the scope ends, whatever happened.
struct TFileTemporaneoInvio {
    std::string Nome;
    ~TFileTemporaneoInvio()
    {
        std::error_code ec;
        if (!Nome.empty()) std::filesystem::remove(Nome, ec);
    }
};

std::string InvioNomeSenzaCartella(const std::string &Nome)
{
    const size_t p = Nome.find_last_of("/\\");
    return p == std::string::npos ? Nome : Nome.substr(p + 1);
}

} // namespace

TImpostazioniInvio LeggiImpostazioniInvio(const framework::TIniFile &Ini)
{
    TImpostazioniInvio r;
    r.Indirizzo = Ini.ReadString(kSezioneInvio, "UploadAddress", "");
    r.MailSupporto = Ini.ReadString(kSezioneInvio, "SupportMail", "");
    r.CodiceCliente = Ini.ReadInteger(kSezioneInvio, "CustomerCode", -1);
    r.Proxy = Ini.ReadString(kSezioneInvio, "Proxy", "");
    r.CABundle = framework::ReadWebSettings(Ini).CABundle;
    return r;
}

void ScriviImpostazioniInvio(framework::TIniFile &Ini, const TImpostazioniInvio &Impostazioni)
{
    Ini.WriteString(kSezioneInvio, "UploadAddress", Impostazioni.Indirizzo);
    Ini.WriteString(kSezioneInvio, "SupportMail", Impostazioni.MailSupporto);
    Ini.WriteInteger(kSezioneInvio, "CustomerCode", Impostazioni.CodiceCliente);
    Ini.WriteString(kSezioneInvio, "Proxy", Impostazioni.Proxy);
}

TImpostazioniInvio ImpostazioniInvioCorrenti() { return LeggiImpostazioniInvio(framework::GetAppConf().GetIniFile()); }

std::string FormatCodiceCliente(int32_t Codice)
{
    if (Codice < 0) return "------";
    std::string s = std::to_string(Codice);
    if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
    return s;
}

void ValidateSenderMail(const std::string &Indirizzo, const std::string &MailSupporto)
{
    // Positions count characters from 1, as the message's rule says.
    const std::u32string a = Utf8ToU32(Indirizzo);
    const size_t at = a.find(U'@');
    const size_t p = at == std::u32string::npos ? 0 : at + 1;
    const std::u32string resto = p ? a.substr(p) : std::u32string();
    const size_t dot = resto.find(U'.');
    const size_t q = dot == std::u32string::npos ? 0 : dot + 1;
    if (p < 2 || q < 2 || q + 2 > resto.size()) throw EWarning("Formato e-mail non valido");
    if (SameText(Indirizzo, MailSupporto))
        throw EWarning("Indirizzo e-mail non valido. Inserire il proprio indirizzo e-mail");
}

std::optional<TProxyInvio> ParseProxyServer(const std::string &Testo)
{
    std::vector<std::string> righe;
    for (const std::string &r : SplitString(Testo, ';'))
        if (!Trim(r).empty()) righe.push_back(Trim(r));
    auto valoreHttp = [&]() -> std::optional<std::string> {
        for (const std::string &r : righe) {
            const size_t eq = r.find('=');
            if (eq != std::string::npos && SameText(Trim(r.substr(0, eq)), "http")) return Trim(r.substr(eq + 1));
        }
        return std::nullopt;
    };
    std::optional<std::string> valore;
    if (righe.size() == 1 && righe[0].find('=') == std::string::npos)
        valore = righe[0];
    else if (!righe.empty())
        valore = valoreHttp();
    if (!valore || valore->empty()) return std::nullopt;
    TProxyInvio r;
    const size_t colon = valore->find(':');
    if (colon == std::string::npos) {
        r.Server = *valore;
        return r;
    }
    r.Server = valore->substr(0, colon);
    const std::string porta = valore->substr(colon + 1);
    char *end = nullptr;
    const long n = std::strtol(porta.c_str(), &end, 10);
    r.Porta = !porta.empty() && end && *end == '\0' && n > 0 && n < 65536 ? n : 80;
    return r;
}

std::string BuildInfoXml(const std::string &CodiceCliente, const std::string &Versione, const std::string &Mail,
                         const std::string &Descrizione)
{
    TXMLDocument xml;
    xml.RootName = "info";
    IXMLNodePtr root = xml.EnsureRoot();
    root->AddChild("codiceCliente")->SetText(CodiceCliente);
    root->AddChild("versione")->SetText(Versione);
    root->AddChild("eMail")->SetText(Mail);
    // Lines separated by CR LF, as the support's importer reads them.
    std::string testo;
    for (size_t i = 0; i < Descrizione.size(); ++i) {
        const char c = Descrizione[i];
        if (c == '\r') {
            testo += "\r\n";
            if (i + 1 < Descrizione.size() && Descrizione[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            testo += "\r\n";
        } else {
            testo += c;
        }
    }
    root->AddChild("descrizione")->SetText(testo);
    std::ostringstream out;
    xml.SaveToStream(out);
    return out.str();
}

void CreaArchivioInvio(const std::string &Zip, const std::string &File, const std::string &NomeDocumento,
                       const std::string &InfoXml)
{
    TFileTemporaneoInvio parziale {Zip};
    {
        framework::TZipCompressor zip(Zip);
        zip.AddFile(File, InvioNomeSenzaCartella(NomeDocumento));
        framework::TByteMemoryStream info(InfoXml);
        zip.AddStream(info, "info.xml", Now());
        zip.Close();
    }
    parziale.Nome.clear();
}

std::string NomeArchivioTemporaneo()
{
    std::string cartella = GetTempDirectory();
    if (!cartella.empty() && cartella.back() != '/') cartella += '/';
    return cartella + QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString() + ".zip";
}

framework::THttpOptions OpzioniInvio(const TImpostazioniInvio &Impostazioni)
{
    framework::THttpOptions o;
    o.HttpsOnly = true;
    o.CABundle = Impostazioni.CABundle;
    if (auto proxy = ParseProxyServer(Impostazioni.Proxy)) {
        o.Proxy = framework::THttpOptions::TProxy::Given;
        o.ProxyServer = proxy->Server;
        o.ProxyPort = proxy->Porta;
    } else {
        // The environment's https_proxy, when there is one.
        o.Proxy = framework::THttpOptions::TProxy::System;
    }
    return o;
}

void InviaFile(const TImpostazioniInvio &Impostazioni, const TRichiestaInvio &Richiesta, const TEventiInvio &Eventi)
{
    ValidateSenderMail(Richiesta.Mail, Impostazioni.MailSupporto);
    const std::string errore = "Errore durante il trasferimento: ";
    if (Trim(Impostazioni.Indirizzo).empty())
        throw EWarning(errore + "l'indirizzo del servizio di invio non \u00e8 impostato.");
    if (!framework::IsHttpsAddress(Impostazioni.Indirizzo))
        throw EWarning(errore + "l'indirizzo del servizio di invio non usa una connessione protetta (https).");
    TFileTemporaneoInvio zip {NomeArchivioTemporaneo()};
    {
        std::error_code ec;
        std::filesystem::remove(zip.Nome, ec);
    }
    CreaArchivioInvio(zip.Nome, Richiesta.File, Richiesta.NomeDocumento,
                      BuildInfoXml(FormatCodiceCliente(Impostazioni.CodiceCliente), Richiesta.Versione,
                                   Richiesta.Mail, Richiesta.Descrizione));
    framework::THttpClient client(OpzioniInvio(Impostazioni));
    client.OnUploadProgress = Eventi.OnProgresso;
    client.OnCheckStop = Eventi.OnAnnulla;
    try {
        client.PostFile(Impostazioni.Indirizzo, "File1", zip.Nome, InvioNomeSenzaCartella(zip.Nome),
                        "application/octet-stream");
    } catch (const EAbort &) {
        throw EWarning(errore + "trasferimento annullato.");
    } catch (const Exception &e) {
        throw EWarning(errore + e.what());
    }
}

} // namespace kelvo::certificates::lombardia

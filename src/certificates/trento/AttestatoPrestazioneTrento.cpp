#include "AttestatoPrestazioneTrento.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/CertificatesLocali.h"
#include "document/dmDocument.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/APEUtils.h"
#include "reports/ReportFormat.h"

#include <algorithm>

namespace kelvo::certificates {

namespace {

Variant CampoTrento(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

// The fuels of the user's plants serving the service, sorted, each once.
std::vector<std::string> CombustibiliOrdinati(document::TDocument &Document, const engine::IUNICertificazionePtr &R,
                                              int Servizio, double &Potenza)
{
    reports::TFuelNames lista;
    Potenza = 0;
    // The Trento dialog counts each generator's nominal power (Pnh).
    reports::CollectServiceGeneratorTotals(Document, R, Servizio, Potenza, lista, false);
    return lista.Names();
}

} // namespace

TAttestatoPrestazioneTrento::TAttestatoPrestazioneTrento(document::TDocument &Doc)
    : TAttestatoPrestazioneEnergetica(Doc, true, false)
{
}

void TAttestatoPrestazioneTrento::LoadData()
{
    Loading = true;
    const auto g = [&](const char *n) { return Text(CampoTrento(DatiGenerali, n)); };
    IndirizzoEdificio = g("Indirizzo") + ", " + g("Civico") + " " + g("CAP");
    Comune = g("Comune");
    GruppoVisibile[2] = false;
    if (Risultati) {
        for (int s = 0; s < 2; ++s) {
            double potenza = 0;
            const std::vector<std::string> nomi = CombustibiliOrdinati(Document, Risultati, s, potenza);
            std::string testo;
            for (const std::string &n : nomi)
                if (!Trimmed(n).empty()) testo += (testo.empty() ? "" : ",") + Trimmed(n);
            Combustibili[size_t(s)] = testo;
            GruppoVisibile[size_t(s)] = !nomi.empty();
            Potenze[size_t(s)] = nomi.empty() ? Variant::Null() : Variant(potenza);
        }
        StampaChiude = true;
    }
    Loading = false;
}

void TAttestatoPrestazioneTrento::SaveData()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    if (InEdit(Certificazioni)) Certificazioni.Post();
    RigheCatastali.Salva(*DatiCatastali);
    RigheProprietari.Salva(*Proprietari);
    if (ProprietarioCorrente >= RigheProprietari.Count()) ProprietarioCorrente = RigheProprietari.Count() - 1;
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    Document.Connection.SetModified(true);
}

void TAttestatoPrestazioneTrento::SetDataRilascio(const Variant &Data)
{
    const bool vuota = Data.IsNullOrEmpty() || Data.AsDateTime() == 0;
    SetCertificazione("DataRilascio", vuota ? Variant::Null() : Data);
}

void TAttestatoPrestazioneTrento::ImportSubjectIntoCertificate(const std::string &Colonna, const std::string &Cognome,
                                                               const std::string &Nome, const db::TDataSet &Soggetto)
{
    TAttestatoPrestazioneEnergetica::ImportSubjectIntoCertificate(Colonna, Cognome, Nome, Soggetto);
    if (Certificazioni.FindField("FAX" + Colonna))
        Certificazioni.FieldByName("FAX" + Colonna).SetValue(CampoTrento(Soggetto, "Fax"));
}

void TAttestatoPrestazioneTrento::ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto)
{
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    EditCertificazioni();
    if (Colonna != "CognomeSoggettoCertificatore" && Colonna != "NomeSoggettoCertificatore") {
        TAttestatoPrestazioneEnergetica::ImportSubjectFromArchive(Colonna, Soggetto);
        return;
    }
    const auto gen = [&](const std::string &c, const Variant &v) {
        if (DatiGenerali.FindField(c)) DatiGenerali.FieldByName(c).SetValue(v);
    };
    const std::pair<const char *, const char *> campi[] = {
        {"CognomeSoggettoCertificatore", "CognomeSoggetto"}, {"NomeSoggettoCertificatore", "NomeSoggetto"},
        {"IndirizzoSoggettoCertificatore", "Indirizzo"},     {"TelefonoSoggettoCertificatore", "Telefono"},
        {"FAXSoggettoCertificatore", "Fax"},                 {"EmailSoggettoCertificatore", "Mail"},
        {"TitoloSoggettoCertificatore", "Titolo"},           {"OrdineSoggettoCertificatore", "Ordine/Iscrizione"},
    };
    for (const auto &[colonna, campo] : campi) gen(colonna, CampoTrento(Soggetto, campo));
}

void TAttestatoPrestazioneTrento::ImportOwner(const db::TDataSet &Soggetto)
{
    if (!Soggetto.Active() || Soggetto.IsEmpty()) return;
    AppendOwner();
    RigheProprietari.SetValore(ProprietarioCorrente, "Nome", CampoTrento(Soggetto, "NomeSoggetto"));
    RigheProprietari.SetValore(ProprietarioCorrente, "Cognome", CampoTrento(Soggetto, "CognomeSoggetto"));
    RigheProprietari.SetValore(ProprietarioCorrente, "CodiceFiscale", CampoTrento(Soggetto, "Codice_Fiscale"));
}

TAttestatoPrestazioneEnergetica::TSoggettoEsportato
TAttestatoPrestazioneTrento::DatiEsportazione(const std::string &Colonna) const
{
    TSoggettoEsportato r = TAttestatoPrestazioneEnergetica::DatiEsportazione(Colonna);
    const bool certificatore = Colonna == "CognomeSoggettoCertificatore" || Colonna == "NomeSoggettoCertificatore";
    if (Colonna.empty())
        r.Contatti.emplace_back("Codice_Fiscale", RigheProprietari.Valore(ProprietarioCorrente, "CodiceFiscale"));
    else if (!certificatore)
        r.Contatti.emplace_back("Fax", CampoTrento(Certificazioni, "FAX" + Colonna));
    return r;
}

} // namespace kelvo::certificates

/*
 * Edits one certification through clones of the document's records: the constructor narrows the
 * certification clone to one ID and loads the cadastral and owner rows into buffers. The setters
 * change only these, and SaveData posts them, then resyncs the document's own data sets. A change
 * to any part also puts the certification clone in edit state, while setters called during
 * LoadData write nothing to it. When the document has an engine, its certificate mode goes on in
 * the constructor and off at the end of Execute, or in the destructor if Execute never ran.
 */
#include "certificates/AttestatoPrestazioneTrento.h"

#include "certificates/AttestatoPrestazioneEnergetica2015.h"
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

// A column the data set lacks reads as Null, so archives and general data with fewer columns can
// be read without a test at each call.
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

TAttestatoPrestazioneTrento::TAttestatoPrestazioneTrento(document::TDocument &Doc) : Document(Doc)
{
    if (!Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FCertificationID = Doc.Certificazioni.FieldByName("ID").AsInteger();
    if (Doc.HasEngine()) {
        Engine = Doc.GetEngine();
        // A document without engine is accepted: Risultati stays null, LoadData leaves out the
        // plant summary and CheckStampa refuses to print. An engine that does not hold this
        // certification is refused at once.
        Risultati = Engine ? Engine->GetCertificazioni()->FindByID(FCertificationID) : nullptr;
        if (!Risultati) throw EWarning("Calcolo non ancora effettuato");
        Engine->SetModoCertificazione(true);
        // Records that this object switched the mode on, so that it is switched off once, and not
        // at all for a document without engine.
        FModoCertificato = true;
    }
    db::CloneDataSet(DatiGenerali, Doc.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Doc.Certificazioni, db::ltUnspecified);
    // The setters write to the current record of the clone, so the filter and First must leave it
    // on this certification.
    Certificazioni.SetFilter("ID = " + std::to_string(FCertificationID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
    // Both queries stay open as members because the row buffers need them again: SaveData writes
    // the rows through them and CancelEdits reloads from them.
    DatiCatastali = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ?",
                                    Variant(FCertificationID));
    DatiCatastali->Open();
    RigheCatastali.Carica(*DatiCatastali);
    // The owners of this certification, the key new owners get.
    Proprietari = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Proprietari WHERE IDCertificazione = ?",
                                  Variant(FCertificationID));
    Proprietari->Open();
    RigheProprietari.Carica(*Proprietari);
    // An index into RigheProprietari, where -1 means that no owner is selected; SetProprietario
    // and EliminaProprietario then do nothing.
    ProprietarioCorrente = RigheProprietari.Count() > 0 ? 0 : -1;
}

TAttestatoPrestazioneTrento::~TAttestatoPrestazioneTrento()
{
    if (FModoCertificato && Engine) Engine->SetModoCertificazione(false);
}

bool TAttestatoPrestazioneTrento::InEdit(const db::TDataSet &D) const
{
    return D.Active() && (D.State() == db::dsEdit || D.State() == db::dsInsert);
}

// Marks the certificate as changed. A record already in edit or insert state is left alone, so a
// second change joins the pending ones.
void TAttestatoPrestazioneTrento::EditCertificazioni()
{
    if (!Loading && !InEdit(Certificazioni)) Certificazioni.Edit();
}

bool TAttestatoPrestazioneTrento::Modified() const
{
    // The clones show a change by their state, the row buffers by their own flag, so all four are
    // asked.
    return InEdit(Certificazioni) || InEdit(DatiGenerali) || RigheCatastali.Modificate() ||
           RigheProprietari.Modificate();
}

void TAttestatoPrestazioneTrento::LoadData()
{
    Loading = true;
    // "Via Roma", "12" and "38122" give "Via Roma, 12 38122".
    const auto g = [&](const char *n) { return Text(CampoTrento(DatiGenerali, n)); };
    IndirizzoEdificio = g("Indirizzo") + ", " + g("Civico") + " " + g("CAP");
    Comune = g("Comune");
    if (Risultati) {
        for (int s = 0; s < 2; ++s) {
            double potenza = 0;
            const std::vector<std::string> nomi = CombustibiliOrdinati(Document, Risultati, s, potenza);
            std::string testo;
            // Blank names are left out before the comma is placed: " ", "Gasolio", "Metano" give
            // "Gasolio,Metano".
            for (const std::string &n : nomi)
                if (!Trimmed(n).empty()) testo += (testo.empty() ? "" : ",") + Trimmed(n);
            Combustibili[size_t(s)] = testo;
            GruppoVisibile[size_t(s)] = !nomi.empty();
            // Null, not 0, tells the window that no generator fuel was found for the service.
            Potenze[size_t(s)] = nomi.empty() ? Variant::Null() : Variant(potenza);
        }
        StampaChiude = true;
    }
    Loading = false;
}

void TAttestatoPrestazioneTrento::SaveData()
{
    // The clones are posted and the rows saved before the Resync calls below, which make the
    // document's own data sets show the new values.
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    if (InEdit(Certificazioni)) Certificazioni.Post();
    RigheCatastali.Salva(*DatiCatastali);
    RigheProprietari.Salva(*Proprietari);
    // Keeps the index within the rows left after saving; with no rows it becomes -1.
    if (ProprietarioCorrente >= RigheProprietari.Count()) ProprietarioCorrente = RigheProprietari.Count() - 1;
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    Document.Connection.SetModified(true);
}

void TAttestatoPrestazioneTrento::Execute(const std::function<void()> &ShowModal)
{
    // Runs on both ways out, so the window must call SaveData before it returns: edits still
    // pending in the two clones are cancelled here. Clearing FModoCertificato keeps the destructor
    // from switching the mode off a second time.
    const auto chiudi = [this] {
        if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
        if (InEdit(Certificazioni)) Certificazioni.Cancel();
        if (FModoCertificato && Engine) Engine->SetModoCertificazione(false);
        FModoCertificato = false;
    };
    try {
        LoadData();
        if (ShowModal) ShowModal();
    } catch (...) {
        chiudi();
        throw;
    }
    chiudi();
}

void TAttestatoPrestazioneTrento::SetCertificazione(const std::string &Colonna, const Variant &Valore)
{
    if (Loading) return;
    EditCertificazioni();
    Certificazioni.FieldByName(Colonna).SetValue(Valore);
}

void TAttestatoPrestazioneTrento::SetTestoCertificazione(const std::string &Colonna, const std::string &Testo)
{
    // Tested here too, so that no text is converted while the window is being filled.
    if (Loading) return;
    SetCertificazione(Colonna, TAttestatoPrestazioneEnergetica::ValoreDaTesto(Certificazioni.FieldByName(Colonna), Testo));
}

void TAttestatoPrestazioneTrento::SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo)
{
    if (Loading) return;
    // Converted before Edit, so a conversion that throws does not leave the general data in edit
    // state.
    const Variant v = TAttestatoPrestazioneEnergetica::ValoreDaTesto(DatiGenerali.FieldByName(Colonna), Testo);
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    DatiGenerali.FieldByName(Colonna).SetValue(v);
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::SetDatiIngresso(int Valore)
{
    // Other values, such as 0 or 3, are ignored and the stored choice stays.
    if (Valore == 1 || Valore == 2) SetCertificazione("DatiIngresso", Valore);
}

void TAttestatoPrestazioneTrento::SetDataRilascio(const Variant &Data)
{
    // A date of 0 counts as no date and is stored as Null, like an empty value.
    const bool vuota = Data.IsNullOrEmpty() || Data.AsDateTime() == 0;
    SetCertificazione("DataRilascio", vuota ? Variant::Null() : Data);
}

int TAttestatoPrestazioneTrento::AggiungiDatoCatastale()
{
    // The new row carries the key the query selects by; without it the saved row would not come
    // back the next time the certification is opened.
    const int r = RigheCatastali.Aggiungi({{"ParentID", Variant(FCertificationID)}});
    EditCertificazioni();
    return r;
}

void TAttestatoPrestazioneTrento::SetDatoCatastale(int Riga, const std::string &Colonna, const std::string &Valore)
{
    if (Loading) return;
    const std::string t = Trimmed(Valore);
    // Measured after trimming, so blanks at the ends do not count, and checked before the row is
    // touched, so a refused text leaves the old value.
    if (Utf8Length(t) > 50) throw EWarning("Il dato catastale non pu\u00f2 superare i 50 caratteri.");
    RigheCatastali.SetValore(Riga, Colonna, t.empty() ? Variant::Null() : Variant(t));
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::EliminaDatoCatastale(int Riga)
{
    RigheCatastali.Elimina(Riga);
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::AppendOwner()
{
    // The new owner becomes the current one, so the SetProprietario calls that follow fill it.
    ProprietarioCorrente = RigheProprietari.Aggiungi({{"IDCertificazione", Variant(FCertificationID)}});
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::SetProprietario(const std::string &Colonna, const Variant &Valore)
{
    if (Loading || ProprietarioCorrente < 0) return;
    RigheProprietari.SetValore(ProprietarioCorrente, Colonna, Valore);
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::EliminaProprietario()
{
    if (ProprietarioCorrente < 0) return;
    RigheProprietari.Elimina(ProprietarioCorrente);
    // The owner that moves up into the freed place becomes current. Removing the last of three
    // gives min(2, 1) = 1, removing the only one gives -1.
    ProprietarioCorrente = std::min(ProprietarioCorrente, RigheProprietari.Count() - 1);
    EditCertificazioni();
}

void TAttestatoPrestazioneTrento::ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto)
{
    const std::string cognome = Text(CampoTrento(Soggetto, "CognomeSoggetto"));
    const std::string nome = Text(CampoTrento(Soggetto, "NomeSoggetto"));
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    EditCertificazioni();
    // Writes a certifier column only where the general data has it.
    const auto gen = [&](const std::string &c, const Variant &v) {
        if (DatiGenerali.FindField(c)) DatiGenerali.FieldByName(c).SetValue(v);
    };
    // Either name column brings in the whole certifier, who belongs to the general data; every
    // other column is a subject of the certification itself and is handled below.
    if (Colonna == "CognomeSoggettoCertificatore" || Colonna == "NomeSoggettoCertificatore") {
        gen("CognomeSoggettoCertificatore", cognome);
        gen("NomeSoggettoCertificatore", nome);
        const std::pair<const char *, const char *> campi[] = {
            {"IndirizzoSoggettoCertificatore", "Indirizzo"}, {"TelefonoSoggettoCertificatore", "Telefono"},
            {"FAXSoggettoCertificatore", "Fax"},             {"EmailSoggettoCertificatore", "Mail"},
            {"TitoloSoggettoCertificatore", "Titolo"},       {"OrdineSoggettoCertificatore", "Ordine/Iscrizione"},
        };
        for (const auto &[colonna, campo] : campi) gen(colonna, CampoTrento(Soggetto, campo));
        return;
    }
    // Trimming drops the joining blank when the surname or the first name is missing.
    Certificazioni.FieldByName(Colonna).SetValue(Trimmed(cognome + " " + nome));
    const std::pair<const char *, const char *> contatti[] = {
        {"Indirizzo", "Indirizzo"}, {"Telefono", "Telefono"}, {"FAX", "Fax"}, {"Email", "Mail"}};
    // The contact columns are named by a prefix before the subject's column, and subjects lacking
    // some of them simply skip those.
    for (const auto &[prefisso, campo] : contatti)
        if (Certificazioni.FindField(prefisso + Colonna))
            Certificazioni.FieldByName(prefisso + Colonna).SetValue(CampoTrento(Soggetto, campo));
}

void TAttestatoPrestazioneTrento::ImportOwner(const db::TDataSet &Soggetto)
{
    if (!Soggetto.Active() || Soggetto.IsEmpty()) return;
    // Comes after the check, so an empty archive adds no blank owner, and before the values, which
    // go to the row it makes current.
    AppendOwner();
    RigheProprietari.SetValore(ProprietarioCorrente, "Nome", CampoTrento(Soggetto, "NomeSoggetto"));
    RigheProprietari.SetValore(ProprietarioCorrente, "Cognome", CampoTrento(Soggetto, "CognomeSoggetto"));
    RigheProprietari.SetValore(ProprietarioCorrente, "CodiceFiscale", CampoTrento(Soggetto, "Codice_Fiscale"));
}

void TAttestatoPrestazioneTrento::CheckStampa() const
{
    if (!Document.HasEngine() || !Risultati) throw EWarning("Calcolo non ancora effettuato");
}

void TAttestatoPrestazioneTrento::CancelEdits()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
    // Reloading the buffers from the open queries drops unsaved rows and changes. The certificate
    // mode stays on, since the object can still be used.
    RigheCatastali.Carica(*DatiCatastali);
    RigheProprietari.Carica(*Proprietari);
    ProprietarioCorrente = RigheProprietari.Count() > 0 ? 0 : -1;
}

} // namespace kelvo::certificates

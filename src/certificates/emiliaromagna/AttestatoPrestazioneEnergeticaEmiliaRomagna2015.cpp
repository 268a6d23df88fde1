/*
 * Edits the Emilia-Romagna energy certificate of the 2015 rules on top of the national one and
 * builds its SACE register document. LoadData derives visibility flags, forced codes and envelope
 * values from the general data and the calculation; the setters then change the certification
 * buffer or a map of pending generator descriptions, and SaveData or CancelEdits settles both.
 * CheckData lists what is missing, using the same flags and code lists the window shows.
 * GetSACEDocument gathers buffer, flags, database rows and engine results into one document,
 * cached until an edit, and EsportaSACE writes it to a file. The register's archive may be absent:
 * editing still works with empty lists, while the export refuses.
 */
#include "AttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "certificates/SoggettiEsportati.h"

#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/EsportazioneSACEEmiliaRomagna2015.h"
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "certificates/SelezioneScenario.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvo::certificates::emiliaromagna {

namespace aper2015_detail {

// dsSetKey counts as being edited too, so a caller that tests this before Edit does not call Edit
// on a dataset in any of the three states.
bool BufferInModificaER2015(const db::TDataSet &d)
{
    return d.State() == db::dsEdit || d.State() == db::dsInsert || d.State() == db::dsSetKey;
}

// Null and empty both become an empty string. The text is not trimmed, so callers that test for
// blank content trim it themselves.
std::string TestoER2015(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// A stored code as a whole number; Null, an empty text or a text that is
// not a number give nothing.
bool CodiceER2015(const Variant &v, int &Codice)
{
    // Codice is written only on success. Callers that ignore the result rely on this and set their
    // variable to 0 first, so an unreadable code stays 0.
    if (v.IsNullOrEmpty()) return false;
    const std::string t = Trim(v.AsString());
    if (t.empty()) return false;
    char *fine = nullptr;
    const long n = std::strtol(t.c_str(), &fine, 10);
    // The whole trimmed text has to be digits with an optional sign: " 7 " gives 7, while "7a" and
    // "7.0" stop before the end and are refused, and "abc" fails because nothing was consumed.
    if (fine == t.c_str() || *fine != '\0') return false;
    Codice = int(n);
    return true;
}

// The lists of the buffer's lookup columns: table, key, text, filter.
struct TListaCampoER2015 {
    // Filtro is either empty or a complete WHERE clause with its leading blank, because Elenco
    // appends it straight after the bracketed table name.
    const char *Campo, *Tabella, *Chiave, *Testo, *Filtro;
};
// A filter also affects validation: IsLookupValid searches the list Elenco returns, so a stored
// permit or vertical closure whose row is no longer active is reported as missing by CheckData. A
// column absent from here and from the title columns below can never be valid.
constexpr TListaCampoER2015 kListeER2015[] = {
    {"ERTipoIntervento", "TipoInterventoEdilizio", "ID", "Descrizione", ""},
    {"ERMetodoCalcolo", "TipoMetodologiaCalcolo", "ID", "Descrizione", ""},
    {"ERSottoMetodoCalcolo", "SottoTipoMetodologiaCalcolo", "ID", "Descrizione", ""},
    {"EROrigineDati", "TipoOrigineDati", "ID", "Descrizione", ""},
    {"ERCaratteristicheCostruttive", "CaratteristicheEdilizie", "ID", "Descrizione", ""},
    {"ERTitoloAbilitativo", "TitoloAbilitativo", "IDTitoloAbilitativo", "TitoloAbilitativo", " WHERE fAttivo <> 0"},
    {"ERChiusureVerticali", "ChiusureVerticaliOpache", "ID", "Descrizione", " WHERE Attivo <> 0"},
    {"ERChiusureCopertura", "ChiusureCoperturaOpache", "ID", "Descrizione", ""},
    {"ERChiusureBasamento", "ChiusureBasamento", "ID", "Descrizione", ""},
    {"ERChiusureTrasparenti", "ChiusureTrasparenti", "ID", "Descrizione", ""},
};
// These columns take their list from the archive class's static titles and not from a table, so
// they can be filled and validated even without an archive. The builder has no title column.
constexpr const char *kCampiTitoloER2015[] = {"TitoloProgettistaArchitettonico", "TitoloProgettistaImpiantiElettrici",
                                          "TitoloProgettistaImpianti", "TitoloDirettoreLavori"};

constexpr const char *kSoggettiER2015[] = {"ProgettistaArchitettonico", "ProgettistaImpiantiElettrici",
                                       "ProgettistaImpianti", "DirettoreLavori", "Costruttore"};

// The five names are prefixes and suffixes of real columns: the callers join them to "Indirizzo",
// "Telefono", "Email" and "FAX". An unknown name would otherwise lead to columns that are silently
// skipped, so it is stopped here.
void VerificaSoggettoER2015(const std::string &Colonna)
{
    if (std::find(std::begin(kSoggettiER2015), std::end(kSoggettiER2015), Colonna) == std::end(kSoggettiER2015))
        throw EAssertionFailed("Colonna del soggetto non prevista: " + Colonna);
}

const TListaCampoER2015 *ListaCampoER2015(const std::string &Campo)
{
    for (const TListaCampoER2015 &l : kListeER2015)
        if (Campo == l.Campo) return &l;
    // The pointer returned above leads into the constant table and stays valid for the whole run;
    // nullptr means the column has no list there.
    return nullptr;
}

}  // namespace aper2015_detail

using namespace aper2015_detail;

// Maps the kind of works of the general data to the building-work type. Null means that nothing is
// forced and the user chooses, which LoadData turns into TipoInterventoModificabile. The second
// argument matters only for kind 3: a total renovation gives 7, a partial one 11, the same code as
// kind 4.
Variant TipoInterventoEdilizioForzatoER(const Variant &TipoIntervento, bool RistrutturazioneTotale)
{
    int t = 0;
    if (!CodiceER2015(TipoIntervento, t)) return Variant::Null();
    switch (t) {
    case 1: return Variant(6);
    case 2: return Variant(8);
    case 3: return Variant(RistrutturazioneTotale ? 7 : 11);
    case 4: return Variant(11);
    default: return Variant::Null();
    }
}

// Archivio may be nullptr. MessaggioArchivio then holds the reason, if one is known, and is added
// to the warning raised when the register document is asked for.
TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::TAttestatoPrestazioneEnergeticaEmiliaRomagna2015(
    document::TDocument &Document, TArchiveEmiliaRomagna2015 *Archivio, std::string MessaggioArchivio)
    : TAttestatoPrestazioneEnergetica2015(Document, 1), FArchivio(Archivio), FMessaggioArchivio(std::move(MessaggioArchivio))
{
}

TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::~TAttestatoPrestazioneEnergeticaEmiliaRomagna2015() = default;

// Answers nullptr when the document's owner is no documents manager, when the archive has another
// type, or when opening it raises EWarning. Only the last case fills Messaggio; other exceptions
// pass through to the caller.
TArchiveEmiliaRomagna2015 *TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ArchivioDocumento(
    document::TDocument &Document, std::string &Messaggio)
{
    Messaggio.clear();
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    if (!manager) return nullptr;
    try {
        return dynamic_cast<TArchiveEmiliaRomagna2015 *>(manager->GetArchiveEmiliaRomagna2015());
    } catch (const EWarning &e) {
        // A file without the tables: the dialog opens, the export names the fault.
        Messaggio = e.what();
        return nullptr;
    }
}

// Reads the current buffer, so edits not yet saved are seen. A column the table does not have
// reads as Null, which lets the checks and panels treat it like an empty field.
Variant TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::Campo(const char *Nome) const
{
    return Certificazioni.FindField(Nome) ? Certificazioni.FieldByName(Nome).Value() : Variant::Null();
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::Forza(const char *Nome, const Variant &Valore)
{
    const Variant attuale = Certificazioni.FieldByName(Nome).Value();
    // Values are compared as text, so a stored "6" and a forced number 6 are equal, and Null
    // equals an empty text. Without this test, loading an unchanged certificate would mark it
    // modified each time.
    const bool uguali = attuale.IsNullOrEmpty() ? Valore.IsNullOrEmpty()
                                                : !Valore.IsNullOrEmpty() && TestoER2015(attuale) == TestoER2015(Valore);
    if (uguali) return;
    // Into the buffer only: "Annulla" leaves the stored record as it was.
    MarkModified();
    Certificazioni.FieldByName(Nome).SetValue(Valore);
}

// Stores a column the user has changed. Unlike Campo it expects the column to exist, and it drops
// the cached register document, which would otherwise still carry the old value.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::SetCampo(const std::string &Nome, const Variant &Valore)
{
    MarkModified();
    Certificazioni.FieldByName(Nome).SetValue(Valore);
    FSACE.reset();
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ImportaSoggetto(const std::string &Colonna,
                                                                       const db::TDataSet &Soggetto)
{
    VerificaSoggettoER2015(Colonna);
    // An inactive or empty dataset, or a missing column, gives an empty string instead of an
    // error.
    const auto valore = [&](const char *n) {
        const db::TField *f = Soggetto.Active() && !Soggetto.IsEmpty() ? Soggetto.FindField(n) : nullptr;
        return f ? Trim(TestoER2015(f->Value())) : std::string();
    };
    // Surname comes first, then name. The outer Trim removes the joining blank when one of the two
    // is missing.
    const std::string nominativo = Trim(valore("CognomeSoggetto") + " " + valore("NomeSoggetto"));
    const std::pair<std::string, std::string> campi[] = {{Colonna, nominativo},
                                                         {"Indirizzo" + Colonna, valore("Indirizzo")},
                                                         {"Telefono" + Colonna, valore("Telefono")},
                                                         {"Email" + Colonna, valore("Mail")},
                                                         {"FAX" + Colonna, valore("Fax")}};
    MarkModified();
    // Details the picked subject lacks are set to Null and do not keep the previous person's
    // values, so an address or telephone never stays behind beside a new name. Columns this
    // certificate does not have are passed over.
    for (const auto &[c, v] : campi)
        if (Certificazioni.FindField(c)) Certificazioni.FieldByName(c).SetValue(v.empty() ? Variant::Null() : Variant(v));
    FSACE.reset();
}

std::string TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::EsportaSoggetto(framework::TArchiveSoggetti &Archivio,
                                                                              const std::string &Colonna)
{
    VerificaSoggettoER2015(Colonna);
    // The details are read through Campo, so a name just typed in the window is exported even
    // before it is saved.
    const auto cert = [&](const std::string &n) { return Campo(n.c_str()); };
    const std::string nominativo = Trim(TestoER2015(cert(Colonna)));
    if (nominativo.empty())
        throw EWarning("Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
    std::string cognome, nome;
    // The single name column is split at its first blank, the reverse of the join in
    // ImportaSoggetto. A surname of two words is therefore divided: "De Luca Anna" gives surname
    // "De" and name "Luca Anna".
    SplitAtFirstSpace(nominativo, cognome, nome);
    return AccodaSoggettoEsportato(Archivio, nominativo, 255, [&](db::TQXTable &t, const std::string &) {
        const std::pair<const char *, Variant> campi[] = {
            {"RagioneSociale", nominativo},           {"CognomeSoggetto", Trim(cognome)},
            {"NomeSoggetto", Trim(nome)},             {"Indirizzo", cert("Indirizzo" + Colonna)},
            {"Telefono", cert("Telefono" + Colonna)}, {"Mail", cert("Email" + Colonna)},
            {"Fax", cert("FAX" + Colonna)},
        };
        for (const auto &[campo, v] : campi)
            if (t.FindField(campo)) t.FieldByName(campo).SetValue(v);
    });
}

// Finds the key of the municipality in the register's archive, needed for its sections and for the
// export. The program's own table of municipalities is asked first, by municipality and province;
// the code typed in the general data is the fallback. Null means no archive or no code to look up.
Variant TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetCodiceCatastaleID() const
{
    if (!FArchivio) return Variant::Null();
    const auto gen = [&](const char *n) {
        return DatiGenerali.FindField(n) ? DatiGenerali.FieldByName(n).Value() : Variant::Null();
    };
    Variant codice = Variant::Null();
    if (auto *manager = dynamic_cast<framework::TDocsManager *>(Document().Owner()))
        if (framework::TArchiveBase *dati = manager->GetArchiveData())
            if (db::SQLHasRecords("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?", dati->Connection,
                                  Variant(std::string("ComuniEmiliaRomagna"))))
                codice = db::LookupValue(
                    dati->Connection, "SELECT CodiceCatastaleSACE FROM ComuniEmiliaRomagna WHERE Comune = ? AND Provincia = ?",
                    Variant::Array({Variant(TestoER2015(gen("Comune"))), Variant(TestoER2015(gen("Provincia")))}));
    if (codice.IsNullOrEmpty() || Trim(codice.AsString()).empty()) codice = gen("CodiceCatastale");
    if (codice.IsNullOrEmpty()) return Variant::Null();
    return FArchivio->LookupCodiceCatastaleID(Trim(codice.AsString()));
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::LoadData()
{
    FSACE.reset();
    // GetCadastralFields and HasCadastralData both depend on this flag, so it is settled before
    // the inherited load. Without an archive it is false and sections are neither shown nor
    // required.
    SezioniVisibili = FArchivio && FArchivio->HaSezioni(GetCodiceCatastaleID());
    int tipo = 0;
    // A missing or unreadable kind of works leaves tipo at 0, which hides the subjects and also
    // skips the forced building-work type further down.
    CodiceER2015(DatiGenerali.FieldByName("TipoIntervento").Value(), tipo);
    SoggettiVisibili = tipo != 0;

    TAttestatoPrestazioneEnergetica2015::LoadData();

    // What the document holds, where the certificate has none: the permit of
    // the general data, the floor of the certified units' rooms.
    const auto vuoto = [](const Variant &v) { return Trim(Text(v)).empty(); };
    const auto generale = [&](const char *n) {
        return DatiGenerali.FindField(n) ? DatiGenerali.FieldByName(n).Value() : Variant::Null();
    };
    // Only a blank field is filled, so a number or date typed on the certificate wins over the
    // general data. A field the user empties is filled again at the next load while the document
    // still holds a value.
    if (vuoto(Campo("ERTitoloAbilitativoNumero")) && !vuoto(generale("NumConcessione")))
        Forza("ERTitoloAbilitativoNumero", generale("NumConcessione"));
    if (Campo("ERTitoloAbilitativoData").IsNullOrEmpty() && !generale("DataConcessione").IsNullOrEmpty())
        Forza("ERTitoloAbilitativoData", generale("DataConcessione"));
    if (vuoto(Campo("Piano")))
        if (const Variant piano = PianoCertificazione(Document().Connection, CertificationID()); !piano.IsNullOrEmpty())
            Forza("Piano", piano);

    // The building-work type follows the kind of works.
    TipoInterventoModificabile = true;
    // With a forced type the stored code is overwritten. Otherwise a code no longer in the list is
    // cleared, but only with an archive: without one Elenco is empty, every code would look
    // invalid and a good value would be lost.
    if (SoggettiVisibili) {
        const Variant totale = DatiGenerali.FindField("RistrutturazioneTotale")
                                   ? DatiGenerali.FieldByName("RistrutturazioneTotale").Value()
                                   : Variant::Null();
        const Variant forzato =
            TipoInterventoEdilizioForzatoER(DatiGenerali.FieldByName("TipoIntervento").Value(),
                                            !totale.IsNullOrEmpty() && totale.AsBoolean());
        TipoInterventoModificabile = forzato.IsNullOrEmpty();
        if (!TipoInterventoModificabile) Forza("ERTipoIntervento", forzato);
        else if (!Campo("ERTipoIntervento").IsNullOrEmpty() && FArchivio && !IsLookupValid("ERTipoIntervento"))
            Forza("ERTipoIntervento", Variant::Null());
    }

    // The envelope's closures from the calculation; a building without a
    // roof or a floor takes the list's "none" key.
    Caratteristiche = engine::TCaratteristiche();
    // These are reset on each load, since the calculation may have gone or changed since the last
    // one. Without a calculation both closures stay editable and their stored codes are left
    // alone.
    InvolucroCalcolato = false;
    CoperturaModificabile = BasamentoModificabile = true;
    if (const engine::IUNICertificazionePtr c = CertificazioneMotore()) {
        engine::CalcolaQualitaEstiva(c, Caratteristiche);
        InvolucroCalcolato = true;
        // A transmittance of zero, within 1e-8, means the element does not exist. With u = 0 the
        // "none" key is forced and the list is locked; with u = 0.3 and the "none" key still
        // stored, the field is cleared so that the user must choose; with u = 0.3 and another code
        // nothing changes.
        const auto chiusura = [&](const char *nome, double u, int assente, bool &modificabile) {
            int k = 0;
            const bool presente = CodiceER2015(Campo(nome), k);
            if (std::fabs(u) <= 1e-8) {
                Forza(nome, Variant(assente));
                modificabile = false;
            } else if (presente && k == assente) {
                Forza(nome, Variant::Null());
            }
        };
        chiusura("ERChiusureCopertura", Caratteristiche.ChiusureCoperturaU, kCoperturaAssenteER, CoperturaModificabile);
        chiusura("ERChiusureBasamento", Caratteristiche.ChiusureBasamentoU, kBasamentoAssenteER, BasamentoModificabile);
    }
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::SaveData()
{
    // SetDescrizioneGeneratore marks the record modified, and that is what gets pending
    // descriptions past this test.
    if (!Modified()) return;
    FSACE.reset();
    for (const auto &[id, testo] : FDescrizioni) {
        const std::string t = Trim(testo);
        // Descriptions belong to the generators' table and not to the certification record, so the
        // inherited save does not cover them. A blank text is stored as Null, and a long one is
        // cut to the 255 limit by the UTF-8 helper.
        db::ExecSQLParams(Document().Connection, "UPDATE GeneratoriTermici SET ERDescrizione = ? WHERE ID = ?",
                          Variant::Array({t.empty() ? Variant::Null() : Variant(Utf8Left(t, 255)), Variant(id)}));
    }
    // Reached only when the loop has ended without an exception, so after a failed update the
    // texts are still pending.
    FDescrizioni.clear();
    TAttestatoPrestazioneEnergetica2015::SaveData();
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::CancelEdits()
{
    // The pending texts go first, so that a description read from here on comes from the table
    // again.
    FDescrizioni.clear();
    FSACE.reset();
    TAttestatoPrestazioneEnergetica2015::CancelEdits();
}

std::string TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::DescrizioneGeneratore(int ID) const
{
    const auto it = FDescrizioni.find(ID);
    // A pending text wins even when it is empty: the user has then cleared the description, and
    // the stored one must not reappear.
    if (it != FDescrizioni.end()) return it->second;
    return TestoER2015(
        db::LookupValue(Document().Connection, "SELECT ERDescrizione FROM GeneratoriTermici WHERE ID = ?", Variant(ID)));
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::SetDescrizioneGeneratore(int ID, const std::string &Descrizione)
{
    // Setting the same text again must not mark the certificate modified or throw away the cached
    // document.
    if (DescrizioneGeneratore(ID) == Descrizione) return;
    MarkModified();
    FDescrizioni[ID] = Descrizione;
    FSACE.reset();
}

// Sets what the certificate covers and answers whether the buffer changed. For object 1 the number
// of flats must be 1: a stored 1 with 3 flats is still a change and becomes 1 and 1. For other
// objects the count is neither compared nor written.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::ApplyOggettoAttestato(int Oggetto)
{
    // Unlike the national certificate, the single unit fixes the count.
    FOggetto = Oggetto;
    const Variant stored = Certificazioni.FieldByName("APEOggetto").Value();
    const Variant numero = Certificazioni.FieldByName("NumeroAppartamenti").Value();
    const bool conNumero = Oggetto == 1;
    const bool same = !stored.IsNullOrEmpty() && stored.AsInteger() == Oggetto &&
                      (!conNumero || (!numero.IsNullOrEmpty() && numero.AsInteger() == 1));
    if (same) return false;
    // Edit is called only when the buffer is not already open, so an insertion or edit in progress
    // goes on with its values.
    if (!BufferInModificaER2015(Certificazioni)) Certificazioni.Edit();
    DropStandardXML();
    FSACE.reset();
    Certificazioni.FieldByName("APEOggetto").SetValue(Oggetto);
    if (conNumero) Certificazioni.FieldByName("NumeroAppartamenti").SetValue(1);
    return true;
}

std::vector<std::string> TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetThermalGeneratorRequiredFields() const
{
    return {"AnnoInstallazione", "ERDescrizione"};
}

std::vector<std::string> TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetElectricGeneratorRequiredFields() const
{
    return {"AnnoInstallazione", "ERDescrizione"};
}

std::string TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetThermalGeneratorKey(const TGeneratoreCertificato &G) const
{
    // Goes through the pending map, so CheckData accepts a description the user has typed but not
    // yet saved.
    return DescrizioneGeneratore(G.ID);
}

// The list goes into a query that must join both tables named in it. The section column comes
// first and only for municipalities that have sections.
std::string TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetCadastralFields() const
{
    const std::string campi = "Edifici.Foglio, Edifici.Particella, Subalterni_DatiCatastali.Subalterno";
    return SezioniVisibili ? "Edifici.Sezione, " + campi : campi;
}

bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::HasCadastralData()
{
    if (!TAttestatoPrestazioneEnergetica2015::HasCadastralData()) return false;
    db::TQXConnection &conn = Document().Connection;
    // The LEFT JOIN catches both a unit without any cadastral row and one whose row has no
    // sub-unit number. A single such unit is enough to fail.
    const Variant senzaNumero = db::LookupValue(
        conn,
        "SELECT TOP 1 Certificazioni_Subalterni.SubalternoID FROM Certificazioni_Subalterni LEFT JOIN "
        "Subalterni_DatiCatastali ON Certificazioni_Subalterni.SubalternoID = Subalterni_DatiCatastali.ParentID WHERE "
        "(Certificazioni_Subalterni.CertificazioneID=?) AND (Subalterni_DatiCatastali.Subalterno IS NULL)",
        Variant(CertificationID()));
    if (!senzaNumero.IsNullOrEmpty()) return false;
    if (!SezioniVisibili || !FArchivio) return true;
    const Variant comune = GetCodiceCatastaleID();
    // The section belongs to the building, which is the parent of the certified unit in the tree.
    // Each building involved needs a section that the archive knows for this municipality, so a
    // mistyped one fails just as a blank one does.
    auto q = db::NewSQLQuery(conn,
                             "SELECT Edifici.Sezione FROM Edifici WHERE Edifici.ID IN (SELECT Tree.ParentID FROM Tree "
                             "INNER JOIN Certificazioni_Subalterni ON Tree.ID = Certificazioni_Subalterni.SubalternoID "
                             "WHERE Certificazioni_Subalterni.CertificazioneID = ?)",
                             Variant(CertificationID()));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const std::string sezione = Trim(TestoER2015(q->FieldByName("Sezione").Value()));
        if (sezione.empty() || FArchivio->LookupSezioneID(comune, sezione).IsNullOrEmpty()) return false;
    }
    return true;
}

bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::SottoMetodoVisibile() const
{
    int k = 0;
    return CodiceER2015(Campo("ERMetodoCalcolo"), k) && k == kMetodoConSottoMetodoER;
}

// Tells whether the "other" entry is selected in a list, which opens a free text beside it.
// CheckData then requires that text and the register document includes it. An unset code counts as
// not selected.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::AltroVisibile(const char *Nome) const
{
    int k = 0;
    return CodiceER2015(Campo(Nome), k) && k == kCodiceAltroER;
}

// The text for the print: the user's own words when "other" is selected, otherwise the description
// from the code list. It is empty when the code is unset, unknown or the archive is absent.
std::string TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::CaratteristicheCostruttiveStampate() const
{
    const char *campo = "ERCaratteristicheCostruttive";
    if (AltroVisibile(campo)) return Trim(TestoER2015(Campo("ERCaratteristicheCostruttiveAltro")));
    int k = 0;
    if (!CodiceER2015(Campo(campo), k)) return {};
    for (const auto &[codice, testo] : Elenco(campo))
        if (codice == k) return testo;
    return {};
}

bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::PannelloCoperturaVisibile() const
{
    int k = 0;
    // The panel is hidden only by the "none" key that LoadData forces, so an unset code keeps it
    // visible and lets the user choose.
    return !(CodiceER2015(Campo("ERChiusureCopertura"), k) && k == kCoperturaAssenteER);
}

bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::PannelloBasamentoVisibile() const
{
    int k = 0;
    return !(CodiceER2015(Campo("ERChiusureBasamento"), k) && k == kBasamentoAssenteER);
}

bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::NumeroTitoloVisibile() const
{
    int k = 0;
    // The result is ignored on purpose: an unset permit stays at 0 and is compared like any other
    // code.
    CodiceER2015(Campo("ERTitoloAbilitativo"), k);
    return k != kTitoloSenzaNumeroER;
}

// Gives the entries of a list as code and text, in key order. It is empty for an unknown column or
// without an archive. IsLookupValid uses the same result, so what cannot be chosen is not accepted
// either.
TElencoCodiciER TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::Elenco(const std::string &Nome) const
{
    TElencoCodiciER r;
    if (std::find(std::begin(kCampiTitoloER2015), std::end(kCampiTitoloER2015), Nome) != std::end(kCampiTitoloER2015)) {
        for (const auto &t : TArchiveEmiliaRomagna2015::Titoli()) r.emplace_back(t.ID, t.Descrizione);
        return r;
    }
    const TListaCampoER2015 *l = ListaCampoER2015(Nome);
    if (!l || !FArchivio) return r;
    // Table and column names are this program's own list, never outside input.
    auto q = db::NewSQLQuery(FArchivio->Connection, std::string("SELECT [") + l->Chiave + "] AS Chiave, [" + l->Testo +
                                                        "] AS Testo FROM [" + l->Tabella + "]" + l->Filtro +
                                                        " ORDER BY [" + l->Chiave + "]");
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        int k = 0;
        // Rows whose key is not a whole number are left out, since no stored code could match
        // them.
        if (!CodiceER2015(q->FieldByName("Chiave").Value(), k)) continue;
        // The "none" keys of the roof and the floor are listed only while forced.
        if (Nome == "ERChiusureCopertura" && k == kCoperturaAssenteER && CoperturaModificabile) continue;
        if (Nome == "ERChiusureBasamento" && k == kBasamentoAssenteER && BasamentoModificabile) continue;
        r.emplace_back(k, TestoER2015(q->FieldByName("Testo").Value()));
    }
    return r;
}

std::vector<std::pair<std::string, std::string>> TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::SezioniComune() const
{
    std::vector<std::pair<std::string, std::string>> r;
    const Variant comune = GetCodiceCatastaleID();
    // GetCodiceCatastaleID already gives Null without an archive; both are tested because the
    // query below uses the archive's connection.
    if (!FArchivio || comune.IsNullOrEmpty()) return r;
    auto q = db::NewSQLQuery(FArchivio->Connection,
                             "SELECT CodiceSezione, Sezione FROM CodiciCatastaliSezioni WHERE IDCodiceCatastale = ? "
                             "ORDER BY CodiceSezione",
                             comune);
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        r.emplace_back(Trim(TestoER2015(q->FieldByName("CodiceSezione").Value())), TestoER2015(q->FieldByName("Sezione").Value()));
    return r;
}

// True when the stored code is one of those offered now. For the columns backed by a table each
// call runs the list's query again.
bool TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::IsLookupValid(const std::string &Nome) const
{
    int k = 0;
    if (!CodiceER2015(Campo(Nome.c_str()), k)) return false;
    const TElencoCodiciER elenco = Elenco(Nome);
    return std::any_of(elenco.begin(), elenco.end(), [k](const auto &e) { return e.first == k; });
}

void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::CheckData(std::vector<std::string> &List, bool /*Extended*/)
{
    // The national building-type checks of the extended mode are not the register's.
    TAttestatoPrestazioneEnergetica2015::CheckData(List, false);
    // Without the code lists nothing of the register can be given.
    if (!FArchivio) List.push_back(std::string("Archivio \"") + kArchivioER2015 + "\" non disponibile");
    const auto vuoto = [&](const char *n) { return Trim(TestoER2015(Campo(n))).empty(); };
    // An entry is complete when its code is in the list and, for "other", when the free text is
    // filled. The "none" key of the roof or floor passes only while LoadData has locked the field,
    // because Elenco leaves it out otherwise.
    const auto chiusura = [&](const char *combo, const char *altro) {
        return !IsLookupValid(combo) || (AltroVisibile(combo) && vuoto(altro));
    };
    // The professionals, the building-work type and the permit are required only when the general
    // data name a kind of works, as in the window.
    if (SoggettiVisibili) {
        if (!IsLookupValid("TitoloProgettistaArchitettonico")) List.push_back("Titolo progettista architettonico");
        if (vuoto("ProgettistaArchitettonico")) List.push_back("Nome progettista architettonico");
        if (!IsLookupValid("TitoloProgettistaImpianti")) List.push_back("Titolo progettista impianti meccanici");
        if (vuoto("ProgettistaImpianti")) List.push_back("Nome progettista impianti meccanici");
        if (!IsLookupValid("TitoloDirettoreLavori")) List.push_back("Titolo direttore lavori");
        if (vuoto("DirettoreLavori")) List.push_back("Nome direttore lavori");
        if (vuoto("Costruttore")) List.push_back("Costruttore/Impresa esecutrice");
        if (!IsLookupValid("ERTipoIntervento")) List.push_back("Tipo intervento edilizio");
        if (!IsLookupValid("ERTitoloAbilitativo")) List.push_back("Titolo abilitativo");
        if (NumeroTitoloVisibile()) {
            if (vuoto("ERTitoloAbilitativoNumero")) List.push_back("Numero del titolo abilitativo");
            const Variant d = Campo("ERTitoloAbilitativoData");
            // A zero date counts as missing. Rounding also catches a value with only a small time
            // part: 0.25 gives 0.
            if (d.IsNullOrEmpty() || std::lround(d.AsDateTime()) == 0) List.push_back("Data del titolo abilitativo");
        }
    }
    // The register names each generator by its description.
    const std::string termici = "Impianti per la produzione di energia termica";
    // The inherited check may have listed this item already for another reason; the search keeps
    // it from appearing twice.
    if (std::find(List.begin(), List.end(), termici) == List.end())
        for (const TGeneratoreCertificato &g : GeneratoriTermici)
            if (Trim(GetThermalGeneratorKey(g)).empty()) {
                List.push_back(termici);
                break;
            }
    // The sub-method is required only for the method that shows it. Both faults share one message.
    if (!IsLookupValid("ERMetodoCalcolo") || (SottoMetodoVisibile() && !IsLookupValid("ERSottoMetodoCalcolo")))
        List.push_back("Metodologia di calcolo");
    if (chiusura("EROrigineDati", "EROrigineDatiAltro")) List.push_back("Origine dei dati");
    if (chiusura("ERCaratteristicheCostruttive", "ERCaratteristicheCostruttiveAltro"))
        List.push_back("Caratteristiche costruttive");
    if (chiusura("ERChiusureVerticali", "ERChiusureVerticaliAltro")) List.push_back("Chiusure verticali opache");
    if (chiusura("ERChiusureCopertura", "ERChiusureCoperturaAltro")) List.push_back("Chiusure di copertura opache");
    if (chiusura("ERChiusureBasamento", "ERChiusureBasamentoAltro")) List.push_back("Chiusure di basamento");
    if (chiusura("ERChiusureTrasparenti", "ERChiusureTrasparentiAltro")) List.push_back("Chiusure trasparenti");
}

// Returns the register document, building it when needed. FSACE owns it: the reference is valid
// only until the next edit, save, cancel, load or rebuild resets it, so callers should use it at
// once and not keep it.
TXMLDocument &TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::GetSACEDocument(const std::string &NamespaceURI)
{
    // The namespace is part of the cache key because it is built into the document. Modified is
    // tested as well, since Forza changes the buffer without dropping the cache; while edits are
    // pending each call builds anew.
    if (FSACE && FNamespaceSACE == NamespaceURI && !Modified()) return *FSACE;
    FSACE.reset();
    if (!FArchivio)
        throw EWarning(std::string("Archivio \"") + kArchivioER2015 + "\" non disponibile: il file SACE non può essere scritto" +
                       (FMessaggioArchivio.empty() ? std::string() : "\r" + FMessaggioArchivio));
    if (!Document().HasEngine() || !CertificazioneMotore()) throw EWarning(certificates::kCalcoloNonEffettuato);

    TDatiSACEER d;
    // The builder reads the columns through these functions, so it sees the buffer with its
    // pending edits, and a missing column reaches it as Null.
    d.Certificazione = [this](const std::string &n) { return Campo(n.c_str()); };
    d.DatiGenerali = [this](const std::string &n) {
        return DatiGenerali.FindField(n) ? DatiGenerali.FieldByName(n).Value() : Variant::Null();
    };
    d.Standard = &GetStandardXML();
    d.CertificazioneMotore = CertificazioneMotore();
    d.Engine = Engine();
    d.NamespaceURI = NamespaceURI;
    TArchiveEmiliaRomagna2015 *archivio = FArchivio;
    d.ClasseEnergeticaID = [archivio](const std::string &t) { return archivio->LookupClasseEnergeticaID(t); };
    d.CodiceCatastaleID = GetCodiceCatastaleID();
    // The municipality is resolved once and captured by value, so the section lookups reuse it and
    // do not repeat the queries.
    const Variant comune = d.CodiceCatastaleID;
    d.SezioneID = [archivio, comune](const std::string &s) { return archivio->LookupSezioneID(comune, s); };
    d.InterventoEdilizioVisibile = d.SoggettiVisibili = SoggettiVisibili;
    // The flags come from the same methods the window and CheckData use, so an optional field is
    // flagged for the document exactly when it was shown and required.
    d.SottoMetodoVisibile = SottoMetodoVisibile();
    d.OrigineDatiVisibile = AltroVisibile("EROrigineDati");
    d.CaratteristicheAltroVisibile = AltroVisibile("ERCaratteristicheCostruttive");
    d.SezioniVisibili = SezioniVisibili;
    d.ChiusureAltroVisibili[0] = AltroVisibile("ERChiusureVerticali");
    d.ChiusureAltroVisibili[1] = AltroVisibile("ERChiusureCopertura");
    d.ChiusureAltroVisibili[2] = AltroVisibile("ERChiusureBasamento");
    d.ChiusureAltroVisibili[3] = AltroVisibile("ERChiusureTrasparenti");
    // The average transmittances are those LoadData obtained from the engine; they are not
    // recalculated here, so LoadData has to have run on the current calculation.
    d.UInvolucro = Caratteristiche.ChiusureVerticaliUmedia;
    d.UCopertura = Caratteristiche.ChiusureCoperturaUmedia;
    d.UBasamento = Caratteristiche.ChiusureBasamentoUmedia;
    d.UInfissi = Caratteristiche.ChiusureTrasparentiUmedia;
    // These rows come through the connection from the project's tables, while the certification
    // columns above come from the edit buffer.
    d.DatiCatastali = LeggiDatiCatastaliER(Document().Connection, CertificationID());
    LeggiRigheSistemiER(Document().Connection, CertificationID(), d.Sistemi);
    d.Sistemi.VentilazioneVisibile = VentilazioneCount() > 0;
    for (const TVentilazione &v : Ventilazione()) {
        int anno = 0;
        // A missing or unreadable year is passed on as 0; the same holds for the lighting and the
        // electricity generators below.
        CodiceER2015(v.Anno, anno);
        d.Sistemi.Ventilazione.push_back({v.ID, anno});
    }
    d.Sistemi.IlluminazioneVisibile = IlluminazioneVisibile;
    CodiceER2015(Campo("VeNetAnnoIlluminazione"), d.Sistemi.AnnoIlluminazione);
    // An unknown lighting power is passed as 0 instead of being read from a Null.
    d.Sistemi.PotenzaIlluminazione = PotenzaIlluminazione.IsNullOrEmpty() ? 0.0 : PotenzaIlluminazione.AsFloat();
    for (const TElettrico &e : GeneratoriElettrici()) {
        int anno = 0;
        CodiceER2015(e.AnnoInstallazione, anno);
        // The project keeps no register description of an electricity generator: its name stands for it.
        d.Sistemi.GeneratoriElettrici.push_back({e.ID, e.Nome, anno, e.Potenza});
    }
    d.Combustibili = LettoreCombustibiliER(Document().Connection);
    // Cached only once built whole: a failed build leaves nothing for the next export.
    std::unique_ptr<TXMLDocument> nuovo = BuildSACEDocumentER(d);
    FSACE = std::move(nuovo);
    FNamespaceSACE = NamespaceURI;
    return *FSACE;
}

// Writes the register file. The conditions are tested in turn, archive, namespace, then
// calculation, so that the user gets the specific reason and no file is begun when one fails. It
// neither saves the edits nor runs CheckData; that is left to the caller.
void TAttestatoPrestazioneEnergeticaEmiliaRomagna2015::EsportaSACE(const std::string &FileName,
                                                                   const std::string &NamespaceURI,
                                                                   const std::string &SchemaFile)
{
    if (!FArchivio)
        throw EWarning(std::string("Archivio \"") + kArchivioER2015 + "\" non disponibile: il file SACE non può essere scritto" +
                       (FMessaggioArchivio.empty() ? std::string() : "\r" + FMessaggioArchivio));
    for (const char *t : {"ClasseEnergetica", "CodiciCatastali"}) FArchivio->RichiediRighe(t);
    if (Trim(NamespaceURI).empty())
        throw EWarning("L'indirizzo dello spazio dei nomi SACE non è impostato: il file non può essere scritto");
    if (!Document().HasEngine() || !CertificazioneMotore()) throw EWarning(certificates::kCalcoloNonEffettuato);
    // The exporter below is given both this schema and the document held in FSACE. The schema is
    // declared before it, so it is still there until the exporter is gone.
    const TSchemaSACEER schema(SchemaFile, NamespaceURI);
    TXMLDocument &sace = GetSACEDocument(NamespaceURI);
    TEsportazioneXMLCompleto esportazione;
    PreparaEsportazioneSACEER(esportazione, sace, NamespaceURI, schema);
    // Execute receives no certificate ID, so the document's own certification table is first
    // placed on this certificate's row.
    Document().Certificazioni.Locate("ID", CertificationID());
    esportazione.Execute(Document(), FileName, 0);
}

}  // namespace kelvo::certificates::emiliaromagna

// The Piemonte certificate's code lists, defaults, edit buffer and checks.
#include "AttestatoCertificazionePiemonte.h"
#include "certificates/SoggettiEsportati.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/SelezioneScenario.h"
#include "document/dmDocument.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::certificates {

namespace piemonte_dati {

// True while the dataset holds an open edit or insert. Modified, SaveData and CancelEdits test it
// before they report, post or cancel anything.
bool InEdit(const db::TDataSet &d)
{
    return d.State() == db::dsEdit || d.State() == db::dsInsert;
}

// Opens an edit only when none is open, so an insert or earlier pending changes carry on
// undisturbed.
void ToEdit(db::TDataSet &d)
{
    if (!InEdit(d)) d.Edit();
}

// Zero counts as empty as well as null, because the codes in the lists below start at 1 and a
// stored 0 means that nothing was chosen.
bool Vuoto(const Variant &v) { return v.IsNullOrEmpty() || v.AsFloat() == 0; }

// A column that the dataset lacks reads as Null, so callers handle it like an unset value.
Variant Campo(const db::TDataSet &d, const char *Nome)
{
    const db::TField *f = d.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

} // namespace piemonte_dati

// ---------------------------------------------------------------------------
// Code lists

const TListaCodiciPiemonte &MotivazioniPiemonte()
{
    // The ID is the code that gets stored, and the position is only the display order: 9 and 10
    // stand before 8. Look entries up by ID, never by index, and keep existing IDs when
    // reordering.
    static const TListaCodiciPiemonte l = {
        {1, "Nuova costruzione"},
        {2, "Ristrutturazione edilizia"},
        {3, "Riqualificazione energetica"},
        {4, "Passaggio di propriet\u00e0"},
        {5, "Locazione"},
        {6, "Ampliamento in deroga (LR 20/2009)"},
        {7, "Modifica delle prestazioni energetiche"},
        {9, "Situazione ante operam"},
        {10, "Annuncio immobiliare"},
        {8, "Altro"},
    };
    return l;
}

const TListaCodiciPiemonte &DatiRedazionePiemonte()
{
    static const TListaCodiciPiemonte l = {
        {1, "Documentazione progettuale"},
        {2, "Rilievo su edificio"},
        {3, "Documentazione progettuale e rilievo dell'edificio"},
    };
    return l;
}

const TListaCodiciPiemonte &ClassiEfficienzaPiemonte()
{
    static const TListaCodiciPiemonte l = {
        {1, "non disponibile"}, {2, "1 stella"}, {3, "2 stelle"}, {4, "3 stelle"}, {5, "4 stelle"},
    };
    return l;
}

const TListaCodiciPiemonte &CombustibiliRiscaldamentoPiemonte()
{
    // Display order differs from code order here too: 5 comes before 4, and 8 before 7.
    static const TListaCodiciPiemonte l = {
        {1, "Olio combustibile"}, {2, "Gasolio"},           {3, "Gas naturale"},
        {5, "Biomassa solida"},   {4, "GPL"},               {6, "Biomassa liquida"},
        {8, "Teleriscaldamento"}, {7, "Energia elettrica"}, {9, "Solare termico"},
    };
    return l;
}

const TListaCodiciPiemonte &CombustibiliACSPiemonte()
{
    // The lambda runs once, on the first call, and copies the heating list before adding two
    // entries. A new heating fuel therefore appears here as well, so its ID must not be 10 or 12.
    static const TListaCodiciPiemonte l = [] {
        TListaCodiciPiemonte r = CombustibiliRiscaldamentoPiemonte();
        r.push_back({10, "Volume di acs non richiesto"});
        r.push_back({12, "Impianti misti"});
        return r;
    }();
    return l;
}

// Searches by ID and gives an empty string for a code not in the list, including 0 for "not
// chosen".
std::string DescrizioneCodicePiemonte(const TListaCodiciPiemonte &Lista, int ID)
{
    for (const TVoceCodicePiemonte &v : Lista)
        if (v.ID == ID) return v.Descrizione;
    return {};
}

// ---------------------------------------------------------------------------
// Defaults

int MotivazioneProposta(int TipoVerifica, const Variant &TipoIntervento)
{
    // The bit test comes first and overrides the type of work: with TipoVerifica 3 and
    // TipoIntervento 1, 3 & 2 is 2, so the result is 3 and not 1. With the bit clear, type 1 gives
    // 1, another non-zero type such as 4 gives 2, and a null or zero type gives 8.
    if (TipoVerifica & 2) return 3;
    const int t = TipoIntervento.IsNullOrEmpty() ? 0 : TipoIntervento.AsInteger();
    if (t == 1) return 1;
    return t != 0 ? 2 : 8;
}

Variant MotivazioneIniziale(int TipoVerifica, const Variant &TipoIntervento, const Variant &Stored)
{
    const int m = MotivazioneProposta(TipoVerifica, TipoIntervento);
    // Only the generic proposal 8 gives way to a stored choice. With 5 stored, an unset type of
    // work keeps 5, while type 1 replaces it with 1.
    if (m == 8) return piemonte_dati::Vuoto(Stored) ? Variant(m) : Stored;
    return Variant(m);
}

// Type of work 1 forces code 1 whatever is stored. Otherwise the stored code is kept, and 2 fills
// in when it is null or zero.
Variant DatiRedazioneIniziale(const Variant &TipoIntervento, const Variant &Stored)
{
    const int t = TipoIntervento.IsNullOrEmpty() ? 0 : TipoIntervento.AsInteger();
    if (t == 1) return Variant(1);
    return piemonte_dati::Vuoto(Stored) ? Variant(2) : Stored;
}

// ---------------------------------------------------------------------------
// The certificate's buffer

TAttestatoCertificazionePiemonte::TAttestatoCertificazionePiemonte(document::TDocument &Document)
    : FDocument(Document)
{
    using namespace piemonte_dati;
    if (!Document.Certificazioni.Active() || Document.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FCertificationID = Document.Certificazioni.FieldByName("ID").AsInteger();
    db::CloneDataSet(DatiGenerali, Document.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Document.Certificazioni, db::ltUnspecified);
    // The filter narrows the clone to this one certificate, so later reads and writes on the
    // current row can't land on another.
    Certificazioni.SetFilter("ID = " + std::to_string(FCertificationID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
    DatiCatastali = db::NewSQLQuery(Document.Connection,
                                    "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ? ORDER BY ID",
                                    Variant(FCertificationID));
    DatiCatastali->Open();
    LoadCadastralData();

    // The proposed reason and drafting data wait in the buffer with the
    // user's other edits: nothing is stored until the user applies.
    const Variant tipo = Campo(DatiGenerali, "TipoIntervento");
    const Variant motivazione =
        MotivazioneIniziale(Document.GetTipoVerifica(), tipo, Campo(Certificazioni, "MotivazioneRilascio"));
    const Variant redazione = DatiRedazioneIniziale(tipo, Campo(Certificazioni, "DatiRedazione"));
    // Values are written only when they differ, because SetCert opens an edit and Modified would
    // then report true. A certificate that already agrees with the proposals opens unmodified; one
    // that doesn't is modified before the user types anything.
    if (!(motivazione == Campo(Certificazioni, "MotivazioneRilascio"))) SetCert("MotivazioneRilascio", motivazione);
    if (!(redazione == Campo(Certificazioni, "DatiRedazione"))) SetCert("DatiRedazione", redazione);
}

TAttestatoCertificazionePiemonte::~TAttestatoCertificazionePiemonte() = default;

// Gives null when the document has no engine, when the ID isn't found, or when the certification
// found is of another type. It doesn't create an engine, unlike UnitLabel, so callers must test
// the result.
engine::IUNICertificazionePiemontePtr TAttestatoCertificazionePiemonte::CertificazioneMotore() const
{
    if (!FDocument.HasEngine()) return nullptr;
    const engine::IUNIEnginePtr e = FDocument.GetEngine();
    if (!e) return nullptr;
    return std::dynamic_pointer_cast<engine::IUNICertificazionePiemonte>(
        e->GetCertificazioni()->FindByID(FCertificationID));
}

// Copies the current cadastral row into the four strings, or empties them when there is no row,
// and clears the change flag. Any pending text is lost, so it runs only on opening, after a
// successful save and on cancel.
void TAttestatoCertificazionePiemonte::LoadCadastralData()
{
    const bool riga = DatiCatastali->Active() && !DatiCatastali->IsEmpty();
    const auto testo = [&](const char *n) { return riga ? Text(piemonte_dati::Campo(*DatiCatastali, n)) : std::string(); };
    Sezione = testo("Sezione");
    Foglio = testo("Foglio");
    Particella = testo("Mappale");
    Subalterno = testo("Subalterno");
    FCatastoModificato = false;
}

// Opens the edit even if the value is the same as before, so compare first where an unchanged
// certificate must stay unmodified.
void TAttestatoCertificazionePiemonte::SetCert(const std::string &Campo, const Variant &Valore)
{
    piemonte_dati::ToEdit(Certificazioni);
    Certificazioni.FieldByName(Campo).SetValue(Valore);
}

void TAttestatoCertificazionePiemonte::SetGen(const std::string &Campo, const Variant &Valore)
{
    piemonte_dati::ToEdit(DatiGenerali);
    DatiGenerali.FieldByName(Campo).SetValue(Valore);
    // A change of the general data is applied with the certificate.
    piemonte_dati::ToEdit(Certificazioni);
}

void TAttestatoCertificazionePiemonte::SetCatasto(const std::string &Sez, const std::string &Fog,
                                                  const std::string &Par, const std::string &Sub)
{
    // Equal values return early and open no edit. The comparison is with the last text set, not
    // the stored row, so typing a change and then undoing it still leaves the flag set.
    if (Sez == Sezione && Fog == Foglio && Par == Particella && Sub == Subalterno) return;
    Sezione = Sez;
    Foglio = Fog;
    Particella = Par;
    Subalterno = Sub;
    FCatastoModificato = true;
    piemonte_dati::ToEdit(Certificazioni);
}

// The cadastral texts live in plain strings outside any dataset, so they need their own flag
// beside the two edit states.
bool TAttestatoCertificazionePiemonte::Modified() const
{
    return piemonte_dati::InEdit(Certificazioni) || piemonte_dati::InEdit(DatiGenerali) || FCatastoModificato;
}

void TAttestatoCertificazionePiemonte::SaveData()
{
    using namespace piemonte_dati;
    // Nothing typed, nothing to store: a print or an export of the data as
    // they are must not leave the document modified.
    if (!Modified()) return;
    ToEdit(Certificazioni);
    ToEdit(DatiGenerali);
    // A certificate without a cadastral row gets one linked through ParentID on its first save;
    // later saves edit that same row.
    const bool nuova = DatiCatastali->IsEmpty();
    if (nuova) {
        DatiCatastali->Append();
        DatiCatastali->FieldByName("ParentID").SetValue(FCertificationID);
    } else
        DatiCatastali->Edit();
    try {
        // Each text is cut to its limit before it is stored: 5, 5, 9 and 4. The strings themselves
        // keep the full text until the reload after posting.
        DatiCatastali->FieldByName("Sezione").SetValue(Utf8Left(Sezione, 5));
        DatiCatastali->FieldByName("Foglio").SetValue(Utf8Left(Foglio, 5));
        DatiCatastali->FieldByName("Mappale").SetValue(Utf8Left(Particella, 9));
        DatiCatastali->FieldByName("Subalterno").SetValue(Utf8Left(Subalterno, 4));
        Certificazioni.FieldByName("NoteCertificato").SetValue(
            Variant(Utf8Left(Text(Certificazioni.FieldByName("NoteCertificato").Value()), 2000)));
        Certificazioni.FieldByName("ERTipologiaEdiliziaAltro")
            .SetValue(Variant(Utf8Left(Text(Certificazioni.FieldByName("ERTipologiaEdiliziaAltro").Value()), 100)));
        Certificazioni.Post();
        DatiCatastali->Post();
        if (InEdit(DatiGenerali)) DatiGenerali.Post();
    } catch (...) {
        // The failure reaches the user; the cadastral row typed stays in the edits.
        if (InEdit(*DatiCatastali)) DatiCatastali->Cancel();
        throw;
    }
    // Reads back what was posted, so the strings show the shortened texts and the change flag
    // clears.
    LoadCadastralData();
    // The edits went through clones, so the document's own datasets are resynchronised to pick
    // them up.
    FDocument.DatiGenerali.Resync();
    FDocument.Certificazioni.Resync();
    FDocument.Connection.SetModified(true);
}

// Also discards the reason and drafting data proposed by the constructor, since they wait in the
// same edit; they are not proposed again on this object.
void TAttestatoCertificazionePiemonte::CancelEdits()
{
    using namespace piemonte_dati;
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
    if (InEdit(*DatiCatastali)) DatiCatastali->Cancel();
    LoadCadastralData();
}

// Stops at the first missing item, so the user sees one warning at a time. It reads the buffer and
// changes nothing.
void TAttestatoCertificazionePiemonte::CheckData()
{
    using namespace piemonte_dati;
    const Variant anno = Campo(DatiGenerali, "AnnoCostruzione");
    if (anno.IsNullOrEmpty() || anno.AsFloat() < 1) throw EWarning("Anno di costruzione non valido");
    // Text made only of spaces counts as missing.
    if (Trimmed(Text(Campo(Certificazioni, "ERTipologiaEdiliziaAltro"))).empty())
        throw EWarning("Inserire la tipologia dell'edificio");
    if (Vuoto(Campo(Certificazioni, "MotivazioneRilascio")))
        throw EWarning("Inserire la motivazione del rilascio del certificato");
    if (Vuoto(Campo(Certificazioni, "DatiRedazione")))
        throw EWarning("Inserire il tipo di dati utilizzati per la redazione");
    if (Vuoto(Campo(Certificazioni, "VeNetCombustibileRiscaldamento")))
        throw EWarning("Inserire il combustibile per il riscaldamento");
    if (Vuoto(Campo(Certificazioni, "VeNetCombustibileACS")))
        throw EWarning("Inserire il combustibile per la produzione di acqua calda sanitaria");
}

std::string TAttestatoCertificazionePiemonte::UnitLabel() const
{
    const engine::IUNIEnginePtr e = FDocument.HasEngine() ? FDocument.GetEngine() : FDocument.NewEngine();
    const int k = FDocument.GetClassificazione();
    // The range test must come before the cast to TUNIClasse. Without an engine, or with a class
    // outside 0 to 14 such as -1, the label falls back to square metres.
    const bool area = !e || k < 0 || k > 14 || e->IsIndiceSuSuperficie(engine::TUNIClasse(k));
    return area ? "kWh/m\u00b2" : "kWh/m\u00b3";
}

void TAttestatoCertificazionePiemonte::ImportCoCertifier(const db::TDataSet &Soggetto)
{
    SetGen("NomeSoggettoCertificatore2", piemonte_dati::Campo(Soggetto, "NomeSoggetto"));
    SetGen("CognomeSoggettoCertificatore2", piemonte_dati::Campo(Soggetto, "CognomeSoggetto"));
}

std::string TAttestatoCertificazionePiemonte::EsportaCoCertificatore(framework::TArchiveSoggetti &Archivio)
{
    const std::string cognome = Text(piemonte_dati::Campo(DatiGenerali, "CognomeSoggettoCertificatore2"));
    const std::string nome = Text(piemonte_dati::Campo(DatiGenerali, "NomeSoggettoCertificatore2"));
    const std::string nominativo = cognome + " " + nome;
    // The joined name always contains the separating space, so it has to be trimmed before the
    // empty test.
    if (Trimmed(nominativo).empty())
        throw EWarning("Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
    // The callback puts the name it is handed into RagioneSociale, while surname and first name go
    // in as typed. It captures locals by reference, so it must not outlive this call.
    return AccodaSoggettoEsportato(Archivio, nominativo, 0, [&](db::TQXTable &t, const std::string &unico) {
        t.FieldByName("RagioneSociale").SetValue(unico);
        t.FieldByName("CognomeSoggetto").SetValue(cognome);
        t.FieldByName("NomeSoggetto").SetValue(nome);
    });
}

void TAttestatoCertificazionePiemonte::ImportaScenario(const IXMLNodePtr &Scenario)
{
    if (!Scenario) return;
    const IXMLNodePtr interventi = Scenario->GetChild("interventi");
    bool trovato = false;
    // Stops at the first matching child; an empty list leaves the flag false and leads to the
    // warning.
    for (int i = 0; i < interventi->GetChildCount() && !trovato; ++i)
        trovato = interventi->GetChild(i)->GetName() == "intervento";
    if (!trovato) throw EWarning("Non sono stati aggiunti interventi migliorativi");
    // The achievable index is the whole scenario's, not one measure's.
    const IXMLNodePtr ep = Scenario->FindChild("EP");
    // A scenario without an EP node stores 0. The value stays pending in the buffer until
    // SaveData.
    SetCert("EPglRagg", Variant(ep ? ep->GetAsFloat() : 0.0));
}

} // namespace kelvo::certificates

#include "audit/ui/RelazioneDiagnosiOpzioni.h"

#include "editor/SoggettiRegole.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::audit::ui {

namespace {

bool InModificaOpzioni(const db::TDataSet &D) { return D.Active() && (D.State() == db::dsEdit || D.State() == db::dsInsert); }

} // namespace

TOpzioniRelazioneDiagnosi::TOpzioniRelazioneDiagnosi(document::TDocument &Doc, const Variant &Id)
    : Document(Doc),
      CertificationId(!Id.IsNullOrEmpty() || !Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty()
                          ? Id
                          : Doc.Certificazioni.FieldByName("ID").Value())
{
    if (!Doc.DatiGenerali.Active()) Doc.DatiGenerali.Open();
    if (!Doc.Certificazioni.Active()) Doc.Certificazioni.Open();
    db::CloneDataSet(DatiGenerali, Doc.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Doc.Certificazioni, db::ltUnspecified);
    DatiGenerali.First();
    if (!CertificationId.IsNullOrEmpty()) Certificazioni.Locate("ID", CertificationId);
    ApriDettagli();
}

TOpzioniRelazioneDiagnosi::~TOpzioniRelazioneDiagnosi()
{
    try {
        CancelEdits();
    } catch (...) {
    }
}

const std::vector<std::string> &TOpzioniRelazioneDiagnosi::ColonneCatastali()
{
    static const std::vector<std::string> c{"Sezione", "Foglio", "Mappale", "Subalterno"};
    return c;
}

void TOpzioniRelazioneDiagnosi::ApriDettagli()
{
    // Bound, never written into the command.
    const Variant id = Variant::Array({CertificationId.IsNullOrEmpty() ? Variant(0) : CertificationId});
    catastaliQuery_ =
        db::NewSQLQuery(Document.Connection, "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ?", id);
    catastaliQuery_->Open();
    DatiCatastali.Carica(*catastaliQuery_);
    sitiQuery_ = db::NewSQLQuery(Document.Connection, "SELECT * FROM Certificazioni_SitiAzienda WHERE ParentID = ?", id);
    sitiQuery_->Open();
    SitiAzienda.Carica(*sitiQuery_);
    certificazioneModificata_ = false;
}

Variant TOpzioniRelazioneDiagnosi::Valore(const std::string &Colonna) const
{
    db::TField *f = DatiGenerali.Active() && !DatiGenerali.IsEmpty() ? DatiGenerali.FindField(Colonna) : nullptr;
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}

std::string TOpzioniRelazioneDiagnosi::Testo(const std::string &Colonna) const
{
    const Variant v = Valore(Colonna);
    return v.IsNullOrEmpty() ? std::string() : v.AsString();
}

void TOpzioniRelazioneDiagnosi::SetValore(const std::string &Colonna, const Variant &V)
{
    if (Preparing || !DatiGenerali.Active() || DatiGenerali.IsEmpty() || !DatiGenerali.FindField(Colonna)) return;
    const Variant prima = Valore(Colonna);
    if (prima.IsNullOrEmpty() == V.IsNullOrEmpty() && (V.IsNullOrEmpty() || prima.AsString() == V.AsString())) return;
    if (!InModificaOpzioni(DatiGenerali)) DatiGenerali.Edit();
    DatiGenerali.FieldByName(Colonna).SetValue(V);
}

void TOpzioniRelazioneDiagnosi::MarcaCertificazione()
{
    if (Preparing) return;
    certificazioneModificata_ = true;
    if (Certificazioni.Active() && !Certificazioni.IsEmpty() && !InModificaOpzioni(Certificazioni)) Certificazioni.Edit();
}

void TOpzioniRelazioneDiagnosi::SetDettaglio(certificates::TRigheDettaglio &Righe, int Riga, const std::string &Colonna,
                                             const std::string &Testo)
{
    if (Preparing) return;
    if (int(Testo.size()) > kLunghezzaDettaglio)
        throw EWarning("Il testo non pu\u00f2 superare " + std::to_string(kLunghezzaDettaglio) + " caratteri.");
    Righe.SetValore(Riga, Colonna, Testo.empty() ? Variant::Null() : Variant(Testo));
    MarcaCertificazione();
}

int TOpzioniRelazioneDiagnosi::AggiungiDettaglio(certificates::TRigheDettaglio &Righe)
{
    const int r = Righe.Aggiungi({{"ParentID", CertificationId}});
    MarcaCertificazione();
    return r;
}

void TOpzioniRelazioneDiagnosi::EliminaDettaglio(certificates::TRigheDettaglio &Righe, int Riga)
{
    if (Riga < 0 || Riga >= Righe.Count()) return;
    MarcaCertificazione();
    Righe.Elimina(Riga);
}

bool TOpzioniRelazioneDiagnosi::Modified() const
{
    return InModificaOpzioni(DatiGenerali) || InModificaOpzioni(Certificazioni) || certificazioneModificata_ ||
           DatiCatastali.Modificate() || SitiAzienda.Modificate();
}

void TOpzioniRelazioneDiagnosi::Apply()
{
    if (InModificaOpzioni(DatiGenerali)) DatiGenerali.Post();
    if (InModificaOpzioni(Certificazioni)) Certificazioni.Post();
    DatiCatastali.Salva(*catastaliQuery_);
    SitiAzienda.Salva(*sitiQuery_);
    certificazioneModificata_ = false;
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    if (Document.Subalterni.Active()) Document.Subalterni.Resync();
    Document.Connection.SetModified(true);
}

void TOpzioniRelazioneDiagnosi::CancelEdits()
{
    if (InModificaOpzioni(DatiGenerali)) DatiGenerali.Cancel();
    if (InModificaOpzioni(Certificazioni)) Certificazioni.Cancel();
    if (catastaliQuery_) DatiCatastali.Carica(*catastaliQuery_);
    if (sitiQuery_) SitiAzienda.Carica(*sitiQuery_);
    certificazioneModificata_ = false;
}

void TOpzioniRelazioneDiagnosi::CheckStampa() const
{
    if (!Document.HasEngine()) throw EWarning("Calcolo non ancora effettuato");
}

std::string TOpzioniRelazioneDiagnosi::EsportaSoggetto(db::TDataSet &Soggetti, const std::string &Colonna)
{
    return editor::EsportaSoggetto(Soggetti, Testo(Colonna));
}

} // namespace kelvo::audit::ui

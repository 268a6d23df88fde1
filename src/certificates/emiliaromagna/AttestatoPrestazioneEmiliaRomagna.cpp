/*
 * Holds the state behind the certificate dialog for the Emilia-Romagna energy registry, from its
 * presets to the XML that is exported or printed. Free functions reduce the calculated plants to
 * one code, one power and one presence flag per service. The constructor clones the document's
 * datasets and loads the cadastral and improvement rows, then Execute runs Prepara, shows the
 * dialog and ends in Annulla. Edits wait in the clones and row lists until ApplyChanges posts them
 * and resyncs the document. Both XML paths call ApplyChanges first and then hand the values to
 * BuildSaceXML through DatiSace.
 */
#include "AttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/SoggettiEsportati.h"

#include "certificates/emiliaromagna/DatiAggiuntiviSACEEmiliaRomagna.h"
#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/Certificazioni.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <cstdio>

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

namespace attestatoer_detail {

// Text made of blanks alone counts as empty here, so Prepara may fill such a field from the
// document's general data.
bool VuotoER(const Variant &v) { return v.IsNullOrEmpty() || Trim(v.AsString()).empty(); }

// Null and empty values both become an empty string, so callers can compare or concatenate without
// testing for Null first.
std::string TestoVariantER(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

}  // namespace attestatoer_detail

using namespace attestatoer_detail;

// --- Plant summaries

int GetSistemaGenerazione(const IUNICertificazionePtr &C, TUNIServizio S)
{
    // Code 1 is the generic answer: it is returned when no generator matches, when two matching
    // generators have different codes, or when the common code is 1 itself. Codes 3 and 3 give 3,
    // codes 3 and 5 give 1. A plant linked to several zones is visited once per zone, which is
    // harmless because it repeats the same codes.
    int codice = 0;
    bool primo = true, diversi = false;
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto l = links->GetItem(k);
            const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
            // The service is tested twice: on the link between zone and plant, and below on the
            // generator, since a plant may serve a zone for heating with one generator and for hot
            // water with another.
            if (!p || !l->GetServizi().Contains(S)) continue;
            const IUNIGeneratoriPtr g = p->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                // Generators that support IUNIGeneratoreST are left out here and in
                // GetPotenzaServizio, so they change neither the code nor the power of a service.
                if (Supports<IUNIGeneratoreST>(gen) || !gen->GetServizi().Contains(S)) continue;
                const int c = GetCodiceSistemaGenerazione(*gen, S);
                if (primo) {
                    codice = c;
                    primo = false;
                } else if (c != codice)
                    diversi = true;
            }
        }
    }
    return primo || diversi || codice == 1 ? 1 : codice;
}

// Adds up the certificate's share of every plant linked for the service. A plant of power 24
// serving zones of 60 and 40 gives 60 * 24 / 100 = 14.4 to a certificate with the first zone
// alone; with both zones in it the shares are 14.4 and 9.6, so the plant is still counted once.
double GetPotenzaServizio(const IUNICertificazionePtr &C, TUNIServizio S)
{
    double r = 0;
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto l = links->GetItem(k);
            const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
            if (!p || !l->GetServizi().Contains(S)) continue;
            double potenza = 0;
            const IUNIGeneratoriPtr g = p->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                if (Supports<IUNIGeneratoreST>(gen) || !gen->GetServizi().Contains(S)) continue;
                // Cooling reads GetPnc; heating and hot water both read GetPnh.
                potenza += S == ueServizioRaffrescamento ? gen->GetPnc() : gen->GetPnh();
            }
            // The plant's power shared out by the areas of all the zones it serves for the service.
            double area = 0;
            const IUNIZoneTermicheListPtr servite = p->GetZoneTermiche(S);
            for (int i = 0; servite && i < servite->GetCount(); ++i) area += servite->GetItem(i)->GetSuperficieUtile();
            // A plant whose served zones have no useful area adds nothing, which also avoids a
            // division by zero.
            if (area > 0) r += z->GetSuperficieUtile() * potenza / area;
        }
    }
    return r;
}

// A code is returned only if all the certificate's zones share it; otherwise, or without zones,
// the result is the generic 1. Unlike GetSistemaGenerazione it compares zones the service does not
// reach as well. The empty test must stay ahead of front(), which is undefined on an empty vector.
int GetSistemaEmissione(const IUNICertificazionePtr &C, TUNIServizio S)
{
    const std::vector<TZonaER> zone = ZoneCertificazioneER(C);
    if (zone.empty()) return 1;
    const int primo = GetCodiceSistemaEmissione(*zone.front(), S);
    for (const TZonaER &z : zone)
        if (GetCodiceSistemaEmissione(*z, S) != primo) return 1;
    return primo;
}

namespace attestatoer_detail {

// It is enough that a plant linked for the service has at least one generator; the generators' own
// services are not looked at. A service can therefore be present while GetSistemaGenerazione finds
// no matching generator and answers 1.
bool ZonaServita(const TUNIZonaTermica &Z, TUNIServizio S)
{
    const IUNICentraliTermicheItemsPtr links = Z.GetCentraliTermiche();
    for (int k = 0; links && k < links->GetCount(); ++k) {
        const auto l = links->GetItem(k);
        const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
        if (p && l->GetServizi().Contains(S) && p->GetGeneratori() && p->GetGeneratori()->GetCount() > 0) return true;
    }
    return false;
}

}  // namespace attestatoer_detail

// Every counted zone must be served: heating in two zones out of three gives false. For hot water,
// zones that do not produce it are skipped, so they cannot turn the answer to false. If no zone is
// counted the service is absent.
bool IsServizioPresente(const IUNICertificazionePtr &C, TUNIServizio S)
{
    int contate = 0;
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        if (S == ueServizioAcquaCalda && !z->GetProduzioneACS()) continue;
        ++contate;
        if (!ZonaServita(*z, S)) return false;
    }
    return contate > 0;
}

// The looser test, where one served zone is enough. Prepara uses it for cooling, which may cover
// just part of the certificate.
bool IsServizioPresenteInUnaZona(const IUNICertificazionePtr &C, TUNIServizio S)
{
    for (const TZonaER &z : ZoneCertificazioneER(C))
        if (ZonaServita(*z, S)) return true;
    return false;
}

// --- The dialog's model

TAttestatoPrestazioneEmiliaRomagna::TAttestatoPrestazioneEmiliaRomagna(document::TDocument &Doc,
                                                                       TArchiveEmiliaRomagna *A)
    : Document(Doc), Archivio(A)
{
    // Both checks come before the first read: the ID needs a current certificate record, and
    // Prepara later uses the archive without testing the pointer.
    if (!A)
        throw EWarning(std::string("Archivio \"") + kArchivioER +
                       "\" non disponibile: i codici del catasto energetico non possono essere mostrati");
    if (!Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FID = Doc.Certificazioni.FieldByName("ID").AsInteger();
    db::CloneDataSet(DatiGenerali, Doc.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Doc.Certificazioni, db::ltUnspecified);
    // The filter narrows the clone to the chosen certificate, so First() lands on it and the later
    // reads and writes by column name refer to that record.
    Certificazioni.SetFilter("ID = " + std::to_string(FID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
    DatiCatastali = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ?",
                                    Variant(FID));
    DatiCatastali->Open();
    // The rows are copied into a list that the dialog edits. The open query keeps the stored
    // state, from which Annulla reloads and into which ApplyChanges saves.
    RigheCatastali.Carica(*DatiCatastali);
    Interventi = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Certificazioni_Interventi WHERE ParentID = ?",
                                 Variant(FID));
    Interventi->Open();
    RigheInterventi.Carica(*Interventi);
    if (Doc.HasEngine()) {
        Engine = Doc.GetEngine();
        // The calculation is matched by the record's ID. If the engine has no such certificate,
        // Riepilogo keeps its default content.
        const IUNICertificazionePtr c = Engine ? Engine->GetCertificazioni()->FindByID(FID) : nullptr;
        if (c) Riepilogo = CalcolaRiepilogoER(Engine, c);
    }
}

TAttestatoPrestazioneEmiliaRomagna::~TAttestatoPrestazioneEmiliaRomagna() = default;

// An inactive dataset counts as not being edited. This test guards each Post and Cancel on the two
// clones, so those run only when an edit is open.
bool TAttestatoPrestazioneEmiliaRomagna::InEdit(const db::TDataSet &D) const
{
    return D.Active() && (D.State() == db::dsEdit || D.State() == db::dsInsert);
}

void TAttestatoPrestazioneEmiliaRomagna::EditCertificazioni()
{
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
}

// A column the dataset does not have reads as Null instead of raising an error, so a misspelt name
// shows up as a missing value. Imposta goes through FieldByName instead.
Variant TAttestatoPrestazioneEmiliaRomagna::Valore(const std::string &Colonna) const
{
    const db::TField *f = Certificazioni.FindField(Colonna);
    return f ? f->Value() : Variant::Null();
}

Variant TAttestatoPrestazioneEmiliaRomagna::ValoreGenerale(const std::string &Colonna) const
{
    const db::TField *f = DatiGenerali.FindField(Colonna);
    return f ? f->Value() : Variant::Null();
}

// Null reads as 0. Where 0 is itself a valid choice, as for ERTipoRilascio in Prepara, use Valore
// to tell the two apart.
int TAttestatoPrestazioneEmiliaRomagna::Intero(const std::string &Colonna) const
{
    const Variant v = Valore(Colonna);
    return v.IsNullOrEmpty() ? 0 : v.AsInteger();
}

// The common way to write a certificate column: it opens the edit if needed and keeps
// ERTipoIntervento in step with ERTipoRilascio. The linked column is written directly, not through
// another call of Imposta.
void TAttestatoPrestazioneEmiliaRomagna::Imposta(const std::string &Colonna, const Variant &V)
{
    EditCertificazioni();
    Certificazioni.FieldByName(Colonna).SetValue(V);
    if (Colonna == "ERTipoRilascio") {
        // A new building is always the intervention of that kind.
        const int codice = V.IsNullOrEmpty() ? -1 : V.AsInteger();
        // Release type 1 forces the new-building intervention. Moving from 1 to 2 clears that
        // value, as it no longer fits, while an intervention of another kind is kept. A Null type
        // becomes -1 and behaves like the types other than 1.
        if (codice == 1)
            Certificazioni.FieldByName("ERTipoIntervento").SetValue(Variant(kInterventoNuovaCostruzioneER));
        else if (Intero("ERTipoIntervento") == kInterventoNuovaCostruzioneER)
            Certificazioni.FieldByName("ERTipoIntervento").SetValue(Variant::Null());
        InterventoAbilitato = codice != 1;
    }
}

void TAttestatoPrestazioneEmiliaRomagna::SetCertificazione(const std::string &Colonna, const Variant &V)
{
    Imposta(Colonna, V);
}

void TAttestatoPrestazioneEmiliaRomagna::SetDatiGenerali(const std::string &Colonna, const Variant &V)
{
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    DatiGenerali.FieldByName(Colonna).SetValue(V);
}

// The state of the datasets is tested, not their values: writing back the same value also counts
// as a change, because it opens an edit.
bool TAttestatoPrestazioneEmiliaRomagna::Modificato() const
{
    return InEdit(Certificazioni) || InEdit(DatiGenerali) || RigheCatastali.Modificate() ||
           RigheInterventi.Modificate();
}

// The archive's table of municipalities is asked first, by municipality and province together; the
// general data's own code is the fallback. With neither, the result is 0, which DatiMancanti
// reports as a missing municipality.
int TAttestatoPrestazioneEmiliaRomagna::CalcolaCodiceCatastaleID()
{
    Variant codice = Variant::Null();
    if (auto *m = dynamic_cast<framework::TDocsManager *>(Document.Owner()))
        if (framework::TArchiveBase *dati = m->GetArchiveData();
            dati && dati->Connection.Database().TableExists("ComuniEmiliaRomagna"))
            codice = db::LookupValue(dati->Connection,
                                     "SELECT TOP 1 CodiceCatastaleSACE FROM ComuniEmiliaRomagna WHERE Comune = ? AND "
                                     "Provincia = ?",
                                     Variant::Array({ValoreGenerale("Comune"), ValoreGenerale("Provincia")}));
    if (codice.IsNullOrEmpty()) codice = ValoreGenerale("CodiceCatastale");
    return codice.IsNullOrEmpty() ? 0 : Archivio->GetCodiceCatastaleID(codice.AsString());
}

// Brings the certificate in line with the general data and the calculation before the dialog
// shows. Order matters: the sections need the cadastral ID, and the plant blocks need the
// endowment bits and the hot-water type set before them.
void TAttestatoPrestazioneEmiliaRomagna::Prepara()
{
    FPreparazione = true;
    CodiceCatastaleID = CalcolaCodiceCatastaleID();
    Sezioni = Archivio->Sezioni(CodiceCatastaleID);

    // Release type.
    const Variant ti = ValoreGenerale("TipoIntervento"), tii = ValoreGenerale("TipoInterventoImpianto");
    const int tipoIntervento = ti.IsNullOrEmpty() ? 0 : ti.AsInteger();
    const int tipoImpianto = tii.IsNullOrEmpty() ? 0 : tii.AsInteger();
    // The general data decide first: intervention 1 gives release 1, any other work on building or
    // plant gives 2. With neither, a stored 0 or 3 is kept and the rest falls back to 0. A stored
    // 2 thus becomes 0 once the general data no longer declare any work, while a stored 3 stays.
    int rilascio;
    if (tipoIntervento == 1)
        rilascio = 1;
    else if (tipoIntervento != 0 || tipoImpianto != 0)
        rilascio = 2;
    else {
        const Variant s = Valore("ERTipoRilascio");
        rilascio = !s.IsNullOrEmpty() && (s.AsInteger() == 0 || s.AsInteger() == 3) ? s.AsInteger() : 0;
    }
    const Variant memorizzato = Valore("ERTipoRilascio");
    // Written only when it differs, so an unchanged type does not by itself open an edit.
    if (memorizzato.IsNullOrEmpty() || memorizzato.AsInteger() != rilascio) Imposta("ERTipoRilascio", Variant(rilascio));
    // Set again here because Imposta, which also updates this flag, is skipped when the stored
    // type was already right.
    InterventoAbilitato = rilascio != 1;
    RilascioAbilitato = rilascio == 0 || rilascio == 3;
    if (Valore("ERTitoloAbilitativo").IsNull()) Imposta("ERTitoloAbilitativo", Variant(0));
    if (Valore("ERAltriSistemi").IsNull()) Imposta("ERAltriSistemi", Variant(std::string("Nessuno")));
    // What the document holds, where the certificate has none: the permit of
    // the general data, the floor typed for the certificate or its rooms' floor.
    if (VuotoER(Valore("ERTitoloAbilitativoNumero")) && !VuotoER(ValoreGenerale("NumConcessione")))
        Imposta("ERTitoloAbilitativoNumero", ValoreGenerale("NumConcessione"));
    if (Valore("ERTitoloAbilitativoData").IsNullOrEmpty() && !ValoreGenerale("DataConcessione").IsNullOrEmpty())
        Imposta("ERTitoloAbilitativoData", ValoreGenerale("DataConcessione"));
    if (VuotoER(Valore("ERPiano"))) {
        const Variant piano = VuotoER(Valore("Piano")) ? certificates::PianoCertificazione(Document.Connection, FID) : Valore("Piano");
        if (!piano.IsNullOrEmpty()) Imposta("ERPiano", piano);
    }

    // Everything below reads the calculated summary. Without an engine just the defaults above are
    // applied, and the plant and envelope flags keep the values they had.
    if (!HasEngine()) {
        FPreparazione = false;
        return;
    }
    const IUNICertificazionePtr &c = Riepilogo.Certificazione;
    CO2 = Riepilogo.Caratteristiche.CO2;

    // Plant endowment: the calculation says which services are there.
    for (bool &a : DotazioneAbilitata) a = false;
    // Bit 3 is kept from the stored value and bits 0 to 2 are worked out again. A stored 15 with
    // heating and hot water but no cooling becomes 8 + 1 + 4 = 13.
    int dotazione = Intero("ERDotazioneImpiantistica") & 8;
    if (IsServizioPresente(c, ueServizioRiscaldamento)) dotazione |= 1;
    if (IsServizioPresenteInUnaZona(c, ueServizioRaffrescamento)) dotazione |= 2;
    if (IsServizioPresente(c, ueServizioAcquaCalda)) dotazione |= 4;
    Imposta("ERDotazioneImpiantistica", Variant(dotazione));

    // Hot-water type.
    if ((dotazione & 5) == 5 && Riepilogo.RiscACSCombinato) {
        // Reached when bits 0 and 2 are both set, as in 5 or 7, and the summary says the two
        // services are combined. Clearing TipologiaACSAbilitata locks the choice and also skips
        // the separate hot-water block further down.
        Imposta("ERTipologiaImpiantoACS", Variant(kACSCombinataER));
        TipologiaACSConCombinata = true;
        TipologiaACSAbilitata = false;
    } else {
        // A combined type left from an earlier calculation is cleared; otherwise
        // PannelloACSVisibile would go on hiding the hot-water fields.
        if (Intero("ERTipologiaImpiantoACS") == kACSCombinataER) Imposta("ERTipologiaImpiantoACS", Variant::Null());
        TipologiaACSConCombinata = false;
        TipologiaACSAbilitata = true;
    }

    if (dotazione & 1) {
        const int codice = GetSistemaGenerazione(c, ueServizioRiscaldamento);
        const int s = Intero("ERSistemaGenerazione");
        // A generic code keeps a more precise choice of the user.
        if (!(codice == 1 && (s == 2 || s == 3))) {
            // A calculated 5 replaces a stored 3 and locks the choice; a calculated 1 is written
            // over anything but 2 or 3 and leaves the choice open. When a stored 2 or 3 is kept,
            // neither this value nor the flag is touched.
            Imposta("ERSistemaGenerazione", Variant(codice));
            GenerazioneAbilitata = codice == 1;
        }
        Box.PotenzaRisc = GetPotenzaServizio(c, ueServizioRiscaldamento);
        // With a combined plant the average is asked for with 3 instead of 1. In that case the
        // hot-water block, which asks with 2, does not run.
        Box.RendimentoRisc = GetRendimentoMedio(c, Riepilogo.RiscACSCombinato ? 3 : 1);
        const int emissione = GetSistemaEmissione(c, ueServizioRiscaldamento);
        // Code 1 means the zones disagree or have no specific code, so the user's choice is left
        // alone. A specific code overwrites and locks it.
        if (emissione != 1) {
            Imposta("ERSistemaEmissione", Variant(emissione));
            EmissioneAbilitata = false;
        }
    }
    if (dotazione & 2) {
        const int codice = GetSistemaGenerazione(c, ueServizioRaffrescamento);
        // For cooling a generic code is never written, so whatever the user chose stays in place,
        // unlike the heating code above.
        if (codice != 1) {
            Imposta("ERSistemaGenerazioneRaff", Variant(codice));
            GenerazioneRaffAbilitata = false;
        }
        Box.PotenzaRaff = GetPotenzaServizio(c, ueServizioRaffrescamento);
        Box.EERRaff = GetRendimentoMedio(c, 4);
        const int emissione = GetSistemaEmissione(c, ueServizioRaffrescamento);
        if (emissione != 1) {
            Imposta("ERSistemaEmissioneRaff", Variant(emissione));
            EmissioneRaffAbilitata = false;
        }
    }
    if ((dotazione & 4) && TipologiaACSAbilitata) {
        const int codice = GetSistemaGenerazione(c, ueServizioAcquaCalda);
        const int s = Intero("ERSistemaGenerazioneACS");
        // Same rule as for heating, with 11 and 12 as the precise choices that a generic code must
        // not overwrite.
        if (!(codice == 1 && (s == 11 || s == 12))) {
            Imposta("ERSistemaGenerazioneACS", Variant(codice));
            GenerazioneACSAbilitata = codice == 1;
        }
        Box.PotenzaACS = GetPotenzaServizio(c, ueServizioAcquaCalda);
        Box.RendimentoACS = GetRendimentoMedio(c, 2);
    }

    // Envelope: a building without roof or floor says so.
    const TCaratteristiche &k = Riepilogo.Caratteristiche;
    // A transmittance within 1e-8 of zero is read as no roof at all: the matching code is preset
    // and locked. In the other branch a leftover "absent" code is cleared, so DatiMancanti asks
    // for a real one instead of accepting a roof that is said not to exist. The floor below
    // follows the same pattern.
    if (std::fabs(k.ChiusureCoperturaU) <= 1e-8) {
        Imposta("ERChiusureCopertura", Variant(kCoperturaAssentePre2015ER));
        FiltroCopertura = false;
        CoperturaAbilitata = false;
    } else {
        if (Intero("ERChiusureCopertura") == kCoperturaAssentePre2015ER) Imposta("ERChiusureCopertura", Variant::Null());
        FiltroCopertura = true;
        CoperturaAbilitata = true;
    }
    if (std::fabs(k.ChiusureBasamentoU) <= 1e-8) {
        Imposta("ERChiusureBasamento", Variant(kBasamentoAssentePre2015ER));
        FiltroBasamento = false;
        BasamentoAbilitato = false;
    } else {
        if (Intero("ERChiusureBasamento") == kBasamentoAssentePre2015ER) Imposta("ERChiusureBasamento", Variant::Null());
        FiltroBasamento = true;
        BasamentoAbilitato = true;
    }
    FPreparazione = false;
    // Must follow the last Imposta, since it posts all the presets in one go. The certificate is
    // then out of edit, and Modificato does not report the presets as changes of the user.
    SalvaPreimpostazioni();
}

// Once posted, these values are beyond the reach of Annulla: closing the dialog without applying
// does not bring the earlier ones back.
void TAttestatoPrestazioneEmiliaRomagna::SalvaPreimpostazioni()
{
    // The defaults and the calculation's presets are stored as the dialog
    // opens; only what the user types afterwards waits for "Applica".
    if (!InEdit(Certificazioni)) return;
    Certificazioni.Post();
    Document.Certificazioni.Resync();
    Document.Connection.SetModified(true);
}

// Owners add up, one per line, so dragging a second name keeps the first. In the other columns the
// new name replaces the old one. An empty result is stored as Null.
void TAttestatoPrestazioneEmiliaRomagna::ImportaSoggetto(const std::string &Colonna, const std::string &Nome)
{
    std::string t = Nome;
    if (Colonna == "ERProprietario") {
        const std::string prima = TestoVariantER(Valore(Colonna));
        if (!prima.empty()) t = prima + "\r\n" + Nome;
    }
    Imposta(Colonna, t.empty() ? Variant::Null() : Variant(t));
}

// The text is split at its first blank, the first word being taken as the surname: "Verdi Anna
// Maria" gives "Verdi" and "Anna Maria". A single word is all surname and leaves the name empty. A
// blank field raises a warning before the archive is touched.
std::string TAttestatoPrestazioneEmiliaRomagna::EsportaSoggetto(framework::TArchiveSoggetti &A,
                                                                const std::string &Colonna)
{
    const std::string testo = Trim(TestoVariantER(Valore(Colonna)));
    if (testo.empty()) throw EWarning("Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
    const size_t blank = testo.find(' ');
    const std::string cognome = blank == std::string::npos ? testo : testo.substr(0, blank);
    const std::string nome = blank == std::string::npos ? std::string() : Trim(testo.substr(blank + 1));
    return AccodaSoggettoEsportato(A, testo, 0, [&](db::TQXTable &t, const std::string &unico) {
        // The company name takes the text handed in by AccodaSoggettoEsportato, not the field's
        // own text.
        t.FieldByName("RagioneSociale").SetValue(unico);
        t.FieldByName("CognomeSoggetto").SetValue(cognome);
        t.FieldByName("NomeSoggetto").SetValue(nome);
    });
}

// Drops open edits and reloads both row lists from their queries. After ApplyChanges no edit is
// open and the queries hold the saved rows, so calling it then loses nothing.
void TAttestatoPrestazioneEmiliaRomagna::Annulla()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
    RigheCatastali.Carica(*DatiCatastali);
    RigheInterventi.Carica(*Interventi);
}

// Annulla runs on both ways out, so what was not applied is discarded even when the dialog closes
// normally or throws. The exception is passed on after the clean-up. Without a ShowModal function
// it just prepares and then drops what is still pending.
void TAttestatoPrestazioneEmiliaRomagna::Execute(const std::function<void()> &ShowModal)
{
    try {
        Prepara();
        if (ShowModal) ShowModal();
    } catch (...) {
        Annulla();
        throw;
    }
    Annulla();
}

// The clones are posted and the rows saved before the document's datasets are resynced, so that
// these pick up the new values. The document is marked modified even if nothing was being edited.
void TAttestatoPrestazioneEmiliaRomagna::ApplyChanges()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    if (InEdit(Certificazioni)) Certificazioni.Post();
    RigheCatastali.Salva(*DatiCatastali);
    RigheInterventi.Salva(*Interventi);
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    Document.Connection.SetModified(true);
}

bool TAttestatoPrestazioneEmiliaRomagna::PannelloInterventoVisibile() const
{
    const int r = Intero("ERTipoRilascio");
    return !Valore("ERTipoRilascio").IsNullOrEmpty() && (r == 1 || r == 2);
}

// Nested in the intervention panel: permit kinds 0 and 1 ask for a number and a date. DatiMancanti
// uses these same visibility tests, so a field the user cannot see is not demanded; change the two
// together.
bool TAttestatoPrestazioneEmiliaRomagna::PannelloTitoloVisibile() const
{
    const Variant t = Valore("ERTitoloAbilitativo");
    return PannelloInterventoVisibile() && !t.IsNullOrEmpty() && (t.AsInteger() == 0 || t.AsInteger() == 1);
}

// Bit is a position, not a mask: 0 heating, 1 cooling, 2 hot water, as set in Prepara. With an
// endowment of 13, bit 1 gives (13 >> 1) & 1 = 0, so the cooling page is hidden.
bool TAttestatoPrestazioneEmiliaRomagna::PaginaVisibile(int Bit) const
{
    return (Intero("ERDotazioneImpiantistica") >> Bit) & 1;
}

bool TAttestatoPrestazioneEmiliaRomagna::PannelloACSVisibile() const
{
    return PaginaVisibile(2) && Intero("ERTipologiaImpiantoACS") != kACSCombinataER;
}

bool TAttestatoPrestazioneEmiliaRomagna::SottoMetodoVisibile() const
{
    return Intero("ERMetodoCalcolo") == kMetodoConSottoMetodoPre2015ER;
}

// Collects every gap instead of stopping at the first, so the user sees them all in one message.
// An empty list means the data are complete.
std::vector<std::string> TAttestatoPrestazioneEmiliaRomagna::DatiMancanti() const
{
    std::vector<std::string> r;
    auto nullo = [&](const char *c) { return Valore(c).IsNullOrEmpty(); };
    auto vuoto = [&](const char *c) { return TestoVariantER(Valore(c)).empty(); };
    auto dataNulla = [&](const char *c) {
        const Variant v = Valore(c);
        // A date whose serial number rounds to 0 counts as not entered, like Null.
        return v.IsNullOrEmpty() || std::llround(v.AsDateTime()) == 0;
    };
    // A coded combo: Null, or code 1 with its free text empty.
    auto codice = [&](const std::string &c) {
        const Variant v = Valore(c);
        if (v.IsNullOrEmpty()) return true;
        return v.AsInteger() == kAltroER && TestoVariantER(Valore(c + "Altro")).empty();
    };
    auto se = [&](bool mancante, const std::string &voce) {
        if (mancante) r.push_back(voce);
    };
    se(nullo("ERTipoRilascio"), "Tipo di rilascio");
    se(dataNulla("DataRilascio"), "Data di rilascio");
    if (PannelloInterventoVisibile()) {
        se(nullo("ERTipoIntervento"), "Tipo di intervento");
        se(nullo("ERTitoloAbilitativo"), "Titolo abilitativo");
    }
    if (PannelloTitoloVisibile()) {
        se(vuoto("ERTitoloAbilitativoNumero"), "Numero del titolo abilitativo");
        se(dataNulla("ERTitoloAbilitativoData"), "Data del titolo abilitativo");
    }
    se(Trim(TestoVariantER(Valore("ERProprietario"))).empty(), "Proprietario edificio");
    se(TestoVariantER(ValoreGenerale("Indirizzo")).empty(), "Indirizzo edificio");
    se(TestoVariantER(ValoreGenerale("Civico")).empty(), "Numero civico edificio");
    // The register refuses a file without its own code of the municipality.
    se(CodiceCatastaleID == 0, "Comune dell'edificio (codice catastale del registro)");
    se(RigheCatastali.Count() == 0, "Dati catastali");
    for (int i = 0; i < RigheCatastali.Count(); ++i) {
        const int n = i + 1;
        auto voce = [&](const char *parte) {
            char buf[80];
            // snprintf cuts whatever exceeds the buffer, so a much longer part name would need a
            // larger one.
            std::snprintf(buf, sizeof buf, "Dati catastali %d: %s", n, parte);
            return std::string(buf);
        };
        auto cella = [&](const char *c) { return TestoVariantER(RigheCatastali.Valore(i, c)); };
        if (SezioniVisibili()) {
            bool trovata = false;
            // The section must be one of those listed for the municipality: a typed value that is
            // not in the list is reported like an empty one.
            for (const auto &s : Sezioni) trovata = trovata || s.first == cella("Sezione");
            se(!trovata, voce("sezione"));
        }
        se(cella("Foglio").empty(), voce("foglio"));
        se(cella("Mappale").empty(), voce("particella o mappale"));
        se(cella("Subalterno").empty(), voce("subalterno"));
    }
    {
        const Variant anno = ValoreGenerale("AnnoCostruzione");
        se(anno.IsNullOrEmpty() || anno.AsInteger() == 0, "Anno di costruzione");
    }
    se(nullo("ERTipoAttestato"), "Riferimento attestato");
    se(nullo("ERMetodoCalcolo"), "Metodo di calcolo");
    se(codice("EROrigineDati"), "Origine dei dati");
    se(SottoMetodoVisibile() && nullo("ERSottoMetodoCalcolo"), "Descrizione aggiuntiva metodo di calcolo");
    se(codice("ERTipologiaEdilizia"), "Tipologia edilizia");
    se(codice("ERCaratteristicheCostruttive"), "Caratteristiche costruttive");
    se(codice("ERChiusureVerticali"), "Chiusure verticali opache");
    se(codice("ERChiusureCopertura"), "Chiusure di copertura opache");
    se(codice("ERChiusureBasamento"), "Chiusure di basamento");
    se(codice("ERChiusureTrasparenti"), "Chiusure trasparenti");
    se(vuoto("ERBACS"), "Sistema di controllo e regolazione");
    se(vuoto("ERAltriSistemi"), "Altri sistemi energetici");
    if (PaginaVisibile(2)) se(nullo("ERTipologiaImpiantoACS"), "Tipologia impianto ACS");
    if (PannelloACSVisibile()) {
        se(codice("ERSistemaGenerazioneACS"), "Sistema di generazione ACS");
        se(codice("ERVettoreEnergeticoACS"), "Vettore energetico ACS");
    }
    // F is the column suffix of the service, empty for heating. With "Raff", the first check reads
    // ERSistemaGenerazioneRaff and, for code 1, its free text in ERSistemaGenerazioneRaffAltro.
    auto impianto = [&](const std::string &F, const std::string &S) {
        se(codice("ERSistemaGenerazione" + F), "Sistema di generazione " + S);
        se(codice("ERVettoreEnergetico" + F), "Vettore energetico " + S);
        se(codice("ERSistemaDistribuzione" + F), "Sistema di distribuzione " + S);
        se(codice("ERSistemaRegolazione" + F), "Sistema di regolazione " + S);
        se(codice("ERSistemaEmissione" + F), "Sistema di emissione " + S);
    };
    if (PaginaVisibile(0)) impianto("", "riscaldamento");
    if (PaginaVisibile(1)) impianto("Raff", "raffrescamento");
    if (PannelloInterventoVisibile()) {
        // The electrical designer is not required.
        se(nullo("TitoloProgettistaArchitettonico"), "Titolo progettista architettonico");
        se(vuoto("ProgettistaArchitettonico"), "Nome progettista architettonico");
        se(nullo("TitoloProgettistaImpianti"), "Titolo progettista impianti meccanici");
        se(vuoto("ProgettistaImpianti"), "Nome progettista impianti meccanici");
        se(nullo("TitoloDirettoreLavori"), "Titolo direttore lavori");
        se(vuoto("DirettoreLavori"), "Nome direttore lavori");
        se(vuoto("Costruttore"), "Costruttore/Impresa esecutrice");
    }
    se(RigheInterventi.Count() == 0, "Interventi migliorativi");
    for (int i = 0; i < RigheInterventi.Count(); ++i) {
        auto voce = [&](const char *parte) {
            char buf[100];
            std::snprintf(buf, sizeof buf, "Intervento migliorativo %d: %s", i + 1, parte);
            return std::string(buf);
        };
        se(TestoVariantER(RigheInterventi.Valore(i, "Intervento")).empty(), voce("tipo"));
        // Despite its name, the column Costo holds the CO2 saved, as ImportaInterventi fills it,
        // and EP holds the energy saved.
        se(RigheInterventi.Valore(i, "Costo").IsNullOrEmpty(), voce("emissioni di CO2 risparmiate"));
        se(RigheInterventi.Valore(i, "EP").IsNullOrEmpty(), voce("energia risparmiata"));
        se(RigheInterventi.Valore(i, "T").IsNullOrEmpty(), voce("tempo di ritorno"));
    }
    return r;
}

// Turns the list into a single warning. EsportaXML relies on the exception to stop before the file
// is written.
void TAttestatoPrestazioneEmiliaRomagna::CheckDatiSACE() const
{
    const std::vector<std::string> mancanti = DatiMancanti();
    if (mancanti.empty()) return;
    std::string m = "Alcuni dati sono mancanti o incompleti:\n";
    for (const std::string &s : mancanti) m += "\n" + s;
    throw EWarning(m);
}

std::string TAttestatoPrestazioneEmiliaRomagna::NomeNodo(int ID) const
{
    const Variant v = db::LookupValue(Document.Connection, "SELECT Nome FROM Tree WHERE ID = ?", Variant(ID));
    return TestoVariantER(v);
}

// Replaces all improvement rows with those under the chosen node; a null node leaves the rows as
// they are. The new rows stay in the list until ApplyChanges.
void TAttestatoPrestazioneEmiliaRomagna::ImportaInterventi(const IXMLNodePtr &Scelto)
{
    if (!Scelto) return;
    // Scales the CO2 difference from a specific value to the whole certificate, by useful area or
    // gross volume according to the index in use. Without a calculated certificate it stays 0, and
    // so does every CO2 saving.
    double riferimento = 0;
    if (Riepilogo.Certificazione)
        riferimento = Riepilogo.IndiceSuSuperficie ? Riepilogo.Certificazione->GetSuperficieUtile()
                                                   : Riepilogo.Certificazione->GetVolumeLordo();
    const IXMLNodePtr padre = Scelto->GetParent();
    // The values before the improvements are read two levels above the chosen node. If that
    // ancestor or one of its values is missing, numero gives 0.
    const IXMLNodePtr base = padre ? padre->GetParent() : nullptr;
    auto numero = [](const IXMLNodePtr &n, const char *nome) {
        const IXMLNodePtr c = n ? n->FindChild(nome) : nullptr;
        return c ? c->GetAsFloat() : 0.0;
    };
    while (RigheInterventi.Count() > 0) RigheInterventi.Elimina(0);
    const IXMLNodePtr elenco = Scelto->FindChild("interventi");
    for (int i = 0; elenco && i < elenco->GetChildCount(); ++i) {
        const IXMLNodePtr m = elenco->GetChild(i);
        if (m->GetName() != "intervento") continue;
        const IXMLNodePtr tipo = m->FindChild("tipo");
        const int codice = GetCodiceTipoInterventoMigliorativoER(tipo ? tipo->GetAsInteger() : -1);
        // Code 10 takes no description from the archive; like any code whose description is empty
        // there, it uses the name of the tree node given by its id.
        std::string descrizione = codice == 10 ? std::string() : Archivio->Descrizione("InterventiMigliorativi", Variant(codice));
        if (descrizione.empty()) {
            const IXMLNodePtr id = m->FindChild("id");
            descrizione = id ? NomeNodo(id->GetAsInteger()) : std::string();
        }
        Variant t = Variant::Null();
        // A missing or empty time stays Null, which DatiMancanti reports. Text is accepted only if
        // all of it is a whole number: "12" gives 12, while "12 anni" stops strtol early and gives
        // 0.
        if (const IXMLNodePtr tr = m->FindChild("tempoRitorno"); tr && !tr->GetText().empty()) {
            const std::string s = Trim(tr->GetText());
            char *fine = nullptr;
            const long v = std::strtol(s.c_str(), &fine, 10);
            t = Variant(int(fine && *fine == 0 && !s.empty() ? v : 0));
        }
        // Savings are the value before minus the value after. With CO2 at 30 and 22 and an area of
        // 100 the row gets (30 - 22) * 100 = 800; EP at 150 and 110 gives 40 and is not
        // multiplied.
        RigheInterventi.Aggiungi({{"ParentID", Variant(FID)},
                                  {"IDIntervento", Variant(codice)},
                                  {"Intervento", Variant(descrizione)},
                                  {"Costo", Variant((numero(base, "CO2") - numero(m, "CO2")) * riferimento)},
                                  {"EP", Variant(numero(base, "EP") - numero(m, "EP"))},
                                  {"T", t}});
    }
}

// Rows, summary and boxes are copied, but certificate and general data are read through lambdas at
// the moment they are called. These hold this model's pointer, so the result must not be used
// after the model is destroyed.
TDatiSaceER TAttestatoPrestazioneEmiliaRomagna::DatiSace(const std::string &NamespaceURI) const
{
    TDatiSaceER d;
    d.Certificazione = [this](const std::string &c) { return Valore(c); };
    d.DatiGenerali = [this](const std::string &c) { return ValoreGenerale(c); };
    for (int i = 0; i < RigheCatastali.Count(); ++i) {
        auto t = [&](const char *c) { return TestoVariantER(RigheCatastali.Valore(i, c)); };
        d.DatiCatastali.push_back({t("Sezione"), t("Foglio"), t("Mappale"), t("Subalterno"), t("Identificativo")});
    }
    for (int i = 0; i < RigheInterventi.Count(); ++i) {
        auto v = [&](const char *c) { return RigheInterventi.Valore(i, c); };
        d.Interventi.push_back({v("IDIntervento"), v("Intervento"), v("Costo"), v("EP"), v("T")});
    }
    d.Riepilogo = Riepilogo;
    d.Box = Box;
    d.Engine = Engine;
    d.CodiceCatastaleID = CodiceCatastaleID;
    d.SezioniVisibili = SezioniVisibili();
    // A local copy of the pointer lets the two lambdas below capture the archive itself rather
    // than the model.
    TArchiveEmiliaRomagna *a = Archivio;
    d.ClasseEnergeticaID = [a](const std::string &c, bool s) { return a->GetClasseEnergeticaID(c, s); };
    d.SezioneID = [a](const std::string &s, int c) { return a->GetSezioneID(s, c); };
    d.DatiAggiuntivi = EsportaDatiAggiuntivi;
    d.NomeNodo = [this](int ID) { return NomeNodo(ID); };
    d.NamespaceURI = NamespaceURI;
    return d;
}

// Changes are stored before the check, so they remain in the document even when missing data or a
// missing calculation stop the export. The file is written last, once the XML has been built.
void TAttestatoPrestazioneEmiliaRomagna::EsportaXML(const std::string &FileName, const std::string &NamespaceURI)
{
    ApplyChanges();
    CheckDatiSACE();
    if (!HasEngine()) throw EWarning("Calcolo non ancora effettuato");
    const std::unique_ptr<TXMLDocument> doc = BuildSaceXML(DatiSace(NamespaceURI));
    SalvaSaceXML(*doc, FileName);
}

// Builds the same XML for printing but without CheckDatiSACE, so an incomplete certificate can be
// printed. The additional data are switched off on the local copy, whatever the export option
// says. The caller owns the returned document.
std::unique_ptr<TXMLDocument> TAttestatoPrestazioneEmiliaRomagna::DocumentoStampa(const std::string &NamespaceURI)
{
    ApplyChanges();
    if (!HasEngine()) throw EWarning("Calcolo non ancora effettuato");
    TDatiSaceER d = DatiSace(NamespaceURI);
    d.DatiAggiuntivi = false;
    return BuildSaceXML(d);
}

// HasEngine is tested first, so the zones are walked only when there is a calculation behind the
// summary.
bool TAttestatoPrestazioneEmiliaRomagna::RiscaldamentoPresente() const
{
    return HasEngine() && IsServizioPresente(Riepilogo.Certificazione, ueServizioRiscaldamento);
}

}  // namespace kelvo::certificates::emiliaromagna

// The general data of the 2015 technical report: the order of the whole
// fill, identification of the works and the people, climate and geometry,
// the designer's answers, and the intervention codes.

#include "reports/dmStampaLegge10_2015.h"

#include "document/dmDocument.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Strutture.h"
#include "engine/rules/CertificazioniVerifiche.h"
#include "engine/envelope/Glaser.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"
#include "reports/ReportsLocali.h"

#include <cmath>
#include <limits>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

// An empty value reads as 0, so codes and SQL counts taken through here need no null test of their
// own. A caller that must tell empty from 0, as FillGenerali does for TitoloAbilitativo, tests the
// Variant itself.
int Intero(const Variant &v) { return v.IsNullOrEmpty() ? 0 : v.AsInteger(); }
// A site datum the project lacks is no number, and prints as such, never as 0.
double DatoSito(const Variant &v)
{
    return v.IsNullOrEmpty() ? std::numeric_limits<double>::quiet_NaN() : v.AsFloat();
}

// The variables of the general data with their initial values: texts empty,
// numbers 0, flags False.
struct TIniziale {
    // Name under which EkRTF1 knows the variable. The fills repeat the same literal and only the
    // string links the two, so a rename has to be made in both places.
    const char *Nome;
    char Tipo;  // 't' text, 'i' integer, 'n' number, 'b' Boolean
};
// The start values matter for variables that a fill sets under a condition: DataConcessione and
// Risp_Data are written just when the project holds a date, and otherwise keep the empty text
// given here. A new variable needs the type letter of the value it later receives.
const TIniziale kIniziali[] = {
    {"Lombardia", 'b'}, {"ValledAosta", 'b'}, {"TipoIntervento", 'i'}, {"TipoInterventoImpianto", 'i'},
    {"Residenziale", 'b'}, {"Comune", 't'}, {"Provincia", 't'}, {"Descrizione", 't'}, {"EdificioPubblico", 'b'},
    {"EdificioUsoPubblico", 'b'}, {"Ubicazione", 't'}, {"TitoloAbilitativo", 'i'}, {"NumConcessione", 't'},
    {"DataConcessione", 't'}, {"UnitaAbitative", 'i'}, {"Committente", 't'}, {"Progettista", 't'},
    {"DirettoreLavori", 't'}, {"ProgettistaIlluminazione", 't'}, {"DirettoreIlluminazione", 't'},
    {"TecnicoAPE", 't'}, {"GradiGiorno", 'i'}, {"TempEsterna", 'n'}, {"TempEsternaEstiva", 'n'}, {"V", 'n'},
    {"S", 'n'}, {"SV", 'n'}, {"SuperficieUtile", 'n'}, {"URInterna", 'n'}, {"V_C", 'n'}, {"S_C", 'n'},
    {"SuperficieUtile_C", 'n'}, {"UREstivaInterna", 'n'}, {"PresenzaRetiTeleriscaldamento", 'b'},
    {"Teleriscaldamento", 't'}, {"DescrizioneRiflettanza", 't'}, {"CoperturePassive", 'b'},
    {"DescrizioneCoperturePassive", 't'}, {"MisuratoriEnergia", 'b'}, {"DescrizioneMisuratoriEnergia", 't'},
    {"DescrizioneContabilizzazione", 't'}, {"DescrizioneFontiRinnovabili", 't'}, {"RegolazioneAutomatica", 'b'},
    {"CompensazioneClimatica", 'b'}, {"DescrizioneRegolazione", 't'}, {"SistemiSchermanti", 't'},
    {"DescrizioneVerificaEstiva", 't'}, {"TrattamentoAcqua", 'b'}, {"GradiFrancesi", 't'},
    {"AddolcimentoAcqua", 'b'}, {"FiltroSicurezza", 'b'}, {"ContatoreVolume", 'b'},
    {"ContatoreVolumeReintegro", 'b'}, {"GestioneImpianto", 't'}, {"RegolazioneCentrale", 't'},
    {"Centralina", 't'}, {"RegolatoriClimatici", 't'}, {"DispositiviContabilizzazione", 't'},
    {"TerminaliErogazione", 't'}, {"CondottiEvacuazione", 't'}, {"SistemiTrattamentoAcqua", 't'},
    {"IsolamentoDistribuzione", 't'}, {"ImpiantiFotovoltaici", 't'}, {"ImpiantiSolari", 't'},
    {"ImpiantiIlluminazione", 't'}, {"ImpiantiAltri", 't'}, {"GrandeImpianto", 'b'}, {"DiagnosiEnergetica", 'b'},
    {"DiagnosiEnergeticaMotivi", 't'}, {"Deroghe", 't'}, {"Documentazione1", 'b'}, {"Documentazione2", 'b'},
    {"Documentazione3", 'b'}, {"Documentazione4", 'b'}, {"Documentazione5", 'b'}, {"Documentazione6", 'b'},
    {"Documentazione7", 'b'}, {"DocumentazioneAltro", 't'}, {"Risp_Firmatario", 't'}, {"Risp_Iscrizione", 't'},
    {"Risp_Provincia", 't'}, {"Risp_Numero", 't'}, {"Risp_Data", 't'}, {"ZoneCount", 'i'},
    {"GeneratoriSolariCount", 'i'}, {"GeneratoriElettriciCount", 'i'}, {"CopertureCount", 'i'},
    {"CodiceIntervento", 'i'}, {"TipoRistrutturazione", 'i'}, {"TipoAmpliamento", 'i'},
    {"AmpliamentoConnesso", 'b'}, {"AmpliamentoEstensione", 'b'}, {"TipoRiqualificazione", 'i'},
    {"DeterminazioneVolumiEdilizi", 't'}, {"DescrizioneBACS", 't'}, {"DescrizioneFERW", 't'},
    {"DescrizioneFERHWC", 't'}, {"PannelliSolariIntegrati", 'b'}, {"DescrizioneFERTermicheAlternative", 't'},
    {"DescrizioneFERElettriche", 't'}, {"DescrizioneFERElettricheAlternative", 't'},
    {"DescrizioneFERAlternative", 't'}, {"VentilazioneDescrizione", 't'}, {"DescrizioneImpiantoRiscaldamento", 't'},
    {"DescrizioneTermoregolazione", 't'}, {"NumeroTecnicoAPE", 't'}, {"AttoNotorio", 'b'},
    {"TipoRiqualificazioneAltro", 't'}, {"IlluminazioneRequisiti", 't'}, {"UDivisoriV", 'n'},
    {"UDivisoriH", 'n'}, {"ElevataRiflettanza", 'b'}, {"Riflettanza1", 'n'}, {"Riflettanza2", 'n'},
    {"StruttureCount", 'i'}, {"MassaSuperficiale", 'n'}, {"YIEPareti", 'n'}, {"YIECoperture", 'n'},
};

} // namespace

// Reads a field from the current row of the general data. Without an open dataset holding a row
// there is no project to describe, so it throws EWarning, which the fills here let through; L10
// answers Null in the same situation. A field that is merely empty comes back as an empty Variant,
// to be handled at the call by Intero, Testo, Booleano or DatoSito.
Variant TStampaLegge10_2015::DG(const char *Field) const
{
    db::TDataSet &dg = documento_.DatiGenerali;
    if (!dg.Active() || dg.IsEmpty()) throw EWarning("Dati generali del progetto mancanti");
    return dg.FieldByName(Field).Value();
}

// Null covers three cases: no Legge10 dataset, one that is not open, and one without rows. The
// pointer has to be tested before it is followed, and IsEmpty is asked only of an open dataset, so
// the order of the tests must stay.
Variant TStampaLegge10_2015::L10(const char *Field) const
{
    // A certification without answers yet reads as all empty.
    if (!Legge10 || !Legge10->Active() || Legge10->IsEmpty()) return Variant::Null();
    return Legge10->FieldByName(Field).Value();
}

// Takes two names because the report variable and the database field can differ, as with
// DescrizioneTermoregolazione, read from DescrizioneSistemaTermoregolazione. A missing set of
// answers reaches Testo as Null.
void TStampaLegge10_2015::CopyL10Text(const char *Variable, const char *Field)
{
    EkRTF1.SetVariable(Variable, Testo(L10(Field)));
}

// Goes through Booleano instead of Testo, so the variable keeps the flag type it was declared
// with; the Null of a certification without answers passes through the same conversion.
void TStampaLegge10_2015::CopyL10Bool(const char *Variable, const char *Field)
{
    EkRTF1.SetVariable(Variable, Booleano(L10(Field)));
}

// Has to run before FillVariables: run afterwards, it would put the filled variables back to
// empty, 0 and False. The variables of the checks and of the renewables are declared by their own
// two methods at the end.
void TStampaLegge10_2015::DeclareVariables()
{
    for (const TIniziale &v : kIniziali) {
        // The literal picks the stored type: 0 is an integer, 0.0 a floating-point number,
        // std::string() a text. A letter other than t, i or n lands in the default and makes a
        // flag.
        switch (v.Tipo) {
        case 't': EkRTF1.SetVariable(v.Nome, std::string()); break;
        case 'i': EkRTF1.SetVariable(v.Nome, 0); break;
        case 'n': EkRTF1.SetVariable(v.Nome, 0.0); break;
        default: EkRTF1.SetVariable(v.Nome, false); break;
        }
    }
    DeclareVerifiche();
    DeclareRinnovabili();
}

// The steps pass data to each other through members and tables, not arguments, so their order
// counts. FillGenerali stores tipoIntervento_ and tipoInterventoImpianto_, which
// FillCodiciIntervento reads much later; moved ahead of it, the codes would be worked out from
// stale members.
void TStampaLegge10_2015::FillVariables()
{
    // Runs before anything is written because later steps read its results, for example the
    // efficiency limits that FillGeneratori compares with the generators' own values.
    Certificazione->CalcolaVerifiche();
    EkRTF1.SetVariable("Lombardia", documento_.IsMetodoLombardia());
    EkRTF1.SetVariable("ValledAosta", documento_.IsMetodoValleDAosta());
    FillGenerali();
    FillServiziImpianti();
    FillQuoteFER();
    FillRiflettanze();
    // Step 10: the summer checks of the walls and roofs.
    EkRTF1.SetVariable("MassaSuperficiale", MinMassaPareti());
    EkRTF1.SetVariable("YIEPareti", MaxYIEPareti());
    EkRTF1.SetVariable("YIECoperture", MaxYIECoperture());
    EkRTF1.SetVariable("UDivisoriV", MaxUDivisoriV());
    EkRTF1.SetVariable("UDivisoriH", MaxUDivisoriH());
    FillBilancio();
    // The bands: zones, generators and plants, then the envelope.
    FillZone();
    FillGeneratori();
    FillCentraliTermiche();
    FillGeneratoriElettrici();
    FillGeneratoriSolari();
    FillStrutture();
    FillChiusureTrasparenti();
    FillChiusureOpache();
    FillTrasmittanze();
    FillStruttureEsterne();
    FillCoperture();
    FillFinestreEsterne();
    FillConteggi();
    FillCodiciIntervento();
    FillVerifiche();
    FillDescrizioniCentrali();
    FillRinnovabili();
    FillFlagImpianti();
    FillPotenzaFER();
    FillRendimentiUtili();
    FillRegolazioneImpianti();
    FillControlli();
}

// True as soon as one structure, window or door of the certification is not excluded. FillGenerali
// uses it to tell works that involve the envelope from those that do not. Items whose element is
// null are passed over, so three empty collections, or collections of such items alone, give
// False.
bool TStampaLegge10_2015::HasIncludedEnvelope() const
{
    IUNICertificazioneStrutturePtr strutture = Certificazione->GetStrutture();
    for (int i = 0; i < strutture->GetCount(); ++i) {
        IUNIStrutturaPtr s = strutture->GetItem(i)->GetStruttura();
        if (s && !s->GetEscludi()) return true;
    }
    IUNICertificazioneFinestrePtr finestre = Certificazione->GetFinestre();
    for (int i = 0; i < finestre->GetCount(); ++i) {
        IUNIFinestraPtr f = finestre->GetItem(i)->GetFinestra();
        if (f && !f->GetEscludi()) return true;
    }
    IUNICertificazionePortePtr porte = Certificazione->GetPorte();
    for (int i = 0; i < porte->GetCount(); ++i) {
        IUNIPortaPtr p = porte->GetItem(i)->GetPorta();
        if (p && !p->GetEscludi()) return true;
    }
    return false;
}

// Writes what comes straight from the project, the totals of the certification and the designer's
// answers, and leaves the two raw intervention codes in members for later steps. Missing general
// data stop it at the first DG call, before it has written a variable.
void TStampaLegge10_2015::FillGenerali()
{
    // Step 3: the report model and the residence.
    tipoIntervento_ = Intero(DG("TipoIntervento"));
    // Kept as the raw code because FillCodiciIntervento and FillTipoRiqualificazione branch on it.
    // An empty field gives 0, which together with intervention code 4 counts as a real choice and
    // leads to TipoRistrutturazione 3.
    tipoInterventoImpianto_ = Intero(DG("TipoInterventoImpianto"));
    const int ti = tipoIntervento_;
    // Picks one of three report models. Codes 1, 2, 3 and 5 take model 1; code 4 takes model 2
    // without looking at the envelope; the remaining codes, 0 among them, take model 2 if some
    // envelope element is included and model 3 otherwise. Code 0 with a single included window
    // thus gives 2.
    int modello = 3;
    if (ti == 1 || ti == 2 || ti == 3 || ti == 5)
        modello = 1;
    else if (ti == 4 || HasIncludedEnvelope())
        modello = 2;
    // The variable receives the model, 1 to 3, and not the project field of the same name: with
    // code 5 in the project the report sees 1. Code that needs the raw value must use
    // tipoIntervento_.
    EkRTF1.SetVariable("TipoIntervento", modello);
    EkRTF1.SetVariable("TipoInterventoImpianto", tipoInterventoImpianto_);
    EkRTF1.SetVariable("Residenziale", Engine->IsClasseResidenziale(Certificazione->GetClasse()));

    // Step 4: identification and people.
    for (const char *f : {"Comune", "Provincia", "Descrizione", "NumConcessione", "Committente", "Progettista",
                          "TecnicoAPE"})
        EkRTF1.SetVariable(f, Testo(DG(f)));
    // The stored names are shorter than the report's. FillTipoRiqualificazione reads the same two
    // fields and accepts either of them as a public building.
    EkRTF1.SetVariable("EdificioPubblico", Booleano(DG("Pubblico")));
    EkRTF1.SetVariable("EdificioUsoPubblico", Booleano(DG("UsoPubblico")));
    // Street and number, then the postcode.
    EkRTF1.SetVariable("Ubicazione", framework::FormatAddress("", Testo(DG("Indirizzo")), Testo(DG("Civico")),
                                                              Testo(DG("CAP"))));
    // No kind chosen names no kind: code 0 is the request for a building permit.
    const Variant titolo = DG("TitoloAbilitativo");
    // The -1 also replaces the declared start value 0, which by itself would already name a
    // building permit.
    EkRTF1.SetVariable("TitoloAbilitativo", titolo.IsNullOrEmpty() ? -1 : titolo.AsInteger());
    // The floor drops the time of day, so a stored 45000.75 is printed as day 45000. With no date
    // the variable is not touched and keeps its empty start text.
    const Variant concessione = DG("DataConcessione");
    if (!concessione.IsNullOrEmpty())
        EkRTF1.SetVariable("DataConcessione", DateTimeToStr(std::floor(concessione.AsDateTime())));
    // Counted from the subalterni of the certification rather than read from a field of the
    // general data.
    EkRTF1.SetVariable("UnitaAbitative", Certificazione->GetSubalterni()->GetCount());
    EkRTF1.SetVariable("DirettoreLavori", Testo(DG("Direttore")));
    EkRTF1.SetVariable("ProgettistaIlluminazione", Testo(DG("ProgettistaIsolamento")));
    EkRTF1.SetVariable("DirettoreIlluminazione", Testo(DG("DirettoreIsolamento")));

    // Step 5: climate and geometry.
    EkRTF1.SetVariable("GradiGiorno", DG("GradiGiorno").IsNullOrEmpty() ? Variant::Null()
                                                                         : Variant(Intero(DG("GradiGiorno"))));
    // 0 degrees is a plausible design temperature, so a missing one must not fall back to 0;
    // DatoSito sends NaN instead.
    EkRTF1.SetVariable("TempEsterna", DatoSito(DG("TempEsterna")));
    EkRTF1.SetVariable("TempEsternaEstiva", DatoSito(DG("TempEsternaEstiva")));
    // Held in locals because each is used more than once: s goes out as S and S_C and is the
    // numerator of the ratio below. A surface of 450 and a volume of 900 give SV 0.5.
    const double v = Certificazione->GetVolumeLordo(), s = Certificazione->GetSuperficieDisperdente();
    EkRTF1.SetVariable("V", v);
    EkRTF1.SetVariable("S", s);
    // No gross volume gives an infinity or NaN, printed "---".
    EkRTF1.SetVariable("SV", s / v);
    EkRTF1.SetVariable("SuperficieUtile", Certificazione->GetSuperficieUtile());
    EkRTF1.SetVariable("URInterna", DatoSito(DG("URInterna")));
    EkRTF1.SetVariable("V_C", Certificazione->GetVolumeLordoRaffrescato());
    EkRTF1.SetVariable("S_C", s);
    EkRTF1.SetVariable("SuperficieUtile_C", Certificazione->GetSuperficieUtileRaffrescata());
    EkRTF1.SetVariable("UREstivaInterna", DatoSito(DG("UREstivaInterna")));

    // Step 6.
    EkRTF1.SetVariable("PresenzaRetiTeleriscaldamento", Booleano(DG("EsisteTeleriscaldamento")));
    EkRTF1.SetVariable("Teleriscaldamento", Testo(DG("Teleriscaldamento")));

    // Steps 7 to 18: the designer's answers.
    for (const char *f : {"DescrizioneRiflettanza", "DescrizioneCoperturePassive", "DescrizioneMisuratoriEnergia",
                          "DescrizioneContabilizzazione", "DescrizioneRegolazione", "SistemiSchermanti",
                          "DescrizioneVerificaEstiva", "GradiFrancesi", "GestioneImpianto", "RegolazioneCentrale",
                          "Centralina", "RegolatoriClimatici", "DispositiviContabilizzazione", "TerminaliErogazione",
                          "CondottiEvacuazione", "SistemiTrattamentoAcqua", "IsolamentoDistribuzione",
                          "ImpiantiFotovoltaici", "ImpiantiSolari", "ImpiantiIlluminazione", "ImpiantiAltri",
                          "DiagnosiEnergeticaMotivi", "Deroghe", "DocumentazioneAltro"})
        CopyL10Text(f, f);
    // Variable and answer field share one name in these lists, so a new entry needs both a line in
    // kIniziali and a field in Legge10.
    for (const char *f : {"CoperturePassive", "MisuratoriEnergia", "RegolazioneAutomatica", "TrattamentoAcqua",
                          "AddolcimentoAcqua", "FiltroSicurezza", "ContatoreVolume", "ContatoreVolumeReintegro",
                          "GrandeImpianto", "DiagnosiEnergetica", "Documentazione1", "Documentazione2",
                          "Documentazione3", "Documentazione4", "Documentazione5", "Documentazione6",
                          "Documentazione7"})
        CopyL10Bool(f, f);
    // Stands apart from the lists above because its variable and its field have different names.
    CopyL10Text("DescrizioneFontiRinnovabili", "FontiRinnovabili");
    // Weather compensation only counts with automatic regulation.
    EkRTF1.SetVariable("CompensazioneClimatica",
                       Booleano(L10("RegolazioneAutomatica")) && Booleano(L10("CompensazioneClimatica")));

    // Step 18: the declaration.
    for (const char *f : {"Risp_Firmatario", "Risp_Iscrizione", "Risp_Provincia", "Risp_Numero"})
        EkRTF1.SetVariable(f, Testo(DG(f)));
    // Treated like the permit date: only the whole day is printed, and an empty date leaves the
    // start text in place.
    const Variant data = DG("Risp_Data");
    if (!data.IsNullOrEmpty()) EkRTF1.SetVariable("Risp_Data", DateTimeToStr(std::floor(data.AsDateTime())));

    // The later answers (steps 22 to 29).
    CopyL10Text("DeterminazioneVolumiEdilizi", "DeterminazioneVolumiEdilizi");
    for (const char *f : {"DescrizioneBACS", "DescrizioneFERW", "DescrizioneFERHWC",
                          "DescrizioneFERTermicheAlternative", "DescrizioneFERElettriche",
                          "DescrizioneFERElettricheAlternative", "DescrizioneFERAlternative",
                          "VentilazioneDescrizione", "DescrizioneImpiantoRiscaldamento"})
        CopyL10Text(f, f);
    CopyL10Bool("PannelliSolariIntegrati", "PannelliSolariIntegrati");
    CopyL10Text("DescrizioneTermoregolazione", "DescrizioneSistemaTermoregolazione");
    EkRTF1.SetVariable("NumeroTecnicoAPE", Testo(DG("NumeroTecnicoAPE")));

}

// Has to follow the steps that fill the bands: a count taken before FillZone, FillGeneratoriSolari
// or FillGeneratoriElettrici would describe tables not yet filled.
void TStampaLegge10_2015::FillConteggi()
{
    // Step 21: the counts of the bands; the roofs count their reflectance rows.
    EkRTF1.SetVariable("ZoneCount", Zone.RecordCount());
    EkRTF1.SetVariable("GeneratoriSolariCount", GeneratoriSolari.RecordCount());
    EkRTF1.SetVariable("GeneratoriElettriciCount", GeneratoriElettrici.RecordCount());
    // The reflectance dataset is optional, and without it the count is 0. One that is still closed
    // is opened first, so that its rows can be counted, and is left open afterwards.
    int coperture = 0;
    if (RoofReflectances) {
        if (!RoofReflectances->Active()) RoofReflectances->Open();
        coperture = RoofReflectances->RecordCount();
    }
    EkRTF1.SetVariable("CopertureCount", coperture);
}

// Turns the raw codes kept by FillGenerali into the report's own numbering and ends with the
// requalification boxes. An intervention code outside 1 to 5 gives 0 for both CodiceIntervento and
// TipoRistrutturazione.
void TStampaLegge10_2015::FillCodiciIntervento()
{
    const int ti = tipoIntervento_, tii = tipoInterventoImpianto_;
    // Codes 1 and 2 share result 1, codes 3 and 4 share result 2, and code 5 splits into 3 or 4.
    // AmpliamentoRiqualificazione is read just for code 5, so a value left over in a project of
    // another kind has no effect.
    int codice = 0;
    if (ti == 1 || ti == 2)
        codice = 1;
    else if (ti == 3 || ti == 4)
        codice = 2;
    else if (ti == 5)
        codice = Booleano(DG("AmpliamentoRiqualificazione")) ? 3 : 4;
    EkRTF1.SetVariable("CodiceIntervento", codice);
    // Only intervention codes 3 and 4 give a value. For 3 the flag RistrutturazioneTotale chooses
    // 2 over 1; for 4 the plant code decides, 0 giving 3 and 1 giving 4. With 4 and plant code 2
    // no test matches and the result stays 0.
    int ristrutturazione = 0;
    if (ti == 3)
        ristrutturazione = Booleano(DG("RistrutturazioneTotale")) ? 2 : 1;
    else if (ti == 4 && tii == 0)
        ristrutturazione = 3;
    else if (ti == 4 && tii == 1)
        ristrutturazione = 4;
    EkRTF1.SetVariable("TipoRistrutturazione", ristrutturazione);
    // Copied as stored whatever the intervention, unlike the two codes above, which depend on
    // tipoIntervento_.
    EkRTF1.SetVariable("TipoAmpliamento", Intero(DG("TipoAmpliamento")));
    EkRTF1.SetVariable("AmpliamentoConnesso", Booleano(DG("AmpliamentoConnesso")));
    EkRTF1.SetVariable("AmpliamentoEstensione", Booleano(DG("AmpliamentoEstensione")));
    FillTipoRiqualificazione();
}

// Builds one integer in which each bit is a box: 0 to 4 for the envelope, 5 to 12 for heating, 13
// and 14 for hot water, 15 for biomass. Several can be on together. Heating and hot water
// generators with PotenzaGeneratoreSup100 and plant code 2, in a private building without envelope
// works or biomass, give bits 5 and 13: 32 + 8192 = 8224.
void TStampaLegge10_2015::FillTipoRiqualificazione()
{
    db::TADOConnection &conn = documento_.Connection;
    // For queries that return a single number; an empty result becomes 0 through Intero, so the
    // callers can test for > 0 directly. Parameters are passed only for queries with placeholders.
    auto conta = [&](const std::string &sql, const Variant &parametri = Variant()) {
        return Intero(db::LookupValue(conn, sql, parametri));
    };
    // Envelope rows that count: included, and not part of an improvement scenario.
    const std::string strutture = "SELECT COUNT(*) FROM Strutture INNER JOIN Tree ON Strutture.ID = Tree.ID "
                                  "WHERE Nz(Strutture.Escludi, 0) = 0 AND Nz(Tree.Scenario, 0) = 0 AND Strutture.Tipologia = ?";
    // The base query ends with its first placeholder so that struttureDiTipo can append a second
    // condition; its array must keep that order, tipologia and then tipo. Nz turns an empty
    // Escludi or Scenario into 0, so such rows count, while the inner join drops elements that
    // have no row in Tree.
    auto struttureDi = [&](int tipologia) { return conta(strutture, tipologia); };
    auto struttureDiTipo = [&](int tipologia, int tipo) {
        return conta(strutture + " AND Tree.Tipo = ?", Variant::Array({tipologia, tipo}));
    };
    // In SQL an empty Tipologia does not satisfy <> 1, so windows without a kind are left out
    // together with those of kind 1.
    const int finestre = conta("SELECT COUNT(*) FROM Finestre INNER JOIN Tree ON Finestre.ID = Tree.ID "
                               "WHERE Nz(Finestre.Escludi, 0) = 0 AND Nz(Tree.Scenario, 0) = 0 AND Finestre.Tipologia <> 1");
    // The text stops at IN and each use adds its own list. Values 3 and 7 are in both lists, so
    // such a generator counts for heating and for hot water; 1 and 5 count for heating alone, 2
    // and 6 for hot water alone.
    const std::string generatori = "SELECT COUNT(*) FROM GeneratoriTermici WHERE Nz(Escludi, 0) = 0 AND TipoSistema IN ";
    const int heat = conta(generatori + "(1, 3, 5, 7)");
    const int dhw = conta(generatori + "(2, 3, 6, 7)");
    const int biomassa = conta("SELECT COUNT(*) FROM GeneratoriTermici WHERE Combustibile = 6");
    const int tii = tipoInterventoImpianto_;
    // Matters only with plant code 1, which it splits into a new plant (1) or a renovation (2). An
    // empty or different value turns on neither group of boxes.
    const int tir = Intero(DG("TipoInterventoRiqualificazione"));
    const bool sup100 = Booleano(DG("PotenzaGeneratoreSup100"));
    const bool pub = Booleano(DG("Pubblico")) || Booleano(DG("UsoPubblico"));

    // Unsigned, so the shifts are well defined. The highest box is 15, which limits the result to
    // 65535 and keeps the final cast to int exact.
    uint32_t bits = 0;
    auto set = [&](int n, bool on) {
        if (on) bits |= 1u << n;
    };
    // The envelope works: the kinds the certifier says the works touch, of
    // which some element is checked; a new building requalifies nothing.
    using document::TControlMetodoCalcolo;
    // A bit mask with one bit for each part of the envelope; involucro tests one of them at a
    // time.
    const uint32_t lavori = documento_.ControlMetodoCalcolo().GetLavoriInvolucro();
    const bool esistente = tipoIntervento_ != 1 && tipoIntervento_ != 2;
    // Three conditions must hold together: the building already exists, the works touch this part,
    // and the project has at least one counted element of it. Intervention codes 1 and 2 therefore
    // keep bits 0 to 4 off whatever the mask says.
    auto involucro = [&](int n, uint32_t tipo, bool presente) {
        set(n, esistente && (lavori & tipo) != 0 && presente);
    };
    involucro(0, TControlMetodoCalcolo::kLavoriCopertura, struttureDi(6) > 0);
    involucro(1, TControlMetodoCalcolo::kLavoriChiusureTrasparenti, finestre > 0 || struttureDiTipo(0, 51) > 0);
    involucro(2, TControlMetodoCalcolo::kLavoriPareti, struttureDiTipo(0, 50) > 0);
    involucro(3, TControlMetodoCalcolo::kLavoriPareteInterne, struttureDi(1) > 0);
    involucro(4, TControlMetodoCalcolo::kLavoriPavimenti, struttureDi(2) > 0);
    // Each box follows its own words: "sostituzione" is the replacement of
    // the generator, "nuova installazione" and "nuovo generatore" a new
    // plant, "ristrutturazione" the renovation of the plant.
    const bool sostituzione = tii == 2, nuovo = tii == 1 && tir == 1, ristrutturazione = tii == 1 && tir == 2;
    set(5, heat > 0 && sup100 && sostituzione);
    set(6, heat > 0 && sup100 && nuovo);
    set(7, heat > 0 && sup100 && ristrutturazione);
    set(8, heat > 0 && pub && sostituzione);
    set(9, heat > 0 && pub && nuovo);
    set(10, heat > 0 && !sup100 && sostituzione);
    set(11, heat > 0 && !sup100 && nuovo);
    set(12, heat > 0 && !sup100 && ristrutturazione);
    set(13, dhw > 0 && sostituzione);
    set(14, dhw > 0 && nuovo);
    set(15, biomassa > 0);
    // The boxes for public buildings come on top of those chosen by size: with heating,
    // PotenzaGeneratoreSup100, a public building and plant code 2, bits 5 and 8 are both on, 32 +
    // 256 = 288. Renovation has a box for each size and none for public buildings or hot water.
    EkRTF1.SetVariable("TipoRiqualificazione", int(bits));
}

} // namespace kelvo::reports

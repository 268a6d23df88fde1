/*
 * Holds the root object of a calculation: it creates the shared libraries, buildings and plants,
 * loads, copies and saves them as one XML document, and answers rule questions about them. The
 * application date steers nearly every rule, because it decides whether the 2015 rules or the
 * earlier ones apply. The class descriptor answers from fixed tables and dated thresholds, and the
 * engine forwards to it with its own zone, date and kind of work. Under the 2015 rules most limits
 * are read from a second engine, the reference building, whose certificate is matched to the
 * results by ID. The energy-class scale is built last from these limits.
 */
#include "engine/root/Main.h"

#include "engine/root/RootLocali.h"

#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/rules/SoglieNormative.h"
#include "lib/xml/XMLStreamWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <sstream>

namespace kelvo::engine {

namespace {

// Stands for "no limit" when returned by a limit method, and marks the open-ended last row of each
// class scale.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Shared by Load and LoadXML, so an unreadable file and a malformed text give the caller the same
// message.
const char *const kCaricamentoFallito = "Il caricamento del motore di calcolo è fallito";

// Zone letter 'A'..'F' as 0..5; -1 for anything else.
int IndiceZona(char Zona)
{
    // The result is used as a table row, so callers test for -1 before indexing. 'A' gives 0 and
    // 'E' gives 4; a lower-case letter gives -1.
    return Zona >= 'A' && Zona <= 'F' ? Zona - 'A' : -1;
}

// Transmittance limits by zone A..F and element (walls, roofs, floors, windows, glazing).
constexpr double kTrasmittanzePre2015[6][5] = {
    {0.62, 0.38, 0.65, 4.6, 3.7}, {0.48, 0.38, 0.49, 3.0, 2.7}, {0.40, 0.38, 0.42, 2.6, 2.1},
    {0.36, 0.32, 0.36, 2.4, 1.9}, {0.34, 0.30, 0.33, 2.2, 1.7}, {0.33, 0.29, 0.32, 2.0, 1.3},
};
// Same rows as the table above but only four columns: there is no glazing limit here, which is why
// the getter for deductions refuses any element index above 3.
constexpr double kTrasmittanzeDetrazioni[6][4] = {
    {0.54, 0.32, 0.60, 3.7}, {0.41, 0.32, 0.46, 2.4}, {0.34, 0.32, 0.40, 2.1},
    {0.29, 0.26, 0.34, 2.0}, {0.27, 0.24, 0.30, 1.8}, {0.26, 0.23, 0.28, 1.6},
};

// Heating primary-energy limits at S/V 0.2 and 0.9 by zone A..E:
// [legal, deductions][per area, per volume][zone] = {L02, L09}.
constexpr double kEPHLimiti[2][2][5][2] = {
    {{{8.5, 36}, {12.8, 48}, {21.3, 68}, {34, 88}, {46.8, 116}},
     {{2.0, 8.2}, {3.6, 12.8}, {6.0, 17.3}, {9.6, 22.5}, {12.7, 31.0}}},
    {{{7.7, 32.4}, {11.5, 43.2}, {19.2, 61.2}, {27.5, 71.3}, {37.9, 94.0}},
     {{1.8, 7.4}, {3.2, 11.5}, {5.4, 15.6}, {7.7, 18.3}, {10.3, 21.5}}},
};
// Upper degree-days of zones A..E.
constexpr int kGGMassimi[5] = {600, 900, 1400, 2100, 3000};

// Energy-class scales: label, factor of the reference value (the summer scale:
// limit in kWh/m2), colour 0x00BBGGRR.
struct TRigaScala {
    // The label handed to the scale as it stands. In the combined scale the winter and summer rows
    // are paired by position, not by comparing these labels.
    const char *Classe;
    double Valore;  // factor or limit; +INF for the last row
    int32_t Colore;
};

// Rows run from best to worst with rising factors, and the last must stay infinite so that every
// value finds a class. The factors multiply the non-renewable index of the reference building:
// with an index of 100, A4 ends at 40, A1 at 100 and F at 350.
constexpr TRigaScala kScala2015[10] = {
    {"A4", 0.40, 0x6633},   {"A3", 0.60, 0x6600}, {"A2", 0.80, 0x9900},  {"A1", 1.00, 0xCC00},
    {"B", 1.20, 0xCC99},    {"C", 1.50, 0xFFFF},  {"D", 2.00, 0xCCFF},   {"E", 2.60, 0xA6CE4},
    {"F", 3.50, 0x4D50C0},  {"G", kInf, 0xFF},
};
// One row longer than the summer scale because of "A+". GetClassificazione relies on this offset
// of one when it adds the two scales, so a row added here must be matched there.
constexpr TRigaScala kScalaInvernale[8] = {
    {"A+", 0.25, 0x8134}, {"A", 0.50, 0x9A3E},  {"B", 0.75, 0x24CE5E}, {"C", 1.00, 0xFF88},
    {"D", 1.25, 0xFFFE},  {"E", 1.75, 0x9AF3},  {"F", 2.50, 0x467F0},  {"G", kInf, 0x1700ED},
};
// These are absolute limits rather than factors, so they need no reference value, only the
// conversion to volume for categories indexed per m3.
constexpr TRigaScala kScalaEstiva[7] = {
    {"A", 9, 0x9A3E},   {"B", 12, 0x24CE5E}, {"C", 18, 0xFF88},   {"D", 21, 0xFFFE},
    {"E", 24, 0x9AF3},  {"F", 30, 0x467F0},  {"G", kInf, 0x1700ED},
};

// Indexed by the numeric value of TUNITipoIntervento, so the order must follow the enumeration.
// The 2015 table below uses the same positions, and both must keep the nine entries that
// GetDescrizioneTipoIntervento checks for.
const char *const kDescrizioniPre2015[9] = {
    "Nessun intervento sull'involucro dell'edificio",
    "Edificio di nuova costruzione",
    "Demolizione e ricostruzione edificio con superficie utile superiore a 1000 m²",
    "Demolizione e ricostruzione edificio con superficie utile inferiore a 1000 m²",
    "Ristrutturazione integrale edificio con superficie utile superiore a 1000 m²",
    "Ampliamento edificio volumetricamente superiore al 20% dell'edificio esistente",
    "Ristrutturazione edificio con superficie utile inferiore a 1000 m²",
    "Manutenzione straordinaria di edifici",
    "Manutenzione ordinaria di edifici",
};
// Same positions as the older table with the wording of the 2015 rules: entry 3 was a demolition
// under 1000 m² and is here a first-level major renovation. A stored kind of work therefore
// changes its description with the application date.
const char *const kDescrizioni2015[9] = {
    "Nessun intervento sull'edificio",
    "Edificio di nuova costruzione",
    "Edificio sottoposto a demolizione e ricostruzione",
    "Ristrutturazione importante di primo livello",
    "Ristrutturazione importante di secondo livello",
    "Ampliamento di edificio esistente (V > 15% di quello esistente o V > 500 m³)",
    "Riqualificazione energetica",
    "Manutenzione straordinaria di edifici",
    "Manutenzione ordinaria di edifici",
};
// Indexed by the numeric value of TUNITipoInterventoImpianto; the getter accepts 0 to 2.
const char *const kDescrizioniImpianto[3] = {
    "Nessun intervento sugli impianti",
    "Nuova installazione o ristrutturazione di impianti termici in edifici esistenti",
    "Sostituzione di generatore di calore",
};

// The room-surface classes of the envelope must be known before a room
// creates its first surface.
void RegistraClassiInvolucro()
{
    // The flag is static, so the registration is shared by all engines of the process: the first
    // constructor performs it, and one running at the same time on another thread waits until it
    // is complete.
    static std::once_flag once;
    std::call_once(once, [] { RegisterEnvelopeClasses(); });
}

} // namespace

// ---------------------------------------------------------------------------
// Class descriptor

std::shared_ptr<TUNIEngine> TUNIEngineClass::Create() const { return std::make_shared<TUNIEngine>(); }

TDateTime TUNIEngineClass::GetDataObbligoNZEB(bool EdificioPubblico) const
{
    // Public buildings have their own row of the threshold, chosen by the second argument; other
    // buildings use row 0.
    return InizioSoglia(TSoglia::ObbligoNZEB, EdificioPubblico ? kSogliaPubblico : 0);
}

TDateTime TUNIEngineClass::GetDataApplicazioneMinima() const { return kDataApplicazioneMinima; }

bool TUNIEngineClass::IsObbligoNZEB(bool EdificioPubblico, TDateTime DataApplicazione) const
{
    // The comparison includes the start date itself: a work dated on that very day is already
    // under the obligation.
    return DataApplicazione >= GetDataObbligoNZEB(EdificioPubblico);
}

// Gives the transmittance limit for a zone and element, or Null when none is defined. The earlier
// rules read a fixed table, while the 2015 ones read dated thresholds, so there the same zone can
// have different limits at different application dates.
Variant TUNIEngineClass::GetTrasmittanzaLimite(char ZonaClimatica, bool DM2015, TUNITipoLimite Tipo,
                                               bool EdificioPubblico, TDateTime DataApplicazione) const
{
    const int z = IndiceZona(ZonaClimatica);
    const int t = int(Tipo);
    // Both indexes are checked before any table is touched. Index 4, the glazing alone, passes
    // here because the older table has a column for it.
    if (z < 0 || t < 0 || t > 4) return Variant::Null();
    if (!DM2015) {
        double v = kTrasmittanzePre2015[z][t];
        // Public buildings had to be 10% better under the earlier rules: a wall in zone E goes
        // from 0.34 to 0.306. The 2015 branch does not look at EdificioPubblico.
        return EdificioPubblico ? v * 0.9 : v;
    }
    // The 2015 thresholds have no glazing limit. Leaving here also keeps t within 0 to 3, the size
    // of kSoglie below.
    if (Tipo == TUNITipoLimite::ueLimiteVetrate) return Variant::Null();
    // Indexed by the numeric value of Tipo, so the order must follow TUNITipoLimite: wall, roof,
    // floor, window.
    static constexpr TSoglia kSoglie[4] = {TSoglia::ULimiteParete, TSoglia::ULimiteCopertura,
                                           TSoglia::ULimitePavimento, TSoglia::ULimiteFinestra};
    // Rules that follow the 2015 ones on their own dates start from their first row.
    const TDateTime data = std::max(DataApplicazione, InizioSoglia(TSoglia::RegoleDM2015));
    // A date before the start of the 2015 rules has been raised to that start, so a caller that
    // asks for DM2015 with an early date gets the first limits rather than a date for which no row
    // applies.
    return ValoreSoglia(kSoglie[t], data, ZonaClimatica);
}

// Takes no date and no rule set: the deduction limits are one fixed table. A wall in zone E gives
// 0.27, against 0.34 in the older legal table.
Variant TUNIEngineClass::GetTrasmittanzaLimiteDetrazioni(char ZonaClimatica, TUNITipoLimite Tipo) const
{
    const int z = IndiceZona(ZonaClimatica);
    const int t = int(Tipo);
    if (z < 0 || t < 0 || t > 3) return Variant::Null();
    return kTrasmittanzeDetrazioni[z][t];
}

double TUNIEngineClass::GetMassaSuperficialeLimite() const { return 230; }

// The kind of work is accepted but has no effect. External walls have the stricter value, external
// floors and ceilings share one, and any other structure gives Null, meaning that no periodic
// limit applies to it.
Variant TUNIEngineClass::GetTrasmittanzaPeriodicaLimite(TUNITipoIntervento, TUNITipoStruttura Tipo,
                                                        bool DM2015) const
{
    switch (Tipo) {
    case TUNITipoStruttura::uetsPareteEsterna: return DM2015 ? 0.10 : 0.12;
    case TUNITipoStruttura::uetsPavimentoEsterno:
    case TUNITipoStruttura::uetsSoffittoEsterno: return DM2015 ? 0.18 : 0.20;
    default: return Variant::Null();
    }
}

// The answer depends on Flag alone and is its opposite; the rule set passed as second argument is
// ignored.
bool TUNIEngineClass::IsVerificaMassaRichiesta(bool Flag, bool) const { return !Flag; }

bool TUNIEngineClass::IsVerificaInerziaRichiesta(TUNITipoIntervento TipoIntervento,
                                                 TUNITipoInterventoImpianto TipoInterventoImpianto, bool DM2015,
                                                 bool RistrutturazioneTotale, double Irradianza,
                                                 char ZonaClimatica, TUNIClasse Classe) const
{
    using enum TUNIClasse;
    using enum TUNITipoIntervento;
    // Compares letters, so zones 'A' to 'E' pass and the coldest zone, 'F', is exempt from the
    // check.
    const bool zonaAmmessa = ZonaClimatica < 'F';
    if (DM2015) {
        // The 2015 rules list the works that need the check. An extension counts only when it
        // comes with some work on the plant; new buildings and both kinds of demolition count
        // whatever is done to the plant.
        const bool intervento =
            TipoIntervento == ueInterventoNuovaCostruzione || TipoIntervento == ueInterventoDemolizioneSup1000 ||
            TipoIntervento == ueInterventoDemolizioneInf1000 ||
            (TipoIntervento == ueInterventoAmpliamento &&
             TipoInterventoImpianto != TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno);
        const bool classe = Classe != uecE61 && Classe != uecE62 && Classe != uecE63 && Classe != uecE8;
        return intervento && classe && zonaAmmessa && Irradianza >= SogliaIrradianzaEstiva(DM2015);
    }
    // The earlier rules go the other way and list the works that are exempt, so any kind not named
    // here needs the check if the remaining conditions hold.
    const bool intervento = TipoIntervento != ueInterventoNessuno && TipoIntervento != ueInterventoManutenzioneStraordinaria;
    // Two categories more than in the 2015 branch are exempt here: E5 and E7.
    const bool classe = Classe != uecE5 && Classe != uecE61 && Classe != uecE62 && Classe != uecE63 &&
                        Classe != uecE7 && Classe != uecE8;
    // A renovation needs the check only when it is total; for other kinds of work this condition
    // is met at once and RistrutturazioneTotale does not matter.
    const bool ristrutturazione = TipoIntervento != ueInterventoRistrutturazione || RistrutturazioneTotale;
    return intervento && classe && zonaAmmessa && ristrutturazione && Irradianza >= SogliaIrradianzaEstiva(DM2015);
}

// ---------------------------------------------------------------------------
// Creation and properties

TUNIEngine::TUNIEngine(IXMLPersistent *AOwner) : TUNIEngine(AOwner, ClassOf<TUNICertificazione>()) {}

// Builds the tree of owned collections, to which most children get this engine as owner. The
// address of CertificazioneClass is kept, not a copy, so the descriptor must outlive the engine;
// it is stored before the body runs because the certificate collection is created from it.
TUNIEngine::TUNIEngine(IXMLPersistent *AOwner, const TPersistentClass &CertificazioneClass)
    : TUNIClimaProvider(AOwner), FCertificazioneClass(&CertificazioneClass)
{
    RegistraClassiInvolucro();
    FErrors = std::make_shared<TUNIErrors>(this);
    FTe = std::make_shared<TUNIDoubleCollection>(this);
    FTcielo = std::make_shared<TUNIDoubleCollection>(this);
    FDT = std::make_shared<TUNIDoubleCollection>(this);
    FZonaA = true;
    FTcw = std::make_shared<TUNIDoubleCollection>(this);
    FPve = std::make_shared<TUNIDoubleCollection>(this);
    // The fuels have no owner: a fuel does not find the engine through its owners.
    FCombustibili = std::make_shared<TUNICombustibili>();
    FStrutture = std::make_shared<TUNIStrutture>(this);
    FVetrate = std::make_shared<TUNIVetrate>(this);
    FPontiTermici = std::make_shared<TUNIPontiTermici>(this);
    FFinestre = std::make_shared<TUNIFinestre>(this);
    FPorte = std::make_shared<TUNIPorte>(this);
    FEdifici = std::make_shared<TUNIEdifici>(this);
    FCentraliTermiche = std::make_shared<TUNICentraliTermiche>(this);
    FCentraliElettriche = std::make_shared<TUNICentraliElettriche>(this);
    FCertificazioni = std::make_shared<TUNICertificazioni>(this, FCertificazioneClass);
    Fetael = 0.4;
    FEnergiaElettricaProdotta = TUNIEnergiaElettricaProdotta::ueEnergiaElettricaProdottaAuxPdc;
    FEnergiaElettrica = std::make_shared<TUNICombustibile>();
    FCombustibileSolare = std::make_shared<TUNICombustibile>();
    // Solar energy is wholly renewable: a non-renewable factor of 0 and a renewable factor of 1,
    // so each unit used adds one unit of renewable primary energy and nothing else.
    FCombustibileSolare->Setfpnren(0);
    FCombustibileSolare->Setfpren(1);
    Ffpelused = 1.0;
}

const TUNIEngineClass &TUNIEngine::Class()
{
    // One descriptor serves all engines. It is built on first use and holds no state of a single
    // engine, so the engine passes its zone, date and kind of work with each call.
    static const TUNIEngineClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEngine)
{
    using T = TUNIEngine;
    // Each entry ties an XML name to a field directly, not to its setter. Reading LambdaTerreno or
    // fw therefore does not switch the stored soil or wind kind to custom as the setters do. A
    // field left out of this list needs its own line in Assign.
    P.Add("Modo", &T::FModo);
    P.Add("TipoIntervento", &T::FTipoIntervento);
    P.Add("TipoInterventoImpianto", &T::FTipoInterventoImpianto);
    P.Add("TipoRiqualificazione", &T::FTipoRiqualificazione);
    P.Add("CentroStorico", &T::FCentroStorico);
    P.Add("RistrutturazioneTotale", &T::FRistrutturazioneTotale);
    P.Add("DemolizioneRicostruzione", &T::FDemolizioneRicostruzione);
    P.Add("IsolamentoInterno", &T::FIsolamentoInterno);
    P.Add("URi", &T::FURi);
    P.Add("EdificioPubblico", &T::FEdificioPubblico);
    // Marked as a date and time, unlike the plain numbers around it, so that it is written and
    // read in that form.
    P.Add("DataApplicazione", &T::FDataApplicazione).DateTime();
    P.Add("SuperficiePianta", &T::FSuperficiePianta);
    P.Add("CalcoloAnaliticoTerreno", &T::FCalcoloAnaliticoTerreno);
    P.Add("CalcoloAnaliticoCapacitaTermica", &T::FCalcoloAnaliticoCapacitaTermica);
    P.Add("CapacitaTermica", &T::FCapacitaTermica);
    P.Add("Errors", &T::FErrors);
    P.Add("Phi", &T::FPhi);
    P.Add("GG", &T::FGG);
    P.Add("Tmedia", &T::FTmedia);
    P.Add("DT", &T::FDT);
    P.Add("ZonaA", &T::FZonaA);
    P.Add("ZonaClimatica", &T::FZonaClimatica);
    P.Add("Tcw", &T::FTcw);
    P.Add("Tprogh", &T::FTprogh);
    P.Add("Tprogc", &T::FTprogc);
    P.Add("Altitude", &T::FAltitude);
    P.Add("Pve", &T::FPve);
    P.Add("TipoTerreno", &T::FTipoTerreno);
    P.Add("LambdaTerreno", &T::FLambdaTerreno);
    P.Add("VelocitaVento", &T::FVelocitaVento);
    P.Add("EsposizioneVento", &T::FEsposizioneVento);
    P.Add("fw", &T::Ffw);
    P.Add("Combustibili", &T::FCombustibili);
    P.Add("Strutture", &T::FStrutture);
    P.Add("Vetrate", &T::FVetrate);
    P.Add("PontiTermici", &T::FPontiTermici);
    P.Add("Finestre", &T::FFinestre);
    P.Add("Porte", &T::FPorte);
    P.Add("Edifici", &T::FEdifici);
    P.Add("CentraliTermiche", &T::FCentraliTermiche);
    P.Add("CentraliElettriche", &T::FCentraliElettriche);
    P.Add("Certificazioni", &T::FCertificazioni);
    P.Add("etael", &T::Fetael);
    P.Add("CorrezioneEres", &T::FCorrezioneEres);
    P.Add("fpCGexp", &T::FfpCGexp);
    P.Add("fpelused", &T::Ffpelused);
    P.Add("fpelrdel", &T::Ffpelrdel);
    P.Add("fpelexp", &T::Ffpelexp);
    P.Add("EnergiaElettricaProdotta", &T::FEnergiaElettricaProdotta);
    P.Add("EnergiaElettricaProdottaServizi", &T::FEnergiaElettricaProdottaServizi);
    P.Add("EnergiaElettricaProdottaRipartizioneAnnuale", &T::FEnergiaElettricaProdottaRipartizioneAnnuale);
    P.Add("EnergiaElettricaEsportata", &T::FEnergiaElettricaEsportata);
    P.Add("EnergiaElettrica", &T::FEnergiaElettrica);
    P.Add("CombustibileSolare", &T::FCombustibileSolare);
    P.Add("Diagnosi", &T::FDiagnosi);
}

void TUNIEngine::SetLambdaTerreno(double Value)
{
    FLambdaTerreno = Value;
    // A conductivity given by hand no longer belongs to a predefined soil, so the kind becomes
    // custom. A caller that wants a named soil must set the kind after this call.
    FTipoTerreno = TUNITipoTerreno::ueTerrenoCustom;
}

void TUNIEngine::SetFw(double Value)
{
    Ffw = Value;
    // As with the soil conductivity, a factor given by hand detaches the wind exposure from its
    // predefined kinds.
    FEsposizioneVento = TUNIEsposizioneVento::uevCustom;
}

// Under the 2015 rules the given value is dropped and 0 is stored. The test uses the application
// date held at the moment of the call, so the date must be set first; the same holds for the two
// setters that follow.
void TUNIEngine::SetfpCGexp(double Value) { FfpCGexp = IsDM2015() ? 0 : Value; }

void TUNIEngine::SetEnergiaElettricaProdotta(TUNIEnergiaElettricaProdotta Value)
{
    // The 2015 rules leave one choice, so any other value is replaced silently and the getter may
    // return something different from what was set.
    FEnergiaElettricaProdotta = IsDM2015() ? TUNIEnergiaElettricaProdotta::ueEnergiaElettricaProdottaAuxPdc : Value;
}

void TUNIEngine::SetEnergiaElettricaEsportata(TUNIEnergiaElettricaEsportata Value)
{
    FEnergiaElettricaEsportata = IsDM2015() ? TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataNulla : Value;
}

// ---------------------------------------------------------------------------
// Kinds of work

bool TUNIEngine::IsTipoInterventoAmmesso(TUNITipoIntervento TipoIntervento) const
{
    // The two maintenance kinds are refused here although they have descriptions, so a stored one
    // can still be shown by name.
    return TipoIntervento != TUNITipoIntervento::ueInterventoManutenzioneStraordinaria &&
           TipoIntervento != TUNITipoIntervento::ueInterventoManutenzioneOrdinaria;
}

bool TUNIEngine::IsTipoInterventoImpiantoAmmesso(TUNITipoIntervento TipoIntervento,
                                                 TUNITipoInterventoImpianto TipoInterventoImpianto) const
{
    using enum TUNITipoIntervento;
    // New buildings and rebuilt ones must have a newly installed plant. With no work on the
    // building, the 2015 rules admit no plant work either, while the earlier ones admit any. The
    // remaining kinds accept every plant work.
    switch (TipoIntervento) {
    case ueInterventoNuovaCostruzione:
    case ueInterventoDemolizioneSup1000:
    case ueInterventoDemolizioneInf1000:
        return TipoInterventoImpianto == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione;
    case ueInterventoNessuno:
        if (IsDM2015()) return TipoInterventoImpianto == TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno;
        return true;
    default: return true;
    }
}

std::string TUNIEngine::GetDescrizioneTipoIntervento(TUNITipoIntervento TipoIntervento) const
{
    const unsigned i = unsigned(TipoIntervento);
    // The conversion to unsigned turns a negative value into a very large one, so a single
    // comparison rejects both ends of the range before the table is read.
    if (i >= 9) throw EUNIException("Tipo di intervento " + std::to_string(i) + " non valido");
    return IsDM2015() ? kDescrizioni2015[i] : kDescrizioniPre2015[i];
}

std::string TUNIEngine::GetDescrizioneTipoInterventoImpianto(TUNITipoInterventoImpianto TipoInterventoImpianto) const
{
    const unsigned i = unsigned(TipoInterventoImpianto);
    if (i >= 3) throw EUNIException("Tipo di intervento sugli impianti " + std::to_string(i) + " non valido");
    return kDescrizioniImpianto[i];
}

// ---------------------------------------------------------------------------
// The building tree

IUNIZoneTermicheListPtr TUNIEngine::GetZoneTermiche() const
{
    // A new list is built at each call, in the order building, unit, zone. Adding to or removing
    // from it does not alter the building tree.
    auto lista = std::make_shared<TUNIListOf<IUNIZonaTermica>>();
    const IUNIEdifici &edifici = *FEdifici;
    for (int e = 0; e < edifici.GetCount(); ++e) {
        IUNISubalterniPtr subalterni = edifici.GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s) {
            IUNIZoneTermichePtr zone = subalterni->GetItem(s)->GetZoneTermiche();
            for (int z = 0; z < zone->GetCount(); ++z) lista->IUNIListOf<IUNIZonaTermica>::Add(zone->GetItem(z));
        }
    }
    return lista;
}

// Walks the buildings in order and returns the first unit with this ID, or nullptr when there is
// none. IDs are expected to be unique across buildings: with a duplicate, the later one is never
// reached.
IUNISubalternoPtr TUNIEngine::FindSubalterno(int32_t ID) const
{
    const IUNIEdifici &edifici = *FEdifici;
    for (int e = 0; e < edifici.GetCount(); ++e)
        if (IUNISubalternoPtr s = edifici.GetItem(e)->GetSubalterni()->FindByID(ID)) return s;
    return nullptr;
}

IUNIZonaTermicaPtr TUNIEngine::FindZonaTermica(int32_t ID) const
{
    // Same search one level deeper: the zones of each unit of each building, stopping at the first
    // match.
    const IUNIEdifici &edifici = *FEdifici;
    for (int e = 0; e < edifici.GetCount(); ++e) {
        IUNISubalterniPtr subalterni = edifici.GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s)
            if (IUNIZonaTermicaPtr z = subalterni->GetItem(s)->GetZoneTermiche()->FindByID(ID)) return z;
    }
    return nullptr;
}

IUNILocalePtr TUNIEngine::FindLocale(int32_t ID) const
{
    // The deepest of the three searches, down to the rooms of each zone. It visits the tree at
    // each call and keeps no index, so repeated lookups in a loop cost a full walk each.
    const IUNIEdifici &edifici = *FEdifici;
    for (int e = 0; e < edifici.GetCount(); ++e) {
        IUNISubalterniPtr subalterni = edifici.GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s) {
            IUNIZoneTermichePtr zone = subalterni->GetItem(s)->GetZoneTermiche();
            for (int z = 0; z < zone->GetCount(); ++z)
                if (IUNILocalePtr l = zone->GetItem(z)->GetLocali()->FindByID(ID)) return l;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The engine document

std::unique_ptr<TXMLDocument> TUNIEngine::CreateXMLDocument(bool WithRoot)
{
    // The single place that fixes the encoding and the root name. The streamed and the tree output
    // both start from it, so they agree on the declaration and the root.
    auto doc = CoDOMDocument60::Create();
    doc->SetEncoding(xeUTF8);
    doc->RootName = "uniEngine";
    if (WithRoot) doc->EnsureRoot();
    return doc;
}

// The root's name is not examined. A file that cannot be read or is not
// well-formed fails as a whole, with one message.
void TUNIEngine::Load(const std::string &FileName)
{
    std::string bytes;
    try {
        // The bytes are read before anything is parsed, so a file that cannot be read leaves the
        // engine as it was.
        bytes = TXMLDocument::ReadFileBytes(FileName);
    } catch (const EXMLError &) {
        throw EUNIException(kCaricamentoFallito);
    }
    try {
        // Only malformed XML is turned into the general message; other errors, such as a value
        // that cannot be accepted, reach the caller as they are.
        LoadNamingTheFile(FileName, [&] { ReadXMLDocument(*this, bytes, FileName); });
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoFallito);
    }
}

void TUNIEngine::LoadXML(const std::string &Text)
{
    try {
        // The empty name says that the text does not come from a file.
        ReadXMLDocument(*this, Text, std::string());
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoFallito);
    }
}

void TUNIEngine::Assign(const IInterfacePtr &Source)
{
    // The base class does its copy first, then the fields below follow one by one because they are
    // not in the property list. A source that is not an engine, or is this same engine, stops
    // after the first step.
    TXMLPersistent::Assign(Source);
    const auto *src = dynamic_cast<const TUNIEngine *>(AsPersistentObject(Source.get()));
    if (!src || src == this) return;
    FCalcoloAPE = src->FCalcoloAPE;
    FDiagnosiCaricata = src->FDiagnosiCaricata;
    FDefinisciStagione = src->FDefinisciStagione;
    FGiornoIRisc = src->FGiornoIRisc;
    FMeseIRisc = src->FMeseIRisc;
    FGiornoFRisc = src->FGiornoFRisc;
    FMeseFRisc = src->FMeseFRisc;
    FPeriodoEstivo = src->FPeriodoEstivo;
    FGiornoIRaffr = src->FGiornoIRaffr;
    FMeseIRaffr = src->FMeseIRaffr;
    FGiornoFRaffr = src->FGiornoFRaffr;
    FMeseFRaffr = src->FMeseFRaffr;
}

void TUNIEngine::Save(const std::string &FileName)
{
    // The text goes to the file in pieces as it is made: a large engine's
    // text is never held whole.
    std::string declaration;
    std::string rootName;
    StreamDeclaration(declaration, rootName);
    // Tries the streamed output and falls back to the tree when some part cannot be streamed.
    // Commit comes last, after the whole document has been written, so an interrupted output is
    // never committed.
    try {
        TXMLFileOutput file(FileName);
        WriteDocument([&file](std::string_view piece) { file.Write(piece); }, declaration, rootName);
        file.Commit();
        return;
    } catch (const EXMLStreamUnsupported &) {
        // The temporary file is gone with its output: the tree writes it all again.
    }
    TXMLDocument::SaveTextToFile(FileName, GetXMLDOM());
}

void TUNIEngine::WriteDocument(const TXMLTextWriter::TSink &Sink, const std::string &Declaration,
                               const std::string &RootName)
{
    // The order is fixed: root opened, content written by the engine, then the document closed.
    // The sink receives the pieces as they come, so it may already hold part of the text when an
    // exception leaves this method.
    TXMLTextWriter writer(Sink, Declaration);
    writer.Begin(RootName);
    WriteXML(writer);
    writer.Finish("\r\n");
}

void TUNIEngine::StreamDeclaration(std::string &Declaration, std::string &RootName)
{
    // No root is created here: with one, the saved text would contain an element after the
    // declaration, and the writer would then open the root a second time.
    auto doc = CreateXMLDocument(false);
    std::ostringstream declaration;  // a document without elements writes its declaration alone
    doc->SaveToStream(declaration);
    Declaration = declaration.str();
    RootName = doc->RootName;
}

std::string TUNIEngine::GetXMLStream()
{
    std::string declaration;
    std::string rootName;
    StreamDeclaration(declaration, rootName);
    // Local to the call, so a partial text left by an unsupported element is discarded and GetXML
    // starts the tree version from nothing.
    std::string text;
    WriteDocument([&text](std::string_view piece) { text.append(piece); }, declaration, rootName);
    return text;
}

std::string TUNIEngine::GetXMLDOM()
{
    auto doc = CreateXMLDocument(true);
    // The whole tree is held in memory before it is turned into text, which is the cost that the
    // streamed way avoids.
    SaveToXML(doc->EnsureRoot());
    std::ostringstream out;
    doc->SaveToStream(out);
    return out.str();
}

std::string TUNIEngine::GetXML()
{
    // Unlike Save, the result is one string in either case; streaming here only spares the
    // document tree.
    try {
        return GetXMLStream();
    } catch (const EXMLStreamUnsupported &) {
        return GetXMLDOM();
    }
}

// ---------------------------------------------------------------------------
// Rule dates and categories

bool TUNIEngine::IsDM2015() const { return SogliaInVigore(TSoglia::RegoleDM2015, FDataApplicazione); }

TDateTime TUNIEngine::GetDataNZEB() const { return InizioSoglia(TSoglia::ObbligoNZEB); }

bool TUNIEngine::IsClasseResidenziale(TUNIClasse Classe) const
{
    // E11 and E12 are residential under both rule sets, E13 only under the earlier one. The same
    // building can thus change group when its application date changes.
    if (Classe == TUNIClasse::uecE11 || Classe == TUNIClasse::uecE12) return true;
    return !IsDM2015() && Classe == TUNIClasse::uecE13;
}

bool TUNIEngine::IsIndiceSuSuperficie(TUNIClasse Classe) const
{
    // The 2015 rules express every index per unit of floor area. Before them this held for
    // residential categories only, and the others were divided by the gross volume.
    return IsDM2015() || IsClasseResidenziale(Classe);
}

bool TUNIEngine::IsIlluminazioneRichiesta(TUNIClasse Classe) const
{
    return Classe != TUNIClasse::uecE11 && Classe != TUNIClasse::uecE12;
}

// Used by GetEPHLimite as the highest S/V ratio considered. It is the same for the legal and the
// deduction limits, so the argument has no effect.
double TUNIEngine::GetFattoreCorrettivo(bool) const { return 0.9; }

const TPersistentClass &TUNIEngine::GetCertificazioneClass() const { return *FCertificazioneClass; }

// ---------------------------------------------------------------------------
// Energy indices

double TUNIEngine::Indice(const IUNIResultsPtr &Results, double Quantita) const
{
    // All the indices below pass through here, so they share one divisor. A quantity of 6000 with
    // 100 m2 gives 60 per m2; the same quantity for a category indexed by volume, with 400 m3,
    // gives 15 per m3.
    return IsIndiceSuSuperficie(Results->GetClasse()) ? Quantita / Results->GetSuperficieUtile()
                                                      : Quantita / Results->GetVolumeLordo();
}

double TUNIEngine::GetEPglnren(const IUNIResultsPtr &Results) const
{
    return Indice(Results, Results->GetQPnren()->GetTotale()->SumAll());
}

double TUNIEngine::GetEPglren(const IUNIResultsPtr &Results) const
{
    return Indice(Results, Results->GetQPren()->GetTotale()->SumAll());
}

double TUNIEngine::GetEPnrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const
{
    return Indice(Results, Results->GetQPnren()->GetServizio(Servizio)->SumAll());
}

double TUNIEngine::GetEPrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const
{
    return Indice(Results, Results->GetQPren()->GetServizio(Servizio)->SumAll());
}

double TUNIEngine::GetEmissioniCO2(const IUNIResultsPtr &Results) const
{
    return Indice(Results, Results->GetCO2()->GetTotale());
}

// ---------------------------------------------------------------------------
// Limits

double TUNIEngine::GetEPHLimite(const IUNIResultsPtr &Results, bool Normativo) const
{
    const double volume = Results->GetVolumeLordo();
    // Without volume there is no S/V ratio, so no limit is set; the test also prevents the
    // division by volume further down.
    if (std::fabs(volume) <= kUNITolerance) return kInf;

    // The zone comes from the degree-days, not from FZonaClimatica, so that it agrees with the
    // interpolation below. The tables stop at E, so F uses that row, as does any letter outside
    // the range.
    char zona = ZonaClimaticaDaGG(FGG).front();
    if (zona == 'F') zona = 'E';
    int z = IndiceZona(zona);
    if (z < 0 || z > 4) z = 4;

    const double svMax = GetFattoreCorrettivo(Normativo);
    // The two tables choose their unit differently. Under the 2015 rules the legal limit is per
    // area for every category, while the deduction limit stays per volume for non-residential
    // ones.
    const bool perArea = Normativo ? IsIndiceSuSuperficie(Results->GetClasse())
                                   : IsClasseResidenziale(Results->GetClasse());
    const auto &tabella = kEPHLimiti[Normativo ? 0 : 1][perArea ? 0 : 1];
    auto lMax = [&](int k) {
        // Reads the line through the values at S/V 0.2 and 0.9 at the highest ratio considered.
        // With svMax at 0.9 the fraction is 1 and the result is the second value: 88 for zone D in
        // the legal table per area.
        const double l02 = tabella[k][0], l09 = tabella[k][1];
        return RoundDecimals(1, l02 + (l09 - l02) * (svMax - 0.2) / 0.7);
    };

    double l02 = tabella[z][0];
    double lmax = lMax(z);
    if (z > 0) {
        // Between the previous zone's values and this zone's, by degree-days;
        // above 3000 degree-days the line of zone E goes on.
        const double l02prec = tabella[z - 1][0];
        const double lmaxprec = lMax(z - 1);
        const double ggLo = kGGMassimi[z - 1] + 1;
        const double ggHi = kGGMassimi[z];
        // For zone D, 1401 degree-days give 0 and so the values of zone C, and 2100 give 1 and so
        // its own. Zone E goes past 1: at 3500 the fraction is 1399 / 899, about 1.56, and the
        // legal limit per area at S/V 0.2 rises from 46.8 to about 53.9. Zone A has no previous
        // row and keeps its values.
        const double t = (FGG - ggLo) / (ggHi - ggLo);
        l02 = l02prec + t * (l02 - l02prec);
        lmax = lmaxprec + t * (lmax - lmaxprec);
    }

    // Outside the range 0.2 to svMax the limit stays at the end value. Inside it is linear: with
    // l02 = 34 and lmax = 88, a ratio of 0.55 lies halfway and gives 61.
    double sv = Results->GetSuperficieDisperdente() / volume;
    if (sv > svMax) sv = svMax;
    if (sv <= 0.2) return l02;
    if (sv >= svMax) return lmax;
    return l02 + (sv - 0.2) / (svMax - 0.2) * (lmax - l02);
}

// Infinity means that no limit is set for hot water, so any finite index is within it; the method
// below does the same for the overall index.
double TUNIEngine::GetEPWLimite(const IUNIResultsPtr &) const { return kInf; }

double TUNIEngine::GetEPglLimite(const IUNIResultsPtr &) const { return kInf; }

IUNICertificazionePtr TUNIEngine::CertificazioneRiferimento(const IUNIEnginePtr &Riferimento,
                                                            const IUNIResultsPtr &Results)
{
    // A missing engine, result, collection or certificate all end in nullptr, which the callers
    // below turn into NaN. The certificate is matched by ID, so the reference engine must keep the
    // IDs of the engine it was made from.
    if (!Riferimento || !Results) return nullptr;
    IUNICertificazioniPtr certificazioni = Riferimento->GetCertificazioni();
    if (!certificazioni) return nullptr;
    return certificazioni->FindByID(Results->GetID());
}

double TUNIEngine::GetEPHndLimite(const IUNIResultsPtr &Results) const
{
    // NaN, unlike infinity, means that the limit cannot be given: the earlier rules have none, or
    // the reference building is not there. Every comparison with it is false, so callers must test
    // for it explicitly.
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    // The need is that of the reference building but the area is that of the actual results, so
    // the limit is on the same base as the index it is compared with.
    return c->GetQHnd()->Sum() / Results->GetSuperficieUtile();
}

double TUNIEngine::GetEPCndLimite(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) {
        // The earlier rules use fixed values and no reference building: 40 or 30 per unit of area,
        // 14 or 10 per unit of volume, the higher of each pair in the warm zones A and B.
        const bool perArea = IsIndiceSuSuperficie(Results->GetClasse());
        const bool zonaCalda = FZonaClimatica == 'A' || FZonaClimatica == 'B';
        if (perArea) return zonaCalda ? 40 : 30;
        return zonaCalda ? 14 : 10;
    }
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    return c->GetQCnd()->Sum() / Results->GetSuperficieUtile();
}

double TUNIEngine::GetEPgltotLimite(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    // Both indices are computed by the reference engine on its own certificate, so its own rules
    // and area apply. The pointer cannot be null here, since a certificate was found through it.
    return FEdificioRiferimento->GetEPglnren(c) + FEdificioRiferimento->GetEPglren(c);
}

double TUNIEngine::GetEtaHLimite(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    const TUNIServizio h = TUNIServizio::ueServizioRiscaldamento;
    // Need divided by the total primary energy, renewable and non-renewable, that the reference
    // building spends on heating: a need of 5000 with 6000 + 250 gives 0.8.
    return c->GetQHnd()->Sum() / (c->GetQPnren()->GetServizio(h)->Sum() + c->GetQPren()->GetServizio(h)->Sum());
}

// The needs of the zones a plant serves for the service over that service's primary energy.
double TUNIEngine::GetEtaWLimite(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    const TUNIServizio w = TUNIServizio::ueServizioAcquaCalda;
    // The numerator covers the served zones only. Counting a zone that no plant serves would add a
    // need with no energy against it and raise the limit.
    return c->SommaQWndZoneACS() / (c->GetQPnren()->GetServizio(w)->Sum() + c->GetQPren()->GetServizio(w)->Sum());
}

double TUNIEngine::GetEtaCLimite(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimento, Results);
    if (!c) return kNaN;
    const TUNIServizio k = TUNIServizio::ueServizioRaffrescamento;
    // As for hot water, only the needs of the cooled zones enter the ratio, while the heating
    // efficiency above uses the need of the whole certificate.
    return c->SommaQCndZoneRaffrescate() /
           (c->GetQPnren()->GetServizio(k)->Sum() + c->GetQPren()->GetServizio(k)->Sum());
}

double TUNIEngine::GetEPHndRiferimentoAPE(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    // Same calculation as GetEPHndLimite but on the other reference engine, the one the 2015 class
    // scale also uses. The two are set apart, so one may be present while the other gives NaN.
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimentoAPE, Results);
    if (!c) return kNaN;
    return c->GetQHnd()->Sum() / Results->GetSuperficieUtile();
}

double TUNIEngine::GetEPgltotRiferimentoAPE(const IUNIResultsPtr &Results) const
{
    if (!IsDM2015()) return kNaN;
    IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimentoAPE, Results);
    if (!c) return kNaN;
    return FEdificioRiferimentoAPE->GetEPglnren(c) + FEdificioRiferimentoAPE->GetEPglren(c);
}

Variant TUNIEngine::GetLimiteCallback(TUNITipoLimite Tipo) const
{
    // Fills in the zone, rule set, ownership and date of this engine. The result can be Null, for
    // instance for the glazing under the 2015 rules, so it must be tested before it is used as a
    // number.
    return EngineClass().GetTrasmittanzaLimite(FZonaClimatica, IsDM2015(), Tipo, FEdificioPubblico, FDataApplicazione);
}

Variant TUNIEngine::GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite Tipo) const
{
    return EngineClass().GetTrasmittanzaLimiteDetrazioni(FZonaClimatica, Tipo);
}

Variant TUNIEngine::GetTrasmittanzaPeriodicaLimite(TUNITipoStruttura Tipo) const
{
    return EngineClass().GetTrasmittanzaPeriodicaLimite(FTipoIntervento, Tipo, IsDM2015());
}

bool TUNIEngine::IsVerificaMassaRichiesta(bool Flag) const
{
    return EngineClass().IsVerificaMassaRichiesta(Flag, IsDM2015());
}

bool TUNIEngine::IsVerificaInerziaRichiesta(TUNIClasse Classe, double Irradianza) const
{
    // The descriptor takes these arguments in a different order from this method, and several are
    // enumerations or flags, so their positions need care when either signature changes.
    return EngineClass().IsVerificaInerziaRichiesta(FTipoIntervento, FTipoInterventoImpianto, IsDM2015(),
                                                    FRistrutturazioneTotale, Irradianza, FZonaClimatica, Classe);
}

double TUNIEngine::GetRendimentoGeneratoreLimite(double Pn) const
{
    const double k = FEdificioPubblico ? 4 : 3;
    // The limit grows with the logarithm of Pn and stops growing at 1000. A value of 100 gives 75
    // + 3 × 2 = 81, or 83 for a public building; from 1000 upwards the results are 84 and 87. Pn
    // must be greater than 0 for the logarithm to be finite.
    return 75 + k * std::log10(std::min(Pn, 1000.0));
}

// ---------------------------------------------------------------------------
// Energy-class scale

IUNIClassificazioniPtr TUNIEngine::GetClassificazione(const IUNIResultsPtr &Results, int32_t Tipo) const
{
    // Two pointers to one object: the concrete type is needed to set how limits are closed, the
    // interface to add the rows.
    auto nuova = std::make_shared<TUNIClassificazioni>();
    IUNIClassificazioniPtr scala = nuova;
    if (IsDM2015()) {
        // DM 26/06/2015 closes each class above: a value equal to a limit is in the better class.
        nuova->SetLimiteIncluso(true);
        // Relative to the reference building of the scale, whatever the kind;
        // without it every limit but the last is NaN.
        double ep = kNaN;
        if (IUNICertificazionePtr c = CertificazioneRiferimento(FEdificioRiferimentoAPE, Results))
            ep = c->GetEPglnren();
        // The infinite row is set apart instead of multiplied, because infinity times NaN or 0
        // would be NaN and the last class would no longer catch every value.
        for (const TRigaScala &r : kScala2015)
            AddClassificazione(scala, r.Classe, r.Colore, std::isinf(r.Valore) ? kInf : r.Valore * ep);
        return scala;
    }

    // Kind bits: 1 winter, 2 summer; both give the combined scale.
    const bool invernale = (Tipo & 1) != 0;
    // Matters only together with the winter bit. A kind without that bit, 0 included, reaches the
    // summer scale at the end.
    const bool estiva = (Tipo & 2) != 0;
    // The summer limits are per m2; a category indexed per m3 turns them into per-volume ones.
    double fattoreEstivo = 1;
    if (!IsIndiceSuSuperficie(Results->GetClasse()))
        fattoreEstivo = Results->GetSuperficieUtile() / Results->GetVolumeLordo();
    // With 100 m2 and 400 m3 the factor is 0.25, so the summer "A" limit of 9 per m2 becomes 2.25
    // per m3. The last row stays infinite whatever the factor.
    auto limiteEstivo = [&](int k) {
        const double v = kScalaEstiva[k].Valore;
        return std::isinf(v) ? kInf : v * fattoreEstivo;
    };

    if (invernale) {
        // The legal limit is used, not the one for deductions. If it is infinite because the
        // volume is zero, every limit of the winter scale is infinite too.
        const double epLim = GetEPHLimite(Results, true);
        for (int k = 0; k < 8; ++k) {
            const TRigaScala &r = kScalaInvernale[k];
            double limite = std::isinf(r.Valore) ? kInf : r.Valore * epLim;
            // Aligned on the letter: "A+" and "A" both add the summer "A" limit.
            if (estiva) limite += limiteEstivo(k == 0 ? 0 : k - 1);
            // With a winter limit of 60, class C is 60 alone and 60 + 18 = 78 in the combined
            // scale per m2; "A+" is 15 + 9 = 24. The rows keep the winter labels and colours in
            // both cases.
            AddClassificazione(scala, r.Classe, r.Colore, limite);
        }
        return scala;
    }
    for (int k = 0; k < 7; ++k) AddClassificazione(scala, kScalaEstiva[k].Classe, kScalaEstiva[k].Colore, limiteEstivo(k));
    return scala;
}

} // namespace kelvo::engine

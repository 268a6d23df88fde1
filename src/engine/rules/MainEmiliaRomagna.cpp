/*
 * Works out the regional limits, class scale and indices, and decides which checks a certificate
 * must pass and how they are run. The engine supplies limits and indices; the certificate reads
 * the engine's intervention types, application date and rule set, answers the guards and runs the
 * checks. Checks append their text to FVerifiche as they go and return the outcome, so the order
 * of calls is also the order of the report. Many methods branch on IsDM2015, and where the region
 * has no rule of its own they hand over to the base class.
 */
#include "engine/rules/MainEmiliaRomagna.h"

#include "engine/core/Utils.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/MainRegionali.h"

#include <set>

namespace kelvo::engine {

using namespace regionali;
using enum TUNITipoIntervento;
using enum TUNIServizio;
using enum TUNIClasse;
using TI = TUNITipoInterventoImpianto;

namespace {

// From this application date GetCoefficienteKFV gives 50 instead of 65, and a cogenerator needs a
// PES above 0.20 instead of 0.18.
constexpr TDateTime k20150101 = 42005;

// Hot-water coefficients, [outside, inside a historic centre].
constexpr double kResidenziale[2][4] = {{11.95, 11.9, 8.6, 8.65}, {19.1, 19.0, 13.76, 13.8}};
// The column comes from the zone's activity parameter, and each activity table covers its own run
// of values: 0 to 8 here, 9 and 10 in kOspedali, 11 and 12 in kScuole, 13 and 14 in kRistoranti.
constexpr double kAlberghi[2][9] = {{0.73, 0.91, 1.09, 1.27, 0.91, 1.09, 1.27, 1.45, 0.51},
                                    {1.16, 1.45, 1.74, 2.03, 1.45, 1.74, 2.03, 2.32, 0.81}};
constexpr double kUffici[2] = {3.63, 5.18};  // Wh per m2 and day
constexpr double kOspedali[2][2] = {{1.63, 0.18}, {2.61, 0.29}};
constexpr double kRistoranti[2][2] = {{0.18, 0.07}, {0.29, 0.12}};
constexpr double kSport[2] = {1.82, 2.91};
// kInf marks an activity that has no limit.
constexpr double kScuole[2][2] = {{0.27, kInf}, {0.44, kInf}};

// A kNaN limit means that the class does not exist for that kind of index. GetClassificazione
// skips such a row, so one of the two scales has eight classes and the other seven. Keep the rows
// ascending, because Classifica stops at the first limit that fits.
constexpr TRigaScala kScalaEmiliaRomagna[8] = {
    {"A+", 25, kNaN, 0x265800}, {"A", 40, 8, 0x377200},     {"B", 60, 16, 0x49B84E},  {"C", 90, 30, 0x22DFD6},
    {"D", 130, 44, 0x00F2FE},   {"E", 170, 60, 0x13B8FD},   {"F", 210, 80, 0x1F82F6}, {"G", kInf, kInf, 0x1F18D7},
};

// A coefficient of an activity table; the activity must be one of the table's.
template <size_t N>
double Coefficiente(const double (&Riga)[N], int32_t Param, int32_t Primo)
{
    // Primo is the parameter value of the first column. For restaurants it is 13, so 14 reads
    // column 1 and 15 throws.
    const int32_t i = Param - Primo;
    if (i < 0 || i >= int32_t(N))
        throw EUNIException("Tipo di attività " + std::to_string(Param) +
                            " non valido per il limite dell'acqua calda sanitaria");
    return Riga[i];
}

} // namespace

// ---------------------------------------------------------------------------
// Engine

std::shared_ptr<TUNIEngine> TUNIEngineEmiliaRomagnaClass::Create() const
{
    return std::make_shared<TUNIEngineEmiliaRomagna>();
}

TDateTime TUNIEngineEmiliaRomagnaClass::GetDataObbligoNZEB(bool EdificioPubblico) const
{
    return EdificioPubblico ? k20170101 : k20190101;
}

TUNIEngineEmiliaRomagna::TUNIEngineEmiliaRomagna(IXMLPersistent *AOwner)
    : TUNIEngine(AOwner, ClassOf<TUNICertificazioneEmiliaRomagna>())
{
}

const TUNIEngineClass &TUNIEngineEmiliaRomagna::Class()
{
    // Built on the first call; later calls return the same object.
    static const TUNIEngineEmiliaRomagnaClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEngineEmiliaRomagna) {}

double TUNIEngineEmiliaRomagna::GetFattoreCorrettivo(bool Flag) const
{
    // Applies under both rule sets, since IsDM2015 is not consulted. Past this line Flag is false,
    // so the base only ever sees false.
    if (Flag || GetTipoIntervento() == ueInterventoNuovaCostruzione) return 0.7;
    return TUNIEngine::GetFattoreCorrettivo(Flag);
}

bool TUNIEngineEmiliaRomagna::IsTipoInterventoAmmesso(TUNITipoIntervento T) const
{
    if (IsDM2015()) return TUNIEngine::IsTipoInterventoAmmesso(T);
    // The earlier rules can only narrow what the base admits: the two demolition types are taken
    // out and nothing is added.
    return TUNIEngine::IsTipoInterventoAmmesso(T) && T != ueInterventoDemolizioneSup1000 &&
           T != ueInterventoDemolizioneInf1000;
}

std::string TUNIEngineEmiliaRomagna::GetDescrizioneTipoIntervento(TUNITipoIntervento T) const
{
    if (!IsDM2015() && T == ueInterventoRistrutturazione1000) return "Edificio sottoposto a ristrutturazione rilevante";
    return TUNIEngine::GetDescrizioneTipoIntervento(T);
}

// Dwellings and offices return their yearly amount straight from the floor area. The other limited
// categories first put in e the amount for the given days, and the last line multiplies it by
// GetLimiteACSNum. An activity parameter outside the category's table raises the exception of
// Coefficiente.
double TUNIEngineEmiliaRomagna::GetFabbisognoACSLimite(const TUNIZonaTermica &Zona) const
{
    const int r = GetCentroStorico() ? 1 : 0;
    const int32_t param = Zona.GetLimiteACSParam();
    const double giorni = Zona.GetLimiteACSGiorni();
    double e;
    switch (Zona.GetClasse()) {
    case uecE11:
    case uecE12: {
        const double area = Zona.GetSuperficieUtile();
        const double n = std::round(area);  // half away from zero
        double c;
        // The rounded area only selects the coefficient; the exact area is multiplied. Between 51
        // and 199 m2 the coefficient is interpolated over 148 steps. For 125 m2 outside a historic
        // centre: 11.9 + (8.6 - 11.9) / 148 * 74 = 10.25, so 1281.25 kWh a year.
        if (n <= 50)
            c = kResidenziale[r][0];
        else if (n >= 200)
            c = kResidenziale[r][3];
        else
            c = kResidenziale[r][1] + (kResidenziale[r][2] - kResidenziale[r][1]) / 148 * (n - 51);
        return c * area;
    }
    case uecE13: e = giorni * Coefficiente(kAlberghi[r], param, 0); break;
    // A full year is counted whatever GetLimiteACSGiorni returns, and the division turns Wh into
    // kWh: 100 m2 outside a historic centre give 100 * 3.63 * 365 / 1000 = 132.495.
    case uecE2: return Zona.GetSuperficieUtile() * kUffici[r] * 365 / 1000;
    case uecE3: e = giorni * Coefficiente(kOspedali[r], param, 9); break;
    // Restaurants scale with two counts, GetLimiteACSNum2 here and GetLimiteACSNum in the last
    // line.
    case uecE43: e = Zona.GetLimiteACSNum2() * Coefficiente(kRistoranti[r], param, 13) * giorni; break;
    case uecE61:
    case uecE62:
    case uecE63: e = giorni * kSport[r]; break;
    case uecE7: e = giorni * Coefficiente(kScuole[r], param, 11); break;
    default: return kInf;
    }
    // Infinity is returned before the multiplication, because infinity times a count of zero is
    // NaN and would no longer read as "no limit".
    return std::isinf(e) ? e : e * Zona.GetLimiteACSNum();
}

double TUNIEngineEmiliaRomagna::GetEPWLimite(const IUNIResultsPtr &Results) const
{
    auto c = std::dynamic_pointer_cast<IUNICertificazione>(Results);
    if (!c) return kInf;
    double somma = 0;
    // A single zone without a limit makes the whole sum infinite, so the limits of the other zones
    // no longer count. Callers must test the result before using it as a bound.
    PerOgniZona(*c, [&](const std::shared_ptr<TUNIZonaTermica> &zona) { somma += GetFabbisognoACSLimite(*zona); });
    return PerIndice(*this, *Results, somma);
}

double TUNIEngineEmiliaRomagna::GetEPglLimite(const IUNIResultsPtr &Results) const
{
    const double l = GetEPHLimite(Results, true);
    const double w = GetEPWLimite(Results);
    // An infinite hot-water limit must not be added, or the total would have no bound either. With
    // l = 60, w = 10 gives 70, while w = +INF leaves 60.
    return Finito(w) && w != 0 ? l + w : l;
}

bool TUNIEngineEmiliaRomagna::IsIlluminazioneRichiesta(TUNIClasse Classe) const
{
    if (IsDM2015()) return TUNIEngine::IsIlluminazioneRichiesta(Classe);
    // Under the earlier rules this list replaces the base's answer and is not combined with it.
    return Classe == uecE2 || Classe == uecE3 || Classe == uecE41 || Classe == uecE42 || Classe == uecE43 ||
           Classe == uecE5 || Classe == uecE7;
}

IUNIClassificazioniPtr TUNIEngineEmiliaRomagna::GetClassificazione(const IUNIResultsPtr &Results,
                                                                  int32_t Servizi) const
{
    if (IsDM2015()) return TUNIEngine::GetClassificazione(Results, Servizi);
    auto scala = std::make_shared<TUNIClassificazioni>();
    // The earlier scale ignores Servizi: the category of the results alone decides which column of
    // limits is read.
    const bool area = IsIndiceSuSuperficie(Results->GetClasse());
    for (const TRigaScala &riga : kScalaEmiliaRomagna) {
        const double limite = area ? riga.Area : riga.Volume;
        if (!std::isnan(limite)) AddClassificazione(scala, riga.Classe, riga.Colore, limite);
    }
    return scala;
}

namespace {

// The national index with the cooling share taken per cooled area.
double Raffrescata(const IUNIResultsPtr &Results, double Nazionale, double Q)
{
    // Takes the cooling share, spread over the whole useful area, out of the index and puts it
    // back over the cooled area. With an index of 100, Q = 500, 100 m2 useful and 50 m2 cooled:
    // 100 - 5 + 10 = 105. With no cooled area the share is dropped, leaving 95. Results that are
    // not a certificate keep the national value, as they offer no cooled area.
    auto c = std::dynamic_pointer_cast<IUNICertificazione>(Results);
    if (!c) return Nazionale;
    double v = Nazionale - Q / Results->GetSuperficieUtile();
    const double sc = c->GetSuperficieUtileRaffrescata();
    if (sc > kTol) v += Q / sc;
    return v;
}

} // namespace

double TUNIEngineEmiliaRomagna::GetEPglnren(const IUNIResultsPtr &Results) const
{
    const double v = TUNIEngine::GetEPglnren(Results);
    // The correction starts from the base's value, so Q must be the same quantity that the index
    // contains: non-renewable primary energy here, renewable in GetEPglren, emissions in
    // GetEmissioniCO2.
    if (!IsDM2015()) return v;
    return Raffrescata(Results, v, Annuale(Results->GetQPnren(), ueServizioRaffrescamento));
}

double TUNIEngineEmiliaRomagna::GetEPglren(const IUNIResultsPtr &Results) const
{
    const double v = TUNIEngine::GetEPglren(Results);
    if (!IsDM2015()) return v;
    return Raffrescata(Results, v, Annuale(Results->GetQPren(), ueServizioRaffrescamento));
}

double TUNIEngineEmiliaRomagna::GetEmissioniCO2(const IUNIResultsPtr &Results) const
{
    const double v = TUNIEngine::GetEmissioniCO2(Results);
    if (!IsDM2015()) return v;
    return Raffrescata(Results, v, Results->GetCO2()->GetValue(ueServizioRaffrescamento));
}

double TUNIEngineEmiliaRomagna::GetEPnrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const
{
    auto c = std::dynamic_pointer_cast<IUNICertificazione>(Results);
    // Only cooling under the 2015 rules has its own divisor; the null test on c also protects the
    // call on it below.
    if (!IsDM2015() || Servizio != ueServizioRaffrescamento || !c)
        return TUNIEngine::GetEPnrenServizio(Results, Servizio);
    const double sc = c->GetSuperficieUtileRaffrescata();
    // Without a cooled area the index is 0, which avoids the division and agrees with Raffrescata,
    // where the share disappears too.
    return sc <= kTol ? 0 : Annuale(Results->GetQPnren(), Servizio) / sc;
}

double TUNIEngineEmiliaRomagna::GetEPrenServizio(const IUNIResultsPtr &Results, TUNIServizio Servizio) const
{
    auto c = std::dynamic_pointer_cast<IUNICertificazione>(Results);
    if (!IsDM2015() || Servizio != ueServizioRaffrescamento || !c)
        return TUNIEngine::GetEPrenServizio(Results, Servizio);
    const double sc = c->GetSuperficieUtileRaffrescata();
    return sc <= kTol ? 0 : Annuale(Results->GetQPren(), Servizio) / sc;
}

// ---------------------------------------------------------------------------
// Certificate

KELVO_PROPERTIES(TUNICertificazioneEmiliaRomagna) {}

void TUNICertificazioneEmiliaRomagna::CalcolaVerifiche()
{
    // VerificaRegionaleC only ever raises this flag. It must be cleared before the checks run,
    // otherwise a true left by an earlier run would keep IsVerificaFERAcquaCalda false.
    FFERACSNonApplicabile = false;
    TUNICertificazione::CalcolaVerifiche();
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaDivisoriRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno && FClasse != uecE8;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaImpiantoNuovoRichiesta() const
{
    return Engine()->GetTipoInterventoImpianto() != TI::ueInterventoImpiantoNessuno;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaFERACSRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    // Under the 2015 rules the smaller demolition type counts only together with a total
    // renovation. Under the earlier ones a newly installed plant is enough, whatever the
    // intervention on the building.
    if (engine->IsDM2015())
        return Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoAmpliamento}) ||
               (t == ueInterventoDemolizioneInf1000 && engine->GetRistrutturazioneTotale());
    return Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoRistrutturazione1000,
                   ueInterventoAmpliamento}) ||
           engine->GetTipoInterventoImpianto() == TI::ueInterventoNuovaInstallazione;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaFERRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    if (engine->IsDM2015()) return IsVerificaFERACSRichiesta();
    // Unlike the hot-water guard, a newly installed plant alone does not call for this check.
    return Tra(engine->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000,
                                             ueInterventoRistrutturazione1000, ueInterventoAmpliamento});
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaPotenzaFVRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    if (engine->IsDM2015()) return IsVerificaFERACSRichiesta();
    // Narrower still under the earlier rules: extensions are left out as well.
    return Tra(engine->GetTipoIntervento(),
               {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoRistrutturazione1000});
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaFERAlternativaRichiesta() const
{
    // Under the 2015 rules the three guards give the same answer; they differ only under the
    // earlier ones.
    return IsVerificaFERACSRichiesta() || IsVerificaFERRichiesta() || IsVerificaPotenzaFVRichiesta();
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaNuovoEdificioRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return Tra(engine->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoRistrutturazione1000}) ||
           engine->GetTipoInterventoImpianto() == TI::ueInterventoNuovaInstallazione;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaGlaserRichiesta() const
{
    return TUNICertificazione::IsVerificaGlaserRichiesta() && FClasse != uecE8;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaDivisori2015Richiesta() const
{
    // Narrower than IsVerificaDivisoriRichiesta, which accepts any intervention but
    // ueInterventoNessuno: renovations do not count here.
    return FClasse != uecE8 && Tra(Engine()->GetTipoIntervento(), {ueInterventoNuovaCostruzione,
                                                                   ueInterventoDemolizioneSup1000,
                                                                   ueInterventoDemolizioneInf1000,
                                                                   ueInterventoAmpliamento});
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaFER2015Richiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000})) return true;
    // These two types need the check only when the renovation is total. Extensions fall through to
    // false, although IsVerificaFERACSRichiesta includes them.
    if (Tra(t, {ueInterventoDemolizioneInf1000, ueInterventoRistrutturazione1000}))
        return engine->GetRistrutturazioneTotale();
    return false;
}

bool TUNICertificazioneEmiliaRomagna::IsVerificaRegionaleCRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    // Covers a new plant in a building that is otherwise untouched or has only the plain
    // renovation type; both conditions must hold.
    return Tra(engine->GetTipoIntervento(), {ueInterventoNessuno, ueInterventoRistrutturazione}) &&
           engine->GetTipoInterventoImpianto() == TI::ueInterventoNuovaInstallazione;
}

bool TUNICertificazioneEmiliaRomagna::IsStrutturaVerificabile(const IUNIStrutturaPtr &Struttura) const
{
    // In category E8 external floors are left out of the checks. For other categories Struttura is
    // not even read.
    return FClasse != uecE8 || Struttura->GetTipo() != TUNITipoStruttura::uetsPavimentoEsterno;
}

double TUNICertificazioneEmiliaRomagna::GetCoefficienteKFV() const
{
    // Chosen by application date and not by IsDM2015, so the value can change at a different
    // moment from the rule set.
    return Engine()->GetDataApplicazione() >= k20150101 ? 50 : 65;
}

IUNIDoubleCollectionPtr TUNICertificazioneEmiliaRomagna::GetIrradianzaRiferimento() const
{
    auto serie = std::make_shared<TUNIDoubleCollection>();
    serie->AssignValues(Engine()->GetIsolH());
    return serie;
}

double TUNICertificazioneEmiliaRomagna::GetQuotaFER() const
{
    if (Engine()->IsDM2015()) return TUNICertificazione::GetQuotaFER();
    const double r = Annuale(FQPren, ueServizioRiscaldamento) + Annuale(FQPren, ueServizioAcquaCalda);
    const double n = Annuale(FQPnren, ueServizioRiscaldamento) + Annuale(FQPnren, ueServizioAcquaCalda);
    // With no primary energy at all the share is 100, which avoids dividing zero by zero.
    if (r + n == 0) return 100;
    // The cap matters when the non-renewable part is negative: r = 50 and n = -10 would give 125.
    // An ordinary case with r = 30 and n = 70 gives 30.
    return std::min(100.0, 100 * r / (r + n));
}

bool TUNICertificazioneEmiliaRomagna::HasGeneratoreCombinato() const
{
    const TUNIServizi entrambi{ueServizioRiscaldamento, ueServizioAcquaCalda};
    bool trovato = false;
    // The traversal of the zones cannot be stopped from inside the lambda, so trovato makes the
    // loop over the links end at once for the zones that remain.
    PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) {
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int l = 0; l < link->GetCount() && !trovato; ++l) {
            // The product of two service sets is their intersection, so both services must be
            // present. The link is tested before the generators: a combined generator does not
            // count if this zone uses its plant for only one of the services.
            if ((link->GetItem(l)->GetServizi() * entrambi) != entrambi) continue;
            IUNICentraleTermicaPtr c = link->GetItem(l)->GetCentraleTermica();
            if (!c) continue;
            IUNIGeneratoriPtr generatori = c->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g)
                if ((generatori->GetItem(g)->GetServizi() * entrambi) == entrambi) trovato = true;
        }
    });
    return trovato;
}

bool TUNICertificazioneEmiliaRomagna::VerificaArticolo4Comma2()
{
    IUNIEnginePtr engine = Engine();
    IUNIResultsPtr self = SharedSelf<IUNIResults>();
    // The hot-water limit comes first because it selects the branch below. It is kept in a member,
    // while FEPglLim is updated only in the combined branch.
    FEPWLim = engine->GetEPWLimite(self);
    const bool limiteACS = Finito(FEPWLim) && FEPWLim != 0;
    bool r;
    // When one generator serves both uses and a hot-water limit exists, a single comparison of the
    // total replaces the separate ones. Otherwise VerificaEPi runs, and the hot-water index gets
    // its own line only if it has a limit.
    if (HasGeneratoreCombinato() && limiteACS) {
        r = true;
        FEPglLim = engine->GetEPglLimite(self);
        AggiungiVerifica(GetEPgltot() <= FEPglLim, "L'EPtot (%0:.3f %2:s) è inferiore al valore limite (%1:.3f %2:s)",
                         false, true, r, {GetEPgltot(), FEPglLim, GetUnitaFabbisogno()},
                         "L'EPtot (%0:.3f %2:s) è superiore al valore limite (%1:.3f %2:s)");
    } else {
        r = VerificaEPi();
        if (limiteACS)
            AggiungiVerifica(GetEPWnren() <= FEPWLim,
                             "L'EPacs (%0:.3f %2:s) è inferiore al valore limite (%1:.3f %2:s)", false, true, r,
                             {GetEPWnren(), FEPWLim, GetUnitaFabbisogno()},
                             "L'EPacs (%0:.3f %2:s) è superiore al valore limite (%1:.3f %2:s)");
    }
    // The alternative outcome replaces r and is not combined with it, so passing it also makes up
    // for a failed total or hot-water comparison.
    if (!r && IsVerificaEPiRichiesta()) {
        FVerifiche += "<FONT color=#FF0000>Allegato 2 comma 1 NON VERIFICATO.</FONT> Segue verifica alternativa " +
                      GetRiferimentoVerificaAlternativa() + "\r\n";
        r = VerificaAlternativa();
    }
    // Biomass-only cases must also respect the transmittance limits, unless that check is already
    // required on its own. The call stands before "&& r" so that it runs even when r is false.
    if (IsSoloBiomassa() && !IsVerificaTrasmittanzeRichiesta()) r = VerificaTrasmittanzeLimite(false, false) && r;
    return r;
}

bool TUNICertificazioneEmiliaRomagna::VerificaTrasmittanzeRistrutturazione()
{
    // The energy limits are tried only after the transmittances fail. That second route may itself
    // go on to VerificaAlternativa, and it updates FEPWLim.
    if (TUNICertificazione::VerificaTrasmittanzeRistrutturazione()) return true;
    FVerifiche += "<FONT color=#FF0000>Allegato 2 comma 3 NON VERIFICATO.</FONT> Segue verifica alternativa allegato 2 "
                  "comma 1\r\n";
    const bool r = VerificaArticolo4Comma2();
    FVerifiche += r ? "<FONT color=#008000>Allegato 2 comma 1 VERIFICATO</FONT>\r\n"
                    : "<FONT color=#FF0000>Allegato 2 comma 1 NON VERIFICATO</FONT>\r\n";
    return r;
}

double TUNICertificazioneEmiliaRomagna::GetPotenzaFVLimiteRegionale() const
{
    IUNIEnginePtr engine = Engine();
    std::vector<IUNIEdificioPtr> edifici;
    for (int i = 0; i < FSubalterni->GetCount(); ++i) {
        IUNISubalternoPtr s = FSubalterni->GetItem(i)->GetSubalterno();
        IUNIEdificioPtr e = s ? s->GetEdificio() : nullptr;
        // Several certified units may share a building. Each building is kept once, since the loop
        // below goes through all its units and would otherwise count them twice.
        if (e && std::find(edifici.begin(), edifici.end(), e) == edifici.end()) edifici.push_back(e);
    }
    int residenziali = 0;
    double area = 0;
    for (const IUNIEdificioPtr &e : edifici) {
        IUNISubalterniPtr unita = e->GetSubalterni();
        for (int i = 0; i < unita->GetCount(); ++i) {
            IUNISubalternoPtr s = unita->GetItem(i);
            if (s->GetID() == 0) continue;
            bool residenziale = false;
            double superficie = 0;
            IUNIZoneTermichePtr zone = s->GetZoneTermiche();
            for (int z = 0; z < zone->GetCount(); ++z) {
                IUNIZonaTermicaPtr zona = zone->GetItem(z);
                // One residential zone is enough to make the whole unit residential: it then adds
                // 1 kW and its area is ignored.
                if (engine->IsClasseResidenziale(zona->GetClasse())) residenziale = true;
                // The area of the last zone examined, as the regional sheet counts it.
                superficie = zona->GetSuperficieUtile();
            }
            if (residenziale)
                ++residenziali;
            else
                area += superficie;
        }
    }
    // Four residential units and 300 m2 of others give 4 + 1.5 = 5.5 kW. The factors multiply one
    // another: a historic centre brings this to 2.75, a public building to 3.025 and the volume
    // check to 3.9325.
    double p = residenziali * 1.0 + area / 100 * 0.5;
    if (engine->GetCentroStorico()) p *= 0.5;
    if (engine->GetEdificioPubblico()) p *= 1.1;
    if (FModoVolume) p *= 1.3;
    return p;
}

bool TUNICertificazioneEmiliaRomagna::VerificaPotenzaFV()
{
    const bool dm2015 = Engine()->IsDM2015();
    const double potenza = GetPotenzaFV();
    bool r = true;
    // Writes one comparison of the installed power with a limit. The shared r gathers the outcome
    // of both calls below, and the law reference follows the rule set.
    auto riga = [&](double Limite, const char *Lettera) {
        const std::string rif =
            std::string(" - ") + (dm2015 ? "Allegato 2 comma 22 lett. " : "Allegato 2 punto B.7.2 lett. ") + Lettera;
        const std::string testo = "La potenza elettrica degli impianti alimentati da fonti rinnovabili (%.1f kWp) è ";
        AggiungiVerifica(AlmenoIlLimite(potenza, Limite), testo + "superiore al valore limite (%.1f kWp)" + rif, true,
                         RichiestaFER(), r, {potenza, Limite}, testo + "inferiore al valore limite (%.1f kWp)" + rif);
    };
    riga(GetPotenzaFVLimiteRegionale(), "a)");
    // The second limit is the inherited one; both lines are written even if the first comparison
    // fails.
    riga(GetPotenzaFVLimite(), "b)");
    return r;
}

bool TUNICertificazioneEmiliaRomagna::VerificaFERAlternativa()
{
    std::vector<IUNIGeneratorePtr> cogeneratori;
    PerOgniCentrale(*this, {ueServizioRiscaldamento}, [&](const IUNICentraleTermicaPtr &c, TUNIServizi servizi) {
        if (!servizi.Contains(ueServizioRiscaldamento)) return;
        IUNIGeneratoriPtr generatori = c->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr gen = generatori->GetItem(g);
            // Only cogenerators that themselves serve heating qualify. The search keeps a
            // generator from being listed twice when its plant is visited more than once.
            if (std::dynamic_pointer_cast<IUNICogeneratore>(gen) &&
                gen->GetServizi().Contains(ueServizioRiscaldamento) &&
                std::find(cogeneratori.begin(), cogeneratori.end(), gen) == cogeneratori.end())
                cogeneratori.push_back(gen);
        }
    });
    if (!cogeneratori.empty()) {
        // In the NZEB and volume modes the notice is grey instead of red.
        const char *colore = FModoNZEB || FModoVolume ? "808080" : "FF0000";
        FVerifiche += std::string("<FONT color=#") + colore +
                      ">Copertura fonti rinnovabili NON VERIFICATA.</FONT> Segue verifica alternativa fonti "
                      "rinnovabili\r\n";
        const double limite = Engine()->GetDataApplicazione() >= k20150101 ? 0.20 : 0.18;
        bool r = true;
        for (const IUNIGeneratorePtr &g : cogeneratori) {
            const double pes = std::dynamic_pointer_cast<IUNICogeneratore>(g)->GetPES();
            // The PES must exceed the limit by more than kTol, so a value of exactly 0.20 against
            // a limit of 0.20 does not pass.
            AggiungiVerifica(pes - limite > kTol, "L'indice PES del cogeneratore (%.3f) è superiore al limite (%.2f)",
                             false, true, r, {pes, limite},
                             "L'indice PES del cogeneratore (%.3f) è inferiore al limite (%.2f)");
        }
        // Every cogenerator has to pass for this criterion to be enough. If one fails, or there
        // are none, the base class tries its own alternative.
        if (r) {
            FVerifiche += "<FONT color=#008000>Criterio alternativo fonti rinnovabili VERIFICATO.</FONT>";
            return true;
        }
    }
    return TUNICertificazione::VerificaFERAlternativa();
}

bool TUNICertificazioneEmiliaRomagna::VerificaNZEB()
{
    bool r = VerificaIndiciRiferimento();
    // Each check is called before "&& r", so all three run and write their lines even after a
    // failure. Swapping the operands would cut the report short.
    r = VerificaEfficienze() && r;
    r = VerificaFER2015() && r;
    return r;
}

bool TUNICertificazioneEmiliaRomagna::VerificaTrasmittanze2015()
{
    bool r = TUNICertificazione::VerificaTrasmittanze2015();
    // Category E8 skips the dividing structures, in line with IsVerificaDivisori2015Richiesta.
    if (FClasse != uecE8) r = VerificaDivisori2015() && r;
    if (r) return true;
    FVerifiche += "<FONT color=#FF0000>Verifica trasmittanze termiche NEGATIVA.</FONT> Segue verifica alternativa\r\n";
    // From here r starts afresh: the alternative decides the result alone, and the failed
    // transmittances stay only in the report.
    r = VerificaIndiciRiferimento();
    r = VerificaEfficienze() && r;
    FVerifiche += r ? "<FONT color=#008000>Le prescrizioni relative al controllo delle perdite per trasmissione si "
                      "intendono RISPETTATE</FONT>\r\n"
                    : "<FONT color=#FF0000>Le prescrizioni relative al controllo delle perdite per trasmissione si "
                      "intendono NON RISPETTATE</FONT>\r\n";
    return r;
}

bool TUNICertificazioneEmiliaRomagna::VerificaRegionaleC()
{
    double v = 0;
    PerOgniZona(*this, [&](const std::shared_ptr<TUNIZonaTermica> &zona) { v += zona->GetVw(); });
    // Consumption is summed over the zones, and the requirement applies from 40 up, within kTol.
    // Zones of 15 and 25 reach 40 and go on to VerificaFERACS; 15 and 20 stop at 35 and get only
    // the notice below.
    if (40 - v <= kTol) return VerificaFERACS();
    FFERACSNonApplicabile = true;
    bool r = true;
    const char *testo = "Requisito di integrazione FER di cui al punto D.3 non applicabile in quanto il consumo "
                        "standard di acqua calda sanitaria (%.1f l/g) è inferiore a %.1f l/g";
    // The same text is passed for both outcomes, so the line reads the same whichever one is
    // reported.
    AggiungiVerifica(false, testo, false, false, r, {v, 40.0}, testo);
    return r;
}

} // namespace kelvo::engine

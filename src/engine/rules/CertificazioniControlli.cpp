// The legal checks of a certificate: the driver, the verdict lines and
// every requirement of the rules before 2015 and of the 2015 rules, the
// renewable shares, the nearly-zero-energy test, the volume bonus and the
// tax-deduction retrofit checks.

#include "engine/rules/Certificazioni.h"

#include "engine/rules/RulesLocali.h"
#include "engine/rules/SoglieNormative.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;
using enum TUNITipoIntervento;
using enum TUNITipoStruttura;
using enum TUNIDivisorio;

// A limit holding NaN means no check has set it. Comparisons with NaN come out false, so code that
// needs to know whether a value was set asks std::isnan, as the driver does for FHT.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Slack for values that rounding could push just across a threshold: the surface mass, the
// periodic transmittance, the shape ratio, the total area of H'T and the PES index.
constexpr double kTol = 1e-8;

// The envelope checks look at the certificate's items that face the outside
// (not dividers) and whose element still exists and is not excluded.
template <class Lista, class Elemento, class Visita>
void PerOgniNonDivisorio(const Lista &lista, Elemento elemento, Visita visita)
{
    // The null test stands before GetEscludi in the condition, so an item whose element is gone is
    // skipped without being dereferenced. The visitor therefore receives a valid element and needs
    // no test of its own.
    for (int i = 0; i < lista.GetCount(); ++i) {
        auto item = lista.GetItem(i);
        auto e = elemento(*item);
        if (item->GetDivisorio() != ueNonDivisorio || !e || e->GetEscludi()) continue;
        visita(*item, e);
    }
}

// These selectors let one loop serve item types whose element getters have different names. They
// are generic because the structure, window, glazing and door items share no getter for the
// element.
constexpr auto Struttura = [](auto &item) { return item.GetStruttura(); };
constexpr auto Finestra = [](auto &item) { return item.GetFinestra(); };
constexpr auto Vetrata = [](auto &item) { return item.GetVetrata(); };
constexpr auto Porta = [](auto &item) { return item.GetPorta(); };

// Heat-pump limits of the 2015 rules by TUNIPompaDiCaloreTipo.
constexpr double kCOP2015ElettricaH[6] = {3.5, 3.8, 4.2, 4.2, 4.0, 4.0};
// Read for electric machines on services other than heating. As with the other tables here, the
// index is int(GetTipo()), which the methods check to be from 0 to 5 before reading.
constexpr double kCOP2015ElettricaAltri[6] = {3.0, 3.5, 4.0, 4.2, 4.0, 4.0};
constexpr double kCOP2015TermicaH[6] = {1.38, 1.3, 1.5, 1.45, 1.45, 1.4};
// Heat-pump limits of tax deductions.
constexpr double kCOPDetrazioniElettrica[6] = {3.9, 4.1, 4.3, 4.3, 4.7, 5.1};
// Multiplied by 0.95 for a modulating machine. An air-water machine whose cooling power is above
// 35 kW takes 3.2 in place of its entry.
constexpr double kEERDetrazioniElettrica[6] = {3.4, 3.8, 4.4, 4.4, 4.4, 5.1};
constexpr double kCOPDetrazioniAltro[6] = {1.46, 1.38, 1.59, 1.47, 1.6, 1.56};
constexpr double kEERDetrazioniAltro = 0.6;

// The verdict texts of VerificaAlternativa spell this out as 18%, so a change here needs the same
// change there.
constexpr double kRapportoAwSu = 0.18;
// In °C, compared with the mean of flow and return temperature. The verdict texts of
// VerificaAlternativa spell out 60°C as well.
constexpr double kTemperaturaFluidoMax = 60;
// In W/m²K. kDivisoriOk and kDivisoriKo quote the same 0,8, so constant and texts must change
// together.
constexpr double kUDivisori = 0.8;
// Held against dividing windows and doors, which are judged together with the opaque dividers but
// have this limit of their own.
constexpr double kUDivisoriSerramenti = 2.8;

// The generator-replacement check's formulas, with their law (the dated
// table holds single values, not formulas).
// DM 26/06/2015, Allegato 1, par. 5.3 (replaced heat generators): a fuel
// generator's useful efficiency at full load, 90 + 2 log10(Pn), and at 30 %
// of it, 85 + 3 log10(Pn), in percent with Pn in kW taken at most at 400.
constexpr double kPnMaxSostituzione = 400;
double RendimentoSostituzione100(double Pn) { return 90 + 2 * std::log10(std::min(Pn, kPnMaxSostituzione)); }
// At Pn = 100 kW the limit is 85 + 3 * 2 = 91 %. At 1000 kW the power counts as 400 and the limit
// is about 92.8 %.
double RendimentoSostituzione30(double Pn) { return 85 + 3 * std::log10(std::min(Pn, kPnMaxSostituzione)); }

// Applied by the tax-deduction check to heat pumps whose sole service is hot water. The value
// compared with it is an electric COP, so a machine on another fuel is converted first.
constexpr double kCOPAcsMin = 2.6;

// The constants below come in pairs for passed and failed. Both texts of a pair are handed to
// FormattaVerifica with the same argument list, so their placeholders must agree in number, order
// and type. A percent sign meant for the reader is doubled in any text that goes through it.
const char *const kTrasmittanzeOk = "Le trasmittanze delle strutture dell'edificio sono inferiori ai limiti";
const char *const kTrasmittanzeKo = "Alcune strutture dell'edificio hanno trasmittanza superiore al limite";
const char *const kDivisoriOk =
    "L'edificio è realizzato in zona C, D, E o F. Le trasmittanze dei divisori tra edifici o unità immobiliari "
    "confinanti o le strutture esterne dei locali non riscaldati sono inferiori al limite di 0,8 W/m²K";
const char *const kDivisoriKo =
    "L'edificio è realizzato in zona C, D, E o F. Alcune trasmittanze dei divisori tra alloggi o unità immobiliari "
    "confinanti o delle strutture esterne dei locali non riscaldati sono superiori al limite di 0,8 W/m²K";
const char *const kCondensaOk = "Non si verificano condensazioni superficiali o interstiziali nelle strutture opache";
const char *const kCondensaKo = "Si verificano condensazioni superficiali o interstiziali nelle strutture opache";
const char *const kRendimentoUtileOk = "Il rendimento termico utile (%.1f%%) è superiore al valore limite (%.1f%%)";
const char *const kRendimentoUtileKo = "Il rendimento termico utile (%.1f%%) è inferiore al valore limite (%.1f%%)";
const char *const kRendimentoPdcOk = "Il rendimento utile in condizioni nominali riferito all'energia primaria "
                                     "(%.1f%%) è superiore al valore limite (%.1f%%)";
const char *const kRendimentoPdcKo = "Il rendimento utile in condizioni nominali riferito all'energia primaria "
                                     "(%.1f%%) è inferiore al valore limite (%.1f%%)";
const char *const kRendimento30Ok = "Il rendimento termico utile al 30%% della potenza nominale (%.1f%%) è superiore "
                                    "al valore limite (%.1f%%)";
const char *const kRendimento30Ko = "Il rendimento termico utile al 30%% della potenza nominale (%.1f%%) è inferiore "
                                    "al valore limite (%.1f%%)";

bool Tra(TUNITipoIntervento T, std::initializer_list<TUNITipoIntervento> Tipi)
{
    return std::find(Tipi.begin(), Tipi.end(), T) != Tipi.end();
}

// Limits can be NaN when there is no value and infinite when nothing bounds them. Both are
// refused, so a caller can skip the check or leave out the addend.
bool Finito(double V) { return !std::isnan(V) && !std::isinf(V); }

// The kind of transmittance limit of a structure.
TUNITipoLimite TipoLimiteStruttura(TUNITipoStruttura Tipo)
{
    // The roof has to be tested first, because the next line sorts by enum order: any other type
    // whose value lies above uetsPareteInterna is taken as a floor. Reordering TUNITipoStruttura
    // would change which limit a structure gets.
    if (Tipo == uetsSoffittoEsterno) return TUNITipoLimite::ueLimiteCoperture;
    if (int(Tipo) > int(uetsPareteInterna)) return TUNITipoLimite::ueLimitePavimenti;
    return TUNITipoLimite::ueLimitePareti;
}

// A limit given as a variant; nothing for Null (no limit applies).
std::optional<double> Limite(const Variant &V)
{
    // Null and empty both mean that nothing is to be compared. A limit of 0 is still a limit and
    // is returned as a value.
    if (V.IsNullOrEmpty()) return std::nullopt;
    return V.AsFloat();
}

// The name is joined into format strings as well as plain text, so it must not contain a percent
// sign. A service without a case gives an empty name.
std::string Servizio(TUNIServizio S)
{
    switch (S) {
    case ueServizioRiscaldamento: return "riscaldamento";
    case ueServizioAcquaCalda: return "acqua calda sanitaria";
    case ueServizioRaffrescamento: return "raffrescamento";
    default: return "";
    }
}

// Every generator of the plants, in plant and generator order.
template <class F>
void PerOgniGeneratore(const IUNICentraliTermicheListPtr &Centrali, F &&Azione)
{
    // The callback returns false to end the whole walk, not just the current plant. A plant picked
    // for one service can hold generators for others, so callbacks that care about the service
    // test GetServizi themselves.
    for (int c = 0; c < Centrali->GetCount(); ++c) {
        IUNIGeneratoriPtr generatori = Centrali->GetItem(c)->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g)
            if (!Azione(generatori->GetItem(g))) return;
    }
}

bool IsElettrica(const IUNIEngine &Engine, const IUNIGeneratorePtr &Generatore)
{
    // The fuel is compared by object identity and not by name, so a user's fuel that merely
    // resembles electricity does not count. When the engine has no electricity object the answer
    // is false.
    IUNICombustibilePtr elettrica = Engine.GetEnergiaElettrica();
    return elettrica && ObjectIdentity(Generatore->GetCombustibile()) == ObjectIdentity(elettrica);
}

// Leaves a flag set and puts it back on every exit.
class TModo {
public:
    // Leaving the scope writes false, not the value found on entry, so the guard suits a flag that
    // is false beforehand and should not be nested on the same flag.
    explicit TModo(bool &Flag) : FFlag(Flag) { FFlag = true; }
    ~TModo() { FFlag = false; }
    // A copy would clear the flag when it is destroyed, while the first guard still needs it set.
    TModo(const TModo &) = delete;
    TModo &operator=(const TModo &) = delete;

private:
    // The guard holds a reference, so the flag has to outlive it. A member of the certificate used
    // from its own method does.
    bool &FFlag;
};

} // namespace

// ---------------------------------------------------------------------------
// Verdict texts

std::string FormattaVerifica(const std::string &Testo, const TArgomentiVerifica &Argomenti)
{
    // The text is read once, copying plain characters and expanding placeholders of the form
    // %[index:][-][width][.precision]type, with type s, f or d. For "%0:.3f %2:s" and the
    // arguments 12.3456, 15 and "kWh/m²" the result is "12,346 kWh/m²": argument 1 is passed over,
    // which lets both texts of a pair share one list.
    std::string out;
    size_t prossimo = 0;
    for (size_t i = 0; i < Testo.size(); ++i) {
        const char c = Testo[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A doubled percent sign is a literal one and uses no argument. A single one at the very
        // end of the text falls through to the exception for an invalid format.
        if (i + 1 < Testo.size() && Testo[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Reads the digits at j, moves j past them and returns them. The result is empty when
        // there are none, which is how an absent index, width or precision shows.
        auto cifre = [&]() {
            const size_t inizio = j;
            while (j < Testo.size() && Testo[j] >= '0' && Testo[j] <= '9') ++j;
            return Testo.substr(inizio, j - inizio);
        };
        // Digits right after the percent sign can be an index or a width; what follows decides. In
        // "%2:s" the colon makes 2 an index, while in "%2d" the 2 is kept in primo and used as the
        // width.
        std::string primo = cifre();
        if (j < Testo.size() && Testo[j] == ':') {
            // An index also moves the running position, so placeholders without one continue from
            // there: after "%1:f" a plain "%f" takes argument 2. A colon without digits goes back
            // to argument 0.
            prossimo = primo.empty() ? 0 : std::stoul(primo);
            ++j;
            primo.clear();
        }
        std::string formato = "%";
        if (j < Testo.size() && Testo[j] == '-') {
            formato += '-';
            ++j;
        }
        // primo still holds the width when no colon followed it. Otherwise the width, if there is
        // one, is read here, after the index and the minus sign.
        formato += primo.empty() ? cifre() : primo;
        if (j < Testo.size() && Testo[j] == '.') {
            ++j;
            formato += "." + cifre();
        }
        if (j >= Testo.size()) throw EUNIException("Formato non valido: " + Testo);
        const char tipo = Testo[j];
        // A text that asks for more than it was given raises an exception that quotes the text,
        // instead of reading beyond the argument list.
        if (prossimo >= Argomenti.size()) throw EUNIException("Argomento mancante nel testo: " + Testo);
        const TArgomentoVerifica &arg = Argomenti[prossimo++];
        // Holds one expanded placeholder, not the whole line. snprintf stops at the buffer's size,
        // so a string argument of more than 511 bytes is cut short and does not overflow.
        char buf[512];
        if (tipo == 's') {
            const std::string *s = std::get_if<std::string>(&arg);
            if (!s) throw EUNIException("Argomento non valido nel testo: " + Testo);
            std::snprintf(buf, sizeof buf, (formato + "s").c_str(), s->c_str());
        } else if (tipo == 'f' || tipo == 'd') {
            const double *d = std::get_if<double>(&arg);
            if (!d) throw EUNIException("Argomento non valido nel testo: " + Testo);
            // Numbers travel as double, so an integer placeholder rounds first, halves away from
            // zero: 2.5 prints as 3. The cast to long long matches the lld given to snprintf.
            if (tipo == 'd')
                std::snprintf(buf, sizeof buf, (formato + "lld").c_str(), static_cast<long long>(std::llround(*d)));
            else {
                // The verdicts are read by Italian users, on screen and printed: decimal comma.
                std::snprintf(buf, sizeof buf, (formato + "f").c_str(), *d);
                // A number printed with f holds at most one point, so replacing the first is
                // enough. With precision 0, NaN or infinity there is no point and the text stays
                // as it is.
                if (char *punto = std::strchr(buf, '.')) *punto = ',';
            }
        } else {
            throw EUNIException("Formato non valido: " + Testo);
        }
        out += buf;
        // Leaves i on the type letter, and the loop's own increment then moves to the character
        // after the placeholder.
        i = j;
    }
    return out;
}

namespace {

// Appends one coloured verdict line to Lista. A failure that is required lowers Risultato; one
// that is not required gets the other colour and lowers it only when ContaGrigio is set. Risultato
// is not raised here, so a caller can start from true and pass the same variable through several
// lines. The return value is the bare outcome, whatever the colour.
bool AggiungiRiga(std::string &Lista, bool Esito, const std::string &Successo, bool ContaGrigio, bool Richiesta,
                  bool &Risultato, const TArgomentiVerifica &Argomenti, const std::string &Fallimento)
{
    // Just the chosen text is formatted. A wrong placeholder in the failure text therefore shows
    // up only when a check fails, so both texts of a changed pair need trying.
    if (Esito) {
        Lista += kVerificaPositiva + FormattaVerifica(Successo, Argomenti) + "</FONT>\r\n";
    } else if (Richiesta) {
        Lista += kVerificaNegativa + FormattaVerifica(Fallimento, Argomenti) + "</FONT>\r\n";
        Risultato = false;
    } else {
        Lista += kVerificaNonRichiesta + FormattaVerifica(Fallimento, Argomenti) + "</FONT>\r\n";
        if (ContaGrigio) Risultato = false;
    }
    return Esito;
}

} // namespace

// Writes to FVerifiche, the lines of the legal checks. CalcolaNZEB borrows the same string for its
// own lines and puts the earlier ones back.
bool TUNICertificazione::AggiungiVerifica(bool Esito, const std::string &Successo, bool ContaGrigio, bool Richiesta,
                                          bool &Risultato, const TArgomentiVerifica &Argomenti,
                                          const std::string &Fallimento)
{
    return AggiungiRiga(FVerifiche, Esito, Successo, ContaGrigio, Richiesta, Risultato, Argomenti, Fallimento);
}

// The same rules for the retrofit checks, with their lines kept apart in
// FVerificheRiqualificazione so that they do not mix with those of the legal checks.
bool TUNICertificazione::AggiungiVerificaRiqualificazione(bool Esito, const std::string &Successo, bool ContaGrigio,
                                                          bool Richiesta, bool &Risultato,
                                                          const TArgomentiVerifica &Argomenti,
                                                          const std::string &Fallimento)
{
    return AggiungiRiga(FVerificheRiqualificazione, Esito, Successo, ContaGrigio, Richiesta, Risultato, Argomenti,
                        Fallimento);
}

// ---------------------------------------------------------------------------
// Guards

bool TUNICertificazione::IsVerificaEPiRichiesta() const
{
    return Tra(Engine()->GetTipoIntervento(), {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000,
                                               ueInterventoRistrutturazione1000, ueInterventoAmpliamento});
}

// The envelope's cooling need is asked for by the same works as the EPi, so a change to the list
// above moves both.
bool TUNICertificazione::IsVerificaEPeInvolRichiesta() const { return IsVerificaEPiRichiesta(); }

bool TUNICertificazione::IsVerificaTrasmittanzeRichiesta() const
{
    return Tra(Engine()->GetTipoIntervento(), {ueInterventoDemolizioneInf1000, ueInterventoRistrutturazione});
}

bool TUNICertificazione::IsVerificaDivisoriRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (t == ueInterventoNessuno || FClasse == TUNIClasse::uecE8) return false;
    // A plain renovation counts only when it is a total one. The other kinds of works reach this
    // line and are accepted as they are.
    return t != ueInterventoRistrutturazione || engine->GetRistrutturazioneTotale();
}

bool TUNICertificazione::IsVerificaCondensaRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno && FClasse != TUNIClasse::uecE8;
}

bool TUNICertificazione::IsVerificaMasseRichiesta() const
{
    return Engine()->IsVerificaInerziaRichiesta(FClasse, GetIrradianzaMassima());
}

bool TUNICertificazione::IsVerificaImpiantoNuovoRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return IsVerificaEPiRichiesta() ||
           engine->GetTipoInterventoImpianto() == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione;
}

bool TUNICertificazione::IsVerificaUsoRichiesta() const
{
    using enum TUNIClasse;
    return Engine()->GetTipoIntervento() != ueInterventoNessuno && FClasse != uecE61 && FClasse != uecE62 &&
           FClasse != uecE63 && FClasse != uecE8;
}

// Under the 2015 rules the list of works is handed over to IsVerificaFER2015Richiesta. The list
// here serves the earlier rules alone, and it takes the smaller demolitions without asking whether
// they are rebuilt.
bool TUNICertificazione::IsVerificaFERACSRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (!engine->IsDM2015())
        return Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoDemolizioneInf1000,
                       ueInterventoRistrutturazione1000});
    return IsVerificaFER2015Richiesta();
}

// The renewable share and power (and the alternative that replaces them)
// bind the permits requested from the first day of the table's share; the
// hot-water share of the earlier rules stays where they ask for it.
bool TUNICertificazione::IsVerificaFERRichiesta() const
{
    // Two conditions meet: the works must be of a kind that is bound, and the dated table must
    // already have a share in force on the application date. Permits before that day keep the
    // hot-water share without the overall one.
    return IsVerificaFERACSRichiesta() && SogliaInVigore(TSoglia::QuotaFER, Engine()->GetDataApplicazione());
}
bool TUNICertificazione::IsVerificaPotenzaFVRichiesta() const { return IsVerificaFERRichiesta(); }
bool TUNICertificazione::IsVerificaFERAlternativaRichiesta() const { return IsVerificaFERRichiesta(); }

bool TUNICertificazione::IsVerificaNuovoEdificioRichiesta() const
{
    return Tra(Engine()->GetTipoIntervento(),
               {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoRistrutturazione1000});
}

// Works on the plant are needed, and the building works must not be among the new constructions
// and demolitions listed below.
bool TUNICertificazione::IsVerificaGeneratoriRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    return engine->GetTipoInterventoImpianto() != TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno &&
           !Tra(engine->GetTipoIntervento(),
                {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoDemolizioneInf1000});
}

bool TUNICertificazione::IsVerificaImpiantoRichiesta() const
{
    return Engine()->GetTipoInterventoImpianto() != TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno;
}

bool TUNICertificazione::IsVerificaGlaserRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno;
}

bool TUNICertificazione::IsVerificaDivisori2015Richiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    // A smaller demolition counts when the building is rebuilt; the others qualify by their kind
    // alone.
    const bool intervento =
        Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoAmpliamento}) ||
        (t == ueInterventoDemolizioneInf1000 && engine->GetDemolizioneRicostruzione());
    const char zona = engine->GetZonaClimatica();
    // The letters are compared as characters, so any value outside C to F, a zone that is not set
    // included, means that the check is not asked for.
    return intervento && FClasse != TUNIClasse::uecE8 && zona >= 'C' && zona <= 'F';
}

// The renewable obligations bind new buildings and relevant renovations
// only: a building demolished and rebuilt, and the integral renovation of
// its envelope.
bool TUNICertificazione::IsVerificaFER2015Richiesta() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000})) return true;
    if (t == ueInterventoDemolizioneInf1000)
        return engine->GetDemolizioneRicostruzione() || engine->GetRistrutturazioneTotale();
    return t == ueInterventoRistrutturazione1000 && engine->GetRistrutturazioneTotale();
}

// Chooses the row of the photovoltaic coefficient in GetCoefficienteKFV. Under the 2015 rules a
// smaller demolition that is not rebuilt joins the renovations, while a rebuilt one takes the
// ordinary coefficient.
bool TUNICertificazione::IsRistrutturazioneRilevanteFER() const
{
    IUNIEnginePtr engine = Engine();
    const TUNITipoIntervento t = engine->GetTipoIntervento();
    if (!engine->IsDM2015()) return t == ueInterventoRistrutturazione1000;
    return t == ueInterventoRistrutturazione1000 ||
           (t == ueInterventoDemolizioneInf1000 && !engine->GetDemolizioneRicostruzione());
}

bool TUNICertificazione::IsVerificaFERAcquaCalda() const
{
    return Engine()->IsDM2015() ? IsVerificaFER2015Richiesta() : IsVerificaFERACSRichiesta();
}

bool TUNICertificazione::IsVerificaTrasmittanze2015Richiesta() const
{
    return Tra(Engine()->GetTipoIntervento(), {ueInterventoRistrutturazione1000, ueInterventoRistrutturazione});
}

bool TUNICertificazione::IsVerificaBonusVolumetricoRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    // Under the 2015 rules the bonus needs no date test of its own; under the earlier ones its
    // factor must also be in force in the dated table.
    if (engine->IsDM2015()) return IsVerificaFER2015Richiesta();
    // The bonus rewards going beyond the decree's obligations: none before they bind.
    return (IsVerificaFERACSRichiesta() || IsVerificaFERRichiesta() || IsVerificaPotenzaFVRichiesta()) &&
           SogliaInVigore(TSoglia::FattoreBonusVolumetrico, engine->GetDataApplicazione());
}

bool TUNICertificazione::IsStrutturaVerificabile(const IUNIStrutturaPtr &Struttura) const
{
    // In class E8 the roof is exempt and other structures stay under check. In the remaining
    // classes the answer is true for any type.
    return FClasse != TUNIClasse::uecE8 || Struttura->GetTipo() != uetsSoffittoEsterno;
}

// Selects the fourth row of the H'T table in VerificaHT. It is a negative list, so an extension or
// a certificate without works also gives true.
bool TUNICertificazione::IsRiqualificazioneHT() const
{
    return !Tra(Engine()->GetTipoIntervento(),
                {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoDemolizioneInf1000});
}

// ---------------------------------------------------------------------------
// Plants of the certificate

bool TUNICertificazione::IsSoloBiomassa() const
{
    // Two flags are needed because a building without heating generators would otherwise count as
    // biomass only. Generators that do not heat are passed over, so a gas boiler that makes just
    // hot water does not spoil the answer.
    bool almenoUno = false, tutti = true;
    PerOgniGeneratore(GetCentraliTermiche({ueServizioRiscaldamento}), [&](const IUNIGeneratorePtr &g) {
        if (!g->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        almenoUno = true;
        tutti = tutti && std::dynamic_pointer_cast<IUNIGeneratoreBiomasse>(g) != nullptr;
        return true;
    });
    return almenoUno && tutti;
}

// The renewable share limits become 0 when this is true, and their checks then pass without a
// line. As with biomass, at least one heating generator has to exist.
bool TUNICertificazione::IsSoloTeleriscaldamento() const
{
    bool almenoUno = false, tutti = true;
    PerOgniGeneratore(GetCentraliTermiche({ueServizioRiscaldamento}), [&](const IUNIGeneratorePtr &g) {
        if (!g->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        almenoUno = true;
        tutti = tutti && std::dynamic_pointer_cast<IUNITeleriscaldamento>(g) != nullptr;
        return true;
    });
    return almenoUno && tutti;
}

bool TUNICertificazione::HasGeneratoreServizio(TUNIServizio S) const
{
    bool trovato = false;
    PerOgniGeneratore(GetCentraliTermiche({S}), [&](const IUNIGeneratorePtr &g) {
        // The callback returns the opposite of what it found, so the walk stops at the first
        // generator that serves S and is not excluded. Excluded generators do not make a service
        // present.
        trovato = g->GetServizi().Contains(S) && !g->GetEscludi();
        return !trovato;
    });
    return trovato;
}

double TUNICertificazione::GetRendimentoGeneratoreLimite(const IUNIGeneratorePtr &Generatore) const
{
    // The result is in percent. A combustion generator of 100 kW gets 90 + 4 = 94 in zones A to C
    // and 97 elsewhere. For a heat pump the power is not capped: 10 kW gives 93, to be compared
    // with its primary-energy COP times 100.
    const double pn = Generatore->GetPnh();
    if (std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(Generatore)) {
        const char zona = Engine()->GetZonaClimatica();
        const double base = zona == 'A' || zona == 'B' || zona == 'C' ? 90 : 93;
        return base + 2 * std::log10(std::min(pn, 400.0));
    }
    if (std::dynamic_pointer_cast<IUNIPompaDiCalore>(Generatore)) return 90 + 3 * std::log10(pn);
    return 0;
}

// Differs from the limit above for combustion generators alone, whose base is 90 in any climate
// zone. It serves the chain of alternatives that follows a failed overall efficiency.
double TUNICertificazione::GetRendimentoGeneratoreLimiteAlternativo(const IUNIGeneratorePtr &Generatore) const
{
    const double pn = Generatore->GetPnh();
    if (std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(Generatore))
        return 90 + 2 * std::log10(std::min(pn, 400.0));
    if (std::dynamic_pointer_cast<IUNIPompaDiCalore>(Generatore)) return 90 + 3 * std::log10(pn);
    return 0;
}

// The unit depends on the generator: percent for combustion, a plain COP for a heat pump. The
// caller must compare each with the matching figure. A generator of another kind gets minus
// infinity, which sets no bar, and VerificaGeneratoriServizio reports such generators separately.
double TUNICertificazione::GetRendimentoGeneratoreLimite2015(const IUNIGeneratorePtr &Generatore,
                                                              TUNIServizio S) const
{
    if (std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(Generatore))
        return RendimentoSostituzione100(Generatore->GetPnh());
    auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(Generatore);
    if (!pdc) return -kInf;
    const int tipo = int(pdc->GetTipo());
    // The enum value is used as an array index just below, so one outside the six entries raises
    // an exception before the tables are read.
    if (tipo < 0 || tipo > 5) throw EUNIException("Valore " + std::to_string(tipo) + " non valido");
    const bool elettrica = pdc->GetTipoMacchina() == TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico;
    const bool riscaldamento = S == ueServizioRiscaldamento;
    double limite;
    if (elettrica) {
        limite = riscaldamento ? kCOP2015ElettricaH[tipo] : kCOP2015ElettricaAltri[tipo];
        // From 35 kW up an air-water machine leaves the table for a fixed figure. This comes
        // before the reduction for modulating machines, so one of 40 kW with modulation must reach
        // 3.5 * 0.95 = 3.325 for heating.
        if (pdc->GetTipo() == TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAcqua && pdc->GetPnh() >= 35)
            limite = riscaldamento ? 3.5 : 3.0;
        if (pdc->GetModulazione() == TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante) limite *= 0.95;
    } else {
        // Machines that are not electrically driven take one figure for the services other than
        // heating, and modulation does not lower their limits.
        limite = riscaldamento ? kCOP2015TermicaH[tipo] : 0.6;
    }
    return limite;
}

// ---------------------------------------------------------------------------
// The driver

void TUNICertificazione::CalcolaVerifiche()
{
    // The certificate can be checked again, so what the last run left is wiped first. The overall
    // flags start at true and are lowered by failing checks; FVerificataVol starts at false
    // because the bonus has to be earned.
    FVerifiche.clear();
    FVerificheNZEB.clear();
    FVerificheRiqualificazione.clear();
    FVerificaFER = true;
    FVerificata = true;
    FVerificataRiq = true;
    FVerificataVol = false;
    FVerificaTrasmittanze = false;
    FVerificaGlaser = false;
    FVerificaMasse = false;
    // A verdict of an earlier run under other rules does not survive.
    FIsNZEB = false;
    FStrutture->Clear();
    FPorte->Clear();
    FFinestre->Clear();
    FVetrate->Clear();

    IUNIEnginePtr engine;
    if (!FindEngine(SharedSelf<IInterface>(), engine)) {
        // Without its engine nothing can be checked: that is no pass.
        AggiungiVerifica(false, "", false, true, FVerificata, {},
                         "La certificazione " + std::to_string(GetID()) +
                             " non appartiene a un motore di calcolo: le verifiche non sono state eseguite");
        FVerificataRiq = false;
        FVerificaFER = false;
        return;
    }

    // NaN marks a limit that this run has not computed, so a figure from a run under other rules
    // or other works cannot be taken for a current one.
    for (double *limite : {&FEPHLim, &FEPHLimRiq, &FEPWLim, &FEPglLim, &FEPHndLim, &FEPCndLim, &FetaHlim, &FetaWlim,
                           &FetaClim, &FfAsolestlim, &FHT, &FHTlim})
        *limite = kNaN;

    // The checks walk the item lists emptied above, so this has to come before the first of them.
    CostruisciElementiVerifica();

    const TUNITipoIntervento t = engine->GetTipoIntervento();
    const bool impianto =
        engine->GetTipoInterventoImpianto() != TUNITipoInterventoImpianto::ueInterventoImpiantoNessuno;
    // Runs a check when its guard holds and lowers the given result if it fails. It does not raise
    // the result, so the order of the calls cannot hide an earlier failure, and a skipped check
    // leaves neither line nor verdict.
    auto esegui = [this](bool Guardia, auto &&Verifica, bool &Risultato) {
        if (Guardia && !Verifica()) Risultato = false;
    };

    if (!engine->IsDM2015()) {
        esegui(IsVerificaEPiRichiesta(), [&] { return VerificaArticolo4Comma2(); }, FVerificata);
        esegui(IsVerificaEPeInvolRichiesta(), [&] { return VerificaEPeInvol(); }, FVerificata);
        esegui(IsVerificaTrasmittanzeRichiesta(), [&] { return VerificaTrasmittanzeRistrutturazione(); },
               FVerificata);
        esegui(IsVerificaDivisoriRichiesta(), [&] { return VerificaDivisori(); }, FVerificata);
        esegui(IsVerificaCondensaRichiesta(), [&] { return VerificaCondensa(); }, FVerificata);
        esegui(IsVerificaMasseRichiesta(), [&] { return VerificaMassaSuperficiale(); }, FVerificata);
        esegui(IsVerificaRegionaleARichiesta(), [&] { return VerificaRegionaleA(); }, FVerificata);
        esegui(IsVerificaRegionaleBRichiesta(), [&] { return VerificaRegionaleB(); }, FVerificata);
        // The new-plant and use checks have no requirement of their own.
        esegui(IsVerificaFERACSRichiesta(), [&] { return VerificaFERACS(); }, FVerificaFER);
        // The renewable checks lower FVerificaFER and not FVerificata, since a failure here is not
        // final: the alternative criterion below can still rescue the certificate.
        esegui(IsVerificaFERRichiesta(), [&] { return VerificaQuotaFER(); }, FVerificaFER);
        esegui(IsVerificaPotenzaFVRichiesta(), [&] { return VerificaPotenzaFV(); }, FVerificaFER);
        // The alternative runs after a failed renewable check, and FVerificata falls when that
        // fails too. FVerificaFER stays false even if the alternative passes, which later keeps
        // the volume bonus from being granted.
        if (IsVerificaFERAlternativaRichiesta()) {
            if (!FVerificaFER && !VerificaFERAlternativa()) FVerificata = false;
        } else if (!FVerificaFER) {
            // Where the alternative does not apply, a failed renewable obligation counts directly
            // against the certificate.
            FVerificata = false;
        }
        esegui(IsVerificaNuovoEdificioRichiesta(), [&] { return VerificaNuovoEdificio(); }, FVerificata);
        esegui(IsVerificaGeneratoriRichiesta(), [&] { return VerificaGeneratori(); }, FVerificata);
    } else {
        using TI = TUNITipoIntervento;
        esegui(IsVerificaGlaserRichiesta(), [&] { return VerificaCondensa2015(); }, FVerificata);
        // The range relies on the order of the enum: any kind of works declared between new
        // construction and extension is included.
        esegui(t >= TI::ueInterventoNuovaCostruzione && t <= TI::ueInterventoAmpliamento, [&] { return VerificaHT(); },
               FVerificata);
        // H'T is a figure of every envelope, the whole of it (the complete XML
        // asks it of every certificate); only the works above hold it to a limit.
        if (std::isnan(FHT)) FHT = CalcolaHT(false);
        esegui(Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000, ueInterventoDemolizioneInf1000,
                       ueInterventoAmpliamento}),
               [&] { return VerificaAsolest(); }, FVerificata);
        // These works are compared with the reference building. An extension joins them only when
        // it also touches the plant.
        const bool riferimento = Tra(t, {ueInterventoNuovaCostruzione, ueInterventoDemolizioneSup1000,
                                         ueInterventoDemolizioneInf1000}) ||
                                 (t == ueInterventoAmpliamento && impianto);
        esegui(riferimento, [&] { return VerificaIndiciRiferimento(); }, FVerificata);
        esegui(riferimento, [&] { return VerificaEfficienze(); }, FVerificata);
        esegui(IsVerificaMasseRichiesta(), [&] { return VerificaMassaSuperficiale2015(); }, FVerificata);
        esegui(IsVerificaDivisori2015Richiesta(), [&] { return VerificaDivisori2015(); }, FVerificata);
        esegui(IsVerificaFER2015Richiesta(), [&] { return VerificaFER2015(); }, FVerificata);
        esegui(IsVerificaTrasmittanze2015Richiesta(), [&] { return VerificaTrasmittanze2015(); }, FVerificata);
        const bool riqualificazione = Tra(t, {ueInterventoRistrutturazione1000, ueInterventoRistrutturazione});
        esegui(IsVerificaGglshRichiesta(), [&] { return VerificaGglsh(); }, FVerificata);
        // For renovations, or plant works alone, the efficiency is judged service by service, and
        // only where a generator serves it. The new constructions above are judged on the three
        // services in one go by VerificaEfficienze.
        const bool efficienze = (t == ueInterventoNessuno || riqualificazione) && impianto;
        for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioRaffrescamento, ueServizioAcquaCalda})
            esegui(efficienze && HasGeneratoreServizio(s), [&] { return VerificaEfficienzaServizio(s); },
                   FVerificata);
        esegui(IsVerificaRegionaleCRichiesta(), [&] { return VerificaRegionaleC(); }, FVerificata);
        esegui(t != ueInterventoNessuno && impianto, [&] { return VerificaPES(); }, FVerificata);
        // Comes after the legal checks and stays out of FVerificata: failing the
        // nearly-zero-energy test is no breach. It borrows the same fields and puts them back when
        // done.
        FIsNZEB = CalcolaNZEB();
    }

    if (IsVerificaBonusVolumetricoRichiesta()) {
        // The bonus is weighed only when the ordinary obligations were met directly. If they were
        // not, FVerificataVol is still false from the start and just the negative line is written.
        if (FVerificaFER) {
            FVerifiche += "\r\nVerifica bonus volumetrico\r\n";
            FVerificataVol = true;
            // While the flag is set, Fattori multiplies the renewable limits by the bonus factor,
            // so the three checks below run against the raised figures. It falls at the end of
            // this block, before the closing line.
            TModo bonus(FModoVolume);
            // Three separate tests and not one joined condition, so that each check writes its
            // line even after another has failed.
            if (!VerificaFERACS()) FVerificataVol = false;
            if (!VerificaQuotaFER()) FVerificataVol = false;
            if (!VerificaPotenzaFV()) FVerificataVol = false;
        }
        // The bonus is optional. Its negative line is not marked as required, and the result
        // parameter goes into a variable nobody reads, so the certificate's verdict is untouched.
        bool ignorato = true;
        AggiungiVerifica(FVerificataVol, "Verifica bonus volumetrico POSITIVA", false, false, ignorato, {},
                         "Verifica bonus volumetrico NEGATIVA");
    }

    // A bit mask in which several checks can be asked for together: 9 is 8 + 1 and runs the EPi
    // and the generator checks. They lower FVerificataRiq alone.
    const int32_t riq = engine->GetTipoRiqualificazione();
    if (riq & 1) esegui(true, [&] { return VerificaEPiRiqualificazione(); }, FVerificataRiq);
    if (riq & 2) esegui(true, [&] { return VerificaTrasmittanzeDetrazioni(); }, FVerificataRiq);
    if (riq & 8) esegui(true, [&] { return VerificaGeneratoriDetrazioni(); }, FVerificataRiq);
}

// Reuses the ordinary checks against another reference building and date. It takes a snapshot,
// switches the engine and FModoNZEB, runs VerificaNZEB, moves the lines into FVerificheNZEB and
// lets the snapshot restore the rest. The thresholds are looked up by the engine's date, so the
// borrowed date decides them.
bool TUNICertificazione::CalcolaNZEB()
{
    IUNIEnginePtr engine = Engine();
    IUNIEnginePtr riferimentoNZEB = engine->GetEdificioRiferimentoNZEB();

    // What the normal checks left, put back on every exit.
    struct TRipristino {
        TUNICertificazione &C;
        IUNIEnginePtr Engine, Riferimento;
        TDateTime Data;
        std::string Verifiche;
        // The twelve values follow one order, used by the initialiser below and by campi in the
        // destructor. A limit added to one of them must be added to the others at the same place.
        double Limiti[12];
        bool ModoNZEB;
        ~TRipristino()
        {
            // Runs on a normal return and also when a check throws, as VerificaHT does for an
            // invalid climate zone. Without it the engine would keep the borrowed reference
            // building and date for later calculations.
            Engine->SetEdificioRiferimento(Riferimento);
            Engine->SetDataApplicazione(Data);
            C.FVerifiche = Verifiche;
            double *campi[12] = {&C.FEPHLim, &C.FEPHLimRiq, &C.FEPWLim, &C.FEPglLim, &C.FEPHndLim, &C.FEPCndLim,
                                 &C.FetaHlim, &C.FetaWlim, &C.FetaClim, &C.FfAsolestlim, &C.FHT, &C.FHTlim};
            for (int i = 0; i < 12; ++i) *campi[i] = Limiti[i];
            C.FModoNZEB = ModoNZEB;
        }
    } ripristino{*this, engine, engine->GetEdificioRiferimento(), engine->GetDataApplicazione(), FVerifiche,
                 {FEPHLim, FEPHLimRiq, FEPWLim, FEPglLim, FEPHndLim, FEPCndLim, FetaHlim, FetaWlim, FetaClim,
                  FfAsolestlim, FHT, FHTlim},
                 FModoNZEB};

    // Set after the snapshot was taken, so the earlier value is the one restored. In this mode the
    // checks do not store their limits in the certificate, and H'T covers the whole envelope.
    FModoNZEB = true;
    FVerifiche.clear();
    engine->SetEdificioRiferimento(riferimentoNZEB);
    // Without such a reference building the engine keeps its own date, while the reference set
    // above is null.
    if (riferimentoNZEB) engine->SetDataApplicazione(riferimentoNZEB->GetDataApplicazione());
    const bool nzeb = VerificaNZEB();
    // Has to be assigned before the method ends, because the snapshot's destructor then puts the
    // earlier lines back into FVerifiche.
    FVerificheNZEB = FVerifiche + (nzeb ? "<FONT color=#008000>L'edificio è ad energia quasi zero.</FONT>\r\n"
                                        : "<FONT color=#808080>L'edificio non è ad energia quasi zero.</FONT>\r\n");
    return nzeb;
}

bool TUNICertificazione::VerificaNZEB()
{
    // In the lines below the call stands to the left of the and. Written the other way round, the
    // first failure would skip the later checks and their lines.
    bool r = true;
    // All five run and write their lines.
    r = VerificaHT() && r;
    r = VerificaAsolest() && r;
    r = VerificaIndiciRiferimento() && r;
    r = VerificaEfficienze() && r;
    r = VerificaQuotaFER() && r;
    return r;
}

// ---------------------------------------------------------------------------
// Envelope checks before the 2015 rules

bool TUNICertificazione::VerificaEPi()
{
    // The limit is stored in FEPHLim and not in a local, because CalcolaLimitiLocali works on the
    // certificate's fields and VerificaAlternativa reads it again afterwards. A value equal to the
    // limit passes.
    FEPHLim = Engine()->GetEPHLimite(SharedSelf<IUNIResults>(), true);
    // A regional rule may lower the limit before it is compared.
    CalcolaLimitiLocali();
    bool r = true;
    const double ep = GetEPHnren();
    return AggiungiVerifica(ep <= FEPHLim, "L'EPi (%0:.3f %2:s) è inferiore al valore limite (%1:.3f %2:s)", false,
                            true, r, {ep, FEPHLim, GetUnitaEP()},
                            "L'EPi (%0:.3f %2:s) è superiore al valore limite (%1:.3f %2:s)");
}

// A failed EPi is not final: the verdict of VerificaAlternativa then replaces it. The EPi line
// stays in the text as failed, followed by a notice that the alternative comes next.
bool TUNICertificazione::VerificaArticolo4Comma2()
{
    bool r = VerificaEPi();
    if (!r) {
        FVerifiche += "<FONT color=#FF0000>Articolo 4 comma 2 NON VERIFICATO.</FONT> Segue verifica alternativa " +
                      GetRiferimentoVerificaAlternativa() + "\r\n";
        r = VerificaAlternativa();
    }
    // A building heated by biomass alone must also meet the transmittance limits, E8 elements
    // included. The second condition avoids doing it here when the works already call for a
    // transmittance check of their own.
    if (IsSoloBiomassa() && !IsVerificaTrasmittanzeRichiesta()) r = VerificaTrasmittanzeLimite(false, false) && r;
    return r;
}

// Stands in for a failed EPi by asking for several things together: limited glazing, efficient
// heating generators, a heating fluid that is not too hot, and transmittances within the limits.
// The one flag r passes through them, so any failure sinks the alternative, yet all the lines are
// written.
bool TUNICertificazione::VerificaAlternativa()
{
    IUNIEnginePtr engine = Engine();
    bool r = true;
    AggiungiVerifica(FAw / FSuperficieUtile <= kRapportoAwSu,
                     "Il rapporto tra superficie trasparente complessiva e superficie utile è inferiore al 18%%",
                     false, true, r, {},
                     "Il rapporto tra superficie trasparente complessiva e superficie utile è superiore al 18%%");

    // Minus infinity lets the first temperature win the maximum. The flag beside it tells whether
    // a water circuit was met at all; without one no temperature line is written.
    double tMax = -kInf;
    bool temperatura = false;
    auto prendi = [&](const IUNIDistribuzionePtr &d) {
        if (!d || !d->GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua)) return;
        // The mean of flow and return is what counts: 65 and 55 °C give 60 and pass, 70 and 55
        // give 62.5 and fail. The hottest circuit decides for the building.
        tMax = std::max(tMax, (d->GetTfdes() + d->GetTrdes()) / 2);
        temperatura = true;
    };
    // One plant can serve several zones. This list makes sure its generators are tested and
    // printed once.
    std::vector<IUNICentraleTermicaPtr> centrali;
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &z) {
        auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(z);
        if (!zona) return;
        IUNISistemiRiscaldamentoPtr sistemi = zona->GetSistemiRiscaldamento();
        for (int i = 0; i < sistemi->GetCount(); ++i) prendi(sistemi->GetItem(i)->GetDistribuzione());
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int l = 0; l < link->GetCount(); ++l) {
            if (!link->GetItem(l)->GetServizi().Contains(ueServizioRiscaldamento)) continue;
            IUNICentraleTermicaPtr c = link->GetItem(l)->GetCentraleTermica();
            if (!c || std::find(centrali.begin(), centrali.end(), c) != centrali.end()) continue;
            centrali.push_back(c);
            IUNIGeneratoriPtr generatori = c->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                IUNIGeneratorePtr gen = generatori->GetItem(g);
                if (!gen->GetServizi().Contains(ueServizioRiscaldamento)) continue;
                const double limite = GetRendimentoGeneratoreLimite(gen);
                if (auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(gen)) {
                    AggiungiVerifica(limite <= comb->Geteta100(), kRendimentoUtileOk, false, true, r,
                                     {comb->Geteta100(), limite}, kRendimentoUtileKo);
                } else if (auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(gen)) {
                    // The limit of a heat pump is in percent on a primary-energy basis, so the COP
                    // is brought to the same scale before the comparison.
                    const double cop = 100 * COPPrimarioPompaDiCalore(pdc);
                    AggiungiVerifica(limite <= cop, kRendimentoPdcOk, false, true, r, {cop, limite}, kRendimentoPdcKo);
                }
            }
        }
    });
    // The distributions of the plants come after the walk over the zones, because the list of
    // plants is complete only then.
    for (const IUNICentraleTermicaPtr &c : centrali) prendi(c->GetDistribuzioneRiscaldamento());
    if (temperatura)
        AggiungiVerifica(tMax <= kTemperaturaFluidoMax,
                         "La temperatura media del fluido termovettore (%.1f°C) è inferiore a 60°C", false, true, r,
                         {tMax}, "La temperatura media del fluido termovettore (%.1f°C) è superiore a 60°C");
    r = VerificaTrasmittanzeLimite(true, false) && r;
    // Set when the alternative passes although the EP is still above its limit. With an EP of 60
    // and a limit of 50 the alternative treats the EP as 50, and the closing line says so.
    FEPHFissato = r && GetEPHnren() > FEPHLim;
    const std::string rif = CapitalizeFirst(GetRiferimentoVerificaAlternativa());
    if (!r)
        FVerifiche += "<FONT color=#FF0000>" + rif + " NON VERIFICATO</FONT>\r\n";
    else if (FEPHFissato)
        FVerifiche += FormattaVerifica("<FONT color=#008000>" + rif +
                                           " VERIFICATO.</FONT> L'EP viene posto pari al valore limite (%.3f %s)\r\n",
                                       {FEPHLim, GetUnitaEP()});
    else
        FVerifiche += "<FONT color=#008000>" + rif + " VERIFICATO</FONT>\r\n";
    return r;
}

// Compares the outside-facing elements with the engine's limits by kind. EscludiE8 spares floors
// and roofs, and possibly the openings, in class E8; UsaUc selects which transmittance of the
// structures is compared. All the items are visited and given their limits even after one has
// failed, and a single line sums them up.
bool TUNICertificazione::VerificaTrasmittanzeLimite(bool EscludiE8, bool UsaUc)
{
    IUNIEnginePtr engine = Engine();
    FVerificaTrasmittanze = true;
    bool esito = true;
    // A Null limit means that no limit applies: the item is left alone.
    auto controlla = [&](IUNIVerificaItem &Item, const Variant &L, double Valore) {
        std::optional<double> limite = Limite(L);
        if (!limite) return;
        Item.SetUlim(*limite);
        // The method can run more than once on the same items. Ulim takes the latest limit, while
        // Ulim2 keeps the highest met so far, and LimiteTrasmittanza prefers Ulim2.
        Item.SetUlim2(std::max(Item.GetUlim2(), *limite));
        esito = esito && Valore <= *limite;
    };
    const bool e8 = FClasse == TUNIClasse::uecE8 && EscludiE8;
    PerOgniNonDivisorio(*FStrutture, Struttura, [&](auto &item, const IUNIStrutturaPtr &s) {
        // The enum range covers the types from the external floor to the external roof, so this
        // too depends on the order of TUNITipoStruttura.
        if (e8 && int(s->GetTipo()) >= int(uetsPavimentoEsterno) && int(s->GetTipo()) <= int(uetsSoffittoEsterno))
            return;
        controlla(item, engine->GetLimiteCallback(TipoLimiteStruttura(s->GetTipo())),
                  UsaUc ? item.GetUc() : item.GetU());
    });
    // For E8 the engine decides whether windows are spared. When they are, glazing and doors
    // inside this block are spared with them.
    if (!(e8 && engine->IsEsclusioneFinestreE8())) {
        PerOgniNonDivisorio(*FFinestre, Finestra, [&](auto &item, const IUNIFinestraPtr &) {
            controlla(item, engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre), item.GetU());
        });
        if (engine->IsVerificaVetrateRichiesta()) {
            PerOgniNonDivisorio(*FVetrate, Vetrata, [&](auto &item, const IUNIVetrataPtr &) {
                controlla(item, engine->GetLimiteCallback(TUNITipoLimite::ueLimiteVetrate), item.GetU());
            });
        }
        if (engine->IsVerificaPorteRichiesta()) {
            PerOgniNonDivisorio(*FPorte, Porta, [&](auto &item, const IUNIPortaPtr &) {
                // Doors have no limit kind of their own here and are held to the one for windows.
                controlla(item, engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre), item.GetU());
            });
        }
    }
    bool r = true;
    return AggiungiVerifica(esito, kTrasmittanzeOk, false, true, r, {}, kTrasmittanzeKo);
}

bool TUNICertificazione::VerificaEPeInvol()
{
    FEPCndLim = Engine()->GetEPCndLimite(SharedSelf<IUNIResults>());
    const double ep = GetEPCnd();
    bool r = true;
    return AggiungiVerifica(ep <= FEPCndLim, "L'EPe,invol (%0:.3f %2:s) è inferiore al valore limite (%1:.3f %2:s)",
                            false, true, r, {ep, FEPCndLim, GetUnitaFabbisogno()},
                            "L'EPe,invol (%0:.3f %2:s) è superiore al valore limite (%1:.3f %2:s)");
}

bool TUNICertificazione::VerificaTrasmittanzeRistrutturazione()
{
    IUNIEnginePtr engine = Engine();
    bool flag = IsSoloBiomassa();
    // In a plain renovation, biomass alone is not enough to bring the E8 elements under check: the
    // renovation must also be total. In a smaller demolition the biomass test decides by itself.
    if (engine->GetTipoIntervento() == ueInterventoRistrutturazione) flag = flag && engine->GetRistrutturazioneTotale();
    return VerificaTrasmittanzeLimite(!flag, true);
}

// Handles the opaque part of the dividers before 2015. Both limit fields are set to 0.8, so
// whichever one is read later gives the figure actually compared.
bool TUNICertificazione::VerificaDivisoriOpachi()
{
    bool esito = true;
    const IUNICertificazioneStrutture &strutture = *FStrutture;
    for (int i = 0; i < strutture.GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = strutture.GetItem(i);
        IUNIStrutturaPtr s = item->GetStruttura();
        if (item->GetDivisorio() != ueDivisorio || !s || s->GetEscludi()) continue;
        item->SetUlim(kUDivisori);
        item->SetUlim2(kUDivisori);
        esito = esito && item->GetU() <= kUDivisori;
    }
    return esito;
}

bool TUNICertificazione::VerificaDivisori()
{
    IUNIEnginePtr engine = Engine();
    const char zona = engine->GetZonaClimatica();
    // Outside zones C to F nothing is asked, so the check passes without a line and without
    // marking transmittances as checked.
    if (zona < 'C' || zona > 'F') return true;
    FVerificaTrasmittanze = true;
    bool esito = VerificaDivisoriOpachi();
    // Openings are held to 2.8 only where their own limit is not above it.
    std::optional<double> limiteAperture = Limite(engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre));
    if (limiteAperture && *limiteAperture <= kUDivisoriSerramenti) {
        // Shared by windows and doors. It records the limit on the item before judging it, so the
        // limit is there even when another opening has already failed.
        auto apertura = [&](IUNIVerificaItem &Item) {
            Item.SetUlim(kUDivisoriSerramenti);
            Item.SetUlim2(kUDivisoriSerramenti);
            esito = esito && Item.GetU() <= kUDivisoriSerramenti;
        };
        const IUNICertificazioneFinestre &finestre = *FFinestre;
        for (int i = 0; i < finestre.GetCount(); ++i) {
            IUNICertificazioneFinestraPtr item = finestre.GetItem(i);
            IUNIFinestraPtr f = item->GetFinestra();
            if (item->GetDivisorio() == ueDivisorio && f && !f->GetEscludi()) apertura(*item);
        }
        const IUNICertificazionePorte &porte = *FPorte;
        for (int i = 0; i < porte.GetCount(); ++i) {
            IUNICertificazionePortaPtr item = porte.GetItem(i);
            IUNIPortaPtr p = item->GetPorta();
            if (item->GetDivisorio() == ueDivisorio && p && !p->GetEscludi()) apertura(*item);
        }
    }
    bool r = true;
    return AggiungiVerifica(esito, kDivisoriOk, false, true, r, {}, kDivisoriKo);
}

namespace {

// An item for which no Glaser check is asked counts as passed, so a building with none verifies.
// SoloEsterne narrows the test to external walls, floors and roofs, as the 2015 check wants; the
// earlier one takes any structure.
bool CondensaVerificata(const IUNICertificazioneStrutture &Strutture, bool SoloEsterne)
{
    bool esito = true;
    for (int i = 0; i < Strutture.GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = Strutture.GetItem(i);
        IUNIStrutturaPtr s = item->GetStruttura();
        if (!s || s->GetEscludi()) continue;
        const TUNITipoStruttura t = s->GetTipo();
        if (SoloEsterne && t != uetsPareteEsterna && t != uetsPavimentoEsterno && t != uetsSoffittoEsterno) continue;
        esito = esito && (!item->GetVerificaGlaser() || item->GetGlaserVerificato());
    }
    return esito;
}

} // namespace

bool TUNICertificazione::VerificaCondensa()
{
    FVerificaGlaser = true;
    bool r = true;
    return AggiungiVerifica(CondensaVerificata(*FStrutture, false), kCondensaOk, false, true, r, {}, kCondensaKo);
}

bool TUNICertificazione::VerificaCondensa2015()
{
    FVerificaGlaser = true;
    bool r = true;
    return AggiungiVerifica(CondensaVerificata(*FStrutture, true), kCondensaOk, false, true, r, {}, kCondensaKo);
}

namespace {

// The surface-mass test of every structure item; Verticale receives the
// external walls, Orizzontale the others, and the counts how many each took.
void ControllaMasse(const IUNIEngine &Engine, const IUNICertificazioneStrutture &Strutture, bool &Verticale,
                    bool &Orizzontale, int *Verticali = nullptr, int *Orizzontali = nullptr)
{
    const double massaLimite = Engine.GetMassaSuperficialeLimite();
    for (int i = 0; i < Strutture.GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = Strutture.GetItem(i);
        if (!item->GetVerificaMassa()) {
            // An item outside the check is marked as verified, so it does not look like a failure.
            // It enters neither the verdict nor the counts.
            item->SetMassaVerificata(true);
            continue;
        }
        IUNIStrutturaPtr s = item->GetStruttura();
        if (!s) continue;
        std::optional<double> yieLim = Limite(Engine.GetTrasmittanzaPeriodicaLimite(s->GetTipo()));
        // Two cases are withdrawn from the check itself and not merely passed: an excluded
        // structure, and one that faces only north when a periodic limit exists for its type.
        // VerificaMassa is cleared so that later readers do not present it as checked.
        if ((yieLim && item->GetEspostaSoloNord()) || s->GetEscludi()) {
            item->SetVerificaMassa(false);
            item->SetMassaVerificata(true);
            continue;
        }
        // Enough mass is one way to pass, open when the engine asks for the mass of this group of
        // structures. The argument is true for anything other than an external wall.
        bool ok = Engine.IsVerificaMassaRichiesta(s->GetTipo() != uetsPareteEsterna) &&
                  s->GetMassa() >= massaLimite - kTol;
        // The second way: a light structure passes if its periodic transmittance is low enough.
        // With no limit for its type this way is closed and the mass alone decides.
        if (!ok && yieLim) ok = s->GetY() <= *yieLim + kTol;
        item->SetMassaVerificata(ok);
        const bool parete = s->GetTipo() == uetsPareteEsterna;
        bool &esito = parete ? Verticale : Orizzontale;
        esito = esito && ok;
        // The counters are optional. The earlier rules pass none, and the pointer is then null.
        if (int *conta = parete ? Verticali : Orizzontali) ++*conta;
    }
}

} // namespace

bool TUNICertificazione::VerificaMassaSuperficiale()
{
    IUNIEnginePtr engine = Engine();
    bool esito = true;
    // The same variable is passed for walls and for the others, so both groups merge into the
    // single verdict these rules ask for.
    ControllaMasse(*engine, *FStrutture, esito, esito);
    FVerificaMasse = true;
    bool r = true;
    // The phrase opens both texts and holds the first placeholder, the irradiance. The mass limit
    // comes after it, so the two arguments must stay in that order.
    const std::string frase = "L'edificio è realizzato in zona A, B, C, D o E in località con valore medio mensile "
                              "dell'irradianza sul piano orizzontale nel mese di massima insolazione maggiore o "
                              "uguale a %.1f W/m². La massa superficiale delle strutture opache è ";
    return AggiungiVerifica(esito, frase + "superiore a %.0f kg/m²", false, true, r,
                            {SogliaIrradianzaEstiva(engine->IsDM2015()), engine->GetMassaSuperficialeLimite()},
                            frase + "inferiore a %.0f kg/m²");
}

// ---------------------------------------------------------------------------
// Envelope and index checks of the 2015 rules

char TUNICertificazione::GetZonaClimaticaHT() const { return Engine()->GetZonaClimatica(); }

// H'T is the sum of the heat-transfer coefficients divided by the sum of the areas. A wall with 30
// W/K over 100 m² and a floor towards an unheated room with 20 W/K, weight 0.5, over 50 m² give
// (30 + 10) / 150, about 0.27. With EscludiElementi, excluded elements leave both sums.
double TUNICertificazione::CalcolaHT(bool EscludiElementi) const
{
    double sommaH = 0, sommaA = 0;
    auto escluso = [EscludiElementi](bool Escludi) { return EscludiElementi && Escludi; };
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &zona) {
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
            for (int k = 0; k < superfici->GetCount(); ++k) {
                IUNILocaleStrutturaPtr sup = superfici->GetItem(k);
                IUNIStrutturaPtr s = sup->GetStruttura();
                if (!s || escluso(s->GetEscludi())) continue;
                const TUNITipoStruttura tipo = s->GetTipo();
                double fattore = 1;
                if (tipo != uetsPareteEsterna && tipo != uetsPavimentoEsterno && tipo != uetsSoffittoEsterno) {
                    IUNILocalePtr adiacente = sup->GetLocaleAdiacente();
                    // An internal surface counts only towards a room that is unheated and belongs
                    // to a zone. One between heated rooms loses nothing to the outside and is left
                    // out of both sums.
                    if (!adiacente || adiacente->GetRiscaldata() || !adiacente->GetZona()) continue;
                    // Scales the loss by the neighbouring zone's btr factor, read from the first
                    // month. The area is not scaled.
                    fattore = adiacente->GetZona()->GetbtrMensile()->GetValue(1);
                }
                IUNIDoubleCollectionPtr h = zona->GetHStruttura(sup, EscludiElementi, false);
                double hMax = -kInf;
                // The coefficient can vary from month to month, so the highest of the twelve
                // represents the surface.
                for (int m = 1; m <= 12; ++m) hMax = std::max(hMax, h->GetValue(m));
                sommaH += fattore * hMax;
                // The openings are added to the surface's own area, together with the shutter box
                // and the panel under the window where they exist. The same exclusion flag goes to
                // GetHStruttura, so that numerator and denominator describe the same elements.
                double area = sup->GetArea();
                IUNIStrutturaFinestrePtr finestre = sup->GetFinestre();
                for (int f = 0; f < finestre->GetCount(); ++f) {
                    IUNIStrutturaFinestraPtr w = finestre->GetItem(f);
                    IUNIFinestraPtr fin = w->GetFinestra();
                    if (!fin || escluso(fin->GetEscludi())) continue;
                    area += w->GetArea();
                    if (IUNIStrutturaFinestraCassonettoPtr c = w->GetCassonetto()) area += c->GetArea();
                    if (IUNIStrutturaFinestraSottofinestraPtr p = w->GetSottofinestra()) area += p->GetArea();
                }
                IUNIStrutturaPortePtr porte = sup->GetPorte();
                for (int p = 0; p < porte->GetCount(); ++p) {
                    IUNIStrutturaPortaPtr d = porte->GetItem(p);
                    IUNIPortaPtr porta = d->GetPorta();
                    if (!porta || escluso(porta->GetEscludi())) continue;
                    area += d->GetArea();
                }
                sommaA += area;
            }
        }
    });
    // Without any area there is nothing to divide by, and the sum of the coefficients is returned
    // as it stands, 0 if no surface was taken.
    return sommaA > kTol ? sommaH / sommaA : sommaH;
}

bool TUNICertificazione::VerificaHT()
{
    // The elements the works leave untouched are out of the check; the
    // nearly-zero-energy status takes the whole envelope.
    const double ht = CalcolaHT(!FModoNZEB);
    int riga;
    // The nearly-zero-energy status is that of a new building whatever the works.
    if (IsRiqualificazioneHT() && !FModoNZEB) {
        riga = 3;
    } else {
        const double sv = FSuperficieDisperdente / FVolumeLordo;
        // The row follows the shape ratio: 350 m² over 500 m³ is 0.7 and gives row 0, 0.5 gives
        // row 1 and 0.3 gives row 2. The tolerance keeps a ratio of exactly 0.7 or 0.4 in the
        // upper row despite rounding.
        riga = sv >= 0.7 - kTol ? 0 : sv >= 0.4 - kTol ? 1 : 2;
    }
    const char zona = GetZonaClimaticaHT();
    // The zone becomes part of the table's case below, so an unset one has to stop the calculation
    // here and not pick a meaningless row.
    if (zona < 'A' || zona > 'F')
        throw EUNIException("Zona climatica non valida per il limite di H'T: la zona climatica non è impostata");
    const double limite = ValoreSoglia(TSoglia::HTMassimo, Engine()->GetDataApplicazione(), CasoHT(riga, zona));
    // A NaN limit would make the comparison false and print a failure against no limit at all. The
    // exception reports the real cause, a date for which the table has no value.
    if (std::isnan(limite))
        throw EUNIException("Nessun limite di H'T in vigore alla data di applicazione delle regole");
    if (!FModoNZEB) {
        FHT = ht;
        FHTlim = limite;
    }
    bool r = true;
    return AggiungiVerifica(ht <= limite,
                            "Il coefficiente medio globale di scambio termico H'T (%.2f) è inferiore al valore "
                            "limite (%.2f)",
                            true, Richiesta(), r, {ht, limite},
                            "Il coefficiente medio globale di scambio termico H'T (%.2f) è superiore al valore "
                            "limite (%.2f)");
}

bool TUNICertificazione::VerificaAsolest()
{
    // The two residential classes have a row of their own in the table; the other classes share
    // case 0.
    const int caso = FClasse == TUNIClasse::uecE11 || FClasse == TUNIClasse::uecE12 ? kSogliaResidenziale : 0;
    const double limite = ValoreSoglia(TSoglia::AsolestMassimo, Engine()->GetDataApplicazione(), caso);
    if (std::isnan(limite))
        throw EUNIException("Nessun limite di Asol,est/Asup,utile in vigore alla data di applicazione delle regole");
    if (!FModoNZEB) FfAsolestlim = limite;
    bool r = true;
    return AggiungiVerifica(FfAsolest <= limite,
                            "L'area solare equivalente estiva per unità di superficie utile (%.3f) è inferiore al "
                            "valore limite (%.3f)",
                            true, Richiesta(), r, {FfAsolest, limite},
                            "L'area solare equivalente estiva per unità di superficie utile (%.3f) è superiore al "
                            "valore limite (%.3f)");
}

bool TUNICertificazione::VerificaIndiciRiferimento()
{
    IUNIEnginePtr engine = Engine();
    IUNIResultsPtr self = SharedSelf<IUNIResults>();
    // Annual needs per square metre of useful floor, the same basis as the limits taken from the
    // reference building.
    const double ephnd = FQHnd->Sum() / FSuperficieUtile;
    const double epcnd = FQCnd->Sum() / FSuperficieUtile;
    const double epgl = GetEPgltot();
    const double limH = engine->GetEPHndLimite(self), limC = engine->GetEPCndLimite(self),
                 limGl = engine->GetEPgltotLimite(self);
    if (!FModoNZEB) {
        FEPHndLim = limH;
        FEPCndLim = limC;
        FEPglLim = limGl;
    }
    bool r = true;
    // Writes one line per index and lowers r for any that is above its limit. ContaGrigio is set,
    // so an index that is not required but too high still makes the method return false, which the
    // nearly-zero-energy test depends on.
    auto riga = [&](const char *Nome, double Valore, double Limite) {
        const std::string testa = std::string("L'") + Nome + " (%.3f kWh/m²) è ";
        const std::string coda = " al limite (%.3f kWh/m²) calcolato per l'edificio di riferimento";
        AggiungiVerifica(Valore <= Limite, testa + "inferiore" + coda, true, Richiesta(), r, {Valore, Limite},
                         testa + "superiore" + coda);
    };
    riga("EPHnd", ephnd, limH);
    riga("EPCnd", epcnd, limC);
    riga("EPgltot", epgl, limGl);
    return r;
}

namespace {

const char *const kEfficienza = "L'efficienza dell'impianto di ";
const char *const kEfficienzaCoda = " al limite (%.4f) calcolato per l'edificio di riferimento";

} // namespace

// Compares the plant's efficiency for heating, hot water and cooling with that of the reference
// building. Here higher is better, so the comparison is the reverse of the one for the energy
// indices.
bool TUNICertificazione::VerificaEfficienze()
{
    IUNIEnginePtr engine = Engine();
    IUNIResultsPtr self = SharedSelf<IUNIResults>();
    const double limH = engine->GetEtaHLimite(self), limW = engine->GetEtaWLimite(self),
                 limC = engine->GetEtaCLimite(self);
    if (!FModoNZEB) {
        FetaHlim = limH;
        FetaWlim = limW;
        FetaClim = limC;
    }
    bool r = true;
    auto riga = [&](TUNIServizio S, double Valore, double Limite) {
        // A service whose limit is NaN or infinite has nothing to be compared with. It gets no
        // line and does not count against the result.
        if (!Finito(Limite)) return;
        const std::string testa = kEfficienza + Servizio(S) + " (%.4f) è ";
        AggiungiVerifica(Valore >= Limite, testa + "superiore" + kEfficienzaCoda, true, Richiesta(), r,
                         {Valore, Limite}, testa + "inferiore" + kEfficienzaCoda);
    };
    riga(ueServizioRiscaldamento, GetEtaH(), limH);
    riga(ueServizioAcquaCalda, GetEtaW(), limW);
    riga(ueServizioRaffrescamento, GetEtaC(), limC);
    return r;
}

// Judges one service in renovations or plant works. The seasonal efficiency comes first; if the
// works replace the generators, their own requirements are printed as well, and they decide only
// when the seasonal test has failed.
bool TUNICertificazione::VerificaEfficienzaServizio(TUNIServizio S)
{
    IUNIEnginePtr engine = Engine();
    IUNIResultsPtr self = SharedSelf<IUNIResults>();
    double limite, valore;
    switch (S) {
    case ueServizioRiscaldamento:
        // The limit goes into the certificate's field and the local in one step. This path runs in
        // the normal checks, so it needs no test of FModoNZEB.
        limite = FetaHlim = engine->GetEtaHLimite(self);
        valore = GetEtaH();
        break;
    case ueServizioAcquaCalda:
        limite = FetaWlim = engine->GetEtaWLimite(self);
        valore = GetEtaW();
        break;
    default:
        limite = FetaClim = engine->GetEtaCLimite(self);
        valore = GetEtaC();
        break;
    }
    // Without a usable limit the service passes with no line, and the generators are not examined
    // either.
    if (!Finito(limite)) return true;
    bool r = true;
    const std::string testa = kEfficienza + Servizio(S) + " (%.4f) è ";
    bool esito = AggiungiVerifica(valore >= limite, testa + "superiore" + kEfficienzaCoda, false, true, r,
                                  {valore, limite}, testa + "inferiore" + kEfficienzaCoda);
    if (engine->GetTipoInterventoImpianto() != TUNITipoInterventoImpianto::ueInterventoSostituzione) return esito;
    // The replaced generators' own requirements are evaluated and reported
    // whenever the works replace them: they decide only where the seasonal
    // efficiency fails.
    if (esito) {
        FVerifiche += "Requisiti dei generatori sostituiti per il servizio di " + Servizio(S) +
                      " (non necessari: efficienza media stagionale verificata)\r\n";
        // The result is dropped on purpose: with Richiesta false the lines inform the reader and
        // cannot overturn an efficiency that has passed.
        VerificaGeneratoriServizio(S, false);
        return true;
    }
    FVerifiche += "<FONT color=#FF0000>Verifica efficienza media stagionale dell'impianto termico di " +
                  Servizio(S) + " NEGATIVA.</FONT> Segue verifica alternativa\r\n";
    return VerificaGeneratoriServizio(S, true);
}

// Examines the generators that serve S and are not excluded, noting which kinds are present. One
// of a kind the criterion does not cover fails the whole; boilers without heat pumps must also
// pass at 30 % load. With Richiesta false the failures are written as not required and the closing
// verdict is left out.
bool TUNICertificazione::VerificaGeneratoriServizio(TUNIServizio S, bool Richiesta)
{
    bool r = true;
    bool combustione = false, pompa = false, altro = false;
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche({S});
    PerOgniGeneratore(centrali, [&](const IUNIGeneratorePtr &g) {
        if (!g->GetServizi().Contains(S) || g->GetEscludi()) return true;
        const double limite = GetRendimentoGeneratoreLimite2015(g, S);
        if (auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g)) {
            combustione = true;
            // The limit is stored on the generator too, so that it can be shown next to the
            // efficiency it was compared with.
            comb->Seteta100Lim(limite);
            AggiungiVerifica(comb->Geteta100() >= limite, kRendimentoUtileOk, true, Richiesta, r,
                             {comb->Geteta100(), limite}, kRendimentoUtileKo);
        } else if (auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g);
                   pdc && (g->GetServizi().Contains(ueServizioRiscaldamento) ||
                           g->GetServizi().Contains(ueServizioAcquaCalda))) {
            pompa = true;
            const double cop = COPNominalePompaDiCalore(pdc);
            AggiungiVerifica(cop >= limite, "Il coefficiente di prestazione della pompa di calore (%.2f) è superiore "
                                            "al valore limite (%.2f)",
                             true, Richiesta, r, {cop, limite},
                             "Il coefficiente di prestazione della pompa di calore (%.2f) è inferiore al valore "
                             "limite (%.2f)");
        } else {
            // Also reached by a heat pump that serves neither heating nor hot water, for instance
            // one used for cooling alone.
            altro = true;
        }
        return true;
    });
    if (altro) {
        AggiungiVerifica(false, "", true, Richiesta, r, {},
                         "Sono presenti generatori per il servizio di " + Servizio(S) +
                             " non contemplati nella verifica alternativa");
    } else if (combustione && !pompa) {
        // The decree asks both efficiencies of a boiler together: the 30 %
        // load one is no way out of a failed nominal one.
        FVerifiche += "Requisito richiesto inoltre, insieme al rendimento termico utile nominale: rendimento "
                      "termico utile al 30% della potenza nominale\r\n";
        PerOgniGeneratore(centrali, [&](const IUNIGeneratorePtr &g) {
            auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g);
            // The part-load efficiency is asked of boilers that also serve heating. One that makes
            // only hot water is judged at full load alone.
            if (!comb || !g->GetServizi().Contains(S) || !g->GetServizi().Contains(ueServizioRiscaldamento) ||
                g->GetEscludi())
                return true;
            const double limite = RendimentoSostituzione30(g->GetPnh());
            comb->Seteta30Lim(limite);
            AggiungiVerifica(limite <= comb->Geteta30(), kRendimento30Ok, true, Richiesta, r,
                             {comb->Geteta30(), limite}, kRendimento30Ko);
            return true;
        });
    }
    // Where the seasonal efficiency passed, these lines say what the
    // generators meet; the disposizioni are met and no verdict is said.
    if (!Richiesta) return r;
    FVerifiche += std::string(r ? "<FONT color=#008000>" : "<FONT color=#FF0000>") +
                  "Le disposizioni vigenti in tema di uso razionale dell'energia per il servizio di " + Servizio(S) +
                  (r ? " si intendono RISPETTATE</FONT>\r\n" : " si intendono NON RISPETTATE</FONT>\r\n");
    return r;
}

bool TUNICertificazione::VerificaMassaSuperficiale2015()
{
    IUNIEnginePtr engine = Engine();
    // The 2015 rules report walls and the other structures apart, so each group has its own
    // verdict and count, unlike in VerificaMassaSuperficiale.
    bool verticale = true, orizzontale = true;
    int verticali = 0, orizzontali = 0;
    ControllaMasse(*engine, *FStrutture, verticale, orizzontale, &verticali, &orizzontali);
    const double massa = engine->GetMassaSuperficialeLimite();
    // Supplies the limit quoted in the texts. If the type has none the text shows NaN, and the
    // verdict is not affected, since ControllaMasse reads the limits itself.
    auto yie = [&](TUNITipoStruttura T) {
        std::optional<double> v = Limite(engine->GetTrasmittanzaPeriodicaLimite(T));
        return v ? *v : kNaN;
    };
    FVerificaMasse = true;
    bool r = true;
    // A line only for the structures the check takes: with none there is nothing verified.
    if (verticali > 0)
        AggiungiVerifica(verticale,
                     "La massa superficiale delle struttura verticali opache è superiore a (%.0f kg/m²) oppure la "
                     "trasmittanza termica periodica è inferiore a (%.2f W/m²K)",
                     false, true, r, {massa, yie(uetsPareteEsterna)},
                     "La massa superficiale delle struttura verticali opache è inferiore a (%.0f kg/m²) oppure la "
                     "trasmittanza termica periodica è superiore a (%.2f W/m²K)");
    if (orizzontali > 0)
        AggiungiVerifica(orizzontale,
                         "La trasmittanza termica periodica delle strutture orizzontali o inclinate è inferiore a "
                         "(%.2f W/m²K)",
                         false, true, r, {yie(uetsSoffittoEsterno)},
                         "La trasmittanza termica periodica delle strutture orizzontali o inclinate è superiore a "
                         "(%.2f W/m²K)");
    return r;
}

bool TUNICertificazione::VerificaDivisori2015()
{
    FVerificaTrasmittanze = true;
    bool esito = true;
    const IUNICertificazioneStrutture &strutture = *FStrutture;
    for (int i = 0; i < strutture.GetCount(); ++i) {
        IUNICertificazioneStrutturaPtr item = strutture.GetItem(i);
        IUNIStrutturaPtr s = item->GetStruttura();
        if (item->GetDivisorio() != ueDivisorio || !s || s->GetEscludi()) continue;
        item->SetUlim(kUDivisori);
        item->SetUlim2(kUDivisori);
        // Compares Uc, where VerificaDivisoriOpachi of the earlier rules compares U. This is why
        // the two loops are not shared.
        esito = esito && item->GetUc() <= kUDivisori;
    }
    if (IsVerificaSerramentiDivisoriRichiesta()) {
        const IUNICertificazioneFinestre &finestre = *FFinestre;
        for (int i = 0; i < finestre.GetCount(); ++i) {
            IUNICertificazioneFinestraPtr item = finestre.GetItem(i);
            IUNIFinestraPtr f = item->GetFinestra();
            if (item->GetDivisorio() != ueDivisorio || !f || f->GetEscludi()) continue;
            item->SetUlim(kUDivisoriSerramenti);
            item->SetUlim2(kUDivisoriSerramenti);
            esito = esito && item->GetU() <= kUDivisoriSerramenti;
        }
    }
    bool r = true;
    return AggiungiVerifica(esito, kDivisoriOk, false, true, r, {}, kDivisoriKo);
}

bool TUNICertificazione::VerificaTrasmittanze2015()
{
    IUNIEnginePtr engine = Engine();
    FVerificaTrasmittanze = true;
    // Inner insulation in a plain renovation raises the limits by 30 %: a limit of 0.28 becomes
    // 0.364. Ulim keeps the first figure and Ulim2 the raised one, which is the one compared.
    const double fattore =
        engine->GetTipoIntervento() == ueInterventoRistrutturazione && engine->GetIsolamentoInterno() ? 1.3 : 1;
    bool esito = true;
    auto controlla = [&](IUNIVerificaItem &Item, const Variant &L, double Valore) {
        std::optional<double> limite = Limite(L);
        if (!limite) return;
        Item.SetUlim(*limite);
        Item.SetUlim2(fattore * *limite);
        esito = esito && Valore <= Item.GetUlim2();
    };
    PerOgniNonDivisorio(*FStrutture, Struttura, [&](auto &item, const IUNIStrutturaPtr &s) {
        const TUNITipoStruttura t = s->GetTipo();
        // Four types of structure are checked; the rest are left without a limit. For E8 the next
        // test also spares the roof, and the block further down spares windows and doors.
        if (t != uetsPareteEsterna && t != uetsPareteInterna && t != uetsPavimentoEsterno && t != uetsSoffittoEsterno)
            return;
        if (!IsStrutturaVerificabile(s)) return;
        controlla(item, engine->GetLimiteCallback(TipoLimiteStruttura(t)), item.GetUc());
    });
    if (FClasse != TUNIClasse::uecE8) {
        PerOgniNonDivisorio(*FFinestre, Finestra, [&](auto &item, const IUNIFinestraPtr &) {
            controlla(item, engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre), item.GetU());
        });
        PerOgniNonDivisorio(*FPorte, Porta, [&](auto &item, const IUNIPortaPtr &) {
            controlla(item, engine->GetLimiteCallback(TUNITipoLimite::ueLimiteFinestre), item.GetU());
        });
    }
    bool r = true;
    return AggiungiVerifica(esito, kTrasmittanzeOk, false, true, r, {}, kTrasmittanzeKo);
}

double TUNICertificazione::LimiteTrasmittanza(const IUNIVerificaItem &Item)
{
    // The rules in force write Ulim2 (renovations: times 1.3 with inner
    // insulation); a check of its own writes only Ulim.
    const double ulim2 = Item.GetUlim2();
    // A zero, NaN or infinite Ulim2 is taken as not written, and Ulim is used if it is positive.
    // NaN then means that the item has no limit.
    if (std::isfinite(ulim2) && std::fabs(ulim2) > 1e-12) return ulim2;
    return Item.GetUlim() > 0 ? Item.GetUlim() : kNaN;
}

std::optional<bool> TUNICertificazione::EsitoTrasmittanzaSerramento(const IUNIVerificaItem &Item) const
{
    const double limite = LimiteTrasmittanza(Item);
    // An empty answer means there is no verdict to show, either because no transmittance check has
    // run or because the item has no limit. It must not be read as a failure.
    if (!FVerificaTrasmittanze || !std::isfinite(limite)) return std::nullopt;
    return Item.GetU() <= limite;
}

double TUNICertificazione::GetGglshLimite() const
{
    return ValoreSoglia(TSoglia::GglshMassimo, Engine()->GetDataApplicazione());
}

bool TUNICertificazione::IsFinestraVerificaGglsh(const IUNICertificazioneFinestra &Item) const
{
    const IUNIFinestraPtr f = Item.GetFinestra();
    if (Item.GetDivisorio() != ueNonDivisorio || !f || f->GetEscludi()) return false;
    // Windows in a roof count whatever their orientation. Those in an external wall count unless
    // they face only north.
    return f->GetTipo() == uetsSoffittoEsterno || (f->GetTipo() == uetsPareteEsterna && !Item.GetEspostaSoloNord());
}

bool TUNICertificazione::IsVerificaGglshRichiesta() const
{
    IUNIEnginePtr engine = Engine();
    if (!engine->IsDM2015() || FClasse == TUNIClasse::uecE8 ||
        !Tra(engine->GetTipoIntervento(), {ueInterventoRistrutturazione1000, ueInterventoRistrutturazione}))
        return false;
    // A check with no window to look at is no check: it is neither passed nor printed.
    for (int i = 0; i < FFinestre->GetCount(); ++i)
        if (IsFinestraVerificaGglsh(*FFinestre->GetItem(i))) return true;
    return false;
}

bool TUNICertificazione::VerificaGglsh()
{
    // The window with the highest factor decides for the building, since if that one is within the
    // limit so are the others. The optional tells a building without such windows, which passes
    // silently, from one whose highest factor is 0.
    std::optional<double> massimo;
    for (int i = 0; i < FFinestre->GetCount(); ++i) {
        const IUNICertificazioneFinestra &item = *FFinestre->GetItem(i);
        if (IsFinestraVerificaGglsh(item)) massimo = std::max(massimo.value_or(-kInf), item.Getgglsh());
    }
    if (!massimo) return true;
    bool r = true;
    return AggiungiVerifica(IsGglshVerificato(*massimo),
                            "Il fattore di trasmissione solare massimo (%.2f) è inferiore al limite (%.2f)", false,
                            true, r, {*massimo, GetGglshLimite()},
                            "Il fattore di trasmissione solare massimo (%.2f) è superiore al limite (%.2f)");
}

// Looks for the first cogenerator that heats a zone of the certificate and asks that its PES index
// be positive. Without one the check passes and writes nothing.
bool TUNICertificazione::VerificaPES()
{
    IUNICogeneratorePtr cogeneratore;
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &z) {
        auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(z);
        // The walk over the zones has no way to stop early, so once a cogenerator is found the
        // remaining zones return at once. The loops inside test the same pointer.
        if (!zona || cogeneratore) return;
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int l = 0; l < link->GetCount() && !cogeneratore; ++l) {
            if (!link->GetItem(l)->GetServizi().Contains(ueServizioRiscaldamento)) continue;
            IUNICentraleTermicaPtr c = link->GetItem(l)->GetCentraleTermica();
            if (!c) continue;
            IUNIGeneratoriPtr generatori = c->GetGeneratori();
            for (int g = 0; g < generatori->GetCount() && !cogeneratore; ++g)
                if (generatori->GetItem(g)->GetServizi().Contains(ueServizioRiscaldamento))
                    cogeneratore = std::dynamic_pointer_cast<IUNICogeneratore>(generatori->GetItem(g));
        }
    });
    if (!cogeneratore) return true;
    bool r = true;
    const double pes = cogeneratore->GetPES();
    // Strictly above zero: an index of 0, or one within rounding of it, fails.
    return AggiungiVerifica(pes > kTol, "L'indice PES del cogeneratore (%.3f) è maggiore di zero.", false, true, r,
                            {pes}, "L'indice PES del cogeneratore (%.3f) è minore di zero.");
}

// ---------------------------------------------------------------------------
// Plant checks before the 2015 rules

bool TUNICertificazione::VerificaRendimentoGlobale(bool Riduzione)
{
    IUNIEnginePtr engine = Engine();
    // In percent, the heat needed over the non-renewable primary energy spent on it: 9000 over
    // 12000 gives 75 %.
    double etag = 100 * FQHnd->Sum() / FQPnren->GetServizio(ueServizioRiscaldamento)->Sum();
    // With no need and no energy the quotient is 0 / 0. It is turned into infinity so that a
    // building that asks for nothing passes and does not fail on NaN.
    if (std::isnan(etag)) etag = kInf;
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche({ueServizioRiscaldamento});
    if (centrali->GetCount() == 0) {
        // Without a heating plant there is nothing to judge. The limit is put below any efficiency
        // and no line is written.
        FetagHLim = -kInf;
        return true;
    }
    double potenza = 0;
    for (int c = 0; c < centrali->GetCount(); ++c) potenza += centrali->GetItem(c)->GetPtoth();
    // The limit depends on the total power of the heating plants together, not on that of each
    // one. Riduzione takes 10 percentage points off it.
    FetagHLim = engine->GetRendimentoGeneratoreLimite(potenza) - (Riduzione ? 10 : 0);
    bool r = true;
    return AggiungiVerifica(etag >= FetagHLim,
                            "Il rendimento globale medio stagionale (%.1f%%) è superiore al valore limite (%.1f%%)",
                            false, true, r, {etag, FetagHLim},
                            "Il rendimento globale medio stagionale (%.1f%%) è inferiore al valore limite (%.1f%%)");
}

// A chain of fallbacks for replaced generators. If the overall efficiency fails, the generators
// are tested at full load; if that fails too and they are all combustion generators, the 30 % load
// test has the last word. Other plant works stop at the first verdict.
bool TUNICertificazione::VerificaGeneratori()
{
    IUNIEnginePtr engine = Engine();
    bool r = VerificaRendimentoGlobale(false);
    if (r || engine->GetTipoInterventoImpianto() != TUNITipoInterventoImpianto::ueInterventoSostituzione) return r;
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche({ueServizioRiscaldamento});
    if (centrali->GetCount() == 0) return r;
    bool combOPdc = true, soloComb = true, pdc = false;
    PerOgniGeneratore(centrali, [&](const IUNIGeneratorePtr &g) {
        if (!g->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        const bool comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g) != nullptr;
        const bool hp = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g) != nullptr;
        // One heating generator that is neither combustion nor heat pump rules the alternatives
        // out. The walk stops there and the failed overall verdict stands.
        if (!comb && !hp) {
            combOPdc = false;
            soloComb = false;
            return false;
        }
        pdc = pdc || hp;
        soloComb = soloComb && comb;
        return true;
    });
    if (!combOPdc) return r;
    r = VerificaRendimentoGeneratori();
    if (!r) {
        if (pdc)
            FVerifiche += "<FONT color=#FF0000>" + CapitalizeFirst(GetRiferimentoRendimentoGeneratori()) +
                          " NON VERIFICATO</FONT>";
        if (soloComb) r = VerificaRendimentoGeneratori30();
    }
    return r;
}

// Opens with a notice that the overall efficiency failed, so it is meant to be called only after
// VerificaRendimentoGlobale has returned false.
bool TUNICertificazione::VerificaRendimentoGeneratori()
{
    FVerifiche += "<FONT color=#FF0000>" + CapitalizeFirst(GetRiferimentoRendimentoGlobale()) +
                  " NON VERIFICATO.</FONT> Segue verifica alternativa " + GetRiferimentoRendimentoGeneratori() +
                  "\r\n";
    bool r = true;
    PerOgniGeneratore(GetCentraliTermiche({ueServizioRiscaldamento}), [&](const IUNIGeneratorePtr &g) {
        if (!g->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        const double limite = GetRendimentoGeneratoreLimiteAlternativo(g);
        if (auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g)) {
            comb->Seteta100Lim(limite);
            AggiungiVerifica(limite <= comb->Geteta100(), kRendimentoUtileOk, false, true, r,
                             {comb->Geteta100(), limite}, kRendimentoUtileKo);
        } else if (auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g)) {
            const double cop = 100 * COPPrimarioPompaDiCalore(pdc);
            AggiungiVerifica(limite <= cop, kRendimentoPdcOk, false, true, r, {cop, limite}, kRendimentoPdcKo);
        }
        return true;
    });
    if (r)
        FVerifiche += "<FONT color=#008000>" + CapitalizeFirst(GetRiferimentoRendimentoGeneratori()) +
                      " VERIFICATO</FONT>";
    return r;
}

// The last alternative, opened by a notice that the full-load test failed. Its verdict replaces
// the earlier one in VerificaGeneratori, and the 30 % limit is stored on each boiler tested.
bool TUNICertificazione::VerificaRendimentoGeneratori30()
{
    FVerifiche += "<FONT color=#FF0000>" + CapitalizeFirst(GetRiferimentoRendimentoGeneratori()) +
                  " NON VERIFICATO.</FONT> Segue verifica alternativa " + GetRiferimentoRendimento30() + "\r\n";
    bool r = true;
    PerOgniGeneratore(GetCentraliTermiche({ueServizioRiscaldamento}), [&](const IUNIGeneratorePtr &g) {
        auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g);
        if (!comb || !g->GetServizi().Contains(ueServizioRiscaldamento)) return true;
        const double limite = 85 + 3 * std::log10(std::min(g->GetPnh(), 400.0));
        comb->Seteta30Lim(limite);
        AggiungiVerifica(limite <= comb->Geteta30(), kRendimento30Ok, false, true, r, {comb->Geteta30(), limite},
                         kRendimento30Ko);
        return true;
    });
    FVerifiche += std::string(r ? "<FONT color=#008000>" : "<FONT color=#FF0000>") +
                  CapitalizeFirst(GetRiferimentoRendimento30()) + (r ? " VERIFICATO</FONT>" : " NON VERIFICATO</FONT>");
    return r;
}

// ---------------------------------------------------------------------------
// Renewables

// The obligations of the date the building permit was requested, from the
// dated table: a public building has its own shares there.
namespace {

// Chooses the table row for public buildings. Case 0 is the one for the others.
int CasoPubblico(const IUNIEngine &Engine) { return Engine.GetEdificioPubblico() ? kSogliaPubblico : 0; }

// The factors of a historic centre and of the volume bonus.
double Fattori(const IUNIEngine &Engine, bool ModoVolume)
{
    const TDateTime data = Engine.GetDataApplicazione();
    // Starts from 1 and multiplies in what applies, so both factors can act together. A factor the
    // table does not hold for the date counts as 1 and changes nothing.
    double f = 1;
    if (Engine.GetCentroStorico()) f *= ValoreSoglia(TSoglia::FattoreCentroStorico, data, 0, 1);
    if (ModoVolume) f *= ValoreSoglia(TSoglia::FattoreBonusVolumetrico, data, 0, 1);
    return f;
}

} // namespace

double TUNICertificazione::GetQuotaFERLimiteBase() const
{
    IUNIEnginePtr engine = Engine();
    // The last argument is the value used when the table has nothing in force on that date. A
    // share of 0 means no obligation, and the checks return true on it.
    return ValoreSoglia(TSoglia::QuotaFER, engine->GetDataApplicazione(), CasoPubblico(*engine), 0);
}

// No obligation, no power: the limit is then 0.
double TUNICertificazione::GetCoefficienteKFV() const
{
    // GetPotenzaFVLimite divides by this coefficient, so the default of infinity is what turns
    // into a required power of 0.
    const int caso = IsRistrutturazioneRilevanteFER() ? kSogliaRistrutturazione : 0;
    return ValoreSoglia(TSoglia::CoefficienteKFV, Engine()->GetDataApplicazione(), caso,
                        std::numeric_limits<double>::infinity());
}

double TUNICertificazione::GetQuotaFERACSLimite() const
{
    // A building heated by district heating alone is freed from the share, before any table or
    // factor is looked at.
    if (IsSoloTeleriscaldamento()) return 0;
    IUNIEnginePtr engine = Engine();
    return ValoreSoglia(TSoglia::QuotaFERACS, engine->GetDataApplicazione(), CasoPubblico(*engine), 0) *
           Fattori(*engine, FModoVolume);
}

double TUNICertificazione::GetQuotaFERLimite() const
{
    if (IsSoloTeleriscaldamento()) return 0;
    return GetQuotaFERLimiteBase() * Fattori(*Engine(), FModoVolume);
}

std::string TUNICertificazione::GetRiferimentoFER() const
{
    return RiferimentoObblighiFER(Engine()->GetDataApplicazione());
}

namespace {

// The renewable part of the total in percent: 30 renewable and 70 not give 30 %. No energy at all
// counts as full coverage, which also avoids 0 / 0. The minimum keeps the share at 100 when a
// negative N would push the ratio above 1.
double Copertura(double R, double N)
{
    if (R + N == 0) return 100;
    return 100 * std::min(1.0, R / (R + N));
}

} // namespace

// The energies of the three services are added up before the ratio is taken. Heating with 20
// renewable and 80 not, and hot water with 30 and 10, give 50 / 140, about 36 %, and not the mean
// of 20 and 75 %.
double TUNICertificazione::GetQuotaFER() const
{
    double R = 0, N = 0;
    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento}) {
        R += FQPren->GetServizio(s)->Sum();
        N += FQPnren->GetServizio(s)->Sum();
    }
    return Copertura(R, N);
}

double TUNICertificazione::GetPotenzaFVLimite() const
{
    IUNIEnginePtr engine = Engine();
    // The footprint divided by the coefficient: 200 m² with a coefficient of 50 ask for 4 kWp,
    // before the factors for a historic centre, the volume bonus and a public building.
    double limite = GetSuperficiePianta() / GetCoefficienteKFV() * Fattori(*engine, FModoVolume);
    if (engine->GetEdificioPubblico())
        limite *= ValoreSoglia(TSoglia::FattorePubbliciFV, engine->GetDataApplicazione(), 0, 1);
    return limite;
}

bool TUNICertificazione::VerificaFERACS()
{
    const double L = GetQuotaFERACSLimite();
    // An exact comparison is enough, because 0 comes unchanged from the exemption or from the
    // table's default, and multiplying it by a factor leaves it 0.
    if (L == 0) return true;
    const double R = FQPren->GetServizio(ueServizioAcquaCalda)->Sum();
    const double N = FQPnren->GetServizio(ueServizioAcquaCalda)->Sum();
    bool r = true;
    // Both texts end with this, and the required share comes before the coverage reached. The
    // arguments below keep that order.
    const std::string coda = " in grado di coprire almeno il %.0f%% del fabbisogno annuo di energia primaria per la "
                             "produzione di acqua calda sanitaria (copertura del %.1f%%)";
    return AggiungiVerifica(AlmenoIlLimite(Copertura(R, N), L),
                            "L'utilizzo di fonti rinnovabili per la produzione di energia termica è" + coda, true,
                            RichiestaFER(), r, {L, Copertura(R, N)},
                            "L'utilizzo di fonti rinnovabili per la produzione di energia termica non è" + coda);
}

bool TUNICertificazione::VerificaQuotaFER()
{
    // The limit already carries the factors, so the same method serves the legal check, the bonus
    // with its raised share and the nearly-zero-energy test.
    const double L = GetQuotaFERLimite();
    if (L == 0) return true;
    const double quota = GetQuotaFER();
    bool r = true;
    const std::string coda = " in grado di coprire almeno il %.1f%% del fabbisogno annuo di energia richiesta "
                             "dall'utenza per il riscaldamento, il raffrescamento e la produzione di acqua calda "
                             "sanitaria (copertura del %.1f%%)";
    return AggiungiVerifica(AlmenoIlLimite(quota, L), "L'utilizzo di fonti rinnovabili per la produzione di energia termica è" + coda,
                            true, RichiestaFER(), r, {L, quota},
                            "L'utilizzo di fonti rinnovabili per la produzione di energia termica non è" + coda);
}

bool TUNICertificazione::VerificaPotenzaFV()
{
    bool r = true;
    // The required power follows from the building's footprint: without it the
    // check cannot be made, which is no pass.
    if (!IsSuperficiePiantaNota())
        return AggiungiVerifica(false, "", true, RichiestaFER(), r, {}, kPotenzaFVNonVerificabile);
    const double potenza = GetPotenzaFV(), limite = GetPotenzaFVLimite();
    return AggiungiVerifica(AlmenoIlLimite(potenza, limite),
                            "La potenza elettrica degli impianti alimentati da fonti rinnovabili (%.1f kWp) è "
                            "superiore al valore limite (%.1f kWp)",
                            true, RichiestaFER(), r, {potenza, limite},
                            "La potenza elettrica degli impianti alimentati da fonti rinnovabili (%.1f kWp) è "
                            "inferiore al valore limite (%.1f kWp)");
}

bool TUNICertificazione::VerificaFER2015()
{
    // The lines say which law's obligations they check.
    if (const std::string legge = GetRiferimentoFER(); !legge.empty())
        FVerifiche += "Obblighi di integrazione delle fonti rinnovabili: " + legge + "\r\n";
    bool fer = VerificaFERACS();
    fer = VerificaQuotaFER() && fer;
    fer = VerificaPotenzaFV() && fer;
    // Records whether the obligations were met directly. The method can still return true through
    // the alternative, but the volume bonus in CalcolaVerifiche looks at this field.
    FVerificaFER = fer;
    return fer || VerificaFERAlternativa();
}

// The performance compared by the alternative criterion. Before 2015 hot water is added only when
// a usable, non-zero limit exists for it, which is the condition used in GetEPLimiteVerificaFER.
// The two must stay in step, or the index and its limit would cover different services.
double TUNICertificazione::GetEPVerificaFER() const
{
    if (Engine()->IsDM2015()) return GetEPgltot();
    double ep = GetEPHnren();
    // The engine wants a shared pointer to the results, and SharedSelf is taken here on a
    // non-const object, hence the cast in a const method.
    const double acs = Engine()->GetEPWLimite(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>());
    if (Finito(acs) && acs != 0) ep += GetEPWnren();
    return ep;
}

double TUNICertificazione::GetEPLimiteVerificaFER() const
{
    IUNIEnginePtr engine = Engine();
    IUNIResultsPtr self = const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>();
    if (engine->IsDM2015()) return engine->GetEPgltotLimite(self);
    double limite = engine->GetEPHLimite(self, true);
    const double acs = engine->GetEPWLimite(self);
    if (Finito(acs) && acs != 0) limite += acs;
    return limite;
}

// Accepts missing renewables in exchange for a better energy performance. The usual limit is
// scaled down by how far the share and the power fall short of what is required, and the EP must
// stay below the result.
bool TUNICertificazione::VerificaFERAlternativa()
{
    const std::string colore = FModoNZEB || FModoVolume ? "808080" : "FF0000";
    FVerifiche += "<FONT color=#" + colore +
                  ">Copertura fonti rinnovabili NON VERIFICATA.</FONT> Segue verifica alternativa fonti "
                  "rinnovabili\r\n";
    const double ep = GetEPVerificaFER(), epLim = GetEPLimiteVerificaFER();
    auto rapporto = [](double Valore, double Limite) {
        // The fulfilment is capped at 1, so a surplus on one obligation cannot make up for the
        // other. A limit of 0 counts as fulfilled and avoids the division.
        if (Limite == 0 || AlmenoIlLimite(Valore, Limite)) return 1.0;
        return Valore / Limite;
    };
    bool r = true;
    // Its reduced limit weighs the power reached against the power required,
    // which the footprint gives.
    if (!IsSuperficiePiantaNota()) {
        AggiungiVerifica(false, "", true, RichiestaFER(), r, {},
                         "Criterio alternativo fonti rinnovabili non verificabile: manca la superficie in pianta "
                         "dell'edificio al livello del terreno");
        return false;
    }
    const double r1 = rapporto(GetQuotaFER(), GetQuotaFERLimite());
    const double r2 = rapporto(GetPotenzaFV(), GetPotenzaFVLimite());
    // With nothing fulfilled the limit is halved; with both ratios at 1 it is the full one. Ratios
    // of 0.6 and 0.4 give 1 / 4 + 0.5, that is 75 % of the usual limit.
    const double limite = epLim * ((r1 + r2) / 4 + 0.5);
    const bool esito = AggiungiVerifica(
        AlmenoIlLimite(limite, ep), "L'indice di prestazione energetica dell'edificio (%0:.3f %2:s) è inferiore al valore limite "
                      "(%1:.3f %2:s)",
        true, RichiestaFER(), r, {ep, limite, GetUnitaFabbisogno()},
        "L'indice di prestazione energetica dell'edificio (%0:.3f %2:s) è superiore al valore limite (%1:.3f %2:s)");
    if (esito)
        FVerifiche += "<FONT color=#008000>Criterio alternativo fonti rinnovabili VERIFICATO.</FONT> Dettagliare "
                      "l'impossibilità tecnica di ottemperare agli obblighi sulle fonti rinnovabili.\r\n";
    else
        FVerifiche += "<FONT color=#" + colore + ">Criterio alternativo fonti rinnovabili NON VERIFICATO</FONT>\r\n";
    return esito;
}

// ---------------------------------------------------------------------------
// Retrofit checks

bool TUNICertificazione::VerificaEPiRiqualificazione()
{
    // The limit has its own field and is asked with false where the legal check passes true.
    // FEPHLim, set by VerificaEPi, is left as it is.
    FEPHLimRiq = Engine()->GetEPHLimite(SharedSelf<IUNIResults>(), false);
    const double ep = GetEPi();
    bool r = true;
    return AggiungiVerificaRiqualificazione(ep <= FEPHLimRiq,
                                            "L'EPi (%0:.3f %2:s) è inferiore  al valore limite (%1:.3f %2:s)", false,
                                            true, r, {ep, FEPHLimRiq, GetUnitaEP()},
                                            "L'EPi (%0:.3f %2:s) non è inferiore al valore limite (%1:.3f %2:s)");
}

bool TUNICertificazione::VerificaTrasmittanzeDetrazioni()
{
    IUNIEnginePtr engine = Engine();
    FVerificaTrasmittanze = true;
    bool esito = true;
    auto controlla = [&](IUNIVerificaItem &Item, const Variant &L, double U) {
        std::optional<double> limite = Limite(L);
        if (!limite) return;
        // Stored in the field for the retrofit limit, so the legal limits that the other checks
        // wrote in Ulim and Ulim2 are kept. The transmittance compared is the element's own U and
        // not the item's.
        Item.SetUlimRiq(*limite);
        esito = esito && *limite >= U;
    };
    PerOgniNonDivisorio(*FStrutture, Struttura, [&](auto &item, const IUNIStrutturaPtr &s) {
        controlla(item, engine->GetTrasmittanzaLimiteDetrazioni(TipoLimiteStruttura(s->GetTipo())), s->GetU());
    });
    PerOgniNonDivisorio(*FFinestre, Finestra, [&](auto &item, const IUNIFinestraPtr &f) {
        controlla(item, engine->GetTrasmittanzaLimiteDetrazioni(TUNITipoLimite::ueLimiteFinestre), f->GetU());
    });
    bool r = true;
    return AggiungiVerificaRiqualificazione(esito,
                                            "Tutte le trasmittanze di strutture e finestre sono inferiori ai "
                                            "rispettivi limiti",
                                            false, true, r, {},
                                            "Alcune trasmittanze di strutture o finestre sono superiori ai rispettivi "
                                            "limiti");
}

// Walks the generators of the three services once. Condensing boilers that heat are tested on
// efficiency, heat pumps service by service, and other kinds are passed over without a line. With
// nothing to test the result is true.
bool TUNICertificazione::VerificaGeneratoriDetrazioni()
{
    IUNIEnginePtr engine = Engine();
    bool r = true;
    PerOgniGeneratore(
        GetCentraliTermiche({ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento}),
        [&](const IUNIGeneratorePtr &g) {
            const TUNIServizi servizi = g->GetServizi();
            if (auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(g)) {
                if (!servizi.Contains(ueServizioRiscaldamento) ||
                    comb->GetTipo() != TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione)
                    return true;
                // A boiler of 100 kW must reach 93 + 4 = 97 %, and from 400 kW up the limit stays
                // at about 98.2 %.
                const double limite = 93 + 2 * std::log10(std::min(g->GetPnh(), 400.0));
                comb->Seteta100LimRiq(limite);
                AggiungiVerificaRiqualificazione(comb->Geteta100() >= limite, kRendimentoUtileOk, false, true, r,
                                                 {comb->Geteta100(), limite}, kRendimentoUtileKo);
                return true;
            }
            auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g);
            if (!pdc) return true;
            const int tipo = int(pdc->GetTipo());
            if (tipo < 0 || tipo > 5) throw EUNIException("Valore " + std::to_string(tipo) + " non valido");
            // Here the machine counts as electric by the fuel of the generator, and not by its
            // machine type as in GetRendimentoGeneratoreLimite2015.
            const bool elettrica = IsElettrica(*engine, g);
            const bool ariaAcqua = pdc->GetTipo() == TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAcqua;
            if (elettrica) {
                const double modulante =
                    pdc->GetModulazione() == TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante ? 0.95
                                                                                                                : 1;
                // The limit is stored on the machine first, and the comparison below reads it
                // back. An air-water machine above 35 kW takes 3.8 in place of its table entry,
                // and modulation lowers that to 3.61.
                if (servizi.Contains(ueServizioRiscaldamento) || servizi.Contains(ueServizioAcquaCalda))
                    pdc->SetCOPLim(modulante * (ariaAcqua && PotenzaNominalePompaDiCalore(pdc) > 35
                                                    ? 3.8
                                                    : kCOPDetrazioniElettrica[tipo]));
                if (servizi.Contains(ueServizioRaffrescamento))
                    pdc->SetEERLim(modulante * (ariaAcqua && pdc->GetPnc() > 35 ? 3.2 : kEERDetrazioniElettrica[tipo]));
            } else {
                pdc->SetCOPLim(kCOPDetrazioniAltro[tipo]);
                pdc->SetEERLim(kEERDetrazioniAltro);
            }
            if (servizi.Contains(ueServizioRiscaldamento)) {
                const double cop = COPNominalePompaDiCalore(pdc);
                AggiungiVerificaRiqualificazione(cop >= pdc->GetCOPLim(),
                                                 "Il coefficiente di prestazione (COP = %.2f) è superiore al limite "
                                                 "(%.2f)",
                                                 false, true, r, {cop, pdc->GetCOPLim()},
                                                 "Il coefficiente di prestazione (COP = %.2f) è inferiore al limite "
                                                 "(%.2f)");
            }
            // The set must hold hot water and nothing else. A machine that also heats has already
            // been judged against its heating limit just above.
            if (servizi == TUNIServizi{ueServizioAcquaCalda}) {
                double cop = COPNominalePompaDiCalore(pdc);
                // The verdict speaks of an electric COP, so that of a machine on another fuel is
                // converted first: 1.2 / 0.4 gives 3, which passes 2.6.
                if (!elettrica) cop /= 0.4;
                AggiungiVerificaRiqualificazione(cop >= kCOPAcsMin,
                                                 "Il coefficiente di prestazione della pompa di calore per la "
                                                 "produzione di acs (COP elettrico = %.2f) è superiore al limite "
                                                 "(%.2f)",
                                                 false, true, r, {cop, kCOPAcsMin},
                                                 "Il coefficiente di prestazione della pompa di calore per la "
                                                 "produzione di acs (COP elettrico = %.2f) è inferiore al limite "
                                                 "(%.2f)");
            }
            // Cooling is tested in addition to heating, so a reversible machine gets two lines and
            // must pass both.
            if (servizi.Contains(ueServizioRaffrescamento))
                AggiungiVerificaRiqualificazione(pdc->GetEER1() >= pdc->GetEERLim(),
                                                 "L'indice di efficienza energetica (EER = %.2f) è superiore al "
                                                 "limite (%.2f)",
                                                 false, true, r, {pdc->GetEER1(), pdc->GetEERLim()},
                                                 "L'indice di efficienza energetica (EER = %.2f) è inferiore al "
                                                 "limite (%.2f)");
            return true;
        });
    return r;
}

} // namespace kelvo::engine

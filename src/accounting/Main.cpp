/*
 * Implements the accounting engine: loading and saving the plant, sizing the thermoregulated
 * network, the cost forecast and the final allocation of each season. Each calculation walks the
 * collections in passes, letting the items compute themselves and adding up their results in
 * engine or season fields that later passes read, so the order of the passes matters. Both money
 * calculations run on unrounded values and end in a rounding step that brings costs, parts and
 * unit charges to whole cents together. The helpers at the top do that rounding for one service,
 * heating or hot water, at a time.
 */
#include "accounting/Main.h"

#include "accounting/Importi.h"
#include "lib/xml/XMLStreamWriter.h"

#include <array>
#include <cmath>
#include <sstream>
#include <tuple>
#include <vector>

namespace kelvo::accounting {

using engine::EUNIException;

namespace {

const char *const kCaricamentoNonRiuscito = "Il caricamento del motore di calcolo è fallito";

// With ConRadice false the document has a root name but no root element, which is what
// Dichiarazione needs to get the text before the root by itself.
std::unique_ptr<TXMLDocument> NuovoDocumento(bool ConRadice)
{
    auto doc = engine::CoDOMDocument60::Create();
    doc->SetEncoding(xeUTF8);
    doc->RootName = "uniEngine";
    if (ConRadice) doc->EnsureRoot();
    return doc;
}

// What a stream writes before the document element: the declaration the DOM writes.
std::string Dichiarazione()
{
    // Taking the declaration from a real document makes streamed output begin exactly as the DOM
    // output of the fallback in SaveToXML does.
    auto doc = NuovoDocumento(false);
    std::ostringstream out;
    doc->SaveToStream(out);
    return out.str();
}

// Every item of every building's dwelling units, building by building.
template <class F>
void PerOgniSubalterno(const ICONTEdifici &Edifici, F Azione)
{
    for (int e = 0; e < Edifici.GetCount(); ++e) {
        // The local pointer keeps the collection alive while its items are visited.
        const ICONTSubalterniPtr subalterni = Edifici.GetItem(e)->GetSubalterni();
        for (int s = 0; s < subalterni->GetCount(); ++s) Azione(*subalterni->GetItem(s));
    }
}

// Calls Azione on the items in index order, passing references, so a null item is not allowed for.
// A return inside the lambda ends the work on that item and not the loop, which the callers below
// use to skip items.
template <class C, class F>
void PerOgni(const C &Collection, F Azione)
{
    // The count is taken once, so Azione must not add or remove items of this collection.
    const int n = Collection.GetCount();
    for (int i = 0; i < n; ++i) Azione(*Collection.GetItem(i));
}

// Whether a season's dwelling unit (or room) shares heat by allocator units.
bool ConRipartitori(const ICONTSubalternoPtr &U)
{
    // A null unit gives false, which lets callers pass the result of a lookup directly. A combined
    // meter rules allocators out even if the heating type says tcrRipartitore.
    return U && !U->GetContatoreCombinato() &&
           U->GetContatoreRiscaldamento() == TContatoreRiscaldamento::tcrRipartitore;
}
bool ConRipartitori(const ICONTLocalePtr &L)
{
    // Same rule as for a dwelling unit; the two have to agree because both kinds contribute to one
    // total of allocator units.
    return L && !L->GetContatoreCombinato() &&
           L->GetContatoreRiscaldamento() == TContatoreRiscaldamento::tcrRipartitore;
}

// --- money to the cent ---------------------------------------------------------------------------

// One service's money of a run: the plant's costs Se, Scm, Scr and their
// total St; the units', the common rooms' and the fixed part of it (Sui,
// Suc, Sp) and their sum.
struct TImportiServizio {
    // The order of these members is relied on: the rounding functions fill the first seven by
    // position in a braced list, and Stbis and the arrays keep their defaults.
    double Se = 0, Scm = 0, Scr = 0, St = 0, Sui = 0, Suc = 0, Sp = 0, Stbis = 0;
    // What the three parts were before the rounding, and their cents.
    std::array<double, 3> Parti {};
    // Stays empty when the parts could not be rounded; ArrotondaColonna then rounds a column to
    // its own sum.
    std::array<std::optional<int64_t>, 3> CentesimiParti {};
};

// Each cost to the cent, the costs adding up to the total to the cent, and
// the three parts adding up to that same total when they are the whole of it.
void ArrotondaServizio(TImportiServizio &s)
{
    // Saved before Sui, Suc and Sp are overwritten, because the units' columns are still unrounded
    // and must be compared with the unrounded part.
    s.Parti = {s.Sui, s.Suc, s.Sp};
    // The total is built again from the three costs, so the St passed in does not influence the
    // result.
    const double totale = s.Se + s.Scm + s.Scr;
    const std::optional<int64_t> t = Centesimi(totale);
    if (t)
        if (const auto costi = RipartisciCentesimi({s.Se, s.Scm, s.Scr}, *t)) {
            // Rounding each cost alone could miss the total. Costs of 10.004, 5.004 and 2.004 add
            // up to 17.012, that is 1701 cents, while rounded down they give 1700; the remainders
            // are equal, so the missing cent goes to the first: 10.01, 5.00 and 2.00.
            s.Se = Euro((*costi)[0]);
            s.Scm = Euro((*costi)[1]);
            s.Scr = Euro((*costi)[2]);
            s.St = Euro(*t);
        }
    const std::vector<double> parti(s.Parti.begin(), s.Parti.end());
    // If the parts add up to the costs, the cents already fixed for the total are reused, so St
    // and Stbis cannot end up a cent apart. Parts covering just 90 of a cost of 100 keep a total
    // of 90.
    const std::optional<int64_t> tp = TotaleDelleParti(parti, totale, t);
    const auto quote = tp ? RipartisciCentesimi(parti, *tp) : std::nullopt;
    // The parts and Stbis keep the values they came with, and CentesimiParti stays empty.
    if (!quote) return;
    for (size_t k = 0; k < 3; ++k) s.CentesimiParti[k] = (*quote)[k];
    s.Sui = Euro((*quote)[0]);
    s.Suc = Euro((*quote)[1]);
    s.Sp = Euro((*quote)[2]);
    s.Stbis = Euro(*tp);
}

// A charge of every dwelling unit: the getter and the setter of its column.
template <class U>
struct TColonnaImporti {
    // Pointers to members let one routine handle any charge of forecast or season units. Where the
    // accessors are virtual, a call through them still reaches the unit's own class.
    double (U::*Get)() const;
    void (U::*Set)(double);
};

// The column's charges to the cent, adding up to the part of the plant's
// cost they share out when they share out all of it.
template <class U>
void ArrotondaColonna(const std::vector<U *> &Unita, TColonnaImporti<U> Colonna, double Parte,
                      std::optional<int64_t> CentesimiParte)
{
    std::vector<double> quote;
    // The whole column is read before anything is written, since the cent given to one unit
    // depends on the remainders of the others.
    for (U *u : Unita) quote.push_back((u->*Colonna.Get)());
    // A part of 100.00 shared by three equal units becomes 33.34, 33.33 and 33.33: each is rounded
    // down to 3333 cents and the cent left over goes to the first.
    const std::optional<int64_t> t = TotaleDelleParti(quote, Parte, CentesimiParte);
    const auto c = t ? RipartisciCentesimi(quote, *t) : std::nullopt;
    // When an amount is not finite or is too large, the entire column is left as it was; a column
    // is never half rounded.
    if (!c) return;
    for (size_t i = 0; i < Unita.size(); ++i) (Unita[i]->*Colonna.Set)(Euro((*c)[i]));
}

// The sum of charges already to the cent, itself to the cent.
double SommaImporti(std::initializer_list<double> Importi)
{
    double somma = 0;
    for (double x : Importi) somma += x;
    // Adding cents held as binary fractions leaves traces, such as 0.1 + 0.2 giving
    // 0.30000000000000004. Going through whole cents returns 0.3.
    const std::optional<int64_t> c = Centesimi(somma);
    // The plain sum is the answer for a value that cannot be expressed in cents, so such a value
    // stays visible in the totals.
    return c ? Euro(*c) : somma;
}

// The units' charges of a run, heating then hot water: columns 0-2 share out
// the parts of Cli, columns 3-5 those of Acs.
template <class U>
void ArrotondaUnita(const std::vector<U *> &Unita, const std::array<TColonnaImporti<U>, 6> &Colonne,
                    const TImportiServizio &Cli, const TImportiServizio &Acs)
{
    // k runs over the parts in the order of Parti: own consumption, common rooms, fixed part. The
    // columns must be listed in that order, or they would be measured against the wrong total.
    for (size_t k = 0; k < 3; ++k) {
        ArrotondaColonna(Unita, Colonne[k], Cli.Parti[k], Cli.CentesimiParti[k]);
        ArrotondaColonna(Unita, Colonne[k + 3], Acs.Parti[k], Acs.CentesimiParti[k]);
    }
}

} // namespace

// Ties the names used for persistence to the engine's members. The names are strings of their own,
// so renaming a member does not change them.
KELVO_PROPERTIES(TCONTEngine)
{
    using T = TCONTEngine;
    KELVO_CONT_ENGINE_IMPOSTAZIONI(KELVO_CONT_PROP)
    P.Add("Radiatori", &T::FRadiatori);
    P.Add("Valvole", &T::FValvole);
    P.Add("Edifici", &T::FEdifici);
    KELVO_CONT_ENGINE_PREVISIONALE(KELVO_CONT_PROP)
    P.Add("Vettori", &T::FVettori);
    P.Add("Generatori", &T::FGeneratori);
    P.Add("Locali", &T::FLocali);
    P.Add("Stagioni", &T::FStagioni);
    KELVO_CONT_ENGINE_CONSUNTIVO(KELVO_CONT_PROP)
}

TCONTEngine::TCONTEngine(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    // The collections are created here with the engine as owner, so the getters and calculations
    // can use them without testing for null.
    FEdifici = std::make_shared<TCONTEdifici>(this);
    FRadiatori = std::make_shared<TCONTRadiatori>(this);
    FValvole = std::make_shared<TCONTValvole>(this);
    FVettori = std::make_shared<TCONTVettori>(this);
    FGeneratori = std::make_shared<TCONTGeneratori>(this);
    FLocali = std::make_shared<TCONTLocali>(this);
    FStagioni = std::make_shared<TCONTStagioni>(this);
}

TCONTEngine::~TCONTEngine() = default;

// The getters hand out the engine's own collections and not copies: a change made through the
// pointer changes the plant.
ICONTRadiatoriPtr TCONTEngine::GetRadiatori() const { return FRadiatori; }
ICONTValvolePtr TCONTEngine::GetValvole() const { return FValvole; }
ICONTEdificiPtr TCONTEngine::GetEdifici() const { return FEdifici; }
ICONTVettoriPtr TCONTEngine::GetVettori() const { return FVettori; }
ICONTGeneratoriPtr TCONTEngine::GetGeneratori() const { return FGeneratori; }
ICONTLocaliPtr TCONTEngine::GetLocali() const { return FLocali; }
ICONTStagioniPtr TCONTEngine::GetStagioni() const { return FStagioni; }

// Searches building by building and stops at the first match, so if two buildings used the same ID
// the earlier one would be found. Returns null when no unit has it, and callers must test for
// that.
ICONTSubalternoPtr TCONTEngine::FindSubalterno(int32_t ID) const
{
    for (int e = 0; e < FEdifici->GetCount(); ++e)
        if (ICONTSubalternoPtr s = FEdifici->GetItem(e)->GetSubalterni()->FindByID(ID)) return s;
    return nullptr;
}

// --- the file ------------------------------------------------------------------------------------

// The root's name is not examined. A file that cannot be read or is not
// well-formed fails as a whole, with one message.
void TCONTEngine::LoadFromFile(const std::string &FileName)
{
    std::string bytes;
    try {
        // Reading the bytes is kept apart from parsing so that a failure to read can be told from
        // errors raised while the content is applied.
        bytes = TXMLDocument::ReadFileBytes(FileName);
    } catch (const EXMLError &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
    try {
        // Just EXMLMalformed is turned into the general message; other exceptions from reading the
        // content leave the method as they are.
        engine::LoadNamingTheFile(FileName, [&] { engine::ReadXMLDocument(*this, bytes, FileName); });
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
}

// Handles malformed text as LoadFromFile does, but there is no file whose name could be passed
// along.
void TCONTEngine::LoadFromXML(const std::string &Text)
{
    try {
        engine::ReadXMLDocument(*this, Text, std::string());
    } catch (const kelvo::EXMLMalformed &) {
        throw EUNIException(kCaricamentoNonRiuscito);
    }
}

std::string TCONTEngine::SaveToXML()
{
    try {
        // The writer is local, so if streaming gives up halfway, what it had produced is dropped
        // with it and the fallback starts from nothing.
        TXMLStreamWriter writer(Dichiarazione());
        SaveToXML(writer.Root("uniEngine"));
        return writer.Finish("\r\n");
    } catch (const EXMLStreamUnsupported &) {
        // Content that cannot be streamed is saved again from the beginning through a DOM
        // document.
        auto doc = NuovoDocumento(true);
        SaveToXML(doc->EnsureRoot());
        std::ostringstream out;
        doc->SaveToStream(out);
        return out.str();
    }
}

void TCONTEngine::SaveToFile(const std::string &FileName)
{
    // The text is complete before the file function is entered, so an exception during
    // serialisation does not touch an existing file.
    TXMLDocument::SaveTextToFile(FileName, SaveToXML());
}

// --- hydraulic helpers ---------------------------------------------------------------------------

double TCONTEngine::CalcolaPortata(int32_t DeltaT, double P) const
{
    // No temperature difference gives no flow, instead of a division by zero. With P at 11600 and
    // DeltaT at 10 the result is 1000; callers divide by 1000 before using it with a Kv.
    return DeltaT == 0 ? 0 : P / (1.16 * DeltaT);
}

double TCONTEngine::CalcolaKv(double Q, double Dp) const
{
    // Inverse of CalcolaPerditaCarico: a Q of 2 with a Dp of 40 gives 2 / sqrt(4) = 1, and a Q of
    // 2 with a Kv of 1 gives 40 back. Both functions must keep the same factor of 10.
    return IsZero(Dp) ? 0 : Q / std::sqrt(Dp / 10);
}

double TCONTEngine::CalcolaPerditaCarico(double Q, double Kv) const
{
    // The loss grows with the square of the flow, so twice the flow costs four times the pressure.
    // A zero Kv, which CalcolaKv returns for a zero Dp, counts as no loss.
    return IsZero(Kv) ? 0 : 10 * Q * Q / (Kv * Kv);
}

// With no coefficient or no flow the drop never grows: the start is the answer.
double TCONTEngine::CercaPortata(double Q, double Kv) const
{
    if (IsZero(Kv) || IsZero(Q)) return Q;
    double portata = Q;
    // The flow grows by one percent of itself at each step, and the step limit ends the search if
    // the threshold is never passed.
    for (int passo = 0; passo < kPassiCercaPortata; ++passo) {
        // Returns the first flow whose loss exceeds the threshold, not the last one below it. With
        // Q and Kv at 1 and a threshold of 10.3, the losses are 10, 10.201 and 10.406, so the
        // answer is 1.0201.
        if (CalcolaPerditaCarico(portata, Kv) > FPrevalenzaRadiatori) return portata;
        portata += portata / 100;
    }
    return portata;
}

double TCONTEngine::PressioneDisponibile(int32_t Percentuale) const
{
    // At 0 percent the whole network loss counts, at 100 percent just the radiators' head. With a
    // network loss of 50, a head of 10 and 40 percent, the result is (30 + 10) / 10 = 4.
    // Multiplying by the double before dividing keeps the percentage out of integer division.
    return ((100 - Percentuale) * FPerditaNuovaRete / 100 + FPrevalenzaRadiatori) / 10;
}

// Besides returning the head, it stores the losses of generator, meter and additional element in
// the engine. FPerditaNuovaRete is merely read, so it has to be up to date for the same flow
// before the call.
double TCONTEngine::CalcolaPrevalenza(double Q)
{
    const double q = Q / 1000;
    // A zero coefficient means the element contributes no loss.
    FPerditaGeneratore = FKvGeneratore != 0 ? CalcolaPerditaCarico(q, FKvGeneratore) : 0;
    FPerditaContatore = FKvContatore != 0 ? CalcolaPerditaCarico(q, FKvContatore) : 0;
    // The additional element's own coefficient decides whether it is there.
    FPerditaAggiuntiva = FPerditaKv != 0 ? CalcolaPerditaCarico(q, FPerditaKv) : 0;
    return FPerditaNuovaRete + FPerditaGeneratore + FPerditaContatore + FPerditaAggiuntiva + FPrevalenzaRadiatori;
}

// Scales the head by the pump's maximum flow over that flow plus the design flow. With H at 30, a
// maximum of 4 and Q at 2000, the result is 30 * 4 / 6 = 20.
double TCONTEngine::CalcolaPrevalenzaPortataNulla(double H, double Q) const
{
    const double divisore = FPortataMassimaPompa + Q / 1000;
    return IsZero(divisore) ? 0 : H * FPortataMassimaPompa / divisore;
}

// --- thermoregulation ----------------------------------------------------------------------------

bool TCONTEngine::CalcolaTermoregolazione()
{
    // The existing temperature drop and pipe loss give the Kv of the pipes, which is then used for
    // the flow at the new temperature drop.
    const double q1 = CalcolaPortata(FSaltoImpianto, FPotenzaInstallata);
    FKvOriginale = CalcolaKv(q1 / 1000, FPerditaCaricoTubazioni);
    const double q2 = CalcolaPortata(FSaltoNuovaInstallazione, FPotenzaInstallata);
    FPortata = CercaPortata(q2 / 1000, FKvOriginale) * 1000;
    // A first estimate from the searched flow. PressioneDisponibile reads this field, so it has to
    // be set before the radiators are calculated.
    FPerditaNuovaRete = CalcolaPerditaCarico(FPortata / 1000, FKvOriginale);
    double somma = 0;
    PerOgniSubalterno(*FEdifici, [&somma](ICONTSubalterno &s) {
        PerOgni(*s.GetRadiatoriSubalterno(), [&somma](ICONTRadiatoreSubalterno &r) {
            r.CalcolaTermoregolazione();
            // The effective flow is read after the radiator has calculated itself; read earlier it
            // would be that of a previous state.
            somma += r.GetQeff();
        });
    });
    // The estimate is replaced by the loss at the flow the radiators really take, and
    // CalcolaPrevalenza on the next line includes this new value.
    FPerditaNuovaRete = CalcolaPerditaCarico(somma / 1000, FKvOriginale);
    FPrevalenzaProgetto = CalcolaPrevalenza(somma);
    FPrevalenzaPortataNulla = CalcolaPrevalenzaPortataNulla(FPrevalenzaProgetto, somma);
    // From here on the plant's flow is the sum over the radiators and no longer the searched one.
    FPortata = somma;
    return true;
}

// --- forecast ------------------------------------------------------------------------------------

bool TCONTEngine::CalcolaPrevisionale()
{
    // The carriers are prepared ahead of the generators, and their quantities are priced further
    // down.
    PerOgni(*FVettori, [](ICONTVettore &v) { v.PreparaPrevisionale(); });
    // The totals are fields that the lambdas add to, so they are cleared first; otherwise a second
    // run would add to the first.
    FQtcliprev = FQtacsprev = 0;
    PerOgni(*FGeneratori, [this](ICONTGeneratore &g) {
        g.PreparaPrevisionale();
        FQtcliprev += g.GetQgncliprev();
        FQtacsprev += g.GetQgnacsprev();
    });
    FQtprev = FQtcliprev + FQtacsprev;
    FSecliprev = FSeacsprev = 0;
    PerOgni(*FVettori, [this](ICONTVettore &v) {
        FSecliprev += v.GetQvecliprev() * v.GetC1ve();
        FSeacsprev += v.GetQveacsprev() * v.GetC1ve();
    });
    // The same two factors, Fkclicm for heating and Fkacscm for hot water, split both the Scm and
    // the Scr costs.
    FScmcliprev = FScmprev * Fkclicm;
    FScmacsprev = FScmprev * Fkacscm;
    FScrcliprev = Fkclicm * FScrprev;
    FScracsprev = Fkacscm * FScrprev;
    FStcliprev = FSecliprev + FScmcliprev + FScrcliprev;
    FStacsprev = FSeacsprev + FScmacsprev + FScracsprev;
    FStprev = FStcliprev + FStacsprev;
    if (!IsZero(FQtcliprev)) FCcliprev = FSecliprev / FQtcliprev;
    if (!IsZero(FQtacsprev)) FCacsprev = FSeacsprev / FQtacsprev;

    FQtuicliprev = FQtuiacsprev = FPtprev = 0;
    PerOgniSubalterno(*FEdifici, [this](ICONTSubalterno &s) {
        // First of two visits to the units: here they prepare the consumption that the plant's
        // totals are made of.
        s.PreparaPrevisionale();
        FQtuicliprev += s.GetQuicliprev();
        FQtuiacsprev += s.GetQuiacsprev();
        FPtprev += s.GetPprev();
    });
    FQtuccliprev = FQtucacsprev = 0;
    PerOgni(*FLocali, [this](ICONTLocale &l) {
        l.PreparaPrevisionale();
        FQtuccliprev += l.GetQuccliprev();
        FQtucacsprev += l.GetQucacsprev();
    });
    // What the generators produce and neither units nor common rooms consume is involuntary
    // consumption. It is a difference, so every error in the other quantities ends up in it.
    FQinvcliprev = FQtcliprev - FQtuicliprev - FQtuccliprev;
    FQinvacsprev = FQtacsprev - FQtuiacsprev - FQtucacsprev;
    FSuicliprev = FQtuicliprev * FCcliprev;
    FSuiacsprev = FQtuiacsprev * FCacsprev;
    FSuccliprev = FQtuccliprev * FCcliprev;
    FSucacsprev = FQtucacsprev * FCacsprev;
    // The fixed part is the involuntary heat at the unit cost plus the costs that do not depend on
    // consumption. With a production of 100, an energy cost of 50, units at 70 and rooms at 10,
    // the unit cost is 0.5 and the energy splits into 35, 5 and 10.
    FSpcliprev = FCcliprev * FQinvcliprev + FScmcliprev + FScrcliprev;
    FSpacsprev = FCacsprev * FQinvacsprev + FScmacsprev + FScracsprev;
    // The total put together from the parts, to set beside the one put together from the costs.
    FStcliprevbis = FSuicliprev + FSuccliprev + FSpcliprev;
    FStacsprevbis = FSuiacsprev + FSucacsprev + FSpacsprev;
    FStprevbis = FStcliprevbis + FStacsprevbis;
    // Second visit to the units, made once the plant's consumption, unit costs and parts are
    // complete.
    PerOgniSubalterno(*FEdifici, [](ICONTSubalterno &s) { s.CalcolaPrevisionale(); });
    // Comes last because the shares must be derived from exact amounts; rounding earlier would
    // spread the rounding error through them.
    ArrotondaPrevisionale();
    return true;
}

// Brings the whole forecast to cents in three layers: the plant's costs and parts, the units'
// columns, then the totals of each unit.
void TCONTEngine::ArrotondaPrevisionale()
{
    TImportiServizio cli {FSecliprev, FScmcliprev, FScrcliprev, FStcliprev, FSuicliprev, FSuccliprev, FSpcliprev};
    TImportiServizio acs {FSeacsprev, FScmacsprev, FScracsprev, FStacsprev, FSuiacsprev, FSucacsprev, FSpacsprev};
    // Loops over pointers so that the two structures themselves are rounded; a list of the objects
    // would hold copies.
    for (TImportiServizio *s : {&cli, &acs}) {
        // Set beforehand so that the total is meaningful even if ArrotondaServizio leaves the
        // parts unrounded.
        s->Stbis = s->Sui + s->Suc + s->Sp;
        ArrotondaServizio(*s);
    }
    // Values are matched by position alone, so both lists must name the fields in the same order.
    std::tie(FSecliprev, FScmcliprev, FScrcliprev, FStcliprev, FSuicliprev, FSuccliprev, FSpcliprev, FStcliprevbis) =
        std::tie(cli.Se, cli.Scm, cli.Scr, cli.St, cli.Sui, cli.Suc, cli.Sp, cli.Stbis);
    std::tie(FSeacsprev, FScmacsprev, FScracsprev, FStacsprev, FSuiacsprev, FSucacsprev, FSpacsprev, FStacsprevbis) =
        std::tie(acs.Se, acs.Scm, acs.Scr, acs.St, acs.Sui, acs.Suc, acs.Sp, acs.Stbis);
    FStprev = SommaImporti({FStcliprev, FStacsprev});
    FStprevbis = SommaImporti({FStcliprevbis, FStacsprevbis});

    // The pointers do not own the units; the engine's collections keep them alive and are not
    // changed while the list is in use.
    std::vector<ICONTSubalterno *> unita;
    PerOgniSubalterno(*FEdifici, [&unita](ICONTSubalterno &s) { unita.push_back(&s); });
    using U = ICONTSubalterno;
    ArrotondaUnita<U>(unita,
                      {{{&U::GetSsinguicliprev, &U::SetSsinguicliprev}, {&U::GetSsinguccliprev, &U::SetSsinguccliprev},
                        {&U::GetSsingpcliprev, &U::SetSsingpcliprev}, {&U::GetSsinguiacsprev, &U::SetSsinguiacsprev},
                        {&U::GetSsingucacsprev, &U::SetSsingucacsprev}, {&U::GetSsingpacsprev, &U::SetSsingpacsprev}}},
                      cli, acs);
    for (U *u : unita) {
        // A unit's totals are added up again from its rounded charges, so each bill agrees with
        // its own rows. Rounding the former totals separately could differ by a cent.
        u->SetStsinguicliprev(SommaImporti({u->GetSsinguicliprev(), u->GetSsinguccliprev(), u->GetSsingpcliprev()}));
        u->SetStsinguiacsprev(SommaImporti({u->GetSsinguiacsprev(), u->GetSsingucacsprev(), u->GetSsingpacsprev()}));
        u->SetStsinguiprev(SommaImporti({u->GetStsinguicliprev(), u->GetStsinguiacsprev()}));
    }
}

// The counterpart of ArrotondaPrevisionale for one season, going through the season's accessors.
// The parts' own total is not written back, as a season has no field for it.
void TCONTEngine::ArrotondaConsuntivo(ICONTStagione &S)
{
    TImportiServizio cli {S.GetSeclicons(), S.GetScmclicons(), S.GetScrclicons(), S.GetStclicons(),
                          S.GetSuiclicons(), S.GetSucclicons(), S.GetSpclicons()};
    TImportiServizio acs {S.GetSeacscons(), S.GetScmacscons(), S.GetScracscons(), S.GetStacscons(),
                          S.GetSuiacscons(), S.GetSucacscons(), S.GetSpacscons()};
    ArrotondaServizio(cli);
    ArrotondaServizio(acs);
    S.SetSeclicons(cli.Se);
    S.SetScmclicons(cli.Scm);
    S.SetScrclicons(cli.Scr);
    S.SetStclicons(cli.St);
    S.SetSuiclicons(cli.Sui);
    S.SetSucclicons(cli.Suc);
    S.SetSpclicons(cli.Sp);
    S.SetSeacscons(acs.Se);
    S.SetScmacscons(acs.Scm);
    S.SetScracscons(acs.Scr);
    S.SetStacscons(acs.St);
    S.SetSuiacscons(acs.Sui);
    S.SetSucacscons(acs.Suc);
    S.SetSpacscons(acs.Sp);
    S.SetStcons(SommaImporti({cli.St, acs.St}));

    std::vector<ICONTSubalternoStagione *> unita;
    PerOgni(*S.GetSubalterni(), [&unita](ICONTSubalternoStagione &su) { unita.push_back(&su); });
    using U = ICONTSubalternoStagione;
    // Heating columns first, then hot water, each as consumption, common rooms and fixed part, to
    // match the parts in cli and acs.
    ArrotondaUnita<U>(unita,
                      {{{&U::GetSsinguiclicons, &U::SetSsinguiclicons}, {&U::GetSsingucclicons, &U::SetSsingucclicons},
                        {&U::GetSsingpclicons, &U::SetSsingpclicons}, {&U::GetSsinguiacscons, &U::SetSsinguiacscons},
                        {&U::GetSsingucacscons, &U::SetSsingucacscons}, {&U::GetSsingpacscons, &U::SetSsingpacscons}}},
                      cli, acs);
    // Runs after the columns are rounded, since the totals are made of the final charges.
    for (U *u : unita) {
        u->SetStsinguiclicons(SommaImporti({u->GetSsinguiclicons(), u->GetSsingucclicons(), u->GetSsingpclicons()}));
        u->SetStsinguiacscons(SommaImporti({u->GetSsinguiacscons(), u->GetSsingucacscons(), u->GetSsingpacscons()}));
        u->SetStsinguicons(SommaImporti({u->GetStsinguiclicons(), u->GetStsinguiacscons()}));
    }
}

// --- final allocation ----------------------------------------------------------------------------

bool TCONTEngine::CalcolaConsuntivo()
{
    const ICONTStagioni &stagioni = *FStagioni;
    // The carriers' consumption comes first; the generators' pass follows when it is done for
    // every season.
    PerOgni(stagioni, [](ICONTStagione &s) { PerOgni(*s.GetVettori(), [](ICONTVettoreStagione &v) { v.CalcolaConsumi(); }); });

    PerOgni(stagioni, [](ICONTStagione &s) {
        const ICONTVettoriStagionePtr vettori = s.GetVettori();
        PerOgni(*s.GetGeneratori(), [&vettori](ICONTGeneratoreStagione &sg) {
            const ICONTGeneratorePtr g = sg.GetGeneratore();
            // Ends the work on this row alone; the remaining generators are still visited.
            if (!g) return;
            const ICONTVettorePtr combustibile = g->GetCombustibile();
            for (int i = 0; i < vettori->GetCount(); ++i) {
                const ICONTVettoreStagionePtr sv = vettori->GetItem(i);
                const ICONTVettorePtr v = sv->GetCombustibile();
                if (!v) continue;
                // A generator with a carrier takes the season's row with the same ID; one without
                // takes the first electric row. The plant's objects are compared by ID, not by
                // address.
                if (combustibile ? v->GetID() == combustibile->GetID() : v->GetElettrico()) {
                    sg.CalcolaConsumi(sv->GetL1(), sv->GetL2(), v->GetPCI());
                    // Stops at the first match, so a generator is calculated once at most, and not
                    // at all if no row fits.
                    return;
                }
            }
        });
    });

    PerOgni(stagioni, [](ICONTStagione &s) {
        // Each step uses the one before: consumption, then the cost of energy, then the season's
        // costs.
        s.CalcolaConsumiGeneratori();
        s.CalcolaSpeseEnergia();
        s.CalcolaSpese();
    });

    // With allocators the units of all radiators must be counted before any heat can be divided,
    // hence two passes over the seasons. Without them each unit's heating is calculated directly.
    if (FRipartitori) {
        PerOgni(stagioni, [](ICONTStagione &s) {
            double urTot = s.GeturTot();
            PerOgni(*s.GetSubalterni(), [&urTot](ICONTSubalternoStagione &su) {
                if (!ConRipartitori(su.GetSubalterno())) return;
                double ur = su.Getur();
                PerOgni(*su.GetLocali(), [&ur](ICONTLocaleStagione &l) {
                    // The unit's figure is the sum of the differences of its radiators, and rows
                    // tied to no radiator are left out.
                    if (l.GetRadiatore()) ur += l.GetL2() - l.GetL1();
                });
                su.Setur(ur);
                urTot += ur;
            });
            PerOgni(*s.GetLocaliUsoCollettivo(), [&urTot](ICONTLocaleUsoCollettivoStagione &sl) {
                if (!ConRipartitori(sl.GetLocale())) return;
                sl.Setur(sl.Getur() + sl.GetL2Ripartitore() - sl.GetL1Ripartitore());
                urTot += sl.Getur();
            });
            // Stored before the second pass, which divides by it.
            s.SeturTot(urTot);
        });
        PerOgni(stagioni, [](ICONTStagione &s) {
            s.CalcolaConsumoInvolontario();
            PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoRiscaldamento(); });
            PerOgni(*s.GetLocaliUsoCollettivo(),
                    [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoRiscaldamento(); });
            // Must stand between the units' own heating calculation and the division below, which
            // subtracts season totals from Qtclicons.
            s.CalcolaConsumiContabilizzati();
            const double urTot = s.GeturTot();
            // A season with no allocator units has nothing to divide by, and its consumption stays
            // as calculated above. Only this season is left; the others go on.
            if (IsZero(urTot)) return;
            // The heat left to divide among allocators once the three quantities subtracted here
            // are taken from the season's heating consumption.
            const double r = s.GetQtclicons() - s.GetQtcccli() - s.GetQtsccli() - s.GetQtinvcli();
            PerOgni(*s.GetSubalterni(), [r, urTot](ICONTSubalternoStagione &su) {
                const ICONTSubalternoPtr u = su.GetSubalterno();
                if (!ConRipartitori(u)) return;
                // Replaces the value from CalcolaConsumoRiscaldamento. With r at 1000, 240 units
                // out of 1200 and a riser loss of 15, the unit gets 200 + 15 = 215; the loss is
                // added just for units marked with Montante.
                su.SetQuiclicons(r * su.Getur() / urTot + (u->GetMontante() ? u->GetPerditaMontante() : 0));
            });
            PerOgni(*s.GetLocaliUsoCollettivo(), [r, urTot](ICONTLocaleUsoCollettivoStagione &sl) {
                const ICONTLocalePtr l = sl.GetLocale();
                if (!ConRipartitori(l)) return;
                // The same division with the same r and total as for the dwelling units, so one
                // allocator unit is worth as much heat in a common room as in a home.
                sl.SetQucclicons(r * sl.Getur() / urTot + (l->GetMontante() ? l->GetPerditaMontante() : 0));
            });
        });
    } else {
        PerOgni(stagioni, [](ICONTStagione &s) {
            PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoRiscaldamento(); });
            PerOgni(*s.GetLocaliUsoCollettivo(),
                    [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoRiscaldamento(); });
            s.CalcolaConsumiContabilizzati();
        });
    }

    // Hot water does not depend on the allocators, so it is calculated after both branches.
    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) { su.CalcolaConsumoACS(); });
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetLocaliUsoCollettivo(), [](ICONTLocaleUsoCollettivoStagione &sl) { sl.CalcolaConsumoACS(); });
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        // Consumption of the units, then what remains as involuntary, then the money for both: the
        // last step needs the results of the first two.
        s.CalcolaConsumiUnita();
        s.CalcolaConsumiInvolontari();
        s.CalcolaSpeseUnita();
    });
    PerOgni(stagioni, [](ICONTStagione &s) {
        PerOgni(*s.GetSubalterni(), [](ICONTSubalternoStagione &su) {
            // The units' bills are drawn up when the season's costs are settled, and CalcolaTotali
            // follows on the charges just calculated.
            su.CalcolaSpese();
            su.CalcolaTotali();
        });
    });
    // The season's bills: every charge to the cent, the rows adding up.
    PerOgni(stagioni, [this](ICONTStagione &s) { ArrotondaConsuntivo(s); });
    return true;
}

} // namespace kelvo::accounting

/*
 * Works out the codes, mean efficiencies and envelope groups that the additional-data part of the
 * certificate needs, and appends them as XML under a given node. The small helpers walk zone,
 * plant link, plant and generator, or zone, room and structure, and the public functions turn what
 * they find into register codes or grouped rows. WriteDatiAggiuntivi comes last and draws the rest
 * together: it asks for each group list or code and writes it at once. The functions keep no state
 * between calls; they share a three-bit service mask and constant tables indexed by the numeric
 * value of engine enums, so reordering such an enum changes the codes. Codes for plant and
 * orientation fall back to a default entry when nothing matches.
 */
#include "DatiAggiuntiviSACEEmiliaRomagna.h"

#include "certificates/emiliaromagna/CertificatoSACEEmiliaRomagna.h"
#include "certificates/emiliaromagna/ImpiantiEmiliaRomagna2015.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/Certificazioni.h"
#include "reports/APEUtils.h"

#include <cmath>

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

namespace sacedati_detail {

// At or below this a sum of energies or efficiencies counts as zero, which keeps rounding residue
// from passing as real output or becoming a divisor.
constexpr double kPositivoDatiER = 1e-6;

// Packs the three services into bits: heating 1, hot water 2, cooling 4. Heating with hot water
// gives 3, the mask the writer passes for a combined plant. Other services are dropped.
int MaskServizi(TUNIServizi S)
{
    return (S.Contains(ueServizioRiscaldamento) ? 1 : 0) | (S.Contains(ueServizioAcquaCalda) ? 2 : 0) |
           (S.Contains(ueServizioRaffrescamento) ? 4 : 0);
}

// Reads back one bit of the mask made by MaskServizi, so the two switches must keep the same bit
// values. A service without a bit is never in a mask.
bool InMask(int Mask, TUNIServizio S)
{
    switch (S) {
    case ueServizioRiscaldamento: return Mask & 1;
    case ueServizioAcquaCalda: return Mask & 2;
    case ueServizioRaffrescamento: return Mask & 4;
    default: return false;
    }
}

// The order matters to GetRendimentoMedio, which counts a generator under the first service that
// matches: with mask 5 a heat pump giving heating and cooling enters by its COP, not its EER.
const TUNIServizio kServiziDatiER[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};

// Calls Fn for each plant link of each zone; a zone without links is passed over. A plant that
// serves two zones is visited twice, so callers that need it once must compare objects themselves.
// Returning from Fn ends that visit only, not the walk.
template <class F>
void PerOgniLink(const IUNICertificazionePtr &C, F Fn)
{
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) Fn(z, links->GetItem(k));
    }
}

// Value of one service in one month (1 to 12). A missing collection or a non-finite value counts
// as 0, so one bad month cannot turn a whole sum into NaN.
double SerieServizio(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
{
    if (!S) return 0;
    const double v = S->GetServizio(Servizio)->GetValue(Mese);
    return std::isfinite(v) ? v : 0.0;
}

// Yearly total over months 1 to 12. Non-finite months are left out of the sum, and a missing
// series gives 0.
double Annuo(const IUNIDoubleCollectionPtr &S)
{
    if (!S) return 0;
    double t = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = S->GetValue(m);
        if (std::isfinite(v)) t += v;
    }
    return t;
}

}  // namespace sacedati_detail

using namespace sacedati_detail;

// Months run from 1 to 12, and any other number gives an empty text. The names end up as XML
// element names, alone or after "RendCOP", so their spelling is part of the output format.
const char *NomeMeseER(int Mese)
{
    static const char *mesi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                 "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    return Mese >= 1 && Mese <= 12 ? mesi[Mese - 1] : "";
}

// Picks the code from the generator's dynamic type and the service asked for. Cooling has its own
// three codes and returns early. For heating, a condensing boiler starts at 4 and any other
// generator at 1; district heating, heat pump and biomass then override that, in this order of
// precedence.
int GetCodiceSistemaGenerazione(const IUNIGeneratore &G, TUNIServizio Servizio)
{
    const bool teleriscaldamento = dynamic_cast<const IUNITeleriscaldamento *>(&G) != nullptr;
    const bool pompa = dynamic_cast<const IUNIPompaDiCalore *>(&G) != nullptr;
    if (Servizio == ueServizioRaffrescamento) return teleriscaldamento ? 10 : pompa ? 9 : 1;
    const auto *comb = dynamic_cast<const IUNIGeneratoreCombustione *>(&G);
    int r = comb && comb->GetTipo() == TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione ? 4 : 1;
    if (teleriscaldamento)
        r = 7;
    else if (pompa)
        r = 5;
    else if (dynamic_cast<const IUNIGeneratoreBiomasse *>(&G))
        r = 6;
    // Hot water shifts the heating code: 18 when the generator also heats, otherwise nine more. A
    // condensing boiler for hot water alone gives 4 + 9 = 13, and the same boiler with heating
    // gives 18. Code 1 stays 1 in both cases.
    if (Servizio == ueServizioAcquaCalda && r != 1) r = G.GetServizi().Contains(ueServizioRiscaldamento) ? 18 : r + 9;
    return r;
}

// Nominal efficiency as a ratio. The first type that matches wins, so the order of the casts
// decides for an object that supports several interfaces. Percentages are divided by 100 (95
// becomes 0.95), a heat pump gives its COP, which may exceed 1, and district heating counts as 1.
// An unlisted type gives 0.
double GetRendimentoGeneratore(const IUNIGeneratorePtr &G)
{
    if (auto p = std::dynamic_pointer_cast<IUNIPompaDiCalore>(G)) return COPNominalePompaDiCalore(p);
    if (auto c = std::dynamic_pointer_cast<IUNICogeneratore>(G)) return c->Getetater() / 100;
    if (auto c = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(G)) return c->Geteta100() / 100;
    if (std::dynamic_pointer_cast<IUNITeleriscaldamento>(G)) return 1;
    if (auto e = std::dynamic_pointer_cast<IUNIGeneratoreElettrico>(G)) return e->Getetagn() / 100;
    if (auto s = std::dynamic_pointer_cast<IUNIScaldaAcqua>(G)) return s->Getetagn() / 100;
    return 0;
}

// Cooling counterpart of GetRendimentoGeneratore: a generator that is not a heat pump has no EER
// here and gives 0.
double GetEERGeneratore(const IUNIGeneratorePtr &G)
{
    const auto p = std::dynamic_pointer_cast<IUNIPompaDiCalore>(G);
    return p ? p->GetEER1() : 0.0;
}

// Plain mean over the distinct generators that serve the masked services, not weighted by power or
// energy. A boiler at 0.95 and a heat pump at 3.05 give 4.00 / 2 = 2.00. A generator whose own
// figure is 0 still counts in the divisor. The result is 0 when no generator qualifies or the sum
// is not a positive finite number.
double GetRendimentoMedio(const IUNICertificazionePtr &C, int Mask)
{
    // Shared by all services and zones, so a generator reached through several links or for two
    // services is added once.
    std::vector<IUNIGeneratorePtr> visti;
    double somma = 0;
    for (TUNIServizio s : kServiziDatiER) {
        if (!InMask(Mask, s)) continue;
        PerOgniLink(C, [&](const TZonaER &, const std::shared_ptr<IUNICentraleTermicaItem> &l) {
            if (!l->GetServizi().Contains(s)) return;
            const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
            const IUNIGeneratoriPtr g = p ? p->GetGeneratori() : nullptr;
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                // Both ends must agree: the link takes the service from the plant and this
                // generator gives it. IUNIGeneratoreST generators stay out of the mean.
                if (Supports<IUNIGeneratoreST>(gen) || !gen->GetServizi().Contains(s)) continue;
                bool gia = false;
                for (const auto &v : visti) gia = gia || SameObject(v, gen);
                if (gia) continue;
                visti.push_back(gen);
                somma += s == ueServizioRaffrescamento ? GetEERGeneratore(gen) : GetRendimentoGeneratore(gen);
            }
        });
    }
    if (visti.empty() || !std::isfinite(somma) || !(somma > kPositivoDatiER)) return 0;
    return somma / double(visti.size());
}

// True when one link takes heating and hot water together and a single generator of that plant
// gives both. Two generators that split the services between them do not count. The writer uses
// this to choose between one global efficiency and two separate ones.
bool HasGenerazioneCombinata(const IUNICertificazionePtr &C)
{
    const TUNIServizi combinati {ueServizioRiscaldamento, ueServizioAcquaCalda};
    bool r = false;
    PerOgniLink(C, [&](const TZonaER &, const std::shared_ptr<IUNICentraleTermicaItem> &l) {
        // The walk cannot be stopped from inside, so once the answer is found the remaining links
        // are skipped here.
        if (r || (l->GetServizi() * combinati) != combinati) return;
        const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
        const IUNIGeneratoriPtr g = p ? p->GetGeneratori() : nullptr;
        for (int i = 0; g && i < g->GetCount(); ++i)
            if ((g->GetItem(i)->GetServizi() * combinati) == combinati) r = true;
    });
    return r;
}

// Decides whether the mean efficiency is to be labelled as a COP: at least one heat pump must
// serve the masked services, and no other kind of generator may deliver energy to them during the
// year. A backup boiler with zero output therefore does not spoil the result, while one that runs
// does.
bool IsCOP(const IUNICertificazionePtr &C, int Mask)
{
    // Each plant with the services some zone of the certification takes from it.
    std::vector<std::pair<IUNICentraleTermicaPtr, TUNIServizi>> centrali;
    PerOgniLink(C, [&](const TZonaER &, const std::shared_ptr<IUNICentraleTermicaItem> &l) {
        const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
        if (!p) return;
        for (auto &c : centrali)
            if (SameObject(c.first, p)) {
                // The services are joined across zones: if one zone takes heating and another hot
                // water from the same plant, its generators are judged for both.
                c.second += l->GetServizi();
                return;
            }
        centrali.emplace_back(p, l->GetServizi());
    });
    int pompe = 0;
    for (const auto &[p, servizi] : centrali) {
        const IUNIGeneratoriPtr g = p->GetGeneratori();
        for (int i = 0; g && i < g->GetCount(); ++i) {
            const IUNIGeneratorePtr gen = g->GetItem(i);
            // Leaves just the services that the generator gives, some zone takes and the caller
            // asked about. With nothing left the generator has no say in the answer.
            const int m = MaskServizi(gen->GetServizi() * servizi) & Mask;
            if (!m) continue;
            if (Supports<IUNIPompaDiCalore>(gen)) {
                ++pompe;
                continue;
            }
            // Yearly output over the remaining services. Output for a service outside the mask
            // does not count against the COP label.
            double out = 0;
            for (TUNIServizio s : kServiziDatiER)
                if (InMask(m, s))
                    for (int mese = 1; mese <= 12; ++mese) out += SerieServizio(gen->GetQgnout(), s, mese);
            if (out > kPositivoDatiER) return false;
        }
    }
    return pompe > 0;
}

// The code comes from the zone's first emission system for the service, and later systems are not
// looked at. A system is considered only if some link brings the service to the zone; otherwise,
// or with no system, the code is 1.
int GetCodiceSistemaEmissione(const TUNIZonaTermica &Z, TUNIServizio Servizio)
{
    const IUNICentraliTermicheItemsPtr links = Z.GetCentraliTermiche();
    for (int k = 0; links && k < links->GetCount(); ++k) {
        if (!links->GetItem(k)->GetServizi().Contains(Servizio)) continue;
        if (Servizio == ueServizioRaffrescamento) {
            // Indexed by the numeric value of the cooling terminal type, for example 1 gives 8 and
            // 4 gives 10. A value past the end, or a negative one turned huge by size_t, gives 1.
            static const int codici[] = {1, 8, 9, 9, 10, 8, 10, 11, 11, 11, 11, 12, 12};
            const IUNISistemiRaffrescamentoPtr s = Z.GetSistemiRaffrescamento();
            if (!s || s->GetCount() == 0) return 1;
            const size_t i = size_t(s->GetItem(0)->GetEmissioneTerminali());
            return i < std::size(codici) ? codici[i] : 1;
        }
        // Same scheme for heating terminals, with a table of its own because the two enums number
        // their terminals separately: value 3 gives 5, value 11 gives 4.
        static const int codici[] = {1, 1, 1, 5, 6, 7, 7, 7, 7, 1, 1, 4, 4, 4, 4};
        const IUNISistemiRiscaldamentoPtr s = Z.GetSistemiRiscaldamento();
        if (!s || s->GetCount() == 0) return 1;
        const size_t i = size_t(s->GetItem(0)->GetEmissioneTerminali());
        return i < std::size(codici) ? codici[i] : 1;
    }
    return 1;
}

// Looks at the zone's first heating system, whatever services its links carry. A zone without
// links or without heating systems gets 1, as does a control type beyond the table.
int GetCodiceSistemaRegolazione(const TUNIZonaTermica &Z)
{
    const IUNICentraliTermicheItemsPtr links = Z.GetCentraliTermiche();
    if (!links || links->GetCount() == 0) return 1;
    static const int codici[] = {1, 3, 5, 4, 5, 4};
    const IUNISistemiRiscaldamentoPtr s = Z.GetSistemiRiscaldamento();
    if (!s || s->GetCount() == 0) return 1;
    const size_t i = size_t(s->GetItem(0)->GetRegolazioneTipo());
    return i < std::size(codici) ? codici[i] : 1;
}

// With subtype 0 the code follows the structure type: walls 1, floors 3, ceilings 2. Subtypes 1
// and 2 ignore the type and give 5 and 4, the same codes the writer uses for vertical and
// horizontal glazing. Doors carry subtype 3 and so get 1.
int GetCodiceTipoOrientamento(TUNITipoStruttura TipoStruttura, int Sottotipo)
{
    static const int codici[] = {1, 1, 3, 3, 2, 2, 2};
    switch (Sottotipo) {
    case 0: {
        const size_t i = size_t(TipoStruttura);
        return i < std::size(codici) ? codici[i] : 1;
    }
    case 1: return 5;
    case 2: return 4;
    default: return 1;
    }
}

// Translates the engine's exposure number into the register's numbering, for example 3 becomes 2.
// Value 0 and anything outside the table give 9, which the writer also uses for horizontal
// components.
int GetCodiceOrientamentoER(TUNIEsposizione Esposizione)
{
    static const int codici[] = {9, 1, 7, 2, 8, 3, 6, 4, 5};
    const size_t i = size_t(Esposizione);
    return i < std::size(codici) ? codici[i] : 9;
}

// Heating and hot water are added before dividing, so the ratio is weighted by energy: outputs of
// 700 and 200 against inputs of 800 and 200 give 900 / 1000 = 0.9. A month with no input gives 0,
// and cooling is left out.
double GetRendimentoMensileGeneratore(const IUNIGeneratore &G, int Mese)
{
    const double out = SerieServizio(G.GetQgnout(), ueServizioRiscaldamento, Mese) +
                       SerieServizio(G.GetQgnout(), ueServizioAcquaCalda, Mese);
    const double in = SerieServizio(G.GetQgnin(), ueServizioRiscaldamento, Mese) +
                      SerieServizio(G.GetQgnin(), ueServizioAcquaCalda, Mese);
    return std::isfinite(in) && in > kPositivoDatiER ? out / in : 0.0;
}

// The distinct plants that zones use for a service, in the order they are first met. A negative
// Servizio means heating or hot water; any other value must be a valid TUNIServizio number. The
// test is on what the link takes, not on what the plant could give.
std::vector<IUNICentraleTermicaPtr> GetCentraliTermiche(const IUNICertificazionePtr &C, int Servizio)
{
    std::vector<IUNICentraleTermicaPtr> r;
    PerOgniLink(C, [&](const TZonaER &, const std::shared_ptr<IUNICentraleTermicaItem> &l) {
        const TUNIServizi s = l->GetServizi();
        const bool serve = Servizio < 0 ? s.Contains(ueServizioRiscaldamento) || s.Contains(ueServizioAcquaCalda)
                                        : s.Contains(TUNIServizio(Servizio));
        const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
        if (!serve || !p) return;
        for (const auto &x : r)
            if (SameObject(x, p)) return;
        r.push_back(p);
    });
    return r;
}

// --- Envelope groups

namespace sacedati_detail {

// A ground record may exist with the type set to none, so its presence alone does not mean contact
// with the ground.
bool ContattoTerreno(const IUNILocaleStruttura &S)
{
    const IUNILocaleStrutturaTerrenoPtr t = S.GetTerreno();
    return t && t->GetTipoTerreno() != TUNITipoScambioTerreno::ueTerrenoNessuno;
}

// Tells which surfaces have a colour that matters: outdoor ceilings in every case, outdoor walls
// and floors unless they touch the ground.
bool HasColore(TUNITipoStruttura T, bool Terreno)
{
    return T == TUNITipoStruttura::uetsSoffittoEsterno ||
           ((T == TUNITipoStruttura::uetsPareteEsterna || T == TUNITipoStruttura::uetsPavimentoEsterno) && !Terreno);
}
// Exposure is kept for outdoor walls above ground; GetStruttureOpache and GetStruttureFinestrate
// record 0 for the rest.
bool HasEsposizione(TUNITipoStruttura T, bool Terreno) { return T == TUNITipoStruttura::uetsPareteEsterna && !Terreno; }

bool Interna(TUNITipoStruttura T)
{
    return T == TUNITipoStruttura::uetsPareteInterna || T == TUNITipoStruttura::uetsPavimentoInterno ||
           T == TUNITipoStruttura::uetsSoffittoInterno;
}

// Adds N to a group with the same structure, subtype, colour, exposure and transmittance (within
// 1e-6), or starts a new group. Merging adds the area alone, so the other fields stay those of the
// first member: two equal north walls of 12 and 8 m2 become one row of 20. SoloParti limits the
// match to groups described as "-", because a window part carries the ID of a wall element, which
// could equal the structure ID of an ordinary group.
void AggiungiGruppo(std::vector<TStrutturaOpaca> &L, const TStrutturaOpaca &N, bool SoloParti)
{
    for (TStrutturaOpaca &g : L)
        if (g.IDStruttura == N.IDStruttura && g.Sottotipo == N.Sottotipo && std::fabs(g.U - N.U) <= 1e-6 &&
            g.Colore == N.Colore && g.Esposizione == N.Esposizione && (!SoloParti || g.Descrizione == "-")) {
            g.Area += N.Area;
            return;
        }
    L.push_back(N);
}

// Calls Fn with the room and each of its structures, for all zones of the certificate. Missing
// room or structure lists are passed over.
template <class F>
void PerOgniStruttura(const IUNICertificazionePtr &C, F Fn)
{
    for (const TZonaER &z : ZoneCertificazioneER(C)) {
        const IUNILocaliPtr locali = z->GetLocali();
        for (int i = 0; locali && i < locali->GetCount(); ++i) {
            const IUNILocalePtr l = locali->GetItem(i);
            const IUNILocaleStrutturePtr s = l->GetStrutture();
            for (int j = 0; s && j < s->GetCount(); ++j) Fn(*l, s->GetItem(j));
        }
    }
}

}  // namespace sacedati_detail

// Groups walls, floors and ceilings, their doors, and the opaque parts around windows into rows
// for the register. Elements towards heated rooms are dropped, since only surfaces that separate
// from outdoors, ground or unheated space are wanted. Rows keep the order in which their first
// member is met.
std::vector<TStrutturaOpaca> GetStruttureOpache(const IUNICertificazionePtr &C)
{
    std::vector<TStrutturaOpaca> r;
    PerOgniStruttura(C, [&](const IUNILocale &, const IUNILocaleStrutturaPtr &s) {
        TUNITipoStruttura tipo;
        // Without a known type nothing about the element can be classified, so its doors and
        // windows are skipped with it.
        if (!s->GetTipoStruttura(tipo)) return;
        const IUNILocalePtr adiacente = s->GetLocaleAdiacente();
        // An internal element counts only when the room beyond it exists and is unheated. The
        // return also skips the doors it holds.
        if (Interna(tipo) && (!adiacente || adiacente->GetRiscaldata())) return;
        const bool terreno = ContattoTerreno(*s);
        const IUNIStrutturaPtr tipoStruttura = s->GetStruttura();
        TStrutturaOpaca g;
        g.IDStruttura = tipoStruttura ? tipoStruttura->GetID() : 0;
        g.TipoStruttura = int(tipo);
        g.Giacitura = int(tipo) > 1 ? "Orizzontale" : "Verticale";
        g.U = s->GetU();
        const bool colore = HasColore(tipo, terreno);
        // -1 marks a surface without a colour, distinct from 0, which means a custom colour. The
        // writer leaves the absorption fields out for -1.
        g.Colore = colore ? int(s->GetColore()) : -1;
        g.Esposizione = HasEsposizione(tipo, terreno) ? int(s->GetEsposizione()) : 0;
        g.Area = s->GetArea();
        g.Emissivita = colore && tipoStruttura ? Variant(tipoStruttura->GetEmissivita()) : Variant::Null();
        AggiungiGruppo(r, g, false);

        // Doors get rows of their own, with subtype 3 to keep them apart from walls. Type,
        // transmittance and emissivity come from the door's archive type, the area and colour from
        // the placed door, and the exposure and ground contact from the wall that holds it.
        if (const auto porte = s->GetPorte())
            for (int i = 0; i < porte->GetCount(); ++i) {
                const auto p = porte->GetItem(i);
                const IUNIPortaPtr tp = p->GetPorta();
                if (!tp) continue;
                const TUNITipoStruttura tt = tp->GetTipo();
                TStrutturaOpaca d;
                d.IDStruttura = tp->GetID();
                d.TipoStruttura = int(tt);
                d.Sottotipo = 3;
                d.Giacitura = "Verticale";
                d.Descrizione = "-";
                d.U = tp->GetU();
                const bool c = tt == TUNITipoStruttura::uetsSoffittoEsterno ||
                               ((tt == TUNITipoStruttura::uetsPareteEsterna ||
                                 tt == TUNITipoStruttura::uetsPavimentoEsterno) &&
                                !terreno);
                d.Colore = c ? int(p->GetColore()) : -1;
                d.Esposizione = tt == TUNITipoStruttura::uetsPareteEsterna && !terreno ? int(s->GetEsposizione()) : 0;
                d.Area = p->GetArea();
                d.Emissivita = c ? Variant(tp->GetEmissivita()) : Variant::Null();
                AggiungiGruppo(r, d, false);
            }

        // The panel below a window and the shutter box are collected for outdoor walls only; this
        // return must stay after the doors, which are taken for every admitted element.
        if (tipo != TUNITipoStruttura::uetsPareteEsterna) return;
        if (const auto finestre = s->GetFinestre())
            for (int i = 0; i < finestre->GetCount(); ++i) {
                const auto f = finestre->GetItem(i);
                const std::shared_ptr<IUNILocaleStrutturaOpaca> parti[] = {f->GetSottofinestra(), f->GetCassonetto()};
                for (const auto &parte : parti) {
                    // A part whose transmittance times area is practically zero loses no heat and
                    // would add an empty row.
                    if (!parte || std::fabs(parte->GetU() * parte->GetArea()) <= 1e-6) continue;
                    // Starting from the wall's row hands its colour, exposure, emissivity and
                    // position on to the part; the ID, description, transmittance and area are
                    // then replaced.
                    TStrutturaOpaca q = g;
                    // The part stands for the wall that holds the window.
                    q.IDStruttura = s->GetID();
                    q.Descrizione = "-";
                    q.U = parte->GetU();
                    q.Area = parte->GetArea();
                    AggiungiGruppo(r, q, true);
                }
            }
    });
    return r;
}

// Groups windows by archive type and exposure. Only the area is summed, so the corrected
// transmittance and the shading factor of a row are those of the first window met. Two windows of
// one type, 1.5 m2 each and both facing the same way, give one row of 3.0 m2.
std::vector<TStrutturaFinestrata> GetStruttureFinestrate(const IUNICertificazionePtr &C)
{
    std::vector<TStrutturaFinestrata> r;
    PerOgniStruttura(C, [&](const IUNILocale &, const IUNILocaleStrutturaPtr &s) {
        TUNITipoStruttura tipo;
        if (!s->GetTipoStruttura(tipo)) return;
        const IUNILocalePtr adiacente = s->GetLocaleAdiacente();
        // Admits outdoor walls and ceilings, and internal walls towards an unheated room. Windows
        // in any other element are left out.
        const bool ammessa = tipo == TUNITipoStruttura::uetsPareteEsterna ||
                             tipo == TUNITipoStruttura::uetsSoffittoEsterno ||
                             (tipo == TUNITipoStruttura::uetsPareteInterna && adiacente && !adiacente->GetRiscaldata());
        const auto finestre = s->GetFinestre();
        if (!ammessa || !finestre) return;
        // Windows in walls without an exposure share the value 0, so those of the same type merge
        // whatever wall they are in.
        const int esposizione = HasEsposizione(tipo, ContattoTerreno(*s)) ? int(s->GetEsposizione()) : 0;
        for (int i = 0; i < finestre->GetCount(); ++i) {
            const auto f = finestre->GetItem(i);
            const IUNIFinestraPtr tf = f->GetFinestra();
            if (!tf) continue;
            bool unita = false;
            for (TStrutturaFinestrata &g : r)
                if (g.IDFinestra == tf->GetID() && g.Esposizione == esposizione) {
                    g.Area += f->GetArea();
                    unita = true;
                    break;
                }
            if (unita) continue;
            TStrutturaFinestrata g;
            g.IDFinestra = tf->GetID();
            g.TipoStruttura = int(tf->GetTipo());
            // Position of the element that holds the window: 1 for a wall, 2 for a ceiling. The
            // writer turns these into codes 5 and 4.
            g.Giacitura =
                tipo == TUNITipoStruttura::uetsPareteEsterna || tipo == TUNITipoStruttura::uetsPareteInterna ? 1 : 2;
            g.U = tf->GetU0();
            // The highest monthly transmittance of the window. January sets the starting value, so
            // the maximum is taken among real months only; without a monthly series it stays 0.
            double umax = 0;
            if (const auto um = f->GetUMensile())
                for (int m = 1; m <= 12; ++m) umax = m == 1 ? um->GetValue(m) : std::max(umax, um->GetValue(m));
            g.UCorretta = umax;
            g.Esposizione = esposizione;
            g.Area = f->GetArea();
            const IUNISerramentoPtr s1 = tf->GetSerramento1();
            const IUNIVetrataPtr v = s1 ? s1->GetVetrata() : nullptr;
            g.Emissivita = v ? v->GetEmissivita() : 0.0;
            g.G = tf->Getggln();
            // Glazed area over whole window area, so 1.4 m2 of glass in a 2.0 m2 window gives 0.7.
            // A window with no area or no first frame gives 0 instead of a division by zero.
            g.FattoreTelaio = s1 && tf->GetA() != 0 ? s1->GetAg() / tf->GetA() : 0.0;
            // The shading reduction factor entered for the window (the same in every month).
            const auto fr = f->GetFattoreRiduzione();
            g.FattoreRiduzione = fr ? fr->GetValue(1) : 0.0;
            r.push_back(g);
        }
    });
    return r;
}

// --- The writer

namespace sacedati_detail {

// Indexed by the TUNITipoStruttura value; the writer checks for 0 to 6 before reading it, so an
// added type needs a new text and a wider check.
const char *kDescrizioneComponenteER[] = {"Parete esterna", "Parete/Porta interna", "Pavimento esterno",
                                          "Pavimento interno", "Solaio", "Solaio interno", "Soffitto esterno"};

// Counts the days of a 365-day year that fall in at least one period. Overlaps count once: two
// zones with the same 183-day season give 183, not 366. Null periods are ignored, and no periods
// give 0.
int GiorniPeriodi(const std::vector<IUNIPeriodoPtr> &Periodi)
{
    static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int n = 0;
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= giorni[m - 1]; ++d) {
            bool dentro = false;
            for (const auto &p : Periodi) dentro = dentro || (p && p->ContieneGiorno(m, d));
            n += dentro;
        }
    return n;
}

// The writer relies on getting a new node at each call, since repeated names such as "DatiZona"
// are separate records.
IXMLNodePtr Figlio(const IXMLNodePtr &N, const char *Nome) { return N->AddChild(Nome); }

}  // namespace sacedati_detail

// Appends the sections in a fixed order under N, so a second call on the same node would add
// everything again. C and N must be set. The engine may be null: the climate section is then left
// out and the figures that depend on it fall back to 0. NomeNodo is optional too, and zones get an
// empty description without it.
void WriteDatiAggiuntivi(const TContestoDatiAggiuntiviER &X, const IUNICertificazionePtr &C, const IXMLNodePtr &N)
{
    const IUNIEnginePtr &e = X.Engine;
    const std::vector<TZonaER> zone = ZoneCertificazioneER(C);
    // Two decimals unless the caller says otherwise; efficiencies are written with three and
    // climate values with one.
    auto reale = [](const IXMLNodePtr &P, const char *Nome, double V, int Dec = 2) {
        AggiungiRealeSACE(P, Nome, V, Dec);
    };

    // 1. General data.
    {
        // One entry per zone, null where a zone has no period; GiorniPeriodi then gives the length
        // of the season in which at least one zone is active.
        std::vector<IUNIPeriodoPtr> risc, raff;
        double volume = 0, cap = 0, superficie = 0;
        for (const TZonaER &z : zone) {
            risc.push_back(z->GetPeriodoRiscaldamento());
            raff.push_back(z->GetPeriodoRaffrescamento());
            cap += z->GetCap();
            const IUNILocaliPtr locali = z->GetLocali();
            for (int i = 0; locali && i < locali->GetCount(); ++i) {
                const IUNILocalePtr l = locali->GetItem(i);
                volume += l->GetVolume();
                const IUNILocaleStrutturePtr s = l->GetStrutture();
                for (int j = 0; s && j < s->GetCount(); ++j) superficie += s->GetItem(j)->GetArea();
            }
        }
        Figlio(N, "DurataPeriodoRiscaldamento")->SetAsInteger(GiorniPeriodi(risc));
        Figlio(N, "DurataPeriodoRaffrescamento")->SetAsInteger(GiorniPeriodi(raff));
        Figlio(N, "IDPosizioneEdificio")->SetAsInteger(X.CentroStorico ? 1 : 2);
        reale(N, "VolumeNettoRiscaldato", volume);
        // Capacity per unit of surface, divided by a further 1000: 50,000,000 over 500 m2 gives
        // 100. With no surface a NaN is passed on in place of a division by zero.
        reale(N, "CapacitaTermica", superficie != 0 ? cap / superficie / 1000 : std::nan(""));
        reale(N, "SuperficieInvolucro", superficie);
        // The masks are those of MaskServizi: 3 for heating and hot water together, 1 and 2 for
        // each alone. IsCOP chooses just the element's name, while the value comes from
        // GetRendimentoMedio in both cases.
        if (HasGenerazioneCombinata(C))
            reale(N, IsCOP(C, 3) ? "CopGlobale" : "RendimentoGlobale", GetRendimentoMedio(C, 3), 3);
        else {
            reale(N, IsCOP(C, 1) ? "CopImpiantoRiscaldamento" : "RendimentoImpiantoRiscaldamento",
                  GetRendimentoMedio(C, 1), 3);
            reale(N, IsCOP(C, 2) ? "CopImpiantoACS" : "RendimentoACS", GetRendimentoMedio(C, 2), 3);
        }
        Figlio(N, "fControlloVerifica")->SetAsBoolean(false);
        Figlio(N, "fControlloCompleto")->SetAsBoolean(false);
        // The engine's index is per square metre or per cubic metre depending on the building
        // class, so it is multiplied by the matching quantity to get the whole demand: 20 per m2
        // over 100 m2 gives 2000.
        const double riferimento =
            e && e->IsIndiceSuSuperficie(C->GetClasse()) ? C->GetSuperficieUtile() : C->GetVolumeLordo();
        reale(N, "FabbEnergiaGlobaleACS", e ? e->GetEPnrenServizio(C, ueServizioAcquaCalda) * riferimento : 0.0);
    }

    // 2. Climate.
    if (e) {
        auto valore = [](const IUNIDoubleCollectionPtr &S, int m) { return S ? S->GetValue(m) : 0.0; };
        for (int m = 1; m <= 12; ++m) {
            const IXMLNodePtr d = Figlio(N, "DatiClimatici");
            Figlio(d, "Mese")->SetAsInteger(m);
            reale(d, "TemperaturaExt", valore(e->GetTe(), m), 1);
            // The engine has one series for east and west and one for each mirrored pair of
            // diagonals, so those directions get equal values. The factor is 86400 seconds over a
            // million: 100 W/m2 gives 8.64, written as 8.6.
            const std::pair<const char *, IUNIDoubleCollectionPtr> irr[] = {
                {"IrradianzaSud", e->GetIsolS()},         {"IrradianzaOvest", e->GetIsolEO()},
                {"IrradianzaNord", e->GetIsolN()},        {"IrradianzaEst", e->GetIsolEO()},
                {"IrradianzaSudEst", e->GetIsolSEO()},    {"IrradianzaNordEst", e->GetIsolNEO()},
                {"IrradianzaSudOvest", e->GetIsolSEO()},  {"IrradianzaNordOvest", e->GetIsolNEO()},
                {"IrradianzaOrizzontale", e->GetIsolH()}};
            // W/m2 as MJ/m2 a day.
            for (const auto &[nome, serie] : irr) reale(d, nome, valore(serie, m) * 0.0864, 1);
        }
    }

    // 3. Opaque components.
    for (const TStrutturaOpaca &s : GetStruttureOpache(C)) {
        const IXMLNodePtr c = Figlio(N, "ComponenteOpaco");
        const auto tipo = TUNITipoStruttura(s.TipoStruttura);
        Figlio(c, "DescrizioneComponente")
            ->SetAsString(s.TipoStruttura >= 0 && s.TipoStruttura < 7 ? kDescrizioneComponenteER[s.TipoStruttura] : "");
        const bool parete = tipo == TUNITipoStruttura::uetsPareteEsterna || tipo == TUNITipoStruttura::uetsPareteInterna;
        // A wall gets its orientation before the orientation type, and none at all when its
        // exposure is 0. Floors and ceilings get the fixed code 9 further down, after the
        // transmittance.
        if (parete && s.Esposizione != 0)
            Figlio(c, "IDOrientamento")->SetAsInteger(GetCodiceOrientamentoER(TUNIEsposizione(s.Esposizione)));
        Figlio(c, "IDTipoOrientamento")->SetAsInteger(GetCodiceTipoOrientamento(tipo, s.Sottotipo));
        reale(c, "TrasmittanzaTermica", s.U);
        if (!parete) Figlio(c, "IDOrientamento")->SetAsInteger(9);
        reale(c, "SuperficieComponente", s.Area);
        // Colours: 0 custom, 1 light, 2 medium, 3 dark. A dark surface has no
        // absorption code in the register's list: its factor is written alone.
        if (s.Colore >= 0 && s.Colore <= 2) Figlio(c, "IDFattoreAssorbimento")->SetAsInteger(s.Colore == 0 ? 1 : s.Colore == 1 ? 3 : 4);
        // Null for surfaces without a relevant colour, in which case the element is omitted
        // instead of written as 0.
        if (!s.Emissivita.IsNullOrEmpty()) reale(c, "Emissività", s.Emissivita.AsFloat());
        // The factor follows the named colours: medium, 2, is written as code 4 with 0.6, while
        // dark, 3, has 0.9 and no code. A custom colour, 0, has code 1 and no factor.
        if (s.Colore > 0 && s.Colore <= 3) reale(c, "FattoreAssorbimento", s.Colore == 1 ? 0.3 : s.Colore == 2 ? 0.6 : 0.9);
        const bool esterno = tipo == TUNITipoStruttura::uetsPareteEsterna ||
                             tipo == TUNITipoStruttura::uetsPavimentoEsterno ||
                             tipo == TUNITipoStruttura::uetsSoffittoEsterno;
        // Depends on the type alone: outdoor walls, floors and ceilings give 1 even against the
        // ground, elements towards unheated rooms give 2.
        Figlio(c, "IDDispersioneTermica")->SetAsInteger(esterno ? 1 : 2);
    }

    // 4. Transparent components.
    for (const TStrutturaFinestrata &f : GetStruttureFinestrate(C)) {
        const IXMLNodePtr c = Figlio(N, "ComponenteTrasparente");
        reale(c, "TrasmittanzaTermica", f.U);
        reale(c, "TrasmittanzaTermicaCorretta", f.UCorretta);
        // Taken from the element that holds the window, whereas the description and orientation
        // below look at the type stored with the window itself.
        Figlio(c, "IDTipoOrientamento")->SetAsInteger(f.Giacitura == 1 ? 5 : 4);
        // A range test that depends on the order of the enum: every type from outdoor floor to
        // outdoor ceiling is treated as horizontal.
        if (f.TipoStruttura >= int(TUNITipoStruttura::uetsPavimentoEsterno) &&
            f.TipoStruttura <= int(TUNITipoStruttura::uetsSoffittoEsterno)) {
            Figlio(c, "DescrizioneComponente")->SetAsString("Vetrata orizzontale");
            Figlio(c, "IDOrientamento")->SetAsInteger(9);
        } else if (f.Esposizione != 0) {
            Figlio(c, "DescrizioneComponente")->SetAsString("Vetrata verticale");
            Figlio(c, "IDOrientamento")->SetAsInteger(GetCodiceOrientamentoER(TUNIEsposizione(f.Esposizione)));
        } else
            Figlio(c, "DescrizioneComponente")->SetAsString("Vetrata");
        reale(c, "SuperficieComponente", f.Area);
        reale(c, "TrasmittanzaEnergiaSolareTot", f.G);
        reale(c, "FattoreRiduzTrasmittEnergiaSolareTot", f.FattoreRiduzione);
        reale(c, "FattoreRiduzioneTelaio", f.FattoreTelaio);
        reale(c, "Emissività", f.Emissivita);
        const auto t = TUNITipoStruttura(f.TipoStruttura);
        const bool esterno = t == TUNITipoStruttura::uetsPareteEsterna || t == TUNITipoStruttura::uetsPavimentoEsterno ||
                             t == TUNITipoStruttura::uetsSoffittoEsterno;
        Figlio(c, "IDDispersioneTermica")->SetAsInteger(esterno ? 1 : 2);
    }

    // 5. Generators.
    {
        // Counts the rows written, because plants may exist and still yield none once the filters
        // below have run.
        int scritti = 0;
        for (const IUNICentraleTermicaPtr &p : GetCentraliTermiche(C)) {
            if (p->GetID() < 0) continue;
            const IUNIGeneratoriPtr g = p->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                // Skips a generator that shares no service with its plant, and IUNIGeneratoreST
                // generators, as the mean efficiency does.
                if ((gen->GetServizi() * p->GetServizi()).Empty() || Supports<IUNIGeneratoreST>(gen)) continue;
                const IXMLNodePtr d = Figlio(N, "DatiUtilizzoEdificio");
                ++scritti;
                const bool h = gen->GetServizi().Contains(ueServizioRiscaldamento),
                           w = gen->GetServizi().Contains(ueServizioAcquaCalda);
                // The generator's ID is the key by which the zone map in the next section refers
                // to this row.
                Figlio(d, "IDDatiUtilizzoEdificio")->SetAsInteger(gen->GetID());
                Figlio(d, "DescrizioneCentraleTermica")
                    ->SetAsString(h && w ? "Impianto termico per il riscaldamento e la produzione di ACS"
                                  : h    ? "Impianto termico per il riscaldamento"
                                         : "Impianto termico per la produzione di ACS");
                // A generator that gives both services is coded for heating, so the hot-water
                // shift applies only to those that do not heat.
                Figlio(d, "IDSistemaGenerazione")
                    ->SetAsInteger(std::max(1, GetCodiceSistemaGenerazione(*gen, h ? ueServizioRiscaldamento
                                                                                   : ueServizioAcquaCalda)));
                Figlio(d, "IDVettoreEnergetico")->SetAsInteger(1);
                reale(d, "Potenza", gen->GetPnh());
                const bool pompa = Supports<IUNIPompaDiCalore>(gen) != nullptr;
                Figlio(d, "TipoGenerazione")->SetAsString(pompa ? "1" : "0");
                // Auxiliary power by generator type, tested in the same order as in
                // GetRendimentoGeneratore. For a combustion generator with calculation method 1 it
                // is the sum of two separate powers, otherwise a single figure; other types keep
                // 0.
                double aux = 0;
                if (auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(gen))
                    aux = pdc->GetWPn();
                else if (auto cg = std::dynamic_pointer_cast<IUNICogeneratore>(gen))
                    aux = cg->GetWPn();
                else if (auto cb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(gen))
                    aux = int(cb->GetMetodoCalcolo()) == 1 ? cb->GetPpo() + cb->GetPbr() : cb->GetWPn();
                reale(d, "PotenzaAusiliaria", aux);
                for (int m = 1; m <= 12; ++m)
                    reale(d, (std::string("RendCOP") + NomeMeseER(m)).c_str(), GetRendimentoMensileGeneratore(*gen, m), 3);
            }
        }
        // With no generator written the section still gets one record, which states that there is
        // no plant.
        if (scritti == 0)
            Figlio(Figlio(N, "DatiUtilizzoEdificio"), "DescrizioneCentraleTermica")->SetAsString("Impianto non presente");
    }

    // 6. Generator - zone map.
    for (const TZonaER &z : zone) {
        // One row for each pair of zone and generator: a plant with two generators linked to three
        // zones gives six rows. Plants are not made distinct here, since the link itself is what
        // is recorded.
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto l = links->GetItem(k);
            const IUNICentraleTermicaPtr p = l->GetCentraleTermica();
            // Links with a negative ID or without a plant give no rows.
            if (l->GetID() < 0 || !p) continue;
            const IUNIGeneratoriPtr g = p->GetGeneratori();
            for (int i = 0; g && i < g->GetCount(); ++i) {
                const IUNIGeneratorePtr gen = g->GetItem(i);
                if ((gen->GetServizi() * p->GetServizi()).Empty()) continue;
                const IXMLNodePtr d = Figlio(N, "DatiMappaSistemaEdificio");
                Figlio(d, "IDDatiUtilizzoEdificio")->SetAsInteger(gen->GetID());
                Figlio(d, "IDDatiZone")->SetAsInteger(z->GetID());
            }
        }
    }

    // 7. Zones.
    for (const TZonaER &z : zone) {
        const IXMLNodePtr d = Figlio(N, "DatiZona");
        Figlio(d, "IDDatiZone")->SetAsInteger(z->GetID());
        Figlio(d, "DescrizioneZona")->SetAsString(X.NomeNodo ? X.NomeNodo(z->GetID()) : std::string());
        Figlio(d, "IDUnitaImmobiliare")->SetAsInteger(GetCodiceUnitaImmobiliare(z->GetClasse()));
        double volume = 0;
        const IUNILocaliPtr locali = z->GetLocali();
        for (int i = 0; locali && i < locali->GetCount(); ++i) volume += locali->GetItem(i)->GetVolume();
        reale(d, "VolumeInterno", volume);
        reale(d, "SupUtileEnergetica", z->GetSuperficieUtile());
        reale(d, "TempIntRiscaldamento", z->GetTiH());
        reale(d, "TempIntRaffrescamento", z->GetTiC());
        Figlio(d, "IDTipoVentilazione")->SetAsInteger(2);
        // Air changes as flow over gross volume: 150 against 500 gives 0.30. A zone with no volume
        // passes a NaN on in place of a division by zero.
        reale(d, "NumeroRicambiAria", z->GetVolumeLordo() != 0 ? z->Getqve0() / z->GetVolumeLordo() : std::nan(""));
        reale(d, "CoeffGlobale", z->GetHve());
        reale(d, "Apporti", z->GetPhiint());
        reale(d, "FabbEnergiaTermicaRisc", Annuo(z->GetQHnd()));
        reale(d, "FabbEnergiaGlobaleRisc", z->GetQPnren() ? Annuo(z->GetQPnren()->GetServizio(ueServizioRiscaldamento)) : 0.0);
        // The same 40 degrees is the starting point of the monthly temperature rise below, so the
        // two must change together.
        Figlio(d, "TempErogazioneACS")->SetAsInteger(40);
        reale(d, "FabbEnergiaTermicaACS", Annuo(z->GetQWnd()));
        // NaN marks a figure that the breakdown did not supply: the finite checks then leave its
        // element out rather than write 0. Generation is computed by the same call but not written
        // for the zone.
        double em = NAN, rg = NAN, di = NAN, gn = NAN;
        reports::TMonthArray emM {}, rgM {}, diM {}, gnM {};
        reports::ComputeZoneHeatingBreakdown(z, em, rg, di, gn, emM, rgM, diM, gnM);
        if (std::isfinite(em)) reale(d, "RendimentoEmissione", em, 3);
        if (std::isfinite(rg)) reale(d, "RendimentoRegolazione", rg, 3);
        if (std::isfinite(di)) reale(d, "RendimentoDistribuzione", di, 3);
        Figlio(d, "IDSistemaDiEmissione")->SetAsInteger(GetCodiceSistemaEmissione(*z, ueServizioRiscaldamento));
        Figlio(d, "IDSistemaDiRegolazione")->SetAsInteger(GetCodiceSistemaRegolazione(*z));
        // WriteRendimentiMensili: the hot-water temperature rise and two monthly efficiencies.
        {
            const IXMLNodePtr r = Figlio(d, "RendimentiMensili");
            Figlio(r, "TipoRendimento")->SetAsString("SaltoTermicoACS");
            // The rise is 40 less the cold-water temperature of the month, so 15 gives 25. Without
            // an engine or a series the cold water counts as 0 and each month shows 40.
            const IUNIDoubleCollectionPtr tcw = e ? e->GetTcw() : nullptr;
            for (int m = 1; m <= 12; ++m) reale(r, NomeMeseER(m), 40 - (tcw ? tcw->GetValue(m) : 0.0));
        }
        // The names serve as the value of TipoRendimento, which tells these records from the
        // temperature-rise record written under the same element name.
        const std::pair<const char *, const reports::TMonthArray *> mensili[] = {
            {"RendimentoRegolazione", &rgM}, {"RendimentoDistribuzione", &diM}};
        for (const auto &[nome, valori] : mensili) {
            const IXMLNodePtr r = Figlio(d, "RendimentiMensili");
            Figlio(r, "TipoRendimento")->SetAsString(nome);
            // The arrays are read at 1 to 12, so TMonthArray needs at least 13 places; place 0 is
            // not used here.
            for (int m = 1; m <= 12; ++m) reale(r, NomeMeseER(m), (*valori)[size_t(m)], 3);
        }
    }
}

}  // namespace kelvo::certificates::emiliaromagna

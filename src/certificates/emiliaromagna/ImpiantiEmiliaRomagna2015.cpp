/*
 * Breaks the engine's monthly plant results down to single generators and ventilation plants,
 * counting only what serves the zones of one certification. The three collections work alike: each
 * finds the distinct plants its zones lead to, creates one item per generator or plant, and lets
 * the item add up its values zone by zone, weighted by the factors of the zone's plant links where
 * there is a link. The thermal collection then makes a second pass over its finished items,
 * because needs and leftover auxiliaries are divided by each generator's part of the total output.
 * Values accumulate and items are appended, so a collection is calculated once.
 */
#include "ImpiantiEmiliaRomagna2015.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/UTA.h"
#include "engine/rules/Certificazioni.h"

namespace kelvo::certificates::emiliaromagna {

using namespace kelvo::engine;
using enum TUNIServizio;

namespace impiantier_detail {

// The services the summaries share out: heating, hot water, cooling.
constexpr TUNIServizio kServiziTermiciER[] = {ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento};
constexpr TUNIServizi kSetTermicoER = TUNIServizi::FromBits(0x7);

TSerieServiziER NuovaSerieServizi(TUNIServizi Servizi)
{
    return std::make_shared<TUNIServiziDoubleCollection>(Servizi);
}

// A null series reads as zero, so callers can pass on the result of QelusedElettrica or an absent
// zone series without testing it. Months run from 1 to 12.
double ValoreSerie(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
{
    return S ? S->GetServizio(Servizio)->GetValue(Mese) : 0.0;
}

// Adds to the month instead of replacing it; this is how several zones, and several links of one
// zone, build up a single total.
void AggiungiValore(const TSerieServiziER &S, TUNIServizio Servizio, int Mese, double Valore)
{
    const IUNIDoubleCollectionPtr serie = S->GetServizio(Servizio);
    serie->SetValue(Mese, serie->GetValue(Mese) + Valore);
}

// Null when the plant is null or has no electrical item; ValoreSerie then turns that into zero
// use.
IUNIServiziDoubleCollectionPtr QelusedElettrica(const IUNICentraleTermicaPtr &P)
{
    const IUNICentraleElettricaItemPtr item = P ? P->GetCentraleElettrica() : nullptr;
    return item ? item->GetQelused() : nullptr;
}

// Both conditions count: a heat pump driven by another carrier gives false, so its input is never
// treated as electricity that the electrical plant can cover.
bool PompaElettrica(const IUNIGeneratorePtr &G)
{
    if (!Supports<IUNIPompaDiCalore>(G)) return false;
    const IUNIEnginePtr e = G->GetEngine();
    return e && SameObject(G->GetCombustibile(), e->GetEnergiaElettrica());
}

// The engine carrier of a generator's input.
IUNIVettoreEnergeticoPtr VettoreGeneratore(const IUNIGeneratorePtr &G)
{
    const IUNIEnginePtr e = G->GetEngine();
    if (Supports<IUNIGeneratoreST>(G)) return e ? e->GetCombustibileSolare() : nullptr;
    return G->GetCombustibile();
}

// A missing carrier gives factor 0, so its energy drops out of the primary energy sums instead of
// stopping the calculation.
double Fattore(const IUNIVettoreEnergeticoPtr &V, bool Rinnovabile)
{
    if (!V) return 0;
    return Rinnovabile ? V->Getfpren() : V->Getfpnren();
}

double ServiziZona(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
{
    return ValoreSerie(S, Servizio, Mese);
}

// Adds three loads per room and divides by 1000 to get kW: 1200, 500 and 100 give 1.8. A zone
// without a room list gives 0.
double PotenzaLocali(const TUNIZonaTermica &Z)
{
    double p = 0;
    const IUNILocaliPtr locali = Z.GetLocali();
    for (int i = 0; locali && i < locali->GetCount(); ++i) {
        const IUNILocalePtr l = locali->GetItem(i);
        p += (l->GetPt() + l->GetPv() + l->GetPrh()) / 1000;
    }
    return p;
}

// Design loads, kW, of every zone of the engine that takes the service from the plant.
double PotenzaCentraleSimulata(const IUNICentraleTermicaPtr &P, TUNIServizio Servizio)
{
    const IUNIEnginePtr e = P->GetEngine();
    if (!e) return 0;
    double p = 0;
    const IUNIZoneTermicheListPtr zone = e->GetZoneTermiche();
    for (int i = 0; i < zone->GetCount(); ++i) {
        const auto z = Supports<TUNIZonaTermica>(zone->GetItem(i));
        if (!z) continue;
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        // The search stops at the first matching link, so a zone with two links to this plant for
        // the service still adds its load once.
        bool serve = false;
        for (int k = 0; links && k < links->GetCount() && !serve; ++k) {
            const auto l = links->GetItem(k);
            serve = SameObject(l->GetCentraleTermica(), P) && l->GetServizi().Contains(Servizio);
        }
        if (serve) p += PotenzaLocali(*z);
    }
    return p;
}

// Compares pointers and keeps the order of arrival. The list is searched from the start each time,
// which suits the number of zones in a certification.
void AggiungiZonaUnica(std::vector<TZonaER> &Lista, const TZonaER &Zona)
{
    for (const TZonaER &z : Lista)
        if (z.get() == Zona.get()) return;
    Lista.push_back(Zona);
}

}  // namespace impiantier_detail

using namespace impiantier_detail;

// Collects the zones through the certification's subalterni. A zone that belongs to two of them
// appears once; otherwise its energy would be added twice to every total. A null certification
// gives an empty list, and the calculations built on it then find no plants.
std::vector<TZonaER> ZoneCertificazioneER(const IUNICertificazionePtr &Certificazione)
{
    std::vector<TZonaER> r;
    if (!Certificazione) return r;
    const IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; zone && j < zone->GetCount(); ++j)
            if (auto z = Supports<TUNIZonaTermica>(zone->GetItem(j))) AggiungiZonaUnica(r, z);
    }
    return r;
}

// ---------------------------------------------------------------------------
// Thermal generators

TImpiantoTermico::TImpiantoTermico(TImpiantiTermici &AImpianti, IUNIGeneratorePtr AGeneratore,
                                   IUNICentraleTermicaPtr ACentrale)
    : Impianti(&AImpianti), Generatore(std::move(AGeneratore)), Centrale(std::move(ACentrale))
{
    // Reads the member and not the parameter, which has already been moved from. In the set
    // arithmetic of this file, * keeps the common services and + joins.
    const TUNIServizi s = Generatore->GetServizi();
    for (TSerieServiziER *p : {&Potenza, &SuperficieCaptazione, &Qgnout, &Qgnin, &Qaux, &QelusedPdC, &QelusedAux, &Qnd,
                                &QauxAltri, &QelusedAltri, &EPnren, &EPren})
        *p = NuovaSerieServizi(s);
    Qpren = NuovaSerieServizi(s * TUNIServizi{ueServizioRiscaldamento, ueServizioAcquaCalda});
}

void TImpiantoTermico::Calcola()
{
    AggiungiCertificazione(Impianti->GetCertificazione());
}

void TImpiantoTermico::AggiungiCertificazione(const IUNICertificazionePtr &Certificazione)
{
    for (const TZonaER &z : ZoneCertificazioneER(Certificazione)) AggiungiZona(z);
}

// Works out what the plant uses beyond its generators: auxiliaries and used electricity, by
// service and month. The result describes the whole plant and does not depend on the zone, so it
// is built at the first zone that needs it and kept for the following ones.
void TImpiantoTermico::PreparaAltri()
{
    if (FAltriAux) return;
    const IUNIGeneratoriPtr generatori = Centrale->GetGeneratori();
    TUNIServizi unione;
    for (int i = 0; i < generatori->GetCount(); ++i) unione += generatori->GetItem(i)->GetServizi();
    FAltriAux = NuovaSerieServizi(unione);
    FAltriElettricita = NuovaSerieServizi(unione);
    const IUNIServiziDoubleCollectionPtr qauxP = Centrale->GetQaux(), qelinusable = Centrale->GetQelinusable();
    const IUNIServiziDoubleCollectionPtr qelused = QelusedElettrica(Centrale);
    for (TUNIServizio s : kServiziTermiciER) {
        if (!unione.Contains(s)) continue;
        for (int m = 1; m <= 12; ++m) {
            // Starts from the auxiliaries of the whole plant and takes off those of each generator
            // with this service: 100 for the plant, less 30 and 20 for two generators, leaves 50.
            double a = ValoreSerie(qauxP, s, m);
            for (int i = 0; i < generatori->GetCount(); ++i) {
                const IUNIGeneratorePtr g = generatori->GetItem(i);
                if (g->GetServizi().Contains(s))
                    a -= ValoreSerie(g->GetQgnaux(), s, m) + ValoreSerie(g->GetQpdaux(), s, m);
            }
            FAltriAux->GetServizio(s)->SetValue(m, a);
            FAltriElettricita->GetServizio(s)->SetValue(m, ValoreSerie(qelused, s, m));
        }
    }
    for (int i = 0; i < generatori->GetCount(); ++i) {
        const IUNIGeneratorePtr g = generatori->GetItem(i);
        const bool el = PompaElettrica(g);
        for (TUNIServizio s : kServiziTermiciER) {
            if (!g->GetServizi().Contains(s)) continue;
            for (int m = 1; m <= 12; ++m) {
                // The used electricity is spread evenly over the demand d. With plant auxiliaries
                // of 100, a further 20 in qelinusable and 60 used, r is 0.5: a generator with
                // auxiliaries of 30 takes off 15, and an electric heat pump with an input of 20
                // takes off 10 more. A month without demand is skipped, which also avoids dividing
                // by zero.
                const double d = ValoreSerie(qauxP, s, m) + ValoreSerie(qelinusable, s, m);
                if (d <= kPositivoER) continue;
                const double r = ValoreSerie(qelused, s, m) / d;
                double sottrai = (ValoreSerie(g->GetQgnaux(), s, m) + ValoreSerie(g->GetQpdaux(), s, m)) * r;
                if (el) sottrai += ValoreSerie(g->GetQgnin(), s, m) * r;
                AggiungiValore(FAltriElettricita, s, m, -sottrai);
            }
        }
    }
}

// Adds the zone's part of this generator's results. It needs two passes over the matching links:
// the first settles whether the zone is served and sums the yearly output in A, the second uses A
// as the divisor of the monthly shares. Calling it again for the same zone would count that zone
// twice.
void TImpiantoTermico::AggiungiZona(const TZonaER &Zona)
{
    const IUNIGeneratorePtr &G = Generatore;
    const IUNICentraliTermicheItemsPtr links = Zona->GetCentraliTermiche();
    std::vector<std::shared_ptr<IUNICentraleTermicaItem>> corrispondenti;
    for (int i = 0; links && i < links->GetCount(); ++i) {
        auto l = links->GetItem(i);
        if (SameObject(l->GetCentraleTermica(), Centrale)) corrispondenti.push_back(l);
    }
    // Restricting the set to the three thermal services also keeps int(s) within 0 to 2, the
    // bounds of A and Pn.
    const TUNIServizi servG = G->GetServizi() * kSetTermicoER;
    double A[3] = {0, 0, 0};
    bool condivide = false;
    for (const auto &l : corrispondenti) {
        const TUNIServizi comuni = l->GetServizi() * servG;
        if (comuni.Empty()) continue;
        condivide = true;
        for (TUNIServizio s : kServiziTermiciER)
            if (comuni.Contains(s)) A[int(s)] += G->GetQgnout()->GetServizio(s)->Sum();
    }
    // Left before anything is recorded, so ZoneTermiche holds only zones that share at least one
    // service with the generator.
    if (!condivide) return;
    // Heating and hot water draw on the same rated power, so they share one divisor. With separate
    // divisors each service would be given the full power and their sum would be double. Cooling
    // keeps its own divisor and its own power.
    A[0] = A[1] = A[0] + A[1];

    double Pn[3];
    // A plant with a negative ID takes its power from the design loads of the zones it serves, not
    // from the generator's rated values, and has no cooling power here.
    if (Centrale->GetID() < 0) {
        Pn[0] = PotenzaCentraleSimulata(Centrale, ueServizioRiscaldamento);
        Pn[1] = PotenzaCentraleSimulata(Centrale, ueServizioAcquaCalda);
        Pn[2] = 0;
    } else {
        Pn[0] = Pn[1] = G->GetPnh();
        Pn[2] = G->GetPnc();
    }
    ZoneTermiche.push_back(Zona);

    const auto st = Supports<IUNIGeneratoreST>(G);
    const bool hp = bool(Supports<IUNIPompaDiCalore>(G));
    const bool el = PompaElettrica(G);
    PreparaAltri();
    const IUNIServiziDoubleCollectionPtr qauxP = Centrale->GetQaux(), qelinusable = Centrale->GetQelinusable();
    const IUNIServiziDoubleCollectionPtr qelused = QelusedElettrica(Centrale);

    for (const auto &l : corrispondenti) {
        const TUNIServizi comuni = l->GetServizi() * servG;
        Servizi += comuni;
        for (TUNIServizio s : kServiziTermiciER) {
            if (!comuni.Contains(s)) continue;
            const int si = int(s);
            for (int m = 1; m <= 12; ++m) {
                const double f = l->GetFattore(s, m);
                const double qgnout = ValoreSerie(G->GetQgnout(), s, m), qgnin = ValoreSerie(G->GetQgnin(), s, m);
                const double aux = ValoreSerie(G->GetQgnaux(), s, m) + ValoreSerie(G->GetQpdaux(), s, m);
                // Power is spread in proportion to output. With 24 kW, 9000 of heating and 3000 of
                // hot water, A is 12000 and a month with 2000 of heating gets 4 kW. With a link
                // factor of 1 the months add up to 18 kW for heating and 6 for hot water, the full
                // 24 together. A generator without output gets no power and no collector area.
                if (A[si] > kPositivoER) {
                    AggiungiValore(Potenza, s, m, f * qgnout * Pn[si] / A[si]);
                    if (st) AggiungiValore(SuperficieCaptazione, s, m, f * st->GetSuperficieCaptazione() * qgnout / A[si]);
                }
                AggiungiValore(Qgnout, s, m, f * qgnout);
                // For a solar generator the output itself is taken as the input, so the later
                // primary energy sum works on the heat delivered.
                AggiungiValore(Qgnin, s, m, f * (st ? qgnout : qgnin));
                AggiungiValore(Qaux, s, m, f * aux);
                const double d = ValoreSerie(qauxP, s, m) + ValoreSerie(qelinusable, s, m);
                // Same ratio as in PreparaAltri. The two must stay equal, or the electricity given
                // to this generator and the amount taken off the plant's remainder would no longer
                // add up.
                if (d > kPositivoER) {
                    const double r = ValoreSerie(qelused, s, m) / d;
                    AggiungiValore(QelusedAux, s, m, f * aux * r);
                    if (el) AggiungiValore(QelusedPdC, s, m, f * qgnin * r);
                }
                if (hp) AggiungiValore(Qpren, s, m, f * ValoreSerie(G->GetQpren(), s, m));
                // Every generator of the plant receives the zone's part of the whole remainder
                // here, not yet a share of its own. Ripartisci makes that division once all
                // outputs are known.
                AggiungiValore(QauxAltri, s, m, f * ValoreSerie(FAltriAux, s, m));
                AggiungiValore(QelusedAltri, s, m, f * ValoreSerie(FAltriElettricita, s, m));
            }
        }
    }
}

TImpiantiTermici::TImpiantiTermici(IUNICertificazionePtr ACertificazione) : FCertificazione(std::move(ACertificazione)) {}

// The order matters: the division needs the total output of all generators, which exists only
// after the last item has been filled.
void TImpiantiTermici::Calcola()
{
    CreaImpianti();
    Ripartisci();
}

// The returned pointer stays owned by the collection and is null when no generator has the ID.
TImpiantoTermico *TImpiantiTermici::FindByIDGeneratore(int ID) const
{
    for (const auto &i : FItems)
        if (i->Generatore->GetID() == ID) return i.get();
    return nullptr;
}

namespace impiantier_detail {

// The distinct heating plants named by the links of the zones, in the order met.
std::vector<IUNICentraleTermicaPtr> CentraliZoneER(const std::vector<TZonaER> &Zone)
{
    std::vector<IUNICentraleTermicaPtr> r;
    for (const TZonaER &z : Zone) {
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica();
            if (!c) continue;
            bool nuova = true;
            for (const auto &x : r) nuova = nuova && !SameObject(x, c);
            if (nuova) r.push_back(c);
        }
    }
    return r;
}

}  // namespace impiantier_detail

void TImpiantiTermici::CreaImpianti()
{
    for (const IUNICentraleTermicaPtr &c : CentraliZoneER(ZoneCertificazioneER(FCertificazione))) {
        const IUNIGeneratoriPtr generatori = c->GetGeneratori();
        for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
            // The item reads the certification back through the collection passed to it, so it can
            // calculate itself before it joins the list.
            auto item = std::make_unique<TImpiantoTermico>(*this, generatori->GetItem(i), c);
            item->Calcola();
            FItems.push_back(std::move(item));
        }
    }
}

// Divides among the generators what is known only for zones or whole plants, then derives the
// primary energy. Each generator's weight is its part of the total output in the same service and
// month. QauxAltri and QelusedAltri are overwritten with the divided values, so a second run would
// scale them down again.
void TImpiantiTermici::Ripartisci()
{
    const std::vector<TZonaER> zone = ZoneCertificazioneER(FCertificazione);
    IUNIVettoreEnergeticoPtr elettrica;
    if (!FItems.empty()) {
        // All generators share the electricity carrier of the first one's engine. Without items or
        // engine it stays null, and Fattore then counts it as zero.
        if (const IUNIEnginePtr e = FItems.front()->Generatore->GetEngine()) elettrica = e->GetEnergiaElettrica();
    }
    for (TUNIServizio s : kServiziTermiciER) {
        for (int m = 1; m <= 12; ++m) {
            double T = 0, N = 0, X = 0, Y = 0;
            for (const auto &i : FItems) T += ValoreSerie(i->Qgnout, s, m);
            for (const TZonaER &z : zone) {
                const IUNIDoubleCollectionPtr nd = s == ueServizioRiscaldamento ? z->GetQHnd()
                                                   : s == ueServizioAcquaCalda ? z->GetQWnd()
                                                                               : z->GetQCnd();
                N += nd ? nd->GetValue(m) : 0;
                X += ServiziZona(z->GetQaux(), s, m);
                Y += ServiziZona(z->GetQelused(), s, m);
                const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
                for (int k = 0; links && k < links->GetCount(); ++k) {
                    const auto l = links->GetItem(k);
                    const IUNICentraleTermicaPtr c = l->GetCentraleTermica();
                    if (!c) continue;
                    const double f = l->GetFattore(s, m);
                    // X and Y keep only what the zones report beyond their plants. Zone
                    // auxiliaries of 50 and a plant total of 60 with a link factor of 0.5 leave 50
                    // - 30 = 20 for X.
                    X -= f * ValoreSerie(c->GetQaux(), s, m);
                    Y -= f * ValoreSerie(QelusedElettrica(c), s, m);
                }
            }
            for (const auto &i : FItems) {
                // With outputs of 600 and 200, k is 0.75 and 0.25, and a need N of 700 splits into
                // 525 and 175. For the first generator, X = 20 and a plant remainder of 10 give
                // (20 + 10) * 0.75 = 22.5 of other auxiliaries. When no generator delivers in the
                // month, k is 0 and nothing is assigned.
                const double k = T > kPositivoER ? ValoreSerie(i->Qgnout, s, m) / T : 0;
                const IUNIVettoreEnergeticoPtr vettore = VettoreGeneratore(i->Generatore);
                const double qnd = N * k;
                const double qauxAltri = (X + ValoreSerie(i->QauxAltri, s, m)) * k;
                const double qelusedAltri = (Y + ValoreSerie(i->QelusedAltri, s, m)) * k;
                const double pdc = ValoreSerie(i->QelusedPdC, s, m), usedAux = ValoreSerie(i->QelusedAux, s, m);
                // Here a is the input less the part covered by the electrical plant, and e is the
                // auxiliary electricity still to be supplied. An input of 100 with 30 covered
                // gives a = 70; auxiliaries of 10 and 6 with 3 and 2 covered give e = 11.
                const double a = ValoreSerie(i->Qgnin, s, m) - pdc;
                const double e = ValoreSerie(i->Qaux, s, m) + qauxAltri - usedAux - qelusedAltri;
                i->Qnd->GetServizio(s)->SetValue(m, qnd);
                i->QauxAltri->GetServizio(s)->SetValue(m, qauxAltri);
                i->QelusedAltri->GetServizio(s)->SetValue(m, qelusedAltri);
                i->EPnren->GetServizio(s)->SetValue(m, a * Fattore(vettore, false) + e * Fattore(elettrica, false));
                // The covered electricity enters at full value, with no carrier factor, and only
                // on the renewable side. In the numbers above that adds 30 + 3 + 2 = 35.
                i->EPren->GetServizio(s)->SetValue(
                    m, a * Fattore(vettore, true) + e * Fattore(elettrica, true) + pdc + usedAux + qelusedAltri);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Photovoltaic generators

TImpiantoElettrico::TImpiantoElettrico(TImpiantiElettrici &AImpianti, IUNIGeneratoreFVPtr AGeneratore,
                                       IUNICentraleElettricaPtr ACentrale)
    : Impianti(&AImpianti), Generatore(std::move(AGeneratore)), Centrale(std::move(ACentrale)),
      Quota(std::make_shared<TUNIDoubleCollection>()), Qelsurplus(NuovaSerieServizi({})), Qelused(NuovaSerieServizi({}))
{
}

// The monthly share of the generator in its plant must be ready before the zones are added,
// because AggiungiQuotaER multiplies by it. A generator giving 30 of the plant's 120 has a share
// of 0.25. Months without production get no share and are skipped later.
void TImpiantoElettrico::Calcola()
{
    Quota->Clear();
    const IUNIGeneratoriFVPtr generatori = Centrale->GetGeneratori();
    for (int m = 1; m <= 12; ++m) {
        double tot = 0;
        for (int i = 0; generatori && i < generatori->GetCount(); ++i) tot += generatori->GetItem(i)->GetQelout()->GetValue(m);
        if (tot > kPositivoER) Quota->SetValue(m, Generatore->GetQelout()->GetValue(m) / tot);
    }
    AggiungiCertificazione(Impianti->GetCertificazione());
}

void TImpiantoElettrico::AggiungiCertificazione(const IUNICertificazionePtr &Certificazione)
{
    for (const TZonaER &z : ZoneCertificazioneER(Certificazione)) AggiungiZona(z);
}

namespace impiantier_detail {

// Looks the generator up by ID in the plant behind the item. A null item, plant or generator list
// simply means no.
bool ProduceGeneratoreER(const IUNICentraleElettricaItemPtr &Item, int32_t ID)
{
    const IUNICentraleElettricaPtr c = Item ? Item->GetCentraleElettrica() : nullptr;
    const IUNIGeneratoriFVPtr g = c ? c->GetGeneratori() : nullptr;
    return g && g->FindByID(ID);
}

// Credits the generator with its part of the item's used and surplus electricity, over all the
// engine's services and not just the three thermal ones. Through a plant link the zone's factor
// applies as well: 400 used, a share of 0.25 and a factor of 0.5 give 50. With a null link the
// item belongs to the zone itself and the factor is left out, giving 100.
void AggiungiQuotaER(TImpiantoElettrico &I, const IUNICentraleElettricaItemPtr &Item,
                     const std::shared_ptr<IUNICentraleTermicaItem> &Link)
{
    for (int m = 1; m <= 12; ++m) {
        const double quota = I.Quota->GetValue(m);
        if (quota <= kPositivoER) continue;
        for (int si = 0; si < kServiziCount; ++si) {
            const TUNIServizio s = ServizioAt(si);
            const double k = Link ? quota * Link->GetFattore(s, m) : quota;
            AggiungiValore(I.Qelused, s, m, ValoreSerie(Item->GetQelused(), s, m) * k);
            AggiungiValore(I.Qelsurplus, s, m, ValoreSerie(Item->GetQelsurplus(), s, m) * k);
        }
    }
}

}  // namespace impiantier_detail

// Electricity reaches a zone by two routes, through the electrical item of a linked heating plant
// and through the zone's own item. Both are checked, and their amounts add up.
void TImpiantoElettrico::AggiungiZona(const TZonaER &Zona)
{
    const int32_t id = Generatore->GetID();
    const IUNICentraliTermicheItemsPtr links = Zona->GetCentraliTermiche();
    for (int k = 0; links && k < links->GetCount(); ++k) {
        const auto l = links->GetItem(k);
        const IUNICentraleTermicaPtr c = l->GetCentraleTermica();
        const IUNICentraleElettricaItemPtr ei = c ? c->GetCentraleElettrica() : nullptr;
        if (ProduceGeneratoreER(ei, id)) AggiungiQuotaER(*this, ei, l);
    }
    const IUNICentraleElettricaItemPtr zi = Zona->GetCentraleElettrica();
    if (ProduceGeneratoreER(zi, id)) AggiungiQuotaER(*this, zi, nullptr);
}

TImpiantiElettrici::TImpiantiElettrici(IUNICertificazionePtr ACertificazione) : FCertificazione(std::move(ACertificazione))
{
}

void TImpiantiElettrici::Calcola()
{
    std::vector<IUNICentraleElettricaPtr> centrali;
    // The same electrical plant can be met through several zones and by both routes; it is kept
    // once so that each of its generators gets a single item.
    auto aggiungi = [&](const IUNICentraleElettricaItemPtr &item) {
        const IUNICentraleElettricaPtr c = item ? item->GetCentraleElettrica() : nullptr;
        if (!c) return;
        for (const auto &x : centrali)
            if (SameObject(x, c)) return;
        centrali.push_back(c);
    };
    for (const TZonaER &z : ZoneCertificazioneER(FCertificazione)) {
        aggiungi(z->GetCentraleElettrica());
        const IUNICentraliTermicheItemsPtr links = z->GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k)
            if (const IUNICentraleTermicaPtr c = links->GetItem(k)->GetCentraleTermica()) aggiungi(c->GetCentraleElettrica());
    }
    for (const IUNICentraleElettricaPtr &c : centrali) {
        const IUNIGeneratoriFVPtr generatori = c->GetGeneratori();
        for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
            auto item = std::make_unique<TImpiantoElettrico>(*this, generatori->GetItem(i), c);
            item->Calcola();
            FItems.push_back(std::move(item));
        }
    }
}

TImpiantoElettrico *TImpiantiElettrici::FindByIDGeneratore(int ID) const
{
    for (const auto &i : FItems)
        if (i->Generatore->GetID() == ID) return i.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Mechanical ventilation

TImpiantoVentilazione::TImpiantoVentilazione(TImpiantiVentilazione &AImpianti, IUNICentraleTermicaPtr ACentrale)
    : Impianti(&AImpianti), CentraleTermica(std::move(ACentrale)), Potenza(std::make_shared<TUNIDoubleCollection>()),
      Qaux(std::make_shared<TUNIDoubleCollection>()), Qelused(std::make_shared<TUNIDoubleCollection>())
{
}

void TImpiantoVentilazione::Calcola()
{
    AggiungiCertificazione(Impianti->GetCertificazione());
}

void TImpiantoVentilazione::AggiungiCertificazione(const IUNICertificazionePtr &Certificazione)
{
    for (const TZonaER &z : ZoneCertificazioneER(Certificazione)) AggiungiZona(z);
}

// A zone counts when it has mechanical ventilation and is linked for heating to this plant, which
// must have an air handling unit.
void TImpiantoVentilazione::AggiungiZona(const TZonaER &Zona)
{
    if (int(Zona->GetTipoVentilazione()) == 0) return;  // natural ventilation
    const IUNICentraliTermicheItemsPtr links = Zona->GetCentraliTermiche();
    bool servita = false;
    for (int k = 0; links && k < links->GetCount() && !servita; ++k) {
        const auto l = links->GetItem(k);
        servita = SameObject(l->GetCentraleTermica(), CentraleTermica) &&
                  l->GetServizi().Contains(ueServizioRiscaldamento) && CentraleTermica->GetHasUTA();
    }
    const IUNIUTAPtr U = CentraleTermica->GetUTA();
    if (!servita || !U) return;
    ZoneTermiche.push_back(Zona);
    const double pv = (U->GetPsup() + U->GetPext()) / 1000;
    // Yearly auxiliary energy of both fans, the divisor that spreads their power over the months.
    // A fan power of 0.3 kW, A = 600 and a month with 50 give 0.025 kW, and a link factor of 0.4
    // makes it 0.01.
    const double A = U->GetQauxsup()->Sum() + U->GetQauxext()->Sum();
    const IUNIServiziDoubleCollectionPtr qauxZ = Zona->GetQaux(), qelusedZ = Zona->GetQelused();
    const double J = qauxZ ? qauxZ->GetServizio(ueServizioVentilazione)->Sum() : 0;
    // The zone is already listed at this point: without ventilation auxiliaries of its own it
    // stays in ZoneTermiche but adds no values.
    if (J <= kPositivoER) return;
    // No null test is needed here, because servita can be true only if the list exists.
    for (int k = 0; k < links->GetCount(); ++k) {
        const auto l = links->GetItem(k);
        if (!SameObject(l->GetCentraleTermica(), CentraleTermica)) continue;
        for (int m = 1; m <= 12; ++m) {
            const double q = U->GetQauxext()->GetValue(m) + U->GetQauxsup()->GetValue(m);
            const double fv = l->GetFattore(ueServizioVentilazione, m);
            if (A > kPositivoER) Potenza->SetValue(m, Potenza->GetValue(m) + fv * pv * q / A);
            Qaux->SetValue(m, Qaux->GetValue(m) + fv * q);
            Qelused->SetValue(m, Qelused->GetValue(m) + ValoreSerie(qelusedZ, ueServizioVentilazione, m) * q / J);
        }
    }
}

TImpiantiVentilazione::TImpiantiVentilazione(IUNICertificazionePtr ACertificazione)
    : FCertificazione(std::move(ACertificazione))
{
}

// Every heating plant gets an item, even one without an air handling unit. Such an item keeps an
// empty zone list and adds nothing, so readers can tell it by ZoneTermiche.
void TImpiantiVentilazione::Calcola()
{
    for (const IUNICentraleTermicaPtr &c : CentraliZoneER(ZoneCertificazioneER(FCertificazione))) {
        auto item = std::make_unique<TImpiantoVentilazione>(*this, c);
        item->Calcola();
        FItems.push_back(std::move(item));
    }
}

// Searches by the ID of the heating plant, since a ventilation item stands for a whole plant and
// not for a generator. Null when there is no match.
TImpiantoVentilazione *TImpiantiVentilazione::FindByIDCentrale(int ID) const
{
    for (const auto &i : FItems)
        if (i->CentraleTermica->GetID() == ID) return i.get();
    return nullptr;
}

}  // namespace kelvo::certificates::emiliaromagna

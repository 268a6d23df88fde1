// The envelope of the current zone: toward the outside and the ground, and
// toward adjacent rooms (unheated, or heated at another temperature).

#include "engine/core/PontiTermici.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

#include <algorithm>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

bool TipoDi(const IUNILocaleStrutturaPtr &S, TUNITipoStruttura &T)
{
    const auto st = S->GetStruttura();
    if (!st) return false;
    T = st->GetTipo();
    return true;
}

bool IsEsterna(TUNITipoStruttura T)
{
    return T == TUNITipoStruttura::uetsPareteEsterna || T == TUNITipoStruttura::uetsPavimentoEsterno ||
           T == TUNITipoStruttura::uetsSoffittoEsterno;
}

TUNITipoScambioTerreno TipoTerreno(const IUNILocaleStrutturaPtr &S)
{
    const auto t = S->GetTerreno();
    return t ? t->GetTipoTerreno() : TUNITipoScambioTerreno::ueTerrenoNessuno;
}

// Folds a surface, its windows with their panels and boxes, its doors and
// its bridges into a group. With SoloConArea the panels and boxes of no
// area or transmittance are left out.
void Piega(TDettagliLocale &G, const IUNILocaleStrutturaPtr &S, bool SoloConArea)
{
    using namespace dettaglio;
    const TParete w = Parete(S);
    const auto st = S->GetStruttura();
    G.AddStruttura(w, st->GetID(), S->GetArea(), st->GetU(), S->GetU());
    if (const auto finestre = S->GetFinestre()) {
        for (int i = 0; i < finestre->GetCount(); ++i) {
            const IUNIStrutturaFinestraPtr pw = finestre->GetItem(i);
            const IUNIFinestraPtr f = pw->GetFinestra();
            if (!f) continue;
            const IUNIPonteTermicoPtr ponte = f->GetPonteTermico();
            G.AddFinestra(w, f->GetID(), pw->GetArea(), pw->GetUMensile()->GetValue(1), ponte != nullptr,
                          ponte ? ponte->GetID() : 0, ponte ? ponte->GetPsi() : 0, f->GetP());
            if (const auto ps = pw->GetSottofinestra()) {
                if (const IUNISottofinestraPtr p = ps->GetSottofinestra()) {
                    if (!SoloConArea || p->GetA() * p->GetU() > 1e-8)
                        G.AddSottofinestra(w, p->GetFinestra() ? p->GetFinestra()->GetID() : f->GetID(), p->GetA(),
                                           p->GetU());
                }
            }
            if (const auto bs = pw->GetCassonetto()) {
                if (const IUNICassonettoPtr b = bs->GetCassonetto()) {
                    if (!SoloConArea || b->GetA() * b->GetU() > 1e-8)
                        G.AddCassonetto(w, b->GetFinestra() ? b->GetFinestra()->GetID() : f->GetID(), b->GetA(),
                                        b->GetU());
                }
            }
        }
    }
    if (const auto porte = S->GetPorte()) {
        for (int i = 0; i < porte->GetCount(); ++i) {
            const IUNIStrutturaPortaPtr pd = porte->GetItem(i);
            if (const IUNIPortaPtr d = pd->GetPorta()) G.AddPorta(w, d->GetID(), pd->GetArea(), d->GetU());
        }
    }
    if (const auto ponti = S->GetPontiTermici()) {
        for (int i = 0; i < ponti->GetCount(); ++i) {
            const auto sb = ponti->GetItem(i);
            if (const IUNIPonteTermicoPtr t = sb->GetPonteTermico())
                G.AddPonteTermico(w, t->GetID(), t->GetPsi(), sb->GetLunghezza());
        }
    }
}

template <class F>
void PerSuperficie(const IUNIZonaTermicaPtr &Z, F &&Visita)
{
    if (!Z) return;
    const IUNILocaliPtr locali = Z->GetLocali();
    for (int i = 0; i < locali->GetCount(); ++i) {
        const IUNILocalePtr l = locali->GetItem(i);
        const IUNILocaleStrutturePtr ss = l->GetStrutture();
        for (int j = 0; j < ss->GetCount(); ++j) Visita(l, ss->GetItem(j));
    }
}

std::string Trattini() { return "---"; }

} // namespace

void TStampaDettaglioCalcoli::FillStruttureHt()
{
    using namespace dettaglio;
    Svuota(StruttureHT);
    Svuota(PontiTermiciHt);
    TDettagliTrasmissione t(Albero());
    PerSuperficie(Zona, [&](const IUNILocalePtr &, const IUNILocaleStrutturaPtr &S) {
        TUNITipoStruttura tipo{};
        if (!TipoDi(S, tipo) || !IsEsterna(tipo)) return;
        if (tipo != TUNITipoStruttura::uetsSoffittoEsterno && TipoTerreno(S) != TUNITipoScambioTerreno::ueTerrenoNessuno)
            return;  // against the ground: listed with the ground elements
        Piega(t.GetDettagliLocale(), S, true);
    });
    if (t.Count() == 0) return;
    t.Sort();
    double area = 0, hStrutture = 0, hPonti = 0;
    for (int g = 0; g < t.Count(); ++g) {
        const TDettagliLocale &grp = t.Item(g);
        for (int i = 0; i < grp.StruttureCount(); ++i) {
            const TDettagliStruttura &l = grp.GetStruttura(i);
            Riga(StruttureHT, {{"ID", Variant(l.ID)},
                               {"Descrizione", Variant(l.Nome)},
                               {"Esposizione", Variant(ParolaEsposizione(TUNIEsposizione(l.Esposizione)))},
                               {"A", Variant(Num(l.A, 3))},
                               {"U", Variant(Num(l.U, 3))},
                               {"H", Variant(Num(l.H, 3))}});
            area += l.A;
            hStrutture += l.H;
        }
        for (int i = 0; i < grp.PontiTermiciCount(); ++i) {
            const TDettagliStruttura &l = grp.GetPonteTermico(i);
            Riga(PontiTermiciHt, {{"ID", Variant(l.ID)},
                                  {"Descrizione", Variant(l.Nome)},
                                  {"Esposizione", Variant(ParolaEsposizione(TUNIEsposizione(l.Esposizione)))},
                                  {"L", Variant(Num(l.A, 3))},
                                  {"Psi", Variant(Num(l.U, 3))},
                                  {"H", Variant(Num(l.H, 3))}});
            hPonti += l.H;
        }
    }
    SetText("TotHtA", area, 3);
    SetText("TotHtHt", hStrutture, 3);
    SetText("TotHtHpt", hPonti, 3);
    SetText("TotHtH", hStrutture + hPonti, 3);
}

void TStampaDettaglioCalcoli::FillStruttureHg()
{
    using namespace dettaglio;
    Svuota(StruttureHg);
    const IUNIEnginePtr e = Engine();
    bool terreno = false;
    if (e->GetModo() == TUNIModo::ueModoSemplificato) {
        terreno = false;
    } else if (e->GetTipoIntervento() == TUNITipoIntervento::ueInterventoNuovaCostruzione) {
        terreno = true;
    } else {
        db::TField *f = DatiGen.FindField("CalcoloTerreno");
        if (DatiGen.Active() && !DatiGen.IsEmpty()) DatiGen.First();
        terreno = f && !DatiGen.IsEmpty() && !f->IsNull() && f->AsBoolean();
    }
    SetVar("EdificioCalcoloTerreno", Variant(terreno));

    double totA = 0, totH = 0;
    PerSuperficie(Zona, [&](const IUNILocalePtr &, const IUNILocaleStrutturaPtr &S) {
        TUNITipoStruttura tipo{};
        if (!TipoDi(S, tipo)) return;
        if (tipo != TUNITipoStruttura::uetsPareteEsterna && tipo != TUNITipoStruttura::uetsPavimentoEsterno) return;
        const TUNITipoScambioTerreno tt = TipoTerreno(S);
        if (tt == TUNITipoScambioTerreno::ueTerrenoNessuno) return;
        const auto T = S->GetTerreno();
        const auto st = S->GetStruttura();
        const double A = S->GetArea(), U = S->GetU();
        std::vector<std::pair<const char *, Variant>> r{{"ID", Variant(st->GetID())},
                                                         {"Descrizione", Variant(TreeName(st->GetID()))},
                                                         {"A", Variant(Num(A, 3))},
                                                         {"H", Variant(Num(U * A, 3))}};
        auto set = [&](const char *c, const std::string &v) { r.emplace_back(c, Variant(v)); };
        if (CalcoloAnaliticoTerreno) {
            const bool isolato = T->GetTipoIsolamento() != TUNITipoIsolamento::ueTerrenoIsolamentoNessuno;
            switch (tt) {
            case TUNITipoScambioTerreno::ueTerrenoAppoggiato:
                set("P", Num(T->GetPerimetro(), 3));
                set("Sw", Num(T->GetSpessorePareti(), 2));
                set("dis", isolato ? Num(T->Getdis(), 2) : Trattini());
                set("lis", isolato ? Num(T->GetLambdais(), 3) : Trattini());
                set("D", isolato ? Num(T->GetD(), 2) : Trattini());
                for (const char *c : {"z", "Uw", "e", "Ug"}) set(c, Trattini());
                break;
            case TUNITipoScambioTerreno::ueTerrenoSospeso:
                set("P", Num(T->GetPerimetro(), 3));
                set("Sw", Num(T->GetSpessorePareti(), 2));
                for (const char *c : {"dis", "lis", "D"}) set(c, Trattini());
                set("z", Num(T->Getz(), 2));
                set("Uw", Num(T->GetUw(), 3));
                set("e", Num(T->GetEpsilon(), 3));  // vents are a few cm² a metre: 0,003 m²/m
                set("Ug", Trattini());
                break;
            default:  // heated basement
                if (tipo == TUNITipoStruttura::uetsPavimentoEsterno) {
                    set("P", Num(T->GetPerimetro(), 3));
                    set("Sw", Num(T->GetSpessorePareti(), 2));
                    for (const char *c : {"dis", "lis", "D"}) set(c, Trattini());
                    set("z", Num(T->Getz(), 2));
                    for (const char *c : {"Uw", "e", "Ug"}) set(c, Trattini());
                } else {
                    for (const char *c : {"P", "Sw", "dis", "lis", "D"}) set(c, Trattini());
                    set("z", Num(T->Getz(), 2));
                    for (const char *c : {"Uw", "e"}) set(c, Trattini());
                    set("Ug", Num(T->GetUg(), 3));
                }
                break;
            }
        } else {
            set("Ug", Num(U, 2));
            set("B", Num(U / st->GetU(), 3));
        }
        Riga(StruttureHg, r);
        totA += A;
        totH += U * A;
    });
    SetText("TotHgA", totA, 3);
    SetText("TotHgH", totH, 3);
}

namespace {

// The partitions of the zone toward other rooms that pass Prendi.
template <class F>
void PerDivisorio(const IUNIZonaTermicaPtr &Z, F &&Prendi)
{
    PerSuperficie(Z, [&](const IUNILocalePtr &, const IUNILocaleStrutturaPtr &S) {
        TUNITipoStruttura tipo{};
        if (!TipoDi(S, tipo) || IsEsterna(tipo)) return;
        const IUNILocalePtr adj = S->GetLocaleAdiacente();
        if (!adj) return;
        Prendi(S, adj);
    });
}

} // namespace

void TStampaDettaglioCalcoli::FillLocaliHu(int Stagione)
{
    using namespace dettaglio;
    for (auto *t : {&LocaliHu, &StruttureHu, &PontiTermiciHu}) Svuota(*t);
    TDettagliTrasmissione t(Albero());
    std::vector<IUNILocalePtr> stanze;
    PerDivisorio(Zona, [&](const IUNILocaleStrutturaPtr &S, const IUNILocalePtr &adj) {
        if (adj->GetRiscaldata()) return;
        if (std::none_of(stanze.begin(), stanze.end(), [&](const IUNILocalePtr &l) { return l->GetID() == adj->GetID(); })) {
            Riga(LocaliHu, {{"Descrizione", Variant(TreeName(adj->GetID()))}, {"ID", Variant(adj->GetID())}});
            stanze.push_back(adj);
        }
        Piega(t.GetDettagliLocale(adj, false, adj->GetZona()), S, false);
    });
    if (t.Count() == 0) {
        LocaliHu.First();
        return;
    }
    t.Sort();
    // The rows' totals are written in place: the band is rebuilt in order.
    struct TTotali {
        int ID;
        std::string Nome;
        double A = 0, Ht = 0, Hpt = 0, btr = 0;
    };
    std::vector<TTotali> totali;
    for (int g = 0; g < t.Count() && g < int(stanze.size()); ++g) {
        const TDettagliLocale &grp = t.Item(g);
        const IUNILocalePtr &R = stanze[size_t(g)];
        TTotali tot{R->GetID(), TreeName(R->GetID())};
        for (int i = 0; i < grp.StruttureCount(); ++i) {
            const TDettagliStruttura &l = grp.GetStruttura(i);
            double u = l.U, h = l.H;
            if (Stagione == 1 && l.AdiacenteSerra && std::fabs(l.U) > 1e-8) {
                // In summer a partition toward a greenhouse is taken with Rse 0.04.
                u = 1 / (1 / l.U - l.Rse + 0.04);
                h = l.A * u;
            }
            Riga(StruttureHu, {{"ID", Variant(l.ID)},
                               {"Descrizione", Variant(l.Nome)},
                               {"A", Variant(Num(l.A, 3))},
                               {"U", Variant(Num(u, 3))},
                               {"H", Variant(Num(h, 3))},
                               {"idLocale", Variant(R->GetID())}});
            tot.A += l.A;
            tot.Ht += h;
        }
        for (int i = 0; i < grp.PontiTermiciCount(); ++i) {
            const TDettagliStruttura &l = grp.GetPonteTermico(i);
            Riga(PontiTermiciHu, {{"ID", Variant(l.ID)},
                                  {"Descrizione", Variant(l.Nome)},
                                  {"A", Variant(Num(l.A, 3))},
                                  {"U", Variant(Num(l.U, 3))},
                                  {"H", Variant(Num(l.H, 3))},
                                  {"idlocale", Variant(R->GetID())}});
            tot.Hpt += l.H;
        }
        const IUNIZonaTermicaPtr zr = R->GetZona();
        tot.btr = zr ? zr->GetBtr() : 0;
        totali.push_back(tot);
    }
    Svuota(LocaliHu);
    for (const IUNILocalePtr &R : stanze) {
        auto it = std::find_if(totali.begin(), totali.end(), [&](const TTotali &x) { return x.ID == R->GetID(); });
        if (it == totali.end()) {
            Riga(LocaliHu, {{"Descrizione", Variant(TreeName(R->GetID()))}, {"ID", Variant(R->GetID())}});
            continue;
        }
        Riga(LocaliHu, {{"Descrizione", Variant(it->Nome)},
                        {"ID", Variant(it->ID)},
                        {"TotA", Variant(Num(it->A, 3))},
                        {"TotHt", Variant(Num(it->Ht, 3))},
                        {"TotHpt", Variant(Num(it->Hpt, 3))},
                        {"btr", Variant(Num(it->btr, 3))},
                        {"TotH", Variant(Num(it->Ht + it->Hpt, 3))},
                        {"HU", Variant(Num(it->btr * (it->Ht + it->Hpt), 3))}});
    }
    if (const auto *z = ZonaCalcolo()) SetText("TotHuHu", Mese(Stagione == 1 ? z->GetHuC() : z->GetHuH(), 1), 3);
    LocaliHu.First();
}

void TStampaDettaglioCalcoli::FillLocaliHa(int Stagione)
{
    using namespace dettaglio;
    for (auto *t : {&LocaliHa, &StruttureHa, &MesiHa, &PontiTermiciHa}) Svuota(*t);
    const IUNIEnginePtr e = Engine();
    TDettagliTrasmissione t(Albero());
    const double Ti = Zona ? (Stagione == 1 ? Zona->GetTiC() : Zona->GetTiH()) : 0;
    PerDivisorio(Zona, [&](const IUNILocaleStrutturaPtr &S, const IUNILocalePtr &adj) {
        if (!adj->GetRiscaldata()) return;
        const IUNIZonaTermicaPtr za = adj->GetZona();
        const double Tu = za ? (Stagione == 1 ? za->GetTiC() : za->GetTiH()) : 0;
        if (std::fabs(Ti - Tu) <= 1e-8) return;
        Piega(t.GetDettagliLocale(adj, true, za), S, false);
    });
    const auto *z = ZonaCalcolo();
    if (t.Count() > 0 && z) {
        t.Sort();
        for (int g = 0; g < t.Count(); ++g) {
            const TDettagliLocale &grp = t.Item(g);
            const auto R = std::static_pointer_cast<IUNILocale>(grp.Locale);
            const auto Z = std::static_pointer_cast<IUNIZonaTermica>(grp.Zona);
            if (!R) continue;
            const int rid = R->GetID();
            double totA = 0, totHt = 0, totHpt = 0;
            for (int i = 0; i < grp.StruttureCount(); ++i) {
                const TDettagliStruttura &l = grp.GetStruttura(i);
                Riga(StruttureHa, {{"ID", Variant(l.ID)},
                                   {"Descrizione", Variant(l.Nome)},
                                   {"A", Variant(Num(l.A, 3))},
                                   {"U", Variant(Num(l.U, 3))},
                                   {"H", Variant(Num(l.H, 3))},
                                   {"IDEspLocale", Variant(std::to_string(rid))}});
                totA += l.A;
                totHt += l.H;
            }
            for (int i = 0; i < grp.PontiTermiciCount(); ++i) {
                const TDettagliStruttura &l = grp.GetPonteTermico(i);
                Riga(PontiTermiciHa, {{"ID", Variant(l.ID)},
                                      {"Descrizione", Variant(l.Nome)},
                                      {"A", Variant(Num(l.A, 3))},
                                      {"U", Variant(Num(l.U, 3))},
                                      {"H", Variant(Num(l.H, 3))},
                                      {"IDEspLocale", Variant(std::to_string(rid))}});
                totHpt += l.H;
            }
            const double totH = totHt + totHpt;
            const double Tu = Z ? (Stagione == 1 ? Z->GetTiC() : Z->GetTiH()) : 0;
            const IUNIPeriodoPtr P = Stagione == 1 ? z->GetPeriodoRaffrescamento() : z->GetPeriodoRiscaldamento();
            for (int m = 1; m <= 12; ++m) {
                if (!P || P->GetGiorniMese(m) <= 0) continue;
                const double b = (Ti - Tu) / (Ti - Mese(e->GetTe(), m));
                Riga(MesiHa, {{"Nome", Variant(NomeMese(m))},
                              {"Ti", Variant(Num(Ti, 1))},
                              {"Tu", Variant(Num(Tu, 1))},
                              {"Te", Variant(Num(Mese(P->GetTe(), m), 1))},
                              {"H", Variant(Num(totH, 3))},
                              {"b", Variant(Num(b, 3))},
                              {"Hu", Variant(Num(totH * b, 3))},
                              {"ID", Variant(rid)}});
            }
            Riga(LocaliHa, {{"IdEsp", Variant(std::to_string(rid))},
                            {"Descrizione", Variant(TreeName(rid))},
                            {"ID", Variant(rid)},
                            {"TotA", Variant(Num(totA, 3))},
                            {"TotHt", Variant(Num(totHt, 3))},
                            {"TotHpt", Variant(Num(totHpt, 3))},
                            {"TotH", Variant(Num(totH, 3))}});
        }
    }
    LocaliHa.First();
}

} // namespace kelvo::reports

// Month by month transmission and ventilation of the current zone, over its
// heating and cooling periods or over the whole year.

#include "reports/dmStampaDettaglioCalcoliInterno.h"

namespace kelvo::reports {

using namespace kelvo::engine;

void TStampaDettaglioCalcoli::FillLocaliQv()
{
    using namespace dettaglio;
    Svuota(LocaliQv);
    const auto *z = ZonaCalcolo();
    if (!z) return;
    double v = 0;
    const IUNILocaliPtr locali = z->GetLocali();
    for (int i = 0; i < locali->GetCount(); ++i) v += locali->GetItem(i)->GetVolume();
    Riga(LocaliQv, {{"V", Variant(Num(v, 3))},
                    // The air changes the flow gives, mechanical ventilation's too (its natural n is 0).
                    {"n", Variant(Num(v > 0 ? z->Getqve0() / v : 0.0, 2))},
                    {"qve", Variant(Num(z->Getqve0(), 3))},
                    {"H", Variant(Num(z->GetHve(), 3))}});
}

namespace {

struct TVentilazione {
    double Ti;
    IUNIPeriodoPtr P;  // nullptr: the whole year at the site's temperatures
    IUNIDoubleCollectionPtr Te, Qv;
};

double RigheVentilazione(framework::TMemData &T, const TUNIZonaTermica &z, const TVentilazione &v)
{
    using namespace dettaglio;
    double tot = 0;
    for (int m = 1; m <= 12; ++m) {
        const int gg = v.P ? v.P->GetGiorniMese(m) : GiorniCalendario(m);
        if (gg <= 0) continue;
        const double te = Mese(v.Te, m), qv = Mese(v.Qv, m);
        Riga(T, {{"Mese", Variant(NomeMese(m))},
                 {"gg", Variant(gg)},
                 {"Ti", Variant(Num(v.Ti, 1))},
                 {"Te", Variant(Num(te, 1))},
                 {"dT", Variant(Num(v.Ti - te, 1))},
                 {"H", Variant(Num(z.GetHve(), 3))},
                 {"Qv", Variant(Num(qv, 3))}});
        tot += qv;
    }
    return tot;
}

bool HaMesi(const IUNIPeriodoPtr &P)
{
    if (!P) return false;
    for (int m = 1; m <= 12; ++m)
        if (P->GetGiorniMese(m) > 0) return true;
    return false;
}

} // namespace

void TStampaDettaglioCalcoli::FillMesiQvH()
{
    Svuota(MesiQvH);
    const auto *z = ZonaCalcolo();
    if (!z || !HaMesi(z->GetPeriodoRiscaldamento())) return;
    const IUNIPeriodoPtr P = z->GetPeriodoRiscaldamento();
    SetText("TotQvH", RigheVentilazione(MesiQvH, *z, {z->GetTiH(), P, P->GetTe(), z->GetQHve()}), 1);
}

void TStampaDettaglioCalcoli::FillMesiQvC()
{
    Svuota(MesiQvC);
    const auto *z = ZonaCalcolo();
    if (!z || !HaMesi(z->GetPeriodoRaffrescamento())) return;
    const IUNIPeriodoPtr P = z->GetPeriodoRaffrescamento();
    SetText("TotQvC", RigheVentilazione(MesiQvC, *z, {z->GetTiC(), P, P->GetTe(), z->GetQCve()}), 3);
}

void TStampaDettaglioCalcoli::FillMesiQvHEsteso()
{
    Svuota(MesiQvH);
    const auto *z = ZonaCalcolo();
    if (!z) return;
    SetText("TotQvH", RigheVentilazione(MesiQvH, *z, {z->GetTiH(), nullptr, Engine()->GetTe(), z->GetQveh()}), 1);
}

void TStampaDettaglioCalcoli::FillMesiQvCEsteso()
{
    Svuota(MesiQvC);
    const auto *z = ZonaCalcolo();
    if (!z) return;
    SetText("TotQvC", RigheVentilazione(MesiQvC, *z, {z->GetTiC(), nullptr, Engine()->GetTe(), z->GetQvec()}), 3);
}

namespace {

struct TTrasmissione {
    double Ti;
    IUNIPeriodoPtr P;  // nullptr: the whole year
    IUNIDoubleCollectionPtr Te, Htr, Phi, Qsolop, Qi;
};

double RigheTrasmissione(framework::TMemData &T, const TTrasmissione &t)
{
    using namespace dettaglio;
    double tot = 0;
    for (int m = 1; m <= 12; ++m) {
        const int gg = t.P ? t.P->GetGiorniMese(m) : GiorniCalendario(m);
        if (gg <= 0) continue;
        const double te = Mese(t.Te, m), qi = Mese(t.Qi, m);
        Riga(T, {{"Mese", Variant(NomeMese(m))},
                 {"gg", Variant(gg)},
                 {"Ti", Variant(Num(t.Ti, 1))},
                 {"Te", Variant(Num(te, 1))},
                 {"dT", Variant(Num(t.Ti - te, 1))},
                 {"Ht", Variant(Num(Mese(t.Htr, m), 3))},
                 {"Phi", Variant(Num(Mese(t.Phi, m), 3))},
                 {"Qsolop", Variant(Num(Mese(t.Qsolop, m), 3))},
                 {"Qi", Variant(Num(qi, 3))}});
        tot += qi;
    }
    return tot;
}

} // namespace

void TStampaDettaglioCalcoli::FillMesiQT(int Stagione)
{
    Svuota(MesiQT);
    const auto *z = ZonaCalcolo();
    double tot = 0;
    if (z) {
        const bool c = Stagione == 1;
        const IUNIPeriodoPtr P = c ? z->GetPeriodoRaffrescamento() : z->GetPeriodoRiscaldamento();
        if (P)
            tot = RigheTrasmissione(MesiQT, {c ? z->GetTiC() : z->GetTiH(), P, P->GetTe(), c ? z->GetHtrC() : z->GetHtrH(),
                                             z->GetPhir(P), c ? z->GetQCsolop() : z->GetQHsolop(),
                                             c ? z->GetQCtr() : z->GetQHtr()});
    }
    SetText("TotQi", tot, 3);
}

void TStampaDettaglioCalcoli::FillMesiQTEsteso(int Stagione)
{
    Svuota(MesiQT);
    const auto *z = ZonaCalcolo();
    double tot = 0;
    if (z) {
        const bool c = Stagione == 1;
        tot = RigheTrasmissione(MesiQT, {c ? z->GetTiC() : z->GetTiH(), nullptr, Engine()->GetTe(),
                                         c ? z->GetHtrC() : z->GetHtrH(), z->GetPhir(nullptr),
                                         c ? z->GetQsolopC() : z->GetQsolopH(), c ? z->GetQtrc() : z->GetQtrh()});
    }
    SetText("TotQi", tot, 3);
}

} // namespace kelvo::reports

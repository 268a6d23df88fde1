// The primary energy of the current certification month by month over its
// zones, its renewable energy per service, and the four summaries per
// service (renewable, non-renewable, total, renewable share).

#include "reports/APEUtils.h"
#include "engine/rules/Certificazioni.h"
#include "reports/dmStampaDettaglioCalcoliInterno.h"

namespace kelvo::reports {

using namespace kelvo::engine;
using enum TUNIServizio;

namespace {

// The zones of the certification's units, in order.
std::vector<const TUNIZonaTermica *> ZoneCertificate(const IUNICertificazionePtr &C)
{
    std::vector<const TUNIZonaTermica *> r;
    const IUNISubalterniItemsPtr items = C->GetSubalterni();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j)
            if (const auto *z = dynamic_cast<const TUNIZonaTermica *>(zone->GetItem(j).get())) r.push_back(z);
    }
    return r;
}

struct TAccumuli {
    double Qh[13] = {}, Qh1[13] = {}, Qp[13] = {}, qpren[13] = {}, qptot[13] = {};
    double TQh = 0, TQh1 = 0, TQp = 0, TQpren = 0, TQptot = 0;
    bool Mese[13] = {};
    void Aggiungi(int m, double qh, double qh1, double qp, double ren)
    {
        Mese[m] = true;
        Qh[m] += qh;
        TQh += qh;
        Qh1[m] += qh1;
        TQh1 += qh1;
        Qp[m] += qp;
        TQp += qp;
        qpren[m] += ren;
        TQpren += ren;
        qptot[m] += qp + ren;
        TQptot += qp + ren;
    }
};

void Righe(framework::TMemData &T, const TAccumuli &a, const TMonthArray &e, const TMonthArray &c,
           const TMonthArray &d, const TMonthArray &g)
{
    using namespace dettaglio;
    for (int m = 1; m <= 12; ++m) {
        if (!a.Mese[m]) continue;
        const size_t i = size_t(m);
        // A month whose non-renewable primary energy is nothing (the
        // array covers the heat pump) has no global efficiency: rounding's
        // remainder would print a ratio of billions.
        const std::string etag =
            std::fabs(a.Qp[m]) <= 1e-8 ? std::string("---") : Num(a.Qh[m] / a.Qp[m] * 100, 1);
        Riga(T, {{"Mese", Variant(NomeMese(m))},
                 {"Qh", Variant(Num(a.Qh[m], 1))},
                 {"Qh1", Variant(Num(a.Qh1[m], 1))},
                 {"etae", Variant(Num(e[i] * 100, 1))},
                 {"etac", Variant(Num(c[i] * 100, 1))},
                 {"etad", Variant(Num(d[i] * 100, 1))},
                 {"etagn", Variant(Num(g[i] * 100, 1))},
                 {"etag", Variant(etag)},
                 {"Qp", Variant(Num(a.Qp[m], 1))},
                 {"qpren", Variant(Num(a.qpren[m], 1))},
                 {"qptot", Variant(Num(a.qptot[m], 1))}});
    }
}

} // namespace

void TStampaDettaglioCalcoli::FillQpCertificazione()
{
    Svuota(MesiQpFabbRisc);
    FillMesiQpFabbRisc();
    Svuota(MesiQpFabbRaff);
    const bool raffrescamento = FillMesiQpFabbRaff();
    SetVar("RiepilogoRinnovabili", Variant(true));
    FillQpRinnovabili();
    SetVar("PrintLegendaQpRaffrescamento", Variant(raffrescamento));
}

void TStampaDettaglioCalcoli::FillMesiQpFabbRisc()
{
    using namespace dettaglio;
    TAccumuli a;
    for (const TUNIZonaTermica *z : ZoneCertificate(Certificazione)) {
        const auto nren = Servizio(z->GetQPnren(), ueServizioRiscaldamento);
        const auto ren = Servizio(z->GetQPren(), ueServizioRiscaldamento);
        for (int m = 1; m <= 12; ++m)
            if (MeseStagione(*z, false, m))
                a.Aggiungi(m, Mese(z->GetQHnd(), m), Mese(z->GetQh1(), m), Mese(nren, m), Mese(ren, m));
    }
    TMonthArray e{}, c{}, d{}, g{};
    GetHeatingSubsystemEnergies(Certificazione, e, c, d, g);
    Righe(MesiQpFabbRisc, a, e, c, d, g);
    double ae = 0, ac = 0, ad = 0, ag = 0;
    GetHeatingPrimaryBreakdown(Certificazione, ae, ac, ad, ag);
    SetText("QpRisc_Qh", a.TQh, 1);
    SetText("QpRisc_Qh1", a.TQh1, 1);
    SetText("QpRisc_etae", ae * 100, 1);
    SetText("QpRisc_etac", ac * 100, 1);
    SetText("QpRisc_etad", ad * 100, 1);
    SetText("QpRisc_etagn", ag * 100, 1);
    SetText("QpRisc_etag", a.TQh / a.TQp * 100, 1);
    SetText("QpRisc_qp", a.TQp, 1);
    SetText("QpRisc_qpren", a.TQpren, 1);
    SetText("QpRisc_qptot", a.TQptot, 1);
}

bool TStampaDettaglioCalcoli::FillMesiQpFabbRaff()
{
    using namespace dettaglio;
    TAccumuli a;
    bool qualcuno = false;
    for (const TUNIZonaTermica *z : ZoneCertificate(Certificazione)) {
        const auto nren = Servizio(z->GetQPnren(), ueServizioRaffrescamento);
        const auto ren = Servizio(z->GetQPren(), ueServizioRaffrescamento);
        for (int m = 1; m <= 12; ++m) {
            if (!MeseStagione(*z, true, m)) continue;
            qualcuno = true;
            a.Aggiungi(m, Mese(z->GetQCnd(), m), Mese(z->GetQCeff(), m), Mese(nren, m), Mese(ren, m));
        }
    }
    if (!qualcuno) return false;
    TMonthArray e{}, c{}, d{}, g{};
    GetCoolingSubsystemEnergies(Certificazione, e, c, d, g);
    Righe(MesiQpFabbRaff, a, e, c, d, g);
    double ae = 0, ac = 0, ad = 0, ag = 0;
    GetCoolingPrimaryBreakdown(Certificazione, ae, ac, ad, ag);
    SetText("QpRaff_Qc", a.TQh, 1);
    SetText("QpRaff_Qc1", a.TQh1, 1);
    SetText("QpRaff_etae", ae * 100, 1);
    SetText("QpRaff_etac", ac * 100, 1);
    SetText("QpRaff_etad", ad * 100, 1);
    SetText("QpRaff_etagn", ag * 100, 1);
    SetText("QpRaff_etag", a.TQh / a.TQp * 100, 1);
    SetText("QpRaff_qp", a.TQp, 1);
    SetText("QpRaff_qpren", a.TQpren, 1);
    SetText("QpRaff_qptot", a.TQptot, 1);
    return true;
}

void TStampaDettaglioCalcoli::FillQpRinnovabili()
{
    using namespace dettaglio;
    const IUNICertificazionePtr &C = Certificazione;
    const double th = Somma(C->GetQprenterh()), tw = Somma(C->GetQprenterw()), tc = Somma(C->GetQprenterc());
    const double eh = Somma(C->GetQpreneleh()), ew = Somma(C->GetQprenelew()), ec = Somma(C->GetQprenelec());
    const double ev = Somma(C->GetQprenelev()), el = Somma(C->GetQprenelel());
    SetText("QpQrinnterh", th, 0);
    SetText("QpQrinnterw", tw, 0);
    SetText("QpQrinnterc", tc, 0);
    // No thermal renewable source serves ventilation or lighting.
    SetVar("QpQrinnterven", Variant(std::string("0")));
    SetVar("QpQrinnterill", Variant(std::string("0")));
    SetText("QpQrinneleh", eh, 0);
    SetText("QpQrinnelew", ew, 0);
    SetText("QpQrinnelec", ec, 0);
    SetText("QpQrinneleven", ev, 0);
    SetText("QpQrinneleill", el, 0);
    SetText("QpQrinnTotH", th + eh, 0);
    SetText("QpQrinnTotW", tw + ew, 0);
    SetText("QpQrinnTotC", tc + ec, 0);
    SetText("QpQrinnTotven", ev, 0);
    SetText("QpQrinnTotIll", el, 0);
}

namespace {

const char *kCampiMese[] = {"GEN", "FEB", "MAR", "APR", "MAG", "GIU", "LUG", "AGO", "SET", "OTT", "NOV", "DIC"};

struct TRiepilogo {
    double M[13] = {};
    double T = 0;
};

// One service's row: A alone, A + B, or the share A / (A + B) in percent.
void AddRiepilogoRow(framework::TMemData &Tab, const char *Lettera, const IUNIDoubleCollectionPtr &A, bool Rapporto,
                     const IUNIDoubleCollectionPtr &B, TRiepilogo &Acc)
{
    using namespace dettaglio;
    auto valore = [&](double a, double b, bool conB) {
        if (!conB) return a;
        if (!Rapporto) return a + b;
        return std::fabs(a + b) <= 1e-8 ? 0.0 : a / (a + b) * 100;
    };
    auto testo = [&](double d) {
        if (!Rapporto) return Num(d, 0);
        return d == 0 || std::isnan(d) ? std::string("---") : Num(d, 0) + " %";
    };
    std::vector<std::pair<const char *, Variant>> r{{"Servizio", Variant(std::string(Lettera))}};
    for (int m = 1; m <= 12; ++m) {
        const double d = valore(Mese(A, m), Mese(B, m), B != nullptr);
        r.emplace_back(kCampiMese[m - 1], Variant(testo(d)));
        Acc.M[m] += d;
    }
    const double t = valore(Somma(A), Somma(B), B != nullptr);
    r.emplace_back("Totale", Variant(testo(t)));
    Acc.T += t;
    Riga(Tab, r);
}

} // namespace

void TStampaDettaglioCalcoli::FillRiepiloghi()
{
    using namespace dettaglio;
    const IUNICertificazionePtr &C = Certificazione;
    const std::pair<const char *, TUNIServizio> servizi[] = {{"H", ueServizioRiscaldamento},
                                                              {"C", ueServizioRaffrescamento},
                                                              {"W", ueServizioAcquaCalda},
                                                              {"V", ueServizioVentilazione},
                                                              {"L", ueServizioIlluminazione}};
    struct TTabella {
        framework::TMemData *T;
        const char *Prefisso, *Totale;
        bool ConB, Rapporto;
    };
    const TTabella tabelle[] = {
        {&RiepilogoEPRinn, "TOTEpRinn", "TOTEpRinnTotale", false, false},
        {&RiepilogoEP, "TOTEp", "TOTEpTOTALE", false, false},
        {&RiepilogoEPTot, "TOTEpTot", "TOTEpTotTotale", true, false},
        {&RiepilogoEPQR, "TOTEpQR", "TOTEpQRTotale", true, true},
    };
    TRiepilogo rinn, tot;
    for (const TTabella &t : tabelle) {
        Svuota(*t.T);
        TRiepilogo acc;
        for (const auto &[lettera, s] : servizi) {
            const auto ren = Servizio(C->GetQPren(), s), nren = Servizio(C->GetQPnren(), s);
            if (!t.ConB)
                AddRiepilogoRow(*t.T, lettera, t.T == &RiepilogoEP ? nren : ren, false, nullptr, acc);
            else
                AddRiepilogoRow(*t.T, lettera, ren, t.Rapporto, nren, acc);
        }
        if (t.T == &RiepilogoEPRinn) rinn = acc;
        if (t.T == &RiepilogoEPTot) tot = acc;
        if (t.Rapporto) {
            // The share of the month's totals, not the sum of the services' shares.
            auto quota = [](double r, double tt) {
                const double q = r / tt * 100;
                return std::isfinite(q) ? Num(q, 0) + " %" : std::string("---");
            };
            for (int m = 1; m <= 12; ++m) SetVar(std::string(t.Prefisso) + kCampiMese[m - 1], Variant(quota(rinn.M[m], tot.M[m])));
            SetVar(t.Totale, Variant(quota(rinn.T, tot.T)));
        } else {
            for (int m = 1; m <= 12; ++m) SetText(std::string(t.Prefisso) + kCampiMese[m - 1], acc.M[m], 0);
            SetText(t.Totale, acc.T, 0);
        }
        t.T->First();
    }
}

} // namespace kelvo::reports

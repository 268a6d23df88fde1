#include "engine/plants/CentraliElettriche.h"

#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/PlantsLocali.h"

#include <array>
#include <vector>

namespace kelvo::engine {

namespace {

double Valore(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese)
{
    return S->GetServizio(Servizio)->GetValue(Mese);
}

void Imposta(const IUNIServiziDoubleCollectionPtr &S, TUNIServizio Servizio, int Mese, double Valore)
{
    S->GetServizio(Servizio)->SetValue(Mese, Valore);
}

// The services of a set, in order.
std::vector<TUNIServizio> Elenco(TUNIServizi Servizi)
{
    std::vector<TUNIServizio> r;
    for (int o = 0; o < kServiziCount; ++o)
        if (Servizi.Contains(ServizioAt(o))) r.push_back(ServizioAt(o));
    return r;
}

// One linked consumer with the services whose electricity the production may cover.
struct TConsumatore {
    IUNICentraleElettricaItemPtr Item;
    std::vector<TUNIServizio> Servizi;
    // What makes its demand per service: a heating plant's auxiliaries and
    // the electricity its generators take in, or a zone's auxiliaries.
    std::vector<IUNIServiziDoubleCollectionPtr> Serie;
    // A zone's appliance demand; nullptr for a heating plant.
    IUNIDoubleCollectionPtr QauxApp;
    // The fans of a heating plant's air-handling unit, its ventilation
    // demand; nullptr for a zone and a plant without a unit.
    IUNIDoubleCollectionPtr Ventilatori;

    double Domanda(TUNIServizio s, int m) const
    {
        if (s == TUNIServizio::ueServizioVentilazione && Ventilatori) return Ventilatori->GetValue(m);
        double d = 0;
        for (const auto &S : Serie) d += Valore(S, s, m);
        return d;
    }
    // Each series' yearly sum skips its NaN months.
    double DomandaAnnua(TUNIServizio s) const
    {
        if (s == TUNIServizio::ueServizioVentilazione && Ventilatori) return Ventilatori->Sum();
        double d = 0;
        for (const auto &S : Serie) d += S->GetServizio(s)->Sum();
        return d;
    }
};

// The fans of the plant's air-handling unit, kWh a month; nullptr without a unit.
IUNIDoubleCollectionPtr Ventilatori(const IUNICentraleTermica &Centrale)
{
    if (!Centrale.GetHasUTA()) return nullptr;
    IUNIUTAPtr uta = Centrale.GetUTA();
    auto v = std::make_shared<TUNIDoubleCollection>();
    v->Add(uta->GetQauxsup());
    v->Add(uta->GetQauxext());
    return v;
}

// The four shares of one (service, month) written on a link.
void ImpostaQuote(const TConsumatore &C, TUNIServizio s, int m, double Z, double fU, double fR, double fS, double fE)
{
    Imposta(C.Item->GetQelused(), s, m, Z * fU);
    Imposta(C.Item->GetQelrdel(), s, m, Z * fR);
    Imposta(C.Item->GetQelsurplus(), s, m, Z * fS);
    Imposta(C.Item->GetQelexp(), s, m, Z * fE);
}

} // namespace

// ---------------------------------------------------------------------------

TUNICentraleElettrica::TUNICentraleElettrica(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FGeneratori(std::make_shared<TUNIGeneratoriFV>(this)),
      FQelprod(std::make_shared<TUNIDoubleCollection>(this)),
      FQelin(std::make_shared<TUNIServiziDoubleCollection>(this, kTuttiServizi)),
      FQelinApp(std::make_shared<TUNIDoubleCollection>(this)),
      FQelused(std::make_shared<TUNIDoubleCollection>(this)),
      FQeldelgross(std::make_shared<TUNIDoubleCollection>(this)),
      FQelsurplus(std::make_shared<TUNIDoubleCollection>(this)),
      FQelrdel(std::make_shared<TUNIDoubleCollection>(this)),
      FQelexp(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNICentraleElettrica)
{
    using T = TUNICentraleElettrica;
    P.Add("Generatori", &T::FGeneratori);
    P.Add("Qelprod", &T::FQelprod);
    P.Add("Qelin", &T::FQelin);
    P.Add("QelinApp", &T::FQelinApp);
    P.Add("Qelused", &T::FQelused);
    P.Add("Qeldelgross", &T::FQeldelgross);
    P.Add("Qelsurplus", &T::FQelsurplus);
    P.Add("Qelrdel", &T::FQelrdel);
    P.Add("Qelexp", &T::FQelexp);
}

IUNIEnginePtr TUNICentraleElettrica::GetEngine() const
{
    return kelvo::engine::GetEngine(const_cast<TUNICentraleElettrica *>(this)->SharedSelf<IInterface>());
}

IUNIZoneTermicheListPtr TUNICentraleElettrica::GetZoneTermiche(bool SoloCalcolate) const
{
    auto lista = std::make_shared<TUNIListOf<IUNIZonaTermica>>();
    IUNIEnginePtr engine = GetEngine();
    if (!engine) return lista;
    const void *identita = ObjectIdentity(static_cast<const IInterface *>(this));
    IUNIZoneTermicheListPtr tutte = engine->GetZoneTermiche();
    for (int i = 0; i < tutte->GetCount(); ++i) {
        IUNIZonaTermicaPtr zona = tutte->GetItem(i);
        auto z = Supports<TUNIZonaTermica>(zona);
        if (!z || (SoloCalcolate && !z->GetCalcolata())) continue;
        IUNICentraleElettricaItemPtr item = z->GetCentraleElettrica();
        if (item && ObjectIdentity(item->GetCentraleElettrica()) == identita) lista->Add(zona);
    }
    return lista;
}

IUNICentraliTermicheListPtr TUNICentraleElettrica::GetCentraliTermiche() const
{
    auto lista = std::make_shared<TUNIListOf<IUNICentraleTermica>>();
    IUNIEnginePtr engine = GetEngine();
    if (!engine) return lista;
    IUNICentraliTermichePtr centrali = engine->GetCentraliTermiche();
    if (!centrali) return lista;
    const void *identita = ObjectIdentity(static_cast<const IInterface *>(this));
    for (int i = 0; i < centrali->GetCount(); ++i) {
        IUNICentraleTermicaPtr centrale = centrali->GetItem(i);
        IUNICentraleElettricaItemPtr item = centrale->GetCentraleElettrica();
        if (item && ObjectIdentity(item->GetCentraleElettrica()) == identita) lista->Add(centrale);
    }
    return lista;
}

void TUNICentraleElettrica::Calcola()
{
    FQelprod->Clear();
    for (int i = 0; i < FGeneratori->GetCount(); ++i) {
        IUNIGeneratoreFVPtr generatore = FGeneratori->GetItem(i);
        generatore->Calcola();
        FQelprod->Add(generatore->GetQelout());
    }
    CalcolaRipartizione();
}

void TUNICentraleElettrica::CalcolaRipartizione()
{
    FQelin->Clear();
    for (const auto &s : {FQelinApp, FQelused, FQeldelgross, FQelsurplus, FQelrdel, FQelexp}) s->Clear();

    IUNIEnginePtr engine = GetEngine();
    const TUNIServizi servizi = engine ? engine->GetEnergiaElettricaProdottaServizi() : TUNIServizi{};
    const bool annuale = engine && engine->GetEnergiaElettricaProdottaRipartizioneAnnuale();

    // The consumers: the heating plants first, then the calculated zones, each in the engine's order.
    std::vector<TConsumatore> consumatori;
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche();
    for (int i = 0; i < centrali->GetCount(); ++i) {
        IUNICentraleTermicaPtr c = centrali->GetItem(i);
        IUNIDoubleCollectionPtr ventilatori = Ventilatori(*c);
        TUNIServizi serviti = c->GetServizi();
        if (ventilatori) serviti += TUNIServizi{TUNIServizio::ueServizioVentilazione};
        consumatori.push_back({c->GetCentraleElettrica(), Elenco(serviti * servizi),
                               {c->GetQaux(), c->GetQelinusable()}, nullptr, ventilatori});
    }
    IUNIZoneTermicheListPtr zone = GetZoneTermiche(true);
    for (int i = 0; i < zone->GetCount(); ++i) {
        auto z = Supports<TUNIZonaTermica>(zone->GetItem(i));
        consumatori.push_back({z->GetCentraleElettrica(), Elenco(servizi), {z->GetQaux()}, z->GetQauxApp(), nullptr});
    }

    // A link keeps only what this calculation gives it: shares of a service
    // no longer covered must not survive from an earlier run.
    for (const TConsumatore &c : consumatori) {
        for (const auto &q : {c.Item->GetQelused(), c.Item->GetQelrdel(), c.Item->GetQelsurplus(), c.Item->GetQelexp()})
            q->Clear();
        c.Item->GetQelusedApp()->Clear();
    }

    // Demand per service and for appliances; the appliances always count.
    for (const TConsumatore &c : consumatori) {
        for (TUNIServizio s : c.Servizi)
            for (int m = 1; m <= 12; ++m)
                FQelin->GetServizio(s)->SetValue(m, Valore(FQelin, s, m) + c.Domanda(s, m));
        if (c.QauxApp) FQelinApp->Add(c.QauxApp);
    }
    TUNIMonthValues T;
    for (int m = 1; m <= 12; ++m) {
        double t = FQelinApp->GetValue(m);
        for (TUNIServizio s : Elenco(servizi)) t += Valore(FQelin, s, m);
        T[m] = t;
    }

    // The month's balance.
    for (int m = 1; m <= 12; ++m) {
        const double P = FQelprod->GetValue(m);
        const double used = T[m] < P ? T[m] : P;
        FQelused->SetValue(m, used);
        FQeldelgross->SetValue(m, T[m] - used);
        FQelsurplus->SetValue(m, P - used);
    }

    // Over the year the surplus first covers the demand left uncovered
    // (redelivered), the rest is exported.
    const double U = FQelused->Sum(), S = FQelsurplus->Sum(), D = FQeldelgross->Sum();
    const double R = D < S ? D : S;
    const double E = S - R;
    if (D > kEps)
        for (int m = 1; m <= 12; ++m) FQelrdel->SetValue(m, FQeldelgross->GetValue(m) / D * R);
    if (S > kEps)
        for (int m = 1; m <= 12; ++m) FQelexp->SetValue(m, FQelsurplus->GetValue(m) / S * E);
    double Tt = 0;
    for (int m = 1; m <= 12; ++m)
        if (T[m] == T[m]) Tt += T[m];

    if (!annuale) {
        // Each consumer's share of the month in proportion to its demand of the month.
        for (int m = 1; m <= 12; ++m) {
            double rU = 0, rR = 0, rS = 0, rE = 0;
            if (T[m] > kEps) {
                rU = FQelused->GetValue(m) / T[m];
                rR = FQelrdel->GetValue(m) / T[m];
                rS = FQelsurplus->GetValue(m) / T[m];
                rE = FQelexp->GetValue(m) / T[m];
            }
            for (const TConsumatore &c : consumatori) {
                for (TUNIServizio s : c.Servizi) ImpostaQuote(c, s, m, c.Domanda(s, m), rU, rR, rS, rE);
                if (c.QauxApp) c.Item->GetQelusedApp()->SetValue(m, c.QauxApp->GetValue(m) * rU);
            }
        }
        return;
    }

    // The yearly totals spread over the consumers by their yearly demand and
    // over the months by the month's share of the service's yearly demand.
    double Ys[kServiziCount] = {0, 0, 0, 0, 0};
    for (TUNIServizio s : Elenco(servizi)) Ys[int(s)] = FQelin->GetServizio(s)->Sum();
    const double A = FQelinApp->Sum();
    // The year's total demand divides every factor: a year without demand has nothing to share.
    const bool conDomanda = Tt > kEps;
    std::vector<double> annuaApp(consumatori.size(), 0);
    std::vector<std::array<double, kServiziCount>> annua(consumatori.size());
    for (size_t k = 0; k < consumatori.size(); ++k) {
        const TConsumatore &c = consumatori[k];
        annua[k].fill(0);
        for (TUNIServizio s : c.Servizi) annua[k][size_t(s)] = c.DomandaAnnua(s);
        if (c.QauxApp) annuaApp[k] = c.QauxApp->Sum();
    }
    for (int m = 1; m <= 12; ++m) {
        double fU[kServiziCount] = {}, fR[kServiziCount] = {}, fS[kServiziCount] = {}, fE[kServiziCount] = {};
        for (TUNIServizio s : Elenco(servizi)) {
            const int o = int(s);
            if (!conDomanda || Ys[o] <= kEps) continue;
            const double q = Valore(FQelin, s, m) / Ys[o];
            fU[o] = q * (U / Tt);
            fR[o] = q * (R / Tt);
            fS[o] = q * (S / Tt);
            fE[o] = q * (E / Tt);
        }
        const double fA = conDomanda && A > kEps ? FQelinApp->GetValue(m) * (U / Tt) / A : 0;
        for (size_t k = 0; k < consumatori.size(); ++k) {
            const TConsumatore &c = consumatori[k];
            for (TUNIServizio s : c.Servizi) {
                const int o = int(s);
                ImpostaQuote(c, s, m, annua[k][size_t(o)], fU[o], fR[o], fS[o], fE[o]);
            }
            if (c.QauxApp) c.Item->GetQelusedApp()->SetValue(m, annuaApp[k] * fA);
        }
    }
}

KELVO_PROPERTIES(TUNICentraliElettriche) {}

// ---------------------------------------------------------------------------

TUNICentraleElettricaItem::TUNICentraleElettricaItem(IXMLPersistent *AOwner)
    : TXMLPersistent(AOwner),
      FQelused(std::make_shared<TUNIServiziDoubleCollection>(this, kTuttiServizi)),
      FQelusedApp(std::make_shared<TUNIDoubleCollection>(this)),
      FQelrdel(std::make_shared<TUNIServiziDoubleCollection>(this, kTuttiServizi)),
      FQelsurplus(std::make_shared<TUNIServiziDoubleCollection>(this, kTuttiServizi)),
      FQelexp(std::make_shared<TUNIServiziDoubleCollection>(this, kTuttiServizi))
{
}

KELVO_PROPERTIES(TUNICentraleElettricaItem)
{
    using T = TUNICentraleElettricaItem;
    P.Add("ID", &T::FID);
    P.Add("Qelused", &T::FQelused);
    P.Add("QelusedApp", &T::FQelusedApp);
    P.Add("Qelrdel", &T::FQelrdel);
    P.Add("Qelsurplus", &T::FQelsurplus);
    P.Add("Qelexp", &T::FQelexp);
}

IUNICentraleElettricaPtr TUNICentraleElettricaItem::GetCentraleElettrica() const
{
    // ID 0 is "not linked", even when a plant was left without an ID.
    if (FID == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNICentraleElettricaItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    IUNICentraliElettrichePtr centrali = engine->GetCentraliElettriche();
    return centrali ? centrali->FindByID(FID) : nullptr;
}

void TUNICentraleElettricaItem::SetCentraleElettrica(const IUNICentraleElettricaPtr &Value)
{
    FID = Value ? Value->GetID() : 0;
}

} // namespace kelvo::engine

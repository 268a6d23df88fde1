// Reading the engine's monthly series for one record of the energy needs of
// the complete national certificate XML: a month (1..12) or the whole year (-1).
#pragma once

#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "engine/core/Collections.h"
#include "engine/core/Servizi.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "reports/APEUtils.h"

#include <cmath>
#include <memory>

namespace kelvo::certificates::periodo {

// The month's value, or the year's sum with the NaN months skipped.
inline double Valore(const engine::IUNIDoubleCollectionPtr &s, int Periodo)
{
    if (!s) return 0;
    return Periodo < 0 ? s->Sum() : s->GetValue(Periodo);
}

inline double Valore(const engine::IUNIServiziDoubleCollectionPtr &s, engine::TUNIServizio Servizio, int Periodo)
{
    return s ? Valore(s->GetServizio(Servizio), Periodo) : 0.0;
}

// A plant's monthly term weighted by a link's monthly share of the service:
// the month's product, or the sum of the twelve products (the months whose
// product is not a number skipped, as the yearly sums do).
inline double Pesato(const engine::IUNIDoubleCollectionPtr &x, const engine::IUNICentraleTermicaItem &Link,
                     engine::TUNIServizio Servizio, int Periodo)
{
    if (!x) return 0;
    if (Periodo > 0) return x->GetValue(Periodo) * Link.GetFattore(Servizio, Periodo);
    double s = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = x->GetValue(m) * Link.GetFattore(Servizio, m);
        if (!std::isnan(v)) s += v;
    }
    return s;
}

// What a generator takes in for the service, as its balance counts it
// (reports::GenerationInput), weighted by the link's share like Pesato.
inline double IngressoPesato(const engine::IUNIGeneratorePtr &g, const engine::IUNICentraleTermicaItem &Link,
                             engine::TUNIServizio Servizio, int Periodo)
{
    if (Periodo > 0) return reports::GenerationInput(g, Servizio, Periodo) * Link.GetFattore(Servizio, Periodo);
    double s = 0;
    for (int m = 1; m <= 12; ++m) {
        const double v = reports::GenerationInput(g, Servizio, m) * Link.GetFattore(Servizio, m);
        if (!std::isnan(v)) s += v;
    }
    return s;
}

// The generation part's efficiency from its own figures: what the
// generators give over what they take in (given plus lost).
inline double RendimentoGenerazione(double QgOut, double Qlg) { return QgOut / (QgOut + Qlg); }

// Days of the period in a year of 365 days.
inline int Giorni(int Periodo)
{
    static const int giorni[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return Periodo < 0 ? 365 : giorni[(Periodo - 1) % 12];
}

// A value of the record: get-or-append by name, 2 decimals.
inline void Scrivi(const IXMLNodePtr &Parent, const std::string &Name, double x)
{
    Parent->GetChild(Name)->SetText(NumeroXMLCompleto(x, 2));
}

// The subsystems of a heating or cooling plant part of a record, in the
// order the file lists them.
struct TImpiantoClimatizzazione {
    double QeOut = 0, Qle = 0, EtaE = 0, Qlr = 0, EtaR = 0, QdOut = 0, Qld = 0, EtaD = 0, Qla = 0, QgOut = 0, Qlg = 0,
           AuxE = 0, AuxD = 0, AuxG = 0;
};

// A zone's heating or cooling systems added in: emission, control and
// distribution terms and their auxiliaries.
template <class TSistema, class TSistemiPtr>
void SommaSistemi(const TSistemiPtr &Sistemi, int Periodo, TImpiantoClimatizzazione &s)
{
    if (!Sistemi) return;
    for (int i = 0; i < Sistemi->GetCount(); ++i) {
        const auto sistema = std::dynamic_pointer_cast<TSistema>(Sistemi->GetItem(i));
        if (!sistema) continue;
        s.QeOut += Valore(sistema->GetQdout(), Periodo);
        s.Qle += Valore(sistema->GetQle(), Periodo);
        s.Qlr += Valore(sistema->GetQlc(), Periodo);
        s.AuxE += Valore(sistema->GetQeaux(), Periodo);
        s.AuxD += Valore(sistema->GetQdaux(), Periodo);
        if (const engine::IUNIDistribuzionePtr d = sistema->GetDistribuzione()) {
            s.QdOut += Valore(d->GetQdlr(), Periodo);
            s.Qld += Valore(d->GetQdl(), Periodo);
        }
    }
}

// A linked plant's tanks and generators added in with the link's share of
// the service: storage and generation losses, generation auxiliaries.
inline void SommaCentrale(const engine::IUNICentraleTermicaItem &Link, const engine::IUNICentraleTermica &Centrale,
                          engine::TUNIServizio Servizio, int Periodo, TImpiantoClimatizzazione &s)
{
    if (const engine::IUNIAccumuliPtr accumuli = Centrale.GetAccumuli())
        for (int i = 0; i < accumuli->GetCount(); ++i)
            s.Qla += Pesato(accumuli->GetItem(i)->GetQl(), Link, Servizio, Periodo);
    const engine::IUNIGeneratoriPtr generatori = Centrale.GetGeneratori();
    for (int i = 0; generatori && i < generatori->GetCount(); ++i) {
        const engine::IUNIGeneratorePtr g = generatori->GetItem(i);
        s.Qlg += IngressoPesato(g, Link, Servizio, Periodo) -
                 Pesato(g->GetQgnout()->GetServizio(Servizio), Link, Servizio, Periodo);
        s.AuxG += Pesato(g->GetQgnaux()->GetServizio(Servizio), Link, Servizio, Periodo);
    }
}

// The service's "impianto": emission, control, distribution, storage,
// generation and auxiliaries (efficiencies in per cent).
inline IXMLNodePtr ScriviImpianto(const IXMLNodePtr &Servizio, const TImpiantoClimatizzazione &s)
{
    const IXMLNodePtr impianto = Servizio->AddChild("impianto");
    const IXMLNodePtr emissione = impianto->AddChild("emissione");
    Scrivi(emissione, "QeOut", s.QeOut);
    Scrivi(emissione, "Qle", s.Qle);
    Scrivi(emissione, "ETAe", s.EtaE * 100);
    const IXMLNodePtr regolazione = impianto->AddChild("regolazione");
    Scrivi(regolazione, "Qlr", s.Qlr);
    Scrivi(regolazione, "ETAr", s.EtaR * 100);
    const IXMLNodePtr distribuzione = impianto->AddChild("distribuzione");
    Scrivi(distribuzione, "QdOut", s.QdOut);
    Scrivi(distribuzione, "Qld", s.Qld);
    Scrivi(distribuzione, "ETAd", s.EtaD * 100);
    Scrivi(impianto->AddChild("accumulo"), "Qla", s.Qla);
    const IXMLNodePtr generazione = impianto->AddChild("generazione");
    Scrivi(generazione, "QgOut", s.QgOut);
    Scrivi(generazione, "Qlg", s.Qlg);
    Scrivi(generazione, "ETAg", RendimentoGenerazione(s.QgOut, s.Qlg) * 100);
    Scrivi(generazione, "Qintegrazione", 0);
    const IXMLNodePtr ausiliari = impianto->AddChild("ausiliariElettrici");
    Scrivi(ausiliari, "ausiliariEmissione", s.AuxE);
    Scrivi(ausiliari, "ausiliariDistribuzione", s.AuxD);
    Scrivi(ausiliari, "ausiliariGenerazione", s.AuxG);
    return impianto;
}

} // namespace kelvo::certificates::periodo

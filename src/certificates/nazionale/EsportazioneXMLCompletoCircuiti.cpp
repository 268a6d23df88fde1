// The complete national certificate XML: the distribution circuits of a
// plant (hydraulic, hot-water and air), their pipes and monthly results.
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/Tubazioni.h"

#include <algorithm>

namespace kelvo::certificates {

using impianti::Anno;
using impianti::Booleano;
using impianti::DodiciValori;
using impianti::Intero;
using impianti::M;
using impianti::Mese;
using impianti::Numero;
using impianti::ValoriMeseAnno;
using impianti::ZoneServite;
using engine::TUNIFluidoTermovettore;
using engine::TUNIServizio;

namespace {

// Writes the circuits through which a plant distributes heating, cooling, hot water and air, each
// with its efficiency, temperatures and results. The three public writers first check the carrier
// of the distribution and add nothing when it does not match. They then describe the network from
// the distribution, while needs, inputs and zone temperatures come from the zones the plant
// serves. This enumeration carries the chosen side through the shared helpers, so that supply,
// need and input of a circuit belong to the same service.
enum class TLato { Riscaldamento, Raffrescamento, AcquaCalda };

// The carriers form a set, so a mixed network passes both this test and the one for air, and can
// get hydraulic as well as air circuits.
bool Acqua(const engine::IUNIDistribuzione &d)
{
    return d.GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
}
bool Aria(const engine::IUNIDistribuzione &d)
{
    return d.GetFluidoTermovettore().Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
}

// Hot water is the default branch, here and in IngressoZona. The two must map a side to the same
// service, because Risultati subtracts the need of these systems from that input. Callers test the
// returned list for null before walking it.
engine::IUNISistemiPtr Sistemi(const engine::TUNIZonaTermica &z, TLato lato)
{
    switch (lato) {
    case TLato::Riscaldamento: return z.GetSistemiRiscaldamento();
    case TLato::Raffrescamento: return z.GetSistemiRaffrescamento();
    default: return z.GetSistemiAcquaCalda();
    }
}

// Input is held per zone, while the need is summed over the zone's systems; Risultati brings both
// to plant level.
engine::IUNIDoubleCollectionPtr IngressoZona(const engine::TUNIZonaTermica &z, TLato lato)
{
    switch (lato) {
    case TLato::Riscaldamento: return z.GetQdinh();
    case TLato::Raffrescamento: return z.GetQdinc();
    default: return z.GetQdinw();
    }
}

// The mean fluid temperature of a zone's systems on one side in a month:
// the highest supply and the lowest return, a 0 taking the first place.
double TemperaturaZona(const engine::TUNIZonaTermica &z, TLato lato, int m)
{
    // Zero means "no value yet". Systems at 70/55 and 45/35 give tmax 70 and tmin 35, hence 52.5,
    // which is not the mean of the two systems' own means (62.5 and 40). A zone without systems or
    // distributions gives 0.
    double tmax = 0, tmin = 0;
    const auto sistemi = Sistemi(z, lato);
    for (int k = 0; sistemi && k < sistemi->GetCount(); ++k) {
        const auto d = sistemi->GetItem(k)->GetDistribuzione();
        // A system without a distribution has no fluid temperatures and must not affect the
        // extremes.
        if (!d) continue;
        const double tf = Mese(d->GetTf(), m), tr = Mese(d->GetTr(), m);
        tmax = tmax == 0 ? tf : std::max(tmax, tf);
        tmin = tmin == 0 ? tr : std::min(tmin, tr);
    }
    return (tmax + tmin) / 2;
}

// "fonteRendimento", and the pipes of an analytical network.
void Tubazioni(const IXMLNodePtr &circuito, const engine::IUNIDistribuzione &d, int tipo)
{
    // The simplified method has no pipes to describe, so the circuit gets source 1 and no pipe
    // list. Any other method gets source 0 and the list element, which stays empty when there are
    // no pipes.
    if (d.GetMetodo() == engine::TUNIDistribuzioneMetodo::ueDistribuzioneMetodoSemplificato) {
        Intero(circuito, "fonteRendimento", 1);
        return;
    }
    Intero(circuito, "fonteRendimento", 0);
    const IXMLNodePtr lista = circuito->AddChild("listaTubazioni");
    const auto tubi = d.GetTubazioniAcqua();
    for (int i = 0; tubi && i < tubi->GetCount(); ++i) {
        const auto t = tubi->GetItem(i);
        const IXMLNodePtr e = lista->AddChild("tubazione");
        // The kind comes from the caller and is the same for every pipe of the circuit.
        Intero(e, "tipo", tipo);
        Numero(e, "trasmittanza", t->GetU());
        Booleano(e, "presenzaIsolamento", t->GetIsolata());
        Numero(e, "lunghezza", t->GetL());
        DodiciValori(e->AddChild("temperatureUbicazione"), [&](int m) { return Mese(t->GetTa(), m); });
    }
}

// The results of a circuit: the need and input of every zone the plant
// serves, the network's auxiliaries; its losses and efficiency from the same
// need and input (the generators' output may hold storage losses and a
// ventilation unit's coil, which are not the network's).
void Risultati(const IXMLNodePtr &circuito, const engine::IUNICentraleTermica &c, TLato lato,
               const std::function<double(int)> &elettrica, double elettricaAnno)
{
    // The zone list is taken once and shared by the monthly functions and the yearly totals, so
    // that all figures cover the same zones.
    const auto zone = ZoneServite(c);
    // Need of one month: what the distribution delivers to the systems of this side, summed over
    // all served zones. The lambdas refer to local variables and are valid only within this call.
    const auto fabbisogno = [&](int m) {
        double x = 0;
        for (const auto *z : zone) {
            const auto sistemi = Sistemi(*z, lato);
            for (int k = 0; sistemi && k < sistemi->GetCount(); ++k) x += Mese(sistemi->GetItem(k)->GetQdout(), m);
        }
        return x;
    };
    // Yearly totals are built from the yearly value of each collection, not by adding the twelve
    // monthly results computed here.
    double fabbisognoAnno = 0, ingressoAnno = 0;
    for (const auto *z : zone) {
        const auto sistemi = Sistemi(*z, lato);
        for (int k = 0; sistemi && k < sistemi->GetCount(); ++k) fabbisognoAnno += Anno(sistemi->GetItem(k)->GetQdout());
        ingressoAnno += Anno(IngressoZona(*z, lato));
    }
    const auto ingresso = [&](int m) {
        double x = 0;
        for (const auto *z : zone) x += Mese(IngressoZona(*z, lato), m);
        return x;
    };
    const IXMLNodePtr risultati = circuito->AddChild("risultati");
    // Losses are input minus need, and efficiency is need over input: a need of 900 with an input
    // of 1000 gives losses of 100 and an efficiency of 0.9. The yearly efficiency is the ratio of
    // the yearly totals, so months with a large input weigh more than in a mean of monthly ratios.
    ValoriMeseAnno(risultati, {{"fabbisogno", fabbisogno, fabbisognoAnno},
                               {"energiaInIngresso", ingresso, ingressoAnno},
                               {"perdite", [&](int m) { return ingresso(m) - fabbisogno(m); },
                                ingressoAnno - fabbisognoAnno},
                               {"energiaElettrica", elettrica, elettricaAnno},
                               {"efficienza", [&](int m) { return fabbisogno(m) / ingresso(m); },
                                fabbisognoAnno / ingressoAnno}});
}

}  // namespace

void TEsportazioneXMLCompleto::WriteCircuitoIdraulico(const IXMLNodePtr &distribuzione,
                                                      const engine::IUNIDistribuzione &Distribuzione,
                                                      const engine::IUNICentraleTermica &Centrale, int TipoTubazione,
                                                      bool Riscaldamento)
{
    // A network without water adds nothing, not even an empty "circuito" element.
    if (!Acqua(Distribuzione)) return;
    const TLato lato = Riscaldamento ? TLato::Riscaldamento : TLato::Raffrescamento;
    const auto zone = ZoneServite(Centrale);
    // With the users' data, one circuit per served zone at that zone's temperatures.
    const size_t n = Distribuzione.GetUsaDatiUtenza() ? zone.size() : 1;
    // Without the users' data this runs once and the zone list is not indexed, so a plant with no
    // zones still gets its circuit. With them, no zones means no circuits.
    for (size_t i = 0; i < n; ++i) {
        const IXMLNodePtr c = distribuzione->AddChild("circuito")->AddChild("circuitoIdraulico");
        c->GetChild("descrizione")->SetText("");
        // The format takes efficiencies with two decimals.
        c->GetChild("rendimento")->SetText(NumeroXMLCompleto(Distribuzione.GetetaD(), 2));
        Tubazioni(c, Distribuzione, TipoTubazione);
        const IXMLNodePtr t = c->AddChild("temperaturaMediaFluido");
        // Each zone's circuit takes the mean of the extremes of that zone's systems; the single
        // circuit takes the network's own supply and return, for example (55 + 45) / 2 = 50.
        if (Distribuzione.GetUsaDatiUtenza())
            DodiciValori(t, [&](int m) { return TemperaturaZona(*zone[i], lato, m); });
        else
            DodiciValori(t, [&](int m) {
                return (Mese(Distribuzione.GetTr(), m) + Mese(Distribuzione.GetTf(), m)) / 2;
            });
        // The results cover the whole plant, whichever zone gave the temperatures. Only the
        // water-side auxiliaries count here; those of the air side go with the air circuits.
        Risultati(c, Centrale, lato, M(Distribuzione.GetQdauxw()), Anno(Distribuzione.GetQdauxw()));
    }
}

void TEsportazioneXMLCompleto::WriteCircuitoACS(const IXMLNodePtr &distribuzione,
                                                const engine::IUNIDistribuzione &Distribuzione,
                                                const engine::IUNICentraleTermica &Centrale, int TipoTubazione)
{
    // Water is required even if the network also carries air; the air then only adds to the
    // auxiliaries below.
    if (!Acqua(Distribuzione)) return;
    const IXMLNodePtr c = distribuzione->AddChild("circuito")->AddChild("circuitoACS");
    c->GetChild("descrizione")->SetText("");
    c->GetChild("rendimento")->SetText(NumeroXMLCompleto(Distribuzione.GetetaD(), 2));
    Tubazioni(c, Distribuzione, TipoTubazione);
    // This circuit takes a single temperature instead of twelve, formed from the January supply
    // and return: 48 and 40 give 44. The -1 leaves the value unrounded.
    c->GetChild("temperaturaMediaFluido")
        ->SetText(NumeroXMLCompleto((Mese(Distribuzione.GetTf(), 1) + Mese(Distribuzione.GetTr(), 1)) / 2, -1));
    // The auxiliaries of the carriers the network has.
    const bool aria = Aria(Distribuzione);
    // The monthly function and the yearly total passed below must apply the same carrier test, or
    // the year would not match its months.
    const auto elettrica = [&](int m) {
        return (aria ? Mese(Distribuzione.GetQdauxa(), m) : 0.0) + Mese(Distribuzione.GetQdauxw(), m);
    };
    Risultati(c, Centrale, TLato::AcquaCalda, elettrica,
              (aria ? Anno(Distribuzione.GetQdauxa()) : 0.0) + Anno(Distribuzione.GetQdauxw()));
}

void TEsportazioneXMLCompleto::WriteCircuitoAeraulico(const IXMLNodePtr &distribuzione,
                                                      const engine::IUNIDistribuzione &Distribuzione,
                                                      const engine::IUNICentraleTermica &Centrale, bool Riscaldamento)
{
    if (!Aria(Distribuzione)) return;
    const TLato lato = Riscaldamento ? TLato::Riscaldamento : TLato::Raffrescamento;
    // Air circuits are written per served zone in every case, with no switch for the users' data.
    // The duct list and the efficiency are those of the distribution and repeat in each circuit;
    // the air temperature is the zone's.
    for (const auto *z : ZoneServite(Centrale)) {
        const IXMLNodePtr c = distribuzione->AddChild("circuito")->AddChild("circuitoAeraulico");
        c->GetChild("descrizione")->SetText("");
        c->GetChild("rendimento")->SetText(NumeroXMLCompleto(Distribuzione.GetetaD(), 2));
        const IXMLNodePtr canali = c->AddChild("listaCanali");
        const auto condotti = Distribuzione.GetTubazioniAria();
        for (int i = 0; condotti && i < condotti->GetCount(); ++i) {
            const auto t = condotti->GetItem(i);
            const IXMLNodePtr e = canali->AddChild("canale");
            // A balanced duct has no direction of its own.
            switch (t->GetTipoFlusso()) {
            case engine::TUNITipoFlusso::ueVentilazioneImmissione: Intero(e, "tipo", 0); break;
            case engine::TUNITipoFlusso::ueVentilazioneEstrazione: Intero(e, "tipo", 1); break;
            default: break;
            }
            Numero(e, "trasmittanza", t->GetU());
            Numero(e, "lunghezza", t->GetL());
            DodiciValori(e->AddChild("temperatureUbicazione"), [&](int m) { return Mese(t->GetTa(), m); });
        }
        DodiciValori(c->AddChild("temperaturaAria"), [&](int m) { return TemperaturaZona(*z, lato, m); });
        // Only the air-side auxiliaries are passed, the counterpart of the water-side ones in the
        // hydraulic circuit.
        Risultati(c, Centrale, lato, M(Distribuzione.GetQdauxa()), Anno(Distribuzione.GetQdauxa()));
    }
}

}  // namespace kelvo::certificates

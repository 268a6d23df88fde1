#include "reports/APEUtils.h"

#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriModelli.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

using enum TUNIServizio;
using IUNICentraleTermicaItemPtr = std::shared_ptr<IUNICentraleTermicaItem>;

// What each efficiency family reads, by service.
struct TColonne {
    TUNIServizio Servizio;
    IUNIDoubleCollectionPtr (*Fabbisogno)(const TUNIZonaTermica &);
    IUNISistemiPtr (*Sistemi)(const TUNIZonaTermica &);
    IUNIDoubleCollectionPtr (*IngressoDistribuzione)(const IUNIResults &);
    IUNIDoubleCollectionPtr (*IngressoCentrale)(const IUNICentraleTermica &);
    IUNIDoubleCollectionPtr (*Quota)(const IUNICentraleTermicaItem &);
    IUNIDoubleCollectionPtr (*UscitaGenerazione)(const IUNIResults &);
    // The generators' input as their balance counts it (GenerationInput),
    // solar collectors included; otherwise the fuel or electricity of every
    // generator but the collectors.
    bool IngressoBilancio = false;
};

const TColonne kRiscaldamento{
    ueServizioRiscaldamento,
    [](const TUNIZonaTermica &z) { return z.GetQh1(); },
    [](const TUNIZonaTermica &z) -> IUNISistemiPtr { return z.GetSistemiRiscaldamento(); },
    [](const IUNIResults &r) { return r.GetQdinh(); },
    [](const IUNICentraleTermica &c) { return c.GetQdinh(); },
    [](const IUNICentraleTermicaItem &l) { return l.Getfh(); },
    [](const IUNIResults &r) { return r.GetQgnouth(); },
};
const TColonne kRaffrescamento{
    ueServizioRaffrescamento,
    [](const TUNIZonaTermica &z) { return z.GetQCeff(); },
    [](const TUNIZonaTermica &z) -> IUNISistemiPtr { return z.GetSistemiRaffrescamento(); },
    [](const IUNIResults &r) { return r.GetQdinc(); },
    [](const IUNICentraleTermica &c) { return c.GetQdinc(); },
    [](const IUNICentraleTermicaItem &l) { return l.Getfc(); },
    [](const IUNIResults &r) { return r.GetQgnoutc(); },
};
const TColonne kAcquaCalda{
    ueServizioAcquaCalda,
    [](const TUNIZonaTermica &z) { return z.GetQWnd(); },
    [](const TUNIZonaTermica &z) -> IUNISistemiPtr { return z.GetSistemiAcquaCalda(); },
    [](const IUNIResults &r) { return r.GetQdinw(); },
    [](const IUNICentraleTermica &c) { return c.GetQdinw(); },
    [](const IUNICentraleTermicaItem &l) { return l.Getfw(); },
    [](const IUNIResults &r) { return r.GetQgnoutw(); },
    true,
};

// The emission-loss series of a system; hot-water systems have none.
IUNIDoubleCollectionPtr Perdite(const IUNISistemaPtr &Sistema)
{
    if (auto h = Supports<IUNISistemaRiscaldamento>(Sistema)) return h->GetQle();
    if (auto c = Supports<IUNISistemaRaffrescamento>(Sistema)) return c->GetQle();
    return nullptr;
}

// The certified zones: for each unit item in order, each zone of its unit in
// order. An item whose dwelling unit the engine does not have is passed over.
template <class F>
void PerZonaCertificata(const IUNICertificazionePtr &Certificazione, F &&Visita)
{
    const IUNISubalterniItemsPtr items = Certificazione->GetSubalterni();
    for (int i = 0; i < items->GetCount(); ++i) {
        const IUNISubalternoPtr subalterno = items->GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        const IUNIZoneTermichePtr zone = subalterno->GetZoneTermiche();
        for (int j = 0; j < zone->GetCount(); ++j) Visita(zone->GetItem(j));
    }
}

// The zone's links to plants, as the envelope's zone class keeps them.
IUNICentraliTermicheItemsPtr Collegamenti(const TUNIZonaTermica *Zona)
{
    return Zona ? Zona->GetCentraliTermiche() : nullptr;
}

// A generator counts in a generation efficiency unless it is a solar
// thermal collector.
bool Conteggiato(const IUNIGeneratorePtr &Generatore) { return Generatore->GetItemName() != "SolareTermico"; }

// The sums of one family, yearly (NaN months of the zone series skipped,
// the link terms month by month) and month by month (as read).
struct TAccumulo {
    double Need = 0, NeedAndLoss = 0, DistOut = 0, DistIn = 0, GenIn = 0, GenOut = 0, Primary = 0;
    TMonthArray NeedM{}, NeedAndLossM{}, DistOutM{}, DistInM{}, GenInM{}, GenOutM{};

    void Zona(const IUNIZonaTermicaPtr &ZonaIntf, const TColonne &Col, const IUNIEnginePtr &Engine)
    {
        const auto *zona = dynamic_cast<const TUNIZonaTermica *>(ZonaIntf.get());
        if (!zona) return;
        const IUNIDoubleCollectionPtr need = Col.Fabbisogno(*zona), genOut = Col.UscitaGenerazione(*zona),
                                      distIn = Col.IngressoDistribuzione(*zona);
        Need += need->Sum();
        NeedAndLoss += need->Sum();
        GenOut += genOut->Sum();
        DistIn += distIn->Sum();
        for (int m = 1; m <= 12; ++m) {
            NeedM[m] += need->GetValue(m);
            NeedAndLossM[m] += need->GetValue(m);
            GenOutM[m] += genOut->GetValue(m);
            DistInM[m] += distIn->GetValue(m);
        }
        if (const IUNISistemiPtr sistemi = Col.Sistemi(*zona)) {
            for (int i = 0; i < sistemi->GetCount(); ++i) {
                const IUNISistemaPtr s = sistemi->GetItem(i);
                const IUNIDoubleCollectionPtr out = s->GetQdout(), perdite = Perdite(s);
                DistOut += out->Sum();
                if (perdite) NeedAndLoss += perdite->Sum();
                for (int m = 1; m <= 12; ++m) {
                    DistOutM[m] += out->GetValue(m);
                    if (perdite) NeedAndLossM[m] += perdite->GetValue(m);
                }
            }
        }
        const IUNICentraliTermicheItemsPtr links = Collegamenti(zona);
        if (!links) return;
        const IUNICombustibilePtr elettrica = Engine ? Engine->GetEnergiaElettrica() : nullptr;
        for (int i = 0; i < links->GetCount(); ++i) {
            const IUNICentraleTermicaItemPtr link = links->GetItem(i);
            if (!link->GetServizi().Contains(Col.Servizio)) continue;
            // A link whose plant is not in the engine adds nothing.
            const IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
            if (!centrale) continue;
            const IUNIDoubleCollectionPtr f = Col.Quota(*link);
            const IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                const IUNIGeneratorePtr gen = generatori->GetItem(g);
                if (!Col.IngressoBilancio && !Conteggiato(gen)) continue;
                const IUNIDoubleCollectionPtr gnin = gen->GetQgnin()->GetServizio(Col.Servizio);
                const IUNIDoubleCollectionPtr gnaux = gen->GetQgnaux()->GetServizio(Col.Servizio);
                const IUNICombustibilePtr fuel = gen->GetCombustibile();
                for (int m = 1; m <= 12; ++m) {
                    const double term = f->GetValue(m) * (Col.IngressoBilancio ? GenerationInput(gen, Col.Servizio, m)
                                                                               : gnin->GetValue(m));
                    GenIn += term;
                    GenInM[m] += term;
                    // A generator without a fuel adds nothing to the primary energy.
                    if (fuel)
                        Primary += f->GetValue(m) * (fuel->Getfpnren() * gnin->GetValue(m) +
                                                     (elettrica ? elettrica->Getfpnren() : 0) * gnaux->GetValue(m));
                }
            }
            const IUNIDoubleCollectionPtr plantIn = Col.IngressoCentrale(*centrale);
            const IUNIDoubleCollectionPtr plantOut = centrale->GetQdout()->GetServizio(Col.Servizio);
            for (int m = 1; m <= 12; ++m) {
                const double term = f->GetValue(m) * (plantIn->GetValue(m) - plantOut->GetValue(m));
                DistIn += term;
                DistInM[m] += term;
            }
        }
    }
};

IUNIEnginePtr EngineOf(const IInterfacePtr &Obj)
{
    IUNIEnginePtr engine;
    FindEngine(Obj, engine);
    return engine;
}

TAccumulo AccumulaCertificazione(const IUNICertificazionePtr &Certificazione, const TColonne &Col)
{
    TAccumulo a;
    const IUNIEnginePtr engine = EngineOf(Certificazione);
    PerZonaCertificata(Certificazione, [&](const IUNIZonaTermicaPtr &z) { a.Zona(z, Col, engine); });
    return a;
}

void Rapporti(const TAccumulo &a, double &Emission, double &Control, double &Distribution, double &Generation)
{
    Emission = a.Need / a.NeedAndLoss;
    Control = a.NeedAndLoss / a.DistOut;
    Distribution = a.DistOut / a.DistIn;
    Generation = a.GenOut / a.GenIn;
}

void RapportiMensili(const TAccumulo &a, const TMonthArray &Numeratore, TMonthArray &Emission, TMonthArray &Control,
                     TMonthArray &Distribution, TMonthArray &Generation)
{
    Emission.fill(0);
    Control.fill(0);
    Distribution.fill(0);
    Generation.fill(0);
    for (int m = 1; m <= 12; ++m) {
        Emission[m] = Numeratore[m] / a.NeedAndLossM[m];
        Control[m] = a.NeedAndLossM[m] / a.DistOutM[m];
        Distribution[m] = a.DistOutM[m] / a.DistInM[m];
        Generation[m] = a.GenOutM[m] / a.GenInM[m];
    }
}

void ZonaBreakdown(const IUNIZonaTermicaPtr &Zona, const TColonne &Col, double &Emission, double &Control,
                   double &Distribution, double &Generation, TMonthArray &EmissionM, TMonthArray &ControlM,
                   TMonthArray &DistributionM, TMonthArray &GenerationM)
{
    TAccumulo a;
    a.Zona(Zona, Col, EngineOf(Zona));
    Rapporti(a, Emission, Control, Distribution, Generation);
    RapportiMensili(a, a.NeedM, EmissionM, ControlM, DistributionM, GenerationM);
}

} // namespace

double GenerationInput(const IUNIGeneratorePtr &Generatore, TUNIServizio Servizio, int Mese)
{
    const double in = Generatore->GetQgnin()->GetServizio(Servizio)->GetValue(Mese);
    const double out = Generatore->GetQgnout()->GetServizio(Servizio)->GetValue(Mese);
    if (!Conteggiato(Generatore)) return out;
    if (Supports<IUNIPompaDiCalore>(Generatore)) return std::max(in, out);
    return in;
}

void TEnergyByFuel::Add(const IUNICombustibilePtr &Fuel, double Quantity)
{
    for (Entry &e : FEntries)
        if (SameObject(e.first, Fuel)) {
            e.second += Quantity;
            return;
        }
    FEntries.emplace_back(Fuel, Quantity);
}

const double *TEnergyByFuel::Find(const IUNICombustibilePtr &Fuel) const
{
    for (const Entry &e : FEntries)
        if (SameObject(e.first, Fuel)) return &e.second;
    return nullptr;
}

void TFuelNames::Add(const std::string &Name)
{
    auto pos = std::lower_bound(FNames.begin(), FNames.end(), Name,
                                [](const std::string &a, const std::string &b) { return CompareText(a, b) < 0; });
    if (pos != FNames.end() && CompareText(*pos, Name) == 0) return;
    FNames.insert(pos, Name);
}

void ComputeHeatingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                    double &Distribution, double &Generation, double &PrimaryGeneration)
{
    const TAccumulo a = AccumulaCertificazione(Certificazione, kRiscaldamento);
    Rapporti(a, Emission, Control, Distribution, Generation);
    PrimaryGeneration = a.GenOut / a.Primary;
}

void GetHeatingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                double &Distribution, double &Generation)
{
    double primaria = 0;
    ComputeHeatingPrimaryBreakdown(Certificazione, Emission, Control, Distribution, Generation, primaria);
}

void GetCoolingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                double &Distribution, double &Generation)
{
    Rapporti(AccumulaCertificazione(Certificazione, kRaffrescamento), Emission, Control, Distribution, Generation);
}

void GetDHWPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &NeedRatio, double &Distribution,
                            double &Generation)
{
    // Hot-water systems carry no loss series, so the need ratio is 1
    // whenever there is a need.
    const TAccumulo a = AccumulaCertificazione(Certificazione, kAcquaCalda);
    double control = 0;
    Rapporti(a, NeedRatio, control, Distribution, Generation);
}

void GetHeatingSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &Emission,
                                 TMonthArray &Control, TMonthArray &Distribution, TMonthArray &Generation)
{
    const TAccumulo a = AccumulaCertificazione(Certificazione, kRiscaldamento);
    // The emission numerator is the certification's own need, not the sum over its zones.
    TMonthArray numeratore{};
    const IUNIDoubleCollectionPtr qh1 = Certificazione->GetQh1();
    for (int m = 1; m <= 12; ++m) numeratore[m] = qh1->GetValue(m);
    RapportiMensili(a, numeratore, Emission, Control, Distribution, Generation);
}

void GetCoolingSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &Emission,
                                 TMonthArray &Control, TMonthArray &Distribution, TMonthArray &Generation)
{
    const TAccumulo a = AccumulaCertificazione(Certificazione, kRaffrescamento);
    RapportiMensili(a, a.NeedM, Emission, Control, Distribution, Generation);
}

void GetDHWSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &NeedRatio,
                             TMonthArray &Distribution, TMonthArray &Generation)
{
    const TAccumulo a = AccumulaCertificazione(Certificazione, kAcquaCalda);
    TMonthArray control{};
    RapportiMensili(a, a.NeedM, NeedRatio, control, Distribution, Generation);
}

void ComputeZoneHeatingBreakdown(const IUNIZonaTermicaPtr &Zona, double &Emission, double &Control,
                                 double &Distribution, double &Generation, TMonthArray &EmissionM,
                                 TMonthArray &ControlM, TMonthArray &DistributionM, TMonthArray &GenerationM)
{
    ZonaBreakdown(Zona, kRiscaldamento, Emission, Control, Distribution, Generation, EmissionM, ControlM,
                  DistributionM, GenerationM);
}

void ComputeZoneCoolingBreakdown(const IUNIZonaTermicaPtr &Zona, double &Emission, double &Control,
                                 double &Distribution, double &Generation, TMonthArray &EmissionM,
                                 TMonthArray &ControlM, TMonthArray &DistributionM, TMonthArray &GenerationM)
{
    ZonaBreakdown(Zona, kRaffrescamento, Emission, Control, Distribution, Generation, EmissionM, ControlM,
                  DistributionM, GenerationM);
}

TEnergyByFuel GetEnergyByFuel(const IUNICertificazionePtr &Certificazione, int Servizio)
{
    const auto s = TUNIServizio(Servizio);
    TEnergyByFuel result;
    PerZonaCertificata(Certificazione, [&](const IUNIZonaTermicaPtr &zonaIntf) {
        const IUNICentraliTermicheItemsPtr links =
            Collegamenti(dynamic_cast<const TUNIZonaTermica *>(zonaIntf.get()));
        if (!links) return;
        for (int i = 0; i < links->GetCount(); ++i) {
            const IUNICentraleTermicaItemPtr link = links->GetItem(i);
            if (!link->GetServizi().Contains(s)) continue;
            const IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
            if (!centrale) continue;
            const IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                const IUNIGeneratorePtr gen = generatori->GetItem(g);
                if (!gen->GetServizi().Contains(s)) continue;
                const IUNICombustibilePtr fuel = gen->GetCombustibile();
                if (!fuel) continue;
                const double pci = fuel->GetPCI();
                if (pci == 0 || std::isnan(pci)) continue;
                const IUNIDoubleCollectionPtr gnin = gen->GetQgnin()->GetServizio(s);
                double e = 0;
                for (int m = 1; m <= 12; ++m) e += gnin->GetValue(m) * link->GetFattore(s, m);
                result.Add(fuel, e / pci);
            }
        }
    });
    return result;
}

void CollectServiceGeneratorTotals(document::TDocument &Document, const IUNICertificazionePtr &Certificazione,
                                   int Servizio, double &Total, TFuelNames &FuelNames, bool CombustionPower)
{
    const auto s = TUNIServizio(Servizio);
    Total = 0;
    FuelNames = TFuelNames();
    std::vector<IUNICentraleTermicaPtr> centrali;
    PerZonaCertificata(Certificazione, [&](const IUNIZonaTermicaPtr &zonaIntf) {
        const IUNICentraliTermicheItemsPtr links =
            Collegamenti(dynamic_cast<const TUNIZonaTermica *>(zonaIntf.get()));
        if (!links) return;
        for (int i = 0; i < links->GetCount(); ++i) {
            const IUNICentraleTermicaItemPtr link = links->GetItem(i);
            const IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
            if (!centrale || centrale->GetID() <= 0 || !link->GetServizi().Contains(s)) continue;
            if (std::none_of(centrali.begin(), centrali.end(),
                             [&](const IUNICentraleTermicaPtr &c) { return SameObject(c, centrale); }))
                centrali.push_back(centrale);
        }
    });
    const IUNIEnginePtr engine = Document.GetEngine();
    const IUNICombustibilePtr elettrica = engine ? engine->GetEnergiaElettrica() : nullptr;
    const IUNICombustibilePtr solare = engine ? engine->GetCombustibileSolare() : nullptr;
    for (const IUNICentraleTermicaPtr &centrale : centrali) {
        const IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            const IUNIGeneratorePtr gen = generatori->GetItem(g);
            if (!gen->GetServizi().Contains(s)) continue;
            if (Servizio >= 2)
                Total += gen->GetPnc();
            else if (auto comb = Supports<IUNIGeneratoreCombustione>(gen); CombustionPower && comb)
                Total += comb->GetPcn();
            else
                Total += gen->GetPnh();
            const IUNICombustibilePtr fuel = gen->GetCombustibile();
            if (fuel && elettrica && SameObject(fuel, elettrica)) {
                FuelNames.Add("Energia elettrica");
            } else if (fuel && !(solare && SameObject(fuel, solare))) {
                const Variant nome =
                    db::LookupValue(Document.Connection, "SELECT Nome From Combustibili Where ID = ?",
                                    Variant(fuel->GetID()));
                FuelNames.Add(nome.IsNullOrEmpty() ? std::string() : nome.AsString());
            }
        }
    }
}

void GetServiceGeneratorTotals(document::TDocument &Document, const IUNICertificazionePtr &Certificazione,
                               int Servizio, double &Total, bool CombustionPower)
{
    TFuelNames nomi;
    CollectServiceGeneratorTotals(Document, Certificazione, Servizio, Total, nomi, CombustionPower);
}

} // namespace kelvo::reports

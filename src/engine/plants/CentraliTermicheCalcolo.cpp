// The heating plant's steps before its generators: the ventilation balance
// of the air-handling unit, the plant's sums and periods, the hot-water
// distribution, the heating and cooling distributions with the tanks and
// the ventilation air, and the zones' shares of what the plant delivers.

#include "engine/plants/CentraliTermiche.h"

#include "engine/plants/PlantsLocali.h"

#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"

#include <algorithm>
#include <map>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;
using TZone = std::vector<std::shared_ptr<TUNIZonaTermica>>;

// The engine's zones, in order, linked to the plant (for the service when
// one is given); each once.
TZone ZoneCollegate(const TUNICentraleTermica &Centrale, const TUNIServizio *Servizio)
{
    TZone zone;
    IUNIEnginePtr engine = Centrale.GetEngine();
    // Outside an engine the plant has no zones to look for, so the list comes back empty and the
    // sums built from it stay 0.
    if (!engine) return zone;
    // The plant is matched by object identity, not by comparing pointers: with virtual bases, the
    // same object can be reached through interface pointers that differ in value.
    const void *identita = ObjectIdentity(static_cast<const IInterface *>(&Centrale));
    IUNIZoneTermicheListPtr tutte = engine->GetZoneTermiche();
    for (int i = 0; i < tutte->GetCount(); ++i) {
        auto zona = Supports<TUNIZonaTermica>(tutte->GetItem(i));
        if (!zona) continue;
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int j = 0; j < link->GetCount(); ++j) {
            std::shared_ptr<IUNICentraleTermicaItem> l = link->GetItem(j);
            IUNICentraleTermicaPtr c = l->GetCentraleTermica();
            if (ObjectIdentity(c) != identita) continue;
            // A link without the service does not rule the zone out: the search goes on, so a
            // second link of the same zone to this plant can still qualify it.
            if (Servizio && !l->GetServizi().Contains(*Servizio)) continue;
            zone.push_back(zona);
            // Leaving at the first match keeps a zone with several links to the plant from
            // entering the list, and the sums made over it, twice.
            break;
        }
    }
    return zone;
}

TZone ZoneServite(const TUNICentraleTermica &Centrale, TUNIServizio Servizio)
{
    return ZoneCollegate(Centrale, &Servizio);
}

// Builds a new list at each call, so a caller that adds or removes entries changes neither the
// engine's zones nor the plant.
IUNIZoneTermicheListPtr ComeLista(const TZone &Zone)
{
    auto lista = std::make_shared<TUNIListOf<IUNIZonaTermica>>();
    for (const auto &z : Zone) lista->Add(z);
    return lista;
}

// A balanced ventilation both supplies and extracts, so it satisfies this test and the next one;
// PreparaVentilazione then counts its flow on both sides.
bool Immette(TUNITipoFlusso Flusso)
{
    return Flusso == TUNITipoFlusso::ueVentilazioneImmissione || Flusso == TUNITipoFlusso::ueVentilazioneBilanciata;
}
bool Estrae(TUNITipoFlusso Flusso)
{
    return Flusso == TUNITipoFlusso::ueVentilazioneEstrazione || Flusso == TUNITipoFlusso::ueVentilazioneBilanciata;
}

bool Meccanica(const TUNIZonaTermica &Zona)
{
    return Zona.GetTipoVentilazione() != TUNITipoVentilazione::ueVentilazioneNaturale;
}

// The monthly temperatures have to start from 0 because Combina merges into what it finds: a value
// left by an earlier run would win every maximum it exceeds, and would stop the minimum from
// taking its first system's value.
void Azzera(const IUNIDistribuzionePtr &D)
{
    D->GetTf()->Clear();
    D->GetTr()->Clear();
    D->GetTavg()->Clear();
}

// Each month the larger (or, with Minimo, the smaller, a plant value that
// is still 0 taking the system's) of the plant's and the system's value.
void Combina(const IUNIDoubleCollectionPtr &Centrale, const IUNIDoubleCollectionPtr &Sistema, bool Minimo = false)
{
    for (int m = 1; m <= 12; ++m) {
        const double c = Centrale->GetValue(m), s = Sistema->GetValue(m);
        // With Minimo, 0 means "not set yet": starting from 0, systems at 7 and 12 give 7, then
        // min(7, 12) = 7. Without that rule the initial 0 would win each comparison.
        if (Minimo)
            Centrale->SetValue(m, c - 0 <= kEps ? s : std::min(c, s));
        else
            Centrale->SetValue(m, std::max(c, s));
    }
}

void CombinaTemperature(const IUNIDistribuzionePtr &Centrale, const IUNIDistribuzionePtr &Sistema, bool Minimo)
{
    Combina(Centrale->GetTf(), Sistema->GetTf(), Minimo);
    Combina(Centrale->GetTr(), Sistema->GetTr(), Minimo);
    Combina(Centrale->GetTavg(), Sistema->GetTavg(), Minimo);
}

// The cooling term of outdoor air at T degrees C and vapour pressure Pv Pa:
// its enthalpy (kJ/kg) above what the coil leaves, scaled; never negative.
double TermineEntalpia(double T, double Pv)
{
    // Humidity ratio in kg of vapour per kg of dry air, from the vapour pressure and the standard
    // atmospheric pressure of 101325 Pa. At 30 degrees C and 2000 Pa, x = 0.622 * 2000 / 99325 =
    // 0.0125, h is about 62.2 and the result about 26.1. Below an h of about 43 the scaled value
    // is under 58.54 and the term is 0.
    const double x = 0.622 * Pv / (101325 - Pv);
    const double h = (T * 1.875 + 2501) * x + T * 1.005;
    return std::max(0.0, h * 1.3615 - 58.54);
}

bool Contiene(const TZone &Zone, const IUNIZonaTermicaPtr &Zona)
{
    // A tank may name no zone; it then counts as outside the served ones.
    if (!Zona) return false;
    for (const auto &z : Zone)
        if (SameObject(z, Zona)) return true;
    return false;
}

} // namespace

IUNIZoneTermicheListPtr TUNICentraleTermica::GetZoneTermiche() const { return ComeLista(ZoneCollegate(*this, nullptr)); }

IUNIZoneTermicheListPtr TUNICentraleTermica::GetZoneTermiche(TUNIServizio Servizio) const
{
    return ComeLista(ZoneServite(*this, Servizio));
}

double TUNICentraleTermica::Frazione(double Numeratore, double Denominatore) const
{
    // Negative divisors are caught along with zero. Without an engine there is nowhere to record
    // the warning, but the result is still 0.
    if (Denominatore - 0 <= kEps) {
        if (IUNIEnginePtr engine = GetEngine())
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreRipartizioneNulla, GetID(), 0, 0);
        return 0;
    }
    return Numeratore / Denominatore;
}

// Decides which way the air-handling unit's flow is unbalanced and leaves out the zones that work
// the other way. Supply 300 against extraction 200 makes the plant a supply one, and zones that
// merely extract are excluded; equal flows count as extraction. Balanced zones are never excluded.
// Without an active unit both sums are 0, the type becomes extraction and the zones' exclusion
// flags are not touched.
void TUNICentraleTermica::PreparaVentilazione()
{
    const TZone zone = ZoneServite(*this, ueServizioRiscaldamento);
    const bool uta = UsaUTA();
    double immissione = 0, estrazione = 0;
    if (uta)
        for (const auto &z : zone) {
            // The zone's ventilation is calculated before its flow is read in the next two lines.
            z->CalcolaHve();
            if (Immette(z->GetTipoFlusso())) immissione += z->Getqvemn();
            if (Estrae(z->GetTipoFlusso())) estrazione += z->Getqvemn();
        }
    FTipoFlusso = immissione - estrazione <= kEps ? TUNITipoFlusso::ueVentilazioneEstrazione
                                                  : TUNITipoFlusso::ueVentilazioneImmissione;
    if (uta)
        for (const auto &z : zone)
            z->SetEscludiVentilazione(z->GetTipoFlusso() != TUNITipoFlusso::ueVentilazioneBilanciata &&
                                      z->GetTipoFlusso() != FTipoFlusso);
}

// Rebuilds from nothing the sums, periods and tank losses that the later steps divide by or read,
// so it has to run before CalcolaAcquaCalda and CalcolaDistribuzione.
void TUNICentraleTermica::PreparaCalcolo()
{
    Azzera(FDistribuzioneRiscaldamento);
    Azzera(FDistribuzioneAcquaCalda);
    Azzera(FDistribuzioneRaffrescamento);

    FPtoth = FPtotw = FPtotc = 0;
    for (int i = 0; i < FGeneratori->GetCount(); ++i) {
        IUNIGeneratorePtr g = FGeneratori->GetItem(i);
        const TUNIServizi s = g->GetServizi();
        // One generator can count in several totals: a 24 kW one for heating and hot water adds 24
        // to both FPtoth and FPtotw, so the two must not be added together as installed power.
        if (s.Contains(ueServizioRiscaldamento)) FPtoth += g->GetPnh();
        if (s.Contains(ueServizioAcquaCalda)) FPtotw += g->GetPnh();
        if (s.Contains(ueServizioRaffrescamento)) FPtotc += g->GetPnc();
    }

    FSh = FVh = FSw = FVw = FSv = FVv = Fqve = 0;
    FPeriodoRiscaldamento->Clear();
    FPeriodoRaffrescaldamento->Clear();
    // The services come from the generators. A zone linked for a service that no generator
    // provides adds nothing to the areas, volumes or periods below.
    const TUNIServizi servizi = GetServizi();
    if (servizi.Contains(ueServizioRiscaldamento))
        for (const auto &z : ZoneServite(*this, ueServizioRiscaldamento)) {
            FSh += z->GetSuperficieUtile();
            FVh += z->GetVolumeLordo();
            // These three sums are the divisors of the fan share fv in CalcolaDistribuzione. The
            // test there is the same, mechanical ventilation and a unit present, so that the
            // shares of the zones add up to 1; change both together.
            if (Meccanica(*z) && FHasUTA) {
                Fqve += z->Getqve0();
                FSv += z->GetSuperficieUtile();
                FVv += z->GetVolumeLordo();
            }
            FPeriodoRiscaldamento->Unisci(z->GetPeriodoRiscaldamento());
        }
    if (servizi.Contains(ueServizioAcquaCalda))
        for (const auto &z : ZoneServite(*this, ueServizioAcquaCalda)) {
            FSw += z->GetSuperficieUtile();
            FVw += z->GetVolumeLordo();
        }
    if (servizi.Contains(ueServizioRaffrescamento))
        for (const auto &z : ZoneServite(*this, ueServizioRaffrescamento))
            FPeriodoRaffrescaldamento->Unisci(z->GetPeriodoRaffrescamento());
    // Both unions must be complete before this subtraction. A day that one zone heats and another
    // cools stays a heating day, so the two periods never overlap.
    FPeriodoRaffrescaldamento->Sottrai(FPeriodoRiscaldamento);

    IUNIEnginePtr engine = GetEngine();
    if (engine) {
        // The climate of each period depends on its days, so it is worked out once the cooling
        // days have been reduced.
        FPeriodoRiscaldamento->CalcolaClima(engine);
        FPeriodoRaffrescaldamento->CalcolaClima(engine);
    }

    // An audited plant stands still on the days its zones say it is off:
    // the first zone's count, lowered by each later zone's.
    if (engine && engine->GetDiagnosi()) {
        const std::pair<TUNIServizio, std::shared_ptr<TUNIPeriodo>> periodi[] = {
            {ueServizioRiscaldamento, FPeriodoRiscaldamento},
            {ueServizioRaffrescamento, FPeriodoRaffrescaldamento}};
        for (const auto &[servizio, periodo] : periodi) {
            if (!servizi.Contains(servizio)) continue;
            const TZone zone = ZoneServite(*this, servizio);
            for (int m = 1; m <= 12; ++m) {
                int J = 0;
                for (size_t k = 0; k < zone.size(); ++k) {
                    IUNIZonaDiagnosiPtr d = zone[k]->GetDiagnosi();
                    if (!d->GetPeriodoInoccupazioneImpianto()) continue;
                    const int v = d->GetDatiInoccupazioneImpianto()->GetValue(m);
                    // With 10 idle days in the first zone and 6 in the second, J is 6, since the
                    // plant must run as soon as one of them needs it; a month of 30 days falls to
                    // 24. The max below keeps the count from going negative when J exceeds the
                    // days left in the period.
                    J = k == 0 ? v : std::min(J, v);
                }
                periodo->SetGiorniMese(m, std::max(0, periodo->GetGiorniMese(m) - J));
            }
        }
    }

    // Ql must be ready here: CalcolaAcquaCalda takes the recovered losses from it, and
    // CalcolaDistribuzione adds it to the generators' load.
    for (int i = 0; i < FAccumuli->GetCount(); ++i) FAccumuli->GetItem(i)->CalcolaPerdite();
}

void TUNICentraleTermica::CalcolaAcquaCalda()
{
    // This empties the delivered energy of all services, hot water included. CalcolaDistribuzione
    // clears just heating and cooling, and reads the hot-water values left here, so running the
    // two in the opposite order would wipe its results.
    FQdout->Clear();
    FQdinw->Clear();
    FQdauxw->Clear();
    // The series are already cleared, so a plant without hot water contributes 0 to the joint load
    // with heating.
    if (!IsAcquaCalda()) return;
    const TZone zone = ZoneServite(*this, ueServizioAcquaCalda);

    IUNIDoubleCollectionPtr Qdout = FQdout->GetServizio(ueServizioAcquaCalda);
    for (const auto &z : zone) Qdout->Add(z->GetQdinw());
    if (FRipartizioneAcquaCalda == TUNIRipartizioneTipo::ueRipartizioneFattore) {
        // The zones are that share of the plant: it delivers their needs scaled up to the whole.
        double F = 0;
        for (const auto &z : zone) F += z->GetFattoreRipartizioneW();
        // Zones with factors adding up to 0.4 and needs of 100 kWh make the plant deliver 100 /
        // 0.4 = 250 kWh. Factors that add up to 0 give no delivery and a warning.
        for (int m = 1; m <= 12; ++m) Qdout->SetValue(m, Frazione(Qdout->GetValue(m), F));
    }

    // The primary network must be as hot as its most demanding system, so each month takes the
    // highest temperature found. This precedes CalcolaPerdite so that the losses see the merged
    // temperatures.
    for (const auto &z : zone) {
        IUNISistemiAcquaCaldaPtr sistemi = z->GetSistemiAcquaCalda();
        for (int i = 0; i < sistemi->GetCount(); ++i)
            CombinaTemperature(FDistribuzioneAcquaCalda, sistemi->GetItem(i)->GetDistribuzione(), false);
    }
    FDistribuzioneAcquaCalda->CalcolaPerdite(Qdout, FQdinw, FQdauxw, 0, 0);

    // A hot-water tank inside a calculated zone gives its losses back to
    // that zone's heating on the zone's heating days.
    for (int i = 0; i < FAccumuli->GetCount(); ++i) {
        IUNIAccumuloPtr a = FAccumuli->GetItem(i);
        // The set must be hot water and nothing else. A tank that also serves heating has its
        // recovery worked out in CalcolaDistribuzione, and accepting it here would count it twice.
        if (a->GetServizi() != TUNIServizi{ueServizioAcquaCalda} ||
            a->GetUbicazione() != TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona)
            continue;
        auto zona = Supports<TUNIZonaTermica>(a->GetZonaTermica());
        if (!zona || !zona->GetCalcolata()) continue;
        IUNIDoubleCollectionPtr Ql = a->GetQl(), Qlr = a->GetQlr();
        for (int m = 1; m <= 12; ++m) {
            const int d = zona->GetPeriodoRiscaldamento()->GetGiorniMese(m);
            // The losses are spread evenly over the month: 31 kWh with 10 heating days out of 31
            // give back 10 kWh. Months without heating days are not written.
            if (d > 0) Qlr->SetValue(m, Ql->GetValue(m) * d / GiorniMese[m]);
        }
        zona->GetQslrhw()->Add(Qlr);
    }
}

// Turns the zones' needs into the load offered to the generators, then splits that load back among
// the zones. It needs the sums and periods of PreparaCalcolo and the hot-water results of
// CalcolaAcquaCalda. The order within is network losses, coil, tanks, ventilation air and shares,
// each adding to the load that the next one starts from.
void TUNICentraleTermica::CalcolaDistribuzione()
{
    FQdinh->Clear();
    FQdauxh->Clear();
    FQdinc->Clear();
    FQdauxc->Clear();
    const TUNIServizi servizi = GetServizi();
    // The zones of the service whose distribution ran last: a tank inside
    // one of them gives part of its heating losses back.
    TZone ultime;

    if (servizi.Contains(ueServizioRiscaldamento)) {
        const TZone zone = ZoneServite(*this, ueServizioRiscaldamento);
        ultime = zone;
        IUNIDoubleCollectionPtr Qdout = FQdout->GetServizio(ueServizioRiscaldamento);
        Qdout->Clear();
        for (const auto &z : zone) Qdout->Add(z->GetQdinh());
        if (FRipartizioneRiscaldamento == TUNIRipartizioneTipo::ueRipartizioneFattore) {
            double F = 0;
            for (const auto &z : zone) F += z->GetFattoreRipartizioneH();
            for (int m = 1; m <= 12; ++m) Qdout->SetValue(m, Frazione(Qdout->GetValue(m), F));
        }

        // The terminals' design power, their mean emission exponent and the
        // room temperature they are weighted at.
        double P = 0, PN = 0, PT = 0;
        for (const auto &z : zone) {
            IUNISistemiRiscaldamentoPtr sistemi = z->GetSistemiRiscaldamento();
            double Pz = 0;
            for (int i = 0; i < sistemi->GetCount(); ++i) {
                IUNISistemaRiscaldamentoPtr s = sistemi->GetItem(i);
                Pz += s->GetPedes();
                PN += s->GetPedes() * s->GetEsponenteEmissione();
            }
            P += Pz;
            PT += z->GetTiH() * Pz;
        }
        // Means weighted by design power: powers of 2 and 6 with exponents 1.3 and 1.1 give N =
        // (2.6 + 6.6) / 8 = 1.15. Without terminals there is nothing to weigh, so an exponent of 1
        // and a room at 20 degrees C avoid the division by zero.
        const double N = P <= kEps ? 1 : PN / P;
        const double T = P <= kEps ? 20 : PT / P;

        if (FDistribuzioneRiscaldamento->GetUsaDatiUtenza()) {
            for (const auto &z : zone) {
                IUNISistemiRiscaldamentoPtr sistemi = z->GetSistemiRiscaldamento();
                for (int i = 0; i < sistemi->GetCount(); ++i) {
                    IUNIDistribuzionePtr d = sistemi->GetItem(i)->GetDistribuzione();
                    // The design temperatures can only rise here. Azzera does not reset them, so
                    // the values the network already holds act as a lower limit.
                    FDistribuzioneRiscaldamento->SetTfdes(std::max(FDistribuzioneRiscaldamento->GetTfdes(), d->GetTfdes()));
                    FDistribuzioneRiscaldamento->SetTrdes(std::max(FDistribuzioneRiscaldamento->GetTrdes(), d->GetTrdes()));
                    CombinaTemperature(FDistribuzioneRiscaldamento, d, false);
                }
            }
        } else {
            // The network works out its own temperatures when it does not take the users'. Either
            // branch has to finish before CalcolaPerdite, which comes after both.
            FDistribuzioneRiscaldamento->CalcolaTemperature(Qdout, P, N, T);
        }
        FDistribuzioneRiscaldamento->CalcolaPerdite(Qdout, FQdinh, FQdauxh, P, T);

        if (FHasUTA) {
            FUTA->Calcola();
            // A coil month with air warmer than needed is an error of its
            // own: it never lowers the heating load.
            IUNIDoubleCollectionPtr Q = FUTA->GetQHriscnd();
            // The coil's heat joins the network's input but not Qdout, which is why the shares
            // further down add it to the zones' needs as a separate term.
            for (int m = 1; m <= 12; ++m) FQdinh->SetValue(m, FQdinh->GetValue(m) + std::max(0.0, Q->GetValue(m)));
        }
    }

    if (servizi.Contains(ueServizioRaffrescamento)) {
        const TZone zone = ZoneServite(*this, ueServizioRaffrescamento);
        ultime = zone;
        IUNIDoubleCollectionPtr Qdout = FQdout->GetServizio(ueServizioRaffrescamento);
        Qdout->Clear();
        for (const auto &z : zone) Qdout->Add(z->GetQdinc());
        if (FRipartizioneRaffrescamento == TUNIRipartizioneTipo::ueRipartizioneFattore) {
            double F = 0;
            for (const auto &z : zone) F += z->GetFattoreRipartizioneC();
            for (int m = 1; m <= 12; ++m) Qdout->SetValue(m, Frazione(Qdout->GetValue(m), F));
        }

        double P = 0, PN = 0, PT = 0;
        for (const auto &z : zone) {
            IUNISistemiRaffrescamentoPtr sistemi = z->GetSistemiRaffrescamento();
            double Pz = 0;
            for (int i = 0; i < sistemi->GetCount(); ++i) {
                IUNISistemaRaffrescamentoPtr s = sistemi->GetItem(i);
                Pz += s->GetPedes();
                PN += s->GetPedes() * s->GetEsponenteEmissione();
            }
            P += Pz;
            PT += z->GetTiC() * Pz;
        }
        const double N = P <= kEps ? 1 : PN / P;
        const double T = P <= kEps ? 26 : PT / P;

        // Cooling needs the coldest water that any system asks for, so the minimum is taken here
        // where heating takes the maximum.
        if (FDistribuzioneRaffrescamento->GetUsaDatiUtenza()) {
            for (const auto &z : zone) {
                IUNISistemiRaffrescamentoPtr sistemi = z->GetSistemiRaffrescamento();
                for (int i = 0; i < sistemi->GetCount(); ++i)
                    CombinaTemperature(FDistribuzioneRaffrescamento, sistemi->GetItem(i)->GetDistribuzione(), true);
            }
        } else {
            FDistribuzioneRaffrescamento->CalcolaTemperature(Qdout, P, N, T);
        }
        FDistribuzioneRaffrescamento->CalcolaPerdite(Qdout, FQdinc, FQdauxc, P, T);
    }

    // The monthly shares of heating and hot water in their joint load.
    TUNIMonthValues S, sh, sw;
    for (int m = 1; m <= 12; ++m) {
        S[m] = FQdinh->GetValue(m) + FQdinw->GetValue(m);
        // Inputs of 300 for heating and 100 for hot water give sh = 0.75 and sw = 0.25. In a month
        // without either, both shares are 0 and nothing is divided.
        sh[m] = S[m] > 0 ? FQdinh->GetValue(m) / S[m] : 0;
        sw[m] = S[m] > 0 ? FQdinw->GetValue(m) / S[m] : 0;
    }

    IUNIDoubleCollectionPtr Qgnouth = FQgnout->GetServizio(ueServizioRiscaldamento);
    IUNIDoubleCollectionPtr Qgnoutw = FQgnout->GetServizio(ueServizioAcquaCalda);
    IUNIDoubleCollectionPtr Qgnoutc = FQgnout->GetServizio(ueServizioRaffrescamento);
    // The load to the generators starts as a copy. The tank loop keeps testing the network inputs,
    // which do not change, so the losses of one tank cannot alter the conditions for the next.
    Qgnouth->AssignValues(FQdinh);
    Qgnoutw->AssignValues(FQdinw);
    FQcr->AssignValues(FQdinc);
    FQvc->Clear();

    for (int i = 0; i < FAccumuli->GetCount(); ++i) {
        IUNIAccumuloPtr a = FAccumuli->GetItem(i);
        const TUNIServizi sa = a->GetServizi();
        const bool h = sa.Contains(ueServizioRiscaldamento), w = sa.Contains(ueServizioAcquaCalda),
                   c = sa.Contains(ueServizioRaffrescamento);
        IUNIDoubleCollectionPtr Ql = a->GetQl();
        // No load of its services in the month: the tank is not kept warm.
        for (int m = 1; m <= 12; ++m) {
            const double carico = (h ? FQdinh->GetValue(m) : 0) + (w ? FQdinw->GetValue(m) : 0) +
                                  (c ? FQdinc->GetValue(m) : 0);
            // The zero is written into the tank's own series, so whatever reads its losses
            // afterwards sees 0 for that month too.
            if (carico == 0) Ql->SetValue(m, 0);
        }
        if (w)
            for (int m = 1; m <= 12; ++m)
                if (FQdinw->GetValue(m) > 0)
                    Qgnoutw->SetValue(m, Qgnoutw->GetValue(m) + Ql->GetValue(m) * (h ? sw[m] : 1));
        // A tank shared by heating and hot water splits its loss by sw and sh: with 0.25 and 0.75,
        // a loss of 20 kWh adds 5 to hot water and 15 to heating. A tank without the other service
        // charges the whole loss.
        if (h) {
            for (int m = 1; m <= 12; ++m)
                if (FQdinh->GetValue(m) > 0)
                    Qgnouth->SetValue(m, Qgnouth->GetValue(m) + Ql->GetValue(m) * (w ? sh[m] : 1));
            if (a->GetUbicazione() == TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona &&
                Contiene(ultime, a->GetZonaTermica())) {
                IUNIDoubleCollectionPtr Qlr = a->GetQlr();
                for (int m = 1; m <= 12; ++m) {
                    const int d = FPeriodoRiscaldamento->GetGiorniMese(m);
                    if (!(S[m] > 0) || d <= 0) continue;
                    // A tank that also holds hot water stays warm outside the heating days, so
                    // only the part falling on those days is recovered: 20 kWh with 15 heating
                    // days out of 30 give 8 kWh, against 16 kWh for a tank without hot water.
                    const double r = w ? 0.8 * Ql->GetValue(m) * d / GiorniMese[m] : 0.8 * Ql->GetValue(m);
                    Qlr->SetValue(m, r);
                    // Recovered losses lower the heating load down to 0 at most.
                    Qgnouth->SetValue(m, std::max(0.0, Qgnouth->GetValue(m) - r));
                }
            }
        }
        if (c)
            for (int m = 1; m <= 12; ++m)
                if (FQdinc->GetValue(m) > 0) FQcr->SetValue(m, FQcr->GetValue(m) + Ql->GetValue(m));
    }
    // The copy is taken before the ventilation air is added, so FQcr keeps the cooling load with
    // network and tank losses alone, while Qgnoutc goes on to include FQvc.
    Qgnoutc->AssignValues(FQcr);

    // The outdoor air the unit's cooling coil treats, after the recovery
    // unit has cooled what comes in warmer than the room; infiltration is
    // the zones' own. Each zone's part is kept for its share.
    std::map<const TUNIZonaTermica *, TUNIMonthValues> QvcZona;
    if (servizi.Contains(ueServizioRaffrescamento) && IsUTARaffreddamentoAttiva()) {
        CalcolaQvmh();
        IUNIEnginePtr engine = GetEngine();
        const double e = FUTA->EfficienzaRecupero();
        for (const auto &z : ZoneServite(*this, ueServizioRaffrescamento)) {
            // Skipped zones get no entry in QvcZona, and the sharing below reads a missing entry
            // as 0.
            if (z->GetEscludiVentilazione() || !Meccanica(*z) || !engine) continue;
            const TUNIMonthValues q = z->GetqveUTAC()->GetValues();
            TUNIMonthValues &parte = QvcZona[z.get()];
            for (int m = 1; m <= 12; ++m) {
                const int d = FPeriodoRaffrescaldamento->GetGiorniMese(m);
                if (d <= 0) continue;
                const double te = engine->GetTe()->GetValue(m), ti = z->GetTiC();
                // Outdoor air at 32 degrees C, a room at 26 and an efficiency of 0.5 give 29
                // degrees C. Air cooler than the room passes unchanged. The recovery acts on
                // temperature alone: the vapour pressure used next is still the outdoor one.
                const double t = te > ti ? te - (te - ti) * e : te;
                parte[m] = d * q[m] * TermineEntalpia(t, engine->GetPve()->GetValue(m)) * 1.293 * 24 / 3600;
                FQvc->SetValue(m, FQvc->GetValue(m) + parte[m]);
            }
        }
        Qgnoutc->Add(FQvc);
    }

    // Each linked zone's share of what the plant delivers. The unit's coils
    // serve the zones whose air they treat: a month with coil loads alone
    // is shared too, and by need each zone takes its part of the coils.
    IUNIDoubleCollectionPtr Qdouth = FQdout->GetServizio(ueServizioRiscaldamento);
    IUNIDoubleCollectionPtr Qdoutw = FQdout->GetServizio(ueServizioAcquaCalda);
    IUNIDoubleCollectionPtr Qdoutc = FQdout->GetServizio(ueServizioRaffrescamento);
    TUNIMonthValues batteria;
    // The same limit at 0 as in the heating load above; the two must agree, or the shares would be
    // taken on a total different from the one delivered.
    if (servizi.Contains(ueServizioRiscaldamento) && FHasUTA)
        for (int m = 1; m <= 12; ++m) batteria[m] = std::max(0.0, FUTA->GetQHriscnd()->GetValue(m));
    using R = TUNIRipartizioneTipo;
    // All linked zones are visited, whatever the service, because one pass fills the heating,
    // hot-water and cooling shares; the services of the zone's link decide which of them apply.
    for (const auto &z : ZoneCollegate(*this, nullptr)) {
        std::shared_ptr<IUNICentraleTermicaItem> L = z->GetCentraliTermiche()->FindByID(GetID());
        if (!L) continue;
        const TUNIServizi sl = L->GetServizi();
        const double Su = z->GetSuperficieUtile(), Vl = z->GetVolumeLordo();
        const auto qvc = QvcZona.find(z.get());
        for (int m = 1; m <= 12; ++m) {
            // The unit's fans run in months without heat too.
            double fv = 0;
            if (sl.Contains(ueServizioRiscaldamento) && servizi.Contains(ueServizioRiscaldamento) && FHasUTA &&
                Meccanica(*z)) {
                switch (FRipartizioneRiscaldamento) {
                case R::ueRipartizioneSuperficieUtile: fv = Frazione(Su, FSv); break;
                case R::ueRipartizioneVolumeLordo: fv = Frazione(Vl, FVv); break;
                case R::ueRipartizioneFattore: fv = z->GetFattoreRipartizioneH(); break;
                // By need, the fans are shared on design flow, since they have no monthly heat
                // need to go by: 150 of 600 m3/h gives 0.25.
                case R::ueRipartizioneFabbisogno: fv = Fqve <= kEps ? 0 : z->Getqve0() / Fqve; break;
                }
                L->Getfv()->SetValue(m, fv);
            }
            // Counting the coil here lets a month in which the zones need no heat from the network
            // still be shared.
            const double Qh = Qdouth->GetValue(m) + batteria[m];
            if (sl.Contains(ueServizioRiscaldamento) && Qh > kEps) {
                double f = 0;
                switch (FRipartizioneRiscaldamento) {
                case R::ueRipartizioneSuperficieUtile: f = Frazione(Su, FSh); break;
                case R::ueRipartizioneVolumeLordo: f = Frazione(Vl, FVh); break;
                case R::ueRipartizioneFattore: f = z->GetFattoreRipartizioneH(); break;
                // With Qdout 300 and a coil load of 100, a zone needing 120 and treating a quarter
                // of the air takes (120 + 25) / 400 = 0.3625.
                case R::ueRipartizioneFabbisogno: f = (z->GetQdinh()->GetValue(m) + fv * batteria[m]) / Qh; break;
                }
                L->Getfh()->SetValue(m, f);
                // The share is worked out on delivered energy but applied to the generators' load,
                // so the zone also carries its part of the network and tank losses.
                z->GetQgnouth()->SetValue(m, f * Qgnouth->GetValue(m));
            }
            // The threshold protects the division by Qdoutw in the sharing by need. In a month
            // below it neither the link's nor the zone's value is written.
            if (sl.Contains(ueServizioAcquaCalda) && Qdoutw->GetValue(m) > kEps) {
                double f = 0;
                switch (FRipartizioneAcquaCalda) {
                case R::ueRipartizioneSuperficieUtile: f = Frazione(Su, FSw); break;
                case R::ueRipartizioneVolumeLordo: f = Frazione(Vl, FVw); break;
                // The zone's own factor is used as it is. Qdout was scaled up to the whole plant,
                // so the zone gets its real need back: 0.4 of 250 kWh is 100.
                case R::ueRipartizioneFattore: f = z->GetFattoreRipartizioneW(); break;
                case R::ueRipartizioneFabbisogno: f = z->GetQdinw()->GetValue(m) / Qdoutw->GetValue(m); break;
                }
                L->Getfw()->SetValue(m, f);
                z->GetQgnoutw()->SetValue(m, f * Qgnoutw->GetValue(m));
            }
            const double Qc = Qdoutc->GetValue(m) + FQvc->GetValue(m);
            if (sl.Contains(ueServizioRaffrescamento) && Qc > kEps) {
                // Cooling has no sharing by area or volume: those go by need.
                const double parte = qvc == QvcZona.end() ? 0 : qvc->second[m];
                // A zone needing 80 with 20 of ventilation air, in a total Qc of 200, takes (80 +
                // 20) / 200 = 0.5. Dividing by Qc, which includes FQvc, makes the zones' shares
                // add up to 1.
                const double f = FRipartizioneRaffrescamento == R::ueRipartizioneFattore
                                     ? z->GetFattoreRipartizioneC()
                                     : (z->GetQdinc()->GetValue(m) + parte) / Qc;
                L->Getfc()->SetValue(m, f);
                z->GetQgnoutc()->SetValue(m, f * Qgnoutc->GetValue(m));
            }
        }
    }
}

// Holds the term for untreated outdoor air, with no recovery and no flow, whereas FQvc is worked
// out separately from the air after the recovery unit. It depends on the cooling days left by
// PreparaCalcolo; months without them, or a plant without an engine, stay at 0.
void TUNICentraleTermica::CalcolaQvmh()
{
    FQvmh->Clear();
    IUNIEnginePtr engine = GetEngine();
    if (!engine) return;
    IUNIDoubleCollectionPtr Pve = engine->GetPve(), Te = engine->GetTe();
    for (int m = 1; m <= 12; ++m) {
        if (FPeriodoRaffrescaldamento->GetGiorniMese(m) == 0) continue;
        FQvmh->SetValue(m, TermineEntalpia(Te->GetValue(m), Pve->GetValue(m)));
    }
}

} // namespace kelvo::engine

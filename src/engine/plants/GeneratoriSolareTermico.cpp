/*
 * Computes month by month how much of a plant's load a solar collector field covers, and replaces
 * that load with the covered part. The setters only store data and the flags saying whether a
 * value is declared or derived; the results appear when CalcolaGeneratore runs. It takes either
 * the output given from outside or the f-chart correlation, then settles the losses towards the
 * back-up storage. Qgnout is both input and output: it must hold the load on entry, so a second
 * run without reloading it would take the first run's output as the load.
 */
#include "engine/plants/GeneratoriSolareTermico.h"

#include "engine/plants/PlantsLocali.h"

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;
using Collettore = TUNIGeneratoreSolareTermicoCollettore;
using Sistema = TUNIGeneratoreSolareTermicoSistema;

// eta0 is the optical efficiency, a1 and a2 the linear and quadratic loss coefficients, IAM the
// incidence angle modifier.
struct TParametriCollettore {
    double eta0, a1, a2, IAM;
};

// The switch has no default, so a compiler can warn when a new collector kind lacks a row. A
// number outside the enumeration, for instance one read from data, reaches the throw.
TParametriCollettore ParametriCollettore(Collettore Tipo)
{
    switch (Tipo) {
    case Collettore::ueGeneratoreSolareTermicoCollettoreSottovuotoPiano: return {0.9, 1.8, 0.008, 0.97};
    case Collettore::ueGeneratoreSolareTermicoCollettoreSottovuotoCircolare: return {0.9, 1.8, 0.008, 1.0};
    case Collettore::ueGeneratoreSolareTermicoCollettorePianoVetrato: return {0.78, 3.5, 0.015, 0.94};
    case Collettore::ueGeneratoreSolareTermicoCollettoreNonVetrato: return {0.76, 15.0, 0.0, 1.0};
    }
    throw EUNIException("Valore " + std::to_string(int(Tipo)) + " non valido");
}

// Fraction of the load lost between the solar storage and the back-up.
double FattorePerditeIntegrazione(TUNIGeneratoreSolareTermicoTubazioni Tubazioni)
{
    // The result is a share of the load the sun leaves uncovered: with 600 kWh left, 30 kWh are
    // lost through uninsulated pipes and 12 kWh otherwise.
    return Tubazioni == TUNIGeneratoreSolareTermicoTubazioni::ueGeneratoreSolareTermicoTubazioniNonIsolate ? 0.05
                                                                                                           : 0.02;
}

// V limited to [Min, Max]; a NaN (a zero load with a zero numerator) falls below Min.
double Limita(double V, double Min, double Max)
{
    // The negated test is deliberate: every comparison with NaN is false, so NaN returns Min,
    // whereas V < Min would let it through.
    if (!(V >= Min)) return Min;
    return V > Max ? Max : V;
}

} // namespace

KELVO_PROPERTIES(TUNIGeneratoreST)
{
    using T = TUNIGeneratoreST;
    // Its renewable energy is kept with it.
    P.Redeclare("Qpren").Stored(true);
    // The entries name fields, not setters, so what a setter does besides storing its value is no
    // part of them. That is why flags such as UsaTipoCollettore, etaloopCalcolato and CalcolaWPn
    // have entries of their own.
    P.Add("Azimuth", &T::FAzimuth);
    P.Add("Tilt", &T::FTilt);
    P.Add("Albedo", &T::FAlbedo);
    P.Add("Esol", &T::FEsol);
    P.Add("SuperficieCaptazione", &T::FSuperficieCaptazione);
    P.Add("P", &T::FP);
    P.Add("Sistema", &T::FSistema);
    P.Add("X", &T::FX);
    P.Add("Y", &T::FY);
    P.Add("Uloop", &T::FUloop);
    P.Add("Uloopp", &T::FUloopp);
    P.Add("UsaTipoCollettore", &T::FUsaTipoCollettore);
    // Tied to its flag, because the kind means nothing once the coefficients were entered by hand;
    // the coefficients have their own unconditional entries.
    P.Add("TipoCollettore", &T::FTipoCollettore).Stored(&T::FUsaTipoCollettore);
    P.Add("eta0", &T::Feta0);
    P.Add("a1", &T::Fa1);
    P.Add("a2", &T::Fa2);
    P.Add("IAM", &T::FIAM);
    P.Add("etaloopCalcolato", &T::FetaloopCalcolato);
    P.Add("Usthx", &T::FUsthx).Stored(&T::FetaloopCalcolato);
    P.Add("etaloop", &T::Fetaloop);
    P.Add("Tref", &T::FTref);
    P.Add("fst", &T::Ffst);
    P.Add("CalcolaWPn", &T::FCalcolaWPn);
    P.Add("WPn", &T::FWPn);
    P.Add("TipoTubazioni", &T::FTipoTubazioni);
    P.Add("Qbudisls", &T::FQbudisls);
    P.Add("CalcoloEsterno", &T::FCalcoloEsterno);
    P.Add("Qsolout", &T::FQsolout);
}

// All the collections are created here, and the other methods use them without a null test.
TUNIGeneratoreST::TUNIGeneratoreST(IXMLPersistent *ACollection)
    : TUNIGeneratore(ACollection),
      FAlbedo(std::make_shared<TUNIDoubleCollection>(this)),
      FEsol(std::make_shared<TUNIDoubleCollection>(this)),
      FP(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FX(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FY(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FTref(std::make_shared<TUNIServiziDoubleCollection>(this)),
      Ffst(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQbudisls(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQsolout(std::make_shared<TUNIServiziDoubleCollection>(this))
{
}

void TUNIGeneratoreST::SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore Value)
{
    // Looked up before any field changes, so a kind that throws leaves the collector as it was.
    const TParametriCollettore p = ParametriCollettore(Value);
    FUsaTipoCollettore = true;
    FTipoCollettore = Value;
    Feta0 = p.eta0;
    Fa1 = p.a1;
    Fa2 = p.a2;
    FIAM = p.IAM;
}

void TUNIGeneratoreST::SetCollettore(double eta0, double a1, double a2, double IAM)
{
    // FTipoCollettore keeps its last value, but with the flag down it no longer describes the
    // coefficients.
    FUsaTipoCollettore = false;
    Feta0 = eta0;
    Fa1 = a1;
    Fa2 = a2;
    FIAM = IAM;
}

void TUNIGeneratoreST::SetUsthx(double Value)
{
    FUsthx = Value;
    // Zero, a negative value or NaN returns to the fixed loop efficiency of 0.8; Fetaloop itself
    // changes only at the next correlation.
    FetaloopCalcolato = Value > 0;
}

void TUNIGeneratoreST::SetWPn(double Value)
{
    FWPn = Value;
    // A declared power must survive the calculation, which overwrites FWPn while the flag is up.
    FCalcolaWPn = false;
}

IUNICombustibilePtr TUNIGeneratoreST::GetCombustibile() const
{
    IUNIEnginePtr engine = GetEngine();
    return engine ? engine->GetCombustibileSolare() : nullptr;
}

void TUNIGeneratoreST::SetCombustibile(const IUNICombustibilePtr &) {}

double TUNIGeneratoreST::FrazioneSolare(TUNIGeneratoreSolareTermicoSistema ASistema, double X, double Y)
{
    struct TCoefficienti {
        double c1, c2, c3, c4, c5, c6;
    };
    const TCoefficienti c = ASistema == Sistema::ueGeneratoreSolareTermicoSistemaDiretto
                                ? TCoefficienti{0.863, -0.147, -0.263, 0.008, 0.029, 0.025}
                                : TCoefficienti{1.029, -0.065, -0.245, 0.0018, 0.0215, 0};
    // With X = 2 and Y = 1 a storage system gives 0.683 and a direct one 0.567. With little sun
    // the result can be negative: X = 2 and Y = 0 give -0.123 with storage, which is why the
    // caller bounds it from below.
    return c.c1 * Y + c.c2 * X + c.c3 * Y * Y + c.c4 * X * X + c.c5 * Y * Y * Y + c.c6 * X * X * X;
}

void TUNIGeneratoreST::CalcolaGeneratore()
{
    // FQsolout is not cleared here, because with CalcoloEsterno it is an input;
    // CalcolaCorrelazione clears it when it is a result.
    FP->Clear();
    FX->Clear();
    FY->Clear();
    FTref->Clear();
    Ffst->Clear();
    FQbudisls->Clear();
    IUNIEnginePtr engine = GetEngine();
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    const TUNIServizi servizi = GetServizi();

    if (FCalcoloEsterno) {
        // The output given from outside caps the load.
        for (int k = 0; k < kServiziCount; ++k) {
            const TUNIServizio s = ServizioAt(k);
            if (!servizi.Contains(s)) continue;
            IUNIDoubleCollectionPtr out = GetQgnout()->GetServizio(s), sol = FQsolout->GetServizio(s);
            // A load of 500 with 400 given becomes 400; with 600 given it stays 500.
            for (int m = 1; m <= 12; ++m) out->SetValue(m, std::min(out->GetValue(m), sol->GetValue(m)));
            GetQpren()->GetServizio(s)->AssignValues(out);
        }
    } else {
        if (!engine)
            throw EUNIException("Il generatore solare termico non appartiene a un motore di calcolo: mancano i dati "
                                "climatici del sito");
        CalcolaCorrelazione(engine, centrale);
    }
    CalcolaPerditeIntegrazione(centrale);
}

void TUNIGeneratoreST::CalcolaCorrelazione(const IUNIEnginePtr &Engine, const IUNICentraleTermicaPtr &Centrale)
{
    const TUNIServizi servizi = GetServizi();
    const double A = FSuperficieCaptazione;
    FQsolout->Clear();

    FUloopp = 0.5 * A + 5;
    double perditeTubazioni = 0;
    if (A - 0 > kEps)
        perditeTubazioni = FUloopp / A;
    else
        // A field without area collects nothing; its loop losses per area have no measure.
        AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreSuperficieCaptazioneNulla, GetID(), A, 0);
    // Collector losses linearised at a 40 K difference, plus the pipe losses per square metre. For
    // 10 m2 with a1 = 3.5 and a2 = 0.015, FUloopp is 10 and FUloop is 3.5 + 0.6 + 1 = 5.1.
    FUloop = Fa1 + 40 * Fa2 + perditeTubazioni;

    if (!FetaloopCalcolato)
        Fetaloop = 0.8;
    else if (FUsthx - 0 > kEps) {
        // The exchanger loses the share of the field's heat that its
        // coefficient cannot carry (EN 15316-4-3): a better exchanger loses
        // less, and one that carries less than the field's losses per kelvin
        // passes nothing.
        const double perdite = Feta0 * A * Fa1;
        // With eta0 = 0.78, A = 10 and a1 = 3.5 the losses are 27.3 W/K: an exchanger of 100 W/K
        // gives 0.727, while one of 20 W/K gives a negative value, hence the warning and 0.
        Fetaloop = 1 - perdite / FUsthx;
        if (Fetaloop <= 0) {
            AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreUsthxInsufficiente, GetID(), FUsthx,
                        perdite);
            Fetaloop = 0;
        } else if (Fetaloop > 1)
            Fetaloop = 1;  // collector data below zero never make the loop gain heat
    } else {
        AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreUsthxNullo, GetID(), FUsthx, 0);
        Fetaloop = 0;
    }

    // Shares of the field.
    const bool h = servizi.Contains(ueServizioRiscaldamento), w = servizi.Contains(ueServizioAcquaCalda);
    // The shares need both loads as the plant gave them, so they are set before the service loop
    // below overwrites Qgnout. Loads of 300 and 100 give 0.75 and 0.25.
    IUNIDoubleCollectionPtr Ph = FP->GetServizio(ueServizioRiscaldamento), Pw = FP->GetServizio(ueServizioAcquaCalda);
    for (int m = 1; m <= 12; ++m) {
        if (h && !w)
            Ph->SetValue(m, 1);
        else if (w && !h)
            Pw->SetValue(m, 1);
        else if (h && w) {
            const double Lh = GetQgnout()->GetServizio(ueServizioRiscaldamento)->GetValue(m),
                         Lw = GetQgnout()->GetServizio(ueServizioAcquaCalda)->GetValue(m);
            // Without any load the division would be 0/0; equal shares keep the two adding up to
            // 1.
            if (std::fabs(Lh + Lw) <= kEps) {
                Ph->SetValue(m, 0.5);
                Pw->SetValue(m, 0.5);
            } else {
                Ph->SetValue(m, Lh / (Lh + Lw));
                Pw->SetValue(m, Lw / (Lh + Lw));
            }
        }
    }

    // Solar storage volume per service: the solar tanks of the plant that
    // share a service with the generator; a tank that also serves hot water
    // gives each service its share of the field.
    TUNIMonthValues V[kServiziCount];
    for (auto &v : V) v.Fill(0);
    // In a direct system, or without a plant, the volumes stay 0 and the storage correction below
    // becomes 1.
    if (FSistema == Sistema::ueGeneratoreSolareTermicoSistemaAccumulo && Centrale) {
        IUNIAccumuliPtr accumuli = Centrale->GetAccumuli();
        for (int i = 0; i < accumuli->GetCount(); ++i) {
            IUNIAccumuloPtr a = accumuli->GetItem(i);
            if (a->GetTipo() != TUNIAccumuloTipo::ueAccumuloSolare) continue;
            if ((a->GetServizi() * servizi).Empty()) continue;
            const bool acquaCalda = a->GetServizi().Contains(ueServizioAcquaCalda);
            const double Vsol = a->GetVsol();
            for (int m = 1; m <= 12; ++m) {
                if (h) V[int(ueServizioRiscaldamento)][m] += acquaCalda ? Vsol * Ph->GetValue(m) : Vsol;
                if (w) V[int(ueServizioAcquaCalda)][m] += acquaCalda ? Vsol * Pw->GetValue(m) : Vsol;
            }
        }
    }

    // In watts: a field of 10 m2 gets a 100 W pump.
    if (FCalcolaWPn) FWPn = 5 * A + 50;

    // Irradiation on the collector plane: mean irradiance and monthly energy.
    TUNIMonthValues Albedo = FAlbedo->GetValues();
    IUNIDoubleCollectionPtr esol = Engine->CalcolaIrradiazione(Albedo, FTilt, FAzimuth);
    TUNIMonthValues I;
    double sommaI = 0;
    for (int m = 1; m <= 12; ++m) {
        // Missing or NaN irradiation counts as no sun, since a single NaN would spoil sommaI and
        // with it the pump hours of all twelve months.
        double e = esol ? esol->GetValue(m) : 0;
        if (std::isnan(e)) e = 0;
        // The factors turn a daily MJ/m2 into mean W/m2 here and into monthly kWh/m2 below: 10
        // MJ/m2 a day is 115.7 W/m2, and 86.1 kWh/m2 over 31 days.
        I[m] = e / 0.0864;
        FEsol->SetValue(m, e * GiorniMese[m] / 3.6);
        sommaI += I[m];
    }
    const bool senzaSole = std::fabs(sommaI) <= kEps;
    if (senzaSole)
        // The pump's hours follow the share of the year's irradiance: none in a year without sun.
        AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreIrradiazioneSolareNulla, GetID(), sommaI, 0);

    IUNIDoubleCollectionPtr Te = Engine->GetTe();
    IUNIDoubleCollectionPtr Tcw;
    // Without a plant or a heating period the heating days are 0, so X, Y and the solar heating
    // output are 0 too.
    IUNIPeriodoPtr periodo = Centrale ? Centrale->GetPeriodoRiscaldamento() : nullptr;
    const double fattorePerdite = FattorePerditeIntegrazione(FTipoTubazioni);

    for (int k = 0; k < kServiziCount; ++k) {
        const TUNIServizio s = ServizioAt(k);
        if (!servizi.Contains(s)) continue;
        const bool riscaldamento = s == ueServizioRiscaldamento;
        // Fetched once, and only if a service other than heating needs the cold water temperature.
        if (!riscaldamento && !Tcw) Tcw = Engine->GetTcw();
        IUNIDoubleCollectionPtr out = GetQgnout()->GetServizio(s), in = GetQgnin()->GetServizio(s),
                                aux = GetQgnaux()->GetServizio(s), Ps = FP->GetServizio(s),
                                Xs = FX->GetServizio(s), Ys = FY->GetServizio(s), Trefs = FTref->GetServizio(s),
                                fsts = Ffst->GetServizio(s), sol = FQsolout->GetServizio(s),
                                bu = FQbudisls->GetServizio(s);
        for (int m = 1; m <= 12; ++m) {
            const double D = GiorniMese[m];
            // Heating runs on the heating days, every other service every day.
            const double n = riscaldamento ? (periodo ? periodo->GetGiorniMese(m) : 0) : D;
            const double p = Ps->GetValue(m), te = Te->GetValue(m);
            // V was filled by the service's enumeration value and is read by k, so ServizioAt(k)
            // must be the service whose value is k.
            const double v = V[k][m];
            // The correction is 1 at 75 units of volume per square metre; twice that volume gives
            // 0.84, which lowers X.
            const double fst = v <= kEps ? 1 : Limita(std::pow(75 * A * p / v, 0.25), 0.25, 2);
            // With cold water at 15 and outdoor air at 10 degrees C this gives 103.5.
            const double Tref = riscaldamento ? 100 : 58.8 + 3.86 * Tcw->GetValue(m) - 1.32 * te;
            // The load in kWh, read before out is overwritten. Take L = 1000, A = 10, p = 1,
            // FUloop = 5.1, Fetaloop = 0.8, Tref - te = 90, fst = 1 and n = 30: X is 2.64. With
            // IAM = 0.94, eta0 = 0.78 and I = 150, Y is 0.63. A storage system then covers about
            // 0.40, or 400 kWh.
            const double L = out->GetValue(m);
            // A month without load divides by zero: X and Y are then 0 or their upper limits, and the output 0.
            const double X =
                Limita(A * p * FUloop * Fetaloop * (Tref - te) * fst * n * 24 / (L * 1000), 0, 18);
            const double Y = Limita(A * p * FIAM * Feta0 * Fetaloop * I[m] * n * 24 / (L * 1000), 0, 3);
            // The correlation runs past 1 where the field could collect more
            // than the load: what it produces is bounded by the load it serves.
            const double Qsol = std::min(std::max(0.0, FrazioneSolare(FSistema, X, Y) * L), L);
            // The pump runs in the months its field delivers heat: a field left
            // no load (another field or a generator before it covered it) stands still.
            const double ore = senzaSole || !(Qsol > kEps) ? 0 : p * 2000 * I[m] * n / (D * sommaI);
            fsts->SetValue(m, fst);
            Trefs->SetValue(m, Tref);
            Xs->SetValue(m, X);
            Ys->SetValue(m, Y);
            sol->SetValue(m, Qsol);
            // A full year's 2000 hours are shared out by irradiance: a month with a tenth of
            // sommaI, used on all its days by a single service, runs 200 hours, or 20 kWh at 100
            // W.
            aux->SetValue(m, ore * FWPn / 1000);
            // Only the days of use and the service's share of the field count: 80 kWh/m2 on 10 m2
            // over 15 of 30 days is 400 kWh.
            in->SetValue(m, FEsol->GetValue(m) * A * n * p / D);
            bu->SetValue(m, std::max(L - Qsol, 0.0) * fattorePerdite);
            out->SetValue(m, Qsol);
        }
        // Assigned here, before CalcolaPerditeIntegrazione takes the back-up losses off the
        // output.
        GetQpren()->GetServizio(s)->AssignValues(out);
    }
}

void TUNIGeneratoreST::CalcolaPerditeIntegrazione(const IUNICentraleTermicaPtr &Centrale)
{
    if (!Centrale) return;
    const TUNIServizi servizi = GetServizi();
    TUNIServizi solare, solareInZona, integrazione;
    IUNIZoneTermicheListPtr zone;
    IUNIAccumuliPtr accumuli = Centrale->GetAccumuli();
    for (int i = 0; i < accumuli->GetCount(); ++i) {
        IUNIAccumuloPtr a = accumuli->GetItem(i);
        const TUNIServizi comuni = a->GetServizi() * servizi;
        if (a->GetTipo() != TUNIAccumuloTipo::ueAccumuloSolare) {
            // Every tank that is not solar counts as back-up storage for the services it shares
            // with the generator.
            integrazione += comuni;
            continue;
        }
        solare += comuni;
        if (a->GetUbicazione() != TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona) continue;
        IUNIZonaTermicaPtr zona = a->GetZonaTermica();
        if (!zona) continue;
        if (!zone) zone = Centrale->GetZoneTermiche();
        // The zone must be among those this plant serves; one such tank is enough to mark its
        // services.
        if (zone->IndexOf(zona) >= 0) solareInZona += comuni;
    }
    for (int k = 0; k < kServiziCount; ++k) {
        const TUNIServizio s = ServizioAt(k);
        // The loss lies between two tanks, so a service lacking either one keeps its output
        // unchanged.
        if (!servizi.Contains(s) || !solare.Contains(s) || !integrazione.Contains(s)) continue;
        IUNIDoubleCollectionPtr out = GetQgnout()->GetServizio(s), bu = FQbudisls->GetServizio(s);
        // Losses of 12 kWh lower the output by 12, or by only 2.4 when the solar tank stands in a
        // served zone, since 9.6 are added back.
        out->Subtract(bu);
        // A solar storage inside a served zone gives most of those losses back to it.
        if (solareInZona.Contains(s))
            for (int m = 1; m <= 12; ++m) out->SetValue(m, out->GetValue(m) + 0.8 * bu->GetValue(m));
    }
}

} // namespace kelvo::engine

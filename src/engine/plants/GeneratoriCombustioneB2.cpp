// Method B2 of the combustion generator: one month from the chimney losses
// with the burner on and off and the casing loss, each scaled with the water
// temperature and a power of the load factor, plus the burner's and pump's
// electric powers. The load factor is found by the driver's fixed-point
// iteration over CalcolaMetodoB2; a multi-stage burner whose minimum stage
// cannot cover the month modulates between its two stages. Condensing
// generators add back the latent heat of the water condensed from the flue
// gas, from the fuel's composition, the flue-gas oxygen and temperature.

#include "engine/plants/GeneratoriCombustione.h"

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <cmath>

namespace kelvo::engine {

namespace {

using enum TUNIGeneratoreCombustioneModulazione;

// Oxygen of the combustion air, % by volume: the dry flue gas cannot hold more.
constexpr double kO2Aria = 20.94;

bool Multistadio(TUNIGeneratoreCombustioneModulazione Modulazione)
{
    return Modulazione == ueGeneratoreCombustioneMultistadio;
}

} // namespace

double TUNIGeneratoreCombustione::GetUmiditaSaturazione(double Theta)
{
    // Saturated water content at 0, 10, .. 70 deg C.
    static constexpr double kTabella[8] = {0.00493, 0.00986, 0.01912, 0.03521, 0.06331, 0.1112, 0.1975, 0.3596};
    if (Theta <= 0) return kTabella[0];
    if (Theta >= 70) return kTabella[7];
    const int i = int(std::floor(Theta / 10));
    const int j = int(std::ceil(Theta / 10));
    if (i == j) return kTabella[i];
    return kTabella[i] + (Theta - 10.0 * i) / (10.0 * (j - i)) * (kTabella[j] - kTabella[i]);
}

double TUNIGeneratoreCombustione::GetRecuperoCondensazione(double O2, double Tfl) const
{
    if (!IsCondensazione()) return 0;
    IUNICombustibilePtr combustibile = GetCombustibile();
    if (!combustibile) return 0;
    // Flue gas as rich in oxygen as the air itself comes from no combustion:
    // nothing condenses (and the volume below would divide by zero).
    if (kO2Aria - O2 <= kUNITolerance) return 0;
    const double PCI = combustibile->GetPCI();
    if (PCI <= kUNITolerance) {
        // Without the fuel's heating value the recovery has no measure.
        if (IUNIEnginePtr engine = GetEngine())
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErrorePCINullo, GetID(), 0, 0);
        return 0;
    }
    const double Vflstdry = combustibile->GetVflstdry();
    const double Vfl = Vflstdry * kO2Aria / (kO2Aria - O2);
    const double Vair = Vfl - Vflstdry + combustibile->GetVairst();
    const double Wair = GetUmiditaSaturazione(FTair) * Vair * FHUMair;
    const double W = combustibile->GetMH2Ost() + Wair - Vfl * GetUmiditaSaturazione(Tfl) * FHUMfl;
    if (W < 0) return 0;
    return W * (0.6947 - 0.000676 * Tfl) * 100 / PCI;
}

void TUNIGeneratoreCombustione::CalcolaMetodoB2(int Mese, const TUNIMonthValues &T, double &FC, double &Waux,
                                                double &Qin, double &Qout, double t)
{
    if (FPcn <= kUNITolerance) {
        // Every loss is a share of the firebox power: without it the month
        // has no result, and the plant passes the load on.
        if (IUNIEnginePtr engine = GetEngine())
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical, kErrorePcnNulla, GetID(), 0, 0);
        FC = 0;
        Waux = 0;
        Qin = 0;
        Qout = 0;
        return;
    }
    const double Ta = TemperaturaAmbiente(Mese);
    const double Theta = T[Mese];

    // The stage the burner runs at: the minimum one of a multi-stage burner.
    double Pf, Pch, Pb, Ttest, R;
    if (Multistadio(FModulazione)) {
        Pf = FPcnmin;
        Pch = FPchonmin;
        Pb = FPbrmin;
        Ttest = IsCondensazione() ? 50 : 70;
        R = GetRecuperoCondensazione(FO2fldrymin, Theta + FDeltaTwflmin);
    } else {
        Pf = FPcn;
        Pch = FPchon;
        Pb = FPbr;
        Ttest = 70;
        R = GetRecuperoCondensazione(FO2fldry, Theta + FDeltaTwfl);
    }
    FRecuperoCondensazioneMin = R;

    const double Lon = std::pow(FC, Fn) * (Pch + 0.045 * (Theta - Ttest)) - R;
    const double Lenv = FattorePerditeMantello(FUbicazione) * FPgnenv * (Theta - Ta) / (Ttest - 20) * std::pow(FC, Fm);
    const double Loff = std::pow(FC, Fp) * FPchoff * (Theta - Ta) / (Ttest - 20);

    double ton = t * FC;
    const double Qpo = 0.8 * FPpo * ton / 1000;

    const double FCnew = std::abs(((Qout - Qpo) * 100 / (t * FPcn) + Loff + Lenv) /
                                  ((Pf + 0.8 * Pb / 1000) * 100 / FPcn - Pf / FPcn * Lon + Loff));

    // An estimate above 1: the stage runs the whole month and delivers less.
    if (FC > 1) {
        ton = t;
        Qout = Qout / FC;
    }
    Waux = std::max(0.0, (Pb + FPpo) * ton / 1000);
    Qin = std::max(0.0, Pf * ton);
    FC = FCnew;
}

void TUNIGeneratoreCombustione::CalcolaMetodoB2Modulante(int Mese, const TUNIMonthValues &T, double &FC,
                                                         double &Waux, double &Qin, double &Qout, double t)
{
    if (FPcn <= kUNITolerance || std::abs(FPcn - FPcnmin) <= kUNITolerance) {
        // The power between the stages is measured on Pcn - Pcnmin.
        if (IUNIEnginePtr engine = GetEngine())
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical,
                        FPcn <= kUNITolerance ? kErrorePcnNulla : kErrorePcnminUgualePcn, GetID(), FPcnmin, FPcn);
        FC = 0;
        Waux = 0;
        Qin = 0;
        Qout = 0;
        return;
    }
    const double Ta = TemperaturaAmbiente(Mese);
    const double Theta = T[Mese];
    const double Ttest = IsCondensazione() ? 50 : 70;

    const double R100 = GetRecuperoCondensazione(FO2fldry, Theta + FDeltaTwfl);
    const double Lenv = FattorePerditeMantello(FUbicazione) * FPgnenv * (Theta - Ta) / (Ttest - 20);
    const double Lmax = 0.045 * (Theta - Ttest) + FPchon - R100;
    const double Lmin = 0.045 * (Theta - Ttest) + FPchonmin - FRecuperoCondensazioneMin;
    const double Qpo = 0.8 * FPpo * t / 1000;

    // Fixed point on the firebox power, from the full stage down.
    double P = FPcn, Pb = FPbr;
    for (int passi = 1;; ++passi) {
        const double x = (P - FPcnmin) / (FPcn - FPcnmin);
        const double Lon = Lmin + (Lmax - Lmin) * x;
        Pb = FPbrmin + (FPbr - FPbrmin) * x;
        const double Pnew = ((Qout - Qpo) / t + Lenv / 100 * FPcn - 0.8 * Pb / 1000) / (1 - Lon / 100);
        if (passi >= kPassiMassimiIterazione) throw EUNIException(kMessaggioNonConvergenza);
        if (std::abs(P - Pnew) < 0.01) break;
        P = Pnew;
    }

    FC = P / FPcn;
    if (FC > 1) {
        // Above the full stage: the full stage all month, delivering less.
        Qout = Qout / FC;
        P = FPcn;
    }
    Qin = std::max(0.0, t * P);
    Waux = std::max(0.0, t * (FPpo + Pb) / 1000);
}

} // namespace kelvo::engine

// Cooling of a heat pump working as a chiller (UNI/TS 11300-3): the EER at
// the month's load factor, corrected for the operating temperatures (eta1),
// for on/off cycling (Cdc) and by the six coefficients chosen by index.

#include "engine/plants/PompaDiCalore.h"

#include "engine/plants/PlantsLocali.h"
#include "engine/plants/TabelleGeneratori.h"

#include "engine/core/Errors.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;
using Tipo = TUNIPompaDiCaloreTipo;
using Macchina = TUNIPompaDiCaloreTipoMacchina;

// ---------------------------------------------------------------------------
// EER by load factor of electric machines: the declared points down to 25 %,
// then fractions of EER4 down to the machine at rest.

constexpr std::array<double, 11> kFattoriCarico = {1.0, 0.75, 0.5, 0.25, 0.2, 0.15, 0.1, 0.05, 0.02, 0.01, 0};
constexpr std::array<double, 6> kEER4AriaMandata = {0.94, 0.85, 0.73, 0.5, 0.26, 0.14};
constexpr std::array<double, 6> kEER4AcquaMandata = {0.95, 0.94, 0.87, 0.71, 0.46, 0.29};

// ---------------------------------------------------------------------------
// eta1 tables of the standard. Each has its row axis (evaporator side), its
// column axis (condenser side) and the values row after row.

struct TTabellaEta1 {
    std::span<const double> Righe, Colonne, Valori;
};

constexpr double kBulboUmido[] = {16, 18, 19, 20, 22};
constexpr double kAcquaRefrigerata[] = {4, 5, 6, 7, 8, 9, 10};
constexpr double kAriaEsterna[] = {15, 20, 25, 30, 35, 40, 45};
constexpr double kAcquaCondensatore[] = {18, 22, 26, 30, 32};

// Air to air: indoor wet bulb by outdoor air.
constexpr double kAriaAria100[] = {
    1.634, 1.457, 1.281, 1.105, 0.928, 0.807, 0.685, //
    1.72,  1.518, 1.327, 1.148, 0.979, 0.856, 0.736, //
    1.756, 1.534, 1.332, 1.155, 1,     0.871, 0.75,  //
    1.782, 1.569, 1.37,  1.187, 1.018, 0.89,  0.767, //
    1.834, 1.639, 1.444, 1.249, 1.054, 0.928, 0.802};
constexpr double kAriaAria75[] = {
    1.457, 1.281, 1.105, 0.928, 0.807, 0.685, 0.585, //
    1.518, 1.327, 1.148, 0.979, 0.856, 0.736, 0.636, //
    1.534, 1.332, 1.155, 1,     0.871, 0.75,  0.65,  //
    1.569, 1.37,  1.187, 1.018, 0.89,  0.767, 0.667, //
    1.639, 1.444, 1.249, 1.054, 0.928, 0.802, 0.7};
// The 45 degC values of the wet bulbs 19 and 22 are kept as the standard's
// table prints them, although they rise above the 40 degC ones.
constexpr double kAriaAria50[] = {
    1.281, 1.105, 0.928, 0.807, 0.685, 0.585, 0.505, //
    1.327, 1.148, 0.979, 0.856, 0.736, 0.636, 0.556, //
    1.332, 1.155, 1,     0.871, 0.75,  0.65,  0.672, //
    1.37,  1.187, 1.018, 0.89,  0.767, 0.667, 0.587, //
    1.444, 1.249, 1.054, 0.928, 0.802, 0.7,   0.698};
constexpr double kAriaAria25[] = {
    1.062, 0.962, 0.871, 0.788, 0.714, 0.646, 0.585, //
    1.083, 0.981, 0.888, 0.804, 0.728, 0.659, 0.596, //
    1.105, 1,     0.905, 0.82,  0.742, 0.672, 0.608, //
    1.126, 1.02,  0.923, 0.836, 0.757, 0.685, 0.62,  //
    1.149, 1.04,  0.941, 0.852, 0.771, 0.698, 0.632};

// Air to water: chilled water by outdoor air.
constexpr double kAriaAcqua100[] = {
    1.634, 1.457, 1.281, 1.105, 0.928, 0.807, 0.685, //
    1.684, 1.503, 1.322, 1.141, 0.961, 0.841, 0.722, //
    1.72,  1.518, 1.327, 1.148, 0.979, 0.856, 0.736, //
    1.756, 1.534, 1.332, 1.155, 1,     0.871, 0.75,  //
    1.782, 1.569, 1.37,  1.187, 1.018, 0.89,  0.767, //
    1.808, 1.604, 1.407, 1.218, 1.037, 0.909, 0.784, //
    1.834, 1.639, 1.444, 1.249, 1.054, 0.928, 0.802};
constexpr double kAriaAcqua75[] = {
    1.457, 1.281, 1.105, 0.928, 0.807, 0.685, 0.585, //
    1.503, 1.322, 1.141, 0.961, 0.841, 0.722, 0.622, //
    1.518, 1.327, 1.148, 0.979, 0.856, 0.736, 0.636, //
    1.534, 1.332, 1.155, 1,     0.871, 0.75,  0.65,  //
    1.569, 1.37,  1.187, 1.018, 0.89,  0.767, 0.667, //
    1.604, 1.407, 1.218, 1.037, 0.909, 0.784, 0.684, //
    1.639, 1.444, 1.249, 1.054, 0.928, 0.802, 0.7};
constexpr double kAriaAcqua50[] = {
    1.281, 1.105, 0.928, 0.807, 0.685, 0.585, 0.505, //
    1.322, 1.141, 0.961, 0.841, 0.722, 0.622, 0.542, //
    1.327, 1.148, 0.979, 0.856, 0.736, 0.636, 0.556, //
    1.332, 1.155, 1,     0.871, 0.75,  0.65,  0.57,  //
    1.37,  1.187, 1.018, 0.89,  0.767, 0.667, 0.587, //
    1.407, 1.218, 1.037, 0.909, 0.784, 0.684, 0.604, //
    1.444, 1.249, 1.054, 0.928, 0.802, 0.7,   0.62};
constexpr double kAriaAcqua25[] = {
    1.105, 0.928, 0.807, 0.685, 0.585, 0.505, 0.435, //
    1.141, 0.961, 0.841, 0.722, 0.622, 0.542, 0.472, //
    1.148, 0.979, 0.856, 0.736, 0.636, 0.556, 0.486, //
    1.155, 1,     0.871, 0.75,  0.65,  0.57,  0.5,   //
    1.187, 1.018, 0.89,  0.767, 0.667, 0.587, 0.517, //
    1.218, 1.037, 0.909, 0.784, 0.684, 0.604, 0.534, //
    1.249, 1.054, 0.928, 0.802, 0.7,   0.62,  0.55};

// Water (or ground) to water: chilled water by condenser water.
constexpr double kAcquaAcqua100[] = {
    1.351, 1.21,  1.07,  0.928, 0.88,  //
    1.394, 1.25,  1.105, 0.961, 0.913, //
    1.41,  1.257, 1.114, 0.979, 0.929, //
    1.427, 1.266, 1.124, 1,     0.948, //
    1.459, 1.299, 1.153, 1.018, 0.967, //
    1.49,  1.333, 1.182, 1.037, 0.986, //
    1.522, 1.366, 1.21,  1.054, 1.003};
constexpr double kAcquaAcqua75[] = {
    1.21,  1.07,  0.928, 0.88,  0.782, //
    1.25,  1.105, 0.961, 0.913, 0.817, //
    1.257, 1.114, 0.979, 0.929, 0.831, //
    1.266, 1.124, 1,     0.948, 0.845, //
    1.299, 1.153, 1.018, 0.967, 0.864, //
    1.333, 1.182, 1.037, 0.986, 0.883, //
    1.366, 1.21,  1.054, 1.003, 0.902};
constexpr double kAcquaAcqua50[] = {
    1.07,  0.928, 0.88,  0.782, 0.685, //
    1.105, 0.961, 0.913, 0.817, 0.722, //
    1.114, 0.979, 0.929, 0.831, 0.736, //
    1.124, 1,     0.948, 0.845, 0.75,  //
    1.153, 1.018, 0.967, 0.864, 0.767, //
    1.182, 1.037, 0.986, 0.883, 0.784, //
    1.21,  1.054, 1.003, 0.902, 0.802};
constexpr double kAcquaAcqua25[] = {
    0.928, 0.88,  0.782, 0.685, 0.585, //
    0.961, 0.913, 0.817, 0.722, 0.622, //
    0.979, 0.929, 0.831, 0.736, 0.636, //
    1,     0.948, 0.845, 0.75,  0.65,  //
    1.018, 0.967, 0.864, 0.767, 0.667, //
    1.037, 0.986, 0.883, 0.784, 0.684, //
    1.054, 1.003, 0.902, 0.802, 0.7};

// Engine-driven and absorption air-to-water machines: outdoor air by chilled water.
constexpr double kTermicaAriaEsterna[] = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45};
constexpr double kTermicaAcquaRefrigerata[] = {3, 5, 7, 9};
constexpr double kTermicaAriaAcqua[] = {
    0.98, 0.99, 1.01, 1.03, //
    0.98, 0.99, 1.01, 1.03, //
    0.98, 0.99, 1.01, 1.03, //
    0.98, 0.99, 1.01, 1.03, //
    0.98, 0.99, 1.01, 1.03, //
    0.97, 0.99, 1.01, 1.03, //
    0.9,  0.98, 1.01, 1.03, //
    0.67, 0.87, 1,    1.02, //
    0,    0,    0.88, 0.93, //
    0,    0,    0.67, 0.78};

double Interpola(std::span<const double> Righe, std::span<const double> Valori, std::span<const double> Colonne,
                 double Colonna, double Riga)
{
    TInterpolationMatrix M;
    M.Init(Righe, Valori, Colonne);
    return M.Interpolate(Colonna, Riga);
}

// The four load levels 100, 75, 50, 25 % of a kind, or none for the kinds
// whose tables are licensed data.
std::array<TTabellaEta1, 4> TabelleEta1(Tipo T)
{
    switch (T) {
    case Tipo::uePompaDiCaloreAriaAria:
        return {{{kBulboUmido, kAriaEsterna, kAriaAria100},
                 {kBulboUmido, kAriaEsterna, kAriaAria75},
                 {kBulboUmido, kAriaEsterna, kAriaAria50},
                 {kBulboUmido, kAriaEsterna, kAriaAria25}}};
    case Tipo::uePompaDiCaloreAriaAcqua:
        return {{{kAcquaRefrigerata, kAriaEsterna, kAriaAcqua100},
                 {kAcquaRefrigerata, kAriaEsterna, kAriaAcqua75},
                 {kAcquaRefrigerata, kAriaEsterna, kAriaAcqua50},
                 {kAcquaRefrigerata, kAriaEsterna, kAriaAcqua25}}};
    case Tipo::uePompaDiCaloreAcquaAcqua:
    case Tipo::uePompaDiCaloreTerrenoAcqua:
        return {{{kAcquaRefrigerata, kAcquaCondensatore, kAcquaAcqua100},
                 {kAcquaRefrigerata, kAcquaCondensatore, kAcquaAcqua75},
                 {kAcquaRefrigerata, kAcquaCondensatore, kAcquaAcqua50},
                 {kAcquaRefrigerata, kAcquaCondensatore, kAcquaAcqua25}}};
    case Tipo::uePompaDiCaloreAcquaAria:
    case Tipo::uePompaDiCaloreTerrenoAria:
        break;
    }
    return {};
}

// Site pressure, hPa, from the altitude in metres.
double PressioneAtmosferica(double Altitudine)
{
    return 1013.25 * std::pow(1 - 2.25577e-5 * Altitudine, 5.25588);
}

IUNIEnginePtr Motore(const TUNIPompaDiCalore &P)
{
    IUNIEnginePtr engine = P.GetEngine();
    if (!engine)
        throw EUNIException("Pompa di calore " + std::to_string(P.GetID()) +
                            ": manca il motore di calcolo con i dati climatici per il raffrescamento");
    return engine;
}

} // namespace

double TUNIPompaDiCalore::GetEERCarico(double FC) const
{
    if (GetTipoMacchina() != Macchina::uePompaDiCaloreCompressioneElettrico)
        return GetFattoreCaricoTabellato(FC, GetEER1());
    const double EER4 = GetEER4();
    const auto &frazioni = IsMandataAria() ? kEER4AriaMandata : kEER4AcquaMandata;
    std::array<double, 11> EER{GetEER1(), GetEER2(), GetEER3(), EER4};
    for (size_t k = 0; k < frazioni.size(); ++k) EER[4 + k] = frazioni[k] * EER4;
    EER[10] = 0;
    // The points run downwards: the first one at or below FC closes the interval.
    size_t i = 0;
    while (i < kFattoriCarico.size() && kFattoriCarico[i] > FC) ++i;
    const size_t lo = i == 0 ? 0 : i - 1, hi = std::min<size_t>(i, kFattoriCarico.size() - 1);
    return LinearInterpolation(FC, EER[hi], EER[lo], kFattoriCarico[hi], kFattoriCarico[lo]);
}

void TUNIPompaDiCalore::CalcolaCorrezioniRaffrescamento(int Mese, double FC)
{
    const double f = std::clamp(FC, 0.0, 1.0);
    const Tipo tipo = GetTipo();
    const double thetac = IsSorgenteAria() ? Motore(*this)->GetTe()->GetValue(Mese) : GetTwin();
    double thetae = GetTwout();
    if (IsMandataAria()) {
        IUNIEnginePtr engine = Motore(*this);
        // Room air at 26 degC and the indoor relative humidity (a fraction).
        thetae = TemperaturaBulboUmido(26, PressioneAtmosferica(engine->GetAltitude()), engine->GetURi());
    }

    // The part load of every kind is in its EER already (for engine-driven and
    // absorption machines the tabled factor of GetEERCarico): a cycling factor
    // from the same table would count it twice.
    GetCdc()->SetValue(Mese, 1);
    if (GetTipoMacchina() != Macchina::uePompaDiCaloreCompressioneElettrico && tipo == Tipo::uePompaDiCaloreAriaAcqua) {
        Geteta1()->SetValue(Mese, Interpola(kTermicaAriaEsterna, kTermicaAriaAcqua, kTermicaAcquaRefrigerata, thetae,
                                            thetac));
        return;
    }

    std::array<TTabellaEta1, 4> tabelle = TabelleEta1(tipo);
    std::array<std::vector<double>, 4> licenza;
    if (tabelle[0].Valori.empty()) {
        // Water-cooled air-delivery kinds: the tables come with the program's data.
        const TUNITabellaGeneratori nomi[4] = {
            TUNITabellaGeneratori::uetgEta1AcquaAria100, TUNITabellaGeneratori::uetgEta1AcquaAria75,
            TUNITabellaGeneratori::uetgEta1AcquaAria50, TUNITabellaGeneratori::uetgEta1AcquaAria25};
        for (size_t k = 0; k < 4; ++k) {
            licenza[k] = TabellaGeneratori(nomi[k]);
            if (licenza[k].empty()) {
                // An incomplete set would mix the standard's values with the neutral one.
                Geteta1()->SetValue(Mese, 1);
                if (IUNIEnginePtr engine = GetEngine())
                    AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical, CodiceErroreTabellaGeneratori(nomi[k]),
                                GetID(), 0, 0);
                return;
            }
            tabelle[k] = {kBulboUmido, kAcquaCondensatore, licenza[k]};
        }
    }
    auto livello = [&](size_t k) {
        return Interpola(tabelle[k].Righe, tabelle[k].Valori, tabelle[k].Colonne, thetac, thetae);
    };
    // Linear in the load between the two levels around it; the 25 % table below.
    double eta1;
    if (f - 0.75 > kEps)
        eta1 = LinearInterpolation(f, livello(0), livello(1), 1.0, 0.75);
    else if (f - 0.5 > kEps)
        eta1 = LinearInterpolation(f, livello(1), livello(2), 0.75, 0.5);
    else if (f - 0.25 > kEps)
        eta1 = LinearInterpolation(f, livello(2), livello(3), 0.5, 0.25);
    else
        eta1 = livello(3);
    Geteta1()->SetValue(Mese, eta1);
}

void TUNIPompaDiCalore::CalcolaRaffrescamento()
{
    IUNIDoubleCollectionPtr outc = GetQgnout()->GetServizio(ueServizioRaffrescamento),
                            inc = GetQgnin()->GetServizio(ueServizioRaffrescamento),
                            auxc = GetQgnaux()->GetServizio(ueServizioRaffrescamento),
                            tac = Getta()->GetServizio(ueServizioRaffrescamento),
                            taw = Getta()->GetServizio(ueServizioAcquaCalda);
    IUNIDoubleCollectionPtr FC = GetFC(), EER = GetEER(), eta1 = Geteta1(), Cdc = GetCdc(), etamm = Getetamm();
    // A month without load keeps nothing of an earlier calculation.
    for (const IUNIDoubleCollectionPtr &s : {inc, auxc, tac, FC, EER, eta1, Cdc, etamm}) s->Clear();

    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    const double Pnc = GetPnc();
    const double eta27 = Geteta2() * Geteta3() * Geteta4() * Geteta5() * Geteta6() * Geteta7();
    for (int m = 1; m <= 12; ++m) {
        if (!(outc->GetValue(m) > kEps)) continue;
        const int giorni = centrale ? centrale->GetPeriodoRaffrescaldamento()->GetGiorniMese(m) : 0;
        double ta = 24.0 * giorni;
        // Hot water has the machine first.
        if (IsAcquaCalda()) ta = std::max(0.0, ta - taw->GetValue(m));
        tac->SetValue(m, ta);
        if (!(ta > kEps) || !(Pnc > kEps)) {
            // No hours to cool in, or no cooling capacity: the load goes back
            // to the plant, and no auxiliary runs for nothing.
            outc->SetValue(m, 0);
            continue;
        }
        const double fc = std::min(1.0, outc->GetValue(m) / (ta * Pnc));
        FC->SetValue(m, fc);
        EER->SetValue(m, GetEERCarico(fc));
        CalcolaCorrezioniRaffrescamento(m, fc);
        const double e = Cdc->GetValue(m) * EER->GetValue(m) * eta1->GetValue(m) * eta27;
        etamm->SetValue(m, std::isfinite(e) ? e : 0);
        if (!(e > kEps)) {
            // A machine that cannot cool at these conditions (or whose EER is
            // missing) delivers nothing: the plant keeps the load and reports
            // what no generator covers.
            outc->SetValue(m, 0);
            if (IUNIEnginePtr engine = GetEngine())
                AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical, kErroreRendimentoRaffrescamentoNullo,
                            GetID(), e, 0);
            continue;
        }
        outc->SetValue(m, fc * Pnc * ta);
        inc->SetValue(m, outc->GetValue(m) / e);
        auxc->SetValue(m, fc * ta * GetWPn() / 1000);
    }
    Fetams = outc->Sum() / inc->Sum();
}

} // namespace kelvo::engine

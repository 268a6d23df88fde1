#include "editor/CalcoliMetodo.h"

#include <cmath>
#include <limits>

namespace kelvo::editor {

double FpelDaRendimento(double RendimentoPercento) { return 100.0 / RendimentoPercento; }
double FpelDaTEP(double TEPsuMWh) { return TEPsuMWh * kTEPSuMWh; }
double RendimentoDaFpel(double Fpel) { return 100.0 / Fpel; }
double TEPDaFpel(double Fpel) { return Fpel / kTEPSuMWh; }
double ArrotondaFpel(double Fpel) { return std::round(Fpel * 1000.0) / 1000.0; }

double FattoreRipresa(bool Residenziale, int CadutaK, int OreRipresa, TMassaEdificio Massa)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (OreRipresa < 1 || OreRipresa > 4) return nan;
    const int ora = OreRipresa - 1;
    if (Residenziale) {
        static const double tabella[4][3] = {{11, 22, 45}, {6, 11, 22}, {4, 9, 16}, {2, 7, 13}};
        if (CadutaK < 1 || CadutaK > 3 || Massa != TMassaEdificio::Alta) return nan;
        return tabella[ora][CadutaK - 1];
    }
    // [time][setback 2, 3, 4 K][mass bassa, media, alta]
    static const double tabella[4][3][3] = {
        {{18, 23, 25}, {27, 30, 27}, {36, 27, 31}},
        {{9, 16, 22}, {18, 20, 23}, {22, 24, 25}},
        {{6, 13, 18}, {11, 16, 18}, {18, 18, 18}},
        {{4, 11, 16}, {6, 13, 16}, {11, 16, 16}},
    };
    if (CadutaK < 2 || CadutaK > 4) return nan;
    return tabella[ora][CadutaK - 2][int(Massa)];
}

} // namespace kelvo::editor

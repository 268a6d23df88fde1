#include "engine/envelope/ZoneTermicheRendimenti.h"

#include <algorithm>
#include <cstddef>

namespace kelvo::engine {

namespace {

// [terminal][room-height class][load column]; 0 marks a combination the
// table does not cover.
constexpr int kEmissione[15][4][3] = {
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},          // custom
    {{98, 97, 95}, {96, 94, 92}, {95, 93, 91}, {93, 91, 89}},  // radiators, external wall
    {{96, 95, 92}, {94, 92, 90}, {93, 91, 89}, {90, 88, 86}},  // radiators, internal wall
    {{96, 95, 94}, {94, 92, 90}, {93, 91, 89}, {92, 90, 88}},  // fan coils
    {{94, 93, 92}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},          // convectors
    {{94, 92, 90}, {97, 96, 95}, {95, 94, 93}, {93, 92, 91}},  // air vents
    {{0, 0, 0}, {97, 96, 95}, {95, 94, 93}, {93, 92, 91}},    // warm-air heaters
    {{0, 0, 0}, {98, 97, 96}, {96, 95, 94}, {94, 93, 92}},    // condensing warm-air heaters
    {{0, 0, 0}, {96, 95, 94}, {94, 93, 92}, {92, 91, 90}},    // unit heaters
    {{0, 0, 0}, {99, 98, 97}, {97, 97, 96}, {96, 96, 95}},    // radiant strips
    {{99, 98, 97}, {98, 97, 96}, {96, 96, 95}, {95, 95, 94}},  // infrared heaters
    {{99, 98, 97}, {98, 97, 96}, {96, 96, 95}, {95, 95, 95}},  // floor panels
    {{99, 98, 97}, {99, 98, 97}, {97, 97, 96}, {96, 96, 95}},  // insulated floor panels
    {{97, 95, 93}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},          // ceiling panels
    {{97, 95, 93}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},          // wall panels
};

// [type - zone control][characteristic][emitting system]
constexpr double kRegolazione[4][5][3] = {
    {{93, 91, 87}, {94, 92, 88}, {97, 95, 91}, {98, 96, 92}, {99, 97, 93}},      // zone
    {{94, 92, 88}, {95, 93, 89}, {98, 97, 95}, {99, 98, 96}, {99.5, 99, 97}},    // room
    {{96, 94, 92}, {96, 95, 93}, {97, 96, 94}, {98, 97, 95}, {99.5, 98, 96}},    // climatic + zone
    {{97, 95, 93}, {97, 96, 94}, {98, 97, 95}, {99, 98, 96}, {99.5, 99, 97}},    // climatic + room
};

// Base of climatic-only control, by emitting system.
constexpr double kBaseClimatica[3] = {100, 98, 94};

// [type - centralised][k - 1]; 0 where the column is not used.
constexpr double kRegolazioneRaff[3][3] = {
    {84, 90, 0},
    {93, 95, 97},
    {94, 96, 98},
};

template <typename E>
constexpr std::size_t Ord(E Value)
{
    return static_cast<std::size_t>(Value);
}

}  // namespace

double GetEmissionEfficiency(TUNIEmissioneTerminali Terminali, double TMandata,
                             bool PareteRiflettente, bool PareteNonIsolata,
                             TUNIEmissioneAltezzaLocale Altezza, double CaricoMedio)
{
    // Ordinals read from an engine file may lie outside the enumeration.
    if (Ord(Terminali) >= std::size(kEmissione) || Ord(Altezza) >= std::size(kEmissione[0]))
        return 0;

    std::size_t colonna = 2;
    if (CaricoMedio < 4)
        colonna = 0;
    else if (CaricoMedio <= 10)
        colonna = 1;

    double result = kEmissione[Ord(Terminali)][Ord(Altezza)][colonna];
    if (Terminali == TUNIEmissioneTerminali::ueEmissioneRadiatoriPareteEsterna) {
        if (PareteRiflettente) result += 1;
        if (PareteNonIsolata) result -= 4;
        // Hotter water loses more through the wall behind the radiator; the
        // loss stops growing at 85 degrees.
        if (TMandata > 55) result -= 2 * (std::min(TMandata, 85.0) - 55) / 30;
    }
    return result >= 100 ? 100 : result;
}

double GetControlEfficiency(TUNIRegolazioneTipo Tipo,
                            TUNIRegolazioneCaratteristiche Caratteristiche,
                            TUNIRegolazioneSistemi Sistema, double Gamma, double EtaU)
{
    if (Ord(Sistema) >= std::size(kBaseClimatica)) return 0;
    if (Tipo == TUNIRegolazioneTipo::ueRegolazioneClimatica)
        return kBaseClimatica[Ord(Sistema)] - 60 * Gamma * EtaU;

    const std::size_t riga = Ord(Tipo) - Ord(TUNIRegolazioneTipo::ueRegolazioneZona);
    if (Ord(Tipo) < Ord(TUNIRegolazioneTipo::ueRegolazioneZona) || riga >= std::size(kRegolazione) ||
        Ord(Caratteristiche) >= std::size(kRegolazione[0]))
        return 0;
    return kRegolazione[riga][Ord(Caratteristiche)][Ord(Sistema)];
}

double GetCoolingEmissionEfficiency(TUNIEmissioneRaffrescamentoTerminali Terminali)
{
    using enum TUNIEmissioneRaffrescamentoTerminali;
    if (Terminali == ueEmissioneRaffVentilconvettoriIdronici ||
        Terminali == ueEmissioneRaffPannelliIsolatiSoffitto)
        return 98;
    if (Ord(Terminali) >= Ord(ueEmissioneRaffTerminaliEspansioneDiretta) &&
        Ord(Terminali) <= Ord(ueEmissioneRaffPannelliIsolatiPavimento))
        return 97;
    return 0;
}

double GetCoolingControlEfficiency(TUNIRegolazioneRaffrescamentoTipo Tipo,
                                   TUNIRegolazioneRaffrescamentoCaratteristiche Caratteristiche)
{
    using enum TUNIRegolazioneRaffrescamentoTipo;
    // Centralised control has no band columns, so its characteristics move
    // one column on; zone and room control share the first column between
    // on-off and modulating controllers.
    std::size_t k = Ord(Caratteristiche);
    if (Caratteristiche == TUNIRegolazioneRaffrescamentoCaratteristiche::ueRegolazioneRaffOnOff ||
        Tipo == ueRegolazioneRaffCentralizzata)
        k += 1;

    std::size_t kMax = 0;
    if (Tipo == ueRegolazioneRaffCentralizzata)
        kMax = 2;
    else if (Tipo == ueRegolazioneRaffZona || Tipo == ueRegolazioneRaffAmbiente)
        kMax = 3;
    if (k < 1 || k > kMax) return 0;
    return kRegolazioneRaff[Ord(Tipo) - Ord(ueRegolazioneRaffCentralizzata)][k - 1];
}

}  // namespace kelvo::engine

#pragma once
// Emission and control efficiencies of the zone's heating and cooling
// systems, from the tables of UNI/TS 11300-2 (heating) and UNI/TS 11300-3
// (cooling). All efficiencies are in percent, 100 meaning no loss; a
// combination the tables do not cover gives 0, and the calling system
// decides what that means.
//
// The ordinals of the enumerations index the tables and are what the engine
// XML stores, so they must never be reordered.

#include "engine/envelope/ZoneTermiche.h"

#include <cstdint>

namespace kelvo::engine {

// Heating terminals. 0 means an efficiency entered by the user.
enum class TUNIEmissioneTerminali : uint8_t {
    ueEmissioneCustom = 0,
    ueEmissioneRadiatoriPareteEsterna,
    ueEmissioneRadiatoriPareteInterna,
    ueEmissioneVentilconvettori,
    ueEmissioneTermoconvettori,
    ueEmissioneBocchette,
    ueEmissioneGeneratoreAriaCalda,
    ueEmissioneGeneratoreAriaCaldaCondensazione,
    ueEmissioneAerotermi,
    ueEmissioneStrisceRadianti,
    ueEmissioneRiscaldatoreInfrarossi,
    ueEmissionePannelliPavimento,
    ueEmissionePannelliPavimentoIsolati,
    ueEmissionePannelliSoffitto,
    ueEmissionePannelliParete,
};

// Operation of the terminals' auxiliaries.
enum class TUNIEmissioneFunzionamento : uint8_t {
    ueEmissioneFunzionamentoContinuo = 0,
    ueEmissioneFunzionamentoIntermittente,
};

// Heating control type. 0 means an efficiency entered by the user.
enum class TUNIRegolazioneTipo : uint8_t {
    ueRegolazioneCustom = 0,
    ueRegolazioneClimatica,
    ueRegolazioneZona,
    ueRegolazioneAmbiente,
    ueRegolazioneClimaticaZona,
    ueRegolazioneClimaticaAmbiente,
};

// Heating controller characteristic.
enum class TUNIRegolazioneCaratteristiche : uint8_t {
    ueRegolazioneOnOff = 0,
    ueRegolazioneBanda2,
    ueRegolazioneBanda1,
    ueRegolazioneBanda0,
    ueRegolazionePID,
};

// Emitting system, as far as the control is concerned.
enum class TUNIRegolazioneSistemi : uint8_t {
    ueRegolazioneRadiatori = 0,
    ueRegolazionePannelliIsolati,
    ueRegolazionePannelliNonIsolati,
};

// Cooling terminals. 0 means an efficiency entered by the user.
enum class TUNIEmissioneRaffrescamentoTerminali : uint8_t {
    ueEmissioneRaffCustom = 0,
    ueEmissioneRaffVentilconvettoriIdronici,
    ueEmissioneRaffTerminaliEspansioneDiretta,
    ueEmissioneRaffSistemiSplit,
    ueEmissioneRaffArmardiAutonomi,
    ueEmissioneRaffVentilconvettoriIndustriali,
    ueEmissioneRaffTraviFredde,
    ueEmissioneRaffBocchette,
    ueEmissioneRaffAnemostati,
    ueEmissioneRaffDiffusoriLineari,
    ueEmissioneRaffTerminaliDislocamento,
    ueEmissioneRaffPannelliIsolatiPavimento,
    ueEmissioneRaffPannelliIsolatiSoffitto,
};

// Cooling control type. 0 means an efficiency entered by the user.
enum class TUNIRegolazioneRaffrescamentoTipo : uint8_t {
    ueRegolazioneRaffCustom = 0,
    ueRegolazioneRaffCentralizzata,
    ueRegolazioneRaffZona,
    ueRegolazioneRaffAmbiente,
};

// Cooling controller characteristic.
enum class TUNIRegolazioneRaffrescamentoCaratteristiche : uint8_t {
    ueRegolazioneRaffOnOff = 0,
    ueRegolazioneRaffModulante,
    ueRegolazioneRaffBanda2,
    ueRegolazioneRaffBanda1,
};

// Heating emission efficiency, %. TMandata is the design supply temperature
// of the water feeding the terminals (0 when they are not fed by water);
// CaricoMedio the zone's mean heating load, W/m3. The wall flags and the
// supply temperature correct only radiators on external walls.
double GetEmissionEfficiency(TUNIEmissioneTerminali Terminali, double TMandata,
                             bool PareteRiflettente, bool PareteNonIsolata,
                             TUNIEmissioneAltezzaLocale Altezza, double CaricoMedio);

// Heating control efficiency, %. Gamma is the month's gain/loss ratio and
// EtaU the month's gain utilisation factor of the zone; they matter only to
// climatic-only control, whose result is not bounded.
double GetControlEfficiency(TUNIRegolazioneTipo Tipo,
                            TUNIRegolazioneCaratteristiche Caratteristiche,
                            TUNIRegolazioneSistemi Sistema, double Gamma, double EtaU);

// Cooling emission efficiency, %.
double GetCoolingEmissionEfficiency(TUNIEmissioneRaffrescamentoTerminali Terminali);

// Cooling control efficiency, %.
double GetCoolingControlEfficiency(TUNIRegolazioneRaffrescamentoTipo Tipo,
                                   TUNIRegolazioneRaffrescamentoCaratteristiche Caratteristiche);

}  // namespace kelvo::engine

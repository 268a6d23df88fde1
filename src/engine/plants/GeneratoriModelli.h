#pragma once
// Generator kinds that the reference building tells apart by the interface
// a generator answers: biomass boilers, heat pumps (by machine and by the
// media on their two sides) and district heating. The classes behind them
// belong to the plants' generator models.

#include "engine/plants/GeneratoriCombustione.h"

namespace kelvo::engine {

enum class TUNIPompaDiCaloreTipoMacchina : uint8_t {
    uePompaDiCaloreCompressioneElettrico = 0,   // electric compression
    uePompaDiCaloreCompressioneEndotermico,     // engine-driven compression
    uePompaDiCaloreAssorbimento,                // absorption
};

// How a biomass boiler is loaded with fuel and controlled.
enum class TUNIGeneratoreBiomasseTipo : uint8_t {
    ueGeneratoreBiomasseCaricamentoManualeControlloManuale = 0,
    ueGeneratoreBiomasseCaricamentoManualeControlloAutomatico,
    ueGeneratoreBiomasseCaricamentoAutomatico,
};

// A combustion generator burning wood or other solid biomass.
class IUNIGeneratoreBiomasse : public virtual IUNIGeneratoreCombustione {
public:
    virtual TUNIGeneratoreBiomasseTipo GetBiomasseTipo() const = 0;
    virtual void SetBiomasseTipo(TUNIGeneratoreBiomasseTipo Value) = 0;
};

class IUNIPompaDiCalore : public virtual IUNIGeneratore {
public:
    virtual TUNIPompaDiCaloreTipoMacchina GetTipoMacchina() const = 0;
    virtual void SetTipoMacchina(TUNIPompaDiCaloreTipoMacchina Value) = 0;
    // Cold-side and hot-side media.
    virtual TUNIPompaDiCaloreTipo GetTipo() const = 0;
    virtual void SetTipo(TUNIPompaDiCaloreTipo Value) = 0;
};

// A district-heating substation.
class IUNITeleriscaldamento : public virtual IUNIGeneratore {
public:
    // The substation's loss coefficient, W/K, when known; setting it makes it known.
    virtual bool GetKssNoto() const = 0;
    virtual double GetKss() const = 0;
    virtual void SetKss(double Value) = 0;
    // Substation temperature, degrees C.
    virtual double GetTss() const = 0;
    virtual void SetTss(double Value) = 0;
    // Where it stands, which sets the temperature around it.
    virtual TUNIGeneratoreUbicazione GetUbicazione() const = 0;
    virtual void SetUbicazione(TUNIGeneratoreUbicazione Value) = 0;
    // Monthly losses of the substation, kWh.
    virtual IUNIDoubleCollectionPtr GetQlss() const = 0;
};

using IUNIGeneratoreBiomassePtr = std::shared_ptr<IUNIGeneratoreBiomasse>;
using IUNIPompaDiCalorePtr = std::shared_ptr<IUNIPompaDiCalore>;
using IUNITeleriscaldamentoPtr = std::shared_ptr<IUNITeleriscaldamento>;

} // namespace kelvo::engine

#pragma once
// The interface of the engine root object. The operations here are those the
// foundation and envelope units rely on (errors, rule date, site data, the
// structure catalogue); the root object adds the rest.

#include "engine/core/Errors.h"

namespace kelvo::engine {

// Kind of work on the envelope; the stored ordinal keeps its place, its
// reading changes with the rules in force.
enum class TUNITipoIntervento : uint8_t {
    ueInterventoNessuno = 0,
    ueInterventoNuovaCostruzione = 1,
    ueInterventoDemolizioneSup1000 = 2,
    ueInterventoDemolizioneInf1000 = 3,
    ueInterventoRistrutturazione1000 = 4,
    ueInterventoAmpliamento = 5,
    ueInterventoRistrutturazione = 6,
    ueInterventoManutenzioneStraordinaria = 7,
    ueInterventoManutenzioneOrdinaria = 8,
};

// The structure catalogue lives with the envelope (engine/envelope/Strutture.h).
class IUNIStrutture;

class IUNIEngine : public virtual IInterface {
public:
    // The calculation errors of the engine.
    virtual IUNIErrorsPtr GetErrors() const = 0;
    // Whether the engine applies the rules in force from 1 October 2015.
    virtual bool IsDM2015() const = 0;
    // Latitude of the site, degrees (the solar geometry of the irradiation).
    virtual double GetPhi() const = 0;
    // Winter design outdoor temperature, degrees Celsius (the rooms' design heat load).
    virtual double GetTprogh() const = 0;
    // Kind of work on the envelope (a new building ignores the elements' exclusion flags).
    virtual TUNITipoIntervento GetTipoIntervento() const = 0;
    // The catalogue of opaque structure types (the condensation check finds its structure there).
    virtual std::shared_ptr<IUNIStrutture> GetStrutture() const = 0;
};
using IUNIEnginePtr = std::shared_ptr<IUNIEngine>;

} // namespace kelvo::engine

#pragma once
// Generator kinds that the zones' primary energy tells apart by the
// interface a generator answers: a cogenerator credits the electricity it
// exports, a solar thermal generator brings renewable energy of its own
// and no renewable share of a fuel. The classes behind them belong to the
// plants' generator models.

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

class IUNICogeneratore : public virtual IUNIGeneratore {
public:
    // Factors credited, per kWh, for the cogenerated electricity exported:
    // non-renewable and renewable primary energy.
    virtual double Getfpexp() const = 0;
    virtual void Setfpexp(double Value) = 0;
    virtual double Getfprenexp() const = 0;
    virtual void Setfprenexp(double Value) = 0;
};

class IUNIGeneratoreST : public virtual IUNIGeneratore {
public:
    // The collectors' yield is given from outside the engine.
    virtual bool GetCalcoloEsterno() const = 0;
    virtual void SetCalcoloEsterno(bool Value) = 0;
};

using IUNICogeneratorePtr = std::shared_ptr<IUNICogeneratore>;
using IUNIGeneratoreSTPtr = std::shared_ptr<IUNIGeneratoreST>;

} // namespace kelvo::engine

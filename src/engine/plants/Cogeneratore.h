#pragma once
// The cogeneration unit of a heating plant: heat for heating and hot water
// and electricity at the same time, by the fractional monthly method or by
// an hourly simulation of a typical day per month.

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"

namespace kelvo::engine {

class TUNICogeneratore : public TUNIGeneratore, public virtual IUNICogeneratore {
    KELVO_PERSISTENT(TUNICogeneratore, TUNIGeneratore)
public:
    static std::string ItemName() { return "Cogeneratore"; }
    explicit TUNICogeneratore(IXMLPersistent *ACollection = nullptr);

    double Getfpexp() const override { return Ffpexp; }
    void Setfpexp(double Value) override { Ffpexp = Value; }
    double Getfprenexp() const override { return Ffprenexp; }
    void Setfprenexp(double Value) override { Ffprenexp = Value; }

private:
    double Ffpexp = 0, Ffprenexp = 0;
};

} // namespace kelvo::engine

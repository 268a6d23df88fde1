#pragma once
// A minimal engine root for the tests: its errors and the rule date switch.

#include "engine/core/Main.h"

namespace kelvo::engine::test {

class TTestEngine : public TXMLPersistent, public virtual IUNIEngine {
    KELVO_PERSISTENT(TTestEngine, TXMLPersistent)
public:
    explicit TTestEngine(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Errors = std::make_shared<TUNIErrors>(this);
    }
    IUNIErrorsPtr GetErrors() const override { return Errors; }
    bool IsDM2015() const override { return DM2015; }

    bool DM2015 = true;
    int32_t Modo = 0;
    std::shared_ptr<TUNIErrors> Errors;
};

KELVO_PROPERTIES_INLINE(TTestEngine)
{
    P.Add("Modo", &TTestEngine::Modo);
    P.Add("Errors", &TTestEngine::Errors);
}

} // namespace kelvo::engine::test

#pragma once
// A minimal engine root for the tests: its errors, the rule date switch and
// the site values the foundation reads (not persisted).

#include "EngineStub.h"

#include "engine/core/PontiTermici.h"

namespace kelvo::engine::test {

class TTestEngine : public TXMLPersistent, public TEngineStub {
    KELVO_PERSISTENT(TTestEngine, TXMLPersistent)
public:
    explicit TTestEngine(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Errors = std::make_shared<TUNIErrors>(this);
        PontiTermici = std::make_shared<TUNIPontiTermici>(this);
    }
    IUNIErrorsPtr GetErrors() const override { return Errors; }
    bool IsDM2015() const override { return DM2015; }
    double GetPhi() const override { return Phi; }
    double GetTprogh() const override { return Tprogh; }
    TUNITipoIntervento GetTipoIntervento() const override { return TipoIntervento; }
    std::shared_ptr<IUNIStrutture> GetStrutture() const override { return nullptr; }
    IUNIPontiTermiciPtr GetPontiTermici() const override { return PontiTermici; }

    bool DM2015 = true;
    double Phi = 0;
    double Tprogh = 0;
    TUNITipoIntervento TipoIntervento = TUNITipoIntervento::ueInterventoNessuno;
    int32_t Modo = 0;
    std::shared_ptr<TUNIErrors> Errors;
    // Not saved: the bridge tests read the catalogue only.
    std::shared_ptr<TUNIPontiTermici> PontiTermici;
};

KELVO_PROPERTIES_INLINE(TTestEngine)
{
    P.Add("Modo", &TTestEngine::Modo);
    P.Add("Errors", &TTestEngine::Errors);
}

} // namespace kelvo::engine::test

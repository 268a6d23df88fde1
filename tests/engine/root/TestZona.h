#pragma once
// A stand-in thermal zone for the root tests: the engine only walks zones
// and their rooms.

#include "engine/core/Edifici.h"

namespace kelvo::engine::test {

class TZonaRadice : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TZonaRadice, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TZonaRadice(IXMLPersistent *ACollection = nullptr) : TUNIResults(ACollection)
    {
        Locali = std::make_shared<TUNILocali>(this);
    }
    bool GetCalcolata() const override { return true; }
    bool GetRiscaldata() const override { return true; }
    double Getfrh() const override { return 0; }
    IUNILocaliPtr GetLocali() const override { return Locali; }

    std::shared_ptr<TUNILocali> Locali;
};

KELVO_PROPERTIES_INLINE(TZonaRadice) { P.Add("Locali", &TZonaRadice::Locali); }

// Registers the stand-in zone class; engines created afterwards use it.
inline void RegistraZonaProva() { RegisterZonaTermicaClass(ClassOf<TZonaRadice>()); }

} // namespace kelvo::engine::test

/*
 * Gives the envelope tests a small engine whose settings are public fields, so a test can change
 * one and see the effect at the next call. The collections are created with the engine as their
 * owner, which lets an item reach the getters and, through them, the other collections. The
 * getters read the fields at each call and keep nothing aside. Saving and loading go through the
 * registered properties.
 */
#pragma once
// An engine root for the envelope tests: the catalogues the envelope reads
// through the owner chain, the site latitude and the kind of work.

#include "../core/EngineStub.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/Glaser.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"

namespace kelvo::engine::test {

// A plain collection of condensation checks, as a certificate holds them.
class TVerificheProva : public TUNICollection {
    KELVO_PERSISTENT(TVerificheProva, TUNICollection)
public:
    explicit TVerificheProva(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIStrutturaGlaser>())
    {
    }
};

KELVO_PROPERTIES_INLINE(TVerificheProva) {}

class TEngineProva : public TXMLPersistent, public test::TEngineStub {
    KELVO_PERSISTENT(TEngineProva, TXMLPersistent)
public:
    explicit TEngineProva(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        // Passing this as owner is what links items to the engine; a collection made without it
        // would leave them with nobody to ask.
        Errors = std::make_shared<TUNIErrors>(this);
        Strutture = std::make_shared<TUNIStrutture>(this);
        Porte = std::make_shared<TUNIPorte>(this);
        Vetrate = std::make_shared<TUNIVetrate>(this);
        PontiTermici = std::make_shared<TUNIPontiTermici>(this);
        Verifiche = std::make_shared<TVerificheProva>(this);
    }
    IUNIErrorsPtr GetErrors() const override { return Errors; }
    bool IsDM2015() const override { return DM2015; }
    double GetPhi() const override { return Phi; }
    double GetTprogh() const override { return -5; }
    TUNITipoIntervento GetTipoIntervento() const override { return TipoIntervento; }
    IUNIStrutturePtr GetStrutture() const override { return Strutture; }
    IUNIPortePtr GetPorte() const override { return Porte; }
    IUNIVetratePtr GetVetrate() const override { return Vetrate; }
    IUNIPontiTermiciPtr GetPontiTermici() const override { return PontiTermici; }

    bool DM2015 = true;
    double Phi = 41.9;
    // Neutral default: exclusion flags are returned as set until a test chooses a new building.
    TUNITipoIntervento TipoIntervento = TUNITipoIntervento::ueInterventoNessuno;
    std::shared_ptr<TUNIErrors> Errors;
    std::shared_ptr<TUNIStrutture> Strutture;
    std::shared_ptr<TUNIPorte> Porte;
    std::shared_ptr<TUNIVetrate> Vetrate;
    std::shared_ptr<TUNIPontiTermici> PontiTermici;
    std::shared_ptr<TVerificheProva> Verifiche;
};

// Only these four collections are saved; thermal bridges, errors and the plain settings stay out
// of the document.
KELVO_PROPERTIES_INLINE(TEngineProva)
{
    P.Add("Strutture", &TEngineProva::Strutture);
    P.Add("Porte", &TEngineProva::Porte);
    P.Add("Vetrate", &TEngineProva::Vetrate);
    P.Add("Verifiche", &TEngineProva::Verifiche);
}

} // namespace kelvo::engine::test

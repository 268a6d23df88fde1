#pragma once
// The biomass generator: a combustion generator burning wood or other solid
// biomass. It computes like its base, but when later generators of its plant
// also serve one of its services it covers only a fixed share of the load
// the plant assigned to it, by how it is loaded and controlled, what it
// heats and whether the plant buffers that service; the rest stays with the
// generators after it.

#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriModelli.h"

namespace kelvo::engine {

class TUNIGeneratoreBiomasse : public TUNIGeneratoreCombustione, public virtual IUNIGeneratoreBiomasse {
    KELVO_PERSISTENT(TUNIGeneratoreBiomasse, TUNIGeneratoreCombustione)
public:
    static std::string ItemName() { return "GeneratoreBiomasse"; }
    explicit TUNIGeneratoreBiomasse(IXMLPersistent *ACollection = nullptr) : TUNIGeneratoreCombustione(ACollection) {}

    TUNIGeneratoreBiomasseTipo GetBiomasseTipo() const override { return FBiomasseTipo; }
    void SetBiomasseTipo(TUNIGeneratoreBiomasseTipo Value) override { FBiomasseTipo = Value; }

    // The position in the plant's generator list just after this
    // generator's uniform-sharing group (itself and the combustion
    // generators it shares with); 0 outside a plant.
    int GetFineGruppo() const;
    // No generator at positions A, A + 1, ... of the plant's list serves
    // Servizio (also when A is past the end).
    bool IsUltimoPerServizio(int A, TUNIServizio Servizio) const;
    // The plant has a tank with a back-up volume for one of this
    // generator's services.
    bool HasAccumulo() const;
    // The share of its assigned load the generator covers while later
    // generators serve the same service.
    double GetQuotaCopertura() const;

protected:
    // Scales the loads of the services that later generators also serve.
    void CorreggiCarichi() override;

private:
    TUNIGeneratoreBiomasseTipo FBiomasseTipo =
        TUNIGeneratoreBiomasseTipo::ueGeneratoreBiomasseCaricamentoManualeControlloManuale;
};

} // namespace kelvo::engine

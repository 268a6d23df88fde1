#pragma once
// The combustion generator (boiler) of a heating plant.

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

enum class TUNIGeneratoreCombustioneMetodoCalcolo : uint8_t {
    ueGeneratoreCombustioneMetodoB1 = 0,
    ueGeneratoreCombustioneMetodoB2,
    ueGeneratoreCombustioneMetodoSemplificato,
};

class IUNIGeneratoreCombustione : public virtual IUNIGeneratore {
public:
    virtual TUNIGeneratoreCombustioneMetodoCalcolo GetMetodoCalcolo() const = 0;
    virtual void SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo Value) = 0;
    // Seasonal generation efficiency of the simplified method, %.
    virtual double Getetagn() const = 0;
    virtual void Setetagn(double Value) = 0;
    // The carrier it heats: water or air.
    virtual TUNIFluidoTermovettore GetFluidoTermovettore() const = 0;
    virtual void SetFluidoTermovettore(TUNIFluidoTermovettore Value) = 0;
    // How it shares the plant's load with the combustion generators after it.
    virtual void SetRipartizioneCarico(TUNIGeneratoreRipartizioneCarico Value) = 0;
};

using IUNIGeneratoreCombustionePtr = std::shared_ptr<IUNIGeneratoreCombustione>;

class TUNIGeneratoreCombustione : public TUNIGeneratore, public virtual IUNIGeneratoreCombustione {
    KELVO_PERSISTENT(TUNIGeneratoreCombustione, TUNIGeneratore)
public:
    static std::string ItemName() { return "GeneratoreCombustione"; }
    explicit TUNIGeneratoreCombustione(IXMLPersistent *ACollection = nullptr) : TUNIGeneratore(ACollection) {}

    TUNIGeneratoreRipartizioneCarico GetRipartizioneCarico() const override { return FRipartizioneCarico; }
    void SetRipartizioneCarico(TUNIGeneratoreRipartizioneCarico Value) override { FRipartizioneCarico = Value; }
    TUNIGeneratoreCombustioneMetodoCalcolo GetMetodoCalcolo() const override { return FMetodoCalcolo; }
    void SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo Value) override { FMetodoCalcolo = Value; }
    double Getetagn() const override { return Fetagn; }
    void Setetagn(double Value) override { Fetagn = Value; }
    TUNIFluidoTermovettore GetFluidoTermovettore() const override { return FFluidoTermovettore; }
    void SetFluidoTermovettore(TUNIFluidoTermovettore Value) override { FFluidoTermovettore = Value; }

protected:
    void CalcolaGeneratore() override;

private:
    TUNIGeneratoreRipartizioneCarico FRipartizioneCarico =
        TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoCascata;
    TUNIGeneratoreCombustioneMetodoCalcolo FMetodoCalcolo =
        TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB1;
    double Fetagn = 0;
    TUNIFluidoTermovettore FFluidoTermovettore = TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua;
};

} // namespace kelvo::engine

#pragma once
// The generator kinds the zones themselves create for their default plants:
// a combustion generator, an electric (Joule effect) generator and a
// stand-alone water heater. Each is held data of a plant's Generatori; their
// monthly models are not here yet: their CalcolaGeneratore raises
// EUNIException naming itself.
//
// RegisterGeneratori puts the classes into the process-wide generator
// registry (once), so that plants can add and load them by element name.

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

enum class TUNIGeneratoreCombustioneMetodoCalcolo : uint8_t {
    ueGeneratoreCombustioneMetodoB1 = 0,
    ueGeneratoreCombustioneMetodoB2,
    ueGeneratoreCombustioneMetodoSemplificato,
};

enum class TUNIGeneratoreApparecchioTipo : uint8_t {
    ueGeneratoreApparecchioTipoCustom = 0,
    ueGeneratoreApparecchioTipoGasIstantaneo,
    ueGeneratoreApparecchioTipoGasAccumulo,
    ueGeneratoreApparecchioTipoBollitoreElettrico,
    ueGeneratoreApparecchioTipoBollitoreFuocoDiretto,
};

enum class TUNIGeneratoreApparecchioVersione : uint8_t {
    ueGeneratoreApparecchioVersioneCustom = 0,
    ueGeneratoreApparecchioVersioneTipoBConPilota,
    ueGeneratoreApparecchioVersioneTipoBSenzaPilota,
    ueGeneratoreApparecchioVersioneTipoCSenzaPilota,
    ueGeneratoreApparecchioVersioneCameraAperta,
    ueGeneratoreApparecchioVersioneCondensazione,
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

class IUNIGeneratoreElettrico : public virtual IUNIGeneratore {
public:
    // Generation efficiency, %.
    virtual double Getetagn() const = 0;
    virtual void Setetagn(double Value) = 0;
};

class IUNIScaldaAcqua : public virtual IUNIGeneratore {
public:
    virtual TUNIGeneratoreApparecchioTipo GetTipoApparecchio() const = 0;
    virtual TUNIGeneratoreApparecchioVersione GetVersione() const = 0;
    // Gas appliances take one of the type B/C versions, direct-fired storage
    // an open-chamber or condensing one (EUNIException "Valore %d non
    // valido" otherwise, nothing changed); the other types keep no version.
    virtual void SetApparecchio(TUNIGeneratoreApparecchioTipo Tipo, TUNIGeneratoreApparecchioVersione Versione) = 0;
    // The efficiency, %, of the type and version; entered only for a custom appliance.
    virtual double Getetagn() const = 0;
    // EUNIException for an appliance whose efficiency is given by its type.
    virtual void Setetagn(double Value) = 0;
};

using IUNIGeneratoreCombustionePtr = std::shared_ptr<IUNIGeneratoreCombustione>;
using IUNIGeneratoreElettricoPtr = std::shared_ptr<IUNIGeneratoreElettrico>;
using IUNIScaldaAcquaPtr = std::shared_ptr<IUNIScaldaAcqua>;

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

class TUNIGeneratoreElettrico : public TUNIGeneratore, public virtual IUNIGeneratoreElettrico {
    KELVO_PERSISTENT(TUNIGeneratoreElettrico, TUNIGeneratore)
public:
    static std::string ItemName() { return "GeneratoreElettrico"; }
    // Serves heating only until told otherwise.
    explicit TUNIGeneratoreElettrico(IXMLPersistent *ACollection = nullptr);

    double Getetagn() const override { return Fetagn; }
    void Setetagn(double Value) override { Fetagn = Value; }

protected:
    void CalcolaGeneratore() override;

private:
    double Fetagn = 0;
};

class TUNIScaldaAcqua : public TUNIGeneratore, public virtual IUNIScaldaAcqua {
    KELVO_PERSISTENT(TUNIScaldaAcqua, TUNIGeneratore)
public:
    static std::string ItemName() { return "ScaldaAcqua"; }
    // Serves hot water only, always.
    explicit TUNIScaldaAcqua(IXMLPersistent *ACollection = nullptr);

    void SetServizi(TUNIServizi Value) override;
    TUNIGeneratoreApparecchioTipo GetTipoApparecchio() const override { return FTipoApparecchio; }
    TUNIGeneratoreApparecchioVersione GetVersione() const override { return FVersione; }
    void SetApparecchio(TUNIGeneratoreApparecchioTipo Tipo, TUNIGeneratoreApparecchioVersione Versione) override;
    double Getetagn() const override;
    void Setetagn(double Value) override;
    bool IsVersioneSalvata() const;

protected:
    void CalcolaGeneratore() override;

private:
    TUNIGeneratoreApparecchioTipo FTipoApparecchio = TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoCustom;
    TUNIGeneratoreApparecchioVersione FVersione =
        TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneCustom;
    double Fetagn = 0;
};

// Registers the generator classes above in the process-wide registry; a
// second call does nothing.
void RegisterGeneratori();

} // namespace kelvo::engine

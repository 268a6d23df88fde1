#pragma once
// The simple generator kinds of a heating plant: an electric (Joule effect)
// generator and a stand-alone water heater. Their monthly models are not here
// yet: their CalcolaGeneratore raises EUNIException naming itself.
//
// RegisterGeneratori puts every generator class into the process-wide
// generator registry (once), so that plants can add and load them by element
// name.

#include "engine/plants/GeneratoriCombustione.h"

namespace kelvo::engine {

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

using IUNIGeneratoreElettricoPtr = std::shared_ptr<IUNIGeneratoreElettrico>;
using IUNIScaldaAcquaPtr = std::shared_ptr<IUNIScaldaAcqua>;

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

#pragma once
// The simple generator kinds of a heating plant: an electric (Joule effect)
// generator with an efficiency and a power limit, a stand-alone water heater
// whose efficiency follows its appliance type, and a district-heating
// substation whose input is the heat delivered plus its own losses. Each
// turns the monthly load the plant wrote into Qgnout into input energy and
// operating hours.
//
// RegisterGeneratori puts every generator class into the process-wide
// generator registry (once), so that plants can add and load them by element
// name.

#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriModelli.h"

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
    // Hot water first, over the whole month; heating over the heating days
    // left by it. Above Pnh over those hours the load is cut to what the
    // generator can give (a generator without ID, a plant's default one,
    // always covers it).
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
    // The efficiency as entered, or as the appliance's type gives it (taken
    // again from the type at each calculation).
    double Getetagn() const override { return Fetagn; }
    void Setetagn(double Value) override;
    bool IsVersioneSalvata() const;

    // The efficiency, %, of an appliance type and version; EUNIException
    // "Valore n non valido" (the version) for a pair without one, or for the
    // custom type, whose efficiency is entered.
    static double RendimentoApparecchio(TUNIGeneratoreApparecchioTipo Tipo, TUNIGeneratoreApparecchioVersione Versione);

protected:
    // The efficiency of the type (unless custom), then the month's load up to
    // Pnh over the whole month.
    void CalcolaGeneratore() override;

private:
    TUNIGeneratoreApparecchioTipo FTipoApparecchio = TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoCustom;
    TUNIGeneratoreApparecchioVersione FVersione =
        TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneCustom;
    double Fetagn = 0;
};

class TUNITeleriscaldamento : public TUNIGeneratore, public virtual IUNITeleriscaldamento {
    KELVO_PERSISTENT(TUNITeleriscaldamento, TUNIGeneratore)
public:
    static std::string ItemName() { return "Teleriscaldamento"; }
    explicit TUNITeleriscaldamento(IXMLPersistent *ACollection = nullptr);

    bool GetKssNoto() const override { return FKssNoto; }
    double GetKss() const override { return FKss; }
    void SetKss(double Value) override
    {
        FKss = Value;
        FKssNoto = true;
    }
    double GetTss() const override { return FTss; }
    void SetTss(double Value) override { FTss = Value; }
    TUNIGeneratoreUbicazione GetUbicazione() const override { return FUbicazione; }
    void SetUbicazione(TUNIGeneratoreUbicazione Value) override { FUbicazione = Value; }
    IUNIDoubleCollectionPtr GetQlss() const override { return FQlss; }

protected:
    // The substation's losses in each month with a load, shared between
    // heating and hot water in proportion to their loads.
    void CalcolaGeneratore() override;

private:
    bool FKssNoto = false;
    double FKss = 0, FTss = 0;
    TUNIGeneratoreUbicazione FUbicazione = TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneSpazioRiscaldato;
    std::shared_ptr<TUNIDoubleCollection> FQlss;
};

// Registers the generator classes above in the process-wide registry; a
// second call does nothing.
void RegisterGeneratori();

} // namespace kelvo::engine

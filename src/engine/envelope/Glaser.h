#pragma once
// The condensation check of an opaque structure type by the Glaser method of
// UNI EN ISO 13788 on monthly conditions: the internal and external monthly
// conditions, the temperature factor needed against mould, temperature,
// saturation pressure and vapour pressure at every interface between layers,
// the interstitial condensation and evaporation over a yearly cycle, and the
// verdict.
//
// Order of use: set the structure (already calculated: its U and surface
// resistances are read), SetExternalConditions, one of CalculateFromHumidity
// and CalculateFromHumidityClass, then CalculateGlaser and the readers.
// Temperatures degrees Celsius, pressures Pa, relative humidities as
// fractions, thicknesses and Sd m, R m2K/W, moisture kg/m2.

#include "engine/core/Series.h"
#include "engine/core/Verifiche.h"
#include "engine/envelope/Strutture.h"

#include <array>

namespace kelvo::engine {

// Month 1..12.
using TUNIMese = uint8_t;

class IUNIInterfaccia;
class IUNIInterfacce;
class IUNIStrutturaGlaser;
using IUNIInterfacciaPtr = std::shared_ptr<IUNIInterfaccia>;
using IUNIInterfaccePtr = std::shared_ptr<IUNIInterfacce>;
using IUNIStrutturaGlaserPtr = std::shared_ptr<IUNIStrutturaGlaser>;

// One interface of the diagram.
class IUNIInterfaccia : public virtual IUNICollectionItem {
public:
    // Distance from the inner surface.
    virtual double GetS() const = 0;
    virtual void SetS(double Value) = 0;
    // Equivalent air-layer thickness from the inner surface.
    virtual double GetSd() const = 0;
    virtual void SetSd(double Value) = 0;
    // Thermal resistance from the inside air, Rsi included.
    virtual double GetR() const = 0;
    virtual void SetR(double Value) = 0;
    // Monthly temperature, saturation pressure, vapour pressure, change of
    // the moisture held in the month (positive: condensation) and moisture
    // held at the month's end.
    virtual IUNIDoubleCollectionPtr GetT() const = 0;
    virtual IUNIDoubleCollectionPtr GetPs() const = 0;
    virtual IUNIDoubleCollectionPtr GetP() const = 0;
    virtual IUNIDoubleCollectionPtr Getg() const = 0;
    virtual IUNIDoubleCollectionPtr GetMa() const = 0;
    // The largest Ma and its month (a later month wins a tie: 12 when all are 0).
    virtual double GetMaxMa(int &Mese) const = 0;
    virtual void SetValori(int Mese, double T, double Ps, double P) = 0;
};

class IUNIInterfacce : public virtual IUNICollectionOf<IUNIInterfaccia> {};

class IUNIStrutturaGlaser : public virtual IUNIVerificaItem {
public:
    virtual IUNIStrutturaPtr GetStruttura() const = 0;
    virtual void SetStruttura(const IUNIStrutturaPtr &Value) = 0;
    virtual IUNIInterfaccePtr GetInterfacce() const = 0;
    // First month of the yearly moisture cycle.
    virtual TUNIMese GetMesePartenza() const = 0;
    virtual IUNIDoubleCollectionPtr GetTi() const = 0;
    virtual IUNIDoubleCollectionPtr GetURi() const = 0;
    virtual IUNIDoubleCollectionPtr GetPsi() const = 0;
    virtual IUNIDoubleCollectionPtr GetPi() const = 0;
    virtual IUNIDoubleCollectionPtr GetTe() const = 0;
    virtual IUNIDoubleCollectionPtr GetURe() const = 0;
    virtual IUNIDoubleCollectionPtr GetPse() const = 0;
    virtual IUNIDoubleCollectionPtr GetPe() const = 0;
    // Internal surface temperature, its lowest acceptable value and the
    // minimum temperature factor (heating months; fRsimin 0 in the others).
    // The surface temperature, like fRsi, is the one of the check against
    // mould: with an inner surface resistance of 0.25 m2K/W.
    virtual IUNIDoubleCollectionPtr GetTsi() const = 0;
    virtual IUNIDoubleCollectionPtr GetTsimin() const = 0;
    virtual IUNIDoubleCollectionPtr GetfRsimin() const = 0;
    // Whether the last conditions took month Mese (1..12) as a heating month:
    // the surface values above are those of heating months only. Before any
    // conditions every month counts.
    virtual bool IsMeseRiscaldamento(int Mese) const = 0;
    // Temperature factor of the structure's inner surface against mould.
    virtual double GetfRsi() const = 0;
    // The verdict of the last CalculateGlaser: false also when the check could not run.
    virtual bool GetGlaserVerificato() const = 0;
    // Whether the last CalculateGlaser could build the diagram: false for a
    // structure without layers, with a layer of infinite resistance or with
    // no thickness or vapour resistance (the check is then not verifiable).
    virtual bool IsVerificabile() const = 0;

    // LambdaTerreno: the ground conductivity for an element against the
    // ground (its outer side is then the ground), 0 otherwise.
    virtual void SetExternalConditions(const TUNIMonthValues &Te, const TUNIMonthValues &URe,
                                       double LambdaTerreno) = 0;
    // Heating months MeseInizio..MeseFine (across the year's end) take Ti;
    // the others max(Te, 18).
    virtual void CalculateFromHumidity(const TUNIMonthValues &Ti, const TUNIMonthValues &URi, int MeseInizio,
                                       int MeseFine) = 0;
    // The internal vapour pressure from the humidity class 1..5.
    virtual void CalculateFromHumidityClass(const TUNIMonthValues &Ti, int Classe, int MeseInizio,
                                            int MeseFine) = 0;
    // Builds the diagram and the verdict; false when the check cannot run.
    virtual bool CalculateGlaser() = 0;

    virtual double GetTotalCondensationRate(int Mese) const = 0;
    virtual double GetTotalAccumulatedMoisture(int Mese) const = 0;
    // The largest monthly total of Ma (the first month, from MesePartenza,
    // with the strictly largest value): MesePartenza and 0 when all are 0.
    virtual double GetMaxAccumulatedMoisture(int &Mese) const = 0;
    virtual bool HasCondensate() const = 0;
    // No moisture left in the month before MesePartenza.
    virtual bool IsFullyEvaporated() const = 0;
    // The largest monthly fRsimin (a later month wins a tie: 12 and 0 when all are 0).
    virtual double GetMaxfRsimin(int &Mese) const = 0;
    virtual bool IsfRsiVerified() const = 0;
    // Condensate that evaporates within the cycle (up to 0.5 kg/m2) is tolerated.
    virtual bool GetCanEvaporate() const = 0;
    virtual void SetCanEvaporate(bool Value) = 0;
};

class TUNIInterfaccia : public TUNICollectionItem, public virtual IUNIInterfaccia {
    KELVO_PERSISTENT(TUNIInterfaccia, TUNICollectionItem)
public:
    static std::string ItemName() { return "Interfaccia"; }
    explicit TUNIInterfaccia(IXMLPersistent *ACollection = nullptr);

    double GetS() const override { return FS; }
    void SetS(double Value) override { FS = Value; }
    double GetSd() const override { return FSd; }
    void SetSd(double Value) override { FSd = Value; }
    double GetR() const override { return FR; }
    void SetR(double Value) override { FR = Value; }
    IUNIDoubleCollectionPtr GetT() const override { return FT; }
    IUNIDoubleCollectionPtr GetPs() const override { return FPs; }
    IUNIDoubleCollectionPtr GetP() const override { return FP; }
    IUNIDoubleCollectionPtr Getg() const override { return Fg; }
    IUNIDoubleCollectionPtr GetMa() const override { return FMa; }
    double GetMaxMa(int &Mese) const override;
    void SetValori(int Mese, double T, double Ps, double P) override;

private:
    double FS = 0, FSd = 0, FR = 0;
    std::shared_ptr<TUNIDoubleCollection> FT, FPs, FP, Fg, FMa;
};

class TUNIInterfacce : public TUNICollection, public virtual IUNIInterfacce {
    KELVO_PERSISTENT(TUNIInterfacce, TUNICollection)
public:
    explicit TUNIInterfacce(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIInterfaccia>())
    {
    }
};

class TUNIStrutturaGlaser : public TUNIVerificaItem, public virtual IUNIStrutturaGlaser {
    KELVO_PERSISTENT(TUNIStrutturaGlaser, TUNIVerificaItem)
public:
    explicit TUNIStrutturaGlaser(IXMLPersistent *ACollection = nullptr);

    // The checked structure's ID (0 when none); writing it looks the ID up in
    // the engine's Strutture through the owner chain (none for 0, an unknown
    // ID or no engine).
    int32_t GetIDStruttura() const;
    void SetIDStruttura(int32_t Value);

    IUNIStrutturaPtr GetStruttura() const override { return FStruttura; }
    void SetStruttura(const IUNIStrutturaPtr &Value) override { FStruttura = Value; }
    IUNIInterfaccePtr GetInterfacce() const override { return FInterfacce; }
    TUNIMese GetMesePartenza() const override { return FMesePartenza; }
    IUNIDoubleCollectionPtr GetTi() const override { return FTi; }
    IUNIDoubleCollectionPtr GetURi() const override { return FURi; }
    IUNIDoubleCollectionPtr GetPsi() const override { return FPsi; }
    IUNIDoubleCollectionPtr GetPi() const override { return FPi; }
    IUNIDoubleCollectionPtr GetTe() const override { return FTe; }
    IUNIDoubleCollectionPtr GetURe() const override { return FURe; }
    IUNIDoubleCollectionPtr GetPse() const override { return FPse; }
    IUNIDoubleCollectionPtr GetPe() const override { return FPe; }
    IUNIDoubleCollectionPtr GetTsi() const override { return FTsi; }
    IUNIDoubleCollectionPtr GetTsimin() const override { return FTsimin; }
    bool IsMeseRiscaldamento(int Mese) const override
    {
        return !FCondizioni || (Mese >= 1 && Mese <= 12 && FRiscaldamento[size_t(Mese)]);
    }
    IUNIDoubleCollectionPtr GetfRsimin() const override { return FfRsimin; }
    double GetfRsi() const override { return FfRsi; }
    bool GetGlaserVerificato() const override { return FGlaserVerificato; }
    bool IsVerificabile() const override;

    void SetExternalConditions(const TUNIMonthValues &Te, const TUNIMonthValues &URe,
                               double LambdaTerreno) override;
    void CalculateFromHumidity(const TUNIMonthValues &Ti, const TUNIMonthValues &URi, int MeseInizio,
                               int MeseFine) override;
    void CalculateFromHumidityClass(const TUNIMonthValues &Ti, int Classe, int MeseInizio, int MeseFine) override;
    bool CalculateGlaser() override;

    double GetTotalCondensationRate(int Mese) const override;
    double GetTotalAccumulatedMoisture(int Mese) const override;
    double GetMaxAccumulatedMoisture(int &Mese) const override;
    bool HasCondensate() const override;
    bool IsFullyEvaporated() const override;
    double GetMaxfRsimin(int &Mese) const override;
    bool IsfRsiVerified() const override;
    bool GetCanEvaporate() const override { return FCanEvaporate; }
    void SetCanEvaporate(bool Value) override { FCanEvaporate = Value; }

private:
    bool HasStruttura() const { return GetIDStruttura() != 0; }
    // Behind both internal-condition operations; Classe 0 takes URi as given.
    void CalculateConditions(const TUNIMonthValues &Ti, const TUNIMonthValues &URi, int Classe, int MeseInizio,
                             int MeseFine);
    // Clears the diagram of a check that cannot run.
    bool NonVerificabile();

    IUNIStrutturaPtr FStruttura;
    std::shared_ptr<TUNIInterfacce> FInterfacce;
    TUNIMese FMesePartenza = 1;
    std::shared_ptr<TUNIDoubleCollection> FTi, FURi, FPsi, FPi, FTe, FURe, FPse, FPe, FTsi, FTsimin, FfRsimin;
    double FfRsi = 0;
    bool FCanEvaporate = true;
    // The heating months of the last conditions, and whether there were any.
    std::array<bool, 13> FRiscaldamento{};
    bool FCondizioni = false;
    bool FGlaserVerificato = false;
    // The ground conductivity of the external conditions (ground mode above 1e-8).
    double FLambdaTerreno = 0;
};

} // namespace kelvo::engine

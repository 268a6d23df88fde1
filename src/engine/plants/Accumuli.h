#pragma once
// Storage tanks of a heating plant: a standard tank for heating, hot water
// or cooling, or a solar tank with a back-up volume. A tank loses heat each
// month from its loss coefficient, its storage temperature and the
// temperature of the place where it stands; the plant adds those losses to
// its generators' load and writes back the part recovered inside heated
// zones (Qlr). The plant owns the tank collection; a tank follows the
// plant's heating period, or its cooling period when it also cools.

#include "engine/core/Clima.h"
#include "engine/core/Collections.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"

namespace kelvo::engine {

enum class TUNIAccumuloTipo : uint8_t {
    ueAccumuloStandard = 0,
    ueAccumuloSolare,  // with a back-up volume
};

enum class TUNIAccumuloUbicazione : uint8_t {
    ueAccumuloUbicazioneZona = 0,           // inside a thermal zone
    ueAccumuloUbicazioneCentraleTermica,    // in the plant room
    ueAccumuloUbicazioneEsterno,            // outside
};

class IUNIAccumulo : public virtual IUNICollectionItem {
public:
    virtual TUNIServizi GetServizi() const = 0;
    virtual void SetServizi(TUNIServizi Value) = 0;
    virtual TUNIAccumuloTipo GetTipo() const = 0;
    virtual void SetTipo(TUNIAccumuloTipo Value) = 0;
    // Nominal volume; setting it sets the back-up volume too.
    virtual double GetVnom() const = 0;
    virtual void SetVnom(double Value) = 0;
    // Loss coefficient, W/K.
    virtual double Getkboll() const = 0;
    virtual void Setkboll(double Value) = 0;
    virtual TUNIAccumuloUbicazione GetUbicazione() const = 0;
    virtual void SetUbicazione(TUNIAccumuloUbicazione Value) = 0;
    virtual int32_t GetIDZonaTermica() const = 0;
    virtual void SetIDZonaTermica(int32_t Value) = 0;
    // The engine's zone of IDZonaTermica, nullptr for 0 or when none has it.
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    // Stores the zone's ID, 0 for nullptr.
    virtual void SetZonaTermica(const IUNIZonaTermicaPtr &Value) = 0;
    // Mean storage temperature, degrees C.
    virtual double GetTs() const = 0;
    virtual void SetTs(double Value) = 0;
    // Monthly losses and the part of them recovered in zones (written by the plant), kWh.
    virtual IUNIDoubleCollectionPtr GetQl() const = 0;
    virtual IUNIDoubleCollectionPtr GetQlr() const = 0;
    virtual void CalcolaPerdite() = 0;
    // Solar tank: back-up volume, back-up fraction, the back-up factor's
    // choice (0, 1 or 2; not saved), back-up factor and solar volume.
    virtual double GetVbu() const = 0;
    virtual void SetVbu(double Value) = 0;
    virtual double Getfaux() const = 0;
    virtual int32_t GetIntegrazione() const = 0;
    virtual void SetIntegrazione(int32_t Value) = 0;
    virtual double Getx() const = 0;
    virtual void Setx(double Value) = 0;
    virtual double GetVsol() const = 0;
};
using IUNIAccumuloPtr = std::shared_ptr<IUNIAccumulo>;

class IUNIAccumuli : public virtual IUNICollectionOf<IUNIAccumulo> {};
using IUNIAccumuliPtr = std::shared_ptr<IUNIAccumuli>;

class TUNIAccumulo : public TUNICollectionItem, public virtual IUNIAccumulo {
    KELVO_PERSISTENT(TUNIAccumulo, TUNICollectionItem)
public:
    static std::string ItemName() { return "Accumulo"; }
    explicit TUNIAccumulo(IXMLPersistent *ACollection = nullptr);

    TUNIServizi GetServizi() const override { return FServizi; }
    void SetServizi(TUNIServizi Value) override { FServizi = Value; }
    TUNIAccumuloTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNIAccumuloTipo Value) override { FTipo = Value; }
    double GetVnom() const override { return FVnom; }
    void SetVnom(double Value) override;
    double Getkboll() const override { return Fkboll; }
    void Setkboll(double Value) override { Fkboll = Value; }
    TUNIAccumuloUbicazione GetUbicazione() const override { return FUbicazione; }
    void SetUbicazione(TUNIAccumuloUbicazione Value) override { FUbicazione = Value; }
    int32_t GetIDZonaTermica() const override { return FIDZonaTermica; }
    void SetIDZonaTermica(int32_t Value) override { FIDZonaTermica = Value; }
    IUNIZonaTermicaPtr GetZonaTermica() const override;
    void SetZonaTermica(const IUNIZonaTermicaPtr &Value) override;
    double GetTs() const override { return FTs; }
    void SetTs(double Value) override { FTs = Value; }
    IUNIDoubleCollectionPtr GetQl() const override { return FQl; }
    IUNIDoubleCollectionPtr GetQlr() const override { return FQlr; }
    void CalcolaPerdite() override;
    double GetVbu() const override { return FVbu; }
    void SetVbu(double Value) override { FVbu = Value; }
    double Getfaux() const override { return Ffaux; }
    int32_t GetIntegrazione() const override { return FIntegrazione; }
    void SetIntegrazione(int32_t Value) override { FIntegrazione = Value; }
    double Getx() const override { return Fx; }
    void Setx(double Value) override { Fx = Value; }
    double GetVsol() const override { return FVsol; }

    // The published properties, then the backup heating's kind, which the
    // engine's file does not keep but the solar share of the volume needs.
    void Assign(const IInterfacePtr &Source) override;

    bool IsInZona() const { return FUbicazione == TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona; }
    bool IsSolare() const { return FTipo == TUNIAccumuloTipo::ueAccumuloSolare; }

protected:
    // The days of the plant's period that the tank follows, nullptr when its
    // plant has none.
    virtual IUNIPeriodoPtr GetPeriodo() const;
    // Monthly temperature of the place where the tank stands, degrees C.
    virtual TUNIMonthValues GetTemperaturaAmbiente() const;

private:
    IUNIEnginePtr Engine() const;

    TUNIServizi FServizi;
    TUNIAccumuloTipo FTipo = TUNIAccumuloTipo::ueAccumuloStandard;
    TUNIAccumuloUbicazione FUbicazione = TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona;
    int32_t FIDZonaTermica = 0;
    double FVnom = 0, Fkboll = 0, FTs = 0, FVbu = 0, Ffaux = 0, Fx = 0, FVsol = 0;
    int32_t FIntegrazione = 0;
    std::shared_ptr<TUNIDoubleCollection> FQl, FQlr;
};

// The tanks of a plant; its owner is the plant.
class TUNIAccumuli : public TUNICollection, public virtual IUNIAccumuli {
    KELVO_PERSISTENT(TUNIAccumuli, TUNICollection)
public:
    explicit TUNIAccumuli(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIAccumulo>()) {}
};

} // namespace kelvo::engine

#pragma once
// Glazing types: stacks of panes and gas-filled gaps, and their thermal
// transmittance after UNI EN 673 (radiative and convective conductance of
// each gap, the temperature difference across the gaps found by iteration,
// the sum of the resistances). Thickness m, conductivity W/(mK),
// conductance and U W/(m2K), temperature difference K.

#include "engine/core/Collections.h"
#include "engine/core/Main.h"

namespace kelvo::engine {

enum class TUNIGas : uint8_t {
    uegAria = 0,
    uegArgon,
    uegSF6,
    uegKrypton,
    uegXenon,
};

enum class TUNITipoVetrata : uint8_t {
    uetvVetroSingolo = 0,
    uetvVetroDoppio,
    uetvVetroTriplo,
};

// Properties of a filling gas at a mean temperature of 10 degrees Celsius.
struct TUNIProprietaGas {
    double Densita;          // kg/m3
    double Viscosita;        // dynamic, kg/(m s)
    double Conduttivita;     // W/(m K)
    double CaloreSpecifico;  // J/(kg K)
};
// The gas of a gap mixed by volume with air: Mixture of the gas, the rest air.
TUNIProprietaGas ProprietaGas(TUNIGas Gas, double Mixture);

class IUNIVetrataStratoTrasparente;
class IUNIVetrataStratoIntercapedine;
class IUNIVetrataStrati;
class IUNIVetrata;
class IUNIVetrate;
using IUNIVetrataStratoTrasparentePtr = std::shared_ptr<IUNIVetrataStratoTrasparente>;
using IUNIVetrataStratoIntercapedinePtr = std::shared_ptr<IUNIVetrataStratoIntercapedine>;
using IUNIVetrataStratiPtr = std::shared_ptr<IUNIVetrataStrati>;
using IUNIVetrataPtr = std::shared_ptr<IUNIVetrata>;
using IUNIVetratePtr = std::shared_ptr<IUNIVetrate>;

// A pane.
class IUNIVetrataStratoTrasparente : public virtual IUNICollectionItem {
public:
    virtual double GetSpessore() const = 0;
    virtual void SetSpessore(double Value) = 0;
    virtual double GetConduttivita() const = 0;
    virtual void SetConduttivita(double Value) = 0;
    // Emissivity of the pane's face towards the gap.
    virtual double GetEmissivita() const = 0;
    virtual void SetEmissivita(double Value) = 0;
};

// A gas gap.
class IUNIVetrataStratoIntercapedine : public virtual IUNICollectionItem {
public:
    virtual double GetSpessore() const = 0;
    virtual void SetSpessore(double Value) = 0;
    virtual TUNIGas GetGas() const = 0;
    virtual void SetGas(TUNIGas Value) = 0;
    // Volume fraction of Gas, the rest being air.
    virtual double GetMixture() const = 0;
    virtual void SetMixture(double Value) = 0;
    // Conductance of the gap and temperature difference across it, from the last calculation.
    virtual double Geths() const = 0;
    virtual void Seths(double Value) = 0;
    virtual double GetDT() const = 0;
    virtual void SetDT(double Value) = 0;
};

// Panes at the even positions (0, 2, ...), gaps at the odd ones: gap i lies
// between panes i and i + 1.
class IUNIVetrataStrati : public virtual IUNICollection {
public:
    // Pane i (0-based) and gap i.
    virtual IUNIVetrataStratoTrasparentePtr GetTrasparente(int Index) const = 0;
    virtual IUNIVetrataStratoIntercapedinePtr GetIntercapedine(int Index) const = 0;
    virtual int GetCountTrasparenti() const = 0;
    virtual int GetCountIntercapedini() const = 0;
    virtual IUNIVetrataStratoTrasparentePtr AddTrasparente() = 0;
    virtual IUNIVetrataStratoIntercapedinePtr AddIntercapedine() = 0;
};

class IUNIVetrata : public virtual IUNICollectionItem {
public:
    // U is the user's: nothing is computed and the layers are not stored.
    virtual bool GetUnota() const = 0;
    virtual void SetUnota(bool Value) = 0;
    // Position of the glazing (surface resistances, direction of the heat flow).
    virtual TUNITipoStruttura GetTipo() const = 0;
    virtual void SetTipo(TUNITipoStruttura Value) = 0;
    // The exclusion flag, ignored (false) in an engine for a new building.
    virtual bool GetEscludi() const = 0;
    virtual void SetEscludi(bool Value) = 0;
    virtual TUNITipoVetrata GetTipoVetrata() const = 0;
    virtual void SetTipoVetrata(TUNITipoVetrata Value) = 0;
    virtual IUNIVetrataStratiPtr GetStrati() const = 0;
    virtual double GetU() const = 0;
    // Also sets Unota.
    virtual void SetU(double Value) = 0;
    virtual bool GetAutopulente() const = 0;
    virtual void SetAutopulente(bool Value) = 0;
    virtual double GettauD65() const = 0;
    virtual void SettauD65(double Value) = 0;
    virtual double Getk3() const = 0;
    virtual void Setk3(double Value) = 0;
    virtual double GetEmissivita() const = 0;
    virtual void SetEmissivita(double Value) = 0;
    // U from the layers (nothing when Unota); false when the temperature
    // differences of the gaps did not settle within 100 passes (U is then
    // that of the last pass).
    virtual bool CalculateU() = 0;
};

class IUNIVetrate : public virtual IUNICollectionOf<IUNIVetrata> {};

class TUNIVetrataStrato : public TUNICollectionItem {
    KELVO_PERSISTENT(TUNIVetrataStrato, TUNICollectionItem)
public:
    explicit TUNIVetrataStrato(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

protected:
    double FSpessore = 0;
};

class TUNIVetrataStratoTrasparente : public TUNIVetrataStrato, public virtual IUNIVetrataStratoTrasparente {
    KELVO_PERSISTENT(TUNIVetrataStratoTrasparente, TUNIVetrataStrato)
public:
    static std::string ItemName() { return "Strato"; }
    explicit TUNIVetrataStratoTrasparente(IXMLPersistent *ACollection = nullptr);

    double GetSpessore() const override { return FSpessore; }
    void SetSpessore(double Value) override { FSpessore = Value; }
    double GetConduttivita() const override { return FConduttivita; }
    void SetConduttivita(double Value) override { FConduttivita = Value; }
    double GetEmissivita() const override { return FEmissivita; }
    void SetEmissivita(double Value) override { FEmissivita = Value; }

private:
    double FConduttivita = 1.0;
    double FEmissivita = 0.837;
};

class TUNIVetrataStratoIntercapedine : public TUNIVetrataStrato, public virtual IUNIVetrataStratoIntercapedine {
    KELVO_PERSISTENT(TUNIVetrataStratoIntercapedine, TUNIVetrataStrato)
public:
    static std::string ItemName() { return "Intercapedine"; }
    explicit TUNIVetrataStratoIntercapedine(IXMLPersistent *ACollection = nullptr)
        : TUNIVetrataStrato(ACollection)
    {
    }

    double GetSpessore() const override { return FSpessore; }
    void SetSpessore(double Value) override { FSpessore = Value; }
    TUNIGas GetGas() const override { return FGas; }
    void SetGas(TUNIGas Value) override { FGas = Value; }
    double GetMixture() const override { return FMixture; }
    void SetMixture(double Value) override { FMixture = Value; }
    double Geths() const override { return Fhs; }
    void Seths(double Value) override { Fhs = Value; }
    double GetDT() const override { return FDT; }
    void SetDT(double Value) override { FDT = Value; }

private:
    TUNIGas FGas = TUNIGas::uegAria;
    double FMixture = 0.9;
    double Fhs = 0;
    double FDT = 0;
};

class TUNIVetrataStrati : public TUNICollection, public virtual IUNIVetrataStrati {
    KELVO_PERSISTENT(TUNIVetrataStrati, TUNICollection)
public:
    explicit TUNIVetrataStrati(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, nullptr) {}

    // "Strato" makes a pane, "Intercapedine" a gap, any other name nothing.
    const TPersistentClass *GetItemClass(const std::string &Name) override;

    IUNIVetrataStratoTrasparentePtr GetTrasparente(int Index) const override;
    IUNIVetrataStratoIntercapedinePtr GetIntercapedine(int Index) const override;
    int GetCountTrasparenti() const override { return (GetCount() + 1) / 2; }
    int GetCountIntercapedini() const override { return GetCount() / 2; }
    IUNIVetrataStratoTrasparentePtr AddTrasparente() override;
    IUNIVetrataStratoIntercapedinePtr AddIntercapedine() override;
};

class TUNIVetrata : public TUNICollectionItem, public virtual IUNIVetrata {
    KELVO_PERSISTENT(TUNIVetrata, TUNICollectionItem)
public:
    explicit TUNIVetrata(IXMLPersistent *ACollection = nullptr);

    bool GetUnota() const override { return FUnota; }
    void SetUnota(bool Value) override { FUnota = Value; }
    TUNITipoStruttura GetTipo() const override { return FTipo; }
    void SetTipo(TUNITipoStruttura Value) override { FTipo = Value; }
    bool GetEscludi() const override;
    void SetEscludi(bool Value) override { FEscludi = Value; }
    TUNITipoVetrata GetTipoVetrata() const override { return FTipoVetrata; }
    void SetTipoVetrata(TUNITipoVetrata Value) override { FTipoVetrata = Value; }
    IUNIVetrataStratiPtr GetStrati() const override { return FStrati; }
    double GetU() const override { return FU; }
    void SetU(double Value) override;
    bool GetAutopulente() const override { return FAutopulente; }
    void SetAutopulente(bool Value) override { FAutopulente = Value; }
    double GettauD65() const override { return FtauD65; }
    void SettauD65(double Value) override { FtauD65 = Value; }
    double Getk3() const override { return Fk3; }
    void Setk3(double Value) override { Fk3 = Value; }
    double GetEmissivita() const override { return FEmissivita; }
    void SetEmissivita(double Value) override { FEmissivita = Value; }
    bool CalculateU() override;

private:
    bool StratiStored() const { return !FUnota; }

    bool FUnota = false;
    TUNITipoStruttura FTipo = TUNITipoStruttura::uetsPareteEsterna;
    TUNITipoVetrata FTipoVetrata = TUNITipoVetrata::uetvVetroSingolo;
    std::shared_ptr<TUNIVetrataStrati> FStrati;
    bool FEscludi = false;
    double FU = 0;
    bool FAutopulente = false;
    double FtauD65 = 0;
    double Fk3 = 0.85;
    double FEmissivita = 0.837;
};

class TUNIVetrate : public TUNICollection, public virtual IUNIVetrate {
    KELVO_PERSISTENT(TUNIVetrate, TUNICollection)
public:
    explicit TUNIVetrate(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIVetrata>()) {}
};

} // namespace kelvo::engine

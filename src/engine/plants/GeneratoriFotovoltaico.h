#pragma once
// Photovoltaic generators: the monthly electricity of one field of modules
// by the simplified monthly method (irradiation on the module plane, times
// the peak power, times the system efficiency factor, over the reference
// irradiance of 1 kW/m2). They are not heating generators: they belong to
// an electric plant, which runs them and adds up their production. The
// production may also be given from outside (CalcoloEsterno): the generator
// then only carries the monthly values it was given.

#include "engine/core/Collections.h"
#include "engine/core/Series.h"

namespace kelvo::engine {

// Ventilation class of the modules; undefined when the efficiency factor was given directly.
enum class TUNIGeneratoreFotovoltaicoVentilazione : uint8_t {
    ueGeneratoreModuliIndefiniti = 0,
    ueGeneratoreModuliNonVentilati,
    ueGeneratoreModuliModeratamenteVentilati,
    ueGeneratoreModuliMoltoVentilati,
};

// How the peak power was obtained.
enum class TUNIGeneratoreFotovoltaicoTipoCalcolo : uint8_t {
    ueGeneratoreUsaTipoModulo = 0,
    ueGeneratoreUsaFattorePotenzaPicco,
    ueGeneratoreUsaPotenza,
};

enum class TUNIGeneratoreFotovoltaicoTipoModulo : uint8_t {
    ueGeneratoreModuloMonocristallino = 0,
    ueGeneratoreModuloSilicioMulticristallino,
    ueGeneratoreModuloFilmSottileSilicioAmorfo,
    ueGeneratoreModuloFilmSottileCIGS,
    ueGeneratoreModuloFilmSottileCdTe,
    ueGeneratoreModuloFilmSottileAltro,
};

// The system efficiency factor of a ventilation class (0 for the undefined class).
double FattoreEfficienzaVentilazione(TUNIGeneratoreFotovoltaicoVentilazione Ventilazione);
// The peak-power factor of a module type, kW/m2.
double FattorePotenzaPiccoModulo(TUNIGeneratoreFotovoltaicoTipoModulo TipoModulo);

class IUNIGeneratoreFV;
class IUNIGeneratoriFV;
using IUNIGeneratoreFVPtr = std::shared_ptr<IUNIGeneratoreFV>;
using IUNIGeneratoriFVPtr = std::shared_ptr<IUNIGeneratoriFV>;

class IUNIGeneratoreFV : public virtual IUNICollectionItem {
public:
    // Orientation of the module plane, degrees (0 south, 90 east or west, 180 north).
    virtual double GetAzimuth() const = 0;
    // Tilt of the module plane from the horizontal, degrees.
    virtual double GetTilt() const = 0;
    // Ground reflectance per month.
    virtual IUNIDoubleCollectionPtr GetAlbedo() const = 0;
    virtual TUNIGeneratoreFotovoltaicoVentilazione GetVentilazioneModuli() const = 0;
    // System efficiency factor fpv.
    virtual double GetFattoreEfficienzaSistema() const = 0;
    // Module area, m2.
    virtual double GetSuperficieCaptazione() const = 0;
    virtual TUNIGeneratoreFotovoltaicoTipoCalcolo GetTipoCalcolo() const = 0;
    virtual TUNIGeneratoreFotovoltaicoTipoModulo GetTipoModulo() const = 0;
    // Peak-power factor Kpk, kW/m2.
    virtual double GetFattorePotenzaPicco() const = 0;
    // Peak power Wpk, kW.
    virtual double GetPotenzaPicco() const = 0;

    virtual void SetAzimuth(double Value) = 0;
    virtual void SetTilt(double Value) = 0;
    // One of the three real classes, with its efficiency factor; the
    // undefined class or any other value raises EUNIException
    // "Valore n non valido" and changes nothing.
    virtual void SetVentilazioneModuli(TUNIGeneratoreFotovoltaicoVentilazione Value) = 0;
    // The factor given directly: the ventilation class becomes undefined.
    virtual void SetFattoreEfficienzaSistema(double Value) = 0;
    // The peak power from the module type's factor and the area.
    virtual void SetTipoModulo(TUNIGeneratoreFotovoltaicoTipoModulo TipoModulo, double Superficie) = 0;
    // The peak power from the area and a given factor.
    virtual void SetFattorePotenzaPicco(double Superficie, double Fattore) = 0;
    // Area and peak power given; the factor is left as it was.
    virtual void SetPotenzaPicco(double Superficie, double PotenzaPicco) = 0;

    // Irradiation on the module plane, kWh/m2 a month.
    virtual IUNIDoubleCollectionPtr GetEsol() const = 0;
    // Solar energy on the module area, kWh.
    virtual IUNIDoubleCollectionPtr GetQsolin() const = 0;
    // Electricity produced, kWh.
    virtual IUNIDoubleCollectionPtr GetQelout() const = 0;
    virtual bool GetCalcoloEsterno() const = 0;
    virtual void SetCalcoloEsterno(bool Value) = 0;

    // The monthly production; nothing when it was given from outside.
    virtual void Calcola() = 0;
};

class IUNIGeneratoriFV : public virtual IUNICollectionOf<IUNIGeneratoreFV> {};

class TUNIGeneratoreFV : public TUNICollectionItem, public virtual IUNIGeneratoreFV {
    KELVO_PERSISTENT(TUNIGeneratoreFV, TUNICollectionItem)
public:
    static std::string ItemName() { return "GeneratoreFV"; }
    explicit TUNIGeneratoreFV(IXMLPersistent *ACollection = nullptr);

    double GetAzimuth() const override { return FAzimuth; }
    double GetTilt() const override { return FTilt; }
    IUNIDoubleCollectionPtr GetAlbedo() const override { return FAlbedo; }
    TUNIGeneratoreFotovoltaicoVentilazione GetVentilazioneModuli() const override { return FVentilazioneModuli; }
    double GetFattoreEfficienzaSistema() const override { return FFattoreEfficienzaSistema; }
    double GetSuperficieCaptazione() const override { return FSuperficieCaptazione; }
    TUNIGeneratoreFotovoltaicoTipoCalcolo GetTipoCalcolo() const override { return FTipoCalcolo; }
    TUNIGeneratoreFotovoltaicoTipoModulo GetTipoModulo() const override { return FTipoModulo; }
    double GetFattorePotenzaPicco() const override { return FFattorePotenzaPicco; }
    double GetPotenzaPicco() const override { return FPotenzaPicco; }

    void SetAzimuth(double Value) override { FAzimuth = Value; }
    void SetTilt(double Value) override { FTilt = Value; }
    void SetVentilazioneModuli(TUNIGeneratoreFotovoltaicoVentilazione Value) override;
    void SetFattoreEfficienzaSistema(double Value) override;
    void SetTipoModulo(TUNIGeneratoreFotovoltaicoTipoModulo TipoModulo, double Superficie) override;
    void SetFattorePotenzaPicco(double Superficie, double Fattore) override;
    void SetPotenzaPicco(double Superficie, double PotenzaPicco) override;

    IUNIDoubleCollectionPtr GetEsol() const override { return FEsol; }
    IUNIDoubleCollectionPtr GetQsolin() const override { return FQsolin; }
    IUNIDoubleCollectionPtr GetQelout() const override { return FQelout; }
    bool GetCalcoloEsterno() const override { return FCalcoloEsterno; }
    void SetCalcoloEsterno(bool Value) override { FCalcoloEsterno = Value; }

    void Calcola() override;

private:
    // The module type and the peak-power factor are written only while they decide the peak power.
    bool IsTipoModuloStored() const;
    bool IsFattorePotenzaPiccoStored() const;

    double FAzimuth = 0, FTilt = 0;
    std::shared_ptr<TUNIDoubleCollection> FAlbedo;
    TUNIGeneratoreFotovoltaicoVentilazione FVentilazioneModuli =
        TUNIGeneratoreFotovoltaicoVentilazione::ueGeneratoreModuliIndefiniti;
    double FFattoreEfficienzaSistema = 0;
    TUNIGeneratoreFotovoltaicoTipoCalcolo FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaTipoModulo;
    TUNIGeneratoreFotovoltaicoTipoModulo FTipoModulo =
        TUNIGeneratoreFotovoltaicoTipoModulo::ueGeneratoreModuloMonocristallino;
    double FSuperficieCaptazione = 0, FFattorePotenzaPicco = 0, FPotenzaPicco = 0;
    std::shared_ptr<TUNIDoubleCollection> FEsol, FQsolin, FQelout;
    bool FCalcoloEsterno = false;
};

class TUNIGeneratoriFV : public TUNICollection, public virtual IUNIGeneratoriFV {
    KELVO_PERSISTENT(TUNIGeneratoriFV, TUNICollection)
public:
    explicit TUNIGeneratoriFV(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIGeneratoreFV>())
    {
    }
};

} // namespace kelvo::engine

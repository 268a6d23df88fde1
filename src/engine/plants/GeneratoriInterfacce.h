#pragma once
// Generator kinds that the zones' primary energy tells apart by the
// interface a generator answers: a cogenerator credits the electricity it
// exports, a solar thermal generator brings renewable energy of its own
// and no renewable share of a fuel. The classes behind them belong to the
// plants' generator models.

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

class IUNICogeneratore : public virtual IUNIGeneratore {
public:
    // Factors credited, per kWh, for the cogenerated electricity exported:
    // non-renewable and renewable primary energy.
    virtual double Getfpexp() const = 0;
    virtual void Setfpexp(double Value) = 0;
    virtual double Getfprenexp() const = 0;
    virtual void Setfprenexp(double Value) = 0;
};

// Solar thermal system: with a solar storage, or direct.
enum class TUNIGeneratoreSolareTermicoSistema : uint8_t {
    ueGeneratoreSolareTermicoSistemaAccumulo = 0,
    ueGeneratoreSolareTermicoSistemaDiretto,
};

// Collector types with tabulated parameters.
enum class TUNIGeneratoreSolareTermicoCollettore : uint8_t {
    ueGeneratoreSolareTermicoCollettoreSottovuotoPiano = 0,
    ueGeneratoreSolareTermicoCollettoreSottovuotoCircolare,
    ueGeneratoreSolareTermicoCollettorePianoVetrato,
    ueGeneratoreSolareTermicoCollettoreNonVetrato,
};

// Pipes between the solar storage and the back-up.
enum class TUNIGeneratoreSolareTermicoTubazioni : uint8_t {
    ueGeneratoreSolareTermicoTubazioniIsolate = 0,
    ueGeneratoreSolareTermicoTubazioniNonIsolate,
};

class IUNIGeneratoreST : public virtual IUNIGeneratore {
public:
    // Orientation and tilt of the collectors, degrees (azimuth 0 south, 90
    // east or west, 180 north; tilt 0 horizontal), and the ground's monthly
    // reflectance.
    virtual double GetAzimuth() const = 0;
    virtual double GetTilt() const = 0;
    virtual IUNIDoubleCollectionPtr GetAlbedo() const = 0;
    virtual void SetAzimuth(double Value) = 0;
    virtual void SetTilt(double Value) = 0;
    // Irradiation on the collector plane in each month, kWh/m2 (calculated).
    virtual IUNIDoubleCollectionPtr GetEsol() const = 0;
    // Collector area, m2.
    virtual double GetSuperficieCaptazione() const = 0;
    virtual void SetSuperficieCaptazione(double Value) = 0;
    // Share of the field given to each service (calculated).
    virtual IUNIServiziDoubleCollectionPtr GetP() const = 0;
    virtual TUNIGeneratoreSolareTermicoSistema GetSistema() const = 0;
    virtual void SetSistema(TUNIGeneratoreSolareTermicoSistema Value) = 0;
    // The two groups of the monthly correlation per service: collector
    // losses and absorbed solar energy (calculated).
    virtual IUNIServiziDoubleCollectionPtr GetX() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetY() const = 0;
    // Loop loss coefficient per collector area, W/(m2K), and of the loop's
    // pipes, W/K (calculated).
    virtual double GetUloop() const = 0;
    virtual double GetUloopp() const = 0;
    virtual TUNIGeneratoreSolareTermicoCollettore GetTipoCollettore() const = 0;
    // Takes the collector's parameters from its type.
    virtual void SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore Value) = 0;
    // Parameters of a collector of no tabulated type.
    virtual void SetCollettore(double eta0, double a1, double a2, double IAM) = 0;
    // Zero-loss efficiency, first- and second-order loss coefficients
    // (W/(m2K), W/(m2K2)), incidence angle modifier.
    virtual double Geteta0() const = 0;
    virtual double Geta1() const = 0;
    virtual double Geta2() const = 0;
    virtual double GetIAM() const = 0;
    // The loop efficiency comes from the exchanger's coefficient, W/K, when
    // that is positive.
    virtual bool GetetaloopCalcolato() const = 0;
    virtual double GetUsthx() const = 0;
    virtual void SetUsthx(double Value) = 0;
    virtual double Getetaloop() const = 0;
    // Reference temperature, degrees C, and storage correction per service (calculated).
    virtual IUNIServiziDoubleCollectionPtr GetTref() const = 0;
    virtual IUNIServiziDoubleCollectionPtr Getfst() const = 0;
    // The circulation pump's power, W, from the area or as entered (setting
    // it stops the calculation from the area).
    virtual bool GetCalcolaWPn() const = 0;
    virtual void SetCalcolaWPn(bool Value) = 0;
    virtual double GetWPn() const = 0;
    virtual void SetWPn(double Value) = 0;
    virtual TUNIGeneratoreSolareTermicoTubazioni GetTipoTubazioni() const = 0;
    virtual void SetTipoTubazioni(TUNIGeneratoreSolareTermicoTubazioni Value) = 0;
    // Losses between the solar storage and the back-up per service, kWh (calculated).
    virtual IUNIServiziDoubleCollectionPtr GetQbudisls() const = 0;
    // The collectors' yield is given from outside the engine, in Qsolout.
    virtual bool GetCalcoloEsterno() const = 0;
    virtual void SetCalcoloEsterno(bool Value) = 0;
    // Solar heat output per service, kWh.
    virtual IUNIServiziDoubleCollectionPtr GetQsolout() const = 0;
};

using IUNICogeneratorePtr = std::shared_ptr<IUNICogeneratore>;
using IUNIGeneratoreSTPtr = std::shared_ptr<IUNIGeneratoreST>;

} // namespace kelvo::engine

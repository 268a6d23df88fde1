#pragma once
// Generator kinds that the zones' primary energy tells apart by the
// interface a generator answers: a cogenerator credits the electricity it
// exports, a solar thermal generator brings renewable energy of its own
// and no renewable share of a fuel. The classes behind them belong to the
// plants' generator models.

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

// Kinds of cogeneration unit: the part-load curve and the method follow
// from it (a Stirling unit always runs the typical day).
enum class TUNICogeneratoreTipo : uint8_t {
    ueCogeneratoreCombustioneInterna = 0,
    ueCogeneratoreTurbinaGas,
    ueCogeneratoreStirling,
};

// Fractional monthly method, or hourly simulation of one typical day a month.
enum class TUNICogeneratoreMetodo : uint8_t {
    ueCogeneratoreMetodoFrazionale = 0,
    ueCogeneratoreMetodoGiornoTipo,
};

// The part-load curve generated from the nominal data, or entered point by point.
enum class TUNICogeneratoreCurvaPrestazionale : uint8_t {
    ueCogeneratoreCurvaPrestazionaleNormalizzata = 0,
    ueCogeneratoreCurvaPrestazionaleCaricoVariabile,
};

// One point of the part-load curve: electric load factor (percent) and the
// electric output, thermal output and fuel input at it, kW.
class IUNICurvaPrestazionaleItem : public virtual IUNICollectionItem {
public:
    virtual double GetFCel() const = 0;
    virtual void SetFCel(double Value) = 0;
    virtual double GetPelcgout() const = 0;
    virtual void SetPelcgout(double Value) = 0;
    virtual double GetPtercgout() const = 0;
    virtual void SetPtercgout(double Value) = 0;
    virtual double GetPpcgin() const = 0;
    virtual void SetPpcgin(double Value) = 0;
};
using IUNICurvaPrestazionaleItemPtr = std::shared_ptr<IUNICurvaPrestazionaleItem>;

class IUNICurvaPrestazionale : public virtual IUNICollectionOf<IUNICurvaPrestazionaleItem> {
public:
    // Electric output and fuel input at the thermal output P, interpolated
    // between the two points that bracket it (P clamped into the bracket).
    virtual void GetValori(double P, double &Pelcgout, double &Ppcgin) const = 0;
    // The electric load factor at the thermal output P, the same way.
    virtual double GetFCel(double P) const = 0;
    // Replaces the points with the standard curve of the kind for the
    // nominal electric, thermal and fuel powers, ending with a zero point.
    virtual void GeneraCurvaNormalizzata(TUNICogeneratoreTipo Tipo, double Pe, double Pt, double Pf) = 0;
    // Points by electric load factor, highest first.
    virtual void Ordina() = 0;
};
using IUNICurvaPrestazionalePtr = std::shared_ptr<IUNICurvaPrestazionale>;

class IUNICogeneratore : public virtual IUNIGeneratore {
public:
    virtual TUNICogeneratoreTipo GetTipo() const = 0;
    virtual void SetTipo(TUNICogeneratoreTipo Value) = 0;
    virtual TUNICogeneratoreMetodo GetMetodo() const = 0;
    virtual void SetMetodo(TUNICogeneratoreMetodo Value) = 0;
    virtual TUNICogeneratoreCurvaPrestazionale GetCurvaPrestazionaleMetodo() const = 0;
    virtual void SetCurvaPrestazionaleMetodo(TUNICogeneratoreCurvaPrestazionale Value) = 0;
    virtual IUNICurvaPrestazionalePtr GetCurvaPrestazionale() const = 0;
    // Maximum storage temperature and mean return temperature of the
    // distribution, degrees C.
    virtual double GetTcgoutmax() const = 0;
    virtual void SetTcgoutmax(double Value) = 0;
    virtual double GetTdoutavg() const = 0;
    virtual void SetTdoutavg(double Value) = 0;
    // Heat capacity of the tanks served (kWh), the desired capacity per
    // month (kWh), their ratio, and the ratio of the nominal thermal power
    // to the mean load (calculated).
    virtual double GetQcgs() const = 0;
    virtual IUNIDoubleCollectionPtr GetQcgsdes() const = 0;
    virtual IUNIDoubleCollectionPtr GetAlfa() const = 0;
    virtual IUNIDoubleCollectionPtr GetBeta() const = 0;
    // Nominal electric power of one unit, kW; nominal thermal and electric
    // efficiencies, percent; auxiliary power, W; number of units, 1 to 3.
    virtual double GetPel() const = 0;
    virtual void SetPel(double Value) = 0;
    virtual double Getetater() const = 0;
    virtual void Setetater(double Value) = 0;
    virtual double Getetael() const = 0;
    virtual void Setetael(double Value) = 0;
    virtual double GetWPn() const = 0;
    virtual void SetWPn(double Value) = 0;
    virtual int32_t GetNcg() const = 0;
    // EUNIException "Valore <n> non valido", Ncg unchanged, outside 1..3.
    virtual void SetNcg(int32_t Value) = 0;
    // Fraction of the monthly load covered by the fractional method.
    virtual IUNIDoubleCollectionPtr GetXcg() const = 0;
    // Daily hot-water profile, percent of the day's energy per hour.
    virtual IUNIHourCollectionPtr Getpwh() const = 0;
    // The typical day, month by hour: outdoor temperature (degrees C), the
    // heating and hot-water loads (kW), and of the last unit that ran in the
    // hour its thermal load factor (percent), thermal output, net electric
    // output and fuel input (kW).
    virtual IUNIDoubleMatrixPtr GetTh() const = 0;
    virtual IUNIDoubleMatrixPtr GetPgnouth() const = 0;
    virtual IUNIDoubleMatrixPtr GetPgnoutw() const = 0;
    virtual IUNIDoubleMatrixPtr GetFCterm() const = 0;
    virtual IUNIDoubleMatrixPtr GetPcgterout() const = 0;
    virtual IUNIDoubleMatrixPtr GetPcgelout() const = 0;
    virtual IUNIDoubleMatrixPtr GetPcgpin() const = 0;
    // Minimum thermal and electric load factors, percent.
    virtual double GetFCtermin() const = 0;
    virtual void SetFCtermin(double Value) = 0;
    virtual double GetFCelmin() const = 0;
    virtual void SetFCelmin(double Value) = 0;
    // Primary energy saving index and the shares of the fuel allotted to
    // electricity and to heat (calculated).
    virtual double GetPES() const = 0;
    virtual double Getaw() const = 0;
    virtual double Getaq() const = 0;
    // Factors credited, per kWh, for the cogenerated electricity exported:
    // non-renewable and renewable primary energy, and their sum.
    virtual double Getfpexp() const = 0;
    virtual double Getfprenexp() const = 0;
    virtual double Getfptotexp() const = 0;
    // The factors set from outside the calculation (the next calculation
    // overwrites them).
    virtual void Setfpexp(double Value) = 0;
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

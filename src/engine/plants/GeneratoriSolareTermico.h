#pragma once
// The solar thermal generator of a heating plant: a collector field that
// covers part of the heating and hot-water load by the monthly f-chart
// correlation (UNI/TS 11300-4). For each service and month two groups, X
// (collector losses) and Y (absorbed solar energy), give the fraction of the
// load the collectors cover, by a cubic in X and Y whose coefficients depend
// on the system (with solar storage or direct). The generator replaces the
// load the plant gave it with the part covered, and fills the energy the
// collectors took in, the circulation pump's electricity, the renewable
// energy and the losses between the solar storage and the back-up. The
// output may also be given from outside (CalcoloEsterno): then the load is
// only capped by it.

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"

namespace kelvo::engine {

class TUNIGeneratoreST : public TUNIGeneratore, public virtual IUNIGeneratoreST {
    KELVO_PERSISTENT(TUNIGeneratoreST, TUNIGeneratore)
public:
    static std::string ItemName() { return "SolareTermico"; }
    explicit TUNIGeneratoreST(IXMLPersistent *ACollection = nullptr);

    double GetAzimuth() const override { return FAzimuth; }
    double GetTilt() const override { return FTilt; }
    IUNIDoubleCollectionPtr GetAlbedo() const override { return FAlbedo; }
    void SetAzimuth(double Value) override { FAzimuth = Value; }
    void SetTilt(double Value) override { FTilt = Value; }
    IUNIDoubleCollectionPtr GetEsol() const override { return FEsol; }
    double GetSuperficieCaptazione() const override { return FSuperficieCaptazione; }
    void SetSuperficieCaptazione(double Value) override { FSuperficieCaptazione = Value; }
    IUNIServiziDoubleCollectionPtr GetP() const override { return FP; }
    TUNIGeneratoreSolareTermicoSistema GetSistema() const override { return FSistema; }
    void SetSistema(TUNIGeneratoreSolareTermicoSistema Value) override { FSistema = Value; }
    IUNIServiziDoubleCollectionPtr GetX() const override { return FX; }
    IUNIServiziDoubleCollectionPtr GetY() const override { return FY; }
    double GetUloop() const override { return FUloop; }
    double GetUloopp() const override { return FUloopp; }
    bool GetUsaTipoCollettore() const { return FUsaTipoCollettore; }
    TUNIGeneratoreSolareTermicoCollettore GetTipoCollettore() const override { return FTipoCollettore; }
    void SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore Value) override;
    void SetCollettore(double eta0, double a1, double a2, double IAM) override;
    double Geteta0() const override { return Feta0; }
    double Geta1() const override { return Fa1; }
    double Geta2() const override { return Fa2; }
    double GetIAM() const override { return FIAM; }
    bool GetetaloopCalcolato() const override { return FetaloopCalcolato; }
    double GetUsthx() const override { return FUsthx; }
    void SetUsthx(double Value) override;
    double Getetaloop() const override { return Fetaloop; }
    IUNIServiziDoubleCollectionPtr GetTref() const override { return FTref; }
    IUNIServiziDoubleCollectionPtr Getfst() const override { return Ffst; }
    bool GetCalcolaWPn() const override { return FCalcolaWPn; }
    void SetCalcolaWPn(bool Value) override { FCalcolaWPn = Value; }
    double GetWPn() const override { return FWPn; }
    void SetWPn(double Value) override;
    TUNIGeneratoreSolareTermicoTubazioni GetTipoTubazioni() const override { return FTipoTubazioni; }
    void SetTipoTubazioni(TUNIGeneratoreSolareTermicoTubazioni Value) override { FTipoTubazioni = Value; }
    IUNIServiziDoubleCollectionPtr GetQbudisls() const override { return FQbudisls; }
    bool GetCalcoloEsterno() const override { return FCalcoloEsterno; }
    void SetCalcoloEsterno(bool Value) override { FCalcoloEsterno = Value; }
    IUNIServiziDoubleCollectionPtr GetQsolout() const override { return FQsolout; }

    // Its carrier is the engine's solar energy (nullptr outside an engine);
    // it takes no other.
    IUNICombustibilePtr GetCombustibile() const override;
    void SetCombustibile(const IUNICombustibilePtr &Value) override;

    // The covered fraction of the load for the two groups, with the
    // coefficients of the system (not limited: X and Y are, before).
    static double FrazioneSolare(TUNIGeneratoreSolareTermicoSistema Sistema, double X, double Y);

protected:
    void CalcolaGeneratore() override;
    // The collectors' pump is counted in Qgnaux: there is no storage-loading pump.
    void CalcolaQpdaux() override {}

private:
    // The f-chart month by month, for every service served.
    void CalcolaCorrelazione(const IUNIEnginePtr &Engine, const IUNICentraleTermicaPtr &Centrale);
    // The losses between a solar storage and a back-up storage of the same
    // service, less what a solar storage inside a served zone gives back.
    void CalcolaPerditeIntegrazione(const IUNICentraleTermicaPtr &Centrale);

    double FAzimuth = 0, FTilt = 0;
    std::shared_ptr<TUNIDoubleCollection> FAlbedo, FEsol;
    double FSuperficieCaptazione = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FP;
    TUNIGeneratoreSolareTermicoSistema FSistema =
        TUNIGeneratoreSolareTermicoSistema::ueGeneratoreSolareTermicoSistemaAccumulo;
    std::shared_ptr<TUNIServiziDoubleCollection> FX, FY;
    double FUloop = 0, FUloopp = 0;
    bool FUsaTipoCollettore = false;
    TUNIGeneratoreSolareTermicoCollettore FTipoCollettore =
        TUNIGeneratoreSolareTermicoCollettore::ueGeneratoreSolareTermicoCollettoreSottovuotoPiano;
    double Feta0 = 0, Fa1 = 0, Fa2 = 0, FIAM = 0;
    bool FetaloopCalcolato = false;
    double FUsthx = 0, Fetaloop = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FTref, Ffst;
    bool FCalcolaWPn = false;
    double FWPn = 0;
    TUNIGeneratoreSolareTermicoTubazioni FTipoTubazioni =
        TUNIGeneratoreSolareTermicoTubazioni::ueGeneratoreSolareTermicoTubazioniIsolate;
    std::shared_ptr<TUNIServiziDoubleCollection> FQbudisls;
    bool FCalcoloEsterno = false;
    std::shared_ptr<TUNIServiziDoubleCollection> FQsolout;
};

} // namespace kelvo::engine

#pragma once
// The cogeneration unit of a heating plant: heat for heating and hot water
// and electricity at the same time (UNI/TS 11300-4), by the fractional
// monthly method or by an hourly simulation of a typical day per month.
// The unit's behaviour at part load comes from its performance curve,
// generated from the nominal data or entered point by point.

#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"

#include <utility>

namespace kelvo::engine {

class TUNICurvaPrestazionaleItem : public TUNICollectionItem, public virtual IUNICurvaPrestazionaleItem {
    KELVO_PERSISTENT(TUNICurvaPrestazionaleItem, TUNICollectionItem)
public:
    explicit TUNICurvaPrestazionaleItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetFCel() const override { return FFCel; }
    void SetFCel(double Value) override { FFCel = Value; }
    double GetPelcgout() const override { return FPelcgout; }
    void SetPelcgout(double Value) override { FPelcgout = Value; }
    double GetPtercgout() const override { return FPtercgout; }
    void SetPtercgout(double Value) override { FPtercgout = Value; }
    double GetPpcgin() const override { return FPpcgin; }
    void SetPpcgin(double Value) override { FPpcgin = Value; }

private:
    double FFCel = 0, FPelcgout = 0, FPtercgout = 0, FPpcgin = 0;
};

class TUNICurvaPrestazionale : public TUNICollection, public virtual IUNICurvaPrestazionale {
    KELVO_PERSISTENT(TUNICurvaPrestazionale, TUNICollection)
public:
    explicit TUNICurvaPrestazionale(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICurvaPrestazionaleItem>())
    {
    }

    void GetValori(double P, double &Pelcgout, double &Ppcgin) const override;
    double GetFCel(double P) const override;
    void GeneraCurvaNormalizzata(TUNICogeneratoreTipo Tipo, double Pe, double Pt, double Pf) override;
    void Ordina() override;
    // The two points (indexes) that bracket the thermal output P: the walk
    // stops at the first point whose output is below P; both are the same
    // point at the ends. (-1, -1) for a curve without points.
    std::pair<int, int> TrovaIntervallo(double P) const;
};

class TUNICogeneratore : public TUNIGeneratore, public virtual IUNICogeneratore {
    KELVO_PERSISTENT(TUNICogeneratore, TUNIGeneratore)
public:
    static std::string ItemName() { return "Cogeneratore"; }
    explicit TUNICogeneratore(IXMLPersistent *ACollection = nullptr);

    TUNICogeneratoreTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNICogeneratoreTipo Value) override { FTipo = Value; }
    TUNICogeneratoreMetodo GetMetodo() const override { return FMetodo; }
    void SetMetodo(TUNICogeneratoreMetodo Value) override { FMetodo = Value; }
    TUNICogeneratoreCurvaPrestazionale GetCurvaPrestazionaleMetodo() const override
    {
        return FCurvaPrestazionaleMetodo;
    }
    void SetCurvaPrestazionaleMetodo(TUNICogeneratoreCurvaPrestazionale Value) override
    {
        FCurvaPrestazionaleMetodo = Value;
    }
    IUNICurvaPrestazionalePtr GetCurvaPrestazionale() const override { return FCurvaPrestazionale; }
    double GetTcgoutmax() const override { return FTcgoutmax; }
    void SetTcgoutmax(double Value) override { FTcgoutmax = Value; }
    double GetTdoutavg() const override { return FTdoutavg; }
    void SetTdoutavg(double Value) override { FTdoutavg = Value; }
    double GetQcgs() const override { return FQcgs; }
    IUNIDoubleCollectionPtr GetQcgsdes() const override { return FQcgsdes; }
    IUNIDoubleCollectionPtr GetAlfa() const override { return FAlfa; }
    IUNIDoubleCollectionPtr GetBeta() const override { return FBeta; }
    double GetPel() const override { return FPel; }
    void SetPel(double Value) override { FPel = Value; }
    double Getetater() const override { return Fetater; }
    void Setetater(double Value) override { Fetater = Value; }
    double Getetael() const override { return Fetael; }
    void Setetael(double Value) override { Fetael = Value; }
    double GetWPn() const override { return FWPn; }
    void SetWPn(double Value) override { FWPn = Value; }
    int32_t GetNcg() const override { return FNcg; }
    void SetNcg(int32_t Value) override;
    IUNIDoubleCollectionPtr GetXcg() const override { return FXcg; }
    IUNIHourCollectionPtr Getpwh() const override { return Fpwh; }
    IUNIDoubleMatrixPtr GetTh() const override { return FTh; }
    IUNIDoubleMatrixPtr GetPgnouth() const override { return FPgnouth; }
    IUNIDoubleMatrixPtr GetPgnoutw() const override { return FPgnoutw; }
    IUNIDoubleMatrixPtr GetFCterm() const override { return FFCterm; }
    IUNIDoubleMatrixPtr GetPcgterout() const override { return FPcgterout; }
    IUNIDoubleMatrixPtr GetPcgelout() const override { return FPcgelout; }
    IUNIDoubleMatrixPtr GetPcgpin() const override { return FPcgpin; }
    double GetFCtermin() const override { return FFCtermin; }
    void SetFCtermin(double Value) override { FFCtermin = Value; }
    double GetFCelmin() const override { return FFCelmin; }
    void SetFCelmin(double Value) override { FFCelmin = Value; }
    double GetPES() const override { return FPES; }
    double Getaw() const override { return Faw; }
    double Getaq() const override { return Faq; }
    double Getfpexp() const override { return Ffpexp; }
    double Getfprenexp() const override { return Ffprenexp; }
    double Getfptotexp() const override { return Ffpexp + Ffprenexp; }
    void Setfpexp(double Value) override { Ffpexp = Value; }
    void Setfprenexp(double Value) override { Ffprenexp = Value; }

    // Operating measure of the first unit without and with storage, per month.
    IUNIDoubleCollectionPtr Gett0() const { return Ft0; }
    IUNIDoubleCollectionPtr Gett1() const { return Ft1; }
    // Primary energy (non-renewable, renewable) of the electricity produced,
    // per service and month, kWh.
    IUNIServiziDoubleCollectionPtr GetQPexp() const { return FQPexp; }
    IUNIServiziDoubleCollectionPtr GetQPrenexp() const { return FQPrenexp; }

protected:
    void CalcolaGeneratore() override;

private:
    // Results of one month of a dispatch: heat, fuel, auxiliary energy and
    // electricity, kWh.
    struct TRisultatoMese {
        double Q = 0, F = 0, A = 0, E = 0;
    };

    // Days of the month the unit runs: the calendar's when it makes hot
    // water, else the plant's heating days.
    int GiorniMese(int Mese) const;
    void CalcolaAccumulo();
    void CalcolaFrazionale();
    // The fraction of the load covered in the fractional method.
    double CoperturaFrazionale(int Mese, double Beta) const;
    void CalcolaGiornoTipo();
    void CalcolaMese(int Mese, double Lh, double Lw);
    TRisultatoMese CalcolaSenzaAccumulo(int Mese, double Lh, double Lw);
    TRisultatoMese CalcolaConAccumulo(int Mese, double Lh, double Lw);
    void CalcolaTemperatureOrarie(int Mese);
    void CalcolaCaricoOrarioRiscaldamento(int Mese, double Lh);
    void CalcolaCaricoOrarioAcquaCalda(int Mese, double Lw);
    void CalcolaIndicatori();
    // Fuel input for a heat output through the nominal thermal efficiency
    // (EUNIException naming the unit when that is zero).
    double PotenzaCombustibile(double Q) const;

    TUNICogeneratoreTipo FTipo = TUNICogeneratoreTipo::ueCogeneratoreCombustioneInterna;
    TUNICogeneratoreMetodo FMetodo = TUNICogeneratoreMetodo::ueCogeneratoreMetodoFrazionale;
    TUNICogeneratoreCurvaPrestazionale FCurvaPrestazionaleMetodo =
        TUNICogeneratoreCurvaPrestazionale::ueCogeneratoreCurvaPrestazionaleNormalizzata;
    std::shared_ptr<TUNICurvaPrestazionale> FCurvaPrestazionale;
    double FTcgoutmax = 0, FTdoutavg = 0, FQcgs = 0;
    std::shared_ptr<TUNIDoubleCollection> FQcgsdes, FAlfa, FBeta;
    double FPel = 0, Fetater = 0, Fetael = 0, FWPn = 0;
    int32_t FNcg = 1;
    std::shared_ptr<TUNIDoubleCollection> FXcg;
    std::shared_ptr<TUNIHourCollection> Fpwh;
    std::shared_ptr<TUNIDoubleMatrix> FTh, FPgnouth, FPgnoutw, FFCterm, FPcgterout, FPcgelout, FPcgpin;
    double FFCtermin = 0, FFCelmin = 0;
    std::shared_ptr<TUNIDoubleCollection> Ft0, Ft1;
    double FPES = 0, Faw = 0, Faq = 0, Ffpexp = 0, Ffprenexp = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQPexp, FQPrenexp;
};

} // namespace kelvo::engine

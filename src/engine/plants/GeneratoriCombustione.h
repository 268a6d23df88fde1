#pragma once
// The combustion generator (boiler) of a heating plant. Each month it turns
// the load its plant assigned to heating and hot water into fuel, auxiliary
// electricity and operating hours, by one of three methods: B1 (declared
// efficiencies at full and 30 % load), B2 (chimney and casing losses, found
// by iteration on the load factor) or a single seasonal efficiency. What it
// cannot deliver it takes off its Qgnout, so the plant passes it on.
// The biomass generator derives from it and corrects the loads first
// (CorreggiCarichi).

#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

enum class TUNIGeneratoreCombustioneTipo : uint8_t {
    ueGeneratoreCombustioneStandard = 0,
    ueGeneratoreCombustioneCondensazione,
    ueGeneratoreCombustioneBassaTemperatura,
};

enum class TUNIGeneratoreCombustioneMetodoCalcolo : uint8_t {
    ueGeneratoreCombustioneMetodoB1 = 0,
    ueGeneratoreCombustioneMetodoB2,
    ueGeneratoreCombustioneMetodoSemplificato,
};

enum class TUNIGeneratoreCombustioneBruciatore : uint8_t {
    ueGeneratoreCombustioneBruciatoreAtmosferico = 0,
    ueGeneratoreCombustioneBruciatoreAriaSoffiata,  // forced draught
};

enum class TUNIGeneratoreCombustioneModulazione : uint8_t {
    ueGeneratoreCombustioneMonostadio = 0,
    ueGeneratoreCombustioneMultistadio,
};

// The message that ends the calculation when the losses do not settle.
inline constexpr const char *kMessaggioNonConvergenza =
    "Impossibile procedere. Il calcolo delle perdite di generazione non converge. Assicurarsi di avere inserito "
    "tutti i dati correttamente";
// Passes an iteration may take: the last one raises the message above.
inline constexpr int kPassiMassimiIterazione = 10000;

// Powers in kW (Pnh of the base, Pcn, Pcnmin, Pint), electric powers in W,
// efficiencies and losses in %. Every setter stores its value as given.
class IUNIGeneratoreCombustione : public virtual IUNIGeneratore {
public:
    virtual TUNIGeneratoreCombustioneTipo GetTipo() const = 0;
    virtual void SetTipo(TUNIGeneratoreCombustioneTipo Value) = 0;
    // Mean and return water temperature per service and month, deg C,
    // copied from the plant's networks at each calculation.
    virtual IUNIServiziDoubleCollectionPtr GetTavg() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetTr() const = 0;
    // Hot water first, at full power.
    virtual bool GetPrioritaAcquaCalda() const = 0;
    virtual void SetPrioritaAcquaCalda(bool Value) = 0;
    // No standing losses in months without load.
    virtual bool GetNoPerditeCaricoNullo() const = 0;
    virtual void SetNoPerditeCaricoNullo(bool Value) = 0;
    virtual TUNIGeneratoreCombustioneMetodoCalcolo GetMetodoCalcolo() const = 0;
    virtual void SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo Value) = 0;
    // Firebox power at full load, kW.
    virtual double GetPcn() const = 0;
    virtual void SetPcn(double Value) = 0;
    // Efficiency at full load and its two limits, efficiency at 30 % load
    // and its limit, %. The limits are carried for the checks only.
    virtual double Geteta100() const = 0;
    virtual void Seteta100(double Value) = 0;
    virtual double Geteta100Lim() const = 0;
    virtual void Seteta100Lim(double Value) = 0;
    virtual double Geteta100LimRiq() const = 0;
    virtual void Seteta100LimRiq(double Value) = 0;
    virtual double Geteta30() const = 0;
    virtual void Seteta30(double Value) = 0;
    virtual double Geteta30Lim() const = 0;
    virtual void Seteta30Lim(double Value) = 0;
    // Pump and burner electric powers, W.
    virtual double GetPpo() const = 0;
    virtual void SetPpo(double Value) = 0;
    virtual double GetPbr() const = 0;
    virtual void SetPbr(double Value) = 0;
    // Chimney loss with burner on and off, casing loss, % of Pcn.
    virtual double GetPchon() const = 0;
    virtual void SetPchon(double Value) = 0;
    virtual double GetPchoff() const = 0;
    virtual void SetPchoff(double Value) = 0;
    virtual double GetPgnenv() const = 0;
    virtual void SetPgnenv(double Value) = 0;
    // Seasonal generation efficiency of the simplified method, %.
    virtual double Getetagn() const = 0;
    virtual void Setetagn(double Value) = 0;
    virtual TUNIGeneratoreUbicazione GetUbicazione() const = 0;
    virtual void SetUbicazione(TUNIGeneratoreUbicazione Value) = 0;
    virtual TUNIGeneratoreCombustioneBruciatore GetBruciatore() const = 0;
    virtual void SetBruciatore(TUNIGeneratoreCombustioneBruciatore Value) = 0;
    virtual TUNIGeneratoreCombustioneModulazione GetModulazione() const = 0;
    virtual void SetModulazione(TUNIGeneratoreCombustioneModulazione Value) = 0;
    // The minimum stage: firebox power kW, chimney loss %, burner power W.
    virtual double GetPcnmin() const = 0;
    virtual void SetPcnmin(double Value) = 0;
    virtual double GetPchonmin() const = 0;
    virtual void SetPchonmin(double Value) = 0;
    virtual double GetPbrmin() const = 0;
    virtual void SetPbrmin(double Value) = 0;
    // Load-factor exponents of the burner-on chimney loss, the casing loss
    // and the burner-off chimney loss.
    virtual double Getn() const = 0;
    virtual void Setn(double Value) = 0;
    virtual double Getm() const = 0;
    virtual void Setm(double Value) = 0;
    virtual double Getp() const = 0;
    virtual void Setp(double Value) = 0;
    // Intermediate (30 % load) power, kW; standby loss at 50 K, W.
    virtual double GetPint() const = 0;
    virtual void SetPint(double Value) = 0;
    virtual double GetPgnl0() const = 0;
    virtual void SetPgnl0(double Value) = 0;
    // Auxiliary electric power at full, intermediate and zero load, W.
    virtual double GetWPn() const = 0;
    virtual void SetWPn(double Value) = 0;
    virtual double GetWPint() const = 0;
    virtual void SetWPint(double Value) = 0;
    virtual double GetWP0() const = 0;
    virtual void SetWP0(double Value) = 0;
    // Condensing data: relative humidity of the air and of the flue gas
    // (fractions), flue gas above the water temperature (K) and its dry
    // oxygen (%) at full load and at the minimum stage, air temperature.
    virtual double GetHUMair() const = 0;
    virtual void SetHUMair(double Value) = 0;
    virtual double GetHUMfl() const = 0;
    virtual void SetHUMfl(double Value) = 0;
    virtual double GetDeltaTwfl() const = 0;
    virtual void SetDeltaTwfl(double Value) = 0;
    virtual double GetDeltaTwflmin() const = 0;
    virtual void SetDeltaTwflmin(double Value) = 0;
    virtual double GetO2fldry() const = 0;
    virtual void SetO2fldry(double Value) = 0;
    virtual double GetO2fldrymin() const = 0;
    virtual void SetO2fldrymin(double Value) = 0;
    virtual double GetTair() const = 0;
    virtual void SetTair(double Value) = 0;
    // How it shares the plant's load with the combustion generators after it
    // (the getter is the base interface's).
    virtual void SetRipartizioneCarico(TUNIGeneratoreRipartizioneCarico Value) = 0;
    // The carrier it heats: water or air.
    virtual TUNIFluidoTermovettore GetFluidoTermovettore() const = 0;
    virtual void SetFluidoTermovettore(TUNIFluidoTermovettore Value) = 0;
};

using IUNIGeneratoreCombustionePtr = std::shared_ptr<IUNIGeneratoreCombustione>;

class TUNIGeneratoreCombustione : public TUNIGeneratore, public virtual IUNIGeneratoreCombustione {
    KELVO_PERSISTENT(TUNIGeneratoreCombustione, TUNIGeneratore)
public:
    static std::string ItemName() { return "GeneratoreCombustione"; }
    // Heating and hot water, HUMair 0.5, HUMfl 1, everything else 0 or the
    // first value.
    explicit TUNIGeneratoreCombustione(IXMLPersistent *ACollection = nullptr);

    TUNIGeneratoreCombustioneTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNIGeneratoreCombustioneTipo Value) override { FTipo = Value; }
    IUNIServiziDoubleCollectionPtr GetTavg() const override { return FTavg; }
    IUNIServiziDoubleCollectionPtr GetTr() const override { return FTr; }
    bool GetPrioritaAcquaCalda() const override { return FPrioritaAcquaCalda; }
    void SetPrioritaAcquaCalda(bool Value) override { FPrioritaAcquaCalda = Value; }
    bool GetNoPerditeCaricoNullo() const override { return FNoPerditeCaricoNullo; }
    void SetNoPerditeCaricoNullo(bool Value) override { FNoPerditeCaricoNullo = Value; }
    TUNIGeneratoreCombustioneMetodoCalcolo GetMetodoCalcolo() const override { return FMetodoCalcolo; }
    void SetMetodoCalcolo(TUNIGeneratoreCombustioneMetodoCalcolo Value) override { FMetodoCalcolo = Value; }
    double GetPcn() const override { return FPcn; }
    void SetPcn(double Value) override { FPcn = Value; }
    double Geteta100() const override { return Feta100; }
    void Seteta100(double Value) override { Feta100 = Value; }
    double Geteta100Lim() const override { return Feta100Lim; }
    void Seteta100Lim(double Value) override { Feta100Lim = Value; }
    double Geteta100LimRiq() const override { return Feta100LimRiq; }
    void Seteta100LimRiq(double Value) override { Feta100LimRiq = Value; }
    double Geteta30() const override { return Feta30; }
    void Seteta30(double Value) override { Feta30 = Value; }
    double Geteta30Lim() const override { return Feta30Lim; }
    void Seteta30Lim(double Value) override { Feta30Lim = Value; }
    double GetPpo() const override { return FPpo; }
    void SetPpo(double Value) override { FPpo = Value; }
    double GetPbr() const override { return FPbr; }
    void SetPbr(double Value) override { FPbr = Value; }
    double GetPchon() const override { return FPchon; }
    void SetPchon(double Value) override { FPchon = Value; }
    double GetPchoff() const override { return FPchoff; }
    void SetPchoff(double Value) override { FPchoff = Value; }
    double GetPgnenv() const override { return FPgnenv; }
    void SetPgnenv(double Value) override { FPgnenv = Value; }
    double Getetagn() const override { return Fetagn; }
    void Setetagn(double Value) override { Fetagn = Value; }
    TUNIGeneratoreUbicazione GetUbicazione() const override { return FUbicazione; }
    void SetUbicazione(TUNIGeneratoreUbicazione Value) override { FUbicazione = Value; }
    TUNIGeneratoreCombustioneBruciatore GetBruciatore() const override { return FBruciatore; }
    void SetBruciatore(TUNIGeneratoreCombustioneBruciatore Value) override { FBruciatore = Value; }
    TUNIGeneratoreCombustioneModulazione GetModulazione() const override { return FModulazione; }
    void SetModulazione(TUNIGeneratoreCombustioneModulazione Value) override { FModulazione = Value; }
    double GetPcnmin() const override { return FPcnmin; }
    void SetPcnmin(double Value) override { FPcnmin = Value; }
    double GetPchonmin() const override { return FPchonmin; }
    void SetPchonmin(double Value) override { FPchonmin = Value; }
    double GetPbrmin() const override { return FPbrmin; }
    void SetPbrmin(double Value) override { FPbrmin = Value; }
    double Getn() const override { return Fn; }
    void Setn(double Value) override { Fn = Value; }
    double Getm() const override { return Fm; }
    void Setm(double Value) override { Fm = Value; }
    double Getp() const override { return Fp; }
    void Setp(double Value) override { Fp = Value; }
    double GetPint() const override { return FPint; }
    void SetPint(double Value) override { FPint = Value; }
    double GetPgnl0() const override { return FPgnl0; }
    void SetPgnl0(double Value) override { FPgnl0 = Value; }
    double GetWPn() const override { return FWPn; }
    void SetWPn(double Value) override { FWPn = Value; }
    double GetWPint() const override { return FWPint; }
    void SetWPint(double Value) override { FWPint = Value; }
    double GetWP0() const override { return FWP0; }
    void SetWP0(double Value) override { FWP0 = Value; }
    double GetHUMair() const override { return FHUMair; }
    void SetHUMair(double Value) override { FHUMair = Value; }
    double GetHUMfl() const override { return FHUMfl; }
    void SetHUMfl(double Value) override { FHUMfl = Value; }
    double GetDeltaTwfl() const override { return FDeltaTwfl; }
    void SetDeltaTwfl(double Value) override { FDeltaTwfl = Value; }
    double GetDeltaTwflmin() const override { return FDeltaTwflmin; }
    void SetDeltaTwflmin(double Value) override { FDeltaTwflmin = Value; }
    double GetO2fldry() const override { return FO2fldry; }
    void SetO2fldry(double Value) override { FO2fldry = Value; }
    double GetO2fldrymin() const override { return FO2fldrymin; }
    void SetO2fldrymin(double Value) override { FO2fldrymin = Value; }
    double GetTair() const override { return FTair; }
    void SetTair(double Value) override { FTair = Value; }
    TUNIGeneratoreRipartizioneCarico GetRipartizioneCarico() const override { return FRipartizioneCarico; }
    void SetRipartizioneCarico(TUNIGeneratoreRipartizioneCarico Value) override { FRipartizioneCarico = Value; }
    TUNIFluidoTermovettore GetFluidoTermovettore() const override { return FFluidoTermovettore; }
    void SetFluidoTermovettore(TUNIFluidoTermovettore Value) override { FFluidoTermovettore = Value; }

    // Stored-property conditions.
    bool IsMetodoB1() const;
    bool IsMetodoB2() const;
    bool IsMetodoB1oB2() const;
    bool IsMetodoB1oSemplificato() const;
    bool IsB2Multistadio() const;
    bool IsB2Condensazione() const;
    bool IsB2CondensazioneMultistadio() const;
    bool IsCondensazione() const
    {
        return FTipo == TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione;
    }

    // --- The monthly methods, one month each, called by the driver.
    // Mese 1..12; T the monthly water temperatures the driver chose; FC the
    // load factor; Waux auxiliary electricity, Qin fuel energy, kWh; Qout
    // the load to deliver on entry and the load delivered on exit, kWh; t
    // the hours available in the month.
    void CalcolaMetodoB1(int Mese, const TUNIMonthValues &T, double &FC, double &Waux, double &Qin, double &Qout,
                         double t);
    // method B2 (GeneratoriCombustioneB2.cpp)
    // One pass of the load-factor iteration: FC in is the estimate, FC out
    // the next one; Waux, Qin and Qout belong to the estimate given.
    // Virtual so that a test double can stand in for a pass.
    virtual void CalcolaMetodoB2(int Mese, const TUNIMonthValues &T, double &FC, double &Waux, double &Qin,
                                 double &Qout, double t);
    // A multi-stage burner whose minimum stage cannot cover the load: FC
    // out is the load factor it settles on.
    virtual void CalcolaMetodoB2Modulante(int Mese, const TUNIMonthValues &T, double &FC, double &Waux,
                                          double &Qin, double &Qout, double t);
    // Latent heat recovered by condensation, % of the fuel's PCI, for the
    // dry flue-gas oxygen O2 (%) and flue-gas temperature Tfl (deg C); 0
    // for a generator that does not condense or has no fuel.
    double GetRecuperoCondensazione(double O2, double Tfl) const;
    // Water held by saturated gas at Theta deg C (clamped to 0..70), mass
    // per volume of dry gas in the units of the fuel data.
    static double GetUmiditaSaturazione(double Theta);
    // The recovery at the minimum stage left by the last B2 pass, %.
    double GetRecuperoCondensazioneMin() const { return FRecuperoCondensazioneMin; }
    // end of method B2
    // The simplified method: one seasonal efficiency; the generators the
    // engine makes for zones without a plant (ID 0) run at full load.
    void CalcolaSemplificato(double &Qout, double &FC, double &Waux, double &Qin, double t);
    // Auxiliary electric power at the load factor FC, W: piecewise linear
    // through WP0, WPint (at Pint / Pnh) and WPn.
    double GetPotenzaAusiliari(double FC) const;

    // Air temperature around the generator in month Mese, deg C: 15 in a
    // boiler room, the engine's outdoor temperature outdoors, 20 in a heated
    // space.
    double TemperaturaAmbiente(int Mese) const;

protected:
    void CalcolaGeneratore() override;
    // Adjusts the loads in Qgnout before they are read (the results are
    // cleared by then); nothing here, the biomass generator keeps its share.
    virtual void CorreggiCarichi() {}
    // The monthly driver on the heating loads Qh and hot-water loads Qw.
    void CalcolaMesi(const TUNIMonthValues &Qh, const TUNIMonthValues &Qw);
    // Records the engine error Codice for this generator, with Valore.
    void Segnala(int32_t Codice, double Valore) const;

private:
    TUNIGeneratoreCombustioneTipo FTipo = TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneStandard;
    std::shared_ptr<TUNIServiziDoubleCollection> FTavg, FTr;
    bool FPrioritaAcquaCalda = false;
    bool FNoPerditeCaricoNullo = false;
    TUNIGeneratoreCombustioneMetodoCalcolo FMetodoCalcolo =
        TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB1;
    double FPcn = 0;
    double Feta100 = 0, Feta100Lim = 0, Feta100LimRiq = 0, Feta30 = 0, Feta30Lim = 0;
    double FPpo = 0, FPbr = 0, FPchon = 0, FPchoff = 0, FPgnenv = 0;
    double Fetagn = 0;
    TUNIGeneratoreUbicazione FUbicazione = TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneSpazioRiscaldato;
    TUNIGeneratoreCombustioneBruciatore FBruciatore =
        TUNIGeneratoreCombustioneBruciatore::ueGeneratoreCombustioneBruciatoreAtmosferico;
    TUNIGeneratoreCombustioneModulazione FModulazione =
        TUNIGeneratoreCombustioneModulazione::ueGeneratoreCombustioneMonostadio;
    double FPcnmin = 0, FPchonmin = 0, FPbrmin = 0;
    double Fn = 0, Fm = 0, Fp = 0;
    double FPint = 0, FPgnl0 = 0, FWPn = 0, FWPint = 0, FWP0 = 0;
    double FHUMair = 0.5, FHUMfl = 1.0;
    double FDeltaTwfl = 0, FDeltaTwflmin = 0, FO2fldry = 0, FO2fldrymin = 0, FTair = 0;
    TUNIGeneratoreRipartizioneCarico FRipartizioneCarico =
        TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoCascata;
    TUNIFluidoTermovettore FFluidoTermovettore = TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua;
    // Working value of the B2 passes, not persisted.
    double FRecuperoCondensazioneMin = 0;
};

} // namespace kelvo::engine

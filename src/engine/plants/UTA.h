#pragma once
// The air-handling unit of a heating plant: supply and extract fans, an
// optional heat-recovery unit, and heating, humidifying and cooling coils
// serving the plant's mechanically ventilated zones. Its calculation mixes
// the zones' air flows and temperatures through the plant's air networks
// (with the heat exchange and leakage of their ducts), checks the flows
// against the fans, the ducts and the recovery unit, and gives the monthly
// energy of the heating coil (QHriscnd), which the plant adds to its heating
// load, and the fans' electricity.
//
// Every plant has one unit; it takes part in the calculation only when the
// plant HasUTA.

#include "engine/core/Collections.h"
#include "engine/core/Series.h"

#include <algorithm>

namespace kelvo::engine {

class IUNIEngine;
class IUNICentraleTermica;
class IUNITubazione;

// A supply duct that carries no air in a heating month: its inlet temperature
// is taken as 0 (Data: the plant).
inline constexpr int32_t kErroreCondottoSenzaPortata = -18;

class IUNIUTA;
using IUNIUTAPtr = std::shared_ptr<IUNIUTA>;

class IUNIUTA : public virtual IInterface {
public:
    // The plant that owns the unit, nullptr when none.
    virtual std::shared_ptr<IUNICentraleTermica> GetCentraleTermica() const = 0;
    // Nominal air flows (m3/h) and electric powers (W) of the supply and extract fans.
    virtual double Getqsup() const = 0;
    virtual void Setqsup(double Value) = 0;
    virtual double GetPsup() const = 0;
    virtual void SetPsup(double Value) = 0;
    virtual double Getqext() const = 0;
    virtual void Setqext(double Value) = 0;
    virtual double GetPext() const = 0;
    virtual void SetPext(double Value) = 0;
    // Nominal air flow (m3/h) and efficiency (a fraction) of the heat-recovery unit.
    virtual double GetqRec() const = 0;
    virtual void SetqRec(double Value) = 0;
    virtual double GetetaRec() const = 0;
    virtual void SetetaRec(double Value) = 0;
    // The heating coil, whether it humidifies, and the cooling coil.
    virtual bool GetBatteriaRiscaldamento() const = 0;
    virtual void SetBatteriaRiscaldamento(bool Value) = 0;
    virtual bool GetBatteriaRiscaldamentoUmidifica() const = 0;
    virtual void SetBatteriaRiscaldamentoUmidifica(bool Value) = 0;
    virtual bool GetBatteriaRaffreddamento() const = 0;
    virtual void SetBatteriaRaffreddamento(bool Value) = 0;
    // Design flow temperature of the water feeding the heating coil, degrees
    // C; 0 when not given: the coil then takes the primary heating network's
    // design flow temperature.
    virtual double GetTfBatteria() const = 0;
    virtual void SetTfBatteria(double Value) = 0;
    // Monthly temperatures, degrees C: extract air entering the unit, supply
    // air leaving it, outdoor air entering and leaving the recovery unit.
    virtual IUNIDoubleCollectionPtr GetTinext() const = 0;
    virtual IUNIDoubleCollectionPtr GetTousup() const = 0;
    virtual IUNIDoubleCollectionPtr GetTinre() const = 0;
    virtual IUNIDoubleCollectionPtr GetToutre() const = 0;
    // Monthly electricity of the supply and extract fans, kWh.
    virtual IUNIDoubleCollectionPtr GetQauxsup() const = 0;
    virtual IUNIDoubleCollectionPtr GetQauxext() const = 0;
    // Monthly energy of the heating coil, humidification included, kWh.
    virtual IUNIDoubleCollectionPtr GetQHriscnd() const = 0;
    virtual void Calcola() = 0;
};

class TUNIUTA : public TXMLPersistent, public virtual IUNIUTA {
    KELVO_PERSISTENT(TUNIUTA, TXMLPersistent)
public:
    // APlant is the owner.
    explicit TUNIUTA(IXMLPersistent *APlant = nullptr);

    std::shared_ptr<IUNICentraleTermica> GetCentraleTermica() const override;
    double Getqsup() const override { return Fqsup; }
    void Setqsup(double Value) override { Fqsup = Value; }
    double GetPsup() const override { return FPsup; }
    void SetPsup(double Value) override { FPsup = Value; }
    double Getqext() const override { return Fqext; }
    void Setqext(double Value) override { Fqext = Value; }
    double GetPext() const override { return FPext; }
    void SetPext(double Value) override { FPext = Value; }
    double GetqRec() const override { return FqRec; }
    void SetqRec(double Value) override { FqRec = Value; }
    double GetetaRec() const override { return FetaRec; }
    void SetetaRec(double Value) override { FetaRec = Value; }
    bool GetBatteriaRiscaldamento() const override { return FBatteriaRiscaldamento; }
    void SetBatteriaRiscaldamento(bool Value) override { FBatteriaRiscaldamento = Value; }
    bool GetBatteriaRiscaldamentoUmidifica() const override { return FBatteriaRiscaldamentoUmidifica; }
    void SetBatteriaRiscaldamentoUmidifica(bool Value) override { FBatteriaRiscaldamentoUmidifica = Value; }
    bool GetBatteriaRaffreddamento() const override { return FBatteriaRaffreddamento; }
    void SetBatteriaRaffreddamento(bool Value) override { FBatteriaRaffreddamento = Value; }
    double GetTfBatteria() const override { return FTfBatteria; }
    void SetTfBatteria(double Value) override { FTfBatteria = Value; }
    IUNIDoubleCollectionPtr GetTinext() const override { return FTinext; }
    IUNIDoubleCollectionPtr GetTousup() const override { return FTousup; }
    IUNIDoubleCollectionPtr GetTinre() const override { return FTinre; }
    IUNIDoubleCollectionPtr GetToutre() const override { return FToutre; }
    IUNIDoubleCollectionPtr GetQauxsup() const override { return FQauxsup; }
    IUNIDoubleCollectionPtr GetQauxext() const override { return FQauxext; }
    IUNIDoubleCollectionPtr GetQHriscnd() const override { return FQHriscnd; }
    void Calcola() override;

    // The unit recovers heat: it has a heating coil (whose unit always
    // counted as recovering, however small its data) or recovery data of its own.
    bool HasRecupero() const { return FBatteriaRiscaldamento || FqRec > 0 || FetaRec > 0; }
    // The share of the extract air's heat the recovery unit passes to the
    // outdoor air, its nominal efficiency less 0.1; 0 without recovery.
    double EfficienzaRecupero() const { return HasRecupero() ? std::max(0.0, FetaRec - 0.1) : 0.0; }

private:
    bool IsBatteriaSalvata() const { return FBatteriaRiscaldamento; }
    bool IsTfBatteriaSalvata() const { return FBatteriaRiscaldamento && FTfBatteria != 0; }

    double Fqsup = 0, FPsup = 0, Fqext = 0, FPext = 0, FqRec = 0, FetaRec = 0, FTfBatteria = 0;
    bool FBatteriaRiscaldamento = false, FBatteriaRiscaldamentoUmidifica = false, FBatteriaRaffreddamento = false;
    std::shared_ptr<TUNIDoubleCollection> FTinext, FTousup, FTinre, FToutre, FQauxsup, FQauxext, FQHriscnd;
};

// What one air duct does to the flows and temperatures of its network:
// its leakage joins the flow (extract or supply, by the duct's TipoFlusso)
// on every day with heating, the extract air leaves it closer to the duct's
// ambient temperature, and the supply air must enter it warmer than it
// leaves. Giorni are the heating days of each month; QS, QE the supply and
// extract flows (m3/h) and Ts, Te the supply and extract temperatures
// (degrees C), all changed in place. The duct's capacity is checked against
// the largest flow (warning -8 on the plant IDCentrale); a supply duct
// without flow in a month with heating has no inlet temperature: it records
// the same warning with the flow 0 and gives 0 for that month.
struct TUNICondottoAria {
    TUNIMonthIntValues Giorni;
    TUNIMonthValues QS, QE, Ts, Te;
};
void CalcolaCondottoAria(IUNITubazione &Condotto, TUNICondottoAria &Aria,
                         const std::shared_ptr<IUNIEngine> &Engine, int32_t IDCentrale);

} // namespace kelvo::engine

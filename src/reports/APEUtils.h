#pragma once
// Per-service figures of a calculated engine that certificates, technical
// reports and exports print: the efficiencies of emission, control,
// distribution and generation of heating, cooling and hot water (yearly and
// month by month, for the dwelling units of a certification or for one
// zone), the nominal power and fuel names of a service's generators, and
// the yearly quantity of each fuel. Stateless; nothing is written into the
// engine. Ratios are returned unguarded: a zero denominator gives an
// infinity, or NaN for 0/0, and the caller formats or tests what comes back.

#include "engine/core/Main.h"
#include "engine/rules/Certificazioni.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::reports {

// Twelve months, index 1..12 (index 0 unused).
using TMonthArray = std::array<double, 13>;

using engine::IUNICertificazionePtr;
using engine::IUNICombustibilePtr;
using engine::IUNIZonaTermicaPtr;

// Yearly quantity of each fuel (kg or Nm3: energy over the lower heating
// value) in the order the fuels were first met, so that every run lists
// them alike. Fuels compare by object identity.
class TEnergyByFuel {
public:
    using Entry = std::pair<IUNICombustibilePtr, double>;
    // Adds Quantity to the fuel's entry, creating it (from 0) when absent.
    void Add(const IUNICombustibilePtr &Fuel, double Quantity);
    // The fuel's entry, nullptr when absent.
    const double *Find(const IUNICombustibilePtr &Fuel) const;
    int Count() const { return int(FEntries.size()); }
    const std::vector<Entry> &Entries() const { return FEntries; }

private:
    std::vector<Entry> FEntries;
};

// A list of fuel names sorted without regard to letter case, in which a
// name already present (ignoring case) is not added again.
class TFuelNames {
public:
    void Add(const std::string &Name);
    int Count() const { return int(FNames.size()); }
    const std::vector<std::string> &Names() const { return FNames; }

private:
    std::vector<std::string> FNames;
};

// The energy a generator takes in for a service in month m (1..12) as its
// generation balance counts it: its fuel or electricity; for a heat pump
// also the heat it draws from its source (what it gives beyond its
// electricity); for solar thermal collectors the heat they deliver, as the
// certificate counts solar energy (not the radiation on them). What it gives
// is never more than this, so its losses are not below 0 but for a
// condensing generator's latent heat on the lower heating value.
double GenerationInput(const engine::IUNIGeneratorePtr &Generatore, engine::TUNIServizio Servizio, int Mese);

// --- certification, yearly
void ComputeHeatingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                    double &Distribution, double &Generation, double &PrimaryGeneration);
void GetHeatingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                double &Distribution, double &Generation);
void GetCoolingPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &Emission, double &Control,
                                double &Distribution, double &Generation);
void GetDHWPrimaryBreakdown(const IUNICertificazionePtr &Certificazione, double &NeedRatio, double &Distribution,
                            double &Generation);

// --- certification, month by month (the arrays are overwritten whole)
void GetHeatingSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &Emission,
                                 TMonthArray &Control, TMonthArray &Distribution, TMonthArray &Generation);
void GetCoolingSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &Emission,
                                 TMonthArray &Control, TMonthArray &Distribution, TMonthArray &Generation);
void GetDHWSubsystemEnergies(const IUNICertificazionePtr &Certificazione, TMonthArray &NeedRatio,
                             TMonthArray &Distribution, TMonthArray &Generation);

// --- one zone, yearly then month by month
void ComputeZoneHeatingBreakdown(const IUNIZonaTermicaPtr &Zona, double &Emission, double &Control,
                                 double &Distribution, double &Generation, TMonthArray &EmissionM,
                                 TMonthArray &ControlM, TMonthArray &DistributionM, TMonthArray &GenerationM);
void ComputeZoneCoolingBreakdown(const IUNIZonaTermicaPtr &Zona, double &Emission, double &Control,
                                 double &Distribution, double &Generation, TMonthArray &EmissionM,
                                 TMonthArray &ControlM, TMonthArray &DistributionM, TMonthArray &GenerationM);

// --- fuels and generators
// The yearly quantity of each fuel burnt for the service (0 heating, 1 hot water).
TEnergyByFuel GetEnergyByFuel(const IUNICertificazionePtr &Certificazione, int Servizio);
// The total nominal power (kW) of the generators serving the service in the
// plants of the certification, and the names of their fuels (looked up in
// the document's fuel table). With CombustionPower a combustion generator
// counts with its input power Pcn rather than Pnh; cooling counts Pnc.
void CollectServiceGeneratorTotals(document::TDocument &Document, const IUNICertificazionePtr &Certificazione,
                                   int Servizio, double &Total, TFuelNames &FuelNames, bool CombustionPower);
void GetServiceGeneratorTotals(document::TDocument &Document, const IUNICertificazionePtr &Certificazione,
                               int Servizio, double &Total, bool CombustionPower);

} // namespace kelvo::reports

#pragma once
// Before the load steps: the interchange file is read, the indoor design
// conditions checked, the moist-air values derived, the result matrices
// sized, the method tables opened and checked, and the month and hour
// weather built.

#include <string>

namespace kelvo::estalon {

class TArchivi;

// The two bars of the progress window (0 to 100).
class TProgresso {
public:
    virtual ~TProgresso() = default;
    virtual void Preparazione(int /*valore*/) {}
    virtual void Globale(int /*valore*/) {}
};

// False when the interchange file is missing, the checks fail or the
// method-table database cannot be used (each has told the user).
bool PreparaCalcolo(const std::string &fileInterscambio, TArchivi &archivi, TProgresso &progresso);

// The indoor design temperature and relative humidity; false after the
// error box.
bool ControllaDatiIngresso();

// Moist air: temperatures in °C, pressures in Pa, humidity ratios in g/kg,
// relative humidity as a fraction where noted.
double PressioneSaturazione(double t);
double UmiditaSpecifica(double ps, double phi);  // at PressioneAtmosferica
double PressioneParziale(double x, double d);
// Atmospheric pressure at an altitude in metres.
double PressioneDaQuota(double z);
double TempRugiadaDaPressione(double pv);
double TempBulboUmido(double t, double x);
// The humidity ratio of a temperature at a relative humidity in %, cut to
// two decimals.
double UmiditaSpecificaDa(double t, double ur);

} // namespace kelvo::estalon

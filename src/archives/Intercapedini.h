#pragma once
// Thermal resistance of an unventilated air layer between two parallel faces
// wider and longer than ten times its thickness (EN ISO 6946, Annex D):
//
//   R = 1 / (ha + hr)
//   hr = E * hr0,   E = 1 / (1/e1 + 1/e2 - 1),   hr0 = 4 sigma Tm^3
//   ha, heat flow horizontal: max(1.25, 0.025/d)
//                 upward:     max(1.95, 0.025/d)
//                 downward:   max(0.12 d^-0.44, 0.025/d)
//
// d in metres, temperature difference across the layer up to 5 K. The
// reference table "Intercapedini" of the technical archive is generated from
// these formulas when the program is built.
//
// Plain C++ only: the build-time generator compiles this file on its own.

#include <string>
#include <vector>

namespace kelvo::archives {

enum class TFlussoTermico { Orizzontale, Ascendente, Discendente };

// Emissivity of an untreated building surface.
inline constexpr double kEmissivitaNonTrattata = 0.9;
// Mean temperature of the layer, K (10 C), as the standard's table takes it.
inline constexpr double kTemperaturaMediaIntercapedine = 283.15;

// Convective coefficient ha, W/(m2 K); spessore in m, greater than 0.
double CoefficienteConvettivo(double spessore, TFlussoTermico flusso);
// Radiative coefficient hr, W/(m2 K), of faces with emissivities e1 and e2
// (each in (0, 1]) at the mean temperature tm (K).
double CoefficienteRadiativo(double e1, double e2, double tm = kTemperaturaMediaIntercapedine);
// R, m2 K/W. spessore in m; 0 gives 0 (no layer). A negative thickness or an
// emissivity outside (0, 1] raises std::invalid_argument.
double ResistenzaIntercapedine(double spessore, TFlussoTermico flusso, double e1 = kEmissivitaNonTrattata,
                               double e2 = kEmissivitaNonTrattata);

// The rows the technical archive ships: thickness in mm, the emissivity of
// the treated face (0 standing for "both faces untreated"), R to 3 decimals.
struct TRigaIntercapedine {
    double SpessoreMm;
    double Emissivita;  // 0: untreated
    double Valore;
};
std::vector<TRigaIntercapedine> RigheIntercapedini();
// The SQL that fills table Intercapedini with those rows.
std::string IntercapediniSql();

} // namespace kelvo::archives

#pragma once
// The window geometry calculator without its dialog: from the overall size of
// a window and the widths of its frame members, the formula texts and values
// of the window, glazing and opaque-panel areas and perimeters, the frame
// area, the editor limits, and the area-weighted frame transmittance.
// Lengths in m.

#include "lib/util/Variant.h"

#include <string>

namespace kelvo::archives {

struct TGeometriaFinestra {
    int Forma = 0;  // 0 "Rettangolare", 1 "Ad arco"
    double Larghezza = 0, Altezza = 0;
    int NumeroAnte = 1, NumeroSuddivisioni = 1;
    double SpessoreLat = 0, SpessoreCen = 0, SpessoreSup = 0, SpessoreInf = 0, SpessoreHor = 0;
    double AltezzaST = 0;
    double SpessoreLatSf = 0, SpessoreSupSf = 0, SpessoreInfSf = 0;
    bool PannelloOpaco = false;
    double hpo = 0;
    bool InserisciTrasmittanze = false;
    double UHor = 0, ULat = 0, UCen = 0, USup = 0, UInf = 0, USupSf = 0, ULatSf = 0, UInfSf = 0;
};

struct TRisultatoGeometria {
    std::string AreaFormula, PerimetroFormula;
    std::string AreaVetrataFormula, PerimetroVetrataFormula;
    std::string AreaPannelloFormula, PerimetroPannelloFormula;
    // The displays, 3 decimals.
    double Area = 0, Perimetro = 0, AreaVetrata = 0, PerimetroVetrata = 0, AreaTelaio = 0;
    double AreaPannello = 0, PerimetroPannello = 0;
    // Only with InserisciTrasmittanze and a frame area; Null otherwise.
    Variant Uf = Variant::Null();
};

// decimalSeparator: the one the formula texts are written with (the
// evaluator reads both "." and ",").
TRisultatoGeometria CalcolaGeometria(const TGeometriaFinestra &g, char decimalSeparator);
// A length as the formulas write it: "0.###".
std::string FormatLunghezza(double v, char decimalSeparator);

// The editor maxima (lengths truncated to the millimetre; hpo as computed);
// for the frame widths a stored value already above its new maximum stays
// the maximum while the record is not being edited.
struct TLimitiGeometria {
    double hpo = 0;
    int MaxSuddivisioni = 1, MaxAnte = 1;
    double SpessoreLat = 0, SpessoreCen = 0, SpessoreSup = 0, SpessoreInf = 0, SpessoreHor = 0;
    double SpessoreLatSf = 0, SpessoreSupSf = 0, SpessoreInfSf = 0;
};
TLimitiGeometria CalcolaLimiti(const TGeometriaFinestra &g, bool editing);

// What a change does before the calculation: with the record edited, m and n
// are held to their maxima and m = 1 switches the panel off; the arch height
// proposed for an arched window of height 0; the panel switched on with m = 1
// raises m to 2.
void ApplicaLimiti(TGeometriaFinestra &g, const TLimitiGeometria &l);
inline constexpr double kAltezzaArcoProposta = 0.4;
void CambiaForma(TGeometriaFinestra &g, int forma);
void CambiaPannello(TGeometriaFinestra &g, bool pannello);

// With the dimensions locked, the window area the loaded record's geometry
// gives must match its stored area (to 3 decimals); else the calculator
// refuses with this text. A record without a stored area has nothing to
// disagree with.
inline constexpr const char *kDatiIncoerenti =
    "Non è possibile modificare i dati geometrici in quanto sono presenti dati incoerenti";
bool DimensioniCoerenti(const TGeometriaFinestra &caricata, const Variant &areaRegistrata);

} // namespace kelvo::archives

#pragma once
// The rules behind the generator pages: default values of the combustion
// page's buttons, the parameter calculators, the hot-water and solar-thermal
// defaults. Pure functions: the pages read the row, call these and write the
// result; a refusal is an EWarning with the message the user reads.

#include "lib/util/Variant.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor::generatori {

// "La potenza del generatore non è stata inserita"
extern const char *const kMsgPotenzaMancante;

// --- combustion page defaults (Pn in kW; every one that needs the power
// refuses a power not greater than 0)

// TipoCombustione: 0 standard, 1 condensing, 2 low temperature. Pn above
// 400 kW counts as 400.
double RTU100Default(int TipoCombustione, double Pn);
double RTU30Default(int TipoCombustione, double Pn);
// 0.3 Pn; 0.7 Pn for a biomass fuel with manual loading (bioTipo 0 or 1).
double PintDefault(double Pn, bool Biomassa, int BioTipo);
double Pl0Default(int TipoCombustione, int TipoBruciatore, double Pn);
double WPnDefault(bool Biomassa, int BioFluido, int TipoCombustione, int TipoBruciatore, double Pn);
double WPintDefault(bool Biomassa, int BioFluido, int TipoCombustione, int TipoBruciatore, double Pn);
double WP0Default();
double PBruciatoreDefault(int TipoBruciatore, double Pn);
double PPompaDefault(double Pn);
// 0.05, 0.10, 0.15 for Massa 0, 1, 2 (other values as 0).
double nDefault(int Massa);
double O2fldryDefault();
// Loss percentages from the calculators and the reference tables are
// stored at most 90.
double LimitePerdite(double Valore);

// --- generation efficiency of boilers and warm-air generators

// Types 0..10 and their category (0 heat generator, 1 warm air).
int CategoriaTipoRendProdW(int Tipo);
std::string DescrizioneTipoRendProdW(int Tipo);
// The power-ratio choices offered for a type: "1", "2", "4" for types below
// 4, "1", "1,25", "1,5" for 4..6 of category 0, none otherwise or when the
// ratio is suppressed.
std::vector<std::string> RapportiPotenzaRendProdW(int Tipo, bool RapportoSoppresso);

struct TSceltaRendProdW {
    int Tipo = 0;
    int Condensazione = 0;  // etagCondensazione (type 7)
    int F1 = 0;             // power ratio row
    bool Esterno = false;   // etagF2
    bool Camino = false;    // etagF3 (types < 3) or etagF6 (types 4..6)
    bool Caldaia65 = false; // etagF4
    bool Monostadio = false;
    int F7 = 0;             // return temperature row (type 7)
};
// The integer percentage of the calculator; every box counts by its tick.
double CalcolaRendProdW(const TSceltaRendProdW &Scelta);

// --- biomass generation efficiency

struct TTipoBiomassa {
    int ID;
    const char *Descrizione;
    bool CaricamentoAutomatico;
    int Fluido; // 0 water, 1 air
};
const std::vector<TTipoBiomassa> &TipiBiomassa();
// 50 for types 1 and 5, 47 + 6 log10(Pn) for type 2, 75 otherwise.
double BaseBiomassa(int Tipo, double Pn);
std::vector<std::string> RapportiPotenzaBiomassa(int Tipo);
// The type the calculator opens on: the stored one when its loading
// (automatic when bioTipo is 2) and fluid agree with the row, else the first
// that agrees.
int TipoBiomassaIniziale(const Variant &EtagTipo, int BioTipo, int BioFluido);
// bioTipo stored by OK: 2 for an automatic type; a manual type turns a
// stored 2 into 0 and keeps 0 or 1.
int BioTipoDopoScelta(int Tipo, int BioTipoPrecedente);

struct TSceltaBiomassa {
    int Tipo = 1;
    double Base = 0;        // the editable "Valore di base"
    bool Serbatoio = false; // buffer tank to UNI EN 303-5: +1 instead of the ratio
    int F1 = 0;
    bool Esterno = false;
    bool Camino = false;
    bool Caldaia65 = false;
    bool Monostadio = false;
    int F7 = 0;
};
// The result; not greater than 0 means no result.
double CalcolaRendBiomassa(const TSceltaBiomassa &Scelta);

// --- loss and auxiliary calculators

// Envelope loss Pgn,env in % for kinds 1..5 and the firing-rate power in kW
// (at least 0.1), two decimals.
double CalcolaPd(int Tipo, double PotenzaFocolare);
// Burner-on chimney loss of kinds 1..4, burner-off loss of kinds 1..7.
double ValorePchon(int Tipo);
double ValorePchoff(int Tipo);
// m (= p): 0 with permanent circulation; 0.15, 0.10, 0.05 for the mass
// classes 0, 1, 2 with interrupted circulation.
double CalcolaMP(bool CircolazioneInterrotta, int ClasseMassa);
// Null power refuses with the calculator's message.
double CalcolaPcnmin(const Variant &Pcn, bool BruciatoreGas);
// Combustibile 0 gas, 1 gas oil, 2 fuel oil (the heater only for fuel oil).
double CalcolaPbrmin(const Variant &Pcnmin, int Combustibile, bool Riscaldatore);

// --- hot-water heaters

bool VersioneACSValida(const Variant &TipoApparecchio, int Versione);
// The first valid version 1..5 for the type, Null when none.
Variant PrimaVersioneACSValida(const Variant &TipoApparecchio);
// The version the page keeps for a type: the current one when valid, else
// the first valid one.
Variant VersioneACSCorretta(const Variant &TipoApparecchio, const Variant &Versione);
// The fuel after a change of type: type 3 (electric boiler) takes
// electricity (0); another type with electricity loses it (Null).
Variant CombustibileDopoTipoACS(const Variant &TipoApparecchio, const Variant &Combustibile);

// --- solar thermal

// 50 + 5 x area W, to an integer; "Superficie captante non inserita" for an
// area not greater than 0.
double WPnSolareTermico(const Variant &AreaCaptante);
struct TCoefficientiCollettore {
    double eta0, a1, a2, IAM;
};
// The defaults of collector types 0..3; none for 4 ("Personalizzato").
std::optional<TCoefficientiCollettore> CoefficientiCollettore(int TipoCollettore);

// --- heat pump

// The temperature limits of a heat pump: TOL is the lower bound of both
// Toff, both Tcut-off,min and the bivalent temperature; each Toff is the
// upper bound of its Tcut-off,min. A value beyond its bound is set to the
// bound; an empty bound or an empty value is left alone. Answers the
// fields that changed, with their new values, in the order above.
struct TTemperaturePDC {
    Variant TOL, TBivalente, TOffH, TOffW, TCutoffMinh, TCutoffMinw;
};
std::vector<std::pair<std::string, double>> LimitaTemperaturePDC(const TTemperaturePDC &T);

// The fuel of a heat pump after its machine kind changed: electricity (0)
// for an electric machine; for an engine-driven or absorption one whose
// fuel is electricity or empty, the fuel remembered by the page (Null when
// none); otherwise unchanged.
Variant CombustibileDopoTipoMacchina(int TipoMacchina, const Variant &Combustibile, const Variant &Ricordato);

// --- checks

// Whether a generator of a document offers "Escludi dalle verifiche": only
// under the 2015 rules, and either with some check asked and an
// intervention of kind 2 or more, or with the 65% tax deduction check
// (bit 2) and the replacement of winter air-conditioning plants among the
// retrofits (bit 8).
bool EscludiDalleVerificheVisibile(bool DM2015, int TipoVerifica, int TipoIntervento, int TipoRiqualificazione);

// --- titles

// The page title of a generator kind 1..7; empty otherwise.
std::string TitoloGeneratore(const Variant &Tipologia);

} // namespace kelvo::editor::generatori

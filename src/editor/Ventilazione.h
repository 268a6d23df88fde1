#pragma once
// The rules of the ventilation frame and of its two calculators: the design
// (reference) ventilation flow, the altitude factor, the control efficiency
// factor FCve of demand-controlled ventilation, the mean air-change rate,
// the air-change rate at 50 Pa and the wind-exposure coefficients.

#include "lib/util/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::editor::impianti {

// Altitude factor: linear between 0 m (1.0) and 3000 m (1.38), constant outside.
double FattoreAltitudine(double Altitudine);

// The categories where a fixed air-change rate may be chosen: 0..3 and 14.
bool RicambioFissoAmmesso(const Variant &Classe);

// Flow calculator: its inputs as the dialog holds them.
struct TDatiPortataVentilazione {
    int TipoCalcolo = 0;  // 0 per person, 1 per floor area, 2 air changes
    bool RicambioFisso = false;
    Variant Qop = Variant::Null();  // l/s per person
    Variant ns = Variant::Null();   // persons per m2
    Variant Qos = Variant::Null();  // l/s per m2
    Variant n = Variant::Null();    // vol/h
    double Efficienza = 0.8;        // epsilon v
    double Coefficiente = 1.0;      // C1
    bool LocalePubblico = false;
    double Area = 0, Volume = 0;
    double Altitudine = 0;
};
struct TRisultatoPortataVentilazione {
    Variant Qope = Variant::Null();  // l/s per person (per-person kind)
    Variant Qve0 = Variant::Null();  // m3/h
    Variant n = Variant::Null();     // vol/h
};
TRisultatoPortataVentilazione CalcolaPortataVentilazione(const TDatiPortataVentilazione &D);
// The flow per person of a room for public shows or meetings at Vp m3 per person.
double QopeLocalePubblico(double Qop, double Vp);

// A row of the reference table Portata and what choosing it sets.
struct TLocalePortata {
    Variant Qop = Variant::Null(), ns = Variant::Null(), Qos = Variant::Null(), n = Variant::Null();
    bool Calcola = false;
};
// Applies the row to the inputs: the calculation kind and the values of that
// kind, the others cleared.
void ApplicaLocalePortata(const TLocalePortata &Locale, TDatiPortataVentilazione &D);

// --- FCve calculator

std::vector<std::string> SensoriVentilazione();   // 0..3
std::vector<std::string> ImpiantiVentilazione();  // 0..2
struct TTipoLocaleFCve {
    int ID;
    const char *Nome;
    int Classe;
};
const std::vector<TTipoLocaleFCve> &TipiLocaleFCve();
std::vector<int> SensoriAmmessi(int Classe);
std::vector<int> ImpiantiAmmessi(int Sensore);
std::vector<int> TipiLocaleAmmessi(int Classe);
bool PannelloTipoLocaleFCve(int Classe);  // categories 4 and 13
bool PannelloImpiantoFCve(int Sensore);   // sensors 0..2
// Null inputs count as 0.
double CalcolaFCve(const Variant &Classe, const Variant &TipoLocale, const Variant &Sensore, const Variant &Impianto);

// --- building data of the zone and the tables that use them

struct TDatiEdificioZona {
    int Tipologia = 0, NumFacciateVento = 0, Permeabilita = 0;
};
// The building that contains the zone (zone -> unit node -> building).
std::optional<TDatiEdificioZona> DatiEdificioZona(db::TADOConnection &Connessione, const Variant &IDZona);
// What the mean-rate button says when the zone has no building.
inline constexpr const char *kMsgDatiEdificioNonTrovati = "Dati edificio non trovati";
// n-bar for the site's shielding class S (Schermatura of DatiGenerali).
double TassoRicambioNSegnato(const TDatiEdificioZona &Edificio, int Schermatura);
double TassoRicambioN50(const TDatiEdificioZona &Edificio);
struct TCoefficientiVento {
    double e, f;
};
TCoefficientiVento CoefficientiVento(int NumFacciateVento, int Schermatura);

// Area and volume of the zone from its rooms (without the CAD layout).
struct TAreaVolume {
    double Area = 0, Volume = 0;
};
TAreaVolume AreaVolumeZona(db::TADOConnection &Connessione, const Variant &IDZona);
// Refuses area or volume not greater than 0 with the frame's message.
void ControllaAreaVolume(const TAreaVolume &AV);

// --- the frame's panels

struct TPannelliVentilazione {
    bool Meccanica = false, NSegnato = false;
    bool Preriscaldamento = false, Recuperatore = false;
    bool TemperatureImmissione = false, RecuperatoreAbilitato = false;
    bool EtaV = false, PortataNotturna = false;
};
TPannelliVentilazione PannelliVentilazione(const Variant &TipoVentilazione, const Variant &DirezioneFlusso,
                                           const Variant &Preriscaldamento, const Variant &Recuperatore,
                                           const Variant &FreeCooling);
// The design-flow editor: bound to PortataMinVentNaturale when a minimum
// flow applies or one is stored, else to Ricambi.
struct TEditorPortata {
    std::string Campo, Etichetta, Unita;
    bool Abilitato;
};
TEditorPortata EditorPortata(bool PortataMinimaRichiesta, const Variant &PortataMinVentNaturale);

} // namespace kelvo::editor::impianti

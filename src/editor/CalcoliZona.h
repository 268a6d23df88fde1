#pragma once
// The small calculators of the thermal zone page: hot-water volume by
// activity, the cooling terminals' unit power from the rooms' summer loads,
// the vapour flow by use, the audit's hourly set points, weekly hour
// fraction, shading factor, reduction factor and lighting hours.

#include "lib/db/ADODB.h"
#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::editor {

// --- hot-water volume ---------------------------------------------------------

struct TAttivitaACS {
    std::string Nome;
    double Fabbisogno;  // l/g per unit
};
// The activities of the classification, "Altro" (0 l/g) last; empty for a
// classification without them (the dialog does not open).
std::vector<TAttivitaACS> AttivitaACS(const Variant &Classificazione);
// The count field's caption.
std::string DidascaliaUnitaACS(const Variant &Classificazione);
// Whether the tip on the count field shows (restaurants).
bool SuggerimentoCoperti(const Variant &Classificazione);
inline double VolumeACS(double Fabbisogno, double Unita) { return Fabbisogno * Unita; }

// --- summer terminal power -------------------------------------------------------

inline constexpr const char *kPotenzaEstivaNulla =
    "La potenza totale risulta nulla. Per utilizzare questa funzione occorre effettuare il calcolo dei carichi "
    "termici estivi";
// The sum of the zone's rooms' summer power [W]; EWarning kPotenzaEstivaNulla when 0.
double PotenzaEstivaZona(db::TADOConnection &Connection, const Variant &ZonaID);
// Total / count, 0 for a count that is not above 0.
double PotenzaUnitaria(double Totale, int Unita);

// --- vapour flow -------------------------------------------------------------------

struct TDestinazioneGwv {
    int ID;
    const char *Nome;
    int Classe;
    double Portata;  // g/h
};
std::vector<TDestinazioneGwv> DestinazioniGwv(const Variant &Classificazione);

// --- audit -----------------------------------------------------------------------

// The bounds of an hourly set point: T − 3 .. T + 3 with T the set point
// truncated; no bound (false) when T is 0.
bool LimitiSetPoint(const Variant &SetPoint, double &Minimo, double &Massimo);
// The 24 values of an hourly text and back; the mean of 24 values (Null as 0).
std::vector<Variant> OreDaTesto(const std::string &Testo);
std::string TestoDaOre(const std::vector<Variant> &Ore);
double MediaOre(const std::vector<Variant> &Ore);
// days × hours / 168.
double FrazioneOre(double Giorni, double Ore);
// Rounded to hundredths.
double FattoreSchermature(double Valore);
// (occupants' hours + appliances' hours) / 48.
double FattoreRiduzione(double OreOccupanti, double OreApparecchiature);
// A whole number of hours.
int OreIlluminazione(double Valore);

} // namespace kelvo::editor

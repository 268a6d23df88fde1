#pragma once
// The small calculators of the window page without their dialogs: the frame
// transmittance Uf of plastic, wooden and metal frames (EN ISO 10077-1
// Annex D), the additional resistance of a closed shutter, the air gap
// between two casements from the reference table, and an area as width x
// height with its formula text.

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

// --- frame transmittance
enum TMaterialeTelaio { mtPlastica = 0, mtLegno = 1, mtMetallo = 2 };
enum TTipoLegno { tlDuro = 0, tlTenero = 1 };

// The wooden section's thickness inputs: d3 counts for shapes 3..5, d4 only
// for shape 4.
bool IsSpessoreLegnoUsato(int forma, int indice);  // indice 1..4
// The smallest thickness (mm) of input 1..4 for the shape.
double SpessoreMinimoLegno(int forma, int indice);
// Uf of a wooden frame; Null without a wood type or with df outside 30..170 mm.
Variant UfLegno(const Variant &tipoLegno, int forma, double d1, double d2, double d3, double d4);
// The thermal-break resistance Rf at the width d (mm): the mean of the two curves; 0 outside 0..36.
double RfTaglioTermico(double d);
// Uf of a metal frame; areas only with "Definisci proiezioni aree". The
// second casement is an internal one (surface resistances of an internal wall).
struct TAreeTelaio {
    double Afi = 0, Afe = 0, Afdi = 0, Afde = 0;
};
Variant UfMetallo(bool taglioTermico, double d, bool conAree, const TAreeTelaio &aree, bool secondoSerramento);
// Uf of the plastic type at list position (from 0): Materiali_Telaio's row ID position + 1.
Variant UfPlastica(db::TADOConnection &data, const Variant &posizione);
// OK only for a finite Uf of at least 0.001 in absolute value.
bool IsUfConfermabile(const Variant &uf);
// The developed area never below the projected one: lowering the developed
// one drags the projected one down, raising the projected one drags the developed one up.
void AllineaAree(double &proiettata, double &sviluppata, bool cambiataSviluppata);

// --- closed shutters
struct TPermeabilitaChiusura {
    const char *Descrizione;
    double a, b;
};
const std::vector<TPermeabilitaChiusura> &PermeabilitaChiusure();
// "Chiusure con media permeabilità".
inline constexpr int kPermeabilitaPredefinita = 2;
// ΔR = a·Rsh + b.
double ResistenzaAddizionale(int permeabilita, double rsh);

// --- air gap between two casements (table Intercapedini: mm, emissivity, m2K/W)
inline constexpr const char *kSqlSpessoriIntercapedini = "SELECT DISTINCT Spessore FROM Intercapedini ORDER BY Spessore";
// The emissivities, the untreated one (Null) counted as 1.0, descending.
std::vector<Variant> EmissivitaIntercapedini(db::TADOConnection &data);
// "Non trattata" for Null, the number otherwise.
std::string TestoEmissivita(const Variant &emissivita);
// The resistance of the gap; Null without a thickness or for a combination
// missing from the table. A Null emissivity is looked up with IS NULL.
Variant ResistenzaIntercapedineTabella(db::TADOConnection &data, const Variant &spessore, const Variant &emissivita);

// --- an area as width x height
struct TAreaFormula {
    double Area = 0;
    std::string Formula;
};
// An empty height counts 0; the formula writes both numbers in their
// shortest form with the locale's decimal separator.
TAreaFormula AreaDaDimensioni(double larghezza, const Variant &altezza);
// The height shown for a stored area: area / width, none without a width.
Variant AltezzaDaArea(double area, double larghezza);

} // namespace kelvo::archives

#pragma once
// The rules of the material page and of its air-gap calculator that need no
// display: the conductance of an air layer from its thickness, emissivity,
// flow direction and ventilation, and the two thermal modes of a material
// (conductivity, or conductance with thickness).

#include "lib/util/Variant.h"

#include <string>

namespace kelvo::db {
class TDataSet;
class TADOConnection;
}

namespace kelvo::archives {

// The materials category of air gaps.
inline constexpr int kCategoriaIntercapedini = 6;

// Flow directions of the calculator's list ("Orizzontale o indefinito",
// "Ascendente", "Discendente") and its ventilation list ("Non ventilata",
// "Ventilata").
enum TFlussoIntercapedine { fiOrizzontale = 0, fiAscendente = 1, fiDiscendente = 2 };
enum TVentilazioneIntercapedine { viNonVentilata = 0, viVentilata = 1 };

struct TRisultatoIntercapedine {
    // W/(m2 K), 3 decimals; Null when the inputs are incomplete.
    Variant Conduttanza = Variant::Null();
    // m2 K/W, 3 decimals; Null when the conductance is Null or 0.
    Variant Resistenza = Variant::Null();
    // The calculator can be confirmed only with a conductance.
    bool Confermabile() const { return !Conduttanza.IsNull(); }
};

// The air-gap calculator: thickness in cm, ventilation and flow as the list
// indices, emissivity 0..1 of the faces. A thickness not above 0, a missing
// ventilation or flow, or an empty emissivity give empty results.
TRisultatoIntercapedine CalcolaIntercapedine(const Variant &spessoreCm, const Variant &ventilazione,
                                             const Variant &emissivita, const Variant &flusso);

// The emissivity the calculator starts from: 0.9 when the stored one is not above 0.
double EmissivitaIniziale(const Variant &emissivita);

enum class TModoTermico { Conduttivita, ConduttanzaSpessore };

// The mode a stored material is shown in: conductivity when thickness and
// conductance are both Null or when Lambda is not Null; conductance and
// thickness otherwise.
TModoTermico ModoTermicoMateriale(const Variant &lambda, const Variant &conduttanza, const Variant &spessore);
// The mode shown for the dataset's current row.
TModoTermico ModoTermicoMateriale(db::TDataSet &materiale);

// Before a material row (in edit or insert) is written: conductivity mode
// clears Conduttanza and Spessore, the other mode clears Lambda.
void ApplicaModoTermico(db::TDataSet &materiale, TModoTermico modo);

// Why a material row in edit cannot be written: the figure its mode computes
// from (conductivity, or conductance and thickness) missing or not above 0,
// in the field's own message; empty when it can.
std::string MaterialeIncompleto(db::TDataSet &materiale, TModoTermico modo);

// A category change while editing: for air gaps Lambda becomes Null and the
// page switches to conductance and thickness (answers True then).
bool ApplicaCategoria(db::TDataSet &materiale);

// What the air-gap calculator writes back on OK (the row in edit).
void ScriviIntercapedine(db::TDataSet &materiale, double spessoreCm, int ventilazione, double emissivita, int flusso,
                         const Variant &conduttanza);

// The materials archive's view of a document: a root row (ID 0, "Materiali",
// Tipo 1) and under it the document's materials of the project or of the
// scenarios, each with the columns of its Materiali row and MatID, MatNome,
// MatTipo; the tree's columns keep their own names.
std::string SqlMaterialiDocumento(db::TADOConnection &connection, bool scenario);

} // namespace kelvo::archives

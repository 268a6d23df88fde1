#pragma once
// What the program computes of database records without building an engine:
// a structure calculator loaded from a structure row and its layer rows, the
// transmittance of a window row, the default values of a new generator row,
// the default production efficiency of a hot-water appliance, and the
// integer forms of the service and heat-carrier sets.
//
// The structure calculator covers transmittance, thickness, mass and the
// periodic properties; the condensation check and the drawing of the section
// belong to the structure editors.

#include "engine/core/Servizi.h"
#include "engine/core/Types.h"
#include "engine/envelope/Strutture.h"
#include "lib/db/DataSet.h"
#include "lib/util/Variant.h"

#include <memory>

namespace kelvo::engine {

// The set's bits as an integer (heating 1, hot water 2, cooling 4).
int ServiziToInteger(TUNIServizi Servizi);
// The heat-carrier set of a stored code: its two lowest bits (bit 0 water, bit 1 air).
TUNIFluidiTermovettori IntegerToFluidi(int Code);

// Default production efficiency in percent of a hot-water appliance; Null
// for a type and version pair without one.
Variant RendimentoProduzioneACSDefault(int TipoApparecchio, int VersioneApparecchio);

// Writes the engine's defaults into a new generator row (in insert or edit);
// does not post.
void ImpostaDefaultGeneratore(db::TDataSet &DataSet);

// The window transmittance from glass, frame and opaque panel, 3 decimals;
// 0 when the three areas add up to 0.
double CalcolaUw(double Ag, double Ug, double Af, double Uf, double lg, double Psi, double Apo, double Upo,
                 double lpo, double Ulin_po);
// U of the window (of the double window when Doppio) and Uws with its closure.
void CalcolaUwChiusura(bool Doppio, double U0, double U1, double RS, double DR, double &U, double &Uws);
// Recomputes U0 (unless Dati_Produttore), U1 (unless Dati_Produttore1), U and
// Uws of the window row in edit; does not post.
void RicalcolaTrasmittanzaFinestra(db::TDataSet &DataSet);

// The structure calculator: one structure type with its layers.
class TStruttura {
public:
    TStruttura();
    TStruttura(const TStruttura &) = delete;
    TStruttura &operator=(const TStruttura &) = delete;

    // Removes the loaded layers, so that the calculator can be loaded again.
    void Clear();
    // The structure kind (its standard surface resistances with it); a kind
    // outside 0..6 is an internal error.
    void SetTipo(int Tipo);
    // Loads the structure row's kind and one layer per row of Layers (open
    // for browsing; requeried on the row's ID when it has the parameter ID).
    // Layer thicknesses are in cm in the rows.
    void LoadFromDataSet(db::TDataSet &Structure, db::TDataSet &Layers);
    void CalculateStructure();

    double GetU() const { return FStruttura->GetU(); }
    double GetR() const { return FStruttura->GetR(); }
    double GetMassa() const { return FStruttura->GetMassa(); }
    double GetY() const { return FStruttura->GetY(); }
    double GetSfasamento() const { return FStruttura->GetSfasamento(); }
    double GetSmorzamento() const { return FStruttura->GetSmorzamento(); }
    double GetC() const { return FStruttura->GetC(); }
    // The total thickness in cm.
    double GetSpessoreCm() const { return FStruttura->GetSpessore() * 100; }
    int GetStratiCount() const { return FStruttura->GetStrati()->GetCount(); }
    IUNIStratoPtr GetStrato(int i) const { return FStruttura->GetStrati()->GetItem(i); }

private:
    std::shared_ptr<TUNIStruttura> FStruttura;
};

} // namespace kelvo::engine

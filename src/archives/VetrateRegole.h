#pragma once
// The glazing page's and glazing archive's rules without their windows: the
// glazing U from the engine's glazing model, the tabs of panes and gaps, the
// light-transmittance picker, and the windows that lose a deleted glazing.

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
class TDataSet;
class TField;
}

namespace kelvo::archives {

std::string CaptionTipologiaVetrata(int tipologia);
// "Vetro singolo", "Vetro doppio", "Vetro triplo".
std::string CaptionTipoVetro(int tipoVetrata);
// "Aria", "Argon", "SF6", "Kripton", "Xeno".
std::string CaptionGas(int gas);

// The glazing's U by the engine's model from the row's panes (mm, W/mK,
// emissivity) and gaps (mm, gas, %); Null when the model cannot compute it.
Variant CalcolaUVetrata(db::TDataSet &vetrata);
// The page's rule: in edit state (not insert), without producer data and for
// a change of what U is computed from (panes, gaps, kinds, the producer
// flag), U is recomputed and written. True when it ran.
bool AggiornaUVetrata(db::TDataSet &vetrata, const db::TField *changed);

// Why a glazing row in edit cannot be written: with the producer's data its U
// is typed, and a U missing or not above 0 is refused in the field's message;
// empty when it can be written.
std::string VetrataIncompleta(db::TDataSet &vetrata);

// The pane and gap tabs of a glass type.
struct TSchedeVetrata {
    bool Vetro2 = false, Vetro3 = false, Intercapedine1 = false, Intercapedine2 = false;
    std::string CaptionVetro1, CaptionIntercapedine1;
};
TSchedeVetrata SchedeVetrata(const Variant &tipoVetrata);

// The TauD65 picker: enabled for kinds 0 and 6 only (and only when editable).
bool IsTauD65Disponibile(const Variant &tipologia, bool editable);
struct TTabellaTauD65 {
    std::string Tabella;
    std::vector<std::string> Captions, Campi;
};
// Kind 0 "TauD65Finestre"; kind 6 the skylight tables, plastic or glass; none otherwise.
bool TabellaTauD65(int tipologia, bool plastica, TTabellaTauD65 &tabella);

// The windows of the user archive that use the glazing (Tipo 52), any glazing
// of the folder (Tipo 2) or any glazing (otherwise), with the glazings deleted.
struct TFinestreVetrate {
    std::vector<int> Finestre;
    std::vector<int> Vetrate;
};
TFinestreVetrate FinestreConVetrate(db::TADOConnection &archive, int tipo, int id);
inline constexpr const char *kDomandaVetrataUna =
    "La vetrata è utilizzata in alcune finestre.\rProcedere comunque con la rimozione?";
inline constexpr const char *kDomandaVetrateMolte =
    "Alcune vetrate sono utilizzate in alcune finestre.\rProcedere comunque con la rimozione?";
// Clears the links (ID_Vetrata with Ug, ID_Vetrata1 with Ug1) that point to
// a deleted glazing and recomputes each window's transmittances, in one transaction.
void SganciaVetrate(db::TADOConnection &archive, const TFinestreVetrate &uso);

} // namespace kelvo::archives

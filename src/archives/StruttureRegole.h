#pragma once
// The rules of the structure page, of its condensation check and of the
// structures archive window that need no display: the kinds a structure may
// take, the order of the layer grid, the layer commands, the surface-mass
// check, the climate of the condensation check and its verdict, new records,
// and the windows that lose their under-window wall when it is deleted. All
// numbers come from the structure calculator (TStruttura).

#include "lib/util/Variant.h"

#include <array>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
class TDataSet;
}
namespace kelvo::engine {
class TStruttura;
}

namespace kelvo::archives {

// Tree node kinds of opaque elements and glazings.
inline constexpr int kTipoStruttura = 50;
inline constexpr int kTipoPorta = 51;
inline constexpr int kTipoVetrata = 52;

// The caption of a Tipologia (0..6) for the node kind (50, 51 or 52; the
// glazing row has only 0 and 1); empty otherwise.
std::string CaptionTipologia(int nodeType, int tipologia);
// The kinds offered: a door any of the seven (0x7F), a wall (Tipologia 0 or
// 1) only 0 and 1 (0x03), a floor only 2..6 (0x7C).
uint8_t MaskTipologie(int nodeType, const Variant &tipologia);
struct TVoceTipologia {
    int Tipo;
    std::string Descrizione;
};
std::vector<TVoceTipologia> VociTipologia(int nodeType, uint8_t mask);

// Roofs and floors with upward flow list the external surface first.
bool IsExternalSideFirst(const Variant &tipologia);
// "Descrizione (dall'alto verso il basso)" for Tipologia 2..6, else "...dall'interno verso l'esterno".
std::string CaptionDescrizioneStrati(const Variant &tipologia);

// One row of the layer grid; the surfaces have ID -1 (internal) and -2
// (external) and no thickness.
struct TRigaStrato {
    int ID = 0;
    std::string Descrizione;
    Variant R = Variant::Null();
    Variant Spessore = Variant::Null();
    Variant SpessoreMateriale = Variant::Null();
    bool IsSurface() const { return ID < 0; }
    // Only a layer whose material has no fixed thickness.
    bool SpessoreModificabile() const { return ID > 0 && SpessoreMateriale.IsNullOrEmpty(); }
};
inline constexpr const char *kResistenzaInterna = "Resistenza superficiale interna";
inline constexpr const char *kResistenzaEsterna = "Resistenza superficiale esterna";
// The grid rows: the layers of the dataset (in its order; fields ID, Nome, R,
// Spessore, SpessoreMateriale) framed by the two surfaces, the external one
// first when IsExternalSideFirst.
std::vector<TRigaStrato> RigheStrati(db::TDataSet &strati, const Variant &rsi, const Variant &rse,
                                     const Variant &tipologia);

// The layer commands for the focused row r of n rows (layers + 2).
struct TComandiStrati {
    bool Su = false, Giu = false, Cancella = false;
};
TComandiStrati ComandiStrati(int r, int n, bool editable, bool cellEditing);

// Where a layer inserted from the materials archive goes: after the focused
// row (its successor's position) or last; the row to focus afterwards.
struct TPosizioneNuovoStrato {
    int Posizione = 1;
    int RigaFocus = 0;
};
// Inserts a layer of the material: makes room in the structure's positions,
// adds the row and answers where it went. Runs in the caller's transaction.
TPosizioneNuovoStrato InserisciStrato(db::TADOConnection &connection, const std::string &layersTable, int structureID,
                                      int focusedRow, int rowCount, int focusedLayerID, int materialID,
                                      const Variant &spessore);
// Swaps the focused layer's position with its neighbour's (direction -1 up, +1 down)
// in the structure's positions order; False when there is no neighbour.
bool SpostaStrato(db::TADOConnection &connection, const std::string &layersTable, int structureID, int layerID,
                  int direction);

// The surface-mass check: 230 kg/m2 for walls, basements and roofs of opaque structures.
inline constexpr double kLimiteMassaSuperficiale = 230;
bool IsVerificaMassaVisibile(bool massCheckFlag, const Variant &tipologia, bool opaque);
inline constexpr const char *kVerificaEstivaPositiva = "Verifica estiva positiva";
inline constexpr const char *kVerificaEstivaNegativa = "Verifica estiva negativa";

// The record values the page keeps up to date after a calculation: Spessore
// (cm) when it differs, and U unless the record keeps it (a record merely
// shown, or producer data). Only for a record in edit or insert.
void ScriviValoriCalcolati(db::TDataSet &struttura, const engine::TStruttura &calcolatore, bool keepU);

// The climate of the condensation check.
struct TCondizioniGlaser {
    std::array<double, 12> Te{}, URe{};
    double Ti = 20, URi = 0.5;
    int MeseInizio = 1, MeseFine = 12;
};
// Without a usable document: Ti 20 C, URi 0.5, months 1..12 and a fixed
// external climate.
TCondizioniGlaser CondizioniGlaserSenzaDocumento();
// Internal elements (Tipologia 1, 3, 4, 5) take the internal conditions on both sides.
bool IsStrutturaInterna(const Variant &tipologia);
void ApplicaStrutturaInterna(TCondizioniGlaser &c);
// Sets the conditions on the calculator (external coefficient 0, internal
// from constant Ti and URi over the season).
void PreparaGlaser(engine::TStruttura &s, const TCondizioniGlaser &c);

// The texts of the condensation check dialog.
enum class TColoreEsito { Normale, Rosso, Verde };
struct TEsitoGlaser {
    bool Calcolato = false;
    std::string fRsi, fRsiMax;
    std::string Superficiale;
    TColoreEsito ColoreSuperficiale = TColoreEsito::Normale;
    std::string Condensa;
    TColoreEsito ColoreCondensa = TColoreEsito::Normale;
    std::string Verificata;
    TColoreEsito ColoreVerificata = TColoreEsito::Rosso;
    bool IsVerificata() const { return ColoreVerificata == TColoreEsito::Verde; }
    // "Struttura complessiva", then "Interfaccia 1".."Interfaccia n-2".
    std::vector<std::string> Interfacce;
};
inline constexpr double kCondensaMassima = 0.5;
// Runs the check (TStruttura::CalculateGlaser) and words its result.
TEsitoGlaser ValutaGlaser(engine::TStruttura &s);
// The same wording from the figures (for the dialog and its tests).
struct TDatiEsitoGlaser {
    bool Calcolato = false;
    double fRsi = 0, fRsiMax = 0;
    int MesefRsiMax = 1;
    bool Condensa = false, PuoEvaporare = true, Evapora = false;
    double CondensaMassima = 0;
    int MeseCondensaMassima = 1;
    int Interfacce = 0;
};
TEsitoGlaser DescriviGlaser(const TDatiEsitoGlaser &d);

// The months from the starting month of the balance, 12 followed by 1.
std::array<int, 12> MesiDaPartenza(int mesePartenza);
// The "Dati" table's values back: each at least the floor, then divided.
std::array<double, 12> LeggiColonna(const std::array<double, 12> &valori, double divisore, double minimo);
// A relative humidity shown in percent, one decimal.
double UmiditaPercento(double ur);

// Numbers in the Italian form with thousands separators: ",0.00000" with 5 decimals.
std::string FormattaDecimali(double valore, int decimali);

// --- the structures archive window

// The archive kinds of the window: 1 walls, 2 floors, 3 doors.
int NodeTypeArchivio(int kind);
std::string TitoloArchivioStrutture(int kind);
std::string NomeElementoStrutture(int kind);
std::string NomeNuovoElementoStrutture(int kind);
// The document's folder of the kind (108 walls, 109 floors, 112 doors).
int CartellaDocumentoStrutture(int kind);
// The new record under a parent of kind parentTipo: a folder under the root,
// else a structure of the default Tipologia with its surface resistances.
void InizializzaNuovaStruttura(db::TDataSet &record, int kind, int parentTipo);
// The WHERE terms of the window (besides the base condition).
std::string CondizioneArchivioStrutture(int kind, bool document, int folderID, uint8_t mask);
// The current-document tree of the window: the folder's structures under one
// root row named Titolo.
std::string SqlAlberoDocumentoStrutture(int folderID, bool scenario, const std::string &Titolo);

// The windows of the user archive whose under-window wall is the structure
// (Tipo 50/51), any structure of the folder (Tipo 2) or any structure (root).
std::string SqlFinestreSottofinestra(int tipo);
inline constexpr const char *kDomandaSottofinestraUno =
    "La parete è utilizzata in alcune finestre.\rProcedere comunque con la rimozione?";
inline constexpr const char *kDomandaSottofinestraMolti =
    "Alcune pareti sono utilizzate in alcune finestre.\rProcedere comunque con la rimozione?";
// The IDs of those windows.
std::vector<int> FinestreConSottofinestra(db::TADOConnection &archive, int tipo, int id);
// Clears their link, in one transaction.
void SganciaSottofinestra(db::TADOConnection &archive, const std::vector<int> &finestre);

} // namespace kelvo::archives

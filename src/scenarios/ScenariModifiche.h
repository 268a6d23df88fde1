#pragma once
// The changes the scenario window makes to the document's scenario data, and
// the questions it asks of them, without the window: the new nodes of each
// kind of measure with the rows they copy from the project, the deletions
// that the schema's cascades do not cover, the affected area and the
// dwelling units of a measure, and the calculation that writes the results
// file. Every adder works inside the caller's transaction and raises
// EWarning, changing nothing, when the element does not fit the measure.

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class IWaitCallback;
}
namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::scenarios {

// ScenariInterventi.Tipo of a measure; 0 when the node is none.
int TipoIntervento(document::TDocument &Document, int InterventoID);

// A Tree row of the scenarios (Scenario = True) under ParentID; position 0
// or below: after the last sibling; above 0: that place, the siblings from
// it on shifted by one. Answers the new ID.
int NuovoNodoScenario(document::TDocument &Document, const std::string &Nome, int Tipo, const Variant &ParentID,
                      int Posizione, const Variant &RifID = Variant::Null());

// The name made unique among ParentID's children (50 characters, " [n]");
// ExcludedID > 0 leaves that row out (a rename).
std::string NomeUnicoScenario(document::TDocument &Document, const Variant &ParentID, const std::string &Nome,
                              int ExcludedID = -1);

// EWarning "Elemento già presente nello stesso scenario..." when another
// measure of the same kind in the measure's scenario already holds an
// element of that name.
void CheckDuplicateInScenario(document::TDocument &Document, int InterventoID, const std::string &Nome);

// The zone measures (kinds 7, 10, 11) and the plant measures (8 and 12, 9):
// each answers the new node's ID.
int AddVentilazioneZona(document::TDocument &Document, int InterventoID, int ZonaID);
int AddDistribuzioneUtenzaZona(document::TDocument &Document, int InterventoID, int ZonaID);
int AddEmissioneZona(document::TDocument &Document, int InterventoID, int ZonaID);
int AddCentrale(document::TDocument &Document, int InterventoID, int CentraleID);
int AddDistribuzioneCentrale(document::TDocument &Document, int InterventoID, int CentraleID);
// The electric plant of a photovoltaic measure, "Centrale elettrica".
int AddCentraleElettrica(document::TDocument &Document, int InterventoID);

// A project structure or window in a measure of its kind (RifID the
// project element, the row and the layers copied under the new node), at
// Posizione among the measure's elements (0: last). Answers the new node.
// The other measures of the scenario of InterventoID whose structures or
// windows already replace the project's element RifID, in tree order.
std::vector<std::string> AltriInterventiSullElemento(document::TDocument &Document, int InterventoID, int RifID);
// What the user is told when the element just added to a measure is also
// replaced by others of the same scenario; empty when it is not.
std::string AvvisoSovrapposizione(document::TDocument &Document, int InterventoID, int RifID);
int AddStrutturaProgetto(document::TDocument &Document, int InterventoID, int StrutturaID, int Posizione);
int AddFinestraProgetto(document::TDocument &Document, int InterventoID, int FinestraID, int Posizione);
// A generator of another database (an archive) in a plant node of a
// measure: its fuel matched by name among the document's or copied in, its
// services only those of the plant the node stands for.
int AddGeneratoreArchivio(document::TDocument &Document, db::TADOConnection &Archivio, int GeneratoreID,
                          int NodoCentrale, int Posizione);
// A new generator of that Tipologia with its defaults in a plant node.
int AddGeneratoreNuovo(document::TDocument &Document, const std::string &Nome, int NodoCentrale, int Tipologia);

// The rows a user-distribution zone node (188) holds for its measure; the
// zone's own systems stay. The node itself goes with the caller's delete.
void EliminaDistribuzioneUtenza(document::TDocument &Document, int InterventoID, int ZonaID);
// The distribution row of a plant node (187) for its measure.
void EliminaDistribuzioneCentrale(document::TDocument &Document, int InterventoID, int CentraleID);

// The measure has a child node.
bool HaFigli(document::TDocument &Document, int NodoID);

// The area the measure's elements replace (of the room surfaces, or of the
// windows for a window measure): in the zones of
// the units chosen for the measure, or, when the measure names no unit, in
// every unit's zones and in the unheated ones. Null reads 0.
double AreaIntervento(document::TDocument &Document, int InterventoID);

// The buildings-and-units tree of the dwelling-unit dialog: the buildings
// folder (a root), the buildings and the units, in tree order. EWarning
// "Nessun subalterno definito" with fewer than 2 rows.
struct TNodoSubalterni {
    int ID = 0;
    int ParentID = 0;  // 0 for a root
    int Posizione = 0;
    std::string Nome;
    int Tipo = 0;
};
std::vector<TNodoSubalterni> AlberoSubalterni(document::TDocument &Document);
// The units the measure names (none: every unit).
std::vector<int> SubalterniIntervento(document::TDocument &Document, int InterventoID);
// Writes the dialog's choice: Tutti removes every row of the measure;
// otherwise one row per ticked unit of Unita, none for the others. Declares
// the scenario results stale when a row changed; answers whether one did.
bool SalvaSubalterni(document::TDocument &Document, int InterventoID, bool Tutti, const std::vector<int> &Unita,
                     const std::vector<int> &Spuntati);

// The scenario calculation into "scenari.xml" and, when the document has
// its audit engine, the same measures on it into "scenariDiagnosi.xml": both
// are calculated before either is written, each file is written whole and
// only then replaces the previous one, and becomes an attachment. The
// audit's chosen scenario stays while it is still a scenario. Without the
// audit engine "scenariDiagnosi.xml" goes and the chosen scenario is reset
// to 0. A failure or cancel during the calculation leaves the previous
// files as they were.
void EseguiCalcoloScenari(document::TDocument &Document, framework::IWaitCallback *Callback);

} // namespace kelvo::scenarios

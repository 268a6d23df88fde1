#pragma once
// The certifications of a building document: each is a tree node of kind 149
// in the calculation folder, before the calculation node, with its
// Certificazioni row and the dwelling units it covers (Certificazioni_Subalterni,
// in Posizione order, 1..n). This unit creates them when a document has none
// and keeps the unit list of one certification consistent: a unit at most
// once, positions never duplicated.

#include "document/dmDocument.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr int kTipoCertificazione = 149;

// The messages of the certification page.
inline constexpr const char *kSubalternoGiaPresente = "Subalterno già presente.";
inline constexpr const char *kEliminareSubalterno = "Eliminare il subalterno selezionato?";

// The answer of the dialog "Generazione automatica certificazioni"; the
// values are the indexes of its radio group.
enum class TOrganizzazioneCertificazioni { PerEdificio = 0, PerSubalterno = 1 };

// Asks the grouping (the dialog of a window, a fixed answer in a test);
// nullopt when the user cancelled.
using TSceltaOrganizzazione = std::function<std::optional<TOrganizzazioneCertificazioni>()>;

// Creates the certifications of a document that has none: under the 2015
// rules (asked of a fresh engine of the document's class) one per dwelling
// unit without asking; before them Scelta decides, one per building (listing
// the building's dwelling units) or one per dwelling unit. The new nodes go
// under the calculation node's parent at positions 1..n, the siblings there
// move down by n; each certification lists its units at positions 1..m.
// Everything is one transaction: on failure nothing is left and the
// certification datasets are re-read. Answers False when Scelta cancelled
// (nothing changed), True otherwise, also when certifications already exist
// or there is nothing to certify. Without a calculation node nothing is made.
bool CreaCertificazioni(document::TDocument &Document, const TSceltaOrganizzazione &Scelta);

// A certification of the document, in tree order.
struct TCertificazioneElenco {
    int ID = 0;
    std::string Nome;
};
std::vector<TCertificazioneElenco> ElencoCertificazioni(document::TDocument &Document);

// The dwelling units of a certification, in Posizione order.
std::vector<int> SubalterniCertificazione(document::TDocument &Document, int CertificazioneID);

// --- the unit list of one certification (the dataset Certificazioni_Subalterni,
// detail of Certificazioni)

// Adds the unit after the dataset's current row (first when the list is
// empty): the rows after it move down by one before the new row takes the
// free position, so that no position is ever written twice. EWarning
// kSubalternoGiaPresente when the unit is listed already (nothing changes).
// A unit is a node of kind 124; any other node raises EWarning. A failure
// cancels the new row and passes on.
void AggiungiSubalterno(document::TDocument &Document, int CertificazioneID, int SubalternoID);
// Swaps the current row with its neighbour (Direzione -1 up, +1 down) in
// three writes through a free position, and leaves the cursor on the moved
// row. Answers False when there is no neighbour that way.
bool SpostaSubalterno(document::TDocument &Document, int Direzione);
// Deletes the current row; the rows after it keep their positions.
void EliminaSubalterno(document::TDocument &Document);

// --- roof reflectance of the certification's units (2015 rules)

// Whether the technical report must give the reasons for not using
// reflective roofs (the memo DescrizioneRiflettanza): some roof of the rooms
// in the zones of the certification's units is below its minimum (0.3
// pitched, 0.65 flat). A certification whose units have no roof needs none.
bool RiflettanzaDaMotivare(document::TDocument &Document, int CertificazioneID);

} // namespace kelvo::editor

#pragma once
// The exchange documents Kelvo writes for the maker's sibling programs, built
// from the project document and its calculated engine, and copied to the
// clipboard.

#include "lib/xml/XMLDocument.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange {

inline constexpr const char *kMsgCopiaEseguita = "Copia negli appunti eseguita correttamente.";
inline constexpr const char *kMsgCalcoloNecessario = "Prima di procedere è necessario effettuare il calcolo";
inline constexpr const char *kCaptionEsportazioneFabbisogno = "Esportazione fabbisogno di energia";

// The zones the user picks, in the chooser's order; nullopt when cancelled.
using TSceltaZone = std::function<std::optional<std::vector<int>>()>;

// The "Fabbisogno" document of the zones (IDs the engine does not know are
// skipped), their sub-units merged by name regardless of letter case.
std::unique_ptr<TXMLDocument> EnergyNeedsDocument(document::TDocument &Document, const std::vector<int> &ZoneIDs);

// Refuses a document without calculation (EWarning), lets the user pick the
// zones and copies their document. True when copied, false when cancelled;
// the caller confirms with kMsgCopiaEseguita.
bool ExportEnergyNeedsToClipboard(document::TDocument &Document, const TSceltaZone &ScegliZone);

// The "Kelvo.Layout" document: the structure, window and sub-unit types, and
// with IncludeLayout every floor of the layout model and the slabs between
// rooms; without it a single floor "Piano DEMO".
std::unique_ptr<TXMLDocument> LayoutDocument(document::TDocument &Document, bool IncludeLayout);
// Copies that document; errors propagate before anything is copied. The
// caller confirms with kMsgCopiaEseguita.
void ExportLayoutToClipboard(document::TDocument &Document, bool IncludeLayout);

inline constexpr const char *kMsgImpiantiCopiati = "Il file di scambio è stato copiato in memoria con successo!";

// The "Frescal.Impianto" document: the heating plants with the emitters and
// rooms of the zones they heat, and the floors of the stored layout, each
// background with lines written to a DXF file in the temporary folder that
// lives until the program ends (the receiving program reads it after the
// copy). One object per command.
class TPlantExchangeExport {
public:
    explicit TPlantExchangeExport(document::TDocument &Document);
    // Database errors and a DXF file that cannot be written propagate; the
    // file being written is removed.
    std::unique_ptr<TXMLDocument> BuildDocument();
    // Builds and copies the document; the caller confirms with kMsgImpiantiCopiati.
    bool ExportPlantsToClipboard();

private:
    document::TDocument &Document_;
};

inline constexpr const char *kMsgCalcoloNonEffettuato = "Calcolo non ancora effettuato";

// The "Verdanto" document of the calculated project: site, sub-units and
// zones with their yearly figures and generators, rooms with surfaces,
// openings and bridges, and the element types those rooms use. EWarning
// kMsgCalcoloNonEffettuato without a calculation. Database and engine errors
// propagate.
std::unique_ptr<TXMLDocument> EnvironmentalDocument(document::TDocument &Document);
// Copies that document; the caller confirms with kMsgCopiaEseguita.
void ExportEnvironmentalDataToClipboard(document::TDocument &Document);
// The building type code of the site's category ordinal (0 outside the table).
int TipoEdificioVerdanto(int Classificazione);
// The fuel code of a generator: grid electricity, biomass, then by the
// fuel's name (any letter case; a negative fuel ID is the program's methane).
int CodiceCombustibileVerdanto(bool Elettrico, bool Biomassa, int IDCombustibile, const std::string &Nome);

} // namespace kelvo::exchange

namespace kelvo::exchange {

inline constexpr const char *kMsgSolareTermicoIncollato =
    "Generatore solare termico incollato correttamente dagli appunti.";
inline constexpr const char *kMsgFotovoltaicoIncollato = "Generatore fotovoltaico incollato correttamente dagli appunti.";
inline constexpr const char *kMsgErroreLetturaAppunti = "Errore durante la lettura dagli appunti";

// Pastes the production document of the clipboard under the tree node (a
// solar-thermal or photovoltaic plant node) as new generators, and for solar
// thermal their storage tanks, all in one transaction: whole or not at all.
// Answers the ID of the first new generator. Wrong content, a monthly value
// that does not fit its stored width, or a database error raise, and nothing
// is changed.
int PasteSolarThermalGenerator(document::TDocument &Document, int ParentID);
int PastePVGenerator(document::TDocument &Document, int ParentID);

} // namespace kelvo::exchange

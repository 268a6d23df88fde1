#pragma once
// The report of the annual ideal energy needs ("Stampa relazione fabbisogni
// di energia utile"): heating, hot water and cooling of every thermal zone of
// the calculated engine, by building and dwelling unit, with the project's
// totals and the general data its heading names. The rows are what the page
// view prints and what a report template fills its bands with.

#include "document/dmDocument.h"

#include <string>
#include <utility>
#include <vector>

namespace kelvo::editor {

inline constexpr const char *kTitoloStampaFabbisogni = "Stampa relazione fabbisogni di energia utile";
inline constexpr const char *kTemplateFabbisogni = "fabbisogni.rtf";

struct TEdificioFabbisogni {
    int ID = 0;
    std::string Edificio;
};
struct TSubalternoFabbisogni {
    int IDEdificio = 0;
    int ID = 0;
    std::string subalterno;
};
struct TZonaFabbisogni {
    int IDSubalterno = 0;
    std::string zona;
    double Qh = 0, Qw = 0, Qc = 0;  // kWh a year
};

struct TDatiFabbisogni {
    // DATIGENERALI_comune, _provincia, _descrizione, _committente, _progettista.
    std::vector<std::pair<std::string, std::string>> Variabili;
    std::vector<TEdificioFabbisogni> Edifici;
    std::vector<TSubalternoFabbisogni> Subalterni;
    std::vector<TZonaFabbisogni> Zone;
    double TotQh = 0, TotQw = 0, TotQc = 0;

    // The value of a variable ("" when not set).
    std::string Variabile(const std::string &Nome) const;
    // The rows of the band below a row, as the nested bands show them.
    std::vector<const TSubalternoFabbisogni *> SubalterniDi(int IDEdificio) const;
    std::vector<const TZonaFabbisogni *> ZoneDi(int IDSubalterno) const;
};

// The report of the document's main engine: a building with ID 0 is left out
// with its units and zones; a month that is not a number is skipped in the
// sums. EWarning "Calcolo non ancora effettuato" without a calculated engine.
TDatiFabbisogni CaricaFabbisogni(document::TDocument &Document);

} // namespace kelvo::editor

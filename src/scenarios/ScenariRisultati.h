#pragma once
// What the scenario results page shows, without the page: the current state
// of each certification from the document's calculated model, the rows of a
// scenario for a certification read from the results file (each measure,
// then the combined "Prestazione raggiungibile"), the economic plan of a row,
// and the colours of the payback legend.

#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::scenarios {

struct TRigaRisultati {
    int ID = 0;  // certification, or measure; 0 on the combined row
    std::string Nome;
    std::optional<double> EP;
    std::string EPUM;
    std::string Classe;
    std::optional<double> CO2;
    std::string CO2UM;
    std::optional<int> TempoRitorno;
    IXMLNodePtr PianoEconomico;
};

// The certifications of the tree that the document's model holds, in tree
// order, with their current EP, class and CO2.
std::vector<TRigaRisultati> SituazioneAttuale(document::TDocument &Document);

// The rows of the scenario for the certification; none when the file has no
// such certification or scenario, or the scenario's measures touch none of
// its units. The combined row closes a list that has rows.
std::vector<TRigaRisultati> RigheScenario(document::TDocument &Document, const IXMLNodePtr &Root,
                                          const TRigaRisultati &Certificazione, int ScenarioID);

// A payback text: empty is none, other text the integer it reads as, 0
// when it does not read.
std::optional<int> TempoRitornoDa(const std::string &Testo);

// One year of the economic plan; empty optionals are shown "---".
struct TAnnoPiano {
    int Anno = 0;
    std::optional<double> Risparmio, Detrazione;
    double Flusso = 0, FlussoCumulativo = 0, FlussoAttualizzato = 0, VAN = 0;
    std::optional<double> TIR;
};
// 31 years, 0 to 30, from a "pianoEconomico" element (nullptr: all empty).
std::vector<TAnnoPiano> LeggiPiano(const IXMLNodePtr &Piano);

struct TRGB {
    int R = 0, G = 0, B = 0;
    friend bool operator==(const TRGB &, const TRGB &) = default;
};
// The legend colour of a payback: 0 yellow, 1 to 9 green, none or 10 and
// above red.
TRGB ColoreTempoRitorno(const std::optional<int> &Anni);
// Each channel 0.7 × legend + 0.3 × current, halves to even.
TRGB BlendColor(const TRGB &Legenda, const TRGB &Attuale);
inline constexpr TRGB kAnnoEvidenziato {192, 220, 192};

} // namespace kelvo::scenarios

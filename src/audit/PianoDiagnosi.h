#pragma once
// Reading the audit scenario results: the measures of a scenario with their
// indices, and the 31 years of an economic plan.

#include "lib/xml/XMLDocument.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::audit {

inline constexpr int kAnniPiano = 31;  // years 0 to 30

struct TAnnoPiano {
    std::optional<double> Risparmio, Detrazione, Flusso, FlussoAttualizzato, VAN, TIR;
};
using TPiano = std::array<TAnnoPiano, kAnniPiano>;

// The years of a "pianoEconomico" element. Rows the plan does not name stay
// empty (a shorter plan never shows the figures of the previous one); year 0
// has no saving nor deduction; a TIR that is "NAN", not a number or infinite
// is empty.
TPiano LeggiPiano(const IXMLNodePtr &Piano);

// The plan row to paint for a payback time: -1 for none or beyond the table.
int RigaRitorno(std::optional<double> Anni);

// The series a check-group value turns on: series k when the text holds the digit k.
std::array<bool, 6> SerieAttive(const std::string &Valore);
// The legend is shown only with more than one active series.
bool LegendaVisibile(const std::array<bool, 6> &Attive);

struct TIntervento {
    int ID = 0;
    std::string Nome;
    double EPh = 0, EPw = 0, EPc = 0, CO2 = 0, CO2Risparmiata = 0;
    double EPgl() const { return EPh + EPw + EPc; }
    std::optional<double> TempoRitorno;
    IXMLNodePtr Piano;
    bool Totale = false;
};

// One row per "intervento" of the scenario's "interventi", then, when there is
// at least one, the "Totale interventi" row read from the scenario itself.
// NomeIntervento gives the tree node's name of a measure identifier.
std::vector<TIntervento> LeggiInterventi(const IXMLNodePtr &Scenario,
                                         const std::function<std::string(int ID)> &NomeIntervento);

// "tempoRitorno": empty text is no value, other text its integer (0 when not one).
std::optional<double> TempoRitornoDaTesto(const std::string &Testo);

} // namespace kelvo::audit

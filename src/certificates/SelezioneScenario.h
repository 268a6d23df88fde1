#pragma once
// The rules of the scenario chooser: which scenarios a document offers, and
// the result element of the chosen one in the stored scenario results
// ("scenari.xml", or "scenariDiagnosi.xml" for the energy audit).

#include "lib/xml/XMLDocument.h"

#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates {

inline constexpr const char *kCalcoloNonEffettuato = "Calcolo non ancora effettuato";
inline constexpr const char *kNessunoScenario = "Non ci sono scenari definiti";
inline constexpr const char *kCertificazioneNonTrovata =
    "Analisi certificazione non trovata. È necessario rieffettuare il calcolo degli interventi migliorativi";
inline constexpr const char *kScenarioNonTrovato =
    "Analisi scenario non trovata. È necessario rieffettuare il calcolo degli interventi migliorativi";

// Among the root's children, the "certificazione" element whose "id" (its
// child element, else its attribute) is the integer of the text id; nullptr
// when none.
IXMLNodePtr FindCertificazioneNode(const IXMLNodePtr &root, const std::string &id);
// Among the children of a "scenari" element, the "scenario" element whose
// "id" is the integer id; nullptr when none (or node is nullptr).
IXMLNodePtr FindScenarioNode(const IXMLNodePtr &node, int id);

struct TScenarioItem {
    int ID = 0;
    std::string Nome;
};

// What the chooser offers: the result file and the scenario nodes of the
// tree in tree order.
struct TScenariDisponibili {
    std::string FileName;
    std::vector<TScenarioItem> Scenari;
};

// The checks made before the chooser shows, in order: no engine raises
// EWarning kCalcoloNonEffettuato; no result file, or no tree node of the
// scenario kind, raises EWarning kNessunoScenario.
TScenariDisponibili ScenariDisponibili(document::TDocument &document, bool diagnosi);

// After OK on scenario scenarioID: loads the result file into xml and answers
// the scenario's result element. No element for the certification raises
// EWarning kCertificazioneNonTrovata; on the audit path the choice is then
// stored in the general data's ScenarioScelto; no element for the scenario
// raises EWarning kScenarioNonTrovato. A file that cannot be read raises the
// XML layer's error.
IXMLNodePtr RisultatoScenario(document::TDocument &document, const std::string &fileName,
                                   const std::string &certificationID, TXMLDocument &xml, bool diagnosi,
                                   int scenarioID);

} // namespace kelvo::certificates

#pragma once
// What the project-data pages show, without windows: which groups of the
// building characteristics apply to the document's method and kind of work,
// the tabulated internal heat capacity, and the captions of the subjects and
// conformity pages, which the 2015 rules rename.

#include "document/dmDocument.h"

#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr const char *kCentroStorico = "L'edificio è situato in un centro storico";
inline constexpr const char *kCentroStoricoUnesco =
    "L'edificio è situato nella parte di città storica dichiarata dall'Unesco patrimonio dell'umanità";

// The groups of the building characteristics page that apply now.
struct TVisibilitaCarattEdificio {
    bool CapacitaTermica = false;     // the internal heat capacity is tabulated
    bool Teleriscaldamento = false;   // technical-report checks on works that need it
    bool Cogenerazione = false;       // the cogeneration deduction and the renewable electricity
    bool DatiEstivi = false;          // the document has a summer calculation method
    bool Etapdc = false;              // not for the Emilia-Romagna rule set
    std::string DidascaliaCentroStorico;
};
TVisibilitaCarattEdificio VisibilitaCarattEdificio(document::TDocument &Document);

// The tabulated internal heat capacity of the general record [kJ/m²K] as the
// page shows it (",0.0"); empty when the archive has no value for it.
std::string TestoCapacitaTermica(document::TDocument &Document);

// The subjects of the project, by the tag of their buttons.
struct TSoggettoProgetto {
    int Tag;
    const char *Campo;
    std::string Didascalia;
};
std::vector<TSoggettoProgetto> SoggettiProgetto(bool DM2015);
// "Numero tecnico APE" applies to the Emilia-Romagna rule set under the 2015
// rules with the technical-report checks.
bool NumeroTecnicoAPEVisibile(document::TDocument &Document, bool DM2015);

// The first group of the conformity page: the designer of the heating plant
// (read from the subjects) or, under the 2015 rules, the signatory typed there.
struct TRispondenza {
    std::string Didascalia;
    const char *CampoNome;
    bool NomeModificabile;
    bool Isolamento;  // the insulation designer's group is shown
};
TRispondenza Rispondenza(bool DM2015);

} // namespace kelvo::editor

#pragma once
// The improvement scenarios of an energy audit: the scenarios of the standard
// evaluation applied to a copy of the audit engine, stored beside the
// document as "scenariDiagnosi.xml".

namespace kelvo {
class TXMLDocument;
}

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework {
class IWaitCallback;
}

namespace kelvo::audit {

inline constexpr const char *kScenariNonCalcolati =
    "Non ci sono scenari definiti o calcolo interventi migliorativi non ancora effettuato";

// Whether the scenario results of the standard evaluation ("scenari.xml") exist.
bool ScenariStandardCalcolati(const document::TDocument &Documento);

// The calculation alone, into the "calcoli" root of Risultati (it reads the
// document and its engines and writes nothing: it may run in a worker).
void CalcolaScenariDiagnosi(document::TDocument &Documento, TXMLDocument &Risultati,
                            framework::IWaitCallback *Callback = nullptr);
// Writes the results file (whole, or not at all), registers it as an
// attachment and marks the document modified.
void SalvaScenariDiagnosi(document::TDocument &Documento, TXMLDocument &Risultati);

// Both steps. Calculates the audit scenarios and writes their file (whole, or not at
// all), registers it as an attachment and marks the document modified.
// Without the standard scenario results nothing is calculated: false.
bool CalcolaScenariDiagnosi(document::TDocument &Documento, framework::IWaitCallback *Callback = nullptr);

} // namespace kelvo::audit

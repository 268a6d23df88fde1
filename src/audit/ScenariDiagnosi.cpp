/*
 * Calculates the audit scenarios into an XML tree in memory and saves that tree as a results file,
 * in two steps that can run apart or through one wrapper that first looks for the standard
 * results.
 */
#include "audit/ScenariDiagnosi.h"

#include "document/dmDocument.h"
#include "lib/xml/XMLDocument.h"
#include "scenarios/ScenariCalcoli.h"

#include <filesystem>
#include <sstream>

namespace kelvo::audit {

bool ScenariStandardCalcolati(const document::TDocument &Documento)
{
    std::error_code ec;
    // With an error code the lookup does not throw: a path that cannot be examined counts as no
    // results.
    return std::filesystem::exists(Documento.GetCalcFileName(document::rfScenari), ec);
}

void CalcolaScenariDiagnosi(document::TDocument &Documento, TXMLDocument &Risultati, framework::IWaitCallback *Callback)
{
    Risultati.RootName = "calcoli";
    scenarios::TScenariCalcoli calcoli(Documento);
    calcoli.Calcola(Callback, Risultati.EnsureRoot(), 1);
}

void SalvaScenariDiagnosi(document::TDocument &Documento, TXMLDocument &Risultati)
{
    std::ostringstream testo;
    Risultati.SaveToStream(testo);
    const std::string file = Documento.GetCalcFileName(document::rfScenariDiagnosi);
    // Written beside the old file and renamed over it once whole.
    TXMLDocument::SaveTextToFile(file, testo.str());
    Documento.AddAttachment(file);
    Documento.Connection.SetModified(true);
}

bool CalcolaScenariDiagnosi(document::TDocument &Documento, framework::IWaitCallback *Callback)
{
    if (!ScenariStandardCalcolati(Documento)) return false;
    TXMLDocument xml;
    CalcolaScenariDiagnosi(Documento, xml, Callback);
    // Saving follows the calculation, so an exception thrown there leaves the earlier results file
    // as it was.
    SalvaScenariDiagnosi(Documento, xml);
    return true;
}

} // namespace kelvo::audit

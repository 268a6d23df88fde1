#include "certificates/SelezioneScenario.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "scenarios/ScenariNodi.h"

#include <charconv>

namespace kelvo::certificates {

IXMLNodePtr FindCertificazioneNode(const IXMLNodePtr &root, const std::string &id)
{
    // Certification identifiers are integers; another text names none.
    int value = 0;
    const char *end = id.data() + id.size();
    auto [ptr, ec] = std::from_chars(id.data(), end, value);
    if (ec != std::errc() || ptr != end) return nullptr;
    return scenarios::FindNodoScenari(root, "certificazione", value);
}

IXMLNodePtr FindScenarioNode(const IXMLNodePtr &node, int id)
{
    return scenarios::FindNodoScenari(node, "scenario", id);
}

TScenariDisponibili ScenariDisponibili(document::TDocument &document, bool diagnosi)
{
    if (!document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
    TScenariDisponibili result;
    result.FileName = document.GetCalcFileName(diagnosi ? document::rfScenariDiagnosi : document::rfScenari);
    if (!FileExists(result.FileName)) throw EWarning(kNessunoScenario);
    auto query = db::NewSQLQuery(document.Connection, "SELECT * FROM Tree WHERE Tipo = ? ORDER BY Posizione",
                                 Variant(int32_t(document::tree::kScenario)));
    query->Open();
    for (query->First(); !query->Eof(); query->Next())
        result.Scenari.push_back({query->FieldByName("ID").AsInteger(),
                                  query->FieldByName("Nome").IsNull() ? std::string()
                                                                      : query->FieldByName("Nome").AsString()});
    if (result.Scenari.empty()) throw EWarning(kNessunoScenario);
    return result;
}

IXMLNodePtr RisultatoScenario(document::TDocument &document, const std::string &fileName,
                                   const std::string &certificationID, TXMLDocument &xml, bool diagnosi,
                                   int scenarioID)
{
    xml.LoadFromVariant(Variant(fileName));
    IXMLNodePtr certificazione = FindCertificazioneNode(xml.EnsureRoot(), certificationID);
    if (!certificazione) throw EWarning(kCertificazioneNonTrovata);
    IXMLNodePtr scenario = FindScenarioNode(certificazione->FindChild("scenari"), scenarioID);
    // The audit remembers the choice even when its results are missing.
    if (diagnosi) {
        document.DatiGenerali.Edit();
        document.DatiGenerali.FieldByName("ScenarioScelto").SetAsInteger(scenarioID);
        document.DatiGenerali.Post();
    }
    if (!scenario) throw EWarning(kScenarioNonTrovato);
    return scenario;
}

} // namespace kelvo::certificates

#include "certificates/SelezioneScenario.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <charconv>

namespace kelvo::certificates {

namespace {

// The "id" of an element, without adding the attribute when it is missing.
bool AttributeId(const IXMLNodePtr &node, std::string &id)
{
    if (!node->HasAttribute("id")) return false;
    id = node->GetAttribute("id")->GetText();
    return true;
}

bool ParseInteger(const std::string &text, int &value)
{
    const char *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

template <class Match>
IXMLNodePtr FindChildElement(const IXMLNodePtr &parent, const char *name, Match match)
{
    if (!parent) return nullptr;
    const int count = parent->GetChildCount();
    for (int i = 0; i < count; ++i) {
        IXMLNodePtr child = parent->GetChild(i);
        std::string id;
        if (child && child->GetName() == name && AttributeId(child, id) && match(id)) return child;
    }
    return nullptr;
}

} // namespace

IXMLNodePtr FindCertificazioneNode(const IXMLNodePtr &root, const std::string &id)
{
    return FindChildElement(root, "certificazione", [&](const std::string &text) { return text == id; });
}

IXMLNodePtr FindScenarioNode(const IXMLNodePtr &node, int id)
{
    return FindChildElement(node, "scenario", [&](const std::string &text) {
        int value = 0;
        return ParseInteger(text, value) && value == id;
    });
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

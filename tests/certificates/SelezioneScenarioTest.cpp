// What the scenario chooser offers and what it hands back.

#include "certificates/SelezioneScenario.h"

#include "ScenarioSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace kelvo;
using namespace kelvo::certificates;
using kelvo::certificates::testing::ScenarioDocument;

namespace {

template <class F>
std::string WarningOf(F &&f)
{
    try {
        f();
    } catch (const EWarning &e) {
        return e.what();
    }
    return "(no warning)";
}

} // namespace

struct ScenarioChooserRules : ScenarioDocument {};

TEST_F(ScenarioChooserRules, NothingIsOfferedBeforeTheCalculationNorWithoutResultsOrScenarios)
{
    AddScenario("Cappotto", 1);
    PutResult(document::rfScenari, Results({{"1", {1}}}));
    EXPECT_EQ(WarningOf([&] { ScenariDisponibili(*doc, false); }), kCalcoloNonEffettuato);

    Calculated();
    std::filesystem::remove(ResultFile(document::rfScenari));
    EXPECT_EQ(WarningOf([&] { ScenariDisponibili(*doc, false); }), kNessunoScenario);

    PutResult(document::rfScenari, Results({{"1", {1}}}));
    db::ExecSQLParams(doc->Connection, "DELETE FROM Tree WHERE Tipo = ?", Variant(document::tree::kScenario));
    EXPECT_EQ(WarningOf([&] { ScenariDisponibili(*doc, false); }), kNessunoScenario);
}

TEST_F(ScenarioChooserRules, TheScenariosComeInTreeOrderFromTheFileOfTheirPath)
{
    Calculated();
    const int c = AddScenario("Caldaia", 3);
    const int a = AddScenario("Cappotto", 1);
    const int b = AddScenario("Infissi", 2);
    PutResult(document::rfScenari, Results({{"1", {a}}}));

    const TScenariDisponibili offered = ScenariDisponibili(*doc, false);
    EXPECT_EQ(offered.FileName, ResultFile(document::rfScenari));
    ASSERT_EQ(offered.Scenari.size(), 3u);
    EXPECT_EQ(offered.Scenari[0].ID, a);
    EXPECT_EQ(offered.Scenari[0].Nome, "Cappotto");
    EXPECT_EQ(offered.Scenari[1].ID, b);
    EXPECT_EQ(offered.Scenari[2].ID, c);

    // The audit reads its own file only.
    EXPECT_EQ(WarningOf([&] { ScenariDisponibili(*doc, true); }), kNessunoScenario);
    PutResult(document::rfScenariDiagnosi, Results({{"1", {a}}}));
    EXPECT_EQ(ScenariDisponibili(*doc, true).FileName, ResultFile(document::rfScenariDiagnosi));
    EXPECT_NE(ResultFile(document::rfScenariDiagnosi).find("scenariDiagnosi.xml"), std::string::npos);
}

TEST_F(ScenarioChooserRules, TheChosenScenariosResultElementIsFound)
{
    Calculated();
    const int a = AddScenario("Cappotto", 1);
    const int b = AddScenario("Infissi", 2);
    PutResult(document::rfScenari, Results({{"2", {a}}, {"1", {a, b}}}));
    TXMLDocument xml;
    IXMLNodePtr node = RisultatoScenario(*doc, ResultFile(document::rfScenari), "1", xml, false, b);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->GetName(), "scenario");
    EXPECT_EQ(node->FindChild("EPgl")->GetAsInteger(), 100 + b);
    EXPECT_EQ(node->GetParent()->GetParent()->GetAttribute("id")->GetText(), "1");
    // The certificate path leaves the audit's choice alone.
    EXPECT_EQ(ScenarioScelto(), -1);
}

TEST_F(ScenarioChooserRules, MissingAnalysesAreWarnedAndTheAuditKeepsItsChoiceAnyway)
{
    Calculated();
    const int a = AddScenario("Cappotto", 1);
    const int b = AddScenario("Infissi", 2);
    PutResult(document::rfScenariDiagnosi, Results({{"1", {a}}}));
    const std::string file = ResultFile(document::rfScenariDiagnosi);
    TXMLDocument xml;

    EXPECT_EQ(WarningOf([&] { RisultatoScenario(*doc, file, "9", xml, true, a); }), kCertificazioneNonTrovata);
    EXPECT_EQ(ScenarioScelto(), -1);

    EXPECT_EQ(WarningOf([&] { RisultatoScenario(*doc, file, "1", xml, false, b); }), kScenarioNonTrovato);
    EXPECT_EQ(ScenarioScelto(), -1);

    EXPECT_EQ(WarningOf([&] { RisultatoScenario(*doc, file, "1", xml, true, b); }), kScenarioNonTrovato);
    EXPECT_EQ(ScenarioScelto(), b);

    EXPECT_TRUE(RisultatoScenario(*doc, file, "1", xml, true, a));
    EXPECT_EQ(ScenarioScelto(), a);
}

TEST_F(ScenarioChooserRules, AnUnreadableResultFileIsTheXmlLayersError)
{
    Calculated();
    PutResult(document::rfScenari, "<certificazione id=\"1\"><scenari>");
    TXMLDocument xml;
    EXPECT_THROW(RisultatoScenario(*doc, ResultFile(document::rfScenari), "1", xml, false, 1), EXMLError);
}

TEST(ScenarioResultNodes, ElementsAreMatchedByNameAndIdentifierOnly)
{
    TXMLDocument xml;
    std::istringstream text("<r><x id=\"1\"/><certificazione/><certificazione id=\"10\"/>"
                      "<certificazione id=\"1\"><scenari><scenario id=\"2x\"/><scenario id=\"02\"/>"
                      "<scenario id=\"3\"/></scenari></certificazione></r>");
    xml.LoadFromStream(text);
    IXMLNodePtr root = xml.EnsureRoot();
    IXMLNodePtr c = FindCertificazioneNode(root, "1");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetAttribute("id")->GetText(), "1");
    EXPECT_FALSE(FindCertificazioneNode(root, "2"));
    // The search adds no identifier to the elements without one.
    EXPECT_FALSE(root->GetChild(1)->HasAttribute("id"));

    IXMLNodePtr scenari = c->FindChild("scenari");
    EXPECT_TRUE(FindScenarioNode(scenari, 3));
    // The identifier is a number: "2x" is none, "02" is 2.
    ASSERT_TRUE(FindScenarioNode(scenari, 2));
    EXPECT_EQ(FindScenarioNode(scenari, 2)->GetAttribute("id")->GetText(), "02");
    EXPECT_FALSE(FindScenarioNode(scenari, 4));
    EXPECT_FALSE(FindScenarioNode(nullptr, 3));
}

// The calculation-method rules: the probe follows the rule set, an
// intervention the rule set refuses is lowered, the date is raised.

#include "EdificioProva.h"

#include "editor/MetodoCalcoloRegole.h"
#include "editor/EdificioCalcolo.h"
#include "engine/core/Main.h"
#include "layout/LayoutModel.h"

#include <set>

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

TEST(MetodoCalcoloRegole, ARefusedInterventionFallsToTheNearestAdmittedBelow)
{
    const std::set<int> ammessi = {0, 2, 4};
    auto ammesso = [&](int t) { return ammessi.count(t) > 0; };
    const struct {
        int Attuale, Atteso;
    } casi[] = {{4, 4}, {5, 4}, {8, 4}, {3, 2}, {1, 0}, {0, 0}};
    for (const auto &c : casi) EXPECT_EQ(TipoInterventoAmmesso(c.Attuale, ammesso), c.Atteso) << c.Attuale;
    EXPECT_EQ(TipoInterventoAmmesso(3, [](int) { return false; }), 0) << "none admitted";
}

TEST(MetodoCalcoloRegole, AnEarlierDateIsRaisedToTheEarliestAccepted)
{
    const double minima = 41914;  // 2014-10-02
    EXPECT_EQ(DataApplicazioneValida(41640, minima), minima);
    EXPECT_EQ(DataApplicazioneValida(42370, minima), 42370);
    EXPECT_EQ(DataApplicazioneValida(minima, minima), minima);
}

class SondaMetodo : public EdificioProva {};

TEST_F(SondaMetodo, TheProbeIsMadeAgainWhenTheRuleSetChanges)
{
    TSondaMetodoCalcolo sonda;
    const engine::IUNIEnginePtr prima = sonda.Engine(*doc);
    ASSERT_NE(prima, nullptr);
    EXPECT_EQ(sonda.Engine(*doc), prima) << "same rule set: same probe";
    const int metodo = Valore("SELECT MetodoCalcolo FROM DatiGenerali").AsInteger();
    Generali({{"MetodoCalcolo", Variant(metodo == 3 ? 0 : 3)}});
    const engine::IUNIEnginePtr dopo = sonda.Engine(*doc);
    ASSERT_NE(dopo, nullptr);
    EXPECT_NE(dopo, prima) << "a new rule set answers through a new probe";
    EXPECT_EQ(typeid(*dopo), typeid(*doc->NewEngine()));
}

} // namespace
} // namespace kelvo::editor

namespace kelvo::editor {
namespace {

class DisegnoIlleggibile : public layout::TKelvoLayoutStorage {
public:
    layout::TKelvoManager &Manager() override { throw Exception("disegno illeggibile"); }
    void Load() override {}
    void Save() override {}
    void LoadFromStream(std::istream &) override {}
};

TEST_F(SondaMetodo, TheSwitchToTablesNeverClearsTheLayoutWithoutConvertingIt)
{
    Generali({{"CAD", true}});
    ASSERT_NO_THROW(EseguiCalcolo(*doc, nullptr, false));
    ASSERT_TRUE(doc->HasCalcResults(0));
    // Without a layout to read nothing is converted, so nothing is cleared.
    ASSERT_EQ(doc->LayoutStorage(), nullptr);
    ConvertiDaCADATabelle(*doc);
    EXPECT_TRUE(doc->HasCalcResults(0));
    // A layout that cannot be read stops the switch with its error.
    doc->SetLayoutStorage(std::make_unique<DisegnoIlleggibile>());
    EXPECT_THROW(ConvertiDaCADATabelle(*doc), Exception);
    EXPECT_FALSE(doc->HasCalcResults(0)) << "the results go first: the rooms are rebuilt from the layout";
}

} // namespace
} // namespace kelvo::editor

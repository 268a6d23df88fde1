// The accounting runs on a document made from the template: the steps each
// run shows, the results file written whole and registered, the node the
// window ends on, and a failing step that drops the engine and keeps the
// earlier file.

#include "ContabilizzazioneProva.h"

#include "accounting/CONTEngineCalcolo.h"
#include "framework/WaitDialog.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

using namespace kelvo;
using namespace kelvo::accounting;
using namespace kelvo::document::testing;

namespace {

// The step texts a run showed.
struct Passi : framework::IWaitCallback {
    std::vector<std::string> Testi;
    void NextStep() override {}
    void SetProgressText(const std::string &text) override { Testi.push_back(text); }
    void SetProgress(int) override {}
    void CheckCancelled() override {}
    void OpenDataSet(const std::function<void()> &open) override { open(); }
    void SetParam(const Variant &) override {}
    void GetParam(Variant &) override {}
    void DisableCancel() override {}
};

std::string Leggi(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CalcoloContabilizzazione : ContabilizzazioneTest {
    std::vector<int> unita;
    void SetUp() override
    {
        ContabilizzazioneTest::SetUp();
        unita = NodesOfKind(kContSubalterno);
        ASSERT_GE(unita.size(), 2u);
        for (size_t i = 0; i < unita.size(); ++i)
            Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = ?, Quicli = ?, Quiacs = 10 WHERE ID = ?",
                 Variant::Array({Variant(i == 0 ? 600.0 : 400.0 / double(unita.size() - 1)), Variant(100.0 + i),
                                 Variant(unita[i])}));
    }
    void DG(const std::string &assegnazioni) { Exec("UPDATE Contabilizzazione_DatiGenerali SET " + assegnazioni); }
    std::vector<std::string> Esegui(TCalcoloContabilizzazione calcolo)
    {
        Passi p;
        EseguiCalcoloContabilizzazione(*doc, calcolo, &p);
        return p.Testi;
    }
};

TEST_F(CalcoloContabilizzazione, FinalOnlyStillComputesTheThousandths)
{
    DG("Previsionale = 0, Consuntivo = 1");
    doc->Connection.SetModified(false);
    const auto testi = Esegui(TCalcoloContabilizzazione::Ripartizione);
    EXPECT_EQ(testi, (std::vector<std::string> {"Caricamento dati", "Calcolo consuntivo", "Salvataggio risultati"}));
    EXPECT_EQ(NodoRisultatiContabilizzazione(*doc, TCalcoloContabilizzazione::Ripartizione), 230);
    EXPECT_TRUE(doc->Connection.Modified());

    const std::string file = doc->GetContabilizzazioneFileName();
    ASSERT_TRUE(std::filesystem::exists(file));
    // It travels with the document.
    EXPECT_GE(doc->Attachments().IndexOf(file), 0);
    // The file is the engine the document holds, and reads back the thousandths.
    auto letto = std::make_shared<TCONTEngine>();
    letto->LoadFromFile(file);
    const ICONTSubalternoPtr u = letto->FindSubalterno(unita[0]);
    ASSERT_TRUE(u);
    EXPECT_GT(u->Getmp(), 0);
    EXPECT_EQ(Leggi(file), engine::Supports<ICONTEngine>(doc->GetContEngine())->SaveToXML());
}

TEST_F(CalcoloContabilizzazione, ForecastShownWhenChosen)
{
    DG("Previsionale = 1, Consuntivo = 1");
    EXPECT_EQ(Esegui(TCalcoloContabilizzazione::Ripartizione),
              (std::vector<std::string> {"Caricamento dati", "Calcolo previsonale", "Calcolo consuntivo",
                                         "Salvataggio risultati"}));
    EXPECT_EQ(NodoRisultatiContabilizzazione(*doc, TCalcoloContabilizzazione::Ripartizione), 229);
}

TEST_F(CalcoloContabilizzazione, ThermoregulationWritesEveryChosenKv)
{
    DG("Termoregolazione = 1, ImpiantoRadiatori = 1");
    for (int u : unita) NewEmitter(u, 900);
    EXPECT_EQ(Esegui(TCalcoloContabilizzazione::Termoregolazione),
              (std::vector<std::string> {"Caricamento dati", "Calcolo termoregolazione", "Salvataggio risultati"}));
    EXPECT_EQ(NodoRisultatiContabilizzazione(*doc, TCalcoloContabilizzazione::Termoregolazione), 221);
    const std::string testo = Leggi(doc->GetContabilizzazioneFileName());
    size_t n = 0;
    for (size_t p = testo.find("KvScelto"); p != std::string::npos; p = testo.find("KvScelto", p + 1)) ++n;
    EXPECT_GE(n, unita.size());
}

TEST_F(CalcoloContabilizzazione, FailingStepDropsTheEngineAndKeepsTheFile)
{
    DG("Previsionale = 1, Consuntivo = 0");
    Esegui(TCalcoloContabilizzazione::Ripartizione);
    const std::string file = doc->GetContabilizzazioneFileName();
    const std::string prima = Leggi(file);
    ASSERT_FALSE(prima.empty());
    ASSERT_TRUE(doc->HasContEngine());

    // A change that would give other results, then a save that fails half way.
    Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = 1 WHERE ID = ?", unita[0]);
    auto passi = PassiCalcoloContabilizzazione(*doc, TCalcoloContabilizzazione::Ripartizione);
    ASSERT_EQ(passi.back().Testo, "Salvataggio risultati");
    passi.back().Esegui = [] { throw std::runtime_error("disco pieno"); };
    try {
        EseguiPassiContabilizzazione(*doc, passi, nullptr);
        FAIL() << "the failure must reach the caller";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "disco pieno");
    }
    EXPECT_FALSE(doc->HasContEngine());
    EXPECT_EQ(Leggi(file), prima);
}

} // namespace

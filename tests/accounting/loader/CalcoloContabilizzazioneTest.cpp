// The accounting runs on a document made from the template: the steps each
// run shows, the results file written whole and registered, the node the
// window ends on, and a failing step that drops the engine and keeps the
// earlier file.

#include "ContabilizzazioneProva.h"

#include "accounting/CONTEngineCalcolo.h"
#include "accounting/CONTEngineRisultati.h"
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
    // Holds the texts in the order they were shown, repeats included. The tests compare the whole
    // list, so an extra, missing or reordered step fails them.
    std::vector<std::string> Testi;
    void NextStep() override {}
    void SetProgressText(const std::string &text) override { Testi.push_back(text); }
    void SetProgress(int) override {}
    void CheckCancelled() override {}
    // Unlike the other callbacks this one cannot be left empty: it is handed the opening itself,
    // and a data set whose open is not called here would stay closed.
    void OpenDataSet(const std::function<void()> &open) override { open(); }
    void SetParam(const Variant &) override {}
    void GetParam(Variant &) override {}
    void DisableCancel() override {}
};

std::string Leggi(const std::string &path)
{
    // Binary mode keeps the bytes as stored, so the text can be compared with what SaveToXML
    // returns. A file that cannot be opened yields an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a document whose units have known thousandths, plus helpers to set the general
// data and run a calculation.
struct CalcoloContabilizzazione : ContabilizzazioneTest {
    std::vector<int> unita;
    void SetUp() override
    {
        ContabilizzazioneTest::SetUp();
        unita = NodesOfKind(kContSubalterno);
        // Two units are the minimum: the loop below divides by the count less one, and a later
        // test renames the first two.
        ASSERT_GE(unita.size(), 2u);
        // The first unit gets 600 and the others split 400 evenly, so the total stays 1000. With
        // three units that is 600, 200, 200, and Quicli is 100, 101, 102.
        for (size_t i = 0; i < unita.size(); ++i)
            Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = ?, Quicli = ?, Quiacs = 10 WHERE ID = ?",
                 Variant::Array({Variant(i == 0 ? 600.0 : 400.0 / double(unita.size() - 1)), Variant(100.0 + i),
                                 Variant(unita[i])}));
    }
    // Stored, and read again by the datasets the loader reads.
    void DG(const std::string &assegnazioni)
    {
        // The assignments are pasted into the statement unbound and there is no WHERE, so callers
        // pass plain literals and every row of the table changes.
        Exec("UPDATE Contabilizzazione_DatiGenerali SET " + assegnazioni);
        db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    }
    // Runs the whole calculation and returns the texts shown. The engine and the results file stay
    // with the document, so a test may ignore the return value and inspect those.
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
    // Cleared after the updates above, so that the Modified check further down can only be met by
    // the run itself.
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
    // A separate engine, filled from the file alone: a figure found in it cannot come from the one
    // the document holds in memory.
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
    // With both calculations chosen the window ends on the forecast node, 229; node 230 is reached
    // when the forecast is off.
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
    // Counts plain occurrences in the text. Each search restarts one character past the last
    // match, otherwise it would find the same one forever.
    for (size_t p = testo.find("KvScelto"); p != std::string::npos; p = testo.find("KvScelto", p + 1)) ++n;
    EXPECT_GE(n, unita.size());
}

TEST_F(CalcoloContabilizzazione, FailingStepDropsTheEngineAndKeepsTheFile)
{
    DG("Previsionale = 1, Consuntivo = 0");
    Esegui(TCalcoloContabilizzazione::Ripartizione);
    const std::string file = doc->GetContabilizzazioneFileName();
    const std::string prima = Leggi(file);
    // Leggi returns an empty string for a missing file, so without this check two failed reads
    // would compare as equal at the end.
    ASSERT_FALSE(prima.empty());
    ASSERT_TRUE(doc->HasContEngine());

    // A change that would give other results, then a save that fails half way.
    Exec("UPDATE Contabilizzazione_Subalterni SET Millesimi = 1 WHERE ID = ?", unita[0]);
    // The steps are built here but not run, which lets the test replace one action and leave the
    // loading and calculation before it real.
    auto passi = PassiCalcoloContabilizzazione(*doc, TCalcoloContabilizzazione::Ripartizione);
    // Makes sure the action replaced next is the save. If another step came last, the failure
    // would strike elsewhere and the test would prove something different.
    ASSERT_EQ(passi.back().Testo, "Salvataggio risultati");
    passi.back().Esegui = [] { throw std::runtime_error("disco pieno"); };
    try {
        EseguiPassiContabilizzazione(*doc, passi, nullptr);
        FAIL() << "the failure must reach the caller";
    } catch (const std::runtime_error &e) {
        // The same message must come through, so the clean-up on failure may not swallow the
        // exception or put another in its place.
        EXPECT_STREQ(e.what(), "disco pieno");
    }
    EXPECT_FALSE(doc->HasContEngine());
    // The thousandths were altered beforehand, so identical bytes mean the old file was left alone
    // and not written anew with equal content.
    EXPECT_EQ(Leggi(file), prima);
}

TEST_F(CalcoloContabilizzazione, ResultsNeedACalculatedEngine)
{
    // No calculation has run yet, so each function must return an empty result that tests false,
    // not a table of zeros.
    EXPECT_FALSE(MillesimiContabilizzazione(*doc));
    EXPECT_FALSE(RisultatiPrevisionali(*doc));
    EXPECT_FALSE(StagioniCalcolate(*doc));
    EXPECT_FALSE(RisultatiConsuntivi(*doc, 1));
}

TEST_F(CalcoloContabilizzazione, ForecastChargesAddUpToTheTotal)
{
    DG("Previsionale = 1, Consuntivo = 0, ClimatizzazioneInvernale = 1, ACS = 1");
    const int metano = NewFuel("Metano");
    Exec("UPDATE Contabilizzazione_Combustibili SET Riscaldamento = 1, ACS = 1, C1ve = 0.9, Q1vecli = 12000, "
         "Q1veacs = 3000 WHERE ID = ?",
         metano);
    const int caldaia = NewGenerator(1, metano, true, true);
    EditGenerator(caldaia, "Eta", 90.0);
    EditGenerator(caldaia, "Qgncli", 11000.0);
    EditGenerator(caldaia, "Qgnacs", 2500.0);
    // The two shares add up to 1 and agree with the heat figures: 8000 / (8000 + 2000) = 0.8.
    Exec("UPDATE Contabilizzazione_ContGenerale SET kcli = 0.8, kacs = 0.2, Qhcli = 8000, Qhacs = 2000");
    db::RequeryDataSet(doc->Contabilizzazione_ContGenerale);
    Exec("UPDATE Contabilizzazione_ContPrevisionale SET S1cm = 800, S1cr = 150");
    db::RequeryDataSet(doc->Contabilizzazione_ContPrevisionale);
    // Every share total non-zero: each unit has its installed power.
    for (int u : unita) NewEmitter(u, 1000 + u % 7);
    // Two units of the same name stay two rows.
    Exec("UPDATE Contabilizzazione_Tree SET Nome = 'Interno 1' WHERE ID = ?", unita[0]);
    Exec("UPDATE Contabilizzazione_Tree SET Nome = 'Interno 1' WHERE ID = ?", unita[1]);
    Esegui(TCalcoloContabilizzazione::Ripartizione);

    const auto r = RisultatiPrevisionali(*doc);
    ASSERT_TRUE(r);
    const ICONTEnginePtr e = engine::Supports<ICONTEngine>(doc->GetContEngine());
    ASSERT_EQ(r->Righe.size(), unita.size());
    double somma = 0;
    for (const TRigaRipartizione &riga : r->Righe) {
        // Rows are matched by ID because the names are deliberately equal and could not tell them
        // apart.
        const ICONTSubalternoPtr s = e->FindSubalterno(riga.Unita.IDSubalterno);
        ASSERT_TRUE(s);
        EXPECT_DOUBLE_EQ(riga.Spese[0], s->GetSsinguicliprev() + s->GetSsinguccliprev());
        EXPECT_DOUBLE_EQ(riga.Spese[3], s->GetSsinguiacsprev() + s->GetSsingucacsprev());
        EXPECT_DOUBLE_EQ(riga.Spese[6], s->GetStsinguiprev());
        // Checked on every row, so it needs all the units to carry this name, not just the two
        // renamed above.
        EXPECT_EQ(riga.Unita.Subalterno, "Interno 1");
        somma += riga.Spese[6];
    }
    // Guards the sum below: if nothing had been charged, zero would equal zero and the comparison
    // would pass.
    EXPECT_GT(e->GetStprevbis(), 0);
    EXPECT_NEAR(somma, e->GetStprevbis(), 0.01);
    // Servizi holds two groups of four, each closed by its subtotal: entry 3 sums 0 to 2, entry 7
    // sums 4 to 6.
    EXPECT_DOUBLE_EQ(r->Servizi[3], r->Servizi[0] + r->Servizi[1] + r->Servizi[2]);
    EXPECT_DOUBLE_EQ(r->Servizi[7], r->Servizi[4] + r->Servizi[5] + r->Servizi[6]);
    ASSERT_FALSE(r->Vettori.empty());
    EXPECT_EQ(r->Vettori.front().Nome, "Metano");

    const auto m = MillesimiContabilizzazione(*doc);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->MostraPotenza);
    EXPECT_EQ(m->Righe.size(), unita.size());
}

TEST_F(CalcoloContabilizzazione, ThermoregulationHidesThePowerThousandths)
{
    DG("Termoregolazione = 1, ImpiantoRadiatori = 1");
    for (int u : unita) NewEmitter(u, 900);
    Esegui(TCalcoloContabilizzazione::Termoregolazione);
    const auto m = MillesimiContabilizzazione(*doc);
    ASSERT_TRUE(m);
    // The counterpart of the forecast test, where the same flag is true after a Ripartizione run.
    EXPECT_FALSE(m->MostraPotenza);
}

TEST_F(CalcoloContabilizzazione, SeasonChargesAddUpToTheSeasonTotal)
{
    DG("Previsionale = 0, Consuntivo = 1, ClimatizzazioneInvernale = 1, ACS = 0, Contatori = 1, "
       "ContabilizzazioneInvernale = 0");
    const int metano = NewFuel("Metano");
    Exec("UPDATE Contabilizzazione_Combustibili SET Riscaldamento = 1, C1ve = 0.9, Q1vecli = 12000 WHERE ID = ?", metano);
    const int caldaia = NewGenerator(1, metano, true, false);
    EditGenerator(caldaia, "Eta", 90.0);
    EditGenerator(caldaia, "Qgncli", 11000.0);
    Exec("UPDATE Contabilizzazione_ContGenerale SET Qhcli = 8000, kcli = 1, kacs = 0, TipoCalcolo = 0, Pcli = 10");
    db::RequeryDataSet(doc->Contabilizzazione_ContGenerale);
    for (int u : unita) {
        // The remainder makes the powers differ slightly between units: ID 15 gives 1000 + 1 =
        // 1001.
        NewEmitter(u, 1000 + u % 7);
        Exec("UPDATE Contabilizzazione_Subalterni SET ContatoreRiscaldamento = 1 WHERE ID = ?", u);
    }
    db::RequeryDataSet(doc->Contabilizzazione_Subalterni);
    db::TQXDataSet &seasons = doc->Contabilizzazione_ContStagioni;
    const int stagione = SeasonNode();
    seasons.Append();
    seasons.FieldByName("ID").SetAsInteger(stagione);
    seasons.FieldByName("S1cm").SetAsFloat(500);
    seasons.FieldByName("S1cr").SetAsFloat(100);
    seasons.Post();
    // These updates insert nothing and only affect rows already present, so they follow the
    // creation of the season. Readings fall between 100 and 112; ID 27 gives 101.
    Exec("UPDATE Contabilizzazione_ContStagioni_Subalterni SET L1Invernale = 0, L2Invernale = 100 + IDSubalterno MOD 13");
    // The figures agree with each other: 1000 - 0 is the consumption, and 1000 × 0.9 = 900 is the
    // expense.
    Exec("UPDATE Contabilizzazione_ContStagioni_Vettori SET L1 = 0, L2 = 1000, Consumo = 1000, Spesa = 900, Costo = 0.9");
    Exec("UPDATE Contabilizzazione_ContStagioni_Generatori SET L1ContatoreCalore = 0, L2ContatoreCalore = 9000");
    Esegui(TCalcoloContabilizzazione::Ripartizione);

    const auto stagioni = StagioniCalcolate(*doc);
    ASSERT_TRUE(stagioni);
    ASSERT_EQ(stagioni->size(), 1u);
    EXPECT_EQ(stagioni->front().first, stagione);
    const auto r = RisultatiConsuntivi(*doc, stagione);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->Righe.size(), unita.size());
    const ICONTEnginePtr e = engine::Supports<ICONTEngine>(doc->GetContEngine());
    const ICONTStagionePtr s = e->GetStagioni()->GetItem(0);
    double somma = 0;
    for (const TRigaRipartizione &riga : r->Righe) somma += riga.Spese[6];
    EXPECT_GT(s->GetStcons(), 0);
    // The rows must add up to the season's total within a cent, so no unit's charge is lost or
    // counted twice.
    EXPECT_NEAR(somma, s->GetStcons(), 0.01);
    EXPECT_DOUBLE_EQ(r->Servizi[3], r->Servizi[0] + r->Servizi[1] + r->Servizi[2]);
    // A season the engine does not know shows nothing.
    const auto altra = RisultatiConsuntivi(*doc, stagione + 1000);
    // With an engine present an unknown season gives a result without rows, whereas without an
    // engine there is no result at all.
    ASSERT_TRUE(altra);
    EXPECT_TRUE(altra->Righe.empty());
}

} // namespace

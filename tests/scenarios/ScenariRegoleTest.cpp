// The scenario window's rules that need no document: the commands of the
// focused node, the ribbon, the drops, the services a measure needs and the
// money of the cost and deduction dialogs.
#include "lib/util/Exceptions.h"
#include "scenarios/ScenariRegole.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelvo::scenarios {
namespace {

// Recomputes the command list on each call and looks for an exact name, so a misspelt name in a
// row expecting false would pass unnoticed; copy the names exactly.
bool Offre(const TStatoScenario &s, const std::string &comando)
{
    const auto v = ComandiVisibili(s);
    return std::find(v.begin(), v.end(), comando) != v.end();
}

// Kind, parent kind and measure kind are three plain ints, so swapping two still compiles. Under a
// measure the rows pass the measure's kind as the third value: Stato(50, 184, 1) is a structure
// (50) below a measure (184) of kind 1. Fields not set here keep the defaults of TStatoScenario,
// and a test that needs others sets them on the result.
TStatoScenario Stato(int tipo, int tipoPadre, int tipoIntervento, bool senzaFigli = true)
{
    TStatoScenario s;
    s.HaNodo = true;
    s.Tipo = tipo;
    s.TipoPadre = tipoPadre;
    s.TipoIntervento = tipoIntervento;
    // Matters for the photovoltaic measure, whose electric plant can be created just while the
    // measure has no child.
    s.SenzaFigli = senzaFigli;
    return s;
}

struct CasoComando {
    // A label for failure messages, not a key: several rows share one, and the command name
    // printed beside it tells them apart.
    const char *caso;
    TStatoScenario stato;
    const char *comando;
    bool offerto;
};

TEST(ScenariRegole, TheFocusedNodeOffersTheCommandsOfItsKindAndOfItsMeasure)
{
    // Refusals stand next to the offers they limit, so a rule made too generous fails as surely as
    // one made too strict. With kind 186, for instance, measure kind 8 offers the combustion
    // generator and refuses the solar one, while measure kind 12 does the reverse. A new command
    // needs a row of both sorts.
    const CasoComando casi[] = {
        {"folder of scenarios", Stato(182, 180, 0), "btnCreaScenario", true},
        {"scenario", Stato(183, 182, 0), "btnCreaIntervento", true},
        {"scenario", Stato(183, 182, 0), "btnEliminaScenario", true},
        {"scenario cannot create another", Stato(183, 182, 0), "btnCreaScenario", false},
        {"wall measure", Stato(184, 183, 1), "btnInserisciPareteEsterna", true},
        // The measure kind comes from the parent measure.
        {"structure under a wall measure", Stato(50, 184, 1), "btnInserisciPareteEsterna", true},
        {"structure under a wall measure", Stato(50, 184, 1), "btnEliminaStruttura", true},
        {"window under a window measure", Stato(53, 184, 6), "btnInserisciFinestra", true},
        {"window under a window measure", Stato(53, 184, 6), "btnEliminaStruttura", true},
        {"roof measure offers no wall", Stato(184, 183, 5), "btnInserisciPareteEsterna", false},
        {"roof measure", Stato(184, 183, 5), "btnInserisciCopertura", true},
        {"empty photovoltaic measure", Stato(184, 183, 13, true), "btnCreaCentraleElettrica", true},
        {"photovoltaic measure with its plant", Stato(184, 183, 13, false), "btnCreaCentraleElettrica", false},
        {"electric plant", Stato(191, 184, 13), "btnCreaCentraleElettrica", false},
        {"electric plant", Stato(191, 184, 13), "btnCreaGeneratoreFotovoltaico", true},
        {"photovoltaic generator", Stato(57, 191, 0), "btnCreaGeneratoreFotovoltaico", true},
        {"generator measure", Stato(184, 183, 8), "btnInserisciCentrale", true},
        {"plant of a generator measure", Stato(186, 184, 8), "btnInserisciCentrale", false},
        {"plant of a generator measure", Stato(186, 184, 8), "btnCreaGeneratoreCombustione", true},
        {"plant of a generator measure", Stato(186, 184, 8), "btnCreaGeneratoreSolareTermico", false},
        {"plant of a solar measure", Stato(186, 184, 12), "btnCreaGeneratoreSolareTermico", true},
        {"plant of a solar measure", Stato(186, 184, 12), "btnCreaGeneratorePDC", false},
        {"plant of a solar measure", Stato(186, 184, 12), "btnImportaGeneratore", true},
        {"generator", Stato(55, 186, 0), "btnEliminaGeneratore", true},
        {"ventilation zone", Stato(185, 184, 7), "btnInserisciVentilazione", true},
        {"ventilation zone", Stato(185, 184, 7), "btnEliminaVentilazione", true},
        {"distribution plant", Stato(187, 184, 9), "btnEliminaDistribuzioneCentrale", true},
        {"user distribution zone", Stato(188, 184, 10), "btnEliminaDistribuzioneUtenza", true},
        {"emission zone", Stato(189, 184, 11), "btnInserisciEmissione", true},
        {"general data", Stato(181, 180, 0), "btnCreaScenario", false},
        {"scenario renamed", Stato(183, 182, 0), "btnRinomina", true},
        {"structure not renamed", Stato(50, 184, 1), "btnRinomina", false},
    };
    // EXPECT rather than ASSERT keeps the loop going, so one run reports the whole set of wrong
    // rows.
    for (const CasoComando &c : casi)
        EXPECT_EQ(Offre(c.stato, c.comando), c.offerto) << c.caso << " / " << c.comando;
    // A state nobody has filled in offers no command at all; the window relies on this when no
    // node has the focus.
    TStatoScenario nessuno;
    EXPECT_TRUE(ComandiVisibili(nessuno).empty());
}

TEST(ScenariRegole, TheCommandsKnowTheirMenuAndTheDeletionsTheirQuestion)
{
    // Runs over the real command table, so a command added later is checked without touching this
    // test. The three facts must agree in both directions: a deletion has a question and sits in
    // the Elimina menu, and anything else has neither.
    for (const TComandoScenario &c : ComandiScenario()) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "btnEliminaScenario" gives 0, "btnCreaScenario" gives npos.
        const bool elimina = std::string(c.Nome).rfind("btnElimina", 0) == 0;
        EXPECT_EQ(c.Menu == TMenuScenario::Elimina, elimina) << c.Nome;
        EXPECT_EQ(c.Domanda != nullptr, elimina) << c.Nome;
    }
    EXPECT_STREQ(ComandoScenario("btnEliminaEmissione")->Domanda, "Rimuovere la zona termica selezionata?");
    EXPECT_EQ(ComandoScenario("btnCreaCentraleElettrica")->Menu, TMenuScenario::Nuovo);
    EXPECT_EQ(ComandoScenario("btnInserisciVentilazione")->Menu, TMenuScenario::Importa);
    // An unknown name gives null instead of throwing, so a caller must test the pointer before
    // reading Menu or Domanda.
    EXPECT_EQ(ComandoScenario("nessuno"), nullptr);
}

TEST(ScenariRegole, TheRibbonFollowsTheStateAndTheMenus)
{
    TStatoScenario s = Stato(55, 186, 0);
    // Only the previous neighbour is set, so moving up is enabled and moving down is not.
    s.HaPrecedente = true;
    // The three flags switch the new, import and delete buttons in that order: true, false, true
    // leaves btnImport alone disabled.
    auto r = StatoRibbonScenario(s, true, false, true);
    EXPECT_TRUE(r["btnNuovo"]);
    EXPECT_FALSE(r["btnImport"]);
    EXPECT_TRUE(r["btnElimina"]);
    EXPECT_TRUE(r["btnRename"]);
    EXPECT_TRUE(r["btnMoveUp"]);
    EXPECT_FALSE(r["btnMoveDown"]);
    EXPECT_FALSE(r["btnConfirm"]);
    for (const char *off : {"btnDuplicate", "btnExport", "btnEstivo", "btnStampa", "btnReplace", "btnRotate",
                            "btnExchange", "btnContabilizzazione"})
        EXPECT_FALSE(r[off]) << off;
    // While a row is being edited only confirm and cancel.
    s.Browsing = false;
    // The three flags are now true, so the disabled menu buttons can come only from Browsing being
    // false: editing overrides what the menus hold.
    r = StatoRibbonScenario(s, true, true, true);
    EXPECT_TRUE(r["btnConfirm"]);
    EXPECT_TRUE(r["btnCancel"]);
    for (const char *off : {"btnNuovo", "btnImport", "btnElimina", "btnRename", "btnMoveUp"}) EXPECT_FALSE(r[off]) << off;
    // A structure neither moves nor renames.
    r = StatoRibbonScenario(Stato(50, 184, 1), true, true, true);
    EXPECT_FALSE(r["btnRename"]);
    EXPECT_FALSE(r["btnMoveUp"]);
}

// Each node is written as ID, kind, parent ID, parent kind; {30, 50, 20, 184} is structure 30
// under measure 20. The flag dentro tells a drop into the target, as its child, from one beside
// it, as its sibling.
struct CasoDrop {
    const char *caso;
    TNodoScenario trascinato, destinazione;
    bool ammesso, dentro;
};

TEST(ScenariRegole, DropsKeepEveryNodeUnderItsOwnParentOrItsKindOfParent)
{
    // IDs: scenarios 10 and 11 under folder 1 (its parent 0), measures 20 and
    // 21 under scenario 10, 22 under 11; elements 30, 31 under 20, 32 under 21;
    // plants 40 (186) and 41 (191) under 20 with generators 50, 51 under 40.
    std::vector<CasoDrop> casi;
    // Elements of a measure are tied to the parent's ID, not just to its kind: measure 21 has the
    // same kind 184 as measure 20 and is still refused.
    for (int tipo : {50, 53, 185, 186, 187, 189, 191}) {
        // The target stays a kind 50 whatever is dragged, which shows that siblings need a common
        // parent and not a common kind.
        casi.push_back({"beside a sibling", {30, tipo, 20, 184}, {31, 50, 20, 184}, true, false});
        casi.push_back({"into its own measure", {30, tipo, 20, 184}, {20, 184, 10, 183}, true, true});
        casi.push_back({"into another measure", {30, tipo, 20, 184}, {21, 184, 10, 183}, false, false});
        casi.push_back({"beside an element of another measure", {30, tipo, 20, 184}, {32, 50, 21, 184}, false, false});
    }
    // Generators may live under either plant kind, 186 or 191, but the same tie to their own
    // parent holds: from plant 40 a drop into plant 41 is refused.
    for (int tipo : {55, 57, 190}) {
        casi.push_back({"beside a sibling", {50, tipo, 40, 186}, {51, 55, 40, 186}, true, false});
        casi.push_back({"into its own plant", {50, tipo, 40, 186}, {40, 186, 20, 184}, true, true});
        casi.push_back({"into its own electric plant", {50, tipo, 41, 191}, {41, 191, 20, 184}, true, true});
        casi.push_back({"into another plant", {50, tipo, 40, 186}, {41, 191, 20, 184}, false, false});
        casi.push_back({"into its measure", {50, tipo, 40, 186}, {20, 184, 10, 183}, false, false});
    }
    casi.push_back({"scenario beside a scenario", {10, 183, 1, 182}, {11, 183, 1, 182}, true, false});
    casi.push_back({"scenario into the folder", {10, 183, 1, 182}, {1, 182, 0, 180}, true, true});
    casi.push_back({"scenario onto a measure", {10, 183, 1, 182}, {22, 184, 11, 183}, false, false});
    // Measures are the looser case: parents 10 and 11 differ, yet both are scenarios (183), so the
    // drop is allowed. An element in the same position, 30 beside 32, is refused above.
    casi.push_back({"measure beside a measure of another scenario", {20, 184, 10, 183}, {22, 184, 11, 183}, true, false});
    casi.push_back({"measure into another scenario", {20, 184, 10, 183}, {11, 183, 1, 182}, true, true});
    casi.push_back({"measure onto an element", {20, 184, 10, 183}, {32, 50, 21, 184}, false, false});
    // 188 is not among the kinds that move, nor are the fixed nodes.
    casi.push_back({"user distribution zone", {30, 188, 20, 184}, {31, 188, 20, 184}, false, false});
    casi.push_back({"general data", {2, 181, 100, 180}, {1, 182, 100, 180}, false, false});
    casi.push_back({"results", {3, 193, 4, 192}, {4, 192, 100, 180}, false, false});
    // A node shares its parent with itself, so this too would pass the sibling rule without a
    // check of its own.
    casi.push_back({"onto itself", {30, 50, 20, 184}, {30, 50, 20, 184}, false, false});
    for (const CasoDrop &c : casi) {
        const TEsitoDropScenario e = RegolaDropScenario(c.trascinato, c.destinazione);
        EXPECT_EQ(e.Ammesso, c.ammesso) << c.caso << " kind " << c.trascinato.Tipo;
        // Dentro has a meaning only for an accepted drop; the false in the refused rows is filler
        // and is not compared.
        if (e.Ammesso) {
            EXPECT_EQ(e.Dentro, c.dentro) << c.caso << " kind " << c.trascinato.Tipo;
        }
    }
}

TEST(ScenariRegole, ImagesByKindAndStructure)
{
    // A tipologia of -1 stands for no structure type. It matters for kind 50 alone: types 0 and 1
    // give image 5, while 3 and the missing type give 6. The expanded flag moves folder 182 from
    // image 2 to 3, and results folder 192 uses the same open image.
    const struct {
        int tipo, tipologia;
        bool espanso;
        int immagine;
    } casi[] = {{180, -1, false, 0}, {181, -1, false, 1}, {182, -1, false, 2}, {182, -1, true, 3},
                {183, -1, false, 4}, {184, -1, false, 0}, {50, 0, false, 5},   {50, 1, false, 5},
                {50, 3, false, 6},   {50, -1, false, 6},  {53, -1, false, 7},  {185, -1, false, 8},
                {186, -1, false, 9}, {55, -1, false, 10}, {187, -1, false, 9}, {188, -1, false, 8},
                {189, -1, false, 8}, {190, -1, false, 11}, {191, -1, false, 12}, {57, -1, false, 13},
                {192, -1, true, 3},  {193, -1, false, 14}};
    for (const auto &c : casi)
        EXPECT_EQ(ImmagineNodoScenario(c.tipo, c.tipologia, c.espanso), c.immagine) << c.tipo << "/" << c.tipologia;
}

TEST(ScenariRegole, TheServicesAMeasureNeeds)
{
    EXPECT_THROW(VerificaZonaRiscaldata(true), EWarning);
    EXPECT_NO_THROW(VerificaZonaRiscaldata(false));
    // TipoSistema: 1 heating, 2 hot water, 4 cooling.
    const struct {
        // The services add up as bits, so 3 is heating with hot water and 5 heating with cooling.
        // Generators need bit 1 or 2, which 4 and 0 lack. Distribution needs bit 1 and also fluid
        // 1: services 2 fail on the first condition, services 1 with fluid 2 on the second.
        int servizi, fluido;
        bool generatori, distribuzione;
    } casi[] = {{1, 1, true, true}, {2, 1, true, false}, {3, 1, true, true},  {4, 1, false, false},
                {5, 1, true, true}, {1, 0, true, false}, {1, 2, true, false}, {0, 1, false, false}};
    for (const auto &c : casi) {
        if (c.generatori) EXPECT_NO_THROW(VerificaCentraleGeneratori(c.servizi)) << c.servizi;
        else EXPECT_THROW(VerificaCentraleGeneratori(c.servizi), EWarning) << c.servizi;
        if (c.distribuzione) EXPECT_NO_THROW(VerificaCentraleDistribuzione(c.servizi, c.fluido)) << c.servizi;
        else EXPECT_THROW(VerificaCentraleDistribuzione(c.servizi, c.fluido), EWarning) << c.servizi << "/" << c.fluido;
    }
    // EXPECT_THROW checks the type alone, so the message is compared by catching the warning by
    // hand; ADD_FAILURE covers the case where nothing is thrown.
    try {
        VerificaCentraleDistribuzione(4, 1);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), ScenariTexts::CentraleSenzaRiscaldamento);
    }
    // A generator dragged into a heating-only plant keeps only heating.
    EXPECT_EQ(TipoSistemaInCentrale(3, 1), 1);
    EXPECT_EQ(TipoSistemaInCentrale(7, 3), 3);
}

TEST(ScenariRegole, TheDialogsRoundHalvesAwayFromZeroOnTheValuesShown)
{
    // The waste is a percentage added to the area, then rounded to three decimals: 123.4567 × 1.10
    // = 135.80237, shown as 135.802.
    EXPECT_DOUBLE_EQ(SuperficieConSfrido(123.4567, 10), 135.802);
    EXPECT_DOUBLE_EQ(SuperficieConSfrido(0, 10), 0);
    EXPECT_DOUBLE_EQ(SuperficieConSfrido(100, 0), 100);
    // 1.0005 × 1 is a half: away from zero (binary 1.0005 lies below it).
    EXPECT_DOUBLE_EQ(SuperficieConSfrido(1.0005, 0), 1.001);
    EXPECT_DOUBLE_EQ(SuperficieConSfrido(2.5, 20), 3.0);
    // Unit price times area, rounded to cents although the text carries four decimals: 20 ×
    // 135.802 = 2716.04, and 12.345 × 1 ends on a half and goes up to 12.35. Prices start as text
    // so that the half is exact rather than a nearby binary value.
    const struct {
        const char *unitario;
        double area;
        const char *totale;
    } costi[] = {{"20", 135.802, "2716.0400"}, {"0.005", 1, "0.0100"}, {"12.345", 1, "12.3500"},
                 {"1.1", 0.5, "0.5500"},       {"33.33", 3, "99.9900"}, {"0", 123.456, "0.0000"}};
    for (const auto &c : costi)
        EXPECT_EQ(CostoTotale(Currency::FromString(c.unitario), c.area).ToString(), c.totale) << c.unitario;
    // The first row shows that the cost is not rounded before the rate is applied: 10000.005 × 65
    // % = 6500.00325, hence 6500.00, whereas a cost first rounded to 10000.01 would end at
    // 6500.01.
    const struct {
        const char *costo;
        double aliquota;
        const char *detrazione;
    } detrazioni[] = {{"10000.005", 65, "6500.0000"}, {"10000.0077", 65, "6500.0100"}, {"100", 50, "50.0000"},
                      {"0.01", 50, "0.0100"},         {"1000", 0, "0.0000"},           {"1234.56", 36.5, "450.6100"}};
    for (const auto &c : detrazioni)
        EXPECT_EQ(DetrazioneFiscale(Currency::FromString(c.costo), c.aliquota).ToString(), c.detrazione) << c.costo;
}

} // namespace
} // namespace kelvo::scenarios

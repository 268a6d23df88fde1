// The defaults behind the combustion page's buttons and the parameter
// calculators, from the reference tables of UNI/TS 11300-2.

#include "editor/GeneratoriRegole.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

using namespace kelvo;
using namespace kelvo::editor::generatori;

namespace {

// One row of the defaults table: a label, a deferred call and the expected figure. The call is
// wrapped in a function so that it runs inside the loop, where a failure is reported with its
// label.
struct CasoDefault {
    const char *nome;
    std::function<double()> calcolo;
    double atteso;
};

// Covers the defaults that depend on power and type. The same 89.2 for 400 and 500 kW shows that
// the power is capped at 400 kW in the full-load efficiency.
TEST(GeneratoriDefault, ValoriDaPotenzaETipo)
{
    // Rows that differ in one argument show what that argument does. For the biomass Pint, loading
    // types 0 and 1 are both manual and give 16.8, while type 2 is automatic and gives 7.2, the
    // gas figure.
    const CasoDefault casi[] = {
        {"RTU100 standard 500 kW come a 400", [] { return RTU100Default(0, 500); }, 89.2},
        {"RTU100 standard 400 kW", [] { return RTU100Default(0, 400); }, 89.2},
        {"RTU100 condensazione 500 kW", [] { return RTU100Default(1, 500); }, 93.6},
        {"RTU100 bassa temperatura 500 kW", [] { return RTU100Default(2, 500); }, 91.4},
        {"RTU30 standard 24 kW", [] { return RTU30Default(0, 24); }, 84.1},
        {"RTU30 condensazione 24 kW", [] { return RTU30Default(1, 24); }, 98.4},
        {"RTU30 bassa temperatura 24 kW", [] { return RTU30Default(2, 24); }, 89.6},
        {"Pl0 condensazione 24 kW", [] { return Pl0Default(1, 0, 24); }, 379},
        {"Pl0 bassa temperatura atmosferico 24 kW", [] { return Pl0Default(2, 0, 24); }, 513},
        {"Pl0 standard 24 kW", [] { return Pl0Default(0, 0, 24); }, 572},
        {"WPn aria soffiata 24 kW", [] { return WPnDefault(false, 0, 0, 1, 24); }, 207},
        {"WPn atmosferico 24 kW", [] { return WPnDefault(false, 0, 0, 0, 24); }, 44},
        {"WPn biomassa ad aria senza aria soffiata", [] { return WPnDefault(true, 1, 0, 0, 24); }, 48},
        {"Pint gas", [] { return PintDefault(24, false, 0); }, 7.2},
        {"Pint biomassa caricamento e controllo manuali", [] { return PintDefault(24, true, 0); }, 16.8},
        {"Pint biomassa caricamento manuale", [] { return PintDefault(24, true, 1); }, 16.8},
        {"Pint biomassa caricamento automatico", [] { return PintDefault(24, true, 2); }, 7.2},
        {"PBruciatore atmosferico", [] { return PBruciatoreDefault(0, 24); }, 44},
        {"PPompa", [] { return PPompaDefault(24); }, 148},
        {"n ghisa", [] { return nDefault(2); }, 0.15},
        {"WP0", [] { return WP0Default(); }, 15},
    };
    // The tolerance allows for floating-point noise and nothing else, so a figure such as 89.2
    // must come back already rounded.
    for (const CasoDefault &c : casi) EXPECT_NEAR(c.calcolo(), c.atteso, 1e-9) << c.nome;
}

// A missing power is reported, not replaced by a guess. Zero and negative values both count as
// missing, and every function listed must give the same text, which is what the user reads.
TEST(GeneratoriDefault, SenzaPotenzaNienteValoreEUnAvviso)
{
    const std::function<double()> richiedonoPotenza[] = {
        [] { return RTU100Default(0, 0); },      [] { return RTU30Default(1, -1); },
        [] { return PintDefault(0, false, 0); }, [] { return Pl0Default(1, 0, 0); },
        [] { return WPnDefault(false, 0, 0, 1, 0); }, [] { return WPintDefault(true, 0, 0, 0, 0); },
        [] { return PBruciatoreDefault(1, 0); }, [] { return PPompaDefault(0); },
    };
    for (const auto &f : richiedonoPotenza) {
        // The message is compared too, so the exception is caught by hand. Reaching the line after
        // the call means that no warning came, and an exception of another type makes the test
        // fail on its own.
        try {
            f();
            ADD_FAILURE() << "nessun avviso";
        } catch (const EWarning &e) {
            EXPECT_EQ(std::string(e.what()), "La potenza del generatore non è stata inserita");
        }
    }
}

// The result is a base efficiency by type less the corrections that apply to it. Choices that the
// type doesn't offer must add nothing, even when they are set.
TEST(CalcoloRendimentoGenerazione, Correzioni)
{
    struct Caso {
        const char *nome;
        TSceltaRendProdW scelta;
        double atteso;
    };
    // Starts from a default choice with just the type set, so each case changes only what it is
    // about.
    auto s = [](int tipo) {
        TSceltaRendProdW r;
        r.Tipo = tipo;
        return r;
    };
    TSceltaRendProdW cond = s(7);
    cond.Condensazione = 0, cond.Esterno = true, cond.Monostadio = true, cond.F7 = 3;
    TSceltaRendProdW t4 = s(4);
    t4.Camino = true;
    TSceltaRendProdW t1 = s(1);
    t1.Camino = true;
    TSceltaRendProdW t3 = s(3);
    // The same flag costs two points for types 1 and 4, but type 3 keeps its full 93. A value left
    // over from a type chosen earlier therefore does no harm.
    t3.Camino = true; // hidden for type 3: it adds nothing
    TSceltaRendProdW t0 = s(0);
    // The two corrections add up: 84 - 6 - 2 = 76.
    t0.F1 = 2, t0.Caldaia65 = true;
    TSceltaRendProdW aria = s(9);
    // Type 9 has no list of power ratios, so that choice is ignored and the outdoor installation
    // alone counts: 93 - 2 = 91.
    aria.F1 = 2, aria.Esterno = true;
    const Caso casi[] = {
        {"condensazione < 12, esterno, monostadio, ritorno > 60", cond, 93},
        {"tipo 4 camino senza chiusura", t4, 86 - 2},
        {"tipo 1 camino", t1, 88 - 2},
        {"tipo 3 camino nascosto", t3, 93},
        {"tipo 0 rapporto 4 e caldaia > 65", t0, 84 - 6 - 2},
        {"aria calda: nessun rapporto di potenza", aria, 93 - 2},
    };
    for (const Caso &c : casi) EXPECT_DOUBLE_EQ(CalcolaRendProdW(c.scelta), c.atteso) << c.nome;

    // An empty list means that the ratio is not asked for. The texts depend on the type and use
    // the decimal comma, and a true second argument empties the list even for type 2, which
    // otherwise has three entries.
    EXPECT_TRUE(RapportiPotenzaRendProdW(9, false).empty());
    EXPECT_EQ(RapportiPotenzaRendProdW(2, false), (std::vector<std::string>{"1", "2", "4"}));
    EXPECT_EQ(RapportiPotenzaRendProdW(5, false), (std::vector<std::string>{"1", "1,25", "1,5"}));
    EXPECT_TRUE(RapportiPotenzaRendProdW(2, true).empty());
}

TEST(CalcoloRendimentoBiomassa, BaseCorrezioniETipoCaricamento)
{
    EXPECT_DOUBLE_EQ(BaseBiomassa(2, 100), 59);
    EXPECT_DOUBLE_EQ(BaseBiomassa(1, 100), 50);
    EXPECT_DOUBLE_EQ(BaseBiomassa(3, 100), 75);

    TSceltaBiomassa s;
    // Ratio, chimney and single stage take 2 each and the last choice 6, so 75 becomes 63.
    s.Tipo = 4, s.Base = 75, s.F1 = 2, s.Camino = true, s.Monostadio = true, s.F7 = 3;
    EXPECT_DOUBLE_EQ(CalcolaRendBiomassa(s), 75 - 2 - 2 - 2 - 6);
    // The tank brings +1 and also cancels the 2 points of the power ratio, which is still set: 63
    // rises to 66.
    s.Serbatoio = true; // the buffer tank replaces the power ratio
    EXPECT_DOUBLE_EQ(CalcolaRendBiomassa(s), 75 + 1 - 2 - 2 - 6);

    // The arguments are the chosen type and the current loading. Type 3 requires automatic
    // loading, so 1 becomes 2; type 1 requires manual loading, so 2 becomes 0. A loading that
    // already suits the type, such as 1 for type 1, is kept.
    EXPECT_EQ(BioTipoDopoScelta(3, 1), 2);
    EXPECT_EQ(BioTipoDopoScelta(1, 2), 0);
    EXPECT_EQ(BioTipoDopoScelta(1, 1), 1);
    // Stored type 3 agrees with automatic loading on water; a stored manual
    // type with an automatic row falls back to the first automatic type.
    EXPECT_EQ(TipoBiomassaIniziale(3, 2, 0), 3);
    EXPECT_EQ(TipoBiomassaIniziale(1, 2, 0), 3);
    // With nothing stored, the starting type follows from the loading and the third argument
    // alone.
    EXPECT_EQ(TipoBiomassaIniziale(Variant::Null(), 0, 1), 5);
}

TEST(CalcolatoriPerdite, ValoriETetto)
{
    EXPECT_DOUBLE_EQ(CalcolaPd(1, 10), 1.28);
    // A zero power is not refused here, unlike in the defaults above: it is raised to 0.1 kW,
    // which gives 12.99.
    EXPECT_DOUBLE_EQ(CalcolaPd(5, 0), 10.35 + 2.64); // at least 0.1 kW
    EXPECT_DOUBLE_EQ(ValorePchon(1), 12);
    EXPECT_DOUBLE_EQ(ValorePchon(3), 10);
    EXPECT_DOUBLE_EQ(ValorePchoff(7), 1.6);
    EXPECT_DOUBLE_EQ(ValorePchoff(4), 1.0);
    // Losses are capped at 90, so 95 is cut and 12 passes unchanged.
    EXPECT_DOUBLE_EQ(LimitePerdite(95), 90);
    EXPECT_DOUBLE_EQ(LimitePerdite(12), 12);
    // A false first argument gives zero whatever the second one says.
    EXPECT_DOUBLE_EQ(CalcolaMP(false, 1), 0);
    EXPECT_DOUBLE_EQ(CalcolaMP(true, 1), 0.10);
    // The flag selects the share of the nominal power: 25 x 0.3 = 7.5 or 25 x 0.5 = 12.5.
    EXPECT_DOUBLE_EQ(CalcolaPcnmin(25.0, true), 7.5);
    EXPECT_DOUBLE_EQ(CalcolaPcnmin(25.0, false), 12.5);
    EXPECT_DOUBLE_EQ(CalcolaPbrmin(7.5, 2, true), 150);
    EXPECT_DOUBLE_EQ(CalcolaPbrmin(7.5, 1, true), 23); // the heater counts only for fuel oil
    // Both calculators need a value to start from and warn when it is null, so that no zero ends
    // up in the field.
    EXPECT_THROW(CalcolaPcnmin(Variant::Null(), true), EWarning);
    EXPECT_THROW(CalcolaPbrmin(Variant::Null(), 0, false), EWarning);
}

// Changing the type may leave a version or fuel that doesn't suit it. Type 2 replaces version 5
// with 1, type 4 replaces 1 with 4 but keeps 5, and type 3 has no version at all.
TEST(ScaldaAcqua, VersioneECombustibileSeguonoIlTipo)
{
    EXPECT_EQ(VersioneACSCorretta(2, 5).AsInteger(), 1);
    EXPECT_EQ(VersioneACSCorretta(4, 1).AsInteger(), 4);
    EXPECT_EQ(VersioneACSCorretta(4, 5).AsInteger(), 5);
    EXPECT_TRUE(VersioneACSCorretta(3, 1).IsNull());
    // Type 3 forces fuel 0. Going back to type 1, that 0 is no valid fuel and becomes null, so the
    // user has to choose, while a real one such as 12 is kept.
    EXPECT_EQ(CombustibileDopoTipoACS(3, 12).AsInteger(), 0);
    EXPECT_TRUE(CombustibileDopoTipoACS(1, 0).IsNull());
    EXPECT_EQ(CombustibileDopoTipoACS(1, 12).AsInteger(), 12);
    // The read-only efficiency a type and version show.
    EXPECT_DOUBLE_EQ(engine::RendimentoProduzioneACSDefault(1, 2).AsFloat(), 77);
}

TEST(Accumulo, CoefficienteDiPerditaDalloStrato)
{
    // The layer's thickness is in centimetres: 2.5 x 0.04 / 0.05 = 2. A thickness of zero gives
    // null instead of an infinite loss.
    EXPECT_NEAR(engine::CalcolaAccK(2.5, 0.04, 5.0).AsFloat(), 2.000, 1e-12);
    EXPECT_TRUE(engine::CalcolaAccK(2.5, 0.04, 0.0).IsNull());
}

TEST(SolareTermico, AusiliariECoefficienti)
{
    EXPECT_DOUBLE_EQ(WPnSolareTermico(10.0), 100);
    // A zero collector area raises a warning of its own, with its own text; a null area must raise
    // a warning too.
    try {
        WPnSolareTermico(0.0);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), "Superficie captante non inserita");
    }
    EXPECT_THROW(WPnSolareTermico(Variant::Null()), EWarning);
    const auto c = CoefficientiCollettore(1);
    // The coefficients are optional and are dereferenced below, so an empty result has to end the
    // test here. Index 4 is such an empty case.
    ASSERT_TRUE(c);
    EXPECT_DOUBLE_EQ(c->eta0, 0.78);
    EXPECT_DOUBLE_EQ(c->a1, 3.5);
    EXPECT_DOUBLE_EQ(c->a2, 0.015);
    EXPECT_DOUBLE_EQ(c->IAM, 0.94);
    EXPECT_FALSE(CoefficientiCollettore(4));
}

// An unknown type or a null gives an empty title and no exception.
TEST(GeneratoriTitolo, PerTipologia)
{
    EXPECT_EQ(TitoloGeneratore(1), "Generatore a combustione");
    EXPECT_EQ(TitoloGeneratore(7), "Generatore solare termico");
    EXPECT_EQ(TitoloGeneratore(8), "");
    EXPECT_EQ(TitoloGeneratore(Variant::Null()), "");
}

} // namespace

// Two rules apply. TOL is a lower bound for the bivalent, switch-off and cut-off temperatures, and
// each Toff is an upper bound for the cut-off with its own suffix, h or w.
TEST(PompaDiCalore, LimitiDiTemperatura)
{
    using R = std::vector<std::pair<std::string, double>>;
    const Variant n = Variant::Null();
    struct Caso {
        const char *nome;
        TTemperaturePDC t;
        R atteso;
    };
    // The values stand in the order TOL, bivalent, Toff h, Toff w, cut-off h, cut-off w. When the
    // bounds conflict, TOL wins: with TOL 2, Toff 0 and cut-off -1, Toff is raised to 2 and the
    // cut-off ends at 2 as well. A null neither limits another value nor gets filled in.
    const Caso casi[] = {
        {"within the bounds", {-7, -2, 20, 25, -5, -6}, {}},
        {"TOL raises every lower value", {-7, -10, -8, -9, -12, -7.5},
         {{"pdcTOffh", -7}, {"pdcTOffw", -7}, {"pdcTCutoffMinh", -7}, {"pdcTCutoffMinw", -7}, {"pdcTBivalente", -7}}},
        {"Toff caps its own cut-off only", {n, n, 5, 30, 8, 12}, {{"pdcTCutoffMinh", 5}}},
        {"empty bounds bound nothing", {n, -30, n, n, -40, 50}, {}},
        {"empty values stay empty", {-7, n, n, n, n, n}, {}},
        {"TOL above Toff: both end at TOL", {2, n, 0, n, -1, n}, {{"pdcTOffh", 2}, {"pdcTCutoffMinh", 2}}},
    };
    for (const Caso &c : casi) {
        const R r = LimitaTemperaturePDC(c.t);
        // The last change of a field is the one applied.
        std::map<std::string, double> finale, atteso;
        // The function returns a list of changes in which a field may occur more than once.
        // Loading it into a map keeps the last one, so the test compares the final temperatures
        // and not the steps.
        for (const auto &[k, v] : r) finale[k] = v;
        for (const auto &[k, v] : c.atteso) atteso[k] = v;
        EXPECT_EQ(finale, atteso) << c.nome;
    }
}

// Machine type 0 forces fuel 0. The other types keep a current fuel that is neither null nor 0,
// such as 15; otherwise they take the remembered one, and stay null if there is none.
TEST(PompaDiCalore, IlCombustibileSegueIlTipoDiMacchina)
{
    const Variant n = Variant::Null();
    struct Caso {
        int tipo;
        Variant combustibile, ricordato, atteso;
    };
    const Caso casi[] = {
        {0, 12, n, 0},  {0, n, 12, 0},   {1, 0, 12, 12}, {2, n, 12, 12},
        {2, 0, n, n},   {1, 15, 12, 15}, {2, 15, n, 15},
    };
    for (const Caso &c : casi) {
        const Variant r = CombustibileDopoTipoMacchina(c.tipo, c.combustibile, c.ricordato);
        EXPECT_EQ(r.IsNull(), c.atteso.IsNull()) << c.tipo;
        // The number is compared only when one is expected, because a null has no integer to read.
        if (!c.atteso.IsNull()) {
            EXPECT_EQ(r.AsInteger(), c.atteso.AsInteger()) << c.tipo;
        }
    }
}

// Without the 2015 rules the option stays hidden. With them, check type 1 asks for intervention 2,
// while types 2 and 6 look at the renovation flags and ask for 8: 15 contains it and 4 does not.
// Type 0 doesn't show it, even with the 8 set.
TEST(Generatore, EscludiDalleVerificheSoloConLeRegoleDel2015)
{
    struct Caso {
        bool dm2015;
        int verifica, intervento, riqualificazione;
        bool visibile;
    };
    const Caso casi[] = {
        {true, 1, 2, 0, true},  {true, 1, 1, 0, false}, {true, 0, 3, 8, false}, {false, 1, 2, 8, false},
        {true, 2, 0, 8, true},  {true, 2, 0, 4, false}, {true, 1, 0, 8, false}, {true, 6, 1, 15, true},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(EscludiDalleVerificheVisibile(c.dm2015, c.verifica, c.intervento, c.riqualificazione), c.visibile)
            << c.dm2015 << " " << c.verifica << " " << c.intervento << " " << c.riqualificazione;
}

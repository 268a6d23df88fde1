// Generators created from GeneratoriTermici rows: the class chosen by the
// kind, and the columns that reach each kind's properties.

#include "LoaderProva.h"

#include "document/TreeKinds.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriSolareTermico.h"
#include "engine/plants/GeneratoriModelli.h"

#include <functional>

namespace kelvo::engine::testing {
namespace {

// Short names for the two services, used below to compare sets of services and to pick a service's
// monthly series.
constexpr TUNIServizio H = TUNIServizio::ueServizioRiscaldamento;
constexpr TUNIServizio W = TUNIServizio::ueServizioAcquaCalda;

// One heating plant in a fresh engine; each row written is loaded into it at once.
struct GeneratoriProva : LoaderProva {
    // Owns the engine's construction: SetUp takes the engine from it, and Carica uses it to query
    // the row just written.
    std::unique_ptr<TEngineLoader> loader;
    IUNIEnginePtr engine;
    IUNICentraleTermicaPtr centrale;
    // Kept in the fixture because Carica may throw before it can return a generator, and the test
    // of the error messages still needs the ID that the message quotes.
    int ultimoID = 0; // of the last row written

    // Builds the plant directly in the engine and not from a table row, so a test depends on no
    // columns but those of its generator. The base fixture goes first, then the loader, then the
    // engine obtained from it.
    void SetUp() override
    {
        LoaderProva::SetUp();
        loader = NuovoLoader();
        engine = loader->GetEngine();
        centrale = engine->GetCentraliTermiche()->Add();
        centrale->SetID(1);
    }
    // Undoes SetUp in reverse: the references to plant and engine are dropped before the loader,
    // and the loader before the base fixture is torn down.
    void TearDown() override
    {
        centrale.reset();
        engine.reset();
        loader.reset();
        LoaderProva::TearDown();
    }

    // Adds a fuel straight to the engine, without a table row. Call it before Carica for a
    // generator that names this ID, because the fuel is looked up while the row is loaded.
    IUNICombustibilePtr Combustibile(int id, TUNICombustibileTipo tipo)
    {
        IUNICombustibilePtr c = engine->GetCombustibili()->Add();
        c->SetID(id);
        c->SetTipo(tipo);
        return c;
    }

    // Writes the row (its ID is the new tree node's) and loads it; answers the
    // generator added to the plant, nullptr when none was.
    IUNIGeneratorePtr Carica(Riga valori, bool solareFirst = false)
    {
        // The node comes first, since its ID becomes the row's key. ultimoID is set in the same
        // statement, before the insertion and the load, so it is right even when either of them
        // throws.
        const int id = ultimoID = Nodo("Generatore", Variant::Null(), document::tree::kGeneratoreTermico);
        // The ID is added here, so callers must not put one in their values. The row was passed by
        // value and the caller's own copy stays unchanged.
        valori.insert(valori.begin(), {"ID", id});
        Inserisci("GeneratoriTermici", valori);
        auto q = loader->Apri("SELECT * FROM GeneratoriTermici WHERE ID = ?", id);
        // Counting before and after tells a kind that creates nothing from one that does, whatever
        // the loader does with the row.
        const int prima = centrale->GetGeneratori()->GetCount();
        TEngineLoader::LoadGeneratore(engine, centrale, solareFirst, *q);
        if (centrale->GetGeneratori()->GetCount() == prima) return nullptr;
        // Looked up by ID and not taken from the end of the list, because solareFirst can put the
        // new generator at the head.
        return centrale->GetGeneratori()->FindByID(id);
    }
};

using CaricamentoGeneratori = GeneratoriProva;

// ---------------------------------------------------------------------------
// The kind

TEST_F(CaricamentoGeneratori, LaTipologiaSceglieLaClasseSuiSetteBitBassi)
{
    // The kind is what remains after masking with 127: 129 is 128 + 1 and gives a combustion
    // generator, 135 gives solar thermal, and 128 leaves 0, which creates nothing. 127 passes the
    // mask whole and matches no kind. Kinds 2 and 3 are left out because they throw, which a later
    // test checks.
    const struct {
        int tipologia;
        const char *classe; // nullptr: nothing created
    } casi[] = {
        {0, nullptr},
        {1, "GeneratoreCombustione"},
        {4, "Teleriscaldamento"},
        {5, "ScaldaAcqua"},
        {6, "GeneratoreElettrico"},
        {7, "SolareTermico"},
        {8, nullptr},
        {127, nullptr},
        {128 + 1, "GeneratoreCombustione"},
        {128 + 7, "SolareTermico"},
        {128, nullptr},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipologia);
        const IUNIGeneratorePtr g = Carica({{"Tipologia", c.tipologia}, {"TipoSistema", 1}});
        if (!c.classe) {
            EXPECT_EQ(g, nullptr);
            continue;
        }
        // A null generator would be dereferenced on the next line, so this has to end the test and
        // not just record a failure.
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->GetItemName(), c.classe);
    }
    // The generators pile up in the same plant during the loop. Seven rows name a class, so a
    // count other than seven means that a row said to create nothing left something behind, or
    // that one was added twice.
    EXPECT_EQ(centrale->GetGeneratori()->GetCount(), 7);
}

// A null kind must be skipped quietly, even if the row has other data such as a power. It is
// neither an error nor a default kind.
TEST_F(CaricamentoGeneratori, UnaTipologiaNullaNonCreaNulla)
{
    EXPECT_EQ(Carica({{"Tipologia", Variant::Null()}, {"Potenza", 20.0}}), nullptr);
    EXPECT_EQ(centrale->GetGeneratori()->GetCount(), 0);
}

// Heat pumps and cogenerators, unlike unknown kinds, must not be skipped: dropping them quietly
// would leave a plant that looks complete. The load stops with an exception that names the
// operation.
TEST_F(CaricamentoGeneratori, PompeDiCaloreECogeneratoriSonoRifiutatiSenzaCreareNulla)
{
    const struct {
        int tipologia;
        const char *messaggio;
    } casi[] = {
        {2, "Operazione non ancora disponibile: TEngineLoader.LoadPompaDiCalore"},
        {3, "Operazione non ancora disponibile: TEngineLoader.LoadCogeneratore"},
        {128 + 2, "Operazione non ancora disponibile: TEngineLoader.LoadPompaDiCalore"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.tipologia);
        try {
            Carica({{"Tipologia", c.tipologia}, {"TipoSistema", 1}});
            // Reached when Carica returns normally, which is the failure here. ADD_FAILURE does
            // not stop the test, so the remaining kinds are still tried.
            ADD_FAILURE() << "no refusal";
        } catch (const EUNIException &e) {
            EXPECT_STREQ(e.what(), c.messaggio);
        }
        // Checked after each refusal, so the exception has to come before anything is added to the
        // plant. The third kind, 130, is 2 once masked and must be refused with the same message
        // as 2.
        EXPECT_EQ(centrale->GetGeneratori()->GetCount(), 0);
    }
}

// ---------------------------------------------------------------------------
// Fuel and the columns every kind shares

TEST_F(CaricamentoGeneratori, IlCombustibileDecideTraCombustioneEBiomassa)
{
    // Both fuels must be in the engine before the rows are loaded. Kind 1 covers boilers and
    // biomass generators alike, and the type of the fuel found decides which class is created.
    Combustibile(10, TUNICombustibileTipo::ueBiomasse);
    const IUNICombustibilePtr metano = Combustibile(11, TUNICombustibileTipo::ueMetano);

    const IUNIGeneratorePtr legna = Carica({{"Tipologia", 1}, {"TipoSistema", 1}, {"Combustibile", 10}, {"bioTipo", 2}});
    // Checked first because the following lines dereference the generator, and then its fuel.
    ASSERT_NE(legna, nullptr);
    EXPECT_EQ(legna->GetItemName(), "GeneratoreBiomasse");
    ASSERT_NE(legna->GetCombustibile(), nullptr);
    EXPECT_EQ(legna->GetCombustibile()->GetID(), 10);
    EXPECT_EQ(AsIntf<IUNIGeneratoreBiomasse>(legna)->GetBiomasseTipo(),
              TUNIGeneratoreBiomasseTipo::ueGeneratoreBiomasseCaricamentoAutomatico);

    const IUNIGeneratorePtr caldaia = Carica({{"Tipologia", 1}, {"TipoSistema", 1}, {"Combustibile", 11}});
    EXPECT_EQ(caldaia->GetItemName(), "GeneratoreCombustione");
    // Identity and not equal IDs: the boiler must refer to the engine's own fuel object, so that a
    // later change to the fuel reaches it.
    EXPECT_TRUE(SameObject(caldaia->GetCombustibile(), metano));

    // A fuel that was not loaded: a plain boiler, without fuel (never the grid electricity).
    const IUNIGeneratorePtr orfano = Carica({{"Tipologia", 1}, {"TipoSistema", 1}, {"Combustibile", 99}, {"bioTipo", 2}});
    // The row fills bioTipo and still gives a plain boiler, so that column does not choose the
    // class. Nothing can be known of fuel 99's type, hence the fallback.
    EXPECT_EQ(orfano->GetItemName(), "GeneratoreCombustione");
    EXPECT_EQ(orfano->GetCombustibile(), nullptr);
    // The ID named in the row is kept although no fuel object goes with it, so the dangling
    // reference can still be told from a row without a fuel.
    EXPECT_EQ(orfano->GetIDCombustibile(), 99);

    // No fuel named: the grid electricity.
    const IUNIGeneratorePtr elettrico = Carica({{"Tipologia", 1}, {"TipoSistema", 1}, {"Combustibile", 0}});
    // Zero means that no fuel was chosen and leads to the grid electricity, whereas 99 above, an
    // ID that was not found, leads to no fuel at all.
    EXPECT_TRUE(SameObject(elettrico->GetCombustibile(), engine->GetEnergiaElettrica()));
}

TEST_F(CaricamentoGeneratori, LeColonneComuniArrivanoAOgniTipo)
{
    engine->SetTipoIntervento(TUNITipoIntervento::ueInterventoRistrutturazione);
    // Water heaters, kind 5, are not in this list: their own test loads them without a TipoSistema
    // and expects hot water as their one service.
    for (const int tipologia : {1, 4, 6, 7}) {
        SCOPED_TRACE(tipologia);
        const IUNIGeneratorePtr g = Carica({{"Tipologia", tipologia},
                                            {"TipoSistema", 3},
                                            {"Potenza", 24.5},
                                            {"PotenzaCircolatore", 60.0},
                                            {"PotenzaScambiatore", 18.0},
                                            {"Escludi", true}});
        ASSERT_NE(g, nullptr);
        // TipoSistema 3 stands for both services together. The comparison is on the whole set, so
        // an extra service such as cooling would fail too.
        EXPECT_EQ(g->GetServizi(), (TUNIServizi{H, W}));
        // The three powers differ from one another, so a column that ends up in another's property
        // is noticed.
        EXPECT_DOUBLE_EQ(g->GetPnh(), 24.5);
        EXPECT_DOUBLE_EQ(g->GetPaux(), 60.0);
        EXPECT_DOUBLE_EQ(g->GetPotenzaScambiatore(), 18.0);
        EXPECT_TRUE(g->GetEscludi());
    }
}

// A system type without a usable service is treated more strictly than an unknown kind: the kind
// is skipped, while this stops the load with an exception that passes through Carica to the
// caller.
TEST_F(CaricamentoGeneratori, UnTipoSistemaSenzaRiscaldamentoNeAcquaCaldaFermaIlCaricamento)
{
    // Cooling alone (4) is no service of a boiler: the engine refuses it.
    EXPECT_THROW(Carica({{"Tipologia", 1}, {"TipoSistema", 4}}), EUNIException);
}

// ---------------------------------------------------------------------------
// Combustion generators

TEST_F(CaricamentoGeneratori, OgniColonnaDellaCaldaiaRaggiungeLaSuaProprieta)
{
    using G = IUNIGeneratoreCombustione;
    // Distinct values, so that two columns swapped show.
    const struct {
        // The column name has two uses, as the key written in the row and as the label of a
        // failure.
        const char *colonna;
        double valore;
        // Reads back the property that the column should reach. Keeping the getter beside the name
        // and the value means that a new column needs one new line here and nothing else.
        std::function<double(const G &)> leggi;
    } casi[] = {
        {"PotenzaFocolare", 26.1, [](const G &g) { return g.GetPcn(); }},
        {"RTU100", 93.2, [](const G &g) { return g.Geteta100(); }},
        {"RTU30", 96.3, [](const G &g) { return g.Geteta30(); }},
        {"PPompa", 71.0, [](const G &g) { return g.GetPpo(); }},
        {"PBruciatore", 42.0, [](const G &g) { return g.GetPbr(); }},
        {"Pf", 7.1, [](const G &g) { return g.GetPchon(); }},
        {"Pfbs", 0.3, [](const G &g) { return g.GetPchoff(); }},
        {"Pd", 1.4, [](const G &g) { return g.GetPgnenv(); }},
        {"RProd", 88.5, [](const G &g) { return g.Getetagn(); }},
        {"Pcnmin", 8.2, [](const G &g) { return g.GetPcnmin(); }},
        {"Pfmin", 5.3, [](const G &g) { return g.GetPchonmin(); }},
        {"Pbrmin", 21.0, [](const G &g) { return g.GetPbrmin(); }},
        {"n", 0.11, [](const G &g) { return g.Getn(); }},
        {"m", 0.12, [](const G &g) { return g.Getm(); }},
        {"p", 0.13, [](const G &g) { return g.Getp(); }},
        {"Pint", 7.7, [](const G &g) { return g.GetPint(); }},
        {"Pl0", 140.0, [](const G &g) { return g.GetPgnl0(); }},
        {"WPn", 90.0, [](const G &g) { return g.GetWPn(); }},
        {"WPint", 45.0, [](const G &g) { return g.GetWPint(); }},
        {"WP0", 12.0, [](const G &g) { return g.GetWP0(); }},
        {"DTwfl", 17.0, [](const G &g) { return g.GetDeltaTwfl(); }},
        {"DTwflmin", 9.0, [](const G &g) { return g.GetDeltaTwflmin(); }},
        {"O2fldry", 4.5, [](const G &g) { return g.GetO2fldry(); }},
        {"O2fldrymin", 6.5, [](const G &g) { return g.GetO2fldrymin(); }},
        {"Tair", 14.0, [](const G &g) { return g.GetTair(); }},
    };
    // One row carries all the columns, so that a value read from the wrong column meets a
    // different number. Loading a row per column would not show a swap as clearly.
    Riga riga{{"Tipologia", 1}, {"TipoSistema", 3}};
    for (const auto &c : casi) riga.push_back({c.colonna, c.valore});
    // Flags and codes are added apart from the table above, because they are compared with
    // booleans and enumerators and not with a number.
    riga.insert(riga.end(), {{"CalcoloAcsSeparato", true},
                             {"NoPerditeCaricoNullo", true},
                             {"TipoCombustione", 1},
                             {"Ubicazione", 3},
                             {"TipoBruciatore", 1},
                             {"MetodoCalcolo", 2},
                             {"TipoModulo", 1},
                             {"RipartizioneCarico", 1},
                             {"bioFluido", 1}});
    const auto g = AsIntf<G>(Carica(riga));
    // Has to stop the test, since the loop below dereferences g for every column.
    ASSERT_NE(g, nullptr);
    for (const auto &c : casi) {
        SCOPED_TRACE(c.colonna);
        EXPECT_DOUBLE_EQ(c.leggi(*g), c.valore);
    }
    // The column is called CalcoloAcsSeparato and the property PrioritaAcquaCalda; searching for
    // one name will not find the other.
    EXPECT_TRUE(g->GetPrioritaAcquaCalda());
    EXPECT_TRUE(g->GetNoPerditeCaricoNullo());
    EXPECT_EQ(g->GetTipo(), TUNIGeneratoreCombustioneTipo::ueGeneratoreCombustioneCondensazione);
    // Outdoors is code 3 in this column but code 1 in UbicazioneTele, the column of district
    // heating. The two codings must not share one conversion.
    EXPECT_EQ(g->GetUbicazione(), TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneEsterno);
    EXPECT_EQ(g->GetBruciatore(), TUNIGeneratoreCombustioneBruciatore::ueGeneratoreCombustioneBruciatoreAriaSoffiata);
    EXPECT_EQ(g->GetMetodoCalcolo(), TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoSemplificato);
    EXPECT_EQ(g->GetModulazione(), TUNIGeneratoreCombustioneModulazione::ueGeneratoreCombustioneMultistadio);
    EXPECT_EQ(g->GetRipartizioneCarico(), TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoUniforme);
    // bioFluido is read for an ordinary boiler as well: this row names no biomass fuel, and the
    // heat carrier still becomes air.
    EXPECT_EQ(g->GetFluidoTermovettore(), TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
    // Not entered: fixed.
    EXPECT_DOUBLE_EQ(g->GetHUMair(), 0.5);
    EXPECT_DOUBLE_EQ(g->GetHUMfl(), 1.0);
}

TEST_F(CaricamentoGeneratori, UnCodiceFuoriDominioFermaIlCaricamentoNominandoGeneratoreEColonna)
{
    // The positive codes lie just past the last one that another test here accepts, where there is
    // one: Ubicazione takes 3, UbicazioneTele 1, TipoCollettore 4 and TipologiaSolare 1. The -1
    // checks the lower end, which a test against the upper limit alone would let through.
    const struct {
        Riga riga;
        const char *colonna;
        int valore;
    } casi[] = {
        {{{"Tipologia", 1}, {"TipoCombustione", 3}}, "TipoCombustione", 3},
        {{{"Tipologia", 1}, {"MetodoCalcolo", -1}}, "MetodoCalcolo", -1},
        {{{"Tipologia", 1}, {"Ubicazione", 4}}, "Ubicazione", 4},
        {{{"Tipologia", 4}, {"UbicazioneTele", 2}}, "UbicazioneTele", 2},
        {{{"Tipologia", 7}, {"TipoCollettore", 5}}, "TipoCollettore", 5},
        {{{"Tipologia", 7}, {"TipologiaSolare", 2}}, "TipologiaSolare", 2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.colonna);
        // The cases are const, so the row is copied before the system type is added. The system
        // type is valid, which leaves the bad code as the one reason to refuse the row.
        Riga riga = c.riga;
        riga.push_back({"TipoSistema", 1});
        try {
            Carica(riga);
            ADD_FAILURE() << "accepted";
        } catch (const EUNIException &e) {
            // The whole text is compared, because the user finds the faulty record through it. If
            // the node's ID were 7, the first case would read "Generatore 7: Valore 3 non valido
            // per TipoCombustione".
            EXPECT_EQ(std::string(e.what()), "Generatore " + std::to_string(ultimoID) + ": Valore " +
                                                 std::to_string(c.valore) + " non valido per " + c.colonna);
        }
    }
}

// ---------------------------------------------------------------------------
// District heating, water heaters, electric generators

TEST_F(CaricamentoGeneratori, TeleriscaldamentoCoefficienteNotoSoloSeScrittoEUbicazione)
{
    // Kss is missing from this row, and the generator must remember that the coefficient is
    // unknown. UbicazioneTele 0 is the boiler room.
    const auto ignoto = AsIntf<IUNITeleriscaldamento>(
        Carica({{"Tipologia", 4}, {"TipoSistema", 1}, {"teleTss", 70.0}, {"UbicazioneTele", 0}}));
    EXPECT_FALSE(ignoto->GetKssNoto());
    EXPECT_DOUBLE_EQ(ignoto->GetTss(), 70.0);
    EXPECT_EQ(ignoto->GetUbicazione(), TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica);

    // Here Kss is written as 0. Known or unknown depends on whether the column has a value, so a
    // test for a non-zero number would get this row wrong.
    const auto noto = AsIntf<IUNITeleriscaldamento>(
        Carica({{"Tipologia", 4}, {"TipoSistema", 1}, {"Kss", 0.0}, {"UbicazioneTele", 1}}));
    EXPECT_TRUE(noto->GetKssNoto()); // zero is a known coefficient too
    EXPECT_DOUBLE_EQ(noto->GetKss(), 0.0);
    EXPECT_EQ(noto->GetUbicazione(), TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneEsterno);
}

TEST_F(CaricamentoGeneratori, ScaldaAcquaRendimentoDaTabellaODaRProd)
{
    // Appliance type 0 takes its efficiency from RProd, so the 83 entered comes back unchanged.
    const auto libero =
        AsIntf<IUNIScaldaAcqua>(Carica({{"Tipologia", 5}, {"TipoApparecchio", 0}, {"RProd", 83.0}}));
    EXPECT_DOUBLE_EQ(libero->Getetagn(), 83.0);
    // The row has no TipoSistema, yet the service is hot water: for this kind it does not have to
    // be entered.
    EXPECT_EQ(libero->GetServizi(), (TUNIServizi{W}));

    const auto gas = AsIntf<IUNIScaldaAcqua>(
        Carica({{"Tipologia", 5}, {"TipoApparecchio", 1}, {"VersioneApparecchio", 3}, {"RProd", 83.0}}));
    EXPECT_EQ(gas->GetTipoApparecchio(), TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoGasIstantaneo);
    EXPECT_EQ(gas->GetVersione(), TUNIGeneratoreApparecchioVersione::ueGeneratoreApparecchioVersioneTipoCSenzaPilota);
    // Same RProd as above, but for a gas appliance the type and version decide, and the 83 gives
    // way to the table's 80.
    EXPECT_DOUBLE_EQ(gas->Getetagn(), 80.0);

    // A gas heater of a direct-fired version: the engine refuses the pair.
    EXPECT_THROW(Carica({{"Tipologia", 5}, {"TipoApparecchio", 1}, {"VersioneApparecchio", 4}}), EUNIException);
}

TEST_F(CaricamentoGeneratori, IlGeneratoreElettricoUsaSempreLaRete)
{
    // Methane is really loaded and the row below names it, so the look-up could succeed. Without
    // it the test would not show that an electric generator disregards the fuel column.
    Combustibile(11, TUNICombustibileTipo::ueMetano);
    const IUNIGeneratorePtr g = Carica({{"Tipologia", 6}, {"TipoSistema", 1}, {"Combustibile", 11}, {"RProd", 99.0}});
    EXPECT_TRUE(SameObject(g->GetCombustibile(), engine->GetEnergiaElettrica()));
    // The efficiency is still the one entered: the kind fixes the fuel and leaves RProd to the
    // user.
    EXPECT_DOUBLE_EQ(AsIntf<IUNIGeneratoreElettrico>(g)->Getetagn(), 99.0);
}

// ---------------------------------------------------------------------------
// Solar thermal

TEST_F(CaricamentoGeneratori, TipoCollettoreDaZeroATreELeTabelleInverse)
{
    using C = TUNIGeneratoreSolareTermicoCollettore;
    // Codes 2 and 3 share the same coefficients, so for those two it is the collector type that
    // shows whether the codes were swapped.
    const struct {
        int codice;
        C tipo;
        double eta0, a1;
    } casi[] = {
        {0, C::ueGeneratoreSolareTermicoCollettoreNonVetrato, 0.76, 15.0},
        {1, C::ueGeneratoreSolareTermicoCollettorePianoVetrato, 0.78, 3.5},
        {2, C::ueGeneratoreSolareTermicoCollettoreSottovuotoCircolare, 0.9, 1.8},
        {3, C::ueGeneratoreSolareTermicoCollettoreSottovuotoPiano, 0.9, 1.8},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.codice);
        // eta0 and a1 are filled with values that no collector type has. Code 1 must give 0.78 and
        // 3.5, and a 0.5 or a 9.0 coming back would mean that the row had overridden the table.
        const auto s = AsIntf<TUNIGeneratoreST>(Carica(
            {{"Tipologia", 7}, {"TipoSistema", 2}, {"TipoCollettore", c.codice}, {"eta0", 0.5}, {"a1", 9.0}}));
        EXPECT_TRUE(s->GetUsaTipoCollettore());
        EXPECT_EQ(s->GetTipoCollettore(), c.tipo);
        EXPECT_DOUBLE_EQ(s->Geteta0(), c.eta0);
        EXPECT_DOUBLE_EQ(s->Geta1(), c.a1);
    }
}

TEST_F(CaricamentoGeneratori, SolareTermicoCalcolatoDaiDatiDelCampo)
{
    // TipoCollettore 4 is the code for coefficients entered by hand, the counterpart of the codes
    // 0 to 3 in the previous test. MetodoCalcoloST 0 asks for the production to be worked out from
    // the field's data.
    const auto s = AsIntf<TUNIGeneratoreST>(Carica({{"Tipologia", 7},
                                                    {"TipoSistema", 2},
                                                    {"MetodoCalcoloST", 0},
                                                    {"AreaCaptante", 6.5},
                                                    {"solOrientamento", -30.0},
                                                    {"solInclinazione", 45.0},
                                                    {"Albedo", " 0.2 0.2 0.3 0.3 0.4 0.4 0.4 0.4 0.3 0.3 0.2 0.2"},
                                                    {"TipoCollettore", 4},
                                                    {"eta0", 0.81},
                                                    {"a1", 3.9},
                                                    {"a2", 0.012},
                                                    {"IAM", 0.95},
                                                    {"TipologiaSolare", 1},
                                                    {"WPn", 35.0},
                                                    {"TipoTubazioni", 1}}));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->GetCalcoloEsterno());
    EXPECT_DOUBLE_EQ(s->GetSuperficieCaptazione(), 6.5);
    EXPECT_DOUBLE_EQ(s->GetAzimuth(), -30.0);
    EXPECT_DOUBLE_EQ(s->GetTilt(), 45.0);
    // The albedo is one text with twelve numbers, and months count from 1. The first, the last and
    // one in the middle are checked: the fifth number is the first 0.4, so a series that starts
    // one month late would give 0.3 there.
    EXPECT_DOUBLE_EQ(s->GetAlbedo()->GetValue(1), 0.2);
    EXPECT_DOUBLE_EQ(s->GetAlbedo()->GetValue(5), 0.4);
    EXPECT_DOUBLE_EQ(s->GetAlbedo()->GetValue(12), 0.2);
    // With the type not in use, the coefficients below must be the row's own, 0.81, 3.9 and 0.012,
    // and not those of a table.
    EXPECT_FALSE(s->GetUsaTipoCollettore());
    EXPECT_DOUBLE_EQ(s->Geteta0(), 0.81);
    EXPECT_DOUBLE_EQ(s->Geta1(), 3.9);
    EXPECT_DOUBLE_EQ(s->Geta2(), 0.012);
    EXPECT_DOUBLE_EQ(s->GetIAM(), 0.95);
    EXPECT_EQ(s->GetSistema(), TUNIGeneratoreSolareTermicoSistema::ueGeneratoreSolareTermicoSistemaDiretto);
    // WPn is the same column that holds a pump power for combustion generators; each kind reads it
    // into its own property.
    EXPECT_DOUBLE_EQ(s->GetWPn(), 35.0);
    EXPECT_FALSE(s->GetCalcolaWPn()); // an entered pump power is not worked out from the area
    EXPECT_EQ(s->GetTipoTubazioni(), TUNIGeneratoreSolareTermicoTubazioni::ueGeneratoreSolareTermicoTubazioniNonIsolate);
    // The solar fuel, whatever the row names.
    EXPECT_TRUE(SameObject(s->GetCombustibile(), engine->GetCombustibileSolare()));
}

TEST_F(CaricamentoGeneratori, SolareTermicoDaCalcoloEsternoPrendeLeQuattroSerie)
{
    // MetodoCalcoloST 1 takes the production from monthly series worked out elsewhere.
    // AreaCaptante is filled in on purpose: the area must still be 0 at the end, which would prove
    // nothing if the column were empty.
    const auto s = AsIntf<IUNIGeneratoreST>(Carica({{"Tipologia", 7},
                                                    {"TipoSistema", 3},
                                                    {"MetodoCalcoloST", 1},
                                                    {"EstH", "  1.0  2.0  3.0  4.0  5.0  6.0  7.0  8.0  9.0 10.0 11.0 12.0"},
                                                    {"EstW", " 21.0 22.0 23.0 24.0 25.0 26.0 27.0 28.0 29.0 30.0 31.0 32.0"},
                                                    {"QauxH", "  0.1  0.2  0.3  0.4  0.5  0.6  0.7  0.8  0.9  1.0  1.1  1.2"},
                                                    {"QauxW", ""},
                                                    {"AreaCaptante", 6.5}}));
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->GetCalcoloEsterno());
    // The series have different ranges, so mixing up services or quantities shows at once. In
    // month 3 the output is 3 for heating and 23 for hot water, and the auxiliary energy for
    // heating is 0.3.
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(m);
        EXPECT_DOUBLE_EQ(s->GetQsolout()->GetServizio(H)->GetValue(m), m);
        EXPECT_DOUBLE_EQ(s->GetQsolout()->GetServizio(W)->GetValue(m), 20 + m);
        // The product 0.1 * m is rounded in binary and need not equal the decimal read from the
        // text, hence the small tolerance.
        EXPECT_NEAR(s->GetQgnaux()->GetServizio(H)->GetValue(m), 0.1 * m, 1e-12);
        EXPECT_DOUBLE_EQ(s->GetQgnaux()->GetServizio(W)->GetValue(m), 0);
    }
    // The field's own data are not read by this method.
    EXPECT_DOUBLE_EQ(s->GetSuperficieCaptazione(), 0);
}

TEST_F(CaricamentoGeneratori, SolareFirstPortaIlSolareInTestaAllOrdineDiCarico)
{
    // The boiler is loaded first so that there is something to go in front of. The two solar rows
    // are identical and differ in the flag alone, so their final places depend on nothing else.
    const IUNIGeneratorePtr caldaia = Carica({{"Tipologia", 1}, {"TipoSistema", 3}});
    const IUNIGeneratorePtr ultimo = Carica({{"Tipologia", 7}, {"TipoSistema", 2}}, false);
    // Loaded last and expected first: with the flag set the generator goes to the head of the
    // list, ahead of the boiler and of the solar generator already there.
    const IUNIGeneratorePtr primo = Carica({{"Tipologia", 7}, {"TipoSistema", 2}}, true);
    const IUNIGeneratoriPtr g = centrale->GetGeneratori();
    // The positions below are read without further checks, so a wrong count must end the test
    // here. Positions start from 0, unlike the months of the series.
    ASSERT_EQ(g->GetCount(), 3);
    EXPECT_TRUE(SameObject(g->GetItem(0), primo));
    EXPECT_TRUE(SameObject(g->GetItem(1), caldaia));
    EXPECT_TRUE(SameObject(g->GetItem(2), ultimo));
}

} // namespace
} // namespace kelvo::engine::testing

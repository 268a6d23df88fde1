// Electric plants with their photovoltaic generators, and heating plants with
// their air-handling unit, tanks, generators and distributions, loaded from
// small documents.

#include "LoaderProva.h"

#include "document/TreeKinds.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/GeneratoriFotovoltaico.h"
#include "engine/plants/Tubazioni.h"

#include <cmath>
#include <map>
#include <numbers>

namespace kelvo::engine::testing {
namespace {

// Tree kinds the queries do not look at; any kind serves.
constexpr int kCentraleElettrica = 115;
constexpr int kGeneratoreElettrico = 56;
constexpr int kAccumulo = 57;

// Generator kinds of GeneratoriTermici.Tipologia.
constexpr int kTeleriscaldamento = 4;

// Distribution carriers (Distribuzione.Fluido) and pipe carriers (Distribuzione_Tubazioni.Fluido).
constexpr int kAcqua = 1, kAria = 2, kAcquaAria = 3;
constexpr int kTuboAcqua = 0, kTuboAria = 1;

constexpr TDateTime kData2014 = 41950;  // 2014-11-07: the old rules
constexpr TDateTime kData2016 = 42370;  // 2016-01-01: the 2015 rules

// A document of plants written row by row, and the loading of steps 7 and 8.
struct CentraliProva : LoaderProva {
    std::unique_ptr<TEngineLoader> loader;
    IUNIEnginePtr engine;
    int zona = 0;

    void SetUp() override
    {
        LoaderProva::SetUp();
        zona = Nodo("Zona", Null(), document::tree::kZonaTermica);
    }
    void TearDown() override
    {
        engine.reset();
        loader.reset();
        LoaderProva::TearDown();
    }

    int UltimoID(const std::string &tabella) { return Valore("SELECT Max(ID) FROM " + tabella).AsInteger(); }

    // A heating plant; named by the zone unless told otherwise.
    int Centrale(Riga valori = {}, bool nominata = true, bool scenario = false)
    {
        const int id = Nodo("Centrale", Null(), document::tree::kCentraleTermica, scenario);
        valori.insert(valori.begin(), {"ID", id});
        Inserisci("CentraliTermiche", valori);
        if (nominata) Inserisci("Zone_Centrali", {{"IDZona", zona}, {"IDCentrale", id}, {"Servizi", 7}});
        return id;
    }
    // A tank in the storage folder of the plant.
    int Accumulo(int centrale, Riga valori, bool scenario = false)
    {
        const int cartella = Nodo("Accumuli", centrale, document::tree::kAccumuli);
        const int id = Nodo("Accumulo", cartella, kAccumulo, scenario);
        valori.insert(valori.begin(), {"ID", id});
        Inserisci("Accumuli", valori);
        return id;
    }
    // A district-heating generator of the services (bits 1 heating, 2 hot water, 4 cooling).
    int Generatore(int centrale, int tipoSistema, bool scenario = false)
    {
        const int id = Nodo("Generatore", centrale, document::tree::kGeneratoreTermico, scenario);
        Inserisci("GeneratoriTermici", {{"ID", id}, {"Tipologia", kTeleriscaldamento}, {"TipoSistema", tipoSistema}});
        return id;
    }
    // A distribution row: primary of the plant's service unless told otherwise.
    int Distribuzione(const Variant &centrale, int servizio, Riga valori = {}, bool primario = true)
    {
        valori.insert(valori.begin(), {{"IDCentrale", centrale},
                                       {"Servizio", servizio},
                                       {"Primario", primario},
                                       {"Nome", "D" + std::to_string(UltimoID("Distribuzione") + 1)}});
        Inserisci("Distribuzione", valori);
        return UltimoID("Distribuzione");
    }
    int Tubo(Riga valori)
    {
        Inserisci("Tubazioni", valori);
        return UltimoID("Tubazioni");
    }
    void TuboDistribuzione(int distribuzione, int fluido, int tubo, Riga valori = {},
                           const std::string &tabella = "Distribuzione_Tubazioni")
    {
        valori.insert(valori.begin(), {{"ParentID", distribuzione}, {"Fluido", fluido}, {"TuboID", tubo}});
        Inserisci(tabella, valori);
    }

    // A loader with a fresh engine of the national class, whatever the
    // document's method.
    void NuovoMotore()
    {
        loader = std::make_unique<TEngineLoader>(*doc);
        loader->CreaEngine(document::TEngineClass::UNIEngine, false);
        engine = loader->GetEngine();
    }
    // Steps 7 and 8 on a new engine of the rules in force at the date.
    void Carica(TDateTime data = kData2016)
    {
        NuovoMotore();
        engine->SetDataApplicazione(data);
        loader->LoadCentraliElettriche();
        loader->LoadCentraliTermiche();
    }
    IUNICentraleTermicaPtr Caricata(int id) { return engine->GetCentraliTermiche()->FindByID(id); }

    // One row of a table opened as the loader reads it.
    std::unique_ptr<db::TQXQuery> Record(const std::string &sql, int id) { return loader->Apri(sql, id); }
};

// ---------------------------------------------------------------------------
// Which plants are loaded

using QualiCentrali = CentraliProva;

TEST_F(QualiCentrali, SoltantoLeCentraliNominateDaUnaZonaConTuttoCiòCheContengono)
{
    const int nominata = Centrale({{"DistribuzioneSecondaria", true}});
    const int ignorata = Centrale({{"DistribuzioneSecondaria", true}}, false);
    for (int c : {nominata, ignorata}) {
        Accumulo(c, {{"KNoto", true}, {"k", 2.0}});
        Generatore(c, 1);
        Distribuzione(c, 0, {{"Fluido", kAcqua}});
        Distribuzione(c, 0, {{"Fluido", kAcqua}}, false);
    }
    Carica();

    ASSERT_EQ(engine->GetCentraliTermiche()->GetCount(), 1);
    const IUNICentraleTermicaPtr c = Caricata(nominata);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetAccumuli()->GetCount(), 1);
    EXPECT_EQ(c->GetGeneratori()->GetCount(), 1);
    EXPECT_EQ(c->GetDistribuzioneSecondariaRiscaldamento()->GetCount(), 1);
    EXPECT_TRUE(c->GetDistribuzioneRiscaldamento()->GetFluidoTermovettore().Contains(
        TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua));
}

TEST_F(QualiCentrali, SenzaRigheInZoneCentraliNessunaCentrale)
{
    const int c = Centrale({}, false);
    Accumulo(c, {{"KNoto", true}});
    Generatore(c, 3);
    Distribuzione(c, 0, {{"Fluido", kAcqua}});
    Carica();
    EXPECT_EQ(engine->GetCentraliTermiche()->GetCount(), 0);
}

TEST_F(QualiCentrali, LeRigheDegliScenariNonArrivanoAlMotore)
{
    // A scenario plant named by the zone, and scenario rows inside a project plant.
    Centrale({}, true, true);
    const int c = Centrale();
    Accumulo(c, {{"KNoto", true}}, true);
    Generatore(c, 1, true);
    Generatore(c, 1);
    const int ce = Nodo("FV", Null(), kCentraleElettrica, true);
    Inserisci("CentraliElettriche", {{"ID", ce}});
    const int g = Nodo("Campo", ce, kGeneratoreElettrico);
    Inserisci("GeneratoriElettrici", {{"ID", g}, {"Tipologia", 1}});
    const int ce2 = Nodo("FV", Null(), kCentraleElettrica);
    Inserisci("CentraliElettriche", {{"ID", ce2}});
    const int g2 = Nodo("Campo", ce2, kGeneratoreElettrico, true);
    Inserisci("GeneratoriElettrici", {{"ID", g2}, {"Tipologia", 1}});
    Carica();

    EXPECT_EQ(engine->GetCentraliElettriche()->GetCount(), 0);
    ASSERT_EQ(engine->GetCentraliTermiche()->GetCount(), 1);
    const IUNICentraleTermicaPtr p = Caricata(c);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetAccumuli()->GetCount(), 0);
    EXPECT_EQ(p->GetGeneratori()->GetCount(), 1);
}

// ---------------------------------------------------------------------------
// Electric plants and photovoltaic generators

using CentraliElettriche = CentraliProva;

TEST_F(CentraliElettriche, UnaCentraleSoloConGeneratoriEOgniRigaUnGeneratoreDellaSua)
{
    const int cartella = Nodo("Centrali elettriche", Null(), document::tree::kCentraliElettriche);
    const int a = Nodo("A", cartella, kCentraleElettrica);
    const int vuota = Nodo("Vuota", cartella, kCentraleElettrica);
    const int b = Nodo("B", cartella, kCentraleElettrica);
    for (int id : {a, vuota, b}) Inserisci("CentraliElettriche", {{"ID", id}});
    std::vector<int> ga, gb;
    for (int i = 0; i < 2; ++i) ga.push_back(Nodo("Campo", a, kGeneratoreElettrico));
    gb.push_back(Nodo("Campo", b, kGeneratoreElettrico));
    for (int id : ga) Inserisci("GeneratoriElettrici", {{"ID", id}, {"Tipologia", 1}});
    for (int id : gb) Inserisci("GeneratoriElettrici", {{"ID", id}, {"Tipologia", 1}});
    // A heating plant linked to B, and one to the plant without generators.
    const int cb = Centrale({{"ID_FV", b}});
    const int cv = Centrale({{"ID_FV", vuota}});
    Carica();

    const IUNICentraliElettrichePtr ce = engine->GetCentraliElettriche();
    ASSERT_EQ(ce->GetCount(), 2);
    EXPECT_EQ(ce->GetItem(0)->GetID(), a);
    EXPECT_EQ(ce->GetItem(1)->GetID(), b);
    ASSERT_EQ(ce->GetItem(0)->GetGeneratori()->GetCount(), 2);
    EXPECT_EQ(ce->GetItem(0)->GetGeneratori()->GetItem(0)->GetID(), ga[0]);
    EXPECT_EQ(ce->GetItem(0)->GetGeneratori()->GetItem(1)->GetID(), ga[1]);
    EXPECT_EQ(ce->GetItem(1)->GetGeneratori()->GetCount(), 1);

    EXPECT_EQ(Caricata(cb)->GetCentraleElettrica()->GetCentraleElettrica(), ce->GetItem(1));
    EXPECT_EQ(Caricata(cv)->GetCentraleElettrica()->GetCentraleElettrica(), nullptr);
    EXPECT_EQ(Caricata(cv)->GetCentraleElettrica()->GetIDCentraleElettrica(), 0);
}

TEST_F(CentraliElettriche, DueCentraliAllaStessaPosizioneRestanoUnaPerID)
{
    // Top-level nodes: both plants at position 1, so their rows interleave.
    const int a = Nodo("A", Null(), kCentraleElettrica);
    const int b = Nodo("B", Null(), kCentraleElettrica);
    std::map<int, std::vector<int>> generatori;
    for (int c : {a, b}) {
        Inserisci("CentraliElettriche", {{"ID", c}});
        for (int i = 0; i < 2; ++i) {
            const int g = Nodo("Campo", c, kGeneratoreElettrico);
            Inserisci("GeneratoriElettrici", {{"ID", g}, {"Tipologia", 1}});
            generatori[c].push_back(g);
        }
    }
    Carica();
    ASSERT_EQ(engine->GetCentraliElettriche()->GetCount(), 2);
    for (int c : {a, b}) {
        const IUNIGeneratoriFVPtr g = engine->GetCentraliElettriche()->FindByID(c)->GetGeneratori();
        ASSERT_EQ(g->GetCount(), 2);
        EXPECT_EQ(g->GetItem(0)->GetID(), generatori[c][0]);
        EXPECT_EQ(g->GetItem(1)->GetID(), generatori[c][1]);
    }
}

TEST_F(CentraliElettriche, UnCampoCalcolatoPrendeLaGeometriaEUnoEsternoLaProduzioneEpv)
{
    const std::string epv = "  1.0  2.0  3.0  4.0  5.0  6.0  7.0  8.0  9.0 10.0 11.0 12.5";
    const std::string albedo = "0.200.210.220.230.240.250.260.270.280.290.300.31";
    const struct {
        int tipologia, metodo;
        bool esterno;
    } casi[] = {{1, 0, false}, {1, 1, true}, {1, 2, true}, {2, 0, true}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(std::to_string(caso.tipologia) + "/" + std::to_string(caso.metodo));
        const int ce = Nodo("FV", Null(), kCentraleElettrica);
        Inserisci("CentraliElettriche", {{"ID", ce}});
        const int g = Nodo("Campo", ce, kGeneratoreElettrico);
        Inserisci("GeneratoriElettrici", {{"ID", g},
                                          {"Tipologia", caso.tipologia},
                                          {"MetodoCalcolo", caso.metodo},
                                          {"Epv", epv},
                                          {"solOrientamento", 30.0},
                                          {"solInclinazione", 15.0},
                                          {"Albedo", albedo},
                                          {"EfficienzaSistema", 0.8},
                                          {"AreaCaptante", 20.0},
                                          {"Potenza", 3.0}});
        NuovoMotore();
        loader->LoadCentraliElettriche();
        const IUNIGeneratoreFVPtr fv =
            engine->GetCentraliElettriche()->FindByID(ce)->GetGeneratori()->FindByID(g);
        ASSERT_NE(fv, nullptr);

        EXPECT_EQ(fv->GetCalcoloEsterno(), caso.esterno);
        EXPECT_EQ(fv->GetTipoCalcolo(), TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaPotenza);
        EXPECT_DOUBLE_EQ(fv->GetSuperficieCaptazione(), 20);
        EXPECT_DOUBLE_EQ(fv->GetPotenzaPicco(), 3);
        if (caso.esterno) {
            EXPECT_DOUBLE_EQ(fv->GetQelout()->GetValue(1), 1);
            EXPECT_DOUBLE_EQ(fv->GetQelout()->GetValue(12), 12.5);
            EXPECT_DOUBLE_EQ(fv->GetAzimuth(), 0) << "not calculated: no geometry";
            EXPECT_DOUBLE_EQ(fv->GetFattoreEfficienzaSistema(), 0);
            // The engine does not overwrite what it was given.
            fv->Calcola();
            EXPECT_DOUBLE_EQ(fv->GetQelout()->GetValue(12), 12.5);
        } else {
            EXPECT_DOUBLE_EQ(fv->GetQelout()->Sum(), 0);
            EXPECT_DOUBLE_EQ(fv->GetAzimuth(), 30);
            EXPECT_DOUBLE_EQ(fv->GetTilt(), 15);
            EXPECT_DOUBLE_EQ(fv->GetAlbedo()->GetValue(1), 0.2);
            EXPECT_DOUBLE_EQ(fv->GetAlbedo()->GetValue(12), 0.31);
            EXPECT_DOUBLE_EQ(fv->GetFattoreEfficienzaSistema(), 0.8);
        }
    }
}

// ---------------------------------------------------------------------------
// The plant row

using RigaCentrale = CentraliProva;

TEST_F(RigaCentrale, LaRipartizioneDeiCostiSiImpostaSoloConLeVecchieRegoleESenzaContabilizzazione)
{
    const struct {
        TDateTime data;
        int contabilizzazione;
        int metodoCalcolo;  // DatiGenerali.MetodoCalcolo, 3 Emilia-Romagna
        TUNIRipartizioneTipo riscaldamento, acquaCalda;
    } casi[] = {
        {kData2014, 0, 0, TUNIRipartizioneTipo::ueRipartizioneFattore, TUNIRipartizioneTipo::ueRipartizioneFabbisogno},
        {kData2014, 0, 3, TUNIRipartizioneTipo::ueRipartizioneSuperficieUtile,
         TUNIRipartizioneTipo::ueRipartizioneSuperficieUtile},
        {kData2014, 1, 0, TUNIRipartizioneTipo::ueRipartizioneFabbisogno,
         TUNIRipartizioneTipo::ueRipartizioneFabbisogno},
        {kData2016, 0, 0, TUNIRipartizioneTipo::ueRipartizioneFabbisogno,
         TUNIRipartizioneTipo::ueRipartizioneFabbisogno},
    };
    const int id = Centrale();
    for (const auto &caso : casi) {
        SCOPED_TRACE(std::to_string(caso.data) + "/" + std::to_string(caso.contabilizzazione) + "/" +
                     std::to_string(caso.metodoCalcolo));
        Esegui("UPDATE CentraliTermiche SET EsisteContabilizzazione = ?", caso.contabilizzazione);
        Esegui("UPDATE DatiGenerali SET MetodoCalcolo = ?", caso.metodoCalcolo);
        doc->DatiGenerali.Requery();
        Carica(caso.data);
        const IUNICentraleTermicaPtr c = Caricata(id);
        EXPECT_EQ(c->GetRipartizioneRiscaldamento(), caso.riscaldamento);
        EXPECT_EQ(c->GetRipartizioneAcquaCalda(), caso.acquaCalda);
        EXPECT_EQ(c->GetRipartizioneRaffrescamento(), TUNIRipartizioneTipo::ueRipartizioneFabbisogno);
    }
}

TEST_F(RigaCentrale, LUnitaDiTrattamentoAriaSoloPerUnaCentraleCheRiscalda)
{
    const Riga uta = {{"UTAPresente", true},
                      {"PortataNomMandata", 1000.0},
                      {"AssorbimentoEleMandata", 300.0},
                      {"PortataNomRipresa", 900.0},
                      {"AssorbimentoEleRipresa", 250.0},
                      {"PortataNomRecuperatore", 800.0},
                      {"EfficienzaNomRecuperatore", 65.0},
                      {"BatteriaRisc", true},
                      {"BatteriaRiscUmi", false},
                      {"BatteriaRaff", true}};
    const struct {
        int tipoSistema;
        bool presente, attesa;
    } casi[] = {{1, true, true}, {7, true, true}, {2, true, false}, {6, true, false}, {1, false, false}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(std::to_string(caso.tipoSistema) + (caso.presente ? " UTA" : ""));
        Riga r = uta;
        r[0].second = caso.presente;
        r.push_back({"TipoSistema", caso.tipoSistema});
        const int id = Centrale(r);
        Carica();
        const IUNICentraleTermicaPtr c = Caricata(id);
        EXPECT_EQ(c->GetHasUTA(), caso.attesa);
        const IUNIUTAPtr u = c->GetUTA();
        if (!caso.attesa) {
            EXPECT_DOUBLE_EQ(u->Getqsup(), 0);
            continue;
        }
        EXPECT_DOUBLE_EQ(u->Getqsup(), 1000);
        EXPECT_DOUBLE_EQ(u->GetPsup(), 300);
        EXPECT_DOUBLE_EQ(u->Getqext(), 900);
        EXPECT_DOUBLE_EQ(u->GetPext(), 250);
        EXPECT_DOUBLE_EQ(u->GetqRec(), 800);
        EXPECT_DOUBLE_EQ(u->GetetaRec(), 0.65);
        EXPECT_TRUE(u->GetBatteriaRiscaldamento());
        EXPECT_FALSE(u->GetBatteriaRiscaldamentoUmidifica());
        EXPECT_TRUE(u->GetBatteriaRaffreddamento());
        EXPECT_EQ(u->GetTfBatteria(), 0) << "an empty coil temperature is the network's";
    }
}

TEST_F(RigaCentrale, LaBatteriaDiRiscaldamentoHaLaSuaTemperaturaDiMandata)
{
    const int id = Centrale(
        {{"UTAPresente", true}, {"TipoSistema", 1}, {"BatteriaRisc", true}, {"TfBatteriaRisc", 55.0}});
    Carica();
    EXPECT_DOUBLE_EQ(Caricata(id)->GetUTA()->GetTfBatteria(), 55);
}

// ---------------------------------------------------------------------------
// Storage tanks

using Accumuli = CentraliProva;

TEST_F(Accumuli, LUbicazioneNullaZeroOIDDiceFuoriCentraleOZona)
{
    const int c = Centrale();
    const struct {
        Variant idZona;
        TUNIAccumuloUbicazione ubicazione;
        int32_t zona;
    } casi[] = {
        {Null(), TUNIAccumuloUbicazione::ueAccumuloUbicazioneEsterno, 0},
        {Variant(0), TUNIAccumuloUbicazione::ueAccumuloUbicazioneCentraleTermica, 0},
        {Variant(zona), TUNIAccumuloUbicazione::ueAccumuloUbicazioneZona, zona},
    };
    std::vector<int> ids;
    for (const auto &caso : casi) ids.push_back(Accumulo(c, {{"KNoto", true}, {"IDZona", caso.idZona}}));
    Carica();
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const IUNIAccumuloPtr a = Caricata(c)->GetAccumuli()->FindByID(ids[i]);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->GetUbicazione(), casi[i].ubicazione);
        EXPECT_EQ(a->GetIDZonaTermica(), casi[i].zona);
    }
}

TEST_F(Accumuli, IDatiDelSerbatoioEIlCoefficienteDiPerditaNotoOCalcolato)
{
    const int c = Centrale();
    const int noto = Accumulo(c, {{"KNoto", true}, {"k", 1.7}, {"Lambda", 0.04}, {"Ss", 3.0}, {"d", 5.0},
                                  {"TipoSistema", 2}, {"V", 300.0}, {"Ts", 55.0}});
    // 0.04 x 3 / 0.05 = 2.4 W/K
    const int calcolato =
        Accumulo(c, {{"KNoto", false}, {"k", 1.7}, {"Lambda", 0.04}, {"Ss", 3.0}, {"d", 5.0}, {"TipoSistema", 3}});
    const int solare = Accumulo(c, {{"KNoto", true}, {"Solare", true}, {"V", 500.0}, {"Vbu", 200.0},
                                    {"Integrazione", 2}, {"TipoSistema", 2}});
    Carica();
    const IUNIAccumuliPtr accumuli = Caricata(c)->GetAccumuli();

    const IUNIAccumuloPtr n = accumuli->FindByID(noto);
    EXPECT_DOUBLE_EQ(n->Getkboll(), 1.7);
    EXPECT_EQ(n->GetServizi(), TUNIServizi({W}));
    EXPECT_DOUBLE_EQ(n->GetVnom(), 300);
    EXPECT_DOUBLE_EQ(n->GetTs(), 55);
    EXPECT_EQ(n->GetTipo(), TUNIAccumuloTipo::ueAccumuloStandard);

    const IUNIAccumuloPtr k = accumuli->FindByID(calcolato);
    EXPECT_NEAR(k->Getkboll(), 2.4, 1e-12);
    EXPECT_EQ(k->GetServizi(), TUNIServizi({H, W}));

    const IUNIAccumuloPtr s = accumuli->FindByID(solare);
    EXPECT_EQ(s->GetTipo(), TUNIAccumuloTipo::ueAccumuloSolare);
    EXPECT_DOUBLE_EQ(s->GetVnom(), 500);
    EXPECT_DOUBLE_EQ(s->GetVbu(), 200) << "the back-up volume is not overwritten by the nominal one";
    EXPECT_EQ(s->GetIntegrazione(), 2);
}

TEST_F(Accumuli, SenzaCoefficienteNotoNeDatiPerCalcolarloIlCaricamentoFinisceNominandoLAccumulo)
{
    const struct {
        const char *nome;
        Variant lambda, ss, d;
    } casi[] = {
        {"spessore nullo", Variant(0.04), Variant(3.0), Variant(0.0)},
        {"spessore negativo", Variant(0.04), Variant(3.0), Variant(-2.0)},
        {"spessore mancante", Variant(0.04), Variant(3.0), Null()},
        {"conduttività mancante", Null(), Variant(3.0), Variant(5.0)},
        {"superficie mancante", Variant(0.04), Null(), Variant(5.0)},
    };
    const int c = Centrale();
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Esegui("DELETE FROM Accumuli");
        const int id =
            Accumulo(c, {{"KNoto", false}, {"Lambda", caso.lambda}, {"Ss", caso.ss}, {"d", caso.d}});
        try {
            Carica();
            ADD_FAILURE() << "the tank loaded";
        } catch (const EUNIException &e) {
            EXPECT_NE(std::string(e.what()).find("Accumulo " + std::to_string(id) + ":"), std::string::npos)
                << e.what();
        }
    }
}

// ---------------------------------------------------------------------------
// Primary and secondary distributions of a plant

using DistribuzioniCentrale = CentraliProva;

TEST_F(DistribuzioniCentrale, UnaPrimariaSiCaricaSoloPerUnServizioCheIGeneratoriForniscono)
{
    const struct {
        int tipoSistema;
        bool h, w, c;
    } casi[] = {{1, true, false, false}, {2, false, true, false}, {5, true, false, true}, {7, true, true, true}};
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.tipoSistema);
        const int id = Centrale();
        Generatore(id, caso.tipoSistema);
        for (int s : {0, 1, 2})
            Distribuzione(id, s, {{"Fluido", kAcquaAria}, {"PdAria", 10.0 + s}, {"Tf", 70.0}, {"Tr", 60.0}});
        // A service code the plant has no network for is ignored.
        Distribuzione(id, 3, {{"Fluido", kAcqua}});
        Carica();
        const IUNICentraleTermicaPtr c = Caricata(id);
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneRiscaldamento()->GetPda(), caso.h ? 10 : 0);
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneAcquaCalda()->GetPda(), caso.w ? 11 : 0);
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneRaffrescamento()->GetPda(), caso.c ? 12 : 0);
        // The plant's hot-water network runs at its fixed temperatures, the others at the record's.
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneAcquaCalda()->GetTrdes(), caso.w ? 48 : 0);
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneRiscaldamento()->GetTrdes(), caso.h ? 60 : 0);
    }
}

TEST_F(DistribuzioniCentrale, LeSecondarieSoloConDistribuzioneSecondariaESenzaGuardareIServizi)
{
    for (bool secondaria : {false, true}) {
        SCOPED_TRACE(secondaria);
        // Heating only: the secondary hot-water and cooling networks still load.
        const int id = Centrale({{"DistribuzioneSecondaria", secondaria}});
        Generatore(id, 1);
        const int r1 = Distribuzione(id, 0, {{"Fluido", kAcqua}, {"Tf", 60.0}}, false);
        const int r2 = Distribuzione(id, 0, {{"Fluido", kAcqua}, {"Tf", 50.0}}, false);
        const int w = Distribuzione(id, 1, {{"Fluido", kAcqua}}, false);
        const int f = Distribuzione(id, 2, {{"Fluido", kAria}, {"PdAria", 40.0}}, false);
        Carica();
        const IUNICentraleTermicaPtr c = Caricata(id);
        const IUNIDistribuzioneItemsPtr h = c->GetDistribuzioneSecondariaRiscaldamento();
        if (!secondaria) {
            EXPECT_EQ(h->GetCount(), 0);
            EXPECT_EQ(c->GetDistribuzioneSecondariaAcquaCalda()->GetCount(), 0);
            EXPECT_EQ(c->GetDistribuzioneSecondariaRaffrescamento()->GetCount(), 0);
            continue;
        }
        ASSERT_EQ(h->GetCount(), 2);
        EXPECT_EQ(h->GetItem(0)->GetID(), r1);
        EXPECT_DOUBLE_EQ(h->GetItem(0)->GetDistribuzione()->GetTfdes(), 60);
        EXPECT_EQ(h->GetItem(1)->GetID(), r2);
        EXPECT_DOUBLE_EQ(h->GetItem(1)->GetDistribuzione()->GetTfdes(), 50);
        ASSERT_EQ(c->GetDistribuzioneSecondariaAcquaCalda()->GetCount(), 1);
        EXPECT_EQ(c->GetDistribuzioneSecondariaAcquaCalda()->GetItem(0)->GetID(), w);
        ASSERT_EQ(c->GetDistribuzioneSecondariaRaffrescamento()->GetCount(), 1);
        EXPECT_EQ(c->GetDistribuzioneSecondariaRaffrescamento()->GetItem(0)->GetID(), f);
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneSecondariaRaffrescamento()->GetItem(0)->GetDistribuzione()->GetPda(), 40);
        // The primary heating row was not written: the plant's own network keeps its defaults.
        EXPECT_DOUBLE_EQ(c->GetDistribuzioneRiscaldamento()->GetTfdes(), 0);
    }
}

// ---------------------------------------------------------------------------
// One distribution from its record

struct Distribuzione1 : CentraliProva {
    void SetUp() override
    {
        CentraliProva::SetUp();
        NuovoMotore();
    }
    // A network of the service outside any plant.
    static std::shared_ptr<TUNIDistribuzione> Rete(TUNIServizi servizi)
    {
        return std::make_shared<TUNIDistribuzione>(nullptr, servizi);
    }
    void Impianto(IUNIDistribuzione &d, int id)
    {
        auto q = Record("SELECT * FROM Distribuzione WHERE ID = ?", id);
        TEngineLoader::LoadDistribuzioneImpianto(Connessione(), d, *q);
    }
};

TEST_F(Distribuzione1, ICondottiDAriaConSezioneRettangolareOCircolareEUbicazione)
{
    const int rett = Tubo({{"TipoTubazione", 1}, {"Forma", 1}, {"a", 40.0}, {"b", 20.0}, {"n", 1}, {"U", 0.9}});
    const int circ = Tubo({{"TipoTubazione", 0}, {"Forma", 0}, {"d", 30.0}, {"n", 0}, {"U", 3.0}});
    const int id = Distribuzione(Centrale(), 0, {{"Fluido", kAria}, {"PdAria", 150.0}});
    TuboDistribuzione(id, kTuboAria, rett, {{"l", 12.0}, {"ID_Zona", zona}, {"DirezioneFlusso", 1}, {"V", 500.0}});
    TuboDistribuzione(id, kTuboAria, circ, {{"l", 4.0}, {"ID_Zona", 0}, {"DirezioneFlusso", 0}, {"V", 200.0}});
    TuboDistribuzione(id, kTuboAria, circ, {{"l", 2.0}, {"ID_Zona", Null()}, {"DirezioneFlusso", 2}});
    // A water pipe of the same row is not a duct.
    TuboDistribuzione(id, kTuboAcqua, circ, {{"l", 99.0}});

    auto d = Rete({H});
    Impianto(*d, id);
    EXPECT_EQ(d->GetFluidoTermovettore(), TUNIFluidiTermovettori({TUNIFluidoTermovettore::ueFluidoTermovettoreAria}));
    EXPECT_DOUBLE_EQ(d->GetPda(), 150);
    EXPECT_EQ(d->GetTubazioniAcqua()->GetCount(), 0);
    const IUNITubazioniPtr aria = d->GetTubazioniAria();
    ASSERT_EQ(aria->GetCount(), 3);

    const IUNITubazionePtr r = aria->GetItem(0);
    EXPECT_EQ(r->GetTipo(), TUNITubazioneTipo::ueTubazioneIncassata);
    EXPECT_EQ(r->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneZona);
    EXPECT_EQ(r->GetIDZonaTermica(), zona);
    EXPECT_TRUE(r->GetIsolata());
    EXPECT_DOUBLE_EQ(r->GetU(), 0.9);
    EXPECT_DOUBLE_EQ(r->GetL(), 12);
    EXPECT_EQ(r->GetTipoFlusso(), TUNITipoFlusso::ueVentilazioneEstrazione);
    EXPECT_DOUBLE_EQ(r->GetV(), 500);
    EXPECT_DOUBLE_EQ(r->GetP(), 1.2);
    EXPECT_DOUBLE_EQ(r->GetSezione(), 0.08);

    const IUNITubazionePtr c = aria->GetItem(1);
    EXPECT_EQ(c->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneCentraleTermica);
    EXPECT_EQ(c->GetIDZonaTermica(), 0);
    EXPECT_FALSE(c->GetIsolata());
    EXPECT_NEAR(c->GetP(), std::numbers::pi * 0.3, 1e-12);
    EXPECT_NEAR(c->GetSezione(), std::numbers::pi * 0.15 * 0.15, 1e-12);
    EXPECT_EQ(c->GetTipoFlusso(), TUNITipoFlusso::ueVentilazioneImmissione);

    EXPECT_EQ(aria->GetItem(2)->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneEsterno);
    EXPECT_EQ(aria->GetItem(2)->GetTipoFlusso(), TUNITipoFlusso::ueVentilazioneBilanciata);
}

TEST_F(Distribuzione1, LAcquaCaldaVaSempreA48GradiLeAltreSecondoIlRecord)
{
    const int c = Centrale();
    const Riga r = {{"Fluido", kAcqua},
                    {"Tf", 70.0},
                    {"Tr", 55.0},
                    {"Portata", 1200.0},
                    {"MetodoCalcoloTemperatura", 1},
                    {"UsaDatiUtenza", true}};
    const struct {
        TUNIServizio servizio;
        double tf, tr, portata;
        TUNIRegolazioneTemperatura regolazione;
        bool usaDatiUtenza;
    } casi[] = {
        {W, 48, 48, 0, TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaAmbiente, false},
        {H, 70, 55, 1200, TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaValvoleTermostatiche, true},
        {C, 70, 55, 1200, TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaValvoleTermostatiche, true},
    };
    const int id = Distribuzione(c, 0, r);
    for (const auto &caso : casi) {
        SCOPED_TRACE(int(caso.servizio));
        auto d = Rete({caso.servizio});
        Impianto(*d, id);
        EXPECT_DOUBLE_EQ(d->GetTfdes(), caso.tf);
        EXPECT_DOUBLE_EQ(d->GetTrdes(), caso.tr);
        EXPECT_DOUBLE_EQ(d->GetPortata(), caso.portata);
        EXPECT_EQ(d->GetRegolazioneTemperatura(), caso.regolazione);
        EXPECT_EQ(d->GetUsaDatiUtenza(), caso.usaDatiUtenza);
    }
}

TEST_F(Distribuzione1, MetodoPotenzaPompeRendimentoEFunzionamentoDellaPompa)
{
    using M = TUNIDistribuzioneMetodo;
    using P = TUNIDistribuzionePompaFunzionamento;
    const int c = Centrale();
    const int sistema = [&] {
        Inserisci("Zone_Sistemi", {{"ParentID", zona}, {"Servizio", 0}});
        return UltimoID("Zone_Sistemi");
    }();
    const struct {
        const char *nome;
        TUNIServizio servizio;
        bool diCentrale;
        int metodo;
        bool arresto;
        int ricircolo;
        M attesoMetodo;
        double pdw, etaD;
        P pompa;
    } casi[] = {
        {"centrale semplificata", H, true, 0, true, 2, M::ueDistribuzioneMetodoSemplificato, 0, 100,
         P::ueDistribuzionePompaFunzionamentoIntermittente},
        {"centrale analitica", H, true, 1, false, 2, M::ueDistribuzioneMetodoAnalitico, 35, 100,
         P::ueDistribuzionePompaFunzionamentoContinuo},
        {"sistema semplificato", H, false, 0, false, 2, M::ueDistribuzioneMetodoSemplificato, 35, 92,
         P::ueDistribuzionePompaFunzionamentoContinuo},
        {"acqua calda analitica", W, true, 1, true, 2, M::ueDistribuzioneMetodoAnalitico, 35, 100,
         P::ueDistribuzionePompaFunzionamentoLetturaTemperature},
        {"acqua calda semplificata", W, true, 0, true, 2, M::ueDistribuzioneMetodoSemplificato, 0, 100,
         P::ueDistribuzionePompaFunzionamentoIntermittente},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Riga r = {{"Fluido", kAcqua},
                  {"MetodoCalcoloDistribuzione", caso.metodo},
                  {"PdAcqua", 35.0},
                  {"RDis", 92.0},
                  {"ArrestoPompa", caso.arresto},
                  {"AttivazioneRicircolo", caso.ricircolo}};
        int id;
        if (caso.diCentrale) {
            id = Distribuzione(c, int(caso.servizio), r);
        } else {
            r.push_back({"IDSistema", sistema});
            id = Distribuzione(Null(), int(caso.servizio), r);
        }
        auto d = Rete({caso.servizio});
        Impianto(*d, id);
        EXPECT_EQ(d->GetMetodo(), caso.attesoMetodo);
        EXPECT_DOUBLE_EQ(d->GetPdw(), caso.pdw);
        EXPECT_DOUBLE_EQ(d->GetetaD(), caso.etaD);
        EXPECT_EQ(d->GetPompaFunzionamento(), caso.pompa);
    }
}

TEST_F(Distribuzione1, UnRecordSenzaMetodoDiCalcoloEAnalitico)
{
    const int c = Centrale();
    const int id = Distribuzione(c, 0, {{"Fluido", kAcqua}, {"MetodoCalcoloDistribuzione", 0}, {"PdAcqua", 20.0}});
    auto d = Rete({H});
    auto q = Record("SELECT ID, IDCentrale, Fluido, Tf, Tr, Portata, MetodoCalcoloTemperatura, UsaDatiUtenza, "
                    "PdAcqua, ArrestoPompa FROM Distribuzione WHERE ID = ?",
                    id);
    TEngineLoader::LoadDistribuzione(Connessione(), *d, *q, false);
    EXPECT_EQ(d->GetMetodo(), TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico);
    EXPECT_DOUBLE_EQ(d->GetPdw(), 20);
}

TEST_F(Distribuzione1, ITubiDAcquaDallArchivioConDiametroRecuperiEUbicazione)
{
    const int isolato = Tubo({{"TipoTubazione", 2}, {"n", 2}, {"U", 0.25}, {"d", 99.0}});
    const int nudo = Tubo({{"TipoTubazione", 0}, {"n", 0}, {"U", 1.5}});
    const int c = Centrale();
    const int altra = Nodo("Zona 2", Null(), document::tree::kZonaTermica);
    const Riga r = {{"Fluido", kAcqua}, {"MetodoCalcoloDistribuzione", 1}};
    const int h = Distribuzione(c, 0, r);
    const int f = Distribuzione(c, 2, r);
    for (int id : {h, f}) {
        TuboDistribuzione(id, kTuboAcqua, isolato,
                          {{"l", 8.0}, {"D", 2.5}, {"ID_Zona", Null()}, {"krh", 0.5}, {"ID_Zona_Recuperi", altra}});
        TuboDistribuzione(id, kTuboAcqua, nudo, {{"l", 3.0}, {"D", 1.0}, {"ID_Zona", zona}, {"krh", 0.3}});
        TuboDistribuzione(id, kTuboAria, nudo, {{"l", 50.0}});
    }

    auto dh = Rete({H});
    Impianto(*dh, h);
    const IUNITubazioniPtr tubi = dh->GetTubazioniAcqua();
    ASSERT_EQ(tubi->GetCount(), 2);
    EXPECT_EQ(dh->GetTubazioniAria()->GetCount(), 0) << "a water-only network reads no ducts";
    const IUNITubazionePtr a = tubi->GetItem(0);
    EXPECT_EQ(a->GetTipo(), TUNITubazioneTipo::ueTubazioneInterrata);
    EXPECT_EQ(a->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneEsterno);
    EXPECT_TRUE(a->GetIsolata());
    EXPECT_DOUBLE_EQ(a->GetU(), 0.25);
    EXPECT_DOUBLE_EQ(a->GetD(), 0.025) << "the diameter of the run, not of the archive";
    EXPECT_DOUBLE_EQ(a->GetL(), 8);
    EXPECT_DOUBLE_EQ(a->Getkrh(), 0.5);
    EXPECT_EQ(a->GetIDZonaTermicaRec(), altra);
    const IUNITubazionePtr b = tubi->GetItem(1);
    EXPECT_EQ(b->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneZona);
    EXPECT_EQ(b->GetIDZonaTermica(), zona);
    EXPECT_FALSE(b->GetIsolata());
    EXPECT_DOUBLE_EQ(b->GetU(), 1.5);
    EXPECT_EQ(b->GetIDZonaTermicaRec(), 0);

    // Cooling recovers nothing.
    auto dc = Rete({C});
    Impianto(*dc, f);
    ASSERT_EQ(dc->GetTubazioniAcqua()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(dc->GetTubazioniAcqua()->GetItem(0)->Getkrh(), 0);
    EXPECT_EQ(dc->GetTubazioniAcqua()->GetItem(0)->GetIDZonaTermicaRec(), 0);

    // A simplified network keeps no pipes, even from an earlier load.
    Esegui("UPDATE Distribuzione SET MetodoCalcoloDistribuzione = 0 WHERE ID = ?", h);
    Impianto(*dh, h);
    EXPECT_EQ(dh->GetTubazioniAcqua()->GetCount(), 0);
}

TEST_F(Distribuzione1, ITubiAcquaCaldaDiUnSistemaDiZonaSonoNudiConU0)
{
    const int isolato = Tubo({{"TipoTubazione", 1}, {"n", 2}, {"U", 0.25}});
    Inserisci("Zone_Sistemi", {{"ParentID", zona}, {"Servizio", 1}});
    const int sistema = UltimoID("Zone_Sistemi");
    Inserisci("Distribuzione", {{"IDSistema", sistema}, {"Servizio", 1}, {"Fluido", kAcqua},
                                {"MetodoCalcoloDistribuzione", 1}, {"Nome", "ACS"}});
    const int id = UltimoID("Distribuzione");
    TuboDistribuzione(id, kTuboAcqua, isolato,
                      {{"l", 6.0}, {"D", 2.0}, {"ID_Zona", 0}, {"krh", 0.4}, {"ID_Zona_Recuperi", zona}});

    auto d = Rete({W});
    Impianto(*d, id);
    ASSERT_EQ(d->GetTubazioniAcqua()->GetCount(), 1);
    const IUNITubazionePtr t = d->GetTubazioniAcqua()->GetItem(0);
    EXPECT_FALSE(t->GetIsolata());
    EXPECT_DOUBLE_EQ(t->GetU(), 0);
    EXPECT_EQ(t->GetTipo(), TUNITubazioneTipo::ueTubazioneAria);
    EXPECT_EQ(t->GetUbicazione(), TUNITubazioneUbicazione::ueTubazioneUbicazioneCentraleTermica);
    EXPECT_DOUBLE_EQ(t->GetD(), 0.02);
    EXPECT_DOUBLE_EQ(t->GetL(), 6);
    EXPECT_DOUBLE_EQ(t->Getkrh(), 0.4);
    EXPECT_EQ(t->GetIDZonaTermicaRec(), zona);
}

TEST_F(Distribuzione1, UnRecordDegliScenariLeggeITubiDegliScenari)
{
    const int tubo = Tubo({{"TipoTubazione", 0}, {"n", 1}, {"U", 0.3}});
    const int c = Centrale();
    const int progetto = Distribuzione(c, 0, {{"Fluido", kAcqua}, {"MetodoCalcoloDistribuzione", 1}});
    TuboDistribuzione(progetto, kTuboAcqua, tubo, {{"l", 1.0}});
    // The scenario row takes the project row's number: its pipes must still come from its own table.
    Inserisci("ScenariDistribuzione", {{"ID", progetto}, {"IDCentrale", c}, {"Servizio", 0}, {"Fluido", kAcqua},
                                       {"MetodoCalcoloDistribuzione", 1}, {"UsaDatiUtenza", true},
                                       {"Tf", 65.0}, {"PdAcqua", 44.0}, {"RDis", 91.0}});
    const int scenario = UltimoID("ScenariDistribuzione");
    TuboDistribuzione(scenario, kTuboAcqua, tubo, {{"l", 7.0}}, "ScenariDistribuzione_Tubazioni");
    TuboDistribuzione(scenario, kTuboAcqua, tubo, {{"l", 9.0}}, "ScenariDistribuzione_Tubazioni");

    auto d = Rete({H});
    auto q = Record("SELECT * FROM ScenariDistribuzione WHERE ID = ?", scenario);
    TEngineLoader::LoadDistribuzione(Connessione(), *d, *q, true);
    EXPECT_FALSE(d->GetUsaDatiUtenza()) << "a scenario never takes the users' data";
    EXPECT_DOUBLE_EQ(d->GetTfdes(), 65);
    EXPECT_DOUBLE_EQ(d->GetPdw(), 44);
    EXPECT_DOUBLE_EQ(d->GetetaD(), 100) << "the efficiency is a zone system's own";
    ASSERT_EQ(d->GetTubazioniAcqua()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(d->GetTubazioniAcqua()->GetItem(0)->GetL(), 7);
    EXPECT_DOUBLE_EQ(d->GetTubazioniAcqua()->GetItem(1)->GetL(), 9);
}

TEST_F(Distribuzione1, UnCodiceFuoriElencoFermaIlCaricamentoNominandoLaDistribuzione)
{
    const int c = Centrale();
    const int tubo = Tubo({{"TipoTubazione", 7}});
    const struct {
        const char *nome;
        Riga riga;
        int fluidoTubo;
        const char *colonna;
    } casi[] = {
        {"regolazione", {{"Fluido", kAcqua}, {"MetodoCalcoloTemperatura", 9}}, -1, "MetodoCalcoloTemperatura"},
        {"metodo", {{"Fluido", kAcqua}, {"MetodoCalcoloDistribuzione", 2}}, -1, "MetodoCalcoloDistribuzione"},
        {"tubo", {{"Fluido", kAcqua}, {"MetodoCalcoloDistribuzione", 1}}, kTuboAcqua, "TipoTubazione"},
        {"condotto", {{"Fluido", kAria}}, kTuboAria, "TipoTubazione"},
    };
    for (const auto &caso : casi) {
        SCOPED_TRACE(caso.nome);
        const int id = Distribuzione(c, 0, caso.riga);
        if (caso.fluidoTubo >= 0) TuboDistribuzione(id, caso.fluidoTubo, tubo);
        auto d = Rete({H});
        try {
            Impianto(*d, id);
            ADD_FAILURE() << "loaded";
        } catch (const EUNIException &e) {
            EXPECT_NE(std::string(e.what()).find(caso.colonna), std::string::npos) << e.what();
            if (caso.fluidoTubo != kTuboAria) {
                EXPECT_NE(std::string(e.what()).find("Distribuzione " + std::to_string(id)), std::string::npos)
                    << e.what();
            }
        }
    }
}

} // namespace
} // namespace kelvo::engine::testing

// The scenario calculation on the small test building: measures applied to a
// copy of the calculated model, the results file and its readers.
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/SelezioneScenario.h"
#include "editor/EdificioCalcolo.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/rules/Certificazioni.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "framework/WaitDialog.h"
#include "lib/util/Exceptions.h"
#include "scenarios/ScenariCalcoli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kelvo::scenarios {
namespace {

using editor::testing::EdificioProva;
using namespace kelvo::engine;

constexpr int kNodoIntervento = 184;
constexpr int kNodoZonaDistribuzione = 188;
const std::string kSchema = std::string(KELVO_SOURCE_DIR) + "/tests/scenarios/data/scenari.rng";

// Records what the calculation reports, and the document engine's flag at each text.
struct Callback : framework::IWaitCallback {
    std::vector<std::string> testi;
    std::vector<int> progressi;
    std::vector<bool> flag;
    IUNIEnginePtr engine;
    void NextStep() override {}
    void SetProgressText(const std::string &text) override
    {
        testi.push_back(text);
        if (engine) flag.push_back(engine->GetDiagnosiCaricata());
    }
    void SetProgress(int value) override { progressi.push_back(value); }
    void CheckCancelled() override {}
    void OpenDataSet(const std::function<void()> &open) override { open(); }
    void SetParam(const Variant &) override {}
    void GetParam(Variant &) override {}
    void DisableCancel() override {}
};

class Scenari : public EdificioProva {
public:
    void Calcola() { ASSERT_NO_THROW(editor::EseguiCalcolo(*doc, nullptr, false)); }

    // A tree row written directly, as the scenario pages leave it.
    int Nodo(const std::string &nome, const Variant &parent, int tipo, int posizione, const Variant &rifID = Variant::Null())
    {
        Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome, RifID, Scenario) VALUES (?, ?, ?, ?, ?, 1)",
               Variant::Array({parent, posizione, tipo, nome, rifID}));
        return Valore("SELECT Max(ID) FROM Tree").AsInteger();
    }
    int Scenario(const std::string &nome, int posizione)
    {
        // Under the scenario folder, when the document has one.
        const int cartella = NodoDiTipo(document::tree::kScenari);
        const int id = Nodo(nome, cartella ? Variant(cartella) : Variant::Null(), document::tree::kScenario, posizione);
        Esegui("INSERT INTO Scenari (ID) VALUES (?)", id);
        return id;
    }
    int Intervento(int scenario, const std::string &nome, int posizione, int tipo, double costo, double detrazione = 0,
                   int anni = 0)
    {
        const int id = Nodo(nome, scenario, kNodoIntervento, posizione);
        Esegui("INSERT INTO ScenariInterventi (ID, Tipo, Costo, Detrazioni, DetrazioniAnni, Superficie) VALUES (?, ?, ?, ?, "
               "?, ?)",
               Variant::Array({id, tipo, costo, detrazione, anni, 108.0}));
        return id;
    }
    int Struttura(const std::string &nome) { return Valore("SELECT ID FROM Tree WHERE Nome = ? AND Tipo = 50", nome).AsInteger(); }
    // A better outer wall replacing the project's.
    int Cappotto(int intervento, double u)
    {
        const int id = Nodo("Parete isolata", intervento, 50, 1, Struttura("Parete esterna"));
        Esegui("INSERT INTO Strutture (ID, Tipologia, Spessore, Dati_Produttore, U) VALUES (?, 0, 40, 1, ?)",
               Variant::Array({id, u}));
        return id;
    }
    // A generator row of a plant node of the measure: the project's boiler with another efficiency.
    int Caldaia(int nodoCentrale, int posizione, double rendimento)
    {
        const int boiler = Valore("SELECT ID FROM Tree WHERE Nome = 'Caldaia'").AsInteger();
        const int id = Nodo("Caldaia nuova", nodoCentrale, document::tree::kGeneratoreTermico, posizione);
        Esegui("CREATE TEMP TABLE CopiaGeneratore AS SELECT * FROM GeneratoriTermici WHERE ID = ?", boiler);
        Esegui("UPDATE CopiaGeneratore SET ID = ?, RProd = ?", Variant::Array({id, rendimento}));
        Esegui("INSERT INTO GeneratoriTermici SELECT * FROM CopiaGeneratore");
        Esegui("DROP TABLE CopiaGeneratore");
        return id;
    }
    // A copy of a row of the table with another ID and the given assignments ("A = ?, B = ?").
    void Copia(const std::string &tabella, int id, const std::string &assegnazioni, const Variant &valori)
    {
        Esegui("CREATE TEMP TABLE Copia AS SELECT * FROM " + tabella + " WHERE ID = ?", id);
        Esegui("UPDATE Copia SET " + assegnazioni, valori);
        Esegui("INSERT INTO " + tabella + " SELECT * FROM Copia");
        Esegui("DROP TABLE Copia");
    }
    // Copies of project distribution rows (those the condition picks) for the
    // measure, as the scenario window makes them; ID Null takes a new one.
    void CopiaDistribuzione(const Variant &id, int intervento, const std::string &condizione, const Variant &valore)
    {
        const std::string colonne =
            "ArrestoPompa, IDCentrale, IDSistema, MetodoCalcoloTemperatura, PdAcqua, PompaVariabile, Portata, Tf, Tr, "
            "MetodoCalcoloDistribuzione, Fluido, PdAria, RDis, Servizio, Primario, UsaDatiUtenza, AttivazioneRicircolo, "
            "Nome";
        Esegui("INSERT INTO ScenariDistribuzione (ID, ParentID, " + colonne + ") SELECT ?, ?, " + colonne +
                   " FROM Distribuzione WHERE " + condizione,
               Variant::Array({id, intervento, valore}));
    }
    // The plant's primary heating network: worked out from its pipes (none),
    // 120 W of pumps always running, fixed 70 / 55 degrees.
    void ReteCentrale()
    {
        Esegui("UPDATE Distribuzione SET MetodoCalcoloDistribuzione = 1, PdAcqua = 120, Tf = 70, Tr = 55, "
               "MetodoCalcoloTemperatura = 2, ArrestoPompa = 0 WHERE IDCentrale = ? AND Servizio = 0 AND Primario <> 0",
               centrale);
    }
    // The zone's heating network: its given efficiency, 150 W of pumps always running.
    void ReteZona()
    {
        Esegui("UPDATE Distribuzione SET PdAcqua = 150, Tf = 70, Tr = 55, MetodoCalcoloTemperatura = 2, ArrestoPompa = 0 "
               "WHERE IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0)",
               zona);
    }
    // A primary distribution measure on the plant: its network with pumps of
    // the given power and the given fixed temperatures. Answers the plant node.
    int DistribuzioneCentrale(int intervento, double pd, double tf, double tr)
    {
        const int nodo = Nodo("Centrale", intervento, kNodoCentraleDistribuzione, 1, centrale);
        CopiaDistribuzione(nodo, intervento, "IDCentrale = ? AND Servizio = 0 AND Primario <> 0", centrale);
        Esegui("UPDATE ScenariDistribuzione SET PdAcqua = ?, Tf = ?, Tr = ? WHERE ID = ?",
               Variant::Array({pd, tf, tr, nodo}));
        return nodo;
    }
    // A user distribution measure on the zone: the networks of its heating systems so changed.
    void DistribuzioneZona(int intervento, double pd, double tf, double tr)
    {
        Nodo("Zona", intervento, kNodoZonaDistribuzione, 1, zona);
        CopiaDistribuzione(Variant::Null(), intervento,
                           "IDSistema IN (SELECT ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0)", zona);
        Esegui("UPDATE ScenariDistribuzione SET PdAcqua = ?, Tf = ?, Tr = ? WHERE ParentID = ?",
               Variant::Array({pd, tf, tr, intervento}));
    }
    // Glazed flat collectors for hot water in a plant node of the measure,
    // made through the generators' dataset and its defaults as the project's
    // own collectors are (EdificioProva), before the model is calculated.
    // Answers the generator.
    int Collettori(int nodoCentrale, int posizione, double area)
    {
        const int id = Nodo("Collettori", nodoCentrale, document::tree::kGeneratoreTermico, posizione);
        db::TQXDataSet &dati = doc->GeneratoriTermici;
        if (!dati.Active()) dati.Open();
        dati.Append();
        Scrivi(dati, {{"ID", id}, {"Tipologia", 7}, {"TipoSistema", 2}, {"Combustibile", 0}, {"MetodoCalcoloST", 0},
                      {"AreaCaptante", area}, {"solOrientamento", 0.0}, {"solInclinazione", 30.0},
                      {"TipoCollettore", 1}, {"TipologiaSolare", 0}, {"WPn", 40.0}, {"TipoTubazioni", 0}});
        return id;
    }
    static TScenariCalcoli::Intervento Riga(int id, int tipo)
    {
        TScenariCalcoli::Intervento row = {};
        row.ID = id;
        row.Tipo = tipo;
        return row;
    }
    // The heating network of the zone's first heating system.
    static IUNIDistribuzionePtr ReteDellaZona(const IUNIEnginePtr &model, int id)
    {
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(model->FindZonaTermica(id));
        EXPECT_TRUE(z);
        if (!z || z->GetSistemiRiscaldamento()->GetCount() == 0) return nullptr;
        return z->GetSistemiRiscaldamento()->GetItem(0)->GetDistribuzione();
    }

    std::string Dump(const std::string &sql)
    {
        auto q = db::NewSQLQuery(doc->Connection, sql);
        q->Open();
        std::string r;
        for (q->First(); !q->Eof(); q->Next()) {
            for (int i = 0; i < q->Fields().Count(); ++i) r += q->Fields()[i].AsString() + ";";
            r += "\n";
        }
        return r;
    }

    // Runs the calculation and keeps the file as the scenario window saves it.
    IXMLNodePtr Esegui(TXMLDocument &xml, Callback *callback = nullptr, int mode = 0)
    {
        xml.RootName = "calcoli";
        IXMLNodePtr root = xml.EnsureRoot();
        TScenariCalcoli calcoli(*doc);
        calcoli.Calcola(callback, root, mode);
        file = doc->GetCalcFileName(mode == 1 ? document::rfScenariDiagnosi : document::rfScenari);
        xml.SaveToVariant(Variant(file));
        return root;
    }
    using EdificioProva::Esegui;
    std::string file;

    bool Valido(const std::string &path)
    {
        const std::string cmd = "xmllint --noout --relaxng '" + kSchema + "' '" + path + "' 2>" + dir + "/xmllint.txt";
        const bool ok = std::system(cmd.c_str()) == 0;
        if (!ok) {
            std::ifstream in(dir + "/xmllint.txt");
            std::stringstream s;
            s << in.rdbuf();
            ADD_FAILURE() << s.str();
        }
        return ok;
    }
    static double Float(const IXMLNodePtr &node, const char *name)
    {
        IXMLNodePtr c = node->FindChild(name);
        EXPECT_TRUE(c) << name;
        return c ? c->GetAsFloat() : 0;
    }
    static std::string Xml(const IXMLNodePtr &node, const char *name)
    {
        IXMLNodePtr c = node->FindChild(name);
        if (!c) return std::string();
        // The element's text with all its descendants, in document order.
        std::string out;
        std::function<void(const IXMLNodePtr &)> walk = [&](const IXMLNodePtr &n) {
            out += "<" + n->GetName() + ">";
            bool children = false;
            for (int i = 0; i < n->GetChildCount(); ++i)
                if (IXMLNodePtr k = n->GetChild(i); k && k->GetName() != "#text") {
                    walk(k);
                    children = true;
                }
            if (!children) out += n->GetText();
        };
        walk(c);
        return out;
    }
};

TEST_F(Scenari, WithoutACalculatedModelTheUserIsToldToCalculateFirst)
{
    Intervento(Scenario("Cappotto", 1), "Isolamento pareti", 1, 1, 10000);
    TXMLDocument xml;
    try {
        Esegui(xml);
        FAIL() << "no error";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kCalcoloNecessario);
    }
}

TEST_F(Scenari, WithoutScenariosEveryCertificationHasItsCurrentState)
{
    Calcola();
    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml);
    ASSERT_EQ(root->GetChildCount(), 1);
    IXMLNodePtr c = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->FindChild("scenari")->GetChildCount(), 0);
    EXPECT_GT(Float(c, "EP"), 0);
    EXPECT_FALSE(c->FindChild("EPc"));  // not an audit
    EXPECT_FALSE(c->FindChild("classe")->GetText().empty());
    // The gas boiler's fuel is priced from its row: no price, no cost.
    EXPECT_EQ(Float(c, "costoCombustibile"), 0);
    EXPECT_TRUE(Valido(file));
    EXPECT_FALSE(TScenariCalcoli::FindCertificazioneNode(root, certificazione + 1000));
}

TEST_F(Scenari, MeasuresScenariosAndTheFileTheReadersFind)
{
    Esegui("UPDATE DatiGenerali SET TassoInflazione = 2, TassoInteresse = 3, CostoEnergiaElettrica = 0.25");
    Esegui("UPDATE Combustibili SET Costo = 0.9");
    Calcola();
    const int altro = Nodo("Altro subalterno", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                           document::tree::kSubalterno, 2);
    const IUNIEnginePtr engine = doc->GetEngine();
    ASSERT_TRUE(engine);
    const std::string prima = engine->GetXML();
    const bool flagPrima = engine->GetDiagnosiCaricata();

    const int s1 = Scenario("Cappotto", 1);
    const int m1 = Intervento(s1, "Isolamento pareti", 1, 1, 10000, 6500, 10);
    Cappotto(m1, 0.12);
    const int s2 = Scenario("Impianto", 2);
    const int m2 = Intervento(s2, "Caldaia a condensazione", 1, 8, 4000);
    const int centrale2 = Nodo("Centrale", m2, kNodoCentraleGeneratori, 1, centrale);
    Caldaia(centrale2, 1, 99);
    // Limited to a unit the certification does not list: no result there, but the scenario pays it.
    const int m3 = Intervento(s2, "Isolamento altrove", 2, 1, 2500);
    Cappotto(m3, 0.10);
    Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({m3, altro}));
    const std::string subalterniPrima = Dump("SELECT ParentID, LinkID FROM ScenariSubalterni ORDER BY ID");

    Callback cb;
    cb.engine = engine;
    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml, &cb);

    // Steps: three measures and one combined calculation.
    ASSERT_EQ(cb.progressi.size(), 4u);
    EXPECT_EQ(cb.progressi.back(), 100);
    EXPECT_EQ(cb.progressi.front(), 25);
    ASSERT_EQ(cb.testi.size(), 4u);
    EXPECT_EQ(cb.testi[0], "Cappotto - Isolamento pareti");
    EXPECT_EQ(cb.testi[3], "Impianto - Prestazione raggiungibile");
    for (bool f : cb.flag) EXPECT_TRUE(f);
    EXPECT_EQ(engine->GetDiagnosiCaricata(), flagPrima);
    EXPECT_FALSE(flagPrima);
    // The document's model is left as it was, and so are the project's unit lists.
    EXPECT_EQ(engine->GetXML(), prima);
    EXPECT_EQ(Dump("SELECT ParentID, LinkID FROM ScenariSubalterni ORDER BY ID"), subalterniPrima);

    EXPECT_TRUE(Valido(file));
    IXMLNodePtr c = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
    ASSERT_TRUE(c);
    const double epAttuale = Float(c, "EP");
    EXPECT_GT(Float(c, "costoCombustibile"), 0);

    // A single measure: its result is the scenario's.
    IXMLNodePtr sc1 = TScenariCalcoli::FindScenarioNode(c->FindChild("scenari"), s1);
    ASSERT_TRUE(sc1);
    IXMLNodePtr interventi1 = sc1->FindChild("interventi");
    ASSERT_EQ(interventi1->GetChildCount(), 1);
    IXMLNodePtr i1 = interventi1->GetChild(0);
    EXPECT_EQ(i1->FindChild("id")->GetAsInteger(), m1);
    EXPECT_EQ(i1->FindChild("tipo")->GetAsInteger(), 1);
    EXPECT_DOUBLE_EQ(Float(i1, "costo"), 10000);
    EXPECT_DOUBLE_EQ(Float(i1, "detrazione"), 6500);
    EXPECT_DOUBLE_EQ(Float(i1, "superficie"), 108);
    EXPECT_LT(Float(i1, "EP"), epAttuale);
    for (const char *name : {"EP", "ETh", "CO2", "classe", "tempoRitorno", "Etag", "Costo", "combustibili",
                             "pianoEconomico"})
        EXPECT_EQ(Xml(sc1, name), Xml(i1, name)) << name;
    IXMLNodePtr piano = i1->FindChild("pianoEconomico");
    EXPECT_EQ(piano->GetChild(0)->FindChild("flusso")->GetAsFloat(), -10000);
    EXPECT_EQ(piano->GetChild(1)->FindChild("detrazione")->GetAsFloat(), 650);
    EXPECT_GT(piano->GetChild(1)->FindChild("risparmio")->GetAsFloat(), 0);

    // Two measures: one touches the certification, the combined result counts both costs.
    IXMLNodePtr sc2 = TScenariCalcoli::FindScenarioNode(c->FindChild("scenari"), s2);
    ASSERT_TRUE(sc2);
    IXMLNodePtr interventi2 = sc2->FindChild("interventi");
    ASSERT_EQ(interventi2->GetChildCount(), 1);
    IXMLNodePtr i2 = interventi2->GetChild(0);
    EXPECT_EQ(i2->FindChild("id")->GetAsInteger(), m2);
    EXPECT_DOUBLE_EQ(Float(i2, "costo"), 4000);  // the plant serves the one unit: all of it
    EXPECT_DOUBLE_EQ(Float(i2, "Costo"), 4000);
    EXPECT_DOUBLE_EQ(Float(sc2, "Costo"), 6500);
    EXPECT_LT(Float(i2, "EP"), epAttuale);

    // The readers of the certificate find the file's elements.
    TXMLDocument letto;
    IXMLNodePtr scelto;
    ASSERT_NO_THROW(scelto = certificates::RisultatoScenario(*doc, file, std::to_string(certificazione), letto, false, s2));
    ASSERT_TRUE(scelto);
    EXPECT_EQ(scelto->FindChild("id")->GetAsInteger(), s2);
    certificates::TRaccomandazioni r;
    certificates::ImportaInterventiScenario(r, scelto, [](int id) { return "Intervento " + std::to_string(id); });
    EXPECT_EQ(r.Righe[0].Nome, "Intervento " + std::to_string(m2));
    EXPECT_FALSE(r.Righe[0].Prestazione.IsNullOrEmpty());
    EXPECT_FALSE(r.PER.Classe.IsNullOrEmpty());
}

TEST_F(Scenari, GeneratorReplacementKeepsSolarThermalAndEmptiesThePlantOnce)
{
    SolareTermicoAcquaCalda();
    Calcola();
    const int s = Scenario("Impianto", 1);
    const int m = Intervento(s, "Caldaie", 1, 8, 4000);
    const int nodo = Nodo("Centrale", m, kNodoCentraleGeneratori, 1, centrale);
    const int g1 = Caldaia(nodo, 1, 99);
    const int g2 = Caldaia(nodo, 2, 98);

    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    IUNICentraleTermicaPtr plant = calcoli.WorkingModel()->GetCentraliTermiche()->FindByID(centrale);
    ASSERT_TRUE(plant);
    ASSERT_EQ(plant->GetGeneratori()->GetCount(), 2);
    // The copy shares nothing with the document's model.
    EXPECT_FALSE(SameObject(plant, doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale)));

    TScenariCalcoli::Intervento row;
    row.ID = m;
    row.Tipo = 8;
    calcoli.ApplyIntervento(row);
    IUNIGeneratoriPtr generatori = plant->GetGeneratori();
    ASSERT_EQ(generatori->GetCount(), 3);
    int solari = 0;
    std::vector<int> ids;
    for (int i = 0; i < generatori->GetCount(); ++i) {
        if (Supports<IUNIGeneratoreST>(generatori->GetItem(i))) ++solari;
        else ids.push_back(generatori->GetItem(i)->GetID());
    }
    EXPECT_EQ(solari, 1);
    EXPECT_EQ(ids, (std::vector<int>{g1, g2}));
    EXPECT_EQ(doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale)->GetGeneratori()->GetCount(), 2);

    // The plant serves the one unit: its share is whole, and the project's unit list is untouched.
    calcoli.CalculateScenarioEngine();
    calcoli.ComputeShares(row);
    ASSERT_EQ(calcoli.Shares().size(), 1u);
    EXPECT_EQ(calcoli.Shares().begin()->first, subalterno);
    EXPECT_DOUBLE_EQ(calcoli.Shares().begin()->second, 1);
    EXPECT_EQ(Valore("SELECT Count(*) FROM ScenariSubalterni").AsInteger(), 0);
}

TEST_F(Scenari, TheFlagGoesBackAlsoWhenAStepFails)
{
    Calcola();
    const int m = Intervento(Scenario("Cappotto", 1), "Isolamento pareti", 1, 1, 10000);
    const int nuova = Cappotto(m, 0.12);
    Esegui("UPDATE Strutture SET Tipologia = 99 WHERE ID = ?", nuova);
    const IUNIEnginePtr engine = doc->GetEngine();
    TXMLDocument xml;
    EXPECT_ANY_THROW(Esegui(xml));
    EXPECT_FALSE(engine->GetDiagnosiCaricata());
    // An audit document's engine keeps the True its loader gave it.
    engine->SetDiagnosiCaricata(true);
    EXPECT_ANY_THROW(Esegui(xml));
    EXPECT_TRUE(engine->GetDiagnosiCaricata());
}

TEST_F(Scenari, TheWorkingModelAndItsCertificateReference)
{
    Calcola();
    TScenariCalcoli calcoli(*doc);
    doc->GetEngine()->SetDiagnosiCaricata(false);
    calcoli.BuildScenarioEngine();
    const IUNIEnginePtr model = calcoli.WorkingModel();
    ASSERT_TRUE(model);
    EXPECT_FALSE(SameObject(model, doc->GetEngine()));
    EXPECT_FALSE(model->GetDiagnosiCaricata());
    ASSERT_TRUE(model->IsDM2015());
    ASSERT_TRUE(model->GetEdificioRiferimentoAPE());
    EXPECT_TRUE(model->GetEdificioRiferimentoAPE()->GetDiagnosiCaricata());
    calcoli.CalculateScenarioEngine();
    EXPECT_TRUE(model->GetEdificioRiferimentoAPE()->GetDiagnosiCaricata());
    // Recalculated without a measure, the copy gives the document's own figures.
    calcoli.CalcolaFabbisogniCombustibili(certificazione);
    ASSERT_GT(calcoli.Combustibili().Count(), 0);
    auto *gas = calcoli.Combustibili().Find(Valore("SELECT Max(ID) FROM Combustibili").AsInteger());
    ASSERT_TRUE(gas);
    EXPECT_GT(gas->h, 0);
    EXPECT_GT(gas->w, 0);
    const auto ep = [](const IUNIEnginePtr &e, int id) {
        auto c = e->GetCertificazioni()->FindByID(id);
        return e->GetEPglnren(c);
    };
    EXPECT_NEAR(ep(model, certificazione), ep(doc->GetEngine(), certificazione), 1e-9);
}

TEST_F(Scenari, AuditModeWritesNoClassButTheCoolingIndexAndTheCO2Saved)
{
    Calcola();
    // The audit's model: here a copy of the project's.
    IUNIEnginePtr diagnosi = doc->CreateEngine(doc->GetEngineClass());
    AsIntf<IXMLPersistent>(diagnosi)->Assign(doc->GetEngine());
    doc->SetEngine(document::TEngineSlot::Diagnosi, diagnosi);
    const int s = Scenario("Cappotto", 1);
    const int m = Intervento(s, "Isolamento pareti", 1, 1, 10000);
    Cappotto(m, 0.12);

    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml, nullptr, 1);
    EXPECT_TRUE(Valido(file));
    IXMLNodePtr c = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->FindChild("EPc"));
    EXPECT_EQ(c->FindChild("classe")->GetText(), "");
    IXMLNodePtr sc = TScenariCalcoli::FindScenarioNode(c->FindChild("scenari"), s);
    IXMLNodePtr i = sc->FindChild("interventi")->GetChild(0);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->FindChild("classe")->GetText(), "");
    EXPECT_TRUE(i->FindChild("EPc"));
    EXPECT_NEAR(Float(i, "CO2Risparmiata"), Float(c, "CO2") - Float(i, "CO2"), 1e-9);
    EXPECT_GT(Float(i, "CO2Risparmiata"), 0);
    EXPECT_TRUE(sc->FindChild("CO2Risparmiata"));

    // No certificate reference for the audit's copy.
    TScenariCalcoli calcoli(*doc);
    calcoli.SetDiagnosi(true);
    calcoli.BuildScenarioEngine();
    EXPECT_FALSE(calcoli.WorkingModel()->GetEdificioRiferimentoAPE());
    EXPECT_TRUE(calcoli.WorkingModel()->GetDiagnosi());
}

TEST_F(Scenari, InTheCombinedCalculationTheMeasureHigherInTheTreePrevails)
{
    Calcola();
    const int s = Scenario("Cappotto", 1);
    const int alto = Intervento(s, "Isolamento forte", 1, 1, 10000);
    Cappotto(alto, 0.10);
    const int basso = Intervento(s, "Isolamento debole", 2, 1, 5000);
    Cappotto(basso, 0.40);
    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml);
    IXMLNodePtr sc = TScenariCalcoli::FindScenarioNode(
        TScenariCalcoli::FindCertificazioneNode(root, certificazione)->FindChild("scenari"), s);
    ASSERT_TRUE(sc);
    IXMLNodePtr interventi = sc->FindChild("interventi");
    ASSERT_EQ(interventi->GetChildCount(), 2);
    const double epAlto = Float(interventi->GetChild(0), "EP"), epBasso = Float(interventi->GetChild(1), "EP");
    EXPECT_LT(epAlto, epBasso);
    EXPECT_DOUBLE_EQ(Float(sc, "EP"), epAlto);
    // The lower measure replaces nothing the higher one leaves: the combined plan pays only what it applies.
    EXPECT_DOUBLE_EQ(Float(sc, "Costo"), 10000);
    EXPECT_EQ(sc->FindChild("pianoEconomico")->GetChild(0)->FindChild("flusso")->GetAsFloat(), -10000);
}

TEST_F(Scenari, AMeasureOverriddenOnlyInPartIsStillCharged)
{
    Calcola();
    const int altro = Nodo("Altro subalterno", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                           document::tree::kSubalterno, 2);
    struct Caso {
        const char *nome;
        bool altoAltrove, bassoAltrove;
        double costo;
    } casi[] = {
        {"higher on one unit only, lower on all", true, false, 15000},
        {"lower on a unit the higher also reaches", false, true, 10000},
    };
    int posizione = 1;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const int s = Scenario(c.nome, posizione++);
        const int alto = Intervento(s, "Isolamento forte", 1, 1, 10000);
        Cappotto(alto, 0.10);
        const int basso = Intervento(s, "Isolamento debole", 2, 1, 5000);
        Cappotto(basso, 0.40);
        for (auto [m, altrove] : {std::pair{alto, c.altoAltrove}, std::pair{basso, c.bassoAltrove}})
            if (altrove)
                Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({m, altro}));
        TXMLDocument xml;
        IXMLNodePtr root = Esegui(xml);
        IXMLNodePtr sc = TScenariCalcoli::FindScenarioNode(
            TScenariCalcoli::FindCertificazioneNode(root, certificazione)->FindChild("scenari"), s);
        ASSERT_TRUE(sc);
        EXPECT_DOUBLE_EQ(Float(sc, "Costo"), c.costo);
    }
}

TEST_F(Scenari, PartitionsAreReplacedOnBothSidesAndWindowsOnlyOnTheSameStructure)
{
    Calcola();
    const int s = Scenario("Involucro", 1);
    const int pareti = Intervento(s, "Isolamento pareti", 1, 1, 10000);
    const int nuovaParete = Cappotto(pareti, 0.12);
    const int finestre = Intervento(s, "Finestre nuove", 2, 6, 3000);
    const int tipoFinestra = Valore("SELECT ID FROM Tree WHERE Nome = 'Finestra' AND Tipo = 53").AsInteger();
    const int nuovaFinestra = Nodo("Finestra nuova", finestre, 53, 1, tipoFinestra);
    Copia("Finestre", tipoFinestra, "ID = ?, U0 = 0.9", nuovaFinestra);
    for (int m : {pareti, finestre})
        Esegui("INSERT INTO ScenariSubalterni (ParentID, LinkID) VALUES (?, ?)", Variant::Array({m, subalterno}));

    struct Superfici {
        IUNILocaleStrutturaPtr a, b, tetto, libera;
    };
    // The test room gets a partition towards a room of another unit's zone,
    // which the measures do not reach themselves.
    const auto prepara = [&](TScenariCalcoli &calcoli) {
        calcoli.BuildScenarioEngine();
        const IUNIEnginePtr model = calcoli.WorkingModel();
        auto parete = model->GetStrutture()->FindByID(Struttura("Parete esterna"));
        auto tetto = model->GetStrutture()->FindByID(Struttura("Copertura"));
        auto finestra = model->GetFinestre()->FindByID(tipoFinestra);
        EXPECT_TRUE(parete && tetto && finestra);
        IUNISubalternoPtr altro = model->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
        altro->SetID(9100);
        IUNIZonaTermicaPtr zona2 = altro->GetZoneTermiche()->Add();
        zona2->SetID(9101);
        IUNILocalePtr b = zona2->GetLocali()->Add();
        b->SetID(9102);
        IUNILocalePtr a = model->FindLocale(locale);
        EXPECT_TRUE(a);
        const auto superficie = [&](const IUNILocalePtr &stanza, const std::shared_ptr<IUNIStruttura> &tipo,
                                    const IUNILocalePtr &adiacente) {
            IUNILocaleStrutturaPtr sup = stanza->GetStrutture()->Add();
            sup->SetStruttura(tipo);
            sup->SetLocaleAdiacente(adiacente);
            sup->GetFinestre()->Add()->SetFinestra(finestra);
            return sup;
        };
        return Superfici{superficie(a, parete, b), superficie(b, parete, a), superficie(b, tetto, a),
                         superficie(b, parete, nullptr)};
    };
    const auto struttura = [](const IUNILocaleStrutturaPtr &s) { return s->GetStruttura()->GetID(); };
    const auto finestra = [](const IUNILocaleStrutturaPtr &s) { return s->GetFinestre()->GetItem(0)->GetFinestra()->GetID(); };
    {
        TScenariCalcoli calcoli(*doc);
        const Superfici sup = prepara(calcoli);
        TScenariCalcoli::Intervento row;
        row.ID = pareti;
        row.Tipo = 1;
        calcoli.ApplyIntervento(row);
        EXPECT_EQ(struttura(sup.a), nuovaParete);
        EXPECT_EQ(struttura(sup.b), nuovaParete);
        EXPECT_EQ(struttura(sup.libera), Struttura("Parete esterna"));
        EXPECT_EQ(struttura(sup.tetto), Struttura("Copertura"));
    }
    {
        TScenariCalcoli calcoli(*doc);
        const Superfici sup = prepara(calcoli);
        TScenariCalcoli::Intervento row;
        row.ID = finestre;
        row.Tipo = 6;
        calcoli.ApplyIntervento(row);
        EXPECT_EQ(finestra(sup.a), nuovaFinestra);
        EXPECT_EQ(finestra(sup.b), nuovaFinestra);
        EXPECT_EQ(finestra(sup.tetto), tipoFinestra);
        EXPECT_EQ(finestra(sup.libera), tipoFinestra);
    }
}

TEST_F(Scenari, EmissionRowsBeyondTheZoneSystemsAreIgnored)
{
    Calcola();
    const int m = Intervento(Scenario("Impianto", 1), "Emissione", 1, 11, 1500);
    const int nodo = Nodo("Zona", m, document::tree::kZonaTermica, 1, zona);
    const int sistema = Valore("SELECT Min(ID) FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0", zona).AsInteger();
    for (double r : {80.0, 70.0})
        Copia("Zone_Sistemi", sistema, "ID = NULL, ParentID = NULL, ParentIDScenario = ?, REmiss = ?",
              Variant::Array({nodo, r}));
    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(calcoli.WorkingModel()->FindZonaTermica(zona));
    ASSERT_TRUE(z);
    IUNISistemiRiscaldamentoPtr sistemi = z->GetSistemiRiscaldamento();
    ASSERT_EQ(sistemi->GetCount(), 1);
    const double prima = sistemi->GetItem(0)->GetetaE();
    TScenariCalcoli::Intervento row;
    row.ID = m;
    row.Tipo = 11;
    ASSERT_NO_THROW(calcoli.ApplyIntervento(row));
    EXPECT_EQ(sistemi->GetCount(), 1);
    EXPECT_NEAR(sistemi->GetItem(0)->GetetaE() / prima, 80.0 / 95.0, 1e-12);

    // The zone measure's cost goes by the zones' heating need: here all to the one unit.
    calcoli.CalculateScenarioEngine();
    calcoli.ComputeShares(row);
    ASSERT_EQ(calcoli.Shares().size(), 1u);
    EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
}

TEST_F(Scenari, APhotovoltaicPlantJoinsTheZonesAndWithApplicaImpiantiTheirPlants)
{
    Calcola();
    const int s = Scenario("Fotovoltaico", 1);
    struct Case {
        bool applicaImpianti;
    } cases[] = {{true}, {false}};
    int posizione = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.applicaImpianti);
        const int m = Intervento(s, "Impianto fotovoltaico", posizione++, 13, 6000);
        Esegui("UPDATE ScenariInterventi SET ApplicaImpianti = ? WHERE ID = ?", Variant::Array({c.applicaImpianti, m}));
        const int impianto = Nodo("Impianto", m, 200, 1);
        const int generatore = Nodo("Moduli", impianto, 201, 1);
        Esegui("INSERT INTO GeneratoriElettrici (ID, Tipologia, MetodoCalcolo, Potenza, AreaCaptante, EfficienzaSistema, "
               "FattorePotenza, solInclinazione, solOrientamento, TipoCelle, TipoCalcoloPotenza, Integrazione, "
               "TipoSupporto) VALUES (?, 0, 0, 3, 20, 0.75, 1, 30, 0, 0, 0, 0, 0)",
               generatore);
        TScenariCalcoli calcoli(*doc);
        calcoli.BuildScenarioEngine();
        const IUNIEnginePtr model = calcoli.WorkingModel();
        TScenariCalcoli::Intervento row = {};
        row.ID = m;
        row.Tipo = 13;
        row.ApplicaImpianti = c.applicaImpianti;
        calcoli.ApplyIntervento(row);
        IUNICentraleElettricaPtr nuovo = model->GetCentraliElettriche()->FindByID(impianto);
        ASSERT_TRUE(nuovo);
        EXPECT_EQ(nuovo->GetGeneratori()->GetCount(), 1);
        auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(model->FindZonaTermica(zona));
        ASSERT_TRUE(z);
        EXPECT_EQ(z->GetCentraleElettrica()->GetIDCentraleElettrica(), impianto);
        IUNICentraleTermicaPtr termica = model->GetCentraliTermiche()->FindByID(centrale);
        EXPECT_EQ(termica->GetCentraleElettrica()->GetIDCentraleElettrica() == impianto, c.applicaImpianti);
        // The cost goes to the units by the produced electricity they use.
        calcoli.CalculateScenarioEngine();
        calcoli.ComputeShares(row);
        ASSERT_EQ(calcoli.Shares().size(), 1u);
        EXPECT_TRUE(calcoli.Shares().count(subalterno));
    }
}

TEST_F(Scenari, WithoutAnalyticHeatCapacityEveryStructureTakesTheTabularOne)
{
    Calcola();
    const int m = Intervento(Scenario("Cappotto", 1), "Isolamento pareti", 1, 1, 10000);
    Cappotto(m, 0.12);
    TScenariCalcoli::Intervento row;
    row.ID = m;
    row.Tipo = 1;
    for (int metodo : {0, 1}) {
        SCOPED_TRACE(metodo);
        Esegui("UPDATE DatiGenerali SET MetodoCalcoloCapTermica = ?", metodo);
        doc->DatiGenerali.Refresh();
        ASSERT_EQ(doc->ControlMetodoCalcolo().IsCalcoloAnaliticoCapacitaTermica(), metodo == 0);
        TScenariCalcoli calcoli(*doc);
        calcoli.BuildScenarioEngine();
        const IUNIEnginePtr model = calcoli.WorkingModel();
        model->SetCapacitaTermica(165);
        calcoli.ApplyIntervento(row);
        std::shared_ptr<IUNIStrutture> strutture = model->GetStrutture();
        ASSERT_GT(strutture->GetCount(), 1);
        int tabellari = 0;
        for (int i = 0; i < strutture->GetCount(); ++i)
            if (strutture->GetItem(i)->GetC() == 165000) ++tabellari;
        EXPECT_EQ(tabellari, metodo == 1 ? strutture->GetCount() : 0);
    }
}

TEST_F(Scenari, TheCurrentStateIsTheDocumentsOwnAlsoAfterReopening)
{
    Calcola();
    const auto stato = [&](document::TDocument &d) {
        TXMLDocument xml;
        xml.RootName = "calcoli";
        IXMLNodePtr root = xml.EnsureRoot();
        TScenariCalcoli(d).Calcola(nullptr, root, 0);
        IXMLNodePtr c = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
        EXPECT_TRUE(c);
        const IUNIEnginePtr e = d.GetEngine();
        auto cert = e->GetCertificazioni()->FindByID(certificazione);
        // The file keeps 15 significant digits.
        const auto vicino = [](double a, double b) { return std::fabs(a - b) <= 1e-13 * std::fabs(b); };
        EXPECT_PRED2(vicino, Float(c, "EP"), e->GetEPglnren(cert));
        EXPECT_PRED2(vicino, Float(c, "EPh"), e->GetEPnrenServizio(cert, TUNIServizio::ueServizioRiscaldamento));
        EXPECT_PRED2(vicino, Float(c, "CO2"), e->GetEmissioniCO2(cert));
        return std::make_pair(Float(c, "EP"), c->FindChild("classe")->GetText());
    };
    const auto prima = stato(*doc);
    const std::string file = Doc("Scenari.kvdoc");
    manager->SaveDocument(*doc, file);
    doc.reset();
    framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef());
    framework::TDocumentBase *aperto = manager->OpenDocument(file);
    framework::RegisterProgramDocumentClass(nullptr);
    auto *riaperto = dynamic_cast<document::TDocument *>(aperto);
    ASSERT_NE(riaperto, nullptr);
    const auto dopo = stato(*riaperto);
    EXPECT_NEAR(dopo.first, prima.first, 1e-13 * prima.first);
    EXPECT_EQ(dopo.second, prima.second);
    manager->CloseDocument(aperto);
}

TEST_F(Scenari, UnderTrentoRulesTheCopyRatesANonResidentialBuildingAsTheDocumentDoes)
{
    // While the run holds the document engine's flag, Trento counts indices
    // per floor area for residential buildings only; the copy must not.
    Generali({{"MetodoCalcolo", 6}, {"DataApplicazione", 42736.0}});  // 2017: Trento's 2015 rules
    Calcola();
    const IUNIEnginePtr engine = doc->GetEngine();
    ASSERT_TRUE(engine);
    auto cert = engine->GetCertificazioni()->FindByID(certificazione);
    cert->SetClasse(TUNIClasse::uecE2);  // offices
    ASSERT_TRUE(engine->IsIndiceSuSuperficie(TUNIClasse::uecE2));
    const double ep = engine->GetEPglnren(cert);
    engine->SetDiagnosiCaricata(true);
    ASSERT_NE(engine->GetEPglnren(cert), ep);  // what a copy carrying the flag would give
    engine->SetDiagnosiCaricata(false);

    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml);
    IXMLNodePtr c = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
    ASSERT_TRUE(c);
    EXPECT_NEAR(Float(c, "EP"), ep, 1e-13 * ep);
    EXPECT_NEAR(Float(c, "ETh"), cert->GetQHnd()->Sum() / cert->GetSuperficieUtile(), 1e-12);
}

TEST_F(Scenari, PlantAndZoneSharesFollowTheOutputAndTheNeedOfEachUnit)
{
    Calcola();
    // A second unit with a zone, known to the project's tree and added to the
    // calculated copy with figures of its own.
    const int unita2 = Nodo("Subalterno 2", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                            document::tree::kSubalterno, 2);
    const int zona2 = Nodo("Zona 2", unita2, document::tree::kZonaTermica, 1);
    const int s = Scenario("Impianto", 1);
    const int generatori = Intervento(s, "Caldaia", 1, 8, 4000);
    Nodo("Centrale", generatori, kNodoCentraleGeneratori, 1, centrale);
    const int ventilazione = Intervento(s, "Ventilazione", 2, 7, 2000);
    Nodo("Zona", ventilazione, document::tree::kZonaTermica, 1, zona);
    Nodo("Zona 2", ventilazione, document::tree::kZonaTermica, 2, zona2);

    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    calcoli.CalculateScenarioEngine();
    const IUNIEnginePtr model = calcoli.WorkingModel();
    IUNISubalternoPtr altro = model->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
    altro->SetID(unita2);
    auto z2 = std::dynamic_pointer_cast<TUNIZonaTermica>(altro->GetZoneTermiche()->Add());
    ASSERT_TRUE(z2);
    z2->SetID(zona2);
    IUNICentraleTermicaPtr plant = model->GetCentraliTermiche()->FindByID(centrale);
    std::shared_ptr<IUNICentraleTermicaItem> link =
        z2->GetCentraliTermiche()->Add(plant, TUNIServizi{TUNIServizio::ueServizioRiscaldamento});
    for (int m = 1; m <= 12; ++m) {
        z2->GetQgnouth()->SetValue(m, 100);
        z2->GetQgnoutw()->SetValue(m, 1000);  // no hot-water link: does not count
        link->Getfh()->SetValue(m, 0.5);
        z2->GetQHnd()->SetValue(m, m <= 6 ? 50 : 0);
    }
    auto z1 = std::dynamic_pointer_cast<TUNIZonaTermica>(model->FindZonaTermica(zona));
    std::shared_ptr<IUNICentraleTermicaItem> link1 = z1->GetCentraliTermiche()->GetItem(0);
    double w1 = 0;
    for (int m = 1; m <= 12; ++m)
        w1 += z1->GetQgnouth()->GetValue(m) * link1->Getfh()->GetValue(m) +
              z1->GetQgnoutw()->GetValue(m) * link1->Getfw()->GetValue(m);
    ASSERT_GT(w1, 0);

    TScenariCalcoli::Intervento row;
    row.ID = generatori;
    row.Tipo = 8;
    calcoli.ComputeShares(row);
    ASSERT_EQ(calcoli.Shares().size(), 2u);
    EXPECT_NEAR(calcoli.Shares().at(subalterno), w1 / (w1 + 600), 1e-12);
    EXPECT_NEAR(calcoli.Shares().at(unita2), 600 / (w1 + 600), 1e-12);

    double q1 = 0;
    for (int m = 1; m <= 12; ++m) q1 += z1->GetQHnd()->GetValue(m);
    row.ID = ventilazione;
    row.Tipo = 7;
    calcoli.ComputeShares(row);
    EXPECT_NEAR(calcoli.Shares().at(subalterno), q1 / (q1 + 300), 1e-12);
    EXPECT_NEAR(calcoli.Shares().at(unita2), 300 / (q1 + 300), 1e-12);
    EXPECT_EQ(Valore("SELECT Count(*) FROM ScenariSubalterni").AsInteger(), 0);
}

TEST_F(Scenari, StructureSharesByAreaAndTheirRedistribution)
{
    Calcola();
    const int s = Scenario("Cappotto", 1);
    const int m = Intervento(s, "Isolamento pareti", 1, 1, 10000);
    Cappotto(m, 0.12);
    TScenariCalcoli::Intervento row;
    row.ID = m;
    row.Tipo = 1;
    {
        TScenariCalcoli calcoli(*doc);
        calcoli.ComputeShares(row);
        ASSERT_EQ(calcoli.Shares().size(), 1u);
        EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
    }
    // Part of the wall in a zone outside any unit: that area goes to the
    // units by their floor area (the zone sorts first), so the one unit pays all.
    {
        const int fuori = Nodo("Vano scala", Variant::Null(), document::tree::kZonaTermica, 9);
        Esegui("INSERT INTO Zone (ID, ParentID) VALUES (?, NULL)", fuori);
        const int stanza = Nodo("Scala", fuori, document::tree::kStanzaRiscaldata, 1);
        Esegui("INSERT INTO Stanze (ID, ParentID, Area) VALUES (?, ?, 12)", Variant::Array({stanza, fuori}));
        const int muro = Nodo("Parete scala", stanza, document::tree::kStanzaStruttura, 1);
        Esegui("INSERT INTO Stanze_Strutture (ID, ParentID, StructID, Area) VALUES (?, ?, ?, 20)",
               Variant::Array({muro, stanza, Struttura("Parete esterna")}));
        TScenariCalcoli calcoli(*doc);
        calcoli.ComputeShares(row);
        ASSERT_EQ(calcoli.Shares().size(), 1u);
        EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
    }
    // The wall only in zones outside any unit and no floor area in the
    // units: nobody pays.
    Esegui("UPDATE Zone SET ParentID = NULL WHERE ID = ?", zona);
    {
        TScenariCalcoli calcoli(*doc);
        calcoli.ComputeShares(row);
        EXPECT_TRUE(calcoli.Shares().empty());
    }
}

TEST_F(Scenari, APrimaryDistributionMeasureRenewsThePlantsHeatingNetworkWithItsOwnRow)
{
    ReteCentrale();
    Calcola();
    // Two scenarios renew the same plant's network, each its own way; the
    // second one's network has a pipe run of its own.
    const int a = Intervento(Scenario("Pompe", 1), "Distribuzione primaria", 1, 9, 3000);
    const int nodoA = DistribuzioneCentrale(a, 30, 45, 35);
    const int b = Intervento(Scenario("Pompe forti", 2), "Distribuzione primaria", 1, 9, 3000);
    const int nodoB = DistribuzioneCentrale(b, 60, 50, 40);
    Esegui("INSERT INTO Tubazioni (ID, TipoTubazione, Forma, d, n, U) VALUES (9001, 0, 0, 3, 1, 0.3)");
    Esegui("INSERT INTO ScenariDistribuzione_Tubazioni (ParentID, Fluido, TuboID, l, D, krh) VALUES (?, 0, 9001, 12, 2.6, "
           "0)",
           nodoB);
    const IUNICentraleTermicaPtr originale = doc->GetEngine()->GetCentraliTermiche()->FindByID(centrale);
    ASSERT_TRUE(originale);
    ASSERT_EQ(originale->GetDistribuzioneRiscaldamento()->GetPdw(), 120);

    struct Case {
        int misura, nodo;
        Variant servizio;  // as the copy names it: the heating row's, none, another service
        double pd, tf, tr;
        int tubi;
    } cases[] = {
        {a, nodoA, 0, 30, 45, 35, 0},
        {b, nodoB, 0, 60, 50, 40, 1},
        {a, nodoA, Variant::Null(), 30, 45, 35, 0},
        {a, nodoA, 1, 30, 45, 35, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.misura == a ? "a" : "b");
        SCOPED_TRACE(c.servizio.IsNull() ? std::string("Null") : c.servizio.AsString());
        Esegui("UPDATE ScenariDistribuzione SET Servizio = ? WHERE ID = ?", Variant::Array({c.servizio, c.nodo}));
        TScenariCalcoli calcoli(*doc);
        calcoli.BuildScenarioEngine();
        const IUNICentraleTermicaPtr plant = calcoli.WorkingModel()->GetCentraliTermiche()->FindByID(centrale);
        ASSERT_TRUE(plant);
        const double acquaCalda = plant->GetDistribuzioneAcquaCalda()->GetPdw();
        calcoli.ApplyIntervento(Riga(c.misura, 9));
        const IUNIDistribuzionePtr rete = plant->GetDistribuzioneRiscaldamento();
        EXPECT_EQ(rete->GetPdw(), c.pd);
        EXPECT_EQ(rete->GetTfdes(), c.tf);
        EXPECT_EQ(rete->GetTrdes(), c.tr);
        EXPECT_EQ(rete->GetMetodo(), TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico);
        EXPECT_EQ(rete->GetRegolazioneTemperatura(), TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaAmbiente);
        ASSERT_EQ(rete->GetTubazioniAcqua()->GetCount(), c.tubi);
        if (c.tubi) {
            EXPECT_EQ(rete->GetTubazioniAcqua()->GetItem(0)->GetL(), 12);
        }
        // The hot-water network stays as it was, and so does the document's model.
        EXPECT_EQ(plant->GetDistribuzioneAcquaCalda()->GetPdw(), acquaCalda);
        const IUNIDistribuzionePtr propria = originale->GetDistribuzioneRiscaldamento();
        EXPECT_EQ(propria->GetPdw(), 120);
        EXPECT_EQ(propria->GetTfdes(), 70);
        EXPECT_EQ(propria->GetTubazioniAcqua()->GetCount(), 0);
    }
    Esegui("UPDATE ScenariDistribuzione SET Servizio = 0");

    // Recalculated, the pumps run all January (31 days): 24 h x 30 W against
    // the project's 120 W.
    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    calcoli.ApplyIntervento(Riga(a, 9));
    calcoli.CalculateScenarioEngine();
    const IUNIDistribuzionePtr rete =
        calcoli.WorkingModel()->GetCentraliTermiche()->FindByID(centrale)->GetDistribuzioneRiscaldamento();
    EXPECT_NEAR(rete->GetQdauxw()->GetValue(1), 31 * 24 * 30 / 1000.0, 1e-9);
    EXPECT_NEAR(originale->GetDistribuzioneRiscaldamento()->GetQdauxw()->GetValue(1), 31 * 24 * 120 / 1000.0, 1e-9);
    // The plant serves the one unit: the measure's cost is all of it.
    calcoli.ComputeShares(Riga(a, 9));
    ASSERT_EQ(calcoli.Shares().size(), 1u);
    EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
}

TEST_F(Scenari, AUserDistributionMeasureRenewsTheZoneSystemsNetworksWithItsOwnRows)
{
    ReteZona();
    Calcola();
    // Two scenarios renew the same zone's network, each its own way.
    const int a = Intervento(Scenario("Distribuzione", 1), "Distribuzione utenza", 1, 10, 2000);
    DistribuzioneZona(a, 40, 50, 40);
    const int b = Intervento(Scenario("Distribuzione bis", 2), "Distribuzione utenza", 1, 10, 2000);
    DistribuzioneZona(b, 90, 60, 45);
    // A zone the model does not have: nothing to do there.
    Nodo("Zona sparita", a, kNodoZonaDistribuzione, 2, 99999);
    const IUNIDistribuzionePtr propria = ReteDellaZona(doc->GetEngine(), zona);
    ASSERT_TRUE(propria);
    ASSERT_EQ(propria->GetPdw(), 150);
    const double etaD = propria->GetetaD();
    ASSERT_EQ(etaD, 96);

    struct Case {
        int misura;
        double pd, tf, tr;
    } cases[] = {{a, 40, 50, 40}, {b, 90, 60, 45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pd);
        TScenariCalcoli calcoli(*doc);
        calcoli.BuildScenarioEngine();
        const IUNIDistribuzionePtr rete = ReteDellaZona(calcoli.WorkingModel(), zona);
        ASSERT_TRUE(rete);
        ASSERT_NO_THROW(calcoli.ApplyIntervento(Riga(c.misura, 10)));
        EXPECT_EQ(rete->GetPdw(), c.pd);
        EXPECT_EQ(rete->GetTfdes(), c.tf);
        EXPECT_EQ(rete->GetTrdes(), c.tr);
        EXPECT_EQ(rete->GetRegolazioneTemperatura(), TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaAmbiente);
        // The network keeps its given efficiency, which the measure's page does not show.
        EXPECT_EQ(rete->GetMetodo(), TUNIDistribuzioneMetodo::ueDistribuzioneMetodoSemplificato);
        EXPECT_EQ(rete->GetetaD(), etaD);
        // The plant's own network and the document's model are left alone.
        EXPECT_EQ(propria->GetPdw(), 150);
        EXPECT_EQ(propria->GetTfdes(), 70);
    }

    // Recalculated, the pumps run all January (31 days): 24 h x 40 W against
    // the project's 150 W.
    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    calcoli.ApplyIntervento(Riga(a, 10));
    calcoli.CalculateScenarioEngine();
    EXPECT_NEAR(ReteDellaZona(calcoli.WorkingModel(), zona)->GetQdauxw()->GetValue(1), 31 * 24 * 40 / 1000.0, 1e-9);
    EXPECT_NEAR(propria->GetQdauxw()->GetValue(1), 31 * 24 * 150 / 1000.0, 1e-9);
    // The zone is the one unit's: the measure's cost is all of it.
    calcoli.ComputeShares(Riga(a, 10));
    ASSERT_EQ(calcoli.Shares().size(), 1u);
    EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
}

TEST_F(Scenari, ASolarThermalMeasureAddsItsCollectorsAheadOfThePlantsGenerators)
{
    const int m = Intervento(Scenario("Solare", 1), "Solare termico", 1, 12, 5000);
    const int nodo = Nodo("Centrale", m, kNodoCentraleGeneratori, 1, centrale);
    const int primi = Collettori(nodo, 1, 4);
    const int secondi = Collettori(nodo, 2, 2);
    // A plant the model does not have: skipped.
    Collettori(Nodo("Centrale sparita", m, kNodoCentraleGeneratori, 2, 99999), 1, 3);
    const int caldaia = Valore("SELECT ID FROM Tree WHERE Nome = 'Caldaia'").AsInteger();
    Calcola();
    const IUNIEnginePtr engine = doc->GetEngine();
    const int combustibili = engine->GetCombustibili()->GetCount();

    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    const IUNICentraleTermicaPtr plant = calcoli.WorkingModel()->GetCentraliTermiche()->FindByID(centrale);
    ASSERT_TRUE(plant);
    calcoli.ApplyIntervento(Riga(m, 12));
    // The collectors cover the load first, in the measure's order; the boiler stays.
    IUNIGeneratoriPtr generatori = plant->GetGeneratori();
    ASSERT_EQ(generatori->GetCount(), 3);
    EXPECT_EQ(generatori->GetItem(0)->GetID(), primi);
    EXPECT_EQ(generatori->GetItem(1)->GetID(), secondi);
    EXPECT_EQ(generatori->GetItem(2)->GetID(), caldaia);
    EXPECT_TRUE(Supports<IUNIGeneratoreST>(generatori->GetItem(0)));
    EXPECT_TRUE(Supports<IUNIGeneratoreST>(generatori->GetItem(1)));
    EXPECT_EQ(calcoli.WorkingModel()->GetCombustibili()->GetCount(), combustibili);
    EXPECT_EQ(engine->GetCentraliTermiche()->FindByID(centrale)->GetGeneratori()->GetCount(), 1);

    // The collectors make hot water: the boiler burns less for it.
    const auto gasAcquaCalda = [&](TScenariCalcoli &c) {
        c.CalcolaFabbisogniCombustibili(certificazione);
        auto *gas = c.Combustibili().Find(Valore("SELECT Max(ID) FROM Combustibili").AsInteger());
        EXPECT_TRUE(gas);
        return gas ? gas->w : 0;
    };
    TScenariCalcoli attuale(*doc);
    attuale.BuildScenarioEngine();
    const double prima = gasAcquaCalda(attuale);
    calcoli.CalculateScenarioEngine();
    EXPECT_LT(gasAcquaCalda(calcoli), prima);
    // The plant serves the one unit: the measure's cost is all of it.
    calcoli.ComputeShares(Riga(m, 12));
    ASSERT_EQ(calcoli.Shares().size(), 1u);
    EXPECT_DOUBLE_EQ(calcoli.Shares().at(subalterno), 1);
}

TEST_F(Scenari, DistributionAndSolarSharesFollowThePlantOrTheZoneOfEachUnit)
{
    Calcola();
    // A second unit with a zone, known to the project's tree and added to the
    // calculated copy with figures of its own: the plant gives it 100 kWh a
    // month for heating at half its share (600 a year), and it needs 50 kWh
    // a month of heating from January to June (300 a year).
    const int unita2 = Nodo("Subalterno 2", Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno),
                            document::tree::kSubalterno, 2);
    const int zona2 = Nodo("Zona 2", unita2, document::tree::kZonaTermica, 1);
    const int s = Scenario("Impianto", 1);
    const int primaria = Intervento(s, "Distribuzione primaria", 1, 9, 3000);
    Nodo("Centrale", primaria, kNodoCentraleDistribuzione, 1, centrale);
    const int utenza = Intervento(s, "Distribuzione utenza", 2, 10, 2000);
    Nodo("Zona", utenza, kNodoZonaDistribuzione, 1, zona);
    Nodo("Zona 2", utenza, kNodoZonaDistribuzione, 2, zona2);
    const int solare = Intervento(s, "Solare termico", 3, 12, 5000);
    Nodo("Centrale", solare, kNodoCentraleGeneratori, 1, centrale);

    TScenariCalcoli calcoli(*doc);
    calcoli.BuildScenarioEngine();
    calcoli.CalculateScenarioEngine();
    const IUNIEnginePtr model = calcoli.WorkingModel();
    IUNISubalternoPtr altro = model->GetEdifici()->GetItem(0)->GetSubalterni()->Add();
    altro->SetID(unita2);
    auto z2 = std::dynamic_pointer_cast<TUNIZonaTermica>(altro->GetZoneTermiche()->Add());
    ASSERT_TRUE(z2);
    z2->SetID(zona2);
    IUNICentraleTermicaPtr plant = model->GetCentraliTermiche()->FindByID(centrale);
    std::shared_ptr<IUNICentraleTermicaItem> link =
        z2->GetCentraliTermiche()->Add(plant, TUNIServizi{TUNIServizio::ueServizioRiscaldamento});
    for (int m = 1; m <= 12; ++m) {
        z2->GetQgnouth()->SetValue(m, 100);
        link->Getfh()->SetValue(m, 0.5);
        z2->GetQHnd()->SetValue(m, m <= 6 ? 50 : 0);
    }
    auto z1 = std::dynamic_pointer_cast<TUNIZonaTermica>(model->FindZonaTermica(zona));
    std::shared_ptr<IUNICentraleTermicaItem> link1 = z1->GetCentraliTermiche()->GetItem(0);
    double w1 = 0, q1 = 0;
    for (int m = 1; m <= 12; ++m) {
        w1 += z1->GetQgnouth()->GetValue(m) * link1->Getfh()->GetValue(m) +
              z1->GetQgnoutw()->GetValue(m) * link1->Getfw()->GetValue(m);
        q1 += z1->GetQHnd()->GetValue(m);
    }
    ASSERT_GT(w1, 0);
    ASSERT_GT(q1, 0);

    struct Case {
        int misura, tipo;
        double mio, altrui;  // the weights of the test unit and of the second one
    } cases[] = {
        {primaria, 9, w1, 600},
        {utenza, 10, q1, 300},
        {solare, 12, w1, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tipo);
        // Neighbouring cases differ in their shares: one left from the case
        // before would not pass.
        calcoli.ComputeShares(Riga(c.misura, c.tipo));
        ASSERT_EQ(calcoli.Shares().size(), 2u);
        EXPECT_NEAR(calcoli.Shares().at(subalterno), c.mio / (c.mio + c.altrui), 1e-12);
        EXPECT_NEAR(calcoli.Shares().at(unita2), c.altrui / (c.mio + c.altrui), 1e-12);
    }
    EXPECT_EQ(Valore("SELECT Count(*) FROM ScenariSubalterni").AsInteger(), 0);
}

// A plant or zone measure, and the same change made to the project itself.
struct MisuraImpianto {
    const char *nome;
    int tipo;
    void (*base)(Scenari &);
    void (*misura)(Scenari &, int intervento);
    void (*progetto)(Scenari &);
};

class ScenariMisure : public Scenari, public ::testing::WithParamInterface<MisuraImpianto> {};

TEST_P(ScenariMisure, TheMeasuresResultIsTheProjectChangedTheSameWay)
{
    const MisuraImpianto &c = GetParam();
    c.base(*this);
    const int s = Scenario("Impianto", 1);
    const int m = Intervento(s, c.nome, 1, c.tipo, 3000);
    c.misura(*this, m);
    Calcola();
    const std::string prima = doc->GetEngine()->GetXML();
    TXMLDocument xml;
    IXMLNodePtr root = Esegui(xml);
    EXPECT_EQ(doc->GetEngine()->GetXML(), prima);  // the document's model is left as it was
    EXPECT_TRUE(Valido(file));
    IXMLNodePtr cert = TScenariCalcoli::FindCertificazioneNode(root, certificazione);
    ASSERT_TRUE(cert);
    IXMLNodePtr sc = TScenariCalcoli::FindScenarioNode(cert->FindChild("scenari"), s);
    ASSERT_TRUE(sc);
    IXMLNodePtr i = sc->FindChild("interventi")->GetChild(0);
    ASSERT_TRUE(i);
    EXPECT_EQ(i->FindChild("tipo")->GetAsInteger(), c.tipo);
    EXPECT_DOUBLE_EQ(Float(i, "costo"), 3000);  // the one unit has it all
    const double attuale = Float(cert, "EP"), dopo = Float(i, "EP");
    EXPECT_LT(dopo, attuale);

    // The project changed the same way gives the measure's figures.
    c.progetto(*this);
    Calcola();
    const IUNIEnginePtr e = doc->GetEngine();
    auto certificato = e->GetCertificazioni()->FindByID(certificazione);
    EXPECT_NEAR(dopo, e->GetEPglnren(certificato), 1e-12 * attuale);
    EXPECT_NEAR(Float(i, "EPh"), e->GetEPnrenServizio(certificato, TUNIServizio::ueServizioRiscaldamento),
                1e-12 * attuale);
    EXPECT_NEAR(Float(i, "EPw"), e->GetEPnrenServizio(certificato, TUNIServizio::ueServizioAcquaCalda), 1e-12 * attuale);
}

INSTANTIATE_TEST_SUITE_P(
    Impianti, ScenariMisure,
    ::testing::Values(
        MisuraImpianto{"DistribuzionePrimaria", 9, [](Scenari &t) { t.ReteCentrale(); },
                       [](Scenari &t, int m) { t.DistribuzioneCentrale(m, 30, 45, 35); },
                       [](Scenari &t) {
                           t.Esegui("UPDATE Distribuzione SET PdAcqua = 30, Tf = 45, Tr = 35 WHERE IDCentrale = ? AND "
                                    "Servizio = 0 AND Primario <> 0",
                                    t.centrale);
                       }},
        MisuraImpianto{"DistribuzioneUtenza", 10, [](Scenari &t) { t.ReteZona(); },
                       [](Scenari &t, int m) { t.DistribuzioneZona(m, 40, 50, 40); },
                       [](Scenari &t) {
                           t.Esegui("UPDATE Distribuzione SET PdAcqua = 40, Tf = 50, Tr = 40 WHERE IDSistema IN (SELECT "
                                    "ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = 0)",
                                    t.zona);
                       }},
        MisuraImpianto{"SolareTermico", 12, [](Scenari &) {},
                       [](Scenari &t, int m) {
                           t.Collettori(t.Nodo("Centrale", m, kNodoCentraleGeneratori, 1, t.centrale), 1, 4);
                       },
                       [](Scenari &t) { t.SolareTermicoAcquaCalda(); }}),
    [](const ::testing::TestParamInfo<MisuraImpianto> &info) { return std::string(info.param.nome); });

TEST(ScenariNodi, ChildElementIdFirstThenTheAttribute)
{
    TXMLDocument xml;
    std::istringstream text("<calcoli><certificazione><id>7</id></certificazione>"
                            "<certificazione id=\"8\"><scenari><scenario><id>3</id></scenario>"
                            "<scenario id=\"4\"/><scenario><id></id></scenario></scenari></certificazione>"
                            "<certificazione id=\"9\"><id>10</id></certificazione></calcoli>");
    xml.LoadFromStream(text);
    IXMLNodePtr root = xml.EnsureRoot();
    struct Case {
        int id;
        int index;  // -1: none
    } cases[] = {{7, 0}, {8, 1}, {10, 2}, {9, -1}, {11, -1}};
    for (const Case &c : cases) {
        IXMLNodePtr n = TScenariCalcoli::FindCertificazioneNode(root, c.id);
        if (c.index < 0)
            EXPECT_FALSE(n) << c.id;
        else
            EXPECT_TRUE(n && SameObject(n, root->GetChild(c.index))) << c.id;
        IXMLNodePtr m = certificates::FindCertificazioneNode(root, std::to_string(c.id));
        EXPECT_EQ(bool(m), c.index >= 0) << c.id;
    }
    IXMLNodePtr scenari = root->GetChild(1)->FindChild("scenari");
    EXPECT_TRUE(SameObject(TScenariCalcoli::FindScenarioNode(scenari, 3), scenari->GetChild(0)));
    EXPECT_TRUE(SameObject(TScenariCalcoli::FindScenarioNode(scenari, 4), scenari->GetChild(1)));
    EXPECT_TRUE(SameObject(TScenariCalcoli::FindScenarioNode(scenari, 0), scenari->GetChild(2)));  // empty reads 0
    EXPECT_FALSE(TScenariCalcoli::FindScenarioNode(scenari, 5));
    EXPECT_FALSE(TScenariCalcoli::FindScenarioNode(nullptr, 3));
    EXPECT_FALSE(certificates::FindCertificazioneNode(root, "x7"));
}

} // namespace
} // namespace kelvo::scenarios

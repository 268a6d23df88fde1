// Fuels, structures with their layers, glazing, thermal bridges and windows
// as the loader brings them from a small document into the engine.

#include "LoaderProva.h"

#include "document/TreeKinds.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "engine/rules/SoglieNormative.h"

#include <algorithm>
#include <map>

namespace kelvo::engine::testing {
namespace {

namespace tree = document::tree;

// Tree node types given to Nodo for the envelope elements. The value matters for structures: with
// kNodoStruttura a row of Strutture is expected among the engine's structures, with kNodoPorta
// among its doors.
constexpr int kNodoStruttura = 50, kNodoPorta = 51, kNodoVetrata = 52, kNodoFinestra = 53;

// The fixture shared by the suites below, which are aliases of it. Its helpers write rows into the
// document and return their ID, so a test fills the tables first, then calls NuovoLoader and the
// Load method under test, and finally looks the elements up in the engine by those IDs. An element
// with a tree node uses the node's ID as the key of its own row.
struct InvolucroProva : LoaderProva {
    // --- fuels and what burns them

    int Combustibile(int tipologia = 1, int stato = 0)
    {
        // No ID is written, so the database assigns it and the query below reads it back as the
        // highest one. That holds as long as a new row gets the largest ID in the table.
        Inserisci("Combustibili", {{"Nome", "Combustibile"}, {"Tipologia", tipologia}, {"Stato", stato}});
        return int(db::VarToIntZero(Valore("SELECT Max(ID) FROM Combustibili")));
    }
    // A heating plant; with servita a zone names it in Zone_Centrali.
    int Centrale(bool servita, bool scenario = false)
    {
        const int centrale = Nodo("Centrale", Null(), tree::kCentraleTermica, scenario);
        Inserisci("CentraliTermiche", {{"ID", centrale}});
        if (servita) {
            // The zone takes the plant's scenario flag, so both ends of the link are on the same
            // side. A plant created with servita false has no row in Zone_Centrali, which is what
            // leaves its generators' fuels out.
            const int zona = Nodo("Zona", Null(), tree::kZonaTermica, scenario);
            Inserisci("Zone_Centrali", {{"IDCentrale", centrale}, {"IDZona", zona}});
        }
        return centrale;
    }
    // The fuel is a Variant so that a test can pass Null() for a generator without one.
    int Generatore(int centrale, const Variant &combustibile, bool scenario = false)
    {
        const int id = Nodo("Generatore", centrale, tree::kGeneratoreTermico, scenario);
        Inserisci("GeneratoriTermici", {{"ID", id}, {"Combustibile", combustibile}});
        return id;
    }
    // A load names its fuel directly, without a plant or a generator. This is the second way a
    // fuel can reach the engine, and it counts only for a loader made with the diagnosis flag.
    void CaricoTermico(int combustibile)
    {
        const int zona = Nodo("Zona", Null(), tree::kZonaTermica);
        Inserisci("Zone_CarichiTermici", {{"IDZona", zona}, {"Combustibile", combustibile}});
    }

    // --- envelope elements, each under its folder

    int Cartella(int tipo)
    {
        // One folder per type for the whole test, made at the first request. Elements of one type
        // therefore become siblings, and a test can ask for the folder again to move it or to use
        // its ID.
        auto it = cartelle.find(tipo);
        if (it != cartelle.end()) return it->second;
        return cartelle[tipo] = Nodo("Cartella", Null(), tipo);
    }
    // Doors go into the same folder as structures, so tipoNodo is the one thing that separates
    // them.
    int Struttura(Riga colonne = {}, int tipoNodo = kNodoStruttura, bool scenario = false)
    {
        const int id = Nodo("Struttura", Cartella(tree::kPareti), tipoNodo, scenario);
        // The ID of the tree node goes in front of the caller's columns, so callers must not pass
        // an ID of their own.
        colonne.insert(colonne.begin(), {"ID", id});
        Inserisci("Strutture", colonne);
        return id;
    }
    int Materiale(Riga colonne)
    {
        colonne.insert(colonne.begin(), {"Nome", "Materiale"});
        Inserisci("Materiali", colonne);
        return int(db::VarToIntZero(Valore("SELECT Max(ID) FROM Materiali")));
    }
    // The structure is a Variant so that a layer can be written without one. The thickness is in
    // centimetres here and in metres in the engine: 1.5 becomes 0.015.
    int Strato(const Variant &struttura, int materiale, double spessore, int posizione)
    {
        Inserisci("Strutture_Strati", {{"ID_Struttura", struttura},
                                       {"ID_Materiale", materiale},
                                       {"Spessore", spessore},
                                       {"Posizione", posizione}});
        return int(db::VarToIntZero(Valore("SELECT Max(ID) FROM Strutture_Strati")));
    }
    // A row made here is not enough for LoadVetrate: a window must also name the glazing in
    // ID_Vetrata or ID_Vetrata1, which is what FinestraCon adds.
    int Vetrata(Riga colonne = {}, bool scenario = false)
    {
        const int id = Nodo("Vetrata", Cartella(tree::kVetrate), kNodoVetrata, scenario);
        colonne.insert(colonne.begin(), {"ID", id});
        Inserisci("Vetrate", colonne);
        return id;
    }
    int Ponte(Riga colonne = {}, bool scenario = false)
    {
        const int id = Nodo("Ponte", Cartella(tree::kPontiTermici), tree::kPonteTermico, scenario);
        colonne.insert(colonne.begin(), {"ID", id});
        Inserisci("PontiTermici", colonne);
        return id;
    }
    // This makes only the catalogue entry. LoadFinestre is expected to skip it until Posa places
    // it, while LoadVetrate already counts the glazings it names.
    int Finestra(Riga colonne = {}, bool scenario = false)
    {
        const int id = Nodo("Finestra", Cartella(tree::kFinestre), kNodoFinestra, scenario);
        colonne.insert(colonne.begin(), {"ID", id});
        Inserisci("Finestre", colonne);
        return id;
    }
    // The window placed in a room wall.
    void Posa(int finestra)
    {
        // The opening is a node of its own, of type kFinestra, and StructID points back to the
        // catalogue window, which sits under the kFinestre folder. Calling this twice for one
        // window gives two openings of the same entry.
        const int id = Nodo("Apertura", Null(), tree::kFinestra);
        Inserisci("Stanze_Strutture_Serramenti", {{"ID", id}, {"StructID", finestra}});
    }
    // A window placed in a wall that names the glazing as its first one.
    int FinestraCon(int vetrata)
    {
        const int f = Finestra({{"ID_Vetrata", vetrata}});
        Posa(f);
        return f;
    }

    // Changes the document's general data, not the engine, so call it before the loader is made
    // and run.
    void MisureLorde(bool lorde)
    {
        doc->DatiGenerali.Edit();
        doc->DatiGenerali.FieldByName("MisureLorde").SetAsBoolean(lorde);
        doc->DatiGenerali.Post();
    }

    static Variant Null() { return Variant::Null(); }

    // Folder type to node ID. GoogleTest builds a new fixture for each test, so the map starts
    // empty every time.
    std::map<int, int> cartelle;
};

// The row with some columns replaced or added.
Riga Con(Riga base, const Riga &modifiche)
{
    // Names are compared exactly. A column already in the row is overwritten in place, so it is
    // not written twice in the insert; a new one goes to the end. With kVetroTriplo and
    // {TipoVetrata 2, Tipologia 6}, Tipologia changes from 0 to 6 and TipoVetrata is appended. The
    // base is a copy, so the shared constants keep their values.
    for (const auto &[nome, valore] : modifiche) {
        auto it = std::find_if(base.begin(), base.end(), [&](const auto &c) { return c.first == nome; });
        if (it == base.end())
            base.emplace_back(nome, valore);
        else
            it->second = valore;
    }
    return base;
}

// Keeps the order of the collection, so comparing the result with a vector checks order,
// duplicates and unexpected extra elements in one step.
template <class C>
std::vector<int32_t> IDs(const C &collezione)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < collezione->GetCount(); ++i) ids.push_back(collezione->GetItem(i)->GetID());
    return ids;
}

// ===========================================================================
// Fuels

using InvolucroCombustibiliTest = InvolucroProva;

// Every numeric column has a different value, so two columns swapped by the loader would fail
// here. The pairs to watch are fp, which ends in Getfpnren, and fprinn, which ends in Getfpren.
TEST_F(InvolucroCombustibiliTest, OgniColonnaRaggiungeLaSuaProprieta)
{
    // Codes 4 and 1 must come out as ueGasolio and uecsLiquido.
    const int c = Combustibile(4, 1);
    Esegui("UPDATE Combustibili SET fp = 1.07, fprinn = 0.03, fem = 0.27, PCI = 11.87, PCS = 12.6, Vairst = 10.9, "
           "Vflstdry = 10.1, MH2Ost = 1.03, cgRefH = 90, cgRefE = 52.5 WHERE ID = ?",
           c);
    // Without a generator in a plant that serves a zone the fuel would not be loaded at all, and
    // the count below would be 0.
    Generatore(Centrale(true), c);
    auto loader = NuovoLoader();
    loader->LoadCombustibili();

    IUNICombustibiliPtr combustibili = loader->GetEngine()->GetCombustibili();
    ASSERT_EQ(combustibili->GetCount(), 1);
    IUNICombustibilePtr f = combustibili->GetItem(0);
    EXPECT_EQ(f->GetID(), c);
    EXPECT_EQ(f->GetTipo(), TUNICombustibileTipo::ueGasolio);
    EXPECT_EQ(f->GetStato(), TUNICombustibileStato::uecsLiquido);
    EXPECT_DOUBLE_EQ(f->Getfpnren(), 1.07);
    EXPECT_DOUBLE_EQ(f->Getfpren(), 0.03);
    EXPECT_DOUBLE_EQ(f->Getfem(), 0.27);
    EXPECT_DOUBLE_EQ(f->GetPCI(), 11.87);
    EXPECT_DOUBLE_EQ(f->GetPCS(), 12.6);
    EXPECT_DOUBLE_EQ(f->GetVairst(), 10.9);
    EXPECT_DOUBLE_EQ(f->GetVflstdry(), 10.1);
    EXPECT_DOUBLE_EQ(f->GetMH2Ost(), 1.03);
    EXPECT_DOUBLE_EQ(f->GetRefH(), 90);
    EXPECT_DOUBLE_EQ(f->GetRefE(), 52.5);
}

// A fuel is reached through a generator, its plant and a row of Zone_Centrali. Each of the other
// fuels breaks that chain at a different point: no zone, a scenario's generator, or no generator
// at all.
TEST_F(InvolucroCombustibiliTest, SoloICombustibiliDeiGeneratoriDiCentraliCheServonoUnaZona)
{
    const int servito = Combustibile();
    const int nonServito = Combustibile();
    const int scenario = Combustibile();
    const int inutilizzato = Combustibile();
    (void)inutilizzato;
    // Two generators of one plant burn the same fuel: one entry.
    const int centrale = Centrale(true);
    Generatore(centrale, servito);
    Generatore(centrale, servito);
    // A generator without a fuel must neither add an entry nor stop the load.
    Generatore(centrale, Null());
    Generatore(Centrale(false), nonServito);
    // A scenario's generator in a served plant.
    Generatore(centrale, scenario, true);

    auto loader = NuovoLoader();
    loader->LoadCombustibili();
    // The whole list is compared, so this also proves that the fuel burnt by two generators
    // appears once.
    EXPECT_EQ(IDs(loader->GetEngine()->GetCombustibili()), std::vector<int32_t>{servito});
}

// The same document is loaded twice, without and with the diagnosis flag, so the difference
// between the two lists comes from the flag alone.
TEST_F(InvolucroCombustibiliTest, IlMotoreDiDiagnosiAggiungeUnaVoltaICombustibiliDeiCarichiTermici)
{
    const int generatore = Combustibile();
    const int carico = Combustibile();
    Generatore(Centrale(true), generatore);
    // Two loads burn one fuel, a third the generator's fuel.
    CaricoTermico(carico);
    CaricoTermico(carico);
    // This fuel is already in the list through its generator, so the load must not add it a second
    // time.
    CaricoTermico(generatore);

    struct Caso {
        bool diagnosi;
        std::vector<int32_t> attesi;
    };
    // The generators' fuels come first and those of the loads follow: {generatore} without
    // diagnosis, {generatore, carico} with it, although three loads were written.
    for (const Caso &caso : {Caso{false, {generatore}}, Caso{true, {generatore, carico}}}) {
        SCOPED_TRACE(caso.diagnosi);
        auto loader = NuovoLoader(caso.diagnosi);
        loader->LoadCombustibili();
        IUNICombustibiliPtr combustibili = loader->GetEngine()->GetCombustibili();
        EXPECT_EQ(IDs(combustibili), caso.attesi);
        // Checks the lookup by ID as well as the list, since a fuel added on the second path must
        // be found by both.
        for (int32_t id : caso.attesi) EXPECT_NE(combustibili->FindByID(id), nullptr);
    }
}

// Tipologia 8 and -1 try both ends of the list and Stato 3 the other column. The message must
// carry the fuel's ID and the column, so that the user can find the row to correct.
TEST_F(InvolucroCombustibiliTest, UnCodiceFuoriElencoFermaIlCaricamentoNominandoIlCombustibile)
{
    struct Caso {
        int tipologia, stato;
        const char *colonna;
    };
    for (const Caso &caso : {Caso{8, 0, "Tipologia"}, Caso{-1, 0, "Tipologia"}, Caso{0, 3, "Stato"}}) {
        // Generators of earlier turns stay in the database. If their fuels stayed too, the load
        // could stop at one of those and name another ID than the one expected.
        Esegui("DELETE FROM Combustibili");
        const int c = Combustibile(caso.tipologia, caso.stato);
        Generatore(Centrale(true), c);
        auto loader = NuovoLoader();
        try {
            loader->LoadCombustibili();
            // Reached only when the load does not throw. An exception of another type is not
            // caught here, and GoogleTest reports it as a failure.
            ADD_FAILURE() << caso.colonna << " accettato";
        } catch (const EUNIException &e) {
            const std::string testo = e.what();
            EXPECT_NE(testo.find("Combustibile " + std::to_string(c)), std::string::npos) << testo;
            EXPECT_NE(testo.find(caso.colonna), std::string::npos) << testo;
        }
        // Callers with rows of their own keep an engine without a half-made fuel.
        EXPECT_EQ(loader->GetEngine()->GetCombustibili()->GetCount(), 0);
    }
}

// ===========================================================================
// Structures and doors

using InvolucroStruttureTest = InvolucroProva;

TEST_F(InvolucroStruttureTest, IlTipoDelNodoSceglieFraStruttureEPorte)
{
    const int muro = Struttura({{"Tipologia", 6}, {"Spessore", 30.0}});
    const int porta = Struttura({{"Tipologia", 0}, {"Spessore", 4.5}}, kNodoPorta);
    const int scenario = Struttura({{"Tipologia", 0}}, kNodoStruttura, true);
    (void)scenario;
    // A structure node without a parent folder is not part of the project's catalogue.
    const int sciolta = Nodo("Sciolta", Null(), kNodoStruttura);
    // The row exists, so it is the missing parent that must keep this structure out of both lists
    // compared below.
    Inserisci("Strutture", {{"ID", sciolta}});

    auto loader = NuovoLoader();
    loader->LoadStrutture();
    const IUNIEnginePtr &engine = loader->GetEngine();
    EXPECT_EQ(IDs(engine->GetStrutture()), std::vector<int32_t>{muro});
    EXPECT_EQ(IDs(engine->GetPorte()), std::vector<int32_t>{porta});
    IUNIStrutturaPtr m = engine->GetStrutture()->GetItem(0);
    EXPECT_EQ(m->GetTipo(), TUNITipoStruttura::uetsSoffittoEsterno);
    EXPECT_DOUBLE_EQ(m->GetSpessore(), 0.30);
    EXPECT_DOUBLE_EQ(engine->GetPorte()->GetItem(0)->GetSpessore(), 0.045);
}

// The nodes are created as p2, s1, p1, s2, so an order by ID would give a different list, and an
// order by position alone would mix the two folders.
TEST_F(InvolucroStruttureTest, LeStruttureSeguonoLOrdineDellAlbero)
{
    // Folders first, then the structures inside each folder.
    const int pareti = Cartella(tree::kPareti);
    const int solai = Nodo("Solai", Null(), tree::kSolai);
    auto struttura = [&](int cartella, int posizione) {
        const int id = Nodo("Struttura", cartella, kNodoStruttura);
        // Nodo takes no position, so it is set afterwards. The array fills the question marks from
        // left to right: first the position, then the ID.
        Esegui("UPDATE Tree SET Posizione = ? WHERE ID = ?", Variant::Array({posizione, id}));
        Inserisci("Strutture", {{"ID", id}, {"Tipologia", 0}});
        return id;
    };
    const int p2 = struttura(pareti, 2);
    const int s1 = struttura(solai, 1);
    const int p1 = struttura(pareti, 1);
    const int s2 = struttura(solai, 2);
    // The wall folder was created first but is placed second, so its structures must follow those
    // of the floors: s1, s2, then p1, p2.
    Esegui("UPDATE Tree SET Posizione = 2 WHERE ID = ?", pareti);
    Esegui("UPDATE Tree SET Posizione = 1 WHERE ID = ?", solai);

    auto loader = NuovoLoader();
    loader->LoadStrutture();
    EXPECT_EQ(IDs(loader->GetEngine()->GetStrutture()), (std::vector<int32_t>{s1, s2, p1, p2}));
}

// Both rows have a value in U, and Dati_Produttore decides whether it is a declared one. For the
// structure without the flag only GetUnota is checked, not what U holds after the load.
TEST_F(InvolucroStruttureTest, LaTrasmittanzaDelProduttoreVieneCaricataComeNota)
{
    const int dichiarata = Struttura({{"Tipologia", 0}, {"U", 0.26}, {"Dati_Produttore", true}});
    const int calcolata = Struttura({{"Tipologia", 0}, {"U", 0.9}, {"Dati_Produttore", false}});
    auto loader = NuovoLoader();
    loader->LoadStrutture();
    IUNIStrutturePtr strutture = loader->GetEngine()->GetStrutture();
    EXPECT_TRUE(strutture->FindByID(dichiarata)->GetUnota());
    EXPECT_DOUBLE_EQ(strutture->FindByID(dichiarata)->GetU(), 0.26);
    EXPECT_FALSE(strutture->FindByID(calcolata)->GetUnota());
}

TEST_F(InvolucroStruttureTest, GliStratiVannoAllaLoroStrutturaInOrdineDiPosizione)
{
    const int intonaco = Materiale({{"Lambda", 0.7}, {"Mu", 10.0}, {"Densita", 1400.0}, {"CaloreSpecifico", 1000.0},
                                    {"Categoria", 7}});
    const int laterizio = Materiale({{"Lambda", 0.25}, {"Categoria", 13}});
    const int a = Struttura({{"Tipologia", 0}});
    // A door, whose layers are in the same table as those of the structures. The loader has to
    // look for a layer's owner in both collections.
    const int b = Struttura({{"Tipologia", 0}}, kNodoPorta);
    const int scenario = Struttura({{"Tipologia", 0}}, kNodoStruttura, true);
    // Written out of order and interleaved between structures.
    const int a2 = Strato(a, laterizio, 25, 2);
    const int b1 = Strato(b, intonaco, 1, 1);
    const int a1 = Strato(a, intonaco, 1.5, 1);
    // By now the layers of a have been written in the order a2, a1, a3, with b1 in between. The
    // position, not the ID, must put them back as a1, a2, a3.
    const int a3 = Strato(a, intonaco, 2, 3);
    // Layers whose structure was not loaded: a scenario's, a node outside the
    // catalogue, none at all.
    Strato(scenario, intonaco, 1, 1);
    // The folder's ID is a real node of the tree but not a structure. Such a layer must be passed
    // over without an error, like the one with a null structure below.
    Strato(Cartella(tree::kPareti), intonaco, 1, 1);
    Strato(Null(), intonaco, 1, 1);

    auto loader = NuovoLoader();
    loader->LoadStrutture();
    const IUNIEnginePtr &engine = loader->GetEngine();
    IUNIStratiPtr strati = engine->GetStrutture()->FindByID(a)->GetStrati();
    EXPECT_EQ(IDs(strati), (std::vector<int32_t>{a1, a2, a3}));
    EXPECT_EQ(IDs(engine->GetPorte()->FindByID(b)->GetStrati()), std::vector<int32_t>{b1});

    IUNIStratoPtr s = strati->GetItem(0);
    EXPECT_DOUBLE_EQ(s->GetSpessore(), 0.015);
    EXPECT_DOUBLE_EQ(s->GetConduttivita(), 0.7);
    // No conductance is stored for this material, so it follows from conductivity and thickness in
    // metres: 0.7 / 0.015, about 46.7.
    EXPECT_DOUBLE_EQ(s->GetConduttanza(), 0.7 / 0.015);
    EXPECT_DOUBLE_EQ(s->GetMu(), 10);
    EXPECT_DOUBLE_EQ(s->GetDensita(), 1400);
    EXPECT_DOUBLE_EQ(s->GetCaloreSpecifico(), 1000);
    EXPECT_EQ(s->GetCategoria(), TUNICategoriaMateriale::uecmIntonaci);
}

TEST_F(InvolucroStruttureTest, UnMaterialeSenzaLambdaEUnaConduttanza)
{
    // Conductance 5 and conductivity 0.04 on one material: Lambda wins when present.
    struct Caso {
        const char *nome;
        Variant lambda;
        double conduttanza, conduttivita;
    };
    // The layer is 2 cm thick, that is 0.02 m. Without Lambda the conductance stays 5 and the
    // conductivity becomes 5 * 0.02 = 0.1. With Lambda 0.04 the conductance is 0.04 / 0.02 = 2,
    // and the 5 in the material is ignored.
    const Caso casi[] = {
        {"senza Lambda", Variant::Null(), 5.0, 5.0 * 0.02},
        {"con Lambda", Variant(0.04), 0.04 / 0.02, 0.04},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        Esegui("DELETE FROM Strutture_Strati");
        const int m = Materiale({{"Lambda", caso.lambda}, {"Conduttanza", 5.0}, {"Categoria", 4}});
        const int s = Struttura({{"Tipologia", 0}});
        Strato(s, m, 2, 1);
        auto loader = NuovoLoader();
        loader->LoadStrutture();
        IUNIStratoPtr strato = loader->GetEngine()->GetStrutture()->FindByID(s)->GetStrati()->GetItem(0);
        EXPECT_DOUBLE_EQ(strato->GetConduttanza(), caso.conduttanza);
        EXPECT_DOUBLE_EQ(strato->GetConduttivita(), caso.conduttivita);
        // The engine keeps the conductance given when the thickness changes.
        strato->SetSpessore(0.04);
        // After the change to 0.04 m the material without Lambda still has 5, while the other is
        // worked out again: Lambda 0.04 over thickness 0.04 gives 1. This shows that the engine
        // knows which of the two values was the given one.
        EXPECT_DOUBLE_EQ(strato->GetConduttanza(), caso.lambda.IsNull() ? 5.0 : 0.04 / 0.04);
    }
}

TEST_F(InvolucroStruttureTest, LaVentilazioneContaSoloPerLeIntercapedini)
{
    struct Caso {
        int categoria, ventilazione;
        TUNITipoIntercapedine attesa;
    };
    // Category 6 is the air gap. Category 13 with ventilation 1 must come out as not ventilated,
    // and with 7, which is no valid code, it must still load without an exception.
    const Caso casi[] = {
        {6, 1, TUNITipoIntercapedine::uetiVentilata},
        {6, 0, TUNITipoIntercapedine::uetiNonVentilata},
        {13, 1, TUNITipoIntercapedine::uetiNonVentilata},
        // Only an air gap's ventilation is read: another material's is not checked.
        {13, 7, TUNITipoIntercapedine::uetiNonVentilata},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(::testing::Message() << caso.categoria << "/" << caso.ventilazione);
        const int m = Materiale({{"Conduttanza", 6.0}, {"Categoria", caso.categoria}, {"Ventilazione", caso.ventilazione}});
        const int s = Struttura({{"Tipologia", 0}});
        Strato(s, m, 5, 1);
        auto loader = NuovoLoader();
        loader->LoadStrutture();
        EXPECT_EQ(loader->GetEngine()->GetStrutture()->FindByID(s)->GetStrati()->GetItem(0)->GetIntercapedine(),
                  caso.attesa);
    }
}

TEST_F(InvolucroStruttureTest, UnCodiceFuoriElencoFermaIlCaricamentoNominandoLElemento)
{
    struct Caso {
        const char *nome;
        int tipologia, categoria, ventilazione;
        const char *atteso;
    };
    // Each row has one code outside its list. The last one needs category 6, because ventilation
    // is read for an air gap only; with another category the 2 would pass unnoticed. The last
    // column is the kind of element the message must name.
    const Caso casi[] = {
        {"tipologia", 7, 0, 0, "Struttura"},
        {"categoria", 0, 19, 0, "Strato"},
        {"ventilazione", 0, 6, 2, "Strato"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Removes the bad structure of the turn before, so that the error can come only from the
        // new one. Its layers remain without an owner and are passed over, as the test on layer
        // order expects.
        Esegui("DELETE FROM Strutture");
        const int m = Materiale({{"Lambda", 1.0}, {"Categoria", caso.categoria}, {"Ventilazione", caso.ventilazione}});
        const int s = Struttura({{"Tipologia", caso.tipologia}});
        const int strato = Strato(s, m, 1, 1);
        // A wrong Tipologia is reported with the structure's ID, a wrong category or ventilation
        // with the layer's, so the expected ID depends on the case.
        const int id = std::string(caso.atteso) == "Struttura" ? s : strato;
        auto loader = NuovoLoader();
        try {
            loader->LoadStrutture();
            ADD_FAILURE() << "accettato";
        } catch (const EUNIException &e) {
            EXPECT_NE(std::string(e.what()).find(std::string(caso.atteso) + " " + std::to_string(id)),
                      std::string::npos)
                << e.what();
        }
        // The structure may or may not be in the engine after the error, and both are accepted. If
        // it is there, it must not hold the layer that failed.
        IUNIStrutturaPtr caricata = loader->GetEngine()->GetStrutture()->FindByID(s);
        if (caricata) {
            EXPECT_EQ(caricata->GetStrati()->GetCount(), 0);
        }
    }
}

// ===========================================================================
// Glazing

using InvolucroVetrateTest = InvolucroProva;

// Columns without a number belong to the first pane and the first gap, those ending in 1 to the
// second ones, those ending in 2 to the third pane. Emissivita also serves as the emissivity of
// the whole glazing. TipoVetrata is missing on purpose: each test adds it with Con.
const Riga kVetroTriplo = {
    {"Tipologia", 0},          {"Autopulente", true},      {"TauD65", 0.71},
    {"k3", 0.9},               {"Emissivita", 0.1},        {"ConduttivitaVetro", 1.0},
    {"SpessoreVetro", 4.0},    {"Gas", 1},                 {"Concentrazione", 90.0},
    {"SpessoreIntercapedini", 16.0}, {"ConduttivitaVetro1", 0.9}, {"Emissivita1", 0.84},
    {"SpessoreVetro1", 6.0},   {"Gas1", 3},                {"Concentrazione1", 85.0},
    {"SpessoreIntercapedini1", 12.0}, {"ConduttivitaVetro2", 0.8}, {"Emissivita2", 0.05},
    {"SpessoreVetro2", 8.0},
};

// TipoVetrata n stands for n + 1 panes and n gaps. The row describes three panes and two gaps in
// every case, so a single or double glazing with too many layers would show that the loader
// follows the filled columns and not the type.
TEST_F(InvolucroVetrateTest, LastreEIntercapediniSecondoIlTipoDiVetrata)
{
    struct Caso {
        int tipoVetrata, lastre, intercapedini;
    };
    for (const Caso &caso : {Caso{0, 1, 0}, Caso{1, 2, 1}, Caso{2, 3, 2}}) {
        SCOPED_TRACE(caso.tipoVetrata);
        const int v = Vetrata(Con(kVetroTriplo, {{"TipoVetrata", caso.tipoVetrata}}));
        // Without a window that names it the glazing would not be loaded, and FindByID would
        // return null.
        FinestraCon(v);
        auto loader = NuovoLoader();
        loader->LoadVetrate();
        IUNIVetrataPtr vetrata = loader->GetEngine()->GetVetrate()->FindByID(v);
        ASSERT_NE(vetrata, nullptr);
        EXPECT_FALSE(vetrata->GetUnota());
        EXPECT_EQ(int(vetrata->GetTipoVetrata()), caso.tipoVetrata);
        IUNIVetrataStratiPtr strati = vetrata->GetStrati();
        ASSERT_EQ(strati->GetCountTrasparenti(), caso.lastre);
        ASSERT_EQ(strati->GetCountIntercapedini(), caso.intercapedini);

        // Glass thickness is in millimetres in the table and in metres in the engine: 4 becomes
        // 0.004. Conductivity and emissivity pass unchanged.
        const double spessori[] = {0.004, 0.006, 0.008}, conduttivita[] = {1.0, 0.9, 0.8},
                     emissivita[] = {0.1, 0.84, 0.05};
        for (int i = 0; i < caso.lastre; ++i) {
            EXPECT_DOUBLE_EQ(strati->GetTrasparente(i)->GetSpessore(), spessori[i]) << i;
            EXPECT_DOUBLE_EQ(strati->GetTrasparente(i)->GetConduttivita(), conduttivita[i]) << i;
            EXPECT_DOUBLE_EQ(strati->GetTrasparente(i)->GetEmissivita(), emissivita[i]) << i;
        }
        // Gas codes 1 and 3 must come out as argon and krypton.
        const TUNIGas gas[] = {TUNIGas::uegArgon, TUNIGas::uegKrypton};
        // Concentrations are percentages in the table and fractions in the engine, 90 becoming
        // 0.90. Gaps change from millimetres to metres, 16 becoming 0.016.
        const double miscele[] = {0.90, 0.85}, gap[] = {0.016, 0.012};
        for (int i = 0; i < caso.intercapedini; ++i) {
            EXPECT_EQ(strati->GetIntercapedine(i)->GetGas(), gas[i]) << i;
            EXPECT_DOUBLE_EQ(strati->GetIntercapedine(i)->GetMixture(), miscele[i]) << i;
            EXPECT_DOUBLE_EQ(strati->GetIntercapedine(i)->GetSpessore(), gap[i]) << i;
        }
    }
}

TEST_F(InvolucroVetrateTest, LeProprietaDellaVetrataEIlUDelProduttore)
{
    const int v =
        Vetrata(Con(kVetroTriplo, {{"TipoVetrata", 2}, {"Tipologia", 6}, {"Dati_Produttore", true}, {"U", 1.1}}));
    FinestraCon(v);
    auto loader = NuovoLoader();
    loader->LoadVetrate();
    IUNIVetrataPtr vetrata = loader->GetEngine()->GetVetrate()->FindByID(v);
    ASSERT_NE(vetrata, nullptr);
    EXPECT_EQ(vetrata->GetTipo(), TUNITipoStruttura::uetsSoffittoEsterno);
    EXPECT_TRUE(vetrata->GetAutopulente());
    EXPECT_DOUBLE_EQ(vetrata->GettauD65(), 0.71);
    EXPECT_DOUBLE_EQ(vetrata->Getk3(), 0.9);
    EXPECT_DOUBLE_EQ(vetrata->GetEmissivita(), 0.1);
    EXPECT_TRUE(vetrata->GetUnota());
    EXPECT_DOUBLE_EQ(vetrata->GetU(), 1.1);
    // With the producer's U no layers are built, although the type is 2 and all the columns are
    // filled. The same row without Dati_Produttore gives three panes and two gaps in the test
    // above.
    EXPECT_EQ(vetrata->GetStrati()->GetCount(), 0);
}

// The windows are not placed with Posa: for a glazing it is enough that a window of the project
// names it, in either of the two columns.
TEST_F(InvolucroVetrateTest, SoloLeVetrateUsateDaUnaFinestraDelProgetto)
{
    const int prima = Vetrata({{"TipoVetrata", 0}});
    const int seconda = Vetrata({{"TipoVetrata", 0}});
    const int inutilizzata = Vetrata({{"TipoVetrata", 0}});
    const int scenario = Vetrata({{"TipoVetrata", 0}}, true);
    (void)inutilizzata;
    // Both glazings of one window, the first also of another: each loaded once.
    Finestra({{"ID_Vetrata", prima}, {"ID_Vetrata1", seconda}});
    Finestra({{"ID_Vetrata", prima}});
    // Here both the window and its glazing belong to a scenario, so neither may bring an entry
    // into the engine.
    Finestra({{"ID_Vetrata", scenario}}, true);
    auto loader = NuovoLoader();
    loader->LoadVetrate();
    EXPECT_EQ(IDs(loader->GetEngine()->GetVetrate()), (std::vector<int32_t>{prima, seconda}));
}

TEST_F(InvolucroVetrateTest, UnCodiceFuoriElencoFermaIlCaricamento)
{
    struct Caso {
        const char *colonna;
        int tipoVetrata, gas;
    };
    // The wrong gas is paired with TipoVetrata 1 because a single pane has no gap for it to fill.
    for (const Caso &caso : {Caso{"TipoVetrata", 3, 0}, Caso{"Gas", 1, 5}}) {
        SCOPED_TRACE(caso.colonna);
        Esegui("DELETE FROM Vetrate");
        const int v = Vetrata({{"TipoVetrata", caso.tipoVetrata}, {"Gas", caso.gas}});
        FinestraCon(v);
        auto loader = NuovoLoader();
        try {
            loader->LoadVetrate();
            ADD_FAILURE() << "accettato";
        } catch (const EUNIException &e) {
            const std::string testo = e.what();
            EXPECT_NE(testo.find("Vetrata " + std::to_string(v)), std::string::npos) << testo;
            EXPECT_NE(testo.find(caso.colonna), std::string::npos) << testo;
        }
        // The glazing must enter the collection only when it is complete, or not remain there
        // after the error: no partly read one may be left.
        EXPECT_EQ(loader->GetEngine()->GetVetrate()->GetCount(), 0);
    }
}

// ===========================================================================
// Thermal bridges

using InvolucroPontiTermiciTest = InvolucroProva;

TEST_F(InvolucroPontiTermiciTest, LaCorrezioneRichiestaSecondoTipoERegole)
{
    struct Caso {
        int tipoPonte;
        bool dm2015, attesa;
    };
    // Types 3 and 16 are tried under both sets of rules and become true only with the new ones.
    // Types 2, 4, 5, 6 and 8 need the correction already under the old rules, types 0 and 7 do
    // not.
    const Caso casi[] = {
        {3, false, false}, {3, true, true},  {2, false, true},  {4, false, true},  {5, false, true},
        {6, false, true},  {8, false, true}, {0, false, false}, {7, false, false}, {16, false, false},
        {16, true, true},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(::testing::Message() << caso.tipoPonte << (caso.dm2015 ? " nuove regole" : " vecchie regole"));
        const int p = Ponte({{"TipoPonte", caso.tipoPonte}});
        auto loader = NuovoLoader();
        const TDateTime dm2015 = engine::InizioSoglia(engine::TSoglia::RegoleDM2015);
        // The threshold day itself counts as new rules and the day before as old, so this tests
        // the boundary exactly. The date must be set before the load, because the flag read below
        // depends on it.
        loader->GetEngine()->SetDataApplicazione(caso.dm2015 ? dm2015 : dm2015 - 1);
        loader->LoadPontiTermici();
        EXPECT_EQ(loader->GetEngine()->GetPontiTermici()->FindByID(p)->GetCorrezioneRichiesta(), caso.attesa);
    }
}

// With gross measures the value comes from Psie, otherwise from Psi. The third bridge belongs to a
// scenario and must be missing from the list in both cases.
TEST_F(InvolucroPontiTermiciTest, ConMisureLordeOgniPontePrendeLoPsiEsterno)
{
    const int a = Ponte({{"Psi", 0.1}, {"Psie", 0.15}});
    const int b = Ponte({{"Psi", 0.2}, {"Psie", Variant::Null()}});
    Ponte({{"Psi", 0.3}, {"Psie", 0.35}}, true);
    struct Caso {
        bool lorde;
        double psiA, psiB;
    };
    // Bridge b has no Psie. With gross measures it must get 0 and not fall back on its Psi of 0.2.
    for (const Caso &caso : {Caso{false, 0.1, 0.2}, Caso{true, 0.15, 0.0}}) {
        SCOPED_TRACE(caso.lorde);
        MisureLorde(caso.lorde);
        auto loader = NuovoLoader();
        loader->LoadPontiTermici();
        IUNIPontiTermiciPtr ponti = loader->GetEngine()->GetPontiTermici();
        EXPECT_EQ(IDs(ponti), (std::vector<int32_t>{a, b}));
        EXPECT_DOUBLE_EQ(ponti->FindByID(a)->GetPsi(), caso.psiA);
        EXPECT_DOUBLE_EQ(ponti->FindByID(b)->GetPsi(), caso.psiB);
    }
}

// ===========================================================================
// Windows

using InvolucroFinestreTest = InvolucroProva;

// dueVolte is placed first and twice, yet the expected list has it once and after posata. The
// order therefore does not follow the openings; here it is the one in which the windows were
// created.
TEST_F(InvolucroFinestreTest, SoloLeFinestrePosateInUnaParete)
{
    const int posata = Finestra();
    const int dueVolte = Finestra();
    const int nonPosata = Finestra();
    const int scenario = Finestra({}, true);
    (void)nonPosata;
    Posa(dueVolte);
    Posa(posata);
    Posa(dueVolte);
    // Being placed in a room is not enough for a window that belongs to a scenario.
    Posa(scenario);
    auto loader = NuovoLoader();
    loader->LoadFinestre();
    EXPECT_EQ(IDs(loader->GetEngine()->GetFinestre()), (std::vector<int32_t>{posata, dueVolte}));
}

// Columns without a number describe the first casement, those ending in 1 the second. U breaks the
// pattern: U0 is the first casement's and U1 the second's. AreaTotale has no twin and serves both.
// The two values of each pair differ, so a mix-up between casements would fail. The flags for the
// double casement and the producer's data are left to the tests.
const Riga kSerramenti = {
    {"Tipologia", 0}, {"AreaTotale", 2.4},  {"Ag", 1.6},     {"Ug", 1.1},       {"Apo", 0.2},     {"Upo", 0.8},
    {"Af", 0.6},      {"Uf", 1.4},          {"lg", 5.2},     {"Psi", 0.06},     {"lpo", 1.8},     {"Ulin_po", 0.04},
    {"U0", 1.3},      {"Ag1", 1.5},         {"Ug1", 2.8},    {"Apo1", 0.1},     {"Upo1", 0.9},    {"Af1", 0.8},
    {"Uf1", 2.2},     {"lg1", 5.0},         {"Psi1", 0.08},  {"lpo1", 1.2},     {"Ulin_po1", 0.05}, {"U1", 2.6},
    {"RS", 0.17},     {"Larghezza", 1.2},   {"DR", 0.2},     {"g", 0.6},        {"Perimetro", 6.4},
    {"Hcassonetto", 0.3}, {"UCassonetto", 1.8}, {"Hsottofinestra", 0.9},
};

TEST_F(InvolucroFinestreTest, UnaFinestraDoppiaHaLaStessaAreaSuiDueSerramentiEIlSuoRs)
{
    const int primaVetrata = Vetrata({{"TipoVetrata", 0}});
    const int secondaVetrata = Vetrata({{"TipoVetrata", 0}});
    // The row is the same in both turns except for Doppio_Serramento, so an empty second casement
    // can come only from that flag and not from missing data.
    for (bool doppia : {false, true}) {
        SCOPED_TRACE(doppia);
        const int id = Finestra(Con(kSerramenti, {{"Doppio_Serramento", doppia},
                                                  {"Dati_Produttore", true},
                                                  {"Dati_Produttore1", true},
                                                  {"ID_Vetrata", primaVetrata},
                                                  {"ID_Vetrata1", secondaVetrata}}));
        Posa(id);
        auto loader = NuovoLoader();
        // Glazings first: a window points to the glazing objects already in the engine, and one
        // that is not there leaves the reference empty.
        loader->LoadVetrate();
        loader->LoadFinestre();
        const IUNIEnginePtr &engine = loader->GetEngine();
        IUNIFinestraPtr f = engine->GetFinestre()->FindByID(id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->GetDoppioSerramento(), doppia);

        IUNISerramentoPtr s1 = f->GetSerramento1();
        // Compares the objects, not the IDs: the casement must share the engine's glazing and not
        // hold a copy.
        EXPECT_EQ(s1->GetVetrata(), engine->GetVetrate()->FindByID(primaVetrata));
        EXPECT_DOUBLE_EQ(s1->GetA(), 2.4);
        EXPECT_DOUBLE_EQ(s1->GetAg(), 1.6);
        EXPECT_DOUBLE_EQ(s1->GetUg(), 1.1);
        EXPECT_DOUBLE_EQ(s1->GetAp(), 0.2);
        EXPECT_DOUBLE_EQ(s1->GetUp(), 0.8);
        EXPECT_DOUBLE_EQ(s1->GetAf(), 0.6);
        EXPECT_DOUBLE_EQ(s1->GetUf(), 1.4);
        EXPECT_DOUBLE_EQ(s1->Getlg(), 5.2);
        EXPECT_DOUBLE_EQ(s1->GetPsig(), 0.06);
        EXPECT_DOUBLE_EQ(s1->Getlp(), 1.8);
        EXPECT_DOUBLE_EQ(s1->GetPsip(), 0.04);
        EXPECT_TRUE(s1->GetUnota());
        EXPECT_DOUBLE_EQ(s1->GetU(), 1.3);

        IUNISerramentoPtr s2 = f->GetSerramento2();
        if (doppia) {
            EXPECT_EQ(s2->GetVetrata(), engine->GetVetrate()->FindByID(secondaVetrata));
            // There is a single total area in the row, so the second casement gets the same 2.4 as
            // the first.
            EXPECT_DOUBLE_EQ(s2->GetA(), 2.4);
            EXPECT_DOUBLE_EQ(s2->GetAg(), 1.5);
            EXPECT_DOUBLE_EQ(s2->GetUg(), 2.8);
            EXPECT_DOUBLE_EQ(s2->GetAp(), 0.1);
            EXPECT_DOUBLE_EQ(s2->GetUp(), 0.9);
            EXPECT_DOUBLE_EQ(s2->GetAf(), 0.8);
            EXPECT_DOUBLE_EQ(s2->GetUf(), 2.2);
            EXPECT_DOUBLE_EQ(s2->Getlg(), 5.0);
            EXPECT_DOUBLE_EQ(s2->GetPsig(), 0.08);
            EXPECT_DOUBLE_EQ(s2->Getlp(), 1.2);
            EXPECT_DOUBLE_EQ(s2->GetPsip(), 0.05);
            EXPECT_TRUE(s2->GetUnota());
            EXPECT_DOUBLE_EQ(s2->GetU(), 2.6);
            EXPECT_DOUBLE_EQ(f->GetRs(), 0.17);
            // The resistance of the space between the casements was given in RS, so it must not be
            // marked as a calculated one.
            EXPECT_FALSE(f->GetRsCalcolata());
        } else {
            // A single window keeps the second casement and the space between them untouched.
            EXPECT_EQ(s2->GetVetrata(), nullptr);
            EXPECT_DOUBLE_EQ(s2->GetA(), 0);
            EXPECT_FALSE(s2->GetUnota());
            EXPECT_DOUBLE_EQ(f->GetRs(), 0);
        }
    }
}

// U0 and U1 are filled, but the row has no Dati_Produttore columns. The values alone must not make
// either U a known one.
TEST_F(InvolucroFinestreTest, SenzaDatiDelProduttoreIlSerramentoSiCalcola)
{
    const int id = Finestra(Con(kSerramenti, {{"Doppio_Serramento", true}}));
    Posa(id);
    auto loader = NuovoLoader();
    loader->LoadFinestre();
    IUNIFinestraPtr f = loader->GetEngine()->GetFinestre()->FindByID(id);
    EXPECT_FALSE(f->GetSerramento1()->GetUnota());
    EXPECT_FALSE(f->GetSerramento2()->GetUnota());
}

TEST_F(InvolucroFinestreTest, MisureCassonettoSottofinestraEPonte)
{
    const int sottofinestra = Struttura({{"Tipologia", 0}});
    const int ponte = Ponte({{"Psi", 0.1}});
    const int id = Finestra(
        Con(kSerramenti, {{"Tipologia", 6}, {"ID_StrutturaSottofinestra", sottofinestra}, {"ID_Ponte", ponte}}));
    Posa(id);
    auto loader = NuovoLoader();
    // The window's references are looked up among elements already loaded, so structures and
    // bridges come before the windows.
    loader->LoadStrutture();
    loader->LoadPontiTermici();
    loader->LoadFinestre();
    const IUNIEnginePtr &engine = loader->GetEngine();
    IUNIFinestraPtr f = engine->GetFinestre()->FindByID(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetTipo(), TUNITipoStruttura::uetsSoffittoEsterno);
    EXPECT_DOUBLE_EQ(f->Getl(), 1.2);
    EXPECT_DOUBLE_EQ(f->GetDR(), 0.2);
    EXPECT_DOUBLE_EQ(f->Getggln(), 0.6);
    EXPECT_DOUBLE_EQ(f->GetP(), 6.4);
    // The ID and the object are two separate ways to reach the bridge, and both must lead to the
    // same one.
    EXPECT_EQ(f->GetIDPonteTermico(), ponte);
    EXPECT_EQ(f->GetPonteTermico(), engine->GetPontiTermici()->FindByID(ponte));

    IUNICassonettoPtr c = f->GetCassonetto();
    EXPECT_EQ(c->GetTipo(), TUNITipoCassonetto::uetcCustom);
    // The box has no area column: it is the window's width times the height of the box, 1.2 * 0.3
    // = 0.36.
    EXPECT_DOUBLE_EQ(c->GetA(), 1.2 * 0.3);
    EXPECT_DOUBLE_EQ(c->GetU(), 1.8);
    // A custom box keeps its U through the calculation.
    c->Calcola();
    EXPECT_DOUBLE_EQ(c->GetU(), 1.8);

    IUNISottofinestraPtr s = f->GetSottofinestra();
    EXPECT_EQ(s->GetStruttura(), engine->GetStrutture()->FindByID(sottofinestra));
    // The part under the window is measured in the same way, 1.2 * 0.9 = 1.08, and its U is left
    // to the structure it points to.
    EXPECT_DOUBLE_EQ(s->GetA(), 1.2 * 0.9);
}

TEST_F(InvolucroFinestreTest, UnRiferimentoAUnElementoNonCaricatoRestaVuoto)
{
    // The glazing, bridge and sill structure exist only in a scenario.
    const int vetrata = Vetrata({{"TipoVetrata", 0}}, true);
    const int ponte = Ponte({}, true);
    const int struttura = Struttura({{"Tipologia", 0}}, kNodoStruttura, true);
    // Doppio_Serramento is set so that the second casement is filled too, and its glazing
    // reference is really tried.
    const int id = Finestra({{"ID_Vetrata", vetrata}, {"ID_Vetrata1", vetrata}, {"Doppio_Serramento", true},
                             {"ID_Ponte", ponte}, {"ID_StrutturaSottofinestra", struttura}});
    Posa(id);
    auto loader = NuovoLoader();
    // Everything is loaded before the windows, so the references stay empty because the elements
    // belong to a scenario and not because a load was left out.
    loader->LoadStrutture();
    loader->LoadVetrate();
    loader->LoadPontiTermici();
    loader->LoadFinestre();
    IUNIFinestraPtr f = loader->GetEngine()->GetFinestre()->FindByID(id);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetSerramento1()->GetVetrata(), nullptr);
    EXPECT_EQ(f->GetSerramento2()->GetVetrata(), nullptr);
    // An ID of 0 means no bridge. The row's own number must not be kept, or it would point to
    // something the engine does not have. The same goes for the structure below.
    EXPECT_EQ(f->GetIDPonteTermico(), 0);
    EXPECT_EQ(f->GetSottofinestra()->GetIDStruttura(), 0);
}

TEST_F(InvolucroFinestreTest, UnaTipologiaFuoriElencoFermaIlCaricamento)
{
    const int id = Finestra({{"Tipologia", 9}});
    // The window has to be placed, otherwise the loader would skip it and its wrong Tipologia
    // would not be noticed.
    Posa(id);
    auto loader = NuovoLoader();
    try {
        loader->LoadFinestre();
        ADD_FAILURE() << "accettata";
    } catch (const EUNIException &e) {
        EXPECT_NE(std::string(e.what()).find("Finestra " + std::to_string(id)), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace kelvo::engine::testing

// The accounting window's rules without a display: what the options show,
// the icons, the context menu and the drop-downs, the ribbon's state, where
// an element may be dropped, and the method page's allocation coefficients.

#include "accounting/ContabilizzazioneFinestra.h"

#include "ContabilizzazioneProva.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kelvo;
using namespace kelvo::accounting;
using namespace kelvo::accounting::nodi;

namespace {

// Builds an option set from pointers to its bool members. Flags that are not named keep their
// defaults, so each test lists just what it switches on.
TOpzioniContabilizzazione Opzioni(std::initializer_list<bool TOpzioniContabilizzazione::*> on)
{
    TOpzioniContabilizzazione o;
    for (auto m : on) o.*m = true;
    return o;
}

using O = TOpzioniContabilizzazione;

TEST(ContabilizzazioneRegole, TheOptionsDecideWhichNodesAreShown)
{
    // Kinds in neither list are not checked, so a case names only the nodes its options are about.
    struct Case {
        const char *what;
        TOpzioniContabilizzazione options;
        std::vector<int> hidden, shown;
    };
    // Vettori needs either the forecast or the final accounting, while the other accounting nodes
    // belong to one of the two. Allocators bring the plant data, the components and the rooms, but
    // not radiators, valves or thermoregulation. Those three need Termoregolazione together with
    // ImpiantoRadiatori, and Termoregolazione alone shows none of the six.
    const Case cases[] = {
        {"nothing on", {}, {Sistema, Vettori, ContPrevisionale, Stagioni, RipPrevisionale, RipConsuntivo, Locali,
                            DatiImpianto, Componenti, RadiatoreSubalterno, Radiatori, Valvole, Termoregolazione},
         {Radice, DatiGenerali, InfGenerali, Soggetti, Metodo, CentraleComune, Generatori, Condominio, Edificio,
          Subalterno, Contabilizzazione, ContGenerale, Ripartizione, Millesimi, Generatore, Stagione}},
        {"forecast", Opzioni({&O::Previsionale}), {Sistema, Stagioni, RipConsuntivo},
         {Vettori, ContPrevisionale, RipPrevisionale}},
        {"final accounting", Opzioni({&O::Consuntivo}), {ContPrevisionale, RipPrevisionale},
         {Sistema, Vettori, Stagioni, RipConsuntivo}},
        {"rooms of collective use", Opzioni({&O::LocaliUsoCollettivo}), {}, {Locali}},
        {"allocators", Opzioni({&O::Ripartitori}), {Radiatori, Valvole, Termoregolazione},
         {DatiImpianto, Componenti, RadiatoreSubalterno}},
        {"thermoregulation without its design", Opzioni({&O::Termoregolazione}),
         {DatiImpianto, Componenti, RadiatoreSubalterno, Radiatori, Valvole, Termoregolazione}, {}},
        {"thermoregulation design", Opzioni({&O::Termoregolazione, &O::ImpiantoRadiatori}), {},
         {DatiImpianto, Componenti, RadiatoreSubalterno, Radiatori, Valvole, Termoregolazione}},
    };
    for (const Case &c : cases) {
        // Names the case in a failure, and the streamed kind tells which node it was.
        SCOPED_TRACE(c.what);
        for (int k : c.hidden) EXPECT_FALSE(NodoVisibile(k, c.options)) << k;
        for (int k : c.shown) EXPECT_TRUE(NodoVisibile(k, c.options)) << k;
    }
}

TEST(ContabilizzazioneRegole, FoldersShowTheirOpenIconWhileExpanded)
{
    struct Case {
        int kind, closed, open;
    };
    // Only the root, the radiators' folder and the unit change their icon, each to the next index,
    // as in 2 closed and 3 open. The others look the same either way. Kind 1 has no icon, and its
    // -1 must stay -1 when expanded instead of moving on to 0.
    const Case cases[] = {
        {Radice, 0, 1},       {Radiatori, 2, 3}, {Subalterno, 6, 7},   {Edificio, 5, 5},  {Generatore, 10, 10},
        {Ripartitore, 15, 15}, {Valvola, 14, 14}, {Vettori, 13, 13},   {Stagione, 4, 4}, {Millesimi, 11, 11},
        {Locale, 8, 8},       {Generatori, 9, 9}, {Radiatore, 12, 12}, {1, -1, -1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(IconaMostrata(IconaTipo(c.kind), false), c.closed) << c.kind;
        EXPECT_EQ(IconaMostrata(IconaTipo(c.kind), true), c.open) << c.kind;
        // Every index must lie below the number of icons in the list; -1 passes as "no icon".
        EXPECT_LT(IconaTipo(c.kind), kIconeAlbero);
    }
}

bool Has(const std::vector<std::string> &v, const std::string &s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// The six named rooms, listed once because the menu test checks them as a group in three
// situations.
const char *const kStanze[] = {"btnInserisciRadiatoreCucina",      "btnInserisciRadiatoreSoggiorno",
                               "btnInserisciRadiatoreBagno",       "btnInserisciRadiatoreCameraLetto",
                               "btnInserisciRadiatoreCameretta",   "btnInserisciRadiatoreCorridoio"};

TEST(ContabilizzazioneRegole, TheContextMenuOffersWhatTheFocusedKindTakes)
{
    // One context is changed step by step. VociVisibili gives the items allowed for it, and
    // VociTendina picks one drop-down's share of them in that drop-down's order.
    TContestoMenu c;
    c.HaNodo = true;
    c.Tipo = Generatori;
    auto v = VociVisibili(c);
    EXPECT_EQ(VociTendina(TGruppoVoce::Nuovo, v),
              (std::vector<std::string> {"btnNuovaCaldaia", "btnNuovaPompa", "btnNuovoCogeneratore",
                                         "btnNuovoTeleriscaldamento", "btnNuovoGeneratoreST"}));
    EXPECT_EQ(VociTendina(TGruppoVoce::Importa, v), std::vector<std::string> {"btnImportaGeneratore"});
    // The folder itself can't be removed, so its delete list is empty.
    EXPECT_TRUE(VociTendina(TGruppoVoce::Elimina, v).empty());

    // A heat pump removes itself by its own item only.
    c.Tipo = Generatore;
    // The sub-kind decides which delete item appears. With 2 the list holds the heat pump's item
    // alone, so two delete items at once would also fail.
    c.Tipologia = 2;
    EXPECT_EQ(VociTendina(TGruppoVoce::Elimina, VociVisibili(c)), std::vector<std::string> {"btnEliminaGeneratorePDC"});

    // A unit with allocators offers the six named rooms and the generic one.
    c = {};
    // The context was reset just before, so the generator's sub-kind can't leak into the unit's
    // checks.
    c.HaNodo = true;
    c.Tipo = Subalterno;
    c.ContatoreRiscaldamento = 2;
    v = VociVisibili(c);
    for (const char *s : kStanze) EXPECT_TRUE(Has(v, s)) << s;
    EXPECT_TRUE(Has(v, "btnInserisciRadiatoreSubalterno"));
    // Any later use must ask VociVisibili again, since v still holds the answer for the old meter
    // value.
    c.ContatoreRiscaldamento = 1;
    for (const char *s : kStanze) EXPECT_FALSE(Has(VociVisibili(c), s)) << s;
    // The meter is still 1, so these two options alone are enough to bring the named rooms back.
    // Either condition will do.
    c.Opzioni = Opzioni({&O::Termoregolazione, &O::ImpiantoRadiatori});
    for (const char *s : kStanze) EXPECT_TRUE(Has(VociVisibili(c), s)) << s;

    // The replacement is never offered; export, rename and duplicate follow the window's items.
    c = {};
    c.HaNodo = true;
    c.Tipo = Radiatore;
    // Only the export flag is set. Duplicate must therefore be missing although a radiator is
    // focused.
    c.Esporta = true;
    v = VociVisibili(c);
    EXPECT_TRUE(Has(v, "btnEsporta"));
    EXPECT_FALSE(Has(v, "btnReplace"));
    EXPECT_FALSE(Has(v, "btnDuplica"));
    // Without a focused node there is nothing to offer, so a context left at its defaults gives an
    // empty menu.
    EXPECT_TRUE(VociVisibili(TContestoMenu {}).empty());
}

TEST(ContabilizzazioneRegole, TheNewDropDownKeepsItsOwnOrder)
{
    // Takes every item of the menu, visible or not, so the full order of a drop-down can be
    // compared at once.
    std::vector<std::string> all;
    for (const TVoceMenu &v : VociMenu()) all.push_back(v.Nome);
    // The comparison is exact: an item missing, added or moved fails it, and so does one that
    // slips in from another group.
    EXPECT_EQ(VociTendina(TGruppoVoce::Nuovo, all),
              (std::vector<std::string> {
                  "btnNuovoRadiatore", "btnNuovaValvola", "btnNuovoDetentore", "btnNuovoComponente", "btnNuovaCaldaia",
                  "btnNuovaPompa", "btnNuovoCogeneratore", "btnNuovoTeleriscaldamento", "btnNuovoGeneratoreST",
                  "btnNuovoEdificio", "btnNuovoSubalterno", "btnNuovoLocaleUsoCollettivo",
                  "btnInserisciRadiatoreSubalterno", "btnInserisciRadiatoreCucina", "btnInserisciRadiatoreSoggiorno",
                  "btnInserisciRadiatoreBagno", "btnInserisciRadiatoreCameraLetto", "btnInserisciRadiatoreCameretta",
                  "btnInserisciRadiatoreCorridoio", "btnInserisciStagione"}));
    // The import list has its own order too, with the component second and the valve last.
    EXPECT_EQ(VociTendina(TGruppoVoce::Importa, all),
              (std::vector<std::string> {"btnImportaRadiatore", "btnImportaComponente", "btnImportaGeneratore",
                                         "btnImportaValvola"}));
}

TEST(ContabilizzazioneRegole, TheRibbonFollowsTheNodeAndTheOptions)
{
    struct Case {
        const char *what;
        TContestoRibbon c;
        const char *item;
        bool enabled;
    };
    // A building that follows a node of another kind and has a successor. Moving up would swap it
    // with a section, so only moving down is allowed.
    TContestoRibbon primo;
    primo.HaNodo = true;
    primo.Tipo = Edificio;
    primo.HaPrecedente = true;
    primo.TipoPrecedente = Locali;
    primo.HaSuccessivo = true;
    // Differs from the first in a single field, the kind of the node before it. That isolates the
    // rule that a swap needs a neighbour of the same kind.
    TContestoRibbon secondo = primo;
    secondo.TipoPrecedente = Edificio;
    // A section with no options on, the base for the next contexts, each of which adds just the
    // options under test.
    TContestoRibbon nessuno;
    nessuno.HaNodo = true;
    nessuno.Tipo = Metodo;
    TContestoRibbon previsionale = nessuno;
    previsionale.Opzioni = Opzioni({&O::Previsionale});
    // The same pair as in the node visibility test: thermoregulation counts only with the radiator
    // design beside it.
    TContestoRibbon soloTermo = nessuno;
    soloTermo.Opzioni = Opzioni({&O::Termoregolazione});
    TContestoRibbon progetto = nessuno;
    progetto.Opzioni = Opzioni({&O::Termoregolazione, &O::ImpiantoRadiatori});
    // The first building again, now in the middle of an edit. It could move down while browsing,
    // so a disabled button here is due to the edit alone.
    TContestoRibbon modifica = primo;
    modifica.Browse = false;
    modifica.Editing = true;
    // The root is marked twice, by its kind and by its own flag.
    TContestoRibbon radice = nessuno;
    radice.Tipo = Radice;
    radice.Radice = true;
    const Case cases[] = {
        {"no accounting kind", nessuno, "btnCalcolaRipartizione", false},
        {"forecast", previsionale, "btnCalcolaRipartizione", true},
        {"thermoregulation without design", soloTermo, "btnCalcolaTermoregolazione", false},
        {"thermoregulation design", progetto, "btnCalcolaTermoregolazione", true},
        {"first building up", primo, "btnMoveUp", false},
        {"first building down", primo, "btnMoveDown", true},
        {"second building up", secondo, "btnMoveUp", true},
        {"building removed", primo, "btnElimina", true},
        {"a section is no element", nessuno, "btnElimina", false},
        {"root", radice, "btnRename", false},
        {"editing: no moves", modifica, "btnMoveDown", false},
        {"editing: confirm", modifica, "btnConfirm", true},
        {"a building exports nothing", primo, "btnExport", false},
        {"a folder takes new elements", [] {
             // Built in a lambda that is called on the spot, since this context serves one case
             // only.
             TContestoRibbon r;
             r.HaNodo = true;
             r.Tipo = Radiatori;
             return r;
         }(), "btnNuovo", true},
        {"replacement", primo, "btnReplace", false},
    };
    for (const Case &c : cases) {
        const auto s = StatoRibbon(c.c);
        // Checked before at(), which would throw for a missing name and end the test without
        // telling which case it was.
        ASSERT_TRUE(s.count(c.item)) << c.what;
        EXPECT_EQ(s.at(c.item).Abilitato, c.enabled) << c.what;
    }
    // Besides being enabled, an item can be hidden or shown as pressed. These checks cover the
    // other two states.
    const auto s = StatoRibbon(primo);
    EXPECT_FALSE(s.at("btnCalcola").Visibile);
    EXPECT_FALSE(s.at("btnRotate").Visibile);
    EXPECT_TRUE(s.at("btnContabilizzazione").Premuto);
}

TEST(ContabilizzazioneRegole, ElementsLandInTheirFolderOrBesideTheirKind)
{
    // Rows from an archive have no parent in the document, so their draggedParent stays empty.
    struct Case {
        const char *what;
        int dragged;
        Variant draggedParent;
        int target;
        Variant targetParent;
        bool fromArchive;
        TEsitoDrop result;
    };
    // An element goes into the folder of its kind or beside its own kind; anything else is
    // refused. A unit may stand beside a unit of another building, parents 10 and 11, so its
    // parent doesn't matter. A section is stricter: beside its kind under the same parent 1 it is
    // accepted, but with parents 1 and 2 it is refused.
    const Case cases[] = {
        {"archive radiator on its folder", Radiatore, Variant(), Radiatori, Variant(6), true, TEsitoDrop::Dentro},
        {"archive radiator beside a radiator", Radiatore, Variant(), Radiatore, Variant(7), true, TEsitoDrop::Accanto},
        {"archive radiator on the valves", Radiatore, Variant(), Valvole, Variant(6), true, TEsitoDrop::Rifiuta},
        {"unit on another building", Subalterno, Variant(10), Edificio, Variant(13), false, TEsitoDrop::Dentro},
        {"unit on a unit", Subalterno, Variant(10), Subalterno, Variant(11), false, TEsitoDrop::Accanto},
        {"unit on the generators", Subalterno, Variant(10), Generatori, Variant(4), false, TEsitoDrop::Rifiuta},
        {"section beside its sibling", Condominio, Variant(1), Condominio, Variant(1), false, TEsitoDrop::Accanto},
        {"section elsewhere", Condominio, Variant(1), Condominio, Variant(2), false, TEsitoDrop::Rifiuta},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RegolaDrop(c.dragged, c.draggedParent, c.target, c.targetParent, c.fromArchive), c.result) << c.what;
    // Checks both sides of the limit: 0 and 1 can't be dragged, 2 can.
    EXPECT_FALSE(NodoTrascinabile(0));
    EXPECT_FALSE(NodoTrascinabile(1));
    EXPECT_TRUE(NodoTrascinabile(2));
}

TEST(ContabilizzazioneRegole, TwoHeatNeedsGiveSharesSummingToOne)
{
    struct Case {
        double qcli, qacs, kcli, kacs;
    };
    // Each share is the need divided by the sum of both, so 300 and 100 give 300/400 = 0.75 and
    // 100/400 = 0.25. Double the needs give the same shares. With both at 0 there is no sum to
    // divide by, and the shares must be 0.
    const Case cases[] = {{300, 100, 0.75, 0.25}, {600, 200, 0.75, 0.25}, {0, 0, 0, 0}, {0, 50, 0, 1}};
    for (const Case &c : cases) {
        // Starts at -1, which no share can be, so an output that was never written is noticed even
        // where 0 is expected.
        double kcli = -1, kacs = -1;
        QuoteDueServizi(c.qcli, c.qacs, kcli, kacs);
        EXPECT_DOUBLE_EQ(kcli, c.kcli) << c.qcli << "/" << c.qacs;
        EXPECT_DOUBLE_EQ(kacs, c.kacs) << c.qcli << "/" << c.qacs;
    }
}

// --- the coefficients on a document ----------------------------------------------------------------

struct Coefficienti : kelvo::document::testing::ContabilizzazioneTest {
    // IDs of the rows made in SetUp. All() needs the unit and the room to pick their rows.
    int generatore = 0, combustibile = 0, unita = 0, locale = 0;
    void SetUp() override
    {
        ContabilizzazioneTest::SetUp();
        // The needs are chosen to give round shares: 600, 200 and 200 of 1000 are 0.6, 0.2 and
        // 0.2. Generator and fuel get other amounts in the same ratio, so all three tables should
        // end up with equal shares.
        Exec("UPDATE Contabilizzazione_ContGenerale SET Qhcli = 600, Qhacs = 200, Qhau = 200");
        combustibile = NewFuel("Metano");
        generatore = NewGenerator(1, combustibile, true, true, true);
        Exec("UPDATE Contabilizzazione_GeneratoriTermici SET Qgncli = 300, Qgnacs = 100, Qgnau = 100");
        Exec("UPDATE Contabilizzazione_Combustibili SET Riscaldamento = 1, ACS = 1, AltriUsi = 1, Q1vecli = 30, "
             "Q1veacs = 10, Q1veau = 10");
        unita = NodesOfKind(Subalterno)[0];
        // Units and rooms have just two services here, so 600 and 200 give 0.75 and 0.25.
        Exec("UPDATE Contabilizzazione_Subalterni SET Quicli = 600, Quiacs = 200");
        // The room's node comes first, because the row inserted below uses its ID.
        locale = RoomNode();
        Exec("INSERT INTO Contabilizzazione_Locali (ID, Servizi_Invernale, Servizi_ACS, Q1uccli, Q1ucacs) "
             "VALUES (?, 1, 1, 300, 100)",
             locale);
        // Comes after all the rows are in place, since the post that follows works out the
        // coefficients from them.
        SetServices(true, true, true);
        PostOpzioniConCoefficienti(*doc);
    }
    // Leaves the dataset in edit on purpose. The options are saved by PostOpzioniConCoefficienti
    // along with the coefficients, or dropped by Cancel in the test where that fails.
    void SetServices(bool w, bool a, bool o)
    {
        db::TQXDataSet &g = doc->Contabilizzazione_DatiGenerali;
        g.Edit();
        g.FieldByName("ClimatizzazioneInvernale").SetAsBoolean(w);
        g.FieldByName("ACS").SetAsBoolean(a);
        g.FieldByName("AltriUsi").SetAsBoolean(o);
    }
    // kcli, kacs (and kau) of every table, in one line.
    std::vector<double> All()
    {
        // Thirteen values in a fixed order: three shares each for the general accounting, the
        // generator and the fuel, then two each for the unit and the room. The expected lists
        // below depend on that order.
        std::vector<double> r;
        for (const char *sql : {"SELECT kcli FROM Contabilizzazione_ContGenerale", "SELECT kacs FROM Contabilizzazione_ContGenerale",
                                "SELECT kau FROM Contabilizzazione_ContGenerale",
                                "SELECT kcli FROM Contabilizzazione_GeneratoriTermici", "SELECT kacs FROM Contabilizzazione_GeneratoriTermici",
                                "SELECT kau FROM Contabilizzazione_GeneratoriTermici",
                                "SELECT kcli FROM Contabilizzazione_Combustibili WHERE Nome = 'Metano'",
                                "SELECT kacs FROM Contabilizzazione_Combustibili WHERE Nome = 'Metano'",
                                "SELECT kau FROM Contabilizzazione_Combustibili WHERE Nome = 'Metano'"})
            r.push_back(Number(sql));
        r.push_back(Number("SELECT kcli FROM Contabilizzazione_Subalterni WHERE ID = ?", unita));
        r.push_back(Number("SELECT kacs FROM Contabilizzazione_Subalterni WHERE ID = ?", unita));
        r.push_back(Number("SELECT kcli FROM Contabilizzazione_Locali WHERE ID = ?", locale));
        r.push_back(Number("SELECT kacs FROM Contabilizzazione_Locali WHERE ID = ?", locale));
        return r;
    }
};

TEST_F(Coefficienti, TheServicesCoveredRescaleEveryShareTogetherWithTheOptions)
{
    EXPECT_EQ(All(), (std::vector<double> {0.6, 0.2, 0.2, 0.6, 0.2, 0.2, 0.6, 0.2, 0.2, 0.75, 0.25, 0.75, 0.25}));
    // With hot water off its need drops out of the sum as well: 600/(600 + 200) = 0.75 and 200/800
    // = 0.25. The unit and the room have only heating left, so their shares become 1 and 0.
    SetServices(true, false, true);
    PostOpzioniConCoefficienti(*doc);
    EXPECT_EQ(All(), (std::vector<double> {0.75, 0, 0.25, 0.75, 0, 0.25, 0.75, 0, 0.25, 1, 0, 1, 0}));
    // The options themselves must be stored by the same call, not just the shares.
    EXPECT_FALSE(Flag("SELECT ACS FROM Contabilizzazione_DatiGenerali"));
    SetServices(false, false, false);
    PostOpzioniConCoefficienti(*doc);
    // With no service covered nothing is left to divide by, and all thirteen shares must be 0.
    EXPECT_EQ(All(), std::vector<double>(13, 0.0));
}

TEST_F(Coefficienti, AnOptionsPostThatFailsLeavesTheSharesAsTheyWere)
{
    const std::vector<double> before = All();
    // Refuses the update of the options row. The shares lie in other tables that the trigger
    // doesn't touch, so they stay unchanged only if both are saved as one unit.
    doc->Connection.Database().ExecuteNative(
        "CREATE TRIGGER Rifiuta BEFORE UPDATE ON Contabilizzazione_DatiGenerali BEGIN SELECT RAISE(ABORT, 'no'); END");
    // Heating alone would give shares of 1 and 0, so a partial save couldn't go unnoticed.
    SetServices(true, false, false);
    EXPECT_ANY_THROW(PostOpzioniConCoefficienti(*doc));
    EXPECT_EQ(All(), before);
    // The refused edit is still pending in the dataset and is dropped before the table is read.
    doc->Contabilizzazione_DatiGenerali.Cancel();
    EXPECT_TRUE(Flag("SELECT ACS FROM Contabilizzazione_DatiGenerali"));
}

} // namespace

// --- subjects and the heating period ------------------------------------------------------------

struct Archivi : kelvo::document::testing::ContabilizzazioneTest {
    // Two databases beside the document: one that subjects are exported to, and one that heating
    // periods are read from.
    db::TQXConnection soggetti, dati;
    void SetUp() override
    {
        // Runs first because it provides the directory both files are created in.
        ContabilizzazioneTest::SetUp();
        // A root with a single folder at position 4. The folder for exported subjects doesn't
        // exist yet, so the export has to create it, at position 5.
        Apri(soggetti, dir + "/Soggetti.mdb",
             "CREATE TABLE Soggetti (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER, "
             "Tipo INTEGER, Nome TEXT(255) COLLATE JETNOCASE, RagioneSociale TEXT(200), CognomeSoggetto TEXT(100), "
             "NomeSoggetto TEXT(100), Indirizzo TEXT(255), Civico TEXT(20), CAP TEXT(10), Comune TEXT(100), "
             "Provincia TEXT(10));"
             "INSERT INTO Soggetti (ID, ParentID, Posizione, Tipo, Nome) VALUES (1, NULL, 1, 1, 'Soggetti');"
             "INSERT INTO Soggetti (ID, ParentID, Posizione, Tipo, Nome) VALUES (2, 1, 4, 3, 'Clienti');");
        // Only zone E has a period, from 15 October to 15 April. Any other zone is a miss.
        Apri(dati, dir + "/Data.mdb",
             "CREATE TABLE Periodi (ID INTEGER PRIMARY KEY, Zona TEXT(1), GiornoInizio INTEGER, MeseInizio INTEGER, "
             "GiornoFine INTEGER, MeseFine INTEGER);"
             "INSERT INTO Periodi VALUES (5, 'E', 15, 10, 15, 4);");
    }
    // Both connections are closed before the base fixture clears up, since their files lie in its
    // directory.
    void TearDown() override
    {
        soggetti.Close();
        dati.Close();
        ContabilizzazioneTest::TearDown();
    }
    // Creates the file with its tables and rows first, then opens it through the connection, so
    // the code under test gets a connection that is ready to use.
    static void Apri(db::TQXConnection &c, const std::string &path, const std::string &sql)
    {
        kelvo::framework::testing::MakeDatabase(path, sql);
        c.SetConnectionString(db::JetConnectionString(path, ""));
        c.Open();
    }
    // Puts seven fields in one line so a whole row can be compared at once. An empty field still
    // leaves its separator, so two bars in a row mean a missing value.
    std::string Riga(int id)
    {
        auto q = db::NewSQLQuery(soggetti, "SELECT * FROM Soggetti WHERE ID = ?", Variant(id));
        q->Open();
        std::string r;
        for (const char *f : {"Tipo", "Nome", "RagioneSociale", "CognomeSoggetto", "NomeSoggetto", "Comune", "Posizione"})
            r += (r.empty() ? "" : "|") + q->FieldByName(f).AsString();
        return r;
    }
};

TEST_F(Archivi, ExportedSubjectsLandInTheirFolderWithUniqueNames)
{
    // A client has just one name field. The first word becomes the surname and the rest the given
    // name, here two words. There is no town, hence the empty place in the row.
    const int client = EsportaSoggetto(soggetti, SoggettoCommittente("Rossi Maria Luisa"));
    EXPECT_EQ(Riga(client), "8|Rossi Maria Luisa|Rossi Maria Luisa|Rossi|Maria Luisa||1");
    const Variant folder = db::LookupValue(soggetti, "SELECT ParentID FROM Soggetti WHERE ID = ?", Variant(client));
    EXPECT_EQ(db::LookupValue(soggetti, "SELECT Nome FROM Soggetti WHERE ID = ?", folder).AsString(), "Elementi esportati");
    // The last child of the root was at 4, so the new folder goes behind it.
    EXPECT_EQ(db::LookupValue(soggetti, "SELECT Posizione FROM Soggetti WHERE ID = ?", folder).AsInteger(), 5);
    const auto admin = SoggettoPersona("Bianchi", "Carlo", "Via Po", "3", "Torino", "TO", "10100");
    EXPECT_EQ(Riga(EsportaSoggetto(soggetti, admin)), "8|Bianchi Carlo|Bianchi Carlo|Bianchi|Carlo|Torino|2");
    // Exported again, the subject gets a numbered name and company name, while surname and given
    // name stay as they are. It lands in the same folder at position 3.
    EXPECT_EQ(Riga(EsportaSoggetto(soggetti, admin)), "8|Bianchi Carlo [1]|Bianchi Carlo [1]|Bianchi|Carlo|Torino|3");
    EXPECT_EQ(db::LookupValue(soggetti, "SELECT COUNT(*) FROM Soggetti WHERE Nome = 'Elementi esportati'").AsInteger(), 1);

    const int rows = db::LookupValue(soggetti, "SELECT COUNT(*) FROM Soggetti").AsInteger();
    try {
        // The address is filled in but both name parts are empty, and without a name there is
        // nothing to file the subject under.
        EsportaSoggetto(soggetti, SoggettoPersona("", "", "Via Po", "", "", "", ""));
        // Reached only if the export didn't throw. Without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "a nameless subject was exported";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Nominativo del soggetto non specificato.\rImpossibile effettuare l'esportazione.");
    }
    // The refusal must come before anything is written.
    EXPECT_EQ(db::LookupValue(soggetti, "SELECT COUNT(*) FROM Soggetti").AsInteger(), rows);
}

TEST_F(Archivi, AMunicipalityBringsTheHeatingPeriodOfItsZone)
{
    db::TQXDataSet &g = doc->DatiGenerali;
    g.First();
    struct Case {
        const char *zone;
        bool found;
        int startDay, startMonth;
    };
    // Puts a known start date into the document, so a lookup that finds nothing can be seen to
    // leave it alone.
    g.Edit();
    g.FieldByName("GiornoIRisc").SetAsInteger(1);
    g.FieldByName("MeseIRisc").SetAsInteger(11);
    g.Post();
    // The unknown zone comes first, while the date is still 1 November. After zone E the old value
    // would be gone and there would be nothing left to compare.
    for (const Case &c : {Case {"F", false, 1, 11}, Case {"E", true, 15, 10}}) {
        g.Edit();
        g.FieldByName("Zona").SetAsString(c.zone);
        // The period is copied into the record being edited, so the dataset is in edit before the
        // call and the caller posts it.
        EXPECT_EQ(CopiaPeriodoRiscaldamento(g, dati), c.found) << c.zone;
        g.Post();
        EXPECT_EQ(g.FieldByName("GiornoIRisc").AsInteger(), c.startDay) << c.zone;
        EXPECT_EQ(g.FieldByName("MeseIRisc").AsInteger(), c.startMonth) << c.zone;
    }
    // The end of the period comes along with its start; 4 is zone E's last month.
    EXPECT_EQ(g.FieldByName("MeseFRisc").AsInteger(), 4);
}

TEST(ContabilizzazioneRegole, TheUnitAndRoomPagesFollowTheOptionsAndTheMeters)
{
    // The full set of options, so that in the checks using it only the meter arguments can hide or
    // disable something.
    const auto all = Opzioni({&O::ClimatizzazioneInvernale, &O::ACS, &O::Consuntivo, &O::Ripartitori});
    auto u = VistaSubalterno(all, false, 2);
    // All six must hold at once. The next call changes only the second argument, so any difference
    // comes from the combined meter.
    EXPECT_TRUE(u.Riscaldamento && u.ACS && u.Combinato && u.MeterAbilitati && u.PannelloPerdite && u.Ripartitore);
    // A combined meter disables both choices and hides the pipe losses.
    u = VistaSubalterno(all, true, 2);
    EXPECT_FALSE(u.MeterAbilitati);
    EXPECT_FALSE(u.PannelloPerdite);
    // Forecast with thermoregulation: no installed power; with no pipe losses either, no power group.
    u = VistaSubalterno(Opzioni({&O::Previsionale, &O::Termoregolazione}), false, 1);
    EXPECT_FALSE(u.PotenzaRiscaldamento);
    EXPECT_FALSE(u.DatiPotenze);
    // The same call without thermoregulation shows the installed power again, so it was that
    // option which hid it.
    EXPECT_TRUE(VistaSubalterno(Opzioni({&O::Previsionale}), false, 1).PotenzaRiscaldamento);
    // Without allocators the choice is hidden on units and disabled on rooms.
    EXPECT_FALSE(VistaSubalterno(Opzioni({&O::Consuntivo}), false, 1).Ripartitore);
    // On a room the choice stays in view but can't be used, so the field checked is a different
    // one from the unit's.
    EXPECT_FALSE(VistaLocale(Opzioni({&O::Consuntivo}), true, false, false, 1).RipartitoreAbilitato);
    EXPECT_TRUE(VistaLocale(all, true, false, false, 1).RipartitoreAbilitato);

    // A room whose hot-water box the options hide shows no hot water, whatever its row says.
    auto r = VistaLocale(Opzioni({&O::ClimatizzazioneInvernale, &O::Consuntivo}), true, true, false, 2);
    EXPECT_FALSE(r.ServizioACS || r.ConsumoACS || r.ACS || r.Combinato);
    // Only the hot-water side is affected. Everything to do with heating stays visible and usable
    // on the same page.
    EXPECT_TRUE(r.ConsumoInvernale && r.Riscaldamento && r.RiscaldamentoAbilitato && r.Perdite && r.Tipologia);
    r = VistaLocale(all, true, true, true, 2);
    // Both services are on here and still neither choice can be changed. The combined meter locks
    // them and hides the losses, as it does on the unit's page.
    EXPECT_FALSE(r.RiscaldamentoAbilitato || r.ACSAbilitato || r.Perdite);
}

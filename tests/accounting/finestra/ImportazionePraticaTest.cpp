// The accounting model imported from the calculated building of the same
// document: the command's conditions, the plant list and the two trees,
// what each part becomes, and an import that fails leaving every table as
// it was.
//
// The building is the calculated one of the editor tests, with a second
// boiler burning another fuel of the same name; what the import reads from
// the engine is then set to round numbers. Items the calculation never saw
// (a second building, electric generators, kinds the accounting ignores,
// other plants, a common zone) are written straight into the tables
// afterwards, so that the calculation results stay in place.

#include "accounting/ContabilizzazioneImportazione.h"

#include "document/TreeKinds.h"
#include "editor/EdificioCalcolo.h"
#include "editor/EdificioProva.h"
#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/CentraliTermiche.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::accounting;
namespace albero = kelvo::document::tree;

namespace {

const char *const kTabelleContabilizzazione[] = {
    "Contabilizzazione_Tree",
    "Contabilizzazione_DatiGenerali",
    "Contabilizzazione_GeneratoriTermici",
    "Contabilizzazione_Combustibili",
    "Contabilizzazione_Edifici",
    "Contabilizzazione_Subalterni",
    "Contabilizzazione_RadiatoriSubalterno",
    "Contabilizzazione_Locali",
    "Contabilizzazione_ContGenerale",
    "Contabilizzazione_ContStagioni",
    "Contabilizzazione_ContStagioni_Generatori",
    "Contabilizzazione_ContStagioni_Vettori",
    "Contabilizzazione_ContStagioni_Subalterni",
    "Contabilizzazione_ContStagioni_Locali",
    "Contabilizzazione_ContStagioni_LocaliUsoCollettivo",
};

// Season tables: their own ID is a row number only.
bool TabellaStagione(const std::string &t) { return t.rfind("Contabilizzazione_ContStagioni_", 0) == 0; }

} // namespace

class ImportazionePraticaTest : public editor::testing::EdificioProva {
protected:
    int gas2 = 0, gasolio = 0, caldaia = 0, caldaia2 = 0;
    int edificio = 0, edificioB = 0, subalternoB1 = 0, subalternoB2 = 0, zonaB = 0, stanzaB1 = 0, stanzaB2 = 0;
    int estiva = 0, autonoma = 0, elettrico1 = 0, elettrico2 = 0, vanoScala = 0;
    static constexpr double kPCI = 9.45;

    // A node written straight into the building tree; its ID.
    int Nodo(const std::string &nome, int padre, int tipo, int posizione)
    {
        Esegui("INSERT INTO Tree (Nome, ParentID, Tipo, Posizione) VALUES (?, ?, ?, ?)",
               Variant::Array({Variant(nome), Variant(padre), Variant(tipo), Variant(posizione)}));
        return Valore("SELECT Max(ID) FROM Tree").AsInteger();
    }
    int Combustibile(const std::string &nome, double pci)
    {
        Esegui("INSERT INTO Combustibili (Nome, Tipologia, Stato, PCI) VALUES (?, 1, 0, ?)",
               Variant::Array({Variant(nome), Variant(pci)}));
        return Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
    }
    int GeneratoreGrezzo(const std::string &nome, int padre, int posizione, int tipologia, int fuel)
    {
        const int id = Nodo(nome, padre, albero::kGeneratoreTermico, posizione);
        Esegui("INSERT INTO GeneratoriTermici (ID, Tipologia, TipoSistema, Combustibile, Potenza) VALUES (?, ?, 1, ?, 10)",
               Variant::Array({Variant(id), Variant(tipologia), Variant(fuel)}));
        return id;
    }
    int Zona(const std::string &nome, int padre, const Variant &subalternoZona, int centraleZona, int posizione)
    {
        const int id = Nodo(nome, padre, albero::kZonaTermica, posizione);
        Esegui("INSERT INTO [Zone] (ID, ParentID, Riscaldata) VALUES (?, ?, True)",
               Variant::Array({Variant(id), subalternoZona}));
        if (centraleZona)
            Esegui("INSERT INTO Zone_Centrali (IDZona, IDCentrale, Servizi, Posizione) VALUES (?, ?, 3, 1)",
                   Variant::Array({Variant(id), Variant(centraleZona)}));
        return id;
    }
    int Stanza(const std::string &nome, int zonaStanza, int posizione, const Variant &potenza)
    {
        const int id = Nodo(nome, zonaStanza, albero::kStanzaRiscaldata, posizione);
        Esegui("INSERT INTO Stanze (ID, ParentID, PotenzaInvernale) VALUES (?, ?, ?)",
               Variant::Array({Variant(id), Variant(zonaStanza), potenza}));
        return id;
    }

    void SetUp() override
    {
        EdificioProva::SetUp();
        caldaia = NodoDiTipo(albero::kGeneratoreTermico);
        // A second boiler, after the first, burning its own fuel row of the same name.
        gas2 = Combustibile("Gas naturale", kPCI);
        caldaia2 = Oggetto(doc->GeneratoriTermici, "Caldaia 2", centrale, albero::kGeneratoreTermico, 2,
                           {{"Tipologia", 1}, {"TipoSistema", 3}, {"Combustibile", gas2}, {"Potenza", 24.0},
                            {"PotenzaFocolare", 25.0}, {"TipoCombustione", 1}, {"MetodoCalcolo", 2},
                            {"RProd", 95.0}, {"RTU100", 96.0}, {"RTU30", 104.0}});
        try {
            editor::EseguiCalcolo(*doc);
        } catch (const std::exception &e) {
            FAIL() << e.what();
        }
        ASSERT_NE(doc->GetEngine(), nullptr);
        Arrotonda();
        // A heat-accounting document: its posts reset the accounting results, not the building's.
        Esegui("UPDATE DatiGenerali SET ID = 3");
        db::RequeryDataSet(doc->DatiGenerali);
        ASSERT_TRUE(doc->IsContabilizzazione());

        // The rest only in the tables.
        Esegui("UPDATE CentraliTermiche SET TipoImpianto = 1, TipoSistema = 3 WHERE ID = ?", centrale);
        const int cartellaCentrali = NodoDiTipo(albero::kCentraliTermiche);
        estiva = Nodo("Centrale estiva", cartellaCentrali, albero::kCentraleTermica, 2);
        Esegui("INSERT INTO CentraliTermiche (ID, TipoImpianto, TipoSistema) VALUES (?, 1, 4)", estiva);
        autonoma = Nodo("Centrale autonoma", cartellaCentrali, albero::kCentraleTermica, 3);
        Esegui("INSERT INTO CentraliTermiche (ID, TipoImpianto, TipoSistema) VALUES (?, 0, 3)", autonoma);

        // An electric heat pump and an electric district-heating substation.
        elettrico1 = GeneratoreGrezzo("Pompa 1", centrale, 3, 2, 0);
        elettrico2 = GeneratoreGrezzo("Pompa 2", centrale, 4, 4, 0);
        gasolio = Combustibile("Gasolio", 11.87);
        GeneratoreGrezzo("Tipo 5", centrale, 5, 5, gasolio);
        GeneratoreGrezzo("Tipo 6", centrale, 6, 6, gasolio);

        edificio = NodoDiTipo(albero::kEdificio);
        const int edifici = NodoDiTipo(albero::kEdifici);
        edificioB = Nodo("Edificio B", edifici, albero::kEdificio, 4);
        Esegui("INSERT INTO Edifici (ID) VALUES (?)", edificioB);
        subalternoB1 = Nodo("Subalterno B1", edificioB, albero::kSubalterno, 1);
        subalternoB2 = Nodo("Subalterno B2", edificioB, albero::kSubalterno, 2);
        for (int s : {subalternoB1, subalternoB2}) Esegui("INSERT INTO Subalterni (ID) VALUES (?)", s);
        zonaB = Zona("Zona B1", subalternoB1, Variant(subalternoB1), centrale, 1);
        stanzaB1 = Stanza("Cucina", zonaB, 1, Variant(1500.0));
        stanzaB2 = Stanza("Camera", zonaB, 2, Variant::Null());
        Zona("Zona B2", subalternoB2, Variant(subalternoB2), estiva, 1);
        vanoScala = Zona("Vano scala", NodoDiTipo(albero::kZoneNonCalcolate), Variant::Null(), centrale, 1);
    }

    // What the import reads from the engine, set to round numbers: each
    // boiler takes in 100 kWh a month for heating and 10 for hot water and
    // gives 80 and 20; the zone's share of the plant is 0.5 for heating and
    // 1 for hot water; the zone needs 100 and 50 kWh a month.
    void Arrotonda()
    {
        const auto motore = doc->GetEngine();
        const auto c = motore->GetCentraliTermiche()->FindByID(centrale);
        ASSERT_NE(c, nullptr);
        for (int g : {caldaia, caldaia2}) {
            const auto gm = c->GetGeneratori()->FindByID(g);
            ASSERT_NE(gm, nullptr) << g;
            const double in[3] = {100, 10, 0}, out[3] = {80, 20, 0};
            for (int s = 0; s < 3; ++s)
                for (int m = 1; m <= 12; ++m) {
                    gm->GetQgnin()->GetServizio(static_cast<engine::TUNIServizio>(s))->SetValue(m, in[s]);
                    gm->GetQgnout()->GetServizio(static_cast<engine::TUNIServizio>(s))->SetValue(m, out[s]);
                }
        }
        const auto z = std::dynamic_pointer_cast<engine::TUNIZonaTermica>(
            motore->GetEdifici()->FindByID(NodoDiTipo(albero::kEdificio))->GetSubalterni()->FindByID(subalterno)
                ->GetZoneTermiche()
                ->FindByID(zona));
        ASSERT_NE(z, nullptr);
        ASSERT_EQ(z->GetCentraliTermiche()->GetCount(), 1);
        const auto link = z->GetCentraliTermiche()->GetItem(0);
        for (int m = 1; m <= 12; ++m) {
            link->Getfh()->SetValue(m, 0.5);
            link->Getfw()->SetValue(m, 1);
            link->Getfc()->SetValue(m, 0);
            z->GetQh1()->SetValue(m, 100);
            z->GetQWnd()->SetValue(m, 50);
        }
    }

    // Every unit and the common zone checked.
    void Importa(TImportazionePratica &imp, std::set<int> subalterni = {}, std::set<int> zone = {})
    {
        if (subalterni.empty()) subalterni = {subalterno, subalternoB1};
        if (zone.empty()) zone = {vanoScala};
        imp.Importa(centrale, subalterni, zone);
    }

    // A season of the accounting: every item gets its reading rows.
    void Stagione()
    {
        const int stagioni = Valore("SELECT ID FROM Contabilizzazione_Tree WHERE Tipo = 225").AsInteger();
        if (!doc->Contabilizzazione_Tree.Active()) doc->Contabilizzazione_Tree.Open();
        const int id = doc->AddContTreeNode("Stagione 2025", stagioni, 226, 1);
        auto &s = doc->Contabilizzazione_ContStagioni;
        if (!s.Active()) s.Open();
        s.Append();
        s.FieldByName("ID").SetAsInteger(id);
        s.Post();
    }

    // The accounting tables as text, row by row in ID order. Renumbered:
    // the autonumbered IDs (tree nodes, carriers) and the references to
    // them become their rank, the season rows' own IDs go, and rows are sorted.
    std::string Dump(bool rinumera)
    {
        std::map<int, int> nodi, vettori;
        {
            auto q = db::NewSQLQuery(doc->Connection, "SELECT ID FROM Contabilizzazione_Tree ORDER BY ID");
            q->Open();
            for (; !q->Eof(); q->Next()) nodi.emplace(q->FieldByName("ID").AsInteger(), int(nodi.size()) + 1);
            auto v = db::NewSQLQuery(doc->Connection, "SELECT ID FROM Contabilizzazione_Combustibili ORDER BY ID");
            v->Open();
            for (; !v->Eof(); v->Next()) vettori.emplace(v->FieldByName("ID").AsInteger(), int(vettori.size()) + 1);
        }
        const auto rango = [](const std::map<int, int> &m, const Variant &v) {
            if (v.IsNullOrEmpty()) return std::string("NULL");
            const auto it = m.find(v.AsInteger());
            return it == m.end() ? "?" + v.AsString() : "#" + std::to_string(it->second);
        };
        std::string r;
        for (const char *t : kTabelleContabilizzazione) {
            const std::string tabella = t;
            const bool vettore = tabella == "Contabilizzazione_Combustibili";
            auto q = db::NewSQLQuery(doc->Connection, "SELECT * FROM [" + tabella + "] ORDER BY ID");
            q->Open();
            std::vector<std::string> righe;
            for (; !q->Eof(); q->Next()) {
                std::string riga;
                for (const auto &f : q->Fields()) {
                    const std::string n = f->FieldName();
                    const Variant v = f->Value();
                    std::string testo = v.IsNullOrEmpty() ? "NULL" : v.AsString();
                    if (rinumera) {
                        if (n == "ID" && TabellaStagione(tabella)) continue;
                        if ((n == "ID" && vettore) || n == "Combustibile" || n == "IDCombustibile")
                            testo = rango(vettori, v);
                        else if (n == "ID" || n == "ParentID" || n == "IDGeneratore" || n == "IDSubalterno" ||
                                 n == "IDLocale" || n == "IDStagione")
                            testo = rango(nodi, v);
                    }
                    riga += n + "=" + testo + ";";
                }
                righe.push_back(riga);
            }
            if (rinumera) std::sort(righe.begin(), righe.end());
            r += "[" + tabella + "]\n";
            for (const auto &x : righe) r += x + "\n";
        }
        return r;
    }

    int Conta(const std::string &sql, const Variant &p = Variant()) { return Valore(sql, p).AsInteger(); }
    double Numero(const std::string &sql, const Variant &p = Variant()) { return db::VarToFloatZero(Valore(sql, p)); }
    int NodoContabile(const std::string &nome, int tipo)
    {
        return Conta("SELECT ID FROM Contabilizzazione_Tree WHERE Nome = ? AND Tipo = ?",
                     Variant::Array({Variant(nome), Variant(tipo)}));
    }

    // Nothing points at an item that is gone.
    void NienteOrfani()
    {
        const char *const controlli[] = {
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE ParentID IS NOT NULL AND ParentID NOT IN "
            "(SELECT ID FROM Contabilizzazione_Tree)",
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 55 AND ID NOT IN (SELECT ID FROM "
            "Contabilizzazione_GeneratoriTermici)",
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 216 AND ID NOT IN (SELECT ID FROM "
            "Contabilizzazione_Edifici)",
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 217 AND ID NOT IN (SELECT ID FROM "
            "Contabilizzazione_Subalterni)",
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 218 AND ID NOT IN (SELECT ID FROM "
            "Contabilizzazione_RadiatoriSubalterno)",
            "SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 215 AND ID NOT IN (SELECT ID FROM "
            "Contabilizzazione_Locali)",
            "SELECT COUNT(*) FROM Contabilizzazione_RadiatoriSubalterno WHERE ParentID NOT IN (SELECT ID FROM "
            "Contabilizzazione_Subalterni)",
            "SELECT COUNT(*) FROM Contabilizzazione_Subalterni WHERE ParentID NOT IN (SELECT ID FROM "
            "Contabilizzazione_Edifici)",
            "SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE Combustibile NOT IN (SELECT ID FROM "
            "Contabilizzazione_Combustibili)",
            "SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Generatori WHERE IDGeneratore NOT IN (SELECT ID "
            "FROM Contabilizzazione_GeneratoriTermici)",
            "SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Vettori WHERE IDCombustibile NOT IN (SELECT ID "
            "FROM Contabilizzazione_Combustibili)",
            "SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Subalterni WHERE IDSubalterno NOT IN (SELECT ID "
            "FROM Contabilizzazione_Subalterni)",
            "SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_Locali WHERE IDLocale NOT IN (SELECT ID FROM "
            "Contabilizzazione_RadiatoriSubalterno)",
            "SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo WHERE IDLocale NOT IN "
            "(SELECT ID FROM Contabilizzazione_Locali)",
        };
        for (const char *sql : controlli) EXPECT_EQ(Conta(sql), 0) << sql;
    }
};

TEST_F(ImportazionePraticaTest, TheCommandsConditionsAreCheckedInOrder)
{
    TImportazionePratica imp(*doc);
    EXPECT_NO_THROW(imp.VerificaPrecondizioni());
    struct Caso {
        const char *Campi;
        const char *Messaggio;
    } casi[] = {
        {"ClimatizzazioneInvernale = False, ACS = False", kImportaSenzaServizio},
        {"Previsionale = False, Consuntivo = False", kImportaSenzaTipo},
        {"ClimatizzazioneInvernale = False, Previsionale = False", nullptr},
    };
    for (const auto &c : casi) {
        Esegui(std::string("UPDATE Contabilizzazione_DatiGenerali SET ") + c.Campi);
        db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
        if (!c.Messaggio) {
            // Hot water alone and the final accounting alone are enough.
            Esegui("UPDATE Contabilizzazione_DatiGenerali SET ACS = True, Consuntivo = True");
            db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
            EXPECT_NO_THROW(imp.VerificaPrecondizioni());
        } else {
            try {
                imp.VerificaPrecondizioni();
                ADD_FAILURE() << c.Campi;
            } catch (const EWarning &e) {
                EXPECT_EQ(std::string(e.what()), c.Messaggio);
            }
        }
        Esegui("UPDATE Contabilizzazione_DatiGenerali SET ClimatizzazioneInvernale = True, ACS = True, "
               "Previsionale = True, Consuntivo = False");
        db::RequeryDataSet(doc->Contabilizzazione_DatiGenerali);
    }
    // Without the building's calculation nothing else is asked.
    doc->EmptyBuildingSlots();
    ASSERT_FALSE(doc->HasEngine());
    try {
        imp.VerificaPrecondizioni();
        ADD_FAILURE() << "no engine";
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), kImportaSenzaCalcolo);
    }
}

TEST_F(ImportazionePraticaTest, ThePlantListAndTheTwoTrees)
{
    TImportazionePratica imp(*doc);
    const auto centrali = imp.Centrali();
    ASSERT_EQ(centrali.size(), 1u) << "the cooling-only and the non-central plants are left out";
    EXPECT_EQ(centrali[0].ID, centrale);
    EXPECT_EQ(centrali[0].Descrizione, "Centrale termica");

    // The units with a zone the plant serves, under their buildings, under the folder as root.
    const auto nodi = imp.Subalterni(centrale);
    std::map<int, TNodoImportazione> perID;
    for (const auto &n : nodi) perID[n.ID] = n;
    EXPECT_EQ(perID.size(), nodi.size()) << "each node once";
    const int cartella = NodoDiTipo(albero::kEdifici);
    ASSERT_EQ(perID.count(cartella), 1u);
    EXPECT_TRUE(perID[cartella].ParentID.IsNull());
    EXPECT_EQ(perID[cartella].Tipo, albero::kEdifici);
    for (auto [figlio, padre] : std::vector<std::pair<int, int>> {
             {edificio, cartella}, {edificioB, cartella}, {subalterno, edificio}, {subalternoB1, edificioB}}) {
        ASSERT_EQ(perID.count(figlio), 1u) << figlio;
        EXPECT_EQ(perID[figlio].ParentID.AsInteger(), padre) << figlio;
    }
    EXPECT_EQ(perID.count(subalternoB2), 0u) << "its zone is served by another plant";
    EXPECT_EQ(nodi.size(), 5u);

    try {
        imp.Subalterni(autonoma);
        ADD_FAILURE() << "a plant serving no zone";
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), kImportaSenzaSubalterni);
    }

    // The common zones: the folder as root and the zones outside every unit.
    const auto locali = imp.Locali();
    ASSERT_EQ(locali.size(), 2u);
    EXPECT_EQ(locali[0].Tipo, albero::kZoneNonCalcolate);
    EXPECT_TRUE(locali[0].ParentID.IsNull());
    EXPECT_EQ(locali[1].ID, vanoScala);
    EXPECT_EQ(locali[1].ParentID.AsInteger(), locali[0].ID);

    Esegui("UPDATE CentraliTermiche SET TipoImpianto = 0");
    EXPECT_TRUE(imp.Centrali().empty());
    Esegui("DELETE FROM Tree WHERE Tipo = ?", albero::kZoneNonCalcolate);
    Esegui("UPDATE [Zone] SET ParentID = ? WHERE ID = ?", Variant::Array({Variant(subalterno), Variant(vanoScala)}));
    try {
        imp.Locali();
        ADD_FAILURE() << "no common zone";
    } catch (const EWarning &e) {
        EXPECT_EQ(std::string(e.what()), kImportaSenzaZoneComuni);
    }
}

TEST_F(ImportazionePraticaTest, TheImportBuildsGeneratorsCarriersUnitsRadiatorsAndCommonRooms)
{
    Stagione();
    TImportazionePratica imp(*doc);
    ASSERT_NO_THROW(Importa(imp));

    // Generators: the two boilers and the two electric ones, in the plant's order; kinds 5 and 6 left out.
    auto g = db::NewSQLQuery(doc->Connection,
                             "SELECT Contabilizzazione_Tree.Nome, Contabilizzazione_Tree.ParentID, "
                             "Contabilizzazione_GeneratoriTermici.* FROM Contabilizzazione_Tree INNER JOIN "
                             "Contabilizzazione_GeneratoriTermici ON Contabilizzazione_GeneratoriTermici.ID = "
                             "Contabilizzazione_Tree.ID ORDER BY Contabilizzazione_Tree.Posizione");
    g->Open();
    std::vector<std::string> nomi;
    const int cartellaGeneratori = NodoContabile("Generatori", 211);
    for (; !g->Eof(); g->Next()) {
        nomi.push_back(g->FieldByName("Nome").AsString());
        EXPECT_EQ(g->FieldByName("ParentID").AsInteger(), cartellaGeneratori);
    }
    EXPECT_EQ(nomi, (std::vector<std::string> {"Caldaia", "Caldaia 2", "Pompa 1", "Pompa 2"}));
    const int idCaldaia = NodoContabile("Caldaia", 55);
    EXPECT_DOUBLE_EQ(Numero("SELECT Qgncli FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", idCaldaia), 960);
    EXPECT_DOUBLE_EQ(Numero("SELECT Qgnacs FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", idCaldaia), 240);
    EXPECT_DOUBLE_EQ(Numero("SELECT kcli FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", idCaldaia), 0.8);
    EXPECT_DOUBLE_EQ(Numero("SELECT kacs FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", idCaldaia), 0.2);
    EXPECT_DOUBLE_EQ(Numero("SELECT kau FROM Contabilizzazione_GeneratoriTermici WHERE ID = ?", idCaldaia), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE ID = ? AND Climatizzazione = "
                    "True AND ACS = True AND AltriUsi = False AND Tipologia = 1 AND Potenza = 24",
                    idCaldaia),
              1);
    // The electric ones serve heating only (TipoSistema 1) and have no engine results: shares all 0.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE Climatizzazione = True AND "
                    "ACS = False AND kcli = 0 AND Qgncli = 0 AND Tipologia IN (2, 4)"),
              2);

    // Carriers: one gas for the two fuels of the same name, the consumptions
    // summed and divided by the calorific value; one electricity carrier for
    // each electric generator; no gas oil.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Combustibili"), 3);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Combustibili WHERE Nome = 'Gasolio'"), 0);
    const int gas = Conta("SELECT ID FROM Contabilizzazione_Combustibili WHERE Nome = 'Gas naturale'");
    EXPECT_NEAR(Numero("SELECT Q1vecli FROM Contabilizzazione_Combustibili WHERE ID = ?", gas), 1200 / kPCI, 1e-9);
    EXPECT_NEAR(Numero("SELECT Q1veacs FROM Contabilizzazione_Combustibili WHERE ID = ?", gas), 240 / kPCI, 1e-9);
    EXPECT_DOUBLE_EQ(Numero("SELECT PCI FROM Contabilizzazione_Combustibili WHERE ID = ?", gas), kPCI);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_GeneratoriTermici WHERE Combustibile = ?", gas), 2);
    auto e = db::NewSQLQuery(doc->Connection,
                             "SELECT Contabilizzazione_GeneratoriTermici.Combustibile, Contabilizzazione_Combustibili.Nome "
                             "FROM Contabilizzazione_GeneratoriTermici INNER JOIN Contabilizzazione_Combustibili ON "
                             "Contabilizzazione_Combustibili.ID = Contabilizzazione_GeneratoriTermici.Combustibile "
                             "WHERE Contabilizzazione_Combustibili.Elettrico = True");
    e->Open();
    std::set<int> elettrici;
    for (; !e->Eof(); e->Next()) {
        EXPECT_EQ(e->FieldByName("Nome").AsString(), "Energia elettrica");
        elettrici.insert(e->FieldByName("Combustibile").AsInteger());
    }
    EXPECT_EQ(elettrici.size(), 2u) << "each electric generator its own carrier";

    // Buildings and units under "Condominio"; the units' needs from the zones the plant serves.
    const int condominio = NodoContabile("Condominio", 213);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 216"), 2);
    const int accEdificio = NodoContabile("Edificio", 216), accEdificioB = NodoContabile("Edificio B", 216);
    for (int id : {accEdificio, accEdificioB}) {
        EXPECT_EQ(Conta("SELECT ParentID FROM Contabilizzazione_Tree WHERE ID = ?", id), condominio);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Edifici WHERE ID = ?", id), 1);
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Subalterni"), 2) << "the two default units replaced";
    const int accSub = NodoContabile("Subalterno", 217), accSubB1 = NodoContabile("Subalterno B1", 217);
    EXPECT_EQ(Conta("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", accSub), accEdificio);
    EXPECT_EQ(Conta("SELECT ParentID FROM Contabilizzazione_Subalterni WHERE ID = ?", accSubB1), accEdificioB);
    EXPECT_DOUBLE_EQ(Numero("SELECT Quicli FROM Contabilizzazione_Subalterni WHERE ID = ?", accSub), 1200);
    EXPECT_DOUBLE_EQ(Numero("SELECT Quiacs FROM Contabilizzazione_Subalterni WHERE ID = ?", accSub), 600);
    EXPECT_DOUBLE_EQ(Numero("SELECT Quicli FROM Contabilizzazione_Subalterni WHERE ID = ?", accSubB1), 0)
        << "the calculation never saw that unit";

    // Radiators: one of known output per room, the room's winter design power.
    const double pn = Numero("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", locale);
    EXPECT_GT(pn, 0);
    struct Radiatore {
        const char *Nome;
        int Unita;
        double Potenza;
    } radiatori[] = {{"Soggiorno", accSub, pn}, {"Cucina", accSubB1, 1500}, {"Camera", accSubB1, 0}};
    for (const auto &r : radiatori) {
        const int id = NodoContabile(r.Nome, 218);
        ASSERT_NE(id, 0) << r.Nome;
        EXPECT_EQ(Conta("SELECT ParentID FROM Contabilizzazione_Tree WHERE ID = ?", id), r.Unita) << r.Nome;
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_RadiatoriSubalterno WHERE ID = ? AND ParentID = ? "
                        "AND Metodo = 2 AND PotenzaRadiatore = ? AND PotenzaTotale = ?",
                        Variant::Array({Variant(id), Variant(r.Unita), Variant(r.Potenza), Variant(r.Potenza)})),
                  1)
            << r.Nome;
    }
    EXPECT_DOUBLE_EQ(Numero("SELECT PotenzaRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?", accSub), pn);
    EXPECT_DOUBLE_EQ(Numero("SELECT PotenzaRiscaldamento FROM Contabilizzazione_Subalterni WHERE ID = ?", accSubB1),
                     1500);

    // The common zone under "Locali ad uso collettivo".
    const int accLocale = NodoContabile("Vano scala", 215);
    EXPECT_EQ(Conta("SELECT ParentID FROM Contabilizzazione_Tree WHERE ID = ?", accLocale),
              NodoContabile("Locali ad uso collettivo", 214));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Locali WHERE ID = ?", accLocale), 1);

    // Each new item has its row of the season, and nothing points at a removed one.
    for (const char *t : {"Generatori", "Vettori", "Subalterni", "Locali", "LocaliUsoCollettivo"})
        EXPECT_GT(Conta(std::string("SELECT COUNT(*) FROM Contabilizzazione_ContStagioni_") + t), 0) << t;
    NienteOrfani();
    EXPECT_TRUE(doc->Connection.Modified());
}

TEST_F(ImportazionePraticaTest, UncheckedUnitsAndZonesAreLeftOutAndNoPlantDoesNothing)
{
    TImportazionePratica imp(*doc);
    const std::string prima = Dump(false);
    imp.Importa(0, {subalterno}, {vanoScala});
    EXPECT_EQ(Dump(false), prima) << "no plant chosen";

    // Only the first building's unit: the second building is not created,
    // and the carriers count the checked unit alone.
    imp.Importa(centrale, {subalterno}, {});
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Tree WHERE Tipo = 216"), 1);
    EXPECT_EQ(NodoContabile("Edificio B", 216), 0);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM Contabilizzazione_Locali"), 0);
    const double conUnita = Numero("SELECT Q1vecli FROM Contabilizzazione_Combustibili WHERE Nome = 'Gas naturale'");
    EXPECT_NEAR(conUnita, 1200 / kPCI, 1e-9);

    imp.Importa(centrale, {subalternoB1}, {});
    EXPECT_EQ(NodoContabile("Edificio", 216), 0);
    EXPECT_NE(NodoContabile("Edificio B", 216), 0);
    EXPECT_DOUBLE_EQ(Numero("SELECT Q1vecli FROM Contabilizzazione_Combustibili WHERE Nome = 'Gas naturale'"), 0)
        << "the calculated unit unchecked";
    NienteOrfani();
}

TEST_F(ImportazionePraticaTest, ASecondImportGivesTheSameTables)
{
    Stagione();
    TImportazionePratica imp(*doc);
    Importa(imp);
    const std::string prima = Dump(true);
    EXPECT_NE(prima.find("Subalterno B1"), std::string::npos);
    TImportazionePratica altra(*doc);
    Importa(altra);
    EXPECT_EQ(Dump(true), prima);
    NienteOrfani();
}

TEST_F(ImportazionePraticaTest, AFuelWithoutCalorificValueIsRefusedBeforeAnythingChanges)
{
    Stagione();
    TImportazionePratica imp(*doc);
    Importa(imp);
    const struct {
        const char *Valore;
    } casi[] = {{"0"}, {"NULL"}};
    for (const auto &c : casi) {
        Esegui(std::string("UPDATE Combustibili SET PCI = ") + c.Valore + " WHERE ID = ?", gas2);
        const std::string prima = Dump(false);
        try {
            Importa(imp);
            ADD_FAILURE() << c.Valore;
        } catch (const EWarning &e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("\"Gas naturale\""), std::string::npos) << m;
            EXPECT_NE(m.find("\"Caldaia 2\""), std::string::npos) << m;
        }
        EXPECT_EQ(Dump(false), prima) << c.Valore;
    }
    // A generator of a kind left out may burn such a fuel.
    Esegui("UPDATE Combustibili SET PCI = ? WHERE ID = ?", Variant::Array({Variant(kPCI), Variant(gas2)}));
    Esegui("UPDATE Combustibili SET PCI = 0 WHERE ID = ?", gasolio);
    EXPECT_NO_THROW(Importa(imp));
}

TEST_F(ImportazionePraticaTest, AFailureHalfwayLeavesEveryTableAsItWas)
{
    Stagione();
    {
        TImportazionePratica imp(*doc);
        Importa(imp);
    }
    const std::string prima = Dump(false);
    db::RequeryDataSet(doc->Contabilizzazione_Subalterni);
    const int righe = doc->Contabilizzazione_Subalterni.Active() ? doc->Contabilizzazione_Subalterni.RecordCount() : -1;

    // After the generators, by the caller's hook; inside the units, by the
    // database refusing a radiator.
    TImportazionePratica imp(*doc);
    imp.DopoParte = [](const std::string &parte) {
        if (parte == "Generatori") throw EDatabaseError("guasto simulato");
    };
    EXPECT_THROW(Importa(imp), EDatabaseError);
    EXPECT_EQ(Dump(false), prima);

    doc->Connection.Database().ExecuteNative(
        "CREATE TEMP TRIGGER guasto BEFORE INSERT ON Contabilizzazione_RadiatoriSubalterno "
        "WHEN NEW.PotenzaTotale = 1500 BEGIN SELECT RAISE(ABORT, 'guasto simulato'); END");
    TImportazionePratica seconda(*doc);
    EXPECT_ANY_THROW(Importa(seconda));
    doc->Connection.Database().ExecuteNative("DROP TRIGGER guasto");
    EXPECT_EQ(Dump(false), prima);
    // The datasets show the rows that are there.
    if (righe >= 0) {
        EXPECT_EQ(doc->Contabilizzazione_Subalterni.RecordCount(), righe);
    }
    for (db::TDataSet *ds : {static_cast<db::TDataSet *>(&doc->Contabilizzazione_Subalterni),
                             static_cast<db::TDataSet *>(&doc->Contabilizzazione_Combustibili)})
        EXPECT_EQ(ds->State(), db::dsBrowse);

    // And the import still works afterwards.
    TImportazionePratica terza(*doc);
    EXPECT_NO_THROW(Importa(terza));
    NienteOrfani();
}

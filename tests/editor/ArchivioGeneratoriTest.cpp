// The generators archive's rules: the mode filters and the fuel a generator
// copied from the base archive takes in the user archive.

#include "framework/DocsTestSupport.h"

#include "editor/ArchivioGeneratori.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::editor;

namespace {

const char *const kTabella =
    "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Nome TEXT(50), Tipo INTEGER,"
    " Posizione INTEGER, Tipologia INTEGER, fp DOUBLE);";

struct ArchivioGeneratoriTest : framework::testing::DocsFolder {
    db::TQXConnection base, utente;
    std::unique_ptr<db::TQXQuery> combustibili;

    void Apri(db::TQXConnection &c, const char *nome, const std::string &sql)
    {
        const std::string file = dir + "/" + nome;
        framework::testing::MakeDatabase(file, sql);
        c.SetConnectionString(db::JetConnectionString(file, ""));
        c.Open();
    }
    void SetUp() override
    {
        DocsFolder::SetUp();
        Apri(base, "base.mdb",
             std::string(kTabella) +
                 "INSERT INTO Combustibili VALUES (1, NULL, 'Combustibili', 1, 1, NULL, NULL),"
                 " (2, 1, 'Gassosi', 2, 1, NULL, NULL), (3, 2, 'Metano', 61, 1, 1, 1.05), (4, 2, 'GPL', 61, 2, 2, 1.1);"
                 "CREATE TABLE GeneratoriTermici (ID INTEGER PRIMARY KEY, Tipo INTEGER, Tipologia INTEGER);"
                 "INSERT INTO GeneratoriTermici VALUES (1, 1, NULL), (2, 2, NULL), (3, 55, 1), (4, 55, 7), (5, 3, NULL);");
        Apri(utente, "utente.mdb",
             std::string(kTabella) + "INSERT INTO Combustibili VALUES (10, NULL, 'Combustibili', 1, 1, NULL, NULL),"
                                     " (11, 10, 'Solidi', 2, 1, NULL, NULL);");
        combustibili = db::NewSQLQuery(utente, "SELECT * FROM Combustibili");
        combustibili->Open();
    }
    void TearDown() override
    {
        combustibili.reset();
        for (db::TQXConnection *c : {&base, &utente})
            if (c->Connected()) c->Close();
        DocsFolder::TearDown();
    }
    Variant Utente(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(utente, sql, p);
    }
};

TEST_F(ArchivioGeneratoriTest, IModiDellArchivioFiltranoISolariTermiciLasciandoRadiceECategorie)
{
    struct Caso {
        int Modo;
        std::vector<int> ID;
    };
    for (const Caso &c : {Caso {0, {1, 2, 3, 4, 5}}, Caso {1, {1, 2, 3, 5}}, Caso {2, {1, 2, 4, 5}}}) {
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(base, "SELECT * FROM GeneratoriTermici ORDER BY ID");
        q->Open();
        const std::string filtro = FiltroGeneratori(c.Modo);
        EXPECT_EQ(filtro.empty(), c.Modo == 0);
        if (!filtro.empty()) {
            q->SetFilter(filtro);
            q->SetFiltered(true);
        }
        std::vector<int> visti;
        for (q->First(); !q->Eof(); q->Next()) visti.push_back(q->FieldByName("ID").AsInteger());
        EXPECT_EQ(visti, c.ID) << "modo " << c.Modo;
    }
    EXPECT_EQ(NomeNuovoGeneratore(2), "nuova pompa di calore");
    EXPECT_EQ(NomeNuovoGeneratore(0), "");
}

TEST_F(ArchivioGeneratoriTest, IlCombustibileMancanteSiPortaConLaCategoriaUnaVoltaSola)
{
    const Variant primo = CombustibileInArchivioUtente(base, utente, *combustibili, 3);
    ASSERT_FALSE(primo.IsNullOrEmpty());
    // The category at the end of the root, the fuel at the end of it, with its data.
    const Variant categoria = Utente("SELECT ParentID FROM Combustibili WHERE ID = ?", primo);
    EXPECT_EQ(Utente("SELECT Nome FROM Combustibili WHERE ID = ?", categoria).AsString(), "Gassosi");
    EXPECT_EQ(Utente("SELECT ParentID FROM Combustibili WHERE ID = ?", categoria).AsInteger(), 10);
    EXPECT_EQ(Utente("SELECT Posizione FROM Combustibili WHERE ID = ?", categoria).AsInteger(), 2);
    EXPECT_EQ(Utente("SELECT Posizione FROM Combustibili WHERE ID = ?", primo).AsInteger(), 1);
    EXPECT_EQ(Utente("SELECT fp FROM Combustibili WHERE ID = ?", primo).AsFloat(), 1.05);
    EXPECT_EQ(Utente("SELECT Tipologia FROM Combustibili WHERE ID = ?", primo).AsInteger(), 1);

    // A second generator of the same fuel reuses both; another fuel of the
    // category goes under the same category.
    EXPECT_EQ(CombustibileInArchivioUtente(base, utente, *combustibili, 3).AsInteger(), primo.AsInteger());
    const Variant gpl = CombustibileInArchivioUtente(base, utente, *combustibili, 4);
    EXPECT_EQ(Utente("SELECT ParentID FROM Combustibili WHERE ID = ?", gpl).AsInteger(), categoria.AsInteger());
    EXPECT_EQ(Utente("SELECT Posizione FROM Combustibili WHERE ID = ?", gpl).AsInteger(), 2);
    EXPECT_EQ(Utente("SELECT Count(*) FROM Combustibili").AsInteger(), 5);

    // A base fuel that no longer exists, or none: the copy keeps its value.
    EXPECT_TRUE(CombustibileInArchivioUtente(base, utente, *combustibili, 99).IsNull());
    EXPECT_TRUE(CombustibileInArchivioUtente(base, utente, *combustibili, Variant::Null()).IsNull());
    EXPECT_EQ(Utente("SELECT Count(*) FROM Combustibili").AsInteger(), 5);
}

} // namespace

// Zone names are unique over heated and unheated zones together.

#include "framework/DocsTestSupport.h"

#include "editor/CreaZona.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

using namespace kelvo;

namespace {

struct CreaZonaTest : framework::testing::DocsFolder {
    db::TQXConnection documento;
    void TearDown() override
    {
        if (documento.Connected()) documento.Close();
        DocsFolder::TearDown();
    }
};

TEST_F(CreaZonaTest, IlNomeEUnicoTraZoneRiscaldateENonRiscaldate)
{
    const std::string file = dir + "/document.mdb";
    framework::testing::MakeDatabase(
        file, "CREATE TABLE Tree (ID INTEGER PRIMARY KEY, ParentID INTEGER, Nome TEXT(50), Tipo INTEGER, Posizione INTEGER);"
              // A heated zone under a unit and an unheated one under another folder.
              "INSERT INTO Tree VALUES (1, NULL, 'Edificio', 120, 1), (2, 1, 'Subalterno', 124, 1),"
              " (3, 2, 'Zona 1', 125, 1), (4, 1, 'Cantina', 122, 1), (5, 1, 'Zona 2', 124, 2);");
    documento.SetConnectionString(db::JetConnectionString(file, ""));
    documento.Open();
    EXPECT_EQ(editor::NomeZonaUnivoco(documento, "Zona 1"), "Zona 1 [1]");
    EXPECT_EQ(editor::NomeZonaUnivoco(documento, "Cantina"), "Cantina [1]");
    EXPECT_EQ(editor::NomeZonaUnivoco(documento, "Cantina [7]"), "Cantina [1]");
    // Only zones count: a unit of that name leaves it free.
    EXPECT_EQ(editor::NomeZonaUnivoco(documento, "Zona 2"), "Zona 2");
    const std::string lungo(50, 'z');
    EXPECT_EQ(editor::NomeZonaUnivoco(documento, lungo), lungo);
}

} // namespace

#include "EdificioProva.h"

namespace {

using Prova = editor::testing::EdificioProva;

TEST_F(Prova, CreaZonaConNuovoEdificioInUnaTransazione)
{
    const int layout = NodoDiTipo(document::tree::kLayout);
    const int posLayout = Valore("SELECT Posizione FROM Tree WHERE ID = ?", layout).AsInteger();
    const std::string nomeZona = doc->GetTreeNodeName(zona);
    const int nodi = Valore("SELECT Count(*) FROM Tree").AsInteger();

    editor::TRichiestaZona r;
    r.NomeEdificio = "Edificio B";
    r.NomeSubalterno = "Subalterno B";
    r.NomeZona = nomeZona;
    const int z = editor::CreaZonaTermica(*doc, r);

    const int sub = Valore("SELECT ParentID FROM Tree WHERE ID = ?", z).AsInteger();
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", sub).AsInteger();
    EXPECT_EQ(doc->GetTreeNodeName(edificio), "Edificio B");
    EXPECT_EQ(doc->GetTreeNodeName(sub), "Subalterno B");
    // Unique over all zones, not only the new unit's children.
    EXPECT_EQ(doc->GetTreeNodeName(z), nomeZona + " [1]");
    EXPECT_EQ(Valore("SELECT Tipo FROM Tree WHERE ID = ?", z).AsInteger(), document::tree::kZonaTermica);
    EXPECT_TRUE(Valore("SELECT Riscaldata FROM [Zone] WHERE ID = ?", z).AsBoolean());
    EXPECT_EQ(Valore("SELECT ParentID FROM [Zone] WHERE ID = ?", z).AsInteger(), sub);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Edifici WHERE ID = ?", edificio).AsInteger(), 1);
    EXPECT_EQ(Valore("SELECT Count(*) FROM Subalterni WHERE ID = ?", sub).AsInteger(), 1);
    // The building takes the layout node's place; the layout moves one down.
    EXPECT_EQ(Valore("SELECT Posizione FROM Tree WHERE ID = ?", edificio).AsInteger(), posLayout);
    EXPECT_EQ(Valore("SELECT Posizione FROM Tree WHERE ID = ?", layout).AsInteger(), posLayout + 1);
    // Building, unit, zone and the unit's bills page.
    EXPECT_EQ(Valore("SELECT Count(*) FROM Tree").AsInteger(), nodi + 4);

    // An unheated zone goes under the folder of the zones left out.
    editor::TRichiestaZona n;
    n.Edificio = 0;
    n.NomeZona = "Cantina";
    const int c = editor::CreaZonaTermica(*doc, n);
    EXPECT_EQ(Valore("SELECT Tipo FROM Tree WHERE ID = ?", c).AsInteger(), document::tree::kZonaNonCalcolata);
    EXPECT_FALSE(Valore("SELECT Riscaldata FROM [Zone] WHERE ID = ?", c).AsBoolean());
}

} // namespace

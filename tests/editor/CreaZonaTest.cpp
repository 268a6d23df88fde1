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

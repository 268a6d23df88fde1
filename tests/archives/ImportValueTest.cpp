// The value picker's request: what it lists, when it asks, what it refuses.

#include "framework/DocsTestSupport.h"

#include "archives/ImportValue.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

struct ImportValueTest : framework::testing::DocsFolder {
    db::TQXConnection archivio;
    int finestre = 0;  // how many times the window was shown
    int scelta = -1;   // the row the window picks (0-based), -1 for Annulla

    void SetUp() override
    {
        DocsFolder::SetUp();
        const std::string file = dir + "/Data.mdb";
        framework::testing::MakeDatabase(
            file,
            "CREATE TABLE Chiusure (ID INTEGER PRIMARY KEY, Descrizione TEXT, Rsh DOUBLE, Permeabilita DOUBLE);"
            "INSERT INTO Chiusure VALUES (1, 'Persiana in legno', 0.12, 1), (2, 'Tapparella in PVC', 0.20, 2),"
            " (3, 'Scuro', 0.25, 3);"
            "CREATE TABLE Materiali_Telaio (ID INTEGER PRIMARY KEY, Descrizione TEXT, Uf DOUBLE);"
            "INSERT INTO Materiali_Telaio VALUES (1, 'PVC a due camere', 2.2);");
        archivio.SetConnectionString(db::JetConnectionString(file, ""));
        archivio.Open();
    }
    void TearDown() override
    {
        archivio.Close();
        DocsFolder::TearDown();
    }
    TImportValue Picker()
    {
        TImportValue p(archivio);
        p.ShowDialog = [this](TImportValue &v) {
            ++finestre;
            if (scelta < 0) return false;
            v.Query().SetRecNo(scelta + 1);
            return true;
        };
        return p;
    }
};

TEST_F(ImportValueTest, AOneRowTableAnswersAtOnceWithoutTheWindow)
{
    TImportValue p = Picker();
    // The window pages' call, with the table named as they name it.
    ASSERT_TRUE(p.Execute("Trasmittanza telaio", "Materiali_telaio", "", "Nome", 2, "Trasmittanza [W/m²K]", "Uf"));
    EXPECT_EQ(finestre, 0);
    EXPECT_DOUBLE_EQ(p.GetValue(), 2.2);
    EXPECT_EQ(p.Sql(), "SELECT Descrizione, Uf FROM Materiali_Telaio") << "no filter, no WHERE";
}

TEST_F(ImportValueTest, SeveralRowsAreShownAndTheChosenOneAnswers)
{
    const struct {
        const char *Caso;
        int Scelta;
        bool Risultato;
        double Rsh, Permeabilita;
    } casi[] = {{"the second row", 1, true, 0.20, 2}, {"the last row", 2, true, 0.25, 3}, {"Annulla", -1, false, 0, 0}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        finestre = 0;
        scelta = c.Scelta;
        TImportValue p = Picker();
        EXPECT_EQ(p.Execute("Resistenza addizionale", "Chiusure", "", "Chiusure", 2,
                            std::vector<std::string>{"Resistenza [m²K/W]", "Permeabilità"},
                            std::vector<std::string>{"Rsh", "Permeabilita"}),
                  c.Risultato);
        EXPECT_EQ(finestre, 1);
        if (!c.Risultato) continue;
        EXPECT_DOUBLE_EQ(p.GetValue(), c.Rsh);
        EXPECT_DOUBLE_EQ(p.GetValue(1), c.Permeabilita);
    }
}

TEST_F(ImportValueTest, AProgramFilterSelectsTheRows)
{
    scelta = 0;
    TImportValue p = Picker();
    ASSERT_TRUE(p.Execute("Resistenza addizionale", "Chiusure", "ID >= 2 AND Rsh < 0.22", "Chiusure", 2,
                          "Resistenza [m²K/W]", "Rsh"));
    EXPECT_EQ(finestre, 0) << "one row passes the filter";
    EXPECT_EQ(p.Sql(), "SELECT Descrizione, Rsh FROM Chiusure WHERE (ID >= 2 AND Rsh < 0.22)");
    EXPECT_DOUBLE_EQ(p.GetValue(), 0.20);

    // No row: the empty list, OK answers True without a row.
    TImportValue vuoto = Picker();
    EXPECT_TRUE(vuoto.Execute("Resistenza addizionale", "Chiusure", "ID > 10", "Chiusure", 2, "R", "Rsh"));
    EXPECT_FALSE(vuoto.HasRow());
}

TEST_F(ImportValueTest, OnlyTheProgramsTablesFieldsAndFiltersReachTheStatement)
{
    const struct {
        const char *Caso, *Tabella, *Filtro, *Campo;
    } casi[] = {
        {"a table that is no reference table", "sqlite_master", "", "name"},
        {"a table name carrying a statement", "Chiusure; DELETE FROM Chiusure", "", "Rsh"},
        {"a filter carrying a statement", "Chiusure", "1 = 1); DELETE FROM Chiusure; --", "Rsh"},
        {"a filter ending the text it quotes", "Chiusure", "Descrizione = 'x'' OR ''1'' = ''1'", "Rsh"},
        {"a filter naming no column", "Chiusure", "Rsh > (SELECT Count(*) FROM Chiusure)", "Rsh"},
        {"a filter with a comment", "Chiusure", "ID = 1 /* */", "Rsh"},
        {"a value field that is no column", "Chiusure", "", "Rsh FROM Chiusure --"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        TImportValue p = Picker();
        EXPECT_THROW(p.Execute("Prova", c.Tabella, c.Filtro, "Nome", 2, "Valore", c.Campo), EAssertionFailed);
    }
    EXPECT_EQ(finestre, 0);
    EXPECT_EQ(db::LookupValue(archivio, "SELECT Count(*) FROM Chiusure").AsInteger(), 3) << "nothing ran";
    // The multi-value form wants as many captions as fields, and at least one.
    TImportValue p = Picker();
    EXPECT_THROW(p.Execute("Prova", "Chiusure", "", "Nome", 2, std::vector<std::string>{"a", "b"},
                           std::vector<std::string>{"Rsh"}),
                 EAssertionFailed);
    EXPECT_THROW(p.Execute("Prova", "Chiusure", "", "Nome", 2, std::vector<std::string>{}, std::vector<std::string>{}),
                 EAssertionFailed);
}

TEST(ImportValueFormat, TheValueColumnsShowTheRequestedDecimals)
{
    EXPECT_EQ(ImportValueDisplayFormat(2), "0.00");
    EXPECT_EQ(ImportValueDisplayFormat(3), "0.000");
    EXPECT_EQ(ImportValueDisplayFormat(0), "0");
}

} // namespace

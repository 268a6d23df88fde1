// The climatic-data archive of an older version: its municipalities take
// their ISTAT code, zone and degree days from the program's list.

#include "DocsTestSupport.h"

#include "framework/dmArchiveDatiClimatici.h"
#include "lib/db/GenUtilsDB.h"

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::testing;

namespace {

struct ArchiveDatiClimaticiTest : DocsFolder {};

TEST_F(ArchiveDatiClimaticiTest, AnOlderArchiveTakesTheCodesOfTheMunicipalitiesTheListNames)
{
    const std::string file = dir + "/area/DatiClimatici.mdb";
    dfs::create_directories(dir + "/area");
    MakeDatabase(file,
                 "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                 "INSERT INTO _Versione VALUES (1, 0);"
                 "CREATE TABLE Comuni (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
                 " Tipo INTEGER, Nome TEXT, Provincia TEXT, Latitudine DOUBLE, Longitudine DOUBLE);"
                 "INSERT INTO Comuni VALUES (1, NULL, 1, 1, 'Comuni', NULL, NULL, NULL),"
                 " (2, 1, 1, 25, 'milano', 'MI', 45.46, 9.19),"       // the list's spelling aside
                 " (3, 1, 2, 25, 'Casa mia', 'MI', 45.5, 9.2),"       // not in the list
                 " (4, 1, 3, 25, 'Mappano', 'TO', 45.15, 7.7),"       // in the list without values
                 " (5, 1, 4, 2, 'Milano', 'MI', NULL, NULL);");       // a folder
    TArchiveDatiClimatici::ClassRef().Restructure(file);
    EXPECT_EQ(db::ReadDatabaseVersion(file, ""), 258) << "the version of the program's archive";
    const db::ResultSet r = QueryDb(file, "SELECT ID, CodiceISTAT, Zona, GradiGiorno, Latitudine FROM Comuni ORDER BY ID");
    ASSERT_EQ(r.rows.size(), 5u);
    EXPECT_EQ(r.rows[1][1].AsString(), "015146");
    EXPECT_EQ(r.rows[1][2].AsString(), "E");
    EXPECT_EQ(r.rows[1][3].AsInteger(), 2404);
    EXPECT_DOUBLE_EQ(r.rows[1][4].AsFloat(), 45.46) << "the user's own values stay";
    for (size_t i : {2u, 4u})
        for (size_t c : {1u, 2u, 3u}) EXPECT_TRUE(r.rows[i][c].IsNull()) << i << " " << c;
    EXPECT_EQ(r.rows[3][1].AsString(), "001316");
    EXPECT_TRUE(r.rows[3][2].IsNull()) << "no zone the law's table does not give";
    EXPECT_TRUE(r.rows[3][3].IsNull());
}

} // namespace

namespace {

TEST_F(ArchiveDatiClimaticiTest, AnArchiveBeforeTheSiteDataKeepsItsMunicipalitiesAndGainsTheColumns)
{
    const std::string file = dir + "/area/DatiClimatici.mdb";
    dfs::create_directories(dir + "/area");
    MakeDatabase(file,
                 "CREATE TABLE _Versione (MajorVersion INTEGER, MinorVersion INTEGER);"
                 "INSERT INTO _Versione VALUES (1, 1);"
                 "CREATE TABLE Comuni (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
                 " Tipo INTEGER, Nome TEXT, Provincia TEXT, Latitudine DOUBLE, Longitudine DOUBLE,"
                 " CodiceISTAT TEXT, Zona TEXT, GradiGiorno INTEGER);"
                 "INSERT INTO Comuni VALUES (1, NULL, 1, 1, 'Comuni', NULL, NULL, NULL, NULL, NULL, NULL),"
                 " (2, 1, 1, 25, 'Casa mia', 'MI', 45.5, 9.2, '999999', 'E', 2500);");
    TArchiveDatiClimatici::ClassRef().Restructure(file);
    EXPECT_EQ(db::ReadDatabaseVersion(file, ""), 258);
    const db::ResultSet r = QueryDb(file,
                                    "SELECT Nome, CodiceISTAT, Zona, GradiGiorno, Latitudine, Prov1, Altitudine, "
                                    "Temperature, Irradiazione FROM Comuni WHERE ID = 2");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].AsString(), "Casa mia");
    EXPECT_EQ(r.rows[0][1].AsString(), "999999") << "the user's own code stays";
    EXPECT_EQ(r.rows[0][2].AsString(), "E");
    EXPECT_EQ(r.rows[0][3].AsInteger(), 2500);
    EXPECT_DOUBLE_EQ(r.rows[0][4].AsFloat(), 45.5);
    for (size_t c : {5u, 6u, 7u, 8u}) EXPECT_TRUE(r.rows[0][c].IsNull()) << c;
}

} // namespace

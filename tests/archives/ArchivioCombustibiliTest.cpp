// The fuels archive's sources: the picker's electricity entry, the
// document list's root, and the deletion of a fuel in use.

#include "framework/DocsTestSupport.h"

#include "archives/ArchivioCombustibili.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

struct ArchivioCombustibiliTest : framework::testing::DocsFolder {
    db::TQXConnection archivio;

    void Apri(const std::string &sql)
    {
        const std::string file = dir + "/Edificio.mdb";
        framework::testing::MakeDatabase(file, sql);
        archivio.SetConnectionString(db::JetConnectionString(file, ""));
        archivio.Open();
    }
    void TearDown() override
    {
        if (archivio.Connected()) archivio.Close();
        DocsFolder::TearDown();
    }
    struct Riga {
        int ID;
        Variant ParentID;
        std::string Nome;
        int Tipo;
        Variant Tipologia;
    };
    std::vector<Riga> Righe(const std::string &sql)
    {
        std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(archivio, sql);
        q->Open();
        std::vector<Riga> r;
        for (; !q->Eof(); q->Next())
            r.push_back({q->FieldByName("ID").AsInteger(), q->FieldByName("ParentID").Value(),
                         q->FieldByName("Nome").AsString(), q->FieldByName("Tipo").AsInteger(),
                         q->FieldByName("Tipologia").Value()});
        return r;
    }
};

const char *const kArchivio =
    "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
    " Tipo INTEGER, Nome TEXT(50), Tipologia INTEGER, Stato INTEGER, fp DOUBLE, fem DOUBLE);"
    "INSERT INTO Combustibili (ID, ParentID, Posizione, Tipo, Nome, Tipologia) VALUES (1, NULL, 1, 1, 'Combustibili', NULL), (2, 1, 1, 2, 'Gassosi', NULL),"
    " (7, 2, 1, 61, 'Gas naturale', 1), (8, 2, 2, 61, 'GPL', 1);"
    "CREATE TABLE GeneratoriTermici (ID INTEGER PRIMARY KEY, Combustibile INTEGER);"
    "INSERT INTO GeneratoriTermici VALUES (100, 7), (101, 7), (102, 0);";

TEST_F(ArchivioCombustibiliTest, IlSelettoreFinisceConLEnergiaElettrica)
{
    Apri(kArchivio);
    const std::vector<Riga> r = Righe(SqlCombustibiliConElettricita(archivio));
    ASSERT_EQ(r.size(), 6u);
    const Riga &categoria = r[4], &voce = r[5];
    EXPECT_EQ(categoria.ID, 9);
    EXPECT_EQ(categoria.ParentID.AsInteger(), 1);
    EXPECT_EQ(categoria.Nome, "Energia elettrica");
    EXPECT_EQ(categoria.Tipo, 2);
    EXPECT_EQ(voce.ID, kIDEnergiaElettrica);
    EXPECT_EQ(voce.ParentID.AsInteger(), 9);
    EXPECT_EQ(voce.Nome, "Energia elettrica");
    EXPECT_EQ(voce.Tipo, 61);
    EXPECT_TRUE(voce.Tipologia.IsNull());
    // The third data column holds 0, the others nothing.
    for (const char *sql : {"SELECT fp FROM (%s) WHERE ID = 0", "SELECT fp FROM (%s) WHERE ID = 9"}) {
        std::string q = sql;
        q.replace(q.find("%s"), 2, SqlCombustibiliConElettricita(archivio));
        const Variant v = db::LookupValue(archivio, q);
        EXPECT_FALSE(v.IsNull());
        EXPECT_EQ(v.AsFloat(), 0.0);
    }
    std::string q = "SELECT Count(*) FROM (" + SqlCombustibiliConElettricita(archivio) +
                    ") WHERE ID = 0 AND Stato IS NULL AND fem IS NULL";
    EXPECT_EQ(db::LookupValue(archivio, q).AsInteger(), 1);
    // Only in the window: the table is untouched.
    EXPECT_EQ(db::LookupValue(archivio, "SELECT Count(*) FROM Combustibili").AsInteger(), 4);
}

TEST_F(ArchivioCombustibiliTest, SenzaRadiceEUnErroreDiProgrammazione)
{
    Apri("CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY, ParentID INTEGER, Posizione INTEGER, Tipo INTEGER,"
         " Nome TEXT(50), Tipologia INTEGER);");
    EXPECT_THROW(SqlCombustibiliConElettricita(archivio), EAssertionFailed);
}

TEST_F(ArchivioCombustibiliTest, LaRadiceDelDocumentoNonSiScontraConUnaRigaVera)
{
    // A document's flat list, with rows of ID 0 and 1 of its own.
    Apri("CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY, Nome TEXT(50), Tipo INTEGER, Posizione INTEGER,"
         " Tipologia INTEGER);"
         "INSERT INTO Combustibili VALUES (0, 'Vecchio', 61, 1, 1), (1, 'Gasolio', 61, 2, 2);");
    const std::vector<Riga> r = Righe(SqlCombustibiliDocumento(archivio));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].ID, kIDRadiceSintetica);
    EXPECT_TRUE(r[0].ParentID.IsNull());
    EXPECT_EQ(r[0].Nome, "Combustibili");
    EXPECT_EQ(r[0].Tipo, 1);
    for (size_t i = 1; i < r.size(); ++i) {
        EXPECT_NE(r[i].ID, kIDRadiceSintetica);
        EXPECT_EQ(r[i].ParentID.AsInteger(), kIDRadiceSintetica) << r[i].Nome;
    }
}

TEST_F(ArchivioCombustibiliTest, LaContabilizzazioneNonElencaIVettoriElettriciELaListaPiattaNonHaRadice)
{
    Apri("CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY, Nome TEXT(50), Tipo INTEGER, Tipologia INTEGER);"
         "INSERT INTO Combustibili VALUES (4, 'Gasolio', 61, 4);"
         "CREATE TABLE Contabilizzazione_Combustibili (ID INTEGER PRIMARY KEY, Nome TEXT(50), Elettrico BOOLEAN,"
         " Tipologia INTEGER);"
         "INSERT INTO Contabilizzazione_Combustibili VALUES (1, 'Metano', 0, 1), (2, 'Rete elettrica', 1, NULL);");
    std::vector<Riga> r = Righe(SqlCombustibiliDocumento(archivio, true, true));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].ID, kIDRadiceSintetica);
    EXPECT_EQ(r[1].Nome, "Metano");
    EXPECT_EQ(r[1].Tipo, 61);
    r = Righe(SqlCombustibiliDocumento(archivio, false, false));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Nome, "Gasolio");
    EXPECT_TRUE(r[0].ParentID.IsNull());
}

TEST_F(ArchivioCombustibiliTest, UnCombustibileInUsoNonSiElimina)
{
    Apri(kArchivio);
    EXPECT_EQ(GeneratoriCheUsano(archivio, 7), 2);
    try {
        VerificaEliminazioneCombustibile(archivio, 7);
        ADD_FAILURE();
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), "Il combustibile \"Gas naturale\" è utilizzato da 2 generatori e non può essere eliminato");
    }
    EXPECT_NO_THROW(VerificaEliminazioneCombustibile(archivio, 8));
}

TEST_F(ArchivioCombustibiliTest, LaCopiaCreaCategoriaECombustibileUnaVoltaSola)
{
    Apri(kArchivio);
    const std::string utente = dir + "/Utente.mdb";
    framework::testing::MakeDatabase(
        utente, "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID INTEGER, Posizione INTEGER,"
                " Tipo INTEGER, Nome TEXT(50), Tipologia INTEGER);"
                "INSERT INTO Combustibili VALUES (1, NULL, 1, 1, 'Combustibili', NULL);");
    db::TQXConnection u;
    u.SetConnectionString(db::JetConnectionString(utente, ""));
    u.Open();
    db::TQXTable sorgente, destinazione;
    sorgente.SetConnection(&archivio);
    sorgente.SetTableName("Combustibili");
    sorgente.Open();
    destinazione.SetConnection(&u);
    destinazione.SetTableName("Combustibili");
    destinazione.Open();

    ASSERT_TRUE(sorgente.Locate("ID", 7));
    const int primo = CopiaCombustibile(sorgente, destinazione);
    EXPECT_EQ(sorgente.FieldByName("ID").AsInteger(), 7) << "the source stays where it was";
    const Variant categoria = db::LookupValue(u, "SELECT ParentID FROM Combustibili WHERE ID = ?", primo);
    EXPECT_EQ(db::LookupValue(u, "SELECT Nome FROM Combustibili WHERE ID = ?", categoria).AsString(), "Gassosi");
    EXPECT_EQ(db::LookupValue(u, "SELECT ParentID FROM Combustibili WHERE ID = ?", categoria).AsInteger(), 1);
    EXPECT_EQ(db::LookupValue(u, "SELECT Tipologia FROM Combustibili WHERE ID = ?", primo).AsInteger(), 1);

    // A second copy reuses the fuel and its category.
    EXPECT_EQ(CopiaCombustibile(sorgente, destinazione), primo);
    ASSERT_TRUE(sorgente.Locate("ID", 8));
    const int gpl = CopiaCombustibile(sorgente, destinazione);
    EXPECT_EQ(db::LookupValue(u, "SELECT ParentID FROM Combustibili WHERE ID = ?", gpl).AsInteger(),
              categoria.AsInteger());
    EXPECT_EQ(db::LookupValue(u, "SELECT Count(*) FROM Combustibili").AsInteger(), 4);
    destinazione.Close();
    sorgente.Close();
    u.Close();
}

} // namespace

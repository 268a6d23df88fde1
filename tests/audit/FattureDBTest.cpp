/*
 * Exercises bill storage and the import of archive records against real SQLite files. Each test
 * creates its tables from a schema string, writes through SalvaFattureDocumento or
 * ImportArchiveTreeRecord, and checks the outcome with LeggiFatture or plain SQL. The boolean
 * given to save and read keeps two sets of bills apart: false goes with fuel bills, true with
 * electricity, and both are looked up by the unit's ID.
 */
#include "audit/FattureDB.h"

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::audit;

namespace {

// The process ID keeps parallel test processes off each other's files. Within one process Nome
// alone tells databases apart, so two that are open together, such as "doc" and "arc", must not
// share it.
std::string Percorso(const char *Nome)
{
    return ::testing::TempDir() + "kelvo_audit_" + std::to_string(::getpid()) + "_" + Nome + ".db";
}

struct Database {
    std::string path;
    db::SqliteDatabase db;
    explicit Database(const char *Nome, const char *Schema) : path(Percorso(Nome))
    {
        // A leftover file of the same name has to go before Open, since CREATE TABLE fails on a
        // table that already exists.
        std::filesystem::remove(path);
        db.Open(path);
        db.ExecuteNative(Schema);
    }
    ~Database()
    {
        db.Close();
        std::filesystem::remove(path);
    }
    int64_t Conta(const std::string &Tab)
    {
        // A table name cannot be a bound parameter, so it is joined into the text. COUNT(*) gives
        // one row even for an empty table, which makes both front() calls valid.
        return db.Query("SELECT COUNT(*) FROM " + Tab).rows.front().front().AsInt64();
    }
};

// Combustibili is flat here, while Alberi has a ParentID. The import tests rely on this
// difference: the first takes a record alone, the second needs a root to hang it from.
constexpr const char *kDocumento =
    "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, Nome TEXT(255), PCI DOUBLE, Stato LONG, "
    "Tipo LONG);"
    "CREATE TABLE Subalterni_Fatture (ID INTEGER PRIMARY KEY AUTOINCREMENT, Combustibile LONG, Consumo DOUBLE, "
    "Costo DOUBLE, DataFine DATETIME, DataInizio DATETIME, IDSubalterno LONG, Prezzo DOUBLE);"
    "CREATE TABLE Subalterni_Elettrico (ID INTEGER PRIMARY KEY AUTOINCREMENT, Consumo DOUBLE, Costo DOUBLE, "
    "DataFine DATETIME, DataInizio DATETIME, IDSubalterno LONG, Prezzo DOUBLE);"
    "CREATE TABLE Alberi (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID LONG, Nome TEXT(255), Tipo LONG, "
    "PCI DOUBLE);";

// The IDs are fixed because the tests import by number. Record 4 names parent 99, which does not
// exist. Records 3 and 5 share group 2 but differ in Tipo and Stato, and end up under different
// parents in a tree.
constexpr const char *kArchivio =
    "CREATE TABLE Combustibili (ID INTEGER PRIMARY KEY AUTOINCREMENT, ParentID LONG, Nome TEXT(255), PCI DOUBLE, "
    "Stato LONG, Tipo LONG, Nota TEXT(50));"
    "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo) VALUES (1, NULL, 'Combustibili', 1);"
    "INSERT INTO Combustibili (ID, ParentID, Nome, Tipo) VALUES (2, 1, 'Gassosi', 3);"
    "INSERT INTO Combustibili (ID, ParentID, Nome, PCI, Stato, Tipo) VALUES (3, 2, 'Metano', 9.94, 0, 2);"
    "INSERT INTO Combustibili (ID, ParentID, Nome, PCI, Stato, Tipo) VALUES (4, 99, 'Orfano', 10, 1, 4);"
    "INSERT INTO Combustibili (ID, ParentID, Nome, PCI, Stato, Tipo) VALUES (5, 2, 'GPL sfuso', 12.8, 1, 4);";

TRigaFattura BollettaDB(double Costo, std::optional<double> Consumo)
{
    TRigaFattura r;
    r.DataInizio = 46023;
    r.Costo = Costo;
    r.Consumo = Consumo;
    // 1200 over 1000 gives 1.2; without a consumption the price stays empty too.
    r.Prezzo = PrezzoFattura(r.Costo, r.Consumo);
    return r;
}

} // namespace

TEST(FattureDocumento, SalvaRileggiEliminaPerSubalterno)
{
    Database d("fatture", kDocumento);
    d.db.Execute("INSERT INTO Combustibili (ID, Nome, Stato) VALUES (5, 'Metano', 0)");
    // The second row is blank and must not be stored, hence the single bill read back.
    std::vector<TRigaFattura> gas{BollettaDB(1200, 1000), TRigaFattura{}};
    gas[0].Combustibile = 5;
    SalvaFattureDocumento(d.db, false, 11, gas);
    std::vector<TRigaFattura> luce{BollettaDB(300, std::nullopt)};
    SalvaFattureDocumento(d.db, true, 11, luce);
    std::vector<TRigaFattura> altro{BollettaDB(50, 10)};
    SalvaFattureDocumento(d.db, true, 12, altro);

    std::vector<TRigaFattura> letti = LeggiFatture(d.db, false, 11);
    ASSERT_EQ(letti.size(), 1u);
    // The key generated by the insert is expected back in the caller's own row.
    EXPECT_EQ(letti[0].ID, gas[0].ID);
    EXPECT_NEAR(*letti[0].Prezzo, 1.2, 1e-12);
    // The bill table holds only the fuel's ID, so the name has to come from the Combustibili row
    // inserted above.
    EXPECT_EQ(letti[0].NomeCombustibile, "Metano");
    EXPECT_EQ(letti[0].Unita, "Nm³");
    EXPECT_EQ(letti[0].DataInizio, 46023.0);
    EXPECT_FALSE(letti[0].DataFine.has_value());

    letti = LeggiFatture(d.db, true, 11);
    ASSERT_EQ(letti.size(), 1u);
    EXPECT_FALSE(letti[0].Consumo.has_value());
    EXPECT_FALSE(letti[0].Prezzo.has_value());

    // The unit's bill removed from the grid goes; the other unit's stays.
    std::vector<TRigaFattura> nessuna;
    SalvaFattureDocumento(d.db, true, 11, nessuna);
    EXPECT_TRUE(LeggiFatture(d.db, true, 11).empty());
    EXPECT_EQ(LeggiFatture(d.db, true, 12).size(), 1u);
}

TEST(FattureDocumento, ImportazioneUnaVoltaSolaEDatiCopiati)
{
    Database doc("doc", kDocumento), arc("arc", kArchivio);
    const int32_t primo = ImportArchiveTreeRecord(arc.db, "Combustibili", 3, doc.db, "Combustibili");
    const int32_t secondo = ImportArchiveTreeRecord(arc.db, "Combustibili", 3, doc.db, "Combustibili");
    EXPECT_EQ(primo, secondo);
    // One row, not three: neither the repeated import nor the record's two archive ancestors add
    // any.
    EXPECT_EQ(doc.Conta("Combustibili"), 1);
    EXPECT_EQ(StatoCombustibile(doc.db, primo), 0);
    EXPECT_NEAR(doc.db.Query("SELECT PCI FROM Combustibili").rows.front().front().AsFloat(), 9.94, 1e-12);
}

TEST(FattureDocumento, ImportazioneRifiutataSenzaRadiceOGenitore)
{
    Database doc("doc2", kDocumento), arc("arc2", kArchivio);
    // A tree table with parents but no root: nothing is written.
    EXPECT_THROW(ImportArchiveTreeRecord(arc.db, "Combustibili", 3, doc.db, "Alberi"), EWarning);
    EXPECT_EQ(doc.Conta("Alberi"), 0);
    // An archive record whose parent is missing.
    doc.db.Execute("INSERT INTO Alberi (ParentID, Nome, Tipo) VALUES (NULL, 'Radice', 1)");
    EXPECT_THROW(ImportArchiveTreeRecord(arc.db, "Combustibili", 4, doc.db, "Alberi"), EWarning);
    // Still only the root: the refused import leaves no partial row behind.
    EXPECT_EQ(doc.Conta("Alberi"), 1);
    // A fuel hangs under the root; a record of a group under the copy of its group.
    const int32_t metano = ImportArchiveTreeRecord(arc.db, "Combustibili", 3, doc.db, "Alberi");
    const int32_t gpl = ImportArchiveTreeRecord(arc.db, "Combustibili", 5, doc.db, "Alberi");
    // Radice, Metano, Gassosi and GPL sfuso: the group comes along with its record, but the
    // archive's own root does not.
    EXPECT_EQ(doc.Conta("Alberi"), 4);
    auto padre = [&](int32_t id) {
        return doc.db.Query("SELECT g.Nome FROM Alberi g JOIN Alberi f ON f.ParentID = g.ID WHERE f.ID = ?",
                            {Variant(int(id))}).rows.at(0).at(0).AsString();
    };
    EXPECT_EQ(padre(metano), "Radice");
    EXPECT_EQ(padre(gpl), "Gassosi");
    // The import returns the record's ID, not that of the group it copied, so the group is found
    // by name.
    const int32_t gruppo = doc.db.Query("SELECT ID FROM Alberi WHERE Nome = 'Gassosi'").rows.at(0).at(0).AsInteger();
    EXPECT_EQ(padre(gruppo), "Radice");
}

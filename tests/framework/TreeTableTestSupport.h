#pragma once
// A database with a tree table for the tree tests: ID, ParentID (null for a
// top-level record), Posizione, Tipo, Nome, and a detail table sharing the
// node's ID whose rows go with their node.

#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kelvo::framework::test {

struct TreeTableDb {
    std::string path;
    db::TQXConnection conn;

    bool positions;
    explicit TreeTableDb(const std::string &tag, bool withPositions = true) : positions(withPositions)
    {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("kelvo_tree_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".mdb");
        std::filesystem::remove(path);
        {
            db::SqliteDatabase sdb;
            sdb.Open(path);
            sdb.ExecuteNative(std::string("CREATE TABLE Tree (ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                                          " ParentID INTEGER REFERENCES Tree (ID) ON DELETE CASCADE, Tipo INTEGER,"
                                          " Nome TEXT(50) COLLATE JETNOCASE") +
                              (withPositions ? ", Posizione INTEGER" : "") +
                              ", Note TEXT(100));"
                              "CREATE TABLE Dettagli (ID INTEGER PRIMARY KEY REFERENCES Tree (ID) ON DELETE CASCADE,"
                              " Valore DOUBLE);");
        }
        conn.SetConnectionString(db::JetConnectionString(path, ""));
        conn.Open();
    }
    ~TreeTableDb()
    {
        conn.Close();
        std::filesystem::remove(path);
    }
    // Inserts with a given ID (0: the next one) and answers it.
    int Add(const Variant &parent, int tipo, const std::string &nome, const Variant &pos, int id = 0)
    {
        if (!positions) {
            db::ExecSQLParams(conn, "INSERT INTO Tree (ID, ParentID, Tipo, Nome) VALUES (?, ?, ?, ?)",
                              Variant::Array({id > 0 ? Variant(id) : Variant::Null(), parent, tipo, nome}));
        } else if (id > 0)
            db::ExecSQLParams(conn, "INSERT INTO Tree (ID, ParentID, Tipo, Nome, Posizione) VALUES (?, ?, ?, ?, ?)",
                              Variant::Array({id, parent, tipo, nome, pos}));
        else
            db::ExecSQLParams(conn, "INSERT INTO Tree (ParentID, Tipo, Nome, Posizione) VALUES (?, ?, ?, ?)",
                              Variant::Array({parent, tipo, nome, pos}));
        return db::LookupValue(conn, "SELECT Max(ID) FROM Tree").AsInteger();
    }
    std::unique_ptr<db::TQXTable> OpenTable(const std::string &name = "Tree")
    {
        auto t = std::make_unique<db::TQXTable>();
        t->SetConnection(&conn);
        t->SetTableName(name);
        t->Open();
        return t;
    }
    Variant Value(const std::string &sql, const Variant &params = Variant())
    {
        return db::LookupValue(conn, sql, params);
    }
};

} // namespace kelvo::framework::test

#pragma once
// The database file underneath every connection: an SQLite 3 database that
// speaks the program's Jet SQL. Statements are translated once (JetSql.h),
// parameters are always bound, failures carry the Jet error number.

#include "lib/util/Variant.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelvo::db {

// Field kinds as the datasets expose them.
enum class FieldType { Unknown, String, Memo, Integer, SmallInt, Byte, AutoInc, Boolean, Float, Currency, DateTime, Blob, Guid };

// A column of a result, with the table and column it comes from (empty for
// expressions).
struct ColumnInfo {
    std::string name;        // as the query names it
    std::string baseTable;   // table it is read from
    std::string baseColumn;  // column in that table
    std::string declType;    // declared type of the base column
    FieldType type = FieldType::Unknown;
    int size = 0;            // characters of a text column, 0 otherwise
};

struct ResultSet {
    std::vector<ColumnInfo> columns;
    std::vector<std::vector<Variant>> rows;
};

// A column of a table as its definition gives it.
struct TableColumn {
    std::string name;
    std::string declType;
    FieldType type = FieldType::Unknown;
    int size = 0;
    bool notNull = false;
    bool primaryKey = false;
    bool autoIncrement = false;
    Variant defaultValue;  // Null when none; the text of the default expression
    std::string defaultExpr;
};

// One error of the last failed call, as the connection's error list keeps it:
// the SQL state is the Jet error number as text.
struct DbError {
    std::string message;
    std::string sqlState;
    int32_t nativeError = 0;
};

// Maps a declared SQL type to the field kind and size ("TEXT(50)" gives String, 50).
FieldType FieldTypeFromDecl(const std::string &declType, int *size = nullptr);
// Converts a value read from SQLite to the field kind's Variant.
Variant ValueForField(FieldType type, const Variant &raw);

class SqliteDatabase {
public:
    SqliteDatabase();
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // Opens or creates the file. A file that is not an SQLite database raises
    // EADOError when first read (SQLite reads lazily); Open checks it at once.
    void Open(const std::string &path, bool readOnly = false, bool create = true);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string &Path() const { return path_; }
    bool ReadOnly() const { return readOnly_; }

    // Runs a query and reads all its rows.
    ResultSet Query(const std::string &jetSql, const std::vector<Variant> &params = {});
    // Runs a statement; answers the rows it changed.
    int64_t Execute(const std::string &jetSql, const std::vector<Variant> &params = {});
    // Runs SQLite's own SQL untranslated (schema scripts, pragmas).
    void ExecuteNative(const std::string &sql);
    int64_t LastInsertRowId() const;
    // SQLite's quick check of the whole file: empty when it holds, else the
    // first problem found, in SQLite's words (for a log, not for the user).
    std::string QuickCheck();

    // Nested transactions; the level is the nesting depth after the call.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int TransactionLevel() const { return transLevel_; }
    bool InTransaction() const { return transLevel_ > 0; }

    bool TableExists(const std::string &table);
    std::vector<std::string> TableNames();
    std::vector<TableColumn> TableColumns(const std::string &table);
    std::vector<std::string> PrimaryKey(const std::string &table);

    // Errors of the last failed call, the first being the one reported.
    const std::vector<DbError> &Errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

    sqlite3 *Handle() const { return db_; }

private:
    sqlite3_stmt *Prepare(const std::string &sql);
    void Bind(sqlite3_stmt *stmt, const std::vector<Variant> &params);
    [[noreturn]] void Fail(int rc, const std::string &context);
    std::string Translate(const std::string &jetSql);

    sqlite3 *db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
    int transLevel_ = 0;
    bool startedTransaction_ = false;  // the first savepoint began the transaction
    std::vector<DbError> errors_;
    std::map<std::string, std::vector<TableColumn>> columnCache_;
    std::map<std::string, std::string> translated_;
};

} // namespace kelvo::db

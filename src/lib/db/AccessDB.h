#pragma once
// The structure of the program's databases: new databases from a template,
// rebuilding an older database on the template's structure with its data,
// compaction, and the structure text whose CRC-32 is the schema fingerprint.
//
// Templates are SQLite files built from SQL text. The builder reads their
// structure from SQLite's own catalogue (tables, columns, defaults, CHECK
// constraints, indexes, foreign keys, views) and from the properties table
// below, which keeps what SQLite has no place for: descriptions of tables and
// columns, validation texts and Unicode compression. A text column that allows
// no empty text carries the CHECK constraint "nozerolength_<column>".
//
// SQLite cannot add NOT NULL, UNIQUE, CHECK or FOREIGN KEY to a table that
// exists, so a restructure first creates loose tables (column types and
// defaults only), copies the old rows into them, lets the caller migrate data,
// then rebuilds each table with its final definition. Everything that does not
// fit the final definition (rows without a required value or breaking a rule,
// duplicates of a unique key, texts longer than their column, values of the
// wrong kind) is listed in the report that the restructure returns, so that
// the caller can show it; the old file is never changed.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace kelvo::db {

class SqliteDatabase;

// Our table of the properties of tables and columns that SQLite does not keep.
// Column "Colonna" is empty for a property of the table itself. Properties:
// "Description", "ValidationText" (tables and columns), "UnicodeCompression"
// ("1" or "0", text and memo columns).
inline constexpr const char *kPropertiesTable = "_Proprieta";
// The statement that creates it, for template scripts.
std::string PropertiesTableSql();

// What a restructure could not carry over.
enum class TRestructureLoss {
    RowDropped,        // a row could not be stored (required value missing, rule broken, bad key)
    ValueCut,          // a text longer than its new column was cut
    ValueDropped,      // a value that the new column's type cannot hold; the column got its default
    DuplicateDeleted,  // a row deleted as a duplicate of a unique or primary key
    ColumnDropped,     // a column no longer in the template still held values
    TableDropped,      // a table no longer in the template still held rows
};

struct TRestructureEntry {
    TRestructureLoss Kind = TRestructureLoss::RowDropped;
    std::string Table;
    std::string RowKey;   // "ID=5", "ParentID=1, Posizione=2", "n. 7" (position); empty for a column or table
    std::string Column;   // the column concerned, when there is one
    std::string Detail;   // what happened, in Italian
    // One line for the user: "Tabella \"T\", riga ID=5: <Detail>".
    std::string Text() const;
};

struct TRestructureReport {
    std::vector<TRestructureEntry> Entries;
    // Where RestructureFile kept the file as it was before, when anything was
    // lost; empty otherwise.
    std::string PreviousFile;
    bool Empty() const { return Entries.empty(); }
    // Every entry's text, one per line ("\r\n" between lines).
    std::string Text() const;
};

class TAccessDB {
public:
    using TMigrateDataEvent = std::function<void(TAccessDB &sender, SqliteDatabase &oldDb, SqliteDatabase &newDb)>;

    TAccessDB() = default;
    TAccessDB(const TAccessDB &) = delete;
    TAccessDB &operator=(const TAccessDB &) = delete;

    // The database password of the files handled. SQLite files are not
    // encrypted: it only appears in the locale string.
    std::string Password;
    // Called once per Restructure, after every table and view of the new
    // database exists and every old row was copied, before required values,
    // rules, keys and relations are applied. The old database is open
    // read-only, the new one for writing. An exception aborts the restructure.
    TMigrateDataEvent OnMigrateData;

    // ";LANGID=0x0409;CP=1252;COUNTRY=0", then ";pwd=" and the password when
    // there is one.
    std::string GetConnectString() const;

    // An empty database with the template's structure. On failure the new
    // file is deleted and the error propagates.
    void CreateFromTemplate(const std::string &templateFile, const std::string &newFile);
    // Builds newFile with the template's structure and the old file's data.
    // The old file is only compacted (failures ignored), never rewritten. On
    // failure the new file is deleted and the error propagates.
    TRestructureReport Restructure(const std::string &oldFile, const std::string &newFile,
                                   const std::string &templateFile);
    // Restructure of the file through a temporary file, which then replaces
    // the file. When the report lists anything, the file as it was is kept
    // beside it first ("<file>.bak", then "<file>.1.bak", ...) and the report
    // names it.
    TRestructureReport RestructureFile(const std::string &file, const std::string &templateFile);
    // Rewrites the file compacted (VACUUM into a temporary file beside it,
    // which then replaces it). The file is never half-written.
    void Compact(const std::string &file);

    // The structure text of the file, UTF-8, lines ending with CR LF; written
    // to the stream, with the byte-order mark when the stream is at its start.
    void CreateTableDDL(const std::string &file, std::ostream &stream);
    // The same text, byte-order mark included.
    std::string CreateTableDDL(const std::string &file);
};

// CRC-32 of the file's structure text: equal structures give equal values.
uint32_t DatabaseSchemaCRC(const std::string &file, const std::string &password);

} // namespace kelvo::db

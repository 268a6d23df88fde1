#pragma once
// Jet databases of the Windows generation (documents and archives), read
// through mdbtools and converted into the SQLite files the program works on.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::db {

// A Jet 3/4 or ACE database, by its header ("Standard Jet DB" or
// "Standard ACE DB" at byte 4). False for a missing or unreadable file.
bool IsJetDatabaseFile(const std::string &path);
// An SQLite 3 database, by its header ("SQLite format 3").
bool IsSqliteDatabaseFile(const std::string &path);

// Converts every user table of the Jet file (columns, primary key, indexes,
// rows) into a new SQLite file at sqlitePath, replacing it. The file is built
// under a temporary name in the same folder and renamed at the end, so that a
// failure leaves nothing behind. The Jet database password is not needed to
// read the tables. The reading runs in a child process under a time and a
// memory limit, so that a damaged file cannot hang or crash the program nor
// take the machine's memory. A file whose tables hold fewer (or more) rows
// than their definitions declare, a row without any value (not even its
// key), whose catalogue is incomplete or that holds no table is refused.
// Raises EDatabaseError naming the file on failure.
void ConvertJetToSqlite(const std::string &jetPath, const std::string &sqlitePath, const std::string &password = "");

namespace jet_import {

// For tests: the time limit of a conversion (zero: the default, which grows
// with the file size), a function the child process runs before it reads,
// and the memory the child may take beyond what it holds when it starts
// (zero: the default, 512 MB and four times the file's size).
struct ConversionHooks {
    std::chrono::milliseconds timeLimit{0};
    void (*inChild)() = nullptr;
    uint64_t memoryLimit = 0;
};
void SetConversionHooks(const ConversionHooks &hooks);

// The declared type of a converted column (see the type table in ConvertJetToSqlite);
// mdbType is libmdb's column type, byteSize its size in the file.
// autoIncrementKey: an auto-increment Long that alone is the primary key;
// soleKey: a column that alone is the primary key.
std::string DeclaredType(int mdbType, int byteSize, bool jet3, bool autoIncrementKey, bool soleKey);

// A column and an index of a Jet table as libmdb reads them.
struct ColumnDef {
    std::string name;
    int type = 0;       // libmdb's column type
    int byteSize = 0;   // size in the file
    bool autoIncrement = false;
};
struct IndexDef {
    std::string name;
    bool primary = false;
    bool unique = false;
    std::vector<std::pair<size_t, bool>> columns;  // column position, descending
};
struct TableDdl {
    std::string createTable;
    std::vector<std::string> createIndexes;  // run after the rows are in
};
// The statements that rebuild a table: its columns with their declared types,
// the primary key, and one CREATE [UNIQUE] INDEX per other index. SQLite's
// index names are per database: usedIndexNames (folded) keeps them apart.
TableDdl BuildTableDdl(const std::string &table, const std::vector<ColumnDef> &columns,
                       const std::vector<IndexDef> &indexes, bool jet3, std::set<std::string> &usedIndexNames);

// Jet 4 text (UTF-16LE, or "compressed" when it starts with FF FE) as UTF-8.
std::string DecodeJet4Text(const unsigned char *data, size_t size);
// Jet 3 text (code page 1252) as UTF-8.
std::string DecodeJet3Text(const unsigned char *data, size_t size);

} // namespace jet_import

} // namespace kelvo::db

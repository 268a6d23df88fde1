#pragma once
// The Jet dialect on SQLite: statement translation, the Jet functions, Jet's
// LIKE and case-insensitive text comparison, and the Jet error numbers.

#include <cstdint>
#include <string>

struct sqlite3;

namespace kelvo::db {

// Jet error numbers the program reacts to.
enum JetError : int32_t {
    JetDuplicateKey = 3022,     // duplicate value in a unique index or primary key
    JetNullValue = 3314,        // a required field holds Null
    JetZeroLengthString = 3315, // a field that allows no empty text holds ""
    JetValidationRule = 3316,   // a validation rule (value out of range) refused the value
    JetForeignKey = 3201,       // no related record in the master table
    JetRelatedRecords = 3200,   // related records prevent the delete
};

// Name of the case-insensitive Unicode collation of text columns.
inline constexpr const char *kJetCollation = "JETNOCASE";

// Rewrites a statement of the program's Jet SQL into SQLite's dialect.
std::string TranslateJetSql(const std::string &jetSql);

// Prepares a new SQLite connection: Jet functions, LIKE, the collation and
// foreign keys on.
void RegisterJetExtensions(sqlite3 *db);

// The Jet error number of a failed SQLite call (0 when none applies).
int32_t JetErrorNumber(int sqliteExtendedCode, const std::string &message);

} // namespace kelvo::db

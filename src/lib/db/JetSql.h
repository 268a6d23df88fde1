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

// Name of the case-insensitive Unicode collation of text columns. Schemas
// declare every text column with it ("Nome TEXT(50) COLLATE JETNOCASE") so
// that =, unique indexes and ORDER BY ignore letter case as Jet does; accents
// still count ("città" = "CITTÀ", "citta" <> "città").
inline constexpr const char *kJetCollation = "JETNOCASE";

// A text column that allows no empty text gets a CHECK constraint whose name
// starts with this prefix: "CONSTRAINT nozerolength_Nome CHECK (Nome <> '')".
// Its failure is reported as JetZeroLengthString; any other CHECK failure as
// JetValidationRule.
inline constexpr const char *kZeroLengthCheckPrefix = "nozerolength_";

// Rewrites a statement of the program's Jet SQL into SQLite's dialect.
// Parameters ("?" and ":NAME") become "?1", "?2", ... in the order they appear
// in the Jet text, so values bind positionally whatever the rewrite moved.
// With a connection, an UPDATE over joined tables may name its columns without
// their table (the table is found in the schema); without one it must qualify
// them. Raises EADOError (NativeError 0) for text it cannot translate.
std::string TranslateJetSql(const std::string &jetSql);
std::string TranslateJetSql(const std::string &jetSql, sqlite3 *db);

// Prepares a new SQLite connection: Jet functions, LIKE, the collation and
// foreign keys on.
void RegisterJetExtensions(sqlite3 *db);

// The Jet error number of a failed SQLite call (0 when none applies).
int32_t JetErrorNumber(int sqliteExtendedCode, const std::string &message);

// Jet SQL's LIKE (ANSI-92 wildcards, as the OLE DB provider reads them): "%" any
// text, "_" one character, "[abc]", "[a-z]", "[!x]" (also "[^x]") a character
// of (not of) the set, "[%]" a literal; letter case is ignored, accents are
// not. escape, when not 0, makes the character after it literal. Raises
// EConvertError for a "[" without its "]".
bool JetSqlLikeMatch(const std::string &text, const std::string &pattern, char32_t escape = 0);

// The comparison behind kJetCollation: <0, 0, >0.
int JetCompareText(const std::string &a, const std::string &b);

} // namespace kelvo::db

#pragma once
// The small database routines nearly every part of the program calls:
// connection strings, parameter values, the version table, compaction, the
// conversions between database values and numbers, and tree positions.
// Routines on datasets and connections are in GenUtilsData.h.

#include "lib/util/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo::db {

class SqliteDatabase;

// Jet connection strings; the path and the password are inserted as they are.
std::string JetConnectionString(const std::string &fileName, const std::string &password);
std::string JetCompactConnectionString(const std::string &fileName, const std::string &password);
// The text after "Data Source=" up to the next ";", without one pair of
// surrounding double quotes; empty when there is none.
std::string ConnectionStringDataSource(const std::string &connectionString);

// Parameter values: Unassigned means none, a Variant array one value per
// element, anything else one value.
std::vector<Variant> ParamValues(const Variant &values);

// Version number MajorVersion * 256 + MinorVersion of the file's "_Versione"
// table; 0 when the table is missing. Any other failure raises EWarning
// "L'archivio \"<name>\" è danneggiato, pertanto non può essere aperto".
uint16_t ReadDatabaseVersion(const std::string &fileName, const std::string &password);
// Writes the version into "_Versione" (creating the row when the table is
// empty); failures raise the same message.
void WriteDatabaseVersion(const std::string &fileName, uint16_t version, const std::string &password);

// Writes a compacted copy of the database into a new temporary file and
// returns its name; the given file is not changed. With useTempCopy the file
// is first copied and the copy compacted. On failure nothing is left behind.
std::string CompactJetDatabase(const std::string &fileName, const std::string &password, bool useTempCopy);

// Null gives the default (or 0); anything else converted.
int32_t VarToIntDef(const Variant &value, int32_t def);
int32_t VarToIntZero(const Variant &value);
double VarToFloatZero(const Variant &value);
// 0 gives Null, else the number.
Variant IntToVariantNull(int32_t number);
Variant FloatToVariantNull(double number);

// ";"-separated field names, trimmed; an empty text gives no names.
std::vector<std::string> SplitFieldNames(const std::string &names);

// Moves every sibling under parentID (Null for top-level rows) at or after
// position count steps up, to make room for count rows from position. Runs in
// two passes so that a unique (ParentID, Posizione) index never sees a
// collision; the caller runs it inside its transaction. A count below 1
// moves nothing.
void ShiftTreePositions(SqliteDatabase &db, const std::string &table, const Variant &parentID, int position,
                        int count = 1);

} // namespace kelvo::db

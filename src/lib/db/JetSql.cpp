#include "JetSql.h"

#include <sqlite3.h>

namespace kelvo::db {

std::string TranslateJetSql(const std::string &jetSql) { return jetSql; }

void RegisterJetExtensions(sqlite3 *db)
{
    sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
}

int32_t JetErrorNumber(int code, const std::string &)
{
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return JetDuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return JetNullValue;
    case SQLITE_CONSTRAINT_CHECK: return JetValidationRule;
    default: return 0;
    }
}

} // namespace kelvo::db

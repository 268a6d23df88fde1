#include "JetSql.h"

#include "lib/util/StrUtils.h"

#include <sqlite3.h>

namespace kelvo::db {

int32_t JetErrorNumber(int code, const std::string &message)
{
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: return JetDuplicateKey;
    case SQLITE_CONSTRAINT_NOTNULL: return JetNullValue;
    case SQLITE_CONSTRAINT_CHECK: {
        // "CHECK constraint failed: <constraint name>"
        static const std::string lead = "CHECK constraint failed: ";
        auto p = message.find(lead);
        std::string name = p == std::string::npos ? std::string() : message.substr(p + lead.size());
        std::string prefix = kZeroLengthCheckPrefix;
        return SameText(name.substr(0, prefix.size()), prefix) ? JetZeroLengthString : JetValidationRule;
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: return JetForeignKey;
    default: return 0;
    }
}

} // namespace kelvo::db

#pragma once
// Helpers shared by the writers of the Liguria certificate file.

#include "lib/db/GenUtilsData.h"

namespace kelvo::certificates {

// The first column of the query's first row; Null when there is none. A
// plant may hold more than one row where the file wants one value.
inline Variant CelestePrimoValore(db::TADOConnection &Connection, const std::string &Sql, const Variant &Valori)
{
    auto q = db::NewSQLQuery(Connection, Sql, Valori);
    q->Open();
    return q->Eof() ? Variant::Null() : q->Fields()[0].Value();
}

}  // namespace kelvo::certificates

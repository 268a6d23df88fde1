#pragma once
// The bills of a dwelling unit in the document's tables Subalterni_Fatture
// (fuel) and Subalterni_Elettrico (electricity), and the copy of an archive
// fuel into the document's fuel table.

#include "audit/Fatture.h"

#include <string>
#include <vector>

namespace kelvo::db {
class SqliteDatabase;
}

namespace kelvo::audit {

// The unit's bills in table order; fuel bills with the fuel's name and unit.
std::vector<TRigaFattura> LeggiFatture(db::SqliteDatabase &Documento, bool Elettrico, int32_t IDSubalterno);

// SalvaFatture on the table, in one transaction: a failure leaves the table
// as it was. The statements leave the connection's modified flag alone: the
// caller marks the document modified and resets its calculation.
void SalvaFattureDocumento(db::SqliteDatabase &Documento, bool Elettrico, int32_t IDSubalterno,
                           std::vector<TRigaFattura> &Righe);

// The document-side ID of an archive record of a tree table: the row with the
// same Nome and Tipo when there is one, else a copy of the record (and, when
// the document table has a ParentID, of its archive parents). A missing
// document root or archive parent refuses the import with an EWarning and
// leaves the document table as it was.
int32_t ImportArchiveTreeRecord(db::SqliteDatabase &Archivio, const std::string &TabellaArchivio, int32_t IDArchivio,
                                db::SqliteDatabase &Documento, const std::string &TabellaDocumento);

// "Stato" of a document fuel (0 gaseous), or 0 when it does not exist.
int StatoCombustibile(db::SqliteDatabase &Documento, int32_t ID);

} // namespace kelvo::audit

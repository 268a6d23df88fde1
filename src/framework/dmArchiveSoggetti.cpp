#include "framework/dmArchiveSoggetti.h"

#include "framework/dmDocsManagerBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/GenUtils.h"

namespace kelvo::framework {

namespace {
constexpr const char *kTable = "Soggetti";
}

std::unique_ptr<TArchiveBase> TArchiveSoggettiClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveSoggetti>(isBase);
}

void TArchiveSoggettiClass::UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const
{
    const uint16_t version = db::ReadDatabaseVersion(oldDatabase.Path(), DatabasePassword());
    if (version < 258) {
        newDatabase.Execute(std::string("UPDATE [") + kTable +
                            "] SET RagioneSociale = "
                            "IIF(Len(Trim(CognomeSoggetto)) = 0 OR CognomeSoggetto IS NULL, Trim(NomeSoggetto), "
                            "IIF(Len(Trim(NomeSoggetto)) = 0 OR NomeSoggetto IS NULL, Trim(CognomeSoggetto), "
                            "Left(Trim(CognomeSoggetto)+\" \"+Trim(NomeSoggetto), 200))) "
                            "WHERE Len(RagioneSociale) = 0 OR RagioneSociale IS NULL");
    }
    // An old file without the table (damaged, or not a persons archive) has
    // nothing to split.
    if (version < 259 && oldDatabase.TableExists(kTable)) {
        db::ResultSet rows =
            oldDatabase.Query(std::string("SELECT ID, CognomeSoggetto, RagioneSociale FROM ") + kTable);
        for (const auto &row : rows.rows) {
            const Variant &id = row[0], &surname = row[1], &company = row[2];
            if (company.IsNullOrEmpty() || company.AsString().empty() || !surname.IsNull()) continue;
            std::string head, tail;
            SplitAtFirstSpace(company.AsString(), head, tail);
            // The texts are the user's: bound, never spliced into the SQL.
            newDatabase.Execute(std::string("UPDATE ") + kTable + " SET CognomeSoggetto = ? WHERE (ID = ?)", {head, id});
            newDatabase.Execute(std::string("UPDATE ") + kTable + " SET NomeSoggetto = ? WHERE (ID = ?)", {tail, id});
        }
    }
}

TArchiveSoggetti::TArchiveSoggetti(bool isBase) : TArchiveBase(isBase)
{
    tblSoggetti.SetName("tblSoggetti");
    tblSoggetti.SetConnection(&Connection);
    tblSoggetti.SetTableName(kTable);
    tblSoggetti.SetTableDirect(true);
    SetTreeRoot(tblSoggetti, "Soggetti");
}

const TArchiveSoggettiClass &TArchiveSoggetti::ClassRef()
{
    static const TArchiveSoggettiClass instance;
    return instance;
}

} // namespace kelvo::framework

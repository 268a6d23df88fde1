#include "framework/dmArchiveBase.h"

#include "framework/PathUtils.h"
#include "framework/dmDocsManagerBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/JetImport.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

namespace kelvo::framework {

void TArchiveClass::UpgradeData(db::SqliteDatabase &, db::SqliteDatabase &) const {}

db::TRestructureReport TArchiveClass::Restructure(const std::string &fileName) const
{
    const std::string templateFile = TPathUtils::ApplicationFolder() + "/" + ExtractFileName(fileName);
    db::TAccessDB builder;
    builder.Password = DatabasePassword();
    builder.OnMigrateData = [this](db::TAccessDB &, db::SqliteDatabase &oldDb, db::SqliteDatabase &newDb) {
        UpgradeData(oldDb, newDb);
    };
    db::TRestructureReport report = builder.RestructureFile(fileName, templateFile);
    db::WriteDatabaseVersion(fileName, db::ReadDatabaseVersion(templateFile, DatabasePassword()),
                             DatabasePassword());
    return report;
}

TArchiveBase::TArchiveBase(bool isBase) : isBase_(isBase)
{
    Connection.SetName("Connection");
    Connection.SetMode(db::cmShareDenyNone);
    Connection.SetLoginPrompt(false);
}

TArchiveBase::~TArchiveBase()
{
    try {
        Close();
    } catch (const std::exception &) {
        // Closing a connection in a destructor has nobody to report to.
    }
}

void TArchiveBase::Open(const std::string &fileName)
{
    Close();
    fileName_ = fileName;
    ConvertJetArchive(fileName);
    Connection.SetConnectionString(db::JetConnectionString(fileName, DatabasePassword()));
    Connection.Open();
    std::vector<db::TCustomADODataSet *> dataSets = Connection.DataSets();
    for (db::TCustomADODataSet *ds : dataSets) ds->Open();
}

void TArchiveBase::Close() { Connection.Close(); }

void TArchiveBase::SetTreeRoot(db::TDataSet &dataSet, const std::string &rootName)
{
    dataSet.AfterOpen = [rootName](db::TDataSet &ds) { db::EnsureRootRecord(ds, rootName); };
}

bool ConvertJetArchive(const std::string &fileName)
{
    if (!db::IsJetDatabaseFile(fileName)) return false;
    KeepPreviousFile(fileName);
    db::ConvertJetToSqlite(fileName, fileName, DatabasePassword());
    return true;
}

} // namespace kelvo::framework

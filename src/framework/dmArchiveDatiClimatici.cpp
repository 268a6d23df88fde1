#include "framework/dmArchiveDatiClimatici.h"

#include "framework/KelvoUtils.h"
#include "framework/PathUtils.h"
#include "framework/dmDocsManagerBase.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"

#include <filesystem>

namespace kelvo::framework {

namespace {
// 1.1: MajorVersion * 256 + MinorVersion.
constexpr uint16_t kVersioneCodiciIstat = 257;
constexpr int kTipoComune = 25;
} // namespace

void TArchiveDatiClimaticiClass::UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const
{
    if (db::ReadDatabaseVersion(oldDatabase.Path(), DatabasePassword()) >= kVersioneCodiciIstat) return;
    const std::string lista = TPathUtils::ApplicationFolder() + "/" + GetFileName();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(lista, ec) || std::filesystem::equivalent(lista, newDatabase.Path(), ec))
        return;
    db::SqliteDatabase programma;
    programma.Open(lista, true, false);
    const db::ResultSet comuni = newDatabase.Query(
        "SELECT ID, Nome, Provincia FROM Comuni WHERE Tipo = ? AND CodiceISTAT IS NULL", {Variant(kTipoComune)});
    for (const auto &comune : comuni.rows) {
        // The user's names are bound, never spliced into the SQL.
        const db::ResultSet trovati = programma.Query(
            "SELECT CodiceISTAT, Zona, GradiGiorno FROM Comuni WHERE Tipo = ? AND Nome = ? AND Provincia = ?",
            {Variant(kTipoComune), comune[1], comune[2]});
        // A name the list does not hold, or holds twice, is the user's to complete.
        if (trovati.rows.size() != 1) continue;
        const auto &t = trovati.rows[0];
        newDatabase.Execute("UPDATE Comuni SET CodiceISTAT = ?, Zona = ?, GradiGiorno = ? WHERE ID = ?",
                            {t[0], t[1], t[2], comune[0]});
    }
}

std::unique_ptr<TArchiveBase> TArchiveDatiClimaticiClass::Create(bool isBase) const
{
    return std::make_unique<TArchiveDatiClimatici>(isBase);
}

TArchiveDatiClimatici::TArchiveDatiClimatici(bool isBase) : TArchiveBase(isBase)
{
    Comuni.SetName("Comuni");
    Comuni.SetConnection(&Connection);
    Comuni.SetCommandType(db::cmdTable);
    Comuni.SetCommandText("Comuni");
    SetTreeRoot(Comuni, "Comuni");
    // Coordinates are shown and typed as degrees, minutes and seconds.
    db::TDataSetNotifyEvent root = Comuni.AfterOpen;
    Comuni.AfterOpen = [root](db::TDataSet &ds) {
        if (root) root(ds);
        SetDegreesTextHandlers(ds.FieldByName("Latitudine"));
        SetDegreesTextHandlers(ds.FieldByName("Longitudine"));
    };
    Comuni.OnNewRecord = [](db::TDataSet &ds) { ds.FieldByName("Provincia").SetAsString(""); };
}

const TArchiveDatiClimaticiClass &TArchiveDatiClimatici::ClassRef()
{
    static const TArchiveDatiClimaticiClass instance;
    return instance;
}

} // namespace kelvo::framework

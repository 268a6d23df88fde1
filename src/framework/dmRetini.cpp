/*
 * Merges the hatch patterns of the program archives with those of one database into an in-memory
 * table and a picture list, which are rebuilt together. The constructor only lays out the fields
 * and binds the table; reading starts with Refresh, which empties both and calls Load.
 * ImportPattern goes the other way: it copies a merged row into the database's table, then
 * refreshes.
 */
#include "framework/dmRetini.h"

#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::framework {

TRetini::TRetini(db::TADOConnection &Connection, int Level) : level_(Level)
{
    Retini.SetName("Retini");
    Retini.CreateField("ID", db::FieldType::Integer);
    Retini.CreateField("ID_Archivio", db::FieldType::Integer);
    Retini.CreateField("ID_Immagine", db::FieldType::Integer);
    Retini.CreateField("Immagine", db::FieldType::Blob);
    Retini.CreateField("Immagine_Combo", db::FieldType::Blob);
    Retini.CreateField("Tipo", db::FieldType::Integer);
    Retini.CreateField("CRC", db::FieldType::String, 8);

    Materiali_Retini.SetName("Materiali_Retini");
    Materiali_Retini.SetConnection(&Connection);
    Materiali_Retini.SetCommandType(db::cmdTable);
    Materiali_Retini.SetCommandText("Materiali_Retini");
    Materiali_Retini.SetCursorType(db::ctStatic);
    Materiali_Retini.SetPrepared(true);
}

TRetini::~TRetini() = default;

void TRetini::Refresh()
{
    ImageListRetini.clear();
    // Read again: patterns may have been added since it was opened.
    if (Materiali_Retini.Active()) Materiali_Retini.Requery();
    else Materiali_Retini.Open();
    Retini.Close();
    Retini.Open();
    Load();
}

void TRetini::Load()
{
    // An unset callback, a null answer or a closed dataset adds nothing and raises no error.
    auto merge = [this](int archive) {
        db::TDataSet *hatches = ArchiveHatches ? ArchiveHatches(archive) : nullptr;
        if (!hatches || !hatches->Active()) return;
        MergeHatchesIntoMemData(*hatches, Retini, uint8_t(archive), ImageListRetini);
    };
    if (level_ == 1 || level_ == 2) merge(0);
    if (level_ == 2) merge(1);
    MergeHatchesIntoMemData(Materiali_Retini, Retini, uint8_t(level_), ImageListRetini);
}

void TRetini::ImportPattern(int PictureIndex, bool &Added, Variant &Id)
{
    Added = false;
    Id = Variant::Null();
    if (!Retini.Locate("ID_Immagine", Variant(PictureIndex))) return;
    // Kept in a local because Refresh rebuilds Retini, which loses the row found here.
    const Variant crc = Retini.FieldByName("CRC").Value();
    if (!Materiali_Retini.Locate("CRC", crc)) {
        Materiali_Retini.Append();
        try {
            // The list's ID may be that of an archive's row, so it is not carried into this table.
            db::CopyRecordFields(Retini, Materiali_Retini, {"ID", "ParentID"});
            Materiali_Retini.Post();
        } catch (...) {
            Materiali_Retini.Cancel();
            throw;
        }
        Refresh();
        Added = true;
        // Refresh has requeried the table, so the row is located again before its ID is read.
        Materiali_Retini.Locate("CRC", crc);
    }
    Id = Materiali_Retini.FieldByName("ID").Value();
}

void UseProgramArchiveHatches(TRetini &Retini, TDocsManager &Manager)
{
    // Manager is captured by reference and must outlive Retini's use of the callback. The archives
    // are looked up at each call.
    Retini.ArchiveHatches = [&Manager](int archive) -> db::TDataSet * {
        TArchiveKelvo *a = archive == 0 ? Manager.GetBaseArchiveKelvo() : Manager.GetUserArchiveKelvo();
        return a && a->Retini ? &a->Retini->Materiali_Retini : nullptr;
    };
}

} // namespace kelvo::framework

#pragma once
// The hatch patterns a database can use, with their 64 by 64 pictures: the
// patterns of the program archives and of the database itself merged into
// one list, one row per distinct pattern (told apart by the CRC of its
// picture), each row carrying the ID of the most local database that has it.

#include "framework/KelvoUtils.h"
#include "framework/MemData.h"
#include "lib/db/QXDatasets.h"

#include <functional>

namespace kelvo::framework {

class TDocsManager;

class TRetini {
public:
    // Level 0 for a base archive, 1 for a user archive, 2 for a document; it
    // is also the ID_Archivio of the database's own patterns.
    TRetini(db::TADOConnection &Connection, int Level);
    ~TRetini();
    TRetini(const TRetini &) = delete;
    TRetini &operator=(const TRetini &) = delete;

    int Level() const { return level_; }

    // ID, ID_Archivio, ID_Immagine, Immagine, Immagine_Combo, Tipo, CRC.
    TMemData Retini;
    // ID_Immagine is a picture's index.
    TImageList ImageListRetini;
    // Table Materiali_Retini of the database.
    db::TQXDataSet Materiali_Retini;

    // The Materiali_Retini of the base (0) and user (1) program archive,
    // merged before the database's own patterns at levels 1 and 2; nullptr
    // when that archive is not at hand.
    std::function<db::TDataSet *(int ArchiveIndex)> ArchiveHatches;

    // Reads the database's patterns again, empties the pictures and the list
    // and fills them again.
    void Refresh();
    // Merges the archives' patterns (as the level asks) and then the
    // database's own.
    void Load();
    // The database's pattern with the picture of that index, copied from the
    // list when the database has none with its CRC: Added tells whether it
    // was, Id is its ID (Null when no pattern has that picture).
    void ImportPattern(int PictureIndex, bool &Added, Variant &Id);

private:
    int level_;
};

// Takes the archives' patterns from the program archives of the manager.
void UseProgramArchiveHatches(TRetini &Retini, TDocsManager &Manager);

} // namespace kelvo::framework

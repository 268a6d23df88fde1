#pragma once
// The climatic-data archive "DatiClimatici.mdb", archive index 1 of every
// work area: the municipalities tree with its root record, coordinates shown
// and typed as degrees, minutes and seconds.

#include "framework/dmArchiveBase.h"

namespace kelvo::framework {

class TArchiveDatiClimaticiClass : public TArchiveClass {
public:
    std::unique_ptr<TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "DatiClimatici.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dati climatici"; }
    // From 1.1 a municipality has its ISTAT code, climatic zone and degree
    // days: an older archive's municipalities take them from the program
    // folder's list where name and province name exactly one of its rows.
    void UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const override;
};

class TArchiveDatiClimatici : public TArchiveBase {
public:
    explicit TArchiveDatiClimatici(bool isBase);
    static const TArchiveDatiClimaticiClass &ClassRef();
    const TArchiveClass &GetClass() const override { return ClassRef(); }

    // Table "Comuni", root record "Comuni".
    db::TQXDataSet Comuni;
};

} // namespace kelvo::framework

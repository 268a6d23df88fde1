#pragma once
// The persons archive "Soggetti.mdb": the persons and companies a user works
// with (owners, designers, certifiers...), one tree table "Soggetti".

#include "framework/dmArchiveBase.h"

namespace kelvo::framework {

class TArchiveSoggettiClass : public TArchiveClass {
public:
    std::unique_ptr<TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Soggetti.mdb"; }
    std::string GetDisplayName() const override { return "Archivio dei soggetti"; }
    // From before 1.2 an empty RagioneSociale becomes the surname, the name,
    // or both joined by a blank (at most 200 characters); from before 1.3 a
    // RagioneSociale without surname is split at its first blank into
    // surname and name.
    void UpgradeData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase) const override;
};

class TArchiveSoggetti : public TArchiveBase {
public:
    explicit TArchiveSoggetti(bool isBase);
    static const TArchiveSoggettiClass &ClassRef();
    const TArchiveClass &GetClass() const override { return ClassRef(); }

    // Table "Soggetti", root record "Soggetti".
    db::TQXTable tblSoggetti;
};

} // namespace kelvo::framework

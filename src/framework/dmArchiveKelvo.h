#pragma once
// The program archive "Edificio.mdb", archive index 0 of every work area.
// Here only what the work area needs of it: its file, its name and the
// materials tree with its root record; the catalogue's other tables and
// rules come with the archive windows.

#include "framework/dmArchiveBase.h"

namespace kelvo::framework {

class TArchiveKelvoClass : public TArchiveClass {
public:
    std::unique_ptr<TArchiveBase> Create(bool isBase) const override;
    std::string GetFileName() const override { return "Edificio.mdb"; }
    std::string GetDisplayName() const override { return "Archivio del programma"; }
};

class TArchiveKelvo : public TArchiveBase {
public:
    explicit TArchiveKelvo(bool isBase);
    static const TArchiveKelvoClass &ClassRef();
    const TArchiveClass &GetClass() const override { return ClassRef(); }

    // Table "Materiali", root record "Materiali".
    db::TQXDataSet Materiali;
};

} // namespace kelvo::framework

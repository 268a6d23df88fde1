#pragma once
// The print of the structures archive: its index, or one sheet per
// structure with its data, its layers and a drawing of its section, on the
// template "SchedaStruttura.rtf" that the building's structure sheet shares.
// Walls, floors and doors are three archives of one table, told apart by
// TipoArchivio.

#include "framework/MemData.h"
#include "reports/dmStampaArchivioBase.h"

#include <memory>

namespace kelvo::archives {

class TStampaArchivioStrutture : public reports::TStampaArchivioBase {
public:
    TStampaArchivioStrutture(int ArchiveKind, db::TADOConnection *Connection);

    // The bands of the sheets, in the order they go to the template.
    framework::TMemData Strutture, Strati, MesiGlaser;
    // The layers of one structure with their materials and hatches.
    std::unique_ptr<db::TQXQuery> QueryStrati;

    std::string GetTemplateName() override;
    std::string GetTableName() override { return "Strutture"; }
    std::string GetDetailBandName() override;
    void SetHeaderVariables() override;

    void StratiFilterRecord(db::TDataSet &DataSet, bool &Accept);
    void StruttureAfterScroll(db::TDataSet &DataSet);

    // The root of the archive of one kind: 1 walls, 2 floors, 3 doors.
    static Variant ArchiveRootOfKind(db::TADOConnection &Connection, int TipoArchivio);

private:
    void FillDetail();
    void FillLayers(int StructureID);
};

// The layer band shared by the archive's and the building's structure sheets:
// its fields, and one row per layer of Layers (thickness in cm).
void CreaCampiStratiScheda(framework::TMemData &Strati);
void AggiungiStratiScheda(framework::TMemData &Strati, int StructureID, db::TDataSet &Layers);

class TStampaArchivioPareti : public TStampaArchivioStrutture {
public:
    using TStampaArchivioStrutture::TStampaArchivioStrutture;
    static Variant GetArchiveRoot(db::TADOConnection &Connection) { return ArchiveRootOfKind(Connection, 1); }
};
class TStampaArchivioSolai : public TStampaArchivioStrutture {
public:
    using TStampaArchivioStrutture::TStampaArchivioStrutture;
    static Variant GetArchiveRoot(db::TADOConnection &Connection) { return ArchiveRootOfKind(Connection, 2); }
};
class TStampaArchivioPorte : public TStampaArchivioStrutture {
public:
    using TStampaArchivioStrutture::TStampaArchivioStrutture;
    static Variant GetArchiveRoot(db::TADOConnection &Connection) { return ArchiveRootOfKind(Connection, 3); }
};

} // namespace kelvo::archives

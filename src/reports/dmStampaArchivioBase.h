#pragma once
// The report module of every archive print: the index of an archive (its
// categories with their items) or one sheet per item, of the whole archive,
// one category or one item. Each printable archive derives from it, names
// its table and its sheet template and adds its own bands.

#include "lib/db/QXDatasets.h"
#include "reports/dmStampaBase.h"

#include <memory>

namespace kelvo::reports {

inline constexpr const char *SElementoArchivioNonTrovato = "Elemento dell'archivio non trovato";

class TStampaArchivioBase : public TStampaBase {
public:
    // ArchiveKind 0 the base archive, 1 the user archive; the connection is
    // the archive database's (not owned).
    TStampaArchivioBase(int ArchiveKind, db::TADOConnection *Connection);

    db::TADOConnection *Connection = nullptr;
    int ArchiveKind = 0;
    bool DetailMode = false;
    // 0 the children of a node (the root or a folder), 1 one category, 2 one item.
    int SelectionKind = 0;
    Variant SelectionId;
    bool Categories = true;
    std::string Title;
    std::unique_ptr<db::TQXQuery> MasterQuery, DetailQuery;
    db::TDataSource DataSource;
    std::vector<db::TDataSet *> DataSets;

    std::string GetTemplateName() override;
    db::TDataSet *GetGeneralDataSet() override { return nullptr; }
    void CreateReport() override;

    virtual std::string GetTableName() = 0;
    virtual void BuildQueries(bool Detail);
    virtual std::string GetDetailBandName();
    virtual std::string GetMasterBandName() { return "Master"; }
    virtual void GetSelectionKind(int Tipo, Variant &Id, int &Kind);
    virtual void ResetSelection() { SetSelection(Variant::Null()); }
    virtual void SetHeaderVariables();
    // Whether the archive has one sheet per item (class-wide).
    static bool HasDetailPrint() { return true; }
    // What "Tutto l'archivio" prints: Null for the root (class-wide).
    static Variant GetArchiveRoot(db::TADOConnection &) { return Variant::Null(); }

    void SetDetailMode(bool Detail);
    // Null: the whole archive. An identifier not in the table, or an archive
    // without root, raises EWarning SElementoArchivioNonTrovato.
    void SetSelection(const Variant &Id);
    void AddDataSets(const std::vector<db::TDataSet *> &Sets);
    bool FieldExists(const std::string &Table, const std::string &Column);

protected:
    void AfterConstruction() override;
    // Before a band is walked: an open band starts from its first row.
    void EkRTF1ScanBefore(db::TDataSet &DataSet);
};

} // namespace kelvo::reports

#pragma once
// An in-memory table: the rows live only while the table is open. Its
// columns are the persistent data fields created before opening (name, type,
// size); calculated and look-up fields work as on any dataset. Opening gives
// an empty table; closing drops the rows.
//
// With Filtered on, only the rows OnFilterRecord accepts are seen; switching
// the filter (off and on again included) looks at every row anew and goes to
// the first row seen. Append and Insert fire the scroll events as on any
// dataset; AppendRecord adds a whole row in one call and fires nothing.

#include "lib/db/DataSet.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelvo::framework {

class TMemData : public db::TDataSet {
public:
    TMemData();
    ~TMemData() override;

    // Texts compare exactly unless loCaseInsensitive; loPartialKey matches
    // the beginning of a text.
    bool Locate(const std::string &keyFields, const Variant &keyValues, db::TLocateOptions options = 0) override;
    Variant Lookup(const std::string &keyFields, const Variant &keyValues, const std::string &resultFields) override;
    void SetFiltered(bool value) override;
    // Appends a row of these values (data fields in order; missing ones are
    // Null) without events; the cursor stays where it was.
    void AppendRecord(const std::vector<Variant> &values);

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    int InternalRecordCount() const override { return ViewCount(); }
    int InternalRecNo() const override;
    void InternalGotoRecNo(int recNo) override;
    Variant InternalGetFieldData(const db::TField &field) const override;
    db::TBookmark InternalGetBookmark() const override;
    bool InternalGotoBookmark(const db::TBookmark &bookmark) override;
    bool InternalBookmarkValid(const db::TBookmark &bookmark) const override;
    int InternalCompareBookmarks(const db::TBookmark &a, const db::TBookmark &b) const override;
    void InternalInsert() override;
    void InternalLast() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalRefresh() override {}

private:
    struct Row {
        int64_t Id;
        std::vector<Variant> Values;
    };
    int IndexOfId(int64_t id) const;
    // The rows seen through the filter: positions 0.. in the view and the
    // rows' indexes; everything when the filter is off.
    int ViewCount() const { return Filtered() ? int(view_.size()) : int(rows_.size()); }
    int RowAt(int position) const { return Filtered() ? view_[size_t(position)] : position; }
    int PositionOf(int row) const;
    bool Accepts(int row);
    void RebuildView();
    int FindRow(const std::string &keyFields, const Variant &keyValues, db::TLocateOptions options);

    std::vector<Row> rows_;
    std::vector<int> view_;
    // Index in rows_ of the cursor's row.
    int cur_ = -1;
    int64_t nextId_ = 1;
    int insertAt_ = 0;
    bool appending_ = false;
    const uint64_t storeId_;
    // Row read by Lookup instead of the cursor's.
    int readRow_ = -1;
};

} // namespace kelvo::framework

#include "framework/MemData.h"

#include "lib/util/StrUtils.h"

#include <algorithm>
#include <atomic>

namespace kelvo::framework {

namespace {
uint64_t NewStoreId()
{
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

TMemData::TMemData() : storeId_(NewStoreId()) {}

TMemData::~TMemData() { CloseForDestroy(); }

void TMemData::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    int no = 0;
    for (const auto &f : Fields()) {
        if (f->FieldKind() != db::fkData) continue;
        db::TFieldDef def;
        def.Name = f->FieldName();
        def.DataType = f->DataType();
        def.Size = f->Size();
        def.FieldNo = ++no;
        FieldDefs().Add(def);
    }
}

void TMemData::InternalOpen()
{
    InternalInitFieldDefs();
    rows_.clear();
    view_.clear();
    cur_ = -1;
    appending_ = false;
}

void TMemData::InternalClose()
{
    rows_.clear();
    view_.clear();
    cur_ = -1;
}

int TMemData::InternalRecNo() const { return cur_ < 0 ? 0 : PositionOf(cur_) + 1; }

int TMemData::PositionOf(int row) const
{
    if (!Filtered()) return row;
    const auto it = std::lower_bound(view_.begin(), view_.end(), row);
    return it != view_.end() && *it == row ? int(it - view_.begin()) : -1;
}

void TMemData::InternalGotoRecNo(int recNo)
{
    const int n = ViewCount();
    if (n == 0) {
        cur_ = -1;
        return;
    }
    cur_ = RowAt(std::clamp(recNo, 1, n) - 1);
}

bool TMemData::Accepts(int row)
{
    if (!OnFilterRecord) return true;
    const int saved = readRow_;
    readRow_ = row;
    bool accept = true;
    try {
        RowReadScope scope(*this, db::dsFilter);
        CalculateFields();
        OnFilterRecord(*this, accept);
    } catch (...) {
        readRow_ = saved;
        throw;
    }
    readRow_ = saved;
    return accept;
}

void TMemData::RebuildView()
{
    view_.clear();
    if (!Filtered()) return;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (Accepts(i)) view_.push_back(i);
    if (cur_ >= 0 && PositionOf(cur_) < 0) cur_ = view_.empty() ? -1 : view_.front();
}

void TMemData::SetFiltered(bool value)
{
    if (!Active()) {
        db::TDataSet::SetFiltered(value);
        return;
    }
    CheckBrowseMode();
    db::TDataSet::SetFiltered(value);
    RebuildView();
    First();
}

void TMemData::AppendRecord(const std::vector<Variant> &values)
{
    CheckBrowseMode();
    std::vector<Variant> row(size_t(FieldDefs().Count()), Variant::Null());
    int k = 0;
    for (const auto &f : Fields()) {
        if (f->FieldKind() != db::fkData || f->FieldNo() <= 0) continue;
        if (k < int(values.size())) row[size_t(f->FieldNo() - 1)] = values[size_t(k)];
        ++k;
    }
    rows_.push_back(Row{nextId_++, std::move(row)});
    const int index = int(rows_.size()) - 1;
    if (Filtered() && Accepts(index)) view_.push_back(index);
    if (cur_ < 0 && ViewCount() > 0) cur_ = RowAt(0);
    Resync();
}

Variant TMemData::InternalGetFieldData(const db::TField &field) const
{
    const int row = readRow_ >= 0 ? readRow_ : cur_;
    if (row < 0 || row >= int(rows_.size())) return Variant::Null();
    const auto &values = rows_[size_t(row)].Values;
    const int col = field.FieldNo() - 1;
    return col >= 0 && col < int(values.size()) ? values[size_t(col)] : Variant::Null();
}

int TMemData::IndexOfId(int64_t id) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].Id == id) return int(i);
    return -1;
}

db::TBookmark TMemData::InternalGetBookmark() const
{
    if (cur_ < 0) return {};
    return {storeId_, rows_[size_t(cur_)].Id};
}

bool TMemData::InternalGotoBookmark(const db::TBookmark &bookmark)
{
    if (bookmark.source != storeId_) return false;
    const int i = IndexOfId(bookmark.row);
    if (i < 0 || PositionOf(i) < 0) return false;
    cur_ = i;
    return true;
}

bool TMemData::InternalBookmarkValid(const db::TBookmark &bookmark) const
{
    if (bookmark.source != storeId_) return false;
    const int i = IndexOfId(bookmark.row);
    return i >= 0 && PositionOf(i) >= 0;
}

int TMemData::InternalCompareBookmarks(const db::TBookmark &a, const db::TBookmark &b) const
{
    return IndexOfId(a.row) - IndexOfId(b.row);
}

void TMemData::InternalLast()
{
    appending_ = true;
    InternalGotoRecNo(ViewCount());
}

void TMemData::InternalInsert()
{
    // Append goes after the last row, Insert before the current one.
    insertAt_ = appending_ ? int(rows_.size()) : std::max(cur_, 0);
    appending_ = false;
}

void TMemData::InternalPost()
{
    std::vector<Variant> values(size_t(FieldDefs().Count()), Variant::Null());
    for (const auto &f : Fields())
        if (f->FieldKind() == db::fkData && f->FieldNo() > 0 && f->FieldNo() <= int(values.size()))
            values[size_t(f->FieldNo() - 1)] = BufferValue(*f);
    if (State() == db::dsInsert) {
        const int at = std::clamp(insertAt_, 0, int(rows_.size()));
        rows_.insert(rows_.begin() + at, Row{nextId_++, std::move(values)});
        cur_ = at;
    } else if (cur_ >= 0) {
        rows_[size_t(cur_)].Values = std::move(values);
    }
    if (Filtered()) {
        // A written row the filter hides leaves the view: the cursor goes to
        // the first row seen.
        const int written = cur_;
        RebuildView();
        if (written >= 0 && PositionOf(written) < 0) cur_ = view_.empty() ? -1 : view_.front();
    }
}

void TMemData::InternalDelete()
{
    if (cur_ < 0) return;
    const int position = PositionOf(cur_);
    rows_.erase(rows_.begin() + cur_);
    if (Filtered()) {
        cur_ = -1;
        RebuildView();
        if (!view_.empty()) cur_ = view_[size_t(std::min(position, int(view_.size()) - 1))];
    } else if (cur_ >= int(rows_.size())) {
        cur_ = int(rows_.size()) - 1;
    }
}

int TMemData::FindRow(const std::string &keyFields, const Variant &keyValues, db::TLocateOptions options)
{
    std::vector<std::string> names = db::SplitFieldList(keyFields);
    if (names.empty()) DatabaseError("Field '" + keyFields + "' not found");
    std::vector<int> cols;
    for (const std::string &n : names) {
        db::TField &f = FieldByName(n);
        if (f.FieldKind() != db::fkData || f.FieldNo() <= 0) DatabaseError("Field '" + n + "' not found");
        cols.push_back(f.FieldNo() - 1);
    }
    std::vector<Variant> values;
    if (names.size() == 1) {
        values.push_back(keyValues.IsArray() && keyValues.ArrayCount() == 1 ? keyValues[0] : keyValues);
    } else {
        if (!keyValues.IsArray() || keyValues.ArrayCount() != int(names.size()))
            DatabaseError("Number of values does not match the fields '" + keyFields + "'");
        for (int i = 0; i < keyValues.ArrayCount(); ++i) values.push_back(keyValues[i]);
    }
    const bool caseless = (options & db::loCaseInsensitive) != 0;
    const bool partial = (options & db::loPartialKey) != 0;
    for (int p = 0; p < ViewCount(); ++p) {
        const size_t r = size_t(RowAt(p));
        bool match = true;
        for (size_t k = 0; match && k < cols.size(); ++k) {
            const Variant &stored = rows_[r].Values[size_t(cols[k])];
            const Variant &wanted = values[k];
            if (wanted.IsNullOrEmpty() || stored.IsNullOrEmpty()) {
                match = wanted.IsNullOrEmpty() && stored.IsNullOrEmpty();
            } else if (stored.IsText()) {
                std::string s = stored.AsString(), w = wanted.AsString();
                if (caseless) {
                    s = Utf8Fold(s);
                    w = Utf8Fold(w);
                }
                match = partial ? s.compare(0, w.size(), w) == 0 : s == w;
            } else {
                match = VarCompare(stored, wanted) == VarRelation::Equal;
            }
        }
        if (match) return int(r);
    }
    return -1;
}

bool TMemData::Locate(const std::string &keyFields, const Variant &keyValues, db::TLocateOptions options)
{
    CheckBrowseMode();
    const int row = FindRow(keyFields, keyValues, options);
    if (row < 0) return false;
    DoBeforeScroll();
    cur_ = row;
    SetBofEof(false, false);
    CursorMoved();
    DoAfterScroll();
    return true;
}

Variant TMemData::Lookup(const std::string &keyFields, const Variant &keyValues, const std::string &resultFields)
{
    CheckActive();
    const int row = FindRow(keyFields, keyValues, 0);
    if (row < 0) return Variant::Null();
    const int saved = readRow_;
    readRow_ = row;
    Variant result;
    try {
        RowReadScope scope(*this);
        CalculateFields();
        result = FieldValues(resultFields);
    } catch (...) {
        readRow_ = saved;
        throw;
    }
    readRow_ = saved;
    return result;
}

} // namespace kelvo::framework

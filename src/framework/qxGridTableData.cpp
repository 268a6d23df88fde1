#include "framework/qxGridTableData.h"

#include "lib/util/Exceptions.h"

namespace kelvo::framework {

void TGridTableData::CheckCell(int Record, int Column) const
{
    Assert(Record >= 0 && Record < RecordCount() && Column >= 0 && Column < ColumnCount(), "qxGridTableData",
           "cella fuori dalla griglia");
}

const Variant &TGridTableData::Value(int Record, int Column) const
{
    CheckCell(Record, Column);
    return cells_[size_t(Record)][size_t(Column)];
}

void TGridTableData::SetValue(int Record, int Column, const Variant &Value)
{
    CheckCell(Record, Column);
    cells_[size_t(Record)][size_t(Column)] = Value;
    if (updates_ > 0) {
        pendingLayout_ = true;
        return;
    }
    if (OnValueChanged) OnValueChanged(Record, Column);
}

void TGridTableData::LayoutChanged()
{
    if (updates_ > 0) {
        pendingLayout_ = true;
        return;
    }
    if (OnLayoutChanged) OnLayoutChanged();
}

void TGridTableData::EndUpdate()
{
    if (updates_ > 0 && --updates_ == 0 && pendingLayout_) {
        pendingLayout_ = false;
        LayoutChanged();
    }
}

int TGridTableData::AppendRecord()
{
    cells_.emplace_back(columns_.size(), Variant::Null());
    LayoutChanged();
    return RecordCount() - 1;
}

void TGridTableData::DeleteRecord(int Record)
{
    Assert(Record >= 0 && Record < RecordCount(), "qxGridTableData", "record fuori dalla griglia");
    cells_.erase(cells_.begin() + Record);
    LayoutChanged();
}

void TGridTableData::ClearRecords()
{
    cells_.clear();
    LayoutChanged();
}

void TGridTableData::SetRecordCount(int Count)
{
    cells_.resize(size_t(std::max(0, Count)), std::vector<Variant>(columns_.size(), Variant::Null()));
    LayoutChanged();
}

int TGridTableData::CreateColumn()
{
    columns_.emplace_back();
    for (auto &r : cells_) r.push_back(Variant::Null());
    LayoutChanged();
    return ColumnCount() - 1;
}

void TGridTableData::DeleteColumn(int Column)
{
    Assert(Column >= 0 && Column < ColumnCount(), "qxGridTableData", "colonna fuori dalla griglia");
    columns_.erase(columns_.begin() + Column);
    for (auto &r : cells_) r.erase(r.begin() + Column);
    LayoutChanged();
}

TGridColumnData &TGridTableData::Column(int Column)
{
    Assert(Column >= 0 && Column < ColumnCount(), "qxGridTableData", "colonna fuori dalla griglia");
    return columns_[size_t(Column)];
}

const TGridColumnData &TGridTableData::Column(int Column) const
{
    Assert(Column >= 0 && Column < ColumnCount(), "qxGridTableData", "colonna fuori dalla griglia");
    return columns_[size_t(Column)];
}

} // namespace kelvo::framework

#pragma once
// Small dataset helpers and constants the document module's sources share;
// not part of the module's interface.

#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsData.h"

namespace kelvo::document {

// The unit the converter's internal checks name.
inline constexpr const char *kUnitConversione = "Conversione";

inline void CancelIfEditing(db::TDataSet &ds)
{
    if (ds.State() == db::dsEdit || ds.State() == db::dsInsert) ds.Cancel();
}

inline void OpenIfClosed(db::TDataSet &ds)
{
    if (!ds.Active()) ds.Open();
}

// A failed post leaves no row half-edited behind.
inline void PostOrCancel(db::TDataSet &ds)
{
    try {
        ds.Post();
    } catch (...) {
        if (ds.State() == db::dsEdit || ds.State() == db::dsInsert) ds.Cancel();
        throw;
    }
}

// A dataset being edited keeps the user's row; it is re-read on its next refresh.
inline void RefreshIfBrowsing(db::TDataSet &ds)
{
    if (ds.State() == db::dsBrowse) db::RefreshDataSet(ds, "ID");
}

inline bool IsTextField(const db::TField &field)
{
    return field.DataType() == db::FieldType::String || field.DataType() == db::FieldType::Memo;
}

} // namespace kelvo::document

#pragma once
// Helpers shared by the accounting window's files.

#include "lib/db/DataSet.h"

namespace kelvo::accounting::ui::locali {

inline bool InEdit(const db::TDataSet *ds)
{
    return ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert || ds->State() == db::dsSetKey);
}

} // namespace kelvo::accounting::ui::locali

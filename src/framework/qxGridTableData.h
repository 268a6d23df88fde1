#pragma once
// The cells of a grid table view, without windows: records and columns
// counted from 0, each cell a Variant (a double or Null for the value lists
// kept in XML). The grid windows (ui/qxEditEx.h) show and edit one of these;
// the routines that copy value lists between grids and XML work on it.

#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::framework {

class TqxEditPropertiesBase;

// Lets the form choose the editor of a cell (a column's get-properties handler).
using TGridGetPropertiesEvent =
    std::function<void(int Column, int Record, TqxEditPropertiesBase *&Properties)>;

struct TGridColumnData {
    std::string Caption;
    int Width = 64;
    // The column may be resized horizontally by the user.
    bool HorzSizing = true;
    bool Visible = true;
    TGridGetPropertiesEvent OnGetProperties;
};

class TGridTableData {
public:
    int RecordCount() const { return int(cells_.size()); }
    int ColumnCount() const { return int(columns_.size()); }

    // Out-of-range positions are a programming error.
    const Variant &Value(int Record, int Column) const;
    void SetValue(int Record, int Column, const Variant &Value);

    // A record of Null cells at the end; its index.
    int AppendRecord();
    void DeleteRecord(int Record);
    void ClearRecords();
    void SetRecordCount(int Count);

    // A column at the end, Null in every record; its index.
    int CreateColumn();
    void DeleteColumn(int Column);
    TGridColumnData &Column(int Column);
    const TGridColumnData &Column(int Column) const;

    // Notifications of a window showing the cells; within an update bracket
    // one notification at its end.
    std::function<void(int Record, int Column)> OnValueChanged;
    std::function<void()> OnLayoutChanged;
    void BeginUpdate() { ++updates_; }
    void EndUpdate();

    // The window's commit of the cell being edited and end of a pending
    // record edit; the save routines call them first.
    std::function<void()> OnPostEditValue;
    std::function<void()> OnEndRecordEdit;
    void PostEditValue()
    {
        if (OnPostEditValue) OnPostEditValue();
    }
    void EndRecordEdit()
    {
        if (OnEndRecordEdit) OnEndRecordEdit();
    }

private:
    void LayoutChanged();
    void CheckCell(int Record, int Column) const;
    std::vector<TGridColumnData> columns_;
    std::vector<std::vector<Variant>> cells_;
    int updates_ = 0;
    bool pendingLayout_ = false;
};

} // namespace kelvo::framework

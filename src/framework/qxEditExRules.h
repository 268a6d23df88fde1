#pragma once
// The rules of the rich-text cell editor, the grid views and the combo box,
// without windows: how a long rich cell is shortened, how pasted text with
// tabs is cleaned, the grid of cells a banded view works on, and how its
// focus moves cell by cell when the form steers it.

#include "lib/util/Variant.h"

#include <functional>
#include <string>
#include <vector>

namespace kelvo::framework {

// ---------------------------------------------------------------------------
// Rich text

// A text longer than Head + Tail characters is cut at Head, blanks ending
// the head are dropped, and everything up to the last Tail characters
// becomes "... ". Characters, not bytes. A shorter text comes back whole.
std::string TruncateRichText(const std::string &Text, int Head = 100, int Tail = 50);

// Where the head ends and the tail starts (character positions from 0) when
// the text is truncated; false when it is shown whole. The editor keeps the
// formatting of what remains by cutting its document at these positions.
bool TruncationRange(const std::string &Text, int Head, int Tail, int &CutStart, int &CutEnd);

// Pasted text: every character 1 becomes one blank, every tab three blanks.
std::string CleanPastedText(const std::string &Text);
// Whether the text holds a character 1 or a tab (only then is it cleaned).
bool NeedsPasteCleaning(const std::string &Text);

// ---------------------------------------------------------------------------
// Banded grid view: which cell the focus moves to.
//
// Records and columns are counted from 0; a column index of -1 means no
// focused cell. The events are those a form assigns; the platform's own rule
// (a visible, focusable column) comes from ColumnFocusable.

struct TqxGridCell {
    int Record = -1;
    int Column = -1;
    bool operator==(const TqxGridCell &) const = default;
};

class TqxGridNavigator {
public:
    // The shape of the view.
    int RecordCount = 0;
    int ColumnCount = 0;
    bool CustomCellFocus = false;
    bool CustomCellEdit = false;
    // The platform's rule for a column (default: every column).
    std::function<bool(int Column)> ColumnFocusable;
    std::function<bool(int Column)> ColumnEditable;

    // The form's events (unset: allow, nothing).
    std::function<void(int Record, int Column, bool OnKeyPress, bool &Allow)> OnCanFocusItem;
    std::function<void(int Record, int Column, bool OnKeyPress, bool &Allow)> OnCanEditItem;
    std::function<void(int PrevRecord, int NextRecord, bool OnKeyPress, bool Vertical, bool &Allow)>
        OnCanCycleChanged;
    std::function<void(int NextRecord, int NextColumn, bool Vertically, bool &Allow)> OnBeforeFocusChanged;
    std::function<void(bool Vertically, bool EndOfGrid)> OnFocusEof;
    std::function<void(bool Vertically, bool EndOfGrid)> OnFocusBof;

    // The focused cell.
    TqxGridCell Focused;
    // True while a move up or down runs.
    bool NavigatingVertically() const { return vertical_; }

    // Whether a cell may take the focus / be edited.
    bool CanFocus(int Record, int Column, bool OnKeyPress) const;
    bool CanEdit(int Record, int Column) const;

    // Tab, Right (Forward) or Shift+Tab, Left: the next cell that may be
    // focused, crossing into other records when CrossRecords. True when the
    // focus moved.
    bool FocusNextCell(bool Forward, bool CrossRecords = true, bool OnKeyPress = true);
    // Up (Forward false) or Down: the same column in the nearest record that
    // accepts it, else the first cell that may be focused from that column.
    bool FocusNextRecord(bool Forward, bool OnKeyPress = true);
    // After a click moved the focus to another record: with no focused cell
    // the first cell that may be focused (forwards when the new record is
    // after the old one); a clicked cell that may not be focused gives the
    // next one that may, or none.
    void FocusAfterClick(int OldRecord, int ClickedColumn, bool ClickedIgnoresMouseDown);

private:
    bool Allowed(int Record, int Column, bool Vertically) const;
    int FindInRecord(int Record, int From, bool Forward, bool OnKeyPress) const;
    bool vertical_ = false;
};

} // namespace kelvo::framework

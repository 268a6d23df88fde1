/*
 * Shortens long rich text, cleans pasted text and moves the focus through a grid of cells.
 * TruncationRange finds the cut and TruncateRichText builds the short string from it. In the
 * navigator, FocusNextCell and FocusNextRecord look for a target with CanFocus and FindInRecord,
 * ask Allowed about it, and write Focused only after a yes. Handlers run in the middle of a move
 * and may change Focused themselves, which FocusNextCell detects by comparing it with a copy taken
 * at the start of each pass.
 */
#include "framework/qxEditExRules.h"

#include "lib/util/StrUtils.h"

namespace kelvo::framework {

// ---------------------------------------------------------------------------
// Rich text

bool TruncationRange(const std::string &Text, int Head, int Tail, int &CutStart, int &CutEnd)
{
    Head = std::max(0, Head);
    Tail = std::max(0, Tail);
    const int length = Utf8Length(Text);
    // A text of exactly Head + Tail characters is still shown whole, and CutStart and CutEnd then
    // stay untouched. With 100 and 50, a text of 200 characters is cut from 100 to 150; two blanks
    // just before position 100 move the start to 98.
    if (length <= Head + Tail) return false;
    // Blanks that end the head go with the cut.
    std::u32string chars;
    // Utf8Next advances i, so the loop has no step of its own. The positions count characters, so
    // the blanks must be looked up in decoded text, not in bytes.
    for (size_t i = 0; i < Text.size();) chars += Utf8Next(Text, i);
    int cut = Head;
    while (cut > 0 && chars[size_t(cut - 1)] == U' ') --cut;
    CutStart = cut;
    CutEnd = length - Tail;
    return true;
}

std::string TruncateRichText(const std::string &Text, int Head, int Tail)
{
    int start = 0, end = 0;
    if (!TruncationRange(Text, Head, Tail, start, end)) return Text;
    // The end position counts from 0 and Utf8Mid from 1, hence the + 1.
    return Utf8Left(Text, start) + "... " + Utf8Mid(Text, end + 1);
}

bool NeedsPasteCleaning(const std::string &Text)
{
    return Text.find('\x01') != std::string::npos || Text.find('\t') != std::string::npos;
}

// Working byte by byte cannot split a character: in UTF-8 each byte of a multi-byte character is
// 0x80 or higher, so none equals a tab or character 1.
std::string CleanPastedText(const std::string &Text)
{
    std::string out;
    out.reserve(Text.size());
    for (char c : Text) {
        if (c == '\x01') out += ' ';
        else if (c == '\t') out += "   ";
        else out += c;
    }
    return out;
}

// ---------------------------------------------------------------------------
// Banded grid view navigation

bool TqxGridNavigator::CanFocus(int Record, int Column, bool OnKeyPress) const
{
    if (Record < 0 || Record >= RecordCount || Column < 0 || Column >= ColumnCount) return false;
    // The column rule comes first, so the form's handler is not asked about a column already ruled
    // out.
    if (ColumnFocusable && !ColumnFocusable(Column)) return false;
    if (!CustomCellFocus || !OnCanFocusItem) return true;
    // Starts as true, so a handler that leaves it alone accepts the cell.
    bool allow = true;
    OnCanFocusItem(Record, Column, OnKeyPress, allow);
    return allow;
}

bool TqxGridNavigator::CanEdit(int Record, int Column) const
{
    if (Record < 0 || Record >= RecordCount || Column < 0 || Column >= ColumnCount) return false;
    if (ColumnEditable && !ColumnEditable(Column)) return false;
    if (!CustomCellEdit || !OnCanEditItem) return true;
    bool allow = true;
    OnCanEditItem(Record, Column, false, allow);
    return allow;
}

// Called before Focused is written, so a handler that reads Focused still finds the cell being
// left.
bool TqxGridNavigator::Allowed(int Record, int Column, bool Vertically) const
{
    if (!OnBeforeFocusChanged) return true;
    bool allow = true;
    OnBeforeFocusChanged(Record, Column, Vertically, allow);
    return allow;
}

// The column From itself is not tested. Forwards from -1 starts at column 0, backwards from
// ColumnCount starts at the last one; -1 means no cell was found.
int TqxGridNavigator::FindInRecord(int Record, int From, bool Forward, bool OnKeyPress) const
{
    for (int c = Forward ? From + 1 : From - 1; c >= 0 && c < ColumnCount; c += Forward ? 1 : -1)
        if (CanFocus(Record, c, OnKeyPress)) return c;
    return -1;
}

bool TqxGridNavigator::FocusNextCell(bool Forward, bool CrossRecords, bool OnKeyPress)
{
    if (RecordCount <= 0 || ColumnCount <= 0) return false;
    auto runOut = [&](bool endOfGrid) {
        if (Forward && OnFocusEof) OnFocusEof(false, endOfGrid);
        if (!Forward && OnFocusBof) OnFocusBof(false, endOfGrid);
    };
    // A handler refusing every move must not keep the search going: each
    // pass either moves the focus or ends; a refused pass is repeated only
    // when the focused cell changed meanwhile.
    for (int pass = 0; pass <= RecordCount * ColumnCount + 1; ++pass) {
        const TqxGridCell start = Focused;
        const int record = std::max(0, Focused.Record);
        // Without a focused column the search starts just outside the record, so its first or last
        // column is tried too.
        const int from = Focused.Column >= 0 ? Focused.Column : (Forward ? -1 : ColumnCount);
        const int c = FindInRecord(record, from, Forward, OnKeyPress);
        if (c >= 0) {
            // A handler may accept and yet have moved the focus to another record; the target
            // found here is then out of date and the next pass searches again from the new cell.
            if (Allowed(record, c, false) && Focused.Record == start.Record) {
                Focused = {record, c};
                return true;
            }
            if (Focused == start) return false;
            continue;
        }
        if (!CrossRecords) return false;
        bool refused = false;
        for (int r = record + (Forward ? 1 : -1);; r += Forward ? 1 : -1) {
            if (r < 0 || r >= RecordCount) {
                runOut(true);
                return false;
            }
            bool allow = true;
            // Asked for each record on the way, even one that turns out to have no cell to focus.
            // A refusal ends the whole move and is reported with EndOfGrid false.
            if (CustomCellFocus && OnCanCycleChanged) OnCanCycleChanged(record, r, OnKeyPress, false, allow);
            if (!allow) {
                runOut(false);
                return false;
            }
            // Enters the record from the near side: its first column when moving forwards, its
            // last when moving backwards.
            const int found = FindInRecord(r, Forward ? -1 : ColumnCount, Forward, OnKeyPress);
            if (found < 0) continue;
            if (Allowed(r, found, false)) {
                Focused = {r, found};
                return true;
            }
            refused = true;
            break;
        }
        if (refused && Focused == start) return false;
    }
    return false;
}

bool TqxGridNavigator::FocusNextRecord(bool Forward, bool OnKeyPress)
{
    if (RecordCount <= 0 || ColumnCount <= 0 || Focused.Record < 0) return false;
    // Clears vertical_ on each way out, early returns and exceptions included.
    struct Flag {
        bool &f;
        explicit Flag(bool &flag) : f(flag) { f = true; }
        ~Flag() { f = false; }
    } flag(vertical_);
    const int step = Forward ? 1 : -1;
    auto runOut = [&](bool endOfGrid) {
        if (Forward && OnFocusEof) OnFocusEof(true, endOfGrid);
        if (!Forward && OnFocusBof) OnFocusBof(true, endOfGrid);
    };
    const int record = Focused.Record;
    const int column = Focused.Column;
    TqxGridCell target;
    // The same column in the nearest record that accepts it.
    for (int r = record + step; r >= 0 && r < RecordCount; r += step) {
        bool allow = true;
        if (CustomCellFocus && OnCanCycleChanged) OnCanCycleChanged(record, r, OnKeyPress, true, allow);
        if (!allow) {
            runOut(false);
            return false;
        }
        if (column >= 0 && CanFocus(r, column, OnKeyPress)) {
            target = {r, column};
            break;
        }
    }
    // Else the first record with a cell that may be focused, from that column on.
    if (target.Record < 0) {
        // OnCanCycleChanged is not asked again: this search is reached only after the first loop
        // ran through all these records without a refusal. With no focused column it starts at
        // column 0.
        for (int r = record + step; r >= 0 && r < RecordCount && target.Record < 0; r += step) {
            const int found = FindInRecord(r, std::max(column, 0) - 1, true, OnKeyPress);
            if (found >= 0) target = {r, found};
        }
    }
    // Also reached when records remain but none of them has a suitable cell.
    if (target.Record < 0) {
        runOut(true);
        return false;
    }
    // A refusal would repeat the same search with the same result: the move ends.
    if (!Allowed(target.Record, target.Column, true)) return false;
    Focused = target;
    return true;
}

void TqxGridNavigator::FocusAfterClick(int OldRecord, int ClickedColumn, bool ClickedIgnoresMouseDown)
{
    // Focused already holds the new record here; a click within the same record changes nothing.
    if (!CustomCellFocus || Focused.Record == OldRecord || Focused.Record < 0) return;
    const bool forward = Focused.Record > OldRecord;
    if (Focused.Column < 0) {
        Focused.Column = FindInRecord(Focused.Record, forward ? -1 : ColumnCount, forward, false);
        return;
    }
    // Searches only to the right of the refused cell; if nothing is found, the column becomes -1
    // and the record has no focused cell.
    if (ClickedColumn >= 0 && !ClickedIgnoresMouseDown && !CanFocus(Focused.Record, Focused.Column, false))
        Focused.Column = FindInRecord(Focused.Record, Focused.Column, true, false);
}

} // namespace kelvo::framework

/*
 * Keeps the editor's zoom, table, spacing, list and picture operations on top of the engine window
 * owned by the base control. A zoom fixed by percent stays as it is, while the two fitting modes
 * are worked out again from the control's size at each resize. The zoom methods end in SetZoom,
 * which changes the engine, the stored mode and percent and the view together. Before a window
 * exists the editing methods do nothing and the queries return -1 or zeros. Edits finish with
 * UpdateModified and then ViewChanged, so the modified state and the page layout follow the
 * engine.
 */
#include "wordprocessor/ui/TEUtils.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <cassert>

#include "wordprocessor/TEUtils.h"
#include "lib/ter/TerWindow.h"

namespace kelvo::wp {

using namespace ter;

TTESpellEditControlEx::TTESpellEditControlEx(QWidget *parent) : TCustomTESpellEditControl(parent)
{
    SetDefaultPopupMenu(false);
}

TTESpellEditControlEx::~TTESpellEditControlEx() = default;

void TTESpellEditControlEx::InitTerWindow(HTerWnd w)
{
    TCustomTESpellEditControl::InitTerWindow(w);
    TerSetFlags7(w, true, 0x800000);
    TerSetFlags5(w, true, 0x40000000);
    TerSetFlags4(w, true, 0x200000);
    TerSetFlags3(w, true, 0x4000);
    TerSetFlags(w, true, 0x100);
    TerSetFlags2(w, true, 0x10000000);
    TerSetOutputFormat(w, 3);
    TerSetPaper(w, PAPER_A4, ORIENT_PORTRAIT, true);
    // The keys are applied by the control's own key handling (the accelerator table).
    TerSetAccelHandle(w, const_cast<std::vector<Accelerator> *>(&EditorAccelerators()));
    // The first window starts with the pending zoom, whole page by default. ApplyZoom needs
    // terWindow_, which NewTerWindow has stored before it calls this method.
    if (pending_) {
        pending_ = false;
        ApplyZoom(pendingMode_, pendingPercent_);
    }
}

void TTESpellEditControlEx::FitZoom(bool wholePage)
{
    if (!terWindow_)
        return;
    int other = 0;
    TerGetPagePos(terWindow_, 0, other);
    int w = 0, h = 0;
    TerGetPageOrientEx(terWindow_, 0, w, h);
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The client area of the whole control, scroll bars included, as the formula counts it.
    const std::optional<int> percent = FitZoomPercent(width(), height(), scrollBar, w, h, wholePage);
    // Without a computed percent the current zoom and mode stay untouched.
    if (percent)
        SetZoom(wholePage ? ZoomWholePage : ZoomPageWidth, *percent);
}

void TTESpellEditControlEx::SetZoomMode(uint8_t mode)
{
    assert(mode != ZoomFixed);
    if (!terWindow_ || mode == ZoomFixed)
        return;
    FitZoom(mode == ZoomWholePage);
}

void TTESpellEditControlEx::SetZoomPercent(int percent)
{
    if (!terWindow_)
        return;
    SetZoom(ZoomFixed, percent);
}

void TTESpellEditControlEx::SetZoom(uint8_t mode, int percent)
{
    // A resize that leads to the same percent in the same mode stops here, so no layout is redone
    // and no signal is sent.
    if (mode == zoomMode_ && percent == zoomPercent_)
        return;
    // A change of mode alone, such as page width at 100 to fixed at 100, leaves the engine as it
    // is. When the zoom does change, the caret is read before and put back after, so zooming does
    // not move it.
    if (percent != zoomPercent_ || terWindow_->zoom != percent) {
        int x = 0, y = 0;
        TerGetCaretPos(terWindow_, x, y);
        TerSetZoom(terWindow_, percent);
        TerSetCaretPos(terWindow_, x, y);
    }
    zoomMode_ = mode;
    zoomPercent_ = percent;
    ViewChanged();
    EnsureCaretVisible();
    emit zoomChanged();
}

void TTESpellEditControlEx::ApplyZoom(uint8_t mode, int percent)
{
    // Cleared first, so that later resizes follow zoomMode_ and no longer the pending values.
    pending_ = false;
    if (mode == ZoomFixed)
        SetZoom(ZoomFixed, percent);
    else
        FitZoom(mode == ZoomWholePage);
}

void TTESpellEditControlEx::resizeEvent(QResizeEvent *e)
{
    // The update bracket holds back the engine's repaints during the base class's resize and asks
    // for a single one at its end.
    BeginUpdate();
    TCustomTESpellEditControl::resizeEvent(e);
    EndUpdate(true);
    if (InInternalChange() || !terWindow_)
        return;
    if (pending_)
        ApplyZoom(pendingMode_, pendingPercent_);
    else if (zoomMode_ != ZoomFixed)
        FitZoom(zoomMode_ == ZoomWholePage);
}

void TTESpellEditControlEx::InsertTable(int rows, int cols, int border1, int border2, int marginH, int marginV)
{
    if (rows < 1 || cols < 1 || !terWindow_)
        return;
    BeginUpdate();
    // The default border widths are set before the table is created, since its new cells are to
    // take them.
    TerSetDefaultCellBorderWidth(terWindow_, border1, border2);
    if (TerCreateTable(terWindow_, rows, cols, false)) {
        TerSelectTable(terWindow_, true, 0);
        DeselectTerText(terWindow_, false);
        TerSetCellParam(terWindow_, 4, CP_MARGIN_LEFT, marginH, 0);
        TerSetCellParam(terWindow_, 4, CP_MARGIN_RIGHT, marginH, 0);
        TerSetCellParam(terWindow_, 4, CP_MARGIN_TOP, marginV, 0);
        TerSetCellParam(terWindow_, 4, CP_MARGIN_BOTTOM, marginV, 0);
        // Typing goes on in the new table's first cell (deselecting left the cursor in its last).
        int table = 0, row = 0, col = 0;
        if (TerGetTablePos(terWindow_, table, row, col))
            TerPosTable(terWindow_, table, 0, 0, 0, 0);
    }
    EndUpdate(true);
    UpdateModified();
    ViewChanged();
}

void TTESpellEditControlEx::SetSpaceBefore(int points)
{
    if (!terWindow_) return;
    // The engine measures in twips, twenty to a point: 6 points are passed as 120.
    TerSetParaSpacing2(terWindow_, points * 20, -1, -9999, -1, true);
    UpdateModified();
    ViewChanged();
}
void TTESpellEditControlEx::SetSpaceAfter(int points)
{
    if (!terWindow_) return;
    TerSetParaSpacing2(terWindow_, -1, points * 20, -9999, -1, true);
    UpdateModified();
    ViewChanged();
}
void TTESpellEditControlEx::SetLineSpacing(int percent)
{
    if (!terWindow_) return;
    TerSetParaSpacing2(terWindow_, -1, -1, -9999, percent, true);
    UpdateModified();
    ViewChanged();
}

int TTESpellEditControlEx::CursorPosition() const
{
    return terWindow_ ? TerRowColToAbs(terWindow_, CurrentLine(), CurrentColumn()) : -1;
}

void TTESpellEditControlEx::GetListInfo(int &listId, int &level) const
{
    listId = level = 0;
    if (!terWindow_)
        return;
    int l1 = -1, c1 = 0, l2 = -1, c2 = 0;
    // With a selection its first line is asked, which normalising puts in l1; otherwise -1 is
    // passed in place of a line number.
    const int line = GetSelection(l1, c1, true, l2, c2) && l1 >= 0 ? l1 : -1;
    listId = TerGetLineParam(terWindow_, line, LP_LIST_ID);
    level = TerGetLineParam(terWindow_, line, LP_LIST_LEVEL);
}

// The engine keeps a picture as an entry of its font table, so the result is that entry's number,
// or -1 when the text at the cursor is no picture.
int TTESpellEditControlEx::PictureAtCursor() const
{
    if (!terWindow_)
        return -1;
    const int font = TerGetCurFont(terWindow_, -1, -1);
    return TerGetFontParam(terWindow_, font, FP_IS_PICTURE) == 1 ? font : -1;
}

// Finds the table of a row. A row without a positive table id is followed through the link in o[3]
// to the end of its chain, and the last row's number stands for the table: links 5 to 6, 6 to 7
// and 7 to -1 give 7. A row linked to itself gives -1, and the guard ends longer loops.
int TTESpellEditControlEx::TableOfRow(int row) const
{
    const int id = TerGetTableId(terWindow_, row);
    if (id > 0)
        return id;
    int o[9] = {};
    int last = row;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!TerGetRowInfo(terWindow_, last, o))
            return -1;
        const int link = o[3];
        if (link < 0)
            return last;
        if (link == last)
            return -1;
        last = link;
    }
    return -1;
}

// Returns the table that holds the selection, or the cursor when nothing is selected, and makes it
// the engine's current one. A selected line outside a table, or rows of two different tables, give
// -1 and leave the engine's table unchanged.
int TTESpellEditControlEx::SelectCurrentTable()
{
    if (!terWindow_)
        return -1;
    int result = -1;
    int l1, c1, l2, c2;
    if (GetSelection(l1, c1, true, l2, c2) && l1 >= 0) {
        int lastRow = -1;
        for (int line = l1; line <= l2; ++line) {
            if (!TerLineSelected(terWindow_, line))
                continue;
            int info[8] = {};
            TerGetLineInfo(terWindow_, line, info);
            const int cell = info[1];
            if (cell <= 0)
                return -1;
            const int row = TerGetCellParam(terWindow_, CP_ROW_ID, cell);
            if (row < 0)
                return -1;
            // Neighbouring lines often share a row, so the chain of links is followed only when
            // the row changes.
            if (row != lastRow) {
                lastRow = row;
                const int table = TableOfRow(row);
                if (result < 0)
                    result = table;
                else if (table != result)
                    return -1;
            }
        }
    } else {
        const int cell = TerGetCellParam(terWindow_, CP_CUR_CELL, -1);
        if (cell <= 0)
            return -1;
        const int row = TerGetCellParam(terWindow_, CP_ROW_ID, cell);
        if (row < 0)
            return -1;
        result = TableOfRow(row);
    }
    if (result >= 0) {
        TerSetTableId(terWindow_, -1, result);
        viewport()->update();
    }
    return result;
}

} // namespace kelvo::wp

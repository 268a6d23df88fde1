/*
 * Reads the formatting under the editor's selection into value objects and writes edits back
 * through the Ter calls. Paragraphs, characters and table selections hold one QVariant per slot;
 * where the selected items differ, MergeVariantArrays makes the slot null, and a null is later
 * taken as mixed. Tables and pictures cache what the engine reported and are read again after a
 * change, with counted updates that put the work off until the outermost one ends. Code that moves
 * the cursor to read a table or place a picture puts it back afterwards. Unit conversions and the
 * keyboard table come first.
 */
#include "wordprocessor/TEUtils.h"

#include "lib/ter/TerApi.h"

#include <Qt>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace kelvo::wp {

double TwipsToCm(int twips, int decimals)
{
    const double cm = twips * 2.54 / 1440.0;
    // Decimals outside 0 to 3 ask for the unrounded length. With 2 decimals, 1000 twips are
    // 1.76389 cm and come out as 1.76.
    if (decimals < 0 || decimals > 3)
        return cm;
    const double f = std::pow(10.0, decimals);
    return std::nearbyint(cm * f) / f;  // default rounding mode: ties to even
}

QVariant TwipsVariantToCm(const QVariant &v, int decimals)
{
    if (v.isNull())
        return QVariant();
    bool ok = false;
    const int twips = v.toInt(&ok);
    // Only null stays null; a value that does not convert to a number counts as 0 twips.
    return QVariant(TwipsToCm(ok ? twips : 0, decimals));
}

// Keeps in dest what both lists agree on: {1, 2} merged with {1, 3} gives {1, null}. A null in
// dest stays null, so a difference found once survives all later merges. Slots missing from a
// shorter source count as null.
void MergeVariantArrays(QVariantList &dest, const QVariantList &source, int count)
{
    for (int i = 0; i < count && i < dest.size(); ++i) {
        if (dest[i].isNull())
            continue;
        if (i >= source.size() || source[i].isNull() || dest[i] != source[i])
            dest[i] = QVariant();
    }
}

int TriStateToTer(uint8_t b)
{
    return b == 0 ? 2 : b == 1 ? 1 : 0;
}

// The product is formed in 64 bits, so it does not overflow an int before the division. Doubling
// both sides allows adding half the divisor even when that is odd, and halves go away from zero: 7
// * 1 / 2 gives (14 + 2) / 4 = 4, and -7 * 1 / 2 gives -4. The sign is put back at the end, and a
// zero divisor gives 0.
int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

int PixelsToTwips(int pixels, int dpi)
{
    // Without a usable resolution 96 dpi is assumed, where one pixel is 15 twips.
    return MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
}

std::optional<int> FitZoomPercent(int clientWidth, int clientHeight, int scrollBarWidth, int pageWidthTwips,
                                  int pageHeightTwips, bool wholePage)
{
    const int pw = MulDiv(pageWidthTwips, 96, 1440);
    const int ph = MulDiv(pageHeightTwips, 96, 1440);
    // The page height matters only when the whole page has to fit; a page without size has no
    // zoom, and the division below needs values above 0.
    if (pw <= 0 || (wholePage && ph <= 0))
        return std::nullopt;
    double scale = double(clientWidth - scrollBarWidth - 180) / pw;
    if (wholePage)
        scale = std::min(scale, double(clientHeight - 90) / ph);
    // One percent is taken off the fit. A page of 12000 twips is 800 pixels wide; in a client
    // width of 1000 with a scroll bar of 20 the scale is 800 / 800, so the result is 99. A window
    // smaller than the margins gives a negative scale, which the clamp lifts to 20.
    const int percent = static_cast<int>(std::trunc(scale * 100)) - 1;
    return std::clamp(percent, 20, 500);
}

namespace {
constexpr int S = Qt::ShiftModifier;
constexpr int C = Qt::ControlModifier;
}

const std::vector<Accelerator> &EditorAccelerators()
{
    static const std::vector<Accelerator> table = {
        {Qt::Key_PageUp, 0, 600},       {Qt::Key_PageUp, S, 600},
        {Qt::Key_PageDown, 0, 601},     {Qt::Key_PageDown, S, 601},
        {Qt::Key_Up, 0, 602},           {Qt::Key_Up, S, 602},
        {Qt::Key_Down, 0, 603},         {Qt::Key_Down, S, 603},
        {Qt::Key_Left, 0, 604},         {Qt::Key_Left, S, 604},
        {Qt::Key_Right, 0, 605},        {Qt::Key_Right, S, 605},
        {Qt::Key_Home, 0, 610},         {Qt::Key_Home, S, 610},
        {Qt::Key_End, 0, 611},          {Qt::Key_End, S, 611},
        {Qt::Key_Up, C, 715},           {Qt::Key_Up, S | C, 715},
        {Qt::Key_Down, C, 716},         {Qt::Key_Down, S | C, 716},
        {Qt::Key_PageUp, C, 612},       {Qt::Key_PageUp, S | C, 612},
        {Qt::Key_Home, C, 612},         {Qt::Key_Home, S | C, 612},
        {Qt::Key_PageDown, C, 613},     {Qt::Key_PageDown, S | C, 613},
        {Qt::Key_End, C, 613},          {Qt::Key_End, S | C, 613},
        {Qt::Key_Right, C, 620},        {Qt::Key_Right, S | C, 620},
        {Qt::Key_Left, C, 621},         {Qt::Key_Left, S | C, 621},
        {Qt::Key_PageDown, C, 745},
        {Qt::Key_Delete, C, 817},
        {Qt::Key_Delete, 0, 606},
        {Qt::Key_Tab, C, 609},          {Qt::Key_Tab, S | C, 609},
        {Qt::Key_Tab, C, 614},
        {Qt::Key_Tab, 0, 608},
        {Qt::Key_Insert, 0, 639},
        {Qt::Key_Return, C, 670},
        {Qt::Key_Return, 0, 763},
    };
    return table;
}

int AcceleratorCommand(int key, int modifiers)
{
    // The keypad's Enter has its own key code in Qt; the table knows only Return.
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key == Qt::Key_Backtab) {  // Shift+Tab arrives as Backtab
        key = Qt::Key_Tab;
        modifiers |= S;
    }
    // Other modifiers are dropped before the comparison, above all the keypad flag Qt sets for
    // keypad keys, which would otherwise match no entry.
    modifiers &= (S | C);
    // Modifiers must match exactly and the first matching entry wins, so the order of the table
    // counts.
    for (const Accelerator &a : EditorAccelerators())
        if (a.key == key && a.modifiers == modifiers)
            return a.command;
    return -1;
}

} // namespace kelvo::wp

// ======================= format info objects =======================

namespace kelvo::wp {

using namespace kelvo::ter;

namespace {

// The caller chooses what null turns into: -1 where it means unchanged, 0 where a plain number is
// needed.
int IntOf(const QVariant &v, int nullValue)
{
    if (v.isNull())
        return nullValue;
    return v.toInt();
}

// A mixed value counts as off.
bool BoolOf(const QVariant &v) { return !v.isNull() && v.toBool(); }

// Delphi's Round: halves to even.
int RoundEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Null and unequal values differ; equal values (numbers compared as numbers) do not.
bool Differs(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() != b.isNull();
    return a != b;
}

} // namespace

TTEInfoBase::TTEInfoBase(TTEInfoControl *control) : control_(control)
{
    assert(control && "an info object needs its control");
}

bool TTEInfoBase::Selection(int &line1, int &col1, int &line2, int &col2) const
{
    if (!TerGetSelection(Window(), line1, col1, line2, col2))
        return false;
    // The ends can arrive in either order. They are put in document order, because the callers
    // loop from line1 to line2 and would otherwise visit nothing.
    if (line2 < line1 || (line1 == line2 && col2 < col1)) {
        std::swap(line1, line2);
        std::swap(col1, col2);
    }
    return true;
}

// ---- paragraphs ----

TTEParagraphInfo::TTEParagraphInfo(TTEInfoControl *control) : TTEInfoBase(control) {}

QVariant TTEParagraphInfo::GetValue(int index) const
{
    if (!hasValues_ || index < 0 || index >= SlotCount)
        return QVariant();
    return values_[index];
}

void TTEParagraphInfo::SetValue(int index, const QVariant &value)
{
    // The first value set on an empty object turns the other slots into 0 and not null, so a
    // following Apply writes those zeros as well.
    if (!hasValues_) {
        values_ = QVariantList(SlotCount, QVariant(0));
        hasValues_ = true;
    }
    if (index >= 0 && index < SlotCount)
        values_[index] = value;
}

int TTEParagraphInfo::ParaIdOfLine(int line) const
{
    int o[8] = {};
    TerGetLineInfo(Window(), line, o);
    return o[0];
}

// Takes the first paragraph as it stands and merges the following ones into it; firstRead_ tells
// ReadParagraph which of the two to do. Without a selection the paragraph of the current line is
// read.
void TTEParagraphInfo::ReadFromSelection(bool withTabs)
{
    firstRead_ = true;
    int l1, c1, l2, c2;
    if (!Selection(l1, c1, l2, c2)) {
        FirstParaId = ParaIdOfLine(-1);
        ReadParagraph(TerGetParam(Window(), TP_CUR_LINE), withTabs);
        return;
    }
    // Stays -1 when the first line of the range does not count as selected.
    FirstParaId = -1;
    bool any = false;
    int previous = 0;
    for (int l = l1; l <= l2; ++l) {
        if (!TerLineSelected(Window(), l))
            continue;
        const int d = ParaIdOfLine(l);
        // A paragraph can span several lines; neighbouring lines with the same id are read once.
        if (!any || d != previous) {
            // A negative argument is a paragraph id, a positive one a line number as in the call
            // without a selection; ReadTabs tells them apart by the sign.
            ReadParagraph(-d, withTabs);
            if (l == l1)
                FirstParaId = d;
        }
        any = true;
        previous = d;
    }
}

void TTEParagraphInfo::ReadParagraph(int p, bool withTabs)
{
    int o[15] = {};
    TerGetParaInfo4(Window(), p, 0, o);
    const int flags = o[11], between = o[10], extra = o[14];
    QVariantList v(SlotCount);
    // Should several alignment flags be set, justified wins over right and right over centred.
    v[0] = (flags & PARA_JUSTIFY) ? 3 : (flags & PARA_RIGHT) ? 2 : (flags & PARA_CENTER) ? 1 : 0;
    // Slots 1 to 3 are the left, right and first-line indents, 4 and 5 the space before and after.
    // Apply reads them by these numbers, so the two methods have to change together.
    v[1] = o[0];
    v[2] = o[1];
    v[3] = o[2];
    v[4] = o[8];
    v[5] = o[9];
    // Only exactly 0, 50 and 100 percent are the named kinds; any other extra spacing is a
    // multiple, so that 15 % comes back as 1.15 and is written back unchanged.
    int kind;
    if (between < 0)
        kind = 3;
    else if (between > 0)
        kind = 4;
    else if (extra == 0 || extra == 50 || extra == 100)
        kind = extra / 50;
    else
        kind = 5;
    // The value in slot 7 depends on the kind: for 3 and 4 it is the amount in twentieths divided
    // back, so -240 gives kind 3 with 12; otherwise it is a multiple, so 50 percent extra gives
    // kind 1 with 1.5.
    v[6] = kind;
    if (kind == 3 || kind == 4)
        v[7] = std::abs(between) / 20;
    else
        v[7] = 1.0 + extra / 100.0;
    // Slots 8 and 9 are for reading only: Apply does not look at them.
    v[8] = flags & 0xF0;
    v[9] = o[2] < 0 ? -1 : o[2] > 0 ? 1 : 0;
    if (firstRead_ || !hasValues_) {
        values_ = v;
        hasValues_ = true;
        firstRead_ = false;
        if (withTabs)
            ReadTabs(p);
    } else {
        // No merged tab list is kept: as soon as a second paragraph is read, the tabs of the first
        // are dropped.
        Tabs.clear();
        MergeVariantArrays(values_, v, SlotCount);
    }
}

void TTEParagraphInfo::ReadTabs(int p)
{
    Tabs.clear();
    int a, b, c;
    // This call with index -1 serves only for its result, the number of tabs; the loop then
    // fetches them one by one.
    const int n = TerGetTabStop2(Window(), p < 0 ? 1 : 0, std::abs(p), -1, a, b, c);
    for (int i = 0; i < n; ++i) {
        auto tab = std::make_unique<TTETab>();
        int pos = 0, align = 0, leader = 0;
        TerGetTabStop(Window(), std::abs(p), i, pos, align, leader);
        tab->Position = pos;
        tab->Alignment = uint8_t(align & 0xFF);
        tab->Leader = uint8_t(leader & 0xFF);
        Tabs.push_back(std::move(tab));
    }
}

bool TTEParagraphInfo::SelectionHasParagraphMark() const
{
    int l1, c1, l2, c2;
    // Without a selection the answer is true, so the caller can go on to format the current
    // paragraph.
    if (!Selection(l1, c1, l2, c2))
        return true;
    const int s = TerRowColToAbs(Window(), l1, c1);
    // The last selected character: one before the end position (a column of -1 would
    // stand for an absolute position, not for the end of the line before).
    const int e = TerRowColToAbs(Window(), l2, c2) - 1;
    const int f = TerSearchReplace2(Window(), "^p", nullptr, SRCH_SEARCH, s, e);
    // The range check also turns a result before the start, such as a negative one, into false.
    return s <= f && f <= e;
}

// Writes only what the slots hold. A null becomes the marker for unchanged, -1 or
// TerSpacingUnchanged, so a selection with mixed indents keeps them while its alignment is set. A
// call whose arguments would all be unchanged is left out.
void TTEParagraphInfo::Apply()
{
    if (!hasValues_)
        return;
    const int L = IntOf(values_[1], -1), R = IntOf(values_[2], -1), F = IntOf(values_[3], -1);
    const int SB = IntOf(values_[4], -1), SA = IntOf(values_[5], -1);
    int pct = -1, between = TerSpacingUnchanged;
    if (!values_[6].isNull()) {
        const int t = values_[6].toInt();
        // Kinds 3 to 5 need the number in slot 7; when that is mixed, the line spacing is left as
        // it is.
        const bool hasValue = !values_[7].isNull();
        if (t >= 0 && t <= 2) {
            // Kinds 0, 1 and 2 are 0, 50 and 100 percent extra. The amount is set to 0 along with
            // it, because ReadParagraph looks at the amount first and would report kind 3 or 4 if
            // one remained.
            pct = t * 50;
            between = 0;
        } else if (t == 3 && hasValue) {
            // The sign carries the kind back to the engine: 12 of kind 3 is written as -240, of
            // kind 4 as 240.
            between = -RoundEven(values_[7].toDouble() * 20);
            pct = 0;
        } else if (t == 4 && hasValue) {
            between = RoundEven(values_[7].toDouble() * 20);
            pct = 0;
        } else if (t == 5 && hasValue) {
            // Rounding is needed here: (1.15 - 1.0) * 100 falls just below 15 in binary, and a
            // plain cast would write 14.
            pct = RoundEven((values_[7].toDouble() - 1.0) * 100.0);
            between = 0;
        }
    }
    if (!values_[0].isNull()) {
        static const uint32_t flags[] = {PARA_LEFT, PARA_CENTER, PARA_RIGHT, PARA_JUSTIFY};
        const int a = values_[0].toInt();
        if (a >= 0 && a <= 3)
            SetTerParaFmt(Window(), flags[a], TerUnchanged, TerUnchanged);
    }
    if (L != -1 || R != -1 || F != -1)
        TerSetParaIndent(Window(), L, R, F, TerUnchanged);
    if (SB != -1 || SA != -1 || between != TerSpacingUnchanged || pct != -1)
        TerSetParaSpacing2(Window(), SB, SA, between, pct, TerUnchanged);
    Control()->InfoUpdateModified();
}

int TTEParagraphInfo::GetDefTabWidth()
{
    // 0 means not asked yet; after the first call the cached width is returned.
    if (defTabWidth_ == 0)
        defTabWidth_ = TerGetParam(Window(), TP_DEF_TAB_WIDTH);
    return defTabWidth_;
}

void TTEParagraphInfo::SetDefTabWidth(int width)
{
    defTabWidth_ = width;
    TerSetDefTabWidth(Window(), width, false);
    Control()->InfoUpdateModified();
}

void TTEParagraphInfo::SetTab(const TTETab &tab) { TerSetTab(Window(), tab.Alignment, tab.Position, tab.Leader, TerUnchanged); }
// The namespace is needed, because inside the class the plain name finds this method and hides the
// engine's function.
void TTEParagraphInfo::ClearTab(const TTETab &tab) { ter::ClearTab(Window(), tab.Position, TerUnchanged); }
void TTEParagraphInfo::ClearAllTabs() { ter::ClearAllTabs(Window(), TerUnchanged); }

// ---- characters ----

TTECharacterInfo::TTECharacterInfo(TTEInfoControl *control) : TTEInfoBase(control) {}

QVariant TTECharacterInfo::GetValue(int index) const
{
    if (!hasValues_ || index < 0 || index >= SlotCount)
        return QVariant();
    return values_[index];
}

// Changed is set before the handler runs. A list level uses both: its handler marks the level
// modified, and WriteLevel looks at Changed to decide whether a new font has to be made.
void TTECharacterInfo::DoChange()
{
    Changed = true;
    if (OnChange)
        OnChange(*this);
}

void TTECharacterInfo::SetValue(int index, const QVariant &value)
{
    if (!hasValues_) {
        values_ = QVariantList(SlotCount, QVariant(0));
        hasValues_ = true;
    }
    if (index >= 0 && index < SlotCount)
        values_[index] = value;
    // Every call counts as a change, even one that sets the value already there.
    DoChange();
}

void TTECharacterInfo::ReadFont(int fontId)
{
    std::string name;
    int size = 0;
    uint32_t style = 0;
    GetFontInfo(Window(), fontId, name, size, style);
    // The name can come back with a terminator inside; it is cut there, so that equal names
    // compare equal when fonts are merged.
    if (const size_t z = name.find('\0'); z != std::string::npos)
        name.resize(z);
    // Picture ids are queried through the same font calls as text. A picture, hidden text or a
    // font without a name leaves the values alone, so it cannot make a selection look mixed.
    if (TerGetFontParam(Window(), fontId, FP_IS_PICTURE) == 1 || (style & ST_HIDDEN) || name.empty())
        return;
    // WriteLevel and AssignToFont address these slots by number: name, size, bold, italic,
    // underline, strikeout, superscript, subscript.
    QVariantList v(SlotCount);
    v[0] = QString::fromStdString(name);
    v[1] = size;
    v[2] = (style & ST_BOLD) != 0;
    v[3] = (style & ST_ITALIC) != 0;
    v[4] = (style & ST_ULINE) != 0;
    v[5] = (style & ST_STRIKE) != 0;
    v[6] = (style & ST_SUPSCR) != 0;
    v[7] = (style & ST_SUBSCR) != 0;
    if (firstRead_ || !hasValues_) {
        values_ = v;
        hasValues_ = true;
        firstRead_ = false;
    } else {
        MergeVariantArrays(values_, v, SlotCount);
    }
    // Values fresh from the engine are no edit.
    Changed = false;
}

// Goes through the selection character by character and merges the fonts it meets. The old values
// are dropped first, so hasValues_ tells at the end whether any font was usable.
void TTECharacterInfo::ReadFromSelection(bool useSelection)
{
    firstRead_ = true;
    hasValues_ = false;
    values_.clear();
    int l1, c1, l2, c2;
    if (useSelection && Selection(l1, c1, l2, c2)) {
        int previous = INT_MIN;
        bool first = true;
        for (int l = l1; l <= l2; ++l) {
            if (!TerLineSelected(Window(), l))
                continue;
            // The end column is exclusive: c2 on the last line, the full line length on the lines
            // before.
            const int end = l == l2 ? c2 : TerGetLineU(Window(), l, nullptr, 0);
            // Only the first selected line starts at c1, the following ones at column 0.
            for (int c = first ? c1 : 0; c < end; ++c) {
                const int id = TerGetCurFont(Window(), l, c);
                // A run in one font is read once; merging the same font again would change
                // nothing.
                if (id != previous)
                    ReadFont(id);
                previous = id;
            }
            first = false;
        }
    }
    // This also covers a selection made up only of pictures or hidden text: the font in effect at
    // the cursor is read instead.
    if (!hasValues_)
        ReadFont(TerGetEffectiveFont(Window()));
}

// Superscript and subscript, slots 6 and 7, are not taken from the font. They keep their values,
// or become 0 when the object was still empty.
void TTECharacterInfo::LoadFromFont(const FontData &font)
{
    SetValue(0, QString::fromStdString(font.name));
    SetValue(1, font.size);
    SetValue(2, font.bold);
    SetValue(3, font.italic);
    SetValue(4, font.underline);
    SetValue(5, font.strikeout);
    DoChange();
}

// FontData cannot say mixed, so null slots turn into an empty name, size 0 and styles switched
// off.
void TTECharacterInfo::AssignToFont(FontData &font) const
{
    font.name = GetValue(0).toString().toStdString();
    font.size = IntOf(GetValue(1), 0);
    font.bold = BoolOf(GetValue(2));
    font.italic = BoolOf(GetValue(3));
    font.underline = BoolOf(GetValue(4));
    font.strikeout = BoolOf(GetValue(5));
}

// ---- tables ----

void TTECell::Read(TTETable &table)
{
    HTerWnd w = table.Window();
    int o[9] = {};
    TerGetCellInfo(w, CellId, o);
    NextCellId = o[2];
    Width = o[3];
    ColSpan = o[7];
    Flags = uint32_t(o[8]);
    MarginTop = TerGetCellParam(w, CP_MARGIN_TOP, CellId);
    MarginBottom = TerGetCellParam(w, CP_MARGIN_BOTTOM, CellId);
    MarginLeft = TerGetCellParam(w, CP_MARGIN_LEFT, CellId);
    MarginRight = TerGetCellParam(w, CP_MARGIN_RIGHT, CellId);
    int bl = 0, br = 0, bt = 0, bb = 0;
    TerGetCellBorderWidth(w, CellId, bl, br, bt, bb);
    // Only whether a side has a border is kept, in the bits SetBorders takes: top 0x10, bottom
    // 0x20, left 0x40, right 0x80. A cell with left and top borders gives 0x50.
    BorderFlags = (bl ? 0x40u : 0u) | (br ? 0x80u : 0u) | (bt ? 0x10u : 0u) | (bb ? 0x20u : 0u);
    // A negative id means the row is still unknown to the engine calls; the first cell read
    // supplies it.
    if (Row->RowId < 0)
        Row->RowId = o[0];
}

// The codes 0, 1 and 2 are the ones SetVertAlign takes, with 0 when neither flag is set.
int TTECell::VertAlign() const { return (Flags & CFLAG_VALIGN_CTR) ? 1 : (Flags & CFLAG_VALIGN_BOT) ? 2 : 0; }

QVariantList TTECell::Values() const
{
    // The order fixes the slot numbers: SetVertAlign compares slot 1.
    return {Width, VertAlign(), MarginTop, MarginBottom, MarginLeft, MarginRight};
}

void TTERow::Read(TTETable &table)
{
    int o[9] = {};
    TerGetRowInfo(table.Window(), RowId, o);
    Height = table.Control()->InfoPixelsToTwips(o[0]);
    // The sign of the engine's value is the kind and its size the height: -300 becomes kind 2 with
    // 300, and 0 becomes kind 0. SetRowHeight writes the sign back the same way.
    HeightKind = o[1] == 0 ? 0 : o[1] > 0 ? 1 : 2;
    MinHeight = std::abs(o[1]);
    NextRowId = o[4];
    KeepTogether = (o[6] & ROW_KEEP) != 0;
    Header = (o[6] & ROW_HDR) != 0;
    // Indent and alignment are kept once for the table, so the row read last decides them.
    table.RowIndent = o[5];
    table.RowAlignment = (o[6] & ROW_CENTER) ? 1 : (o[6] & ROW_RIGHT) ? 2 : 0;
    // The widest row gives the table width. It can only grow here, so Rebuild and Refresh set it
    // to 0 before they read the rows again.
    table.TableWidth = std::max(table.TableWidth, o[8]);
}

TTECell *TTERow::AddCell(int cellId)
{
    Cells.push_back(std::make_unique<TTECell>(this, cellId));
    return Cells.back().get();
}

// The setters use these positions: SetRowHeight slots 0 and 3, SetKeepTogether slot 1,
// SetHeaderRow slot 2.
QVariantList TTERow::Values() const { return {Height, KeepTogether, Header, int(HeightKind), MinHeight}; }

// With keepCells the selected cells stay in the list and only the values drawn from them are
// dropped, which is what Summarize needs before it computes them anew.
void TTETableSelection::Reset(bool keepCells)
{
    cellValues_.clear();
    rowValues_.clear();
    hasCellValues_ = hasRowValues_ = false;
    if (!keepCells)
        clear();
}

// Boils the selected cells down to one list of cell values and one of row values, with null where
// they differ. The cells must have been added row by row, as Rebuild and Refresh do.
void TTETableSelection::Summarize()
{
    Reset(true);
    columnWidth_ = QVariant();
    headerAllowed_ = true;
    const TTERow *previousRow = nullptr;
    for (TTECell *cell : *this) {
        if (!hasCellValues_) {
            cellValues_ = cell->Values();
            hasCellValues_ = true;
            columnWidth_ = cell->Width;
        } else {
            MergeVariantArrays(cellValues_, cell->Values(), TTECell::SlotCount);
            if (!columnWidth_.isNull() && columnWidth_.toInt() != cell->Width)
                columnWidth_ = QVariant();
        }
        // Row values are merged only when the row id changes, so several selected cells of one row
        // count once.
        if (!hasRowValues_) {
            rowValues_ = cell->Row->Values();
            hasRowValues_ = true;
        } else if (previousRow && cell->Row->RowId != previousRow->RowId) {
            MergeVariantArrays(rowValues_, cell->Row->Values(), TTERow::SlotCount);
        }
        // A header row must follow on from the top: a selected row that is not the first and comes
        // after an ordinary row rules headers out. The check looks at the row above as it stands
        // now, not as it would be after the change.
        const int index = cell->Row->Index;
        if (index > 0 && !table_->Rows[size_t(index - 1)]->Header)
            headerAllowed_ = false;
        previousRow = cell->Row;
    }
    // A single selected cell stands for its whole column, so a width is reported only when the
    // other cells there share it.
    if (size() == 1 && !columnWidth_.isNull()) {
        for (TTECell *other : table_->CellsInColumnOf(*front()))
            if (other->Width != columnWidth_.toInt()) {
                columnWidth_ = QVariant();
                break;
            }
    }
}

QVariant TTETableSelection::GetCellValue(int index) const
{
    // Null answers both a mixed slot and an empty selection.
    return hasCellValues_ && index >= 0 && index < cellValues_.size() ? cellValues_[index] : QVariant();
}

QVariant TTETableSelection::GetRowValue(int index) const
{
    return hasRowValues_ && index >= 0 && index < rowValues_.size() ? rowValues_[index] : QVariant();
}

uint32_t TTETableSelection::BorderFlags() const
{
    // A side counts as bordered as soon as one selected cell has it.
    uint32_t f = 0;
    for (const TTECell *c : *this)
        f |= c->BorderFlags;
    return f;
}

TTETable::TTETable(TTEInfoControl *control, int tableId) : TTEInfoBase(control), TableId(tableId), Selection(this) {}

// Calls may nest; only the outermost pair reaches the control. While one is open, Rebuild and
// Refresh merely note that they are wanted and EndTableUpdate carries them out.
void TTETable::BeginTableUpdate()
{
    if (updateCount_++ == 0)
        Control()->InfoBeginUpdate();
}

void TTETable::EndTableUpdate()
{
    // An end without a begin is ignored, and an inner end only counts down.
    if (updateCount_ <= 0 || --updateCount_ > 0)
        return;
    // The counter is 0 by now, so the call really runs. Rebuild clears both pending flags, and a
    // noted refresh is then not done a second time.
    if (rebuildPending_)
        Rebuild();
    if (refreshPending_)
        Refresh(true);
    Control()->InfoEndUpdate(true);
}

// Has to run before the walk moves the cursor. It also notes the cell the cursor is in, which
// Rebuild and Refresh treat as selected even when it carries no mark.
void TTETable::SaveCursor()
{
    GetTerCursorPos(Window(), savedLine_, savedCol_);
    CurrentCellId = TerGetCellParam(Window(), CP_CUR_CELL, -1);
    savedSelection_ = TerGetSelection(Window(), savedSel_[0], savedSel_[1], savedSel_[2], savedSel_[3]);
}

// The walk moves the cursor through the table: the user's selection comes back with it.
void TTETable::RestoreCursor()
{
    if (savedSelection_)
        SelectTerText(Window(), savedSel_[0], savedSel_[1], savedSel_[2], savedSel_[3], false);
    else
        SetTerCursorPos(Window(), savedLine_, savedCol_, TerUnchanged);
}

TTERow *TTETable::AddRow()
{
    Rows.push_back(std::make_unique<TTERow>(this, int(Rows.size())));
    return Rows.back().get();
}

// Reads the whole table from scratch by following the engine's cell and row ids from the first
// cell. The old row and cell objects are destroyed, so pointers to them must not be kept across
// this call.
void TTETable::Rebuild()
{
    if (updateCount_ > 0) {
        rebuildPending_ = true;
        return;
    }
    Rows.clear();
    Selection.Reset(false);
    SaveCursor();
    Control()->InfoBeginUpdate();
    TableWidth = 0;
    // The destructor runs on every way out, the early returns and exceptions included. Without it
    // the marks would stay in the document, the cursor would stay in the table and the control's
    // update would remain open.
    struct Finally {
        TTETable *t;
        ~Finally()
        {
            TerMarkCells(t->Window(), 0);
            t->RestoreCursor();
            t->Control()->InfoEndUpdate(false);
            t->rebuildPending_ = t->refreshPending_ = false;
        }
    } finally{this};
    try {
        // The marks are set while the user's selection still stands; the next call moves the
        // cursor to the first cell.
        TerMarkCells(Window(), 1);
        TerPosTable3(Window(), TableId, 0, 0, 0, 0);
        int id = TerGetCellParam(Window(), CP_CUR_CELL, -1);
        assert(id >= 0 && "a table has a first cell");
        if (id < 0)
            return;
        for (;;) {
            TTERow *row = AddRow();
            int last = id;
            while (id >= 0) {
                TTECell *cell = row->AddCell(id);
                cell->Read(*this);
                if (id == CurrentCellId || (cell->IsMarked() && !cell->IsMarkExcluded()))
                    Selection.push_back(cell);
                last = id;
                if (cell->NextCellId == id)
                    return;  // the engine answers the same cell again: stop with what was read
                id = cell->NextCellId;
            }
            // The row can be read only after its cells, since its id comes from the first of them.
            row->Read(*this);
            if (row->NextRowId <= 0)
                break;
            // Cell ids are taken to run on from row to row: when a row ends with cell 7, the next
            // one starts with 8.
            id = last + 1;
        }
        Selection.Summarize();
    } catch (...) {
        // A failed walk leaves an empty table, not half of one. The selection goes first because
        // it points into the rows.
        Selection.Reset(false);
        Rows.clear();
        throw;
    }
}

// Reads the known cells again in place, so pointers to them stay valid, unlike with Rebuild. It
// suits changes that leave the number of rows and cells alone; row data is read only on request.
void TTETable::Refresh(bool rereadRows)
{
    if (updateCount_ >= 1) {
        refreshPending_ = true;
        return;
    }
    Selection.Reset(false);
    SaveCursor();
    if (rereadRows)
        TableWidth = 0;
    struct Finally {
        TTETable *t;
        ~Finally()
        {
            TerMarkCells(t->Window(), 0);
            t->RestoreCursor();
            t->refreshPending_ = false;
        }
    } finally{this};
    TerMarkCells(Window(), 1);
    for (auto &row : Rows) {
        if (rereadRows)
            row->Read(*this);
        for (auto &cell : row->Cells) {
            cell->Read(*this);
            if (cell->CellId == CurrentCellId || cell->IsMarked())
                Selection.push_back(cell.get());
        }
    }
    Selection.Summarize();
}

void TTETable::InsertColumn(bool before)
{
    Control()->InfoBeginUpdate();
    int t = 0, r = 0, c = 0;
    TerGetTablePos(Window(), t, r, c);
    if (!before) {
        c = c + 1;
        // To insert behind the current column, the cursor goes to the next one and the new column
        // is put before that. At the last column the move fails, before becomes false and the
        // column is added at the end.
        before = TerPosTable(Window(), t, r, c, 0, 0);
    }
    TerInsertTableCol(Window(), before, -1, TerUnchanged);
    // In both cases c is the index of the new column, so the cursor ends up in it.
    TerPosTable(Window(), t, r, c, 0, 0);
    Rebuild();
    Control()->InfoEndUpdate(true);
}

void TTETable::InsertRow(bool before)
{
    Control()->InfoBeginUpdate();
    int t = 0, r = 0, c = 0;
    TerGetTablePos(Window(), t, r, c);
    if (!before) {
        r = r + 1;
        // As with columns, a failed move means there is no next row, and the new one goes behind
        // the current row.
        before = TerPosTable(Window(), t, r, c, 0, 0);
    }
    TerInsertTableRow(Window(), before, TerUnchanged);
    TerPosTable(Window(), t, r, c, 0, 0);
    Rebuild();
    Control()->InfoEndUpdate(true);
}

void TTETable::MergeCells()
{
    TerCommand(Window(), ID_MERGE_CELLS);
    Rebuild();
}

void TTETable::DeleteCells(int kind)
{
    TerDeleteCells(Window(), kind, TerUnchanged);
    // Once the table itself is deleted there is nothing left to walk.
    if (kind != DEL_TABLE)
        Rebuild();
}

void TTETable::SelectTable() { TerSelectTable(Window(), TerUnchanged, false); }

bool TTETable::SelectColumn(int n)
{
    // Callers count columns from 1, the engine's positions from 0.
    if (n < 1 || !TerPosTable3(Window(), TableId, 0, n - 1, 0, 0))
        return false;
    TerSelectCol(Window(), TerUnchanged);
    // The selection has changed but the structure has not, so the cells are only read again for
    // their marks.
    Refresh(false);
    return true;
}

bool TTETable::SelectRow(int n)
{
    if (n < 1 || !TerPosTable3(Window(), TableId, n - 1, 0, 0, 0))
        return false;
    TerSelectRow(Window(), TerUnchanged);
    Refresh(false);
    return true;
}

void TTETable::SetCellColor(uint32_t colour) { TerCellColor(Window(), CELL_SEL, colour, TerUnchanged); }

void TTETable::SetBorderColor(uint32_t colour)
{
    TerCellBorderColor(Window(), CELL_SEL, colour, colour, colour, colour, TerUnchanged);
}

void TTETable::SetBorders(uint32_t flags, int width)
{
    // A side missing from flags gets width 0 and so loses its border: 0x30 with width 20 draws top
    // and bottom and clears left and right.
    TerCellBorder(Window(), CELL_SEL, (flags & 0x10) ? width : 0, (flags & 0x20) ? width : 0, (flags & 0x40) ? width : 0,
                  (flags & 0x80) ? width : 0, TerUnchanged);
}

void TTETable::SetCellMargins(bool wholeTable, int left, int top, int right, int bottom)
{
    // A negative margin means leave this side; with four of them there is nothing to do.
    if (left < 0 && top < 0 && right < 0 && bottom < 0)
        return;
    BeginTableUpdate();
    const int target = wholeTable ? CELL_TABLE : CELL_SEL;
    bool any = false;
    // The call stands before the || so that it runs for each side, even when an earlier one has
    // already set any.
    if (left >= 0) any = TerSetCellParam(Window(), target, CP_MARGIN_LEFT, left, 0) || any;
    if (top >= 0) any = TerSetCellParam(Window(), target, CP_MARGIN_TOP, top, 0) || any;
    if (bottom >= 0) any = TerSetCellParam(Window(), target, CP_MARGIN_BOTTOM, bottom, 0) || any;
    if (right >= 0) any = TerSetCellParam(Window(), target, CP_MARGIN_RIGHT, right, 0) || any;
    // The table update is still open, so this only notes the rebuild, which EndTableUpdate then
    // performs once.
    if (any)
        Rebuild();
    EndTableUpdate();
    Control()->InfoUpdateModified();
}

void TTETable::SetVertAlign(int a)
{
    // A mixed selection reads as null, which differs from any value, so choosing an alignment for
    // it is always applied.
    if (!Differs(Selection.GetCellValue(1), a))
        return;
    TerCellVertAlign(Window(), CELL_SEL, a == 1 ? uint32_t(CFLAG_VALIGN_CTR) : a == 2 ? uint32_t(CFLAG_VALIGN_BOT) : 0u, TerUnchanged);
    Refresh(false);
}

void TTETable::SetKeepTogether(bool on)
{
    if (!Differs(Selection.GetRowValue(1), on))
        return;
    Control()->InfoBeginUpdate();
    for (TTECell *c : Selection)
        TerSetRowKeep(Window(), c->CellId, on, false);
    Control()->InfoEndUpdate(true);
    Control()->InfoUpdateModified();
    Refresh(true);
}

void TTETable::SetHeaderRow(bool on)
{
    if (!Differs(Selection.GetRowValue(2), on))
        return;
    Control()->InfoBeginUpdate();
    // The engine marks the rows of the selection, as many times as there are selected cells.
    for (size_t i = 0; i < Selection.size(); ++i)
        TerSetHdrRow(Window(), on, false);
    Control()->InfoEndUpdate(true);
    Control()->InfoUpdateModified();
    Refresh(true);
}

void TTETable::SetRowHeight(int height, int kind)
{
    // Nothing is sent only when both kind and height agree with the whole selection.
    if (!Differs(Selection.GetRowValue(3), kind) && !Differs(Selection.GetRowValue(0), height))
        return;
    TerRowHeight(Window(), kind == 2 ? -height : height, 0, TerUnchanged);
    Refresh(true);
}

void TTETable::SetRowPosition(int alignment, int indent)
{
    if (alignment == RowAlignment && indent == RowIndent)
        return;
    const int code = alignment == 1 ? ROW_CENTER : alignment == 2 ? ROW_RIGHT : ROW_LEFT;
    // The indent is passed on for left-aligned rows only; centred and right-aligned ones get 0.
    TerRowPositionEx(Window(), code, code == int(ROW_LEFT) ? indent : 0, -1, TerUnchanged);
    Rebuild();
}

// Scales the cells of each row by the new width over the old. The last cell takes what is left, so
// rounding cannot change the total: 100, 100 and 101 scaled from 301 to 200 become 66, 66 and 68.
// The cached widths stay as they were until the final Rebuild, so all rows are scaled from the old
// figures.
void TTETable::SetTableWidth(int w)
{
    if (w == TableWidth)
        return;
    const int old = TableWidth;
    Control()->InfoBeginUpdate();
    for (auto &row : Rows) {
        const int n = int(row->Cells.size());
        int sum = 0;
        for (int i = 0; i < n; ++i) {
            int width;
            if (i == n - 1)
                width = w - sum;
            else if (old > 0)
                width = RoundEven(double(w) / old * row->Cells[size_t(i)]->Width);
            else
                width = w / n;  // no recorded width: equal shares
            // CELL_SEL works where the cursor is, so it is placed in the cell before the width is
            // set.
            TerPosTable3(Window(), TableId, row->Index, i, 0, 0);
            TerCellWidth(Window(), CELL_SEL, width, -1, false);
            TerSetCellParam(Window(), CELL_SEL, CP_WIDTH, width, 0);
            sum += width;
        }
    }
    Control()->InfoEndUpdate(true);
    Control()->InfoUpdateModified();
    Rebuild();
}

void TTETable::SetColumnWidth(int w)
{
    if (!Differs(Selection.ColumnWidth(), w))
        return;
    TerCellWidth(Window(), CELL_COL, w, -1, TerUnchanged);
    Refresh(false);
}

// Counts columns from 1 along the cell's own row, a span of 0 counting as 1. A cell with span 2
// after a single one covers columns 2 to 3, and the cells of all rows touching those are returned.
std::vector<TTECell *> TTETable::CellsInColumnOf(const TTECell &cell) const
{
    int c = 1;
    for (const auto &other : cell.Row->Cells) {
        if (other.get() == &cell)
            break;
        c += std::max(other->ColSpan, 1);
    }
    return CellsInColumns(c, c + std::max(cell.ColSpan, 1) - 1, -1);
}

std::vector<TTECell *> TTETable::CellsInColumns(int first, int last, int rowIndex) const
{
    std::vector<TTECell *> out;
    for (const auto &row : Rows) {
        if (rowIndex >= 0 && row->Index != rowIndex)
            continue;
        int c = 1;
        for (const auto &cell : row->Cells) {
            // The cell covers columns c to d and is taken when that range overlaps first to last.
            const int d = c + std::max(cell->ColSpan, 1) - 1;
            if (c <= last && d >= first) {
                out.push_back(cell.get());
                // At most one cell per row is returned, the leftmost that overlaps.
                break;
            }
            c = d + 1;
        }
    }
    return out;
}

// Works because ids are consecutive within a row: with 12 as the first cell, cell 14 has index 2.
int TTETable::CellIndexInRow(const TTECell &cell) const { return cell.CellId - cell.Row->Cells.front()->CellId; }

// ---- pictures ----

TTEImage::TTEImage(TTEInfoControl *control, int pictId) : TTEInfoBase(control), pictId_(pictId) {}

bool TTEImage::AnyChange() const
{
    return wrapChanged_ || distanceChanged_ || aspectChanged_ || sizeChanged_ || positionChanged_ || vertAlignChanged_ ||
           cropChanged_;
}

void TTEImage::ClearChanges()
{
    wrapChanged_ = distanceChanged_ = aspectChanged_ = sizeChanged_ = positionChanged_ = vertAlignChanged_ = cropChanged_ =
        false;
}

// Replaces the cached values with the engine's and clears the change flags, so edits not yet
// applied are lost.
void TTEImage::Read()
{
    HTerWnd w = Window();
    Control()->InfoBeginUpdate();
    width_ = TerGetFontParam(w, pictId_, FP_WIDTH);
    height_ = TerGetFontParam(w, pictId_, FP_HEIGHT);
    int align = 0;
    TerGetPictInfo(w, pictId_, pictureInfo_, bounds_, align, aspectFree_);
    // Anything but middle and top counts as bottom, and Apply maps the three codes back.
    vertAlign_ = align == ALIGN_MIDDLE ? 1 : align == ALIGN_TOP ? 0 : 2;
    crop_[0] = TerGetPictCropping(w, pictId_, CROP_LEFT);
    crop_[1] = TerGetPictCropping(w, pictId_, CROP_TOP);
    crop_[2] = TerGetPictCropping(w, pictId_, CROP_RIGHT);
    crop_[3] = TerGetPictCropping(w, pictId_, CROP_BOTTOM);
    frameId_ = TerGetFontParam(w, pictId_, FP_FRAME_ID);
    // 0 is a picture in the text line. 1 and 2 both let no text wrap and differ only in the
    // z-order, where a negative one gives 2; 3 and 4 are the two real wrapping modes.
    wrap_ = 0;
    if (frameId_ > 0 && TerGetFontParam(w, pictId_, FP_FLOATING) != 0) {
        const int m = TerGetFrameParam(w, frameId_, FRP_WRAP);
        if (m == FWRAP_TOPBOT)
            wrap_ = 3;
        else if (m == FWRAP_SQUARE)
            wrap_ = 4;
        else
            wrap_ = TerGetFrameParam(w, frameId_, FRP_ZORDER) < 0 ? 2 : 1;
    }
    ReadFrame();
    ClearChanges();
    Control()->InfoEndUpdate(true);
}

void TTEImage::ReadFrame()
{
    // Outside a floating frame there is nothing to ask for, and the last known position stays.
    if (frameId_ <= 0 || wrap_ == 0)
        return;
    zOrder_ = TerGetFrameParam(Window(), frameId_, FRP_ZORDER);
    textDistance_ = TerGetFrameParam(Window(), frameId_, 5);
    int fw = 0, fh = 0;
    TerGetFrameSize(Window(), frameId_, left_, top_, fw, fh);
}

// Gives the picture the frame that wrap_ asks for, or takes it out of one. With absolute the
// passed position is used; without it, left and top are overwritten with the position found
// through the engine. The cursor is restored on every way out.
void TTEImage::PlaceFrame(bool readAll, bool absolute, int left, int top)
{
    HTerWnd w = Window();
    Control()->InfoBeginUpdate();
    int line = 0, col = 0;
    GetTerCursorPos(w, line, col);
    struct Finally {
        TTEImage *self;
        HTerWnd w;
        int line, col;
        ~Finally()
        {
            SetTerCursorPos(w, line, col, TerUnchanged);
            self->Control()->InfoEndUpdate(true);
        }
    } finally{this, w, line, col};
    if (!absolute) {
        int offset = 0;
        // A picture in the text line has no frame whose position could be read, so it is made to
        // float first. The frame id is then asked for again, since that call creates the frame.
        if (frameId_ <= 0) {
            TerSetPictFrame2(w, pictId_, PFRAME_FLOAT, 0, 0, TerUnchanged);
            frameId_ = TerGetFontParam(w, pictId_, FP_FRAME_ID);
            int x = 0, y = 0;
            TerTextPosToPix(w, 2, line, col, x, y);
            offset = TerScrToTwipsX(w, x);
        }
        assert(frameId_ > 0 && "the engine made the picture float");
        if (frameId_ <= 0)
            return;
        int fw = 0, fh = 0;
        TerGetFrameSize(w, frameId_, left, top, fw, fh);
        left += offset;
    } else if (frameId_ <= 0) {
        return;
    }
    TerSetPictFrame2(w, pictId_, wrap_ != 0 ? PFRAME_FIXED : PFRAME_NONE, left, top, TerUnchanged);
    // The id is read again after the frame kind was set, because ReadFrame and the rest of Apply
    // go on with it.
    frameId_ = TerGetFontParam(w, pictId_, FP_FRAME_ID);
    // For a picture back in the text line ReadFrame returns at once, so the position is kept here.
    if (wrap_ == 0 && !absolute) {
        left_ = left;
        top_ = top;
    }
    if (readAll)
        Read();
    else
        ReadFrame();
}

// Sends the noted changes to the engine, the frame first because the wrap settings need its id.
// While an update is open it does nothing, and EndUpdate calls it again.
void TTEImage::Apply()
{
    if (updateCount_ > 0)
        return;
    HTerWnd w = Window();
    const bool any = AnyChange();
    // The first argument is false because a full Read at this point would clear the flags that the
    // steps below still test.
    if ((wrapChanged_ || positionChanged_) && (wrap_ != 0 || frameId_ > 0))
        PlaceFrame(false, positionChanged_, left_, top_);
    if (wrapChanged_ && wrap_ != 0) {
        assert(frameId_ > 0 && "a floating picture has a frame");
        switch (wrap_) {
        case 1:
            TerSetFrameParam(w, frameId_, FRP_WRAP, FWRAP_NONE);
            TerSetFrameParam(w, frameId_, FRP_ZORDER, zOrder_ + 1);
            break;
        case 2:
            TerSetFrameParam(w, frameId_, FRP_WRAP, FWRAP_NONE);
            TerSetFrameParam(w, frameId_, FRP_ZORDER, zOrder_ - 1);
            break;
        case 3: TerSetFrameParam(w, frameId_, FRP_WRAP, FWRAP_TOPBOT); break;
        case 4: TerSetFrameParam(w, frameId_, FRP_WRAP, FWRAP_SQUARE); break;
        default: break;
        }
    }
    if (sizeChanged_)
        TerSetPictSize(w, pictId_, -width_, -height_);
    // Vertical alignment applies only to a picture in the text line. The same call carries the
    // aspect flag, so a change of that sends the alignment along too.
    if ((vertAlignChanged_ && wrap_ == 0) || aspectChanged_) {
        const int code = vertAlign_ == 0 ? ALIGN_TOP : vertAlign_ == 1 ? ALIGN_MIDDLE : ALIGN_BOT;
        TerSetPictInfo(w, pictId_, pictureInfo_, code, aspectFree_);
    }
    if (cropChanged_)
        TerSetPictCropping(w, pictId_, crop_[0], crop_[1], crop_[2], crop_[3], TerUnchanged);
    if (distanceChanged_ && frameId_ > 0)
        TerSetFrameTextDist(w, frameId_, textDistance_);
    if (any) {
        // Takes over what the engine made of the changes and clears the flags, so the next Apply
        // does not send them again.
        Read();
        Control()->InfoUpdateModified();
    }
}

// Between this and EndUpdate the setters only note their changes, which then go out in a single
// Apply.
void TTEImage::BeginUpdate()
{
    if (updateCount_++ == 0)
        Control()->InfoBeginUpdate();
}

void TTEImage::EndUpdate()
{
    if (updateCount_ <= 0 || --updateCount_ > 0)
        return;
    // The counter has already reached 0, so Apply gets past its own check.
    if (AnyChange())
        Apply();
    Control()->InfoEndUpdate(true);
}

void TTEImage::Reload()
{
    ClearChanges();
    Read();
}

void TTEImage::SetLeft(int v)
{
    if (v == left_) return;
    left_ = v;
    positionChanged_ = true;
    Apply();
}

void TTEImage::SetTop(int v)
{
    if (v == top_) return;
    top_ = v;
    positionChanged_ = true;
    Apply();
}

void TTEImage::SetWidth(int v)
{
    if (v == width_) return;
    // A picture without a size has no proportion to keep: the other side stays.
    if (KeepAspect() && width_ != 0 && height_ != 0)
        height_ = RoundEven(double(v) * height_ / width_);
    // Assigned last, because the proportion above needs the old width: 200 x 100 set to a width of
    // 300 gets a height of 150.
    width_ = v;
    sizeChanged_ = true;
    Apply();
}

void TTEImage::SetHeight(int v)
{
    if (v == height_) return;
    if (KeepAspect() && width_ != 0 && height_ != 0)
        width_ = RoundEven(double(v) / (double(height_) / width_));
    // As with the width, the old height has to last until the width is computed: 200 x 100 set to
    // a height of 50 gets a width of 100.
    height_ = v;
    sizeChanged_ = true;
    Apply();
}

void TTEImage::SetCrop(int left, int top, int right, int bottom)
{
    if (left == crop_[0] && top == crop_[1] && right == crop_[2] && bottom == crop_[3]) return;
    crop_[0] = left;
    crop_[1] = top;
    crop_[2] = right;
    crop_[3] = bottom;
    cropChanged_ = true;
    Apply();
}

void TTEImage::SetKeepAspect(bool keep)
{
    if (keep == KeepAspect()) return;
    // The engine's flag has the opposite sense: 1 lets the sides change independently.
    aspectFree_ = keep ? 0 : 1;
    aspectChanged_ = true;
    Apply();
}

void TTEImage::SetWrap(uint8_t wrap)
{
    if (wrap == wrap_) return;
    wrap_ = wrap;
    wrapChanged_ = true;
    Apply();
}

void TTEImage::SetVertAlign(uint8_t alignment)
{
    if (alignment == vertAlign_) return;
    vertAlign_ = alignment;
    vertAlignChanged_ = true;
    Apply();
}

void TTEImage::SetTextDistance(int distance)
{
    if (distance == textDistance_) return;
    textDistance_ = distance;
    distanceChanged_ = true;
    Apply();
}

// ---- list levels ----

namespace {
// The position in this table is the level's NumberKind, and both conversions below use it, so
// entries must not change places.
constexpr int kListCodes[] = {LIST_NONE, LIST_DEC, LIST_UPR_ROMAN, LIST_LWR_ROMAN, LIST_UPR_ALPHA, LIST_LWR_ALPHA, 22, LIST_BULLET};
constexpr int kOptionBits[] = {0x01, 0x10, 0x08, 0x20};
} // namespace

// An unknown kind becomes LIST_DEC, and KindOfCode answers an unknown code with 1, the kind of
// LIST_DEC.
int TTENumberingInfo::CodeOfKind(uint8_t kind) { return kind < 8 ? kListCodes[kind] : LIST_DEC; }

uint8_t TTENumberingInfo::KindOfCode(int code)
{
    for (uint8_t k = 0; k < 8; ++k)
        if (kListCodes[k] == code)
            return k;
    return 1;
}

// Option bit i stands for the engine bit kOptionBits[i]: options 0x05 are bits 0 and 2 and give
// 0x01 | 0x08 = 0x09. OptionsOfFlags goes the other way.
int TTENumberingInfo::FlagsOfOptions(uint8_t options)
{
    int f = 0;
    for (int i = 0; i < 4; ++i)
        if (options & (1u << i))
            f |= kOptionBits[i];
    return f;
}

uint8_t TTENumberingInfo::OptionsOfFlags(int flags)
{
    uint8_t o = 0;
    for (int i = 0; i < 4; ++i)
        if (flags & kOptionBits[i])
            o |= uint8_t(1u << i);
    return o;
}

TTENumberingInfo::TTENumberingInfo(TTEInfoControl *control) : control_(control) {}

void TTENumberingInfo::ReadLevel(int listId, int level)
{
    HTerWnd w = control_->InfoWindow();
    int start = 1, code = 0, after = 0, font = -1, flags = 0;
    std::u16string text;
    TerGetListLevelInfoU(w, -1, listId, level, start, code, after, text, font, flags);
    // The text is cut at its terminator, or the null characters behind it would become part of
    // LevelText.
    if (const size_t z = text.find(u'\0'); z != std::u16string::npos)
        text.resize(z);
    StartAt = start;
    NumberKind = KindOfCode(code);
    CharAfter = uint8_t(after & 0xFF);
    // The engine delivers UTF-16, while LevelText is kept as UTF-8.
    LevelText = QString::fromStdU16String(text).toStdString();
    FontId = font;
    Options = OptionsOfFlags(flags);
    // Each read makes a new font object, so a pointer to the earlier one must not be kept.
    Font = std::make_unique<TTECharacterInfo>(control_);
    Font->ReadFont(FontId);
    // An edit of the font thereby marks the level too, and Apply of the whole list picks it up.
    // The handler holds this object's address, so the level must not move while its font exists.
    Font->OnChange = [this](TTECharacterInfo &) { Modified = true; };
    Modified = false;
}

void TTENumberingInfo::WriteLevel(int listId, int level)
{
    HTerWnd w = control_->InfoWindow();
    const int code = CodeOfKind(NumberKind);
    const int flags = FlagsOfOptions(Options);
    // A new engine font is made only after an edit; otherwise the id that was read goes back
    // unchanged. Mixed or missing styles count as off.
    if (Font && Font->Changed) {
        auto bit = [&](int slot, uint32_t b) { return BoolOf(Font->GetValue(slot)) ? b : 0u; };
        const uint32_t style = bit(2, ST_BOLD) | bit(3, ST_ITALIC) | bit(4, ST_ULINE) | bit(5, ST_STRIKE) |
                               bit(6, ST_SUPSCR) | bit(7, ST_SUBSCR);
        FontId = TerCreateFont(w, -1, -1, Font->GetValue(0).toString().toStdString(), IntOf(Font->GetValue(1), 0), style, 0,
                               0xFFFFFF, 0, 0);
        Font->Changed = false;
    }
    if (code == LIST_NONE)
        TerSetListBullet(w, -1, LIST_NONE, level, StartAt, 0, "-", 0);
    else
        TerEditListLevel(w, -1, listId, level, StartAt, code, CharAfter, LevelText, FontId, flags);
    Modified = false;
}

void TTENumberingInfo::SetStartAt(int v)
{
    // Limited before the comparison, so 0 on a level that starts at 1 is no change.
    v = std::max(v, 1);
    if (v != StartAt) { StartAt = v; Modified = true; }
}
void TTENumberingInfo::SetNumberKind(uint8_t v)
{
    if (v != NumberKind) { NumberKind = v; Modified = true; }
}
void TTENumberingInfo::SetCharAfter(uint8_t v)
{
    if (v != CharAfter) { CharAfter = v; Modified = true; }
}
void TTENumberingInfo::SetLevelText(const std::string &v)
{
    if (v != LevelText) { LevelText = v; Modified = true; }
}
void TTENumberingInfo::SetOptions(uint8_t v)
{
    // There are only four options; other bits are cut off first, so that they cannot make equal
    // options look changed.
    v &= 0x0F;
    if (v != Options) { Options = v; Modified = true; }
}

TTENumberingInfos::TTENumberingInfos(TTEInfoControl *control, int listId) : TTEInfoBase(control), ListId(listId)
{
    // The levels are created without data or font; Read has to fill them before they show the
    // list.
    for (int i = 0; i < LevelCount; ++i)
        Levels.push_back(std::make_unique<TTENumberingInfo>(control));
}

TTENumberingInfo &TTENumberingInfos::Level(int i)
{
    assert(i >= 0 && i < LevelCount && "a list has nine levels");
    // Where asserts are compiled out, a wrong index is limited to the range: 12 gives the last
    // level.
    return *Levels[size_t(std::clamp(i, 0, LevelCount - 1))];
}

void TTENumberingInfos::Read()
{
    for (int i = 0; i < LevelCount; ++i)
        Levels[size_t(i)]->ReadLevel(ListId, i);
}

void TTENumberingInfos::Apply()
{
    // The numbering command is sent only when the menu state does not already show it as selected.
    if (!TerMenuSelect2(Window(), ID_NUMBERING))
        TerCommand(Window(), ID_NUMBERING);
    for (int i = 0; i < LevelCount; ++i)
        if (Levels[size_t(i)]->Modified)
            Levels[size_t(i)]->WriteLevel(ListId, i);
}

} // namespace kelvo::wp

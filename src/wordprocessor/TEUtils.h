#pragma once
// Routines of the editing control that need no display: conversions shared by
// the document-format info classes and the dialogs, the fitted-zoom formula,
// the screen-to-twips conversion and the editor's accelerator table.

#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kelvo::wp {

// Centimetres of a length in twips, rounded to 0-3 decimals (ties to even); other
// decimals leave the value unrounded.
double TwipsToCm(int twips, int decimals);
// Null stays Null; otherwise TwipsToCm of the value (Null or unconvertible counts 0)
// as a floating-point variant.
QVariant TwipsVariantToCm(const QVariant &v, int decimals);
// Keeps in dest only the values common with source: an element of dest that is not
// Null and differs from the same element of source becomes Null.
void MergeVariantArrays(QVariantList &dest, const QVariantList &source, int count);
// 0 → 2, 1 → 1, anything else → 0.
int TriStateToTer(uint8_t b);

// MulDiv: a × b / c rounded half away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);
// Screen pixels to twips at the device's resolution; a resolution of 0 or less
// (an offscreen or misconfigured screen) counts as 96 dots per inch.
int PixelsToTwips(int pixels, int dpi);

// The fitted zoom: the percentage that shows the page's width (or the whole page)
// in a client area, limited to 20-500. No value for a page of size 0: the zoom
// stays as it is.
std::optional<int> FitZoomPercent(int clientWidth, int clientHeight, int scrollBarWidth, int pageWidthTwips,
                                  int pageHeightTwips, bool wholePage);

// One accelerator: a key (Qt::Key), its modifiers (Qt::KeyboardModifiers of Shift
// and Ctrl only) and the command it runs.
struct Accelerator {
    int key;
    int modifiers;
    int command;
};
// The editor's 42 accelerators in table order.
const std::vector<Accelerator> &EditorAccelerators();
// The command of a key and its modifiers (Shift, Ctrl; others ignored); of two
// entries for the same keys the first wins. -1 when the key has none.
int AcceleratorCommand(int key, int modifiers);

} // namespace kelvo::wp

// ---------------------------------------------------------------------------
// Format info objects: snapshots of the formats of the selection, read through
// the word-processing engine into value slots. A slot holds Null (an invalid
// QVariant) where the selected items differ; writing back touches only the
// slots that hold a value.

#include <memory>
#include <string>

namespace kelvo::ter {
class TTerWindow;
}

namespace kelvo::wp {

// What the info objects need of an editing control: its engine window, its
// update bracket, the re-reading of the modified state and its resolution.
class TTEInfoControl {
public:
    virtual ~TTEInfoControl() = default;
    virtual ter::TTerWindow *InfoWindow() const = 0;
    virtual void InfoBeginUpdate() = 0;
    virtual void InfoEndUpdate(bool repaint) = 0;
    virtual void InfoUpdateModified() = 0;
    virtual int InfoPixelsToTwips(int pixels) const = 0;
};

class TTEInfoBase {
public:
    explicit TTEInfoBase(TTEInfoControl *control);
    virtual ~TTEInfoBase() = default;
    TTEInfoBase(const TTEInfoBase &) = delete;
    TTEInfoBase &operator=(const TTEInfoBase &) = delete;
    TTEInfoControl *Control() const { return control_; }

protected:
    ter::TTerWindow *Window() const { return control_->InfoWindow(); }
    // The selection, first end before the second; false without one.
    bool Selection(int &line1, int &col1, int &line2, int &col2) const;

private:
    TTEInfoControl *control_;
};

class TTETab {
public:
    virtual ~TTETab() = default;
    int32_t Position = 0;
    uint8_t Alignment = 0;
    uint8_t Leader = 0;
};

class TTEParagraphInfo : public TTEInfoBase {
public:
    static constexpr int SlotCount = 10;
    explicit TTEParagraphInfo(TTEInfoControl *control);

    QVariant GetValue(int index) const;
    // A new array starts with every slot at 0 (which Apply writes): callers that fill an
    // object for Apply set slots 0 to 7, Null for those to leave unchanged.
    void SetValue(int index, const QVariant &value);
    bool HasValues() const { return hasValues_; }

    void ReadFromSelection(bool withTabs);
    void ReadParagraph(int lineOrParagraph, bool withTabs);
    void ReadTabs(int lineOrParagraph);
    int ParaIdOfLine(int line) const;
    bool SelectionHasParagraphMark() const;
    void Apply();

    int GetDefTabWidth();
    void SetDefTabWidth(int width);
    void SetTab(const TTETab &tab);
    void ClearTab(const TTETab &tab);
    void ClearAllTabs();

    std::vector<std::unique_ptr<TTETab>> Tabs;
    int FirstParaId = -1;

private:
    QVariantList values_;
    bool hasValues_ = false;
    bool firstRead_ = true;
    int defTabWidth_ = 0;
};

class TTECharacterInfo : public TTEInfoBase {
public:
    static constexpr int SlotCount = 8;
    explicit TTECharacterInfo(TTEInfoControl *control);

    QVariant GetValue(int index) const;
    void SetValue(int index, const QVariant &value);
    bool HasValues() const { return hasValues_; }
    void ReadFromSelection(bool useSelection);
    void ReadFont(int fontId);

    // A font as the dialogs hand it over: name, size in points and the four styles.
    struct FontData {
        std::string name;
        int size = 0;
        bool bold = false, italic = false, underline = false, strikeout = false;
    };
    void LoadFromFont(const FontData &font);
    void AssignToFont(FontData &font) const;

    bool Changed = false;
    std::function<void(TTECharacterInfo &)> OnChange;

private:
    void DoChange();
    QVariantList values_;
    bool hasValues_ = false;
    bool firstRead_ = true;
};

class TTETable;
class TTERow;

class TTECell {
public:
    static constexpr int SlotCount = 6;
    TTECell(TTERow *row, int cellId) : Row(row), CellId(cellId) {}
    void Read(TTETable &table);
    QVariantList Values() const;
    int VertAlign() const;
    bool IsMarked() const { return (Flags & 0x3) != 0; }
    bool IsMarkExcluded() const { return (Flags & 0x10) != 0; }

    TTERow *Row;
    int CellId;
    int NextCellId = -1;
    int Width = 0;
    uint32_t Flags = 0;
    int ColSpan = 1;
    int MarginLeft = 0, MarginTop = 0, MarginRight = 0, MarginBottom = 0;
    uint32_t BorderFlags = 0;  // 0x40 left, 0x80 right, 0x10 top, 0x20 bottom
};

class TTERow {
public:
    static constexpr int SlotCount = 5;
    TTERow(TTETable *table, int index) : Index(index), Table(table) {}
    void Read(TTETable &table);
    TTECell *AddCell(int cellId);
    QVariantList Values() const;

    int RowId = -1;
    int Index;
    int NextRowId = -1;
    std::vector<std::unique_ptr<TTECell>> Cells;
    int Height = 0;
    uint8_t HeightKind = 0;  // 0 automatic, 1 at least, 2 exact
    int MinHeight = 0;
    bool KeepTogether = false;
    bool Header = false;
    TTETable *Table;
};

class TTETableSelection : public std::vector<TTECell *> {
public:
    explicit TTETableSelection(TTETable *table) : table_(table) {}
    void Reset(bool keepCells);
    void Summarize();
    QVariant GetCellValue(int index) const;
    QVariant GetRowValue(int index) const;
    uint32_t BorderFlags() const;
    QVariant ColumnWidth() const { return columnWidth_; }
    bool HeaderAllowed() const { return headerAllowed_; }

private:
    QVariantList cellValues_, rowValues_;
    bool hasCellValues_ = false, hasRowValues_ = false;
    QVariant columnWidth_;
    TTETable *table_;
    bool headerAllowed_ = true;
};

class TTETable : public TTEInfoBase {
public:
    TTETable(TTEInfoControl *control, int tableId);

    void BeginTableUpdate();
    void EndTableUpdate();
    void Rebuild();
    void Refresh(bool rereadRows);
    void SaveCursor();
    void RestoreCursor();
    TTERow *AddRow();
    void InsertColumn(bool before);
    void InsertRow(bool before);
    void MergeCells();
    void DeleteCells(int kind);
    void SelectTable();
    bool SelectColumn(int n);
    bool SelectRow(int n);
    void SetCellColor(uint32_t colour);
    void SetBorderColor(uint32_t colour);
    void SetBorders(uint32_t flags, int width);
    void SetCellMargins(bool wholeTable, int left, int top, int right, int bottom);
    void SetVertAlign(int alignment);
    void SetKeepTogether(bool on);
    void SetHeaderRow(bool on);
    void SetRowHeight(int height, int kind);
    void SetRowPosition(int alignment, int indent);
    void SetTableWidth(int width);
    void SetColumnWidth(int width);
    std::vector<TTECell *> CellsInColumnOf(const TTECell &cell) const;
    std::vector<TTECell *> CellsInColumns(int first, int last, int rowIndex) const;
    int CellIndexInRow(const TTECell &cell) const;

    int TableId;
    std::vector<std::unique_ptr<TTERow>> Rows;
    TTETableSelection Selection;
    int CurrentCellId = -1;
    int RowIndent = 0;
    int TableWidth = 0;
    uint8_t RowAlignment = 0;

private:
    friend class TTERow;
    friend class TTECell;
    int savedLine_ = 0, savedCol_ = 0;
    bool savedSelection_ = false;
    int savedSel_[4] = {0, 0, 0, 0};
    int updateCount_ = 0;
    bool rebuildPending_ = false, refreshPending_ = false;
};

class TTEImage : public TTEInfoBase {
public:
    TTEImage(TTEInfoControl *control, int pictId);

    void Read();
    void ReadFrame();
    void PlaceFrame(bool readAll, bool absolute, int left, int top);
    void Apply();
    void BeginUpdate();
    void EndUpdate();
    void Reload();

    void SetLeft(int v);
    void SetTop(int v);
    void SetWidth(int v);
    void SetHeight(int v);
    void SetCrop(int left, int top, int right, int bottom);
    void SetKeepAspect(bool keep);
    void SetWrap(uint8_t wrap);
    void SetVertAlign(uint8_t alignment);
    void SetTextDistance(int distance);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool KeepAspect() const { return aspectFree_ == 0; }
    uint8_t Wrap() const { return wrap_; }
    uint8_t VertAlign() const { return vertAlign_; }
    int FrameId() const { return frameId_; }
    int ZOrder() const { return zOrder_; }
    int TextDistance() const { return textDistance_; }
    int PictId() const { return pictId_; }
    int Crop(int side) const { return crop_[side & 3]; }  // 0 left, 1 top, 2 right, 3 bottom
    const int (&Bounds() const)[4] { return bounds_; }

private:
    bool AnyChange() const;
    void ClearChanges();
    bool wrapChanged_ = false, distanceChanged_ = false, aspectChanged_ = false, sizeChanged_ = false,
         positionChanged_ = false, vertAlignChanged_ = false, cropChanged_ = false;
    int updateCount_ = 0;
    int pictId_;
    int pictureInfo_ = 0;
    int frameId_ = 0;
    uint8_t wrap_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int crop_[4] = {0, 0, 0, 0};
    int zOrder_ = -9999;
    uint8_t vertAlign_ = 2;
    int aspectFree_ = 0;
    int textDistance_ = 180;
    int bounds_[4] = {0, 0, 0, 0};
};

class TTENumberingInfo {
public:
    explicit TTENumberingInfo(TTEInfoControl *control);
    void ReadLevel(int listId, int level);
    void WriteLevel(int listId, int level);
    void SetStartAt(int v);
    void SetNumberKind(uint8_t v);
    void SetCharAfter(uint8_t v);
    void SetLevelText(const std::string &v);
    void SetOptions(uint8_t v);  // bits 0 to 3 of the set

    bool Modified = false;
    int StartAt = 1;
    uint8_t NumberKind = 1;
    uint8_t CharAfter = 0;
    std::string LevelText;
    int FontId = -1;
    std::unique_ptr<TTECharacterInfo> Font;
    uint8_t Options = 0;

    // The engine's number format of a kind and back (unknown codes read as Arabic).
    static int CodeOfKind(uint8_t kind);
    static uint8_t KindOfCode(int code);
    static int FlagsOfOptions(uint8_t options);
    static uint8_t OptionsOfFlags(int flags);

private:
    TTEInfoControl *control_;
};

class TTENumberingInfos : public TTEInfoBase {
public:
    static constexpr int LevelCount = 9;
    TTENumberingInfos(TTEInfoControl *control, int listId);
    TTENumberingInfo &Level(int i);
    void Read();
    void Apply();
    int ListId;
    std::vector<std::unique_ptr<TTENumberingInfo>> Levels;
};

} // namespace kelvo::wp

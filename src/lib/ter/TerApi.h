#pragma once
// The entry points of the word-processing engine, under the names and with
// the conventions the word-processor code calls: the window handle first,
// 0-based line and column or an absolute position given as the line with
// column -1, twips, Booleans as -1/0, -1 and -9999 for "unchanged", a final
// Boolean asking for a repaint. The codes are in TerCodes.h. The engine is
// linked into the program: every entry point exists.

#include <functional>
#include <string>

class QPagedPaintDevice;

#include "lib/ter/TerCodes.h"
#include "lib/ter/TerWindow.h"

namespace kelvo::ter {

// Library state. The engine is linked in: LoadTerLibrary answers true.
bool LoadTerLibrary(const std::string &path);
bool IsTerLibraryLoaded();
void UnloadTerLibrary();
// Test switch: makes the library look missing (or present again).
void SetTerLibraryMissingForTest(bool missing);

// Windows.
HTerWnd TerCreateWindowAlt(int x, int y, int width, int height, int id, void *parent, int style);
bool CloseTer(HTerWnd w, bool repaint);
bool TerRegisterMsgCallback(HTerWnd w, TerMsgCallback callback);
bool TerIgnoreCommand(HTerWnd w);
bool TerEnableRefresh(HTerWnd w, bool enable);
bool TerRepaint(HTerWnd w, bool full);
bool TerSetFlags(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags2(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags3(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags4(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags5(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags7(HTerWnd w, bool on, uint32_t mask);
bool TerSetFlags8(HTerWnd w, bool on, uint32_t mask);
int TerGetParam(HTerWnd w, int code);
bool TerSetReadOnly(HTerWnd w, bool readOnly);
bool TerSetPageBkColor(HTerWnd w, uint32_t rgb);
bool TerSetBorderColor(HTerWnd w, uint32_t rgb);
bool TerSetStatusColor(HTerWnd w, uint32_t fore, uint32_t back);
bool TerSetZoom(HTerWnd w, int percent);
bool TerSetFocus(HTerWnd w);
bool TerSetAccelHandle(HTerWnd w, void *table);
bool TerGetDeviceRes(HTerWnd w, int &resX, int &resY);
int TerScrToTwipsX(HTerWnd w, int pixels);
int TerScrLineHeight(HTerWnd w);
bool TerDocName(HTerWnd w, std::string &name);

// Content.
std::string GetTerBuffer(HTerWnd w, int &size);
bool SetTerBuffer(HTerWnd w, const char *data, int size, const char *title, bool repaint);
bool TerSetOutputFormat(HTerWnd w, int format);
bool ReadTerFile(HTerWnd w, const std::string &file);
bool SaveTerFile(HTerWnd w, const std::string &file);
bool InsertRtfBufU(HTerWnd w, const char *rtf, int length, int line, int col, bool repaint);
bool TerInsertRtfFile(HTerWnd w, const std::string &file, int line, int col, bool repaint);
bool TerIsModified(HTerWnd w);
bool TerSetModify(HTerWnd w, bool modified);
// The byte block of the window's counters; the 32-bit line count stands at offset 2152.
std::vector<uint8_t> GetTerFields(HTerWnd w);
std::vector<int> HandleToIntArray(const std::vector<uint8_t> &block);
// The text of a line; its length when text is null.
int TerGetLineU(HTerWnd w, int line, std::u16string *text, int flags);
std::u16string TerGetTextSelU(HTerWnd w, int &size);

// Commands.
bool TerCommand(HTerWnd w, int id);
// 0 when the command is enabled.
int TerMenuEnable(HTerWnd w, int id);
// Non-zero when the command is enabled.
int TerMenuEnable2(HTerWnd w, int id);
int TerMenuSelect2(HTerWnd w, int id);
// A key typed into the window: raises the notifications of a key action.
bool TerTypeKey(HTerWnd w, int keyCode, const std::u16string &text);

// Cursor and selection.
bool GetTerCursorPos(HTerWnd w, int &line, int &col);
bool SetTerCursorPos(HTerWnd w, int line, int col, bool repaint);
int TerRowColToAbs(HTerWnd w, int line, int col);
bool TerAbsToRowCol(HTerWnd w, int abs, int &line, int &col);
bool SelectTerText(HTerWnd w, int line1, int col1, int line2, int col2, bool repaint);
bool DeselectTerText(HTerWnd w, bool repaint);
bool TerGetSelection(HTerWnd w, int &line1, int &col1, int &line2, int &col2);
bool TerNormalizeBlock(HTerWnd w);
bool TerLineSelected(HTerWnd w, int line);
bool TerDeleteBlock(HTerWnd w, bool repaint);
bool InsertTerText(HTerWnd w, const std::string &text, bool repaint);
bool TerInsertTextU(HTerWnd w, const std::u16string &text, int fontId, int paraId, bool repaint);
bool TerGetCaretPos(HTerWnd w, int &x, int &y);
bool TerSetCaretPos(HTerWnd w, int x, int y);
bool TerTextPosToPix(HTerWnd w, int kind, int line, int col, int &x, int &y);
bool TerPixToTextPos(HTerWnd w, int kind, int x, int y, int &line, int &col);
bool TerPosLineAtTop(HTerWnd w, int line, bool repaint);
bool TerPosBodyText(HTerWnd w, int section, int a, int b);

// Search.
// Finds text from position start; the match's absolute position and length come back.
bool TerSearchReplaceU(HTerWnd w, const std::u16string &search, const std::u16string &replace, int flags, int start,
                       int &foundPos, int &foundLen);
// Replaces [start, end] when flags hold SRCH_REPLACE; otherwise finds from start. Answers the match position or -1.
int TerSearchReplace2(HTerWnd w, const std::string &search, const std::string *replace, int flags, int start, int end);

// Characters.
bool SetTerFont(HTerWnd w, const std::string &name, bool repaint);
bool SetTerPointSize(HTerWnd w, int size, bool repaint);  // points; negative: twips
bool SetTerCharStyle(HTerWnd w, uint32_t style, bool on, bool repaint);
bool SetTerColor(HTerWnd w, uint32_t rgb, bool repaint);
bool SetTerBkColor(HTerWnd w, uint32_t rgb, bool repaint);
bool SetTerDefaultFont(HTerWnd w, const std::string &name, int points, uint32_t style, uint32_t color, bool repaint);
int TerCreateFont(HTerWnd w, int baseFont, int unused, const std::string &name, int points, uint32_t style, uint32_t color,
                  uint32_t bkColor, int fieldId, int auxId);
// Size in points (the callers multiply by 20 for twips).
bool GetFontInfo(HTerWnd w, int fontId, std::string &name, int &points, uint32_t &style);
int TerGetCurFont(HTerWnd w, int line, int col);
int TerGetEffectiveFont(HTerWnd w);
int TerGetFontParam(HTerWnd w, int fontId, int code);
bool TerSetCharAuxId(HTerWnd w, int auxId, bool repaint);
bool TerSetWaveUnderline(HTerWnd w, int line, int col1, int col2, bool on, bool repaint);
bool TerSetWaveUnderline2(HTerWnd w, uint32_t color, int line, int col1, int col2, bool on, bool repaint);

// Paragraphs.
bool SetTerParaFmt(HTerWnd w, uint32_t flags, bool on, bool repaint);
bool TerSetParaIndent(HTerWnd w, int left, int right, int first, bool repaint);
bool TerSetParaSpacing2(HTerWnd w, int before, int after, int between, int percent, bool repaint);
// outputs: 1 left, 2 right, 3 first, 4 tab id, 5 border id, 6 shading, 7 style id, 8 list, 9 before, 10 after,
// 11 between (exact < 0, at least > 0, 0 proportional), 12 flags, 13 level, 14 list id, 15 extra spacing %.
bool TerGetParaInfo4(HTerWnd w, int lineOrPara, int unused, int (&o)[15]);
bool TerGetLineInfo(HTerWnd w, int line, int (&o)[8]);  // o[0] paragraph id, o[1] cell id (0 outside tables)
int TerGetLineParam(HTerWnd w, int line, int code);
bool TerSetTab(HTerWnd w, int align, int pos, int leader, bool repaint);
bool ClearTab(HTerWnd w, int pos, bool repaint);
bool ClearAllTabs(HTerWnd w, bool repaint);
int TerGetTabStop2(HTerWnd w, int isParaId, int lineOrPara, int unused, int &a, int &b, int &c);
bool TerGetTabStop(HTerWnd w, int lineOrPara, int index, int &pos, int &align, int &leader);
bool TerSetDefTabWidth(HTerWnd w, int width, bool repaint);
bool TerSetParaBkColor(HTerWnd w, int unused, uint32_t rgb, bool repaint);
bool TerSetParaBorderColor(HTerWnd w, uint32_t rgb, bool repaint);

// Tables.
bool TerSetDefaultCellBorderWidth(HTerWnd w, int outer, int inner);
bool TerCreateTable(HTerWnd w, int rows, int cols, bool repaint);
// outputs: o1 row id, o2 previous cell, o3 next cell (-1 at the row end), o4 width, o5 column, o6 row index,
// o7 table id, o8 column span, o9 flags.
bool TerGetCellInfo(HTerWnd w, int cellId, int (&o)[9]);
// outputs: o1 height (pixels), o2 minimum height (exact < 0), o3 first cell, o4 previous row, o5 next row (-1 at end),
// o6 indent, o7 flags, o8 cell count, o9 width.
bool TerGetRowInfo(HTerWnd w, int rowId, int (&o)[9]);
int TerGetCellParam(HTerWnd w, int code, int cellId);
bool TerSetCellParam(HTerWnd w, int target, int code, int value, int unused);
bool TerGetCellBorderWidth(HTerWnd w, int cellId, int &left, int &right, int &top, int &bottom);
bool TerPosTable(HTerWnd w, int table, int row, int col, int a, int b);
bool TerPosTable3(HTerWnd w, int tableId, int row, int col, int a, int b);
bool TerGetTablePos(HTerWnd w, int &table, int &row, int &col);
int TerGetTableId(HTerWnd w, int rowId);
bool TerSetTableId(HTerWnd w, int rowId, int tableId);
bool TerInsertTableRow(HTerWnd w, bool before, bool repaint);
bool TerInsertTableCol(HTerWnd w, bool before, int unused, bool repaint);
bool TerDeleteCells(HTerWnd w, int kind, bool repaint);
bool TerCellBorder(HTerWnd w, int target, int top, int bottom, int left, int right, bool repaint);
bool TerCellBorderColor(HTerWnd w, int target, uint32_t top, uint32_t bottom, uint32_t left, uint32_t right, bool repaint);
bool TerCellColor(HTerWnd w, int target, uint32_t rgb, bool repaint);
bool TerCellWidth(HTerWnd w, int target, int width, int unused, bool repaint);
bool TerCellVertAlign(HTerWnd w, int target, uint32_t flag, bool repaint);
bool TerRowHeight(HTerWnd w, int height, int unused, bool repaint);
bool TerSetHdrRow(HTerWnd w, bool on, bool repaint);
bool TerSetRowKeep(HTerWnd w, int rowId, bool on, bool repaint);
bool TerRowPositionEx(HTerWnd w, int code, int indent, int unused, bool repaint);
bool TerSelectTable(HTerWnd w, bool select, bool repaint);
bool TerSelectRow(HTerWnd w, bool repaint);
bool TerSelectCol(HTerWnd w, bool repaint);
bool TerMarkCells(HTerWnd w, int mark);

// Fields, input fields and tags (bookmarks).
bool TerInsertFieldU(HTerWnd w, const std::string &code, const std::u16string &text, int flags);
// Answers the length of the field's code (kind 6) or text (kind 7) at the cursor; fills text when given.
int TerGetFieldU(HTerWnd w, int fieldId, int unused, int kind, std::u16string *text = nullptr);
bool TerLocateField(HTerWnd w, int kind, const std::string &code, int unused, bool exact);
bool TerChangeFieldU(HTerWnd w, const std::string &code, const std::u16string &text, bool repaint);
bool TerChangeFieldRtfU(HTerWnd w, const std::string &code, const std::string &rtf, int length, bool repaint);
bool TerDeleteField(HTerWnd w, bool repaint);
int TerInsertTextInputField(HTerWnd w, const std::string &name, const std::string &text, int a, int b,
                            const std::string &font, int twips, uint32_t style, int c, bool repaint, int d);
int TerLocateInputField(HTerWnd w, int kind, int id);
bool TerGetInputFieldInfo(HTerWnd w, int id, std::string &name);
bool TerGetTextFieldInfo(HTerWnd w, int id, std::string &text, std::string &font, int &twips, uint32_t &style);
bool TerSetTextFieldInfo(HTerWnd w, int id, const std::string *text, const std::string *font, int twips, uint32_t style);
bool TerSetTag(HTerWnd w, int line, int col, const std::string &name, int a, int aux, int b);
bool TerPosTag(HTerWnd w, const std::string &name, int &line, int &col);
bool TerDeleteTag(HTerWnd w, int line, int col, const std::string &name);

// Pictures and frames.
int TerInsertPictureFile(HTerWnd w, const std::string &file, bool embed, int align, bool repaint);
int TerPastePicture(HTerWnd w, int format, const QImage &image, int a, int b, bool repaint);
bool TerGetPictInfo(HTerWnd w, int pictId, int &style, int (&rect)[4], int &align, int &aspect);
bool TerSetPictInfo(HTerWnd w, int pictId, int style, int align, int aspect);
bool TerSetPictSize(HTerWnd w, int pictId, int width, int height);  // negative: twips
bool TerSetPictFrame2(HTerWnd w, int pictId, int kind, int left, int top, bool repaint);
bool TerSetPictCropping(HTerWnd w, int pictId, int left, int top, int right, int bottom, bool repaint);
int TerGetPictCropping(HTerWnd w, int pictId, int side);
bool TerGetFrameSize(HTerWnd w, int frameId, int &left, int &top, int &width, int &height);
int TerGetFrameParam(HTerWnd w, int frameId, int code);
bool TerSetFrameParam(HTerWnd w, int frameId, int code, int value);
bool TerSetFrameTextDist(HTerWnd w, int frameId, int distance);

// Lists.
// (on, numbered: -1 keeps bullets, kind, start, gallery tag of kBulletGlyphs, repaint)
bool TerSetBulletEx(HTerWnd w, bool on, int numbered, int kind, int start, int tag, bool repaint);
bool TerSetListBullet(HTerWnd w, int listId, int code, int level, int start, int a, const std::string &bullet, int b);
bool TerEditListLevel(HTerWnd w, int ls, int listId, int level, int start, int code, int charAfter, const std::string &levelText,
                      int fontId, int flags);
bool TerGetListLevelInfoU(HTerWnd w, int ls, int listId, int level, int &start, int &code, int &charAfter, std::u16string &text,
                          int &fontId, int &flags);

// Pages and printing.
bool TerSetPaper(HTerWnd w, int paper, int orientation, bool repaint);
bool TerSetMargin(HTerWnd w, int left, int right, int top, int bottom, bool repaint);
bool TerGetMarginEx(HTerWnd w, int section, int &left, int &right, int &top, int &bottom, int &header, int &footer);
bool TerGetPageOrientEx(HTerWnd w, int page, int &width, int &height);
bool TerGetPageCount(HTerWnd w, int &count, int &current);
bool TerPosPage(HTerWnd w, int page);
int TerGetPagePos(HTerWnd w, int page, int &other);
bool TerRepaginate(HTerWnd w, bool repaint);
bool TerSetPrintPreview(HTerWnd w, bool on);
bool TerPrintPreview(HTerWnd w, bool on);
bool TerSetPrinter(HTerWnd w, const std::string &name);
bool TerPrint3(HTerWnd w, bool dialog, int from, int to);
// The pages from..to (1-based, 0 for the first or last) of the paged layout rendered
// on a paged device (a printer, a PDF writer), each page at the device's page size.
// Spelling marks are not part of the printout.
bool TerPrintToDevice(HTerWnd w, QPagedPaintDevice &device, int from, int to);
// The printing of TerPrint3 and TerPrintPreview, installed by the window layer (printer
// dialog, preview window); without one they answer false.
struct TerPrintHandler {
    std::function<bool(HTerWnd, bool dialog, int from, int to)> print;
    std::function<bool(HTerWnd, bool on)> preview;
};
void SetTerPrintHandler(TerPrintHandler handler);

// The RTF of the last copy or cut: the engine's clipboard inside the program (empty when none).
const std::string &TerClipboardRtf();

// The unit routines of the editing control over these entry points.
bool ClearTerText(HTerWnd w);
std::string ReadTerBuffer(HTerWnd w);
bool WriteTerBuffer(HTerWnd w, const std::string &bytes);
bool CopyTerDocument(HTerWnd source, HTerWnd target);

} // namespace kelvo::ter

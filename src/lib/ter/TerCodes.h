#pragma once
// Every number the word-processing engine and its callers agree on, fixed in
// one place: command ids, notifications, parameter codes of the Get/Set
// entry points, search flags, tab and leader codes, list flag bits. Callers
// use these names; the engine answers them.

#include <cstdint>

namespace kelvo::ter {

// Booleans of the entry points: -1 true, 0 false (any non-zero reads as true).
inline constexpr int TerTrue = -1;
inline constexpr int TerFalse = 0;
// "Leave unchanged" markers of the changing calls.
inline constexpr int TerUnchanged = -1;
inline constexpr int TerSpacingUnchanged = -9999;  // line spacing of TerSetParaSpacing2

// Notifications to the callback of TerRegisterMsgCallback (window, message, kind, value).
enum TerMessage : int {
    TER_MODIFIED = 2725,        // the document changed (re-read the modified state)
    TER_ACTION = 2731,          // an action was done
    TER_BEFORE_ACTION = 2732,   // an action is about to be done; TerIgnoreCommand cancels it
    TER_PASTE = 2737,           // handled as the paste command
    TER_MODIFIED2 = 2742,       // the document changed by a command
};
// Kinds of TER_ACTION and TER_BEFORE_ACTION.
enum TerActionKind : int {
    TER_KIND_COMMAND = 1,       // value: command id
    TER_KIND_MOUSE_MOVE = 2,
    TER_KIND_KEY = 4,           // value: key code
    TER_KIND_LBUTTON_DOWN = 5,  // value: X low 16 bits, Y high 16 bits
    TER_KIND_RBUTTON_DOWN = 6,
    TER_KIND_LBUTTON_UP = 7,
    TER_KIND_RBUTTON_UP = 8,
    TER_KIND_ACTIVATE = 12,
    TER_KIND_DEACTIVATE = 13,
    TER_KIND_IGNORED = 14,
};

// Command ids of TerCommand, TerMenuEnable and TerMenuSelect2.
enum TerCommandId : int {
    ID_PGUP = 600, ID_PGDN = 601, ID_DEL = 606, ID_TAB = 608, ID_DOC_BEGIN = 612, ID_DOC_END = 613,
    ID_SELECT_ALL = 625, ID_CUT = 628, ID_COPY = 629, ID_PASTE = 630, ID_UNDO = 638,
    ID_CLEAR_FORMAT = 647, ID_BOLD = 648, ID_UNDERLINE = 649, ID_ITALIC = 650, ID_STRIKE = 651,
    ID_SUPERSCRIPT = 652, ID_SUBSCRIPT = 653, ID_CENTER = 657, ID_RIGHT = 658, ID_INDENT = 659,
    ID_JUSTIFY = 663, ID_PAGE_BREAK = 670, ID_SHOW_HIDDEN = 692, ID_SPLIT_CELL = 696,
    ID_MERGE_CELLS = 697, ID_SHOW_GRID = 699, ID_BULLET = 729, ID_OPTION_744 = 744,
    ID_REDO = 747, ID_NUMBERING = 748, ID_ENTER = 763, ID_LEFT = 772, ID_UNINDENT = 785,
    ID_LIST_LEVEL_UP = 798, ID_LIST_LEVEL_DOWN = 799, ID_OPTION_821 = 821,
};

// Output formats of TerSetOutputFormat / GetTerBuffer.
enum TerOutputFormat : int { SAVE_TEXT = 2, SAVE_RTF = 3 };

// TerGetParam codes.
enum TerParam : int {
    TP_CUR_LINE = 16,           // cursor line
    TP_CUR_COL = 17,            // cursor column
    TP_LINE_COUNT = 18,
    TP_PAGE_COLOR = 26,         // page background colour (RGB)
    TP_DEF_TAB_WIDTH = 30,      // default tab width in force (twips)
};

// Character style bits (SetTerCharStyle, GetFontInfo, TerGetFontParam 7, text input fields).
enum TerStyle : uint32_t {
    ST_ULINE = 0x1, ST_BOLD = 0x2, ST_ITALIC = 0x4, ST_STRIKE = 0x8, ST_SUPSCR = 0x10, ST_SUBSCR = 0x20,
    ST_RTF_VALUE = 0x40,        // text input field whose value is rich text
    ST_HIDDEN = 0x80,
    ST_PROTECT = 0x200,         // protected text (field values)
    ST_WAVE_MARK = 0x400,       // spelling mark: shown only, never written or printed
};

// TerGetFontParam codes.
enum TerFontParam : int {
    FP_WIDTH = 3, FP_HEIGHT = 4,  // picture size, twips
    FP_AUX_ID = 6,              // auxiliary id (1: ignore mark of the spelling)
    FP_STYLE = 7,               // style bits (TerStyle)
    FP_FLOATING = 8,            // non-zero: the picture floats in a frame
    FP_FRAME_ID = 9,            // frame of a floating picture
    FP_IS_PICTURE = 11,         // 1 for a picture
};
inline constexpr int TER_AUX_IGNORE = 1;

// Paragraph flags of SetTerParaFmt and output 12 of TerGetParaInfo4.
enum TerParaFlag : uint32_t {
    PARA_CENTER = 0x1, PARA_RIGHT = 0x2, PARA_LEFT = 0x400, PARA_JUSTIFY = 0x800,
    PARA_BOX_TOP = 0x10, PARA_BOX_BOTTOM = 0x20, PARA_BOX_LEFT = 0x40, PARA_BOX_RIGHT = 0x80,
    PARA_BOX = 0xF0,
};

// Tab stops (TerSetTab, TerGetTabStop): alignment and leader codes.
enum TerTabAlign : int { TAB_LEFT = 0, TAB_RIGHT = 1, TAB_CENTER = 2, TAB_DECIMAL = 3 };
enum TerTabLeader : int { TAB_NONE = 0, TAB_DOT = 1, TAB_HYPH = 2, TAB_ULINE = 3 };

// Search flags of TerSearchReplaceU / TerSearchReplace2.
enum TerSearchFlag : int {
    SRCH_SELECT = 0x1,          // select the match
    SRCH_SEARCH = 0x2,          // search only (no replacement)
    SRCH_REPLACE = 0x4,         // replace the given range
    SRCH_CASE = 0x10,           // case-sensitive
    SRCH_WORD = 0x20,           // whole words
    SRCH_SCROLL = 0x40,         // bring the match into view
    SRCH_UP = 0x80,             // towards the start
    SRCH_NO_MSG = 0x100,        // no message of the engine's own
};
// "^p" in a search text is a paragraph end.

// Table cell targets of TerSetCellParam, TerCellBorder, TerCellColor... .
enum TerCellTarget : int { CELL_SEL = 1, CELL_COL = 2, CELL_ROW = 3, CELL_TABLE = 4 };
// TerGetCellParam / TerSetCellParam codes.
enum TerCellParam : int {
    CP_WIDTH = 0,               // set: cell width (twips)
    CP_ROW_ID = 5,              // get: the row of a cell
    CP_CUR_CELL = 6,            // get: the cell at the cursor (id -1)
    CP_MARGIN_LEFT = 10, CP_MARGIN_RIGHT = 11, CP_MARGIN_TOP = 12, CP_MARGIN_BOTTOM = 13,
};
// Cell flags, output 9 of TerGetCellInfo, and TerCellVertAlign codes.
enum TerCellFlag : uint32_t {
    CFLAG_SEL1 = 0x1, CFLAG_SEL2 = 0x2,  // marked by TerMarkCells
    CFLAG_MARK_EXCLUDED = 0x10,
    CFLAG_VALIGN_CTR = 0x1000, CFLAG_VALIGN_BOT = 0x2000,
    CFLAG_MERGED_DOWN = 0x4000,          // covered by the cell above
};
// Row flags, output 7 of TerGetRowInfo, and TerRowPositionEx codes.
enum TerRowFlag : uint32_t {
    ROW_CENTER = 0x1, ROW_RIGHT = 0x2, ROW_HDR = 0x4, ROW_KEEP = 0x2000,
    ROW_LEFT = 1024,            // TerRowPositionEx: left with indent
};
// TerDeleteCells kinds.
enum TerDeleteKind : int { DEL_TABLE = 1, DEL_COLS = 2, DEL_ROWS = 3 };

// Picture and frame codes.
enum TerPictAlign : int { ALIGN_BOT = 0, ALIGN_MIDDLE = 1, ALIGN_TOP = 2 };  // TerGetPictInfo / TerSetPictInfo
enum TerPictFrame : int { PFRAME_NONE = 0, PFRAME_FLOAT = 1, PFRAME_FIXED = 3 };  // TerSetPictFrame2 kinds
enum TerCropSide : int { CROP_LEFT = 1, CROP_RIGHT = 2, CROP_TOP = 3, CROP_BOTTOM = 4 };  // TerGetPictCropping
enum TerFrameParam : int { FRP_WRAP = 2, FRP_ZORDER = 9 };  // TerGetFrameParam / TerSetFrameParam
// Frame wrap values (FRP_WRAP).
enum TerFrameWrap : int { FWRAP_TOPBOT = 1, FWRAP_SQUARE = 2, FWRAP_NONE = 5 };  // FWRAP_NONE: in front (z > 0) or behind (z < 0)

// Fields: TerLocateField kinds, TerGetFieldU kinds, TerLocateInputField kinds.
enum TerLocate : int { LOC_FIRST = 0, LOC_FIRST_AND_SELECT = 1, LOC_NEXT = 2, LOC_START = 4, LOC_AT_CURSOR = 5 };
enum TerFieldKind : int { FIELD_CODE = 6, FIELD_TEXT = 7 };

// TerGetLineParam codes.
enum TerLineParam : int { LP_LIST_ID = 9, LP_LIST_LEVEL = 10 };

// List levels (TerEditListLevel, TerGetListLevelInfoU): number format codes and flag bits.
enum TerListCode : int { LIST_DEC = 0, LIST_UPR_ROMAN = 1, LIST_LWR_ROMAN = 2, LIST_UPR_ALPHA = 3, LIST_LWR_ALPHA = 4,
                         LIST_BULLET = 23, LIST_NONE = 255 };
enum TerListFlag : int { LISTFLAG_LEGAL = 0x01, LISTFLAG_PREV = 0x08, LISTFLAG_NORESTART = 0x10, LISTFLAG_PREVSPACE = 0x20 };
// "What follows" the number (char after).
enum TerListFollow : int { LISTFOLLOW_TAB = 0, LISTFOLLOW_SPACE = 1, LISTFOLLOW_NONE = 2 };

// Bullets of TerSetBulletEx, by gallery tag; an unknown tag gives the first.
inline constexpr const char *kBulletGlyphs[] = {"\xE2\x80\xA2", "o", "\xE2\x96\xAA", "\xE2\x9C\x93", "\xE2\x9E\xA2", "-"};

// Clipboard format of TerPastePicture: a bitmap.
inline constexpr int CF_BITMAP = 2;

// Paper (TerSetPaper): Windows paper numbers; orientation 1 portrait, 2 landscape.
inline constexpr int PAPER_A4 = 9;
inline constexpr int ORIENT_PORTRAIT = 1, ORIENT_LANDSCAPE = 2;

} // namespace kelvo::ter

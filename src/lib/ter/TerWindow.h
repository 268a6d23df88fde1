#pragma once
// One word-processing window of the engine: a QTextDocument with the cursor,
// the notifications and the side tables that keep what Qt's document does
// not hold (paragraph borders, row heights, cell definitions, floating
// pictures, crop amounts, input fields, bookmarks, further sections,
// headers and footers, verbatim groups), so that nothing read is lost
// between load and save. Spelling marks live in a display layer beside the
// document: they never reach the RTF nor the printout.

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lib/rtf/Model.h"
#include "lib/rtf/layout/PageLayout.h"

namespace kelvo::ter {

class TTerWindow;
using HTerWnd = TTerWindow *;
// Callback of TerRegisterMsgCallback: (window, message, kind, value) → 0.
using TerMsgCallback = std::function<int(HTerWnd, int, int, int)>;

// Custom properties of the document's formats.
enum TerProperty : int {
    PR_UNDERLINE = 0x100000 + 1,   // rtf::Underline of a character
    PR_CHARSET,
    PR_HIDDEN,
    PR_HAS_COLOR,
    PR_FIELD_ID,                   // characters of one field's shown text
    PR_FIELD_CODE,
    PR_INPUT_ID,                   // characters of one text input field
    PR_PICT_ID,                    // an image character: its picture
    PR_PROTECT,
    PR_PARA_ID,                    // block: its paragraph extras
    PR_SECTION,                    // block that starts a further section (index)
    PR_CELL_ID,                    // table cell: its cell definition
    PR_ROW_ID,                     // table cell: its row's properties
    PR_TABLE_ID,                   // table: the caller's table id
    PR_INPUT_STYLE,
};

struct TerFont {
    std::string name;
    int twips = 200;               // size, twips
    uint32_t style = 0;            // TerStyle bits
    uint32_t color = 0, bkColor = 0xFFFFFF;
    int auxId = 0;
    int pictId = 0;                // >0: this font id is a picture
    bool operator==(const TerFont &) const = default;
};

struct TerInputField {
    std::string name;
    int maxLength = 0;
    uint32_t style = 0;
};

class TTerWindow {
public:
    TTerWindow(int style);

    // Whole document between the model and Qt's document.
    void Load(const rtf::Document &d);
    rtf::Document Save() const;
    void Clear();

    // Positions: line = paragraph (block) index; absolute = character position.
    int LineCount() const { return doc.blockCount(); }
    int AbsOf(int line, int col) const;
    bool RowColOf(int abs, int &line, int &col) const;
    QTextCursor CursorAt(int abs) const;
    // The same place in the paged layout of Save(): paragraph = block, offset = the characters
    // before it that the saved document holds (the placeholders of empty fields hold none).
    // A layout position out of the document gives -1; inside a block it is clamped to it.
    rtf::layout::TextPosition LayoutPositionOf(int abs) const;
    int AbsOfLayoutPosition(rtf::layout::TextPosition p) const;
    // The paged layout of the document as it is now (the printout's and the page view's),
    // measuring again only the paragraphs changed since the last one.
    rtf::layout::PageLayout PagedLayout();

    // Notifications.
    int Notify(int message, int kind, int value);
    bool BeforeAction(int kind, int value);  // false: cancelled by TerIgnoreCommand
    void AfterEdit(int kind, int value);

    // Fonts table: font ids are indices (pictures have ids of their own kind).
    int FontIdOf(const QTextCharFormat &f, int pos);
    QTextCharFormat CharFormatOf(const TerFont &f) const;

    // The entry of paraExtras holding x. Stored entries never change: the undo history and
    // the halves of a split paragraph refer to them by number. So a paragraph keeps its own
    // entry (own) when it still holds x, shares an equal entry when there is one, and only a
    // combination not in the table yet adds an entry.
    int ExtrasId(const rtf::ParaFormat &x, int own = -1);

    // Marks of the display layer.
    struct Mark { QTextCursor a, b; uint32_t color = 0; int auxId = 0; bool wave = false; };
    void SetMark(int from, int to, bool wave, bool on, uint32_t color, int auxId, bool setAux);
    const Mark *MarkAt(int pos, bool wave) const;

    QTextDocument doc;
    // Counts the document's changes of content or format: what is derived from
    // the document (the numbering of table cells) is kept until it moves.
    uint64_t changeStamp = 0;
    // The engine's numbering of table cells at cellCacheStamp (its own type).
    std::shared_ptr<void> cellCache;
    uint64_t cellCacheStamp = 0;
    QTextCursor cur;
    rtf::Document meta;                           // document-level parts; section blocks empty
    std::map<int, rtf::Picture> pictures;         // by picture (font) id
    std::map<int, TerInputField> inputs;          // by input id
    std::map<int, rtf::CharFormat> fieldCodeFmt;  // by field id
    std::vector<rtf::ParaFormat> paraExtras;      // by PR_PARA_ID
    std::vector<rtf::CellDef> cellDefs;           // by PR_CELL_ID (rightEdge holds the width)
    std::vector<rtf::Row> rowProps;               // by PR_ROW_ID (defs and cells empty)
    struct Anchor { QTextCursor at; rtf::Inline item; };
    std::vector<Anchor> anchors;                  // verbatim groups, bookmarks, page breaks
    std::vector<Mark> marks;
    std::vector<TerFont> fonts;

    int style = 0;
    int outputFormat = 3;
    bool modified = false;
    bool readOnly = false;
    bool ignoreCommand = false;
    bool extendSelection = false;                 // moves extend the selection (Shift held)
    int refreshOff = 0;
    int repaints = 0;
    uint32_t flags[9] = {};
    uint32_t pageColor = 0xFFFFFF;
    int zoom = 100;
    int defTabWidth = 720;
    int nextFieldId = 1, nextInputId = 1;
    int defaultCellBorder1 = 0, defaultCellBorder2 = 0;
    std::map<int, int> pictAlign;                 // vertical alignment codes of TerSetPictInfo
    std::map<int, int> pictAspectFree;            // aspect-free flags of TerSetPictInfo
    bool cellsMarked = false;                     // TerMarkCells took the marks below
    std::vector<int> markedCells;                 // cell ids marked by TerMarkCells
    std::map<int, bool> toggles;                  // commands switched on (TerMenuSelect2)
    TerMsgCallback callback;
    int notifying = 0;
    std::unique_ptr<rtf::layout::LayoutCache> layoutCache;
};

} // namespace kelvo::ter

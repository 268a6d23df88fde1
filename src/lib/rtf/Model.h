#pragma once
// The program's rich-text document as RTF describes it: sections with their
// page set-up, headers and footers, paragraphs, runs, tables, pictures,
// lists, fields, bookmarks. Lengths are twips, colours 0xRRGGBB, text UTF-8.
// Everything the reader does not understand is kept as verbatim groups so that
// a text read and written again loses nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "lib/util/Exceptions.h"

namespace kelvo::rtf {

// A malformed or hostile RTF text; the message is shown to the user.
class RtfError : public kelvo::Exception {
public:
    using kelvo::Exception::Exception;
};

using Rgb = uint32_t;  // 0xRRGGBB

// A raw RTF group kept as read ("{\*\xyz ...}"), written back unchanged.
struct Verbatim {
    std::string rtf;
    bool operator==(const Verbatim &) const = default;
};

enum class Underline : uint8_t { None, Single, Double, Dotted, Dash, Word, Thick, Wave };
enum class VertPos : uint8_t { Normal, Super, Sub };

struct CharFormat {
    std::string font = "Times New Roman";
    int charset = 0;             // \fcharset of the font
    int halfPoints = 24;         // \fs
    bool bold = false, italic = false, strike = false, hidden = false;
    Underline underline = Underline::None;
    VertPos vertical = VertPos::Normal;
    std::optional<Rgb> color;      // \cf; none = automatic
    std::optional<Rgb> highlight;  // \highlight (or \chcbpat); none = no highlight
    bool operator==(const CharFormat &) const = default;
};

// Text of one format. '\t' is a tab, '\n' a line break (\line).
struct TextRun {
    std::string text;
    CharFormat fmt;
    bool operator==(const TextRun &) const = default;
};

enum class PictureKind : uint8_t { Png, Jpeg, Dib, Emf, Wmf, Bitmap, Unknown };
enum class WrapKind : uint8_t { Inline = 0, TopBottom = 1, Square = 2, None = 3, Tight = 4, Through = 5 };

struct Picture {
    PictureKind kind = PictureKind::Png;
    int metaMapMode = 8;               // \wmetafileN
    std::vector<uint8_t> data;
    int picw = 0, pich = 0;            // natural size (pixels or 0.01 mm, as RTF gives it)
    int goalW = 0, goalH = 0;          // \picwgoal, \pichgoal (twips)
    int scaleX = 100, scaleY = 100;    // percent
    int cropL = 0, cropT = 0, cropR = 0, cropB = 0;  // twips
    // Floating placement (\shp); inline when floating is false.
    bool floating = false;
    int left = 0, top = 0, right = 0, bottom = 0;    // shape rectangle, twips
    WrapKind wrap = WrapKind::Inline;
    int wrapSide = 0;                  // \shpwrk
    int z = 0;                         // \shpz
    bool behindText = false;           // \shpfblwtxt
    int distL = 0, distT = 0, distR = 0, distB = 0;  // text distance, twips
    std::string horzRel = "shpbxcolumn", vertRel = "shpbypara";
    std::vector<std::pair<std::string, std::string>> shapeProps;  // other {\sp} pairs, in order
    bool operator==(const Picture &) const = default;
};

// \field: code of \fldinst and the shown result.
struct Field {
    std::string code;
    std::vector<TextRun> result;
    CharFormat fmt;                    // format of the code text
    bool operator==(const Field &) const = default;
};

// A text input field (FORMTEXT form field) with its name and text.
struct InputField {
    std::string name;
    std::string text;
    CharFormat fmt;
    int maxLength = 0;
    bool operator==(const InputField &) const = default;
};

struct BookmarkStart {
    std::string name;
    bool operator==(const BookmarkStart &) const = default;
};
struct BookmarkEnd {
    std::string name;
    bool operator==(const BookmarkEnd &) const = default;
};
struct PageBreak {
    bool operator==(const PageBreak &) const = default;
};

using Inline = std::variant<TextRun, Picture, Field, InputField, BookmarkStart, BookmarkEnd, PageBreak, Verbatim>;

enum class Align : uint8_t { Left, Center, Right, Justify };
enum class TabAlign : uint8_t { Left, Right, Center, Decimal };
enum class TabLeader : uint8_t { None, Dot, Hyphen, Underline, Thick, Equal };

struct TabStop {
    int pos = 0;
    TabAlign align = TabAlign::Left;
    TabLeader leader = TabLeader::None;
    bool operator==(const TabStop &) const = default;
};

struct Border {
    std::string style;           // RTF keyword without backslash ("brdrs", "brdrdb"...); empty = none
    int width = 0;               // twips
    int space = 0;               // \brsp
    std::optional<Rgb> color;
    bool present() const { return !style.empty(); }
    bool operator==(const Border &) const = default;
};

struct Shading {
    std::optional<Rgb> fill;     // \cbpat / \clcbpat
    int percent100 = 0;          // \shading / \clshdng, hundredths of percent
    bool operator==(const Shading &) const = default;
};

struct ParaFormat {
    Align align = Align::Left;
    int left = 0, right = 0, first = 0;  // \li \ri \fi
    int before = 0, after = 0;           // \sb \sa
    int lineSpacing = 0;                 // \sl: 0 auto, >0 at least, <0 exact; with multiple: 240 = single
    bool lineMultiple = false;           // \slmult1
    std::vector<TabStop> tabs;
    Border top, bottom, leftB, rightB;
    Shading shading;
    bool keepTogether = false, keepNext = false, pageBreakBefore = false;
    int listOverride = 0;                // \ls (0 = none)
    int listLevel = 0;                   // \ilvl
    bool operator==(const ParaFormat &) const = default;
};

struct Paragraph {
    ParaFormat fmt;
    std::vector<Inline> content;
    CharFormat markFmt;                  // format of the paragraph mark
    bool operator==(const Paragraph &) const = default;
};

enum class RowHeightKind : uint8_t { Auto, AtLeast, Exact };
enum class VAlign : uint8_t { Top, Center, Bottom };

struct CellDef {
    int rightEdge = 0;                   // \cellx, from the row's origin
    bool mergeFirst = false, merged = false;       // \clmgf \clmrg
    bool vmergeFirst = false, vmerged = false;     // \clvmgf \clvmrg
    Border top, bottom, left, right;
    Shading shading;
    VAlign valign = VAlign::Top;
    std::optional<int> padL, padT, padR, padB;     // \clpadl... (twips)
    bool operator==(const CellDef &) const = default;
};

struct Cell {
    std::vector<Paragraph> paras;
    bool operator==(const Cell &) const = default;
};

struct Row {
    int gap = 108;                       // \trgaph (half the space between cells)
    int leftEdge = 0;                    // \trleft
    int height = 0;
    RowHeightKind heightKind = RowHeightKind::Auto;
    bool header = false, keep = false;   // \trhdr \trkeep
    Align align = Align::Left;           // \trql \trqc \trqr
    std::optional<int> padL, padT, padR, padB;     // \trpaddl...
    std::vector<CellDef> defs;
    std::vector<Cell> cells;
    bool operator==(const Row &) const = default;
};

struct Table {
    std::vector<Row> rows;
    bool operator==(const Table &) const = default;
};

using Block = std::variant<Paragraph, Table>;

enum class HeaderKind : uint8_t { Header, HeaderFirst, HeaderLeft, HeaderRight, Footer, FooterFirst, FooterLeft, FooterRight };

struct HeaderFooter {
    HeaderKind kind = HeaderKind::Header;
    std::vector<Block> blocks;
    bool operator==(const HeaderFooter &) const = default;
};

struct PageSetup {
    int width = 11906, height = 16838;   // A4
    bool landscape = false;
    int marginL = 1134, marginR = 1134, marginT = 1417, marginB = 1134;
    int headerY = 720, footerY = 720;
    bool titlePage = false;
    bool operator==(const PageSetup &) const = default;
};

struct Section {
    PageSetup page;
    std::vector<HeaderFooter> headers;
    std::vector<Block> blocks;
    bool operator==(const Section &) const = default;
};

// One level of a list: the library's level text uses ~N~ for the number of level N.
struct ListLevel {
    int numberFormat = 0;                // \levelnfc (0 decimal, 23 bullet, 255 none...)
    int start = 1;                       // \levelstartat
    std::string text = "~1~.";           // level text; a bullet is its character
    int follow = 0;                      // \levelfollow: 0 tab, 1 space, 2 nothing
    int align = 0;                       // \leveljc
    std::string font;                    // font of the number; empty = the paragraph's
    int fontCharset = 0;
    int flags = 0;                       // 0x01 legal numbering, 0x10 no restart, 0x08 prev, 0x20 prevspace
    int indent = 0, firstIndent = 0;     // \li \fi of the level
    bool operator==(const ListLevel &) const = default;
};

struct ListDef {
    int id = 0;                          // \listid
    int templateId = 0;
    bool simple = false;                 // \listsimple (one level)
    std::vector<ListLevel> levels;       // 1 or 9
    bool operator==(const ListDef &) const = default;
};

struct ListOverride {
    int listId = 0;                      // \listid it points to
    int ls = 0;                          // \ls
    bool operator==(const ListOverride &) const = default;
};

struct Document {
    int codePage = 1252;
    int defaultTab = 720;                // \deftab
    std::string defaultFont = "Times New Roman";
    int defaultHalfPoints = 24;
    std::vector<Verbatim> headerGroups;  // destinations of the header the reader does not use (styles, info...)
    std::vector<ListDef> lists;
    std::vector<ListOverride> overrides;
    std::vector<Section> sections{Section{}};
    bool operator==(const Document &) const = default;
};

} // namespace kelvo::rtf

/*
 * Turns RTF text into a Document in a single pass. Run cuts the text into braces, control words,
 * symbols and characters; characters gather in pending_ and reach Text under the destination and
 * format of the group on top of the stack. Opening a group copies that state, closing one drops
 * it, and EndGroup then builds what the group stood for: a font table, list, field, picture or
 * header. What the model cannot hold is cut from the input as a raw group. Anything that changes
 * the group state must call Flush first, or waiting text takes the wrong format.
 */
#include "lib/rtf/Reader.h"

#include <array>
#include <charconv>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace kelvo::rtf {

namespace {

// Characters of bytes 0x80 to 0x9F, the one stretch where code page 1252 differs from the Unicode
// numbers. The five bytes without a character (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the control
// code of the same number, so decoding a byte never fails.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Upper halves of the other Windows code pages the program meets (U+FFFD: no character).
struct CodePage {
    int page;
    // Entry b - 0x80 is the character of byte b: 0xE8 is read at high[0x68]. Bytes under 0x80 are
    // plain ASCII and are not stored.
    std::array<char16_t, 128> high;
};
// Page 1252 has no entry: DecodeByte sends it to Cp1252ToUnicode before searching here, and pages
// not listed end there too.
const CodePage kCodePages[] = {
    {1250, {
        0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
        0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
        0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
        0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
        0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
        0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
        0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9}},
    {1251, {
        0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
        0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
        0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
        0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
        0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
        0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
        0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
        0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F}},
    {1253, {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
        0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
        0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7, 0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
        0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
        0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
        0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
        0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD}},
    {1254, {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0xFFFD, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0xFFFD, 0x0178,
        0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
        0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
        0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
        0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
        0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
        0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF}},
    {1257, {
        0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0x00A8, 0x02C7, 0x00B8,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0x00AF, 0x02DB, 0xFFFD,
        0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6, 0x00A7, 0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,
        0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,
        0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112, 0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,
        0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7, 0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,
        0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113, 0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,
        0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7, 0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9}},
};

// Code page of a font charset; 0 when the document's page applies.
int PageOfCharset(int charset)
{
    // A result of 0 makes Byte fall back on doc_.codePage. That is the way of a font without
    // \fcharset, whose charset is -1. Charset 2, the symbol fonts, also gives 0, but Byte has
    // dealt with those before it asks.
    switch (charset) {
    case 0: return 1252;
    case 238: return 1250;
    case 204: return 1251;
    case 161: return 1253;
    case 162: return 1254;
    case 186: return 1257;
    default: return 0;
    }
}

char32_t DecodeByte(int page, uint8_t b)
{
    // Bytes under 0x80 must leave here, because b - 0x80 below would point before the start of the
    // table.
    if (b < 0x80 || page == 1252)
        return Cp1252ToUnicode(b);
    for (const CodePage &c : kCodePages)
        if (c.page == page)
            return c.high[b - 0x80];
    return Cp1252ToUnicode(b);  // pages the program does not know read as Western European
}

// Adds cp as one to four UTF-8 bytes; U+20AC, for example, takes the third branch and becomes E2
// 82 AC.
void AppendUtf8(std::string &out, char32_t cp)
{
    // Lone surrogates and numbers past U+10FFFF have no UTF-8 form. Replacing them with U+FFFD
    // keeps the output well formed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// What the characters and words of a group mean. Inner groups inherit the value, so braces inside
// a font table still hold font table text. Skip drops the content. Verbatim ignores it while
// reading and copies the whole group from the input when it closes.
enum class Dest : uint8_t {
    Body, Skip, FontTable, ColorTable, ListTable, List, ListLevel, LevelText, LevelNumbers,
    OverrideTable, Override, Field, FldInst, FldRslt, FormField, FfName, FfDefText,
    Pict, Shape, ShpInst, Sp, Sn, Sv, BkmkStart, BkmkEnd, Header, Verbatim
};

// Which border the next \brdrs, \brdrw, \brsp or \brdrcf changes. RTF names the side first and its
// properties after, so the choice has to be remembered between words. Other stands for row
// borders, whose values are dropped.
enum class BorderTarget : uint8_t { None, ParaTop, ParaBottom, ParaLeft, ParaRight, ParaBox, CellTop, CellBottom, CellLeft, CellRight, Other };

// Character format in RTF's own numbers. Format turns the font and colour numbers into names and
// values when a run is made, so the font and colour tables must have been read by then.
struct CharState {
    int font = -1;               // font table number; -1 = the default font
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false, hidden = false;
    Underline underline = Underline::None;
    VertPos vertical = VertPos::Normal;
    int color = 0, highlight = 0;  // colour table indices, 0 = automatic / none
};

// One open brace level. OpenGroup copies the parent's entry and CloseGroup throws the copy away,
// which is how formats set inside braces end with them: after "{\b x}y" the y is not bold.
struct Group {
    Dest dest = Dest::Body;
    bool opened = false;         // this group started its destination
    bool star = false;           // a \* was seen at its start
    int tokens = 0;              // tokens seen in this group
    size_t start = 0;            // offset of its '{'
    int uc = 1;
    CharState ch;
    ParaFormat para;
    // Set by \intbl and cleared by \pard. EndParagraph uses it to decide whether the paragraph
    // joins the open cell or the running text.
    bool inTable = false;
};

// One font of the font table. The name is the text found before ";" and may carry blanks until the
// end of the table trims it.
struct FontEntry {
    std::string name;
    int charset = -1;            // -1: none given, the document's code page applies
};

// Where paragraphs go: a section body, a header or footer.
struct Flow {
    // Not owned: it points into doc_ and goes stale when the vector holding the section or header
    // grows. That is why \sect makes a new Flow after adding a section.
    std::vector<Block> *blocks = nullptr;
    // The paragraph being filled. Its format is set only when it ends, because \par applies the
    // paragraph format in force at that moment.
    Paragraph para;
    bool paraStarted = false;
    bool tableOpen = false;      // the last block is a table that rows may still join
    // Cells ended by \cell, waiting for \row to put them into a table.
    std::vector<Cell> cells;
    // Paragraphs ended by \par inside a table, waiting for the \cell that closes them.
    Cell cell;
};

Flow MakeFlow(std::vector<Block> *blocks)
{
    Flow f;
    f.blocks = blocks;
    return f;
}

// A field being read. The \fldinst and \fldrslt groups fill it, and the end of the \field group
// makes it a Field, an InputField or a Verbatim.
struct FieldBuild {
    std::string code;
    CharFormat codeFmt;
    // Lets the first piece of code text decide codeFmt; later pieces in another format leave it
    // alone.
    bool codeFmtSet = false;
    std::vector<TextRun> result;
    bool form = false;
    std::string ffName;
    int maxLen = 0;
    // Set when the field holds something the model's Field cannot, such as another field, a
    // picture, a bookmark or an unknown group. The parts gathered here are then dropped in favour
    // of the raw text.
    bool nested = false;
};

// A \shp group being read. Its placement words and {\sp} pairs go to place, its "pib" picture goes
// to pict, and the end of the group joins the two.
struct ShapeBuild {
    Picture place;               // placement read from the shape
    Picture pict;
    bool hasPict = false;
    bool other = false;          // text box or other content the model does not hold
    // Name and value of the {\sp} pair being read; both are cleared when the next \sp opens.
    std::string sn, sv;
};

// Reads one text, once. Run moves doc_ out at its end, so each text needs a new Parser, as ReadRtf
// gives it.
class Parser {
public:
    explicit Parser(std::string_view in) : in_(in) {}
    Document Run();

private:
    // The position shown is the byte offset reached so far. [[noreturn]] also lets callers such as
    // the hex digit lambda in Run end without a return value.
    [[noreturn]] void Fail(const std::string &what) const
    {
        throw RtfError("Testo RTF non valido (posizione " + std::to_string(pos_) + "): " + what + ".");
    }

    // Tokens.
    void OpenGroup();
    void CloseGroup();
    void ControlWord(std::string_view word, bool hasParam, int32_t param);
    void ControlSymbol(char c);
    void Text(std::string_view utf8);
    void Flush();                  // hands the text gathered so far to its destination
    void Byte(uint8_t b);          // an 8-bit character from \'hh or the raw text
    void Codepoint(char32_t cp);

    // True when the word named a destination and is dealt with. False lets ControlWord go on and
    // treat it as an ordinary word.
    bool StartDestination(std::string_view word);
    // CloseGroup has already taken g off the stack, so inside this method stack_.back() is the
    // parent of the group that ended.
    void EndGroup(Group &g);

    // Building.
    CharFormat Format(const CharState &c) const;
    // The innermost flow: the header or footer being read, or else the section body.
    Flow &CurFlow() { return flows_.back(); }
    void StartParagraphIfNeeded();
    void AddInline(Inline item);
    void EndParagraph();
    void EndCell();
    void EndRow();
    void FlushFlow(Flow &f, bool endOfSection);
    // Never null. When no side that the model holds has been chosen it returns scratchBorder_,
    // which takes the values and is not read again.
    Border *CurBorder();
    Rgb ColorAt(int index, bool &ok) const;
    std::optional<Rgb> OptColor(int index) const;
    // Size 2 means the outside entry plus the {\rtf group, so the group asked about must have left
    // the stack already. True, for example, when a \stylesheet group ends before the first text.
    bool InHeaderZone() const { return !bodyStarted_ && stack_.size() == 2; }
    // Inside a field or shape, which may be kept whole as written and so read again at every
    // load, nothing may change the document itself.
    bool InFieldOrShape() const { return !fields_.empty() || !shapes_.empty(); }
    // Keeps the enclosing field or shape whole as written.
    void KeepEnclosingAsWritten()
    {
        // At most one field or one shape is open at a time: StartDestination skips a field inside
        // either of them and opens no shape there, so looking at one and then the other is enough.
        if (!fields_.empty())
            fields_.back().nested = true;
        else if (!shapes_.empty())
            shapes_.back().other = true;
    }

    // A view, not a copy: the caller's text must live until Run returns. The document keeps no
    // part of it, since raw groups are copied out as strings.
    std::string_view in_;
    size_t pos_ = 0;
    // Entry 0 is the outside of the document. Thanks to it each real group has a parent to look
    // at, and the end of the {\rtf group shows as size 1.
    std::vector<Group> stack_;
    Document doc_;
    // Page set-up given by the document-wide words such as \paperw and \margl. \sectd takes a
    // section back to it.
    PageSetup docPage_;
    std::unordered_map<int, FontEntry> fonts_;
    // The font that text and \fcharset in the font table belong to, chosen by the last \fN there.
    int curFontNum_ = 0;
    std::string fontName_;
    // Colours by their index in \colortbl. colorAuto_ runs parallel to it and marks the entries
    // that gave no value, so the two must grow and be cleared together.
    std::vector<Rgb> colors_;
    std::vector<bool> colorAuto_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Stays false for an entry that is just ";", which makes that colour automatic instead of
    // black.
    bool colorSet_ = false;
    // Number of the default font from \deff, used wherever a group has chosen no font of its own.
    int deff_ = 0;
    // Turns true with the first content, paragraph end or cell end and never back. From then on a
    // raw group belongs to the text where it stands and no longer to the document's header.
    bool bodyStarted_ = false;
    // The section body at the front, plus one header or footer while its group is open. There are
    // never more than two, because a header inside a header is skipped.
    std::vector<Flow> flows_;
    int skipChars_ = 0;            // fallback characters still to skip after \u
    char32_t highSurrogate_ = 0;
    // Tables.
    Row rowProps_;
    // The cell definition being built from \cl words. \cellx files it in rowProps_ and starts
    // another.
    CellDef cellDef_;
    // Alignment and leader gathered for the next \tx.
    TabStop tab_;
    BorderTarget borderTarget_ = BorderTarget::None;
    Border scratchBorder_;
    // Lists.
    ListDef list_;
    // The list level being read; the end of its group adds a copy to list_.
    ListLevel level_;
    // The text of \leveltext as read, with its length character and the level numbers still in it
    // as control codes.
    std::string levelText_;
    ListOverride override_;
    // Fields, pictures, shapes, bookmarks.
    std::vector<FieldBuild> fields_;
    Picture pict_;
    std::vector<uint8_t> hexPending_;
    // First hex digit of a byte whose second digit has not come yet, -1 when there is none. A
    // member rather than a local, because a line break in the source may split the pair.
    int hexNibble_ = -1;
    std::vector<ShapeBuild> shapes_;
    std::string bookmark_;
    std::string pending_;          // text not yet handed over (the group state is unchanged meanwhile)
};

// Takes one token at each turn of the loop. pos_ moves past a brace only after OpenGroup or
// CloseGroup has run, since both ends of a raw group are taken from it while it still stands on
// the brace.
Document Parser::Run()
{
    // Skip leading white space; the text must open with "{\rtf".
    while (pos_ < in_.size() && (in_[pos_] == ' ' || in_[pos_] == '\r' || in_[pos_] == '\n' || in_[pos_] == '\t'))
        ++pos_;
    // At the end of the text substr gives an empty view instead of throwing, so an empty or blank
    // text fails here with the ordinary message.
    if (in_.substr(pos_, 5) != "{\\rtf")
        Fail("il testo non comincia con {\\rtf");
    doc_.sections.clear();
    doc_.sections.emplace_back();
    flows_.push_back(MakeFlow(&doc_.sections.back().blocks));
    stack_.reserve(64);
    stack_.push_back(Group{});  // the outside, never closed
    bool closed = false;
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        if (c == '{') {
            if (closed)
                Fail("testo dopo la fine del documento");
            OpenGroup();
            ++pos_;
        } else if (c == '}') {
            // The outside entry must stay on the stack, or the next stack_.back() would have
            // nothing to refer to.
            if (stack_.size() <= 1)
                Fail("parentesi graffa chiusa senza apertura");
            CloseGroup();
            ++pos_;
            if (stack_.size() == 1)
                closed = true;
        } else if (closed) {
            // Trailing white space or NULs after the document are tolerated.
            if (c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '\0')
                Fail("testo dopo la fine del documento");
            ++pos_;
        } else if (c == '\\') {
            ++pos_;
            if (pos_ >= in_.size())
                Fail("il testo è troncato dopo una barra rovesciata");
            const char d = in_[pos_];
            // A letter starts a control word: letters, then an optional minus and digits, then one
            // optional blank. "\fs24 x" gives the word "fs", the number 24 and the text "x".
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const size_t ws = pos_;
                while (pos_ < in_.size() && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
                    // A word of 33 letters still passes; a 34th letter stops the reading.
                    if (pos_ - ws > 32)
                        Fail("parola di controllo troppo lunga");
                    ++pos_;
                }
                std::string_view word = in_.substr(ws, pos_ - ws);
                bool hasParam = false;
                int64_t value = 0;
                bool neg = false;
                if (pos_ < in_.size() && in_[pos_] == '-') {
                    neg = true;
                    ++pos_;
                }
                size_t ds = pos_;
                while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
                    // With ten digits at most the 64-bit value cannot overflow, so the 32-bit
                    // range test below sees the true number.
                    if (pos_ - ds >= 10)
                        Fail("parametro numerico troppo lungo");
                    value = value * 10 + (in_[pos_] - '0');
                    ++pos_;
                }
                hasParam = pos_ > ds;
                if (neg && !hasParam)
                    Fail("segno meno senza numero");
                if (neg)
                    value = -value;
                if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
                    Fail("parametro numerico fuori dall'intervallo ammesso");
                // One blank after a word is its delimiter and not text. A second one is kept: "\b
                // x" gives " x".
                if (pos_ < in_.size() && in_[pos_] == ' ')
                    ++pos_;
                // \binN is followed by N raw bytes that may hold braces and backslashes. They are
                // stepped over here, before the loop can take them for tokens; in a picture they
                // join its data, elsewhere they are dropped.
                if (word == "bin") {
                    Flush();
                    if (value < 0)
                        Fail("lunghezza \\bin negativa");
                    // Compared with the bytes that are left instead of being added to pos_, so
                    // pos_ can never pass the end of the text.
                    if (uint64_t(value) > in_.size() - pos_)
                        Fail("dati \\bin oltre la fine del testo");
                    std::string_view bytes = in_.substr(pos_, size_t(value));
                    pos_ += size_t(value);
                    Group &g = stack_.back();
                    ++g.tokens;
                    if (g.dest == Dest::Pict)
                        pict_.data.insert(pict_.data.end(), bytes.begin(), bytes.end());
                    continue;
                }
                ControlWord(word, hasParam, int32_t(value));
            } else if (d == '\'') {
                ++pos_;
                if (pos_ + 2 > in_.size())
                    Fail("il testo è troncato in un carattere \\'");
                auto hex = [&](char h) -> int {
                    if (h >= '0' && h <= '9') return h - '0';
                    if (h >= 'a' && h <= 'f') return h - 'a' + 10;
                    if (h >= 'A' && h <= 'F') return h - 'A' + 10;
                    Fail("cifra esadecimale non valida in \\'");
                };
                const int v = hex(in_[pos_]) * 16 + hex(in_[pos_ + 1]);
                pos_ += 2;
                ++stack_.back().tokens;
                if (skipChars_ > 0) {
                    --skipChars_;
                    continue;
                }
                Byte(uint8_t(v));
            } else {
                ++pos_;
                ControlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source are layout, not text. They do not count as tokens either,
            // so a destination word may stand on the line after its brace.
            ++pos_;
        } else {
            // A run of plain text up to the next special character.
            const size_t s = pos_;
            while (pos_ < in_.size() && in_[pos_] != '\\' && in_[pos_] != '{' && in_[pos_] != '}' && in_[pos_] != '\r' && in_[pos_] != '\n')
                ++pos_;
            Group &g = stack_.back();
            ++g.tokens;
            if (g.dest == Dest::Pict) {
                for (size_t i = s; i < pos_; ++i) {
                    const char h = in_[i];
                    int v;
                    if (h >= '0' && h <= '9') v = h - '0';
                    else if (h >= 'a' && h <= 'f') v = h - 'a' + 10;
                    else if (h >= 'A' && h <= 'F') v = h - 'A' + 10;
                    else if (h == ' ' || h == '\t') continue;
                    else { pos_ = i; Fail("cifra esadecimale non valida nei dati di un'immagine"); }
                    // The first digit waits in hexNibble_ and the second completes the byte: "4"
                    // and then "d" append 0x4D.
                    if (hexNibble_ < 0) hexNibble_ = v;
                    else { pict_.data.push_back(uint8_t(hexNibble_ * 16 + v)); hexNibble_ = -1; }
                }
                continue;
            }
            // Printable ASCII in text goes as it is (Byte would take the same way, one by one).
            const bool plain = g.dest != Dest::Skip && g.dest != Dest::ColorTable && g.dest != Dest::FontTable;
            for (size_t i = s; i < pos_; ++i) {
                if (skipChars_ > 0) {
                    --skipChars_;
                    continue;
                }
                // The font and colour tables go byte by byte instead, because Codepoint has to see
                // each ";" that ends an entry there.
                if (plain) {
                    size_t e = i;
                    while (e < pos_ && uint8_t(in_[e]) >= 0x20 && uint8_t(in_[e]) < 0x80)
                        ++e;
                    if (e > i) {
                        pending_.append(in_.data() + i, e - i);
                        // The ++i of the loop then steps onto the first character after the run.
                        i = e - 1;
                        continue;
                    }
                }
                Byte(uint8_t(in_[i]));
            }
        }
    }
    Flush();
    if (!closed)
        Fail("il testo è troncato: mancano " + std::to_string(stack_.size() - 1) + " parentesi graffe di chiusura");
    // Close the last section's flow.
    FlushFlow(flows_.front(), true);
    // A section without content still gets one empty paragraph, so no section leaves the reader
    // with an empty block list.
    for (Section &s : doc_.sections)
        if (s.blocks.empty())
            s.blocks.emplace_back(Paragraph{});
    return std::move(doc_);
}

// Hands over pending_ under the group state it was read in, so it must run before a format, the
// destination or the stack changes. In "a\b b" the a goes out before \b makes the group bold.
void Parser::Flush()
{
    if (pending_.empty())
        return;
    std::string s;
    s.swap(pending_);
    Text(s);
}

void Parser::OpenGroup()
{
    Flush();
    // The outside entry counts in the size, so at most kMaxDepth groups can be open at once.
    if (int(stack_.size()) > kMaxDepth)
        Fail("gruppi annidati oltre " + std::to_string(kMaxDepth) + " livelli");
    Group g = stack_.back();
    g.opened = false;
    g.star = false;
    g.tokens = 0;
    g.start = pos_;
    ++stack_.back().tokens;
    stack_.push_back(std::move(g));
    skipChars_ = 0;
}

void Parser::CloseGroup()
{
    Flush();
    Group g = std::move(stack_.back());
    stack_.pop_back();
    skipChars_ = 0;
    // Groups that only limit the reach of a format end here without producing anything.
    if (g.opened)
        EndGroup(g);
}

// Resolves the numbers of a CharState. A font number not in the table gives the default font's
// name with charset 0; a font without \fcharset is stored with -1 and comes out as 0 too.
CharFormat Parser::Format(const CharState &c) const
{
    CharFormat f;
    int num = c.font < 0 ? deff_ : c.font;
    auto it = fonts_.find(num);
    if (it != fonts_.end()) {
        f.font = it->second.name;
        f.charset = std::max(0, it->second.charset);
    } else {
        f.font = doc_.defaultFont;
    }
    f.halfPoints = c.halfPoints;
    f.bold = c.bold;
    f.italic = c.italic;
    f.strike = c.strike;
    f.hidden = c.hidden;
    f.underline = c.underline;
    f.vertical = c.vertical;
    f.color = OptColor(c.color);
    f.highlight = OptColor(c.highlight);
    return f;
}

// Index 0 is automatic even if the table gives it a colour, and indices out of range or entries
// without a value yield none as well. With "{\colortbl;\red255\green0\blue0;}" \cf1 gives 0xFF0000
// and \cf0 nothing.
std::optional<Rgb> Parser::OptColor(int index) const
{
    if (index <= 0 || size_t(index) >= colors_.size() || colorAuto_[size_t(index)])
        return std::nullopt;
    return colors_[size_t(index)];
}

void Parser::StartParagraphIfNeeded()
{
    bodyStarted_ = true;
    Flow &f = CurFlow();
    if (!f.paraStarted) {
        f.paraStarted = true;
    }
}

// Puts an item into the open paragraph, or into the field's result when the group on top is
// \fldrslt. A run with the same format as the one before it is joined to that run, so "{\b a}{\b
// b}" leaves one run "ab".
void Parser::AddInline(Inline item)
{
    const Dest d = stack_.back().dest;
    if (d == Dest::FldRslt && !fields_.empty()) {
        if (auto *r = std::get_if<TextRun>(&item)) {
            auto &res = fields_.back().result;
            if (!res.empty() && res.back().fmt == r->fmt)
                res.back().text += r->text;
            else
                res.push_back(std::move(*r));
        }
        // A field result holds text runs only, so anything else that arrives is dropped. EndGroup
        // therefore flags the field as nested for pictures and raw groups instead of passing them
        // in.
        return;
    }
    StartParagraphIfNeeded();
    auto &content = CurFlow().para.content;
    if (auto *r = std::get_if<TextRun>(&item)) {
        if (!content.empty())
            if (auto *last = std::get_if<TextRun>(&content.back()); last && last->fmt == r->fmt) {
                last->text += r->text;
                return;
            }
    }
    content.push_back(std::move(item));
}

// Sends finished text where the destination of the group on top wants it. Destinations without a
// case lose their text here, for example stray characters between the parts of a \field; a raw
// group needs none of it, as it is copied from the input.
void Parser::Text(std::string_view utf8)
{
    Group &g = stack_.back();
    switch (g.dest) {
    case Dest::Body:
    case Dest::Header:
    case Dest::FldRslt:
        AddInline(TextRun{std::string(utf8), Format(g.ch)});
        break;
    case Dest::FldInst:
        if (!fields_.empty()) {
            auto &f = fields_.back();
            if (!f.codeFmtSet) {
                f.codeFmt = Format(g.ch);
                f.codeFmtSet = true;
            }
            f.code += utf8;
        }
        break;
    case Dest::FontTable:
        fontName_ += utf8;
        break;
    case Dest::LevelText:
        levelText_ += utf8;
        break;
    case Dest::FfName:
        if (!fields_.empty())
            fields_.back().ffName += utf8;
        break;
    case Dest::Sn:
        if (!shapes_.empty())
            shapes_.back().sn += utf8;
        break;
    case Dest::Sv:
        if (!shapes_.empty())
            shapes_.back().sv += utf8;
        break;
    case Dest::BkmkStart:
    case Dest::BkmkEnd:
        bookmark_ += utf8;
        break;
    default:
        break;
    }
}

// Takes one decoded character. In the two tables a ";" closes an entry at once; elsewhere the
// character waits in pending_ until the next Flush.
void Parser::Codepoint(char32_t cp)
{
    const Dest d = stack_.back().dest;
    if (d == Dest::FontTable && cp == ';') {
        // Part of the name may still be waiting in pending_; without this Flush the entry would be
        // stored with a shortened name.
        Flush();
        // The charset was stored earlier by \fcharset, so it is carried over while the name is
        // filled in.
        fonts_[curFontNum_] = FontEntry{fontName_, fonts_[curFontNum_].charset};
        fontName_.clear();
        return;
    }
    if (d == Dest::ColorTable) {
        if (cp == ';') {
            // Each part is cut to one byte: 255, 128 and 0 make 0xFF8000. The entry is automatic
            // if none of the three words came before the ";".
            colors_.push_back(Rgb((red_ & 0xFF) << 16 | (green_ & 0xFF) << 8 | (blue_ & 0xFF)));
            colorAuto_.push_back(!colorSet_);
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
        }
        return;
    }
    // \leveltext is the exception because the codes 0 to 8 are level numbers there and its first
    // character is a length.
    if (cp < 0x20 && cp != '\t' && cp != '\n' && d != Dest::LevelText)
        return;  // control characters carry nothing in text
    AppendUtf8(pending_, cp);
}

// Decodes one 8-bit character by the font in force: \'e8 is U+00E8 in a font with charset 0 and
// U+010D in one with charset 238.
void Parser::Byte(uint8_t b)
{
    const Group &g = stack_.back();
    // Raw bytes in these groups are not text. From the colour table only the ";" goes on, since it
    // ends an entry.
    if (g.dest == Dest::Skip || g.dest == Dest::Pict || g.dest == Dest::ColorTable) {
        if (g.dest == Dest::ColorTable && b == ';')
            Codepoint(';');
        return;
    }
    if (b < 0x80) {
        if (b == '\t' && g.dest != Dest::FontTable) {
            Codepoint('\t');
            return;
        }
        if (b < 0x20 && g.dest != Dest::LevelText)
            return;  // stray control bytes carry nothing
        Codepoint(b);
        return;
    }
    // Symbol fonts keep their byte in the private area, as Windows does.
    int num = g.ch.font < 0 ? deff_ : g.ch.font;
    auto it = fonts_.find(num);
    if (it != fonts_.end() && it->second.charset == 2 && g.dest != Dest::FontTable) {
        Codepoint(0xF000 + b);
        return;
    }
    // Font names are decoded with the document's page, because the font in force says nothing
    // about the table that is still defining it.
    int page = it != fonts_.end() && g.dest != Dest::FontTable ? PageOfCharset(it->second.charset) : 0;
    if (page == 0)
        page = doc_.codePage;
    Codepoint(DecodeByte(page, b));
}

// Gives the group on top a destination if the word names one. Many words count only under the
// right parent, so \sn opens a property name inside \sp and nowhere else. Words that reset a
// builder, such as \list or \pict, do it here, before the content arrives.
bool Parser::StartDestination(std::string_view w)
{
    Group &g = stack_.back();
    auto open = [&](Dest d) {
        g.dest = d;
        g.opened = true;
        return true;
    };
    const Dest parent = stack_[stack_.size() - 2].dest;
    // Whatever stands inside a skipped or raw group is skipped too; the raw copy of the outer
    // group already includes it.
    if (parent == Dest::Skip || parent == Dest::Verbatim)
        return open(Dest::Skip);
    // A table read here would act on the rest of the text: \colortbl, for one, clears the colours
    // read so far, so one inside a field would recolour whatever follows the field.
    if (InFieldOrShape() && (w == "fonttbl" || w == "colortbl" || w == "listtable" || w == "listoverridetable")) {
        KeepEnclosingAsWritten();
        return open(Dest::Skip);
    }
    if (w == "fonttbl") return open(Dest::FontTable);
    if (w == "colortbl") { colors_.clear(); colorAuto_.clear(); return open(Dest::ColorTable); }
    if (w == "listtable") return open(Dest::ListTable);
    if (w == "listoverridetable") return open(Dest::OverrideTable);
    if (w == "list" && parent == Dest::ListTable) { list_ = ListDef{}; return open(Dest::List); }
    // The default level text is cleared, so a level that gives no \leveltext ends with an empty
    // one instead of "~1~.".
    if (w == "listlevel" && parent == Dest::List) { level_ = ListLevel{}; level_.text.clear(); return open(Dest::ListLevel); }
    if (w == "leveltext" && parent == Dest::ListLevel) { levelText_.clear(); return open(Dest::LevelText); }
    // \levelnumbers lists where the level numbers stand in the text, which the codes 0 to 8 in
    // \leveltext already show.
    if (w == "levelnumbers" && parent == Dest::ListLevel) return open(Dest::Skip);
    if (w == "listname" || w == "liststylename") return open(Dest::Skip);
    if (w == "listoverride" && parent == Dest::OverrideTable) { override_ = ListOverride{}; return open(Dest::Override); }
    if (w == "field") {
        if (InFieldOrShape()) {
            // A field inside a field or a shape: the outer one is kept whole as written.
            KeepEnclosingAsWritten();
            return open(Dest::Skip);
        }
        fields_.emplace_back();
        return open(Dest::Field);
    }
    if (w == "fldinst" && parent == Dest::Field) return open(Dest::FldInst);
    if (w == "fldrslt" && parent == Dest::Field) return open(Dest::FldRslt);
    if (w == "formfield" && (parent == Dest::FldInst || parent == Dest::Field)) {
        if (!fields_.empty())
            fields_.back().form = true;
        return open(Dest::FormField);
    }
    if (w == "ffname" && parent == Dest::FormField) return open(Dest::FfName);
    if ((w == "ffdeftext" || w == "ffformat" || w == "ffhelptext" || w == "ffstattext" || w == "ffentrymcr" || w == "ffexitmcr") && parent == Dest::FormField)
        return open(Dest::Skip);
    if (w == "datafield") return open(Dest::Skip);
    if (w == "pict") {
        pict_ = Picture{};
        hexNibble_ = -1;
        return open(Dest::Pict);
    }
    if (w == "shppict") return true;      // wrapper of a \pict; its content is read
    if (w == "nonshppict" || w == "listtext" || w == "pntext" || w == "shprslt" || w == "blipuid")
        return open(Dest::Skip);          // derived copies, written again from the model
    if (w == "shp") {
        // The group then goes on under its parent's destination. In a field's result its
        // {\*\shpinst} meets the \* rule at the end of this method and becomes a raw group, which
        // flags the field to be kept whole.
        if (!fields_.empty() || !shapes_.empty())
            return false;
        shapes_.emplace_back();
        return open(Dest::Shape);
    }
    if (w == "shpinst" && parent == Dest::Shape) return open(Dest::ShpInst);
    if (w == "shptxt" && !shapes_.empty()) { shapes_.back().other = true; return open(Dest::Skip); }
    if (w == "sp" && !shapes_.empty()) { shapes_.back().sn.clear(); shapes_.back().sv.clear(); return open(Dest::Sp); }
    if (w == "sn" && parent == Dest::Sp) return open(Dest::Sn);
    if (w == "sv" && parent == Dest::Sp) return open(Dest::Sv);
    if (w == "bkmkstart") { bookmark_.clear(); return open(Dest::BkmkStart); }
    if (w == "bkmkend") { bookmark_.clear(); return open(Dest::BkmkEnd); }
    if (parent == Dest::FontTable && (w == "panose" || w == "falt" || w == "fname"))
        return open(Dest::Skip);
    if (w == "header" || w == "headerl" || w == "headerr" || w == "headerf" || w == "footer" || w == "footerl" || w == "footerr" || w == "footerf") {
        if (parent != Dest::Body || flows_.size() > 1)
            return open(Dest::Skip);  // a header inside a header, field or table is no header
        HeaderKind k = HeaderKind::Header;
        if (w == "headerl") k = HeaderKind::HeaderLeft;
        else if (w == "headerr") k = HeaderKind::HeaderRight;
        else if (w == "headerf") k = HeaderKind::HeaderFirst;
        else if (w == "footer") k = HeaderKind::Footer;
        else if (w == "footerl") k = HeaderKind::FooterLeft;
        else if (w == "footerr") k = HeaderKind::FooterRight;
        else if (w == "footerf") k = HeaderKind::FooterFirst;
        auto &hs = doc_.sections.back().headers;
        hs.push_back(HeaderFooter{k, {}});
        // The address of hs.back() holds while this flow is open: a further header is skipped and
        // \sect is ignored until the group has closed, so neither vector grows.
        flows_.push_back(MakeFlow(&hs.back().blocks));
        // Paragraph settings of the body, such as an alignment or \intbl, must not reach the
        // header. The character format is still inherited.
        g.para = ParaFormat{};
        g.inTable = false;
        return open(Dest::Header);
    }
    // Destinations the model does not use: kept as written.
    if (w == "stylesheet" || w == "info" || w == "filetbl" || w == "revtbl" || w == "pn" || w == "pgdsctbl" ||
        w == "xmlnstbl" || w == "pnseclvl" || w == "object" || w == "footnote" || w == "annotation")
        return open(Dest::Verbatim);
    // \* tells a reader that it may ignore the group, so an unknown one is kept raw. An unknown
    // word without \* opens nothing, and the text of its group is read as ordinary text.
    if (g.star)
        return open(Dest::Verbatim);
    return false;
}

void Parser::EndGroup(Group &g)
{
    // pos_ still stands on the closing brace here, so the + 1 takes it in and the copy has both
    // its braces.
    auto rawGroup = [&]() { return std::string(in_.substr(g.start, pos_ - g.start + 1)); };
    switch (g.dest) {
    case Dest::Verbatim:
        if (stack_.back().dest == Dest::Skip)
            break;
        // Before the body starts a raw group is header material such as the styles. Later the same
        // kind of group is put where it stood in the text.
        if (InHeaderZone() || stack_.back().dest == Dest::ListTable || stack_.back().dest == Dest::FontTable)
            doc_.headerGroups.push_back(Verbatim{rawGroup()});
        else if (!fields_.empty() && (stack_.back().dest == Dest::FldInst || stack_.back().dest == Dest::Field))
            fields_.back().nested = true;  // the whole field is kept as written
        else if (stack_.back().dest == Dest::Body || stack_.back().dest == Dest::Header || stack_.back().dest == Dest::FldRslt) {
            if (stack_.back().dest == Dest::FldRslt && !fields_.empty())
                fields_.back().nested = true;
            else
                AddInline(Verbatim{rawGroup()});
        } else if (!shapes_.empty())
            shapes_.back().other = true;
        break;
    case Dest::FontTable:
        // The last entry may lack its ";", in which case Codepoint has not stored the name yet.
        if (!fontName_.empty()) {
            fonts_[curFontNum_].name = fontName_;
            fontName_.clear();
        }
        for (auto &[num, f] : fonts_) {
            while (!f.name.empty() && (f.name.back() == ' ' || f.name.back() == ';'))
                f.name.pop_back();
            while (!f.name.empty() && f.name.front() == ' ')
                f.name.erase(0, 1);
        }
        {
            // \deff stands before the font table in an RTF header, so the default font's name can
            // only be looked up now, with the names complete and trimmed.
            auto it = fonts_.find(deff_);
            if (it != fonts_.end())
                doc_.defaultFont = it->second.name;
        }
        break;
    case Dest::ListLevel:
        list_.levels.push_back(level_);
        break;
    case Dest::LevelText: {
        // First character: the length; characters 0..8: the number of that level.
        std::string t;
        size_t i = levelText_.empty() ? 0 : 1;
        if (!levelText_.empty() && uint8_t(levelText_[0]) >= 0x80) {
            // A length written as a multi-byte character: skip it whole.
            i = 1;
            while (i < levelText_.size() && (uint8_t(levelText_[i]) & 0xC0) == 0x80)
                ++i;
        }
        // Trace of the codes 2 and 0 followed by ".;": the 2 is the length and has been passed
        // over, 0 becomes "~1~", the "." is copied, and the ";" in last place ends the loop. The
        // level text is "~1~.".
        for (; i < levelText_.size(); ++i) {
            const uint8_t c = uint8_t(levelText_[i]);
            if (c < 9)
                t += "~" + std::to_string(c + 1) + "~";
            else if (c == ';' && i + 1 == levelText_.size())
                break;
            else if (c >= 0x20 || c == '\t')
                t += char(c);
        }
        level_.text = t;
        break;
    }
    case Dest::List:
        doc_.lists.push_back(list_);
        break;
    case Dest::Override:
        doc_.overrides.push_back(override_);
        break;
    case Dest::Field: {
        // From here on no field counts as open, so what follows the group may change the document
        // again.
        FieldBuild fb = std::move(fields_.back());
        fields_.pop_back();
        if (fb.nested) {
            AddInline(Verbatim{rawGroup()});
            break;
        }
        std::string trimmed = fb.code;
        // Codes are often written with blanks in front, as in " FORMTEXT ", which would defeat the
        // prefix test. The copy is trimmed only for that test; a Field keeps its code as read.
        while (!trimmed.empty() && trimmed.front() == ' ')
            trimmed.erase(0, 1);
        if (fb.form && trimmed.rfind("FORMTEXT", 0) == 0) {
            InputField in;
            in.name = fb.ffName;
            in.maxLength = fb.maxLen;
            for (auto &r : fb.result)
                in.text += r.text;
            // The format of the shown text if there is some, else that of the code, else that of
            // the \field group itself.
            in.fmt = !fb.result.empty() ? fb.result.front().fmt : fb.codeFmtSet ? fb.codeFmt : Format(g.ch);
            AddInline(std::move(in));
        } else if (fb.form) {
            AddInline(Verbatim{rawGroup()});  // check boxes and drop-downs: kept as written
        } else {
            Field f;
            f.code = fb.code;
            f.fmt = fb.codeFmtSet ? fb.codeFmt : CharFormat{};  // an empty code has no format of its own
            f.result = std::move(fb.result);
            AddInline(std::move(f));
        }
        break;
    }
    case Dest::Pict: {
        // Each byte takes two digits, so one left over at the end means the data are incomplete.
        if (hexNibble_ >= 0)
            Fail("numero dispari di cifre esadecimali nei dati di un'immagine");
        // A {\*\shppict} wrapper has no destination of its own and passes on the one around it, so
        // a picture inside it sees the surrounding text as its parent.
        Dest parent = stack_.back().dest;
        if (parent == Dest::Sv && !shapes_.empty()) {
            // In a shape the picture comes as the value of the property "pib", so {\sn pib} must
            // have been read before the picture closes. Pictures under other property names are
            // not taken.
            if (shapes_.back().sn == "pib") {
                shapes_.back().pict = pict_;
                shapes_.back().hasPict = true;
            }
        } else if (parent == Dest::Body || parent == Dest::Header || parent == Dest::FldRslt) {
            if (parent == Dest::FldRslt) {
                if (!fields_.empty()) fields_.back().nested = true;
            } else
                AddInline(pict_);
        } else if (!shapes_.empty()) {
            // A picture of a shape's result copy or of a group shape: the shape is kept as written.
            shapes_.back().other = true;
        }
        break;
    }
    case Dest::Sp: {
        if (shapes_.empty())
            break;
        ShapeBuild &s = shapes_.back();
        // One twip is 635 EMU, so 114300 gives 180. For text that is not a number from_chars
        // leaves v at 0.
        auto num = [&]() {
            int v = 0;
            std::from_chars(s.sv.data(), s.sv.data() + s.sv.size(), v);
            return v / 635;  // EMU to twips
        };
        // Neither of these two names reaches shapeProps. Names without a branch below do, in the
        // order in which they were read.
        if (s.sn == "pib" || s.sn == "shapeType") {
            if (s.sn == "shapeType" && s.sv != "75")
                s.other = true;  // not a picture frame
        } else if (s.sn == "dxWrapDistLeft") s.place.distL = num();
        else if (s.sn == "dyWrapDistTop") s.place.distT = num();
        else if (s.sn == "dxWrapDistRight") s.place.distR = num();
        else if (s.sn == "dyWrapDistBottom") s.place.distB = num();
        else if (s.sn == "fBehindDocument") s.place.behindText = s.sv == "1";
        else s.place.shapeProps.emplace_back(s.sn, s.sv);
        break;
    }
    case Dest::Shape: {
        ShapeBuild s = std::move(shapes_.back());
        shapes_.pop_back();
        // Only a shape that is nothing but a picture becomes a Picture. A text box, a drawing or a
        // shape with a field or bookmark in it is kept raw.
        if (!s.hasPict || s.other) {
            AddInline(Verbatim{rawGroup()});
            break;
        }
        // The picture's own properties, the shape's placement.
        Picture p = std::move(s.pict);
        // Size, scale, crop and data come from \pict; rectangle, wrapping, stacking and distances
        // from \shp. A new placement field in Picture has to be copied here as well, or it is lost
        // without notice.
        const Picture &pl = s.place;
        p.left = pl.left; p.top = pl.top; p.right = pl.right; p.bottom = pl.bottom;
        p.wrap = pl.wrap; p.wrapSide = pl.wrapSide; p.z = pl.z; p.behindText = pl.behindText;
        p.distL = pl.distL; p.distT = pl.distT; p.distR = pl.distR; p.distB = pl.distB;
        p.horzRel = pl.horzRel; p.vertRel = pl.vertRel; p.shapeProps = pl.shapeProps;
        p.floating = true;
        AddInline(std::move(p));
        break;
    }
    case Dest::BkmkStart:
    case Dest::BkmkEnd:
        // A bookmark inside a field or shape belongs to it: the paragraph must not get it a second time.
        if (InFieldOrShape())
            KeepEnclosingAsWritten();
        else if (g.dest == Dest::BkmkStart)
            AddInline(BookmarkStart{bookmark_});
        else
            AddInline(BookmarkEnd{bookmark_});
        break;
    case Dest::Header: {
        Flow f = std::move(flows_.back());
        flows_.pop_back();
        FlushFlow(f, true);
        if (f.blocks->empty())
            f.blocks->emplace_back(Paragraph{});
        break;
    }
    default:
        break;
    }
}

// Points into the paragraph format of the group on top or into the open cell definition, so the
// result is for immediate use: the group closing or the next \cellx ends its meaning.
Border *Parser::CurBorder()
{
    Group &g = stack_.back();
    switch (borderTarget_) {
    case BorderTarget::ParaTop: return &g.para.top;
    case BorderTarget::ParaBottom: return &g.para.bottom;
    case BorderTarget::ParaLeft: return &g.para.leftB;
    case BorderTarget::ParaRight: return &g.para.rightB;
    case BorderTarget::CellTop: return &cellDef_.top;
    case BorderTarget::CellBottom: return &cellDef_.bottom;
    case BorderTarget::CellLeft: return &cellDef_.left;
    case BorderTarget::CellRight: return &cellDef_.right;
    case BorderTarget::ParaBox:
    case BorderTarget::Other:
    case BorderTarget::None: return &scratchBorder_;
    }
    return &scratchBorder_;
}

// Ends the paragraph with the formats in force at the \par, not those at its first letter: "\ql
// abc\qc\par" gives a centred paragraph.
void Parser::EndParagraph()
{
    Group &g = stack_.back();
    Flow &f = CurFlow();
    f.para.fmt = g.para;
    f.para.markFmt = Format(g.ch);
    bodyStarted_ = true;
    // Inside a table the paragraph waits in the open cell. Outside, it goes to the text and closes
    // the table above it, so a later row starts a new table.
    if (g.inTable) {
        f.cell.paras.push_back(std::move(f.para));
    } else {
        f.blocks->emplace_back(std::move(f.para));
        f.tableOpen = false;
    }
    f.para = Paragraph{};
    f.paraStarted = false;
}

// Ends the open paragraph as well, even an empty one, so a finished cell has at least one
// paragraph. The last paragraph of a cell has no \par of its own; \cell takes its place.
void Parser::EndCell()
{
    Flow &f = CurFlow();
    Group &g = stack_.back();
    f.para.fmt = g.para;
    f.para.markFmt = Format(g.ch);
    f.cell.paras.push_back(std::move(f.para));
    f.para = Paragraph{};
    f.paraStarted = false;
    f.cells.push_back(std::move(f.cell));
    f.cell = Cell{};
    bodyStarted_ = true;
}

void Parser::EndRow()
{
    Flow &f = CurFlow();
    // Copied, not moved: a \row that is not preceded by its own \trowd uses the same definition
    // again.
    Row r = rowProps_;
    r.cells = std::move(f.cells);
    f.cells.clear();
    // Content after the last \cell belongs to nothing: keep it in a last cell.
    if (!f.cell.paras.empty()) {
        r.cells.push_back(std::move(f.cell));
        f.cell = Cell{};
    }
    // Cells without a \cellx get a definition one inch wide: with leftEdge 0 and no definitions at
    // all, two cells end at 1440 and 2880. With the loop below this leaves as many definitions as
    // cells.
    while (r.defs.size() < r.cells.size()) {
        CellDef d;
        d.rightEdge = (r.defs.empty() ? r.leftEdge : r.defs.back().rightEdge) + 1440;
        r.defs.push_back(d);
    }
    while (r.cells.size() < r.defs.size())
        r.cells.push_back(Cell{{Paragraph{}}});
    // A row joins the table right above it as long as no paragraph outside a table has come
    // between them.
    if (f.tableOpen && !f.blocks->empty() && std::holds_alternative<Table>(f.blocks->back()))
        std::get<Table>(f.blocks->back()).rows.push_back(std::move(r));
    else {
        f.blocks->emplace_back(Table{{std::move(r)}});
        f.tableOpen = true;
    }
}

void Parser::FlushFlow(Flow &f, bool endOfSection)
{
    (void)endOfSection;
    if (!f.cells.empty() || !f.cell.paras.empty())
        EndRow();
    // Text after the last \par has no mark to end it and would be lost, so it becomes a paragraph
    // here. Nothing is added when there is no such text: "{\rtf1 a\par}" gives one paragraph, not
    // two.
    if (!f.para.content.empty()) {
        f.para.fmt = stack_.back().para;
        f.para.markFmt = Format(stack_.back().ch);
        f.blocks->emplace_back(std::move(f.para));
    }
    f.para = Paragraph{};
    f.paraStarted = false;
}

// Handles a backslash followed by something other than a letter or an apostrophe.
void Parser::ControlSymbol(char c)
{
    Flush();
    Group &g = stack_.back();
    ++g.tokens;
    if (c == '*') {
        g.star = true;
        return;
    }
    if (skipChars_ > 0 && c != '\\' && c != '{' && c != '}') {
        --skipChars_;
        return;
    }
    switch (c) {
    case '\\': case '{': case '}':
        if (skipChars_ > 0) { --skipChars_; return; }
        Codepoint(char32_t(c));
        break;
    case '~': Codepoint(0x00A0); break;
    case '-': Codepoint(0x00AD); break;
    case '_': Codepoint(0x2011); break;
    // A backslash at the end of a source line means the same as \par.
    case '\r': case '\n':
        if (g.dest == Dest::Body || g.dest == Dest::Header)
            EndParagraph();
        break;
    case '\t': Codepoint('\t'); break;
    default: break;  // \: \| and others: nothing the model holds
    }
}

// Words treated alike share one value: \lin counts as \li, and the border styles all arrive as
// BrdrStyle, where the word itself tells them apart and is stored.
enum class Kw : uint16_t {
    Unknown, Rtf, Ansicpg, Deff, Deftab, Uc, U, F, Fcharset, Red, Green, Blue,
    Plain, B, I, Ul, Ulnone, Uld, Uldb, Uldash, Ulw, Ulth, Ulwave, Strike, Super, Sub, Nosupersub, Cf, Highlight, Chcbpat, V, Fs,
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, Slmult, Tx, Tqr, Tqc, Tqdec, Tldot, Tlhyph, Tlul, Tlth, Tleq,
    Brdrt, Brdrb, Brdrl, Brdrr, Box, BrdrStyle, Brdrw, Brsp, Brdrcf, Cbpat, Shading, Keep, Keepn, Pagebb, Ls, Ilvl, Intbl,
    Par, Sect, Sectd, Page, Line, Tab, Cell, Row, Trowd, Trgaph, Trleft, Trrh, Trhdr, Trkeep, Trql, Trqc, Trqr,
    Trpaddl, Trpaddt, Trpaddr, Trpaddb, Trbrdr, Cellx, Clmgf, Clmrg, Clvmgf, Clvmrg, Clbrdrt, Clbrdrb, Clbrdrl, Clbrdrr,
    Clcbpat, Clshdng, Clvertalt, Clvertalc, Clvertalb, Clpadl, Clpadt, Clpadr, Clpadb,
    Paperw, Paperh, Margl, Margr, Margt, Margb, Landscape, Pgwsxn, Pghsxn, Marglsxn, Margrsxn, Margtsxn, Margbsxn, Lndscpsxn, Headery, Footery, Titlepg,
    Picw, Pich, Picwgoal, Pichgoal, Picscalex, Picscaley, Piccropl, Piccropt, Piccropr, Piccropb, Pngblip, Jpegblip, Dibitmap, Emfblip, Wmetafile, Wbitmap,
    Shpleft, Shptop, Shpright, Shpbottom, Shpwr, Shpwrk, Shpz, Shpfblwtxt, Shpbx, Shpby,
    Listid, Listtemplateid, Listsimple, Levelnfc, Levelstartat, Levelfollow, Leveljc, Levellegal, Levelnorestart, Levelprev, Levelprevspace, Ffmaxlen,
    Emdash, Endash, Lquote, Rquote, Ldblquote, Rdblquote, Bullet, Emspace, Enspace, Nestcell, Nestrow
};

// The control words the reader knows, looked up for every word of the text: an open-addressed
// table of a power-of-two size, so that a look-up is a short hash and one or two compares.
class KeywordTable {
public:
    KeywordTable(std::initializer_list<std::pair<std::string_view, Kw>> words)
    {
        // The keys are views of string literals, so the table can hold them without copying.
        // Kw::Unknown marks a free slot and therefore cannot be the value of an entry; a taken
        // slot sends the word on to the next.
        for (const auto &[w, k] : words) {
            size_t i = Hash(w) & kMask;
            while (slots_[i].kw != Kw::Unknown)
                i = (i + 1) & kMask;
            slots_[i] = Slot{w, k};
        }
    }
    Kw Find(std::string_view w) const
    {
        // Stops at the word or at the first free slot, whose Unknown is the answer for a word not
        // in the table. Upper and lower case differ.
        for (size_t i = Hash(w) & kMask;; i = (i + 1) & kMask) {
            const Slot &s = slots_[i];
            if (s.kw == Kw::Unknown || s.word == w)
                return s.kw;
        }
    }

private:
    static constexpr size_t kSize = 1024, kMask = kSize - 1;  // well over the words known: short probes, never full
    static size_t Hash(std::string_view w)
    {
        // FNV-1a. The last step folds higher bits into the low ones, because kMask keeps just the
        // ten lowest.
        uint32_t h = 2166136261u;
        for (char c : w)
            h = (h ^ uint8_t(c)) * 16777619u;
        return h ^ (h >> 15);
    }
    struct Slot {
        std::string_view word;
        Kw kw = Kw::Unknown;
    };
    std::array<Slot, kSize> slots_{};
};

const KeywordTable &Keywords()
{
    // Built at the first call and reused by later parsers, which only read it.
    static const KeywordTable k = {
        {"rtf", Kw::Rtf}, {"ansicpg", Kw::Ansicpg}, {"deff", Kw::Deff}, {"deftab", Kw::Deftab}, {"uc", Kw::Uc}, {"u", Kw::U},
        {"f", Kw::F}, {"fcharset", Kw::Fcharset}, {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue},
        {"plain", Kw::Plain}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul}, {"ulnone", Kw::Ulnone}, {"uld", Kw::Uld}, {"uldb", Kw::Uldb},
        {"uldash", Kw::Uldash}, {"ulw", Kw::Ulw}, {"ulth", Kw::Ulth}, {"ulwave", Kw::Ulwave}, {"strike", Kw::Strike},
        {"super", Kw::Super}, {"sub", Kw::Sub}, {"nosupersub", Kw::Nosupersub}, {"cf", Kw::Cf}, {"highlight", Kw::Highlight},
        {"chcbpat", Kw::Chcbpat}, {"v", Kw::V}, {"fs", Kw::Fs},
        {"pard", Kw::Pard}, {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj}, {"li", Kw::Li}, {"lin", Kw::Li},
        {"ri", Kw::Ri}, {"rin", Kw::Ri}, {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"sl", Kw::Sl}, {"slmult", Kw::Slmult},
        {"tx", Kw::Tx}, {"tqr", Kw::Tqr}, {"tqc", Kw::Tqc}, {"tqdec", Kw::Tqdec}, {"tldot", Kw::Tldot}, {"tlhyph", Kw::Tlhyph},
        {"tlul", Kw::Tlul}, {"tlth", Kw::Tlth}, {"tleq", Kw::Tleq},
        {"brdrt", Kw::Brdrt}, {"brdrb", Kw::Brdrb}, {"brdrl", Kw::Brdrl}, {"brdrr", Kw::Brdrr}, {"box", Kw::Box},
        {"brdrs", Kw::BrdrStyle}, {"brdrth", Kw::BrdrStyle}, {"brdrdb", Kw::BrdrStyle}, {"brdrdot", Kw::BrdrStyle},
        {"brdrdash", Kw::BrdrStyle}, {"brdrhair", Kw::BrdrStyle}, {"brdrsh", Kw::BrdrStyle}, {"brdrtriple", Kw::BrdrStyle},
        {"brdrinset", Kw::BrdrStyle}, {"brdroutset", Kw::BrdrStyle}, {"brdrwavy", Kw::BrdrStyle}, {"brdrnone", Kw::BrdrStyle},
        {"brdrw", Kw::Brdrw}, {"brsp", Kw::Brsp}, {"brdrcf", Kw::Brdrcf}, {"cbpat", Kw::Cbpat}, {"shading", Kw::Shading},
        {"keep", Kw::Keep}, {"keepn", Kw::Keepn}, {"pagebb", Kw::Pagebb}, {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl}, {"intbl", Kw::Intbl},
        {"par", Kw::Par}, {"sect", Kw::Sect}, {"sectd", Kw::Sectd}, {"page", Kw::Page}, {"line", Kw::Line}, {"tab", Kw::Tab},
        {"cell", Kw::Cell}, {"row", Kw::Row}, {"trowd", Kw::Trowd}, {"trgaph", Kw::Trgaph}, {"trleft", Kw::Trleft}, {"trrh", Kw::Trrh},
        {"trhdr", Kw::Trhdr}, {"trkeep", Kw::Trkeep}, {"trql", Kw::Trql}, {"trqc", Kw::Trqc}, {"trqr", Kw::Trqr},
        {"trpaddl", Kw::Trpaddl}, {"trpaddt", Kw::Trpaddt}, {"trpaddr", Kw::Trpaddr}, {"trpaddb", Kw::Trpaddb},
        {"trbrdrt", Kw::Trbrdr}, {"trbrdrb", Kw::Trbrdr}, {"trbrdrl", Kw::Trbrdr}, {"trbrdrr", Kw::Trbrdr}, {"trbrdrh", Kw::Trbrdr}, {"trbrdrv", Kw::Trbrdr},
        {"cellx", Kw::Cellx}, {"clmgf", Kw::Clmgf}, {"clmrg", Kw::Clmrg}, {"clvmgf", Kw::Clvmgf}, {"clvmrg", Kw::Clvmrg},
        {"clbrdrt", Kw::Clbrdrt}, {"clbrdrb", Kw::Clbrdrb}, {"clbrdrl", Kw::Clbrdrl}, {"clbrdrr", Kw::Clbrdrr},
        {"clcbpat", Kw::Clcbpat}, {"clshdng", Kw::Clshdng}, {"clvertalt", Kw::Clvertalt}, {"clvertalc", Kw::Clvertalc}, {"clvertalb", Kw::Clvertalb},
        {"clpadl", Kw::Clpadl}, {"clpadt", Kw::Clpadt}, {"clpadr", Kw::Clpadr}, {"clpadb", Kw::Clpadb},
        {"paperw", Kw::Paperw}, {"paperh", Kw::Paperh}, {"margl", Kw::Margl}, {"margr", Kw::Margr}, {"margt", Kw::Margt}, {"margb", Kw::Margb},
        {"landscape", Kw::Landscape}, {"pgwsxn", Kw::Pgwsxn}, {"pghsxn", Kw::Pghsxn}, {"marglsxn", Kw::Marglsxn}, {"margrsxn", Kw::Margrsxn},
        {"margtsxn", Kw::Margtsxn}, {"margbsxn", Kw::Margbsxn}, {"lndscpsxn", Kw::Lndscpsxn}, {"headery", Kw::Headery}, {"footery", Kw::Footery},
        {"titlepg", Kw::Titlepg},
        {"picw", Kw::Picw}, {"pich", Kw::Pich}, {"picwgoal", Kw::Picwgoal}, {"pichgoal", Kw::Pichgoal}, {"picscalex", Kw::Picscalex},
        {"picscaley", Kw::Picscaley}, {"piccropl", Kw::Piccropl}, {"piccropt", Kw::Piccropt}, {"piccropr", Kw::Piccropr}, {"piccropb", Kw::Piccropb},
        {"pngblip", Kw::Pngblip}, {"jpegblip", Kw::Jpegblip}, {"dibitmap", Kw::Dibitmap}, {"emfblip", Kw::Emfblip}, {"wmetafile", Kw::Wmetafile},
        {"wbitmap", Kw::Wbitmap},
        {"shpleft", Kw::Shpleft}, {"shptop", Kw::Shptop}, {"shpright", Kw::Shpright}, {"shpbottom", Kw::Shpbottom}, {"shpwr", Kw::Shpwr},
        {"shpwrk", Kw::Shpwrk}, {"shpz", Kw::Shpz}, {"shpfblwtxt", Kw::Shpfblwtxt},
        {"shpbxpage", Kw::Shpbx}, {"shpbxmargin", Kw::Shpbx}, {"shpbxcolumn", Kw::Shpbx}, {"shpbypage", Kw::Shpby}, {"shpbymargin", Kw::Shpby}, {"shpbypara", Kw::Shpby},
        {"listid", Kw::Listid}, {"listtemplateid", Kw::Listtemplateid}, {"listsimple", Kw::Listsimple}, {"levelnfc", Kw::Levelnfc},
        {"levelstartat", Kw::Levelstartat}, {"levelfollow", Kw::Levelfollow}, {"leveljc", Kw::Leveljc}, {"levellegal", Kw::Levellegal},
        {"levelnorestart", Kw::Levelnorestart}, {"levelprev", Kw::Levelprev}, {"levelprevspace", Kw::Levelprevspace}, {"ffmaxlen", Kw::Ffmaxlen},
        {"emdash", Kw::Emdash}, {"endash", Kw::Endash}, {"lquote", Kw::Lquote}, {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote},
        {"rdblquote", Kw::Rdblquote}, {"bullet", Kw::Bullet}, {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace},
        {"nestcell", Kw::Nestcell}, {"nestrow", Kw::Nestrow},
    };
    return k;
}

// Applies one word to the group on top. As the first word of a group it may open a destination;
// otherwise it changes a format, the table, list, picture or shape being built, or the document
// itself.
void Parser::ControlWord(std::string_view w, bool hasParam, int32_t p)
{
    Flush();
    Group &g = stack_.back();
    // \* has been counted as a token already, so the word behind it arrives with tokens at 1: in
    // "{\*\xyz" the \xyz is still the first word.
    const bool first = g.tokens == 0 || (g.star && g.tokens == 1);
    ++g.tokens;
    const Kw k = Keywords().Find(w);
    // No known word names a destination: one opening a group (as in "{\b text}") starts one
    // only after \* or inside a group that is skipped or kept as written.
    if (first && stack_.size() > 1) {
        const Dest parent = stack_[stack_.size() - 2].dest;
        const bool mayStart = k == Kw::Unknown || g.star || parent == Dest::Skip || parent == Dest::Verbatim;
        if (mayStart && StartDestination(w))
            return;
    }
    // Words in a dropped or raw group must leave formats, tables and the page alone, since that
    // content is not part of what is being built.
    if (g.dest == Dest::Skip || g.dest == Dest::Verbatim)
        return;
    // A control word counts as one fallback character after \u.
    if (skipChars_ > 0 && k != Kw::Uc) {
        --skipChars_;
        return;
    }
    // A word without a number arrives with p at 0. v then reads 1 and on is true, so \b and \b1
    // switch bold on and \b0 switches it off.
    const int v = hasParam ? p : 1;
    const bool on = !hasParam || p != 0;
    CharState &c = g.ch;
    ParaFormat &pf = g.para;
    Section &sec = doc_.sections.back();
    const bool textual = g.dest == Dest::Body || g.dest == Dest::Header || g.dest == Dest::FldRslt || g.dest == Dest::FldInst;
    if (InFieldOrShape()) {
        switch (k) {
        case Kw::Ansicpg: case Kw::Deff: case Kw::Deftab: case Kw::Sectd:
        case Kw::Paperw: case Kw::Paperh: case Kw::Margl: case Kw::Margr: case Kw::Margt: case Kw::Margb: case Kw::Landscape:
        case Kw::Pgwsxn: case Kw::Pghsxn: case Kw::Marglsxn: case Kw::Margrsxn: case Kw::Margtsxn: case Kw::Margbsxn:
        case Kw::Lndscpsxn: case Kw::Headery: case Kw::Footery: case Kw::Titlepg:
            return;  // the document's and section's own words mean nothing here
        default: break;
        }
    }
    switch (k) {
    case Kw::Unknown: break;
    case Kw::Rtf: break;
    case Kw::Ansicpg: doc_.codePage = v; break;
    case Kw::Deff: deff_ = v; break;
    case Kw::Deftab: doc_.defaultTab = v; break;
    case Kw::Uc:
        if (p < 0 || p > 10) Fail("valore \\uc non ammesso");
        g.uc = p;
        break;
    case Kw::U: {
        char32_t cp = char32_t(p < 0 ? p + 65536 : p);
        // Set before the early returns below, so that the fallback of a surrogate half is skipped
        // as well.
        skipChars_ = g.uc;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate_ = cp;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate_) {
            // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
            cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
        }
        highSurrogate_ = 0;
        if (cp == 0 && g.dest != Dest::LevelText)
            return;
        Codepoint(cp);
        return;
    }
    case Kw::F:
        if (g.dest == Dest::FontTable) {
            curFontNum_ = v;
            // A font number defined again starts afresh, with no name and charset -1.
            fonts_[v] = FontEntry{};
            fontName_.clear();
        } else if (g.dest == Dest::ListLevel) {
            // Needs the font table to have been read before the lists, which is the order of an
            // RTF header. An unknown number leaves the level's font as it is.
            auto fit = fonts_.find(v);
            if (fit != fonts_.end()) {
                level_.font = fit->second.name;
                level_.fontCharset = std::max(0, fit->second.charset);
            }
        } else
            c.font = v;
        break;
    case Kw::Fcharset:
        if (g.dest == Dest::FontTable) fonts_[curFontNum_].charset = v;
        break;
    case Kw::Red: red_ = v; colorSet_ = true; break;
    case Kw::Green: green_ = v; colorSet_ = true; break;
    case Kw::Blue: blue_ = v; colorSet_ = true; break;
    // Back to the default font at 24 half points, that is 12 points, with automatic colour and no
    // effects.
    case Kw::Plain: c = CharState{}; break;
    case Kw::B: c.bold = on; break;
    case Kw::I: c.italic = on; break;
    case Kw::Ul: c.underline = on ? Underline::Single : Underline::None; break;
    case Kw::Ulnone: c.underline = Underline::None; break;
    case Kw::Uld: c.underline = Underline::Dotted; break;
    case Kw::Uldb: c.underline = Underline::Double; break;
    case Kw::Uldash: c.underline = Underline::Dash; break;
    case Kw::Ulw: c.underline = Underline::Word; break;
    case Kw::Ulth: c.underline = Underline::Thick; break;
    case Kw::Ulwave: c.underline = Underline::Wave; break;
    case Kw::Strike: c.strike = on; break;
    case Kw::Super: c.vertical = VertPos::Super; break;
    case Kw::Sub: c.vertical = VertPos::Sub; break;
    case Kw::Nosupersub: c.vertical = VertPos::Normal; break;
    case Kw::Cf: c.color = v; break;
    case Kw::Highlight: case Kw::Chcbpat: c.highlight = v; break;
    case Kw::V: c.hidden = on; break;
    case Kw::Fs:
        // Sizes run from half a point to 3276 half points, or 1638 points; anything else ends the
        // reading of the whole text.
        if (v <= 0 || v > 3276) Fail("dimensione del carattere non ammessa");
        c.halfPoints = v;
        break;
    // \pard also leaves the table, so a paragraph after it needs a new \intbl before it joins a
    // cell again.
    case Kw::Pard: pf = ParaFormat{}; g.inTable = false; borderTarget_ = BorderTarget::None; break;
    case Kw::Ql: pf.align = Align::Left; break;
    case Kw::Qc: pf.align = Align::Center; break;
    case Kw::Qr: pf.align = Align::Right; break;
    case Kw::Qj: pf.align = Align::Justify; break;
    case Kw::Li: if (g.dest == Dest::ListLevel) level_.indent = v; else pf.left = v; break;
    case Kw::Ri: pf.right = v; break;
    case Kw::Fi: if (g.dest == Dest::ListLevel) level_.firstIndent = v; else pf.first = v; break;
    case Kw::Sb: pf.before = v; break;
    case Kw::Sa: pf.after = v; break;
    case Kw::Sl: pf.lineSpacing = v; break;
    case Kw::Slmult: pf.lineMultiple = v == 1; break;
    case Kw::Tqr: tab_.align = TabAlign::Right; break;
    case Kw::Tqc: tab_.align = TabAlign::Center; break;
    case Kw::Tqdec: tab_.align = TabAlign::Decimal; break;
    case Kw::Tldot: tab_.leader = TabLeader::Dot; break;
    case Kw::Tlhyph: tab_.leader = TabLeader::Hyphen; break;
    case Kw::Tlul: tab_.leader = TabLeader::Underline; break;
    case Kw::Tlth: tab_.leader = TabLeader::Thick; break;
    case Kw::Tleq: tab_.leader = TabLeader::Equal; break;
    case Kw::Tx:
        // "\tqr\tldot\tx9000" files a right-aligned tab with a dotted leader at 9000. Clearing
        // tab_ afterwards keeps the next \tx from taking over the same alignment and leader.
        tab_.pos = v;
        pf.tabs.push_back(tab_);
        tab_ = TabStop{};
        break;
    case Kw::Brdrt: borderTarget_ = BorderTarget::ParaTop; pf.top = Border{}; break;
    case Kw::Brdrb: borderTarget_ = BorderTarget::ParaBottom; pf.bottom = Border{}; break;
    case Kw::Brdrl: borderTarget_ = BorderTarget::ParaLeft; pf.leftB = Border{}; break;
    case Kw::Brdrr: borderTarget_ = BorderTarget::ParaRight; pf.rightB = Border{}; break;
    case Kw::Box: borderTarget_ = BorderTarget::ParaBox; break;
    case Kw::Trbrdr: borderTarget_ = BorderTarget::Other; break;
    case Kw::BrdrStyle:
        if (borderTarget_ == BorderTarget::ParaBox) {
            for (Border *b : {&pf.top, &pf.bottom, &pf.leftB, &pf.rightB})
                b->style = std::string(w);
        } else if (w != "brdrnone")
            CurBorder()->style = std::string(w);
        else
            *CurBorder() = Border{};
        break;
    case Kw::Brdrw:
        if (borderTarget_ == BorderTarget::ParaBox)
            for (Border *b : {&pf.top, &pf.bottom, &pf.leftB, &pf.rightB}) b->width = v;
        else CurBorder()->width = v;
        break;
    case Kw::Brsp:
        if (borderTarget_ == BorderTarget::ParaBox)
            for (Border *b : {&pf.top, &pf.bottom, &pf.leftB, &pf.rightB}) b->space = v;
        else CurBorder()->space = v;
        break;
    case Kw::Brdrcf:
        if (borderTarget_ == BorderTarget::ParaBox)
            for (Border *b : {&pf.top, &pf.bottom, &pf.leftB, &pf.rightB}) b->color = OptColor(v);
        else CurBorder()->color = OptColor(v);
        break;
    case Kw::Cbpat: pf.shading.fill = OptColor(v); break;
    case Kw::Shading: pf.shading.percent100 = v; break;
    case Kw::Keep: pf.keepTogether = on; break;
    case Kw::Keepn: pf.keepNext = on; break;
    case Kw::Pagebb: pf.pageBreakBefore = on; break;
    case Kw::Ls:
        // Inside \listoverride the word gives the entry its number; in a paragraph the same number
        // chooses that entry.
        if (g.dest == Dest::Override) override_.ls = v;
        else pf.listOverride = v;
        break;
    case Kw::Ilvl:
        // A list has nine levels at most, counted from 0 here.
        if (v < 0 || v > 8) Fail("livello di elenco non ammesso");
        pf.listLevel = v;
        break;
    case Kw::Intbl: g.inTable = true; break;
    case Kw::Par:
        // In a field's result \par becomes a line break, because the whole result lies inside one
        // paragraph.
        if (g.dest == Dest::Body || g.dest == Dest::Header)
            EndParagraph();
        else if (g.dest == Dest::FldRslt)
            Codepoint('\n');
        break;
    case Kw::Sect:
        // Only the body can end a section; \sect in a header, a field or a shape does nothing.
        if (flows_.size() == 1 && g.dest == Dest::Body) {
            FlushFlow(CurFlow(), true);
            if (doc_.sections.back().blocks.empty())
                doc_.sections.back().blocks.emplace_back(Paragraph{});
            Section next;
            // The page set-up carries over until \sectd resets it. Headers do not: the new section
            // starts with none.
            next.page = doc_.sections.back().page;
            doc_.sections.push_back(std::move(next));
            // push_back may have moved the sections in memory, and text must now go to the new
            // one, so the body's flow is made anew.
            flows_.front() = MakeFlow(&doc_.sections.back().blocks);
        }
        break;
    case Kw::Sectd:
        // Takes back whatever the section inherited from the one before it, so \sectd has to come
        // ahead of the section's own words such as \pgwsxn, not after them.
        sec.page = docPage_;
        sec.page.landscape = false;  // orientation and title page are the section's own
        sec.page.titlePage = false;
        break;
    case Kw::Page:
        if (textual) AddInline(PageBreak{});
        break;
    case Kw::Line: if (textual) Codepoint('\n'); break;
    case Kw::Tab: Codepoint('\t'); break;
    // The model has no tables inside cells: their cells become tabs and their rows line breaks in
    // the text of the outer cell.
    case Kw::Nestcell: Codepoint('\t'); break;
    case Kw::Nestrow: Codepoint('\n'); break;
    case Kw::Cell: if (g.dest == Dest::Body || g.dest == Dest::Header) EndCell(); break;
    case Kw::Row: if (g.dest == Dest::Body || g.dest == Dest::Header) EndRow(); break;
    // Without this reset the definitions of the row before would stay, and the new \cellx words
    // would add to them.
    case Kw::Trowd: rowProps_ = Row{}; cellDef_ = CellDef{}; borderTarget_ = BorderTarget::None; break;
    case Kw::Trgaph: rowProps_.gap = v; break;
    case Kw::Trleft: rowProps_.leftEdge = v; break;
    case Kw::Trrh:
        rowProps_.height = v < 0 ? -v : v;
        // The sign of \trrh holds the kind: 300 means at least 300 twips, -300 exactly 300, and 0
        // an automatic height.
        rowProps_.heightKind = v == 0 ? RowHeightKind::Auto : v < 0 ? RowHeightKind::Exact : RowHeightKind::AtLeast;
        break;
    case Kw::Trhdr: rowProps_.header = on; break;
    case Kw::Trkeep: rowProps_.keep = on; break;
    case Kw::Trql: rowProps_.align = Align::Left; break;
    case Kw::Trqc: rowProps_.align = Align::Center; break;
    case Kw::Trqr: rowProps_.align = Align::Right; break;
    case Kw::Trpaddl: rowProps_.padL = v; break;
    case Kw::Trpaddt: rowProps_.padT = v; break;
    case Kw::Trpaddr: rowProps_.padR = v; break;
    case Kw::Trpaddb: rowProps_.padB = v; break;
    case Kw::Cellx:
        // \cellx closes a definition, so the \cl words in front of it describe that cell.
        // "\clmgf\cellx2000\clmrg\cellx4000" makes two cells ending at 2000 and 4000, the second
        // merged into the first.
        cellDef_.rightEdge = v;
        rowProps_.defs.push_back(cellDef_);
        cellDef_ = CellDef{};
        borderTarget_ = BorderTarget::None;
        break;
    case Kw::Clmgf: cellDef_.mergeFirst = true; break;
    case Kw::Clmrg: cellDef_.merged = true; break;
    case Kw::Clvmgf: cellDef_.vmergeFirst = true; break;
    case Kw::Clvmrg: cellDef_.vmerged = true; break;
    // Cell sides need no clearing here, unlike paragraph sides: \trowd and \cellx have already
    // started an empty definition.
    case Kw::Clbrdrt: borderTarget_ = BorderTarget::CellTop; break;
    case Kw::Clbrdrb: borderTarget_ = BorderTarget::CellBottom; break;
    case Kw::Clbrdrl: borderTarget_ = BorderTarget::CellLeft; break;
    case Kw::Clbrdrr: borderTarget_ = BorderTarget::CellRight; break;
    case Kw::Clcbpat: cellDef_.shading.fill = OptColor(v); break;
    case Kw::Clshdng: cellDef_.shading.percent100 = v; break;
    case Kw::Clvertalt: cellDef_.valign = VAlign::Top; break;
    case Kw::Clvertalc: cellDef_.valign = VAlign::Center; break;
    case Kw::Clvertalb: cellDef_.valign = VAlign::Bottom; break;
    // Word writes left and top swapped in \clpadl/\clpadt; the program reads them as named.
    case Kw::Clpadl: cellDef_.padL = v; break;
    case Kw::Clpadt: cellDef_.padT = v; break;
    case Kw::Clpadr: cellDef_.padR = v; break;
    case Kw::Clpadb: cellDef_.padB = v; break;
    // Document-wide words go to docPage_, for a later \sectd, and to the section being read. The
    // words ending in sxn below change that section alone.
    case Kw::Paperw: docPage_.width = v; sec.page.width = v; break;
    case Kw::Paperh: docPage_.height = v; sec.page.height = v; break;
    case Kw::Margl: docPage_.marginL = v; sec.page.marginL = v; break;
    case Kw::Margr: docPage_.marginR = v; sec.page.marginR = v; break;
    case Kw::Margt: docPage_.marginT = v; sec.page.marginT = v; break;
    case Kw::Margb: docPage_.marginB = v; sec.page.marginB = v; break;
    case Kw::Landscape: docPage_.landscape = true; sec.page.landscape = true; break;
    case Kw::Pgwsxn: sec.page.width = v; break;
    case Kw::Pghsxn: sec.page.height = v; break;
    case Kw::Marglsxn: sec.page.marginL = v; break;
    case Kw::Margrsxn: sec.page.marginR = v; break;
    case Kw::Margtsxn: sec.page.marginT = v; break;
    case Kw::Margbsxn: sec.page.marginB = v; break;
    case Kw::Lndscpsxn: sec.page.landscape = true; break;
    case Kw::Headery: sec.page.headerY = v; break;
    case Kw::Footery: sec.page.footerY = v; break;
    case Kw::Titlepg: sec.page.titlePage = true; break;
    case Kw::Picw: pict_.picw = v; break;
    case Kw::Pich: pict_.pich = v; break;
    case Kw::Picwgoal: pict_.goalW = v; break;
    case Kw::Pichgoal: pict_.goalH = v; break;
    case Kw::Picscalex: pict_.scaleX = v; break;
    case Kw::Picscaley: pict_.scaleY = v; break;
    case Kw::Piccropl: pict_.cropL = v; break;
    case Kw::Piccropt: pict_.cropT = v; break;
    case Kw::Piccropr: pict_.cropR = v; break;
    case Kw::Piccropb: pict_.cropB = v; break;
    case Kw::Pngblip: pict_.kind = PictureKind::Png; break;
    case Kw::Jpegblip: pict_.kind = PictureKind::Jpeg; break;
    case Kw::Dibitmap: pict_.kind = PictureKind::Dib; break;
    case Kw::Emfblip: pict_.kind = PictureKind::Emf; break;
    case Kw::Wmetafile: pict_.kind = PictureKind::Wmf; pict_.metaMapMode = v; break;
    case Kw::Wbitmap: pict_.kind = PictureKind::Bitmap; break;
    case Kw::Shpleft: if (!shapes_.empty()) shapes_.back().place.left = v; break;
    case Kw::Shptop: if (!shapes_.empty()) shapes_.back().place.top = v; break;
    case Kw::Shpright: if (!shapes_.empty()) shapes_.back().place.right = v; break;
    case Kw::Shpbottom: if (!shapes_.empty()) shapes_.back().place.bottom = v; break;
    case Kw::Shpwr:
        if (!shapes_.empty()) {
            // The test keeps the cast below within WrapKind, whose 0 means inline and cannot come
            // from a shape.
            if (v < 1 || v > 5) Fail("modo di scorrimento del testo non ammesso");
            shapes_.back().place.wrap = WrapKind(v);
        }
        break;
    case Kw::Shpwrk: if (!shapes_.empty()) shapes_.back().place.wrapSide = v; break;
    case Kw::Shpz: if (!shapes_.empty()) shapes_.back().place.z = v; break;
    case Kw::Shpfblwtxt: if (!shapes_.empty()) shapes_.back().place.behindText = on; break;
    case Kw::Shpbx: if (!shapes_.empty()) shapes_.back().place.horzRel = std::string(w); break;
    case Kw::Shpby: if (!shapes_.empty()) shapes_.back().place.vertRel = std::string(w); break;
    case Kw::Listid:
        if (g.dest == Dest::List) list_.id = v;
        else if (g.dest == Dest::Override) override_.listId = v;
        break;
    case Kw::Listtemplateid: if (g.dest == Dest::List) list_.templateId = v; break;
    case Kw::Listsimple: if (g.dest == Dest::List) list_.simple = on; break;
    case Kw::Levelnfc: level_.numberFormat = v; break;
    case Kw::Levelstartat: level_.start = v; break;
    case Kw::Levelfollow: level_.follow = v; break;
    case Kw::Leveljc: level_.align = v; break;
    // Each of these four words sets its own bit, or clears it when followed by 0, and leaves the
    // others alone: \levellegal\levelnorestart gives 0x11.
    case Kw::Levellegal: level_.flags = on ? level_.flags | 0x01 : level_.flags & ~0x01; break;
    case Kw::Levelnorestart: level_.flags = on ? level_.flags | 0x10 : level_.flags & ~0x10; break;
    case Kw::Levelprev: level_.flags = on ? level_.flags | 0x08 : level_.flags & ~0x08; break;
    case Kw::Levelprevspace: level_.flags = on ? level_.flags | 0x20 : level_.flags & ~0x20; break;
    case Kw::Ffmaxlen: if (!fields_.empty()) fields_.back().maxLen = v; break;
    case Kw::Emdash: Codepoint(0x2014); break;
    case Kw::Endash: Codepoint(0x2013); break;
    case Kw::Lquote: Codepoint(0x2018); break;
    case Kw::Rquote: Codepoint(0x2019); break;
    case Kw::Ldblquote: Codepoint(0x201C); break;
    case Kw::Rdblquote: Codepoint(0x201D); break;
    case Kw::Bullet: Codepoint(0x2022); break;
    case Kw::Emspace: Codepoint(0x2003); break;
    case Kw::Enspace: Codepoint(0x2002); break;
    }
}

} // namespace

char32_t Cp1252ToUnicode(uint8_t b)
{
    // Outside this stretch a byte of page 1252 has the same number in Unicode and is returned as
    // it is.
    if (b >= 0x80 && b < 0xA0)
        return kCp1252High[b - 0x80];
    return b;
}

// Gives the byte of a character in page 1252, or -1 when there is none: U+20AC gives 0x80, U+2019
// gives 0x92 and U+010D gives -1.
int UnicodeToCp1252(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return int(cp);
    // The second test leaves out the control codes U+0080 to U+009F: they give -1, although
    // Cp1252ToUnicode produces a few of them.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[size_t(i)] == cp && !(cp >= 0x80 && cp < 0xA0))
            return 0x80 + i;
    return -1;
}

// Throws RtfError for a malformed text, so a caller never receives half a document. Each call has
// its own Parser and shares nothing that it writes to with another call.
Document ReadRtf(std::string_view rtf)
{
    Parser p(rtf);
    return p.Run();
}

} // namespace kelvo::rtf

/*
 * Turns a Document into one RTF string. Write builds the body first, and while it does, each font
 * and colour met is given an index in fonts_ or colors_; only then can the head with its font and
 * colour tables be written and put in front. The body goes from sections to blocks, from blocks to
 * paragraphs or table rows, and from there to inline items, each method appending to the string it
 * is handed. Text is the common end of that path, where UTF-8 becomes escaped RTF. The only other
 * state is bodyStarted_, which follows the order of output, so the blocks must be written in
 * document order.
 */
#include "lib/rtf/Writer.h"

#include <charconv>
#include <cstring>
#include <map>

#include "lib/rtf/Reader.h"

namespace kelvo::rtf {

namespace {

// Decodes one UTF-8 sequence; malformed bytes give U+FFFD.
char32_t NextCodepoint(const std::string &s, size_t &i)
{
    // The caller must make sure that i < s.size(). At least one byte is consumed whatever its
    // value, so loops over a string always end.
    const uint8_t c = uint8_t(s[i++]);
    if (c < 0x80)
        return c;
    // The lead byte tells how many continuation bytes follow. A stray continuation byte (0x80 to
    // 0xBF) cannot start a sequence and gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra
    // bytes. For E2 82 AC, extra is 2, cp starts as 2, then becomes 0x82 and finally 0x20AC.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // On a bad or missing continuation byte, i stays on that byte, so the next call decodes it
        // afresh and a valid character after a cut sequence is not lost.
        if (i >= s.size() || (uint8_t(s[i]) & 0xC0) != 0x80)
            return 0xFFFD;
        cp = (cp << 6) | (uint8_t(s[i++]) & 0x3F);
    }
    return cp;
}

// Serves for one text: a second Write would start with the tables filled and bodyStarted_ already
// set.
class Writer {
public:
    // Keeps a reference only, so the document must outlive the writer.
    explicit Writer(const Document &d) : doc_(d) {}
    std::string Write();

private:
    int FontIndex(const std::string &name, int charset);
    int ColorIndex(std::optional<Rgb> c);
    // Neither form of Kw ends the keyword with a delimiter. A following backslash, brace or line
    // break ends it, but a caller that goes on with plain text must add a space first, or the text
    // would run into the keyword.
    void Kw(std::string &o, const char *word) { o += '\\'; o += word; }
    void Kw(std::string &o, const char *word, int v)
    {
        // Written in one piece: a report's tables have millions of these.
        char buf[48];
        buf[0] = '\\';
        const size_t n = std::strlen(word);
        // Besides the word, the buffer must hold the backslash and up to 11 characters of a 32-bit
        // int (-2147483648). Words of up to 35 characters take at most 47 of the 48 bytes, which
        // is why the result of to_chars needs no error check; longer ones take the slow path.
        if (n > sizeof buf - 13) {
            o += '\\';
            o += word;
            o += std::to_string(v);
            return;
        }
        std::memcpy(buf + 1, word, n);
        const auto r = std::to_chars(buf + 1 + n, buf + sizeof buf, v);
        o.append(buf, size_t(r.ptr - buf));
    }
    void Text(std::string &o, const std::string &utf8, bool symbol, bool western = true);
    void RunText(std::string &o, const std::string &utf8, int charset);
    void CharFmt(std::string &o, const CharFormat &f);
    void ParaFmt(std::string &o, const ParaFormat &f);
    void BorderKw(std::string &o, const char *side, const Border &b);
    void Blocks(std::string &o, const std::vector<Block> &blocks);
    void Para(std::string &o, const Paragraph &p, bool inTable, bool lastInCell);
    void TableRtf(std::string &o, const Table &t);
    void InlineRtf(std::string &o, const Inline &item);
    void Pict(std::string &o, const Picture &p);
    void Lists(std::string &o);

    const Document &doc_;
    // Name and charset; the position is the N of \fN. Entries are only appended, since indexes
    // already written into the text must stay valid.
    std::vector<std::pair<std::string, int>> fonts_;
    // Position i is colour i + 1 in the text, because entry 0 of the written table is the empty
    // automatic one.
    std::vector<Rgb> colors_;
    bool bodyStarted_ = false;     // the reader has met something of the body
};

int Writer::FontIndex(const std::string &name, int charset)
{
    // The charset is part of the key: one font name used with two charsets gets two entries, as
    // the charset decides how the reader decodes 8-bit characters.
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].first == name && fonts_[i].second == charset)
            return int(i);
    fonts_.emplace_back(name, charset);
    return int(fonts_.size() - 1);
}

int Writer::ColorIndex(std::optional<Rgb> c)
{
    // No colour maps to 0, the empty first entry that Write puts out as the lone semicolon after
    // \colortbl.
    if (!c)
        return 0;
    for (size_t i = 0; i < colors_.size(); ++i)
        if (colors_[i] == *c)
            return int(i + 1);
    colors_.push_back(*c);
    return int(colors_.size());
}

// Text in a run's font: the reader decodes 8-bit characters in the code page of the
// font's charset, so only a Western font may have them as 1252 bytes.
void Writer::RunText(std::string &o, const std::string &s, int charset)
{
    const bool otherPage = charset == 238 || charset == 204 || charset == 161 || charset == 162 || charset == 186;
    Text(o, s, charset == 2, !otherPage);
}

void Writer::Text(std::string &o, const std::string &s, bool symbol, bool western)
{
    static const char *hex = "0123456789abcdef";
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodepoint(s, i);
        // These three are RTF syntax. Left bare, they would start a keyword or unbalance the
        // groups.
        if (cp == '\\' || cp == '{' || cp == '}') {
            o += '\\';
            o += char(cp);
        } else if (cp == '\t') {
            // The space ends the keyword and is swallowed by the reader, so it does not show up in
            // the text. The symbols further down, such as \~, are complete after one character and
            // need none.
            o += "\\tab ";
        } else if (cp == '\n') {
            o += "\\line ";
        } else if (cp == 0xA0) {
            o += "\\~";
        } else if (cp == 0xAD) {
            o += "\\-";
        } else if (cp == 0x2011) {
            o += "\\_";
        } else if (cp >= 0x20 && cp < 0x7F) {
            o += char(cp);
        } else if (cp < 0x20) {
            // Control characters: only the number placeholders of list levels carry meaning.
            o += "\\'";
            o += hex[cp >> 4];
            o += hex[cp & 15];
        } else if (int b = symbol && cp >= 0xF000 && cp <= 0xF0FF ? int(cp - 0xF000) : western ? UnicodeToCp1252(cp) : -1;
                   b >= 0) {
            // In a symbol font U+F0B7 gives \'b7. Other characters come here only if Western bytes
            // are allowed and page 1252 has them, as U+20AC does with \'80.
            o += "\\'";
            o += hex[b >> 4];
            o += hex[b & 15];
        } else {
            auto u16 = [&](uint32_t unit) {
                o += "\\u";
                o += std::to_string(int16_t(uint16_t(unit)));
                o += '?';
            };
            if (cp > 0xFFFF) {
                const uint32_t v = cp - 0x10000;
                u16(0xD800 + (v >> 10));
                u16(0xDC00 + (v & 0x3FF));
            } else {
                u16(cp);
            }
        }
    }
}

void Writer::CharFmt(std::string &o, const CharFormat &f)
{
    // Font and size are always written, the rest only when set. There are no keywords here to
    // switch anything off, so this relies on the \plain of the paragraph and on the runs being
    // closed in groups.
    Kw(o, "f", FontIndex(f.font, f.charset));
    Kw(o, "fs", f.halfPoints);
    if (f.bold) Kw(o, "b");
    if (f.italic) Kw(o, "i");
    if (f.strike) Kw(o, "strike");
    if (f.hidden) Kw(o, "v");
    switch (f.underline) {
    case Underline::None: break;
    case Underline::Single: Kw(o, "ul"); break;
    case Underline::Double: Kw(o, "uldb"); break;
    case Underline::Dotted: Kw(o, "uld"); break;
    case Underline::Dash: Kw(o, "uldash"); break;
    case Underline::Word: Kw(o, "ulw"); break;
    case Underline::Thick: Kw(o, "ulth"); break;
    case Underline::Wave: Kw(o, "ulwave"); break;
    }
    if (f.vertical == VertPos::Super) Kw(o, "super");
    if (f.vertical == VertPos::Sub) Kw(o, "sub");
    if (f.color) Kw(o, "cf", ColorIndex(f.color));
    if (f.highlight) Kw(o, "highlight", ColorIndex(f.highlight));
}

void Writer::BorderKw(std::string &o, const char *side, const Border &b)
{
    // A width or space without a style is written too, so that it reads back as it was.
    if (b == Border{})
        return;
    // The side comes first, because the style, width, space and colour keywords after it apply to
    // the border named last.
    Kw(o, side);
    if (b.present())
        Kw(o, b.style.c_str());
    Kw(o, "brdrw", b.width);
    if (b.space) Kw(o, "brsp", b.space);
    if (b.color) Kw(o, "brdrcf", ColorIndex(b.color));
}

void Writer::ParaFmt(std::string &o, const ParaFormat &f)
{
    switch (f.align) {
    case Align::Left: break;
    case Align::Center: Kw(o, "qc"); break;
    case Align::Right: Kw(o, "qr"); break;
    case Align::Justify: Kw(o, "qj"); break;
    }
    if (f.left) Kw(o, "li", f.left);
    if (f.right) Kw(o, "ri", f.right);
    if (f.first) Kw(o, "fi", f.first);
    if (f.before) Kw(o, "sb", f.before);
    if (f.after) Kw(o, "sa", f.after);
    // The two go out together, since the meaning of \sl depends on \slmult.
    if (f.lineSpacing || f.lineMultiple) {
        Kw(o, "sl", f.lineSpacing);
        Kw(o, "slmult", f.lineMultiple ? 1 : 0);
    }
    if (f.keepTogether) Kw(o, "keep");
    if (f.keepNext) Kw(o, "keepn");
    if (f.pageBreakBefore) Kw(o, "pagebb");
    // Override 0 means no list, and the level is then left out too.
    if (f.listOverride) {
        Kw(o, "ls", f.listOverride);
        Kw(o, "ilvl", f.listLevel);
    }
    BorderKw(o, "brdrt", f.top);
    BorderKw(o, "brdrb", f.bottom);
    BorderKw(o, "brdrl", f.leftB);
    BorderKw(o, "brdrr", f.rightB);
    if (f.shading.fill) Kw(o, "cbpat", ColorIndex(f.shading.fill));
    if (f.shading.percent100) Kw(o, "shading", f.shading.percent100);
    for (const TabStop &t : f.tabs) {
        // Alignment and leader describe the tab that the next \tx sets, so they must come before
        // the position. Left and no leader are the defaults and need no keyword.
        switch (t.align) {
        case TabAlign::Left: break;
        case TabAlign::Right: Kw(o, "tqr"); break;
        case TabAlign::Center: Kw(o, "tqc"); break;
        case TabAlign::Decimal: Kw(o, "tqdec"); break;
        }
        switch (t.leader) {
        case TabLeader::None: break;
        case TabLeader::Dot: Kw(o, "tldot"); break;
        case TabLeader::Hyphen: Kw(o, "tlhyph"); break;
        case TabLeader::Underline: Kw(o, "tlul"); break;
        case TabLeader::Thick: Kw(o, "tlth"); break;
        case TabLeader::Equal: Kw(o, "tleq"); break;
        }
        Kw(o, "tx", t.pos);
    }
}

void Writer::Pict(std::string &o, const Picture &p)
{
    static const char *hex = "0123456789abcdef";
    o += "{\\pict";
    switch (p.kind) {
    case PictureKind::Png: Kw(o, "pngblip"); break;
    case PictureKind::Jpeg: Kw(o, "jpegblip"); break;
    case PictureKind::Dib: Kw(o, "dibitmap", 0); break;
    case PictureKind::Emf: Kw(o, "emfblip"); break;
    case PictureKind::Wmf: Kw(o, "wmetafile", p.metaMapMode); break;
    case PictureKind::Bitmap: Kw(o, "wbitmap", 0); break;
    case PictureKind::Unknown: break;
    }
    Kw(o, "picw", p.picw);
    Kw(o, "pich", p.pich);
    Kw(o, "picwgoal", p.goalW);
    Kw(o, "pichgoal", p.goalH);
    // 100 percent is the default scale, so it is left out, unlike 0, which would be written.
    if (p.scaleX != 100) Kw(o, "picscalex", p.scaleX);
    if (p.scaleY != 100) Kw(o, "picscaley", p.scaleY);
    if (p.cropL) Kw(o, "piccropl", p.cropL);
    if (p.cropT) Kw(o, "piccropt", p.cropT);
    if (p.cropR) Kw(o, "piccropr", p.cropR);
    if (p.cropB) Kw(o, "piccropb", p.cropB);
    o += '\n';
    for (size_t i = 0; i < p.data.size(); ++i) {
        o += hex[p.data[i] >> 4];
        o += hex[p.data[i] & 15];
        // Breaks the line after every 64 bytes, that is 128 hex digits. Line breaks between the
        // digits are not data.
        if (i % 64 == 63)
            o += '\n';
    }
    o += "}";
}

void Writer::InlineRtf(std::string &o, const Inline &item)
{
    if (auto *r = std::get_if<TextRun>(&item)) {
        // The group keeps the run's formatting to itself. The space after CharFmt ends its last
        // keyword, so that text starting with a digit or letter is not taken as part of it.
        o += '{';
        CharFmt(o, r->fmt);
        o += ' ';
        RunText(o, r->text, r->fmt.charset);
        o += '}';
    } else if (auto *p = std::get_if<Picture>(&item)) {
        if (!p->floating) {
            Pict(o, *p);
            bodyStarted_ = true;
            return;
        }
        // A floating picture becomes a shape: position and wrapping as keywords, then name and
        // value pairs, and last the picture itself as the value of pib.
        o += "{\\shp{\\*\\shpinst";
        Kw(o, "shpleft", p->left);
        Kw(o, "shptop", p->top);
        Kw(o, "shpright", p->right);
        Kw(o, "shpbottom", p->bottom);
        Kw(o, p->horzRel.c_str());
        Kw(o, "shpbxignore");
        Kw(o, p->vertRel.c_str());
        Kw(o, "shpbyignore");
        Kw(o, "shpwr", p->wrap == WrapKind::Inline ? 3 : int(p->wrap));
        Kw(o, "shpwrk", p->wrapSide);
        Kw(o, "shpfblwtxt", p->behindText ? 1 : 0);
        Kw(o, "shpz", p->z);
        o += "{\\sp{\\sn shapeType}{\\sv 75}}";
        auto emu = [&](const char *name, int twips) {
            o += "{\\sp{\\sn ";
            o += name;
            o += "}{\\sv ";
            // Distances in shape properties are in EMU, 635 to a twip: 180 twips give 114300. The
            // product is made in 64 bits, as an int would overflow from about 3.4 million twips.
            o += std::to_string(int64_t(twips) * 635);
            o += "}}";
        };
        emu("dxWrapDistLeft", p->distL);
        emu("dyWrapDistTop", p->distT);
        emu("dxWrapDistRight", p->distR);
        emu("dyWrapDistBottom", p->distB);
        for (const auto &[n, v] : p->shapeProps) {
            o += "{\\sp{\\sn ";
            Text(o, n, false);
            o += "}{\\sv ";
            Text(o, v, false);
            o += "}}";
        }
        o += "{\\sp{\\sn pib}{\\sv ";
        Pict(o, *p);
        // Closes, from the inside out, the value, the property, \shpinst and \shp.
        o += "}}}}";
    } else if (auto *f = std::get_if<Field>(&item)) {
        o += "{\\field{\\*\\fldinst{";
        CharFmt(o, f->fmt);
        o += ' ';
        RunText(o, f->code, f->fmt.charset);
        o += "}}{\\fldrslt";
        // Result runs go through InlineRtf again, so each has its own group and formatting, apart
        // from that of the field code.
        for (const TextRun &r : f->result)
            InlineRtf(o, r);
        o += "}}";
    } else if (auto *in = std::get_if<InputField>(&item)) {
        o += "{\\field{\\*\\fldinst{";
        CharFmt(o, in->fmt);
        o += " FORMTEXT }{\\*\\formfield{\\fftype0";
        if (in->maxLength) Kw(o, "ffmaxlen", in->maxLength);
        o += "{\\*\\ffname ";
        Text(o, in->name, false);
        o += "}}}}{\\fldrslt";
        if (!in->text.empty())
            InlineRtf(o, TextRun{in->text, in->fmt});
        o += "}}";
    } else if (auto *b = std::get_if<BookmarkStart>(&item)) {
        o += "{\\*\\bkmkstart ";
        Text(o, b->name, false);
        o += '}';
    } else if (auto *e = std::get_if<BookmarkEnd>(&item)) {
        o += "{\\*\\bkmkend ";
        Text(o, e->name, false);
        o += '}';
    } else if (std::holds_alternative<PageBreak>(item)) {
        o += "\\page ";
    } else if (auto *v = std::get_if<Verbatim>(&item)) {
        // Before anything of the body, a top-level group would read as one of the header.
        if (!bodyStarted_) {
            // The added group starts with whatever the verbatim text holds, and setting the flag
            // afterwards lets later ones go out without it.
            o += '{';
            o += v->rtf;
            o += '}';
            bodyStarted_ = true;
        } else {
            o += v->rtf;
        }
        return;
    }
    // An empty run writes only formatting and does not count as body, so a verbatim piece after it
    // still gets its group.
    if (auto *r = std::get_if<TextRun>(&item); !r || !r->text.empty())
        bodyStarted_ = true;
}

void Writer::Para(std::string &o, const Paragraph &p, bool inTable, bool lastInCell)
{
    // Drops the formatting of the paragraph before. ParaFmt and CharFmt leave out default values,
    // so without this reset they would be inherited.
    o += "\\pard\\plain";
    if (inTable)
        Kw(o, "intbl");
    ParaFmt(o, p.fmt);
    for (const Inline &item : p.content)
        InlineRtf(o, item);
    // Written outside any group and after the content, this formats the paragraph mark itself,
    // which the \par or \cell next to it stands for.
    CharFmt(o, p.markFmt);
    o += lastInCell ? "\\cell\n" : "\\par\n";
    bodyStarted_ = true;
}

void Writer::TableRtf(std::string &o, const Table &t)
{
    for (const Row &r : t.rows) {
        // Starts the row's properties from defaults, so nothing of the row before carries over.
        // Definitions of all the cells come next, then their contents, then \row.
        o += "\\trowd";
        Kw(o, "trgaph", r.gap);
        Kw(o, "trleft", r.leftEdge);
        // The sign carries the kind: an exact height of 300 is written as \trrh-300, a minimum one
        // as \trrh300.
        if (r.heightKind != RowHeightKind::Auto)
            Kw(o, "trrh", r.heightKind == RowHeightKind::Exact ? -r.height : r.height);
        if (r.header) Kw(o, "trhdr");
        if (r.keep) Kw(o, "trkeep");
        if (r.align == Align::Center) Kw(o, "trqc");
        if (r.align == Align::Right) Kw(o, "trqr");
        auto pad = [&](const char *w, const char *fl, const std::optional<int> &v) {
            // Unset padding writes nothing, while a padding set to 0 is written, so the two stay
            // distinct. The value and its unit keyword go out as a pair.
            if (v) { Kw(o, w, *v); Kw(o, fl, 3); }
        };
        pad("trpaddl", "trpaddfl", r.padL);
        pad("trpaddt", "trpaddft", r.padT);
        pad("trpaddr", "trpaddfr", r.padR);
        pad("trpaddb", "trpaddfb", r.padB);
        for (const CellDef &d : r.defs) {
            if (d.vmergeFirst) Kw(o, "clvmgf");
            if (d.vmerged) Kw(o, "clvmrg");
            if (d.mergeFirst) Kw(o, "clmgf");
            if (d.merged) Kw(o, "clmrg");
            if (d.valign == VAlign::Center) Kw(o, "clvertalc");
            if (d.valign == VAlign::Bottom) Kw(o, "clvertalb");
            BorderKw(o, "clbrdrt", d.top);
            BorderKw(o, "clbrdrl", d.left);
            BorderKw(o, "clbrdrb", d.bottom);
            BorderKw(o, "clbrdrr", d.right);
            if (d.shading.fill) Kw(o, "clcbpat", ColorIndex(d.shading.fill));
            if (d.shading.percent100) Kw(o, "clshdng", d.shading.percent100);
            pad("clpadl", "clpadfl", d.padL);
            pad("clpadt", "clpadft", d.padT);
            pad("clpadr", "clpadfr", d.padR);
            pad("clpadb", "clpadfb", d.padB);
            // Closes the definition of this cell, so all its other keywords must stand before it.
            // The value is the right edge, not a width.
            Kw(o, "cellx", d.rightEdge);
        }
        o += '\n';
        for (const Cell &c : r.cells) {
            if (c.paras.empty()) {
                // A cell without paragraphs still needs its \cell, or the contents of the
                // following cells would move one column to the left.
                o += "\\pard\\plain\\intbl\\cell\n";
                bodyStarted_ = true;
                continue;
            }
            for (size_t i = 0; i < c.paras.size(); ++i)
                Para(o, c.paras[i], true, i + 1 == c.paras.size());
        }
        o += "\\row\n";
    }
}

void Writer::Blocks(std::string &o, const std::vector<Block> &blocks)
{
    for (const Block &b : blocks) {
        if (auto *p = std::get_if<Paragraph>(&b))
            Para(o, *p, false, false);
        else
            TableRtf(o, std::get<Table>(b));
    }
}

void Writer::Lists(std::string &o)
{
    // If either list is filled, both tables are written, the other one empty.
    if (doc_.lists.empty() && doc_.overrides.empty())
        return;
    o += "{\\*\\listtable";
    for (const ListDef &l : doc_.lists) {
        o += "{\\list";
        Kw(o, "listtemplateid", l.templateId);
        if (l.simple) Kw(o, "listsimple", 1);
        for (const ListLevel &lv : l.levels) {
            o += "{\\listlevel";
            Kw(o, "levelnfc", lv.numberFormat);
            Kw(o, "levelnfcn", lv.numberFormat);
            Kw(o, "leveljc", lv.align);
            Kw(o, "leveljcn", lv.align);
            Kw(o, "levelfollow", lv.follow);
            Kw(o, "levelstartat", lv.start);
            if (lv.flags & 0x01) Kw(o, "levellegal", 1);
            if (lv.flags & 0x10) Kw(o, "levelnorestart", 1);
            if (lv.flags & 0x08) Kw(o, "levelprev", 1);
            if (lv.flags & 0x20) Kw(o, "levelprevspace", 1);
            // Level text: "~N~" is the number of level N, a placeholder byte N-1 in RTF.
            std::string text;
            std::string numbers;
            int chars = 0;
            const std::string &t = lv.text;
            for (size_t i = 0; i < t.size();) {
                // Only one digit from 1 to 9 between tildes is a placeholder; ~0~ and ~10~ stay
                // plain text. The bound on i + 2 keeps a tilde near the end from reading past the
                // string.
                if (t[i] == '~' && i + 2 < t.size() && t[i + 1] >= '1' && t[i + 1] <= '9' && t[i + 2] == '~') {
                    // The bytes run from 0 to 8, so Text writes them as hex escapes and cannot
                    // take them for a tab. Level text "~1~.~2~" gives the bytes 0, '.', 1, with
                    // chars 3 and numbers 1, 3.
                    text += char(t[i + 1] - '1');
                    ++chars;
                    // Positions count from 1 in characters of the level text, not in bytes, hence
                    // the step by whole code points below.
                    numbers += char(chars);
                    i += 3;
                    continue;
                }
                size_t j = i;
                NextCodepoint(t, j);
                text.append(t, i, j - i);
                ++chars;
                i = j;
            }
            o += "{\\leveltext";
            std::string len(1, char(chars));
            Text(o, len, false);
            Text(o, text, lv.fontCharset == 2);
            o += ";}{\\levelnumbers";
            Text(o, numbers, false);
            o += ";}";
            if (!lv.font.empty()) Kw(o, "f", FontIndex(lv.font, lv.fontCharset));
            Kw(o, "fi", lv.firstIndent);
            Kw(o, "li", lv.indent);
            o += '}';
        }
        Kw(o, "listid", l.id);
        o += "}\n";
    }
    o += "}\n{\\*\\listoverridetable";
    for (const ListOverride &ov : doc_.overrides) {
        o += "{\\listoverride";
        Kw(o, "listid", ov.listId);
        Kw(o, "listoverridecount", 0);
        Kw(o, "ls", ov.ls);
        o += '}';
    }
    o += "}\n";
}

std::string Writer::Write()
{
    // Must be the first font registered: \deff0 in the head names entry 0 as the default.
    FontIndex(doc_.defaultFont, 0);
    std::string lists;
    // Written ahead of the font table although it stands after it in the output, because list
    // levels may register fonts of their own.
    Lists(lists);
    std::string body;
    // With one branch a temporary, the expression yields a copy, and binding it to the const
    // reference keeps that copy alive to the end of the method.
    const PageSetup &first = doc_.sections.empty() ? PageSetup{} : doc_.sections.front().page;
    Kw(body, "paperw", first.width);
    Kw(body, "paperh", first.height);
    Kw(body, "margl", first.marginL);
    Kw(body, "margr", first.marginR);
    Kw(body, "margt", first.marginT);
    Kw(body, "margb", first.marginB);
    body += '\n';
    for (size_t s = 0; s < doc_.sections.size(); ++s) {
        const Section &sec = doc_.sections[s];
        // \sect separates sections, so it stands before each one but the first.
        if (s > 0)
            body += "\\sect\n";
        body += "\\sectd";
        Kw(body, "pgwsxn", sec.page.width);
        Kw(body, "pghsxn", sec.page.height);
        Kw(body, "marglsxn", sec.page.marginL);
        Kw(body, "margrsxn", sec.page.marginR);
        Kw(body, "margtsxn", sec.page.marginT);
        Kw(body, "margbsxn", sec.page.marginB);
        if (sec.page.landscape) Kw(body, "lndscpsxn");
        Kw(body, "headery", sec.page.headerY);
        Kw(body, "footery", sec.page.footerY);
        if (sec.page.titlePage) Kw(body, "titlepg");
        body += '\n';
        // Indexed by the value of h.kind, so the order here must match that of the enum.
        static const char *kinds[] = {"header", "headerf", "headerl", "headerr", "footer", "footerf", "footerl", "footerr"};
        for (const HeaderFooter &h : sec.headers) {
            body += "{\\";
            body += kinds[int(h.kind)];
            body += '\n';
            Blocks(body, h.blocks);
            body += "}\n";
        }
        Blocks(body, sec.blocks);
    }
    std::string o = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0";
    Kw(o, "deftab", doc_.defaultTab);
    o += "\n{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
        o += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(fonts_[i].second) + ' ';
        Text(o, fonts_[i].first, false);
        o += ";}";
    }
    o += "}\n{\\colortbl;";
    // Red is in the high byte: 0xFF8000 gives \red255\green128\blue0. The order of the entries is
    // the one ColorIndex handed out.
    for (Rgb c : colors_)
        o += "\\red" + std::to_string((c >> 16) & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" + std::to_string(c & 0xFF) + ';';
    o += "}\n";
    for (const Verbatim &v : doc_.headerGroups) {
        o += v.rtf;
        o += '\n';
    }
    o += lists;
    // The head goes in front of the body where it was written: a report's body is many
    // megabytes, and the room it grew into usually holds the head too.
    body.insert(0, o);
    // Closes the \rtf1 group that the head opened.
    body += "}\n";
    return body;
}

} // namespace

std::string WriteRtf(const Document &doc)
{
    return Writer(doc).Write();
}

} // namespace kelvo::rtf

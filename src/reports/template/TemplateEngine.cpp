/*
 * Fills an RTF print template with data: field codes in the text are either markers (SCAN, IF and
 * their ends) or values, and what comes out is a finished RTF document. Work goes in two stages:
 * Prepare parses the fields and nests the markers into trees, then TTemplateFiller walks those
 * trees, moves the datasets and copies or evaluates the items it meets. Syntax and nesting errors
 * therefore surface before a dataset moves or a handler runs, while unknown names surface during
 * the walk. Variables and functions must be registered before Fill or Run, which look them up by
 * name as fields are evaluated. TemplateNames walks the same trees without data.
 */
#include "reports/template/TemplateEngine.h"

#include "framework/SafeFiles.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"
#include "reports/ReportFormat.h"
#include "reports/template/TemplatePictures.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace kelvo::reports::tmpl {

namespace {

// ---------------------------------------------------------------------------
// Expressions of the fields

struct TOperand {
    // Kind says which of the members below count. Literals arise only as arguments of a call; a
    // field on its own, or a condition, starts from a name, a Band.Field or CALL.
    enum TKind { kLiteral, kName, kField, kCall } Kind = kLiteral;
    Variant Literal;
    std::string Name;   // variable or function
    std::string Band, FieldName;
    std::vector<TOperand> Args;  // of a call: literals, names and fields
    // For a call this is the bare function name without its arguments; for a literal it is empty.
    std::string Text() const { return Kind == kField ? Band + "." + FieldName : Name; }
};

// One operand with an optional NOT; there is no AND, OR or comparison, so anything richer has to
// come from a function.
struct TCondition {
    bool Negated = false;
    TOperand Operand;
    std::string Text;
};

// Fmt is the look of the printed text, taken from the template when the field is parsed, so
// evaluation needs no access to the original field.
struct TValueField {
    TOperand Operand;
    bool HasPattern = false;
    std::string Pattern;
    int ImageFormat = -1;  // -1: no \img
    rtf::CharFormat Fmt;
};

// Band is filled for Scan and Condition for If. Code keeps the trimmed field code, so that a
// nesting error found levels away can still quote the field.
struct TMarker {
    enum TKind { Scan, EndScan, If, Else, EndIf } Kind = Scan;
    std::string Band;
    TCondition Condition;
    std::string Code;
    bool Opener() const { return Kind == Scan || Kind == If; }
    bool Closer() const { return Kind == EndScan || Kind == EndIf; }
};

// Field codes of word processors that the engine leaves alone.
bool IsWordProcessorField(const std::string &first)
{
    // The comparison in the loop is case-sensitive: DATE stays a word processor field, while Date
    // goes on to be read as a name of the report. The template keywords, by contrast, are matched
    // in any case.
    static const char *const kWords[] = {"PAGE",     "NUMPAGES", "SECTIONPAGES", "DATE",    "TIME",     "CREATEDATE",
                                         "SAVEDATE", "PRINTDATE", "HYPERLINK",   "TOC",     "PAGEREF",  "REF",
                                         "SEQ",      "SYMBOL",   "INCLUDEPICTURE", "FILENAME", "AUTHOR", "TITLE",
                                         "NOTEREF",  "TC",       "XE",           "INDEX",   "FORMTEXT", "FORMCHECKBOX",
                                         "FORMDROPDOWN", "EQ",   "QUOTE",        "ADVANCE", "MERGEFORMAT"};
    for (const char *w : kWords)
        if (first == w) return true;
    return false;
}

// Carries just the field code. BuildParagraph catches it and turns it into a message that also
// names the template, which the parser does not know.
class TCodeError : public EWarning {
public:
    using EWarning::EWarning;
};

// A cursor over a field code.
class TScanner {
public:
    // Both strings are kept by reference and must outlive the scanner. A copy of a scanner has its
    // own position over the same text, which is how the parsers look ahead without consuming.
    TScanner(const std::string &text, const std::string &code) : s_(text), code_(code) {}
    void Blanks()
    {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    bool AtEnd()
    {
        Blanks();
        return i_ >= s_.size();
    }
    // Blanks are skipped first, so "Rows . Name" reads like "Rows.Name". The '\0' at the end
    // matches none of the characters the parsers ask for, which spares them a separate end test.
    char Peek()
    {
        Blanks();
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    bool Take(char c)
    {
        if (Peek() != c) return false;
        ++i_;
        return true;
    }
    // A name: everything up to a blank or one of ( ) ; . " \ .
    std::string Word()
    {
        Blanks();
        // The result is empty at the end of the text or when a delimiter comes next; callers that
        // need a name must test for that, since nothing is consumed then.
        const size_t b = i_;
        while (i_ < s_.size() && std::string(" \t\r\n();.\"\\").find(s_[i_]) == std::string::npos) ++i_;
        return s_.substr(b, i_ - b);
    }
    std::string Quoted()
    {
        Blanks();
        // There is no escape character: the text runs to the next quote, so a quoted string cannot
        // hold a quote. A missing opening or closing quote rejects the field.
        if (i_ >= s_.size() || s_[i_] != '"') Fail();
        const size_t e = s_.find('"', i_ + 1);
        if (e == std::string::npos) Fail();
        std::string r = s_.substr(i_ + 1, e - i_ - 1);
        i_ = e + 1;
        return r;
    }
    std::string Rest()
    {
        Blanks();
        std::string r = s_.substr(i_);
        i_ = s_.size();
        return r;
    }
    [[noreturn]] void Fail() const { throw TCodeError(code_); }

private:
    const std::string &s_;
    const std::string &code_;
    size_t i_ = 0;
};

// Declared ahead because ParseCall reads its arguments with it and it in turn calls ParseCall. The
// recursion stops there, as arguments are not allowed to be calls.
TOperand ParseOperand(TScanner &sc, bool argument);

TOperand ParseNameOrField(const std::string &word, TScanner &sc)
{
    TOperand o;
    if (sc.Peek() == '.') {
        sc.Take('.');
        o.Kind = TOperand::kField;
        o.Band = word;
        o.FieldName = sc.Word();
        // A dot must be followed by a field name. One dot is the limit: in "A.B.C" the ".C" is
        // left over, and the caller rejects it.
        if (o.FieldName.empty()) sc.Fail();
    } else {
        o.Kind = TOperand::kName;
        o.Name = word;
    }
    return o;
}

// The parentheses may be left out, so "CALL F" equals "CALL F()". Arguments are separated by ";",
// which leaves "." free for decimals and Band.Field; a trailing ";" fails because an operand must
// follow it.
TOperand ParseCall(TScanner &sc)
{
    TOperand o;
    o.Kind = TOperand::kCall;
    o.Name = sc.Word();
    if (o.Name.empty()) sc.Fail();
    if (sc.Take('(')) {
        if (!sc.Take(')')) {
            do {
                o.Args.push_back(ParseOperand(sc, true));
            } while (sc.Take(';'));
            if (!sc.Take(')')) sc.Fail();
        }
    }
    return o;
}

TOperand ParseOperand(TScanner &sc, bool argument)
{
    // With argument set, quoted strings, True, False and numbers are accepted and CALL has no
    // special meaning. Without it, a quote gives an empty word and fails, and True is just a name.
    const char c = sc.Peek();
    if (argument && c == '"') {
        TOperand o;
        o.Literal = Variant(sc.Quoted());
        return o;
    }
    const std::string word = sc.Word();
    if (word.empty()) sc.Fail();
    if (!argument && Utf8Upper(word) == "CALL") return ParseCall(sc);
    if (argument) {
        TOperand o;
        if (SameText(word, "True") || SameText(word, "False")) {
            o.Literal = Variant(SameText(word, "True"));
            return o;
        }
        // An argument that starts with a digit or sign has to be a number in full, so "3x" is an
        // error and not a name.
        if (std::isdigit(uint8_t(word[0])) || word[0] == '-' || word[0] == '+') {
            // A number with "." as decimal separator: "3", "50", "2.5".
            std::string number = word;
            if (sc.Peek() == '.') {
                sc.Take('.');
                number += "." + sc.Word();
            }
            double v = 0;
            // from_chars ignores the locale, so "." is the decimal separator on any machine, but
            // it rejects a leading "+", hence the skip. Word stops at dots, so "2.5" arrived as
            // "2" and "5" and was joined above.
            const char *b = number.data() + (number[0] == '+' ? 1 : 0), *e = number.data() + number.size();
            const auto res = std::from_chars(b, e, v);
            if (res.ec != std::errc() || res.ptr != e) sc.Fail();
            // Whole values become int, so "50" and "50.0" both reach the handler as 50. The 2e9
            // limit keeps the cast inside the range of int; 3000000000 stays a double.
            o.Literal = v == std::trunc(v) && std::fabs(v) < 2e9 ? Variant(int(v)) : Variant(v);
            return o;
        }
    }
    return ParseNameOrField(word, sc);
}

TCondition ParseCondition(const std::string &text, const std::string &code)
{
    TScanner sc(text, code);
    TCondition c;
    c.Text = Trim(text);
    for (;;) {
        // The word is tried on a copy, because if it is not NOT it belongs to the operand and must
        // still be there for ParseOperand.
        TScanner probe = sc;
        if (Utf8Upper(probe.Word()) != "NOT") break;
        sc.Word();
        // Toggling makes a double NOT cancel out.
        c.Negated = !c.Negated;
    }
    c.Operand = ParseOperand(sc, false);
    // Leftover text is an error, so "IF A B" is refused instead of being read as "IF A".
    if (!sc.AtEnd()) sc.Fail();
    return c;
}

// What one field of the template is: a marker, a value, or a field of the
// word processor (nullopt for both of the last: the caller keeps it).
struct TParsedField {
    bool IsMarker = false;
    TMarker Marker;
    bool IsValue = false;
    TValueField Value;
};

// Order matters: word processor fields are let through first, then the keywords are tried, and
// whatever remains must be a value. Keywords thus cannot serve as names at the start of a field.
// Names are not checked for existence here.
TParsedField ParseField(const rtf::Field &f)
{
    TParsedField r;
    const std::string code = Trim(f.code);
    TScanner sc(code, code);
    // Reads the first word ahead, leaving sc at the start: a value's first word is part of its
    // operand and is read again by ParseOperand.
    TScanner probe = sc;
    const std::string first = probe.Word();
    const std::string upper = Utf8Upper(first);
    if (first.empty() || IsWordProcessorField(first)) return r;
    auto marker = [&](TMarker::TKind kind) {
        r.IsMarker = true;
        r.Marker.Kind = kind;
        r.Marker.Code = code;
    };
    if (upper == "SCAN") {
        sc.Word();
        marker(TMarker::Scan);
        r.Marker.Band = sc.Word();
        if (r.Marker.Band.empty() || !sc.AtEnd()) sc.Fail();
        return r;
    }
    if (upper == "ENDSCAN" || upper == "ELSE" || upper == "ENDIF") {
        sc.Word();
        // ELSE and ENDIF take nothing after them. A name after ENDSCAN is read and dropped;
        // pairing goes by nesting and does not compare it.
        marker(upper == "ENDSCAN" ? TMarker::EndScan : upper == "ELSE" ? TMarker::Else : TMarker::EndIf);
        // The band may be named again after ENDSCAN, for the reader.
        if (upper == "ENDSCAN") sc.Word();
        if (!sc.AtEnd()) sc.Fail();
        return r;
    }
    if (upper == "IF") {
        sc.Word();
        marker(TMarker::If);
        r.Marker.Condition = ParseCondition(sc.Rest(), code);
        return r;
    }
    r.IsValue = true;
    r.Value.Operand = ParseOperand(sc, false);
    // Switches may come in either order, and a repeated one replaces the earlier. Anything after
    // the operand that does not start with a backslash rejects the field.
    while (!sc.AtEnd()) {
        if (!sc.Take('\\')) sc.Fail();
        const std::string sw = sc.Word();
        if (sw == "#") {
            r.Value.HasPattern = true;
            // An unquoted pattern ends at a blank or a dot, so #,##0 can stand bare, but 0.00
            // needs quotes: bare, it would be read as "0" and the leftover ".00" would fail.
            r.Value.Pattern = sc.Peek() == '"' ? sc.Quoted() : sc.Word();
        } else if (SameText(sw, "img")) {
            const std::string n = sc.Word();
            int v = -1;
            const auto res = std::from_chars(n.data(), n.data() + n.size(), v);
            // Negative numbers are refused because -1 stands for a field without the switch.
            if (n.empty() || res.ec != std::errc() || res.ptr != n.data() + n.size() || v < 0) sc.Fail();
            r.Value.ImageFormat = v;
        } else {
            sc.Fail();
        }
    }
    // The field's first result run shows how its text looks in the template, so the value inherits
    // that look; a field with no result falls back on its own format.
    r.Value.Fmt = f.result.empty() ? f.fmt : f.result.front().fmt;
    return r;
}

// ---------------------------------------------------------------------------
// The template as a tree: at each level (text of a paragraph, blocks, table
// rows) the markers that open and close in that level become nodes; those
// that open at the very start or close at the very end pass to the level
// around it, so a band whose ends sit in the first and last cell of a row
// repeats the row.

template <class T>
struct TNode {
    // Value counts for Item; Scan and If use Marker and Body, and Else is filled for an If that
    // has that branch.
    enum TKind { Item, Scan, If } Kind = Item;
    T Value{};
    TMarker Marker;  // Scan and If
    std::vector<TNode> Body, Else;
};

// An entry of the flat list that Build turns into nested nodes: either a marker or a piece of
// content.
template <class T>
struct TTok {
    bool IsMarker = false;
    TMarker Marker;
    T Value{};
};

// Prefix and Suffix are the markers that found no partner here and go to the surrounding level.
// Say the first cell of a row holds "SCAN Rows" and the last ends in ENDSCAN: the first yields the
// SCAN as Prefix, the last the ENDSCAN as Suffix, and the table's level sees SCAN, row, ENDSCAN.
template <class T>
struct TLevel {
    std::vector<TMarker> Prefix, Suffix;
    std::vector<TNode<T>> Nodes;
    bool HasContent = false;
};

using TPlainInline = rtf::Inline;
struct TInlineItem {
    bool IsValue = false;
    TPlainInline Plain;
    TValueField Value;
};

// The types are circular: a block can be a table, its rows have cells, and cells hold blocks
// again.
struct TBlockItem;
struct TCellItem {
    std::vector<TNode<TBlockItem>> Blocks;
    // Format of the cell's last template paragraph, used when filling leaves the cell with no
    // paragraph.
    rtf::ParaFormat EmptyFmt;
};
struct TRowItem {
    rtf::Row Shell;
    std::vector<TCellItem> Cells;
};
struct TParaItem {
    rtf::Paragraph Shell;
    std::vector<TNode<TInlineItem>> Content;
    // True when, markers aside, the paragraph holds one or more CALL fields and nothing else.
    bool CallsOnly = false;
};
struct TTableItem {
    std::vector<TNode<TRowItem>> Rows;
};
struct TBlockItem {
    bool IsTable = false;
    TParaItem Para;
    TTableItem Table;
};

class TBuilder {
public:
    explicit TBuilder(const std::string &templateName) : name_(templateName) {}

    [[noreturn]] void Fail(const std::string &text) const
    {
        throw EWarning("Nel modello " + name_ + " " + text);
    }

    // Pairs markers with a stack, then splits off the unpaired ones at both ends. For SCAN, x, IF,
    // y, ELSE, z, ENDIF, ENDSCAN (indexes 0 to 7) it finds partner[0] = 7, partner[2] = 6 and
    // elseOf[2] = 4. All levels, from the text of a paragraph to the blocks of a section, go
    // through here.
    template <class T>
    TLevel<T> Build(std::vector<TTok<T>> toks)
    {
        const size_t n = toks.size();
        // Both are indexed by the opener and hold -1 elsewhere; matched marks openers, ELSEs and
        // closers alike once they have found their pair.
        std::vector<long> partner(n, -1), elseOf(n, -1);
        std::vector<size_t> stack;
        std::vector<bool> matched(n, false);
        for (size_t i = 0; i < n; ++i) {
            if (!toks[i].IsMarker) continue;
            const TMarker &m = toks[i].Marker;
            if (m.Opener()) {
                stack.push_back(i);
            } else if (m.Kind == TMarker::Else) {
                // With nothing open here, the ELSE may belong to an IF of the surrounding level,
                // so it stays unmatched for now. Closers are treated the same way below.
                if (stack.empty()) continue;
                const size_t top = stack.back();
                // ELSE belongs to the innermost open marker, which must be an IF that has no ELSE
                // yet.
                if (toks[top].Marker.Kind != TMarker::If || elseOf[top] >= 0) Misplaced(m);
                elseOf[top] = long(i);
                matched[i] = true;
            } else {
                if (stack.empty()) continue;
                const size_t top = stack.back();
                // Pairs may not cross: ENDSCAN has to meet a SCAN and ENDIF an IF at the top of
                // the stack.
                const bool fits = (m.Kind == TMarker::EndScan) == (toks[top].Marker.Kind == TMarker::Scan);
                if (!fits) Unclosed(toks[top].Marker);
                stack.pop_back();
                partner[top] = long(i);
                matched[top] = matched[i] = true;
            }
        }
        // An opener left on the stack can still be closed further out, but not an IF whose ELSE
        // was taken here: that ELSE is already tied to this level and could not follow it.
        for (size_t i : stack)
            if (elseOf[i] >= 0) Unclosed(toks[i].Marker);

        TLevel<T> level;
        size_t first = 0, last = n;
        while (first < n && toks[first].IsMarker && !matched[first]) ++first;
        while (last > first && toks[last - 1].IsMarker && !matched[last - 1]) --last;
        // An unmatched marker with content or paired markers on both sides cannot pass outwards,
        // because repeating or dropping the whole level would affect the wrong part of it.
        for (size_t i = first; i < last; ++i)
            if (toks[i].IsMarker && !matched[i]) Misplaced(toks[i].Marker);
        for (size_t i = first; i < last; ++i)
            if (!toks[i].IsMarker) level.HasContent = true;
        if (level.HasContent) {
            for (size_t i = 0; i < first; ++i) level.Prefix.push_back(toks[i].Marker);
            for (size_t i = last; i < n; ++i) level.Suffix.push_back(toks[i].Marker);
        } else {
            // Markers only: the openers before the first closer lead, the rest trail.
            for (size_t i = 0; i < n; ++i) {
                if (matched[i]) continue;
                if (level.Suffix.empty() && !toks[i].Marker.Closer())
                    level.Prefix.push_back(toks[i].Marker);
                else
                    level.Suffix.push_back(toks[i].Marker);
            }
        }
        // An end ahead of the content, or a start after it, would apply to a neighbour and not to
        // this level, so both are refused. An ELSE may stand on either side.
        for (const TMarker &m : level.Prefix)
            if (m.Closer()) Misplaced(m);
        for (const TMarker &m : level.Suffix)
            if (m.Opener()) Unclosed(m);
        // Between first and last every marker is now matched, which Nodes relies on when it uses
        // partner as an index.
        size_t i = first;
        level.Nodes = Nodes(toks, partner, elseOf, i, last);
        return level;
    }

    [[noreturn]] void Unclosed(const TMarker &m) const { Fail("il campo \"" + m.Code + "\" non è chiuso"); }
    [[noreturn]] void Misplaced(const TMarker &m) const
    {
        Fail("il campo \"" + m.Code + "\" non ha un'apertura corrispondente o è fuori posto");
    }

    // A level that must hold every marker it opens (a section, a header).
    template <class T>
    std::vector<TNode<T>> Closed(TLevel<T> level) const
    {
        // There is no outer level to take leftovers, so a band cannot open in one section and
        // close in the next, nor run from a header into the body.
        if (!level.Prefix.empty()) {
            if (level.Prefix.front().Opener()) Unclosed(level.Prefix.front());
            Misplaced(level.Prefix.front());
        }
        if (!level.Suffix.empty()) Misplaced(level.Suffix.front());
        return std::move(level.Nodes);
    }

    std::vector<TNode<TBlockItem>> BlockList(const std::vector<rtf::Block> &blocks)
    {
        return Closed(BuildBlocks(blocks));
    }

    // Serves sections, headers and table cells alike; the markers that a paragraph or table could
    // not pair become tokens around it in this list.
    TLevel<TBlockItem> BuildBlocks(const std::vector<rtf::Block> &blocks)
    {
        std::vector<TTok<TBlockItem>> toks;
        for (const rtf::Block &b : blocks) {
            TBlockItem item;
            std::vector<TMarker> prefix, suffix;
            bool content = false;
            if (const auto *p = std::get_if<rtf::Paragraph>(&b)) {
                TLevel<TInlineItem> inner = BuildParagraph(*p, item.Para);
                prefix = std::move(inner.Prefix);
                suffix = std::move(inner.Suffix);
                // An empty paragraph is a blank line of the template (the spacer
                // that keeps two tables apart), not a line of markers.
                content = inner.HasContent || p->content.empty();
                item.Para.Content = std::move(inner.Nodes);
            } else {
                item.IsTable = true;
                TLevel<TRowItem> inner = BuildTable(std::get<rtf::Table>(b));
                prefix = std::move(inner.Prefix);
                suffix = std::move(inner.Suffix);
                content = inner.HasContent;
                item.Table.Rows = std::move(inner.Nodes);
            }
            // Without content the item is dropped and its markers stay, so a line holding just
            // SCAN or ENDSCAN leaves no blank line in the report.
            Append(toks, prefix, content ? &item : nullptr, suffix);
        }
        return Build(std::move(toks));
    }

private:
    // Empties what it is given: the markers and the item are moved into the list and must not be
    // used afterwards.
    template <class T>
    static void Append(std::vector<TTok<T>> &toks, std::vector<TMarker> &prefix, T *item,
                       std::vector<TMarker> &suffix)
    {
        for (TMarker &m : prefix) toks.push_back({true, std::move(m), T{}});
        if (item) toks.push_back({false, TMarker{}, std::move(*item)});
        for (TMarker &m : suffix) toks.push_back({true, std::move(m), T{}});
    }

    // Turns the range from i to end into nodes, calling itself for the inside of a pair. Body runs
    // from after the opener to the ELSE or the closer, Else from after the ELSE to the closer; i
    // then jumps past the closer, so ELSE and closers are not met in the loop.
    template <class T>
    std::vector<TNode<T>> Nodes(std::vector<TTok<T>> &toks, const std::vector<long> &partner,
                                const std::vector<long> &elseOf, size_t &i, size_t end)
    {
        std::vector<TNode<T>> out;
        while (i < end) {
            TTok<T> &t = toks[i];
            if (!t.IsMarker) {
                TNode<T> node;
                node.Value = std::move(t.Value);
                out.push_back(std::move(node));
                ++i;
                continue;
            }
            // Only matched openers are met here.
            TNode<T> node;
            node.Kind = t.Marker.Kind == TMarker::Scan ? TNode<T>::Scan : TNode<T>::If;
            node.Marker = t.Marker;
            const size_t close = size_t(partner[i]);
            const long els = elseOf[i];
            size_t j = i + 1;
            node.Body = Nodes(toks, partner, elseOf, j, els >= 0 ? size_t(els) : close);
            if (els >= 0) {
                j = size_t(els) + 1;
                node.Else = Nodes(toks, partner, elseOf, j, close);
            }
            out.push_back(std::move(node));
            i = close + 1;
        }
        return out;
    }

    TLevel<TInlineItem> BuildParagraph(const rtf::Paragraph &p, TParaItem &item)
    {
        // Copies the formats but not the content, which goes into the nodes and is produced anew
        // whenever the paragraph is printed.
        item.Shell.fmt = p.fmt;
        item.Shell.markFmt = p.markFmt;
        std::vector<TTok<TInlineItem>> toks;
        bool callsOnly = true, anyValue = false;
        for (const rtf::Inline &in : p.content) {
            if (const auto *f = std::get_if<rtf::Field>(&in)) {
                TParsedField parsed;
                try {
                    parsed = ParseField(*f);
                } catch (const TCodeError &e) {
                    Fail("il campo \"" + std::string(e.what()) + "\" non è valido");
                }
                if (parsed.IsMarker) {
                    toks.push_back({true, std::move(parsed.Marker), {}});
                    continue;
                }
                if (parsed.IsValue) {
                    if (parsed.Value.Operand.Kind != TOperand::kCall) callsOnly = false;
                    anyValue = true;
                    TInlineItem v;
                    v.IsValue = true;
                    v.Value = std::move(parsed.Value);
                    toks.push_back({false, {}, std::move(v)});
                    continue;
                }
            }
            // Text, pictures and fields left to the word processor come here and are copied as
            // they are. They count as content, so even a blank between two calls makes this an
            // ordinary paragraph.
            callsOnly = false;
            TInlineItem plain;
            plain.Plain = in;
            toks.push_back({false, {}, std::move(plain)});
        }
        // anyValue keeps blank and marker-only paragraphs from passing as paragraphs of calls,
        // which would remove a spacer line.
        item.CallsOnly = callsOnly && anyValue;
        return Build(std::move(toks));
    }

    TLevel<TRowItem> BuildTable(const rtf::Table &t)
    {
        std::vector<TTok<TRowItem>> toks;
        for (const rtf::Row &row : t.rows) {
            TRowItem item;
            item.Shell = row;
            item.Shell.cells.clear();
            std::vector<TMarker> prefix, suffix;
            const size_t cells = row.cells.size();
            for (size_t c = 0; c < cells; ++c) {
                TLevel<TBlockItem> inner = BuildBlocks(row.cells[c].paras.empty()
                                                           ? std::vector<rtf::Block>{}
                                                           : std::vector<rtf::Block>(row.cells[c].paras.begin(),
                                                                                     row.cells[c].paras.end()));
                // A row repeats as a whole, so markers may leave it only at its outer edges:
                // openers through the first cell, closers through the last. A single-cell row may
                // do both.
                if (!inner.Prefix.empty() && c != 0) Misplaced(inner.Prefix.front());
                if (!inner.Suffix.empty() && c + 1 != cells) Misplaced(inner.Suffix.front());
                if (c == 0) prefix = std::move(inner.Prefix);
                if (c + 1 == cells) suffix = std::move(inner.Suffix);
                TCellItem cell;
                cell.Blocks = std::move(inner.Nodes);
                if (!row.cells[c].paras.empty()) cell.EmptyFmt = row.cells[c].paras.back().fmt;
                item.Cells.push_back(std::move(cell));
            }
            // Unlike a paragraph, a row counts as content even if its cells hold nothing but
            // markers, so it is printed. Markers that no row of the table pairs pass on to the
            // blocks and repeat or drop the whole table.
            Append(toks, prefix, &item, suffix);
        }
        return Build(std::move(toks));
    }

    std::string name_;
};

struct TPrepared {
    rtf::Document Shell;
    // Per section: its blocks, and its headers and footers.
    std::vector<std::vector<TNode<TBlockItem>>> Sections;
    // Sections[s] and Headers[s][h] follow the indexes of the Shell's sections and their headers;
    // Fill depends on this to put the results back.
    std::vector<std::vector<std::vector<TNode<TBlockItem>>>> Headers;
};

TPrepared Prepare(const rtf::Document &tmpl, const std::string &name)
{
    TBuilder b(name);
    TPrepared p;
    // Works on a copy, so the caller's template stays as it was and can be filled again. The copy
    // keeps the page settings, while its blocks are emptied below once they have been parsed.
    p.Shell = tmpl;
    for (rtf::Section &s : p.Shell.sections) {
        p.Sections.push_back(b.BlockList(s.blocks));
        std::vector<std::vector<TNode<TBlockItem>>> headers;
        for (rtf::HeaderFooter &h : s.headers) {
            headers.push_back(b.BlockList(h.blocks));
            h.blocks.clear();
        }
        p.Headers.push_back(std::move(headers));
        s.blocks.clear();
    }
    return p;
}

// Brings the line ends of data to a single '\n': "a\r\nb\rc\vd" becomes four lines. A CR LF pair
// counts as one break, not two.
std::string LineBreaks(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            out += '\n';
        } else if (c == '\v') {
            out += '\n';
        } else {
            out += c;
        }
    }
    return out;
}

// The text must be a number from end to end, apart from blanks around it: "12.50" passes, "12,50"
// and "12 kg" do not.
bool ParseDotNumber(const std::string &text, double &value)
{
    const std::string t = Trim(text);
    if (t.empty()) return false;
    const char *b = t.data(), *e = t.data() + t.size();
    const auto res = std::from_chars(b, e, value);
    return res.ec == std::errc() && res.ptr == e;
}

} // namespace

// ---------------------------------------------------------------------------
// Filling

class TTemplateFiller {
public:
    TTemplateFiller(TReportTemplate &owner, const std::vector<db::TDataSet *> &bands, const std::string &name)
        : owner_(owner), bands_(bands), name_(name)
    {
    }

    // Headers and footers of a section are filled before its body, so their scans and calls run
    // first and leave the datasets where the body finds them.
    rtf::Document Fill(const rtf::Document &tmpl)
    {
        TPrepared p = Prepare(tmpl, name_);
        rtf::Document out = std::move(p.Shell);
        for (size_t s = 0; s < out.sections.size(); ++s) {
            rtf::Section &section = out.sections[s];
            for (size_t h = 0; h < section.headers.size(); ++h) section.headers[h].blocks = Blocks(p.Headers[s][h]);
            section.blocks = Blocks(p.Sections[s]);
        }
        // A paragraph left empty at the end (the field it holds has no value)
        // prints nothing, but when the page is full it opens one of its own:
        // the report ends with its last printed line.
        if (!out.sections.empty()) {
            std::vector<rtf::Block> &blocks = out.sections.back().blocks;
            // A table keeps the paragraph after it, which ends it.
            while (blocks.size() > 1 && NothingToPrint(blocks.back()) &&
                   std::holds_alternative<rtf::Paragraph>(blocks[blocks.size() - 2]))
                blocks.pop_back();
        }
        return out;
    }

private:
    // Errs towards keeping: a page break, shading or a border shows without text, and an inline
    // that is not a text run counts as printed.
    static bool NothingToPrint(const rtf::Block &b)
    {
        const auto *p = std::get_if<rtf::Paragraph>(&b);
        if (!p || p->fmt.pageBreakBefore || p->fmt.shading.fill || p->fmt.top.present() || p->fmt.bottom.present() ||
            p->fmt.leftB.present() || p->fmt.rightB.present())
            return false;
        for (const rtf::Inline &i : p->content) {
            const auto *t = std::get_if<rtf::TextRun>(&i);
            if (!t || !t->text.empty()) return false;
        }
        return true;
    }

    [[noreturn]] void Undefined(const std::string &what) const
    {
        throw EWarning("Nel modello " + name_ + " non è definito: " + what);
    }

    db::TDataSet &Band(const std::string &name)
    {
        // Each name is sought once: a report's cells name their band by the thousand.
        if (const auto it = bandOf_.find(name); it != bandOf_.end()) return *it->second;
        for (db::TDataSet *ds : bands_)
            if (ds && SameText(ds->Name(), name)) return *bandOf_.emplace(name, ds).first->second;
        Undefined(name);
    }

    const TReportTemplate::TFunction &Function(const std::string &name) const
    {
        // The first registration of a name wins, since AddFunction appends without looking for
        // duplicates.
        for (const auto &f : owner_.functions_)
            if (SameText(f.Name, name)) return f;
        Undefined(name);
    }

    // Field lets a handler receive the dataset field itself and not just its value. Picture is
    // separate from the value because a null can still come from a picture source.
    struct TValue {
        Variant Value;
        db::TField *Field = nullptr;
        bool Picture = false;
    };

    // Unknown names and wrong argument counts stop the whole fill with an EWarning. A call runs
    // its handler on each evaluation, so inside a scan it runs once per record.
    TValue Evaluate(const TOperand &o)
    {
        TValue v;
        switch (o.Kind) {
        case TOperand::kLiteral:
            v.Value = o.Literal;
            break;
        case TOperand::kName: {
            bool found = false;
            for (const auto &var : owner_.variables_)
                if (SameText(var.Name, o.Name)) {
                    v.Value = var.Value;
                    found = true;
                    break;
                }
            if (!found) Undefined(o.Name);
            // A variable is a picture by the type of its value, a field by its declared type. An
            // empty picture field thus prints nothing instead of being treated as text.
            v.Picture = v.Value.Type() == VarType::Blob;
            break;
        }
        case TOperand::kField: {
            db::TDataSet &ds = Band(o.Band);
            db::TField *f = ds.FindField(o.FieldName);
            if (!f) Undefined(o.Band + "." + o.FieldName);
            v.Field = f;
            // A closed or empty dataset gives null, which prints nothing and makes a condition
            // false. The field name was checked before this, so a misspelt one is reported even
            // without data.
            v.Value = ds.Active() && !ds.IsEmpty() ? f->Value() : Variant::Null();
            v.Picture = f->DataType() == db::FieldType::Blob;
            break;
        }
        case TOperand::kCall: {
            const auto &fn = Function(o.Name);
            const int count = int(o.Args.size());
            if (count < fn.MinArgs || count > fn.MaxArgs) {
                const std::string wanted = fn.MinArgs == fn.MaxArgs
                                               ? std::to_string(fn.MinArgs)
                                               : "da " + std::to_string(fn.MinArgs) + " a " + std::to_string(fn.MaxArgs);
                throw EWarning("Nel modello " + name_ + " la funzione " + fn.Name + " vuole " + wanted +
                               " argomenti, non " + std::to_string(count));
            }
            std::vector<TFunctionArg> args;
            for (const TOperand &a : o.Args) {
                TValue av = Evaluate(a);
                // Field is null for arguments that are literals or variables.
                args.push_back({av.Field, av.Value});
            }
            TFunctionResult result;
            // A function may be registered without a handler; it then gives an empty result.
            if (fn.Handler) fn.Handler(args, result);
            // A function of type rtNone leaves the value empty: it is called for its effect and
            // prints nothing.
            if (fn.ResultType == rtPicture) {
                v.Picture = true;
                v.Value = result.Picture.empty() ? Variant::Null() : Variant(result.Picture);
            } else if (fn.ResultType != rtNone) {
                v.Value = result.Value;
            }
            break;
        }
        }
        return v;
    }

    // Truth depends on the type: a string holds if it is not empty, so "0" and "False" as text are
    // true, while the number 0 is false. Null and empty values are false, and NOT turns them true.
    bool Holds(const TCondition &c)
    {
        const Variant v = Evaluate(c.Operand).Value;
        bool b = false;
        switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null: b = false; break;
        case VarType::String: b = !v.AsString().empty(); break;
        case VarType::Boolean: b = v.AsBoolean(); break;
        case VarType::Blob: b = !v.AsBytes().empty(); break;
        case VarType::Array: b = v.ArrayCount() > 0; break;
        default: b = v.AsFloat() != 0; break;
        }
        return c.Negated ? !b : b;
    }

    // Emits the same nodes again for each record of a scan, so callbacks must copy from the item
    // and not move out of it. Conditions are evaluated on each pass, against the current record.
    template <class T, class F>
    void Walk(const std::vector<TNode<T>> &nodes, F &&emitItem)
    {
        for (const TNode<T> &n : nodes) {
            switch (n.Kind) {
            case TNode<T>::Item:
                emitItem(n.Value);
                break;
            case TNode<T>::If:
                Walk(Holds(n.Marker.Condition) ? n.Body : n.Else, emitItem);
                break;
            case TNode<T>::Scan: {
                db::TDataSet &ds = Band(n.Marker.Band);
                // Called before the test for an open dataset, so the handler can open or filter
                // it. In a nested scan this happens once per outer record, which lets a detail
                // band follow its master.
                if (owner_.OnScanBefore) owner_.OnScanBefore(ds);
                if (!ds.Active()) break;
                // Starts from the first record whatever the position was, and leaves the dataset
                // at its end afterwards.
                for (ds.First(); !ds.Eof(); ds.Next()) Walk(n.Body, emitItem);
                break;
            }
            }
        }
    }

    std::vector<rtf::Block> Blocks(const std::vector<TNode<TBlockItem>> &nodes)
    {
        std::vector<rtf::Block> out;
        Walk(nodes, [&](const TBlockItem &b) {
            if (b.IsTable) {
                rtf::Table t;
                Walk(b.Table.Rows, [&](const TRowItem &r) { t.rows.push_back(Row(r)); });
                // A table whose rows were all skipped, such as a scan over no records, is left out
                // entirely.
                if (!t.rows.empty()) out.emplace_back(std::move(t));
                return;
            }
            rtf::Paragraph p = b.Para.Shell;
            Walk(b.Para.Content, [&](const TInlineItem &i) { Inline(i, p.content); });
            // A paragraph of function calls alone (SetImageFormat) leaves no empty line.
            if (b.Para.CallsOnly && p.content.empty()) return;
            out.emplace_back(std::move(p));
        });
        return out;
    }

    rtf::Row Row(const TRowItem &r)
    {
        rtf::Row row = r.Shell;
        row.cells.reserve(r.Cells.size());
        // The cells are filled one after another against the same current record, as the dataset
        // moves between rows and not between cells, unless a cell has a scan of its own.
        for (const TCellItem &c : r.Cells) {
            rtf::Cell cell;
            for (rtf::Block &b : Blocks(c.Blocks)) {
                if (auto *p = std::get_if<rtf::Paragraph>(&b))
                    cell.paras.push_back(std::move(*p));
                else
                    // Cells hold paragraphs only: a table inside a cell keeps its text.
                    for (const rtf::Row &inner : std::get<rtf::Table>(b).rows)
                        for (const rtf::Cell &ic : inner.cells)
                            for (const rtf::Paragraph &ip : ic.paras) cell.paras.push_back(ip);
            }
            // A cell keeps at least one paragraph, in the template's format, even if its
            // conditions removed the content.
            if (cell.paras.empty()) {
                rtf::Paragraph empty;
                empty.fmt = c.EmptyFmt;
                cell.paras.push_back(std::move(empty));
            }
            row.cells.push_back(std::move(cell));
        }
        return row;
    }

    void Inline(const TInlineItem &item, std::vector<rtf::Inline> &out)
    {
        if (!item.IsValue) {
            out.push_back(item.Plain);
            return;
        }
        const TValueField &f = item.Value;
        const TValue v = Evaluate(f.Operand);
        // The \img switch lets a text value be tried as picture data; blob fields and picture
        // functions need no switch and use format 0.
        if (v.Picture || f.ImageFormat >= 0) {
            if (v.Value.Type() == VarType::Blob || v.Value.IsText()) {
                const Bytes data = v.Value.AsBytes();
                // Data that cannot be loaded as a picture prints nothing, not its raw bytes.
                if (std::optional<TTemplatePicture> pic = LoadGraphicFromStream(data))
                    out.emplace_back(Picture(*pic, std::max(f.ImageFormat, 0)));
                return;
            }
            // A picture source without data ends here. A number or date with \img goes on and is
            // printed as text.
            if (v.Picture) return;
        }
        std::string text = Text(v.Value, f);
        if (!text.empty()) out.emplace_back(rtf::TextRun{LineBreaks(text), f.Fmt});
    }

    static std::string Text(const Variant &v, const TValueField &f)
    {
        switch (v.Type()) {
        case VarType::Empty:
        case VarType::Null: return {};
        case VarType::Boolean: return v.AsBoolean() ? "True" : "False";
        case VarType::Integer:
        case VarType::Int64:
        case VarType::Double: {
            const double d = v.AsFloat();
            // The pattern works on a double, which holds whole numbers exactly up to 2^53. Without
            // a pattern, integers are printed from AsInt64 and keep their digits.
            if (f.HasPattern) return FormatFloatPattern(f.Pattern, d);
            if (v.Type() != VarType::Double) return std::to_string(v.AsInt64());
            return FormatNumberDot(d);
        }
        case VarType::DateTime: return DateTimeToStr(v.AsDateTime());
        case VarType::String: {
            double d = 0;
            // Text that is a dot-decimal number takes the pattern like a number would; other text,
            // such as "n/a", is printed unchanged.
            if (f.HasPattern && ParseDotNumber(v.AsString(), d)) return FormatFloatPattern(f.Pattern, d);
            return v.AsString();
        }
        default: return v.AsString();
        }
    }

    rtf::Picture Picture(const TTemplatePicture &pic, int format)
    {
        TImageFormatInfo info;
        info.PixelWidth = pic.PixelWidth;
        info.PixelHeight = pic.PixelHeight;
        if (owner_.OnImageFormat) owner_.OnImageFormat(format, info);
        // Sizes are in millimetres, at 96 pixels per inch of 25.4 mm: 192 x 96 pixels give 50.8 x
        // 25.4 mm. The handler has already had the pixel sizes and may have set Width, Height and
        // KeepProportions; zero or less means that side is not given.
        const double naturalW = pic.PixelWidth * 25.4 / 96, naturalH = pic.PixelHeight * 25.4 / 96;
        double w = info.Width, h = info.Height;
        if (w <= 0 && h <= 0) {
            w = naturalW;
            h = naturalH;
        } else if (info.KeepProportions) {
            if (h <= 0)
                h = w * naturalH / naturalW;
            else if (w <= 0)
                w = h * naturalW / naturalH;
            else {
                // With both sides given they form a box to fit into. For 50.8 x 25.4 mm in 100 x
                // 10, k is the smaller of 1.97 and 0.39, so the picture becomes 20 x 10 mm.
                const double k = std::min(w / naturalW, h / naturalH);
                w = naturalW * k;
                h = naturalH * k;
            }
        } else {
            if (w <= 0) w = naturalW;
            if (h <= 0) h = naturalH;
        }
        rtf::Picture p;
        p.kind = pic.Kind;
        p.data = pic.Data;
        const bool meta = pic.Kind == rtf::PictureKind::Emf || pic.Kind == rtf::PictureKind::Wmf;
        p.metaMapMode = pic.MetaMapMode;
        // Metafiles bring their own extents, while bitmaps are described in whole pixels.
        p.picw = meta ? pic.MetaWidth : int(std::lround(pic.PixelWidth));
        p.pich = meta ? pic.MetaHeight : int(std::lround(pic.PixelHeight));
        // RTF wants the printed size in twips, 1440 to the inch: 50.8 mm gives 2880.
        p.goalW = int(std::lround(w * 1440 / 25.4));
        p.goalH = int(std::lround(h * 1440 / 25.4));
        return p;
    }

    TReportTemplate &owner_;
    // Held by reference: the caller's list must outlive the filler, and the pointers cached in
    // bandOf_ assume it does not change during a fill.
    const std::vector<db::TDataSet *> &bands_;
    std::unordered_map<std::string, db::TDataSet *> bandOf_;  // the band each name was found to mean
    std::string name_;
};

// ---------------------------------------------------------------------------

TReportTemplate::TReportTemplate() = default;
TReportTemplate::~TReportTemplate() = default;

// Names match without regard to case, so setting "total" after "Total" replaces the value and
// keeps the first spelling.
void TReportTemplate::SetVariable(const std::string &Name, const Variant &Value)
{
    for (TVariable &v : variables_)
        if (SameText(v.Name, Name)) {
            v.Value = Value;
            return;
        }
    variables_.push_back({Name, Value});
}

bool TReportTemplate::HasVariable(const std::string &Name) const
{
    for (const TVariable &v : variables_)
        if (SameText(v.Name, Name)) return true;
    return false;
}

// An unknown name gives an empty Variant here, whereas a template that uses one fails. HasVariable
// tells a missing variable from an empty one.
Variant TReportTemplate::GetVariable(const std::string &Name) const
{
    for (const TVariable &v : variables_)
        if (SameText(v.Name, Name)) return v.Value;
    return Variant();
}

void TReportTemplate::AddFunction(const std::string &Name, int MinArgs, int MaxArgs, TResultType ResultType,
                                  TFunctionHandler Handler)
{
    // Evaluate checks calls against these bounds, both inclusive; equal bounds mean a fixed count.
    Assert(MinArgs >= 0 && MaxArgs >= MinArgs, "TemplateEngine", "AddFunction argument counts");
    functions_.push_back({Name, MinArgs, MaxArgs, ResultType, std::move(Handler)});
}

bool TReportTemplate::HasFunction(const std::string &Name) const
{
    for (const TFunction &f : functions_)
        if (SameText(f.Name, Name)) return true;
    return false;
}

rtf::Document TReportTemplate::Fill(const rtf::Document &Template, const std::vector<db::TDataSet *> &Bands,
                                    const std::string &TemplateName)
{
    // A new filler for each call, so band names resolved for one list of datasets do not carry
    // over to the next.
    TTemplateFiller filler(*this, Bands, TemplateName);
    return filler.Fill(Template);
}

void TReportTemplate::Run(const std::vector<db::TDataSet *> &Bands)
{
    const std::string name = ExtractFileName(InputFile);
    std::ifstream in(InputFile, std::ios::binary);
    if (InputFile.empty() || !FileExists(InputFile) || !in) throw EWarning("Modello di stampa non trovato: " + InputFile);
    std::stringstream text;
    text << in.rdbuf();
    rtf::Document tmpl;
    try {
        // Reading errors are turned into an EWarning that names the template, the same type that
        // filling throws.
        tmpl = rtf::ReadRtf(text.str());
    } catch (const rtf::RtfError &e) {
        throw EWarning("Il modello di stampa " + name + " non può essere letto: " + e.what());
    }
    // The whole report is built in memory before the output file is touched, so a template error
    // leaves an existing file as it was.
    const std::string rtf = rtf::WriteRtf(Fill(tmpl, Bands, name));
    Assert(!OutputFile.empty(), "TemplateEngine", "no output file");
    framework::ReplaceFileSafely(OutputFile, [&](framework::TByteFileStream &out) {
        out.Write(rtf.data(), rtf.size());
    });
}

// ---------------------------------------------------------------------------
// Names, for checking templates

namespace {

// Visits both branches of an IF and the body of a scan once, so it finds names that a run with
// particular data would not reach. A name is listed as often as it occurs, with the conditions
// around it.
class TNameCollector {
public:
    std::vector<TTemplateName> Names;

    template <class T>
    void Nodes(const std::vector<TNode<T>> &nodes)
    {
        for (const TNode<T> &n : nodes) {
            switch (n.Kind) {
            case TNode<T>::Item: Item(n.Value); break;
            case TNode<T>::Scan:
                Add(TTemplateName::Band, n.Marker.Band);
                Nodes(n.Body);
                break;
            case TNode<T>::If: {
                // The condition's own names are recorded before it is pushed: they are needed
                // whenever the IF is reached, whichever way it turns out.
                Operand(n.Marker.Condition.Operand);
                const std::string c = n.Marker.Condition.Operand.Text();
                conditions_.push_back(n.Marker.Condition.Negated ? "NOT " + c : c);
                Nodes(n.Body);
                // The Else branch holds under the opposite condition. For "IF NOT Paid" the body
                // is listed under "NOT Paid" and the Else under "Paid".
                conditions_.back() = n.Marker.Condition.Negated ? c : "NOT " + c;
                Nodes(n.Else);
                conditions_.pop_back();
                break;
            }
            }
        }
    }

private:
    // Stores a copy of the current conditions, outermost first, since the list goes on changing
    // during the walk.
    void Add(TTemplateName::TKind kind, const std::string &name) { Names.push_back({kind, name, conditions_}); }
    void Operand(const TOperand &o)
    {
        switch (o.Kind) {
        case TOperand::kLiteral: break;
        case TOperand::kName:
        case TOperand::kField: Add(TTemplateName::Value, o.Text()); break;
        case TOperand::kCall:
            Add(TTemplateName::Function, o.Name);
            // Arguments can be variables or fields, which have to exist as well; literals add
            // nothing.
            for (const TOperand &a : o.Args) Operand(a);
            break;
        }
    }
    void Item(const TBlockItem &b)
    {
        if (b.IsTable)
            Nodes(b.Table.Rows);
        else
            Nodes(b.Para.Content);
    }
    void Item(const TRowItem &r)
    {
        for (const TCellItem &c : r.Cells) Nodes(c.Blocks);
    }
    void Item(const TInlineItem &i)
    {
        if (i.IsValue) Operand(i.Value.Operand);
    }
    std::vector<std::string> conditions_;
};

} // namespace

// Syntax and nesting errors throw as they do in a fill, but names are merely listed, not looked
// up, so no datasets, variables or functions are needed.
std::vector<TTemplateName> TemplateNames(const rtf::Document &Template, const std::string &TemplateName)
{
    TPrepared p = Prepare(Template, TemplateName);
    TNameCollector c;
    for (size_t s = 0; s < p.Sections.size(); ++s) {
        for (const auto &h : p.Headers[s]) c.Nodes(h);
        c.Nodes(p.Sections[s]);
    }
    // Names is a member and not a local variable, so without the explicit move it would be copied.
    return std::move(c.Names);
}

} // namespace kelvo::reports::tmpl

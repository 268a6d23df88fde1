/*
 * Renames fonts inside a finished PDF by editing its bytes, without a general PDF parser.
 * NameFontSubsets finds the cross-reference table through startxref, cuts the file into objects at
 * the table's offsets and collects the tagged names from the font descriptors. Fonts with a
 * descriptor are renamed first, then composite fonts through their descendant, so the two passes
 * must keep that order. A longer name moves the objects after it, so they are joined again and a
 * new table is written. A table it cannot follow makes it hand back the input, which
 * NameFontSubsetsInFile takes as nothing to write.
 */
#include "lib/rtf/layout/PdfFonts.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace kelvo::rtf::layout {

namespace {

bool IsPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// Ends a name, and also tells whether a key found in a dictionary stops there or is only the
// beginning of a longer key.
bool IsPdfDelimiter(char c)
{
    return IsPdfSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')' ||
           c == '{' || c == '}' || c == '%';
}

// The name after Key ("/FontName /X"), without its slash.
std::optional<QByteArray> NameAfter(const QByteArray &Dict, const QByteArray &Key, qsizetype *At = nullptr)
{
    qsizetype k = 0;
    while ((k = Dict.indexOf(Key, k)) >= 0) {
        qsizetype i = k + Key.size();
        // The key matched the start of a longer one: looking for "/Font" in "/FontName /X /Font
        // /Y" passes over the first match and goes on behind it.
        if (i < Dict.size() && !IsPdfDelimiter(Dict[i])) {
            k = i;
            continue;
        }
        while (i < Dict.size() && IsPdfSpace(Dict[i])) ++i;
        if (i >= Dict.size() || Dict[i] != '/') return std::nullopt;
        const qsizetype start = ++i;
        while (i < Dict.size() && !IsPdfDelimiter(Dict[i])) ++i;
        // The place of the name's first character, counted from the start of Dict. It also holds
        // in the whole object, because callers pass a prefix of the object's bytes.
        if (At) *At = start;
        return Dict.mid(start, i - start);
    }
    return std::nullopt;
}

// The object number Key refers to ("/FontDescriptor 14 0 R", "/DescendantFonts [16 0 R]").
std::optional<long long> ReferenceAfter(const QByteArray &Dict, const QByteArray &Key)
{
    const qsizetype k = Dict.indexOf(Key);
    if (k < 0) return std::nullopt;
    // The opening bracket of an array is skipped like a space, so of several references in an
    // array the first is taken.
    qsizetype i = k + Key.size();
    while (i < Dict.size() && (IsPdfSpace(Dict[i]) || Dict[i] == '[')) ++i;
    long long n = 0;
    const char *b = Dict.constData() + i, *e = Dict.constData() + Dict.size();
    const auto [p, ec] = std::from_chars(b, e, n);
    if (ec != std::errc() || p == b) return std::nullopt;
    return n;
}

// A subset's name: six capital letters, a plus sign, the font's name.
bool IsSubsetName(const QByteArray &Name)
{
    // Eight characters are the least: six letters, the plus and one character of the name. The
    // size test comes first, so Name[6] exists when it is read.
    if (Name.size() < 8 || Name[6] != '+') return false;
    return std::all_of(Name.begin(), Name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

struct XrefEntry {
    long long Offset = 0;
    int Generation = 0;
    bool InUse = false;
};

struct XrefSection {
    long long First = 0;
    std::vector<XrefEntry> Entries;
};

// Reads whitespace-separated tokens from a position of the file.
class Tokens {
public:
    Tokens(const QByteArray &Data, qsizetype At) : data_(Data), at_(At) {}
    QByteArray Next()
    {
        while (at_ < data_.size() && IsPdfSpace(data_[at_])) ++at_;
        const qsizetype start = at_;
        while (at_ < data_.size() && !IsPdfSpace(data_[at_])) ++at_;
        return data_.mid(start, at_ - start);
    }
    qsizetype Position() const { return at_; }
    void Seek(qsizetype At) { at_ = At; }

private:
    // A reference, not a copy: the array must outlive the reader. At the end of the data Next
    // gives an empty token, which Number refuses, so loops over tokens come to an end.
    const QByteArray &data_;
    qsizetype at_;
};

std::optional<long long> Number(const QByteArray &Token)
{
    long long n = 0;
    const char *b = Token.constData(), *e = b + Token.size();
    const auto [p, ec] = std::from_chars(b, e, n);
    // The whole token must be the number: "12x" is refused because p stops before e. A minus sign
    // is accepted, so callers check the range themselves.
    if (ec != std::errc() || p != e || Token.isEmpty()) return std::nullopt;
    return n;
}

// The dictionary part of an object: up to its stream's data, if any.
qsizetype DictionaryEnd(const QByteArray &Object)
{
    qsizetype k = 0;
    while ((k = Object.indexOf("stream", k)) >= 0) {
        const qsizetype after = k + 6;
        // The "stream" inside "endstream" has a 'd' before it and is passed over. Stopping at the
        // real keyword keeps the searches out of stream data, where bytes could look like a key.
        const bool before = k > 0 && (IsPdfSpace(Object[k - 1]) || Object[k - 1] == '>');
        if (before && after < Object.size() && (Object[after] == '\n' || Object[after] == '\r')) return k;
        k = after;
    }
    return Object.size();
}

} // namespace

QByteArray NameFontSubsets(const QByteArray &Pdf)
{
    // The one cross-reference table the writer leaves at the end.
    const qsizetype sx = Pdf.lastIndexOf("startxref");
    if (sx < 0) return Pdf;
    Tokens tail(Pdf, sx + 9);
    const std::optional<long long> xrefAt = Number(tail.Next());
    if (!xrefAt || *xrefAt <= 0 || *xrefAt >= sx) return Pdf;
    Tokens t(Pdf, qsizetype(*xrefAt));
    if (t.Next() != "xref") return Pdf;
    std::vector<XrefSection> sections;
    qsizetype trailerAt = -1;
    for (;;) {
        const qsizetype here = t.Position();
        const QByteArray first = t.Next();
        if (first == "trailer") {
            // The position stands just behind the token, so seven characters back is the start of
            // "trailer", from where it is copied into the new file.
            trailerAt = t.Position() - 7;
            break;
        }
        const std::optional<long long> start = Number(first), count = Number(t.Next());
        if (!start || !count || *count < 0 || *count > 10000000 || here >= sx) return Pdf;
        XrefSection s{*start, {}};
        for (long long i = 0; i < *count; ++i) {
            const std::optional<long long> offset = Number(t.Next()), generation = Number(t.Next());
            const QByteArray kind = t.Next();
            if (!offset || !generation || (kind != "n" && kind != "f")) return Pdf;
            s.Entries.push_back({*offset, int(*generation), kind == "n"});
        }
        sections.push_back(std::move(s));
    }
    // Objects inside an object stream have no byte offset of their own in the table, so cutting by
    // offsets cannot reach them.
    if (Pdf.indexOf("/ObjStm") >= 0 || Pdf.indexOf("/Prev") > trailerAt) return Pdf;

    // Objects in file order; each runs up to the next one, the last up to the table.
    std::map<long long, long long> byOffset;  // offset, object number
    for (const XrefSection &s : sections)
        for (size_t i = 0; i < s.Entries.size(); ++i)
            if (s.Entries[i].InUse) {
                const long long offset = s.Entries[i].Offset;
                // An offset outside the part before the table, or one shared by two objects, would
                // make the cuts below meaningless.
                if (offset <= 0 || offset >= *xrefAt || !byOffset.emplace(offset, s.First + static_cast<long long>(i)).second)
                    return Pdf;
            }
    if (byOffset.empty()) return Pdf;
    std::map<long long, QByteArray> objects;  // object number, its bytes
    std::vector<long long> order;
    // With objects at 15, 120 and 300 and the table at 450, the pieces are 105, 180 and 150 bytes
    // long. Bytes between objects stay with the one before, so joining the pieces in order gives
    // the same body back.
    for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
        const auto next = std::next(it);
        const long long end = next == byOffset.end() ? *xrefAt : next->first;
        objects[it->second] = Pdf.mid(qsizetype(it->first), qsizetype(end - it->first));
        order.push_back(it->second);
    }

    // The subset names of the descriptors, then the fonts that use them.
    std::map<long long, QByteArray> subsetOf;  // descriptor, its tagged name
    for (const auto &[n, bytes] : objects) {
        const QByteArray dict = bytes.left(DictionaryEnd(bytes));
        if (dict.indexOf("/FontDescriptor") < 0) continue;
        // A font's dictionary mentions /FontDescriptor too, as a reference; having no /FontName,
        // it is not recorded here.
        if (const auto name = NameAfter(dict, "/FontName"); name && IsSubsetName(*name)) subsetOf[n] = *name;
    }
    if (subsetOf.empty()) return Pdf;
    std::map<long long, QByteArray> renamed;  // font, its new name
    // Works on an object already in the map, so the loops that call it can go on iterating. Only
    // fonts really changed enter renamed, and the composite pass relies on that.
    auto rename = [&](long long N, const QByteArray &Tagged) {
        QByteArray &bytes = objects[N];
        const qsizetype dictEnd = DictionaryEnd(bytes);
        qsizetype at = 0;
        const auto name = NameAfter(bytes.left(dictEnd), "/BaseFont", &at);
        // The name without its tag must be the font's present one: "QABCDE+Carlito" less seven
        // characters is "Carlito". A font already tagged, or named otherwise, is left alone.
        if (!name || *name == Tagged || Tagged.mid(7) != *name) return false;
        bytes.replace(at, name->size(), Tagged);
        renamed[N] = Tagged;
        return true;
    };
    for (auto &[n, bytes] : objects) {
        const QByteArray dict = bytes.left(DictionaryEnd(bytes));
        // The newline or space after "/Type /Font" keeps "/Type /FontDescriptor" from matching.
        if (dict.indexOf("/Type /Font\n") < 0 && dict.indexOf("/Type /Font ") < 0 && dict.indexOf("/Type/Font") < 0)
            continue;
        const auto descriptor = ReferenceAfter(dict, "/FontDescriptor");
        if (descriptor && subsetOf.count(*descriptor)) rename(n, subsetOf[*descriptor]);
    }
    // Composite fonts take the name of their descendant.
    for (auto &[n, bytes] : objects) {
        // A separate pass, since a composite font may have a lower object number than its
        // descendant and would be visited before the descendant is renamed.
        const QByteArray dict = bytes.left(DictionaryEnd(bytes));
        const auto descendant = ReferenceAfter(dict, "/DescendantFonts");
        if (descendant && renamed.count(*descendant)) rename(n, renamed[*descendant]);
    }
    if (renamed.empty()) return Pdf;

    // Written again in the same order, with the table of the new offsets.
    QByteArray out = Pdf.left(qsizetype(byOffset.begin()->first));
    std::map<long long, long long> newOffset;
    for (long long n : order) {
        // Taken before the object is appended, so it is the object's start. If the object at 120
        // grew by the seven characters of a tag, the one that stood at 300 now starts at 307.
        newOffset[n] = out.size();
        out += objects[n];
    }
    const long long newXref = out.size();
    out += "xref\n";
    char line[64];
    for (const XrefSection &s : sections) {
        std::snprintf(line, sizeof line, "%lld %zu\n", s.First, s.Entries.size());
        out += line;
        for (size_t i = 0; i < s.Entries.size(); ++i) {
            const XrefEntry &e = s.Entries[i];
            // A free entry's first field is not a byte offset but the number of the next free
            // object, so it is kept.
            const long long offset = e.InUse ? newOffset[s.First + static_cast<long long>(i)] : e.Offset;
            // Each entry must be exactly 20 bytes, the space before the newline included, because
            // readers compute an entry's place from its index.
            std::snprintf(line, sizeof line, "%010lld %05d %c \n", offset, e.Generation, e.InUse ? 'n' : 'f');
            out += line;
        }
    }
    // The trailer can be copied as it is: object numbers and their count do not change, only
    // offsets do.
    out += Pdf.mid(trailerAt, sx - trailerAt);
    std::snprintf(line, sizeof line, "startxref\n%lld\n%%%%EOF\n", newXref);
    out += line;
    return out;
}

bool NameFontSubsetsInFile(const QString &FileName)
{
    QFile in(FileName);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray named = NameFontSubsets(pdf);
    if (named == pdf) return true;
    // Writes beside the target and replaces it on commit, so a failed write leaves the old file in
    // place.
    QSaveFile out(FileName);
    if (!out.open(QIODevice::WriteOnly)) return false;
    if (out.write(named) != named.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

} // namespace kelvo::rtf::layout

#include "exchange/EsportazioneRilievo.h"

#include "framework/ZipFile.h"
#include "lib/util/Exceptions.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kelvo::exchange {

namespace {

namespace fs = std::filesystem;

void AppendUtf8(std::string &out, char32_t cp)
{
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

bool IsValidUtf8(const std::string &s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + std::size_t(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += std::size_t(extra) + 1;
    }
    return true;
}

// Windows-1252 from 0x80 to 0x9F; the bytes the page leaves undefined keep
// their C1 code point.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string FromCp1252(const std::string &s)
{
    std::string out;
    out.reserve(s.size() + s.size() / 8);
    for (const char ch : s) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) out += ch;
        else if (c < 0xA0) AppendUtf8(out, kCp1252High[c - 0x80]);
        else AppendUtf8(out, c);
    }
    return out;
}

// A lone surrogate or an odd last byte gives U+FFFD.
std::string FromUtf16(const std::string &s, std::size_t start, bool bigEndian)
{
    std::string out;
    auto unit = [&](std::size_t i) -> char16_t {
        const unsigned char a = static_cast<unsigned char>(s[i]), b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
    };
    std::size_t i = start;
    while (i + 1 < s.size()) {
        const char16_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size()) {
            const char16_t v = unit(i);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00));
                i += 2;
                continue;
            }
        }
        AppendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
    }
    if (i < s.size()) AppendUtf8(out, 0xFFFD);
    return out;
}

bool StartsWith(const std::string &s, const char *prefix, std::size_t n)
{
    return s.size() >= n && s.compare(0, n, prefix, n) == 0;
}

std::unique_ptr<TJSONValue> ParseBytes(std::string bytes)
{
    return ParseJSON(DecodificaTestoRilievo(std::move(bytes)));
}

std::unique_ptr<TJSONValue> FromZip(const std::string &fileName)
{
    try {
        framework::TZipDecompressor zip(fileName);
        const int index = zip.IndexOf("Export.json");
        if (index < 0) return nullptr;
        return ParseBytes(zip.ExtractToString(index));
    } catch (const std::exception &) {
        // Not a zip, or a damaged one: the file is tried as text.
        return nullptr;
    }
}

// Where the name's extension starts: its last dot after the last folder
// separator, npos when it has none.
std::size_t ExtensionStart(const std::string &name)
{
    const std::size_t dot = name.rfind('.');
    const std::size_t sep = name.find_last_of("/\\");
    return dot != std::string::npos && (sep == std::string::npos || dot > sep) ? dot : std::string::npos;
}

// The first bytes of text that fit max bytes, never splitting a character.
std::string CutUtf8(const std::string &text, std::size_t max)
{
    if (text.size() <= max) return text;
    std::size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

bool NameTaken(const fs::path &path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

std::string DecodificaTestoRilievo(std::string bytes)
{
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) return bytes.substr(3);
    if (StartsWith(bytes, "\xFF\xFE", 2)) return FromUtf16(bytes, 2, false);
    if (StartsWith(bytes, "\xFE\xFF", 2)) return FromUtf16(bytes, 2, true);
    if (IsValidUtf8(bytes)) return bytes;
    return FromCp1252(bytes);
}

std::unique_ptr<TJSONValue> LeggiEsportazioneRilievo(const std::string &fileName)
{
    std::unique_ptr<TJSONValue> root = FromZip(fileName);
    if (!root) {
        std::ifstream in(fileName, std::ios::binary);
        if (in) root = ParseBytes(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    if (!root || !dynamic_cast<TJSONObject *>(root.get()) || !root->HasKey("sopralluogo"))
        throw EWarning(kMsgFormatoRilievoNonRiconosciuto);
    return root;
}

std::vector<TJSONValue *> RecordRilievo(TJSONValue &root, const std::string &collection)
{
    std::vector<TJSONValue *> r;
    if (!root.HasKey(collection)) return r;
    TJSONValue &c = root.GetItem(collection);
    if (!c.HasKey("inserted")) return r;
    TJSONValue &inserted = c.GetItem("inserted");
    if (!dynamic_cast<TJSONArray *>(&inserted)) return r;
    for (int64_t i = 0, n = inserted.Count(); i < n; ++i) {
        TJSONValue &v = inserted.GetItem(i);
        if (dynamic_cast<TJSONObject *>(&v)) r.push_back(&v);
    }
    return r;
}

std::vector<TJSONValue *> SopralluoghiRilievo(TJSONValue &root)
{
    std::vector<TJSONValue *> r = RecordRilievo(root, "sopralluogo");
    if (r.empty()) throw EWarning(kMsgNessunSopralluogo);
    return r;
}

std::string TitoloSopralluogo(TJSONValue &survey)
{
    return survey.GetItem("descrizione").AsString();
}

std::string PercorsoDocumentoRilievo(const std::string &folder, const std::string &title,
                                     const std::string &extension)
{
    // The title names a file in the work area and nothing else: no folder
    // separators, no characters other systems refuse, never "." or "..".
    std::string stem = title;
    const std::size_t dot = ExtensionStart(stem);
    if (dot != std::string::npos) stem.erase(dot);
    for (char &c : stem) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
    }
    if (stem.find_first_not_of('.') == std::string::npos) stem = "_" + stem;
    // File names hold at most 255 bytes.
    constexpr std::size_t kMaxName = 255;
    const fs::path base(folder);
    for (int n = 0;; ++n) {
        const std::string suffix = n == 0 ? std::string() : " [" + std::to_string(n) + "]";
        const std::size_t room = kMaxName > suffix.size() + extension.size() ? kMaxName - suffix.size() - extension.size() : 1;
        const std::string name = CutUtf8(stem, room) + suffix + extension;
        const fs::path path = base / name;
        if (!NameTaken(path)) return path.string();
    }
}

} // namespace kelvo::exchange

#include "StrUtils.h"

#include <unicode/uchar.h>

#include <algorithm>

namespace kelvo {

char32_t Utf8Next(const std::string &s, size_t &i)
{
    unsigned char c = (unsigned char)s[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || ((unsigned char)s[i] & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | ((unsigned char)s[i++] & 0x3F);
    }
    return cp;
}

void Utf8Append(std::string &out, char32_t cp)
{
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
    }
}

std::u32string Utf8ToU32(const std::string &s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
        out.push_back(Utf8Next(s, i));
    return out;
}

std::string U32ToUtf8(const std::u32string &s)
{
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s)
        Utf8Append(out, c);
    return out;
}

int Utf8Length(const std::string &s)
{
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Byte offset of character index (0-based); s.size() when past the end.
static size_t ByteOffset(const std::string &s, int chars)
{
    size_t i = 0;
    while (chars > 0 && i < s.size()) {
        ++i;
        while (i < s.size() && ((unsigned char)s[i] & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

std::string Utf8Copy(const std::string &s, int index, int count)
{
    if (index < 1) index = 1;
    if (count <= 0) return "";
    size_t b = ByteOffset(s, index - 1);
    size_t e = b + ByteOffset(s.substr(b), count);
    return s.substr(b, e - b);
}

std::string Utf8Left(const std::string &s, int count) { return count <= 0 ? "" : s.substr(0, ByteOffset(s, count)); }
std::string Utf8Mid(const std::string &s, int index) { return s.substr(ByteOffset(s, std::max(index, 1) - 1)); }
std::string Utf8Right(const std::string &s, int count)
{
    int len = Utf8Length(s);
    return count >= len ? s : Utf8Mid(s, len - count + 1);
}

int Utf8Pos(const std::string &sub, const std::string &s)
{
    if (sub.empty()) return 0;
    size_t p = s.find(sub);
    if (p == std::string::npos) return 0;
    return Utf8Length(s.substr(0, p)) + 1;
}

template <typename F> static std::string MapChars(const std::string &s, F f)
{
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) Utf8Append(out, char32_t(f(UChar32(Utf8Next(s, i)))));
    return out;
}

std::string Utf8Upper(const std::string &s) { return MapChars(s, [](UChar32 c) { return u_toupper(c); }); }
std::string Utf8Lower(const std::string &s) { return MapChars(s, [](UChar32 c) { return u_tolower(c); }); }
std::string Utf8Fold(const std::string &s) { return MapChars(s, [](UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); }); }

int CompareText(const std::string &a, const std::string &b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
        if (x < 0x80 && y < 0x80) {
            // Field names are compared by the thousand: ASCII folds to lower
            // case alone, as u_foldCase folds it, without its tables.
            const int fx = x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x;
            const int fy = y >= 'A' && y <= 'Z' ? y + ('a' - 'A') : y;
            if (fx != fy) return fx < fy ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        UChar32 ca = u_foldCase(UChar32(Utf8Next(a, i)), U_FOLD_CASE_DEFAULT);
        UChar32 cb = u_foldCase(UChar32(Utf8Next(b, j)), U_FOLD_CASE_DEFAULT);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

static bool IsTrimmed(unsigned char c) { return c <= ' '; }

std::string TrimLeft(const std::string &s)
{
    size_t b = 0;
    while (b < s.size() && IsTrimmed((unsigned char)s[b])) ++b;
    return s.substr(b);
}
std::string TrimRight(const std::string &s)
{
    size_t e = s.size();
    while (e > 0 && IsTrimmed((unsigned char)s[e - 1])) --e;
    return s.substr(0, e);
}
std::string Trim(const std::string &s) { return TrimLeft(TrimRight(s)); }

std::vector<std::string> SplitString(const std::string &s, char sep)
{
    std::vector<std::string> out;
    size_t b = 0;
    for (;;) {
        size_t p = s.find(sep, b);
        out.push_back(s.substr(b, p == std::string::npos ? std::string::npos : p - b));
        if (p == std::string::npos) break;
        b = p + 1;
    }
    return out;
}

bool StartsWith(const std::string &s, const std::string &prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
bool EndsWith(const std::string &s, const std::string &suffix)
{
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string ReplaceAll(std::string s, const std::string &from, const std::string &to)
{
    if (from.empty()) return s;
    size_t p = 0;
    while ((p = s.find(from, p)) != std::string::npos) {
        s.replace(p, from.size(), to);
        p += to.size();
    }
    return s;
}

} // namespace kelvo

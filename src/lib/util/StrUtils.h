#pragma once
// Text helpers on UTF-8 strings that count characters (code points), not bytes,
// and index them from 1 as the program's routines do.

#include <string>
#include <vector>

namespace kelvo {

// Number of characters.
int Utf8Length(const std::string &s);
// Up to count characters starting at character index (1-based), like Copy.
std::string Utf8Copy(const std::string &s, int index, int count);
// The first count characters.
std::string Utf8Left(const std::string &s, int count);
// Characters from index (1-based) to the end.
std::string Utf8Mid(const std::string &s, int index);
// The last count characters.
std::string Utf8Right(const std::string &s, int count);
// Character index (1-based) of the first occurrence of sub, 0 when absent.
int Utf8Pos(const std::string &sub, const std::string &s);

// Unicode case mappings (accented letters included).
std::string Utf8Upper(const std::string &s);
std::string Utf8Lower(const std::string &s);
// Case folding for case-insensitive comparisons.
std::string Utf8Fold(const std::string &s);
// Case-insensitive comparison: <0, 0, >0.
int CompareText(const std::string &a, const std::string &b);
inline bool SameText(const std::string &a, const std::string &b) { return CompareText(a, b) == 0; }

// Removes blanks and control characters from both ends (Trim), the start or the end.
std::string Trim(const std::string &s);
std::string TrimLeft(const std::string &s);
std::string TrimRight(const std::string &s);

std::vector<std::string> SplitString(const std::string &s, char sep);
bool StartsWith(const std::string &s, const std::string &prefix);
bool EndsWith(const std::string &s, const std::string &suffix);
std::string ReplaceAll(std::string s, const std::string &from, const std::string &to);

// Decodes one code point at byte offset i, advancing i; invalid bytes give U+FFFD.
char32_t Utf8Next(const std::string &s, size_t &i);
void Utf8Append(std::string &out, char32_t cp);
// Whole texts between UTF-8 and code points, for work that indexes characters.
std::u32string Utf8ToU32(const std::string &s);
std::string U32ToUtf8(const std::u32string &s);

} // namespace kelvo

#pragma once
// RTF text into the document model. The input comes from database fields and
// files: it is never trusted. A malformed text (truncated, unbalanced braces,
// a \bin past the end, bad hex, nesting beyond kMaxDepth) raises RtfError; the
// reader never reads past its input and keeps no recursion on the call stack.

#include <string_view>

#include "lib/rtf/Model.h"

namespace kelvo::rtf {

// Groups nested deeper than this are refused (no legitimate text comes near it).
inline constexpr int kMaxDepth = 10000;

Document ReadRtf(std::string_view rtf);

// Unicode code point of a byte in Windows code page 1252. The reader also knows
// 1250, 1251, 1253, 1254 and 1257 (by \ansicpg or the font charset); pages it
// does not know read as 1252, symbol fonts keep their byte at U+F0xx.
char32_t Cp1252ToUnicode(uint8_t byte);
// The 1252 byte of a code point, or -1 when the page has none.
int UnicodeToCp1252(char32_t cp);

} // namespace kelvo::rtf

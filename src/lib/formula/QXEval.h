#pragma once
// The small arithmetic language that numeric fields accept in place of a plain
// number ("3,5*4+2", "SQRT(12,25)", "ERONE(3;4;5)", "2*PI"), and its evaluator.
//
// Language:
//   numbers     digits, optionally "." or "," and digits, optionally E/e, an
//               optional sign and digits; never signed themselves
//   keywords    SQRT(x), ERONE(a;b;c) (Heron's triangle area), PI; any case
//   operators   binary + - (lowest, left to right), * / (left to right),
//               ^ (above * and /, right to left: 2^3^2 = 512); unary + and -
//               bind tighter than every binary operator (-2^2 = 4, 2^-1 = 0.5)
//   blanks      not allowed (a blank or a carriage return is a syntax error);
//               tabs, line feeds and form feeds between tokens are skipped
// Arithmetic is plain IEEE double: 1/0 gives an infinity and SQRT(-1) a NaN,
// both with success; callers that must refuse them test for them.

#include <string>

namespace kelvo::formula {

// Evaluates Text. True with the value when the whole text is one valid
// expression; otherwise false, Value 0 and Message the error lines, each
// ending with a line break:
//   "errore di sintassi al carattere # N"   (or "yyparse stack overflow ...")
//   the line of the text that holds character N
//   blanks and a "^" under character N
// N counts characters from 1; it is the last character of the token that
// could not be accepted, or the length plus one when the text ended early.
// Message is empty for failures that have no position (a character outside
// U+0001..U+00FF, a number or word of 1023 characters or more).
// IllegalStart is set after a failure whose text begins (past tabs, line feeds
// and form feeds) with a token outside the language: a blank, an unknown word,
// a character such as "{". Callers treat it like a false result.
bool EvaluateExpression(const std::string &Text, double &Value, std::string &Message, bool &IllegalStart);

// Line break that ends each line of an error message.
inline constexpr const char *kMessageLineBreak = "\n";

// Most states the parse may stack; one more ends it with "yyparse stack
// overflow" (1024 opening brackets reach it).
inline constexpr int kMaxParseDepth = 1024;
// Length from which a single number or word is refused without a message.
inline constexpr int kMaxLexemeLength = 1023;

// --- Numbers written back into formula texts ------------------------------------
// Values that go back into a text to be evaluated again (a formula's references,
// a tangent) are written in the locale's general format: shortest form, up to
// 15 significant digits, the locale's decimal separator, no thousands
// separator. The separator is the program's locale setting: "," (Italian)
// unless the start-up code sets another one.

char LocaleDecimalSeparator();
void SetLocaleDecimalSeparator(char separator);
// 1.5 -> "1,5", 1e-5 -> "1E-5", 1/3 -> "0,333333333333333", infinity -> "INF".
std::string FloatToLocaleStr(double value);

} // namespace kelvo::formula

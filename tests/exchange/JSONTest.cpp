// The lenient JSON reader: what it accepts beyond strict JSON, what it
// refuses and where, escapes, numbers, the answers of every value kind, and
// hostile texts (deep nesting, truncation, random bytes).

#include "exchange/JSON.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kelvo::exchange {
namespace {

// Texts that parse, with the text the tree writes back.
struct Accepted {
    std::string text;
    // The tree's own spelling, not the input's: members sorted, one space after each colon and
    // comma, numbers rewritten.
    std::string json;
};

// Parses each text and writes the tree back, so one comparison covers both what was accepted and
// how it was understood.
TEST(JSONParse, AcceptsWithLeniency)
{
    // Any leading part of true, false or null counts as the whole word, so "tr" gives true.
    // Leading zeros and a plus sign vanish in the number: "007" is written as 7. Of two members
    // with one name the later wins, so "a" ends as 2.
    const std::vector<Accepted> cases = {
        {R"({ "b":1, "a":[true,null,"x\x41"] })", R"({"a": [true, null, "xA"], "b": 1})"},
        {"+5", "5"},
        {"1E+2", "100"},
        {"-1.5e-1", "-0.15"},
        {"007", "7"},
        {"tru", "true"},
        {"tr", "true"},
        {"fa", "false"},
        {"f", "false"},
        {"n", "null"},
        {"nu", "null"},
        {"[]", "[]"},
        {"{}", "{}"},
        {" \t\r\n[ 1 ,\n2 ] \n", "[1, 2]"},
        {"[1,]", "[1]"},
        {R"({"a":1,})", R"({"a": 1})"},
        // A member whose value is missing just before the brace is left out.
        {R"({"a":1,"b":})", R"({"a": 1})"},
        {R"({"a":1,"a":2})", R"({"a": 2})"},
        // A character that starts no token ends the text.
        {"[1] x", "[1]"},
        // Truncated: the token that stops a read element is taken as the end.
        {"[1, 2", "[1, 2]"},
        {R"({"a": [1, {"b": 2)", R"({"a": [1, {"b": 2}]})"},
        {R"("\q")", R"("q")"},
        {R"("\u00e8")", "\"\xC3\xA8\""},
        {"\"Forl\xC3\xAC\"", "\"Forl\xC3\xAC\""},
        {R"({"z":{"y":[[]]},"":0})", R"({"": 0, "z": {"y": [[]]}})"},
    };
    for (const auto &c : cases) {
        // Starts at a value the parser never reports, so the check for 0 below proves that success
        // sets the position.
        int64_t position = -1;
        const auto root = ParseJSON(c.text, position);
        ASSERT_TRUE(root) << c.text << " failed at " << position;
        EXPECT_EQ(position, 0) << c.text;
        EXPECT_EQ(root->AsJSON(), c.json) << c.text;
    }
}

// Texts that fail, with the 1-based character where reading stopped.
struct Refused {
    std::string text;
    // Counted in characters. When the text ends too early it is one past the last character, so
    // three spaces give 4.
    int64_t position;
};

// The position is the start of the token that could not be used, even if the fault lies further
// inside it: "1e+" fails at 1, and the open string in the ninth-from-last kind of case fails at
// its opening quote.
TEST(JSONParse, RefusesAtTheStoppingToken)
{
    // In the text with a missing colon the number stands at character 6, and that is the position.
    // "[1] 2" fails because a valid token follows the root, while "[1] x" in the test above passes
    // because x starts none. The text with a zero byte is built with its length, as the literal
    // alone would end at that byte.
    const std::vector<Refused> cases = {
        {"[1, 2]]", 7},
        {"-a", 1},
        {"1.", 1},
        {"1e", 1},
        {"1e+", 1},
        {"nulls", 1},
        {"fx", 1},
        {"+", 1},  // a number token whose conversion fails
        {"", 1},
        {"   ", 4},
        {"x", 1},
        {"[,1]", 2},
        {R"({"a" 1})", 6},
        {R"({,})", 2},
        {R"({"a": "ab)", 7},
        {R"("\u")", 1},
        {R"("\xZ")", 1},
        {R"("ab\")", 1},  // the escaped quote leaves the string open
        {std::string("\"a\0b\"", 5), 1},
        {"[1] 2", 5},
        {"1e99999", 1},
        {R"({"a\u": 1})", 2},
        // Characters, not bytes: the extra bracket is the sixth character.
        {"[\"\xC3\xA8\"]]", 6},
    };
    for (const auto &c : cases) {
        // Reset for each text, so a position left from the previous one cannot pass for an answer.
        int64_t position = -1;
        EXPECT_FALSE(ParseJSON(c.text, position)) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }
}

// Numbers are held as long double. 1e400 lies beyond the range of a double, whose limit is near
// 1.8e308, and must not turn into infinity.
TEST(JSONParse, NumbersKeepExtendedRange)
{
    const auto big = ParseJSON("1e400");
    ASSERT_TRUE(big);
    // A lower bound alone would let infinity through, so the next line also asks for a finite
    // value.
    EXPECT_GT(big->AsNumber(), 1e399L);
    EXPECT_TRUE(std::isfinite(big->AsNumber()));

    const auto tiny = ParseJSON("-1e-99999");
    ASSERT_TRUE(tiny);
    // A number too small to hold becomes zero and does not fail, unlike 1e99999. Minus zero
    // compares equal to 0, so the sign is left open.
    EXPECT_EQ(tiny->AsNumber(), 0);

    const auto precise = ParseJSON("0.1");
    ASSERT_TRUE(precise);
    // The L suffix matters: a value that had passed through a double would differ from the
    // extended 0.1.
    EXPECT_EQ(precise->AsNumber(), 0.1L);
}

std::string Repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Nesting is limited to 512 levels, checked from both sides with arrays and then with objects.
TEST(JSONParse, DeepNestingFailsAtTheLimitWithoutExhaustingTheStack)
{
    int64_t position = 0;
    EXPECT_FALSE(ParseJSON(Repeat("[", 100000), position));
    // The 513th bracket is the first one too many, and reading stops there without looking at the
    // rest.
    EXPECT_EQ(position, 513);

    const auto deepest = ParseJSON(Repeat("[", 512) + Repeat("]", 512), position);
    ASSERT_TRUE(deepest);
    // The variable still held 513 from the failed parse, so this also shows that success
    // overwrites it.
    EXPECT_EQ(position, 0);
    TJSONValue *inner = deepest.get();
    // The root is already level 1, so 511 steps reach the innermost array. The cast selects the
    // overload that takes a position and not a name.
    for (int i = 1; i < 512; ++i) inner = &inner->GetItem(int64_t(0));
    EXPECT_EQ(inner->AsJSON(), "[]");

    EXPECT_FALSE(ParseJSON(Repeat("[", 513) + Repeat("]", 513), position));
    EXPECT_EQ(position, 513);

    // Objects count the same way: character 5 * 512 + 1 opens the 513th.
    EXPECT_FALSE(ParseJSON(Repeat("{\"a\":", 100000), position));
    // Five characters open each level, so 512 levels fill characters 1 to 2560 and the next brace
    // is at 2561.
    EXPECT_EQ(position, 5 * 512 + 1);
    // 511 objects around an empty one make exactly 512 levels.
    EXPECT_TRUE(ParseJSON(Repeat("{\"a\":", 511) + "{}" + Repeat("}", 511)));
}

// Every prefix of a document, and texts of random characters, either parse
// or fail at a position inside the text: never a crash or a hang.
TEST(JSONParse, HostileTextsFailCleanly)
{
    // Combines a surrogate pair, both kinds of hexadecimal escape, a shortened word, signed
    // numbers and a trailing comma, so that cutting it at each length stops the reader in many
    // different states.
    const std::string document =
        R"({"sopralluogo": {"inserted": [{"titolo": "Casa \"1\"", "u": -0.5e+1, "ok": tr, "x": "\uD83D\uDE00\x41"}, )"
        R"([1, 2.5, [], {}], null]}, "n": +7, "s": "\\\/\b\f\n\r\t\v\u00E8"})";
    // The whole text has to parse first; otherwise the prefixes below would all be pieces of a
    // broken document.
    ASSERT_TRUE(ParseJSON(document));
    std::vector<std::string> texts;
    // Both ends are included: the empty text and the complete one.
    for (std::size_t n = 0; n <= document.size(); ++n) texts.push_back(document.substr(0, n));
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 random(97);
    // Characters that start or continue a token are favoured, to get past the first character
    // often. The last two bytes form one letter but are drawn separately, so invalid UTF-8 occurs
    // too.
    const std::string alphabet = "{}[],:\"\\ux0123456789+-.eEtrufalsn \t\n\x01\xC3\xA8";
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        const int length = int(random() % 40);
        for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const auto &text : texts) {
        int64_t position = -1;
        const auto root = ParseJSON(text, position);
        if (root) {
            EXPECT_EQ(position, 0) << text;
            (void)root->AsJSON();
        } else {
            EXPECT_GE(position, 1) << text;
            // The position counts characters, which are never more than the bytes; the extra one
            // is for a text that ended too early.
            EXPECT_LE(position, int64_t(text.size()) + 1) << text;
        }
    }
}

// Used in both directions: the unquoting test goes from token to text, the quoting test from text
// to token.
struct Unquoted {
    std::string token;
    std::string text;
};

TEST(JSONStrings, UnquoteDecodesEscapesAndKeepsUtf8Valid)
{
    // The pair D83D DE00 joins to 10000 + (3D << 10) + 200 = 1F600 in hexadecimal, four bytes in
    // UTF-8. Half a pair becomes the replacement character EF BF BD, and what follows it is kept.
    // That expected text is split in two literals because the A would otherwise be read as part of
    // the escape before it.
    const std::vector<Unquoted> cases = {
        {R"("\b\f\n\r\t\v")", "\b\f\n\r\t\v"},
        {R"("\"\\\/")", R"("\/)"},
        {R"("\q\é")", "q\xC3\xA9"},
        {R"("\u00e8\u00C8")", "\xC3\xA8\xC3\x88"},
        {R"("\u20AC")", "\xE2\x82\xAC"},
        {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
        {R"("\uD800")", "\xEF\xBF\xBD"},
        {R"("\uDE00")", "\xEF\xBF\xBD"},
        {R"("\uD800x")", "\xEF\xBF\xBDx"},
        {R"("\uD83D\u0041")", "\xEF\xBF\xBD"
                              "A"},
        {R"("\u41")", "A"},
        {R"("\u41G")", "AG"},
        {R"("\u00411")", "A1"},
        {R"("\x41")", "A"},
        {R"("\x4G")", std::string("\x04G")},
        {R"("\xe8")", "\xC3\xA8"},
        {R"("\u0000")", std::string(1, '\0')},
        {R"("")", ""},
        // Not between quotes: unchanged.
        {"abc", "abc"},
        {"\"", "\""},
        {"\"abc", "\"abc"},
    };
    for (const auto &c : cases) EXPECT_EQ(UnquoteJSONString(c.token), c.text) << c.token;

    // Escapes without a single hexadecimal digit, and a last quote that is escaped and so does not
    // close the string.
    for (const char *bad : {R"("ab\")", R"("\u")", R"("\x")", R"("\xZ")", R"("\uG")"}) {
        try {
            UnquoteJSONString(bad);
            ADD_FAILURE() << bad;
        } catch (const EConvertError &e) {
            EXPECT_STREQ(e.what(), "Invalid JSON string");
        }
    }
}

// The slash is escaped as well, and control characters without a short form are written as \x with
// two digits. Bytes from 7F upwards pass through unchanged.
TEST(JSONStrings, QuoteEscapesAndRoundTrips)
{
    const std::vector<Unquoted> cases = {
        {"\"a\\\"b\\/c\\\\d\"", "a\"b/c\\d"},
        {"\"\\b\\t\\n\\v\\f\\r\"", "\b\t\n\v\f\r"},
        {"\"\\x01\\x1F\\x00\"", std::string("\x01\x1F\0", 3)},
        {"\"\x7F\xC3\xA8\"", "\x7F\xC3\xA8"},
        {"\"\"", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(QuoteJSONString(c.text), c.token);

    // A text ending in a backslash is the delicate one: unless it is doubled, it would escape the
    // closing quote.
    for (const std::string &text : {std::string("ends with \\"), std::string("\\"), std::string("a\"\\\"b"),
                                   std::string("\x01\x1f tab\t"), std::string("Forl\xC3\xAC \xF0\x9F\x98\x80")}) {
        EXPECT_EQ(UnquoteJSONString(QuoteJSONString(text)), text);
        // The tokenizer finds the end of a string by its own scan, so the round trip goes through
        // the full parser as well.
        const auto parsed = ParseJSON(QuoteJSONString(text));
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(parsed->AsString(), text);
    }
}

struct Written {
    long double value;
    std::string text;
};

// At most 15 significant digits are kept, and the form depends on the size after rounding.
TEST(JSONNumbers, WrittenWithFifteenDigitsAndAPoint)
{
    // 1e14 has 15 digits and is written in full; 1e15 would need 16 and gets an exponent.
    // 999999999999999.9 rounds up to 1e15 and follows it. On the small side 0.00001 is still plain
    // and 0.000001 becomes 1E-6.
    const std::vector<Written> cases = {
        {0.5L, "0.5"},
        {1e20L, "1E20"},
        {100, "100"},
        {0, "0"},
        {-2.5L, "-2.5"},
        {1e14L, "100000000000000"},
        {1e15L, "1E15"},
        {0.00001L, "0.00001"},
        {0.000001L, "1E-6"},
        {1.5e-7L, "1.5E-7"},
        {1.0L / 3, "0.333333333333333"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {999999999999999.9L, "1E15"},
        {0.1L, "0.1"},
        {12.75L, "12.75"},
        {1e400L, "1E400"},
    };
    for (const auto &c : cases) EXPECT_EQ(JSONFloatToStr(c.value), c.text);
}

struct Read {
    std::string text;
    long double value;
};

// The conversion is wider than the number syntax of the parser: "2." is read here, while ParseJSON
// refuses "1.". A comma is refused as a decimal sign, and so are the hexadecimal and "inf" forms
// that the C library functions accept.
TEST(JSONNumbers, ReadWhateverTheLocale)
{
    const std::vector<Read> cases = {
        {"12.5", 12.5L}, {" 12.5 ", 12.5L}, {"1e3", 1000}, {"1E-2", 0.01L}, {"+2", 2},
        {"-0.25", -0.25L}, {".5", 0.5L},  {"2.", 2},       {"1e-99999", 0},
    };
    for (const auto &c : cases) EXPECT_EQ(JSONStrToFloat(c.text), c.value) << c.text;
    for (const char *bad : {"", "abc", "1,5", "1e", "+", "-", ".", "1e99999", "0x10", "1 2", "inf", "5e+"})
        EXPECT_THROW(JSONStrToFloat(bad), EConvertError) << bad;
}

// What each kind of value answers.
struct Answers {
    std::string text;
    int64_t count;
    // Not compared for the text "abc", where asking raises an error.
    bool boolean;
    long double number;
    std::string string;
};

TEST(JSONValues, EveryKindAnswersEveryQuestion)
{
    // True counts as -1. Arrays and objects answer with their number of elements, so "[1, 2]" is 2
    // as a number and true as a boolean. A string answers through the number it spells, or 0 when
    // it spells none.
    const std::vector<Answers> cases = {
        {"null", 0, false, 0, "null"},
        {"true", 0, true, -1, "true"},
        {"false", 0, false, 0, "false"},
        {"2.5", 0, true, 2.5L, "2.5"},
        {"0", 0, false, 0, "0"},
        {R"("3")", 0, true, 3, "3"},
        {R"("0")", 0, false, 0, "0"},
        {R"("abc")", 0, false, 0, "abc"},
        {"[1, 2]", 2, true, 2, "[1, 2]"},
        {"[]", 0, false, 0, "[]"},
        {R"({"a": 1})", 1, true, 1, R"({"a": 1})"},
    };
    for (const auto &c : cases) {
        const auto value = ParseJSON(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->Count(), c.count) << c.text;
        EXPECT_EQ(value->AsNumber(), c.number) << c.text;
        EXPECT_EQ(value->AsString(), c.string) << c.text;
        EXPECT_EQ(value->HasKey("a"), c.text.front() == '{') << c.text;
        // The same string gives 0 as a number but has no truth value, so only this question fails.
        if (c.text == R"("abc")")
            EXPECT_THROW(value->AsBoolean(), EConvertError);
        else
            EXPECT_EQ(value->AsBoolean(), c.boolean) << c.text;
        // An empty array is left out, because it answers a position outside its range with an
        // error and not with the shared null.
        if (!value->Count() && c.text.front() != '[') {
            // Nothing to index: the shared null, which no write changes.
            TJSONValue &item = value->GetItem(int64_t(0));
            // Compares addresses: each of these values must hand out the one shared object, not a
            // new null.
            EXPECT_EQ(&item, &SharedJSONNull()) << c.text;
            EXPECT_EQ(&value->GetItem(std::string("a")), &SharedJSONNull()) << c.text;
            EXPECT_EQ(value->GetName(0), "") << c.text;
            // Tries to write through the shared null. If it kept the member or the count, every
            // later lookup in any tree would see the change.
            item.SetItem(std::string("a"), std::make_unique<TJSONNumber>(1));
            item.SetCount(3);
            EXPECT_EQ(SharedJSONNull().AsJSON(), "null");
            EXPECT_EQ(SharedJSONNull().Count(), 0);
        }
    }
}

struct Rounded {
    std::string text;
    int64_t value;
};

// Goes through AsNumber, so "true" gives -1 and an array of three gives 3. A half goes to the even
// neighbour: 2.5 becomes 2, 3.5 becomes 4.
TEST(JSONValues, AsIntegerRoundsHalvesToEvenAndRefusesWhatDoesNotFit)
{
    const std::vector<Rounded> cases = {
        {"2.5", 2},  {"3.5", 4}, {"-2.5", -2}, {"2.6", 3}, {"true", -1}, {R"("7")", 7}, {"[0, 0, 0]", 3},
        // The extended float holds every 64-bit integer exactly.
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
    };
    for (const auto &c : cases) {
        const auto value = ParseJSON(c.text);
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(value->AsInteger(), c.value) << c.text;
    }
    // The last two texts lie one step outside each end of the range. The extended float holds them
    // exactly, so they can be told from the limits themselves.
    for (const char *bad : {"1e30", "-1e30", "9223372036854775808", "-9223372036854775809"}) {
        const auto value = ParseJSON(bad);
        ASSERT_TRUE(value) << bad;
        EXPECT_THROW(value->AsInteger(), EConvertError) << bad;
    }
    // A NaN is neither below nor above a limit, so a range check has to refuse it on purpose.
    EXPECT_THROW(TJSONNumber(std::nanl("")).AsInteger(), EConvertError);
}

// Members can be reached by name or by position, and a position follows the sorted order, not the
// order in the text.
TEST(JSONValues, ObjectMembersAreSortedUniqueAndAddedOnAsking)
{
    auto root = ParseJSON(R"({"b": 1, "c": [], "a": "x"})");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetName(0), "a");
    EXPECT_EQ(root->GetName(2), "c");
    EXPECT_EQ(root->GetItem(int64_t(1)).AsNumber(), 1);
    EXPECT_THROW(root->GetName(3), EListError);

    // A missing name adds a null member.
    EXPECT_EQ(root->GetItem(std::string("z")).AsString(), "null");
    // Reading the missing name has made the object larger. HasKey is the way to ask without
    // adding.
    EXPECT_EQ(root->Count(), 4);
    EXPECT_TRUE(root->HasKey("z"));
    EXPECT_EQ(root->AsJSON(), R"({"a": "x", "b": 1, "c": [], "z": null})");

    root->SetItem(std::string("b"), std::make_unique<TJSONString>("nuovo"));
    root->SetItem(std::string("0"), std::make_unique<TJSONBoolean>(true));
    // The text "0" is a name and the integer 0 a position; they meet in one member here only
    // because "0" sorts first.
    root->SetItem(int64_t(0), std::make_unique<TJSONNumber>(9));
    // The new member "0" sorts first and is the one at position 0.
    EXPECT_EQ(root->AsJSON(), R"({"0": 9, "a": "x", "b": "nuovo", "c": [], "z": null})");
    // With five members, position 5 is one past the end. Setting by position replaces a member and
    // never appends one.
    EXPECT_THROW(root->SetItem(int64_t(5), std::make_unique<TJSONNull>()), EListError);
    EXPECT_THROW(root->GetItem(int64_t(-1)), EListError);
    EXPECT_EQ(root->Count(), 5);
}

TEST(JSONValues, ArraysIndexByPositionOnly)
{
    auto root = ParseJSON("[1, 2]");
    ASSERT_TRUE(root);
    // A name is refused even when it spells a valid index, for reading and for writing.
    EXPECT_THROW(root->GetItem(std::string("0")), EVariantBadIndexError);
    EXPECT_THROW(root->SetItem(std::string("0"), std::make_unique<TJSONNull>()), EVariantBadIndexError);
    try {
        root->GetItem(int64_t(5));
        ADD_FAILURE();
    } catch (const EListError &e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (5)");
    }
    EXPECT_THROW(root->GetItem(int64_t(-1)), EListError);

    root->SetItem(int64_t(1), std::make_unique<TJSONString>("b"));
    // Add belongs to the array class and not to the base, so the root is cast down, which is valid
    // because the text parsed as an array.
    static_cast<TJSONArray &>(*root).Add(std::make_unique<TJSONNumber>(3));
    EXPECT_EQ(root->AsJSON(), R"([1, "b", 3])");
    // Growing fills the new places with nulls; shrinking drops elements from the end, and a
    // negative count empties the array.
    root->SetCount(5);
    EXPECT_EQ(root->AsJSON(), R"([1, "b", 3, null, null])");
    root->SetCount(1);
    EXPECT_EQ(root->AsJSON(), "[1]");
    root->SetCount(-4);
    EXPECT_EQ(root->AsJSON(), "[]");
}

TEST(JSONTokenizer, ReadsTokensAndTheirPositions)
{
    // The tokenizer knows nothing of grammar: the comma and colon in a row near the end are two
    // ordinary tokens here, and only the parser would object.
    TJSONTokenizer t(R"( {"a\"": -1.5e+3, tr [] ,: nu} )");
    struct Expected {
        TJSONTokenKind kind;
        std::string text;
        int64_t position;
    };
    const std::vector<Expected> expected = {
        {TJSONTokenKind::BeginObject, "{", 2}, {TJSONTokenKind::String, R"("a\"")", 3},
        {TJSONTokenKind::Colon, ":", 8},       {TJSONTokenKind::Number, "-1.5e+3", 10},
        {TJSONTokenKind::Comma, ",", 17},      {TJSONTokenKind::True, "tr", 19},
        {TJSONTokenKind::BeginArray, "[", 22}, {TJSONTokenKind::EndArray, "]", 23},
        {TJSONTokenKind::Comma, ",", 25},      {TJSONTokenKind::Colon, ":", 26},
        {TJSONTokenKind::Null, "nu", 28},      {TJSONTokenKind::EndObject, "}", 30},
    };
    // The second pass checks that Reset goes back to the first token after the end was reached.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Read before the first call to Next: the tokenizer already stands on its first token
            // after construction, and after Reset too.
            EXPECT_EQ(t.Token(), expected[i].kind) << i;
            EXPECT_EQ(t.TokenText(), expected[i].text) << i;
            EXPECT_EQ(t.Position(), expected[i].position) << i;
            // Next tells whether it landed on a token, so it is false on leaving the closing
            // brace.
            EXPECT_EQ(t.Next(), i + 1 < expected.size()) << i;
        }
        EXPECT_EQ(t.Token(), TJSONTokenKind::End);
        EXPECT_EQ(t.TokenText(), "");
        // One past the 31 characters of the text; the space after the brace has been skipped.
        EXPECT_EQ(t.Position(), 32);
        EXPECT_FALSE(t.Next());
        t.Reset();
    }
}

} // namespace
} // namespace kelvo::exchange

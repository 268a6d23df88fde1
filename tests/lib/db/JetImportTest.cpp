/*
 * Checks the conversion of Jet databases to SQLite, mainly by running it on a sample file and
 * comparing the result with the output of the mdbtools command line programs. Other tests feed it
 * files that are cut, damaged, or read by a hook that hangs, crashes or asks for too much memory,
 * and expect an EDatabaseError with a specific Italian message and a directory without leftovers.
 * The last tests call the text decoder and the schema builder directly and run the generated SQL
 * on SQLite. The conversion hooks are global state, so tests that set them also reset them. The
 * comparison needs mdb-tables and mdb-export on the path.
 */
#include "TestPaths.h"
#include "lib/db/JetImport.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <gtest/gtest.h>
#include <mdbtools.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <unistd.h>

using namespace kelvo;
using namespace kelvo::db;
namespace fs = std::filesystem;

namespace {

// The cut sizes, the byte offset and the six rows expected further down fit the layout of this
// particular file and have to change with it.
const std::string kJetFile = std::string(KELVO_TEST_DATA_DIR) + "/jet/DateTestDatabase.mdb";

// Inside single quotes the shell treats everything but the quote itself as text, so each quote
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string &s) { return "'" + ReplaceAll(s, "'", "'\\''") + "'"; }

// Collects the standard output of a shell command. If the shell cannot be started the result is
// empty, which the callers' checks for empty output turn into a test failure.
std::string Run(const std::string &command)
{
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// Goes in front of a command, hence the space at the end. The fixed locale and character set keep
// the tool's output the same on machines with other settings.
const char *kToolEnv = "LC_ALL=C MDB_ICONV=UTF-8 ";

// Option -1 prints one name per line. The last line break leaves an empty piece after the split,
// which is dropped.
std::vector<std::string> MdbTables(const std::string &file)
{
    std::vector<std::string> names;
    for (auto &line : SplitString(Run(std::string(kToolEnv) + "mdb-tables -1 " + ShellQuote(file)), '\n'))
        if (!line.empty()) names.push_back(line);
    return names;
}

// One field of mdb-export's CSV: quoted fields are texts, bare ones values.
struct CsvField {
    std::string text;
    // Tells a bare <NULL>, which means no value, from a quoted text that happens to contain the
    // same characters.
    bool quoted = false;
};

// Walks the text once, collecting characters into a field, fields into a row and rows into the
// result. Commas and line breaks end something only outside quotes, so memo texts of several lines
// stay in one field.
std::vector<std::vector<CsvField>> ParseCsv(const std::string &s)
{
    std::vector<std::vector<CsvField>> rows;
    std::vector<CsvField> row;
    CsvField field;
    size_t i = 0;
    // True while the current row has received something. It lets a last line without a line break
    // be kept, and prevents an extra empty row after a final line break.
    bool any = false;
    while (i < s.size()) {
        char c = s[i];
        // A quote opens a quoted field only at its very start; anywhere else it is an ordinary
        // character.
        if (c == '"' && field.text.empty() && !field.quoted) {
            field.quoted = true;
            ++i;
            while (i < s.size()) {
                if (s[i] == '"') {
                    // A doubled quote inside a quoted field stands for one quote: "a""b" reads as
                    // a"b. A single one ends the field.
                    if (i + 1 < s.size() && s[i + 1] == '"') { field.text += '"'; i += 2; continue; }
                    ++i;
                    break;
                }
                field.text += s[i++];
            }
            // Set even for an empty quoted field, so that a last line made of "" still counts as a
            // row.
            any = true;
        } else if (c == ',') {
            row.push_back(field);
            field = CsvField();
            ++i;
            any = true;
        } else if (c == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field = CsvField();
            any = false;
            ++i;
        } else {
            field.text += c;
            any = true;
            ++i;
        }
    }
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

const char *kNull = "<NULL>";

std::vector<std::vector<CsvField>> MdbExport(const std::string &file, const std::string &table)
{
    // The null marker is quoted because < and > would be redirections for the shell. Binary data
    // is asked for as hex, and both date options get one format, so that ParseToolDate can read
    // date columns whichever of the two applies.
    std::string cmd = std::string(kToolEnv) + "mdb-export -0 '" + kNull + "' -b hex -D '%Y-%m-%d %H:%M:%S'" +
                      " -T '%Y-%m-%d %H:%M:%S' " + ShellQuote(file) + " " + ShellQuote(table);
    return ParseCsv(Run(cmd));
}

// Returns false, leaving dt untouched, when the text does not hold six numbers or they do not form
// a real date and time.
bool ParseToolDate(const std::string &text, TDateTime &dt)
{
    int y, mo, d, h, mi, s;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
    TDateTime date, time;
    // mdb-export prints day 0 for dates it cannot place: nothing to compare.
    if (!TryEncodeDate(y, mo, d, date) || !TryEncodeTime(h, mi, s, 0, time)) return false;
    // A TDateTime counts days, with the time of day as the fraction, so the two parts simply add
    // up.
    dt = date + time;
    return true;
}

// Two upper-case digits for each byte, the high half first: 0xE0 gives "E0".
std::string Hex(const Bytes &b)
{
    static const char *digits = "0123456789ABCDEF";
    std::string s;
    for (uint8_t c : b) { s += digits[c >> 4]; s += digits[c & 15]; }
    return s;
}

// Compares one converted value with what mdb-export printed for it.
void ExpectSameValue(const TableColumn &col, const Variant &ours, const CsvField &tool)
{
    // Adds the column and the tool's text to any failure below, since the same checks run for a
    // great many values.
    SCOPED_TRACE(col.name + " = " + tool.text);
    if (!tool.quoted && tool.text == kNull) {
        EXPECT_TRUE(ours.IsNull()) << ours.AsString();
        return;
    }
    // Leaves only this function: the caller goes on with the next field, so one run reports all
    // the differing values.
    ASSERT_FALSE(ours.IsNull());
    switch (col.type) {
    case FieldType::String: case FieldType::Memo: case FieldType::Guid:
        EXPECT_EQ(ours.AsString(), tool.text);
        break;
    case FieldType::Boolean:
        EXPECT_EQ(ours.AsBoolean() ? "1" : "0", tool.text);
        break;
    case FieldType::Integer: case FieldType::SmallInt: case FieldType::Byte: case FieldType::AutoInc:
        EXPECT_EQ(std::to_string(ours.AsInt64()), tool.text);
        break;
    case FieldType::Float: case FieldType::Currency: {
        // The tolerance grows with the value because the tool prints a limited number of digits:
        // one millionth of the value, and at least 1e-6. For 2000000 that allows a difference of
        // 2.
        double expected = std::stod(tool.text);
        EXPECT_NEAR(ours.AsFloat(), expected, 1e-6 * std::max(1.0, std::fabs(expected)));
        break;
    }
    case FieldType::DateTime: {
        // The tool prints whole seconds, so the stored value may differ by up to half a second,
        // which is 0.5 / 86400 of a day. Dates it could not express are skipped here and covered
        // by a test of their own.
        TDateTime expected;
        if (ParseToolDate(tool.text, expected)) {
            EXPECT_NEAR(ours.AsFloat(), expected, 0.5 / 86400 + 1e-9);
        }
        break;
    }
    case FieldType::Blob:
        // The case of the hex digits carries no meaning, so it is ignored.
        EXPECT_TRUE(SameText(Hex(ours.AsBytes()), tool.text));
        break;
    default:
        // A column kind without a comparison rule fails the test instead of passing unchecked.
        ADD_FAILURE() << "unexpected column kind of " << col.declType;
    }
}

// Gives each test an empty directory of its own. Tests list it after a conversion to prove that no
// temporary file stayed behind, so whatever a test writes there has to appear in its expected
// list.
struct ImportDir : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::path(::testing::TempDir()) /
              ("jetimport_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what an interrupted run may have left, which would otherwise show up in Files().
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (auto &e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // A directory is listed in no particular order; sorting makes the result comparable with a
        // fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    void Write(const fs::path &p, const std::string &content) const
    {
        // Binary mode keeps zero bytes and line breaks exactly as given.
        std::ofstream f(p, std::ios::binary);
        f << content;
    }
};

TEST_F(ImportDir, RecognisesFilesByTheirHeader)
{
    EXPECT_TRUE(IsJetDatabaseFile(kJetFile));
    EXPECT_FALSE(IsSqliteDatabaseFile(kJetFile));
    std::string sqlite = (dir / "a.mdb").string();
    {
        SqliteDatabase db;
        db.Open(sqlite);
        db.ExecuteNative("CREATE TABLE T (A INTEGER)");
    }
    EXPECT_TRUE(IsSqliteDatabaseFile(sqlite));
    EXPECT_FALSE(IsJetDatabaseFile(sqlite));
    // The explicit length is needed because the text contains zero bytes, at which a plain C
    // string would end. Fourteen bytes stop at "Standard J", so the signature is incomplete.
    Write(dir / "short.mdb", std::string("\0\1\0\0Standard Jet", 14));
    EXPECT_FALSE(IsJetDatabaseFile((dir / "short.mdb").string()));
    Write(dir / "ace.accdb", std::string("\0\1\0\0Standard ACE DB\0more", 24));
    EXPECT_TRUE(IsJetDatabaseFile((dir / "ace.accdb").string()));
    // A file that does not exist gives false from both functions, not an exception.
    EXPECT_FALSE(IsJetDatabaseFile((dir / "missing.mdb").string()));
    EXPECT_FALSE(IsSqliteDatabaseFile((dir / "missing.mdb").string()));
}

// Every table, row and field as mdb-export reads them, so the check holds for
// any Jet file put in place of this one.
TEST_F(ImportDir, ConvertsEveryTableAsMdbExportReadsIt)
{
    std::string out = (dir / "document.mdb").string();
    ConvertJetToSqlite(kJetFile, out);
    // The converted file is the only one in the directory: temporary files are gone once the call
    // returns.
    EXPECT_EQ(Files(), (std::vector<std::string>{"document.mdb"}));
    ASSERT_TRUE(IsSqliteDatabaseFile(out));

    SqliteDatabase db;
    db.Open(out, true);
    std::vector<std::string> expectedTables = MdbTables(kJetFile);
    ASSERT_FALSE(expectedTables.empty()) << "mdb-tables gave nothing";
    std::vector<std::string> tables = db.TableNames();
    // Compared as sets, since the order in which the tables are listed does not matter.
    EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()),
              std::set<std::string>(expectedTables.begin(), expectedTables.end()));

    for (const std::string &table : expectedTables) {
        SCOPED_TRACE(table);
        auto csv = MdbExport(kJetFile, table);
        // Row 0 holds the column names, so even an empty table must give one row.
        ASSERT_FALSE(csv.empty());
        std::vector<TableColumn> cols = db.TableColumns(table);
        ASSERT_EQ(csv[0].size(), cols.size());
        std::string list;
        for (size_t c = 0; c < cols.size(); ++c) {
            EXPECT_EQ(cols[c].name, csv[0][c].text);
            // Builds "[A], [B]" in the order of the table's columns, so that position c means the
            // same column in the query and in the CSV.
            list += (c ? ", [" : "[") + cols[c].name + "]";
        }
        // Rows are paired by position, so the query needs a definite order that agrees with the
        // order of the tool's output.
        ResultSet rs = db.Query("SELECT " + list + " FROM [" + table + "] ORDER BY rowid");
        // The header line is not a data row. This and the width check below stop the test before
        // an index could run past the end.
        ASSERT_EQ(rs.rows.size(), csv.size() - 1);
        for (size_t r = 0; r < rs.rows.size(); ++r) {
            SCOPED_TRACE("row " + std::to_string(r + 1));
            ASSERT_EQ(csv[r + 1].size(), cols.size());
            for (size_t c = 0; c < cols.size(); ++c) ExpectSameValue(cols[c], rs.rows[r][c], csv[r + 1][c]);
        }
    }
}

// What mdb-export cannot print: dates before 1900 and after 2700.
TEST_F(ImportDir, KeepsDatesOutsideTheToolsRangeAndTheColumnKinds)
{
    std::string out = (dir / "d.mdb").string();
    ConvertJetToSqlite(kJetFile, out);
    SqliteDatabase db;
    db.Open(out, true);
    std::map<std::string, FieldType> kinds;
    // Column kinds are looked up by name, while the size check further down relies on the position
    // of the sixth column.
    for (const TableColumn &c : db.TableColumns("DateTest")) kinds[c.name] = c.type;
    EXPECT_EQ(kinds["IDCol"], FieldType::Integer);
    EXPECT_EQ(kinds["DateTimeCol"], FieldType::DateTime);
    EXPECT_EQ(kinds["LongTextCol"], FieldType::Memo);
    EXPECT_EQ(kinds["ShortTextCol"], FieldType::String);
    EXPECT_EQ(db.TableColumns("DateTest")[5].size, 255);

    // Finds a row by its long text and returns the year of its date. Returning 0 avoids reading a
    // row that is not there, and by then the check on the row count has already failed the test.
    auto year = [&](const char *text) {
        ResultSet rs = db.Query("SELECT DateTimeCol FROM DateTest WHERE LongTextCol = ?", {text});
        EXPECT_EQ(rs.rows.size(), 1u) << text;
        return rs.rows.empty() ? 0 : DecodeDate(rs.rows[0][0].AsDateTime()).year;
    };
    EXPECT_EQ(year("Year 9999"), 9999);
    EXPECT_LT(year("Pre-1900 years"), 1900);
    EXPECT_LT(year("Pre-1000 years"), 1000);
    EXPECT_EQ(year("Hello"), 2021);
    // Text columns compare without regard to case, as in Jet.
    EXPECT_EQ(db.Query("SELECT IDCol FROM DateTest WHERE ShortTextCol = 'HELLO'").rows.size(), 1u);
}

TEST_F(ImportDir, FailureLeavesNothingBehindAndKeepsTheOldFile)
{
    fs::path text = dir / "notes.mdb";
    // Longer than a header, so it is refused for its content and not for being too short.
    Write(text, "not a database at all, only some text that is long enough for a header");
    fs::path target = dir / "out.mdb";
    try {
        ConvertJetToSqlite(text.string(), target.string());
        FAIL() << "converted a text file";
    } catch (const EDatabaseError &e) {
        EXPECT_NE(e.Message().find("Impossibile convertire l'archivio \"notes.mdb\""), std::string::npos) << e.Message();
    }
    // The target did not exist before, and the failed conversion has not created it.
    EXPECT_EQ(Files(), (std::vector<std::string>{"notes.mdb"}));

    // A Jet file cut short: the header is right, the pages are missing.
    std::ifstream in(kJetFile, std::ios::binary);
    // Takes only the first 4 KB page of the sample file.
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    fs::path cut = dir / "cut.mdb";
    Write(cut, head);
    // The target now exists with known content, so a failure that truncated or replaced it would
    // be seen below.
    Write(target, "previous content");
    EXPECT_THROW(ConvertJetToSqlite(cut.string(), target.string()), EDatabaseError);
    EXPECT_EQ(Files(), (std::vector<std::string>{"cut.mdb", "notes.mdb", "out.mdb"}));
    std::ifstream old(target);
    std::string content((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "previous content");

    // Success replaces it.
    ConvertJetToSqlite(kJetFile, target.string());
    EXPECT_TRUE(IsSqliteDatabaseFile(target.string()));
    EXPECT_EQ(Files(), (std::vector<std::string>{"cut.mdb", "notes.mdb", "out.mdb"}));
}

TEST_F(ImportDir, ConvertsAFileInPlace)
{
    fs::path doc = dir / "document.mdb";
    fs::copy_file(kJetFile, doc);
    // Source and target are the same path, so the source has to be read completely before the
    // result takes its place.
    ConvertJetToSqlite(doc.string(), doc.string());
    EXPECT_TRUE(IsSqliteDatabaseFile(doc.string()));
    EXPECT_EQ(Files(), (std::vector<std::string>{"document.mdb"}));
    SqliteDatabase db;
    db.Open(doc.string());
    EXPECT_EQ(db.Query("SELECT Count(*) FROM DateTest").rows.at(0).at(0).AsInteger(), 6);
}

// Every table of a converted file with its number of rows.
std::map<std::string, int64_t> RowCounts(const std::string &sqlitePath)
{
    SqliteDatabase db;
    db.Open(sqlitePath, true);
    std::map<std::string, int64_t> counts;
    for (const std::string &t : db.TableNames())
        counts[t] = db.Query("SELECT Count(*) FROM [" + t + "]").rows.at(0).at(0).AsInt64();
    return counts;
}

// Returns the first size bytes of a file, or all of it when it is shorter.
std::string Head(const std::string &path, size_t size)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(size, '\0');
    in.read(head.data(), std::streamsize(size));
    // Drops the zero padding beyond what was really read.
    head.resize(size_t(in.gcount()));
    return head;
}

// A cut file is either refused, naming what it lost, or, when the cut spared
// every page the tables need, converted whole: never a success with rows or
// tables missing. The sizes follow where this file keeps its catalogue, its
// table's definition and its rows (4 KB pages).
TEST_F(ImportDir, CutFilesAreRefusedOrConvertedWhole)
{
    // The whole file is converted first to get the row counts that an accepted cut must reproduce.
    std::string full = (dir / "full.mdb").string();
    ConvertJetToSqlite(kJetFile, full);
    const std::map<std::string, int64_t> expected = RowCounts(full);
    ASSERT_EQ(expected.at("DateTest"), 6);
    // The failing cases below expect cut.mdb to be alone in the directory.
    fs::remove(full);

    const size_t size = size_t(fs::file_size(kJetFile));
    const size_t page = 4096;
    // The reason is the start of the expected message, and a null one means the cut must convert
    // with nothing lost. Pages count from 0: 18 pages keep the catalogue row in page 17 but lose
    // the definition in page 18, 19 pages keep the definition without the rows, and 21 pages
    // include page 20 with the rows.
    const struct { const char *what; size_t size; const char *reason; } cuts[] = {
        {"4 KB", 4 * 1024, "catalogo illeggibile"},
        {"16 KB", 16 * 1024, "catalogo illeggibile"},
        {"catalogue pages without their rows", 7 * page, "il catalogo delle tabelle è incompleto"},
        {"64 KB", 64 * 1024, "il catalogo delle tabelle è incompleto"},
        {"without the table definition", 18 * page, "tabella DateTest illeggibile"},
        {"with the definition, without the rows", 19 * page,
         "la tabella \"DateTest\" è incompleta o danneggiata (0 righe lette delle 6 che dichiara)"},
        {"80 KB", 20 * page, "la tabella \"DateTest\" è incompleta"},
        {"after the row pages", 21 * page, nullptr},
        {"half", size / 2, nullptr},
        {"size - 4 KB", size - 4096, nullptr},
        {"size - 1 byte", size - 1, nullptr},
    };
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.what);
        fs::path cut = dir / "cut.mdb", target = dir / "out.mdb";
        Write(cut, Head(kJetFile, c.size));
        try {
            ConvertJetToSqlite(cut.string(), target.string());
            // Reached only when the conversion succeeded, which is right just for the cases
            // without a reason.
            EXPECT_EQ(c.reason, nullptr) << "accepted";
            EXPECT_EQ(RowCounts(target.string()), expected);
        } catch (const EDatabaseError &e) {
            // Stops before the null pointer could be appended to a string in the next check.
            ASSERT_NE(c.reason, nullptr) << e.Message();
            EXPECT_NE(e.Message().find(std::string("Impossibile convertire l'archivio \"cut.mdb\": ") + c.reason),
                      std::string::npos)
                << e.Message();
            EXPECT_EQ(Files(), (std::vector<std::string>{"cut.mdb"}));
        }
        // Both files go before the next case. Removing a target that was not created is not an
        // error.
        fs::remove(cut);
        fs::remove(target);
    }
}

// Every row of every table, as text: a conversion that made rows of Nulls
// has the right counts and the wrong contents.
std::map<std::string, std::vector<std::vector<std::string>>> Contents(const std::string &sqlitePath)
{
    SqliteDatabase db;
    db.Open(sqlitePath, true);
    std::map<std::string, std::vector<std::vector<std::string>>> out;
    for (const std::string &t : db.TableNames()) {
        // Creates the entry even for a table without rows, so an empty table still differs from a
        // missing one.
        auto &rows = out[t];
        for (const auto &r : db.Query("SELECT * FROM [" + t + "]").rows) {
            std::vector<std::string> row;
            // A visible marker keeps Null distinct from an empty text.
            for (const Variant &v : r) row.push_back(v.IsNull() ? "<Null>" : v.AsString());
            rows.push_back(row);
        }
    }
    return out;
}

// Cut inside the page of the rows: never rows made of what the file lost.
// A catalogue whose row of the table lost its name: never a table named "".
TEST_F(ImportDir, ACutInsideTheRowsPageOrADamagedCatalogueIsRefusedAsDamaged)
{
    std::string full = (dir / "full.mdb").string();
    ConvertJetToSqlite(kJetFile, full);
    const auto expected = Contents(full);
    fs::remove(full);

    // The table's name in the catalogue's row (page 17), as UTF-16 "DateTest".
    std::string damaged = Head(kJetFile, size_t(fs::file_size(kJetFile)));
    // This is byte 2705 of page 17, as 17 * 4096 + 2705 = 72337.
    const size_t name = 72337;
    // Guards the fixed offset: with another sample file the test stops here instead of overwriting
    // unrelated bytes.
    ASSERT_EQ(damaged.substr(name, 4), std::string("D\0a\0", 4));
    // Eight characters of two bytes each. The length of the file and everything around the name
    // stay the same.
    damaged.replace(name, 16, std::string(16, '\0'));
    Write(dir / "catalogo.mdb", damaged);
    try {
        ConvertJetToSqlite((dir / "catalogo.mdb").string(), (dir / "out.mdb").string());
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError &e) {
        // A position of 0 means that the message begins with this text.
        EXPECT_EQ(e.Message().find("Impossibile convertire l'archivio \"catalogo.mdb\": il catalogo delle tabelle è "
                                   "danneggiato (una tabella senza nome)"),
                  0u)
            << e.Message();
    }
    EXPECT_EQ(Files(), (std::vector<std::string>{"catalogo.mdb"}));
    fs::remove(dir / "catalogo.mdb");

    // Page 20 covers bytes 81920 to 86015, so all nine sizes end inside it, after the table
    // definition and before the end of the rows' page.
    for (size_t size = 82000; size <= 86000; size += 500) {
        SCOPED_TRACE(size);
        fs::path cut = dir / "cut.mdb", target = dir / "out.mdb";
        Write(cut, Head(kJetFile, size));
        try {
            ConvertJetToSqlite(cut.string(), target.string());
            ADD_FAILURE() << "accepted";
            // Should a cut be accepted, comparing the contents shows which values were lost or
            // turned into Null.
            EXPECT_EQ(Contents(target.string()), expected);
        } catch (const EDatabaseError &e) {
            EXPECT_NE(e.Message().find("Impossibile convertire l'archivio \"cut.mdb\": la tabella \"DateTest\" è "
                                       "incompleta o danneggiata"),
                      std::string::npos)
                << e.Message();
            EXPECT_EQ(Files(), (std::vector<std::string>{"cut.mdb"}));
        }
        fs::remove(cut);
        fs::remove(target);
    }
}

// Returning from pause() after a handled signal must not end the function, hence the loop.
void Hang()
{
    for (;;) pause();
}
// Ends the process by a signal, without unwinding or a return value.
void Crash() { std::abort(); }

// The destructor also runs when a failed ASSERT leaves the test early, so later tests do not
// inherit a hook that hangs.
struct HooksReset {
    ~HooksReset() { jet_import::SetConversionHooks({}); }
};

// A reading that never ends or that crashes is cut off in its own process:
// the file is refused, the previous target stays, no temporary file is left.
TEST_F(ImportDir, AHungOrCrashedReadingIsRefusedAndLeavesNothing)
{
    HooksReset reset;
    // The limit set below is 300 milliseconds, while the message speaks of 1 second: the time is
    // shown in whole seconds, rounded up.
    const struct { const char *what; void (*hook)(); const char *reason; } cases[] = {
        {"hang", Hang, "non si è conclusa entro 1 secondi"},
        {"crash", Crash, "si è interrotta in modo anomalo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::path source = dir / "source.mdb", target = dir / "out.mdb";
        // The source of the previous case is still there, so copying has to overwrite it.
        fs::copy_file(kJetFile, source, fs::copy_options::overwrite_existing);
        Write(target, "previous content");
        jet_import::SetConversionHooks({std::chrono::milliseconds(300), c.hook});
        auto start = std::chrono::steady_clock::now();
        try {
            ConvertJetToSqlite(source.string(), target.string());
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            EXPECT_NE(e.Message().find("Impossibile convertire l'archivio \"source.mdb\": "), std::string::npos);
            EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
        }
        // Well above the limit of 300 milliseconds, to allow for starting and ending the process
        // on a slow machine, yet far below a real hang.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(Files(), (std::vector<std::string>{"out.mdb", "source.mdb"}));
        // Asking for 100 bytes returns the whole 16-byte text, so added content would be noticed
        // as well.
        EXPECT_EQ(Head(target.string(), 100), "previous content");
    }
    // Without the hook the same file converts within the same short limit.
    jet_import::SetConversionHooks({std::chrono::milliseconds(20000), nullptr});
    ConvertJetToSqlite((dir / "source.mdb").string(), (dir / "out.mdb").string());
    EXPECT_EQ(RowCounts((dir / "out.mdb").string()).at("DateTest"), 6);
}

// Requests 8 GiB. The cast comes before the shift because 8 << 30 does not fit in a 32-bit int.
// The vector fills itself with zeros, so the memory is really used if the allocation succeeds.
void AskForGigabytes()
{
    std::vector<char> v(size_t(8) << 30);
    v[v.size() / 2] = 1;
}

// A damaged file on which libmdb asks for gigabytes (found from outside: a
// 125 KB file grew the reading to 10 GB) ends at the child's memory limit:
// the file is refused as damaged, naming it, and nothing is left.
TEST_F(ImportDir, AReadingThatAsksForTooMuchMemoryIsRefusedAsDamaged)
{
    HooksReset reset;
    // The first case reaches the memory limit through the hook on a sound file, the second through
    // the file's own content without any hook.
    const struct {
        const char *what;
        std::string source;
        void (*hook)();
    } cases[] = {
        {"allocation refused", kJetFile, AskForGigabytes},
        {"damaged file", std::string(KELVO_SOURCE_DIR) + "/tests/lib/db/data/faults-5/jet-conversion-10GB.mdb", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::path source = dir / "source.mdb", target = dir / "out.mdb";
        fs::copy_file(c.source, source, fs::copy_options::overwrite_existing);
        // The time limit is set to 60 seconds so that it cannot be what ends the reading. The
        // check on 30 seconds below tells the two limits apart.
        jet_import::SetConversionHooks({std::chrono::milliseconds(60000), c.hook});
        const auto start = std::chrono::steady_clock::now();
        try {
            ConvertJetToSqlite(source.string(), target.string());
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError &e) {
            // Searching backwards from position 0 can match only at the start, so this tests the
            // beginning of the message.
            EXPECT_EQ(e.Message().rfind("Impossibile convertire l'archivio \"source.mdb\": file danneggiato", 0), 0u)
                << e.Message();
        }
        // Ended by the memory limit, long before the time limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_EQ(Files(), (std::vector<std::string>{"source.mdb"}));
    }
}

// One changed byte of a row's null mask reads that row all Null, its key
// included: the file is refused as damaged, not converted with an empty row.
TEST_F(ImportDir, ARowWithoutItsKeyIsRefusedAsDamaged)
{
    fs::path target = dir / "out.mdb";
    try {
        ConvertJetToSqlite(std::string(KELVO_SOURCE_DIR) + "/tests/lib/db/data/faults-5/jet-one-byte-row-all-null.mdb",
                           target.string());
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError &e) {
        // The message names the table and the row, counted from 1.
        EXPECT_NE(e.Message().find("Impossibile convertire l'archivio \"jet-one-byte-row-all-null.mdb\": la tabella "
                                   "\"DateTest\" è incompleta o danneggiata (la riga 1 non ha alcun valore)"),
                  std::string::npos)
            << e.Message();
    }
    // The source lies outside this directory, so it must be completely empty after the refusal.
    EXPECT_TRUE(Files().empty());
    // The sound file converts with every row.
    ConvertJetToSqlite(kJetFile, target.string());
    EXPECT_EQ(RowCounts(target.string()).at("DateTest"), 6);
}

TEST(JetImportPieces, DecodesJetTexts)
{
    using jet_import::DecodeJet3Text;
    using jet_import::DecodeJet4Text;
    // The bytes FF FE announce compressed text with one byte per character, and 0xE0 is "à" in
    // Latin-1.
    const unsigned char compressed[] = {0xFF, 0xFE, 'c', 'i', 't', 't', 0xE0};
    EXPECT_EQ(DecodeJet4Text(compressed, sizeof compressed), "città");
    // A character outside Latin-1 switches the compression off and back on.
    const unsigned char mixed[] = {0xFF, 0xFE, 'a', 0x00, 0xAC, 0x20, 0x00, 'b'};
    // After "a" a zero byte switches to two bytes per character, AC 20 is U+20AC with the low byte
    // first, and the next zero byte switches back for "b".
    EXPECT_EQ(DecodeJet4Text(mixed, sizeof mixed), "a€b");
    // Without the marker the text is plain UTF-16 with the low byte first. D83D and DE00 form a
    // surrogate pair for the single character U+1F600, which takes four bytes in UTF-8.
    const unsigned char utf16[] = {'P', 0, 0xE8, 0, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(DecodeJet4Text(utf16, sizeof utf16), "P\xC3\xA8\xF0\x9F\x98\x80");
    // Half a surrogate pair becomes the replacement character U+FFFD, and the "a" after it must
    // not be swallowed as the missing half.
    const unsigned char lone[] = {0x00, 0xD8, 'a', 0};
    EXPECT_EQ(DecodeJet4Text(lone, sizeof lone), "\xEF\xBF\xBD" "a");
    // A null pointer is accepted when the length is zero.
    EXPECT_EQ(DecodeJet4Text(nullptr, 0), "");
    // In code page 1252 the byte 0x80 is the euro sign and 0x92 the curly apostrophe, both of
    // which Latin-1 would read as control characters.
    const unsigned char cp1252[] = {0x80, ' ', 0xE8, 0x92};
    EXPECT_EQ(DecodeJet3Text(cp1252, sizeof cp1252), "€ è’");
}

// The declared types read back as the field kinds the datasets expect.
TEST(JetImportPieces, DeclaredTypesReadBackAsTheirFieldKinds)
{
    using jet_import::DeclaredType;
    // Text sizes arrive in bytes: 100 bytes are 50 characters at two bytes each, while with jet3
    // set 50 bytes are 50 characters. A sole key that is not an autonumber is declared LONG,
    // because SQLite would turn an INTEGER PRIMARY KEY into its own row number.
    const struct { int type, size; bool jet3, autoKey, soleKey; const char *decl; FieldType kind; int chars; } cases[] = {
        {MDB_TEXT, 100, false, false, false, "TEXT(50) COLLATE JETNOCASE", FieldType::String, 50},
        {MDB_TEXT, 50, true, false, false, "TEXT(50) COLLATE JETNOCASE", FieldType::String, 50},
        {MDB_MEMO, 0, false, false, false, "MEMO COLLATE JETNOCASE", FieldType::Memo, 0},
        {MDB_LONGINT, 4, false, true, true, "INTEGER PRIMARY KEY AUTOINCREMENT", FieldType::AutoInc, 0},
        {MDB_LONGINT, 4, false, false, true, "LONG", FieldType::Integer, 0},
        {MDB_LONGINT, 4, false, false, false, "INTEGER", FieldType::Integer, 0},
        {MDB_INT, 2, false, false, false, "SMALLINT", FieldType::SmallInt, 0},
        {MDB_BYTE, 1, false, false, false, "BYTE", FieldType::Byte, 0},
        {MDB_BOOL, 1, false, false, false, "BIT", FieldType::Boolean, 0},
        {MDB_FLOAT, 4, false, false, false, "DOUBLE", FieldType::Float, 0},
        {MDB_DOUBLE, 8, false, false, false, "DOUBLE", FieldType::Float, 0},
        {MDB_MONEY, 8, false, false, false, "CURRENCY", FieldType::Currency, 0},
        {MDB_NUMERIC, 17, false, false, false, "DECIMAL", FieldType::Float, 0},
        {MDB_DATETIME, 8, false, false, false, "DATETIME", FieldType::DateTime, 0},
        {MDB_OLE, 0, false, false, false, "LONGBINARY", FieldType::Blob, 0},
        {MDB_BINARY, 16, false, false, false, "BLOB", FieldType::Blob, 0},
        {MDB_REPID, 16, false, false, false, "GUID", FieldType::Guid, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.decl);
        std::string decl = DeclaredType(c.type, c.size, c.jet3, c.autoKey, c.soleKey);
        EXPECT_EQ(decl, c.decl);
        SqliteDatabase db;
        // Each case opens a new database in memory, so the table name T can be reused.
        db.Open(":memory:");
        // An automatic key already carries its PRIMARY KEY clause in the declared type. For other
        // sole keys it is added here as a table constraint, as the converted schema does.
        db.ExecuteNative("CREATE TABLE T (C " + decl + (c.soleKey && !c.autoKey ? ", PRIMARY KEY (C))" : ")"));
        TableColumn col = db.TableColumns("T").at(0);
        EXPECT_EQ(col.type, c.kind);
        EXPECT_EQ(col.size, c.chars);
    }
    // An unknown column type gives an empty declaration, which BuildTableDdl turns into an
    // exception.
    EXPECT_EQ(DeclaredType(0x42, 0, false, false, false), "");
}

// Keys and indexes as the converted schema declares them, run on SQLite.
TEST(JetImportPieces, BuildsKeysAndIndexesThatWorkOnSqlite)
{
    using namespace jet_import;
    // Shared by all the calls below: index names must be unique in the whole SQLite database, not
    // just within a table.
    std::set<std::string> used;
    std::vector<ColumnDef> cols = {{"ID", MDB_LONGINT, 4, true}, {"Nome", MDB_TEXT, 100, false},
                                   {"Tipo", MDB_INT, 2, false}, {"Data", MDB_DATETIME, 8, false}};
    // Index columns are given as a position in the column list and a flag for descending order, so
    // {2, true} is "Tipo" DESC.
    std::vector<IndexDef> indexes = {{"PrimaryKey", true, true, {{0, false}}},
                                     {"Nome", false, true, {{1, false}, {2, true}}},
                                     {"Data", false, false, {{3, true}}},
                                     {"ID", false, true, {{0, false}}}};  // the key again
    TableDdl ddl = BuildTableDdl("Materiali", cols, indexes, false, used);
    EXPECT_EQ(ddl.createTable, "CREATE TABLE \"Materiali\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT,"
                               " \"Nome\" TEXT(50) COLLATE JETNOCASE, \"Tipo\" SMALLINT, \"Data\" DATETIME)");
    // Four indexes go in and two come out: the primary key is part of the table, and "ID" would
    // only repeat it.
    ASSERT_EQ(ddl.createIndexes.size(), 2u);
    EXPECT_EQ(ddl.createIndexes[0], "CREATE UNIQUE INDEX \"Materiali_Nome\" ON \"Materiali\" (\"Nome\", \"Tipo\" DESC)");
    EXPECT_EQ(ddl.createIndexes[1], "CREATE INDEX \"Materiali_Data\" ON \"Materiali\" (\"Data\" DESC)");

    // A key of several columns, or one the program numbers itself, is a table
    // constraint; an index name already taken in the database gets a number.
    used.insert(Utf8Fold("Strati_PrimaryKey2"));
    std::vector<ColumnDef> strati = {{"ID_Struttura", MDB_LONGINT, 4, false}, {"Posizione", MDB_LONGINT, 4, false}};
    TableDdl s = BuildTableDdl("Strati", strati,
                               {{"PrimaryKey", true, true, {{0, false}, {1, false}}},
                                {"PrimaryKey2", false, false, {{1, false}}}},
                               false, used);
    EXPECT_EQ(s.createTable, "CREATE TABLE \"Strati\" (\"ID_Struttura\" INTEGER, \"Posizione\" INTEGER,"
                             " PRIMARY KEY (\"ID_Struttura\", \"Posizione\"))");
    // "Strati_PrimaryKey2" was marked as taken above, in folded form, so the name gets "_2" at its
    // end.
    EXPECT_EQ(s.createIndexes.at(0), "CREATE INDEX \"Strati_PrimaryKey2_2\" ON \"Strati\" (\"Posizione\")");
    TableDdl own = BuildTableDdl("Zone", {{"ID", MDB_LONGINT, 4, false}}, {{"PK", true, true, {{0, false}}}}, false, used);
    EXPECT_EQ(own.createTable, "CREATE TABLE \"Zone\" (\"ID\" LONG, PRIMARY KEY (\"ID\"))");

    SqliteDatabase db;
    db.Open(":memory:");
    // Runs all the generated statements in one database, which would fail on a syntax error or a
    // repeated index name.
    for (const TableDdl *t : {&ddl, &s, &own}) {
        db.ExecuteNative(t->createTable);
        for (auto &i : t->createIndexes) db.ExecuteNative(i);
    }
    // No ID is given, so the first row gets 1 from the autonumber key.
    db.Execute("INSERT INTO Materiali (Nome, Tipo) VALUES ('Muro', 1)");
    EXPECT_EQ(db.LastInsertRowId(), 1);
    // The same name with another Tipo is allowed, since the unique index covers both columns
    // together.
    db.Execute("INSERT INTO Materiali (Nome, Tipo) VALUES ('Muro', 2)");
    try {
        // "MURO" equals "Muro" under the JETNOCASE collation, and with Tipo 1 the pair repeats the
        // first row, so the unique index refuses it.
        db.Execute("INSERT INTO Materiali (Nome, Tipo) VALUES ('MURO', 1)");
        FAIL() << "duplicate accepted";
    } catch (const EADOError &e) {
        EXPECT_EQ(e.NativeError, 3022);
    }
    // LONG still reads back as an integer column, but SQLite does not number it.
    EXPECT_EQ(db.TableColumns("Zone").at(0).type, FieldType::Integer);
    EXPECT_FALSE(db.TableColumns("Zone").at(0).autoIncrement);
    EXPECT_THROW(BuildTableDdl("T", {{"X", 0x42, 0, false}}, {}, false, used), std::runtime_error);
    // The index refers to column 5 of a table that has one column, which raises instead of reading
    // past the list.
    EXPECT_THROW(BuildTableDdl("T", {{"X", MDB_INT, 2, false}}, {{"I", false, false, {{5, false}}}}, false, used),
                 std::runtime_error);
}

} // namespace

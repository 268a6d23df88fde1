/*
 * Runs the program's Jet SQL against an SQLite file and returns rows typed by their columns'
 * declarations. Query and Execute share one path: Translate turns the text into SQLite SQL and
 * caches it, Prepare compiles a single statement, Bind attaches the values, and the statement is
 * stepped to its end and finalized. SQL failures on that path are raised as EADOError, with the
 * details left in errors_. Column definitions are cached per table until Execute writes or a
 * native script runs. Open must come first; transactions are nested savepoints counted by
 * transLevel_.
 */
#include "SqliteDatabase.h"

#include "JetSql.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <filesystem>

namespace kelvo::db {

// Names are compared whole after upper-casing and cutting at the first parenthesis, so a two-word
// type such as DOUBLE PRECISION ends as Unknown. DECIMAL(10,2) gives n = 10 and the name DECIMAL,
// hence Float with size 0: the length matters for text types alone.
FieldType FieldTypeFromDecl(const std::string &declType, int *size)
{
    std::string d = Utf8Upper(Trim(declType));
    int n = 0;
    auto paren = d.find('(');
    if (paren != std::string::npos) {
        n = std::atoi(d.c_str() + paren + 1);
        d = Trim(d.substr(0, paren));
    }
    if (size) *size = 0;
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *x : names)
            if (d == x) return true;
        return false;
    };
    if (is({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "STRING"})) {
        // TEXT(50) answers size 50 and String; VARCHAR without a length answers 255 and String; a
        // bare TEXT has no limit, so it answers 0 and becomes Memo.
        if (size) *size = n > 0 ? n : (paren == std::string::npos && d == "TEXT" ? 0 : 255);
        return n > 0 || d != "TEXT" ? FieldType::String : FieldType::Memo;
    }
    if (is({"MEMO", "LONGTEXT", "NOTE", "CLOB"})) return FieldType::Memo;
    if (is({"AUTOINCREMENT", "COUNTER", "AUTOINC"})) return FieldType::AutoInc;
    if (is({"INTEGER", "LONG", "INT", "BIGINT"})) return FieldType::Integer;
    if (is({"SMALLINT", "SHORT"})) return FieldType::SmallInt;
    if (is({"BYTE", "TINYINT"})) return FieldType::Byte;
    if (is({"BIT", "BOOLEAN", "YESNO", "LOGICAL", "BOOL"})) return FieldType::Boolean;
    if (is({"DOUBLE", "FLOAT", "REAL", "SINGLE", "NUMERIC", "DECIMAL", "NUMBER"})) return FieldType::Float;
    if (is({"CURRENCY", "MONEY"})) return FieldType::Currency;
    if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) return FieldType::DateTime;
    if (is({"BLOB", "IMAGE", "LONGBINARY", "OLEOBJECT", "BINARY", "VARBINARY"})) return FieldType::Blob;
    if (is({"GUID", "UNIQUEIDENTIFIER"})) return FieldType::Guid;
    return FieldType::Unknown;
}

// An ordinary SQLite column can hold a value of another kind than it declares, so the branches
// also cope with unexpected kinds, often by passing them on unchanged rather than failing the
// whole query.
Variant ValueForField(FieldType type, const Variant &raw)
{
    if (raw.IsNullOrEmpty()) return Variant::Null();
    switch (type) {
    case FieldType::Boolean: return Variant(raw.AsBoolean());
    case FieldType::Integer: case FieldType::SmallInt: case FieldType::Byte: case FieldType::AutoInc:
        if (raw.Type() == VarType::Int64 || raw.Type() == VarType::Integer) {
            int64_t v = raw.AsInt64();
            // Values that fit are narrowed: 42 comes back as a 32-bit integer, while 3000000000
            // exceeds INT32_MAX and stays 64-bit.
            if (v >= INT32_MIN && v <= INT32_MAX) return Variant(int32_t(v));
            return Variant(v);
        }
        return raw;  // a text stored in an integer column stays as it is
    case FieldType::Float: case FieldType::Currency:
        return raw.IsNumeric() ? Variant(raw.AsFloat()) : raw;
    case FieldType::DateTime:
        if (raw.IsText()) {
            TDateTime dt;
            if (TryStrToDateTime(raw.AsString(), dt)) return Variant::FromDateTime(dt);
            return raw;
        }
        return Variant::FromDateTime(raw.AsFloat());
    case FieldType::String: case FieldType::Memo: case FieldType::Guid:
        return raw.IsText() ? raw : Variant(raw.AsString());
    default:
        // Expression columns have no declared type, arrive as Unknown and keep the type SQLite
        // gave them.
        return raw;
    }
}

SqliteDatabase::SqliteDatabase() = default;
SqliteDatabase::~SqliteDatabase() { Close(); }

namespace {

// A writer killed inside a transaction leaves its rollback journal beside
// the file; only a connection that may write can roll it back, and until
// then a reader is refused. The file is opened for writing once, read (which
// rolls the journal back) and closed. Answers SQLite's error text, empty
// when the journal is gone.
std::string RollBackHotJournal(const std::string &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving an empty
    // database behind.
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    // The message belongs to the connection, so it is copied before the close.
    std::string error = rc == SQLITE_OK ? std::string() : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return error;
}

} // namespace

// The order matters: close the previous file, deal with a leftover journal, open, prove the file
// readable, then register the Jet extensions. On failure db_ is null again and IsOpen answers
// false, while path_ and readOnly_ keep the attempted values.
void SqliteDatabase::Open(const std::string &path, bool readOnly, bool create)
{
    Close();
    errors_.clear();
    // A file the program may not write (its own archives) keeps its journal:
    // the reading below then tells why it cannot be read.
    std::string rollbackError;
    std::error_code ec;
    if (readOnly && std::filesystem::exists(path + "-journal", ec)) rollbackError = RollBackHotJournal(path);
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0));
    // NOMUTEX drops SQLite's own locking of the connection, so two threads must not use this
    // object at the same time.
    flags |= SQLITE_OPEN_NOMUTEX;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    db_ = db;
    path_ = path;
    readOnly_ = readOnly;
    if (rc != SQLITE_OK) {
        // SQLite normally returns a handle even for a failed open, and it must be closed; a null
        // handle means that it could not be allocated.
        std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        db_ = nullptr;
        errors_ = {DbError{msg, "0", 0}};
        throw EADOError(msg + ": " + path, 0);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 ms for another connection's lock before a call answers busy.
    sqlite3_busy_timeout(db_, 2000);
    // Names reach SQLite double-quoted; without this a misspelt column would
    // silently become a text constant instead of an error.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    // Reading the schema now tells at once whether the file is a database at all.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db_);
        if (!rollbackError.empty()) msg += " (transazione interrotta non annullabile: " + rollbackError + ")";
        sqlite3_close(db_);
        db_ = nullptr;
        errors_ = {DbError{msg, "0", 0}};
        throw EADOError(msg + ": " + path, 0);
    }
    RegisterJetExtensions(db_);
}

// Does nothing when already closed, so Open and the destructor can call it unconditionally. A
// transaction still open is lost, hence level 0, and both caches go because they were built with
// this connection.
void SqliteDatabase::Close()
{
    if (!db_) return;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    transLevel_ = 0;
    columnCache_.clear();
    translated_.clear();
}

// Takes the extended code and text from the connection, which tell more than rc; rc is used when
// there is no connection. The same Jet number goes into errors_ and the exception.
void SqliteDatabase::Fail(int rc, const std::string &context)
{
    int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    int32_t native = JetErrorNumber(ext, msg);
    errors_ = {DbError{msg, std::to_string(native), native}};
    (void)context;
    throw EADOError(msg, native);
}

// The cache key is the exact Jet text, so values belong in parameters: literals built into the
// text take a new entry for each value. A failed translation is not cached.
std::string SqliteDatabase::Translate(const std::string &jetSql)
{
    auto it = translated_.find(jetSql);
    if (it != translated_.end()) return it->second;
    std::string s;
    try {
        s = TranslateJetSql(jetSql, db_);
    } catch (const EADOError &e) {
        // The error list must describe this failure, not the previous one.
        errors_ = {DbError{e.Message(), std::to_string(e.NativeError), e.NativeError}};
        throw;
    }
    // Once 2001 entries are held, the next new text empties the cache and starts again.
    if (translated_.size() > 2000) translated_.clear();
    translated_.emplace(jetSql, s);
    return s;
}

// The caller owns the returned statement and must finalize it; when this raises, no statement is
// left behind.
sqlite3_stmt *SqliteDatabase::Prepare(const std::string &sql)
{
    if (!db_) throw EDatabaseError("Connessione al database non aperta");
    errors_.clear();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, &tail);
    if (rc != SQLITE_OK) Fail(rc, sql);
    // Text with nothing but blanks or comments compiles to a null statement without an error code.
    if (!stmt) throw EDatabaseError("Istruzione SQL vuota");
    // One statement per call: a second statement after ';' is refused, so that
    // no text can smuggle in another command.
    while (tail && *tail && (std::isspace((unsigned char)*tail) || *tail == ';')) ++tail;
    if (tail && *tail) {
        sqlite3_finalize(stmt);
        errors_ = {DbError{"Caratteri trovati dopo la fine dell'istruzione SQL.", "0", 0}};
        throw EADOError("Caratteri trovati dopo la fine dell'istruzione SQL.", 0);
    }
    return stmt;
}

// On failure the statement is finalized here, so callers must not do it again. Surplus values are
// ignored: 2 markers with 3 values bind the first 2, while 1 value raises the error.
void SqliteDatabase::Bind(sqlite3_stmt *stmt, const std::vector<Variant> &params)
{
    int count = sqlite3_bind_parameter_count(stmt);
    if (int(params.size()) < count) {
        sqlite3_finalize(stmt);
        std::string msg = "Parametri insufficienti. Previsti " + std::to_string(count) + ".";
        errors_ = {DbError{msg, "0", 0}};
        throw EADOError(msg, 0);
    }
    for (int i = 0; i < count; ++i) {
        const Variant &v = params[size_t(i)];
        int rc = SQLITE_OK;
        switch (v.Type()) {
        case VarType::Empty: case VarType::Null: rc = sqlite3_bind_null(stmt, i + 1); break;
        case VarType::Boolean: rc = sqlite3_bind_int(stmt, i + 1, v.AsBoolean() ? 1 : 0); break;
        case VarType::Integer: case VarType::Int64: rc = sqlite3_bind_int64(stmt, i + 1, v.AsInt64()); break;
        case VarType::Double: case VarType::DateTime: rc = sqlite3_bind_double(stmt, i + 1, v.AsFloat()); break;
        case VarType::String: {
            std::string s = v.AsString();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because s is gone
            // before the statement is stepped.
            rc = sqlite3_bind_text(stmt, i + 1, s.data(), int(s.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::Blob: {
            Bytes b = v.AsBytes();
            // An empty vector may have a null data pointer, which sqlite3_bind_blob would turn
            // into NULL; the zeroblob keeps it an empty blob.
            rc = b.empty() ? sqlite3_bind_zeroblob(stmt, i + 1, 0)
                           : sqlite3_bind_blob(stmt, i + 1, b.data(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case VarType::Array:
            sqlite3_finalize(stmt);
            throw EADOError("Tipo di parametro non valido", 0);
        }
        if (rc != SQLITE_OK) {
            sqlite3_finalize(stmt);
            Fail(rc, "bind");
        }
    }
}

// The kind of the stored value decides here, and ValueForField applies the column's type
// afterwards. Text and blobs are copied because SQLite's pointers do not outlast the next step.
static Variant ReadColumn(sqlite3_stmt *stmt, int i)
{
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v >= INT32_MIN && v <= INT32_MAX) return Variant(int32_t(v));
        return Variant(int64_t(v));
    }
    case SQLITE_FLOAT: return Variant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return Variant(std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                                   size_t(sqlite3_column_bytes(stmt, i))));
    case SQLITE_BLOB: {
        const uint8_t *p = static_cast<const uint8_t *>(sqlite3_column_blob(stmt, i));
        return Variant(Bytes(p, p + sqlite3_column_bytes(stmt, i)));
    }
    default: return Variant::Null();
    }
}

// The columns are described before the first step because each value is converted by its column's
// type. All rows are held in memory, so the result outlives the statement.
ResultSet SqliteDatabase::Query(const std::string &jetSql, const std::vector<Variant> &params)
{
    sqlite3_stmt *stmt = Prepare(Translate(jetSql));
    Bind(stmt, params);
    ResultSet rs;
    int n = sqlite3_column_count(stmt);
    rs.columns.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        ColumnInfo &c = rs.columns[size_t(i)];
        c.name = sqlite3_column_name(stmt, i);
        if (const char *t = sqlite3_column_table_name(stmt, i)) c.baseTable = t;
        if (const char *o = sqlite3_column_origin_name(stmt, i)) c.baseColumn = o;
        if (const char *d = sqlite3_column_decltype(stmt, i)) c.declType = d;
        c.type = FieldTypeFromDecl(c.declType, &c.size);
        // The table definition overrules the bare declaration because it also knows the key: a
        // column declared INTEGER PRIMARY KEY is Integer by its type name but AutoInc here.
        if (!c.baseTable.empty() && !c.baseColumn.empty()) {
            for (const TableColumn &tc : TableColumns(c.baseTable))
                if (SameText(tc.name, c.baseColumn)) {
                    c.type = tc.type;
                    c.size = tc.size;
                    break;
                }
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<Variant> row(static_cast<size_t>(n), Variant());
        for (int i = 0; i < n; ++i) row[size_t(i)] = ValueForField(rs.columns[size_t(i)].type, ReadColumn(stmt, i));
        rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        sqlite3_finalize(stmt);
        Fail(rc, jetSql);
    }
    sqlite3_finalize(stmt);
    return rs;
}

// Rows the statement may return are stepped over and dropped, since it must reach SQLITE_DONE for
// its work to be complete.
int64_t SqliteDatabase::Execute(const std::string &jetSql, const std::vector<Variant> &params)
{
    sqlite3_stmt *stmt = Prepare(Translate(jetSql));
    Bind(stmt, params);
    // sqlite3_changes64 keeps the count of the last INSERT, UPDATE or DELETE:
    // after any other statement it would answer that older count.
    const int64_t changesBefore = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        // Fail reads the error text before the statement is freed.
        int ext = sqlite3_extended_errcode(db_);
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        int32_t native = JetErrorNumber(ext, msg);
        errors_ = {DbError{msg, std::to_string(native), native}};
        throw EADOError(msg, native);
    }
    // Must be asked while the statement still exists.
    bool readOnlyStmt = sqlite3_stmt_readonly(stmt);
    sqlite3_finalize(stmt);
    if (!readOnlyStmt) columnCache_.clear();  // a schema change may have happened
    // An UPDATE of 5 rows moves the total and answers 5; a statement that leaves the total alone
    // answers 0.
    return readOnlyStmt || sqlite3_total_changes64(db_) == changesBefore ? 0 : sqlite3_changes64(db_);
}

// Damage is returned as an answer, not raised. The argument 1 stops the check at its first
// problem; a sound file gives the single row ok, which becomes the empty string.
std::string SqliteDatabase::QuickCheck()
{
    if (!db_) throw EDatabaseError("Connessione al database non aperta");
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
    std::string answer;
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char *text = sqlite3_column_text(stmt, 0);
        answer = text ? reinterpret_cast<const char *>(text) : "";
    } else {
        // A file damaged where the check itself must read fails the check.
        answer = sqlite3_errmsg(db_);
    }
    sqlite3_finalize(stmt);
    return answer == "ok" ? std::string() : answer;
}

// Unlike Prepare it accepts several statements in one text, which RollbackTrans relies on. Rows
// are discarded because no callback is given.
void SqliteDatabase::ExecuteNative(const std::string &sql)
{
    if (!db_) throw EDatabaseError("Connessione al database non aperta");
    errors_.clear();
    char *err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    // Dropped even on failure: statements ahead of the failing one may already have changed a
    // table.
    columnCache_.clear();
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        int32_t native = JetErrorNumber(sqlite3_extended_errcode(db_), msg);
        errors_ = {DbError{msg, std::to_string(native), native}};
        throw EADOError(msg, native);
    }
}

int64_t SqliteDatabase::LastInsertRowId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

// The first level opens kelvo_t1, the next kelvo_t2, so the name can be rebuilt from the level.
// The level rises after the savepoint exists; if creating it raises, the count is unchanged.
int SqliteDatabase::BeginTrans()
{
    // Read before the savepoint, which itself switches autocommit off. It is false when a native
    // BEGIN already started a transaction, and a rollback must then leave that outer one open.
    const bool outermost = transLevel_ == 0 && db_ && sqlite3_get_autocommit(db_) != 0;
    ExecuteNative("SAVEPOINT kelvo_t" + std::to_string(transLevel_ + 1));
    if (transLevel_ == 0) startedTransaction_ = outermost;
    return ++transLevel_;
}

// Releasing an inner savepoint merges its changes into the enclosing level; releasing the first
// commits if it began the transaction. The level drops afterwards, so it still counts the
// transaction when the commit raises.
void SqliteDatabase::CommitTrans()
{
    if (transLevel_ == 0) throw EDatabaseError("Nessuna transazione attiva");
    ExecuteNative("RELEASE SAVEPOINT kelvo_t" + std::to_string(transLevel_));
    --transLevel_;
}

// At level 2 this undoes kelvo_t2 and leaves kelvo_t1 open. ROLLBACK TO undoes the changes but
// keeps the savepoint, so a RELEASE has to follow.
void SqliteDatabase::RollbackTrans()
{
    if (transLevel_ == 0) throw EDatabaseError("Nessuna transazione attiva");
    std::string sp = "kelvo_t" + std::to_string(transLevel_);
    // Lowered before the SQL runs, so the level falls even when SQLite has already ended the
    // transaction by itself and the command raises.
    --transLevel_;
    // The transaction our first savepoint began ends as a whole: the file is
    // left exactly as it was, where a release would commit an empty change.
    if (transLevel_ == 0 && startedTransaction_) ExecuteNative("ROLLBACK");
    else ExecuteNative("ROLLBACK TO SAVEPOINT " + sp + "; RELEASE SAVEPOINT " + sp);
}

// Views count as tables here, unlike in TableNames.
bool SqliteDatabase::TableExists(const std::string &table)
{
    ResultSet rs = Query("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND LCase(name) = LCase(?)", {table});
    return !rs.rows.empty();
}

std::vector<std::string> SqliteDatabase::TableNames()
{
    ResultSet rs = Query("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    std::vector<std::string> out;
    for (auto &r : rs.rows) out.push_back(r[0].AsString());
    return out;
}

std::vector<TableColumn> SqliteDatabase::TableColumns(const std::string &table)
{
    auto it = columnCache_.find(table);
    if (it != columnCache_.end()) return it->second;
    if (!db_) throw EDatabaseError("Connessione al database non aperta");
    std::vector<TableColumn> cols;
    std::string sql = "PRAGMA table_info(\"" + ReplaceAll(table, "\"", "\"\"") + "\")";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) Fail(sqlite3_errcode(db_), sql);
    int pkCount = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        TableColumn c;
        c.name = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 1));
        if (auto t = sqlite3_column_text(stmt, 2)) c.declType = reinterpret_cast<const char *>(t);
        c.type = FieldTypeFromDecl(c.declType, &c.size);
        c.notNull = sqlite3_column_int(stmt, 3) != 0;
        if (sqlite3_column_type(stmt, 4) != SQLITE_NULL) {
            c.defaultExpr = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 4));
            // This is the expression's source text, not its result: DEFAULT 'x' arrives with its
            // quotes.
            c.defaultValue = Variant(c.defaultExpr);
        } else {
            c.defaultValue = Variant::Null();
        }
        c.primaryKey = sqlite3_column_int(stmt, 5) != 0;
        if (c.primaryKey) ++pkCount;
        cols.push_back(c);
    }
    sqlite3_finalize(stmt);
    // A single INTEGER PRIMARY KEY is the row id: the database assigns it.
    if (pkCount == 1)
        for (TableColumn &c : cols)
            if (c.primaryKey && (Utf8Upper(c.declType) == "INTEGER" || c.type == FieldType::AutoInc)) {
                // INT or BIGINT as the sole key does not count, because SQLite ties the row id to
                // the exact type name INTEGER.
                c.autoIncrement = true;
                c.type = FieldType::AutoInc;
            }
    columnCache_[table] = cols;
    return cols;
}

// Names follow the table's column order; the list is empty when no key is declared.
std::vector<std::string> SqliteDatabase::PrimaryKey(const std::string &table)
{
    std::vector<std::string> pk;
    for (const TableColumn &c : TableColumns(table))
        if (c.primaryKey) pk.push_back(c.name);
    return pk;
}

} // namespace kelvo::db

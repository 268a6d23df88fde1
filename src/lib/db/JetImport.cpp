#include "JetImport.h"

#include "DBLocali.h"
#include "JetSql.h"
#include "SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <mdbtools.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kelvo::db {

namespace fs = std::filesystem;

static bool HeaderIs(const std::string &path, size_t offset, const char *magic, size_t size)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::string buf(offset + size, '\0');
    f.read(buf.data(), std::streamsize(buf.size()));
    return f.gcount() == std::streamsize(buf.size()) && buf.compare(offset, size, magic, size) == 0;
}

bool IsJetDatabaseFile(const std::string &path)
{
    // The name is followed by a 0 byte in both generations.
    return HeaderIs(path, 4, "Standard Jet DB", 16) || HeaderIs(path, 4, "Standard ACE DB", 16);
}

bool IsSqliteDatabaseFile(const std::string &path) { return HeaderIs(path, 0, "SQLite format 3", 16); }

namespace jet_import {

static void AppendUtf16(std::string &out, const std::u16string &units)
{
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        Utf8Append(out, c);
    }
}

std::string DecodeJet4Text(const unsigned char *d, size_t n)
{
    std::u16string units;
    units.reserve(n);
    if (n >= 2 && d[0] == 0xFF && d[1] == 0xFE) {
        // Compressed: one byte per character, a 0 byte switching to and from
        // two bytes per character.
        bool compressed = true;
        for (size_t i = 2; i < n;) {
            if (d[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                units += char16_t(d[i++]);
            } else if (i + 1 < n) {
                units += char16_t(d[i] | (d[i + 1] << 8));
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (size_t i = 0; i + 1 < n; i += 2) units += char16_t(d[i] | (d[i + 1] << 8));
    }
    std::string out;
    AppendUtf16(out, units);
    return out;
}

std::string DecodeJet3Text(const unsigned char *d, size_t n)
{
    static const char16_t cp1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = d[i];
        Utf8Append(out, c >= 0x80 && c < 0xA0 ? char32_t(cp1252[c - 0x80]) : char32_t(c));
    }
    return out;
}

std::string DeclaredType(int type, int byteSize, bool jet3, bool autoIncrementKey, bool soleKey)
{
    std::string collate = std::string(" COLLATE ") + kJetCollation;
    switch (type) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SMALLINT";
    case MDB_LONGINT:
        if (autoIncrementKey) return "INTEGER PRIMARY KEY AUTOINCREMENT";
        // A lone INTEGER key would become SQLite's row id, numbered by the
        // database; a key the program assigns itself must not.
        return soleKey ? "LONG" : "INTEGER";
    case MDB_COMPLEX: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT:
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_NUMERIC: return "DECIMAL";
    case MDB_DATETIME: return "DATETIME";
    case MDB_TEXT: {
        int chars = jet3 ? byteSize : byteSize / 2;
        return "TEXT(" + std::to_string(chars > 0 ? chars : 255) + ")" + collate;
    }
    case MDB_MEMO: return "MEMO" + collate;
    case MDB_BINARY: return "BLOB";
    case MDB_OLE: return "LONGBINARY";
    case MDB_REPID: return "GUID";
    default: return "";
    }
}

TableDdl BuildTableDdl(const std::string &table, const std::vector<ColumnDef> &columns,
                       const std::vector<IndexDef> &indexes, bool jet3, std::set<std::string> &usedIndexNames)
{
    const IndexDef *primary = nullptr;
    for (const IndexDef &i : indexes)
        if (i.primary && !i.columns.empty()) primary = &i;
    bool soleKey = primary && primary->columns.size() == 1;
    bool inlineKey = false;
    TableDdl ddl;
    std::string &sql = ddl.createTable;
    sql = "CREATE TABLE " + QuoteName(table) + " (";
    for (size_t c = 0; c < columns.size(); ++c) {
        const ColumnDef &col = columns[c];
        bool key = soleKey && primary->columns[0].first == c;
        bool autoKey = key && col.autoIncrement && col.type == MDB_LONGINT;
        std::string type = DeclaredType(col.type, col.byteSize, jet3, autoKey, key);
        if (type.empty())
            throw std::runtime_error("tipo di dati " + std::to_string(col.type) + " della colonna " + col.name +
                                     " non supportato");
        inlineKey = inlineKey || autoKey;
        sql += (c ? ", " : "") + QuoteName(col.name) + " " + type;
    }
    auto columnList = [&](const IndexDef &i, bool withOrder) {
        std::string s;
        for (size_t k = 0; k < i.columns.size(); ++k) {
            if (i.columns[k].first >= columns.size()) throw std::runtime_error("indice " + i.name + " non valido");
            s += (k ? ", " : "") + QuoteName(columns[i.columns[k].first].name) +
                 (withOrder && i.columns[k].second ? " DESC" : "");
        }
        return s;
    };
    if (primary && !inlineKey) sql += ", PRIMARY KEY (" + columnList(*primary, false) + ")";
    sql += ")";
    for (const IndexDef &i : indexes) {
        if (&i == primary || i.columns.empty()) continue;
        if (primary && i.columns.size() == primary->columns.size()) {
            bool same = true;
            for (size_t k = 0; k < i.columns.size(); ++k) same = same && i.columns[k].first == primary->columns[k].first;
            if (same) continue;  // the key already is this index
        }
        std::string name = table + "_" + i.name;
        for (int n = 2; usedIndexNames.count(Utf8Fold(name)); ++n) name = table + "_" + i.name + "_" + std::to_string(n);
        usedIndexNames.insert(Utf8Fold(name));
        ddl.createIndexes.push_back(std::string(i.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") + QuoteName(name) +
                                    " ON " + QuoteName(table) + " (" + columnList(i, true) + ")");
    }
    return ddl;
}

} // namespace jet_import

namespace {

struct MdbDeleter {
    void operator()(MdbHandle *m) const { mdb_close(m); }
    void operator()(MdbTableDef *t) const { mdb_free_tabledef(t); }
};

class TableConverter {
public:
    TableConverter(MdbHandle *mdb, sqlite3 *db, std::set<std::string> &indexNames)
        : mdb_(mdb), db_(db), indexNames_(indexNames), jet3_(IS_JET3(mdb))
    {
        struct stat st {};
        if (fstat(fileno(mdb->f->stream), &st) == 0) fileSize_ = uint64_t(st.st_size);
    }

    void Convert(MdbCatalogEntry *entry)
    {
        name_ = entry->object_name;
        std::unique_ptr<MdbTableDef, MdbDeleter> table(mdb_read_table(entry));
        if (!table) throw std::runtime_error("tabella " + name_ + " illeggibile");
        table_ = table.get();
        if (!mdb_read_columns(table_)) throw std::runtime_error("colonne della tabella " + name_ + " illeggibili");
        mdb_read_indices(table_);
        std::vector<jet_import::ColumnDef> columns;
        for (unsigned c = 0; c < table_->num_cols; ++c) {
            MdbColumn *col = Column(c);
            columns.push_back({col->name, col->col_type, col->col_size, col->is_long_auto != 0});
        }
        jet_import::TableDdl ddl = jet_import::BuildTableDdl(name_, columns, ReadIndexes(), jet3_, indexNames_);
        Exec(ddl.createTable);
        // A file cut short or damaged ends a table early without an error:
        // only the count in the table definition tells.
        size_t rows = CopyRows();
        if (rows != table_->num_rows)
            throw Damaged(std::to_string(rows) + " righe lette delle " + std::to_string(table_->num_rows) +
                          " che dichiara");
        for (const std::string &sql : ddl.createIndexes) Exec(sql);
    }

private:
    MdbHandle *mdb_;
    sqlite3 *db_;
    std::set<std::string> &indexNames_;
    bool jet3_;
    uint64_t fileSize_ = 0;
    std::string name_;
    MdbTableDef *table_ = nullptr;

    MdbColumn *Column(unsigned i) const { return static_cast<MdbColumn *>(g_ptr_array_index(table_->columns, i)); }

    bool PageInFile(uint64_t page) const { return (page + 1) * uint64_t(mdb_->fmt->pg_size) <= fileSize_; }
    std::runtime_error Damaged(const std::string &what) const
    {
        return std::runtime_error("la tabella \"" + name_ + "\" è incompleta o danneggiata (" + what + ")");
    }

    void Exec(const std::string &sql)
    {
        char *err = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : sqlite3_errmsg(db_);
            sqlite3_free(err);
            throw std::runtime_error(msg + " (tabella " + name_ + ")");
        }
    }

    // The table's indexes from its definition page; the hidden indexes of
    // relationships are left out.
    std::vector<jet_import::IndexDef> ReadIndexes() const
    {
        std::vector<jet_import::IndexDef> out;
        if (!table_->indices) return out;
        for (unsigned k = 0; k < table_->indices->len; ++k) {
            auto *idx = static_cast<MdbIndex *>(g_ptr_array_index(table_->indices, k));
            if (idx->index_type == 2) continue;
            jet_import::IndexDef def;
            def.name = idx->name;
            def.primary = idx->index_type == 1;
            def.unique = def.primary || (idx->flags & MDB_IDX_UNIQUE);
            for (unsigned j = 0; j < idx->num_keys && j < MDB_MAX_IDX_COLS; ++j) {
                // Key columns are numbered as in the row, which may differ
                // from the column list after columns were deleted.
                bool found = false;
                for (unsigned c = 0; c < table_->num_cols && !found; ++c)
                    if (Column(c)->col_num == idx->key_col_num[j] - 1) {
                        def.columns.emplace_back(c, idx->key_col_order[j] == MDB_DESC);
                        found = true;
                    }
                if (!found) throw std::runtime_error("indice " + def.name + " della tabella " + name_ + " non valido");
            }
            out.push_back(std::move(def));
        }
        return out;
    }

    // A memo or OLE value: inline in the row or on a chain of long-value pages.
    std::string LongValue(MdbColumn *col, int start, int size)
    {
        if (size < MDB_MEMO_OVERHEAD) return "";
        unsigned char header[MDB_MEMO_OVERHEAD];
        std::memcpy(header, mdb_->pg_buf + start, MDB_MEMO_OVERHEAD);
        uint32_t declared = uint32_t(mdb_get_int32(header, 0)) & 0x3FFFFFFFu;
        std::vector<unsigned char> chunk(2 * MDB_PGSIZE);
        col->cur_value_start = start;
        col->cur_value_len = size;
        col->bind_ptr = chunk.data();
        std::string out;
        try {
            size_t n = mdb_ole_read(mdb_, col, header, chunk.size());
            out.append(reinterpret_cast<char *>(chunk.data()), n);
            while ((n = mdb_ole_read_next(mdb_, col, header)) > 0) {
                out.append(reinterpret_cast<char *>(chunk.data()), n);
                if (out.size() > size_t(declared) + MDB_PGSIZE)
                    throw std::runtime_error("valore della colonna " + std::string(col->name) + " danneggiato");
            }
        } catch (...) {
            col->bind_ptr = nullptr;
            throw;
        }
        col->bind_ptr = nullptr;
        if (out.size() > declared) out.resize(declared);
        return out;
    }

    std::string Text(const unsigned char *p, size_t n) const
    {
        return jet3_ ? jet_import::DecodeJet3Text(p, n) : jet_import::DecodeJet4Text(p, n);
    }

    void Bind(sqlite3_stmt *stmt, int i, MdbColumn *col, const MdbField &f)
    {
        const unsigned char *pg = mdb_->pg_buf;
        int s = f.start;
        int rc = SQLITE_OK;
        if (col->col_type == MDB_BOOL) {
            // A Yes/No value lives in the null bit: set means Yes.
            rc = sqlite3_bind_int(stmt, i, f.is_null ? 0 : 1);
        } else if (f.is_null) {
            rc = sqlite3_bind_null(stmt, i);
        } else {
            switch (col->col_type) {
            case MDB_BYTE: rc = sqlite3_bind_int(stmt, i, pg[s]); break;
            case MDB_INT: rc = sqlite3_bind_int(stmt, i, int16_t(mdb_get_int16(mdb_->pg_buf, s))); break;
            case MDB_LONGINT:
            case MDB_COMPLEX: rc = sqlite3_bind_int64(stmt, i, int32_t(mdb_get_int32(mdb_->pg_buf, s))); break;
            case MDB_MONEY: {
                int64_t v = 0;
                for (int k = 7; k >= 0; --k) v = int64_t(uint64_t(v) << 8 | pg[s + k]);
                rc = sqlite3_bind_double(stmt, i, double(v) / 10000.0);
                break;
            }
            case MDB_FLOAT: {
                // The single's shortest decimal form, so that 0.1 stays 0.1.
                float v = mdb_get_single(mdb_->pg_buf, s);
                char buf[32];
                auto r = std::to_chars(buf, buf + sizeof buf, v);
                double d = v;
                std::from_chars(buf, r.ptr, d);
                rc = sqlite3_bind_double(stmt, i, d);
                break;
            }
            case MDB_DOUBLE:
            case MDB_DATETIME: rc = sqlite3_bind_double(stmt, i, mdb_get_double(mdb_->pg_buf, s)); break;
            case MDB_NUMERIC: {
                char *t = mdb_numeric_to_string(mdb_, s, col->col_scale, col->col_prec);
                double d = 0;
                bool ok = t && TryStrToFloat(t, d);
                g_free(t);
                if (!ok) throw std::runtime_error("valore numerico della colonna " + std::string(col->name) + " illeggibile");
                rc = sqlite3_bind_double(stmt, i, d);
                break;
            }
            case MDB_TEXT: {
                std::string t = Text(pg + s, size_t(f.siz));
                rc = sqlite3_bind_text(stmt, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_MEMO: {
                std::string raw = LongValue(col, s, f.siz);
                std::string t = Text(reinterpret_cast<const unsigned char *>(raw.data()), raw.size());
                rc = sqlite3_bind_text(stmt, i, t.data(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_OLE: {
                std::string raw = LongValue(col, s, f.siz);
                rc = raw.empty() ? sqlite3_bind_zeroblob(stmt, i, 0)
                                 : sqlite3_bind_blob(stmt, i, raw.data(), int(raw.size()), SQLITE_TRANSIENT);
                break;
            }
            case MDB_BINARY:
                rc = f.siz > 0 ? sqlite3_bind_blob(stmt, i, pg + s, f.siz, SQLITE_TRANSIENT) : sqlite3_bind_zeroblob(stmt, i, 0);
                break;
            case MDB_REPID: {
                char *t = mdb_uuid_to_string(mdb_->pg_buf, s);
                rc = sqlite3_bind_text(stmt, i, t ? t : "", -1, SQLITE_TRANSIENT);
                g_free(t);
                break;
            }
            default: rc = sqlite3_bind_null(stmt, i); break;
            }
        }
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    }

    size_t CopyRows()
    {
        unsigned cols = table_->num_cols;
        std::string sql = "INSERT INTO " + QuoteName(name_) + " (";
        std::string marks;
        for (unsigned c = 0; c < cols; ++c) {
            sql += (c ? ", " : "") + QuoteName(Column(c)->name);
            marks += c ? ", ?" : "?";
        }
        sql += ") VALUES (" + marks + ")";
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);

        std::vector<MdbField> fields(cols);
        size_t count = 0;
        mdb_rewind_table(table_);
        while (mdb_fetch_row(table_)) {
            ++count;
            // libmdb reads no page that a cut file holds only in part, and
            // keeps the previous one in its buffer: the row would be made
            // of whatever that page held, Nulls most of the time.
            if (!PageInFile(table_->cur_phys_pg))
                throw Damaged("la riga " + std::to_string(count) + " è oltre la fine del file");
            // The row just read is still on the page: its fields tell Null
            // apart from an empty text, which the bound values do not.
            int start = 0;
            size_t len = 0;
            if (mdb_find_row(mdb_, int(table_->cur_row) - 1, &start, &len) != 0)
                throw std::runtime_error("riga della tabella " + name_ + " illeggibile");
            int n = mdb_crack_row(table_, start & 0x1fff, len, fields.data());
            if (n < 0) throw std::runtime_error("riga della tabella " + name_ + " illeggibile");
            sqlite3_reset(stmt.get());
            sqlite3_clear_bindings(stmt.get());
            bool anyValue = false, anyColumn = false;
            for (int k = 0; k < n && k < int(cols); ++k) {
                int c = fields[size_t(k)].colnum;
                if (c < 0 || c >= int(cols)) continue;
                // A Yes/No column holds its value in the null bit: it tells nothing.
                const bool yesNo = Column(unsigned(c))->col_type == MDB_BOOL;
                anyColumn = anyColumn || !yesNo;
                anyValue = anyValue || (!yesNo && !fields[size_t(k)].is_null);
                Bind(stmt.get(), c + 1, Column(unsigned(c)), fields[size_t(k)]);
            }
            // Every row of the program's tables has its key; a damaged null
            // mask reads the row all Null.
            if (anyColumn && !anyValue)
                throw Damaged("la riga " + std::to_string(count) + " non ha alcun valore");
            if (sqlite3_step(stmt.get()) != SQLITE_DONE)
                throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " (tabella " + name_ + ")");
        }
        return count;
    }
};

bool IsUserTable(MdbCatalogEntry *e)
{
    std::string name = e->object_name;
    return e->object_type == MDB_TABLE && mdb_is_user_table(e) && !SameText(name.substr(0, 4), "MSys") &&
           !StartsWith(name, "~");
}

// The catalogue is itself a table (on page 2): libmdb stops reading it where
// a damaged file ends, leaving whole tables out without an error.
void CheckCatalogue(MdbHandle *mdb)
{
    MdbCatalogEntry entry{};
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = 2;
    std::strcpy(entry.object_name, "MSysObjects");
    std::unique_ptr<MdbTableDef, MdbDeleter> table(mdb_read_table(&entry));
    if (!table || !mdb_read_columns(table.get())) throw std::runtime_error("catalogo illeggibile");
    size_t rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) ++rows;
    if (rows != table->num_rows)
        throw std::runtime_error("il catalogo delle tabelle è incompleto o danneggiato (" + std::to_string(rows) +
                                 " voci lette delle " + std::to_string(table->num_rows) + " che dichiara)");
}

// Every user table into a new SQLite file at temp; raises on any failure.
void ConvertInto(const std::string &jetPath, const std::string &temp)
{
    SqliteDatabase out;
    std::unique_ptr<MdbHandle, MdbDeleter> mdb(mdb_open(jetPath.c_str(), MDB_NOFLAGS));
    if (!mdb) throw std::runtime_error("il file non si apre");
    CheckCatalogue(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) throw std::runtime_error("catalogo illeggibile");
    out.Open(temp);
    out.BeginTrans();
    std::set<std::string> indexNames;
    unsigned tables = 0;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (!IsUserTable(entry)) continue;
        // A damaged catalogue row reads as a table without a name.
        if (!*entry->object_name)
            throw std::runtime_error("il catalogo delle tabelle è danneggiato (una tabella senza nome)");
        TableConverter(mdb.get(), out.Handle(), indexNames).Convert(entry);
        ++tables;
    }
    // Documents and archives always hold tables: none means the catalogue was lost.
    if (tables == 0) throw std::runtime_error("il file non contiene tabelle leggibili");
    out.CommitTrans();
    out.Close();
}

jet_import::ConversionHooks g_hooks;

std::chrono::milliseconds TimeLimit(const std::string &jetPath)
{
    if (g_hooks.timeLimit.count() > 0) return g_hooks.timeLimit;
    // Generous for a large archive (a small one converts in well under a
    // second); a damaged file on which libmdb loops never ends, and the user
    // waits for this limit.
    std::error_code ec;
    auto size = fs::file_size(jetPath, ec);
    return std::chrono::seconds(10) + std::chrono::seconds(ec ? 0 : 2 * (size >> 20));
}

// Room the conversion may take beyond the file's own size (libmdb keeps the
// file's pages, SQLite its cache and journal): a damaged file on which libmdb
// asks for gigabytes ends there instead of taking the machine's memory.
constexpr uint64_t kConversionMemory = 512ull << 20;

const char *const kOutOfMemory =
    "file danneggiato: la sua lettura ha chiesto più memoria di quanta ne serva a un archivio di queste dimensioni";

uint64_t MemoryLimit(const std::string &jetPath)
{
    if (g_hooks.memoryLimit > 0) return g_hooks.memoryLimit;
    std::error_code ec;
    const auto size = fs::file_size(jetPath, ec);
    return kConversionMemory + (ec ? 0 : 4 * uint64_t(size));
}

// The address space the process holds now (the parent's, inherited by the
// child), bytes; 0 when it cannot be read.
uint64_t AddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    if (!(statm >> pages)) return 0;
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

void WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += size_t(n);
    }
}

// Runs ConvertInto in a child process: libmdb loops without end or crashes on
// some damaged files, and neither may take the program with it. Returns the
// reason of a failure, empty on success.
std::string ConvertInChild(const std::string &jetPath, const std::string &temp)
{
    std::chrono::milliseconds limit = TimeLimit(jetPath);
    const uint64_t memory = MemoryLimit(jetPath);
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return "impossibile avviare la conversione";
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return "impossibile avviare la conversione";
    }
    if (pid == 0) {
        close(fds[0]);
        // libmdb's warnings on a damaged file can be endless.
        int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        std::string error;
        // Refused allocations end the reading: libmdb's (GLib's) abort the
        // child, the program's raise bad_alloc. Either way the parent tells
        // the file damaged.
        const uint64_t held = AddressSpace();
        rlimit cap {};
        getrlimit(RLIMIT_AS, &cap);
        // Never above a limit the process already has.
        cap.rlim_cur = cap.rlim_max = std::min<rlim_t>(cap.rlim_max, rlim_t(held + memory));
        if (held == 0 || setrlimit(RLIMIT_AS, &cap) != 0) {
            WriteAll(fds[1], "impossibile limitare la memoria della conversione");
            _exit(1);
        }
        try {
            if (g_hooks.inChild) g_hooks.inChild();
            ConvertInto(jetPath, temp);
        } catch (const std::bad_alloc &) {
            error = kOutOfMemory;
        } catch (const std::exception &e) {
            error = *e.what() ? e.what() : "errore sconosciuto";
        } catch (...) {
            error = "errore sconosciuto";
        }
        WriteAll(fds[1], error);
        close(fds[1]);
        _exit(error.empty() ? 0 : 1);
    }
    close(fds[1]);

    std::string message;
    bool finished = false;
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        int r = poll(&p, 1, int(std::min<long long>(left.count(), 1000)));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) break;
        if (r == 0) continue;
        char buf[4096];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            finished = true;  // the child closed its end: it has ended or is ending
            break;
        }
        message.append(buf, size_t(n));
    }
    close(fds[0]);
    if (!finished) kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished) {
        long long seconds = (limit.count() + 999) / 1000;
        return "la lettura del file non si è conclusa entro " + std::to_string(seconds) +
               " secondi: il file è probabilmente danneggiato";
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && message.empty()) return "";
    if (!message.empty()) return message;
    return "file danneggiato: la sua lettura si è interrotta in modo anomalo";
}

} // namespace

namespace jet_import {

void SetConversionHooks(const ConversionHooks &hooks) { g_hooks = hooks; }

} // namespace jet_import

void ConvertJetToSqlite(const std::string &jetPath, const std::string &sqlitePath, const std::string &password)
{
    (void)password;  // libmdb reads a protected database without it
    std::string fileName = fs::path(jetPath).filename().string();
    auto fail = [&](const std::string &reason) -> void {
        throw EDatabaseError("Impossibile convertire l'archivio \"" + fileName + "\": " + reason);
    };
    if (!IsJetDatabaseFile(jetPath)) fail("il file non esiste o non è un archivio Jet");

    fs::path target(sqlitePath);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / (target.filename().string() + ".tmp-XXXXXX")).string();
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    int fd = mkstemp(tmpl.data());
    if (fd < 0) fail("impossibile creare un file temporaneo in " + folder.string());
    close(fd);
    std::string temp = tmpl.data();
    auto removeTemp = [&]() {
        std::error_code ec;
        fs::remove(temp, ec);
        fs::remove(temp + "-journal", ec);
    };

    std::string error = ConvertInChild(jetPath, temp);
    if (error.empty()) {
        // The target may be the Jet file itself: it is replaced only now.
        std::error_code ec;
        fs::rename(temp, target, ec);
        if (ec) error = "impossibile sostituire " + target.string() + ": " + ec.message();
    }
    if (!error.empty()) {
        removeTemp();
        fail(error);
    }
}

} // namespace kelvo::db

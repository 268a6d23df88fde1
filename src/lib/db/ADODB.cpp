/*
 * Keeps query results in memory and lets datasets browse, filter, sort and edit them, with changes
 * written to SQLite through the connection. A dataset turns its command text into SQL with
 * positional marks, the connection runs it, and the rows land in a row store. On top of the store
 * a dataset has its own view, a list of pointers to the rows that pass its filters, and a cursor
 * that indexes this view. Clones share one store, so an insert or delete is also carried into the
 * views of its other users. Edits reach the database first and the store after the statement has
 * succeeded. After a new store is attached, the filter must be compiled before the view is
 * rebuilt.
 */
#include "ADODB.h"

#include "ADOFilter.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <map>

namespace kelvo::db {

// One row of the client-side store. Rows are never freed while the store
// lives, so views and bookmarks may point at them; a deleted row is marked.
struct ADORow {
    // Unique within the store and never reused, because it comes from nextId. Bookmarks hold this
    // number instead of a position, so they survive sorting and filtering.
    int64_t id = 0;
    // One value per column; the column of a field is its FieldNo minus one.
    std::vector<Variant> values;
    // Set after the DELETE succeeded. RowVisible rejects a marked row, so rebuilding a view does
    // not bring it back.
    bool deleted = false;
};

// The rows of one execution of a command, shared by a dataset and its clones.
struct ADORowStore {
    // Goes into bookmarks as their source. Clones share it and so understand each other's
    // bookmarks; a requery makes a new store, and older bookmarks stop matching.
    uint64_t token = 0;
    std::vector<ColumnInfo> columns;
    std::vector<bool> readOnly;    // per column: expression or auto-increment column
    std::vector<bool> autoInc;     // per column: the database assigns it
    // Held by pointer so that a row keeps its address when the vector grows; the views store raw
    // pointers to these rows.
    std::vector<std::unique_ptr<ADORow>> rows;
    int64_t nextId = 1;
    // Datasets attached to this store, not owned. AttachStore and DetachStore keep the list, and
    // row inserts and deletes walk it to update the views.
    std::vector<TCustomADODataSet *> users;

    // The store keeps ownership of the returned row. No view is touched here: when datasets are
    // already attached, AddRowToViews has to follow.
    ADORow *Add(std::vector<Variant> values)
    {
        auto row = std::make_unique<ADORow>();
        row->id = nextId++;
        row->values = std::move(values);
        rows.push_back(std::move(row));
        return rows.back().get();
    }
    // Case is ignored and the first match wins, so of two columns with the same name the later one
    // can't be reached by name. Returns -1 when there is none.
    int ColumnIndex(const std::string &name) const
    {
        for (size_t i = 0; i < columns.size(); ++i)
            if (SameText(columns[i].name, name)) return int(i);
        return -1;
    }
};

namespace {

// Numbers the stores of the whole process, those of Fetch and of OpenSchema alike. It is atomic so
// that stores made on different threads get different tokens.
std::atomic<uint64_t> g_storeToken{1};

// Raised by CheckTextLengths before any SQL of the write has run.
constexpr const char *STooLong =
    "Il campo è troppo piccolo per accettare la quantità di dati che si è tentato di aggiungere. "
    "Provare a inserire o incollare una quantità minore di dati.";
// Raised when an UPDATE that looks for the row by its last read key values touches no row.
constexpr const char *SRowNotFoundUpdate =
    "Impossibile trovare la riga da aggiornare: potrebbe essere stata modificata o eliminata dall'ultima lettura.";
constexpr const char *SRowNotFoundDelete =
    "Impossibile trovare la riga da eliminare: potrebbe essere stata modificata o eliminata dall'ultima lettura.";

// Puts a name in brackets and doubles a closing bracket inside it: "a]b" becomes "[a]]b]".
std::string Quote(const std::string &name) { return "[" + ReplaceAll(name, "]", "]]") + "]"; }

// Used for map keys, so that table and column names differing just in case fall into one entry.
std::string Lower(const std::string &s) { return Utf8Fold(s); }

// Type of a column the schema does not describe, from its first value.
FieldType TypeFromValues(const ResultSet &rs, size_t col)
{
    // The first value with a known type decides and later rows are not looked at: Null, 3, "x"
    // gives Integer.
    for (const auto &row : rs.rows) {
        const Variant &v = row[col];
        switch (v.Type()) {
        case VarType::Integer: case VarType::Int64: return FieldType::Integer;
        case VarType::Double: return FieldType::Float;
        case VarType::String: return FieldType::String;
        case VarType::Blob: return FieldType::Blob;
        case VarType::Boolean: return FieldType::Boolean;
        case VarType::DateTime: return FieldType::DateTime;
        default: break;
        }
    }
    // Reached when there are no rows, or when no row has a value of a listed type in this column.
    return FieldType::Unknown;
}

// Two missing values count as equal, and a missing one differs from a present one. A blob differs
// from a non-blob without being compared, so VarCompare sees two blobs or none.
bool ValuesDiffer(const Variant &a, const Variant &b)
{
    if (a.IsNullOrEmpty() || b.IsNullOrEmpty()) return a.IsNullOrEmpty() != b.IsNullOrEmpty();
    if ((a.Type() == VarType::Blob) != (b.Type() == VarType::Blob)) return true;
    return VarCompare(a, b) != VarRelation::Equal;
}

// Bytes from 0x80 up are accepted so that UTF-8 letters stay inside a name. The argument is
// unsigned because the character functions are undefined for negative values.
bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool IsNameChar(unsigned char c) { return std::isalnum(c) || c == '_' || c >= 0x80; }

} // namespace

// Replaces named parameters by "?" and adds their names to the list in the order of the marks. "A
// = :id AND B = ?" becomes "A = ? AND B = ?" with the names "id" and "Param2". String literals,
// bracketed names, text between # marks and comments are copied unread, so a colon or question
// mark inside them is no parameter. The list is not cleared first, and numbering of unnamed marks
// counts what it already holds.
std::string ParseSqlParameters(const std::string &sql, std::vector<std::string> &names)
{
    std::string out;
    out.reserve(sql.size());
    size_t i = 0, n = sql.size();
    // Copies from the current position up to end and continues there; end must lie beyond i, or
    // the loop would not advance.
    auto copyUntil = [&](size_t end) {
        out.append(sql, i, end - i);
        i = end;
    };
    while (i < n) {
        char c = sql[i];
        if (c == '\'' || c == '"') {
            size_t j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is an escaped one: in 'it''s :x' the literal goes on, and :x
                    // stays text.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n, and the minimum keeps the end inside the text.
            copyUntil(std::min(n, j + 1));
        } else if (c == '[') {
            size_t j = sql.find(']', i + 1);
            copyUntil(j == std::string::npos ? n : j + 1);
        } else if (c == '#') {
            size_t j = sql.find('#', i + 1);
            copyUntil(j == std::string::npos ? n : j + 1);
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            // The newline is left for the next round, which copies it like an ordinary character.
            copyUntil(j == std::string::npos ? n : j);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            size_t j = sql.find("*/", i + 2);
            copyUntil(j == std::string::npos ? n : j + 2);
        } else if (c == '?') {
            // The number counts named parameters too: a "?" after one ":id" is called Param2.
            names.push_back("Param" + std::to_string(names.size() + 1));
            out += '?';
            ++i;
        } else if (c == ':') {
            // A doubled colon is an escape and leaves a single one: "a::b" gives "a:b" and no
            // parameter.
            if (i + 1 < n && sql[i + 1] == ':') {
                out += ':';
                i += 2;
            } else if (i + 1 < n && IsNameStart((unsigned char)sql[i + 1])) {
                size_t j = i + 1;
                while (j < n && IsNameChar((unsigned char)sql[j])) ++j;
                // A name used twice is listed twice, because the marks are bound by position and
                // each needs its own value.
                names.push_back(sql.substr(i + 1, j - i - 1));
                out += '?';
                i = j;
            } else {
                // A colon before a digit, a blank or the end of the text is not a parameter and
                // stays.
                out += ':';
                ++i;
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// TADOConnection

TADOConnection::TADOConnection() = default;

// Datasets may outlive the connection. Clearing their pointer here keeps their own destructors
// from calling RemoveDataSet on a destroyed object.
TADOConnection::~TADOConnection()
{
    try {
        Close();
    } catch (...) {
        // nothing can be reported from a destructor
    }
    for (TCustomADODataSet *ds : dataSets_) ds->connection_ = nullptr;
    dataSets_.clear();
}

// A new value closes the connection and with it the attached datasets; setting the same value
// again leaves them open.
void TADOConnection::SetConnectionString(std::string value)
{
    if (value == connectionString_) return;
    Close();
    connectionString_ = std::move(value);
}

// Takes the value after "data source=", whatever its case, up to the next semicolon, and strips
// one pair of double quotes. For Provider=x;Data Source="C:\a.db";Mode=y it gives C:\a.db. Empty
// when the entry is absent, which Open reports as an error.
std::string TADOConnection::FileName() const
{
    std::string lower = Utf8Lower(connectionString_);
    size_t p = lower.find("data source=");
    if (p == std::string::npos) return "";
    // 12 is the length of "data source=". The position is found in the lower-case copy, but the
    // value is cut from the original to keep its case.
    size_t start = p + 12;
    size_t end = connectionString_.find(';', start);
    std::string v = connectionString_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}

void TADOConnection::SetConnected(bool value)
{
    if (value)
        Open();
    else
        Close();
}

// Does nothing when already connected, so the methods that need a database call it freely. A
// missing file is an error here and is not created.
void TADOConnection::Open()
{
    if (Connected()) return;
    errors_.clear();
    std::string path = FileName();
    if (Trim(path).empty()) {
        RaiseError("Stringa di connessione non valida: manca il file del database (\"Data Source\").", 0);
    }
    // An in-memory database and a "file:" URI are not plain paths, so the check on the file system
    // is skipped for them.
    bool special = path == ":memory:" || StartsWith(path, "file:");
    std::error_code ec;
    // The overload with an error code does not throw; a path that can't be examined ends in the
    // same "not found" error.
    if (!special && !std::filesystem::exists(path, ec))
        RaiseError("Impossibile trovare il file \"" + path + "\".", 0);
    try {
        db_.Open(path, mode_ == cmRead, /*create*/ false);
    } catch (const EADOError &) {
        // Copied before rethrowing, so that a handler of the exception finds the details in the
        // connection's own error list.
        errors_ = db_.Errors();
        throw;
    }
}

// Datasets are closed while the database is still open, then told that the connection is gone.
void TADOConnection::Close()
{
    if (!Connected()) return;
    // Closing a dataset can change the list, so the loop runs over a copy. The search in the live
    // list skips datasets that have left it meanwhile.
    std::vector<TCustomADODataSet *> sets = dataSets_;
    for (TCustomADODataSet *ds : sets)
        if (std::find(dataSets_.begin(), dataSets_.end(), ds) != dataSets_.end()) ds->Close();
    db_.Close();
    // Copied again because the closings above may have changed the list.
    sets = dataSets_;
    for (TCustomADODataSet *ds : sets) ds->ConnectionClosed();
}

// Runs one database call with a fresh error list. On EADOError the database's errors are copied to
// the connection and the exception goes on; other exceptions pass through and leave the list
// empty. It does not open the connection, so callers do that first.
template <class F> auto TADOConnection::Guard(F &&f) -> decltype(f())
{
    errors_.clear();
    try {
        return f();
    } catch (const EADOError &) {
        errors_ = db_.Errors();
        throw;
    }
}

// Opens the connection on demand. CommitTrans and RollbackTrans do not, since without a connection
// there is no transaction to end.
int TADOConnection::BeginTrans()
{
    Open();
    return Guard([&] { return db_.BeginTrans(); });
}

void TADOConnection::CommitTrans()
{
    Guard([&] { db_.CommitTrans(); });
}

void TADOConnection::RollbackTrans()
{
    Guard([&] { db_.RollbackTrans(); });
}

int64_t TADOConnection::Execute(const std::string &sql, const std::vector<Variant> &params)
{
    return ExecuteStatement(sql, params);
}

ResultSet TADOConnection::Query(const std::string &sql, const std::vector<Variant> &params)
{
    Open();
    return Guard([&] { return db_.Query(sql, params); });
}

// Returns the number of affected rows; the row writers treat zero as "row not found".
int64_t TADOConnection::ExecuteStatement(const std::string &sql, const std::vector<Variant> &params)
{
    Open();
    return Guard([&] { return db_.Execute(sql, params); });
}

// Never returns. The error list is replaced by this single entry before the throw, so the list and
// the exception tell the same thing.
void TADOConnection::RaiseError(const std::string &message, int32_t nativeError)
{
    errors_ = {DbError{message, std::to_string(nativeError), nativeError}};
    throw EADOError(message, nativeError);
}

// A dataset is listed once, however often it is added; otherwise Close would visit it twice.
void TADOConnection::AddDataSet(TCustomADODataSet *ds)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), ds) == dataSets_.end()) dataSets_.push_back(ds);
}

void TADOConnection::RemoveDataSet(TCustomADODataSet *ds)
{
    dataSets_.erase(std::remove(dataSets_.begin(), dataSets_.end(), ds), dataSets_.end());
}

namespace {

// Gives the number shown in the DATA_TYPE column of the schema rows. Field types not listed give
// 0.
int AdoDataType(FieldType t)
{
    switch (t) {
    case FieldType::String: case FieldType::Memo: return 130;  // adWChar
    case FieldType::Integer: case FieldType::AutoInc: return 3;  // adInteger
    case FieldType::SmallInt: return 2;
    case FieldType::Byte: return 17;
    case FieldType::Boolean: return 11;
    case FieldType::Float: return 5;
    case FieldType::Currency: return 6;
    case FieldType::DateTime: return 7;
    case FieldType::Blob: return 128;
    case FieldType::Guid: return 72;
    default: return 0;
    }
}

// A restriction that is absent, null or an empty text excludes nothing. With the array (Null,
// Null, "Orders"), index 2 admits just that table and index 3, beyond the end, admits any column.
bool RestrictionMatches(const Variant &restrictions, int index, const std::string &value)
{
    if (!restrictions.IsArray() || index >= restrictions.ArrayCount()) return true;
    const Variant &r = restrictions[index];
    if (r.IsNullOrEmpty() || r.AsString().empty()) return true;
    return SameText(r.AsString(), value);
}

} // namespace

// Builds a row store by hand from the table descriptions and passes it to the dataset, which then
// opens on it without running a command. Just the column schema is supported.
void TADOConnection::OpenSchema(TSchemaInfo schema, const Variant &restrictions, const Variant &, TADODataSet &dataSet)
{
    if (schema != siColumns) throw EDatabaseError("Schema non supportato.");
    Open();
    auto store = std::make_shared<ADORowStore>();
    store->token = g_storeToken++;
    auto col = [&](const char *name, FieldType type, int size = 0) {
        ColumnInfo c;
        c.name = name;
        c.type = type;
        c.size = size;
        store->columns.push_back(c);
    };
    // The order of these calls fixes the column positions; the values given to Add below must
    // follow the same order.
    col("TABLE_CATALOG", FieldType::String, 128);
    col("TABLE_SCHEMA", FieldType::String, 128);
    col("TABLE_NAME", FieldType::String, 128);
    col("COLUMN_NAME", FieldType::String, 128);
    col("ORDINAL_POSITION", FieldType::Integer);
    col("COLUMN_HASDEFAULT", FieldType::Boolean);
    col("COLUMN_DEFAULT", FieldType::Memo);
    col("IS_NULLABLE", FieldType::Boolean);
    col("DATA_TYPE", FieldType::Integer);
    col("CHARACTER_MAXIMUM_LENGTH", FieldType::Integer);
    // Both lists need one entry per column, because they are read by column index. Marking the
    // columns read-only suits rows that belong to no table.
    store->readOnly.assign(store->columns.size(), true);
    store->autoInc.assign(store->columns.size(), false);
    std::vector<std::string> tables = Guard([&] { return db_.TableNames(); });
    for (const std::string &table : tables) {
        if (!RestrictionMatches(restrictions, 2, table)) continue;
        std::vector<TableColumn> cols = Guard([&] { return db_.TableColumns(table); });
        int ordinal = 0;
        for (const TableColumn &c : cols) {
            // Counted before the restriction is tested, so a column keeps its place in the table:
            // the third column asked for alone still reports 3.
            ++ordinal;
            if (!RestrictionMatches(restrictions, 3, c.name)) continue;
            store->Add({Variant::Null(), Variant::Null(), Variant(table), Variant(c.name), Variant(ordinal),
                        Variant(!c.defaultExpr.empty()),
                        c.defaultExpr.empty() ? Variant::Null() : Variant(c.defaultExpr), Variant(!c.notNull),
                        Variant(AdoDataType(c.type)), c.size > 0 ? Variant(c.size) : Variant::Null()});
        }
    }
    // The order matters: SetConnection refuses an open dataset, and Open takes the pending store
    // in place of a query.
    dataSet.Close();
    dataSet.SetConnection(this);
    dataSet.pendingStore_ = store;
    dataSet.Open();
}

// ---------------------------------------------------------------------------
// Properties and the recordset

TADOProperty &TADOProperties::Item(const std::string &name)
{
    // An unknown name is not an error: the property is created on first use. The items are held by
    // pointer, so references handed out earlier stay valid when the list grows.
    for (auto &p : items_)
        if (SameText(p->Name(), name)) return *p;
    items_.push_back(std::make_unique<TADOProperty>(name));
    return *items_.back();
}

int TADORecordset::FieldCount() const
{
    return ds_.store_ ? int(ds_.store_->columns.size()) : 0;
}

// The ordinal counts from 0, while field numbers count from 1.
TADORecordsetField TADORecordset::Fields(int ordinal)
{
    if (ordinal < 0 || ordinal >= FieldCount())
        throw EDatabaseError("Campo " + std::to_string(ordinal) + " non presente nel recordset.");
    return TADORecordsetField(*this, ordinal);
}

TADORecordsetField TADORecordset::Fields(const std::string &name)
{
    // Without a store, as in a closed dataset, any name ends in the error below.
    int idx = ds_.store_ ? ds_.store_->ColumnIndex(name) : -1;
    if (idx < 0) throw EDatabaseError("Campo \"" + name + "\" non presente nel recordset.");
    return TADORecordsetField(*this, idx);
}

void TADORecordset::Update() { ds_.RecordsetUpdate(); }

const std::string &TADORecordsetField::Name() const { return rs_->ds_.store_->columns[size_t(ordinal_)].name; }

Variant TADORecordsetField::Value() const
{
    // Read through the dataset's field instead of the stored row. A column for which the dataset
    // has no data field gives Null.
    for (const auto &f : rs_->ds_.Fields())
        if (f->FieldKind() == fkData && f->FieldNo() == ordinal_ + 1) return f->Value();
    return Variant::Null();
}

void TADORecordsetField::AppendChunk(const Bytes &chunk) { rs_->ds_.RecordsetAppendChunk(ordinal_, chunk); }

// ---------------------------------------------------------------------------
// TCustomADODataSet

TCustomADODataSet::TCustomADODataSet() : masterLink_(*this), recordset_(*this)
{
    // The link gets the address of the list itself, so it sees the parameters that ParseParameters
    // later rebuilds in place.
    masterLink_.SetParams(&params_);
    masterLink_.OnMasterChange = [this] { MasterChanged(); };
    masterLink_.OnMasterDisable = [this] { MasterDisabled(); };
}

// Closes first, while store and connection are still there. The link's handlers are then removed
// because they capture this object, and leaving the store's user list keeps clones from updating a
// view that no longer exists.
TCustomADODataSet::~TCustomADODataSet()
{
    CloseForDestroy();
    masterLink_.OnMasterChange = nullptr;
    masterLink_.OnMasterDisable = nullptr;
    DetachStore();
    if (connection_) connection_->RemoveDataSet(this);
}

// Refused while open, because the rows and pending edits belong to the old connection. Both
// connections' lists are kept in step; null just detaches.
void TCustomADODataSet::SetConnection(TADOConnection *connection)
{
    if (connection == connection_) return;
    if (Active()) DatabaseError("Cannot perform this operation on an open dataset");
    if (connection_) connection_->RemoveDataSet(this);
    connection_ = connection;
    if (connection_) connection_->AddDataSet(this);
}

// The same text is ignored and leaves the dataset open. A new one closes it, since rows and fields
// belong to the old command.
void TCustomADODataSet::SetCommandText(const std::string &text)
{
    if (text == commandText_) return;
    Close();
    commandText_ = text;
    ParseParameters();
}

void TCustomADODataSet::SetCommandType(TCommandType type)
{
    if (type == commandType_) return;
    Close();
    commandType_ = type;
    ParseParameters();
}

// Rebuilds the parameter list from the command text and keeps the values of parameters that are
// still there. Table commands have no parameters, so their list ends up empty.
void TCustomADODataSet::ParseParameters()
{
    std::vector<std::string> names;
    if (commandType_ == cmdText || commandType_ == cmdUnknown) ParseSqlParameters(commandText_, names);
    TParams old = params_;
    params_.Clear();
    std::map<std::string, int> seen;
    for (const std::string &name : names) {
        TParam &p = params_.Add(name);
        // The k-th parameter of a name keeps the value of the k-th of the old list.
        int k = seen[Lower(name)]++;
        // k drops just on entries with the same name, since the name is tested first. For k = 1
        // the first match is passed over and the second taken; a parameter with no counterpart
        // stays without a value.
        for (const TParam &o : old)
            if (SameText(o.Name(), name) && k-- == 0) {
                p.SetValue(o.Value());
                p.SetDataType(o.DataType());
                break;
            }
    }
    // A parameterised detail follows the master fields named like its parameters.
    if (MasterFields().empty()) masterLink_.RefreshFields();
}

// The check comes first: a dataset that followed itself through a chain of masters would trigger
// its own updates without end.
void TCustomADODataSet::SetDataSource(TDataSource *dataSource)
{
    if (dataSource && dataSource->IsLinkedTo(this)) DatabaseError("Circular datalinks are not allowed");
    masterLink_.SetDataSource(dataSource);
}

void TCustomADODataSet::SetMasterFields(const std::string &names) { masterLink_.SetFieldNames(names); }

// The names also become the ascending sort: the fields A and B give "A, B". They are kept apart
// from it because the master link uses them as the detail's key fields.
void TCustomADODataSet::SetIndexFieldNames(const std::string &names)
{
    indexFieldNames_ = names;
    std::string sort;
    for (const std::string &n : SplitFieldList(names)) sort += (sort.empty() ? "" : ", ") + n;
    SetSort(sort);
}

// While closed the text is just remembered, and the view is sorted when the dataset opens. When
// open, the view is refilled from the store first, so nothing of an earlier sort remains.
void TCustomADODataSet::SetSort(const std::string &sort)
{
    sort_ = sort;
    if (!Active()) return;
    // Rows with equal keys keep the order in which they were read.
    RebuildView(true);
    // The current row may be the same, but its position has changed.
    CursorMoved();
}

// Needs an attached store to resolve column names to indexes, and has to run again after each
// change of store. Without an active filter text it leaves no compiled filter, which RowVisible
// takes as "accept".
void TCustomADODataSet::CompileFilter()
{
    compiledFilter_.reset();
    if (!Filtered() || Trim(Filter()).empty() || !store_) return;
    // The lambda holds its own reference, so the columns it reads live as long as the compiled
    // filter.
    auto store = store_;
    compiledFilter_ = std::make_unique<TADOFilter>(Filter(), [store](const std::string &name, TADOFilter::Column &c) {
        int idx = store->ColumnIndex(name);
        if (idx < 0) return false;
        c.index = idx;
        c.type = store->columns[size_t(idx)].type;
        return true;
    });
}

// On an open, filtered dataset the text takes effect at once and the cursor goes to the first row.
// Otherwise it is stored uncompiled, so a mistake in it shows up when the filter is switched on or
// the dataset opens.
void TCustomADODataSet::SetFilter(const std::string &text)
{
    if (Active() && Filtered()) {
        CheckBrowseMode();
        std::string old = Filter();
        TDataSet::SetFilter(text);
        try {
            CompileFilter();
        } catch (...) {
            // CompileFilter had already dropped the old filter, so restoring the text is not
            // enough: it is compiled again before the error goes on.
            TDataSet::SetFilter(old);
            CompileFilter();
            throw;
        }
        RebuildView(false);
        First();
    } else {
        TDataSet::SetFilter(text);
    }
}

void TCustomADODataSet::SetFiltered(bool value)
{
    if (Active()) {
        CheckBrowseMode();
        if (value == Filtered()) return;
        TDataSet::SetFiltered(value);
        try {
            CompileFilter();
        } catch (...) {
            // !value is the former state, because equal values have returned above.
            TDataSet::SetFiltered(!value);
            CompileFilter();
            throw;
        }
        RebuildView(false);
        First();
    } else {
        TDataSet::SetFiltered(value);
    }
}

bool TCustomADODataSet::CanModify() const
{
    return lockType_ != ltReadOnly && connection_ && connection_->Mode() != cmRead;
}

std::string TCustomADODataSet::BaseTableName(const std::string &fieldName) const
{
    TField *f = FindField(fieldName);
    return f ? f->BaseTableName() : "";
}

void TCustomADODataSet::RequireConnection() const
{
    if (!connection_) DatabaseError("Connessione al database non assegnata");
}

// A table command is turned into a query on the trimmed, quoted name: " Orders " gives SELECT *
// FROM [Orders].
std::string TCustomADODataSet::SelectText() const
{
    if (commandType_ == cmdTable || commandType_ == cmdTableDirect) return "SELECT * FROM " + Quote(Trim(commandText_));
    return commandText_;
}

// Returns the SQL to run and the values for its marks, in the same order. The parameter list came
// from the same parse of the same text, so index i fits on both sides; a missing parameter is sent
// as Null.
std::string TCustomADODataSet::StatementText(std::vector<Variant> &values) const
{
    values.clear();
    if (commandType_ == cmdTable || commandType_ == cmdTableDirect) return SelectText();
    std::vector<std::string> names;
    std::string sql = ParseSqlParameters(commandText_, names);
    for (size_t i = 0; i < names.size(); ++i)
        values.push_back(int(i) < params_.Count() ? params_[int(i)].Value() : Variant::Null());
    return sql;
}

// Runs the command and turns the result into a new store that is not yet attached, so the caller's
// current rows stay untouched if this throws. columnsOnly saves the rows of a table command; a
// command given as SQL text is run in full.
std::shared_ptr<ADORowStore> TCustomADODataSet::Fetch(bool columnsOnly)
{
    RequireConnection();
    if (Trim(commandText_).empty()) DatabaseError("Comando SQL non assegnato");
    std::vector<Variant> values;
    std::string sql = StatementText(values);
    // The columns of a table are known without reading its rows.
    if (columnsOnly && (commandType_ == cmdTable || commandType_ == cmdTableDirect)) sql += " WHERE 1 = 0";
    ResultSet rs = connection_->Query(sql, values);
    auto store = std::make_shared<ADORowStore>();
    store->token = g_storeToken++;
    // SQLite makes the names of a nested join unique with ":1", ":2"...;
    // Jet names them after the column, and tells columns with the same name
    // apart by their table.
    for (ColumnInfo &c : rs.columns) {
        // Just a colon followed by nothing but digits up to the end is cut: "ID:1" becomes "ID",
        // while "a:b" stays.
        size_t colon = c.name.rfind(':');
        if (colon != std::string::npos && colon + 1 < c.name.size() &&
            std::all_of(c.name.begin() + long(colon) + 1, c.name.end(), [](char ch) { return std::isdigit((unsigned char)ch); }))
            c.name = c.name.substr(0, colon);
    }
    // Counted after the suffixes are gone, so duplicates are seen. Two "ID" columns of the tables
    // A and B become "A.ID" and "B.ID"; one without a base table keeps its plain name.
    std::map<std::string, int> count;
    for (const ColumnInfo &c : rs.columns) ++count[Lower(c.name)];
    // Each base table is described once. A failed description is kept as an empty list and not
    // tried again.
    std::map<std::string, std::vector<TableColumn>> tables;
    for (size_t i = 0; i < rs.columns.size(); ++i) {
        ColumnInfo c = rs.columns[i];
        if (count[Lower(c.name)] > 1 && !c.baseTable.empty()) c.name = c.baseTable + "." + c.name;
        // Needs the fetched rows, so it has to happen before they are moved into the store below.
        if (c.type == FieldType::Unknown) c.type = TypeFromValues(rs, i);
        bool autoInc = false;
        if (!c.baseTable.empty()) {
            auto it = tables.find(c.baseTable);
            if (it == tables.end()) {
                std::vector<TableColumn> cols;
                try {
                    cols = connection_->Database().TableColumns(c.baseTable);
                } catch (const Exception &) {
                    // a view or a table that cannot be described: no key information
                }
                it = tables.emplace(c.baseTable, std::move(cols)).first;
            }
            for (const TableColumn &tc : it->second)
                if (SameText(tc.name, c.baseColumn)) autoInc = tc.autoIncrement;
        }
        store->columns.push_back(c);
        // A column can be written when its table and column are known and the database does not
        // assign it. The three lists grow together and share the column index.
        store->readOnly.push_back(c.baseTable.empty() || c.baseColumn.empty() || autoInc);
        store->autoInc.push_back(autoInc);
    }
    for (auto &row : rs.rows) store->Add(std::move(row));
    return store;
}

// Leaves the previous store and registers with the new one. The view is empty afterwards, so
// callers go on with CompileFilter and RebuildView.
void TCustomADODataSet::AttachStore(std::shared_ptr<ADORowStore> store)
{
    DetachStore();
    store_ = std::move(store);
    if (store_) store_->users.push_back(this);
    recordset_.chunked_.assign(store_ ? store_->columns.size() : 0, false);
}

// Releasing the store may free its rows if this was the last holder, so the view, the cursor and
// the inserted row, which refer to them, are dropped with it.
void TCustomADODataSet::DetachStore()
{
    if (store_) store_->users.erase(std::remove(store_->users.begin(), store_->users.end(), this), store_->users.end());
    store_.reset();
    view_.clear();
    cur_ = -1;
    insertedRow_ = nullptr;
}

// While opening, the rows already fetched supply the columns. Otherwise a fetch for the columns is
// made, so the definitions can be had from a closed dataset.
void TCustomADODataSet::InternalInitFieldDefs()
{
    FieldDefs().Clear();
    std::shared_ptr<ADORowStore> store = pendingStore_ ? pendingStore_ : Fetch(true);
    for (size_t i = 0; i < store->columns.size(); ++i) {
        const ColumnInfo &c = store->columns[i];
        TFieldDef d;
        d.Name = c.name;
        d.DataType = c.type;
        d.Size = c.type == FieldType::String ? c.size : 0;
        // Field numbers start at 1; code that reads row values subtracts 1 again.
        d.FieldNo = int(i) + 1;
        d.ReadOnly = store->readOnly[i];
        d.BaseTable = c.baseTable;
        d.BaseColumn = c.baseColumn;
        FieldDefs().Add(d);
    }
}

// Takes a store prepared by Clone or OpenSchema, or else runs the command. Then come field
// definitions, filter, detail filter and view, in this order, because each step needs the ones
// before it.
void TCustomADODataSet::InternalOpen()
{
    std::shared_ptr<ADORowStore> store;
    if (pendingStore_) {
        store = std::move(pendingStore_);
        pendingStore_.reset();
    } else {
        // The master's values must be in the parameters before the query runs, or the detail would
        // open on the wrong rows.
        if (params_.Count() > 0 && MasterDataSource()) SetParamsFromMaster();
        store = Fetch();
    }
    AttachStore(store);
    pendingStore_ = store;  // the field definitions come from these rows
    try {
        InternalInitFieldDefs();
    } catch (...) {
        // A store left pending would be taken by the next Open in place of a fresh query.
        pendingStore_.reset();
        throw;
    }
    pendingStore_.reset();
    CompileFilter();
    detailFilterActive_ = false;
    detailFilter_.clear();
    SetDetailFilter();
    // Needed even after SetDetailFilter, which rebuilds the view just when the filter changed and
    // the dataset is active.
    RebuildView(false);
}

void TCustomADODataSet::InternalClose()
{
    DetachStore();
    // The compiled filter holds a reference to the store, so the rows could not be freed while it
    // exists.
    compiledFilter_.reset();
    detailFilter_.clear();
    detailFilterActive_ = false;
    sortKeys_.clear();
}

// --- the view: the store's rows that pass the detail filter and the filter, in order

bool TCustomADODataSet::RowVisible(ADORow *row)
{
    // The tests run from deleted mark to detail filter, filter text and event handler. The handler
    // therefore sees just the rows that passed the others.
    if (row->deleted) return false;
    if (detailFilterActive_)
        for (const auto &[col, value] : detailFilter_) {
            // A master without a key value has no details: not even rows whose own key is null are
            // shown.
            if (value.IsNullOrEmpty()) return false;
            if (size_t(col) >= row->values.size() || !SameJetValue(row->values[size_t(col)], value)) return false;
        }
    if (Filtered()) {
        if (compiledFilter_ && !compiledFilter_->Matches(row->values)) return false;
        if (OnFilterRecord) {
            // While set, field reads go to this row and not to the cursor's row. The former value
            // is put back on both ways out, so a nested evaluation does not disturb an outer one.
            ADORow *saved = filterRow_;
            filterRow_ = row;
            bool accept = true;
            try {
                RowReadScope scope(*this, dsFilter);
                CalculateFields();
                OnFilterRecord(*this, accept);
            } catch (...) {
                filterRow_ = saved;
                throw;
            }
            filterRow_ = saved;
            if (!accept) return false;
        }
    }
    return true;
}

// Refills the view in store order, sorts it and sets the cursor. With keepCurrent the cursor
// follows its row; if that row is no longer visible, or nothing is kept, it goes to the first row,
// and to -1 in an empty view.
void TCustomADODataSet::RebuildView(bool keepCurrent)
{
    // The row is noted before the view is cleared, because the index means nothing in the new one.
    ADORow *current = (keepCurrent && cur_ >= 0 && size_t(cur_) < view_.size()) ? view_[size_t(cur_)] : nullptr;
    view_.clear();
    if (store_)
        for (const auto &row : store_->rows)
            if (RowVisible(row.get())) view_.push_back(row.get());
    ApplySort();
    // Set after sorting: until here cur_ is still an index into the old view.
    cur_ = current ? IndexOfRow(current) : -1;
    if (cur_ < 0 && !view_.empty()) cur_ = 0;
}

// Reads the sort text into column and direction pairs, then orders the view. "[Name] desc, Code"
// gives Name descending, then Code ascending. An unknown column is an error; an empty text leaves
// the store's order.
void TCustomADODataSet::ApplySort()
{
    sortKeys_.clear();
    if (!store_) return;
    for (const std::string &part : SplitString(sort_, ',')) {
        std::string item = Trim(part);
        if (item.empty()) continue;
        bool desc = false;
        std::string upper = Utf8Upper(item);
        if (EndsWith(upper, " DESC")) {
            desc = true;
            // 5 is the length of " DESC", as 4 is that of " ASC" below. The cut is made in the
            // original text and not in its upper-case copy.
            item = Trim(item.substr(0, item.size() - 5));
        } else if (EndsWith(upper, " ASC")) {
            item = Trim(item.substr(0, item.size() - 4));
        }
        if (item.size() >= 2 && item.front() == '[' && item.back() == ']') item = item.substr(1, item.size() - 2);
        int idx = store_->ColumnIndex(item);
        if (idx < 0) DatabaseError("Field '" + item + "' not found");
        sortKeys_.push_back({idx, desc});
    }
    if (sortKeys_.empty()) return;
    ADORow *current = cur_ >= 0 && size_t(cur_) < view_.size() ? view_[size_t(cur_)] : nullptr;
    auto keys = sortKeys_;
    // The first differing key decides, with its sign turned for a descending one. Rows equal in
    // all keys compare as false both ways, as the sort demands, and keep their order.
    std::stable_sort(view_.begin(), view_.end(), [&keys](const ADORow *a, const ADORow *b) {
        for (const auto &[col, desc] : keys) {
            int c = CompareJetValues(a->values[size_t(col)], b->values[size_t(col)]);
            if (c != 0) return desc ? c > 0 : c < 0;
        }
        return false;
    });
    if (current) cur_ = IndexOfRow(current);
}

int TCustomADODataSet::IndexOfRow(const ADORow *row) const
{
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i] == row) return int(i);
    return -1;
}

// Any index is accepted: with 3 rows 7 becomes 2 and -5 becomes 0; an empty view gives -1.
void TCustomADODataSet::SetCurrent(int index)
{
    cur_ = view_.empty() ? -1 : std::clamp(index, 0, int(view_.size()) - 1);
}

// Puts a new store row into the view of each dataset on the store. The calling dataset gets it
// even when its own filter would hide it, so the row just inserted can be made current; the others
// must be active and let it pass.
void TCustomADODataSet::AddRowToViews(ADORow *row)
{
    // Copied because RowVisible can run a filter handler, and that may attach or detach datasets.
    std::vector<TCustomADODataSet *> users = store_->users;
    for (TCustomADODataSet *u : users) {
        if (u != this && (!u->Active() || !u->RowVisible(row))) continue;
        size_t pos = u->view_.size();
        if (!u->sortKeys_.empty()) {
            auto keys = u->sortKeys_;
            // Finds the place behind rows with equal keys, where the stable sort would also put
            // the newest row. The comparison must stay the same as in ApplySort.
            auto it = std::upper_bound(u->view_.begin(), u->view_.end(), row, [&keys](const ADORow *a, const ADORow *b) {
                for (const auto &[col, desc] : keys) {
                    int c = CompareJetValues(a->values[size_t(col)], b->values[size_t(col)]);
                    if (c != 0) return desc ? c > 0 : c < 0;
                }
                return false;
            });
            pos = size_t(it - u->view_.begin());
        }
        u->view_.insert(u->view_.begin() + long(pos), row);
        // Keeps the cursor on its row: at 3, with an insert at 1, it moves to 4. A view that was
        // empty has -1 and takes the new row as current.
        if (u->cur_ >= int(pos)) ++u->cur_;
        if (u->cur_ < 0) u->cur_ = int(pos);
    }
}

// Takes the row out of the views but leaves it in the store. A cursor behind it moves down by one;
// a cursor on it stays and so meets the next row. When the last of 3 rows goes, 2 becomes 1, and
// an emptied view ends at -1.
void TCustomADODataSet::RemoveRowFromViews(ADORow *row)
{
    std::vector<TCustomADODataSet *> users = store_->users;
    for (TCustomADODataSet *u : users) {
        int idx = u->IndexOfRow(row);
        if (idx < 0) continue;
        u->view_.erase(u->view_.begin() + idx);
        if (u->cur_ > idx) --u->cur_;
        if (u->cur_ >= int(u->view_.size())) u->cur_ = int(u->view_.size()) - 1;
    }
}

// --- cursor primitives

int TCustomADODataSet::InternalRecordCount() const { return int(view_.size()); }

// Counts from 1; 0 means that there is no current row.
int TCustomADODataSet::InternalRecNo() const { return cur_ + 1; }

void TCustomADODataSet::InternalGotoRecNo(int recNo) { SetCurrent(recNo - 1); }

// The row set by a filter or a lookup takes precedence over the cursor's row. A field number of 0
// wraps to a huge index and so reads as Null, as do fields without a column in the store.
Variant TCustomADODataSet::InternalGetFieldData(const TField &field) const
{
    const ADORow *row = filterRow_ ? filterRow_ : (cur_ >= 0 && size_t(cur_) < view_.size() ? view_[size_t(cur_)] : nullptr);
    size_t col = size_t(field.FieldNo() - 1);
    if (!row || col >= row->values.size()) return Variant::Null();
    return row->values[col];
}

// Empty when no row is current.
TBookmark TCustomADODataSet::InternalGetBookmark() const
{
    if (!store_ || cur_ < 0 || size_t(cur_) >= view_.size()) return {};
    return TBookmark{store_->token, view_[size_t(cur_)]->id};
}

// The row must be in the present view: a bookmark to a row that is filtered out or deleted returns
// false and leaves the cursor alone.
bool TCustomADODataSet::InternalGotoBookmark(const TBookmark &bookmark)
{
    if (!store_ || bookmark.source != store_->token) return false;
    for (size_t i = 0; i < view_.size(); ++i)
        if (view_[i]->id == bookmark.row) {
            cur_ = int(i);
            return true;
        }
    return false;
}

bool TCustomADODataSet::InternalBookmarkValid(const TBookmark &bookmark) const
{
    if (!store_ || bookmark.source != store_->token) return false;
    for (const ADORow *r : view_)
        if (r->id == bookmark.row) return true;
    return false;
}

// Orders by position in the view. If either row is not there, both are compared by row number,
// that is by the order of reading, so positions and numbers are never mixed.
int TCustomADODataSet::InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    auto pos = [this](const TBookmark &bm) -> int64_t {
        if (store_ && bm.source == store_->token)
            for (size_t i = 0; i < view_.size(); ++i)
                if (view_[i]->id == bm.row) return int64_t(i);
        return -1;
    };
    int64_t pa = pos(a), pb = pos(b);
    if (pa < 0 || pb < 0) {
        pa = a.row;
        pb = b.row;
    }
    return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

// --- master and details

void TCustomADODataSet::SetParamsFromMaster()
{
    // Without an active master the parameters keep their present values.
    TDataSet *master = Master();
    if (!master || !master->Active()) return;
    std::vector<std::string> names = SplitFieldList(MasterFields());
    for (int i = 0; i < params_.Count(); ++i) {
        TParam &p = params_[i];
        // Named master fields limit which parameters follow the master; with no names given, any
        // parameter may.
        if (!names.empty() &&
            std::none_of(names.begin(), names.end(), [&](const std::string &n) { return SameText(n, p.Name()); }))
            continue;
        // A parameter for which the master has no field keeps the value it was given.
        if (TField *f = master->FindField(p.Name())) p.SetValue(f->Value());
    }
}

// Compares the master's current key with the filter in use and returns whether it changed. It
// serves details without parameters; those with parameters are narrowed by their query, so their
// filter becomes inactive here.
bool TCustomADODataSet::SetDetailFilter()
{
    std::vector<std::pair<int, Variant>> filter;
    bool active = false;
    if (params_.Count() == 0 && masterLink_.Active() && !masterLink_.Fields().empty() && store_) {
        std::vector<std::string> detailNames = SplitFieldList(indexFieldNames_);
        // Without index fields the detail's columns are taken to be named like the master fields.
        // The two lists are paired by position, and surplus names on either side are ignored.
        if (detailNames.empty()) detailNames = SplitFieldList(MasterFields());
        const auto &masterFields = masterLink_.Fields();
        for (size_t i = 0; i < masterFields.size() && i < detailNames.size(); ++i) {
            int col = store_->ColumnIndex(detailNames[i]);
            if (col < 0) DatabaseError("Field '" + detailNames[i] + "' not found");
            filter.push_back({col, masterFields[i]->Value()});
        }
        active = !filter.empty();
    }
    // Moving to a master row with the same key changes nothing, and the detail then keeps its view
    // and position.
    bool changed = active != detailFilterActive_ || filter.size() != detailFilter_.size();
    for (size_t i = 0; !changed && i < filter.size(); ++i)
        changed = filter[i].first != detailFilter_[i].first || ValuesDiffer(filter[i].second, detailFilter_[i].second);
    // Stored before the rebuild, because RowVisible reads these members.
    detailFilter_ = std::move(filter);
    detailFilterActive_ = active;
    if (changed && Active()) RebuildView(false);
    return changed;
}

// Without parameters the rows are already in memory and just the filter changes; with parameters
// the query has to run again.
void TCustomADODataSet::MasterChanged()
{
    if (!Active()) return;
    if (params_.Count() == 0) {
        CheckBrowseMode();
        if (SetDetailFilter()) First();
    } else {
        SetParamsFromMaster();
        Requery();
    }
}

// With the master gone the detail shows its rows unrestricted again. A detail with parameters
// keeps the rows of its last query.
void TCustomADODataSet::MasterDisabled()
{
    if (!Active() || params_.Count() > 0 || !detailFilterActive_) return;
    CheckBrowseMode();
    detailFilterActive_ = false;
    detailFilter_.clear();
    RebuildView(false);
    First();
}

void TCustomADODataSet::DoOnNewRecord()
{
    // A new detail row takes the master's key in its first index fields.
    if (masterLink_.Active() && !masterLink_.Fields().empty()) {
        // The same pairing of names as in SetDetailFilter, so that the new row will pass the
        // detail filter it was made under.
        std::vector<std::string> detailNames = SplitFieldList(indexFieldNames_);
        if (detailNames.empty()) detailNames = SplitFieldList(MasterFields());
        const auto &masterFields = masterLink_.Fields();
        for (size_t i = 0; i < masterFields.size() && i < detailNames.size(); ++i)
            if (TField *f = FindField(detailNames[i]))
                if (!f->ReadOnly()) f->Assign(*masterFields[i]);
    }
    // Called last, so that whatever runs there finds the master's key already filled in.
    TDataSet::DoOnNewRecord();
}

// --- requery, refresh, clone

void TCustomADODataSet::Requery()
{
    // The fetch precedes the exchange of stores: if the query fails, the old rows remain. Clones
    // stay on the old store and no longer share changes with this dataset.
    CheckBrowseMode();
    std::shared_ptr<ADORowStore> store = Fetch();
    AttachStore(store);
    CompileFilter();
    RebuildView(false);
    First();
}

// Without a usable key, or when the row is gone, the cursor returns to its old position, limited
// to the new number of rows.
void TCustomADODataSet::InternalRefresh()
{
    // Re-reads the rows and returns to the row with the same key.
    std::vector<std::pair<int, Variant>> key;
    if (cur_ >= 0 && size_t(cur_) < view_.size()) {
        std::string table = KeyTable();
        std::vector<std::string> pk;
        try {
            // A failure here just leaves the key empty, and the position is used instead.
            if (!table.empty()) pk = connection_->Database().PrimaryKey(table);
        } catch (const Exception &) {
        }
        for (const std::string &k : pk)
            for (const auto &f : Fields())
                if (f->FieldKind() == fkData && SameText(f->BaseTableName(), table) && SameText(f->BaseColumnName(), k))
                    key.push_back({f->FieldNo() - 1, view_[size_t(cur_)]->values[size_t(f->FieldNo() - 1)]});
    }
    // Saved now because AttachStore resets the cursor. The key values above are copies for the
    // same reason: the old rows may be freed.
    int oldIndex = cur_;
    std::shared_ptr<ADORowStore> store = Fetch();
    AttachStore(store);
    CompileFilter();
    RebuildView(false);
    if (!key.empty()) {
        for (size_t i = 0; i < view_.size(); ++i) {
            bool match = true;
            for (const auto &[col, v] : key) match = match && SameJetValue(view_[i]->values[size_t(col)], v);
            if (match) {
                cur_ = int(i);
                return;
            }
        }
    }
    SetCurrent(oldIndex);
}

// Opens on the source's rows without running the command. Cursor, filter and sort are this
// dataset's own, while edited values and deletions are shared. An unspecified lock type is taken
// from the source.
void TCustomADODataSet::Clone(TCustomADODataSet &source, TADOLockType lockType)
{
    source.CheckActive();
    Close();
    SetConnection(source.connection_);
    commandType_ = source.commandType_;
    commandText_ = source.commandText_;
    // Copied whole, values included; setting the text through SetCommandText would have rebuilt
    // the list from the names alone.
    params_ = source.params_;
    lockType_ = lockType == ltUnspecified ? source.lockType_ : lockType;
    pendingStore_ = source.store_;
    try {
        Open();
    } catch (...) {
        pendingStore_.reset();
        throw;
    }
}

// --- searching

ADORow *TCustomADODataSet::FindRow(const std::string &keyFields, const Variant &keyValues, TLocateOptions options)
{
    // Searches the view in its order, so rows hidden by a filter are not found, and returns the
    // first match or null. The cursor does not move. The fields must be data fields, because the
    // stored values are compared directly.
    std::vector<std::string> names = SplitFieldList(keyFields);
    if (names.empty()) DatabaseError("Field '" + keyFields + "' not found");
    std::vector<int> cols;
    for (const std::string &n : names) {
        TField &f = FieldByName(n);
        if (f.FieldKind() != fkData || f.FieldNo() <= 0) DatabaseError("Field '" + n + "' not found");
        cols.push_back(f.FieldNo() - 1);
    }
    std::vector<Variant> values;
    if (names.size() == 1) {
        // For one field both a plain value and an array of one are accepted. Several fields need
        // an array with exactly one value each.
        values.push_back(keyValues.IsArray() && keyValues.ArrayCount() == 1 ? keyValues[0] : keyValues);
    } else {
        if (!keyValues.IsArray() || keyValues.ArrayCount() != int(names.size()))
            DatabaseError("Number of values does not match the fields '" + keyFields + "'");
        for (int i = 0; i < keyValues.ArrayCount(); ++i) values.push_back(keyValues[i]);
    }
    bool partial = (options & loPartialKey) != 0;
    // Text compares ignoring case, as the provider's searches do.
    for (ADORow *row : view_) {
        bool match = true;
        for (size_t k = 0; match && k < cols.size(); ++k) {
            const Variant &stored = row->values[size_t(cols[k])];
            const Variant &wanted = values[k];
            if (wanted.IsNullOrEmpty() || stored.IsNullOrEmpty()) {
                // A missing value matches just another missing value.
                match = wanted.IsNullOrEmpty() && stored.IsNullOrEmpty();
            } else if (partial && stored.IsText()) {
                // The stored text must begin with the wanted one: "ros" finds "Rossi". Values that
                // are not text need full equality even with a partial key.
                match = StartsWith(Utf8Fold(stored.AsString()), Utf8Fold(wanted.AsString()));
            } else {
                match = SameJetValue(stored, wanted);
            }
        }
        if (match) return row;
    }
    return nullptr;
}

bool TCustomADODataSet::Locate(const std::string &keyFields, const Variant &keyValues, TLocateOptions options)
{
    CheckBrowseMode();
    // Runs before the search, so it is called even when nothing is found; the call after scrolling
    // happens just on success.
    DoBeforeScroll();
    ADORow *row = FindRow(keyFields, keyValues, options);
    if (!row) return false;
    cur_ = IndexOfRow(row);
    SetBofEof(false, false);
    CursorMoved();
    DoAfterScroll();
    return true;
}

// Reads the wanted fields from the found row without moving the cursor or raising scroll events.
// The match is exact, since no options are passed.
Variant TCustomADODataSet::Lookup(const std::string &keyFields, const Variant &keyValues, const std::string &resultFields)
{
    CheckActive();
    ADORow *row = FindRow(keyFields, keyValues, 0);
    if (!row) return Variant::Null();
    ADORow *saved = filterRow_;
    // Directs field reads to the found row, so the calculated fields and the result below come
    // from it.
    filterRow_ = row;
    Variant result;
    try {
        RowReadScope scope(*this);
        CalculateFields();
        result = FieldValues(resultFields);
    } catch (...) {
        filterRow_ = saved;
        throw;
    }
    filterRow_ = saved;
    return result;
}

// --- writing

std::string TCustomADODataSet::KeyTable() const
{
    // In a join this picks the table that owns the row for inserts and deletes: the one behind the
    // field "ID", or else that of the first data field with a table.
    if (TField *id = FindField("ID"))
        if (id->FieldKind() == fkData && !id->BaseTableName().empty()) return id->BaseTableName();
    for (const auto &f : Fields())
        if (f->FieldKind() == fkData && !f->BaseTableName().empty()) return f->BaseTableName();
    return "";
}

void TCustomADODataSet::PreassignKey()
{
    // The key of a new row is known from the start, as Jet gives an
    // AutoNumber as soon as a row is added: rules that run before the post
    // (OnNewRecord, BeforePost, details) read it. The value is reserved in
    // the table's sequence so that no other insert takes it.
    if (!connection_ || !connection_->Connected() || !CanModify() || !store_) return;
    std::string table = KeyTable();
    if (table.empty()) return;
    TField *keyField = nullptr;
    for (const auto &f : Fields())
        if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) &&
            store_->autoInc[size_t(f->FieldNo() - 1)])
            keyField = f.get();
    if (!keyField) return;
    SqliteDatabase &db = connection_->Database();
    try {
        // The proposal is one above the highest key in use, and may be raised below.
        ResultSet mx = db.Query("SELECT max(" + Quote(keyField->BaseColumnName()) + ") FROM " + Quote(table));
        int64_t next = (mx.rows.empty() ? 0 : mx.rows[0][0].AsInt64()) + 1;
        ResultSet def = db.Query("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table});
        // The word in the table's CREATE statement tells whether SQLite keeps a sequence for it.
        // Without one the key is just proposed and nothing is reserved.
        bool sequenced = !def.rows.empty() && Utf8Upper(def.rows[0][0].AsString()).find("AUTOINCREMENT") != std::string::npos;
        if (sequenced) {
            ResultSet seq = db.Query("SELECT seq FROM sqlite_sequence WHERE name = ?", {table});
            // The sequence remembers deleted keys: with a highest key of 7 and a sequence at 10
            // the new key is 11.
            if (!seq.rows.empty()) next = std::max(next, seq.rows[0][0].AsInt64() + 1);
            // No row is updated when the table has no sequence entry yet, and then it is created.
            // The number stays taken if the insert is later cancelled, which leaves a gap.
            if (db.Execute("UPDATE sqlite_sequence SET seq = ? WHERE name = ?", {next, table}) == 0)
                db.Execute("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)", {table, next});
        }
        SetBufferValue(*keyField, Variant(next));
    } catch (const Exception &) {
        // The database assigns the key when the row is written.
    }
}

// A null insertedRow_ tells WriteRow that this row is not in the database yet.
void TCustomADODataSet::InternalInsert()
{
    insertedRow_ = nullptr;
    std::fill(recordset_.chunked_.begin(), recordset_.chunked_.end(), false);
    PreassignKey();
}

// SQLite does not enforce declared text lengths, so the limit is checked here, in characters and
// not in bytes. Fields not assigned in this edit are skipped, so a long text already stored does
// not block a change to another field.
void TCustomADODataSet::CheckTextLengths()
{
    for (const auto &f : Fields()) {
        if (f->FieldKind() != fkData || f->DataType() != FieldType::String || f->Size() <= 0) continue;
        if (!BufferAssigned(*f)) continue;
        const Variant &v = BufferValue(*f);
        if (v.IsText() && Utf8Length(v.AsString()) > f->Size()) connection_->RaiseError(STooLong, kJetFieldTooSmall);
    }
}

std::vector<Variant> TCustomADODataSet::ReadBackRow(const std::string &table, const std::vector<Variant> &values)
{
    // Re-reads the inserted row: defaults and values the database computed,
    // and for joins the columns of the other tables.
    try {
        SqliteDatabase &db = connection_->Database();
        std::vector<std::string> pk = db.PrimaryKey(table);
        // Without a primary key, or with a key column that has no field, the row can't be found
        // again and the entered values are used.
        if (pk.empty()) return values;
        std::vector<int> keyCols;
        for (const std::string &k : pk) {
            int col = -1;
            for (const auto &f : Fields())
                if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) &&
                    SameText(f->BaseColumnName(), k))
                    col = f->FieldNo() - 1;
            if (col < 0) return values;
            keyCols.push_back(col);
        }
        // One table allows a direct select by key. A join, or a column without a base table such
        // as an expression, needs the whole command again to get its values.
        bool singleTable = true;
        for (const ColumnInfo &c : store_->columns) singleTable = singleTable && SameText(c.baseTable, table);
        std::vector<Variant> out = values;
        if (singleTable) {
            std::string sql = "SELECT * FROM " + Quote(table) + " WHERE ";
            std::vector<Variant> params;
            for (size_t i = 0; i < pk.size(); ++i) {
                sql += (i ? " AND " : "") + Quote(pk[i]) + " = ?";
                params.push_back(values[size_t(keyCols[i])]);
            }
            ResultSet rs = connection_->Query(sql, params);
            if (rs.rows.empty()) return values;
            // Matched by base column name, because the table's column order need not be that of
            // the dataset. Columns without a match keep the entered value.
            for (size_t i = 0; i < store_->columns.size(); ++i)
                for (size_t j = 0; j < rs.columns.size(); ++j)
                    if (SameText(rs.columns[j].name, store_->columns[i].baseColumn)) out[i] = rs.rows[0][j];
            return out;
        }
        std::vector<Variant> params;
        // Runs with the present parameters. If the new row does not satisfy the command's own
        // conditions it is not in the result, and the entered values are returned.
        std::string sql = StatementText(params);
        ResultSet rs = connection_->Query(sql, params);
        for (const auto &row : rs.rows) {
            if (row.size() != out.size()) return values;
            bool match = true;
            for (size_t i = 0; match && i < keyCols.size(); ++i)
                match = SameJetValue(row[size_t(keyCols[i])], values[size_t(keyCols[i])]);
            if (match) return row;
        }
    } catch (const Exception &) {
        // The row is written; showing the values as entered is all that is lost.
    }
    return values;
}

// Writes one INSERT per base table with the fields assigned in the buffer, then adds the finished
// row to the store and the views. Values assigned by the database are picked up after each
// statement.
void TCustomADODataSet::InsertRow()
{
    std::string keyTable = KeyTable();
    // Keeps the tables in order of first appearance, since the map sorts by name.
    std::vector<std::string> order;
    std::map<std::string, std::vector<TField *>> groups;
    for (const auto &f : Fields()) {
        if (f->FieldKind() != fkData || f->FieldNo() <= 0 || f->BaseTableName().empty() || f->BaseColumnName().empty())
            continue;
        if (!BufferAssigned(*f)) continue;
        std::string t = Lower(f->BaseTableName());
        if (!groups.count(t)) order.push_back(f->BaseTableName());
        groups[t].push_back(f.get());
    }
    if (keyTable.empty() && order.empty()) DatabaseError("Impossibile inserire la riga: il dataset non ha una tabella di base");
    if (!keyTable.empty()) {
        // The key table goes first even if none of its fields was assigned; it then gets a row of
        // defaults.
        order.erase(std::remove_if(order.begin(), order.end(), [&](const std::string &t) { return SameText(t, keyTable); }),
                    order.end());
        order.insert(order.begin(), keyTable);
    }
    for (const std::string &table : order) {
        const std::vector<TField *> &cols = groups[Lower(table)];
        std::string sql = "INSERT INTO " + Quote(table);
        std::vector<Variant> values;
        if (cols.empty()) {
            sql += " DEFAULT VALUES";
        } else {
            std::string names, marks;
            for (TField *f : cols) {
                names += (names.empty() ? "" : ", ") + Quote(f->BaseColumnName());
                marks += marks.empty() ? "?" : ", ?";
                values.push_back(BufferValue(*f));
            }
            sql += " (" + names + ") VALUES (" + marks + ")";
        }
        if (cols.empty()) {
            // Jet SQL has no form for a row of defaults: this one goes untranslated.
            connection_->Open();
            connection_->Guard([&] {
                connection_->Database().ExecuteNative(sql);
                return 0;
            });
        } else {
            connection_->ExecuteStatement(sql, values);
        }
        rowsAffected_ = 1;
        // Read before the next table's insert replaces it. It fills just a key that is still
        // empty, so one given by PreassignKey stays.
        int64_t rowid = connection_->Database().LastInsertRowId();
        for (const auto &f : Fields())
            if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) &&
                store_->autoInc[size_t(f->FieldNo() - 1)] && BufferValue(*f).IsNullOrEmpty())
                SetBufferValue(*f, Variant(rowid), false);
    }
    // Starts with Null in each column, so that columns without a field still have their place.
    std::vector<Variant> values(store_->columns.size(), Variant::Null());
    for (const auto &f : Fields())
        if (f->FieldKind() == fkData && f->FieldNo() > 0) values[size_t(f->FieldNo() - 1)] = BufferValue(*f);
    if (!keyTable.empty()) values = ReadBackRow(keyTable, values);
    ADORow *row = store_->Add(std::move(values));
    AddRowToViews(row);
    // Always found, because AddRowToViews puts the row into the view of the calling dataset.
    cur_ = IndexOfRow(row);
    // From now on a further write in the same insert updates this row and does not insert a second
    // one.
    insertedRow_ = row;
}

namespace {

// A condition and the values for its marks. A null key value is written as IS NULL and has no
// entry in params.
struct KeyWhere {
    std::string sql;
    std::vector<Variant> params;
};

} // namespace

// Sends one UPDATE per base table, with just the fields whose value differs from the stored one.
// If nothing differs, no statement runs.
void TCustomADODataSet::UpdateRow(ADORow &row)
{
    std::vector<std::string> order;
    std::map<std::string, std::vector<TField *>> groups;
    for (const auto &f : Fields()) {
        if (f->FieldKind() != fkData || f->FieldNo() <= 0 || f->BaseTableName().empty() || f->BaseColumnName().empty())
            continue;
        if (!BufferAssigned(*f) || !ValuesDiffer(BufferValue(*f), row.values[size_t(f->FieldNo() - 1)])) continue;
        std::string t = Lower(f->BaseTableName());
        if (!groups.count(t)) order.push_back(f->BaseTableName());
        groups[t].push_back(f.get());
    }
    // Builds the condition that finds the row in one table.
    auto where = [&](const std::string &table, const char *what) {
        KeyWhere w;
        std::vector<std::string> pk = connection_->Database().PrimaryKey(table);
        std::vector<TField *> keyFields;
        if (pk.empty()) {
            // Without a key every column of the table identifies the row.
            for (const auto &f : Fields())
                if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) && !f->IsBlob())
                    keyFields.push_back(f.get());
        } else {
            for (const std::string &k : pk) {
                TField *kf = nullptr;
                for (const auto &f : Fields())
                    if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) &&
                        SameText(f->BaseColumnName(), k))
                        kf = f.get();
                // Leaving out part of the key could change several rows, so a missing key field
                // stops the update.
                if (!kf)
                    DatabaseError(std::string("Impossibile ") + what + " la riga della tabella \"" + table +
                                  "\": la sua chiave primaria non è tra i campi del dataset");
                keyFields.push_back(kf);
            }
        }
        if (keyFields.empty())
            DatabaseError(std::string("Impossibile ") + what + " la riga della tabella \"" + table + "\"");
        for (TField *kf : keyFields) {
            // Taken from the stored row and not from the buffer: if the key itself was edited, the
            // database still holds the old one. "= NULL" is never true in SQL, hence IS NULL.
            const Variant &v = row.values[size_t(kf->FieldNo() - 1)];
            w.sql += (w.sql.empty() ? "" : " AND ") + Quote(kf->BaseColumnName()) + (v.IsNullOrEmpty() ? " IS NULL" : " = ?");
            if (!v.IsNullOrEmpty()) w.params.push_back(v);
        }
        return w;
    };
    for (const std::string &table : order) {
        const std::vector<TField *> &cols = groups[Lower(table)];
        KeyWhere w = where(table, "aggiornare");
        std::string set;
        std::vector<Variant> params;
        for (TField *f : cols) {
            set += (set.empty() ? "" : ", ") + Quote(f->BaseColumnName()) + " = ?";
            params.push_back(BufferValue(*f));
        }
        // The marks of SET come before those of WHERE, so the key values go last: SET [Name] = ?
        // WHERE [ID] = ? gets "Rossi", then 7.
        params.insert(params.end(), w.params.begin(), w.params.end());
        int64_t n = connection_->ExecuteStatement("UPDATE " + Quote(table) + " SET " + set + " WHERE " + w.sql, params);
        rowsAffected_ = n;
        if (n == 0) connection_->RaiseError(SRowNotFoundUpdate, 0);
        // Done per table after its statement succeeded. If a later table fails, the store still
        // shows what was written for the earlier ones. Clones see the new values at once, as they
        // share the row.
        for (TField *f : cols) row.values[size_t(f->FieldNo() - 1)] = BufferValue(*f);
    }
}

// The common path of posting and of the recordset's Update. An insert happens the first time; once
// insertedRow_ is set, later writes become updates of that row.
void TCustomADODataSet::WriteRow()
{
    RequireConnection();
    connection_->ClearErrors();
    if (!store_) CheckActive();
    CheckTextLengths();
    if (State() == dsInsert && !insertedRow_) {
        InsertRow();
    } else {
        ADORow *row = insertedRow_ ? insertedRow_ : (cur_ >= 0 && size_t(cur_) < view_.size() ? view_[size_t(cur_)] : nullptr);
        if (!row) DatabaseError("Cannot perform this operation on an empty dataset");
        UpdateRow(*row);
        cur_ = IndexOfRow(row);
        // The row may have left the view meanwhile; the cursor then goes to the first row, if
        // there is one.
        if (cur_ < 0) SetCurrent(0);
    }
}

void TCustomADODataSet::InternalPost()
{
    // If this throws, the lines below are skipped, and a row already inserted is still known as
    // such on the next attempt.
    WriteRow();
    insertedRow_ = nullptr;
    std::fill(recordset_.chunked_.begin(), recordset_.chunked_.end(), false);
}

void TCustomADODataSet::InternalCancel()
{
    // A row already written by Update during this insert stays in the database and the store;
    // cancelling drops just the edits after it, and the cursor goes to that row.
    if (insertedRow_) {
        int idx = IndexOfRow(insertedRow_);
        if (idx >= 0) cur_ = idx;
        insertedRow_ = nullptr;
    }
    std::fill(recordset_.chunked_.begin(), recordset_.chunked_.end(), false);
}

// Deletes from the key table alone; in a join the rows of the other tables remain. The row is
// found by its stored key values, as in UpdateRow.
void TCustomADODataSet::InternalDelete()
{
    RequireConnection();
    connection_->ClearErrors();
    if (cur_ < 0 || size_t(cur_) >= view_.size()) DatabaseError("Cannot perform this operation on an empty dataset");
    ADORow *row = view_[size_t(cur_)];
    std::string table = KeyTable();
    if (table.empty()) DatabaseError("Impossibile eliminare la riga: il dataset non ha una tabella di base");
    std::vector<std::string> pk = connection_->Database().PrimaryKey(table);
    std::vector<TField *> keyFields;
    if (pk.empty()) {
        // Without a primary key the table's columns other than blobs identify the row together.
        for (const auto &f : Fields())
            if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) && !f->IsBlob())
                keyFields.push_back(f.get());
    } else {
        for (const std::string &k : pk) {
            TField *kf = nullptr;
            for (const auto &f : Fields())
                if (f->FieldKind() == fkData && f->FieldNo() > 0 && SameText(f->BaseTableName(), table) &&
                    SameText(f->BaseColumnName(), k))
                    kf = f.get();
            if (!kf)
                DatabaseError("Impossibile eliminare la riga della tabella \"" + table +
                              "\": la sua chiave primaria non è tra i campi del dataset");
            keyFields.push_back(kf);
        }
    }
    std::string sql;
    std::vector<Variant> params;
    for (TField *kf : keyFields) {
        const Variant &v = row->values[size_t(kf->FieldNo() - 1)];
        sql += (sql.empty() ? "" : " AND ") + Quote(kf->BaseColumnName()) + (v.IsNullOrEmpty() ? " IS NULL" : " = ?");
        if (!v.IsNullOrEmpty()) params.push_back(v);
    }
    int64_t n = connection_->ExecuteStatement("DELETE FROM " + Quote(table) + " WHERE " + sql, params);
    rowsAffected_ = n;
    // Raised before the store is touched, so the row stays visible when the database did not
    // delete it.
    if (n == 0) connection_->RaiseError(SRowNotFoundDelete, 0);
    row->deleted = true;
    RemoveRowFromViews(row);
    insertedRow_ = nullptr;
}

// Runs the command for its effect and returns the affected rows; the dataset's own rows are not
// changed. A table name can't be executed, so table commands are refused.
int64_t TCustomADODataSet::ExecuteCommand()
{
    RequireConnection();
    if (commandType_ != cmdText && commandType_ != cmdUnknown) DatabaseError("Comando non eseguibile su una tabella");
    std::vector<Variant> values;
    std::string sql = StatementText(values);
    rowsAffected_ = connection_->ExecuteStatement(sql, values);
    return rowsAffected_;
}

// --- the recordset's direct writes

void TCustomADODataSet::RecordsetAppendChunk(int ordinal, const Bytes &chunk)
{
    // Collects a value in pieces in the edit buffer. The first chunk replaces the old content and
    // later ones are appended: chunks of 4 and 3 bytes give 7. Nothing is written to the database
    // here.
    if (!Editing()) DatabaseError("Dataset not in edit or insert mode");
    TField *field = nullptr;
    for (const auto &f : Fields())
        if (f->FieldKind() == fkData && f->FieldNo() == ordinal + 1) field = f.get();
    if (!field) throw EDatabaseError("Campo " + std::to_string(ordinal) + " non presente nel recordset.");
    if (recordset_.chunked_.size() <= size_t(ordinal)) recordset_.chunked_.resize(size_t(ordinal) + 1, false);
    Bytes value;
    // Just a value begun by an earlier chunk of this edit is continued.
    if (recordset_.chunked_[size_t(ordinal)]) value = BufferValue(*field).AsBytes();
    value.insert(value.end(), chunk.begin(), chunk.end());
    SetBufferValue(*field, Variant(std::move(value)));
    recordset_.chunked_[size_t(ordinal)] = true;
    if (recordset_.OnAppendChunk) recordset_.OnAppendChunk(ordinal, chunk.size());
}

// Writes the buffer without finishing the edit: insertedRow_ is kept, unlike in InternalPost, so a
// later post updates the same row. Outside an edit it does nothing.
void TCustomADODataSet::RecordsetUpdate()
{
    if (!Editing()) return;
    WriteRow();
    BufferWritten();
    // The next chunk starts a new value and is not added to the one just written.
    std::fill(recordset_.chunked_.begin(), recordset_.chunked_.end(), false);
}

// ---------------------------------------------------------------------------
// TADOCommand

void TADOCommand::SetCommandText(const std::string &text)
{
    // Parses once and keeps the bound text for Execute. A value survives just if the same name
    // stands at the same position: after changing ":a, :b" to ":b, :a" both are unset.
    commandText_ = text;
    std::vector<std::string> names;
    boundText_ = ParseSqlParameters(text, names);
    TParams old = params_;
    params_.Clear();
    for (size_t i = 0; i < names.size(); ++i) {
        TParam &p = params_.Add(names[i]);
        if (int(i) < old.Count() && SameText(old[int(i)].Name(), names[i])) p.SetValue(old[int(i)].Value());
    }
}

int64_t TADOCommand::Execute()
{
    if (!connection_) throw EDatabaseError("Connessione al database non assegnata");
    // The values go in list order, which is the order of the marks in the bound text.
    return connection_->ExecuteStatement(boundText_, params_.Values());
}

} // namespace kelvo::db

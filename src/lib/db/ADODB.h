#pragma once
// The connection and datasets over a database file, in the shape of the ADO
// classes the program was written for. Rows are read once into a client-side
// row store that clones share; writes go back to the file as INSERT, UPDATE
// and DELETE statements on the base tables with bound parameters.

#include "lib/db/DataSet.h"
#include "lib/db/SqliteDatabase.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::db {

class TCustomADODataSet;
class TADODataSet;
class TADOFilter;
struct ADORow;
struct ADORowStore;

enum TCommandType { cmdUnknown, cmdText, cmdTable, cmdStoredProc, cmdFile, cmdTableDirect };
// 0 server, 1 client (the order the program's helpers pass them in).
enum TCursorLocation { clUseServer, clUseClient };
enum TCursorType { ctUnspecified, ctOpenForwardOnly, ctKeyset, ctDynamic, ctStatic };
enum TADOLockType { ltUnspecified, ltReadOnly, ltPessimistic, ltOptimistic, ltBatchOptimistic };
enum TConnectMode {
    cmUnknown, cmRead, cmWrite, cmReadWrite,
    cmShareDenyRead, cmShareDenyWrite, cmShareExclusive, cmShareDenyNone,
};
enum TSchemaInfo { siColumns };

// Jet error number raised by the datasets themselves: a text longer than its column.
inline constexpr int32_t kJetFieldTooSmall = 3163;

class TADOConnection {
public:
    TADOConnection();
    TADOConnection(const TADOConnection &) = delete;
    TADOConnection &operator=(const TADOConnection &) = delete;
    virtual ~TADOConnection();

    const std::string &Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Kept as given; the file is the text after "Data Source=" (one pair of
    // surrounding double quotes removed). The password part is accepted and
    // ignored: the files are not encrypted.
    const std::string &ConnectionString() const { return connectionString_; }
    void SetConnectionString(std::string value);
    // cmRead opens the file read-only; every other mode reads and writes.
    TConnectMode Mode() const { return mode_; }
    void SetMode(TConnectMode mode) { mode_ = mode; }
    bool LoginPrompt() const { return loginPrompt_; }
    void SetLoginPrompt(bool value) { loginPrompt_ = value; }
    // The path taken from the connection string.
    std::string FileName() const;

    bool Connected() const { return db_.IsOpen(); }
    void SetConnected(bool value);
    // Opens the existing file (a missing file is an error, as with Jet).
    void Open();
    // Closes every dataset of the connection, then the file.
    void Close();

    // Nested transactions; BeginTrans answers the new nesting level.
    int BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const { return db_.InTransaction(); }

    // Runs a statement with positional "?" parameters; answers the rows affected.
    int64_t Execute(const std::string &sql, const std::vector<Variant> &params = {});
    // The errors of the last failed call, the first being the one reported;
    // its sqlState is the Jet error number as text.
    const std::vector<DbError> &Errors() const { return errors_; }

    // Fills dataSet with the column schema: restrictions is an array
    // (catalog, schema, table, column), Null or empty elements meaning any.
    // Columns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME,
    // ORDINAL_POSITION, COLUMN_HASDEFAULT, COLUMN_DEFAULT, IS_NULLABLE,
    // DATA_TYPE, CHARACTER_MAXIMUM_LENGTH.
    void OpenSchema(TSchemaInfo schema, const Variant &restrictions, const Variant &schemaID, TADODataSet &dataSet);

    // The datasets attached to this connection.
    const std::vector<TCustomADODataSet *> &DataSets() const { return dataSets_; }
    int DataSetCount() const { return int(dataSets_.size()); }

    // The database file underneath.
    SqliteDatabase &Database() { return db_; }

    // --- used by the datasets: database calls that keep Errors() current
    ResultSet Query(const std::string &sql, const std::vector<Variant> &params = {});
    int64_t ExecuteStatement(const std::string &sql, const std::vector<Variant> &params = {});
    // Records an error of the dataset layer itself and raises it as EADOError.
    [[noreturn]] void RaiseError(const std::string &message, int32_t nativeError);
    void ClearErrors() { errors_.clear(); }

private:
    friend class TCustomADODataSet;
    void AddDataSet(TCustomADODataSet *ds);
    void RemoveDataSet(TCustomADODataSet *ds);
    template <class F> auto Guard(F &&f) -> decltype(f());

    std::string name_;
    std::string connectionString_;
    TConnectMode mode_ = cmUnknown;
    bool loginPrompt_ = true;
    SqliteDatabase db_;
    std::vector<DbError> errors_;
    std::vector<TCustomADODataSet *> dataSets_;
};

// A dynamic property of a recordset ("Update Criteria", "Update Resync").
class TADOProperty {
public:
    explicit TADOProperty(std::string name) : name_(std::move(name)) {}
    const std::string &Name() const { return name_; }
    const Variant &Value() const { return value_; }
    void SetValue(const Variant &value) { value_ = value; }

private:
    std::string name_;
    Variant value_;
};

class TADOProperties {
public:
    // The property of that name (names compared ignoring case); a name not
    // met before is added, so setting a property never fails.
    TADOProperty &Item(const std::string &name);
    TADOProperty &operator[](const std::string &name) { return Item(name); }
    int Count() const { return int(items_.size()); }

private:
    std::vector<std::unique_ptr<TADOProperty>> items_;
};

class TADORecordset;

// A column of the recordset's current row.
class TADORecordsetField {
public:
    int Ordinal() const { return ordinal_; }
    const std::string &Name() const;
    Variant Value() const;
    // The first chunk after the row was read or written replaces the field's
    // buffered value, the following ones append to it. The dataset must be in
    // edit or insert.
    void AppendChunk(const Bytes &chunk);

private:
    friend class TADORecordset;
    TADORecordsetField(TADORecordset &rs, int ordinal) : rs_(&rs), ordinal_(ordinal) {}
    TADORecordset *rs_;
    int ordinal_;
};

// The recordset under a dataset, for the few direct uses the program makes of it.
class TADORecordset {
public:
    explicit TADORecordset(TCustomADODataSet &dataSet) : ds_(dataSet) {}
    int FieldCount() const;
    // By 0-based ordinal (the field's FieldNo - 1) or by name.
    TADORecordsetField Fields(int ordinal);
    TADORecordsetField Fields(const std::string &name);
    TADOProperties &Properties() { return properties_; }
    // Writes the current row's buffered values to the database; the dataset
    // stays in its state and does not count the write as a post.
    void Update();
    // Approximate positioning (record numbers) is always available.
    bool SupportsApproxPosition() const { return true; }
    // Observer of AppendChunk (ordinal, bytes), for tests and diagnostics.
    std::function<void(int ordinal, size_t size)> OnAppendChunk;

private:
    friend class TADORecordsetField;
    friend class TCustomADODataSet;
    TCustomADODataSet &ds_;
    TADOProperties properties_;
    std::vector<bool> chunked_;  // per ordinal: a chunk was appended since the last read or write
};

// Common base of the ADO datasets.
class TCustomADODataSet : public TDataSet {
public:
    TCustomADODataSet();
    ~TCustomADODataSet() override;

    TADOConnection *Connection() const { return connection_; }
    void SetConnection(TADOConnection *connection);

    // The SQL text (cmdText) or the table name (cmdTable, cmdTableDirect).
    const std::string &CommandText() const { return commandText_; }
    void SetCommandText(const std::string &text);
    TCommandType CommandType() const { return commandType_; }
    void SetCommandType(TCommandType type);
    // One parameter per placeholder of the command text, refreshed when the
    // text changes (values of parameters of the same name, or of the same
    // position for "?", are kept).
    TParams &Parameters() { return params_; }
    const TParams &Parameters() const { return params_; }

    // Kept for the callers; the cursor always behaves as a client cursor.
    TCursorLocation CursorLocation() const { return cursorLocation_; }
    void SetCursorLocation(TCursorLocation value) { cursorLocation_ = value; }
    TCursorType CursorType() const { return cursorType_; }
    void SetCursorType(TCursorType value) { cursorType_ = value; }
    TADOLockType LockType() const { return lockType_; }
    void SetLockType(TADOLockType value) { lockType_ = value; }
    bool Prepared() const { return prepared_; }
    void SetPrepared(bool value) { prepared_ = value; }

    // Master-detail: the master is the dataset of this data source. With
    // parameters, master fields go to the parameters of the same name (all
    // of them); without, the first index fields must equal the master fields.
    TDataSource *DataSource() const { return masterLink_.DataSource(); }
    void SetDataSource(TDataSource *dataSource);
    TDataSource *MasterDataSource() const override { return DataSource(); }
    const std::string &MasterFields() const { return masterLink_.FieldNames(); }
    void SetMasterFields(const std::string &names);
    // Ordering: "A;B" (ascending).
    const std::string &IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string &names);
    // Ordering in ADO form: "A, B DESC".
    const std::string &Sort() const { return sort_; }
    void SetSort(const std::string &sort);

    // ADO filter syntax: "(ParentID='12') AND (ID<>'12')", "ParentID=null",
    // "[Nome] LIKE '%x%'"; text compares ignoring case.
    void SetFilter(const std::string &text) override;
    void SetFiltered(bool value) override;

    // Runs the command again with the current parameters; cursor on the first row.
    void Requery();
    // Makes this dataset a clone of source: the same rows (edits through
    // either are seen by both), its own cursor, filter and order; positioned
    // on the first row. ltReadOnly makes the clone read-only.
    void Clone(TCustomADODataSet &source, TADOLockType lockType = ltUnspecified);
    TADORecordset &Recordset() { return recordset_; }
    // Rows affected by the last statement run through the dataset.
    int64_t RowsAffected() const { return rowsAffected_; }

    bool Locate(const std::string &keyFields, const Variant &keyValues, TLocateOptions options = 0) override;
    Variant Lookup(const std::string &keyFields, const Variant &keyValues, const std::string &resultFields) override;
    bool CanModify() const override;
    // Record numbers are usable whenever the rows are there.
    bool IsSequenced() const override { return Active(); }
    // The base table of a field ("BASETABLENAME"); empty when unknown.
    std::string BaseTableName(const std::string &fieldName) const;

protected:
    void DoOnNewRecord() override;
    void MasterChanged() override;
    void MasterDisabled() override;

    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    int InternalRecordCount() const override;
    int InternalRecNo() const override;
    void InternalGotoRecNo(int recNo) override;
    Variant InternalGetFieldData(const TField &field) const override;
    TBookmark InternalGetBookmark() const override;
    bool InternalGotoBookmark(const TBookmark &bookmark) override;
    bool InternalBookmarkValid(const TBookmark &bookmark) const override;
    int InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) const override;
    void InternalInsert() override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalCancel() override;
    void InternalRefresh() override;

    // Runs the command as a statement (TADOQuery::ExecSQL).
    int64_t ExecuteCommand();
    // Copies master field values into the parameters of the same name.
    void SetParamsFromMaster();
    // Rebuilds the detail filter from the master's fields; true when it changed.
    bool SetDetailFilter();
    TMasterParamsDataLink &MasterLink() { return masterLink_; }
    // The connection's file was closed (its transactions are gone).
    virtual void ConnectionClosed() {}

private:
    friend class TADORecordset;
    friend class TADORecordsetField;
    friend class TADOConnection;
    std::string SelectText() const;
    std::string StatementText(std::vector<Variant> &values) const;
    void ParseParameters();
    void RequireConnection() const;
    std::shared_ptr<ADORowStore> Fetch(bool columnsOnly = false);
    void AttachStore(std::shared_ptr<ADORowStore> store);
    void DetachStore();
    void RebuildView(bool keepCurrent);
    bool RowVisible(ADORow *row);
    void ApplySort();
    int IndexOfRow(const ADORow *row) const;
    void SetCurrent(int index);
    void CompileFilter();
    ADORow *FindRow(const std::string &keyFields, const Variant &keyValues, TLocateOptions options);
    void WriteRow();
    void InsertRow();
    void UpdateRow(ADORow &row);
    void AddRowToViews(ADORow *row);
    void RemoveRowFromViews(ADORow *row);
    std::string KeyTable() const;
    void PreassignKey();
    void CheckTextLengths();
    std::vector<Variant> ReadBackRow(const std::string &table, const std::vector<Variant> &values);
    void RecordsetAppendChunk(int ordinal, const Bytes &chunk);
    void RecordsetUpdate();

    TADOConnection *connection_ = nullptr;
    std::string commandText_;
    TCommandType commandType_ = cmdText;
    TParams params_;
    TCursorLocation cursorLocation_ = clUseClient;
    TCursorType cursorType_ = ctStatic;
    TADOLockType lockType_ = ltOptimistic;
    bool prepared_ = false;
    TMasterParamsDataLink masterLink_;
    std::string indexFieldNames_, sort_;
    std::vector<std::pair<int, bool>> sortKeys_;  // column index, descending
    std::unique_ptr<TADOFilter> compiledFilter_;
    std::vector<std::pair<int, Variant>> detailFilter_;  // column index, master value
    bool detailFilterActive_ = false;
    std::shared_ptr<ADORowStore> store_;
    std::shared_ptr<ADORowStore> pendingStore_;  // rows to show at the next open (clones, schemas)
    ADORow *filterRow_ = nullptr;  // row read by filters and look-ups instead of the cursor's
    std::vector<ADORow *> view_;
    int cur_ = -1;              // index in view_, -1 when none
    ADORow *insertedRow_ = nullptr;  // row of an insert already written by Recordset.Update
    TADORecordset recordset_;
    int64_t rowsAffected_ = 0;
};

class TADOTable : public TCustomADODataSet {
public:
    TADOTable() { SetCommandType(cmdTable); }
    const std::string &TableName() const { return CommandText(); }
    void SetTableName(const std::string &name) { SetCommandText(name); }
    bool TableDirect() const { return CommandType() == cmdTableDirect; }
    void SetTableDirect(bool value) { SetCommandType(value ? cmdTableDirect : cmdTable); }
    TDataSource *MasterSource() const { return DataSource(); }
    void SetMasterSource(TDataSource *dataSource) { SetDataSource(dataSource); }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    bool CanModify() const override { return !readOnly_ && TCustomADODataSet::CanModify(); }

private:
    bool readOnly_ = false;
};

class TADOQuery : public TCustomADODataSet {
public:
    TADOQuery() { SetCommandType(cmdText); }
    const std::string &SQL() const { return CommandText(); }
    void SetSQL(const std::string &text) { SetCommandText(text); }
    // Runs the SQL as a statement; answers the rows affected.
    int64_t ExecSQL() { return ExecuteCommand(); }
};

class TADODataSet : public TCustomADODataSet {
public:
    TADODataSet() { SetCommandType(cmdText); }
};

// A statement run on a connection with its parameters.
class TADOCommand {
public:
    TADOConnection *Connection() const { return connection_; }
    void SetConnection(TADOConnection *connection) { connection_ = connection; }
    const std::string &CommandText() const { return commandText_; }
    // Parses the placeholders ("?" and ":NAME") into Parameters().
    void SetCommandText(const std::string &text);
    TParams &Parameters() { return params_; }
    // Answers the rows affected.
    int64_t Execute();

private:
    TADOConnection *connection_ = nullptr;
    std::string commandText_;
    std::string boundText_;
    TParams params_;
};

// Scans Jet SQL for parameter placeholders ("?" and ":NAME"; text in '...',
// "...", [...], #...# and comments is skipped, "::" stands for ":") and
// answers the text with every placeholder as "?" and the parameter names in
// order ("Param1"... for "?").
std::string ParseSqlParameters(const std::string &sql, std::vector<std::string> &names);

} // namespace kelvo::db

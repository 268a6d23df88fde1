#pragma once
// The dataset model every data module, page and report is written against:
// datasets with their states and the exact order of their before/after
// events, fields with current and old values, calculated and look-up fields,
// parameters, data sources and the data links through which windows follow a
// dataset. The concrete datasets over a database are in ADODB.h.
//
// Names and shapes are those of the class library the program was written
// for: getters are plain (AsString()), setters take a Set prefix
// (SetAsString(...)), events are std::function members named as there; an
// unassigned event does nothing.

#include "lib/db/SqliteDatabase.h"
#include "lib/util/DateTime.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Variant.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::db {

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields,
    dsFilter,   // while OnFilterRecord looks at a row
    dsOpening,  // between BeforeOpen and the end of the opening
};

enum TFieldKind { fkData, fkCalculated, fkLookup };

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode,
    deFocusControl,
};

// What an OnPostError, OnDeleteError or OnEditError handler decides.
enum TDataAction { daFail, daAbort, daRetry };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A position in a dataset that survives inserts and deletes of other rows.
// Bookmarks of clones (which share their rows) are interchangeable.
struct TBookmark {
    uint64_t source = 0;  // the row store it belongs to; 0 for none
    int64_t row = 0;
    bool IsNull() const { return source == 0; }
    bool operator==(const TBookmark &o) const { return source == o.source && row == o.row; }
};

using TDataSetNotifyEvent = std::function<void(TDataSet &)>;
// The exception is the error being raised (an EADOError for database
// failures); the handler may change the action (daFail by default).
using TDataSetErrorEvent = std::function<void(TDataSet &, EDatabaseError &, TDataAction &)>;
using TFilterRecordEvent = std::function<void(TDataSet &, bool &accept)>;
using TFieldNotifyEvent = std::function<void(TField &)>;
using TFieldGetTextEvent = std::function<void(TField &, std::string &text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField &, const std::string &text)>;

// ---------------------------------------------------------------------------
// Fields

class TField {
public:
    TField(TDataSet &dataSet, std::string fieldName, FieldType dataType, int size, TFieldKind kind);
    TField(const TField &) = delete;
    TField &operator=(const TField &) = delete;
    virtual ~TField();

    TDataSet &DataSet() const { return *dataSet_; }
    const std::string &FieldName() const { return fieldName_; }
    FieldType DataType() const { return dataType_; }
    // Characters of a text field; 0 when the field has no fixed length.
    int Size() const { return size_; }
    void SetSize(int size) { size_ = size; }
    TFieldKind FieldKind() const { return kind_; }
    bool Calculated() const { return kind_ == fkCalculated; }
    bool Lookup() const { return kind_ == fkLookup; }
    // 1-based column of the dataset's rows; 0 for calculated and look-up fields
    // and while the dataset is closed.
    int FieldNo() const { return fieldNo_; }
    // Position in the dataset's Fields().
    int Index() const;
    bool IsBlob() const { return dataType_ == FieldType::Blob || dataType_ == FieldType::Memo; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }
    // False by default: the database itself reports missing values.
    bool Required() const { return required_; }
    void SetRequired(bool value) { required_ = value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool value) { visible_ = value; }
    const std::string &DisplayLabel() const { return displayLabel_.empty() ? fieldName_ : displayLabel_; }
    void SetDisplayLabel(std::string value) { displayLabel_ = std::move(value); }
    const std::string &DisplayName() const { return DisplayLabel(); }
    // Table and column the value comes from ("BASETABLENAME"); empty for
    // expressions, calculated and look-up fields.
    const std::string &BaseTableName() const { return baseTable_; }
    const std::string &BaseColumnName() const { return baseColumn_; }
    void SetBaseTable(std::string table, std::string column);
    // True when the value may be assigned now (dataset editable, field not read-only).
    bool CanModify() const;

    // Values. Assigning outside edit or insert raises EDatabaseError "Dataset
    // not in edit or insert mode"; a read-only field raises "Field '%s' cannot
    // be modified". Values are converted to the field's type on assignment.
    Variant Value() const;
    void SetValue(const Variant &value);
    Variant AsVariant() const { return Value(); }
    void SetAsVariant(const Variant &value) { SetValue(value); }
    // The value when the edit began (Null for a row being inserted); the
    // current value outside editing.
    Variant OldValue() const;
    Variant NewValue() const { return Value(); }
    bool IsNull() const { return Value().IsNullOrEmpty(); }
    void Clear() { SetValue(Variant::Null()); }
    // Copies the value of another field (Null included).
    void Assign(const TField &source) { SetValue(source.Value()); }

    // Typed access; Null reads as "", 0, False. Assigning "" as text to a
    // field that is not a text field stores Null.
    std::string AsString() const;
    void SetAsString(const std::string &value);
    int32_t AsInteger() const;
    void SetAsInteger(int32_t value) { SetValue(Variant(value)); }
    int64_t AsLargeInt() const;
    void SetAsLargeInt(int64_t value) { SetValue(Variant(value)); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(Variant(value)); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(Variant(value)); }
    TDateTime AsDateTime() const;
    void SetAsDateTime(TDateTime value) { SetValue(Variant::FromDateTime(value)); }
    Bytes AsBytes() const;
    void SetAsBytes(const Bytes &value) { SetValue(Variant(value)); }

    // Edit text and display text, through OnGetText / OnSetText when assigned.
    std::string Text() const;
    void SetText(const std::string &text);
    std::string DisplayText() const;

    // Look-up fields: the value is LookupResultField of the LookupDataSet row
    // whose LookupKeyFields equal this dataset's KeyFields ("A;B" lists).
    TDataSet *LookupDataSet() const { return lookupDataSet_; }
    // The look-up dataset forgets the field when either goes away first.
    void SetLookupDataSet(TDataSet *dataSet);
    const std::string &KeyFields() const { return keyFields_; }
    void SetKeyFields(std::string names) { keyFields_ = std::move(names); }
    const std::string &LookupKeyFields() const { return lookupKeyFields_; }
    void SetLookupKeyFields(std::string names) { lookupKeyFields_ = std::move(names); }
    const std::string &LookupResultField() const { return lookupResultField_; }
    void SetLookupResultField(std::string name) { lookupResultField_ = std::move(name); }

    // Asks the controls bound to the field to take the focus.
    void FocusControl();

    TFieldNotifyEvent OnChange;
    // Runs before a new value is stored; the field reads the new value while
    // it runs; raising refuses the value.
    TFieldNotifyEvent OnValidate;
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;

private:
    friend class TDataSet;
    TDataSet *dataSet_;
    std::string fieldName_;
    FieldType dataType_;
    int size_;
    TFieldKind kind_;
    int fieldNo_ = 0;
    int slot_ = -1;  // place in the dataset's record buffers
    bool persistent_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool visible_ = true;
    std::string displayLabel_;
    std::string baseTable_, baseColumn_;
    TDataSet *lookupDataSet_ = nullptr;
    std::string keyFields_, lookupKeyFields_, lookupResultField_;
};

class TFields {
public:
    int Count() const { return int(items_.size()); }
    TField &operator[](int index) const;
    TField *FindField(const std::string &name) const;
    int IndexOf(const TField *field) const;
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    friend class TDataSet;
    std::vector<std::unique_ptr<TField>> items_;
};

// A column of the dataset's result, known before or after opening.
class TFieldDef {
public:
    std::string Name;
    FieldType DataType = FieldType::Unknown;
    int Size = 0;
    int FieldNo = 0;  // 1-based
    bool Required = false;
    bool ReadOnly = false;
    std::string BaseTable, BaseColumn;
    // Creates a persistent data field for this column, owned by the dataset.
    TField &CreateField(TDataSet &dataSet) const;
};

class TFieldDefs {
public:
    explicit TFieldDefs(TDataSet &dataSet) : dataSet_(dataSet) {}
    // Reads the columns of the dataset's command (without opening the dataset).
    void Update();
    int Count() const { return int(items_.size()); }
    const TFieldDef &operator[](int index) const { return items_.at(size_t(index)); }
    const TFieldDef *Find(const std::string &name) const;
    void Clear() { items_.clear(); }
    void Add(TFieldDef def) { items_.push_back(std::move(def)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    TDataSet &dataSet_;
    std::vector<TFieldDef> items_;
};

// ---------------------------------------------------------------------------
// Parameters

class TParam {
public:
    TParam() = default;
    explicit TParam(std::string name) : name_(std::move(name)) {}
    const std::string &Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    FieldType DataType() const { return dataType_; }
    void SetDataType(FieldType type) { dataType_ = type; }
    const Variant &Value() const { return value_; }
    void SetValue(const Variant &value) { value_ = value; }
    bool IsNull() const { return value_.IsNullOrEmpty(); }
    void Clear() { value_ = Variant::Null(); }

private:
    std::string name_;
    FieldType dataType_ = FieldType::Unknown;
    Variant value_ = Variant::Null();
};

// The parameters of a command, one per placeholder in order of appearance,
// numbered from 0. Positional "?" placeholders are named "Param1", "Param2"...;
// a ":NAME" placeholder is named NAME, and a name used twice gives two
// parameters of that name.
class TParams {
public:
    int Count() const { return int(items_.size()); }
    TParam &operator[](int index);
    const TParam &operator[](int index) const;
    TParam *FindParam(const std::string &name);
    const TParam *FindParam(const std::string &name) const;
    // Raises EDatabaseError "Parameter '%s' not found".
    TParam &ParamByName(const std::string &name);
    TParam &Add(const std::string &name);
    void Clear() { items_.clear(); }
    std::vector<Variant> Values() const;
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TParam> items_;
};

// ---------------------------------------------------------------------------
// Data sources and links

// The base of everything that follows a dataset through a data source:
// windows derive from it and override the notifications they need.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink &) = delete;
    TDataLink &operator=(const TDataLink &) = delete;
    virtual ~TDataLink();

    TDataSource *DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource *dataSource);
    TDataSet *DataSet() const;
    // The data source is attached to an open dataset.
    bool Active() const { return active_; }
    // The dataset is in edit or insert and the link is not read-only.
    bool Editing() const { return editing_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // Puts the dataset into edit through the data source (AutoEdit rule);
    // answers Editing().
    bool Edit();
    // Asks this link to write its pending value into the field (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void RecordChanged(TField * /*field*/) {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled(int /*distance*/) { DataSetChanged(); }
    virtual void EditingChanged() {}
    virtual void UpdateData() {}
    virtual void CheckBrowseMode() {}
    virtual void LayoutChanged() { DataSetChanged(); }
    virtual void FocusControl(TField * /*field*/) {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, TField *field, int info);
    void UpdateState();
    TDataSource *dataSource_ = nullptr;
    bool active_ = false;
    bool editing_ = false;
    bool readOnly_ = false;
    bool updating_ = false;
};

// A link that calls back: `record` when the record is to be shown anew (the
// dataset opened or closed, moved, reloaded, a whole-record change), `field`
// when one field changed, `editing` when the edit state changed. The pages
// bound to a dataset need no link class of their own.
class TRecordLink : public TDataLink {
public:
    explicit TRecordLink(std::function<void()> record, std::function<void(TField &)> field = {},
                         std::function<void()> editing = {})
        : record_(std::move(record)), field_(std::move(field)), editing_(std::move(editing))
    {
    }

protected:
    void ActiveChanged() override { record_(); }
    void DataSetChanged() override { record_(); }
    void DataSetScrolled(int) override { record_(); }
    void RecordChanged(TField *field) override
    {
        if (!field)
            record_();
        else if (field_)
            field_(*field);
    }
    void EditingChanged() override
    {
        if (editing_) editing_();
    }

private:
    std::function<void()> record_;
    std::function<void(TField &)> field_;
    std::function<void()> editing_;
};

class TDataSource {
public:
    TDataSource() = default;
    TDataSource(const TDataSource &) = delete;
    TDataSource &operator=(const TDataSource &) = delete;
    virtual ~TDataSource();

    const std::string &Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    TDataSet *DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet *dataSet);
    // True by default: Edit() puts a browsing dataset into edit.
    bool AutoEdit() const { return autoEdit_; }
    void SetAutoEdit(bool value) { autoEdit_ = value; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // The dataset's state as the links see it (dsInactive when disabled).
    TDataSetState State() const { return state_; }
    void Edit();
    bool IsLinkedTo(const TDataSet *dataSet) const;
    const std::vector<TDataLink *> &DataLinks() const { return links_; }

    std::function<void(TDataSource &, TField *)> OnDataChange;
    std::function<void(TDataSource &)> OnStateChange;
    std::function<void(TDataSource &)> OnUpdateData;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, TField *field, int info);
    void NotifyDataLinks(TDataEvent event, TField *field, int info);
    void UpdateState();
    void SetState(TDataSetState state);
    std::string name_;
    TDataSet *dataSet_ = nullptr;
    bool autoEdit_ = true;
    bool enabled_ = true;
    TDataSetState state_ = dsInactive;
    std::vector<TDataLink *> links_;
};

// The link of a detail dataset to its master's data source: it tells the
// detail when the master's row changes (OnMasterChange) or the master closes
// (OnMasterDisable), and passes check-browse-mode on to the detail.
class TMasterDataLink : public TDataLink {
public:
    explicit TMasterDataLink(TDataSet &detail) : detail_(detail) {}
    TDataSet &DetailDataSet() const { return detail_; }
    // Master field names, "A;B".
    const std::string &FieldNames() const { return fieldNames_; }
    void SetFieldNames(const std::string &names);
    // The master's fields named by FieldNames (while active).
    const std::vector<TField *> &Fields() const { return fields_; }
    // Looks the master's fields up again, without telling the detail.
    void RefreshFields();

    std::function<void()> OnMasterChange;
    std::function<void()> OnMasterDisable;

protected:
    void ActiveChanged() override;
    void CheckBrowseMode() override;
    void LayoutChanged() override { ActiveChanged(); }
    void RecordChanged(TField *field) override;
    // The names to resolve in the master; FieldNames() in the base.
    virtual std::string EffectiveFieldNames() const { return fieldNames_; }

private:
    friend class TDataSet;
    // The master's fields are about to be destroyed while its links are not
    // told (controls disabled): no pointer to them may outlive them.
    void ForgetFields() { fields_.clear(); }
    TDataSet &detail_;
    std::string fieldNames_;
    std::vector<TField *> fields_;
};

// A master link of a parameterised detail: when no field names are given,
// the master fields are those named like the detail's parameters.
class TMasterParamsDataLink : public TMasterDataLink {
public:
    using TMasterDataLink::TMasterDataLink;
    void SetParams(const TParams *params) { params_ = params; }

protected:
    std::string EffectiveFieldNames() const override;

private:
    const TParams *params_ = nullptr;
};

// ---------------------------------------------------------------------------
// Datasets

class TDataSet {
public:
    TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;
    virtual ~TDataSet();

    // The component name; messages of the dataset begin with it ("Name: ...").
    const std::string &Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // --- state
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive && state_ != dsOpening; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // A data field of the row in edit or insert was assigned.
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return true; }

    // --- fields
    TFields &Fields() { return fields_; }
    const TFields &Fields() const { return fields_; }
    TFieldDefs &FieldDefs() { return fieldDefs_; }
    TField *FindField(const std::string &name) const { return fields_.FindField(name); }
    // Raises EDatabaseError "Field '%s' not found".
    TField &FieldByName(const std::string &name) const;
    // Values of "A;B": one value, or an array for several names.
    Variant FieldValues(const std::string &names) const;
    void SetFieldValues(const std::string &names, const Variant &values);
    // Creates a persistent field owned by the dataset. Data fields are bound
    // by name to the result's column when the dataset opens; calculated and
    // look-up fields are computed for each row. The dataset must be closed.
    TField &CreateField(const std::string &name, FieldType type, int size = 0, TFieldKind kind = fkData);
    // Removes a persistent field (the dataset must be closed).
    void DestroyField(TField &field);
    bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool value) { autoCalcFields_ = value; }

    // --- navigation (each move fires BeforeScroll and AfterScroll)
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Answers how many rows the cursor moved.
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Rows visible through filters; 0 when closed.
    int RecordCount() const;
    // 1-based position of the current row; 0 when none, -1 while inserting.
    int RecNo() const;
    void SetRecNo(int recNo);

    // --- editing
    virtual void Edit();
    void Insert();
    void Append();
    void Post();
    virtual void Cancel();
    void Delete();
    // Posts a modified row in edit or insert, cancels an unmodified one.
    void CheckBrowseMode();
    // Asks every link to write its pending value (deUpdateRecord).
    void UpdateRecord();

    // --- refreshing
    // Re-reads the rows and keeps the current one.
    void Refresh();
    // Re-reads the current row from the dataset's rows and tells the links.
    virtual void Resync();

    // --- bookmarks
    TBookmark GetBookmark() const;
    // Raises EDatabaseError "Record not found" for a bookmark that is no longer valid.
    void GotoBookmark(const TBookmark &bookmark);
    bool BookmarkValid(const TBookmark &bookmark) const;
    // <0, 0, >0 by position; a null bookmark sorts first.
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const;

    // --- searching
    // Moves to the first row whose key fields ("A;B") hold the values (one
    // value, or an array for several fields); answers whether one was found.
    virtual bool Locate(const std::string &keyFields, const Variant &keyValues, TLocateOptions options = 0);
    // The result fields ("A;B": one value, or an array) of the first row whose
    // key fields hold the values; Null when there is none. Does not move.
    virtual Variant Lookup(const std::string &keyFields, const Variant &keyValues, const std::string &resultFields);

    // --- controls
    // Nesting counter: data events to the links are held back until the last
    // EnableControls, which tells them the dataset changed.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ != 0; }

    // --- filtering
    const std::string &Filter() const { return filter_; }
    virtual void SetFilter(const std::string &text);
    bool Filtered() const { return filtered_; }
    virtual void SetFiltered(bool value);
    // Called for each row while Filtered is on (the dataset is in dsFilter
    // state and its fields read that row).
    TFilterRecordEvent OnFilterRecord;

    // --- master and details
    // The data source whose dataset is this dataset's master (nullptr when none).
    virtual TDataSource *MasterDataSource() const { return nullptr; }
    TDataSet *Master() const;
    // The datasets whose master data source belongs to this dataset.
    std::vector<TDataSet *> Details() const;
    const std::vector<TDataSource *> &DataSources() const { return dataSources_; }

    // Record numbers can be used by grids and scroll bars.
    virtual bool IsSequenced() const { return true; }

    // Sends a data event to the data sources and their links (held back while
    // controls are disabled).
    void DataEvent(TDataEvent event, TField *field = nullptr, int info = 0);

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnCalcFields, OnNewRecord;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError;

    // Raises EDatabaseError with the message, prefixed by the dataset's name.
    [[noreturn]] void DatabaseError(const std::string &message) const;

protected:
    // --- the steps around each operation; each fires its event
    virtual void DoAfterCancel();
    virtual void DoAfterClose();
    virtual void DoAfterDelete();
    virtual void DoAfterEdit();
    virtual void DoAfterInsert();
    virtual void DoAfterOpen();
    virtual void DoAfterPost();
    virtual void DoAfterScroll();
    virtual void DoBeforeCancel();
    virtual void DoBeforeClose();
    virtual void DoBeforeDelete();
    virtual void DoBeforeEdit();
    virtual void DoBeforeInsert();
    virtual void DoBeforeOpen();
    virtual void DoBeforePost();
    virtual void DoBeforeScroll();
    virtual void DoOnCalcFields();
    virtual void DoOnNewRecord();
    // The master's row changed / the master closed.
    virtual void MasterChanged() {}
    virtual void MasterDisabled() {}

    // --- the row source underneath (implemented by the concrete datasets)
    // Runs the command, fills FieldDefs and puts the cursor on the first row.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Fills FieldDefs without opening.
    virtual void InternalInitFieldDefs() = 0;
    virtual int InternalRecordCount() const = 0;
    // 1-based position of the cursor's row; 0 when there is none.
    virtual int InternalRecNo() const = 0;
    // Moves the cursor to the row at the 1-based position (clamped).
    virtual void InternalGotoRecNo(int recNo) = 0;
    // The stored value of a data field in the cursor's row (Null when none).
    virtual Variant InternalGetFieldData(const TField &field) const = 0;
    virtual TBookmark InternalGetBookmark() const = 0;
    virtual bool InternalGotoBookmark(const TBookmark &bookmark) = 0;
    virtual bool InternalBookmarkValid(const TBookmark &bookmark) const = 0;
    virtual int InternalCompareBookmarks(const TBookmark &a, const TBookmark &b) const = 0;
    // Starting an edit; may refuse by raising (OnEditError).
    virtual void InternalEdit() {}
    // A new row's buffer was cleared; may put values into it (SetBufferValue).
    virtual void InternalInsert() {}
    // Places the cursor at the end before an append.
    virtual void InternalLast() { InternalGotoRecNo(InternalRecordCount()); }
    // The row write of a post: writes the buffer and leaves the cursor on the written row.
    virtual void InternalPost() = 0;
    // The row delete: removes the cursor's row and leaves the cursor on the next one.
    virtual void InternalDelete() = 0;
    virtual void InternalCancel() {}
    // Re-reads the rows, keeping the cursor's row where possible.
    virtual void InternalRefresh() = 0;
    // A field's value changed in the buffer.
    virtual void InternalFieldChanged(TField & /*field*/) {}

    // --- building blocks for overriding Cancel
    // The datasets of dataset fields (none on this platform).
    virtual void CancelNestedDataSets() {}
    // Puts the cursor back, discards the buffer, returns to browse and resyncs.
    void DiscardEdit();

    // --- buffer access for the concrete datasets
    void SetState(TDataSetState state);
    bool Editing() const { return editing_; }
    // The row's buffer value of a data field (edit or insert).
    const Variant &BufferValue(const TField &field) const;
    // Stores a value without checks or events (defaults, keys read back).
    void SetBufferValue(const TField &field, const Variant &value, bool assigned = true);
    // The field was assigned since the edit began.
    bool BufferAssigned(const TField &field) const;
    // Value of the field when the edit began.
    const Variant &BufferOldValue(const TField &field) const;
    // The buffer was written to the database without leaving edit: the
    // current values become the old ones and nothing counts as assigned.
    void BufferWritten();
    // Reads fields from the cursor's row even while editing (filters, look-ups).
    class RowReadScope {
    public:
        // The dataset shows `state` meanwhile (its own state when dsInactive is passed).
        explicit RowReadScope(TDataSet &ds, TDataSetState state = dsInactive);
        ~RowReadScope();
        RowReadScope(const RowReadScope &) = delete;
        RowReadScope &operator=(const RowReadScope &) = delete;

    private:
        TDataSet &ds_;
        bool saved_;
        TDataSetState savedState_;
        std::vector<Variant> savedCalc_;
    };
    // Computes calculated and look-up fields of the row being read.
    void CalculateFields();
    // Runs an operation, giving the error event its say on EDatabaseError.
    void CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &errorEvent);
    void CheckActive() const;
    void CheckCanModify() const;
    // The cursor moved without the scroll events: recompute and tell the links.
    void CursorMoved(TDataEvent event = deDataSetChange, int info = 0);
    // Closes without the close events; concrete datasets call it from their
    // destructor, while their row source still exists.
    void CloseForDestroy();
    bool HasCalcFields() const;
    void SetBofEof(bool bof, bool eof) { bof_ = bof; eof_ = eof; }

private:
    friend class TField;
    friend class TFieldDefs;
    friend class TDataSource;
    friend class TFieldDef;
    Variant GetFieldValue(const TField &field) const;
    void SetFieldValue(TField &field, const Variant &value);
    void BindFields();
    void DestroyDynamicFields();
    void InitBuffers();
    void BeginInsertAppend();
    void EndInsertAppend();
    void DoInsert(bool append);
    void AddDataSource(TDataSource *ds);
    void RemoveDataSource(TDataSource *ds);
    void ForgetFieldsInMasterLinks();

    std::string name_;
    TDataSetState state_ = dsInactive;
    bool editing_ = false;
    bool modified_ = false;
    bool bof_ = true, eof_ = true;
    bool opening_ = false;
    bool autoCalcFields_ = true;
    bool readRow_ = false;  // RowReadScope active
    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    TDataEvent enableEvent_ = deDataSetChange;
    TFields fields_;
    TFieldDefs fieldDefs_;
    std::vector<Variant> editBuf_, oldBuf_, calcBuf_;
    std::vector<bool> assigned_;
    std::vector<TDataSource *> dataSources_;
    std::vector<TField *> lookupUsers_;  // fields of any dataset whose LookupDataSet is this one
    std::string filter_;
    bool filtered_ = false;
};

// Splits "A;B" into trimmed names (empty names dropped).
std::vector<std::string> SplitFieldList(const std::string &names);

} // namespace kelvo::db

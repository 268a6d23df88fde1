#include "DataSet.h"

#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::db {

namespace {

// Messages of the dataset layer, as the class library words them.
constexpr const char *SFieldNotFound = "Field '%s' not found";
constexpr const char *SFieldReadOnly = "Field '%s' cannot be modified";
constexpr const char *SFieldRequired = "Field '%s' must have a value";
constexpr const char *SNotEditing = "Dataset not in edit or insert mode";
constexpr const char *SDataSetClosed = "Cannot perform this operation on a closed dataset";
constexpr const char *SDataSetOpen = "Cannot perform this operation on an open dataset";
constexpr const char *SDataSetEmpty = "Cannot perform this operation on an empty dataset";
constexpr const char *SDataSetReadOnly = "Cannot modify a read-only dataset";
constexpr const char *SRecordNotFound = "Record not found";
constexpr const char *SParameterNotFound = "Parameter '%s' not found";
constexpr const char *SDuplicateFieldName = "Duplicate field name '%s'";
constexpr const char *SFieldValueCount = "Number of values does not match the fields '%s'";

std::string Fmt(const char *pattern, const std::string &arg)
{
    return ReplaceAll(pattern, "%s", arg);
}

bool IsTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo || t == FieldType::Guid;
}

// Converts an assigned value to the field's type, so that the buffer holds
// what the database will hold.
Variant CoerceToType(FieldType type, const Variant &v)
{
    if (v.IsNullOrEmpty()) return Variant::Null();
    switch (type) {
    case FieldType::String: case FieldType::Memo: case FieldType::Guid:
        return v.IsText() ? v : Variant(v.AsString());
    case FieldType::Integer: case FieldType::SmallInt: case FieldType::Byte: case FieldType::AutoInc: {
        if (v.Type() == VarType::Integer) return v;
        int64_t i = v.AsInt64();
        if (i >= INT32_MIN && i <= INT32_MAX) return Variant(int32_t(i));
        return Variant(i);
    }
    case FieldType::Boolean: return Variant(v.AsBoolean());
    case FieldType::Float: case FieldType::Currency: return Variant(v.AsFloat());
    case FieldType::DateTime: return Variant::FromDateTime(v.AsDateTime());
    case FieldType::Blob: return v.Type() == VarType::Blob ? v : Variant(v.AsBytes());
    default: return v;
    }
}

template <class T> void EraseValue(std::vector<T> &v, const T &x)
{
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

template <class T> bool Contains(const std::vector<T> &v, const T &x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

} // namespace

std::vector<std::string> SplitFieldList(const std::string &names)
{
    std::vector<std::string> out;
    for (const std::string &part : SplitString(names, ';')) {
        std::string t = Trim(part);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

// ---------------------------------------------------------------------------
// TField

TField::TField(TDataSet &dataSet, std::string fieldName, FieldType dataType, int size, TFieldKind kind)
    : dataSet_(&dataSet), fieldName_(std::move(fieldName)), dataType_(dataType), size_(size), kind_(kind)
{
}

TField::~TField()
{
    if (lookupDataSet_) EraseValue(lookupDataSet_->lookupUsers_, this);
}

void TField::SetLookupDataSet(TDataSet *dataSet)
{
    if (dataSet == lookupDataSet_) return;
    if (lookupDataSet_) EraseValue(lookupDataSet_->lookupUsers_, this);
    lookupDataSet_ = dataSet;
    if (lookupDataSet_) lookupDataSet_->lookupUsers_.push_back(this);
}

int TField::Index() const { return dataSet_->fields_.IndexOf(this); }

void TField::SetBaseTable(std::string table, std::string column)
{
    baseTable_ = std::move(table);
    baseColumn_ = std::move(column);
}

bool TField::CanModify() const
{
    return !readOnly_ && dataSet_->CanModify();
}

Variant TField::Value() const { return dataSet_->GetFieldValue(*this); }

void TField::SetValue(const Variant &value) { dataSet_->SetFieldValue(*this, value); }

Variant TField::OldValue() const
{
    if (kind_ == fkData && dataSet_->editing_ && slot_ >= 0 && size_t(slot_) < dataSet_->oldBuf_.size())
        return dataSet_->oldBuf_[size_t(slot_)];
    return Value();
}

std::string TField::AsString() const { return Value().AsString(); }

void TField::SetAsString(const std::string &value)
{
    if (value.empty() && !IsTextType(dataType_) && dataType_ != FieldType::Unknown && dataType_ != FieldType::Blob)
        SetValue(Variant::Null());
    else
        SetValue(Variant(value));
}

int32_t TField::AsInteger() const { return Value().AsInteger(); }
int64_t TField::AsLargeInt() const { return Value().AsInt64(); }
double TField::AsFloat() const { return Value().AsFloat(); }
bool TField::AsBoolean() const { return Value().AsBoolean(); }
TDateTime TField::AsDateTime() const { return Value().AsDateTime(); }
Bytes TField::AsBytes() const { return Value().AsBytes(); }

std::string TField::Text() const
{
    std::string text;
    if (OnGetText) {
        OnGetText(const_cast<TField &>(*this), text, false);
        return text;
    }
    return AsString();
}

std::string TField::DisplayText() const
{
    std::string text;
    if (OnGetText) {
        OnGetText(const_cast<TField &>(*this), text, true);
        return text;
    }
    return AsString();
}

void TField::SetText(const std::string &text)
{
    if (OnSetText)
        OnSetText(*this, text);
    else
        SetAsString(text);
}

void TField::FocusControl() { dataSet_->DataEvent(deFocusControl, this); }

// ---------------------------------------------------------------------------
// TFields, TFieldDefs

TField &TFields::operator[](int index) const
{
    if (index < 0 || size_t(index) >= items_.size())
        throw EDatabaseError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[size_t(index)];
}

TField *TFields::FindField(const std::string &name) const
{
    for (const auto &f : items_)
        if (SameText(f->FieldName(), name)) return f.get();
    return nullptr;
}

int TFields::IndexOf(const TField *field) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == field) return int(i);
    return -1;
}

void TFieldDefs::Update()
{
    if (!dataSet_.Active()) dataSet_.InternalInitFieldDefs();
}

const TFieldDef *TFieldDefs::Find(const std::string &name) const
{
    for (const TFieldDef &d : items_)
        if (SameText(d.Name, name)) return &d;
    return nullptr;
}

TField &TFieldDef::CreateField(TDataSet &dataSet) const
{
    TField &f = dataSet.CreateField(Name, DataType, Size, fkData);
    f.SetRequired(Required);
    f.SetReadOnly(ReadOnly);
    f.SetBaseTable(BaseTable, BaseColumn);
    return f;
}

// ---------------------------------------------------------------------------
// TParams

TParam &TParams::operator[](int index)
{
    if (index < 0 || size_t(index) >= items_.size())
        throw EDatabaseError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[size_t(index)];
}

const TParam &TParams::operator[](int index) const
{
    return const_cast<TParams &>(*this)[index];
}

TParam *TParams::FindParam(const std::string &name)
{
    for (TParam &p : items_)
        if (SameText(p.Name(), name)) return &p;
    return nullptr;
}

const TParam *TParams::FindParam(const std::string &name) const
{
    return const_cast<TParams &>(*this).FindParam(name);
}

TParam &TParams::ParamByName(const std::string &name)
{
    TParam *p = FindParam(name);
    if (!p) throw EDatabaseError(Fmt(SParameterNotFound, name));
    return *p;
}

TParam &TParams::Add(const std::string &name)
{
    items_.emplace_back(name);
    return items_.back();
}

std::vector<Variant> TParams::Values() const
{
    std::vector<Variant> out;
    out.reserve(items_.size());
    for (const TParam &p : items_) out.push_back(p.Value());
    return out;
}

// ---------------------------------------------------------------------------
// TDataLink

TDataLink::~TDataLink()
{
    // No notifications while the link goes away.
    active_ = false;
    editing_ = false;
    if (dataSource_) {
        EraseValue(dataSource_->links_, this);
        dataSource_ = nullptr;
    }
}

void TDataLink::SetDataSource(TDataSource *dataSource)
{
    if (dataSource_ == dataSource) return;
    if (dataSource_) {
        EraseValue(dataSource_->links_, this);
        dataSource_ = nullptr;
        UpdateState();
    }
    if (dataSource) {
        dataSource->links_.push_back(this);
        dataSource_ = dataSource;
        UpdateState();
    }
}

TDataSet *TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

void TDataLink::SetReadOnly(bool value)
{
    if (readOnly_ == value) return;
    readOnly_ = value;
    UpdateState();
}

bool TDataLink::Edit()
{
    if (dataSource_) dataSource_->Edit();
    return editing_;
}

void TDataLink::UpdateRecord()
{
    updating_ = true;
    try {
        UpdateData();
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

void TDataLink::UpdateState()
{
    bool active = dataSource_ && dataSource_->State() != dsInactive;
    if (active != active_) {
        active_ = active;
        ActiveChanged();
    }
    bool editing = dataSource_ && !readOnly_ &&
                   (dataSource_->State() == dsEdit || dataSource_->State() == dsInsert || dataSource_->State() == dsSetKey);
    if (editing != editing_) {
        editing_ = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, TField *field, int info)
{
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (!active_) return;
    switch (event) {
    case deFieldChange:
    case deRecordChange:
        if (!updating_) RecordChanged(field);
        break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(info); break;
    case deLayoutChange: LayoutChanged(); break;
    case deUpdateRecord: UpdateRecord(); break;
    case deCheckBrowseMode: CheckBrowseMode(); break;
    case deFocusControl: FocusControl(field); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// TDataSource

TDataSource::~TDataSource()
{
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    OnUpdateData = nullptr;
    SetDataSet(nullptr);
    while (!links_.empty()) links_.back()->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet *dataSet)
{
    if (dataSet_ == dataSet) return;
    if (dataSet_) dataSet_->RemoveDataSource(this);
    if (dataSet) dataSet->AddDataSource(this);
}

void TDataSource::SetEnabled(bool value)
{
    enabled_ = value;
    UpdateState();
}

void TDataSource::Edit()
{
    if (autoEdit_ && dataSet_ && state_ == dsBrowse) dataSet_->Edit();
}

bool TDataSource::IsLinkedTo(const TDataSet *dataSet) const
{
    // Walks the master chain starting at this source's dataset.
    const TDataSet *ds = dataSet_;
    int guard = 0;
    while (ds && guard++ < 1000) {
        if (ds == dataSet) return true;
        TDataSource *src = ds->MasterDataSource();
        ds = src ? src->DataSet() : nullptr;
    }
    return false;
}

void TDataSource::UpdateState()
{
    if (enabled_ && dataSet_)
        SetState(dataSet_->State());
    else
        SetState(dsInactive);
}

void TDataSource::SetState(TDataSetState state)
{
    if (state_ == state) return;
    TDataSetState prior = state_;
    state_ = state;
    NotifyDataLinks(deUpdateState, nullptr, 0);
    if (OnStateChange) OnStateChange(*this);
    if (prior == dsInactive && OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::NotifyDataLinks(TDataEvent event, TField *field, int info)
{
    // Later links first, as the class library does; a link may go away while
    // others are told.
    std::vector<TDataLink *> links = links_;
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        if (Contains(links_, *it)) (*it)->DataEvent(event, field, info);
}

void TDataSource::DataEvent(TDataEvent event, TField *field, int info)
{
    if (event == deUpdateState) {
        UpdateState();
        return;
    }
    if (state_ == dsInactive) return;
    NotifyDataLinks(event, field, info);
    switch (event) {
    case deFieldChange:
        if (OnDataChange) OnDataChange(*this, field);
        break;
    case deRecordChange: case deDataSetChange: case deDataSetScroll: case deLayoutChange:
        if (OnDataChange) OnDataChange(*this, nullptr);
        break;
    case deUpdateRecord:
        if (OnUpdateData) OnUpdateData(*this);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Master links

void TMasterDataLink::SetFieldNames(const std::string &names)
{
    if (fieldNames_ == names) return;
    fieldNames_ = names;
    ActiveChanged();
}

void TMasterDataLink::RefreshFields()
{
    fields_.clear();
    if (Active() && DataSet()) {
        for (const std::string &name : SplitFieldList(EffectiveFieldNames())) {
            TField *f = DataSet()->FindField(name);
            if (!f) {
                fields_.clear();
                DataSet()->FieldByName(name);  // raises "Field 'x' not found"
            }
            fields_.push_back(f);
        }
    }
}

void TMasterDataLink::ActiveChanged()
{
    RefreshFields();
    if (detail_.Active()) {
        if (Active() && !fields_.empty()) {
            if (OnMasterChange) OnMasterChange();
        } else if (OnMasterDisable) {
            OnMasterDisable();
        }
    }
}

void TMasterDataLink::CheckBrowseMode()
{
    if (detail_.Active()) detail_.CheckBrowseMode();
}

void TMasterDataLink::RecordChanged(TField *field)
{
    if (DataSource() && DataSource()->State() != dsSetKey && detail_.Active() && !fields_.empty() &&
        (field == nullptr || Contains(fields_, field)) && OnMasterChange)
        OnMasterChange();
}

std::string TMasterParamsDataLink::EffectiveFieldNames() const
{
    if (!FieldNames().empty() || !params_ || !DataSet()) return FieldNames();
    std::vector<std::string> names;
    for (const TParam &p : *params_) {
        if (!DataSet()->FindField(p.Name())) continue;
        bool seen = false;
        for (const std::string &n : names) seen = seen || SameText(n, p.Name());
        if (!seen) names.push_back(p.Name());
    }
    std::string out;
    for (const std::string &n : names) out += (out.empty() ? "" : ";") + n;
    return out;
}

// ---------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet() : fieldDefs_(*this) {}

TDataSet::~TDataSet()
{
    // The concrete dataset closed already (CloseForDestroy); what is left is
    // to let go of the data sources.
    state_ = dsInactive;
    editing_ = false;
    while (!dataSources_.empty()) RemoveDataSource(dataSources_.back());
    // Look-up fields of other datasets stop reading from this one.
    for (TField *f : lookupUsers_) f->lookupDataSet_ = nullptr;
    lookupUsers_.clear();
}

void TDataSet::CloseForDestroy()
{
    BeforeClose = nullptr;
    AfterClose = nullptr;
    if (!Active()) return;
    editing_ = false;
    SetState(dsInactive);
    try {
        InternalClose();
    } catch (...) {
        // Closing during destruction cannot report anything.
    }
    DestroyDynamicFields();
}

void TDataSet::DatabaseError(const std::string &message) const
{
    throw EDatabaseError(name_.empty() ? message : name_ + ": " + message);
}

void TDataSet::CheckActive() const
{
    if (!Active()) DatabaseError(SDataSetClosed);
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify()) DatabaseError(SDataSetReadOnly);
}

void TDataSet::AddDataSource(TDataSource *ds)
{
    dataSources_.push_back(ds);
    ds->dataSet_ = this;
    ds->UpdateState();
}

void TDataSet::RemoveDataSource(TDataSource *ds)
{
    ds->dataSet_ = nullptr;
    EraseValue(dataSources_, ds);
    ds->UpdateState();
}

TDataSet *TDataSet::Master() const
{
    TDataSource *src = MasterDataSource();
    return src ? src->DataSet() : nullptr;
}

std::vector<TDataSet *> TDataSet::Details() const
{
    std::vector<TDataSet *> out;
    for (TDataSource *src : dataSources_)
        for (TDataLink *link : src->DataLinks())
            if (auto *m = dynamic_cast<TMasterDataLink *>(link))
                if (!Contains(out, &m->DetailDataSet())) out.push_back(&m->DetailDataSet());
    return out;
}

// --- fields

TField &TDataSet::FieldByName(const std::string &name) const
{
    TField *f = FindField(name);
    if (!f) DatabaseError(Fmt(SFieldNotFound, name));
    return *f;
}

Variant TDataSet::FieldValues(const std::string &names) const
{
    std::vector<std::string> list = SplitFieldList(names);
    if (list.size() == 1) return FieldByName(list[0]).Value();
    std::vector<Variant> values;
    for (const std::string &n : list) values.push_back(FieldByName(n).Value());
    return Variant::Array(std::move(values));
}

void TDataSet::SetFieldValues(const std::string &names, const Variant &values)
{
    std::vector<std::string> list = SplitFieldList(names);
    if (list.size() == 1) {
        FieldByName(list[0]).SetValue(values.IsArray() && values.ArrayCount() == 1 ? values[0] : values);
        return;
    }
    if (!values.IsArray() || values.ArrayCount() != int(list.size())) DatabaseError(Fmt(SFieldValueCount, names));
    for (size_t i = 0; i < list.size(); ++i) FieldByName(list[i]).SetValue(values[int(i)]);
}

TField &TDataSet::CreateField(const std::string &name, FieldType type, int size, TFieldKind kind)
{
    if (Active() || state_ == dsOpening) DatabaseError(SDataSetOpen);
    if (FindField(name)) DatabaseError(Fmt(SDuplicateFieldName, name));
    fields_.items_.push_back(std::make_unique<TField>(*this, name, type, size, kind));
    return *fields_.items_.back();
}

void TDataSet::DestroyField(TField &field)
{
    if (Active() || state_ == dsOpening) DatabaseError(SDataSetOpen);
    ForgetFieldsInMasterLinks();
    auto &items = fields_.items_;
    items.erase(std::remove_if(items.begin(), items.end(), [&](const auto &p) { return p.get() == &field; }),
                items.end());
}

bool TDataSet::HasCalcFields() const
{
    for (const auto &f : fields_) if (f->kind_ != fkData) return true;
    return false;
}

void TDataSet::BindFields()
{
    bool persistentData = false;
    for (const auto &f : fields_.items_) {
        if (f->kind_ != fkData) continue;
        persistentData = true;
        const TFieldDef *def = fieldDefs_.Find(f->fieldName_);
        if (!def) DatabaseError(Fmt(SFieldNotFound, f->fieldName_));
        f->fieldNo_ = def->FieldNo;
        if (f->baseTable_.empty()) f->SetBaseTable(def->BaseTable, def->BaseColumn);
    }
    std::vector<std::unique_ptr<TField>> dynamic;
    for (const TFieldDef &def : fieldDefs_) {
        bool bound = false;
        for (const auto &f : fields_.items_)
            bound = bound || (f->kind_ == fkData && f->fieldNo_ == def.FieldNo);
        if (bound) continue;
        auto f = std::make_unique<TField>(*this, def.Name, def.DataType, def.Size, fkData);
        f->persistent_ = false;
        f->fieldNo_ = def.FieldNo;
        f->readOnly_ = def.ReadOnly;
        f->required_ = def.Required;
        f->SetBaseTable(def.BaseTable, def.BaseColumn);
        dynamic.push_back(std::move(f));
    }
    auto &items = fields_.items_;
    // Without persistent data fields the columns come first, in their order,
    // ahead of persistent calculated and look-up fields.
    auto at = persistentData ? items.end() : items.begin();
    items.insert(at, std::make_move_iterator(dynamic.begin()), std::make_move_iterator(dynamic.end()));
}

void TDataSet::ForgetFieldsInMasterLinks()
{
    for (TDataSource *src : dataSources_)
        for (TDataLink *link : src->DataLinks())
            if (auto *m = dynamic_cast<TMasterDataLink *>(link)) m->ForgetFields();
}

void TDataSet::DestroyDynamicFields()
{
    ForgetFieldsInMasterLinks();
    auto &items = fields_.items_;
    items.erase(std::remove_if(items.begin(), items.end(), [](const auto &f) { return !f->persistent_; }), items.end());
    for (auto &f : items) {
        f->fieldNo_ = 0;
        f->slot_ = -1;
    }
    editBuf_.clear();
    oldBuf_.clear();
    calcBuf_.clear();
    assigned_.clear();
}

void TDataSet::InitBuffers()
{
    size_t n = fields_.items_.size();
    for (size_t i = 0; i < n; ++i) fields_.items_[i]->slot_ = int(i);
    editBuf_.assign(n, Variant::Null());
    oldBuf_.assign(n, Variant::Null());
    calcBuf_.assign(n, Variant::Null());
    assigned_.assign(n, false);
}

Variant TDataSet::GetFieldValue(const TField &field) const
{
    if ((!Active() && state_ != dsOpening) || field.slot_ < 0) return Variant::Null();
    size_t slot = size_t(field.slot_);
    if (field.kind_ != fkData) return slot < calcBuf_.size() ? calcBuf_[slot] : Variant::Null();
    if (editing_ && !readRow_) return slot < editBuf_.size() ? editBuf_[slot] : Variant::Null();
    if (field.fieldNo_ <= 0) return Variant::Null();
    return InternalGetFieldData(field);
}

void TDataSet::SetFieldValue(TField &field, const Variant &value)
{
    if (field.kind_ != fkData) {
        if (field.slot_ < 0 || size_t(field.slot_) >= calcBuf_.size()) DatabaseError(SNotEditing);
        if (state_ == dsCalcFields) {
            calcBuf_[size_t(field.slot_)] = CoerceToType(field.dataType_, value);
            return;
        }
        if (!editing_) DatabaseError(SNotEditing);
        if (field.kind_ == fkLookup && field.lookupDataSet_) {
            // Assigning a look-up field picks the key of the row showing that value.
            if (field.readOnly_) throw EDatabaseError(Fmt(SFieldReadOnly, field.DisplayName()));
            Variant keys = field.lookupDataSet_->Lookup(field.lookupResultField_, value, field.lookupKeyFields_);
            SetFieldValues(field.keyFields_, keys);
            return;
        }
        calcBuf_[size_t(field.slot_)] = CoerceToType(field.dataType_, value);
        DataEvent(deFieldChange, &field);
        return;
    }
    if (field.readOnly_) throw EDatabaseError(Fmt(SFieldReadOnly, field.DisplayName()));
    if (!editing_ || readRow_ || field.slot_ < 0) DatabaseError(SNotEditing);
    size_t slot = size_t(field.slot_);
    Variant stored = CoerceToType(field.dataType_, value);
    Variant previous = editBuf_[slot];
    editBuf_[slot] = stored;
    if (field.OnValidate) {
        try {
            field.OnValidate(field);
        } catch (...) {
            editBuf_[slot] = previous;
            throw;
        }
    }
    assigned_[slot] = true;
    InternalFieldChanged(field);
    DataEvent(deFieldChange, &field);
}

const Variant &TDataSet::BufferValue(const TField &field) const
{
    static const Variant null = Variant::Null();
    if (field.slot_ < 0 || size_t(field.slot_) >= editBuf_.size()) return null;
    return editBuf_[size_t(field.slot_)];
}

void TDataSet::SetBufferValue(const TField &field, const Variant &value, bool assigned)
{
    if (field.slot_ < 0 || size_t(field.slot_) >= editBuf_.size()) return;
    editBuf_[size_t(field.slot_)] = CoerceToType(field.dataType_, value);
    if (assigned) assigned_[size_t(field.slot_)] = true;
}

bool TDataSet::BufferAssigned(const TField &field) const
{
    return field.slot_ >= 0 && size_t(field.slot_) < assigned_.size() && assigned_[size_t(field.slot_)];
}

const Variant &TDataSet::BufferOldValue(const TField &field) const
{
    static const Variant null = Variant::Null();
    if (field.slot_ < 0 || size_t(field.slot_) >= oldBuf_.size()) return null;
    return oldBuf_[size_t(field.slot_)];
}

void TDataSet::BufferWritten()
{
    oldBuf_ = editBuf_;
    std::fill(assigned_.begin(), assigned_.end(), false);
}

TDataSet::RowReadScope::RowReadScope(TDataSet &ds, TDataSetState state)
    : ds_(ds), saved_(ds.readRow_), savedState_(ds.state_), savedCalc_(ds.calcBuf_)
{
    ds.readRow_ = true;
    if (state != dsInactive) ds.state_ = state;
}

TDataSet::RowReadScope::~RowReadScope()
{
    ds_.readRow_ = saved_;
    ds_.state_ = savedState_;
    ds_.calcBuf_ = std::move(savedCalc_);
}

void TDataSet::CalculateFields()
{
    if (!HasCalcFields()) return;
    TDataSetState saved = state_;
    state_ = dsCalcFields;
    struct Restore {
        TDataSet &ds;
        TDataSetState s;
        ~Restore() { ds.state_ = s; }
    } restore{*this, saved};
    for (const auto &f : fields_.items_)
        if (f->kind_ != fkData && f->slot_ >= 0 && size_t(f->slot_) < calcBuf_.size())
            calcBuf_[size_t(f->slot_)] = Variant::Null();
    for (const auto &f : fields_.items_) {
        if (f->kind_ != fkLookup || !f->lookupDataSet_ || !f->lookupDataSet_->Active()) continue;
        if (f->slot_ < 0 || size_t(f->slot_) >= calcBuf_.size()) continue;
        Variant keys = FieldValues(f->keyFields_);
        calcBuf_[size_t(f->slot_)] = f->lookupDataSet_->Lookup(f->lookupKeyFields_, keys, f->lookupResultField_);
    }
    DoOnCalcFields();
}

void TDataSet::CursorMoved(TDataEvent event, int info)
{
    CalculateFields();
    DataEvent(event, nullptr, info);
}

void TDataSet::SetState(TDataSetState state)
{
    if (state_ == state) return;
    state_ = state;
    modified_ = false;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent event, TField *field, int info)
{
    if (event == deFieldChange && field) {
        if (field->kind_ == fkData) modified_ = true;
        if (state_ != dsSetKey) {
            if (field->kind_ == fkData && autoCalcFields_) CalculateFields();
            if (field->OnChange) field->OnChange(*field);
        }
    }
    if (!ControlsDisabled()) {
        std::vector<TDataSource *> sources = dataSources_;
        for (TDataSource *src : sources)
            if (Contains(dataSources_, src)) src->DataEvent(event, field, info);
    } else if ((event == deUpdateState && state_ == dsInactive) || event == deLayoutChange) {
        enableEvent_ = deLayoutChange;
    }
}

void TDataSet::DisableControls()
{
    if (disableCount_ == 0) {
        disableState_ = state_;
        enableEvent_ = deDataSetChange;
    }
    ++disableCount_;
}

void TDataSet::EnableControls()
{
    if (disableCount_ == 0) return;
    if (--disableCount_ != 0) return;
    if (disableState_ != state_) DataEvent(deUpdateState);
    if (disableState_ != dsInactive && state_ != dsInactive) DataEvent(enableEvent_);
}

// --- open and close

void TDataSet::SetActive(bool value)
{
    if (value) {
        if (Active() || opening_) return;
        opening_ = true;
        try {
            DoBeforeOpen();
        } catch (...) {
            opening_ = false;
            throw;
        }
        if (Active()) {  // opened meanwhile (a master opening its details)
            opening_ = false;
            return;
        }
        state_ = dsOpening;
        try {
            InternalOpen();
            BindFields();
            InitBuffers();
        } catch (...) {
            state_ = dsInactive;
            opening_ = false;
            try {
                InternalClose();
            } catch (...) {
                // the opening error is the one to report
            }
            DestroyDynamicFields();
            throw;
        }
        opening_ = false;
        bof_ = true;
        eof_ = InternalRecordCount() == 0;
        state_ = dsInactive;
        SetState(dsBrowse);
        CalculateFields();
        DoAfterOpen();
        if (!IsEmpty()) DoAfterScroll();
    } else {
        if (!Active()) return;
        DoBeforeClose();
        editing_ = false;
        SetState(dsInactive);
        InternalClose();
        DestroyDynamicFields();
        bof_ = eof_ = true;
        DoAfterClose();
    }
}

// --- navigation

bool TDataSet::IsEmpty() const
{
    return !Active() || (state_ != dsInsert && InternalRecordCount() == 0);
}

int TDataSet::RecordCount() const { return Active() ? InternalRecordCount() : 0; }

int TDataSet::RecNo() const
{
    if (!Active()) return 0;
    if (state_ == dsInsert) return -1;
    return InternalRecNo();
}

void TDataSet::SetRecNo(int recNo)
{
    CheckBrowseMode();
    int n = InternalRecordCount();
    if (n == 0) return;
    recNo = std::clamp(recNo, 1, n);
    if (recNo == InternalRecNo()) return;
    DoBeforeScroll();
    InternalGotoRecNo(recNo);
    SetBofEof(false, false);
    CursorMoved();
    DoAfterScroll();
}

void TDataSet::First()
{
    CheckBrowseMode();
    DoBeforeScroll();
    int n = InternalRecordCount();
    if (n > 0) InternalGotoRecNo(1);
    bof_ = true;
    eof_ = n == 0;
    CursorMoved();
    DoAfterScroll();
}

void TDataSet::Last()
{
    CheckBrowseMode();
    DoBeforeScroll();
    int n = InternalRecordCount();
    if (n > 0) InternalGotoRecNo(n);
    eof_ = true;
    bof_ = n == 0;
    CursorMoved();
    DoAfterScroll();
}

int TDataSet::MoveBy(int distance)
{
    CheckBrowseMode();
    DoBeforeScroll();
    int moved = 0;
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        int n = InternalRecordCount();
        int pos = InternalRecNo();
        if (n == 0) {
            bof_ = eof_ = true;
        } else {
            int target = pos + distance;
            if (target > n) {
                target = n;
                eof_ = true;
            } else if (target < 1) {
                target = 1;
                bof_ = true;
            }
            moved = target - pos;
            if (moved != 0) InternalGotoRecNo(target);
        }
        CursorMoved(deDataSetScroll, moved);
        DoAfterScroll();
    }
    return moved;
}

// --- editing

void TDataSet::Edit()
{
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckActive();
    if (InternalRecordCount() == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeEdit();
    CheckOperation([this] { InternalEdit(); }, OnEditError);
    // The buffer starts as the row.
    for (const auto &f : fields_.items_) {
        if (f->slot_ < 0) continue;
        size_t s = size_t(f->slot_);
        editBuf_[s] = f->kind_ == fkData && f->fieldNo_ > 0 ? InternalGetFieldData(*f) : Variant::Null();
        oldBuf_[s] = editBuf_[s];
        assigned_[s] = false;
    }
    editing_ = true;
    CalculateFields();
    SetState(dsEdit);
    DataEvent(deRecordChange);
    DoAfterEdit();
}

void TDataSet::Insert() { DoInsert(false); }
void TDataSet::Append() { DoInsert(true); }

void TDataSet::BeginInsertAppend()
{
    CheckBrowseMode();
    CheckCanModify();
    DoBeforeInsert();
    DoBeforeScroll();
}

void TDataSet::DoInsert(bool append)
{
    CheckActive();
    BeginInsertAppend();
    if (append && InternalRecordCount() > 0) InternalLast();
    std::fill(editBuf_.begin(), editBuf_.end(), Variant::Null());
    std::fill(oldBuf_.begin(), oldBuf_.end(), Variant::Null());
    std::fill(calcBuf_.begin(), calcBuf_.end(), Variant::Null());
    std::fill(assigned_.begin(), assigned_.end(), false);
    editing_ = true;
    try {
        InternalInsert();
    } catch (...) {
        editing_ = false;
        throw;
    }
    EndInsertAppend();
}

void TDataSet::EndInsertAppend()
{
    SetState(dsInsert);
    try {
        DoOnNewRecord();
    } catch (...) {
        InternalCancel();
        editing_ = false;
        SetState(dsBrowse);
        CursorMoved();
        throw;
    }
    modified_ = false;
    DataEvent(deDataSetChange);
    DoAfterInsert();
    DoAfterScroll();
}

void TDataSet::UpdateRecord()
{
    if (!editing_) DatabaseError(SNotEditing);
    DataEvent(deUpdateRecord);
}

void TDataSet::Post()
{
    UpdateRecord();
    if (state_ != dsEdit && state_ != dsInsert) return;
    DataEvent(deCheckBrowseMode);
    DoBeforePost();
    CheckOperation(
        [this] {
            for (const auto &f : fields_.items_)
                if (f->kind_ == fkData && f->required_ && !f->readOnly_ && f->IsNull())
                    throw EDatabaseError(Fmt(SFieldRequired, f->DisplayName()));
            InternalPost();
        },
        OnPostError);
    editing_ = false;
    SetState(dsBrowse);
    bof_ = eof_ = InternalRecordCount() == 0;
    CursorMoved();
    DoAfterPost();
}

void TDataSet::DiscardEdit()
{
    InternalCancel();
    editing_ = false;
    SetState(dsBrowse);
    if (InternalRecordCount() == 0) bof_ = eof_ = true;
    CursorMoved();
}

void TDataSet::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert) return;
    CancelNestedDataSets();
    DataEvent(deCheckBrowseMode);
    DoBeforeCancel();
    bool wasInsert = state_ == dsInsert;
    if (wasInsert) DoBeforeScroll();
    DiscardEdit();
    DoAfterCancel();
    if (wasInsert) DoAfterScroll();
}

void TDataSet::Delete()
{
    CheckActive();
    if (state_ == dsInsert || state_ == dsSetKey) {
        Cancel();
        return;
    }
    if (InternalRecordCount() == 0) DatabaseError(SDataSetEmpty);
    DataEvent(deCheckBrowseMode);
    DoBeforeDelete();
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    editing_ = false;
    SetState(dsBrowse);
    int n = InternalRecordCount();
    bof_ = eof_ = n == 0;
    CursorMoved();
    DoAfterDelete();
    DoAfterScroll();
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    DataEvent(deCheckBrowseMode);
    switch (state_) {
    case dsEdit:
    case dsInsert:
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
        break;
    default:
        break;
    }
}

void TDataSet::CheckOperation(const std::function<void()> &operation, const TDataSetErrorEvent &errorEvent)
{
    for (;;) {
        try {
            operation();
            return;
        } catch (EDatabaseError &e) {
            TDataAction action = daFail;
            if (errorEvent) errorEvent(*this, e, action);
            if (action == daFail) throw;
            if (action == daAbort) throw EAbort();
        }
    }
}

// --- refreshing

void TDataSet::Refresh()
{
    if (BeforeRefresh) BeforeRefresh(*this);
    CheckBrowseMode();
    InternalRefresh();
    int n = InternalRecordCount();
    if (n == 0) bof_ = eof_ = true;
    CursorMoved();
    if (AfterRefresh) AfterRefresh(*this);
}

void TDataSet::Resync()
{
    CheckActive();
    if (InternalRecordCount() == 0 && state_ != dsInsert) bof_ = eof_ = true;
    CursorMoved();
}

// --- bookmarks

TBookmark TDataSet::GetBookmark() const
{
    if (!Active() || InternalRecordCount() == 0) return {};
    return InternalGetBookmark();
}

void TDataSet::GotoBookmark(const TBookmark &bookmark)
{
    if (bookmark.IsNull()) return;
    CheckBrowseMode();
    DoBeforeScroll();
    if (!InternalGotoBookmark(bookmark)) DatabaseError(SRecordNotFound);
    SetBofEof(false, false);
    CursorMoved();
    DoAfterScroll();
}

bool TDataSet::BookmarkValid(const TBookmark &bookmark) const
{
    return Active() && !bookmark.IsNull() && InternalBookmarkValid(bookmark);
}

int TDataSet::CompareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    if (a.IsNull() || b.IsNull()) return a.IsNull() ? (b.IsNull() ? 0 : -1) : 1;
    return InternalCompareBookmarks(a, b);
}

bool TDataSet::Locate(const std::string &, const Variant &, TLocateOptions) { return false; }

Variant TDataSet::Lookup(const std::string &, const Variant &, const std::string &) { return Variant::Null(); }

void TDataSet::SetFilter(const std::string &text) { filter_ = text; }

void TDataSet::SetFiltered(bool value) { filtered_ = value; }

// --- steps

void TDataSet::DoAfterCancel() { if (AfterCancel) AfterCancel(*this); }
void TDataSet::DoAfterClose() { if (AfterClose) AfterClose(*this); }
void TDataSet::DoAfterDelete() { if (AfterDelete) AfterDelete(*this); }
void TDataSet::DoAfterEdit() { if (AfterEdit) AfterEdit(*this); }
void TDataSet::DoAfterInsert() { if (AfterInsert) AfterInsert(*this); }
void TDataSet::DoAfterOpen() { if (AfterOpen) AfterOpen(*this); }
void TDataSet::DoAfterPost() { if (AfterPost) AfterPost(*this); }
void TDataSet::DoAfterScroll() { if (AfterScroll) AfterScroll(*this); }
void TDataSet::DoBeforeCancel() { if (BeforeCancel) BeforeCancel(*this); }
void TDataSet::DoBeforeClose() { if (BeforeClose) BeforeClose(*this); }
void TDataSet::DoBeforeDelete() { if (BeforeDelete) BeforeDelete(*this); }
void TDataSet::DoBeforeEdit() { if (BeforeEdit) BeforeEdit(*this); }
void TDataSet::DoBeforeInsert() { if (BeforeInsert) BeforeInsert(*this); }
void TDataSet::DoBeforeOpen() { if (BeforeOpen) BeforeOpen(*this); }
void TDataSet::DoBeforePost() { if (BeforePost) BeforePost(*this); }
void TDataSet::DoBeforeScroll() { if (BeforeScroll) BeforeScroll(*this); }
void TDataSet::DoOnCalcFields() { if (OnCalcFields) OnCalcFields(*this); }
void TDataSet::DoOnNewRecord() { if (OnNewRecord) OnNewRecord(*this); }

} // namespace kelvo::db

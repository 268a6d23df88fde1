/*
 * Keeps a master dataset and its details in step over an ADO connection: opening, editing,
 * posting, cancelling and requerying one of them carries over to the others. The first edit or
 * insert begins a transaction if the connection has none, and the dataset that began it records
 * this in ownTransaction_. Its own post then commits and its own cancel rolls back, while datasets
 * that found a transaction open leave it alone. Successful writes also mark the connection as
 * modified.
 */
#include "QXDatasets.h"

#include "lib/util/StrUtils.h"

#include <charconv>

namespace kelvo::db {

void TQXConnection::SetModified(bool value)
{
    // Repeated writes raise OnChanged once, until the flag is set back to false. The field changes
    // before the call, so a handler that sets the same value again returns here instead of
    // recursing.
    if (value == modified_) return;
    modified_ = value;
    if (OnChanged) OnChanged(*this);
}

namespace {

IQXDataSet *AsQX(TDataSet *ds) { return dynamic_cast<IQXDataSet *>(ds); }

int32_t ParseNativeError(const std::string &text)
{
    int32_t n = 0;
    const char *b = text.data(), *e = b + text.size();
    auto r = std::from_chars(b, e, n);
    // The whole text must be a number: "1555" gives 1555, while "HY000", "12ab", an empty text and
    // a value too large for int32_t all give 0.
    return (r.ec == std::errc() && r.ptr == e) ? n : 0;
}

} // namespace

void RefreshDataSetTree(TDataSet &dataSet)
{
    for (TDataSet *detail : dataSet.Details()) RefreshDataSetTree(*detail);
    auto *ado = dynamic_cast<TCustomADODataSet *>(&dataSet);
    if (!ado || !ado->Active()) return;
    ado->DisableControls();
    try {
        TField *id = ado->FindField("ID");
        // Read before Requery, which rebuilds the rows and loses the position; Locate then looks
        // for the same ID. Without an ID field the position is not restored.
        Variant key = id ? id->Value() : Variant();
        ado->Requery();
        if (id) ado->Locate("ID", key);
    } catch (...) {
        ado->EnableControls();
        throw;
    }
    ado->EnableControls();
}

template <class Base> TQXConnection *TQXCustomDataSet<Base>::QXConnection() const
{
    return dynamic_cast<TQXConnection *>(this->Connection());
}

template <class Base> void TQXCustomDataSet<Base>::SetRecordsetProperties()
{
    // Updates and deletes find their row by key alone; inserts read back the
    // auto-increment values and the inserted row. Failures do not matter.
    try {
        this->Recordset().Properties()["Update Criteria"].SetValue(Variant(0));
    } catch (...) {
    }
    // A separate try, so that a provider refusing the first property still gets the second. The 9
    // is adResyncAutoIncrement (1) plus adResyncInserts (8).
    try {
        this->Recordset().Properties()["Update Resync"].SetValue(Variant(9));
    } catch (...) {
    }
}

// Never returns normally. The message is kept in both cases; the exception type depends on whether
// the connection has reported errors, of which the first supplies the number.
template <class Base> void TQXCustomDataSet<Base>::ConvertError(const std::exception &e)
{
    TADOConnection *conn = this->Connection();
    if (conn && !conn->Errors().empty()) throw EADOError(e.what(), ParseNativeError(conn->Errors()[0].sqlState));
    throw EDatabaseError(e.what());
}

template <class Base> void TQXCustomDataSet<Base>::BeginOwnTransaction()
{
    TADOConnection *conn = this->Connection();
    if (useTransaction_ && conn && !conn->InTransaction()) {
        Assert(!ownTransaction_, "QXDatasets", "own transaction already open");
        conn->BeginTrans();
        ownTransaction_ = true;
        // Details are posted before their master (posting a master posts its
        // details first), so a new master row is written after its detail
        // rows: relations are checked when the transaction commits.
        try {
            conn->Database().ExecuteNative("PRAGMA defer_foreign_keys = ON");
        } catch (const Exception &) {
        }
    }
}

// --- write and delete

template <class Base> void TQXCustomDataSet<Base>::InternalPost()
{
    SetRecordsetProperties();
    try {
        Base::InternalPost();
        // Reached only when the base class has written the row. An OnChanged handler runs inside
        // this try, so a standard exception from it also goes through ConvertError.
        if (TQXConnection *c = QXConnection()) c->SetModified(true);
    } catch (const std::exception &e) {
        ConvertError(e);
    }
}

template <class Base> void TQXCustomDataSet<Base>::InternalDelete()
{
    SetRecordsetProperties();
    try {
        Base::InternalDelete();
        if (TQXConnection *c = QXConnection()) c->SetModified(true);
    } catch (const std::exception &e) {
        ConvertError(e);
    }
}

// --- before and after steps

template <class Base> void TQXCustomDataSet<Base>::DoBeforeOpen()
{
    Base::DoBeforeOpen();
    if (TDataSet *master = this->Master()) master->Open();
}

template <class Base> void TQXCustomDataSet<Base>::DoAfterOpen()
{
    SetRecordsetProperties();
    for (TDataSet *detail : this->Details())
        if (!detail->Active()) detail->Open();
    Base::DoAfterOpen();
}

template <class Base> void TQXCustomDataSet<Base>::DoBeforeEdit()
{
    Base::DoBeforeEdit();
    // The master enters edit state before this dataset does, so with a shared connection its
    // transaction is already open when DoAfterEdit runs here, and the master's post or cancel
    // decides the outcome for both.
    if (autoMasterEdit_)
        if (TDataSet *master = this->Master()) master->Edit();
}

template <class Base> void TQXCustomDataSet<Base>::DoBeforeInsert()
{
    Base::DoBeforeInsert();
    if (autoMasterEdit_)
        if (TDataSet *master = this->Master()) master->Edit();
}

template <class Base> void TQXCustomDataSet<Base>::DoBeforeDelete()
{
    Base::DoBeforeDelete();
    if (autoMasterEdit_)
        if (TDataSet *master = this->Master()) master->Edit();
}

template <class Base> void TQXCustomDataSet<Base>::DoAfterEdit()
{
    Base::DoAfterEdit();
    BeginOwnTransaction();
}

template <class Base> void TQXCustomDataSet<Base>::DoAfterInsert()
{
    Base::DoAfterInsert();
    BeginOwnTransaction();
}

template <class Base> void TQXCustomDataSet<Base>::DoBeforePost()
{
    Base::DoBeforePost();
    // Pending detail edits are posted here, before the master's own row and before DoAfterPost
    // commits, so they belong to the same transaction.
    if (autoMasterEdit_)
        for (TDataSet *detail : this->Details())
            if (detail->Active()) detail->CheckBrowseMode();
}

template <class Base> void TQXCustomDataSet<Base>::DoAfterPost()
{
    Base::DoAfterPost();
    // A detail posted inside its master's transaction has the flag down and commits nothing.
    if (ownTransaction_) {
        ownTransaction_ = false;
        if (TADOConnection *conn = this->Connection()) conn->CommitTrans();
    }
}

template <class Base> void TQXCustomDataSet<Base>::DoBeforeCancel()
{
    Base::DoBeforeCancel();
    for (TDataSet *detail : this->Details())
        if (IQXDataSet *qx = AsQX(detail); qx && qx->AutoMasterEdit()) detail->Cancel();
}

template <class Base> void TQXCustomDataSet<Base>::DoAfterCancel()
{
    Base::DoAfterCancel();
    if (ownTransaction_) {
        ownTransaction_ = false;
        if (TADOConnection *conn = this->Connection()) conn->RollbackTrans();
        // Detail rows posted earlier in the transaction are gone after the rollback, but the
        // loaded recordsets may still hold them, so the whole tree is read again.
        RefreshDataSetTree(*this);
    }
}

// Details in master-detail editing are discarded before the broadcast that
// would otherwise post them.
template <class Base> void TQXCustomDataSet<Base>::Cancel()
{
    if (this->State() != dsEdit && this->State() != dsInsert) return;
    DoBeforeCancel();
    this->CancelNestedDataSets();
    this->DataEvent(deCheckBrowseMode);
    // Noted before DiscardEdit ends the insert state. Dropping a new row moves the cursor to
    // another row, hence the scroll events; cancelling an edit stays on its row.
    bool wasInsert = this->State() == dsInsert;
    if (wasInsert) this->DoBeforeScroll();
    this->DiscardEdit();
    DoAfterCancel();
    if (wasInsert) this->DoAfterScroll();
}

// --- master changed

namespace {

bool ParamDiffers(const Variant &a, const Variant &b)
{
    return VarCompare(a, b) != VarRelation::Equal;
}

} // namespace

template <class Base> void TQXCustomDataSet<Base>::MasterChanged()
{
    if (!this->Active()) return;
    // Without parameters the detail is narrowed by a filter over rows already loaded; with
    // parameters it has to be queried again.
    if (this->Parameters().Count() == 0) {
        this->CheckBrowseMode();
        if (this->SetDetailFilter()) this->First();
        return;
    }
    TDataSource *src = this->DataSource();
    TDataSet *master = src ? src->DataSet() : nullptr;
    if (!master || !master->Active() || master->State() == dsSetKey) return;
    const std::vector<TField *> &fields = this->MasterLink().Fields();
    bool differs = false;
    // Requery only on a real change: with a parameter at 7, a master row holding 7 leaves the
    // detail rows and position alone, and one holding 8 reloads them. Link fields without a
    // matching parameter are ignored.
    for (TField *f : fields)
        if (const TParam *p = this->Parameters().FindParam(f->FieldName()))
            differs = differs || ParamDiffers(f->Value(), p->Value());
    if (!differs) return;
    this->DisableControls();
    try {
        for (TField *f : fields)
            for (TParam &p : this->Parameters())
                if (SameText(p.Name(), f->FieldName())) p.SetValue(f->Value());
        this->Requery();
    } catch (...) {
        this->EnableControls();
        throw;
    }
    this->EnableControls();
}

template <class Base> void TQXCustomDataSet<Base>::ConnectionClosed()
{
    // The file's transactions ended with it.
    ownTransaction_ = false;
    Base::ConnectionClosed();
}

// The member definitions live in this source file, so a further base class needs its own
// instantiation here to link.
template class TQXCustomDataSet<TADOTable>;
template class TQXCustomDataSet<TADOQuery>;
template class TQXCustomDataSet<TADODataSet>;

} // namespace kelvo::db

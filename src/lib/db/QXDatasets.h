#pragma once
// The connection and datasets every database user of the program goes
// through. On top of the ADO classes they add: the connection's modified
// flag (the document's modified state), an optional transaction per edit,
// master-detail editing, and uniform database errors (every failed row write
// or delete is raised again as EADOError with the Jet error number).

#include "lib/db/ADODB.h"

#include <functional>

namespace kelvo::db {

class TQXConnection : public TADOConnection {
public:
    // True once a row was written through a dataset of this connection since
    // the flag was last cleared.
    bool Modified() const { return modified_; }
    // Stores a different value and fires OnChanged; the same value does nothing.
    void SetModified(bool value);
    std::function<void(TQXConnection &)> OnChanged;

private:
    bool modified_ = false;
};

// The two options of the program's datasets, whatever their ADO class.
class IQXDataSet {
public:
    virtual ~IQXDataSet() = default;
    // Open a transaction when the dataset enters edit or insert and none is open.
    bool UseTransaction() const { return useTransaction_; }
    void SetUseTransaction(bool value) { useTransaction_ = value; }
    // Take part in master-detail editing.
    bool AutoMasterEdit() const { return autoMasterEdit_; }
    void SetAutoMasterEdit(bool value) { autoMasterEdit_ = value; }
    // A transaction this dataset opened is still open.
    bool OwnTransaction() const { return ownTransaction_; }

protected:
    bool useTransaction_ = false;
    bool autoMasterEdit_ = false;
    bool ownTransaction_ = false;
};

// The rules, the same for the three classes below.
template <class Base>
class TQXCustomDataSet : public Base, public IQXDataSet {
public:
    void Cancel() override;

protected:
    void DoAfterCancel() override;
    void DoAfterEdit() override;
    void DoAfterInsert() override;
    void DoAfterOpen() override;
    void DoAfterPost() override;
    void DoBeforeCancel() override;
    void DoBeforeDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;
    void InternalDelete() override;
    void InternalPost() override;
    void ConnectionClosed() override;
    void MasterChanged() override;

private:
    void SetRecordsetProperties();
    void BeginOwnTransaction();
    [[noreturn]] void ConvertError(const std::exception &e);
    TQXConnection *QXConnection() const;
};

class TQXTable : public TQXCustomDataSet<TADOTable> {};
class TQXQuery : public TQXCustomDataSet<TADOQuery> {};
class TQXDataSet : public TQXCustomDataSet<TADODataSet> {};

extern template class TQXCustomDataSet<TADOTable>;
extern template class TQXCustomDataSet<TADOQuery>;
extern template class TQXCustomDataSet<TADODataSet>;

// Requeries the dataset and its details after a rollback, deepest first,
// each returning to the row with the same "ID" (ADO datasets only).
void RefreshDataSetTree(TDataSet &dataSet);

} // namespace kelvo::db

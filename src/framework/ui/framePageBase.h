#pragma once
// The page bound to datasets, and the small binding layer every page uses:
// a field ↔ editor link that shows the field when the record changes, puts
// the record into edit when the user types (only where the data source
// allows automatic edit) and writes the editor's value into the field when
// the record is posted.

#include "framework/ui/MultiPage.h"

#include "lib/db/DataSet.h"

#include <QList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

namespace kelvo::framework::ui {

// One editor bound to one field of a data source's dataset.
class TFieldBinding : public db::TDataLink {
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant &)>;
    TFieldBinding(db::TDataSource &source, QWidget *editor, std::string fieldName, Getter get, Setter set);
    ~TFieldBinding() override;

    QWidget *Editor() const { return editor_; }
    const std::string &FieldName() const { return fieldName_; }
    db::TField *Field() const;
    // The user changed the editor: the record goes into edit (when the data
    // source allows it); otherwise the editor shows the field again.
    void UserChanged();
    // Writes the editor's value into the field now, when it differs.
    void Commit();
    // Shows the field's value.
    void Read();
    bool Pending() const { return pending_; }
    // True while the user's change is putting the record into edit: the
    // editor holds a value the record does not have yet.
    bool Entering() const { return entering_; }

protected:
    void ActiveChanged() override { Read(); }
    void RecordChanged(db::TField *field) override;
    void DataSetChanged() override { Read(); }
    void DataSetScrolled(int) override { Read(); }
    void UpdateData() override { Commit(); }
    void EditingChanged() override;

private:
    QWidget *editor_;
    std::string fieldName_;
    Getter get_;
    Setter set_;
    bool reading_ = false;
    bool entering_ = false;
    // Set while the binding is destroyed: its page may be half gone, nothing is shown.
    bool detaching_ = false;
    bool pending_ = false;
};

// Bindings of the common editors.
std::unique_ptr<TFieldBinding> BindLineEdit(db::TDataSource &source, QLineEdit *editor, const std::string &field);
std::unique_ptr<TFieldBinding> BindCheckBox(db::TDataSource &source, QCheckBox *editor, const std::string &field);
// The combo box's item data are the field's values; a Null field shows the
// item of SeNullo, the value it reads as (none when SeNullo is Null too).
std::unique_ptr<TFieldBinding> BindComboBox(db::TDataSource &source, QComboBox *editor, const std::string &field,
                                            const Variant &SeNullo = Variant::Null());
std::unique_ptr<TFieldBinding> BindPlainTextEdit(db::TDataSource &source, QPlainTextEdit *editor,
                                                 const std::string &field);

class TPageBase : public TFramedPage {
    Q_OBJECT
public:
    explicit TPageBase(QWidget *owner = nullptr);
    ~TPageBase() override;

    // The data source every bound editor of the page follows.
    db::TDataSource DataSource;

    // Controls that BindData leaves alone when it makes the page read-only.
    virtual QList<QWidget *> GetReadOnlyExceptions();
    virtual void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable);
    // Re-reads the page's data (host pages call it on the pages they embed).
    virtual void RefreshPage() {}
    // Writes what is typed but not yet in the record.
    virtual void FlushEdits();

    // Binds an editor of the page to a field of DataSource (or of another
    // data source of the page); the page keeps the binding.
    TFieldBinding &Bind(QLineEdit *editor, const std::string &field, db::TDataSource *source = nullptr);
    TFieldBinding &Bind(QCheckBox *editor, const std::string &field, db::TDataSource *source = nullptr);
    TFieldBinding &Bind(QComboBox *editor, const std::string &field, db::TDataSource *source = nullptr);
    TFieldBinding &Bind(QPlainTextEdit *editor, const std::string &field, db::TDataSource *source = nullptr);
    TFieldBinding &AddBinding(std::unique_ptr<TFieldBinding> binding);
    const std::vector<std::unique_ptr<TFieldBinding>> &Bindings() const { return bindings_; }
    // Whether the last BindData made the page editable.
    bool Editable() const { return editable_; }

    // The current record's value of a field (Null without a record or without
    // that field), a write that puts the record into edit first, and whether
    // the record is being edited or inserted.
    Variant Campo(const std::string &field) const;
    void ScriviCampo(const std::string &field, const Variant &value);
    bool InModifica() const;

private:
    std::vector<std::unique_ptr<TFieldBinding>> bindings_;
    bool editable_ = true;
};

void BindPageDataSet(TPageBase &page, db::TDataSet *dataSet, bool editable);

} // namespace kelvo::framework::ui

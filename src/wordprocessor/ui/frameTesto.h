#pragma once
// A page that edits one rich-text memo field of the current record in the
// word-processor window filling the page. The editor and the record are kept in
// step: the text is loaded when the record changes, typing puts the record
// into edit, posting writes the text back, and an empty text (nothing, or
// one line break) is stored as no text at all.

#include "framework/ui/framePageBase.h"

#include <QString>

#include <string>

namespace kelvo::wp {
class TWordProcessorForm;
}

namespace kelvo::framework::ui {

class TTestoFrame : public TPageBase {
    Q_OBJECT
public:
    explicit TTestoFrame(QWidget *owner = nullptr);
    ~TTestoFrame() override;

    wp::TWordProcessorForm *Editor() const { return editor_; }
    const std::string &FieldName() const { return fieldName_; }
    // Loads the text of the new field once the page is shown.
    void SetFieldName(const std::string &name);

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;

    // The ID of the record whose text the editor holds; -1 for none or while
    // the record is being edited.
    int64_t LoadedRecord() const { return loadedRecord_; }
    // Whether the text was empty at the last load or save.
    bool IsEmpty() const { return empty_; }
    bool Shown() const { return shown_; }

    // Nothing or a single line break: no text at all.
    static bool IsEmptyText(const QString &plainText);

protected:
    // Called before the text is loaded into the editor.
    virtual void BeforeLoadText() {}

    void showEvent(QShowEvent *event) override;

private:
    void DataSourceDataChange(db::TField *field);
    void DataSourceStateChange();
    void DataSourceUpdateData();
    void EditorChanged();
    void EditorEnter();
    void EditorLeave();
    void LoadText();
    void SaveText();
    void ClearEditor();
    bool ComputeEmpty();
    db::TDataSet *OpenDataSet() const;
    int64_t CurrentID() const;

    // While a change of the editor comes from the page itself, not the user.
    struct Lock {
        explicit Lock(TTestoFrame &f) : frame(f) { ++frame.lock_; }
        ~Lock() { --frame.lock_; }
        TTestoFrame &frame;
    };

    wp::TWordProcessorForm *editor_;
    std::string fieldName_;
    int64_t loadedRecord_ = -1;
    int lock_ = 0;
    bool shown_ = false;
    bool empty_ = true;
};

} // namespace kelvo::framework::ui

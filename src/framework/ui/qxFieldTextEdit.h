#pragma once
// The single-line editor that shows each field code of its text as one
// token: the field's marker ("«L1»") while it has the focus, the field's
// value otherwise. The edit value is the raw text with the codes
// ("{\fldinst @L1}"); every edit goes through the raw text, so a field is
// selected, typed over and deleted whole (Delete or Backspace next to a field
// first highlights it, a second press removes it).
//
// Built on QLineEdit: what the editor shows is always rebuilt from the raw
// text, never edited in place.

#include "framework/qxFieldEditOccurrences.h"
#include "framework/qxFieldManager.h"

#include <QLineEdit>
#include <QObject>
#include <QRect>
#include <QVector>

#include <memory>

namespace kelvo::framework::ui {

// A field manager placed on a form: editors created on the same form find it.
class TqxFieldManagerComponent : public QObject {
    Q_OBJECT
public:
    // Without a manager given, a plain TqxFieldManager.
    explicit TqxFieldManagerComponent(QObject *owner, std::unique_ptr<TqxFieldManager> manager = nullptr);
    ~TqxFieldManagerComponent() override;
    TqxFieldManager &Manager() const { return *manager_; }

private:
    std::unique_ptr<TqxFieldManager> manager_;
};

// The manager of the first TqxFieldManagerComponent among owner's children;
// nullptr when none.
TqxFieldManager *FindFieldManager(QObject *owner);

class TqxFieldTextEdit : public QLineEdit, public IqxFieldEdit {
    Q_OBJECT
public:
    // Attaches itself to the manager its parent holds, if any.
    explicit TqxFieldTextEdit(QWidget *parent = nullptr);
    ~TqxFieldTextEdit() override;

    // The raw text, codes included.
    QString EditValue() const;
    void SetEditValue(const QString &value);

    // --- IqxFieldEdit
    TqxFieldManager *GetFieldManager() const override { return manager_; }
    void SetFieldManager(TqxFieldManager *manager) override;
    void FieldChanged(TqxField *field) override;
    void InsertField(const std::string &name) override;
    bool CanEditFields() const override;
    void GetResolvedText(std::string &text) override;
    // A manager with values enabled, and no focus: the focused editor shows
    // the markers.
    bool ShowFieldValues() const override;

    // --- the field occurrences and their places
    TqxFieldEditFieldOccurrences &GetOccurrences() { return occurrences_; }
    void GetOccurrenceRects(const TqxFieldEditFieldOccurrence &occurrence, QVector<QRect> &rects) const;
    int GetCaretCharIndex() const { return cursorPosition(); }

signals:
    void EditValueChanged(const QString &value);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Shows the text of the raw text and the tracked selection.
    void Render();
    void ApplySelection();
    // The tracked selection follows what the line edit selected itself.
    void SyncFromWidget();
    void RawChanged(bool changed);
    void CopySelection();
    void CutSelection();
    void PasteClipboard();
    void SelectEverything();

    TqxFieldManager *manager_ = nullptr;
    TqxFieldEditFieldOccurrences occurrences_;
    bool rendering_ = false;
};

} // namespace kelvo::framework::ui

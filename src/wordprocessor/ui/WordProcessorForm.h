#pragma once
// The word-processor window a text page embeds: the editing control filling
// it, with what the page needs of it (loading and storing a memo field,
// the changed state, read-only, emptying) and its change, enter and leave
// notices. Texts are stored as RTF; a memo that holds plain text, or the HTML
// an earlier Linux build stored, is read as its text.

#include <QString>
#include <QWidget>

#include <functional>

#include "wordprocessor/ter/TerApi.h"

class QIODevice;

namespace kelvo::db {
class TField;
}

namespace kelvo::wp {

class TTESpellEditControlEx;

class TWordProcessorForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 500;

    explicit TWordProcessorForm(QWidget *owner = nullptr);
    ~TWordProcessorForm() override;

    // Creates the control's engine window (once).
    void InitEditor();
    TTESpellEditControlEx *Editor() const { return editor_; }
    // The engine window the library's entry points take; none before InitEditor.
    ter::HTerWnd GetEditorHandle() const;

    void LoadFromField(const db::TField &field);
    // Stores the text as RTF, only while the field's dataset is being edited.
    void SaveToField(db::TField &field);
    // Loads rich text (or plain text); an empty stream empties the control.
    bool LoadFromStream(QIODevice &stream);
    // The text as plain text, paragraphs ended by "\r\n" but the last.
    QString PlainText() const;
    bool IsModified() const;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    void ClearText();

    // Called when the control's text becomes modified.
    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadBytes(const std::string &bytes);

    TTESpellEditControlEx *editor_;
};

} // namespace kelvo::wp

#pragma once
// The rich edits of the descriptive texts of pages and dialogs, with live
// spelling: misspelt words get a red wavy underline as they are typed, on the
// application's spell checker (or one given). The text is stored as RTF
// through the RTF layer; RTF, the HTML that earlier builds stored and plain
// text are read.

#include "framework/ui/framePageBase.h"
#include "framework/ui/qxEditEx.h"
#include "lib/spell/TerSpellEngine.h"

#include <QSyntaxHighlighter>

#include <memory>
#include <string>

namespace kelvo::wp {

// The marks of one text document: each word the checker rejects while live spelling is on.
class TTESpellHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit TTESpellHighlighter(QTextDocument *document);
    ~TTESpellHighlighter() override;
    void SetSpell(ISpellChecker *spell);
    ISpellChecker *Spell() const;
    // Whether the character at a column of a paragraph carries the mark.
    static bool IsMarked(const QTextBlock &block, int column);

protected:
    void highlightBlock(const QString &text) override;

private:
    // Judges every word again without telling the edit's listeners of a change.
    void Refresh();
    ISpellChecker *spell_ = nullptr;
    int listener_ = 0;
};

class TcxSpellRichEdit : public framework::ui::TqxRichEdit {
    Q_OBJECT
public:
    explicit TcxSpellRichEdit(QWidget *parent = nullptr);
    ~TcxSpellRichEdit() override;

    // The checker: the application's until another is given (it may come later).
    void SetSpell(ISpellChecker *spell);
    ISpellChecker *Spell() const { return highlighter_->Spell(); }
    TTESpellHighlighter &Highlighter() const { return *highlighter_; }

    // The text as stored: RTF ("" for an empty text).
    std::string RtfValue() const;
    // Reads RTF, HTML of earlier builds or plain text; an RTF the reader refuses is
    // shown as the text it holds rather than lost.
    void SetRtfValue(const std::string &stored);

    // Memo mode: a plain text with live spelling; it keeps no formatting and
    // is stored as the plain text it is.
    bool MemoMode() const { return memoMode_; }
    void SetMemoMode(bool value);
    // The value as stored: the plain text in memo mode, RTF otherwise.
    std::string StoredValue() const;
    void SetStoredValue(const std::string &stored);

protected:
    void showEvent(QShowEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void AttachApplicationSpell();
    std::unique_ptr<TTESpellHighlighter> highlighter_;
    bool ownSpell_ = false;
    bool memoMode_ = false;
};

// The data-aware spelling rich edit: shows a field of a data source and writes it back
// as RTF (as plain text in memo mode); before a spelling correction it puts the
// record into edit.
class TcxDBSpellRichEdit : public TcxSpellRichEdit, public ISpellChangeTarget {
    Q_OBJECT
public:
    explicit TcxDBSpellRichEdit(QWidget *parent = nullptr);
    ~TcxDBSpellRichEdit() override;
    void SetDataBinding(db::TDataSource &source, const std::string &fieldName);
    framework::ui::TFieldBinding *Binding() const { return binding_.get(); }
    void BeforeSpellChange() override;

private:
    std::unique_ptr<framework::ui::TFieldBinding> binding_;
    bool loading_ = false;
};

} // namespace kelvo::wp

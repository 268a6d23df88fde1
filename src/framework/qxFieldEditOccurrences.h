#pragma once
// What the field text editor knows about the field codes in its text,
// without a window: the raw text (the edit value, codes included), where each
// code sits in it and in the shown text (where each code is replaced by its
// marker or value), and the selection kept so that a field is always
// selected, typed over or deleted as one token.
//
// Raw positions and display positions are 0-based caret positions (between
// characters); RawStart and DisplayStart of an occurrence are 1-based
// character positions.

#include "framework/qxFieldManager.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

class TqxFieldEditFieldOccurrences;

// One field code found in the raw text.
class TqxFieldEditFieldOccurrence {
public:
    TqxFieldEditFieldOccurrence(TqxFieldEditFieldOccurrences &owner, const std::string &code, int rawStart,
                                TqxField *field);

    std::string Code;      // FieldReference of the name with the rich-text prefix
    int RawStart;          // of the "{" in the raw text
    int DisplayStart = -1;  // of the shown text; -1 until computed
    TqxField *Field;       // nullptr: a name no field has

    int CodeLength() const { return codeLength_; }
    // The value when the editor shows values, else the marker; without a
    // field the marker of "Campo non definito". Taken when the display
    // positions are computed.
    const std::string &ShownText() const { return shown_; }
    int DisplayLength() const { return shownLength_; }
    // The display span [SpanStart, SpanEnd) in caret positions.
    int SpanStart() const { return DisplayStart - 1; }
    int SpanEnd() const { return DisplayStart - 1 + shownLength_; }
    // 0-based raw caret positions around the code.
    int RawSpanStart() const { return RawStart - 1; }
    int RawSpanEnd() const { return RawStart - 1 + codeLength_; }
    bool Contains(int p) const { return p > SpanStart() && p < SpanEnd(); }

private:
    friend class TqxFieldEditFieldOccurrences;
    void TakeShownText(bool values);

    TqxFieldEditFieldOccurrences &owner_;
    int codeLength_;
    std::string shown_;
    int shownLength_ = 0;
};

class TqxFieldEditFieldOccurrences {
public:
    enum TDirection { DirNone = 0, DirBackwards = 1, DirForwards = 2 };
    enum class TKey { End, Home, Left, Up, Right, Down };

    // The editor is required.
    explicit TqxFieldEditFieldOccurrences(IqxFieldEdit *edit);
    TqxFieldEditFieldOccurrences(const TqxFieldEditFieldOccurrences &) = delete;
    TqxFieldEditFieldOccurrences &operator=(const TqxFieldEditFieldOccurrences &) = delete;

    IqxFieldEdit &Edit() const { return *edit_; }
    TqxFieldManager *Manager() const { return edit_->GetFieldManager(); }
    // Neither locked nor without a manager: only then are codes tracked.
    bool Active() const { return lock_ == 0 && Manager() != nullptr; }
    // A text replaced while locked is read again at the last unlock.
    void Lock() { ++lock_; }
    void Unlock();

    // --- the raw text
    std::string RawText() const;
    // Answers whether the text differed; only a different text rebuilds.
    bool SetRawText(const std::string &text);
    // Finds every rich-text code of the raw text again.
    void Rebuild();
    void Clear();
    // Takes each occurrence's shown text again and places it.
    void UpdateDisplayPositions();
    // The raw text with every code replaced by its shown text.
    std::string DisplayText() const;
    int DisplayTextLength() const;
    // Every code replaced by its evaluated value (the raw text without a manager).
    std::string ResolvedText() const;

    int Count() const { return int(items_.size()); }
    TqxFieldEditFieldOccurrence &Item(int index) const { return *items_.at(size_t(index)); }
    int IndexOf(const TqxFieldEditFieldOccurrence *occurrence) const;

    // --- positions
    // inside receives the occurrence p lies strictly inside (its raw
    // position is then the start of its code).
    int DisplayToRaw(int p, TqxFieldEditFieldOccurrence **inside = nullptr) const;
    int RawToDisplay(int r) const;
    TqxFieldEditFieldOccurrence *OccurrenceContaining(int p) const;
    TqxFieldEditFieldOccurrence *OccurrenceStartingAt(int p) const;
    TqxFieldEditFieldOccurrence *OccurrenceEndingAt(int p) const;

    // --- the selection (display positions)
    int Anchor = -1;
    int Caret = -1;
    bool Extending = false;
    int Direction = DirNone;
    int RawSelStart = 0;
    int RawSelLength = 0;
    TqxFieldEditFieldOccurrence *Highlighted = nullptr;
    TqxFieldEditFieldOccurrence *CaretOccurrence = nullptr;
    bool HasSelection() const { return Anchor != Caret; }
    int SelectionStart() const { return std::min(Anchor, Caret); }
    int SelectionEnd() const { return std::max(Anchor, Caret); }

    // A position strictly inside a field moves to its start (backwards) or
    // end (forwards).
    int Snap(int p, int direction);
    // Extends the selection to p, fields kept whole; answers whether
    // anything changed.
    bool MoveCaretEnd(int p, int direction);
    // Anchor = Caret = p; the field strictly around p is highlighted.
    bool Collapse(int p);
    void ComputeRawSelection();
    // Shift with a navigation key: false when the end does not move (the key
    // is cancelled).
    bool ShiftKey(TKey key, bool ctrl);
    void FocusGained(int innerCaret);
    void FocusLost();
    // The start of the next (forwards) or previous word from p.
    static int WordPosition(const std::u32string &text, int p, bool forwards);

    // --- editing: each answers false when the key is swallowed
    bool TypeText(const std::string &text);
    bool DeleteKey();
    bool BackspaceKey();
    bool EraseAtCaret(bool Forward);
    // Deletes the raw selection (fields included).
    void DeleteSelection();
    // The shown text of the selection, for the clipboard.
    std::string SelectedDisplayText() const;
    void Cut();
    bool Paste(const std::string &text);
    void InsertField(const std::string &name);
    void RemoveOccurrence(TqxFieldEditFieldOccurrence *occurrence);

    // Told when the highlight changes or the text has to be shown again.
    std::function<void()> OnHighlightChanged;

private:
    void SetHighlight(TqxFieldEditFieldOccurrence *occurrence);
    // Places the caret after a raw edit at RawSelStart.
    void CaretAtRawStart();
    void ReplaceRaw(int from, int count, const std::u32string &with);

    IqxFieldEdit *edit_;
    std::u32string raw_;
    std::vector<std::unique_ptr<TqxFieldEditFieldOccurrence>> items_;
    int lock_ = 0;
    int updating_ = 0;
    bool updateAgain_ = false;
    bool rebuildAgain_ = false;
    bool staleWhileLocked_ = false;
};

} // namespace kelvo::framework

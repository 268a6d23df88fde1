// Fields of a field manager inside the editing control: inserting them,
// showing them by name or by value, keeping them whole when text is deleted
// and merging them into their values.

#include "wordprocessor/ui/TerSpellControl.h"

#include <QString>

#include <algorithm>
#include <set>

#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "lib/ter/TerWindow.h"

namespace kelvo::wp {

using namespace ter;
using framework::TqxField;
using framework::TqxFieldManager;

namespace {

const char *const kUnitFields = "TerSpellControl";
const char *const kNoFieldManager = "Gestore campi non definito";

std::u16string FieldU16(const std::string &s) { return QString::fromStdString(s).toStdU16String(); }
std::string FieldU8(const std::u16string &s) { return QString::fromStdU16String(s).toStdString(); }
// Counts UTF-16 units, not UTF-8 bytes, since the result is added to absolute text positions: "€"
// is three bytes in the string but one position in the document.
int FieldLength16(const std::string &s) { return int(QString::fromStdString(s).size()); }

std::string FieldTextAt(HTerWnd w, int kind)
{
    if (!w)
        return {};
    // The call without a buffer only tells whether there is text; the second call fetches it. No
    // field at the cursor and an empty one both give "".
    if (TerGetFieldU(w, -1, 0, kind) <= 0)
        return {};
    std::u16string text;
    TerGetFieldU(w, -1, 0, kind, &text);
    return FieldU8(text);
}

// The cursor as a single offset, which the methods below save before a search or an edit moves it
// and hand back to SetCursorAbs afterwards.
int CursorAbs(HTerWnd w)
{
    int line = 0, col = 0;
    GetTerCursorPos(w, line, col);
    return TerRowColToAbs(w, line, col);
}

// With -1 as the column, the line argument is taken as an absolute position.
void SetCursorAbs(HTerWnd w, int abs) { SetTerCursorPos(w, abs, -1, false); }

// Codes that differ only in case are equivalent, so a set with this order keeps the first spelling
// met: after "Name", "NAME" is not added.
struct CaseLess {
    bool operator()(const std::string &a, const std::string &b) const { return Utf8Upper(a) < Utf8Upper(b); }
};

} // namespace

// ----------------------- reading fields -----------------------

std::string TCustomTESpellEditControl::GetFieldText(int kind) const { return FieldTextAt(terWindow_, kind); }

std::string TCustomTESpellEditControl::GetInputFieldText(int id, int kind) const
{
    if (!terWindow_)
        return {};
    std::string text;
    // Font, size and style are read only because the call returns them together with the text. An
    // unknown id gives "" for either kind.
    if (kind == FIELD_TEXT) {
        std::string font;
        int twips = 0;
        uint32_t style = 0;
        if (!TerGetTextFieldInfo(terWindow_, id, text, font, twips, style))
            return {};
    } else if (!TerGetInputFieldInfo(terWindow_, id, text)) {
        return {};
    }
    // The text ends at the first NUL; whatever follows it is dropped.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

std::string TCustomTESpellEditControl::GetCurrentFieldText() const
{
    // A plain field wins; an input field is looked for only when no text came back.
    std::string text = GetFieldText(FIELD_TEXT);
    if (text.empty() && terWindow_) {
        // Locating an input field moves the cursor, which a const getter must not leave changed.
        // The id is enough to read the text once the cursor is back.
        const int keep = CursorAbs(terWindow_);
        const int id = TerLocateInputField(terWindow_, LOC_AT_CURSOR, 0);
        SetCursorAbs(terWindow_, keep);
        if (id > 0)
            text = GetInputFieldText(id, FIELD_TEXT);
    }
    return text;
}

// ----------------------- resolving and changing -----------------------

void TCustomTESpellEditControl::ResolveField(const std::string &code, std::string &text, bool &isRich, bool &isInput)
{
    // Both flags are cleared first, so without a manager the marker text is handled as plain text.
    isRich = false;
    isInput = false;
    if (fieldManager_)
        fieldManager_->ResolveFieldCode(code, showFieldValues_, isInput, isRich, text);
    else
        text = framework::FieldMarker(kNoFieldManager);
}

void TCustomTESpellEditControl::ChangeFieldText(const std::string &code, const std::string &text, bool isRich)
{
    // RTF goes in only while values are shown; a rich field shown by name has plain text. The RTF
    // length is in bytes, while the other call takes UTF-16.
    if (isRich && showFieldValues_)
        TerChangeFieldRtfU(terWindow_, code, text, int(text.size()), true);
    else
        TerChangeFieldU(terWindow_, code, FieldU16(text), true);
}

// ----------------------- the manager -----------------------

void TCustomTESpellEditControl::SetFieldManager(TqxFieldManager *manager)
{
    // Setting the same manager again must not register the control twice.
    if (manager == fieldManager_)
        return;
    // The old manager lets go of the control before the pointer to it is overwritten.
    if (fieldManager_)
        fieldManager_->UnregisterEdit(this);
    fieldManager_ = manager;
    // Without a manager no values can be shown, so the text falls back to the other state, except
    // while the control is being destroyed.
    if (fieldManager_)
        fieldManager_->RegisterEdit(this, true);
    else if (!destroying_)
        SetShowFieldValues(false, false);
}

bool TCustomTESpellEditControl::CanInsertField() const { return isEnabled() && !readOnly_; }

bool TCustomTESpellEditControl::SetShowFieldValues(bool value, bool resolveAll)
{
    // Before the engine window exists the wish is only stored. fieldsRendered_ is untouched, so a
    // later call with a window can still render the fields.
    if (!terWindow_) {
        showFieldValues_ = value;
        return false;
    }
    // Asking for values without a manager that can evaluate counts as asking for names.
    const bool effective = value && fieldManager_ && fieldManager_->GetValuesEnabled();
    const bool changed = effective != showFieldValues_;
    // The first call with a window renders the fields even when the state is the same; it then
    // still returns false.
    if (changed || !fieldsRendered_) {
        // Rewriting the fields is not an edit by the user. The engine's flag is cleared afterwards
        // only if it was clear before, so earlier edits stay marked as modified.
        const bool wasModified = TerIsModified(terWindow_);
        BeginInternalChange();
        BeginUpdate();
        if (fieldsRendered_ && resolveAll && fieldManager_)
            fieldManager_->ResolveAllFields();
        // Must be set before UpdateFields, because ResolveField, ChangeFieldText and
        // RefreshInputField read it to choose between name and value.
        showFieldValues_ = effective;
        const int keep = CursorAbs(terWindow_);
        UpdateFields(nullptr);
        SetCursorAbs(terWindow_, keep);
        TerRepaginate(terWindow_, false);
        fieldsRendered_ = true;
        if (!wasModified)
            TerSetModify(terWindow_, false);
        EndUpdate(true);
        EndInternalChange();
        ViewChanged();
    }
    return changed;
}

void TCustomTESpellEditControl::UpdateFields(TqxField *field)
{
    if (!terWindow_)
        return;
    BeginUpdate();
    const int keep = CursorAbs(terWindow_);
    if (field) {
        // The text is fetched before ResolveFlag is tested; with the flag set the document keeps
        // what it shows.
        const std::string text = field->GetText(showFieldValues_);
        if (!field->ResolveFlag)
            ChangeFieldText(field->Name(), text, field->Kind == TqxField::KindNotText);
    } else {
        if (fieldManager_)
            fieldManager_->DoBeforeUpdateAllFields(this, showFieldValues_);
        // Opened after the manager's "before" call and closed ahead of its "after" call, so
        // neither runs inside this bracket.
        BeginInternalChange();
        // Every code once, whatever its case.
        std::set<std::string, CaseLess> codes;
        // The codes are collected first and changed afterwards, as rewriting texts during the
        // search would alter the document it walks through. A code that stands five times costs
        // one resolution.
        for (bool found = TerLocateField(terWindow_, LOC_FIRST, std::string(), 0, true); found;
             found = TerLocateField(terWindow_, LOC_NEXT, std::string(), 0, true)) {
            const std::string code = GetFieldText(FIELD_CODE);
            if (code.empty())
                break;
            // Fields with a foreign prefix are left alone. Without a manager every code is taken,
            // and each then shows the marker for the missing manager.
            if (!fieldManager_ || fieldManager_->MatchesFieldPrefix(code))
                codes.insert(code);
        }
        for (const std::string &code : codes) {
            std::string text;
            bool isRich = false, isInput = false;
            ResolveField(code, text, isRich, isInput);
            // A field flagged as input field after it was stored as a plain one keeps its place.
            ChangeFieldText(code, text, isRich);
        }
        // The ids are listed before any refresh, because RefreshInputField may delete a field and
        // insert it again, which would upset a running search.
        std::vector<std::pair<int, std::string>> inputs;
        for (int id = TerLocateInputField(terWindow_, LOC_FIRST, 0); id > 0;
             id = TerLocateInputField(terWindow_, LOC_NEXT, 0)) {
            // An id met twice means the search has come round; without this stop the loop would
            // not end.
            if (std::any_of(inputs.begin(), inputs.end(), [id](const auto &in) { return in.first == id; }))
                break;
            inputs.emplace_back(id, GetInputFieldText(id, FIELD_CODE));
        }
        for (const auto &[id, code] : inputs) {
            std::string text;
            bool isRich = false, isInput = false;
            ResolveField(code, text, isRich, isInput);
            RefreshInputField(id, code, text, isRich);
        }
        EndInternalChange();
        if (fieldManager_)
            fieldManager_->DoAfterUpdateAllFields(this);
    }
    TerRepaginate(terWindow_, false);
    SetCursorAbs(terWindow_, keep);
    EndUpdate(true);
    ViewChanged();
}

void TCustomTESpellEditControl::RefreshInputField(int id, const std::string &code, const std::string &value, bool isRich)
{
    std::string text, font;
    int twips = 0;
    uint32_t style = 0;
    if (!TerGetTextFieldInfo(terWindow_, id, text, font, twips, style))
        return;
    // The style bit counts as well as isRich: a field that already has a value block must have it
    // removed even when its value is no longer rich.
    if (isRich || (style & ST_RTF_VALUE)) {
        // The cursor to the field's start.
        for (int at = TerLocateInputField(terWindow_, LOC_FIRST, 0); at > 0 && at != id;)
            at = TerLocateInputField(terWindow_, LOC_NEXT, 0);
        if (showFieldValues_) {
            // The block of an earlier refresh goes before the new one: showing values
            // again never leaves two copies.
            if (style & ST_RTF_VALUE) {
                // The block begins right behind the field's own text. With the field at 120 and a
                // text of 6 units, removal starts at 126 and leaves the field; the cursor then
                // returns to 120, where InsertRtfValue expects it.
                const int start = CursorAbs(terWindow_);
                SetCursorAbs(terWindow_, start + FieldLength16(text));
                RemoveRtfValue(id);
                SetCursorAbs(terWindow_, start);
            }
            // The bit records that a block follows, which the next refresh needs to know to remove
            // it.
            TerSetTextFieldInfo(terWindow_, id, nullptr, nullptr, 0, style | ST_RTF_VALUE);
            InsertRtfValue(value, id, twips, font, text);
        } else {
            const uint32_t plain = style & ~uint32_t(ST_RTF_VALUE);
            // Here the cursor is at the field's start, so one RemoveRtfValue takes the field and
            // its block together. The field is then inserted anew without the bit.
            if (!(style & ST_RTF_VALUE) || !RemoveRtfValue(id)) {
                // No block: only the field itself goes.
                const int start = CursorAbs(terWindow_);
                // At least one position is selected, even when the field's text is empty.
                int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
                TerAbsToRowCol(terWindow_, start, l1, c1);
                TerAbsToRowCol(terWindow_, start + std::max(1, FieldLength16(text)), l2, c2);
                SelectTerText(terWindow_, l1, c1, l2, c2, false);
                TerDeleteBlock(terWindow_, false);
            }
            TerInsertTextInputField(terWindow_, code, value, 0, 0, font, twips, plain, 0, TerTrue, 0);
        }
    } else {
        // A plain input field stays where it is and only its text is replaced.
        TerSetTextFieldInfo(terWindow_, id, &value, nullptr, 0, style);
    }
}

void TCustomTESpellEditControl::InsertRtfValue(const std::string &rich, int id, int size, const std::string &fontName,
                                               const std::string &fieldText)
{
    // The cursor must be at the field's start: at 120 with a field text of 6 units, the value goes
    // in at 126.
    const int start = CursorAbs(terWindow_) + FieldLength16(fieldText);
    SetCursorAbs(terWindow_, start);
    InsertRtfBufU(terWindow_, rich.data(), int(rich.size()), -1, 0, false);
    // The end is read from the cursor, since the length of the RTF source does not tell how many
    // characters it put in the text.
    const int end = CursorAbs(terWindow_);
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    TerAbsToRowCol(terWindow_, start, l1, c1);
    TerAbsToRowCol(terWindow_, end, l2, c2);
    SelectTerText(terWindow_, l1, c1, l2, c2, false);
    // The block is protected because it is replaced as a whole at the next refresh.
    SetTerCharStyle(terWindow_, ST_PROTECT, true, false);
    SetTerFont(terWindow_, fontName, false);
    // The size is in twips and is passed negated to say so: 12 points arrive as 240 and go on as
    // -240.
    if (size > 0)
        SetTerPointSize(terWindow_, -size, false);
    DeselectTerText(terWindow_, false);
    SetCursorAbs(terWindow_, end);
    // The tag, named by the field's id, marks where the block ends, so the cursor has to be at the
    // end when it is set. RemoveRtfValue finds the block's extent by it.
    TerSetTag(terWindow_, -1, 0, std::to_string(id), 0, id, 0);
}

bool TCustomTESpellEditControl::RemoveRtfValue(int id)
{
    // Deletion starts at the cursor, so the caller decides what goes: from the field's start the
    // field is included, from behind its text only the block.
    const int start = CursorAbs(terWindow_);
    int line = 0, col = 0;
    // Without its end tag the block's extent is unknown: nothing is deleted.
    if (!TerPosTag(terWindow_, std::to_string(id), line, col)) {
        SetCursorAbs(terWindow_, start);
        return false;
    }
    // The tag goes first, while line and col still point at it; the selection then runs up to that
    // same place.
    TerDeleteTag(terWindow_, line, col, std::to_string(id));
    // Up to the tag itself: a value without a paragraph end stays on the field's line,
    // and the text before the field is not part of the block.
    int l1 = 0, c1 = 0;
    TerAbsToRowCol(terWindow_, start, l1, c1);
    SelectTerText(terWindow_, l1, c1, line, col, false);
    TerDeleteBlock(terWindow_, false);
    return true;
}

// ----------------------- inserting -----------------------

void TCustomTESpellEditControl::InsertField(const std::string &code)
{
    if (!fieldManager_ || code.empty() || !terWindow_)
        return;
    // UpdateFields skips codes without the manager's prefix, so such a field would never be
    // refreshed.
    Assert(fieldManager_->MatchesFieldPrefix(code), kUnitFields, "InsertField: code without the field prefix");
    BeginUpdate();
    // The new field replaces the selection. This comes before the position is saved, as the
    // deletion moves it.
    if (terWindow_->cur.hasSelection())
        TerDeleteBlock(terWindow_, false);
    const int keep = CursorAbs(terWindow_);
    std::string text;
    bool isRich = false, isInput = false;
    ResolveField(code, text, isRich, isInput);
    // The same code shows the same text wherever it stands.
    if (!isInput && TerLocateField(terWindow_, LOC_FIRST, code, -1, true))
        text = GetFieldText(FIELD_TEXT);
    // The search for an earlier field with this code may have moved the cursor away from the
    // insertion point.
    SetCursorAbs(terWindow_, keep);
    if (isInput) {
        int line = 0, col = 0;
        GetTerCursorPos(terWindow_, line, col);
        std::string font;
        int points = 10;
        uint32_t style = 0;
        GetFontInfo(terWindow_, TerGetCurFont(terWindow_, line, col), font, points, style);
        style |= ST_PROTECT;
        // Points to twips: 12 points give 240.
        const int size = points * 20;
        if (isRich) {
            // The field itself carries the reference text, and the rich value follows it as a
            // separate block.
            const std::string reference = fieldManager_->GetField(code)->GetText(false);
            TerInsertTextInputField(terWindow_, code, reference, 0, 0, font, size, style, 0, TerTrue, 0);
            TerRepaginate(terWindow_, false);
            // Back to the field's start, both to find the id of the field just inserted and
            // because InsertRtfValue counts from there.
            SetCursorAbs(terWindow_, keep);
            const int id = TerLocateInputField(terWindow_, LOC_AT_CURSOR, 0);
            if (id > 0) {
                InsertRtfValue(text, id, size, font, reference);
                // The bit is set only once the block is in the text, so it does not announce a
                // block that was never inserted.
                TerSetTextFieldInfo(terWindow_, id, nullptr, nullptr, 0, style | ST_RTF_VALUE);
            }
        } else {
            TerInsertTextInputField(terWindow_, code, text, 0, 0, font, size, style, 0, TerTrue, 0);
        }
    } else {
        TerInsertFieldU(terWindow_, code, FieldU16(text), 0);
    }
    EndUpdate(true);
    UpdateModified();
    ViewChanged();
}

// ----------------------- merging -----------------------

std::string TCustomTESpellEditControl::GetMergedText()
{
    if (!terWindow_)
        return {};
    // Merging deletes the fields, so it works on a copy in a temporary window and the edited
    // document stays as it is.
    HTerWnd temp = TerCreateWindowAlt(0, 0, 100, 100, -1, nullptr, lastStyle_);
    if (!temp)
        return {};
    // Closes the temporary window on every way out, the early returns included.
    struct Closer {
        HTerWnd w;
        ~Closer() { CloseTer(w, false); }
    } closer{temp};
    if (!CopyTerDocument(terWindow_, temp) || temp->doc.isEmpty())
        return {};
    // Each round starts again from the first field, because the one before has been deleted; the
    // loop ends when none is left.
    while (TerLocateField(temp, LOC_FIRST, std::string(), 0, true)) {
        const std::string code = FieldTextAt(temp, FIELD_CODE);
        std::string text;
        bool isRich = false, isInput = false;
        // A field with a foreign prefix keeps its shown text. The others are resolved with true,
        // so the merge yields values even while the control shows names.
        if (fieldManager_ && !fieldManager_->MatchesFieldPrefix(code))
            text = FieldTextAt(temp, FIELD_TEXT);
        else if (fieldManager_)
            fieldManager_->ResolveFieldCode(code, true, isInput, isRich, text);
        else
            text = framework::FieldMarker(kNoFieldManager);
        const bool deleted = TerDeleteField(temp, false);
        Assert(deleted, kUnitFields, "GetMergedText: field not deleted");
        // A field that cannot be deleted would be found first again and again.
        if (!deleted)
            break;
        // A rich value takes the field's place as rich text.
        if (isRich)
            InsertRtfBufU(temp, text.data(), int(text.size()), -1, 0, false);
        else
            TerInsertTextU(temp, FieldU16(text), -1, -1, false);
    }
    // The output format must be set before the buffer is read.
    TerSetOutputFormat(temp, 1);
    return ReadTerBuffer(temp);
}

// ----------------------- keeping fields whole -----------------------

bool TCustomTESpellEditControl::CanDeleteSelection()
{
    if (!fieldManager_ || !terWindow_ || !terWindow_->cur.hasSelection())
        return true;
    BeginUpdate();
    // The copied cursor holds anchor and position, so restoring it brings back the selection and
    // its direction after the normalizing and the searches below.
    const QTextCursor keep = terWindow_->cur;
    TerNormalizeBlock(terWindow_);
    int l1 = 0, c1 = 0, l2 = 0, c2 = 0;
    TerGetSelection(terWindow_, l1, c1, l2, c2);
    const int selStart = TerRowColToAbs(terWindow_, l1, c1);
    const int selEnd = TerRowColToAbs(terWindow_, l2, c2);
    // The field at a place: [start, end) of its shown text, or nothing.
    auto fieldAt = [this](int abs, int &start, int &end) {
        SetCursorAbs(terWindow_, abs);
        std::string text = GetFieldText(FIELD_TEXT);
        if (!text.empty()) {
            const std::string code = GetFieldText(FIELD_CODE);
            TerLocateField(terWindow_, LOC_START, code, -1, false);
            start = CursorAbs(terWindow_);
        } else {
            // Finding the input field also puts the cursor at its start, which is read below.
            const int id = TerLocateInputField(terWindow_, LOC_AT_CURSOR, 0);
            if (id <= 0)
                return false;
            text = GetInputFieldText(id, FIELD_TEXT);
            start = CursorAbs(terWindow_);
        }
        if (text.empty())
            return false;
        end = start + FieldLength16(text);
        return true;
    };
    // For a field at [10, 16): a selection of [5, 20) covers it whole and passes, [12, 20) cuts it
    // and fails, and [16, 20) only touches its end and passes.
    auto wholeOrOutside = [&](int start, int end) {
        const int from = std::max(start, selStart), to = std::min(end, selEnd);
        return from >= to || (from == start && to == end);
    };
    bool allowed = true;
    // Testing the two ends is enough: a field that lies between them is inside the selection
    // whole.
    for (int abs : {selStart, selEnd}) {
        int start = 0, end = 0;
        if (fieldAt(abs, start, end) && !wholeOrOutside(start, end)) {
            allowed = false;
            break;
        }
    }
    terWindow_->cur = keep;
    // Nothing in the text has changed, so no repaint is asked for.
    EndUpdate(false);
    return allowed;
}

} // namespace kelvo::wp

/*
 * Finds misspelt words in an editing control, marks them with a wavy underline and walks a
 * document word by word through a dialog callback. CheckLines is the gate of live checking: it
 * refuses inactive or read-only controls, clamps the range and calls CheckOneLine, which splits
 * the text with ParseWords, picks the judged form with JudgedWord and asks IsWordCorrect. The line
 * cache keeps the text last judged and a dirty flag, and a clean line with the same text is
 * skipped. So code that changes a verdict without changing the text must set dirty before checking
 * again.
 */
#include "TerSpellEngine.h"

#include "lib/ter/TerApi.h"

#include <QString>

#include <algorithm>

namespace kelvo::wp {

using namespace kelvo::ter;

std::string ToUtf8(const std::u16string &text) { return QString::fromStdU16String(text).toStdString(); }

// Columns count UTF-16 units. For example "dell'acqua 4x4" gives {0,5} for the word with its
// apostrophe and {5,5} for the next one, while "4x4" gives nothing.
std::vector<TTEWord> ParseWords(const std::u16string &line)
{
    std::vector<TTEWord> words;
    const int n = int(line.size());
    int i = 0;
    while (i < n) {
        const QChar c(line[size_t(i)]);
        if (!c.isLetterOrNumber()) {
            ++i;
            continue;
        }
        const int start = i;
        bool digit = false;
        while (i < n && QChar(line[size_t(i)]).isLetterOrNumber()) {
            digit = digit || QChar(line[size_t(i)]).isDigit();
            ++i;
        }
        // The apostrophe of elision belongs to the word it ends.
        if (i < n && (line[size_t(i)] == u'\'' || line[size_t(i)] == u'\u2019'))
            ++i;
        // A run holding a digit is consumed whole before it is dropped, so its letters are not
        // judged as a word of their own.
        if (!digit)
            words.push_back({start, i - start});
    }
    return words;
}

// The start is the same in each outcome; only the length can shrink by one. A refused "l'" at
// column 3 gives {3,1}, so callers may go on using the start of the parsed word.
TTEWord JudgedWord(const ISpellChecker &spell, const std::u16string &line, const TTEWord &word)
{
    if (word.length < 2) return word;
    const char16_t last = line[size_t(word.start + word.length - 1)];
    if (last != u'\'' && last != u'\u2019') return word;
    if (spell.IsWordCorrect(ToUtf8(line.substr(size_t(word.start), size_t(word.length))))) return word;
    return {word.start, word.length - 1};
}

TTESpellEngine::TTESpellEngine(TTESpellHost &host) : host_(host) {}

TTESpellEngine::~TTESpellEngine()
{
    // The listener registered in SetSpell captures this, so it has to be removed before the engine
    // goes; IsAlive comes first because the checker may have gone earlier.
    if (ISpellChecker::IsAlive(spell_) && listener_)
        spell_->RemoveConfigurationListener(listener_);
}

void TTESpellEngine::SetSpell(ISpellChecker *spell)
{
    if (spell == spell_)
        return;
    host_.SpellBeginUpdate();
    if (ISpellChecker::IsAlive(spell_) && listener_)
        spell_->RemoveConfigurationListener(listener_);
    listener_ = 0;
    // Cached verdicts belong to the previous checker. Kept, they would let unchanged lines be
    // skipped under the new one.
    cache_.clear();
    spell_ = spell;
    if (spell_) {
        // A changed configuration, an ignored or added word: everything is checked again;
        // with live spelling off the cache only goes.
        listener_ = spell_->AddConfigurationListener([this] {
            if (spell_ && spell_->LiveSpelling())
                RecheckAll();
            else
                cache_.clear();
        });
    }
    CheckVisibleLines();
    host_.SpellEndUpdate(true);
}

bool TTESpellEngine::IsActive() const { return ISpellChecker::IsAlive(spell_) && Window(); }

// Takes the column before the line, the reverse of IsMarkedChar. A negative column reads the first
// character.
bool TTESpellEngine::IsIgnoredText(int column, int line) const
{
    const int font = TerGetCurFont(Window(), line, std::max(column, 0));
    return TerGetFontParam(Window(), font, FP_AUX_ID) == TER_AUX_IGNORE;
}

bool TTESpellEngine::IsMarkedChar(int line, int column) const
{
    const int font = TerGetCurFont(Window(), line, column);
    return (TerGetFontParam(Window(), font, FP_STYLE) & int(ST_WAVE_MARK)) != 0;
}

// Uses spell_ directly, so callers test IsActive first. A word the dictionary refuses still passes
// when bit 0x40 of Options is set and the character at the given column carries the ignore mark.
bool TTESpellEngine::IsWordCorrect(const std::string &word, int line, int column) const
{
    if (spell_->IsWordCorrect(word))
        return true;
    const bool ignoreMarks = (Options & 0x40) != 0;
    return ignoreMarks && IsIgnoredText(column, line);
}

// end is the column after the word, while the wave call takes the last column inclusive: a word at
// 4 to 8 is marked on columns 4 to 7 and column 8 is cleared.
void TTESpellEngine::Mark(int line, int start, int end)
{
    TerSetWaveUnderline2(Window(), MarkColor, line, start, end - 1, true, false);
    // The character after the word keeps no mark.
    TerSetWaveUnderline2(Window(), MarkColor, line, end, end, false, true);
    marksChanged_ = true;
}

bool TTESpellEngine::CheckOneLine(int line, int deferLine, int deferColumn)
{
    std::u16string text;
    if (TerGetLineU(Window(), line, &text, 0) <= 0)
        return false;
    if (size_t(line) >= cache_.size())
        cache_.resize(size_t(line) + 1);
    std::optional<LineCache> &entry = cache_[size_t(line)];
    // A new entry starts dirty, so a line seen for the first time is judged even though no earlier
    // text is known.
    if (!entry)
        entry = LineCache{std::u16string(), true};
    if (!entry->dirty && entry->text == text)
        return false;
    // Marks of an earlier check go (also those left by a cleared cache).
    TerSetWaveUnderline(Window(), line, 0, int(std::max(entry->text.size(), text.size())), false, true);
    // Marks may have been removed from a line that was judged before, so a repaint is needed even
    // if no new mark follows.
    if (!entry->text.empty())
        marksChanged_ = true;
    entry->text = text;
    entry->dirty = false;
    for (const TTEWord &w : ParseWords(text)) {
        const int end = w.start + w.length;
        const TTEWord judged = JudgedWord(*spell_, text, w);
        const std::u16string word = text.substr(size_t(judged.start), size_t(judged.length));
        // The verdict may rest on the shorter form without apostrophe, but the mark below covers
        // the whole parsed word.
        if (IsWordCorrect(ToUtf8(word), line, w.start))
            continue;
        if (line == deferLine && end == deferColumn) {
            entry->dirty = true;  // still being typed: judged once the cursor moves on
            continue;
        }
        Mark(line, w.start, end);
    }
    return true;
}

void TTESpellEngine::CheckLines(int first, int last, bool deferCursorWord)
{
    if (!IsActive() || !spell_->LiveSpelling() || host_.SpellReadOnly())
        return;
    const int count = TerGetParam(Window(), TP_LINE_COUNT);
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (last < first)
        return;
    marksChanged_ = false;
    host_.SpellBeginUpdate();
    // A line of -1 matches no line of the loop, so nothing is deferred unless the cursor position
    // is asked for.
    int dl = -1, dc = -1;
    if (deferCursorWord) {
        dc = 0;  // a column of -1 would ask for the absolute position
        GetTerCursorPos(Window(), dl, dc);
    }
    for (int l = first; l <= last; ++l)
        CheckOneLine(l, dl, dc);
    host_.SpellEndUpdate(marksChanged_);
}

void TTESpellEngine::CheckVisibleLines()
{
    int first = 0, last = 0;
    host_.VisibleLines(first, last);
    CheckLines(first, last, false);
}

void TTESpellEngine::RecheckAll()
{
    if (!IsActive() || !spell_->LiveSpelling())
        return;
    // Entries are made dirty rather than dropped: the old text stays known, so CheckOneLine can
    // tell that marks may have gone. Lines out of view stay dirty until they are next checked.
    for (auto &e : cache_)
        if (e)
            e->dirty = true;
    CheckVisibleLines();
}

std::optional<TTESpellEngine::MarkedWord> TTESpellEngine::MarkedWordAt(int line, int column) const
{
    if (!IsActive() || line < 0 || column < 0)
        return std::nullopt;
    std::u16string text;
    TerGetLineU(Window(), line, &text, 0);
    const int n = int(text.size());
    if (column > n)
        return std::nullopt;
    // The run grows both ways from the column, so a click just after the last letter finds the
    // word too: with columns 4 to 7 marked, column 8 gives 4 to 8.
    int s = column, e = column;
    while (s > 0 && IsMarkedChar(line, s - 1))
        --s;
    while (e < n && IsMarkedChar(line, e))
        ++e;
    if (e - s <= 1)
        return std::nullopt;
    return MarkedWord{line, s, e, ToUtf8(text.substr(size_t(s), size_t(e - s)))};
}

void TTESpellEngine::ReplaceWord(const MarkedWord &word, const std::string &replacement)
{
    HTerWnd w = Window();
    host_.SpellBeginUpdate();
    SelectTerText(w, word.line, word.start, word.line, word.end, false);
    TerSetCharAuxId(w, 0, false);
    SetTerCursorPos(w, word.line, word.end, false);
    InsertTerText(w, replacement, false);
    SelectTerText(w, word.line, word.start, word.line, word.end, false);
    TerDeleteBlock(w, true);
    host_.SpellUpdateModified();
    if (size_t(word.line) < cache_.size() && cache_[size_t(word.line)])
        cache_[size_t(word.line)]->dirty = true;
    CheckLines(word.line, word.line, false);
    host_.SpellEndUpdate(true);
}

// Marking needs a selection, so the cursor is saved and put back. The text does not change;
// without the dirty flag the line would be skipped and the wave would stay.
void TTESpellEngine::Ignore(const MarkedWord &word)
{
    HTerWnd w = Window();
    int l = 0, c = 0;
    GetTerCursorPos(w, l, c);
    SelectTerText(w, word.line, word.start, word.line, word.end, false);
    TerSetCharAuxId(w, TER_AUX_IGNORE, false);
    DeselectTerText(w, true);
    SetTerCursorPos(w, l, c, false);
    if (size_t(word.line) < cache_.size() && cache_[size_t(word.line)])
        cache_[size_t(word.line)]->dirty = true;
    CheckLines(word.line, word.line, false);
}

void TTESpellEngine::IgnoreAll(const MarkedWord &word)
{
    if (IsActive())
        spell_->IgnoreAll(word.word);  // the checker tells every control
}

bool TTESpellEngine::AddWord(const MarkedWord &word) { return IsActive() && spell_->AddWord(word.word); }

void TTESpellEngine::CheckDocument(const TTESpellDialog &dialog)
{
    if (!IsActive() || host_.SpellReadOnly() || checking_)
        return;
    checking_ = true;
    // Resets the flag on each way out, including the return on Annulla and an exception from the
    // dialog.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{checking_};
    HTerWnd w = Window();
    int startLine = 0, startCol = 0;
    GetTerCursorPos(w, startLine, startCol);
    const int count = TerGetParam(w, TP_LINE_COUNT);
    // From the cursor line to the end, then from the start back to it.
    std::vector<int> order;
    for (int l = startLine; l < count; ++l) order.push_back(l);
    for (int l = 0; l < startLine; ++l) order.push_back(l);
    for (int line : order) {
        std::u16string text;
        TerGetLineU(w, line, &text, 0);
        // Words are taken one at a time from the line as it stands after each change.
        int from = 0;
        for (;;) {
            std::optional<TTEWord> next;
            for (const TTEWord &wd : ParseWords(text))
                if (wd.start >= from) {
                    next = wd;
                    break;
                }
            if (!next)
                break;
            const TTEWord judged = JudgedWord(*spell_, text, *next);
            const std::u16string word16 = text.substr(size_t(judged.start), size_t(judged.length));
            const std::string word = ToUtf8(word16);
            // Set before the answer is known, so an ignored or added word is passed over and the
            // loop cannot ask about it twice.
            from = next->start + next->length;
            if (IsWordCorrect(word, line, next->start))
                continue;
            TTESpellQuestion q{word, text, line, next->start, int(word16.size()), spell_->Suggestions(word)};
            // Selects the judged part only. When "dell'" is judged as "dell", the apostrophe stays
            // outside the selection and outside a replacement.
            SelectTerText(w, line, next->start, line, next->start + int(word16.size()), false);
            std::string replacement;
            const TTESpellAnswer a = dialog(q, replacement);
            const MarkedWord m{line, next->start, next->start + int(word16.size()), word};
            switch (a) {
            case TTESpellAnswer::Annulla:
                DeselectTerText(w, true);
                return;
            case TTESpellAnswer::Ignora: Ignore(m); break;
            case TTESpellAnswer::IgnoraTutto: IgnoreAll(m); break;
            case TTESpellAnswer::Aggiungi: AddWord(m); break;
            case TTESpellAnswer::Cambia:
                ReplaceWord(m, replacement);
                TerGetLineU(w, line, &text, 0);
                // Goes on after the new word, counted in UTF-16 units: a word at column 4 replaced
                // by "chat" resumes at column 8, so the replacement itself is not judged.
                from = next->start + int(QString::fromStdString(replacement).size());
                break;
            }
        }
    }
    DeselectTerText(w, true);
}

} // namespace kelvo::wp

#pragma once
// Live spelling of an editing control, without a display: the words of a
// line, the marks of misspelt words beside the text (never printed or saved),
// the cache that checks a line again only when its text changed, the marked
// word under a point with its replacement, the ignore mark, and the
// interactive check from the cursor to the end and from the start back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/spell/LiveSpell.h"

namespace kelvo::ter {
class TTerWindow;
}

namespace kelvo::wp {

// A word of a line: its first column and its length (UTF-16 columns).
struct TTEWord {
    int start = 0;
    int length = 0;
};
// The words of a line: runs of letters; an apostrophe of elision right after
// letters ends the word with it ("dell'" "acqua"); runs holding digits are skipped.
std::vector<TTEWord> ParseWords(const std::u16string &line);
// The part of a parsed word the dictionary judges: the word as written, or,
// when the dictionary refuses an elided word with its apostrophe ("l'",
// "dell'"), the word without it. Live spelling and every interactive check
// take words this way.
TTEWord JudgedWord(const ISpellChecker &spell, const std::u16string &line, const TTEWord &word);

// What the spelling needs of its control.
class TTESpellHost {
public:
    virtual ~TTESpellHost() = default;
    virtual ter::TTerWindow *SpellWindow() const = 0;
    virtual bool SpellReadOnly() const = 0;
    virtual void SpellBeginUpdate() = 0;
    virtual void SpellEndUpdate(bool repaint) = 0;
    virtual void SpellUpdateModified() = 0;
    // First and last line shown.
    virtual void VisibleLines(int &first, int &last) const = 0;
};

// One step of the interactive check: the word in its line; the answer says what to do.
struct TTESpellQuestion {
    std::string word;
    std::u16string lineText;
    int line = 0, start = 0, length = 0;
    std::vector<std::string> suggestions;
};
enum class TTESpellAnswer { Annulla, Ignora, IgnoraTutto, Aggiungi, Cambia };
using TTESpellDialog = std::function<TTESpellAnswer(const TTESpellQuestion &, std::string &replacement)>;

// An editor with something to do before a check changes its text (a data-aware one puts
// its record into edit and marks itself modified).
class ISpellChangeTarget {
public:
    virtual ~ISpellChangeTarget() = default;
    virtual void BeforeSpellChange() = 0;
};

class TTESpellEngine {
public:
    explicit TTESpellEngine(TTESpellHost &host);
    ~TTESpellEngine();
    TTESpellEngine(const TTESpellEngine &) = delete;
    TTESpellEngine &operator=(const TTESpellEngine &) = delete;

    // The popup's option set: suggestions with replace, ignore, ignore all, add,
    // auto-correct and the spelling dialog.
    static constexpr uint8_t kOptions = 246;
    uint32_t MarkColor = 255;
    uint8_t Options = kOptions;

    void SetSpell(ISpellChecker *spell);
    ISpellChecker *Spell() const { return spell_; }
    bool IsActive() const;

    void CheckLines(int first, int last, bool deferCursorWord);
    void CheckLine(int line) { CheckLines(line, line, true); }
    void CheckVisibleLines();
    void RecheckAll();
    void ClearCache() { cache_.clear(); }

    bool IsWordCorrect(const std::string &word, int line, int column) const;
    bool IsIgnoredText(int column, int line) const;
    bool IsMarkedChar(int line, int column) const;

    // The marked run of more than one character around a column, with its word.
    struct MarkedWord {
        int line = 0, start = 0, end = 0;  // end: the column after the word
        std::string word;
    };
    std::optional<MarkedWord> MarkedWordAt(int line, int column) const;
    // Replaces a word and checks its line again at once.
    void ReplaceWord(const MarkedWord &word, const std::string &replacement);
    // "Ignora" (the word gets the ignore mark), "Ignora tutto", "Aggiungi".
    void Ignore(const MarkedWord &word);
    void IgnoreAll(const MarkedWord &word);
    bool AddWord(const MarkedWord &word);

    // The interactive check: from the cursor line to the end, then from the start back
    // to where it began; "Annulla" ends it. Nothing while read-only or inactive.
    void CheckDocument(const TTESpellDialog &dialog);
    bool Checking() const { return checking_; }

private:
    struct LineCache {
        std::u16string text;
        bool dirty = false;
    };
    ter::TTerWindow *Window() const { return host_.SpellWindow(); }
    bool CheckOneLine(int line, int deferLine, int deferColumn);
    void Mark(int line, int start, int end);
    TTESpellHost &host_;
    ISpellChecker *spell_ = nullptr;
    int listener_ = 0;
    std::vector<std::optional<LineCache>> cache_;
    bool marksChanged_ = false;
    bool checking_ = false;
};

std::string ToUtf8(const std::u16string &text);

} // namespace kelvo::wp

#pragma once
// Named fields inside edited texts: placeholders ("{\fldinst NAME#arg...}")
// that stand for a value supplied at run time, such as the number of a
// numbering level. The manager keeps the fields, tells the controls that show
// them when a value changes, resolves field codes to their texts and finds
// the codes inside a text.
//
// Positions are character positions counted from 1, as the callers that
// replace matches walk them (Start and FieldMatchLength).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

class TqxFieldManager;
class TqxField;

// The field instruction of rich text, with its trailing blank.
inline constexpr const char *RichFieldPrefix = "\\fldinst ";
inline constexpr const char *FieldOpenMarker = "\xC2\xAB";   // «
inline constexpr const char *FieldCloseMarker = "\xC2\xBB";  // »

namespace FieldTexts {
inline constexpr const char *FieldExists = "Campo già presente";
inline constexpr const char *FieldUndefined = "Campo non definito";
inline constexpr const char *FieldWithoutValue = "Errore. Campo non valorizzato";
} // namespace FieldTexts

// "{" + prefix + name + "}".
std::string FieldReference(const std::string &name, const std::string &prefix);
// The text between the default markers: «text».
std::string FieldMarker(const std::string &text);

// One match of a field search.
struct TqxFieldSearchRec {
    std::string Name;  // the content between the prefix and "}" (name and arguments)
    int Start = 0;     // position of the opening "{"
    int End = -1;      // position of the closing "}"
    int FieldMatchLength() const { return End - Start + 1; }
};

// A control that shows fields (the field text editor, the word processor).
class IqxFieldEdit {
public:
    virtual ~IqxFieldEdit() = default;
    virtual TqxFieldManager *GetFieldManager() const = 0;
    virtual void SetFieldManager(TqxFieldManager *manager) = 0;
    // nullptr: every field changed.
    virtual void FieldChanged(TqxField *field) = 0;
    virtual void InsertField(const std::string &name) = 0;
    virtual bool CanEditFields() const = 0;
    virtual void GetResolvedText(std::string &text) = 0;
    virtual bool ShowFieldValues() const = 0;
};

class TqxField {
public:
    enum : uint8_t { KindNone = 0, KindText = 1, KindNotText = 2, KindError = 3 };

    // Owned by its manager, which is required.
    TqxField(TqxFieldManager *manager, const std::string &name, const std::string &caption);

    TqxFieldManager *Manager() const { return manager_; }
    const std::string &Name() const { return name_; }
    uint8_t Kind = KindNone;
    std::string Value;
    // The marker of the caption, fixed at creation.
    const std::string &Display() const { return display_; }
    bool ResolveFlag = false;
    // Asks for its value on every read, keeps it through validation and
    // sends no change notice.
    bool Dynamic = false;

    // The arguments of the last evaluation. A different list makes the value
    // stale (kind back to none).
    const std::vector<std::string> &Args() const { return args_; }
    void SetArgs(const std::vector<std::string> &args);

    // Supplies the value when it is read (Sender = the manager).
    std::function<void(TqxFieldManager &sender, TqxField &field)> OnGetValue;

    // Forgets a computed value: only a dynamic field with a value keeps it.
    void Validate();
    // With values: the value, computed when needed (the error marker when
    // nothing supplies one); without: Display.
    std::string GetText(bool values);
    // Sets an error text (shown in markers), kind error.
    void SetError(const std::string &text);

private:
    TqxFieldManager *manager_;
    std::string name_;
    std::string display_;
    std::vector<std::string> args_;
};

class TqxFieldManager {
public:
    using TOnBeforeUpdateAllFields = std::function<void(TqxFieldManager &sender, IqxFieldEdit *edit, bool showValues)>;
    using TOnAfterUpdateAllFields = std::function<void(TqxFieldManager &sender, IqxFieldEdit *edit)>;

    TqxFieldManager();
    // Detaches every control still attached, then frees the fields.
    virtual ~TqxFieldManager();
    TqxFieldManager(const TqxFieldManager &) = delete;
    TqxFieldManager &operator=(const TqxFieldManager &) = delete;

    // --- the queries a program's manager may change
    // Runs OnFieldValueNeeded.
    virtual void FieldValueRequest(TqxField &field);
    virtual std::string GetOpenMarker() const { return FieldOpenMarker; }
    virtual std::string GetCloseMarker() const { return FieldCloseMarker; }
    // Empty: every code matches.
    virtual std::string GetFieldPrefix() const { return std::string(); }
    virtual bool GetValuesEnabled() const { return true; }
    virtual std::string GetRichFieldPrefix() const { return RichFieldPrefix; }

    // The text between this manager's markers.
    std::string Marker(const std::string &text) const;

    // --- fields
    // EWarning "Campo già presente" when the name (whatever its case) is
    // taken. An empty caption shows the name.
    TqxField *AddField(const std::string &name, const std::string &caption);
    // The field a code's content names; nullptr when unknown.
    TqxField *FindField(const std::string &code) const;
    // The same; an unknown name is a programming error.
    TqxField *GetField(const std::string &code) const;
    // Upper-cased name -> field.
    const std::map<std::string, std::unique_ptr<TqxField>> &Fields() const { return fields_; }

    // A code's content: the upper-cased name and the arguments split at "#".
    static void ParseFieldCode(const std::string &code, std::string &name, std::vector<std::string> &args);

    void SetFieldText(TqxField &field, const std::string &text);
    // The change notice of a field (nullptr: all fields); held back while
    // updates are suspended.
    void Changed(TqxField *field);
    // Suspends the change notices; the last EndUpdate sends one for all
    // fields when any was held back.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }
    bool Pending() const { return pending_; }

    void ResolveAllFields();
    // An unknown name gives the marker of "Campo non definito" and flag
    // False. Evaluated: the value (notText tells a non-text value); not
    // evaluated: the caption's marker with the arguments inside it.
    void ResolveFieldCode(const std::string &code, bool evaluate, bool &flag, bool &notText, std::string &text);
    // The text of an evaluated code; a non-text value is a programming error.
    std::string EvaluateFieldCode(const std::string &code);
    bool MatchesFieldPrefix(const std::string &text) const;

    // --- searching (one search at a time per manager)
    bool FindFirstField(const std::string &text, TqxFieldSearchRec &rec, const std::string &prefix);
    bool FindNextField(TqxFieldSearchRec &rec);
    bool FindFirstRichField(const std::string &text, TqxFieldSearchRec &rec);
    // Every rich-text code of text replaced by its evaluated value.
    std::string ResolveRichFields(const std::string &text);

    // --- attached controls
    void RegisterEdit(IqxFieldEdit *edit, bool refresh);
    void UnregisterEdit(IqxFieldEdit *edit);
    void SetActiveEdit(IqxFieldEdit *edit, bool active);
    IqxFieldEdit *ActiveEdit() const { return activeEdit_; }
    const std::vector<IqxFieldEdit *> &Edits() const { return edits_; }

    // Handlers called in the order they were added; the answer removes one.
    int AddBeforeUpdateAllFields(TOnBeforeUpdateAllFields handler);
    int AddAfterUpdateAllFields(TOnAfterUpdateAllFields handler);
    void RemoveUpdateAllFieldsHandler(int id);
    void DoBeforeUpdateAllFields(IqxFieldEdit *edit, bool showValues);
    void DoAfterUpdateAllFields(IqxFieldEdit *edit);

    // field nullptr: every field changed.
    std::function<void(TqxFieldManager &sender, TqxField *field)> OnFieldChanged;
    std::function<void(TqxFieldManager &sender, TqxField &field)> OnFieldValueNeeded;
    std::function<void(TqxFieldManager &sender)> OnActiveEditChanged;

private:
    std::map<std::string, std::unique_ptr<TqxField>> fields_;
    std::vector<IqxFieldEdit *> edits_;
    IqxFieldEdit *activeEdit_ = nullptr;
    std::vector<std::pair<int, TOnBeforeUpdateAllFields>> beforeUpdate_;
    std::vector<std::pair<int, TOnAfterUpdateAllFields>> afterUpdate_;
    int nextHandlerId_ = 1;
    int updateCount_ = 0;
    bool pending_ = false;
    // The search state.
    std::u32string searchText_;
    std::u32string searchPrefix_;
    size_t searchNext_ = 1;
};

} // namespace kelvo::framework

#include "FrameworkTestLocali.h"

#include "framework/qxFieldManager.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

const std::string kUndefined = "\xC2\xAB" "Campo non definito" "\xC2\xBB";
const std::string kNoValue = "\xC2\xAB" "Errore. Campo non valorizzato" "\xC2\xBB";

// Records what an attached control is told.
class RecordingEdit : public IqxFieldEdit {
public:
    // As the real controls do: a control going away leaves its manager.
    ~RecordingEdit() override { SetFieldManager(nullptr); }
    TqxFieldManager *GetFieldManager() const override { return manager; }
    void SetFieldManager(TqxFieldManager *value) override
    {
        if (value == manager) return;
        if (manager) manager->UnregisterEdit(this);
        manager = value;
        if (manager) manager->RegisterEdit(this, true);
    }
    void FieldChanged(TqxField *field) override { changed.push_back(field); }
    void InsertField(const std::string &) override {}
    bool CanEditFields() const override { return true; }
    void GetResolvedText(std::string &text) override { text.clear(); }
    bool ShowFieldValues() const override { return true; }

    TqxFieldManager *manager = nullptr;
    std::vector<TqxField *> changed;
};

struct Match {
    std::string name;
    int start, end;
};

std::vector<Match> FindAll(TqxFieldManager &manager, const std::string &text, const std::string &prefix)
{
    std::vector<Match> out;
    TqxFieldSearchRec rec;
    for (bool ok = manager.FindFirstField(text, rec, prefix); ok; ok = manager.FindNextField(rec))
        out.push_back({rec.Name, rec.Start, rec.End});
    return out;
}

} // namespace

TEST(FieldManager, ReferenceAndMarker)
{
    EXPECT_EQ(FieldReference("@L1", RichFieldPrefix), "{\\fldinst @L1}");
    EXPECT_EQ(FieldReference("X", ""), "{X}");
    EXPECT_EQ(FieldMarker("L1"), "\xC2\xAB" "L1" "\xC2\xBB");
    TqxFieldManager manager;
    EXPECT_EQ(manager.Marker("L1"), FieldMarker("L1"));
    EXPECT_EQ(manager.GetRichFieldPrefix(), "\\fldinst ");
    EXPECT_EQ(manager.GetFieldPrefix(), "");
    EXPECT_TRUE(manager.GetValuesEnabled());
}

TEST(FieldManager, SearchFindsTerminatedCodesOnly)
{
    TqxFieldManager manager;
    TqxFieldSearchRec rec;
    EXPECT_EQ(rec.Start, 0);
    EXPECT_EQ(rec.End, -1);

    ASSERT_TRUE(manager.FindFirstField("a{\\fldinst X}b{\\fldinst Y", rec, RichFieldPrefix));
    EXPECT_EQ(rec.Name, "X");
    EXPECT_EQ(rec.Start, 2);
    EXPECT_EQ(rec.End, 13);
    EXPECT_EQ(rec.FieldMatchLength(), 12);
    EXPECT_FALSE(manager.FindNextField(rec));
    EXPECT_EQ(rec.Start, 0);

    struct Case {
        const char *text;
        const char *prefix;
        std::vector<Match> found;
    };
    const Case cases[] = {
        {"", "\\fldinst ", {}},
        {"no codes at all", "\\fldinst ", {}},
        {"{\\fldinst A}{\\fldinst B#1#x}", "\\fldinst ", {{"A", 1, 12}, {"B#1#x", 13, 28}}},
        // An unterminated code before a whole one: the whole one is found,
        // with the text from the first opening up to its brace.
        {"{\\fldinst A {\\fldinst B}", "\\fldinst ", {{"A {\\fldinst B", 1, 24}}},
        // Another prefix is not a rich field.
        {"{X}{\\fldinst Y}", "\\fldinst ", {{"Y", 4, 15}}},
        // The empty prefix matches every brace.
        {"{X}{\\fldinst Y}", "", {{"X", 1, 3}, {"\\fldinst Y", 4, 15}}},
        {"{}", "", {{"", 1, 2}}},
        // Positions count characters, not bytes.
        {"è{\\fldinst Ü}", "\\fldinst ", {{"Ü", 2, 13}}},
    };
    for (const Case &c : cases) {
        const std::vector<Match> found = FindAll(manager, c.text, c.prefix);
        ASSERT_EQ(found.size(), c.found.size()) << c.text;
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].name, c.found[i].name) << c.text;
            EXPECT_EQ(found[i].start, c.found[i].start) << c.text;
            EXPECT_EQ(found[i].end, c.found[i].end) << c.text;
        }
    }
}

TEST(FieldManager, AddingFieldsAndLookingThemUp)
{
    TqxFieldManager manager;
    TqxField *x = manager.AddField("X", "");
    EXPECT_EQ(x->Name(), "X");
    EXPECT_EQ(x->Display(), FieldMarker("X"));
    EXPECT_EQ(x->Manager(), &manager);
    // A new field has no value yet: validated with the error text, kind none.
    EXPECT_EQ(x->Kind, TqxField::KindNone);
    EXPECT_EQ(x->Value, kNoValue);
    EXPECT_FALSE(x->Dynamic);
    EXPECT_FALSE(x->ResolveFlag);

    for (const char *name : {"X", "x"}) {
        try {
            manager.AddField(name, "");
            ADD_FAILURE() << name;
        } catch (const EWarning &e) {
            EXPECT_EQ(e.Message(), "Campo già presente") << name;
        }
    }
    EXPECT_EQ(manager.Fields().size(), 1u);

    TqxField *level = manager.AddField("@l1", "L1");
    EXPECT_EQ(level->Display(), FieldMarker("L1"));
    EXPECT_EQ(manager.FindField("@L1"), level);
    EXPECT_EQ(manager.FindField("@l1#a#B"), level);
    EXPECT_EQ(manager.FindField("x"), x);
    EXPECT_EQ(manager.FindField("Y"), nullptr);
    EXPECT_EQ(manager.FindField(""), nullptr);
    EXPECT_EQ(manager.GetField("@L1#2"), level);
    EXPECT_THROW(manager.GetField("Y"), EAssertionFailed);
    EXPECT_THROW(TqxField(nullptr, "Z", ""), EAssertionFailed);
}

TEST(FieldManager, ParsingSplitsNameAndArguments)
{
    struct Case {
        const char *code;
        const char *name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", "", {}},
        {"abc", "ABC", {}},
        {"abc#Uno#due", "ABC", {"Uno", "due"}},
        {"abc#", "ABC", {""}},
        {"#x", "", {"x"}},
        {"città#È", "CITTÀ", {"È"}},
    };
    for (const Case &c : cases) {
        std::string name = "old";
        std::vector<std::string> args {"old"};
        TqxFieldManager::ParseFieldCode(c.code, name, args);
        EXPECT_EQ(name, c.name) << c.code;
        EXPECT_EQ(args, c.args) << c.code;
    }
}

TEST(FieldManager, ResolvingCodes)
{
    TqxFieldManager manager;
    TqxField *field = manager.AddField("NUM", "Numero");
    std::vector<std::vector<std::string>> seenArgs;
    field->OnGetValue = [&](TqxFieldManager &sender, TqxField &f) {
        seenArgs.push_back(f.Args());
        sender.SetFieldText(f, "v" + std::to_string(f.Args().size()));
    };
    bool flag = true, notText = true;
    std::string text;

    // Without evaluation: the caption and the arguments, in their case.
    manager.ResolveFieldCode("num#Uno#Due", false, flag, notText, text);
    EXPECT_EQ(text, FieldMarker("Numero Uno Due"));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(seenArgs.empty());

    manager.ResolveFieldCode("num#Uno#Due", true, flag, notText, text);
    EXPECT_EQ(text, "v2");
    EXPECT_FALSE(notText);
    ASSERT_EQ(seenArgs.size(), 1u);
    EXPECT_EQ(seenArgs[0], (std::vector<std::string> {"Uno", "Due"}));
    // The same arguments keep the value; other ones ask again.
    EXPECT_EQ(manager.EvaluateFieldCode("NUM#Uno#Due"), "v2");
    EXPECT_EQ(seenArgs.size(), 1u);
    EXPECT_EQ(manager.EvaluateFieldCode("NUM#uno#Due"), "v2");
    EXPECT_EQ(seenArgs.size(), 2u);
    EXPECT_EQ(manager.EvaluateFieldCode("NUM"), "v0");

    field->ResolveFlag = true;
    manager.ResolveFieldCode("NUM", true, flag, notText, text);
    EXPECT_TRUE(flag);

    manager.ResolveFieldCode("altro#1", true, flag, notText, text);
    EXPECT_EQ(text, kUndefined);
    EXPECT_FALSE(flag);
    manager.ResolveFieldCode("altro", false, flag, notText, text);
    EXPECT_EQ(text, kUndefined);

    // A non-text value is not a text.
    TqxField *picture = manager.AddField("PIC", "");
    picture->OnGetValue = [](TqxFieldManager &, TqxField &f) {
        f.Value = "bits";
        f.Kind = TqxField::KindNotText;
    };
    manager.ResolveFieldCode("PIC", true, flag, notText, text);
    EXPECT_TRUE(notText);
    EXPECT_EQ(text, "bits");
    EXPECT_THROW(manager.EvaluateFieldCode("PIC"), EAssertionFailed);
}

TEST(FieldManager, ReadingValues)
{
    TqxFieldManager manager;
    int needed = 0;
    manager.OnFieldValueNeeded = [&](TqxFieldManager &, TqxField &) { ++needed; };

    // Nothing supplies a value: the error marker, asked once until validated.
    TqxField *empty = manager.AddField("E", "");
    int got = 0;
    empty->OnGetValue = [&](TqxFieldManager &, TqxField &) { ++got; };
    EXPECT_EQ(empty->GetText(true), kNoValue);
    EXPECT_EQ(empty->Kind, TqxField::KindError);
    EXPECT_EQ(empty->GetText(true), kNoValue);
    EXPECT_EQ(needed, 1);
    EXPECT_EQ(got, 1);
    EXPECT_EQ(empty->GetText(false), FieldMarker("E"));
    manager.ResolveAllFields();
    EXPECT_EQ(empty->Kind, TqxField::KindNone);
    empty->GetText(true);
    EXPECT_EQ(needed, 2);

    // A static field keeps its value until validated; a dynamic one asks
    // on every read and keeps its value through validation.
    TqxField *fixed = manager.AddField("F", "");
    TqxField *live = manager.AddField("D", "");
    live->Dynamic = true;
    int counter = 0;
    auto supply = [&](TqxFieldManager &m, TqxField &f) { m.SetFieldText(f, std::to_string(++counter)); };
    fixed->OnGetValue = supply;
    live->OnGetValue = supply;
    EXPECT_EQ(fixed->GetText(true), "1");
    EXPECT_EQ(fixed->GetText(true), "1");
    EXPECT_EQ(live->GetText(true), "2");
    EXPECT_EQ(live->GetText(true), "3");
    manager.ResolveAllFields();
    EXPECT_EQ(live->Kind, TqxField::KindText);
    EXPECT_EQ(live->Value, "3");
    EXPECT_EQ(fixed->Kind, TqxField::KindNone);
    EXPECT_EQ(fixed->GetText(true), "4");

    // Values switched off: OnGetValue is not asked.
    struct NoValues : TqxFieldManager {
        bool GetValuesEnabled() const override { return false; }
    } off;
    TqxField *quiet = off.AddField("Q", "");
    bool asked = false;
    quiet->OnGetValue = [&](TqxFieldManager &, TqxField &) { asked = true; };
    EXPECT_EQ(quiet->GetText(true), kNoValue);
    EXPECT_FALSE(asked);
}

TEST(FieldManager, ArgumentsChangeMakesTheValueStale)
{
    TqxFieldManager manager;
    TqxField *field = manager.AddField("A", "");
    manager.SetFieldText(*field, "x");
    struct Case {
        std::vector<std::string> args;
        bool stale;
    };
    const Case cases[] = {
        {{}, false}, {{"1"}, true}, {{"1"}, false}, {{"1", "2"}, true}, {{"1", "3"}, true}, {{"1", "3"}, false},
        {{"X", "3"}, true},
    };
    for (const Case &c : cases) {
        field->Kind = TqxField::KindText;
        field->SetArgs(c.args);
        EXPECT_EQ(field->Kind == TqxField::KindNone, c.stale) << c.args.size();
        EXPECT_EQ(field->Args(), c.args);
    }
}

TEST(FieldManager, ChangeNoticesReachTheControls)
{
    TqxFieldManager manager;
    RecordingEdit first, second;
    first.SetFieldManager(&manager);
    second.SetFieldManager(&manager);
    // Attaching refreshes the control for all fields.
    EXPECT_EQ(first.changed, (std::vector<TqxField *> {nullptr}));
    first.changed.clear();
    second.changed.clear();
    manager.RegisterEdit(&first, false);
    EXPECT_EQ(manager.Edits().size(), 2u);

    std::vector<TqxField *> told;
    manager.OnFieldChanged = [&](TqxFieldManager &, TqxField *f) { told.push_back(f); };
    TqxField *field = manager.AddField("A", "");
    manager.SetFieldText(*field, "uno");
    EXPECT_EQ(first.changed, (std::vector<TqxField *> {field}));
    EXPECT_EQ(second.changed, (std::vector<TqxField *> {field}));
    EXPECT_EQ(told, (std::vector<TqxField *> {field}));
    // The same text (whatever its case): no notice.
    manager.SetFieldText(*field, "UNO");
    EXPECT_EQ(field->Value, "uno");
    EXPECT_EQ(told.size(), 1u);

    // Suspended: held back, then one notice for all.
    manager.BeginUpdate();
    manager.SetFieldText(*field, "due");
    manager.SetFieldText(*field, "tre");
    EXPECT_TRUE(manager.Pending());
    EXPECT_EQ(told.size(), 1u);
    manager.EndUpdate();
    EXPECT_FALSE(manager.Pending());
    EXPECT_EQ(told, (std::vector<TqxField *> {field, nullptr}));

    // A dynamic field sends no notice.
    field->Dynamic = true;
    manager.SetFieldText(*field, "quattro");
    EXPECT_EQ(told.size(), 2u);

    first.SetFieldManager(nullptr);
    EXPECT_EQ(manager.Edits(), (std::vector<IqxFieldEdit *> {&second}));
    second.SetFieldManager(nullptr);
}

TEST(FieldManager, ActiveControlAndUpdateHandlers)
{
    TqxFieldManager manager;
    RecordingEdit a, b;
    a.SetFieldManager(&manager);
    b.SetFieldManager(&manager);
    int activeChanges = 0;
    manager.OnActiveEditChanged = [&](TqxFieldManager &) { ++activeChanges; };
    manager.SetActiveEdit(&a, true);
    EXPECT_EQ(manager.ActiveEdit(), &a);
    manager.SetActiveEdit(&b, false);  // not the active one: stays
    EXPECT_EQ(manager.ActiveEdit(), &a);
    EXPECT_EQ(activeChanges, 2);
    manager.UnregisterEdit(&a);
    EXPECT_EQ(manager.ActiveEdit(), nullptr);
    EXPECT_EQ(activeChanges, 3);
    a.manager = nullptr;

    std::vector<std::string> calls;
    manager.AddBeforeUpdateAllFields([&](TqxFieldManager &, IqxFieldEdit *e, bool show) {
        calls.push_back(std::string("before1 ") + (e == &b ? "b " : "? ") + (show ? "values" : "markers"));
    });
    const int second = manager.AddBeforeUpdateAllFields(
        [&](TqxFieldManager &, IqxFieldEdit *, bool) { calls.push_back("before2"); });
    manager.AddAfterUpdateAllFields([&](TqxFieldManager &, IqxFieldEdit *) { calls.push_back("after"); });
    manager.DoBeforeUpdateAllFields(&b, true);
    manager.DoAfterUpdateAllFields(&b);
    EXPECT_EQ(calls, (std::vector<std::string> {"before1 b values", "before2", "after"}));
    manager.RemoveUpdateAllFieldsHandler(second);
    calls.clear();
    manager.DoBeforeUpdateAllFields(&b, false);
    EXPECT_EQ(calls, (std::vector<std::string> {"before1 b markers"}));
}

TEST(FieldManager, DestroyingTheManagerDetachesItsControls)
{
    RecordingEdit a, b;
    {
        TqxFieldManager manager;
        a.SetFieldManager(&manager);
        b.SetFieldManager(&manager);
        manager.SetActiveEdit(&b, true);
    }
    EXPECT_EQ(a.manager, nullptr);
    EXPECT_EQ(b.manager, nullptr);
}

TEST(FieldManager, PrefixAndRichTextResolution)
{
    TqxFieldManager plain;
    EXPECT_TRUE(plain.MatchesFieldPrefix("anything"));
    struct Prefixed : TqxFieldManager {
        std::string GetFieldPrefix() const override { return "Kv:"; }
    } prefixed;
    EXPECT_TRUE(prefixed.MatchesFieldPrefix("kV:nome"));
    EXPECT_FALSE(prefixed.MatchesFieldPrefix("nome"));
    EXPECT_FALSE(prefixed.MatchesFieldPrefix("Kv"));

    TqxField *one = plain.AddField("@L1", "L1");
    TqxField *two = plain.AddField("@L2", "L2");
    plain.SetFieldText(*one, "1");
    plain.SetFieldText(*two, "2");
    struct Case {
        std::string text, resolved;
    };
    const Case cases[] = {
        {Rich("@L1") + "." + Rich("@L2"), "1.2"},
        {"Capitolo " + Rich("@l2") + ")", "Capitolo 2)"},
        {"è " + Rich("X") + " fine", "è " + kUndefined + " fine"},
        {"aperto {\\fldinst @L1", "aperto {\\fldinst @L1"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plain.ResolveRichFields(c.text), c.resolved) << c.text;
}

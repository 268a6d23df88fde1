// Calculation errors on the engine, and weak references between engine objects.

#include "TestEngine.h"
#include "TestXml.h"

#include "engine/core/Weak.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;
using enum kelvo::engine::TUNIErrorLevel;

namespace {

// An error is identified by its code and its data together. Level, value and limit take no part in
// the comparison, and a repeat changes nothing in the error already held.
TEST(CalculationErrors, OneErrorPerCodeAndObjectTheFirstWins)
{
    auto engine = std::make_shared<TTestEngine>();
    AddUNIError(engine, ueErrorLevelCritical, -3, 5, 120.5, 0);
    // Same pair (-3, 5) with the level, value and limit all different. If the later call replaced
    // or updated the first, the checks below would read a warning, 999 and 1.
    AddUNIError(engine, ueErrorLevelWarning, -3, 5, 999, 1);
    ASSERT_EQ(engine->GetErrors()->GetCount(), 1);
    IUNIErrorPtr e = engine->GetErrors()->GetItem(0);
    EXPECT_EQ(e->GetLevel(), ueErrorLevelCritical);
    EXPECT_EQ(e->GetValue(), 120.5);
    EXPECT_EQ(e->GetValueLim(), 0);
    EXPECT_EQ(e->GetID(), 0);

    // Changing one half of the pair is enough to make a new error: (-4, 5) differs by code, (-3,
    // 6) by data, so the count goes from 1 to 3.
    AddUNIError(engine, ueErrorLevelCritical, -4, 5, 1, 0);
    AddUNIError(engine, ueErrorLevelCritical, -3, 6, 1, 0);
    EXPECT_EQ(engine->GetErrors()->GetCount(), 3);
}

// The duplicate rule must hold whatever changed the list since the last
// error was recorded: each case changes the list, then records errors and
// says which of them the list must take.
TEST(CalculationErrors, DuplicateRuleFollowsEveryChangeOfTheList)
{
    // One call to AddUNIError and whether the list must grow by it. The attempts of a case run in
    // order on the same list, so an accepted one counts as present for those after it: "cleared"
    // takes (-3, 1) first and refuses it as its third attempt.
    struct Attempt {
        int32_t Code, Data;
        bool Added;
    };
    struct Case {
        const char *Name;
        // Works on the engine's Errors member directly, so the list changes without AddUNIError
        // being involved. Whatever AddUNIError uses to spot duplicates has to notice these changes
        // too.
        std::function<void(TTestEngine &)> Change;
        std::vector<Attempt> Attempts;
    };
    // Each case starts from a list with (-3, 1) at index 0 and (-3, 2) at index 1, which is what
    // the indexes in the lambdas refer to. A new way of changing the list or an item's code or
    // data deserves a case here.
    const std::vector<Case> cases = {
        {"nothing changed", [](TTestEngine &) {}, {{-3, 1, false}, {-3, 2, false}, {-3, 3, true}}},
        {"cleared", [](TTestEngine &e) { e.Errors->Clear(); }, {{-3, 1, true}, {-3, 2, true}, {-3, 1, false}}},
        {"first deleted", [](TTestEngine &e) { e.Errors->Delete(0); }, {{-3, 1, true}, {-3, 2, false}}},
        {"removed", [](TTestEngine &e) { e.Errors->Remove(e.Errors->GetItem(1)); }, {{-3, 2, true}, {-3, 1, false}}},
        {"moved", [](TTestEngine &e) { e.Errors->Move(0, 1); }, {{-3, 1, false}, {-3, 2, false}}},
        {"added by hand",
         [](TTestEngine &e) {
             // The item is in the list before its code and data are set, so its pair changes twice
             // while it is listed. The pair that must count afterwards is the final one, (-9, 7).
             IUNIErrorPtr x = e.Errors->Add();
             x->SetCode(-9);
             x->SetData(7);
         },
         {{-9, 7, false}, {-9, 8, true}}},
        {"added by name, left at code 0", [](TTestEngine &e) { e.Errors->AddByName("item"); }, {{0, 0, false}}},
        {"code of an item set",
         [](TTestEngine &e) { e.Errors->GetItem(0)->SetCode(-4); },
         {{-3, 1, true}, {-4, 1, false}}},
        {"data of an item set",
         [](TTestEngine &e) { e.Errors->GetItem(1)->SetData(9); },
         {{-3, 2, true}, {-3, 9, false}}},
        {"loaded from XML",
         [](TTestEngine &e) {
             // Loading replaces the former content: (-3, 1) is no longer listed and is accepted
             // again, while the pair that came from the document, (-5, 1), is already a duplicate.
             auto other = std::make_shared<TTestEngine>();
             AddUNIError(other, ueErrorLevelWarning, -5, 1, 0, 0);
             auto doc = NewDoc();
             other->SaveToXML(doc->EnsureRoot());
             e.LoadFromXML(doc->EnsureRoot());
         },
         {{-3, 1, true}, {-5, 1, false}}},
        {"engine assigned",
         [](TTestEngine &e) {
             auto other = std::make_shared<TTestEngine>();
             AddUNIError(other, ueErrorLevelWarning, -6, 4, 0, 0);
             e.Assign(other);
         },
         {{-3, 2, true}, {-6, 4, false}}},
        {"item assigned from another list",
         [](TTestEngine &e) {
             auto other = std::make_shared<TTestEngine>();
             AddUNIError(other, ueErrorLevelWarning, -7, 2, 0, 0);
             // Here code and data change in one Assign, without a call to SetCode or SetData from
             // the test. Item 0 goes from (-3, 1) to (-7, 2), so the old pair becomes free and the
             // new one taken.
             AsIntf<IXMLPersistent>(e.Errors->GetItem(0))->Assign(other->Errors->GetItem(0));
         },
         {{-3, 1, true}, {-7, 2, false}}},
    };
    for (const Case &c : cases) {
        // Names the running case in a failure message. The ASSERT_EQ in the inner loop leaves the
        // whole test function, so after such a failure the remaining cases do not run.
        SCOPED_TRACE(c.Name);
        auto engine = std::make_shared<TTestEngine>();
        AddUNIError(engine, ueErrorLevelCritical, -3, 1, 0, 0);
        AddUNIError(engine, ueErrorLevelCritical, -3, 2, 0, 0);
        c.Change(*engine);
        for (const Attempt &a : c.Attempts) {
            SCOPED_TRACE(testing::Message() << "code " << a.Code << ", data " << a.Data);
            // Serves twice: as the count to compare with, and as the index a newly accepted error
            // must have, since new errors go to the end of the list.
            int before = engine->Errors->GetCount();
            // The value 42 differs from the 0 of the two seed errors, so the checks on the last
            // item cannot be met by one of those.
            AddUNIError(engine, ueErrorLevelWarning, a.Code, a.Data, 42, 0);
            ASSERT_EQ(engine->Errors->GetCount(), before + (a.Added ? 1 : 0));
            if (a.Added) {
                IUNIErrorPtr last = engine->Errors->GetItem(before);
                EXPECT_EQ(last->GetCode(), a.Code);
                EXPECT_EQ(last->GetData(), a.Data);
                EXPECT_EQ(last->GetValue(), 42);
            }
        }
    }
}

// Many windows without their tables: every distinct anomaly is kept, in the
// order recorded, and a repeat of any of them is not.
TEST(CalculationErrors, ManyDistinctErrorsKeepOrderAndRejectRepeats)
{
    auto engine = std::make_shared<TTestEngine>();
    const int n = 50000;
    // i % 2 selects the code and i / 2 the data: i = 0 gives (-35, 0), i = 1 gives (-36, 0), i = 2
    // gives (-35, 1). Two codes times 25000 data make 50000 distinct pairs. The list is consulted
    // twice per turn while it grows, so the cost of the duplicate check shows in the running time.
    for (int i = 0; i < n; ++i) {
        // Codes and data that share halves of their bits with other pairs.
        AddUNIError(engine, ueErrorLevelCritical, -35 - (i % 2), i / 2, i, 0);
        // Repeats the pair just recorded. The value -1 would surface in the GetValue check below
        // if a repeat overwrote the original.
        AddUNIError(engine, ueErrorLevelCritical, -35 - (i % 2), i / 2, -1, 0);
    }
    // Once the list is full, the oldest and the newest pair are repeated: i = 0 gave (-35, 0) and
    // i = 49999 gave (-36, 24999), which is n / 2 - 1.
    AddUNIError(engine, ueErrorLevelCritical, -35, 0, -1, 0);
    AddUNIError(engine, ueErrorLevelCritical, -36, n / 2 - 1, -1, 0);
    ASSERT_EQ(engine->Errors->GetCount(), n);
    // The value of each error is the i it was recorded with, so it proves the position. For i =
    // 12345 the item must have code -36 and data 6172.
    for (int i : {0, 1, 2, 12345, n - 1}) {
        IUNIErrorPtr e = engine->Errors->GetItem(i);
        EXPECT_EQ(e->GetCode(), -35 - (i % 2));
        EXPECT_EQ(e->GetData(), i / 2);
        EXPECT_EQ(e->GetValue(), i);
    }
}

TEST(CalculationErrors, SavedAsItemsAndLeftOutWhenThereAreNone)
{
    auto engine = std::make_shared<TTestEngine>();
    auto doc = NewDoc();
    engine->SaveToXML(doc->EnsureRoot());
    // An empty list writes no Errors element at all, whereas Modo is written even at 0.
    EXPECT_EQ(BodyXml(*doc), "<uniEngine><Modo>0</Modo></uniEngine>");
    auto empty = std::make_shared<TTestEngine>();
    // A document without the Errors element must load normally and leave an empty list.
    empty->LoadFromXML(doc->EnsureRoot());
    EXPECT_EQ(empty->GetErrors()->GetCount(), 0);

    AddUNIError(engine, ueErrorLevelWarning, -6, 12, 1500, 1200.5);
    auto doc2 = NewDoc();
    engine->SaveToXML(doc2->EnsureRoot());
    // Pins the stored form: the order of the elements, the level as its number (1 for a warning),
    // a whole value without decimals and a point as decimal separator. Changing any of these
    // changes the document format.
    EXPECT_EQ(BodyXml(*doc2), "<uniEngine><Modo>0</Modo><Errors><item><Level>1</Level><Code>-6</Code>"
                              "<Data>12</Data><Value>1500</Value><ValueLim>1200.5</ValueLim></item></Errors>"
                              "</uniEngine>");
    auto back = std::make_shared<TTestEngine>();
    back->LoadFromXML(doc2->EnsureRoot());
    ASSERT_EQ(back->GetErrors()->GetCount(), 1);
    EXPECT_EQ(back->GetErrors()->GetItem(0)->GetLevel(), ueErrorLevelWarning);
    EXPECT_EQ(back->GetErrors()->GetItem(0)->GetValueLim(), 1200.5);
    // The loaded item must name the list of the engine that loaded it as its collection, not some
    // temporary one used while reading.
    EXPECT_TRUE(SameObject(back->GetErrors()->GetItem(0)->GetCollection(), back->GetErrors()));
}

TEST(CalculationErrors, CodeTableGivesLevelAndMessage)
{
    const TUNIErrorCode *c = FindUNIErrorCode(-6);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Level, ueErrorLevelWarning);
    // The text takes two numbers and then a name. Code that formats it has to supply three
    // arguments in this order, so the placeholders cannot be reordered on their own.
    EXPECT_STREQ(c->Message, "La portata d'aria di immissione (%.1n m³/h) è superiore alla capacità del ventilatore "
                             "(%.1n m³/h) nella centrale termica \"%s\"");
    EXPECT_EQ(FindUNIErrorCode(-12)->Level, ueErrorLevelCritical);
    // A code that is not in the table yields a null pointer, so a caller has to test the result
    // before reading Level or Message.
    EXPECT_EQ(FindUNIErrorCode(-2), nullptr);
    EXPECT_EQ(FindUNIErrorCode(0), nullptr);
    // The zones' undefined emission/control efficiency and generation efficiency.
    ASSERT_NE(FindUNIErrorCode(-14), nullptr);
    EXPECT_EQ(FindUNIErrorCode(-14)->Level, ueErrorLevelCritical);
    ASSERT_NE(FindUNIErrorCode(-15), nullptr);
    EXPECT_EQ(FindUNIErrorCode(-15)->Level, ueErrorLevelWarning);
    EXPECT_EQ(FindUNIErrorCode(-1000), nullptr);
}

// The list runs from -16 to -20 and from -24 to -39. It says nothing about the codes in between,
// and a newly recorded code has to be added here by hand to be covered.
TEST(CalculationErrors, EveryCodeThePlantsRecordHasItsMessage)
{
    // A code without a message would reach the error list as a bare number.
    const struct {
        int32_t Code;
        TUNIErrorLevel Level;
    } casi[] = {{-16, ueErrorLevelWarning}, {-17, ueErrorLevelWarning}, {-18, ueErrorLevelWarning},
                {-19, ueErrorLevelCritical}, {-20, ueErrorLevelCritical}, {-24, ueErrorLevelCritical},
                {-25, ueErrorLevelWarning},  {-26, ueErrorLevelWarning},  {-27, ueErrorLevelWarning},
                {-28, ueErrorLevelWarning},  {-29, ueErrorLevelCritical}, {-30, ueErrorLevelWarning},
                {-31, ueErrorLevelCritical}, {-32, ueErrorLevelCritical}, {-33, ueErrorLevelCritical},
                {-34, ueErrorLevelCritical}, {-35, ueErrorLevelCritical}, {-36, ueErrorLevelCritical},
                {-37, ueErrorLevelCritical}, {-38, ueErrorLevelCritical}, {-39, ueErrorLevelCritical}};
    for (const auto &c : casi) {
        const TUNIErrorCode *e = FindUNIErrorCode(c.Code);
        // Must be an ASSERT, because the lines below dereference the entry. The streamed code
        // tells which row failed.
        ASSERT_NE(e, nullptr) << c.Code;
        EXPECT_EQ(e->Level, c.Level) << c.Code;
        // The size is in bytes and the limit is a rough one: it rules out an empty or token text
        // without fixing the wording.
        EXPECT_GT(std::string(e->Message).size(), 20u) << c.Code;
    }
}

TEST(CalculationErrors, AMissingCoefficientTableTellsWhereToSupplyIt)
{
    // The user must learn which table is missing, where it goes and that the result is not valid.
    const struct {
        int32_t Code;
        // Tabella and File are fragments searched for in the message. File includes the quotation
        // marks, so the message has to quote the file name as well as mention it.
        const char *Tabella;
        const char *File;
    } casi[] = {{kErroreTabellaOstruzioneMancante, "ostruzioni esterne", "\"TabelleCoefficienti.xml\""},
                {kErroreTabellaAggettoMancante, "aggetti orizzontali", "\"TabelleCoefficienti.xml\""},
                {kErroreTabellaAletteMancante, "aggetti verticali", "\"TabelleCoefficienti.xml\""},
                {kErroreTabellaOrientamentoMancante, "correzione angolare", "\"TabelleCoefficienti.xml\""},
                {kErroreTabellaSchermatureMancante, "schermature mobili", "\"TabelleCoefficienti.xml\""},
                {kErroreTabellaEta1Mancante, "acqua-aria e terreno-aria", "\"TabelleGeneratori.xml\""},
                {kErroreTabellaCogenerazioneMancante, "tre unità", "\"TabelleGeneratori.xml\""}};
    for (const auto &c : casi) {
        const TUNIErrorCode *e = FindUNIErrorCode(c.Code);
        ASSERT_NE(e, nullptr) << c.Code;
        const std::string m = e->Message;
        EXPECT_NE(m.find(c.Tabella), std::string::npos) << m;
        EXPECT_NE(m.find(c.File), std::string::npos) << m;
        EXPECT_NE(m.find("non è valido"), std::string::npos) << m;
        EXPECT_EQ(m.find('%'), std::string::npos) << "no value to format: " << m;
    }
}

TEST(CalculationErrors, AHeatPumpThatCannotCoolSaysTheLoadStaysWithThePlant)
{
    const TUNIErrorCode *e = FindUNIErrorCode(kErroreRendimentoRaffrescamentoNullo);
    ASSERT_NE(e, nullptr);
    // Ties the constant to its number, the same -39 that the table above expects to be critical.
    // Renumbering the constant would break both tests.
    EXPECT_EQ(kErroreRendimentoRaffrescamentoNullo, -39);
    const std::string m = e->Message;
    EXPECT_NE(m.find("pompa di calore"), std::string::npos) << m;
    EXPECT_NE(m.find("raffrescamento"), std::string::npos) << m;
    EXPECT_NE(m.find("resta alla centrale termica"), std::string::npos) << m;
    EXPECT_NE(m.find("non è valido"), std::string::npos) << m;
    EXPECT_EQ(m.find('%'), std::string::npos) << "no value to format: " << m;
}

// ---------------------------------------------------------------------------

class IBersaglio : public virtual IInterface {
public:
    virtual int GetValore() const = 0;
};

// A target reachable both as its own class and through an interface, which lets the tests ask for
// a cell through two pointer types of the same object.
class TBersaglio : public TXMLPersistent, public virtual IBersaglio {
    KELVO_PERSISTENT(TBersaglio, TXMLPersistent)
public:
    using TXMLPersistent::TXMLPersistent;
    int GetValore() const override { return 42; }
};
KELVO_PROPERTIES(TBersaglio) {}

TEST(WeakReference, OneCellPerObjectAliveWhileTheObjectIs)
{
    auto target = std::make_shared<TBersaglio>();
    IWeakPtr a = TWeak::GetWeak(target);
    // Asking through the interface pointer must lead to the same cell as asking through the class
    // pointer: identity belongs to the object, not to the pointer type.
    IWeakPtr b = TWeak::GetWeak(std::static_pointer_cast<IBersaglio>(target));
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a->IsAlive());
    EXPECT_TRUE(SameObject(a->GetTarget(), target));
    // The strong pointer returned by GetTarget above was a temporary and is gone by now, so the
    // count of 1 is the test's own reference.
    EXPECT_EQ(target.use_count(), 1);  // cells never count

    Weak<IBersaglio> w = target;
    EXPECT_TRUE(w.IsAlive());
    std::shared_ptr<IBersaglio> got = w;
    EXPECT_EQ(got->GetValore(), 42);
    // got is a strong reference. Were it kept, target.reset() below would not destroy the object
    // and the checks for a dead target would fail.
    got.reset();

    target.reset();
    EXPECT_FALSE(a->IsAlive());
    EXPECT_EQ(a->GetTarget(), nullptr);
    EXPECT_FALSE(w.IsAlive());
    EXPECT_EQ(w.Get(), nullptr);
}

TEST(WeakReference, ANewObjectGetsItsOwnCell)
{
    auto first = std::make_shared<TBersaglio>();
    // The cell is held past the end of its object. While it exists no new cell can occupy its
    // address, which makes the pointer comparison in the loop meaningful.
    IWeakPtr cell = TWeak::GetWeak(first);
    first.reset();
    // A new object may be placed at the address of the destroyed one. Finding a cell by address
    // alone would then hand out the old, dead cell.
    for (int i = 0; i < 8; ++i) {  // whatever the allocator reuses
        auto next = std::make_shared<TBersaglio>();
        IWeakPtr c = TWeak::GetWeak(next);
        EXPECT_NE(c, cell);
        EXPECT_TRUE(c->IsAlive());
    }
    // The old cell must stay dead even if a new object now lives at the address of its target.
    EXPECT_FALSE(cell->IsAlive());
}

TEST(WeakReference, NilAndObjectsWithoutCells)
{
    Weak<IBersaglio> none;
    EXPECT_FALSE(none.IsAlive());
    EXPECT_EQ(none.Get(), nullptr);
    // Made from a null pointer, the reference behaves like a default one, and GetWeak gives no
    // cell for null.
    Weak<IBersaglio> fromNil = std::shared_ptr<IBersaglio>();
    EXPECT_FALSE(fromNil.IsAlive());
    EXPECT_EQ(TWeak::GetWeak(nullptr), nullptr);

    // Objects of a class that has had cells are destroyed as before.
    auto withCell = std::make_shared<TBersaglio>();
    // A live cell exists for this object while another of the same class, which never had one, is
    // created and destroyed. That destruction must leave this cell alone.
    Weak<IBersaglio> w = withCell;
    { auto plain = std::make_shared<TBersaglio>(); }
    EXPECT_TRUE(w.IsAlive());
}

TEST(WeakReference, CopiesShareTheCellAndFollowTheTarget)
{
    auto target = std::make_shared<TBersaglio>();
    Weak<IBersaglio> a = Weak<IBersaglio>::Create(target);
    // The copy is made while the target is alive, and it must still learn of the destruction that
    // follows.
    Weak<IBersaglio> b = a;
    target.reset();
    EXPECT_FALSE(b.IsAlive());
    EXPECT_FALSE(a.IsAlive());
}

} // namespace

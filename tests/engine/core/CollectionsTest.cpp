// Engine collections, their XML form and the item-class registry.

#include "TestXml.h"

#include "engine/core/Collections.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

// The base is virtual so that a class reaching IUNICollectionItem by a second virtual path holds
// it once, and a TZona can be used through either interface without ambiguity.
class IZona : public virtual IUNICollectionItem {
public:
    virtual std::string GetNome() const = 0;
};
using IZonaPtr = std::shared_ptr<IZona>;

class TZona : public TUNICollectionItem, public virtual IZona {
    KELVO_PERSISTENT(TZona, TUNICollectionItem)
public:
    // This name is the element written for each item and the key that AddByName and the load
    // compare with, letter case included. "zonatermica" does not match it.
    static std::string ItemName() { return "ZonaTermica"; }
    using TUNICollectionItem::TUNICollectionItem;
    std::string GetNome() const override { return Nome; }
    std::string Nome;
    double Area = 0;
};

// The order of the Add calls is the order of the child elements, so swapping them changes the
// expected text in the round-trip test. A zero Area is still written, as "<Area>0</Area>".
KELVO_PROPERTIES(TZona)
{
    P.Add("Nome", &TZona::Nome);
    P.Add("Area", &TZona::Area);
}

class IZone : public virtual IUNICollectionOf<IZona> {};

class TZone : public TUNICollection, public virtual IZone {
    KELVO_PERSISTENT(TZone, TUNICollection)
public:
    // Passing the class of TZona is what lets Add() without a name create items. A plain
    // TUNICollection has no such class, and its Add() returns null.
    explicit TZone(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TZona>()) {}
};

KELVO_PROPERTIES(TZone) {}

// Two generator kinds and a collection that picks them by element name.
class TGenA : public TUNICollectionItem {
    KELVO_PERSISTENT(TGenA, TUNICollectionItem)
public:
    static std::string ItemName() { return "GeneratoreA"; }
    using TUNICollectionItem::TUNICollectionItem;
    int32_t Pn = 0;
};
KELVO_PROPERTIES(TGenA) { P.Add("Pn", &TGenA::Pn); }

// A TGenB is also a TGenA, so a successful cast to TGenA does not tell the two apart. Tests that
// need the exact kind cast to TGenB.
class TGenB : public TGenA {
    KELVO_PERSISTENT(TGenB, TGenA)
public:
    static std::string ItemName() { return "GeneratoreB"; }
    using TGenA::TGenA;
    double Cop = 0;
};
KELVO_PROPERTIES(TGenB) { P.Add("Cop", &TGenB::Cop); }

// Same element name as TGenA.
class TGenClash : public TUNICollectionItem {
    KELVO_PERSISTENT(TGenClash, TUNICollectionItem)
public:
    static std::string ItemName() { return "GeneratoreA"; }
    using TUNICollectionItem::TUNICollectionItem;
};
KELVO_PROPERTIES(TGenClash) {}

// Holds the classes that TGeneratori can create, keyed by their ItemName. It is separate from the
// process-wide ItemClassRegistry(), so registering here leaves that one alone.
TUNICollectionItemClasses &TestRegistry()
{
    // The lambda runs once, on the first call. This matters because registering the same names a
    // second time would throw. The object is never deleted, so references to it stay valid until
    // the process ends.
    static TUNICollectionItemClasses *r = [] {
        auto *reg = new TUNICollectionItemClasses;
        reg->RegisterClass(ClassOf<TGenA>());
        reg->RegisterClass(ClassOf<TGenB>());
        return reg;
    }();
    return *r;
}

class TGeneratori : public TUNICollection {
    KELVO_PERSISTENT(TGeneratori, TUNICollection)
public:
    using TUNICollection::TUNICollection;
    // Chooses the class by element name instead of using one fixed item class. FindClass throws on
    // a name it does not hold, so an unknown element ends the load here, while a TZone skips it.
    const TPersistentClass *GetItemClass(const std::string &Name) override { return &TestRegistry().FindClass(Name); }
};
KELVO_PROPERTIES(TGeneratori) {}

// An owner with a collection property.
class TEdificio : public TXMLPersistent {
    KELVO_PERSISTENT(TEdificio, TXMLPersistent)
public:
    explicit TEdificio(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        // The collection is created with the owner, so Zone can be used before and after a load,
        // even when the XML has no element for it. The owner is passed as a raw pointer because no
        // shared_ptr holds this object yet.
        Zone = std::make_shared<TZone>(this);
    }
    int32_t Piani = 0;
    std::shared_ptr<TZone> Zone;
};
KELVO_PROPERTIES(TEdificio)
{
    P.Add("Piani", &TEdificio::Piani);
    // The XML name differs from the field name: the items are nested in a "ZoneTermiche" element,
    // which is left out when the collection is empty.
    P.Add("ZoneTermiche", &TEdificio::Zone);
}

// Adds a zone and fills it in. The cast succeeds because TZone creates TZona items. The collection
// and the caller then share the object, so later changes through the returned pointer act on the
// listed item. IDs are not checked for duplicates, which the look-up tests depend on.
std::shared_ptr<TZona> AddZona(const std::shared_ptr<TZone> &zone, int32_t id, const std::string &nome)
{
    auto z = std::dynamic_pointer_cast<TZona>(zone->Add());
    z->SetID(id);
    z->Nome = nome;
    return z;
}

// ---------------------------------------------------------------------------

TEST(CollectionXml, OneElementPerItemWithIdOnlyWhenNotZero)
{
    auto zone = std::make_shared<TZone>();
    AddZona(zone, 12, "Giorno")->Area = 20.5;
    // An ID of 0 stands for "no ID": the attribute is left out on saving, and its absence reads
    // back as 0.
    AddZona(zone, 0, "Notte");
    auto doc = NewDoc();
    IXMLNodePtr node = AppendXMLChild(doc->EnsureRoot(), "ZoneTermiche");
    zone->SaveToXML(node);
    EXPECT_EQ(BodyXml(*doc),
              "<uniEngine><ZoneTermiche>"
              "<ZonaTermica id=\"12\"><Nome>Giorno</Nome><Area>20.5</Area></ZonaTermica>"
              "<ZonaTermica><Nome>Notte</Nome><Area>0</Area></ZonaTermica>"
              "</ZoneTermiche></uniEngine>");

    auto back = std::make_shared<TZone>();
    // The collection reads the children of the node it is given, so the node must be the
    // "ZoneTermiche" element itself and not its parent.
    back->LoadFromXML(node);
    ASSERT_EQ(back->GetCount(), 2);
    EXPECT_EQ(back->GetItem(0)->GetID(), 12);
    EXPECT_EQ(back->GetItem(0)->GetNome(), "Giorno");
    EXPECT_EQ(back->GetItem(1)->GetID(), 0);
}

TEST(CollectionXml, EmptyCollectionWritesNoElementAndMissingElementLoadsEmpty)
{
    auto ed = std::make_shared<TEdificio>();
    ed->Piani = 2;
    auto doc = NewDoc();
    ed->SaveToXML(doc->EnsureRoot());
    EXPECT_EQ(BodyXml(*doc), "<uniEngine><Piani>2</Piani></uniEngine>");

    auto loaded = std::make_shared<TEdificio>();
    loaded->LoadFromXML(doc->EnsureRoot());
    EXPECT_EQ(loaded->Zone->GetCount(), 0);
    EXPECT_EQ(loaded->Piani, 2);
}

TEST(CollectionXml, SkipsUnknownNamesTextAndComments)
{
    // Text or a comment between the items used to stop the whole load.
    auto doc = ParseDoc("<Z><ZonaTermica id=\"1\"><Nome>a</Nome></ZonaTermica>"
                        "<!-- edited by hand -->text<NonUnaZona id=\"9\"/>"
                        "<ZonaTermica><Nome>b</Nome></ZonaTermica></Z>");
    auto zone = std::make_shared<TZone>();
    // This item is there before the load and must be gone after it: a load replaces the content,
    // so the count below is 2 and not 3.
    AddZona(zone, 5, "gone");
    zone->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(zone->GetCount(), 2);
    EXPECT_EQ(zone->GetItem(0)->GetID(), 1);
    EXPECT_EQ(zone->GetItem(1)->GetNome(), "b");
    EXPECT_EQ(zone->GetItem(1)->GetID(), 0);  // no "id": none
}

TEST(CollectionXml, AnIdThatIsNoIntegerIsRefused)
{
    // The whole text has to be an integer that fits in 32 bits. "1.5" and "1e3" begin with digits
    // but are refused, and 3000000000 is above the maximum of 2147483647.
    for (const char *id : {"x", "", "1.5", "3000000000", "1e3"}) {
        auto doc = ParseDoc(std::string("<Z><ZonaTermica id=\"") + id + "\"><Nome>b</Nome></ZonaTermica></Z>");
        try {
            std::make_shared<TZone>()->LoadFromXML(doc->EnsureRoot());
            // ADD_FAILURE records the error and lets the loop go on to the next text, whereas FAIL
            // would leave the test at the first one.
            ADD_FAILURE() << "no error for id " << id;
        } catch (const EXMLError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Valore non valido per id: ") + id);
        }
    }
    // The lowest 32-bit value is accepted. Its magnitude, 2147483648, does not fit in a positive
    // int32_t, so reading the digits first and negating them in that type would overflow.
    auto doc = ParseDoc("<Z><ZonaTermica id=\"-2147483648\"/></Z>");
    auto zone = std::make_shared<TZone>();
    zone->LoadFromXML(doc->EnsureRoot());
    EXPECT_EQ(zone->GetItem(0)->GetID(), INT32_MIN);
}

TEST(CollectionXml, UnknownClassInRegisteredCollectionEndsTheLoad)
{
    auto doc = ParseDoc("<G><GeneratoreA id=\"1\"><Pn>24</Pn></GeneratoreA><Caldaia/>"
                        "<GeneratoreB id=\"2\"/></G>");
    auto gens = std::make_shared<TGeneratori>();
    try {
        gens->LoadFromXML(doc->EnsureRoot());
        FAIL() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Item type not registered: Caldaia");
    }
    // Items are added as they are read. The GeneratoreA before the unknown element is kept with
    // its values, and the GeneratoreB after it is never reached.
    ASSERT_EQ(gens->GetCount(), 1);  // what was read stays
    EXPECT_EQ(std::dynamic_pointer_cast<TGenA>(gens->GetItem(0))->Pn, 24);
}

TEST(CollectionXml, RegisteredCollectionRoundTripsMixedClasses)
{
    auto gens = std::make_shared<TGeneratori>();
    // The first item has the higher ID, so the checks below also show that saving and loading keep
    // the list order and do not sort by ID.
    gens->AddByName("GeneratoreB")->SetID(7);
    gens->AddByName("GeneratoreA")->SetID(3);
    std::dynamic_pointer_cast<TGenB>(gens->GetItem(0))->Cop = 3.5;
    auto doc = NewDoc();
    gens->SaveToXML(doc->EnsureRoot());
    auto back = std::make_shared<TGeneratori>();
    back->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(back->GetCount(), 2);
    EXPECT_EQ(back->GetItem(0)->GetItemName(), "GeneratoreB");
    EXPECT_EQ(std::dynamic_pointer_cast<TGenB>(back->GetItem(0))->Cop, 3.5);
    EXPECT_EQ(back->GetItem(1)->GetItemName(), "GeneratoreA");
    EXPECT_EQ(back->GetItem(1)->GetID(), 3);
}

// ---------------------------------------------------------------------------

TEST(ItemClassRegistry, RejectsSecondClassWithTheSameNameAndUnknownNames)
{
    // A local registry keeps the failed registration below away from the one shared by the
    // TGeneratori tests.
    TUNICollectionItemClasses reg;
    reg.RegisterClass(TGenA::StaticClass());
    reg.RegisterClass(TGenB::StaticClass());
    try {
        reg.RegisterClass(TGenClash::StaticClass());
        FAIL() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Item type already registered");
    }
    // The refused class left nothing behind, and the earlier holder of the name stays registered.
    EXPECT_EQ(reg.GetCount(), 2);
    // The addresses are compared because a class is identified by its one descriptor object, not
    // by an equal copy.
    EXPECT_EQ(&reg.FindClass("GeneratoreB"), &TGenB::StaticClass());
    EXPECT_THROW(reg.FindClass("generatoreb"), EUNIException);  // names keep their letter case
}

TEST(ItemClassRegistry, TheProcessWideRegistryIsOne)
{
    EXPECT_EQ(&ItemClassRegistry(), &ItemClassRegistry());
}

// ---------------------------------------------------------------------------

TEST(CollectionOperations, AddCreatesItemsOfTheItemClassOwnedByTheCollection)
{
    auto zone = std::make_shared<TZone>();
    IZonaPtr z = zone->Add();  // typed through the collection's interface
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->GetID(), 0);
    EXPECT_EQ(z->GetItemName(), "ZonaTermica");
    EXPECT_TRUE(SameObject(z->GetCollection(), zone));

    auto untyped = std::make_shared<TUNICollection>();
    EXPECT_EQ(untyped->Add(), nullptr);  // no item class
    // With a fixed item class, a name that does not match gives null and no exception, so callers
    // have to test the result.
    EXPECT_EQ(zone->AddByName("zonatermica"), nullptr);
    EXPECT_NE(zone->AddByName("ZonaTermica"), nullptr);
}

TEST(CollectionOperations, ItemLosesItsCollectionWhenTheCollectionGoes)
{
    auto zone = std::make_shared<TZone>();
    IZonaPtr z = zone->Add();
    // This drops the last owner of the collection while z keeps the item alive. An item therefore
    // does not keep its collection alive, and its link back turns null instead of dangling.
    zone.reset();
    EXPECT_EQ(z->GetCollection(), nullptr);
}

TEST(CollectionOperations, FindRemoveDeleteMove)
{
    auto zone = std::make_shared<TZone>();
    auto a = AddZona(zone, 5, "a");
    auto b = AddZona(zone, 7, "b");
    auto c = AddZona(zone, 5, "c");
    // Both a and c hold ID 5. The first in list order is the answer.
    EXPECT_TRUE(SameObject(zone->FindByID(5), a));
    // Null because no item here has ID 0. The value gets no special treatment: the look-up tests
    // further down find items that hold 0.
    EXPECT_EQ(zone->FindByID(0), nullptr);
    EXPECT_EQ(zone->IndexOf(c), 2);

    auto stranger = std::make_shared<TZona>();
    // Removing an item that is not in the list does nothing and raises no error, unlike Delete
    // with a bad index.
    zone->Remove(stranger);
    EXPECT_EQ(zone->GetCount(), 3);

    // The list goes from a, b, c to c, a, b. Removing a leaves c, b, and Delete(0) then leaves b
    // alone.
    zone->Move(2, 0);
    EXPECT_EQ(zone->GetItem(0)->GetNome(), "c");
    EXPECT_EQ(zone->GetItem(1)->GetNome(), "a");
    zone->Remove(a);
    EXPECT_EQ(zone->GetCount(), 2);
    zone->Delete(0);
    EXPECT_EQ(zone->GetItem(0)->GetNome(), "b");

    // One item is left, so 0 is the only valid index. Each call below has an index outside the
    // list and must throw.
    EXPECT_THROW(zone->GetItem(1), EListError);
    EXPECT_THROW(zone->GetItem(-1), EListError);
    EXPECT_THROW(zone->Delete(3), EListError);
    EXPECT_THROW(zone->Move(0, 4), EListError);
    zone->Clear();
    EXPECT_EQ(zone->GetCount(), 0);
}

TEST(CollectionOperations, AssignCopiesEachItemsOwnClassIdAndValues)
{
    auto gens = std::make_shared<TGeneratori>();
    gens->AddByName("GeneratoreA")->SetID(4);
    gens->AddByName("GeneratoreB")->SetID(9);
    std::dynamic_pointer_cast<TGenB>(gens->GetItem(1))->Cop = 2.5;

    // A plain collection without item class receives the source items' classes.
    auto copy = std::make_shared<TUNICollection>();
    copy->Add();
    copy->Assign(gens);
    ASSERT_EQ(copy->GetCount(), 2);
    EXPECT_NE(std::dynamic_pointer_cast<TGenA>(copy->GetItem(0)), nullptr);
    // The first copy must be a plain TGenA: the class is taken from each source item and not from
    // the collection.
    EXPECT_EQ(std::dynamic_pointer_cast<TGenB>(copy->GetItem(0)), nullptr);
    auto b = std::dynamic_pointer_cast<TGenB>(copy->GetItem(1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetID(), 9);
    EXPECT_EQ(b->Cop, 2.5);
    // Assign makes new items that belong to the target, so editing the copy does not touch the
    // source.
    EXPECT_FALSE(SameObject(b, gens->GetItem(1)));
    EXPECT_TRUE(SameObject(b->GetCollection(), copy));

    copy->Assign(std::make_shared<TZona>());  // not a collection: stays empty
    EXPECT_EQ(copy->GetCount(), 0);
}

TEST(CollectionOperations, AssignFromItselfKeepsTheItems)
{
    auto zone = std::make_shared<TZone>();
    AddZona(zone, 1, "a");
    // Assign replaces the target's content. When source and target are the same list, emptying it
    // first would lose the items to be copied.
    zone->Assign(zone);
    EXPECT_EQ(zone->GetCount(), 1);
}

// ---------------------------------------------------------------------------
// The look-up by ID against a plain scan, over edits of every kind

// A zone list that can be reordered like the tables that sort their points.
class TZoneOrdinabili : public TZone {
    KELVO_PERSISTENT(TZoneOrdinabili, TZone)
public:
    using TZone::TZone;
    void OrdinaPerNome()
    {
        // The sort is stable: zones with equal names keep their order, which decides the first
        // holder of a shared ID. The static_cast is unchecked and relies on the list holding
        // nothing but TZona items, the class TZone creates.
        StableSortItems([](const auto &a, const auto &b) {
            return static_cast<const TZona &>(*a).Nome < static_cast<const TZona &>(*b).Nome;
        });
    }
};
KELVO_PROPERTIES(TZoneOrdinabili) {}

// The first item in list order with that ID, as a scan finds it.
IUNICollectionItemPtr PrimoPerScansione(const IUNICollection &c, int32_t ID)
{
    // Uses just GetCount, GetItem and GetID, so an error in FindByID cannot hide in the expected
    // answer.
    for (int i = 0; i < c.GetCount(); ++i)
        if (c.GetItem(i)->GetID() == ID) return c.GetItem(i);
    return nullptr;
}

// Every ID from -1 to 12 answers as the scan does: the same object or none.
::testing::AssertionResult ComeLaScansione(const IUNICollection &c)
{
    // The range covers the IDs that the edits give to listed items, 0 to 12, and -1, which no
    // listed item takes, so missing IDs are tested too.
    for (int32_t id = -1; id <= 12; ++id) {
        IUNICollectionItemPtr atteso = PrimoPerScansione(c, id);
        IUNICollectionItemPtr trovato = c.FindByID(id);
        // Objects are compared, not IDs: a later item with the same ID would be a wrong answer.
        // For an ID nobody holds, both pointers are null, and that has to count as a match.
        if (!SameObject(atteso, trovato))
            return ::testing::AssertionFailure()
                   << "ID " << id << ": " << (trovato ? "an item at index " + std::to_string(c.IndexOf(trovato)) : "none")
                   << " instead of " << (atteso ? "the item at index " + std::to_string(c.IndexOf(atteso)) : "none");
    }
    return ::testing::AssertionSuccess();
}

TEST(CollectionFindByID, AnswersAsTheScanAfterEveryKindOfEdit)
{
    auto zone = std::make_shared<TZoneOrdinabili>();
    // Forty items over IDs 0..9: each ID four times, so every answer is the first of several.
    for (int i = 0; i < 40; ++i) AddZona(zone, i % 10, "z" + std::to_string(39 - i));
    std::shared_ptr<TZona> fuori;  // an item taken out of the list, still held

    auto zona = [&](int i) { return std::dynamic_pointer_cast<TZona>(zone->GetItem(i)); };
    auto ultimo = [&] { return zona(zone->GetCount() - 1); };
    // The edits run in this order, each on the list the one before it left, so moving an entry
    // changes what later ones do. The entries that use fuori must come after the one that sets it.
    const struct {
        const char *modifica;
        std::function<void()> esegui;
    } modifiche[] = {
        {"append with a new ID", [&] { AddZona(zone, 11, "n"); }},
        {"append with an ID already held", [&] { AddZona(zone, 3, "d"); }},
        {"the last item takes an ID held earlier", [&] { ultimo()->SetID(4); }},
        {"the last item takes a new ID", [&] { ultimo()->SetID(12); }},
        {"the last item gives up the only copy of its ID", [&] { ultimo()->SetID(5); }},
        {"the first of an ID takes another", [&] { zona(2)->SetID(7); }},
        {"a later copy of an ID takes the first place of another", [&] { zona(30)->SetID(0); }},
        {"an inner item takes a new ID", [&] { zona(15)->SetID(12); }},
        {"every item renumbered from the front", [&] { for (int i = 0; i < zone->GetCount(); ++i) zona(i)->SetID((i * 7) % 11); }},
        {"delete the first of an ID", [&] { zone->Delete(int(zone->IndexOf(zone->FindByID(4)))); }},
        {"delete a later copy", [&] { zone->Delete(zone->GetCount() - 2); }},
        {"remove the first item, kept by the caller", [&] { fuori = zona(0); zone->Remove(fuori); }},
        {"the removed item changes its ID", [&] { fuori->SetID(zone->GetItem(0)->GetID()); }},
        {"the removed item takes the ID of nothing else", [&] { fuori->SetID(-1); }},
        {"move the last item to the front", [&] { zone->Move(zone->GetCount() - 1, 0); }},
        {"move the first item to the back", [&] { zone->Move(0, zone->GetCount() - 1); }},
        {"the items sorted by another key", [&] { zone->OrdinaPerNome(); }},
        {"Assign from another list", [&] {
             auto altra = std::make_shared<TZone>();
             // The IDs run 0, 3, 6, 1, 4, 7, 2, 5 and then repeat, so each of 0 to 7 occurs at
             // least three times in an unsorted order.
             for (int i = 0; i < 30; ++i) AddZona(altra, (i * 3) % 8, "a" + std::to_string(i));
             zone->Assign(altra);
         }},
        {"read from XML", [&] {
             std::string xml = "<uniEngine>";
             // Each round adds two items: one with an ID from 10 down to 5, and one without the
             // attribute, which reads as 0. That makes 50 items, 25 of them with ID 0.
             for (int i = 0; i < 25; ++i) xml += "<ZonaTermica id=\"" + std::to_string(10 - i % 6) + "\"/><ZonaTermica/>";
             zone->LoadFromXML(ParseDoc(xml + "</uniEngine>")->EnsureRoot());
         }},
        {"shrink under the size where a scan is used", [&] { while (zone->GetCount() > 3) zone->Delete(0); }},
        {"grow again past it", [&] { for (int i = 0; i < 30; ++i) AddZona(zone, 9 - i % 9, "g"); }},
        {"clear", [&] { zone->Clear(); }},
        {"refill after clearing", [&] { for (int i = 0; i < 20; ++i) AddZona(zone, i % 3, "r"); }},
    };
    // Checks the starting list and also makes a look-up before the first edit, so that edit meets
    // a look-up already in use.
    ASSERT_TRUE(ComeLaScansione(*zone));
    for (const auto &m : modifiche) {
        m.esegui();
        EXPECT_TRUE(ComeLaScansione(*zone)) << "after: " << m.modifica;
    }
    // Remove takes the item out of the list but keeps its link to the collection. A non-null
    // GetCollection() is therefore no proof that the item is still listed.
    EXPECT_TRUE(SameObject(fuori->GetCollection(), zone));  // still owned: its ID changes reached the list
}

TEST(CollectionFindByID, AnswersAsTheScanOverAMixOfEditsBetweenLookUps)
{
    // Edits and look-ups interleaved in a fixed pseudo-random order, so that
    // the look-up is kept, dropped and rebuilt in every order.
    auto zone = std::make_shared<TZoneOrdinabili>();
    // The seed is a constant, so a failure at a given step can be reached again by running the
    // same build.
    std::mt19937 rnd(20261217);
    // Gives a value from 0 to n - 1. n must be above zero, as the modulo is undefined otherwise.
    auto caso = [&](int n) { return int(rnd() % unsigned(n)); };
    for (int passo = 0; passo < 3000; ++passo) {
        const int n = zone->GetCount();
        // With an empty list caso(1) can give just 0, so an item is appended. The cases that index
        // with n thus run with at least one item.
        switch (caso(n > 0 ? 8 : 1)) {
        // Twelve possible IDs give many duplicates as the list grows, and fifty possible names
        // give ties for the stable sort.
        case 0: AddZona(zone, caso(12), "p" + std::to_string(caso(50))); break;
        case 1: zone->GetItem(caso(n))->SetID(caso(12)); break;
        case 2: zone->GetItem(n - 1)->SetID(caso(12)); break;
        case 3: zone->Delete(caso(n)); break;
        case 4: zone->Move(caso(n), caso(n)); break;
        case 5: if (caso(20) == 0) zone->OrdinaPerNome(); break;
        // Two appends with no look-up between them, which the single append in case 0 does not
        // cover.
        case 6: AddZona(zone, caso(12), "q"); AddZona(zone, caso(12), "q"); break;
        // Clearing happens about once in 480 steps (1/8 times 1/60). Among eight equally likely
        // cases three items are added and one deleted, so the list gains about a quarter of an
        // item per step and can grow past a hundred between clears.
        default: if (caso(60) == 0) zone->Clear(); break;
        }
        // ASSERT stops at the first wrong answer, so the step reported is the edit that caused it
        // and not a later consequence.
        ASSERT_TRUE(ComeLaScansione(*zone)) << "step " << passo;
    }
}

// ---------------------------------------------------------------------------

TEST(PlainList, HoldsItemsAndComparesObjects)
{
    auto zone = std::make_shared<TZone>();
    auto a = AddZona(zone, 1, "a");
    auto b = AddZona(zone, 2, "b");
    auto list = std::make_shared<TUNIListOf<IZona>>();
    list->Add(a);
    list->Add(IZonaPtr(b));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(1)->GetNome(), "b");
    EXPECT_EQ(list->IndexOf(b), 1);
    // A new zone is not found, since IndexOf looks for the object itself. -1 means absent.
    EXPECT_EQ(list->IndexOf(std::make_shared<TZona>()), -1);
    EXPECT_EQ(a.use_count(), 3);  // the collection, the list and the test hold it

    auto plain = std::make_shared<TUNIList>();
    EXPECT_THROW(plain->Add(std::make_shared<TZone>()), EInvalidCast);  // not an item
    plain->Add(std::make_shared<TGenA>());
    // The refused collection was not added: the one element is the TGenA.
    EXPECT_EQ(plain->GetCount(), 1);
    EXPECT_THROW(plain->GetItem(1), EListError);
}

TEST(PlainList, TypedReadOfAnotherKindIsAnInvalidCast)
{
    auto list = std::make_shared<TUNIListOf<IZona>>();
    // Through the untyped interface the list accepts any item, even one that is no IZona. The kind
    // is checked when the item is read as IZona, so the error appears in GetItem and not in Add.
    std::static_pointer_cast<IUNIList>(list)->Add(std::make_shared<TGenA>());
    EXPECT_THROW(list->GetItem(0), EInvalidCast);
}

} // namespace

// Engine collections, their XML form and the item-class registry.

#include "TestXml.h"

#include "engine/core/Collections.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::engine;
using namespace kelvo::engine::test;

namespace {

class IZona : public virtual IUNICollectionItem {
public:
    virtual std::string GetNome() const = 0;
};
using IZonaPtr = std::shared_ptr<IZona>;

class TZona : public TUNICollectionItem, public virtual IZona {
    KELVO_PERSISTENT(TZona, TUNICollectionItem)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    using TUNICollectionItem::TUNICollectionItem;
    std::string GetNome() const override { return Nome; }
    std::string Nome;
    double Area = 0;
};

KELVO_PROPERTIES(TZona)
{
    P.Add("Nome", &TZona::Nome);
    P.Add("Area", &TZona::Area);
}

class IZone : public virtual IUNICollectionOf<IZona> {};

class TZone : public TUNICollection, public virtual IZone {
    KELVO_PERSISTENT(TZone, TUNICollection)
public:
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

TUNICollectionItemClasses &TestRegistry()
{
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
    const TPersistentClass *GetItemClass(const std::string &Name) override { return &TestRegistry().FindClass(Name); }
};
KELVO_PROPERTIES(TGeneratori) {}

// An owner with a collection property.
class TEdificio : public TXMLPersistent {
    KELVO_PERSISTENT(TEdificio, TXMLPersistent)
public:
    explicit TEdificio(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner)
    {
        Zone = std::make_shared<TZone>(this);
    }
    int32_t Piani = 0;
    std::shared_ptr<TZone> Zone;
};
KELVO_PROPERTIES(TEdificio)
{
    P.Add("Piani", &TEdificio::Piani);
    P.Add("ZoneTermiche", &TEdificio::Zone);
}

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
    AddZona(zone, 5, "gone");
    zone->LoadFromXML(doc->EnsureRoot());
    ASSERT_EQ(zone->GetCount(), 2);
    EXPECT_EQ(zone->GetItem(0)->GetID(), 1);
    EXPECT_EQ(zone->GetItem(1)->GetNome(), "b");
    EXPECT_EQ(zone->GetItem(1)->GetID(), 0);  // no "id": none
}

TEST(CollectionXml, AnIdThatIsNoIntegerIsRefused)
{
    for (const char *id : {"x", "", "1.5", "3000000000", "1e3"}) {
        auto doc = ParseDoc(std::string("<Z><ZonaTermica id=\"") + id + "\"><Nome>b</Nome></ZonaTermica></Z>");
        try {
            std::make_shared<TZone>()->LoadFromXML(doc->EnsureRoot());
            ADD_FAILURE() << "no error for id " << id;
        } catch (const EXMLError &e) {
            EXPECT_EQ(std::string(e.what()), std::string("Valore non valido per id: ") + id);
        }
    }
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
    ASSERT_EQ(gens->GetCount(), 1);  // what was read stays
    EXPECT_EQ(std::dynamic_pointer_cast<TGenA>(gens->GetItem(0))->Pn, 24);
}

TEST(CollectionXml, RegisteredCollectionRoundTripsMixedClasses)
{
    auto gens = std::make_shared<TGeneratori>();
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
    TUNICollectionItemClasses reg;
    reg.RegisterClass(TGenA::StaticClass());
    reg.RegisterClass(TGenB::StaticClass());
    try {
        reg.RegisterClass(TGenClash::StaticClass());
        FAIL() << "no error";
    } catch (const EUNIException &e) {
        EXPECT_STREQ(e.what(), "Item type already registered");
    }
    EXPECT_EQ(reg.GetCount(), 2);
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
    EXPECT_EQ(zone->AddByName("zonatermica"), nullptr);
    EXPECT_NE(zone->AddByName("ZonaTermica"), nullptr);
}

TEST(CollectionOperations, ItemLosesItsCollectionWhenTheCollectionGoes)
{
    auto zone = std::make_shared<TZone>();
    IZonaPtr z = zone->Add();
    zone.reset();
    EXPECT_EQ(z->GetCollection(), nullptr);
}

TEST(CollectionOperations, FindRemoveDeleteMove)
{
    auto zone = std::make_shared<TZone>();
    auto a = AddZona(zone, 5, "a");
    auto b = AddZona(zone, 7, "b");
    auto c = AddZona(zone, 5, "c");
    EXPECT_TRUE(SameObject(zone->FindByID(5), a));
    EXPECT_EQ(zone->FindByID(0), nullptr);
    EXPECT_EQ(zone->IndexOf(c), 2);

    auto stranger = std::make_shared<TZona>();
    zone->Remove(stranger);
    EXPECT_EQ(zone->GetCount(), 3);

    zone->Move(2, 0);
    EXPECT_EQ(zone->GetItem(0)->GetNome(), "c");
    EXPECT_EQ(zone->GetItem(1)->GetNome(), "a");
    zone->Remove(a);
    EXPECT_EQ(zone->GetCount(), 2);
    zone->Delete(0);
    EXPECT_EQ(zone->GetItem(0)->GetNome(), "b");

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
    EXPECT_EQ(std::dynamic_pointer_cast<TGenB>(copy->GetItem(0)), nullptr);
    auto b = std::dynamic_pointer_cast<TGenB>(copy->GetItem(1));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetID(), 9);
    EXPECT_EQ(b->Cop, 2.5);
    EXPECT_FALSE(SameObject(b, gens->GetItem(1)));
    EXPECT_TRUE(SameObject(b->GetCollection(), copy));

    copy->Assign(std::make_shared<TZona>());  // not a collection: stays empty
    EXPECT_EQ(copy->GetCount(), 0);
}

TEST(CollectionOperations, AssignFromItselfKeepsTheItems)
{
    auto zone = std::make_shared<TZone>();
    AddZona(zone, 1, "a");
    zone->Assign(zone);
    EXPECT_EQ(zone->GetCount(), 1);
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
    EXPECT_EQ(list->IndexOf(std::make_shared<TZona>()), -1);
    EXPECT_EQ(a.use_count(), 3);  // the collection, the list and the test hold it

    auto plain = std::make_shared<TUNIList>();
    EXPECT_THROW(plain->Add(std::make_shared<TZone>()), EInvalidCast);  // not an item
    plain->Add(std::make_shared<TGenA>());
    EXPECT_EQ(plain->GetCount(), 1);
    EXPECT_THROW(plain->GetItem(1), EListError);
}

TEST(PlainList, TypedReadOfAnotherKindIsAnInvalidCast)
{
    auto list = std::make_shared<TUNIListOf<IZona>>();
    std::static_pointer_cast<IUNIList>(list)->Add(std::make_shared<TGenA>());
    EXPECT_THROW(list->GetItem(0), EInvalidCast);
}

} // namespace

#include "engine/core/Collections.h"

#include <mutex>

namespace kelvo::engine {

namespace {

// Below this many items a scan is as quick as a hash look-up and needs no memory.
constexpr size_t kIDIndexFrom = 16;

// Builds of the look-up by ID may happen in a const look-up reached from
// two threads reading the same engine; building is rare, so one lock for all.
std::mutex &IDIndexLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

KELVO_PROPERTIES(TUNICollectionItem) {}

void TUNICollectionItem::SetID(int32_t Value)
{
    const int32_t old = FID;
    FID = Value;
    if (old == Value) return;
    if (auto *c = CastTo<const TUNICollection>(OwnerObject()))
        const_cast<TUNICollection *>(c)->ItemIDChanged(*this, old);
}

IUNICollectionPtr TUNICollectionItem::GetCollection() const
{
    return Supports<IUNICollection>(GetOwner());
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNICollection) {}

TUNICollection::TUNICollection(IXMLPersistent *AOwner, const TPersistentClass *AItemClass)
    : TXMLPersistent(AOwner), FItemClass(AItemClass)
{
}

TUNICollection::~TUNICollection() = default;

void TUNICollection::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= int(FItems.size())) throw EListError::IndexOutOfBounds(Index);
}

void TUNICollection::Clear()
{
    FItems.clear();
    DropIDIndex();
}

IUNICollectionItemPtr TUNICollection::DoGetItem(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

std::shared_ptr<TUNICollectionItem> TUNICollection::AppendNew(const TPersistentClass &cls)
{
    auto item = Supports<TUNICollectionItem>(cls.Create(this));
    if (!item) throw EInvalidCast();
    FItems.push_back(item);
    // The last item is the first of its ID only when no earlier one has it.
    if (FIDIndexValid.load(std::memory_order_relaxed)) FIDIndex.try_emplace(item->GetID(), item);
    return item;
}

IUNICollectionItemPtr TUNICollection::DoAdd()
{
    if (!FItemClass) return nullptr;
    return AppendNew(*FItemClass);
}

const TPersistentClass *TUNICollection::GetItemClass(const std::string &Name)
{
    if (FItemClass && FItemClass->ItemName() == Name) return FItemClass;
    return nullptr;
}

IUNICollectionItemPtr TUNICollection::AddByName(const std::string &Name)
{
    const TPersistentClass *cls = GetItemClass(Name);
    if (!cls) return nullptr;
    return AppendNew(*cls);
}

void TUNICollection::Delete(int Index)
{
    CheckIndex(Index);
    const ItemPtr item = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    // Only the entry of the item itself can be wrong now: a later item of the same ID takes it.
    if (FIDIndexValid.load(std::memory_order_relaxed)) {
        auto it = FIDIndex.find(item->GetID());
        if (it != FIDIndex.end() && it->second == item) DropIDIndex();
    }
}

int TUNICollection::IndexOf(const IInterfacePtr &Item) const
{
    const void *id = ObjectIdentity(Item);
    if (!id) return -1;
    for (size_t i = 0; i < FItems.size(); ++i)
        if (ObjectIdentity(FItems[i]) == id) return int(i);
    return -1;
}

void TUNICollection::Remove(const IInterfacePtr &Item)
{
    int i = IndexOf(Item);
    if (i >= 0) Delete(i);
}

void TUNICollection::BuildIDIndex() const
{
    std::lock_guard<std::mutex> guard(IDIndexLock());
    if (FIDIndexValid.load(std::memory_order_acquire)) return;
    FIDIndex.clear();
    FIDIndex.reserve(FItems.size());
    for (const auto &item : FItems) FIDIndex.try_emplace(item->GetID(), item);  // the first of each ID stays
    FIDIndexValid.store(true, std::memory_order_release);
}

void TUNICollection::ItemIDChanged(const TUNICollectionItem &Item, int32_t OldID)
{
    if (!FIDIndexValid.load(std::memory_order_relaxed)) return;
    if (FItems.empty() || FItems.back().get() != &Item) {
        // Not the last item (or no longer an item of this one): where it stands
        // against the others of its old and new IDs would take a scan.
        DropIDIndex();
        return;
    }
    // The last item: no later item takes its old ID, and an earlier one with its new ID stays first.
    auto it = FIDIndex.find(OldID);
    if (it != FIDIndex.end() && it->second.get() == &Item) FIDIndex.erase(it);
    FIDIndex.try_emplace(Item.GetID(), FItems.back());
}

IUNICollectionItemPtr TUNICollection::DoFindByID(int32_t ID) const
{
    if (FItems.size() < kIDIndexFrom) {
        for (const auto &item : FItems)
            if (item->GetID() == ID) return item;
        return nullptr;
    }
    if (!FIDIndexValid.load(std::memory_order_acquire)) BuildIDIndex();
    auto it = FIDIndex.find(ID);
    return it != FIDIndex.end() ? it->second : nullptr;
}

void TUNICollection::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    auto item = FItems[size_t(CurIndex)];
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
    DropIDIndex();
}

void TUNICollection::SaveToXML(const IXMLNodePtr &Node)
{
    if (FItems.empty()) {
        // An empty collection leaves no element at all.
        RemoveXMLNode(Node);
        return;
    }
    for (const auto &item : FItems) {
        TPersistentClass::CheckDeclared(*item);
        IXMLNodePtr el = AppendXMLChild(Node, item->GetItemName());
        if (item->GetID() != 0) SetXMLAttribute(el, "id", std::to_string(item->GetID()));
        item->SaveToXML(el);
    }
}

void TUNICollection::WriteXML(TXMLTextWriter &Writer)
{
    if (FItems.empty()) {
        Writer.Discard();  // no element at all, as in the tree
        return;
    }
    for (const auto &item : FItems) {
        TPersistentClass::CheckDeclared(*item);
        WriteXMLItem(Writer, item->GetItemName(), item->GetID(), *item);
    }
}

void TUNICollection::ReadXML(TXMLStreamReader &Reader)
{
    Clear();
    TXMLChildren children(Reader);
    while (children.Next()) {
        // Text and comments between the items carry nothing of the collection.
        if (Reader.Kind() != kelvo::TXMLReadKind::Element) continue;
        IUNICollectionItemPtr item = AddByName(Reader.Name());
        if (!item) continue;
        item->SetID(XMLAttributeAsInteger(Reader, "id"));
        AsIntf<IXMLPersistent>(item)->ReadXML(Reader);
    }
}

void TUNICollection::Assign(const IInterfacePtr &Source)
{
    // Copying a collection into itself keeps it as it is (the copy would empty it first).
    if (ObjectIdentity(Source) == dynamic_cast<const void *>(this)) return;
    Clear();
    auto src = Supports<IUNICollection>(Source);
    if (!src) return;
    int n = src->GetCount();
    for (int i = 0; i < n; ++i) {
        IUNICollectionItemPtr srcItem = src->GetItem(i);
        TXMLPersistent *srcObj = AsPersistentObject(srcItem.get());
        if (!srcObj) throw EInvalidCast();
        TPersistentClass::CheckDeclared(*srcObj);
        auto item = AppendNew(srcObj->ClassType());
        item->SetID(srcItem->GetID());
        item->Assign(srcItem);
    }
}

// ---------------------------------------------------------------------------

void TUNICollectionItemClasses::RegisterClass(const TPersistentClass &AClass)
{
    Assert(AClass.InheritsFrom(ClassOf<TUNICollectionItem>()), "UNIEngine.Collections",
           "registered class is not a collection item");
    for (const TPersistentClass *c : FClasses)
        if (c->ItemName() == AClass.ItemName()) throw EUNIException("Item type already registered");
    FClasses.push_back(&AClass);
}

const TPersistentClass &TUNICollectionItemClasses::FindClass(const std::string &Name) const
{
    for (const TPersistentClass *c : FClasses)
        if (c->ItemName() == Name) return *c;
    throw EUNIException("Item type not registered: " + Name);
}

TUNICollectionItemClasses &ItemClassRegistry()
{
    static TUNICollectionItemClasses *registry = new TUNICollectionItemClasses;
    return *registry;
}

// ---------------------------------------------------------------------------

void TUNIList::DoAdd(const IInterfacePtr &Item)
{
    FItems.push_back(AsIntf<IUNICollectionItem>(Item));
}

IUNICollectionItemPtr TUNIList::DoGetItem(int Index) const
{
    if (Index < 0 || Index >= int(FItems.size())) throw EListError::IndexOutOfBounds(Index);
    return FItems[size_t(Index)];
}

int TUNIList::IndexOf(const IInterfacePtr &Item) const
{
    const void *id = ObjectIdentity(AsIntf<IUNICollectionItem>(Item));
    for (size_t i = 0; i < FItems.size(); ++i)
        if (ObjectIdentity(FItems[i]) == id) return int(i);
    return -1;
}

} // namespace kelvo::engine

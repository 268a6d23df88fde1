#pragma once
// The engine's object tree is made of owning, XML-persistent collections of
// items: buildings, dwelling units, zones, structures, plants, generators,
// fuels, errors... An item has an integer ID (the "id" attribute of its
// element) and an element name per class; a collection creates items of one
// class, or of several classes chosen by element name (through the process-
// wide ItemClassRegistry for the generators).
//
// Typed collections derive from TUNICollection and expose a typed interface:
//
//   class IUNIErrors : public virtual IUNICollectionOf<IUNIError> {};
//   class TUNIErrors : public TUNICollection, public virtual IUNIErrors {
//       KELVO_PERSISTENT(TUNIErrors, TUNICollection)
//   public:
//       explicit TUNIErrors(IXMLPersistent *AOwner) : TUNICollection(AOwner, &ClassOf<TUNIError>()) {}
//   };
//
// errors->GetItem(i), errors->Add() and errors->FindByID(id) then answer IUNIError.

#include "engine/core/XMLPersistent.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo::engine {

class IUNICollection;
class IUNICollectionItem;
using IUNICollectionPtr = std::shared_ptr<IUNICollection>;
using IUNICollectionItemPtr = std::shared_ptr<IUNICollectionItem>;

class IUNICollectionItem : public virtual IInterface {
public:
    virtual int32_t GetID() const = 0;
    virtual void SetID(int32_t Value) = 0;
    // The owning collection, nullptr when there is none (or no longer).
    virtual IUNICollectionPtr GetCollection() const = 0;
    // The element name of the item's class.
    virtual std::string GetItemName() const = 0;
};

class IUNICollection : public virtual IInterface {
public:
    virtual int GetCount() const = 0;
    // Index 0..count-1; EListError outside.
    IUNICollectionItemPtr GetItem(int Index) const { return DoGetItem(Index); }
    virtual void Clear() = 0;
    // A new item of the collection's item class, appended; nullptr without an item class.
    IUNICollectionItemPtr Add() { return DoAdd(); }
    // A new item of the class named Name, appended; nullptr when no class answers.
    virtual IUNICollectionItemPtr AddByName(const std::string &Name) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Remove(const IInterfacePtr &Item) = 0;
    // The index of the first entry that is the same object, or -1.
    virtual int IndexOf(const IInterfacePtr &Item) const = 0;
    // The first item with that ID, or nullptr.
    IUNICollectionItemPtr FindByID(int32_t ID) const { return DoFindByID(ID); }
    virtual void Move(int CurIndex, int NewIndex) = 0;

protected:
    virtual IUNICollectionItemPtr DoGetItem(int Index) const = 0;
    virtual IUNICollectionItemPtr DoAdd() = 0;
    virtual IUNICollectionItemPtr DoFindByID(int32_t ID) const = 0;
};

// A collection interface whose items answer interface I.
template <class I>
class IUNICollectionOf : public virtual IUNICollection {
public:
    std::shared_ptr<I> GetItem(int Index) const { return AsIntf<I>(DoGetItem(Index)); }
    std::shared_ptr<I> Add() { return AsIntf<I>(DoAdd()); }
    std::shared_ptr<I> FindByID(int32_t ID) const { return AsIntf<I>(DoFindByID(ID)); }
};

class TUNICollectionItem : public TXMLPersistent, public virtual IUNICollectionItem {
    KELVO_PERSISTENT(TUNICollectionItem, TXMLPersistent)
public:
    // The element name of the class; item classes declare their own.
    static std::string ItemName() { return "item"; }

    // ACollection becomes the item's owner.
    explicit TUNICollectionItem(IXMLPersistent *ACollection = nullptr) : TXMLPersistent(ACollection) {}

    int32_t GetID() const override { return FID; }
    // Tells the owning collection, which keeps its look-up by ID.
    void SetID(int32_t Value) override;
    IUNICollectionPtr GetCollection() const override;
    std::string GetItemName() const override { return ClassType().ItemName(); }

private:
    // Private so that every change goes through SetID.
    int32_t FID = 0;
};

class TUNICollection : public TXMLPersistent, public virtual IUNICollection {
    KELVO_PERSISTENT(TUNICollection, TXMLPersistent)
public:
    explicit TUNICollection(IXMLPersistent *AOwner = nullptr, const TPersistentClass *AItemClass = nullptr);
    ~TUNICollection() override;

    const TPersistentClass *ItemClass() const { return FItemClass; }

    int GetCount() const override { return int(FItems.size()); }
    void Clear() override;
    IUNICollectionItemPtr AddByName(const std::string &Name) override;
    void Delete(int Index) override;
    void Remove(const IInterfacePtr &Item) override;
    int IndexOf(const IInterfacePtr &Item) const override;
    void Move(int CurIndex, int NewIndex) override;

    // The class that makes items of element name Name: in the base, the
    // item class when its element name is exactly Name, else nullptr.
    virtual const TPersistentClass *GetItemClass(const std::string &Name);

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

protected:
    IUNICollectionItemPtr DoGetItem(int Index) const override;
    IUNICollectionItemPtr DoAdd() override;
    IUNICollectionItemPtr DoFindByID(int32_t ID) const override;

    // A new item of class cls (made by its virtual constructor, owned by this collection), appended.
    std::shared_ptr<TUNICollectionItem> AppendNew(const TPersistentClass &cls);
    void CheckIndex(int Index) const;

    using ItemPtr = std::shared_ptr<TUNICollectionItem>;
    const std::vector<ItemPtr> &Items() const { return FItems; }
    // Reorders the items (a stable sort by Less).
    template <class Less>
    void StableSortItems(Less less)
    {
        std::stable_sort(FItems.begin(), FItems.end(), less);
        DropIDIndex();
    }

private:
    friend class TUNICollectionItem;
    // An item of this collection changed its ID from OldID.
    void ItemIDChanged(const TUNICollectionItem &Item, int32_t OldID);
    void DropIDIndex()
    {
        // Emptied at once: removed items are not kept alive by a stale look-up.
        if (!FIDIndexValid.load(std::memory_order_relaxed)) return;
        FIDIndexValid.store(false, std::memory_order_relaxed);
        FIDIndex.clear();
    }
    void BuildIDIndex() const;

    std::vector<ItemPtr> FItems;
    const TPersistentClass *FItemClass;
    // ID -> the first item in list order with that ID, built on the first
    // look-up of a collection large enough, then kept on appends and ID
    // changes of the last item, and dropped on any other change.
    mutable std::unordered_map<int32_t, ItemPtr> FIDIndex;
    mutable std::atomic<bool> FIDIndexValid{false};
};

// An ordered list of item classes, looked up by element name.
class TUNICollectionItemClasses {
public:
    // EUNIException "Item type already registered" when a class with the same
    // element name is in the list.
    void RegisterClass(const TPersistentClass &AClass);
    // EUNIException "Item type not registered: <Name>" when no class bears Name.
    const TPersistentClass &FindClass(const std::string &Name) const;
    int GetCount() const { return int(FClasses.size()); }
    const TPersistentClass &GetClass(int Index) const { return *FClasses.at(size_t(Index)); }

private:
    std::vector<const TPersistentClass *> FClasses;
};

// The process-wide registry of the generator classes: filled at program
// start, read without a lock afterwards.
TUNICollectionItemClasses &ItemClassRegistry();

// A plain, non-persistent list of counted item references.
class IUNIList : public virtual IInterface {
public:
    // Item must support IUNICollectionItem (EInvalidCast otherwise).
    void Add(const IInterfacePtr &Item) { DoAdd(Item); }
    virtual int GetCount() const = 0;
    IUNICollectionItemPtr GetItem(int Index) const { return DoGetItem(Index); }
    virtual int IndexOf(const IInterfacePtr &Item) const = 0;

protected:
    virtual void DoAdd(const IInterfacePtr &Item) = 0;
    virtual IUNICollectionItemPtr DoGetItem(int Index) const = 0;
};
using IUNIListPtr = std::shared_ptr<IUNIList>;

class TUNIList : public TInterfacedObject, public virtual IUNIList {
public:
    int GetCount() const override { return int(FItems.size()); }
    int IndexOf(const IInterfacePtr &Item) const override;

protected:
    void DoAdd(const IInterfacePtr &Item) override;
    IUNICollectionItemPtr DoGetItem(int Index) const override;

    std::vector<IUNICollectionItemPtr> FItems;
};

// A typed list (zones, heating plants): Add and GetItem in terms of I.
template <class I>
class IUNIListOf : public virtual IUNIList {
public:
    void Add(const std::shared_ptr<I> &Item) { DoAdd(Item); }
    // EInvalidCast when the entry does not support I.
    std::shared_ptr<I> GetItem(int Index) const { return AsIntf<I>(DoGetItem(Index)); }
};

template <class I>
class TUNIListOf : public TUNIList, public virtual IUNIListOf<I> {};

} // namespace kelvo::engine

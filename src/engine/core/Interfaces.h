#pragma once
// Reference-counted interfaces of the engine. Every engine interface derives
// (virtually) from IInterface, so that any interface reference can be asked
// for any other: an object supports an interface when the query succeeds.
// Objects are held by std::shared_ptr; owner links and weak references never
// count.

#include "engine/core/Types.h"

#include <atomic>
#include <memory>

namespace kelvo::engine {

class IInterface {
public:
    virtual ~IInterface() = default;
};
using IInterfacePtr = std::shared_ptr<IInterface>;

// The object behind an interface reference, for identity comparisons.
inline const void *ObjectIdentity(const IInterface *intf)
{
    return intf ? dynamic_cast<const void *>(intf) : nullptr;
}
template <class T>
const void *ObjectIdentity(const std::shared_ptr<T> &intf)
{
    return intf ? dynamic_cast<const void *>(intf.get()) : nullptr;
}
template <class A, class B>
bool SameObject(const std::shared_ptr<A> &a, const std::shared_ptr<B> &b)
{
    return ObjectIdentity(a) == ObjectIdentity(b);
}

// The interface I of the object, or nullptr when it has none.
template <class I, class T>
std::shared_ptr<I> Supports(const std::shared_ptr<T> &intf)
{
    return std::dynamic_pointer_cast<I>(intf);
}
template <class I, class T>
bool Supports(const std::shared_ptr<T> &intf, std::shared_ptr<I> &result)
{
    result = std::dynamic_pointer_cast<I>(intf);
    return result != nullptr;
}

// The interface I of the object ("as"): nullptr stays nullptr, an object
// without I raises EInvalidCast.
template <class I, class T>
std::shared_ptr<I> AsIntf(const std::shared_ptr<T> &intf)
{
    if (!intf) return nullptr;
    auto r = std::dynamic_pointer_cast<I>(intf);
    if (!r) throw EInvalidCast();
    return r;
}

// Base of the engine's reference-counted objects. Objects are created with
// std::make_shared; SharedSelf gives a counted reference from inside.
class TInterfacedObject : public virtual IInterface, public std::enable_shared_from_this<TInterfacedObject> {
public:
    TInterfacedObject() = default;
    TInterfacedObject(const TInterfacedObject &) = delete;
    TInterfacedObject &operator=(const TInterfacedObject &) = delete;
    ~TInterfacedObject() override;

    // A counted reference to this object as T; nullptr while the object is
    // not (or no longer) held by a shared_ptr.
    template <class T = TInterfacedObject>
    std::shared_ptr<T> SharedSelf()
    {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = TInterfacedObject>
    std::shared_ptr<const T> SharedSelf() const
    {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

private:
    friend class TWeak;
    // Set once a weak-reference cell exists for this object, so that its
    // destruction removes the cell's registry entry (Weak.h).
    std::atomic<bool> FHasWeakCell{false};
};

} // namespace kelvo::engine

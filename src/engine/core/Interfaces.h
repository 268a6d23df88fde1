#pragma once
// Reference-counted interfaces of the engine. Every engine interface derives
// (virtually) from IInterface, so that any interface reference can be asked
// for any other: an object supports an interface when the query succeeds.
// Objects are held by std::shared_ptr; owner links and weak references never
// count.

#include "engine/core/Types.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>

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

namespace detail {

// Casts across the interfaces are asked for millions of times in a
// calculation, always of the same few classes, and each dynamic_cast walks
// the class's whole hierarchy comparing type names. Its answer depends only
// on the virtual table of the object's subobject it starts from (which the
// ABI gives for each class, each base's place in it and each stage of
// construction) and on the two types: each thread keeps the answers it has
// met, as the distance from the start to the result.
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;  // the object lacks the type
bool FindCast(const void *VTable, const std::type_info &From, const std::type_info &To, std::ptrdiff_t &Offset);
void KeepCast(const void *VTable, const std::type_info &From, const std::type_info &To, std::ptrdiff_t Offset);

} // namespace detail

// dynamic_cast<I *>(p), of a polymorphic type T, with its answer kept.
template <class I, class T>
I *CastTo(T *p)
{
    static_assert(std::is_polymorphic_v<T>);
    if constexpr (std::is_convertible_v<T *, I *>) {
        return p;
    } else {
        if (!p) return nullptr;
        // Every polymorphic subobject begins with its virtual table pointer.
        const void *vtable = *reinterpret_cast<const void *const *>(p);
        auto *bytes = reinterpret_cast<char *>(const_cast<std::remove_cv_t<T> *>(p));
        std::ptrdiff_t offset;
        if (!detail::FindCast(vtable, typeid(T), typeid(I), offset)) {
            I *r = dynamic_cast<I *>(p);
            offset = r ? reinterpret_cast<const char *>(r) - bytes : detail::kNoCast;
            detail::KeepCast(vtable, typeid(T), typeid(I), offset);
        }
        return offset == detail::kNoCast ? nullptr : reinterpret_cast<I *>(bytes + offset);
    }
}

// The interface I of the object, or nullptr when it has none.
template <class I, class T>
std::shared_ptr<I> Supports(const std::shared_ptr<T> &intf)
{
    I *r = CastTo<I>(intf.get());
    return r ? std::shared_ptr<I>(intf, r) : nullptr;
}
template <class I, class T>
bool Supports(const std::shared_ptr<T> &intf, std::shared_ptr<I> &result)
{
    result = Supports<I>(intf);
    return result != nullptr;
}

// The interface I of the object ("as"): nullptr stays nullptr, an object
// without I raises EInvalidCast.
template <class I, class T>
std::shared_ptr<I> AsIntf(const std::shared_ptr<T> &intf)
{
    if (!intf) return nullptr;
    I *r = CastTo<I>(intf.get());
    if (!r) throw EInvalidCast();
    return std::shared_ptr<I>(intf, r);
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
        return Supports<T>(weak_from_this().lock());
    }
    template <class T = TInterfacedObject>
    std::shared_ptr<const T> SharedSelf() const
    {
        return Supports<const T>(weak_from_this().lock());
    }

private:
    friend class TWeak;
    // Set once a weak-reference cell exists for this object, so that its
    // destruction removes the cell's registry entry (Weak.h).
    std::atomic<bool> FHasWeakCell{false};
};

} // namespace kelvo::engine

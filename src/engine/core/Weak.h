#pragma once
// Weak references between engine objects that are neither owner nor child of
// each other (a distribution refers back to its zone, plant and generator):
// one shared cell per target object tells whether the target still exists
// and gives it while it does. Weak<T> is the typed value that holds a cell.
//
// The cells of live targets are kept in one process-wide registry, so every
// caller shares the single cell of an object; a target's destruction removes
// its entry (TInterfacedObject's destructor), so an object later built at
// the same address gets a cell of its own.

#include "engine/core/Interfaces.h"

#include <memory>
#include <type_traits>

namespace kelvo::engine {

class IWeak : public virtual IInterface {
public:
    virtual bool IsAlive() const = 0;
    // The target while it is alive, else nullptr.
    virtual IInterfacePtr GetTarget() const = 0;
};
using IWeakPtr = std::shared_ptr<IWeak>;

class TWeak : public TInterfacedObject, public virtual IWeak {
    struct Token {};

public:
    // The cell of Target (shared by every caller); nullptr for nullptr.
    // Target must be an engine object (TInterfacedObject), else EInvalidCast.
    static IWeakPtr GetWeak(const IInterfacePtr &Target);

    TWeak(Token, TInterfacedObject *target, const IInterfacePtr &targetIntf);
    ~TWeak() override;

    bool IsAlive() const override;
    IInterfacePtr GetTarget() const override;

private:
    friend class TInterfacedObject;
    // Called by the destructor of a target that has a cell.
    static void TargetDestroyed(TInterfacedObject *target);

    TInterfacedObject *FTarget;             // identity only; never dereferenced
    std::weak_ptr<IInterface> FTargetIntf;  // not counted
};

// Typed weak reference; converts implicitly from and to std::shared_ptr<T>.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    Weak(const std::shared_ptr<T> &value) : FWeak(TWeak::GetWeak(value)) {}
    template <class U>
        requires std::is_convertible_v<U *, T *>
    Weak(const std::shared_ptr<U> &value) : FWeak(TWeak::GetWeak(std::shared_ptr<T>(value)))
    {
    }

    static Weak Create(const std::shared_ptr<T> &value) { return Weak(value); }

    // Whether the target still exists; a dead cell is dropped.
    bool IsAlive() const
    {
        if (FWeak && !FWeak->IsAlive()) FWeak.reset();
        return FWeak != nullptr;
    }
    std::shared_ptr<T> Get() const
    {
        if (!IsAlive()) return nullptr;
        return std::dynamic_pointer_cast<T>(FWeak->GetTarget());
    }
    operator std::shared_ptr<T>() const { return Get(); }

private:
    mutable IWeakPtr FWeak;
};

} // namespace kelvo::engine

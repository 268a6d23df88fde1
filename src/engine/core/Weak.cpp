#include "engine/core/Weak.h"

#include <mutex>
#include <unordered_map>

namespace kelvo::engine {

namespace {

struct WeakRegistry {
    std::recursive_mutex Lock;
    // Holds each cell counted, so a cell lives at least as long as its target.
    std::unordered_map<const TInterfacedObject *, std::shared_ptr<TWeak>> Cells;
};

// Never destroyed: objects may outlive static destruction order.
WeakRegistry &Registry()
{
    static WeakRegistry *r = new WeakRegistry;
    return *r;
}

} // namespace

TInterfacedObject::~TInterfacedObject()
{
    if (FHasWeakCell.load(std::memory_order_acquire)) TWeak::TargetDestroyed(this);
}

TWeak::TWeak(Token, TInterfacedObject *target, const IInterfacePtr &targetIntf)
    : FTarget(target), FTargetIntf(targetIntf)
{
}

TWeak::~TWeak()
{
    WeakRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> g(r.Lock);
    auto it = r.Cells.find(FTarget);
    if (it != r.Cells.end() && it->second.get() == this) r.Cells.erase(it);
}

IWeakPtr TWeak::GetWeak(const IInterfacePtr &Target)
{
    if (!Target) return nullptr;
    auto *obj = dynamic_cast<TInterfacedObject *>(Target.get());
    if (!obj) throw EInvalidCast();
    WeakRegistry &r = Registry();
    std::lock_guard<std::recursive_mutex> g(r.Lock);
    auto it = r.Cells.find(obj);
    if (it != r.Cells.end() && it->second->IsAlive()) return it->second;
    auto cell = std::make_shared<TWeak>(Token{}, obj, Target);
    r.Cells[obj] = cell;
    obj->FHasWeakCell.store(true, std::memory_order_release);
    return cell;
}

void TWeak::TargetDestroyed(TInterfacedObject *target)
{
    std::shared_ptr<TWeak> cell;  // released after the lock
    WeakRegistry &r = Registry();
    {
        std::lock_guard<std::recursive_mutex> g(r.Lock);
        auto it = r.Cells.find(target);
        if (it == r.Cells.end()) return;
        cell = std::move(it->second);
        r.Cells.erase(it);
    }
}

bool TWeak::IsAlive() const
{
    return !FTargetIntf.expired();
}

IInterfacePtr TWeak::GetTarget() const
{
    return FTargetIntf.lock();
}

} // namespace kelvo::engine

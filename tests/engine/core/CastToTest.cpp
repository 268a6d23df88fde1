// The kept answers of CastTo are those of dynamic_cast, whatever was asked
// before: other classes with the same interfaces in other places, the same
// class while it is being built, casts to nothing.

#include "engine/core/Interfaces.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kelvo::engine;

namespace {

class IPrima : public virtual IInterface {
public:
    virtual int Prima() const = 0;
};
class ISeconda : public virtual IInterface {
public:
    virtual int Seconda() const = 0;
};
class ITerza : public virtual IInterface {};
class IQuarta : public virtual IInterface {};

// Asks for ISeconda while it is being built, before the class that adds it
// is, and for IQuarta, whose place depends on the whole object's class.
class TBase : public TInterfacedObject, public virtual IPrima, public virtual IQuarta {
public:
    TBase()
        : SecondaNelCostruttore(CastTo<ISeconda>(static_cast<IPrima *>(this)) != nullptr),
          QuartaNelCostruttore(CastTo<IQuarta>(static_cast<IPrima *>(this)) ==
                               dynamic_cast<IQuarta *>(static_cast<IPrima *>(this)))
    {
    }
    int Prima() const override { return 1; }
    const bool SecondaNelCostruttore, QuartaNelCostruttore;
};

class TDerivata : public TBase, public virtual ISeconda {
public:
    int Seconda() const override { return 2; }
};

// The same interfaces in another order, with one more before them.
class TAltra : public TInterfacedObject, public virtual ITerza, public virtual ISeconda, public virtual IPrima {
public:
    int Prima() const override { return 3; }
    int Seconda() const override { return 4; }
};

class TPiu : public TDerivata, public virtual ITerza {};

// IQuarta comes first here: its place against IPrima is not the one a TBase alone has.
class TAvanti : public virtual ITerza, public virtual IQuarta, public TBase {};

template <class To, class From>
void ExpectSameAsDynamicCast(From *p, const std::string &what)
{
    SCOPED_TRACE(what);
    for (int volta = 0; volta < 2; ++volta) {  // the second answer is the kept one
        EXPECT_EQ(static_cast<void *>(CastTo<To>(p)), static_cast<void *>(dynamic_cast<To *>(p)));
        const From *c = p;
        EXPECT_EQ(static_cast<const void *>(CastTo<const To>(c)), static_cast<const void *>(dynamic_cast<const To *>(c)));
    }
}

template <class T>
void EveryCast(const std::shared_ptr<T> &o, const std::string &name)
{
    IInterface *i = o.get();
    IPrima *prima = dynamic_cast<IPrima *>(i);
    ExpectSameAsDynamicCast<IPrima>(i, name + " IInterface to IPrima");
    ExpectSameAsDynamicCast<ISeconda>(i, name + " IInterface to ISeconda");
    ExpectSameAsDynamicCast<ITerza>(i, name + " IInterface to ITerza");
    ExpectSameAsDynamicCast<IQuarta>(prima, name + " IPrima to IQuarta");
    ExpectSameAsDynamicCast<TInterfacedObject>(i, name + " IInterface to the object");
    ExpectSameAsDynamicCast<TDerivata>(i, name + " IInterface to TDerivata");
    ExpectSameAsDynamicCast<ISeconda>(prima, name + " IPrima to ISeconda");
    ExpectSameAsDynamicCast<TBase>(prima, name + " IPrima to TBase");
    ExpectSameAsDynamicCast<TAltra>(prima, name + " IPrima to TAltra");
}

TEST(CastTo, AnswersAsDynamicCastWhateverWasAskedBefore)
{
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<IInterface>()>>> make = {
        {"TBase", [] { return std::make_shared<TBase>(); }},
        {"TDerivata", [] { return std::make_shared<TDerivata>(); }},
        {"TAltra", [] { return std::make_shared<TAltra>(); }},
        {"TPiu", [] { return std::make_shared<TPiu>(); }},
        {"TAvanti", [] { return std::make_shared<TAvanti>(); }},
    };
    // Every order of first use, each class asked again after the others.
    for (size_t first = 0; first < make.size(); ++first)
        for (size_t k = 0; k < make.size(); ++k) {
            const auto &[name, create] = make[(first + k) % make.size()];
            EveryCast(create(), name);
        }
}

TEST(CastTo, AClassBeingBuiltIsNotTakenForTheWholeObject)
{
    // Before and after complete objects have been cast, and base objects alone in between.
    EXPECT_FALSE(std::make_shared<TDerivata>()->SecondaNelCostruttore);
    EXPECT_TRUE(std::make_shared<TPiu>()->QuartaNelCostruttore);
    EXPECT_TRUE(std::make_shared<TAvanti>()->QuartaNelCostruttore);
    EXPECT_TRUE(std::make_shared<TDerivata>()->QuartaNelCostruttore);
    auto sola = std::make_shared<TBase>();  // after its class was asked while part of others
    EXPECT_TRUE(sola->QuartaNelCostruttore);
    EXPECT_EQ(CastTo<IQuarta>(static_cast<IPrima *>(sola.get())), dynamic_cast<IQuarta *>(sola.get()));
    auto intera = std::make_shared<TDerivata>();
    EXPECT_NE(CastTo<ISeconda>(static_cast<IPrima *>(intera.get())), nullptr);
    EXPECT_FALSE(std::make_shared<TDerivata>()->SecondaNelCostruttore);
    EXPECT_FALSE(std::make_shared<TPiu>()->SecondaNelCostruttore);
    auto base = std::make_shared<TBase>();
    EXPECT_EQ(CastTo<ISeconda>(static_cast<IPrima *>(base.get())), nullptr);
    EXPECT_NE(CastTo<ISeconda>(static_cast<IPrima *>(intera.get())), nullptr);
    EXPECT_EQ(CastTo<ISeconda>(static_cast<IPrima *>(intera.get()))->Seconda(), 2);
}

TEST(CastTo, SharedReferencesKeepTheirObjectAlive)
{
    std::shared_ptr<IPrima> prima = std::make_shared<TAltra>();
    std::shared_ptr<ISeconda> seconda = Supports<ISeconda>(prima);
    ASSERT_NE(seconda, nullptr);
    EXPECT_EQ(seconda.use_count(), 2);
    prima.reset();
    EXPECT_EQ(seconda->Seconda(), 4);
    EXPECT_EQ(Supports<TDerivata>(seconda), nullptr);
    EXPECT_THROW(AsIntf<TDerivata>(seconda), EInvalidCast);
    EXPECT_EQ(AsIntf<ITerza>(std::shared_ptr<ISeconda>()), nullptr);
}

} // namespace

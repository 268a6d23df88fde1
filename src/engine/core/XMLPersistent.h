#pragma once
// Base of every engine object: counted interfaces, a weak link to the owner,
// and generic XML persistence of the published properties.
//
// Declaring a persistent class (an example):
//
//   // header
//   class TUNIBolletta : public TUNICollectionItem, public virtual IUNIBolletta {
//       KELVO_PERSISTENT(TUNIBolletta, TUNICollectionItem)
//   public:
//       static std::string ItemName() { return "Bolletta"; }  // element name inside collections
//       explicit TUNIBolletta(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
//       double GetCosto() const;
//       void SetCosto(double Value);
//   private:
//       TUNIErrorLevel FLivello{};
//       int32_t FCodice = 0;
//       TDateTime FEmessa = 0, FInizio = 0;
//       bool FHasNota = false;
//       std::string FNota;
//       std::shared_ptr<TUNIDoubleCollection> FConsumi;  // made by the constructor
//   };
//
//   // source: the published properties in order, one line each
//   KELVO_PROPERTIES(TUNIBolletta)
//   {
//       P.Add("Livello", &TUNIBolletta::FLivello);             // a field, read and written
//       P.Add("Codice", &TUNIBolletta::FCodice);
//       P.Add("Costo", &TUNIBolletta::GetCosto, &TUNIBolletta::SetCosto);  // getter and setter
//       P.Add("Emessa", &TUNIBolletta::FEmessa).DateTime();   // a date-time
//       P.Add("Inizio", &TUNIBolletta::FInizio);              // a date-only value: a plain number
//       P.Add("Nota", &TUNIBolletta::FNota).Stored(&TUNIBolletta::FHasNota);  // Boolean field or predicate
//       P.Add("Consumi", &TUNIBolletta::FConsumi);            // a sub-object saved in its element
//   }
//
// A subclass lists only what it adds; an inherited property declared again
// keeps its place: P.Redeclare("Classe").Stored(&TUNIZonaTermica::IsCalcolata).
//
// The kind of a property follows from its C++ type: bool (Boolean
// enumeration), enum types (enumeration, written as the ordinal), TSet<E>
// (set), integers up to 32 bits (integer), 64-bit integers, char32_t
// (character), float/double (floating point; date-time with .DateTime()),
// std::string, std::shared_ptr<...> (interface: the referenced object loads
// and saves itself in the property's element). A property declared with a
// getter only has no writer and takes no part in persistence.
//
// Refer to a class as ClassOf<TUNIBolletta>() (it checks the declaration at
// compile time). Engine objects are created with std::make_shared and their
// owner, std::make_shared<TUNIErrors>(engine.get()); sub-objects may be
// created in the constructor with `this` as their owner. A class defined in a
// header uses KELVO_PROPERTIES_INLINE.

#include "engine/core/Interfaces.h"
#include "lib/util/DateTime.h"
#include "lib/util/Variant.h"
#include "lib/xml/XMLDocument.h"
#include "lib/xml/XMLStreamReader.h"
#include "lib/xml/XMLStreamWriter.h"

#include <cstdint>
#include <functional>
#include <array>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace kelvo::engine {

using kelvo::IXMLNode;
using kelvo::IXMLNodePtr;
using kelvo::TXMLDocument;
using kelvo::TXMLStreamReader;
using kelvo::TXMLTextWriter;
using kelvo::TDateTime;

class IXMLPersistent;
using IXMLPersistentPtr = std::shared_ptr<IXMLPersistent>;

class IXMLPersistent : public virtual IInterface {
public:
    // Copies the published properties of Source (an object of this class or a subclass).
    virtual void Assign(const IInterfacePtr &Source) = 0;
    // The owner while it exists, else nullptr; never counted by the link.
    virtual IXMLPersistentPtr GetOwner() const = 0;
    virtual void SetOwner(IXMLPersistent *AOwner) = 0;
    // Reads the object from the reader's current element (its content is read with it).
    virtual void ReadXML(TXMLStreamReader &Reader) = 0;
    virtual void SaveToXML(const IXMLNodePtr &Node) = 0;
    // Reads the object from an element of a tree.
    void LoadFromXML(const IXMLNodePtr &Node);
};

class TXMLPersistent;
class TPersistentClass;

// ---------------------------------------------------------------------------
// Published properties

enum class TPropKind : uint8_t { Integer, Char, Enumeration, Float, String, Set, Int64, Interface, Other };

// A property value in transit: ordinals (integers, characters, enumerations,
// sets, 64-bit integers), doubles, strings or interface references.
using TPropValue = std::variant<std::monostate, int64_t, double, std::string, IInterfacePtr>;

struct TPropInfo {
    enum class TStored : uint8_t { Always, Never, Predicate };

    std::string Name;
    TPropKind Kind = TPropKind::Other;
    bool IsBoolean = false;   // enumeration of the Boolean type
    bool IsDateTime = false;  // floating point of the date-time type
    std::function<TPropValue(const TXMLPersistent &)> Reader;
    std::function<void(TXMLPersistent &, const TPropValue &)> Writer;
    TStored StoredRule = TStored::Always;
    std::function<bool(const TXMLPersistent &)> StoredPredicate;
    // Whether an ordinal read from XML is a value of the property's type
    // (integers: within the type's range; enumerations: a declared member;
    // sets: a declared member below 32); nullptr for the other kinds.
    bool (*AcceptsOrd)(int64_t) = nullptr;

    bool HasReader() const { return bool(Reader); }
    bool HasWriter() const { return bool(Writer); }
    bool IsStored(const TXMLPersistent &obj) const
    {
        switch (StoredRule) {
        case TStored::Always: return true;
        case TStored::Never: return false;
        case TStored::Predicate: return StoredPredicate(obj);
        }
        return true;
    }
    // Typed access for the generic reader and writer.
    int64_t GetOrd(const TXMLPersistent &obj) const;
    double GetFloat(const TXMLPersistent &obj) const;
    std::string GetStr(const TXMLPersistent &obj) const;
    IInterfacePtr GetIntf(const TXMLPersistent &obj) const;
    void Set(TXMLPersistent &obj, TPropValue value) const { Writer(obj, value); }
};

namespace detail {

template <class V>
struct IsSharedPtr : std::false_type {};
template <class X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {};

template <class V>
constexpr TPropKind KindOf()
{
    if constexpr (std::is_same_v<V, bool> || std::is_enum_v<V>) return TPropKind::Enumeration;
    else if constexpr (IsTSet<V>::value) return TPropKind::Set;
    else if constexpr (std::is_same_v<V, char32_t> || std::is_same_v<V, char16_t> || std::is_same_v<V, char>)
        return TPropKind::Char;
    else if constexpr (std::is_integral_v<V> && sizeof(V) <= 4) return TPropKind::Integer;
    else if constexpr (std::is_integral_v<V>) return TPropKind::Int64;
    else if constexpr (std::is_floating_point_v<V>) return TPropKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return TPropKind::String;
    else if constexpr (IsSharedPtr<V>::value) return TPropKind::Interface;
    else return TPropKind::Other;
}

// Whether V names a declared enumerator: GCC and Clang spell a value that
// names none as a cast, "(E)7", in the function signature.
template <auto V>
constexpr bool NamesEnumerator()
{
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr size_t b = f.rfind("V = ") + 4;
    constexpr std::string_view v = f.substr(b, f.rfind(']') - b);
    constexpr size_t p = v.rfind(')');
    if (p == std::string_view::npos || p + 1 == v.size()) return true;
    for (char c : v.substr(p + 1))
        if (!((c >= '0' && c <= '9') || c == '-')) return true;
    return false;
}

// Every value of a one-byte enumeration, told whether it is declared.
template <class E, size_t... I>
constexpr std::array<bool, sizeof...(I)> EnumeratorTable(std::index_sequence<I...>)
{
    using U = std::underlying_type_t<E>;
    return {NamesEnumerator<static_cast<E>(U(std::numeric_limits<U>::min() + int(I)))>()...};
}

template <size_t N>
constexpr bool AnyOf(const std::array<bool, N> &table)
{
    for (bool b : table)
        if (b) return true;
    return false;
}

template <class E>
bool IsEnumeratorOrd(int64_t ord)
{
    using U = std::underlying_type_t<E>;
    // One byte keeps the table of declared members small and complete.
    static_assert(sizeof(U) == 1, "published enumerations are one byte wide");
    static constexpr auto table = EnumeratorTable<E>(std::make_index_sequence<256>());
    // An enumeration only declared ahead ("enum class E : uint8_t;") shows no
    // member: its property must be declared where the definition is seen.
    static_assert(AnyOf(table), "the enumeration's members are not visible here: include its definition");
    if (ord < std::numeric_limits<U>::min() || ord > std::numeric_limits<U>::max()) return false;
    return table[size_t(ord - std::numeric_limits<U>::min())];
}

template <class V>
bool IsInRangeOrd(int64_t ord)
{
    if constexpr (std::is_signed_v<V>)
        return ord >= int64_t(std::numeric_limits<V>::min()) && ord <= int64_t(std::numeric_limits<V>::max());
    else
        return ord >= 0 && uint64_t(ord) <= uint64_t(std::numeric_limits<V>::max());
}

template <class V>
bool IsSetMemberOrd(int64_t ord)
{
    return ord >= 0 && ord <= 31 && IsEnumeratorOrd<typename V::Element>(ord);
}

// The check of read ordinals for a property of type V.
template <class V>
constexpr auto OrdinalCheck() -> bool (*)(int64_t)
{
    constexpr TPropKind k = KindOf<V>();
    if constexpr (std::is_same_v<V, bool>) return nullptr;
    else if constexpr (std::is_enum_v<V>) return &IsEnumeratorOrd<V>;
    else if constexpr (k == TPropKind::Set) return &IsSetMemberOrd<V>;
    else if constexpr (k == TPropKind::Integer || k == TPropKind::Int64) return &IsInRangeOrd<V>;
    else return nullptr;
}

template <class V>
TPropValue ToPropValue(const V &v)
{
    constexpr TPropKind k = KindOf<V>();
    if constexpr (std::is_same_v<V, bool>) return int64_t(v ? 1 : 0);
    else if constexpr (std::is_enum_v<V>) return int64_t(std::underlying_type_t<V>(v));
    else if constexpr (k == TPropKind::Set) return int64_t(v.Bits());
    else if constexpr (k == TPropKind::Char || k == TPropKind::Integer || k == TPropKind::Int64) return int64_t(v);
    else if constexpr (k == TPropKind::Float) return double(v);
    else if constexpr (k == TPropKind::String) return v;
    else if constexpr (k == TPropKind::Interface) return IInterfacePtr(v);
    else return std::monostate{};
}

int64_t PropOrd(const TPropValue &v);
double PropFloat(const TPropValue &v);
std::string PropStr(const TPropValue &v);
IInterfacePtr PropIntf(const TPropValue &v);

template <class V>
V FromPropValue(const TPropValue &pv)
{
    constexpr TPropKind k = KindOf<V>();
    if constexpr (std::is_same_v<V, bool>) return PropOrd(pv) != 0;
    else if constexpr (std::is_enum_v<V>) return V(std::underlying_type_t<V>(PropOrd(pv)));
    else if constexpr (k == TPropKind::Set) return V::FromBits(uint32_t(PropOrd(pv)));
    else if constexpr (k == TPropKind::Char || k == TPropKind::Integer || k == TPropKind::Int64) return V(PropOrd(pv));
    else if constexpr (k == TPropKind::Float) return V(PropFloat(pv));
    else if constexpr (k == TPropKind::String) return PropStr(pv);
    else if constexpr (k == TPropKind::Interface) {
        IInterfacePtr i = PropIntf(pv);
        if (!i) return nullptr;
        auto r = std::dynamic_pointer_cast<typename V::element_type>(i);
        if (!r) throw EInvalidCast();
        return r;
    } else {
        static_assert(k != TPropKind::Other || std::is_default_constructible_v<V>);
        return V{};
    }
}

// Readers: a field, or a getter (const or not).
template <class P>
struct ReaderTraits;
template <class C, class V>
struct ReaderTraits<V C::*> {
    static_assert(!std::is_function_v<V>, "a getter must take no argument");
    using Value = V;
    template <class T>
    static auto Make(V C::*field)
    {
        return [field](const TXMLPersistent &o) { return ToPropValue<V>(static_cast<const T &>(o).*field); };
    }
};
template <class C, class R>
struct ReaderTraits<R (C::*)() const> {
    using Value = std::remove_cvref_t<R>;
    template <class T>
    static auto Make(R (C::*getter)() const)
    {
        return [getter](const TXMLPersistent &o) { return ToPropValue<Value>((static_cast<const T &>(o).*getter)()); };
    }
};
template <class C, class R>
struct ReaderTraits<R (C::*)()> {
    using Value = std::remove_cvref_t<R>;
    template <class T>
    static auto Make(R (C::*getter)())
    {
        return [getter](const TXMLPersistent &o) {
            return ToPropValue<Value>((const_cast<T &>(static_cast<const T &>(o)).*getter)());
        };
    }
};

// Writers: a field or a setter.
template <class T, class C, class V>
auto MakeWriter(V C::*field) requires(!std::is_function_v<V>)
{
    return [field](TXMLPersistent &o, const TPropValue &v) { static_cast<T &>(o).*field = FromPropValue<V>(v); };
}
template <class T, class C, class A>
auto MakeWriter(void (C::*setter)(A))
{
    using V = std::remove_cvref_t<A>;
    return [setter](TXMLPersistent &o, const TPropValue &v) { (static_cast<T &>(o).*setter)(FromPropValue<V>(v)); };
}

} // namespace detail

// The ordered property list of one class while it is being declared: it
// starts as the base class's list; a name declared again keeps its place.
template <class T>
class TPropertyDecl {
public:
    class Builder {
    public:
        Builder(std::vector<TPropInfo> &props, size_t index) : FProps(props), FIndex(index) {}
        // A floating-point property of the date-time type.
        Builder &DateTime()
        {
            Info().IsDateTime = true;
            return *this;
        }
        Builder &Stored(bool always)
        {
            Info().StoredRule = always ? TPropInfo::TStored::Always : TPropInfo::TStored::Never;
            Info().StoredPredicate = nullptr;
            return *this;
        }
        // Stored when a Boolean field of the object is true.
        template <class C>
        Builder &Stored(bool C::*field)
        {
            Info().StoredRule = TPropInfo::TStored::Predicate;
            Info().StoredPredicate = [field](const TXMLPersistent &o) { return static_cast<const T &>(o).*field; };
            return *this;
        }
        // Stored when a predicate of the object holds.
        template <class C>
        Builder &Stored(bool (C::*predicate)() const)
        {
            Info().StoredRule = TPropInfo::TStored::Predicate;
            Info().StoredPredicate = [predicate](const TXMLPersistent &o) {
                return (static_cast<const T &>(o).*predicate)();
            };
            return *this;
        }

    private:
        TPropInfo &Info() { return FProps[FIndex]; }
        std::vector<TPropInfo> &FProps;
        size_t FIndex;
    };

    explicit TPropertyDecl(std::vector<TPropInfo> inherited) : Props(std::move(inherited)) {}

    // A field (read and written) or a getter alone (read only).
    template <class R>
    Builder Add(std::string name, R reader)
    {
        if constexpr (std::is_member_object_pointer_v<R>)
            return Add(std::move(name), reader, reader);
        else
            return Add(std::move(name), reader, nullptr);
    }
    // Reader (field or getter) and writer (field, setter or nullptr).
    template <class R, class W>
    Builder Add(std::string name, R reader, W writer)
    {
        using V = typename detail::ReaderTraits<R>::Value;
        TPropInfo p;
        p.Name = std::move(name);
        p.Kind = detail::KindOf<V>();
        p.IsBoolean = std::is_same_v<V, bool>;
        p.AcceptsOrd = detail::OrdinalCheck<V>();
        p.Reader = detail::ReaderTraits<R>::template Make<T>(reader);
        if constexpr (!std::is_null_pointer_v<W>) p.Writer = detail::MakeWriter<T>(writer);
        return Put(std::move(p));
    }
    // An inherited property declared again (to change its stored rule); it keeps its place.
    Builder Redeclare(const std::string &name);

    std::vector<TPropInfo> Props;

private:
    Builder Put(TPropInfo p)
    {
        for (size_t i = 0; i < Props.size(); ++i)
            if (Props[i].Name == p.Name) {
                Props[i] = std::move(p);
                return Builder(Props, i);
            }
        Props.push_back(std::move(p));
        return Builder(Props, Props.size() - 1);
    }
};

// What the engine knows of a class at run time: its name, base class,
// published properties, element name (collection items) and virtual constructor.
class TPersistentClass {
public:
    using Factory = std::function<std::shared_ptr<TXMLPersistent>(IXMLPersistent *AOwner)>;

    template <class T>
    static TPersistentClass Make(const char *name);

    const std::string &ClassName() const { return FName; }
    const TPersistentClass *ClassParent() const { return FParent; }
    const std::vector<TPropInfo> &Properties() const { return FProps; }
    const TPropInfo *FindProperty(const std::string &name) const;
    bool InheritsFrom(const TPersistentClass &other) const;
    // Element name of a collection item class ("item" unless the class says otherwise).
    const std::string &ItemName() const { return FItemName; }
    bool CanCreate() const { return bool(FFactory); }
    // The virtual constructor; EUNIException for an abstract class.
    std::shared_ptr<TXMLPersistent> Create(IXMLPersistent *AOwner) const;
    // Whether this is the run-time class of obj exactly. A class that lacks
    // KELVO_PERSISTENT answers its base's ClassType and would be copied and
    // saved as one; the generic copy and the collections refuse it
    // (EAssertionFailed).
    bool Describes(const TXMLPersistent &obj) const;
    static void CheckDeclared(const TXMLPersistent &obj);

private:
    const std::type_info *FType = nullptr;
    std::string FName;
    const TPersistentClass *FParent = nullptr;
    std::vector<TPropInfo> FProps;
    std::string FItemName = "item";
    Factory FFactory;
};

template <class T>
typename TPropertyDecl<T>::Builder TPropertyDecl<T>::Redeclare(const std::string &name)
{
    for (size_t i = 0; i < Props.size(); ++i)
        if (Props[i].Name == name) return Builder(Props, i);
    throw EAssertionFailed("Published property not inherited: " + name);
}

// In the class body: the run-time class of Class, derived from Parent.
#define KELVO_PERSISTENT(Class, Parent)                                                           \
public:                                                                                           \
    using ThisClass = Class;                                                                      \
    using inherited = Parent;                                                                     \
    static const ::kelvo::engine::TPersistentClass &StaticClass();                                \
    const ::kelvo::engine::TPersistentClass &ClassType() const override { return StaticClass(); } \
                                                                                                  \
private:                                                                                          \
    friend class ::kelvo::engine::TPersistentClass;                                               \
    static void DeclareProperties(::kelvo::engine::TPropertyDecl<Class> &P);

// In a source file, followed by the body that declares the properties through P.
#define KELVO_PROPERTIES(Class)                                                            \
    const ::kelvo::engine::TPersistentClass &Class::StaticClass()                          \
    {                                                                                      \
        static const ::kelvo::engine::TPersistentClass cls =                               \
            ::kelvo::engine::TPersistentClass::Make<Class>(#Class);                        \
        return cls;                                                                        \
    }                                                                                      \
    void Class::DeclareProperties([[maybe_unused]] ::kelvo::engine::TPropertyDecl<Class> &P)

// The same for a class defined in a header.
#define KELVO_PROPERTIES_INLINE(Class)                                                     \
    inline const ::kelvo::engine::TPersistentClass &Class::StaticClass()                   \
    {                                                                                      \
        static const ::kelvo::engine::TPersistentClass cls =                               \
            ::kelvo::engine::TPersistentClass::Make<Class>(#Class);                        \
        return cls;                                                                        \
    }                                                                                      \
    inline void Class::DeclareProperties([[maybe_unused]] ::kelvo::engine::TPropertyDecl<Class> &P)

// ---------------------------------------------------------------------------

class TXMLPersistent : public TInterfacedObject, public virtual IXMLPersistent {
public:
    using ThisClass = TXMLPersistent;
    explicit TXMLPersistent(IXMLPersistent *AOwner = nullptr);
    ~TXMLPersistent() override;

    static const TPersistentClass &StaticClass();
    virtual const TPersistentClass &ClassType() const { return StaticClass(); }
    const std::string &ClassName() const { return ClassType().ClassName(); }
    bool InheritsFrom(const TPersistentClass &cls) const { return ClassType().InheritsFrom(cls); }

    void Assign(const IInterfacePtr &Source) override;
    IXMLPersistentPtr GetOwner() const override;
    // The owner GetOwner gives, without a counted reference (nullptr where it
    // gives nullptr): for walks up many owners, as to the engine.
    const TXMLPersistent *OwnerObject() const;
    void SetOwner(IXMLPersistent *AOwner) override;
    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    // Writes into the writer's element open last (its start tag still open)
    // what SaveToXML writes into a new element: the same bytes, without the
    // nodes. A class that has its own SaveToXML has its own WriteXML too
    // (TPersistentClass::Make checks it). EXMLStreamUnsupported for what only
    // the tree can write.
    virtual void WriteXML(TXMLTextWriter &Writer);

    // One property, by the generic rules.
    void WriteProperty(const IXMLNodePtr &Node, const TPropInfo &Prop) const;
    void WriteProperty(TXMLTextWriter &Writer, const TPropInfo &Prop) const;

protected:
    // Reads the published properties from the children of the current
    // element, each from the first element of its name (missing ones keep
    // their values), in the order of the list: a file written by the engine
    // holds them in that order; a value that comes before one it follows in
    // the list is set, and the later values set again after it. Any other
    // child element goes to Other when given, else is passed over.
    void ReadProperties(TXMLStreamReader &Reader, const std::function<void(TXMLStreamReader &)> *Other = nullptr);

    // Called before the properties are written or copied out of the object
    // (to bring derived published values up to date), and after.
    virtual void BeginSave() {}
    virtual void EndSave() {}

private:
    friend class TPersistentClass;
    static void DeclareProperties(TPropertyDecl<TXMLPersistent> &) {}

    // What an owner shares with the objects it owns: itself while it lives.
    // One pointer each way instead of counted tokens: an engine holds
    // hundreds of thousands of these objects.
    struct TLife;
    static void Release(TLife *Life);
    TXMLPersistent *Owner() const;

    TLife *FOwnerLife = nullptr;  // the owner's, counted
    TLife *FLife = nullptr;       // made when the object first becomes an owner
};

namespace detail {
// The class that declares the member named by a pointer to it.
template <class C>
C *SaveDeclaredIn(void (C::*)(const IXMLNodePtr &));
template <class C>
C *WriteDeclaredIn(void (C::*)(TXMLTextWriter &));
} // namespace detail

template <class T>
TPersistentClass TPersistentClass::Make(const char *name)
{
    static_assert(std::is_base_of_v<TXMLPersistent, T>);
    static_assert(std::is_same_v<typename T::ThisClass, T>, "KELVO_PERSISTENT names another class");
    // The two writers give the same bytes only when they are written together.
    using SaveIn = std::remove_pointer_t<decltype(detail::SaveDeclaredIn(&T::SaveToXML))>;
    using WriteIn = std::remove_pointer_t<decltype(detail::WriteDeclaredIn(&T::WriteXML))>;
    static_assert(std::is_base_of_v<SaveIn, WriteIn>, "a class with its own SaveToXML needs its own WriteXML");
    TPersistentClass c;
    c.FType = &typeid(T);
    c.FName = name;
    std::vector<TPropInfo> inherited;
    if constexpr (!std::is_same_v<T, TXMLPersistent>) {
        c.FParent = &T::inherited::StaticClass();
        inherited = c.FParent->FProps;
        c.FItemName = c.FParent->FItemName;
    }
    TPropertyDecl<T> decl(std::move(inherited));
    T::DeclareProperties(decl);
    c.FProps = std::move(decl.Props);
    if constexpr (requires { T::ItemName(); }) c.FItemName = T::ItemName();
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, IXMLPersistent *>)
        c.FFactory = [](IXMLPersistent *owner) -> std::shared_ptr<TXMLPersistent> { return std::make_shared<T>(owner); };
    return c;
}

// The run-time class of T; does not compile for a class that lacks its own
// KELVO_PERSISTENT (T::StaticClass would silently be its base's).
template <class T>
const TPersistentClass &ClassOf()
{
    static_assert(std::is_same_v<typename T::ThisClass, T>, "the class lacks its KELVO_PERSISTENT declaration");
    return T::StaticClass();
}

// The object behind an interface reference as an engine object, or nullptr.
inline TXMLPersistent *AsPersistentObject(const IInterface *intf)
{
    return CastTo<TXMLPersistent>(const_cast<IInterface *>(intf));
}

// ---------------------------------------------------------------------------
// XML value routines of the engine encoding (each on one DOM element).

std::string XMLNodeText(const IXMLNodePtr &Node);
// Replaces the node's content with Text.
void SetXMLNodeText(const IXMLNodePtr &Node, const std::string &Text);
// The writers of the typed values.
void SetXMLNodeInteger(const IXMLNodePtr &Node, int32_t Value);
void SetXMLNodeInt64(const IXMLNodePtr &Node, int64_t Value);
void SetXMLNodeBoolean(const IXMLNodePtr &Node, bool Value);
void SetXMLNodeFloat(const IXMLNodePtr &Node, double Value);
void SetXMLNodeDateTime(const IXMLNodePtr &Node, TDateTime Value);
// "yyyy-mm-dd" of the date part; "hh:nn:ss" or "hh:nn:ss.zzz" of the time part.
std::string FormatXMLDate(TDateTime Value);
std::string FormatXMLTime(TDateTime Value);
// The first child element named Name; a new one appended when there is none.
IXMLNodePtr GetOrCreateChildNode(const IXMLNodePtr &Parent, const std::string &Name);

// The same encodings on texts.
std::string XMLFloatToText(double Value);     // "0.1", "1E-6", "1.5E20", "NAN", "INF", "-INF"
// The same text into Out, which has room for kXMLFloatChars; its length.
inline constexpr size_t kXMLFloatChars = 48;
size_t XMLFloatToChars(double Value, char *Out);
double XMLTextToFloat(const std::string &Text);  // 0 for anything that is not a number
std::string XMLDateTimeToText(TDateTime Value);  // "" for values not above 0
TDateTime XMLTextToDateTime(const std::string &Text);  // 0 for anything unreadable
int32_t XMLTextToInteger(const std::string &Text);
int64_t XMLTextToInt64(const std::string &Text);
bool XMLTextToBoolean(const std::string &Text);
// The strict forms the reader uses: it takes only what the writers produce
// (and the spellings the encoding allows, such as "true" or "nan"), since the
// engine writes its files itself: any other text is a damaged file. False for
// a text that is not a value of the type (out of its range included), Value
// then unchanged; a date-time's empty text is 0, as written for values not above 0.
bool TryXMLTextToFloat(const std::string &Text, double &Value);
bool TryXMLTextToDateTime(const std::string &Text, TDateTime &Value);
bool TryXMLTextToInt64(const std::string &Text, int64_t &Value);
bool TryXMLTextToBoolean(const std::string &Text, bool &Value);
// EXMLError "Valore non valido per <Name>: <Text>".
[[noreturn]] void RaiseInvalidXMLValue(const std::string &Name, const std::string &Text);

// DOM access the engine classes share.
bool IsXMLElement(const IXMLNodePtr &Node);
std::string XMLNodeName(const IXMLNodePtr &Node);
// The first child element named Name, or nullptr.
IXMLNodePtr FindXMLChild(const IXMLNodePtr &Parent, const std::string &Name);
// A new element named Name, appended as the last child of Parent.
IXMLNodePtr AppendXMLChild(const IXMLNodePtr &Parent, const std::string &Name);
int XMLChildCount(const IXMLNodePtr &Node);
IXMLNodePtr XMLChild(const IXMLNodePtr &Node, int Index);
// Null when the element has no such attribute, else its text.
Variant XMLAttribute(const IXMLNodePtr &Node, const std::string &Name);
void SetXMLAttribute(const IXMLNodePtr &Node, const std::string &Name, const std::string &Value);
// Removes the node from its parent (nothing when it has none).
void RemoveXMLNode(const IXMLNodePtr &Node);

// 0 for Null (a missing attribute), else the value's text as an integer (0 when it is not one).
int32_t VariantToIntDef(const Variant &V);
// The strict readings of an element's or attribute's text: EXMLError naming
// Name when Text is not a value of the type.
int32_t XMLTextAsInteger(const std::string &Name, const std::string &Text);
double XMLTextAsFloat(const std::string &Name, const std::string &Text);
// An attribute of the reader's current element: Default when it is missing,
// EXMLError naming it when its text is not a value of the type.
int32_t XMLAttributeAsInteger(const TXMLStreamReader &Reader, const std::string &Name, int32_t Default = 0);

// Reads Object from the document element of the document Bytes (SourceName:
// the file's path, or ""). A document that is not well-formed raises
// EXMLMalformed, before or instead of any error of its values.
void ReadXMLDocument(IXMLPersistent &Object, std::string_view Bytes, const std::string &SourceName);

// Runs Load, which reads the content of the file FileName; a damaged value
// (EXMLError) or an unknown item (EUNIException) it raises is raised again,
// of the same class, with the file's path in its message.
template <class F>
void LoadNamingTheFile(const std::string &FileName, F &&Load)
{
    const std::string where = " (file \"" + FileName + "\")";
    try {
        Load();
    } catch (const kelvo::EXMLMalformed &) {
        throw;  // its message names the file already
    } catch (const EUNIException &e) {
        throw EUNIException(e.what() + where);
    } catch (const EXMLError &e) {
        throw EXMLError(e.what() + where);
    }
}

// The typed values as texts of the writer's element open last.
void WriteXMLInteger(TXMLTextWriter &Writer, int64_t Value);
void WriteXMLFloat(TXMLTextWriter &Writer, double Value);
// A new element Name of the element open last, with what Object.WriteXML
// writes into it (gone when Object drops it, as an empty collection does);
// an item has its ID, when not 0, as the "id" attribute.
void WriteXMLElement(TXMLTextWriter &Writer, std::string_view Name, TXMLPersistent &Object);
void WriteXMLItem(TXMLTextWriter &Writer, std::string_view Name, int32_t ID, TXMLPersistent &Object);

// The engine's XML documents.
class CoDOMDocument60 {
public:
    // A new, empty document.
    static std::unique_ptr<TXMLDocument> Create();
};

} // namespace kelvo::engine

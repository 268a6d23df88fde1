#include "engine/core/XMLPersistent.h"

#include "lib/util/StrUtils.h"
#include "lib/xml/XMLStreamWriter.h"

#include <libxml/tree.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>

namespace kelvo::engine {

// ---------------------------------------------------------------------------
// Property values

namespace detail {

int64_t PropOrd(const TPropValue &v)
{
    if (auto p = std::get_if<int64_t>(&v)) return *p;
    if (auto d = std::get_if<double>(&v)) return std::isfinite(*d) ? int64_t(*d) : 0;
    return 0;
}

double PropFloat(const TPropValue &v)
{
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto p = std::get_if<int64_t>(&v)) return double(*p);
    return 0;
}

std::string PropStr(const TPropValue &v)
{
    if (auto s = std::get_if<std::string>(&v)) return *s;
    return {};
}

IInterfacePtr PropIntf(const TPropValue &v)
{
    if (auto i = std::get_if<IInterfacePtr>(&v)) return *i;
    return nullptr;
}

} // namespace detail

int64_t TPropInfo::GetOrd(const TXMLPersistent &obj) const { return detail::PropOrd(Reader(obj)); }
double TPropInfo::GetFloat(const TXMLPersistent &obj) const { return detail::PropFloat(Reader(obj)); }
std::string TPropInfo::GetStr(const TXMLPersistent &obj) const { return detail::PropStr(Reader(obj)); }
IInterfacePtr TPropInfo::GetIntf(const TXMLPersistent &obj) const { return detail::PropIntf(Reader(obj)); }

// ---------------------------------------------------------------------------
// Classes

const TPropInfo *TPersistentClass::FindProperty(const std::string &name) const
{
    for (const TPropInfo &p : FProps)
        if (p.Name == name) return &p;
    return nullptr;
}

bool TPersistentClass::InheritsFrom(const TPersistentClass &other) const
{
    for (const TPersistentClass *c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

std::shared_ptr<TXMLPersistent> TPersistentClass::Create(IXMLPersistent *AOwner) const
{
    if (!FFactory) throw EUNIException("Cannot create an instance of the abstract class " + FName);
    return FFactory(AOwner);
}

bool TPersistentClass::Describes(const TXMLPersistent &obj) const
{
    return FType && typeid(obj) == *FType;
}

void TPersistentClass::CheckDeclared(const TXMLPersistent &obj)
{
    if (!obj.ClassType().Describes(obj))
        throw EAssertionFailed(std::string("Engine class without its own KELVO_PERSISTENT declaration (") +
                               typeid(obj).name() + ", seen as " + obj.ClassName() + ")");
}

const TPersistentClass &TXMLPersistent::StaticClass()
{
    static const TPersistentClass cls = TPersistentClass::Make<TXMLPersistent>("TXMLPersistent");
    return cls;
}

// ---------------------------------------------------------------------------
// Ownership

namespace {
// Guards the creation of owners' life records.
std::mutex &OwnerLock()
{
    static std::mutex *m = new std::mutex;
    return *m;
}

// Runs its action on every way out of a scope.
template <class F>
class Finally {
public:
    explicit Finally(F f) : FAction(std::move(f)) {}
    ~Finally() { FAction(); }
    Finally(const Finally &) = delete;
    Finally &operator=(const Finally &) = delete;

private:
    F FAction;
};
} // namespace

TXMLPersistent::TXMLPersistent(IXMLPersistent *AOwner)
{
    SetOwner(AOwner);
}

struct TXMLPersistent::TLife {
    std::atomic<TXMLPersistent *> Owner;  // nullptr once the owner is gone, for good
    std::atomic<uint32_t> Refs;           // the owner's own and one for each object it owns
};

void TXMLPersistent::Release(TLife *Life)
{
    if (Life && Life->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete Life;
}

TXMLPersistent::~TXMLPersistent()
{
    if (FLife) {
        // The objects it owned see it gone, even one made later at the same address.
        FLife->Owner.store(nullptr, std::memory_order_release);
        Release(FLife);
    }
    Release(FOwnerLife);
}

void TXMLPersistent::SetOwner(IXMLPersistent *AOwner)
{
    if (!AOwner) {
        Release(std::exchange(FOwnerLife, nullptr));
        return;
    }
    TXMLPersistent *owner = AsPersistentObject(AOwner);
    if (!owner) throw EInvalidCast();
    TLife *life;
    {
        std::lock_guard<std::mutex> g(OwnerLock());
        if (!owner->FLife) owner->FLife = new TLife{owner, 1};
        life = owner->FLife;
        life->Refs.fetch_add(1, std::memory_order_relaxed);
    }
    Release(std::exchange(FOwnerLife, life));
}

TXMLPersistent *TXMLPersistent::Owner() const
{
    return FOwnerLife ? FOwnerLife->Owner.load(std::memory_order_acquire) : nullptr;
}

IXMLPersistentPtr TXMLPersistent::GetOwner() const
{
    TXMLPersistent *owner = Owner();
    if (!owner) return nullptr;
    std::weak_ptr<TInterfacedObject> w = owner->weak_from_this();
    if (auto sp = w.lock()) return IXMLPersistentPtr(sp, static_cast<IXMLPersistent *>(owner));
    const std::weak_ptr<TInterfacedObject> none;
    if (!w.owner_before(none) && !none.owner_before(w))
        // The owner is not (yet) held by a shared_ptr, as while its own
        // constructor runs: a reference that does not count.
        return IXMLPersistentPtr(IXMLPersistentPtr(), static_cast<IXMLPersistent *>(owner));
    return nullptr;  // the owner is being destroyed
}

const TXMLPersistent *TXMLPersistent::OwnerObject() const
{
    TXMLPersistent *owner = Owner();
    if (!owner) return nullptr;
    const std::weak_ptr<TInterfacedObject> w = owner->weak_from_this();
    if (!w.expired()) return owner;
    const std::weak_ptr<TInterfacedObject> none;
    if (!w.owner_before(none) && !none.owner_before(w)) return owner;  // not held by a shared_ptr yet
    return nullptr;  // being destroyed
}

// ---------------------------------------------------------------------------
// Generic persistence

void TXMLPersistent::SaveToXML(const IXMLNodePtr &Node)
{
    const auto &props = ClassType().Properties();
    if (props.empty()) return;
    BeginSave();
    Finally end([this] { EndSave(); });
    for (const TPropInfo &p : props)
        if (p.IsStored(*this)) WriteProperty(Node, p);
}

void TXMLPersistent::WriteXML(TXMLTextWriter &Writer)
{
    const auto &props = ClassType().Properties();
    if (props.empty()) return;
    BeginSave();
    Finally end([this] { EndSave(); });
    for (const TPropInfo &p : props)
        if (p.IsStored(*this)) WriteProperty(Writer, p);
}

void IXMLPersistent::LoadFromXML(const IXMLNodePtr &Node)
{
    TXMLStreamReader reader(Node);
    reader.ReadDocument([this](TXMLStreamReader &R) { ReadXML(R); });
}

void ReadXMLDocument(IXMLPersistent &Object, std::string_view Bytes, const std::string &SourceName)
{
    TXMLStreamReader reader(Bytes, SourceName);
    reader.ReadDocument([&Object](TXMLStreamReader &R) { Object.ReadXML(R); });
}

void TXMLPersistent::ReadXML(TXMLStreamReader &Reader) { ReadProperties(Reader); }

void TXMLPersistent::Assign(const IInterfacePtr &Source)
{
    TXMLPersistent *src = AsPersistentObject(Source.get());
    if (!src) return;
    TPersistentClass::CheckDeclared(*this);
    TPersistentClass::CheckDeclared(*src);
    if (!src->InheritsFrom(ClassType())) return;
    const auto &props = ClassType().Properties();
    if (props.empty()) return;
    src->BeginSave();
    Finally end([src] { src->EndSave(); });
    for (const TPropInfo &p : props) {
        if (!p.HasReader() || !p.HasWriter() || !p.IsStored(*src)) continue;
        if (p.Kind == TPropKind::Interface) {
            // Sub-objects are never replaced, only copied into.
            auto target = Supports<IXMLPersistent>(p.GetIntf(*this));
            if (!target) continue;
            IInterfacePtr value = p.GetIntf(*src);
            if (value && !Supports<IXMLPersistent>(value)) throw EInvalidCast();
            target->Assign(value);
        } else if (p.Kind != TPropKind::Other) {
            try {
                p.Writer(*this, p.Reader(*src));
            } catch (const std::exception &) {
                // A property that cannot be copied is passed over; the copy goes on.
            }
        }
    }
}

namespace {

// What one element's reading keeps: the properties already read (only the
// first element of a name counts) and the values set, in list order.
class TReadProperties {
public:
    explicit TReadProperties(size_t count) : FSeen(count, false) {}

    // The property the element names, looked for from the one after the last
    // found: in a file written in list order it is that one or one close behind.
    int Find(const std::vector<TPropInfo> &props, const TXMLStreamReader &R)
    {
        const size_t n = props.size();
        for (size_t k = 0; k < n; ++k) {
            const size_t i = (FNext + k) % n;
            if (R.Is(props[i].Name)) {
                FNext = i + 1;
                return int(i);
            }
        }
        return -1;
    }
    bool FirstTime(int i)
    {
        if (FSeen[size_t(i)]) return false;
        FSeen[size_t(i)] = true;
        return true;
    }
    // Sets the value of property i; values of later properties already set
    // are set again after it, as reading in list order would have left them.
    void Set(TXMLPersistent &obj, const std::vector<TPropInfo> &props, int i, TPropValue value)
    {
        props[size_t(i)].Set(obj, value);
        if (FSet.empty() || FSet.back().first < i) {
            FSet.emplace_back(i, std::move(value));
            return;
        }
        auto at = std::find_if(FSet.begin(), FSet.end(), [i](const auto &e) { return e.first > i; });
        at = FSet.emplace(at, i, std::move(value));
        for (auto e = at + 1; e != FSet.end(); ++e) props[size_t(e->first)].Set(obj, e->second);
    }

private:
    std::vector<bool> FSeen;
    std::vector<std::pair<int, TPropValue>> FSet;
    size_t FNext = 0;
};

} // namespace

void TXMLPersistent::ReadProperties(TXMLStreamReader &R, const std::function<void(TXMLStreamReader &)> *Other)
{
    const auto &props = ClassType().Properties();
    TReadProperties read(props.size());
    TXMLChildren children(R);
    while (children.Next()) {
        if (R.Kind() != kelvo::TXMLReadKind::Element) continue;
        const int i = read.Find(props, R);
        if (i < 0) {
            if (Other) (*Other)(R);
            continue;
        }
        const TPropInfo &p = props[size_t(i)];
        if (!p.HasReader() || !p.HasWriter() || !read.FirstTime(i)) continue;
        // An ordinal that is no value of the property's type (a 32-bit integer
        // beyond its range, an enumeration member that is not declared).
        auto ordinal = [&p](const std::string &text) {
            int64_t v;
            if (!TryXMLTextToInt64(text, v) || (p.AcceptsOrd && !p.AcceptsOrd(v))) RaiseInvalidXMLValue(p.Name, text);
            return v;
        };
        switch (p.Kind) {
        case TPropKind::Integer:
        case TPropKind::Int64: read.Set(*this, props, i, ordinal(R.Text())); break;
        case TPropKind::Char: {
            std::string t = R.Text();
            if (!t.empty()) {
                size_t at = 0;
                read.Set(*this, props, i, int64_t(Utf8Next(t, at)));
            }
            break;
        }
        case TPropKind::Enumeration: {
            const std::string t = R.Text();
            if (p.IsBoolean) {
                bool v;
                if (!TryXMLTextToBoolean(t, v)) RaiseInvalidXMLValue(R.Name(), t);
                read.Set(*this, props, i, int64_t(v));
            } else {
                read.Set(*this, props, i, ordinal(t));
            }
            break;
        }
        case TPropKind::Float: {
            const std::string t = R.Text();
            double v;
            if (p.IsDateTime ? !TryXMLTextToDateTime(t, v) : !TryXMLTextToFloat(t, v)) RaiseInvalidXMLValue(R.Name(), t);
            read.Set(*this, props, i, v);
            break;
        }
        case TPropKind::String: read.Set(*this, props, i, R.Text()); break;
        case TPropKind::Set: {
            // Every child counts, whatever its kind and name.
            uint32_t bits = 0;
            TXMLChildren members(R);
            while (members.Next()) bits |= 1u << ordinal(R.Text());
            read.Set(*this, props, i, int64_t(bits));
            break;
        }
        case TPropKind::Interface:
            // Loading never creates sub-objects: a nil value stays nil.
            if (auto sub = Supports<IXMLPersistent>(p.GetIntf(*this))) sub->ReadXML(R);
            break;
        case TPropKind::Other: break;
        }
    }
}

void TXMLPersistent::WriteProperty(const IXMLNodePtr &Node, const TPropInfo &p) const
{
    if (!p.HasReader() || !p.HasWriter()) return;
    // Created for every property, also those that end up writing nothing.
    IXMLNodePtr child = GetOrCreateChildNode(Node, p.Name);
    switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64: SetXMLNodeInt64(child, p.GetOrd(*this)); break;
    case TPropKind::Char: {
        std::string t;
        Utf8Append(t, char32_t(p.GetOrd(*this)));
        SetXMLNodeText(child, t);
        break;
    }
    case TPropKind::Enumeration:
        if (p.IsBoolean)
            SetXMLNodeBoolean(child, p.GetOrd(*this) != 0);
        else
            SetXMLNodeInt64(child, p.GetOrd(*this));
        break;
    case TPropKind::Float:
        if (p.IsDateTime)
            SetXMLNodeDateTime(child, p.GetFloat(*this));
        else
            SetXMLNodeFloat(child, p.GetFloat(*this));
        break;
    case TPropKind::String: SetXMLNodeText(child, p.GetStr(*this)); break;
    case TPropKind::Set: {
        uint32_t bits = uint32_t(p.GetOrd(*this));
        for (int m = 0; m < 32; ++m)
            if (bits >> m & 1u) SetXMLNodeInteger(AppendXMLChild(child, "item"), m);
        break;
    }
    case TPropKind::Interface:
        if (auto sub = Supports<IXMLPersistent>(p.GetIntf(*this))) sub->SaveToXML(child);
        break;
    case TPropKind::Other: break;
    }
}

void TXMLPersistent::WriteProperty(TXMLTextWriter &W, const TPropInfo &p) const
{
    if (!p.HasReader() || !p.HasWriter()) return;
    // As the tree gets it: an element for every property, also those that end up writing nothing.
    W.Begin(p.Name);
    switch (p.Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64: WriteXMLInteger(W, p.GetOrd(*this)); break;
    case TPropKind::Char: {
        std::string t;
        Utf8Append(t, char32_t(p.GetOrd(*this)));
        W.Text(t);
        break;
    }
    case TPropKind::Enumeration:
        if (p.IsBoolean)
            W.Text(p.GetOrd(*this) != 0 ? "1" : "0");
        else
            WriteXMLInteger(W, p.GetOrd(*this));
        break;
    case TPropKind::Float:
        if (p.IsDateTime)
            W.Text(XMLDateTimeToText(p.GetFloat(*this)));
        else
            WriteXMLFloat(W, p.GetFloat(*this));
        break;
    case TPropKind::String: W.Text(p.GetStr(*this)); break;
    case TPropKind::Set: {
        uint32_t bits = uint32_t(p.GetOrd(*this));
        for (int m = 0; m < 32; ++m)
            if (bits >> m & 1u) {
                W.Begin("item");
                WriteXMLInteger(W, m);
                W.End();
            }
        break;
    }
    case TPropKind::Interface:
        if (IInterfacePtr value = p.GetIntf(*this)) {
            TXMLPersistent *sub = AsPersistentObject(value.get());
            if (!sub) {
                // Another kind of persistent object writes through the tree only.
                if (Supports<IXMLPersistent>(value)) throw kelvo::EXMLStreamUnsupported("foreign persistent object");
                break;
            }
            const size_t depth = W.Depth();
            sub->WriteXML(W);
            if (W.Depth() < depth) return;  // dropped by the object, as an empty collection does
        }
        break;
    case TPropKind::Other: break;
    }
    W.End();
}

void WriteXMLInteger(TXMLTextWriter &Writer, int64_t Value)
{
    char buf[24];
    const char *end = std::to_chars(buf, buf + sizeof buf, Value).ptr;
    Writer.Text(std::string_view(buf, size_t(end - buf)));
}

void WriteXMLFloat(TXMLTextWriter &Writer, double Value)
{
    char buf[kXMLFloatChars];
    Writer.Text(std::string_view(buf, XMLFloatToChars(Value, buf)));
}

void WriteXMLElement(TXMLTextWriter &Writer, std::string_view Name, TXMLPersistent &Object)
{
    Writer.Begin(Name);
    const size_t depth = Writer.Depth();
    Object.WriteXML(Writer);
    if (Writer.Depth() == depth) Writer.End();
}

void WriteXMLItem(TXMLTextWriter &Writer, std::string_view Name, int32_t ID, TXMLPersistent &Object)
{
    Writer.Begin(Name);
    if (ID != 0) {
        char buf[16];
        const char *end = std::to_chars(buf, buf + sizeof buf, ID).ptr;
        Writer.Attribute("id", std::string_view(buf, size_t(end - buf)));
    }
    const size_t depth = Writer.Depth();
    Object.WriteXML(Writer);
    if (Writer.Depth() == depth) Writer.End();
}

// ---------------------------------------------------------------------------
// Text encodings

namespace {

std::string_view TrimmedView(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

std::string TrimBlanks(const std::string &s) { return std::string(TrimmedView(s)); }

// Whether a trimmed text may spell "NAN", "INF" or "-INF" in any case: it
// begins (after a minus) with something other than a digit or a point.
bool MaySpellSpecial(std::string_view s)
{
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    return !s.empty() && !((s[0] >= '0' && s[0] <= '9') || s[0] == '.');
}

bool ParseInt64(const std::string &text, int64_t &value)
{
    const std::string_view s = TrimmedView(text);
    const char *b = s.data(), *e = b + s.size();
    if (b < e && *b == '+') ++b;
    if (b == e) return false;
    auto r = std::from_chars(b, e, value);
    return r.ec == std::errc() && r.ptr == e;
}

bool ParseFloat(std::string_view text, double &value)
{
    const std::string_view s = TrimmedView(text);
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    const char *b = s.data(), *e = b + s.size();
    if (*b == '+') ++b;
    if (b == e || *b == '+') return false;
    auto r = std::from_chars(b, e, value, std::chars_format::general);
    if (r.ptr != e) return false;
    if (r.ec == std::errc::result_out_of_range) {
        value = std::strtod(std::string(s).c_str(), nullptr);  // overflow to infinity, underflow to zero
        return true;
    }
    return r.ec == std::errc();
}

// Milliseconds of the day and whole days, rounded to the millisecond.
void SplitDateTime(TDateTime v, int64_t &days, int64_t &msOfDay)
{
    int64_t ms = std::llround(v * 86400000.0);
    days = ms / 86400000;
    msOfDay = ms % 86400000;
}

// 10000-01-01: the first day that has no four-digit year.
constexpr double kDateLimit = 2958466.0;

} // namespace

std::string XMLFloatToText(double v)
{
    char out[kXMLFloatChars];
    return std::string(out, XMLFloatToChars(v, out));
}

size_t XMLFloatToChars(double v, char *out)
{
    auto copy = [out](std::string_view t) {
        std::memcpy(out, t.data(), t.size());
        return t.size();
    };
    if (std::isnan(v)) return copy("NAN");
    if (std::isinf(v)) return copy(v > 0 ? "INF" : "-INF");
    if (v == 0) return copy("0");
    // 15 significant digits, rounded: the digits of "%.14e", written by
    // to_chars (the same text as printf, without its cost per number).
    char buf[40];
    const char *end = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14).ptr;
    const char *epos = std::find(static_cast<const char *>(buf), end, 'e');
    char digits[16];
    size_t nd = 0;
    digits[nd++] = buf[0];
    for (const char *p = buf + 2; p < epos && nd < sizeof digits; ++p) digits[nd++] = *p;
    int exp = 0;
    std::from_chars(epos + 1 + (epos[1] == '+' ? 1 : 0), end, exp);
    while (nd > 1 && digits[nd - 1] == '0') --nd;

    size_t n = 0;
    if (v < 0) out[n++] = '-';
    if (exp >= -5 && exp <= 14) {
        if (exp >= 0) {
            const size_t intDigits = size_t(exp + 1);
            for (size_t i = 0; i < intDigits; ++i) out[n++] = i < nd ? digits[i] : '0';
            if (nd > intDigits) {
                out[n++] = '.';
                for (size_t i = intDigits; i < nd; ++i) out[n++] = digits[i];
            }
        } else {
            out[n++] = '0';
            out[n++] = '.';
            for (int i = 0; i < -exp - 1; ++i) out[n++] = '0';
            for (size_t i = 0; i < nd; ++i) out[n++] = digits[i];
        }
    } else {
        out[n++] = digits[0];
        if (nd > 1) {
            out[n++] = '.';
            for (size_t i = 1; i < nd; ++i) out[n++] = digits[i];
        }
        out[n++] = 'E';
        n = size_t(std::to_chars(out + n, out + kXMLFloatChars, exp).ptr - out);
    }
    return n;
}

double XMLTextToFloat(const std::string &text)
{
    std::string s = TrimBlanks(text);
    if (SameText(s, "NAN")) return std::nan("");
    if (SameText(s, "INF")) return HUGE_VAL;
    if (SameText(s, "-INF")) return -HUGE_VAL;
    double v;
    return ParseFloat(s, v) ? v : 0.0;
}

int64_t XMLTextToInt64(const std::string &text)
{
    int64_t v;
    return ParseInt64(text, v) ? v : 0;
}

int32_t XMLTextToInteger(const std::string &text)
{
    int64_t v;
    if (!ParseInt64(text, v) || v < INT32_MIN || v > INT32_MAX) return 0;
    return int32_t(v);
}

bool XMLTextToBoolean(const std::string &text)
{
    std::string s = TrimBlanks(text);
    if (SameText(s, "True")) return true;
    if (SameText(s, "False")) return false;
    double d;
    return ParseFloat(s, d) && d != 0;
}

std::string FormatXMLDate(TDateTime Value)
{
    DateParts d = DecodeDate(Value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4d-%.2d-%.2d", d.year, d.month, d.day);
    return buf;
}

std::string FormatXMLTime(TDateTime Value)
{
    TimeParts t = DecodeTime(Value);
    char buf[32];
    if (t.msec != 0)
        std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d.%.3d", t.hour, t.minute, t.second, t.msec);
    else
        std::snprintf(buf, sizeof buf, "%.2d:%.2d:%.2d", t.hour, t.minute, t.second);
    return buf;
}

std::string XMLDateTimeToText(TDateTime v)
{
    if (!(v > 0) || !(v < kDateLimit)) return "";
    // Date and time are told apart at the millisecond the text keeps, so that
    // a value read back writes the same text again.
    int64_t days, ms;
    SplitDateTime(v, days, ms);
    if (days == 0 && ms == 0) return "";
    if (days == 0) return FormatXMLTime(v);
    if (ms == 0) return FormatXMLDate(v);
    return FormatXMLDate(v) + "T" + FormatXMLTime(v);
}

namespace {

bool AllDigits(const std::string &s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Strict: only the shapes the writer produces ("yyyy-mm-dd", "hh:nn:ss",
// either with ".zzz", the two joined by "T"), every field digits alone.
bool ParseXMLDateTime(const std::string &text, TDateTime &value, bool strict)
{
    if (text.empty()) {
        value = 0;
        return true;
    }
    if (text[0] == '-') {
        if (strict) return false;
        value = 0;
        return true;
    }
    auto field = [strict](const std::string &f, int64_t &v) { return (!strict || AllDigits(f)) && ParseInt64(f, v); };
    std::string rest = text;
    TDateTime date = 0;
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon > 2) {
        // A date first: year before the first '-', then two-character month and day.
        size_t dash = text.find('-');
        std::string ys = dash == std::string::npos ? "" : text.substr(0, dash);
        size_t p = dash == std::string::npos ? 0 : dash + 1;
        std::string ms = p < text.size() ? text.substr(p, 2) : "";
        std::string ds = p + 3 < text.size() ? text.substr(p + 3, 2) : "";
        int64_t y, m, d;
        if (!field(ys, y) || !field(ms, m) || !field(ds, d)) return false;
        if (strict && text[p + 2] != '-') return false;
        if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
        if (!TryEncodeDate(int(y), int(m), int(d), date)) return false;
        size_t cut = p + 6;  // the date and the character behind it
        if (strict && p + 5 < text.size() && (text[p + 5] != 'T' || cut == text.size())) return false;
        rest = cut < text.size() ? text.substr(cut) : "";
    }
    TDateTime time = 0;
    if (!rest.empty()) {
        if (strict && (rest.size() < 8 || rest[2] != ':' || rest[5] != ':' ||
                       (rest.size() > 8 && (rest[8] != '.' || !AllDigits(rest.substr(9))))))
            return false;
        int64_t h, n, s = 0;
        if (!field(rest.substr(0, 2), h)) return false;
        if (rest.size() < 4 || !field(rest.substr(3, 2), n)) return false;
        if (rest.size() < 7 || !field(rest.substr(6, 2), s)) {
            if (strict) return false;
            s = 0;
        }
        int64_t msec = 0;
        if (rest.size() > 9 && rest[8] == '.') {
            size_t e = 9;
            while (e < rest.size() && rest[e] >= '0' && rest[e] <= '9') ++e;
            if (e > 9) {
                // The digits scaled to milliseconds, ties to even.
                double frac = std::strtod(("0." + rest.substr(9, e - 9)).c_str(), nullptr);
                msec = int64_t(std::nearbyint(frac * 1000.0));
            }
        }
        if (h < 0 || h > 23 || n < 0 || n > 59 || s < 0 || s > 59 || msec < 0 || msec > 999) return false;
        if (!TryEncodeTime(int(h), int(n), int(s), int(msec), time)) return false;
    }
    value = date + time;
    return true;
}

} // namespace

TDateTime XMLTextToDateTime(const std::string &text)
{
    TDateTime v;
    return ParseXMLDateTime(text, v, false) ? v : 0;
}

bool TryXMLTextToDateTime(const std::string &Text, TDateTime &Value) { return ParseXMLDateTime(Text, Value, true); }

bool TryXMLTextToFloat(const std::string &Text, double &Value)
{
    const std::string_view s = TrimmedView(Text);
    const bool special = MaySpellSpecial(s);
    double v;
    if (special && SameText(std::string(s), "NAN")) v = std::nan("");
    else if (special && SameText(std::string(s), "INF")) v = HUGE_VAL;
    else if (special && SameText(std::string(s), "-INF")) v = -HUGE_VAL;
    else {
        if (!ParseFloat(s, v)) return false;
        if (std::isinf(v)) {
            // Beyond the range of a double; only the largest double, written
            // with 15 digits, rounds up past it and reads as itself again.
            if (std::fabs(std::strtold(std::string(s).c_str(), nullptr)) > 1.79769313486232E308L) return false;
            v = std::copysign(std::numeric_limits<double>::max(), v);
        }
    }
    Value = v;
    return true;
}

bool TryXMLTextToInt64(const std::string &Text, int64_t &Value) { return ParseInt64(Text, Value); }

bool TryXMLTextToBoolean(const std::string &Text, bool &Value)
{
    const std::string s = TrimBlanks(Text);
    // "True" and "False" in any case; digits never spell them.
    const bool word = !s.empty() && !((s[0] >= '0' && s[0] <= '9') || s[0] == '.' || s[0] == '-' || s[0] == '+');
    double d;
    if (word && SameText(s, "True")) Value = true;
    else if (word && SameText(s, "False")) Value = false;
    else if (ParseFloat(s, d)) Value = d != 0;
    else return false;
    return true;
}

void RaiseInvalidXMLValue(const std::string &Name, const std::string &Text)
{
    throw EXMLError("Valore non valido per " + Name + ": " + Text);
}

// ---------------------------------------------------------------------------
// Node routines

bool IsXMLElement(const IXMLNodePtr &Node)
{
    if (!Node) return false;
    _xmlNode *n = Node->GetDOMNode();
    return n && n->type == XML_ELEMENT_NODE;
}

std::string XMLNodeName(const IXMLNodePtr &Node) { return Node->GetName(); }

std::string XMLNodeText(const IXMLNodePtr &Node) { return Node->GetText(); }

void SetXMLNodeText(const IXMLNodePtr &Node, const std::string &Text)
{
    // A stream element takes its text once, before any child; anything else
    // makes the caller write through the DOM.
    if (IsXMLStreamNode(Node)) {
        Node->SetText(Text);
        return;
    }
    // The text replaces whatever the element held, child elements included.
    int n = Node->GetChildCount();
    bool holdsValue = n == 0 || (n == 1 && Node->GetChild(0)->GetDOMNode()->type == XML_TEXT_NODE);
    if (!holdsValue)
        for (int i = n - 1; i >= 0; --i) Node->GetChild(i)->Delete();
    Node->SetText(Text);
}

int32_t XMLTextAsInteger(const std::string &Name, const std::string &Text)
{
    int64_t v;
    if (!TryXMLTextToInt64(Text, v) || v < INT32_MIN || v > INT32_MAX) RaiseInvalidXMLValue(Name, Text);
    return int32_t(v);
}

double XMLTextAsFloat(const std::string &Name, const std::string &Text)
{
    double v;
    if (!TryXMLTextToFloat(Text, v)) RaiseInvalidXMLValue(Name, Text);
    return v;
}

void SetXMLNodeInteger(const IXMLNodePtr &Node, int32_t Value) { SetXMLNodeText(Node, std::to_string(Value)); }
void SetXMLNodeInt64(const IXMLNodePtr &Node, int64_t Value) { SetXMLNodeText(Node, std::to_string(Value)); }
void SetXMLNodeBoolean(const IXMLNodePtr &Node, bool Value) { SetXMLNodeText(Node, Value ? "1" : "0"); }
void SetXMLNodeFloat(const IXMLNodePtr &Node, double Value) { SetXMLNodeText(Node, XMLFloatToText(Value)); }
void SetXMLNodeDateTime(const IXMLNodePtr &Node, TDateTime Value) { SetXMLNodeText(Node, XMLDateTimeToText(Value)); }

IXMLNodePtr FindXMLChild(const IXMLNodePtr &Parent, const std::string &Name)
{
    IXMLNodePtr c = Parent->FindChild(Name);
    return IsXMLElement(c) ? c : nullptr;
}

IXMLNodePtr AppendXMLChild(const IXMLNodePtr &Parent, const std::string &Name) { return Parent->AddChild(Name); }

IXMLNodePtr GetOrCreateChildNode(const IXMLNodePtr &Parent, const std::string &Name)
{
    if (IXMLNodePtr c = FindXMLChild(Parent, Name)) return c;
    return AppendXMLChild(Parent, Name);
}

int XMLChildCount(const IXMLNodePtr &Node) { return Node->GetChildCount(); }

IXMLNodePtr XMLChild(const IXMLNodePtr &Node, int Index) { return Node->GetChild(Index); }

Variant XMLAttribute(const IXMLNodePtr &Node, const std::string &Name)
{
    if (!Node->HasAttribute(Name)) return Variant::Null();
    return Variant(Node->GetAttribute(Name)->GetText());
}

void SetXMLAttribute(const IXMLNodePtr &Node, const std::string &Name, const std::string &Value)
{
    Node->SetAttribute(Name, Variant(Value));
}

void RemoveXMLNode(const IXMLNodePtr &Node)
{
    if (Node && Node->GetParent()) Node->Delete();
}

int32_t VariantToIntDef(const Variant &V)
{
    if (V.IsNullOrEmpty()) return 0;
    if (V.Type() == VarType::Integer) return V.AsInteger();
    return XMLTextToInteger(V.AsString());
}

int32_t XMLAttributeAsInteger(const TXMLStreamReader &Reader, const std::string &Name, int32_t Default)
{
    std::string text;
    if (!Reader.Attribute(Name, text)) return Default;
    return XMLTextAsInteger(Name, text);
}

std::unique_ptr<TXMLDocument> CoDOMDocument60::Create()
{
    return std::make_unique<TXMLDocument>();
}

} // namespace kelvo::engine

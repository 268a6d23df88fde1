/*
 * Keeps one value, or one monthly series, for each service, together with the set of services in
 * effect. That set decides what is totalled, enumerated, saved, read and copied, while direct
 * access by service ignores it. In XML each service's element is named after the enclosing element
 * plus the service's letter, and both reading and writing build the names that way.
 */
#include "engine/core/Servizi.h"

namespace kelvo::engine {

namespace {

// Turns a service into an array index. An enum variable can hold a number outside its named
// values, so the range is checked before anything is indexed.
int CheckedOrdinal(TUNIServizio s)
{
    int i = int(s);
    if (i < 0 || i >= kServiziCount) throw EListError::IndexOutOfBounds(i);
    return i;
}

} // namespace

const char *ServizioLetter(TUNIServizio Servizio)
{
    static const char *const letters[kServiziCount] = {"h", "w", "c", "v", "l"};
    return letters[CheckedOrdinal(Servizio)];
}

// Advances to the next service in the set, passing over the others. Once the last position is
// reached the loop no longer runs, so further calls keep returning false.
bool TUNIServiziEnumerator::MoveNext()
{
    while (FPosition < kServiziCount - 1) {
        ++FPosition;
        if (FServizi.Contains(ServizioAt(FPosition))) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIServiziCollection) {}

// An empty set is taken to mean all services, so a collection is not left without any by default.
TUNIServiziCollection::TUNIServiziCollection(IXMLPersistent *AOwner, TUNIServizi AServizi)
    : TXMLPersistent(AOwner), FServizi(AServizi.Empty() ? kTuttiServizi : AServizi)
{
}

// An owner that offers IUNIServizi overrides the set stored here. It is asked on every call, so
// totals and XML follow a later change in the owner.
TUNIServizi TUNIServiziCollection::GetServizi() const
{
    if (auto owner = Supports<IUNIServizi>(GetOwner())) return owner->GetServizi();
    return FServizi;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIServiziDoubleCollection) {}

TUNIServiziDoubleCollection::TUNIServiziDoubleCollection(IXMLPersistent *AOwner, TUNIServizi AServizi)
    : TUNIServiziCollection(AOwner, AServizi)
{
    for (auto &s : FSeries) s = std::make_shared<TUNIDoubleCollection>();
}

// Clears the series of all services, in effect or not.
void TUNIServiziDoubleCollection::Clear()
{
    for (auto &s : FSeries) s->Clear();
}

// Returns the stored series itself, so changes made through it show in later totals. The service
// need not be in effect.
IUNIDoubleCollectionPtr TUNIServiziDoubleCollection::GetServizio(TUNIServizio Servizio) const
{
    return FSeries[CheckedOrdinal(Servizio)];
}

// Builds a new series on each call; changing the result does not affect the services. With "h" and
// "w" in effect, January values of 100 and 20 give 120, even if "c" holds 50. A NaN month in an
// added series makes that month of the total NaN.
IUNIDoubleCollectionPtr TUNIServiziDoubleCollection::GetTotale() const
{
    auto total = std::make_shared<TUNIDoubleCollection>();
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) total->Add(FSeries[i]);
    return total;
}

IUNIServiziEnumeratorPtr TUNIServiziDoubleCollection::GetEnumerator() const
{
    return std::make_shared<TUNIServiziEnumerator>(GetServizi());
}

void TUNIServiziDoubleCollection::SaveToXML(const IXMLNodePtr &Node)
{
    // Under an element named "Q", the service with letter "h" is saved as "Qh".
    const std::string base = XMLNodeName(Node);
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i)))
            FSeries[i]->SaveToXML(GetOrCreateChildNode(Node, base + ServizioLetter(ServizioAt(i))));
}

void TUNIServiziDoubleCollection::WriteXML(TXMLTextWriter &Writer)
{
    // Copied before any child is begun, so that all names build on the enclosing element's name.
    const std::string base = Writer.Name();
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) WriteXMLElement(Writer, base + ServizioLetter(ServizioAt(i)), *FSeries[i]);
}

namespace {
// Calls Read(i) for the first child element of each service in effect,
// named after the element with the service's letter.
template <class ReadFn>
void ReadServizi(TXMLStreamReader &R, TUNIServizi eff, ReadFn Read)
{
    // Must be taken before the loop moves the reader on, since Name() then gives the child's name.
    const std::string base = R.Name();
    std::string names[kServiziCount];
    bool seen[kServiziCount] = {};
    for (int i = 0; i < kServiziCount; ++i) names[i] = base + ServizioLetter(ServizioAt(i));
    TXMLChildren children(R);
    while (children.Next())
        for (int i = 0; i < kServiziCount; ++i)
            if (eff.Contains(ServizioAt(i)) && R.Is(names[i])) {
                if (!seen[i]) Read(i);
                seen[i] = true;
                break;
            }
}
} // namespace

// Series of services that have no element, or are not in effect, keep their values; in a series
// that is found, missing months become 0.
void TUNIServiziDoubleCollection::ReadXML(TXMLStreamReader &Reader)
{
    ReadServizi(Reader, GetServizi(), [&](int i) { FSeries[i]->ReadXML(Reader); });
}

// The source's set of services decides what is copied, not this object's own. Series outside it
// stay as they are, and the set itself is not copied here.
void TUNIServiziDoubleCollection::Assign(const IInterfacePtr &Source)
{
    auto *src = dynamic_cast<const TUNIServiziDoubleCollection *>(Source.get());
    if (!src) return;
    TUNIServizi eff = src->GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) FSeries[i]->Assign(src->FSeries[i]);
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIServiziDouble) {}

void TUNIServiziDouble::Clear()
{
    for (double &v : FValues) v = 0;
}

double TUNIServiziDouble::GetValue(TUNIServizio Servizio) const
{
    return FValues[CheckedOrdinal(Servizio)];
}

void TUNIServiziDouble::SetValue(TUNIServizio Servizio, double Value)
{
    FValues[CheckedOrdinal(Servizio)] = Value;
}

// A plain sum: one NaN among the services in effect makes the total NaN, while a NaN outside the
// set has no influence.
double TUNIServiziDouble::GetTotale() const
{
    double total = 0;
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) total += FValues[i];
    return total;
}

void TUNIServiziDouble::SaveToXML(const IXMLNodePtr &Node)
{
    const std::string base = XMLNodeName(Node);
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i)))
            SetXMLNodeFloat(GetOrCreateChildNode(Node, base + ServizioLetter(ServizioAt(i))), FValues[i]);
}

void TUNIServiziDouble::WriteXML(TXMLTextWriter &Writer)
{
    const std::string base = Writer.Name();
    TUNIServizi eff = GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) {
            Writer.Begin(base + ServizioLetter(ServizioAt(i)));
            WriteXMLFloat(Writer, FValues[i]);
            Writer.End();
        }
}

// Nothing is zeroed beforehand, so a service without an element keeps its present value.
void TUNIServiziDouble::ReadXML(TXMLStreamReader &Reader)
{
    ReadServizi(Reader, GetServizi(), [&](int i) {
        const std::string t = Reader.Text();
        FValues[i] = XMLTextAsFloat(Reader.Name(), t);
    });
}

// A null source or one of another class changes nothing. Otherwise values are copied for the
// services in effect in the source.
void TUNIServiziDouble::Assign(const IInterfacePtr &Source)
{
    auto *src = dynamic_cast<const TUNIServiziDouble *>(Source.get());
    if (!src) return;
    TUNIServizi eff = src->GetServizi();
    for (int i = 0; i < kServiziCount; ++i)
        if (eff.Contains(ServizioAt(i))) FValues[i] = src->FValues[i];
}

} // namespace kelvo::engine

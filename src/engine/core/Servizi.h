#pragma once
// Per-service values: primary energy, electricity, generation and emissions
// are accounted separately for heating, hot water, cooling, ventilation and
// lighting. A container covers a set of services: the set given when it was
// created or, when its owner is a plant or generator that declares its own
// services (IUNIServizi), the owner's services at the moment of use.

#include "engine/core/Series.h"

namespace kelvo::engine {

enum class TUNIServizio : uint8_t {
    ueServizioRiscaldamento = 0,   // heating, "h"
    ueServizioAcquaCalda = 1,      // hot water, "w"
    ueServizioRaffrescamento = 2,  // cooling, "c"
    ueServizioVentilazione = 3,    // ventilation, "v"
    ueServizioIlluminazione = 4,   // lighting, "l"
};
using TUNIServizi = TSet<TUNIServizio>;

inline constexpr int kServiziCount = 5;
inline constexpr TUNIServizi kTuttiServizi = TUNIServizi::FromBits(0x1F);

inline TUNIServizio ServizioAt(int ordinal) { return TUNIServizio(uint8_t(ordinal)); }
// The letter that names the service in XML.
const char *ServizioLetter(TUNIServizio Servizio);

// Implemented by heating plants and generators to publish the services they provide.
class IUNIServizi : public virtual IInterface {
public:
    virtual TUNIServizi GetServizi() const = 0;
};

class IUNIServiziEnumerator : public virtual IInterface {
public:
    virtual TUNIServizio GetCurrent() const = 0;
    virtual bool MoveNext() = 0;
    virtual void Reset() = 0;
};
using IUNIServiziEnumeratorPtr = std::shared_ptr<IUNIServiziEnumerator>;

class IUNIServiziDoubleCollection : public virtual IInterface {
public:
    // Clears all five series, covered or not.
    virtual void Clear() = 0;
    // The series of that service (any of the five), changed in place by callers.
    virtual IUNIDoubleCollectionPtr GetServizio(TUNIServizio Servizio) const = 0;
    // A new series: the month-by-month sum over the effective services.
    virtual IUNIDoubleCollectionPtr GetTotale() const = 0;
    virtual IUNIServiziEnumeratorPtr GetEnumerator() const = 0;
};
using IUNIServiziDoubleCollectionPtr = std::shared_ptr<IUNIServiziDoubleCollection>;

class IUNIServiziDouble : public virtual IInterface {
public:
    virtual void Clear() = 0;
    virtual double GetValue(TUNIServizio Servizio) const = 0;
    virtual void SetValue(TUNIServizio Servizio, double Value) = 0;
    // The sum over the effective services.
    virtual double GetTotale() const = 0;
};
using IUNIServiziDoublePtr = std::shared_ptr<IUNIServiziDouble>;

// Walks the services of a set in order.
class TUNIServiziEnumerator : public TInterfacedObject, public virtual IUNIServiziEnumerator {
public:
    explicit TUNIServiziEnumerator(TUNIServizi AServizi) : FServizi(AServizi) {}
    TUNIServizio GetCurrent() const override { return ServizioAt(FPosition < 0 ? 0 : FPosition); }
    bool MoveNext() override;
    void Reset() override { FPosition = -1; }

private:
    TUNIServizi FServizi;
    int FPosition = -1;
};

class TUNIServiziCollection : public TXMLPersistent {
    KELVO_PERSISTENT(TUNIServiziCollection, TXMLPersistent)
public:
    // An empty set stands for all five services.
    explicit TUNIServiziCollection(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});
    explicit TUNIServiziCollection(TUNIServizi AServizi) : TUNIServiziCollection(nullptr, AServizi) {}

    // The services given at construction.
    TUNIServizi Servizi() const { return FServizi; }
    // The effective services: the owner's when it declares its own, else Servizi.
    TUNIServizi GetServizi() const;

private:
    TUNIServizi FServizi;
};

class TUNIServiziDoubleCollection : public TUNIServiziCollection, public virtual IUNIServiziDoubleCollection {
    KELVO_PERSISTENT(TUNIServiziDoubleCollection, TUNIServiziCollection)
public:
    explicit TUNIServiziDoubleCollection(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});
    explicit TUNIServiziDoubleCollection(TUNIServizi AServizi) : TUNIServiziDoubleCollection(nullptr, AServizi) {}

    void Clear() override;
    IUNIDoubleCollectionPtr GetServizio(TUNIServizio Servizio) const override;
    IUNIDoubleCollectionPtr GetTotale() const override;
    IUNIServiziEnumeratorPtr GetEnumerator() const override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    std::shared_ptr<TUNIDoubleCollection> FSeries[kServiziCount];
};

class TUNIServiziDouble : public TUNIServiziCollection, public virtual IUNIServiziDouble {
    KELVO_PERSISTENT(TUNIServiziDouble, TUNIServiziCollection)
public:
    explicit TUNIServiziDouble(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {})
        : TUNIServiziCollection(AOwner, AServizi)
    {
    }
    explicit TUNIServiziDouble(TUNIServizi AServizi) : TUNIServiziDouble(nullptr, AServizi) {}

    void Clear() override;
    double GetValue(TUNIServizio Servizio) const override;
    void SetValue(TUNIServizio Servizio, double Value) override;
    double GetTotale() const override;

    void ReadXML(TXMLStreamReader &Reader) override;
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void Assign(const IInterfacePtr &Source) override;

private:
    double FValues[kServiziCount] = {0, 0, 0, 0, 0};
};

} // namespace kelvo::engine

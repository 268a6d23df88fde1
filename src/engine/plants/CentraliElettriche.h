#pragma once
// Electric plants with their photovoltaic generators, and the link that a
// heating plant or a zone keeps to one electric plant. A plant adds up its
// generators' monthly production and allocates it, month by month, to the
// electricity demand of the zones and heating plants linked to it: what is
// used on site, the demand left uncovered, the production left over, and how
// the left-over splits over the year into electricity redelivered to the
// site and electricity exported. Each linked zone and heating plant gets its
// share per service back through its link, from which the zones compute
// their delivered and primary energy.

#include "engine/core/Collections.h"
#include "engine/core/Main.h"
#include "engine/core/Servizi.h"
#include "engine/plants/GeneratoriFotovoltaico.h"

namespace kelvo::engine {

class IUNICentraleTermica;
// Heating plants, by reference.
using IUNICentraliTermicheList = IUNIListOf<IUNICentraleTermica>;
using IUNICentraliTermicheListPtr = std::shared_ptr<IUNICentraliTermicheList>;

class IUNICentraleElettrica;
class IUNICentraliElettriche;
class IUNICentraleElettricaItem;
using IUNICentraleElettricaPtr = std::shared_ptr<IUNICentraleElettrica>;
using IUNICentraliElettrichePtr = std::shared_ptr<IUNICentraliElettriche>;
using IUNICentraleElettricaItemPtr = std::shared_ptr<IUNICentraleElettricaItem>;

class IUNICentraleElettrica : public virtual IUNICollectionItem {
public:
    // The engine above the plant; nullptr outside one.
    virtual IUNIEnginePtr GetEngine() const = 0;
    virtual IUNIGeneratoriFVPtr GetGeneratori() const = 0;
    // New lists, in the engine's order, of the zones (only the calculated
    // ones when SoloCalcolate) and of the heating plants whose link names this plant.
    virtual IUNIZoneTermicheListPtr GetZoneTermiche(bool SoloCalcolate) const = 0;
    virtual IUNICentraliTermicheListPtr GetCentraliTermiche() const = 0;
    // Monthly kWh: production, demand per service, self-consumption, demand
    // not covered, production left over, and of that the part redelivered
    // on the yearly balance and the part exported.
    virtual IUNIDoubleCollectionPtr GetQelprod() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelin() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelused() const = 0;
    virtual IUNIDoubleCollectionPtr GetQeldelgross() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelsurplus() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelrdel() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelexp() const = 0;
    // Production and allocation; runs after the zones' electricity step.
    virtual void Calcola() = 0;
};

class IUNICentraliElettriche : public virtual IUNICollectionOf<IUNICentraleElettrica> {};

// A link to an electric plant with the produced electricity it receives.
class IUNICentraleElettricaItem : public virtual IInterface {
public:
    // The engine's electric plant named by the link; nullptr when none.
    virtual IUNICentraleElettricaPtr GetCentraleElettrica() const = 0;
    // nullptr detaches.
    virtual void SetCentraleElettrica(const IUNICentraleElettricaPtr &Value) = 0;
    // The owner's shares per service of the plant's self-consumed,
    // redelivered, left-over and exported electricity, and of the self-consumed for appliances.
    virtual IUNIServiziDoubleCollectionPtr GetQelused() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelusedApp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelrdel() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelsurplus() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelexp() const = 0;
    // The ID the link holds: 0 when not linked.
    virtual int32_t GetIDCentraleElettrica() const = 0;
};

class TUNICentraleElettrica : public TUNICollectionItem, public virtual IUNICentraleElettrica {
    KELVO_PERSISTENT(TUNICentraleElettrica, TUNICollectionItem)
public:
    static std::string ItemName() { return "CentraleElettrica"; }
    explicit TUNICentraleElettrica(IXMLPersistent *ACollection = nullptr);

    IUNIEnginePtr GetEngine() const override;
    IUNIGeneratoriFVPtr GetGeneratori() const override { return FGeneratori; }
    IUNIZoneTermicheListPtr GetZoneTermiche(bool SoloCalcolate) const override;
    IUNICentraliTermicheListPtr GetCentraliTermiche() const override;
    IUNIDoubleCollectionPtr GetQelprod() const override { return FQelprod; }
    IUNIServiziDoubleCollectionPtr GetQelin() const override { return FQelin; }
    // The linked zones' appliance demand (no service).
    IUNIDoubleCollectionPtr GetQelinApp() const { return FQelinApp; }
    IUNIDoubleCollectionPtr GetQelused() const override { return FQelused; }
    IUNIDoubleCollectionPtr GetQeldelgross() const override { return FQeldelgross; }
    IUNIDoubleCollectionPtr GetQelsurplus() const override { return FQelsurplus; }
    IUNIDoubleCollectionPtr GetQelrdel() const override { return FQelrdel; }
    IUNIDoubleCollectionPtr GetQelexp() const override { return FQelexp; }
    void Calcola() override;

protected:
    // The demand of the linked zones and heating plants, the monthly
    // balance, the yearly netting and the shares of the links.
    void CalcolaRipartizione();

private:
    std::shared_ptr<TUNIGeneratoriFV> FGeneratori;
    std::shared_ptr<TUNIDoubleCollection> FQelprod;
    std::shared_ptr<TUNIServiziDoubleCollection> FQelin;
    std::shared_ptr<TUNIDoubleCollection> FQelinApp, FQelused, FQeldelgross, FQelsurplus, FQelrdel, FQelexp;
};

class TUNICentraliElettriche : public TUNICollection, public virtual IUNICentraliElettriche {
    KELVO_PERSISTENT(TUNICentraliElettriche, TUNICollection)
public:
    explicit TUNICentraliElettriche(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICentraleElettrica>())
    {
    }
};

class TUNICentraleElettricaItem : public TXMLPersistent, public virtual IUNICentraleElettricaItem {
    KELVO_PERSISTENT(TUNICentraleElettricaItem, TXMLPersistent)
public:
    // AOwner: the heating plant or zone that holds the link.
    explicit TUNICentraleElettricaItem(IXMLPersistent *AOwner = nullptr);

    IUNICentraleElettricaPtr GetCentraleElettrica() const override;
    void SetCentraleElettrica(const IUNICentraleElettricaPtr &Value) override;
    IUNIServiziDoubleCollectionPtr GetQelused() const override { return FQelused; }
    IUNIDoubleCollectionPtr GetQelusedApp() const override { return FQelusedApp; }
    IUNIServiziDoubleCollectionPtr GetQelrdel() const override { return FQelrdel; }
    IUNIServiziDoubleCollectionPtr GetQelsurplus() const override { return FQelsurplus; }
    IUNIServiziDoubleCollectionPtr GetQelexp() const override { return FQelexp; }
    int32_t GetIDCentraleElettrica() const override { return FID; }

private:
    int32_t FID = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQelused;
    std::shared_ptr<TUNIDoubleCollection> FQelusedApp;
    std::shared_ptr<TUNIServiziDoubleCollection> FQelrdel, FQelsurplus, FQelexp;
};

} // namespace kelvo::engine

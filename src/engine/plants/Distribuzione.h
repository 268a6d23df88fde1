#pragma once
// A distribution network of one service: the pipes or ducts between a
// plant's generation and the terminals of a zone. A plant keeps its own
// networks; each system of a zone owns one, created with the zone as its
// owner and the system's service. The zone systems hand it the heat their
// terminals need; the network answers with its supply, return and mean
// temperatures, the energy that enters it and its auxiliary electricity.
//
// A plant's secondary networks are items (TUNIDistribuzioneItem) of a list
// per service that wrap a network with an ID, the ID a zone's plant link
// names.
//
// The network's own calculations belong to the plants' calculation, which
// is not part of this folder yet: they raise an error naming themselves.
// Both are virtual, and the zone systems create their network through a
// replaceable factory, so that a test can put a network of its own there.

#include "engine/core/Collections.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"

#include <functional>

namespace kelvo::engine {

class IUNIDistribuzione : public virtual IInterface {
public:
    // The service the network carries (one of heating, hot water, cooling).
    virtual TUNIServizi GetServizi() const = 0;
    virtual void SetServizi(TUNIServizi Value) = 0;
    // Heat carriers in the network: water, air or both.
    virtual TUNIFluidiTermovettori GetFluidoTermovettore() const = 0;
    virtual void SetFluidoTermovettore(TUNIFluidiTermovettori Value) = 0;
    // Design supply and return temperatures, degrees C.
    virtual double GetTfdes() const = 0;
    virtual void SetTfdes(double Value) = 0;
    virtual double GetTrdes() const = 0;
    virtual void SetTrdes(double Value) = 0;
    // Monthly supply, return and mean water temperatures, degrees C.
    virtual IUNIDoubleCollectionPtr GetTf() const = 0;
    virtual IUNIDoubleCollectionPtr GetTr() const = 0;
    virtual IUNIDoubleCollectionPtr GetTavg() const = 0;
    // Monthly auxiliary electricity of the air distribution, kWh.
    virtual IUNIDoubleCollectionPtr GetQdauxa() const = 0;

    // Fills D month by month with the energy that enters the network to
    // deliver Qdout (kWh), and Qdaux with its auxiliary electricity (kWh);
    // Pedes is the terminals' design power (W), Ti the room temperature.
    virtual void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                                const IUNIDoubleCollectionPtr &Qdaux, double Pedes, double Ti) = 0;
    // Sets Tf, Tr and Tavg of the months the network runs from the part load
    // Qdout / (Pedes x hours), the terminals' emission exponent n and the
    // room temperature Ti.
    virtual void CalcolaTemperature(const IUNIDoubleCollectionPtr &Qdout, double Pedes, double n, double Ti) = 0;
};
using IUNIDistribuzionePtr = std::shared_ptr<IUNIDistribuzione>;

// A secondary network of a plant, with the ID the zones' links name.
class IUNIDistribuzioneItem : public virtual IUNICollectionItem {
public:
    virtual IUNIDistribuzionePtr GetDistribuzione() const = 0;
};
using IUNIDistribuzioneItemPtr = std::shared_ptr<IUNIDistribuzioneItem>;

class IUNIDistribuzioneItems : public virtual IUNICollectionOf<IUNIDistribuzioneItem> {
public:
    // The service of the list's networks.
    virtual TUNIServizio GetServizio() const = 0;
};
using IUNIDistribuzioneItemsPtr = std::shared_ptr<IUNIDistribuzioneItems>;

class TUNIDistribuzione : public TXMLPersistent, public virtual IUNIDistribuzione {
    KELVO_PERSISTENT(TUNIDistribuzione, TXMLPersistent)
public:
    // A water network until told otherwise.
    explicit TUNIDistribuzione(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});

    TUNIServizi GetServizi() const override { return FServizi; }
    void SetServizi(TUNIServizi Value) override { FServizi = Value; }
    TUNIFluidiTermovettori GetFluidoTermovettore() const override { return FFluidoTermovettore; }
    void SetFluidoTermovettore(TUNIFluidiTermovettori Value) override { FFluidoTermovettore = Value; }
    double GetTfdes() const override { return FTfdes; }
    void SetTfdes(double Value) override { FTfdes = Value; }
    double GetTrdes() const override { return FTrdes; }
    void SetTrdes(double Value) override { FTrdes = Value; }
    IUNIDoubleCollectionPtr GetTf() const override { return FTf; }
    IUNIDoubleCollectionPtr GetTr() const override { return FTr; }
    IUNIDoubleCollectionPtr GetTavg() const override { return FTavg; }
    IUNIDoubleCollectionPtr GetQdauxa() const override { return FQdauxa; }

    void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                        const IUNIDoubleCollectionPtr &Qdaux, double Pedes, double Ti) override;
    void CalcolaTemperature(const IUNIDoubleCollectionPtr &Qdout, double Pedes, double n, double Ti) override;

    // What the file keeps: the water side's data only with water, the air side's only with air.
    bool HasAcqua() const { return FFluidoTermovettore.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua); }
    bool HasAria() const { return FFluidoTermovettore.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria); }

private:
    TUNIServizi FServizi;
    TUNIFluidiTermovettori FFluidoTermovettore;
    double FTfdes = 0, FTrdes = 0;
    std::shared_ptr<TUNIDoubleCollection> FTf, FTr, FTavg, FQdauxa;
};

class TUNIDistribuzioneItem : public TUNICollectionItem, public virtual IUNIDistribuzioneItem {
    KELVO_PERSISTENT(TUNIDistribuzioneItem, TUNICollectionItem)
public:
    // The network belongs to the plant that owns the list, for the list's service.
    explicit TUNIDistribuzioneItem(IXMLPersistent *ACollection = nullptr);
    IUNIDistribuzionePtr GetDistribuzione() const override { return FDistribuzione; }

private:
    std::shared_ptr<TUNIDistribuzione> FDistribuzione;
};

// The secondary networks of one service of a plant.
class TUNIDistribuzioneItems : public TUNICollection, public virtual IUNIDistribuzioneItems {
    KELVO_PERSISTENT(TUNIDistribuzioneItems, TUNICollection)
public:
    explicit TUNIDistribuzioneItems(IXMLPersistent *AOwner = nullptr,
                                    TUNIServizio AServizio = TUNIServizio::ueServizioRiscaldamento);
    TUNIServizio GetServizio() const override { return FServizio; }

private:
    TUNIServizio FServizio;
};

// How the zone systems make their network: owner and service.
using TUNIDistribuzioneFactory =
    std::function<std::shared_ptr<TUNIDistribuzione>(IXMLPersistent *AOwner, TUNIServizi Servizi)>;
// A network from the factory in use (a TUNIDistribuzione unless one was set).
std::shared_ptr<TUNIDistribuzione> CreaDistribuzione(IXMLPersistent *AOwner, TUNIServizi Servizi);
// Replaces the factory (nullptr restores the plain network); the previous one is returned.
TUNIDistribuzioneFactory SetDistribuzioneFactory(TUNIDistribuzioneFactory Factory);

} // namespace kelvo::engine

#pragma once
// A distribution network of one service: the pipes or ducts between a
// plant's generation and the terminals of a zone. A plant keeps its own
// networks; each system of a zone owns one, created with the zone as its
// owner and the system's service. The zone systems hand it the heat their
// terminals need; the network answers with its supply, return and mean
// temperatures, the energy that enters it and its auxiliary electricity.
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

class IUNIDistribuzione : public virtual IUNICollectionItem {
public:
    // The service the network carries (one of heating, hot water, cooling).
    virtual TUNIServizi GetServizi() const = 0;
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

class IUNIDistribuzioni : public virtual IUNICollectionOf<IUNIDistribuzione> {};
using IUNIDistribuzioniPtr = std::shared_ptr<IUNIDistribuzioni>;

class TUNIDistribuzione : public TUNICollectionItem, public virtual IUNIDistribuzione {
    KELVO_PERSISTENT(TUNIDistribuzione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Distribuzione"; }
    explicit TUNIDistribuzione(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});

    TUNIServizi GetServizi() const override { return FServizi; }
    // The service of a network a collection made by its element name.
    void SetServizi(TUNIServizi Value) { FServizi = Value; }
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

private:
    TUNIServizi FServizi;
    TUNIFluidiTermovettori FFluidoTermovettore;
    double FTfdes = 0, FTrdes = 0;
    std::shared_ptr<TUNIDoubleCollection> FTf, FTr, FTavg, FQdauxa;
};

// The networks of one service of a plant (its secondary distributions).
class TUNIDistribuzioni : public TUNICollection, public virtual IUNIDistribuzioni {
    KELVO_PERSISTENT(TUNIDistribuzioni, TUNICollection)
public:
    explicit TUNIDistribuzioni(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});
    TUNIServizi Servizi() const { return FServizi; }
    // Loaded networks carry the collection's service too.
    void LoadFromXML(const IXMLNodePtr &Node) override;

protected:
    // New networks carry the collection's service.
    IUNICollectionItemPtr DoAdd() override;

private:
    TUNIServizi FServizi;
};

// How the zone systems make their network: owner and service.
using TUNIDistribuzioneFactory =
    std::function<std::shared_ptr<TUNIDistribuzione>(IXMLPersistent *AOwner, TUNIServizi Servizi)>;
// A network from the factory in use (a TUNIDistribuzione unless one was set).
std::shared_ptr<TUNIDistribuzione> CreaDistribuzione(IXMLPersistent *AOwner, TUNIServizi Servizi);
// Replaces the factory (nullptr restores the plain network); the previous one is returned.
TUNIDistribuzioneFactory SetDistribuzioneFactory(TUNIDistribuzioneFactory Factory);

} // namespace kelvo::engine

#include "engine/plants/Distribuzione.h"

#include <mutex>

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIDistribuzione)
{
    using T = TUNIDistribuzione;
    P.Add("FluidoTermovettore", &T::FFluidoTermovettore);
    P.Add("Tfdes", &T::FTfdes);
    P.Add("Trdes", &T::FTrdes);
    P.Add("Tf", &T::FTf);
    P.Add("Tr", &T::FTr);
    P.Add("Tavg", &T::FTavg);
    P.Add("Qdauxa", &T::FQdauxa);
}

TUNIDistribuzione::TUNIDistribuzione(IXMLPersistent *AOwner, TUNIServizi AServizi)
    : TUNICollectionItem(AOwner),
      FServizi(AServizi),
      FTf(std::make_shared<TUNIDoubleCollection>(this)),
      FTr(std::make_shared<TUNIDoubleCollection>(this)),
      FTavg(std::make_shared<TUNIDoubleCollection>(this)),
      FQdauxa(std::make_shared<TUNIDoubleCollection>(this))
{
}

void TUNIDistribuzione::CalcolaPerdite(const IUNIDoubleCollectionPtr &, const IUNIDoubleCollectionPtr &,
                                       const IUNIDoubleCollectionPtr &, double, double)
{
    throw EUNIException("Operazione non ancora disponibile: TUNIDistribuzione.CalcolaPerdite");
}

void TUNIDistribuzione::CalcolaTemperature(const IUNIDoubleCollectionPtr &, double, double, double)
{
    throw EUNIException("Operazione non ancora disponibile: TUNIDistribuzione.CalcolaTemperature");
}

KELVO_PROPERTIES(TUNIDistribuzioni) {}

TUNIDistribuzioni::TUNIDistribuzioni(IXMLPersistent *AOwner, TUNIServizi AServizi)
    : TUNICollection(AOwner, &ClassOf<TUNIDistribuzione>()), FServizi(AServizi)
{
}

IUNICollectionItemPtr TUNIDistribuzioni::DoAdd()
{
    IUNICollectionItemPtr item = TUNICollection::DoAdd();
    if (auto d = std::dynamic_pointer_cast<TUNIDistribuzione>(item)) d->SetServizi(FServizi);
    return item;
}

void TUNIDistribuzioni::LoadFromXML(const IXMLNodePtr &Node)
{
    TUNICollection::LoadFromXML(Node);
    for (const auto &item : FItems)
        if (auto d = std::dynamic_pointer_cast<TUNIDistribuzione>(item)) d->SetServizi(FServizi);
}

namespace {

std::mutex gFactoryLock;
TUNIDistribuzioneFactory gFactory;

} // namespace

std::shared_ptr<TUNIDistribuzione> CreaDistribuzione(IXMLPersistent *AOwner, TUNIServizi Servizi)
{
    TUNIDistribuzioneFactory factory;
    {
        std::lock_guard<std::mutex> lock(gFactoryLock);
        factory = gFactory;
    }
    if (factory)
        if (std::shared_ptr<TUNIDistribuzione> d = factory(AOwner, Servizi)) return d;
    return std::make_shared<TUNIDistribuzione>(AOwner, Servizi);
}

TUNIDistribuzioneFactory SetDistribuzioneFactory(TUNIDistribuzioneFactory Factory)
{
    std::lock_guard<std::mutex> lock(gFactoryLock);
    std::swap(gFactory, Factory);
    return Factory;
}

} // namespace kelvo::engine

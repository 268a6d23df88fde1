#include "engine/plants/Distribuzione.h"

#include <mutex>

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIDistribuzione)
{
    using T = TUNIDistribuzione;
    P.Add("FluidoTermovettore", &T::FFluidoTermovettore);
    P.Add("Tfdes", &T::FTfdes).Stored(&T::HasAcqua);
    P.Add("Trdes", &T::FTrdes).Stored(&T::HasAcqua);
    P.Add("Tf", &T::FTf).Stored(&T::HasAcqua);
    P.Add("Tr", &T::FTr).Stored(&T::HasAcqua);
    P.Add("Tavg", &T::FTavg).Stored(&T::HasAcqua);
    P.Add("Qdauxa", &T::FQdauxa).Stored(&T::HasAria);
}

TUNIDistribuzione::TUNIDistribuzione(IXMLPersistent *AOwner, TUNIServizi AServizi)
    : TXMLPersistent(AOwner),
      FServizi(AServizi),
      FFluidoTermovettore{TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua},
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

KELVO_PROPERTIES(TUNIDistribuzioneItem) { P.Add("Distribuzione", &TUNIDistribuzioneItem::FDistribuzione); }

TUNIDistribuzioneItem::TUNIDistribuzioneItem(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    IXMLPersistentPtr centrale = ACollection ? ACollection->GetOwner() : nullptr;
    auto *lista = dynamic_cast<TUNIDistribuzioneItems *>(ACollection);
    const TUNIServizi servizi = lista ? TUNIServizi{lista->GetServizio()} : TUNIServizi{};
    FDistribuzione = std::make_shared<TUNIDistribuzione>(centrale.get(), servizi);
}

KELVO_PROPERTIES(TUNIDistribuzioneItems) {}

TUNIDistribuzioneItems::TUNIDistribuzioneItems(IXMLPersistent *AOwner, TUNIServizio AServizio)
    : TUNICollection(AOwner, &ClassOf<TUNIDistribuzioneItem>()), FServizio(AServizio)
{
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

#include "engine/plants/CentraliTermiche.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

namespace {

[[noreturn]] void NonDisponibile(const char *Operazione)
{
    throw EUNIException(std::string("Operazione non ancora disponibile: ") + Operazione);
}

} // namespace

TUNIGeneratore::TUNIGeneratore(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FQgnin(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQgnaux(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQgnout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQpren(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      Fta(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNIGeneratore)
{
    using T = TUNIGeneratore;
    P.Add("Servizi", &T::FServizi);
    P.Add("Pnh", &T::FPnh);
    P.Add("Pnc", &T::FPnc);
    P.Add("Escludi", &T::FEscludi);
    P.Add("IDCombustibile", &T::FIDCombustibile);
    P.Add("Qgnin", &T::FQgnin);
    P.Add("Qgnaux", &T::FQgnaux);
    P.Add("Qgnout", &T::FQgnout);
    P.Add("Qpren", &T::FQpren);
    P.Add("Qelout", &T::FQelout);
    P.Add("ta", &T::Fta);
}

IUNICombustibilePtr TUNIGeneratore::GetCombustibile() const
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNIGeneratore *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    if (FIDCombustibile == 0) return engine->GetEnergiaElettrica();
    IUNICombustibiliPtr combustibili = engine->GetCombustibili();
    return combustibili ? combustibili->FindByID(FIDCombustibile) : nullptr;
}

void TUNIGeneratore::SetCombustibile(const IUNICombustibilePtr &Value)
{
    FIDCombustibile = Value ? Value->GetID() : 0;
}

const TPersistentClass *TUNIGeneratori::GetItemClass(const std::string &Name)
{
    return &ItemClassRegistry().FindClass(Name);
}

KELVO_PROPERTIES(TUNIGeneratori) {}

TUNICentraleTermica::TUNICentraleTermica(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FGeneratori(std::make_shared<TUNIGeneratori>(this)),
      FCentraleElettrica(std::make_shared<TUNICentraleElettricaItem>(this)),
      FUTA(std::make_shared<TUNIUTA>(this)),
      FQdout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQgnout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQaux(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelin(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelinusable(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FDistribuzioneRiscaldamento(
          std::make_shared<TUNIDistribuzione>(this, TUNIServizi{TUNIServizio::ueServizioRiscaldamento})),
      FDistribuzioneAcquaCalda(
          std::make_shared<TUNIDistribuzione>(this, TUNIServizi{TUNIServizio::ueServizioAcquaCalda})),
      FDistribuzioneRaffrescamento(
          std::make_shared<TUNIDistribuzione>(this, TUNIServizi{TUNIServizio::ueServizioRaffrescamento})),
      FDistribuzioneSecondariaRiscaldamento(
          std::make_shared<TUNIDistribuzioneItems>(this, TUNIServizio::ueServizioRiscaldamento)),
      FDistribuzioneSecondariaAcquaCalda(
          std::make_shared<TUNIDistribuzioneItems>(this, TUNIServizio::ueServizioAcquaCalda)),
      FDistribuzioneSecondariaRaffrescamento(
          std::make_shared<TUNIDistribuzioneItems>(this, TUNIServizio::ueServizioRaffrescamento))
{
}

KELVO_PROPERTIES(TUNICentraleTermica)
{
    using T = TUNICentraleTermica;
    P.Add("Generatori", &T::FGeneratori);
    P.Add("CentraleElettrica", &T::FCentraleElettrica);
    P.Add("HasUTA", &T::FHasUTA);
    P.Add("UTA", &T::FUTA);
    P.Add("RipartizioneRiscaldamento", &T::FRipartizioneRiscaldamento);
    P.Add("RipartizioneAcquaCalda", &T::FRipartizioneAcquaCalda);
    P.Add("RipartizioneRaffrescamento", &T::FRipartizioneRaffrescamento);
    P.Add("Sh", &T::FSh);
    P.Add("Vh", &T::FVh);
    P.Add("Sw", &T::FSw);
    P.Add("Vw", &T::FVw);
    P.Add("qve", &T::Fqve);
    P.Add("Qdout", &T::FQdout);
    P.Add("DistribuzioneRiscaldamento", &T::FDistribuzioneRiscaldamento).Stored(&T::IsRiscaldamento);
    P.Add("DistribuzioneSecondariaRiscaldamento", &T::FDistribuzioneSecondariaRiscaldamento)
        .Stored(&T::IsRiscaldamento);
    P.Add("DistribuzioneAcquaCalda", &T::FDistribuzioneAcquaCalda).Stored(&T::IsAcquaCalda);
    P.Add("DistribuzioneSecondariaAcquaCalda", &T::FDistribuzioneSecondariaAcquaCalda).Stored(&T::IsAcquaCalda);
    P.Add("DistribuzioneRaffrescamento", &T::FDistribuzioneRaffrescamento).Stored(&T::IsRaffrescamento);
    P.Add("DistribuzioneSecondariaRaffrescamento", &T::FDistribuzioneSecondariaRaffrescamento)
        .Stored(&T::IsRaffrescamento);
    P.Add("Qgnout", &T::FQgnout);
    P.Add("Qaux", &T::FQaux);
    P.Add("Qelin", &T::FQelin);
    P.Add("Qelinusable", &T::FQelinusable);
}

TUNIServizi TUNICentraleTermica::GetServizi() const
{
    TUNIServizi servizi;
    const IUNIGeneratori &generatori = *FGeneratori;
    for (int i = 0; i < generatori.GetCount(); ++i) servizi += generatori.GetItem(i)->GetServizi();
    return servizi;
}

bool TUNICentraleTermica::IsUTAAttiva() const
{
    return FHasUTA && FUTA->GetBatteriaRiscaldamento() &&
           GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento);
}

void TUNICentraleTermica::Prepara() { NonDisponibile("TUNICentraleTermica.Prepara"); }
void TUNICentraleTermica::PreparaGeneratori() { NonDisponibile("TUNICentraleTermica.PreparaGeneratori"); }
void TUNICentraleTermica::RipartisciFabbisogni() { NonDisponibile("TUNICentraleTermica.RipartisciFabbisogni"); }
void TUNICentraleTermica::Calcola() { NonDisponibile("TUNICentraleTermica.Calcola"); }
void TUNICentraleTermica::CalcolaRisultati() { NonDisponibile("TUNICentraleTermica.CalcolaRisultati"); }

KELVO_PROPERTIES(TUNICentraliTermiche) {}

} // namespace kelvo::engine

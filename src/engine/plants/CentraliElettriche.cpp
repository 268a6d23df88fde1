#include "engine/plants/CentraliElettriche.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

KELVO_PROPERTIES(TUNIGeneratoreFV)
{
    P.Add("CalcoloEsterno", &TUNIGeneratoreFV::FCalcoloEsterno);
    P.Add("TipoCalcolo", &TUNIGeneratoreFV::FTipoCalcolo);
    P.Add("SuperficieCaptazione", &TUNIGeneratoreFV::FSuperficieCaptazione);
    P.Add("FattorePotenzaPicco", &TUNIGeneratoreFV::FFattorePotenzaPicco);
    P.Add("PotenzaPicco", &TUNIGeneratoreFV::FPotenzaPicco);
}

void TUNIGeneratoreFV::ImpostaFattorePotenzaPicco(double Superficie, double Fattore)
{
    FTipoCalcolo = TUNIGeneratoreFotovoltaicoTipoCalcolo::ueGeneratoreUsaFattorePotenzaPicco;
    FSuperficieCaptazione = Superficie;
    FFattorePotenzaPicco = Fattore;
    FPotenzaPicco = Superficie * Fattore;
}

KELVO_PROPERTIES(TUNIGeneratoriFV) {}

TUNICentraleElettrica::TUNICentraleElettrica(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection), FGeneratoriFV(std::make_shared<TUNIGeneratoriFV>(this))
{
}

KELVO_PROPERTIES(TUNICentraleElettrica) { P.Add("GeneratoriFV", &TUNICentraleElettrica::FGeneratoriFV); }

void TUNICentraleElettrica::Calcola()
{
    throw EUNIException("Operazione non ancora disponibile: TUNICentraleElettrica.Calcola");
}

KELVO_PROPERTIES(TUNICentraliElettriche) {}

TUNICentraleElettricaItem::TUNICentraleElettricaItem(IXMLPersistent *AOwner)
    : TXMLPersistent(AOwner),
      FQelused(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelrdel(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelsurplus(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelexp(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelusedApp(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNICentraleElettricaItem)
{
    P.Add("IDCentraleElettrica", &TUNICentraleElettricaItem::FIDCentraleElettrica);
}

IUNICentraleElettricaPtr TUNICentraleElettricaItem::GetCentraleElettrica() const
{
    if (FIDCentraleElettrica == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNICentraleElettricaItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    IUNICentraliElettrichePtr centrali = engine->GetCentraliElettriche();
    return centrali ? centrali->FindByID(FIDCentraleElettrica) : nullptr;
}

void TUNICentraleElettricaItem::SetCentraleElettrica(const IUNICentraleElettricaPtr &Value)
{
    FIDCentraleElettrica = Value ? Value->GetID() : 0;
}

} // namespace kelvo::engine

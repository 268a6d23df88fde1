/*
 * Computes the monthly auxiliary energy of a heating plant's generators and publishes the state of
 * the plant and its generators under the names used in the engine's file. A generator finds its
 * plant by climbing through its collection, and its engine through the owners above it, so both
 * lookups can come back empty for a detached object. Calcola first runs the generator's own
 * calculation, then derives the pump energy from the running times and output it produced and from
 * the tanks and air-handling unit of the plant. The plant holds no service set of its own: it is
 * the union of what its generators serve, and that union also decides whether the air-handling
 * unit is used.
 */
#include "engine/plants/CentraliTermiche.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/ZoneTermiche.h"  // TUNITipoFlusso, published by the plant

namespace kelvo::engine {

// A new generator starts with heating and hot water, which already meets the rule that SetServizi
// enforces. All monthly series are created here and owned by the generator, so the calculation
// steps use them without null checks.
TUNIGeneratore::TUNIGeneratore(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FServizi{TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda},
      FQgnin(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQgnaux(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQgnout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQelout(std::make_shared<TUNIServiziDoubleCollection>(this)),
      Fta(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQpdaux(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQpren(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FQrec(std::make_shared<TUNIServiziDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNIGeneratore)
{
    using T = TUNIGeneratore;
    // The quoted names identify the values in the engine's file; a member can be renamed freely,
    // but changing its quoted name breaks the match with files already written.
    P.Add("Pnh", &T::FPnh);
    P.Add("Pnc", &T::FPnc).Stored(&T::IsRaffrescamento);
    P.Add("IDCombustibile", &T::FIDCombustibile);
    P.Add("Servizi", &T::FServizi);
    P.Add("Qgnin", &T::FQgnin);
    P.Add("Qgnaux", &T::FQgnaux);
    P.Add("Qgnout", &T::FQgnout);
    P.Add("Qelout", &T::FQelout);
    P.Add("Paux", &T::FPaux);
    P.Add("ta", &T::Fta);
    P.Add("PotenzaScambiatore", &T::FPotenzaScambiatore).Stored(&T::IsAcquaCalda);
    P.Add("Qpdaux", &T::FQpdaux);
    // These two series are kept out of storage; Calcola clears them at the start of each run, so
    // they hold results of the current calculation only.
    P.Add("Qpren", &T::FQpren).Stored(false);
    P.Add("Qrec", &T::FQrec).Stored(false);
    P.Add("Escludi", &T::FEscludi);
}

IUNIEnginePtr TUNIGeneratore::GetEngine() const
{
    IUNIEnginePtr engine;
    FindEngine(const_cast<TUNIGeneratore *>(this)->SharedSelf<IInterface>(), engine);
    return engine;
}

IUNICentraleTermicaPtr TUNIGeneratore::GetCentraleTermica() const
{
    // The direct owner is the generator collection and the collection's owner is the plant, hence
    // two steps up. A generator without a collection, or in one not owned by a plant, gives
    // nullptr.
    IXMLPersistentPtr collezione = GetOwner();
    return collezione ? Supports<IUNICentraleTermica>(collezione->GetOwner()) : nullptr;
}

void TUNIGeneratore::SetServizi(TUNIServizi Value)
{
    // Cooling may only accompany heating or hot water: {heating, cooling} is accepted, while
    // {cooling} alone or an empty set throws and leaves the previous services in place.
    if (!Value.Contains(TUNIServizio::ueServizioRiscaldamento) && !Value.Contains(TUNIServizio::ueServizioAcquaCalda))
        throw EUNIException("Valore non valido");
    FServizi = Value;
}

bool TUNIGeneratore::GetEscludi() const
{
    if (!FEscludi) return false;
    IUNIEnginePtr engine = GetEngine();
    // The exclusion flag has no effect when the engine's intervention is a new construction,
    // although the stored flag itself stays set. Without an engine the flag counts as it is.
    return !(engine && engine->GetTipoIntervento() == TUNITipoIntervento::ueInterventoNuovaCostruzione);
}

IUNICombustibilePtr TUNIGeneratore::GetCombustibile() const
{
    IUNIEnginePtr engine = GetEngine();
    if (!engine) return nullptr;
    // ID 0 stands for electricity, which the engine holds apart from its fuel collection, so it
    // must be handled before the search by ID.
    if (FIDCombustibile == 0) return engine->GetEnergiaElettrica();
    IUNICombustibiliPtr combustibili = engine->GetCombustibili();
    return combustibili ? combustibili->FindByID(FIDCombustibile) : nullptr;
}

void TUNIGeneratore::SetCombustibile(const IUNICombustibilePtr &Value)
{
    // Passing nullptr stores 0, so the generator then runs on electricity rather than having no
    // fuel.
    FIDCombustibile = Value ? Value->GetID() : 0;
}

void TUNIGeneratore::Calcola()
{
    // The order matters: the pump step reads the running times and output that CalcolaGeneratore
    // leaves, so it comes last. Qgnin, Qgnaux, Qgnout and Qelout are not cleared here, so
    // CalcolaGeneratore has to overwrite or clear them itself. Qpdaux is cleared separately
    // because CalcolaQpdaux may return early or fill only some services, and the rest must read as
    // zero.
    Fta->Clear();
    FQpren->Clear();
    FQrec->Clear();
    CalcolaGeneratore();
    FQpdaux->Clear();
    CalcolaQpdaux();
}

void TUNIGeneratore::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIGeneratore.CalcolaGeneratore");
}

void TUNIGeneratore::CalcolaQpdaux()
{
    if (FPaux - 0 <= kUNITolerance) return;
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    if (!centrale) return;
    TUNIServizi servizi;
    IUNIAccumuliPtr accumuli = centrale->GetAccumuli();
    // The product is a set intersection: a tank serving heating and hot water, fed by a generator
    // for hot water only, adds just hot water. With no matching tank and no air-handling unit the
    // set stays empty and no pump energy is written.
    for (int i = 0; i < accumuli->GetCount(); ++i) servizi += accumuli->GetItem(i)->GetServizi() * FServizi;
    if (centrale->GetHasUTA() && IsRiscaldamento()) servizi += TUNIServizi{TUNIServizio::ueServizioRiscaldamento};

    const bool acquaCalda = servizi.Contains(TUNIServizio::ueServizioAcquaCalda);
    // Without an exchanger's power the hot-water pump's energy has no
    // measure: it counts as none, and the datum is named once.
    if (acquaCalda && FPotenzaScambiatore - 0 <= kUNITolerance)
        if (IUNIEnginePtr engine = GetEngine())
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErrorePotenzaScambiatoreNulla, GetID(), 0, 0);
    for (int k = 0; k < kServiziCount; ++k) {
        const TUNIServizio s = ServizioAt(k);
        if (!servizi.Contains(s)) continue;
        IUNIDoubleCollectionPtr q = FQpdaux->GetServizio(s);
        for (int m = 1; m <= 12; ++m) {
            double v;
            // Hot water takes its pump time from energy divided by exchanger power: an output of
            // 400 with Paux 50 and an exchanger of 20000 gives 400 * 50 / 20000 = 1. The other
            // services use the running time directly, scaled by 1000: ta 300 and Paux 50 give 15.
            if (s == TUNIServizio::ueServizioAcquaCalda)
                v = FPotenzaScambiatore - 0 <= kUNITolerance ? 0
                                             : FQgnout->GetServizio(s)->GetValue(m) * FPaux / FPotenzaScambiatore;
            else
                v = Fta->GetServizio(s)->GetValue(m) * FPaux / 1000;
            q->SetValue(m, v);
        }
    }
}

const TPersistentClass *TUNIGeneratori::GetItemClass(const std::string &Name)
{
    // The class is looked up by name instead of being fixed, so one collection can hold generators
    // of different classes.
    return &ItemClassRegistry().FindClass(Name);
}

KELVO_PROPERTIES(TUNIGeneratori) {}

// Every part receives the plant as its owner, which is what lets a generator climb back to it.
// Each distribution object is bound to a single service here, so the heating, hot-water and
// cooling ones are not interchangeable.
TUNICentraleTermica::TUNICentraleTermica(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection),
      FGeneratori(std::make_shared<TUNIGeneratori>(this)),
      FPeriodoRiscaldamento(std::make_shared<TUNIPeriodo>(this)),
      FPeriodoRaffrescaldamento(std::make_shared<TUNIPeriodo>(this)),
      FCentraleElettrica(std::make_shared<TUNICentraleElettricaItem>(this)),
      // --- tanks and air-handling unit
      FAccumuli(std::make_shared<TUNIAccumuli>(this)),
      FUTA(std::make_shared<TUNIUTA>(this)),
      // --- end of tanks and air-handling unit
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
          std::make_shared<TUNIDistribuzioneItems>(this, TUNIServizio::ueServizioRaffrescamento)),
      FQdinh(std::make_shared<TUNIDoubleCollection>(this)),
      FQdauxh(std::make_shared<TUNIDoubleCollection>(this)),
      FQdinw(std::make_shared<TUNIDoubleCollection>(this)),
      FQdauxw(std::make_shared<TUNIDoubleCollection>(this)),
      FQdinc(std::make_shared<TUNIDoubleCollection>(this)),
      FQdauxc(std::make_shared<TUNIDoubleCollection>(this)),
      FQcr(std::make_shared<TUNIDoubleCollection>(this)),
      FQvmh(std::make_shared<TUNIDoubleCollection>(this)),
      FQvc(std::make_shared<TUNIDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNICentraleTermica)
{
    using T = TUNICentraleTermica;
    P.Add("Generatori", &T::FGeneratori);
    P.Add("TipoFlusso", &T::FTipoFlusso);
    P.Add("PeriodoRiscaldamento", &T::FPeriodoRiscaldamento).Stored(&T::IsRiscaldamento);
    // The name is the one the engine files have always used.
    P.Add("PeriodoRaffrescaldamento", &T::FPeriodoRaffrescaldamento).Stored(&T::IsRaffrescamento);
    // --- tanks and air-handling unit
    P.Add("Accumuli", &T::FAccumuli);
    // --- end of tanks and air-handling unit
    P.Add("CentraleElettrica", &T::FCentraleElettrica);
    P.Add("Ptoth", &T::FPtoth);
    P.Add("Ptotw", &T::FPtotw);
    P.Add("Ptotc", &T::FPtotc);
    P.Add("Qdout", &T::FQdout);
    P.Add("DistribuzioneRiscaldamento", &T::FDistribuzioneRiscaldamento).Stored(&T::IsRiscaldamento);
    P.Add("Qdauxh", &T::FQdauxh).Stored(&T::IsRiscaldamento);
    P.Add("Qdinh", &T::FQdinh).Stored(&T::IsRiscaldamento);
    P.Add("DistribuzioneSecondariaRiscaldamento", &T::FDistribuzioneSecondariaRiscaldamento)
        .Stored(&T::IsRiscaldamento);
    P.Add("DistribuzioneAcquaCalda", &T::FDistribuzioneAcquaCalda).Stored(&T::IsAcquaCalda);
    P.Add("Qdauxw", &T::FQdauxw).Stored(&T::IsAcquaCalda);
    P.Add("Qdinw", &T::FQdinw).Stored(&T::IsAcquaCalda);
    P.Add("DistribuzioneSecondariaAcquaCalda", &T::FDistribuzioneSecondariaAcquaCalda).Stored(&T::IsAcquaCalda);
    P.Add("DistribuzioneRaffrescamento", &T::FDistribuzioneRaffrescamento).Stored(&T::IsRaffrescamento);
    P.Add("Qdauxc", &T::FQdauxc).Stored(&T::IsRaffrescamento);
    P.Add("Qdinc", &T::FQdinc).Stored(&T::IsRaffrescamento);
    P.Add("DistribuzioneSecondariaRaffrescamento", &T::FDistribuzioneSecondariaRaffrescamento)
        .Stored(&T::IsRaffrescamento);
    P.Add("HasUTA", &T::FHasUTA);
    P.Add("UTA", &T::FUTA).Stored(&T::IsUTASalvata);
    P.Add("Qgnout", &T::FQgnout);
    P.Add("Qcr", &T::FQcr).Stored(&T::IsRaffrescamento);
    P.Add("Qvmh", &T::FQvmh).Stored(&T::IsRaffrescamento);
    P.Add("Qvc", &T::FQvc).Stored(&T::IsRaffrescamento);
    P.Add("Qelin", &T::FQelin);
    P.Add("Qelinusable", &T::FQelinusable);
    P.Add("Qaux", &T::FQaux);
    P.Add("RipartizioneRiscaldamento", &T::FRipartizioneRiscaldamento);
    P.Add("RipartizioneAcquaCalda", &T::FRipartizioneAcquaCalda);
    P.Add("RipartizioneRaffrescamento", &T::FRipartizioneRaffrescamento);
    P.Add("Sh", &T::FSh);
    P.Add("Vh", &T::FVh);
    P.Add("Sw", &T::FSw);
    P.Add("Vw", &T::FVw);
    P.Add("Sv", &T::FSv);
    P.Add("Vv", &T::FVv);
    P.Add("qve", &T::Fqve);
}

TUNIServizi TUNICentraleTermica::GetServizi() const
{
    // The union is rebuilt on each call, so a change to a generator's services shows at once.
    // Excluded generators count too, and a plant without generators serves nothing.
    TUNIServizi servizi;
    const IUNIGeneratori &generatori = *FGeneratori;
    for (int i = 0; i < generatori.GetCount(); ++i) servizi += generatori.GetItem(i)->GetServizi();
    return servizi;
}

IUNIEnginePtr TUNICentraleTermica::GetEngine() const
{
    IUNIEnginePtr engine;
    FindEngine(const_cast<TUNICentraleTermica *>(this)->SharedSelf<IInterface>(), engine);
    return engine;
}

bool TUNICentraleTermica::UsaUTA() const
{
    // Having a unit is not enough: it also needs its heating coil, and some generator must serve
    // heating. The unit object exists even when FHasUTA is false, so its presence says nothing and
    // the flag must be tested.
    return FHasUTA && FUTA->GetBatteriaRiscaldamento() &&
           GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento);
}

KELVO_PROPERTIES(TUNICentraliTermiche) {}

} // namespace kelvo::engine

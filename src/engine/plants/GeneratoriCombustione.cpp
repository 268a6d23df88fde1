#include "engine/plants/GeneratoriCombustione.h"

namespace kelvo::engine {

using Metodo = TUNIGeneratoreCombustioneMetodoCalcolo;

TUNIGeneratoreCombustione::TUNIGeneratoreCombustione(IXMLPersistent *ACollection)
    : TUNIGeneratore(ACollection),
      FTavg(std::make_shared<TUNIServiziDoubleCollection>(this)),
      FTr(std::make_shared<TUNIServiziDoubleCollection>(this))
{
}

KELVO_PROPERTIES(TUNIGeneratoreCombustione)
{
    using T = TUNIGeneratoreCombustione;
    P.Add("Tipo", &T::FTipo);
    P.Add("Tavg", &T::FTavg);
    P.Add("Tr", &T::FTr);
    P.Add("PrioritaAcquaCalda", &T::FPrioritaAcquaCalda).Stored(&T::IsAcquaCalda);
    P.Add("NoPerditeCaricoNullo", &T::FNoPerditeCaricoNullo);
    P.Add("MetodoCalcolo", &T::FMetodoCalcolo);
    P.Add("Pcn", &T::FPcn);
    P.Add("eta100", &T::Feta100);
    P.Add("eta100Lim", &T::Feta100Lim);
    P.Add("eta100LimRiq", &T::Feta100LimRiq);
    P.Add("eta30", &T::Feta30);
    P.Add("eta30Lim", &T::Feta30Lim);
    P.Add("Ppo", &T::FPpo).Stored(&T::IsMetodoB2);
    P.Add("Pbr", &T::FPbr).Stored(&T::IsMetodoB2);
    P.Add("Pchon", &T::FPchon).Stored(&T::IsMetodoB2);
    P.Add("Pchoff", &T::FPchoff).Stored(&T::IsMetodoB2);
    P.Add("Pgnenv", &T::FPgnenv).Stored(&T::IsMetodoB2);
    P.Add("etagn", &T::Fetagn);
    P.Add("Ubicazione", &T::FUbicazione).Stored(&T::IsMetodoB1oB2);
    P.Add("Bruciatore", &T::FBruciatore).Stored(&T::IsMetodoB1);
    P.Add("Modulazione", &T::FModulazione).Stored(&T::IsMetodoB2);
    P.Add("Pcnmin", &T::FPcnmin).Stored(&T::IsB2Multistadio);
    P.Add("Pchonmin", &T::FPchonmin).Stored(&T::IsB2Multistadio);
    P.Add("Pbrmin", &T::FPbrmin).Stored(&T::IsB2Multistadio);
    P.Add("n", &T::Fn).Stored(&T::IsMetodoB2);
    P.Add("m", &T::Fm).Stored(&T::IsMetodoB2);
    P.Add("p", &T::Fp).Stored(&T::IsMetodoB2);
    P.Add("Pint", &T::FPint).Stored(&T::IsMetodoB1oSemplificato);
    P.Add("Pgnl0", &T::FPgnl0).Stored(&T::IsMetodoB1);
    P.Add("WPn", &T::FWPn).Stored(&T::IsMetodoB1oSemplificato);
    P.Add("WPint", &T::FWPint).Stored(&T::IsMetodoB1oSemplificato);
    P.Add("WP0", &T::FWP0).Stored(&T::IsMetodoB1oSemplificato);
    P.Add("HUMair", &T::FHUMair).Stored(&T::IsB2Condensazione);
    P.Add("HUMfl", &T::FHUMfl).Stored(&T::IsB2Condensazione);
    P.Add("DeltaTwfl", &T::FDeltaTwfl).Stored(&T::IsB2Condensazione);
    P.Add("DeltaTwflmin", &T::FDeltaTwflmin).Stored(&T::IsB2CondensazioneMultistadio);
    P.Add("O2fldry", &T::FO2fldry).Stored(&T::IsB2Condensazione);
    P.Add("O2fldrymin", &T::FO2fldrymin).Stored(&T::IsB2CondensazioneMultistadio);
    P.Add("Tair", &T::FTair).Stored(&T::IsB2Condensazione);
    P.Add("RipartizioneCarico", &T::FRipartizioneCarico);
    P.Add("FluidoTermovettore", &T::FFluidoTermovettore);
}

bool TUNIGeneratoreCombustione::IsMetodoB1() const { return FMetodoCalcolo == Metodo::ueGeneratoreCombustioneMetodoB1; }
bool TUNIGeneratoreCombustione::IsMetodoB2() const { return FMetodoCalcolo == Metodo::ueGeneratoreCombustioneMetodoB2; }
bool TUNIGeneratoreCombustione::IsMetodoB1oB2() const { return IsMetodoB1() || IsMetodoB2(); }
bool TUNIGeneratoreCombustione::IsMetodoB1oSemplificato() const
{
    return IsMetodoB1() || FMetodoCalcolo == Metodo::ueGeneratoreCombustioneMetodoSemplificato;
}
bool TUNIGeneratoreCombustione::IsB2Multistadio() const
{
    return IsMetodoB2() && FModulazione == TUNIGeneratoreCombustioneModulazione::ueGeneratoreCombustioneMultistadio;
}
bool TUNIGeneratoreCombustione::IsB2Condensazione() const { return IsMetodoB2() && IsCondensazione(); }
bool TUNIGeneratoreCombustione::IsB2CondensazioneMultistadio() const { return IsB2Condensazione() && IsB2Multistadio(); }

void TUNIGeneratoreCombustione::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIGeneratoreCombustione.CalcolaGeneratore");
}

} // namespace kelvo::engine

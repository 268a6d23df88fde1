#include "engine/plants/Generatori.h"

#include "engine/plants/GeneratoriBiomasse.h"

#include <mutex>

namespace kelvo::engine {

using Tipo = TUNIGeneratoreApparecchioTipo;
using Versione = TUNIGeneratoreApparecchioVersione;

KELVO_PROPERTIES(TUNIGeneratoreElettrico) { P.Add("etagn", &TUNIGeneratoreElettrico::Fetagn); }

TUNIGeneratoreElettrico::TUNIGeneratoreElettrico(IXMLPersistent *ACollection) : TUNIGeneratore(ACollection)
{
    ImpostaServizi({TUNIServizio::ueServizioRiscaldamento});
}

void TUNIGeneratoreElettrico::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIGeneratoreElettrico.CalcolaGeneratore");
}

void TUNIScaldaAcqua::CalcolaGeneratore()
{
    throw EUNIException("Operazione non ancora disponibile: TUNIScaldaAcqua.CalcolaGeneratore");
}

KELVO_PROPERTIES(TUNIScaldaAcqua)
{
    using T = TUNIScaldaAcqua;
    // The services are fixed: nothing to store.
    P.Redeclare("Servizi").Stored(false);
    P.Add("TipoApparecchio", &T::FTipoApparecchio);
    P.Add("Versione", &T::FVersione).Stored(&T::IsVersioneSalvata);
    P.Add("etagn", &T::Fetagn);
}

TUNIScaldaAcqua::TUNIScaldaAcqua(IXMLPersistent *ACollection) : TUNIGeneratore(ACollection)
{
    ImpostaServizi({TUNIServizio::ueServizioAcquaCalda});
}

void TUNIScaldaAcqua::SetServizi(TUNIServizi) {}

bool TUNIScaldaAcqua::IsVersioneSalvata() const
{
    return FTipoApparecchio == Tipo::ueGeneratoreApparecchioTipoGasIstantaneo ||
           FTipoApparecchio == Tipo::ueGeneratoreApparecchioTipoGasAccumulo ||
           FTipoApparecchio == Tipo::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto;
}

void TUNIScaldaAcqua::SetApparecchio(TUNIGeneratoreApparecchioTipo ATipo, TUNIGeneratoreApparecchioVersione AVersione)
{
    const int v = int(AVersione);
    switch (ATipo) {
    case Tipo::ueGeneratoreApparecchioTipoGasIstantaneo:
    case Tipo::ueGeneratoreApparecchioTipoGasAccumulo:
        if (v < 1 || v > 3) throw EUNIException("Valore " + std::to_string(v) + " non valido");
        break;
    case Tipo::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto:
        if (v != 4 && v != 5) throw EUNIException("Valore " + std::to_string(v) + " non valido");
        break;
    default: AVersione = Versione::ueGeneratoreApparecchioVersioneCustom; break;
    }
    FTipoApparecchio = ATipo;
    FVersione = AVersione;
}

double TUNIScaldaAcqua::Getetagn() const
{
    switch (FTipoApparecchio) {
    case Tipo::ueGeneratoreApparecchioTipoCustom: return Fetagn;
    case Tipo::ueGeneratoreApparecchioTipoGasIstantaneo:
        switch (FVersione) {
        case Versione::ueGeneratoreApparecchioVersioneTipoBConPilota: return 45;
        case Versione::ueGeneratoreApparecchioVersioneTipoBSenzaPilota: return 77;
        case Versione::ueGeneratoreApparecchioVersioneTipoCSenzaPilota: return 80;
        default: return 0;
        }
    case Tipo::ueGeneratoreApparecchioTipoGasAccumulo:
        switch (FVersione) {
        case Versione::ueGeneratoreApparecchioVersioneTipoBConPilota: return 40;
        case Versione::ueGeneratoreApparecchioVersioneTipoBSenzaPilota: return 72;
        case Versione::ueGeneratoreApparecchioVersioneTipoCSenzaPilota: return 75;
        default: return 0;
        }
    case Tipo::ueGeneratoreApparecchioTipoBollitoreElettrico: return 75;
    case Tipo::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto:
        switch (FVersione) {
        case Versione::ueGeneratoreApparecchioVersioneCameraAperta: return 70;
        case Versione::ueGeneratoreApparecchioVersioneCondensazione: return 90;
        default: return 0;
        }
    }
    return 0;
}

void TUNIScaldaAcqua::Setetagn(double Value)
{
    if (FTipoApparecchio != Tipo::ueGeneratoreApparecchioTipoCustom)
        throw EUNIException("Il rendimento di generatore non può essere impostato poiché è predefinito");
    Fetagn = Value;
}

void RegisterGeneratori()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TUNICollectionItemClasses &registry = ItemClassRegistry();
        registry.RegisterClass(ClassOf<TUNIGeneratoreCombustione>());
        registry.RegisterClass(ClassOf<TUNIGeneratoreBiomasse>());
        registry.RegisterClass(ClassOf<TUNIGeneratoreElettrico>());
        registry.RegisterClass(ClassOf<TUNIScaldaAcqua>());
    });
}

namespace {

// The classes are there from program start, for every engine that loads plants.
const struct TRegistrazione {
    TRegistrazione() { RegisterGeneratori(); }
} gRegistrazione;

} // namespace

} // namespace kelvo::engine

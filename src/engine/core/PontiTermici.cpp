#include "engine/core/PontiTermici.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

#include <limits>

namespace kelvo::engine {

namespace {

// The engine up the owner chain; the rules of the setters need it.
IUNIEnginePtr EngineOf(const TXMLPersistent &Obj, const char *What)
{
    IUNIEnginePtr engine = GetEngine(const_cast<TXMLPersistent &>(Obj).SharedSelf<IInterface>());
    if (!engine) throw EUNIException(std::string(What) + ": l'elemento non appartiene a un motore di calcolo");
    return engine;
}

} // namespace

KELVO_PROPERTIES(TUNIPonteTermico)
{
    P.Add("Psi", &TUNIPonteTermico::FPsi);
    P.Add("CorrezioneRichiesta", &TUNIPonteTermico::FCorrezioneRichiesta);
}

void TUNIPonteTermico::SetCorrezioneRichiesta(bool Value)
{
    FCorrezioneRichiesta = EngineOf(*this, "CorrezioneRichiesta")->IsDM2015() ? true : Value;
}

KELVO_PROPERTIES(TUNIPontiTermici) {}

KELVO_PROPERTIES(TUNIStrutturaPonteTermico)
{
    P.Add("IDPonteTermico", &TUNIStrutturaPonteTermico::FIDPonteTermico);
    P.Add("Lunghezza", &TUNIStrutturaPonteTermico::FLunghezza);
    P.Add("Lf", &TUNIStrutturaPonteTermico::FLf);
}

IUNILocaleStrutturaPtr TUNIStrutturaPonteTermico::GetLocaleStruttura() const
{
    IXMLPersistentPtr list = GetOwner();
    if (!list) return nullptr;
    return Supports<IUNILocaleStruttura>(list->GetOwner());
}

IUNIPonteTermicoPtr TUNIStrutturaPonteTermico::GetPonteTermico() const
{
    if (FIDPonteTermico == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNIStrutturaPonteTermico *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    IUNIPontiTermiciPtr catalogo = engine->GetPontiTermici();
    if (!catalogo) return nullptr;
    return catalogo->FindByID(FIDPonteTermico);
}

void TUNIStrutturaPonteTermico::SetPonteTermico(const IUNIPonteTermicoPtr &Value)
{
    FIDPonteTermico = Value ? Value->GetID() : 0;
}

void TUNIStrutturaPonteTermico::SetLf(double Value)
{
    FLf = EngineOf(*this, "Lf")->IsDM2015() ? -std::numeric_limits<double>::infinity() : Value;
}

KELVO_PROPERTIES(TUNIStrutturaPontiTermici) {}

} // namespace kelvo::engine

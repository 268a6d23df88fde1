#include "engine/envelope/Finestre.h"

#include "engine/envelope/EnvelopeLocali.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo::engine {

double UCassonetto(TUNITipoCassonetto Tipo)
{
    switch (Tipo) {
    case TUNITipoCassonetto::uetcNonIsolato: return 6.0;
    case TUNITipoCassonetto::uetcIsolato: return 1.0;
    case TUNITipoCassonetto::uetcCustom: break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNISerramento)
{
    using T = TUNISerramento;
    P.Add("Unota", &T::FUnota);
    P.Add("IDVetrata", &T::GetIDVetrata, &T::SetIDVetrata).Stored(&T::IDVetrataStored);
    P.Add("Ag", &T::FAg);
    P.Add("Ug", &T::FUg);
    P.Add("Ap", &T::FAp).Stored(&T::Calcolato);
    P.Add("Up", &T::FUp).Stored(&T::Calcolato);
    P.Add("Af", &T::FAf);
    P.Add("Uf", &T::FUf).Stored(&T::Calcolato);
    // The glazing's perimeter is a datum of the window whatever gives its U: the prints
    // and the exports read it from a reopened project too.
    P.Add("lg", &T::Flg);
    P.Add("Psig", &T::FPsig).Stored(&T::Calcolato);
    P.Add("lp", &T::Flp).Stored(&T::Calcolato);
    P.Add("Psip", &T::FPsip).Stored(&T::Calcolato);
    P.Add("A", &T::FA);
    // The stored value as it is: only the interface's writer marks U as the manufacturer's.
    P.Add("U", &T::FU);
}

void TUNISerramento::SetU(double Value)
{
    FU = Value;
    FUnota = true;
}

int32_t TUNISerramento::GetIDVetrata() const { return FVetrata ? FVetrata->GetID() : 0; }

void TUNISerramento::SetIDVetrata(int32_t Value)
{
    FVetrata = nullptr;
    if (Value == 0) return;
    IUNIEnginePtr engine;
    if (!FindEngine(SharedSelf<IXMLPersistent>(), engine)) return;
    if (IUNIVetratePtr vetrate = engine->GetVetrate()) FVetrata = vetrate->FindByID(Value);
}

void TUNISerramento::Calcola()
{
    if (FUnota) return;
    if (FVetrata) FUg = FVetrata->GetU();
    const double At = FAg + FAf + FAp;
    if (Zero(At)) {
        FU = 0;
        return;
    }
    FU = RoundDecimals(3, (FAg * FUg + FAf * FUf + FAp * FUp + Flg * FPsig + Flp * FPsip) / At);
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIFinestraItem)
{
    P.Add("A", &TUNIFinestraItem::FA);
    P.Add("U", &TUNIFinestraItem::FU);
}

IUNIFinestraPtr TUNIFinestraItem::GetFinestra() const { return Supports<IUNIFinestra>(GetOwner()); }

KELVO_PROPERTIES(TUNICassonetto) { P.Add("Tipo", &TUNICassonetto::FTipo); }

void TUNICassonetto::SetU(double Value)
{
    FU = Value;
    FTipo = TUNITipoCassonetto::uetcCustom;
}

void TUNICassonetto::Calcola()
{
    if (FTipo != TUNITipoCassonetto::uetcCustom) FU = UCassonetto(FTipo);
}

KELVO_PROPERTIES(TUNISottofinestra) { P.Add("IDStruttura", &TUNISottofinestra::FIDStruttura); }

IUNIStrutturaPtr TUNISottofinestra::GetStruttura() const
{
    if (FIDStruttura == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNISottofinestra *>(this)->SharedSelf<IXMLPersistent>(), engine)) return nullptr;
    IUNIStrutturePtr strutture = engine->GetStrutture();
    return strutture ? strutture->FindByID(FIDStruttura) : nullptr;
}

void TUNISottofinestra::SetStruttura(const IUNIStrutturaPtr &Value) { FIDStruttura = Value ? Value->GetID() : 0; }

void TUNISottofinestra::Calcola()
{
    // Without its structure the panel keeps the U it has.
    if (IUNIStrutturaPtr s = GetStruttura()) {
        s->Calcola();
        FU = s->GetU();
    }
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIFinestra)
{
    using T = TUNIFinestra;
    P.Add("Tipo", &T::FTipo);
    P.Add("Escludi", &T::FEscludi);
    P.Add("DoppioSerramento", &T::FDoppioSerramento);
    P.Add("Serramento1", &T::FSerramento1);
    P.Add("Serramento2", &T::FSerramento2).Stored(&T::IsDoppio);
    P.Add("SpessoreIntercapedine", &T::FSpessoreIntercapedine).Stored(&T::IsDoppio);
    P.Add("RsCalcolata", &T::FRsCalcolata).Stored(&T::IsDoppio);
    // Fields, not the interface's writers: loading must not flip RsCalcolata.
    P.Add("EmissivitaIntercapedine", &T::FEmissivitaIntercapedine).Stored(&T::EmissivitaStored);
    P.Add("Rs", &T::FRs).Stored(&T::IsDoppio);
    P.Add("A", &T::FA);
    P.Add("l", &T::Fl);
    P.Add("U0", &T::FU0);
    P.Add("DR", &T::FDR);
    P.Add("U", &T::FU);
    P.Add("ggln", &T::Fggln);
    P.Add("IDPonteTermico", &T::FIDPonteTermico).Stored(&T::PonteStored);
    P.Add("P", &T::FP).Stored(&T::PonteStored);
    P.Add("Cassonetto", &T::FCassonetto);
    P.Add("Sottofinestra", &T::FSottofinestra);
}

TUNIFinestra::TUNIFinestra(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FSerramento1 = std::make_shared<TUNISerramento>(this);
    FSerramento2 = std::make_shared<TUNISerramento>(this);
    FCassonetto = std::make_shared<TUNICassonetto>(this);
    FSottofinestra = std::make_shared<TUNISottofinestra>(this);
}

bool TUNIFinestra::GetEscludi() const
{
    return EscludiElemento(const_cast<TUNIFinestra *>(this)->SharedSelf<IXMLPersistent>(), FEscludi);
}

IUNIPonteTermicoPtr TUNIFinestra::GetPonteTermico() const
{
    if (FIDPonteTermico == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNIFinestra *>(this)->SharedSelf<IXMLPersistent>(), engine)) return nullptr;
    IUNIPontiTermiciPtr ponti = engine->GetPontiTermici();
    return ponti ? ponti->FindByID(FIDPonteTermico) : nullptr;
}

void TUNIFinestra::SetEmissivitaIntercapedine(double Value)
{
    FEmissivitaIntercapedine = Value;
    FRsCalcolata = true;
}

void TUNIFinestra::SetRs(double Value)
{
    FRs = Value;
    FRsCalcolata = false;
}

double TUNIFinestra::RsIntercapedine() const
{
    auto v = std::make_shared<TUNIVetrata>();
    v->SetTipo(TUNITipoStruttura::uetsPareteEsterna);
    IUNIVetrataStratiPtr strati = v->GetStrati();
    strati->AddTrasparente()->SetEmissivita(FEmissivitaIntercapedine);
    IUNIVetrataStratoIntercapedinePtr gap = strati->AddIntercapedine();
    gap->SetSpessore(FSpessoreIntercapedine);
    strati->AddTrasparente();
    v->CalculateU();
    return RoundDecimals(3, 1 / gap->Geths());
}

void TUNIFinestra::Calcola()
{
    FSerramento1->Calcola();
    FA = FSerramento1->GetA();
    if (FDoppioSerramento) {
        FSerramento2->Calcola();
        FA = std::max(FSerramento1->GetA(), FSerramento2->GetA());
        if (FRsCalcolata) FRs = RsIntercapedine();
        const double U1 = FSerramento1->GetU(), U2 = FSerramento2->GetU();
        // A zero casement U gives an infinite resistance and U0 = 0.
        FU0 = 1 / (1 / U1 - FattoreRsi(FTipo) + FRs - FattoreRs(FTipo) + 1 / U2);
    } else {
        FU0 = FSerramento1->GetU();
    }
    FCassonetto->Calcola();
    FSottofinestra->Calcola();
    if (Zero(FU0) || Zero(FDR))
        FU = FU0;
    else
        // The closure is in use for 60 % of the time.
        FU = 0.6 * (1 / (FDR + 1 / FU0)) + 0.4 * FU0;
}

KELVO_PROPERTIES(TUNIFinestre) {}

} // namespace kelvo::engine

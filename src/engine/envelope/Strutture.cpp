#include "engine/envelope/Strutture.h"

#include "engine/envelope/EnvelopeLocali.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace kelvo::engine {

namespace {

using Complex = std::complex<double>;
// The period of the periodic characteristics: one day, s.
constexpr double kPeriodo = 86400;
// kPeriodo / 2 pi.
constexpr double kPeriodoSu2Pi = 13750.987083139757;

// A 2x2 heat-transfer matrix of UNI EN ISO 13786.
struct TMatrice {
    Complex Z11, Z12, Z21, Z22;
};

TMatrice operator*(const TMatrice &A, const TMatrice &B)
{
    return {A.Z11 * B.Z11 + A.Z12 * B.Z21, A.Z11 * B.Z12 + A.Z12 * B.Z22, A.Z21 * B.Z11 + A.Z22 * B.Z21,
            A.Z21 * B.Z12 + A.Z22 * B.Z22};
}

// A surface resistance or a purely resistive layer.
TMatrice Resistenza(double R) { return {1.0, -R, 0.0, 1.0}; }

// A homogeneous layer at xi = d / delta.
TMatrice Strato(double xi, double delta, double lambda)
{
    const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
    TMatrice m;
    m.Z11 = m.Z22 = Complex(ch * co, sh * si);
    m.Z12 = -(delta / (2 * lambda)) * Complex(sh * co + ch * si, ch * si - sh * co);
    m.Z21 = -(lambda / delta) * Complex(sh * co - ch * si, sh * co + ch * si);
    return m;
}

// The time lag of a matrix as a phase in [0, 2 pi).
double Fase(const TMatrice &Z)
{
    double p = std::arg(-1.0 / Z.Z12);
    if (p > 0) p -= 2 * kPi;
    return -p;
}

// The full turns that the phase of a layer alone hides.
int GiriStrato(double xi, double delta, double lambda)
{
    if (xi + 0.001 <= 2.25 * kPi) return 0;
    int n = int(std::trunc(((xi + 0.001) / kPi - 0.25) / 2));
    if (std::fabs(xi - (2 * n + 0.25) * kPi) < 0.001) {
        // Right at a turn: whether the phase has already wrapped decides.
        if (Fase(Strato(xi - 0.001, delta, lambda)) > Fase(Strato(xi, delta, lambda))) return n;
        return n - 1;
    }
    return n;
}

} // namespace

std::vector<IUNIStratoPtr> StratiDaInterno(const IUNIStruttura &Struttura)
{
    IUNIStratiPtr strati = Struttura.GetStrati();
    std::vector<IUNIStratoPtr> r;
    for (int i = 0; i < strati->GetCount(); ++i) r.push_back(strati->GetItem(i));
    TUNITipoStruttura tipo = Struttura.GetTipo();
    if (tipo == TUNITipoStruttura::uetsSoffittoInterno || tipo == TUNITipoStruttura::uetsSoffittoEsterno)
        std::reverse(r.begin(), r.end());
    return r;
}

bool EscludiElemento(const IInterfacePtr &Element, bool Escludi)
{
    IUNIEnginePtr engine;
    if (Element && FindEngine(Element, engine) &&
        engine->GetTipoIntervento() == TUNITipoIntervento::ueInterventoNuovaCostruzione)
        return false;
    return Escludi;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStrato)
{
    using T = TUNIStrato;
    P.Add("Spessore", &T::GetSpessore, &T::SetSpessore);
    P.Add("TipoStrato", &T::FTipoStrato);
    P.Add("Conduttivita", &T::GetConduttivita, &T::SetConduttivita).Stored(&T::IsConduttivita);
    P.Add("Conduttanza", &T::GetConduttanza, &T::SetConduttanza).Stored(&T::IsConduttanza);
    P.Add("Mu", &T::FMu);
    P.Add("Densita", &T::FDensita);
    P.Add("CaloreSpecifico", &T::FCaloreSpecifico);
    P.Add("Categoria", &T::FCategoria);
    P.Add("Intercapedine", &T::FIntercapedine).Stored(&T::IsCategoriaIntercapedine);
}

void TUNIStrato::SetSpessore(double Value)
{
    FSpessore = Value;
    if (IsConduttivita())
        FConduttanza = FConduttivita / FSpessore;
    else
        FConduttivita = FSpessore * FConduttanza;
}

double TUNIStrato::GetSd() const { return IsCategoriaIntercapedine() ? 0.01 : FSpessore * FMu; }

void TUNIStrato::SetConduttivita(double Value)
{
    FTipoStrato = TUNITipoStrato::uetsConduttivita;
    FConduttivita = Value;
    FConduttanza = FConduttivita / FSpessore;
}

void TUNIStrato::SetConduttanza(double Value)
{
    FTipoStrato = TUNITipoStrato::uetsConduttanza;
    FConduttanza = Value;
    FConduttivita = FConduttanza * FSpessore;
}

KELVO_PROPERTIES(TUNIStrati) {}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStruttura)
{
    using T = TUNIStruttura;
    P.Add("Unota", &T::FUnota);
    P.Add("Tipo", &T::GetTipo, &T::SetTipo);
    P.Add("Escludi", &T::FEscludi);
    P.Add("Rsi", &T::FRsi);
    P.Add("Rse", &T::FRse);
    P.Add("Strati", &T::FStrati);
    P.Add("Emissivita", &T::FEmissivita);
    // The stored value as it is: only the interface's writer marks U as the user's.
    P.Add("U", &T::FU);
    P.Add("Ustrati", &T::FUstrati);
    P.Add("Spessore", &T::FSpessore);
    P.Add("Massa", &T::FMassa);
    P.Add("Y", &T::FY);
    P.Add("Sfasamento", &T::FSfasamento);
    P.Add("Smorzamento", &T::FSmorzamento);
    P.Add("C", &T::FC);
}

TUNIStruttura::TUNIStruttura(IXMLPersistent *ACollection)
    : TUNICollectionItem(ACollection), FU(std::numeric_limits<double>::infinity())
{
    FStrati = std::make_shared<TUNIStrati>(this);
}

void TUNIStruttura::SetTipo(TUNITipoStruttura Value)
{
    FTipo = Value;
    FRsi = FattoreRsi(Value);
    FRse = FattoreRs(Value);
}

bool TUNIStruttura::GetEscludi() const
{
    return EscludiElemento(const_cast<TUNIStruttura *>(this)->SharedSelf<IXMLPersistent>(), FEscludi);
}

void TUNIStruttura::SetU(double Value)
{
    FU = Value;
    FUnota = true;
}

void TUNIStruttura::Calcola()
{
    const auto strati = StratiDaInterno(*this);
    FMassa = 0;

    // A well-ventilated air gap ends the layers that count (EN ISO 6946), and
    // the outer surface resistance becomes the inner one; the periodic matrix
    // (EN ISO 13786) is built from the same layers, so that Y and the
    // decrement factor describe the wall whose U they are compared with.
    const auto gap =
        std::find_if(strati.begin(), strati.end(), [](const auto &s) { return IsIntercapedineVentilata(*s); });
    const double RseEff = gap == strati.end() ? FRse : FRsi;
    double Rtot = FRsi;
    for (auto it = strati.begin(); it != gap; ++it) Rtot += (*it)->GetR();
    Rtot += RseEff;

    // The surface mass counts every layer but the plasters.
    for (const auto &s : strati)
        if (s->GetCategoria() != TUNICategoriaMateriale::uecmIntonaci) FMassa += s->GetDensita() * s->GetSpessore();

    // Periodic: the inner surface first; the phase is followed across the
    // products so that whole days of lag are not lost.
    TMatrice Z = Resistenza(FRsi);
    int N = 0;
    double fasePrec = 0;
    auto moltiplica = [&](const TMatrice &M, double faseM) {
        Z = M * Z;
        double faseNuova = Fase(Z);
        if (fasePrec + faseM > faseNuova) ++N;
        fasePrec = faseNuova;
    };
    for (auto it = strati.begin(); it != gap; ++it) {
        const auto &s = *it;
        // A layer with no thermal mass (an air gap, or a layer given by its
        // resistance alone, without density or specific heat) only resists.
        const bool senzaMassa = s->GetDensita() == 0 || s->GetCaloreSpecifico() == 0 || s->GetSpessore() == 0;
        if (IsIntercapedine(*s) || senzaMassa) {
            moltiplica(Resistenza(s->GetR()), 0);
        } else {
            const double lambda = s->GetConduttivita();
            const double delta = std::sqrt(lambda * kPeriodo / (kPi * s->GetDensita() * s->GetCaloreSpecifico()));
            const double xi = s->GetSpessore() / delta;
            const TMatrice M = Strato(xi, delta, lambda);
            moltiplica(M, Fase(M));
            N += GiriStrato(xi, delta, lambda);
        }
    }
    moltiplica(Resistenza(RseEff), 0);

    // The decrement factor compares Y with the U of the same layers: a declared
    // U (a maker's figure) is not what the periodic matrix was built from.
    const double Ustrati = 1 / Rtot;
    FUstrati = Ustrati;
    if (!FUnota) FU = Ustrati;
    FY = std::abs(-1.0 / Z.Z12);
    FSmorzamento = FY / Ustrati;
    FC = kPeriodoSu2Pi * std::abs(Z.Z11 - 1.0) / std::abs(Z.Z12);
    FSfasamento = (N + fasePrec / (2 * kPi)) * 24;
}

KELVO_PROPERTIES(TUNIPorta) {}
KELVO_PROPERTIES(TUNIStrutture) {}
KELVO_PROPERTIES(TUNIPorte) {}

} // namespace kelvo::engine

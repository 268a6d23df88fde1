/*
 * Computes the thermal transmittance U of a glazing from a list in which panes and gas gaps
 * alternate, starting with a pane. CalculateU reads the list through index helpers that throw when
 * an item is of the wrong kind, and takes each gap's gas data from ProprietaGas. Each gap's
 * conductance depends on its temperature difference, which in turn depends on the conductances, so
 * the two are iterated and both written back into the gaps. The sum of the gap resistances then
 * joins those of the panes and the two surfaces. A declared U bypasses all of this.
 */
#include "engine/envelope/Vetrate.h"

#include "engine/core/Utils.h"
#include "engine/envelope/Strutture.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace kelvo::engine {

namespace {

// Gas properties at a mean temperature of 10 degrees Celsius, from the gas
// table of UNI EN 673 (density, dynamic viscosity, thermal conductivity,
// specific heat capacity), in the order of TUNIGas.
constexpr TUNIProprietaGas kGas[] = {
    {1.232, 1.761e-5, 2.496e-2, 1.008e3},  // air
    {1.699, 2.164e-5, 1.684e-2, 0.519e3},  // argon
    {6.360, 1.459e-5, 1.275e-2, 0.614e3},  // SF6
    {3.560, 2.400e-5, 0.900e-2, 0.245e3},  // krypton
    {5.689, 2.226e-5, 0.529e-2, 0.161e3},  // xenon
};

// Mean temperature of the glazing, K, and the temperature difference across all its gaps, K.
constexpr double kTm = 283;
constexpr double kDTTotale = 15;
constexpr int kMaxPassate = 100;

} // namespace

TUNIProprietaGas ProprietaGas(TUNIGas Gas, double Mixture)
{
    // A value beyond the table falls back to air, and mixing air with air gives air whatever the
    // share.
    auto i = size_t(Gas);
    const TUNIProprietaGas &g = kGas[i < std::size(kGas) ? i : 0];
    const TUNIProprietaGas &a = kGas[0];
    auto mix = [&](double pg, double pa) { return pg * Mixture + pa * (1 - Mixture); };
    return {mix(g.Densita, a.Densita), mix(g.Viscosita, a.Viscosita), mix(g.Conduttivita, a.Conduttivita),
            mix(g.CaloreSpecifico, a.CaloreSpecifico)};
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIVetrataStrato) { P.Add("Spessore", &TUNIVetrataStrato::FSpessore); }

KELVO_PROPERTIES(TUNIVetrataStratoTrasparente)
{
    P.Add("Conduttivita", &TUNIVetrataStratoTrasparente::FConduttivita);
    P.Add("Emissivita", &TUNIVetrataStratoTrasparente::FEmissivita);
}

TUNIVetrataStratoTrasparente::TUNIVetrataStratoTrasparente(IXMLPersistent *ACollection)
    : TUNIVetrataStrato(ACollection)
{
    FSpessore = 0.004;
}

KELVO_PROPERTIES(TUNIVetrataStratoIntercapedine)
{
    using T = TUNIVetrataStratoIntercapedine;
    P.Add("Gas", &T::FGas);
    P.Add("Mixture", &T::FMixture);
    // hs and DT are results: CalculateU overwrites them in every gap it works through.
    P.Add("hs", &T::Fhs);
    P.Add("DT", &T::FDT);
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIVetrataStrati) {}

const TPersistentClass *TUNIVetrataStrati::GetItemClass(const std::string &Name)
{
    if (Name == ClassOf<TUNIVetrataStratoTrasparente>().ItemName()) return &ClassOf<TUNIVetrataStratoTrasparente>();
    if (Name == ClassOf<TUNIVetrataStratoIntercapedine>().ItemName())
        return &ClassOf<TUNIVetrataStratoIntercapedine>();
    return nullptr;
}

// Index counts panes alone: pane 1 is item 2 of the list. The message numbers panes from 1.
IUNIVetrataStratoTrasparentePtr TUNIVetrataStrati::GetTrasparente(int Index) const
{
    auto r = Supports<IUNIVetrataStratoTrasparente>(GetItem(2 * Index));
    if (!r)
        throw EUNIException("Il vetro " + std::to_string(Index + 1) +
                            " della vetrata è un'intercapedine: vetri e intercapedini devono alternarsi");
    return r;
}

// Gap Index lies between panes Index and Index + 1, so gap 0 is item 1.
IUNIVetrataStratoIntercapedinePtr TUNIVetrataStrati::GetIntercapedine(int Index) const
{
    auto r = Supports<IUNIVetrataStratoIntercapedine>(GetItem(2 * Index + 1));
    if (!r)
        throw EUNIException("L'intercapedine " + std::to_string(Index + 1) +
                            " della vetrata è un vetro: vetri e intercapedini devono alternarsi");
    return r;
}

// Appends without checking the order; the caller must alternate panes and gaps, and a mistake
// shows up only when the getters above throw.
IUNIVetrataStratoTrasparentePtr TUNIVetrataStrati::AddTrasparente()
{
    return AsIntf<IUNIVetrataStratoTrasparente>(AppendNew(ClassOf<TUNIVetrataStratoTrasparente>()));
}

IUNIVetrataStratoIntercapedinePtr TUNIVetrataStrati::AddIntercapedine()
{
    return AsIntf<IUNIVetrataStratoIntercapedine>(AppendNew(ClassOf<TUNIVetrataStratoIntercapedine>()));
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIVetrata)
{
    using T = TUNIVetrata;
    P.Add("Unota", &T::FUnota);
    P.Add("Tipo", &T::FTipo);
    P.Add("TipoVetrata", &T::FTipoVetrata);
    P.Add("Strati", &T::FStrati).Stored(&T::StratiStored);
    P.Add("Escludi", &T::FEscludi);
    // The stored value as it is: only the interface's writer marks U as the user's.
    P.Add("U", &T::FU);
    P.Add("Autopulente", &T::FAutopulente);
    P.Add("tauD65", &T::FtauD65);
    P.Add("k3", &T::Fk3);
    P.Add("Emissivita", &T::FEmissivita);
}

TUNIVetrata::TUNIVetrata(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    // Created with the glazing, so CalculateU can use the list without a null check.
    FStrati = std::make_shared<TUNIVetrataStrati>(this);
}

bool TUNIVetrata::GetEscludi() const
{
    return EscludiElemento(const_cast<TUNIVetrata *>(this)->SharedSelf<IXMLPersistent>(), FEscludi);
}

// Once U is declared, CalculateU returns at once and leaves U, the emissivity and the kind of
// glazing as they are.
void TUNIVetrata::SetU(double Value)
{
    FU = Value;
    FUnota = true;
}

// Returns false when the gap iteration has not settled within kMaxPassate passes; U is still set
// from the last pass.
bool TUNIVetrata::CalculateU()
{
    if (FUnota) return true;
    const int nv = FStrati->GetCountTrasparenti(), ng = FStrati->GetCountIntercapedini();
    // With no panes the emissivity and the kind keep their values; more than three panes count as
    // triple.
    if (nv >= 1) {
        FEmissivita = FStrati->GetTrasparente(0)->GetEmissivita();
        FTipoVetrata = nv == 1   ? TUNITipoVetrata::uetvVetroSingolo
                       : nv == 2 ? TUNITipoVetrata::uetvVetroDoppio
                                 : TUNITipoVetrata::uetvVetroTriplo;
    }

    bool convergente = true;
    double somma = 0;
    if (ng >= 1) {
        // Nusselt constants of a vertical gap and of the other positions.
        const bool verticale =
            FTipo == TUNITipoStruttura::uetsPareteEsterna || FTipo == TUNITipoStruttura::uetsPareteInterna;
        const double A = verticale ? 0.035 : 0.16, n = verticale ? 0.38 : 0.28;
        // Heat flowing downwards: conduction only.
        const bool versoIlBasso =
            FTipo == TUNITipoStruttura::uetsPavimentoEsterno || FTipo == TUNITipoStruttura::uetsPavimentoInterno;
        std::vector<IUNIVetrataStratoIntercapedinePtr> gap;
        for (int i = 0; i < ng; ++i) {
            gap.push_back(FStrati->GetIntercapedine(i));
            // The first guess shares the difference equally: two gaps start at 7.5 K each.
            gap.back()->SetDT(kDTTotale / ng);
        }
        convergente = false;
        for (int passata = 0; passata < kMaxPassate && !convergente; ++passata) {
            const double sommaPrec = somma;
            somma = 0;
            for (int i = 0; i < ng; ++i) {
                const TUNIProprietaGas g = ProprietaGas(gap[i]->GetGas(), gap[i]->GetMixture());
                const double s = gap[i]->GetSpessore();
                // A pane has one emissivity, used for both gaps it borders. Two panes at 0.9 give
                // 1 / 0.9 + 1 / 0.9 - 1 = 1.222 and hr = 5.14 / 1.222 = 4.21 W/m2K.
                const double e1 = FStrati->GetTrasparente(i)->GetEmissivita();
                const double e2 = FStrati->GetTrasparente(i + 1)->GetEmissivita();
                // 4 sigma Tm^3 over the effective emissivity.
                const double hr = 2.268e-7 * kTm * kTm * kTm / (1 / e1 + 1 / e2 - 1);
                double Nu = 1;
                if (!versoIlBasso) {
                    const double Gr = 9.81 * s * s * s * gap[i]->GetDT() * g.Densita * g.Densita /
                                      (kTm * g.Viscosita * g.Viscosita);
                    const double Pr = g.Viscosita * g.CaloreSpecifico / g.Conduttivita;
                    Nu = A * std::pow(Gr * Pr, n);
                    // Convection cannot carry less than still gas conducts; the negated test also
                    // turns a NaN into 1.
                    if (!(Nu > 1)) Nu = 1;
                }
                const double hg = Nu * g.Conduttivita / s;
                gap[i]->Seths(hr + hg);
                somma += 1 / gap[i]->Geths();
            }
            if (std::fabs(somma - sommaPrec) < 5e-4) {
                convergente = true;
                break;
            }
            // The temperature difference shared out in proportion to each gap's resistance.
            bool cambiato = false;
            for (int i = 0; i < ng; ++i) {
                // The shares add up to kDTTotale again: resistances of 0.2 and 0.1 get 10 K and 5
                // K. A single gap keeps its 15 K, so it settles in the first pass.
                const double dt = kDTTotale * (1 / gap[i]->Geths()) / somma;
                if (std::fabs(dt - gap[i]->GetDT()) > kUNITolerance) cambiato = true;
                gap[i]->SetDT(dt);
            }
            if (!cambiato) convergente = true;
        }
    }

    double Rt = FattoreRsi(FTipo) + somma + FattoreRs(FTipo);
    for (int i = 0; i < nv; ++i) {
        IUNIVetrataStratoTrasparentePtr v = FStrati->GetTrasparente(i);
        Rt += v->GetSpessore() / v->GetConduttivita();
    }
    // Rounded to one decimal, so small changes to a layer may leave U the same.
    FU = RoundDecimals(1, 1 / Rt);
    return convergente;
}

KELVO_PROPERTIES(TUNIVetrate) {}

} // namespace kelvo::engine

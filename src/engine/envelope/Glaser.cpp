#include "engine/envelope/Glaser.h"

#include "engine/core/Clima.h"
#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kelvo::engine {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Vapour permeability of still air, kg/(m s Pa).
constexpr double kPermeabilitaAria = 2e-10;
// Layers above this resistance are cut when the split switch is on, m2K/W.
constexpr double kRSuddivisione = 0.25;
// Inner surface resistance of an opaque element in the check against mould
// (UNI EN ISO 13788), whatever the structure's own, m2K/W.
constexpr double kRsiMuffa = 0.25;

// Internal vapour pressure excess by humidity class 1..5, Pa: at an outside
// temperature of 0 degrees or below, and of 20 or above.
constexpr double kDeltaP0[6] = {0, 270, 540, 810, 1080, 1350};
constexpr double kDeltaP20[6] = {0, 100, 100, 100, 100, 200};

EUNIException ValoreNonValido(int Value)
{
    return EUNIException("Valore " + std::to_string(Value) + " non valido");
}

void CheckMese(int Mese)
{
    if (Mese < 1 || Mese > 12) throw ValoreNonValido(Mese);
}

int MesePrecedente(int Mese) { return Mese == 1 ? 12 : Mese - 1; }

// Month k (0-based) of a cycle that starts at Partenza.
int MeseCiclo(int Partenza, int k) { return (Partenza - 1 + k) % 12 + 1; }

} // namespace

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIInterfaccia)
{
    using T = TUNIInterfaccia;
    P.Add("S", &T::FS);
    P.Add("Sd", &T::FSd);
    P.Add("R", &T::FR);
    P.Add("T", &T::FT);
    P.Add("Ps", &T::FPs);
    P.Add("P", &T::FP);
    P.Add("g", &T::Fg);
    P.Add("Ma", &T::FMa);
}

TUNIInterfaccia::TUNIInterfaccia(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    for (auto *s : {&FT, &FPs, &FP, &Fg, &FMa}) *s = std::make_shared<TUNIDoubleCollection>();
}

double TUNIInterfaccia::GetMaxMa(int &Mese) const
{
    double max = -std::numeric_limits<double>::infinity();
    Mese = 12;
    for (int m = 1; m <= 12; ++m)
        if (FMa->GetValue(m) >= max) {
            max = FMa->GetValue(m);
            Mese = m;
        }
    return max;
}

void TUNIInterfaccia::SetValori(int Mese, double T, double Ps, double P)
{
    FT->SetValue(Mese, T);
    FPs->SetValue(Mese, Ps);
    FP->SetValue(Mese, P);
}

KELVO_PROPERTIES(TUNIInterfacce) {}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStrutturaGlaser)
{
    using T = TUNIStrutturaGlaser;
    P.Add("IDStruttura", &T::GetIDStruttura, &T::SetIDStruttura).Stored(&T::HasStruttura);
    P.Add("Interfacce", &T::FInterfacce);
    P.Add("MesePartenza", &T::FMesePartenza);
    P.Add("Ti", &T::FTi);
    P.Add("URi", &T::FURi);
    P.Add("Psi", &T::FPsi);
    P.Add("Pi", &T::FPi);
    P.Add("Te", &T::FTe);
    P.Add("URe", &T::FURe);
    P.Add("Pse", &T::FPse);
    P.Add("Pe", &T::FPe);
    P.Add("Tsi", &T::FTsi);
    P.Add("Tsimin", &T::FTsimin);
    P.Add("fRsimin", &T::FfRsimin);
    P.Add("fRsi", &T::FfRsi);
    P.Add("CanEvaporate", &T::FCanEvaporate);
    P.Add("GlaserVerificato", &T::FGlaserVerificato);
}

TUNIStrutturaGlaser::TUNIStrutturaGlaser(IXMLPersistent *ACollection) : TUNIVerificaItem(ACollection)
{
    FInterfacce = std::make_shared<TUNIInterfacce>(this);
    for (auto *s : {&FTi, &FURi, &FPsi, &FPi, &FTe, &FURe, &FPse, &FPe, &FTsi, &FTsimin, &FfRsimin})
        *s = std::make_shared<TUNIDoubleCollection>();
}

int32_t TUNIStrutturaGlaser::GetIDStruttura() const { return FStruttura ? FStruttura->GetID() : 0; }

void TUNIStrutturaGlaser::SetIDStruttura(int32_t Value)
{
    FStruttura = nullptr;
    if (Value == 0) return;
    IUNIEnginePtr engine;
    if (!FindEngine(SharedSelf<IXMLPersistent>(), engine)) return;
    if (IUNIStrutturePtr strutture = engine->GetStrutture()) FStruttura = strutture->FindByID(Value);
}

bool TUNIStrutturaGlaser::IsVerificabile() const { return FInterfacce->GetCount() >= 2; }

void TUNIStrutturaGlaser::SetExternalConditions(const TUNIMonthValues &Te, const TUNIMonthValues &URe,
                                                double LambdaTerreno)
{
    for (int m = 1; m <= 12; ++m) {
        FTe->SetValue(m, Te[m]);
        FURe->SetValue(m, URe[m]);
        FPse->SetValue(m, PressioneSaturazione(Te[m]));
        FPe->SetValue(m, URe[m] * FPse->GetValue(m));
    }
    FLambdaTerreno = LambdaTerreno;
}

void TUNIStrutturaGlaser::CalculateFromHumidity(const TUNIMonthValues &Ti, const TUNIMonthValues &URi,
                                                int MeseInizio, int MeseFine)
{
    CalculateConditions(Ti, URi, 0, MeseInizio, MeseFine);
}

void TUNIStrutturaGlaser::CalculateFromHumidityClass(const TUNIMonthValues &Ti, int Classe, int MeseInizio,
                                                     int MeseFine)
{
    if (Classe < 1 || Classe > 5) throw ValoreNonValido(Classe);
    CalculateConditions(Ti, TUNIMonthValues(), Classe, MeseInizio, MeseFine);
}

void TUNIStrutturaGlaser::CalculateConditions(const TUNIMonthValues &Ti, const TUNIMonthValues &URi, int Classe,
                                              int MeseInizio, int MeseFine)
{
    CheckMese(MeseInizio);
    CheckMese(MeseFine);
    bool riscaldamento[13] = {};
    for (int m = MeseInizio;; m = m % 12 + 1) {
        riscaldamento[m] = true;
        if (m == MeseFine) break;
    }
    for (int m = 1; m <= 12; ++m) FTi->SetValue(m, riscaldamento[m] ? Ti[m] : std::max(FTe->GetValue(m), 18.0));
    for (int m = 1; m <= 12; ++m) FRiscaldamento[size_t(m)] = riscaldamento[m];
    FCondizioni = true;

    // Without a structure the conditions cannot be given: they propagate as not-a-number.
    const double Rsi = FStruttura ? FStruttura->GetRsi() : kNaN;
    const double Rse = FStruttura ? FStruttura->GetRse() : kNaN;
    const double R = FStruttura ? 1 / FStruttura->GetU() : kNaN;
    // The mould check sees the same element behind the inner resistance of the
    // standard; the diagram keeps the structure's own.
    const double RMuffa = R - Rsi + kRsiMuffa;
    FfRsimin->Clear();

    const bool terreno = FLambdaTerreno > kUNITolerance;
    // The ground's temperature follows the outside air a month late, around the
    // yearly mean: taken from the outside temperatures as they were given.
    const TUNIMonthValues lag = SeriesLagMean(FTe)->GetValues();

    for (int m = 1; m <= 12; ++m) {
        const double ti = FTi->GetValue(m);
        // The room's excess vapour pressure follows the outside air, whichever
        // side the element faces: on the ground too, where the outer side
        // becomes the ground's temperature below.
        const double teAria = FTe->GetValue(m);
        if (terreno) {
            double q = (ti - lag[m]) / (R - Rse + 2 / FLambdaTerreno);
            FTe->SetValue(m, ti - R * q);
            FURe->SetValue(m, 1);
            FPse->SetValue(m, PressioneSaturazione(FTe->GetValue(m)));
        }
        const double te = FTe->GetValue(m);
        const double psi = PressioneSaturazione(ti);
        FPsi->SetValue(m, psi);
        if (Classe < 1) {
            FURi->SetValue(m, URi[m]);
            FPi->SetValue(m, URi[m] * psi);
        } else {
            double dp = kDeltaP20[Classe];
            if (riscaldamento[m]) {
                if (teAria <= 0)
                    dp = kDeltaP0[Classe];
                else if (teAria < 20)
                    dp = kDeltaP0[Classe] - teAria * (kDeltaP0[Classe] - kDeltaP20[Classe]) / 20;
            }
            double pi = std::min(FPe->GetValue(m) + dp, psi);
            FPi->SetValue(m, pi);
            FURi->SetValue(m, pi / psi);
        }
        if (terreno) FPe->SetValue(m, FPse->GetValue(m));

        // Neither side can hold more vapour than its surface allows.
        double tsi = ti - Rsi * (ti - te) / R;
        if (FPi->GetValue(m) > PressioneSaturazione(tsi)) FPi->SetValue(m, PressioneSaturazione(tsi));
        double tse = te + Rse * (ti - te) / R;
        if (FPe->GetValue(m) > PressioneSaturazione(tse)) FPe->SetValue(m, PressioneSaturazione(tse));

        if (riscaldamento[m]) {
            // 80 % relative humidity on the inner surface at most.
            double tsimin = TemperaturaSaturazione(FURi->GetValue(m) * psi / 0.8);
            FTsimin->SetValue(m, tsimin);
            FTsi->SetValue(m, ti - (ti - te) * kRsiMuffa / RMuffa);
            FfRsimin->SetValue(m, te < tsimin && te < ti ? (tsimin - te) / (ti - te) : 0);
        }
    }
    FfRsi = 1 - kRsiMuffa / RMuffa;
}

bool TUNIStrutturaGlaser::NonVerificabile()
{
    FInterfacce->Clear();
    // A check that cannot run has not passed.
    FGlaserVerificato = false;
    return false;
}

bool TUNIStrutturaGlaser::CalculateGlaser()
{
    FGlaserVerificato = true;
    FMesePartenza = 1;
    FInterfacce->Clear();
    if (!FStruttura || FStruttura->GetStrati()->GetCount() == 0) return NonVerificabile();

    // Interfaces: the inner surface, then the outer face of every (sub-)layer.
    const double Rsi = FStruttura->GetRsi();
    double RseEff = FStruttura->GetRse();
    std::vector<double> S{0}, Sd{0}, R{Rsi};
    for (const IUNIStratoPtr &s : StratiDaInterno(*FStruttura)) {
        const double Rs = s->GetR();
        if (std::isinf(Rs)) return NonVerificabile();
        if (IsIntercapedineVentilata(*s)) {
            RseEff = Rsi;
            break;
        }
        int n = 1;
        // The engine's tolerance keeps a layer of 0.25 (or 0.5) within rounding from gaining a sub-layer.
        if (SplitHighResistanceLayers && IsLess(kRSuddivisione, Rs))
            n = int(std::ceil(Rs / kRSuddivisione - kUNITolerance));
        const double sd = s->GetSd();
        for (int k = 0; k < n; ++k) {
            S.push_back(S.back() + s->GetSpessore() / n);
            Sd.push_back(Sd.back() + (sd == 0 ? 1e-10 : sd / n));
            R.push_back(R.back() + Rs / n);
        }
    }
    const size_t K = S.size();
    if (std::fabs(S.back()) <= kUNITolerance || std::fabs(Sd.back()) <= kUNITolerance) return NonVerificabile();
    const double Rtot = R.back() + RseEff, Sdtot = Sd.back();

    std::vector<std::shared_ptr<IUNIInterfaccia>> itf;
    for (size_t i = 0; i < K; ++i) {
        IUNIInterfacciaPtr it = FInterfacce->Add();
        it->SetS(S[i]);
        it->SetSd(Sd[i]);
        it->SetR(R[i]);
        itf.push_back(it);
    }

    // Straight profiles.
    std::vector<TUNIMonthValues> T(K), Ps(K), P(K);
    for (int m = 1; m <= 12; ++m) {
        const double ti = FTi->GetValue(m), te = FTe->GetValue(m);
        const double pi = FPi->GetValue(m), pe = FPe->GetValue(m);
        for (size_t i = 0; i < K; ++i) {
            T[i][m] = ti - R[i] * (ti - te) / Rtot;
            Ps[i][m] = PressioneSaturazione(T[i][m]);
            P[i][m] = pi - Sd[i] * (pi - pe) / Sdtot;
        }
    }
    auto saturo = [&](int m) {
        for (size_t i = 0; i < K; ++i)
            if (P[i][m] >= Ps[i][m]) return true;
        return false;
    };

    // The cycle starts after the last dry month before a wet January, or at the first wet month.
    if (saturo(1)) {
        int m = 12;
        while (m > 1 && saturo(m)) --m;
        FMesePartenza = TUNIMese(m == 1 ? 1 : m % 12 + 1);
    } else {
        FMesePartenza = 1;
        for (int m = 2; m <= 12; ++m)
            if (saturo(m)) {
                FMesePartenza = TUNIMese(m);
                break;
            }
    }

    // Yearly cycle.
    std::vector<double> maPrec(K, 0.0), p(K), ps(K), ma(K, 0.0);
    for (int k = 0; k < 12; ++k) {
        const int m = MeseCiclo(FMesePartenza, k);
        for (size_t i = 0; i < K; ++i) {
            p[i] = P[i][m];
            ps[i] = Ps[i][m];
        }
        // Vapour pressure of the month: from each anchor the flattest line
        // that stays below saturation, to the next interface that still holds
        // moisture (at saturation) and on to the outer face. The candidates are
        // the interfaces above saturation on the straight line; pinning a wet
        // interface can lift a line above saturation where the straight line
        // was below it, so such interfaces join the candidates and the line is
        // drawn again until none is left above saturation.
        std::vector<bool> candidato(K, false);
        for (bool ridisegna = true; ridisegna;) {
            for (size_t i = 0; i < K; ++i) p[i] = P[i][m];
            size_t A = 0;
            while (A + 1 < K) {
                size_t B = K - 1;
                if (k > 0)
                    for (size_t j = A + 1; j + 1 < K; ++j)
                        if (maPrec[j] > 0) {
                            B = j;
                            break;
                        }
                if (B != K - 1) p[B] = ps[B];
                while (A < B) {
                    size_t win = B;
                    double pend = (p[B] - p[A]) / (Sd[B] - Sd[A]);
                    for (size_t j = A + 1; j < B; ++j)
                        if (p[j] > ps[j] || candidato[j]) {
                            double sl = (ps[j] - p[A]) / (Sd[j] - Sd[A]);
                            if (sl < pend) {
                                pend = sl;
                                win = j;
                            }
                        }
                    const double pWin = win == B ? p[B] : ps[win];
                    for (size_t j = A + 1; j < win; ++j) p[j] = p[A] + pend * (Sd[j] - Sd[A]);
                    p[win] = pWin;
                    A = win;
                }
            }
            // Rounding on a line that touches saturation is not an excess.
            ridisegna = false;
            for (size_t j = 1; j + 1 < K; ++j)
                if (!candidato[j] && IsLess(ps[j], p[j])) {
                    candidato[j] = true;
                    ridisegna = true;
                }
        }
        // Moisture condensed (positive) or evaporated at each inner interface.
        const double secondi = GiorniMese[m] * 24.0 * 3600.0;
        for (size_t i = 1; i + 1 < K; ++i) {
            double in = (p[i - 1] - p[i]) / (Sd[i] - Sd[i - 1]);
            double out = (p[i] - p[i + 1]) / (Sd[i + 1] - Sd[i]);
            double q = RoundDecimals(6, (in - out) * kPermeabilitaAria * secondi);
            ma[i] = std::max(0.0, q + maPrec[i]);
        }
        for (size_t i = 0; i < K; ++i) {
            itf[i]->SetValori(m, T[i][m], Ps[i][m], p[i]);
            itf[i]->GetMa()->SetValue(m, ma[i]);
            itf[i]->Getg()->SetValue(m, ma[i] - maPrec[i]);
        }
        maPrec = ma;
    }

    // Verdict.
    int mese;
    if (FfRsi < GetMaxfRsimin(mese))
        FGlaserVerificato = false;
    else if (!HasCondensate())
        FGlaserVerificato = true;
    else
        FGlaserVerificato = FCanEvaporate && IsFullyEvaporated() && GetMaxAccumulatedMoisture(mese) <= 0.5;
    return true;
}

double TUNIStrutturaGlaser::GetTotalCondensationRate(int Mese) const
{
    CheckMese(Mese);
    double s = 0;
    for (int i = 0; i < FInterfacce->GetCount(); ++i) s += FInterfacce->GetItem(i)->Getg()->GetValue(Mese);
    return s;
}

double TUNIStrutturaGlaser::GetTotalAccumulatedMoisture(int Mese) const
{
    CheckMese(Mese);
    double s = 0;
    for (int i = 0; i < FInterfacce->GetCount(); ++i) s += FInterfacce->GetItem(i)->GetMa()->GetValue(Mese);
    return s;
}

double TUNIStrutturaGlaser::GetMaxAccumulatedMoisture(int &Mese) const
{
    int partenza = FMesePartenza >= 1 && FMesePartenza <= 12 ? FMesePartenza : 1;
    double max = 0;
    Mese = partenza;
    for (int k = 0; k < 12; ++k) {
        int m = MeseCiclo(partenza, k);
        double t = GetTotalAccumulatedMoisture(m);
        if (t > max) {
            max = t;
            Mese = m;
        }
    }
    return max;
}

bool TUNIStrutturaGlaser::HasCondensate() const
{
    int mese;
    return GetMaxAccumulatedMoisture(mese) > 0;
}

bool TUNIStrutturaGlaser::IsFullyEvaporated() const
{
    int partenza = FMesePartenza >= 1 && FMesePartenza <= 12 ? FMesePartenza : 1;
    return GetTotalAccumulatedMoisture(MesePrecedente(partenza)) == 0;
}

double TUNIStrutturaGlaser::GetMaxfRsimin(int &Mese) const
{
    double max = -std::numeric_limits<double>::infinity();
    Mese = 12;
    for (int m = 1; m <= 12; ++m)
        if (FfRsimin->GetValue(m) >= max) {
            max = FfRsimin->GetValue(m);
            Mese = m;
        }
    return max;
}

bool TUNIStrutturaGlaser::IsfRsiVerified() const
{
    int mese;
    return !(FfRsi < GetMaxfRsimin(mese));
}

} // namespace kelvo::engine

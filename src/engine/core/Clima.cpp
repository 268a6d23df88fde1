/*
 * Turns monthly climate series into irradiation on a tilted plane, averages over a set of days and
 * vapour pressures at another temperature. A period keeps one flag per day and a day count per
 * month; the averaging picks days by flag and divides by count, so the two must agree. Changing
 * the days does not refresh the averaged series: CalcolaClima has to run afterwards. The
 * tilted-plane path climbs from an irradiation object to its engine for the latitude, then
 * integrates the sun's course month by month. Climate records are read from a file whose folder is
 * process-wide state behind a mutex.
 */
#include "engine/core/Clima.h"

#include "engine/core/CoreLocali.h"
#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <vector>

namespace kelvo::engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Builds the exception and leaves the throw to the caller, so the range checks share one message
// text.
EUNIException ValoreNonValido(int64_t Value)
{
    return EUNIException("Valore " + std::to_string(Value) + " non valido");
}

// Month arrays here are indexed 1..12 with entry 0 unused, so a month of 0 has to be refused as
// well as 13.
void CheckMese(int Mese)
{
    if (Mese < 1 || Mese > 12) throw ValoreNonValido(Mese);
}

// Guards the index into the day flags: 0 is 1 January and 364 is 31 December.
void CheckGiornoAnno(int Giorno)
{
    if (Giorno < 0 || Giorno >= kGiorniAnno) throw ValoreNonValido(Giorno);
}

// The month 1..12 that holds a 0-based day of the year.
int MeseDelGiorno(int Giorno)
{
    // GiorniInizioMese[m] is the first day of month m + 1, so the loop steps on while the day has
    // reached it. Day 59 passes 31 and 59, stops before 90 and gives month 3.
    int m = 1;
    while (m < 12 && Giorno >= GiorniInizioMese[m]) ++m;
    return m;
}

// The engine above an object (the object itself included), or nullptr.
IUNIEnginePtr MotoreDi(const TXMLPersistent &Obj)
{
    auto &self = const_cast<TXMLPersistent &>(Obj);
    if (auto sp = self.SharedSelf<IXMLPersistent>()) return GetEngine(sp);
    // Not (yet) held by a shared pointer: its owners.
    if (IXMLPersistentPtr owner = Obj.GetOwner()) return GetEngine(owner);
    // Neither a shared pointer nor an owner: CalcolaIrradiazioneInclinata turns this nullptr into
    // an exception.
    return nullptr;
}

// The beam factor of one month: the beam irradiation on the plane over the
// beam irradiation on the horizontal, from the hour angles at which the sun
// is above the horizon and in front of the plane.
double FattoreRb(double phi, double beta, double gamma, int Mese)
{
    const double n = GiornoRappresentativo[Mese];
    // Solar declination in radians; the sine's argument is in radians too. January has n = 17,
    // which gives about -20.9 degrees.
    const double delta = 23.45 * std::sin(2 * kPi * (284 + n) / 365) * kPi / 180;
    const double sd = std::sin(delta), cd = std::cos(delta);
    const double sf = std::sin(phi), cf = std::cos(phi);
    const double sb = std::sin(beta), cb = std::cos(beta);
    // With these three terms, a + b cos w + c sin w is the cosine of the angle between the sun and
    // the plane's normal at hour angle w (0 at noon). It is positive while the sun is in front of
    // the plane.
    const double a = sd * (sf * cb - cf * sb * std::cos(gamma));
    const double b = cd * (cf * cb + sf * sb * std::cos(gamma));
    const double c = cd * sb * std::sin(gamma);
    // Sunset hour angle; sunrise is -ws. It needs a latitude at which the sun rises and sets on
    // that day. At 45 degrees in January it is about 67.5 degrees, or 4.5 hours either side of
    // noon.
    const double ws = std::acos(-std::tan(phi) * std::tan(delta));
    const double D = b * b + c * c - a * a;

    // Up to two sunlit arcs, w1..w2 and w3..w4, in radians. An arc left at 0..0 adds nothing to
    // the integral, so a plane that gets no beam sun ends with a factor of 0.
    double w1 = 0, w2 = 0, w3 = 0, w4 = 0;
    // A negative D means the cosine has no zero, so the sun stays on one side of the plane. The
    // value at noon, a + b, tells which side: the whole day counts or none of it.
    if (D < 0) {
        if (a + b > 0) {
            w1 = -ws;
            w2 = ws;
        }
    } else {
        const double sq = std::sqrt(D);
        // The zeros are found through t = tan(w / 2), which turns a + b cos w + c sin w = 0 into
        // (a - b) t^2 + 2 c t + (a + b) = 0; num is the numerator of one of the two solutions.
        auto radice = [&](double num) {
            if (std::fabs(a - b) < 1e-10) return std::fabs(num) < 1e-10 ? 0.0 : kPi;
            return 2 * std::atan(num / (a - b));
        };
        const double r1 = radice(sq - c), r2 = radice(-c - sq);
        // The sun rises on the plane where a + b cos w + c sin w turns positive.
        const bool sorge1 = c * std::cos(r1) > b * std::sin(r1);
        const double wr = sorge1 ? r1 : r2, wt = sorge1 ? r2 : r1;
        // The sun is in front of the plane from wr forward to wt (across
        // +-pi when wt < wr); the day runs from -ws to ws. Both roots may
        // lie before sunrise or after sunset, on either side of each other
        // (north-facing planes): the day then lies wholly inside or wholly
        // outside the plane's arc, which a case-by-case reading of the roots
        // against the day gets wrong.
        if (wr <= wt) {
            // One arc, cut to the day. A vertical south plane at 45 degrees in June has its zeros
            // near -64.8 and 64.8 degrees, inside a day of -115.2 to 115.2, so the zeros set the
            // limits.
            w1 = std::max(wr, -ws);
            w2 = std::min(wt, ws);
            // The arc and the day do not meet; without the reset the integral would run backwards.
            if (w2 < w1) w1 = w2 = 0;
        } else {
            // The arc passes through midnight, so the day can meet it at both ends. A vertical
            // north plane at 45 degrees in June has wr = 64.8 and wt = -64.8: the sun reaches it
            // from 64.8 to 115.2 in the evening and from -115.2 to -64.8 in the morning.
            if (wr < ws) {
                w1 = std::max(wr, -ws);
                w2 = ws;
            }
            if (wt > -ws) {
                w3 = -ws;
                w4 = std::min(wt, ws);
            }
        }
    }
    // The integral of a + b cos w + c sin w over both arcs. The c term is subtracted because the
    // integral of sin is -cos.
    const double N = b * (std::sin(w2) - std::sin(w1) + std::sin(w4) - std::sin(w3)) + a * (w2 - w1 + w4 - w3) -
                     c * (std::cos(w2) - std::cos(w1) + std::cos(w4) - std::cos(w3));
    // The same integral for the horizontal plane, from -ws to ws.
    const double Den = 2 * (cd * cf * std::sin(ws) + sd * sf * ws);
    return N / Den;
}

// Created on first use and not deleted, so it can still be locked while other static objects are
// being destroyed at program end.
std::mutex &DataFolderLock()
{
    static std::mutex *m = new std::mutex;
    return *m;
}

// Read or write it with DataFolderLock held. It outlives the other statics in the same way as the
// mutex.
std::string &DataFolderSetting()
{
    static std::string *s = new std::string;
    return *s;
}

} // namespace

// ---------------------------------------------------------------------------
// Calendar

int GiornoAnno(int Mese, int Giorno)
{
    CheckMese(Mese);
    if (Giorno < 1 || Giorno > 31) throw ValoreNonValido(Giorno);
    int g = GiorniInizioMese[Mese - 1] + Giorno - 1;
    if (g >= kGiorniAnno) throw ValoreNonValido(Giorno);
    return g;
}

// Linear between the 15th of one month and the 15th of the next, a distance equal to the length of
// the earlier month. With January 0 and February 3.1, 25 January gives 3.1 / 31 * 10 = 1.0. Only
// the month is range-checked here.
double InterpolaGiornaliero(int Mese, int Giorno, const TUNIMonthValues &V)
{
    CheckMese(Mese);
    if (Giorno == 15) return V[Mese];
    if (Giorno > 15) {
        // December is followed by January of the same series: 12 % 12 + 1 = 1.
        int next = Mese % 12 + 1;
        return V[Mese] + (V[next] - V[Mese]) / GiorniMese[Mese] * (Giorno - 15);
    }
    // January is preceded by December: (1 + 10) % 12 + 1 = 12. The divisor below is then the
    // length of that previous month.
    int prev = (Mese + 10) % 12 + 1;
    return V[Mese] + (V[prev] - V[Mese]) / GiorniMese[prev] * (15 - Giorno);
}

// Takes the number of days from GetGiorniMese and the days themselves from ContieneGiornoAnno, so
// the mean holds as long as the period keeps the two in step.
TUNIMonthValues MediaMensilePeriodo(const IUNIDoubleCollectionPtr &S, const IUNIPeriodo &P)
{
    Assert(S != nullptr, "UNIEngine.Clima", "MediaMensilePeriodo of a nil series");
    const TUNIMonthValues v = S->GetValues();
    TUNIMonthValues r;
    for (int m = 1; m <= 12; ++m) {
        int n = P.GetGiorniMese(m);
        if (n <= 0) {
            // NaN cannot be mistaken for a real mean, as 0 degrees could be.
            r[m] = kNaN;
        } else if (n < GiorniMese[m]) {
            // With January 0 and February 31, a period of 15 to 17 January sums 0 + 1 + 2 over n =
            // 3 and gives 1.
            double sum = 0;
            for (int d = 1; d <= GiorniMese[m]; ++d)
                if (P.ContieneGiornoAnno(GiorniInizioMese[m - 1] + d - 1)) sum += InterpolaGiornaliero(m, d, v);
            r[m] = sum / n;
        } else {
            // The monthly value is taken as it stands, because the mean of a whole month's
            // interpolated days can differ from it.
            r[m] = v[m];
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Irradiation

TUNIMonthValues IrradiazioneInclinata(double Phi, const TUNIMonthValues &Hb, const TUNIMonthValues &Hd,
                                      double Inclinazione, double Azimut, const TUNIMonthValues &Albedo)
{
    const double phi = Phi * kPi / 180, beta = Inclinazione * kPi / 180, gamma = Azimut * kPi / 180;
    const double cb = std::cos(beta);
    TUNIMonthValues r;
    for (int m = 1; m <= 12; ++m) {
        // The horizontal plane sees the sun from sunrise to sunset: its beam
        // factor is 1 exactly, not 1 within the rounding of the integration.
        double Rb = Inclinazione == 0 ? 1.0 : FattoreRb(phi, beta, gamma, m);
        // Beam, sky diffuse and ground-reflected parts. A vertical plane sees half the sky and
        // half the ground: Rb 0.5, Hb 10, Hd 6 and albedo 0.2 give 5 + 3 + 1.6 = 9.6. A horizontal
        // plane gets Hb + Hd.
        r[m] = Rb * Hb[m] + (1 + cb) / 2 * Hd[m] + (1 - cb) / 2 * Albedo[m] * (Hb[m] + Hd[m]);
    }
    return r;
}

KELVO_PROPERTIES(TUNIIrradiazioni)
{
    P.Add("Hb", &TUNIIrradiazioni::FHb);
    P.Add("Hd", &TUNIIrradiazioni::FHd);
}

// Both series exist from the start, so the getters and SetIrradiazioni need no null check.
TUNIIrradiazioni::TUNIIrradiazioni(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    FHb = std::make_shared<TUNIDoubleCollection>();
    FHd = std::make_shared<TUNIDoubleCollection>();
}

IUNIDoubleCollectionPtr TUNIIrradiazioni::CalcolaIrradiazione(const TUNIMonthValues &Albedo, double Inclinazione,
                                                              double Azimut) const
{
    return CalcolaIrradiazioneInclinata(FHb->GetValues(), FHd->GetValues(), Inclinazione, Azimut, Albedo);
}

IUNIDoubleCollectionPtr TUNIIrradiazioni::CalcolaIrradiazioneInclinata(const TUNIMonthValues &Hb,
                                                                       const TUNIMonthValues &Hd,
                                                                       double Inclinazione, double Azimut,
                                                                       const TUNIMonthValues &Albedo) const
{
    // The latitude is looked up at each call and not stored, so the result follows the engine's
    // current value.
    IUNIEnginePtr engine = MotoreDi(*this);
    if (!engine)
        throw EUNIException("Latitudine del sito non disponibile: l'irradiazione su un piano inclinato si calcola "
                            "solo per gli oggetti di un motore di calcolo");
    auto r = std::make_shared<TUNIDoubleCollection>();
    r->SetValues(IrradiazioneInclinata(engine->GetPhi(), Hb, Hd, Inclinazione, Azimut, Albedo));
    return r;
}

// Writes into the existing series and does not replace them, so pointers already handed out by
// GetHb and GetHd see the new values.
void TUNIIrradiazioni::SetIrradiazioni(const TUNIMonthValues &Hb, const TUNIMonthValues &Hd)
{
    FHb->SetValues(Hb);
    FHd->SetValues(Hd);
}

// ---------------------------------------------------------------------------
// Climate provider

KELVO_PROPERTIES(TUNIClimaProvider)
{
    using T = TUNIClimaProvider;
    P.Add("Te", &T::FTe);
    P.Add("IsolH", &T::FIsolH);
    P.Add("IsolS", &T::FIsolS);
    P.Add("IsolSEO", &T::FIsolSEO);
    P.Add("IsolEO", &T::FIsolEO);
    P.Add("IsolNEO", &T::FIsolNEO);
    P.Add("IsolN", &T::FIsolN);
}

TUNIClimaProvider::TUNIClimaProvider(IXMLPersistent *AOwner) : TUNIIrradiazioni(AOwner)
{
    // The loop goes over the addresses of the members, so that each pointer itself is set. Hb and
    // Hd are already made by the base constructor.
    for (auto *s : {&FTe, &FIsolH, &FIsolS, &FIsolSEO, &FIsolEO, &FIsolNEO, &FIsolN})
        *s = std::make_shared<TUNIDoubleCollection>();
}

// East and west planes share one series, as the monthly means treat them as symmetrical about
// south. The result is the provider's own series, not a copy, so writing to it changes the
// provider.
IUNIDoubleCollectionPtr TUNIClimaProvider::GetIsolazione(TUNIEsposizione Esposizione) const
{
    using enum TUNIEsposizione;
    switch (Esposizione) {
    case ueSud: return FIsolS;
    case ueSudOvest:
    case ueSudEst: return FIsolSEO;
    case ueOvest:
    case ueEst: return FIsolEO;
    case ueNordOvest:
    case ueNordEst: return FIsolNEO;
    case ueNord: return FIsolN;
    case ueOrizzontale: break;
    }
    return FIsolH;
}

// ---------------------------------------------------------------------------
// Periods

KELVO_PROPERTIES(TUNIPeriodo) {}

TUNIPeriodo::TUNIPeriodo(IXMLPersistent *AOwner) : TUNIClimaProvider(AOwner) {}

// The days and counts must be filled before CalcolaClima: with counts of 0 the averaging would
// give NaN in all twelve months. With full months it takes over the provider's values unchanged.
TUNIPeriodo::TUNIPeriodo(const IUNIClimaProviderPtr &Provider, IXMLPersistent *AOwner) : TUNIClimaProvider(AOwner)
{
    FGiorni.fill(true);
    for (int m = 1; m <= 12; ++m) FGiorniMese[m] = GiorniMese[m];
    CalcolaClima(Provider);
}

// Clears flags and counts together and leaves the averaged series as they were.
void TUNIPeriodo::Clear()
{
    FGiorni.fill(false);
    FGiorniMese.Fill(0);
}

void TUNIPeriodo::AddGiorni(int Primo, int Ultimo)
{
    CheckGiornoAnno(Primo);
    CheckGiornoAnno(Ultimo);
    // Walks month by month so that each new day goes to the right count. For 30..32, January takes
    // day 30 and February days 31 and 32. A day already present is not counted again, and Primo >
    // Ultimo adds nothing.
    for (int m = MeseDelGiorno(Primo); m <= 12 && GiorniInizioMese[m - 1] <= Ultimo; ++m) {
        int fine = std::min(Ultimo, GiorniInizioMese[m] - 1);
        for (int d = std::max(Primo, GiorniInizioMese[m - 1]); d <= fine; ++d)
            if (!FGiorni[size_t(d)]) {
                FGiorni[size_t(d)] = true;
                ++FGiorniMese[m];
            }
    }
}

void TUNIPeriodo::AddIntervallo(int Primo, int Ultimo)
{
    // Both ends are checked before any day is added; otherwise a bad Ultimo could be found after
    // the first half of a wrapped interval had gone in.
    CheckGiornoAnno(Primo);
    CheckGiornoAnno(Ultimo);
    if (Ultimo < Primo) {
        // Both ends are included: 350 to 10 adds 350..364 and 0..10, which is 15 + 11 = 26 days.
        AddGiorni(Primo, kGiorniAnno - 1);
        AddGiorni(0, Ultimo);
    } else {
        AddGiorni(Primo, Ultimo);
    }
}

// 15 October to 15 April becomes 287 to 104, which wraps and covers 78 + 105 = 183 days. Both
// dates are converted first, so an invalid one leaves the period as it was.
void TUNIPeriodo::AddPeriodo(int MeseDa, int GiornoDa, int MeseA, int GiornoA)
{
    int primo = GiornoAnno(MeseDa, GiornoDa);
    int ultimo = GiornoAnno(MeseA, GiornoA);
    AddIntervallo(primo, ultimo);
}

// Decides day by day and changes a month's count only when the flag really flips. With nullptr, a
// union gives the whole year, an intersection changes nothing and a difference empties the period.
// Passing the period itself also works, since each day is read before it is written.
void TUNIPeriodo::Combina(const IUNIPeriodoPtr &Altro, TOperazione Op)
{
    int m = 1;
    for (int d = 0; d < kGiorniAnno; ++d) {
        // Moves m on when d is the first day of the next month: at d = 31, m goes from 1 to 2.
        if (m < 12 && d == GiorniInizioMese[m]) ++m;
        // No period stands for the whole year.
        bool altro = !Altro || Altro->ContieneGiornoAnno(d);
        bool nuovo = FGiorni[size_t(d)];
        switch (Op) {
        case TOperazione::Unione: nuovo = nuovo || altro; break;
        case TOperazione::Intersezione: nuovo = nuovo && altro; break;
        case TOperazione::Differenza: nuovo = nuovo && !altro; break;
        }
        if (nuovo != FGiorni[size_t(d)]) {
            FGiorni[size_t(d)] = nuovo;
            FGiorniMese[m] += nuovo ? 1 : -1;
        }
    }
}

void TUNIPeriodo::Unisci(const IUNIPeriodoPtr &Altro) { Combina(Altro, TOperazione::Unione); }
void TUNIPeriodo::Interseca(const IUNIPeriodoPtr &Altro) { Combina(Altro, TOperazione::Intersezione); }
void TUNIPeriodo::Sottrai(const IUNIPeriodoPtr &Altro) { Combina(Altro, TOperazione::Differenza); }

// Goes through GiornoAnno, so asking for 29 February answers for 1 March.
bool TUNIPeriodo::ContieneGiorno(int Mese, int Giorno) const { return FGiorni[size_t(GiornoAnno(Mese, Giorno))]; }

bool TUNIPeriodo::ContieneGiornoAnno(int Giorno) const
{
    CheckGiornoAnno(Giorno);
    return FGiorni[size_t(Giorno)];
}

int TUNIPeriodo::GetGiorniMese(int Mese) const
{
    CheckMese(Mese);
    return FGiorniMese[Mese];
}

// Leaves the day flags alone. GetNumeroGiorni and MediaMensilePeriodo use the count written here,
// and later additions or removals of days count on from it.
void TUNIPeriodo::SetGiorniMese(int Mese, int Giorni)
{
    CheckMese(Mese);
    FGiorniMese[Mese] = Giorni;
}

int TUNIPeriodo::GetNumeroGiorni() const
{
    int n = 0;
    for (int m = 1; m <= 12; ++m) n += FGiorniMese[m];
    return n;
}

void TUNIPeriodo::CalcolaClima(const IUNIClimaProviderPtr &Provider)
{
    Assert(Provider != nullptr, "UNIEngine.Clima", "CalcolaClima without a climate provider");
    // Pairs each of this period's series with the provider's. A series missing from this table
    // would keep its old values when the climate is recalculated.
    const std::pair<std::shared_ptr<TUNIDoubleCollection>, IUNIDoubleCollectionPtr> serie[] = {
        {FTe, Provider->GetTe()},         {FHb, Provider->GetHb()},         {FHd, Provider->GetHd()},
        {FIsolH, Provider->GetIsolH()},   {FIsolS, Provider->GetIsolS()},   {FIsolSEO, Provider->GetIsolSEO()},
        {FIsolEO, Provider->GetIsolEO()}, {FIsolNEO, Provider->GetIsolNEO()}, {FIsolN, Provider->GetIsolN()},
    };
    for (const auto &[mia, sua] : serie) mia->SetValues(MediaMensilePeriodo(sua, *this));
}

// Writes the same layout as WriteXML; the names "item", "da" and "a" in both must match those that
// ReadXML looks for.
void TUNIPeriodo::SaveToXML(const IXMLNodePtr &Node)
{
    TUNIClimaProvider::SaveToXML(Node);
    PerOgniIntervallo([&](int da, int a) {
        IXMLNodePtr item = AppendXMLChild(Node, "item");
        SetXMLNodeInteger(AppendXMLChild(item, "da"), da);
        SetXMLNodeInteger(AppendXMLChild(item, "a"), a);
    });
}

void TUNIPeriodo::WriteXML(TXMLTextWriter &Writer)
{
    TUNIClimaProvider::WriteXML(Writer);
    PerOgniIntervallo([&](int da, int a) {
        Writer.Begin("item");
        Writer.Begin("da");
        WriteXMLInteger(Writer, da);
        Writer.End();
        Writer.Begin("a");
        WriteXMLInteger(Writer, a);
        Writer.End();
        Writer.End();
    });
}

// Days 0..9, 100..109 and 360..364 form three runs and are written as (100, 109) and (360, 9);
// AddIntervallo wraps the second one again on reading. An empty period writes nothing.
void TUNIPeriodo::PerOgniIntervallo(const std::function<void(int, int)> &write) const
{
    // The runs of consecutive days, in one pass.
    std::vector<std::pair<int, int>> runs;
    for (int d = 0; d < kGiorniAnno; ++d) {
        if (!FGiorni[size_t(d)]) continue;
        if (!runs.empty() && runs.back().second == d - 1)
            runs.back().second = d;
        else
            runs.emplace_back(d, d);
    }
    if (runs.empty()) return;
    const bool daInizio = runs.front().first == 0;
    const bool aFine = runs.back().second == kGiorniAnno - 1;
    if (runs.size() == 1) {
        write(runs.front().first, runs.front().second);
        return;
    }
    // The runs that touch either end of the year are held back from the loop and written after it,
    // joined when both exist.
    size_t first = daInizio ? 1 : 0, last = runs.size() - (aFine ? 1 : 0);
    for (size_t i = first; i < last; ++i) write(runs[i].first, runs[i].second);
    if (daInizio && aFine)
        // The run across the year's end: "da" after "a".
        write(runs.back().first, runs.front().second);
    else if (aFine)
        write(runs.back().first, runs.back().second);
    else if (daInizio)
        write(runs.front().first, runs.front().second);
}

void TUNIPeriodo::ReadXML(TXMLStreamReader &Reader)
{
    // The days follow the climate values, which leave them alone.
    Clear();
    const std::function<void(TXMLStreamReader &)> intervallo = [this](TXMLStreamReader &R) {
        if (R.Name() != "item") return;
        // The first "da" and the first "a" count and repeats are ignored; an item that lacks
        // either adds no days.
        std::optional<std::string> da, a;
        TXMLChildren children(R);
        while (children.Next())
            for (auto [nome, testo] : {std::pair{"da", &da}, std::pair{"a", &a}})
                if (!*testo && R.Is(nome)) *testo = R.Text();
        if (!da || !a) return;
        const int primo = XMLTextAsInteger("da", *da), ultimo = XMLTextAsInteger("a", *a);
        // A day outside the year (a damaged file) is passed over.
        if (primo < 0 || primo >= kGiorniAnno || ultimo < 0 || ultimo >= kGiorniAnno) return;
        AddIntervallo(primo, ultimo);
    };
    ReadProperties(Reader, &intervallo);
}

void TUNIPeriodo::Assign(const IInterfacePtr &Source)
{
    TUNIClimaProvider::Assign(Source);
    // A source that is a climate provider but not a period passes on its climate, and this period
    // keeps its own days. Flags and counts are copied together to stay in step.
    if (auto *src = dynamic_cast<const TUNIPeriodo *>(AsPersistentObject(Source.get()))) {
        if (src == this) return;
        FGiorni = src->FGiorni;
        FGiorniMese = src->FGiorniMese;
    }
}

// ---------------------------------------------------------------------------
// Coordinates and wind

KELVO_PROPERTIES(TUNICoordinata)
{
    P.Add("G", &TUNICoordinata::FG);
    P.Add("M", &TUNICoordinata::FM);
    P.Add("S", &TUNICoordinata::FS);
}

double TUNICoordinata::GetDecimale() const { return FG + FM / 60.0 + FS / 3600.0; }

void TUNICoordinata::SetDecimale(double Value)
{
    // The bias keeps 44.9 from giving 44 degrees 53 minutes 59 seconds.
    double x = Value;
    int32_t *parti[3] = {&FG, &FM, &FS};
    for (int32_t *p : parti) {
        *p = int32_t(std::trunc(x + 1e-8));
        // What is left after the whole part is carried into the next smaller unit: 44.9 leaves
        // 0.9, which gives 54 minutes and 0 seconds. A remaining fraction of a second is dropped.
        x = (x - *p) * 60;
    }
}

KELVO_PROPERTIES(TUNIVento)
{
    P.Add("Zona", &TUNIVento::FZona);
    P.Add("Velocita", &TUNIVento::FVelocita);
    // Registered through the accessors, so the orientation is exchanged as its name and not as a
    // number.
    P.Add("Direzione", &TUNIVento::GetDirezione, &TUNIVento::SetDirezione);
}

std::string TUNIVento::GetDirezione() const
{
    // A value beyond the table falls back to the first name, which keeps the index in range.
    auto i = size_t(FEsposizione);
    return i < size_t(kEsposizioniCount) ? NomiEsposizioni[i] : NomiEsposizioni[0];
}

void TUNIVento::SetDirezione(const std::string &Value)
{
    // Reset first, so an unknown text does not leave the previous direction in place.
    FEsposizione = TUNIEsposizione::ueOrizzontale;
    for (int i = 0; i < kEsposizioniCount; ++i)
        if (Value == NomiEsposizioni[i]) {
            FEsposizione = TUNIEsposizione(i);
            return;
        }
}

// ---------------------------------------------------------------------------
// Climate records

KELVO_PROPERTIES(TUNIDatiClimaticiItem)
{
    using T = TUNIDatiClimaticiItem;
    // Goes through SetSigla, so a code set by this route is cut to length too.
    P.Add("Sigla", &T::GetSigla, &T::SetSigla);
    P.Add("Nome", &T::FNome);
    P.Add("Altitudine", &T::FAltitudine);
    P.Add("Latitudine", &T::FLatitudine);
    P.Add("Longitudine", &T::FLongitudine);
    P.Add("ZonaGeografica", &T::FZonaGeografica);
    P.Add("ZonaA", &T::FZonaA);
    P.Add("Te", &T::FTe);
    P.Add("Tmin", &T::FTmin);
    P.Add("Tmax", &T::FTmax);
    P.Add("DeltaTmax", &T::FDeltaTmax);
    P.Add("DeltaT", &T::FDeltaT);
    P.Add("Irradiazioni", &T::FIrradiazioni);
    P.Add("Vento", &T::FVento);
    P.Add("Pressioni", &T::FPressioni);
}

TUNIDatiClimaticiItem::TUNIDatiClimaticiItem(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    // The parts are created with this record as their owner, which gives MotoreDi a way up from
    // the irradiation object towards an engine.
    FLatitudine = std::make_shared<TUNICoordinata>(this);
    FLongitudine = std::make_shared<TUNICoordinata>(this);
    FTe = std::make_shared<TUNIDoubleCollection>(this);
    FDeltaT = std::make_shared<TUNIDoubleCollection>(this);
    FIrradiazioni = std::make_shared<TUNIIrradiazioni>(this);
    FVento = std::make_shared<TUNIVento>(this);
    FPressioni = std::make_shared<TUNIIntegerCollection>(this);
}

// FindBySigla cuts its argument in the same way, so stored and requested codes compare at equal
// length.
void TUNIDatiClimaticiItem::SetSigla(const std::string &Value) { FSigla = Utf8Left(Value, 2); }

// ---------------------------------------------------------------------------
// Climate data file

KELVO_PROPERTIES(TUNIDatiClimatici) {}

void SetDataFolder(const std::string &Folder)
{
    std::lock_guard<std::mutex> g(DataFolderLock());
    DataFolderSetting() = Folder;
}

std::string GetDataFolder()
{
    {
        // The text is copied into the return value while the lock is held, so a concurrent
        // SetDataFolder cannot change it halfway.
        std::lock_guard<std::mutex> g(DataFolderLock());
        if (!DataFolderSetting().empty()) return DataFolderSetting();
    }
    const char *env = std::getenv("KELVO_DATA_DIR");
    return env ? std::string(env) : std::string();
}

std::shared_ptr<TUNIDatiClimatici> TUNIDatiClimatici::Create()
{
    std::string folder = GetDataFolder();
    if (folder.empty())
        throw EUNIException(std::string("La cartella dei dati del programma non è impostata (variabile "
                                        "d'ambiente KELVO_DATA_DIR): i dati climatici \"") +
                            kDatiClimaticiFile + "\" non possono essere letti");
    return Create((std::filesystem::path(folder) / kDatiClimaticiFile).string());
}

std::shared_ptr<TUNIDatiClimatici> TUNIDatiClimatici::Create(const std::string &FileName)
{
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as missing and
    // gets the message below.
    if (!std::filesystem::is_regular_file(FileName, ec))
        throw EUNIException("Il file dei dati climatici \"" + FileName + "\" non esiste");
    const std::string bytes = TXMLDocument::ReadFileBytes(FileName);
    auto r = std::make_shared<TUNIDatiClimatici>();
    LoadNamingTheFile(FileName, [&] { ReadXMLDocument(*r, bytes, FileName); });
    // Set once the load has succeeded; GetBySigla names this file when a province is not found. A
    // failed load throws before anything is returned.
    r->FFileName = FileName;
    return r;
}

IUNIDatiClimaticiItemPtr TUNIDatiClimatici::FindBySigla(const std::string &Sigla) const
{
    // A longer text is matched by its first two characters, so "TOX" finds "TO".
    const std::string s = Utf8Left(Sigla, 2);
    for (int i = 0; i < GetCount(); ++i) {
        IUNIDatiClimaticiItemPtr item = GetItem(i);
        if (item->GetSigla() == s) return item;
    }
    return nullptr;
}

IUNIDatiClimaticiItemPtr TUNIDatiClimatici::GetBySigla(const std::string &Sigla) const
{
    if (IUNIDatiClimaticiItemPtr item = FindBySigla(Sigla)) return item;
    std::string where = FFileName.empty() ? std::string("nei dati climatici") : "nel file \"" + FFileName + "\"";
    throw EUNIException("I dati climatici della provincia \"" + Utf8Left(Sigla, 2) + "\" non sono presenti " +
                        where + " (la tabella completa della norma UNI 10349 non è inclusa nel programma)");
}

IUNIDoubleCollectionPtr TUNIDatiClimatici::CalcolaPressioniVapore(const IUNIDoubleCollectionPtr &Temperature,
                                                                   const IUNIDatiClimaticiItemPtr &Item)
{
    Assert(Temperature != nullptr && Item != nullptr, "UNIEngine.Clima",
           "CalcolaPressioniVapore needs a temperature series and a record");
    auto r = std::make_shared<TUNIDoubleCollection>();
    for (int m = 1; m <= 12; ++m) {
        // Relative humidity of the month: the record's vapour pressure over the saturation
        // pressure at the record's own temperature. With 1000 Pa against 2000 Pa it is 0.5, and a
        // saturation pressure of 1200 Pa at the new temperature then gives 600 Pa.
        double phi = Item->GetPressioni()->GetValue(m) / PressioneSaturazione(Item->GetTe()->GetValue(m));
        r->SetValue(m, RoundDecimals(0, PressioneSaturazione(Temperature->GetValue(m)) * phi));
    }
    return r;
}

} // namespace kelvo::engine

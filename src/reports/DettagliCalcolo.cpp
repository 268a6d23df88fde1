/*
 * Folds envelope elements into report lines, so that repeated uses of one structure, window, door
 * or bridge add up instead of repeating. An element is added to the group of its boundary,
 * obtained from GetDettagliLocale; the group picks a list, searches it for a line with the same
 * key, then adds to that line or appends a new one. Names and tree positions are read from the
 * owner only when a line is created or its label is built. Sort belongs after the last addition,
 * since new lines are appended unsorted. The solar collection folds in the same way but keeps its
 * lines in first-met order.
 */
#include "reports/DettagliCalcolo.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace kelvo::reports {

namespace {

constexpr double kTol = 1e-8;

// The tolerance is absolute: 0.3 and 0.300000005 match, 0.3 and 0.30000002 do not. NaN matches
// nothing, itself included, so a NaN key starts a new line at each addition.
bool Vicini(double a, double b) { return std::fabs(a - b) <= kTol; }

bool IsParete(TGenereStruttura g)
{
    return g == TGenereStruttura::PareteEsterna || g == TGenereStruttura::PareteInterna;
}

struct TConfine {
    bool AdiacenteSerra;
    int Esposizione;
};

// What lies beyond the wall, as the lines are keyed: only external walls and
// walls toward a greenhouse keep their exposure.
TConfine Confine(const TParete &W)
{
    TConfine c{};
    c.AdiacenteSerra = W.LocaleAdiacente != nullptr && W.AdiacenteZonaSerra;
    // Other surfaces get the horizontal ordinal, so two internal walls toward the same ordinary
    // room, one facing S (1) and one W (3), share a key and fold together.
    c.Esposizione = (W.Genere == TGenereStruttura::PareteEsterna ||
                     (W.Genere == TGenereStruttura::PareteInterna && c.AdiacenteSerra))
                        ? W.Esposizione
                        : kEspOrizzontale;
    return c;
}

} // namespace

// --- TSortedCollection

TDettagliStruttura *TSortedCollection::Find(int ID, uint8_t Tipo, double KeyU, int Esposizione, bool AdiacenteSerra)
{
    for (auto &l : items_)
        if (l.ID == ID && l.Tipo == Tipo && l.AdiacenteSerra == AdiacenteSerra && l.Esposizione == Esposizione &&
            Vicini(l.U, KeyU))
            return &l;
    return nullptr;
}

// The reference points into the vector and lasts only until the next Add; a later Sort may leave
// another line in its place.
TDettagliStruttura &TSortedCollection::Add(TDettagliStruttura Line)
{
    items_.push_back(std::move(Line));
    return items_.back();
}

void TSortedCollection::Sort()
{
    if (items_.size() < 2) return;
    // QuickSort reads items before it checks any bounds, so lists shorter than two must not reach
    // it.
    QuickSort(0, Count() - 1);
}

void TSortedCollection::QuickSort(int L, int R)
{
    auto compare = [this](int a, int b) { return items_[size_t(a)].Posizione - items_[size_t(b)].Posizione; };
    int I = 0;
    do {
        I = L;
        int J = R;
        // The pivot is an index, not a copy. With positions 3, 1, 2 the pivot is index 1; swapping
        // items 0 and 1 gives 1, 3, 2 and P moves to 0, still on position 1. Without that the
        // scans would compare against a different line midway.
        int P = (L + R) / 2;  // an index that follows its line through the exchanges
        do {
            while (compare(I, P) < 0) ++I;
            while (compare(J, P) > 0) --J;
            if (I <= J) {
                std::swap(items_[size_t(I)], items_[size_t(J)]);
                if (P == I)
                    P = J;
                else if (P == J)
                    P = I;
                ++I;
                --J;
            }
        } while (I <= J);
        // Recurses into the left part only; the outer loop goes on with the right part by moving L
        // up to I.
        if (L < J) QuickSort(L, J);
        L = I;
    } while (I < R);
}

// --- TDettagliLocale

TDettagliLocale::TDettagliLocale(TDettagliTrasmissione &Owner, std::shared_ptr<void> ALocale, bool AZonaRiscaldata,
                                 std::shared_ptr<void> AZona)
    : Locale(std::move(ALocale)), Zona(std::move(AZona)), ZonaRiscaldata(AZonaRiscaldata), owner_(Owner)
{
}

void TDettagliLocale::AddElemento(const TParete &W, uint8_t Tipo, const std::string &Nome, double A, double U,
                                  double H, int ID, double KeyU)
{
    // The wall's kind picks the list for panels and shutter boxes too, so those of a window in a
    // wall are listed among the walls.
    TSortedCollection &list = IsParete(W.Genere) ? Pareti : Orizzontali;
    const TConfine c = Confine(W);
    if (TDettagliStruttura *l = list.Find(ID, Tipo, KeyU, c.Esposizione, c.AdiacenteSerra)) {
        // Two surfaces of 10 and 5 m2 at U 0.3 give A 15 and H 4.5. U, Nome and Rse stay those of
        // the first element, as Rse is not part of the key.
        l->A += A;
        l->H += H;
        return;
    }
    TDettagliStruttura l;
    l.ID = ID;
    l.Tipo = Tipo;
    l.Nome = Nome;
    l.Posizione = owner_.PosizioneAlbero(ID);
    l.AdiacenteSerra = c.AdiacenteSerra;
    l.Esposizione = c.Esposizione;
    l.Rse = W.Rse;
    l.A = A;
    l.U = U;
    l.H = H;
    list.Add(std::move(l));
}

void TDettagliLocale::AddLinea(TSortedCollection &List, const TParete &W, int ID, double KeyU, double Rse, double A,
                               double U)
{
    const TConfine c = Confine(W);
    if (TDettagliStruttura *l = List.Find(ID, 0, KeyU, c.Esposizione, c.AdiacenteSerra)) {
        l->A += A;
        l->H += A * U;
        return;
    }
    TDettagliStruttura l;
    l.ID = ID;
    l.Nome = owner_.NomeAlbero(ID);
    l.Posizione = owner_.PosizioneAlbero(ID);
    l.AdiacenteSerra = c.AdiacenteSerra;
    l.Esposizione = c.Esposizione;
    l.Rse = Rse;
    l.A = A;
    l.U = U;
    l.H = A * U;
    List.Add(std::move(l));
}

void TDettagliLocale::AddStruttura(const TParete &W, int IDStruttura, double Area, double UStruttura,
                                   double USuperficie)
{
    AddElemento(W, 0, owner_.NomeAlbero(IDStruttura), Area, UStruttura, Area * UStruttura, IDStruttura,
                USuperficie);
}

void TDettagliLocale::AddSottofinestra(const TParete &W, int IDFinestra, double A, double U)
{
    // Tipo 1 keeps this line apart from the shutter box, which has the same window ID and may have
    // the same U.
    AddElemento(W, 1, "Sottofinestra " + owner_.NomeAlbero(IDFinestra), A, U, A * U, IDFinestra, U);
}

void TDettagliLocale::AddCassonetto(const TParete &W, int IDFinestra, double A, double U)
{
    AddElemento(W, 2, "Cassonetto " + owner_.NomeAlbero(IDFinestra), A, U, A * U, IDFinestra, U);
}

void TDettagliLocale::AddFinestra(const TParete &W, int IDFinestra, double Area, double Uw, bool HasPonte,
                                  int IDPonte, double Psi, double Perimetro)
{
    AddLinea(Finestre, W, IDFinestra, Uw, W.Rse, Area, Uw);
    // The bridge uses length and psi where a surface has area and U: 5.4 m at 0.05 W/mK adds 0.27
    // W/K. It goes to its own list, outside StruttureCount.
    if (HasPonte) AddLinea(PontiTermici, W, IDPonte, Psi, 0, Perimetro, Psi);
}

void TDettagliLocale::AddPonteTermico(const TParete &W, int IDPonte, double Psi, double Lunghezza)
{
    AddLinea(PontiTermici, W, IDPonte, Psi, 0, Lunghezza, Psi);
}

void TDettagliLocale::AddPorta(const TParete &W, int IDPorta, double Area, double U)
{
    AddLinea(Porte, W, IDPorta, U, 0, Area, U);
}

int TDettagliLocale::StruttureCount() const
{
    return Pareti.Count() + Orizzontali.Count() + Porte.Count() + Finestre.Count();
}

const TDettagliStruttura &TDettagliLocale::GetStruttura(int Index) const
{
    // This order must match the lists summed in StruttureCount. With 3 walls and 2 floors, index 4
    // becomes 1 after the walls and yields the second floor. A negative index throws from Item.
    for (const TSortedCollection *l : {&Pareti, &Orizzontali, &Porte, &Finestre}) {
        if (Index < l->Count()) return l->Item(Index);
        Index -= l->Count();
    }
    throw std::out_of_range("TDettagliLocale::GetStruttura");
}

void TDettagliLocale::Sort()
{
    for (TSortedCollection *l : {&Pareti, &Orizzontali, &Porte, &Finestre, &PontiTermici}) l->Sort();
}

// --- TDettagliTrasmissione

TDettagliLocale *TDettagliTrasmissione::FindDettagliLocale(const std::shared_ptr<void> &Locale, bool ZonaRiscaldata,
                                                           const std::shared_ptr<void> &Zona)
{
    for (auto &g : items_) {
        // Zona counts only for a room in a heated zone. Otherwise the room alone decides, and an
        // empty Locale means the outside whatever the flag says.
        if (Locale && ZonaRiscaldata) {
            if (g->Locale == Locale && g->ZonaRiscaldata && g->Zona == Zona) return g.get();
        } else if (g->Locale == Locale && !g->ZonaRiscaldata) {
            return g.get();
        }
    }
    return nullptr;
}

TDettagliLocale &TDettagliTrasmissione::GetDettagliLocale(const std::shared_ptr<void> &Locale, bool ZonaRiscaldata,
                                                          const std::shared_ptr<void> &Zona)
{
    if (TDettagliLocale *g = FindDettagliLocale(Locale, ZonaRiscaldata, Zona)) return *g;
    // Stores the flag and zone in the form FindDettagliLocale tests; an outside group stored as
    // heated would never be found again.
    const bool riscaldata = Locale && ZonaRiscaldata;
    // Groups are held by pointer, so references handed out earlier survive growth of the vector
    // and the reordering in Sort.
    items_.push_back(
        std::make_unique<TDettagliLocale>(*this, Locale, riscaldata, riscaldata ? Zona : std::shared_ptr<void>()));
    return *items_.back();
}

void TDettagliTrasmissione::Sort()
{
    for (auto &g : items_) g->Sort();
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!items_[i]->Locale && !items_[i]->ZonaRiscaldata) {
            auto esterno = std::move(items_[i]);
            items_.erase(items_.begin() + std::ptrdiff_t(i));
            items_.insert(items_.begin(), std::move(esterno));
            // GetDettagliLocale creates at most one outside group, so the search can end here; the
            // other groups keep their relative order.
            break;
        }
    }
}

// --- TDettagliSolari

bool TDettagliSolari::SameValues(const TMensile &A, const TMensile &B)
{
    for (size_t m = 0; m < A.size(); ++m)
        if (!Vicini(A[m], B[m])) return false;
    return true;
}

TDettagliSolariItem *TDettagliSolari::Find(const TElementoSolare &E)
{
    // Area, Asolop and the name are not compared: the first two are what gets summed.
    for (auto &l : items_)
        if (l.ID == E.ID && Vicini(l.Rse, E.Rse) && l.Esposizione == E.Esposizione && Vicini(l.Alfasol, E.Alfasol) &&
            Vicini(l.U, E.U) && SameValues(l.Fhor, E.Fhor) && SameValues(l.Fov, E.Fov) &&
            SameValues(l.Ffin, E.Ffin) && SameValues(l.Fshob, E.Fshob))
            return &l;
    return nullptr;
}

TDettagliSolariItem &TDettagliSolari::Add(const TElementoSolare &E, const std::string &Nome)
{
    TDettagliSolariItem *l = Find(E);
    if (!l) {
        TDettagliSolariItem n;
        n.ID = E.ID;
        n.Nome = Nome;
        n.Rse = E.Rse;
        n.Esposizione = E.Esposizione;
        n.Alfasol = E.Alfasol;
        n.U = E.U;
        n.Fhor = E.Fhor;
        n.Fov = E.Fov;
        n.Ffin = E.Ffin;
        n.Fshob = E.Fshob;
        items_.push_back(std::move(n));
        l = &items_.back();
    }
    // New lines start with A and Asol at 0, so both paths add here and the first element is
    // counted once.
    l->A += E.Area;
    l->Asol += E.Asolop;
    return *l;
}

} // namespace kelvo::reports

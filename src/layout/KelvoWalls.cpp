#include "layout/KelvoWalls.h"

#include "layout/KelvoManager.h"
#include "lib/util/Exceptions.h"
#include "lib/util/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo::layout::model {

namespace {
[[noreturn]] void InvalidCast() { throw kelvo::EConvertError("Invalid class typecast"); }

TGridPoint Add(const TGridPoint &a, const TGridPoint &b) { return {a.X + b.X, a.Y + b.Y}; }
TGridPoint Sub(const TGridPoint &a, const TGridPoint &b) { return {a.X - b.X, a.Y - b.Y}; }
int64_t Dot(const TGridPoint &a, const TGridPoint &b) { return int64_t(a.X) * b.X + int64_t(a.Y) * b.Y; }
double GridDistance(const TGridPoint &a, const TGridPoint &b)
{
    return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y);
}

TContour QuadContour(const TQuad &q, TKelvoWall *wall)
{
    std::vector<TRegionVertex> v(4);
    for (int i = 0; i < 4; ++i)
        v[size_t(i)] = {q[size_t(i)], wall, (i % 2 == 0) ? TagFace : TagEnd};
    return TContour(std::move(v));
}

TQuad QuadOf(const TContour &c, int first)
{
    return {c.At(first).P, c.At(first + 1).P, c.At(first + 2).P, c.At(first + 3).P};
}

// Sector of pi/4 centred on 0 (north), counterclockwise: 4 is south.
int OrientationOfAngle(double angle)
{
    const double pi = 3.14159265358979323846;
    return int(int64_t(std::floor((angle + pi / 8) / (pi / 4))) & 7);
}
} // namespace

// --- wall items

TKelvoWallItem *TKelvoWallItem::AssignTo(TKelvoWallItem *item) const
{
    item->Angle = Angle;
    item->ID_Struttura = ID_Struttura;
    item->DocFlag = DocFlag;
    return item;
}

void TKelvoWallItem::SetData(const TStructureRecord &record, double origine, double larghezza)
{
    Origine = origine;
    Larghezza = larghezza;
    DocFlag = record.Tipologia;
    ID_Struttura = record.ID;
}

TKelvoWallItem *TKelvoWindow::AssignTo(TKelvoWallItem *item) const
{
    TKelvoWallItem::AssignTo(item);
    auto *w = dynamic_cast<TKelvoWindow *>(item);
    if (!w)
        InvalidCast();
    w->SpessoreSottofinestra = SpessoreSottofinestra;
    w->Fh = Fh, w->Ff = Ff, w->Ff1 = Ff1, w->Fo = Fo, w->Fc = Fc;
    w->FronteStrada = FronteStrada;
    w->TipoSchermo = TipoSchermo, w->PosSchermo = PosSchermo, w->TraspSchermo = TraspSchermo;
    w->ColSchermo = ColSchermo, w->TipoTendaggio = TipoTendaggio, w->Tendaggi = Tendaggi;
    w->CollocazioneSchermo = CollocazioneSchermo;
    w->DistanzaFo = DistanzaFo, w->DistanzaFf = DistanzaFf;
    w->ProfonditaFo = ProfonditaFo, w->ProfonditaFf = ProfonditaFf, w->ProfonditaFf1 = ProfonditaFf1;
    return item;
}

void TKelvoWindow::SetData(const TStructureRecord &record, double origine, double larghezza)
{
    TKelvoWallItem::SetData(record, origine, larghezza);
    SpessoreSottofinestra = record.Spessore;
}

TKelvoWallItem *TKelvoDoor::AssignTo(TKelvoWallItem *item) const
{
    TKelvoWallItem::AssignTo(item);
    auto *d = dynamic_cast<TKelvoDoor *>(item);
    if (!d)
        InvalidCast();
    d->Altezza = Altezza;  // the colour is the target's own
    return item;
}

TKelvoWallItem *TKelvoPonteTermico::AssignTo(TKelvoWallItem *item) const
{
    TKelvoWallItem::AssignTo(item);
    auto *p = dynamic_cast<TKelvoPonteTermico *>(item);
    if (!p)
        InvalidCast();
    p->Lunghezza = Lunghezza;
    p->Lf = Lf;
    return item;
}

std::unique_ptr<TKelvoWallItem> CreateWallItem(TWallItemClass cls)
{
    switch (cls) {
    case TWallItemClass::Window:
        return std::make_unique<TKelvoWindow>();
    case TWallItemClass::Door:
        return std::make_unique<TKelvoDoor>();
    default:
        return std::make_unique<TKelvoPonteTermico>();
    }
}

// --- wall base

TKelvoWallBase::TKelvoWallBase(TKelvoFloor *floor) : FFloor(floor) {}
TKelvoWallBase::~TKelvoWallBase() = default;

void TKelvoWallBase::SetStruttura(int id, int tipologia)
{
    FID_Struttura = id;
    FTipologia = tipologia;
}

void TKelvoWallBase::SetZonaAdiacente(int id, bool riscaldata)
{
    FIDZonaAdiacente = id;
    FZonaAdiacenteRiscaldata = riscaldata;
}

void TKelvoWallBase::SetDistanze(double distanzaFo, double distanzaFf, double profonditaFo, double profonditaFf,
                                 double profonditaFf1)
{
    FDistanzaFo = distanzaFo, FDistanzaFf = distanzaFf;
    FProfonditaFo = profonditaFo, FProfonditaFf = profonditaFf, FProfonditaFf1 = profonditaFf1;
}

TKelvoWallItem *TKelvoWallBase::AddWallItem(std::optional<TWallItemClass> cls, const TStructureRecord &record,
                                            double origine, double larghezza)
{
    KelvoAssert(cls.has_value(), "AddWallItem: item class");
    FItems.push_back(CreateWallItem(*cls));
    TKelvoWallItem *item = FItems.back().get();
    item->SetData(record, origine, larghezza);
    return item;
}

int TKelvoWallBase::AttachWallItem(std::unique_ptr<TKelvoWallItem> item)
{
    FItems.push_back(std::move(item));
    return int(FItems.size()) - 1;
}

std::unique_ptr<TKelvoWallItem> TKelvoWallBase::RemoveWallItem(TKelvoWallItem *item, bool free)
{
    int i = IndexOfItem(item);
    if (i < 0)
        return nullptr;
    std::unique_ptr<TKelvoWallItem> p = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    if (free)
        return nullptr;
    return p;
}

void TKelvoWallBase::SetWallItemData(TKelvoWallItem *item, const TStructureRecord &record, double origine,
                                     double larghezza)
{
    KelvoAssert(item != nullptr, "SetWallItemData: item");
    item->SetData(record, origine, larghezza);
}

void TKelvoWallBase::AssignTo(TKelvoWallBase &wall) const
{
    wall.SetStruttura(FID_Struttura, FTipologia);
    wall.SetColore(FColore);
    wall.SetFh(Fh());
    wall.SetFf(Ff());
    wall.SetFf1(Ff1());
    wall.SetFo(Fo());
    wall.SetDistanze(FDistanzaFo, FDistanzaFf, FProfonditaFo, FProfonditaFf, FProfonditaFf1);
    wall.SetPercUnderground(FPercUnderground);
    wall.SetFacciata(FFacciata);
    wall.Setz(Fz);
    wall.SetZonaAdiacente(FIDZonaAdiacente, FZonaAdiacenteRiscaldata);
}

TKelvoWallItem *TKelvoWallBase::GetWallItem(int index) const
{
    CheckIndex(index, FItems.size());
    return FItems[size_t(index)].get();
}

int TKelvoWallBase::IndexOfItem(const TKelvoWallItem *item) const
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == item)
            return int(i);
    return -1;
}

bool TKelvoWallBase::IsUnderground() const
{
    const TKelvoManager *m = FFloor ? FFloor->Manager() : nullptr;
    if (m && m->UsesLivelloTerreno())
        return FFloor->Quota() < m->LivelloTerreno;
    return FPercUnderground > 99.9;
}

// --- straight wall

TKelvoWall::TKelvoWall(TKelvoFloor *floor) : TKelvoWallBase(floor) {}

TKelvoWall::~TKelvoWall()
{
    FOutline.reset();
    FItems.clear();
}

const TKelvoWallBase *TKelvoWall::ShadingOwner() const
{
    return FRoundWall ? static_cast<const TKelvoWallBase *>(FRoundWall) : this;
}

TQuad TKelvoWall::MakeOutline(const TGridPoint &p1, const TGridPoint &p2, bool sensoOrario, double thickness)
{
    double dx = double(p2.X) - p1.X, dy = double(p2.Y) - p1.Y;
    double l = std::sqrt(dx * dx + dy * dy);
    KelvoAssert(l > 0, "MakeOutline: P1 <> P2");
    double k = thickness * 10000.0 / l;
    TGridPoint n{int32_t(kelvo::RoundHalfEven(-k * dy)), int32_t(kelvo::RoundHalfEven(k * dx))};
    if (sensoOrario)
        return {p1, p2, Sub(p2, n), Sub(p1, n)};
    return {p1, p2, Add(p2, n), Add(p1, n)};
}

void TKelvoWall::SetOutline(const TQuad &corners)
{
    FP = corners;
    int64_t s = 0;
    for (int i = 0; i < 4; ++i) {
        const TGridPoint &a = FP[size_t(i)], &b = FP[size_t((i + 1) % 4)];
        s += (int64_t(a.Y) + b.Y) * (int64_t(b.X) - a.X);
    }
    FSensoOrario = s > 0;
    if (FFloor)
        FFloor->WallsChanged();
}

PRegion BuildOutline(const TQuad &corners, TKelvoWall *wall)
{
    TContour c = QuadContour(corners, wall);
    int64_t a = ContourDoubleArea(c);
    if (a == 0)
        return nullptr;
    if (a < 0) {
        // Reversed, the ring runs P4, P3, P2, P1: the vertex before P1 (P2)
        // becomes the first, so that the first edge is a long face again.
        InvertContour(c);
        RotateContour(c, 2);
        c.Update();
    }
    return MakeRegion(std::move(c));
}

void TKelvoWall::RebuildOutline() { FOutline = BuildOutline(FP, this); }

std::optional<TQuad> TKelvoWall::FindOutlineQuad(const TGridPoint &a, const TGridPoint &b, int mode) const
{
    if (!FOutline)
        return std::nullopt;
    const auto &pieces = FOutline->Areas;
    int n = int(pieces.size());
    for (int i = 0; i < n; ++i) {
        const TContour &c = pieces[size_t(i)].Outer;
        KelvoAssert(c.Count() == 4, "FindOutlineQuad: piece");
        if (c.V[0].P == b && c.V[1].P == a) {
            int j = i;
            if (mode == 1 && i < n - 1)
                j = i + 1;
            else if (mode == 2 && i > 0)
                j = i - 1;
            return QuadOf(pieces[size_t(j)].Outer, 0);
        }
        if (c.V[2].P == b && c.V[3].P == a) {
            int j = i;
            if (mode == 1 && i > 0)
                j = i - 1;
            else if (mode == 2 && i < n - 1)
                j = i + 1;
            return QuadOf(pieces[size_t(j)].Outer, 2);
        }
    }
    return std::nullopt;
}

void TKelvoWall::ApplyJunction(const TJunction &j)
{
    if (!FOutline)
        return;
    auto &pieces = FOutline->Areas;
    int face = -1;  // 0 the first face, 2 the opposite face
    for (const TArea &p : pieces) {
        bool first = p.Outer.V[0].P == j.Start.P;
        bool opposite = p.Outer.V[3].P == j.End;
        KelvoAssert(!(first && opposite), "junction on both faces of a piece");
        if (first || opposite) {
            face = first ? 0 : 2;
            break;
        }
    }
    if (face < 0)
        return;
    TGridPoint from, to;
    if (face == 0)
        from = pieces.front().Outer.V[0].P, to = pieces.back().Outer.V[1].P;
    else
        from = pieces.back().Outer.V[2].P, to = pieces.front().Outer.V[3].P;
    TGridPoint dir = Sub(to, from);
    auto proj = [&](const TGridPoint &p) { return Dot(Sub(p, from), dir); };
    int64_t tr = proj(j.R);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::vector<TRegionVertex> &q = pieces[i].Outer.V;
        int64_t ta = proj(q[size_t(face)].P), tb = proj(q[size_t(face + 1)].P);
        if (tr < std::min(ta, tb) || tr > std::max(ta, tb))
            continue;
        if (tr == ta || tr == tb)
            return;
        TGridPoint q0 = q[0].P, q1 = q[1].P, q2 = q[2].P, q3 = q[3].P;
        TGridPoint x, xk;  // the new corners on the first face and across from it
        if (face == 0)
            x = j.R, xk = Add(j.R, Sub(q3, q0));
        else
            xk = j.R, x = Add(j.R, Sub(q1, q2));
        TContour a = QuadContour({q0, x, xk, q3}, this);
        TContour b = QuadContour({x, q1, q2, xk}, this);
        pieces[i].Outer = std::move(a);
        pieces.insert(pieces.begin() + long(i) + 1, TArea{std::move(b), {}});
        return;
    }
}

bool TKelvoWall::IsOnCoveredBoundary() const { return FFloor && FFloor->IsOnCoveredBoundary(this); }
bool TKelvoWall::BordersZonaTipo3Room() const { return FFloor && FFloor->BordersZonaTipo3Room(this); }

void TKelvoWall::GetGlaserTi(double &ti, int &classeVapore) const
{
    ti = NoTi;
    classeVapore = 1;
    if (!FOutline || FTipologia == uetsPareteInterna || !FFloor)
        return;
    std::vector<TKelvoRoom *> rooms = FFloor->Rooms();
    auto consider = [&](const TKelvoRoom *r) {
        if (!r || !r->ZonaHasParent)
            return;
        if (r->Ti > ti + 1e-6 || (std::fabs(r->Ti - ti) <= 1e-6 && classeVapore < r->ClasseVapore)) {
            ti = r->Ti;
            classeVapore = r->ClasseVapore;
        }
    };
    for (const TArea &p : FOutline->Areas) {
        const auto &q = p.Outer.V;
        consider(FindRoomByEdge(rooms, q[0].P, q[1].P));
        consider(FindRoomByEdge(rooms, q[2].P, q[3].P));
    }
}

bool TKelvoWall::HasSouthFacingFace() const
{
    const TRegion *cov = FFloor ? FFloor->CoveredRegion() : nullptr;
    if (!cov)
        return false;
    double compass = FFloor->Manager() ? FFloor->Manager()->CompassAngle : 0;
    auto test = [&](const TContour &c) {
        for (int i = 0; i < c.Count(); ++i) {
            if (c.V[size_t(i)].Wall != this)
                continue;
            TGridPoint s = c.V[size_t(i)].P, n = c.At(i + 1).P;
            if (!FindOutlineQuad(n, s, 0))
                continue;
            double angle = std::atan2(double(s.Y) - n.Y, double(s.X) - n.X) + compass;
            if (OrientationOfAngle(angle) == 4)
                return true;
        }
        return false;
    };
    for (const TArea &a : cov->Areas) {
        if (test(a.Outer))
            return true;
        for (const TContour &h : a.Holes)
            if (test(h))
                return true;
    }
    return false;
}

// --- items on a segment

TWallItemsEnumerator::TWallItemsEnumerator(const TWallSegment &segment) : FSegment(segment)
{
    KelvoAssert(segment.Wall != nullptr, "TWallItemsEnumerator: wall");
    const TKelvoWall &w = *segment.Wall;
    const TQuad &p = segment.P;
    TGridPoint t = Sub(p[3], p[0]);
    TGridPoint e0, e1;
    if (t == Sub(w.GetP4(), w.GetP1()))
        e0 = p[0], e1 = p[1];
    else {
        KelvoAssert(t == Sub(w.GetP1(), w.GetP4()), "TWallItemsEnumerator: thickness vector");
        e0 = p[3], e1 = p[2];
    }
    double d0 = GridDistance(w.GetP1(), e0) / 10000.0, d1 = GridDistance(w.GetP1(), e1) / 10000.0;
    FS0 = std::min(d0, d1);
    FS1 = std::max(d0, d1);
}

bool TWallItemsEnumerator::MoveNext()
{
    const TKelvoWall &w = *FSegment.Wall;
    while (FNext < w.GetWallItemCount()) {
        TKelvoWallItem *item = w.GetWallItem(FNext++);
        double o = item->Origine, l = item->Larghezza;
        if (o + 0.15 * l >= FS0 && o + 0.85 * l <= FS1) {
            FCurrent = item;
            return true;
        }
    }
    return false;
}

} // namespace kelvo::layout::model

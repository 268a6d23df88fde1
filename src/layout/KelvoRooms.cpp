/*
 * Derives the plan regions of rooms from the walls of their floor, and keeps the links between
 * stacked rooms and the slab records between floors up to date. A room starts as a seed point: the
 * floor finds the free space around it as the net region, and the gross region adds strips of the
 * surrounding wall thickness. On a whole floor all net regions must exist before the covered
 * region is rebuilt, and that before any gross region. Slab updates compare these regions with
 * those of the adjacent floor and do nothing while the room's own floor is inside an update.
 */
#include "layout/KelvoRooms.h"

#include "layout/KelvoManager.h"
#include "lib/util/Rounding.h"

#include <algorithm>
#include <cmath>

namespace kelvo::layout::model {

TKelvoRoom::TKelvoRoom(TKelvoFloor *floor) : FFloor(floor) {}

TKelvoRoom::~TKelvoRoom()
{
    // Unlinking updates slabs and may thereby write records that name this room, so the room's
    // records are deleted only at the end.
    if (FRoomAbove)
        FRoomAbove->SetRoomBelow(nullptr);
    if (FRoomBelow)
        FRoomBelow->SetRoomAbove(nullptr);
    FNetRegion.reset();
    FGrossRegion.reset();
    if (TKelvoManager *m = GetManager())
        if (TKelvoSolai *s = m->Solai())
            s->DeleteRoom(this);
}

TKelvoManager *TKelvoRoom::GetManager() const { return FFloor ? FFloor->Manager() : nullptr; }

void TKelvoRoom::SetNome(const std::string &text)
{
    if (text == FNome)
        return;
    TKelvoManager *m = GetManager();
    // Without a manager there are no other names to compare with, so the text is taken as it is,
    // even when empty.
    if (!m) {
        FNome = text;
        return;
    }
    FNome = text.empty() ? m->NewRoomName(this) : m->UniqueRoomName(text, this);
}

void TKelvoRoom::SetPosition(const TGridPoint &p)
{
    // The position is the seed BuildRoomRegion starts from, so a move can place the room in
    // another space. Regions are not rebuilt here; the floor is told of the change.
    FPosition = p;
    if (FFloor)
        FFloor->RoomsChanged();
}

void TKelvoRoom::SetZone(int id, const std::string &nome, bool zonaTipo3, bool riscaldato, bool zonaHasParent)
{
    ID_Zona = id;
    ZonaNome = nome;
    ZonaTipo3 = zonaTipo3;
    Riscaldato = riscaldato;
    ZonaHasParent = zonaHasParent;
    // A newly assigned zone cancels the memory of a deleted one.
    ID_ZonaEliminata = 0;
}

void TKelvoRoom::CopyDataTo(TKelvoRoom &r) const
{
    // SetZone clears ID_ZonaEliminata, so that field is copied after the call; the other way round
    // it would be lost. Name, position, regions and links to other rooms remain the target's own.
    r.SetZone(ID_Zona, ZonaNome, ZonaTipo3, Riscaldato, ZonaHasParent);
    r.ID_ZonaEliminata = ID_ZonaEliminata;
    r.Ti = Ti, r.Ricambi = Ricambi;
    r.TipoTerreno = TipoTerreno, r.TipoIsolamento = TipoIsolamento, r.PerimetroPavimento = PerimetroPavimento;
    r.SpessorePareti = SpessorePareti, r.D = D, r.dis = dis, r.Lambdais = Lambdais, r.Uw = Uw;
    r.Epsilon = Epsilon, r.Ug = Ug;
    r.Pill = Pill, r.IlluminamentoMantenuto = IlluminamentoMantenuto, r.AltezzaPianoLavoro = AltezzaPianoLavoro;
    r.ControlloMantenimento = ControlloMantenimento, r.FattoreAssenza = FattoreAssenza;
    r.ControlloOttimizzazione = ControlloOttimizzazione, r.ControlloPresenza = ControlloPresenza;
    r.Piano = Piano, r.QuotaPiano = QuotaPiano, r.AltezzaPiano = AltezzaPiano, r.UsaDatiZona = UsaDatiZona;
    r.CaricoSensibilePersone = CaricoSensibilePersone, r.CaricoLatentePersone = CaricoLatentePersone;
    r.NumPersone = NumPersone;
    r.CaricoSensibileApparecchiature = CaricoSensibileApparecchiature;
    r.CaricoLatenteApparecchiature = CaricoLatenteApparecchiature;
    r.NumLampade = NumLampade, r.PotenzaLampada = PotenzaLampada;
    r.NumApparecchiature = NumApparecchiature, r.CaricoMotori = CaricoMotori;
}

void TKelvoRoom::RebuildRegions()
{
    FNetRegion.reset();
    FGrossRegion.reset();
    if (!FFloor)
        return;
    // The gross region is built from the other rooms' net regions as they stand now. When the
    // whole floor changes, RebuildRoomRegions is the way to go, since it completes all net regions
    // first.
    FNetRegion = FFloor->BuildRoomRegion(this, FPosition);
    if (FNetRegion)
        BuildGrossRegion();
}

bool TKelvoRoom::HasEdge(const TGridPoint &a, const TGridPoint &b) const
{
    // BuildRoomRegion makes room contours by inverting wall contours, so an edge given in the
    // direction of the wall outline is looked up with its ends swapped.
    return RegionHasEdge(FNetRegion.get(), b, a);
}

bool TKelvoRoom::ContainsContour(const TContour &c) const
{
    if (!FNetRegion || FNetRegion->Areas.empty())
        return false;
    const TArea &a = FNetRegion->Areas.front();
    if (!ContourInContour(c, a.Outer))
        return false;
    // Only a contour lying within a hole is refused; one that surrounds a hole still counts as
    // contained.
    for (const TContour &h : a.Holes)
        if (ContourInContour(c, h))
            return false;
    return true;
}

const TKelvoRoom *TKelvoRoom::Lowest() const
{
    const TKelvoRoom *r = this;
    // The comparison with this ends the walk if the links form a ring through this room: with A
    // over B over A, starting at A gives B.
    while (r->FRoomBelow && r->FRoomBelow != this)
        r = r->FRoomBelow;
    return r;
}

// Keeps both links of a pair mirrored: whenever X has Y below, Y has X above. With A over B and C
// over D, A->SetRoomBelow(D) frees B and C, links A and D, and updates the slabs on the touched
// side of all four. Null only detaches.
void TKelvoRoom::SetRoomBelow(TKelvoRoom *b)
{
    if (b == FRoomBelow)
        return;
    if (FRoomBelow) {
        TKelvoRoom *old = FRoomBelow;
        // Both pointers are cleared before the slabs are updated, because UpdateSlabsToward skips
        // the linked room and would otherwise leave out the slab now needed between the two.
        FRoomBelow = nullptr;
        old->FRoomAbove = nullptr;
        old->UpdateSlabsAbove();
    }
    if (b) {
        if (b->FRoomAbove) {
            TKelvoRoom *c = b->FRoomAbove;
            c->FRoomBelow = nullptr;
            b->FRoomAbove = nullptr;
            c->UpdateSlabsBelow();
        }
        b->FRoomAbove = this;
        FRoomBelow = b;
        b->UpdateSlabsAbove();
    }
    FRoomBelow = b;
    UpdateSlabsBelow();
}

// Mirror image of SetRoomBelow; a change to the order of steps in one belongs in the other too.
void TKelvoRoom::SetRoomAbove(TKelvoRoom *a)
{
    if (a == FRoomAbove)
        return;
    if (FRoomAbove) {
        TKelvoRoom *old = FRoomAbove;
        FRoomAbove = nullptr;
        old->FRoomBelow = nullptr;
        old->UpdateSlabsBelow();
    }
    if (a) {
        if (a->FRoomBelow) {
            TKelvoRoom *c = a->FRoomBelow;
            c->FRoomAbove = nullptr;
            a->FRoomBelow = nullptr;
            c->UpdateSlabsAbove();
        }
        a->FRoomBelow = this;
        FRoomAbove = a;
        a->UpdateSlabsBelow();
    }
    FRoomAbove = a;
    UpdateSlabsAbove();
}

void TKelvoRoom::RebuildNetRegion()
{
    // The gross region is dropped along with the net one it was derived from, and is not rebuilt
    // here: BuildGrossRegion has to follow once the other rooms have their net regions.
    FNetRegion.reset();
    FGrossRegion.reset();
    if (FFloor)
        FNetRegion = FFloor->BuildRoomRegion(this, FPosition);
}

// Keeps a room alive when walls move. A room that has a region at most gets a better seed; one
// that lost its region looks for a new space within its former region, and stays without one if
// before is null or nothing fits.
void TKelvoRoom::FollowSpace(const TRegion *before)
{
    if (!FFloor)
        return;
    TGridPoint p;
    if (FNetRegion) {
        // A seed on the room's edge: the label drawn from it would lie in the next room.
        const TArea &a = FNetRegion->Areas.front();
        if (SignedDistanceToArea(a, FPosition) < 1 && AreaInnerPoint(a, p))
            FPosition = p;
        return;
    }
    if (!before)
        return;
    // Subtracting the present walls from the old space leaves the pieces the room could continue
    // in.
    PRegion free = RegionSubtract(before, FFloor->WallRegion());
    if (!free)
        return;
    std::vector<const TArea *> parts;
    for (const TArea &a : free->Areas)
        parts.push_back(&a);
    // The largest piece is tried first: a room split into 12 and 7 goes on in the 12 if that space
    // is free. The stable sort keeps the order of equal pieces.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TArea *a, const TArea *b) { return AreaEntryArea(a) > AreaEntryArea(b); });
    for (const TArea *a : parts) {
        if (!AreaInnerPoint(*a, p))
            continue;
        // Fails when another room already owns the space, and the next smaller piece is then
        // tried.
        PRegion space = FFloor->BuildRoomRegion(this, p);
        if (!space)
            continue;
        // The middle of the whole space the room now takes, not only of the part it kept.
        TGridPoint q;
        if (AreaInnerPoint(space->Areas.front(), q) && SignedDistanceToArea(space->Areas.front(), q) >= 1)
            p = q;
        FPosition = p;
        // Built again from the final seed, so that the stored region is the one FPosition yields.
        FNetRegion = FFloor->BuildRoomRegion(this, FPosition);
        return;
    }
}

// Pushes each edge of the net region outward by the whole or half thickness of its wall and unites
// the resulting strips with the net region. Without a net region there is no gross one.
void TKelvoRoom::BuildGrossRegion()
{
    FGrossRegion.reset();
    if (!FNetRegion)
        return;
    KelvoAssert(FNetRegion->Areas.size() == 1, "room region with one area");
    std::vector<TKelvoRoom *> rooms = FFloor->Rooms();
    TRegion strips;
    auto addStrips = [&](const TContour &c) {
        int n = c.Count();
        std::vector<int64_t> off(size_t(n), 0);
        std::vector<bool> half(size_t(n), true);
        for (int i = 0; i < n; ++i) {
            const TRegionVertex &v = c.V[size_t(i)];
            TGridPoint w = c.At(i + 1).P;
            std::optional<TQuad> q = v.Wall ? v.Wall->FindOutlineQuad(v.P, w, 0) : std::nullopt;
            // An edge without a wall or a matching quad keeps offset 0 and gets no strip.
            if (!q)
                continue;
            // Corners 2 and 3 of the quad are the wall's far face, so this finds the room on the
            // other side.
            TKelvoRoom *far = FindRoomByEdge(rooms, (*q)[2], (*q)[3]);
            bool farCovered = FFloor->IsCoveredBoundaryEdge((*q)[2], (*q)[3]);
            const TKelvoWall &W = *v.Wall;
            // Half the wall is counted only for an internal wall with a heated room behind it, or
            // with no room behind it and either an uncovered far edge or a heated adjacent zone.
            // Otherwise the room takes the full thickness.
            bool h = W.Tipologia() == uetsPareteInterna &&
                     ((!far && (!farCovered || W.ZonaAdiacenteRiscaldata())) || (far && far->IsRiscaldato()));
            double t = std::hypot(double((*q)[3].X) - (*q)[0].X, double((*q)[3].Y) - (*q)[0].Y);
            half[size_t(i)] = h;
            // Offsets are whole grid units, rounded half to even: a thickness of 300 gives 150
            // when halved, 125 gives 62.
            off[size_t(i)] = kelvo::RoundHalfEven(h ? t / 2 : t);
        }
        for (int i = 0; i < n; ++i) {
            int64_t o = off[size_t(i)];
            if (o == 0)
                continue;
            // The strip is lengthened at each end by the neighbouring edge's offset, which fills
            // the corners. Edge (0,0) to (4000,0) with offset 300 and neighbours of 150 gives A
            // (4150,0), B (-150,0), C (-150,-300), D (4150,-300).
            int64_t om = off[size_t((i + n - 1) % n)], op = off[size_t((i + 1) % n)];
            TGridPoint v = c.V[size_t(i)].P, w = c.At(i + 1).P;
            double dx = double(w.X) - v.X, dy = double(w.Y) - v.Y, l = std::hypot(dx, dy);
            if (l == 0)
                continue;
            double ux = dx / l, uy = dy / l, mx = uy, my = -ux;  // m: right of u, away from the room
            auto r = [](double x) { return int32_t(kelvo::RoundHalfEven(x)); };
            TGridPoint A{w.X + r(double(op) * ux), w.Y + r(double(op) * uy)};
            TGridPoint B{v.X - r(double(om) * ux), v.Y - r(double(om) * uy)};
            TGridPoint C{B.X + r(double(o) * mx), B.Y + r(double(o) * my)};
            // D is derived from the rounded corners instead of being rounded by itself, so the
            // strip stays an exact parallelogram.
            TGridPoint D{C.X + (A.X - B.X), C.Y + (A.Y - B.Y)};
            // Only a full-thickness strip ends on the wall's far face, so only its outer edge C to
            // D carries the wall; a half strip ends inside the wall.
            TKelvoWall *wall = half[size_t(i)] ? nullptr : c.V[size_t(i)].Wall;
            TContour s({{A, nullptr, TagCleared}, {B, nullptr, TagCleared}, {C, wall, wall ? TagFace : TagCleared},
                        {D, nullptr, TagCleared}});
            // Drops strips that are flat or run the wrong way round.
            if (ContourDoubleArea(s) <= 0)
                continue;
            strips.Areas.push_back({std::move(s), {}});
        }
    };
    const TArea &area = FNetRegion->Areas.front();
    addStrips(area.Outer);
    for (const TContour &h : area.Holes)
        addStrips(h);
    // One union with every strip gives the same set as one union per strip.
    FGrossRegion = strips.Areas.empty() ? CopyRegion(FNetRegion.get()) : RegionUnion(FNetRegion.get(), &strips);
    // Erasing a tiny hole fills it, so its area counts as part of the room's gross area.
    if (FGrossRegion)
        for (TArea &a : FGrossRegion->Areas)
            a.Holes.erase(std::remove_if(a.Holes.begin(), a.Holes.end(),
                                         [](const TContour &h) { return ContourArea(h) < 0.1; }),
                          a.Holes.end());
}

void TKelvoRoom::UpdateSlabsBelow()
{
    TKelvoManager *m = GetManager();
    if (!FFloor || FFloor->UpdateCount() > 0 || !m || !m->Solai() || !FNetRegion)
        return;
    // The lowest floor has nothing to compare with: one slab without a lower room takes the room's
    // entire gross and net areas.
    if (FFloor->Index() == 0)
        m->Solai()->AddOrUpdate(nullptr, this, RegionArea(FGrossRegion.get()), RegionArea(FNetRegion.get()));
    else
        UpdateSlabsToward(FFloor->FloorBelow(), true);
}

void TKelvoRoom::UpdateSlabsAbove()
{
    TKelvoManager *m = GetManager();
    if (!FFloor || FFloor->UpdateCount() > 0 || !m || !m->Solai() || !FNetRegion)
        return;
    UpdateSlabsToward(FFloor->FloorAbove(), false);
}

// Works by mark and sweep: the room's records on this side are marked, those still justified are
// added or updated, and DeleteMarked removes what is left. An early return in between would leave
// marked records behind.
void TKelvoRoom::UpdateSlabsToward(TKelvoFloor *adjacent, bool below)
{
    TKelvoSolai &solai = *GetManager()->Solai();
    if (below)
        solai.MarkAsUpper(this);
    else
        solai.MarkAsLower(this);
    int64_t net2 = RegionDoubleArea(FNetRegion.get());
    // Gross per net area of the whole room, applied below to the part without a room opposite, for
    // which no gross region is computed. Net 20 and gross 24 give 1.2, so an uncovered net part of
    // 5 counts as 6 gross. A zero net area gives 0 instead of a division by zero.
    double ratio = net2 ? double(RegionDoubleArea(FGrossRegion.get())) / double(net2) : 0;
    if (adjacent) {
        for (int i = 0; i < adjacent->GetRoomCount(); ++i) {
            TKelvoRoom *s = adjacent->GetRoom(i);
            // Linked rooms form one continuous space, so no slab is recorded between them.
            if (!s->NetRegion() || s == (below ? FRoomBelow : FRoomAbove))
                continue;
            PRegion hn = RegionIntersection(FNetRegion.get(), s->NetRegion());
            double h = RegionArea(hn.get());
            // The net overlap alone decides whether a slab exists; rooms that meet only through
            // their wall strips get none.
            if (h < 0.01)
                continue;
            PRegion gn = RegionIntersection(FGrossRegion.get(), s->GrossRegion());
            double g = RegionArea(gn.get());
            if (below)
                solai.AddOrUpdate(s, this, g, h);
            else
                solai.AddOrUpdate(this, s, g, h);
        }
    }
    // The part of the room with no covered area opposite; with no adjacent floor that is the
    // entire net region.
    PRegion rest = (adjacent && adjacent->CoveredRegion()) ? RegionSubtract(FNetRegion.get(), adjacent->CoveredRegion())
                                                            : CopyRegion(FNetRegion.get());
    // Upward, the floor's own roofs close the room as well, so the area beneath them gets no slab.
    // The loop stops once nothing remains.
    if (!below)
        for (int i = 0; i < FFloor->GetRoofCount() && rest; ++i)
            if (const TRegion *roof = FFloor->GetRoof(i)->Region())
                rest = RegionSubtract(rest.get(), roof);
    double m = RegionArea(rest.get());
    if (m >= 0.01) {
        if (below)
            solai.AddOrUpdate(nullptr, this, m * ratio, m);
        else
            solai.AddOrUpdate(this, nullptr, m * ratio, m);
    }
    solai.DeleteMarked();
}

std::vector<TWallSegment> TKelvoRoom::GetWallRuns() const
{
    std::vector<TWallSegment> runs;
    if (!FNetRegion)
        return runs;
    KelvoAssert(FNetRegion->Areas.size() == 1, "room region with one area");
    auto walk = [&](const TContour &c) {
        int n = c.Count();
        // Starts at an edge where the wall changes, so a run that passes the contour's first
        // vertex is not cut in two. With walls A A B A the start is 2, giving the runs B and A,
        // the latter over edges 3, 0 and 1.
        int start = -1;
        for (int i = 0; i < n; ++i)
            if (c.At(i - 1).Wall != c.At(i).Wall) {
                start = i;
                break;
            }
        if (start < 0) {
            // All on one wall: a wall standing free in the room, one run over
            // its whole outline.
            if (n > 0 && c.At(0).Wall)
                runs.push_back({c.At(0).Wall->Corners(), c.At(0).Wall});
            return;
        }
        int i = start, done = 0;
        while (done < n) {
            TKelvoWall *w = c.At(i).Wall;
            std::optional<TQuad> b, e;
            if (w) {
                // The run's quad is put together from two lookups: b, from its first edge,
                // supplies corners 1 and 2, while e, moved along with the run, supplies corners 0
                // and 3.
                b = w->FindOutlineQuad(c.At(i).P, c.At(i + 1).P, 1);
                e = w->FindOutlineQuad(c.At(i).P, c.At(i + 1).P, 2);
            }
            int j = i + 1;
            ++done;
            bool follow = true;
            while (done < n && c.At(j).Wall == w) {
                if (w && follow) {
                    std::optional<TQuad> ahead = w->FindOutlineQuad(c.At(j).P, c.At(j + 1).P, 2);
                    if (ahead)
                        e = ahead;
                    else
                        follow = false;
                }
                ++j;
                ++done;
            }
            // Stretches without a wall or without both quads yield no run.
            if (w && b && e)
                runs.push_back({{(*e)[0], (*b)[1], (*b)[2], (*e)[3]}, w});
            i = j;
        }
    };
    const TArea &a = FNetRegion->Areas.front();
    walk(a.Outer);
    for (const TContour &h : a.Holes)
        walk(h);
    return runs;
}

void TKelvoRoom::ExtendToFloorAbove()
{
    TKelvoFloor *above = FFloor ? FFloor->FloorAbove() : nullptr;
    // The rest of the method uses the floor above without another test, so it relies on this call
    // not returning.
    if (!above)
        ListIndexError(FFloor ? FFloor->Index() + 1 : 0);
    std::vector<TWallSegment> runs = GetWallRuns();
    PRegion footprint = CopyRegion(FNetRegion.get());
    // The copied edges still refer to walls of this floor, which have no meaning on the floor
    // above.
    ClearAttribution(footprint.get());
    for (const TWallSegment &r : runs) {
        PRegion o = BuildOutline(r.P, nullptr);
        footprint = RegionUnion(footprint.get(), o.get());
    }
    above->BeginUpdate();
    // Existing walls are cut out of the footprint before the copies are added; the other order
    // would cut the new walls too.
    above->CutWalls(footprint.get());
    for (const TWallSegment &r : runs) {
        TKelvoWall *w = above->AddWall(r.P, nullptr, r.Wall->ID_Struttura(), r.Wall->Tipologia());
        r.Wall->AssignTo(*w);
    }
    TKelvoRoom *room = above->AddRoom(FPosition);
    CopyDataTo(*room);
    above->EndUpdate(true);
    // Linking comes after EndUpdate because it updates slabs on both floors, and the new room
    // skips that while its floor is inside an update.
    SetRoomAbove(room);
}

TKelvoRoom *FindRoomByEdge(const std::vector<TKelvoRoom *> &rooms, const TGridPoint &a, const TGridPoint &b)
{
    for (TKelvoRoom *r : rooms)
        if (r->HasEdge(a, b))
            return r;
    return nullptr;
}

bool RoomOwnsContour(const std::vector<TKelvoRoom *> &rooms, const TContour &c, const TKelvoRoom *except)
{
    // The excepted room is passed over so that a room being rebuilt is not turned away from its
    // space by its own earlier region.
    for (TKelvoRoom *r : rooms)
        if (r != except && r->NetRegion())
            for (const TArea &a : r->NetRegion()->Areas)
                if (SameContour(&a.Outer, &c))
                    return true;
    return false;
}

bool RoomHasHoleContour(const std::vector<TKelvoRoom *> &rooms, const TContour &c)
{
    for (TKelvoRoom *r : rooms)
        if (r->NetRegion())
            for (const TArea &a : r->NetRegion()->Areas)
                for (const TContour &h : a.Holes)
                    if (SameContour(&h, &c))
                        return true;
    return false;
}

// --- the floor's room regions

PRegion TKelvoFloor::BuildRoomRegion(const TKelvoRoom *room, const TGridPoint &p) const
{
    if (!FWallRegion)
        return nullptr;
    const TContour *held = nullptr;
    for (const TArea &a : FWallRegion->Areas) {
        auto test = [&](const TContour &c) {
            // Looks for the innermost wall contour around the point. In a plain room both the
            // building's outline and the hole in its walls contain the seed; the hole lies within
            // the outline and wins, whichever is tested first.
            if (PointInContour(c, p) && (!held || ContourInContour(c, *held)))
                held = &c;
        };
        test(a.Outer);
        for (const TContour &h : a.Holes)
            test(h);
    }
    // No contour means the seed is outside the building, and an outer one means it lies inside a
    // wall, such as a free-standing pillar. Neither is a room.
    if (!held || held->Outer)
        return nullptr;
    std::vector<TKelvoRoom *> rooms = Rooms();
    // One space belongs to one room: the first to claim it keeps it.
    if (RoomOwnsContour(rooms, *held, room))
        return nullptr;
    TContour outer = *held;
    // The hole in the walls becomes the outline of the room, so its direction is turned round;
    // wall islands are inverted below in the same way to become holes.
    InvertContour(outer);
    auto r = MakeRegion(std::move(outer));
    TArea &area = r->Areas.front();
    for (const TArea &a : FWallRegion->Areas) {
        if (!ContourInContour(a.Outer, area.Outer))
            continue;
        bool inside = false;
        for (const TContour &h : area.Holes)
            if (ContourInContour(a.Outer, h)) {
                inside = true;
                break;
            }
        if (inside)
            continue;
        // Only the outermost islands are kept as holes. For a ring of walls with a pillar inside
        // it, the pillar is skipped if the ring came first, or removed here if the pillar did, so
        // the order of the areas does not matter.
        area.Holes.erase(std::remove_if(area.Holes.begin(), area.Holes.end(),
                                        [&](const TContour &h) { return ContourInContour(h, a.Outer); }),
                         area.Holes.end());
        TContour hole = a.Outer;
        InvertContour(hole);
        area.Holes.push_back(std::move(hole));
    }
    return r;
}

void TKelvoFloor::RebuildRoomRegions(bool wallsChanged)
{
    // The old regions are taken from all rooms first, so that a room rebuilt early is not refused
    // a space because another still holds it from before.
    std::vector<PRegion> before;
    for (auto &r : FRooms)
        before.push_back(r->TakeNetRegion());
    // List order decides between two seeds in the same space: the first room gets it and the
    // second has no region for now.
    for (auto &r : FRooms)
        r->RebuildNetRegion();
    // Runs after every room has tried its own seed, so a room looking for a new space cannot take
    // one that another still stands in. If the walls did not change, no old region is passed and
    // no search takes place.
    for (size_t i = 0; i < FRooms.size(); ++i)
        FRooms[i]->FollowSpace(wallsChanged ? before[i].get() : nullptr);
    // The gross regions look at the rooms across each wall and at the
    // covered region; both are only complete once every net region exists.
    RebuildCoveredRegionOnly();
    for (auto &r : FRooms)
        r->BuildGrossRegion();
}

} // namespace kelvo::layout::model

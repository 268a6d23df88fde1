/*
 * Holds the floor plan in memory: a manager owns an ordered list of floors, each floor owns its
 * walls, round walls, rooms and roofs, and one shared list of slab records pairs the rooms that
 * meet between two floors. A change on a floor runs down a fixed chain: walls are united into the
 * wall region, the room regions follow from it, then the covered region, and last the slabs
 * against the neighbouring floors. BeginUpdate and EndUpdate nest and hold that chain back, so
 * that a group of edits ends in one rebuild. Objects point to each other with raw pointers, so
 * whoever deletes one must first drop the links and records that name it. The last methods find
 * free names and the governing temperature of a structure.
 */
#include "layout/KelvoManager.h"

#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace kelvo::layout::model {

namespace {

// The whole text as a non-negative decimal integer.
bool ParseInt(const std::string &s, long long &n)
{
    // Eighteen digits at most, the largest being 999999999999999999, fit a long long, so the loop
    // needs no overflow test. An empty text is refused, so a bare prefix without number does not
    // count as number 0.
    if (s.empty() || s.size() > 18)
        return false;
    n = 0;
    for (char c : s) {
        // Signs and blanks are refused too. On false, n may hold part of a number, so callers read
        // it after true only.
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    return true;
}

std::string AsciiLower(std::string s)
{
    // The cast matters: tolower is undefined for the negative values that a plain char can give
    // for bytes above 127.
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Keeps the highest temperature offered so far. Within 1e-6 two temperatures count as equal and
// the higher class wins: 20 with class 2, then 20 with class 4, gives 20 and 4. The found flag
// lets a first candidate that merely equals the starting NoTi replace the default class, even by a
// lower one.
void TakeTi(double t, int c, double &ti, int &classe, bool &found)
{
    if (t > ti + 1e-6 || (std::fabs(t - ti) <= 1e-6 && (!found || classe < c))) {
        ti = t;
        classe = c;
        found = true;
    }
}

} // namespace

// --- slab records

TSolaio &TKelvoSolai::Get(int i) const
{
    CheckIndex(i, FItems.size());
    return *FItems[size_t(i)];
}

// The pair of room pointers is the key, so there is one record per pair and either pointer may be
// null. A record found again gets new areas and loses its stale mark but keeps its structure,
// typology and thickness, so values set on it survive a new measurement. Returns the position,
// which holds until records are deleted.
int TKelvoSolai::AddOrUpdate(TKelvoRoom *below, TKelvoRoom *above, double gross, double net)
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        TSolaio &s = *FItems[i];
        if (s.Locale1 == below && s.Locale2 == above) {
            s.AreaNetta = net;
            s.AreaLorda = gross;
            s.Stale = false;
            return int(i);
        }
    }
    auto s = std::make_unique<TSolaio>();
    // A new slab starts with the floor structure of the upper room's floor. Without an upper room
    // just the typology is set here, and the structure and thickness keep the record's initial
    // values.
    if (above && above->Floor()) {
        s->ID_Struttura = above->Floor()->ID_Pavimento;
        s->Tipologia = above->Floor()->PavimentoTipologia;
        s->Spessore = above->Floor()->PavimentoSpessore;
    } else {
        s->Tipologia = uetsPavimentoInterno;
    }
    s->AreaNetta = net;
    s->AreaLorda = gross;
    s->Locale1 = below;
    s->Locale2 = above;
    FItems.push_back(std::move(s));
    return int(FItems.size()) - 1;
}

// First step of a mark and sweep: mark the records of a room, let AddOrUpdate clear the mark of
// those that still apply, then call DeleteMarked. The flag is assigned for all records, so a
// second marking wipes the first; each sweep must finish before the next one starts.
void TKelvoSolai::MarkAsLower(const TKelvoRoom *room)
{
    for (auto &s : FItems)
        s->Stale = s->Locale1 == room;
}

void TKelvoSolai::MarkAsUpper(const TKelvoRoom *room)
{
    for (auto &s : FItems)
        s->Stale = s->Locale2 == room;
}

void TKelvoSolai::DeleteMarked()
{
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(), [](const auto &s) { return s->Stale; }), FItems.end());
}

void TKelvoSolai::DeleteRoom(const TKelvoRoom *room)
{
    // Records hold plain room pointers, so those naming the room on either side have to go before
    // the room is freed.
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [&](const auto &s) { return s->Locale1 == room || s->Locale2 == room; }),
                 FItems.end());
}

void SetSolaioStruttura(TSolaio &s, int id, uint8_t tipologia, double spessore)
{
    s.ID_Struttura = id;
    s.Tipologia = tipologia;
    s.Spessore = spessore;
}

void SetSolaioZonaAdiacente(TSolaio &s, int id, bool riscaldata)
{
    s.IDZonaAdiacente = id;
    s.ZonaAdiacenteRiscaldata = riscaldata;
}

double GetSolaioArea(const TSolaio &s, bool gross) { return gross ? s.AreaLorda : s.AreaNetta; }

// Gives the highest temperature of the rooms the slab counts for, and the vapour class that goes
// with it. The lower room counts only for the two external typologies, the upper room for any
// typology, and both only with ZonaHasParent set. With no room that counts the result is NoTi and
// class 3.
void GetSolaioTi(const TSolaio &s, double &ti, int &classeVapore)
{
    ti = NoTi;
    classeVapore = 3;
    bool fromBelow = false;
    if ((s.Tipologia == uetsPavimentoEsterno || s.Tipologia == uetsSoffittoEsterno) && s.Locale1 &&
        s.Locale1->ZonaHasParent && s.Locale1->Ti >= NoTi - 1e-6) {
        ti = s.Locale1->Ti;
        classeVapore = s.Locale1->ClasseVapore;
        fromBelow = true;
    }
    if (s.Locale2 && s.Locale2->ZonaHasParent) {
        const TKelvoRoom &a = *s.Locale2;
        // On equal temperatures the higher class wins, but if the lower room was not taken, the
        // class 3 at hand is just the default and the upper room replaces it even with a lower
        // one.
        if (a.Ti > ti + 1e-6 || (std::fabs(a.Ti - ti) <= 1e-6 && (!fromBelow || classeVapore < a.ClasseVapore))) {
            ti = a.Ti;
            classeVapore = a.ClasseVapore;
        }
    }
}

// --- floor

TKelvoFloor::TKelvoFloor(TKelvoManager *manager) : FManager(manager) {}

TKelvoFloor::~TKelvoFloor()
{
    // Nothing is recomputed while the floor goes.
    FUpdateCount = std::numeric_limits<int>::max() / 2;
    // The round walls go while their segments in FWalls still exist. The huge update count set
    // above makes the change handlers return at once, and being half the integer range it can
    // still be raised without overflow.
    FRoundWalls.clear();
    FWalls.clear();
    FRooms.clear();
    FRoofs.clear();
    FWallRegion.reset();
    FCoveredRegion.reset();
}

void TKelvoFloor::SetQuota(double metres)
{
    // Written as a negated comparison so that NaN, which fails every comparison, ends as 0
    // together with the negative values.
    if (!(metres >= 0))
        metres = 0;
    FQuota = metres;
}

void TKelvoFloor::SetPavimento(int id, uint8_t tipologia, double spessore)
{
    ID_Pavimento = id;
    PavimentoTipologia = tipologia;
    PavimentoSpessore = spessore;
}

// Only the outermost call rebuilds. The order is fixed because each step reads the result of the
// one before: walls, rooms, covered region, roofs, slabs. With updateSlabs false the caller has to
// measure the slabs itself, as the manager does once all floors are rebuilt.
void TKelvoFloor::EndUpdate(bool updateSlabs)
{
    if (--FUpdateCount > 0)
        return;
    // A call without an open bracket would leave the count at -1; setting it to 0 keeps the next
    // bracket balanced.
    FUpdateCount = 0;
    RebuildWallRegion();
    RebuildRoomRegions(true);
    RebuildCoveredRegion();
    RefreshRoofs(false);
    if (updateSlabs)
        UpdateSlabs();
}

void TKelvoFloor::WallsChanged()
{
    // Inside a bracket nothing is done or noted down: the closing EndUpdate rebuilds everything
    // anyway.
    if (FUpdateCount > 0)
        return;
    RebuildWallRegion();
    RebuildRoomRegions(true);
    RebuildCoveredRegion();
    UpdateSlabs();
}

void TKelvoFloor::RoomsChanged()
{
    if (FUpdateCount > 0)
        return;
    // Rooms do not shape the wall region, so that stays. The covered region does depend on them,
    // since a hole in the walls counts as covered when a room owns it.
    RebuildRoomRegions();
    RebuildCoveredRegion();
    UpdateSlabs();
}

void TKelvoFloor::RoofsChanged()
{
    if (FUpdateCount > 0)
        return;
    UpdateSlabs();
}

TKelvoWall *TKelvoFloor::GetWall(int i) const
{
    CheckIndex(i, FWalls.size());
    // The vector holds owning pointers, so the wall's address stays valid while walls are added or
    // removed around it, until this wall itself is deleted. The same goes for round walls, rooms
    // and roofs.
    return FWalls[size_t(i)].get();
}
TKelvoRoundWall *TKelvoFloor::GetRoundWall(int i) const
{
    CheckIndex(i, FRoundWalls.size());
    return FRoundWalls[size_t(i)].get();
}
TKelvoRoom *TKelvoFloor::GetRoom(int i) const
{
    CheckIndex(i, FRooms.size());
    return FRooms[size_t(i)].get();
}
TKelvoRoof *TKelvoFloor::GetRoof(int i) const
{
    CheckIndex(i, FRoofs.size());
    return FRoofs[size_t(i)].get();
}

std::vector<TKelvoRoom *> TKelvoFloor::Rooms() const
{
    // A snapshot without ownership: rooms added or removed later do not show in it, and a removed
    // one leaves a dangling pointer.
    std::vector<TKelvoRoom *> r;
    r.reserve(FRooms.size());
    for (const auto &p : FRooms)
        r.push_back(p.get());
    return r;
}

TKelvoRoom *TKelvoFloor::FindRoom(int id) const
{
    for (const auto &r : FRooms)
        if (r->ID == id)
            return r.get();
    return nullptr;
}

TKelvoWall *TKelvoFloor::AddWall(const TQuad &corners, void *shape, int structureID, int tipologia)
{
    // The wall joins the list before its setters run, so that whatever they trigger on the floor
    // already finds it there.
    FWalls.push_back(std::make_unique<TKelvoWall>(this));
    TKelvoWall *w = FWalls.back().get();
    w->SetStruttura(structureID, tipologia);
    w->SetShape(shape);
    w->SetOutline(corners);
    return w;
}

TKelvoRoundWall *TKelvoFloor::AddRoundWall(const TArcData &arc, void *shape, int structureID, int tipologia)
{
    auto rw = std::make_unique<TKelvoRoundWall>(this);
    TKelvoRoundWall *p = rw.get();
    FRoundWalls.push_back(std::move(rw));
    // The bracket joins the three settings, and the segments that come with the arc, into one
    // rebuild. Within an outer bracket it merely counts up, and the rebuild waits for that one.
    BeginUpdate();
    p->SetStruttura(structureID, tipologia);
    p->SetShape(shape);
    p->SetArc(arc);
    EndUpdate(true);
    return p;
}

TKelvoWall *TKelvoFloor::AddRoundWallSegment(TKelvoRoundWall *roundWall, const TQuad &corners, int structureID,
                                             int tipologia, void *shape)
{
    FWalls.push_back(std::make_unique<TKelvoWall>(this));
    TKelvoWall *w = FWalls.back().get();
    // The link to the round wall is set before the outline, so the wall is known as a segment from
    // the start. The round wall must not be null, since its values are copied to the segment at
    // the end.
    w->SetRoundWall(roundWall);
    w->SetStruttura(structureID, tipologia);
    w->SetShape(shape);
    w->SetOutline(corners);
    roundWall->AssignTo(*w);
    return w;
}

// Takes the wall out without any rebuild; the callers see to that. A segment is first forgotten by
// its round wall, which would otherwise keep a pointer to a freed wall. A wall that is not on this
// floor is ignored.
void TKelvoFloor::DeleteWallObject(TKelvoWall *wall)
{
    for (size_t i = 0; i < FWalls.size(); ++i)
        if (FWalls[i].get() == wall) {
            if (wall->RoundWall())
                wall->RoundWall()->ForgetSegment(wall);
            FWalls.erase(FWalls.begin() + long(i));
            return;
        }
}

void TKelvoFloor::RemoveWall(TKelvoWallBase *wall)
{
    if (wall) {
        if (auto *w = dynamic_cast<TKelvoWall *>(wall))
            DeleteWallObject(w);
        else if (auto *rw = dynamic_cast<TKelvoRoundWall *>(wall)) {
            BeginUpdate();  // its segments go with it: one rebuild
            auto it = std::find_if(FRoundWalls.begin(), FRoundWalls.end(), [&](const auto &p) { return p.get() == rw; });
            if (it != FRoundWalls.end())
                FRoundWalls.erase(it);
            // A plain decrement instead of EndUpdate, because WallsChanged below does the one
            // rebuild; EndUpdate would do it a second time.
            --FUpdateCount;
        } else
            KelvoAssert(false, "RemoveWall: wall class");
    }
    WallsChanged();
}

TKelvoRoom *TKelvoFloor::AddRoom(const TGridPoint &seed)
{
    FRooms.push_back(std::make_unique<TKelvoRoom>(this));
    TKelvoRoom *r = FRooms.back().get();
    r->SetPosition(seed);
    // The new room is already in the list, so it is passed to be skipped and its own name cannot
    // raise the number. A floor without manager leaves the name as it was.
    if (FManager)
        r->SetNome(FManager->NewRoomName(r));
    return r;
}

void TKelvoFloor::RemoveRoom(TKelvoRoom *room)
{
    auto it = std::find_if(FRooms.begin(), FRooms.end(), [&](const auto &p) { return p.get() == room; });
    if (it != FRooms.end())
        FRooms.erase(it);
    RoomsChanged();
}

TKelvoRoof *TKelvoFloor::AddRoof(const TKelvoRoofPoints &nodes, int structureID, double thickness)
{
    FRoofs.push_back(std::make_unique<TKelvoRoof>(this));
    TKelvoRoof *r = FRoofs.back().get();
    r->SetPoints(nodes);
    r->SetStruttura(structureID, thickness);
    return r;
}

void TKelvoFloor::RemoveRoof(TKelvoRoof *roof)
{
    auto it = std::find_if(FRoofs.begin(), FRoofs.end(), [&](const auto &p) { return p.get() == roof; });
    if (it != FRoofs.end())
        FRoofs.erase(it);
    RoofsChanged();
}

void TKelvoFloor::SetIndex(int newIndex)
{
    if (newIndex == FIndex)
        return;
    if (FManager)
        FManager->MoveFloor(this, newIndex);
    FIndex = newIndex;
}

double TKelvoFloor::GetMaxRoofHeight() const
{
    double h = 0;
    for (const auto &r : FRoofs)
        h = std::max(h, r->GetMaxHeight());
    return h;
}

TKelvoFloor *TKelvoFloor::FloorBelow() const
{
    if (!FManager || FIndex <= 0)
        return nullptr;
    return FManager->GetFloor(FIndex - 1);
}

TKelvoFloor *TKelvoFloor::FloorAbove() const
{
    if (!FManager || FIndex + 1 >= FManager->GetFloorCount())
        return nullptr;
    return FManager->GetFloor(FIndex + 1);
}

// --- derived regions

void TKelvoFloor::RebuildWallRegion()
{
    FWallRegion.reset();
    if (FWalls.empty())
        return;
    // Works on copies, as the walls keep their own outlines and the unions use up the list.
    std::vector<PRegion> copies;
    for (auto &w : FWalls) {
        w->RebuildOutline();
        if (w->Outline())
            copies.push_back(CopyRegion(w->Outline()));
    }
    if (copies.empty())
        return;
    auto junction = [](const TJunction &j) {
        if (j.Start.Wall)
            j.Start.Wall->ApplyJunction(j);
    };
    // Unites the outlines in pairs, round by round: five become three, then two, then one. This
    // keeps the operands small compared with adding wall after wall to one growing region.
    // Junctions are searched before each union, because afterwards the edges where the two parts
    // meet are merged.
    while (copies.size() > 1) {
        std::vector<PRegion> next;
        for (size_t j = 0; j + 1 < copies.size(); j += 2) {
            FindJunctions(copies[j].get(), copies[j + 1].get(), junction);
            next.push_back(RegionUnion(copies[j].get(), copies[j + 1].get()));
        }
        // With an odd count the last region has no partner and moves on to the next round
        // unchanged.
        if (copies.size() % 2)
            next.push_back(std::move(copies.back()));
        copies = std::move(next);
    }
    PRegion result = std::move(copies.front());
    if (!result)
        return;
    // Every piece corner on the boundary becomes a vertex, so that each edge
    // lies on exactly one piece face.
    auto onOpenSegment = [](const TGridPoint &p, const TGridPoint &a, const TGridPoint &b) {
        if (p == a || p == b)
            return false;
        // The cross product is taken in 64-bit integers, so the test for lying on the line is
        // exact. With a = (0,0) and b = (10,0), the point (4,0) gives 0 and lies in the box, so it
        // counts; (0,0) is an end and was refused above.
        int64_t cr = (int64_t(b.X) - a.X) * (int64_t(p.Y) - a.Y) - (int64_t(b.Y) - a.Y) * (int64_t(p.X) - a.X);
        return cr == 0 && p.X >= std::min(a.X, b.X) && p.X <= std::max(a.X, b.X) && p.Y >= std::min(a.Y, b.Y) &&
               p.Y <= std::max(a.Y, b.Y);
    };
    auto reinsert = [&](TContour &c) {
        for (size_t i = 0; i < c.V.size(); ++i) {
            // A copy, not a reference: the insert below may move the vertices in memory.
            const TRegionVertex r = c.V[i];
            if (!r.Wall || !r.Wall->Outline())
                continue;
            TGridPoint nextP = c.V[(i + 1) % c.V.size()].P;
            bool found = false;
            TGridPoint end;
            for (const TArea &piece : r.Wall->Outline()->Areas) {
                // Corners 0 to 1 and 2 to 3 are the two long faces of a piece. If the vertex
                // starts one of them, the other end of that face is where the edge ought to stop.
                // The outline pieces must therefore have at least four corners.
                const auto &q = piece.Outer.V;
                if (q[0].P == r.P)
                    end = q[1].P, found = true;
                else if (q[2].P == r.P)
                    end = q[3].P, found = true;
                if (found)
                    break;
            }
            // The union may have merged the faces of two aligned walls into one edge. The missing
            // corner is put back and tagged as an end, so the boundary tests further down do not
            // take the stretch after it for a face of this wall.
            if (found && onOpenSegment(end, r.P, nextP))
                c.V.insert(c.V.begin() + long(i) + 1, TRegionVertex{end, r.Wall, TagEnd});
        }
        c.Update();
    };
    for (TArea &a : result->Areas) {
        reinsert(a.Outer);
        for (TContour &h : a.Holes)
            reinsert(h);
    }
    FWallRegion = std::move(result);
}

// Shares overlapping bodies out by list order: earlier walls keep the common area and this one
// loses it. False means the wall is drawn whole and drawn is empty. True means it was cut, and
// drawn is the remainder, which is null when earlier walls cover it completely.
bool TKelvoFloor::DrawnWallBody(const TKelvoWall *wall, PRegion &drawn) const
{
    drawn.reset();
    auto box = [](const TQuad &q) {
        TGridBox b{q[0].X, q[0].Y, q[0].X, q[0].Y};
        for (const TGridPoint &p : q) {
            b.MinX = std::min(b.MinX, p.X), b.MaxX = std::max(b.MaxX, p.X);
            b.MinY = std::min(b.MinY, p.Y), b.MaxY = std::max(b.MaxY, p.Y);
        }
        return b;
    };
    const TGridBox own = box(wall->Corners());
    PRegion before;
    for (const auto &w : FWalls) {
        if (w.get() == wall)
            break;
        const TGridBox b = box(w->Corners());
        // Bodies that only touch share no area.
        if (b.MinX >= own.MaxX || b.MaxX <= own.MinX || b.MinY >= own.MaxY || b.MaxY <= own.MinY)
            continue;
        if (PRegion o = BuildOutline(w->Corners(), nullptr))
            before = before ? RegionUnion(before.get(), o.get()) : std::move(o);
    }
    PRegion body = BuildOutline(wall->Corners(), nullptr);
    if (!body || !before)
        return false;
    drawn = RegionSubtract(body.get(), before.get());
    // Equal areas mean that the boxes overlapped but the bodies did not, as happens with slanted
    // walls.
    if (drawn && RegionDoubleArea(drawn.get()) == RegionDoubleArea(body.get())) {
        drawn.reset();
        return false;
    }
    return true;
}

void TKelvoFloor::RebuildCoveredRegionOnly()
{
    FCoveredRegion.reset();
    if (!FWallRegion)
        return;
    // Starts from the outer contours without their holes, so every hole counts as covered at
    // first. Then the holes that no room owns, such as a courtyard, are cut out again. The areas
    // must be complete before that, as AttachHole needs them to put the hole in.
    std::vector<TKelvoRoom *> rooms = Rooms();
    auto cov = std::make_unique<TRegion>();
    for (const TArea &a : FWallRegion->Areas)
        if (!RoomHasHoleContour(rooms, a.Outer))
            cov->Areas.push_back({a.Outer, {}});
    for (const TArea &a : FWallRegion->Areas)
        for (const TContour &h : a.Holes)
            if (!RoomOwnsContour(rooms, h, nullptr))
                AttachHole(*cov, h);
    if (!cov->Areas.empty())
        FCoveredRegion = std::move(cov);
}

void TKelvoFloor::RebuildCoveredRegion()
{
    RebuildCoveredRegionOnly();
    // The roofs of the floor below lie under this floor: they follow it.
    if (TKelvoFloor *below = FloorBelow()) {
        // The raised count keeps the lower floor from starting its own slab update while its roofs
        // are refreshed.
        ++below->FUpdateCount;
        below->RefreshRoofs(false);
        --below->FUpdateCount;
    }
}

void TKelvoFloor::RefreshRoofs(bool notify)
{
    for (auto &r : FRoofs)
        r->Refresh(notify);
}

// Null when no roof has a region. The skipped roof is left out so that it can be compared with all
// the others.
PRegion TKelvoFloor::UnionOfRoofs(const TKelvoRoof *skip) const
{
    std::vector<PRegion> copies;
    for (const auto &r : FRoofs)
        if (r.get() != skip && r->Region())
            copies.push_back(CopyRegion(r->Region()));
    if (copies.empty())
        return nullptr;
    while (copies.size() > 1) {
        std::vector<PRegion> next;
        for (size_t j = 0; j + 1 < copies.size(); j += 2)
            next.push_back(RegionUnion(copies[j].get(), copies[j + 1].get()));
        if (copies.size() % 2)
            next.push_back(std::move(copies.back()));
        copies = std::move(next);
    }
    return std::move(copies.front());
}

namespace {
// The corners of the part of a wall that a piece of its cut body spans
// along its axis (exact products, truncated towards zero).
TQuad ClipWallPoints(const TQuad &p, const TContour &piece)
{
    // Measures each vertex along the axis from corner 0 to corner 1 as an unscaled dot product.
    // For an axis from (0,0) to (100,0) and a piece from X 20 to 60, t runs from 2000 to 6000;
    // divided by the squared length 10000 and multiplied by 100 this gives 20 and 60 again.
    int64_t ux = int64_t(p[1].X) - p[0].X, uy = int64_t(p[1].Y) - p[0].Y;
    int64_t tmin = std::numeric_limits<int64_t>::max(), tmax = std::numeric_limits<int64_t>::min();
    for (const TRegionVertex &v : piece.V) {
        int64_t t = (int64_t(v.P.X) - p[0].X) * ux + (int64_t(v.P.Y) - p[0].Y) * uy;
        tmin = std::min(tmin, t);
        tmax = std::max(tmax, t);
    }
    // The products with t grow with the cube of the coordinates and would overflow 64 bits.
    // Corners 0 and 1 must differ, or this divisor is 0.
    TInt128 uu = TInt128(ux) * ux + TInt128(uy) * uy;
    auto at = [&](int64_t t) {
        return TGridPoint{int32_t(p[0].X + int64_t(TInt128(ux) * t / uu)),
                          int32_t(p[0].Y + int64_t(TInt128(uy) * t / uu))};
    };
    TGridPoint p1 = at(tmin), p2 = at(tmax);
    // The opposite face is shifted by the same amounts as the first one, so slanted wall ends keep
    // their slant.
    TGridPoint p3{p[2].X + (p2.X - p[1].X), p[2].Y + (p2.Y - p[1].Y)};
    TGridPoint p4{p[3].X + (p1.X - p[0].X), p[3].Y + (p1.Y - p[0].Y)};
    return {p1, p2, p3, p4};
}
} // namespace

// Removes what lies inside the region: walls are shortened, split or deleted, and rooms go when
// their seed point is inside. A null region changes nothing.
void TKelvoFloor::CutWalls(const TRegion *region)
{
    if (!region)
        return;
    BeginUpdate();
    // Runs backwards because pieces are inserted behind the current wall and the wall itself is
    // then erased; the positions still to be visited do not move.
    for (int i = int(FWalls.size()) - 1; i >= 0; --i) {
        TKelvoWall *w = FWalls[size_t(i)].get();
        // Uses the plain body from the corners, not the outline that junctions may have altered.
        PRegion o = BuildOutline(w->Corners(), nullptr);
        PRegion d = RegionSubtract(o.get(), region);
        bool cut = RegionDoubleArea(d.get()) < RegionDoubleArea(o.get());
        // Three cases follow from the areas: nothing lost, so the wall stays as it is; a part
        // left, so new walls replace it; nothing left, so it is just deleted.
        if (!cut && d)
            continue;
        if (cut && d) {
            int at = i + 1;
            for (const TArea &a : d->Areas) {
                auto nw = std::make_unique<TKelvoWall>(this);
                TKelvoWall *p = nw.get();
                FWalls.insert(FWalls.begin() + at++, std::move(nw));
                p->SetOutline(ClipWallPoints(w->Corners(), a.Outer));
                // Each piece takes over the old wall's properties, so the old wall has to live
                // until the last piece is made.
                w->AssignTo(*p);
            }
        }
        DeleteWallObject(w);
    }
    for (int i = int(FRooms.size()) - 1; i >= 0; --i)
        if (PointInRegion(region, FRooms[size_t(i)]->Position()))
            FRooms.erase(FRooms.begin() + i);
    EndUpdate(true);
}

void TKelvoFloor::UpdateSlabs()
{
    for (auto &r : FRooms) {
        r->UpdateSlabsBelow();
        r->UpdateSlabsAbove();
    }
    // A slab belongs to two floors, so the neighbours' rooms measure again as well, but only on
    // the side facing this floor.
    if (TKelvoFloor *b = FloorBelow())
        for (auto &r : b->FRooms)
            r->UpdateSlabsAbove();
    if (TKelvoFloor *a = FloorAbove())
        for (auto &r : a->FRooms)
            r->UpdateSlabsBelow();
}

bool TKelvoFloor::IsOnCoveredBoundary(const TKelvoWall *wall) const
{
    if (!FCoveredRegion)
        return false;
    auto test = [&](const TContour &c) {
        // Each vertex stands for the edge that begins at it. Those tagged as ends are skipped,
        // because there the named wall has only its corner on the boundary.
        return std::any_of(c.V.begin(), c.V.end(), [&](const TRegionVertex &v) { return v.Wall == wall && v.Tag != TagEnd; });
    };
    for (const TArea &a : FCoveredRegion->Areas) {
        if (test(a.Outer))
            return true;
        for (const TContour &h : a.Holes)
            if (test(h))
                return true;
    }
    return false;
}

bool TKelvoFloor::IsCoveredBoundaryEdge(const TGridPoint &a, const TGridPoint &b) const
{
    if (!FCoveredRegion)
        return false;
    auto test = [&](const TContour &c) {
        // Accepts the edge in both directions, so callers need not know which way the contour
        // runs. Both points must be neighbouring vertices; a part of a longer edge is not found.
        for (int i = 0; i < c.Count(); ++i)
            if (c.V[size_t(i)].P == a && (c.At(i + 1).P == b || c.At(i - 1).P == b))
                return true;
        return false;
    };
    for (const TArea &ar : FCoveredRegion->Areas) {
        if (test(ar.Outer))
            return true;
        for (const TContour &h : ar.Holes)
            if (test(h))
                return true;
    }
    return false;
}

bool TKelvoFloor::BordersZonaTipo3Room(const TKelvoWall *wall) const
{
    for (const auto &r : FRooms) {
        // The flag is read from the lowest part of a room that spans several floors, while the
        // contour tested is the one on this floor.
        if (!r->Lowest()->ZonaTipo3 || !r->NetRegion())
            continue;
        for (const TArea &a : r->NetRegion()->Areas) {
            auto test = [&](const TContour &c) {
                return std::any_of(c.V.begin(), c.V.end(),
                                   [&](const TRegionVertex &v) { return v.Wall == wall && v.Tag != TagEnd; });
            };
            if (test(a.Outer))
                return true;
            for (const TContour &h : a.Holes)
                if (test(h))
                    return true;
        }
    }
    return false;
}

// --- manager

TKelvoManager::TKelvoManager(const IKelvoDocumentSettings *settings)
    : FSettings(settings), FSolai(std::make_unique<TKelvoSolai>())
{
}

TKelvoManager::~TKelvoManager()
{
    // Never closed again, so nothing is rebuilt while the floors are freed. The slab list goes
    // before the rooms it points to, which is why other methods test FSolai for null.
    BeginUpdate();
    FSolai.reset();  // freeing the rooms does no slab work
    FFloors.clear();
}

void TKelvoManager::Clear()
{
    BeginUpdate();
    FFloors.clear();
    if (FSolai)
        FSolai->Clear();
    CompassPresent = false;
    CompassX = CompassY = CompassAngle = 0;
    EndUpdate();
}

void TKelvoManager::BeginUpdate()
{
    ++FUpdateCount;
    for (auto &f : FFloors)
        f->BeginUpdate();
}

// Two passes: first all floors rebuild their regions with slabs held back, then the slabs are
// measured. In a single pass a room would be measured against the old regions of a floor not yet
// rebuilt.
void TKelvoManager::EndUpdate()
{
    for (auto &f : FFloors)
        f->EndUpdate(false);
    for (auto &f : FFloors)
        for (auto &r : f->FRooms) {
            r->UpdateSlabsBelow();
            r->UpdateSlabsAbove();
        }
    --FUpdateCount;
}

TKelvoFloor *TKelvoManager::GetFloor(int index) const
{
    CheckIndex(index, FFloors.size());
    return FFloors[size_t(index)].get();
}

TKelvoFloor *TKelvoManager::FindFloor(const std::string &text) const
{
    std::string t = AsciiLower(text);
    for (const auto &f : FFloors)
        if (AsciiLower(f->Descrizione) == t)
            return f.get();
    return nullptr;
}

int TKelvoManager::AddFloor()
{
    FFloors.push_back(std::make_unique<TKelvoFloor>(this));
    TKelvoFloor *f = FFloors.back().get();
    f->FIndex = int(FFloors.size()) - 1;
    // A floor born inside an open bracket takes over its depth. Otherwise the closing EndUpdate,
    // which counts down on each floor, would not match.
    f->FUpdateCount = FUpdateCount;
    return f->FIndex;
}

TKelvoFloor *TKelvoManager::InsertFloor(int index)
{
    if (index < 0 || size_t(index) > FFloors.size())
        ListIndexError(index);
    FFloors.insert(FFloors.begin() + index, std::make_unique<TKelvoFloor>(this));
    // The index must equal the position in the list, because FloorBelow and FloorAbove look up
    // neighbours through it. An index equal to the count appends at the top.
    for (size_t i = size_t(index); i < FFloors.size(); ++i)
        FFloors[i]->FIndex = int(i);
    FFloors[size_t(index)]->FUpdateCount = FUpdateCount;
    return FFloors[size_t(index)].get();
}

void TKelvoManager::DeleteFloor(TKelvoFloor *floor)
{
    if (!floor)
        return;
    auto it = std::find_if(FFloors.begin(), FFloors.end(), [&](const auto &p) { return p.get() == floor; });
    if (it == FFloors.end())
        return;
    // Rooms linked through the deleted floor are joined directly: with A below B below C, removing
    // B links A and C. With a neighbour on one side only, its link is cleared so that it does not
    // point to a freed room.
    for (auto &r : floor->FRooms) {
        TKelvoRoom *b = r->RoomBelow(), *a = r->RoomAbove();
        if (b && a) {
            b->SetRoomAbove(a);
            a->SetRoomBelow(b);
        } else if (b)
            b->SetRoomAbove(nullptr);
        else if (a)
            a->SetRoomBelow(nullptr);
    }
    int index = floor->Index();
    // The floor is taken out of the list and the others renumbered before it is destroyed, so
    // anything its destruction calls sees a consistent list.
    std::unique_ptr<TKelvoFloor> gone = std::move(*it);
    FFloors.erase(it);
    for (size_t i = size_t(index); i < FFloors.size(); ++i)
        FFloors[i]->FIndex = int(i);
    gone.reset();
    // The floors that now meet get their slabs measured against each other.
    if (index < GetFloorCount())
        for (auto &r : FFloors[size_t(index)]->FRooms)
            r->UpdateSlabsBelow();
    if (index > 0)
        for (auto &r : FFloors[size_t(index - 1)]->FRooms)
            r->UpdateSlabsAbove();
}

void TKelvoManager::MoveFloor(TKelvoFloor *floor, int newIndex)
{
    CheckIndex(newIndex, FFloors.size());
    auto it = std::find_if(FFloors.begin(), FFloors.end(), [&](const auto &p) { return p.get() == floor; });
    if (it == FFloors.end())
        return;
    std::unique_ptr<TKelvoFloor> f = std::move(*it);
    FFloors.erase(it);
    FFloors.insert(FFloors.begin() + newIndex, std::move(f));
}

std::string TKelvoManager::NewRoomName(const TKelvoRoom *skip) const
{
    // One more than the highest number in use, without filling gaps: "Locale 1" and "locale 7"
    // give "Locale 8". Names with other text after the number, like "Locale 3b", do not count.
    const std::string prefix = kelvo::Utf8Fold("Locale ");
    long long best = 0;
    for (const auto &f : FFloors)
        for (const auto &r : f->FRooms) {
            if (r.get() == skip)
                continue;
            std::string n = kelvo::Utf8Fold(r->Nome());
            long long k;
            if (kelvo::StartsWith(n, prefix) && ParseInt(n.substr(prefix.size()), k))
                best = std::max(best, k);
        }
    return "Locale " + std::to_string(best + 1);
}

// Returns the trimmed name if it is free, else adds one more than the highest number in use: with
// "bagno" and "Bagno 4" present, "Bagno" becomes "Bagno 5". Case is ignored. Given a room, only
// the other rooms with the same ID_Zona are compared; with null, all rooms are. The base is cut to
// 46 characters to leave space for the number.
std::string TKelvoManager::UniqueRoomName(const std::string &wanted, const TKelvoRoom *room) const
{
    std::string text = kelvo::Trim(wanted);
    std::string base = kelvo::Utf8Left(text, 46) + " ";
    std::string foldText = kelvo::Utf8Fold(text), foldBase = kelvo::Utf8Fold(base);
    bool clash = false;
    long long best = 0;
    for (const auto &f : FFloors)
        for (const auto &r : f->FRooms) {
            if (r.get() == room || (room && r->ID_Zona != room->ID_Zona))
                continue;
            std::string n = kelvo::Utf8Fold(r->Nome());
            long long k;
            if (n == foldText)
                clash = true;
            else if (kelvo::StartsWith(n, foldBase) && ParseInt(n.substr(foldBase.size()), k))
                best = std::max(best, k);
        }
    return clash ? base + std::to_string(best + 1) : text;
}

// Always answers a name with a number, counting on from the one at the end: "Piano 2" gives "Piano
// 3", or "Piano 4" if that exists. "Piano terra" gives "Piano terra 1". A last word that merely
// starts with digits stays in the text and sets the count: "Piano 2bis" gives "Piano 2bis 3".
std::string TKelvoManager::UniqueFloorDescrizione(const TKelvoFloor *floor) const
{
    std::string text = floor ? floor->Descrizione : std::string();
    long long count = 0;
    size_t blank = text.rfind(' ');
    if (blank != std::string::npos) {
        std::string tail = text.substr(blank + 1);
        long long n;
        if (ParseInt(tail, n)) {
            text = text.substr(0, blank);
            count = n;
        } else {
            size_t d = 0;
            while (d < tail.size() && tail[d] >= '0' && tail[d] <= '9')
                ++d;
            if (d > 0 && ParseInt(tail.substr(0, d), n))
                count = n;
        }
    }
    std::string candidate;
    do {
        ++count;
        candidate = text + " " + std::to_string(count);
    } while (FindFloor(candidate));
    return candidate;
}

TSolaio &TKelvoManager::GetSolaio(int index) const
{
    if (!FSolai)
        ListIndexError(index);
    return FSolai->Get(index);
}

// The highest temperature among all walls of this structure on all floors, with its vapour class
// by the tie rule of TakeTi. A structure that no wall uses gives NoTi and class 3.
void TKelvoManager::GetWallStructureTi(int structureID, double &ti, int &classeVapore) const
{
    ti = NoTi;
    classeVapore = 3;
    bool found = false;
    for (const auto &f : FFloors)
        for (const auto &w : f->FWalls) {
            if (w->ID_Struttura() != structureID)
                continue;
            double t;
            int c;
            w->GetGlaserTi(t, c);
            TakeTi(t, c, ti, classeVapore, found);
        }
}

void TKelvoManager::GetSlabRoofStructureTi(int structureID, double &ti, int &classeVapore) const
{
    ti = NoTi;
    classeVapore = 3;
    bool found = false;
    for (int i = 0; i < GetSolaioCount(); ++i) {
        const TSolaio &s = FSolai->Get(i);
        if (s.ID_Struttura != structureID)
            continue;
        double t;
        int c;
        GetSolaioTi(s, t, c);
        TakeTi(t, c, ti, classeVapore, found);
    }
    // Roofs go on with the values and the found flag left by the slabs, so both kinds compete for
    // a single result.
    for (const auto &f : FFloors)
        for (const auto &r : f->FRoofs) {
            if (r->ID_Struttura() != structureID)
                continue;
            double t;
            int c;
            r->GetMaxRoomTi(t, c);
            TakeTi(t, c, ti, classeVapore, found);
        }
}

} // namespace kelvo::layout::model

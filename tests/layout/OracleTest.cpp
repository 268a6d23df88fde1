// Random floors of orthogonal and slanted walls measured against
// Boost.Geometry: the wall union, the rooms, the covered region and the
// overlaps of rooms on two floors; and every region edge lies on a face of
// the wall it names.

#include "LayoutFixtures.h"

#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>

#include <cmath>
#include <algorithm>
#include <random>

using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;

namespace bg = boost::geometry;
using BPt = bg::model::d2::point_xy<double>;
using BPoly = bg::model::polygon<BPt>;
using BMulti = bg::model::multi_polygon<BPoly>;

namespace {

constexpr double GridArea = 1e8;  // grid units² in a m²

BPoly QuadPoly(const TQuad &q)
{
    BPoly p;
    for (const TGridPoint &c : q)
        bg::append(p.outer(), BPt(c.X, c.Y));
    bg::append(p.outer(), BPt(q[0].X, q[0].Y));
    bg::correct(p);
    return p;
}

struct Floor {
    std::vector<TQuad> walls;
    std::vector<TGridPoint> seeds;
};

// Boxes of four walls (rooms, some with walls inside) and free walls across
// them, up to 60 walls; seeds in the boxes and anywhere.
Floor RandomFloor(std::mt19937 &rng, bool slanted)
{
    std::uniform_int_distribution<int> boxes(1, 8), coord(0, 160000), size(20000, 60000), len(10000, 80000),
        thick(1000, 4000), extra(0, 25);
    std::uniform_real_distribution<double> angle(0, 2 * 3.14159265358979323846);
    std::bernoulli_distribution coin(0.5), slant(0.4);
    Floor f;
    auto wall = [&](TGridPoint p1, TGridPoint p2, bool clockwise, int t) {
        if (f.walls.size() < 60 && !(p1 == p2))
            f.walls.push_back(TKelvoWall::MakeOutline(p1, p2, clockwise, t / 10000.0));
    };
    int nb = boxes(rng);
    for (int b = 0; b < nb; ++b) {
        int x0 = coord(rng), y0 = coord(rng), w = size(rng), h = size(rng), t = thick(rng);
        wall({x0 - t, y0}, {x0 + w + t, y0}, true, t);
        wall({x0 - t, y0 + h}, {x0 + w + t, y0 + h}, false, t);
        wall({x0, y0}, {x0, y0 + h}, false, t);
        wall({x0 + w, y0}, {x0 + w, y0 + h}, true, t);
        f.seeds.push_back({x0 + w / 4, y0 + h / 3});
        f.seeds.push_back({x0 + 3 * w / 4, y0 + 2 * h / 3});
    }
    int ne = extra(rng);
    for (int i = 0; i < ne; ++i) {
        TGridPoint p1{coord(rng), coord(rng)}, p2 = p1;
        int l = len(rng);
        if (slanted && slant(rng)) {
            double a = angle(rng);
            p2 = {p1.X + int32_t(std::lround(l * std::cos(a))), p1.Y + int32_t(std::lround(l * std::sin(a)))};
        } else if (coin(rng))
            p2.X += coin(rng) ? l : -l;
        else
            p2.Y += coin(rng) ? l : -l;
        wall(p1, p2, coin(rng), thick(rng));
    }
    for (int i = 0; i < 6; ++i)
        f.seeds.push_back({coord(rng), coord(rng)});
    return f;
}

// A grid of cells whose walls meet face to face (no overlap), walls cut in
// pieces of random length, a seed in every cell.
Floor GridFloor(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> n(1, 6), size(15000, 50000), thick(1000, 3000);
    Floor f;
    int cols = n(rng), rows = n(rng), t = thick(rng);
    std::vector<int> xs{0}, ys{0};
    for (int c = 0; c < cols; ++c)
        xs.push_back(xs.back() + size(rng) + t);
    for (int r = 0; r < rows; ++r)
        ys.push_back(ys.back() + size(rng) + t);
    // Horizontal walls run over the vertical ones; both are split in the middle.
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < cols; ++c) {
            int x0 = xs[size_t(c)] - t, x1 = xs[size_t(c + 1)], xm = (x0 + x1) / 2, y = ys[size_t(r)];
            f.walls.push_back(TKelvoWall::MakeOutline({x0, y}, {xm, y}, true, t / 10000.0));
            f.walls.push_back(TKelvoWall::MakeOutline({xm, y}, {x1, y}, true, t / 10000.0));
        }
    for (int c = 0; c <= cols; ++c)
        for (int r = 0; r < rows; ++r) {
            int x = xs[size_t(c)] - t, y0 = ys[size_t(r)], y1 = ys[size_t(r + 1)] - t, ym = (y0 + y1) / 2;
            f.walls.push_back(TKelvoWall::MakeOutline({x, y0}, {x, ym}, true, t / 10000.0));
            f.walls.push_back(TKelvoWall::MakeOutline({x, ym}, {x, y1}, true, t / 10000.0));
            f.seeds.push_back({xs[size_t(c)] + 5000, y0 + 5000});
        }
    return f;
}

void Build(TKelvoFloor &f, const Floor &data)
{
    for (const TQuad &q : data.walls)
        f.AddWall(q, nullptr, 1, uetsPareteEsterna);
    for (const TGridPoint &s : data.seeds)
        f.AddRoom(s);
}

BMulti Union(const std::vector<TQuad> &walls)
{
    BMulti u;
    for (const TQuad &q : walls) {
        BMulti t;
        bg::union_(u, QuadPoly(q), t);
        u = std::move(t);
    }
    return u;
}

using BRing = bg::model::ring<BPt>;

BPoly RingPoly(const BRing &r)
{
    BPoly p;
    p.outer() = r;
    bg::correct(p);
    return p;
}

// The rooms as the oracle finds them: the innermost hole of the wall union
// that holds a seed, less the wall islands standing directly in it; the
// first seed in order claims a space. The answer is each seed's space
// (-1 for none); pieces gets each space's polygon.
std::vector<int> OracleRooms(const BMulti &u, const Floor &data, BMulti &pieces)
{
    std::vector<BPoly> holes;
    for (const BPoly &p : u)
        for (const BRing &h : p.inners())
            holes.push_back(RingPoly(h));
    auto inside = [](const BRing &r, const BPoly &h) { return bg::within(r.front(), h); };
    pieces.clear();
    std::vector<int> pieceOfHole(holes.size(), -1);
    std::vector<int> owner(data.seeds.size(), -1);
    for (size_t i = 0; i < data.seeds.size(); ++i) {
        BPt s(data.seeds[i].X, data.seeds[i].Y);
        if (bg::covered_by(s, u))
            continue;
        int best = -1;
        for (size_t k = 0; k < holes.size(); ++k)
            if (bg::within(s, holes[k]) && (best < 0 || bg::area(holes[k]) < bg::area(holes[size_t(best)])))
                best = int(k);
        if (best < 0 || pieceOfHole[size_t(best)] >= 0)
            continue;
        const BPoly &h = holes[size_t(best)];
        BPoly piece = h;
        for (const BPoly &q : u) {
            if (!inside(q.outer(), h))
                continue;
            bool deeper = false;
            for (const BPoly &h2 : holes)
                if (&h2 != &h && inside(h2.outer(), h) && inside(q.outer(), h2))
                    deeper = true;
            if (!deeper) {
                piece.inners().push_back(q.outer());
                bg::correct(piece);
            }
        }
        pieceOfHole[size_t(best)] = int(pieces.size());
        owner[i] = int(pieces.size());
        pieces.push_back(piece);
    }
    return owner;
}

// The edge a -> b lies on a face of the quad (slanted faces: within a grid unit and a half).
bool OnQuadFace(const TQuad &q, const TGridPoint &a, const TGridPoint &b)
{
    for (int i = 0; i < 4; ++i) {
        const TGridPoint &p = q[size_t(i)], &r = q[size_t((i + 1) % 4)];
        double ex = double(r.X) - p.X, ey = double(r.Y) - p.Y, l = std::hypot(ex, ey);
        if (l == 0)
            continue;
        auto near = [&](const TGridPoint &x) {
            double d = std::fabs((x.X - p.X) * ey - (x.Y - p.Y) * ex) / l;
            double t = ((x.X - p.X) * ex + (x.Y - p.Y) * ey) / (l * l);
            return d <= 1.5 && t >= -1.5 / l && t <= 1 + 1.5 / l;
        };
        if (near(a) && near(b))
            return true;
    }
    return false;
}

void ExpectEdgesOnFaces(const TRegion *r, const char *what)
{
    if (!r)
        return;
    for (const TArea &a : r->Areas) {
        std::vector<const TContour *> cs{&a.Outer};
        for (const TContour &h : a.Holes)
            cs.push_back(&h);
        for (const TContour *c : cs)
            for (int i = 0; i < c->Count(); ++i) {
                const TRegionVertex &v = c->V[size_t(i)];
                if (!v.Wall)
                    continue;
                EXPECT_TRUE(OnQuadFace(v.Wall->Corners(), v.P, c->At(i + 1).P))
                    << what << " edge " << v.P.X << "," << v.P.Y << " -> " << c->At(i + 1).P.X << ","
                    << c->At(i + 1).P.Y;
            }
    }
}

// Answers the number of rooms measured.
int RunOracle(unsigned seed, bool slanted, bool grid = false)
{
    std::mt19937 rng(seed);
    Floor d0 = grid ? GridFloor(rng) : RandomFloor(rng, slanted);
    Floor d1 = grid ? GridFloor(rng) : RandomFloor(rng, slanted);
    TKelvoManager m;
    m.BeginUpdate();
    TKelvoFloor &f0 = *m.GetFloor(m.AddFloor());
    TKelvoFloor &f1 = *m.GetFloor(m.AddFloor());
    Build(f0, d0);
    Build(f1, d1);
    m.EndUpdate();

    // Rounded crossings of slanted walls move the union by less than a grid
    // unit along each crossing; orthogonal floors agree exactly.
    double tol = slanted ? 1e-3 : 1e-8;
    const Floor *data[2] = {&d0, &d1};
    TKelvoFloor *floors[2] = {&f0, &f1};
    BMulti pieces[2];
    std::vector<int> owners[2];
    int measured = 0;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE("floor " + std::to_string(k));
        BMulti u = Union(data[k]->walls);
        EXPECT_NEAR(RegionArea(floors[k]->WallRegion()), bg::area(u) / GridArea, tol);
        owners[k] = OracleRooms(u, *data[k], pieces[k]);
        BMulti covered = u;
        for (size_t i = 0; i < data[k]->seeds.size(); ++i) {
            TKelvoRoom *r = floors[k]->GetRoom(int(i));
            int p = owners[k][i];
            EXPECT_EQ(r->NetRegion() != nullptr, p >= 0) << "room " << i;
            if (p < 0 || !r->NetRegion())
                continue;
            double area = std::fabs(bg::area(pieces[k][size_t(p)])) / GridArea;
            EXPECT_NEAR(RegionArea(r->NetRegion()), area, tol) << "room " << i;
            ++measured;
            BMulti t;
            bg::union_(covered, pieces[k][size_t(p)], t);
            covered = std::move(t);
            ExpectEdgesOnFaces(r->NetRegion(), "room");
        }
        // Walls standing free in a room are covered: walls plus rooms.
        EXPECT_NEAR(RegionArea(floors[k]->CoveredRegion()), bg::area(covered) / GridArea, tol);
        ExpectEdgesOnFaces(floors[k]->WallRegion(), "wall region");
    }
    // Overlaps of the rooms of the two floors.
    for (size_t i = 0; i < d0.seeds.size(); ++i)
        for (size_t j = 0; j < d1.seeds.size(); ++j) {
            TKelvoRoom *a = f0.GetRoom(int(i)), *b = f1.GetRoom(int(j));
            if (!a->NetRegion() || !b->NetRegion() || owners[0][i] < 0 || owners[1][j] < 0)
                continue;
            BMulti common;
            bg::intersection(pieces[0][size_t(owners[0][i])], pieces[1][size_t(owners[1][j])], common);
            double h = std::fabs(bg::area(common)) / GridArea;
            const TSolaio *s = nullptr;
            for (int n = 0; n < m.GetSolaioCount(); ++n)
                if (m.GetSolaio(n).Locale1 == a && m.GetSolaio(n).Locale2 == b)
                    s = &m.GetSolaio(n);
            if (h >= 0.01 + tol) {
                if (!s) {
                    ADD_FAILURE() << "no slab between rooms " << i << ", " << j;
                    continue;
                }
                EXPECT_NEAR(s->AreaNetta, h, tol);
            } else if (h < 0.01 - tol) {
                EXPECT_EQ(s, nullptr);
            }
        }
    return measured;
}

} // namespace

TEST(Oracle, OrthogonalFloors)
{
    int measured = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        measured += RunOracle(seed, false);
    }
    EXPECT_GT(measured, 20);  // the floors do enclose rooms
}

TEST(Oracle, FloorsWithSlantedWalls)
{
    int measured = 0;
    for (unsigned seed = 100; seed <= 115; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        measured += RunOracle(seed, true);
    }
    EXPECT_GT(measured, 10);
}

TEST(Oracle, GridsOfWallsMeetingFaceToFace)
{
    int measured = 0;
    for (unsigned seed = 200; seed <= 215; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        measured += RunOracle(seed, false, true);
    }
    EXPECT_GT(measured, 50);
}

// The folding collections of the calculation reports: transmission lines per
// boundary (outside or adjacent room) and opaque solar lines.

#include "reports/DettagliCalcolo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kelvo::reports;

namespace {

constexpr int kSud = 1, kEst = 7;

// A small tree: ID -> (name, position).
const std::map<int, std::pair<std::string, int>> kAlbero = {
    {10, {"Muro", 30}}, {11, {"Solaio", 10}}, {12, {"Tramezzo", 20}}, {20, {"Finestra", 5}},
    {30, {"Ponte finestra", 2}}, {31, {"Ponte angolo", 1}}, {40, {"Porta", 7}},
};

TAlberoDettagli Albero()
{
    TAlberoDettagli a;
    a.Nome = [](int id) {
        auto it = kAlbero.find(id);
        return it == kAlbero.end() ? std::string() : it->second.first;
    };
    a.Posizione = [](int id) {
        auto it = kAlbero.find(id);
        return it == kAlbero.end() ? 0 : it->second.second;
    };
    return a;
}

TParete Esterna(int esp, double rse = 0.04)
{
    TParete w;
    w.Genere = TGenereStruttura::PareteEsterna;
    w.Esposizione = esp;
    w.Rse = rse;
    return w;
}

struct Linea {
    int ID;
    int Tipo;
    std::string Nome;
    int Esposizione;
    bool Serra;
    double A, U, H;
};

std::vector<Linea> Strutture(const TDettagliLocale &g)
{
    std::vector<Linea> r;
    for (int i = 0; i < g.StruttureCount(); ++i) {
        const auto &l = g.GetStruttura(i);
        r.push_back({l.ID, l.Tipo, l.Nome, l.Esposizione, l.AdiacenteSerra, l.A, l.U, l.H});
    }
    return r;
}

void Uguali(const std::vector<Linea> &atteso, const std::vector<Linea> &visto)
{
    ASSERT_EQ(atteso.size(), visto.size());
    for (size_t i = 0; i < atteso.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(atteso[i].ID, visto[i].ID);
        EXPECT_EQ(atteso[i].Tipo, visto[i].Tipo);
        EXPECT_EQ(atteso[i].Nome, visto[i].Nome);
        EXPECT_EQ(atteso[i].Esposizione, visto[i].Esposizione);
        EXPECT_EQ(atteso[i].Serra, visto[i].Serra);
        EXPECT_NEAR(atteso[i].A, visto[i].A, 1e-7);
        EXPECT_NEAR(atteso[i].U, visto[i].U, 1e-9);
        EXPECT_NEAR(atteso[i].H, visto[i].H, 1e-7);
    }
}

} // namespace

TEST(DettagliTrasmissione, ElementsFoldPerBoundaryTypeAndExposure)
{
    auto serra = std::make_shared<int>(1);
    auto vicino = std::make_shared<int>(2);
    TParete versoSerra;
    versoSerra.Genere = TGenereStruttura::PareteInterna;
    versoSerra.Esposizione = kEst;
    versoSerra.LocaleAdiacente = serra;
    versoSerra.AdiacenteZonaSerra = true;
    TParete versoVicino = versoSerra;
    versoVicino.LocaleAdiacente = vicino;
    versoVicino.AdiacenteZonaSerra = false;
    TParete pavimento;
    pavimento.Genere = TGenereStruttura::PavimentoEsterno;
    pavimento.Esposizione = kSud;

    struct Caso {
        const char *Nome;
        std::function<void(TDettagliLocale &)> Aggiungi;
        std::vector<Linea> Attese;
    };
    const Caso casi[] = {
        {"one structure in two rooms: areas and H summed, the first one's name and U",
         [](TDettagliLocale &g) {
             g.AddStruttura(Esterna(kSud, 0.04), 10, 10, 0.3, 0.3);
             g.AddStruttura(Esterna(kSud, 0.13), 10, 5, 0.3, 0.3 + 5e-9);
         },
         {{10, 0, "Muro", kSud, false, 15, 0.3, 4.5}}},
        {"south and east: two lines",
         [](TDettagliLocale &g) {
             g.AddStruttura(Esterna(kSud), 10, 10, 0.3, 0.3);
             g.AddStruttura(Esterna(kEst), 10, 4, 0.3, 0.3);
         },
         {{10, 0, "Muro", kSud, false, 10, 0.3, 3}, {10, 0, "Muro", kEst, false, 4, 0.3, 1.2}}},
        {"a floor is horizontal whatever its surface says",
         [pavimento](TDettagliLocale &g) { g.AddStruttura(pavimento, 11, 20, 0.5, 0.5); },
         {{11, 0, "Solaio", 0, false, 20, 0.5, 10}}},
        {"an internal wall toward a greenhouse keeps its exposure, toward another room it does not",
         [versoSerra, versoVicino](TDettagliLocale &g) {
             g.AddStruttura(versoSerra, 12, 6, 1.0, 1.0);
             g.AddStruttura(versoVicino, 12, 3, 1.0, 1.0);
         },
         {{12, 0, "Tramezzo", kEst, true, 6, 1, 6}, {12, 0, "Tramezzo", 0, false, 3, 1, 3}}},
        {"surface U differing from the structure's beyond 1e-8 makes a second line",
         [](TDettagliLocale &g) {
             g.AddStruttura(Esterna(kSud), 10, 10, 0.3, 0.3);
             g.AddStruttura(Esterna(kSud), 10, 10, 0.3, 0.25);
         },
         {{10, 0, "Muro", kSud, false, 10, 0.3, 3}, {10, 0, "Muro", kSud, false, 10, 0.3, 3}}},
        {"panel and box share the window's ID but not its line",
         [](TDettagliLocale &g) {
             g.AddFinestra(Esterna(kSud), 20, 2, 1.5, false, 0, 0, 0);
             g.AddSottofinestra(Esterna(kSud), 20, 0.5, 0.8);
             g.AddCassonetto(Esterna(kSud), 20, 0.3, 1.0);
         },
         {{20, 1, "Sottofinestra Finestra", kSud, false, 0.5, 0.8, 0.4},
          {20, 2, "Cassonetto Finestra", kSud, false, 0.3, 1.0, 0.3},
          {20, 0, "Finestra", kSud, false, 2, 1.5, 3}}},
        {"two windows of one type with January U apart by more than 1e-8: two lines",
         [](TDettagliLocale &g) {
             g.AddFinestra(Esterna(kSud), 20, 2, 1.5, false, 0, 0, 0);
             g.AddFinestra(Esterna(kSud), 20, 2, 1.5 + 2e-8, false, 0, 0, 0);
             g.AddFinestra(Esterna(kSud), 20, 1, 1.5 + 5e-9, false, 0, 0, 0);
         },
         {{20, 0, "Finestra", kSud, false, 3, 1.5, 4.5}, {20, 0, "Finestra", kSud, false, 2, 1.5 + 2e-8, 3}}},
        {"doors keep no Rse and list after walls and floors",
         [pavimento](TDettagliLocale &g) {
             g.AddPorta(Esterna(kSud), 40, 2, 2.0);
             g.AddPorta(Esterna(kSud), 40, 1.5, 2.0);
             g.AddStruttura(pavimento, 11, 20, 0.5, 0.5);
         },
         {{11, 0, "Solaio", 0, false, 20, 0.5, 10}, {40, 0, "Porta", kSud, false, 3.5, 2.0, 7}}},
        {"an element missing from the tree has no name",
         [](TDettagliLocale &g) { g.AddStruttura(Esterna(kSud), 99, 1, 1, 1); },
         {{99, 0, "", kSud, false, 1, 1, 1}}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        TDettagliTrasmissione t(Albero());
        auto &g = t.GetDettagliLocale();
        c.Aggiungi(g);
        Uguali(c.Attese, Strutture(g));
    }
}

TEST(DettagliTrasmissione, WindowPerimeterAndSurfaceBridgesFoldIntoBridgeLines)
{
    TDettagliTrasmissione t(Albero());
    auto &g = t.GetDettagliLocale();
    g.AddFinestra(Esterna(kSud, 0.04), 20, 2, 1.5, true, 30, 0.1, 6);
    g.AddFinestra(Esterna(kSud, 0.04), 20, 2, 1.5, true, 30, 0.1, 6);
    g.AddPonteTermico(Esterna(kSud), 31, 0.2, 3);
    g.AddPonteTermico(Esterna(kEst), 31, 0.2, 3);
    ASSERT_EQ(g.PontiTermiciCount(), 3);
    const auto &p = g.GetPonteTermico(0);
    EXPECT_EQ(p.Nome, "Ponte finestra");
    EXPECT_DOUBLE_EQ(p.A, 12);
    EXPECT_DOUBLE_EQ(p.H, 1.2);
    EXPECT_EQ(p.Rse, 0);
    EXPECT_EQ(g.GetPonteTermico(1).Esposizione, kSud);
    EXPECT_EQ(g.GetPonteTermico(2).Esposizione, kEst);
    // The window itself keeps its wall's Rse.
    EXPECT_DOUBLE_EQ(g.GetStruttura(0).Rse, 0.04);
}

TEST(DettagliTrasmissione, GroupsAreFoundByRoomAndHeatedZone)
{
    TDettagliTrasmissione t(Albero());
    auto stanza = std::make_shared<int>(1);
    auto zonaA = std::make_shared<int>(10), zonaB = std::make_shared<int>(11);
    auto &fredda = t.GetDettagliLocale(stanza, false, zonaA);
    EXPECT_FALSE(fredda.ZonaRiscaldata);
    EXPECT_EQ(fredda.Zona, nullptr);  // kept for heated zones only
    auto &calda = t.GetDettagliLocale(stanza, true, zonaA);
    EXPECT_NE(&calda, &fredda);
    EXPECT_EQ(calda.Zona, zonaA);
    EXPECT_EQ(&t.GetDettagliLocale(stanza, true, zonaA), &calda);
    EXPECT_NE(&t.GetDettagliLocale(stanza, true, zonaB), &calda);
    EXPECT_EQ(&t.GetDettagliLocale(stanza, false, zonaB), &fredda);
    // No room: the outside, never heated.
    auto &esterno = t.GetDettagliLocale(nullptr, true, zonaA);
    EXPECT_EQ(esterno.Locale, nullptr);
    EXPECT_FALSE(esterno.ZonaRiscaldata);
    EXPECT_EQ(&t.GetDettagliLocale(), &esterno);
    EXPECT_EQ(t.Count(), 4);
}

TEST(DettagliTrasmissione, SortPutsTheOutsideFirstAndLinesByTreePosition)
{
    TDettagliTrasmissione t(Albero());
    auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
    t.GetDettagliLocale(a);
    t.GetDettagliLocale(b);
    auto &esterno = t.GetDettagliLocale();
    // Muro 30, Tramezzo 20, unknown 0, then walls: 30, 20, 0 -> 0, 20, 30
    esterno.AddStruttura(Esterna(kSud), 10, 1, 1, 1);
    esterno.AddStruttura(Esterna(kSud), 12, 1, 1, 1);
    esterno.AddStruttura(Esterna(kSud), 77, 1, 1, 1);
    esterno.AddPonteTermico(Esterna(kSud), 30, 0.1, 1);
    esterno.AddPonteTermico(Esterna(kSud), 31, 0.1, 1);
    t.Sort();
    ASSERT_EQ(t.Count(), 3);
    EXPECT_EQ(t.Item(0).Locale, nullptr);
    EXPECT_EQ(t.Item(1).Locale, a);
    EXPECT_EQ(t.Item(2).Locale, b);
    std::vector<int> ids;
    for (int i = 0; i < t.Item(0).StruttureCount(); ++i) ids.push_back(t.Item(0).GetStruttura(i).ID);
    EXPECT_EQ(ids, (std::vector<int>{77, 12, 10}));
    EXPECT_EQ(t.Item(0).GetPonteTermico(0).ID, 31);
}

TEST(DettagliTrasmissione, QuickSortOrdersAnyPositions)
{
    const std::vector<std::vector<int>> casi = {
        {}, {5}, {2, 1}, {1, 2, 3}, {3, 2, 1}, {5, 1, 4, 2, 3, 0, 9, 7}, {4, 4, 1, 4, 1, 0}, {1, 1, 1, 1},
    };
    for (const auto &posizioni : casi) {
        TSortedCollection c;
        for (size_t i = 0; i < posizioni.size(); ++i) {
            TDettagliStruttura l;
            l.ID = int(i);
            l.Posizione = posizioni[i];
            c.Add(l);
        }
        c.Sort();
        ASSERT_EQ(c.Count(), int(posizioni.size()));
        std::vector<int> ids;
        for (int i = 0; i < c.Count(); ++i) {
            if (i > 0) {
                EXPECT_LE(c.Item(i - 1).Posizione, c.Item(i).Posizione);
            }
            ids.push_back(c.Item(i).ID);
        }
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], int(i));  // no line lost or doubled
    }
    // Equal keys in the order the exchanges leave them: the middle line is
    // the pivot and the outer two are exchanged.
    TSortedCollection c;
    for (int id : {0, 1, 2}) {
        TDettagliStruttura l;
        l.ID = id;
        l.Posizione = 1;
        c.Add(l);
    }
    c.Sort();
    EXPECT_EQ(c.Item(0).ID, 2);
    EXPECT_EQ(c.Item(1).ID, 1);
    EXPECT_EQ(c.Item(2).ID, 0);
}

TEST(DettagliSolari, LinesFoldOnEqualSolarData)
{
    TElementoSolare base;
    base.ID = 10;
    base.Rse = 0.04;
    base.Esposizione = kSud;
    base.Alfasol = 0.6;
    base.U = 0.3;
    base.Fhor.fill(1);
    base.Fov.fill(0.9);
    base.Ffin.fill(1);
    base.Fshob.fill(0.9);
    base.Area = 10;
    base.Asolop = 0.072;

    struct Caso {
        const char *Nome;
        std::function<void(TElementoSolare &)> Cambia;
        int Linee;
    };
    const Caso casi[] = {
        {"equal data: one line", [](TElementoSolare &) {}, 1},
        {"within 1e-8: one line", [](TElementoSolare &e) { e.U += 5e-9; e.Fov[6] += 5e-9; }, 1},
        {"one month's overhang factor", [](TElementoSolare &e) { e.Fov[6] = 0.8; }, 2},
        {"December's total factor", [](TElementoSolare &e) { e.Fshob[11] = 0.5; }, 2},
        {"exposure", [](TElementoSolare &e) { e.Esposizione = kEst; }, 2},
        {"absorptance", [](TElementoSolare &e) { e.Alfasol = 0.3; }, 2},
        {"Rse", [](TElementoSolare &e) { e.Rse = 0.13; }, 2},
        {"element", [](TElementoSolare &e) { e.ID = 11; }, 2},
        {"a horizontal exposure is kept as given", [](TElementoSolare &e) { e.Esposizione = 0; }, 2},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Nome);
        TDettagliSolari s;
        s.Add(base, "Muro sud");
        TElementoSolare altro = base;
        altro.Area = 5;
        altro.Asolop = 0.036;
        c.Cambia(altro);
        const auto &l = s.Add(altro, "Altro muro");
        ASSERT_EQ(s.Count(), c.Linee);
        if (c.Linee == 1) {
            EXPECT_EQ(l.Nome, "Muro sud");
            EXPECT_DOUBLE_EQ(l.A, 15);
            EXPECT_DOUBLE_EQ(l.Asol, 0.108);
        } else {
            EXPECT_EQ(l.Nome, "Altro muro");
            EXPECT_DOUBLE_EQ(l.A, 5);
            EXPECT_EQ(s.Item(1).Esposizione, altro.Esposizione);
            EXPECT_DOUBLE_EQ(s.Item(0).A, 10);
        }
    }
}

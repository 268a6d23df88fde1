#include "editor/EdificioRimozioneLayout.h"

#include "layout/KelvoManager.h"

#include <algorithm>

namespace kelvo::editor {

namespace m = layout::model;

namespace {

// A window or door item: the stored layout tells them apart by the table
// their type is in, not by the kind of the type, so either class may name
// a window or door type. IDs are unique across the tree.
bool Serramento(const m::TKelvoWallItem &item, int id)
{
    return item.Class() != m::TWallItemClass::PonteTermico && item.ID_Struttura == id;
}

// Every wall that holds items: the straight walls (a round wall's segments
// among them) and the round walls themselves.
template <class F> void PerOgniParete(const m::TKelvoManager &model, F &&f)
{
    for (int i = 0; i < model.GetFloorCount(); ++i) {
        m::TKelvoFloor *floor = model.GetFloor(i);
        for (int k = 0; k < floor->GetWallCount(); ++k) f(*floor->GetWall(k));
        for (int k = 0; k < floor->GetRoundWallCount(); ++k) f(*floor->GetRoundWall(k));
    }
}

// Removes the items of the walls that match; the count removed.
template <class P> int RimuoviElementi(m::TKelvoManager &model, P &&corrisponde)
{
    int rimossi = 0;
    PerOgniParete(model, [&](m::TKelvoWallBase &wall) {
        for (int k = wall.GetWallItemCount() - 1; k >= 0; --k) {
            m::TKelvoWallItem *item = wall.GetWallItem(k);
            if (!corrisponde(*item)) continue;
            // A round wall's segment leaves its items to the round wall.
            auto *segmento = dynamic_cast<m::TKelvoWall *>(&wall);
            if (m::TKelvoRoundWall *rw = segmento ? segmento->RoundWall() : nullptr)
                rw->RemoveWallItem(item, true);
            else
                wall.RemoveWallItem(item, true);
            ++rimossi;
        }
    });
    return rimossi;
}

template <class P> bool Elemento(const m::TKelvoManager &model, P &&corrisponde)
{
    bool trovato = false;
    PerOgniParete(model, [&](m::TKelvoWallBase &wall) {
        for (int k = 0; k < wall.GetWallItemCount() && !trovato; ++k) trovato = corrisponde(*wall.GetWallItem(k));
    });
    return trovato;
}

} // namespace

bool LayoutUsaSerramento(const m::TKelvoManager &model, int ID, bool finestra)
{
    if (Elemento(model, [&](const m::TKelvoWallItem &i) { return Serramento(i, ID); })) return true;
    if (!finestra) return false;
    for (int f = 0; f < model.GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model.GetFloor(f);
        for (int r = 0; r < floor->GetRoofCount(); ++r) {
            m::TKelvoRoof *roof = floor->GetRoof(r);
            for (int w = 0; w < roof->GetRoofWindowCount(); ++w)
                if (roof->GetRoofWindow(w)->ID_Struttura == ID) return true;
        }
    }
    return false;
}

int LayoutRimuoviSerramento(m::TKelvoManager &model, int ID, bool finestra)
{
    int rimossi = RimuoviElementi(model, [&](const m::TKelvoWallItem &i) { return Serramento(i, ID); });
    if (!finestra) return rimossi;
    for (int f = 0; f < model.GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model.GetFloor(f);
        for (int r = 0; r < floor->GetRoofCount(); ++r) {
            m::TKelvoRoof *roof = floor->GetRoof(r);
            for (int w = roof->GetRoofWindowCount() - 1; w >= 0; --w)
                if (roof->GetRoofWindow(w)->ID_Struttura == ID) {
                    roof->RemoveRoofWindow(roof->GetRoofWindow(w));
                    ++rimossi;
                }
        }
    }
    return rimossi;
}

bool LayoutUsaStruttura(const m::TKelvoManager &model, int ID)
{
    if (Elemento(model, [&](const m::TKelvoWallItem &i) { return Serramento(i, ID); })) return true;
    for (int i = 0; i < model.GetSolaioCount(); ++i)
        if (model.GetSolaio(i).ID_Struttura == ID) return true;
    for (int f = 0; f < model.GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model.GetFloor(f);
        if (floor->ID_Pavimento == ID) return true;
        for (int k = 0; k < floor->GetWallCount(); ++k)
            if (floor->GetWall(k)->ID_Struttura() == ID) return true;
        for (int k = 0; k < floor->GetRoundWallCount(); ++k)
            if (floor->GetRoundWall(k)->ID_Struttura() == ID) return true;
        for (int k = 0; k < floor->GetRoofCount(); ++k)
            if (floor->GetRoof(k)->ID_Struttura() == ID) return true;
    }
    return false;
}

int LayoutRimuoviStruttura(m::TKelvoManager &model, int ID)
{
    // A door item read from a stored layout may name a structure.
    int cambiati = RimuoviElementi(model, [&](const m::TKelvoWallItem &i) { return Serramento(i, ID); });
    model.BeginUpdate();
    try {
        for (int f = 0; f < model.GetFloorCount(); ++f) {
            m::TKelvoFloor *floor = model.GetFloor(f);
            if (floor->ID_Pavimento == ID) {
                floor->SetPavimento(0, 0, 0);
                ++cambiati;
            }
            for (int k = floor->GetRoundWallCount() - 1; k >= 0; --k)
                if (floor->GetRoundWall(k)->ID_Struttura() == ID) {
                    floor->RemoveWall(floor->GetRoundWall(k));
                    ++cambiati;
                }
            // The segments of a round wall that stays keep it whole.
            for (int k = floor->GetWallCount() - 1; k >= 0; --k) {
                m::TKelvoWall *w = floor->GetWall(k);
                if (w->ID_Struttura() == ID && !w->RoundWall()) {
                    floor->RemoveWall(w);
                    ++cambiati;
                }
            }
            for (int k = floor->GetRoofCount() - 1; k >= 0; --k)
                if (floor->GetRoof(k)->ID_Struttura() == ID) {
                    floor->RemoveRoof(floor->GetRoof(k));
                    ++cambiati;
                }
        }
    } catch (...) {
        model.EndUpdate();
        throw;
    }
    model.EndUpdate();
    // The slabs are rebuilt with the floors: clear the structure afterwards.
    for (int i = 0; i < model.GetSolaioCount(); ++i) {
        m::TSolaio &s = model.GetSolaio(i);
        if (s.ID_Struttura != ID) continue;
        m::SetSolaioStruttura(s, 0, 0, 0);
        ++cambiati;
    }
    return cambiati;
}

bool LayoutUsaPonte(const m::TKelvoManager &model, int ID)
{
    return Elemento(model, [&](const m::TKelvoWallItem &i) {
        return i.Class() == m::TWallItemClass::PonteTermico && i.ID_Struttura == ID;
    });
}

int LayoutRimuoviPonte(m::TKelvoManager &model, int ID)
{
    return RimuoviElementi(model, [&](const m::TKelvoWallItem &i) {
        return i.Class() == m::TWallItemClass::PonteTermico && i.ID_Struttura == ID;
    });
}

int LayoutStaccaZone(m::TKelvoManager &model, const std::vector<int> &zone)
{
    auto tra = [&](int id) { return id != 0 && std::find(zone.begin(), zone.end(), id) != zone.end(); };
    int cambiati = 0;
    for (int f = 0; f < model.GetFloorCount(); ++f) {
        m::TKelvoFloor *floor = model.GetFloor(f);
        for (int k = 0; k < floor->GetRoomCount(); ++k) {
            m::TKelvoRoom *r = floor->GetRoom(k);
            if (!tra(r->ID_Zona)) continue;
            r->SetZone(0, "", false, false, false);
            ++cambiati;
        }
        for (int k = 0; k < floor->GetWallCount(); ++k) {
            m::TKelvoWall *w = floor->GetWall(k);
            if (w->RoundWall() || !tra(w->IDZonaAdiacente())) continue;
            w->SetZonaAdiacente(0, false);
            ++cambiati;
        }
        for (int k = 0; k < floor->GetRoundWallCount(); ++k) {
            m::TKelvoRoundWall *w = floor->GetRoundWall(k);
            if (!tra(w->IDZonaAdiacente())) continue;
            w->SetZonaAdiacente(0, false);
            ++cambiati;
        }
    }
    for (int i = 0; i < model.GetSolaioCount(); ++i) {
        m::TSolaio &s = model.GetSolaio(i);
        if (!tra(s.IDZonaAdiacente)) continue;
        m::SetSolaioZonaAdiacente(s, 0, false);
        ++cambiati;
    }
    return cambiati;
}

} // namespace kelvo::editor

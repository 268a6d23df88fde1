// The layout's refresh from the project tables and the floor copy.

#include "layout/KelvoLayoutXML.h"

namespace kelvo::layout::model {

namespace {

// Closes the model's update bracket however the operation ends.
struct TUpdateBracket {
    explicit TUpdateBracket(TKelvoManager &m) : M(m) { M.BeginUpdate(); }
    ~TUpdateBracket() { M.EndUpdate(); }
    TKelvoManager &M;
};

int TipologiaOf(const IKelvoProjectData &data, int id)
{
    std::optional<IKelvoProjectData::TStruttura> s = data.Struttura(id);
    return s ? s->Tipologia : 0;
}

void CopyItems(const TKelvoWallBase &from, TKelvoWallBase &to)
{
    for (int i = 0; i < from.GetWallItemCount(); ++i) {
        const TKelvoWallItem *item = from.GetWallItem(i);
        TStructureRecord rec{item->ID_Struttura, item->DocFlag, 0};
        if (item->Class() == TWallItemClass::Window)
            rec.Spessore = static_cast<const TKelvoWindow *>(item)->SpessoreSottofinestra;
        double at = item->Angle ? *item->Angle : item->Origine;
        if (TKelvoWallItem *copy = to.AddWallItem(item->Class(), rec, at, item->Larghezza))
            item->AssignTo(copy);
    }
}

} // namespace

std::vector<std::string> UpdateFromProject(TKelvoManager &m, const IKelvoProjectData &data)
{
    std::vector<std::string> unlinked;
    TUpdateBracket bracket(m);
    for (int n = 0; n < m.GetFloorCount(); ++n) {
        TKelvoFloor *f = m.GetFloor(n);
        f->ID = n + 1;
        f->SetPavimento(f->ID_Pavimento, uint8_t(TipologiaOf(data, f->ID_Pavimento)),
                        GetStructureThickness(data, f->ID_Pavimento));
        for (int i = 0; i < f->GetWallCount(); ++i) {
            TKelvoWall *w = f->GetWall(i);
            if (w->RoundWall())
                continue;
            int id = w->ID_Struttura();
            w->SetStruttura(id, TipologiaOf(data, id));
            if (!(w->GetP1() == w->GetP2()))
                w->SetOutline(
                    TKelvoWall::MakeOutline(w->GetP1(), w->GetP2(), w->SensoOrario(), GetStructureThickness(data, id)));
            for (int k = 0; k < w->GetWallItemCount(); ++k) {
                TKelvoWallItem *item = w->GetWallItem(k);
                if (item->Class() != TWallItemClass::Window)
                    continue;
                auto *win = static_cast<TKelvoWindow *>(item);
                std::optional<IKelvoProjectData::TFinestra> fin = data.Finestra(win->ID_Struttura);
                std::optional<IKelvoProjectData::TStruttura> under =
                    fin ? data.Struttura(fin->ID_StrutturaSottofinestra) : std::nullopt;
                win->SpessoreSottofinestra = under ? under->SpessoreCm / 100 : 0;
                win->Larghezza = fin ? fin->Larghezza : 0;
            }
        }
        for (int i = 0; i < f->GetRoundWallCount(); ++i) {
            TKelvoRoundWall *w = f->GetRoundWall(i);
            int id = w->ID_Struttura();
            w->SetStruttura(id, TipologiaOf(data, id));
            double t = GetStructureThickness(data, id);
            if (t != w->Arc().Thickness) {
                TArcData arc(true);
                arc.Assign(w->Arc());
                arc.Thickness = t;
                arc.UpdateSegments();
                w->SetArc(arc);
            }
        }
        for (int i = 0; i < f->GetRoomCount(); ++i) {
            TKelvoRoom *r = f->GetRoom(i);
            if (r->ID_Zona <= 0)
                continue;
            if (std::optional<IKelvoProjectData::TZona> z = data.Zona(r->ID_Zona))
                r->SetZone(r->ID_Zona, z->Nome, z->Tipo == 3, z->Riscaldata, z->HasParent);
            else {
                const int lost = r->ID_Zona;
                r->SetZone(0, "", false, false, false);
                r->ID_ZonaEliminata = lost;
                ReportUnlinkedRoom(unlinked, *r->Lowest(), lost);
            }
        }
        for (int i = 0; i < f->GetRoofCount(); ++i) {
            TKelvoRoof *roof = f->GetRoof(i);
            roof->SetStruttura(roof->ID_Struttura(), GetStructureThickness(data, roof->ID_Struttura()));
            for (int k = 0; k < roof->GetRoofWindowCount(); ++k) {
                TKelvoRoofWindow *rw = roof->GetRoofWindow(k);
                std::optional<IKelvoProjectData::TFinestra> fin = data.Finestra(rw->ID_Struttura);
                double width = fin ? fin->Larghezza : 0;
                double height = width != 0 ? fin->AreaTotale / width : 0;
                rw->SetData(rw->Position, rw->ID_Struttura, width, height);
            }
        }
    }
    for (int i = 0; i < m.GetSolaioCount(); ++i) {
        TSolaio &s = m.GetSolaio(i);
        SetSolaioStruttura(s, s.ID_Struttura, uint8_t(TipologiaOf(data, s.ID_Struttura)),
                           GetStructureThickness(data, s.ID_Struttura));
    }
    return unlinked;
}

TKelvoFloor *CopyFloor(TKelvoManager &m, TKelvoFloor *floor, bool linkRooms, const IKelvoProjectData &data)
{
    TUpdateBracket bracket(m);
    std::string name = m.UniqueFloorDescrizione(floor);
    TKelvoFloor *copy = m.InsertFloor(floor->Index() + 1);
    copy->Descrizione = name;
    copy->SetQuota(floor->Quota());
    int tip = TipologiaOf(data, floor->ID_Pavimento);
    if (data.Struttura(floor->ID_Pavimento) &&
        (tip == uetsPavimentoInterno || tip == uetsSolaio || tip == uetsSoffittoInterno))
        copy->SetPavimento(floor->ID_Pavimento, floor->PavimentoTipologia, floor->PavimentoSpessore);
    if (TKelvoFloor *above = copy->FloorAbove()) {
        double d = above->Quota() - floor->Quota();
        for (int i = copy->Index(); i < m.GetFloorCount(); ++i)
            m.GetFloor(i)->SetQuota(m.GetFloor(i)->Quota() + d);
    } else
        copy->SetQuota(floor->Quota() + 3.0);
    for (int i = 0; i < floor->GetWallCount(); ++i) {
        const TKelvoWall *w = floor->GetWall(i);
        if (w->RoundWall())
            continue;
        TKelvoWall *c = copy->AddWall(w->Corners(), nullptr, 0, 0);
        w->AssignTo(*c);
        CopyItems(*w, *c);
    }
    for (int i = 0; i < floor->GetRoundWallCount(); ++i) {
        const TKelvoRoundWall *w = floor->GetRoundWall(i);
        TKelvoRoundWall *c = copy->AddRoundWall(w->Arc(), nullptr, w->ID_Struttura(), w->Tipologia());
        w->AssignTo(*c);
        // The bridges of a round wall lie on its segments: copied at their angles.
        for (int s = 0; s < w->GetSegmentCount(); ++s)
            CopyItems(*w->GetSegment(s), *c);
    }
    for (int i = 0; i < floor->GetRoomCount(); ++i) {
        TKelvoRoom *src = floor->GetRoom(i);
        TKelvoRoom *r = copy->AddRoom(src->Position());
        src->Lowest()->CopyDataTo(*r);
        if (TKelvoRoom *a = src->RoomAbove())
            r->SetRoomAbove(a);
        if (linkRooms)
            r->SetRoomBelow(src);
    }
    return copy;
}

} // namespace kelvo::layout::model

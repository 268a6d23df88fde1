#include "layout/KelvoFloorsEdit.h"

#include "layout/KelvoManager.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::layout::model {

namespace {

// The smallest roof a plan keeps, m² (the editor refuses smaller ones too).
constexpr double kMinRoofArea = 0.5;
// Room left above the top floor for its roofs, m.
constexpr double kTopFloorHeight = 10.0;

struct TManagerBracket {
    TKelvoManager &M;
    explicit TManagerBracket(TKelvoManager &m) : M(m) { M.BeginUpdate(); }
    ~TManagerBracket() { M.EndUpdate(); }
};

} // namespace

TFloorRowList TFloorRowList::FromModel(const TKelvoManager &m)
{
    TFloorRowList list;
    list.LivelloTerreno = m.LivelloTerreno;
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        TKelvoFloor *f = m.GetFloor(i);
        list.Rows.push_back({f, f->Descrizione, f->Quota(), f->ID_Pavimento, f->PavimentoTipologia,
                             f->PavimentoSpessore});
    }
    list.Sort();
    return list;
}

int TFloorRowList::Sort(int index)
{
    std::vector<int> order(Rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Rows[size_t(a)].Quota < Rows[size_t(b)].Quota; });
    std::vector<TFloorRow> sorted;
    int moved = -1;
    for (size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(Rows[size_t(order[i])]);
        if (order[i] == index)
            moved = int(i);
    }
    Rows = std::move(sorted);
    return moved;
}

void TFloorRowList::Check() const
{
    if (Rows.empty())
        throw EWarning("Non è stato definito alcun piano");
    for (size_t i = 0; i < Rows.size(); ++i) {
        const std::string name = Trim(Rows[i].Piano);
        if (name.empty())
            throw EWarning("Specificare il nome di ogni piano");
        for (size_t j = 0; j < i; ++j)
            if (SameText(Trim(Rows[j].Piano), name))
                throw EWarning("Non è possibile avere due o più piani con lo stesso nome");
        if (i > 0 && Rows[i].Quota == Rows[i - 1].Quota)
            throw EWarning("Non è possibile inserire due piani alla stessa quota");
    }
}

void TFloorRowList::ApplyToModel(TKelvoManager &m)
{
    Check();
    {
        TManagerBracket bracket(m);
        m.LivelloTerreno = LivelloTerreno;

        // Floors no row holds any more; deleting one joins the rooms below and above it.
        for (int i = m.GetFloorCount() - 1; i >= 0; --i) {
            TKelvoFloor *f = m.GetFloor(i);
            if (std::none_of(Rows.begin(), Rows.end(), [&](const TFloorRow &r) { return r.Floor == f; }))
                m.DeleteFloor(f);
        }

        // Links that a new order of the floors breaks.
        TKelvoFloor *previous = nullptr;
        for (const TFloorRow &row : Rows) {
            if (!row.Floor)
                continue;
            if (!previous) {
                for (TKelvoRoom *r : row.Floor->Rooms())
                    r->SetRoomBelow(nullptr);
            } else if (row.Floor->Index() < previous->Index()) {
                for (TKelvoRoom *r : previous->Rooms())
                    r->SetRoomAbove(nullptr);
            }
            previous = row.Floor;
        }
        if (previous)
            for (TKelvoRoom *r : previous->Rooms())
                r->SetRoomAbove(nullptr);

        for (size_t k = 0; k < Rows.size(); ++k) {
            TFloorRow &row = Rows[k];
            if (!row.Floor) {
                row.Floor = m.InsertFloor(int(k));
                // A floor put between two floors continues every space that ran through them.
                if (k > 0 && Rows[k - 1].Floor) {
                    for (TKelvoRoom *lower : Rows[k - 1].Floor->Rooms()) {
                        TKelvoRoom *up = lower->RoomAbove();
                        if (!up)
                            continue;
                        lower->ExtendToFloorAbove();
                        if (TKelvoRoom *copy = lower->RoomAbove())
                            copy->SetRoomAbove(up);
                    }
                }
            } else
                row.Floor->SetIndex(int(k));
            TKelvoFloor *f = row.Floor;
            f->Descrizione = row.Piano;
            const double q = row.Quota;
            const double h = k + 1 < Rows.size() ? Rows[k + 1].Quota - q : kTopFloorHeight;
            const double old = f->Quota();
            const double r = f->GetMaxRoofHeight() - old;
            const double factor = r > h ? h / r : 1.0;
            for (int i = 0; i < f->GetRoofCount(); ++i)
                f->GetRoof(i)->MoveHeights(factor, old, q);
            f->SetQuota(q);
            f->SetPavimento(row.Pavimento, uint8_t(row.Tipo), row.Spessore);
        }
    }
    RemoveSmallRoofs(m);
}

void RemoveSmallRoofs(TKelvoManager &m)
{
    for (int i = 0; i < m.GetFloorCount(); ++i) {
        TKelvoFloor *f = m.GetFloor(i);
        for (int j = f->GetRoofCount() - 1; j >= 0; --j)
            if (RegionArea(f->GetRoof(j)->Region()) < kMinRoofArea)
                f->RemoveRoof(f->GetRoof(j));
    }
}

void ReassignSlabStructures(TKelvoManager &m, bool all)
{
    for (int i = 0; i < m.GetSolaioCount(); ++i) {
        TSolaio &s = m.GetSolaio(i);
        if (!s.Locale2 || !s.Locale2->Floor())
            continue;
        const TKelvoFloor *f = s.Locale2->Floor();
        // A floor with no slab structure given has none to hand out: its slabs keep theirs.
        if ((all || s.ID_Struttura == 0) && f->ID_Pavimento != 0)
            SetSolaioStruttura(s, f->ID_Pavimento, f->PavimentoTipologia, f->PavimentoSpessore);
    }
}

} // namespace kelvo::layout::model

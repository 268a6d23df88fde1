#pragma once
// A floor-plan layout made of plain numbers: floors, room parts with their
// wall segments and roofs, slabs and zone totals as a test writes them down.
// The only geometry it models is a roof sloping across a room: its
// height above the floor grows evenly from RoofLow to RoofHigh, so the floor
// area under more than a given height is a simple fraction. The parts of a
// room spanning floors stand on one another, the plan of each (where it is
// high enough) lying within the one below or around it.

#include "document/LayoutModel.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvo::document::testing {

class FakeFloor;

class FakeWall : public layout::TKelvoWallBase {
public:
    layout::TKelvoWallProperties Props;
    bool Outline = true;
    std::vector<layout::TKelvoWallItem> Items;
    const layout::TKelvoWallProperties &Properties() const override { return Props; }
    bool IsOnOutline(const layout::TKelvoWallSegment &) const override { return Outline; }
    std::vector<layout::TKelvoWallItem> GetItems(const layout::TKelvoWallSegment &) const override { return Items; }
};

class FakeRoof : public layout::TKelvoRoof {
public:
    int Struttura = 0, ColoreTetto = 1, Tipo = 0;
    double Rifl = 0.3, NZ = 1;
    // Window type and the part it lies over.
    std::vector<std::pair<int, const layout::TKelvoRoom *>> Windows;
    int ID_Struttura() const override { return Struttura; }
    int Colore() const override { return ColoreTetto; }
    int TipoTetto() const override { return Tipo; }
    double Riflettanza() const override { return Rifl; }
    double NormaleZ() const override { return NZ; }
    int GetRoofWindowCount() const override { return int(Windows.size()); }
    int GetRoofWindowType(int index) const override { return Windows.at(size_t(index)).first; }
    bool RoofWindowOver(int index, const layout::TKelvoRoom &part) const override
    {
        return Windows.at(size_t(index)).second == &part;
    }
};

class FakeRoom : public layout::TKelvoRoom {
public:
    std::string Name = "Locale";
    int Zona = 0;
    int ZonaEliminata = 0;  // the zone the layout found deleted
    bool Heated = true;
    layout::TKelvoRoomData Data;
    layout::TKelvoGroundData Ground;
    FakeRoom *Main = nullptr;  // nullptr: this is the main part
    FakeRoom *Next = nullptr;
    FakeFloor *Level = nullptr;
    double Area = 20, AreaGross = 24, Perimeter = 18, Volume = 54;
    double RoofLow = 100, RoofHigh = 100;  // m above the floor
    std::vector<layout::TKelvoWallSegment> Segments;
    std::vector<layout::TKelvoRoofOverPart> Roofs;
    int WallUpdates = 0, RoofUpdates = 0;
    // Raises when the synchronisation reads this part's walls.
    bool FailOnWalls = false;

    std::string Nome() const override { return Name; }
    int ID_Zona() const override { return static_cast<const FakeRoom &>(MainPart()).Zona; }
    int ID_ZonaEliminata() const override { return static_cast<const FakeRoom &>(MainPart()).ZonaEliminata; }
    bool Riscaldata() const override { return static_cast<const FakeRoom &>(MainPart()).Heated; }
    const layout::TKelvoRoomData &Dati() const override { return Data; }
    const layout::TKelvoGroundData &DatiTerreno() const override { return Ground; }
    void SetTi(double Ti) override { (Main ? Main : this)->Data.Ti = Ti; }
    const layout::TKelvoRoom &MainPart() const override { return Main ? *Main : *this; }
    layout::TKelvoRoom *NextPart() const override { return Next; }
    const layout::TKelvoFloor &Floor() const override;
    double GetArea() const override { return Area; }
    double GetAreaAboveHeight(bool net, double level) const override;
    double GetPerimetro() const override { return Perimeter; }
    double GetVolume() const override { return Volume; }
    void UpdateWallList() override { ++WallUpdates; }
    int GetWallSegmentCount() const override
    {
        if (FailOnWalls) throw std::runtime_error("disegno danneggiato");
        return int(Segments.size());
    }
    layout::TKelvoWallSegment GetWallSegment(int index) const override { return Segments.at(size_t(index)); }
    void UpdateRoofs() override { ++RoofUpdates; }
    int GetRoofCount() const override { return int(Roofs.size()); }
    layout::TKelvoRoofOverPart GetRoof(int index) const override { return Roofs.at(size_t(index)); }

    // This part's floor area where the roof is higher than the level.
    double PartAreaAbove(bool net, double level) const;

    // A wall segment on a wall; returns the segment for further changes.
    layout::TKelvoWallSegment &AddWall(const FakeWall &wall, double length, double gross, double net,
                                       double angle = 0, const FakeRoom *other = nullptr)
    {
        layout::TKelvoWallSegment s;
        s.Lunghezza = length;
        s.AreaLorda = gross;
        s.AreaNetta = net;
        s.Angolo = angle;
        s.Parete = &wall;
        s.LocaleAdiacente = other;
        Segments.push_back(s);
        return Segments.back();
    }
};

class FakeFloor : public layout::TKelvoFloor {
public:
    int Number = 0;
    double Level = 0;
    std::vector<FakeRoom *> Rooms;
    int Index() const override { return Number; }
    double Quota() const override { return Level; }
    int GetRoomCount() const override { return int(Rooms.size()); }
    layout::TKelvoRoom &GetRoom(int index) const override { return *Rooms.at(size_t(index)); }
};

inline const layout::TKelvoFloor &FakeRoom::Floor() const { return *Level; }

inline double FakeRoom::PartAreaAbove(bool net, double level) const
{
    const double full = net ? Area : AreaGross;
    const double above = level - Level->Level;
    if (above < RoofLow) return full;
    if (above >= RoofHigh) return 0;
    return full * (RoofHigh - above) / (RoofHigh - RoofLow);
}

// As the layout measures it: each piece of the plan counts once, at the
// highest part that covers it; the level is taken up to each part's storey.
inline double FakeRoom::GetAreaAboveHeight(bool net, double level) const
{
    double total = 0, below = 0;
    for (const FakeRoom *p = this; p; p = p->Next) {
        if (p->Area == 0) continue;
        const double here = p->PartAreaAbove(net, level + p->Level->Level - Level->Level);
        total += std::max(0.0, below - here);
        below = here;
    }
    return total + below;
}

class FakeManager : public layout::TKelvoManager {
public:
    std::vector<std::unique_ptr<FakeFloor>> Floors;
    std::vector<std::unique_ptr<FakeRoom>> Parts;
    std::vector<std::unique_ptr<FakeWall>> Walls;
    std::vector<std::unique_ptr<FakeRoof>> RoofList;
    std::vector<layout::TKelvoSolaio> Solai;
    std::map<int, std::pair<double, double>> Totals;  // zone: area, volume
    double Ground = 0;
    int Cleared = 0;

    FakeFloor &AddFloor(double level)
    {
        auto f = std::make_unique<FakeFloor>();
        f->Number = int(Floors.size());
        f->Level = level;
        Floors.push_back(std::move(f));
        return *Floors.back();
    }
    FakeRoom &AddRoom(FakeFloor &floor, const std::string &name, int zone, FakeRoom *mainPart = nullptr)
    {
        auto r = std::make_unique<FakeRoom>();
        r->Name = name;
        r->Zona = zone;
        r->Level = &floor;
        if (mainPart) {
            r->Main = mainPart;
            FakeRoom *last = mainPart;
            while (last->Next) last = last->Next;
            last->Next = r.get();
        }
        floor.Rooms.push_back(r.get());
        Parts.push_back(std::move(r));
        return *Parts.back();
    }
    FakeWall &AddWallType(int structure, int tipologia)
    {
        auto w = std::make_unique<FakeWall>();
        w->Props.ID_Struttura = structure;
        w->Props.Tipologia = tipologia;
        Walls.push_back(std::move(w));
        return *Walls.back();
    }
    FakeRoof &AddRoofType(int structure)
    {
        auto r = std::make_unique<FakeRoof>();
        r->Struttura = structure;
        RoofList.push_back(std::move(r));
        return *RoofList.back();
    }

    int GetFloorCount() const override { return int(Floors.size()); }
    layout::TKelvoFloor &GetFloor(int index) const override { return *Floors.at(size_t(index)); }
    double LivelloTerreno() const override { return Ground; }
    int GetSolaiCount() const override { return int(Solai.size()); }
    layout::TKelvoSolaio GetSolaio(int index) const override { return Solai.at(size_t(index)); }
    void GetZoneTotals(int zoneID, double &area, double &volume) const override
    {
        auto it = Totals.find(zoneID);
        area = it == Totals.end() ? 0 : it->second.first;
        volume = it == Totals.end() ? 0 : it->second.second;
    }
    void Clear() override
    {
        ++Cleared;
        Solai.clear();
        Parts.clear();
        Floors.clear();
    }
};

class FakeStorage : public layout::TKelvoLayoutStorage {
public:
    FakeManager Model;
    int Loads = 0, Saves = 0;
    layout::TKelvoManager &Manager() override { return Model; }
    void Load() override { ++Loads; }
    void Save() override { ++Saves; }
    void LoadFromStream(std::istream &) override {}
};

} // namespace kelvo::document::testing

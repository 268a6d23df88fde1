#pragma once
// The floor-plan layout model: floors with their walls, round walls, rooms
// and roofs, the derived regions of each floor and the slab records between
// rooms. Everything that follows from the walls is recomputed when the last
// update bracket closes.

#include "layout/KelvoBackground.h"
#include "layout/KelvoRegions.h"
#include "layout/KelvoRoofs.h"
#include "layout/KelvoRooms.h"
#include "layout/KelvoRoundWalls.h"
#include "layout/KelvoWalls.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::layout::model {

// The three settings of the project document the model asks.
class IKelvoDocumentSettings {
public:
    virtual ~IKelvoDocumentSettings() = default;
    virtual bool UsesLiguriaRules() const = 0;
    virtual bool UsesLivelloTerreno() const = 0;
    virtual bool UsesMisureLorde() const = 0;
};

// A slab between two rooms, or a room and the outside.
struct TSolaio {
    int ID_Struttura = 0;
    uint8_t Tipologia = 0;
    double Spessore = 0;
    int IDZonaAdiacente = 0;
    bool ZonaAdiacenteRiscaldata = false;
    TKelvoRoom *Locale1 = nullptr;  // below
    TKelvoRoom *Locale2 = nullptr;  // above
    double AreaNetta = 0, AreaLorda = 0;
    int Colore = 1;
    bool Stale = false;
};

class TKelvoSolai {
public:
    int Count() const { return int(FItems.size()); }
    TSolaio &Get(int i) const;
    int AddOrUpdate(TKelvoRoom *below, TKelvoRoom *above, double gross, double net);
    void MarkAsLower(const TKelvoRoom *room);
    void MarkAsUpper(const TKelvoRoom *room);
    void DeleteMarked();
    void DeleteRoom(const TKelvoRoom *room);
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TSolaio>> FItems;
};

void SetSolaioStruttura(TSolaio &s, int id, uint8_t tipologia, double spessore);
void SetSolaioZonaAdiacente(TSolaio &s, int id, bool riscaldata);
double GetSolaioArea(const TSolaio &s, bool gross);
void GetSolaioTi(const TSolaio &s, double &ti, int &classeVapore);

class TKelvoManager;

class TKelvoFloor {
public:
    explicit TKelvoFloor(TKelvoManager *manager);
    ~TKelvoFloor();
    TKelvoFloor(const TKelvoFloor &) = delete;
    TKelvoFloor &operator=(const TKelvoFloor &) = delete;

    TKelvoManager *Manager() const { return FManager; }
    int Index() const { return FIndex; }
    int ID = 0;
    std::string Descrizione;
    TBackground Background;
    double Quota() const { return FQuota; }
    void SetQuota(double metres);
    int ID_Pavimento = 0;
    uint8_t PavimentoTipologia = 0;
    double PavimentoSpessore = 0;
    void SetPavimento(int id, uint8_t tipologia, double spessore);
    int UpdateCount() const { return FUpdateCount; }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate(bool updateSlabs);
    void WallsChanged();
    void RoomsChanged();
    void RoofsChanged();

    int GetWallCount() const { return int(FWalls.size()); }
    TKelvoWall *GetWall(int i) const;
    int GetRoundWallCount() const { return int(FRoundWalls.size()); }
    TKelvoRoundWall *GetRoundWall(int i) const;
    int GetRoomCount() const { return int(FRooms.size()); }
    TKelvoRoom *GetRoom(int i) const;
    int GetRoofCount() const { return int(FRoofs.size()); }
    TKelvoRoof *GetRoof(int i) const;
    std::vector<TKelvoRoom *> Rooms() const;
    TKelvoRoom *FindRoom(int id) const;

    TKelvoWall *AddWall(const TQuad &corners, void *shape, int structureID, int tipologia);
    TKelvoRoundWall *AddRoundWall(const TArcData &arc, void *shape, int structureID, int tipologia);
    TKelvoWall *AddRoundWallSegment(TKelvoRoundWall *roundWall, const TQuad &corners, int structureID,
                                    int tipologia, void *shape);
    void RemoveWall(TKelvoWallBase *wall);
    TKelvoRoom *AddRoom(const TGridPoint &seed);
    void RemoveRoom(TKelvoRoom *room);
    TKelvoRoof *AddRoof(const TKelvoRoofPoints &nodes, int structureID, double thickness);
    void RemoveRoof(TKelvoRoof *roof);
    void SetIndex(int newIndex);
    double GetMaxRoofHeight() const;
    // The next floor's level minus this one's; 3.0 m on the top floor.
    double StoreyHeight() const;
    double GetCeilingSlabThickness() const;
    // The wall faces along the attributed edges of the region, up to the
    // roofs of the floor or the ceiling.
    double GetFaceArea(const TRegion *region, bool gross, double ceilingAllowance, double floorAllowance) const;

    const TRegion *WallRegion() const { return FWallRegion.get(); }
    const TRegion *CoveredRegion() const { return FCoveredRegion.get(); }
    void RebuildWallRegion();
    // Every room keeps its seed inside it; after a wall change it follows the space it had
    // (TKelvoRoom::FollowSpace).
    void RebuildRoomRegions(bool wallsChanged = false);
    void RebuildCoveredRegion();
    // The covered region alone, without re-applying the roofs of the floor below.
    void RebuildCoveredRegionOnly();
    void RefreshRoofs(bool notify);
    PRegion UnionOfRoofs(const TKelvoRoof *skip) const;
    void CutWalls(const TRegion *region);
    PRegion BuildRoomRegion(const TKelvoRoom *room, const TGridPoint &seed) const;
    void UpdateSlabs();
    bool IsOnCoveredBoundary(const TKelvoWall *wall) const;
    bool IsCoveredBoundaryEdge(const TGridPoint &a, const TGridPoint &b) const;
    // The part of the wall's body its fill covers on the plan: what the walls before it in the
    // list leave of it, so that no two fills overlap where two bodies both reach a corner (at an
    // inner corner of the building each wall runs along its room to the corner). False when no
    // wall before it overlaps it: the whole body is drawn.
    bool DrawnWallBody(const TKelvoWall *wall, PRegion &drawn) const;
    bool BordersZonaTipo3Room(const TKelvoWall *wall) const;
    TKelvoFloor *FloorBelow() const;
    TKelvoFloor *FloorAbove() const;

private:
    friend class TKelvoManager;
    friend class TKelvoRoundWall;
    void DeleteWallObject(TKelvoWall *wall);
    TKelvoManager *FManager;
    int FIndex = 0;
    int FUpdateCount = 0;
    double FQuota = 0;
    std::vector<std::unique_ptr<TKelvoWall>> FWalls;
    std::vector<std::unique_ptr<TKelvoRoundWall>> FRoundWalls;
    std::vector<std::unique_ptr<TKelvoRoom>> FRooms;
    std::vector<std::unique_ptr<TKelvoRoof>> FRoofs;
    PRegion FWallRegion, FCoveredRegion;
};

class TKelvoManager {
public:
    // Settings may be none: then every setting is off.
    explicit TKelvoManager(const IKelvoDocumentSettings *settings = nullptr);
    ~TKelvoManager();
    TKelvoManager(const TKelvoManager &) = delete;
    TKelvoManager &operator=(const TKelvoManager &) = delete;

    void Clear();
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    int GetFloorCount() const { return int(FFloors.size()); }
    TKelvoFloor *GetFloor(int index) const;
    TKelvoFloor *FindFloor(const std::string &text) const;
    int AddFloor();
    TKelvoFloor *InsertFloor(int index);
    void DeleteFloor(TKelvoFloor *floor);
    void MoveFloor(TKelvoFloor *floor, int newIndex);

    std::string NewRoomName(const TKelvoRoom *skip) const;
    std::string UniqueRoomName(const std::string &wanted, const TKelvoRoom *room) const;
    std::string UniqueFloorDescrizione(const TKelvoFloor *floor) const;

    bool UsesLiguriaRules() const { return FSettings && FSettings->UsesLiguriaRules(); }
    bool UsesLivelloTerreno() const { return FSettings && FSettings->UsesLivelloTerreno(); }
    bool UsesMisureLorde() const { return FSettings && FSettings->UsesMisureLorde(); }

    int GetSolaioCount() const { return FSolai ? FSolai->Count() : 0; }
    TSolaio &GetSolaio(int index) const;
    TKelvoSolai *Solai() const { return FSolai.get(); }

    // Over the rooms of the zone: dispersing surface (m²), gross volume (m³).
    void GetZoneSurfaceVolume(int zoneID, double &surface, double &volume) const;

    void GetWallStructureTi(int structureID, double &ti, int &classeVapore) const;
    void GetSlabRoofStructureTi(int structureID, double &ti, int &classeVapore) const;

    bool CompassPresent = false;
    double CompassX = 0, CompassY = 0, CompassAngle = 0;
    double LivelloTerreno = 0;

private:
    const IKelvoDocumentSettings *FSettings;
    std::vector<std::unique_ptr<TKelvoFloor>> FFloors;
    std::unique_ptr<TKelvoSolai> FSolai;
    int FUpdateCount = 0;
};

} // namespace kelvo::layout::model

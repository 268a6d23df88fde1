#pragma once
// Rooms of the floor plan: a seed point and the room's data; its regions
// are found in the floor's wall union.

#include "layout/KelvoRegions.h"
#include "layout/KelvoWalls.h"

#include <string>
#include <vector>

namespace kelvo::layout::model {

class TKelvoFloor;
class TKelvoManager;
class TKelvoRoof;

// The part of a roof's surface over a room (plan overlap / normal z).
struct TRoofShare {
    TKelvoRoof *Roof = nullptr;
    double NetArea = 0, GrossArea = 0;  // m²
};
double RoofShareArea(const TRoofShare &s, bool gross);

class TKelvoRoom {
public:
    explicit TKelvoRoom(TKelvoFloor *floor);
    ~TKelvoRoom();
    TKelvoRoom(const TKelvoRoom &) = delete;
    TKelvoRoom &operator=(const TKelvoRoom &) = delete;

    TKelvoFloor *Floor() const { return FFloor; }
    TKelvoManager *GetManager() const;
    const std::string &Nome() const { return FNome; }
    void SetNome(const std::string &text);
    TGridPoint Position() const { return FPosition; }
    void SetPosition(const TGridPoint &p);
    void SetZone(int id, const std::string &nome, bool zonaTipo3, bool riscaldato, bool zonaHasParent);
    void CopyDataTo(TKelvoRoom &room) const;

    const TRegion *NetRegion() const { return FNetRegion.get(); }
    const TRegion *GrossRegion() const { return FGrossRegion.get(); }
    void RebuildRegions();
    // The two halves of RebuildRegions, for the floor's rebuild of all rooms.
    void RebuildNetRegion();
    void BuildGrossRegion();
    void FreeNetRegion() { FNetRegion.reset(); }
    PRegion TakeNetRegion() { return std::move(FNetRegion); }
    // A seed on the room's edge moves inside the room, where its label is drawn. After a wall
    // change, with the space the room had before it (none otherwise), a seed left in a wall's
    // body moves into the largest free part of that space, which the room takes again. A seed
    // strictly inside its room stays where it is.
    void FollowSpace(const TRegion *before);
    // The net region has the edge b -> a.
    bool HasEdge(const TGridPoint &a, const TGridPoint &b) const;
    bool ContainsContour(const TContour &c) const;

    TKelvoRoom *RoomBelow() const { return FRoomBelow; }
    TKelvoRoom *RoomAbove() const { return FRoomAbove; }
    void SetRoomBelow(TKelvoRoom *b);
    void SetRoomAbove(TKelvoRoom *a);
    // The lowest room of this room's vertical chain.
    const TKelvoRoom *Lowest() const;
    bool BottomZonaHasParent() const { return Lowest()->ZonaHasParent; }
    bool IsRiscaldato() const { return Lowest()->Riscaldato; }

    // One four-corner piece per run of consecutive edges on the same wall,
    // reaching over that wall's neighbouring pieces at both ends.
    std::vector<TWallSegment> GetWallRuns() const;
    // Continues the room on the floor above as one space: the walls around
    // it there, a linked room at the same seed.
    void ExtendToFloorAbove();

    // Measures (m, m², m³); 0 without a net region.
    double GetArea() const;
    double GetGrossArea() const;
    double GetPerimeter() const;
    double GetOverlapArea(const TKelvoRoom &other, bool gross) const;
    double GetFloorThickness() const;
    double GetCeilingThickness(bool full) const;
    // Dispersing surface (gross only) and volume.
    void GetVolumeAndSurface(bool net, double &surface, double &volume) const;
    double GetVolume() const;
    double GetOpeningFloorArea() const;
    double GetAreaAboveHeight(bool gross, double level) const;

    // The pieces of wall around the room and the roofs over it; not kept
    // current: rebuild before reading.
    void UpdateWallList();
    int GetWallSegmentCount() const { return int(FWallList.size()); }
    TWallSegment GetWallSegment(int index) const;
    void UpdateRoofList();
    int GetRoofShareCount() const { return int(FRoofList.size()); }
    TRoofShare GetRoofShare(int index) const;

    void UpdateSlabsBelow();
    void UpdateSlabsAbove();

    int ID = 0;
    int ID_Zona = 0;
    std::string ZonaNome;
    bool ZonaHasParent = true, Riscaldato = true, ZonaTipo3 = false;
    // The zone the room lost on a read or refresh because it no longer
    // exists (not stored); any SetZone forgets it.
    int ID_ZonaEliminata = 0;

    // Room data: stored, copied and written, not used by the geometry.
    uint8_t ClasseVapore = 3;
    int DestinazioneUso = 0;
    double Ti = 20, Ricambi = 0.5, Pill = 0;
    uint8_t TipoTerreno = 0, TipoIsolamento = 0;
    double PerimetroPavimento = 0, SpessorePareti = 0, D = 0, dis = 0, Lambdais = 0, Uw = 0, Epsilon = 0, Ug = 0;
    int Piano = 0;
    double QuotaPiano = 0, AltezzaPiano = 0;
    bool UsaDatiZona = true;
    double CaricoSensibilePersone = 0, CaricoLatentePersone = 0;
    int NumPersone = 0;
    double CaricoSensibileApparecchiature = 0, CaricoLatenteApparecchiature = 0;
    int NumLampade = 0;
    double PotenzaLampada = 0;
    int NumApparecchiature = 0;
    double CaricoMotori = 0;
    int ControlloOttimizzazione = 0;
    bool ControlloMantenimento = false;
    int IlluminamentoMantenuto = 0;
    double AltezzaPianoLavoro = 0.8;
    int ControlloPresenza = 0;
    double FattoreAssenza = 0;

private:
    void UpdateSlabsToward(TKelvoFloor *adjacent, bool below);

    TKelvoFloor *FFloor;
    std::string FNome;
    TGridPoint FPosition;
    PRegion FNetRegion, FGrossRegion;
    TKelvoRoom *FRoomBelow = nullptr, *FRoomAbove = nullptr;
    std::vector<TWallSegment> FWallList;
    std::vector<TRoofShare> FRoofList;
};

TKelvoRoom *FindRoomByEdge(const std::vector<TKelvoRoom *> &rooms, const TGridPoint &a, const TGridPoint &b);
bool RoomOwnsContour(const std::vector<TKelvoRoom *> &rooms, const TContour &c, const TKelvoRoom *except);
bool RoomHasHoleContour(const std::vector<TKelvoRoom *> &rooms, const TContour &c);

} // namespace kelvo::layout::model

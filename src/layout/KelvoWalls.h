#pragma once
// Straight walls and the items on them (windows, doors, thermal bridges).

#include "layout/KelvoRegions.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::layout::model {

class TKelvoFloor;
class TKelvoRoundWall;
class TKelvoRoom;

// Structure typology codes (TUNITipoStruttura).
enum : int {
    uetsPareteEsterna = 0,
    uetsPareteInterna = 1,
    uetsPavimentoEsterno = 2,
    uetsPavimentoInterno = 3,
    uetsSolaio = 4,
    uetsSoffittoInterno = 5,
    uetsSoffittoEsterno = 6
};

// The lowest temperature the inside conditions start from.
constexpr double NoTi = -1.7e308;

// The structure chosen for a new wall item.
struct TStructureRecord {
    int ID = 0;
    uint8_t Tipologia = 0;
    double Spessore = 0;  // m; for a window the structure under it
};

enum class TWallItemClass { Window, Door, PonteTermico };

class TKelvoWallItem {
public:
    virtual ~TKelvoWallItem() = default;
    virtual TWallItemClass Class() const = 0;
    virtual std::unique_ptr<TKelvoWallItem> Clone() const = 0;
    // Copies the data into an item of the same class (else an invalid cast,
    // after the base fields).
    virtual TKelvoWallItem *AssignTo(TKelvoWallItem *item) const;
    virtual void SetData(const TStructureRecord &record, double origine, double larghezza);
    void SetOrigine(double v) { Origine = v; }

    std::optional<double> Angle;  // position on a round wall, radians
    double Origine = 0;           // m along the axis from P1
    double Larghezza = 0;         // m
    uint8_t DocFlag = 0;
    int ID_Struttura = 0;
};

class TKelvoWindow : public TKelvoWallItem {
public:
    TWallItemClass Class() const override { return TWallItemClass::Window; }
    std::unique_ptr<TKelvoWallItem> Clone() const override { return std::make_unique<TKelvoWindow>(*this); }
    TKelvoWallItem *AssignTo(TKelvoWallItem *item) const override;
    void SetData(const TStructureRecord &record, double origine, double larghezza) override;

    double SpessoreSottofinestra = 0;
    double Fh = 0, Ff = 0, Ff1 = 0, Fo = 0, Fc = 0;
    bool FronteStrada = false;
    int TipoSchermo = 1;
    uint8_t PosSchermo = 0, TraspSchermo = 0, ColSchermo = 0;
    int TipoTendaggio = 0;
    bool Tendaggi = false;
    int CollocazioneSchermo = 0;
    double DistanzaFo = 0, DistanzaFf = 0, ProfonditaFo = 0, ProfonditaFf = 0, ProfonditaFf1 = 0;
};

class TKelvoDoor : public TKelvoWallItem {
public:
    TWallItemClass Class() const override { return TWallItemClass::Door; }
    std::unique_ptr<TKelvoWallItem> Clone() const override { return std::make_unique<TKelvoDoor>(*this); }
    TKelvoWallItem *AssignTo(TKelvoWallItem *item) const override;
    double Altezza = 1.9;
    int Colore = 2;
};

class TKelvoPonteTermico : public TKelvoWallItem {
public:
    TWallItemClass Class() const override { return TWallItemClass::PonteTermico; }
    std::unique_ptr<TKelvoWallItem> Clone() const override { return std::make_unique<TKelvoPonteTermico>(*this); }
    TKelvoWallItem *AssignTo(TKelvoWallItem *item) const override;
    double Lunghezza = 0, Lf = 0;
};

std::unique_ptr<TKelvoWallItem> CreateWallItem(TWallItemClass cls);

class TKelvoWallBase {
public:
    explicit TKelvoWallBase(TKelvoFloor *floor);
    virtual ~TKelvoWallBase();
    TKelvoWallBase(const TKelvoWallBase &) = delete;
    TKelvoWallBase &operator=(const TKelvoWallBase &) = delete;

    TKelvoFloor *Floor() const { return FFloor; }
    int Tipologia() const { return FTipologia; }
    int ID_Struttura() const { return FID_Struttura; }
    int Colore() const { return FColore; }
    void *Shape() const { return FShape; }
    // The shading angles of a round wall's segments are the round wall's.
    double Fh() const { return ShadingOwner()->FFh; }
    double Fo() const { return ShadingOwner()->FFo; }
    double Ff() const { return ShadingOwner()->FFf; }
    double Ff1() const { return ShadingOwner()->FFf1; }
    double PercUnderground() const { return FPercUnderground; }
    double z() const { return Fz; }
    int IDZonaAdiacente() const { return FIDZonaAdiacente; }
    bool ZonaAdiacenteRiscaldata() const { return FZonaAdiacenteRiscaldata; }

    double DistanzaFo() const { return FDistanzaFo; }
    double DistanzaFf() const { return FDistanzaFf; }
    double ProfonditaFo() const { return FProfonditaFo; }
    double ProfonditaFf() const { return FProfonditaFf; }
    double ProfonditaFf1() const { return FProfonditaFf1; }
    const std::string &Facciata() const { return FFacciata; }

    virtual void SetFh(double v) { FFh = v; }
    virtual void SetFo(double v) { FFo = v; }
    virtual void SetFf(double v) { FFf = v; }
    virtual void SetFf1(double v) { FFf1 = v; }
    virtual void SetColore(int v) { FColore = v; }
    virtual void SetShape(void *shape) { FShape = shape; }
    virtual void SetPercUnderground(double v) { FPercUnderground = v; }
    virtual void Setz(double v) { Fz = v; }
    virtual void SetStruttura(int id, int tipologia);
    virtual void SetZonaAdiacente(int id, bool riscaldata);
    // Distances, depths and facade; a round wall passes them to its segments.
    virtual void SetDistanze(double distanzaFo, double distanzaFf, double profonditaFo, double profonditaFf,
                             double profonditaFf1);
    virtual void SetFacciata(const std::string &v) { FFacciata = v; }
    virtual bool IsOnCoveredBoundary() const = 0;
    virtual bool BordersZonaTipo3Room() const = 0;

    virtual TKelvoWallItem *AddWallItem(std::optional<TWallItemClass> cls, const TStructureRecord &record,
                                        double origine, double larghezza);
    virtual int AttachWallItem(std::unique_ptr<TKelvoWallItem> item);
    virtual std::unique_ptr<TKelvoWallItem> RemoveWallItem(TKelvoWallItem *item, bool free);
    virtual void SetWallItemData(TKelvoWallItem *item, const TStructureRecord &record, double origine,
                                 double larghezza);
    // Copies the wall data (not floor, shape, items, geometry).
    virtual void AssignTo(TKelvoWallBase &wall) const;

    int GetWallItemCount() const { return int(FItems.size()); }
    TKelvoWallItem *GetWallItem(int index) const;
    int IndexOfItem(const TKelvoWallItem *item) const;
    bool IsUnderground() const;

protected:
    virtual const TKelvoWallBase *ShadingOwner() const { return this; }
    TKelvoFloor *FFloor;
    int FTipologia = 0, FID_Struttura = 0, FColore = 2;
    void *FShape = nullptr;
    double FFh = 0, FFo = 0, FFf = 0, FFf1 = 0;
    double FPercUnderground = 0, Fz = 0;
    double FDistanzaFo = 0, FDistanzaFf = 0, FProfonditaFo = 0, FProfonditaFf = 0, FProfonditaFf1 = 0;
    std::string FFacciata;
    int FIDZonaAdiacente = 0;
    bool FZonaAdiacenteRiscaldata = false;
    std::vector<std::unique_ptr<TKelvoWallItem>> FItems;
};

using TQuad = std::array<TGridPoint, 4>;

class TKelvoWall : public TKelvoWallBase {
public:
    explicit TKelvoWall(TKelvoFloor *floor);
    ~TKelvoWall() override;

    TGridPoint GetP1() const { return FP[0]; }
    TGridPoint GetP2() const { return FP[1]; }
    TGridPoint GetP3() const { return FP[2]; }
    TGridPoint GetP4() const { return FP[3]; }
    const TQuad &Corners() const { return FP; }
    bool SensoOrario() const { return FSensoOrario; }
    const TRegion *Outline() const { return FOutline.get(); }
    TKelvoRoundWall *RoundWall() const { return FRoundWall; }

    // The corners of a wall of thickness t (m) on the axis P1 -> P2, its body
    // on the left (or, clockwise, on the right) of the axis.
    static TQuad MakeOutline(const TGridPoint &p1, const TGridPoint &p2, bool sensoOrario, double thickness);
    void SetOutline(const TQuad &corners);
    void SetRoundWall(TKelvoRoundWall *roundWall) { FRoundWall = roundWall; }
    void RebuildOutline();
    // The piece whose long face is the edge a -> b run backwards; mode 1
    // the piece behind, 2 the piece ahead. The quad begins with the matched face.
    std::optional<TQuad> FindOutlineQuad(const TGridPoint &a, const TGridPoint &b, int mode) const;
    // Splits a piece where another wall meets the face the junction lies on.
    void ApplyJunction(const TJunction &junction);
    // Adds the piece corners lying on the contour's edges of this wall.
    int GetPieceCount() const { return FOutline ? int(FOutline->Areas.size()) : 0; }

    bool IsOnCoveredBoundary() const override;
    bool BordersZonaTipo3Room() const override;
    void GetGlaserTi(double &ti, int &classeVapore) const;
    bool HasSouthFacingFace() const;
    // The net face area along P1 -> P2 under the floor's mean ceiling slab.
    double GetArea() const;
    // The face area of the edge c0 -> c1 over the storey; 0 when the
    // corners enclose no area.
    double GetFaceArea(const TQuad &c, bool gross, double ceilingAllowance, double floorAllowance) const;

protected:
    const TKelvoWallBase *ShadingOwner() const override;

private:
    TQuad FP{};
    bool FSensoOrario = false;
    PRegion FOutline;
    TKelvoRoundWall *FRoundWall = nullptr;
};

// The region of a wall body: long faces tagged 1, end faces 0, the first
// vertex starting a long face; none when the corners enclose no area.
PRegion BuildOutline(const TQuad &corners, TKelvoWall *wall);

// A wall segment of a room: the four corners of the outline piece, seen
// from the room (p0 -> p1 on the room side), and its wall.
// A room's own list also carries the measures of the piece; a wall run
// leaves them 0.
struct TWallSegment {
    TQuad P{};
    TKelvoWall *Wall = nullptr;
    // Radians, counterclockwise from north to the normal leaving the room.
    double Orientation = 0;
    TKelvoRoom *AdjacentRoom = nullptr;  // none: the far face is outside
    double MeanHeight = 0;               // m
    double NetArea = 0, GrossArea = 0;   // m²
};
double WallSegmentArea(const TWallSegment &s, bool gross);
double WallSegmentLength(const TWallSegment &s);

// The items of a wall that lie on one segment: the middle 70 % of an item's
// width lies within the segment's extent along the wall axis.
class TWallItemsEnumerator {
public:
    explicit TWallItemsEnumerator(const TWallSegment &segment);
    bool MoveNext();
    TKelvoWallItem *Current() const { return FCurrent; }
    double S0() const { return FS0; }
    double S1() const { return FS1; }

private:
    TWallSegment FSegment;
    double FS0 = 0, FS1 = 0;
    int FNext = 0;
    TKelvoWallItem *FCurrent = nullptr;
};

} // namespace kelvo::layout::model

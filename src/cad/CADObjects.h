#pragma once
// The drawing objects a device owns (pen, brush, font, camera, grid), their
// change bracket, and TCADBitmap, the RGBA pixel buffer of backgrounds and textures.

#include "cad/CADTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::cad {

class TCADDevice;
class TXmlReader;
class TXmlWriter;

class TCADObject {
public:
    TCADObject() = default;
    virtual ~TCADObject() = default;
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    virtual void Changed();
    virtual void SetDefaults() {}
    int UpdateCount() const { return FUpdateCount; }
    std::function<void(TCADObject *)> OnChange;

protected:
    int FUpdateCount = 0;
    bool FChangePending = false;
};

class TCADPen : public TCADObject {
public:
    TCADPen() { TCADPen::SetDefaults(); }
    void SetDefaults() override;
    const TCADColor &Color() const { return FColor; }
    int Style() const { return FStyle; }
    double Width() const { return FWidth; }
    void SetColor(const TCADColor &c);
    void SetStyle(int style);
    void SetWidth(double width);
    void Save();
    void Restore();
    void Assign(const TCADPen &source);

private:
    TCADColor FColor, FSavedColor;
    int FStyle = 0, FSavedStyle = 0;
    double FWidth = 1, FSavedWidth = 1;
};

class TCADBrush : public TCADObject {
public:
    TCADBrush() { TCADBrush::SetDefaults(); }
    void SetDefaults() override;
    const TCADColor &Color() const { return FColor; }
    int Style() const { return FStyle; }
    void SetColor(const TCADColor &c);
    void SetStyle(int style);
    void Assign(const TCADBrush &source);

private:
    TCADColor FColor;
    int FStyle = 0;
};

class TCADFont {
public:
    std::string Name = "Arial";
    double WidthFactor = 1;
    int Style = 0;
    const TCADColor &Color() const { return FColor; }
    double Height() const { return FHeight; }
    void SetColor(const TCADColor &c);
    void SetHeight(double h);
    void Assign(const TCADFont &source);
    // 1 when the geometry changed, 0 for a colour change.
    std::function<void(int)> OnChange;

private:
    TCADColor FColor{0, 255};
    double FHeight = 10;
};

class TCADCamera : public TCADObject {
public:
    explicit TCADCamera(TCADDevice *device) : FDevice(device) { TCADCamera::SetDefaults(); }
    void SetDefaults() override;
    TCADDevice *Device() const { return FDevice; }
    const TVector3 &Up() const { return FUp; }
    const TVector3 &Direction() const { return FDirection; }
    const TVector3 &Target() const { return FTarget; }
    const TVector3 &Right() const { return FRight; }
    double Size() const { return FSize; }
    bool Flipped = false;
    // Set by every change of the camera, cleared by the device.
    bool ChangedFlag = false;

    void SetSize(double value);
    void SetViewType(TCADViewType viewType);
    void SetTarget(const TVector3 &p);
    void SetTarget2D(const TVector2 &p);
    TVector2 GetTarget2D() const;
    void SetOrientation(const TVector3 &direction, const TVector3 &up);
    virtual void Move(double dy, double dx);
    void Assign(const TCADCamera &source);
    // Whether the camera looks exactly along a coordinate axis.
    bool LooksAlongAxis() const;

private:
    TCADDevice *FDevice;
    TVector3 FUp{0, 1, 0}, FDirection{0, 0, 1}, FTarget, FRight{1, 0, 0};
    double FSize = 100;
};

class TCADGrid : public TCADObject {
public:
    explicit TCADGrid(TCADDevice *device) : FDevice(device) { TCADGrid::SetDefaults(); }
    void SetDefaults() override;
    void Changed() override;
    TCADDevice *Device() const { return FDevice; }
    const TCADColor &Color() const { return FColor; }
    double Size() const { return FSize; }
    TCADGridType GridType() const { return FGridType; }
    bool Visible() const { return FVisible; }
    bool ShowRange = true;
    bool OnTop = false;
    bool NeedsRebuild = true;
    void SetColor(const TCADColor &c);
    void SetSize(double s);
    void SetGridType(TCADGridType t);
    void SetVisible(bool v);
    virtual void Invalidate() { NeedsRebuild = true; }
    bool IsDrawable() const;
    virtual void Draw();
    void LoadFromXml(TXmlReader *reader);
    void SaveToXml(TXmlWriter *writer);
    void Assign(const TCADGrid &source);

protected:
    virtual void DrawGrid();
    virtual void DrawRange();
    TCADDevice *FDevice;
    TCADColor FColor{0x808080, 255};
    double FSize = 1;
    TCADGridType FGridType = gtDot;
    bool FVisible = true;
};

class TCADBitmap {
public:
    // 4 bytes per pixel, R, G, B, A; the image's bottom row first unless TopDown.
    std::vector<uint8_t> Data;
    bool TopDown = false;
    TColor TransparentColor = clNone;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    size_t DataSize() const { return Data.size(); }
    uint8_t Alpha() const { return FAlpha; }
    void Clear();
    void Assign(const TCADBitmap *source);
    // A 24-bit source: rows of B, G, R bytes, top row first, width a multiple of 4.
    void LoadFromBGR24(const uint8_t *pixels, int width, int height);
    std::vector<uint8_t> SaveToBGR24() const;
    void Fill(uint32_t value);
    void ApplyAlpha();
    void SetAlpha(uint8_t value);
    uint8_t *GetScanLine(int row);
    bool HasTransparentColor() const { return TransparentColor != clNone; }
    void SetWidth(int value);
    void SetHeight(int value);
    std::string ToText() const;
    void FromText(size_t size, const std::string &text);

private:
    void Resize();
    int FWidth = 0, FHeight = 0;
    uint8_t FAlpha = 255;
};

} // namespace kelvo::cad

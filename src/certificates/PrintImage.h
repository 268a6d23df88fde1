#pragma once
// The certificate's drawings: the earlier model's gauges and class scale, the
// 2015 class scale and the reference-building class arrow. Every drawing is
// made in millimetres on a 600 dpi picture (top-left origin, Y downwards) that
// the template engine scales to its image frame. Regional certificate prints
// derive their own image class from TPrintImage and reuse its primitives, so
// the primitives and their rounding rules must not change.

#include "engine/rules/Classificazioni.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::certificates {

// A point in millimetres.
struct TFPoint {
    double X = 0;
    double Y = 0;
};
TFPoint FPoint(double X, double Y);

// A rectangle in millimetres: left, top, right, bottom.
struct TDoubleRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};
TDoubleRect DoubleRect(double Left, double Top, double Right, double Bottom);

// Colours are 0x00BBGGRR; this value means no colour.
constexpr int32_t clNoColour = 0x1FFFFFFF;
int32_t RGBColour(int R, int G, int B);
QColor ToQColor(int32_t Colour);
// Light: red + green + blue above 460; dark: below 300.
bool IsLightColour(int32_t Colour);
bool IsDarkColour(int32_t Colour);

// The families that replace the certificate's fonts on this system.
QString FontFamilyFor(const std::string &Name);

// What the earlier model's drawings read from the certificate print module.
class IAttestatoGraficaDati {
public:
    virtual ~IAttestatoGraficaDati() = default;
    virtual double GetEPHeating() const = 0;
    virtual double GetEPDHW() const = 0;
    virtual double GetEPTotal() const = 0;
    virtual double GetEPCooling() const = 0;
    // "kWh/m²" or "kWh/m³".
    virtual std::string GetIndexUnit() const = 0;
    // 0 heating and hot water, 1 heating, 2 hot water.
    virtual int GetClassificationServices() const = 0;
    virtual engine::IUNIClassificazioniPtr GetClassificazioni() const = 0;
    virtual int GetClassIndex() const = 0;
    // The performance the recommended improvements reach; below 0 when none.
    virtual double GetTargetPerformance() const = 0;
    // The legal limit of the heating index.
    virtual double GetEPiLimite() const = 0;
    virtual double GetEmissioniCO2() const = 0;
};

class TPrintImage {
public:
    TPrintImage() = default;
    virtual ~TPrintImage();
    TPrintImage(const TPrintImage &) = delete;
    TPrintImage &operator=(const TPrintImage &) = delete;

    // Kind 1: the earlier model's gauges (180 x 110 mm); kind 2: its class
    // scale (200 x 90 mm); any other kind draws nothing.
    virtual void Draw(uint8_t Kind);

    // The drawing of a kind, on a new picture; the canvas is closed also when
    // drawing fails.
    QImage Render(const IAttestatoGraficaDati *AReport, uint8_t Kind);

    // Starts a new drawing of WidthMM x HeightMM.
    void NewImage();
    // Ends the drawing; the picture is complete afterwards.
    void CloseCanvas();
    bool HasCanvas() const { return FPainter != nullptr; }

    const QImage &GetMetafile() const { return FMetafile; }
    int GetDeviceWidth() const { return FDeviceWidth; }
    int GetDeviceHeight() const { return FDeviceHeight; }

    QBrush &GetBrush() { return FBrush; }
    QPen &GetPen() { return FPen; }
    QFont &GetFont() { return FFont; }
    // The colour text is written in.
    QColor &GetFontColour() { return FFontColour; }
    // Chooses a font by the certificate's own name ("Tahoma", "Tw Cen MT", "Arial").
    void SetFontName(const std::string &Name);
    // Font height in millimetres.
    void SetFontHeight(double MM);
    void SetSolidBrush(int32_t Colour);
    void SetClearBrush();
    void SetSolidPen(int32_t Colour, int Width = 1);
    void SetClearPen();

    int Scale(double Length) const;
    int XToDevice(double X) const;
    int YToDevice(double Y) const;
    double ToMillimetres(int DeviceLength) const;

    void FillRectMM(double Left, double Top, double Right, double Bottom);
    void DrawRectangle(double Left, double Top, double Right, double Bottom);
    void DrawLine(double X1, double Y1, double X2, double Y2);
    void DrawPolygon(const std::vector<TFPoint> &Points);
    // X, Y in device units; answers the advance in device units.
    int DrawRichText(int X, int Y, bool Draw, const std::string &Text);
    int TextWidth(const std::string &Text);
    void DrawTextAt(const std::string &Text, double X, double Y);
    // Align 0 left, 1 right, 2 centred.
    void DrawTextInRect(const TDoubleRect &Rect, const std::string &Text, int Align);
    void DrawArrow(const TDoubleRect &Rect, int32_t Colour, bool Outlined, bool Mirrored, bool FlatTail);
    void DrawClassArrow(const TDoubleRect &Rect, int32_t Colour, bool Outlined, int Align, const std::string &Text,
                        bool Mirrored, bool FlatTail);
    void DrawGauge(double Left, double Top, double Right, double Bottom, double Max, double Value, double Target,
                   double ExtendedMax);
    void DrawDashboard(double Offset);
    void DrawClassScale();
    // Complete drawings of their own size (91 x 82 mm and 30 x 14 mm). A
    // value that is not a number belongs to no class: no pointer, "---".
    void DrawClassScale2015(const engine::IUNIClassificazioniPtr &AScale, bool IsNZEB, double Value);
    void DrawReferenceClass(const engine::IUNIClassificazioniPtr &AScale, double Value);

    // The angle (radians, 0 at the right end, pi at the left) a gauge points
    // at for a value.
    static double GaugeAngle(double Max, double ExtendedMax, double Value);
    // The label of tick I (0 at the right end to 6 at the left end).
    static std::string GaugeLabel(double Max, double ExtendedMax, int I);
    // The 2015 scale's class of a value: the first class whose limit is not
    // below it (the last when none); -1 for a value that is not a number or
    // an empty scale.
    static int Class2015Index(const engine::IUNIClassificazioniPtr &AScale, double Value, bool SkipLast = false);

    double WidthMM = 0;
    double HeightMM = 0;
    const IAttestatoGraficaDati *Report = nullptr;

protected:
    QPainter &Painter();
    void ApplyPenBrush();

private:
    QImage FMetafile;
    std::unique_ptr<QPainter> FPainter;
    int FDeviceWidth = 0;
    int FDeviceHeight = 0;
    double FXFactor = 1;
    double FYFactor = 1;
    double FXOffset = 0;
    double FYOffset = 0;
    QBrush FBrush{Qt::white};
    QPen FPen{Qt::black};
    QFont FFont;
    QColor FFontColour{Qt::black};
};

} // namespace kelvo::certificates

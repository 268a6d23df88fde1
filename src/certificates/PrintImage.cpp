/*
 * Paints the pictures of an energy certificate (gauge dashboard, class scales, reference class
 * arrow) on a 600 dpi image, from coordinates in millimetres. NewImage sizes the image from
 * WidthMM and HeightMM and resets pen, brush, font and factors; the drawing methods then work
 * through that shared state, where a setting holds until the next one replaces it. Render draws a
 * report by kind and returns a copy, while DrawClassScale2015 and DrawReferenceClass take a scale
 * and a value and leave their result in the image. The brush is also the background of text, so it
 * is cleared where a fill must not be painted over.
 */
#include "certificates/PrintImage.h"

#include "lib/util/Rounding.h"
#include "reports/ReportFormat.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::certificates {

namespace {

constexpr double kPi = std::numbers::pi;

// Half away from zero.
int RoundAway(double x) { return int(std::lround(x)); }

std::string Fmt1(double Value) { return reports::FormatFloatPattern("0.0", Value); }

// A missing scale counts as empty, which lets callers test for zero instead of for null.
int ClassCount(const engine::IUNIClassificazioniPtr &Scale) { return Scale ? Scale->GetCount() : 0; }

// The scale must not be null and the index must lie within its count; callers check ClassCount
// first. The const reference selects the const GetItem.
engine::IUNIClassificazionePtr ClassAt(const engine::IUNIClassificazioniPtr &Scale, int Index)
{
    const engine::IUNIClassificazioni &s = *Scale;
    return s.GetItem(Index);
}

} // namespace

TFPoint FPoint(double X, double Y) { return TFPoint{X, Y}; }

TDoubleRect DoubleRect(double Left, double Top, double Right, double Bottom)
{
    return TDoubleRect{Left, Top, Right, Bottom};
}

// Red sits in the lowest byte and blue in the third, so RGBColour(255, 0, 0) is 255. ToQColor
// takes the bytes apart in the same order.
int32_t RGBColour(int R, int G, int B) { return int32_t(R | (G << 8) | (B << 16)); }

QColor ToQColor(int32_t Colour) { return QColor(Colour & 0xFF, (Colour >> 8) & 0xFF, (Colour >> 16) & 0xFF); }

// The plain sum of the three channels, 0 to 765, stands for brightness. Sums from 300 to 460 are
// neither light nor dark: RGB 0, 128, 0 gives 128 and is dark, 255, 255, 0 gives 510 and is light.
static int ColourSum(int32_t Colour) { return (Colour & 0xFF) + ((Colour >> 8) & 0xFF) + ((Colour >> 16) & 0xFF); }
bool IsLightColour(int32_t Colour) { return ColourSum(Colour) > 460; }
bool IsDarkColour(int32_t Colour) { return ColourSum(Colour) < 300; }

QString FontFamilyFor(const std::string &Name)
{
    if (Name == "Tahoma") return QStringLiteral("DejaVu Sans");
    if (Name == "Tw Cen MT") return QStringLiteral("DejaVu Sans Condensed");
    if (Name == "Arial") return QStringLiteral("Liberation Sans");
    return QString::fromStdString(Name);
}

// The painter has to end before the image it paints on is destroyed.
TPrintImage::~TPrintImage() { CloseCanvas(); }

void TPrintImage::NewImage()
{
    // The old painter must let go of the image before the assignment below replaces it.
    CloseCanvas();
    // Millimetres to pixels at 600 dpi: 180 mm / 25.4 * 600 = 4251.97, so 4252 pixels.
    FDeviceWidth = int(RoundHalfEven(WidthMM / 25.4 * 600));
    FDeviceHeight = int(RoundHalfEven(HeightMM / 25.4 * 600));
    // At least one pixel each way, because QPainter cannot begin on an empty image.
    FMetafile = QImage(std::max(FDeviceWidth, 1), std::max(FDeviceHeight, 1), QImage::Format_RGB32);
    FMetafile.fill(Qt::white);
    // 600 dpi, so that the picture keeps its size in millimetres.
    FMetafile.setDotsPerMeterX(int(std::lround(600 / 0.0254)));
    FMetafile.setDotsPerMeterY(int(std::lround(600 / 0.0254)));
    // Taken from the rounded pixel size, so the far edge in millimetres lands exactly on the
    // image's edge. About 23.6 pixels make a millimetre; without a size the factor is 1.
    FXFactor = WidthMM > 0 ? FDeviceWidth / WidthMM : 1;
    FYFactor = HeightMM > 0 ? FDeviceHeight / HeightMM : 1;
    FXOffset = 0;
    FYOffset = 0;
    FPainter = std::make_unique<QPainter>(&FMetafile);
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FBrush = QBrush(Qt::white);
    FPen = QPen(Qt::black, 1);
    FFont = QFont();
    // Scale reads FYFactor, so the font can be sized only after the factors are set.
    FFont.setPixelSize(std::max(Scale(3), 1));
    SetFontName("Tahoma");
    FFontColour = Qt::black;
}

void TPrintImage::CloseCanvas()
{
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
}

QPainter &TPrintImage::Painter()
{
    // Drawing without an open canvas starts a new white image, which replaces what was drawn
    // before CloseCanvas.
    if (!FPainter) NewImage();
    return *FPainter;
}

// FPen and FBrush are only remembered when set; the painter learns of them here or in the method
// that draws.
void TPrintImage::ApplyPenBrush()
{
    QPainter &p = Painter();
    p.setPen(FPen);
    p.setBrush(FBrush);
}

// Sets the size before NewImage, which derives pixels and factors from it. An unknown kind leaves
// size and image as they are.
void TPrintImage::Draw(uint8_t Kind)
{
    switch (Kind) {
    case 1:
        WidthMM = 180;
        HeightMM = 110;
        NewImage();
        DrawDashboard(-5);
        break;
    case 2:
        WidthMM = 200;
        HeightMM = 90;
        NewImage();
        DrawClassScale();
        break;
    default:
        break;
    }
}

QImage TPrintImage::Render(const IAttestatoGraficaDati *AReport, uint8_t Kind)
{
    Report = AReport;
    try {
        Draw(Kind);
    } catch (...) {
        // The painter is closed on failure as well, so that no open painter stays on the image;
        // the exception goes on to the caller.
        CloseCanvas();
        throw;
    }
    CloseCanvas();
    // A deep copy, so later drawing on this object cannot touch the picture handed out.
    return FMetafile.copy();
}

void TPrintImage::SetFontName(const std::string &Name)
{
    const QString family = FontFamilyFor(Name);
    // The condensed face is asked for as the normal family plus a stretch. The other branch sets
    // the stretch back, or text in the next font would stay narrow.
    if (family == QStringLiteral("DejaVu Sans Condensed")) {
        FFont.setFamily(QStringLiteral("DejaVu Sans"));
        FFont.setStretch(QFont::Condensed);
    } else {
        FFont.setFamily(family);
        FFont.setStretch(QFont::Unstretched);
    }
}

// The height is in millimetres and ends as a pixel size of at least 1, since Qt refuses a size of
// zero: 3 mm gives 71 pixels.
void TPrintImage::SetFontHeight(double MM) { FFont.setPixelSize(std::max(Scale(MM), 1)); }

void TPrintImage::SetSolidBrush(int32_t Colour) { FBrush = QBrush(ToQColor(Colour), Qt::SolidPattern); }

void TPrintImage::SetClearBrush() { FBrush = QBrush(Qt::NoBrush); }

void TPrintImage::SetSolidPen(int32_t Colour, int Width)
{
    FPen = QPen(ToQColor(Colour), std::max(Width, 1), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

void TPrintImage::SetClearPen() { FPen = QPen(Qt::NoPen); }

// For lengths, without the offset. It uses the vertical factor, which suits font heights.
int TPrintImage::Scale(double Length) const { return RoundAway(Length * FYFactor); }

int TPrintImage::XToDevice(double X) const { return int(RoundHalfEven(X * FXFactor + FXOffset)); }

int TPrintImage::YToDevice(double Y) const { return int(RoundHalfEven(Y * FYFactor + FYOffset)); }

// Turns measured text widths back into millimetres, hence the horizontal factor.
double TPrintImage::ToMillimetres(int DeviceLength) const { return DeviceLength / FXFactor; }

void TPrintImage::FillRectMM(double Left, double Top, double Right, double Bottom)
{
    const int l = XToDevice(Left), t = YToDevice(Top), r = XToDevice(Right), b = YToDevice(Bottom);
    if (FBrush.style() == Qt::NoBrush) return;
    // QRect takes its corner points as inclusive, so the 1 is taken off to leave the right and
    // bottom edges out. Two boxes that share an edge then do not overlap.
    Painter().fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), FBrush);
}

void TPrintImage::DrawRectangle(double Left, double Top, double Right, double Bottom)
{
    // Four lines with the current pen and no fill, so it can outline an area that FillRectMM has
    // painted.
    DrawLine(Left, Top, Right, Top);
    DrawLine(Right, Top, Right, Bottom);
    DrawLine(Right, Bottom, Left, Bottom);
    DrawLine(Left, Bottom, Left, Top);
}

void TPrintImage::DrawLine(double X1, double Y1, double X2, double Y2)
{
    QPainter &p = Painter();
    p.setPen(FPen);
    p.drawLine(XToDevice(X1), YToDevice(Y1), XToDevice(X2), YToDevice(Y2));
}

void TPrintImage::DrawPolygon(const std::vector<TFPoint> &Points)
{
    QPolygon poly;
    for (const TFPoint &pt : Points) poly << QPoint(XToDevice(pt.X), YToDevice(pt.Y));
    ApplyPenBrush();
    Painter().drawPolygon(poly);
}

// Draws or only measures text with SYMBOL and SUB marks and returns its width in pixels. X and Y
// are the top left corner, not the baseline. Measuring runs through the same code as drawing, so
// the two widths agree. Marks do not nest: a mark inside another is printed as text.
int TPrintImage::DrawRichText(int X, int Y, bool Draw, const std::string &Text)
{
    if (Text.empty()) return 0;
    QPainter &p = Painter();
    const QFont normal = FFont;
    QFont sub = FFont;
    sub.setPixelSize(std::max(RoundAway(FFont.pixelSize() * 0.65), 1));
    const QFontMetrics fmNormal(normal, &FMetafile);
    const QFontMetrics fmSub(sub, &FMetafile);
    int x = X;
    // A solid brush paints a background behind each piece of text; with a clear brush the text
    // goes straight onto the picture.
    const bool opaque = Draw && FBrush.style() != Qt::NoBrush;

    // Handles one run of text in one font and moves x on by its width, also when only measuring.
    // drawText wants the baseline, hence the added ascent.
    auto out = [&](const QString &part, const QFont &font, const QFontMetrics &fm, int y) {
        if (part.isEmpty()) return;
        const int w = fm.horizontalAdvance(part);
        if (Draw) {
            if (opaque) p.fillRect(QRect(x, y, w, fm.height()), FBrush);
            p.setFont(font);
            p.setPen(FFontColour);
            p.drawText(QPoint(x, y + fm.ascent()), part);
        }
        x += w;
    };

    std::string rest = Text;
    static const std::string symOpen = "<SYMBOL>", symClose = "</SYMBOL>", subOpen = "<SUB>", subClose = "</SUB>";
    while (!rest.empty()) {
        const size_t s = rest.find(symOpen), b = rest.find(subOpen);
        if (s == std::string::npos && b == std::string::npos) {
            out(QString::fromStdString(rest), normal, fmNormal, Y);
            break;
        }
        // The mark that comes first wins; a missing one must not win through its npos.
        const bool isSym = b == std::string::npos || (s != std::string::npos && s < b);
        const size_t at = isSym ? s : b;
        const std::string &open = isSym ? symOpen : subOpen;
        const std::string &close = isSym ? symClose : subClose;
        out(QString::fromStdString(rest.substr(0, at)), normal, fmNormal, Y);
        const size_t from = at + open.size();
        // Without a closing mark everything up to the end counts as marked, and the loop then
        // stops on an empty rest.
        const size_t end = rest.find(close, from);
        QString marked = QString::fromStdString(rest.substr(from, end == std::string::npos ? std::string::npos
                                                                                             : end - from));
        if (isSym) {
            // In the symbol font the superscript three is the greater-or-equal sign.
            marked.replace(QChar(0x00B3), QChar(0x2265));
            out(marked, normal, fmNormal, Y);
        } else {
            // Puts the baseline of the small text a quarter of its own height below the normal
            // one: adding fmSub.ascent() back to y gives Y + fmNormal.ascent() + fmSub.height() /
            // 4.
            const int y = Y + fmNormal.ascent() + fmSub.height() / 4 - fmSub.ascent();
            out(marked, sub, fmSub, y);
        }
        rest = end == std::string::npos ? std::string() : rest.substr(end + close.size());
    }
    // The pieces set the painter's pen to the font colour, so the line pen is put back.
    p.setPen(FPen);
    return x - X;
}

// Measures with the current font, so name, height and weight must be set first.
int TPrintImage::TextWidth(const std::string &Text) { return DrawRichText(0, 0, false, Text); }

void TPrintImage::DrawTextAt(const std::string &Text, double X, double Y)
{
    DrawRichText(XToDevice(X), YToDevice(Y), true, Text);
}

// Writes one line centred vertically in a box and clipped to it; Align 0 is left, 1 right, 2
// centred. Font, brush and clipping are as before on return.
void TPrintImage::DrawTextInRect(const TDoubleRect &Rect, const std::string &Text, int Align)
{
    QPainter &p = Painter();
    const bool hadClip = p.hasClipping();
    const QRegion oldClip = p.clipRegion();
    int l = XToDevice(Rect.Left), t = YToDevice(Rect.Top), r = XToDevice(Rect.Right), b = YToDevice(Rect.Bottom);
    // An existing clip is narrowed, not replaced, and it is put back at the end.
    p.setClipRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), hadClip ? Qt::IntersectClip : Qt::ReplaceClip);
    if (FBrush.style() != Qt::NoBrush) {
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), FBrush);
        // A filled box keeps the text half a millimetre away from its left and right edges.
        l = XToDevice(Rect.Left + 0.5);
        r = XToDevice(Rect.Right - 0.5);
    }
    int w = TextWidth(Text);
    // The replacement fonts run wider than the ones the certificate was laid
    // out with: a text that would be cut is narrowed to fit its box.
    const QFont savedFont = FFont;
    if (w > r - l && r > l) {
        const int stretch = FFont.stretch() > 0 ? FFont.stretch() : 100;
        // Narrows in proportion, but not below half width: a text of 1000 pixels in a box of 800
        // goes from stretch 100 to 80.
        FFont.setStretch(std::max(50, int(std::floor(stretch * double(r - l) / w))));
        w = TextWidth(Text);
        // A family without narrower faces keeps its width: the text is then
        // made smaller until it fits, rather than cut at the box's edges.
        for (int k = 0; k < 8 && w > r - l && FFont.pixelSize() > 1; ++k) {
            // Each pass scales the size by the overshoot and rounds down: 71 pixels at 500 wide
            // for a box of 400 gives 56. Glyph widths do not follow the size exactly, so it
            // measures again, for eight passes at most.
            FFont.setPixelSize(std::max(1, int(std::floor(FFont.pixelSize() * double(r - l) / w))));
            w = TextWidth(Text);
        }
    }
    int x = l;
    if (Align == 1)
        x = r - w;
    else if (Align == 2)
        x = (l + r) / 2 - w / 2;
    // Computed after the fitting, so that a text made smaller is still centred by its final
    // height.
    const int y = (t + b - QFontMetrics(FFont, &FMetafile).height()) / 2;
    const QBrush saved = FBrush;
    // The box has its background already; a solid brush would make DrawRichText paint it again
    // behind the text.
    FBrush = QBrush(Qt::NoBrush);
    DrawRichText(x, y, true, Text);
    FBrush = saved;
    FFont = savedFont;
    if (hadClip)
        p.setClipRegion(oldClip);
    else
        p.setClipping(false);
}

// Draws an arrow that fills the box, with its tip at the right or, mirrored, at the left. Pen and
// brush stay changed afterwards, so callers set their own before drawing on.
void TPrintImage::DrawArrow(const TDoubleRect &Rect, int32_t Colour, bool Outlined, bool Mirrored, bool FlatTail)
{
    const double h = Rect.Bottom - Rect.Top;
    // Without a colour the arrow is grey: filled with a black edge when outlined, otherwise just a
    // grey edge.
    if (Colour == clNoColour) {
        if (Outlined) {
            SetSolidPen(RGBColour(0, 0, 0), FPen.width());
            SetSolidBrush(RGBColour(192, 192, 192));
        } else {
            SetSolidPen(RGBColour(192, 192, 192), FPen.width());
            SetClearBrush();
        }
    } else {
        if (Outlined)
            SetSolidPen(RGBColour(0, 0, 0), FPen.width());
        else
            SetClearPen();
        SetSolidBrush(Colour);
    }
    const double mid = (Rect.Top + Rect.Bottom) / 2;
    // Six points from the top left corner clockwise. The head takes half the height in length, and
    // the tail is notched by as much unless it is flat.
    std::vector<TFPoint> pts = {
        {Rect.Left, Rect.Top},         {Rect.Right - h / 2, Rect.Top},
        {Rect.Right, mid},             {Rect.Right - h / 2, Rect.Bottom},
        {Rect.Left, Rect.Bottom},      {FlatTail ? Rect.Left : Rect.Left + h / 2, mid},
    };
    // Reflects each point about the middle of the box: with edges 87 and 131 the tip moves from
    // 131 to 87.
    if (Mirrored)
        for (TFPoint &pt : pts) pt.X = Rect.Left + Rect.Right - pt.X;
    DrawPolygon(pts);
}

void TPrintImage::DrawClassArrow(const TDoubleRect &Rect, int32_t Colour, bool Outlined, int Align,
                                 const std::string &Text, bool Mirrored, bool FlatTail)
{
    DrawArrow(Rect, Colour, Outlined, Mirrored, FlatTail);
    const double h = Rect.Bottom - Rect.Top;
    // A third of the height is left free at both ends, to keep the text off the tip and the notch.
    const TDoubleRect inner{Rect.Left + h / 3, Rect.Top, Rect.Right - h / 3, Rect.Bottom};
    // White text is used only on a filled arrow without an edge whose colour is not light.
    const bool black = Colour == clNoColour || IsLightColour(Colour) || Outlined;
    FFontColour = black ? QColor(Qt::black) : QColor(Qt::white);
    SetClearBrush();
    DrawTextInRect(inner, Text, Align);
}

// The angle in radians on the half circle, from 0 at the right end to pi at the left. The first
// five sixths of Max take five of the six sectors evenly, and the last sector holds all the rest
// up to ExtendedMax. With 300 and 600, a value of 150 gives 90 degrees and 450 gives (200 / 350 +
// 5) * 30, about 167 degrees.
double TPrintImage::GaugeAngle(double Max, double ExtendedMax, double Value)
{
    // A negative or too small extended maximum means none: the last sector then runs on at the
    // same rate up to Max.
    if (ExtendedMax < 0 || ExtendedMax < Max) ExtendedMax = Max;
    // Larger values stop at the left end instead of turning below the base line.
    const double v = std::min(Value, ExtendedMax);
    const double knee = 5.0 / 6.0 * Max;
    if (v < knee) return Max != 0 ? v / Max * kPi : 0;
    if (ExtendedMax - knee <= 0) return kPi;
    return ((v - knee) / (ExtendedMax - knee) + 5) * kPi / 6;
}

std::string TPrintImage::GaugeLabel(double Max, double ExtendedMax, int I)
{
    if (ExtendedMax < 0 || ExtendedMax < Max) ExtendedMax = Max;
    // The labels follow the angles of GaugeAngle: with 300 and 600 they read 0, 50, 100, 150, 200,
    // 250 and ">600". The last one names the extended maximum because its sector is the compressed
    // one.
    return I < 6 ? std::to_string(RoundAway(Max * I / 6)) : ">" + std::to_string(RoundAway(ExtendedMax));
}

// Draws a half-ring gauge whose scale runs from right to left, with a needle for Value and a
// yellow arrow outside the ring for Target. A negative Value or Target leaves its pointer out.
// Brush and font come back as they were; pen and font colour are black afterwards.
void TPrintImage::DrawGauge(double Left, double Top, double Right, double Bottom, double Max, double Value,
                            double Target, double ExtendedMax)
{
    if (ExtendedMax < 0 || ExtendedMax < Max) ExtendedMax = Max;
    QPainter &p = Painter();
    const int l = XToDevice(Left), t = YToDevice(Top), r = XToDevice(Right), b = YToDevice(Bottom);
    const int W = r - l, Hh = b - t;
    FPen = QPen(Qt::black, std::max(FPen.width(), 1));
    // The thickness of the ring, across and upwards. Both are shares of the gauge's size, so every
    // gauge has the same proportions.
    const int T1 = RoundAway(W * 0.116), T2 = RoundAway(Hh * 0.244);

    // The ring: the upper half of the outer ellipse less the inner one.
    const QRectF outer(l, t, W, 2.0 * Hh), inner(l + T1, t + T2, W - 2.0 * T1, 2.0 * Hh - 2.0 * T2);
    QPainterPath outerPath, innerPath, upper;
    outerPath.addEllipse(outer);
    innerPath.addEllipse(inner);
    upper.addRect(QRectF(l, t, W, Hh));
    const QPainterPath ring = outerPath.subtracted(innerPath).intersected(upper);
    // Runs from orange at the left, where high values lie, to green at the right.
    QLinearGradient grad(l, 0, r, 0);
    grad.setColorAt(0, QColor(232, 100, 4));
    grad.setColorAt(1, QColor(107, 255, 0));
    p.fillPath(ring, grad);

    // Outline.
    p.setPen(FPen);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this is the
    // upper half.
    p.drawArc(outer, 0, 180 * 16);
    p.drawArc(inner, 0, 180 * 16);
    p.drawLine(l, b - 1, l + T1, b - 1);
    p.drawLine(r - T1, b - 1, r, b - 1);

    const double cx = (l + r) / 2.0;
    const double base = b;

    // Ticks and labels.
    const QBrush savedBrush = FBrush;
    const QFont savedFont = FFont;
    FFont.setPixelSize(std::max(RoundAway(Hh * 0.09), 1));
    FFont.setBold(false);
    FFontColour = Qt::black;
    // The brush is the labels' background here: white.
    FBrush = QBrush(Qt::white);
    const int th = QFontMetrics(FFont, &FMetafile).height();
    for (int i = 0; i <= 6; ++i) {
        const double a = i * kPi / 6;
        const double x1 = cx + (W / 2.0 - T1) * std::cos(a), y1 = base - (Hh - T2) * std::sin(a);
        // The tick runs from the ring's inner edge towards the centre, over 0.3 of the ring's
        // thickness.
        const double x2 = cx + (W / 2.0 - 1.3 * T1) * std::cos(a), y2 = base - (Hh - 1.3 * T2) * std::sin(a);
        p.setPen(FPen);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        const std::string label = GaugeLabel(Max, ExtendedMax, i);
        const int tw = TextWidth(label);
        // Moves the label inwards according to the angle: at 0 it ends left of the tick, at 90
        // degrees it is centred under it, and at 180 it starts to the right of it.
        const double x = x2 - (std::cos(a) * (tw + 0.02 * W) + tw) / 2;
        const double y = y2 + (std::sin(a) * (th + 0.01 * Hh) - th) / 2;
        DrawRichText(int(std::lround(x)), int(std::lround(y)), true, label);
    }
    FFont = savedFont;

    // Turns a point given along (u) and across (v) a direction into device pixels around the
    // centre of the base. The vertical part is subtracted because device y grows downwards: at 90
    // degrees u points straight up and v to the left.
    auto place = [&](double angle, double u, double v) {
        const double c = std::cos(angle), s = std::sin(angle);
        return QPoint(int(std::lround(cx + std::lround(c * u) - std::lround(s * v))),
                      int(std::lround(base - (std::lround(s * u) + std::lround(c * v)))));
    };

    if (Value >= 0) {
        const int D = RoundAway(W * 0.03);
        const double angle = GaugeAngle(Max, ExtendedMax, Value);
        p.setPen(FPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(cx, base), D, D);
        // The shaft ends two ring thicknesses short of the outer edge and the tip half a thickness
        // further, so at either end of the scale the needle stays clear of the ring.
        const double len = W / 2.0 - 2 * T1;
        QPolygon needle;
        needle << place(angle, 0, -D / 3.0) << place(angle, len, -D / 3.0) << place(angle, len, -2 * D / 3.0)
               << place(angle, W / 2.0 - 1.5 * T1, 0) << place(angle, len, 2 * D / 3.0)
               << place(angle, len, D / 3.0) << place(angle, 0, D / 3.0);
        p.drawPolygon(needle);
    }
    if (Target >= 0) {
        const int D = RoundAway(W * 0.02);
        const double angle = GaugeAngle(Max, ExtendedMax, Target);
        const double a = W / 2.0, bb = Hh;
        const double c = std::cos(angle), s = std::sin(angle);
        // The distance from the centre to the outer ellipse at this angle: W / 2 at the ends and
        // Hh at the top. It puts the tip on the ring's edge although the ring is not round.
        const double R = a * bb / std::sqrt(bb * bb * c * c + a * a * s * s);
        p.setPen(FPen);
        p.setBrush(QColor(255, 255, 0));
        QPolygon arrow;
        arrow << place(angle, R, 0) << place(angle, R + 1.5 * D, 1.5 * D) << place(angle, R + 1.5 * D, 0.5 * D)
              << place(angle, R + 0.6 * T1, 0.5 * D) << place(angle, R + 0.6 * T1, -0.5 * D)
              << place(angle, R + 1.5 * D, -0.5 * D) << place(angle, R + 1.5 * D, -1.5 * D);
        p.drawPolygon(arrow);
    }
    FBrush = savedBrush;
}

// Draws the global gauge with its target, the three partial gauges, the legal limit, the captions
// with their values, and the CO2 box. Without a report the picture stays white. Gauges come before
// the boxes and texts, and the font is set again for each group because the sizes differ.
void TPrintImage::DrawDashboard(double Offset)
{
    if (!Report) return;
    // The coordinates below already hold the offset of the drawing (-5 mm).
    (void)Offset;
    SetFontName("Tahoma");
    const double target = Report->GetTargetPerformance();
    const std::string unit = Report->GetIndexUnit();
    // Only this gauge has a target and a longer last sector, up to 600; the others pass -1 for
    // both.
    DrawGauge(44, 5, 107, 40, 300, Report->GetEPTotal(), target, 600);
    DrawGauge(10, 70, 49, 92, 300, Report->GetEPCooling(), -1, -1);
    DrawGauge(56, 59, 95, 81, 300, Report->GetEPHeating(), -1, -1);
    DrawGauge(102, 70, 141, 92, 36, Report->GetEPDHW(), -1, -1);

    // The legal limit across the heating gauge.
    const double limit = Report->GetEPiLimite();
    // The heating gauge has no extended maximum, so its scale is even and this matches GaugeAngle.
    // Limits above 300 stay at the left end, and one of zero or less draws no mark.
    const double a = std::min(limit, 300.0) / 300 * kPi;
    if (a > 0) {
        FFont.setBold(false);
        SetFontHeight(3);
        FFontColour = Qt::black;
        FPen = QPen(QColor(25, 0, 250), 1, Qt::DotLine);
        SetClearBrush();
        // The centre (75.5, 81) and the half axes 19.5 and 22 come from the heating gauge's box,
        // 56 to 95 by 59 to 81. If that box moves, these numbers must follow.
        double x = 75.5 + 19.5 * std::cos(a), y = 81 - 22 * std::sin(a);
        // The inner end lies on the ring's inner edge: 19.5 * (1 - 2 * 0.116) = 14.976 and 22 * (1
        // - 0.244) = 16.632, with the shares used in DrawGauge.
        DrawLine(x, y, 75.5 + 14.976 * std::cos(a), 81 - 16.632 * std::sin(a));
        // A mark low on the ring is led straight up to 70 mm, so that its label does not sit over
        // the lower part of the gauge. A limit of 30 gives a y of about 74.2 and takes this way.
        if (y > 70) {
            DrawLine(x, y, x, 70);
            y = 70;
        }
        SetSolidBrush(RGBColour(164, 203, 255));
        // The solid brush makes this call paint the label's background as well as its text.
        DrawTextInRect(DoubleRect(x, y - 4, x + 22, y), "LIMITE DI LEGGE", 2);
        SetClearBrush();
        DrawRectangle(x, y - 4, x + 22, y);
        // Ends the dotted blue pen, which would otherwise carry over to later lines.
        FPen = QPen(Qt::black, 1);
    }

    // Captions.
    SetSolidBrush(RGBColour(221, 221, 221));
    FFont.setBold(true);
    FFontColour = Qt::black;
    FillRectMM(57, 42, 94, 55);
    FillRectMM(16, 94, 43, 106);
    FillRectMM(62, 83, 89, 95);
    FillRectMM(108, 94, 135, 106);
    SetClearBrush();
    SetFontHeight(3.3);
    DrawTextInRect(DoubleRect(57, 43, 94, 47), "PRESTAZIONE", 2);
    DrawTextInRect(DoubleRect(57, 47, 94, 51), "ENERGETICA GLOBALE", 2);
    SetFontHeight(3.1);
    DrawTextInRect(DoubleRect(16, 95, 43, 98.5), "PRESTAZIONE", 2);
    DrawTextInRect(DoubleRect(16, 98.5, 43, 102), "RAFFRESCAMENTO", 2);
    DrawTextInRect(DoubleRect(62, 84, 89, 87.5), "PRESTAZIONE", 2);
    DrawTextInRect(DoubleRect(62, 87.5, 89, 91), "RISCALDAMENTO", 2);
    DrawTextInRect(DoubleRect(108, 95, 135, 98.5), "PRESTAZIONE", 2);
    DrawTextInRect(DoubleRect(108, 98.5, 135, 102), "ACQUA CALDA", 2);

    // Values.
    FFont.setBold(false);
    auto value = [&](double v) { return Fmt1(v) + " " + unit + "anno"; };
    SetFontHeight(3.1);
    DrawTextInRect(DoubleRect(57, 51, 94, 55), value(Report->GetEPTotal()), 2);
    SetFontHeight(2.9);
    DrawTextInRect(DoubleRect(16, 102, 43, 106), value(Report->GetEPCooling()), 2);
    DrawTextInRect(DoubleRect(62, 91, 89, 95), value(Report->GetEPHeating()), 2);
    DrawTextInRect(DoubleRect(108, 102, 135, 106), value(Report->GetEPDHW()), 2);

    // CO2 emissions.
    SetFontHeight(3.3);
    SetSolidBrush(RGBColour(213, 255, 203));
    SetSolidPen(RGBColour(105, 255, 3));
    FillRectMM(7, 2, 35, 14);
    DrawRectangle(7, 2, 35, 14);
    SetClearBrush();
    FFont.setBold(true);
    DrawTextInRect(DoubleRect(7, 3, 35, 8.5), "EMISSIONI DI CO<SUB>2</SUB>", 2);
    FFont.setBold(false);
    SetFontHeight(2.9);
    // The unit without "kWh/": the area or volume it refers to.
    const QString u = QString::fromStdString(unit);
    // Units of four characters or fewer leave nothing after the cut and give an empty text.
    const std::string areaUnit = u.size() > 4 ? u.mid(4).toStdString() : std::string();
    DrawTextInRect(DoubleRect(7, 8.5, 35, 13),
                   Fmt1(Report->GetEmissioniCO2()) + " kgCO<SUB>2</SUB>/" + areaUnit + "anno", 2);
    // Ends the green pen of the CO2 box.
    FPen = QPen(Qt::black, 1);

    if (target >= 0) {
        SetSolidBrush(RGBColour(254, 255, 0));
        FFontColour = QColor(50, 124, 0);
        SetFontHeight(3.3);
        FillRectMM(110, 6, 150, 19);
        SetClearBrush();
        FFont.setBold(true);
        DrawTextInRect(DoubleRect(110, 6, 150, 10), "PRESTAZIONE ENERGETICA", 2);
        DrawTextInRect(DoubleRect(110, 10, 150, 14), "RAGGIUNGIBILE", 2);
        FFont.setBold(false);
        SetFontHeight(3.1);
        DrawTextInRect(DoubleRect(110, 15, 150, 18), value(target), 2);
        FFontColour = Qt::black;
    }
}

// Draws a table with one row per class: the class arrow, its limit, and on the right a grey arrow
// pointing at the building's own class with its value. Without a report or any classes the picture
// stays white.
void TPrintImage::DrawClassScale()
{
    if (!Report) return;
    const engine::IUNIClassificazioniPtr scale = Report->GetClassificazioni();
    const int n = ClassCount(scale);
    if (n == 0) return;
    const std::string unit = Report->GetIndexUnit();
    SetFontName("Tahoma");
    FPen = QPen(Qt::black, 1);
    SetSolidBrush(RGBColour(234, 234, 234));
    FillRectMM(3, 3, 133, 87);
    DrawRectangle(3, 3, 133, 87);
    // The rows share 84 mm: eight classes get 10.5 mm each.
    const double C = 84.0 / n;
    for (int i = 1; i <= n; ++i) DrawLine(3, 3 + C * i, 133, 3 + C * i);

    FFont.setBold(true);
    for (int i = 0; i < n; ++i) {
        const engine::IUNIClassificazionePtr cls = ClassAt(scale, i);
        SetFontHeight(4);
        // The arrow keeps 2 mm off the row's upper and lower lines and grows by 3.7 mm per class.
        // The two blanks after the letter hold it away from the tip.
        DrawClassArrow(DoubleRect(5, C * i + 5, 30 + 3.7 * i, C * (i + 1) + 1), cls->GetColore(), true, 1,
                       cls->GetClasse() + "  ", false, true);
        SetFontHeight(3);
        FFontColour = Qt::black;
        std::string text;
        // Every class but the last shows its own upper limit. The last has no upper end, so it
        // shows the limit of the class before it as its lower one, or 0 when it is the only class.
        if (i + 1 < n)
            text = "< " + Fmt1(cls->GetLimite());
        else
            text = "<SYMBOL>\u00B3</SYMBOL> " + (i > 0 ? Fmt1(ClassAt(scale, i - 1)->GetLimite()) : Fmt1(0));
        SetClearBrush();
        DrawTextInRect(DoubleRect(32 + 3.7 * i, C * i + 5, 95, C * (i + 1) + 1), text + " " + unit, 0);
    }

    FFont.setBold(false);
    // An index outside the scale lands on the nearest row, so the arrow always points at an
    // existing class.
    const int k = std::clamp(Report->GetClassIndex(), 0, n - 1);
    // Mirrored, so the tip at 87 mm points left at the row.
    DrawClassArrow(DoubleRect(87, C * k + 2, 131, C * (k + 1) + 4), clNoColour, true, 2, "", true, true);

    const int services = Report->GetClassificationServices();
    // The value follows the classified service: 1 takes heating, 2 hot water, anything else the
    // total.
    const double v = services == 1 ? Report->GetEPHeating() : services == 2 ? Report->GetEPDHW() : Report->GetEPTotal();
    const std::string value = Fmt1(v);
    FFontColour = Qt::black;
    SetClearBrush();
    SetFontHeight(3);
    // Each width is measured at the height in which its text is drawn below, so the font height
    // must change between the two.
    const int U = TextWidth(" " + unit);
    SetFontHeight(9);
    const int V = TextWidth(value);
    // Centres number and unit as one group in the 39 mm from 92 to 131: a group 29 mm wide starts
    // at 97.
    const double M = (39 - ToMillimetres(U + V)) / 2 + 92;
    DrawTextInRect(DoubleRect(M, C * k + 2, 131, C * (k + 1) + 3.5), value, 0);
    SetFontHeight(3);
    DrawTextAt(" " + unit, M + ToMillimetres(V), C * k + 8.4);

    if (services != 2) {
        // The reference is the limit of the fourth class; a scale with fewer classes shows dashes.
        const std::string ref = n > 3 ? Fmt1(ClassAt(scale, 3)->GetLimite()) : std::string("---");
        DrawTextAt("Rif. legislativo = " + ref + " " + unit, 134, 43);
        SetSolidBrush(RGBColour(255, 0, 0));
        // Half a millimetre high around 45 mm. With eight classes that is the line below the
        // fourth row: 3 + 4 * 10.5 = 45.
        FillRectMM(3, 44.75, 133, 45.25);
    }
}

// Finds the class after the last one whose limit lies below the value. With limits 10, 20, 30 and
// 40 a value of 25 gives index 2, exactly 20 gives 1, and 50 is held at 3. The limits are expected
// to ascend. An empty scale, a NaN value or a NaN limit among those looked at gives -1.
int TPrintImage::Class2015Index(const engine::IUNIClassificazioniPtr &AScale, double Value, bool SkipLast)
{
    const int n = ClassCount(AScale);
    if (n == 0 || std::isnan(Value)) return -1;
    // Leaves the last class's limit unread, so a NaN there does no harm; that class is still
    // reached when the limit before it is exceeded.
    const int last = SkipLast ? n - 1 : n;
    int remembered = -1;
    for (int d = 0; d < last; ++d) {
        const double limit = ClassAt(AScale, d)->GetLimite();
        if (std::isnan(limit)) return -1;
        if (limit < Value) remembered = d;
    }
    return std::min(remembered + 1, n - 1);
}

// Draws the class ladder, the panel with the class found and its value, and the nearly-zero-energy
// box. It opens and closes its own canvas, so the image is ready to read afterwards. Without a
// class the panel has no colour and no pointer and shows dashes.
void TPrintImage::DrawClassScale2015(const engine::IUNIClassificazioniPtr &AScale, bool IsNZEB, double Value)
{
    WidthMM = 91;
    HeightMM = 82;
    NewImage();
    try {
        SetFontName("Tw Cen MT");
        // The nearly-zero-energy box.
        SetSolidBrush(RGBColour(0, 128, 0));
        // XToDevice serves as a length here, which works because NewImage sets the offset to 0:
        // 0.25 mm gives 6 pixels.
        SetSolidPen(RGBColour(0, 153, 0), XToDevice(0.25));
        FillRectMM(63, 0, 91, 15);
        DrawRectangle(63, 0, 91, 15);
        SetSolidBrush(RGBColour(255, 255, 255));
        SetSolidPen(RGBColour(0, 0, 0), XToDevice(0.25));
        FillRectMM(82, 2, 89, 8);
        DrawRectangle(82, 2, 89, 8);
        FFontColour = Qt::black;
        SetFontHeight(7);
        FFont.setBold(true);
        if (IsNZEB) {
            SetClearBrush();
            DrawTextInRect(DoubleRect(82, 2, 89, 8), "X", 2);
        }
        FFont.setBold(false);
        FFontColour = Qt::white;
        SetFontHeight(4);
        SetClearBrush();
        DrawTextAt("EDIFICIO", 64, 2);
        DrawTextAt("A ENERGIA", 64, 6);
        DrawTextAt("QUASI ZERO", 64, 10);

        SetFontName("Arial");
        const int n = ClassCount(AScale);
        FPen = QPen(Qt::black, 1);
        for (int d = 0; d < n; ++d) {
            const engine::IUNIClassificazionePtr cls = ClassAt(AScale, d);
            // The rows start at 16 mm and share 60 mm, and each arrow is 5 mm high: with ten
            // classes row 5 runs from 46 to 51.
            const double y1 = 16 + 60.0 * d / n, y2 = 21 + 60.0 * d / n;
            DrawArrow(DoubleRect(0, y1, 7, y2), RGBColour(255, 255, 255), true, false, true);
            FFontColour = Qt::black;
            SetFontHeight(4.5);
            SetClearBrush();
            DrawTextInRect(DoubleRect(0.4, y1, 7, y2), cls->GetClasse(), 0);
            DrawArrow(DoubleRect(7, y1, 13 + 40.0 * d / n, y2), cls->GetColore(), false, false, false);
            SetSolidPen(RGBColour(133, 133, 133), 1);
            // A grey line through the middle of the row, from 1 mm past the arrow's tip to 54 mm,
            // just short of where the pointer's tip lies.
            DrawLine(14 + 40.0 * d / n, 18.5 + 60.0 * d / n, 54, 18.5 + 60.0 * d / n);
        }

        const int K = Class2015Index(AScale, Value);
        const int32_t colour = K >= 0 ? ClassAt(AScale, K)->GetColore() : RGBColour(255, 255, 255);
        if (K >= 0) {
            SetSolidBrush(colour);
            FillRectMM(63, 16, 91, 76);
            // Without an edge the pointer and the panel, both in the class colour, merge into one
            // shape.
            SetClearPen();
            // The same middle as the row's grey line, so the pointer meets its class: index 5 of
            // ten gives 48.5.
            const double yk = 60.0 * K / n + 18.5;
            DrawPolygon({{55, yk}, {59, yk - 6}, {59, yk - 2.5}, {63, yk - 2.5}, {63, yk + 2.5}, {59, yk + 2.5},
                         {59, yk + 6}});
        }
        // Without a class the background is white, so the text must stay dark.
        const bool dark = K >= 0 && IsDarkColour(colour);
        SetClearBrush();
        FFontColour = dark ? QColor(Qt::white) : QColor(Qt::black);
        SetFontHeight(7);
        DrawTextInRect(DoubleRect(63, 19, 91, 26), "CLASSE", 2);
        SetFontHeight(4.5);
        DrawTextInRect(DoubleRect(63, 26, 91, 31), "ENERGETICA", 2);
        FFontColour = dark ? QColor(Qt::white) : QColor(51, 102, 0);
        SetFontHeight(12);
        DrawTextInRect(DoubleRect(63, 33, 91, 42), K >= 0 ? ClassAt(AScale, K)->GetClasse() : "---", 2);

        SetSolidPen(RGBColour(51, 102, 0), 1);
        SetSolidBrush(RGBColour(255, 255, 255));
        FillRectMM(64, 45, 90, 73);
        DrawRectangle(64, 45, 90, 73);
        SetFontName("Tw Cen MT");
        FFontColour = QColor(51, 102, 0);
        SetClearBrush();
        SetFontHeight(6.5);
        DrawTextInRect(DoubleRect(63, 48, 91, 55), "EPgl,nren", 2);
        SetFontHeight(8);
        DrawTextInRect(DoubleRect(63, 56, 91, 63), reports::FormatFloatPattern("#,##0.0", Value), 2);
        SetFontHeight(4);
        DrawTextInRect(DoubleRect(63, 64, 91, 68), "kWh/m\u00B2 anno", 2);

        // An empty scale has no first or last class to take the colours from.
        if (n > 0) {
            SetSolidPen(ClassAt(AScale, 0)->GetColore(), XToDevice(0.6));
            // Two crossed lines of 4 mm make a plus in the first class's colour; the single line
            // further down makes the minus in the last one's.
            DrawLine(17, 11, 21, 11);
            DrawLine(19, 9, 19, 13);
            FFontColour = Qt::black;
            SetFontHeight(3.2);
            DrawTextAt("Pi\u00F9 efficiente", 23, 9.5);
            SetSolidPen(ClassAt(AScale, n - 1)->GetColore(), XToDevice(0.6));
            DrawLine(17, 79, 21, 79);
            DrawTextAt("Meno efficiente", 23, 77.5);
        }
    } catch (...) {
        CloseCanvas();
        throw;
    }
    CloseCanvas();
}

// Draws one arrow over the whole 30 by 14 mm picture, in the colour of the reference value's class
// and with letter and value inside. Like DrawClassScale2015 it opens and closes its own canvas,
// also on failure.
void TPrintImage::DrawReferenceClass(const engine::IUNIClassificazioniPtr &AScale, double Value)
{
    WidthMM = 30;
    HeightMM = 14;
    NewImage();
    try {
        SetFontName("Tw Cen MT");
        SetClearPen();
        // Skips the last limit, unlike the call in DrawClassScale2015.
        const int K = Class2015Index(AScale, Value, true);
        if (K >= 0) {
            const int32_t colour = ClassAt(AScale, K)->GetColore();
            SetSolidBrush(colour);
            // The tip is at the right and the tail is notched by 3 mm; the pen was cleared above,
            // so the arrow has no edge.
            DrawPolygon({{0, 0}, {27, 0}, {30, 7}, {27, 14}, {0, 14}, {3, 7}});
            FFontColour = IsDarkColour(colour) ? QColor(Qt::white) : QColor(Qt::black);
            SetFontHeight(5);
            FFont.setBold(true);
            SetClearBrush();
            DrawTextInRect(DoubleRect(3, 4.5, 27, 9.5),
                           ClassAt(AScale, K)->GetClasse() + " (" + reports::FormatFloatPattern("0.0", Value) + ")",
                           2);
        } else {
            // No reference value: no arrow, only the missing class.
            FFontColour = Qt::black;
            SetFontHeight(5);
            FFont.setBold(true);
            SetClearBrush();
            DrawTextInRect(DoubleRect(3, 4.5, 27, 9.5), "---", 2);
        }
    } catch (...) {
        CloseCanvas();
        throw;
    }
    CloseCanvas();
}

} // namespace kelvo::certificates

/*
 * Paints a diagram's ready-made pixel coordinates onto a white raster, back to front: layer
 * pictures, lines, filled circles, texts, then the three curves. One painter carries pen, brush
 * and antialiasing from step to step, so the order decides both what covers what and how it is
 * drawn. Turning comes last, and the PNG variant encodes that same result.
 */
#include "framework/DiagrammaGlaser.h"

#include "framework/KelvoUtils.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kelvo::framework {

namespace {

using TD = engine::TDiagrammaGlaser;

QColor Colour(TD::TColore c)
{
    switch (c) {
    case TD::Bianco: return Qt::white;
    // Qt::green would be the bright 0,255,0; this is the darker half-intensity green.
    case TD::Verde: return QColor(0, 128, 0);
    case TD::Rosso: return Qt::red;
    case TD::Blu: return Qt::blue;
    case TD::Grigio: return Qt::gray;
    default: return Qt::black;
    }
}

void Line(QPainter &p, const TD::TLinea &l)
{
    // A polyline needs two points, so an empty or one-point curve draws nothing.
    if (l.Punti.size() < 2) return;
    QPen pen(Colour(l.Colore), l.Spessore, l.Punteggiata ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    QPolygon poly;
    for (const TD::TPunto &pt : l.Punti) poly << QPoint(pt.X, pt.Y);
    p.drawPolyline(poly);
}

// A layer's hatch: 1 stretched over the layer, 3 turned by 90 degrees,
// anything else scaled to the layer's width keeping its proportions and
// repeated downwards.
void Layer(QPainter &p, const TD::TImmagine &im)
{
    if (!im.Dati || im.Dati->empty()) return;
    const int w = im.X2 - im.X1, h = im.Altezza;
    // A layer without width or height is skipped before its picture is decoded.
    if (w <= 0 || h <= 0) return;
    const QImage picture = LoadGraphicFromBlob(Bytes(im.Dati->begin(), im.Dati->end()));
    if (picture.isNull()) return;
    const QImage drawn = im.Tipo == 1 ? ResampleGraphic(picture, w, h)
                                      : CreateScaledPng(picture, w, h, false, false, im.Tipo == 3);
    p.drawImage(im.X1, 0, drawn);
}

} // namespace

QImage PaintDiagrammaGlaser(const engine::TDiagrammaGlaser &D)
{
    // A zero-sized QImage is null and cannot be painted on, hence at least 1 x 1.
    QImage image(std::max(D.Width, 1), std::max(D.Height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is converted.
        QPainter p(&image);
        for (const TD::TImmagine &im : D.Immagini) Layer(p, im);
        p.setRenderHint(QPainter::Antialiasing, false);
        for (const TD::TLinea &l : D.Linee) Line(p, l);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const TD::TCerchio &c : D.Cerchi) {
            p.setPen(QPen(Qt::black, 1));
            // The fill hides the lines already drawn beneath the circle.
            p.setBrush(Colour(c.Riempimento));
            p.drawEllipse(QPoint(c.Centro.X, c.Centro.Y), c.Raggio, c.Raggio);
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(Qt::black);
        for (const TD::TTesto &t : D.Testi) {
            QFont font("DejaVu Sans");
            // Qt accepts only pixel sizes above zero.
            font.setPixelSize(std::max(t.AltezzaCarattere, 1));
            p.setFont(font);
            const QString text = QString::fromStdString(t.Testo);
            const int w = p.fontMetrics().horizontalAdvance(text);
            // With X = 100 and a text 20 wide, centred starts at 90, right-aligned at 80,
            // otherwise at 100.
            const int x = t.Allineamento == TD::Centro ? t.X - w / 2 : t.Allineamento == TD::Destra ? t.X - w : t.X;
            // Numbers in circles are centred on their point; labels hang below it.
            const int y = t.Allineamento == TD::Centro ? t.Y + p.fontMetrics().ascent() / 2 - 1 : t.Y + p.fontMetrics().ascent();
            p.drawText(x, y, text);
        }
        for (const TD::TLinea *l : {&D.Temperatura, &D.PressioneSaturazione, &D.PressioneVapore}) Line(p, *l);
    }
    QImage out = image.convertToFormat(QImage::Format_RGB888);
    // Turned only now, so all coordinates above refer to the upright picture.
    return D.Ruotata ? RotateBitmap(out) : out;
}

Bytes DiagrammaGlaserPng(const engine::TDiagrammaGlaser &Diagram) { return PngBytes(PaintDiagrammaGlaser(Diagram)); }

} // namespace kelvo::framework

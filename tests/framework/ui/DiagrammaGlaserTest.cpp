#include "UiTestMain.h"

#include "framework/DiagrammaGlaser.h"

#include <QTest>

using namespace kelvo;
using engine::TDiagrammaGlaser;

class DiagrammaGlaserTest : public QObject {
    Q_OBJECT

    // The saturation pressure falls and the vapour pressure rises across a
    // wall; they cross at x = 120, where the condensation interface is.
    static TDiagrammaGlaser Diagramma(bool ruotata)
    {
        TDiagrammaGlaser d;
        d.Width = 300;
        d.Height = 200;
        d.Ruotata = ruotata;
        d.Linee.push_back({{{120, 0}, {120, 199}}, TDiagrammaGlaser::Nero, 1, false});
        d.PressioneSaturazione = {{{0, 20}, {120, 100}, {299, 180}}, TDiagrammaGlaser::Rosso, 2, false};
        d.PressioneVapore = {{{0, 180}, {120, 100}, {299, 60}}, TDiagrammaGlaser::Blu, 2, false};
        d.Temperatura = {{{0, 40}, {299, 160}}, TDiagrammaGlaser::Verde, 2, false};
        return d;
    }
    static bool Vicino(const QImage &img, int x, int y, QColor c)
    {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor p = img.pixelColor(x + dx, y + dy);
                if (std::abs(p.red() - c.red()) < 60 && std::abs(p.green() - c.green()) < 60 &&
                    std::abs(p.blue() - c.blue()) < 60)
                    return true;
            }
        return false;
    }

private slots:
    void theCurvesCrossAtTheCondensationInterface()
    {
        const QImage img = framework::PaintDiagrammaGlaser(Diagramma(false));
        QCOMPARE(img.size(), QSize(300, 200));
        QCOMPARE(img.format(), QImage::Format_RGB888);
        // Along the interface's line the two pressures meet at one height.
        QVERIFY(Vicino(img, 120, 100, Qt::red) || Vicino(img, 120, 100, Qt::blue));
        // Before it the saturation pressure is above (smaller y), after it below.
        QVERIFY(Vicino(img, 60, 60, Qt::red));
        QVERIFY(Vicino(img, 60, 140, Qt::blue));
        QVERIFY(Vicino(img, 240, 153, Qt::red));
        QVERIFY(Vicino(img, 240, 73, Qt::blue));
        QCOMPARE(img.pixelColor(200, 10), QColor(Qt::white));

        // The PNG holds the same picture.
        const Bytes png = framework::DiagrammaGlaserPng(Diagramma(false));
        QImage back;
        QVERIFY(back.loadFromData(png.data(), int(png.size()), "PNG"));
        QCOMPARE(back.size(), QSize(300, 200));
    }

    void floorsAndRoofsAreTurnedByNinetyDegrees()
    {
        const QImage img = framework::PaintDiagrammaGlaser(Diagramma(true));
        QCOMPARE(img.size(), QSize(200, 300));
    }
};

KELVO_UI_TEST(DiagrammaGlaserTest);
#include "DiagrammaGlaserTest.moc"

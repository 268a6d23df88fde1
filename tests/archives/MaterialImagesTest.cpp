// Material pictures and the shading of grid cells.

#include "ShippedFiles.h"

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

using namespace kelvo;
using namespace kelvo::archives;
using namespace kelvo::archives::testing;

namespace {

QImage Tinta(int w, int h, QColor colore)
{
    QImage i(w, h, QImage::Format_ARGB32);
    i.fill(colore);
    return i;
}

// An 8 x 8 hatch: a black diagonal on white.
QImage Tratteggio()
{
    QImage i = Tinta(8, 8, Qt::white);
    for (int k = 0; k < 8; ++k) i.setPixelColor(k, k, Qt::black);
    return i;
}

Bytes Png(const QImage &image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return Bytes(data.begin(), data.end());
}

TEST(MaterialThumbnail, AnEightByEightHatchFillsTheThumbnailAsAPattern)
{
    const QImage hatch = Tratteggio();
    const QImage t = MaterialThumbnail(hatch);
    ASSERT_EQ(t.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(t.pixelColor(x, y), hatch.pixelColor(x % 8, y % 8)) << x << "," << y;
}

TEST(MaterialThumbnail, OtherPicturesAreScaledAndCentred)
{
    const struct {
        const char *Caso;
        int W, H;
        QRect Area;  // where the picture lands; white elsewhere
    } casi[] = {{"a wider picture: a band across the middle", 100, 50, QRect(0, 16, 64, 32)},
                {"a taller picture: a band down the middle", 50, 100, QRect(16, 0, 32, 64)},
                {"another square picture: stretched", 20, 20, QRect(0, 0, 64, 64)}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        const QImage t = MaterialThumbnail(Tinta(c.W, c.H, Qt::red));
        ASSERT_EQ(t.size(), QSize(64, 64));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(t.pixelColor(x, y), c.Area.contains(x, y) ? QColor(Qt::red) : QColor(Qt::white))
                    << x << "," << y;
    }
    EXPECT_TRUE(MaterialThumbnail(QImage()).isNull());
}

class MaterialImagesArchive : public ShippedFiles {};

TEST_F(MaterialImagesArchive, EachReadablePictureJoinsTheListWithItsRow)
{
    {
        db::SqliteDatabase d;
        d.Open(DataFile(), false, false);
        d.Execute("INSERT INTO Materiali_Immagini (ID, Descrizione, Immagine) VALUES (?, ?, ?)",
                  {Variant(7), Variant("Tratteggio"), Variant(Png(Tratteggio()))});
        d.Execute("INSERT INTO Materiali_Immagini (ID, Descrizione, Immagine) VALUES (?, ?, ?)",
                  {Variant(8), Variant("Illeggibile"), Variant(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'})});
        d.Execute("INSERT INTO Materiali_Immagini (ID, Descrizione, Immagine) VALUES (?, ?, ?)",
                  {Variant(9), Variant("Foto"), Variant(Png(Tinta(100, 50, Qt::red)))});
    }
    TArchiveData archivio(true);
    archivio.Open(DataFile());
    ASSERT_EQ(archivio.ImageListMateriali.size(), 2u) << "the unreadable picture is left out";
    EXPECT_EQ(archivio.ImageListMateriali[0], MaterialThumbnail(Tratteggio()));
    EXPECT_EQ(archivio.ImageListMateriali[1].pixelColor(32, 32), QColor(Qt::red));
    std::vector<std::pair<int, int>> indice;
    for (archivio.adsImmaginiMateriali.First(); !archivio.adsImmaginiMateriali.Eof(); archivio.adsImmaginiMateriali.Next())
        indice.emplace_back(archivio.adsImmaginiMateriali.FieldByName("ID").AsInteger(),
                            archivio.adsImmaginiMateriali.FieldByName("ImmagineID").AsInteger());
    EXPECT_EQ(indice, (std::vector<std::pair<int, int>>{{0, 7}, {1, 9}}));
}

TEST(ScaleColor, EachColourByteIsScaledAndRounded)
{
    const struct {
        TColor Colore;
        double Fattore;
        TColor Atteso;
    } casi[] = {
        {0x00102030, 0.93, 0x000F1E2D},  // 16, 32, 48 -> 15, 30, 45
        {0x000E0A00, 0.25, 0x00040200},  // 3.5 -> 4, 2.5 -> 2: halves to even
        {0x01102030, 1.0, 0x00102030},   // the fourth byte cleared
        {0x00FFFFFF, 0.0, 0x00000000},
    };
    for (const auto &c : casi) EXPECT_EQ(ScaleColor(c.Colore, c.Fattore), c.Atteso) << std::hex << c.Colore;
    // A byte beyond 255 would be another colour: refused, not clipped.
    EXPECT_THROW(ScaleColor(0x000000C8, 1.5), EWarning);
    EXPECT_THROW(ScaleColor(0x00102030, -1), EWarning);
}

TEST(ScaleColor, ASystemColourIsResolvedBeforeScaling)
{
    TSystemColorResolver previous = SetSystemColorResolver(nullptr);
    EXPECT_THROW(ScaleColor(clWindow, 0.93), EAssertionFailed) << "without the desktop's colours";
    SetSystemColorResolver([](TColor c) { return c == clWindow ? TColor(0x00FFFFFF) : TColor(0x00C0C0C0); });
    EXPECT_EQ(ScaleColor(clWindow, 0.93), TColor(0x00EDEDED)) << "the window background darkened, not its index";
    EXPECT_EQ(ScaleColor(clBtnFace, 0.5), TColor(0x00606060));
    SetSystemColorResolver(previous);
}

} // namespace

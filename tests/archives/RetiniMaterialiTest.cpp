// The hatch patterns of materials: one stored row per picture, the preview
// of each fill mode, and the clean-up of the patterns no material uses.

#include "archives/RetiniMateriali.h"

#include "framework/CRC.h"
#include "editor/EdificioProva.h"
#include "framework/dmRetini.h"
#include "lib/db/GenUtilsData.h"

#include <gtest/gtest.h>

using namespace kelvo;
using namespace kelvo::archives;

namespace {

// A 2 x 2 picture: red top left, blue elsewhere.
QImage Quadretti(QColor alto = Qt::red)
{
    QImage i(2, 2, QImage::Format_ARGB32);
    i.fill(Qt::blue);
    i.setPixelColor(0, 0, alto);
    return i;
}

TEST(RetiniMateriali, IlCRCDelRetino)
{
    const char testo[] = "123456789";
    EXPECT_EQ(FormatCRCRetino(framework::BufferCRC32(testo, 9, 0xFFFFFFFFu)), "CBF43926");
    EXPECT_EQ(FormatCRCRetino(0x1A), "0000001A");
    EXPECT_EQ(CRCRetino(Quadretti()), CRCRetino(Quadretti()));
    EXPECT_NE(CRCRetino(Quadretti()), CRCRetino(Quadretti(Qt::green)));
}

TEST(RetiniMateriali, LAnteprimaSecondoIlRiempimento)
{
    // "Affianca" repeats the picture at its size: every even pixel is red.
    const QImage a = AnteprimaRetino(Quadretti(), trAffianca);
    ASSERT_EQ(a.size(), QSize(64, 64));
    EXPECT_EQ(a.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(a.pixelColor(62, 62), QColor(Qt::red));
    EXPECT_EQ(a.pixelColor(63, 63), QColor(Qt::blue));
    // "Adatta" stretches it over the whole square: one red quarter.
    for (int tipo : {trAdatta, trSolaio}) {
        const QImage s = AnteprimaRetino(Quadretti(), tipo);
        ASSERT_EQ(s.size(), QSize(64, 64));
        // Scaled smoothly: the colours blend only near the middle.
        EXPECT_TRUE(s.pixelColor(60, 60).blue() > 200 && s.pixelColor(60, 60).red() < 50) << tipo;
        EXPECT_TRUE(s.pixelColor(4, 4).red() > 200 && s.pixelColor(4, 4).blue() < 50) << tipo;
    }
    // A wide picture keeps its proportions, centred: white bands above and below.
    QImage largo(4, 1, QImage::Format_ARGB32);
    largo.fill(Qt::black);
    const QImage c = AnteprimaRetino(largo, trAdatta);
    EXPECT_EQ(c.pixelColor(32, 2), QColor(Qt::white));
    EXPECT_EQ(c.pixelColor(32, 32), QColor(Qt::black));
    EXPECT_EQ(c.pixelColor(32, 61), QColor(Qt::white));
}

struct RetiniArchivio : editor::testing::EdificioProva {
    framework::TArchiveKelvo *user = nullptr;
    void SetUp() override
    {
        EdificioProva::SetUp();
        user = manager->GetUserArchiveKelvo();
        ASSERT_NE(user, nullptr);
    }
    int Righe() { return db::LookupValue(user->Connection, "SELECT Count(*) FROM Materiali_Retini").AsInteger(); }
};

TEST_F(RetiniArchivio, DueMaterialiConLaStessaImmagineUnaSolaRiga)
{
    db::TDataSet &r = user->Retini->Materiali_Retini;
    const int prima = Righe();
    const Variant id = ScriviRetino(r, Quadretti(), trAffianca);
    EXPECT_EQ(Righe(), prima + 1);
    // The same picture again, with another fill mode: the same row, rewritten.
    EXPECT_EQ(ScriviRetino(r, Quadretti(), trAdatta), id);
    EXPECT_EQ(Righe(), prima + 1);
    EXPECT_EQ(db::LookupValue(user->Connection, "SELECT Tipo FROM Materiali_Retini WHERE ID = ?", id).AsInteger(),
              trAdatta);
    EXPECT_EQ(db::LookupValue(user->Connection, "SELECT CRC FROM Materiali_Retini WHERE ID = ?", id).AsString(),
              CRCRetino(Quadretti()));
    EXPECT_NE(ScriviRetino(r, Quadretti(Qt::green), trAffianca), id);
    EXPECT_EQ(Righe(), prima + 2);
    EXPECT_THROW(ScriviRetino(r, QImage(), trAffianca), EWarning);
    EXPECT_EQ(Righe(), prima + 2);
}

TEST_F(RetiniArchivio, SvuotaSoloIRetiniNonUtilizzati)
{
    db::TDataSet &r = user->Retini->Materiali_Retini;
    db::ExecSQLParams(user->Connection, "DELETE FROM Materiali_Retini WHERE ID NOT IN (SELECT ID_Retino FROM "
                                        "Materiali WHERE ID_Retino IS NOT NULL)");
    EXPECT_FALSE(HaRetiniNonUtilizzati(user->Connection));
    const Variant usato = ScriviRetino(r, Quadretti(), trAffianca);
    ScriviRetino(r, Quadretti(Qt::green), trAffianca);
    db::ExecSQLParams(user->Connection, "INSERT INTO Materiali (ParentID, Posizione, Tipo, Nome, ID_Retino) VALUES "
                                        "(NULL, 1, 49, 'Mattone', ?)",
                      usato);
    ASSERT_TRUE(HaRetiniNonUtilizzati(user->Connection));
    EXPECT_EQ(SvuotaRetiniNonUtilizzati(user->Connection), 1);
    EXPECT_FALSE(HaRetiniNonUtilizzati(user->Connection));
    EXPECT_FALSE(db::LookupValue(user->Connection, "SELECT ID FROM Materiali_Retini WHERE ID = ?", usato).IsNull());
}

} // namespace

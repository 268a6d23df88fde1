// The "Scala immagine" dialog on the offscreen platform.

#include "UiTestMain.h"

#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "wordprocessor/ui/dlgResampleImage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kelvo;
using namespace kelvo::wordprocessor;
using kelvo::wordprocessor::ui::TResampleImageForm;

namespace {

// Paints in RGB32 first and converts at the end, because setPixel() takes a colour only in
// direct-colour formats; in Format_Mono it would expect a colour table index. The channels wrap at
// 256, so pictures wider than that repeat the ramp.
QImage Picture(int w, int h, QImage::Format f = QImage::Format_RGB32)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return img.convertToFormat(f);
}

// Gives the picture as the bytes of a complete file, so that a test enters the form through
// LoadFromStream() and its decoding instead of LoadGraphic().
QByteArray Encoded(const QImage &img, const char *format)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return bytes;
}

// The source size in pixels that is Cm centimetres on this screen.
int Pixels(const TResampleImageForm &f, double Cm) { return int(std::lround(Cm / 2.54 * f.Rules().DpiX)); }

// Collects the texts in list order; the tests select filters by index, so the order matters as
// much as the names.
QStringList Entries(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i) l << c->itemText(i);
    return l;
}

} // namespace

// Each test slot builds its own form, so no size, filter or check box state passes from one to the
// next. The slot ending in _data feeds its rows to the slot of the same name.
class ResampleImageFormTest : public QObject {
    Q_OBJECT
private slots:
    void optimumUnderTheMaximum_data()
    {
        QTest::addColumn<bool>("fix");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("fixed ratio") << true << 0.8;
        QTest::newRow("free") << false << 1.0;
    }
    // A picture of 20 x 10 cm meets a maximum of 16 x 24 cm. The width must shrink by 16 / 20 =
    // 0.8; the height fits already and takes the 0.8 only when the ratio is fixed, else it keeps
    // 1.0.
    void optimumUnderTheMaximum()
    {
        QFETCH(bool, fix);
        QFETCH(double, scaleY);
        TResampleImageForm f;
        f.SetMaxSize(16, 24);
        const int w = Pixels(f, 20), h = Pixels(f, 10);
        f.LoadGraphic(Picture(w, h));
        QVERIFY(f.ExceedsLimits());
        // Set before CalculateOptimum(), whose height scale depends on the box.
        f.cbFixRatio->setChecked(fix);
        f.CalculateOptimum(true);
        QCOMPARE(f.GetPixelSize().cx, int(std::lround(0.8 * w)));
        QCOMPARE(f.GetPixelSize().cy, int(std::lround(scaleY * h)));
        // A real reduction also selects a filter; withinTheMaximum() shows the counterpart, where
        // nothing shrinks and rfNone stays.
        QCOMPARE(f.GetFilterKind(), uint8_t(rfLanczos3));
        QCOMPARE(f.cbFilterType->currentText(), QString("Lanzcos"));
        const auto r = f.GetResult();
        QVERIFY(r);
        QCOMPARE(r->Width(), f.GetPixelSize().cx);
    }

    void withinTheMaximum()
    {
        TResampleImageForm f;
        f.SetMaxSize(16, 24);
        f.LoadFromStream(Encoded(Picture(Pixels(f, 10), Pixels(f, 5)), "PNG"));
        QVERIFY(!f.ExceedsLimits());
        const TSize before = f.GetPixelSize();
        f.CalculateOptimum(true);
        QCOMPARE(f.GetPixelSize().cx, before.cx);
        QCOMPARE(f.GetPixelSize().cy, before.cy);
        QCOMPARE(f.GetFilterKind(), uint8_t(rfNone));
    }

    // One size seen in both units: width 200 of 400 pixels gives 200 x 300 / 400 = 150 for the
    // height, and both are 50 percent. Switching the unit converts the edits without changing the
    // picture size.
    void percentAndPixels()
    {
        TResampleImageForm f;
        f.LoadFromStream(Encoded(Picture(400, 300), "BMP"));
        f.Prepare(1, false);
        QCOMPARE(f.edSrcWidth->EditValue().AsFloat(), 400.0);
        f.edWidth->SetEditValue(Variant(200.0));  // the height follows
        QCOMPARE(f.edHeight->EditValue().AsFloat(), 150.0);
        f.cbUM->setCurrentIndex(1);
        QCOMPARE(f.edWidth->EditValue().AsFloat(), 50.0);
        QCOMPARE(f.edHeight->EditValue().AsFloat(), 50.0);
        f.cbUM->setCurrentIndex(0);
        QCOMPARE(f.edWidth->EditValue().AsFloat(), 200.0);
        QCOMPARE(f.edHeight->EditValue().AsFloat(), 150.0);
        // Percent with fixed ratio: the height takes the typed width.
        f.cbUM->setCurrentIndex(1);
        f.edWidth->SetEditValue(Variant(30.0));
        QCOMPARE(f.edHeight->EditValue().AsFloat(), 30.0);
        // The pixel size comes from the source, not from the earlier 200 x 150: 30 percent of 400
        // x 300 is 120 x 90.
        QCOMPARE(f.GetPixelSize().cx, 120);
        QCOMPARE(f.GetPixelSize().cy, 90);
    }

    void centimetres()
    {
        TResampleImageForm f;
        f.LoadGraphic(Picture(400, 300));
        f.Prepare(2, false);
        f.cbFixRatio->setChecked(false);
        // 2.54 cm are one inch, so the width in pixels must equal the resolution, whatever screen
        // the test runs on. With the ratio released the height stays at 300.
        f.edWidthMM->SetEditValue(Variant(2.54));
        QCOMPARE(f.GetPixelSize().cx, int(std::lround(f.Rules().DpiX)));
        QCOMPARE(f.GetPixelSize().cy, 300);
        if (f.Rules().DpiX == 96) QCOMPARE(f.edWidth->EditValue().AsFloat(), 96.0);
        QCOMPARE(f.edMem->EditValue().AsFloat(),
                 double(TResampleImageRules::MemorySizeKB(f.GetPixelSize().cx, 300, 24)));
    }

    void oneBitFilters()
    {
        TResampleImageForm f;
        f.LoadGraphic(Picture(64, 32, QImage::Format_Mono));
        QCOMPARE(Entries(f.cbFilterType),
                 QStringList({"<Nessuno>", "Nero su sfondo Bianco", "Bianco su sfondo nero"}));
        QVERIFY(f.cbFilterType->isEnabled());
        // A height of 0 sets no limit. At 96 dpi the 64 pixels are about 1.7 cm wide, so the 1 cm
        // maximum really asks for a reduction.
        f.SetMaxSize(1, 0);
        f.CalculateOptimum(true);
        QCOMPARE(f.GetFilterKind(), uint8_t(rfNone));  // no Lanczos for 1-bit pictures
        f.cbFilterType->setCurrentIndex(2);
        QCOMPARE(f.GetFilterKind(), uint8_t(rfMonoWhiteOnBlack));
        const auto r = f.GetResult();
        QVERIFY(r);
        QCOMPARE(int(r->PixelFormat()), int(pf1bit));
        // A colour picture offers the full list.
        f.LoadGraphic(Picture(8, 8));
        QCOMPARE(f.cbFilterType->count(), 8);
        QCOMPARE(f.cbFilterType->currentIndex(), 0);
    }

    // Execute() blocks in its own event loop, so the user's steps are queued before it and run
    // once the dialog is open. The single expected message comes from OK; the preview with a zero
    // width just clears the image.
    void zeroSizeKeepsTheDialogOpen()
    {
        TResampleImageForm f;
        f.LoadGraphic(Picture(40, 30));
        QStringList shown;
        bool previewCleared = false;
        const auto previous = framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &m) {
            shown << m.Text;
            return QMessageBox::Ok;
        });
        QTimer::singleShot(0, &f, [&] {
            f.edWidth->SetEditValue(Variant(0.0));
            f.btnPreviewClick();
            previewCleared = f.PreviewImage().isNull();  // cleared, not computed
            f.btnOKClick();
            QVERIFY(f.isVisible());
            f.edWidth->SetEditValue(Variant(20.0));  // the height follows again
            f.btnOKClick();
        });
        // Ends the dialog if the steps above did not close it: Execute() then returns false and
        // the test fails instead of hanging.
        QTimer::singleShot(3000, &f, [&] { f.reject(); });
        const bool ok = f.Execute(1, false);
        // Restored before the checks, because a failing QCOMPARE leaves the function at once and
        // the handler refers to local variables.
        framework::ui::SetMessageHandler(previous);
        QCOMPARE(shown, QStringList({"Dimensioni non valide."}));
        QVERIFY(previewCleared);
        QVERIFY(ok);
        QCOMPARE(f.GetPixelSize().cx, 20);
        QCOMPARE(f.GetPixelSize().cy, 15);
        QVERIFY(f.GetResult());
    }

    void previewFollowsTheSize()
    {
        TResampleImageForm f;
        f.LoadGraphic(Picture(100, 50));
        f.Prepare(1, false);
        QCOMPARE(f.PreviewImage().size(), QSize(100, 50));
        f.show();
        f.edWidth->SetEditValue(Variant(40.0));
        // An edit only starts the timer; the new preview appears when it fires, which needs the
        // running event loop of the QTRY macro below.
        QVERIFY(f.PreviewTimer->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(f.PreviewImage().size(), QSize(40, 20), 3000);
        QVERIFY(!f.PreviewTimer->isActive());
        // Without automatic update the button does it.
        f.cbPreviewAuto->click();
        QVERIFY(f.btnPreview->isEnabled());
        f.edWidth->SetEditValue(Variant(10.0));
        // With the automatic update off an edit must leave the timer alone, and the button
        // computes 10 x 5 directly.
        QVERIFY(!f.PreviewTimer->isActive());
        f.btnPreviewClick();
        QCOMPARE(f.PreviewImage().size(), QSize(10, 5));
    }

    void sizeBeyondTheMemory()
    {
        TResampleImageForm f;
        f.LoadGraphic(Picture(40, 30));
        f.Prepare(1, false);
        QStringList shown;
        const auto previous = framework::ui::SetMessageHandler([&](const framework::ui::TMessageRequest &m) {
            shown << m.Text;
            return QMessageBox::Ok;
        });
        f.edWidth->SetEditValue(Variant(1000000.0));  // 1000000 x 750000 pixels
        // 1000000 pixels of 3 bytes times 750000 rows, divided by 1024. The result is above
        // 2147483647, so it also shows that the memory figure is not held in a signed 32-bit
        // number.
        QCOMPARE(f.edMem->EditValue().AsFloat(), 2197265625.0);
        f.btnPreviewClick();
        framework::ui::SetMessageHandler(previous);
        QCOMPARE(shown, QStringList({"Immagine troppo grande: la memoria non è sufficiente."}));
        QVERIFY(f.PreviewImage().isNull());
    }

    void unreadablePicture()
    {
        TResampleImageForm f;
        // Empty data counts as no picture and raises nothing, unlike the two calls below, whose
        // bytes cannot be decoded.
        f.LoadFromStream(QByteArray());  // nothing
        QVERIFY(!f.GetResult());
        QVERIFY_THROWS_EXCEPTION(EWarning, f.LoadFromStream(QByteArray("not a picture")));
        QVERIFY_THROWS_EXCEPTION(EWarning, f.LoadFromStream(QByteArray("\x89PNG broken", 11)));
    }
};

KELVO_UI_TEST(ResampleImageFormTest);
#include "ResampleImageFormTest.moc"

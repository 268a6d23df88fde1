// The windows that hold a plan or 3D view on a computer without OpenGL: each
// opens with the reason in place of its view, tells it once, and what the user
// enters there is still kept. The driver is made to refuse; where the display
// truly has no OpenGL (QT_XCB_GL_INTEGRATION=none), its own answer stands.

#include "FinestraEdificioProva.h"
#include "LayoutEditorProva.h"
#include "UiTestMain.h"

#include "cad/ui/CADGLCanvas.h"
#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "framework/ui/qxEdit.h"
#include "layout/KelvoLayoutStorage.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoShapes.h"
#include "layout/ui/dlgLayoutBackground.h"
#include "layout/ui/frmEdificio3D.h"
#include "layout/ui/frmEdificioLayout.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvo;
using namespace kelvo::cad;
using namespace kelvo::layout;
using namespace kelvo::layout::ui;
using namespace kelvo::layout::ui::testing;
using kelvo::editor::ui::TEdificioLayoutFrame;

namespace {

// No rendering context to be had, for one test.
struct NoOpenGL {
    NoOpenGL()
    {
        if (GLUnavailable().empty())
            GLDriverHooks().CreateContext = [](QOpenGLContext &) { return false; };
    }
    ~NoOpenGL() { GLDriverHooks() = {}; }
    NoOpenGL(const NoOpenGL &) = delete;
    NoOpenGL &operator=(const NoOpenGL &) = delete;
};

const QString kNoDevice = QString::fromUtf8(kGLNoFormat);

struct DocumentoSenzaGL : kelvo::editor::ui::testing::FinestraEdificio {
    TEdificioLayoutForm *Editor()
    {
        if (!Focus(document::tree::kLayout))
            return nullptr;
        auto *p = PaginaCorrente<TEdificioLayoutFrame>();
        return p ? p->Editor() : nullptr;
    }
};

int CountWalls(TCADDocument &doc)
{
    int n = 0;
    for (int i = 0; i < doc.GetShapeCount(); ++i)
        n += dynamic_cast<TCADWall *>(doc.GetShape(i)) != nullptr;
    return n;
}

// The view a window holds in place of its canvas: shown, with the reason on it, and no OpenGL widget
// anywhere in the window.
bool ShowsWhy(QWidget *window, QWidget *view)
{
    auto *placeholder = dynamic_cast<TCADGLPlaceholder *>(view);
    if (!placeholder) {
        qWarning("no placeholder in place of the canvas");
        return false;
    }
    if (!window->findChildren<QOpenGLWidget *>().isEmpty()) {
        qWarning("an OpenGL widget in the window");
        return false;
    }
    return placeholder->isVisible() && placeholder->text() == kNoDevice;
}

class LayoutWithoutOpenGLTest : public QObject {
    Q_OBJECT
private slots:
    void theEditorShowsWhyInPlaceOfThePlanAndTheDrawingStillSaves()
    {
        NoOpenGL noGL;
        Programma programma;
        DocumentoSenzaGL d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        QVERIFY(!e->CADCanvas());
        QVERIFY(ShowsWhy(d.window, e->CanvasView()));
        Settle();
        QCOMPARE(programma.TakeAsked(), QStringList{kNoDevice});

        // The drawing commands of the keyboard find no view and do no harm; the page's typing is committed by
        // moving the focus to the view's place.
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F9})
            QTest::keyClick(e->CanvasView(), key);
        Wall(e, 0, 0, 6, 0);
        Wall(e, 6, 0, 6, 4);
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsEdit));
        d.window->btnConfirm->trigger();
        Settle();
        QCOMPARE(int(d.doc->Tree.State()), int(db::dsBrowse));

        // Hidden and shown again (another node, then back): the user is not told twice.
        QVERIFY(d.Focus(101));
        e = d.Editor();
        QVERIFY(e);
        QVERIFY(programma.TakeAsked().count(kNoDevice) <= 1);

        QVERIFY(kelvo::editor::ui::testing::Riapri(programma, d, "senza_opengl.kel"));
        TEdificioLayoutForm *again = d.Editor();
        QVERIFY(again);
        QCOMPARE(CountWalls(again->CADDocument()), 2);
        QCOMPARE(again->CurrentOutline()->Floor->GetWallCount(), 2);
        QVERIFY(ShowsWhy(d.window, again->CanvasView()));
    }

    void theBackgroundDialogLoadsAndAppliesWithoutItsView()
    {
        NoOpenGL noGL;
        Programma programma;
        DocumentoSenzaGL d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Settle();
        programma.TakeAsked();
        QTemporaryDir dir;
        const QString picture = dir.filePath("pianta.png");
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        model::TKelvoFloor *floor = e->CurrentBackground()->Floor;
        {
            TLayoutBackground dialog(e);
            dialog.Prepare(e->Model(), e->CurrentBackground());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            Settle();
            QVERIFY(!dialog.CADCanvas);
            QVERIFY(ShowsWhy(&dialog, dialog.CanvasView));
            QCOMPARE(programma.TakeAsked(), QStringList{kNoDevice});

            QVERIFY(dialog.LoadFile(picture));
            // Picking on the view is not offered; the values are typed instead.
            QVERIFY(dialog.btnClear->isEnabled());
            QVERIFY(!dialog.btnSelectScale->isEnabled());
            QVERIFY(!dialog.btnCalcOrigin->isEnabled());
            dialog.btnSelectScale->click();
            dialog.edScale->SetEditValue(Variant(0.05));
            dialog.MoveOrigin({40, 30, 0});
            dialog.btnApplyClick();
            QVERIFY(!dialog.btnApply->isEnabled());
        }
        QVERIFY(!floor->Background.IsEmpty());
        QCOMPARE(floor->Background.Scale, 0.05);
        QCOMPARE(floor->Background.Left, 40.0);
        QVERIFY(programma.TakeAsked().isEmpty());
    }

    void the3DViewShowsWhyAndTheModelStillExports()
    {
        NoOpenGL noGL;
        Programma programma;
        DocumentoSenzaGL d;
        TEdificioLayoutForm *e = d.Editor();
        QVERIFY(e);
        Wall(e, 0, 0, 6, 0);
        Wall(e, 6, 0, 6, 4);
        Wall(e, 6, 4, 0, 4);
        Wall(e, 0, 4, 0, 0);
        Settle();
        programma.TakeAsked();

        TEdificio3DForm form(nullptr, d.doc);
        QVERIFY(!form.glCanvas);
        QVERIFY(form.Prepare());
        form.resize(1000, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        Settle();
        QVERIFY(ShowsWhy(&form, form.glView));
        // The commands that move the view have none to move.
        form.ViewButtons[0]->Click();
        form.ViewButtonClick(9);
        form.btnShowTrasmittanze->setChecked(true);
        form.btnShowTrasmittanze->Click();
        form.tbFloorPropertiesChange();
        form.hide();
        form.show();
        Settle();
        QCOMPARE(programma.TakeAsked(), QStringList{kNoDevice});

        QTemporaryDir dir;
        programma.NextFile = dir.filePath("edificio.dxf");
        form.btnEsportaDXF->Click();
        Settle();
        QCOMPARE(programma.TakeAsked(), QStringList{"Layout esportato con successo"});
        QVERIFY(QFileInfo(dir.filePath("edificio.dxf")).size() > 0);
    }
};

} // namespace

KELVO_UI_TEST(LayoutWithoutOpenGLTest);
#include "LayoutWithoutOpenGLTest.moc"

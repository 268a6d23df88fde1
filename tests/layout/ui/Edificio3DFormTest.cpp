// The 3D view of the building on Mesa's software renderer under a virtual X
// display: the empty layout, views and orbit, the floor cut, the legend and
// the DXF export. Without a display the tests skip themselves.

#include "LayoutFixtures.h"
#include "cad/ui/CADGLCanvas.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/qxRibbon.h"
#include "layout/ui/frmEdificio3D.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace kelvo;
using namespace kelvo::layout::model;
using namespace kelvo::layout::model::test;
using kelvo::layout::ui::TEdificio3DForm;
namespace fw = kelvo::framework::ui;

namespace {

QApplication *App()
{
    static int argc = 1;
    static char name[] = "test_layout_ui";
    static char *argv[] = {name, nullptr};
    static QApplication *app = nullptr;
    if (!app) {
        const char *display = std::getenv("DISPLAY");
        if (!display || !*display)
            return nullptr;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        app = new QApplication(argc, argv);
    }
    return app;
}

struct Edificio3D : ::testing::Test {
    TKelvoManager m;
    TKelvo3DProjectData data;
    std::vector<fw::TMessageRequest> messages;
    fw::TMessageHandler previous;
    fw::TFileDialogHandler previousFiles;
    QString savedName;

    void SetUp() override
    {
        if (!App())
            GTEST_SKIP() << "no X display";
        previous = fw::SetMessageHandler([this](const fw::TMessageRequest &r) {
            messages.push_back(r);
            return QMessageBox::Ok;
        });
        previousFiles = fw::SetFileDialogHandler([this](const fw::TFileDialogRequest &) { return savedName; });
        data.Strutture[1] = {0.5, 0.3};
        data.Strutture[3] = {0.3, 0.2};
        data.Finestre[10] = {1.2 * 1.5, 1.2 * 0.9, 1.8, 0, 0};
    }
    void TearDown() override
    {
        if (!App())
            return;
        fw::SetMessageHandler(previous);
        fw::SetFileDialogHandler(previousFiles);
    }
    // Two floors of a 4 x 3 m box with a window; a roof on the top one when asked.
    void Building(int floors, bool roof)
    {
        m.BeginUpdate();
        for (int i = 0; i < floors; ++i) {
            TKelvoFloor *f = m.GetFloor(m.AddFloor());
            f->Descrizione = i == 0 ? "Piano terra" : "Piano " + std::to_string(i);
            f->SetQuota(3.3 * i);
            if (i > 0)
                f->SetPavimento(1, uetsSolaio, 0.3);
            Box(*f, 0, 0, 4, 3, 0.3);
            f->GetWall(0)->AddWallItem(TWallItemClass::Window, {10, 0, 0}, 1.3, 1.2);
            f->AddRoom(G(1, 1));
        }
        m.EndUpdate();
        if (roof) {
            TKelvoFloor *top = m.GetFloor(floors - 1);
            TKelvoRoofPoints s;
            s.Points = {G(-0.3, -0.3), G(4.3, -0.3), G(4.3, 3.3), G(-0.3, 3.3)};
            const double z = top->Quota() + 2.8;
            s.Heights = {z, z, z + 1, z + 1};
            s.Fixed = {0, 1, 2};
            m.BeginUpdate();
            top->AddRoof(s, 3, 0.2);
            m.EndUpdate();
        }
    }
    static void Show(TEdificio3DForm &form)
    {
        form.resize(1100, 750);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
};

TEST_F(Edificio3D, EmptyLayoutWarnsAndShowsNothing)
{
    m.AddFloor();
    TEdificio3DForm form(nullptr, &m, data);
    EXPECT_FALSE(form.Prepare());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QString::fromUtf8("Il layout è vuoto."));
    EXPECT_EQ(messages[0].Type, fw::TMsgDlgType::Warning);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.CADDocument().GetShapeCount(), 0);
    EXPECT_TRUE(form.Manager3D().TrasmittanzeUsate.empty());
}

TEST_F(Edificio3D, ViewsOrbitAndTheFloorCut)
{
    Building(2, true);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Rappresentazione 3D dell'edificio"));
    EXPECT_GT(form.CADDocument().GetShapeCount(), 6);
    Show(form);

    // Free orbit as the window opens; a fixed view releases it.
    form.ViewButtons[9]->setChecked(true);
    form.ViewButtonClick(9);
    EXPECT_EQ(form.CADDocument().State(), cad::stOrbit);
    const int zooms = form.ZoomCount;
    form.ViewButtons[0]->Click();
    EXPECT_EQ(form.CADDocument().State(), cad::stIdle);
    EXPECT_FALSE(form.ViewButtons[9]->isChecked());
    EXPECT_EQ(form.ZoomCount, zooms + 1);
    EXPECT_DOUBLE_EQ(form.glCanvas->Camera().Direction().Z, 1);
    // The view already shown does not zoom again.
    form.ViewButtons[0]->Click();
    EXPECT_EQ(form.ZoomCount, zooms + 1);
    form.ViewButtons[5]->Click();
    EXPECT_EQ(form.ZoomCount, zooms + 2);
    EXPECT_EQ(form.ViewButtons[5]->toolTip(), QStringLiteral("SO assonometrico"));

    // Opening the floor popup leaves orbit.
    form.ViewButtons[9]->setChecked(true);
    form.ViewButtonClick(9);
    ASSERT_TRUE(form.edSelectFloor->isEnabled());
    EXPECT_EQ(form.edSelectFloor->text(), QStringLiteral("<Nessuno>"));
    form.ShowFloorPopup();
    EXPECT_EQ(form.CADDocument().State(), cad::stIdle);
    EXPECT_FALSE(form.ViewButtons[9]->isChecked());

    // The slider: the top floor opens up, then the floor below.
    EXPECT_EQ(form.tbFloor->minimum(), 0);
    EXPECT_EQ(form.tbFloor->maximum(), 2);
    const TKelvoFloor *top = m.GetFloor(1);
    auto shown = [&](const TKelvoFloor *f, int kind) {
        for (int i = 0; i < form.CADDocument().GetShapeCount(); ++i)
            if (auto *s = dynamic_cast<TKelvoShape3D *>(form.CADDocument().GetShape(i)))
                if (s->Floor == f && s->Kind == kind)
                    return s->Visible();
        return true;
    };
    form.tbFloor->setValue(1);
    EXPECT_EQ(form.edSelectFloor->text(), QStringLiteral("Piano 1"));
    EXPECT_FALSE(shown(top, skRoofs));
    EXPECT_TRUE(shown(top, skWalls));
    form.tbFloor->setValue(2);
    EXPECT_EQ(form.edSelectFloor->text(), QStringLiteral("Piano terra"));
    EXPECT_FALSE(shown(top, skWalls));
    EXPECT_FALSE(shown(top, skFloorSlab));
    EXPECT_TRUE(shown(m.GetFloor(0), skWalls));
    const QImage floorPicture = form.pbFloor->grab().toImage();
    EXPECT_FALSE(floorPicture.isNull());
    form.Panel1->hide();
    form.tbFloor->setValue(0);
    EXPECT_TRUE(shown(top, skRoofs));
}

// The middle row of the slider's thumb at a value, as the style draws it, in the picture's rows.
int ThumbRow(const QSlider &slider, int value, const QWidget &picture)
{
    QStyleOptionSlider opt;
    opt.initFrom(&slider);
    opt.orientation = slider.orientation();
    opt.minimum = slider.minimum();
    opt.maximum = slider.maximum();
    opt.sliderPosition = value;
    opt.sliderValue = value;
    opt.upsideDown = !slider.invertedAppearance();  // a vertical slider's own sense
    opt.tickPosition = slider.tickPosition();
    opt.tickInterval = slider.tickInterval();
    opt.singleStep = slider.singleStep();
    opt.pageStep = slider.pageStep();
    const QRect r = slider.style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, &slider);
    return picture.mapFrom(slider.parentWidget(), slider.mapToParent(r.center())).y();
}

// The lowest row holding the cut plane's maroon: its front edge.
int CutFrontRow(const QImage &picture)
{
    for (int y = picture.height() - 1; y >= 0; --y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(0x80, 0, 0))
                return y;
    return -1;
}

TEST_F(Edificio3D, EachThumbOfTheFloorSliderSitsAtItsLevelInThePicture)
{
    struct TCase {
        int Floors;
        bool Roof;
    };
    for (const TCase c : {TCase{3, true}, TCase{3, false}, TCase{2, true}, TCase{6, true}}) {
        SCOPED_TRACE(std::to_string(c.Floors) + (c.Roof ? " floors with a roof" : " floors without roof"));
        m.Clear();
        Building(c.Floors, c.Roof);
        TEdificio3DForm form(nullptr, &m, data);
        ASSERT_TRUE(form.Prepare());
        Show(form);
        form.ShowFloorPopup();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Panel1));
        EXPECT_EQ(form.tbFloor->minimum(), c.Roof ? 0 : 1);
        EXPECT_EQ(form.tbFloor->maximum(), c.Floors);
        int previous = -1;
        for (int v = form.tbFloor->minimum(); v <= form.tbFloor->maximum(); ++v) {
            SCOPED_TRACE("value " + std::to_string(v));
            form.tbFloor->setValue(v);
            const int edge = CutFrontRow(form.pbFloor->grab().toImage());
            ASSERT_GE(edge, 0);
            EXPECT_GT(edge, previous);  // lower floors lower in the picture
            previous = edge;
            EXPECT_NEAR(ThumbRow(*form.tbFloor, v, *form.pbFloor), edge, 1);
        }
        if (const char *dir = std::getenv("KELVO_SHOTS_DIR")) {
            form.tbFloor->setValue(form.tbFloor->minimum() + 1);
            QTest::qWait(50);
            form.screen()->grabWindow(0).save(QString::fromUtf8(dir) + QStringLiteral("/floor-slider-%1%2.png")
                                                  .arg(c.Floors)
                                                  .arg(c.Roof ? "-roof" : ""));
        }
        // The whole slider stays inside the popup.
        EXPECT_GE(form.tbFloor->geometry().top(), 0);
        EXPECT_LE(form.tbFloor->geometry().bottom(), form.Panel1->height());
        form.Panel1->hide();
    }
}

TEST_F(Edificio3D, OneFloorWithoutCoverHasNoCut)
{
    Building(1, false);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    EXPECT_FALSE(form.edSelectFloor->isEnabled());
}

TEST_F(Edificio3D, TransmittanceLegend)
{
    Building(1, true);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    Show(form);
    EXPECT_FALSE(form.pbLegenda->isVisible());
    QImage plain = form.glCanvas->grabFramebuffer();
    form.btnShowTrasmittanze->setChecked(true);
    form.btnShowTrasmittanze->Click();
    EXPECT_TRUE(form.Manager3D().ShowTrasmittanze);
    EXPECT_TRUE(form.pbLegenda->isVisible());
    QApplication::processEvents();
    QImage coloured = form.glCanvas->grabFramebuffer();
    EXPECT_NE(plain, coloured) << "the faces take their transmittance colours";
    // One swatch per value, in the ramp's colours, under the title.
    const QImage legend = form.pbLegenda->grab().toImage();
    const auto &values = form.Manager3D().TrasmittanzeUsate;
    ASSERT_GE(values.size(), 2u);
    const double step = LegendStep(form.pbLegenda->height(), int(values.size()));
    for (size_t i = 0; i < values.size(); ++i) {
        const int y = int((double(i) + 0.5) * step) + 64;
        const cad::TColor c = values.ColorOf(values[i]);
        EXPECT_EQ(legend.pixelColor(20, y), QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF))) << i;
    }
    form.btnShowTrasmittanze->setChecked(false);
    form.btnShowTrasmittanze->Click();
    EXPECT_FALSE(form.pbLegenda->isVisible());
}

TEST_F(Edificio3D, ExportsTheModelToDXF)
{
    Building(1, true);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    QTemporaryDir dir;
    // A cancelled save dialog writes nothing and says nothing.
    savedName.clear();
    form.btnEsportaDXF->Click();
    EXPECT_TRUE(messages.empty());
    savedName = dir.filePath("edificio.dxf");
    form.btnEsportaDXF->Click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Layout esportato con successo"));
    EXPECT_EQ(messages[0].Type, fw::TMsgDlgType::Information);
    std::ifstream in(savedName.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    const std::string dxf = text.str();
    EXPECT_NE(dxf.find("AC1018"), std::string::npos) << "an R2004 file";
    EXPECT_NE(dxf.find("3DFACE"), std::string::npos);
}

TEST_F(Edificio3D, NearerFacesHideFartherOnes)
{
    Building(1, true);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    Show(form);
    // From above the roof hides the floor slab and the wall caps under it.
    form.ViewButtons[0]->Click();
    QApplication::processEvents();
    const QImage img = form.glCanvas->grabFramebuffer();
    const QColor centre = img.pixelColor(img.width() / 2, img.height() / 2);
    EXPECT_EQ(centre, QColor(0x80, 0, 0)) << centre.name().toStdString();
    // From the south the window's glass lies over the wall.
    form.ViewButtons[3]->Click();
    QApplication::processEvents();
    const QImage front = form.glCanvas->grabFramebuffer();
    int bluish = 0;
    for (int y = 0; y < front.height(); y += 4)
        for (int x = 0; x < front.width(); x += 4) {
            const QColor c = front.pixelColor(x, y);
            bluish += c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
        }
    EXPECT_GT(bluish, 20);
}

// A new project has no ceiling structure: the ceiling open to the sky has no thickness and lies
// on the walls' tops. It covers them evenly, with no stripes of the tops showing through.
TEST_F(Edificio3D, AnOpenCeilingWithoutThicknessCoversTheWallTopsEvenly)
{
    Building(1, false);
    TEdificio3DForm form(nullptr, &m, data);
    ASSERT_TRUE(form.Prepare());
    Show(form);
    for (int view : {5, 6, 7, 8}) {  // the four oblique views
        SCOPED_TRACE(view);
        form.ViewButtons[size_t(view)]->Click();
        QApplication::processEvents();
        const QImage img = form.glCanvas->grabFramebuffer();
        if (const char *dir = std::getenv("KELVO_3D_SHOTS"))
            img.save(QString::fromUtf8(dir) + QStringLiteral("/ceiling-%1.png").arg(view));
        // Along the middle of each wall's top, 3 m up, clear of the corners, of the tops' edges and
        // of the lines across the south wall's top where its window's lintel ends (x 1.0 and 2.2).
        const double mid = -0.15, top = 3.0;
        std::vector<kelvo::cad::TVector3> points;
        for (double t = 0.5; t <= 3.5; t += 0.05) {
            if (std::fabs(t - 1.0) > 0.2 && std::fabs(t - 2.2) > 0.2)
                points.push_back({t, mid, top});
            points.push_back({t, 3 - mid, top});
        }
        for (double t = 0.5; t <= 2.5; t += 0.05) {
            points.push_back({mid, t, top});
            points.push_back({4 - mid, t, top});
        }
        int ceiling = 0, other = 0;
        for (const kelvo::cad::TVector3 &p : points) {
            const kelvo::cad::TPoint c = form.glCanvas->WorldToClient(p);
            if (c.X < 0 || c.Y < 0 || c.X >= img.width() || c.Y >= img.height())
                continue;
            const QColor px = img.pixelColor(c.X, c.Y);
            (px == QColor(0x80, 0x80, 0x80) ? ceiling : other) += 1;
        }
        EXPECT_GT(ceiling, 100);
        EXPECT_EQ(other, 0) << "points of the wall tops showing other than the ceiling";
    }
}

TEST_F(Edificio3D, ShowBuildingOpensMaximisedInFreeOrbit)
{
    Building(1, false);
    TEdificio3DForm form(nullptr, &m, data);
    bool seen = false;
    QTimer::singleShot(0, &form, [&] {
        seen = true;
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(form.CADDocument().State(), cad::stOrbit);
        EXPECT_TRUE(form.ViewButtons[9]->isChecked());
        form.reject();
    });
    form.ShowBuilding();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(messages.empty());
}

} // namespace

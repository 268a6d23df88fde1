// The floor plans printed and exported: the shapes prepared and restored,
// the floors printed, the pictures, the dialog's states, the DXF export.

#include "TestPaths.h"
#include "cad/CADDevice.h"
#include "cad/CADDocument.h"
#include "cad/CADLayers.h"
#include "cad/CADShape.h"
#include "framework/AppConf.h"
#include "framework/ui/Dialogs.h"
#include "layout/KelvoManager.h"
#include "layout/KelvoPrintLayout.h"
#include "layout/KelvoShapes.h"
#include "layout/dmStampaLayout.h"
#include "layout/ui/dlgStampaLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using namespace kelvo;
using kelvo::layout::IKelvoPrintShape;
namespace fw = kelvo::framework::ui;

namespace {

// Gives the process its single QApplication, made at the first call or taken over if one exists
// already. It is never deleted, so widgets and images of later tests can count on it.
QApplication *App()
{
    // Static because QApplication keeps references to argc and argv for as long as it lives;
    // locals would be gone after the first call.
    static int argc = 1;
    static char name[] = "test_layout_print";
    static char *argv[] = {name, nullptr};
    static QApplication *app = nullptr;
    if (!app && QApplication::instance())
        app = qobject_cast<QApplication *>(QApplication::instance());
    if (!app) {
        // Done before the constructor, which is where Qt chooses its platform. A value set by the
        // caller is respected.
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = new QApplication(argc, argv);
    }
    return app;
}

// A floor-plan shape as the print sees it: a filled square of its colour.
class TPlanShape : public cad::TCADShape, public IKelvoPrintShape {
public:
    TPlanShape(cad::TCADDocument *doc, TRole role, cad::TColor colour) : cad::TCADShape(doc), Role(role), Colour(colour)
    {
    }
    TRole PrintRole() const override { return Role; }
    // The print's requests are only recorded here; the tests read Filled and Power to see what the
    // print asked of each shape.
    void SetFillObjects(bool v) override { Filled = v; }
    int PrintZoneID() const override { return Zone; }
    std::string PrintRoomName() const override { return Name; }
    void SetPotenzaDispersa(double w) override { Power = w; }
    void PaintOverlay(cad::TCADDevice &d, const cad::TMatrix4 &) override
    {
        // This brush fills with style 0 and leaves the inside clear with style 1, the opposite of
        // Qt's NoBrush and SolidPattern.
        d.Brush.SetStyle(Filled ? 0 : 1);
        d.Brush.SetColor({Colour, 255});
        d.Pen.SetColor({Colour, 255});
        // The corners are relative to the shape, from 0 to its size; the position comes from the
        // bounds given in Add.
        const cad::TVector3 s = DocSize();
        d.DrawPolygon({{0, 0, 0}, {s.X, 0, 0}, {s.X, s.Y, 0}, {0, s.Y, 0}}, 4, 0, false);
    }
    TRole Role;
    // Red is in the low byte and blue in the high one: 0x0000FF is red, 0xFF0000 blue, 0x00FFFF
    // yellow.
    cad::TColor Colour;
    bool Filled = true;
    int Zone = 0;
    std::string Name;
    // -1 means that no power is shown, the state expected again after a restore.
    double Power = -1;
};

// Layer 0 with the compass; floor 1 a wall and a room; floor 2 only its
// background; floor 3 a single wall.
struct LayoutPrint : ::testing::Test {
    cad::TCADDocument doc;
    // Plain pointers, to look at the shapes during a test; the fixture itself never deletes them.
    TPlanShape *compass = nullptr, *wall1 = nullptr, *room = nullptr, *background2 = nullptr, *wall3 = nullptr;
    std::vector<fw::TMessageRequest> messages;
    fw::TMessageHandler previous;
    fw::TFileDialogHandler previousFiles;
    // The answer to every file dialog. Empty stands for a cancelled one.
    QString savedName;
    QTemporaryDir work;
    std::unique_ptr<framework::TAppConf> conf;

    // Puts a square on a layer, with x as its left edge and y starting at 0: (0, 10) covers 0 to
    // 10 both ways. Shapes added later lie over earlier ones, which the roof test depends on.
    TPlanShape *Add(int layer, IKelvoPrintShape::TRole role, cad::TColor colour, double x, double size)
    {
        auto *s = new TPlanShape(&doc, role, colour);
        s->SetDocBounds({x, 0, 0}, {size, size, 0});
        doc.AddShape(s);
        s->SetLayer(doc.Layers().GetLayer(layer));
        return s;
    }
    void SetUp() override
    {
        App();
        // The shipped templates, and the reports' output in the test's folder.
        for (auto [name, value] : {std::pair{"KELVO_DATA_DIR", (std::string(KELVO_SOURCE_DIR) + "/data")},
                                   std::pair{"TMPDIR", work.path().toStdString()}}) {
            const char *old = std::getenv(name);
            // The old value is copied before setenv, which may invalidate the pointer from getenv.
            // An empty optional records that the variable was not set at all, which differs from
            // an empty text.
            savedEnv.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
        conf = std::make_unique<framework::TAppConf>(work.filePath("settings.ini").toStdString());
        // Only a plain pointer is handed over, so TearDown sets it back to null before conf is
        // destroyed.
        framework::SetAppConf(conf.get());
        // Messages are collected and answered with Ok, so no box waits for a user. The handler
        // captures this, so it must not outlive the test.
        previous = fw::SetMessageHandler([this](const fw::TMessageRequest &r) {
            messages.push_back(r);
            return QMessageBox::Ok;
        });
        previousFiles = fw::SetFileDialogHandler([this](const fw::TFileDialogRequest &) { return savedName; });
        // Layer 0 is there from the start and holds no floor. The loop adds layers 1 to 3, so
        // "Piano primo" is layer 2.
        doc.Layers().GetLayer(0)->SetName("0");
        for (const char *name : {"Piano terra", "Piano primo", "Piano secondo"})
            doc.Layers().AddLayer()->SetName(name);
        // Black, but only 1 x 1, so it cannot outweigh a floor's colour in MainColour.
        compass = Add(0, IKelvoPrintShape::prOther, 0x000000, -5, 1);
        wall1 = Add(1, IKelvoPrintShape::prOther, 0x0000FF, 0, 10);  // red
        // It covers 2 to 7, inside the wall's 0 to 10 and in the same red, so floor 1 has one main
        // colour.
        room = Add(1, IKelvoPrintShape::prRoom, 0x0000FF, 2, 5);
        room->Zone = 7;
        room->Name = "Soggiorno";
        Add(1, IKelvoPrintShape::prOutlineManager, 0x0000FF, 0, 0);
        background2 = Add(2, IKelvoPrintShape::prBackground, 0x00FF00, 0, 20);
        wall3 = Add(3, IKelvoPrintShape::prOther, 0xFF0000, 0, 4);  // blue
        // This layer and the range below are the state that building the pictures must leave as it
        // was.
        doc.SetCurrentLayer(2, 0);
        doc.SetRange({{-50, -50, 0}, {50, 50, 0}});
    }
    void TearDown() override
    {
        fw::SetMessageHandler(previous);
        fw::SetFileDialogHandler(previousFiles);
        framework::SetAppConf(nullptr);
        // A variable that did not exist before is removed again, not left empty.
        for (const auto &[name, value] : savedEnv)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv;
    int CurrentLayer() { return doc.Layers().IndexOf(doc.Layers().Current()); }
    // The state after any print or export, a cancelled one included: background visible, shapes
    // filled, no power shown.
    void ExpectRestored()
    {
        EXPECT_TRUE(background2->Visible());
        for (TPlanShape *s : {wall1, room, wall3})
            EXPECT_TRUE(s->Filled);
        EXPECT_DOUBLE_EQ(room->Power, -1);
    }
};

// The colour covering most of a picture, white left out.
QColor MainColour(const Bytes &png)
{
    QImage img;
    // If the picture cannot be read the image has no pixels, the loops do nothing and white is
    // returned.
    EXPECT_TRUE(img.loadFromData(png.data(), int(png.size()), "PNG"));
    std::map<QRgb, int> count;
    // One pixel in 49 is enough to find the main colour and keeps large pictures quick.
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                ++count[img.pixel(x, y)];
    QRgb best = qRgb(255, 255, 255);
    int n = 0;
    // The comma joins both assignments under the if. On a tie the lower colour value wins, since
    // the map is sorted and the test is strict.
    for (auto [c, k] : count)
        if (k > n)
            best = c, n = k;
    return QColor(best);
}

TEST_F(LayoutPrint, FloorsPrintedInLayerOrder)
{
    const cad::TBox range = doc.Range();
    // colours and floors run in parallel, one entry for each expected picture. With all set, the
    // current layer does not decide which floors print.
    struct Case {
        bool all, empty;
        int current;
        std::vector<QColor> colours;
        std::vector<std::string> floors;  // each picture's title
    } cases[] = {
        {true, false, 2, {Qt::red, Qt::blue}, {"Piano terra", "Piano secondo"}},
        {true, true, 2, {Qt::red, Qt::green, Qt::blue}, {"Piano terra", "Piano primo", "Piano secondo"}},
        {false, false, 2, {}, {}},  // the current floor is empty
        {false, true, 2, {Qt::green}, {"Piano primo"}},
        {false, false, 3, {Qt::blue}, {"Piano secondo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.all << c.empty << c.current);
        doc.SetCurrentLayer(c.current, 0);
        const std::vector<layout::TLayoutPicture> pictures = layout::BuildLayoutPictures(doc, c.all, c.empty, true);
        // An assertion that stops the test, because the loop below uses the index in both expected
        // lists.
        ASSERT_EQ(pictures.size(), c.colours.size());
        for (size_t i = 0; i < pictures.size(); ++i) {
            EXPECT_EQ(MainColour(pictures[i].Picture), c.colours[i]) << i;
            EXPECT_EQ(pictures[i].Floor, c.floors[i]) << i;
        }
        // The function moves through layers and ranges as it draws; both have to be back
        // afterwards.
        EXPECT_EQ(CurrentLayer(), c.current);
        EXPECT_TRUE(cad::BoxEqual(doc.Range(), range));
    }
    EXPECT_TRUE(layout::IsFloorLayerEmpty(doc, 2));
    EXPECT_FALSE(layout::IsFloorLayerEmpty(doc, 1));
    // Without backgrounds a floor of only a background has no range.
    EXPECT_TRUE(cad::BoxEqual(layout::FloorLayerRange(doc, 2, false), cad::TBox{}));
    // The wall ends at 0 + 10 and the room at 2 + 5 = 7, so the wall decides the maximum.
    EXPECT_DOUBLE_EQ(layout::FloorLayerRange(doc, 1, true).Max.X, 10);
}

// A roof over the top floor's plan prints as its outline: the wall under it
// shows; on screen it is filled again afterwards.
TEST_F(LayoutPrint, ARoofPrintsAsItsOutlineOverThePlan)
{
    // It spans -1 to 5 and so covers the whole wall from 0 to 4. Filled, it would hide the blue
    // entirely; as an outline it leaves the blue as the main colour.
    TPlanShape *roof = Add(3, IKelvoPrintShape::prRoof, 0x00FFFF, -1, 6);  // yellow, over the wall
    layout::TLayoutPrintOptions o;
    layout::PrepareLayoutShapes(doc, o, nullptr);
    EXPECT_FALSE(roof->Filled);
    EXPECT_TRUE(wall3->Filled);
    doc.SetCurrentLayer(3, 0);
    // The pictures show the shapes in their prepared state, so the restore has to come after this
    // call.
    const std::vector<layout::TLayoutPicture> pictures = layout::BuildLayoutPictures(doc, false, false, true);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(MainColour(pictures[0].Picture), QColor(Qt::blue));
    layout::RestoreLayoutShapes(doc);
    EXPECT_TRUE(roof->Filled);
}

// A floor's background drawing (lines, as DXF and DWG drawings are read)
// prints with the floor when the backgrounds are asked for, over the rooms:
// a print gives their translucent fills as opaque colours.
TEST_F(LayoutPrint, AFloorsBackgroundDrawingPrintsWithIt)
{
    layout::model::TKelvoManager model;
    layout::model::TKelvoFloor *floor = model.GetFloor(model.AddFloor());
    layout::model::TBackground &b = floor->Background;
    b.Alpha = 127;
    b.Scale = 1;
    b.Width = b.Height = 8;
    b.ExtentX = b.ExtentY = 0;
    // The bound is inclusive: nine lines, for 0 to 8.
    for (int i = 0; i <= 8; ++i)
        b.AddLine(i, 0, i, 8, i);  // a fan of lines over 8 x 8 m
    auto *shape = new layout::TCADBackground(&doc);
    shape->Floor = floor;
    doc.AddShape(shape);
    shape->SetLayer(doc.Layers().GetLayer(3));
    // Called once the shape has its floor, from whose background the extent comes.
    shape->UpdateBounds();
    // Added after the drawing, so in plain order its fill would cover the lines.
    Add(3, IKelvoPrintShape::prRoom, 0x00FF00, 0, 8);  // a room's fill over the whole drawing
    doc.SetCurrentLayer(3, 0);
    const std::vector<layout::TLayoutPicture> pictures = layout::BuildLayoutPictures(doc, false, false, true);
    ASSERT_EQ(pictures.size(), 1u);
    QImage img;
    ASSERT_TRUE(img.loadFromData(pictures[0].Picture.data(), int(pictures[0].Picture.size()), "PNG"));
    // Inside the room (its edges left out), the lines over its fill.
    QRect drawn;
    // Starts from a null rectangle, which a union ignores, and grows to the box around all pixels
    // that are not white.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                drawn |= QRect(x, y, 1, 1);
    // A fifth is cut from every side: a box 500 pixels wide loses 100 at the left and 100 at the
    // right.
    const QRect inside = drawn.adjusted(drawn.width() / 5, drawn.height() / 5, -drawn.width() / 5, -drawn.height() / 5);
    int lines = 0;
    // Each pixel that is not the pure green of the fill adds one; with the lines hidden under the
    // fill the sum would stay near zero.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            lines += img.pixel(x, y) != qRgb(0, 255, 0);
    EXPECT_GT(lines, 100);
    // The document belongs to the fixture and outlives the local model, so the shape pointing to
    // the model's floor is taken out before the model goes.
    doc.RemoveShape(shape);
}

TEST_F(LayoutPrint, ShapesPreparedAndRestored)
{
    layout::TLayoutPrintOptions o;
    o.Sfondo = false;
    o.FillObjects = false;
    o.PotenzaDispersa = true;
    int asked = 0;
    // The callback stands in for the calculation: it receives the room's zone and name and returns
    // its power, or nothing if there is none.
    layout::PrepareLayoutShapes(doc, o, [&](int zone, const std::string &name) -> std::optional<double> {
        ++asked;
        EXPECT_EQ(zone, 7);
        EXPECT_EQ(name, "Soggiorno");
        return 1234.5;
    });
    // One call, for the only shape with the room role; walls, background and compass are not asked
    // about.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(background2->Visible());
    EXPECT_FALSE(wall1->Filled);
    EXPECT_DOUBLE_EQ(room->Power, 1234.5);
    layout::RestoreLayoutShapes(doc);
    ExpectRestored();
    // Without the option no power is shown, nor asked.
    o.PotenzaDispersa = false;
    layout::PrepareLayoutShapes(doc, o, [&](int, const std::string &) -> std::optional<double> {
        ++asked;
        return 1.0;
    });
    // Still 1 from the first pass: although a callback is given, it must not be called with the
    // option off.
    EXPECT_EQ(asked, 1);
    EXPECT_DOUBLE_EQ(room->Power, -1);
}

TEST_F(LayoutPrint, DialogStatesAndPrint)
{
    layout::ui::TStampaLayoutForm form;
    // The last argument chooses between printing (false) and DXF export (true). The null first
    // argument leaves no source for the dissipated power, so its box is disabled.
    form.Prepare(nullptr, &doc, false);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Stampa del layout"));
    EXPECT_EQ(form.BtnOk->text(), QStringLiteral("Stampa"));
    EXPECT_FALSE(form.ckPotenzaDispersa->isEnabled()) << "no calculation engine loaded";
    EXPECT_TRUE(form.rbCorrente->isChecked());
    form.rbTutti->setChecked(true);
    form.ckPianiVuoti->setChecked(true);
    form.ckSfondo->setChecked(false);
    int images = -1;
    bool hiddenWhilePrinting = false;
    std::string output;
    // Takes the place of showing the report. The report is owned by this lambda and destroyed at
    // its end, so everything needed from it is read in here.
    form.ShowReport = [&](std::unique_ptr<layout::TStampaLayout> report) {
        images = report->Images.RecordCount();
        // Must be looked at during the callback: the shapes are restored by the time BtnOkClick
        // returns.
        hiddenWhilePrinting = !background2->Visible();
        EXPECT_EQ(report->GetTemplateName(), "layout.rtf");
        // The shipped template: one picture a floor, each on its own page.
        report->CreateReport();
        std::ifstream in(report->GetOutputFileName(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
    };
    form.BtnOkClick();
    // Three floors, since empty ones are asked for: layer 2 counts even with its only shape, the
    // background, hidden.
    EXPECT_EQ(images, 3);
    EXPECT_TRUE(hiddenWhilePrinting);
    auto count = [&](const std::string &what) {
        int n = 0;
        for (size_t at = output.find(what); at != std::string::npos; at = output.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("\\pict"), 3);
    EXPECT_EQ(count("LAYOUT DELL'EDIFICIO"), 3);
    // Each page names its floor, in order.
    size_t at = 0;
    for (const char *floor : {"Piano terra", "Piano primo", "Piano secondo"}) {
        // Each search starts where the previous name was found, so the names must appear in this
        // order. After a miss the position is npos and the later searches fail too.
        at = output.find(floor, at);
        EXPECT_NE(at, std::string::npos) << floor;
    }
    ExpectRestored();

    layout::ui::TStampaLayoutForm exportForm;
    exportForm.Prepare(nullptr, &doc, true);
    EXPECT_EQ(exportForm.windowTitle(), QStringLiteral("Esportazione in DXF"));
    EXPECT_EQ(exportForm.BtnOk->text(), QStringLiteral("Esporta"));
}

TEST_F(LayoutPrint, ExportToDXF)
{
    QTemporaryDir dir;
    layout::ui::TStampaLayoutForm form;
    form.Prepare(nullptr, &doc, true);
    form.rbTutti->setChecked(true);
    form.ckFillObjects->setChecked(false);
    // Cancelled: nothing written, nothing said, the shapes restored.
    savedName.clear();
    // savedName is empty, which the form receives as a cancelled file dialog.
    form.BtnOkClick();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    ExpectRestored();

    savedName = dir.filePath("layout.dxf");
    // The same form runs a second time, so a cancelled export must leave it usable with its
    // options unchanged.
    form.BtnOkClick();
    // Exactly one message in total, as the cancelled run added none; it also guards the access to
    // messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Layout esportato con successo"));
    ExpectRestored();
    std::ifstream in(savedName.toStdString());
    std::stringstream text;
    text << in.rdbuf();
    const std::string dxf = text.str();
    // The format version code that a DXF file carries in its header.
    EXPECT_NE(dxf.find("AC1018"), std::string::npos);
    // The floors are looked for by layer name. "Piano primo" is not, since it has only a
    // background and empty floors were not asked for.
    for (const char *layer : {"Piano terra", "Piano secondo"})
        EXPECT_NE(dxf.find(layer), std::string::npos) << layer;
}

} // namespace

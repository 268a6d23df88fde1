// "Impostazioni del disegno": tabs by the elements shown, plane axes, change tracking, object-snap kinds.

#include "RecordingDevice.h"
#include "cad/ui/CADSetupForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdlib>

using namespace kelvo::cad;
using namespace kelvo::cad::test;

namespace {

struct AppReady {
    AppReady()
    {
        static int argc = 1;
        static char name[] = "test_cad_setup";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance()) {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
            new QApplication(argc, argv);  // lives until the program ends
        }
    }
};

struct FormFixture : ::testing::Test {
    FormFixture()
    {
        device.SetDocument(&doc);
        device.SetClientSize(200, 200);
    }
    AppReady app;
    TCADDocument doc;
    TRecordingDevice device;
};

constexpr TCADShowElements kAll = ShowBit(vePageSetup) | ShowBit(veSnap) | ShowBit(veGrid) | ShowBit(veOSnap) |
                                  ShowBit(veOptions);

} // namespace

TEST_F(FormFixture, TabsFollowTheElementsShown)
{
    const struct {
        TCADShowElements e;
        int pages;
        bool grid, snap;
    } cases[] = {
        {ShowBit(vePageSetup) | ShowBit(veOptions), 2, false, false},
        {kAll, 4, true, true},
        {static_cast<TCADShowElements>(kAll & ~ShowBit(veGrid)), 4, false, true},
        {ShowBit(veGrid), 1, true, false},
    };
    for (const auto &c : cases) {
        TCADSetupForm form;
        form.Prepare(&doc, 0, nullptr, c.e);
        EXPECT_EQ(form.VisiblePageCount(), c.pages) << c.e;
        EXPECT_EQ(!form.GridCheck()->isHidden(), c.grid) << c.e;
        EXPECT_EQ(!form.SnapGroup()->isHidden(), c.snap) << c.e;
    }
}

TEST_F(FormFixture, APlaneEditsTwoCoordinatesNamedAfterItsAxes)
{
    const struct {
        TCADPlaneType type;
        const char *a, *b;
    } cases[] = {{TCADPlaneType::planeXZ, "X", "Z"}, {TCADPlaneType::planeYZ, "Y", "Z"}, {TCADPlaneType::planeXY, "X", "Y"}};
    doc.SetRange(TBox{{1, 2, 3}, {11, 22, 33}});
    for (const auto &c : cases) {
        TCADPlane plane(c.type, 0);
        TCADSetupForm form;
        form.Prepare(&doc, 0, &plane, kAll);
        EXPECT_EQ(form.AxisLabel(0)->text().toStdString(), c.a);
        EXPECT_EQ(form.AxisLabel(1)->text().toStdString(), c.b);
        EXPECT_TRUE(form.OriginEdit(2)->isHidden());
        EXPECT_TRUE(form.SizeEdit(2)->isHidden());
    }
    TCADPlane xz(TCADPlaneType::planeXZ, 0);
    TCADSetupForm form;
    form.Prepare(&doc, 0, &xz, kAll);
    EXPECT_EQ(form.OriginEdit(1)->value(), 3);
    EXPECT_EQ(form.SizeEdit(1)->value(), 30);
}

TEST_F(FormFixture, OkWithoutChangesAppliesNothing)
{
    TCADSetupForm form;
    form.Prepare(&doc, 0, nullptr, kAll);
    EXPECT_FALSE(form.ApplyButton()->isEnabled());
    form.ClickOk();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(form.Applied());
}

TEST_F(FormFixture, UncheckedKindsLeaveAnEmptySetAndCustomKindsAreLost)
{
    TCADOSnapParams p;
    p.Assign(doc.OSnapParams());
    p.SetAllowOSnap(OSnapBit(ohtEnd) | OSnapBit(ohtCustom1));
    doc.SetOSnapParams(p);
    {
        TCADSetupForm form;
        form.Prepare(&doc, 2, nullptr, kAll);
        EXPECT_TRUE(form.KindCheck(0)->isChecked());
        form.KindCheck(1)->setChecked(true);
        EXPECT_TRUE(form.ApplyButton()->isEnabled());
        form.ClickOk();
        EXPECT_TRUE(form.Applied());
        EXPECT_EQ(doc.OSnapParams().AllowOSnap(), OSnapBit(ohtEnd) | OSnapBit(ohtMid));
    }
    TCADSetupForm form;
    form.Prepare(&doc, 2, nullptr, kAll);
    for (int i = 0; i < 6; ++i)
        form.KindCheck(i)->setChecked(false);
    form.ClickOk();
    EXPECT_EQ(doc.OSnapParams().AllowOSnap(), 0);
}

TEST_F(FormFixture, ApplyThenCancelStillReportsTheAppliedChanges)
{
    TCADSetupForm form;
    bool done = false;
    QTimer::singleShot(0, &form, [&] {
        form.SnapEdit()->setValue(2.5);
        form.ApplyButton()->click();
        EXPECT_FALSE(form.ApplyButton()->isEnabled());
        form.CancelButton()->click();
        done = true;
    });
    EXPECT_TRUE(form.Execute(&doc, 1, nullptr, kAll));
    EXPECT_TRUE(done);
    EXPECT_EQ(doc.SnapSize, 2.5);
}

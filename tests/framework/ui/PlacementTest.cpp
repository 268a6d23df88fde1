/*
 * Checks that a window placement stored outside the usable screen area is corrected at the next
 * start. The program runs once to reveal its forms file and the window's class name, is stopped,
 * gets a made-up geometry written into that file, and starts again.
 */
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/ui/frmDocumentBase.h"

#include <QDir>
#include <QScreen>
#include <QSettings>
#include <QTest>

using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::TestProgram;

class PlacementTest : public QObject {
    Q_OBJECT
private slots:
    void aStoredPlacementOffTheWorkAreaComesBackInside_data()
    {
        QTest::addColumn<QRect>("stored");
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // As large as the work area but moved down by 20, so the bottom edge lies 20 pixels
        // outside.
        QTest::newRow("below the bottom") << QRect(work.left(), work.top() + 20, work.width(), work.height());
        QTest::newRow("right of the screen") << QRect(work.right() - 100, work.top() + 10, 600, 400);
        QTest::newRow("larger than the screen") << QRect(work.left() - 50, work.top() - 50, work.width() + 300,
                                                         work.height() + 300);
    }
    void aStoredPlacementOffTheWorkAreaComesBackInside()
    {
        QFETCH(QRect, stored);
        TestProgram program;
        program.Start();
        const QString forms = program.main->FormsIniFileName();
        const QString group = DocumentFormByIndex(0)->metaObject()->className();
        // Stopped before the file is changed, so that nothing saved on closing can overwrite the
        // made-up placement.
        program.Stop();
        {
            QWidget probe;
            probe.setGeometry(stored);
            // The QSettings object writes its values out at the latest when destroyed, so the
            // block has to end before the second Start().
            QSettings storage(forms, QSettings::IniFormat);
            storage.beginGroup(group);
            storage.setValue("Geometry", probe.saveGeometry());
        }
        program.Start();
        const QRect work = DocumentFormByIndex(0)->screen()->availableGeometry();
        // The frame geometry includes the title bar and borders, so these must fit as well.
        QVERIFY2(work.contains(DocumentFormByIndex(0)->frameGeometry()),
                 qPrintable(QString("%1,%2 %3x%4")
                                .arg(DocumentFormByIndex(0)->x())
                                .arg(DocumentFormByIndex(0)->y())
                                .arg(DocumentFormByIndex(0)->width())
                                .arg(DocumentFormByIndex(0)->height()) + QString(" work %1x%2 state %3").arg(work.width()).arg(work.height()).arg(int(DocumentFormByIndex(0)->windowState()))));
    }
};

KELVO_UI_TEST(PlacementTest);
#include "PlacementTest.moc"

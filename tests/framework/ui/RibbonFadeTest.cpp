#include "UiTestMain.h"

#include "framework/ui/qxRibbon.h"
#include "framework/ui/qxRibbonFade.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

using namespace kelvo::framework::ui;

class RibbonFadeTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { TqxFadeLevel::SetAnimationsEnabled(true); }

    void theHighlightFadesInFourFramesAndOutMoreSlowly()
    {
        TqxFadeLevel::SetAnimationsEnabled(true);
        TqxFadeLevel fade;
        QSignalSpy frames(&fade, &TqxFadeLevel::Changed);
        fade.SetHover(true);
        QVERIFY(fade.Running());
        QCOMPARE(fade.Interval(), TqxFadeLevel::kFadeInMs);
        QCOMPARE(fade.Frame(), 0);
        QTRY_COMPARE(fade.Frame(), TqxFadeLevel::kFadeFrames);
        QCOMPARE(frames.count(), 4);
        QVERIFY(!fade.Running());
        QCOMPARE(fade.Level(), 1.0);

        frames.clear();
        fade.SetHover(false);
        QCOMPARE(fade.Interval(), TqxFadeLevel::kFadeOutMs);
        QTRY_COMPARE(fade.Frame(), 0);
        QCOMPARE(frames.count(), 4);

        // Leaving half-way turns round from where it is.
        fade.SetHover(true);
        QTRY_VERIFY(fade.Frame() >= 2);
        fade.SetHover(false);
        const int reached = fade.Frame();
        frames.clear();
        QTRY_COMPARE(fade.Frame(), 0);
        QCOMPARE(frames.count(), reached);
    }

    void withoutAnimationsTheHighlightComesAtOnce()
    {
        TqxFadeLevel::SetAnimationsEnabled(false);
        TqxFadeLevel fade;
        fade.SetHover(true);
        QVERIFY(!fade.Running());
        QCOMPARE(fade.Frame(), TqxFadeLevel::kFadeFrames);
        fade.SetHover(false);
        QCOMPARE(fade.Frame(), 0);
    }

    void everyPartOfTheRibbonFadesUnderTheMouse()
    {
        TqxFadeLevel::SetAnimationsEnabled(false);
        TqxRibbon ribbon;
        TqxRibbonTab *tab = ribbon.AddTab("Home");
        ribbon.AddTab("Strumenti");
        TqxRibbonGroup *group = tab->AddGroup("Documento");
        QToolButton *button = group->AddItem(new TqxBarItem("Salva", &ribbon), true);
        ribbon.resize(600, 140);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));

        for (QWidget *part : {static_cast<QWidget *>(button), static_cast<QWidget *>(group),
                              static_cast<QWidget *>(ribbon.ApplicationButton())}) {
            auto *fade = part->findChild<TqxHoverFade *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(fade);
            QCOMPARE(fade->geometry(), part->rect());
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), part->mapToGlobal(QPointF(2, 2)));
            QApplication::sendEvent(part, &enter);
            QCOMPARE(fade->Fade().Frame(), TqxFadeLevel::kFadeFrames);
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(part, &leave);
            QCOMPARE(fade->Fade().Frame(), 0);
        }

        auto *tabs = ribbon.findChild<QTabBar *>();
        auto *tabFade = tabs->findChild<TqxTabHoverFade *>();
        QVERIFY(tabFade);
        QTest::mouseMove(tabs, tabs->tabRect(1).center());
        QTRY_COMPARE(tabFade->HoveredTab(), 1);
        QCOMPARE(tabFade->Fade(1).Frame(), TqxFadeLevel::kFadeFrames);
        QTest::mouseMove(tabs, tabs->tabRect(0).center());
        QTRY_COMPARE(tabFade->HoveredTab(), 0);
        QCOMPARE(tabFade->Fade(1).Frame(), 0);
    }
};

KELVO_UI_TEST(RibbonFadeTest);
#include "RibbonFadeTest.moc"

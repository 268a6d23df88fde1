#include "UiTestMain.h"

#include "framework/ui/frmZoom.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using kelvo::framework::ui::TZoomForm;

class ZoomFormTest : public QObject {
    Q_OBJECT

    static void Type(TZoomForm &form, const QString &text)
    {
        QLineEdit *edit = form.edZoom->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static QList<QRadioButton *> Checked(TZoomForm &form)
    {
        QList<QRadioButton *> on;
        for (QRadioButton *b : {form.rb200, form.rb100, form.rb75, form.rbOnePage, form.rbTwoPages, form.rbPageWidth})
            if (b->isChecked()) on << b;
        return on;
    }

private slots:
    void theModeOrThePercentIsShownAtTheStart_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("givenMode");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole page") << 1 << 120 << 1 << "";
        QTest::newRow("two pages") << 2 << 120 << 2 << "";
        QTest::newRow("page width") << 3 << 120 << 3 << "";
        QTest::newRow("a percentage") << 0 << 120 << 0 << "120%";
        QTest::newRow("an unknown mode") << 7 << 75 << 0 << "75%";
    }
    void theModeOrThePercentIsShownAtTheStart()
    {
        QFETCH(int, mode);
        QFETCH(int, percent);
        QFETCH(int, givenMode);
        QFETCH(QString, text);
        TZoomForm form;
        form.Prepare(mode, percent);
        QCOMPARE(form.GetZoomMode(), givenMode);
        QCOMPARE(form.edZoom->text(), text);
        if (givenMode == 0) QCOMPARE(form.GetZoomPercent(), percent);
    }

    void typedPercentagesCheckOnlyTheirOwnButton()
    {
        TZoomForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Prepare(0, 100);
        QCOMPARE(Checked(form), QList<QRadioButton *> {form.rb100});
        Type(form, "150%");
        QCOMPARE(form.GetZoomPercent(), 150);
        QVERIFY(Checked(form).isEmpty());
        Type(form, "75");
        QCOMPARE(form.GetZoomPercent(), 75);
        QCOMPARE(Checked(form), QList<QRadioButton *> {form.rb75});
    }

    void percentButtonsFillTheEditAndPageOptionsEmptyIt()
    {
        TZoomForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Prepare(0, 120);
        QTest::mouseClick(form.rb200, Qt::LeftButton);
        QCOMPARE(form.edZoom->text(), QString("200%"));
        QCOMPARE(Checked(form), QList<QRadioButton *> {form.rb200});
        QTest::mouseClick(form.rbTwoPages, Qt::LeftButton);
        QCOMPARE(form.edZoom->text(), QString());
        QCOMPARE(form.GetZoomMode(), 2);
        // Entering the empty edit leaves the page options and starts from 100.
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.edZoom->setFocus();
        QTRY_COMPARE(form.GetZoomMode(), 0);
        QCOMPARE(form.GetZoomPercent(), 100);
        QCOMPARE(form.edZoom->text(), QString("100%"));
        QCOMPARE(Checked(form), QList<QRadioButton *> {form.rb100});
    }
};

KELVO_UI_TEST(ZoomFormTest);
#include "ZoomFormTest.moc"

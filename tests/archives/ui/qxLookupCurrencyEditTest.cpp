// The lookup currency editor: a picked row gives its value, typing keeps to
// the decimals, bounds hold.

#include "UiTestMain.h"

#include "archives/ui/qxLookupCurrencyEdit.h"

#include <QLineEdit>
#include <QTest>

using namespace kelvo::archives::ui;

class LookupCurrencyEditTest : public QObject {
    Q_OBJECT
private slots:
    void pickTypeAndBounds()
    {
        TqxLookupCurrencyEdit e;
        e.Properties().MaxValue = 1;
        e.Properties().MinValue = 0;
        e.SetList({{"Neve fresca", 0.75}, {"Erba verde", 0.26}});
        QVERIFY(e.EditValue().IsNull());
        emit e.activated(1);
        QCOMPARE(e.Value(), 0.26);

        e.lineEdit()->clear();
        QTest::keyClicks(e.lineEdit(), "0.456");
        // The third decimal is refused while typing; "." became the separator.
        QCOMPARE(e.Value(), 0.45);
        e.SetValue(3.0);
        QCOMPARE(e.Value(), 1.0);
        e.lineEdit()->clear();
        QTest::keyClicks(e.lineEdit(), "abc");
        QVERIFY(e.EditValue().IsNull());
    }
};

KELVO_UI_TEST(LookupCurrencyEditTest);

#include "qxLookupCurrencyEditTest.moc"

// Screen tips: the holder's tip shows on the icon and on its field, plain
// texts stay plain, and a holder on the right sits beside its field.

#include "UiTestMain.h"

#include "archives/ui/ScreenTipController.h"
#include "framework/ui/HTMLHintManager.h"
#include "framework/ui/HTMLLabel.h"

#include <QLineEdit>
#include <QTest>

using namespace kelvo::archives::ui;

class ScreenTipTest : public QObject {
    Q_OBJECT
private slots:
    void tipOnHolderAndControl()
    {
        QWidget w;
        auto *campo = new QLineEdit(&w);
        campo->setGeometry(10, 20, 100, 24);
        auto *h = new TScreenTipHolder(&w);
        h->SetControl(campo);
        h->SetPosition(TScreenTipHolderPosition::spRight);
        QCOMPARE(h->pos(), QPoint(10 + 100 + 4, 20 + (24 - h->height()) / 2));

        SetScreenTip(h, "Info aggiuntive diagnosi", "Prima riga\r\nseconda <b>non</b> grassetto");
        QCOMPARE(h->toolTip(), campo->toolTip());
        const QString tip = h->toolTip();
        QVERIFY(tip.contains("<b>Info aggiuntive diagnosi</b>"));
        QVERIFY(tip.contains("Prima riga<br>seconda &lt;b&gt;non&lt;/b&gt; grassetto"));
        QVERIFY(!tip.contains("<img"));
        QVERIFY(ScreenTipHtml("T", "", ":/foto.png").contains("<img src=\":/foto.png\">"));
        // Drawn by the program's hint window: the title on its own line, then each line of the text.
        kelvo::framework::ui::THTMLHintWindow hint;
        hint.CalcHintRect(tip, 800);
        QCOMPARE(hint.Label()->LineCount(), 3);

        // Another control takes the tip; the first one loses it.
        auto *altro = new QLineEdit(&w);
        h->SetControl(altro);
        QVERIFY(campo->toolTip().isEmpty());
        QCOMPARE(altro->toolTip(), tip);
    }

    void customTypeNeedsAGlyph()
    {
        TScreenTipHolder h;
        h.SetPopupType(TScreenTipPopupType::ptCustom);
        QCOMPARE(h.PopupType(), TScreenTipPopupType::ptInfo);
        QPixmap p(16, 16);
        p.fill(Qt::red);
        h.SetGlyph(p);
        QCOMPARE(h.PopupType(), TScreenTipPopupType::ptCustom);
        QCOMPARE(h.size(), QSize(16, 16));
        h.SetGlyph(QPixmap());
        QCOMPARE(h.PopupType(), TScreenTipPopupType::ptInfo);
    }
};

KELVO_UI_TEST(ScreenTipTest);

#include "ScreenTipTest.moc"

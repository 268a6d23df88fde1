// The retrofit checks page as a user meets it: before a calculation only
// "Calcolo non effettuato"; after it, one row per certificate, the limit
// column only when the retrofit limit is asked for, and the elements of the
// focused certificate.

#include "../DocumentoProva.h"
#include "UiTestMain.h"

#include "editor/ui/certificazione/frameEdificioVerificheRiqualificazione.h"

#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Documento;
using kelvo::editor::ui::testing::Programma;

class VerificheRiqualificazioneFrameTest : public QObject {
    Q_OBJECT
private slots:
    void beforeAndAfterACalculation()
    {
        Programma programma;
        Documento d;
        QVERIFY(d.form);
        d.Generali({{"TipoVerifica", Variant(2)}, {"TipoRiqualificazione", Variant(0)}});
        QVERIFY(d.Focus(136));
        auto *p = d.Pagina<TEdificioVerificheRiqualificazioneFrame>();
        QVERIFY(p);
        QVERIFY(p->lblNonCalcolato->isVisibleTo(p));
        QCOMPARE(p->lblNonCalcolato->text(), QString("Calcolo non effettuato"));
        QVERIFY(!p->grpRisultati->isVisibleTo(p));

        QVERIFY(d.Calcola());
        QVERIFY(d.Focus(136));
        p = d.Pagina<TEdificioVerificheRiqualificazioneFrame>();
        QVERIFY(p);
        QVERIFY(!p->lblNonCalcolato->isVisibleTo(p));
        QVERIFY(p->grpRisultati->isVisibleTo(p));
        QVERIFY(p->grdCalcolo->rowCount() >= 1);
        QCOMPARE(p->grdCalcolo->horizontalHeaderItem(2)->text(), QString("EPH lim"));
        // Bit 0 of the retrofit kind clear: no limit, no column.
        QVERIFY(p->grdCalcolo->isColumnHidden(2));
        QVERIFY(!p->lblVerifiche->text().isEmpty());
        // Every element without a retrofit limit shows "---" and no verdict.
        for (int r = 0; r < p->grdTrasmittanze->rowCount(); ++r)
            if (p->grdTrasmittanze->item(r, 2)->text() == "---")
                QVERIFY(p->grdTrasmittanze->item(r, 3)->text().isEmpty());
    }
};

KELVO_UI_TEST(VerificheRiqualificazioneFrameTest);

#include "VerificheRiqualificazioneFrameTest.moc"

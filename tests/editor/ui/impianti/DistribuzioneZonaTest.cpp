// The distribution of a zone system on the zone page's service tabs: the
// zone's own list of loss methods, the efficiency calculators of heating and
// hot water writing RDis, and the design flow from the system's terminals.

#include "AnswerDialog.h"
#include "../FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/impianti/frameDistribuzione.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;

// One long test on one window: the heating steps leave their row posted before the hot water tab
// moves the dataset to another.
class DistribuzioneZonaTest : public QObject {
    Q_OBJECT
private slots:
    void theZoneSystemsDistributionTakesItsEfficiencyAndFlow()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio d;
        const int zona =
            db::LookupValue(d.doc->Connection, "SELECT ID FROM Tree WHERE Tipo = ?", document::tree::kZonaTermica).AsInteger();
        db::ExecSQLParams(d.doc->Connection, "UPDATE [Zone] SET Ti = 20 WHERE ID = ?", zona);
        // Gives the zone's systems the known power used for the flow below, 2 x 2500 = 5000 W.
        db::ExecSQLParams(d.doc->Connection, "UPDATE Zone_Sistemi SET P = 2500, NumTerm = 2 WHERE ParentID = ?", zona);
        // The SQL above went behind the dataset, so rows that are already loaded are read again
        // before the page is shown.
        if (d.doc->Zone_Sistemi.Active()) db::RefreshDataSet(d.doc->Zone_Sistemi, "ID");
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *p = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(p);
        p->PageControl1->setCurrentWidget(p->CentraleTermica);
        test::TestProgram::Settle();
        // The frames are indexed by service as the Servizio field is: 0 heating, 1 hot water.
        TDistribuzioneFrame *f = p->FrameDistribuzione[0];
        // Unlike the frames, the dataset is shared by the service tabs, and its current row
        // follows the tab in front.
        db::TDataSet &dist = d.doc->DistribuzioneZona;
        QVERIFY(dist.Active() && !dist.IsEmpty());
        QCOMPARE(dist.FieldByName("Servizio").AsInteger(), 0);
        // In a zone method 0 is the simplified one, whereas for a plant's primary distribution 0
        // means that the losses are not considered.
        QCOMPARE(f->cbMetodoCalcoloDistribuzione->itemText(0),
                 QString("UNI/TS 11300-2 - Prospetti 21/22/23 - Semplificato"));
        dist.Edit();
        dist.FieldByName("Fluido").SetValue(Variant(1));
        dist.FieldByName("MetodoCalcoloDistribuzione").SetValue(Variant(0));
        dist.FieldByName("MetodoCalcoloTemperatura").SetValue(Variant(0));
        dist.FieldByName("Tf").SetValue(Variant(60.0));
        dist.FieldByName("Tr").SetValue(Variant(40.0));
        dist.Post();
        // A zone system's simplified method shows the efficiency with its calculator.
        QVERIFY(!f->pnlPerdite->isHidden());
        // Page 0 holds the efficiency RDis with the button that opens its calculator.
        QCOMPARE(f->pcPerdite->currentIndex(), 0);
        QVERIFY(f->cbDatiUtenza->isHidden());

        // Autonomous, layout 1, poor insulation, delta T 30 °C: 96.15 %.
        test::AnswerDialog([](QWidget *w) {
            // Armed before the click that opens the dialog. The choices go from the plant type
            // down to insulation and year, and Ricalcola is called before OK so that the result
            // matches them.
            auto *c = qobject_cast<TCalcolaRendDis *>(w);
            if (!c) return;
            c->cbTipoImpianto->setCurrentIndex(0);
            c->cbTipoDistribuzione->setCurrentIndex(0);
            c->cbSottotipo->setCurrentIndex(1);
            c->cbAnno->setCurrentIndex(1);
            c->Ricalcola();
            c->OKButton->click();
        });
        f->btnRendDis->click();
        test::TestProgram::Settle();
        QCOMPARE(dist.FieldByName("RDis").AsFloat(), 96.15);
        dist.Post();
        // Read again by the row's id to show that the efficiency reached the database and not just
        // the edit buffer.
        QCOMPARE(db::LookupValue(d.doc->Connection, "SELECT RDis FROM Distribuzione WHERE ID = ?",
                                 dist.FieldByName("ID").Value())
                     .AsFloat(),
                 96.15);

        // The design flow of the system: 2 x 2500 W over 20 °C.
        double portata = 0;
        test::AnswerDialog([&portata](QWidget *w) {
            if (auto *c = qobject_cast<TCalcolaPortataDistribuzioneForm *>(w)) {
                portata = c->GetPortata();
                c->OKButton->click();
            }
        });
        f->BtnCalcolaPortata->click();
        test::TestProgram::Settle();
        // 5000 W over 60 - 40 = 20 °C is 250 W per degree, which gives 216.
        QCOMPARE(portata, 216.0);
        QCOMPARE(dist.FieldByName("Portata").AsFloat(), 216.0);
        dist.Post();

        // Hot water: its own row and calculator (after the 1976 law, 92.59 %).
        p->PageControl1->setCurrentWidget(p->ACS);
        test::TestProgram::Settle();
        QCOMPARE(dist.FieldByName("Servizio").AsInteger(), 1);
        TDistribuzioneFrame *w = p->FrameDistribuzione[1];
        // The hot water frame has no temperature inputs, so the test sets just the fluid and the
        // method.
        QVERIFY(w->gbTemperature->isHidden());
        dist.Edit();
        dist.FieldByName("Fluido").SetValue(Variant(1));
        dist.FieldByName("MetodoCalcoloDistribuzione").SetValue(Variant(0));
        dist.Post();
        // Hot water has its own calculator class; the cast would pass over the heating one and
        // leave it unanswered.
        test::AnswerDialog([](QWidget *x) {
            auto *c = qobject_cast<TCalcolaRendDisW *>(x);
            if (!c) return;
            c->cbTipologia->setCurrentIndex(1);
            c->OKButton->click();
        });
        w->btnRendDis->click();
        test::TestProgram::Settle();
        QCOMPARE(dist.FieldByName("RDis").AsFloat(), 92.59);
        // The calculator also stores the choice behind the result: index 1 of cbTipologia becomes
        // Distribuzione_Anno = 1.
        QCOMPARE(dist.FieldByName("Distribuzione_Anno").AsInteger(), 1);
        dist.Post();
    }
};

KELVO_UI_TEST(DistribuzioneZonaTest);
#include "DistribuzioneZonaTest.moc"

// The plant calculators as the user fills them: distribution efficiency of
// heating, hot water and cooling, design flow, mean fluid temperature,
// emission correction and recoverability, each with its result and the OK
// it allows.

#include "../FinestraEdificioProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "document/dmDocument.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/frmDocumento.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::ProgrammaDocumento;

namespace {

// Opens a new document window and gives back its document, or null when the window or the document
// is not of the expected type. Tests check for null before use and do not delete the result.
document::TDocument *NuovoDocumentoKelvo()
{
    auto *w = qobject_cast<TDocumentForm *>(TDocumentFormBase::NewDocument());
    test::TestProgram::Settle();
    return w ? dynamic_cast<document::TDocument *>(w->Document()) : nullptr;
}

} // namespace

// Fills each plant calculator through its widgets, as a user would, and reads the result from its
// getter or result field. Most dialogs are primed by Prepara and then changed one input at a time,
// to see the result follow and the OK button open or close. The dialogs are never shown, so
// visibility is tested through their hidden flags.
class CalcoliImpiantoDialogTest : public QObject {
    Q_OBJECT
private slots:
    void distributionEfficiencies()
    {
        ProgrammaDocumento program;
        document::TDocument *doc = NuovoDocumentoKelvo();
        QVERIFY(doc);

        TCalcolaRendDis d;
        d.Prepara(*doc);
        QCOMPARE(d.sePiani->value(), 1);
        // No distribution temperatures yet: no difference, no efficiency, and the reason.
        QVERIFY(d.ceDeltaT->EditValue().IsNull());
        // A missing input gives a null result, not zero, and OK stays closed so that no empty
        // efficiency can be taken over.
        QVERIFY(d.ceRendimento->EditValue().IsNull());
        QVERIFY(!d.OKButton->isEnabled());
        QVERIFY(d.lblAvviso->text().contains("temperature di mandata"));
        d.cbTipoImpianto->setCurrentIndex(0);
        d.cbTipoDistribuzione->setCurrentIndex(0);
        // isHidden is used because the dialog is never shown: isVisible would be false for all its
        // children, whatever the choice.
        QVERIFY(d.cbMontanti->isHidden());
        QCOMPARE(d.cbSottotipo->itemText(0), QString("Impianto autonomo a piano intermedio"));
        d.cbSottotipo->setCurrentIndex(1);
        d.cbAnno->setCurrentIndex(1);
        d.ceDeltaT->SetEditValue(30.0);
        // Called outright so the result is up to date before it is read, whether or not setting
        // the value from code sets off a calculation.
        d.Ricalcola();
        QCOMPARE(d.GetRendimento(), 96.15);
        // Centralised risers: the riser list and the storeys, four insulation classes.
        d.cbTipoImpianto->setCurrentIndex(1);
        d.cbTipoDistribuzione->setCurrentIndex(1);
        // The two lists swap places: centralised risers use cbMontanti, the other layouts tried
        // here use cbSottotipo.
        QVERIFY(!d.cbMontanti->isHidden() && d.cbSottotipo->isHidden());
        QCOMPARE(d.cbAnno->count(), 4);
        d.cbMontanti->setCurrentIndex(2);
        d.cbAnno->setCurrentIndex(3);
        d.sePiani->setValue(7);
        d.ceDeltaT->SetEditValue(50.0);
        d.Ricalcola();
        QCOMPARE(d.GetRendimento(), 97.2);

        TCalcolaRendDisRaff r;
        r.Prepara(*doc);
        QCOMPARE(r.sePiani->value(), 1);
        QCOMPARE(r.GetRendimento(), 97.5);
        // No explicit recalculation here: changing the storeys from 1 to 7 must by itself move the
        // result from 97.5 to 99.
        r.sePiani->setValue(7);
        QCOMPARE(r.GetRendimento(), 99.0);

        // Needs no document, only the type. The two results equal 100 / 1.12 and 100 / 1.08,
        // rounded to two decimals.
        TCalcolaRendDisW w;
        w.cbTipologia->setCurrentIndex(0);
        QCOMPARE(w.GetRendimento(), 89.29);
        w.cbTipologia->setCurrentIndex(1);
        QCOMPARE(w.GetRendimento(), 92.59);
    }

    void designFlowAndMeanTemperature()
    {
        ProgrammaDocumento program;
        TCalcolaPortataDistribuzioneForm p;
        // Both flows fit power / (1.16 × difference). With 70 - 50 = 20 degrees, 5000 / 23.2 is
        // 215.5, given as 216, and 2320 / 23.2 is exactly 100.
        p.Prepara(50, 70, 5000);
        QCOMPARE(p.GetPortata(), 216.0);
        QVERIFY(p.OKButton->isEnabled());
        p.ceP->SetEditValue(2320.0);
        QCOMPARE(p.GetPortata(), 100.0);

        TfrmCalcolaTemperaturaMedia t;
        // Picking a plant fills flow and return, and the mean follows: (55 + 45) / 2 = 50. Index
        // -1 means no choice and empties the mean.
        t.cbImpianto->setCurrentIndex(1);
        QCOMPARE(t.GetMandata(), 55.0);
        QCOMPARE(t.GetRitorno(), 45.0);
        QCOMPARE(t.ceMedia->EditValue().AsFloat(), 50.0);
        t.cbImpianto->setCurrentIndex(-1);
        QVERIFY(t.ceMedia->EditValue().IsNull());
    }

    void emissionCorrectionAndRecoverability()
    {
        ProgrammaDocumento program;
        TCalcolaCorrezioneEtaEForm c;
        // The result fits Re / (Ri + Re): 2 / 2.1 = 0.952. With Re at 0 it drops to 0, which is no
        // usable factor, so OK closes.
        c.Prepara(true, 0.1, 2.0);
        QCOMPARE(c.ceFemb->EditValue().AsFloat(), 0.952);
        QVERIFY(c.OKButton->isEnabled());
        c.ceRe->SetEditValue(0.0);
        QCOMPARE(c.ceFemb->EditValue().AsFloat(), 0.0);
        QVERIFY(!c.OKButton->isEnabled());
        // With the correction off the factor is the neutral 1, both resistances read as null and
        // OK opens again, even though Re was left at 0.
        c.cbCorrezione->setChecked(false);
        QCOMPARE(c.ceFemb->EditValue().AsFloat(), 1.0);
        QVERIFY(c.GetRi().IsNull() && c.GetRe().IsNull());
        QVERIFY(c.OKButton->isEnabled());

        TCalcolaFattoreRecuperoForm k;
        // The result fits 1.5 / (0.5 + 1.5) = 0.75. This position needs both resistances, so
        // clearing one gives null and closes OK.
        k.Prepara(4, 0.5, 1.5);
        QCOMPARE(k.GetKrh().AsFloat(), 0.75);
        QVERIFY(!k.ceRint->parentWidget()->isHidden());
        k.ceRint->SetEditValue(Variant::Null());
        QVERIFY(k.GetKrh().IsNull());
        QVERIFY(!k.OKButton->isEnabled());
        // Here the position alone decides: the result is a true 0, not a missing value, so OK
        // stays open although Rint is empty.
        k.cbPosizione->setCurrentIndex(5);
        QCOMPARE(k.GetKrh().AsFloat(), 0.0);
        QVERIFY(k.GetRint().IsNull());
        QVERIFY(k.OKButton->isEnabled());
        k.cbPosizione->setCurrentIndex(1);
        QCOMPARE(k.GetKrh().AsFloat(), 0.95);
    }

    void auxiliaryPower()
    {
        ProgrammaDocumento program;
        // The last two figures of a row are the heating and the cooling power of one unit. The
        // first number decides which terminals list the row: 1 and 2 come up for fan coils, 4 for
        // another kind.
        const std::vector<TRigaPotenzaAusiliari> righe = {{1, "Fino a 200 m³/h", 30.0, 35.0},
                                                         {2, "Da 200 a 400 m³/h", 45.0, 50.0},
                                                         {4, "Fino a 1000 m³/h", 80.0, 90.0}};
        TCalcolaPotenzaAusiliari a;
        // A fan coil (terminal 3) for heating: the fan-coil rows, 30 W a unit.
        a.Prepara(righe, 3, 4, false);
        QCOMPARE(a.cbTipo->currentIndex(), 2);
        QCOMPARE(a.cbPortata->count(), 2);
        // Power of the chosen row times the count passed in: 30 × 4 = 120, and 45 × 4 = 180 for
        // the second row.
        QCOMPARE(a.GetResult(), 120.0);
        a.cbPortata->setCurrentIndex(1);
        QCOMPARE(a.GetResult(), 180.0);
        // Radiators: no list, no power.
        a.cbTipo->setCurrentIndex(0);
        QVERIFY(!a.Form->isRowVisible(a.cbPortata));
        QCOMPARE(a.GetResult(), 0.0);
        // Cooling: the first kind reads "Pannelli", the cooling column counts.
        TCalcolaPotenzaAusiliari r;
        // A count of 0 is passed, yet GetCount later reads 1, so the result is a single unit's
        // cooling power: 90 from the row numbered 4.
        r.Prepara(righe, 8, 0, true);
        QCOMPARE(r.cbTipo->itemText(0), QString("Pannelli"));
        QCOMPARE(r.cbTipo->currentIndex(), 1);
        QCOMPARE(r.GetResult(), 0.0);
        r.cbTipo->setCurrentIndex(3);
        QCOMPARE(r.GetCount(), 1);
        QCOMPARE(r.GetResult(), 90.0);
    }
};

KELVO_UI_TEST(CalcoliImpiantoDialogTest);

#include "CalcoliImpiantoDialogTest.moc"

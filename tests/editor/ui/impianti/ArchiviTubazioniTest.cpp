// The pipes and profiles archives over the work area's user archive: a new
// water pipe and a new air duct with their defaults, the pipe page's
// transmittance, the defaults that follow the surroundings, the check that
// stops a pipe without diameter, the fluid restriction, and a profile's hours.

#include "AnswerDialog.h"
#include "ArchiviProva.h"
#include "UiProgramSupport.h"
#include "UiTestMain.h"

#include "editor/ui/impianti/frameProfilo.h"
#include "editor/ui/impianti/frameTubazione.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

using namespace kelvo;
using namespace kelvo::editor::ui;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::testing::Nome;
using kelvo::editor::ui::testing::Utente;

namespace {

// Exercises the pipe and profile windows from the creation of a record to the value stored in the
// user archive. ScegliDato and Mostra stand in for the user's hand: one picks a combo entry so
// that the page reacts, the other brings a record's page to the front. The pipe test then edits
// one record through a chain of states in which every check depends on the edits before it, while
// the profile test checks how ticked hours become a number.
void ScegliDato(QComboBox *c, int dato)
{
    // The entry is found by its data, not by its position. An unknown value gives index -1, which
    // clears the selection.
    c->setCurrentIndex(c->findData(dato));
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is raised
    // by hand to reach the page's handlers.
    QMetaObject::invokeMethod(c, "activated", Q_ARG(int, c->currentIndex()));
}

// Focuses the record and returns its page, or null when the node cannot be focused or the page is
// of another class. Events are settled before, so that a record just created has its node, and
// after, so that the page has changed.
template <class Page>
Page *Mostra(TArchiveFormBase &w, const Variant &id)
{
    test::TestProgram::Settle();
    if (!w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(id))) return nullptr;
    test::TestProgram::Settle();
    return qobject_cast<Page *>(w.MultiPage->CurrentPage());
}

} // namespace

class ArchiviTubazioniTest : public QObject {
    Q_OBJECT
private slots:
    // Runs in one sequence: category, water pipe, transmittance, refused post, air duct, fluid
    // filter. The pipe's key is kept because the filter checks at the end need it.
    void aWaterPipeGetsItsTransmittanceAndChecks()
    {
        test::TestProgram program;
        program.Start();
        TArchiveTubazioniForm w;
        w.PrepareExecute(nullptr);
        w.show();
        w.btnDetails->setChecked(true);
        w.UpdateLayout();
        w.SelectClick(asUser);
        db::TDataSet *ds = w.TreeDataSet();
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
        QVERIFY(!w.btnNew->menu());
        // The name is queued before the click because the click opens the modal dialog.
        Nome("Rame");
        w.btnNew->Click();
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 2);
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        QVERIFY(w.btnNew->menu() == w.NewMenu);
        QVERIFY(w.btnNuovaTubazioneAcqua->isEnabled());
        Nome("Rame 20");
        w.btnNuovaTubazioneAcqua->trigger();
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 59);
        // A water pipe starts with fluid 0 and no insulation layers; the air duct further down
        // starts with fluid 1 and one layer.
        QCOMPARE(ds->FieldByName("TipoFluido").AsInteger(), 0);
        QCOMPARE(ds->FieldByName("n").AsInteger(), 0);
        const Variant id = ds->FieldByName("ID").Value();

        auto *p = Mostra<TTubazioneFrame>(w, id);
        QVERIFY2(p, program.Asked.empty() ? "no page" : qPrintable(program.Asked.front().Text));
        QCOMPARE(p->PanelTop->text(), QString("Tubazione acqua"));
        QVERIFY(!p->pnlAcqua->isHidden() && p->pnlAria->isHidden());
        // The surroundings group stays hidden until the pipe is embedded.
        QVERIFY(p->gbIntorno->isHidden());

        // A bare 2 cm pipe in air inside the building.
        p->ceDiametro->SetEditValue(Variant(2.0));
        p->cbInterna->click();
        QCOMPARE(ds->FieldByName("U").AsFloat(), 0.204);
        // The note accompanies a pipe without insulation and goes away as soon as a layer is
        // described.
        QVERIFY(!p->lblNota->isHidden());
        // One layer of 2 cm at 0.04.
        ScegliDato(p->cbIsolamento, 1);
        // The layer panels follow the number chosen: with 1, the panel at index 0 shows and the
        // one at index 1 does not.
        QVERIFY(!p->pnlStrato[0]->isHidden() && p->pnlStrato[1]->isHidden());
        p->ceSpessore[0]->SetEditValue(Variant(2.0));
        p->ceLambda[0]->SetEditValue(Variant(0.04));
        // The layer brings U down from 0.204 to 0.176. U is compared in the dataset, before the
        // Post, so the recalculation happens while typing.
        QCOMPARE(ds->FieldByName("U").AsFloat(), 0.176);
        QVERIFY(p->lblNota->isHidden());
        ds->Post();
        QCOMPARE(db::LookupValue(Utente().Connection, "SELECT U FROM Tubazioni WHERE ID = ?", id).AsFloat(), 0.176);

        // Embedded without a depth: 10 cm and a wall of 0.7.
        ScegliDato(p->cbTipo, 1);
        // Changing the type fills in the missing depth and conductivity of the surroundings in the
        // record itself, not just on the page.
        QCOMPARE(ds->FieldByName("z").AsFloat(), 10.0);
        QCOMPARE(ds->FieldByName("lG").AsFloat(), 0.7);
        QVERIFY(!p->gbIntorno->isHidden());
        QCOMPARE(p->gbIntorno->title(), QString("Incasso"));
        // A zero conductivity clears U.
        p->ceLambda[0]->SetEditValue(Variant(0.0));
        QVERIFY(ds->FieldByName("U").IsNull());
        // A pipe without diameter is refused with its message and stays in edit.
        p->ceLambda[0]->SetEditValue(Variant(0.04));
        p->ceDiametro->SetEditValue(Variant(0.0));
        // Post has to throw. If it returns, QFAIL ends the test; an exception other than EWarning
        // is not caught here.
        try {
            ds->Post();
            QFAIL("posted");
        } catch (const EWarning &e) {
            QCOMPARE(QString::fromStdString(e.Message()), QString("Diametro esterno tubazione non valido"));
        }
        // The refused record is still being edited, so the Cancel below is needed before the focus
        // can move to another record.
        QCOMPARE(ds->State(), db::dsEdit);
        ds->Cancel();

        // An air duct gets one layer and the round shape; the air filter keeps it.
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ParentID").Value())));
        Nome("Condotto");
        w.btnNuovaTubazioneAria->trigger();
        QCOMPARE(ds->FieldByName("TipoFluido").AsInteger(), 1);
        QCOMPARE(ds->FieldByName("n").AsInteger(), 1);
        QCOMPARE(ds->FieldByName("Forma").AsInteger(), 0);
        const Variant condotto = ds->FieldByName("ID").Value();
        auto *a = Mostra<TTubazioneFrame>(w, condotto);
        QVERIFY(a);
        QCOMPARE(a->PanelTop->text(), QString("Tubazione aria"));
        QVERIFY(a->pnlAcqua->isHidden() && !a->pnlAria->isHidden());
        // Filter 2 keeps the duct and hides the water pipe; 3 lets both through again.
        w.SetFiltroFluido(2);
        QVERIFY(ds->Locate("ID", condotto));
        QVERIFY(!ds->Locate("ID", id));
        // The NULL branch of the condition keeps records without a fluid in the list when only air
        // is wanted.
        QCOMPARE(w.GetSQLWhere().find("(TipoFluido IS NULL) OR (TipoFluido = 1)") != std::string::npos, true);
        w.SetFiltroFluido(3);
        QVERIFY(ds->Locate("ID", id));
    }

    // Ticks hours in the profile's grid and checks the number posted, then undoes a tick through
    // the dataset.
    void aProfileStoresItsHoursAsBits()
    {
        test::TestProgram program;
        program.Start();
        TArchiveProfiliForm w;
        w.PrepareExecute(nullptr);
        w.show();
        w.btnDetails->setChecked(true);
        w.UpdateLayout();
        db::TDataSet *ds = w.TreeDataSet();
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FirstTopLevel()));
        Nome("Uffici");
        w.btnNew->Click();
        QVERIFY(w.Tree->UserFocus(w.Tree->Data().FindNodeByKey(ds->FieldByName("ID").Value())));
        Nome("Giorno");
        w.btnNew->Click();
        QCOMPARE(ds->FieldByName("Tipo").AsInteger(), 60);
        const Variant id = ds->FieldByName("ID").Value();
        auto *p = Mostra<TProfiloFrame>(w, id);
        QVERIFY(p);
        // Columns are hours counted from 0, so this ticks the ten cells from 8 to 17 in the first
        // row.
        for (int h = 8; h <= 17; ++h) p->ViewProfilo->item(0, h)->setCheckState(Qt::Checked);
        QCOMPARE(ds->State(), db::dsEdit);
        ds->Post();
        // Hour h is bit h: the sum of 2^8 to 2^17 is 2^18 - 2^8 = 262144 - 256 = 261888.
        QCOMPARE(db::LookupValue(Utente().Connection, "SELECT Profilo FROM Profili WHERE ID = ?", id).AsInteger(), 261888);
        // A cancelled change shows the stored hours again.
        p->ViewProfilo->item(0, 3)->setCheckState(Qt::Checked);
        ds->Cancel();
        // Hour 3 was ticked but not posted and must be clear again, while hour 8 comes from the
        // stored value.
        QCOMPARE(p->ViewProfilo->item(0, 3)->checkState(), Qt::Unchecked);
        QCOMPARE(p->ViewProfilo->item(0, 8)->checkState(), Qt::Checked);
    }
};

KELVO_UI_TEST(ArchiviTubazioniTest);

#include "ArchiviTubazioniTest.moc"
